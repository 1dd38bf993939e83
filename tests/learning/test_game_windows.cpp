#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include "shell/command_names.h"
#include "learning/ask_dialog.h"
#include "learning/game_memoria.h"
#include "learning/game_placas.h"
#include "common/ini_file.h"
#include "controls/vl_image.h"
#include "controls/vl_text.h"
#include "display/liquid_indicator.h"
#include "learning/format_elapsed.h"
#include "learning/ranking.h"
#include "learning/show_correct.h"
#include "userdata/settings_store.h"
#include "support/contrast.h"
#include "support/qt_application.h"
#include "support/qt_printers.h"

using namespace vl;

namespace {

// Answers the ask dialog in place of the user: records what the games ask and tell through it,
// answering every question with `answer`.
struct DialogRecorder {
  AskPresenter saved;
  QList<AskRequest> requests;
  QStringList asked, informed;
  bool answer = true;
  DialogRecorder() {
    vltest::application();
    TfrmVLGame::setInstantWaits(true);
    saved = setAskPresenter([this](const AskRequest &request) {
      requests << request;
      (request.mode == AskMode::Information ? informed : asked) << QString(request.text).replace(u'\n', u'|');
      return AskAnswer{request.mode == AskMode::Information || answer, {}};
    });
  }
  ~DialogRecorder() {
    setAskPresenter(saved);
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

  EXPECT_TRUE(game.gameAction(vl::cmd::kPause)->isEnabled());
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
  ASSERT_TRUE(game.gameAction(vl::cmd::kHint)->isEnabled());
  // The clock may already have ticked on a loaded machine: only the hint's own step counts here.
  const std::uint32_t before = game.session().elapsed();
  game.gameAction(vl::cmd::kHint)->trigger();
  EXPECT_EQ(game.session().elapsed() - before, GameSession::kHintPenalty);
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
  struct Case {
    int streak, ms;
  };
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
  game.gameAction(vl::cmd::kHint)->trigger();
  while (game.session().state() == GameState::Playing) game.clickCard(game.answerSlot());
  EXPECT_EQ(hallHits(hall, 2), 47);
}

TEST(GameDialogs, QuestionsAndResultsGoThroughTheAskDialogWithTheGamePictures) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  TfrmVLGamePlacas game(setupFor(3, 24, dir.filePath(QStringLiteral("VL.gme"))));
  game.show();
  game.startCommand();
  dialogs.answer = false;
  game.newCommand();  // kept: the game goes on
  EXPECT_EQ(game.session().state(), GameState::Playing);
  game.clickCard(game.answerSlot());
  dialogs.answer = true;
  game.stopCommand();
  ASSERT_EQ(dialogs.requests.size(), 3);
  struct Expected {
    AskMode mode;
    int picture;
    QString text;
  };
  const Expected expected[] = {
      {AskMode::Question, 4, QStringLiteral("Deseja finalizar este jogo e iniciar outro?")},
      {AskMode::Question, 2, QStringLiteral("Deseja finalizar o jogo?")},
      {AskMode::Information, 1, QStringLiteral("Parabéns! Ana!\nVocê entrou para o Hall da Fama no 1º lugar!")}};
  for (int i = 0; i < 3; ++i) {
    const AskRequest &r = dialogs.requests[i];
    EXPECT_EQ(r.mode, expected[i].mode) << i;
    EXPECT_EQ(r.set, PictureSet::Game) << i;
    EXPECT_EQ(r.pictureIndex, expected[i].picture) << i;
    EXPECT_EQ(r.text, expected[i].text) << i;
    EXPECT_EQ(r.caption, QStringLiteral("Jogo")) << i;
  }
  EXPECT_FALSE(dialogs.requests[2].speak) << "InformResults is off in these games";
}

TEST(GameWindow, ClockIsTheLiquidIndicatorInTheLookOfTheWindow) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  GameSetup setup = setupFor(1, 15, dir.filePath(QStringLiteral("VL.gme")));
  setup.settings.colorPanel = 0x00FFEECC;  // stored as BGR
  setup.settings.fontColor = 0x00000080;
  TfrmVLGameMemoria game(std::move(setup));
  game.show();
  TLiquidIndicator *clock = game.findChild<TLiquidIndicator *>(QStringLiteral("LiquidIndicator"));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->text(), QStringLiteral("00:00"));
  EXPECT_EQ(clock->width(), 4 * clock->height());
  EXPECT_EQ(clock->backgroundColor(), QColor(0xCC, 0xEE, 0xFF)) << "flat look: the configured panel colour";
  EXPECT_EQ(clock->digitColor(), QColor(0x80, 0, 0));
  game.applyLook(false);
  EXPECT_EQ(clock->backgroundColor(), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(clock->digitColor(), QApplication::palette().color(QPalette::ButtonText));
  game.startCommand();
  QTRY_VERIFY_WITH_TIMEOUT(clock->text() != QStringLiteral("00:00"), 20000);
  EXPECT_EQ(clock->text(), ClockText(game.session().elapsed()));
}

