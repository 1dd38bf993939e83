#pragma once
// The signs the games draw from: every picture record of the tables that take part in games,
// drawn at random with the table's game level as weight, dealt in boards that cover the pool.
#include <QString>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace vl {

class ModuleTable;

struct GameSign {
  int tableIndex = 0;
  int recordNumber = 0;
  QString name;
  QString code;         // CODIGO, when the table has it
  int drawCounter = 0;  // draws since the sign was last played
  int weight = 1;       // the table's game level (>= 1)
  bool used = false;    // on a board or played in the current cycle
};

// One table of the program's table list that takes part in games.
struct GameTableSource {
  int tableIndex = 0;
  int gameLevel = 0;
  ModuleTable *table = nullptr;
};

// Records whose FILE is set and whose TYPE is "wmf"; with `spoken`, only those with SPEECH.
// Each table's cursor position is restored; `step` runs every 10 records (pending UI events).
std::vector<GameSign> buildGamePool(const std::vector<GameTableSource> &sources, bool spoken,
                                    const std::function<void()> &step = {});

// 0..n-1 in random order.
std::vector<int> randomPermutation(int n, std::mt19937 &random);

class GamePool {
 public:
  explicit GamePool(std::vector<GameSign> signs = {}, std::uint32_t seed = std::random_device{}());

  int count() const { return static_cast<int>(m_signs.size()); }
  int usedCount() const { return m_used; }
  int freeCount() const { return count() - m_used; }
  const GameSign &sign(int index) const { return m_signs[static_cast<size_t>(index)]; }
  std::mt19937 &random() { return m_random; }

  // All signs free with draw counters 0.
  void reset();
  // A free sign, marked used; -1 when none could be drawn (all used, or the time ran out).
  int drawSign();
  void markUsed(int index);
  void markFree(int index);
  // A dealt but unplayed sign goes back: freed, its draw counter lowered by one when positive.
  void giveBack(int index);
  // Before every board of `boardSize` signs: ends a finished cycle, or makes the free signs of
  // a short cycle the next board, topped up with signs already played.
  void prepareRound(int boardSize);

  // Signs a complete game asks for: the pool rounded up to whole boards.
  static int gameTotal(int poolCount, int boardSize);
  // Wall-clock limit of one random draw (tests shorten it).
  void setDrawTimeLimit(int milliseconds) { m_drawLimitMs = milliseconds; }

 private:
  std::vector<GameSign> m_signs;
  int m_used = 0;
  std::mt19937 m_random;
  int m_drawLimitMs = 1000;
};

}  // namespace vl
