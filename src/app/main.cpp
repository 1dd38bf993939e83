// The program VL: the splash, the main window and the event loop. No command-line arguments.
#include <QApplication>

#include <memory>

#include "audio/audio_install.h"
#include "common/qt_translations.h"
#include "dialogs/customize_install.h"
#include "learning/learning_install.h"
#include "learning/game_install.h"
#include "shell/about_window.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "reference/dictionary_install.h"
#include "reference/search_install.h"
#include "shell/splash.h"
#include "study/pages/study_install.h"
#include "viewers/hot/hot_viewer_install.h"
#include "viewers/signset/sign_set_install.h"
#include "viewers/table/table_viewer_install.h"
#include "userdata/trail/user_trail.h"
#include "viewers/text/metafile_pictures.h"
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
  // The subsystems; each plugs into the window's signals and shared parts, in any order.
  vl::installTextPage(*window);
  vl::installUserTrail(*window);
  vl::installAudio(*window);
  vl::installCustomize(*window);
  vl::installTablePage(*window);
  vl::installSignSet(*window);
  vl::installLearning(*window);
  vl::installGames(*window);
  vl::installStudy(*window);
  vl::installHotPage(*window);
  vl::installDictionary(*window);
  vl::installTextSearch(*window);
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
