// The main window's commands: creation, menus, tool bar, context menus, enabling and behaviour.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include "shell/command_names.h"
#include "controls/hot_button.h"
#include "common/message_box.h"
#include "controls/panel_gradient.h"
#include "common/safe_format.h"
#include "common/text_utils.h"
#include "shell/about_window.h"
#include "shell/command_table.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/hints.h"
#include "shell/module_properties.h"
#include "shell/node_data.h"
#include "shell/rich_zoom.h"
#include "shell/text_size.h"
#include "shell/toolbar_icons.h"
#include "shell/topic_tree.h"

#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>

namespace vl {

namespace {

// Commands whose behaviour the window itself has; the others wait for a handler.
const QStringList &ownCommands() {
  // The commands that triggerCommand can carry out with no registered handler. commandAvailable
  // counts them as available, so their actions can be enabled before any subsystem registers.
  // actionWorkOffline and actionSoundsEnabled are listed but have no branch in triggerCommand;
  // only their check mark changes. The list is built once, on first call, as a function-local
  // static.
  static const QStringList names = {cmd::kWorkOffline,   cmd::kQuit,    cmd::kShowStatusBar, cmd::kShowNavBar,
                                    cmd::kShowTree,      cmd::kRefresh, cmd::kShow3d,        cmd::kShowNacHallDaFama,
                                    cmd::kSoundsEnabled, cmd::kVLWeb,   cmd::kAbout,         cmd::kCredits,
                                    cmd::kNavPrior,      cmd::kNavNext, cmd::kLocate,        cmd::kTextSize,
                                    cmd::kFileProperties};
  return names;
}

// The menu is owned by `parent`, and its objectName lets it be found again with QObject::findChild
// by that name.
QMenu *namedMenu(QWidget *parent, const char *objectName) {
  auto *menu = new QMenu(parent);
  menu->setObjectName(QLatin1String(objectName));
  return menu;
}

// A tool button for the command `name` ("actionX" gives "toolButtonX"); with a menu, beside its arrow.
QToolButton *addCommandButton(QToolBar *bar, QAction *command, const QString &name, QMenu *menu) {
  auto *toolButton = new QToolButton(bar);
  // mid(6) drops the first six characters, the "action" prefix, so "actionBack" gives
  // "toolButtonBack". A name without that prefix would lose six real characters.
  toolButton->setObjectName(QStringLiteral("toolButton") + name.mid(6));
  // With a default action, the button takes its icon, tooltip and enabled state from the action,
  // so syncCommands enabling or disabling the action also greys the button.
  toolButton->setDefaultAction(command);
  toolButton->setAutoRaise(true);
  if (menu) {
    toolButton->setMenu(menu);
    // MenuButtonPopup splits the button: its main part triggers the default action and the arrow
    // opens `menu`.
    toolButton->setPopupMode(QToolButton::MenuButtonPopup);
  }
  bar->addWidget(toolButton);
  return toolButton;
}

}  // namespace

// Used by actionVLWeb through openWebLink. Being static, it needs no window instance.
QString TformMain::productAddress() { return QStringLiteral("https://vialume.example.org/"); }
QString TformMain::hallOfFameAddress() { return QStringLiteral("https://vialume.example.org/hall-da-fama/"); }

// Creates one QAction per commandTable entry, keyed in m_actions by the entry's name. buildMenus,
// buildToolBar, buildContextMenus, buildTextSizeMenus and connectCommands look these actions up by
// name and mostly dereference the result, so this must run before them.
void TformMain::buildCommands() {
  for (const CommandEntry &entry : commandTable()) {
    auto *act = new QAction(entry.caption, this);
    act->setObjectName(QLatin1String(entry.name));
    // Dereferencing tests for an empty C string, so an entry whose shortcut is "" gets no key
    // sequence. The pointer itself must not be null.
    if (*entry.shortcut) act->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
    act->setCheckable(entry.checkable);
    // The two-part hint is split: one part goes to the tooltip and one to the status bar. The
    // "vlHint" property keeps the whole hint on the action for code that reads it by that property
    // name.
    if (!entry.hint.isEmpty()) {
      const QString hint = twoPartHint(entry.caption, entry.hint);
      act->setToolTip(hintTooltip(hint));
      act->setStatusTip(hintStatusPart(hint));
      act->setProperty("vlHint", hint);
    }
    act->setIcon(commandIcon(QLatin1String(entry.name)));
    m_actions.insert(QLatin1String(entry.name), act);
    addAction(act);  // shortcuts work wherever the focus is in the window
  }
  // The save item is not in commandTable. connectCommands' loop never connects it, and
  // syncCommands skips it. Its enabled state is set only when the File menu is about to show.
  m_mniSaveConfig = new QAction(QStringLiteral("&Salvar configurações"), this);
  m_mniSaveConfig->setObjectName(QStringLiteral("mni_SaveConfig"));
  const QString saveHint =
      twoPartHint(m_mniSaveConfig->text(), QStringLiteral("Salva as alterações nos tópicos, favoritos e comentários."));
  m_mniSaveConfig->setToolTip(hintTooltip(saveHint));
  m_mniSaveConfig->setStatusTip(hintStatusPart(saveHint));
  m_mniSaveConfig->setEnabled(false);
  // It is stored in m_actions so action("mni_SaveConfig") finds it. That is also why syncCommands
  // must skip it by pointer.
  m_actions.insert(m_mniSaveConfig->objectName(), m_mniSaveConfig);
  // Starting check marks for a window whose status bar, navigation bar and tree are shown, with
  // sounds on and the 3-D look off.
  action(cmd::kShowStatusBar)->setChecked(true);
  action(cmd::kShowNavBar)->setChecked(true);
  action(cmd::kShowTree)->setChecked(true);
  action(cmd::kSoundsEnabled)->setChecked(true);
  action(cmd::kShow3d)->setChecked(false);
  // the dictionary's shortcut also works from the other windows of the program
  action(cmd::kDic)->setShortcutContext(Qt::ApplicationShortcut);
}

// Returns null for an unknown name. triggerCommand checks for that; most other callers in this
// file dereference the result directly.
QAction *TformMain::action(const QString &name) const { return m_actions.value(name, nullptr); }

void TformMain::buildMenus() {
  QMenuBar *bar = menuBar();
  // Converts each command-name C string to a QString and adds the action of that name to the menu.
  const auto add = [this](QMenu *menu, const char *name) { menu->addAction(action(QLatin1String(name))); };
  m_mnFile = bar->addMenu(QStringLiteral("&Arquivo"));
  m_mnFile->setObjectName(QStringLiteral("mnFile"));
  add(m_mnFile, cmd::kInstall);
  m_mnFile->addAction(m_mniSaveConfig);
  m_mnFile->addSeparator();
  add(m_mnFile, cmd::kPagConfig);
  add(m_mnFile, cmd::kPrint);
  m_mnFile->addSeparator();
  add(m_mnFile, cmd::kSwitchLearner);
  add(m_mnFile, cmd::kLearnerReport);
  m_mnFile->addSeparator();
  QMenu *send = m_mnFile->addMenu(QStringLiteral("&Enviar"));
  send->setObjectName(QStringLiteral("mnSend"));
  add(send, cmd::kSendHall);
  add(send, cmd::kSendSugestion);
  m_mnFile->addSeparator();
  add(m_mnFile, cmd::kFileProperties);
  add(m_mnFile, cmd::kWorkOffline);
  add(m_mnFile, cmd::kQuit);
  // Asked again each time the File menu opens, so Save settings is enabled only while some
  // subsystem answers askUserDataChanged with true.
  connect(m_mnFile, &QMenu::aboutToShow, this, [this] { m_mniSaveConfig->setEnabled(anyUserDataChanged()); });

  QMenu *edit = bar->addMenu(QStringLiteral("&Editar"));
  edit->setObjectName(QStringLiteral("mnEdit"));
  add(edit, cmd::kCopySel);
  add(edit, cmd::kCopyAll);
  edit->addSeparator();
  add(edit, cmd::kSearch);
  add(edit, cmd::kSearchNext);

  QMenu *view = bar->addMenu(QStringLiteral("E&xibir"));
  view->setObjectName(QStringLiteral("mnView"));
  add(view, cmd::kShowStatusBar);
  add(view, cmd::kShowNavBar);
  add(view, cmd::kShowTree);
  add(view, cmd::kShowComment);
  view->addSeparator();
  QMenu *go = view->addMenu(QStringLiteral("&Ir para"));
  go->setObjectName(QStringLiteral("mnGoTo"));
  add(go, cmd::kBack);
  go->addSeparator();
  add(go, cmd::kNavPrior);
  add(go, cmd::kNavNext);
  go->addSeparator();
  add(go, cmd::kSectPrior);
  add(go, cmd::kSectNext);
  add(view, cmd::kShowNacHallDaFama);
  add(view, cmd::kRefresh);
  view->addSeparator();
  // The submenu reuses the text-size command's caption. It is created empty; buildTextSizeMenus
  // fills it with one checkable item per level and so must run after this.
  m_textSizeSubmenu = view->addMenu(action(cmd::kTextSize)->text());
  m_textSizeSubmenu->setObjectName(QStringLiteral("mniTextSize"));
  add(view, cmd::kShowSet);

  QMenu *tools = bar->addMenu(QStringLiteral("Fe&rramentas"));
  tools->setObjectName(QStringLiteral("mnTools"));
  add(tools, cmd::kDic);
  tools->addSeparator();
  add(tools, cmd::kCustomize);
  add(tools, cmd::kSoundsEnabled);

  QMenu *help = bar->addMenu(QStringLiteral("Aj&uda"));
  help->setObjectName(QStringLiteral("mnHelp"));
  add(help, cmd::kVLWeb);
  help->addSeparator();
  add(help, cmd::kAbout);
  add(help, cmd::kCredits);
}

void TformMain::buildToolBar() {
  QToolBar *bar = m_toolBarViewers;
  const auto button = [this, bar](const char *name, QMenu *menu = nullptr) {
    return addCommandButton(bar, action(name), QLatin1String(name), menu);
  };
  // These three popups are only created and named here. Nothing in this file adds items to them.
  QMenu *popMenuBack = namedMenu(this, "popMenuBack");
  QMenu *popMenuFavorites = namedMenu(this, "popMenuFavGroups");
  QMenu *popMenuSearch = namedMenu(this, "popMenuSearch");
  m_popMenuCopy = namedMenu(this, "popMenuCopy");
  m_popMenuCopy->addAction(action(cmd::kCopySel));
  m_popMenuCopy->addAction(action(cmd::kCopyAll));
  m_popMenuTextSize = namedMenu(this, "popMenuTextSize");

  button(cmd::kBack, popMenuBack);
  button(cmd::kAddToFavorites, popMenuFavorites);
  button(cmd::kLocate);
  bar->addSeparator();
  button(cmd::kPrint);
  bar->addSeparator();
  // addCommandButton would name this button "toolButtonSetReaded"; it is renamed to
  // "toolButtonReaded".
  m_toolButtonReaded = button(cmd::kSetReaded);
  m_toolButtonReaded->setObjectName(QStringLiteral("toolButtonReaded"));
  button(cmd::kDoComment);
  button(cmd::kSearch, popMenuSearch);
  // The copy button is built separately because it has no single default action.
  buildCopyButton(bar);
  button(cmd::kShowSet);
  bar->addSeparator();
  button(cmd::kSectPrior);
  button(cmd::kSectNext);
  bar->addSeparator();
  button(cmd::kTextSize, m_popMenuTextSize);
  // Before the popup shows, its default item becomes the level a plain click would pick. Menu
  // index equals level only because buildTextSizeMenus adds exactly one popup item per level, in
  // order. For a level with no item, value() gives null and no default is set.
  connect(m_popMenuTextSize, &QMenu::aboutToShow, this, [this] {
    const int next = TextSizeLevels::nextLarger(m_textSize);
    m_popMenuTextSize->setDefaultAction(m_popMenuTextSize->actions().value(next));
  });
  bar->addSeparator();
  button(cmd::kSpeech);

  // These buttons are looked up by name in the title bar, so the title bar must already be built.
  // A missing button is silently skipped.
  setUpNavButton(QStringLiteral("bvhBtnPrior"), cmd::kNavPrior);
  setUpNavButton(QStringLiteral("bvhBtnNext"), cmd::kNavNext);
}

// The copy button runs whichever copy command the page allows (selection or all), so it has no
// one default action.
void TformMain::buildCopyButton(QToolBar *bar) {
  m_toolButtonCopy = new QToolButton(bar);
  m_toolButtonCopy->setObjectName(QStringLiteral("toolButtonCopy"));
  m_toolButtonCopy->setIcon(commandIcon(cmd::kCopySel));
  m_toolButtonCopy->setAutoRaise(true);
  m_toolButtonCopy->setMenu(m_popMenuCopy);
  m_toolButtonCopy->setPopupMode(QToolButton::MenuButtonPopup);
  m_toolButtonCopy->setStatusTip(action(cmd::kCopySel)->statusTip());
  // On click, the rules say which copy command the current page allows. If there is none, or it is
  // unavailable, the button is disabled instead. Otherwise the action is triggered, which goes
  // through connectCommands' slot (click sound, then triggerCommand).
  connect(m_toolButtonCopy, &QToolButton::clicked, this, [this] {
    const QString command = m_rules.copyButtonCommand();
    if (command.isEmpty() || !commandAvailable(command))
      m_toolButtonCopy->setEnabled(false);
    else
      action(command)->trigger();
  });
  bar->addWidget(m_toolButtonCopy);
}

// A navigation button of the title bar, drawn with its command's picture.
void TformMain::setUpNavButton(const QString &buttonName, const char *command) {
  // findChild searches every descendant of the window by objectName.
  auto *button = findChild<TBV_hotButton *>(buttonName);
  if (!button) return;
  // The normal and the greyed glyph both come from the same command icon at 16×16. The disabled
  // one uses the icon's QIcon::Disabled mode.
  button->setGlyph(commandIcon(command).pixmap(16, 16));
  button->setDisabledGlyph(commandIcon(command).pixmap(16, 16, QIcon::Disabled));
  button->setEnabled(false);  // until a topic with a neighbour is shown
  button->setToolTip(action(command)->toolTip());
  // The click calls triggerCommand directly rather than the action, so connectCommands' click
  // sound is not played. triggerCommand still refuses the command while its action is disabled.
  connect(button, &QToolButton::clicked, this, [this, command] { triggerCommand(command); });
}

void TformMain::buildContextMenus() {
  m_popMenuContent = new QMenu(this);
  m_popMenuContent->setObjectName(QStringLiteral("popMenuContent"));
  // The menu reuses the command actions, so its items are enabled and disabled by syncCommands
  // like the menu bar's.
  for (const char *name : {cmd::kAddToFavorites, cmd::kSetReaded, cmd::kDoComment, cmd::kPrint, cmd::kShowSet})
    m_popMenuContent->addAction(action(QLatin1String(name)));
  connect(m_treeViewMain, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
    const QModelIndex node = m_treeViewMain->indexAt(position);
    // Right-clicking a node other than the current one selects it first, skipping the tree's
    // change delay, so the menu's commands apply to the clicked node. Right-clicking empty space
    // keeps the selection. indexAt and mapToGlobal both use viewport coordinates.
    if (node.isValid() && node != currentNode()) selectNode(node, true);  // no change delay
    m_popMenuContent->popup(m_treeViewMain->viewport()->mapToGlobal(position));
  });
  m_popMenuViewer = new QMenu(this);
  m_popMenuViewer->setObjectName(QStringLiteral("popMenuViewer"));
  m_popMenuViewer->addAction(action(cmd::kBack));
  m_popMenuViewer->addSeparator();
  m_popMenuViewer->addAction(action(cmd::kCopySel));
  m_popMenuViewer->addAction(action(cmd::kCopyAll));
  m_popMenuViewer->addSeparator();
  m_popMenuViewer->addAction(action(cmd::kDefinition));
  // Without the CustomContextMenu policy, reInfo would show its built-in menu and
  // customContextMenuRequested would never be emitted.
  m_reInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_reInfo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &position) { m_popMenuViewer->popup(m_reInfo->viewport()->mapToGlobal(position)); });
}

