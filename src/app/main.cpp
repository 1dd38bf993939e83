// The program VL: the splash, the main window and the event loop. No command-line arguments.
#include <QApplication>
#include <QFileInfo>
#include <QPointer>

#include <optional>

#include <memory>

#include "audio/audio_install.h"
#include "common/message_box.h"
#include "common/program_files.h"
#include "common/qt_translations.h"
#include "common/text_utils.h"
#include "common/user_data_folder.h"
#include "dialogs/customize_install.h"
#include "learning/learning_install.h"
#include "learning/game_install.h"
#include "shell/about_window.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "reference/dictionary_install.h"
#include "reference/search_install.h"
#include "shell/single_instance.h"
#include "shell/splash.h"
#include "study/pages/learner_session.h"
#include "study/pages/profiles_dialog.h"
#include "study/pages/progress_install.h"
#include "study/pages/review_install.h"
#include "study/pages/study_install.h"
#include "viewers/hot/hot_viewer_install.h"
#include "viewers/signset/sign_set_install.h"
#include "viewers/table/table_viewer_install.h"
#include "userdata/profile_list.h"
#include "userdata/trail/user_trail.h"
#include "viewers/text/metafile_pictures.h"
#include "viewers/text/text_viewer_install.h"

namespace {

// A main window with every subsystem installed; each plugs into the window's signals and shared
// parts, in any order.
std::unique_ptr<vl::TformMain> buildWindow(const vl::MainWindowOptions &options, vl::TfrmSplash *splash) {
  auto window = std::make_unique<vl::TformMain>(options, splash);
  vl::installTextPage(*window);
  vl::installUserTrail(*window);
  vl::installAudio(*window);
  vl::installCustomize(*window);
  vl::installTablePage(*window);
  vl::installSignSet(*window);
  vl::installLearning(*window);
  vl::installGames(*window);
  vl::installStudy(*window);
  vl::installReview(*window);
  vl::installProgress(*window);
  vl::installHotPage(*window);
  vl::installDictionary(*window);
  vl::installTextSearch(*window);
  return window;
}

// The learner who studies now: the last one, or the one chosen when the computer has several.
// None when the user leaves the chooser.
std::optional<int> startingLearner(vl::ProfileList &profiles) {
  if (!profiles.problem().isEmpty()) vl::WarningBox({profiles.problem()}, QStringLiteral("Alunos"));
  if (profiles.count() < 2) return profiles.active();
  vl::ProfilesDialog chooser(profiles, vl::ProfilesDialog::Purpose::Start);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.chosen();
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vialume"));
  QGuiApplication::setDesktopFileName(QStringLiteral(VL_APP_ID));
  QApplication::setWindowIcon(vl::programIcon());  // every top-level window shows it
  // No display name: the platform would append it to every window title.
  QApplication::setQuitOnLastWindowClosed(false);
  vl::installQtTranslations(app);
  vl::installMetafilePictures();

  const QString programPath = QCoreApplication::applicationFilePath();
  const vl::UserDataFolder data = vl::ChooseUserDataFolder(programPath);
  vl::ProfileList profiles(
      data.path, vl::ChangeFileExtension(QFileInfo(programPath).fileName(), QStringLiteral(".ini")), vl::LoginName());
  profiles.load();
  // a second start goes to the running window before any learner is asked for
  const QString sharedSettings = data.filePath(profiles.settingsFileName());
  if (profiles.count() > 1 && vl::SingleInstance(vl::SingleInstance::keyForProgram(sharedSettings)).handOver(1500))
    return 0;
  std::optional<int> learner = startingLearner(profiles);
  if (!learner) return 0;

  auto *splash = new vl::TfrmSplash;  // deletes itself when it has faded out
  splash->Show();

  vl::MainWindowOptions options;
  options.programPath = programPath;
  options.databaseFactory = vl::moduleDatabaseFactory();
  QPointer<vl::TfrmSplash> firstSplash(splash);
  vl::LearnerSession session(profiles, options, [&firstSplash](const vl::MainWindowOptions &o) {
    vl::TfrmSplash *use = firstSplash;
    firstSplash = nullptr;  // only the first window closes the splash
    return buildWindow(o, use);
  });
  // exit(), not quit(): quit() asks every top-level window to close again and gives up if one
  // refuses; once the main window has closed nothing may keep the program running.
  QObject::connect(
      &session, &vl::LearnerSession::finished, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  // a learner whose folder cannot be used is told, and the chooser offers the others
  while (!session.open(*learner)) {
    vl::ProfilesDialog chooser(profiles, vl::ProfilesDialog::Purpose::Start);
    if (chooser.exec() != QDialog::Accepted) return 0;
    learner = chooser.chosen();
  }
  splash->raise();  // above the main window also where no window manager keeps it on top
  return app.exec();
}
