// Tables: rows and cells into QTextTable, merges, nesting, widths and borders; written back.
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "test_rtf_helpers.h"

#include <QFile>
#include <QTextDocument>
#include <QTextTable>

namespace {

using vl::test::blockTexts;

// The tables directly in `frame`, in order.
QList<QTextTable *> tablesIn(QTextFrame *frame) {
  // childFrames lists direct children only, so tables nested inside cells are left out;
  // qobject_cast skips frames that are not tables.
  QList<QTextTable *> tables;
  for (QTextFrame *child : frame->childFrames())
    if (auto *table = qobject_cast<QTextTable *>(child)) tables.append(table);
  return tables;
}

// The texts of a cell's own paragraphs, joined with '|'; a nested table shows as "[table]".
QString cellText(const QTextTableCell &cell) {
  QStringList parts;
  // The cell iterator yields the cell's own blocks and child frames in order. A non-null
  // currentFrame is a nested table, shown as a placeholder instead of being entered.
  for (auto it = cell.begin(); !it.atEnd(); ++it) {
    if (it.currentFrame())
      parts.append(QStringLiteral("[table]"));
    else
      parts.append(it.currentBlock().text());
  }
  return parts.join(u'|');
}

// Rows of cells: "a,b;c,d", covered cells as "-".
QString grid(QTextTable *table) {
  QStringList rows;
  // Every (row, column) position is visited. For a spanned position, cellAt returns the spanning
  // cell, whose row or column differs, so "-" is printed: a cell merged over two columns in row 0
  // gives "wide,-,c".
  for (int r = 0; r < table->rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      cells.append(cell.row() == r && cell.column() == c ? cellText(cell) : QStringLiteral("-"));
    }
    rows.append(cells.join(u','));
  }
  return rows.join(u';');
}

// Fixture for the table tests; read fills document and hands back its first top-level table.
class Tables : public ::testing::Test {
 protected:
  // The document member takes its default font from the application, so that exists first.
  static void SetUpTestSuite() { vl::test::ensureApplication(); }
  QTextTable *read(const QByteArray &rtf) {
    vl::readRtf(rtf, &document);
    const QList<QTextTable *> tables = tablesIn(document.rootFrame());
    // nullptr when the RTF built no top-level table, so callers ASSERT_NE before using it.
    return tables.isEmpty() ? nullptr : tables.front();
  }
  QTextDocument document;
};

struct GridCase {
  const char *name;
  QByteArray rtf;
  const char *grid;
};

class TableGrids : public Tables, public ::testing::WithParamInterface<GridCase> {};

// In RowDefinitionLast the \trowd comes after the cells, so cells must be kept until \row. In
// RowsOfDifferentLengths the one-cell first row is padded to two columns, giving "a,". In
// ParagraphsInACell a \par gives two paragraphs in one cell, "one|two".
TEST_P(TableGrids, CellsLandInTheirRowsAndColumns) {
  QTextTable *table = read(GetParam().rtf);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(grid(table), QString::fromUtf8(GetParam().grid));
}

