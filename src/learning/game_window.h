#pragma once
// TfrmVLGame: the window every sign game shares: commands and tool bar, clock, score bar,
// player, hints with their penalty, waits, balloons and the hall-of-fame entry.
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

#include "learning/game_session.h"
#include "userdata/settings.h"
#include "userdata/window_placement.h"

class QAction;
class QFrame;
class QLabel;
class QTimer;
class QToolBar;

namespace vl {

class GameScoreBar;
class SettingsStore;
class TLiquidIndicator;
class TVLBalloon;
class TVLImage;
class TVLPanel;

// Everything a game window needs from the program.
struct GameSetup {
  QString title;
  QString topicId;
  int section = 1;  // 1 memory, 2 names, 3 signs, 4 spoken signs
  QString player;
  QString hallPath;  // the ".gme" file
  Settings settings;
  std::vector<GameSign> signs;
  std::uint32_t seed = 0;
  std::function<QByteArray(const GameSign &)> picture;  // the sign's metafile bytes
  std::function<void(const GameSign &)> speakSign;
  std::function<void()> refresh;
  std::function<void()> closed;
  // The placement is kept in "GamePos" + topicId of this settings file (none: not kept).
  SettingsStore *store = nullptr;
  // The wrong-choice window's hide mode when the window closes ("CorrectWindowHide").
  std::function<void(int mode)> keepCorrectWindowHide;
  // The instructions window of the game topic: show (false when there is none) and hide.
  std::function<bool()> showInstructions;
  std::function<void()> hideInstructions;
};

// The settings section of a game topic's window placement.
QString gamePlacementSection(const QString &topicId);

class TfrmVLGame : public QMainWindow, public GameBoard {
  Q_OBJECT
 public:
  explicit TfrmVLGame(GameSetup setup, QWidget *parent = nullptr);
  ~TfrmVLGame() override;

  GameSession &session() { return *m_session; }
  const GameSetup &setup() const { return m_setup; }
  QAction *gameAction(const QString &name) const;
  bool spoken() const { return m_setup.section == 4; }

  // The main window's close request: the game's own confirmation with `question`.
  bool requestClose(const QString &question);
  // Waits process other input; tests make them instant.
  static void setInstantWaits(bool on);
  // Applies the saved placement and the game's extra values (before the first showing).
  void restorePlacement();
  // The flat look (configured colours, single borders) or the 3-D look (system colours, bevels).
  void applyLook(bool flat);
  bool flatLook() const { return m_flat; }
  TVLBalloon &balloon() { return *m_balloon; }
  TLiquidIndicator *clock() const { return m_clock; }

  void startCommand();
  void pauseCommand();
  void newCommand();
  void stopCommand();
  void endCommand();
  void instructionsCommand();

 signals:
  // The sign asked (its index in the pool) was matched, rightly or not.
  void signAnswered(int signIndex, bool right);

 protected:
  // The area the game fills with its board.
  QWidget *boardArea() const { return m_board; }
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  virtual void FirstShow() {}
  // The instruction of a first game, also given (in lower case) with the start balloon.
  virtual QString firstHint() const = 0;
  virtual void HintCommand() {}
  // Extra values of the placement section: the current ones when saving, the defaults when read.
  virtual QList<ExtraValue> placementExtras() const { return {}; }
  virtual void placementExtrasLoaded(const QList<ExtraValue> &) {}
  // The games' part of the look (cards, bands).
  virtual void lookChanged() {}
  // A title band over a board area in the current look.
  void styleBand(QLabel *band) const;
  // Shows a question with the game picture set; Yes = true.
  bool ask(int picture, const QString &question);

  // Waits `ms` while other input is processed; an abortable wait ends when m_blinkAbort is set.
  void wait(int ms, bool abortable = false);
  // Waits until `done` holds (at most `limitMs` and a grace second) or a close is requested.
  void waitFor(const std::function<bool()> &done, int limitMs);
  void suspendCommands();
  void restoreCommands();
  // The framework's part of a hint: penalty, suspended commands, blinking answer panel.
  void applyHint(TVLPanel *answer);
  void loadPicture(TVLImage &image, int signIndex);
  void showBalloon(const QString &text, QWidget *target, bool immediate);
  void speakExclamation();
  void offerResult(int hinted);
  void updateInfo();
  void setHintEnabled(bool on);
  QWidget *startButton() const;
  bool firstGame() const { return m_session->gamesStarted() <= 1; }
  bool m_blinkAbort = false;

 private:
  // construction: the tool bar's commands, the clock, score and player above the board, the timers
  void buildCommands();
  void buildLayout();
  void buildTimers();
  void stateEntered(GameState state);
  bool stopWith(const QString &question, bool closing);
  void tick();
  void savePlacement();

  GameSetup m_setup;
  std::unique_ptr<GameSession> m_session;
  QToolBar *m_toolBar = nullptr;
  QWidget *m_board = nullptr;
  QFrame *m_info = nullptr;
  TLiquidIndicator *m_clock = nullptr;
  GameScoreBar *m_score = nullptr;
  QLabel *m_player = nullptr;
  QTimer *m_timer = nullptr;
  TVLBalloon *m_balloon = nullptr;
  QTimer *m_timerBalloon = nullptr;
  QString m_balloonText;
  QPointer<QWidget> m_balloonTarget;
  bool m_flat = true;
  bool m_instructionsShown = false;
  QList<QPair<QAction *, bool>> m_suspended;
  int m_suspendDepth = 0;
  bool m_shown = false;
  bool m_closing = false;
};

}  // namespace vl
