// DocumentBuilder: RTF table rows into QTextTables, nested as deep as the cells nest.
#include "formats/rtf/rtf_document_builder.h"
#include "formats/rtf/rtf_units.h"

#include <QTextBlock>
#include <QTextTable>

#include <algorithm>

namespace vl::rtf {

namespace {

QTextFrameFormat::BorderStyle borderStyleOf(BorderLine line) {
  switch (line) {
    case BorderLine::Dotted: return QTextFrameFormat::BorderStyle_Dotted;
    case BorderLine::Dashed: return QTextFrameFormat::BorderStyle_Dashed;
    case BorderLine::Double: return QTextFrameFormat::BorderStyle_Double;
    case BorderLine::None: return QTextFrameFormat::BorderStyle_None;
    default: return QTextFrameFormat::BorderStyle_Solid;
  }
}

// Adds columns. Qt copies a width constraint for each new column and expects one per column
// (fewer corrupt its memory): the list is made to match first.
void appendColumns(QTextTable *table, int count) {
  QTextTableFormat format = table->format();
  QList<QTextLength> widths = format.columnWidthConstraints();
  if (!widths.isEmpty() && widths.size() != table->columns()) {
    widths.resize(table->columns(), QTextLength());
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);
  }
  table->appendColumns(count);
}

}  // namespace

void DocumentBuilder::setTableDepth(int depth) {
  depth = std::clamp(depth, 0, kMaxTableDepth);
  while (int(tablesOpen_.size()) > depth) closeTable();
  while (int(tablesOpen_.size()) < depth) {
    if (!tablesOpen_.empty()) positionCell(tablesOpen_.back());
    openTable();
  }
  if (!tablesOpen_.empty()) positionCell(tablesOpen_.back());
}

void DocumentBuilder::openTable() {
  flushRun();
  // The paragraph mark before a table ends the paragraph before it: the empty paragraph it
  // opened gives way to the table.
  const QTextBlock block = cursor_.block();
  const QTextBlock previous = block.previous();
  if (block.length() == 1 && previous.isValid()) {
    QTextCursor before(document_);
    before.setPosition(previous.position());
    QTextTable *table = tablesOpen_.empty() ? nullptr : tablesOpen_.back().table;
    const bool sameCell = !table || table->cellAt(previous.position()) == table->cellAt(block.position());
    if (before.currentFrame() == cursor_.currentFrame() && sameCell) cursor_.deletePreviousChar();
  }
  QTextTableFormat format;
  format.setCellSpacing(0);
  format.setCellPadding(2);
  format.setBorder(0);
  format.setBorderCollapse(true);
  format.setAlignment(Qt::AlignLeft);
  OpenTable open;
  open.table = cursor_.insertTable(1, 1, format);
  open.positioned = true;
  tablesOpen_.push_back(open);
}

void DocumentBuilder::closeTable() {
  flushRun();
  const OpenTable open = tablesOpen_.back();
  tablesOpen_.pop_back();
  cursor_.setPosition(open.table->lastPosition() + 1);
}

void DocumentBuilder::positionCell(OpenTable &open) {
  if (open.positioned) return;
  flushRun();
  QTextTable *table = open.table;
  if (open.row >= table->rows()) table->appendRows(open.row - table->rows() + 1);
  if (open.cell >= table->columns()) appendColumns(table, open.cell - table->columns() + 1);
  cursor_.setPosition(table->cellAt(open.row, open.cell).lastCursorPosition().position());
  open.positioned = true;
}

void DocumentBuilder::endCell(int depth, const ParaState &para) {
  setTableDepth(depth);
  closeBlock(para);
  OpenTable &open = tablesOpen_.back();
  if (open.cell < 63) ++open.cell;
  open.positioned = false;
}

void DocumentBuilder::endRow(int depth, const RowDefinition &row, const ParaState &para) {
  depth = std::clamp(depth, 1, kMaxTableDepth);
  while (int(tablesOpen_.size()) > depth) closeTable();
  if (int(tablesOpen_.size()) < depth) setTableDepth(depth);
  OpenTable &open = tablesOpen_.back();
  if (open.positioned && open.cell > 0) closeBlock(para);  // text after the row's last cell
  open.cell = 0;
  open.positioned = false;
  positionCell(open);  // a row without cells still is a row
  applyRow(open, row);
  ++open.row;
  open.positioned = false;
}

