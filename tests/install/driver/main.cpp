// Plays a learner's session on an installed program's files, offscreen, for the install test:
//   install_session PROGRAM write   marks the first text topic read, writes a comment on it,
//                                   adds it to the favorites and closes the window;
//   install_session PROGRAM check   starts again and checks that all three came back.
// PROGRAM is the installed program file: the core module and the user's data folder are found
// from it as the program finds them. Prints the settings file's path; exit status 0 on success.
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

#include <cstdio>

#include "shell/command_names.h"
#include "common/message_box.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "userdata/trail/comment_window.h"
#include "userdata/trail/user_trail.h"
#include "viewers/text/text_viewer_install.h"

namespace {

const QString kComment = QStringLiteral("Revisar antes da prova");

int fail(const QString &why) {
  std::fprintf(stderr, "install_session: %s\n", qPrintable(why));
  return 1;
}

// The first text topic that takes a read mark.
QModelIndex firstTextTopic(const vl::TopicTree &tree) {
  for (QModelIndex node = tree.firstNode(); node.isValid(); node = tree.nextNode(node))
    if (const vl::TNodeData *data = tree.nodeData(node); data && data->Kind == vl::KindText && data->CanRevise)
      return node;
  return {};
}

bool trigger(vl::TformMain &window, const char *command) {
  QAction *action = window.action(QLatin1String(command));
  if (!action || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

int write(vl::TformMain &window, vl::UserTrail &trail) {
  window.selectNode(firstTextTopic(window.contents()), true);
  if (!trigger(window, vl::cmd::kSetReaded)) return fail(QStringLiteral("cannot mark the topic read"));
  if (!trigger(window, vl::cmd::kAddToFavorites)) return fail(QStringLiteral("cannot add the topic to the favorites"));
  if (!trigger(window, vl::cmd::kDoComment) || !trail.commentWindow()) return fail(QStringLiteral("no comment window"));
  trail.commentWindow()->memo()->setPlainText(kComment);
  return window.close() ? 0 : fail(QStringLiteral("the window refused to close"));
}

int check(vl::TformMain &window) {
  const vl::TNodeData *topic = window.contents().nodeData(firstTextTopic(window.contents()));
  if (!topic) return fail(QStringLiteral("no text topic"));
  int result = 0;
  if (topic->ReadState != 1) result = fail(QStringLiteral("the read mark was not kept"));
  if (!topic->InFavorites) result = fail(QStringLiteral("the favorite was not kept"));
  if (topic->Comment != kComment) result = fail(QStringLiteral("the comment was not kept: ") + topic->Comment);
  window.close();
  return result;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vialume"));  // the program's data folder
  const QStringList args = app.arguments();
  if (args.size() != 3 || (args[2] != u"write" && args[2] != u"check"))
    return fail(QStringLiteral("usage: install_session PROGRAM write|check"));
  vl::ScopedMessageRecorder boxes;
  vl::MainWindowOptions options;
  options.programPath = args[1];
  options.databaseFactory = vl::moduleDatabaseFactory();
  options.singleInstanceCheck = false;
  vl::TformMain window(options);
  vl::installTextPage(window);
  vl::UserTrail *trail = vl::installUserTrail(window);
  window.show();
  window.runInitialisation();
  std::printf("%s\n", qPrintable(window.settingsPath()));
  if (window.modules().empty())
    return fail(QStringLiteral("the core module was not loaded from ") + window.coreModulePath());
  const int result = args[2] == u"write" ? write(window, *trail) : check(window);
  for (const vl::MessageRequest &box : boxes.requests()) std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
  return boxes.requests().isEmpty() ? result : 1;
}
