#include "learning/ask_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace vl {

namespace {

constexpr int kSide = 98;

struct Glyph {
  QColor disc;
  QString symbol;
};

// Picture meanings: 0 name question, 1 result entered, 2 finish question, 3 result not entered,
// 4 new-game question (games only); the miscellaneous set holds information and question.
Glyph glyphFor(PictureSet set, int index) {
  switch (set) {
    case PictureSet::Game:
    case PictureSet::Exam:
      switch (index) {
        case 0: return {QColor(40, 110, 190), QStringLiteral("✎")};
        case 1: return {QColor(214, 160, 20), QStringLiteral("★")};
        case 2: return {QColor(200, 60, 40), QStringLiteral("?")};
        case 3: return {QColor(110, 120, 130), QStringLiteral("↻")};
        default: return {QColor(40, 150, 70), QStringLiteral("▶")};
      }
    case PictureSet::Misc:
      return index == 0 ? Glyph{QColor(40, 110, 190), QStringLiteral("i")}
                        : Glyph{QColor(200, 60, 40), QStringLiteral("?")};
  }
  return {};
}

}  // namespace

int askPictureCount(PictureSet set) {
  switch (set) {
    case PictureSet::Game: return 5;
    case PictureSet::Exam: return 4;
    case PictureSet::Misc: return 2;
  }
  return 0;
}

QPixmap askPicture(PictureSet set, int index) {
  if (index < 0 || index >= askPictureCount(set)) return {};
  const Glyph g = glyphFor(set, index);
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient shade(QPointF(36, 30), 70);
  shade.setColorAt(0, g.disc.lighter(150));
  shade.setColorAt(1, g.disc.darker(120));
  p.setPen(QPen(g.disc.darker(160), 2));
  p.setBrush(shade);
  p.drawEllipse(QRectF(5, 5, kSide - 10, kSide - 10));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(52);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, g.symbol);
  return pixmap;
}

}  // namespace vl
