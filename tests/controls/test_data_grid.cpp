#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTextEdit>

#include "controls/orvanto_comment.h"
#include "controls/orvanto_db_grid.h"
#include "data/dataset_model_qt.h"
#include "data/memory_dataset.h"
#include "data/orvanto_fixtures.h"
#include "support/qt_application.h"
#include "support/render.h"

using namespace vl;

namespace {

class DataGrid : public ::testing::Test {
 protected:
  void SetUp() override { vltest::application(); }
};

int column(TOrvantoDBgrid &grid, const char *name) {
  return static_cast<int>(grid.dataSource()->fieldByName(name).index());
}

}  // namespace

TEST_F(DataGrid, IndicatorFormats) {
  struct Case {
    bool recNo, repeated;
    const char *expected;
  } cases[] = {{true, false, "12"}, {false, true, "[3]"}, {true, true, "12:[3]"}, {false, false, ""}};
  for (const Case &c : cases)
    EXPECT_EQ(TOrvantoDBgrid::indicatorText(c.recNo, c.repeated, 12, 3), QString::fromLatin1(c.expected));
}

TEST_F(DataGrid, IndicatorShowsRecordNumbersAndRepeatCountsInUniqueMode) {
  test::SignTable s("PorGrupo");
  s.table.setUniqueRecords(true);
  TOrvantoDBgrid grid;
  grid.resize(400, 300);
  grid.setShowRecNo(true);
  grid.setShowRepeatedCount(true);
  grid.setDataSource(&s.table);
  ASSERT_EQ(grid.dataModel()->rowCount(), 6);
  // groups in order, A-1b, A-1a, the three R-6 as one, A-14; numbers are positions in the whole order
  EXPECT_EQ(grid.indicatorText(1), QStringLiteral("2:[1]"));
  EXPECT_EQ(grid.indicatorText(4), QStringLiteral("5:[3]"));
  EXPECT_EQ(grid.indicatorText(5), QStringLiteral("8:[1]"));  // after the group of three
  // the width holds the widest text for the record count, with the bold factor
  const int width = grid.indicatorWidth();
  grid.setBoldSelected(false);
  EXPECT_LT(grid.indicatorWidth(), width);
  grid.setShowRecNo(false);
  EXPECT_EQ(grid.indicatorText(4), QStringLiteral("[3]"));
  vltest::render(grid, "grid_unique");
}

TEST_F(DataGrid, CurrentRowFollowsTheDataSetBothWays) {
  test::SignTable s("PorCodigo");
  TOrvantoDBgrid grid;
  grid.resize(400, 300);
  grid.setDataSource(&s.table);
  grid.show();
  s.table.last();
  EXPECT_EQ(grid.currentIndex().row(), 7);
  grid.setCurrentIndex(grid.dataModel()->index(2, 0));
  EXPECT_EQ(s.table.recNo(), 3u);
  EXPECT_EQ(grid.ActiveRow(), 2);
  grid.SetActiveRow(4);
  EXPECT_EQ(s.table.recNo(), 5u);
  EXPECT_EQ(grid.FirstVisibleRecordNumber() > 0, true);
  EXPECT_FALSE(grid.SelectedCellRect().isEmpty());
  grid.setDataSource(nullptr);
  EXPECT_TRUE(grid.SelectedCellRect().isEmpty());
  EXPECT_EQ(grid.FirstVisibleRecordNumber(), 0);
}