TEST(SignGame, WrongChoiceWindowIsTheShowCorrectWindowAndKeepsItsHideMode) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  GameSetup setup = setupFor(3, 24, dir.filePath(QStringLiteral("VL.gme")));
  setup.settings.correctWindowHide = TfrmShowCorrect::HideWhenDone;
  int kept = -1;
  setup.keepCorrectWindowHide = [&kept](int mode) { kept = mode; };
  auto *game = new TfrmVLGamePlacas(std::move(setup));
  game->setAttribute(Qt::WA_DeleteOnClose, false);
  game->show();
  game->startCommand();
  const int wrong = (game->answerSlot() + 1) % game->cardCount();
  game->clickCard(wrong);
  TfrmShowCorrect *window = game->wrongChoiceWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->content(), TfrmShowCorrect::Content::Text);
  EXPECT_EQ(window->textView()->caption(), QStringLiteral("Placa %1").arg(game->signOnCard(wrong)));
  EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("labelExplanation"))->text(),
            QStringLiteral(" Não, essa placa é"));
  EXPECT_EQ(window->hideMode(), int(TfrmShowCorrect::HideWhenDone));
  window->setHideMode(TfrmShowCorrect::KeepVisible);
  game->endCommand();
  EXPECT_EQ(kept, int(TfrmShowCorrect::KeepVisible)) << "the mode goes back to the settings when the window closes";
  delete game;
}

TEST(NamesGame, WrongChoiceWindowShowsThePictureOfTheClickedName) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  GameSetup setup = setupFor(2, 24, dir.filePath(QStringLiteral("VL.gme")));
  QStringList pictured;
  setup.picture = [&pictured](const GameSign &sign) {
    pictured << sign.name;
    return QByteArray();
  };
  TfrmVLGameNomes game(std::move(setup));
  game.show();
  game.startCommand();
  const int wrong = (game.answerSlot() + 1) % game.cardCount();
  pictured.clear();
  game.clickCard(wrong);
  EXPECT_EQ(game.wrongChoiceWindow()->content(), TfrmShowCorrect::Content::Picture);
  EXPECT_EQ(game.wrongChoiceWindow()->findChild<QLabel *>(QStringLiteral("labelExplanation"))->text(),
            QStringLiteral(" Não, esse nome é de"));
  EXPECT_EQ(pictured, QStringList{QStringLiteral("Placa %1").arg(game.signOnCard(wrong))});
}

namespace {

// Whether the wrong-choice window leaves every card of the board uncovered.
bool coversNoCard(TfrmVLGamePlacas &game) {
  const QRect shown(game.wrongChoiceWindow()->pos(), game.wrongChoiceWindow()->size());
  for (TVLPanel *card : game.findChild<QWidget *>(QStringLiteral("pnlCards"))->findChildren<TVLPanel *>())
    if (QRect(card->mapToGlobal(QPoint(0, 0)), card->size()).intersects(shown)) return false;
  return true;
}

}  // namespace

// The wrong-choice window goes over the question area or beside the board, never over a card;
// cards already found are marked until the next board; the names game shows the card back first.
TEST(MatchingGames, WrongChoiceWindowCoversNoCardAndFoundCardsAreMarked) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  for (int section : {2, 3}) {
    GameSetup setup = setupFor(section, 48, dir.filePath(QStringLiteral("VL.gme")));
    TfrmVLGamePlacas *game =
        section == 2 ? new TfrmVLGameNomes(std::move(setup)) : new TfrmVLGamePlacas(std::move(setup));
    game->resize(760, 560);
    game->show();
    if (section == 2) {
      auto *picture = game->findChild<TVLImage *>(QStringLiteral("imgQuestion"));
      ASSERT_NE(picture, nullptr);
      EXPECT_TRUE(picture->backgroundDraw()) << "the card back stands in the picture panel before the start";
      EXPECT_FALSE(picture->backgroundPattern().isNull());
    }
    game->startCommand();
    const int first = game->answerSlot();
    game->clickCard(first);
    EXPECT_TRUE(game->foundOnCard(first)) << section;
    auto *card =
        game->findChild<TVLPanel *>(QStringLiteral("%1%2").arg(section == 2 ? "txtName" : "imgSign").arg(first));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->color(), QColor(255, 240, 170)) << "a found card keeps its marked face";
    EXPECT_EQ(card->toolTip(), QStringLiteral("Já encontrada"));
    int unmarkedCards = 0;
    for (int slot = 0; slot < game->cardCount(); ++slot) unmarkedCards += game->foundOnCard(slot) ? 0 : 1;
    EXPECT_EQ(unmarkedCards, game->cardCount() - 1);
    const int wrong = (game->answerSlot() + 1) % game->cardCount() == first
                          ? (game->answerSlot() + 2) % game->cardCount()
                          : (game->answerSlot() + 1) % game->cardCount();
    game->clickCard(wrong);
    EXPECT_TRUE(coversNoCard(*game)) << section;
    // The rest of the board: a new board comes with no card marked.
    while (game->currentQuestion() > 0) game->clickCard(game->answerSlot());
    for (int slot = 0; slot < game->cardCount(); ++slot)
      EXPECT_FALSE(game->foundOnCard(slot)) << section << " " << slot;
    game->endCommand();
    delete game;
  }
}

