#include "shell/command_names.h"
#include "viewers/signset/sign_set_install.h"

#include <QAction>
#include <QPointer>

#include "common/text_utils.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/orvanto_module.h"
#include "shell/text_size_follow.h"
#include "viewers/signset/sign_set_window.h"
#include "viewers/table/table_topic_rules.h"
#include "viewers/table/table_viewer.h"

namespace vl {

TfrmSet *signSetWindow(TformMain &window) {
  return window.findChild<TfrmSet *>(QStringLiteral("frmSet"), Qt::FindDirectChildrenOnly);
}

namespace {

void plugSignSet(TformMain &window, TableViewer &viewer) {
  viewer.showSignSet = [&window] {
    const TNodeData *topic = window.currentTopic();
    if (!topic || topic->Kind != KindTable || topic->TableName.isEmpty() || window.modules().empty()) return;
    TfrmSet *set = signSetWindow(window);
    if (!set) {
      auto *module = dynamic_cast<OrvantoModule *>(window.modules().front().database.get());
      if (!module) return;
      set = new TfrmSet(window, &module->database());
      set->setParent(&window, Qt::Window);  // freed with the main window, its own taskbar button
      QString caption = window.action(cmd::kShowSet)->text();
      set->setWindowTitle(CleanCaption(caption, true));
      followTextSize(window, set);
    }
    const auto fields = tableFieldItems(topic->FieldList);
    try {
      set->ShowSignSet(topic->TableName, fields[0], fields[1], topic->TopicId, topic->SetOrder);
    } catch (const std::exception &) {
      return;  // a table that cannot be opened shows no set
    }
    PlayEventSound(QStringLiteral("WIN_OPEN"));
    set->show();
    set->raise();
    set->activateWindow();
  };
}

}  // namespace

void installSignSet(TformMain &window) {
  window.parts().use<TableViewer>([&window](TableViewer &viewer) { plugSignSet(window, viewer); });
}

}  // namespace vl