// Test names come straight from the name field, so each must already be a valid gtest name without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Rtf, TableGrids,
    ::testing::Values(
        GridCase{"RowDefinitionFirst",
                 "{\\rtf1\\trowd\\cellx1440\\cellx2880\\pard\\intbl a\\cell b\\cell\\row"
                 "\\trowd\\cellx1440\\cellx2880\\pard\\intbl c\\cell d\\cell\\row\\pard after\\par}",
                 "a,b;c,d"},
        GridCase{"RowDefinitionLast", "{\\rtf1\\pard\\intbl a\\cell b\\cell\\trowd\\cellx1000\\cellx2000\\row}", "a,b"},
        GridCase{"EmptyCellsCount", "{\\rtf1\\trowd\\cellx1\\cellx2\\cellx3\\pard\\intbl\\cell x\\cell\\cell\\row}",
                 ",x,"},
        GridCase{"ParagraphsInACell", "{\\rtf1\\trowd\\cellx1\\pard\\intbl one\\par two\\cell\\row}", "one|two"},
        GridCase{
            "HorizontalMerge",
            "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl wide\\cell\\cell c\\cell\\row}",
            "wide,-,c"},
        GridCase{"VerticalMerge",
                 "{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl tall\\cell b\\cell\\row"
                 "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell d\\cell\\row}",
                 "tall,b;-,d"},
        GridCase{"MergedAcrossAndDown",
                 "{\\rtf1\\trowd\\clvmgf\\clmgf\\cellx1\\clvmgf\\clmrg\\cellx2\\cellx3\\pard\\intbl big\\cell\\cell "
                 "c\\cell\\row"
                 "\\trowd\\clvmrg\\clmgf\\cellx1\\clvmrg\\clmrg\\cellx2\\cellx3\\pard\\intbl\\cell\\cell f\\cell\\row}",
                 "big,-,c;-,-,f"},
        GridCase{
            "RowsOfDifferentLengths",
            "{\\rtf1\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\cellx1000\\cellx2000\\pard\\intbl b\\cell "
            "c\\cell\\row}",
            "a,;b,c"},
        GridCase{
            "NestedTable",
            "{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl outer\\par"
            "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
            "{\\nonesttables\\par}\\pard\\intbl after\\cell right\\cell\\row}",
            "outer|[table]|after,right"}),
    [](const auto &info) { return std::string(info.param.name); });

// The inner table comes from the \itap2 paragraphs, their \nestcell ends and the \nestrow in
// \nesttableprops. The \nonesttables group holds text for readers without nesting and must be
// dropped.
TEST_F(Tables, NestedTableHoldsItsCells) {
  read(
      "{\\rtf1\\trowd\\cellx3000\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell"
      "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables fallback\\par}"
      "\\pard\\intbl\\itap1 tail\\cell\\row}");
  const QList<QTextTable *> outer = tablesIn(document.rootFrame());
  ASSERT_EQ(outer.size(), 1);
  // tablesIn on the outer table finds the inner one, since a nested table is a child frame of its
  // parent table.
  const QList<QTextTable *> inner = tablesIn(outer.front());
  ASSERT_EQ(inner.size(), 1);
  EXPECT_EQ(grid(inner.front()), u"n1,n2");
  EXPECT_FALSE(document.toPlainText().contains(u"fallback"));
}

// Sizes convert at 15 twips per unit: \cellx1500 gives 100, 4500 − 1500 = 3000 gives 200,
// \trgaph75 gives padding 5, and \brdrw30 gives a top border 2 wide.
TEST_F(Tables, WidthsBordersAndShading) {
  QTextTable *table = read(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\trowd\\trgaph75\\trleft0"
      "\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrb\\brdrdb\\brdrw15\\clcbpat2\\cellx1500\\cellx4500"
      "\\pard\\intbl a\\cell b\\cell\\row}");
  ASSERT_NE(table, nullptr);
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  EXPECT_DOUBLE_EQ(widths[0].rawValue(), 100.0);
  EXPECT_DOUBLE_EQ(widths[1].rawValue(), 200.0);
  EXPECT_DOUBLE_EQ(table->format().cellPadding(), 5.0);
  const QTextTableCellFormat first = table->cellAt(0, 0).format().toTableCellFormat();
  EXPECT_DOUBLE_EQ(first.topBorder(), 2.0);
  // \brdrcf1 and \clcbpat2 index the colour table, whose entry 0 is empty before the first ';', so
  // 1 is red and 2 is blue.
  EXPECT_EQ(first.topBorderBrush().color(), QColor(Qt::red));
  EXPECT_EQ(first.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Double);
  // Border words apply to the cell whose \cellx follows them: cell one got only top and bottom, so
  // left stays unset, and cell two got none.
  EXPECT_FALSE(first.hasProperty(QTextFormat::TableCellLeftBorder));
  EXPECT_EQ(first.background().color(), QColor(Qt::blue));
  EXPECT_FALSE(table->cellAt(0, 1).format().hasProperty(QTextFormat::TableCellTopBorder));
}

