#include "shell/command_names.h"
#include "viewers/table/table_viewer_install.h"

#include <QPointer>

#include <memory>

#include "shell/event_sound.h"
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

// The text page's commands on table topics (find, copy, print) and the kept table view.
void plugIntoTextPage(TformMain &window, QPointer<TableViewer> guard) {
  window.parts().use<TextViewer>([guard](TextViewer &text) {
    if (guard) guard->setTextViewer(&text);
    text.tableSearch = [guard](const QString &initial) {
      if (guard) guard->openFindDialog(initial);
    };
  });
  window.parts().use<Navigation>([guard](Navigation &navigation) {
    navigation.keepTableView = [guard](TNodeData &topic) {
      if (guard) guard->keepView(topic);
    };
  });
  window.parts().use<CopyPrint>([guard](CopyPrint &copyPrint) {
    copyPrint.composeTableCopy = [guard](QTextDocument &buffer) {
      if (guard) guard->composeCopy(buffer);
    };
    copyPrint.copyTableSelection = [guard] {
      if (guard) guard->copySelection();
    };
    copyPrint.composeTablePrint = [guard](QTextDocument &buffer, bool wholeTable) {
      if (guard) guard->composePrint(buffer, wholeTable);
    };
  });
}

}  // namespace

TableViewer *installTablePage(TformMain &window) {
  auto *viewer = new TableViewer(window);
  window.setViewer(KindTable, std::make_shared<TableViewerHandle>(viewer));
  window.parts().provide(*viewer);
  viewer->playWave = [](const QByteArray &wave) { PlayWave(wave); };
  QPointer<TableViewer> guard(viewer);
  plugIntoTextPage(window, guard);
  // actionSpeech on a table topic reads the record shown (the speech subsystem reads the others).
  window.interceptCommand(cmd::kSpeech, [&window, guard] {
    if (window.viewerKind() != KindTable) return false;
    if (guard) guard->speak();
    return true;
  });
  window.setCommandHandler(cmd::kShowSet, [guard] {
    if (guard && guard->showSignSet) guard->showSignSet();
  });
  return viewer;
}

}  // namespace vl
