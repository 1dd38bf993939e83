// Writer then reader: characters, formats, paragraphs, lists, links, bookmarks, hidden text, pictures.
#include "formats/rtf/rtf_hidden_text.h"
#include "formats/rtf/rtf_metafile.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "test_rtf_helpers.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace {

using vl::test::blockTexts;
using vl::test::formatAt;

// Shared by the round-trip tests: source is built in code and written, and copy receives the RTF
// read back. Both get Arial at 10 pt as their default font, so a run that sets no font must come
// back as Arial 10 (run B in CharacterFormats).
class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    vl::test::ensureApplication();
    QFont font("Arial");
    font.setPointSizeF(10);
    source.setDefaultFont(font);
    copy.setDefaultFont(font);
  }
  // Writes `source` and reads it into `copy`; returns the RTF.
  QByteArray roundTrip() {
    const QByteArray rtf = vl::writeRtf(source);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void. An
    // incomplete read is still reported, and the RTF is returned so callers can print it in their
    // own failure messages.
    EXPECT_TRUE(vl::readRtf(rtf, &copy).complete);
    return rtf;
  }
  QTextDocument source;
  QTextDocument copy;
};

struct CharCase {
  const char *name;
  QString text;
  QByteArray expectedRtf;  // must appear in the RTF
};

class RoundTripCharacters : public RoundTrip, public ::testing::WithParamInterface<CharCase> {};

TEST_P(RoundTripCharacters, TextSurvivesAndRtfIsAscii) {
  const CharCase &c = GetParam();
  // setPlainText splits the text into paragraphs at each '\n', which is why the paragraphs case
  // looks for \par in the RTF.
  source.setPlainText(c.text);
  const QByteArray rtf = roundTrip();
  EXPECT_EQ(blockTexts(copy), c.text);
  EXPECT_TRUE(rtf.contains(c.expectedRtf)) << rtf.toStdString();
  // Every byte of the RTF must be 7-bit, so characters outside ASCII have to be written as
  // escapes. ASSERT stops at the first offending byte instead of reporting each one.
  for (char b : rtf) ASSERT_LT(static_cast<unsigned char>(b), 0x80) << rtf.toStdString();
}

