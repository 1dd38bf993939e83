#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "common/ini_file.h"

#include <pwd.h>
#include <unistd.h>

using vl::IniFile;

namespace {

// Runs programs as an unprivileged user: "nobody" through setpriv under root, else the
// current user (whom the installed files do not belong to either way once installed by root).
class Unprivileged {
 public:
  Unprivileged() {
    if (geteuid() != 0) return;
    const passwd *nobody = getpwnam("nobody");
    if (!nobody) {
      why_ = "running as root and there is no user \"nobody\" to switch to";
    } else if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
      why_ = "running as root and setpriv (util-linux) is missing";
    } else {
      uid_ = nobody->pw_uid;
      gid_ = nobody->pw_gid;
      root_ = true;
    }
  }
  const std::string &unavailable() const { return why_; }
  // A home folder the user owns.
  bool own(const QString &path) const { return !root_ || chown(QFile::encodeName(path).constData(), uid_, gid_) == 0; }
  void start(QProcess &process, const QString &program, const QStringList &args) const {
    if (!root_) {
      process.start(program, args);
      return;
    }
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=%1").arg(uid_), QStringLiteral("--regid=%1").arg(gid_),
                              QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                      args);
  }

 private:
  std::string why_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool root_ = false;
};

QProcessEnvironment sessionEnvironment(const QString &home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
    env.remove(QLatin1String(name));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return env;
}

QStringList filesUnder(const QString &folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

QString socketIn(const QString &folder) {
  const QStringList found = QDir(folder).entryList({QStringLiteral("vialume-*.socket")}, QDir::System | QDir::Files);
  return found.isEmpty() ? QString() : found.front();
}

}  // namespace

// Installed into a prefix the user cannot write to, the program keeps a learner's read mark,
// favorite and comment in the user's data folder across a restart, and a second start of the
// installed program hands over to the running one and ends.
TEST(Install, KeepsTheUserDataOfAnUnprivilegedUser) {
  const Unprivileged user;
  if (!user.unavailable().empty()) GTEST_SKIP() << user.unavailable();
  QTemporaryDir base;
  ASSERT_TRUE(QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                     QFile::ExeOther));
  const QString prefix = base.filePath(QStringLiteral("usr"));
  const QString home = base.filePath(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/run")));
  QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_TRUE(user.own(home) && user.own(home + QStringLiteral("/run")));

  QProcess install;
  install.setProcessChannelMode(QProcess::MergedChannels);
  install.start(QStringLiteral(VL_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(VL_BINARY_DIR), QStringLiteral("--prefix"), prefix});
  ASSERT_TRUE(install.waitForFinished(300000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
  const QString id = QStringLiteral(VL_APP_ID);
  const QStringList installed = filesUnder(prefix);
  for (const QString &file :
       {QStringLiteral("bin/VL"), QStringLiteral("bin/orvanto"), QStringLiteral("share/vialume/vl-core.cdb"),
        QStringLiteral("share/applications/%1.desktop").arg(id),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(id),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(id),
        QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(id),
        QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(id)})
    EXPECT_TRUE(installed.contains(file)) << file.toStdString();

  const QString program = prefix + QStringLiteral("/bin/VL");
  const QString settings = home + QStringLiteral("/.local/share/Vialume/VL.ini");
  for (const char *step : {"write", "check"}) {
    QProcess session;
    session.setProcessEnvironment(sessionEnvironment(home));
    user.start(session, QStringLiteral(VL_INSTALL_SESSION), {program, QLatin1String(step)});
    ASSERT_TRUE(session.waitForFinished(300000)) << step;
    EXPECT_EQ(session.exitCode(), 0) << step << ": " << session.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(session.readAllStandardOutput()).trimmed(), settings) << step;
  }
  IniFile kept(settings);
  EXPECT_TRUE(kept.load());
  for (const char *section : {"Readed", "Comments", "Favorites000", "MainPos", "Persistent"})
    EXPECT_TRUE(kept.sectionExists(QLatin1String(section))) << section;

  // the installed program itself: it starts, listens for later starts, and a second start ends
  QProcess first;
  first.setProcessEnvironment(sessionEnvironment(home));
  user.start(first, program, {});
  ASSERT_TRUE(first.waitForStarted());
  for (int i = 0; i < 300 && socketIn(home + QStringLiteral("/run")).isEmpty() && first.state() == QProcess::Running;
       ++i)
    QThread::msleep(100);
  EXPECT_FALSE(socketIn(home + QStringLiteral("/run")).isEmpty()) << first.readAllStandardError().toStdString();
  QProcess second;
  second.setProcessEnvironment(sessionEnvironment(home));
  user.start(second, program, {});
  EXPECT_TRUE(second.waitForFinished(30000)) << "the second start did not end";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running) << "the first program ended";
  first.terminate();
  first.waitForFinished(10000);
  EXPECT_EQ(filesUnder(prefix), installed) << "nothing written into the prefix";
}