// For each level, two checkable items are made: one for the tool bar popup, one for the View
// submenu, e.g. level 2 gives "popupTextSize2" and "menuTextSize2". Each set sits in its own
// action group, and selectTextSize checks both by index. m_popMenuTextSize and m_textSizeSubmenu
// must already exist.
void TformMain::buildTextSizeMenus() {
  m_sizeGroupMenu = new QActionGroup(this);
  m_sizeGroupPopup = new QActionGroup(this);
  const QString commandCaption = action(cmd::kTextSize)->text();
  for (int level = 0; level < TextSizeLevels::Count; ++level) {
    for (const bool popup : {true, false}) {
      auto *item = new QAction(TextSizeLevels::caption(level), this);
      item->setObjectName(
          QStringLiteral("%1TextSize%2").arg(popup ? QStringLiteral("popup") : QStringLiteral("menu")).arg(level));
      item->setCheckable(true);
      item->setData(level);
      const QString hint = TextSizeLevels::itemHint(level, commandCaption);
      item->setToolTip(hint);
      item->setStatusTip(hint);
      (popup ? m_sizeGroupPopup : m_sizeGroupMenu)->addAction(item);
      (popup ? m_popMenuTextSize : m_textSizeSubmenu)->addAction(item);
      // A click plays the click sound and then asks selectTextSize for that level.
      connect(item, &QAction::triggered, this, [this, level] {
        PlayEventSound(QStringLiteral("CLICK"));
        selectTextSize(level);
      });
    }
  }
}

