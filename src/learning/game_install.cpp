#include "shell/command_names.h"
#include "learning/game_install.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

#include "common/message_box.h"
#include "common/program_files.h"
#include "data/orvanto_table.h"
#include "learning/exam_launcher.h"
#include "learning/exam_window.h"
#include "learning/instructions_window.h"
#include "learning/game_memoria.h"
#include "learning/game_placas.h"
#include "learning/list_page.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"
#include "shell/vl_tables.h"
#include "shell/text_size_follow.h"
#include "shell/look.h"
#include "userdata/settings_store.h"

namespace vl {

namespace {

QPointer<TfrmVLGame> g_game;

std::vector<GameSign> poolOf(TformMain &window, bool spoken) {
  std::vector<GameTableSource> sources;
  TVLTables &tables = window.tables();
  for (int i = 0; i < tables.Count(); ++i) {
    TVLTable *entry = tables.Item(i);
    if (entry && entry->GameLevel > 0) sources.push_back({i, entry->GameLevel, entry->openedTable()});
  }
  QApplication::setOverrideCursor(Qt::BusyCursor);
  std::vector<GameSign> pool;
  try {
    pool = buildGamePool(sources, spoken, [] { QCoreApplication::processEvents(); });
  } catch (const ModuleError &error) {
    QApplication::restoreOverrideCursor();
    ErrorBox(error.lines());
    return {};
  }
  QApplication::restoreOverrideCursor();
  return pool;
}

// Runs `use` with the table of `sign` standing on its record; the cursor goes back afterwards.
template <typename Use>
void atSignRecord(TformMain &window, const GameSign &sign, Use use) {
  TVLTable *entry = window.tables().Item(sign.tableIndex);
  if (!entry) return;
  try {
    ModuleTable *table = entry->openedTable();
    const int saved = table->recNo();
    table->setRecNo(sign.recordNumber);
    use(*table);
    table->setRecNo(saved);
  } catch (const ModuleError &) {
  }
}

bool openGame(TformMain &window, ListPage &list, const TNodeData &topic, const QString &player) {
  if (g_game && !g_game->requestClose(QStringLiteral("O jogo está ativo, deseja finalizá-lo?"))) return false;
  const int number = topic.TopicNumber;
  if (number < 1 || number > 4) return false;
  GameSetup setup;
  setup.title = topic.Title;
  setup.topicId = topic.TopicId;
  setup.section = number;
  setup.player = player;
  setup.hallPath = window.sharedResultsPath(QStringLiteral(".gme"));
  setup.settings = window.settings();
  setup.signs = poolOf(window, number == 4);
  TformMain *main = &window;
  setup.picture = [main](const GameSign &sign) {
    QByteArray bytes;
    atSignRecord(*main, sign, [&bytes](ModuleTable &table) { bytes = table.asBytes(QStringLiteral("FILE")); });
    return bytes;
  };
  // The spoken game plays the record's recording when it has one.
  setup.speakSign = [main](const GameSign &sign) {
    bool spoken = false;
    atSignRecord(*main, sign, [&](ModuleTable &table) {
      if (TOrvantoTable *component = table.component()) {
        SpeakOrPlayRecording(*component, sign.name, true);
        spoken = true;
      }
    });
    if (!spoken) SpeakText(sign.name);
  };
  setup.refresh = [main] { main->action(cmd::kRefresh)->trigger(); };
  setup.store = &main->settingsStore();
  setup.keepCorrectWindowHide = [main](int mode) { main->settings().correctWindowHide = mode; };
  QPointer<ListPage> page = &list;
  setup.showInstructions = [page] { return page && page->showInstructions(); };
  setup.hideInstructions = [page] {
    if (page && page->instructions()) page->instructions()->hide();
  };
  setup.closed = [] { g_game = nullptr; };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TfrmVLGame *game = number == 1   ? static_cast<TfrmVLGame *>(new TfrmVLGameMemoria(std::move(setup)))
                     : number == 2 ? static_cast<TfrmVLGame *>(new TfrmVLGameNomes(std::move(setup)))
                                   : new TfrmVLGamePlacas(std::move(setup));
  g_game = game;
  followTextSize(window, game);
  game->restorePlacement();
  QApplication::restoreOverrideCursor();
  PlayEventSound(QStringLiteral("WIN_OPEN"));
  game->show();
  game->raise();
  game->activateWindow();
  return true;
}

void installGamesOver(TformMain &window, ExamLauncher &launcher, ListPage &list) {
  launcher.setGameStarter(
      [&window, &list](TNodeData &topic, const QString &player) { return openGame(window, list, topic, player); });
  window.hooks().closeGameWindow = [](const QString &question) { return !g_game || g_game->requestClose(question); };
  // The look command reaches the open game and instructions windows too.
  QObject::connect(window.action(cmd::kShow3d), &QAction::toggled, &list, [&window, &list](bool threeD) {
    if (g_game) g_game->applyLook(!threeD);
    if (TfrmInstructions *instructions = list.instructions())
      instructions->applyLook(currentLook(window.settings(), !threeD));
  });
}

}  // namespace

TfrmVLGame *openGameWindow() { return g_game; }

void installGames(TformMain &window) {
  window.parts().use<ExamLauncher>([&window](ExamLauncher &launcher) {
    window.parts().use<ListPage>([&window, &launcher](ListPage &list) { installGamesOver(window, launcher, list); });
  });
}

}  // namespace vl
