#pragma once
// Exam-kind topics with a page of their own (the simulado, the review, Meu progresso): the topics
// of one table, or one topic of it (a topic's page goes before its table's). Their viewer shows
// the page; the exam command, reading aloud, copy and print reach the page while its topic is
// current. Every other exam topic keeps the exam kind's viewer.
#include <QString>

#include <functional>

class QTextDocument;
class QWidget;

namespace vl {

class TformMain;
struct TNodeData;

struct ExamTopicPage {
  QString table;    // the question table of the page's topics
  QString topicId;  // only this topic of the table; empty: the table's topics without a page of their own
  QWidget *widget = nullptr;
  std::function<void()> show;     // fills the page when its topic is shown
  std::function<void()> refresh;  // the main window's refresh
  std::function<void()> start;    // the exam command; unset: the page takes none
  std::function<QString()> announcement;
  std::function<void(QTextDocument &)> composeCopy;   // unset: the page has no copy
  std::function<void(QTextDocument &)> composePrint;  // unset: the page has no print
};

void installExamTopicPage(TformMain &window, ExamTopicPage page);

}  // namespace vl
