#pragma once
// A thin owner of one SQLite connection and its prepared statements. Every failure throws
// SqliteError with SQLite's own code and message.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vl::study {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string &message) : std::runtime_error(message), m_code(code) {}
  int code() const { return m_code; }

 private:
  int m_code;
};

class SqliteStatement;

class SqliteDb {
 public:
  SqliteDb() = default;
  // Opens (creating when missing) the file; ":memory:" for a database in memory.
  explicit SqliteDb(const std::string &path);
  ~SqliteDb();
  SqliteDb(SqliteDb &&other) noexcept;
  SqliteDb &operator=(SqliteDb &&other) noexcept;
  SqliteDb(const SqliteDb &) = delete;
  SqliteDb &operator=(const SqliteDb &) = delete;

  bool isOpen() const { return m_db != nullptr; }
  void close();
  // Runs statements without results (several, separated by ';').
  void exec(const std::string &sql);
  SqliteStatement prepare(const std::string &sql);
  std::int64_t lastInsertId() const;
  int changes() const;
  // A single value of the first row; empty when the query gives no row or a null.
  std::optional<std::int64_t> queryInteger(const std::string &sql);
  std::string queryText(const std::string &sql);
  sqlite3 *handle() const { return m_db; }
  [[noreturn]] void fail(int code) const;

 private:
  sqlite3 *m_db = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement(SqliteDb &db, const std::string &sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement &&other) noexcept;
  SqliteStatement(const SqliteStatement &) = delete;
  SqliteStatement &operator=(const SqliteStatement &) = delete;

  // Parameters are numbered from 1.
  SqliteStatement &bind(int index, std::int64_t value);
  SqliteStatement &bind(int index, const std::string &value);
  SqliteStatement &bindNull(int index);
  SqliteStatement &bind(int index, const std::optional<std::int64_t> &value);
  // Steps once: true when a row is ready.
  bool step();
  // Steps to the end (statements without rows).
  void run();
  void reset();
  // Columns are numbered from 0.
  bool isNull(int column) const;
  // The text of a column, valid until the next step.
  std::string_view textView(int column) const;
  std::int64_t integer(int column) const;
  std::string text(int column) const;

 private:
  SqliteDb *m_db;
  sqlite3_stmt *m_stmt = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back when left without commit().
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDb &db);
  ~SqliteTransaction();
  void commit();

 private:
  SqliteDb &m_db;
  bool m_done = false;
};

}  // namespace vl::study
