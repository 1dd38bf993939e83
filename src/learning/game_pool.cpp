#include "learning/game_pool.h"

#include <QElapsedTimer>

#include <algorithm>
#include <numeric>

#include "shell/module_database.h"

namespace vl {

std::vector<GameSign> buildGamePool(const std::vector<GameTableSource> &sources, bool spoken,
                                    const std::function<void()> &step) {
  std::vector<GameSign> pool;
  const QString fileField = QStringLiteral("FILE"), typeField = QStringLiteral("TYPE"),
                speechField = QStringLiteral("SPEECH"), nameField = QStringLiteral("NOME"),
                codeField = QStringLiteral("CODIGO");
  for (const GameTableSource &source : sources) {
    if (source.gameLevel <= 0 || !source.table) continue;
    ModuleTable &table = *source.table;
    if (!table.isOpen()) table.open();
    if (!table.hasField(fileField) || !table.hasField(typeField) || !table.hasField(nameField)) continue;
    const bool hasSpeech = table.hasField(speechField);
    const bool hasCode = table.hasField(codeField);
    if (spoken && !hasSpeech) continue;
    const int saved = table.recordCount() > 0 ? table.recNo() : 0;
    int walked = 0;
    for (table.first(); !table.eof(); table.next()) {
      if (++walked % 10 == 0 && step) step();
      if (table.isNull(fileField)) continue;
      if (table.asText(typeField).compare(QLatin1String("wmf"), Qt::CaseInsensitive) != 0) continue;
      if (spoken && table.isNull(speechField)) continue;
      GameSign sign;
      sign.tableIndex = source.tableIndex;
      sign.recordNumber = table.recNo();
      sign.name = table.asText(nameField);
      if (hasCode) sign.code = table.asText(codeField).trimmed();
      sign.weight = source.gameLevel;
      pool.push_back(sign);
    }
    if (saved > 0) table.setRecNo(saved);
  }
  return pool;
}

std::vector<int> randomPermutation(int n, std::mt19937 &random) {
  std::vector<int> order(static_cast<size_t>(std::max(0, n)));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), random);
  return order;
}

GamePool::GamePool(std::vector<GameSign> signs, std::uint32_t seed) : m_signs(std::move(signs)), m_random(seed) {
  for (GameSign &sign : m_signs) sign.weight = std::max(1, sign.weight);
  reset();
}

void GamePool::reset() {
  for (GameSign &sign : m_signs) {
    sign.used = false;
    sign.drawCounter = 0;
  }
  m_used = 0;
}

void GamePool::markUsed(int index) {
  GameSign &sign = m_signs[static_cast<size_t>(index)];
  if (!sign.used) ++m_used;
  sign.used = true;
}

void GamePool::markFree(int index) {
  GameSign &sign = m_signs[static_cast<size_t>(index)];
  if (sign.used) --m_used;
  sign.used = false;
}

void GamePool::giveBack(int index) {
  markFree(index);
  GameSign &sign = m_signs[static_cast<size_t>(index)];
  if (sign.drawCounter > 0) --sign.drawCounter;
}

int GamePool::drawSign() {
  const int total = count();
  const int free = freeCount();
  if (free <= 0) return -1;
  if (free < total * 15 / 100) {
    for (int i = 0; i < total; ++i) {
      GameSign &sign = m_signs[static_cast<size_t>(i)];
      if (sign.used) continue;
      sign.drawCounter = sign.weight;
      markUsed(i);
      return i;
    }
    return -1;
  }
  std::uniform_int_distribution<int> pick(0, total - 1);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < m_drawLimitMs) {
    const int i = pick(m_random);
    GameSign &sign = m_signs[static_cast<size_t>(i)];
    if (sign.used) continue;
    if (++sign.drawCounter < sign.weight) continue;
    markUsed(i);
    return i;
  }
  return -1;
}

void GamePool::prepareRound(int boardSize) {
  const int free = freeCount();
  if (free == 0) {
    reset();
    return;
  }
  if (free >= boardSize) return;
  const int shortfall = boardSize - free;
  const int played = m_used;
  std::vector<int> unplayed;
  for (int i = 0; i < count(); ++i) {
    GameSign &sign = m_signs[static_cast<size_t>(i)];
    if (!sign.used) unplayed.push_back(i);
    sign.used = !sign.used;
    if (!sign.used) sign.drawCounter = 0;
  }
  m_used = free;
  for (int n = played - shortfall; n > 0; --n) {
    if (drawSign() < 0) break;
  }
  for (int i : unplayed) markFree(i);
}

int GamePool::gameTotal(int poolCount, int boardSize) {
  if (boardSize <= 0) return 0;
  return (poolCount + boardSize - 1) / boardSize * boardSize;
}

}  // namespace vl