TEST(GamePlacement, QuestionAreaAndWindowBoundsComeBackInTheGameSection) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  SettingsStore store(dir.filePath(QStringLiteral("VL.ini")));
  struct Case {
    int section;
    QString key;
  };
  for (const Case &c : {Case{3, QStringLiteral("QuestionHeight")}, Case{2, QStringLiteral("QuestionWidth")}}) {
    int saved = 0;
    {
      GameSetup setup = setupFor(c.section, 24, dir.filePath(QStringLiteral("VL.gme")));
      setup.topicId = QStringLiteral("JOGO000%1").arg(c.section);
      setup.store = &store;
      TfrmVLGamePlacas *game =
          c.section == 2 ? new TfrmVLGameNomes(std::move(setup)) : new TfrmVLGamePlacas(std::move(setup));
      game->restorePlacement();
      game->resize(760, 560);  // within the offscreen screen of 800×600
      game->show();
      auto *splitter = game->findChild<QSplitter *>(QStringLiteral("Splitter"));
      ASSERT_NE(splitter, nullptr);
      splitter->setSizes({170, 2000});
      saved = game->questionSize();
      ASSERT_GT(saved, 120);
      game->close();  // deletes itself
    }
    IniFile ini(dir.filePath(QStringLiteral("VL.ini")));
    ASSERT_TRUE(ini.load());
    const QString section = QStringLiteral("GamePos") + QStringLiteral("JOGO000%1").arg(c.section);
    EXPECT_EQ(ini.readInteger(section, c.key, -1), saved) << c.key.toStdString();
    EXPECT_EQ(ini.readInteger(section, QStringLiteral("Win.Width"), -1), 760);

    GameSetup setup = setupFor(c.section, 24, dir.filePath(QStringLiteral("VL.gme")));
    setup.topicId = QStringLiteral("JOGO000%1").arg(c.section);
    setup.store = &store;
    std::unique_ptr<TfrmVLGamePlacas> again(c.section == 2 ? new TfrmVLGameNomes(std::move(setup))
                                                           : new TfrmVLGamePlacas(std::move(setup)));
    again->setAttribute(Qt::WA_DeleteOnClose, false);
    again->restorePlacement();
    again->show();
    EXPECT_EQ(again->width(), 760);
    EXPECT_EQ(again->questionSize(), saved) << c.key.toStdString();
  }
}

TEST(GamePlacement, NotKeptWhenWindowsAreNotReused) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  SettingsStore store(dir.filePath(QStringLiteral("VL.ini")));
  GameSetup setup = setupFor(1, 15, dir.filePath(QStringLiteral("VL.gme")));
  setup.topicId = QStringLiteral("JOGO0001");
  setup.store = &store;
  setup.settings.reUseWin = false;
  auto *game = new TfrmVLGameMemoria(std::move(setup));
  game->show();
  game->close();
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("VL.ini"))));
}

TEST(GameWindow, InstructionsShownByTheGameAreHiddenWhenItCloses) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  GameSetup setup = setupFor(1, 15, dir.filePath(QStringLiteral("VL.gme")));
  int shown = 0, hidden = 0;
  setup.showInstructions = [&shown] { return ++shown > 0; };
  setup.hideInstructions = [&hidden] { ++hidden; };
  auto *game = new TfrmVLGameMemoria(std::move(setup));
  game->show();
  QAction *instructions = game->gameAction(vl::cmd::kInstructions);
  ASSERT_NE(instructions, nullptr);
  EXPECT_EQ(instructions->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(instructions->isEnabled());
  instructions->trigger();
  EXPECT_EQ(shown, 1);
  game->close();
  EXPECT_EQ(hidden, 1);
}

