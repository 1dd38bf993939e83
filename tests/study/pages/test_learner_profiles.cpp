// Several learners on one computer: each finds only their own marks and record, switching keeps
// what the first one did, a learner travels in one file, and the report states the record.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/ini_file.h"
#include "common/message_box.h"
#include "shell/command_names.h"
#include "shell/form_main.h"
#include "shell/topic_tree.h"
#include "study/learner_report.h"
#include "study/pages/learner_report_text.h"
#include "study/pages/learner_report_window.h"
#include "study/pages/learner_session.h"
#include "study/pages/profile_transfer.h"
#include "study/pages/record_holder.h"
#include "study/pages/study_install.h"
#include "support/fake_module.h"
#include "support/main_window.h"
#include "support/qt_application.h"
#include "userdata/profile_list.h"
#include "userdata/trail/user_trail.h"
#include "viewers/text/text_viewer_install.h"

using namespace vl;
using vltest::topic;

namespace {

// Runs a LearnerSession over a ProfileList in a temporary folder whose fake module has two text
// topics. build installs the text, trail and study parts before the window's initialisation, and
// the session calls it for each learner it opens. The tests mark topics read and record a
// one-question simulado from oneQuestion, whose single question has choice 0 right and a pass mark
// of 1. They switch learners through waitForSwitch, which listens for the switched signal before
// asking for the switch. Others cover a learner with no folder, export and import into another
// list, and the report's counts, CSV and HTML.
study::AttemptStart oneQuestion(const char *table, const char *id) {
  study::AttemptStart start;
  start.title = "Nacional";
  start.passMark = 1;
  study::AttemptQuestion q;
  q.key = {table, id};
  q.correct = 0;
  start.questions.push_back(q);
  return start;
}

class LearnerProfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::application();
    ASSERT_TRUE(dir.isValid());
    QFile core(dir.filePath(QStringLiteral("vl-core.cdb")));
    ASSERT_TRUE(core.open(QIODevice::WriteOnly));
    core.write("module");
    // The profiles are loaded only after a vl-core.cdb file exists in the temporary folder, and
    // the window options point the fake factory at the two-topic module that each fixture test
    // opens.
    profiles.load();
    options =
        vltest::windowOptions(dir.filePath(QStringLiteral("VL")),
                              vltest::fakeFactory(vltest::moduleWith({topic(1, "Legislação", "", "rtf", "LEGI0001"),
                                                                      topic(2, "Código", "", "rtf", "LEGI0002")})));
  }
  // Handed to each LearnerSession as its window factory; the parts are installed before
  // runInitialisation, so they are already present when it runs.
  static std::unique_ptr<TformMain> build(const MainWindowOptions &o) {
    auto window = std::make_unique<TformMain>(o);
    installTextPage(*window);
    installUserTrail(*window);
    installStudy(*window);
    window->runInitialisation();
    return window;
  }
  // kSetReaded acts on the selected topic, so the node is selected first.
  static void markRead(TformMain &window, const char *id) {
    window.selectNode(window.contents().nodeById(QLatin1String(id)), true);
    window.action(cmd::kSetReaded)->trigger();
  }
  // A topic counts as read when its node data has any nonzero ReadState.
  static bool isRead(TformMain &window, const char *id) {
    return window.contents().nodeData(window.contents().nodeById(QLatin1String(id)))->ReadState != 0;
  }
  // The spy is made before switchTo so that a switched signal sent during the call is still
  // caught; the wait gives up after five seconds.
  static void waitForSwitch(LearnerSession &session, int to) {
    QSignalSpy switched(&session, &LearnerSession::switched);
    session.switchTo(to);
    ASSERT_TRUE(switched.wait(5000));
    ASSERT_EQ(session.current(), to);
  }

  QTemporaryDir dir;
  // This list's first profile is named maria, as the settings().user checks confirm, and create
  // then adds Ana as profile 1.
  ProfileList profiles{dir.path(), QStringLiteral("VL.ini"), QStringLiteral("maria")};
  MainWindowOptions options;
  // Message boxes are recorded rather than shown, so the missing-folder test can read the one it
  // raised.
  ScopedMessageRecorder boxes{true};
};

