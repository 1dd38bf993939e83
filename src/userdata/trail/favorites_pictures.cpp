#include "userdata/trail/favorites_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace vl {

namespace {

QPixmap drawFolder(bool open, bool filled, bool faded) {
  QPixmap pixmap(24, 16);
  pixmap.fill(Qt::transparent);
  QPainter g(&pixmap);
  g.setRenderHint(QPainter::Antialiasing);
  if (faded) g.setOpacity(0.45);
  const QColor edge(150, 110, 20);
  const QColor face = filled ? QColor(250, 205, 80) : QColor(250, 236, 190);
  g.setPen(edge);
  g.setBrush(face.darker(110));
  QPainterPath back;
  back.moveTo(5.5, 3.5);
  back.lineTo(10.5, 3.5);
  back.lineTo(12.5, 5.5);
  back.lineTo(20.5, 5.5);
  back.lineTo(20.5, 13.5);
  back.lineTo(5.5, 13.5);
  back.closeSubpath();
  g.drawPath(back);
  if (filled) {  // the topics inside: a sheet of paper
    g.setBrush(Qt::white);
    g.drawRect(QRectF(8.5, 4.5, 9, 7));
  }
  g.setBrush(face);
  QPainterPath front;
  if (open) {
    front.moveTo(5.5, 13.5);
    front.lineTo(8.5, 8.5);
    front.lineTo(23.0, 8.5);
    front.lineTo(20.5, 13.5);
  } else {
    front.moveTo(5.5, 7.5);
    front.lineTo(20.5, 7.5);
    front.lineTo(20.5, 13.5);
    front.lineTo(5.5, 13.5);
  }
  front.closeSubpath();
  g.drawPath(front);
  return pixmap;
}

}  // namespace

QPixmap favoritesStatePicture(int image) {
  static const std::array<QPixmap, 4> pictures = {drawFolder(false, true, false), drawFolder(true, true, false),
                                                  drawFolder(false, false, false), drawFolder(true, true, true)};
  return image >= 1 && image <= 4 ? pictures[image - 1] : QPixmap();
}

}  // namespace vl
