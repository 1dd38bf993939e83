#include "learning/game_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLCDNumber>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "controls/vl_image.h"
#include "learning/format_elapsed.h"
#include "learning/game_result.h"
#include "learning/game_score_bar.h"
#include "shell/event_sound.h"
#include "shell/speech_calls.h"

namespace vl {

namespace {

bool g_instantWaits = false;

QStringList linesOf(const QString &text) { return text.split(QLatin1Char('|')); }

struct CommandSpec {
  const char *name;
  const char *caption;
  const char *hint;
  QKeySequence key;
};

}  // namespace

GameDialogs &gameDialogs() {
  static GameDialogs dialogs{
      [](int, const QString &text, const QString &caption) { return AskYesNo(linesOf(text), caption, true); },
      [](int, const QString &text, const QString &caption) { InfoBox(linesOf(text), caption); },
      [](const QString &text, QWidget *target, int delayMs) {
        QPointer<QWidget> where = target;
        const QString shown = QString(text).replace(QLatin1Char('|'), QLatin1Char('\n'));
        QTimer::singleShot(delayMs, [where, shown] {
          if (where && where->isVisible()) QToolTip::showText(where->mapToGlobal(where->rect().center()), shown, where);
        });
      }};
  return dialogs;
}

void TfrmVLGame::setInstantWaits(bool on) { g_instantWaits = on; }

TfrmVLGame::TfrmVLGame(GameSetup setup, QWidget *parent)
    : QMainWindow(parent), m_setup(std::move(setup)) {
  setObjectName(QStringLiteral("frmVLGame"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(m_setup.title);
  const std::uint32_t seed = m_setup.seed ? m_setup.seed : std::random_device{}();
  m_session = std::make_unique<GameSession>(GamePool(m_setup.signs, seed), *this);
  m_session->drawFailed = [] { ErrorBox({QStringLiteral("Erro na geração aleatória de placa.")}); };
  m_session->stateEntered = [this](GameState s) { stateEntered(s); };

  m_toolBar = addToolBar(QStringLiteral("Jogo"));
  m_toolBar->setObjectName(QStringLiteral("ToolBar"));
  m_toolBar->setMovable(false);
  m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const CommandSpec commands[] = {
      {"actionStart", "Iniciar", "Inicia o jogo.", QKeySequence(Qt::Key_Return)},
      {"actionPause", "Pausar", "Pausa a contagem do tempo.", QKeySequence(Qt::Key_Pause)},
      {"actionNew", "Novo", "Inicia um novo jogo.", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"actionStop", "Terminar", "Termina o jogo.", QKeySequence(Qt::Key_F4)},
      {"actionEnd", "Sair", "Termina o jogo e fecha a janela", QKeySequence()},
      {"actionHint", "Dar dica", "Revela a resposta mas cobra uma penalidade.", QKeySequence(Qt::CTRL | Qt::Key_F1)},
      {"actionInstructions", "Mostrar instruções", "Exibe as instruções do jogo.", QKeySequence(Qt::Key_F1)}};
  for (const CommandSpec &c : commands) {
    auto *action = new QAction(QString::fromUtf8(c.caption), this);
    action->setObjectName(QLatin1String(c.name));
    action->setToolTip(QString::fromUtf8(c.caption));
    action->setStatusTip(QString::fromUtf8(c.hint));
    action->setShortcut(c.key);
    action->setEnabled(false);
    m_toolBar->addAction(action);
    addAction(action);
    connect(action, &QAction::triggered, this, [] { PlayEventSound(QStringLiteral("CLICK")); });
  }
  gameAction(QStringLiteral("actionPause"))->setCheckable(true);
  connect(gameAction(QStringLiteral("actionStart")), &QAction::triggered, this, &TfrmVLGame::startCommand);
  connect(gameAction(QStringLiteral("actionPause")), &QAction::triggered, this, &TfrmVLGame::pauseCommand);
  connect(gameAction(QStringLiteral("actionNew")), &QAction::triggered, this, &TfrmVLGame::newCommand);
  connect(gameAction(QStringLiteral("actionStop")), &QAction::triggered, this, &TfrmVLGame::stopCommand);
  connect(gameAction(QStringLiteral("actionEnd")), &QAction::triggered, this, &TfrmVLGame::endCommand);
  connect(gameAction(QStringLiteral("actionHint")), &QAction::triggered, this, [this] { HintCommand(); });

  auto *central = new QWidget(this);
  auto *column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 4);
  auto *info = new QHBoxLayout;
  m_clock = new QLCDNumber(5, central);
  m_clock->setObjectName(QStringLiteral("LiquidIndicator"));
  m_clock->setSegmentStyle(QLCDNumber::Flat);
  m_clock->setFixedSize(100, 25);
  m_clock->setToolTip(QStringLiteral("Tempo transcorrido"));
  m_clock->setStatusTip(QStringLiteral("Mostra o tempo gasto no jogo."));
  m_score = new GameScoreBar(central);
  m_score->setPanelColor(m_setup.settings.flat ? colorFromStored(m_setup.settings.colorPanel) : palette().color(QPalette::Button));
  m_player = new QLabel(m_setup.player, central);
  m_player->setObjectName(QStringLiteral("lblPlayer"));
  m_player->setToolTip(QStringLiteral("Jogador"));
  m_player->setStatusTip(QStringLiteral("Jogador: %1").arg(m_setup.player));
  info->addWidget(m_clock);
  info->addWidget(m_score, 1);
  info->addWidget(m_player);
  column->addLayout(info);
  m_board = new QWidget(central);
  m_board->setObjectName(QStringLiteral("pnlBoard"));
  column->addWidget(m_board, 1);
  setCentralWidget(central);
  statusBar();

  m_timer = new QTimer(this);
  m_timer->setInterval(int(GameSession::kTick));
  connect(m_timer, &QTimer::timeout, this, &TfrmVLGame::tick);

  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    resize(area.width() * 2 / 3, area.height() * 2 / 3);
    move(area.center() - rect().center());
  }
  setMinimumSize(250, 200);
  PlayEventSound(QStringLiteral("GAME_START"));
}

TfrmVLGame::~TfrmVLGame() = default;

QAction *TfrmVLGame::gameAction(const QString &name) const { return findChild<QAction *>(name); }

QWidget *TfrmVLGame::startButton() const { return m_toolBar->widgetForAction(gameAction(QStringLiteral("actionStart"))); }

void TfrmVLGame::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  FirstShow();
  m_session->begin();
  updateInfo();
}

