#include "shell/command_names.h"
#include "controls/painted_accessible.h"
#include "learning/exam_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include "learning/user_locale.h"
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "common/safe_format.h"
#include "learning/dialog_look.h"
#include "common/text_utils.h"
#include "controls/link_label.h"
#include "display/liquid_indicator.h"
#include "learning/ask_dialog.h"
#include "learning/balloon.h"
#include "learning/enter_result.h"
#include "learning/exam_end_message.h"
#include "learning/format_elapsed.h"
#include "learning/score_bar.h"
#include "shell/event_sound.h"
#include "shell/speech_calls.h"
#include "controls/vl_image.h"
#include "userdata/settings.h"

namespace vl {

namespace {

enum class DigitLook { Normal, Right, Wrong };

QIcon digitIcon(int digit, DigitLook look) {
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor fill = look == DigitLook::Right   ? QColor(0, 150, 0)
                      : look == DigitLook::Wrong ? QColor(170, 0, 0)
                                                 : QColor(40, 90, 170);
  p.setPen(QPen(fill.darker(150), 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1, 1, 20, 20), 4, 4);
  QFont font = p.font();
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QString::number(digit));
  return QIcon(pixmap);
}

QIcon statusIcon(unsigned char status) {
  const QColor c = status == QuestionState::Right   ? QColor(0, 150, 0)
                   : status == QuestionState::Wrong ? QColor(170, 0, 0)
                                                    : QColor(150, 150, 150);
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(c);
  p.setPen(c.darker(150));
  p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
  return QIcon(pixmap);
}

QString questionHint(const QString &text) {
  if (text.size() <= 108) return text;
  QString cut = text.left(108);
  const int space = int(cut.lastIndexOf(u' '));
  if (space > 0) cut.truncate(space);
  return cut + QStringLiteral("...");
}

const char *const kAutoOnHint = "Autossequência ativada|Após responder, passa à questão seguinte automaticamente.";
const char *const kAutoOffHint =
    "Autossequência desativada, use as setas|Não passa à questão seguinte automaticamente.";

}  // namespace

