#include "display/liquid_indicator.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cstdint>

namespace vl {

namespace {

// Segments a..g (bit 0 = a, top; then b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle).
std::uint8_t segmentsOf(QChar c) {
  static constexpr std::array<std::uint8_t, 10> digits = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  if (c >= u'0' && c <= u'9') return digits[c.unicode() - u'0'];
  if (c == u'-') return 0x40;
  return 0;
}

// 5 x 7 glyphs, one byte per row, bit 4 = leftmost column.
const std::array<std::uint8_t, 7> *dotsOf(QChar c) {
  static constexpr std::array<std::array<std::uint8_t, 7>, 12> glyphs = {{
      {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
      {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
      {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
      {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
      {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
      {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
      {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
      {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
      {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
      {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
      {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00},  // :
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},  // .
  }};
  if (c >= u'0' && c <= u'9') return &glyphs[c.unicode() - u'0'];
  if (c == u':') return &glyphs[10];
  if (c == u'.') return &glyphs[11];
  return nullptr;
}

bool isSeparator(QChar c) { return c == u':' || c == u'.'; }

}  // namespace

TLiquidIndicator::TLiquidIndicator(QWidget *parent, int characters) : QWidget(parent), m_characters(characters) {
  setObjectName(QStringLiteral("TLiquidIndicator"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLiquidIndicator::setText(const QString &text) {
  if (text == m_text) return;
  m_text = text;
  ++m_repaints;
  update();
}

void TLiquidIndicator::setStyle(Style style) {
  m_style = style;
  update();
}
void TLiquidIndicator::setBackgroundColor(const QColor &c) {
  m_back = c;
  update();
}
void TLiquidIndicator::setDigitColor(const QColor &c) {
  m_digit = c;
  update();
}
void TLiquidIndicator::setDigitBackgroundColor(const QColor &c) {
  m_unlit = c;
  update();
}

QSize TLiquidIndicator::sizeHint() const { return QSize(4 * 28, 28); }

void TLiquidIndicator::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), m_back);
  const QRectF area = QRectF(rect()).adjusted(3, 3, -3, -3);
  // Separators take half a cell in the segment style.
  double units = 0;
  for (int i = 0; i < m_characters; ++i) {
    const QChar c = i < m_text.size() ? m_text[i] : QChar(u' ');
    units += (m_style == Style::Segments && isSeparator(c)) ? 0.5 : 1.0;
  }
  const double unit = area.width() / qMax(units, 1.0);
  double x = area.left();
  for (int i = 0; i < m_characters; ++i) {
    const QChar c = i < m_text.size() ? m_text[i] : QChar(u' ');
    const double w = (m_style == Style::Segments && isSeparator(c)) ? unit * 0.5 : unit;
    const QRectF cell(x, area.top(), w, area.height());
    if (m_style == Style::Segments)
      paintSegments(p, c, cell);
    else
      paintDots(p, c, cell);
    x += w;
  }
}

void TLiquidIndicator::paintSegments(QPainter &p, QChar c, const QRectF &cell) const {
  p.setPen(Qt::NoPen);
  if (isSeparator(c)) {
    const double r = qMax(1.5, cell.height() / 14);
    p.setBrush(m_digit);
    const double cx = cell.center().x();
    if (c == u':') {
      p.drawEllipse(QPointF(cx, cell.top() + cell.height() * 0.3), r, r);
      p.drawEllipse(QPointF(cx, cell.top() + cell.height() * 0.7), r, r);
    } else {
      p.drawEllipse(QPointF(cx, cell.bottom() - r), r, r);
    }
    return;
  }
  const QRectF box = cell.adjusted(cell.width() * 0.12, 0, -cell.width() * 0.12, 0);
  const double t = qMax(2.0, qMin(box.width(), box.height()) / 6);  // segment thickness
  const double l = box.left(), r = box.right(), top = box.top(), b = box.bottom();
  const double mid = (top + b) / 2;
  auto horizontal = [&](double y) {
    QPainterPath s;
    s.moveTo(l + t / 2, y);
    s.lineTo(l + t, y - t / 2);
    s.lineTo(r - t, y - t / 2);
    s.lineTo(r - t / 2, y);
    s.lineTo(r - t, y + t / 2);
    s.lineTo(l + t, y + t / 2);
    s.closeSubpath();
    return s;
  };
  auto vertical = [&](double x, double y0, double y1) {
    QPainterPath s;
    s.moveTo(x, y0 + t / 2);
    s.lineTo(x + t / 2, y0 + t);
    s.lineTo(x + t / 2, y1 - t);
    s.lineTo(x, y1 - t / 2);
    s.lineTo(x - t / 2, y1 - t);
    s.lineTo(x - t / 2, y0 + t);
    s.closeSubpath();
    return s;
  };
  const QPainterPath segments[7] = {
      horizontal(top + t / 2), vertical(r - t / 2, top, mid), vertical(r - t / 2, mid, b),
      horizontal(b - t / 2),   vertical(l + t / 2, mid, b),   vertical(l + t / 2, top, mid),
      horizontal(mid)};
  const std::uint8_t lit = segmentsOf(c);
  for (int i = 0; i < 7; ++i) {
    p.setBrush((lit >> i) & 1 ? m_digit : m_unlit);
    p.drawPath(segments[i]);
  }
}

void TLiquidIndicator::paintDots(QPainter &p, QChar c, const QRectF &cell) const {
  p.setPen(Qt::NoPen);
  const auto *glyph = dotsOf(c);
  const double pitch = qMin(cell.width() / 6, cell.height() / 7);
  const double left = cell.left() + (cell.width() - pitch * 5) / 2;
  const double top = cell.top() + (cell.height() - pitch * 7) / 2;
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col) {
      const bool lit = glyph && ((*glyph)[row] >> (4 - col)) & 1;
      p.setBrush(lit ? m_digit : m_unlit);
      p.drawEllipse(
          QRectF(left + col * pitch + pitch * 0.1, top + row * pitch + pitch * 0.1, pitch * 0.8, pitch * 0.8));
    }
}

}  // namespace vl