TEST_F(Tables, TextAroundTheTableStaysOutside) {
  read("{\\rtf1\\pard before\\par\\trowd\\cellx1000\\pard\\intbl in\\cell\\row\\pard after\\par}");
  // The table sits between the paragraphs, so "before" and "after" remain top-level blocks outside
  // it.
  EXPECT_EQ(blockTexts(document), u"before\nin\nafter\n");
}

// One table with a vertical merge, a horizontal merge, a nested table and a coloured border. After
// writing and reading again, the grid, raw text, nested grid, widths and border colour must match,
// and writing the copy must give the same bytes as the first write.
TEST_F(Tables, WrittenBackTheSame) {
  const QByteArray rtf =
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard before\\par"
      "\\trowd\\clvmgf\\clbrdrt\\brdrs\\brdrw15\\brdrcf1\\cellx1500\\clmgf\\cellx3000\\clmrg\\cellx4500"
      "\\pard\\intbl tall\\cell wide\\cell\\cell\\row"
      "\\trowd\\clvmrg\\cellx1500\\cellx3000\\cellx4500\\pard\\intbl\\cell\\pard\\intbl outer\\par"
      "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\cellx1000\\nestrow}"
      "{\\nonesttables\\par}\\pard\\intbl end\\cell z\\cell\\row\\pard after}";
  QTextTable *table = read(rtf);
  ASSERT_NE(table, nullptr);
  const QString expected = grid(table);
  EXPECT_EQ(expected, u"tall,wide,-;-,outer|[table]|end,z");
  const QByteArray written = vl::writeRtf(document);
  QTextDocument again;
  vl::readRtf(written, &again);
  const QList<QTextTable *> tables = tablesIn(again.rootFrame());
  ASSERT_EQ(tables.size(), 1) << written.toStdString();
  EXPECT_EQ(grid(tables.front()), expected) << written.toStdString();
  // toRawText keeps the separators around tables and cells that the grid string leaves out.
  EXPECT_EQ(again.toRawText(), document.toRawText());
  const QList<QTextTable *> inner = tablesIn(tables.front());
  ASSERT_EQ(inner.size(), 1);
  EXPECT_EQ(grid(inner.front()), u"n1,n2");
  EXPECT_EQ(tables.front()->format().columnWidthConstraints(), table->format().columnWidthConstraints());
  EXPECT_EQ(tables.front()->cellAt(0, 0).format().toTableCellFormat().topBorderBrush().color(), QColor(Qt::red));
  EXPECT_EQ(vl::writeRtf(again).toStdString(), written.toStdString());
}

// Hidden text waiting for the next character must not keep the paragraph the table replaces.
TEST_F(Tables, HiddenTextBeforeATableReadsBackTheSame) {
  // The hidden {\v h} comes after \par, just before the table takes the next paragraph's place;
  // the document must still read "a", then the cell "x".
  read("{\\rtf1 a\\par{\\v h}\\trowd\\cellx1\\pard\\intbl x\\cell\\row}");
  QTextDocument again;
  vl::readRtf(vl::writeRtf(document), &again);
  EXPECT_EQ(again.toRawText(), document.toRawText());
  EXPECT_EQ(blockTexts(document), u"a\nx\n");
}

// Found by fuzzing: columns added after the widths were set left fewer widths than columns,
// which Qt's column insertion overran.
TEST_F(Tables, EveryColumnHasAWidthWhenRowsGrow) {
  QTextTable *table = read(
      "{\\rtf1\\pard\\intbl a\\cell b\\cell c\\cell\\trowd\\cellx1000\\row"
      "\\pard\\intbl d\\cell e\\cell f\\cell g\\cell\\row}");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(grid(table), u"a,b,c,;d,e,f,g");
  EXPECT_EQ(table->format().columnWidthConstraints().size(), 4);
}

