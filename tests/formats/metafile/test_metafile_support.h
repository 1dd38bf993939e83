#pragma once
// Helpers of the metafile tests: a GUI application for fonts, hand-built WMF/EMF fixtures,
// pixel comparison and PNG output for looking at the renders.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QList>
#include <QString>
#include <initializer_list>

#include "formats/metafile/metafile_records.h"
#include "formats/metafile/svg_to_wmf.h"

namespace vl::test {

inline void ensureGuiApp() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "test_common";
  static char *argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

inline void putU16(QByteArray &b, quint16 v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}
inline void putU32(QByteArray &b, quint32 v) {
  putU16(b, quint16(v & 0xFFFF));
  putU16(b, quint16(v >> 16));
}
inline void putF32(QByteArray &b, float f) {
  quint32 bits;
  static_assert(sizeof bits == sizeof f);
  memcpy(&bits, &f, 4);
  putU32(b, bits);
}

// WMF records written word by word.
class WmfFixture {
 public:
  // A record of 16-bit parameters (in file order).
  WmfFixture &rec(quint16 function, std::initializer_list<int> words) { return rec(function, QList<int>(words)); }
  WmfFixture &rec(quint16 function, const QList<int> &words) {
    QByteArray r;
    for (int w : words) putU16(r, quint16(qint16(w)));
    return raw(function, r);
  }
  // A record with parameter bytes (padded to a word).
  WmfFixture &raw(quint16 function, QByteArray params) {
    if (params.size() & 1) params.append('\0');
    putU32(body_, quint32(3 + params.size() / 2));
    putU16(body_, function);
    body_.append(params);
    ++objectsHint_;
    return *this;
  }
  QByteArray plain() const {
    QByteArray out;
    putU16(out, 1);
    putU16(out, 9);
    putU16(out, 0x0300);
    putU32(out, quint32(9 + body_.size() / 2 + 3));
    putU16(out, 16);
    putU32(out, 1000);
    putU16(out, 0);
    out.append(body_);
    putU32(out, 3);
    putU16(out, 0);
    return out;
  }
  QByteArray placeable(int left, int top, int right, int bottom, int inch) const {
    QByteArray h;
    putU32(h, 0x9AC6CDD7u);
    putU16(h, 0);
    for (int v : {left, top, right, bottom}) putU16(h, quint16(qint16(v)));
    putU16(h, quint16(inch));
    putU32(h, 0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= quint16(uchar(h[2 * i]) | (uchar(h[2 * i + 1]) << 8));
    putU16(h, sum);
    return h + plain();
  }

 private:
  QByteArray body_;
  int objectsHint_ = 0;
};

// EMF records of 32-bit fields; the header is built by finish().
class EmfFixture {
 public:
  EmfFixture &rec(quint32 type, std::initializer_list<qint64> dwords) {
    QByteArray r;
    for (qint64 d : dwords) putU32(r, quint32(d));
    return raw(type, r);
  }
  EmfFixture &raw(quint32 type, QByteArray params) {
    while (params.size() % 4) params.append('\0');
    putU32(body_, type);
    putU32(body_, quint32(8 + params.size()));
    body_.append(params);
    ++records_;
    return *this;
  }
  // A reference device of 960 x 960 pixels on 254 x 254 mm (96 dpi); frame in 0.01 mm.
  QByteArray finish(int frameRight = 2540, int frameBottom = 2540) const {
    QByteArray eof;
    putU32(eof, 14);
    putU32(eof, 20);
    putU32(eof, 0);
    putU32(eof, 16);
    putU32(eof, 20);
    QByteArray h;
    putU32(h, 1);
    putU32(h, 88);
    for (int v : {0, 0, frameRight * 96 / 2540, frameBottom * 96 / 2540}) putU32(h, quint32(v));
    for (int v : {0, 0, frameRight, frameBottom}) putU32(h, quint32(v));
    putU32(h, 0x464D4520u);
    putU32(h, 0x10000);
    putU32(h, quint32(88 + body_.size() + eof.size()));
    putU32(h, quint32(records_ + 2));
    putU16(h, 16);
    putU16(h, 0);
    putU32(h, 0);
    putU32(h, 0);
    putU32(h, 0);
    for (int v : {960, 960, 254, 254}) putU32(h, quint32(v));
    return h + body_ + eof;
  }

