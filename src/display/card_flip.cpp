#include "display/card_flip.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

namespace vl {

CardFlipSurface::CardFlipSurface(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

int CardFlipSurface::openWidth(int w, int step, int steps) {
  if (steps <= 0 || step >= steps) return w;
  if (step <= 0) return 0;
  return w * step / steps;
}

void CardFlipSurface::play(const QImage &picture, bool expanding, bool framed) {
  m_picture = picture;
  m_framed = framed;
  for (int step = 0; step <= m_steps; ++step) {
    m_width = openWidth(width(), expanding ? step : m_steps - step, m_steps);
    repaint();  // painted now, no event processing
    if (m_delay > 0 && step < m_steps) QThread::msleep(static_cast<unsigned long>(m_delay));
  }
}

void CardFlipSurface::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), m_background);
  if (m_picture.isNull() || m_width <= 0) return;
  const QRect target((width() - m_width) / 2, 0, m_width, height());
  painter.drawImage(target, m_picture);
  if (m_framed && m_width < width()) {
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(target.adjusted(0, 0, -1, -1));
  }
}

}  // namespace vl
