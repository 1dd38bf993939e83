#include "formats/metafile/emf_plus_objects.h"

#include <QBuffer>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstring>

#include "formats/metafile/emf_plus_records.h"
#include "formats/metafile/metafile.h"

namespace vl::mf::plus {
namespace {

// Bitmaps larger than this are not decoded (4096 x 4096).
constexpr qint64 MaxImagePixels = 16 * 1024 * 1024;
constexpr int MaxRegionDepth = 32;
// Combining paths costs more with every node: regions of more nodes are not drawn.
constexpr int MaxRegionNodes = 256;
constexpr qreal MaxCoordinate = 1e9;

enum PixelFormat : quint32 {
  Indexed1 = 0x00030101, Indexed4 = 0x00030402, Indexed8 = 0x00030803, Gray16 = 0x00101004,
  Rgb555 = 0x00021005, Rgb565 = 0x00021006, Argb1555 = 0x00061007, Rgb24 = 0x00021808,
  Rgb32 = 0x00022009, Argb32 = 0x0026200A, Pargb32 = 0x000E200B,
};
constexpr quint32 PixelFormatIndexed = 0x00010000;

qint64 relativeCoordinate(Reader &r) {
  const quint8 first = r.u8();
  if (first & 0x80) {
    const qint32 v = ((first & 0x7F) << 8) | r.u8();
    return v & 0x4000 ? v - 0x8000 : v;
  }
  return first & 0x40 ? qint32(first) - 0x80 : first;
}

QColor lerp(const QColor &a, const QColor &b, qreal t) {
  t = std::clamp<qreal>(t, 0, 1);
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Preset colours or blend factors following a gradient brush's fixed part. `reversed` puts position
// 0 at the gradient's end (path gradients count from the boundary to the centre).
void readGradientStops(Reader &r, quint32 flags, QGradient &g, const QColor &start, const QColor &end, bool reversed) {
  const auto put = [&](qreal pos, const QColor &c) { g.setColorAt(std::clamp<qreal>(reversed ? 1 - pos : pos, 0, 1), c); };
  if (flags & BrushPresetColors) {
    const quint32 n = r.u32();
    if (n == 0 || n > quint64(r.remaining()) / 8) return r.fail();
    QList<qreal> positions;
    for (quint32 i = 0; i < n; ++i) positions.append(r.f32());
    for (quint32 i = 0; i < n; ++i) put(positions[i], argbColor(r.u32()));
  } else if (flags & (BrushBlendFactorsH | BrushBlendFactorsV)) {
    const quint32 n = r.u32();
    if (n == 0 || n > quint64(r.remaining()) / 8) return r.fail();
    QList<qreal> positions;
    for (quint32 i = 0; i < n; ++i) positions.append(r.f32());
    for (quint32 i = 0; i < n; ++i) put(positions[i], lerp(start, end, r.f32()));
  }
}

QGradient::Spread spread(qint32 wrap) {
  switch (wrap) {
    case 0: return QGradient::RepeatSpread;
    case 4: return QGradient::PadSpread;
    default: return QGradient::ReflectSpread;
  }
}

QImage decodeCompressed(QByteArrayView data) {
  QByteArray format;
  if (data.startsWith("\x89PNG")) format = "png";
  else if (data.startsWith("\xFF\xD8")) format = "jpeg";
  else if (data.startsWith("GIF8")) format = "gif";
  else if (data.startsWith("BM")) format = "bmp";
  else return {};
  QByteArray copy = data.toByteArray();
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  if (size.isEmpty() || qint64(size.width()) * size.height() > MaxImagePixels) return {};
  reader.setAllocationLimit(int(MaxImagePixels * 4 / (1024 * 1024)) + 1);
  return reader.read();
}

QImage decodePixels(Reader &r, qint32 w, qint32 h, qint32 stride, quint32 format) {
  QList<QRgb> palette;
  if (format & PixelFormatIndexed) {
    r.u32();  // palette style
    const quint32 n = r.u32();
    if (n > 256 || n > quint64(r.remaining()) / 4) return {};
    for (quint32 i = 0; i < n; ++i) palette.append(argbColor(r.u32()).rgba());
  }
  const int bits = int((format >> 8) & 0xFF);
  if (bits == 0 || qint64(w) * bits > qint64(std::abs(qint64(stride))) * 8) return {};
  const qint64 absStride = std::abs(qint64(stride));
  if (absStride * h > r.remaining()) return {};
  const QByteArrayView pixels = r.bytes(absStride * h);
  const auto row = [&](int y) {
    const qint64 line = stride < 0 ? h - 1 - y : y;
    return reinterpret_cast<const uchar *>(pixels.data()) + line * absStride;
  };
  QImage image;
  switch (format) {
    case Argb32: case Pargb32: case Rgb32: {
      image = QImage(w, h, format == Argb32 ? QImage::Format_ARGB32
                                            : format == Pargb32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
      if (image.isNull()) return {};
      for (int y = 0; y < h; ++y) {
        const uchar *src = row(y);
        QRgb *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
          const uchar *p = src + 4 * x;
          dst[x] = qRgba(p[2], p[1], p[0], format == Rgb32 ? 0xFF : p[3]);
        }
        if (format == Pargb32)  // premultiplied values never exceed their alpha
          for (int x = 0; x < w; ++x) {
            const int a = qAlpha(dst[x]);
            dst[x] = qRgba(std::min(qRed(dst[x]), a), std::min(qGreen(dst[x]), a), std::min(qBlue(dst[x]), a), a);
          }
      }
      return image;
    }
    case Rgb24: case Rgb555: case Rgb565: case Argb1555: case Gray16: {
      image = QImage(w, h, format == Argb1555 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      if (image.isNull()) return {};
      for (int y = 0; y < h; ++y) {
        const uchar *src = row(y);
        QRgb *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
          if (format == Rgb24) {
            dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            continue;
          }
          const quint16 v = quint16(src[2 * x] | (src[2 * x + 1] << 8));
          const auto five = [](int c) { return (c << 3) | (c >> 2); };
          switch (format) {
            case Rgb565: dst[x] = qRgb(five(v >> 11), ((v >> 5) & 0x3F) << 2 | ((v >> 9) & 3), five(v & 0x1F)); break;
            case Gray16: dst[x] = qRgb(v >> 8, v >> 8, v >> 8); break;
            default:
              dst[x] = qRgba(five((v >> 10) & 0x1F), five((v >> 5) & 0x1F), five(v & 0x1F),
                             format == Argb1555 && !(v & 0x8000) ? 0 : 0xFF);
              break;
          }
        }
      }
      return image;
    }
    case Indexed1: case Indexed4: case Indexed8: {
      image = QImage(w, h, QImage::Format_ARGB32);
      if (image.isNull()) return {};
      for (int y = 0; y < h; ++y) {
        const uchar *src = row(y);
        QRgb *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
          int index = 0;
          if (bits == 1) index = (src[x / 8] >> (7 - x % 8)) & 1;
          else if (bits == 4) index = (src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
          else index = src[x];
          dst[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
        }
      }
      return image;
    }
    default:
      return {};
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
    case NodeAnd: case NodeUnion: case NodeXor: case NodeExclude: case NodeComplement: {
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
      const quint32 size = r.u32();
      if (size > quint64(r.remaining())) return false;
      Reader sub(r.bytes(size));
      return readPath(sub, out.path);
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

bool readPath(Reader &r, QPainterPath &path) {
  r.u32();  // version
  const quint32 count = r.u32();
  const quint32 flags = r.u32();
  if (!r.ok() || count > quint64(r.remaining())) return false;
  path = QPainterPath();
  if (count == 0) return true;
  const QPolygonF points = readPoints(r, count, flags & PathCompressed, flags & PathRelative);
  if (points.size() != qsizetype(count)) return false;
  QByteArray types;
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
  if (!r.ok()) return false;
  for (qsizetype i = 0; i < points.size(); ++i) {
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
        if (path.elementCount() == 0) path.moveTo(points[i]);
        else path.lineTo(points[i]);
        break;
    }
    if (quint8(types[last]) & 0x80) path.closeSubpath();
    i = last;
  }
  return true;
}

bool readBrush(Reader &r, QBrush &brush) {
  r.u32();  // version
  const quint32 type = r.u32();
  if (!r.ok()) return false;
  switch (type) {
    case SolidBrush: brush = QBrush(argbColor(r.u32())); break;
    case HatchBrush: {
      const quint32 style = r.u32();
      const QColor fore = argbColor(r.u32());
      const QColor back = argbColor(r.u32());
      static const Qt::BrushStyle basic[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      if (style < 6) {
        // The background shows between the hatch lines: drawn as a texture of both colours.
        QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
        tile.fill(back);
        QPainter p(&tile);
        p.fillRect(tile.rect(), QBrush(fore, basic[style]));
        p.end();
        brush = QBrush(tile);
      } else {
        brush = QBrush(lerp(back, fore, 0.5));  // dotted and woven patterns: their average colour
      }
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
      readGradientStops(r, flags, g, start, end, false);
      g.setSpread(spread(wrap));
      brush = QBrush(g);
      brush.setTransform(transform);
      break;
    }
    case PathGradientBrush: {
      const quint32 flags = r.u32();
      const qint32 wrap = r.i32();
      const QColor center = argbColor(r.u32());
      const QPointF centerPoint = r.pointF();
      const quint32 surrounding = r.u32();
      if (surrounding > quint64(r.remaining()) / 4) return false;
      QColor outer = center;
      for (quint32 i = 0; i < surrounding; ++i) {
        const QColor c = argbColor(r.u32());
        if (i == 0) outer = c;
      }
      QRectF bounds;
      if (flags & BrushPath) {
        const quint32 size = r.u32();
        if (size > quint64(r.remaining())) return false;
        Reader sub(r.bytes(size));
        QPainterPath boundary;
        if (!readPath(sub, boundary)) return false;
        bounds = boundary.boundingRect();
      } else {
        const quint32 n = r.u32();
        bounds = readPoints(r, n, false, false).boundingRect();
      }
      const QTransform transform = flags & BrushTransform ? r.matrix() : QTransform();
      // An elliptical gradient from the centre colour to the first boundary colour.
      QRadialGradient g(QPointF(0, 0), 1);
      g.setColorAt(0, center);
      g.setColorAt(1, outer);
      readGradientStops(r, flags, g, outer, center, true);
      (void)wrap;  // past the boundary the outer colour is kept
      const qreal rx = std::max<qreal>(std::max(centerPoint.x() - bounds.left(), bounds.right() - centerPoint.x()), 1e-3);
      const qreal ry = std::max<qreal>(std::max(centerPoint.y() - bounds.top(), bounds.bottom() - centerPoint.y()), 1e-3);
      brush = QBrush(g);
      brush.setTransform(QTransform::fromScale(rx, ry) * QTransform::fromTranslate(centerPoint.x(), centerPoint.y()) * transform);
      break;
    }
    case TextureBrush: {
      const quint32 flags = r.u32();
      r.i32();  // wrap mode: tiles
      const QTransform transform = flags & BrushTransform ? r.matrix() : QTransform();
      ImageObj image;
      if (!readImage(r, image)) return false;
      QImage tile = image.bitmap;
      if (tile.isNull() && !image.metafile.isEmpty()) {
        const QSizeF size = image.bounds.size().boundedTo(QSizeF(512, 512));
        tile = renderMetafileImage(image.metafile, size.toSize());
      }
      if (tile.isNull()) return false;
      brush = QBrush(tile);
      brush.setTransform(transform);
      break;
    }
    default: return false;
  }
  return r.ok();
}

bool readImage(Reader &r, ImageObj &image) {
  r.u32();  // version
  const quint32 type = r.u32();
  if (!r.ok()) return false;
  if (type == 1) {  // bitmap
    const qint32 w = r.i32(), h = r.i32(), stride = r.i32();
    const quint32 format = r.u32();
    const quint32 kind = r.u32();
    if (!r.ok() || w <= 0 || h <= 0 || qint64(w) * h > MaxImagePixels) return false;
    image.bitmap = kind == 1 ? decodeCompressed(r.bytes(r.remaining())) : decodePixels(r, w, h, stride, format);
    image.bounds = QRectF(0, 0, image.bitmap.width(), image.bitmap.height());
    return !image.bitmap.isNull();
  }
  if (type == 2) {  // metafile
    r.u32();  // metafile type
    const quint32 size = r.u32();
    if (size > quint64(r.remaining())) return false;
    image.metafile = r.bytes(size).toByteArray();
    const QSizeF natural = metafileNaturalSize(image.metafile);
    if (natural.isEmpty()) return false;
    image.bounds = QRectF(QPointF(0, 0), natural);
    return true;
  }
  return false;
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
      QBrush brush;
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
          case 1: case 0x11: return Qt::SquareCap;
          case 2: case 0x12: return Qt::RoundCap;
          default: return Qt::FlatCap;
        }
      };
      if (flags & PenStartCap) p.setCapStyle(cap(r.i32()));
      if (flags & PenEndCap) {
        const Qt::PenCapStyle end = cap(r.i32());
        if (!(flags & PenStartCap)) p.setCapStyle(end);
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
        case 5: if (!custom.isEmpty()) p.setDashPattern(custom); break;
        default: break;
      }
      if (flags & PenNonCenter) r.i32();
      if (flags & PenCompoundLine) {
        const quint32 n = r.u32();
        if (n > quint64(r.remaining()) / 4) return {};
        r.skip(qint64(n) * 4);
      }
      if (flags & PenCustomStartCap) r.skip(r.u32());
      if (flags & PenCustomEndCap) r.skip(r.u32());
      QBrush brush;
      if (!r.ok() || !readBrush(r, brush)) return {};
      p.setBrush(brush);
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
      if (readRegionNode(r, region, 0, nodes, QRectF(-MaxCoordinate, -MaxCoordinate, 2 * MaxCoordinate, 2 * MaxCoordinate)))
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
    default: break;
  }
  return {};
}

}  // namespace vl::mf::plus
