#pragma once
// Card pieces the games share: card backs, grid layout and the card widgets.
#include <QImage>
#include <QRect>

#include <random>

namespace vl {

class TVLImage;
class TVLText;

inline constexpr int kCardBackCount = 4;
// Card back `index` (0..kCardBackCount-1), a small tile the panels repeat.
QImage cardBack(int index);
int randomCardBack(std::mt19937 &random, int current = -1);

// The rectangle of card (row, column) of a cols × rows grid in `area` below `top`.
QRect cardRect(QSize area, int top, int cols, int rows, int row, int col);

TVLImage *newSignCard(QWidget *parent, int slot);
TVLText *newNameCard(QWidget *parent, int slot);

}  // namespace vl