// Connects each command-table action: commandPlaysClick decides once per entry whether a trigger
// plays the click sound, then the command runs through triggerCommand by name. The save item
// instead only emits saveUserDataRequested.
void TformMain::connectCommands() {
  for (const CommandEntry &entry : commandTable()) {
    const QString name = QLatin1String(entry.name);
    QAction *act = action(name);
    const bool click = commandPlaysClick(entry);
    connect(act, &QAction::triggered, this, [this, name, click] {
      if (click) PlayEventSound(QStringLiteral("CLICK"));
      triggerCommand(name);
    });
  }
  connect(m_mniSaveConfig, &QAction::triggered, this, [this] { emit saveUserDataRequested(); });
}

// The answer is read right after emit returns, so only direct connections can set it. It starts
// false, and any one subsystem answering true makes the result true.
bool TformMain::anyUserDataChanged() {
  bool changed = false;
  emit askUserDataChanged(changed);
  return changed;
}

bool TformMain::commandAvailable(const QString &name) const {
  // Install and suggestion sending are never available, even if a handler is registered for them.
  if (name == cmd::kInstall || name == cmd::kSendSugestion) return false;  // no behaviour
  // Otherwise a command is available when the window carries it out itself or it has a handler or
  // an interception. An interception alone is enough.
  return ownCommands().contains(name) || m_handlers.contains(name) || m_intercepts.contains(name);
}

