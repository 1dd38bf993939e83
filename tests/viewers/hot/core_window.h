#pragma once
// A main window on the built core module with the text and hot image pages installed.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "common/message_box.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "support/main_window.h"
#include "support/qt_application.h"
#include "viewers/hot/hot_viewer.h"
#include "viewers/hot/hot_viewer_install.h"
#include "viewers/text/text_viewer.h"
#include "viewers/text/text_viewer_install.h"

namespace vltest {

class CoreWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    window = coreModuleWindow(dir.path());
    if (!window) GTEST_SKIP() << "core module not built";
    page = vl::installTextPage(*window);
    page.text->beep = [this] { ++beeps; };
    hot = vl::installHotPage(*window);
    hot->reportError = [this](const QString &message) { errors << message; };
    vl::setEventSoundPlayer([this](const QString &name) { sounds << name; });
    startWindow(*window, QSize(1000, 700));
    ASSERT_EQ(window->state(), vl::TformMain::StateReady);
    ASSERT_TRUE(boxes.requests().isEmpty());
  }
  void TearDown() override { vl::setEventSoundPlayer({}); }

  QModelIndex nodeWithId(const QString &id) const {
    const vl::TopicTree &tree = window->contents();
    for (QModelIndex node = tree.firstNode(); node.isValid(); node = tree.nextNode(node))
      if (tree.nodeData(node) && tree.nodeData(node)->TopicId == id) return node;
    return {};
  }
  // The link of the shown text whose display text is `display`, -1 when none.
  int linkOf(const QString &display) const {
    const auto &links = page.text->links();
    for (size_t i = 0; i < links.size(); ++i)
      if (links[i].displayText == display) return int(i);
    return -1;
  }

  QTemporaryDir dir;
  vl::ScopedMessageRecorder boxes;
  std::unique_ptr<vl::TformMain> window;
  vl::TextPage page;
  vl::THotViewer *hot = nullptr;
  QStringList sounds;
  QStringList errors;
  int beeps = 0;
};

}  // namespace vltest
