// The program's subsystems installed in the reverse of the program's order: each one plugs into
// the window's signals and shared parts, so the main paths work whatever the order.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

#include "audio/audio_fakes.h"
#include "audio/audio_install.h"
#include "audio/audio_system.h"
#include "common/message_box.h"
#include "dialogs/customize_install.h"
#include "learning/ask_dialog.h"
#include "learning/game_install.h"
#include "learning/learning_install.h"
#include "reference/dictionary_install.h"
#include "reference/dictionary_window.h"
#include "reference/search_install.h"
#include "reference/search_page.h"
#include "shell/command_names.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"
#include "shell/topic_tree.h"
#include "study/pages/learner_report_window.h"
#include "study/pages/profiles_install.h"
#include "study/pages/progress_install.h"
#include "study/pages/progress_page.h"
#include "study/pages/review_install.h"
#include "study/pages/review_page.h"
#include "study/pages/simulado_page.h"
#include "study/pages/study_install.h"
#include "support/main_window.h"
#include "support/qt_application.h"
#include "userdata/profile_list.h"
#include "userdata/trail/user_trail.h"
#include "viewers/hot/hot_viewer_install.h"
#include "viewers/signset/sign_set_install.h"
#include "viewers/table/table_viewer_install.h"
#include "viewers/text/text_viewer_install.h"

using namespace vl;

namespace {

class ReverseInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::application();
    window = vltest::coreModuleWindow(dir.path());
    if (!window) GTEST_SKIP() << "core module not built";
    profiles.load();
    installProfiles(*window, profiles, [](int) {});
    platform.voices = {vltest::FakeSpeechPlatform::voice("brasil", 0x0416)};
    // src/app/main.cpp's order, reversed
    search = installTextSearch(*window);
    installDictionary(*window);
    installHotPage(*window);
    installProgress(*window);
    installReview(*window);
    simulado = installStudy(*window);
    installGames(*window);
    installLearning(*window);
    installSignSet(*window);
    installTablePage(*window);
    installCustomize(*window);
    installAudio(*window, new AudioSystem(sink, &platform));
    installUserTrail(*window);
    installTextPage(*window);
    saved = setSpeechBackend({[this](const QString &text, bool) { spoken << text; },
                              [this](DataSet &, const QString &text, bool) { spoken << text; }, [] { return true; }});
    vltest::startWindow(*window, QSize(1000, 700));
    ASSERT_EQ(window->state(), TformMain::StateReady);
  }
  void TearDown() override {
    setAskPresenter({});
    window.reset();
    setSpeechBackend(saved);
  }
  void show(const char *id) {
    const QModelIndex node = window->contents().nodeById(QString::fromLatin1(id));
    ASSERT_TRUE(node.isValid()) << id;
    window->selectNode(node, true);
    QTest::qWait(250);  // the tree's change delay
    ASSERT_EQ(window->currentNode(), node);
  }
  bool run(const char *command) {
    QAction *action = window->action(QString::fromLatin1(command));
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
  }

  QTemporaryDir dir;
  ScopedMessageRecorder boxes;
  vltest::RecordingSink sink;
  vltest::FakeSpeechPlatform platform;
  std::unique_ptr<TformMain> window;
  TextSearchCommands *search = nullptr;
  SimuladoPage *simulado = nullptr;
  ProfileList profiles{dir.path(), QStringLiteral("VL.ini"), QStringLiteral("maria")};
  SpeechBackend saved;
  QStringList spoken;
};

TEST_F(ReverseInstallTest, TextTopicShowsItsTextParentsAndHistory) {
  show("LEGI0001");
  EXPECT_EQ(window->viewerKind(), KindText);
  EXPECT_FALSE(window->textView()->toPlainText().trimmed().isEmpty());
  EXPECT_TRUE(window->parentsLine()->toPlainText().contains(QStringLiteral("Legislação de trânsito")));
  show("INTR0001");
  EXPECT_TRUE(window->action(cmd::kBack)->isEnabled()) << "the topic left entered the history";
  EXPECT_TRUE(window->action(cmd::kSpeech)->isEnabled()) << "the speech subsystem serves text topics";
}

TEST_F(ReverseInstallTest, SignTableReadsItsRecordAloud) {
  show("PLAR0001");
  EXPECT_EQ(window->viewerKind(), KindTable);
  spoken.clear();
  ASSERT_TRUE(run(cmd::kSpeech));
  ASSERT_EQ(spoken.size(), 1);
  EXPECT_FALSE(spoken.front().trimmed().isEmpty());
  EXPECT_TRUE(run(cmd::kShowSet)) << "the sign set window opens from the table";
}

TEST_F(ReverseInstallTest, HotImageShowsItsScene) {
  show("CENA0001");
  EXPECT_EQ(window->viewerKind(), KindHotImage);
  ASSERT_NE(window->currentRichView(), nullptr);
  EXPECT_FALSE(window->currentRichView()->toPlainText().trimmed().isEmpty());
}

