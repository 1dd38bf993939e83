#pragma once
// TfrmVLGame: the window every sign game shares: commands and tool bar, clock, score bar,
// player, hints with their penalty, waits, balloons and the hall-of-fame entry.
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

#include "learning/game_session.h"
#include "userdata/settings.h"

class QAction;
class QLabel;
class QLCDNumber;
class QTimer;
class QToolBar;

namespace vl {

class TVLImage;
class TVLPanel;
class GameScoreBar;

// Ask, inform and balloon presenters of the games (tests record them).
struct GameDialogs {
  std::function<bool(int picture, const QString &text, const QString &caption)> ask;  // Yes = true
  std::function<void(int picture, const QString &text, const QString &caption)> inform;
  std::function<void(const QString &text, QWidget *target, int delayMs)> balloon;
};
GameDialogs &gameDialogs();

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
};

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

  void startCommand();
  void pauseCommand();
  void newCommand();
  void stopCommand();
  void endCommand();

 protected:
  // The area the game fills with its board.
  QWidget *boardArea() const { return m_board; }
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  virtual void FirstShow() {}
  virtual void HintCommand() {}

  // Waits `ms` while other input is processed; an abortable wait ends when m_blinkAbort is set.
  void wait(int ms, bool abortable = false);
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
  void stateEntered(GameState state);
  bool stopWith(const QString &question, bool closing);
  void tick();

  GameSetup m_setup;
  std::unique_ptr<GameSession> m_session;
  QToolBar *m_toolBar = nullptr;
  QWidget *m_board = nullptr;
  QLCDNumber *m_clock = nullptr;
  GameScoreBar *m_score = nullptr;
  QLabel *m_player = nullptr;
  QTimer *m_timer = nullptr;
  QList<QPair<QAction *, bool>> m_suspended;
  int m_suspendDepth = 0;
  bool m_shown = false;
  bool m_closing = false;
};

}  // namespace vl
