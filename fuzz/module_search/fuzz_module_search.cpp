// Searches damaged modules as the search page does: a session over the module file that reads the
// word index table "Índice de Palavras" (or, without a usable one, the index the scan of the
// module's documents builds), then two words, a prefix and a misspelt word, reading the hits'
// texts, snippets, highlight ranges and jump values, and the suggestion when nothing is found.
// Input starting with the magic is the module file itself; any other input is a list of 4-byte
// patches (offset low, offset high, value, flags) applied to the search tests' module with its
// word index, built once: flags bit 0 reseals the header, directory or table header block holding
// the offset, bit 1 cuts the file there instead. Bit 2 of the first patch picks the same module
// written without record and blob check values, so that damage inside records reaches the field
// decoding; its bit 3 leaves the stored index aside, as the page does after a damaged one.
// The failures the page reports (the engine's and the data layer's errors, IndexFormatError, and
// out_of_range for a document the index places outside the module) are expected; a crash or any
// other exception is a finding.
// With VL_FUZZ_SEED_DIR=DIR set, the first run writes both modules and two patch lists there.
#include <unistd.h>

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_error.h"
#include "../support/patch_list.h"
#include "engine/orvanto_error.h"
#include "engine/table_format.h"
#include "engine/writer/orvanto_writer.h"
#include "fixture.h"
#include "reference/fulltext/search_session.h"

using namespace vl::fulltext;

