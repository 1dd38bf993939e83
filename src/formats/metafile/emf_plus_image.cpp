// EMF+ image objects: bitmaps (raw pixels or PNG, JPEG, GIF and BMP data) and metafiles.
#include <QBuffer>
#include <QImageReader>
#include <cmath>

#include "formats/metafile/emf_plus_objects.h"
#include "formats/metafile/metafile.h"

namespace vl::mf::plus {
namespace {

// Bitmaps larger than this are not decoded (4096 x 4096).
constexpr qint64 MaxImagePixels = 16 * 1024 * 1024;

enum PixelFormat : quint32 {
  Indexed1 = 0x00030101,
  Indexed4 = 0x00030402,
  Indexed8 = 0x00030803,
  Gray16 = 0x00101004,
  Rgb555 = 0x00021005,
  Rgb565 = 0x00021006,
  Argb1555 = 0x00061007,
  Rgb24 = 0x00021808,
  Rgb32 = 0x00022009,
  Argb32 = 0x0026200A,
  Pargb32 = 0x000E200B,
};
constexpr quint32 PixelFormatIndexed = 0x00010000;

QImage decodeCompressed(QByteArrayView data) {
  QByteArray format;
  if (data.startsWith("\x89PNG"))
    format = "png";
  else if (data.startsWith("\xFF\xD8"))
    format = "jpeg";
  else if (data.startsWith("GIF8"))
    format = "gif";
  else if (data.startsWith("BM"))
    format = "bmp";
  else
    return {};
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

// Rows of raw pixels, stored top-down or (negative stride) bottom-up.
struct PixelRows {
  const uchar *data;
  qint64 stride;  // bytes per row
  int height;
  bool bottomUp;
  const uchar *row(int y) const { return data + (bottomUp ? height - 1 - y : y) * stride; }
};

// The palette of an indexed format (else empty); false when it is too long or cut short.
bool readPalette(Reader &r, quint32 format, QList<QRgb> &palette) {
  if (!(format & PixelFormatIndexed)) return true;
  r.u32();  // palette style
  const quint32 n = r.u32();
  if (n > 256 || n > quint64(r.remaining()) / 4) return false;
  for (quint32 i = 0; i < n; ++i) palette.append(argbColor(r.u32()).rgba());
  return true;
}

// 32 bits a pixel: blue, green, red and alpha (ignored for Rgb32).
QImage decode32(const PixelRows &rows, int w, quint32 format) {
  QImage image(w, rows.height,
               format == Argb32    ? QImage::Format_ARGB32
               : format == Pargb32 ? QImage::Format_ARGB32_Premultiplied
                                   : QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < rows.height; ++y) {
    const uchar *src = rows.row(y);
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

// One pixel of 16 bits: 5-6-5, 5-5-5 (with an alpha bit for Argb1555) or 16-bit grey.
QRgb pixel16(quint16 v, quint32 format) {
  const auto five = [](int c) { return (c << 3) | (c >> 2); };
  switch (format) {
    case Rgb565: return qRgb(five(v >> 11), ((v >> 5) & 0x3F) << 2 | ((v >> 9) & 3), five(v & 0x1F));
    case Gray16: return qRgb(v >> 8, v >> 8, v >> 8);
    default:
      return qRgba(five((v >> 10) & 0x1F), five((v >> 5) & 0x1F), five(v & 0x1F),
                   format == Argb1555 && !(v & 0x8000) ? 0 : 0xFF);
  }
}

// 24 bits a pixel (blue, green, red) or 16.
QImage decode16Or24(const PixelRows &rows, int w, quint32 format) {
  QImage image(w, rows.height, format == Argb1555 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < rows.height; ++y) {
    const uchar *src = rows.row(y);
    QRgb *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (format == Rgb24)
        dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
      else
        dst[x] = pixel16(quint16(src[2 * x] | (src[2 * x + 1] << 8)), format);
    }
  }
  return image;
}

// 1, 4 or 8 bits a pixel, the first pixel in the high bits; indexes past the palette are black.
QImage decodeIndexed(const PixelRows &rows, int w, int bits, const QList<QRgb> &palette) {
  QImage image(w, rows.height, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < rows.height; ++y) {
    const uchar *src = rows.row(y);
    QRgb *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      int index = 0;
      if (bits == 1)
        index = (src[x / 8] >> (7 - x % 8)) & 1;
      else if (bits == 4)
        index = (src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
      else
        index = src[x];
      dst[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    }
  }
  return image;
}

QImage decodePixels(Reader &r, qint32 w, qint32 h, qint32 stride, quint32 format) {
  QList<QRgb> palette;
  if (!readPalette(r, format, palette)) return {};
  const int bits = int((format >> 8) & 0xFF);
  if (bits == 0 || qint64(w) * bits > qint64(std::abs(qint64(stride))) * 8) return {};
  const qint64 absStride = std::abs(qint64(stride));
  if (absStride * h > r.remaining()) return {};
  const QByteArrayView pixels = r.bytes(absStride * h);
  const PixelRows rows{reinterpret_cast<const uchar *>(pixels.data()), absStride, h, stride < 0};
  switch (format) {
    case Argb32:
    case Pargb32:
    case Rgb32: return decode32(rows, w, format);
    case Rgb24:
    case Rgb555:
    case Rgb565:
    case Argb1555:
    case Gray16: return decode16Or24(rows, w, format);
    case Indexed1:
    case Indexed4:
    case Indexed8: return decodeIndexed(rows, w, bits, palette);
    default: return {};
  }
}

}  // namespace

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
    r.u32();        // metafile type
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

}  // namespace vl::mf::plus
