#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/user_data_folder.h"
#include "support/unprivileged.h"

using namespace vl;

namespace {

void makeFile(const QString &path, QFile::Permissions permissions) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("[Persistent]\r\nUser=Ana\r\n");
  file.close();
  ASSERT_TRUE(file.setPermissions(permissions));
}

constexpr auto kAll = vltest::kOpenToAll;
constexpr auto kReadOnly = vltest::kReadOnlyForAll;
constexpr auto kFileWritable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;

}  // namespace

TEST(CoreModule, BesideTheProgramFirstThenInTheInstalledShareFolder) {
  QTemporaryDir dir;
  const QString program = dir.filePath("usr/bin/VL");
  QDir().mkpath(dir.filePath("usr/bin"));
  EXPECT_EQ(FindCoreModule(program), dir.filePath("usr/bin/vl-core.cdb"));  // neither: the portable place
  makeFile(dir.filePath("usr/share/vialume/vl-core.cdb"), kAll);
  EXPECT_EQ(FindCoreModule(program), dir.filePath("usr/share/vialume/vl-core.cdb"));
  makeFile(dir.filePath("usr/bin/vl-core.cdb"), kAll);
  EXPECT_EQ(FindCoreModule(program), dir.filePath("usr/bin/vl-core.cdb"));
}

// Which folder keeps the user's files, for the layouts a program is found in. Run as a user
// whom permissions bind.
TEST(UserDataFolderChoice, FollowsWhatTheUserCanWrite) {
  if (const QString why = vltest::noUnprivilegedUser(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  QTemporaryDir root;
  ASSERT_TRUE(QFile::setPermissions(root.path(), kAll));
  const auto folder = [&](const QString &name, QFile::Permissions permissions) {
    const QString path = root.filePath(name);
    EXPECT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(QFile::setPermissions(path, permissions));
    return path;
  };
  // a portable folder the user can write to
  const QString portable = folder("portable", kAll);
  makeFile(portable + "/vl-core.cdb", kReadOnly);
  // a portable folder on read-only media, with and without a writable settings file
  const QString readOnly = folder("readonly", kAll);
  makeFile(readOnly + "/vl-core.cdb", kReadOnly);
  const QString inPlace = folder("inplace", kAll);
  makeFile(inPlace + "/vl-core.cdb", kReadOnly);
  makeFile(inPlace + "/VL.ini", kFileWritable);
  // an installed program, its prefix writable or not
  const QString prefix = folder("prefix", kAll);
  folder("prefix/bin", kAll);
  makeFile(prefix + "/share/vialume/vl-core.cdb", kReadOnly);
  const QString home = folder("home", kAll);
  const QString closed = folder("closed", kReadOnly);
  folder("readonly", kReadOnly);
  folder("inplace", kReadOnly);

  struct Case {
    QString program, data, path;
    bool portable, writable;
  } cases[] = {
      {portable + "/VL", home + "/a", portable, true, true},
      {readOnly + "/VL", home + "/b", home + "/b", false, true},
      {inPlace + "/VL", home + "/c", inPlace, true, true},
      {prefix + "/bin/VL", home + "/d/Vialume", home + "/d/Vialume", false, true},
      {readOnly + "/VL", closed + "/Vialume", closed + "/Vialume", false, false},
  };
  const bool ok = vltest::runUnprivileged([&] {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.program.toStdString() + " / " + c.data.toStdString());
      const UserDataFolder chosen = ChooseUserDataFolder(c.program, c.data);
      EXPECT_EQ(chosen.path.toStdString(), c.path.toStdString());
      EXPECT_EQ(chosen.portable, c.portable);
      EXPECT_EQ(chosen.writable, c.writable);
      if (c.writable && !c.portable) {
        EXPECT_TRUE(QFileInfo(c.path).isDir()) << "created when missing";
      }
    }
    // the probe leaves nothing behind and the files found are untouched
    EXPECT_EQ(QDir(portable).entryList(QDir::Files | QDir::Hidden), QStringList{"vl-core.cdb"});
    QFile settings(inPlace + "/VL.ini");
    EXPECT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), QByteArray("[Persistent]\r\nUser=Ana\r\n"));
  });
  EXPECT_TRUE(ok);
  // an installed program never writes into its prefix, even for a user who could
  const UserDataFolder installed = ChooseUserDataFolder(prefix + "/bin/VL", home + "/root");
  EXPECT_EQ(installed.path, home + "/root");
  EXPECT_FALSE(installed.portable);
  EXPECT_TRUE(QDir(prefix + "/bin").isEmpty());
}
