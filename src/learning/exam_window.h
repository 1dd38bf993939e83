#pragma once
// The exam window: one question at a time with four answer buttons, the clock, the score bar,
// automatic advance, the legal-basis link, the scoreboard entry at the end, and a review page
// of the wrong answers with a map of every question.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "learning/exam_session.h"

class QAction;
class QLabel;
class QStackedWidget;
class QTimer;
class QToolButton;
class QListWidget;
class QGridLayout;
class QVBoxLayout;

class QHBoxLayout;

namespace vl {

class ExamScoreBar;
class TBV_LinkLabel;
class TLiquidIndicator;
class TVLImage;
class TVLBalloon;
struct Settings;

struct ExamInputs {
  QList<ExamQuestion> questions;  // in record order
  ReferenceLookup reference;      // "Referências do Dicionário" by FONTE
  QString referenceTitle;         // the reference table's description, in the title band
  QString caption;                // the exam topic's title
  QString table;                  // the question table's name
  QString scoreboardPath;         // the ".exm" file
  int section = 1;                // the exam topic's number
  QString student;
  Settings *settings = nullptr;   // AutoNextQuestion, giveInstructions, InformResults
  std::function<void()> refresh;  // after a result entered the scoreboard
  std::function<void(const QString &target, bool bringForward)> jump;
  std::function<void()> closed;
  std::uint32_t seed = 0;  // 0: from the clock
  // The picture (metafile bytes) of a sign by its code, for questions with a PLACA.
  std::function<QByteArray(const QString &code)> signPicture;
};

class TfrmVLExam : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmVLExam(ExamInputs inputs, QWidget *parent = nullptr);
  ~TfrmVLExam() override;

  ExamSession &session() { return *m_session; }
  const ExamInputs &inputs() const { return m_in; }
  QAction *action(const QString &name) const;
  TVLBalloon &balloon() { return *m_balloon; }
  // The main window asks to close with this question ("Uma prova está sendo realizada, ...").
  void setPendingClose(const QString &question) { m_pendingClose = question; }
  // actionStop's question; true when the exam is finished afterwards.
  bool stopExam();
  // Runs the answer of slot 0..3 as a click on its button.
  void chooseAnswer(int slot);
  // The review page is shown (after the end).
  bool reviewing() const;
  void toggleAutoAdvance();
  void showQuestion(int k);

 signals:
  // Question k was answered (its state tells how); the exam came to its end.
  void questionAnswered(int k);
  void examFinished();

 protected:
  void showEvent(QShowEvent *) override;
  void closeEvent(QCloseEvent *) override;
  void keyPressEvent(QKeyEvent *) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildLayout();
  void buildQuestionPage();
  QHBoxLayout *buildQuestionHeader();
  QHBoxLayout *buildCommandBar();
  void buildReviewPage();
  void buildQuestionArea(QVBoxLayout *area);
  void showSign(const ExamQuestion &q);
  void showExplanation();
  void readAloud();
  bool autoReading() const;
  void buildActions();
  void enterState();
  void fillQuestion();
  void updateAnswerLooks();
  void onNext(bool fromTimer);
  void onPrior();
  void onPause();
  void onTick();
  void giveBalloon(const QString &text, QWidget *target, bool shortDelay);
  void finishExam();
  void showReview();
  void openQuestionList();
  void clickCommand();
  bool autoAdvance() const;
  bool mayClose();

  ExamInputs m_in;
  std::unique_ptr<ExamSession> m_session;
  QString m_pendingClose;
  bool m_linkHintGiven = false;
  bool m_firstShow = true;
  bool m_closing = false;
  bool m_closedNotified = false;
  QString m_balloonText;
  QPointer<QWidget> m_balloonTarget;

  QStackedWidget *m_pages = nullptr;
  QLabel *m_labelDate = nullptr, *m_labelStudent = nullptr, *m_labelTitle = nullptr;
  QToolButton *m_labelNumber = nullptr;
  QLabel *m_labelQuestion = nullptr;
  TLiquidIndicator *m_clock = nullptr;
  QWidget *m_answersArea = nullptr;
  QToolButton *m_answerButtons[4] = {};
  QLabel *m_answerLabels[4] = {};
  TVLImage *m_signImage = nullptr;
  QLabel *m_labelExplanation = nullptr;
  QToolButton *m_speakButton = nullptr;
  TBV_LinkLabel *m_link = nullptr;
  ExamScoreBar *m_scoreBar = nullptr;
  QToolButton *m_autoButton = nullptr;
  QToolButton *m_nextButton = nullptr;
  QToolButton *m_reviewBack = nullptr;
  QWidget *m_reviewPage = nullptr;
  QLabel *m_reviewSummary = nullptr;
  QListWidget *m_reviewList = nullptr;
  QGridLayout *m_mapGrid = nullptr;
  QTimer *m_timerCounter = nullptr, *m_timerNext = nullptr, *m_timerBalloon = nullptr;
  TVLBalloon *m_balloon = nullptr;
};

}  // namespace vl
