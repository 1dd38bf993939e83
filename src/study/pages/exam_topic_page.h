#pragma once
// An exam-kind topic with a page of its own (the simulado, the review): its viewer goes in front
// of the exam kind's viewer before, and the exam command and reading aloud reach the page when
// the topic is current. Every other exam topic keeps the behaviour installed before.
#include <QString>

#include <functional>

class QWidget;

namespace vl {

class TformMain;
struct TNodeData;

struct ExamTopicPage {
  std::function<bool(const TNodeData *)> owns;  // the topic is this page's
  QWidget *widget = nullptr;
  std::function<void()> show;     // fills the page when its topic is shown
  std::function<void()> refresh;  // the main window's refresh
  std::function<void()> start;    // the exam command
  std::function<QString()> announcement;
};

void installExamTopicPage(TformMain &window, ExamTopicPage page);

}  // namespace vl