TEST_F(ReverseInstallTest, DictionaryAndSearchFindTheirParts) {
  ASSERT_TRUE(run(cmd::kDic));
  TfrmDic *dic = dictionaryWindow(*window);
  ASSERT_NE(dic, nullptr);
  EXPECT_TRUE(dic->isVisible());
  dic->close();

  QSignalSpy finished(search, &TextSearchCommands::searchFinished);
  QComboBox *box = search->page()->searchBox();
  QTest::keyClicks(box, QStringLiteral("velocidade"));
  QTest::keyClick(box, Qt::Key_Return);
  if (finished.isEmpty()) {
    ASSERT_TRUE(finished.wait(20000));
  }
  ASSERT_FALSE(search->results().empty());
  search->openResult(0);
  QTest::qWait(250);
  EXPECT_TRUE(window->currentNode().isValid());
}

TEST_F(ReverseInstallTest, ExamStartsFromItsTopicAndClosesWithTheWindow) {
  setAskPresenter([](const AskRequest &request) {
    AskAnswer answer;
    answer.confirmed = true;
    if (request.mode == AskMode::TextEntry) answer.entry = QStringLiteral("Ana");
    return answer;
  });
  show("PROV0001");
  EXPECT_EQ(window->viewerKind(), KindExam);
  ASSERT_TRUE(run(cmd::kExam));
  QWidget *exam = nullptr;
  for (QWidget *top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("TfrmVLExam") && top->isVisible()) exam = top;
  ASSERT_NE(exam, nullptr) << "the exam window opened";
  EXPECT_TRUE(window->close());
  QTest::qWait(50);
  for (QWidget *top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->objectName() == QStringLiteral("TfrmVLExam") && top->isVisible());
}

// The exam topics with pages of their own (the simulado, the review, Meu progresso) share the
// simulado's table: each topic shows its own page, and copy takes the page shown.
TEST_F(ReverseInstallTest, StudyPagesShowTheirTopicsAndCopyTheirPage) {
  auto *review = window->parts().find<ReviewPage>();
  auto *progress = window->parts().find<ProgressPage>();
  ASSERT_NE(review, nullptr) << "the review took the record provided after it";
  ASSERT_NE(progress, nullptr) << "the progress page took the record provided after it";
  const struct {
    const char *id;
    QWidget *page;
  } cases[] = {{"SIMU0001", simulado->widget()}, {"REVI0001", review->widget()}, {"PROG0001", progress->widget()}};
  for (const auto &c : cases) {
    show(c.id);
    EXPECT_EQ(window->viewerKind(), KindExam) << c.id;
    for (const auto &other : cases) EXPECT_EQ(other.page->isVisible(), other.page == c.page) << c.id << " " << other.id;
  }
  ASSERT_TRUE(run(cmd::kCopyAll));
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Meu progresso\n")));
  show("PROV0001");
  EXPECT_FALSE(progress->widget()->isVisible()) << "another exam topic goes back to the exam list";
}

// The part of the window a focus stop lies in, as the Tab order should visit them.
QString tabGroupOf(QWidget *w) {
  for (QWidget *up = w; up; up = up->parentWidget()) {
    const QString name = up->objectName();
    for (const char *group : {"panelPageBtns", "pgCtrlNodes", "pgCtrlViewers", "panelPropNav", "toolBarViewers"})
      if (name == QLatin1String(group)) return name;
  }
  return QStringLiteral("elsewhere: %1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
}

// Tab from the tree runs once through the window's parts in reading order, whatever order the
// subsystems added their widgets in: the viewer shown, the navigation bar, the tool bar, then
// round to the left pane's page links and the tree again. A text, an exam list made on first show
// and a sign table.
TEST_F(ReverseInstallTest, TabVisitsThePartsInReadingOrder) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (const char *id : {"LEGI0001", "PROV0001", "PLAR0001"}) {
    show(id);
    QWidget *tree = window->findChild<QWidget *>(QStringLiteral("treeViewMain"));
    tree->setFocus(Qt::TabFocusReason);
    QStringList groups;
    QStringList stops;
    for (int i = 0; i < 60 && (i == 0 || QApplication::focusWidget() != tree); ++i) {
      QWidget *focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr) << id;
      EXPECT_TRUE(focus->isVisible()) << id;
      stops << QStringLiteral("%1/%2").arg(QLatin1String(focus->metaObject()->className()), focus->objectName());
      if (groups.isEmpty() || groups.last() != tabGroupOf(focus)) groups << tabGroupOf(focus);
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), tree) << id << ": Tab came back to the tree";
    EXPECT_EQ(groups.join(QStringLiteral(" > ")).toStdString(),
              "pgCtrlNodes > pgCtrlViewers > panelPropNav > toolBarViewers > panelPageBtns")
        << id << ": " << stops.join(QStringLiteral(", ")).toStdString();
    if (QLatin1String(id) == QLatin1String("PLAR0001")) {
      // inside the viewer the page's own order holds: order button, search box, then the grid
      EXPECT_TRUE(stops.join(QStringLiteral(", "))
                      .contains(QStringLiteral(
                          "/bvhBtnTableOrder, QLineEdit/editTableSearch, vl::TOrvantoDBgrid/orvGridTable, ")))
          << stops.join(QStringLiteral(", ")).toStdString();
    }
  }
}

TEST_F(ReverseInstallTest, LearnerReportReadsTheRecordAndTheProgress) {
  const qsizetype boxesBefore = boxes.requests().size();
  ASSERT_TRUE(run(cmd::kLearnerReport));
  EXPECT_NE(window->findChild<LearnerReportWindow *>(), nullptr);
  EXPECT_EQ(boxes.requests().size(), boxesBefore) << "no error box";
}

}  // namespace
