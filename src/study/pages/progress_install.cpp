#include "study/pages/progress_install.h"

#include <QPointer>
#include <QTextDocument>

#include <memory>

#include "shell/command_names.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"
#include "shell/topic_tree.h"
#include "study/pages/progress_page.h"
#include "viewers/text/copy_print.h"

namespace vl {

namespace {

bool isProgress(const TNodeData *topic) {
  return topic && topic->Kind == KindExam &&
         topic->TopicId.compare(QLatin1String(kProgressTopicId), Qt::CaseInsensitive) == 0;
}

// The exam kind's viewer: the progress topic gets its page, every other exam the viewer before.
struct ProgressViewer : TopicViewer {
  ProgressViewer(std::shared_ptr<TopicViewer> previous, ProgressPage *page)
      : previous(std::move(previous)), page(page) {}
  void showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) override {
    if (!isProgress(&topic)) {
      if (previous) previous->showTopic(window, node, topic);
      return;
    }
    if (!page) return;
    page->show();
    CommandRules &rules = window.rules();
    for (const char *name : {cmd::kSearch, cmd::kSearchNext, cmd::kShowSet, cmd::kExam, cmd::kGame, cmd::kCopySel})
      rules.setEnabled(QLatin1String(name), false);
    for (const char *name : {cmd::kPrint, cmd::kCopyAll, cmd::kLocate, cmd::kSpeech})  // speech: the readiness
      rules.setEnabled(QLatin1String(name), true);
    window.syncCommands();
    window.showViewerPage(page->widget());
  }
  void clear(TformMain &window) override {
    if (previous) previous->clear(window);
  }
  void refresh(TformMain &window) override {
    if (!isProgress(window.currentTopic())) {
      if (previous) previous->refresh(window);
    } else if (page) {
      page->show();
    }
  }
  void applyTextSize(TformMain &window, int level) override {
    if (previous) previous->applyTextSize(window, level);
  }
  QString announcement(TformMain &window) const override {
    if (isProgress(window.currentTopic())) return page ? page->announcement() : QString();
    return previous ? previous->announcement(window) : QString();
  }
  std::shared_ptr<TopicViewer> previous;
  QPointer<ProgressPage> page;
};

ProgressTopics topicsOf(TformMain &window) {
  const auto data = [&window](const QString &id) { return window.contents().nodeData(window.contents().nodeById(id)); };
  // A topic that cannot be marked read (a catalogue) or is missing is not asked to be read.
  return {[data](const QString &id) {
            const TNodeData *topic = data(id);
            return !topic || !topic->CanRevise || topic->ReadState == 1;
          },
          [&window](const QString &id) {
            const QModelIndex node = window.contents().nodeById(id);
            return node.isValid() ? node.data(Qt::DisplayRole).toString() : id;
          },
          [&window](const QString &id) {
            const QModelIndex node = window.contents().nodeById(id);
            if (node.isValid()) window.selectNode(node, true);
          }};
}

}  // namespace

ProgressPage *installProgress(TformMain &window, study::LearnerRecord &record, CopyPrint &copyPrint) {
  auto *page = new ProgressPage(window.tables(), record, topicsOf(window), &window);
  window.addViewerPage(page->widget());
  window.setViewer(KindExam, std::make_shared<ProgressViewer>(window.viewer(KindExam), page));
  auto &read = window.hooks().readAloud[KindExam];
  read = [previous = read, page](TformMain &w) {
    if (!isProgress(w.currentTopic())) {
      if (previous) previous(w);
    } else {
      SpeakText(page->announcement());
    }
  };
  const auto shown = [&window, page] { return isProgress(window.currentTopic()) && page->widget()->isVisible(); };
  copyPrint.composeListCopy = [previous = copyPrint.composeListCopy, shown, page](QTextDocument &buffer) {
    if (shown())
      page->composeCopy(buffer);
    else if (previous)
      previous(buffer);
  };
  copyPrint.composePagePrint = [shown, page](QTextDocument &buffer) {
    if (!shown()) return false;
    page->composePrint(buffer);
    return true;
  };
  return page;
}

}  // namespace vl
