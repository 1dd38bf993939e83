#include "learning/game_memoria.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "common/event_watch.h"
#include "controls/vl_image.h"
#include "controls/vl_text.h"
#include "controls/painted_accessible.h"
#include "learning/card_keys.h"
#include "learning/game_cards.h"
#include "shell/event_sound.h"

namespace vl {

namespace {
const QString kSelectHint = QStringLiteral("Selecione ou uma Placa ou um Nome, clicando em um dos retângulos.");
}

TfrmVLGameMemoria::TfrmVLGameMemoria(GameSetup setup, QWidget *parent) : TfrmVLGame(std::move(setup), parent) {
  setObjectName(QStringLiteral("frmVLGameMemoria"));
  QWidget *area = boardArea();
  m_signBand = new QLabel(QStringLiteral("Placas"), area);
  m_nameBand = new QLabel(QStringLiteral("Nomes"), area);
  for (QLabel *band : {m_signBand, m_nameBand}) band->setAlignment(Qt::AlignCenter);
  QFont nameFont = font();
  nameFont.setPointSizeF(std::max(7.0, nameFont.pointSizeF() * 0.75));
  for (int i = 0; i < kCards; ++i) {
    m_signWidgets[size_t(i)] = newSignCard(area, i);
    watchEvents(m_signWidgets[size_t(i)], this);
    m_nameWidgets[size_t(i)] = newNameCard(area, i);
    m_nameWidgets[size_t(i)]->setFont(nameFont);
    watchEvents(m_nameWidgets[size_t(i)], this);
  }
  watchEvents(area, this);
  QList<QWidget *> board(m_signWidgets.begin(), m_signWidgets.end());
  for (TVLText *card : m_nameWidgets) board.append(card);
  auto *keys = new CardKeys(this, [this](int card) { card < kCards ? clickSign(card) : clickName(card - kCards); });
  keys->setCards(board, 5);
  m_hideTimer = new QTimer(this);
  m_hideTimer->setSingleShot(true);
  m_hideTimer->setInterval(3000);
  connect(m_hideTimer, &QTimer::timeout, this, &TfrmVLGameMemoria::hideOpenCards);
  const int minimumCard = 32 + 4;
  setMinimumSize(std::max(minimumWidth(), 5 * minimumCard + 40), std::max(minimumHeight(), 6 * minimumCard + 200));
  applyLook(this->setup().settings.flat);
}

QString TfrmVLGameMemoria::firstHint() const { return kSelectHint; }

void TfrmVLGameMemoria::lookChanged() {
  styleBand(m_signBand);
  styleBand(m_nameBand);
  const QColor back = flatLook() ? setup().settings.colorPanelValue() : QApplication::palette().color(QPalette::Button);
  for (int i = 0; i < kCards; ++i) {
    m_signWidgets[size_t(i)]->setBackgroundColor(back);
    m_nameWidgets[size_t(i)]->setBorderStyle(flatLook() ? TVLPanel::Border::Single : TVLPanel::Border::None);
    if (!m_nameCards[size_t(i)].matched)
      m_nameWidgets[size_t(i)]->setBevelOuter(flatLook() ? TVLPanel::Bevel::None : TVLPanel::Bevel::Lowered);
  }
}

bool TfrmVLGameMemoria::eventFilter(QObject *watched, QEvent *event) {
  if (watched == boardArea() && event->type() == QEvent::Resize) layoutBoard();
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < kCards; ++i) {
      if (watched == m_signWidgets[size_t(i)]) clickSign(i);
      if (watched == m_nameWidgets[size_t(i)]) clickName(i);
    }
  }
  return TfrmVLGame::eventFilter(watched, event);
}

