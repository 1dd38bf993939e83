#include <gtest/gtest.h>

#include <set>

#include "learning/game_pool.h"
#include "support/fake_module.h"

using namespace vl;

namespace {

std::vector<GameSign> signs(int count, int weight = 1, int firstTable = 0) {
  std::vector<GameSign> pool;
  for (int i = 0; i < count; ++i) {
    GameSign sign;
    sign.tableIndex = firstTable;
    sign.recordNumber = i + 1;
    sign.name = QStringLiteral("Placa %1").arg(i);
    sign.weight = weight;
    pool.push_back(sign);
  }
  return pool;
}

// Deals one board the way the games do: prepare, then draw B signs.
std::vector<int> dealBoard(GamePool &pool, int board) {
  pool.prepareRound(board);
  std::vector<int> dealt;
  for (int i = 0; i < board; ++i) dealt.push_back(pool.drawSign());
  return dealt;
}

}  // namespace

TEST(GamePool, GameTotalRoundsUpToWholeBoards) {
  struct Case {
    int pool, board, total;
  };
  for (const Case &c : {Case{20, 15, 30}, Case{15, 15, 15}, Case{120, 24, 120}, Case{120, 8, 120}, Case{121, 24, 144},
                        Case{0, 15, 0}}) {
    EXPECT_EQ(GamePool::gameTotal(c.pool, c.board), c.total) << c.pool << " " << c.board;
  }
}

TEST(GamePool, BoardsCoverThePoolWithoutRepeatsWithinABoard) {
  for (int seed : {1, 7, 42, 1234}) {
    for (int board : {8, 15, 24}) {
      GamePool pool(signs(120), seed);
      const int rounds = GamePool::gameTotal(pool.count(), board) / board;
      std::set<int> seen;
      for (int r = 0; r < rounds; ++r) {
        const std::vector<int> dealt = dealBoard(pool, board);
        const std::set<int> unique(dealt.begin(), dealt.end());
        EXPECT_EQ(unique.size(), dealt.size()) << "seed " << seed << " board " << board << " round " << r;
        EXPECT_EQ(unique.count(-1), 0u);
        seen.insert(dealt.begin(), dealt.end());
      }
      EXPECT_EQ(seen.size(), 120u) << "seed " << seed << " board " << board;
    }
  }
}

TEST(GamePool, ShortLastBoardHoldsTheUnplayedSignsAndReplays) {
  GamePool pool(signs(20), 5);
  const std::vector<int> first = dealBoard(pool, 15);
  const std::set<int> firstSet(first.begin(), first.end());
  const std::vector<int> second = dealBoard(pool, 15);
  const std::set<int> secondSet(second.begin(), second.end());
  ASSERT_EQ(secondSet.size(), 15u);
  ASSERT_EQ(secondSet.count(-1), 0u);
  int unplayed = 0, replays = 0;
  for (int i : secondSet) (firstSet.count(i) ? replays : unplayed)++;
  EXPECT_EQ(unplayed, 5);
  EXPECT_EQ(replays, 10);
  EXPECT_EQ(pool.freeCount(), 0);
  // The cycle is over: the next board starts afresh.
  const std::vector<int> third = dealBoard(pool, 15);
  EXPECT_EQ(std::set<int>(third.begin(), third.end()).size(), 15u);
}

TEST(GamePool, HigherGameLevelIsDrawnMoreRarely) {
  // 50 signs of level 1 and 50 of level 3; count the first picks over many fresh pools.
  int lowLevel = 0, highLevel = 0;
  for (int seed = 0; seed < 400; ++seed) {
    std::vector<GameSign> all = signs(50, 1, 0);
    for (GameSign &s : signs(50, 3, 1)) all.push_back(s);
    GamePool pool(std::move(all), seed);
    for (int i = 0; i < 30; ++i) (pool.sign(pool.drawSign()).tableIndex == 0 ? lowLevel : highLevel)++;
  }
  // A level-3 sign is taken only on its third draw, so early boards hold mostly level-1 signs.
  EXPECT_GT(highLevel, 0);
  EXPECT_LT(double(highLevel) / lowLevel, 1.0 / 3);
}