TfrmVLExam::TfrmVLExam(ExamInputs inputs, QWidget *parent) : QWidget(parent, Qt::Window), m_in(std::move(inputs)) {
  setObjectName(QStringLiteral("TfrmVLExam"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(m_in.caption);
  const std::uint32_t seed = m_in.seed ? m_in.seed : std::uint32_t(QDateTime::currentMSecsSinceEpoch() & 0xFFFFFFFFu);
  m_session = std::make_unique<ExamSession>(m_in.questions, seed);
  m_balloon = new TVLBalloon(this);

  m_timerCounter = new QTimer(this);
  m_timerCounter->setObjectName(QStringLiteral("timerCounter"));
  m_timerCounter->setInterval(ExamSession::kTick);
  connect(m_timerCounter, &QTimer::timeout, this, &TfrmVLExam::onTick);
  m_timerNext = new QTimer(this);
  m_timerNext->setObjectName(QStringLiteral("timerNext"));
  m_timerNext->setSingleShot(true);
  connect(m_timerNext, &QTimer::timeout, this, [this] { onNext(true); });
  m_timerBalloon = new QTimer(this);
  m_timerBalloon->setObjectName(QStringLiteral("timerBalloon"));
  m_timerBalloon->setSingleShot(true);
  connect(m_timerBalloon, &QTimer::timeout, this, [this] {
    m_balloon->setText(m_balloonText);
    m_balloon->setTarget(m_balloonTarget);
    m_balloon->show();
  });

  buildActions();
  buildLayout();
  // Room for the command bar and one answer at a time; the question area scrolls below that.
  setMinimumSize(560, 420);
  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect work = screen->availableGeometry();
    resize(work.width() * 2 / 3, work.height() * 2 / 3);
    move(work.center() - rect().center());
  }
  enterState();
}

TfrmVLExam::~TfrmVLExam() { m_balloon->hide(); }

QAction *TfrmVLExam::action(const QString &name) const { return findChild<QAction *>(name); }

void TfrmVLExam::buildActions() {
  struct Def {
    const char *name, *caption, *hint, *key;
  };
  const Def defs[] = {
      {cmd::kNext, "Próxima questão", "Ir para a próxima questão.", "Right"},
      {cmd::kPrior, "Questão anterior", "Ir para a questão anterior.", "Left"},
      {cmd::kPauseNext, "Pausa", "Pausa a autossequência.", "Space"},
      {cmd::kStop, "&Terminar", "", ""},
  };
  for (const Def &d : defs) {
    auto *a = new QAction(QString::fromUtf8(d.caption), this);
    a->setObjectName(QLatin1String(d.name));
    a->setToolTip(QString::fromUtf8(*d.hint ? d.hint : d.caption));
    a->setStatusTip(QString::fromUtf8(d.hint));
    if (*d.key) a->setShortcut(QKeySequence(QLatin1String(d.key)));
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
  connect(action(cmd::kNext), &QAction::triggered, this, [this] { onNext(false); });
  connect(action(cmd::kPrior), &QAction::triggered, this, [this] { onPrior(); });
  connect(action(cmd::kPauseNext), &QAction::triggered, this, [this] {
    clickCommand();
    onPause();
  });
  connect(action(cmd::kStop), &QAction::triggered, this, [this] {
    clickCommand();
    stopExam();
  });
}

void TfrmVLExam::buildLayout() {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  m_labelTitle = new QLabel(m_in.referenceTitle.isEmpty() ? m_in.caption : m_in.referenceTitle, this);
  m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
  m_labelTitle->setStyleSheet(QStringLiteral("background:#2b5f9e;color:white;font-weight:bold;padding:4px"));
  outer->addWidget(m_labelTitle);

  m_pages = new QStackedWidget(this);
  m_pages->setObjectName(QStringLiteral("pagesExam"));
  outer->addWidget(m_pages, 1);

  buildQuestionPage();
  buildReviewPage();
}

// The question page: its header, the scrolled question, the legal-basis link, the score and
// the command buttons.
void TfrmVLExam::buildQuestionPage() {
  auto *questionPage = new QWidget;
  questionPage->setObjectName(QStringLiteral("pageQuestion"));
  auto *page = new QVBoxLayout(questionPage);
  page->addLayout(buildQuestionHeader());
  // The question, its sign, the answers and the explanation scroll together, so that the answers
  // stay readable however small the window is.
  auto *scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("scrollQuestion"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // the keys stay with the window (answers, arrows, R)
  auto *scrolled = new QWidget;
  auto *area = new QVBoxLayout(scrolled);
  area->setContentsMargins(0, 0, 0, 0);
  scroll->setWidget(scrolled);
  page->addWidget(scroll, 1);
  buildQuestionArea(area);

  m_link = new TBV_LinkLabel(QString(), this);
  m_link->setObjectName(QStringLiteral("linkReference"));
  m_link->setToolTip(QStringLiteral(
      "Link ao embasamento legal da resposta certa.\nClique com shift pressionado para não ocultar a janela."));
  connect(m_link, &TBV_LinkLabel::clicked, this, [this] {
    m_linkHintGiven = true;
    const int k = m_session->current();
    if (k < 0 || !m_in.jump) return;
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    m_in.jump(m_session->question(k).jump, !shift);
  });
  page->addWidget(m_link);

  m_scoreBar = new ExamScoreBar;
  page->addWidget(m_scoreBar);

  page->addLayout(buildCommandBar());
  m_pages->addWidget(questionPage);
}

// Date, student and question number beside the clock.
QHBoxLayout *TfrmVLExam::buildQuestionHeader() {
  auto *header = new QHBoxLayout;
  auto *headerTexts = new QVBoxLayout;
  m_labelDate = new QLabel(
      SafeFormat(QStringLiteral("Data: %s"), {userLocale().toString(QDate::currentDate(), QLocale::LongFormat)}));
  m_labelDate->setObjectName(QStringLiteral("labelDate"));
  m_labelStudent = new QLabel(SafeFormat(QStringLiteral("Aluno: %s"), {m_in.student}));
  m_labelStudent->setObjectName(QStringLiteral("labelStudent"));
  m_labelNumber = new QToolButton;
  m_labelNumber->setObjectName(QStringLiteral("labelQuestionNumber"));
  m_labelNumber->setAutoRaise(true);
  m_labelNumber->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_labelNumber->setArrowType(Qt::NoArrow);
  m_labelNumber->setCursor(Qt::PointingHandCursor);
  m_labelNumber->setToolTip(QStringLiteral("Lista das questões"));
  QFont bold = m_labelNumber->font();
  bold.setBold(true);
  m_labelNumber->setFont(bold);
  connect(m_labelNumber, &QToolButton::clicked, this, &TfrmVLExam::openQuestionList);
  headerTexts->addWidget(m_labelDate);
  headerTexts->addWidget(m_labelStudent);
  headerTexts->addWidget(m_labelNumber, 0, Qt::AlignLeft);
  header->addLayout(headerTexts, 1);
  m_clock = new TLiquidIndicator(this, 5);
  setAccessible(m_clock, QAccessible::Clock);
  m_clock->setObjectName(QStringLiteral("clockExam"));
  m_clock->setToolTip(QStringLiteral("Tempo transcorrido"));
  const int clockHeight = 2 * m_labelStudent->sizeHint().height();
  m_clock->setFixedSize(4 * clockHeight, clockHeight);
  m_clock->setBackgroundColor(QColor(24, 48, 32));
  m_clock->setDigitBackgroundColor(QColor(40, 72, 52));
  m_clock->setDigitColor(QColor(130, 255, 150));
  m_clock->setText(ClockText(0));
  header->addWidget(m_clock, 0, Qt::AlignTop);
  return header;
}

// Auto advance, prior, next, pause, reading aloud, back to the review, stop.
QHBoxLayout *TfrmVLExam::buildCommandBar() {
  auto *bar = new QHBoxLayout;
  m_autoButton = new QToolButton;
  m_autoButton->setObjectName(QStringLiteral("buttonAutoNext"));
  m_autoButton->setCheckable(true);
  m_autoButton->setChecked(autoAdvance());
  m_autoButton->setText(QStringLiteral("Auto"));
  m_autoButton->setToolTip(displayBreaks(QString::fromUtf8(autoAdvance() ? kAutoOnHint : kAutoOffHint)));
  connect(m_autoButton, &QToolButton::clicked, this, [this] {
    clickCommand();
    toggleAutoAdvance();
  });
  bar->addWidget(m_autoButton);
  for (const char *name : {cmd::kPrior, cmd::kNext, cmd::kPauseNext}) {
    auto *b = new QToolButton;
    b->setDefaultAction(action(QLatin1String(name)));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    if (QLatin1String(name) == cmd::kNext) m_nextButton = b;
  }
  m_speakButton = new QToolButton;
  m_speakButton->setObjectName(QStringLiteral("buttonSpeak"));
  m_speakButton->setText(QStringLiteral("Ler (R)"));
  m_speakButton->setToolTip(QStringLiteral("Lê em voz alta a questão e as quatro alternativas (tecla R)."));
  connect(m_speakButton, &QToolButton::clicked, this, [this] {
    clickCommand();
    readAloud();
  });
  bar->addWidget(m_speakButton);
  bar->addStretch(1);
  m_reviewBack = new QToolButton;
  m_reviewBack->setObjectName(QStringLiteral("buttonReview"));
  m_reviewBack->setText(QStringLiteral("Voltar à revisão"));
  m_reviewBack->hide();
  connect(m_reviewBack, &QToolButton::clicked, this, [this] { m_pages->setCurrentWidget(m_reviewPage); });
  bar->addWidget(m_reviewBack);
  auto *stop = new QToolButton;
  stop->setObjectName(QStringLiteral("buttonStop"));
  stop->setDefaultAction(action(cmd::kStop));
  stop->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addWidget(stop);
  return bar;
}

// The review page, filled at the end.
void TfrmVLExam::buildReviewPage() {
  m_reviewPage = new QWidget;
  m_reviewPage->setObjectName(QStringLiteral("pageReview"));
  auto *review = new QVBoxLayout(m_reviewPage);
  m_reviewSummary = new QLabel;
  m_reviewSummary->setObjectName(QStringLiteral("labelReviewSummary"));
  m_reviewSummary->setWordWrap(true);
  m_reviewSummary->setFont(m_labelNumber->font());  // bold, as the question number
  review->addWidget(m_reviewSummary);
  auto *mapHolder = new QWidget;
  mapHolder->setObjectName(QStringLiteral("panelQuestionMap"));
  m_mapGrid = new QGridLayout(mapHolder);
  m_mapGrid->setSpacing(3);
  review->addWidget(new QLabel(QStringLiteral("Mapa das questões (clique para rever):")));
  review->addWidget(mapHolder);
  review->addWidget(new QLabel(QStringLiteral("Questões erradas:")));
  m_reviewList = new QListWidget;
  m_reviewList->setObjectName(QStringLiteral("listReview"));
  m_reviewList->setWordWrap(true);
  m_reviewList->setAlternatingRowColors(true);
  m_reviewList->setToolTip(QStringLiteral("Duplo clique: mostra o embasamento legal da questão."));
  connect(m_reviewList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
    const QString target = item->data(Qt::UserRole).toString();
    if (!IsBlank(target) && m_in.jump) m_in.jump(target, true);
  });
  review->addWidget(m_reviewList, 1);
  m_pages->addWidget(m_reviewPage);
}

// The question text with its sign's picture beside it, the four answers and the explanation.
void TfrmVLExam::buildQuestionArea(QVBoxLayout *area) {
  auto *questionRow = new QHBoxLayout;
  m_labelQuestion = new QLabel;
  m_labelQuestion->setObjectName(QStringLiteral("labelQuestion"));
  m_labelQuestion->setWordWrap(true);
  m_labelQuestion->setTextFormat(Qt::PlainText);
  m_labelQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont questionFont = m_labelQuestion->font();
  questionFont.setPointSizeF(questionFont.pointSizeF() * 1.15);
  questionFont.setBold(true);
  m_labelQuestion->setFont(questionFont);
  questionRow->addWidget(m_labelQuestion, 1);
  m_signImage = new TVLImage;
  m_signImage->setObjectName(QStringLiteral("imageSign"));
  m_signImage->setMargin(4);
  // Large enough to read the sign's symbol and figures.
  const int side = qMax(160, 10 * m_labelQuestion->fontMetrics().height());
  m_signImage->setFixedSize(side, side);
  m_signImage->hide();
  questionRow->addWidget(m_signImage, 0, Qt::AlignTop);
  area->addLayout(questionRow);

  m_answersArea = new QWidget;
  m_answersArea->setObjectName(QStringLiteral("panelAnswers"));
  auto *answers = new QGridLayout(m_answersArea);
  answers->setVerticalSpacing(8);
  answers->setColumnStretch(1, 1);
  for (int i = 0; i < 4; ++i) {
    m_answerButtons[i] = new QToolButton;
    m_answerButtons[i]->setObjectName(QStringLiteral("buttonAnswer%1").arg(i + 1));
    m_answerButtons[i]->setIcon(digitIcon(i + 1, DigitLook::Normal));
    m_answerButtons[i]->setIconSize(QSize(22, 22));
    m_answerButtons[i]->setAutoRaise(true);
    m_answerButtons[i]->setCursor(Qt::PointingHandCursor);
    connect(m_answerButtons[i], &QToolButton::clicked, this, [this, i] { chooseAnswer(i); });
    m_answerLabels[i] = new QLabel;
    m_answerLabels[i]->setObjectName(QStringLiteral("labelAnswer%1").arg(i + 1));
    m_answerLabels[i]->setWordWrap(true);
    m_answerLabels[i]->setTextFormat(Qt::PlainText);
    answers->addWidget(m_answerButtons[i], i, 0, Qt::AlignTop);
    answers->addWidget(m_answerLabels[i], i, 1, Qt::AlignVCenter);
    watchEvents(m_answerButtons[i], this);
    watchEvents(m_answerLabels[i], this);
  }
  watchEvents(m_answersArea, this);
  area->addWidget(m_answersArea);
  m_labelExplanation = new QLabel;
  m_labelExplanation->setObjectName(QStringLiteral("labelExplanation"));
  m_labelExplanation->setWordWrap(true);
  m_labelExplanation->setTextFormat(Qt::PlainText);
  m_labelExplanation->setStyleSheet(
      QStringLiteral("background:#fff8d8;color:#3a3000;border:1px solid #e0cf8a;padding:6px"));
  m_labelExplanation->hide();
  area->addWidget(m_labelExplanation);
  area->addStretch(1);
}

bool TfrmVLExam::autoAdvance() const { return m_in.settings && m_in.settings->autoNextQuestion; }

void TfrmVLExam::clickCommand() { PlayEventSound(QStringLiteral("CLICK")); }

void TfrmVLExam::toggleAutoAdvance() {
  if (m_in.settings) m_in.settings->autoNextQuestion = !m_in.settings->autoNextQuestion;
  const bool on = autoAdvance();
  m_autoButton->setChecked(on);
  m_autoButton->setToolTip(displayBreaks(QString::fromUtf8(on ? kAutoOnHint : kAutoOffHint)));
  if (on && m_session->state() == ExamState::Answered)
    onNext(false);
  else
    enterState();
}

void TfrmVLExam::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!m_firstShow) return;
  m_firstShow = false;
  PlayEventSound(QStringLiteral("EXAM_START"));
  m_timerNext->start(200);
}