namespace {

const char *const kTwoWords = "faixa pedestres";
const char *const kPrefix = "ultrapass*";
const char *const kMisspelt = "travesia";

const std::string &scratchPath() {
  static const std::string path = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  "/fuzz_module_search_" + std::to_string(::getpid()) + ".cdb";
  return path;
}

void writeFile(const std::string &path, const std::vector<std::uint8_t> &bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs `call`; false when it failed as a damaged module may make it fail.
template <typename Call>
bool expected(Call &&call) {
  try {
    call();
    return true;
  } catch (const vl::EOrvanto_Engine_Error &) {
  } catch (const vl::EOrvanto_Internal_Error &) {
  } catch (const vl::EOrvanto_IO_Error &) {
  } catch (const vl::DatabaseError &) {
  } catch (const IndexFormatError &) {
  } catch (const std::out_of_range &) {  // a document or topic number the module does not hold
  }
  return false;
}

// What the background scan builds for a module without a usable index.
std::unique_ptr<MemoryWordIndex> scan(const std::string &path) {
  vl::TOrvantoDB database;
  database.setFileName(path);
  database.setConnected(true);
  ModuleDocuments documents(database, richTextVisible);
  WordIndexBuilder builder;
  documents.collect([&](DocumentText &&d) { builder.add(d); });
  return std::make_unique<MemoryWordIndex>(builder.finish());
}

vltest::SearchModule searchModule() {
  vltest::SearchModule m;
  m.topics = {{"ULTR0001", "Ultrapassagem",
               "A ultrapassagem é feita pela esquerda, com a faixa livre.\nNunca ultrapasse na faixa de pedestres."},
              {"TRAV0001", "Travessia de pedestres",
               "~^1Na travessia o pedestre tem preferência; veja ~«2ULTR0001» e ~«1VELO0001~a velocidade»."},
              {"VELO0001", "Velocidade", "A velocidade máxima da via é indicada pela placa R-19."},
              {"PLAC0001", "Placas de regulamentação", nullptr}};
  m.signs = {{"Proibido ultrapassar", "Proíbe a ultrapassagem naquele trecho."},
             {"Velocidade máxima permitida", "Limita a velocidade dos veículos na faixa."}};
  m.terms = {{"Faixa de pedestres", "Área da pista|marcada para a travessia de pedestres."},
             {"Cinto de segurança", "Equipamento obrigatório para todos os ocupantes."}};
  return m;
}

struct Sample {
  std::vector<std::uint8_t> image;
  vl::OrvantoModuleLayout layout;
};

// The module with the word index the builder makes of the documents it gives back, every table
// with check values of `checkWidth` bytes.
Sample build(std::uint8_t checkWidth) {
  const vltest::SearchModule module = searchModule();
  module.write(scratchPath());
  std::vector<vl::OrvantoTableContents> tables = module.tables();
  tables.push_back(wordIndexTableContents(scan(scratchPath())->built()));
  vl::OrvantoModuleWriter writer;
  vl::OrvantoModuleProperties properties;
  properties.title = "Teste";
  writer.setProperties(properties);
  for (vl::OrvantoTableContents &t : tables) {
    t.checkWidth = checkWidth;
    vl::addTable(writer, std::move(t));
  }
  Sample s;
  s.image = writer.build(&s.layout);
  return s;
}

const Sample &sample(bool withChecks) {
  static const Sample checked = build(4), unchecked = build(0);
  return withChecks ? checked : unchecked;
}

// Reseals the block holding `offset`, if any.
void reseal(std::vector<std::uint8_t> &image, const vl::OrvantoModuleLayout &layout, std::size_t offset) {
  using namespace vl::orv;
  struct Block {
    std::size_t at, length;
    bool word;
  };
  std::vector<Block> blocks = {{0, kIdentificationSize, true},
                               {kMainHeaderPosition, kMainHeaderSize, true},
                               {kDirectoryHeaderPosition, kDirectoryHeaderSize, true},
                               {kPropertiesPosition, kPropertiesSize, true},
                               {layout.footerPosition, kEntrySize, false}};
  for (const auto &e : layout.entries) {
    blocks.push_back({e.position, kEntrySize, false});
    if (e.kind != kKindTable) continue;
    blocks.push_back({e.position + kTableHeaderOffset, kTableHeaderSize, true});
    blocks.push_back({e.position + kTablePropertiesOffset, kTablePropertiesSize, true});
  }
  for (const Block &b : blocks)
    if (offset >= b.at && offset < b.at + b.length + (b.word ? kWordSize : 0) &&
        b.at + protectedSize(b.length, b.word) <= image.size())
      vl::orvSealBlock(image, b.at, b.length, b.word);
}

struct Module {
  std::vector<std::uint8_t> bytes;
  bool useStoredIndex = true;
};

Module moduleFor(const std::uint8_t *data, std::size_t size) {
  if (size >= 7 && std::memcmp(data, "Orvanto", 7) == 0) return {{data, data + size}, true};
  const Sample &s = sample(size < 4 || !(data[3] & 4));
  Module m{s.image, size < 4 || !(data[3] & 8)};
  std::vector<std::uint8_t> &image = m.bytes;
  applyPatchList(image, data, size, [&](std::size_t offset) { reseal(image, s.layout, offset); });
  return m;
}

// One search of the page: the results with their texts and snippets, the suggestion when there
// are none, then what opening a result reads (the hit ranges of its texts, a record's jump value).
void search(SearchSession &session, const char *utf8) {
  const std::string typed = vltest::cp(utf8);
  const Query query = parseQuery(typed);
  std::vector<SearchResult> results;
  if (!expected([&] { results = session.search(query, 100); })) return;
  if (results.empty()) {
    expected([&] { (void)session.suggestion(typed); });
    return;
  }
  for (const SearchResult &r : results) {
    for (const std::string &field : r.fields) (void)findHits(field, query);
    if (r.document.kind == DocumentKind::Record)
      expected([&] { (void)session.recordText(r.table, r.document.record, "CODIGO"); });
  }
}

void searchModuleFile(const std::string &path, bool useStoredIndex) {
  std::unique_ptr<SearchSession> session;
  bool damagedIndex = false;
  const bool opened = expected([&] {
    try {
      session = std::make_unique<SearchSession>(path, richTextVisible, useStoredIndex);
    } catch (const IndexFormatError &) {
      damagedIndex = true;
    }
  });
  if (!opened) return;
  // A damaged index: the module is searched as if it had none.
  if (damagedIndex && !expected([&] { session = std::make_unique<SearchSession>(path, richTextVisible, false); }))
    return;
  if (!session->ready()) {
    std::unique_ptr<MemoryWordIndex> index;
    if (!expected([&] { index = scan(path); })) return;
    session->setIndex(std::move(index));
  }
  for (const char *text : {kTwoWords, kPrefix, kMisspelt}) search(*session, text);
}

[[noreturn]] void sampleFailure(const char *what) {
  std::fprintf(stderr, "fuzz_module_search: the unpatched module %s\n", what);
  std::abort();
}

// The unpatched modules must give hits and the suggestion, or the fuzzing never gets past the
// look-ups.
void checkSamples() {
  for (const bool withChecks : {true, false}) {
    if (sample(withChecks).image.size() > 0x10000) sampleFailure("is beyond the reach of the patches");
    writeFile(scratchPath(), sample(withChecks).image);
    SearchSession session(scratchPath(), richTextVisible);
    if (!session.hasStoredIndex() || !session.ready()) sampleFailure("has no word index");
    for (const char *text : {kTwoWords, kPrefix}) {
      const std::vector<SearchResult> results = session.search(parseQuery(vltest::cp(text)));
      if (results.size() < 2 || results.front().fields.size() < 2 || results.front().snippet.empty())
        sampleFailure("gives no hits");
    }
    if (!session.search(parseQuery(vltest::cp(kMisspelt))).empty() ||
        session.suggestion(vltest::cp(kMisspelt)) != vltest::cp("travessia"))
      sampleFailure("gives no suggestion");
  }
}

void writeSeeds() {
  const char *dir = std::getenv("VL_FUZZ_SEED_DIR");
  if (!dir) return;
  const std::string folder = dir;
  writeFile(folder + "/module.cdb", sample(true).image);
  writeFile(folder + "/module-unchecked.cdb", sample(false).image);
  writeFile(folder + "/patch-unchecked", {0, 0, 'O', 4});
  writeFile(folder + "/patch-scan", {0, 0, 'O', 8});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(*argc, *argv);
  checkSamples();
  writeSeeds();
  std::atexit([] { std::remove(scratchPath().c_str()); });  // runs before the name is destroyed
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const Module module = moduleFor(data, size);
  writeFile(scratchPath(), module.bytes);
  searchModuleFile(scratchPath(), module.useStoredIndex);
  return 0;
}
