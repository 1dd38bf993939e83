/*
 * Checks FavoritesModel, a two-level item model over a SmallTree: top rows are groups and their
 * children are favorite topics, looked up by topic code. Adding or removing a favorite sets or
 * clears the InFavorites flag in the tree's data. The number of groups is capped at kMaxGroups.
 * save writes numbered FavoritesNNN sections, and load rebuilds the model from them, dropping
 * whatever is unsound. The changed flag tracks user edits, so creating the default group and
 * loading leave it false.
 */
#include <gtest/gtest.h>

#include "common/ini_file.h"
#include "trail_fixture.h"
#include "userdata/trail/favorites_model.h"

using namespace vl;
using trailtest::SmallTree;

namespace {

// Display text of every top-level row, that is, the group names in model order.
QStringList groupNames(const FavoritesModel &m) {
  QStringList names;
  for (int g = 0; g < m.rowCount(); ++g) names << m.index(g, 0).data().toString();
  return names;
}

// Display text of each child under one group, which shows the topic captions rather than their
// codes.
QStringList topicCaptions(const FavoritesModel &m, const QModelIndex &group) {
  QStringList names;
  for (int t = 0; t < m.rowCount(group); ++t) names << m.index(t, 0, group).data().toString();
  return names;
}

}  // namespace

// An empty or blank name becomes "Novo Grupo". Clashes are checked in any case and get a " N"
// suffix, while the given text keeps its own case, giving "novo grupo 2".
TEST(Favorites, GroupNamesAndTheLimit) {
  SmallTree t;
  FavoritesModel m(t.tree);
  m.addGroup({});
  m.addGroup(QStringLiteral("  "));
  m.addGroup(QStringLiteral("novo grupo"));
  EXPECT_EQ(groupNames(m), (QStringList{"Novo Grupo", "Novo Grupo 1", "novo grupo 2"}));
  EXPECT_TRUE(m.changed());
  // Fills up to kMaxGroups; the count of 20 checked below is that limit.
  for (int i = m.groupCount(); i < FavoritesModel::kMaxGroups; ++i)
    EXPECT_TRUE(m.addGroup(QStringLiteral("Grupo %1").arg(i)).isValid());
  EXPECT_FALSE(m.canAddGroup());
  EXPECT_FALSE(m.addGroup(QStringLiteral("Vigésimo primeiro")).isValid());
  EXPECT_EQ(m.groupCount(), 20);

  // all 19 candidates of a name taken: nothing is created
  FavoritesModel full(t.tree);
  // Repeats of "A" take the suffixes 1 to 18. The next attempt, "a", finds every candidate taken
  // and is refused, although only 19 groups exist.
  full.addGroup(QStringLiteral("A"));
  for (int i = 1; i <= 18; ++i) full.addGroup(QStringLiteral("A"));
  EXPECT_EQ(full.groupCount(), 19);
  EXPECT_EQ(full.index(18, 0).data().toString(), QStringLiteral("A 18"));
  EXPECT_FALSE(full.addGroup(QStringLiteral("a")).isValid());
}

