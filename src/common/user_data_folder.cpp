#include "common/user_data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "common/program_files.h"

namespace vl {

namespace {

const QString kCoreModule = QStringLiteral("vl-core.cdb");
const QString kInstalledFolder = QStringLiteral("../share/vialume");

// Whether a new file can be created in the folder: a real attempt, which also sees read-only
// mounts and access lists that permission bits do not show.
bool canCreateFiles(const QString &folder) {
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vl-probe-XXXXXX")));
  return probe.open();
}

// A folder keeps the settings when new files can be made there or its settings file exists and
// can be written in place.
bool keepsSettings(const QString &folder, const QString &settingsName) {
  if (canCreateFiles(folder)) return true;
  const QFileInfo settings(QDir(folder).filePath(settingsName));
  return settings.isFile() && settings.isWritable();
}

QString installedCoreModule(const QString &programFolder) {
  return QDir::cleanPath(QDir(programFolder).filePath(kInstalledFolder + u'/' + kCoreModule));
}

}  // namespace

QString UserDataFolder::filePath(const QString &name) const { return QDir(path).filePath(name); }

QString FindCoreModule(const QString &programFile) {
  const QString folder = QFileInfo(programFile).absolutePath();
  const QString beside = QDir(folder).filePath(kCoreModule);
  if (FilePresent(beside)) return beside;
  const QString installed = installedCoreModule(folder);
  return FilePresent(installed) ? installed : beside;
}

UserDataFolder ChooseUserDataFolder(const QString &programFile, const QString &dataLocation) {
  const QFileInfo program(programFile);
  const QString programFolder = program.absolutePath();
  const QString settingsName = ChangeFileExtension(program.fileName(), QStringLiteral(".ini"));
  const bool installed =
      !FilePresent(QDir(programFolder).filePath(kCoreModule)) && FilePresent(installedCoreModule(programFolder));
  if (!installed && keepsSettings(programFolder, settingsName)) return {programFolder, true, true};

  UserDataFolder folder;
  folder.path =
      dataLocation.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : dataLocation;
  if (folder.path.isEmpty()) return {programFolder, false, false};  // no home folder: nothing can be kept
  folder.path = QDir::cleanPath(QDir(folder.path).absolutePath());
  folder.writable = QDir().mkpath(folder.path) && keepsSettings(folder.path, settingsName);
  return folder;
}

}  // namespace vl
