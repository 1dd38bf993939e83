#include "controls/vl_panel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "controls/focus_mark.h"

namespace vl {

TVLPanel::TVLPanel(QWidget *parent) : QWidget(parent) { m_selectedColor = palette().color(QPalette::Highlight); }

TVLPanel::~TVLPanel() = default;

void TVLPanel::setSelectedColor(const QColor &color) {
  if (color == m_selectedColor) return;
  m_selectedColor = color;
  if (m_selected) update();
}

void TVLPanel::setSelected(bool on) {
  if (on == m_selected) return;
  m_selected = on;
  update();
}

void TVLPanel::setBackgroundGlyph(const QImage &glyph) {
  if (glyph.isNull() || glyph.width() < 1 || glyph.height() < 1) {
    if (m_pattern.isNull()) return;
    m_pattern = QImage();
    update();
    return;
  }
  const QImage source = glyph.convertToFormat(QImage::Format_ARGB32);
  m_borderColor = source.pixelColor(0, 0);
  m_accentColor = source.height() > 1 ? source.pixelColor(0, 1) : m_borderColor;
  // Column 0 is the key column; white of the rest becomes the background colour.
  const int w = std::max(1, source.width() - 1);
  m_pattern = QImage(w, source.height(), QImage::Format_ARGB32);
  m_pattern.fill(m_backgroundColor);
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < source.height(); ++y) {
    const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
    auto *out = reinterpret_cast<QRgb *>(m_pattern.scanLine(y));
    for (int x = 1; x < source.width(); ++x)
      if ((in[x] | 0xff000000u) != white) out[x - 1] = in[x] | 0xff000000u;
  }
  update();
}

void TVLPanel::setBackgroundColor(const QColor &color) {
  if (color == m_backgroundColor) return;
  m_backgroundColor = color;
  update();
}

void TVLPanel::setBackgroundDraw(bool on) {
  if (on == m_backgroundDraw) return;
  m_backgroundDraw = on;
  update();
}

void TVLPanel::setBackgroundRound(int pixels) {
  pixels = std::clamp(pixels, 0, 255);
  if (pixels == m_round) return;
  m_round = pixels;
  update();
}

void TVLPanel::setBorderWidth(int pixels) {
  pixels = std::max(0, pixels);
  if (pixels == m_borderWidth) return;
  m_borderWidth = pixels;
  update();
}

void TVLPanel::setAutoSize(bool on) { m_autoSize = on; }

QColor TVLPanel::color() const {
  if (m_color.isValid()) return m_color;
  return parentWidget() ? parentWidget()->palette().color(QPalette::Window) : palette().color(QPalette::Window);
}

void TVLPanel::setColor(const QColor &color) {
  if (color == m_color) return;
  m_color = color;
  update();
}

void TVLPanel::setCtl3D(bool on) {
  if (on == m_ctl3D) return;
  m_ctl3D = on;
  update();
}

void TVLPanel::setBevelOuter(Bevel bevel) {
  if (bevel == m_bevelOuter) return;
  m_bevelOuter = bevel;
  update();
}

void TVLPanel::setBevelInner(Bevel bevel) {
  if (bevel == m_bevelInner) return;
  m_bevelInner = bevel;
  update();
}

void TVLPanel::setBevelWidth(int pixels) {
  pixels = std::max(1, pixels);
  if (pixels == m_bevelWidth) return;
  m_bevelWidth = pixels;
  update();
}

void TVLPanel::setBorderStyle(Border border) {
  if (border == m_borderStyle) return;
  m_borderStyle = border;
  update();
}

void TVLPanel::setAlignment(Qt::Alignment alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  update();
}

int TVLPanel::bevelInset() const {
  int inset = m_borderStyle == Border::Single ? 1 : 0;
  if (m_bevelOuter != Bevel::None) inset += m_bevelWidth;
  if (m_bevelInner != Bevel::None) inset += m_bevelWidth;
  return inset;
}

QRect TVLPanel::bevelRect() const {
  const int inset = bevelInset();
  return rect().adjusted(inset, inset, -inset, -inset);
}

QRect TVLPanel::innerRect() const {
  return bevelRect().adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
}

namespace {

// A bevel of `width` pixels inside `r`, which shrinks by it.
void drawBevel(QPainter &painter, QRect &r, TVLPanel::Bevel bevel, int width, const QPalette &palette) {
  if (bevel == TVLPanel::Bevel::None) return;
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QColor topLeft = bevel == TVLPanel::Bevel::Raised ? light : dark;
  const QColor bottomRight = bevel == TVLPanel::Bevel::Raised ? dark : light;
  for (int i = 0; i < width; ++i) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    r.adjust(1, 1, -1, -1);
  }
}

}  // namespace

void TVLPanel::paintBackground(QPainter &painter) {
  QRect r = rect();
  if (!m_backgroundDraw || m_pattern.isNull()) {
    painter.fillRect(r, color());
  } else if (m_round > 0) {
    const int c = m_round;
    for (const QRect &corner :
         {QRect(r.left(), r.top(), c, c), QRect(r.right() - c + 1, r.top(), c, c),
          QRect(r.left(), r.bottom() - c + 1, c, c), QRect(r.right() - c + 1, r.bottom() - c + 1, c, c)})
      painter.fillRect(corner, m_backgroundColor);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(QBrush(m_pattern));
    painter.setPen(QPen(m_borderColor, 2));
    // from (left+1, top+1) to (right, bottom) in exclusive coordinates
    painter.drawRoundedRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2), c / 2.0, c / 2.0);
    painter.restore();
  } else {
    painter.fillRect(r, QBrush(m_pattern));
  }
  if (m_ctl3D) {
    if (m_borderStyle == Border::Single) {
      painter.setPen(palette().color(QPalette::WindowText));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(r.adjusted(0, 0, -1, -1));
      r.adjust(1, 1, -1, -1);
    }
    drawBevel(painter, r, m_bevelOuter, m_bevelWidth, palette());
    if (m_bevelOuter != Bevel::None || m_bevelInner != Bevel::None) {
      // the frame of BorderWidth between the bevels, in Color
      for (int i = 0; i < m_borderWidth && r.width() > 0 && r.height() > 0; ++i) {
        painter.setPen(color());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
      }
    } else {
      r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    }
    drawBevel(painter, r, m_bevelInner, m_bevelWidth, palette());
  } else {
    r = innerRect();
  }
  if (m_selected) {
    const int grow = m_ctl3D ? m_borderWidth - 2 : m_borderWidth - 1;
    r.adjust(-grow, -grow, grow + 1, grow + 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(m_selectedColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    painter.restore();
  }
}

void TVLPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintBackground(painter);
  paintFocusMark(painter, *this);
  painter.end();
  emit AfterPaint();
}

void TVLPanel::enterEvent(QEnterEvent *event) {
  QWidget::enterEvent(event);
  emit OnHover(this, true);
}

void TVLPanel::leaveEvent(QEvent *event) {
  QWidget::leaveEvent(event);
  emit OnHover(this, false);
}

void TVLPanel::mousePressEvent(QMouseEvent *event) {
  m_pressed = event->button() == Qt::LeftButton;
  QWidget::mousePressEvent(event);
}

void TVLPanel::mouseReleaseEvent(QMouseEvent *event) {
  const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  m_pressed = false;
  QWidget::mouseReleaseEvent(event);
  if (click) emit clicked();
}

}  // namespace vl