void TfrmVLGameMemoria::layoutBoard() {
  const QSize size = boardArea()->size();
  const int band = fontMetrics().height() + 6;
  const int nameRowHeight = 4 * QFontMetrics(m_nameWidgets[0]->font()).horizontalAdvance(QStringLiteral("Wg"));
  const int nameNeed = band + 16 + 3 * nameRowHeight;
  const int upper = std::max(band + 16 + 96, std::min(size.height() * 60 / 100, size.height() - nameNeed));
  const QSize upperSize(size.width(), upper), lowerSize(size.width(), size.height() - upper);
  m_signBand->setGeometry(0, 0, size.width(), band);
  m_nameBand->setGeometry(0, upper, size.width(), band);
  for (int i = 0; i < kCards; ++i) {
    QRect r = cardRect(upperSize, band, 5, 3, i / 5, i % 5);
    const int narrow = int(std::lround(0.12 * r.width()));
    m_signWidgets[size_t(i)]->setGeometry(r.adjusted(narrow, 0, -narrow, 0));
    m_nameWidgets[size_t(i)]->setGeometry(cardRect(lowerSize, band, 5, 3, i / 5, i % 5).translated(0, upper));
  }
}

void TfrmVLGameMemoria::FirstShow() {
  session().setBoardSize(kCards);
  m_back = randomCardBack(session().pool().random());
  applyBack();
  m_phase = 0;
  layoutBoard();
}

void TfrmVLGameMemoria::applyBack() {
  const QImage tile = cardBack(m_back);
  for (TVLImage *card : m_signWidgets) card->setBackgroundGlyph(tile);
}

bool TfrmVLGameMemoria::DealRound() {
  session().prepareRound();
  ClearBoard();
  bool ok = true;
  for (Card &card : m_signCards) {
    card = Card{ok ? session().drawSign() : -1, false};
    ok = ok && card.sign >= 0;
  }
  const std::vector<int> order = randomPermutation(kCards, session().pool().random());
  for (int i = 0; i < kCards; ++i) m_nameCards[size_t(i)] = Card{m_signCards[size_t(order[size_t(i)])].sign, false};
  m_phase = ok ? 1 : 0;
  if (ok && firstGame()) showBalloon(kSelectHint, nullptr, false);
  updateCursors();
  return ok;
}

void TfrmVLGameMemoria::PlayStarted(bool) { updateCursors(); }

bool TfrmVLGameMemoria::acceptsClick(const Card &card, bool open) {
  const GameState s = session().state();
  if (s == GameState::Ready || s == GameState::Stopped) startCommand();
  if (session().state() != GameState::Playing) return false;
  m_blinkAbort = true;
  return !m_flipBusy && !card.matched && card.sign >= 0 && !open;
}

void TfrmVLGameMemoria::clickSign(int slot) {
  if (!acceptsClick(m_signCards[size_t(slot)], slot == m_openSign)) return;
  switch (m_phase) {
    case 1:
      session().countMove();
      closeOpenCards();
      turnSign(slot);
      m_phase = 2;
      if (firstGame() && session().found() == 0)
        showBalloon(QStringLiteral("Já que selecionou uma Placa, agora tente adivinhar a posição do respectivo Nome, "
                                   "clicando num dos retângulos abaixo."),
                    m_nameBand, true);
      break;
    case 2: QApplication::beep(); break;
    case 3:
      turnSign(slot);
      checkPair();
      break;
  }
  updateCursors();
}

void TfrmVLGameMemoria::clickName(int slot) {
  if (!acceptsClick(m_nameCards[size_t(slot)], slot == m_openName)) return;
  switch (m_phase) {
    case 1:
      session().countMove();
      closeOpenCards();
      showName(slot);
      m_phase = 3;
      if (firstGame() && session().found() == 0)
        showBalloon(QStringLiteral("Já que selecionou um Nome, agora tente adivinhar a posição da respectiva Placa, "
                                   "clicando num dos retângulos abaixo."),
                    m_signBand, true);
      break;
    case 2:
      showName(slot);
      checkPair();
      break;
    case 3: QApplication::beep(); break;
  }
  updateCursors();
}

