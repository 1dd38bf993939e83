#pragma once
// The contents tree: a model whose every node owns its TNodeData, kept in creation order
// (which is tree order) so that a failed load can remove exactly the nodes it added. Look-ups by
// topic identifier, link name, topic record and table go through maps of creation positions,
// brought up to date with the nodes appended since the last look-up and rebuilt when nodes are
// removed or renamed. Many nodes at once (a module's contents) are built apart from the model and
// join it together: one insertion signal for each top-level node instead of one for each node.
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
  // Nodes appended through a batch are built apart from the model, with no signal each; they join
  // the tree together when the batch ends, also when an exception ends it (a failed load then
  // truncates them as usual). Until then they have creation positions but no model index, and
  // the look-ups do not see them.
  class Batch {
   public:
    explicit Batch(TopicTree &tree) : m_tree(tree) {}
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
    ~Batch() { attach(); }
    // Appends a node as the last child of the node at `parentPosition` (a node of the batch or
    // of the tree; a top-level node when negative) and counts it as a descendant of its
    // ancestors; returns its creation position.
    int append(int parentPosition, const QString &caption, std::unique_ptr<TNodeData> data, int imageIndex = -1,
               int stateIndex = -1);
    void attach();

   private:
    TopicTree &m_tree;
    int m_first = 0;             // creation position of the batch's first node
    std::vector<int> m_parents;  // each node's parent position, -1 for a top-level node
  };

  void setImageIndex(const QModelIndex &node, int imageIndex);
  void setStateIndex(const QModelIndex &node, int stateIndex);
  int imageIndex(const QModelIndex &node) const;
  // The contents picture of an image index as an icon (none for an index without a picture).
  QIcon contentsIcon(int imageIndex) const;
  Qt::ItemFlags flags(const QModelIndex &index) const override;  // no node is edited in place
  QMap<int, QVariant> itemData(const QModelIndex &index) const override;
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
  void catchUpLookups() const;
  void dropLookups() const;
  template <class Key>
  QModelIndex firstOf(const QHash<Key, int> &map, const Key &key) const;

  QStandardItem *newItem(const QString &caption, std::unique_ptr<TNodeData> data, int imageIndex, int stateIndex);
  int indexedCount() const { return nodeCount() - m_detached; }

  std::vector<QStandardItem *> m_order;
  bool m_appending = false;
  int m_detached = 0;  // the last nodes of m_order, built by a batch and not in the model yet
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
