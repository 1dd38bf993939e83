#pragma once
// Installs the game and exam topic page, the exam command and the close hooks into the main window.
namespace vl {

class ExamLauncher;
class ListPage;
class TformMain;

struct LearningPage {
  ListPage *list = nullptr;
  ExamLauncher *launcher = nullptr;
};

// Provides the list page and the launcher as parts of the window (see ShellParts).
LearningPage installLearning(TformMain &window);

}  // namespace vl
