#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include "learning/game_memoria.h"
#include "learning/game_placas.h"
#include "learning/ranking.h"
#include "support/qt_application.h"
#include "support/qt_printers.h"

using namespace vl;

namespace {

// Records the games' questions and messages; answers every question with `answer`.
struct DialogRecorder {
  GameDialogs saved = gameDialogs();
  QStringList asked, informed;
  bool answer = true;
  DialogRecorder() {
    vltest::application();
    TfrmVLGame::setInstantWaits(true);
    gameDialogs().ask = [this](int, const QString &text, const QString &) {
      asked << text;
      return answer;
    };
    gameDialogs().inform = [this](int, const QString &text, const QString &) { informed << text; };
    gameDialogs().balloon = [](const QString &, QWidget *, int) {};
  }
  ~DialogRecorder() {
    gameDialogs() = saved;
    TfrmVLGame::setInstantWaits(false);
  }
};

GameSetup setupFor(int section, int signs, const QString &hallPath) {
  GameSetup setup;
  setup.title = QStringLiteral("Jogo");
  setup.section = section;
  setup.player = QStringLiteral("Ana");
  setup.hallPath = hallPath;
  setup.seed = 11;
  setup.settings.giveInstructions = false;
  setup.settings.informResults = false;
  for (int i = 0; i < signs; ++i) {
    GameSign sign;
    sign.recordNumber = i + 1;
    sign.name = QStringLiteral("Placa %1").arg(i);
    setup.signs.push_back(sign);
  }
  return setup;
}

int nameSlotOf(const TfrmVLGameMemoria &game, int sign) {
  for (int i = 0; i < TfrmVLGameMemoria::kCards; ++i) {
    if (game.signOnNameCard(i) == sign) return i;
  }
  return -1;
}

int hallHits(const QString &path, int section) {
  TVLRanking ranking(path, false, section);
  return ranking.opened() && ranking.count() > 0 ? ranking.record(0).hits : -1;
}

}  // namespace

TEST(MemoryGame, PairsAreMatchedToTheEndAndEnterTheHallOfFame) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  const QString hall = dir.filePath(QStringLiteral("VL.gme"));
  TfrmVLGameMemoria game(setupFor(1, 15, hall));
  game.show();
  ASSERT_EQ(game.session().state(), GameState::Ready);

  // A click on a card starts the game and turns the card.
  game.clickSign(0);
  ASSERT_EQ(game.session().state(), GameState::Playing);
  EXPECT_EQ(game.phase(), 2);
  game.clickSign(1);  // a second sign only beeps
  EXPECT_EQ(game.phase(), 2);

  const int wrongName = nameSlotOf(game, game.signOnSignCard(1));
  game.clickName(wrongName);
  EXPECT_EQ(game.phase(), 1);
  EXPECT_EQ(game.session().found(), 0);
  game.hideOpenCards();

  EXPECT_TRUE(game.gameAction(QStringLiteral("actionPause"))->isEnabled());
  game.pauseCommand();
  EXPECT_EQ(game.windowTitle(), QStringLiteral("Jogo [Pausa]"));
  game.clickSign(0);  // ignored while paused
  EXPECT_EQ(game.session().state(), GameState::Paused);
  game.startCommand();
  EXPECT_EQ(game.windowTitle(), QStringLiteral("Jogo"));

  for (int slot = 0; slot < TfrmVLGameMemoria::kCards; ++slot) {
    game.clickSign(slot);
    game.clickName(nameSlotOf(game, game.signOnSignCard(slot)));
  }
  EXPECT_EQ(game.session().state(), GameState::Stopped);
  ASSERT_EQ(dialogs.informed.size(), 1);
  EXPECT_EQ(dialogs.informed[0], QStringLiteral("Parabéns! Ana!|Você entrou para o Hall da Fama no 1º lugar!"));
  EXPECT_EQ(hallHits(hall, 1), 15);
  EXPECT_EQ(game.session().found(), 0);
  EXPECT_EQ(game.session().elapsed(), 0u);
}

