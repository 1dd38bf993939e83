#include "controls/vl_image.h"

#include <QApplication>
#include <QPainter>
#include <QScopeGuard>

#include "display/card_flip.h"

#include "controls/focus_mark.h"

namespace vl {

QRect fitPictureRect(QSize client, int borderWidth, int margin, int natW, int natH) {
  if (natW <= 0 || natH <= 0) return {};
  int w = std::max(client.width() - 2 * borderWidth - 2 * margin, 40);
  int h;
  if (w == 40) {
    h = w * natH / natW;
  } else {
    h = std::max(client.height() - 2 * borderWidth - 2 * margin, 40);
    if (h == 40) w = h * natW / natH;
  }
  int width, height;
  if (natW == natH) {
    width = height = std::min(w, h);
  } else if (natH > natW) {
    const int w2 = h * natW / natH;
    if (w2 > w) {
      width = w;
      height = w * natH / natW;
    } else {
      width = w2;
      height = h;
    }
  } else {
    const int h2 = w * natH / natW;
    if (h2 > h) {
      height = h;
      width = h * natW / natH;
    } else {
      width = w;
      height = h2;
    }
  }
  const int left = (w - width) / 2 + borderWidth + margin;
  const int top = (h - height) / 2 + borderWidth + margin;
  return QRect(left, top, width, height);
}

TVLImage::TVLImage(QWidget *parent) : TVLPanel(parent), m_picture(new TVLMetaFile(this)) {
  connect(m_picture, &TVLMetaFile::changed, this, qOverload<>(&QWidget::update));
}

void TVLImage::setPicture(const TVLMetaFile *picture) { m_picture->assign(picture); }

void TVLImage::setMargin(int pixels) {
  if (pixels == m_margin) return;
  m_margin = pixels;
  update();
}

void TVLImage::setSuspendPaint(bool on) {
  if (on == m_suspend) return;
  m_suspend = on;
  update();
}

QRect TVLImage::PictureRect() {
  if (m_picture->empty()) return {};
  const QRect r =
      fitPictureRect(size(), borderWidth(), m_margin, m_picture->NaturalWidth(), m_picture->NaturalHeight());
  if (r.isEmpty()) return {};
  const QSignalBlocker quiet(m_picture);  // sizing for drawing is no change of the picture
  m_picture->setSize(r.width(), r.height());
  m_fitted = r.topLeft();
  return r;
}

void TVLImage::resizeEvent(QResizeEvent *event) {
  TVLPanel::resizeEvent(event);
  PictureRect();
}

void TVLImage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintBackground(painter);
  if (!m_suspend && !m_picture->empty()) m_picture->draw(painter, PictureRect());
  paintFocusMark(painter, *this);
  painter.end();
  emit AfterPaint();
}

void TVLImage::FlipShow(bool backFramed, bool faceFramed) {
  QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::transparent);
  setSuspendPaint(true);
  auto *surface = new CardFlipSurface(parentWidget());
  surface->setGeometry(geometry());
  surface->setBackground(backgroundColor());
  surface->setSteps(m_flipSteps);
  surface->setStepDelay(m_flipDelay);
  const auto cleanUp = qScopeGuard([&] {
    setSuspendPaint(false);
    show();
    repaint();
    delete surface;
    QApplication::processEvents();
  });
  {
    QPainter painter(&frame);
    paintBackground(painter);
  }
  hide();
  surface->show();
  surface->raise();
  surface->play(frame, false, backFramed);
  setBackgroundDraw(false);
  frame.fill(Qt::transparent);
  {
    QPainter painter(&frame);
    paintBackground(painter);
    if (!m_picture->empty()) m_picture->draw(painter, PictureRect());
  }
  surface->play(frame, true, faceFramed);
}

}  // namespace vl
