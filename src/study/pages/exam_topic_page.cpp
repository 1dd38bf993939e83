#include "study/pages/exam_topic_page.h"

#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <memory>
#include <set>
#include <vector>

#include "shell/command_names.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/shell_parts.h"
#include "shell/speech_calls.h"

namespace vl {

namespace {

// Every exam topic page of the window. It takes the exam command and reading aloud once for all
// of them, so the pages can be installed in any order.
class ExamTopicPages : public QObject {
 public:
  explicit ExamTopicPages(TformMain &window);
  void add(ExamTopicPage page);
  // The page of `topic`: its own, else its table's; null when none (or its widget is gone).
  const ExamTopicPage *pageFor(const TNodeData *topic) const;

 private:
  TformMain &m_window;
  std::vector<std::pair<ExamTopicPage, QPointer<QWidget>>> m_pages;
  std::set<QString> m_tables;  // upper case: the tables whose viewer is set
};

// The viewer of a table with exam topic pages; topics without a page go to the exam kind's viewer.
struct ExamTopicViewer : TopicViewer {
  explicit ExamTopicViewer(const ExamTopicPages &pages) : pages(pages) {}
  void showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) override {
    if (const ExamTopicPage *page = pages.pageFor(&topic)) {
      page->show();
      window.showViewerPage(page->widget);
    } else if (const auto other = window.kindViewer(KindExam)) {
      other->showTopic(window, node, topic);
    }
  }
  void refresh(TformMain &window) override {
    if (const ExamTopicPage *page = pages.pageFor(window.currentTopic()))
      page->refresh();
    else if (const auto other = window.kindViewer(KindExam))
      other->refresh(window);
  }
  bool composeCopy(TformMain &window, QTextDocument &buffer) override {
    if (const ExamTopicPage *page = pages.pageFor(window.currentTopic())) {
      if (!page->composeCopy) return false;
      page->composeCopy(buffer);
      return true;
    }
    const auto other = window.kindViewer(KindExam);
    return other && other->composeCopy(window, buffer);
  }
  bool composePrint(TformMain &window, QTextDocument &buffer) override {
    const ExamTopicPage *page = pages.pageFor(window.currentTopic());
    if (!page || !page->composePrint) return false;
    page->composePrint(buffer);
    return true;
  }
  const ExamTopicPages &pages;
};

ExamTopicPages::ExamTopicPages(TformMain &window) : QObject(&window), m_window(window) {
  window.interceptCommand(cmd::kExam, [this] {
    const ExamTopicPage *page = pageFor(m_window.currentTopic());
    if (!page || !page->start) return false;
    page->start();
    return true;
  });
  connect(&window, &TformMain::readAloud, this, [this](unsigned char kind) {
    if (kind != KindExam) return;
    if (const ExamTopicPage *page = pageFor(m_window.currentTopic()); page && page->announcement)
      if (const QString text = page->announcement(); !text.isEmpty()) SpeakText(text);
  });
}

void ExamTopicPages::add(ExamTopicPage page) {
  m_window.addViewerPage(page.widget);
  if (m_tables.insert(page.table.toUpper()).second)
    m_window.setViewer(KindExam, page.table, std::make_shared<ExamTopicViewer>(*this));
  QPointer<QWidget> widget(page.widget);
  m_pages.emplace_back(std::move(page), widget);
}

const ExamTopicPage *ExamTopicPages::pageFor(const TNodeData *topic) const {
  if (!topic || topic->Kind != KindExam) return nullptr;
  const ExamTopicPage *found = nullptr;
  for (const auto &[page, widget] : m_pages) {
    if (!widget || page.table.compare(topic->TableName, Qt::CaseInsensitive) != 0) continue;
    if (page.topicId.isEmpty() && !found) found = &page;
    if (!page.topicId.isEmpty() && page.topicId.compare(topic->TopicId, Qt::CaseInsensitive) == 0) return &page;
  }
  return found;
}

}  // namespace

void installExamTopicPage(TformMain &window, ExamTopicPage page) {
  ExamTopicPages *pages = window.parts().find<ExamTopicPages>();
  if (!pages) {
    pages = new ExamTopicPages(window);
    window.parts().provide(*pages);
  }
  pages->add(std::move(page));
}

}  // namespace vl
