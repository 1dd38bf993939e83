#pragma once
// The painting parts of TOrvantoDBgrid: the cell delegate (text, search highlight, comment
// marker) and the header (row indicator texts, bold active row and current column).
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace vl {

class TOrvantoDBgrid;

class OrvantoGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit OrvantoGridDelegate(TOrvantoDBgrid &grid);
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

 private:
  TOrvantoDBgrid &m_grid;
};

class OrvantoGridHeader : public QHeaderView {
  Q_OBJECT
 public:
  OrvantoGridHeader(Qt::Orientation orientation, TOrvantoDBgrid &grid);
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

 private:
  TOrvantoDBgrid &m_grid;
};

}  // namespace vl