// An empty function removes the handler. A second handler for the same name is refused, and the
// first one stays. Either way the actions are re-synced so enabling follows at once.
void TformMain::setCommandHandler(const QString &name, std::function<void()> handler) {
  if (!handler)
    m_handlers.remove(name);
  else if (m_handlers.contains(name))
    refuseSecondHandler("command", name);
  else
    m_handlers.insert(name, std::move(handler));
  syncCommands();
}

// Same rules as setCommandHandler, applied to the interceptions that run before a command's
// behaviour.
void TformMain::interceptCommand(const QString &name, std::function<bool()> first) {
  if (!first)
    m_intercepts.remove(name);
  else if (m_intercepts.contains(name))
    refuseSecondHandler("command interception", name);
  else
    m_intercepts.insert(name, std::move(first));
  syncCommands();
}

// Each action is enabled only when both the rules allow it and commandAvailable finds a behaviour.
// For example, actionPrint allowed by the rules but with no handler stays disabled. The text size
// submenu follows its own rule, and the copy button is derived last from the copy actions.
void TformMain::syncCommands() {
  for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
    if (it.value() == m_mniSaveConfig) continue;
    it.value()->setEnabled(m_rules.enabled(it.key()) && commandAvailable(it.key()));
  }
  m_textSizeSubmenu->setEnabled(m_rules.textSizeMenuEnabled());
  updateCopyButton();
}

