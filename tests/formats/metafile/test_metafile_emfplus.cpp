// Playback of EMF+ records in hand-built dual and EMF+-only files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRawFont>
#include <functional>
#include <limits>

#include "formats/metafile/emf_plus_player.h"
#include "formats/metafile/metafile.h"
#include "formats/metafile/metafile_records.h"
#include "test_metafile_support.h"

using namespace vl;
using namespace vl::test;
using namespace vl::test::plusobj;
namespace emr = vl::mf::emr;
namespace wmf = vl::mf::wmf;

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

enum : quint16 {
  Object = 0x4008,
  FillRects = 0x400A,
  DrawRects = 0x400B,
  FillPolygon = 0x400C,
  DrawLines = 0x400D,
  FillEllipse = 0x400E,
  FillPath = 0x4014,
  DrawPath = 0x4015,
  DrawImage = 0x401A,
  DrawImagePoints = 0x401B,
  DrawString = 0x401C,
  Save = 0x4025,
  Restore = 0x4026,
  BeginContainer = 0x4027,
  SetWorld = 0x402A,
  ResetWorld = 0x402B,
  MultiplyWorld = 0x402C,
  TranslateWorld = 0x402D,
  ScaleWorld = 0x402E,
  RotateWorld = 0x402F,
  SetPage = 0x4030,
  ResetClip = 0x4031,
  SetClipRect = 0x4032,
  SetClipPath = 0x4033,
  GetDc = 0x4004,
  SetAntiAlias = 0x401E,
  DrawDriverString = 0x4036,
};
constexpr quint16 Color = 0x8000, Append = 0x2000;

QByteArray rectsOf(quint32 argb, QRectF r) {
  return u32s({argb, 1}) + f32s({float(r.x()), float(r.y()), float(r.width()), float(r.height())});
}

QImage render(const QByteArray &emf) {
  ensureGuiApp();
  return renderMetafileImage(emf, QSize(96, 96), Qt::white);
}

// One dual file: the EMF+ records, then a GDI rectangle in green over everything as their fallback.
QByteArray dual(const EmfPlusRecords &records) {
  EmfFixture e;
  records.addTo(e);
  e.rec(emr::CreateBrushIndirect, {1, 0, rgb(0, 255, 0), 0}).rec(emr::SelectObject, {1});
  e.rec(emr::Rectangle, {0, 0, 96, 96});
  return e.finish();
}

QList<bool> quadrants(const QImage &img, QRgb color) {
  return {near(img.pixel(24, 24), color), near(img.pixel(72, 24), color), near(img.pixel(24, 72), color),
          near(img.pixel(72, 72), color)};
}

}  // namespace

TEST(MetafileEmfPlus, SemiTransparentFillBlendsOverWhatIsBelowAndTheFallbackIsSkipped) {
  EmfPlusRecords p;
  p.header();
  p.rec(FillRects, Color, rectsOf(0xFF0000FF, {0, 0, 96, 96}));
  p.rec(FillRects, Color, rectsOf(0x80FF0000, {0, 0, 48, 96}));
  const QImage img = render(dual(p));
  ASSERT_FALSE(img.isNull());
  EXPECT_TRUE(near(img.pixel(20, 50), qRgb(128, 0, 127), 6)) << std::hex << img.pixel(20, 50);
  EXPECT_TRUE(near(img.pixel(70, 50), Blue, 2));
}

TEST(MetafileEmfPlus, GdiRecordsAreDrawnOnlyAfterGetDcOrWithoutEmfPlusHeader) {
  const auto gdiRect = [](EmfFixture &e, int slot, QRgb color, QRect r) {
    e.rec(emr::CreateBrushIndirect, {slot, 0, rgb(qRed(color), qGreen(color), qBlue(color)), 0});
    e.rec(emr::SelectObject, {slot}).rec(emr::Rectangle, {r.left(), r.top(), r.right(), r.bottom()});
  };
  {
    EmfFixture e;
    EmfPlusRecords head;
    head.header();
    head.addTo(e);
    gdiRect(e, 1, Red, QRect(QPoint(0, 0), QPoint(48, 48)));  // fallback of the header: skipped
    EmfPlusRecords getDc;
    getDc.rec(GetDc, 0);
    getDc.addTo(e);
    gdiRect(e, 2, Blue, QRect(QPoint(48, 0), QPoint(96, 48)));  // after GetDC: drawn
    EmfPlusRecords next;
    next.rec(SetAntiAlias, 1);
    next.addTo(e);
    gdiRect(e, 3, Red, QRect(QPoint(0, 48), QPoint(96, 96)));  // after another EMF+ record: skipped
    const QImage img = render(e.finish());
    EXPECT_EQ(quadrants(img, White), (QList<bool>{true, false, true, true}));
    EXPECT_EQ(quadrants(img, Blue), (QList<bool>{false, true, false, false}));
  }
  {  // EMF+ records without a header are not EMF+: nothing of them is drawn, GDI is
    EmfFixture e;
    EmfPlusRecords p;
    p.rec(FillRects, Color, rectsOf(0xFF0000FF, {0, 0, 96, 96}));
    p.addTo(e);
    gdiRect(e, 1, Red, QRect(QPoint(0, 0), QPoint(48, 48)));
    const QImage img = render(e.finish());
    EXPECT_EQ(quadrants(img, Red), (QList<bool>{true, false, false, false}));
    EXPECT_EQ(quadrants(img, White), (QList<bool>{false, true, true, true}));
  }
}

