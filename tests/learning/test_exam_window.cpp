#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "controls/link_label.h"
#include "learning/ask_dialog.h"
#include "learning/exam_window.h"
#include "learning/ranking.h"
#include "shell/event_sound.h"
#include "support/qt_application.h"
#include "userdata/settings.h"

using namespace vl;

namespace {

QList<ExamQuestion> bank(int n) {
  QList<ExamQuestion> out;
  for (int i = 0; i < n; ++i) {
    ExamQuestion q;
    q.question = QStringLiteral("Pergunta %1?").arg(i + 1);
    q.answers = {QStringLiteral("Certa %1").arg(i + 1), "Errada A", "Errada B", i == 0 ? QString() : QStringLiteral("Errada C")};
    q.jump = QStringLiteral("VELO0001#t%1").arg(i + 1);
    q.fonte = "CTB";
    q.cap = "3";
    q.art = 61;
    out << q;
  }
  return out;
}

class ExamWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::application();
    settings.giveInstructions = false;
    settings.autoNextQuestion = false;
    previousAsk = setAskPresenter([this](const AskRequest &r) {
      asked << r;
      return AskAnswer{answerYes, {}};
    });
    previousSound = setEventSoundPlayer([this](const QString &name) { sounds << name; });
  }
  void TearDown() override {
    setAskPresenter(previousAsk);
    setEventSoundPlayer(previousSound);
  }

  TfrmVLExam *open(int questions) {
    ExamInputs in;
    in.questions = bank(questions);
    in.reference = [](const QString &key) { return key == "CTB" ? QStringLiteral("Código de Trânsito Brasileiro") : QString(); };
    in.caption = "Prova de legislação";
    in.scoreboardPath = dir.filePath("VL.exm");
    in.section = 1;
    in.student = "Ana";
    in.settings = &settings;
    in.seed = 5;
    in.refresh = [this] { ++refreshed; };
    in.jump = [this](const QString &target, bool forward) { jumps << target + (forward ? "+" : "-"); };
    in.closed = [this] { ++closed; };
    auto *w = new TfrmVLExam(in);
    w->show();
    w->action("actionNext")->trigger();  // the first tick of timerNext
    return w;
  }

  void answer(TfrmVLExam &w, bool right) {
    const QuestionState &s = w.session().questionState(w.session().current());
    const int slot = right ? s.correct : (s.correct + 1) % 4;
    QTest::keyClick(&w, Qt::Key(Qt::Key_1 + slot));
  }

  QTemporaryDir dir;
  Settings settings;
  QList<AskRequest> asked;
  QStringList sounds;
  QStringList jumps;
  bool answerYes = true;
  int refreshed = 0, closed = 0;
  AskPresenter previousAsk;
  EventSoundPlayer previousSound;
};