void TfrmVLGame::stateEntered(GameState state) {
  for (QAction *a : m_toolBar->actions()) a->setChecked(false);
  const GameCommandState on = commandStateFor(state);
  gameAction(QStringLiteral("actionStart"))->setEnabled(on.start);
  gameAction(QStringLiteral("actionNew"))->setEnabled(on.newGame);
  gameAction(QStringLiteral("actionPause"))->setEnabled(on.pause);
  gameAction(QStringLiteral("actionPause"))->setChecked(state == GameState::Paused);
  gameAction(QStringLiteral("actionStop"))->setEnabled(on.stop);
  gameAction(QStringLiteral("actionEnd"))->setEnabled(on.end);
  if (state != GameState::Playing) setHintEnabled(false);
  if (state == GameState::Playing) {
    m_timer->start();
  } else {
    m_timer->stop();
  }
  setWindowTitle(gameCaption(m_setup.title, state));
  updateInfo();
}

void TfrmVLGame::setHintEnabled(bool on) { gameAction(QStringLiteral("actionHint"))->setEnabled(on); }

void TfrmVLGame::tick() {
  if (!m_session->tick()) m_timer->stop();
  updateInfo();
}

void TfrmVLGame::updateInfo() {
  m_clock->display(ClockText(m_session->elapsed()));
  m_score->setScore(m_session->found(), m_session->total());
}

void TfrmVLGame::startCommand() { m_session->enter(GameState::Playing); }

void TfrmVLGame::pauseCommand() {
  if (m_session->state() == GameState::Playing) m_session->enter(GameState::Paused);
}

void TfrmVLGame::newCommand() {
  m_session->enter(GameState::Paused);
  if (gameDialogs().ask(4, QStringLiteral("Deseja finalizar este jogo e iniciar outro?"), m_setup.title)) {
    m_session->enter(GameState::Stopped);
  }
  m_session->enter(GameState::Playing);
}

