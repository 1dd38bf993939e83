// Text of fonts with a non-Western character set: decoded by the font's code page.
#include "formats/metafile/metafile.h"
#include "formats/metafile/metafile_dc.h"
#include "formats/metafile/metafile_records.h"
#include "formats/metafile/test_metafile_support.h"

#include <gtest/gtest.h>

using namespace vl::test;
namespace wmf = vl::mf::wmf;

namespace {

// One case: a font charset number, the bytes of a text, and the UTF-16 text those bytes must
// decode to under that charset.
struct CharsetCase {
  int charset;
  QByteArray bytes;
  const char16_t *text;
};

class MetafileCharsets : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(MetafileCharsets, TextDecodedByTheFontCharset) {
  // The 4 by 4 image only gives the painter a device; nothing is drawn, and only decodeText is
  // checked.
  QImage image(4, 4, QImage::Format_ARGB32);
  QPainter painter(&image);
  vl::mf::MetafileDc dc(painter, QTransform(), 1.0);
  // decodeText takes the charset from the font in the DC state.
  dc.state().font.charset = GetParam().charset;
  EXPECT_EQ(dc.decodeText(GetParam().bytes), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, MetafileCharsets,
    ::testing::Values(CharsetCase{0, "Pare \xE0 direita", u"Pare \u00E0 direita"},
                      CharsetCase{2, "\xB7", u"\u00B7"},  // symbol fonts keep their byte codes
                      CharsetCase{161, "\xC5\xEB\xEB\xDC\xE4\xE1", u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"},
                      CharsetCase{204, "\xCF\xF0\xE8\xE2\xE5\xF2", u"\u041f\u0440\u0438\u0432\u0435\u0442"},
                      CharsetCase{238, "\xA3\xF3\x64\x9F\x20\x8A\xE8", u"\u0141\u00f3d\u017a \u0160\u010d"},
                      CharsetCase{162, "\xD0\xFC\xFE\xFD", u"\u011e\u00fc\u015f\u0131"},
                      CharsetCase{186, "\xC0\xE8\xE6\xEB", u"\u0104\u010d\u0119\u0117"},
                      CharsetCase{177, "\xF9\xEC\xE5\xED", u"\u05e9\u05dc\u05d5\u05dd"},
                      CharsetCase{178, "\xE3\xD1\xCD\xC8\xC7", u"\u0645\u0631\u062d\u0628\u0627"},
                      CharsetCase{163, "\xD0\xF5\x6E", u"\u0110\u01A1n"},
                      CharsetCase{222, "\xCA\xC7\xD1\xCA\xB4\xD5", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"}));

// A TextOut in a Cyrillic font draws the Cyrillic letters: the same bytes read as cp1252 give
// other glyphs.
TEST(MetafileCharsetText, WmfTextOutUsesTheSelectedFont) {
  ensureGuiApp();
  const auto render = [](int charset) {
    WmfFixture f;
    QByteArray font;
    // The font record holds five 16-bit values (height -40, three zeros, weight 400), then eight
    // flag bytes whose fourth is the charset, then a face name padded to 32 bytes.
    for (int v : {-40, 0, 0, 0, 400}) putU16(font, quint16(qint16(v)));
    QByteArray flags(8, '\0');
    flags[3] = char(charset);
    font.append(flags);
    font.append(QByteArray("DejaVu Sans").leftJustified(32, '\0'));
    f.raw(wmf::CreateFontIndirect, font).rec(wmf::SelectObject, {0}).rec(wmf::SetBkMode, {1});
    QByteArray text;
    // TextOut takes a 16-bit length of 6, the same six bytes as the charset 204 case above, then
    // two 16-bit coordinates, both 10.
    putU16(text, 6);
    text.append("\xCF\xF0\xE8\xE2\xE5\xF2");
    putU16(text, 10);
    putU16(text, 10);
    f.raw(wmf::TextOut, text);
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    vl::renderMetafile(painter, QRectF(0, 0, 200, 60), f.placeable(0, 0, 200, 60, 96));
    return image;
  };
  // The reference draws the charset 204 case's expected text with Qt at pixel size 40, baseline
  // one ascent below y 10, so it matches only if the bytes were decoded with charset 204.
  const QImage cyrillic = render(204);
  saveRender(cyrillic, QStringLiteral("wmf_text_cyrillic"));
  QImage expected(200, 60, QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.drawText(QPointF(10, 10 + QFontMetricsF(font).ascent()),
                     QString::fromUtf16(u"\u041f\u0440\u0438\u0432\u0435\u0442"));
  }
  // The charset 204 render must be closer to the reference than the charset 0 render of the same
  // bytes, and its differingShare with threshold 100 must stay under 0.02.
  EXPECT_LT(differingShare(cyrillic, expected, 100), differingShare(render(0), expected, 100));
  EXPECT_LT(differingShare(cyrillic, expected, 100), 0.02);
}

}  // namespace
