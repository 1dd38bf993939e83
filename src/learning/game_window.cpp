#include "shell/command_names.h"
#include "controls/painted_accessible.h"
#include "learning/game_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "controls/vl_image.h"
#include "display/liquid_indicator.h"
#include "learning/ask_dialog.h"
#include "learning/balloon.h"
#include "learning/dialog_look.h"
#include "learning/format_elapsed.h"
#include "learning/game_result.h"
#include "learning/game_score_bar.h"
#include "shell/event_sound.h"
#include "shell/speech_calls.h"
#include "shell/look.h"
#include "userdata/settings_store.h"

namespace vl {

namespace {

bool g_instantWaits = false;

struct CommandEntry {
  const char *name;
  const char *caption;
  const char *hint;
  QKeySequence key;
};

}  // namespace

QString gamePlacementSection(const QString &topicId) { return QStringLiteral("GamePos") + topicId; }

void TfrmVLGame::setInstantWaits(bool on) { g_instantWaits = on; }

TfrmVLGame::TfrmVLGame(GameSetup setup, QWidget *parent) : QMainWindow(parent), m_setup(std::move(setup)) {
  setObjectName(QStringLiteral("frmVLGame"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(m_setup.title);
  const std::uint32_t seed = m_setup.seed ? m_setup.seed : std::random_device{}();
  m_session = std::make_unique<GameSession>(GamePool(m_setup.signs, seed), *this);
  m_session->drawFailed = [] { ErrorBox({QStringLiteral("Erro na geração aleatória de placa.")}); };
  m_session->stateEntered = [this](GameState s) { stateEntered(s); };
  m_session->stateEntering = [this](GameState) { m_timerBalloon->stop(); };

  buildCommands();
  buildLayout();
  buildTimers();

  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    resize(area.width() * 2 / 3, area.height() * 2 / 3);
    move(area.center() - rect().center());
  }
  setMinimumSize(250, 200);
  applyLook(m_setup.settings.flat);
  PlayEventSound(QStringLiteral("GAME_START"));
}

void TfrmVLGame::buildCommands() {
  m_toolBar = addToolBar(QStringLiteral("Jogo"));
  m_toolBar->setObjectName(QStringLiteral("ToolBar"));
  m_toolBar->setMovable(false);
  m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const CommandEntry commands[] = {
      {cmd::kStart, "Iniciar", "Inicia o jogo.", QKeySequence(Qt::Key_Return)},
      {cmd::kPause, "Pausar", "Pausa a contagem do tempo.", QKeySequence(Qt::Key_Pause)},
      {cmd::kNew, "Novo", "Inicia um novo jogo.", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {cmd::kStop, "Terminar", "Termina o jogo.", QKeySequence(Qt::Key_F4)},
      {cmd::kEnd, "Sair", "Termina o jogo e fecha a janela", QKeySequence()},
      {cmd::kHint, "Dar dica", "Revela a resposta mas cobra uma penalidade.", QKeySequence(Qt::CTRL | Qt::Key_F1)},
      {cmd::kInstructions, "Mostrar instruções", "Exibe as instruções do jogo.", QKeySequence(Qt::Key_F1)}};
  for (const CommandEntry &c : commands) {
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
  gameAction(cmd::kPause)->setCheckable(true);
  connect(gameAction(cmd::kStart), &QAction::triggered, this, &TfrmVLGame::startCommand);
  connect(gameAction(cmd::kPause), &QAction::triggered, this, &TfrmVLGame::pauseCommand);
  connect(gameAction(cmd::kNew), &QAction::triggered, this, &TfrmVLGame::newCommand);
  connect(gameAction(cmd::kStop), &QAction::triggered, this, &TfrmVLGame::stopCommand);
  connect(gameAction(cmd::kEnd), &QAction::triggered, this, &TfrmVLGame::endCommand);
  connect(gameAction(cmd::kHint), &QAction::triggered, this, [this] { HintCommand(); });
  connect(gameAction(cmd::kInstructions), &QAction::triggered, this, &TfrmVLGame::instructionsCommand);
  gameAction(cmd::kInstructions)->setEnabled(bool(m_setup.showInstructions));
}

void TfrmVLGame::buildLayout() {
  auto *central = new QWidget(this);
  auto *column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 4);
  m_info = new QFrame(central);
  m_info->setObjectName(QStringLiteral("panelInfo"));
  auto *info = new QHBoxLayout(m_info);
  info->setContentsMargins(3, 3, 3, 3);
  m_clock = new TLiquidIndicator(m_info, 5);
  setAccessible(m_clock, QAccessible::Clock);
  m_clock->setObjectName(QStringLiteral("LiquidIndicator"));
  m_clock->setStyle(TLiquidIndicator::Style::DotMatrix);
  const int clockHeight = 2 * fontMetrics().height();
  m_clock->setFixedSize(4 * clockHeight, clockHeight);
  m_clock->setToolTip(QStringLiteral("Tempo transcorrido"));
  m_clock->setStatusTip(QStringLiteral("Mostra o tempo gasto no jogo."));
  m_score = new GameScoreBar(m_info);
  m_score->setFixedHeight(clockHeight);
  m_player = new QLabel(m_setup.player, m_info);
  m_player->setObjectName(QStringLiteral("lblPlayer"));
  m_player->setToolTip(QStringLiteral("Jogador"));
  m_player->setStatusTip(QStringLiteral("Jogador: %1").arg(m_setup.player));
  QFont bold = m_player->font();
  bold.setBold(true);
  m_player->setFont(bold);
  info->addWidget(m_clock);
  info->addWidget(m_score, 1);
  info->addWidget(m_player);
  column->addWidget(m_info);
  m_board = new QWidget(central);
  m_board->setObjectName(QStringLiteral("pnlBoard"));
  column->addWidget(m_board, 1);
  setCentralWidget(central);
  statusBar();
}

void TfrmVLGame::buildTimers() {
  m_balloon = new TVLBalloon(this);
  m_timerBalloon = new QTimer(this);
  m_timerBalloon->setObjectName(QStringLiteral("timerBalloon"));
  m_timerBalloon->setSingleShot(true);
  connect(m_timerBalloon, &QTimer::timeout, this, [this] {
    if (!isVisible()) return;
    m_balloon->setText(m_balloonText);
    m_balloon->setTarget(m_balloonTarget);
    m_balloon->show();
  });

  m_timer = new QTimer(this);
  m_timer->setInterval(int(GameSession::kTick));
  connect(m_timer, &QTimer::timeout, this, &TfrmVLGame::tick);
}

TfrmVLGame::~TfrmVLGame() { m_balloon->hide(); }

QAction *TfrmVLGame::gameAction(const QString &name) const { return findChild<QAction *>(name); }

QWidget *TfrmVLGame::startButton() const { return m_toolBar->widgetForAction(gameAction(cmd::kStart)); }

void TfrmVLGame::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  FirstShow();
  m_session->begin();
  updateInfo();
  showBalloon(QStringLiteral("Pressione aqui para iniciar o jogo.|Logo, ") + firstHint().toLower(), startButton(),
              false);
}

void TfrmVLGame::stateEntered(GameState state) {
  for (QAction *a : m_toolBar->actions()) a->setChecked(false);
  const GameCommandState on = commandStateFor(state);
  gameAction(cmd::kStart)->setEnabled(on.start);
  gameAction(cmd::kNew)->setEnabled(on.newGame);
  gameAction(cmd::kPause)->setEnabled(on.pause);
  gameAction(cmd::kPause)->setChecked(state == GameState::Paused);
  gameAction(cmd::kStop)->setEnabled(on.stop);
  gameAction(cmd::kEnd)->setEnabled(on.end);
  if (state != GameState::Playing) setHintEnabled(false);
  if (state == GameState::Playing) {
    m_timer->start();
  } else {
    m_timer->stop();
  }
  setWindowTitle(gameCaption(m_setup.title, state));
  updateInfo();
}

void TfrmVLGame::setHintEnabled(bool on) { gameAction(cmd::kHint)->setEnabled(on); }

void TfrmVLGame::tick() {
  if (!m_session->tick()) m_timer->stop();
  updateInfo();
}

void TfrmVLGame::updateInfo() {
  m_clock->setText(ClockText(m_session->elapsed()));
  m_score->setScore(m_session->found(), m_session->total());
}

void TfrmVLGame::startCommand() { m_session->enter(GameState::Playing); }

void TfrmVLGame::pauseCommand() {
  if (m_session->state() == GameState::Playing) m_session->enter(GameState::Paused);
}

void TfrmVLGame::newCommand() {
  m_session->enter(GameState::Paused);
  if (ask(4, QStringLiteral("Deseja finalizar este jogo e iniciar outro?"))) {
    m_session->enter(GameState::Stopped);
  }
  m_session->enter(GameState::Playing);
}

bool TfrmVLGame::stopWith(const QString &question, bool closing) {
  const GameState before = m_session->state();
  if (before == GameState::Playing) m_session->enter(GameState::Paused);
  if (ask(2, question)) {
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
  if (!ask(2, QStringLiteral("Deseja terminar o jogo e fechar a janela?"))) return false;
  m_closing = true;
  close();
  return true;
}

bool TfrmVLGame::ask(int picture, const QString &question) {
  return AskQuestion(this, m_setup.title, question, picture, PictureSet::Game);
}

void TfrmVLGame::closeEvent(QCloseEvent *event) {
  m_balloon->hide();
  m_timerBalloon->stop();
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
  savePlacement();
  PlayEventSound(QStringLiteral("GAME_END"));
  if (m_setup.closed) m_setup.closed();
  if (m_instructionsShown && m_setup.hideInstructions) m_setup.hideInstructions();
  m_instructionsShown = false;
  event->accept();
}

void TfrmVLGame::instructionsCommand() {
  if (m_setup.showInstructions && m_setup.showInstructions()) m_instructionsShown = true;
}

void TfrmVLGame::restorePlacement() {
  if (!m_setup.store) return;
  QList<ExtraValue> extras = placementExtras();
  m_setup.store->LoadPlacement(this, gamePlacementSection(m_setup.topicId), extras, true);
  placementExtrasLoaded(extras);
}

void TfrmVLGame::savePlacement() {
  if (m_setup.store && m_setup.settings.reUseWin)
    m_setup.store->SavePlacement(this, gamePlacementSection(m_setup.topicId), placementExtras(), true);
}

void TfrmVLGame::applyLook(bool flat) {
  m_flat = flat;
  const LookColours look = currentLook(m_setup.settings, flat);
  const QColor panel = look.panel;
  const QColor text = look.panelText;
  setPalette(lookPalette(look, LookArea::Panel));
  m_clock->setBackgroundColor(panel);
  m_clock->setDigitColor(text);
  // Unlit dots: a faint mix of the digit colour into the background.
  m_clock->setDigitBackgroundColor(QColor((panel.red() * 5 + text.red()) / 6, (panel.green() * 5 + text.green()) / 6,
                                          (panel.blue() * 5 + text.blue()) / 6));
  m_score->setPanelColor(panel);
  m_info->setFrameShape(flat ? QFrame::Box : QFrame::Panel);
  m_info->setFrameShadow(flat ? QFrame::Plain : QFrame::Raised);
  for (QWidget *area : {static_cast<QWidget *>(m_board), static_cast<QWidget *>(m_info)})
    area->setAutoFillBackground(true);
  m_board->setPalette(lookPalette(look, LookArea::Frame));
  m_info->setPalette(lookPalette(look, LookArea::Panel));
  m_toolBar->setStyleSheet(flat ? QStringLiteral("QToolBar { border: none; }") : QString());
  for (QAction *a : m_toolBar->actions()) {
    if (QWidget *button = m_toolBar->widgetForAction(a))
      button->setCursor(flat ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  lookChanged();
}

void TfrmVLGame::styleBand(QLabel *band) const {
  const LookColours look = currentLook(m_setup.settings, m_flat);
  const QColor from = look.gradientInitial, to = look.gradientFinal, text = look.gradientText;
  band->setStyleSheet(
      QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2);"
                     " color: %3; font-weight: bold; padding: 3px; border: %4; }")
          .arg(from.name(), to.name(), text.name(),
               m_flat ? QStringLiteral("1px solid ") + look.frame.darker(140).name()
                      : QStringLiteral("2px outset ") + look.panel.name()));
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

void TfrmVLGame::waitFor(const std::function<bool()> &done, int limitMs) {
  if (g_instantWaits) {
    QCoreApplication::processEvents();
    return;
  }
  QElapsedTimer clock;
  clock.start();
  while (!done() && !m_blinkAbort && clock.elapsed() < limitMs + 1000) {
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
  m_balloonText = displayBreaks(spoken() ? text.toUpper() : text);
  m_balloonTarget = target;
  m_timerBalloon->start(!target && immediate ? 600 : 5000);
}

void TfrmVLGame::speakExclamation() {
  static const char *const words[] = {"Muito bom", "Correto",  "Ótimo", "Parabéns",
                                      "Certo",     "Perfeito", "Exato", "Legal"};
  std::uniform_int_distribution<int> pick(0, 7);
  SpeakText(QString::fromUtf8(words[pick(m_session->pool().random())]) + QLatin1Char('!'));
}

void TfrmVLGame::offerResult(int hinted) {
  const GameResultMessage message =
      offerGameResult(m_setup.hallPath, m_setup.section, m_session->result(m_setup.player, hinted));
  if (message.show) {
    if (message.entered && m_setup.refresh) m_setup.refresh();
    if (!message.sound.isEmpty()) PlayEventSound(message.sound);
    ShowInformation(this, m_setup.title, message.text, m_setup.settings.informResults || spoken(), message.picture,
                    PictureSet::Game);
  }
  m_session->clearScore();
  updateInfo();
}

}  // namespace vl