// In "above the BMP", U+1F697 splits into the surrogates 0xD83D and 0xDE97, written as signed
// 16-bit values: 55357−65536 = −10179 and 56983−65536 = −8553. In "digits after a control word",
// the space after \tab keeps the digit 1 from being read as the word's parameter.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripCharacters,
    ::testing::Values(CharCase{"cp1252 letters", QStringLiteral("informação"), "informa\\'e7\\'e3o"},
                      CharCase{"euro", QStringLiteral("€ 10"), "\\'80 10"},
                      CharCase{"curly quotes", QStringLiteral("“sim” ‘não’"), "\\'93sim\\'94"},
                      CharCase{"outside the code page", QStringLiteral("Ω≠"), "\\u937?\\u8800?"},
                      CharCase{"above the BMP", QString::fromUcs4(U"a\U0001F697b", 3), "\\u-10179?\\u-8553?"},
                      CharCase{"RTF specials", QStringLiteral("{a}\\b"), "\\{a\\}\\\\b"},
                      CharCase{"tab, line break, no-break space", QStringLiteral("a\tb\u2028c\u00A0d"),
                               "a\\tab b\\line c\\~d"},
                      CharCase{"digits after a control word", QStringLiteral("\t1"), "\\tab 1"},
                      CharCase{"paragraphs", QStringLiteral("um\ndois\n\ntrês"), "um\\par"}),
    [](const ::testing::TestParamInfo<CharCase> &info) {
      std::string name;
      for (const char *p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Four adjacent runs. A sets every property checked below, B and C set only alignment, strike-out
// and underline, and D uses an empty format. Each check therefore also shows that no property
// carried over from the run before it.
TEST_F(RoundTrip, CharacterFormats) {
  QTextCursor cursor(&source);
  QTextCharFormat f;
  f.setFontFamilies({"Times New Roman"});
  f.setFontPointSize(16);
  f.setFontWeight(QFont::Bold);
  f.setFontItalic(true);
  f.setUnderlineStyle(QTextCharFormat::DashUnderline);
  f.setForeground(QColor(200, 10, 20));
  f.setBackground(QColor(250, 250, 0));
  cursor.insertText("A", f);
  QTextCharFormat g;
  g.setFontStrikeOut(true);
  g.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  g.setUnderlineStyle(QTextCharFormat::SingleUnderline);
  cursor.insertText("B", g);
  QTextCharFormat h;
  h.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  h.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  cursor.insertText("C", h);
  cursor.insertText("D", QTextCharFormat());
  roundTrip();
  ASSERT_EQ(blockTexts(copy), "ABCD");
  const QTextCharFormat a = formatAt(copy, 0);
  EXPECT_EQ(a.fontFamilies().toStringList(), QStringList{"Times New Roman"});
  EXPECT_DOUBLE_EQ(a.fontPointSize(), 16.0);
  EXPECT_EQ(a.fontWeight(), QFont::Bold);
  EXPECT_TRUE(a.fontItalic());
  EXPECT_EQ(a.underlineStyle(), QTextCharFormat::DashUnderline);
  EXPECT_EQ(a.foreground().color(), QColor(200, 10, 20));
  EXPECT_EQ(a.background().color(), QColor(250, 250, 0));
  const QTextCharFormat b = formatAt(copy, 1);
  EXPECT_EQ(b.fontFamilies().toStringList(), QStringList{"Arial"});  // the document's default font
  EXPECT_DOUBLE_EQ(b.fontPointSize(), 10.0);
  // B never set weight or colour, so it must not inherit A's bold or red.
  EXPECT_NE(b.fontWeight(), QFont::Bold);
  EXPECT_TRUE(b.fontStrikeOut());
  EXPECT_EQ(b.verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(b.underlineStyle(), QTextCharFormat::SingleUnderline);
  EXPECT_FALSE(b.hasProperty(QTextFormat::ForegroundBrush));
  EXPECT_EQ(formatAt(copy, 2).verticalAlignment(), QTextCharFormat::AlignSubScript);
  EXPECT_EQ(formatAt(copy, 2).underlineStyle(), QTextCharFormat::WaveUnderline);
  // D's empty format must clear C's wave underline and B's strike-out.
  EXPECT_EQ(formatAt(copy, 3).underlineStyle(), QTextCharFormat::NoUnderline);
  EXPECT_FALSE(formatAt(copy, 3).fontStrikeOut());
}

// Three blocks with different formats. The first covers margins, hanging indent, spacing,
// proportional line height and two tab stops; the others cover fixed and minimum line heights and
// an indent level.
TEST_F(RoundTrip, ParagraphFormats) {
  QTextCursor cursor(&source);
  QTextBlockFormat a;
  a.setAlignment(Qt::AlignHCenter);
  a.setLeftMargin(48);
  a.setRightMargin(24);
  a.setTextIndent(-12);
  a.setTopMargin(8);
  a.setBottomMargin(4);
  a.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
  a.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(200, QTextOption::RightTab)});
  cursor.setBlockFormat(a);
  cursor.insertText("centro");
  QTextBlockFormat b;
  b.setAlignment(Qt::AlignRight);
  b.setLineHeight(20, QTextBlockFormat::FixedHeight);
  cursor.insertBlock(b);
  cursor.insertText("direita");
  QTextBlockFormat c;
  c.setAlignment(Qt::AlignJustify);
  c.setIndent(2);
  c.setLineHeight(18, QTextBlockFormat::MinimumHeight);
  cursor.insertBlock(c);
  cursor.insertText("justificado");
  roundTrip();
  ASSERT_EQ(copy.blockCount(), 3);
  const QTextBlockFormat ra = copy.findBlockByNumber(0).blockFormat();
  EXPECT_EQ(ra.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(ra.leftMargin(), 48.0);
  EXPECT_DOUBLE_EQ(ra.rightMargin(), 24.0);
  EXPECT_DOUBLE_EQ(ra.textIndent(), -12.0);
  EXPECT_DOUBLE_EQ(ra.topMargin(), 8.0);
  EXPECT_DOUBLE_EQ(ra.bottomMargin(), 4.0);
  EXPECT_EQ(ra.lineHeightType(), QTextBlockFormat::ProportionalHeight);
  EXPECT_DOUBLE_EQ(ra.lineHeight(), 150.0);
  ASSERT_EQ(ra.tabPositions().size(), 2);
  EXPECT_DOUBLE_EQ(ra.tabPositions()[0].position, 96.0);
  EXPECT_EQ(ra.tabPositions()[1].type, QTextOption::RightTab);
  EXPECT_DOUBLE_EQ(ra.tabPositions()[1].position, 200.0);
  const QTextBlockFormat rb = copy.findBlockByNumber(1).blockFormat();
  EXPECT_EQ(rb.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(rb.lineHeightType(), QTextBlockFormat::FixedHeight);
  EXPECT_DOUBLE_EQ(rb.lineHeight(), 20.0);
  // Block b set no margin, so 0 here shows that block a's 48 did not carry into the next
  // paragraph.
  EXPECT_DOUBLE_EQ(rb.leftMargin(), 0.0);
  const QTextBlockFormat rc = copy.findBlockByNumber(2).blockFormat();
  EXPECT_EQ(rc.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  EXPECT_DOUBLE_EQ(rc.leftMargin(), 2 * source.indentWidth());  // indent levels become a margin
  EXPECT_EQ(rc.lineHeightType(), QTextBlockFormat::MinimumHeight);
  EXPECT_DOUBLE_EQ(rc.lineHeight(), 18.0);
}

// Items come back as ordinary paragraphs whose text starts with the marker and a tab, placed by
// their list's indent level.
TEST_F(RoundTrip, ListsBecomeIndentedParagraphs) {
  QTextCursor cursor(&source);
  cursor.insertText("Itens:");
  QTextListFormat bullets;
  bullets.setStyle(QTextListFormat::ListDisc);
  bullets.setIndent(1);
  cursor.insertList(bullets);
  cursor.insertText("primeiro");
  cursor.insertBlock();
  cursor.insertText("segundo");
  QTextListFormat numbers;
  numbers.setStyle(QTextListFormat::ListDecimal);
  numbers.setIndent(2);
  cursor.insertBlock();
  // createList makes the block just inserted the first item of a new decimal list at level 2. "um"
  // is therefore numbered "1." and lands at 2 × indentWidth instead of continuing the bullets.
  cursor.createList(numbers);
  cursor.insertText("um");
  const QByteArray rtf = roundTrip();
  EXPECT_EQ(blockTexts(copy), u"Itens:\n\u2022\tprimeiro\n\u2022\tsegundo\n1.\tum") << rtf.toStdString();
  const QTextBlockFormat first = copy.findBlockByNumber(1).blockFormat();
  EXPECT_DOUBLE_EQ(first.leftMargin(), source.indentWidth());
  // The marker hangs 24 units left of the margin, so the tab stop at 24 brings the item text back
  // to the margin.
  EXPECT_DOUBLE_EQ(first.textIndent(), -24.0);
  ASSERT_EQ(first.tabPositions().size(), 1);
  EXPECT_DOUBLE_EQ(first.tabPositions()[0].position, 24.0);  // from the line start to the margin
  EXPECT_DOUBLE_EQ(copy.findBlockByNumber(3).blockFormat().leftMargin(), 2 * source.indentWidth());
}

// Covers adjacent links with different targets, a tooltip holding quotes, an address with a
// backslash and quotes, and a bookmark with two names. All must pass through the field instruction
// and come back intact.
TEST_F(RoundTrip, LinksAndBookmarks) {
  QTextCursor cursor(&source);
  QTextCharFormat link;
  link.setAnchor(true);
  link.setUnderlineStyle(QTextCharFormat::SingleUnderline);
  link.setForeground(Qt::blue);
  cursor.insertText("ver ", QTextCharFormat());
  link.setAnchorHref("vl:3");
  cursor.insertText("regras", link);
  link.setAnchorHref("vl:4");
  cursor.insertText("outra", link);
  cursor.insertText(" e ", QTextCharFormat());
  link.setAnchorHref("#limites");
  link.setToolTip("dica \"entre aspas\"");
  cursor.insertText("aqui", link);
  link.setAnchorHref("http://exemplo.br/a\\b?c=\"d\"");
  link.setToolTip({});
  cursor.insertText("site", link);
  QTextCharFormat mark;
  mark.setAnchor(true);
  mark.setAnchorNames({"limites", "velocidade"});
  cursor.insertText("X", mark);
  roundTrip();
  // Offsets used below: "ver " is 0–3, "regras" 4–9, "outra" 10–14, " e " 15–17, "aqui" 18–21,
  // "site" 22–25 and X 26.
  ASSERT_EQ(blockTexts(copy), "ver regrasoutra e aquisiteX");
  EXPECT_FALSE(formatAt(copy, 0).isAnchor());
  EXPECT_EQ(formatAt(copy, 4).anchorHref(), "vl:3");
  EXPECT_EQ(formatAt(copy, 9).anchorHref(), "vl:3");
  // 9 and 10 sit on either side of the boundary between the vl:3 and vl:4 runs, so merging them
  // into one field would fail here.
  EXPECT_EQ(formatAt(copy, 10).anchorHref(), "vl:4");
  EXPECT_EQ(formatAt(copy, 10).underlineStyle(), QTextCharFormat::SingleUnderline);
  EXPECT_EQ(formatAt(copy, 10).foreground().color(), QColor(Qt::blue));
  EXPECT_FALSE(formatAt(copy, 15).isAnchor());
  EXPECT_EQ(formatAt(copy, 18).anchorHref(), "#limites");
  EXPECT_EQ(formatAt(copy, 18).toolTip(), "dica \"entre aspas\"");
  EXPECT_EQ(formatAt(copy, 22).anchorHref(), "http://exemplo.br/a\\b?c=\"d\"");
  EXPECT_EQ(formatAt(copy, 26).anchorNames(), (QStringList{"limites", "velocidade"}));
  EXPECT_TRUE(formatAt(copy, 26).anchorHref().isEmpty());
}

TEST_F(RoundTrip, HiddenText) {
  QTextCursor cursor(&source);
  QTextCharFormat marked;
  // Hidden text is carried as a string property on the format: on characters here, and on a block
  // below.
  marked.setProperty(vl::RtfHiddenTextProperty, QStringLiteral("«0»"));
  cursor.insertText("a");
  cursor.insertText("bc", marked);  // both characters carry the text
  cursor.insertText("d", QTextCharFormat());
  QTextBlockFormat tail;
  tail.setProperty(vl::RtfHiddenTextProperty, QStringLiteral("{fim}"));
  // setBlockFormat applies to the block holding "abcd", before insertBlock starts a new one, so
  // "{fim}" belongs to the first paragraph. Its braces must be escaped when written.
  cursor.setBlockFormat(tail);
  cursor.insertBlock(QTextBlockFormat());
  cursor.insertText("e", QTextCharFormat());
  roundTrip();
  EXPECT_EQ(blockTexts(copy), "abcd\ne");
  EXPECT_EQ(vl::rtfHiddenRuns(copy), vl::rtfHiddenRuns(source));
  // Counted as well as compared, so that both sides returning nothing could not pass.
  EXPECT_EQ(vl::rtfHiddenRuns(copy).size(), 3);
}

// Three pictures: "png" is only an image, "jpeg" is encoded bytes expected to be written as they
// are, and "both" has an image plus a WMF metafile stored under rtfMetafileUrl of the same name.
TEST_F(RoundTrip, PicturesAndMetafiles) {
  const QImage image = vl::test::testImage({5, 4});
  source.addResource(QTextDocument::ImageResource, QUrl("png"), image);
  // JPEG is lossy, which is why this picture is later checked only by size while the other two are
  // compared pixel for pixel.
  const QByteArray jpeg = vl::test::encodeImage(image.convertToFormat(QImage::Format_RGB32), "JPEG");
  source.addResource(QTextDocument::ImageResource, QUrl("jpeg"), jpeg);
  source.addResource(QTextDocument::ImageResource, QUrl("both"), image);
  const QByteArray wmf = vl::test::tinyWmf(100, 80);
  source.addResource(vl::RtfMetafileResource, vl::rtfMetafileUrl("both"),
                     QVariant::fromValue(vl::RtfMetafile{vl::RtfMetafileKind::Wmf, wmf, 8, QSize(2646, 2117)}));
  QTextCursor cursor(&source);
  QTextImageFormat f;
  f.setName("png");
  cursor.insertImage(f);
  f.setName("jpeg");
  f.setWidth(50);
  f.setHeight(40);
  cursor.insertImage(f);
  f.setName("both");
  f.setWidth(100);
  f.setHeight(80);
  cursor.insertImage(f);
  const QByteArray rtf = roundTrip();
  EXPECT_TRUE(rtf.contains("\\jpegblip"));
  EXPECT_TRUE(rtf.contains("\\wmetafile8"));
  // The first 64 hex digits (32 bytes) of the JPEG must appear in the RTF, so the writer did not
  // decode and re-encode it.
  EXPECT_TRUE(rtf.contains(vl::test::hexOf(jpeg).left(64)));  // the original bytes
  ASSERT_EQ(blockTexts(copy), u"\uFFFC\uFFFC\uFFFC");
  const auto imageAt = [this](int position) {
    return vl::test::resourceImage(copy, formatAt(copy, position).toImageFormat().name());
  };
  EXPECT_EQ(imageAt(0).convertToFormat(QImage::Format_ARGB32), image);
  // No width was set on the first picture, so its width comes from the 5×4 image itself.
  EXPECT_DOUBLE_EQ(formatAt(copy, 0).toImageFormat().width(), 5.0);
  EXPECT_EQ(imageAt(1).size(), QSize(5, 4));
  EXPECT_DOUBLE_EQ(formatAt(copy, 1).toImageFormat().width(), 50.0);
  EXPECT_DOUBLE_EQ(formatAt(copy, 1).toImageFormat().height(), 40.0);
  EXPECT_EQ(imageAt(2).convertToFormat(QImage::Format_ARGB32), image);
  // The third picture's metafile is found by passing its image name through rtfMetafileUrl, the
  // same mapping the source used when adding it.
  const auto metafile = vl::rtfMetafileFromResource(
      copy.resource(vl::RtfMetafileResource, vl::rtfMetafileUrl(formatAt(copy, 2).toImageFormat().name())));
  ASSERT_TRUE(metafile.has_value());
  EXPECT_EQ(metafile->bytes, wmf);
  EXPECT_EQ(metafile->extent, QSize(2646, 2117));
}

// A \pict holding only a WMF reads as a picture marked blank. Writing it back must not add a PNG
// for it, and the copy must still carry the metafile bytes and the blank mark.
TEST_F(RoundTrip, BlankMetafilePictureKeepsOnlyTheMetafile) {
  const QByteArray wmf = vl::test::tinyWmf(100, 80);
  const QByteArray rtf = "{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich2540 " + vl::test::hexOf(wmf) + "}}";
  vl::readRtf(rtf, &source);
  const QByteArray written = roundTrip();
  EXPECT_FALSE(written.contains("pngblip"));
  const QString name = formatAt(copy, 0).toImageFormat().name();
  EXPECT_TRUE(formatAt(copy, 0).boolProperty(vl::RtfBlankPictureProperty));
  const auto metafile = vl::rtfMetafileFromResource(copy.resource(vl::RtfMetafileResource, vl::rtfMetafileUrl(name)));
  ASSERT_TRUE(metafile.has_value());
  EXPECT_EQ(metafile->bytes, wmf);
  EXPECT_DOUBLE_EQ(formatAt(copy, 0).toImageFormat().width(), 96.0);
}

TEST_F(RoundTrip, WritingARange) {
  source.setPlainText("primeiro\nsegundo bloco\nterceiro");
  // Block 1 starts with "segundo bloco"; skipping 8 characters ("segundo" is 7 letters, plus a
  // space) puts from at "bloco".
  const int from = source.findBlockByNumber(1).position() + 8;
  // 5 + 1 + 4 covers "bloco", the paragraph separator and "terc", so the copy reads "bloco\nterc".
  const QByteArray rtf = vl::writeRtf(source, {from, from + 5 + 1 + 4});
  vl::readRtf(rtf, &copy);
  EXPECT_EQ(blockTexts(copy), "bloco\nterc");
}

// Reads a fixed RTF, writes it, reads that output and writes again. The second write must match
// the first byte for byte, so the reader keeps everything the writer emits. The hidden {\v ...}
// group stays out of blockTexts.
TEST_F(RoundTrip, WritingWhatWasReadIsStable) {
  vl::readRtf(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Verdana;}}{\\colortbl;\\red0\\green128\\blue0;}"
      "\\pard\\qc\\li360 \\f1\\fs28\\b T\\'edtulo\\b0\\par\\pard\\sa120 Texto {\\v \\'ab1\\'bb}"
      "{\\field{\\*\\fldinst HYPERLINK \"vl:1\"}{\\fldrslt\\cf1\\ul link}} \\u937? fim.}",
      &source);
  const QByteArray once = vl::writeRtf(source);
  vl::readRtf(once, &copy);
  EXPECT_EQ(vl::writeRtf(copy).toStdString(), once.toStdString());
  EXPECT_EQ(blockTexts(copy), u"Título\nTexto link Ω fim.");
}

// Inputs found by fuzzing: a \u naming a character QTextDocument reserves for itself used to be
// read as that character and dropped by the writer, so the text read again was one character short;
// \pn in the outermost group wrote its numbering into a group that had just been closed; text
// read before a font table naming its font a symbol font took that font, and read back mapped; a
// list marker begun in one font and ended in a symbol font was written wholly in the symbol font.
class RoundTripRegression : public RoundTrip, public ::testing::WithParamInterface<const char *> {};

TEST_P(RoundTripRegression, TextSurvivesReadWriteRead) {
  // The path is built from VL_SOURCE_DIR; if that is unset the path starts at /tests, and the open
  // assertion fails naming the file.
  QFile file(qEnvironmentVariable("VL_SOURCE_DIR") + "/tests/formats/rtf/regressions/" + GetParam());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam();
  vl::readRtf(file.readAll(), &source);
  // A U+FFFC in plain text would be an object character without an object, which the writer drops,
  // so none may be in source before the trip.
  EXPECT_FALSE(source.toPlainText().contains(QChar::ObjectReplacementCharacter));
  roundTrip();
  EXPECT_EQ(blockTexts(copy), blockTexts(source));
}

INSTANTIATE_TEST_SUITE_P(Files, RoundTripRegression,
                         ::testing::Values("rtf-negative-unicode.rtf", "rtf-fffc-between-letters.rtf",
                                           "rtf-table-more-columns-than-widths.rtf", "rtf-numbering-in-outer-group.rtf",
                                           "rtf-font-table-after-text.rtf", "rtf-marker-in-two-fonts.rtf",
                                           "rtf-symbol-font-redefined-in-marker.rtf"));

TEST_F(RoundTrip, ReservedCharactersBecomeReplacementCharacters) {
  // Negative values count from 65536: −4 gives 0xFFFC, −560 gives 0xFDD0 and −559 gives 0xFDD1.
  // Each must be read as U+FFFD, so no character the document reserves enters its text.
  vl::readRtf("{\\rtf1 a\\u-4?b\\u-560?c\\u-559?d}", &source);
  EXPECT_EQ(blockTexts(source), u"a\uFFFDb\uFFFDc\uFFFDd");
}

}  // namespace
