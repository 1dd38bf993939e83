#include "learning/game_placas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/event_watch.h"
#include "controls/vl_image.h"
#include "controls/vl_text.h"
#include "learning/game_cards.h"
#include "learning/show_correct.h"
#include "shell/event_sound.h"
#include "shell/speech_calls.h"

namespace vl {

TfrmVLGamePlacas::TfrmVLGamePlacas(GameSetup setup, bool namesRole, QWidget *parent)
    : TfrmVLGame(std::move(setup), parent), m_names(namesRole) {
  setObjectName(m_names ? QStringLiteral("frmVLGameNomes") : QStringLiteral("frmVLGamePlacas"));
  if (m_names) {
    m_cols = 4, m_rows = 6;
  } else if (spoken()) {
    m_cols = 4, m_rows = 2;
  } else {
    m_cols = 8, m_rows = 3;
  }
  auto *outer = new QVBoxLayout(boardArea());
  outer->setContentsMargins(0, 0, 0, 0);
  m_splitter = new QSplitter(m_names ? Qt::Horizontal : Qt::Vertical, boardArea());
  m_splitter->setObjectName(QStringLiteral("Splitter"));
  outer->addWidget(m_splitter);

  auto *question = new QWidget(m_splitter);
  question->setObjectName(QStringLiteral("pnlQuestion"));
  auto *qLayout = new QVBoxLayout(question);
  qLayout->setContentsMargins(0, 0, 0, 0);
  m_questionBand = new QLabel(
      m_names ? QStringLiteral("Selecione o nome cuja placa é") : QStringLiteral("Selecione a placa cujo nome é"),
      question);
  m_questionBand->setAlignment(Qt::AlignCenter);
  m_questionBand->setWordWrap(true);
  qLayout->addWidget(m_questionBand);
  if (m_names) {
    m_questionPicture = newSignCard(question, -1);
    m_questionPicture->setObjectName(QStringLiteral("imgQuestion"));
    m_questionPicture->setCursor(Qt::ArrowCursor);
    qLayout->addWidget(m_questionPicture, 1);
    question->setMinimumWidth(120);
  } else {
    auto *row = new QHBoxLayout;
    m_questionName = new QLabel(QStringLiteral("?"), question);
    m_questionName->setObjectName(QStringLiteral("lblQuestion"));
    m_questionName->setAlignment(Qt::AlignCenter);
    m_questionName->setWordWrap(true);
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.2);
    big.setBold(true);
    m_questionName->setFont(big);
    row->addWidget(m_questionName, 1);
    if (spoken()) {
      m_readAgain = new QToolButton(question);
      m_readAgain->setObjectName(QStringLiteral("btnReadAgain"));
      m_readAgain->setText(QStringLiteral("Ler de novo"));
      m_readAgain->setEnabled(false);
      connect(m_readAgain, &QToolButton::clicked, this, &TfrmVLGamePlacas::readAgain);
      row->addWidget(m_readAgain);
    }
    qLayout->addLayout(row, 1);
    question->setMinimumHeight(3 * (fontMetrics().height() + 6));
  }

  m_boardPanel = new QWidget(m_splitter);
  m_boardPanel->setObjectName(QStringLiteral("pnlCards"));
  m_boardPanel->setMinimumSize(54 * m_cols + 4, 54 * m_rows + 4);
  watchEvents(m_boardPanel, this);
  const int count = m_cols * m_rows;
  for (int i = 0; i < count; ++i) {
    TVLPanel *card = m_names ? static_cast<TVLPanel *>(newNameCard(m_boardPanel, i)) : newSignCard(m_boardPanel, i);
    watchEvents(card, this);
    m_cards.push_back(card);
  }
  m_signs.assign(size_t(count), -1);
  m_found.assign(size_t(count), false);
  m_cardColor = m_names ? QColor() : QColor(Qt::white);  // the name cards follow the palette
  m_splitter->setStretchFactor(m_names ? 1 : 1, 1);
  m_splitter->setSizes(m_names ? QList<int>{200, 600} : QList<int>{100, 500});

  m_wrongWindow = new TfrmShowCorrect(this);
  m_wrongWindow->setContent(m_names ? TfrmShowCorrect::Content::Picture : TfrmShowCorrect::Content::Text);
  m_wrongWindow->setHideMode(this->setup().settings.correctWindowHide);
  m_wrongWindow->resize(m_names ? QSize(200, 180) : QSize(240, 110));
  applyLook(this->setup().settings.flat);
}

int TfrmVLGamePlacas::questionSize() const {
  const QList<int> sizes = m_splitter->sizes();
  return sizes.isEmpty() ? 0 : sizes.front();
}

