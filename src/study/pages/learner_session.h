#pragma once
// The main window of the learner who studies now, and the switch to another learner: the window
// closes as at exit (saving that learner's data), and the other learner's window opens in its place
// without restarting the program.
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

#include "shell/form_main.h"

namespace vl {

class ProfileList;

class LearnerSession : public QObject {
  Q_OBJECT
 public:
  // Builds a window with every subsystem installed, from the options of one learner.
  using WindowFactory = std::function<std::unique_ptr<TformMain>(const MainWindowOptions &)>;

  LearnerSession(ProfileList &profiles, MainWindowOptions base, WindowFactory factory, QObject *parent = nullptr);
  ~LearnerSession() override;

  // Opens the learner's window (shown) and makes them the active learner; false, with a box,
  // when their folder cannot be used.
  bool open(int index);
  // Closes the current window and opens the learner's once it has closed; nothing happens when
  // the window refuses to close.
  void switchTo(int index);

  TformMain *window() const { return m_window.get(); }
  int current() const { return m_current; }

 signals:
  void switched(int index);
  // The window closed without a switch: the program ends.
  void finished();

 private:
  void windowClosed();

  ProfileList &m_profiles;
  MainWindowOptions m_base;
  WindowFactory m_factory;
  std::unique_ptr<TformMain> m_window;
  int m_current = -1;
  std::optional<int> m_pending;
};

}  // namespace vl
