#pragma once
// Installs the game and exam topic page, the exam command and the close hooks into the main window.
#include <QString>

#include <functional>

namespace vl {

class ExamLauncher;
class ListPage;
class TformMain;

struct LearningPage {
  ListPage *list = nullptr;
  ExamLauncher *launcher = nullptr;
};

LearningPage installLearning(TformMain &window, std::function<void(const QString &anchor)> setPendingAnchor);

}  // namespace vl