void TfrmVLExam::enterState() {
  const ExamControls c = m_session->controls(autoAdvance());
  action(cmd::kPrior)->setEnabled(c.prior);
  action(cmd::kNext)->setEnabled(c.next);
  action(cmd::kPauseNext)->setEnabled(c.pause);
  action(cmd::kStop)->setEnabled(m_session->state() != ExamState::Finished);
  if (c.clock) {
    if (!m_timerCounter->isActive()) m_timerCounter->start();
  } else {
    m_timerCounter->stop();
  }
  if (c.advance)
    m_timerNext->start(m_session->advanceDelay());
  else if (m_session->state() != ExamState::Idle)
    m_timerNext->stop();
  for (QToolButton *b : m_answerButtons) b->setEnabled(c.answers);
  m_speakButton->setEnabled(m_session->current() >= 0 && SpeechAvailable());
  updateAnswerLooks();
  showExplanation();
}

void TfrmVLExam::updateAnswerLooks() {
  const int k = m_session->current();
  for (int i = 0; i < 4; ++i) {
    DigitLook look = DigitLook::Normal;
    if (k >= 0) {
      const QuestionState &s = m_session->questionState(k);
      if (s.status == QuestionState::Right || s.status == QuestionState::Wrong) {
        if (i == s.correct)
          look = DigitLook::Right;
        else if (i == s.chosen)
          look = DigitLook::Wrong;
      }
    }
    // A disabled button keeps its look: the same picture for both modes.
    QIcon icon;
    const QPixmap pixmap = digitIcon(i + 1, look).pixmap(22, 22);
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    if (look == DigitLook::Normal && !m_answerButtons[i]->isEnabled()) icon = digitIcon(i + 1, DigitLook::Normal);
    m_answerButtons[i]->setIcon(icon);
  }
}

