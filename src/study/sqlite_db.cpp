#include "study/sqlite_db.h"

#include <sqlite3.h>

#include <utility>

namespace vl::study {

SqliteDb::SqliteDb(const std::string &path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int code = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
  if (code != SQLITE_OK) {
    const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    sqlite3_close(m_db);
    m_db = nullptr;
    throw SqliteError(code, message);
  }
  sqlite3_extended_result_codes(m_db, 1);
}

SqliteDb::~SqliteDb() { close(); }

SqliteDb::SqliteDb(SqliteDb &&other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

SqliteDb &SqliteDb::operator=(SqliteDb &&other) noexcept {
  if (this != &other) {
    close();
    m_db = std::exchange(other.m_db, nullptr);
  }
  return *this;
}

void SqliteDb::close() {
  if (m_db) sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void SqliteDb::fail(int code) const { throw SqliteError(code, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)); }

void SqliteDb::exec(const std::string &sql) {
  if (!m_db) throw SqliteError(SQLITE_MISUSE, "database closed");
  const int code = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) fail(code);
}

SqliteStatement SqliteDb::prepare(const std::string &sql) { return SqliteStatement(*this, sql); }

std::int64_t SqliteDb::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

int SqliteDb::changes() const { return sqlite3_changes(m_db); }

std::optional<std::int64_t> SqliteDb::queryInteger(const std::string &sql) {
  SqliteStatement s(*this, sql);
  if (!s.step() || s.isNull(0)) return std::nullopt;
  return s.integer(0);
}

std::string SqliteDb::queryText(const std::string &sql) {
  SqliteStatement s(*this, sql);
  return s.step() ? s.text(0) : std::string();
}

SqliteStatement::SqliteStatement(SqliteDb &db, const std::string &sql) : m_db(&db) {
  if (!db.handle()) throw SqliteError(SQLITE_MISUSE, "database closed");
  const int code = sqlite3_prepare_v2(db.handle(), sql.c_str(), int(sql.size()), &m_stmt, nullptr);
  if (code != SQLITE_OK) db.fail(code);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)) {}

SqliteStatement &SqliteStatement::bind(int index, std::int64_t value) {
  if (const int code = sqlite3_bind_int64(m_stmt, index, value); code != SQLITE_OK) m_db->fail(code);
  return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const std::string &value) {
  const int code = sqlite3_bind_text(m_stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) m_db->fail(code);
  return *this;
}

SqliteStatement &SqliteStatement::bindNull(int index) {
  if (const int code = sqlite3_bind_null(m_stmt, index); code != SQLITE_OK) m_db->fail(code);
  return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const std::optional<std::int64_t> &value) {
  return value ? bind(index, *value) : bindNull(index);
}

bool SqliteStatement::step() {
  const int code = sqlite3_step(m_stmt);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  sqlite3_reset(m_stmt);
  m_db->fail(code);
}

void SqliteStatement::run() {
  while (step()) {
  }
}

void SqliteStatement::reset() {
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

std::string_view SqliteStatement::textView(int column) const {
  const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
  return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(m_stmt, column))) : std::string_view();
}

std::string SqliteStatement::text(int column) const {
  const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
  return p ? std::string(p, std::size_t(sqlite3_column_bytes(m_stmt, column))) : std::string();
}

SqliteTransaction::SqliteTransaction(SqliteDb &db) : m_db(db) { m_db.exec("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
  if (!m_done && m_db.isOpen()) sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
  m_db.exec("COMMIT");
  m_done = true;
}

}  // namespace vl::study
