// Playback of hand-built EMF files.
#include <gtest/gtest.h>

#include "formats/metafile/metafile.h"
#include "formats/metafile/metafile_records.h"
#include "test_metafile_support.h"

using namespace vl;
using namespace vl::test;
namespace emr = vl::mf::emr;

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);

// Null pen and red brush in slots 1 and 2, selected.
EmfFixture redShapes() {
  // A brush of style 0 in red is created in slot 2 and selected; with the stock null pen, shapes
  // have no outline.
  EmfFixture f;
  f.rec(emr::SelectObject, {0x80000008});  // NULL_PEN
  f.rec(emr::CreateBrushIndirect, {2, 0, rgb(255, 0, 0), 0}).rec(emr::SelectObject, {2});
  return f;
}

// Renders at 96 by 96 pixels on white unless a size is given, after ensureGuiApp.
QImage render(const QByteArray &emf, QSize size = {96, 96}) {
  ensureGuiApp();
  return renderMetafileImage(emf, size, Qt::white);
}

QByteArray u16s(std::initializer_list<int> values) {
  QByteArray b;
  // Each value goes through qint16 first, so a negative value keeps its 16-bit two's complement
  // form.
  for (int v : values) putU16(b, quint16(qint16(v)));
  return b;
}

}  // namespace

TEST(MetafileEmf, HeaderGivesKindAndNaturalSize) {
  // A header frame of 5080 by 2540 gives a natural size of 192 by 96, that is 96 pixels per 2540
  // units.
  const QByteArray emf = redShapes().finish(5080, 2540);
  EXPECT_EQ(metafileKind(emf), MetafileKind::Emf);
  EXPECT_EQ(metafileNaturalSize(emf), QSizeF(192, 96));
}

TEST(MetafileEmf, TransformsAndMappingPlaceShapes) {
  struct Case {
    const char *name;
    std::function<void(EmfFixture &)> setup;
    QList<bool> red;  // TL, TR, BL, BR
  };
  // Returns a setup that writes six floats; mode 0 sends SetWorldTransform, and any other mode
  // sends ModifyWorldTransform with the mode appended.
  const auto world = [](float m11, float m12, float m21, float m22, float dx, float dy, int mode) {
    return [=](EmfFixture &f) {
      QByteArray x;
      for (float v : {m11, m12, m21, m22, dx, dy}) putF32(x, v);
      if (mode) putU32(x, quint32(mode));
      f.raw(mode ? emr::ModifyWorldTransform : emr::SetWorldTransform, x);
    };
  };
  // red lists the quadrants that must be red after the rectangle is drawn: top left, top right,
  // bottom left, bottom right.
  const QList<Case> cases = {
      {"identity", [](EmfFixture &) {}, {true, false, false, false}},
      {"world translation", world(1, 0, 0, 1, 48, 48, 0), {false, false, false, true}},
      {"world multiply right",
       [&](EmfFixture &f) {
         world(1, 0, 0, 1, 48, 0, 0)(f);
         // Mode 3 multiplies on the right, so the two translations add up to 48, 48 and put the
         // rectangle in the bottom right.
         world(1, 0, 0, 1, 0, 48, 3)(f);
       },
       {false, false, false, true}},
      {"world reset",
       [&](EmfFixture &f) {
         world(1, 0, 0, 1, 48, 0, 0)(f);
         // Mode 1 resets to identity and leaves the rectangle at the top left.
         world(1, 0, 0, 1, 0, 0, 1)(f);
       },
       {true, false, false, false}},
      {"anisotropic window",
       [](EmfFixture &f) {
         // Map mode 8 with window 960 and viewport 96 gives 10 logical units per pixel; window
         // origin -480 puts logical x 0 at device x 48, so the 480-unit rectangle covers x 48 to
         // 96, the top right.
         f.rec(emr::SetMapMode, {8}).rec(emr::SetWindowExtEx, {960, 960}).rec(emr::SetViewportExtEx, {96, 96});
         f.rec(emr::SetWindowOrgEx, {-480, 0});
       },
       {false, true, false, false}},
      {"viewport origin",
       [](EmfFixture &f) {
         // Viewport origin 0, 48 moves the rectangle down half the image, to the bottom left.
         f.rec(emr::SetViewportOrgEx, {0, 48});
       },
       {false, false, true, false}},
  };
  for (const Case &c : cases) {
    EmfFixture f = redShapes();
    c.setup(f);
    // 48 device units are a quarter at identity; in the anisotropic case 480 logical units.
    const bool aniso = std::string(c.name) == "anisotropic window";
    const int side = aniso ? 480 : 48;
    f.rec(emr::Rectangle, {0, 0, side, side});
    const QImage img = render(f.finish());
    saveRender(img, QStringLiteral("emf_mapping_%1").arg(QString::fromLatin1(c.name).replace(' ', '_')));
    // Pixels 24 and 72 are the centres of the four 48-pixel quadrants.
    const QList<QRgb> q = {img.pixel(24, 24), img.pixel(72, 24), img.pixel(24, 72), img.pixel(72, 72)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i] == Red, c.red[i]) << c.name << " quadrant " << i;
  }
}

