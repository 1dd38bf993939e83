#pragma once
// The tables of the learner's record and the steps that bring a file of any earlier version up to
// the current one. The version lives in PRAGMA user_version (0: a new, empty file).
#include <stdexcept>

namespace vl::study {

class SqliteDb;

inline constexpr int kRecordSchemaVersion = 3;

// A file written by a newer program: its tables may mean something this program does not know.
class RecordTooNew : public std::runtime_error {
 public:
  RecordTooNew() : std::runtime_error("record written by a newer program") {}
};

// Runs the missing steps up to `target`, each in its own transaction with its version number.
void migrateRecord(SqliteDb &db, int target = kRecordSchemaVersion);
int recordVersion(SqliteDb &db);

}  // namespace vl::study
