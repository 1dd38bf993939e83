#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>

#include "common/ini_file.h"
#include "common/message_box.h"
#include "shell/about_window.h"
#include "shell/form_main.h"
#include "shell/module_properties.h"
#include "shell/single_instance.h"
#include "support/fake_module.h"
#include "support/main_window.h"
#include "support/qt_application.h"
#include "support/unprivileged.h"

using namespace vl;
using vltest::topic;

namespace {

std::shared_ptr<vltest::FakeModuleData> smallModule() {
  return vltest::moduleWith({topic(1, "Legislação", "", "rtf", "LEGI0001"), topic(2, "Código", "", "rtf", "LEGI0002")});
}

std::unique_ptr<TformMain> startWindow(const QString &program, bool singleInstance) {
  MainWindowOptions options = vltest::windowOptions(program, vltest::fakeFactory(smallModule()));
  options.singleInstanceCheck = singleInstance;
  auto window = std::make_unique<TformMain>(options);
  vltest::startWindow(*window, QSize(800, 600));
  return window;
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

}  // namespace

// A second start hands over to the running window, which comes forward restored.
TEST(SecondStart, BringsTheRunningWindowForward) {
  vltest::application();
  QTemporaryDir dir;
  writeFile(dir.filePath("vl-core.cdb"), "module");
  ScopedMessageRecorder boxes;
  auto first = startWindow(dir.filePath("VL"), true);
  first->showMinimized();
  ASSERT_TRUE(first->isMinimized());

  SingleInstance later(SingleInstance::keyForProgram(first->settingsPath()));
  EXPECT_FALSE(later.claim());
  // the later start waits for the answer in its own process; here a thread stands in for it
  auto handed = std::async(std::launch::async, [&later] { return later.handOver(5000); });
  for (int i = 0; i < 600 && handed.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++i)
    QTest::qWait(10);
  ASSERT_EQ(handed.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
  EXPECT_TRUE(handed.get());
  EXPECT_FALSE(first->isMinimized());
  EXPECT_TRUE(first->isVisible());

  // only the program's own request is answered
  SingleInstance other(SingleInstance::keyForProgram(dir.filePath("elsewhere/VL")));
  EXPECT_FALSE(other.handOver(200));  // nothing runs there
  EXPECT_TRUE(boxes.requests().isEmpty());
}

// A portable program folder the user can write to keeps the files beside the program.
TEST(UserDataStart, PortableFolderKeepsTheFilesBesideTheProgram) {
  vltest::application();
  QTemporaryDir dir;
  writeFile(dir.filePath("vl-core.cdb"), "module");
  ScopedMessageRecorder boxes;
  auto window = startWindow(dir.filePath("VL"), false);
  EXPECT_TRUE(window->userDataFolder().portable);
  EXPECT_EQ(window->userDataFolder().path, dir.path());
  EXPECT_EQ(window->settingsPath(), dir.filePath("VL.ini"));
  EXPECT_EQ(window->coreModulePath(), dir.filePath("vl-core.cdb"));
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(QFile::exists(dir.filePath("VL.ini")));
  EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST(UserDataFolderShown, InPropertiesAndAbout) {
  vltest::application();
  TfrmModuleProp properties({{QStringLiteral("Vialume"), QStringLiteral("1.0.0.1")}},
                            QStringLiteral("/home/ana/.local/share/Vialume"));
  auto *label = properties.findChild<QLabel *>(QStringLiteral("labelUserDataFolder"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("Dados do usuário: /home/ana/.local/share/Vialume"));
  AboutWindow about(QStringLiteral("Sobre"), QStringLiteral("/opt/vl"));
  label = about.findChild<QLabel *>(QStringLiteral("labelUserDataFolder"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().endsWith(QStringLiteral("/opt/vl")));
  EXPECT_EQ(AboutWindow(QStringLiteral("Sobre")).findChild<QLabel *>(QStringLiteral("labelUserDataFolder")), nullptr);
  EXPECT_FALSE(programIcon().isNull());
  EXPECT_FALSE(programPicture(48).toImage().pixelColor(24, 24).alpha() == 0);  // drawn, not blank
}

// The settings go to the user's data folder when the program's folder is read-only; when even
// that cannot be written the user is told once, and nothing stored is touched at the close.
TEST(UserDataStart, UnwritableFoldersAreToldOnceAndLeftAlone) {
  if (const QString why = vltest::noUnprivilegedUser(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  vltest::application();
  QTemporaryDir root;
  const auto open = vltest::kOpenToAll;
  const auto readOnly = vltest::kReadOnlyForAll;
  ASSERT_TRUE(QFile::setPermissions(root.path(), open));
  const QString program = root.filePath("program");
  const QString home = root.filePath("home");
  // the user's data folder as QStandardPaths names it under XDG_DATA_HOME
  const QString closed = root.filePath("closed/") + QCoreApplication::applicationName();
  for (const QString &folder : {program, home, closed}) ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::setPermissions(root.filePath("closed"), open));
  writeFile(program + "/vl-core.cdb", "module");
  const QByteArray stored = "[Persistent]\r\nUser=Ana\r\n[Readed]\r\nLEGI0002=46000\r\n";
  writeFile(closed + "/VL.ini", stored);
  ASSERT_TRUE(QFile::setPermissions(program, readOnly));
  ASSERT_TRUE(QFile::setPermissions(home, open));
  ASSERT_TRUE(QFile::setPermissions(closed, readOnly));

  const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  const bool ok = vltest::runUnprivileged([&] {
    ScopedMessageRecorder boxes;
    {
      // read-only program folder: the settings go to the user's data folder, created
      const QString data = home + "/dados";
      qputenv("XDG_DATA_HOME", data.toLocal8Bit());
      auto window = startWindow(program + "/VL", false);
      EXPECT_FALSE(window->userDataFolder().portable);
      EXPECT_TRUE(window->settingsPath().startsWith(data + "/")) << window->settingsPath().toStdString();
      EXPECT_TRUE(window->close());
      EXPECT_TRUE(QFile::exists(window->settingsPath()));
      EXPECT_TRUE(boxes.requests().isEmpty());
    }
    {
      // the user's data folder cannot be written either
      qputenv("XDG_DATA_HOME", root.filePath("closed").toLocal8Bit());
      auto window = startWindow(program + "/VL", false);
      EXPECT_EQ(window->settingsPath(), closed + "/VL.ini");
      QTest::qWait(1300);  // timerReg: the notice comes after the splash
      ASSERT_EQ(boxes.requests().size(), 1);
      const MessageRequest notice = boxes.requests().front();
      EXPECT_EQ(notice.kind, MessageKind::Warning);
      EXPECT_TRUE(notice.text.startsWith(QStringLiteral("Não é possível gravar na pasta de dados do usuário:\n")));
      EXPECT_TRUE(notice.text.contains(QStringLiteral("favoritos, as marcas de leitura, os comentários")));
      EXPECT_TRUE(window->close());
      EXPECT_EQ(boxes.requests().size(), 1) << "told once, not again at the close";
      QFile file(closed + "/VL.ini");
      EXPECT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), stored) << "what was stored is left as it was";
    }
  });
  EXPECT_TRUE(ok);
  if (hadDataHome)
    qputenv("XDG_DATA_HOME", dataHome);
  else
    qunsetenv("XDG_DATA_HOME");
}
