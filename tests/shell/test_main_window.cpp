/*
 * Drives the main shell window through Google Test, from building it over a temporary program
 * folder to closing it. Every fixture test builds a TformMain from a fake module factory,
 * optionally writes the core module file and a settings file first, then works the window through
 * its actions, tree, pages and hooks. Message boxes are captured by a recorder rather than shown,
 * so each test can assert on the exact box requests. RecordingViewer stands in for a text viewer:
 * it records which topics it was asked to show and how often it was cleared. A few plain tests
 * cover the secondary windows and the ShellParts registry without a started window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeView>

#include "shell/command_names.h"
#include "common/ini_file.h"
#include "common/message_box.h"
#include "support/fake_module.h"
#include "common/text_utils.h"
#include "common/version_text.h"
#include "shell/about_window.h"
#include "shell/event_sound.h"
#include "shell/module_properties.h"
#include "shell/form_main.h"
#include "shell/heading_page.h"
#include "controls/panel_gradient.h"
#include "shell/node_data.h"
#include "shell/text_size_follow.h"
#include "shell/topic_tree.h"
#include "support/main_window.h"
#include "support/qt_application.h"
#include "support/qt_printers.h"

using namespace vl;
using vltest::topic;

namespace {

// A viewer that shows its page and enables what the text page enables, recording its calls.
struct RecordingViewer : TopicViewer {
  // Titles of the topics passed to showTopic, in call order; tests compare this list to see which
  // viewer received which node.
  QStringList shown;
  // Counts clear calls; the window clears viewers before each topic, so tests only assert lower
  // bounds on this number.
  int clears = 0;
  // Enables the same five commands a text page enables, sets the text-size menu flag, then calls
  // syncCommands so the actions pick up the new rules before the rtf page is made current.
  void showTopic(TformMain &window, const QModelIndex &, TNodeData &data) override {
    shown << data.Title;
    for (const char *name :
         {vl::cmd::kPrint, vl::cmd::kSearch, vl::cmd::kTextSize, vl::cmd::kLocate, vl::cmd::kCopyAll})
      window.rules().setEnabled(QLatin1String(name), true);
    window.rules().setTextSizeMenuEnabled(true);
    window.syncCommands();
    window.showViewerPage(window.page(QStringLiteral("tabSheetRtf")));
  }
  // Only counts; it leaves the window's pages and commands to the window itself.
  void clear(TformMain &) override { ++clears; }
};

// Fixture that owns the temporary program folder and a message-box recorder, so every test starts
// from an empty folder and can see every box request it caused.
class MainWindowTest : public ::testing::Test {
 protected:
  // Builds the application object before anything else and records two paths inside the temporary
  // folder: the program path passed to the window, and the core module file it looks for.
  void SetUp() override {
    vltest::application();
    ASSERT_TRUE(dir.isValid());
    program = dir.filePath(QStringLiteral("VL"));
    core = dir.filePath(QStringLiteral("vl-core.cdb"));
  }
  // Writes a small file at the core path; tests that skip this call get the missing-module error
  // box, as MissingModuleShowsTheFourLineBox checks.
  void writeCore() {
    QFile file(core);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("module");
  }
  // The window as created, before it is shown (its size from the settings file or the default).
  std::unique_ptr<TformMain> create(std::shared_ptr<vltest::FakeModuleData> data, bool singleInstance = false) {
    // Options point at the temporary program path and at a factory that serves the given fake
    // module data; the single-instance check is off unless asked for, so tests can start many
    // windows in a row.
    MainWindowOptions options = vltest::windowOptions(program, vltest::fakeFactory(std::move(data)));
    options.singleInstanceCheck = singleInstance;
    return std::make_unique<TformMain>(options);
  }
  // Same as create, then hands the window to the support helper that starts it; tests that need to
  // act between construction and startup use create instead.
  std::unique_ptr<TformMain> start(std::shared_ptr<vltest::FakeModuleData> data, bool singleInstance = false) {
    auto window = create(std::move(data), singleInstance);
    vltest::startWindow(*window);
    return window;
  }
  // Looks a child up by object name and records a non-fatal failure naming the object when it is
  // missing, so a renamed widget shows up in the test output.
  template <class T>
  T *child(TformMain &window, const char *name) {
    T *found = window.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Reads the enabled state straight from the window's action of that name; the name must be a
  // known command.
  static bool enabled(TformMain &window, const char *name) { return window.action(QLatin1String(name))->isEnabled(); }

  // Removed with all its files when the fixture is destroyed, so settings written at close never
  // reach the next test.
  QTemporaryDir dir;
  QString program, core;
  // Captures message-box requests for the whole test; tests read them back with requests() and
  // choose question answers with setAnswer.
  ScopedMessageRecorder boxes;
};

// Six topics in tree order: the three whose first argument is 1 become the top-level rows, and
// nodeAt(0..5) walks them as Legislação, Código de Trânsito, Sinalização, Placas, Figura,
// Simulado. Two of them carry a table name, which the table-viewer test relies on.
std::shared_ptr<vltest::FakeModuleData> sampleModule() {
  return vltest::moduleWith({topic(1, "Legislação", "", "rtf", "LEGI0001"),
                             topic(2, "Código de Trânsito", "", "rtf", "LEGI0002"), topic(1, "Sinalização", "", "doc"),
                             topic(2, "Placas", "T", "", "PLAC0001", "Placas"), topic(2, "Figura", "", "wmf"),
                             topic(1, "Simulado", "X", "", "EXAM0001", "Placas")});
}

}  // namespace

// A normal start with the core file present: no box, ready state, first top-level node selected,
// and the module identity taken from the fake data.
TEST_F(MainWindowTest, StartsOnTheModuleAndShowsTheTree) {
  writeCore();
  auto data = sampleModule();
  auto window = start(data);
  EXPECT_TRUE(boxes.requests().isEmpty());
  EXPECT_EQ(window->state(), TformMain::StateReady);
  auto *tree = child<QTreeView>(*window, "treeViewMain");
  // Three rows because only the three level-1 topics are top-level; the level-2 topics are
  // children.
  ASSERT_EQ(tree->model()->rowCount(), 3);
  EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QStringLiteral("Legislação"));
  EXPECT_EQ(tree->currentIndex(), tree->model()->index(0, 0));  // the first node is selected
  EXPECT_EQ(window->coreGuid(), data->info.guid);
  EXPECT_EQ(window->coreVersion(), QStringLiteral("1.0.0.3"));
  // These three commands do not depend on any installed subsystem, so they are enabled right after
  // startup.
  for (const char *name : {vl::cmd::kFileProperties, vl::cmd::kQuit, vl::cmd::kRefresh})
    EXPECT_TRUE(enabled(*window, name)) << name;
  // commands whose subsystem is not installed stay disabled
  for (const char *name : {vl::cmd::kDic, vl::cmd::kShowComment, vl::cmd::kCustomize, vl::cmd::kInstall,
                           vl::cmd::kSendSugestion, vl::cmd::kPagConfig})
    EXPECT_FALSE(enabled(*window, name)) << name;
  // Installing a handler is what enables a subsystem command; the empty lambda is enough to flip
  // kDic on.
  window->setCommandHandler(vl::cmd::kDic, [] {});
  EXPECT_TRUE(enabled(*window, vl::cmd::kDic));
  // A fresh start leaves the status message empty and the progress gauge hidden.
  EXPECT_TRUE(child<QLabel>(*window, "panelStatusMsg")->text().isEmpty());
  EXPECT_TRUE(child<QProgressBar>(*window, "panelStatusGauge")->isHidden());
}

// Selects nodes one by one and checks which page each lands on, which viewer kind was chosen and
// which commands follow. Only KindText has a viewer here, so every other kind must fall back to
// the blank page.
TEST_F(MainWindowTest, DispatchesByKindAndAppliesTheBlankPage) {
  writeCore();
  auto window = start(sampleModule());
  auto viewer = std::make_shared<RecordingViewer>();
  window->setViewer(KindText, viewer);
  auto *pages = child<QTabWidget>(*window, "pgCtrlViewers");
  TopicTree &tree = window->contents();
  // The commands the blank page must turn off, taken from the command rules rather than hard-coded
  // so the test follows any change to that list.
  const QStringList blankCommands = CommandRules::blankPageCommands();
  const struct {
    int creation;
    int viewerKind;
    const char *page;
  } cases[] = {{1, KindText, "tabSheetRtf"},
               {2, 0, "tabSheetBlank"},
               {3, 0, "tabSheetBlank"},  // no table viewer installed
               {4, 0, "tabSheetBlank"},
               {0, KindText, "tabSheetRtf"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.creation);
    window->selectNode(tree.nodeAt(c.creation));
    EXPECT_EQ(window->viewerKind(), c.viewerKind);
    EXPECT_EQ(pages->currentWidget()->objectName(), QLatin1String(c.page));
    // On the text page a command is enabled only where the window also reports it available; on
    // the blank page these three stay off.
    for (const char *name : {vl::cmd::kPrint, vl::cmd::kTextSize, vl::cmd::kLocate})
      EXPECT_EQ(window->action(name)->isEnabled(), c.viewerKind == KindText && window->commandAvailable(name)) << name;
    if (c.viewerKind == 0) {
      for (const QString &name : blankCommands) EXPECT_FALSE(window->action(name)->isEnabled()) << name.toStdString();
    }
    // Node 0 is the first node in the tree, so Prior is disabled there only; Next stays enabled
    // because none of the cases selects the last node.
    EXPECT_EQ(enabled(*window, vl::cmd::kNavPrior), c.creation != 0);
    EXPECT_TRUE(enabled(*window, vl::cmd::kNavNext));
  }
  // Only the two rtf nodes reached the viewer, in selection order: Código first (case 1), then
  // Legislação (last case).
  EXPECT_EQ(viewer->shown, (QStringList{"Código de Trânsito", "Legislação"}));
  // At least one clear per selection, five selections in all.
  EXPECT_GE(viewer->clears, 5);
}

// A heading without text of its own shows a generated page listing its children as links, and
// clicking a link selects that child.
TEST_F(MainWindowTest, AHeadingShowsItsChildTopicsAsLinks) {
  writeCore();
  auto window = start(sampleModule());
  TopicTree &tree = window->contents();
  QTextBrowser *heading = window->headingView();
  // Node 2 is Sinalização, whose children are Placas (row 0) and Figura (row 1).
  window->selectNode(tree.nodeAt(2), true);  // "Sinalização": no text of its own
  EXPECT_EQ(child<QTabWidget>(*window, "pgCtrlViewers")->currentWidget()->objectName(),
            QStringLiteral("tabSheetBlank"));
  EXPECT_FALSE(heading->isHidden());
  EXPECT_EQ(child<TBv_PanelGradient>(*window, "bvpgPropTitle")->caption(), QStringLiteral("Sinalização"));
  const QString text = heading->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Sinalização")));
  // Children are listed in tree order, so Placas comes before Figura in the plain text.
  EXPECT_LT(text.indexOf(QStringLiteral("Placas")), text.indexOf(QStringLiteral("Figura")));
  EXPECT_TRUE(heading->toHtml().contains(childLink(1).toString()));
  // childLink(1) names child row 1 of Sinalização, that is Figura, which is nodeAt(4).
  emit heading->anchorClicked(childLink(1));  // the link leads to the child topic
  EXPECT_EQ(window->currentNode(), tree.nodeAt(4));
  // Waits past the tree's selection delay so the switch to Figura has fully run before the heading
  // view is checked.
  QTest::qWait(250);
  EXPECT_TRUE(heading->isHidden());  // a leaf without a viewer keeps the blank page
  // A link that is not a child link yields -1 rather than a row.
  EXPECT_EQ(childRowOf(QUrl(QStringLiteral("https://example.org/1"))), -1);
}

// Two parts: tree selection changes are only shown after a delay and play the open-topic sound;
// the Next and Prior actions step through the tree in order and play the click sound.
TEST_F(MainWindowTest, TreeChangeWaitsForTheDelayAndNavigationWalksTheTree) {
  writeCore();
  auto window = start(sampleModule());
  QStringList opened;
  // Replaces the sound player with a recorder so the test can read which event sounds were asked
  // for; it is reset to an empty player at the end.
  setEventSoundPlayer([&](const QString &name) { opened << name; });
  auto *tree = child<QTreeView>(*window, "treeViewMain");
  QList<QModelIndex> shown;
  QObject::connect(window.get(), &TformMain::topicDisplayed, [&](const QModelIndex &node) { shown << node; });
  tree->setCurrentIndex(window->contents().nodeAt(2));
  // The topic is shown only after the 200 ms delay, so nothing has been emitted right after the
  // selection changes.
  EXPECT_TRUE(shown.isEmpty());  // not before the 200 ms delay
  QTest::qWait(350);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.front(), window->contents().nodeAt(2));
  EXPECT_TRUE(opened.contains(QStringLiteral("OPEN_TOPIC")));

  // leaving a topic in the ready state reaches the history; a selection in state 5 does not
  QList<QModelIndex> left;
  QObject::connect(window.get(), &TformMain::leavingTopic, [&](const QModelIndex &node) { left << node; });
  // In the history state a tree selection is shown but does not emit leavingTopic; the state is
  // back to ready before the delay expires.
  window->setState(TformMain::StateHistory);
  tree->setCurrentIndex(window->contents().nodeAt(0));
  window->setState(TformMain::StateReady);
  EXPECT_TRUE(left.isEmpty());
  QTest::qWait(350);
  EXPECT_EQ(shown.back(), window->contents().nodeAt(0));
  // Leaving node 0 in the ready state is reported once, with the node being left, not the one
  // being entered.
  window->selectNode(window->contents().nodeAt(2));
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left.front(), window->contents().nodeAt(0));

  opened.clear();
  window->action(vl::cmd::kNavNext)->trigger();
  EXPECT_EQ(window->currentNode(), window->contents().nodeAt(3));
  EXPECT_EQ(opened.first(), QStringLiteral("CLICK"));
  // After stepping to Placas (node 3), the Next hint names the following node, Figura.
  EXPECT_EQ(window->action(vl::cmd::kNavNext)->statusTip(), QStringLiteral("Tópico Seguinte: Figura"));
  window->selectNode(window->contents().nodeAt(5));
  // Simulado is the last node, so Next is disabled there.
  EXPECT_FALSE(enabled(*window, vl::cmd::kNavNext));  // the last node
  window->action(vl::cmd::kNavPrior)->trigger();
  EXPECT_EQ(window->currentNode(), window->contents().nodeAt(4));
  setEventSoundPlayer({});
}

// With a 10 pt base font and level 2 as the start, each press of the text-size button steps one
// level down and wraps from 0 to 4.
TEST_F(MainWindowTest, TextSizeButtonStepsAndScalesTheViewerFont) {
  writeCore();
  auto window = start(sampleModule());
  window->setViewer(KindText, std::make_shared<RecordingViewer>());
  window->selectNode(window->contents().nodeAt(0));
  window->setBaseFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  QAction *size = window->action(vl::cmd::kTextSize);
  ASSERT_TRUE(size->isEnabled());
  auto *pages = child<QTabWidget>(*window, "pgCtrlViewers");
  auto *menu = child<QMenu>(*window, "popMenuTextSize");
  QList<int> levels, fontSizes;
  // Each step must also check the popup menu entry whose index equals the new level.
  for (int i = 0; i < 5; ++i) {
    size->trigger();
    levels << window->textSize();
    fontSizes << pages->font().pointSize();
    EXPECT_TRUE(menu->actions().at(window->textSize())->isChecked());
  }
  // Trace of levels and sizes from the 10 pt base: 2 goes to 1 (12 pt), 0 (15 pt), wraps to 4 (7
  // pt), 3 (8 pt) and back to 2 (10 pt).
  EXPECT_EQ(levels, (QList<int>{1, 0, 4, 3, 2}));
  EXPECT_EQ(fontSizes, (QList<int>{12, 15, 7, 8, 10}));
  auto *text = child<QTextBrowser>(*window, "reInfo");
  // The text has its own 20 pt size, which the scaling must apply to as well as to the page font.
  text->setHtml(QStringLiteral("<p><span style='font-size:20pt'>Pare</span></p>"));
  window->selectTextSize(0);
  QTextCursor cursor(text->document());
  cursor.setPosition(1);
  // Level 0 scales by 1.5: 20 pt becomes 30 pt.
  EXPECT_DOUBLE_EQ(cursor.charFormat().fontPointSize(), 30.0);
  window->selectTextSize(4);
  cursor.setPosition(1);
  // Level 4 gives 20 × 2/3 ≈ 13.333 pt, worked from the 20 pt in the loaded html and not from the
  // 30 pt just applied.
  EXPECT_NEAR(cursor.charFormat().fontPointSize(), 13.333, 0.01);  // from the loaded size, not cumulative
}

// A window registered with followTextSize scales its own font, and any child with its own font
// scales from that child's size while keeping other attributes such as bold.
TEST_F(MainWindowTest, OtherWindowsFollowTheTextSizeWithTheirOwnFonts) {
  writeCore();
  auto window = start(sampleModule());
  QWidget other;  // a dictionary-like window: its font and a bold title of its own
  other.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  auto *title = new QLabel(QStringLiteral("Crianças"), &other);
  QFont bold = other.font();
  bold.setBold(true);
  bold.setPointSize(12);
  title->setFont(bold);
  auto *plain = new QLabel(QStringLiteral("texto"), &other);  // inherits
  // From here on every selectTextSize call also rescales `other` and its children.
  followTextSize(*window, &other);
  struct Case {
    int level, window, title;
  } cases[] = {{0, 15, 18}, {4, 7, 8}, {1, 12, 15}, {2, 10, 12}};
  for (const Case &c : cases) {
    window->selectTextSize(c.level);
    EXPECT_EQ(other.font().pointSize(), c.window) << c.level;
    // The plain label has no font of its own, so it follows the window's size.
    EXPECT_EQ(plain->font().pointSize(), c.window) << c.level;
    EXPECT_EQ(title->font().pointSize(), c.title) << c.level;
    EXPECT_TRUE(title->font().bold());
  }
  // A font the window sets itself (new settings) is the size of the default level from then on.
  window->selectTextSize(0);
  // Set while level 0 is selected, this 8 pt font becomes the window's new base size for level 2,
  // so level 0 then gives 8 × 1.5 = 12.
  other.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  window->selectTextSize(2);
  window->selectTextSize(0);
  EXPECT_EQ(other.font().pointSize(), 12);
}

// Tab from the tree must reach the text viewer before the toolbar, and inside the text Tab moves
// between links and Enter follows one.
TEST_F(MainWindowTest, TabLeavesTheTreeForTheViewerAndTheToolBar) {
  writeCore();
  auto window = start(sampleModule());
  window->setViewer(KindText, std::make_shared<RecordingViewer>());
  auto *tree = child<QTreeView>(*window, "treeViewMain");
  auto *text = child<QTextBrowser>(*window, "reInfo");
  window->selectNode(window->contents().nodeAt(0));
  text->setHtml(QStringLiteral("<p>Leia o <a href='1'>Código</a> e as <a href='2'>placas</a>.</p>"));
  // Key events only move focus in the active window, so the window is activated before focusing
  // the tree.
  QApplication::setActiveWindow(window.get());
  tree->setFocus();
  QStringList reached;
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    // Tab inside the text browser moves between links without leaving it, so consecutive repeats
    // of one widget are collapsed to keep the order readable.
    if (reached.isEmpty() || reached.last() != now->objectName()) reached << now->objectName();
  }
  const qsizetype atText = reached.indexOf(QStringLiteral("reInfo"));
  const qsizetype atBar = reached.indexOf(QStringLiteral("toolButtonLocate"));
  // The joined list of reached names is printed on failure, showing the actual Tab order.
  EXPECT_GE(atText, 0) << reached.join(QLatin1Char(' ')).toStdString();
  EXPECT_GT(atBar, atText) << reached.join(QLatin1Char(' ')).toStdString();
  // Inside the text, Tab walks the links and Enter follows the one reached.
  QStringList followed;
  QObject::connect(text, &QTextBrowser::anchorClicked, [&](const QUrl &url) { followed << url.toString(); });
  // The walk above may have left a link selected, so the cursor goes back to the start; the first
  // Tab then reaches the link "1".
  text->moveCursor(QTextCursor::Start);  // the walk above may have left a link reached
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Tab);
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(followed, QStringList{QStringLiteral("1")});
}

// Toggles for the navigation bar, the tree pane and the status bar, each kept in step with its
// action's check mark.
TEST_F(MainWindowTest, NavigationBarTreeAndStatusBarToggles) {
  writeCore();
  auto window = start(sampleModule());
  QAction *nav = window->action(vl::cmd::kShowNavBar);
  nav->trigger();
  // Hiding the bar sets its height to 0; showing it again restores 23.
  EXPECT_EQ(window->navBarHeight(), 0);
  EXPECT_FALSE(nav->isChecked());
  nav->trigger();
  EXPECT_EQ(window->navBarHeight(), 23);
  EXPECT_TRUE(nav->isChecked());
  // 68 is the largest height the bar accepts; 69 is refused and the previous 23 stays.
  window->setNavBarHeight(69);  // refused
  EXPECT_EQ(window->navBarHeight(), 23);
  window->setNavBarHeight(68);
  EXPECT_EQ(window->navBarHeight(), 68);

  QAction *treeToggle = window->action(vl::cmd::kShowTree);
  auto *left = child<QWidget>(*window, "panelMainLeft");
  // The pane width before hiding is remembered and must come back unchanged when the tree is shown
  // again.
  const int width = window->treePaneWidth();
  ASSERT_GT(width, 0);
  treeToggle->trigger();
  EXPECT_EQ(window->treePaneWidth(), 0);
  EXPECT_TRUE(left->isHidden());
  EXPECT_FALSE(treeToggle->isChecked());
  treeToggle->trigger();
  EXPECT_EQ(window->treePaneWidth(), width);
  EXPECT_FALSE(left->isHidden());
  EXPECT_TRUE(treeToggle->isChecked());
  // Hides the tree again so the Locate check below starts from a hidden pane.
  treeToggle->trigger();
  window->action(vl::cmd::kLocate)->setEnabled(true);  // as a viewer would
  // Enables Locate in the command rules too, the way RecordingViewer does, before syncCommands
  // applies them.
  window->rules().setEnabled(vl::cmd::kLocate, true);
  window->syncCommands();
  // Locating a topic needs the tree, so it shows the pane and checks the toggle.
  window->action(vl::cmd::kLocate)->trigger();  // shows the tree again
  EXPECT_TRUE(treeToggle->isChecked());

  QAction *status = window->action(vl::cmd::kShowStatusBar);
  status->trigger();
  EXPECT_FALSE(window->statusBarShown());
  status->trigger();
  EXPECT_TRUE(window->statusBarShown());
}

// Every damaged value of the settings file: the window opens usable and the value written back at
// exit is a sound one. `low`/`high` bound the written value; the window's own state is checked too.
TEST_F(MainWindowTest, DamagedSettingsKeepTheWindowUsableAndAreWrittenBackSound) {
  // Each case writes one damaged settings file, opens a window on it, checks the window and then
  // reads back what close wrote.
  writeCore();
  // All bounds are taken from the primary screen's available area, so the cases hold on any screen
  // size.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    QString file, section, key;
    int low, high;
  };
  // Bounds keep a 240 × 160 window inside the area: left at most right − 239 and top at most
  // bottom − 159. Width and height lie between those minimums and the area size, the navigation
  // bar height in 1..68 (a negative value gives the 23 default), the tree width in 60..half the
  // area width, the tree page in 0..1, and text size −3 becomes 0.
  const QList<Case> cases = {
      {"[MainPos]\nWin.Left=-3000\nWin.Top=-5000\n", "MainPos", "Win.Left", area.left(), area.right() - 239},
      {"[MainPos]\nWin.Left=-3000\nWin.Top=-5000\n", "MainPos", "Win.Top", area.top(), area.bottom() - 159},
      {"[MainPos]\nWin.Left=50000\nWin.Top=40000\n", "MainPos", "Win.Left", area.left(), area.right() - 239},
      {"[MainPos]\nWin.Left=50000\nWin.Top=40000\n", "MainPos", "Win.Top", area.top(), area.bottom() - 159},
      {"[MainPos]\nWin.Width=100000\nWin.Height=2\n", "MainPos", "Win.Width", 240, area.width()},
      {"[MainPos]\nWin.Width=100000\nWin.Height=2\n", "MainPos", "Win.Height", 160, area.height()},
      {"[Persistent]\nNavigationBar.Height=5000\n", "Persistent", "NavigationBar.Height", 1, 68},
      {"[Persistent]\nNavigationBar.Height=-4\n", "Persistent", "NavigationBar.Height", 23, 23},
      {"[MainPos]\nTreesWidth=5000\n", "MainPos", "TreesWidth", 60, area.width() / 2},
      {"[MainPos]\nTreesWidth=-20\n", "MainPos", "TreesWidth", 60, area.width() / 2},
      {"[MainPos]\nTreesWidth=5000\nTreesVisible=1\n", "MainPos", "TreesWidth", 60, area.width() / 2},
      {"[MainPos]\nTreesActive=9\n", "MainPos", "TreesActive", 0, 1},
      {"[Persistent]\nTextSize=-3\n", "Persistent", "TextSize", 0, 0},
  };
  const QString settings = dir.filePath(QStringLiteral("VL.ini"));
  for (const Case &c : cases) {
    const QString what = c.file + " -> " + c.key;
    // Closing writes the settings back, so the file is removed and rewritten before every case,
    // otherwise one case would start from the previous case's output.
    QFile::remove(settings);
    {
      QFile file(settings);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.file.toLatin1());
    }
    auto window = create(sampleModule());
    window->show();
    // Initialisation runs after show so the saved geometry is applied to a shown window;
    // processEvents then lets pending layout settle before the geometry is read.
    window->runInitialisation();
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(window->geometry()))
        << qPrintable(what) << " " << window->geometry().x() << "," << window->geometry().y() << " " << window->width()
        << "x" << window->height() << " min " << window->minimumSizeHint().width() << "x"
        << window->minimumSizeHint().height();
    EXPECT_GE(window->width(), 240) << qPrintable(what);
    EXPECT_GE(window->height(), 160) << qPrintable(what);
    // Whatever height the file held, the bar's height must be one a drag would also accept.
    EXPECT_TRUE(navBarDragAccepted(window->navBarHeight())) << qPrintable(what);
    const int splitterWidth = child<QSplitter>(*window, "splitterMain")->width();
    EXPECT_LE(window->treePaneWidth(), splitterWidth / 2) << qPrintable(what);
    // The viewer side of the splitter keeps a nonzero size, so a large tree width never swallows
    // it.
    EXPECT_GT(child<QSplitter>(*window, "splitterMain")->sizes().value(1), 0) << qPrintable(what);
    window->close();
    IniFile ini(settings);
    ASSERT_TRUE(ini.load());
    // −99999 is read when the key is missing, which fails the low bound, so a value that was not
    // written back counts as a failure.
    const int written = ini.readInteger(c.section, c.key, -99999);
    EXPECT_GE(written, c.low) << qPrintable(what);
    EXPECT_LE(written, c.high) << qPrintable(what);
    EXPECT_TRUE(boxes.requests().isEmpty()) << qPrintable(what);
  }
}

// TreesActive=2 refers to a tab added after construction; because the saved page is applied in
// runInitialisation, the added tab already exists then.
TEST_F(MainWindowTest, ReopensOnAPageAddedAfterTheWindowWasBuilt) {
  writeCore();
  {
    QFile file(dir.filePath(QStringLiteral("VL.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[MainPos]\nTreesActive=2\n");
  }
  auto window = create(sampleModule());
  auto *pages = child<QTabWidget>(*window, "pgCtrlNodes");
  // Adds the third node page between construction and initialisation, in place of the search page.
  pages->addTab(new QWidget, QStringLiteral("Pesquisar"));  // as the search page is installed
  window->show();
  window->runInitialisation();
  EXPECT_EQ(pages->currentIndex(), 2);
}

// Without the core file the window still opens in the ready state with an empty tree, after a
// single error box naming the missing path.
TEST_F(MainWindowTest, MissingModuleShowsTheFourLineBox) {
  auto window = start(sampleModule());
  ASSERT_EQ(boxes.requests().size(), 1);
  const MessageRequest &box = boxes.requests().front();
  EXPECT_EQ(box.kind, MessageKind::Error);
  EXPECT_EQ(box.caption, QStringLiteral("Vialume"));
  // The text is four lines: the message, the full core path, an empty line and the notice that no
  // information will be available.
  EXPECT_EQ(box.text, QStringLiteral("Não encontrei o módulo principal de dados:\n") + core +
                          QStringLiteral("\n\nNenhuma informação estará disponível."));
  EXPECT_EQ(window->contents().rowCount(), 0);
  EXPECT_EQ(window->state(), TformMain::StateReady);
  for (const char *name : {vl::cmd::kDic, vl::cmd::kShowComment, vl::cmd::kFileProperties, vl::cmd::kCustomize})
    EXPECT_FALSE(enabled(*window, name)) << name;
  // Prior and Next buttons on the navigation bar are disabled when there is no tree to walk.
  for (const char *name : {"bvhBtnPrior", "bvhBtnNext"})
    EXPECT_FALSE(child<QWidget>(*window, name)->isEnabled()) << name;
}

// A corrupt table in the module gives one loader box naming the table, an empty tree and no loaded
// modules.
TEST_F(MainWindowTest, DamagedModuleShowsTheLoaderBoxAndAnEmptyTree) {
  writeCore();
  auto data = sampleModule();
  data->corruptTables = {QStringLiteral("Placas")};
  auto window = start(data);
  ASSERT_EQ(boxes.requests().size(), 1);
  EXPECT_EQ(boxes.requests().front().caption, QStringLiteral("Carregador de Módulos"));
  EXPECT_TRUE(boxes.requests().front().text.endsWith(QStringLiteral("A Tabela 'Placas' está corrompida.")));
  EXPECT_EQ(window->contents().rowCount(), 0);
  EXPECT_TRUE(window->modules().empty());
  EXPECT_FALSE(enabled(*window, vl::cmd::kFileProperties));
  // The module identity stays null, so nothing marks this module as verified.
  EXPECT_TRUE(window->coreGuid().isNull());  // not recorded: the next start verifies again
}

// With a first window running under the single-instance check, a second one closes itself during
// initialisation without any box and without loading the tree.
TEST_F(MainWindowTest, SecondInstanceClosesSilently) {
  writeCore();
  auto first = start(sampleModule(), true);
  ASSERT_TRUE(first->isVisible());
  bool secondClosed = false;
  // Built without the fixture's create so singleInstanceCheck keeps its default instead of being
  // turned off.
  auto second = std::make_unique<TformMain>([&] {
    MainWindowOptions options;
    options.programPath = program;
    options.databaseFactory = vltest::fakeFactory(sampleModule());
    return options;
  }());
  QObject::connect(second.get(), &TformMain::closed, [&] { secondClosed = true; });
  second->show();
  second->runInitialisation();
  EXPECT_TRUE(secondClosed);
  EXPECT_FALSE(second->isVisible());
  EXPECT_TRUE(boxes.requests().isEmpty());
  EXPECT_EQ(second->contents().rowCount(), 0);
  // Only the second window closes; the first stays visible.
  EXPECT_TRUE(first->isVisible());
}

// Checks that the named widgets exist, the menu bar order, one action's hints and shortcut, the
// toolbar order, the offline notice and the status-line hint format.
TEST_F(MainWindowTest, StructureMenusHintsAndToolBarOrder) {
  auto window = start(sampleModule());
  for (const char *name : {"panelBack",        "panelMainLeft",     "pgCtrlNodes",
                           "tabSheetContents", "tabSheetFavorites", "treeViewFavorites",
                           "splitterMain",     "panelProperties",   "bvpgPropTitle",
                           "panelImageTopic",  "imageTopicTitle",   "imageTopicComment",
                           "imageTopicState",  "panelPropMain",     "toolBarViewers",
                           "panelViewers",     "tabSheetBlank",     "tabSheetRtf",
                           "tabSheetTable",    "tabSheetList",      "tabSheetHot",
                           "reInfo",           "splitterNav",       "panelPropNav",
                           "bvhBtnPrior",      "reParents",         "bvhBtnNext",
                           "panelStatus",      "panelStatusMsg",    "panelStatusGauge",
                           "panelStatusGrip",  "panelPageBtns",     "toolButtonCopy"})
    EXPECT_NE(window->findChild<QObject *>(QLatin1String(name)), nullptr) << name;
  // Menu captions keep their "&" accelerator markers, so they are compared with them.
  QStringList menus;
  for (QAction *item : window->menuBar()->actions()) menus << item->text();
  EXPECT_EQ(menus, (QStringList{"&Arquivo", "&Editar", "E&xibir", "Fe&rramentas", "Aj&uda"}));
  QAction *print = window->action(vl::cmd::kPrint);
  EXPECT_EQ(print->toolTip(), QStringLiteral("Imprimir"));
  EXPECT_EQ(print->statusTip(), QStringLiteral("Imprime o tópico ativo."));
  EXPECT_EQ(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  // Walks the toolbar in order and writes "|" for each separator, so the expected list also checks
  // where the groups split.
  QStringList bar;
  for (QAction *item : child<QToolBar>(*window, "toolBarViewers")->actions()) {
    if (item->isSeparator()) {
      bar << "|";
      continue;
    }
    QWidget *widget = child<QToolBar>(*window, "toolBarViewers")->widgetForAction(item);
    bar << widget->objectName();
  }
  EXPECT_EQ(bar, (QStringList{"toolButtonBack", "toolButtonAddToFavorites", "toolButtonLocate", "|", "toolButtonPrint",
                              "|", "toolButtonReaded", "toolButtonDoComment", "toolButtonSearch", "toolButtonCopy",
                              "toolButtonShowSet", "|", "toolButtonSectPrior", "toolButtonSectNext", "|",
                              "toolButtonTextSize", "|", "toolButtonSpeech"}));
  EXPECT_EQ(window->offlineNotice(),
            QStringLiteral(
                "Os links externos estão desativados. Para ativar desmarque: 'Trabalhar off-line' do menu Arquivo."));
  // hints reach the status line with a final stop
  QStatusTipEvent tip(QStringLiteral("Sem ponto"));
  QApplication::sendEvent(window.get(), &tip);
  EXPECT_EQ(child<QLabel>(*window, "panelStatusMsg")->text(), QStringLiteral("Sem ponto."));
}

// Working offline makes the web command ask first; answering No opens nothing, so no link sound is
// played.
TEST_F(MainWindowTest, OfflineWebLinkAsksAndNoOpensNothing) {
  auto window = start(sampleModule());
  // Every question from here on is answered No.
  boxes.setAnswer(false);
  QStringList sounds;
  setEventSoundPlayer([&](const QString &name) { sounds << name; });
  window->action(vl::cmd::kWorkOffline)->trigger();
  ASSERT_TRUE(window->action(vl::cmd::kWorkOffline)->isChecked());
  const int before = static_cast<int>(boxes.requests().size());
  window->action(vl::cmd::kVLWeb)->trigger();
  ASSERT_EQ(boxes.requests().size(), before + 1);
  const MessageRequest &box = boxes.requests().back();
  EXPECT_EQ(box.kind, MessageKind::Question);
  EXPECT_TRUE(box.yesIsDefault);
  EXPECT_EQ(box.caption, QStringLiteral("Vialume na Web"));
  // The question ends by asking whether to visit anyway, with Yes as the default button.
  EXPECT_TRUE(box.text.endsWith(QStringLiteral("\n\nMesmo assim, deseja visitar a casa de Vialume agora?")));
  EXPECT_FALSE(sounds.contains(QStringLiteral("LINK")));
  setEventSoundPlayer({});
}

// The web command hands the address to the openWebAddress hook; a false return produces a warning
// box that quotes the address, a true return produces no box.
TEST_F(MainWindowTest, AWebAddressNoProgramOpensIsReported) {
  auto window = start(sampleModule());
  QStringList opened;
  bool canOpen = false;
  window->hooks().openWebAddress = [&](const QString &address) {
    opened << address;
    return canOpen;
  };
  const int before = static_cast<int>(boxes.requests().size());
  window->action(vl::cmd::kVLWeb)->trigger();
  ASSERT_EQ(opened.size(), 1);
  ASSERT_EQ(boxes.requests().size(), before + 1);
  const MessageRequest &box = boxes.requests().back();
  EXPECT_EQ(box.kind, MessageKind::Warning);
  EXPECT_EQ(box.caption, QStringLiteral("Vialume na Web"));
  // The warning quotes the same address the hook received.
  EXPECT_TRUE(box.text.contains(opened.front()));
  canOpen = true;
  window->action(vl::cmd::kVLWeb)->trigger();
  EXPECT_EQ(boxes.requests().size(), before + 1);  // opened: nothing to say
}

// Closing first asks an open game to finish; if it refuses, close fails and user data is not
// saved. Once game and exam both agree, close succeeds and saves once.
TEST_F(MainWindowTest, CloseIsRefusedWhileAGameStaysOpen) {
  writeCore();
  auto window = start(sampleModule());
  QStringList questions;
  bool gameCloses = false;
  window->hooks().closeGameWindow = [&](const QString &question) {
    questions << question;
    return gameCloses;
  };
  int saves = 0;
  // Reports user data as changed whenever asked, so a successful close must request one save.
  QObject::connect(window.get(), &TformMain::askUserDataChanged, [](bool &changed) { changed = true; });
  QObject::connect(window.get(), &TformMain::saveUserDataRequested, [&] { ++saves; });
  // The game refuses, so close returns false before anything is saved.
  EXPECT_FALSE(window->close());
  EXPECT_EQ(questions, QStringList{"O jogo está ativo, deseja finalizá-lo?"});
  EXPECT_EQ(saves, 0);
  gameCloses = true;
  window->hooks().closeExamWindow = [&](const QString &question) {
    questions << question;
    return true;
  };
  EXPECT_TRUE(window->close());
  // The exam question comes after the game question, once the game has agreed.
  EXPECT_EQ(questions.back(), QStringLiteral("Uma prova está sendo realizada, deseja finalizá-la?"));
  EXPECT_EQ(saves, 1);
}

// Checks captions and layout of the module-properties, about and credits windows, plus the about
// command's temporary check mark.
TEST(SecondaryWindows, ModulePropertiesAboutAndCredits) {
  vltest::application();
  // One module row of name and version is passed in; the list shows the version in its second
  // column.
  TfrmModuleProp properties({{QStringLiteral("Vialume - Módulo principal"), QStringLiteral("1.0.0.3")}});
  EXPECT_EQ(properties.windowTitle(), QStringLiteral("Propriedades dos Módulos Instalados"));
  auto *list = properties.findChild<QTreeWidget *>(QStringLiteral("listViewModules"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Módulo"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Versão"));
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("1.0.0.3"));
  auto *ok = properties.findChild<QPushButton *>(QStringLiteral("buttonOk"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("&Ok"));

  MainWindowOptions options;
  options.singleInstanceCheck = false;
  // A window built from default options, with only the single-instance check turned off, is enough
  // to read action captions.
  TformMain window(options);
  EXPECT_EQ(CleanCaption(window.action(vl::cmd::kAbout)->text(), true), QStringLiteral("Sobre"));
  AboutWindow about(QStringLiteral("Sobre"));
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Sobre"));
  about.show();
  auto *description = about.findChild<QLabel *>(QStringLiteral("labelDescription"));
  // The description label is at least as tall as its text needs at its current width, so no line
  // is cut off.
  EXPECT_GE(description->height(), description->heightForWidth(description->width()));  // not clipped
  // the about command shows a check mark only while its window is open
  QAction *aboutCommand = window.action(vl::cmd::kAbout);
  EXPECT_FALSE(aboutCommand->isCheckable());
  bool checkedWhileOpen = false;
  // Triggering the about command blocks while its modal dialog is open, so the state is read from
  // a zero-delay timer that runs inside the dialog's event loop and then accepts the dialog.
  QTimer::singleShot(0, [&] {
    checkedWhileOpen = aboutCommand->isChecked();
    if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget())) open->accept();
  });
  aboutCommand->trigger();
  EXPECT_TRUE(checkedWhileOpen);
  // The check mark is only put on while the window is open; afterwards the action is no longer
  // checkable.
  EXPECT_FALSE(aboutCommand->isCheckable());
  // the copy button has both parts of its hint
  auto *copy = window.findChild<QToolButton *>(QStringLiteral("toolButtonCopy"));
  EXPECT_FALSE(copy->statusTip().isEmpty());
  EXPECT_FALSE(copy->toolTip().isEmpty());
  // The about window's version label contains the shared version text.
  EXPECT_TRUE(about.findChild<QLabel *>(QStringLiteral("labelVersion"))->text().contains(VersionText()));
  CreditsWindow credits(CleanCaption(window.action(vl::cmd::kCredits)->text(), true));
  EXPECT_EQ(credits.windowTitle(), QStringLiteral("Créditos e Agradecimentos"));
}

// Subsystems plug in without order: a viewer for the topics of one table takes them from its
// kind's viewer whichever was set first, and a command's interception runs before its handler.
TEST_F(MainWindowTest, TableViewerAndCommandInterceptionDoNotDependOnOrder) {
  // Runs twice, once installing the table viewer before the kind viewer and once after, expecting
  // the same results both ways.
  writeCore();
  for (const bool specialFirst : {true, false}) {
    auto window = start(sampleModule());
    auto kindViewer = std::make_shared<RecordingViewer>();
    auto tableViewer = std::make_shared<RecordingViewer>();
    // The table name is given in a different case each time ("PLACAS", "placas") while the topic's
    // table is "Placas", so the match ignores case.
    if (specialFirst) window->setViewer(KindExam, QStringLiteral("PLACAS"), tableViewer);
    window->setViewer(KindExam, kindViewer);
    if (!specialFirst) window->setViewer(KindExam, QStringLiteral("placas"), tableViewer);
    window->selectNode(window->contents().nodeById(QStringLiteral("EXAM0001")));
    // Simulado belongs to table Placas, so it goes to the table viewer and never to the exam
    // kind's general viewer.
    EXPECT_EQ(tableViewer->shown, QStringList{"Simulado"}) << specialFirst;
    EXPECT_TRUE(kindViewer->shown.isEmpty()) << specialFirst;
    EXPECT_EQ(window->currentViewer(), tableViewer);
    // The kind viewer is still cleared before the topic is shown, even though it does not show it.
    EXPECT_GT(kindViewer->clears, 0) << "every viewer is cleared before a topic";

    QStringList ran;
    bool claim = true;
    if (specialFirst)
      window->interceptCommand(vl::cmd::kDic, [&] {
        ran << "first";
        return claim;
      });
    window->setCommandHandler(vl::cmd::kDic, [&] { ran << "handler"; });
    if (!specialFirst)
      window->interceptCommand(vl::cmd::kDic, [&] {
        ran << "first";
        return claim;
      });
    window->action(vl::cmd::kDic)->trigger();
    // With claim true only the interceptor ran.
    EXPECT_EQ(ran, QStringList{"first"});
    claim = false;
    window->action(vl::cmd::kDic)->trigger();
    // With claim false the interceptor runs and then lets the handler run, giving first, first,
    // handler.
    EXPECT_EQ(ran, (QStringList{"first", "first", "handler"}));
  }
}

// A part taken before it is provided reaches its user when it comes; one taken later at once.
TEST(ShellParts, UseRunsWhenThePartIsProvidedWhateverTheOrder) {
  // A consumer registered with use before the part exists is held until provide, then called; one
  // registered after provide is called at once.
  ShellParts parts;
  QStringList seen;
  parts.use<QString>([&](QString &part) { seen << QStringLiteral("early ") + part; });
  EXPECT_TRUE(seen.isEmpty());
  // find returns null while nothing of that type has been provided.
  EXPECT_EQ(parts.find<QString>(), nullptr);
  QString text = QStringLiteral("texto");
  parts.provide(text);
  parts.use<QString>([&](QString &part) { seen << QStringLiteral("late ") + part; });
  EXPECT_EQ(seen, (QStringList{"early texto", "late texto"}));
  // find returns the address of the object passed to provide, so parts are held by reference and
  // must outlive the registry.
  EXPECT_EQ(parts.find<QString>(), &text);
}

// Single-answer requests, command handlers, viewers and parts refuse a second setting (logged as
// a fault; a debug build stops there) and keep the first.
TEST_F(MainWindowTest, ASecondHandlerIsRefusedAndTheFirstKept) {
#ifndef QT_NO_DEBUG
  // In a debug build a second setting stops the program, so this test only runs in release builds.
  GTEST_SKIP() << "a debug build stops at a second handler";
#endif
  writeCore();
  auto window = start(sampleModule());
  QStringList logged;
  // A QtMessageHandler is a plain function pointer, so the lambda cannot capture; it reaches the
  // test's list through this static pointer instead.
  static QStringList *sink = nullptr;
  sink = &logged;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        // Only critical messages are collected; these are the faults logged for each refused
        // second setting.
        if (type == QtCriticalMsg) *sink << message;
      });
  window->hooks().closeGameWindow = [](const QString &) { return false; };
  window->hooks().closeGameWindow = [](const QString &) { return true; };
  // The second hook was refused, so the first one, returning false, is still the one called.
  EXPECT_FALSE(window->hooks().closeGameWindow(QString()));

  QStringList ran;
  window->setCommandHandler(vl::cmd::kDic, [&] { ran << "first"; });
  window->setCommandHandler(vl::cmd::kDic, [&] { ran << "second"; });
  window->action(vl::cmd::kDic)->trigger();
  // The second handler for kDic was refused, so triggering runs only the first.
  EXPECT_EQ(ran, QStringList{"first"});

  auto first = std::make_shared<RecordingViewer>();
  window->setViewer(KindText, first);
  window->setViewer(KindText, std::make_shared<RecordingViewer>());
  window->selectNode(window->contents().nodeById(QStringLiteral("LEGI0002")));
  // The second text viewer was refused, so the first receives the selected topic.
  EXPECT_EQ(first->shown, QStringList{"Código de Trânsito"});

  QString one, two;
  window->parts().provide(one);
  window->parts().provide(two);
  // The second provide of the same type was refused and find still returns the first object.
  EXPECT_EQ(window->parts().find<QString>(), &one);
  // The earlier message handler is restored before the asserts, so a failing assert does not leave
  // this handler installed.
  qInstallMessageHandler(previous);
  // Four refusals were logged, one per kind of setting, in the order they happened: hook, command,
  // viewer, part.
  ASSERT_EQ(logged.size(), 4);
  EXPECT_TRUE(logged[0].contains(QStringLiteral("closeGameWindow")));
  EXPECT_TRUE(logged[1].contains(QLatin1String(vl::cmd::kDic)));
  EXPECT_TRUE(logged[2].contains(QStringLiteral("viewer")));
  EXPECT_TRUE(logged[3].contains(QStringLiteral("part")));
}
