// "Meu progresso" in the main window on the core module: its topic shows the page (the simulado's
// topic still shows the simulado), and the window's copy and print commands take the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include "common/message_box.h"
#include "shell/command_names.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "shell/node_data.h"
#include "shell/shell_parts.h"
#include "shell/topic_tree.h"
#include "study/pages/progress_install.h"
#include "study/pages/progress_page.h"
#include "study/pages/simulado_page.h"
#include "study/pages/study_install.h"
#include "support/main_window.h"
#include "support/qt_application.h"
#include "viewers/text/copy_print.h"
#include "viewers/text/text_viewer_install.h"

namespace vl {
namespace {

// Builds the main window on the core module in a temporary folder, or skips when it can't, then
// installs the text page, the study part and the progress page. It finds the ProgressPage among
// the window's parts before starting the window. select looks a topic up by id, failing if it is
// absent, and selects it. The test shows that the progress topic brings up only the progress page,
// with copy, print and speech enabled and the exam command off. It also shows that print reaches
// the text page's printDialog hook once, and that selecting SIMU0001 restores the simulado page
// and its own copy.
class ProgressInstallTest : public testing::Test {
 protected:
  void SetUp() override {
    vltest::application();
    window = vltest::coreModuleWindow(dir.path());
    if (!window) GTEST_SKIP() << "core module not built";
    text = installTextPage(*window);
    simulado = installStudy(*window);
    installProgress(*window);
    progress = window->parts().find<ProgressPage>();
    ASSERT_NE(progress, nullptr);
    vltest::startWindow(*window, QSize(1100, 800));
    ASSERT_EQ(window->state(), TformMain::StateReady);
  }

  void select(const char *id) {
    const QModelIndex node = window->contents().nodeById(QLatin1String(id));
    ASSERT_TRUE(node.isValid()) << id;
    window->selectNode(node, true);
  }

  ScopedMessageRecorder boxes{true};
  QTemporaryDir dir;
  std::unique_ptr<TformMain> window;
  TextPage text;
  SimuladoPage *simulado = nullptr;
  ProgressPage *progress = nullptr;
};

TEST_F(ProgressInstallTest, TopicShowsThePageAndCopyAndPrintTakeIt) {
  select(kProgressTopicId);
  ASSERT_TRUE(progress->widget()->isVisible());
  EXPECT_FALSE(simulado->widget()->isVisible());
  EXPECT_EQ(progress->figures().subjects.size(), 6u);  // the six question tables of the module
  EXPECT_TRUE(window->rules().enabled(QLatin1String(cmd::kCopyAll)));
  EXPECT_TRUE(window->rules().enabled(QLatin1String(cmd::kPrint)));
  EXPECT_TRUE(window->rules().enabled(QLatin1String(cmd::kSpeech)));
  EXPECT_FALSE(window->rules().enabled(QLatin1String(cmd::kExam)));  // no simulado starts from here

  window->action(cmd::kCopyAll)->trigger();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Meu progresso\n")))
      << qPrintable(QApplication::clipboard()->text());
  int dialogs = 0;
  text.copyPrint->printDialog = [&dialogs](QPrinter &, bool selectionAvailable, bool &) {
    EXPECT_FALSE(selectionAvailable);
    ++dialogs;
    return false;  // cancelled
  };
  window->action(cmd::kPrint)->trigger();
  EXPECT_EQ(dialogs, 1);

  select("SIMU0001");  // the simulado keeps its page, and copy takes the simulado's page
  EXPECT_TRUE(simulado->widget()->isVisible());
  EXPECT_FALSE(progress->widget()->isVisible());
  window->action(cmd::kCopyAll)->trigger();
  QTextDocument simuladoCopy;
  simulado->composeCopy(simuladoCopy);
  const QString firstLine = simuladoCopy.toPlainText().section(u'\n', 0, 0);
  ASSERT_FALSE(firstLine.isEmpty());
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(firstLine)) << qPrintable(QApplication::clipboard()->text());
}

}  // namespace
}  // namespace vl