TEST(SpokenSignGame, EachQuestionIsSpokenFromItsRecordAndCanBeReadAgain) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  GameSetup setup = setupFor(4, 8, dir.filePath(QStringLiteral("VL.gme")));
  QStringList spoken;
  setup.speakSign = [&spoken](const GameSign &sign) { spoken << sign.name; };
  TfrmVLGamePlacas game(std::move(setup));
  game.show();
  ASSERT_EQ(game.cardCount(), 8) << "a 4 x 2 board";
  auto *readAgain = game.findChild<QToolButton *>(QStringLiteral("btnReadAgain"));
  ASSERT_NE(readAgain, nullptr);
  EXPECT_FALSE(readAgain->isEnabled()) << "no question yet";
  game.startCommand();
  const QString first = QStringLiteral("Placa %1").arg(game.signOnCard(game.answerSlot()));
  EXPECT_EQ(spoken, QStringList{first});
  EXPECT_EQ(game.findChild<QLabel *>(QStringLiteral("lblQuestion"))->text(), first.toUpper());
  readAgain->click();
  EXPECT_EQ(spoken, (QStringList{first, first}));
  game.clickCard(game.answerSlot());
  EXPECT_EQ(spoken.size(), 3);
  EXPECT_EQ(spoken.last(), QStringLiteral("Placa %1").arg(game.signOnCard(game.answerSlot())));
}

TEST(GameWindow, EveryTextReadsInEveryLookAndCardsAnswerTheKeyboard) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  for (const vltest::LookCase &look : vltest::lookCases()) {
    vltest::ScopedLook scoped(look);
    for (int section : {1, 2, 3}) {
      GameSetup setup = setupFor(section, 24, dir.filePath(QStringLiteral("VL.gme")));
      applyLookPreset(setup.settings, lookPresets().at(look.preset));
      setup.settings.flat = look.flat;
      std::unique_ptr<TfrmVLGame> game(section == 1 ? static_cast<TfrmVLGame *>(new TfrmVLGameMemoria(std::move(setup)))
                                       : section == 2 ? static_cast<TfrmVLGame *>(new TfrmVLGameNomes(std::move(setup)))
                                                      : new TfrmVLGamePlacas(std::move(setup)));
      game->show();
      game->startCommand();
      EXPECT_EQ(vltest::lowContrastPairs(*game), QStringList()) << look.name << ", game " << section;
    }
  }
}

TEST(GameWindow, ArrowKeysMoveAmongTheCardsAndEnterPicks) {
  DialogRecorder dialogs;
  QTemporaryDir dir;
  TfrmVLGameMemoria game(setupFor(1, 15, dir.filePath(QStringLiteral("VL.gme"))));
  game.show();
  QApplication::setActiveWindow(&game);
  QList<TVLPanel *> cards;  // the sign cards, then the name cards, each in reading order
  for (TVLImage *card : game.findChildren<TVLImage *>())
    if (card->focusPolicy() == Qt::StrongFocus) cards << card;
  for (TVLText *card : game.findChildren<TVLText *>())
    if (card->focusPolicy() == Qt::StrongFocus) cards << card;
  ASSERT_EQ(cards.size(), 30);  // 15 signs above, 15 names below, five to a row
  cards[0]->setFocus();
  struct Step {
    Qt::Key key;
    int card;
  } steps[] = {{Qt::Key_Left, 0},   {Qt::Key_Right, 1}, {Qt::Key_Down, 6},   {Qt::Key_Down, 11},  {Qt::Key_Down, 16},
               {Qt::Key_Right, 17}, {Qt::Key_Up, 12},   {Qt::Key_Right, 13}, {Qt::Key_Right, 14}, {Qt::Key_Right, 14},
               {Qt::Key_Down, 19},  {Qt::Key_Down, 24}, {Qt::Key_Down, 29},  {Qt::Key_Down, 29}};
  for (const Step &step : steps) {
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(QApplication::focusWidget(), cards[step.card]) << "key " << step.key << " to card " << step.card;
  }
  // Enter on a sign card starts the game and turns the card, as a click does.
  cards[2]->setFocus();
  QTest::keyClick(cards[2], Qt::Key_Return);
  EXPECT_EQ(game.session().state(), GameState::Playing);
  EXPECT_EQ(game.session().moves(), 1);
  QAccessibleInterface *face = QAccessible::queryAccessibleInterface(cards[2]);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::Button);
  EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Placa 3, aberta"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(cards[20])->text(QAccessible::Name),
            QStringLiteral("Nome 6, fechada"));
  // Space on a name card picks it too: the pair is checked.
  cards[15]->setFocus();
  QTest::keyClick(cards[15], Qt::Key_Space);
  EXPECT_EQ(game.session().moves(), 1) << "the second card of a pair is no new move";
  EXPECT_TRUE(
      QAccessible::queryAccessibleInterface(cards[15])->text(QAccessible::Name).startsWith(QStringLiteral("Nome 1")));
}
