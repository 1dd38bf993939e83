// Full-text search on a synthetic module: 2,000 text topics of about 2 KB of visible text each
// (about 4 MB), written in the style of the core module's texts (a word chain learned from each
// of them, so topics keep their subject's vocabulary). Prints the index build time, the index size
// against the 25 % target and the ranking time of two-word queries against the 10 ms target,
// then runs the Google Benchmark cases.
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/cp1252_qt.h"
#include "data/orvanto_db.h"
#include "engine/cp1252.h"
#include "engine/writer/orvanto_writer.h"
#include "engine/writer/table_writer.h"
#include "reference/fulltext/module_documents.h"
#include "reference/fulltext/qt/visible_text.h"
#include "reference/fulltext/search_ranking.h"
#include "reference/fulltext/search_session.h"
#include "reference/fulltext/word_index.h"
#include "reference/fulltext/word_tokens.h"
#include "support/word_chain.h"

using namespace vl::fulltext;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kTopics = 2000;
constexpr std::size_t kTopicText = 2048;
const char *const kQueries[] = {"faixa pedestres",  "velocidade máxima", "placa regulamentação",
                                "condutor veículo", "sinal vermelho",    "infração gravíssima"};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string rtf(const std::string &cp1252) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
  static const char hex[] = "0123456789abcdef";
  for (const char c : cp1252) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n')
      out += "\\par\r\n";
    else if (u >= 0x80)
      (out += "\\'") += std::string{hex[u >> 4], hex[u & 15]};
    else if (c == '\\' || c == '{' || c == '}')
      (out += '\\') += c;
    else
      out += c;
  }
  return out + "\\par}";
}

std::vector<vl::OrvantoTableContents> moduleTables(std::size_t &textBytes) {
  const std::vector<vl::bench::WordChain> chains = vl::bench::learnWordChains(QStringLiteral(VL_CONTENT_TEXTS));
  if (chains.empty()) {
    std::fprintf(stderr, "bench_search: no texts in %s\n", VL_CONTENT_TEXTS);
    std::exit(1);
  }
  std::mt19937 random(2026);
  using C = vl::OrvantoColumnLayout;
  vl::OrvantoTableContents toc;
  toc.name = "toc";
  toc.columns = {C::Fixed("LEVEL", vl::orv::ctInteger),
                 C::String("CAPTION", 80),
                 C::String("TYPE", 3),
                 C::String("TOPIC_TYPE", 1),
                 C::String("TOPIC_ID", 24),
                 C::Memo("FILE")};
  textBytes = 0;
  for (int i = 0; i < kTopics; ++i) {
    const std::string text =
        vl::utf8ToCp1252(vl::bench::chainText(chains[std::size_t(i) % chains.size()], random, kTopicText));
    textBytes += text.size();
    char id[16];
    std::snprintf(id, sizeof id, "SINT%04d", i + 1);
    toc.records.push_back({std::int64_t{1}, vl::utf8ToCp1252("Tópico ") + std::to_string(i + 1), std::string("rtf"),
                           std::monostate{}, std::string(id), rtf(text)});
  }
  return {toc};
}

void writeModule(const std::string &path, const std::vector<vl::OrvantoTableContents> &tables) {
  vl::OrvantoModuleWriter writer;
  vl::OrvantoModuleProperties properties;
  properties.title = "Bench";
  properties.version = vl::OrvantoModuleWriter::packVersion(1, 0, 0, 1);
  writer.setProperties(properties);
  for (const auto &t : tables) vl::addTable(writer, t);
  writer.writeFile(path);
}

struct Fixture {
  QTemporaryDir dir;
  std::string path;
  std::size_t textBytes = 0;
  std::size_t indexBytes = 0;
  std::size_t words = 0;
  double collectMs = 0, indexMs = 0, writeMs = 0;
  std::unique_ptr<vl::TOrvantoDB> database;
  std::unique_ptr<TableWordIndex> index;
};

