// List markers from the list table and from \pn numbering, symbol-font bullets, footnote marks,
// floating pictures.
#include "formats/rtf/rtf_reader.h"
#include "test_rtf_helpers.h"

#include <QTextDocument>

namespace {

using vl::test::blockTexts;

struct ListCase {
  const char *name;
  QByteArray rtf;
  const char16_t *expected;
};

class Lists : public ::testing::TestWithParam<ListCase> {
 protected:
  void SetUp() override { vl::test::ensureApplication(); }
};

const QByteArray kFonts = "{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2 Wingdings;}{\\f3 OpenSymbol;}}";

// List 7: level 0 "N." decimal from 3, level 1 "x)" lower letters, level 2 a Symbol bullet.
const QByteArray kListTable =
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat3\\levelfollow0"
    "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}\\f1}{\\listname ;}\\listid7}}"
    "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls2}}";

TEST_P(Lists, MarkersShown) {
  QTextDocument document;
  vl::readRtf("{\\rtf1" + kFonts + GetParam().rtf + "}", &document);
  EXPECT_EQ(blockTexts(document), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, Lists,
    ::testing::Values(
        ListCase{"ListTableLevels",
                 kListTable +
                     "\\pard\\ls2 one\\par\\pard\\ls2\\ilvl1 sub\\par\\pard\\ls2\\ilvl1 sub2\\par"
                     "\\pard\\ls2\\ilvl2 dot\\par\\pard\\ls2 two\\par\\pard\\ls2\\ilvl1 again\\par\\pard plain",
                 u"3.\tone\na)\tsub\nb)\tsub2\n\u2022\tdot\n4.\ttwo\na)\tagain\nplain"},
        ListCase{"ListTextWinsOverTheTable", kListTable + "{\\listtext\\pard\\plain 9.\\tab}\\pard\\ls2 given\\par",
                 u"9.\tgiven\n"},
        ListCase{"UnknownListHasNoMarker", kListTable + "\\pard\\ls5 none", u"none"},
        ListCase{"OldNumberingDecimal",
                 "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}a\\par"
                 "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}b\\par\\pard c\\par"
                 "\\pard{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart4{\\pntxtb (}{\\pntxta )}}d",
                 u"1.\ta\n2.\tb\nc\n(IV)\td"},
        ListCase{"OldNumberingSymbolBullet", "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}item", u"\u2022\titem"},
        ListCase{"PnTextShown", "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}item",
                 u"\u2022\titem"},
        ListCase{"SymbolBullets",
                 "{\\listtext\\f1\\'b7\\tab}a\\par{\\listtext\\f2\\'a7\\tab}b\\par{\\listtext\\f2\\u-3880?\\tab}c\\par"
                 "{\\listtext\\f3\\u57356?\\tab}d\\par \\f1 a\\'b7",
                 u"\u2022\ta\n\u25AA\tb\n\u27A2\tc\n\u25C6\td\na\u2022"},
        ListCase{"FootnoteMarks",
                 "text{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} first}, more{\\super\\chftn}"
                 "{\\footnote{\\super\\chftn} second}.",
                 u"text1, more2."}),
    [](const auto &info) { return std::string(info.param.name); });

class FloatingPictures : public ::testing::TestWithParam<ListCase> {
 protected:
  void SetUp() override { vl::test::ensureApplication(); }
};

QByteArray pict() {
  return "{\\pict\\pngblip " + vl::test::hexOf(vl::test::encodeImage(vl::test::testImage({2, 2}), "PNG")) + "}";
}

TEST_P(FloatingPictures, ShownInline) {
  QTextDocument document;
  const auto result = vl::readRtf(GetParam().rtf, &document);
  EXPECT_EQ(blockTexts(document), QString::fromUtf16(GetParam().expected));
  EXPECT_EQ(result.pictures, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rtf, FloatingPictures,
    ::testing::Values(ListCase{"PictureProperty",
                               "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shptop0{\\sp{\\sn shapeType}{\\sv 75}}"
                               "{\\sp{\\sn pib}{\\sv " +
                                   pict() +
                                   "}}{\\sp{\\sn fFilled}{\\sv 0}}}"
                                   "{\\shprslt\\par\\pard " +
                                   pict() + "\\par}}b}",
                               u"a\uFFFCb"},
                      ListCase{
                          "FallbackWithoutPictureProperty",
                          "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}}{\\shprslt " + pict() + "}}b}",
                          u"a\uFFFCb"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
