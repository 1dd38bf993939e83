#include "shell/topic_tree.h"

#include <algorithm>

#include "shell/picture_lists.h"

namespace vl {

namespace {

// A node: its caption, data, picture indexes and creation position kept as members, not as item
// roles (a contents tree of 50,000 topics is built at start-up and reads them often). Its icon is
// its image index's picture, asked of the tree when shown; no node is edited in place
// (TopicTree::flags).
class TopicItem : public QStandardItem {
 public:
  TopicItem(const QString &caption, std::unique_ptr<TNodeData> data, int imageIndex, int stateIndex, int position)
      : m_caption(caption), m_data(std::move(data)), m_image(imageIndex), m_state(stateIndex), m_position(position) {}
  TNodeData *nodeData() const { return m_data.get(); }
  const QString &caption() const { return m_caption; }

  QVariant data(int role) const override {
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole: return m_caption;
      case Qt::DecorationRole: {
        const auto *tree = qobject_cast<const TopicTree *>(model());
        return tree ? tree->contentsIcon(m_image) : QIcon();
      }
      case TopicTree::NodeDataRole: return QVariant::fromValue(static_cast<void *>(m_data.get()));
      case TopicTree::ImageIndexRole: return m_image;
      case TopicTree::StateIndexRole: return m_state;
      case TopicTree::PositionRole: return m_position;
      default: return QStandardItem::data(role);
    }
  }

  void setData(const QVariant &value, int role) override {
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
      if (m_caption == value.toString()) return;
      m_caption = value.toString();
      changed({Qt::DisplayRole, Qt::EditRole});
      return;
    }
    int *member = role == TopicTree::ImageIndexRole   ? &m_image
                  : role == TopicTree::StateIndexRole ? &m_state
                  : role == TopicTree::PositionRole   ? &m_position
                                                      : nullptr;
    if (!member) {
      QStandardItem::setData(value, role);
      return;
    }
    if (*member == value.toInt()) return;
    *member = value.toInt();
    if (role == TopicTree::ImageIndexRole)
      changed({role, Qt::DecorationRole});
    else
      changed({role});
  }

 private:
  void changed(const QList<int> &roles) {
    if (QStandardItemModel *owner = model()) emit owner->dataChanged(index(), index(), roles);
  }

  QString m_caption;
  std::unique_ptr<TNodeData> m_data;
  int m_image;
  int m_state;
  int m_position;
};

// The nodes in creation order are all TopicItems: TopicTree::newItem makes them.
const TopicItem *topicItem(const QStandardItem *item) { return static_cast<const TopicItem *>(item); }

// Keeps the first position of a key: nodes are indexed in creation (tree) order. `replace` is for
// a rebuild that runs from the last node to the first, where the last insertion is the first node.
void addPosition(QHash<QString, int> &map, const QString &key, int position, bool replace) {
  if (key.isEmpty()) return;
  if (replace)
    map.insert(key, position);
  else if (!map.contains(key))
    map.insert(key, position);
}

void addPosition(QHash<qint64, int> &map, qint64 key, int position, bool replace) {
  if (replace)
    map.insert(key, position);
  else if (!map.contains(key))
    map.insert(key, position);
}

// QString::toCaseFolded, with Latin-1 text (topic identifiers, Portuguese captions) folded
// directly: capitals A-Z and À-Þ (but ×) fold to the letter 32 places on; µ folds to Greek mu.
QString folded(const QString &text) {
  QString out(text.size(), Qt::Uninitialized);
  QChar *o = out.data();
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u > 0xFF || u == 0xB5) return text.toCaseFolded();
    const bool capital = (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
    *o++ = QChar(capital ? char16_t(u + 32) : u);
  }
  return out;
}

TNodeData *dataOf(const QStandardItem *item) {
  const auto *topic = dynamic_cast<const TopicItem *>(item);
  return topic ? topic->nodeData() : nullptr;
}

qint64 recordKey(int moduleIndex, int recordNumber) { return (qint64(moduleIndex) << 32) | quint32(recordNumber); }

}  // namespace

TopicTree::TopicTree(QObject *parent) : QStandardItemModel(parent) {
  // Nodes added, moved or removed other than by appendNode, and captions changed, make the maps
  // stale.
  const auto structureChanged = [this] {
    if (!m_appending) dropLookups();
  };
  connect(this, &QAbstractItemModel::rowsInserted, this, structureChanged);
  connect(this, &QAbstractItemModel::rowsRemoved, this, structureChanged);
  connect(this, &QAbstractItemModel::rowsMoved, this, structureChanged);
  connect(this, &QAbstractItemModel::modelReset, this, structureChanged);
  connect(this, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
            if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) dropLookups();
          });
}
TopicTree::~TopicTree() = default;

