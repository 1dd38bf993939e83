#include "study/pages/progress_install.h"

#include <QTextDocument>

#include "shell/command_names.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/shell_parts.h"
#include "shell/topic_tree.h"
#include "study/pages/exam_topic_page.h"
#include "study/pages/progress_page.h"
#include "study/pages/record_holder.h"
#include "study/pages/simulado_bank.h"

namespace vl {

namespace {

ProgressTopics topicsOf(TformMain &window);

// The progress topic's commands: copy, print, locate and reading aloud (its readiness); no search,
// sign set, exam, game or copy of a selection.
void enableProgressCommands(TformMain &window) {
  CommandRules &rules = window.rules();
  for (const char *name : {cmd::kSearch, cmd::kSearchNext, cmd::kShowSet, cmd::kExam, cmd::kGame, cmd::kCopySel})
    rules.setEnabled(QLatin1String(name), false);
  for (const char *name : {cmd::kPrint, cmd::kCopyAll, cmd::kLocate, cmd::kSpeech})
    rules.setEnabled(QLatin1String(name), true);
  window.syncCommands();
}

void installProgressPage(TformMain &window, study::LearnerRecord &record) {
  auto *page = new ProgressPage(window.tables(), record, topicsOf(window), &window);
  window.parts().provide(*page);
  installExamTopicPage(window, {kSimuladoTable,
                                QLatin1String(kProgressTopicId),
                                page->widget(),
                                [&window, page] {
                                  page->show();
                                  enableProgressCommands(window);
                                },
                                [page] { page->show(); },
                                {},
                                [page] { return page->announcement(); },
                                [page](QTextDocument &buffer) { page->composeCopy(buffer); },
                                [page](QTextDocument &buffer) { page->composePrint(buffer); }});
}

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

void installProgress(TformMain &window) {
  window.parts().use<RecordHolder>([&window](RecordHolder &holder) { installProgressPage(window, holder.record); });
}

}  // namespace vl