QList<ExtraValue> TfrmVLGamePlacas::placementExtras() const {
  return {{m_names ? QStringLiteral("QuestionWidth") : QStringLiteral("QuestionHeight"), questionSize()}};
}

void TfrmVLGamePlacas::placementExtrasLoaded(const QList<ExtraValue> &extras) {
  for (const ExtraValue &extra : extras) {
    if (const int *size = std::get_if<int>(&extra.value)) m_savedQuestionSize = *size;
  }
}

void TfrmVLGamePlacas::lookChanged() {
  styleBand(m_questionBand);
  for (TVLPanel *card : m_cards) {
    card->setBorderStyle(flatLook() ? TVLPanel::Border::Single : TVLPanel::Border::None);
    card->setBevelOuter(flatLook() ? TVLPanel::Bevel::None : TVLPanel::Bevel::Lowered);
  }
  if (m_questionPicture)
    m_questionPicture->setBevelOuter(flatLook() ? TVLPanel::Bevel::None : TVLPanel::Bevel::Lowered);
}

QString TfrmVLGamePlacas::firstHint() const {
  if (m_names) return QStringLiteral("Clique no nome do conjunto à direita que corresponde à placa mostrada.");
  const QString hint = QStringLiteral("Clique na placa do conjunto abaixo que corresponde ao nome mostrado.");
  return spoken() ? hint.toUpper() : hint;
}

void TfrmVLGamePlacas::FirstShow() {
  session().setBoardSize(m_cols * m_rows);
  m_back = randomCardBack(session().pool().random());
  ask(-1);  // the names game's picture panel shows the card back until the game starts
  hideBoard();
  layoutBoard();
  // The saved question area, else a fifth of the height (signs) or a quarter of the width (names).
  const int whole = m_splitter->orientation() == Qt::Vertical ? m_splitter->height() : m_splitter->width();
  const int room = whole - m_splitter->handleWidth();
  const int minimumBoard = m_names ? m_boardPanel->minimumWidth() : m_boardPanel->minimumHeight();
  const int minimumQuestion = m_names ? m_splitter->widget(0)->minimumWidth() : m_splitter->widget(0)->minimumHeight();
  int question = m_savedQuestionSize > 0 ? m_savedQuestionSize : (m_names ? room / 4 : room / 5);
  question = std::max(minimumQuestion, std::min(question, room - minimumBoard));
  if (room > 0) m_splitter->setSizes({question, std::max(0, room - question)});
}

bool TfrmVLGamePlacas::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_boardPanel && event->type() == QEvent::Resize) layoutBoard();
  if (event->type() == QEvent::MouseButtonRelease) {
    for (size_t i = 0; i < m_cards.size(); ++i) {
      if (watched == m_cards[i]) clickCard(int(i));
    }
  }
  return TfrmVLGame::eventFilter(watched, event);
}

void TfrmVLGamePlacas::layoutBoard() {
  const QSize area = m_boardPanel->size();
  for (size_t i = 0; i < m_cards.size(); ++i) {
    m_cards[i]->setGeometry(cardRect(area, 0, m_cols, m_rows, int(i) / m_cols, int(i) % m_cols));
  }
}

int TfrmVLGamePlacas::wrongChoiceWait(int streak) { return 3000 + std::min(400 * streak, 4000); }

int TfrmVLGamePlacas::answerSlot() const {
  return m_current >= 0 && m_current < int(m_order.size()) ? m_order[size_t(m_current)] : -1;
}

bool TfrmVLGamePlacas::DealRound() {
  m_lastWrong = -1;
  session().prepareRound();
  ClearBoard();
  m_order = randomPermutation(int(m_cards.size()), session().pool().random());
  m_found.assign(m_cards.size(), false);
  bool ok = true;
  for (int &sign : m_signs) {
    sign = ok ? session().drawSign() : -1;
    ok = ok && sign >= 0;
  }
  if (ok && firstGame() && session().found() == 0) showBalloon(firstHint(), m_splitter, false);
  return ok;
}

void TfrmVLGamePlacas::PlayStarted(bool resumed) {
  ask(resumed ? m_remembered : 0);
  showBoard();
  setHintEnabled(m_current >= 0);
}

