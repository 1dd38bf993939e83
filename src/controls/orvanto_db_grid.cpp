#include "controls/orvanto_db_grid.h"

#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

#include "common/event_watch.h"
#include "controls/orvanto_comment.h"
#include "controls/orvanto_grid_parts.h"
#include "data/dataset_model_qt.h"
#include "data/orvanto_blob_stream.h"
#include "data/orvanto_dataset.h"
#include "controls/focus_mark.h"

namespace vl {

namespace {

constexpr int kTextLeft = 2;  // text inset of a left-aligned cell
constexpr int kCommentSquare = 7;
constexpr int kIndicatorBase = 11;

}  // namespace

TOrvantoDBgrid::TOrvantoDBgrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(nullptr, this)) {
  setHorizontalHeader(new OrvantoGridHeader(Qt::Horizontal, *this));
  setVerticalHeader(new OrvantoGridHeader(Qt::Vertical, *this));
  setItemDelegate(new OrvantoGridDelegate(*this));
  setModel(m_model);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  setTabKeyNavigation(false);  // Tab leaves the grid; the arrow keys move in it
  setShowGrid(false);
  setMouseTracking(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(rowHeightFor(font()));
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  watchEvents(horizontalHeader()->viewport(), this);
  connect(m_model, &DataSetModel::activeRowChanged, this, &TOrvantoDBgrid::followActiveRow);
  connect(m_model, &QAbstractItemModel::modelReset, this, &TOrvantoDBgrid::modelReset);
  connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
          [this](int column) { horizontalHeader()->resizeSection(column, automaticColumnWidth(column)); });
  connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &TOrvantoDBgrid::onSliderMoved);
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
    m_scrollHint.clear();
    QToolTip::hideText();
  });
  connect(this, &QAbstractItemView::clicked, this, &TOrvantoDBgrid::cellClicked);
}

int TOrvantoDBgrid::rowHeightFor(const QFont &font) {
  const QFontMetrics metrics(font);
  return std::max(metrics.lineSpacing(), metrics.boundingRect(QStringLiteral("ÁÇçgjpq")).height()) + 4;
}

void TOrvantoDBgrid::paintEvent(QPaintEvent *event) {
  QTableView::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(viewport());
  paintFocusMark(painter, *this, viewport()->rect());
}

void TOrvantoDBgrid::changeEvent(QEvent *event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(rowHeightFor(font()));
  }
}

TOrvantoDBgrid::~TOrvantoDBgrid() = default;

void TOrvantoDBgrid::setDataSource(DataSet *dataSet) {
  m_orvanto = dynamic_cast<TOrvantoDataSet *>(dataSet);
  m_model->setDataSet(dataSet);
  updateIndicatorWidth();
}

DataSet *TOrvantoDBgrid::dataSource() const { return m_model->dataSet(); }

void TOrvantoDBgrid::setBoldSelected(bool on) {
  m_boldSelected = on;
  updateIndicatorWidth();
  viewport()->update();
}

void TOrvantoDBgrid::setShowCommentFields(bool on) {
  m_showComments = on;
  viewport()->update();
}

void TOrvantoDBgrid::setShowRecNo(bool on) {
  m_showRecNo = on;
  updateIndicatorWidth();
}

void TOrvantoDBgrid::setShowRepeatedCount(bool on) {
  m_showRepeat = on;
  updateIndicatorWidth();
}

// ---- columns

Field *TOrvantoDBgrid::columnField(int column) const {
  DataSet *ds = dataSource();
  if (!ds || !ds->active() || column < 0 || column >= static_cast<int>(ds->fieldCount())) return nullptr;
  return &ds->field(static_cast<std::size_t>(column));
}

void TOrvantoDBgrid::setColumnFields(const QStringList &fieldNames) {
  m_columnFields = fieldNames;
  applyColumnFields();
}

void TOrvantoDBgrid::applyColumnFields() {
  QHeaderView *header = horizontalHeader();
  DataSet *ds = dataSource();
  if (!ds || !ds->active() || m_columnFields.isEmpty()) return;
  const QStringList &fieldNames = m_columnFields;
  const int count = m_model->columnCount();
  for (int c = 0; c < count; ++c) header->setSectionHidden(c, true);
  int visual = 0;
  for (const QString &name : fieldNames) {
    const Field *field = ds->findField(name.trimmed().toStdString());
    if (!field) continue;
    const int column = field->index();
    header->setSectionHidden(column, false);
    header->moveSection(header->visualIndex(column), visual++);
  }
  if (visual == 0)
    for (int c = 0; c < count; ++c) header->setSectionHidden(c, false);
  const int first = header->logicalIndex(0);
  if (currentIndex().isValid() && header->isSectionHidden(currentIndex().column()))
    selectionModel()->setCurrentIndex(m_model->index(currentIndex().row(), first), QItemSelectionModel::NoUpdate);
  m_boldColumn = currentIndex().isValid() ? currentIndex().column() : first;
  header->viewport()->update();
}

