#include "controls/vl_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include "controls/focus_mark.h"

namespace vl {

namespace {

Qt::Alignment horizontal(Qt::Alignment a) {
  return a & Qt::AlignHorizontal_Mask ? a & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
}

QString expandTabs(const QString &text) {
  QString out = text;
  out.replace(QLatin1Char('\t'), QStringLiteral("        "));
  return out;
}

struct TextLines {
  QStringList lines;
  int lineHeight = 0;
  bool cut = false;
};

// Breaks `text` into lines no wider than `width` (at word boundaries when wrapping); with
// `maxHeight` >= 0 lines below it are dropped and the last kept one ends in "...".
TextLines breakLines(const QString &text, const QFont &font, int width, bool wrap, int maxHeight, bool ellipsis) {
  TextLines result;
  const QFontMetrics fm(font);
  result.lineHeight = fm.height();
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  for (const QString &para : paragraphs) {
    if (!wrap) {
      result.lines << para;
      continue;
    }
    QTextLayout layout(para, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(std::max(1, width));
      result.lines << para.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (para.isEmpty()) result.lines << QString();
  }
  if (!wrap && result.lines.size() > 1) {
    // one line: the line breaks show as spaces
    result.lines = QStringList{result.lines.join(QLatin1Char(' '))};
  }
  if (!ellipsis) return result;
  if (maxHeight >= 0 && result.lineHeight > 0) {
    const int fit = std::max(1, maxHeight / result.lineHeight);
    if (result.lines.size() > fit) {
      result.lines = result.lines.mid(0, fit);
      result.lines.last() += QStringLiteral("...");
      result.cut = true;
    }
  }
  for (QString &line : result.lines) {
    if (fm.horizontalAdvance(line) <= width) continue;
    QString shorter = line.endsWith(QStringLiteral("...")) ? line.chopped(3) : line;
    while (!shorter.isEmpty() && fm.horizontalAdvance(shorter + QStringLiteral("...")) > width) shorter.chop(1);
    line = shorter + QStringLiteral("...");
    result.cut = true;
  }
  return result;
}

}  // namespace

TVLText::TVLText(QWidget *parent) : TVLPanel(parent) {}

void TVLText::setCaption(const QString &text) {
  if (text == m_caption) return;
  m_caption = text;
  AdjustHeight();
  update();
}

void TVLText::setTextLayout(TextLayout layout) {
  if (layout == m_layout) return;
  m_layout = layout;
  update();
}

void TVLText::setWordWrap(bool on) {
  if (on == m_wordWrap) return;
  m_wordWrap = on;
  update();
}

void TVLText::setAutoGrowth(bool on) {
  if (on == m_autoGrowth) return;
  m_autoGrowth = on;
  if (on) AdjustHeight();
}

void TVLText::setEllipsis(bool on) {
  if (on == m_ellipsis) return;
  m_ellipsis = on;
  update();
}

QRect TVLText::measure(bool wrap) const {
  const QRect r = bevelRect();
  const QRect content = r.adjusted(borderWidth(), borderWidth(), -borderWidth(), -borderWidth());
  if (m_caption.isEmpty()) return QRect(content.left(), content.top(), content.width(), 0);
  const TextLines lines = breakLines(expandTabs(m_caption), font(), content.width(), wrap, -1, false);
  const QFontMetrics fm(font());
  int widest = 0;
  for (const QString &line : lines.lines) widest = std::max(widest, fm.horizontalAdvance(line));
  return QRect(content.left(), content.top(), widest, lines.lineHeight * static_cast<int>(lines.lines.size()));
}

QSize TVLText::sizeHint() const {
  const int lines = QFontMetrics(font()).height() + 2 * (borderWidth() + bevelInset());
  return QSize(100, std::max(lines, m_startHeight));
}

QRect TVLText::TextRect() const { return measure(m_wordWrap); }

void TVLText::AdjustHeight() {
  if (!m_autoGrowth && !autoSize()) return;
  const QRect m = TextRect();
  const int bw = borderWidth() + bevelInset();
  if (autoSize() || height() - 2 * bw < m.height()) {
    setFixedHeight(m.height() + 2 * bw);
    update();
  }
  if (autoSize()) {
    setFixedWidth(m.width() + 2 * bw);
    update();
  }
}

void TVLText::setStartHeight(int value) {
  if (value == -1) {
    const QRect m = measure(false);
    m_startHeight = m.height() - 1 + 2 * borderWidth();
  } else {
    m_startHeight = value;
  }
  resetThenGrow();
}

void TVLText::resetThenGrow() {
  if (m_autoGrowth && m_startHeight > 0) {
    setFixedHeight(m_startHeight);
    AdjustHeight();
  }
}

void TVLText::changeEvent(QEvent *event) {
  if (event->type() == QEvent::FontChange && !m_inFontChange) {
    m_inFontChange = true;
    resetThenGrow();
    AdjustHeight();
    m_inFontChange = false;
  }
  TVLPanel::changeEvent(event);
}

void TVLText::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintBackground(painter);
  QString tip;
  m_drawn.clear();
  if (!m_caption.isEmpty()) {
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const int bw = borderWidth();
    QRect r = bevelRect().adjusted(bw, bw, -bw, -bw);
    const QString text = expandTabs(m_caption.left(kMaxDrawn));
    const TextLines lines = breakLines(text, font(), r.width(), m_wordWrap, m_ellipsis ? r.height() : -1, m_ellipsis);
    const int total = lines.lineHeight * static_cast<int>(lines.lines.size());
    int top = r.top();
    if (m_layout == TextLayout::Center)
      top += (r.height() - total) / 2;
    else if (m_layout == TextLayout::Bottom)
      top += r.height() - total;
    if (top < r.top() && m_ellipsis) top = r.top();
    painter.setClipRect(rect());
    const Qt::Alignment align = horizontal(alignment());
    for (int i = 0; i < lines.lines.size(); ++i) {
      const QRect lineRect(r.left(), top + i * lines.lineHeight, r.width(), lines.lineHeight);
      painter.drawText(lineRect, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, lines.lines.at(i));
    }
    m_drawn = lines.lines.join(QLatin1Char('\n'));
    if (m_ellipsis && (lines.cut || m_caption.size() > kMaxDrawn)) tip = m_caption;
  }
  paintFocusMark(painter, *this);
  painter.end();
  setToolTip(tip);
  emit AfterPaint();
}

}  // namespace vl
