// The program VL: the splash, the main window and the event loop. No command-line arguments.
#include <QApplication>

#include <memory>

#include "common/qt_translations.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "reference/dictionary_install.h"
#include "shell/splash.h"
#include "viewers/hot/hot_viewer_install.h"
#include "viewers/signset/sign_set_install.h"
#include "viewers/table/table_viewer_install.h"
#include "viewers/text/metafile_pictures.h"
#include "viewers/text/text_viewer_install.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vialume"));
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
  vl::installSignSet(*window, *vl::installTablePage(*window, textPage));
  vl::installHotPage(*window, textPage);
  vl::installDictionary(*window, *textPage.text);
  QObject::connect(window.get(), &vl::TformMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  window->show();
  splash->raise();  // above the main window also where no window manager keeps it on top
  const int code = app.exec();
  window.reset();
  return code;
}
