#pragma once
// The main window: contents and favorites trees, the topic viewer pages with their title bar,
// tool bar and navigation bar, the status bar, menus and every command.
#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QModelIndex>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>

#include "shell/command_rules.h"
#include "shell/module_database.h"
#include "shell/module_loader.h"
#include "shell/pane_toggle.h"
#include "shell/shell_hooks.h"
#include "shell/shell_parts.h"
#include "common/user_data_folder.h"
#include "userdata/settings.h"
#include "userdata/settings_store.h"

class QAction;
class QActionGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTextBrowser;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class QVBoxLayout;

namespace vl {

class PictureLists;
class SingleInstance;
class TBv_PanelGradient;
class TfrmSplash;
class TopicTree;
class TVLTable;
class TVLTables;

struct MainWindowOptions {
  QString programPath;                    // the program file; the settings and module paths derive from it
  QString coreModulePath;                 // empty: FindCoreModule(programPath)
  ModuleDatabaseFactory databaseFactory;  // connections for module files
  int initDelayMs = 1000;                 // timerInit
  bool singleInstanceCheck = true;
  QString settingsFile;  // the learner's own settings file; empty: the one of the user data folder
  QString studentName;   // the learner's name, the student name until one is saved
};

class TformMain : public QMainWindow, public LoaderHost {
  Q_OBJECT
 public:
  enum State : unsigned char { StateCreated = 0, StateClosing = 2, StateReady = 3, StateLoading = 4, StateHistory = 5 };

  explicit TformMain(MainWindowOptions options, TfrmSplash *splash = nullptr, QWidget *parent = nullptr);
  ~TformMain() override;

  // Status and progress.
  void ShowStatus(const QString &text) override;
  void SetStatusText(const QString &text);
  void BeginProgress(int maximum) override;
  void EndProgress() override;
  void ProgressReport(int value) override;
  void advanceGauge() override;
  void setLoading(bool loading) override;
  void setTreeUpdates(bool enabled) override;

  unsigned char state() const { return m_state; }
  void setState(unsigned char state) { m_state = state; }
  bool initialised() const { return m_initialised; }
  // Runs the start-up sequence now instead of waiting for timerInit.
  void runInitialisation();

  // The title bar's state picture, its hint and the comment marker for the current topic.
  void refreshStateIndicator();

  // Topics and content.
  TopicTree &contents() const { return *m_tree; }
  PictureLists &pictures() const { return *m_pictures; }
  TVLTables &tables() const { return *m_tables; }
  const ModuleList &modules() const { return m_modules; }
  QModelIndex currentNode() const;
  TNodeData *currentTopic() const;
  // The table at the current topic's TableIndex, opened if closed; null when none.
  ModuleTable *currentTopicTable() const;
  // Selects a contents node; `immediate` skips the tree's change delay.
  void selectNode(const QModelIndex &node, bool immediate = true);
  unsigned char viewerKind() const { return m_viewerKind; }
  QUuid coreGuid() const { return m_coreGuid; }
  QString coreVersion() const { return m_coreVersion; }

  // Commands.
  QAction *action(const QString &name) const;
  CommandRules &rules() { return m_rules; }
  // Re-applies the rules' enabled states to the actions and the copy button.
  void syncCommands();
  // Installs the behaviour of a command that a later subsystem provides: one per command (a
  // second is refused, see OneHandler); an empty function removes it.
  void setCommandHandler(const QString &name, std::function<void()> handler);
  // Runs `first` before the command's behaviour; when it returns true the command is done (a
  // subsystem that owns some cases of another's command: F3 over the search hits, actionExam on
  // the simulado topic). One per command; a second is refused.
  void interceptCommand(const QString &name, std::function<bool()> first);
  bool commandAvailable(const QString &name) const;

  // Viewers: the page widgets of pgCtrlViewers and the viewer of each topic kind. One viewer per
  // kind, and one per kind and table for the topics of that table (they take precedence over
  // the kind's viewer); a second for the same place is refused.
  void setViewer(unsigned char kind, std::shared_ptr<TopicViewer> viewer);
  void setViewer(unsigned char kind, const QString &tableName, std::shared_ptr<TopicViewer> viewer);
  // The viewer of a topic: the one of its kind and table, else the one of its kind (null: none).
  std::shared_ptr<TopicViewer> viewerFor(const TNodeData &topic) const;
  // The viewer of a kind's topics without a viewer of their table (null: none).
  std::shared_ptr<TopicViewer> kindViewer(unsigned char kind) const;
  // The viewer of the topic shown (null when the page shown is not a viewer's).
  std::shared_ptr<TopicViewer> currentViewer() const;
  // Adds a page of a later subsystem to pgCtrlViewers (found again by its objectName).
  void addViewerPage(QWidget *page);
  void showViewerPage(QWidget *page);
  void showBlankPage();
  QWidget *page(const QString &objectName) const;
  QTextBrowser *textView() const { return m_reInfo; }  // reInfo
  QTextBrowser *headingView() const { return m_reHeading; }
  // The rich text view of the shown kind (reInfo for kind 2; the hot viewer's for kind 7).
  QTextEdit *currentRichView() const;
  void setHotTextView(QTextEdit *view) { m_reHotText = view; }
  ShellHooks &hooks() { return m_hooks; }
  // The parts the subsystems share, provided and taken in any order.
  ShellParts &parts() { return m_parts; }
  const ShellParts &parts() const { return m_parts; }
  // timerStartSpeech (800 ms, one shot): runs actionSpeech; viewers restart it for automatic reading.
  QTimer *speechStartTimer() const { return m_timerStartSpeech; }
  QTreeView *contentsView() const { return m_treeViewMain; }
  QTreeView *favoritesView() const { return m_treeViewFavorites; }
  QTextBrowser *parentsLine() const { return m_reParents; }
  // The next topic display plays no "OPEN_TOPIC" sound (a link or parents-line jump).
  void suppressNextOpenSound() { m_suppressOpenSound = true; }

