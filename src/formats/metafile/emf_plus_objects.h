#pragma once
// The objects of the EMF+ object table (brushes, pens, paths, regions, images, fonts, string
// formats) decoded from their serialized bytes into Qt values, and the reader they share with the
// EMF+ player. Every read is bounded by the bytes at hand.
#include <QBrush>
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <variant>

#include "formats/metafile/emf_plus_caps.h"
#include "formats/metafile/metafile_bytes.h"

namespace vl::mf::plus {

// Sequential little-endian reads; reading past the end, or a float that is not finite, fails the
// reader and yields zeros from then on.
class Reader {
 public:
  explicit Reader(QByteArrayView data) : data_(data), b_(data) {}
  bool ok() const { return ok_; }
  qint64 pos() const { return pos_; }
  qint64 remaining() const { return ok_ ? b_.size() - pos_ : 0; }
  bool need(qint64 n);
  void fail() { ok_ = false; }
  quint8 u8();
  quint16 u16();
  quint32 u32();
  qint32 i32() { return qint32(u32()); }
  qint16 i16() { return qint16(u16()); }
  qreal f32();
  QPointF pointF();
  QRectF rectF();
  QTransform matrix();
  QRectF rect(bool compressed);
  QByteArrayView bytes(qint64 n);
  void skip(qint64 n) { bytes(n); }
  // A 32-bit length and that many bytes, as a reader of their own; this one fails when they are
  // not all there.
  Reader sized() { return Reader(bytes(u32())); }
  void align4() {
    if (pos_ % 4) skip(4 - pos_ % 4);
  }

 private:
  QByteArrayView data_;
  Bytes b_;
  qint64 pos_ = 0;
  bool ok_ = true;
};

// An EMF+ ARGB value.
QColor argbColor(quint32 value);

// `count` points as stored by drawing records: floats, 16-bit integers (compressed) or relative
// 7/15-bit steps. An empty polygon when the data is short.
QPolygonF readPoints(Reader &r, qint64 count, bool compressed, bool relative);

// A brush, and the area it paints where that is not the whole plane (a texture drawn once, not
// tiled; a path gradient drawn as a plain gradient that would reach past its boundary), in world
// coordinates.
struct BrushObj {
  QBrush brush;
  QPainterPath area;  // empty: the brush covers the plane
};

struct PenObj {
  QPen pen;  // brush, caps, join, miter limit and dashes; the width is in `unit`
  qreal width = 1;
  int unit = 0;
  QTransform transform;
  LineEndShape startShape, endShape;  // anchor and custom caps
  // Stripes across the line, as pairs of increasing fractions of the width from one side; empty
  // for a plain line.
  QList<qreal> compound;
  QPainterPath brushArea;  // the brush's area, as in BrushObj
};

// How a drawn image's source rectangle is filled beyond the image: tiled (WrapMode) or, clamped,
// in one colour.
struct ImageAttributesObj {
  int wrap = 0;
  QColor clampColor;
};

struct ImageObj {
  QImage bitmap;        // a bitmap image
  QByteArray metafile;  // or a WMF/EMF to be drawn by the metafile renderer
  QRectF bounds;        // the image's own coordinates (pixels for bitmaps)
};

struct FontObj {
  qreal emSize = 0;
  int unit = 0;
  int style = 0;  // bold 1, italic 2, underline 4, strikeout 8
  QString family;
};

struct StringFormatObj {
  quint32 flags = 0;
  int align = 0;      // 0 near, 1 centre, 2 far
  int lineAlign = 0;  // the same, across lines
};

struct RegionObj {
  bool infinite = false;
  QPainterPath path;  // when not infinite
};

using Object = std::variant<std::monostate, BrushObj, PenObj, QPainterPath, RegionObj, ImageObj, FontObj,
                            StringFormatObj, ImageAttributesObj>;

// The object of `type` serialized in `data`; monostate for unknown or damaged objects.
Object readObject(int type, QByteArrayView data);

// The parts, also used directly by records that embed them.
bool readBrush(Reader &r, BrushObj &brush);
bool readPath(Reader &r, QPainterPath &path);
// The points and point types of a path object, checked to be whole.
bool readPathPoints(Reader &r, QPolygonF &points, QByteArray &types);
// The path of those points and types.
QPainterPath pathOf(const QPolygonF &points, const QByteArray &types);
bool readImage(Reader &r, ImageObj &image);

// `tile` as a texture tile for a wrap mode: mirrored copies beside it (and below it) for the
// flipping modes, as it is for the others.
QImage wrapTile(const QImage &tile, int wrap);

// A region as a path within `huge` standing for the infinite plane.
QPainterPath regionPath(const RegionObj &region, const QRectF &huge);

}  // namespace vl::mf::plus
