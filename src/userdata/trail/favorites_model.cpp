#include "userdata/trail/favorites_model.h"

#include "common/ini_file.h"
#include "common/text_utils.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "userdata/trail/favorites_pictures.h"

namespace vl {

namespace {

constexpr int kNumberedVariants = 18;

}  // namespace

QString FavoritesModel::sectionName(int n) { return QStringLiteral("Favorites%1").arg(n, 3, 10, QLatin1Char('0')); }

FavoritesModel::FavoritesModel(TopicTree &contents, QObject *parent) : QStandardItemModel(parent), contents_(contents) {
  // The tree is only a view of the contents tree: forget favorites whose topics go away.
  connect(&contents_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex &parent, int first, int last) {
            for (int g = rowCount() - 1; g >= 0; --g) {
              QStandardItem *group = item(g);
              for (int t = group->rowCount() - 1; t >= 0; --t) {
                const QModelIndex topic = topicOf(group->child(t)->index());
                for (QModelIndex up = topic; up.isValid(); up = up.parent())
                  if (up.parent() == parent && up.row() >= first && up.row() <= last) {
                    group->removeRow(t);
                    break;
                  }
              }
              refreshGroupImage(group->index());
            }
          });
}

QVariant FavoritesModel::data(const QModelIndex &index, int role) const {
  if (role == Qt::DecorationRole && isGroup(index)) return favoritesStatePicture(stateImage(index));
  if (role == Qt::ToolTipRole && index.isValid() && !isGroup(index)) {
    const TNodeData *topic = contents_.nodeData(topicOf(index));
    if (!topic || !commentsAsHints_ || !commentsAsHints_() || IsBlank(topic->Comment)) return {};
    return topic->Comment;
  }
  return QStandardItemModel::data(index, role);
}

bool FavoritesModel::isGroup(const QModelIndex &node) const {
  return node.isValid() && node.model() == this && node.data(IsGroupRole).toBool();
}

int FavoritesModel::groupId(const QModelIndex &node) const {
  return node.isValid() && node.model() == this ? node.data(GroupIdRole).toInt() : 0;
}

QModelIndex FavoritesModel::groupById(int id) const {
  for (int g = 0; g < rowCount(); ++g)
    if (index(g, 0).data(GroupIdRole).toInt() == id) return index(g, 0);
  return {};
}

QModelIndex FavoritesModel::topicOf(const QModelIndex &node) const {
  if (!node.isValid() || node.model() != this || isGroup(node)) return {};
  return node.data(TopicRole).value<QPersistentModelIndex>();
}

QModelIndex FavoritesModel::favoriteOf(const QModelIndex &contentsNode) const {
  if (!contentsNode.isValid()) return {};
  for (int g = 0; g < rowCount(); ++g) {
    const QModelIndex group = index(g, 0);
    for (int t = 0; t < rowCount(group); ++t)
      if (topicOf(index(t, 0, group)) == contentsNode) return index(t, 0, group);
  }
  return {};
}

bool FavoritesModel::isProtectedDefault(const QModelIndex &node) const {
  return isGroup(node) && rowCount() == 1 && rowCount(node) == 0 &&
         node.data().toString().compare(defaultGroupName(), Qt::CaseInsensitive) == 0;
}