 private:
  QByteArray body_;
  int records_ = 0;
};

// EMF+ records, gathered into the parameters of an EMF comment record by comment().
class EmfPlusRecords {
 public:
  EmfPlusRecords &rec(quint16 type, quint16 flags, const QByteArray &data = {}) {
    QByteArray padded = data;
    while (padded.size() % 4) padded.append('\0');
    putU16(bytes_, type);
    putU16(bytes_, flags);
    putU32(bytes_, quint32(12 + padded.size()));
    putU32(bytes_, quint32(padded.size()));
    bytes_.append(padded);
    return *this;
  }
  // The EMF+ header: dual (GDI records follow as fallback) at 96 dpi.
  EmfPlusRecords &header(bool dual = true) {
    QByteArray h;
    for (quint32 v : {0xDBC01002u, 1u, 96u, 96u}) putU32(h, v);
    return rec(0x4001, dual ? 1 : 0, h);
  }
  QByteArray comment() const {
    QByteArray c;
    putU32(c, quint32(4 + bytes_.size()));
    putU32(c, 0x2B464D45u);
    return c + bytes_;
  }
  void addTo(EmfFixture &emf) const { emf.raw(70, comment()); }

 private:
  QByteArray bytes_;
};

// Little-endian fields for EMF+ record data.
inline QByteArray u32s(std::initializer_list<quint32> values) {
  QByteArray b;
  for (quint32 v : values) putU32(b, v);
  return b;
}
inline QByteArray f32s(std::initializer_list<float> values) {
  QByteArray b;
  for (float v : values) putF32(b, v);
  return b;
}

// Serialized EMF+ objects (for Object records, type << 8 | id in the flags).
namespace plusobj {
constexpr quint32 Version = 0xDBC01002u;
inline QByteArray solidBrush(quint32 argb) { return u32s({Version, 0, argb}); }
// A pen of `width` world units; `extra` flags and their data go between the width and the brush.
inline QByteArray pen(float width, quint32 argb, quint32 flags = 0, const QByteArray &optional = {}) {
  return u32s({Version, 0, flags, 0}) + f32s({width}) + optional + solidBrush(argb);
}
// A path of float points with point types (0 start, 1 line, 3 Bézier; 0x80 closes).
inline QByteArray path(const QList<QPointF> &points, const QList<quint8> &types) {
  QByteArray b = u32s({Version, quint32(points.size()), 0});
  for (const QPointF &p : points) b += f32s({float(p.x()), float(p.y())});
  for (quint8 t : types) b.append(char(t));
  while (b.size() % 4) b.append('\0');
  return b;
}
// A 32-bit ARGB bitmap, rows top first.
inline QByteArray bitmap(const QList<QList<quint32>> &rows) {
  const int h = int(rows.size()), w = h ? int(rows[0].size()) : 0;
  QByteArray b = u32s({Version, 1, quint32(w), quint32(h), quint32(4 * w), 0x0026200A, 0});
  for (const auto &row : rows)
    for (quint32 px : row) putU32(b, px);
  return b;
}
}  // namespace plusobj

// A dual EMF+ file using most kinds of EMF+ records, with its GDI fallback.
inline QByteArray emfPlusSample() {
  using namespace plusobj;
  EmfFixture e;
  EmfPlusRecords p;
  p.header();
  p.rec(0x4008, 0x0100, solidBrush(0x80FF0000));
  p.rec(0x4008, 0x0201, pen(3, 0xC00000FF, 0x20 | 0x08, u32s({2, 1})));
  p.rec(0x4008, 0x0302, path({{5, 5}, {60, 5}, {60, 40}, {30, 60}, {10, 50}, {5, 40}}, {0, 1, 1, 3, 3, 0x83}));
  p.rec(0x4008, 0x0503, bitmap({{0xFFFF0000, 0x8000FF00}, {0xFF0000FF, 0x00000000}}));
  QByteArray gradient = u32s({Version, 4, 0x02, 0}) + f32s({0, 0, 50, 50}) + u32s({0xFFFF0000, 0xFF0000FF, 0, 0}) +
                        f32s({0.7f, 0.7f, -0.7f, 0.7f, 0, 0});
  p.rec(0x4008, 0x0104, gradient);
  QByteArray font = u32s({Version}) + f32s({12}) + u32s({2, 1, 0, 4});
  for (char c : QByteArray("Sans")) putU16(font, quint16(c));
  p.rec(0x4008, 0x0605, font);
  p.rec(0x402D, 0, f32s({4, 2}));
  p.rec(0x402F, 0x2000, f32s({10}));
  p.rec(0x4025, 0, u32s({1}));
  p.rec(0x4032, 0x0100, f32s({0, 0, 70, 70}));
  p.rec(0x400A, 0x8000, u32s({0xFF00FF00, 1}) + f32s({0, 0, 40, 40}));
  p.rec(0x4014, 0x0002, u32s({0}));
  p.rec(0x4015, 0x0002, u32s({1}));
  p.rec(0x400C, 0x4000 | 0x8000, u32s({0x6000FFFF, 3}) + QByteArray::fromHex("0a001400280014001e002800"));
  p.rec(0x400D, 0x2001, u32s({3}) + f32s({5, 5, 50, 20, 20, 50}));
  p.rec(0x400E, 0x0004, u32s({4}) + f32s({10, 10, 40, 30}));
  p.rec(0x4010, 0x8000, u32s({0xFF808000}) + f32s({30, 200, 20, 20, 30, 30}));
  p.rec(0x4012, 0x0001, f32s({0, 90, 0, 0, 60, 60}));
  p.rec(0x4016, 0x8000, u32s({0x80000080}) + f32s({0.5f}) + u32s({4}) + f32s({0, 0, 20, 0, 20, 20, 0, 20}));
  p.rec(0x4018, 0x0001, f32s({0.5f}) + u32s({0, 3, 4}) + f32s({0, 0, 20, 10, 40, 0, 60, 10}));
  p.rec(0x401A, 0x0003, u32s({0, 2}) + f32s({0, 0, 2, 2, 40, 40, 20, 20}));
  p.rec(0x401B, 0x0003, u32s({0, 2}) + f32s({0, 0, 2, 2}) + u32s({3}) + f32s({60, 0, 40, 0, 60, 20}));
  QByteArray text = u32s({0xFF000000, 0xFFFFFFFF, 3}) + f32s({2, 60, 0, 0});
  for (char c : QByteArray("Abc")) putU16(text, quint16(c));
  p.rec(0x401C, 0x8005, text);
  // Glyph indexes of one font, placed by its advances.
  QByteArray dejavu = u32s({Version}) + f32s({14}) + u32s({2, 0, 0, 11});
  for (char c : QByteArray("DejaVu Sans")) putU16(dejavu, quint16(c));
  p.rec(0x4008, 0x0606, dejavu);
  QByteArray glyphs = u32s({0xFF000080, 0x4, 0, 3});
  for (quint16 g : {58, 72, 40}) putU16(glyphs, g);
  p.rec(0x4036, 0x8006, glyphs + f32s({4, 90}));
  p.rec(0x4008, 0x0109, u32s({Version, 1, 40, 0xFF000080, 0x80FFFFE0}));  // a woven hatch
  p.rec(0x400A, 0x0009, u32s({1}) + f32s({0, 60, 30, 30}));
  // A path gradient over a triangle with preset colours.
  p.rec(0x4008, 0x010A,
        u32s({Version, 3, 0x04, 0, 0xFFFFFF00}) + f32s({20, 20}) + u32s({1, 0xFF008000, 3}) +
            f32s({0, 0, 40, 0, 20, 40}) + u32s({3}) + f32s({0, 0.5f, 1}) + u32s({0xFF008000, 0xFF00FFFF, 0xFFFFFF00}));
  p.rec(0x400A, 0x000A, u32s({1}) + f32s({0, 0, 40, 40}));
  // A texture mirrored both ways.
  p.rec(0x4008, 0x0108,
        u32s({Version, 2, 0x02, 3}) + f32s({6, 0, 0, 6, 0, 0}) +
            bitmap({{0xFFFF0000, 0x800000FF}, {0xFF00FF00, 0xFF000000}}));
  p.rec(0x400A, 0x0008, u32s({1}) + f32s({50, 50, 40, 40}));
  // A pen with a round anchor at the start and an adjustable arrow at the end.
  const QByteArray arrow = u32s({Version, 1}) + f32s({3, 3, 1}) + u32s({1, 0, 0, 0}) + f32s({10, 1, 0, 0, 0, 0});
  p.rec(0x4008, 0x0207, pen(2, 0xFF008000, 0x02 | 0x04 | 0x1000, u32s({0x12, 0xFF, quint32(arrow.size())}) + arrow));
  p.rec(0x400D, 0x0007, u32s({3}) + f32s({10, 80, 40, 70, 70, 85}));
  // A path gradient over a boundary path with a Bézier, a colour for each point, a transform,
  // blend factors and focus scales.
  const QByteArray boundary = path({{0, 0}, {30, 0}, {40, 10}, {40, 20}, {30, 30}, {0, 30}}, {0, 1, 3, 3, 3, 0x81});
  p.rec(0x4008, 0x010B,
        u32s({Version, 3, 0x01 | 0x02 | 0x08 | 0x40, 0, 0xFFFFFFFF}) + f32s({15, 15}) +
            u32s({3, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, quint32(boundary.size())}) + boundary +
            f32s({1, 0, 0, 1, 50, 5}) + u32s({2}) + f32s({0, 1}) + f32s({0, 1}) + u32s({2}) + f32s({0.3f, 0.5f}));
  p.rec(0x400A, 0x000B, u32s({1}) + f32s({45, 0, 50, 40}));
  // A texture drawn once.
  p.rec(0x4008, 0x010C,
        u32s({Version, 2, 0x02, 4}) + f32s({5, 0, 0, 5, 60, 60}) +
            bitmap({{0xFFFF0000, 0xFF0000FF}, {0xFF00FF00, 0xFF000000}}));
  p.rec(0x400E, 0x000C, u32s({1}) + f32s({55, 55, 20, 20}));
  // A dashed double line and a triple one round a rectangle.
  p.rec(0x4008, 0x020D, pen(8, 0xFF800080, 0x20 | 0x0400, u32s({1, 4}) + f32s({0, 0.3f, 0.7f, 1})));
  p.rec(0x400D, 0x000D, u32s({3}) + f32s({5, 70, 50, 90, 90, 60}));
  p.rec(0x4008, 0x020E, pen(9, 0xFF008080, 0x0400, u32s({6}) + f32s({0, 0.2f, 0.4f, 0.6f, 0.8f, 1})));
  p.rec(0x400B, 0x000E, u32s({1}) + f32s({60, 10, 25, 25}));
  // Image attributes: a bitmap tiled mirrored beyond its source, and clamped to a colour.
  p.rec(0x4008, 0x080F, u32s({Version, 0, 3, 0xFFFFFF00, 0, 0}));
  p.rec(0x401A, 0x0003, u32s({15, 2}) + f32s({-1, -1, 5, 3, 0, 40, 30, 20}));
  p.rec(0x4008, 0x0810, u32s({Version, 0, 4, 0x80FFFF00, 1, 0}));
  p.rec(0x401B, 0x0003, u32s({16, 2}) + f32s({0, 0, 3, 3}) + u32s({3}) + f32s({70, 40, 90, 45, 65, 60}));
  p.rec(0x4037, 0);  // stroke and fill of a path this format does not keep: nothing to draw
  p.rec(0x4026, 0, u32s({1}));
  p.rec(0x4031, 0);
  p.addTo(e);
  e.rec(vl::mf::emr::Rectangle, {0, 0, 10, 10});  // fallback, not drawn
  EmfPlusRecords getDc;
  getDc.rec(0x4004, 0);
  getDc.addTo(e);
  e.rec(vl::mf::emr::SelectObject, {0x80000004});  // black brush
  e.rec(vl::mf::emr::Ellipse, {60, 60, 90, 90});   // drawn by GDI
  EmfPlusRecords eof;
  eof.rec(0x4002, 0);
  eof.addTo(e);
  return e.finish();
}

inline quint32 rgb(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

// A packed DIB (info header, colour table, bottom-up rows) of `pixels` given top row first.
inline QByteArray packedDib(int bitCount, const QList<QList<int>> &pixels, const QList<quint32> &palette = {}) {
  const int h = int(pixels.size());
  const int w = h ? int(pixels[0].size()) : 0;
  QByteArray out;
  putU32(out, 40);
  putU32(out, quint32(w));
  putU32(out, quint32(h));
  putU16(out, 1);
  putU16(out, quint16(bitCount));
  putU32(out, 0);
  putU32(out, 0);
  putU32(out, 0);
  putU32(out, 0);
  putU32(out, quint32(palette.size()));
  putU32(out, 0);
  for (quint32 c : palette) {  // COLORREF order r,g,b -> RGBQUAD b,g,r,0
    out.append(char((c >> 16) & 0xFF)).append(char((c >> 8) & 0xFF)).append(char(c & 0xFF)).append('\0');
  }
  const int stride = ((w * bitCount + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(stride, '\0');
    for (int x = 0; x < w; ++x) {
      const quint32 v = quint32(pixels[y][x]);
      switch (bitCount) {
        case 1:
          if (v) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
          break;
        case 4: row[x / 2] = char(row[x / 2] | (x % 2 ? v : v << 4)); break;
        case 8: row[x] = char(v); break;
        case 24:
          row[3 * x] = char((v >> 16) & 0xFF);
          row[3 * x + 1] = char((v >> 8) & 0xFF);
          row[3 * x + 2] = char(v & 0xFF);
          break;
        case 32:
          row[4 * x] = char((v >> 16) & 0xFF);
          row[4 * x + 1] = char((v >> 8) & 0xFF);
          row[4 * x + 2] = char(v & 0xFF);
          break;
        default: break;
      }
    }
    out.append(row);
  }
  return out;
}

namespace wmfr = vl::mf::wmf;
namespace emfr = vl::mf::emr;

// A placeable and a plain WMF, an EMF and a converted SVG using many kinds of records.
inline QList<QByteArray> sampleMetafiles() {
  WmfFixture w;
  w.rec(wmfr::CreatePenIndirect, {0, 3, 0, 0, 0}).rec(wmfr::SelectObject, {0});
  w.rec(wmfr::CreateBrushIndirect, {0, 0xFF, 0, 0}).rec(wmfr::SelectObject, {1});
  w.rec(wmfr::SetMapMode, {8}).rec(wmfr::SetWindowExt, {100, 100});
  w.rec(wmfr::PolyPolygon, {2, 3, 3, 0, 0, 50, 0, 50, 50, 10, 10, 40, 10, 40, 40});
  w.rec(wmfr::Pie, {0, 50, 50, 100, 100, 100, 0, 0});
  QByteArray text;
  putU16(text, 3);
  text.append("abc");
  text.append('\0');
  putU16(text, 10);
  putU16(text, 10);
  w.raw(wmfr::TextOut, text);
  QByteArray dib;
  putU32(dib, 0x00CC0020);
  putU16(dib, 0);
  for (int v : {2, 2, 0, 0, 100, 100, 0, 0}) putU16(dib, quint16(v));
  dib.append(packedDib(8, {{0, 1}, {1, 0}}, {rgb(0, 0, 0), rgb(255, 255, 255)}));
  w.raw(wmfr::StretchDib, dib);

  EmfFixture e;
  e.rec(emfr::CreatePen, {1, 0, 2, 0, rgb(0, 0, 255)}).rec(emfr::SelectObject, {1});
  e.rec(emfr::BeginPath, {}).rec(emfr::MoveToEx, {0, 0}).rec(emfr::LineTo, {90, 10}).rec(emfr::EndPath, {});
  e.rec(emfr::StrokeAndFillPath, {0, 0, 96, 96});
  e.rec(emfr::Arc, {0, 0, 96, 96, 96, 48, 48, 0});
  e.rec(emfr::SaveDc, {}).rec(emfr::IntersectClipRect, {0, 0, 40, 40}).rec(emfr::RestoreDc, {-1});

  const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60">
      <circle cx="30" cy="30" r="25" fill="red" stroke="black" stroke-width="4"/></svg>)";
  return {w.placeable(0, 0, 100, 100, 96), w.plain(), e.finish(), svgToWmf(svg, QSize(60, 60)), emfPlusSample()};
}

// Share of pixels whose colour differs by more than `threshold` in a channel.
double differingShare(const QImage &a, const QImage &b, int threshold = 64);

// Writes `image` as PNG to metafile_renders/<name>.png beside the test program; returns the path.
QString saveRender(const QImage &image, const QString &name);

inline bool near(QRgb a, QRgb b, int tolerance = 40) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace vl::test