QStringList TOrvantoDBgrid::columnFields() const {
  QStringList names;
  const QHeaderView *header = horizontalHeader();
  for (int v = 0; v < header->count(); ++v) {
    const int logical = header->logicalIndex(v);
    if (header->isSectionHidden(logical)) continue;
    if (const Field *f = columnField(logical)) names << QString::fromStdString(f->fieldName());
  }
  return names;
}

int TOrvantoDBgrid::visibleColumnCount() const {
  int visible = 0;
  for (int c = 0; c < m_model->columnCount(); ++c) visible += horizontalHeader()->isSectionHidden(c) ? 0 : 1;
  return visible;
}

bool TOrvantoDBgrid::removeColumn(int column) {
  if (visibleColumnCount() <= 1 || column < 0 || column >= m_model->columnCount() ||
      horizontalHeader()->isSectionHidden(column))
    return false;
  horizontalHeader()->setSectionHidden(column, true);
  if (m_boldColumn == column) m_boldColumn = -1;
  if (const Field *f = columnField(column)) m_columnFields.removeAll(QString::fromStdString(f->fieldName()));
  return true;
}

int TOrvantoDBgrid::automaticColumnWidth(int column) const {
  const Field *field = columnField(column);
  if (!field) return horizontalHeader()->defaultSectionSize();
  const QFontMetrics fm(font());
  int width;
  switch (field->dataType()) {
    case FieldType::String: width = field->size() * (fm.averageCharWidth() + 1); break;
    case FieldType::Date:
      width = fm.horizontalAdvance(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
      break;
    case FieldType::Time:
      width = fm.horizontalAdvance(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
      break;
    case FieldType::DateTime:
      width = fm.horizontalAdvance(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
      break;
    case FieldType::Bytes: width = field->size() * fm.horizontalAdvance(QLatin1Char('0')); break;
    default: width = horizontalHeader()->defaultSectionSize(); break;
  }
  width += fm.rightBearing(QLatin1Char('W')) < 0 ? -fm.rightBearing(QLatin1Char('W')) : 0;
  width += 4;
  QFont bold = font();
  bold.setBold(true);
  const int title = QFontMetrics(bold).horizontalAdvance(QString::fromStdString(field->displayName())) + 30 + 4;
  return std::max(width, title);
}

// ---- rows

int TOrvantoDBgrid::visibleRowCount() const {
  const int h = verticalHeader()->defaultSectionSize();
  if (h <= 0) return 0;
  const int first = rowAt(0);
  if (first < 0) return 0;
  return std::min(viewport()->height() / h, m_model->rowCount() - first);
}

int TOrvantoDBgrid::ActiveRow() const {
  const QModelIndex current = currentIndex();
  const int first = rowAt(0);
  if (!current.isValid() || first < 0) return -1;
  return current.row() - first;
}

void TOrvantoDBgrid::SetActiveRow(int row) {
  const int first = std::max(0, rowAt(0));
  const int target = std::clamp(first + row, 0, std::max(0, m_model->rowCount() - 1));
  if (m_model->rowCount() == 0) return;
  m_model->setActiveRow(target);
  followActiveRow(target);
}

int TOrvantoDBgrid::FirstVisibleRecordNumber() const {
  if (!m_orvanto || !m_orvanto->active()) return 0;
  const int first = rowAt(0);
  if (first < 0) return 0;
  DataSet::RecordScope scope(*m_orvanto, m_model->bookmarkAt(first));
  return scope.found() ? static_cast<int>(m_orvanto->recordNumber()) : 0;
}

QRect TOrvantoDBgrid::SelectedCellRect() const {
  if (!dataSource() || !dataSource()->active() || !currentIndex().isValid()) return {};
  return visualRect(currentIndex());
}

void TOrvantoDBgrid::followActiveRow(int row) {
  if (m_following) return;
  m_following = true;
  if (row < 0) {
    selectionModel()->clearCurrentIndex();
  } else {
    int column = currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
    if (column < 0) column = 0;
    const QModelIndex target = m_model->index(row, column);
    if (target != currentIndex())
      selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
  }
  m_following = false;
  verticalHeader()->viewport()->update();
}

void TOrvantoDBgrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  if (current.isValid() && current.column() != m_boldColumn) {
    m_boldColumn = current.column();
    horizontalHeader()->viewport()->update();
  }
  if (!m_following && current.isValid() && (!previous.isValid() || current.row() != previous.row())) {
    m_following = true;
    m_model->setActiveRow(current.row());
    m_following = false;
  }
  verticalHeader()->viewport()->update();
}

void TOrvantoDBgrid::modelReset() {
  applyColumnFields();
  updateIndicatorWidth();
  const int row = m_model->activeRow();
  if (row >= 0) followActiveRow(row);
}

// ---- indicator

QString TOrvantoDBgrid::indicatorText(bool showRecNo, bool showRepeated, int recordNumber, int repeatCount) {
  if (showRecNo && showRepeated) return QStringLiteral("%1:[%2]").arg(recordNumber).arg(repeatCount);
  if (showRecNo) return QString::number(recordNumber);
  if (showRepeated) return QStringLiteral("[%1]").arg(repeatCount);
  return {};
}

QString TOrvantoDBgrid::indicatorText(int row) const {
  if (!m_orvanto || !m_orvanto->active() || !(m_showRecNo || m_showRepeat)) return {};
  DataSet::RecordScope scope(*m_orvanto, m_model->bookmarkAt(row));
  if (!scope.found()) return {};
  return indicatorText(m_showRecNo, m_showRepeat, static_cast<int>(m_orvanto->recordNumber()),
                       static_cast<int>(m_orvanto->repeatCount()));
}

int TOrvantoDBgrid::indicatorWidth() const {
  if (!m_orvanto || !(m_showRecNo || m_showRepeat)) return kIndicatorBase;
  const int count = m_orvanto->active() && !m_orvanto->isEmpty() ? static_cast<int>(m_orvanto->recordCount()) : 999;
  const QString widest = indicatorText(m_showRecNo, m_showRepeat, count, count);
  const double factor = m_boldSelected ? 1.2 : 1.0;
  return static_cast<int>(std::lround((kIndicatorBase + 10 + fontMetrics().horizontalAdvance(widest)) * factor));
}

void TOrvantoDBgrid::updateIndicatorWidth() {
  verticalHeader()->setFixedWidth(indicatorWidth());
  verticalHeader()->viewport()->update();
}

// ---- cells

QString TOrvantoDBgrid::cellText(const QModelIndex &index) const { return m_model->data(index).toString(); }

QRect TOrvantoDBgrid::cellTextRect(const QModelIndex &index) const {
  const QRect cell = visualRect(index);
  const QFontMetrics fm(font());
  const int w = fm.horizontalAdvance(cellText(index));
  const auto align = Qt::Alignment(m_model->data(index, Qt::TextAlignmentRole).toInt());
  int left = cell.left() + kTextLeft;
  if (align & Qt::AlignRight)
    left = cell.right() - w - 3;
  else if (align & Qt::AlignHCenter)
    left = cell.left() + (cell.width() - w) / 2;
  return QRect(left, cell.top() + 2, w, fm.height());
}

bool TOrvantoDBgrid::cellTextClipped(const QModelIndex &index) const {
  if (!index.isValid()) return false;
  const QString text = cellText(index);
  if (text.isEmpty()) return false;
  return QFontMetrics(font()).horizontalAdvance(text) >= columnWidth(index.column());
}

bool TOrvantoDBgrid::hasComment(const QModelIndex &index) const {
  if (!m_showComments || !m_orvanto || !m_orvanto->active() || !index.isValid()) return false;
  const Field *field = columnField(index.column());
  if (!field) return false;
  DataSet::RecordScope scope(*m_orvanto, m_model->bookmarkAt(index.row()));
  return scope.found() && m_orvanto->previewTruncated(*field);
}

bool TOrvantoDBgrid::openComment(const QModelIndex &index) {
  if (!hasComment(index)) {
    QApplication::beep();
    return false;
  }
  const Field *field = columnField(index.column());
  const Bookmark saved = m_orvanto->bookmark();
  std::string whole;
  {
    DataSet::RecordScope scope(*m_orvanto, m_model->bookmarkAt(index.row()));
    TOrvantoBlobStream stream(*field);
    whole = stream.readAll();
  }
  if (!saved.empty() && m_orvanto->bookmarkValid(saved)) m_orvanto->gotoBookmark(saved);  // the engine's cursor back
  if (!m_comment) {
    m_comment = new TOrvanto_Comment(this);
    if (m_commentMenu) {
      m_comment->view()->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(m_comment->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (m_commentMenu) m_commentMenu->popup(m_comment->view()->mapToGlobal(p));
      });
    }
  }
  const QRect cell = visualRect(index);
  m_comment->showComment(QString::fromStdString(field->fieldName()), QString::fromStdString(whole),
                         viewport()->mapToGlobal(cell.topRight()));
  return true;
}

void TOrvantoDBgrid::SetHighlightStart(int start) {
  if (start == m_highlightStart) return;
  m_highlightStart = start;
  if (currentIndex().isValid()) viewport()->update(visualRect(currentIndex()));
}

void TOrvantoDBgrid::SetHighlightLength(int length) {
  if (length == m_highlightLength) return;
  m_highlightLength = length;
  if (currentIndex().isValid()) viewport()->update(visualRect(currentIndex()));
}

// ---- events

void TOrvantoDBgrid::showCellTip(const QPoint &position) {
  const QModelIndex index = indexAt(position);
  if (!index.isValid() || !cellTextClipped(index)) {
    m_cellTip.clear();
    QToolTip::hideText();
    return;
  }
  const QRect textRect = cellTextRect(index);
  const QString text = cellText(index);
  if (text == m_cellTip && textRect.topLeft() == m_lastTipPlace && QToolTip::isVisible()) return;
  m_cellTip = text;
  m_lastTipPlace = textRect.topLeft();
  QToolTip::setFont(font());
  QToolTip::showText(viewport()->mapToGlobal(textRect.topLeft() - QPoint(3, 3)), text, viewport(), visualRect(index));
}

bool TOrvantoDBgrid::viewportEvent(QEvent *event) {
  switch (event->type()) {
    case QEvent::ToolTip: showCellTip(static_cast<QHelpEvent *>(event)->pos()); return true;
    case QEvent::Leave:
      m_cellTip.clear();
      QToolTip::hideText();
      break;
    default: break;
  }
  return QTableView::viewportEvent(event);
}

void TOrvantoDBgrid::onSliderMoved(int value) {
  if (!m_showScrollHint || !dataSource() || !dataSource()->active()) return;
  m_scrollHint = QStringLiteral(" %1/%2 ").arg(value + 1).arg(m_model->rowCount());
  const QSize pointer(16, 16);
  QToolTip::showText(QCursor::pos() + QPoint(pointer.width() / 2, pointer.height() / 2), m_scrollHint, this);
}

void TOrvantoDBgrid::mouseReleaseEvent(QMouseEvent *event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !m_showComments) return;
  const QPoint p = event->position().toPoint();
  const QModelIndex index = indexAt(p);
  if (!index.isValid()) return;
  const QRect cell = visualRect(index);
  const QRect corner(cell.right() - kCommentSquare + 1, cell.top(), kCommentSquare, kCommentSquare);
  if (corner.contains(p) && hasComment(index)) openComment(index);
}

