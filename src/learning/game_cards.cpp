#include "learning/game_cards.h"

#include <QPainter>

#include <algorithm>

#include "controls/vl_image.h"
#include "controls/vl_text.h"

namespace vl {

QImage cardBack(int index) {
  static const QColor colors[kCardBackCount][2] = {{QColor(30, 70, 150), QColor(70, 120, 200)},
                                                   {QColor(150, 30, 30), QColor(200, 80, 70)},
                                                   {QColor(20, 110, 60), QColor(70, 170, 100)},
                                                   {QColor(170, 120, 0), QColor(230, 180, 40)}};
  const QColor *pair = colors[std::clamp(index, 0, kCardBackCount - 1)];
  QImage tile(16, 16, QImage::Format_RGB32);
  tile.fill(pair[0]);
  QPainter painter(&tile);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(pair[1], 2));
  painter.drawLine(0, 8, 8, 0);
  painter.drawLine(8, 16, 16, 8);
  painter.drawLine(0, 8, 8, 16);
  painter.drawLine(8, 0, 16, 8);
  return tile;
}

int randomCardBack(std::mt19937 &random, int current) {
  std::uniform_int_distribution<int> pick(0, kCardBackCount - 1);
  int back = pick(random);
  if (back == current) back = (back + 1) % kCardBackCount;
  return back;
}

QRect cardRect(QSize area, int top, int cols, int rows, int row, int col) {
  const int w = std::max(32, (area.width() - (4 * cols + 4)) / cols);
  const int h = std::max(32, (area.height() - top - (4 * rows + 4)) / rows);
  return QRect(col * (w + 4) + 4, top + row * (h + 4) + 4, w, h);
}

TVLImage *newSignCard(QWidget *parent, int slot) {
  auto *card = new TVLImage(parent);
  card->setObjectName(QStringLiteral("imgSign%1").arg(slot));
  card->setBorderWidth(0);
  card->setMargin(5);
  card->setColor(Qt::white);
  card->setSelectedColor(QColor(0, 90, 200));
  card->setCursor(Qt::PointingHandCursor);
  return card;
}

TVLText *newNameCard(QWidget *parent, int slot) {
  auto *card = new TVLText(parent);
  card->setObjectName(QStringLiteral("txtName%1").arg(slot));
  card->setTextLayout(TVLText::TextLayout::Center);
  card->setAlignment(Qt::AlignCenter);
  card->setWordWrap(true);
  card->setEllipsis(true);
  card->setColor(Qt::white);
  card->setBorderStyle(TVLPanel::Border::Single);
  card->setSelectedColor(QColor(0, 90, 200));
  card->setCursor(Qt::PointingHandCursor);
  return card;
}

}  // namespace vl
