#include "controls/vl_splitter.h"

#include <QMouseEvent>
#include <QPainter>

namespace vl {

TVLSplitter::TVLSplitter(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent) {}

QSplitterHandle *TVLSplitter::createHandle() { return new TVLSplitterHandle(orientation(), this); }

TVLSplitterHandle::TVLSplitterHandle(Qt::Orientation orientation, TVLSplitter *parent)
    : QSplitterHandle(orientation, parent), m_owner(parent) {}

void TVLSplitterHandle::paintEvent(QPaintEvent *event) {
  if (!m_owner->flatLine()) {
    QSplitterHandle::paintEvent(event);
    return;
  }
  QPainter painter(this);
  const QWidget *host = m_owner->parentWidget() ? m_owner->parentWidget() : m_owner;
  painter.fillRect(rect(), host->palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::Mid));
  if (orientation() == Qt::Horizontal)
    painter.drawLine(width() / 2, 0, width() / 2, height());
  else
    painter.drawLine(0, height() / 2, width(), height() / 2);
}

void TVLSplitterHandle::mousePressEvent(QMouseEvent *event) {
  m_dragging = event->button() == Qt::LeftButton;
  m_moved = false;
  QSplitterHandle::mousePressEvent(event);
}

void TVLSplitterHandle::mouseMoveEvent(QMouseEvent *event) {
  if (m_dragging) m_moved = true;
  QSplitterHandle::mouseMoveEvent(event);
}

void TVLSplitterHandle::mouseReleaseEvent(QMouseEvent *event) {
  QSplitterHandle::mouseReleaseEvent(event);
  const bool ended = m_dragging && m_moved && event->button() == Qt::LeftButton;
  m_dragging = m_moved = false;
  if (ended) emit m_owner->OnResizeProgress(m_owner, TResizeProgress::Ending);
}

}  // namespace vl
