#include "study/learner_bundle.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "study/record_schema.h"
#include "study/sqlite_db.h"

namespace vl::study {

namespace {

const std::string kMagic("VLALUNO\x01", 8);
constexpr std::uint64_t kMaxPart = std::uint64_t(1) << 30;  // 1 GiB: far above any real record
enum Kind : std::uint8_t { kName = 1, kSettings = 2, kRecord = 3 };

void putPart(std::string &out, Kind kind, const std::string &bytes) {
  out.push_back(char(kind));
  std::uint64_t length = bytes.size();
  for (int i = 0; i < 8; ++i, length >>= 8) out.push_back(char(length & 0xFF));
  out += bytes;
}

std::string readFile(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path scratchPath(const std::filesystem::path &folder, const char *stem) {
  std::random_device random;
  return folder / (std::string(stem) + std::to_string(random()) + ".db");
}

// A consistent copy of the record, journal included, read through SQLite.
std::string copyRecord(const std::string &recordPath) {
  if (!std::filesystem::exists(recordPath)) return {};
  const std::filesystem::path copy = scratchPath(std::filesystem::path(recordPath).parent_path(), ".vl-export-");
  try {
    SqliteDb db(recordPath);
    SqliteStatement vacuum(db, "VACUUM INTO ?1");
    vacuum.bind(1, copy.string()).run();
  } catch (const SqliteError &error) {
    std::filesystem::remove(copy);
    throw std::runtime_error("O registro de estudo não pôde ser lido para a exportação (" + std::string(error.what()) +
                             ").");
  }
  std::string bytes = readFile(copy);
  std::filesystem::remove(copy);
  return bytes;
}

}  // namespace

std::string packLearner(const std::string &name, const std::string &settingsBytes, const std::string &recordPath) {
  std::string out = kMagic;
  putPart(out, kName, name);
  putPart(out, kSettings, settingsBytes);
  putPart(out, kRecord, copyRecord(recordPath));
  return out;
}

std::optional<LearnerBundle> unpackLearner(const std::string &bytes, std::string &error) {
  if (bytes.size() < kMagic.size() || bytes.compare(0, kMagic.size(), kMagic) != 0) {
    error = "O arquivo não é um aluno exportado pelo Vialume.";
    return std::nullopt;
  }
  LearnerBundle bundle;
  bool seen[4] = {};
  std::size_t at = kMagic.size();
  while (at < bytes.size()) {
    if (bytes.size() - at < 9) {
      error = "O arquivo do aluno está incompleto.";
      return std::nullopt;
    }
    const auto kind = std::uint8_t(bytes[at]);
    std::uint64_t length = 0;
    for (int i = 7; i >= 0; --i) length = (length << 8) | std::uint8_t(bytes[at + 1 + std::size_t(i)]);
    at += 9;
    if (kind < kName || kind > kRecord || seen[kind] || length > kMaxPart || length > bytes.size() - at) {
      error = "O arquivo do aluno está danificado.";
      return std::nullopt;
    }
    seen[kind] = true;
    std::string part = bytes.substr(at, std::size_t(length));
    at += std::size_t(length);
    (kind == kName ? bundle.name : kind == kSettings ? bundle.settings : bundle.record) = std::move(part);
  }
  if (!seen[kName] || bundle.name.empty()) {
    error = "O arquivo do aluno não traz o nome do aluno.";
    return std::nullopt;
  }
  return bundle;
}

std::string checkRecordBytes(const std::string &bytes, const std::string &scratchFolder) {
  if (bytes.empty()) return {};
  const std::filesystem::path copy = scratchPath(scratchFolder, ".vl-import-");
  std::string problem;
  {
    std::ofstream out(copy, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) problem = "Não foi possível gravar uma cópia temporária do registro em " + scratchFolder + ".";
  }
  if (problem.empty()) {
    try {
      SqliteDb db(copy.string());
      db.exec("PRAGMA trusted_schema = OFF");
      if (db.queryText("PRAGMA quick_check") != "ok")
        problem = "O registro de estudo do arquivo está danificado.";
      else if (db.queryInteger("SELECT count(*) FROM sqlite_schema WHERE type IN ('view', 'trigger')").value_or(0))
        problem = "O registro de estudo do arquivo contém objetos que o Vialume não cria; ele não foi importado.";
      else if (recordVersion(db) < 1 || recordVersion(db) > kRecordSchemaVersion)
        problem = "O registro de estudo do arquivo é de uma versão do Vialume que este programa não conhece.";
    } catch (const SqliteError &) {
      problem = "O registro de estudo do arquivo está danificado.";
    }
  }
  for (const char *suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(copy.string() + suffix);
  return problem;
}

}  // namespace vl::study