// The selection copy is preferred. With selection copy disabled and copy-all enabled, the button
// shows copy-all's tooltip and status tip and the popup defaults to it. With both disabled, the
// button is greyed with the generic "Cópia" tooltip.
void TformMain::updateCopyButton() {
  const bool sel = action(cmd::kCopySel)->isEnabled();
  const bool all = action(cmd::kCopyAll)->isEnabled();
  m_toolButtonCopy->setEnabled(sel || all);
  const QAction *shown = sel ? action(cmd::kCopySel) : all ? action(cmd::kCopyAll) : nullptr;
  m_toolButtonCopy->setToolTip(shown ? shown->toolTip() : QStringLiteral("Cópia"));
  m_toolButtonCopy->setStatusTip(shown ? shown->statusTip() : action(cmd::kCopySel)->statusTip());
  m_popMenuCopy->setDefaultAction(sel ? action(cmd::kCopySel) : all ? action(cmd::kCopyAll) : nullptr);
}

// Order of dispatch: the enabled check, the dictionary special case, the interception (true ends
// the command), the handler, then the window's own behaviour. A registered handler replaces the
// own behaviour, so a handler for actionQuit would keep close() from running.
void TformMain::triggerCommand(const QString &name) {
  QAction *act = action(name);
  if (!act || !act->isEnabled()) return;
  // With no module loaded, the dictionary command switches its own rule off and returns before any
  // interception or handler runs.
  if (name == cmd::kDic && m_modules.empty()) {  // nothing to look up in
    m_rules.setEnabled(name, false);
    syncCommands();
    return;
  }
  // An interception that returns false lets the command continue to its handler or the window's
  // own behaviour.
  if (const auto first = m_intercepts.constFind(name); first != m_intercepts.cend() && (*first)()) return;
  if (const auto handler = m_handlers.constFind(name); handler != m_handlers.cend()) {
    (*handler)();
    return;
  }
  if (name == cmd::kQuit) {
    close();
  } else if (name == cmd::kShowStatusBar) {
    toggleStatusBar();
  } else if (name == cmd::kShowNavBar) {
    toggleNavBar();
  } else if (name == cmd::kShowTree) {
    toggleTree();
  } else if (name == cmd::kRefresh) {
    refreshTopic();
  } else if (name == cmd::kTextSize) {
    selectTextSize(TextSizeLevels::nextLarger(m_textSize));
  } else if (name == cmd::kLocate) {
    locateTopic();
  } else if (name == cmd::kNavPrior) {
    navigate(false);
  } else if (name == cmd::kNavNext) {
    navigate(true);
  } else if (name == cmd::kVLWeb) {
    openWebLink(name, productAddress(), QStringLiteral("a casa de Vialume"));
  } else if (name == cmd::kShowNacHallDaFama) {
    openWebLink(name, hallOfFameAddress(), QStringLiteral("o Hall da Fama Nacional"));
  } else if (name == cmd::kAbout) {
    showAbout();
  } else if (name == cmd::kCredits) {
    showCredits();
  } else if (name == cmd::kFileProperties) {
    showModuleProperties();
  } else if (name == cmd::kShow3d) {
    applyLook();
  }
  // actionWorkOffline and actionSoundsEnabled toggle their check mark; their readers look at it.
}