TEST(Favorites, TopicsGoInOneGroupAtATime) {
  SmallTree t;
  FavoritesModel m(t.tree);
  const int a = m.groupId(m.addGroup(QStringLiteral("A")));
  const int b = m.groupId(m.addGroup(QStringLiteral("B")));
  EXPECT_NE(a, b);
  // Codes match in any case. From the captions, LEGI0002 is t.code, legi0004 is t.fines and
  // LEGI0003 is t.penalties. -1 appends, 0 inserts before the first topic, and 99 past the end
  // appends.
  EXPECT_TRUE(m.addFavorite(QStringLiteral("LEGI0002"), a, -1).isValid());
  EXPECT_TRUE(m.addFavorite(QStringLiteral("legi0004"), a, 0).isValid());   // before the first
  EXPECT_TRUE(m.addFavorite(QStringLiteral("LEGI0003"), a, 99).isValid());  // past the end: last
  EXPECT_EQ(topicCaptions(m, m.groupById(a)), (QStringList{"Multas", "Código", "Penas"}));
  EXPECT_TRUE(t.data(t.fines).InFavorites);
  EXPECT_EQ(m.stateImage(m.groupById(a)), FavoritesModel::GroupCollapsed);
  EXPECT_EQ(m.stateImage(m.groupById(b)), FavoritesModel::GroupEmpty);

  // A topic may sit in only one group. Unknown codes, blank codes and group id 0 are refused as
  // well.
  EXPECT_FALSE(m.addFavorite(QStringLiteral("LEGI0002"), b, -1).isValid());  // already a favorite
  EXPECT_FALSE(m.addFavorite(QStringLiteral("GONE0001"), b, -1).isValid());
  EXPECT_FALSE(m.addFavorite(QStringLiteral(" "), b, -1).isValid());
  EXPECT_FALSE(m.addFavorite(QStringLiteral("LEGI0001"), 0, -1).isValid());  // no group 0
  EXPECT_EQ(m.favoriteOf(t.code).parent(), m.groupById(a));
}

TEST(Favorites, DeletingAndTheProtectedDefaultGroup) {
  SmallTree t;
  FavoritesModel m(t.tree);
  // The default group appears without setting the changed flag. It is protected while empty, so
  // deleteNode returns nothing and leaves it in place.
  m.ensureDefaultGroup();
  EXPECT_FALSE(m.changed());
  const QModelIndex mine = m.index(0, 0);
  EXPECT_TRUE(m.isProtectedDefault(mine));
  EXPECT_TRUE(m.deleteNode(mine).isEmpty());
  EXPECT_EQ(m.groupCount(), 1);

  const int id = m.groupId(mine);
  m.addFavorite(QStringLiteral("LEGI0002"), id, -1);
  m.addFavorite(QStringLiteral("LEGI0003"), id, -1);
  EXPECT_FALSE(m.isProtectedDefault(m.index(0, 0)));  // not while it has topics
  // Deleting one favorite clears only that topic's InFavorites flag.
  m.deleteNode(m.favoriteOf(t.code));
  EXPECT_FALSE(t.data(t.code).InFavorites);
  EXPECT_TRUE(t.data(t.penalties).InFavorites);

  // Deleting a group returns the tree indexes of its topics and clears their flags. Removing the
  // last group brings back the default group.
  const QList<QPersistentModelIndex> freed = m.deleteNode(m.index(0, 0));
  ASSERT_EQ(freed.size(), 1);
  EXPECT_EQ(QModelIndex(freed.front()), t.penalties);
  EXPECT_FALSE(t.data(t.penalties).InFavorites);
  EXPECT_EQ(groupNames(m), QStringList{"Meu Grupo"});  // an emptied tree gets the default group
  EXPECT_TRUE(m.addFavorite(QStringLiteral("LEGI0003"), m.groupId(m.index(0, 0)), -1).isValid());  // can be added again
}

TEST(Favorites, RenamingRefusesAnotherGroupsName) {
  SmallTree t;
  FavoritesModel m(t.tree);
  const QModelIndex a = m.addGroup(QStringLiteral("Placas"));
  const QModelIndex b = m.addGroup(QStringLiteral("Leis"));
  m.setChanged(false);
  int refused = 0;
  QObject::connect(&m, &FavoritesModel::duplicateGroupName, [&refused] { ++refused; });
  // The edited name is trimmed and compared in any case, so "  PLACAS " clashes with Placas. The
  // refusal is signalled once, and neither the name nor the changed flag moves.
  EXPECT_FALSE(m.setData(b, QStringLiteral("  PLACAS "), Qt::EditRole));  // as the tree's editor does
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(b.data().toString(), QStringLiteral("Leis"));
  EXPECT_FALSE(m.changed());
  // A blank name reports Unchanged. A group's own name in another case counts as a rename, and a
  // topic row reports NotAGroup.
  EXPECT_EQ(m.renameGroup(b, QStringLiteral("   ")), FavoritesModel::RenameResult::Unchanged);
  EXPECT_EQ(m.renameGroup(a, QStringLiteral(" placas ")),
            FavoritesModel::RenameResult::Renamed);  // its own name in other case
  EXPECT_EQ(a.data().toString(), QStringLiteral("placas"));
  EXPECT_TRUE(m.setData(b, QStringLiteral(" Normas "), Qt::EditRole));
  EXPECT_EQ(b.data().toString(), QStringLiteral("Normas"));
  EXPECT_TRUE(m.changed());
  m.addFavorite(QStringLiteral("LEGI0002"), m.groupId(a), -1);
  EXPECT_EQ(m.renameGroup(m.index(0, 0, a), QStringLiteral("x")), FavoritesModel::RenameResult::NotAGroup);
}