TEST_F(LearnerProfiles, EachLearnerFindsOnlyTheirOwnMarksNameAndRecord) {
  // create reports success with an empty message.
  ASSERT_TRUE(profiles.create(QStringLiteral("Ana")).isEmpty());
  LearnerSession session(profiles, options, &LearnerProfiles::build);
  ASSERT_TRUE(session.open(0));
  markRead(*session.window(), "LEGI0002");
  study::LearnerRecord *maria = learnerRecordOf(*session.window());
  ASSERT_NE(maria, nullptr);
  maria->finishAttempt(maria->startAttempt(oneQuestion("Questões de Legislação", "1"), 1000), 1, true, 10, 2000);
  EXPECT_EQ(session.window()->settings().user, QStringLiteral("maria"));

  waitForSwitch(session, 1);  // closes as at exit: maria's mark is saved
  TformMain &ana = *session.window();
  EXPECT_FALSE(isRead(ana, "LEGI0002"));
  EXPECT_EQ(ana.settings().user, QStringLiteral("Ana"));
  // Ana starts with no finished simulado even though maria finished one.
  EXPECT_TRUE(learnerRecordOf(ana)->finishedAttempts(study::AttemptMode::Simulado).empty());
  EXPECT_EQ(profiles.active(), 1);
  // Maria's read mark reached her own settings file, under the Readed section, during the switch.
  IniFile mariaSettings(profiles.settingsFile(0));
  ASSERT_TRUE(mariaSettings.load());
  EXPECT_TRUE(mariaSettings.valueExists(QStringLiteral("Readed"), QStringLiteral("LEGI0002")));

  waitForSwitch(session, 0);
  EXPECT_TRUE(isRead(*session.window(), "LEGI0002"));
  EXPECT_EQ(learnerRecordOf(*session.window())->finishedAttempts(study::AttemptMode::Simulado).size(), 1u);
}

TEST_F(LearnerProfiles, ALearnerWhoseFolderIsGoneIsReportedAndTheOthersStillOpen) {
  ASSERT_TRUE(profiles.create(QStringLiteral("Ana")).isEmpty());
  // With Ana's folder removed, opening her fails with one message naming her and leaves no window,
  // while maria still opens as the current learner.
  ASSERT_TRUE(QDir(profiles.folderPath(1)).removeRecursively());
  LearnerSession session(profiles, options, &LearnerProfiles::build);
  EXPECT_FALSE(session.open(1));
  ASSERT_EQ(boxes.requests().size(), 1u);
  EXPECT_TRUE(boxes.requests()[0].text.contains(QStringLiteral("Ana")));
  EXPECT_EQ(session.window(), nullptr);
  EXPECT_TRUE(session.open(0));
  ASSERT_NE(session.window(), nullptr);
  EXPECT_EQ(session.current(), 0);
}