void TfrmVLGameMemoria::turnSign(int slot) {
  m_flipBusy = true;
  m_openSign = slot;
  TVLImage *card = m_signWidgets[size_t(slot)];
  loadPicture(*card, m_signCards[size_t(slot)].sign);
  card->setSuspendPaint(true);
  PlayEventSound(QStringLiteral("CARD_FLIP"));
  card->FlipShow(false, setup().settings.flat);
  card->setBackgroundDraw(false);
  m_flipBusy = false;
}

void TfrmVLGameMemoria::showName(int slot) {
  m_openName = slot;
  PlayEventSound(QStringLiteral("CARD_FLIP"));
  m_nameWidgets[size_t(slot)]->setCaption(session().pool().sign(m_nameCards[size_t(slot)].sign).name);
}

void TfrmVLGameMemoria::closeOpenCards() {
  m_hideTimer->stop();
  if (m_openSign >= 0) {
    TVLImage *card = m_signWidgets[size_t(m_openSign)];
    card->setPicture(nullptr);
    card->setBackgroundDraw(true);
    card->setSelected(false);
  }
  if (m_openName >= 0) {
    m_nameWidgets[size_t(m_openName)]->setCaption(QString());
    m_nameWidgets[size_t(m_openName)]->setSelected(false);
  }
  m_openSign = m_openName = -1;
}

void TfrmVLGameMemoria::hideOpenCards() {
  if (m_openSign >= 0 && m_openName >= 0) PlayEventSound(QStringLiteral("CARDS_HIDE"));
  closeOpenCards();
  updateCursors();
}

void TfrmVLGameMemoria::checkPair() {
  Card &sign = m_signCards[size_t(m_openSign)];
  Card &name = m_nameCards[size_t(m_openName)];
  m_phase = 1;
  if (sign.sign == name.sign) {
    sign.matched = name.matched = true;
    for (TVLPanel *panel : {static_cast<TVLPanel *>(m_signWidgets[size_t(m_openSign)]),
                            static_cast<TVLPanel *>(m_nameWidgets[size_t(m_openName)])}) {
      panel->setSelected(true);
      panel->setBevelOuter(TVLPanel::Bevel::Raised);
    }
    m_openSign = m_openName = -1;
    session().addFound();
    ++m_pairs;
    const bool wasHinted = m_hinted;
    if (m_hinted) ++m_hintedPairs;
    m_hinted = false;
    updateInfo();
    updateCursors();
    if (session().complete()) {
      wait(1000);
      if (session().state() == GameState::Playing) session().enter(GameState::Stopped);
    } else if (m_pairs == kCards) {
      wait(1000);
      if (session().state() == GameState::Playing && !DealRound()) session().enter(GameState::Stopped);
    } else if (m_pairs == 1 && firstGame() && !wasHinted) {
      showBalloon(QStringLiteral("Parabéns!|A Placa e o Nome se correspondem. Continue assim!"), nullptr, true);
    }
    return;
  }
  m_hideTimer->start();
  if (firstGame() && session().found() == 0)
    showBalloon(QStringLiteral("A Placa e o Nome selecionados não se correspondem. Tente outra vez!"), nullptr, true);
}

void TfrmVLGameMemoria::HintCommand() {
  if (m_phase == 2 && m_openSign >= 0) {
    const int sign = m_signCards[size_t(m_openSign)].sign;
    for (int i = 0; i < kCards; ++i) {
      if (m_nameCards[size_t(i)].sign == sign) {
        m_hinted = true;
        applyHint(m_nameWidgets[size_t(i)]);
        if (m_openName != i) m_nameWidgets[size_t(i)]->setSelected(false);
        return;
      }
    }
  } else if (m_phase == 3 && m_openName >= 0) {
    const int sign = m_nameCards[size_t(m_openName)].sign;
    for (int i = 0; i < kCards; ++i) {
      if (m_signCards[size_t(i)].sign == sign) {
        m_hinted = true;
        applyHint(m_signWidgets[size_t(i)]);
        m_signWidgets[size_t(i)]->setSelected(false);
        return;
      }
    }
  }
}