TEST(MetafileEmf, SaveRestoreAndStockObjects) {
  EmfFixture f = redShapes();
  f.rec(emr::SaveDc, {});
  f.rec(emr::SelectObject, {0x80000005});  // NULL_BRUSH
  f.rec(emr::SetViewportOrgEx, {48, 48});
  // RestoreDc -1 undoes the null brush and the viewport origin set after SaveDc, so the rectangle
  // is drawn red at the top left.
  f.rec(emr::RestoreDc, {-1});
  f.rec(emr::Rectangle, {0, 0, 48, 48});
  // The stock black brush fills the ellipse, whose centre 72, 72 must be black, and the top right
  // quadrant stays white.
  f.rec(emr::SelectObject, {0x80000004});  // BLACK_BRUSH
  f.rec(emr::Ellipse, {48, 48, 96, 96});
  const QImage img = render(f.finish());
  EXPECT_EQ(img.pixel(24, 24), Red);
  EXPECT_EQ(img.pixel(72, 72), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(72, 24), White);
}

TEST(MetafileEmf, PathsAndPolyPolygonFillModes) {
  for (const int mode : {1, 2}) {
    EmfFixture f = redShapes();
    // Only mode 1 leaves the centre as a hole; under mode 2 the inner square is filled too.
    f.rec(emr::SetPolyFillMode, {mode});
    QByteArray pp;
    // Bounds, then 2 polygons with 8 points in all, 4 each: an outer square from 8 to 88 and an
    // inner one from 28 to 68, both listed in the same direction.
    for (int v : {0, 0, 96, 96}) putU32(pp, quint32(v));
    putU32(pp, 2);
    putU32(pp, 8);
    putU32(pp, 4);
    putU32(pp, 4);
    pp.append(u16s({8, 8, 88, 8, 88, 88, 8, 88, 28, 28, 68, 28, 68, 68, 28, 68}));
    f.raw(emr::PolyPolygon16, pp);
    const QImage img = render(f.finish());
    saveRender(img, QStringLiteral("emf_polypolygon_mode%1").arg(mode));
    // 16, 16 lies between the two squares and is red under both modes.
    EXPECT_EQ(img.pixel(16, 16), Red);
    EXPECT_EQ(img.pixel(48, 48), mode == 1 ? White : Red);
  }

  // A path bracket: a triangle of lines and a curve, filled.
  EmfFixture f = redShapes();
  f.rec(emr::BeginPath, {});
  // A triangle with its apex at 48, 0 and its base along y 96; 48, 70 lies inside, while 5, 5 and
  // 90, 10 lie outside near the top corners.
  f.rec(emr::MoveToEx, {48, 0}).rec(emr::LineTo, {96, 96}).rec(emr::LineTo, {0, 96});
  f.rec(emr::CloseFigure, {}).rec(emr::EndPath, {}).rec(emr::FillPath, {0, 0, 96, 96});
  const QImage img = render(f.finish());
  saveRender(img, QStringLiteral("emf_path"));
  EXPECT_EQ(img.pixel(48, 70), Red);
  EXPECT_EQ(img.pixel(5, 5), White);
  EXPECT_EQ(img.pixel(90, 10), White);
}

