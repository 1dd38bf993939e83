/*
 * Presents a DataSet as a Qt table model. Each reset stores every record's bookmark as a row and
 * every field name as a column header. Cell texts are read when asked for, by fetching the row's
 * record aside through RecordScope, and only one row's texts are cached at a time. As an observer,
 * the model resets on open, close and data changes, and only reports the new active row when the
 * record moves.
 */
#include "data/dataset_model_qt.h"

#include <algorithm>

namespace vl {

namespace {

// Decides column alignment: these types are right-aligned, every other type left-aligned.
bool isNumeric(FieldType type) {
  switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::Float:
    case FieldType::Currency: return true;
    default: return false;
  }
}

}  // namespace

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent) { setDataSet(dataSet); }

DataSetModel::~DataSetModel() {
  if (ds_) ds_->detach(*this);
}

void DataSetModel::setDataSet(DataSet *dataSet) {
  if (dataSet == ds_) return;
  if (ds_) ds_->detach(*this);
  ds_ = dataSet;
  if (ds_) ds_->attach(*this);
  reload();
}

// A reset drops the cached row because its number may now point at another record. An absent or
// inactive data set leaves zero rows and columns.
void DataSetModel::reload() {
  beginResetModel();
  rows_.clear();
  headers_.clear();
  rightAligned_.clear();
  cachedRow_ = -1;
  if (ds_ && ds_->active()) {
    rows_ = ds_->allBookmarks();
    for (std::size_t i = 0; i < ds_->fieldCount(); ++i) {
      headers_ << QString::fromStdString(ds_->field(i).fieldName());
      rightAligned_.push_back(isNumeric(ds_->field(i).dataType()));
    }
  }
  endResetModel();
}

// A record move keeps the bookmark rows valid. Opened, Closed and DataChanged may make them stale,
// so the snapshot is rebuilt.
void DataSetModel::dataSetEvent(DataSet &, DataEvent event) {
  switch (event) {
    case DataEvent::RecordChanged: emit activeRowChanged(activeRow()); break;
    case DataEvent::StateChanged: break;
    default:
      reload();
      emit activeRowChanged(activeRow());
      break;
  }
}

// The data set has already detached this observer, so only the pointer is dropped before resetting
// to an empty model.
void DataSetModel::dataSetDestroyed(DataSet &) {
  ds_ = nullptr;
  reload();
}

int DataSetModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DataSetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : headers_.size(); }

// Calls for several columns of one row share one fetch. A bookmark whose record is gone gives an
// empty text for every column.
const QStringList &DataSetModel::rowTexts(int row) const {
  if (row != cachedRow_) {
    cachedTexts_.clear();
    DataSet::RecordScope scope(*ds_, rows_[static_cast<std::size_t>(row)]);
    for (int c = 0; c < headers_.size(); ++c)
      cachedTexts_ << (scope.found() ? QString::fromStdString(ds_->field(static_cast<std::size_t>(c)).displayText())
                                     : QString());
    cachedRow_ = row;
  }
  return cachedTexts_;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const {
  if (!ds_ || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return rowTexts(index.row()).at(index.column());
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(
        (rightAligned_[static_cast<std::size_t>(index.column())] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  return {};
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) return section < headers_.size() ? QVariant(headers_.at(section)) : QVariant();
  // Vertical headers are 1-based row numbers.
  return section < rowCount() ? QVariant(section + 1) : QVariant();
}

// Searches the snapshot linearly. The result is -1 when the current record is not in it.
int DataSetModel::activeRow() const {
  if (!ds_ || !ds_->active() || ds_->isEmpty()) return -1;
  const Bookmark current = ds_->bookmark();
  const auto it = std::find(rows_.begin(), rows_.end(), current);
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

Bookmark DataSetModel::bookmarkAt(int row) const {
  // An out-of-range row gives an empty bookmark, which means none.
  return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)] : Bookmark{};
}

void DataSetModel::setActiveRow(int row) {
  if (!ds_ || row < 0 || row >= rowCount()) return;
  ds_->gotoBookmark(rows_[static_cast<std::size_t>(row)]);
}

}  // namespace vl
