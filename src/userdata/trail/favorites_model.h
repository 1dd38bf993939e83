#pragma once
// The favorites tree: named groups of topics, at most 20 groups, a topic in at most one group,
// moves by drag and drop, and the "Favorites000".."Favorites020" sections of the settings file.
#include <QPersistentModelIndex>
#include <QStandardItemModel>

#include <functional>

namespace vl {

class IniFile;
class TopicTree;

class FavoritesModel : public QStandardItemModel {
  Q_OBJECT
 public:
  static constexpr int IsGroupRole = Qt::UserRole + 1;
  static constexpr int GroupIdRole = Qt::UserRole + 2;
  static constexpr int TopicRole = Qt::UserRole + 3;  // QPersistentModelIndex into the contents tree
  static constexpr int StateImageRole = Qt::UserRole + 4;
  // State images of groups.
  enum StateImage { GroupCollapsed = 1, GroupExpanded = 2, GroupEmpty = 3, GroupDragged = 4 };

  static constexpr int kMaxGroups = 20;
  static constexpr int kSectionCount = 21;  // sections 000 to 020 are read and erased
  static QString defaultGroupName() { return QStringLiteral("Meu Grupo"); }
  static QString sectionName(int n);  // "Favorites" + three digits

  explicit FavoritesModel(TopicTree &contents, QObject *parent = nullptr);

  int groupCount() const { return rowCount(); }
  bool canAddGroup() const { return groupCount() < kMaxGroups; }
  bool changed() const { return changed_; }
  void setChanged(bool on) { changed_ = on; }

  // A new group at the end: the name (or "Novo Grupo" when blank), else the name followed by
  // " 1" .. " 18", the first one no group has (ignoring case). Invalid at the limit or when all
  // candidates are taken.
  QModelIndex addGroup(const QString &name);
  // The topic with that ID (ignoring case) into the group with that id, before its child number
  // `position` (-1 or past the end: last). Invalid for a blank or unknown ID, a topic already in
  // favorites or an unknown group.
  QModelIndex addFavorite(const QString &topicId, int groupId, int position);
  // Removes a topic or a group with its topics (nothing for the protected default group); an
  // emptied tree gets the default group again. Returns the contents nodes that left favorites.
  QList<QPersistentModelIndex> deleteNode(const QModelIndex &node);

  enum class RenameResult { Renamed, Unchanged, Duplicate, NotAGroup };
  // The trimmed text as the group's name unless another group has it (ignoring case); a blank
  // text keeps the old name.
  RenameResult renameGroup(const QModelIndex &group, const QString &text);

  bool isGroup(const QModelIndex &node) const;
  int groupId(const QModelIndex &node) const;  // a topic gives its group's id
  QModelIndex groupById(int id) const;
  QModelIndex topicOf(const QModelIndex &node) const;  // the contents node of a favorite
  QModelIndex favoriteOf(const QModelIndex &contentsNode) const;
  // The lone, empty group "Meu Grupo": it cannot be deleted.
  bool isProtectedDefault(const QModelIndex &node) const;
  bool hasGroupNamed(const QString &name, const QModelIndex &except = {}) const;

  // Groups show their state picture; topics their comment as tooltip while `commentsAsHints` says so.
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  void setCommentsAsHints(std::function<bool()> on) { commentsAsHints_ = std::move(on); }

  // An edit of a group's caption in the tree goes through renameGroup.
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

  // Collapsed 1, expanded 2 (with topics), empty 3.
  int groupStateImage(const QModelIndex &group, bool expanded) const;
  void setStateImage(const QModelIndex &group, int image);
  int stateImage(const QModelIndex &group) const;

  // Drag and drop inside the tree: a group goes before another group; a topic before a topic or,
  // on a group, first into it.
  bool canDrop(const QModelIndex &dragged, const QModelIndex &target) const;
  // Moves and returns the node at its new place (invalid when the drop is refused).
  QModelIndex drop(const QModelIndex &dragged, const QModelIndex &target);

  // The groups of the file in place of the current ones; IDs of unknown or already added topics,
  // duplicate group names beyond the numbered variants and groups beyond the limit are skipped.
  void load(const IniFile &ini);
  // Erases the sections 000..020 and writes the groups consecutively from 000 in tree order.
  void save(IniFile &ini) const;
  // Empties the tree; the topics leave favorites.
  void clearAll();
  // The default group when the tree is empty (not a change to save).
  void ensureDefaultGroup();

 signals:
  // A topic's InFavorites flag changed.
  void topicFlagChanged(const QModelIndex &contentsNode);
  // An edit in the tree gave the name of another group; the old name stays.
  void duplicateGroupName(const QModelIndex &group);

 private:
  QStandardItem *makeTopicItem(const QModelIndex &contentsNode, int groupId) const;
  void setTopicFlag(const QModelIndex &contentsNode, bool on);
  void refreshGroupImage(const QModelIndex &group);

  TopicTree &contents_;
  int nextGroupId_ = 1;
  bool changed_ = false;
  std::function<bool()> commentsAsHints_;
};

}  // namespace vl
