#include "viewers/hot/hot_viewer_install.h"

#include <QImage>
#include <QPointer>

#include <memory>

#include "controls/hot_image.h"
#include "shell/form_main.h"
#include "viewers/text/copy_print.h"
#include "viewers/text/navigation.h"
#include "shell/node_data.h"
#include "viewers/hot/hot_viewer.h"
#include "viewers/text/text_viewer.h"

namespace vl {

namespace {

// The window owns the viewer through its viewer table; the QObject parent must not delete it too.
struct HotViewerHandle : TopicViewer {
  explicit HotViewerHandle(THotViewer *viewer) : viewer(viewer) {}
  void showTopic(TformMain &window, const QModelIndex &node, TNodeData &topic) override {
    if (viewer) viewer->showTopic(window, node, topic);
  }
  void clear(TformMain &window) override {
    if (viewer) viewer->clear(window);
  }
  QPointer<THotViewer> viewer;
};

// The hot image page shows its text through the text viewer's link resolution.
THotViewer *installHotPageOver(TformMain &window, TextViewer &text) {
  auto *viewer = new THotViewer(window, text);
  window.setViewer(KindHotImage, std::make_shared<HotViewerHandle>(viewer));
  QPointer<THotViewer> guarded(viewer);
  text.showLegendEntry = [guarded](const QString &code) { return guarded && guarded->ShowLegendCode(code); };
  window.parts().use<CopyPrint>([guarded](CopyPrint &copyPrint) {
    copyPrint.scenePicture = [guarded] {
      if (!guarded || guarded->image()->Picture().isNull()) return QImage();
      const HotPicture &picture = guarded->image()->Picture();
      return picture.rendered(picture.size().scaled(QSize(640, 480), Qt::KeepAspectRatio));
    };
  });
  window.parts().use<Navigation>([guarded](Navigation &navigation) {
    navigation.keepHotImageView = [guarded](TNodeData &topic) {
      if (guarded) guarded->keepViewState(topic);
    };
  });
  return viewer;
}

}  // namespace

THotViewer *installHotPage(TformMain &window) {
  if (TextViewer *text = window.parts().find<TextViewer>()) return installHotPageOver(window, *text);
  window.parts().use<TextViewer>([&window](TextViewer &text) { installHotPageOver(window, text); });
  return nullptr;
}

}  // namespace vl
