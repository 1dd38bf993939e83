// Start-up, status and progress, close confirmation and shutdown of the main window.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "shell/command_names.h"
#include "common/message_box.h"
#include "common/program_files.h"
#include "common/window_utils.h"
#include "shell/form_main.h"
#include "shell/picture_lists.h"
#include "shell/single_instance.h"
#include "shell/splash.h"
#include "shell/topic_tree.h"
#include "shell/vl_tables.h"

namespace vl {

namespace {

// Events are processed for at most 20 ms per call, so the window repaints during long work without
// stalling it.
void pumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

// The gauge steps once per topic: the window is kept alive every 20 ms, not at every step (tens of
// thousands of steps in a large module).
void pumpEventsNowAndThen() {
  // The timer is static and shared by every caller; it is not yet valid on the first call, so that
  // call always pumps.
  static QElapsedTimer sincePump;
  // A call 5 ms after the last pump returns at once; one 25 ms later pumps and restarts the timer.
  if (sincePump.isValid() && sincePump.elapsed() < 20) return;
  pumpEvents();
  sincePump.restart();
}

void waitPumping(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  // A local event loop runs until the single-shot timer quits it, so events keep flowing during
  // the wait.
  loop.exec();
}

}  // namespace

// ---- status and progress ----

void TformMain::ShowStatus(const QString &text) {
  const bool blank = text.trimmed().isEmpty();
  // Non-blank text gets an ellipsis, so "Inicializando" shows as "Inicializando..."; blank text
  // clears the line, and the splash shows "Quase pronto".
  m_statusText = blank ? QString() : text + QStringLiteral("...");
  m_panelStatusMsg->setText(m_statusText);
  if (m_splash) m_splash->SetProgress(blank ? QStringLiteral("Quase pronto") : text);
  pumpEvents();
}

void TformMain::SetStatusText(const QString &text) {
  QString line = text;
  // A CR-LF pair is replaced first, so "a\r\nb" becomes "a b" with one space rather than two.
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  line.replace(u'\n', u' ');
  line.replace(u'\r', u' ');
  m_statusText = line;
  m_panelStatusMsg->setText(line);
  pumpEvents();
}

void TformMain::BeginProgress(int maximum) {
  // The maximum is at least 1, so a maximum of zero still gives a usable gauge.
  m_panelStatusGauge->setMaximum(std::max(1, maximum));
  m_panelStatusGauge->setValue(0);
  m_panelStatusGauge->setFixedWidth(std::max(60, m_panelStatus->width() / 3));
  m_panelStatusGauge->show();
  m_gaugeSteps = 0;
  // The status line is saved here and put back by EndProgress.
  m_savedStatus = m_statusText;
  m_panelStatusMsg->clear();
  m_statusText.clear();
  m_rules.beginProgress();
  syncCommands();
}

void TformMain::EndProgress() {
  // The saved status is restored only when the gauge was actually shown, so a second EndProgress
  // does not overwrite the status line again.
  const bool wasShown = !m_panelStatusGauge->isHidden();
  m_panelStatusGauge->hide();
  m_rules.endProgress();
  syncCommands();
  if (wasShown) SetStatusText(m_savedStatus);
}

void TformMain::ProgressReport(int value) {
  // 101 marks a finished step; any other value is a position within the current step, so after 2
  // steps a value of 40 sets 240, capped at the maximum.
  if (value == 101)
    ++m_gaugeSteps;
  else
    m_panelStatusGauge->setValue(std::min(m_panelStatusGauge->maximum(), m_gaugeSteps * 100 + value));
  pumpEvents();
}

void TformMain::advanceGauge() {
  // Each call advances the gauge by one, never past the maximum, and pumps events at most every 20
  // ms.
  m_panelStatusGauge->setValue(std::min(m_panelStatusGauge->maximum(), m_panelStatusGauge->value() + 1));
  pumpEventsNowAndThen();
}

void TformMain::setLoading(bool loading) {
  if (loading) {
    m_state = StateLoading;
    // Each true must be matched by a false, which pops the wait cursor pushed here.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
    m_state = StateReady;
  }
}

void TformMain::setTreeUpdates(bool enabled) { m_treeViewMain->setUpdatesEnabled(enabled); }

// ---- activation and initialisation ----

void TformMain::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  // The tree pane's width is checked on each show, now that the window has its size.
  holdTreePane();
  // Activation is deferred until the show has completed, and only until it has run once.
  if (!m_activated) QTimer::singleShot(0, this, &TformMain::activate);
}

void TformMain::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_flashPending) {
    // The taskbar flash started by onSplashClosed stops once the window becomes active.
    FlashTaskbar(this, false);
    m_flashPending = false;
  }
}