void TformMain::toggleStatusBar() {
  // The new state comes from the status bar's real visibility, not the check mark, so the mark is
  // corrected if the two ever differ.
  const bool show = m_panelStatus->isHidden();
  m_panelStatus->setVisible(show);
  m_statusSeparator->setVisible(show);
  action(cmd::kShowStatusBar)->setChecked(show);
}

void TformMain::toggleNavBar() {
  // The PaneToggle gives the navigation bar's new height, with 0 meaning hidden. Before the
  // splitter is laid out its height is 0, so 400 is assumed. For example, with a 500-pixel
  // splitter and a height h, the viewer side gets 500 − h, and std::max keeps it at 0 when h
  // exceeds the total.
  const int height = m_navToggle.toggle();
  const int total = m_splitterNav->height() > 0 ? m_splitterNav->height() : 400;
  m_panelPropNav->setVisible(height > 0);
  m_splitterNav->setSizes({std::max(0, total - height), height});
  action(cmd::kShowNavBar)->setChecked(height > 0);
}

void TformMain::toggleTree() {
  // Same scheme as toggleNavBar for the left pane's width, assuming 800 before layout.
  // holdTreePane then runs on the new sizes.
  const int width = m_treeToggle.toggle();
  const int total = m_splitterMain->width() > 0 ? m_splitterMain->width() : 800;
  m_panelMainLeft->setVisible(width > 0);
  m_splitterMain->setSizes({width, std::max(0, total - width)});
  action(cmd::kShowTree)->setChecked(width > 0);
  holdTreePane();
}

