#include "formats/metafile/emf_plus_objects.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "formats/metafile/emf_plus_gradient.h"
#include "formats/metafile/emf_plus_records.h"
#include "formats/metafile/metafile.h"

namespace vl::mf::plus {
namespace {

constexpr int MaxRegionDepth = 32;
// Combining paths costs more with every node: regions of more nodes are not drawn.
constexpr int MaxRegionNodes = 256;
constexpr qreal MaxCoordinate = 1e9;

qint64 relativeCoordinate(Reader &r) {
  const quint8 first = r.u8();
  if (first & 0x80) {
    const qint32 v = ((first & 0x7F) << 8) | r.u8();
    return v & 0x4000 ? v - 0x8000 : v;
  }
  return first & 0x40 ? qint32(first) - 0x80 : first;
}

// The positions that open a gradient's preset colours or blend factors: a count, then that many
// positions, each followed later by a colour or a factor (4 bytes). Empty, and the reader failed,
// when there are none or not room for them all.
QList<qreal> readBlendPositions(Reader &r) {
  const quint32 n = r.u32();
  if (n == 0 || n > quint64(r.remaining()) / 8) {
    r.fail();
    return {};
  }
  QList<qreal> positions;
  for (quint32 i = 0; i < n; ++i) positions.append(r.f32());
  return positions;
}

// Preset colours or blend factors following a linear gradient brush's fixed part.
void readGradientStops(Reader &r, quint32 flags, QGradient &g, const QColor &start, const QColor &end) {
  if (!(flags & (BrushPresetColors | BrushBlendFactorsH | BrushBlendFactorsV))) return;
  const QList<qreal> positions = readBlendPositions(r);
  for (const qreal pos : positions) {
    const QColor c = flags & BrushPresetColors ? argbColor(r.u32()) : lerp(start, end, r.f32());
    g.setColorAt(std::clamp<qreal>(pos, 0, 1), c);
  }
}

// Preset colours or blend factors of a path gradient, turned to run from the centre (0) to the
// boundary (1): in the record they run from the boundary to the centre.
void readPathBlend(Reader &r, quint32 flags, PathGradient &g) {
  if (!(flags & (BrushPresetColors | BrushBlendFactorsH))) return;
  QList<qreal> positions = readBlendPositions(r);
  for (qreal &pos : positions) pos = std::clamp<qreal>(1 - pos, 0, 1);
  if (flags & BrushPresetColors) {
    QGradient stops;
    for (const qreal pos : positions) stops.setColorAt(pos, argbColor(r.u32()));
    g.presets = stops.stops();
  } else {
    for (const qreal pos : positions) g.centreShare.append(QPointF(pos, std::clamp<qreal>(r.f32(), 0, 1)));
    std::stable_sort(g.centreShare.begin(), g.centreShare.end(),
                     [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
  }
}

// Our 8 x 8 drawings of the hatch styles from 6 on (a row's bit 7 is its left pixel): shades
// of 5 to 90 per cent, diagonals, lines, dashes, confetti, bricks, grids and diamonds.
const std::uint8_t *hatchRows(quint32 style) {
  static const std::uint8_t rows[][8] = {
      {0x80, 0, 0, 0, 0x08, 0, 0, 0},                    // 5 %
      {0x80, 0, 0x08, 0, 0x80, 0, 0x08, 0},              // 10 %
      {0x88, 0x20, 0x88, 0x02, 0x88, 0x20, 0x88, 0x02},  // 20 %
      {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},  // 25 %
      {0xAA, 0x44, 0x88, 0x11, 0xAA, 0x44, 0x88, 0x11},  // 30 %
      {0xAA, 0x55, 0xAA, 0x11, 0xAA, 0x55, 0xAA, 0x11},  // 40 %
      {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},  // 50 %
      {0x55, 0xAA, 0x55, 0xEE, 0x55, 0xAA, 0x55, 0xEE},  // 60 %
      {0x55, 0xBB, 0x77, 0xEE, 0x55, 0xBB, 0x77, 0xEE},  // 70 %
      {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD},  // 75 %
      {0x77, 0xDF, 0x77, 0xFD, 0x77, 0xDF, 0x77, 0xFD},  // 80 %
      {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},  // 90 %
      {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},  // light downward diagonal
      {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},  // light upward diagonal
      {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99},  // dark downward diagonal
      {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99},  // dark upward diagonal
      {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83},  // wide downward diagonal
      {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1},  // wide upward diagonal
      {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},  // light vertical
      {0xFF, 0, 0, 0, 0xFF, 0, 0, 0},                    // light horizontal
      {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA},  // narrow vertical
      {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0},              // narrow horizontal
      {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},  // dark vertical
      {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},              // dark horizontal
      {0, 0, 0x88, 0x44, 0x22, 0x11, 0, 0},              // dashed downward diagonal
      {0, 0, 0x11, 0x22, 0x44, 0x88, 0, 0},              // dashed upward diagonal
      {0xF0, 0, 0, 0, 0x0F, 0, 0, 0},                    // dashed horizontal
      {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08},  // dashed vertical
      {0x80, 0x08, 0x40, 0x02, 0x10, 0x01, 0x20, 0x04},  // small confetti
      {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D},  // large confetti
      {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18},  // zigzag
      {0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03},  // wave
      {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81},  // diagonal brick
      {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},  // horizontal brick
      {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51},  // weave
      {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0},  // plaid
      {0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01},  // divot
      {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00},  // dotted grid
      {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00},  // dotted diamond
      {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01},  // shingle
      {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99},  // trellis
      {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8},  // sphere
      {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // small grid
      {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33},  // small checker board
      {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},  // large checker board
      {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41, 0x80},  // outlined diamond
      {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00},  // solid diamond
  };
  constexpr quint32 first = 6, count = sizeof rows / sizeof rows[0];
  static_assert(count == 47, "styles 6 to 52");
  return style >= first && style < first + count ? rows[style - first] : nullptr;
}

// The area a path gradient's texture covers: the boundary's bounds and as much again around
// them, clear, so that the texture's tiles do not show next to the boundary.
QRectF gradientArea(const QRectF &bounds) {
  return bounds.adjusted(-bounds.width(), -bounds.height(), bounds.width(), bounds.height());
}

QGradient::Spread spread(qint32 wrap) {
  switch (wrap) {
    case 0: return QGradient::RepeatSpread;
    case 4: return QGradient::PadSpread;
    default: return QGradient::ReflectSpread;
  }
}

QPainterPath combined(const QPainterPath &a, const QPainterPath &b, quint32 mode) {
  switch (mode) {
    case NodeAnd: return a.intersected(b);
    case NodeUnion: return a.united(b);
    case NodeXor: return a.united(b).subtracted(a.intersected(b));
    case NodeExclude: return a.subtracted(b);
    default: return b.subtracted(a);  // complement: b outside a
  }
}

bool readRegionNode(Reader &r, RegionObj &out, int depth, int &nodes, const QRectF &huge) {
  if (depth > MaxRegionDepth || ++nodes > MaxRegionNodes || !r.ok()) return false;
  const quint32 type = r.u32();
  switch (type) {
    case NodeAnd:
    case NodeUnion:
    case NodeXor:
    case NodeExclude:
    case NodeComplement: {
      RegionObj left, right;
      if (!readRegionNode(r, left, depth + 1, nodes, huge) || !readRegionNode(r, right, depth + 1, nodes, huge))
        return false;
      if (left.infinite && right.infinite && (type == NodeAnd || type == NodeUnion)) {
        out.infinite = true;
        return true;
      }
      out.path = combined(regionPath(left, huge), regionPath(right, huge), type);
      return true;
    }
    case NodeRect: {
      const QRectF rect = r.rectF();
      out.path.addRect(rect.normalized());
      return r.ok();
    }
    case NodePath: {
      Reader sub = r.sized();
      return r.ok() && readPath(sub, out.path);
    }
    case NodeEmpty: return true;
    case NodeInfinite: out.infinite = true; return true;
    default: return false;
  }
}

}  // namespace

bool Reader::need(qint64 n) {
  if (!ok_ || n < 0 || n > b_.size() - pos_) ok_ = false;
  return ok_;
}

quint8 Reader::u8() {
  if (!need(1)) return 0;
  return b_.u8(pos_++);
}

quint16 Reader::u16() {
  if (!need(2)) return 0;
  pos_ += 2;
  return b_.u16(pos_ - 2);
}

quint32 Reader::u32() {
  if (!need(4)) return 0;
  pos_ += 4;
  return b_.u32(pos_ - 4);
}

qreal Reader::f32() {
  if (!need(4)) return 0;
  const float f = b_.f32(pos_);
  pos_ += 4;
  if (!std::isfinite(f) || std::abs(f) > MaxCoordinate) {
    ok_ = false;
    return 0;
  }
  return f;
}

QPointF Reader::pointF() {
  const qreal x = f32();
  return QPointF(x, f32());
}

QRectF Reader::rectF() {
  const qreal x = f32(), y = f32(), w = f32();
  return QRectF(x, y, w, f32());
}

QRectF Reader::rect(bool compressed) {
  if (!compressed) return rectF();
  const qreal x = i16(), y = i16(), w = i16();
  return QRectF(x, y, w, i16());
}

QTransform Reader::matrix() {
  const qreal m11 = f32(), m12 = f32(), m21 = f32(), m22 = f32(), dx = f32();
  return QTransform(m11, m12, m21, m22, dx, f32());
}

QByteArrayView Reader::bytes(qint64 n) {
  if (!need(n)) return {};
  pos_ += n;
  return data_.sliced(pos_ - n, n);
}

QColor argbColor(quint32 v) { return QColor::fromRgba(v); }

QPolygonF readPoints(Reader &r, qint64 count, bool compressed, bool relative) {
  // Every point takes at least two bytes.
  if (count <= 0 || count > r.remaining() / 2) {
    r.fail();
    return {};
  }
  QPolygonF points;
  points.reserve(count);
  QPointF last;
  for (qint64 i = 0; i < count && r.ok(); ++i) {
    if (relative) {
      const qint64 dx = relativeCoordinate(r);
      last += QPointF(dx, relativeCoordinate(r));
      points.append(last);
    } else if (compressed) {
      const qreal x = r.i16();
      points.append(QPointF(x, r.i16()));
    } else {
      points.append(r.pointF());
    }
  }
  return r.ok() ? points : QPolygonF();
}

bool readPathPoints(Reader &r, QPolygonF &points, QByteArray &types) {
  r.u32();  // version
  const quint32 count = r.u32();
  const quint32 flags = r.u32();
  if (!r.ok() || count > quint64(r.remaining())) return false;
  points.clear();
  types.clear();
  if (count == 0) return true;
  points = readPoints(r, count, flags & PathCompressed, flags & PathRelative);
  if (points.size() != qsizetype(count)) return false;
  types.reserve(count);
  while (types.size() < qsizetype(count) && r.ok()) {
    if (flags & PathRle) {
      const quint8 run = r.u8() & 0x3F;
      const quint8 type = r.u8();
      for (int i = 0; i < run && types.size() < qsizetype(count); ++i) types.append(char(type));
      if (run == 0) r.fail();
    } else {
      types.append(char(r.u8()));
    }
  }
  return r.ok();
}

QPainterPath pathOf(const QPolygonF &points, const QByteArray &types) {
  QPainterPath path;
  for (qsizetype i = 0; i < points.size() && i < types.size(); ++i) {
    const quint8 t = quint8(types[i]);
    qsizetype last = i;
    switch (t & 0x07) {
      case 0: path.moveTo(points[i]); break;
      case 3:
        if (i + 2 < points.size()) {
          if (path.elementCount() == 0) path.moveTo(points[i]);
          path.cubicTo(points[i], points[i + 1], points[i + 2]);
          last = i + 2;
          break;
        }
        [[fallthrough]];
      default:
        if (path.elementCount() == 0)
          path.moveTo(points[i]);
        else
          path.lineTo(points[i]);
        break;
    }
    if (quint8(types[last]) & 0x80) path.closeSubpath();
    i = last;
  }
  return path;
}

bool readPath(Reader &r, QPainterPath &path) {
  QPolygonF points;
  QByteArray types;
  if (!readPathPoints(r, points, types)) return false;
  path = pathOf(points, types);
  return true;
}

bool readBrush(Reader &r, BrushObj &out) {
  out = BrushObj{};
  QBrush &brush = out.brush;
  r.u32();  // version
  const quint32 type = r.u32();
  if (!r.ok()) return false;
  switch (type) {
    case SolidBrush: brush = QBrush(argbColor(r.u32())); break;
    case HatchBrush: {
      const quint32 style = r.u32();
      const QColor fore = argbColor(r.u32());
      const QColor back = argbColor(r.u32());
      static const Qt::BrushStyle basic[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      // The background shows between the hatch lines: drawn as a texture of both colours.
      QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
      tile.fill(back);
      if (style < 6) {
        QPainter p(&tile);
        p.fillRect(tile.rect(), QBrush(fore, basic[style]));
        p.end();
      } else if (const std::uint8_t *rows = hatchRows(style)) {
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            if (rows[y] & (0x80 >> x)) tile.setPixelColor(x, y, fore);
      } else {
        tile.fill(lerp(back, fore, 0.5));  // an unknown pattern: the average of both colours
      }
      brush = QBrush(tile);
      break;
    }
    case LinearGradientBrush: {
      const quint32 flags = r.u32();
      const qint32 wrap = r.i32();
      const QRectF rect = r.rectF();
      const QColor start = argbColor(r.u32());
      const QColor end = argbColor(r.u32());
      r.u32();
      r.u32();
      const QTransform transform = flags & BrushTransform ? r.matrix() : QTransform();
      QLinearGradient g(rect.topLeft(), rect.topRight());
      if (rect.width() == 0) g = QLinearGradient(rect.topLeft(), rect.bottomLeft());
      g.setColorAt(0, start);
      g.setColorAt(1, end);
      readGradientStops(r, flags, g, start, end);
      g.setSpread(spread(wrap));
      brush = QBrush(g);
      brush.setTransform(transform);
      break;
    }
    case PathGradientBrush: {
      const quint32 flags = r.u32();
      r.i32();  // wrap mode: nothing is painted outside the boundary
      PathGradient g;
      g.centreColour = argbColor(r.u32());
      g.centre = r.pointF();
      const quint32 surrounding = r.u32();
      if (surrounding > quint64(r.remaining()) / 4) return false;
      QList<QColor> surround;
      for (quint32 i = 0; i < surrounding; ++i) surround.append(argbColor(r.u32()));
      QPolygonF points;
      QByteArray types;
      if (flags & BrushPath) {
        Reader sub = r.sized();
        if (!r.ok() || !readPathPoints(sub, points, types)) return false;
      } else {
        // A closed polygon: a start, then lines, the last closing the figure.
        points = readPoints(r, r.u32(), false, false);
        if (!points.isEmpty()) {
          types = QByteArray(1, '\0') + QByteArray(points.size() - 1, '\1');
          types.back() = char(0x81);
        }
      }
      if (!r.ok()) return false;
      const QPainterPath boundary = pathOf(points, types);
      if (boundary.isEmpty()) {
        brush = QBrush();  // no boundary: nothing to paint
        break;
      }
      const QTransform transform = flags & BrushTransform ? r.matrix() : QTransform();
      readPathBlend(r, flags, g);
      if (flags & BrushFocusScales) {
        // A count (2) and the scales across and down, each between 0 and 1.
        if (r.u32() == 2) {
          const qreal x = r.f32(), y = r.f32();
          g.focusX = std::clamp<qreal>(x, 0, 0.999);
          g.focusY = std::clamp<qreal>(y, 0, 0.999);
        }
      }
      if (!r.ok()) return false;
      boundaryFigures(g, points, types, surround);
      const QRectF bounds = boundary.boundingRect(), area = gradientArea(bounds);
      // Nothing is painted outside the boundary: fills are cut to it, at the device's resolution.
      out.area = transform.map(boundary);
      if (const QImage image = pathGradientImage(g, boundary, area); !image.isNull()) {
        // Drawn into a texture whose clear surround leaves the outside unpainted also where the
        // cut is coarser (pens and text are clipped to the pixel).
        brush = QBrush(image);
        brush.setTransform(QTransform::fromScale(area.width() / image.width(), area.height() / image.height()) *
                           QTransform::fromTranslate(area.left(), area.top()) * transform);
        break;
      }
      // A boundary that cannot be drawn so: an elliptical gradient over its bounds, out to the
      // first boundary colour.
      const QColor outer = surround.isEmpty() ? g.centreColour : surround.first();
      QRadialGradient radial(QPointF(0, 0), 1);
      if (!g.presets.isEmpty()) {
        radial.setStops(g.presets);
      } else {
        for (int i = 0; i <= 8; ++i) radial.setColorAt(i / 8.0, g.colourAt(outer, i / 8.0));
      }
      const QPointF c = g.centre;
      const qreal rx = std::max<qreal>(std::max(c.x() - bounds.left(), bounds.right() - c.x()), 1e-3);
      const qreal ry = std::max<qreal>(std::max(c.y() - bounds.top(), bounds.bottom() - c.y()), 1e-3);
      brush = QBrush(radial);
      brush.setTransform(QTransform::fromScale(rx, ry) * QTransform::fromTranslate(c.x(), c.y()) * transform);
      break;
    }
    case TextureBrush: {
      const quint32 flags = r.u32();
      const qint32 wrap = r.i32();
      const QTransform transform = flags & BrushTransform ? r.matrix() : QTransform();
      ImageObj image;
      if (!readImage(r, image)) return false;
      QImage tile = image.bitmap;
      if (tile.isNull() && !image.metafile.isEmpty()) {
        const QSizeF size = image.bounds.size().boundedTo(QSizeF(512, 512));
        tile = renderMetafileImage(image.metafile, size.toSize());
      }
      if (tile.isNull()) return false;
      if (wrap == WrapClamp) {
        // Drawn once: the brush still tiles, but only the picture's own area is painted.
        QPainterPath picture;
        picture.addRect(QRectF(tile.rect()));
        out.area = transform.map(picture);
      }
      brush = QBrush(wrapTile(tile, wrap));
      brush.setTransform(transform);
      break;
    }
    default: return false;
  }
  return r.ok();
}

QImage wrapTile(const QImage &tile, int wrap) {
  const bool flipX = wrap == WrapTileFlipX || wrap == WrapTileFlipXY,
             flipY = wrap == WrapTileFlipY || wrap == WrapTileFlipXY;
  // Large pictures tile unmirrored rather than grow fourfold.
  if (!(flipX || flipY) || qint64(tile.width()) * tile.height() > 4 * 1024 * 1024) return tile;
  QImage mirrored(tile.width() * (flipX ? 2 : 1), tile.height() * (flipY ? 2 : 1), QImage::Format_ARGB32_Premultiplied);
  mirrored.fill(Qt::transparent);
  QPainter p(&mirrored);
  p.drawImage(0, 0, tile);
  if (flipX) p.drawImage(tile.width(), 0, tile.mirrored(true, false));
  if (flipY) p.drawImage(0, tile.height(), tile.mirrored(false, true));
  if (flipX && flipY) p.drawImage(tile.width(), tile.height(), tile.mirrored(true, true));
  p.end();
  return mirrored;
}

QPainterPath regionPath(const RegionObj &region, const QRectF &huge) {
  if (!region.infinite) return region.path;
  QPainterPath all;
  all.addRect(huge);
  return all;
}

Object readObject(int type, QByteArrayView data) {
  Reader r(data);
  switch (type) {
    case BrushObject: {
      BrushObj brush;
      if (readBrush(r, brush)) return brush;
      break;
    }
    case PenObject: {
      r.u32();  // version
      r.u32();  // type
      const quint32 flags = r.u32();
      PenObj pen;
      pen.unit = int(r.u32());
      pen.width = std::abs(r.f32());
      QPen &p = pen.pen;
      p.setCapStyle(Qt::FlatCap);
      p.setJoinStyle(Qt::MiterJoin);
      p.setMiterLimit(10);
      if (flags & PenTransform) pen.transform = r.matrix();
      const auto cap = [](qint32 c) {
        switch (c) {
          case 1: return Qt::SquareCap;
          case 2: return Qt::RoundCap;
          default: return Qt::FlatCap;  // also under the anchor shapes
        }
      };
      if (flags & PenStartCap) {
        const qint32 c = r.i32();
        p.setCapStyle(cap(c));
        pen.startShape = anchorShape(c);
      }
      if (flags & PenEndCap) {
        const qint32 c = r.i32();
        if (!(flags & PenStartCap)) p.setCapStyle(cap(c));
        pen.endShape = anchorShape(c);
      }
      if (flags & PenJoin) {
        switch (r.u32()) {
          case 1: p.setJoinStyle(Qt::BevelJoin); break;
          case 2: p.setJoinStyle(Qt::RoundJoin); break;
          default: p.setJoinStyle(Qt::MiterJoin); break;
        }
      }
      if (flags & PenMiterLimit) p.setMiterLimit(std::clamp<qreal>(r.f32(), 1, 100));
      qint32 style = 0;
      if (flags & PenLineStyle) style = r.i32();
      if (flags & PenDashedLineCap) r.i32();
      if (flags & PenDashedLineOffset) p.setDashOffset(std::clamp<qreal>(r.f32(), -1000, 1000));
      QList<qreal> custom;
      if (flags & PenDashedLine) {
        const quint32 n = r.u32();
        if (n > 64 || n > quint64(r.remaining()) / 4) return {};
        for (quint32 i = 0; i < n; ++i) custom.append(std::max<qreal>(std::abs(r.f32()), 0.01));
        if (custom.size() % 2) custom.append(custom.last());
      }
      switch (style) {
        case 1: p.setDashPattern({3, 1}); break;
        case 2: p.setDashPattern({1, 1}); break;
        case 3: p.setDashPattern({3, 1, 1, 1}); break;
        case 4: p.setDashPattern({3, 1, 1, 1, 1, 1}); break;
        case 5:
          if (!custom.isEmpty()) p.setDashPattern(custom);
          break;
        default: break;
      }
      if (flags & PenNonCenter) r.i32();
      if (flags & PenCompoundLine) {
        // Increasing fractions from 0 to 1, taken in pairs; any other array leaves the line plain.
        const quint32 n = r.u32();
        if (n > quint64(r.remaining()) / 4) return {};
        const Bytes raw(r.bytes(qint64(n) * 4));
        QList<qreal> fractions;
        bool sound = n >= 2 && n <= 64;
        for (quint32 i = 0; i < n && sound; ++i) {
          const qreal f = raw.f32(qint64(i) * 4);
          if (!(f >= 0 && f <= 1) || (!fractions.isEmpty() && f < fractions.last())) sound = false;
          fractions.append(f);
        }
        if (fractions.size() % 2) fractions.removeLast();
        if (sound) pen.compound = fractions;
      }
      // A damaged custom cap leaves that end plain.
      const auto customCap = [&r](LineEndShape &shape) {
        Reader sub = r.sized();
        if (!r.ok() || !readCustomCap(sub, shape)) shape = {};
      };
      if (flags & PenCustomStartCap) customCap(pen.startShape);
      if (flags & PenCustomEndCap) customCap(pen.endShape);
      BrushObj brush;
      if (!r.ok() || !readBrush(r, brush)) return {};
      p.setBrush(brush.brush);
      pen.brushArea = brush.area;
      return pen;
    }
    case PathObject: {
      QPainterPath path;
      if (readPath(r, path)) return path;
      break;
    }
    case RegionObject: {
      r.u32();  // version
      r.u32();  // node count
      RegionObj region;
      int nodes = 0;
      if (readRegionNode(r, region, 0, nodes,
                         QRectF(-MaxCoordinate, -MaxCoordinate, 2 * MaxCoordinate, 2 * MaxCoordinate)))
        return region;
      break;
    }
    case ImageObject: {
      ImageObj image;
      if (readImage(r, image)) return image;
      break;
    }
    case FontObject: {
      r.u32();  // version
      FontObj font;
      font.emSize = r.f32();
      font.unit = int(r.u32());
      font.style = r.i32();
      r.u32();
      const quint32 length = r.u32();
      if (!r.ok() || length > 256 || length * 2 > quint64(r.remaining())) break;
      for (quint32 i = 0; i < length; ++i) {
        const quint16 c = r.u16();
        if (c == 0) break;
        font.family.append(QChar(c));
      }
      if (font.emSize > 0) return font;
      break;
    }
    case StringFormatObject: {
      r.u32();  // version
      StringFormatObj format;
      format.flags = r.u32();
      r.u32();  // language
      format.align = int(std::min<quint32>(r.u32(), 2));
      format.lineAlign = int(std::min<quint32>(r.u32(), 2));
      if (r.ok()) return format;
      break;
    }
    case ImageAttributesObject: {
      r.u32();  // version
      r.u32();
      ImageAttributesObj attributes;
      const quint32 wrap = r.u32();
      attributes.clampColor = argbColor(r.u32());
      r.i32();  // object clamp
      if (r.ok() && wrap <= WrapClamp) {
        attributes.wrap = int(wrap);
        return attributes;
      }
      break;
    }
    default: break;
  }
  return {};
}

}  // namespace vl::mf::plus
