// The program VL: the splash, the main window and the event loop. No command-line arguments.
#include <QApplication>
#include <QPointer>

#include <memory>

#include "audio/audio_install.h"
#include "audio/audio_system.h"
#include "common/qt_translations.h"
#include "dialogs/customize_install.h"
#include "learning/learning_install.h"
#include "learning/game_install.h"
#include "learning/list_page.h"
#include "viewers/text/copy_print.h"
#include "shell/about_window.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "shell/speech_calls.h"
#include "reference/dictionary_install.h"
#include "reference/search_install.h"
#include "shell/splash.h"
#include "study/pages/progress_install.h"
#include "study/pages/simulado_page.h"
#include "study/pages/study_install.h"
#include "viewers/hot/hot_viewer_install.h"
#include "viewers/signset/sign_set_install.h"
#include "viewers/table/table_viewer.h"
#include "viewers/table/table_viewer_install.h"
#include "userdata/trail/user_trail.h"
#include "viewers/text/metafile_pictures.h"
#include "viewers/text/text_viewer.h"
#include "viewers/text/text_viewer_install.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vialume"));
  QGuiApplication::setDesktopFileName(QStringLiteral(VL_APP_ID));
  QApplication::setWindowIcon(vl::programIcon());  // every top-level window shows it
  // No display name: the platform would append it to every window title.
  QApplication::setQuitOnLastWindowClosed(false);
  vl::installQtTranslations(app);
  vl::installMetafilePictures();

  auto *splash = new vl::TfrmSplash;  // deletes itself when it has faded out
  splash->Show();

  vl::MainWindowOptions options;
  options.programPath = QCoreApplication::applicationFilePath();
  options.databaseFactory = vl::moduleDatabaseFactory();
  auto window = std::make_unique<vl::TformMain>(options, splash);
  const vl::TextPage textPage = vl::installTextPage(*window);
  vl::installUserTrail(*window);
  textPage.text->speechAvailable = [] { return vl::SpeechAvailable(); };
  // Sound first: the table page chains its reading aloud onto the speech command.
  vl::AudioSystem &audio = vl::installAudio(*window);
  vl::installCustomize(*window, audio);
  vl::TableViewer *tableViewer = vl::installTablePage(*window, textPage);
  tableViewer->playWave = [&audio](const QByteArray &wave) {
    audio.sounds().PlayWaveBytes(wave.constData(), std::size_t(wave.size()));
  };
  vl::installSignSet(*window, *tableViewer);
  const vl::LearningPage learning =
      vl::installLearning(*window, [text = QPointer<vl::TextViewer>(textPage.text)](const QString &anchor) {
        if (text) text->setPendingAnchor(anchor);
      });
  vl::installGames(*window, *learning.launcher, *learning.list);
  // The simulado's page takes the simulado topic from the exam page installed above.
  vl::SimuladoPage *simulado =
      vl::installStudy(*window, [text = QPointer<vl::TextViewer>(textPage.text)](const QString &anchor) {
        if (text) text->setPendingAnchor(anchor);
      });
  textPage.copyPrint->composeListCopy = [list = QPointer<vl::ListPage>(learning.list),
                                         simulado = QPointer<vl::SimuladoPage>(simulado)](QTextDocument &buffer) {
    if (simulado && simulado->widget()->isVisible())
      simulado->composeCopy(buffer);
    else if (list)
      list->composeCopy(buffer);
  };
  vl::installProgress(*window, simulado->record(), *textPage.copyPrint);
  vl::installHotPage(*window, textPage);
  vl::DictionaryCommands *dictionary = vl::installDictionary(*window, *textPage.text);
  vl::installTextSearch(*window, *textPage.text, tableViewer, dictionary);
  // exit(), not quit(): quit() asks every top-level window to close again and gives up if one
  // refuses; once the main window has closed nothing may keep the program running.
  QObject::connect(
      window.get(), &vl::TformMain::closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  window->show();
  splash->raise();  // above the main window also where no window manager keeps it on top
  const int code = app.exec();
  window.reset();
  return code;
}