void TformMain::locateTopic() {
  // The tree is shown through triggerCommand, so it respects actionShowTree's enabled state and
  // any handler or interception for it.
  if (!m_treeToggle.shown()) triggerCommand(cmd::kShowTree);
  // The left tab widget is switched to its first page before scrolling to the current node, and
  // the focus goes back to the rich text view of the shown kind when it has one.
  m_pgCtrlNodes->setCurrentIndex(0);
  m_treeViewMain->scrollTo(currentNode());
  if (QTextEdit *view = currentRichView()) view->setFocus();
}

void TformMain::refreshTopic() {
  // A viewer refreshes itself. A text topic without a viewer only has reInfo repainted, and other
  // kinds without a viewer get nothing.
  if (const auto viewer = currentViewer())
    viewer->refresh(*this);
  else if (m_viewerKind == KindText)
    m_reInfo->viewport()->update();
}

void TformMain::navigate(bool forward) {
  const QModelIndex current = currentNode();
  const QModelIndex target = forward ? m_tree->nextNode(current) : m_tree->previousNode(current);
  // With no neighbour in that direction, only that direction's rule is switched off and the
  // actions are re-synced, so the button greys. Otherwise the neighbour is selected without the
  // change delay.
  if (!target.isValid()) {
    m_rules.setEnabled(forward ? cmd::kNavNext : cmd::kNavPrior, false);
    syncCommands();
    return;
  }
  selectNode(target, true);
}

