#include "shell/command_names.h"
#include "shell/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <QPixmap>

#include <cmath>

namespace vl {

namespace {

const QColor kInk(40, 60, 90);
const QColor kAccent(128, 0, 0);

// Dark glyphs stay dark when the style greys them, so a disabled command would look usable:
// the disabled form is the glyph in grey at a third of its strength.
QPixmap disabledForm(const QPixmap &pixmap) {
  QImage grey = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int g = qGray(line[x]);
      line[x] = qRgba(g, g, g, qAlpha(line[x]) / 3);
    }
  }
  return QPixmap::fromImage(grey);
}

QIcon paint(void (*draw)(QPainter &)) {
  QPixmap pixmap(18, 18);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
  }
  QIcon icon(pixmap);
  icon.addPixmap(disabledForm(pixmap), QIcon::Disabled);
  return icon;
}

QPolygonF arrow(bool left) {
  if (left)
    return QPolygonF({QPointF(2, 9), QPointF(9, 3), QPointF(9, 6.5), QPointF(16, 6.5), QPointF(16, 11.5),
                      QPointF(9, 11.5), QPointF(9, 15)});
  return QPolygonF({QPointF(16, 9), QPointF(9, 3), QPointF(9, 6.5), QPointF(2, 6.5), QPointF(2, 11.5), QPointF(9, 11.5),
                    QPointF(9, 15)});
}

QPainterPath star(QPointF c, double r) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double rr = i % 2 == 0 ? r : r * 0.45;
    const QPointF p(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    i == 0 ? path.moveTo(p) : path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

void page(QPainter &g, QRectF r) {
  g.setPen(QPen(kInk, 1));
  g.setBrush(Qt::white);
  g.drawRect(r);
}

void drawBack(QPainter &g) {
  g.setPen(kInk);
  g.setBrush(QColor(70, 130, 200));
  g.drawPolygon(arrow(true));
}

void drawNext(QPainter &g) {
  g.setPen(kInk);
  g.setBrush(QColor(70, 130, 200));
  g.drawPolygon(arrow(false));
}

void drawFavorite(QPainter &g) {
  g.setPen(QColor(150, 100, 0));
  g.setBrush(QColor(250, 200, 30));
  g.drawPath(star({9, 9.5}, 8));
}

void drawLocate(QPainter &g) {
  g.setPen(QPen(kInk, 1.4));
  g.drawLine(3, 3, 3, 15);
  g.drawLine(3, 5, 8, 5);
  g.drawLine(3, 10, 8, 10);
  g.drawLine(3, 15, 8, 15);
  g.setBrush(QColor(70, 130, 200));
  g.drawRect(QRectF(9, 8, 7, 4));
}

void drawPrint(QPainter &g) {
  page(g, QRectF(5.5, 1.5, 7, 6));
  g.setBrush(QColor(170, 170, 170));
  g.drawRoundedRect(QRectF(1.5, 7.5, 15, 6), 1.5, 1.5);
  page(g, QRectF(5.5, 11.5, 7, 5));
}

// A page with a tick: green to mark the topic read, grey to clear the mark.
void drawReadMark(QPainter &g, const QColor &tick) {
  page(g, QRectF(3.5, 1.5, 11, 15));
  g.setPen(QPen(tick, 2.2));
  g.drawPolyline(QPolygonF({QPointF(5.5, 9), QPointF(8, 12), QPointF(13, 5)}));
}
void drawSetRead(QPainter &g) { drawReadMark(g, QColor(0, 140, 0)); }
void drawResetRead(QPainter &g) { drawReadMark(g, QColor(160, 160, 160)); }

void drawComment(QPainter &g) {
  g.setPen(QColor(120, 100, 20));
  g.setBrush(QColor(255, 240, 150));
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(1.5, 2.5, 15, 10), 2, 2);
  bubble.moveTo(5, 12.5);
  bubble.lineTo(5, 16.5);
  bubble.lineTo(9, 12.5);
  g.drawPath(bubble.simplified());
}