TEST_F(ExamWindowTest, FullExamEntersTheScoreboardAndShowsTheReview) {
  TfrmVLExam *w = open(3);
  EXPECT_TRUE(sounds.contains("EXAM_START"));
  ASSERT_EQ(w->session().current(), 0);
  EXPECT_EQ(w->findChild<QLabel *>("labelStudent")->text(), "Aluno: Ana");
  EXPECT_FALSE(w->action("actionNext")->isEnabled());
  EXPECT_FALSE(w->action("actionPrior")->isEnabled());
  // The first question's blank RSP_4 stays in the fourth slot.
  EXPECT_EQ(w->findChild<QLabel *>("labelAnswer4")->text(), "Nenhuma das respostas anteriores é correta.");
  auto *link = w->findChild<TBV_LinkLabel *>("linkReference");
  EXPECT_EQ(link->text(), "Código de Trânsito Brasileiro, Cap 3, Art 61");
  EXPECT_TRUE(link->isEnabled());

  answer(*w, true);
  EXPECT_TRUE(sounds.contains("EXAM_OK"));
  EXPECT_TRUE(w->action("actionNext")->isEnabled());
  answer(*w, false);  // keys on an answered question change nothing
  EXPECT_EQ(w->session().wrongCount(), 0);
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_EQ(w->session().current(), 1);
  EXPECT_TRUE(w->action("actionPrior")->isEnabled());
  answer(*w, false);
  EXPECT_TRUE(sounds.contains("EXAM_ERR"));
  w->action("actionNext")->trigger();
  answer(*w, true);
  w->action("actionNext")->trigger();  // past the last question: the end

  EXPECT_EQ(w->session().state(), ExamState::Finished);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].mode, AskMode::Information);
  EXPECT_EQ(asked[0].text, "Parabéns! Ana!\nVocê entrou no Placar no 1º lugar!");
  EXPECT_EQ(asked[0].pictureIndex, 1);
  EXPECT_TRUE(sounds.contains("HALL_FIRST"));
  EXPECT_EQ(refreshed, 1);
  TVLRanking board(dir.filePath("VL.exm"), false, 1);
  ASSERT_EQ(board.count(), 1);
  EXPECT_EQ(board.record(0).name, "Ana");
  EXPECT_EQ(board.record(0).hits, 2);
  EXPECT_EQ(board.record(0).misses, 1);
  EXPECT_EQ(board.record(0).total, 3);

  // The review: one wrong question listed with both answers, the map coloured, a cell opens it.
  EXPECT_TRUE(w->reviewing());
  auto *list = w->findChild<QListWidget *>("listReview");
  ASSERT_EQ(list->count(), 1);
  EXPECT_TRUE(list->item(0)->text().startsWith("Questão Nº 2: Pergunta"));
  EXPECT_TRUE(list->item(0)->text().contains("Resposta certa: Certa"));
  auto *cell = w->findChild<QToolButton *>("cellQuestion2");
  ASSERT_NE(cell, nullptr);
  cell->click();
  EXPECT_FALSE(w->reviewing());
  EXPECT_EQ(w->session().current(), 1);
  EXPECT_FALSE(w->findChild<QToolButton *>("buttonAnswer1")->isEnabled());
  w->close();
  EXPECT_EQ(closed, 1);
}

TEST_F(ExamWindowTest, StopCancelledKeepsTheExamAndZeroRightAnswersShowNothing) {
  TfrmVLExam *w = open(2);
  answer(*w, false);
  answerYes = false;
  w->action("actionStop")->trigger();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].text, "Deseja finalizar a prova?");
  EXPECT_EQ(w->session().state(), ExamState::Answered);
  EXPECT_TRUE(w->isVisible());

  // The main window's close request: its question is asked; Yes ends the exam with no message.
  answerYes = true;
  w->setPendingClose("Uma prova está sendo realizada, deseja finalizá-la?");
  QPointer<TfrmVLExam> guard(w);
  w->close();
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[1].text, "Uma prova está sendo realizada, deseja finalizá-la?");
  EXPECT_EQ(asked.size(), 2) << "no scoreboard message without a right answer";
  EXPECT_FALSE(QFile::exists(dir.filePath("VL.exm")));
  EXPECT_EQ(closed, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

TEST_F(ExamWindowTest, LinkJumpsAndAutomaticAdvance) {
  TfrmVLExam *w = open(3);
  auto *link = w->findChild<TBV_LinkLabel *>("linkReference");
  emit link->clicked();
  EXPECT_EQ(jumps, QStringList{"VELO0001#t" + QString::number(w->session().questionState(0).record) + "+"});

  w->toggleAutoAdvance();
  EXPECT_TRUE(settings.autoNextQuestion);
  answer(*w, true);
  auto *timerNext = w->findChild<QTimer *>("timerNext");
  EXPECT_TRUE(timerNext->isActive());
  EXPECT_EQ(timerNext->interval(), ExamSession::kFirstAnswerDelay);
  w->action("actionPauseNext")->trigger();
  EXPECT_FALSE(timerNext->isActive());
  EXPECT_FALSE(w->action("actionPauseNext")->isEnabled());
  w->action("actionNext")->trigger();
  answer(*w, false);
  EXPECT_EQ(timerNext->interval(), ExamSession::kWrongDelay);
  QMetaObject::invokeMethod(timerNext, "timeout");
  EXPECT_EQ(w->session().current(), 2);
  answer(*w, true);
  EXPECT_EQ(timerNext->interval(), ExamSession::kRightDelay);
  settings.autoNextQuestion = false;
  answerYes = true;
  w->action("actionStop")->trigger();
  EXPECT_EQ(w->session().state(), ExamState::Finished);
  w->close();
}

}  // namespace