Fixture &fixture() {
  static Fixture f = [] {
    Fixture f;
    f.path = f.dir.filePath(QStringLiteral("sintetico.cdb")).toStdString();
    std::vector<vl::OrvantoTableContents> tables = moduleTables(f.textBytes);
    writeModule(f.path, tables);
    // As the builder does: read the documents back from the module, index them, write again.
    const auto start = Clock::now();
    WordIndexBuilder builder;
    {
      vl::TOrvantoDB database;
      database.setFileName(f.path);
      database.setConnected(true);
      ModuleDocuments documents(database, richTextVisible);
      documents.collect([&](DocumentText &&d) { builder.add(d); });
    }
    const auto collected = Clock::now();
    const BuiltWordIndex index = builder.finish();
    const vl::OrvantoTableContents contents = wordIndexTableContents(index);
    f.indexBytes = vl::OrvantoTableSection(contents).produce(0).size();
    f.words = index.postings.size();
    const auto indexed = Clock::now();
    tables.push_back(contents);
    writeModule(f.path, tables);
    const auto written = Clock::now();
    f.collectMs = ms(collected - start);
    f.indexMs = ms(indexed - collected);
    f.writeMs = ms(written - indexed);
    f.database = std::make_unique<vl::TOrvantoDB>();
    f.database->setFileName(f.path);
    f.database->setConnected(true);
    f.index = std::make_unique<TableWordIndex>(*f.database);
    return f;
  }();
  return f;
}

Query query(const char *utf8) { return parseQuery(vl::utf8ToCp1252(utf8)); }

void RankTwoWordQuery(benchmark::State &state) {
  Fixture &f = fixture();
  const Query q = query(kQueries[state.range(0)]);
  std::size_t hits = 0;
  for (auto _ : state) hits = runSearch(*f.index, q).size();
  state.SetLabel(kQueries[state.range(0)]);
  state.counters["hits"] = double(hits);
}
BENCHMARK(RankTwoWordQuery)->DenseRange(0, int(std::size(kQueries)) - 1)->Unit(benchmark::kMillisecond);

void RankPhrase(benchmark::State &state) {
  Fixture &f = fixture();
  const Query q = query("\"faixa de pedestres\"");
  for (auto _ : state) benchmark::DoNotOptimize(runSearch(*f.index, q).size());
}
BENCHMARK(RankPhrase)->Unit(benchmark::kMillisecond);

void RankPrefix(benchmark::State &state) {
  Fixture &f = fixture();
  const Query q = query("veic* sinal*");
  for (auto _ : state) benchmark::DoNotOptimize(runSearch(*f.index, q).size());
}
BENCHMARK(RankPrefix)->Unit(benchmark::kMillisecond);

// The page's whole search: ranking, then the texts and snippets of the best 100.
void SearchWithSnippets(benchmark::State &state) {
  Fixture &f = fixture();
  static SearchSession session(f.path, richTextVisible);
  const Query q = query("faixa pedestres");
  for (auto _ : state) benchmark::DoNotOptimize(session.search(q, 100).size());
}
BENCHMARK(SearchWithSnippets)->Unit(benchmark::kMillisecond);

void printFigures() {
  Fixture &f = fixture();
  const double ratio = 100.0 * double(f.indexBytes) / double(f.textBytes);
  std::printf("Módulo sintético: %d tópicos de texto, %.2f MB de texto visível\n", kTopics, double(f.textBytes) / 1e6);
  std::printf(
      "Construção do índice: %.0f ms lendo e extraindo os textos (RTF), %.0f ms indexando e codificando, "
      "%.0f ms gravando o módulo\n",
      f.collectMs, f.indexMs, f.writeMs);
  std::printf("Tamanho do índice: %zu bytes, %zu palavras = %.1f %% do texto (meta: < 25 %%) %s\n", f.indexBytes,
              f.words, ratio, ratio < 25 ? "OK" : "ACIMA DA META");
  for (const char *text : kQueries) {
    const Query q = query(text);
    std::vector<double> times;
    std::size_t hits = 0;
    for (int i = 0; i < 101; ++i) {
      const auto start = Clock::now();
      hits = runSearch(*f.index, q).size();
      times.push_back(ms(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    std::printf("Consulta \"%s\" (%zu documentos): mediana %.3f ms, pior %.3f ms (meta: < 10 ms) %s\n", text, hits,
                times[times.size() / 2], times.back(), times[times.size() / 2] < 10 ? "OK" : "ACIMA DA META");
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  printFigures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
