// Text records of the EMF+ player: DrawString and DrawDriverString.
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

#include "formats/metafile/emf_plus_player.h"
#include "formats/metafile/emf_plus_records.h"
#include "formats/metafile/metafile_stroke.h"

namespace vl::mf {

using namespace plus;

namespace {

constexpr qint64 MaxChars = 32768;
// Glyphs placed one by one each cost a text layout.
constexpr qint64 MaxPlacedGlyphs = 4096;
// Text is laid out with a font of this pixel size and scaled to the em size asked for.
constexpr int LayoutPixels = 64;

// Text too small to see, far larger than any device, or squeezed flat in one direction is not
// drawn: the font engine fails on glyphs transformed that far.
bool drawableSize(qreal em, const QTransform &toDevice) {
  const qreal largest = largestScale(toDevice);
  const qreal smallest = largest > 0 ? std::abs(toDevice.determinant()) / largest : 0;
  return em * largest <= 2048 && em * smallest >= 0.5;
}

QFont layoutFont(const FontObj &f) {
  QFont font(f.family.isEmpty() ? QStringLiteral("Sans Serif") : f.family);
  font.setPixelSize(LayoutPixels);
  font.setBold(f.style & 1);
  font.setItalic(f.style & 2);
  font.setUnderline(f.style & 4);
  font.setStrikeOut(f.style & 8);
  return font;
}

// The outlines of `text` laid out in `box` the way QPainter::drawText(box, flags, text) places
// it: broken into lines at words when asked, each line aligned across, the block aligned down,
// underline and strike-out as bars.
QPainterPath textInBox(const QString &text, const QFont &font, const QRectF &box, int flags) {
  QTextLayout layout(text, font);
  QTextOption option(Qt::Alignment(flags & Qt::AlignHorizontal_Mask));
  option.setWrapMode(flags & Qt::TextWordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(box.width());
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  const qreal top = flags & Qt::AlignBottom    ? box.bottom() - height
                    : flags & Qt::AlignVCenter ? box.center().y() - height / 2
                                               : box.top();
  const QPointF origin(box.left(), top);
  QPainterPath path;
  for (const QGlyphRun &run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
      path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i] + origin));
  }
  const QFontMetricsF metrics(font);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const QRectF natural = line.naturalTextRect().translated(origin);
    const qreal baseline = natural.top() + line.ascent();
    if (font.underline())
      path.addRect(natural.left(), baseline + metrics.underlinePos(), natural.width(), metrics.lineWidth());
    if (font.strikeOut())
      path.addRect(natural.left(), baseline - metrics.strikeOutPos(), natural.width(), metrics.lineWidth());
  }
  return path;
}

QString readText(Reader &r, qint64 length) {
  QString text;
  if (length <= 0 || length > MaxChars || length * 2 > r.remaining()) {
    r.fail();
    return text;
  }
  text.reserve(length);
  for (qint64 i = 0; i < length; ++i) text.append(QChar(r.u16()));
  return text;
}

}  // namespace

bool EmfPlusPlayer::drawString(quint16 flags, Reader &r) {
  const Object *o = objectAt(flags & 0xFF);
  const FontObj *font = o ? std::get_if<FontObj>(o) : nullptr;
  const quint32 brushId = r.u32();
  const quint32 formatId = r.u32();
  const quint32 length = r.u32();
  const QRectF layout = r.rectF();
  const QString text = readText(r, length);
  if (!r.ok() || !font) return false;
  const BrushObj brushObj = brush(flags, brushId);
  const QBrush &b = brushObj.brush;
  const Object *fo = objectAt(formatId);
  const StringFormatObj *format = fo ? std::get_if<StringFormatObj>(fo) : nullptr;
  const int align = format ? format->align : 0;
  const int lineAlign = format ? format->lineAlign : 0;
  const bool noWrap = (format && (format->flags & 0x1000)) || layout.width() <= 0;

  qreal em = font->emSize;
  if (font->unit != UnitWorld) {
    const qreal scale = std::sqrt(std::abs((state_.world * pageTransform()).determinant()));
    if (scale <= 0) return true;
    em = em * unitPixels(font->unit, true) / scale;
  }
  if (!(em > 0) || b.style() == Qt::NoBrush || !drawableSize(em, worldToDevice())) return true;
  const qreal k = em / LayoutPixels;
  // The layout box in the scaled font's coordinates; an empty box places the text at its corner.
  const qreal far = 1e6;
  QRectF box(layout.x() / k, layout.y() / k, layout.width() / k, layout.height() / k);
  if (layout.width() <= 0) {
    box.setWidth(far);
    box.moveLeft(box.left() - (align == 1 ? far / 2 : align == 2 ? far : 0));
  }
  if (layout.height() <= 0) {
    box.setHeight(far);
    box.moveTop(box.top() - (lineAlign == 1 ? far / 2 : lineAlign == 2 ? far : 0));
  }
  // Text layout works in fixed point: boxes beyond its range are not laid out.
  if (std::max({std::abs(box.left()), std::abs(box.top()), std::abs(box.right()), std::abs(box.bottom())}) > 1e7)
    return true;
  int qtFlags = (align == 1   ? Qt::AlignHCenter
                 : align == 2 ? Qt::AlignRight
                              : Qt::AlignLeft) |
                (lineAlign == 1   ? Qt::AlignVCenter
                 : lineAlign == 2 ? Qt::AlignBottom
                                  : Qt::AlignTop);
  if (!noWrap) qtFlags |= Qt::TextWordWrap;
  begin();
  if (!brushObj.area.isEmpty()) painter_.setClipPath(brushObj.area, Qt::IntersectClip);  // a brush painting only there
  const QTransform scaled = QTransform::fromScale(k, k);
  const QTransform t = worldToDevice();
  painter_.setTransform(scaled * t);
  if (layout.width() > 0 && layout.height() > 0) painter_.setClipRect(box, Qt::IntersectClip);
  // Filled as outlines, like the driver strings: the font engine's glyph cache fails on some
  // transforms.
  const QPainterPath outlines = scaled.map(textInBox(text, layoutFont(*font), box, qtFlags));
  if (!outlines.isEmpty()) {
    painter_.setTransform(t);
    fillBounded(painter_, outlines, b, t);
  }
  end();
  ++drawn_;
  return true;
}

