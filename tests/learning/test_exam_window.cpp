#include <gtest/gtest.h>

#include "shell/command_names.h"
#include "support/qt_printers.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "controls/link_label.h"
#include "controls/vl_image.h"
#include "learning/ask_dialog.h"
#include "learning/exam_window.h"
#include "learning/ranking.h"
#include "shell/event_sound.h"
#include "shell/speech_calls.h"
#include "support/wmf_fixture.h"
#include "display/liquid_indicator.h"
#include "support/contrast.h"
#include "support/qt_application.h"
#include "userdata/settings.h"

using namespace vl;

namespace {

QList<ExamQuestion> bank(int n) {
  QList<ExamQuestion> out;
  for (int i = 0; i < n; ++i) {
    ExamQuestion q;
    q.question = QStringLiteral("Pergunta %1?").arg(i + 1);
    q.answers = {QStringLiteral("Certa %1").arg(i + 1), "Errada A", "Errada B",
                 i == 0 ? QString() : QStringLiteral("Errada C")};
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

  TfrmVLExam *open(int questions, const QString &longAnswer = QString()) {
    ExamInputs in;
    in.questions = bank(questions);
    if (!longAnswer.isEmpty())
      for (ExamQuestion &q : in.questions) q.answers[0] = longAnswer;
    in.reference = [](const QString &key) {
      return key == "CTB" ? QStringLiteral("Código de Trânsito Brasileiro") : QString();
    };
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
    w->action(vl::cmd::kNext)->trigger();  // the first tick of timerNext
    return w;
  }

  // The arrow keys: their shortcut runs the action only while it is enabled.
  void press(TfrmVLExam &w, const char *action) {
    if (w.action(action)->isEnabled()) w.action(action)->trigger();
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

TEST_F(ExamWindowTest, EveryTextReadsInEveryLookAndTheClockAndScoreAreNamed) {
  for (const vltest::LookCase &look : vltest::lookCases()) {
    vltest::ScopedLook scoped(look);
    settings = scoped.settings;
    std::unique_ptr<TfrmVLExam> w(open(3));
    w->setPalette(lookPalette(currentLook(settings), LookArea::Panel));  // as the exam topic opens it
    answer(*w, true);
    EXPECT_EQ(vltest::lowContrastPairs(*w), QStringList()) << look.name;
    auto *clock = w->findChild<TLiquidIndicator *>();
    ASSERT_NE(clock, nullptr);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(clock);
    EXPECT_EQ(face->role(), QAccessible::Clock);
    EXPECT_TRUE(face->text(QAccessible::Name).startsWith(QStringLiteral("Tempo: ")))
        << face->text(QAccessible::Name).toStdString();
    face = QAccessible::queryAccessibleInterface(w->findChild<QWidget *>(QStringLiteral("scoreBar")));
    EXPECT_EQ(face->role(), QAccessible::ProgressBar);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Pontuação: 1 corretas, 0 erradas, de 3"));
  }
}

TEST_F(ExamWindowTest, FullExamEntersTheScoreboardAndShowsTheReview) {
  TfrmVLExam *w = open(3);
  EXPECT_TRUE(sounds.contains("EXAM_START"));
  ASSERT_EQ(w->session().current(), 0);
  EXPECT_EQ(w->findChild<QLabel *>("labelStudent")->text(), "Aluno: Ana");
  EXPECT_FALSE(w->action(vl::cmd::kNext)->isEnabled());
  EXPECT_FALSE(w->action(vl::cmd::kPrior)->isEnabled());
  // The first question's blank RSP_4 stays in the fourth slot.
  EXPECT_EQ(w->findChild<QLabel *>("labelAnswer4")->text(), "Nenhuma das respostas anteriores é correta.");
  auto *link = w->findChild<TBV_LinkLabel *>("linkReference");
  EXPECT_EQ(link->text(), "Código de Trânsito Brasileiro, Cap 3, Art 61");
  EXPECT_TRUE(link->isEnabled());

  answer(*w, true);
  EXPECT_TRUE(sounds.contains("EXAM_OK"));
  EXPECT_TRUE(w->action(vl::cmd::kNext)->isEnabled());
  answer(*w, false);  // keys on an answered question change nothing
  EXPECT_EQ(w->session().wrongCount(), 0);
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_EQ(w->session().current(), 1);
  EXPECT_TRUE(w->action(vl::cmd::kPrior)->isEnabled());
  answer(*w, false);
  EXPECT_TRUE(sounds.contains("EXAM_ERR"));
  w->action(vl::cmd::kNext)->trigger();
  answer(*w, true);
  w->action(vl::cmd::kNext)->trigger();  // past the last question: the end

  EXPECT_EQ(w->session().state(), ExamState::Finished);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].mode, AskMode::Information);
  EXPECT_EQ(asked[0].text,
            "Parabéns, Ana!\nVocê acertou 2 de 3 questões (67%).\nCom esse aproveitamento você passaria: o exame "
            "teórico pede 20 acertos em 30 questões (dois terços).\n\nVocê entrou no Placar no 1º lugar!");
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

// The learner answers, goes back with the arrow and the question list, and comes forward again:
// Next, Enter and the automatic advance always lead on, to the end of the exam.
TEST_F(ExamWindowTest, ForwardBackAndForwardAgainOverAnsweredQuestionsReachesTheEnd) {
  TfrmVLExam *w = open(4);
  answer(*w, true);
  press(*w, vl::cmd::kNext);
  answer(*w, false);
  press(*w, vl::cmd::kNext);
  answer(*w, true);
  ASSERT_EQ(w->session().current(), 2);
  press(*w, vl::cmd::kPrior);
  press(*w, vl::cmd::kPrior);
  ASSERT_EQ(w->session().current(), 0);
  EXPECT_TRUE(w->action(vl::cmd::kNext)->isEnabled());
  press(*w, vl::cmd::kNext);
  QTest::keyClick(w, Qt::Key_Return);
  ASSERT_EQ(w->session().current(), 2) << "answered question 2 (never followed) reached again";
  EXPECT_TRUE(w->action(vl::cmd::kNext)->isEnabled()) << "the question after it was never shown, yet Next leads on";
  press(*w, vl::cmd::kNext);
  ASSERT_EQ(w->session().current(), 3);
  EXPECT_FALSE(w->action(vl::cmd::kNext)->isEnabled()) << "a fresh question waits for its answer";
  // Back from the fresh question and forward again, then with the automatic advance on.
  w->showQuestion(1);
  QTest::keyClick(w, Qt::Key_Return);
  QTest::keyClick(w, Qt::Key_Return);
  ASSERT_EQ(w->session().current(), 3);
  w->toggleAutoAdvance();
  answer(*w, true);
  auto *timerNext = w->findChild<QTimer *>("timerNext");
  ASSERT_TRUE(timerNext->isActive());
  QMetaObject::invokeMethod(timerNext, "timeout");
  EXPECT_EQ(w->session().state(), ExamState::Finished);
  EXPECT_EQ(w->session().rightCount(), 3);
  EXPECT_EQ(w->session().wrongCount(), 1);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].text.startsWith("Parabéns, Ana!\nVocê acertou 3 de 4 questões (75%)."))
      << asked[0].text.toStdString();
  settings.autoNextQuestion = false;
  w->close();
}

// A stopped attempt says how much was answered; a failing one is not congratulated.
TEST_F(ExamWindowTest, StoppedAndFailingAttemptsGetTheirVerdict) {
  TfrmVLExam *w = open(5);
  answer(*w, true);
  press(*w, vl::cmd::kNext);
  answer(*w, false);
  w->action(vl::cmd::kStop)->trigger();
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[1].text,
            "Ana,\nprova interrompida: você respondeu 2 de 5 questões e acertou 1 (20% do total).\nCom esse "
            "aproveitamento você não passaria: o exame teórico pede 20 acertos em 30 questões (dois terços).\n"
            "As questões sem resposta contam como erradas.\n\nVocê entrou no Placar no 1º lugar.");
  EXPECT_EQ(asked[1].pictureIndex, 3);
  w->close();
}