void TfrmVLExam::fillQuestion() {
  const int k = m_session->current();
  const ExamQuestion &q = m_session->question(k);
  for (int i = 0; i < 4; ++i) m_answerLabels[i]->setText(m_session->slotText(i));
  const QString reference = ReferenceText(m_in.reference, q);
  m_link->setText(reference);
  m_link->setEnabled(!IsBlank(reference) && !IsBlank(q.jump) && bool(m_in.jump));
  m_labelDate->setText(
      SafeFormat(QStringLiteral("Data: %s"), {userLocale().toString(QDate::currentDate(), QLocale::LongFormat)}));
  m_labelNumber->setText(SafeFormat(QStringLiteral("Questão Nº %d"), {k + 1}) + QStringLiteral("  ▾"));
  m_labelQuestion->setText(q.question);
  showSign(q);
}

void TfrmVLExam::showSign(const ExamQuestion &q) {
  const QByteArray bytes = q.sign.isEmpty() || !m_in.signPicture ? QByteArray() : m_in.signPicture(q.sign);
  TVLMetaFile picture;
  if (!bytes.isEmpty()) picture.loadFromBytes(bytes);
  if (picture.empty()) {
    m_signImage->setPicture(nullptr);
    m_signImage->hide();
    return;
  }
  m_signImage->setPicture(&picture);
  m_signImage->setToolTip(SafeFormat(QStringLiteral("Placa %s"), {q.sign}));
  m_signImage->show();
}