TEST_F(LearnerProfiles, ExportAndImportLoseNothing) {
  {
    // The session lives in this block, so its window stays open until after the import checks.
    LearnerSession session(profiles, options, &LearnerProfiles::build);
    ASSERT_TRUE(session.open(0));
    markRead(*session.window(), "LEGI0002");
    session.window()->action(cmd::kAddToFavorites)->trigger();
    study::LearnerRecord *record = learnerRecordOf(*session.window());
    const auto id = record->startAttempt(oneQuestion("Questões de Legislação", "9"), 1000);
    record->recordAnswer(id, 0, 0, 1500, 400, 0);
    record->finishAttempt(id, 1, true, 500, 2000);
    // User data is saved before exporting, so the settings file carried in the learner file holds
    // the mark and the favorite.
    session.window()->saveUserDataNow();
    const QString file = dir.filePath(QStringLiteral("maria.vlaluno"));
    ASSERT_EQ(exportProfile(profiles, 0, file), QString());  // the record is open, its answers in the journal

    QTemporaryDir other;
    ProfileList elsewhere(other.path(), QStringLiteral("VL.ini"), QStringLiteral("maria"));
    elsewhere.load();
    int added = -1;
    ASSERT_EQ(importProfile(elsewhere, file, &added), QString());
    // The other list already has a maria, so the imported learner becomes maria (2).
    EXPECT_EQ(elsewhere.profiles()[std::size_t(added)].name, QStringLiteral("maria (2)"));
    QFile original(profiles.settingsFile(0)), copy(elsewhere.settingsFile(added));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());  // marks, favorites, comments, preferences
    // encodeName gives the path in the local 8-bit encoding for the record's std::string
    // constructor.
    study::LearnerRecord imported(QFile::encodeName(elsewhere.recordFile(added)).toStdString(), 3000);
    const auto attempts = imported.finishedAttempts(study::AttemptMode::Simulado);
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(imported.attempt(attempts[0].id)->questions.at(0).key.id, "9");

    // Importing a damaged learner file returns a message and adds no profile, so the count stays
    // at the two from before.
    QFile damaged(dir.filePath(QStringLiteral("damaged.vlaluno")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("VLALUNO\x01\x01\xff", 10);
    damaged.close();
    EXPECT_NE(importProfile(elsewhere, damaged.fileName()), QString());
    EXPECT_EQ(elsewhere.count(), 2);
  }
}

TEST_F(LearnerProfiles, TheReportStatesSubjectsSimuladosAndUnreadTopics) {
  LearnerSession session(profiles, options, &LearnerProfiles::build);
  ASSERT_TRUE(session.open(0));
  study::LearnerRecord &record = *learnerRecordOf(*session.window());
  // Question 1 is answered with choice 0, its right one, and passes; question 2 is answered with
  // choice 3 and fails. The subject therefore has 2 answers with 1 right, 50 %, and the notebook
  // holds the one wrong answer.
  for (const char *id : {"1", "2"}) {
    const auto attempt = record.startAttempt(oneQuestion("Questões de Legislação", id), 1000);
    record.recordAnswer(attempt, 0, id[0] == '1' ? 0 : 3, 1500, 400, 0);
    record.finishAttempt(attempt, id[0] == '1', id[0] == '1', 500, 2000);
  }
  EXPECT_EQ(learnerReport(*session.window(), record).notebookSize, 1);  // the wrong answer
  study::LearnerReport report = study::collectReport(record, "maria", 5000);
  ASSERT_EQ(report.subjects.size(), 1u);
  EXPECT_EQ(report.subjects[0].answered, 2);
  EXPECT_EQ(report.subjects[0].right, 1);
  ASSERT_EQ(report.simulados.size(), 2u);
  // The unread topics are set by hand, one starting with =, which the CSV must neutralise with a
  // leading apostrophe.
  report.unreadTopics = {"Código", "=SOMA(A1)"};
  const QByteArray bytes = reportCsv(report);
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));  // spreadsheets then read it as UTF-8
  const QString csv = QString::fromUtf8(bytes);
  for (const char *line : {"Legislação;2;1;50%", "Nacional;", ";1;1;Aprovado", ";0;1;Reprovado", "'=SOMA(A1)"})
    EXPECT_TRUE(csv.contains(QString::fromUtf8(line))) << line;
  const QString html = reportHtml(report);
  EXPECT_TRUE(html.contains(QStringLiteral("Código")));
}

// Fields with a semicolon, a quote or a newline are wrapped in quotes, with inner quotes doubled.
// A leading =, +, - or @ gets an apostrophe. Plain text, accented letters included, and the empty
// field pass unchanged.
TEST(ReportCsv, FieldsAreQuotedAndFormulasNeutralised) {
  const std::pair<const char *, const char *> cases[] = {
      {"Código", "Código"},
      {"a;b", "\"a;b\""},
      {"diz \"oi\"", "\"diz \"\"oi\"\"\""},
      {"=1+1", "'=1+1"},
      {"+55", "'+55"},
      {"-x", "'-x"},
      {"@x", "'@x"},
      {"linha\nduas", "\"linha\nduas\""},
      {"", ""},
  };
  for (const auto &[in, out] : cases) EXPECT_EQ(csvField(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

}  // namespace