TEST(MetafileEmf, StretchDiBitsAndBitBlt) {
  // A 2 by 2 image of 32-bit pixels, red and green on one row and blue and white on the other;
  // stretched to 96 pixels, each one fills a quadrant.
  const QByteArray dib =
      packedDib(32, {{int(rgb(255, 0, 0)), int(rgb(0, 255, 0))}, {int(rgb(0, 0, 255)), int(rgb(255, 255, 255))}});
  const int infoSize = 40;
  for (const quint32 type : {quint32(emr::StretchDiBits), quint32(emr::StretchBlt)}) {
    EmfFixture f;
    QByteArray r;
    for (int v : {0, 0, 96, 96}) putU32(r, quint32(v));
    // The fixed part counts from the record start, including the 8 bytes of type and size:
    // StretchDiBits has 8 + 16 bounds + 24 + 20 + 4 raster operation + 8 size = 80, and StretchBlt
    // has 8 + 16 + 16 + 4 + 8 + 24 transform + 4 + 4 + 16 + 8 = 108.
    const int fixed = type == emr::StretchDiBits ? 80 : 108;
    if (type == emr::StretchDiBits) {
      for (int v : {0, 0, 0, 0, 2, 2}) putU32(r, quint32(v));  // dest x,y; src x,y,cx,cy
      // The 40-byte bitmap info sits at fixed and the pixels right after it, followed by usage 0.
      for (int v : {fixed, infoSize, fixed + infoSize, int(dib.size()) - infoSize, 0}) putU32(r, quint32(v));
      putU32(r, 0x00CC0020);
      putU32(r, 96);
      putU32(r, 96);
    } else {
      for (int v : {0, 0, 96, 96}) putU32(r, quint32(v));  // dest
      putU32(r, 0x00CC0020);
      putU32(r, 0);
      putU32(r, 0);
      for (float v : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) putF32(r, v);
      putU32(r, 0);  // background colour
      putU32(r, 0);  // usage
      for (int v : {fixed, infoSize, fixed + infoSize, int(dib.size()) - infoSize, 2, 2}) putU32(r, quint32(v));
    }
    r.append(dib);
    f.raw(type, r);
    const QImage img = render(f.finish());
    saveRender(img, QStringLiteral("emf_dib_%1").arg(type));
    // near allows for the smoothing when each source pixel is stretched over a quadrant.
    EXPECT_TRUE(near(img.pixel(24, 24), Red) && near(img.pixel(72, 24), qRgb(0, 255, 0)) &&
                near(img.pixel(24, 72), qRgb(0, 0, 255)) && near(img.pixel(72, 72), White))
        << "record " << type;
  }
}

TEST(MetafileEmf, ExtTextOutWDrawsUnicodeText) {
  EmfFixture f;
  QByteArray font;
  // Object slot 1, then height -28, three zeros and weight 700, eight flag bytes, and a face name
  // of 32 UTF-16 characters.
  putU32(font, 1);
  for (int v : {-28, 0, 0, 0, 700}) putU32(font, quint32(v));
  font.append(QByteArray(8, '\0'));
  for (QChar c : QStringLiteral("DejaVu Sans").leftJustified(32, QChar(0))) putU16(font, c.unicode());
  f.raw(emr::ExtCreateFontIndirectW, font).rec(emr::SelectObject, {1});
  // Red text with background mode 1 and text alignment 24, which in GDI is baseline alignment, so
  // reference y 60 is the baseline.
  f.rec(emr::SetTextColor, {rgb(255, 0, 0)}).rec(emr::SetBkMode, {1}).rec(emr::SetTextAlign, {24});
  const QString text = QStringLiteral("Atenção");
  QByteArray t;
  for (int v : {0, 0, 96, 96}) putU32(t, quint32(v));
  // Graphics mode 1 and two scales of 1 come first, then the text block with reference point 4,
  // 60, the character count and offString.
  putU32(t, 1);
  putF32(t, 1);
  putF32(t, 1);
  putU32(t, 4);   // reference x
  putU32(t, 60);  // reference y
  putU32(t, quint32(text.size()));
  putU32(t, 76);  // offString: 8 + 68
  putU32(t, 0);
  for (int v : {0, 0, 96, 96}) putU32(t, quint32(v));
  putU32(t, 0);  // no spacing
  for (QChar c : text) putU16(t, c.unicode());
  f.raw(emr::ExtTextOutW, t);
  const QImage img = render(f.finish(), QSize(192, 96));
  saveRender(img, QStringLiteral("emf_text"));
  // Red-dominant pixels count as text; with a 28-unit font on baseline 60, any such pixel above y
  // 25 would mean the text was placed too high.
  int red = 0, above = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 100) (y < 25 ? above : red)++;
  EXPECT_GT(red, 300);
  EXPECT_EQ(above, 0);
}