void TOrvantoDBgrid::keyPressEvent(QKeyEvent *event) {
  if (!m_commentShortCut.isEmpty() && QKeySequence(event->keyCombination()) == m_commentShortCut) {
    openComment(currentIndex());
    return;
  }
  QTableView::keyPressEvent(event);
}

void TOrvantoDBgrid::resizeEvent(QResizeEvent *event) { QTableView::resizeEvent(event); }

bool TOrvantoDBgrid::eventFilter(QObject *watched, QEvent *event) {
  if (watched == horizontalHeader()->viewport()) {
    auto *header = horizontalHeader();
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint p = mouse->position().toPoint();
        const int section = header->logicalIndexAt(p);
        // a press on a sizing edge is no drag
        const int edge = header->sectionViewportPosition(section) + header->sectionSize(section);
        m_dragSection = section >= 0 && std::abs(p.x() - edge) > 3 ? section : -1;
        header->setSectionsMovable(visibleColumnCount() > 1);
        break;
      }
      case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragSection >= 0 && (mouse->buttons() & Qt::LeftButton) && visibleColumnCount() > 1) {
          const bool above = mapFromGlobal(mouse->globalPosition().toPoint()).y() < 0;
          header->viewport()->setCursor(above ? Qt::ForbiddenCursor : Qt::ClosedHandCursor);
        }
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        header->viewport()->unsetCursor();
        if (m_dragSection >= 0 && mapFromGlobal(mouse->globalPosition().toPoint()).y() < 0) removeColumn(m_dragSection);
        m_dragSection = -1;
        break;
      }
      default: break;
    }
  }
  return QTableView::eventFilter(watched, event);
}

}  // namespace vl
