#include "dialogs/sound_pictures.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vl {

QPixmap soundStatePicture(int index) {
  QPixmap pixmap(21, 13);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect box(1, 0, 12, 12);
  painter.setPen(QColor(90, 90, 90));
  painter.setBrush(Qt::white);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  const bool checked = index == 1 || index == 3 || index == 0;
  if (checked) {
    QPen pen(index == 0 ? QColor(150, 150, 150) : QColor(20, 110, 20), 2);
    painter.setPen(pen);
    painter.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 9), QPoint(10, 3)}));
  }
  if (index == 3 || index == 4) {  // an own file: a small note beside the box
    painter.setPen(QColor(40, 40, 140));
    painter.setBrush(QColor(40, 40, 140));
    painter.drawEllipse(QRectF(14.5, 8, 3.5, 3));
    painter.drawLine(QPointF(18, 9.5), QPointF(18, 2));
    painter.drawLine(QPointF(18, 2), QPointF(20, 4));
  }
  return pixmap;
}

QPixmap soundGroupPicture(int index) {
  static const QStyle::StandardPixmap icons[] = {
      QStyle::SP_MediaVolume,  QStyle::SP_DirIcon,     QStyle::SP_FileIcon,         QStyle::SP_DialogHelpButton,
      QStyle::SP_ComputerIcon, QStyle::SP_DesktopIcon, QStyle::SP_DialogApplyButton};
  const int count = int(sizeof icons / sizeof icons[0]);
  const int i = ((index % count) + count) % count;
  QPixmap pixmap(20, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.drawPixmap(2, 0, QApplication::style()->standardIcon(icons[i]).pixmap(16, 16));
  return pixmap;
}

QPixmap combinedPicture(const QPixmap &state, const QPixmap &group) {
  QPixmap pixmap(state.width() + group.width(), std::max(state.height(), group.height()));
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.drawPixmap(0, (pixmap.height() - state.height()) / 2, state);
  painter.drawPixmap(state.width(), 0, group);
  return pixmap;
}

QPixmap warningPicture() { return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16); }

}  // namespace vl