void TformMain::activate() {
  // Both flags are checked, so runInitialisation's call after initialisation does nothing.
  if (m_activated || m_initialised) return;
  m_activated = true;
  // This wait cursor is released by the loop in finishInitialisation.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  applyTitleBarHeight();
  applyLook();
  selectSavedTreePage();  // every page of the left pane exists by now
  loadPersistent();
  ShowStatus(QStringLiteral("Inicializando"));
  if (m_hooks.chooseSpeechEngine) m_hooks.chooseSpeechEngine(*this);
  // The filter on the whole application lets eventFilter suppress tooltips and watch the tree and
  // splitters.
  qApp->installEventFilter(this);  // tooltips follow the "ShowHint" setting
  // The init timer leads to onTimerInit once activation's own work has been painted.
  m_timerInit->start();
}

void TformMain::runInitialisation() {
  activate();
  // The timer is stopped so it cannot fire a second onTimerInit, which would trigger a refresh.
  m_timerInit->stop();
  onTimerInit();
}

void TformMain::onTimerInit() {
  m_timerInit->stop();
  // Any later firing after initialisation only triggers a refresh.
  if (m_initialised) {
    triggerCommand(cmd::kRefresh);
    return;
  }
  // The flag is set before any work, so a re-entry while events are pumped refreshes instead of
  // loading again.
  m_initialised = true;
  try {
    // single instance: a second main window of this program closes without a word (whichever
    // learner each would open: one program runs for the computer's user)
    if (m_options.singleInstanceCheck) {
      if (!m_instance) {
        // The instance key comes from the shared results path, and is created only once per
        // window.
        m_instance =
            std::make_unique<SingleInstance>(SingleInstance::keyForProgram(sharedResultsPath(QStringLiteral(".ini"))));
        connect(m_instance.get(), &SingleInstance::activationRequested, this, &TformMain::bringToFront);
      }
      // When another instance holds the claim, this one hands over, finishes as closing and
      // closes.
      if (!m_instance->claim()) {
        m_instance->handOver();  // the running window comes forward
        m_closingMark = true;
        // Finishing with closing set hides the splash after 1 ms and does not start the
        // registration timer.
        finishInitialisation(true);
        close();
        return;
      }
    }
    // Without the core module file, nothing is loaded; an error box is shown and start-up
    // finishes.
    if (!FilePresent(m_corePath)) {
      ErrorBox({QStringLiteral("Não encontrei o módulo principal de dados:"), m_corePath, QString(),
                QStringLiteral("Nenhuma informação estará disponível.")});
      finishInitialisation(false);
      return;
    }
    if (QWidget *focus = QApplication::focusWidget()) focus->clearFocus();
    m_treeViewMain->setFocus();

    ModuleLoader loader(*this, m_modules, *m_tables, *m_tree, *m_pictures, m_options.databaseFactory);
    const ModuleLoader::Result result = loader.LoadModule(m_corePath, m_coreGuid, m_coreVersion);
    // Any result other than Failed goes on to apply the user's data.
    if (result != ModuleLoader::Result::Failed) {
      ShowStatus(QStringLiteral("Aplicando configurações do usuário"));
      try {
        if (m_hooks.readReadMarksAndFavorites) m_hooks.readReadMarksAndFavorites(*this);
        if (m_tree->firstNode().isValid()) selectNode(m_tree->firstNode(), true);
        waitPumping(10);
        // Sounds and the successful-startup command state apply only when at least one module was
        // loaded.
        if (!m_modules.empty()) {
          if (m_hooks.loadSounds) m_hooks.loadSounds(*this);
          m_rules.startupSucceeded();
          syncCommands();
        }
        if (m_hooks.readComments) m_hooks.readComments(*this);
      } catch (...) {
        // The status line is cleared before the exception goes on to the outer handler.
        ShowStatus(QString());
        throw;
      }
      ShowStatus(QString());
      // Customize is enabled only on this path; onSplashClosed uses its state to decide whether to
      // raise the window.
      m_rules.setEnabled(cmd::kCustomize, true);
      syncCommands();
    }
  } catch (const std::exception &) {
    // the failing step has reported itself; the sequence ends below
  }
  // Reached after a successful load, a failed load or a caught exception alike.
  finishInitialisation(false);
}

void TformMain::finishInitialisation(bool closing) {
  ShowStatus(QString());
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  m_state = StateReady;
  // Hide delay: 1 ms when closing, 800 ms otherwise.
  if (m_splash) m_splash->HideAfter(closing ? 1 : 800);
  if (!closing) {
    // The registration check runs one second after start-up.
    m_timerReg->setInterval(1000);
    m_timerReg->start();
    m_imageTopicState->setVisible(true);
  }
  emit initialisationFinished();
}