TEST_F(DataGrid, CommentMarkersAndWindow) {
  test::SignTable s("PorCodigo");
  TOrvantoDBgrid grid;
  grid.resize(500, 300);
  grid.setDataSource(&s.table);
  grid.show();
  const int texto = column(grid, "Texto");
  // rows in code order: A-14, A-1a, A-1b, R-1, R-2, ...
  const QModelIndex longMemo = grid.dataModel()->index(3, texto);
  const QModelIndex shortMemo = grid.dataModel()->index(4, texto);
  EXPECT_TRUE(grid.hasComment(longMemo));
  EXPECT_FALSE(grid.hasComment(shortMemo));
  EXPECT_FALSE(grid.openComment(shortMemo));  // beeps, no window
  EXPECT_EQ(grid.commentWindow(), nullptr);
  s.table.first();
  const auto before = s.table.recNo();
  ASSERT_TRUE(grid.openComment(longMemo));
  ASSERT_NE(grid.commentWindow(), nullptr);
  EXPECT_EQ(grid.commentWindow()->caption(), QStringLiteral("Texto"));
  EXPECT_EQ(grid.commentWindow()->text(),
            QString::fromStdString(test::kLongMemo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EXPECT_EQ(s.table.recNo(), before);  // the data set stays where it was
  EXPECT_EQ(s.code(), "A-14");
  grid.commentWindow()->close();
  EXPECT_TRUE(grid.commentWindow()->text().isEmpty());
  // the shortcut on a cell without comment beeps and opens nothing; switched off: no markers
  grid.setCommentShortCut(QKeySequence(Qt::CTRL | Qt::Key_M));
  grid.setCurrentIndex(shortMemo);
  QTest::keyClick(&grid, Qt::Key_M, Qt::ControlModifier);
  EXPECT_FALSE(grid.commentWindow()->isVisible());
  grid.setShowCommentFields(false);
  EXPECT_FALSE(grid.hasComment(longMemo));
}

TEST_F(DataGrid, CommentWindowStaysOnTheWorkArea) {
  const QRect area(0, 0, 1000, 800);
  EXPECT_EQ(TOrvanto_Comment::placement({100, 100}, {200, 100}, area), QPoint(100, 100));
  EXPECT_EQ(TOrvanto_Comment::placement({900, 750}, {200, 100}, area), QPoint(800, 700));
}

TEST_F(DataGrid, TooltipForTextsAtLeastAsWideAsTheCell) {
  test::SignTable s("PorCodigo");
  TOrvantoDBgrid grid;
  grid.resize(500, 300);
  grid.setDataSource(&s.table);
  const int nome = column(grid, "Nome");
  const QModelIndex cell = grid.dataModel()->index(0, nome);
  const int textWidth = QFontMetrics(grid.font()).horizontalAdvance(grid.cellText(cell));
  grid.setColumnWidth(nome, textWidth);
  EXPECT_TRUE(grid.cellTextClipped(cell));  // exactly as wide
  grid.setColumnWidth(nome, textWidth + 1);
  EXPECT_FALSE(grid.cellTextClipped(cell));
}

TEST_F(DataGrid, ColumnsChosenAndRemovedButNeverTheLast) {
  test::SignTable s("PorNome");
  TOrvantoDBgrid grid;
  grid.setDataSource(&s.table);
  grid.setColumnFields({QStringLiteral("Nome"), QStringLiteral("Codigo")});
  EXPECT_EQ(grid.columnFields(), (QStringList{QStringLiteral("Nome"), QStringLiteral("Codigo")}));
  EXPECT_TRUE(grid.removeColumn(column(grid, "Codigo")));
  EXPECT_EQ(grid.visibleColumnCount(), 1);
  EXPECT_FALSE(grid.removeColumn(column(grid, "Nome")));
  EXPECT_EQ(grid.visibleColumnCount(), 1);
  // automatic width of a string column: size × (average width + 1) + 4 at least
  const int nome = column(grid, "Nome");
  EXPECT_GE(grid.automaticColumnWidth(nome), 40 * (QFontMetrics(grid.font()).averageCharWidth() + 1) + 4);
}

TEST_F(DataGrid, SearchHighlightIsDrawnInTheSelectedCell) {
  test::SignTable s("PorNome");
  TOrvantoDBgrid grid;
  grid.resize(500, 200);
  grid.setDataSource(&s.table);
  grid.setColumnFields({QStringLiteral("Nome")});
  grid.setColumnWidth(column(grid, "Nome"), 300);
  grid.show();
  const QModelIndex current = grid.currentIndex();
  ASSERT_TRUE(current.isValid());
  const QRect text = grid.cellTextRect(current);
  const QPoint inside = grid.viewport()->mapTo(&grid, QPoint(text.left() + 2, grid.visualRect(current).center().y()));
  const QImage plain = vltest::render(grid);
  grid.SetHighlightStart(0);
  grid.SetHighlightLength(3);
  const QImage marked = vltest::render(grid, "grid_highlight");
  EXPECT_NE(plain.pixelColor(inside), marked.pixelColor(inside));
  grid.SetHighlightLength(0);
  EXPECT_EQ(vltest::render(grid).pixelColor(inside), plain.pixelColor(inside));
}

TEST_F(DataGrid, PlainDataSetHasNoExtras) {
  test::MemoryDataSet data({{"NOME", FieldType::String, 40, 0, 1}}, {{"um"}, {"dois"}});
  data.open();
  TOrvantoDBgrid grid;
  grid.setDataSource(&data);
  EXPECT_EQ(grid.orvantoDataSet(), nullptr);
  EXPECT_EQ(grid.dataModel()->rowCount(), 2);
  EXPECT_TRUE(grid.indicatorText(0).isEmpty());
  EXPECT_FALSE(grid.hasComment(grid.dataModel()->index(0, 0)));
}