// A sign question shows its sign's picture; its explanation appears once it is answered and on
// the review page; R reads the question and its answers aloud, and each new question is read
// by itself when automatic reading is on.
TEST_F(ExamWindowTest, SignPictureExplanationAndReadingAloud) {
  QStringList spoken;
  SpeechBackend speech;
  speech.speakText = [&spoken](const QString &text, bool) { spoken << text; };
  speech.available = [] { return true; };
  const SpeechBackend previous = setSpeechBackend(speech);
  settings.autoSpeech = true;
  settings.soundsEnabled = true;
  ExamInputs in;
  in.questions = bank(2);
  in.questions[0].question = "A placa R-19 indica:";
  in.questions[0].sign = "R-19";
  in.questions[0].explanation = "Mostra a velocidade máxima.";
  in.caption = "Prova de sinalização";
  in.scoreboardPath = dir.filePath("VL.exm");
  in.student = "Ana";
  in.settings = &settings;
  in.seed = 3;
  QStringList asked;
  in.signPicture = [&asked](const QString &code) {
    asked << code;
    return code == "R-19" ? vltest::wmfRectangle(200, 200) : QByteArray();
  };
  TfrmVLExam w(in);
  w.show();
  w.action(vl::cmd::kNext)->trigger();
  auto *image = w.findChild<TVLImage *>("imageSign");
  auto *explanation = w.findChild<QLabel *>("labelExplanation");
  ASSERT_NE(image, nullptr);
  ASSERT_NE(explanation, nullptr);
  for (int step = 0; step < 2; ++step) {
    const bool signQuestion = w.session().questionState(w.session().current()).record == 1;
    EXPECT_EQ(image->isVisible(), signQuestion) << step;
    if (signQuestion) {
      EXPECT_GE(image->width(), 160) << "large enough to read";
      EXPECT_FALSE(image->Picture().empty());
    }
    EXPECT_FALSE(explanation->isVisible()) << "the explanation waits for the answer";
    ASSERT_FALSE(spoken.isEmpty()) << "automatic reading reads each new question";
    EXPECT_TRUE(spoken.last().startsWith(QStringLiteral("Questão %1. ").arg(step + 1))) << spoken.last().toStdString();
    EXPECT_TRUE(spoken.last().contains(" Alternativa 4: ")) << spoken.last().toStdString();
    if (signQuestion) {
      EXPECT_TRUE(spoken.last().contains("A placa R 19 indica:")) << spoken.last().toStdString();
    }
    answer(w, false);
    EXPECT_EQ(explanation->isVisible(), signQuestion) << step;
    if (signQuestion) {
      EXPECT_EQ(explanation->text(), "Explicação: Mostra a velocidade máxima.");
    }
    const int readings = int(spoken.size());
    QTest::keyClick(&w, Qt::Key_R);
    EXPECT_EQ(spoken.size(), readings + 1) << "R reads the question again";
    w.action(vl::cmd::kNext)->trigger();
  }
  EXPECT_TRUE(asked.contains("R-19"));
  ASSERT_TRUE(w.reviewing());
  auto *list = w.findChild<QListWidget *>("listReview");
  bool explained = false;
  for (int i = 0; i < list->count(); ++i)
    explained |= list->item(i)->text().contains("Explicação: Mostra a velocidade máxima.");
  EXPECT_TRUE(explained) << "the review page shows the explanation";
  setSpeechBackend(previous);
}