TEST(GamePool, UniformLevelsDrawUniformly) {
  std::vector<int> hits(10, 0);
  for (int seed = 0; seed < 2000; ++seed) {
    GamePool pool(signs(10), seed);
    hits[static_cast<size_t>(pool.drawSign())]++;
  }
  for (int h : hits) {
    EXPECT_GT(h, 140);
    EXPECT_LT(h, 260);
  }
}

TEST(GamePool, FewFreeSignsAreTakenInPoolOrder) {
  GamePool pool(signs(20), 3);
  for (int i = 0; i < 20; ++i) {
    if (i != 4 && i != 11) pool.markUsed(i);
  }
  // 2 free < 20 * 15 / 100 = 3.
  EXPECT_EQ(pool.drawSign(), 4);
  EXPECT_EQ(pool.sign(4).drawCounter, 1);
  EXPECT_EQ(pool.drawSign(), 11);
  EXPECT_EQ(pool.drawSign(), -1);
}

TEST(GamePool, GiveBackFreesAndLowersTheCounter) {
  GamePool pool(signs(5, 2), 9);
  const int drawn = pool.drawSign();
  ASSERT_GE(drawn, 0);
  EXPECT_EQ(pool.sign(drawn).drawCounter, 2);
  pool.giveBack(drawn);
  EXPECT_FALSE(pool.sign(drawn).used);
  EXPECT_EQ(pool.sign(drawn).drawCounter, 1);
  EXPECT_EQ(pool.usedCount(), 0);
}

TEST(GamePool, SameSeedSameDeal) {
  GamePool a(signs(60), 77), b(signs(60), 77);
  EXPECT_EQ(dealBoard(a, 15), dealBoard(b, 15));
}

TEST(GamePool, BuiltFromPictureRecordsOfGameTables) {
  using vltest::Record;
  auto data = std::make_shared<vltest::FakeModuleData>();
  const QString file = QStringLiteral("FILE"), type = QStringLiteral("TYPE"), name = QStringLiteral("NOME"),
                speech = QStringLiteral("SPEECH");
  data->tables[QStringLiteral("A")] = {Record{{name, QStringLiteral("Pare")},
                                              {file, QByteArray("x")},
                                              {type, QStringLiteral("WMF")},
                                              {speech, QByteArray("s")}},
                                       Record{{name, QStringLiteral("Sem figura")},
                                              {file, QVariant()},
                                              {type, QStringLiteral("wmf")},
                                              {speech, QByteArray("s")}},
                                       Record{{name, QStringLiteral("Foto")},
                                              {file, QByteArray("x")},
                                              {type, QStringLiteral("jpg")},
                                              {speech, QByteArray("s")}},
                                       Record{{name, QStringLiteral("Muda")},
                                              {file, QByteArray("x")},
                                              {type, QStringLiteral("wmf")},
                                              {speech, QVariant()}}};
  data->tables[QStringLiteral("B")] = {
      Record{{name, QStringLiteral("Curva")}, {file, QByteArray("x")}, {type, QStringLiteral("wmf")}}};
  vltest::FakeTable a(data, QStringLiteral("A")), b(data, QStringLiteral("B"));
  a.open();
  a.setRecNo(3);
  const std::vector<GameTableSource> sources = {{0, 2, &a}, {1, 1, &b}, {2, 0, &b}};

  const std::vector<GameSign> all = buildGamePool(sources, false);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name, QStringLiteral("Pare"));
  EXPECT_EQ(all[0].weight, 2);
  EXPECT_EQ(all[1].name, QStringLiteral("Muda"));
  EXPECT_EQ(all[1].recordNumber, 4);
  EXPECT_EQ(all[2].tableIndex, 1);
  EXPECT_EQ(a.recNo(), 3);

  const std::vector<GameSign> spoken = buildGamePool(sources, true);
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].name, QStringLiteral("Pare"));
}