bool TformMain::selectTextSize(int level) {
  level = TextSizeLevels::clamp(level);
  const ZoomRatio ratio = TextSizeLevels::ratio(level);
  // Both views must accept the zoom. The hot text view is zoomed before `accepted` is tested, so
  // it is tried even when reInfo refused. On refusal, m_textSize, the check marks and the fonts
  // are left as they were.
  bool accepted = applyZoom(m_reInfo, ratio);
  if (m_reHotText) accepted = applyZoom(m_reHotText, ratio) && accepted;
  if (!accepted) return false;
  m_textSize = level;
  // Items were added to each group in level order, so index `level` is that level's item.
  m_sizeGroupMenu->actions().at(level)->setChecked(true);
  m_sizeGroupPopup->actions().at(level)->setChecked(true);
  // The window keeps the base font. Only the viewer pages get the scaled point size, followed by
  // the title bar height, every viewer and the signal.
  setFont(m_baseFont);
  QFont viewerFont = m_baseFont;
  viewerFont.setPointSize(TextSizeLevels::scaledSize(m_baseFont.pointSize(), level));
  m_pgCtrlViewers->setFont(viewerFont);
  applyTitleBarHeight();
  forEachViewer([this, level](TopicViewer &viewer) { viewer.applyTextSize(*this, level); });
  emit textSizeChanged(level);
  return true;
}

void TformMain::setBaseFont(const QFont &font) {
  // Fonts whose size is set in pixels report a pointSize of −1 in Qt and are refused here as well.
  if (font.family().isEmpty() || font.pointSize() <= 0) return;  // a font that cannot be set is ignored
  m_baseFont = font;
  setFont(font);
}

void TformMain::applyTitleBarHeight() {
  const QFontMetrics metrics(m_titleBar->font());
  // 1.6 times the height of "Wg", which covers both ascender and descender. For example, a
  // 16-pixel height gives qRound(25.6) = 26. With a 32-pixel picture panel, max(36, 26) = 36
  // becomes the height of both the title bar and the page buttons panel, keeping them level.
  const int textHeight = qRound(1.6 * metrics.boundingRect(QStringLiteral("Wg")).height());
  const int height = std::max(m_panelImageTopic->height() + 4, textHeight);
  m_titleBar->setFixedHeight(height);
  m_panelPageBtns->setFixedHeight(height);
}

void TformMain::openWebLink(const QString &commandName, const QString &address, const QString &description) {
  QAction *command = action(commandName);
  // In offline mode, the user is asked first, with the offline notice, a blank line and the
  // question naming `description`. "No" leaves without sound or opening.
  if (action(cmd::kWorkOffline)->isChecked()) {
    const bool visit = AskYesNo({m_offlineNotice, QString(),
                                 SafeFormat(QStringLiteral("Mesmo assim, deseja visitar %s agora?"), {description})},
                                command ? command->text() : QString(), true);
    if (!visit) return;
  }
  PlayEventSound(QStringLiteral("LINK"));
  // An installed openWebAddress hook replaces the desktop's URL handler. Either one reporting
  // false produces a warning that shows the address for copying.
  const bool opened =
      m_hooks.openWebAddress ? m_hooks.openWebAddress(address) : QDesktopServices::openUrl(QUrl(address));
  if (!opened)
    WarningBox({QStringLiteral("Nenhum programa deste computador conseguiu abrir o endereço"), address, QString(),
                QStringLiteral("Instale um navegador da Web ou copie o endereço para o navegador que você usa.")},
               command ? command->text() : QString());
}

void TformMain::showAbout() {
  // Checked while the window is open; checkable only then, so that the menu shows no empty box.
  QAction *about = action(cmd::kAbout);
  about->setCheckable(true);
  about->setChecked(true);
  // exec() is modal, so the check mark is cleared only after the window closes.
  AboutWindow window(CleanCaption(about->text(), true), m_userData.path, this);
  window.exec();
  about->setChecked(false);
  about->setCheckable(false);
}

void TformMain::showCredits() {
  // A modal window titled with the command's cleaned caption.
  CreditsWindow window(CleanCaption(action(cmd::kCredits)->text(), true), this);
  window.exec();
}

void TformMain::showModuleProperties() {
  QList<QPair<QString, QString>> rows;
  // One row per loaded module: its title and version text, taken from its database. With no
  // modules the window gets an empty list.
  for (const ModuleEntry &entry : m_modules) {
    const ModuleInfo info = entry.database->info();
    rows.append({info.title, info.versionText()});
  }
  TfrmModuleProp window(rows, m_userData.path, this);
  window.exec();
}

}  // namespace vl
