#include "learning/card_keys.h"

#include "controls/painted_accessible.h"

#include <QKeyEvent>
#include <algorithm>
#include <QWidget>

namespace vl {

namespace {
bool picks(const QKeyEvent &key) {
  return key.modifiers() == Qt::NoModifier &&
         (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space);
}
}  // namespace

CardKeys::CardKeys(QObject *parent, std::function<void(int)> pick) : QObject(parent), m_pick(std::move(pick)) {}

void CardKeys::setCards(const QList<QWidget *> &cards, int columns) {
  for (const QPointer<QWidget> &card : m_cards)
    if (card) card->removeEventFilter(this);
  m_cards.clear();
  m_columns = std::max(1, columns);
  for (QWidget *card : cards) {
    card->setFocusPolicy(Qt::StrongFocus);
    setAccessible(card, QAccessible::Button);  // before any screen reader asks: the role is kept
    card->installEventFilter(this);
    m_cards.append(card);
  }
}

int CardKeys::neighbour(int card, int key) const {
  const int count = int(m_cards.size());
  int step = 0;
  switch (key) {
    case Qt::Key_Left: step = card % m_columns == 0 ? 0 : -1; break;
    case Qt::Key_Right: step = card % m_columns == m_columns - 1 ? 0 : 1; break;
    case Qt::Key_Up: step = -m_columns; break;
    case Qt::Key_Down: step = m_columns; break;
    default: return card;
  }
  if (step == 0) return card;
  // Skip cards that are not shown (a board smaller than the grid).
  for (int next = card + step; next >= 0 && next < count; next += step) {
    if (m_cards[next] && m_cards[next]->isVisible()) return next;
    if (step == 1 && next % m_columns == m_columns - 1) break;
    if (step == -1 && next % m_columns == 0) break;
  }
  return card;
}

bool CardKeys::eventFilter(QObject *watched, QEvent *event) {
  const int card = int(m_cards.indexOf(qobject_cast<QWidget *>(watched)));
  if (card < 0) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride && picks(*static_cast<QKeyEvent *>(event))) {
    event->accept();  // Enter picks the card instead of running the window's Enter command
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto *key = static_cast<QKeyEvent *>(event);
  if (picks(*key)) {
    if (!key->isAutoRepeat() && m_pick) m_pick(card);
    return true;
  }
  const int k = key->key();
  const bool arrow = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
  if (!arrow || (key->modifiers() & ~Qt::KeypadModifier)) return false;
  const int next = neighbour(card, k);
  if (next != card) m_cards[next]->setFocus(Qt::OtherFocusReason);
  return true;
}

}  // namespace vl
