// A learner packed in one file: the round trip keeps the record (journal included), and any damage
// ends in a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "study/learner_bundle.h"
#include "study/learner_record.h"
#include "study/sqlite_db.h"
#include "support/temp_folder.h"

namespace vl::study {
namespace {

namespace fs = std::filesystem;

using Folder = vltest::TempFolder;

std::string readAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

AttemptStart oneQuestion() {
  AttemptStart start;
  start.title = "Nacional";
  start.passMark = 1;
  AttemptQuestion q;
  q.key = {"Questões de Legislação", "7"};
  q.correct = 2;
  start.questions.push_back(q);
  return start;
}

TEST(LearnerBundle, ARoundTripKeepsNameSettingsAndTheRecordStillInItsJournal) {
  Folder from, to;
  LearnerRecord record(from.file("VL-registro.db"), 1000);  // stays open: answers sit in the WAL
  const std::int64_t id = record.startAttempt(oneQuestion(), 1000);
  record.recordAnswer(id, 0, 2, 2000, 500, 0);
  record.finishAttempt(id, 1, true, 1000, 3000);

  const std::string bytes = packLearner("João", "[Persistent]\r\nUser=João\r\n", from.file("VL-registro.db"));
  std::string error;
  const auto bundle = unpackLearner(bytes, error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->name, "João");
  EXPECT_EQ(bundle->settings, "[Persistent]\r\nUser=João\r\n");
  EXPECT_EQ(checkRecordBytes(bundle->record, to.path), "");
  {
    std::ofstream out(to.file("VL-registro.db"), std::ios::binary);
    out << bundle->record;
  }
  LearnerRecord copy(to.file("VL-registro.db"), 5000);
  EXPECT_FALSE(copy.openReport().setAside);
  const auto attempts = copy.finishedAttempts(AttemptMode::Simulado);
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_EQ(attempts[0].rightCount, 1);
  EXPECT_EQ(copy.attempt(attempts[0].id)->questions.at(0).chosen, 2);
}

TEST(LearnerBundle, ALearnerWithoutRecordOrSettingsTravelsToo) {
  Folder from;
  std::string error;
  const auto bundle = unpackLearner(packLearner("Ana", "", from.file("nenhum.db")), error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->name, "Ana");
  EXPECT_TRUE(bundle->settings.empty());
  EXPECT_TRUE(bundle->record.empty());
  EXPECT_EQ(checkRecordBytes(bundle->record, from.path), "");
}

TEST(LearnerBundle, EveryDamageEndsInAMessage) {
  Folder from;
  { LearnerRecord record(from.file("r.db"), 1000); }
  const std::string good = packLearner("Ana", "x=1", from.file("r.db"));
  std::string twoNames = good;
  twoNames += std::string("\x01\x01\0\0\0\0\0\0\0B", 10);
  std::string hugeLength = good.substr(0, 8) + std::string("\x01\xff\xff\xff\xff\xff\xff\xff\x7f", 9);
  std::string unknownKind = good + std::string("\x09\0\0\0\0\0\0\0\0", 9);
  std::string noName = good.substr(0, 8) + std::string("\x02\0\0\0\0\0\0\0\0", 9);
  const std::pair<const char *, std::string> cases[] = {
      {"empty", ""},
      {"another file", "PK\x03\x04 a zip"},
      {"magic only", good.substr(0, 8)},
      {"a name twice", twoNames},
      {"a length past the end", hugeLength},
      {"an unknown part", unknownKind},
      {"no name", noName},
  };
  for (const auto &[what, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(unpackLearner(bytes, error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
  // every cut but the part boundaries (after the name, after the settings) lands inside a part
  for (std::size_t cut = 0; cut < good.size(); cut += 97) {
    std::string error;
    EXPECT_FALSE(unpackLearner(good.substr(0, cut), error)) << "cut at " << cut;
    EXPECT_FALSE(error.empty()) << "cut at " << cut;
  }
}

TEST(LearnerBundle, ARecordThatIsNotOursIsRefused) {
  Folder dir;
  {
    SqliteDb other(dir.file("trigger.db"));
    other.exec(
        "CREATE TABLE t(x); CREATE TRIGGER tr AFTER INSERT ON t BEGIN DELETE FROM t; END; PRAGMA user_version = 1");
  }
  {
    SqliteDb newer(dir.file("newer.db"));
    newer.exec("CREATE TABLE t(x); PRAGMA user_version = 99");
  }
  const std::pair<const char *, std::string> cases[] = {
      {"not a database", std::string(4096, 'x')},
      {"a trigger", readAll(dir.file("trigger.db"))},
      {"a newer schema", readAll(dir.file("newer.db"))},
  };
  for (const auto &[what, bytes] : cases) EXPECT_NE(checkRecordBytes(bytes, dir.path), "") << what;
  for (const auto &entry : fs::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().filename().string().rfind(".vl-import-", 0), std::string::npos) << "scratch copy left";
}

}  // namespace
}  // namespace vl::study