// At the window's minimum size the answers keep the height their text needs: the question area
// scrolls instead of squeezing them.
TEST_F(ExamWindowTest, AnswersStayReadableAtTheMinimumSize) {
  TfrmVLExam *w =
      open(2, QString("Uma resposta longa que precisa de várias linhas para caber na janela da prova ").repeated(4));
  w->resize(w->minimumSize());
  QCoreApplication::processEvents();
  EXPECT_GE(w->minimumWidth(), 480);
  for (int i = 1; i <= 4; ++i) {
    auto *label = w->findChild<QLabel *>(QStringLiteral("labelAnswer%1").arg(i));
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << i;
  }
  w->close();
}

TEST_F(ExamWindowTest, StopCancelledKeepsTheExamAndZeroRightAnswersShowNothing) {
  TfrmVLExam *w = open(2);
  answer(*w, false);
  answerYes = false;
  w->action(vl::cmd::kStop)->trigger();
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
  w->action(vl::cmd::kPauseNext)->trigger();
  EXPECT_FALSE(timerNext->isActive());
  EXPECT_FALSE(w->action(vl::cmd::kPauseNext)->isEnabled());
  w->action(vl::cmd::kNext)->trigger();
  answer(*w, false);
  EXPECT_EQ(timerNext->interval(), ExamSession::kWrongDelay);
  QMetaObject::invokeMethod(timerNext, "timeout");
  EXPECT_EQ(w->session().current(), 2);
  answer(*w, true);
  EXPECT_EQ(timerNext->interval(), ExamSession::kRightDelay);
  settings.autoNextQuestion = false;
  answerYes = true;
  w->action(vl::cmd::kStop)->trigger();
  EXPECT_EQ(w->session().state(), ExamState::Finished);
  w->close();
}

}  // namespace
