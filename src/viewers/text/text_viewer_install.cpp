#include "viewers/text/text_viewer_install.h"

#include <memory>

#include "viewers/text/copy_print.h"
#include "shell/form_main.h"
#include "viewers/text/navigation.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"
#include "viewers/text/text_viewer.h"

namespace vl {

namespace {

// The window owns the viewer through its viewer table; the QObject parent must not delete it too.
struct ViewerHandle : TopicViewer {
  explicit ViewerHandle(TextViewer *viewer) : viewer(viewer) {}
  void showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) override {
    if (viewer) viewer->showTopic(window, node, topic);
  }
  void clear(TformMain &window) override {
    if (viewer) viewer->clear(window);
  }
  void refresh(TformMain &window) override {
    if (viewer) viewer->refresh(window);
  }
  QPointer<TextViewer> viewer;
};

}  // namespace

TextPage installTextPage(TformMain &window) {
  TextPage page;
  page.text = new TextViewer(window);
  page.navigation = new Navigation(window, *page.text);
  page.copyPrint = new CopyPrint(window);
  page.copyPrint->linkAddress = [viewer = QPointer<TextViewer>(page.text)](int n) {
    if (!viewer || n < 0 || n >= int(viewer->links().size())) return QString();
    const TAutoLinkData &data = viewer->links()[size_t(n)].data;
    return data.kind == LinkExternal ? data.target : QString();
  };
  window.setViewer(KindText, std::make_shared<ViewerHandle>(page.text));
  Navigation *navigation = page.navigation;
  page.text->speechAvailable = [] { return SpeechAvailable(); };
  window.hooks().setPendingAnchor = [text = QPointer<TextViewer>(page.text)](const QString &anchor) {
    if (text) text->setPendingAnchor(anchor);
  };
  window.parts().provide(*page.text);
  window.parts().provide(*page.navigation);
  window.parts().provide(*page.copyPrint);
  QObject::connect(&window, &TformMain::leavingTopic, navigation,
                   [navigation](const QModelIndex &left) { navigation->LeaveTopic(left); });
  QObject::connect(&window, &TformMain::topicShown, navigation,
                   [navigation](const QModelIndex &node) { navigation->BuildParentsLine(node); });
  window.hooks().historyEmpty = [navigation] { return navigation->history().empty(); };
  return page;
}

}  // namespace vl