// After the answer (and on review), the question's explanation, when it has one.
void TfrmVLExam::showExplanation() {
  const int k = m_session->current();
  const bool answered = k >= 0 && (m_session->questionState(k).status == QuestionState::Right ||
                                   m_session->questionState(k).status == QuestionState::Wrong);
  const QString text = k >= 0 ? m_session->question(k).explanation : QString();
  m_labelExplanation->setText(QStringLiteral("Explicação: ") + text);
  m_labelExplanation->setVisible(answered && !IsBlank(text));
}

bool TfrmVLExam::autoReading() const {
  return m_in.settings && m_in.settings->autoSpeech && m_in.settings->soundsEnabled;
}

void TfrmVLExam::readAloud() {
  const int k = m_session->current();
  if (k < 0) return;
  SpeakText(m_session->spokenText(k));
}

void TfrmVLExam::showQuestion(int k) {
  if (m_session->state() == ExamState::Finished) {
    if (!m_session->review(k)) return;
    m_pages->setCurrentIndex(0);
    m_reviewBack->show();
    fillQuestion();
    enterState();
    return;
  }
  const bool fresh = k >= 0 && k < m_session->count() && m_session->questionState(k).status == QuestionState::Never;
  if (!m_session->show(k)) {
    finishExam();
    return;
  }
  fillQuestion();
  if (fresh) {
    const QuestionState &s = m_session->questionState(k);
    if (k == 0) {
      giveBalloon(QStringLiteral("Clique no dígito da resposta certa"), m_answerButtons[s.correct], false);
    } else if (!m_linkHintGiven && !m_balloon->isShowing() && m_link->isEnabled()) {
      giveBalloon(QStringLiteral("Clique aqui para exibir o embasamento legal da resposta certa."), m_link, false);
      m_linkHintGiven = true;
    }
    if (autoReading()) readAloud();
  }
  enterState();
}

