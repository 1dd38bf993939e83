#include "learning/game_install.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QPointer>

#include "common/message_box.h"
#include "common/program_files.h"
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

void startGame(TformMain &window) {
  if (g_game && !g_game->requestClose(QStringLiteral("O jogo está ativo, deseja finalizá-lo?"))) return;
  const TNodeData *topic = window.currentTopic();
  if (!topic || topic->Kind != KindGame) return;
  const int number = topic->TopicNumber;
  if (number < 1 || number > 4) return;
  bool ok = false;
  const QString player = QInputDialog::getText(&window, topic->Title, QStringLiteral("Informe o nome do jogador:"),
                                               QLineEdit::Normal, window.settings().user, &ok)
                             .trimmed();
  if (!ok || player.isEmpty()) {
    PlayEventSound(QStringLiteral("GAME_DENY"));
    return;
  }
  GameSetup setup;
  setup.title = topic->Title;
  setup.topicId = topic->TopicId;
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
}

}  // namespace

TfrmVLGame *openGameWindow() { return g_game; }

void installGames(TformMain &window) {
  window.setCommandHandler(QStringLiteral("actionGame"), [&window] { startGame(window); });
  window.hooks().closeGameWindow = [](const QString &question) { return !g_game || g_game->requestClose(question); };
}

}  // namespace vl