TEST(MetafileEmfPlus, TransformsPlaceShapes) {
  struct Case {
    const char *name;
    std::function<void(EmfPlusRecords &)> setup;
    QRectF rect;
    QList<bool> red;  // TL, TR, BL, BR
  };
  const QRectF unit(0, 0, 48, 48);
  const QList<Case> cases = {
      {"none", [](EmfPlusRecords &) {}, unit, {true, false, false, false}},
      {"translate",
       [](EmfPlusRecords &p) {
         p.rec(TranslateWorld, 0, f32s({48, 48}));
       },
       unit,
       {false, false, false, true}},
      {"scale",
       [](EmfPlusRecords &p) {
         p.rec(ScaleWorld, 0, f32s({2, 1}));
       },
       unit,
       {true, true, false, false}},
      {"rotate, then translate appended",
       [](EmfPlusRecords &p) {
         p.rec(RotateWorld, 0, f32s({90})).rec(TranslateWorld, Append, f32s({96, 0}));
       },
       unit,
       {false, true, false, false}},
      {"scale prepended to a translation",
       [](EmfPlusRecords &p) {
         p.rec(TranslateWorld, 0, f32s({48, 0})).rec(ScaleWorld, 0, f32s({2, 1}));
       },
       unit,
       {false, true, false, false}},
      {"scale appended to a translation",
       [](EmfPlusRecords &p) {
         p.rec(TranslateWorld, 0, f32s({48, 0})).rec(ScaleWorld, Append, f32s({2, 1}));
       },
       unit,
       {false, false, false, false}},
      {"set and multiply",
       [](EmfPlusRecords &p) {
         p.rec(SetWorld, 0, f32s({1, 0, 0, 1, 0, 48})).rec(MultiplyWorld, 0, f32s({1, 0, 0, 1, 48, 0}));
       },
       unit,
       {false, false, false, true}},
      {"reset",
       [](EmfPlusRecords &p) {
         p.rec(TranslateWorld, 0, f32s({48, 48})).rec(ResetWorld, 0);
       },
       unit,
       {true, false, false, false}},
      {"page in half inches",
       [](EmfPlusRecords &p) { p.rec(SetPage, 4, f32s({0.5f})); },
       QRectF(1, 1, 1, 1),
       {false, false, false, true}},
      {"save and restore",
       [](EmfPlusRecords &p) {
         p.rec(TranslateWorld, 0, f32s({48, 48})).rec(Save, 0, u32s({7}));
         p.rec(TranslateWorld, 0, f32s({-48, 0})).rec(Restore, 0, u32s({7}));
       },
       unit,
       {false, false, false, true}},
      {"container",
       [](EmfPlusRecords &p) {
         p.rec(BeginContainer, 0x0200, f32s({48, 0, 96, 96, 0, 0, 96, 96}) + u32s({1}));
       },
       unit,
       {false, true, false, false}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EmfPlusRecords p;
    p.header(false);
    c.setup(p);
    p.rec(FillRects, Color, rectsOf(0xFFFF0000, c.rect));
    EmfFixture e;
    p.addTo(e);
    EXPECT_EQ(quadrants(render(e.finish()), Red), c.red);
  }
}

TEST(MetafileEmfPlus, PathsInEveryPointEncodingAreFilledAndStroked) {
  // A triangle (10,10) (86,10) (48,86).
  QByteArray compressed =
      u32s({Version, 3, 0x4000}) + QByteArray::fromHex("0a000a0056000a0030005600") + QByteArray::fromHex("00018100");
  QByteArray relative = u32s({Version, 3, 0x0800}) + QByteArray::fromHex("0a0a") + QByteArray::fromHex("804c00") +
                        QByteArray::fromHex("5a804c") + QByteArray::fromHex("000181");
  QByteArray rle = u32s({Version, 3, 0x1000}) + f32s({10, 10, 86, 10, 48, 86}) + QByteArray::fromHex("410041014181");
  const QList<std::pair<const char *, QByteArray>> encodings = {
      {"floats", path({{10, 10}, {86, 10}, {48, 86}}, {0, 1, 0x81})},
      {"16-bit integers", compressed},
      {"relative steps", relative},
      {"run-length types", rle},
  };
  for (const auto &[name, pathBytes] : encodings) {
    SCOPED_TRACE(name);
    EmfPlusRecords p;
    p.header();
    p.rec(Object, 0x0300, pathBytes);
    p.rec(Object, 0x0201, pen(6, 0xFF0000FF));
    p.rec(FillPath, Color, u32s({0xFFFF0000}));
    p.rec(DrawPath, 0x0000, u32s({1}));
    const QImage img = render(dual(p));
    EXPECT_TRUE(near(img.pixel(48, 40), Red)) << std::hex << img.pixel(48, 40);
    EXPECT_TRUE(near(img.pixel(48, 10), Blue)) << std::hex << img.pixel(48, 10);
    EXPECT_TRUE(near(img.pixel(12, 80), White));
  }
}

TEST(MetafileEmfPlus, BitmapsKeepTheirAlphaAndDrawIntoParallelograms) {
  const QByteArray pixels = bitmap({{0xFFFF0000, 0x8000FF00}, {0xFF0000FF, 0x00000000}});
  QImage source(2, 2, QImage::Format_ARGB32);
  source.setPixel(0, 0, 0xFFFF0000);
  source.setPixel(1, 0, 0x8000FF00);
  source.setPixel(0, 1, 0xFF0000FF);
  source.setPixel(1, 1, 0x00000000);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  source.save(&buffer, "PNG");
  const QByteArray compressed = u32s({Version, 1, 2, 2, 0, 0x0026200A, 1}) + png;
  const QRgb halfGreen = qRgb(127, 255, 127);
  struct Case {
    const char *name;
    std::function<void(EmfPlusRecords &)> setup;
    QList<QRgb> expected;  // TL, TR, BL, BR
  };
  const QList<Case> cases = {
      {"pixels into a rectangle",
       [&](EmfPlusRecords &p) {
         p.rec(Object, 0x0500, pixels).rec(DrawImage, 0, u32s({0, 2}) + f32s({0, 0, 2, 2, 0, 0, 96, 96}));
       },
       {Red, halfGreen, Blue, White}},
      {"PNG mirrored by three points",
       [&](EmfPlusRecords &p) {
         p.rec(Object, 0x0500, compressed);
         p.rec(DrawImagePoints, 0, u32s({0, 2}) + f32s({0, 0, 2, 2}) + u32s({3}) + f32s({96, 0, 0, 0, 96, 96}));
       },
       {halfGreen, Red, White, Blue}},
      {"object in two records",
       [&](EmfPlusRecords &p) {
         const qsizetype half = 20;  // parts keep to whole 32-bit words
         p.rec(Object, 0x8500, u32s({quint32(pixels.size())}) + pixels.first(half));
         p.rec(Object, 0x0500, pixels.sliced(half));
         p.rec(DrawImage, 0, u32s({0, 2}) + f32s({0, 0, 2, 2, 0, 0, 96, 96}));
       },
       {Red, halfGreen, Blue, White}},
      {"object in two records, each with the total size",
       [&](EmfPlusRecords &p) {
         const quint32 total = quint32(pixels.size());
         p.rec(Object, 0x8500, u32s({total}) + pixels.first(20));
         p.rec(Object, 0x0500, u32s({total}) + pixels.sliced(20));
         p.rec(DrawImage, 0, u32s({0, 2}) + f32s({0, 0, 2, 2, 0, 0, 96, 96}));
       },
       {Red, halfGreen, Blue, White}},
      {"source rectangle",
       [&](EmfPlusRecords &p) {
         p.rec(Object, 0x0500, pixels).rec(DrawImage, 0, u32s({0, 2}) + f32s({0, 1, 1, 1, 0, 0, 96, 96}));
       },
       {Blue, Blue, Blue, Blue}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EmfPlusRecords p;
    p.header();
    c.setup(p);
    const QImage img = render(dual(p));
    const QList<QPoint> at = {{24, 24}, {72, 24}, {24, 72}, {72, 72}};
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(near(img.pixel(at[i]), c.expected[i], 8)) << i << " " << std::hex << img.pixel(at[i]);
  }
}

TEST(MetafileEmfPlus, PensDrawWithWidthAlphaAndDashes) {
  EmfPlusRecords p;
  p.header();
  p.rec(Object, 0x0200, pen(10, 0x80000000));
  p.rec(Object, 0x0201, pen(8, 0xFF0000FF, 0x20, u32s({1})));  // dashes 3 long, 1 apart
  p.rec(DrawLines, 0x0000, u32s({2}) + f32s({0, 20, 96, 20}));
  p.rec(DrawLines, 0x0001, u32s({2}) + f32s({0, 70, 96, 70}));
  p.rec(DrawRects, 0x4000, u32s({1}) + QByteArray::fromHex("2800280010001000"));  // 16-bit rectangle
  const QImage img = render(dual(p));
  EXPECT_TRUE(near(img.pixel(48, 20), qRgb(127, 127, 127), 6)) << std::hex << img.pixel(48, 20);
  EXPECT_TRUE(near(img.pixel(48, 27), White));
  int dashes = 0, gaps = 0;
  for (int x = 0; x < 96; ++x) (near(img.pixel(x, 70), Blue, 60) ? dashes : gaps) += 1;
  EXPECT_GT(dashes, 40);
  EXPECT_GT(gaps, 10);
  EXPECT_TRUE(near(img.pixel(40, 48), qRgb(127, 127, 127), 6)) << std::hex << img.pixel(40, 48);
  EXPECT_TRUE(near(img.pixel(48, 48), White));
}

TEST(MetafileEmfPlus, ClipRectanglesAndPathsCombine) {
  EmfPlusRecords p;
  p.header();
  p.rec(Object, 0x0300, path({{0, 48}, {96, 48}, {96, 96}, {0, 96}}, {0, 1, 1, 0x81}));
  p.rec(SetClipRect, 0x0000, f32s({0, 0, 48, 96}));  // replace: left half
  p.rec(SetClipPath, 0x0400, {});                    // exclude the bottom half
  p.rec(FillRects, Color, rectsOf(0xFFFF0000, {0, 0, 96, 96}));
  p.rec(ResetClip, 0);
  p.rec(SetClipRect, 0x0100, f32s({48, 48, 48, 48}));  // intersect with everything: bottom right
  p.rec(FillRects, Color, rectsOf(0xFF0000FF, {0, 0, 96, 96}));
  const QImage img = render(dual(p));
  EXPECT_EQ(quadrants(img, Red), (QList<bool>{true, false, false, false}));
  EXPECT_EQ(quadrants(img, Blue), (QList<bool>{false, false, false, true}));
  EXPECT_EQ(quadrants(img, White), (QList<bool>{false, true, true, false}));
}

TEST(MetafileEmfPlus, GradientHatchAndTextBrushes) {
  EmfPlusRecords p;
  p.header();
  // Red to blue from left to right over the whole picture.
  p.rec(Object, 0x0100, u32s({Version, 4, 0, 4}) + f32s({0, 0, 96, 96}) + u32s({0xFFFF0000, 0xFF0000FF, 0, 0}));
  p.rec(Object, 0x0101, u32s({Version, 1, 4, 0xFF000000, 0xFFFFFF00}));  // black grid on yellow
  QByteArray font = u32s({Version}) + f32s({30}) + u32s({2, 1, 0, 4});
  for (char c : QByteArray("Sans")) putU16(font, quint16(c));
  p.rec(Object, 0x0602, font);
  p.rec(FillRects, 0x0000, u32s({0, 1}) + f32s({0, 0, 96, 48}));
  p.rec(FillEllipse, 0x0001, u32s({1}) + f32s({0, 48, 48, 48}));
  QByteArray text = u32s({0xFF000000, 0xFFFFFFFF, 2}) + f32s({50, 50, 46, 46});
  putU16(text, 'W');
  putU16(text, 'W');
  p.rec(DrawString, 0x8002, text);
  const QImage img = render(dual(p));
  const QRgb left = img.pixel(5, 20), right = img.pixel(90, 20);
  EXPECT_GT(qRed(left), 200);
  EXPECT_LT(qBlue(left), 60);
  EXPECT_GT(qBlue(right), 200);
  EXPECT_LT(qRed(right), 60);
  int yellow = 0, black = 0;
  for (int y = 60; y < 84; ++y)
    for (int x = 12; x < 36; ++x) {
      yellow += near(img.pixel(x, y), qRgb(255, 255, 0), 30);
      black += near(img.pixel(x, y), qRgb(0, 0, 0), 30);
    }
  EXPECT_GT(yellow, 100);
  EXPECT_GT(black, 30);
  int ink = 0;
  for (int y = 50; y < 96; ++y)
    for (int x = 50; x < 96; ++x) ink += qGray(img.pixel(x, y)) < 100;
  EXPECT_GT(ink, 40);
}

// The box of the dark pixels of a picture.
QRect inkBox(const QImage &img) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

// A string in its layout box: aligned across and down as its format says, broken at words unless
// the format forbids it, underlined when the font is. (Filled as outlines, not through the glyph
// cache.)
TEST(MetafileEmfPlus, DrawStringLaysOutItsBox) {
  const auto picture = [](const QString &chars, quint32 style, quint32 align, quint32 lineAlign, quint32 formatFlags,
                          QRectF box) {
    EmfPlusRecords p;
    p.header();
    QByteArray font = u32s({Version}) + f32s({16}) + u32s({2, style, 0, 4});
    for (char ch : QByteArray("Sans")) putU16(font, quint16(ch));
    p.rec(Object, 0x0601, font);
    p.rec(Object, 0x0702, u32s({Version, formatFlags, 0, align, lineAlign}));
    QByteArray text = u32s({0xFF000000, 2, quint32(chars.size())}) +
                      f32s({float(box.x()), float(box.y()), float(box.width()), float(box.height())});
    for (QChar ch : chars) putU16(text, ch.unicode());
    p.rec(DrawString, Color | 0x0001, text);
    return inkBox(render(dual(p)));
  };
  const QRectF whole(0, 0, 96, 96);
  for (quint32 align = 0; align < 3; ++align)
    for (quint32 lineAlign = 0; lineAlign < 3; ++lineAlign) {
      const QRect ink = picture(QStringLiteral("W"), 0, align, lineAlign, 0, whole);
      ASSERT_FALSE(ink.isEmpty()) << align << lineAlign;
      EXPECT_EQ(int(ink.center().x()) / 32, int(align)) << "across " << align;
      EXPECT_EQ(int(ink.center().y()) / 32, int(lineAlign)) << "down " << lineAlign;
    }
  const QRectF narrow(4, 4, 40, 88);
  const QRect wrapped = picture(QStringLiteral("WW WW WW"), 0, 0, 0, 0, narrow);
  const QRect oneLine = picture(QStringLiteral("WW WW WW"), 0, 0, 0, 0x1000, narrow);
  EXPECT_GT(wrapped.height(), 40) << "three lines";
  EXPECT_LE(wrapped.right(), 44) << "within the box";
  EXPECT_LT(oneLine.height(), 20) << "one line";
  EXPECT_GT(picture(QStringLiteral("W"), 4, 0, 0, 0, whole).bottom(),
            picture(QStringLiteral("W"), 0, 0, 0, 0, whole).bottom())
      << "the underline below the letter";
}

// Hatch brushes beyond the six line patterns draw their pattern in both colours: shades cover
// about their share, checker boards alternate, and no pixel is a blend of the two.
TEST(MetafileEmfPlus, EveryHatchStyleDrawsItsPattern) {
  struct Case {
    quint32 style;
    double low, high;
  };
  const Case cases[] = {{6, 0.01, 0.08}, {9, 0.2, 0.3},    {12, 0.45, 0.55}, {15, 0.7, 0.8},
                        {17, 0.8, 0.95}, {28, 0.45, 0.55}, {49, 0.45, 0.55}, {52, 0.3, 0.45}};
  for (const Case &c : cases) {
    EmfPlusRecords p;
    p.header();
    p.rec(Object, 0x0100, u32s({Version, 1, c.style, 0xFF000000, 0xFFFFFFFF}));
    p.rec(FillRects, 0x0000, u32s({0, 1}) + f32s({0, 0, 96, 96}));
    p.rec(SetAntiAlias, 0);
    const QImage img = render(dual(p));
    int ink = 0, blends = 0;
    for (int y = 16; y < 80; ++y)
      for (int x = 16; x < 80; ++x) {
        const int g = qGray(img.pixel(x, y));
        ink += g < 128;
        blends += g > 40 && g < 215;
      }
    const double share = ink / 4096.0;
    EXPECT_GE(share, c.low) << "style " << c.style;
    EXPECT_LE(share, c.high) << "style " << c.style;
    EXPECT_LT(blends, 200) << "style " << c.style;
  }
}

// A path gradient runs from the centre colour to the boundary along copies of the boundary
// shrunk towards the centre: for a square, a point towards a corner has the colour of a point
// as far out towards a side.
TEST(MetafileEmfPlus, PathGradientsFollowTheirBoundary) {
  EmfPlusRecords p;
  p.header();
  p.rec(Object, 0x0100,
        u32s({Version, 3, 0, 0, 0xFFFF0000}) + f32s({48, 48}) + u32s({1, 0xFF0000FF, 4}) +
            f32s({0, 0, 96, 0, 96, 96, 0, 96}));
  p.rec(FillRects, 0x0000, u32s({0, 1}) + f32s({0, 0, 96, 96}));
  const QImage img = render(dual(p));
  const QRgb middle = img.pixel(48, 48), side = img.pixel(80, 48), corner = img.pixel(80, 80), edge = img.pixel(94, 94);
  EXPECT_GT(qRed(middle), 200);
  EXPECT_LT(qBlue(middle), 60);
  EXPECT_GT(qBlue(edge), 200);
  EXPECT_LT(qRed(edge), 60);
  EXPECT_NEAR(qBlue(corner), qBlue(side), 25);
  EXPECT_NEAR(qRed(corner), qRed(side), 25);
}

// Texture brushes tile their picture as it is or mirrored across, down or both.
TEST(MetafileEmfPlus, TextureBrushesTileMirrored) {
  struct Case {
    qint32 wrap;
    QRgb at30x6, at6x30;
  };
  const Case cases[] = {{0, Red, Red}, {1, Blue, Red}, {2, Red, Blue}, {3, Blue, Blue}};
  for (const Case &c : cases) {
    EmfPlusRecords p;
    p.header();
    // Red, blue on the first row and blue, red on the second; each texel 12 units wide.
    const QByteArray texture = u32s({Version, 2, 0x02, quint32(c.wrap)}) + f32s({12, 0, 0, 12, 0, 0}) +
                               bitmap({{0xFFFF0000, 0xFF0000FF}, {0xFF0000FF, 0xFFFF0000}});
    p.rec(Object, 0x0100, texture);
    p.rec(FillRects, 0x0000, u32s({0, 1}) + f32s({0, 0, 96, 96}));
    const QImage img = render(dual(p));
    // Tiled as it is, x 24..36 repeats the red texel at 0..12; mirrored across, the blue one.
    EXPECT_TRUE(near(img.pixel(30, 6), c.at30x6, 60)) << "wrap " << c.wrap;
    EXPECT_TRUE(near(img.pixel(6, 30), c.at6x30, 60)) << "wrap " << c.wrap;
  }
}

// Pens with anchor caps and custom caps draw shapes at the ends of open lines; a damaged custom
// cap leaves the end plain and the line still drawn.
TEST(MetafileEmfPlus, LineCapsDrawArrowsAndAnchors) {
  const QByteArray arrowCap = u32s({Version, 1}) + f32s({3, 3, 0}) + u32s({1, 0, 0, 0}) + f32s({10, 1, 0, 0, 0, 0});
  struct Case {
    const char *what;
    QByteArray pen;
    QList<QPoint> inked, blank;
  };
  const QList<QPoint> line = {{40, 48}};
  const Case cases[] = {
      {"flat ends", pen(6, 0xFF000000, 0, {}), line, {{70, 42}, {6, 48}}},
      {"arrow anchor at the end", pen(6, 0xFF000000, 0x04, u32s({0x14})), {{40, 48}, {72, 44}}, {{6, 48}, {84, 48}}},
      {"round anchor at the start", pen(6, 0xFF000000, 0x02, u32s({0x12})), {{40, 48}, {6, 48}, {10, 44}}, {{70, 42}}},
      {"adjustable arrow at the end",
       pen(6, 0xFF000000, 0x04 | 0x1000, u32s({0xFF, quint32(arrowCap.size())}) + arrowCap),
       {{40, 48}, {66, 42}, {66, 54}},
       {{60, 40}, {84, 48}}},
      {"damaged custom cap", pen(6, 0xFF000000, 0x1000, u32s({12}) + u32s({Version, 1, 0})), line, {{66, 42}}},
  };
  for (const Case &c : cases) {
    EmfPlusRecords p;
    p.header();
    p.rec(Object, 0x0200, c.pen);
    p.rec(DrawLines, 0x0000, u32s({2}) + f32s({10, 48, 80, 48}));
    const QImage img = render(dual(p));
    for (const QPoint &at : c.inked)
      EXPECT_LT(qGray(img.pixel(at)), 100) << c.what << " at " << at.x() << "," << at.y();
    for (const QPoint &at : c.blank)
      EXPECT_TRUE(near(img.pixel(at), White)) << c.what << " at " << at.x() << "," << at.y();
  }
}

// Text given as glyph indexes is drawn with the very font they index, placed glyph by glyph or
// by the font's own advances; with a family that is not here nothing is drawn (a substitute's
// glyphs would be other letters), and the GDI fallback stays skipped either way.
TEST(MetafileEmfPlus, DriverStringGlyphIndexesNeedTheirOwnFont) {
  ensureGuiApp();
  const QRawFont dejavu = QRawFont::fromFont(QFont(QStringLiteral("DejaVu Sans")));
  if (!dejavu.isValid() || dejavu.familyName() != QStringLiteral("DejaVu Sans"))
    GTEST_SKIP() << "DejaVu Sans is not installed";
  const QList<quint32> glyphs = dejavu.glyphIndexesForString(QStringLiteral("WW"));
  ASSERT_EQ(glyphs.size(), 2);
  struct Case {
    const char *family;
    quint32 options;
    bool drawn;
  };
  const Case cases[] = {{"DejaVu Sans", 0, true}, {"DejaVu Sans", 4, true}, {"Nenhuma Fonte Assim", 0, false}};
  for (const Case &c : cases) {
    EmfPlusRecords p;
    p.header();
    const QString family = QString::fromLatin1(c.family);
    QByteArray font = u32s({Version}) + f32s({30}) + u32s({2, 0, 0, quint32(family.size())});
    for (const QChar ch : family) putU16(font, ch.unicode());
    p.rec(Object, 0x0600, font);
    const bool realized = c.options & 4;
    QByteArray text = u32s({0xFF000000, c.options, 0, 2});
    for (const quint32 g : glyphs) putU16(text, quint16(g));
    text += realized ? f32s({20, 70}) : f32s({20, 70, 50, 70});
    p.rec(DrawDriverString, Color | 0x0000, text);
    const QImage img = render(dual(p));
    int ink = 0, green = 0;
    for (int y = 40; y < 76; ++y)
      for (int x = 18; x < 82; ++x) {
        ink += qGray(img.pixel(x, y)) < 100;
        green += near(img.pixel(x, y), qRgb(0, 255, 0), 40);
      }
    EXPECT_EQ(ink > 60, c.drawn) << c.family << " options " << c.options << " ink " << ink;
    EXPECT_EQ(green, 0) << c.family;
  }
}

// Damaged records are skipped, and drawing goes on with the records after them.
TEST(MetafileEmfPlus, DamagedRecordsAreSkipped) {
  ensureGuiApp();
  struct Case {
    const char *name;
    std::function<void(EmfPlusRecords &)> damage;
  };
  const QList<Case> cases = {
      {"count far beyond the record",
       [](EmfPlusRecords &p) {
         p.rec(FillRects, Color, u32s({0xFF000000, 0x7FFFFFFF}));
       }},
      {"points beyond the record",
       [](EmfPlusRecords &p) {
         p.rec(FillPolygon, Color, u32s({0xFF000000, 1000}) + f32s({1, 2}));
       }},
      {"not-a-number coordinates",
       [](EmfPlusRecords &p) {
         p.rec(FillRects, Color, u32s({0xFF000000, 1, 0x7FC00000, 0, 0, 0}));
       }},
      {"infinite transform",
       [](EmfPlusRecords &p) {
         p.rec(SetWorld, 0, u32s({0x7F800000, 0, 0, 0, 0, 0}));
       }},
      {"object of absurd total size",
       [](EmfPlusRecords &p) {
         p.rec(Object, 0x8500, u32s({0xFFFFFFF0, 1, 2, 3}));
       }},
      {"path with more points than bytes",
       [](EmfPlusRecords &p) {
         p.rec(Object, 0x0305, u32s({Version, 0x10000000, 0}) + f32s({1, 2})).rec(FillPath, 0x8005, u32s({0xFF000000}));
       }},
      {"bitmap of absurd size",
       [](EmfPlusRecords &p) {
         p.rec(Object, 0x0506, u32s({Version, 1, 100000, 100000, 400000, 0x0026200A, 0}))
             .rec(DrawImage, 6, u32s({0, 2}) + f32s({0, 0, 1, 1, 0, 0, 9, 9}));
       }},
      {"pen without its brush",
       [](EmfPlusRecords &p) {
         p.rec(Object, 0x0207, u32s({Version, 0, 0, 0}) + f32s({2})).rec(DrawLines, 7, u32s({2}) + f32s({0, 0, 9, 9}));
       }},
      {"object id out of range", [](EmfPlusRecords &p) { p.rec(Object, 0x0150, solidBrush(0xFF000000)); }},
      {"unknown object drawn", [](EmfPlusRecords &p) { p.rec(FillPath, 0x8030, u32s({0xFF000000})); }},
      {"region nested too deep",
       [](EmfPlusRecords &p) {
         QByteArray nodes = u32s({Version, 100});
         for (int i = 0; i < 100; ++i) nodes += u32s({1});
         p.rec(Object, 0x0408, nodes);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EmfPlusRecords p;
    p.header();
    c.damage(p);
    p.rec(FillRects, Color, rectsOf(0xFFFF0000, {0, 0, 96, 96}));
    QImage img(96, 96, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter painter(&img);
    mf::EmfPlusPlayer player(painter, QTransform(), QRectF(0, 0, 96, 96), 1 << 20);
    player.playComment(p.comment().sliced(8));
    painter.end();
    EXPECT_GE(player.recordsDamaged(), 1);
    EXPECT_EQ(player.recordsDrawn(), 1);
    EXPECT_TRUE(near(img.pixel(48, 48), Red));
  }
  {  // a record longer than its comment ends the comment
    EmfPlusRecords p;
    p.header();
    p.rec(FillRects, Color, rectsOf(0xFFFF0000, {0, 0, 96, 96}));
    QByteArray bytes = p.comment().sliced(8);
    bytes[28 + 4] = char(0x7F);  // the FillRects size
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&img);
    mf::EmfPlusPlayer player(painter, QTransform(), QRectF(0, 0, 8, 8), 1 << 20);
    player.playComment(bytes);
    EXPECT_EQ(player.recordsDamaged(), 1);
    EXPECT_EQ(player.recordsDrawn(), 0);
  }
}

TEST(MetafileEmfPlus, SampleWithEveryKindOfRecordDraws) {
  const QImage img = render(emfPlusSample());
  ASSERT_FALSE(img.isNull());
  saveRender(img, "emfplus-sample");
  // The GDI ellipse after GetDC is drawn, the GDI rectangle before it is not.
  EXPECT_FALSE(near(img.pixel(75, 75), White));
  EXPECT_TRUE(near(img.pixel(1, 95), White));
}

// A drawing exported as EMF by an office suite's drawing program (from the .fodg beside it): an
// opaque blue page, a red rectangle at 50 % over its left half, a green circle at 75 % and black
// text. The transparent shapes exist only as EMF+ records; their GDI fallback is opaque.
TEST(MetafileEmfPlus, OfficeExportShowsItsTransparency) {
  ensureGuiApp();
  QFile file(qEnvironmentVariable("VL_SOURCE_DIR") + "/tests/formats/metafile/fixtures/lo-draw-transparency.emf");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray emf = file.readAll();
  const QSizeF natural = metafileNaturalSize(emf);
  EXPECT_NEAR(natural.width(), 6 / 2.54 * 96, 1);
  const QImage img = renderMetafileImage(emf, QSize(227, 227), Qt::white);
  saveRender(img, "lo-draw-transparency");
  EXPECT_TRUE(near(img.pixel(50, 150), qRgb(127, 0, 128), 6)) << std::hex << img.pixel(50, 150);
  EXPECT_TRUE(near(img.pixel(170, 170), qRgb(0, 191, 64), 6)) << std::hex << img.pixel(170, 170);
  EXPECT_TRUE(near(img.pixel(200, 40), Blue, 2));
  int ink = 0;
  for (int y = 5; y < 45; ++y)
    for (int x = 5; x < 100; ++x) ink += qGray(img.pixel(x, y)) < 40;
  EXPECT_GT(ink, 100);
}

namespace {

QByteArray metafileImage(const QByteArray &picture) { return u32s({Version, 2, 2, quint32(picture.size())}) + picture; }

// An EMF+ file that draws `picture` as an image `count` times, each into one column of a picture
// `count` units wide (or once over the whole picture).
QByteArray drawingPicture(const QByteArray &picture, int count = 1) {
  EmfPlusRecords p;
  p.header(false);
  p.rec(Object, 0x0500, metafileImage(picture));
  for (int i = 0; i < count; ++i)
    p.rec(DrawImage, 0, u32s({0, 2}) + f32s({0, 0, 96, 96, float(i * 96.0 / count), 0, float(96.0 / count), 96}));
  EmfFixture e;
  p.addTo(e);
  return e.finish();
}

QByteArray redWmf() {
  WmfFixture w;
  w.rec(wmf::CreateBrushIndirect, {0, 0xFF, 0, 0}).rec(wmf::SelectObject, {0});
  w.rec(wmf::CreatePenIndirect, {5, 0, 0, 0, 0}).rec(wmf::SelectObject, {1});
  w.rec(wmf::Rectangle, {96, 96, 0, 0});
  return w.placeable(0, 0, 96, 96, 96);
}

}  // namespace

// Metafile images are drawn by the metafile renderer; pictures nested in pictures are drawn a few
// levels deep and a bounded number of times in all.
TEST(MetafileEmfPlus, MetafileImagesNestABoundedNumberOfTimes) {
  ensureGuiApp();
  QByteArray nested = redWmf();
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    nested = drawingPicture(nested);
    const QImage img = renderMetafileImage(nested, QSize(96, 96), Qt::white);
    // The WMF is drawn inside `level` EMF+ pictures; the fourth picture down is not drawn.
    EXPECT_TRUE(near(img.pixel(48, 48), level < 3 ? Red : White)) << std::hex << img.pixel(48, 48);
  }
  const QImage columns = renderMetafileImage(drawingPicture(redWmf(), 300), QSize(300, 4), Qt::white);
  EXPECT_TRUE(near(columns.pixel(100, 2), Red));
  EXPECT_TRUE(near(columns.pixel(255, 2), Red));
  EXPECT_TRUE(near(columns.pixel(290, 2), White));
}

TEST(MetafileEmfPlus, RegionsFillAndClip) {
  enum : quint32 {
    And = 1,
    Union = 2,
    Xor = 3,
    Exclude = 4,
    Complement = 5,
    Rect = 0x10000000,
    Path = 0x10000001,
    Infinite = 0x10000003
  };
  const auto rect = [](float x, float y, float w, float h) { return u32s({Rect}) + f32s({x, y, w, h}); };
  const QByteArray topLeft = rect(0, 0, 48, 48), bottomRight = rect(48, 48, 48, 48), left = rect(0, 0, 48, 96);
  const QByteArray bottomPath = path({{0, 48}, {96, 48}, {96, 96}, {0, 96}}, {0, 1, 1, 0x81});
  struct Case {
    const char *name;
    QByteArray node;
    QList<bool> red;  // TL, TR, BL, BR
  };
  const QList<Case> cases = {
      {"union", u32s({Union}) + topLeft + bottomRight, {true, false, false, true}},
      {"intersection",
       u32s({And}) + left + u32s({Path, quint32(bottomPath.size())}) + bottomPath,
       {false, false, true, false}},
      {"xor", u32s({Xor}) + left + u32s({Path, quint32(bottomPath.size())}) + bottomPath, {true, false, false, true}},
      {"exclude from the infinite plane", u32s({Exclude, Infinite}) + topLeft, {false, true, true, true}},
      {"complement", u32s({Complement}) + topLeft + left, {false, false, true, false}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool asClip : {false, true}) {
      EmfPlusRecords p;
      p.header();
      p.rec(Object, 0x0403, u32s({Version, 3}) + c.node);
      if (asClip) {
        p.rec(0x4034, 0x0003, {});  // SetClipRegion, replace
        p.rec(FillRects, Color, rectsOf(0xFFFF0000, {0, 0, 96, 96}));
      } else {
        p.rec(0x4013, 0x8003, u32s({0xFFFF0000}));  // FillRegion
      }
      EXPECT_EQ(quadrants(render(dual(p)), Red), c.red) << (asClip ? "clip" : "fill");
    }
  }
}

// Shapes reaching millions of pixels beyond the picture are cut to it before rasterizing (Qt's
// rasterizer took over a second on one such polygon found by fuzzing): what shows must not change.
TEST(MetafileEmfPlus, ShapesFarBeyondThePictureAreCutWithoutChange) {
  const float far = 4e6f;
  EmfPlusRecords p;
  p.header();
  p.rec(Object, 0x0100, u32s({Version, 4, 0, 4}) + f32s({0, 0, 96, 96}) + u32s({0xFFFF0000, 0xFF0000FF, 0, 0}));
  p.rec(Object, 0x0201, pen(4, 0xFF00FF00));
  p.rec(Object, 0x0202, pen(0, 0xFF000000));
  // A gradient over a triangle with corners far away, covering the top half of the picture.
  p.rec(FillPolygon, 0x0000, u32s({0, 3}) + f32s({-far, 48, far, 48, 48, -far}));
  p.rec(DrawLines, 0x0001, u32s({2}) + f32s({-far, 70, far, 70}));
  p.rec(DrawLines, 0x0002, u32s({2}) + f32s({20, -far, 20, far}));  // one pixel wide
  // Drawn at twice the natural size, so the gradient must follow the picture's scale.
  const QImage img = renderMetafileImage(dual(p), QSize(192, 192), Qt::white);
  const QRgb left = img.pixel(10, 40), middle = img.pixel(96, 40), right = img.pixel(180, 40);
  EXPECT_GT(qRed(left), 200);
  EXPECT_LT(qBlue(left), 60);
  EXPECT_NEAR(qRed(middle), qBlue(middle), 40);
  EXPECT_GT(qBlue(right), 200);
  EXPECT_TRUE(near(img.pixel(96, 120), White));
  EXPECT_TRUE(near(img.pixel(96, 140), qRgb(0, 255, 0)));
  EXPECT_TRUE(near(img.pixel(96, 150), White));
  int dark = 0;
  for (int y = 100; y < 192; ++y) dark += qGray(img.pixel(40, y)) < 128 || qGray(img.pixel(39, y)) < 128;
  EXPECT_GT(dark, 80);
}

namespace {

// A path gradient brush over `points` (boundary point data) around `centre`; `optional` follows
// the boundary (transform, blend, focus scales as `flags` says).
QByteArray pathGradient(quint32 flags, quint32 centreColour, QPointF centre, const QList<quint32> &surround,
                        const QList<QPointF> &points, const QByteArray &optional = {}) {
  QByteArray b = u32s({Version, 3, flags, 0, centreColour}) + f32s({float(centre.x()), float(centre.y())});
  b += u32s({quint32(surround.size())});
  for (quint32 c : surround) b += u32s({c});
  b += u32s({quint32(points.size())});
  for (const QPointF &p : points) b += f32s({float(p.x()), float(p.y())});
  return b + optional;
}

struct Probe {
  QPoint at;
  QRgb colour;
};

void expectProbes(const QImage &img, const QList<Probe> &probes, int tolerance, const char *name) {
  for (const Probe &p : probes)
    EXPECT_TRUE(near(img.pixel(p.at), p.colour, tolerance)) << name << " at " << p.at.x() << "," << p.at.y() << ": "
                                                            << std::hex << img.pixel(p.at) << " not near " << p.colour;
}

}  // namespace

// Every boundary point of a path gradient has its own colour (the last one standing for points
// beyond the list); colours run along the edges between points and from the centre (or the focus
// area around it) out to the boundary, blended as the brush says; nothing is painted outside.
TEST(MetafileEmfPlus, PathGradientsColourEveryBoundaryPoint) {
  const QList<QPointF> square = {{0, 0}, {96, 0}, {96, 96}, {0, 96}};
  const QPointF middle(48, 48);
  const quint32 white = 0xFFFFFFFF, red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, black = 0xFF000000;
  const QRgb Green = qRgb(0, 255, 0), Black = qRgb(0, 0, 0);
  // A circle of 1200 points: too many to draw point by point.
  QList<QPointF> circle;
  for (int i = 0; i < 1200; ++i)
    circle.append(QPointF(48 + 47 * std::cos(i * 2 * M_PI / 1200), 48 + 47 * std::sin(i * 2 * M_PI / 1200)));
  struct Case {
    const char *name;
    QByteArray brush;
    QList<Probe> probes;
    int tolerance = 40;
  };
  const QList<Case> cases = {
      {"a colour for every corner",
       pathGradient(0, white, middle, {red, green, blue, black}, square),
       {{{48, 48}, White},
        {{3, 3}, Red},
        {{92, 3}, Green},
        {{92, 92}, Blue},
        {{3, 92}, Black},
        {{48, 1}, qRgb(128, 128, 0)},
        {{94, 48}, qRgb(0, 128, 128)},
        {{24, 24}, qRgb(255, 128, 128)}}},
      {"fewer colours than points: the last repeats",
       pathGradient(0, white, middle, {red, green}, square),
       {{{3, 3}, Red}, {{92, 3}, Green}, {{92, 92}, Green}, {{3, 92}, Green}, {{1, 48}, qRgb(128, 128, 0)}}},
      {"the centre off the middle",
       pathGradient(0, black, QPointF(24, 24), {white}, square),
       {{{24, 24}, Black}, {{12, 24}, qRgb(128, 128, 128)}, {{60, 24}, qRgb(128, 128, 128)}, {{93, 93}, White}}},
      {"blend factors: the centre colour out to half way",
       pathGradient(0x08, black, middle, {red}, square, u32s({3}) + f32s({0, 0.5f, 1}) + f32s({0, 1, 1})),
       {{{48, 30}, Black}, {{48, 26}, Black}, {{48, 12}, qRgb(128, 0, 0)}, {{48, 1}, Red}}},
      {"preset colours stand for the centre and boundary colours",
       pathGradient(0x04, black, middle, {red}, square, u32s({3}) + f32s({0, 0.5f, 1}) + u32s({blue, green, white})),
       {{{48, 48}, White}, {{48, 24}, Green}, {{48, 1}, Blue}}},
      {"focus scales: the centre colour inside the boundary scaled by a half",
       pathGradient(0x40, black, middle, {red}, square, u32s({2}) + f32s({0.5f, 0.5f})),
       {{{48, 48}, Black}, {{48, 28}, Black}, {{70, 48}, Black}, {{48, 12}, qRgb(128, 0, 0)}, {{48, 1}, Red}}},
      {"focus scales of different sides",
       pathGradient(0x40, black, middle, {red}, square, u32s({2}) + f32s({0.75f, 0.25f})),
       {{{14, 48}, Black}, {{48, 38}, Black}, {{6, 48}, qRgb(128, 0, 0)}, {{48, 12}, qRgb(170, 0, 0)}, {{48, 1}, Red}}},
      {"nothing outside a triangle",
       pathGradient(0, white, QPointF(48, 60), {blue}, {{48, 0}, {96, 96}, {0, 96}}),
       {{{48, 60}, White}, {{48, 94}, Blue}, {{10, 10}, White}, {{86, 10}, White}}},
      {"a boundary path whose colours follow its points, Béziers and all",
       u32s({Version, 3, 0x01, 0, white}) + f32s({48, 48}) + u32s({3, red, green, blue}) +
           [&] {
             const QByteArray p = path({{0, 0}, {96, 0}, {96, 40}, {96, 56}, {96, 96}, {0, 96}}, {0, 1, 3, 3, 3, 0x81});
             return u32s({quint32(p.size())}) + p;
           }(),
       {{{3, 3}, Red}, {{92, 3}, Green}, {{94, 48}, qRgb(0, 128, 128)}, {{3, 92}, Blue}, {{92, 92}, Blue}}},
      {"a boundary path of no points: nothing painted",
       u32s({Version, 3, 0x01, 0, black}) + f32s({48, 48}) + u32s({1, red, 12, Version, 0, 0}),
       {{{48, 48}, White}, {{2, 2}, White}}},
      {"too many points: one gradient to the first colour",
       pathGradient(0, white, middle, {blue, red}, circle),
       {{{48, 48}, White}, {{48, 3}, Blue}, {{3, 3}, White}},
       60},
  };
  for (qsizetype i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    EmfPlusRecords p;
    p.header();
    p.rec(Object, 0x0100, c.brush);
    p.rec(FillRects, 0x0000, u32s({0, 1}) + f32s({0, 0, 96, 96}));
    const QImage img = render(dual(p));
    saveRender(img, QStringLiteral("path-gradient-%1").arg(i));
    expectProbes(img, c.probes, c.tolerance, c.name);
  }
}

// A clamped texture brush draws its picture once, where its transform puts it, and paints nothing
// beyond it, in fills and in pens.
TEST(MetafileEmfPlus, ClampedTexturesDrawTheirPictureOnce) {
  // Red, blue on the first row and blue, red on the second.
  const QByteArray picture = bitmap({{0xFFFF0000, 0xFF0000FF}, {0xFF0000FF, 0xFFFF0000}});
  const auto texture = [&](QList<float> m) {
    return u32s({Version, 2, 0x02, 4}) + f32s({m[0], m[1], m[2], m[3], m[4], m[5]}) + picture;
  };
  struct Case {
    const char *name;
    QByteArray brush;
    bool asPen;
    QList<Probe> probes;
  };
  const QList<Case> cases = {
      {"at the origin",
       texture({12, 0, 0, 12, 0, 0}),
       false,
       {{{6, 6}, Red}, {{18, 6}, Blue}, {{18, 18}, Red}, {{30, 6}, White}, {{6, 30}, White}, {{60, 60}, White}}},
      {"moved and scaled",
       texture({24, 0, 0, 24, 48, 48}),
       false,
       {{{60, 60}, Red}, {{84, 60}, Blue}, {{84, 84}, Red}, {{40, 40}, White}, {{30, 60}, White}, {{6, 6}, White}}},
      {"as a pen's brush",
       u32s({Version, 0, 0, 0}) + f32s({60}) + texture({24, 0, 0, 24, 0, 0}),
       true,
       {{{12, 36}, Blue}, {{36, 36}, Red}, {{12, 12}, Red}, {{70, 36}, White}}},
  };
  for (qsizetype i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    EmfPlusRecords p;
    p.header();
    if (c.asPen) {
      p.rec(Object, 0x0200, c.brush);
      p.rec(DrawLines, 0x0000, u32s({2}) + f32s({0, 36, 96, 36}));
    } else {
      p.rec(Object, 0x0100, c.brush);
      p.rec(FillRects, 0x0000, u32s({0, 1}) + f32s({0, 0, 96, 96}));
    }
    const QImage img = render(dual(p));
    saveRender(img, QStringLiteral("texture-clamp-%1").arg(i));
    expectProbes(img, c.probes, 60, c.name);
  }
  {  // text in a red picture over the left half shows only there
    EmfPlusRecords p;
    p.header();
    p.rec(Object, 0x0100, u32s({Version, 2, 0x02, 4}) + f32s({48, 0, 0, 96, 0, 0}) + bitmap({{0xFFFF0000}}));
    QByteArray font = u32s({Version}) + f32s({40}) + u32s({2, 1, 0, 4});
    for (char ch : QByteArray("Sans")) putU16(font, quint16(ch));
    p.rec(Object, 0x0601, font);
    QByteArray text = u32s({0, 0xFFFFFFFF, 4}) + f32s({0, 20, 96, 60});
    for (char ch : QByteArray("WWWW")) putU16(text, quint16(ch));
    p.rec(DrawString, 0x0001, text);
    const QImage img = render(dual(p));
    saveRender(img, QStringLiteral("texture-clamp-text"));
    int left = 0, right = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x)
        if (!near(img.pixel(x, y), White, 30)) (x < 48 ? left : right) += 1;
    EXPECT_GT(left, 60);
    EXPECT_EQ(right, 0);
  }
}

// A compound pen draws stripes across its width, the pairs of fractions taken from one side:
// stripes off the centre line are drawn on both sides of it. Arrays that are not increasing
// fractions leave the line plain.
TEST(MetafileEmfPlus, CompoundPensDrawStripes) {
  // A 40 units wide line along y = 48: its sides at 28 and 68, every tenth of the width 4 units.
  const auto compound = [](QList<float> fractions, quint32 flags = 0, const QByteArray &before = {}) {
    QByteArray data = before + u32s({quint32(fractions.size())});
    for (float f : fractions) data += f32s({f});
    return pen(40, 0xFF000000, 0x0400 | flags, data);
  };
  struct Case {
    const char *name;
    QByteArray pen;
    QList<int> inked, blank;  // rows at x = 48
  };
  const QList<Case> cases = {
      {"double line", compound({0, 0.3f, 0.7f, 1}), {30, 38, 58, 66}, {44, 48, 52, 20, 76}},
      {"three stripes", compound({0, 0.2f, 0.4f, 0.6f, 0.8f, 1}), {30, 48, 66}, {38, 58, 20, 76}},
      {"one stripe off the centre, drawn on both sides", compound({0, 0.2f}), {30, 66}, {40, 48, 56}},
      {"a stripe across the centre reaches as far on the other side",
       compound({0.3f, 0.9f}),
       {46, 48, 50, 62, 34},
       {30, 66}},
      {"fractions not increasing: a plain line", compound({0, 0.7f, 0.3f, 1}), {30, 48, 66}, {20, 76}},
      {"fractions beyond 1: a plain line", compound({0, 0.5f, 1.5f, 2}), {30, 48, 66}, {20, 76}},
      {"a fraction that is not a number: a plain line",
       compound({0, std::numeric_limits<float>::quiet_NaN(), 0.7f, 1}),
       {30, 48, 66},
       {20, 76}},
      {"dashed double line", compound({0, 0.3f, 0.7f, 1}, 0x20, u32s({2})), {30, 66}, {48}},
  };
  for (qsizetype i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    EmfPlusRecords p;
    p.header();
    p.rec(Object, 0x0200, c.pen);
    p.rec(DrawLines, 0x0000, u32s({2}) + f32s({-10, 48, 106, 48}));
    const QImage img = render(dual(p));
    saveRender(img, QStringLiteral("compound-pen-%1").arg(i));
    if (QByteArray(c.name).startsWith("dashed")) {
      // Dots one width long, one width apart: both stripes broken at the same places.
      int dots = 0, gaps = 0;
      for (int x = 0; x < 96; ++x) {
        const bool top = qGray(img.pixel(x, 30)) < 100, bottom = qGray(img.pixel(x, 66)) < 100;
        EXPECT_EQ(top, bottom) << c.name << " at x " << x;
        (top ? dots : gaps) += 1;
      }
      EXPECT_GT(dots, 30) << c.name;
      EXPECT_GT(gaps, 30) << c.name;
      for (int x = 0; x < 96; ++x) EXPECT_TRUE(near(img.pixel(x, 48), White)) << c.name << " at x " << x;
      continue;
    }
    for (int y : c.inked) EXPECT_LT(qGray(img.pixel(48, y)), 60) << c.name << " at y " << y;
    for (int y : c.blank) EXPECT_TRUE(near(img.pixel(48, y), White)) << c.name << " at y " << y;
  }
  {  // the stripes follow a closed figure's corners
    EmfPlusRecords p;
    p.header();
    p.rec(Object, 0x0200, pen(20, 0xFF000000, 0x0400, u32s({4}) + f32s({0, 0.25f, 0.75f, 1})));
    p.rec(DrawRects, 0x0000, u32s({1}) + f32s({24, 24, 48, 48}));
    const QImage img = render(dual(p));
    saveRender(img, QStringLiteral("compound-pen-rectangle"));
    for (const QPoint &at :
         {QPoint(16, 48), QPoint(32, 48), QPoint(48, 16), QPoint(48, 80), QPoint(80, 48), QPoint(16, 16)})
      EXPECT_LT(qGray(img.pixel(at)), 60) << at.x() << "," << at.y();
    for (const QPoint &at : {QPoint(24, 48), QPoint(48, 24), QPoint(72, 72), QPoint(48, 48), QPoint(4, 4)})
      EXPECT_TRUE(near(img.pixel(at), White)) << at.x() << "," << at.y();
  }
}

// A bitmap drawn from a source rectangle larger than the bitmap: the part beyond it stays empty
// without image attributes (or with damaged ones); with them it is tiled, mirrored or filled with
// the clamp colour.
TEST(MetafileEmfPlus, ImageAttributesFillTheSourceBeyondTheBitmap) {
  const quint32 yellow = 0xFFFFFF00;
  const QRgb Green = qRgb(0, 255, 0), Black = qRgb(0, 0, 0), Yellow = qRgb(255, 255, 0);
  // Red, green / blue, black; drawn from the source (0, 0, 4, 4) over the whole picture, each
  // pixel 24 units wide.
  const QByteArray picture = bitmap({{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFF000000}});
  const auto attributes = [&](quint32 wrap) { return u32s({Version, 0, wrap, yellow, 0, 0}); };
  const auto cell = [](int column, int row) { return QPoint(12 + 24 * column, 12 + 24 * row); };
  struct Case {
    const char *name;
    QByteArray attributes;      // empty: none
    QList<QRgb> row0, column0;  // cells of the first row and of the first column
    bool points = false;        // drawn by DrawImagePoints
  };
  const QList<Case> cases = {
      {"no attributes", {}, {Red, Green, White, White}, {Red, Blue, White, White}},
      {"tiled", attributes(0), {Red, Green, Red, Green}, {Red, Blue, Red, Blue}},
      {"mirrored across", attributes(1), {Red, Green, Green, Red}, {Red, Blue, Red, Blue}},
      {"mirrored down", attributes(2), {Red, Green, Red, Green}, {Red, Blue, Blue, Red}},
      {"mirrored both ways", attributes(3), {Red, Green, Green, Red}, {Red, Blue, Blue, Red}},
      {"clamped to a colour", attributes(4), {Red, Green, Yellow, Yellow}, {Red, Blue, Yellow, Yellow}},
      {"clamped, drawn into a parallelogram",
       attributes(4),
       {Red, Green, Yellow, Yellow},
       {Red, Blue, Yellow, Yellow},
       true},
      {"tiled, drawn into a parallelogram", attributes(0), {Red, Green, Red, Green}, {Red, Blue, Red, Blue}, true},
      {"attributes cut short", attributes(0).first(12), {Red, Green, White, White}, {Red, Blue, White, White}},
      {"unknown wrap mode", attributes(9), {Red, Green, White, White}, {Red, Blue, White, White}},
  };
  for (qsizetype i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    EmfPlusRecords p;
    p.header();
    p.rec(Object, 0x0500, picture);
    if (!c.attributes.isEmpty()) p.rec(Object, 0x0801, c.attributes);
    const QByteArray head = u32s({0, c.attributes.isEmpty() ? 0u : 1u, 2}) + f32s({0, 0, 4, 4});
    if (c.points)
      p.rec(DrawImagePoints, 0, head.sliced(4) + u32s({3}) + f32s({0, 0, 96, 0, 0, 96}));
    else
      p.rec(DrawImage, 0, head.sliced(4) + f32s({0, 0, 96, 96}));
    const QImage img = render(dual(p));
    saveRender(img, QStringLiteral("image-attributes-%1").arg(i));
    for (int k = 0; k < 4; ++k) {
      EXPECT_TRUE(near(img.pixel(cell(k, 0)), c.row0[k], 30))
          << c.name << " row cell " << k << " " << std::hex << img.pixel(cell(k, 0));
      EXPECT_TRUE(near(img.pixel(cell(0, k)), c.column0[k], 30))
          << c.name << " column cell " << k << " " << std::hex << img.pixel(cell(0, k));
    }
    EXPECT_TRUE(near(img.pixel(cell(1, 1)), Black, 30)) << c.name;
  }
  {  // a source rectangle starting before the bitmap puts it in the middle, clamped all round
    EmfPlusRecords p;
    p.header();
    p.rec(Object, 0x0500, picture).rec(Object, 0x0801, attributes(4));
    p.rec(DrawImage, 0, u32s({1, 2}) + f32s({-1, -1, 4, 4, 0, 0, 96, 96}));
    const QImage img = render(dual(p));
    for (const QPoint &at : {cell(0, 0), cell(3, 0), cell(0, 3), cell(3, 3), cell(2, 0)})
      EXPECT_TRUE(near(img.pixel(at), Yellow, 30)) << at.x() << "," << at.y();
    EXPECT_TRUE(near(img.pixel(cell(1, 1)), Red, 30));
    EXPECT_TRUE(near(img.pixel(cell(2, 2)), Black, 30));
  }
}