void TfrmVLGamePlacas::ask(int question) {
  m_current = question;
  const int slot = answerSlot();
  if (slot < 0 || m_signs[size_t(slot)] < 0) {
    m_current = -1;
    if (m_names) {
      m_questionPicture->setPicture(nullptr);
      m_questionPicture->setBackgroundGlyph(cardBack(m_back));
      m_questionPicture->setBackgroundDraw(true);
    } else {
      m_questionName->setText(QStringLiteral("?"));
      if (m_readAgain) m_readAgain->setEnabled(false);
    }
    return;
  }
  const GameSign &sign = session().pool().sign(m_signs[size_t(slot)]);
  if (m_names) {
    loadPicture(*m_questionPicture, m_signs[size_t(slot)]);
    m_questionPicture->setBackgroundDraw(false);
  } else {
    m_questionName->setText(spoken() ? sign.name.toUpper() : sign.name);
    if (m_readAgain) m_readAgain->setEnabled(true);
    if (spoken()) readAgain();
  }
}

void TfrmVLGamePlacas::readAgain() {
  const int slot = answerSlot();
  if (slot >= 0 && setup().speakSign) setup().speakSign(session().pool().sign(m_signs[size_t(slot)]));
}

void TfrmVLGamePlacas::showBoard() {
  m_boardShown = true;
  for (size_t i = 0; i < m_cards.size(); ++i) {
    if (m_names) {
      static_cast<TVLText *>(m_cards[i])
          ->setCaption(m_signs[i] >= 0 ? session().pool().sign(m_signs[i]).name : QString());
    } else {
      auto *image = static_cast<TVLImage *>(m_cards[i]);
      loadPicture(*image, m_signs[i]);
      image->setBackgroundDraw(false);
    }
    m_cards[i]->setSelected(int(i) == m_lastWrong);
    markCard(i);
  }
}

// A card whose sign was already found keeps a pale yellow face (plain on the white sign cards and on
// the green name cards), so the player does not click it again.
void TfrmVLGamePlacas::markCard(size_t slot) {
  const bool found = m_boardShown && m_found[slot];
  m_cards[slot]->setColor(found ? QColor(255, 240, 170) : m_cardColor);
  m_cards[slot]->setToolTip(found ? QStringLiteral("Já encontrada") : QString());
}

void TfrmVLGamePlacas::hideBoard() {
  m_boardShown = false;
  const QImage back = cardBack(m_back);
  for (size_t i = 0; i < m_cards.size(); ++i) {
    TVLPanel *card = m_cards[i];
    card->setSelected(false);
    markCard(i);
    if (m_names) {
      static_cast<TVLText *>(card)->setCaption(QString());
    } else {
      auto *image = static_cast<TVLImage *>(card);
      image->setPicture(nullptr);
      image->setBackgroundGlyph(back);
      image->setBackgroundDraw(true);
    }
  }
}