QStandardItem *TopicTree::newItem(const QString &caption, std::unique_ptr<TNodeData> data, int imageIndex,
                                  int stateIndex) {
  // Every role is set before the item joins the model: no change signal for each of them.
  return new TopicItem(caption, std::move(data), imageIndex, stateIndex, nodeCount());
}

QModelIndex TopicTree::appendNode(const QModelIndex &parent, const QString &caption, std::unique_ptr<TNodeData> data,
                                  int imageIndex, int stateIndex) {
  QStandardItem *item = newItem(caption, std::move(data), imageIndex, stateIndex);
  QStandardItem *parentItem = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
  m_appending = true;
  parentItem->appendRow(item);
  m_appending = false;
  m_order.push_back(item);
  return item->index();
}

int TopicTree::Batch::append(int parentPosition, const QString &caption, std::unique_ptr<TNodeData> data,
                             int imageIndex, int stateIndex) {
  const int position = m_tree.nodeCount();
  if (m_parents.empty()) m_first = position;
  if (parentPosition >= position) parentPosition = -1;
  m_tree.m_order.push_back(m_tree.newItem(caption, std::move(data), imageIndex, stateIndex));
  ++m_tree.m_detached;
  m_parents.push_back(std::max(parentPosition, -1));
  // Ancestors in the batch by their positions, then those already in the tree through the model.
  int up = parentPosition;
  for (; up >= m_first; up = m_parents[static_cast<size_t>(up - m_first)])
    ++topicItem(m_tree.m_order[static_cast<size_t>(up)])->nodeData()->DescendantCount;
  if (up >= 0) {
    const QModelIndex ancestor = m_tree.nodeAt(up);
    if (TNodeData *ancestorData = m_tree.nodeData(ancestor)) ++ancestorData->DescendantCount;
    m_tree.countAsDescendant(ancestor);
  }
  return position;
}

void TopicTree::Batch::attach() {
  if (m_parents.empty()) return;
  const auto itemAt = [&](int position) { return m_tree.m_order[static_cast<size_t>(position)]; };
  const int count = static_cast<int>(m_parents.size());
  // The rows of every node of the batch, each list inserted at once while the nodes are apart
  // from the model.
  std::vector<QList<QStandardItem *>> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    if (const int parent = m_parents[static_cast<size_t>(i)]; parent >= m_first)
      rows[static_cast<size_t>(parent - m_first)].append(itemAt(m_first + i));
  for (int i = 0; i < count; ++i)
    if (!rows[static_cast<size_t>(i)].isEmpty()) itemAt(m_first + i)->insertRows(0, rows[static_cast<size_t>(i)]);
  // Then the nodes that join the model, one row at a time: QStandardItem::insertRows leaves the
  // model of the rows' descendants unset, appendRow sets it all through.
  m_tree.m_appending = true;
  for (int i = 0; i < count; ++i) {
    const int parent = m_parents[static_cast<size_t>(i)];
    if (parent >= m_first) continue;
    QStandardItem *parentItem = parent < 0 ? m_tree.invisibleRootItem() : itemAt(parent);
    parentItem->appendRow(itemAt(m_first + i));
  }
  m_tree.m_appending = false;
  m_parents.clear();
  m_tree.m_detached = 0;
}

void TopicTree::setImageIndex(const QModelIndex &node, int index) {
  if (QStandardItem *item = itemFromIndex(node)) item->setData(index, ImageIndexRole);
}

void TopicTree::setStateIndex(const QModelIndex &node, int index) {
  if (QStandardItem *item = itemFromIndex(node)) item->setData(index, StateIndexRole);
}

int TopicTree::imageIndex(const QModelIndex &node) const {
  return node.isValid() ? node.data(ImageIndexRole).toInt() : -1;
}

int TopicTree::stateIndex(const QModelIndex &node) const {
  return node.isValid() ? node.data(StateIndexRole).toInt() : -1;
}

QIcon TopicTree::contentsIcon(int imageIndex) const {
  if (!m_pictures || imageIndex < 0 || imageIndex >= m_pictures->contentsCount()) return {};
  // One icon per picture, shared by every node that shows it.
  const QPixmap picture = m_pictures->contentsPicture(imageIndex);
  QIcon &icon = m_icons[picture.cacheKey()];
  if (icon.isNull()) icon = QIcon(picture);
  return icon;
}

Qt::ItemFlags TopicTree::flags(const QModelIndex &index) const {
  return QStandardItemModel::flags(index) & ~Qt::ItemIsEditable;
}

