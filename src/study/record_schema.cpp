#include "study/record_schema.h"

#include <array>
#include <string>

#include "study/sqlite_db.h"

namespace vl::study {

namespace {

// Step n brings version n-1 to n. Steps are never edited once released: a change is a new step.
const std::array<const char *, kRecordSchemaVersion> kSteps = {
    // 1: learners, attempts and the answers given in them.
    R"(CREATE TABLE learners(
         id INTEGER PRIMARY KEY,
         name TEXT NOT NULL UNIQUE,
         created_ms INTEGER NOT NULL);
       CREATE TABLE attempts(
         id INTEGER PRIMARY KEY,
         learner INTEGER NOT NULL REFERENCES learners(id),
         mode TEXT NOT NULL CHECK(mode IN ('simulado', 'prova', 'revisao', 'jogo')),
         title TEXT NOT NULL DEFAULT '',
         started_ms INTEGER NOT NULL,
         finished_ms INTEGER,
         question_count INTEGER NOT NULL DEFAULT 0,
         right_count INTEGER NOT NULL DEFAULT 0,
         passed INTEGER,
         elapsed_ms INTEGER NOT NULL DEFAULT 0);
       CREATE INDEX attempts_by_learner ON attempts(learner, mode, finished_ms);
       CREATE TABLE answers(
         id INTEGER PRIMARY KEY,
         attempt INTEGER NOT NULL REFERENCES attempts(id) ON DELETE CASCADE,
         position INTEGER NOT NULL,
         question_table TEXT NOT NULL,
         question_id TEXT NOT NULL,
         chosen INTEGER,
         correct INTEGER NOT NULL,
         answered_ms INTEGER,
         duration_ms INTEGER NOT NULL DEFAULT 0,
         UNIQUE(attempt, position));)",
    // 2: timed attempts that can be resumed: the rule's pass mark and time, the time left, the
    // alternatives' order as shown, flags, the module each question came from, and the learner's
    // own choices (the Detran's minutes, double time).
    R"(ALTER TABLE attempts ADD COLUMN pass_mark INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE attempts ADD COLUMN time_limit_ms INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE attempts ADD COLUMN time_left_ms INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE answers ADD COLUMN shown_order TEXT NOT NULL DEFAULT '';
       ALTER TABLE answers ADD COLUMN flagged INTEGER NOT NULL DEFAULT 0;
       ALTER TABLE answers ADD COLUMN module_guid TEXT NOT NULL DEFAULT '';
       ALTER TABLE answers ADD COLUMN module_version TEXT NOT NULL DEFAULT '';
       CREATE INDEX answers_by_question ON answers(question_table, question_id);
       CREATE TABLE preferences(
         learner INTEGER NOT NULL REFERENCES learners(id),
         key TEXT NOT NULL,
         value TEXT NOT NULL,
         PRIMARY KEY(learner, key));)",
    // 3: sign items (a sign's picture asked for its name) beside questions, and the answers by
    // time for the learner's memory of each item.
    R"(ALTER TABLE answers ADD COLUMN item_kind TEXT NOT NULL DEFAULT 'questao';
       CREATE INDEX answers_by_time ON answers(answered_ms, attempt, question_table, question_id, item_kind, chosen,
         correct) WHERE answered_ms IS NOT NULL;)",
};

}  // namespace

int recordVersion(SqliteDb &db) { return int(db.queryInteger("PRAGMA user_version").value_or(0)); }

void migrateRecord(SqliteDb &db, int target) {
  const int current = recordVersion(db);
  if (current > kRecordSchemaVersion) throw RecordTooNew();
  for (int version = current + 1; version <= target; ++version) {
    SqliteTransaction transaction(db);
    db.exec(kSteps[std::size_t(version - 1)]);
    db.exec("PRAGMA user_version = " + std::to_string(version));
    transaction.commit();
  }
}

}  // namespace vl::study