TEST(MetafileEmf, TrailingBytesAfterEofAreIgnored) {
  EmfFixture f = redShapes();
  f.rec(emr::Ellipse, {0, 0, 96, 96});
  const QByteArray emf = f.finish();
  // Bytes appended after the end-of-file record must leave the render unchanged.
  const QByteArray withBlock = emf + QByteArray("VLhotemf\0\0\0\0garbage", 19);
  EXPECT_EQ(render(withBlock), render(emf));
  EXPECT_EQ(render(emf).pixel(48, 48), Red);
}

// Office exports emulate transparency as XOR shapes, a black mask copied over them, and the same
// XOR shapes again: adjacent bands must cover each pixel exactly once, or seams appear.
TEST(MetafileEmf, XorMaskXorShowsTheShapesWithoutSeams) {
  // Colours are packed with red in the low byte, which is how the expected values below unpack
  // them.
  const QList<quint32> bands = {rgb(255, 255, 0), rgb(0, 160, 0), rgb(0, 255, 255)};
  EmfFixture f;
  // 290 logical units span 96 pixels.
  f.rec(emr::SetMapMode, {8}).rec(emr::SetWindowExtEx, {290, 290}).rec(emr::SetViewportExtEx, {96, 96});
  f.rec(emr::SelectObject, {0x80000008});  // NULL_PEN
  f.rec(emr::CreateBrushIndirect, {1, 0, rgb(0, 0, 255), 0}).rec(emr::SelectObject, {1});
  f.rec(emr::Rectangle, {0, 0, 290, 290});  // the background
  // Each pass sets mix mode 7 and fills three bands 71 units wide from x 37 to 250. Between the
  // passes a black mask is copied with mode 13, so the second xor turns black into each band's own
  // colour and the blue behind it drops out.
  const auto xorBands = [&] {
    f.rec(emr::SetRop2, {7});
    for (int i = 0; i < 3; ++i) {
      f.rec(emr::CreateBrushIndirect, {2 + i, 0, bands[i], 0}).rec(emr::SelectObject, {2 + i});
      f.rec(emr::Rectangle, {37 + 71 * i, 20, 37 + 71 * (i + 1), 270});
    }
  };
  xorBands();
  f.rec(emr::SetRop2, {13}).rec(emr::SelectObject, {0x80000004});  // BLACK_BRUSH
  f.rec(emr::Rectangle, {37, 20, 250, 270});
  xorBands();
  const QImage img = render(f.finish());
  int wrong = 0;
  for (int x = 0; x < 96; ++x) {
    // Samples each pixel's centre in logical units: pixel 20 gives about 61.9, which falls in band
    // 0.
    const qreal logical = x * 290.0 / 96 + 0.5 * 290 / 96;
    int band = int((logical - 37) / 71);
    const QRgb expected = logical < 37 || logical > 250
                              ? qRgb(0, 0, 255)
                              : qRgb(bands[band] & 0xFF, (bands[band] >> 8) & 0xFF, bands[band] >> 16);
    wrong += !near(img.pixel(x, 48), expected, 1);
  }
  // A pixel column at each edge of a band may go either way; none may be a mix.
  EXPECT_LE(wrong, 4);
  // Every pixel on the row must match the background or one of the band colours within 1, so no
  // blend of the passes may show.
  for (int x = 0; x < 96; ++x) {
    const QRgb p = img.pixel(x, 48);
    bool known = near(p, qRgb(0, 0, 255), 1);
    for (quint32 b : bands) known = known || near(p, qRgb(b & 0xFF, (b >> 8) & 0xFF, b >> 16), 1);
    EXPECT_TRUE(known) << x << " " << std::hex << p;
  }
}