void TfrmVLGamePlacas::clickCard(int slot) {
  if (m_busy) return;
  const GameState s = session().state();
  if (s == GameState::Ready || s == GameState::Paused || s == GameState::Stopped) {
    startCommand();
    return;
  }
  if (s != GameState::Playing || m_current < 0) return;
  m_busy = true;
  m_blinkAbort = true;
  session().countMove();
  emit signAnswered(m_signs[size_t(answerSlot())], slot == answerSlot());
  if (slot == answerSlot()) {
    if (spoken()) {
      speakExclamation();
    } else {
      PlayEventSound(QStringLiteral("CARD_OK"));
    }
    m_wrongStreak = 0;
    m_found[size_t(slot)] = true;
    markCard(size_t(slot));
    session().addFound();
    if (m_hinted) ++m_hintedQuestions;
    m_hinted = false;
    updateInfo();
    if (m_lastWrong >= 0) m_cards[size_t(m_lastWrong)]->setSelected(false);
    m_lastWrong = -1;
    if (session().complete()) {
      wait(1000);
      m_busy = false;
      if (session().state() == GameState::Playing) session().enter(GameState::Stopped);
      return;
    }
    if (m_current + 1 < int(m_order.size())) {
      ask(m_current + 1);
    } else {
      if (!DealRound()) {
        m_busy = false;
        session().enter(GameState::Stopped);
        return;
      }
      QCoreApplication::processEvents();
      wait(500);
      showBoard();
      ask(0);
    }
    setHintEnabled(m_current >= 0);
  } else {
    PlayEventSound(QStringLiteral("CARD_ERR"));
    wrongChoice(slot);
  }
  m_busy = false;
  if (m_closeRequested) {
    m_closeRequested = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void TfrmVLGamePlacas::wrongChoice(int slot) {
  const int waitMs = wrongChoiceWait(m_wrongStreak);
  const int signIndex = m_signs[size_t(slot)];
  const GameSign &sign = session().pool().sign(signIndex);
  if (m_names) {
    m_wrongWindow->setExplanation(QStringLiteral(" Não, esse nome é de"));
    loadPicture(*m_wrongWindow->imageView(), signIndex);
  } else {
    m_wrongWindow->setExplanation(spoken() ? QStringLiteral(" NÃO, ESSA PLACA É")
                                           : QStringLiteral(" Não, essa placa é"));
    m_wrongWindow->textView()->setCaption(spoken() ? sign.name.toUpper() : sign.name);
    if (spoken()) SpeakText(QStringLiteral("Não. %1. Essa placa é, %2").arg(setup().player, sign.name));
  }
  if (!m_wrongPlaced) {
    m_wrongPlaced = true;
    placeWrongWindow();
  }
  suspendCommands();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  if (m_lastWrong >= 0) m_cards[size_t(m_lastWrong)]->setSelected(false);
  m_lastWrong = slot;
  m_cards[size_t(slot)]->setSelected(true);
  m_wrongWindow->showAndWait(waitMs);
  m_blinkAbort = false;
  waitFor([this] { return m_wrongWindow->isDone(); }, waitMs);
  QApplication::restoreOverrideCursor();
  restoreCommands();
  activateWindow();
  ++m_wrongStreak;
}

// The first time, the wrong-choice window goes over the question area (the lower part of the
// names game's picture column, the right end of the sign game's name band), shrunk to fit, so
// that it covers no card and not the player's name; where the area is too small it stands beside
// the game window.
void TfrmVLGamePlacas::placeWrongWindow() {
  const QWidget *question = m_splitter->widget(0);
  const QRect area = question->rect().adjusted(4, 4, -4, -4);
  if (area.width() >= 120 && area.height() >= 60) {
    m_wrongWindow->resize(m_wrongWindow->size().boundedTo(area.size()));
    if (m_wrongWindow->width() <= area.width() && m_wrongWindow->height() <= area.height()) {
      const QPoint corner = m_names ? QPoint(area.left(), area.bottom() + 1 - m_wrongWindow->height())
                                    : QPoint(area.right() + 1 - m_wrongWindow->width(), area.top());
      m_wrongWindow->move(question->mapToGlobal(corner));
      return;
    }
  }
  const QRect frame = frameGeometry();
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : frame;
  const int right = frame.right() + 4;
  const int x = right + m_wrongWindow->width() <= screen.right()
                    ? right
                    : std::max(screen.left(), frame.left() - m_wrongWindow->width() - 4);
  m_wrongWindow->move(x, m_boardPanel->mapToGlobal(QPoint(0, 0)).y());
}

void TfrmVLGamePlacas::closeEvent(QCloseEvent *event) {
  if (m_busy) {
    m_closeRequested = true;
    m_blinkAbort = true;
    event->ignore();
    return;
  }
  TfrmVLGame::closeEvent(event);
  if (event->isAccepted() && setup().keepCorrectWindowHide) setup().keepCorrectWindowHide(m_wrongWindow->hideMode());
}

void TfrmVLGamePlacas::HintCommand() {
  const int slot = answerSlot();
  if (slot < 0 || m_busy) return;
  m_hinted = true;
  setHintEnabled(false);
  applyHint(m_cards[size_t(slot)]);
  m_cards[size_t(slot)]->setSelected(slot == m_lastWrong);
  setHintEnabled(m_current >= 0);
}

void TfrmVLGamePlacas::GamePaused() {
  m_remembered = m_current;
  m_current = -1;
  ask(-1);
  hideBoard();
}

void TfrmVLGamePlacas::GameStopped() {
  if (m_wrongWindow->isVisible() && m_wrongWindow->isDone()) m_wrongWindow->hide();
  hideBoard();
  offerResult(m_hintedQuestions);
  m_hintedQuestions = 0;
}

void TfrmVLGamePlacas::ClearBoard() {
  m_wrongStreak = 0;
  m_hinted = false;
  ask(-1);
  m_lastWrong = -1;
  m_found.assign(m_cards.size(), false);
  hideBoard();
}

void TfrmVLGamePlacas::ResetBoard() {
  if (session().gamesStarted() < 2) return;
  PlayEventSound(QStringLiteral("SHUFFLE"));
  m_back = randomCardBack(session().pool().random(), m_back);
  const QImage back = cardBack(m_back);
  if (m_names) {
    m_questionPicture->setBackgroundGlyph(back);
    return;
  }
  const int count = int(m_cards.size());
  for (int i = 0; i < count; ++i) {
    wait((count - i) * 5);
    m_cards[size_t(i)]->setBackgroundGlyph(back);
  }
}

}  // namespace vl
