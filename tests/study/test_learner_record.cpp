// The learner's record: answers survive a SIGKILL, a damaged file is set aside, old files migrate.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "study/learner_record.h"
#include "study/record_schema.h"
#include "study/sqlite_db.h"
#include "support/as_nobody.h"
#include "support/temp_folder.h"

namespace vl::study {
namespace {

namespace fs = std::filesystem;

using vltest::TempFolder;

AttemptStart threeQuestions() {
  AttemptStart start;
  start.title = "Nacional";
  start.passMark = 2;
  start.timeLimitMs = 60000;
  for (int k = 0; k < 3; ++k) {
    AttemptQuestion q;
    q.key = {"Questões de Legislação", std::to_string(k + 1)};
    q.moduleGuid = "{guid}";
    q.moduleVersion = "1.0.0.6";
    q.shownOrder = "2,1,3,4";
    q.correct = 1;
    start.questions.push_back(q);
  }
  return start;
}

TEST(LearnerRecord, KeepsAnswersFlagsAndTheModuleOfEachQuestion) {
  TempFolder dir;
  std::int64_t id = 0;
  {
    LearnerRecord record(dir.file("r.db"), 1000);
    EXPECT_TRUE(record.openReport().notice().empty());
    id = record.startAttempt(threeQuestions(), 1000);
    record.recordAnswer(id, 0, 1, 2000, 900, 59000);
    record.recordAnswer(id, 2, 3, 3000, 800, 58000);
    record.recordAnswer(id, 2, 0, 4000, 1500, 57000);  // changed its mind
    record.setFlag(id, 1, true);
  }
  LearnerRecord record(dir.file("r.db"), 5000);
  const auto open = record.unfinishedAttempt(AttemptMode::Simulado);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->id, id);
  EXPECT_EQ(open->timeLeftMs, 57000);
  const auto detail = record.attempt(id);
  ASSERT_TRUE(detail);
  ASSERT_EQ(detail->questions.size(), 3u);
  EXPECT_EQ(detail->questions[0].chosen, 1);
  EXPECT_FALSE(detail->questions[1].chosen);
  EXPECT_TRUE(detail->questions[1].flagged);
  EXPECT_EQ(detail->questions[2].chosen, 0);
  EXPECT_EQ(detail->questions[2].durationMs, 1500);
  EXPECT_EQ(detail->questions[2].moduleGuid, "{guid}");
  EXPECT_EQ(detail->questions[2].moduleVersion, "1.0.0.6");
  EXPECT_EQ(record.database().queryText("PRAGMA journal_mode"), "wal");

