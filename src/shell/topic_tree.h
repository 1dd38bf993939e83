#pragma once
// The contents tree: a model whose every node owns its TNodeData, kept in creation order
// (which is tree order) so that a failed load can remove exactly the nodes it added. Look-ups by
// topic identifier, link name, topic record and table go through maps of creation positions,
// brought up to date with the nodes appended since the last look-up and rebuilt when nodes are
// removed or renamed.
#include <QHash>
#include <QIcon>
#include <QStandardItemModel>

#include <memory>
#include <vector>

#include "shell/node_data.h"

namespace vl {

class PictureLists;

class TopicTree : public QStandardItemModel {
  Q_OBJECT
 public:
  static constexpr int NodeDataRole = Qt::UserRole + 1;
  static constexpr int ImageIndexRole = Qt::UserRole + 2;
  static constexpr int StateIndexRole = Qt::UserRole + 3;
  static constexpr int PositionRole = Qt::UserRole + 4;

  explicit TopicTree(QObject *parent = nullptr);
  ~TopicTree() override;

  void setPictures(const PictureLists *pictures) { m_pictures = pictures; }

  // Appends a node as the last child of `parent` (or as the last top-level node when invalid),
  // with its image and state indexes.
  QModelIndex appendNode(const QModelIndex &parent, const QString &caption, std::unique_ptr<TNodeData> data,
                         int imageIndex = -1, int stateIndex = -1);
  void setImageIndex(const QModelIndex &node, int imageIndex);
  void setStateIndex(const QModelIndex &node, int stateIndex);
  int imageIndex(const QModelIndex &node) const;
  int stateIndex(const QModelIndex &node) const;

  TNodeData *nodeData(const QModelIndex &node) const;
  int nodeCount() const { return static_cast<int>(m_order.size()); }
  // Nodes by creation position (the order the loader appended them).
  QModelIndex nodeAt(int creationPosition) const;
  int creationPosition(const QModelIndex &node) const;
  // Deletes nodes from the last created down to `count` nodes, with their data.
  void truncate(int count);
  void clearNodes() { truncate(0); }

  // Tree order: depth-first, parents before children, over all nodes.
  QModelIndex firstNode() const;
  QModelIndex nextNode(const QModelIndex &node) const;
  QModelIndex previousNode(const QModelIndex &node) const;
  QModelIndex nodeById(const QString &topicId) const;  // first node in tree order
  // The first node in tree order whose TopicId, Title or caption equals `name` ignoring case.
  QModelIndex nodeByName(const QString &name) const;
  // The first text or hot-image topic stored in record `recordNumber` of module `moduleIndex`'s
  // "toc", and the first table topic showing `tableName` (ignoring case).
  QModelIndex topicByRecord(int moduleIndex, int recordNumber) const;
  QModelIndex tableTopic(const QString &tableName) const;
  // Rebuilds the look-up maps from every node's data: the loader calls it once the nodes it
  // appended have their data.
  void refreshLookups();

  // Every ancestor's DescendantCount grows by one for a new node.
  void countAsDescendant(const QModelIndex &node);

 private:
  void refreshIcon(QStandardItem *item) const;
  void catchUpLookups() const;
  void dropLookups() const;
  template <class Key>
  QModelIndex firstOf(const QHash<Key, int> &map, const Key &key) const;

  std::vector<QStandardItem *> m_order;
  bool m_appending = false;
  // The creation position of the first node with each key, over the first `indexed` nodes.
  struct Lookups {
    int indexed = 0;
    QHash<QString, int> byId;     // TopicId as stored
    QHash<QString, int> byName;   // TopicId, Title and caption, case-folded
    QHash<qint64, int> byRecord;  // module and record number of text and hot-image topics
    QHash<QString, int> byTable;  // table name of table topics, case-folded
  };
  mutable Lookups m_lookups;
  const PictureLists *m_pictures = nullptr;
  mutable QHash<qint64, QIcon> m_icons;  // by the picture's cache key
};

}  // namespace vl
