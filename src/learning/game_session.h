#pragma once
// The course of one game window: states and their commands, the clock, found signs, moves,
// hints with their time penalty, and the result record. The games supply the board operations.
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

#include "learning/game_pool.h"
#include "userdata/score_record.h"

namespace vl {

enum class GameState { Setup = 0, Ready = 1, Playing = 2, Paused = 3, Stopped = 4 };

// Which commands a state enables.
struct GameCommandState {
  bool start = false, newGame = false, pause = false, stop = false, end = false;
};
GameCommandState commandStateFor(GameState state);

// What a game does at the framework's state changes (every default does nothing).
class GameBoard {
 public:
  virtual ~GameBoard() = default;
  virtual void PlayStarted(bool /*resumed*/) {}
  virtual void GameStopped() {}
  virtual void GamePaused() {}
  virtual void ClearBoard() {}
  virtual void ResetBoard() {}
  // Default: prepare the round's signs and succeed.
  virtual bool DealRound();

  class GameSession *game = nullptr;
};

class GameSession {
 public:
  static constexpr std::uint32_t kTick = 250;
  static constexpr std::uint32_t kTimeLimit = 8u * 60u * 60u * 1000u;
  static constexpr std::uint32_t kHintPenalty = 8000;

  GameSession(GamePool pool, GameBoard &board);

  GamePool &pool() { return m_pool; }
  GameState state() const { return m_state; }
  // Enters a state with its effects; false when a new game could not be dealt (the previous
  // state stays).
  bool enter(GameState state);
  // First showing of the window: pool reset, nothing found, clock 0, Ready.
  void begin();

  void setBoardSize(int size) { m_boardSize = size; }
  int boardSize() const { return m_boardSize; }
  int total() const { return GamePool::gameTotal(m_pool.count(), m_boardSize); }
  int found() const { return m_found; }
  void addFound() { ++m_found; }
  bool complete() const { return m_found >= total(); }

  std::uint32_t elapsed() const { return m_elapsed; }
  // One clock tick while playing; at the time limit the game stops. True while the clock runs.
  bool tick();
  void addPenalty(std::uint32_t ms = kHintPenalty) { m_elapsed += ms; }

  void countMove() { ++m_moves; }
  int moves() const { return m_moves; }
  int gamesStarted() const { return m_gamesStarted; }
  const QDateTime &startTime() const { return m_start; }

  // A free sign marked used; -1 (after `drawFailed`) when none can be drawn.
  int drawSign();
  void prepareRound() { m_pool.prepareRound(m_boardSize); }
  std::function<void()> drawFailed;
  // Called on every state entry, after its effects.
  // Runs before a state's work starts (the window stops its balloon timer).
  std::function<void(GameState)> stateEntering;
  std::function<void(GameState)> stateEntered;

  // The record of the finished game; `hinted`: signs found after a hint.
  ScoreRecord result(const QString &player, int hinted) const;
  // After the result is offered: the next game starts from zero and continues the pool's cycle.
  void clearScore() {
    m_found = 0;
    m_elapsed = 0;
  }

 private:
  GamePool m_pool;
  GameBoard &m_board;
  GameState m_state = GameState::Setup;
  int m_boardSize = 1;
  int m_found = 0;
  std::uint32_t m_elapsed = 0;
  int m_moves = 0;
  int m_gamesStarted = 0;
  QDateTime m_start;
};

// The score bar's centred text and its hint (tooltip|status text).
QString scoreBarText(int found, int total);
QString scoreBarHint(int found, int total);
// The window caption: the title, with " [Pausa]" while paused.
QString gameCaption(const QString &title, GameState state);

}  // namespace vl