QMap<int, QVariant> TopicTree::itemData(const QModelIndex &index) const {
  QMap<int, QVariant> roles = QStandardItemModel::itemData(index);
  if (const QStandardItem *item = itemFromIndex(index)) {
    // The roles a node keeps as members.
    for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::DecorationRole)})
      roles.insert(role, item->data(role));
  }
  return roles;
}

TNodeData *TopicTree::nodeData(const QModelIndex &node) const {
  if (!node.isValid() || node.model() != this) return nullptr;
  return dataOf(itemFromIndex(node));
}

QModelIndex TopicTree::nodeAt(int position) const {
  if (position < 0 || position >= nodeCount()) return {};
  return m_order[static_cast<size_t>(position)]->index();
}

int TopicTree::creationPosition(const QModelIndex &node) const {
  if (!node.isValid() || node.model() != this) return -1;
  return node.data(PositionRole).toInt();
}

void TopicTree::truncate(int count) {
  if (count < 0) count = 0;
  while (nodeCount() > count) {
    QStandardItem *item = m_order.back();
    m_order.pop_back();
    // Children were created after their parent, so they are gone already.
    QStandardItem *parentItem = item->parent() ? item->parent() : invisibleRootItem();
    parentItem->removeRow(item->row());
  }
}

QModelIndex TopicTree::firstNode() const { return index(0, 0); }

QModelIndex TopicTree::nextNode(const QModelIndex &node) const {
  if (!node.isValid() || node.model() != this) return {};
  if (rowCount(node) > 0) return index(0, 0, node);
  for (QModelIndex up = node; up.isValid(); up = up.parent()) {
    const QModelIndex sibling = up.siblingAtRow(up.row() + 1);
    if (sibling.isValid()) return sibling;
  }
  return {};
}

QModelIndex TopicTree::previousNode(const QModelIndex &node) const {
  if (!node.isValid() || node.model() != this) return {};
  if (node.row() == 0) return node.parent();
  QModelIndex last = node.siblingAtRow(node.row() - 1);
  while (rowCount(last) > 0) last = index(rowCount(last) - 1, 0, last);
  return last;
}

QModelIndex TopicTree::nodeById(const QString &topicId) const { return firstOf(m_lookups.byId, topicId.toUpper()); }

QModelIndex TopicTree::nodeByName(const QString &name) const { return firstOf(m_lookups.byName, name.toCaseFolded()); }

QModelIndex TopicTree::topicByRecord(int moduleIndex, int recordNumber) const {
  return firstOf(m_lookups.byRecord, recordKey(moduleIndex, recordNumber));
}

QModelIndex TopicTree::tableTopic(const QString &tableName) const {
  return firstOf(m_lookups.byTable, tableName.toCaseFolded());
}

void TopicTree::refreshLookups() {
  dropLookups();
  catchUpLookups();
}

template <class Key>
QModelIndex TopicTree::firstOf(const QHash<Key, int> &map, const Key &key) const {
  catchUpLookups();
  const auto it = map.constFind(key);
  return it == map.constEnd() ? QModelIndex() : nodeAt(*it);
}

void TopicTree::dropLookups() const { m_lookups = Lookups(); }

void TopicTree::catchUpLookups() const {
  Lookups &maps = m_lookups;
  const int from = maps.indexed, to = indexedCount();
  if (from >= to) return;
  // A whole rebuild inserts from the last node back, so every key ends on its first node.
  const bool rebuild = from == 0;
  if (rebuild) {
    maps.byId.reserve(to);
    maps.byName.reserve(to * 2);
    maps.byRecord.reserve(to);
  }
  for (int i = 0; i < to - from; ++i) {
    const int position = rebuild ? to - 1 - i : from + i;
    const TopicItem *item = topicItem(m_order[static_cast<size_t>(position)]);
    const TNodeData *data = item->nodeData();
    addPosition(maps.byName, folded(item->caption()), position, rebuild);
    if (!data) continue;
    addPosition(maps.byId, data->TopicId, position, rebuild);
    addPosition(maps.byName, folded(data->TopicId), position, rebuild);
    if (data->Title != item->caption()) addPosition(maps.byName, folded(data->Title), position, rebuild);
    if (data->Kind == KindText || data->Kind == KindHotImage)
      addPosition(maps.byRecord, recordKey(data->ModuleIndex, data->RecordNumber), position, rebuild);
    else if (data->Kind == KindTable)
      addPosition(maps.byTable, folded(data->TableName), position, rebuild);
  }
  maps.indexed = to;
}

void TopicTree::countAsDescendant(const QModelIndex &node) {
  for (QModelIndex up = node.parent(); up.isValid(); up = up.parent())
    if (TNodeData *data = nodeData(up)) ++data->DescendantCount;
}

}  // namespace vl