bool FavoritesModel::hasGroupNamed(const QString &name, const QModelIndex &except) const {
  for (int g = 0; g < rowCount(); ++g) {
    const QModelIndex group = index(g, 0);
    if (group != except && group.data().toString().compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QModelIndex FavoritesModel::addGroup(const QString &name) {
  if (!canAddGroup()) return {};
  const QString base = IsBlank(name) ? QStringLiteral("Novo Grupo") : name.trimmed();
  QString candidate = base;
  for (int i = 1; hasGroupNamed(candidate); ++i) {
    if (i > kNumberedVariants) return {};
    candidate = base + QStringLiteral(" %1").arg(i);
  }
  auto *group = new QStandardItem(candidate);
  group->setData(true, IsGroupRole);
  group->setData(nextGroupId_++, GroupIdRole);
  group->setData(GroupEmpty, StateImageRole);
  group->setEditable(true);
  group->setDragEnabled(true);
  appendRow(group);
  changed_ = true;
  return group->index();
}

QStandardItem *FavoritesModel::makeTopicItem(const QModelIndex &contentsNode, int id) const {
  auto *item = new QStandardItem(contentsNode.data(Qt::DisplayRole).toString());
  item->setData(false, IsGroupRole);
  item->setData(id, GroupIdRole);
  item->setData(QVariant::fromValue(QPersistentModelIndex(contentsNode)), TopicRole);
  item->setData(contentsNode.data(Qt::DecorationRole), Qt::DecorationRole);
  item->setEditable(false);
  return item;
}

QModelIndex FavoritesModel::addFavorite(const QString &topicId, int id, int position) {
  if (IsBlank(topicId)) return {};
  const QModelIndex contentsNode = contents_.nodeById(topicId.trimmed());
  const TNodeData *topic = contents_.nodeData(contentsNode);
  if (!topic || topic->InFavorites) return {};
  const QModelIndex group = groupById(id);
  if (!group.isValid()) return {};
  QStandardItem *groupItem = itemFromIndex(group);
  const int row = position < 0 || position >= groupItem->rowCount() ? groupItem->rowCount() : position;
  groupItem->insertRow(row, makeTopicItem(contentsNode, id));
  refreshGroupImage(group);
  setTopicFlag(contentsNode, true);
  changed_ = true;
  return index(row, 0, group);
}

void FavoritesModel::setTopicFlag(const QModelIndex &contentsNode, bool on) {
  if (TNodeData *topic = contents_.nodeData(contentsNode)) {
    topic->InFavorites = on;
    emit topicFlagChanged(contentsNode);
  }
}

QList<QPersistentModelIndex> FavoritesModel::deleteNode(const QModelIndex &node) {
  QList<QPersistentModelIndex> freed;
  if (!node.isValid() || node.model() != this || isProtectedDefault(node)) return freed;
  const QPersistentModelIndex parentGroup = node.parent();
  if (isGroup(node)) {
    for (int t = 0; t < rowCount(node); ++t) freed.append(topicOf(index(t, 0, node)));
  } else {
    freed.append(topicOf(node));
  }
  removeRow(node.row(), node.parent());
  for (const QPersistentModelIndex &topic : freed) setTopicFlag(topic, false);
  if (parentGroup.isValid()) refreshGroupImage(parentGroup);
  changed_ = true;
  if (rowCount() == 0) addGroup(defaultGroupName());
  return freed;
}

FavoritesModel::RenameResult FavoritesModel::renameGroup(const QModelIndex &group, const QString &text) {
  if (!isGroup(group)) return RenameResult::NotAGroup;
  const QString name = text.trimmed();
  if (name.isEmpty() || name == group.data().toString()) return RenameResult::Unchanged;
  if (hasGroupNamed(name, group)) return RenameResult::Duplicate;
  QStandardItemModel::setData(group, name, Qt::DisplayRole);
  changed_ = true;
  return RenameResult::Renamed;
}

bool FavoritesModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !isGroup(index)) return QStandardItemModel::setData(index, value, role);
  const RenameResult result = renameGroup(index, value.toString());
  if (result == RenameResult::Duplicate) emit duplicateGroupName(index);
  return result == RenameResult::Renamed;
}

int FavoritesModel::groupStateImage(const QModelIndex &group, bool expanded) const {
  if (rowCount(group) == 0) return GroupEmpty;
  return expanded ? GroupExpanded : GroupCollapsed;
}

void FavoritesModel::setStateImage(const QModelIndex &group, int image) {
  if (isGroup(group) && stateImage(group) != image) setData(group, image, StateImageRole);
}

int FavoritesModel::stateImage(const QModelIndex &group) const { return group.data(StateImageRole).toInt(); }

void FavoritesModel::refreshGroupImage(const QModelIndex &group) {
  if (!isGroup(group)) return;
  setStateImage(group, groupStateImage(group, stateImage(group) == GroupExpanded));
}

bool FavoritesModel::canDrop(const QModelIndex &dragged, const QModelIndex &target) const {
  if (!dragged.isValid() || !target.isValid() || dragged == target) return false;
  if (dragged.model() != this || target.model() != this) return false;
  if (isGroup(target)) return groupId(target) != groupId(dragged);
  return !isGroup(dragged);  // a topic: only a dragged topic goes before it
}

QModelIndex FavoritesModel::drop(const QModelIndex &dragged, const QModelIndex &target) {
  if (!canDrop(dragged, target)) return {};
  const QPersistentModelIndex draggedNode = dragged;
  const QPersistentModelIndex targetNode = target;
  if (isGroup(dragged)) {
    QList<QStandardItem *> row = takeRow(draggedNode.row());
    row.first()->setData(groupStateImage(row.first()->index(), false), StateImageRole);
    insertRow(targetNode.row(), row);
    refreshGroupImage(index(targetNode.row() - 1, 0));
    changed_ = true;
    return index(targetNode.row() - 1, 0);
  }
  const QPersistentModelIndex oldGroup = draggedNode.parent();
  const QPersistentModelIndex newGroup = isGroup(target) ? targetNode : QPersistentModelIndex(targetNode.parent());
  const int id = groupId(newGroup);
  QList<QStandardItem *> row = itemFromIndex(oldGroup)->takeRow(draggedNode.row());
  row.first()->setData(id, GroupIdRole);
  const int at = isGroup(target) ? 0 : targetNode.row();
  itemFromIndex(newGroup)->insertRow(at, row);
  refreshGroupImage(oldGroup);
  refreshGroupImage(newGroup);
  changed_ = true;
  return index(at, 0, newGroup);
}

void FavoritesModel::clearAll() {
  QList<QPersistentModelIndex> topics;
  for (int g = 0; g < rowCount(); ++g)
    for (int t = 0; t < rowCount(index(g, 0)); ++t) topics.append(topicOf(index(t, 0, index(g, 0))));
  removeRows(0, rowCount());
  for (const QPersistentModelIndex &topic : topics) setTopicFlag(topic, false);
}

void FavoritesModel::ensureDefaultGroup() {
  if (rowCount() > 0) return;
  const bool wasChanged = changed_;
  addGroup(defaultGroupName());
  changed_ = wasChanged;
}

void FavoritesModel::load(const IniFile &ini) {
  clearAll();
  for (int n = 0; n < kSectionCount; ++n) {
    const QString section = sectionName(n);
    if (!ini.sectionExists(section)) continue;
    const QModelIndex group = addGroup(ini.readString(section, QStringLiteral("Name")));
    if (!group.isValid()) continue;
    const int id = groupId(group);
    const int pairs = static_cast<int>(ini.pairs(section).size());
    for (int k = 1; k <= pairs; ++k) addFavorite(ini.readString(section, QString::number(k)), id, -1);
  }
  changed_ = false;
}

void FavoritesModel::save(IniFile &ini) const {
  for (int n = 0; n < kSectionCount; ++n)
    if (ini.sectionExists(sectionName(n))) ini.eraseSection(sectionName(n));
  for (int g = 0; g < rowCount(); ++g) {
    const QModelIndex group = index(g, 0);
    const QString section = sectionName(g);
    ini.writeString(section, QStringLiteral("Name"), group.data().toString());
    int k = 0;
    for (int t = 0; t < rowCount(group); ++t)
      if (const TNodeData *topic = contents_.nodeData(topicOf(index(t, 0, group))))
        ini.writeString(section, QString::number(++k), topic->TopicId);
  }
}

}  // namespace vl
