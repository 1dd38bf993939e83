// Opening the learner's record: a file that cannot be used is set aside and a fresh one started.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "study/learner_record.h"
#include "study/record_schema.h"

namespace vl::study {

namespace {

std::string dateSuffix(std::int64_t nowMs) {
  const std::time_t seconds = std::time_t(nowMs / 1000);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H%M%S", &parts);
  return text;
}

// Renames the file and its journal files with the date; false when the file stays where it was.
bool setAside(const std::string &path, std::int64_t nowMs, std::string &newPath) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::string target = path + ".danificado-" + dateSuffix(nowMs);
  for (int n = 2; fs::exists(target, error); ++n)
    target = path + ".danificado-" + dateSuffix(nowMs) + "-" + std::to_string(n);
  if (fs::exists(path, error)) {
    fs::rename(path, target, error);
    if (error) return false;
  }
  // A journal left beside a fresh file would be replayed into it: it goes with the old file.
  for (const char *suffix : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path + suffix, error)) {
      fs::rename(path + suffix, target + suffix, error);
      if (error) fs::remove(path + suffix, error);
    }
  }
  newPath = target;
  return true;
}

}  // namespace

std::string RecordOpenReport::notice() const {
  if (inMemory)
    return "Não foi possível abrir nem criar o arquivo do seu histórico de estudo. O Vialume "
           "continua, mas os simulados feitos agora não serão guardados.";
  if (setAside)
    return "O arquivo do seu histórico de estudo estava danificado ou não pôde ser lido. Ele foi "
           "guardado com o nome \"" +
           std::filesystem::path(setAsidePath).filename().string() + "\" e um histórico novo foi começado.";
  return {};
}

bool LearnerRecord::tryOpen(std::int64_t nowMs) {
  try {
    m_db = SqliteDb(m_path);
    prepare();
    m_learner = ensureLearner(nowMs);
    return true;
  } catch (const std::exception &) {
    m_db.close();
    return false;
  }
}

void LearnerRecord::openFile(std::int64_t nowMs) {
  if (tryOpen(nowMs)) return;
  if (setAside(m_path, nowMs, m_report.setAsidePath)) {
    m_report.setAside = std::filesystem::exists(m_report.setAsidePath);
    if (tryOpen(nowMs)) return;
  }
  m_report.inMemory = true;
  m_db = SqliteDb(":memory:");
  migrateRecord(m_db);
  m_learner = ensureLearner(nowMs);
}

void LearnerRecord::prepare() {
  m_db.exec("PRAGMA busy_timeout = 1500");
  if (m_db.queryText("PRAGMA quick_check") != "ok") throw SqliteError(11, "record damaged");
  m_db.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
  migrateRecord(m_db);
}

}  // namespace vl::study