  record.finishAttempt(id, 1, false, 3000, 6000);
  EXPECT_FALSE(record.unfinishedAttempt(AttemptMode::Simulado));
  const auto past = record.finishedAttempts(AttemptMode::Simulado);
  ASSERT_EQ(past.size(), 1u);
  EXPECT_EQ(past[0].rightCount, 1);
  EXPECT_EQ(past[0].passed, false);
  EXPECT_TRUE(record.finishedAttempts(AttemptMode::SubjectExam).empty());
  EXPECT_EQ(record.seenQuestions().size(), 3u);
}

// A child gives answers one by one and is killed with SIGKILL after the fourth: every answer it
// reported as recorded is in the file, and the attempt is offered for resumption.
TEST(LearnerRecord, AnswersGivenBeforeSigkillAreKept) {
  TempFolder dir;
  const std::string path = dir.file("r.db");
  AttemptStart start = threeQuestions();
  start.questions.resize(30, start.questions[0]);
  for (int k = 0; k < 30; ++k) start.questions[std::size_t(k)].key.id = std::to_string(k + 1);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    LearnerRecord record(path, 1000);
    const std::int64_t id = record.startAttempt(start, 1000);
    for (int k = 0;; k = (k + 1) % 30) {
      record.recordAnswer(id, k, k % 4, 2000 + k, 100, 60000 - k);
      const char done = 'a';
      if (write(ready[1], &done, 1) != 1) _exit(1);
    }
  }
  close(ready[1]);
  char done = 0;
  for (int k = 0; k < 4; ++k) ASSERT_EQ(read(ready[0], &done, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  LearnerRecord record(path, 9000);
  EXPECT_FALSE(record.openReport().setAside);
  const auto open = record.unfinishedAttempt(AttemptMode::Simulado);
  ASSERT_TRUE(open);
  const auto detail = record.attempt(open->id);
  ASSERT_TRUE(detail);
  ASSERT_EQ(detail->questions.size(), 30u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(detail->questions[std::size_t(k)].chosen, k % 4) << k;
  EXPECT_LE(open->timeLeftMs, 60000 - 3);
}

class DamagedRecord : public testing::TestWithParam<std::string> {};

TEST_P(DamagedRecord, IsSetAsideWithTheDateAndAFreshOneStarts) {
  TempFolder dir;
  const std::string path = dir.file("r.db");
  {
    LearnerRecord record(path, 1000);
    record.startAttempt(threeQuestions(), 1000);
  }
  const std::string damage = GetParam();
  if (damage == "garbage") {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(5000, 'x');
  } else if (damage == "torn") {
    fs::resize_file(path, 1000);  // cut inside the first page
  } else if (damage == "header") {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096 + 8);
    f << std::string(200, '\xff');  // a damaged b-tree page
  } else if (damage == "negative version") {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(60);  // the header's user_version, big-endian: a signed number (found by fuzzing)
    f << std::string("\xce\x5f\x18\x02", 4);
  }
  LearnerRecord record(path, 1765000000000);
  EXPECT_TRUE(record.openReport().setAside);
  EXPECT_FALSE(record.openReport().inMemory);
  EXPECT_NE(record.openReport().notice().find("danificado"), std::string::npos);
  EXPECT_FALSE(record.unfinishedAttempt(AttemptMode::Simulado));
  EXPECT_NO_THROW(record.startAttempt(threeQuestions(), 2000));
  // The old file is kept beside the new one, named with the date.
  const std::string aside = fs::path(record.openReport().setAsidePath).filename().string();
  EXPECT_EQ(aside.rfind("r.db.danificado-2025-12-", 0), 0u) << aside;
  EXPECT_TRUE(fs::exists(record.openReport().setAsidePath));
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedRecord, testing::Values("garbage", "torn", "header", "negative version"));

TEST(LearnerRecord, AnUnreadableFileIsSetAside) {
  TempFolder dir;
  const std::string path = dir.file("r.db");
  { LearnerRecord record(path, 1000); }
  fs::permissions(dir.path, fs::perms::all);  // the folder stays open to the unprivileged user
  fs::permissions(path, fs::perms::none);
  const bool ran = vltest::runUnprivileged([&] {
    LearnerRecord record(path, 2000);
    EXPECT_TRUE(record.openReport().setAside);
    EXPECT_NO_THROW(record.startAttempt(threeQuestions(), 2000));
  });
  EXPECT_TRUE(ran);
}

TEST(LearnerRecord, AFileLockedByAnotherProgramIsSetAside) {
  TempFolder dir;
  const std::string path = dir.file("r.db");
  { LearnerRecord record(path, 1000); }
  SqliteDb holder(path);
  holder.exec(
      "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO learners(name, created_ms) VALUES ('x', 1)");
  LearnerRecord record(path, 2000);
  EXPECT_TRUE(record.openReport().setAside);
  EXPECT_NO_THROW(record.startAttempt(threeQuestions(), 2000));
}

TEST(LearnerRecord, AFolderThatCannotHoldTheFileGivesARecordInMemory) {
  TempFolder dir;
  LearnerRecord record(dir.file("missing/r.db"), 1000);
  EXPECT_TRUE(record.openReport().inMemory);
  EXPECT_FALSE(record.openReport().setAside);
  EXPECT_NE(record.openReport().notice().find("não serão guardados"), std::string::npos);
  EXPECT_NO_THROW(record.startAttempt(threeQuestions(), 2000));
  EXPECT_TRUE(record.unfinishedAttempt(AttemptMode::Simulado));
}

TEST(LearnerRecord, MigratesAFileOfTheFirstVersionKeepingItsAnswers) {
  TempFolder dir;
  const std::string path = dir.file("r.db");
  {
    SqliteDb db(path);
    migrateRecord(db, 1);
    db.exec(
        "INSERT INTO learners(id, name, created_ms) VALUES (1, 'default', 5);"
        "INSERT INTO attempts(id, learner, mode, title, started_ms, finished_ms, question_count, right_count, passed)"
        " VALUES (7, 1, 'prova', 'Prova de legislação', 10, 20, 2, 1, 1);"
        "INSERT INTO answers(attempt, position, question_table, question_id, chosen, correct)"
        " VALUES (7, 0, 'Questões de Legislação', '12', 2, 2), (7, 1, 'Questões de Legislação', '13', 0, 3);");
    EXPECT_EQ(recordVersion(db), 1);
  }
  LearnerRecord record(path, 1000);
  EXPECT_FALSE(record.openReport().setAside);
  EXPECT_EQ(recordVersion(record.database()), kRecordSchemaVersion);
  const auto past = record.finishedAttempts(AttemptMode::SubjectExam);
  ASSERT_EQ(past.size(), 1u);
  EXPECT_EQ(past[0].title, "Prova de legislação");
  const auto detail = record.attempt(7);
  ASSERT_TRUE(detail);
  ASSERT_EQ(detail->questions.size(), 2u);
  EXPECT_EQ(detail->questions[1].key.id, "13");
  EXPECT_FALSE(detail->questions[1].flagged);
  EXPECT_TRUE(detail->questions[1].moduleGuid.empty());
  EXPECT_FALSE(detail->questions[1].signItem);  // answers of old files are questions
  // The new columns work on the migrated file.
  record.setFlag(7, 1, true);
  EXPECT_TRUE(record.attempt(7)->questions[1].flagged);
}

TEST(LearnerRecord, AFileOfANewerProgramIsSetAsideNotOverwritten) {
  TempFolder dir;
  const std::string path = dir.file("r.db");
  {
    SqliteDb db(path);
    migrateRecord(db);
    db.exec("PRAGMA user_version = " + std::to_string(kRecordSchemaVersion + 1));
  }
  LearnerRecord record(path, 1000);
  EXPECT_TRUE(record.openReport().setAside);
  SqliteDb old(record.openReport().setAsidePath);
  EXPECT_EQ(recordVersion(old), kRecordSchemaVersion + 1);
}

}  // namespace
}  // namespace vl::study
