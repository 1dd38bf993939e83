#include "learning/game_install.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

#include "common/message_box.h"
#include "common/program_files.h"
#include "learning/exam_launcher.h"
#include "learning/exam_window.h"
#include "learning/game_memoria.h"
#include "learning/game_placas.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"
#include "shell/vl_tables.h"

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
    ErrorBox({error.message()});
    return {};
  }
  QApplication::restoreOverrideCursor();
  return pool;
}

bool openGame(TformMain &window, const TNodeData &topic, const QString &player) {
  if (g_game && !g_game->requestClose(QStringLiteral("O jogo está ativo, deseja finalizá-lo?"))) return false;
  const int number = topic.TopicNumber;
  if (number < 1 || number > 4) return false;
  GameSetup setup;
  setup.title = topic.Title;
  setup.topicId = topic.TopicId;
  setup.section = number;
  setup.player = player;
  setup.hallPath = ChangeFileExtension(window.settingsPath(), QStringLiteral(".gme"));
  setup.settings = window.settings();
  setup.signs = poolOf(window, number == 4);
  TformMain *main = &window;
  setup.picture = [main](const GameSign &sign) -> QByteArray {
    TVLTable *entry = main->tables().Item(sign.tableIndex);
    if (!entry) return {};
    ModuleTable *table = entry->openedTable();
    try {
      const int saved = table->recNo();
      table->setRecNo(sign.recordNumber);
      const QByteArray bytes = table->asBytes(QStringLiteral("FILE"));
      table->setRecNo(saved);
      return bytes;
    } catch (const ModuleError &) {
      return {};
    }
  };
  setup.speakSign = [](const GameSign &sign) { SpeakText(sign.name); };
  setup.refresh = [main] { main->action(QStringLiteral("actionRefresh"))->trigger(); };
  TfrmVLGame *game = number == 1   ? static_cast<TfrmVLGame *>(new TfrmVLGameMemoria(std::move(setup)))
                     : number == 2 ? static_cast<TfrmVLGame *>(new TfrmVLGameNomes(std::move(setup)))
                                   : new TfrmVLGamePlacas(std::move(setup));
  g_game = game;
  game->show();
  return true;
}

}  // namespace

TfrmVLGame *openGameWindow() { return g_game; }

void installGames(TformMain &window, ExamLauncher &launcher) {
  launcher.setGameStarter([&window](TNodeData &topic, const QString &player) { return openGame(window, topic, player); });
  window.hooks().closeGameWindow = [](const QString &question) { return !g_game || g_game->requestClose(question); };
}

}  // namespace vl
