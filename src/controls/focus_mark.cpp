#include "controls/focus_mark.h"

#include <QPainter>
#include <QWidget>

namespace vl {

void paintFocusMark(QPainter &painter, const QWidget &widget, const QRect &area) {
  if (!widget.hasFocus()) return;
  const QRect frame = (area.isEmpty() ? widget.rect() : area.intersected(widget.rect())).adjusted(1, 1, -1, -1);
  if (frame.width() < 2 || frame.height() < 2) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  // Solid in the window's text colour under a dashed highlight: visible on any background.
  painter.setPen(QPen(widget.palette().color(QPalette::WindowText), 2));
  painter.drawRect(frame);
  painter.setPen(QPen(widget.palette().color(QPalette::Highlight), 2, Qt::DashLine));
  painter.drawRect(frame);
  painter.restore();
}

}  // namespace vl