void TformMain::onSplashClosed() {
  // Whether the registration check was still pending is noted before stopping it.
  const bool running = m_timerReg->isActive();
  m_timerReg->stop();
  m_splash = nullptr;
  if (m_state == StateClosing) return;
  if (!isActiveWindow()) {
    FlashTaskbar(this, true);
    // The flag lets changeEvent stop the flash once the window is activated.
    m_flashPending = true;
  }
  if (action(cmd::kCustomize)->isEnabled()) {
    raise();
    activateWindow();
  }
  // A pending check runs 200 ms after the splash closes instead of waiting out its one second.
  m_timerReg->setInterval(200);
  if (running) m_timerReg->start();
}

void TformMain::onTimerReg() {
  // Stopping first makes the check run once per start.
  m_timerReg->stop();
  tellUserDataNotKept();
  if (!m_firstRun) return;
  m_firstRun = false;
  if (!m_hooks.speechAvailability) return;
  const SpeechAvailability speech = m_hooks.speechAvailability();
  // A Portuguese engine needs nothing; with none, or another language only, the recorded voice is
  // preferred and the user is told.
  if (speech == SpeechAvailability::PortugueseEngine) return;
  if (m_hooks.preferRecordedVoice) m_hooks.preferRecordedVoice();
  // The message names a Portuguese engine only when some engine exists.
  const QString which = speech == SpeechAvailability::NoEngine ? QString() : QStringLiteral(" da lingua portuguesa ");
  InfoBox({QStringLiteral("Nenhum \"Conversor de Texto em Fala\" ") + which + QStringLiteral(" foi encontrado."),
           QString(), QStringLiteral("Para usufruir de todos os recursos que Vialume oferece, instale um"),
           QStringLiteral("\"Conversor de Texto em Fala\" em Português."), QString(),
           QStringLiteral("Utilize a opção [Fala] da janela Personalizar (no menu Ferramentas) para"),
           QStringLiteral("configurar o recurso. Onde também encontrará um link para a página de"),
           QStringLiteral("instalação e teste.")});
}

// Once per run, when the user's data folder cannot be written: what this session will not keep.
// The files already there are left as they are.
void TformMain::tellUserDataNotKept() {
  // The warning is shown at most once per run, and only when the data folder is not writable.
  if (m_userData.writable || m_toldNotKept) return;
  m_toldNotKept = true;
  WarningBox({QStringLiteral("Não é possível gravar na pasta de dados do usuário:"),
              QDir::toNativeSeparators(m_userData.path), QString(),
              QStringLiteral("Nesta sessão não serão guardados os favoritos, as marcas de leitura, os comentários, "
                             "o layout das janelas, as configurações e os resultados de provas e jogos."),
              QStringLiteral("Os dados já gravados não serão alterados.")});
}

// A later start of the program handed over to this one: the main window comes to the front,
// restored when minimised.
void TformMain::bringToFront() {
  // Only the minimised bit is cleared, so other window-state flags such as maximised stay.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

// ---- closing ----

bool TformMain::confirmClose() {
  // A refusing game window cancels the close before the exam window is asked; a missing hook
  // counts as agreement.
  if (m_hooks.closeGameWindow && !m_hooks.closeGameWindow(QStringLiteral("O jogo está ativo, deseja finalizá-lo?")))
    return false;
  if (m_hooks.closeExamWindow &&
      !m_hooks.closeExamWindow(QStringLiteral("Uma prova está sendo realizada, deseja finalizá-la?")))
    return false;
  return true;
}

void TformMain::saveUserDataNow() {
  // Failures to save are gathered into one report between beginReport and endReport.
  m_store.beginReport();
  saveUserDataAndSettings();
  m_store.endReport();
}

void TformMain::saveUserDataAndSettings() {
  // User data is saved only when something changed; the settings are always written.
  if (anyUserDataChanged()) emit saveUserDataRequested();
  writeSettingsAtClose();
}

void TformMain::closeEvent(QCloseEvent *event) {
  if (!confirmClose()) {
    event->ignore();
    return;
  }
  // whatever cannot be kept is listed in one box, shown before the program ends
  m_store.beginReport();
  // the comment window closes with the program, keeping its text and its size
  if (QAction *comment = action(cmd::kShowComment); comment && comment->isChecked()) comment->trigger();
  saveUserDataAndSettings();
  m_store.endReport();
  event->accept();
  // The closed signal follows the accepted close; a cancelled close returns earlier without it.
  emit closed();
}

}  // namespace vl