TEST(Favorites, DragAndDropMovesThroughTheModel) {
  SmallTree t;
  FavoritesModel m(t.tree);
  const int a = m.groupId(m.addGroup(QStringLiteral("A")));
  const int b = m.groupId(m.addGroup(QStringLiteral("B")));
  const int c = m.groupId(m.addGroup(QStringLiteral("C")));
  m.addFavorite(QStringLiteral("LEGI0002"), a, -1);
  m.addFavorite(QStringLiteral("LEGI0003"), a, -1);
  m.addFavorite(QStringLiteral("LEGI0004"), b, -1);
  const auto group = [&](int id) { return m.groupById(id); };
  const auto fav = [&](const QModelIndex &topic) { return m.favoriteOf(topic); };

  // acceptance
  EXPECT_FALSE(m.canDrop(group(a), group(a)));
  EXPECT_FALSE(m.canDrop(group(a), fav(t.fines)));  // a group onto a topic
  EXPECT_TRUE(m.canDrop(group(a), group(c)));
  EXPECT_FALSE(m.canDrop(fav(t.code), group(a)));         // onto its own group
  EXPECT_TRUE(m.canDrop(fav(t.code), fav(t.penalties)));  // reorder in its group
  EXPECT_TRUE(m.canDrop(fav(t.code), group(b)));
  EXPECT_FALSE(m.canDrop(fav(t.code), QModelIndex()));

  // a topic onto a topic of another group: before it, with that group's id
  m.setChanged(false);
  // Code leaves group A and lands before Multas in group B, taking B's id. The moved row it
  // returns still refers to the same tree topic.
  QModelIndex moved = m.drop(fav(t.code), fav(t.fines));
  EXPECT_TRUE(m.changed());
  EXPECT_EQ(topicCaptions(m, group(b)), (QStringList{"Código", "Multas"}));
  EXPECT_EQ(m.groupId(moved), b);
  EXPECT_EQ(m.topicOf(moved), t.code);
  // a topic onto a group: its first topic; the group left empty shows so
  m.drop(fav(t.penalties), group(c));
  EXPECT_EQ(topicCaptions(m, group(c)), QStringList{"Penas"});
  EXPECT_EQ(m.stateImage(group(a)), FavoritesModel::GroupEmpty);
  EXPECT_EQ(m.stateImage(group(c)), FavoritesModel::GroupCollapsed);
  // A topic dropped onto a group becomes its first child, ahead of Penas.
  m.drop(fav(t.fines), group(c));
  EXPECT_EQ(topicCaptions(m, group(c)), (QStringList{"Multas", "Penas"}));
  // a group goes before the target group, down and up
  m.drop(group(a), group(c));
  EXPECT_EQ(groupNames(m), (QStringList{"B", "A", "C"}));
  m.drop(group(c), group(b));
  EXPECT_EQ(groupNames(m), (QStringList{"C", "B", "A"}));
  EXPECT_EQ(topicCaptions(m, group(c)), (QStringList{"Multas", "Penas"}));  // with its topics
  // A group dropped onto a topic is refused with an invalid index.
  EXPECT_FALSE(m.drop(group(c), fav(t.code)).isValid());
}