TEST_F(Tables, QtTableWithBorderIsWritten) {
  QTextCursor cursor(&document);
  QTextTableFormat format;
  format.setBorder(1);
  // A table built in Qt rather than read from RTF, with border 1 and text only in cell (1,1).
  QTextTable *table = cursor.insertTable(2, 2, format);
  table->cellAt(1, 1).firstCursorPosition().insertText(u"x"_qs);
  // Reads back into the same document. readRtf replaces its content, so the one table found is the
  // one read back.
  vl::readRtf(vl::writeRtf(document), &document);
  const QList<QTextTable *> tables = tablesIn(document.rootFrame());
  ASSERT_EQ(tables.size(), 1);
  EXPECT_EQ(grid(tables.front()), u",;,x");
  // The table's border width of 1 must come back as cell (0,0)'s left border.
  EXPECT_DOUBLE_EQ(tables.front()->cellAt(0, 0).format().toTableCellFormat().leftBorder(), 1.0);
}

}  // namespace

namespace {

// RTF written by pandoc: cells in their own groups, each paragraph ended by \par before \cell.
TEST_F(Tables, PandocTableAndList) {
  // In the pandoc file each cell ends its paragraph with \par before \cell, so every cell also
  // holds an empty last paragraph, seen as the trailing "|" in the grid.
  QFile file(qEnvironmentVariable("VL_SOURCE_DIR") + "/tests/formats/rtf/fixtures/pandoc-table-list.rtf");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QTextTable *table = read(file.readAll());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(grid(table), u"C\u00f3digo|,Nome|;R-1|,Parada obrigat\u00f3ria|;R-2|,D\u00ea a prefer\u00eancia|");
  EXPECT_EQ(table->cellAt(0, 0).format().toTableCellFormat().bottomBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
  const QString text = blockTexts(document);
  EXPECT_TRUE(text.startsWith(u"Placas\nTexto antes.\nC\u00f3digo")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"\n1.\tPrimeiro\n2.\tSegundo\n\u2013\tItem a\n")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"\nFim1.\n")) << text.toStdString();
  EXPECT_FALSE(text.contains(u"rodap"));
}

}  // namespace

namespace {

// RTF written by an office suite's word processor (from the .fodt beside it): heading, bold and
// italic words, a hyperlink field, a bullet list and a numbered list, a table.
TEST_F(Tables, OfficeWriterExport) {
  QFile file(qEnvironmentVariable("VL_SOURCE_DIR") + "/tests/formats/rtf/fixtures/office-writer-export.rtf");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Unlike the pandoc file, each cell here holds one paragraph, so the grid has no trailing "|".
  QTextTable *table = read(file.readAll());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(grid(table), u"C\u00f3digo,Nome;R-1,Parada obrigat\u00f3ria");
  const QString text = blockTexts(document);
  // The markers are the file's own \listtext: a space, the bullet or number, a tab (and a bare tab
  // before the heading, whose outline level has no number).
  EXPECT_TRUE(text.startsWith(
      u"\tSinaliza\u00e7\u00e3o vertical\nA placa de parada obrigat\u00f3ria \u00e9 octogonal. Veja o site.\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains(u"\n \u2022\tRegulamenta\u00e7\u00e3o\n \u2022\tAdvert\u00eancia\n 1.\tPare\n 2.\tSiga\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains(u"\nFim.")) << text.toStdString();
  // Offsets found in the joined text are used as document positions for formatAt. They line up
  // only while each block boundary counts as one character in both.
  const int bold = int(text.indexOf(u"parada"));
  EXPECT_EQ(vl::test::formatAt(document, bold).fontWeight(), QFont::Bold);
  EXPECT_TRUE(vl::test::formatAt(document, int(text.indexOf(u"octogonal"))).fontItalic());
  EXPECT_NE(vl::test::formatAt(document, int(text.indexOf(u"a placa"))).fontWeight(), QFont::Bold);
  const QTextCharFormat link = vl::test::formatAt(document, int(text.indexOf(u"o site")));
  EXPECT_TRUE(link.isAnchor());
  EXPECT_EQ(link.anchorHref(), u"https://www.gov.br/transportes");
}

}  // namespace
