// The legend tree of a picture, spot tags, code lists, the blink prefix rule and the zoom steps.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "controls/hot_spot.h"
#include "support/qt_application.h"
#include "viewers/hot/hot_legend.h"

using namespace vl;

namespace {

TSpot *addSpot(THotSpots &spots, const QString &code) {
  auto spot = std::make_unique<TSpot>(TSpot::Rectangle);
  spot->Code = code;
  spot->setPoints({{0, 0}, {10, 10}});
  return spots.Add(std::move(spot));
}

QStringList captions(const QTreeWidget &tree) {
  QStringList out;
  for (QTreeWidgetItem *item : legendItems(tree))
    out << QString(qsizetype(item->parent() ? 2 : 0), u' ') + item->text(0);
  return out;
}

}  // namespace

TEST(HotLegend, PrunesEntriesWithoutSpotsAndTagsTheSpots) {
  vltest::application();
  THotSpots spots;
  TSpot *a1 = addSpot(spots, "a1");
  TSpot *a1b = addSpot(spots, "A1B");
  TSpot *note = addSpot(spots, "~A1");
  TSpot *stray = addSpot(spots, "ZZ");
  TSpot *b = addSpot(spots, "B");
  const std::vector<LegendRecord> records = {
      {1, "Grupo A", false, "A", 1},         {2, "A1", true, "A1", 2},
      {2, "Sem área", false, "A9", 3},       {1, "Grupo vazio", false, "C", 4},
      {2, "Nada", false, "C1", 5},           {1, "B", false, "B", 6},
      {2, "Filho sem área", false, "B7", 7}, {25, "Nível errado", false, "A1B", 8},
      {1, "B de novo", false, "b", 9},
  };
  QTreeWidget tree;
  buildLegend(tree, records, spots);
  // "Grupo A" stays for its child; "Grupo vazio" goes with its empty child; "B" has its own spot.
  EXPECT_EQ(captions(tree), (QStringList{"Grupo A", "  A1", "B", "Nível errado", "B de novo"}));
  EXPECT_EQ(a1->Tag, 2);
  EXPECT_EQ(a1b->Tag, 8);  // the bad level went to the top level and still names its spot
  EXPECT_EQ(note->Tag, -1);
  EXPECT_EQ(stray->Tag, -1);
  EXPECT_EQ(b->Tag, 9);  // the last of two equal codes wins
  QTreeWidgetItem *entry = legendItemForRecord(tree, 2);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(legendOverlay(entry));
  EXPECT_EQ(legendPath(entry), "Grupo A » A1");
  EXPECT_EQ(legendItemForCode(tree, "a1"), entry);
  EXPECT_EQ(entry->data(0, LegendImageRole).toInt(), 1);
  EXPECT_EQ(legendItemForRecord(tree, 1)->data(0, LegendImageRole).toInt(), -1);
  EXPECT_EQ(entry->toolTip(0), QStringLiteral("A1"));  // the whole entry, even where the pane cuts it
  EXPECT_EQ(legendItemForRecord(tree, 8)->toolTip(0), QStringLiteral("Nível errado"));
}

TEST(HotLegend, CodeListsAndBlinkPrefixes) {
  THotSpots spots;
  addSpot(spots, " sv1 ");
  addSpot(spots, "SHFP");
  const QString list = spotCodeList(spots);
  EXPECT_EQ(list, "SV1;SHFP;");
  EXPECT_TRUE(codeOccurs(list, "sv1"));
  EXPECT_TRUE(codeOccurs(list, " SHFP"));
  EXPECT_FALSE(codeOccurs(list, "SV"));   // whole codes only
  EXPECT_FALSE(codeOccurs(list, "HFP"));  // a code ending another one

  TSpot a1, a1b, note, other;
  a1.Code = "A1";
  a1b.Code = "a1b";
  note.Code = "~A1";
  other.Code = "A";
  EXPECT_TRUE(blinksFor(a1, "a1"));
  EXPECT_TRUE(blinksFor(a1b, "A1"));
  EXPECT_FALSE(blinksFor(note, "~A"));
  EXPECT_FALSE(blinksFor(other, "A1"));
}

TEST(HotLegend, ZoomStepsAndHints) {
  const int expected[6][2] = {{60, 30}, {100, 51}, {200, 101}, {300, 152}, {400, 202}, {600, 303}};
  for (int step = 0; step < 6; ++step)
    EXPECT_EQ(zoomedSize(QSize(200, 101), step), QSize(expected[step][0], expected[step][1])) << step;
  EXPECT_EQ(zoomHint("Aumentar", "Aumenta a imagem.", 150), "Aumentar|Aumenta a imagem. Atual: 150%");
}