bool TfrmVLGame::stopWith(const QString &question, bool closing) {
  const GameState before = m_session->state();
  if (before == GameState::Playing) m_session->enter(GameState::Paused);
  if (gameDialogs().ask(2, question, m_setup.title)) {
    m_session->enter(GameState::Stopped);
    if (closing) {
      m_closing = true;
      close();
    }
    return true;
  }
  if (before == GameState::Playing) m_session->enter(GameState::Playing);
  return false;
}

void TfrmVLGame::stopCommand() { stopWith(QStringLiteral("Deseja finalizar o jogo?"), false); }

void TfrmVLGame::endCommand() {
  const GameState s = m_session->state();
  if (s == GameState::Playing || s == GameState::Paused) {
    stopWith(QStringLiteral("Deseja terminar o jogo e fechar a janela?"), true);
  } else {
    m_closing = true;
    close();
  }
}

bool TfrmVLGame::requestClose(const QString &question) {
  raise();
  activateWindow();
  const GameState s = m_session->state();
  if (s == GameState::Playing || s == GameState::Paused) return stopWith(question, true);
  if (!gameDialogs().ask(2, QStringLiteral("Deseja terminar o jogo e fechar a janela?"), m_setup.title)) return false;
  m_closing = true;
  close();
  return true;
}

void TfrmVLGame::closeEvent(QCloseEvent *event) {
  QToolTip::hideText();
  const GameState s = m_session->state();
  if (!m_closing && (s == GameState::Playing || s == GameState::Paused)) {
    raise();
    stopWith(QStringLiteral("Deseja terminar o jogo e fechar a janela?"), false);
    if (m_session->state() != GameState::Stopped) {
      event->ignore();
      return;
    }
  }
  m_timer->stop();
  PlayEventSound(QStringLiteral("GAME_END"));
  if (m_setup.closed) m_setup.closed();
  event->accept();
}

void TfrmVLGame::wait(int ms, bool abortable) {
  if (g_instantWaits || ms <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms && !(abortable && m_blinkAbort)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
}

void TfrmVLGame::suspendCommands() {
  if (m_suspendDepth++ > 0) return;
  m_suspended.clear();
  for (QAction *a : m_toolBar->actions()) {
    m_suspended.append({a, a->isEnabled()});
    a->setEnabled(false);
  }
}

void TfrmVLGame::restoreCommands() {
  if (--m_suspendDepth > 0) return;
  for (const auto &[action, enabled] : m_suspended) action->setEnabled(enabled);
  m_suspended.clear();
}

void TfrmVLGame::applyHint(TVLPanel *answer) {
  suspendCommands();
  m_session->addPenalty();
  updateInfo();
  m_blinkAbort = false;
  for (int i = 0; i < 4 && answer; ++i) {
    answer->setSelected(i % 2 == 0);
    wait(400, true);
  }
  m_blinkAbort = false;
  restoreCommands();
}

void TfrmVLGame::loadPicture(TVLImage &image, int signIndex) {
  if (signIndex < 0 || !m_setup.picture) {
    image.setPicture(nullptr);
    return;
  }
  TVLMetaFile picture;
  picture.loadFromBytes(m_setup.picture(m_session->pool().sign(signIndex)));
  image.setPicture(&picture);
}

void TfrmVLGame::showBalloon(const QString &text, QWidget *target, bool immediate) {
  if (!m_setup.settings.giveInstructions) return;
  const QString shown = spoken() ? text.toUpper() : text;
  gameDialogs().balloon(shown, target ? target : this, !target && immediate ? 600 : 5000);
}

void TfrmVLGame::speakExclamation() {
  static const char *const words[] = {"Muito bom", "Correto", "Ótimo", "Parabéns", "Certo", "Perfeito", "Exato", "Legal"};
  std::uniform_int_distribution<int> pick(0, 7);
  SpeakText(QString::fromUtf8(words[pick(m_session->pool().random())]) + QLatin1Char('!'));
}

void TfrmVLGame::offerResult(int hinted) {
  const GameResultMessage message =
      offerGameResult(m_setup.hallPath, m_setup.section, m_session->result(m_setup.player, hinted));
  if (message.show) {
    if (message.entered && m_setup.refresh) m_setup.refresh();
    PlayEventSound(message.sound);
    if (m_setup.settings.informResults || spoken()) SpeakText(QString(message.text).replace(QLatin1Char('|'), QLatin1Char(' ')));
    gameDialogs().inform(message.picture, message.text, m_setup.title);
  }
  m_session->clearScore();
  updateInfo();
}

}  // namespace vl
