/*
 * Checks SettingsStore, which ties Settings, MainLayout, sound customisations and window
 * placements to one ini file on disk. Starting means LoadLayoutAndConfig followed by
 * LoadPersistent. Leaving means SavePersistent, SaveConfig, SaveLayout and the placement savers,
 * each rewriting only its own part of the file. Every test gets its own temporary folder. A
 * ScopedMessageRecorder captures warning boxes, so the checks can count them instead of having
 * them shown.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "common/ini_file.h"
#include "common/message_box.h"
#include "common/program_files.h"
#include "support/qt_application.h"
#include "userdata/settings_store.h"

using namespace vl;

namespace {

// Gives an empty array when the file cannot be opened, so checks on a missing file see no bytes
// rather than failing.
QByteArray fileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Store : public ::testing::Test {
 protected:
  // Widgets need a Qt application, which is created once for the whole suite.
  static void SetUpTestSuite() { vltest::application(); }
  // A fresh temporary folder per test, removed with the fixture, so each test starts with no
  // VL.ini.
  QTemporaryDir dir;
  QString path() const { return dir.filePath("VL.ini"); }
};

}  // namespace

// The default file is VL.ini in the executable's folder, and a default-constructed store points
// there.
TEST_F(Store, DefaultPathIsBesideTheProgram) {
  EXPECT_EQ(defaultSettingsPath(), QDir(QCoreApplication::applicationDirPath()).filePath("VL.ini"));
  EXPECT_EQ(SettingsStore().path(), defaultSettingsPath());
}

TEST_F(Store, FirstRunUsesDefaultsAndTheFirstExitCreatesTheFile) {
  ScopedMessageRecorder boxes;
  SettingsStore store(path());
  QWidget main;
  main.resize(900, 600);
  Settings settings;
  // With no file, loading gives every default and shows no box, so a missing file is not treated
  // as an error. Loading also does not create the file.
  const MainLayout layout = store.LoadLayoutAndConfig(&main, settings, LayoutGeometry{0, 2, 600, 400, 300});
  store.LoadPersistent(settings);
  Settings expected;
  expected.user = LoginName();
  EXPECT_EQ(settings, expected);
  EXPECT_EQ(layout, (MainLayout{300, false, 0, 300, 80, 150}));
  EXPECT_TRUE(boxes.requests().isEmpty());
  EXPECT_FALSE(QFile::exists(path()));

  // Saving creates the file. FirstTime is stored as 0, and SaveLayout records the window's own
  // size (Win.Width 900) next to the MainPos keys.
  store.SavePersistent(settings);
  EXPECT_TRUE(store.SaveLayout(&main, layout));
  IniFile ini(path());
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString("Persistent", "FirstTime"), "0");
  EXPECT_EQ(ini.readInteger("MainPos", "TreesWidth", -1), 300);
  EXPECT_EQ(ini.readInteger("MainPos", "Win.Width", -1), 900);
  EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(Store, SettingsSurviveARestart) {
  ScopedMessageRecorder boxes;
  SettingsStore store(path());
  Settings s;
  s.flat = false;
  s.user = QStringLiteral("Joana");
  s.fontName = "DejaVu Sans";
  s.fontSize = 13;
  s.textSize = 0;
  s.recentSearches = {"pare", "siga"};
  const QList<SoundSetting> sounds = {{"OPEN_TOPIC", false, {}}, {"CLOSE", true, "/tmp/c.wav"}};
  ASSERT_TRUE(store.SaveConfig(s, sounds));
  store.SavePersistent(s);
  QWidget main;
  main.setGeometry(20, 30, 640, 480);
  main.show();
  ASSERT_TRUE(store.SaveLayout(&main, MainLayout{200, true, 1, 250, 60, 100}));

  // The next start.
  QWidget next;
  next.resize(500, 400);
  Settings read;
  // The same store object reads back what it wrote, as a program restart would, into a widget
  // whose size differs from the saved one.
  const MainLayout layout = store.LoadLayoutAndConfig(&next, read, LayoutGeometry{0, 2, 600, 400, 300});
  store.LoadPersistent(read);
  Settings expected = s;
  expected.firstTime = false;
  EXPECT_EQ(read, expected);
  EXPECT_EQ(layout, (MainLayout{200, true, 1, 250, 60, 100}));
  // Loading applies the saved geometry to the widget, replacing its 500x400, and sets the widget's
  // font from the read settings.
  EXPECT_EQ(next.geometry(), QRect(20, 30, 640, 480));
  EXPECT_EQ(next.font().family(), "DejaVu Sans");
  EXPECT_EQ(next.font().pointSize(), 13);
  QList<SoundSetting> back = {{"OPEN_TOPIC"}, {"CLOSE"}};
  EXPECT_TRUE(store.LoadSoundSettings(back));
  EXPECT_FALSE(back[0].enabled);
  EXPECT_EQ(back[1].file, "/tmp/c.wav");
  EXPECT_TRUE(boxes.requests().isEmpty());

  // Saving one part keeps the others.
  const QByteArray before = fileBytes(path());
  // The old file bytes remain the exact prefix of the new file, so saving one placement section
  // appends it and keeps every other section byte for byte.
  ASSERT_TRUE(store.SavePlacement(&main, "ExamPos"));
  IniFile ini(path());
  ini.load();
  EXPECT_EQ(ini.readString("Font", "Name"), "DejaVu Sans");
  EXPECT_TRUE(ini.sectionExists("ExamPos"));
  EXPECT_TRUE(fileBytes(path()).startsWith(before));
}

// Every case must return false and add exactly one Warning box. Its text is four lines: the
// message, the file path, a blank line and a non-empty detail.
TEST_F(Store, FileErrorsShowTheWarningBoxes) {
  // A folder where the settings file should be: it can be neither read nor written.
  ASSERT_TRUE(QDir(dir.path()).mkdir("VL.ini"));
  ScopedMessageRecorder boxes;
  SettingsStore store(path());
  QWidget window;
  window.resize(300, 200);
  Settings s;
  QList<SoundSetting> sounds = {{"OPEN_TOPIC"}};
  struct Case {
    std::function<bool()> run;
    const char *line;
  } cases[] = {
      {[&] {
         // LoadLayoutAndConfig gives a layout rather than a success flag, so the lambda returns
         // false to fit the table.
         store.LoadLayoutAndConfig(&window, s, {});
         return false;
       },
       "Ocorreu um erro ao ler o layout da janela de"},
      {[&] { return store.SaveLayout(&window, {}); }, "Ocorreu um erro ao salvar o layout da janela em "},
      {[&] { return store.SaveConfig(s, sounds); }, "Ocorreu um erro ao salvar as configurações do usuário em"},
      {[&] { return store.LoadSoundSettings(sounds); }, "Ocorreu um erro ao ler as personalizações de som de"},
      {[&] { return store.LoadPlacement(&window, "ExamPos"); }, "Ocorreu um erro ao ler o tamanho da janela em"},
      {[&] { return store.SavePlacement(&window, "ExamPos"); }, "Ocorreu um erro ao salvar o tamanho da janela em"},
  };
  for (const Case &c : cases) {
    const qsizetype before = boxes.requests().size();
    EXPECT_FALSE(c.run()) << c.line;
    // ASSERT stops here when no box was added, so back() below is never read from a list that is
    // too short.
    ASSERT_EQ(boxes.requests().size(), before + 1) << c.line;
    const MessageRequest &box = boxes.requests().back();
    EXPECT_EQ(box.kind, MessageKind::Warning);
    EXPECT_EQ(box.caption, "Vialume");
    const QStringList lines = box.text.split('\n');
    ASSERT_EQ(lines.size(), 4) << box.text.toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8(c.line));
    EXPECT_EQ(lines[1], path());
    EXPECT_EQ(lines[2], "");
    EXPECT_FALSE(lines[3].isEmpty());
  }
  // A failed sound load leaves the list as it was, with the entry still enabled.
  EXPECT_EQ(sounds[0].enabled, true);  // goes on with what it has

  // Persistent values: errors ignored, the program goes on with the defaults.
  const qsizetype before = boxes.requests().size();
  // A failed persistent load still resets the values to their defaults (4 becomes 2) and shows no
  // box. A failed persistent save is silent too.
  s.textSize = 4;
  store.LoadPersistent(s);
  store.SavePersistent(s);
  EXPECT_EQ(s.textSize, 2);
  EXPECT_EQ(boxes.requests().size(), before);
  // Silent placement wrappers report nothing.
  EXPECT_FALSE(store.LoadPlacement(&window, "ExamPos", true));
  EXPECT_FALSE(store.SavePlacement(&window, "ExamPos", {}, true));
  EXPECT_EQ(boxes.requests().size(), before);
}

TEST_F(Store, ADamagedFileLoadsWhatItCan) {
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The explicit length 80 covers every byte including the leading NUL, which a plain C-string
  // write would stop at. The file also holds control bytes, a header without its closing bracket
  // and invalid trailing bytes.
  f.write("\x00\x01garbage\n[Config\nFlat=0\n[Config]\nFlat=0\nColorBack=zz\n[Persistent]\nTextSize=9\n\xff\xfe", 80);
  f.close();
  ScopedMessageRecorder boxes;
  SettingsStore store(path());
  QWidget main;
  main.resize(600, 400);
  Settings s;
  store.LoadLayoutAndConfig(&main, s, {});
  store.LoadPersistent(s);
  // Flat=0 comes from the well-formed Config section. The bad ColorBack falls back to its default,
  // and TextSize 9 is clamped to 4, all without a box.
  EXPECT_FALSE(s.flat);
  EXPECT_EQ(s.colorBack, Settings().colorBack);
  EXPECT_EQ(s.textSize, 4);
  EXPECT_TRUE(boxes.requests().isEmpty());
  // Rewriting the persistent part keeps the Config section's Flat=0 and adds FirstTime=0.
  store.SavePersistent(s);  // and it can be written again, keeping the rest
  IniFile ini(path());
  ini.load();
  EXPECT_EQ(ini.readString("Config", "Flat"), "0");
  EXPECT_EQ(ini.readString("Persistent", "FirstTime"), "0");
}

TEST_F(Store, PlacementWrappersKeepWindowsOnScreen) {
  ScopedMessageRecorder boxes;
  SettingsStore store(path());
  QWidget window;
  window.show();
  // update applies the lambda's edits to the file and returns whether the write succeeded. Here it
  // saves a position far off the screen's top-left.
  ASSERT_TRUE(store.update(
      [](IniFile &ini) {
        ini.writeInteger("Customize", "Win.Left", -500);
        ini.writeInteger("Customize", "Win.Top", -400);
        ini.writeInteger("Customize", "Win.Width", 300);
        ini.writeInteger("Customize", "Win.Height", 200);
      },
      "x"));
  // Loading moves the window back inside its work area and keeps the saved 300x200 size.
  EXPECT_TRUE(store.LoadPlacement(&window, "Customize"));
  EXPECT_TRUE(workAreaOf(&window).contains(window.frameGeometry().topLeft()));
  EXPECT_EQ(window.size(), QSize(300, 200));
  EXPECT_TRUE(boxes.requests().isEmpty());
}
