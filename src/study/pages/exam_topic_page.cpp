#include "study/pages/exam_topic_page.h"

#include <QPointer>
#include <QWidget>

#include <memory>

#include "shell/command_names.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"

namespace vl {

namespace {

struct ExamTopicViewer : TopicViewer {
  ExamTopicViewer(std::shared_ptr<TopicViewer> previous, ExamTopicPage page)
      : previous(std::move(previous)), page(std::move(page)), widget(this->page.widget) {}
  void showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) override {
    if (!page.owns(&topic)) {
      if (previous) previous->showTopic(window, node, topic);
    } else if (widget) {
      page.show();
      window.showViewerPage(widget);
    }
  }
  void clear(TformMain &window) override {
    if (previous) previous->clear(window);
  }
  void refresh(TformMain &window) override {
    if (page.owns(window.currentTopic())) {
      if (widget) page.refresh();
    } else if (previous) {
      previous->refresh(window);
    }
  }
  void applyTextSize(TformMain &window, int level) override {
    if (previous) previous->applyTextSize(window, level);
  }
  QString announcement(TformMain &window) const override {
    if (page.owns(window.currentTopic())) return widget ? page.announcement() : QString();
    return previous ? previous->announcement(window) : QString();
  }
  std::shared_ptr<TopicViewer> previous;
  ExamTopicPage page;
  QPointer<QWidget> widget;
};

}  // namespace

void installExamTopicPage(TformMain &window, ExamTopicPage page) {
  window.addViewerPage(page.widget);
  window.setViewer(KindExam, std::make_shared<ExamTopicViewer>(window.viewer(KindExam), page));
  const auto previousExam = window.commandHandler(cmd::kExam);
  window.setCommandHandler(cmd::kExam, [&window, owns = page.owns, start = page.start, previousExam] {
    if (owns(window.currentTopic()))
      start();
    else if (previousExam)
      previousExam();
  });
  auto &read = window.hooks().readAloud[KindExam];
  read = [previous = read, owns = page.owns, announcement = page.announcement](TformMain &w) {
    if (!owns(w.currentTopic())) {
      if (previous) previous(w);
    } else if (const QString text = announcement(); !text.isEmpty()) {
      SpeakText(text);
    }
  };
}

}  // namespace vl