void TfrmVLExam::onNext(bool fromTimer) {
  if (!fromTimer) clickCommand();
  m_timerNext->stop();
  if (m_session->state() == ExamState::Finished || m_session->state() == ExamState::Held) return;
  showQuestion(m_session->current() + 1);
}

void TfrmVLExam::onPrior() {
  clickCommand();
  m_timerNext->stop();
  if (m_session->current() > 0) showQuestion(m_session->current() - 1);
}

void TfrmVLExam::onPause() {
  m_timerNext->stop();
  action(cmd::kPauseNext)->setEnabled(false);
}

void TfrmVLExam::chooseAnswer(int slot) {
  const int k = m_session->current();
  if (!m_session->answer(slot)) return;
  emit questionAnswered(k);
  const bool right = m_session->questionState(k).status == QuestionState::Right;
  PlayEventSound(right ? QStringLiteral("EXAM_OK") : QStringLiteral("EXAM_ERR"));
  const QString message = right ? QStringLiteral("A resposta foi correta, parabéns!")
                                : QStringLiteral("A resposta foi errada. Na próxima você acerta.");
  m_scoreBar->setCounts(m_session->rightCount(), m_session->wrongCount(), m_session->count());
  if (k == 0) {
    m_balloon->hide();
    m_timerBalloon->stop();
    giveBalloon(message + u'|' +
                    (autoAdvance() ? QStringLiteral("Agora é só aguardar que a pergunta seguinte será mostrada "
                                                    "automaticamente|ou pressione a seta para a direita.")
                                   : QStringLiteral("Agora pressione aqui para passar à pergunta seguinte|ou ative a "
                                                    "autossequência pressionando o primeiro botão.")),
                m_nextButton, true);
  }
  enterState();
}

