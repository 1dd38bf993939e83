#pragma once
// TOrvantoDBgrid: a read-only grid of a data set's records (rows in the cursor's order, fields as
// columns). Rows are read on demand while painting. Over a TOrvantoDataSet it adds a row
// indicator with record numbers and repeat counts, bold active row and column, tooltips for
// clipped cells, a scroll hint with the row counter, comment markers and the comment window for
// shortened blob previews, the search highlight in the selected cell, and column dragging with
// removal above the grid. With any other data set it behaves as a plain grid.
#include <QColor>
#include <QKeySequence>
#include <QPointer>
#include <QTableView>

#include "data/dataset.h"

class QMenu;

namespace vl {

class DataSetModel;
class TOrvantoDataSet;
class TOrvanto_Comment;

class TOrvantoDBgrid : public QTableView {
  Q_OBJECT
 public:
  explicit TOrvantoDBgrid(QWidget *parent = nullptr);
  ~TOrvantoDBgrid() override;
  // The row height for `font`: a full line (accents above, cedillas and descenders below) + 4.
  static int rowHeightFor(const QFont &font);

  // The data set shown (null unbinds).
  void setDataSource(DataSet *dataSet);
  DataSet *dataSource() const;
  TOrvantoDataSet *orvantoDataSet() const { return m_orvanto; }
  DataSetModel *dataModel() const { return m_model; }

  bool BoldSelected() const { return m_boldSelected; }
  void setBoldSelected(bool on);
  QColor CommentColor() const { return m_commentColor; }
  bool ShowCommentFields() const { return m_showComments; }
  void setShowCommentFields(bool on);
  bool ShowRecNo() const { return m_showRecNo; }
  void setShowRecNo(bool on);
  bool ShowRepeatedCount() const { return m_showRepeat; }
  void setShowRepeatedCount(bool on);
  QKeySequence CommentShortCut() const { return m_commentShortCut; }
  void setCommentShortCut(const QKeySequence &key) { m_commentShortCut = key; }
  void setCommentPopupMenu(QMenu *menu) { m_commentMenu = menu; }
  bool ShowScrollHint() const { return m_showScrollHint; }
  void setShowScrollHint(bool on) { m_showScrollHint = on; }

  // Columns: only the named fields are shown, in this order (other columns are hidden).
  void setColumnFields(const QStringList &fieldNames);
  QStringList columnFields() const;
  // The field of a column (null when none).
  Field *columnField(int column) const;
  // Removes a column as a drop above the grid does; refused for the last visible data column.
  bool removeColumn(int column);
  int visibleColumnCount() const;
  // Width for a double click on the title's sizing edge.
  int automaticColumnWidth(int column) const;

  // Rows.
  int visibleRowCount() const;
  int ActiveRow() const;  // among the visible rows, -1 when none
  void SetActiveRow(int row);
  int FirstVisibleRecordNumber() const;
  QRect SelectedCellRect() const;

  // The highlighted part of the selected cell: characters start+1 .. start+length.
  void SetHighlightStart(int start);
  void SetHighlightLength(int length);
  int highlightStart() const { return m_highlightStart; }
  int highlightLength() const { return m_highlightLength; }

  // Indicator.
  static QString indicatorText(bool showRecNo, bool showRepeated, int recordNumber, int repeatCount);
  QString indicatorText(int row) const;  // empty without indicator
  int indicatorWidth() const;

  // Cells.
  QString cellText(const QModelIndex &index) const;
  bool cellTextClipped(const QModelIndex &index) const;
  QRect cellTextRect(const QModelIndex &index) const;  // where the text lies (viewport coordinates)
  bool hasComment(const QModelIndex &index) const;
  // Shows the cell's whole blob in the comment window; false (with a beep) when it has none.
  bool openComment(const QModelIndex &index);
  TOrvanto_Comment *commentWindow() const { return m_comment; }
  QString scrollHintText() const { return m_scrollHint; }
  QString cellTipText() const { return m_cellTip; }

 signals:
  void cellClicked(const QModelIndex &index);

 protected:
  bool viewportEvent(QEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void changeEvent(QEvent *event) override;  // rows follow the font
  void paintEvent(QPaintEvent *event) override;

 private:
  friend class OrvantoGridDelegate;
  friend class OrvantoGridHeader;
  void followActiveRow(int row);
  void modelReset();
  void updateIndicatorWidth();
  void onSliderMoved(int value);
  void showCellTip(const QPoint &position);

  DataSetModel *m_model;
  TOrvantoDataSet *m_orvanto = nullptr;
  bool m_boldSelected = true;
  QColor m_commentColor = Qt::red;
  bool m_showComments = true;
  bool m_showRecNo = true;
  bool m_showRepeat = false;
  QKeySequence m_commentShortCut;
  QMenu *m_commentMenu = nullptr;
  bool m_showScrollHint = true;
  int m_highlightStart = 0;
  int m_highlightLength = 0;
  int m_boldColumn = -1;
  bool m_following = false;
  QString m_scrollHint;
  QString m_cellTip;
  QPoint m_lastTipPlace;
  TOrvanto_Comment *m_comment = nullptr;
  int m_dragSection = -1;
  QStringList m_columnFields;  // the chosen columns, applied again after a reset
  void applyColumnFields();
};

}  // namespace vl