void TfrmVLGameMemoria::GamePaused() {
  closeOpenCards();
  m_phase = 1;
  for (TVLImage *c : m_signWidgets) c->setCursor(Qt::ArrowCursor);
  for (TVLText *c : m_nameWidgets) c->setCursor(Qt::ArrowCursor);
  setHintEnabled(false);
}

void TfrmVLGameMemoria::GameStopped() {
  for (const Card &card : m_signCards) {
    if (!card.matched && card.sign >= 0) session().pool().giveBack(card.sign);
  }
  offerResult(m_hintedPairs);
  m_hintedPairs = 0;
}

void TfrmVLGameMemoria::ClearBoard() {
  closeOpenCards();
  m_pairs = 0;
  for (int i = 0; i < kCards; ++i) {
    TVLImage *sign = m_signWidgets[size_t(i)];
    sign->setPicture(nullptr);
    sign->setSelected(false);
    sign->setBevelOuter(TVLPanel::Bevel::None);
    sign->setBackgroundDraw(true);
    TVLText *name = m_nameWidgets[size_t(i)];
    name->setCaption(QString());
    name->setSelected(false);
    name->setBevelOuter(flatLook() ? TVLPanel::Bevel::None : TVLPanel::Bevel::Lowered);
  }
  m_signCards.fill(Card{});
  m_nameCards.fill(Card{});
  m_flipBusy = false;
}

void TfrmVLGameMemoria::ResetBoard() {
  if (session().gamesStarted() < 2) return;
  PlayEventSound(QStringLiteral("SHUFFLE"));
  m_back = randomCardBack(session().pool().random(), m_back);
  const QImage tile = cardBack(m_back);
  for (int i = 0; i < kCards; ++i) {
    if (setup().settings.soundsEnabled) wait(75 - 5 * i);
    m_signWidgets[size_t(i)]->setBackgroundGlyph(tile);
  }
}

void TfrmVLGameMemoria::nameCards() {
  const auto state = [](const Card &card, bool open) {
    return card.matched ? QStringLiteral(", encontrada")
           : open       ? QStringLiteral(", aberta")
                        : QStringLiteral(", fechada");
  };
  for (int i = 0; i < kCards; ++i) {
    const Card &sign = m_signCards[size_t(i)], &name = m_nameCards[size_t(i)];
    setAccessible(m_signWidgets[size_t(i)], QAccessible::Button,
                  QStringLiteral("Placa %1").arg(i + 1) + state(sign, i == m_openSign));
    QString text = QStringLiteral("Nome %1").arg(i + 1) + state(name, i == m_openName);
    if (name.matched || i == m_openName) text += QStringLiteral(": ") + m_nameWidgets[size_t(i)]->caption();
    setAccessible(m_nameWidgets[size_t(i)], QAccessible::Button, text);
  }
}

void TfrmVLGameMemoria::updateCursors() {
  const bool playing = session().state() == GameState::Playing;
  for (int i = 0; i < kCards; ++i) {
    const bool signFree = !m_signCards[size_t(i)].matched && i != m_openSign;
    const bool nameFree = !m_nameCards[size_t(i)].matched && i != m_openName;
    m_signWidgets[size_t(i)]->setCursor(!signFree || !playing ? Qt::ArrowCursor
                                        : m_phase == 2        ? Qt::ForbiddenCursor
                                                              : Qt::PointingHandCursor);
    m_nameWidgets[size_t(i)]->setCursor(!nameFree || !playing ? Qt::ArrowCursor
                                        : m_phase == 3        ? Qt::ForbiddenCursor
                                                              : Qt::PointingHandCursor);
  }
  setHintEnabled(playing && (m_phase == 2 || m_phase == 3));
  nameCards();
}

}  // namespace vl
