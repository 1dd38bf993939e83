#pragma once
// Starting exams and games from the main window: the name prompt, the exam window with its
// inputs, the close requests of the main window and the exam's jumps into the topic tree.
#include <QObject>
#include <QPointer>

#include <functional>

namespace vl {

class TfrmVLExam;
class TformMain;
class ListPage;
struct ExamInputs;
struct TNodeData;

class ExamLauncher : public QObject {
  Q_OBJECT
 public:
  // `setPendingAnchor` hands the anchor of a jump to the text viewer.
  ExamLauncher(TformMain &window, ListPage &list, std::function<void(const QString &)> setPendingAnchor);

  void startExam();
  void startGame();
  // The exam's legal-basis jump: "ID#anchor"; false (after a beep) when no topic has the ID.
  bool showTopicRequest(const QString &target, bool bringForward);
  // The main window's close request; false when the exam stays open.
  bool closeExam(const QString &question);
  TfrmVLExam *exam() const { return m_exam; }

  // The game windows: given the topic, they open the game and return whether one opened.
  using GameStarter = std::function<bool(TNodeData &topic, const QString &player)>;
  void setGameStarter(GameStarter starter) { m_gameStarter = std::move(starter); }

 signals:
  // A subject exam's window was opened; a game window was opened (see openGameWindow()).
  void examOpened(TfrmVLExam *exam);
  void gameOpened();

 private:
  // A running game window is asked to close first (the question names what is starting); false
  // when it stays open.
  bool closeRunningGame(bool forExam);
  bool askName(const QString &caption, const QString &prompt, bool exam);
  ExamInputs examInputs(TNodeData &topic);

  TformMain &m_window;
  ListPage &m_list;
  std::function<void(const QString &)> m_setPendingAnchor;
  QPointer<TfrmVLExam> m_exam;
  GameStarter m_gameStarter;
};

}  // namespace vl