void TfrmVLExam::giveBalloon(const QString &text, QWidget *target, bool shortDelay) {
  if (m_in.settings && !m_in.settings->giveInstructions) return;
  m_balloonText = displayBreaks(text);
  m_balloonTarget = target;
  m_timerBalloon->start(shortDelay ? 600 : 6000);
}

void TfrmVLExam::onTick() {
  if (m_session->tick()) {
    finishExam();
    return;
  }
  m_clock->setText(ClockText(m_session->elapsed()));
}

bool TfrmVLExam::stopExam() {
  if (m_session->state() == ExamState::Finished) return true;
  m_session->hold();
  enterState();
  const QString question = m_pendingClose.isEmpty() ? QStringLiteral("Deseja finalizar a prova?") : m_pendingClose;
  const bool closing = !m_pendingClose.isEmpty() || m_closing;
  m_pendingClose.clear();
  if (AskQuestion(this, m_in.caption, question, 2, PictureSet::Exam)) {
    m_closing = closing;
    finishExam();
    return true;
  }
  m_session->resume();
  enterState();
  return false;
}

void TfrmVLExam::finishExam() {
  m_session->finish();
  m_balloon->hide();
  m_timerBalloon->stop();
  enterState();
  emit examFinished();
  const ScoreRecord record = m_session->result(m_in.student);
  const bool inform = !m_in.settings || m_in.settings->informResults;
  if (record.hits > 0) {
    const EnterOutcome o = EnterResult(m_in.scoreboardPath, QStringLiteral("Placar"),
                                       QStringLiteral("Não consegui abrir os dados do Placar"), record, m_in.section);
    if (o.kind == EnterOutcome::Entered && m_in.refresh) m_in.refresh();
    const ExamEndMessage message = DescribeExamEnd(record.name, {record.hits, record.misses, record.total}, o);
    if (!message.sound.isEmpty()) PlayEventSound(message.sound);
    ShowInformation(this, m_in.caption, message.text, inform, message.picture, PictureSet::Exam);
  }
  const bool answered = m_session->rightCount() + m_session->wrongCount() > 0;
  if (m_closing || !answered) {
    m_closing = true;
    QTimer::singleShot(0, this, &QWidget::close);
    return;
  }
  showReview();
}

bool TfrmVLExam::reviewing() const { return m_pages->currentWidget() == m_reviewPage; }

void TfrmVLExam::showReview() {
  const int right = m_session->rightCount(), wrong = m_session->wrongCount(), total = m_session->count();
  m_reviewSummary->setText(SafeFormat(
      QStringLiteral("Revisão da prova: %d corretas, %d erradas, %d sem resposta, de %d questões. Tempo: %s"),
      {right, wrong, total - right - wrong, total, FormatElapsed(m_session->elapsed(), true).text}));
  m_reviewList->clear();
  while (QLayoutItem *item = m_mapGrid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  constexpr int kColumns = 10;
  for (int k = 0; k < total; ++k) {
    const QuestionState &s = m_session->questionState(k);
    auto *cell = new QToolButton;
    cell->setObjectName(QStringLiteral("cellQuestion%1").arg(k + 1));
    cell->setText(QString::number(k + 1));
    cell->setFixedSize(34, 26);
    const char *colour = s.status == QuestionState::Right   ? "#2e8b3a"
                         : s.status == QuestionState::Wrong ? "#b22222"
                                                            : "#9a9a9a";
    cell->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:white;font-weight:bold;border-radius:3px}")
                            .arg(QLatin1String(colour)));
    cell->setToolTip(s.status == QuestionState::Right   ? QStringLiteral("Correta")
                     : s.status == QuestionState::Wrong ? QStringLiteral("Errada")
                                                        : QStringLiteral("Sem resposta"));
    cell->setEnabled(s.status != QuestionState::Never);
    connect(cell, &QToolButton::clicked, this, [this, k] { showQuestion(k); });
    m_mapGrid->addWidget(cell, k / kColumns, k % kColumns);
    if (s.status != QuestionState::Wrong) continue;
    const ExamQuestion &q = m_session->question(k);
    const auto text = [&](int slot) {
      const int n = s.order[size_t(slot)];
      return AnswerText(q.answers[size_t(n - 1)], n);
    };
    const QString reference = ReferenceText(m_in.reference, q);
    QString entry = SafeFormat(QStringLiteral("Questão Nº %d: %s"), {k + 1, q.question}) + u'\n' +
                    QStringLiteral("Sua resposta: ") + text(s.chosen) + u'\n' + QStringLiteral("Resposta certa: ") +
                    text(s.correct);
    if (!reference.isEmpty()) entry += u'\n' + QStringLiteral("Embasamento legal: ") + reference.trimmed();
    if (!IsBlank(q.explanation)) entry += u'\n' + QStringLiteral("Explicação: ") + q.explanation.trimmed();
    auto *item = new QListWidgetItem(statusIcon(s.status), entry, m_reviewList);
    item->setData(Qt::UserRole, q.jump);
  }
  if (m_reviewList->count() == 0) new QListWidgetItem(QStringLiteral("Nenhuma resposta errada."), m_reviewList);
  m_pages->setCurrentWidget(m_reviewPage);
}