void DocumentBuilder::applyRow(OpenTable &open, const RowDefinition &row) {
  QTextTable *table = open.table;
  const int cells = int(row.cells.size());
  if (cells > table->columns()) appendColumns(table, cells - table->columns());
  QTextTableFormat format = table->format();
  if (!open.widthsSet && cells > 0) {
    QList<QTextLength> widths;
    int left = row.leftTwips;
    for (const CellDefinition &cell : row.cells) {
      widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(std::max(cell.rightTwips - left, 15))));
      left = std::max(left, cell.rightTwips);
    }
    widths.resize(table->columns(), QTextLength());
    format.setColumnWidthConstraints(widths);
    format.setCellPadding(std::max(2.0, twipsToPixels(row.gapTwips)));
    table->setFormat(format);
    open.widthsSet = true;
  }
  open.verticalStart.resize(size_t(table->columns()), -1);
  const auto colour = [this](int index) {
    return index > 0 && index < int(tables_.colours.size()) ? tables_.colours[size_t(index)] : QColor();
  };
  for (int i = 0; i < cells; ++i) {
    const CellDefinition &def = row.cells[size_t(i)];
    QTextTableCell cell = table->cellAt(open.row, i);
    if (cell.row() != open.row || cell.column() != i) continue;
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    const auto side = [&](const BorderSide &border, auto setWidth, auto setStyle, auto setBrush) {
      if (border.line == BorderLine::None) return;
      (f.*setWidth)(std::max(1.0, twipsToPixels(border.widthTwips)));
      (f.*setStyle)(borderStyleOf(border.line));
      const QColor c = colour(border.colour);
      (f.*setBrush)(c.isValid() ? QBrush(c) : QBrush(Qt::black));
    };
    side(def.borders[CellDefinition::Top], &QTextTableCellFormat::setTopBorder,
         &QTextTableCellFormat::setTopBorderStyle, &QTextTableCellFormat::setTopBorderBrush);
    side(def.borders[CellDefinition::Left], &QTextTableCellFormat::setLeftBorder,
         &QTextTableCellFormat::setLeftBorderStyle, &QTextTableCellFormat::setLeftBorderBrush);
    side(def.borders[CellDefinition::Bottom], &QTextTableCellFormat::setBottomBorder,
         &QTextTableCellFormat::setBottomBorderStyle, &QTextTableCellFormat::setBottomBorderBrush);
    side(def.borders[CellDefinition::Right], &QTextTableCellFormat::setRightBorder,
         &QTextTableCellFormat::setRightBorderStyle, &QTextTableCellFormat::setRightBorderBrush);
    if (const QColor c = colour(def.background); c.isValid()) f.setBackground(c);
    cell.setFormat(f);
  }
  // Merges: horizontal runs within the row, then vertical runs down the columns.
  for (int i = 0; i < cells;) {
    int span = 1;
    if (row.cells[size_t(i)].horizontal == CellMerge::First)
      while (i + span < cells && row.cells[size_t(i + span)].horizontal == CellMerge::Continued) ++span;
    if (span > 1) table->mergeCells(open.row, i, 1, span);
    i += span;
  }
  for (int i = 0; i < cells && i < int(open.verticalStart.size()); ++i) {
    int &start = open.verticalStart[size_t(i)];
    const CellMerge merge = row.cells[size_t(i)].vertical;
    if (merge == CellMerge::First) {
      start = open.row;
    } else if (merge == CellMerge::Continued && start >= 0) {
      // The run keeps the width of its first cell (cells merged across as well as down).
      const QTextTableCell top = table->cellAt(start, i);
      const QTextTableCell here = table->cellAt(open.row, i);
      if (top.column() == i && here.column() == i && here.row() == open.row && here.columnSpan() == top.columnSpan())
        table->mergeCells(start, i, open.row - start + 1, top.columnSpan());
    } else {
      start = -1;
    }
  }
}

}  // namespace vl::rtf
