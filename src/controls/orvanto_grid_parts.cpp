#include "controls/orvanto_grid_parts.h"

#include <QPainter>

#include "controls/orvanto_db_grid.h"

namespace vl {

OrvantoGridDelegate::OrvantoGridDelegate(TOrvantoDBgrid &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

void OrvantoGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette &pal = option.palette;
  painter->save();
  painter->fillRect(option.rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
  painter->setPen(pal.color(QPalette::Dark));
  painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
  const QString text = m_grid.cellText(index);
  painter->setClipRect(option.rect);
  painter->setFont(option.font);
  painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
  const QRect full = m_grid.cellTextRect(index);
  painter->drawText(full, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  // search highlight inside the selected cell
  if (m_grid.currentIndex() == index && m_grid.highlightLength() > 0 && m_grid.highlightStart() >= 0 &&
      m_grid.highlightStart() < text.size()) {
    const QFontMetrics fm(option.font);
    const QString before = text.left(m_grid.highlightStart());
    const QString part = text.mid(m_grid.highlightStart(), m_grid.highlightLength());
    const int x = full.left() + fm.horizontalAdvance(before);
    const QRect mark(x, option.rect.top() + 2, fm.horizontalAdvance(part), option.rect.height() - 4);
    const QPalette::ColorGroup group = QPalette::Inactive;
    painter->fillRect(mark, selected ? pal.color(QPalette::Base) : pal.color(group, QPalette::Highlight));
    painter->setPen(selected ? pal.color(QPalette::Text) : pal.color(group, QPalette::HighlightedText));
    painter->drawText(QRect(x, full.top(), mark.width() + 1, full.height()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, part);
    QPen dotted(pal.color(QPalette::Text), 1, Qt::DotLine);
    painter->setPen(dotted);
    painter->drawRect(mark.adjusted(0, 0, -1, -1));
  }
  // comment marker: the top-right triangle of a shortened preview
  if (m_grid.hasComment(index)) {
    const QRect r = option.rect;
    const QPoint corner[3] = {QPoint(r.right() - 6, r.top()), QPoint(r.right(), r.top()),
                              QPoint(r.right(), r.top() + 6)};
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_grid.CommentColor());
    painter->drawPolygon(corner, 3);
  }
  painter->restore();
}

OrvantoGridHeader::OrvantoGridHeader(Qt::Orientation orientation, TOrvantoDBgrid &grid)
    : QHeaderView(orientation, &grid), m_grid(grid) {}

QSize OrvantoGridHeader::sizeHint() const {
  QSize hint = QHeaderView::sizeHint();
  if (orientation() == Qt::Vertical) hint.setWidth(m_grid.indicatorWidth());
  return hint;
}

void OrvantoGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
  QFont font = this->font();
  if (orientation() == Qt::Horizontal) {
    if (m_grid.BoldSelected() && logicalIndex == m_grid.m_boldColumn) font.setBold(true);
    painter->setFont(font);
    QHeaderView::paintSection(painter, rect, logicalIndex);
    return;
  }
  // the indicator: the section's frame, then the record number and repeat count text
  QStyleOptionHeader option;
  initStyleOption(&option);
  option.rect = rect;
  option.section = logicalIndex;
  option.text.clear();
  style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
  const QString text = m_grid.indicatorText(logicalIndex);
  if (text.isEmpty()) return;
  const bool active = m_grid.currentIndex().isValid() && m_grid.currentIndex().row() == logicalIndex;
  if (active && m_grid.BoldSelected()) font.setBold(true);
  painter->save();
  painter->setFont(font);
  painter->setPen(palette().color(QPalette::ButtonText));
  // centred in the cell less the 11-pixel marker area, 2 pixels below the top
  const QRect area(rect.left(), rect.top() + 2, std::max(1, rect.width() - 11), rect.height() - 2);
  painter->drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
  if (active) {
    // the current-row marker in the right part
    const int x = rect.right() - 8, y = rect.center().y();
    const QPoint arrow[3] = {QPoint(x, y - 4), QPoint(x + 4, y), QPoint(x, y + 4)};
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow, 3);
  }
  painter->restore();
}

}  // namespace vl