void drawSearch(QPainter &g) {
  g.setPen(QPen(kInk, 1.6));
  g.setBrush(QColor(220, 235, 250));
  g.drawEllipse(QPointF(7.5, 7.5), 5, 5);
  g.setPen(QPen(kInk, 2.6));
  g.drawLine(QPointF(11, 11), QPointF(16, 16));
}

void drawCopy(QPainter &g) {
  page(g, QRectF(2.5, 1.5, 9, 11));
  page(g, QRectF(6.5, 5.5, 9, 11));
}

void drawSignSet(QPainter &g) {
  g.setPen(QPen(Qt::white, 1));
  g.setBrush(QColor(200, 30, 30));
  g.drawEllipse(QPointF(5, 5), 4, 4);
  g.setBrush(QColor(250, 200, 0));
  g.drawPolygon(QPolygonF({QPointF(13, 1), QPointF(17, 5), QPointF(13, 9), QPointF(9, 5)}));
  g.setBrush(QColor(30, 90, 180));
  g.drawRect(QRectF(1, 10, 7, 7));
  g.setBrush(QColor(30, 140, 60));
  g.drawRect(QRectF(10, 10, 7, 7));
}

// A triangle pointing up (prior section) or down (next), with a bar on the side it points away from.
void drawSection(QPainter &g, bool prior) {
  g.setPen(kInk);
  g.setBrush(QColor(70, 130, 200));
  if (prior)
    g.drawPolygon(QPolygonF({QPointF(9, 2), QPointF(16, 10), QPointF(2, 10)}));
  else
    g.drawPolygon(QPolygonF({QPointF(9, 16), QPointF(16, 8), QPointF(2, 8)}));
  g.setPen(QPen(kInk, 1.5));
  g.drawLine(3, prior ? 14 : 4, 15, prior ? 14 : 4);
}
void drawSectionPrior(QPainter &g) { drawSection(g, true); }
void drawSectionNext(QPainter &g) { drawSection(g, false); }

void drawTextSize(QPainter &g) {
  QFont font(QStringLiteral("Serif"));
  font.setBold(true);
  font.setPixelSize(15);
  g.setFont(font);
  g.setPen(kAccent);
  g.drawText(QRectF(0, 1, 11, 17), Qt::AlignCenter, QStringLiteral("A"));
  font.setPixelSize(9);
  g.setFont(font);
  g.drawText(QRectF(10, 6, 8, 12), Qt::AlignCenter, QStringLiteral("A"));
}

void drawSpeech(QPainter &g) {
  g.setPen(kInk);
  g.setBrush(QColor(90, 90, 90));
  g.drawPolygon(
      QPolygonF({QPointF(2, 7), QPointF(5, 7), QPointF(9, 3), QPointF(9, 15), QPointF(5, 11), QPointF(2, 11)}));
  g.setBrush(Qt::NoBrush);
  g.setPen(QPen(QColor(70, 130, 200), 1.4));
  g.drawArc(QRectF(7, 5, 6, 8), -60 * 16, 120 * 16);
  g.drawArc(QRectF(7, 2, 10, 14), -60 * 16, 120 * 16);
}

struct Glyph {
  const char *command;
  void (*draw)(QPainter &);
};

const Glyph kGlyphs[] = {
    {cmd::kBack, drawBack},
    {cmd::kNavPrior, drawBack},
    {cmd::kNavNext, drawNext},
    {cmd::kAddToFavorites, drawFavorite},
    {cmd::kLocate, drawLocate},
    {cmd::kPrint, drawPrint},
    {cmd::kSetReaded, drawSetRead},
    {cmd::kResetReaded, drawResetRead},
    {cmd::kDoComment, drawComment},
    {cmd::kSearch, drawSearch},
    {cmd::kCopySel, drawCopy},
    {cmd::kCopyAll, drawCopy},
    {cmd::kShowSet, drawSignSet},
    {cmd::kSectPrior, drawSectionPrior},
    {cmd::kSectNext, drawSectionNext},
    {cmd::kTextSize, drawTextSize},
    {cmd::kSpeech, drawSpeech},
};

}  // namespace

QIcon commandIcon(const QString &name) {
  for (const Glyph &glyph : kGlyphs)
    if (name == QLatin1String(glyph.command)) return paint(glyph.draw);
  return {};
}

}  // namespace vl
