#pragma once
// Keyboard play on a board of cards: the arrow keys move the focus among the cards of a grid laid
// out row by row, Enter or Space picks the focused card as a click would.
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace vl {

class CardKeys : public QObject {
 public:
  CardKeys(QObject *parent, std::function<void(int card)> pick);
  // The cards in reading order, `columns` to a row; each takes the focus by Tab and by click and
  // is a button for screen readers (the game names it).
  void setCards(const QList<QWidget *> &cards, int columns);
  // The card an arrow key leads to from `card` (itself at an edge or when no card is shown there).
  int neighbour(int card, int key) const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::function<void(int)> m_pick;
  QList<QPointer<QWidget>> m_cards;
  int m_columns = 1;
};

}  // namespace vl
