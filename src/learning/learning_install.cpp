#include "shell/command_names.h"
#include "learning/learning_install.h"

#include <QPointer>

#include <memory>

#include "learning/dialog_look.h"
#include "learning/exam_launcher.h"
#include "learning/exam_window.h"
#include "learning/instructions_window.h"
#include "learning/list_page.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"

namespace vl {

namespace {

struct ListViewerHandle : TopicViewer {
  explicit ListViewerHandle(ListPage *page) : page(page) {}
  void showTopic(TformMain &window, const QModelIndex &, TNodeData &topic) override {
    if (!page) return;
    DialogLook look;
    look.font = window.font();
    look.flat = window.settings().flat;
    look.soundsOn = window.settings().soundsEnabled;
    look.giveInstructions = window.settings().giveInstructions;
    setDialogLook(look);
    page->showTopic(topic);
  }
  void clear(TformMain &) override {
    if (page) page->clear();
  }
  void refresh(TformMain &) override {
    if (page) page->refresh();
  }
  bool composeCopy(TformMain &, QTextDocument &buffer) override {
    if (page) page->composeCopy(buffer);
    return true;
  }
  QPointer<ListPage> page;
};

}  // namespace

LearningPage installLearning(TformMain &window) {
  LearningPage page;
  page.list = new ListPage(window);
  page.launcher = new ExamLauncher(window, *page.list, [&window](const QString &anchor) {
    if (window.hooks().setPendingAnchor) window.hooks().setPendingAnchor(anchor);
  });
  window.parts().provide(*page.list);
  window.parts().provide(*page.launcher);
  auto handle = std::make_shared<ListViewerHandle>(page.list);
  window.setViewer(KindGame, handle);
  window.setViewer(KindExam, handle);
  ExamLauncher *launcher = page.launcher;
  window.setCommandHandler(cmd::kExam, [launcher] { launcher->startExam(); });
  window.setCommandHandler(cmd::kGame, [launcher] { launcher->startGame(); });
  window.hooks().closeExamWindow = [launcher](const QString &question) { return launcher->closeExam(question); };
  ListPage *list = page.list;
  window.setCommandHandler(cmd::kInstructions, [list] { list->showInstructions(); });
  // actionSpeech on the list page reads the winner's announcement (empty while another page of
  // these kinds is shown: the list is cleared with every topic).
  QObject::connect(&window, &TformMain::readAloud, list, [list](unsigned char kind) {
    if ((kind == KindGame || kind == KindExam) && !list->announcement().trimmed().isEmpty())
      SpeakText(list->announcement());
  });
  // A new text size reaches the instructions window too.
  QObject::connect(&window, &TformMain::textSizeChanged, list, [list](int level) {
    if (TfrmInstructions *instructions = list->instructions()) instructions->setTextSize(level);
  });
  return page;
}

}  // namespace vl