void TfrmVLExam::openQuestionList() {
  const int listed = m_session->listedQuestions();
  if (listed == 0) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("menuQuestions"));
  menu.setToolTipsVisible(true);
  for (int k = 0; k < listed; ++k) {
    const QuestionState &s = m_session->questionState(k);
    QAction *a = menu.addAction(statusIcon(s.status), SafeFormat(QStringLiteral("Questão Nº %d"), {k + 1}));
    a->setToolTip(questionHint(m_session->question(k).question));
    connect(a, &QAction::triggered, this, [this, k] {
      clickCommand();
      m_timerNext->stop();
      showQuestion(k);
    });
  }
  menu.exec(m_labelNumber->mapToGlobal(QPoint(0, m_labelNumber->height())));
}

void TfrmVLExam::keyPressEvent(QKeyEvent *event) {
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  if (key >= Qt::Key_1 && key <= Qt::Key_4) {
    const int k = m_session->current();
    if (k >= 0 && m_session->state() == ExamState::Showing &&
        m_session->questionState(k).status == QuestionState::Shown)
      chooseAnswer(key - Qt::Key_1);
    return;
  }
  if (key == Qt::Key_R) {
    readAloud();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (action(cmd::kNext)->isEnabled()) action(cmd::kNext)->trigger();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TfrmVLExam::eventFilter(QObject *watched, QEvent *event) {
  if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
      action(cmd::kPauseNext)->isEnabled())
    onPause();
  return QWidget::eventFilter(watched, event);
}

void TfrmVLExam::closeEvent(QCloseEvent *event) {
  if (!mayClose()) {
    event->ignore();
    return;
  }
  event->accept();
  if (m_in.closed && !m_closedNotified) {
    m_closedNotified = true;
    m_in.closed();
  }
}

bool TfrmVLExam::mayClose() {
  m_balloon->hide();
  const ExamState state = m_session->state();
  if (m_closing || state == ExamState::Finished) return true;
  const bool answered = m_session->rightCount() + m_session->wrongCount() > 0;
  const bool fromOutside = !isActiveWindow() || !m_pendingClose.isEmpty();
  if (answered) {
    showNormal();
    raise();
    activateWindow();
    m_closing = true;
    const bool finished = stopExam();
    m_closing = finished;
    return finished;
  }
  if (fromOutside) {
    showNormal();
    raise();
    activateWindow();
    const QString question = m_pendingClose.isEmpty() ? QStringLiteral("Deseja finalizar a prova?") : m_pendingClose;
    m_pendingClose.clear();
    if (!AskQuestion(this, m_in.caption, question, 2, PictureSet::Exam)) return false;
  }
  m_session->finish();
  m_closing = true;
  return true;
}

}  // namespace vl
