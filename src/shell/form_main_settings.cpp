// The main window's settings: layout and configuration at creation, the persistent keys at the
// first activation, the look, and everything written at close.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeView>

#include <limits>

#include "shell/command_names.h"
#include "controls/hot_button.h"
#include "controls/link_label.h"
#include "controls/panel_gradient.h"
#include "shell/form_main.h"
#include "shell/look.h"

namespace vl {

void TformMain::loadLayoutAndConfig() {
  LayoutGeometry geometry;
  // Pages of the left pane are still being added (search): the page is chosen at activation.
  geometry.treePages = std::numeric_limits<int>::max();
  const QWidget *tablePage = page(QStringLiteral("tabSheetTable"));
  const QWidget *hotPage = page(QStringLiteral("tabSheetHot"));
  // The page is sized to at least two thirds of the window: in a 900×600 window a 400-pixel-wide
  // table page is given 600 by 400, so the saved layout never starts narrower than that.
  geometry.tablePageWidth = std::max(tablePage->width(), width() * 2 / 3);
  geometry.tablePageHeight = std::max(tablePage->height(), height() * 2 / 3);
  geometry.hotPageHeight = std::max(hotPage->height(), height() * 2 / 3);
  // The store gets the window and the settings along with these minimum sizes, and returns the
  // layout that is kept in m_layout until writeSettingsAtClose.
  m_layout = m_store.LoadLayoutAndConfig(this, m_settings, geometry);
  // The saved width is remembered even when the pane stays hidden, so showing the pane later uses
  // it.
  m_treeToggle.setRemembered(m_layout.treesWidth);
  if (!m_layout.treesHidden && m_layout.treesWidth > 0) {
    m_treeToggle.setSize(m_layout.treesWidth);
    // The viewers side gets the rest but at least 100: with a 250-pixel pane, a 1000-wide window
    // splits 250/750 and a 300-wide one 250/100.
    m_splitterMain->setSizes({m_layout.treesWidth, std::max(100, width() - m_layout.treesWidth)});
  }
  // A pane hidden at exit comes back at its design width; the saved width stays remembered.
  QFont font(m_settings.fontName.trimmed(), m_settings.fontSize);
  setBaseFont(font);
  // The 3D command is the inverse of the flat setting; applyLook and collectPersistent read it
  // back the same way.
  action(cmd::kShow3d)->setChecked(!m_settings.flat);
}

void TformMain::applyLook() {
  // The look follows the command's current check state, so the setting is updated before ApplyLook
  // reads it.
  m_settings.flat = !action(cmd::kShow3d)->isChecked();
  LookTargets targets;
  targets.mainWindow = m_panelBack;
  targets.plainPanels =
      QList<QWidget *>{m_panelMainLeft, findChild<QWidget *>(QStringLiteral("panelViewers")), m_panelImageTopic};
  targets.titleGradients = {m_titleBar};
  targets.frameAreas = QList<QWidget *>{m_splitterMain, m_splitterNav, m_statusSeparator};
  targets.textAreas = QList<QWidget *>{m_treeViewMain, m_treeViewFavorites, m_reInfo, m_reParents};
  // The hot-text viewer is optional and is added only when it exists.
  if (m_reHotText) targets.textAreas.append(m_reHotText);
  targets.windowPanels = {m_panelPropNav};
  targets.toolBars = {m_toolBarViewers};
  targets.hotButtons = findChildren<TBV_hotButton *>();
  targets.statusBar = m_panelStatus;
  targets.statusPanels = QList<QWidget *>{m_panelStatusMsg, m_panelStatusGauge};
  targets.leftPaneTabs = m_pgCtrlNodes;
  targets.pageLinks = {m_panelPageBtns};
  // ApplyLook gets a callback that selects the current text size again.
  targets.reapplyTextSize = [this] { selectTextSize(m_textSize); };
  ApplyLook(targets, m_settings);
  applyTitleBarHeight();
}

void TformMain::selectSavedTreePage() {
  // A saved index outside the pages is clamped: index 5 with three pages selects page 2, and -1
  // selects page 0.
  m_pgCtrlNodes->setCurrentIndex(std::clamp(m_layout.treesActive, 0, m_pgCtrlNodes->count() - 1));
}

void TformMain::loadPersistent() {
  // The user is cleared and the fallback set before loading, so the store gets both.
  m_settings.user.clear();
  m_settings.fallbackUser = m_options.studentName;
  m_store.LoadPersistent(m_settings);
  // A stored text size outside the allowed range is pulled to the nearer limit.
  m_settings.textSize = std::clamp(m_settings.textSize, kMinTextSize, kMaxTextSize);
  action(cmd::kSoundsEnabled)->setChecked(m_settings.soundsEnabled);
  // The toggle flips the bar, so it runs only when the saved state differs from what is shown.
  if (m_settings.statusBarVisible != statusBarShown()) toggleStatusBar();
  // A saved height of zero or less falls back to the default navigation bar height.
  m_navToggle.setRemembered(m_settings.navigationBarHeight > 0 ? m_settings.navigationBarHeight : kNavBarHeight);
  if (m_settings.navigationBarVisible) {
    m_navToggle.setSize(0);
    toggleNavBar();  // shows it at the remembered height
  } else if (m_navToggle.shown()) {
    toggleNavBar();
    // The remembered height is set again after hiding, so a later show uses the saved height and
    // not whatever the toggle recorded.
    m_navToggle.setRemembered(m_settings.navigationBarHeight > 0 ? m_settings.navigationBarHeight : kNavBarHeight);
  }
  action(cmd::kWorkOffline)->setChecked(m_settings.workOffLine);
  // The core GUID and version are kept for onTimerInit, which hands them to the module loader.
  m_coreGuid = m_settings.coreGuid;
  m_coreVersion = m_settings.coreVersion;
  m_firstRun = m_settings.firstTime;
  selectTextSize(m_settings.textSize);
}

void TformMain::collectPersistent() {
  // collectPersistent reads back the same fields that loadPersistent applied, from the live
  // controls.
  m_settings.textSize = m_textSize;
  m_settings.soundsEnabled = action(cmd::kSoundsEnabled)->isChecked();
  m_settings.statusBarVisible = statusBarShown();
  m_settings.navigationBarVisible = m_navToggle.shown();
  m_settings.navigationBarHeight = m_navToggle.persistentSize();
  m_settings.workOffLine = action(cmd::kWorkOffline)->isChecked();
  m_settings.coreGuid = m_coreGuid;
  m_settings.coreVersion = m_coreVersion;
  m_settings.flat = !action(cmd::kShow3d)->isChecked();
}

void TformMain::writeSettingsAtClose() {
  // The settings are gathered from the controls first, so what is saved is the state at close.
  collectPersistent();
  // The pane layout is saved only when window reuse is on; the persistent settings are saved in
  // every case.
  if (m_settings.reUseWin) {
    m_layout.treesWidth = m_treeToggle.persistentSize();
    m_layout.treesHidden = !m_treeToggle.shown();
    m_layout.treesActive = m_pgCtrlNodes->currentIndex();
    m_store.SaveLayout(this, m_layout);
  }
  m_store.SavePersistent(m_settings);
}

}  // namespace vl