bool EmfPlusPlayer::drawDriverString(quint16 flags, Reader &r) {
  const Object *o = objectAt(flags & 0xFF);
  const FontObj *font = o ? std::get_if<FontObj>(o) : nullptr;
  const quint32 brushId = r.u32();
  const quint32 options = r.u32();
  const quint32 matrixPresent = r.u32();
  const quint32 count = r.u32();
  const bool realizedAdvance = options & 0x4;
  if (!realizedAdvance && count > MaxPlacedGlyphs) return false;
  const QString text = readText(r, count);
  if (!r.ok()) return false;
  const QPolygonF positions = readPoints(r, realizedAdvance ? 1 : count, false, false);
  const QTransform matrix = matrixPresent ? r.matrix() : QTransform();
  if (!r.ok() || !font) return false;
  // Glyph indexes name glyphs of one font file: they are drawn only when that very family is
  // here (a substitute numbers its glyphs differently and would show the wrong letters).
  const bool glyphIndexes = !(options & 0x1);
  const QFont letters = layoutFont(*font);
  QRawFont raw;
  if (glyphIndexes) {
    if (font->family.isEmpty() || QFontInfo(letters).family().compare(font->family, Qt::CaseInsensitive) != 0)
      return true;
    raw = QRawFont::fromFont(letters);
    if (!raw.isValid()) return true;
  }
  const BrushObj brushObj = brush(flags, brushId);
  const QBrush &b = brushObj.brush;
  qreal em = font->emSize;
  if (font->unit != UnitWorld) {
    const qreal scale = std::sqrt(std::abs((state_.world * pageTransform()).determinant()));
    if (scale <= 0) return true;
    em = em * unitPixels(font->unit, true) / scale;
  }
  if (!(em > 0) || b.style() == Qt::NoBrush || !drawableSize(em, matrix * worldToDevice())) return true;
  const qreal k = em / LayoutPixels;
  begin();
  if (!brushObj.area.isEmpty()) painter_.setClipPath(brushObj.area, Qt::IntersectClip);  // a brush painting only there
  const QTransform t = worldToDevice();
  // Glyphs by index and characters are filled as outlines (in world units), like any shape: the
  // font engine's glyph cache fails on some transforms (FreeType cannot render them and Qt then
  // reads a null bitmap).
  QPainterPath outlines;
  const auto addGlyph = [&](quint32 glyph, QPointF layoutOrigin, const QTransform &toWorld) {
    outlines.addPath(toWorld.map(raw.pathForGlyph(glyph).translated(layoutOrigin)));
  };
  // Characters likewise: the outlines of the layout font's letters.
  const auto addText = [&](const QString &chars, const QTransform &toWorld) {
    QPainterPath path;
    path.addText(QPointF(0, 0), letters, chars);
    outlines.addPath(toWorld.map(path));
  };
  QList<quint32> glyphs;
  if (glyphIndexes)
    for (const QChar c : text) glyphs.append(c.unicode());
  if (realizedAdvance) {
    // Each glyph is placed at the previous one's advance.
    const QPointF origin = positions[0];
    const QTransform toWorld = QTransform::fromScale(k, k) * matrix * QTransform::fromTranslate(origin.x(), origin.y());
    if (glyphIndexes) {
      const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
      QPointF pen;
      for (qsizetype i = 0; i < glyphs.size() && i < advances.size(); ++i) {
        addGlyph(glyphs[i], pen, toWorld);
        pen += advances[i];
      }
    } else {
      addText(text, toWorld);
    }
  } else {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QPointF at = positions[i];
      const QTransform toWorld = QTransform::fromScale(k, k) * matrix * QTransform::fromTranslate(at.x(), at.y());
      if (glyphIndexes) {
        addGlyph(glyphs[i], QPointF(0, 0), toWorld);
        continue;
      }
      addText(QString(text[i]), toWorld);
    }
  }
  if (!outlines.isEmpty()) {
    painter_.setTransform(t);
    fillBounded(painter_, outlines, b, t);
  }
  end();
  ++drawn_;
  return true;
}

}  // namespace vl::mf
