#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "learning/game_result.h"
#include "learning/game_session.h"
#include "learning/ranking.h"
#include "support/qt_printers.h"

using namespace vl;

namespace {

std::vector<GameSign> signs(int count) {
  std::vector<GameSign> pool(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pool[static_cast<size_t>(i)].recordNumber = i + 1;
  return pool;
}

struct RecordingBoard : GameBoard {
  QStringList calls;
  bool failDeal = false;
  void PlayStarted(bool resumed) override {
    calls << (resumed ? QStringLiteral("resumed") : QStringLiteral("started"));
  }
  void GameStopped() override { calls << QStringLiteral("stopped"); }
  void GamePaused() override { calls << QStringLiteral("paused"); }
  void ClearBoard() override { calls << QStringLiteral("clear"); }
  void ResetBoard() override { calls << QStringLiteral("reset"); }
  bool DealRound() override {
    calls << QStringLiteral("deal");
    return !failDeal && GameBoard::DealRound();
  }
};

}  // namespace

TEST(GameSession, CommandsPerState) {
  struct Case {
    GameState state;
    GameCommandState on;
  };
  const Case cases[] = {{GameState::Setup, {false, false, false, false, false}},
                        {GameState::Ready, {true, false, false, false, true}},
                        {GameState::Playing, {false, true, true, true, true}},
                        {GameState::Paused, {true, true, false, true, true}},
                        {GameState::Stopped, {true, false, false, false, true}}};
  for (const Case &c : cases) {
    const GameCommandState s = commandStateFor(c.state);
    EXPECT_EQ(s.start, c.on.start);
    EXPECT_EQ(s.newGame, c.on.newGame);
    EXPECT_EQ(s.pause, c.on.pause);
    EXPECT_EQ(s.stop, c.on.stop);
    EXPECT_EQ(s.end, c.on.end);
  }
}

TEST(GameSession, StartPauseResumeStopRunTheBoardOperationsAndTheClock) {
  RecordingBoard board;
  GameSession session(GamePool(signs(20), 1), board);
  session.setBoardSize(15);
  session.begin();
  EXPECT_EQ(session.state(), GameState::Ready);
  EXPECT_EQ(session.total(), 30);
  EXPECT_FALSE(session.tick());
  EXPECT_EQ(session.elapsed(), 0u);

  ASSERT_TRUE(session.enter(GameState::Playing));
  EXPECT_EQ(board.calls, QStringList({"reset", "reset", "clear", "deal", "started"}));
  EXPECT_EQ(session.gamesStarted(), 1);
  EXPECT_TRUE(session.tick());
  EXPECT_TRUE(session.tick());
  EXPECT_EQ(session.elapsed(), 500u);

  board.calls.clear();
  session.enter(GameState::Paused);
  EXPECT_EQ(gameCaption(QStringLiteral("Jogo"), session.state()), QStringLiteral("Jogo [Pausa]"));
  EXPECT_FALSE(session.tick());
  EXPECT_EQ(session.elapsed(), 500u);
  session.enter(GameState::Playing);
  EXPECT_EQ(gameCaption(QStringLiteral("Jogo"), session.state()), QStringLiteral("Jogo"));
  EXPECT_EQ(board.calls, QStringList({"paused", "resumed"}));
  EXPECT_EQ(session.gamesStarted(), 1);
  EXPECT_TRUE(session.tick());
  EXPECT_EQ(session.elapsed(), 750u);

  board.calls.clear();
  session.enter(GameState::Stopped);
  EXPECT_EQ(board.calls, QStringList({"stopped", "clear"}));
  EXPECT_FALSE(session.tick());
}

TEST(GameSession, FailedDealKeepsThePreviousState) {
  RecordingBoard board;
  board.failDeal = true;
  GameSession session(GamePool(signs(5), 1), board);
  session.begin();
  EXPECT_FALSE(session.enter(GameState::Playing));
  EXPECT_EQ(session.state(), GameState::Ready);
}

TEST(GameSession, EightHourLimitStopsTheGame) {
  RecordingBoard board;
  GameSession session(GamePool(signs(5), 1), board);
  session.begin();
  session.enter(GameState::Playing);
  session.addPenalty(GameSession::kTimeLimit - GameSession::kTick);
  EXPECT_FALSE(session.tick());
  EXPECT_EQ(session.state(), GameState::Stopped);
}

TEST(GameSession, HintsCostTimeAndHits) {
  RecordingBoard board;
  GameSession session(GamePool(signs(20), 1), board);
  session.setBoardSize(15);
  session.begin();
  session.enter(GameState::Playing);
  for (int i = 0; i < 10; ++i) session.addFound();
  for (int i = 0; i < 3; ++i) session.addPenalty();
  session.countMove();
  const ScoreRecord record = session.result(QStringLiteral("Um nome de jogador bem mais comprido que trinta"), 3);
  EXPECT_EQ(record.elapsed, 24000u);
  EXPECT_EQ(record.hits, 7);
  EXPECT_EQ(record.total, 30);
  EXPECT_EQ(record.misses, 0);
  EXPECT_EQ(record.counter, 1);
  EXPECT_EQ(record.name.size(), ScoreRecord::kNameLength);
}

TEST(GameSession, ScoreBarTextAndHint) {
  struct Case {
    int found, total;
    const char *text;
    const char *hint;
  };
  const Case cases[] = {{0, 30, "", "Porcentagem de placas acertadas."},
                        {1, 0, "", "Porcentagem de placas acertadas."},
                        {1, 30, "3%", "Uma placa acertada de 30.|Porcentagem de placas acertadas."},
                        {20, 30, "67%", "20 placas acertadas de 30.|Porcentagem de placas acertadas."},
                        {30, 30, "100%", "30 placas acertadas de 30.|Porcentagem de placas acertadas."}};
  for (const Case &c : cases) {
    EXPECT_EQ(scoreBarText(c.found, c.total), QString::fromUtf8(c.text));
    EXPECT_EQ(scoreBarHint(c.found, c.total), QString::fromUtf8(c.hint));
  }
}

TEST(GameResult, OutcomeMessages) {
  struct Case {
    EnterOutcome outcome;
    const char *sound;
    const char *text;
    int picture;
  };
  EnterOutcome first{EnterOutcome::Entered, 0}, third{EnterOutcome::Entered, 2};
  EnterOutcome oneShort{EnterOutcome::MissingHits, -1, 1}, twoShort{EnterOutcome::MissingHits, -1, 4};
  EnterOutcome slower{EnterOutcome::Slower, -1, 0, 1000, true};
  const Case cases[] = {
      {first, "RANK_FISRT", "Parabéns! Ana!|Você entrou para o Hall da Fama no 1º lugar!", 1},
      {third, "RANK_IN", "Parabéns! Ana!|Você entrou para o Hall da Fama no 3º lugar!", 1},
      {oneShort, "RANK_ALMOST", "Ana,|faltou acertar uma placa para alcançar o último do Hall da Fama.||Siga tentando!",
       3},
      {twoShort, "RANK_NO", "Ana,|faltou acertar 4 placas para alcançar o último do Hall da Fama.||Siga tentando!", 3},
      {slower, "RANK_ALMOST", "Ana,|faltou 1,0 segundo para alcançar o último do Hall da Fama.||Siga tentando!", 3}};
  for (const Case &c : cases) {
    const GameResultMessage m = describeGameOutcome(c.outcome, QStringLiteral("Ana"));
    EXPECT_TRUE(m.show);
    EXPECT_EQ(m.sound, QLatin1String(c.sound));
    EXPECT_EQ(m.text, QString::fromUtf8(c.text));
    EXPECT_EQ(m.picture, c.picture);
  }
  // The retry dialog cancelled: the player is told the result was not kept.
  const GameResultMessage notKept = describeGameOutcome(EnterOutcome{}, QStringLiteral("Ana"));
  EXPECT_TRUE(notKept.show);
  EXPECT_FALSE(notKept.entered);
  EXPECT_EQ(notKept.text,
            "Ana,|o resultado não foi guardado no Hall da Fama, porque o arquivo do Hall da Fama não pôde ser aberto.");
  EXPECT_TRUE(notKept.sound.isEmpty());
}

TEST(GameResult, FinishedGameEntersTheHallOfFameAndEmptyGameDoesNot) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("VL.gme"));
  RecordingBoard board;
  GameSession session(GamePool(signs(20), 1), board);
  session.setBoardSize(15);
  session.begin();
  session.enter(GameState::Playing);

  EXPECT_FALSE(offerGameResult(path, 3, session.result(QStringLiteral("Ana"), 0)).show);
  EXPECT_FALSE(QFile::exists(path));

  for (int i = 0; i < 4; ++i) session.addFound();
  const GameResultMessage message = offerGameResult(path, 3, session.result(QStringLiteral("Ana"), 1));
  EXPECT_TRUE(message.entered);
  EXPECT_EQ(message.sound, QStringLiteral("RANK_FISRT"));
  TVLRanking ranking(path, false, 3);
  ASSERT_TRUE(ranking.opened());
  ASSERT_EQ(ranking.count(), 1);
  EXPECT_EQ(ranking.record(0).hits, 3);
  EXPECT_EQ(ranking.record(0).name, QStringLiteral("Ana"));
}
