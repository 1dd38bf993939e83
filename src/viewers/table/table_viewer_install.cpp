#include "shell/command_names.h"
#include "viewers/table/table_viewer_install.h"

#include <QPointer>

#include <memory>

#include "shell/form_main.h"
#include "viewers/text/navigation.h"
#include "shell/node_data.h"
#include "viewers/table/table_viewer.h"
#include "viewers/text/copy_print.h"
#include "viewers/text/text_viewer.h"
#include "viewers/text/text_viewer_install.h"

namespace vl {

namespace {

struct TableViewerHandle : TopicViewer {
  explicit TableViewerHandle(TableViewer *viewer) : viewer(viewer) {}
  // The window drops its viewers before its other members; the page's widgets go later.
  ~TableViewerHandle() override {
    if (viewer) viewer->detachFromWindow();
  }
  void showTopic(TformMain &, const QModelIndex &node, TNodeData &topic) override {
    if (viewer) viewer->showTopic(node, topic);
  }
  void clear(TformMain &) override {
    if (viewer) viewer->clear();
  }
  QPointer<TableViewer> viewer;
};

// Runs `mine` on table topics and the behaviour installed before on the others.
void chainForTables(TformMain &window, const QString &command, std::function<void()> mine) {
  std::function<void()> previous = window.commandHandler(command);
  window.setCommandHandler(command, [&window, previous, mine] {
    if (window.viewerKind() == KindTable)
      mine();
    else if (previous)
      previous();
  });
}

}  // namespace

TableViewer *installTablePage(TformMain &window, const TextPage &text) {
  auto *viewer = new TableViewer(window, text.text);
  window.setViewer(KindTable, std::make_shared<TableViewerHandle>(viewer));
  QPointer<TableViewer> guard(viewer);
  if (text.navigation)
    text.navigation->keepTableView = [guard](TNodeData &topic) {
      if (guard) guard->keepView(topic);
    };
  if (text.text)
    text.text->tableSearch = [guard](const QString &initial) {
      if (guard) guard->openFindDialog(initial);
    };
  if (text.copyPrint) {
    text.copyPrint->composeTableCopy = [guard](QTextDocument &buffer) {
      if (guard) guard->composeCopy(buffer);
    };
    text.copyPrint->copyTableSelection = [guard] {
      if (guard) guard->copySelection();
    };
    text.copyPrint->composeTablePrint = [guard](QTextDocument &buffer, bool wholeTable) {
      if (guard) guard->composePrint(buffer, wholeTable);
    };
  }
  chainForTables(window, cmd::kSpeech, [guard] {
    if (guard) guard->speak();
  });
  window.setCommandHandler(cmd::kShowSet, [guard] {
    if (guard && guard->showSignSet) guard->showSignSet();
  });
  return viewer;
}

}  // namespace vl