TEST(Favorites, SaveRenumbersAndLoadDropsWhatIsUnsound) {
  SmallTree t;
  FavoritesModel m(t.tree);
  const int a = m.groupId(m.addGroup(QStringLiteral("A")));
  const QModelIndex gone = m.addGroup(QStringLiteral("Apagado"));
  const int b = m.groupId(m.addGroup(QStringLiteral("B")));
  m.addFavorite(QStringLiteral("LEGI0002"), a, -1);
  m.addFavorite(QStringLiteral("LEGI0004"), b, -1);
  m.addFavorite(QStringLiteral("LEGI0003"), b, -1);
  m.deleteNode(gone);
  IniFile ini;
  ini.parse(QByteArrayLiteral("[Favorites005]\r\nName=velho\r\n[Other]\r\nx=1\r\n"));
  // Groups are renumbered from 000 in model order, so the deleted group leaves no gap, and topic
  // keys count from 1. The stale Favorites005 is removed, while unrelated sections stay.
  m.save(ini);
  EXPECT_EQ(ini.readString(QStringLiteral("Favorites000"), QStringLiteral("Name")), QStringLiteral("A"));
  EXPECT_EQ(ini.readString(QStringLiteral("Favorites001"), QStringLiteral("Name")), QStringLiteral("B"));
  EXPECT_EQ(ini.readString(QStringLiteral("Favorites001"), QStringLiteral("1")), QStringLiteral("LEGI0004"));
  EXPECT_EQ(ini.readString(QStringLiteral("Favorites001"), QStringLiteral("2")), QStringLiteral("LEGI0003"));
  EXPECT_FALSE(ini.sectionExists(QStringLiteral("Favorites002")));
  EXPECT_FALSE(ini.sectionExists(QStringLiteral("Favorites005")));
  EXPECT_TRUE(ini.sectionExists(QStringLiteral("Other")));

  SmallTree again;
  FavoritesModel back(again.tree);
  back.load(ini);
  EXPECT_FALSE(back.changed());
  EXPECT_EQ(groupNames(back), (QStringList{"A", "B"}));
  EXPECT_EQ(topicCaptions(back, back.index(1, 0)), (QStringList{"Multas", "Penas"}));
  EXPECT_TRUE(again.data(again.fines).InFavorites);

  // a file from a damaged or newer program
  QByteArray damaged;
  // Builds 26 sections, 000 to 025. The first two share the name G, and every section lists
  // LEGI0002 twice plus an unknown code and a blank key.
  for (int n = 0; n <= 25; ++n)
    damaged += QStringLiteral("[Favorites%1]\r\nName=%2\r\n1=LEGI0002\r\n2=LEGI0002\r\n3=NADA\r\n4=\r\n")
                   .arg(n, 3, 10, QLatin1Char('0'))
                   .arg(n < 2 ? QStringLiteral("G") : QStringLiteral("G%1").arg(n))
                   .toLatin1();
  ini.parse(damaged);
  back.load(ini);
  // Only LEGI0002's first occurrence survives, in group 0. The repeats, NADA and the blank entries
  // are dropped, so every later group is empty. Loading replaces the previous groups entirely.
  EXPECT_EQ(back.groupCount(), 20);  // sections beyond the limit are dropped
  EXPECT_EQ(back.index(0, 0).data().toString(), QStringLiteral("G"));
  EXPECT_EQ(back.index(1, 0).data().toString(), QStringLiteral("G 1"));  // duplicate names get a variant
  EXPECT_EQ(topicCaptions(back, back.index(0, 0)), QStringList{"Código"});
  for (int g = 1; g < back.groupCount(); ++g) EXPECT_EQ(back.rowCount(back.index(g, 0)), 0);
  EXPECT_FALSE(again.data(again.fines).InFavorites);  // the old groups' topics left favorites

  ini.parse(QByteArrayLiteral("[Config]\r\nFlat=1\r\n"));
  // A file with no favorite sections leaves no groups; the default group only appears through
  // ensureDefaultGroup.
  back.load(ini);
  EXPECT_EQ(back.groupCount(), 0);
  back.ensureDefaultGroup();
  EXPECT_EQ(groupNames(back), QStringList{"Meu Grupo"});
}