  // Text size.
  int textSize() const { return m_textSize; }
  bool selectTextSize(int level);
  QFont baseFont() const { return m_baseFont; }
  void setBaseFont(const QFont &font);

  // Layout toggles.
  bool statusBarShown() const;
  int navBarHeight() const;
  int treePaneWidth() const;
  void setNavBarHeight(int height);  // as a drag of splitterNav (refused at 69 or more)

  // Web links with the offline question.
  void openWebLink(const QString &commandName, const QString &address, const QString &description);
  QString offlineNotice() const { return m_offlineNotice; }
  static QString productAddress();
  static QString hallOfFameAddress();

  // The user's settings (shared by every subsystem) and their file.
  Settings &settings() { return m_settings; }
  SettingsStore &settingsStore() { return m_store; }
  MainLayout &mainLayout() { return m_layout; }
  // Applies the flat or 3-D look with the configured colours and font.
  void applyLook();
  // Recent searches of the search list, newest first.
  QStringList &recentSearches() { return m_settings.recentSearches; }

  // Paths. The settings file lies in the user's data folder; the result files and the study
  // record live beside it.
  const QString &settingsPath() const { return m_settingsPath; }
  const UserDataFolder &userDataFolder() const { return m_userData; }
  // The results of exams (".exm") and games (".gme"): shared by every learner of the computer.
  QString sharedResultsPath(const QString &extension) const;
  // Saves what closing saves (the user's data and settings) without closing; one box lists what failed.
  void saveUserDataNow();
  const QString &coreModulePath() const { return m_corePath; }

  // Whether a subsystem holds user data not yet saved (asks askUserDataChanged).
  bool anyUserDataChanged();

  // The events that several subsystems follow. Connect to what you need; the order in which
  // subsystems connect carries no meaning.
 signals:
  // The contents tree's selection is changing in the ready state; `left` is the node being left
  // (invalid when none): keep its view state and record it in the history. A selection made
  // while going back through the history (state 5) does not emit it.
  void leavingTopic(const QModelIndex &left);
  // A topic's common state is shown (title picture, commands), before its viewer shows it.
  void topicShown(const QModelIndex &node);
  // A topic (or none) has been shown completely, viewer included.
  void topicDisplayed(const QModelIndex &node);
  // The text size level changed (the viewers have applied it; secondary windows follow).
  void textSizeChanged(int level);
  // actionSpeech on a topic of `kind` whose page reads aloud a text of its own (every kind but
  // text and hot image, whose title the speech subsystem reads). Emitted by the speech
  // subsystem with the sounds on for the length of the command; a subsystem reads what it shows.
  void readAloud(unsigned char kind);
  // Asked before saving the user data: a subsystem with unsaved changes sets `changed` (and
  // never clears it). Connect directly (the answer is read when the signal returns).
  void askUserDataChanged(bool &changed);
  // Save the user data now (File > Save settings, closing with unsaved changes).
  void saveUserDataRequested();
  void initialisationFinished();
  void closed();  // the close went through

 protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  bool event(QEvent *event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // construction
  void buildLayout();
  void buildLeftPane();
  void buildPageLinks(QHBoxLayout &linksLayout);
  void buildTitleBar(QVBoxLayout &propLayout);
  void buildViewerPages(QVBoxLayout &propLayout);
  void buildNavBar();
  void buildStatusBar(QVBoxLayout &backLayout);
  void connectTreeSelection();
  void buildCommands();
  void buildMenus();
  void buildToolBar();
  void buildCopyButton(QToolBar *bar);
  void setUpNavButton(const QString &buttonName, const char *command);
  void buildContextMenus();
  void buildTextSizeMenus();
  void connectCommands();
  // behaviour
  void activate();
  void onTimerInit();
  void onTimerReg();
  void onSplashClosed();
  void finishInitialisation(bool closing);
  bool confirmClose();
  void writeSettingsAtClose();
  void saveUserDataAndSettings();
  void loadLayoutAndConfig();
  void loadPersistent();
  void collectPersistent();
  void onTreeSelectionChanged();
  void showTopic(const QModelIndex &node);
  void clearViewers();
  void forEachViewer(const std::function<void(TopicViewer &)> &step);
  void refreshTitlePicture(const QModelIndex &node);
  void clearTitlePicture();
  void showHeadingPage(const QModelIndex &node, const TNodeData &topic);
  void refreshStateIcons(const TNodeData *topic);
  void refreshNavCommands(const QModelIndex &node);
  void triggerCommand(const QString &name);
  void toggleStatusBar();
  void toggleNavBar();
  void toggleTree();
  void holdTreePane();
  void
  selectSavedTreePage();  // "TreesActive", once the left pane has all its pages  // the left pane at most half the window (it gives way when the window shrinks)
  void locateTopic();
  void refreshTopic();
  void navigate(bool forward);
  void showAbout();
  void showCredits();
  void showModuleProperties();
  void bringToFront();
  void tellUserDataNotKept();
  void updateCopyButton();
  void updateTreeHint(const QPoint &position);
  void showHintInStatus(const QString &hint);
  void applyTitleBarHeight();

  MainWindowOptions m_options;
  Settings m_settings;
  UserDataFolder m_userData;
  SettingsStore m_store;
  MainLayout m_layout;
  QPointer<TfrmSplash> m_splash;
  unsigned char m_state = StateCreated;
  unsigned char m_viewerKind = 0;
  bool m_initialised = false;
  bool m_activated = false;
  bool m_firstRun = true;
  bool m_closingMark = false;
  bool m_flashPending = false;
  bool m_suppressOpenSound = false;
  bool m_toldNotKept = false;
  int m_textSize = 2;
  QFont m_baseFont;
  QUuid m_coreGuid;
  QString m_coreVersion;
  QString m_settingsPath;
  QString m_corePath;
  QString m_offlineNotice;
  QString m_savedStatus;
  QString m_statusText;
  int m_gaugeSteps = 0;
  int m_titlePictureShown = -1;
  QModelIndex m_shownNode;

  std::unique_ptr<SingleInstance> m_instance;
  std::unique_ptr<PictureLists> m_pictures;
  std::unique_ptr<TopicTree> m_tree;
  std::unique_ptr<TVLTables> m_tables;
  ModuleList m_modules;
  CommandRules m_rules;
  ShellHooks m_hooks;
  ShellParts m_parts;
  QHash<QString, QAction *> m_actions;
  QHash<QString, std::function<void()>> m_handlers;
  QHash<QString, std::function<bool()>> m_intercepts;
  std::map<unsigned char, std::shared_ptr<TopicViewer>> m_viewers;
  std::map<std::pair<unsigned char, QString>, std::shared_ptr<TopicViewer>> m_tableViewers;
  PaneToggle m_navToggle{kNavBarHeight, kNavBarHeight};
  PaneToggle m_treeToggle{217, 60};

  // widgets
  QFrame *m_panelBack = nullptr;
  QWidget *m_panelMainLeft = nullptr;
  QWidget *m_panelPageBtns = nullptr;
  QTabWidget *m_pgCtrlNodes = nullptr;
  QTreeView *m_treeViewMain = nullptr;
  QTreeView *m_treeViewFavorites = nullptr;
  QSplitter *m_splitterMain = nullptr;
  QWidget *m_panelProperties = nullptr;
  TBv_PanelGradient *m_titleBar = nullptr;
  QFrame *m_panelImageTopic = nullptr;
  QLabel *m_imageTopicTitle = nullptr;
  QLabel *m_imageTopicComment = nullptr;
  QLabel *m_imageTopicState = nullptr;
  QToolBar *m_toolBarViewers = nullptr;
  QTabWidget *m_pgCtrlViewers = nullptr;
  QTextBrowser *m_reInfo = nullptr;
  QTextBrowser *m_reHeading = nullptr;  // a heading's child topics, on the blank page
  QTextEdit *m_reHotText = nullptr;
  QSplitter *m_splitterNav = nullptr;
  QWidget *m_panelPropNav = nullptr;
  QTextBrowser *m_reParents = nullptr;
  QFrame *m_statusSeparator = nullptr;
  QStatusBar *m_panelStatus = nullptr;
  QLabel *m_panelStatusMsg = nullptr;
  QProgressBar *m_panelStatusGauge = nullptr;
  QToolButton *m_toolButtonCopy = nullptr;
  QToolButton *m_toolButtonReaded = nullptr;
  QMenu *m_mnFile = nullptr;
  QMenu *m_textSizeSubmenu = nullptr;
  QMenu *m_popMenuTextSize = nullptr;
  QMenu *m_popMenuCopy = nullptr;
  QMenu *m_popMenuContent = nullptr;
  QMenu *m_popMenuViewer = nullptr;
  QActionGroup *m_sizeGroupMenu = nullptr;
  QActionGroup *m_sizeGroupPopup = nullptr;
  QTimer *m_timerInit = nullptr;
  QTimer *m_timerReg = nullptr;
  QTimer *m_treeChangeDelay = nullptr;
  QTimer *m_timerStartSpeech = nullptr;
  QAction *m_mniSaveConfig = nullptr;
};

}  // namespace vl