TEST(MemoryGame, HintedPairCountsForTheBarButNotForTheHallOfFame) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  const QString hall = dir.filePath(QStringLiteral("VL.gme"));
  TfrmVLGameMemoria game(setupFor(1, 15, hall));
  game.show();
  game.startCommand();
  game.clickSign(0);
  ASSERT_TRUE(game.gameAction(QStringLiteral("actionHint"))->isEnabled());
  game.gameAction(QStringLiteral("actionHint"))->trigger();
  EXPECT_EQ(game.session().elapsed(), GameSession::kHintPenalty);
  game.clickName(nameSlotOf(game, game.signOnSignCard(0)));
  game.clickSign(1);
  game.clickName(nameSlotOf(game, game.signOnSignCard(1)));
  EXPECT_EQ(game.session().found(), 2);
  game.stopCommand();
  EXPECT_EQ(dialogs.asked.last(), QStringLiteral("Deseja finalizar o jogo?"));
  EXPECT_EQ(game.session().state(), GameState::Stopped);
  EXPECT_EQ(hallHits(hall, 1), 1);
  // The 13 unmatched signs went back to the pool.
  EXPECT_EQ(game.session().pool().usedCount(), 2);
}

TEST(MemoryGame, EndingWithNothingFoundLeavesTheHallOfFameAlone) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  const QString hall = dir.filePath(QStringLiteral("VL.gme"));
  TfrmVLGameMemoria game(setupFor(1, 20, hall));
  game.show();
  game.startCommand();
  game.stopCommand();
  EXPECT_TRUE(dialogs.informed.isEmpty());
  EXPECT_FALSE(QFile::exists(hall));
  // Cancelling a stop keeps the game running.
  game.startCommand();
  dialogs.answer = false;
  game.stopCommand();
  EXPECT_EQ(game.session().state(), GameState::Playing);
}

TEST(SignGame, WrongChoiceWaitGrowsWithTheStreak) {
  struct Case { int streak, ms; };
  for (const Case &c : {Case{0, 3000}, Case{2, 3800}, Case{9, 6600}, Case{10, 7000}, Case{30, 7000}}) {
    EXPECT_EQ(TfrmVLGamePlacas::wrongChoiceWait(c.streak), c.ms) << c.streak;
  }
}

TEST(SignGame, PlayedToTheEndWithAWrongClickAndAPause) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  const QString hall = dir.filePath(QStringLiteral("VL.gme"));
  TfrmVLGamePlacas game(setupFor(3, 24, hall));
  game.show();
  ASSERT_EQ(game.cardCount(), 24);
  game.startCommand();
  ASSERT_EQ(game.currentQuestion(), 0);
  EXPECT_TRUE(game.showsBoard());

  const int wrong = (game.answerSlot() + 1) % game.cardCount();
  game.clickCard(wrong);
  EXPECT_EQ(game.wrongStreak(), 1);
  EXPECT_EQ(game.currentQuestion(), 0);

  game.clickCard(game.answerSlot());
  EXPECT_EQ(game.wrongStreak(), 0);
  EXPECT_EQ(game.currentQuestion(), 1);

  game.pauseCommand();
  EXPECT_FALSE(game.showsBoard());
  EXPECT_EQ(game.currentQuestion(), -1);
  game.startCommand();
  EXPECT_EQ(game.currentQuestion(), 1);
  EXPECT_TRUE(game.showsBoard());

  while (game.session().state() == GameState::Playing) game.clickCard(game.answerSlot());
  EXPECT_EQ(hallHits(hall, 3), 24);
  ASSERT_EQ(dialogs.informed.size(), 1);
}

TEST(NamesGame, BoardsFollowOneAnotherUntilTheGameIsComplete) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  const QString hall = dir.filePath(QStringLiteral("VL.gme"));
  TfrmVLGameNomes game(setupFor(2, 30, hall));
  game.show();
  ASSERT_EQ(game.cardCount(), 24);
  EXPECT_EQ(game.session().total(), 48);
  game.startCommand();
  for (int i = 0; i < 24; ++i) game.clickCard(game.answerSlot());
  // The second board: the 6 unplayed signs and 18 replays, asked from its first question.
  EXPECT_EQ(game.session().state(), GameState::Playing);
  EXPECT_EQ(game.currentQuestion(), 0);
  EXPECT_EQ(game.session().found(), 24);
  game.gameAction(QStringLiteral("actionHint"))->trigger();
  while (game.session().state() == GameState::Playing) game.clickCard(game.answerSlot());
  EXPECT_EQ(hallHits(hall, 2), 47);
}
