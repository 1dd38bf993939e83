/*
 * Checks how the Settings struct maps to and from an IniFile. readConfig and readPersistent fill a
 * Settings, and writeConfig and writePersistent store it back. Free helpers cover GUID keys, the
 * recent-search list, sound customisations and the main window layout. Every case builds its ini
 * in memory with parse or the writers, so no file on disk is involved. Reads fall back to a
 * default when a key is missing, malformed or out of range, and the table-driven cases pin down
 * each of those fallbacks.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "support/qt_application.h"
#include "support/qt_printers.h"

#include "common/ini_file.h"
#include "common/program_files.h"
#include "userdata/settings.h"

using namespace vl;

namespace {

// Builds an in-memory IniFile from literal text, so each case starts from a fresh ini with no file
// path behind it.
IniFile parsed(const char *text) {
  IniFile ini;
  ini.parse(QByteArray(text));
  return ini;
}

// Runs both readers on one Settings, so a single whole-struct comparison covers every field either
// reader fills.
Settings readAll(const IniFile &ini) {
  Settings s;
  readConfig(ini, s);
  readPersistent(ini, s);
  return s;
}

}  // namespace

TEST(Settings, MissingFileGivesEveryDefault) {
  const Settings s = readAll(IniFile());
  Settings expected;
  // With nothing saved, the user comes out as the login name, so the expected struct takes it from
  // LoginName before the whole-struct comparison.
  expected.user = LoginName();
  EXPECT_EQ(s, expected);
  // Colours are held as plain integers in the struct; the *Value accessors hand them out as
  // QColor.
  EXPECT_EQ(s.colorBackValue(), QColor(175, 211, 175));
  EXPECT_EQ(s.colorInitialPanelValue(), QColor(192, 220, 192));
  EXPECT_EQ(s.colorWinValue(), QColor(Qt::white));
  EXPECT_EQ(s.fontColorValue(), QColor(Qt::black));
  EXPECT_EQ(s.fontName, "Tahoma");
  EXPECT_EQ(s.fontSize, 10);
  EXPECT_TRUE(s.flat && s.reUseWin && s.autoSpeech && s.informResults && s.showHint && s.giveInstructions &&
              s.showCommentsOnTree && s.useMSSpeech && s.soundsEnabled && s.statusBarVisible &&
              s.navigationBarVisible && s.firstTime);
  EXPECT_FALSE(s.autoSpeechNatural || s.workOffLine || s.autoNextQuestion);
  EXPECT_EQ(s.textSize, 2);
  EXPECT_EQ(s.navigationBarHeight, 23);
  EXPECT_EQ(s.correctWindowHide, 2);
  // A null QUuid stands for "nothing saved" for both the speech engine and the core GUID.
  EXPECT_TRUE(s.msSpeechEngine.isNull() && s.coreGuid.isNull());
}

// The output is compared line by line, so section order, key order and key spelling are all fixed.
// FirstTime is written 0 although a fresh Settings has firstTime true. SoundsOff carries the
// soundsEnabled value as it is: 1 while sounds are enabled.
TEST(Settings, WritesTheDocumentedKeys) {
  IniFile ini;
  Settings s;
  s.user = "Ana";
  s.recentSearches = {"pare", "faixa"};
  writeConfig(ini, s);
  writePersistent(ini, s);
  const char *lines[] = {
      "[Config]",
      "ColorBack=11522991",
      "ColorWin=16777215",
      "ColorPanel=16777215",
      "ColorInitialPanel=12639424",
      "Flat=1",
      "ReUseWin=1",
      "AutoSpeech=1",
      "AutoSpeechNatural=0",
      "InformResults=1",
      "ShowHint=1",
      "giveInstructions=1",
      "showCommentsOnTree=1",
      "UseMSSpeech=1",
      "MSSpeechEngine={00000000-0000-0000-0000-000000000000}",
      "[Font]",
      "Name=Tahoma",
      "Size=10",
      "Color=0",
      "[Search]",
      "0=pare",
      "1=faixa",
      "[Persistent]",
      "User=Ana",
      "TextSize=2",
      "SoundsOff=1",
      "StatusBar.Visible=1",
      "NavigationBar.Visible=1",
      "NavigationBar.Height=23",
      "CorrectWindowHide=2",
      "WorkOffLine=0",
      "AutoNextQuestion=0",
      "Core.GUID={00000000-0000-0000-0000-000000000000}",
      "Core.Version=",
      "FirstTime=0",
  };
  // toBytes ends each line with CRLF; SkipEmptyParts drops the empty piece after the last line
  // break, which would otherwise break the list comparison.
  const QStringList written = QString::fromLatin1(ini.toBytes()).split("\r\n", Qt::SkipEmptyParts);
  QStringList expected;
  for (const char *l : lines) expected << l;
  EXPECT_EQ(written, expected);
}

// Every field is moved away from its default, so a field that is not written or not read back
// shows up as a mismatch. Seven recent searches are used because seven is the most the writer
// keeps.
TEST(Settings, RoundTripsEveryValue) {
  Settings s;
  s.colorBack = 0x102030;
  s.colorWin = 0x405060;
  s.colorPanel = 0x708090;
  s.colorInitialPanel = 0xA0B0C0;
  s.flat = false;
  s.reUseWin = false;
  s.autoSpeech = false;
  s.autoSpeechNatural = true;
  s.informResults = false;
  s.showHint = false;
  s.giveInstructions = false;
  s.showCommentsOnTree = false;
  s.useMSSpeech = false;
  s.msSpeechEngine = QUuid::fromString(QStringLiteral("{6a2b5f3c-1d4e-4f70-9a8b-0c1d2e3f4a5b}"));
  s.fontName = "DejaVu Sans";
  s.fontSize = 12;
  s.fontColor = 0x0000FF;
  // Non-ASCII letters in the user name check that the text survives the write-then-parse round
  // trip.
  s.user = QStringLiteral("José da Conceição");
  s.textSize = 4;
  s.soundsEnabled = false;
  s.statusBarVisible = false;
  s.navigationBarVisible = false;
  s.navigationBarHeight = 31;
  s.correctWindowHide = 0;
  s.workOffLine = true;
  s.autoNextQuestion = true;
  s.coreGuid = QUuid::fromString(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
  s.coreVersion = "1.0.2.7";
  s.recentSearches = {"a", "b", "c", "d", "e", "f", "g"};
  IniFile ini;
  writeConfig(ini, s);
  writePersistent(ini, s);
  IniFile back;
  back.parse(ini.toBytes());
  Settings expected = s;
  expected.firstTime = false;  // every exit writes it false
  EXPECT_EQ(readAll(back), expected);
  // The GUID was set from lowercase text but is written in uppercase inside braces.
  EXPECT_EQ(back.readString("Config", "MSSpeechEngine"), "{6A2B5F3C-1D4E-4F70-9A8B-0C1D2E3F4A5B}");
}

// TextSize is clamped into 0..4 (9 becomes 4, -3 becomes 0), and non-numeric text gives the
// default 2. Section and key names match in any case. ColorBack accepts a 0x hex value. The
// negative value and 16777216 both fall back to the default 11522991.
TEST(Settings, ClampsAndBadValues) {
  struct Case {
    const char *file;
    int textSize;
    bool soundsEnabled;
    int colorBack;
  } cases[] = {
      {"[Persistent]\nTextSize=9\n", 4, true, 11522991},
      {"[Persistent]\nTextSize=-3\n", 0, true, 11522991},
      {"[Persistent]\nTextSize=abc\n", 2, true, 11522991},
      {"[persistent]\ntextsize=3\nSOUNDSOFF=1\n", 3, true, 11522991},
      {"[Persistent]\nSoundsOff=0\n", 2, false, 11522991},
      {"[Config]\nColorBack=-16777201\n", 2, true, 11522991},  // not a plain colour: the default
      {"[Config]\nColorBack=0x00FF00\n", 2, true, 0x00FF00},
      {"[Config]\nColorBack=16777216\n", 2, true, 11522991},
  };
  // The file text is streamed into each failure message, so a failing row can be told apart from
  // the others.
  for (const Case &c : cases) {
    const Settings s = readAll(parsed(c.file));
    EXPECT_EQ(s.textSize, c.textSize) << c.file;
    EXPECT_EQ(s.soundsEnabled, c.soundsEnabled) << c.file;
    EXPECT_EQ(s.colorBack, c.colorBack) << c.file;
  }
}

// Sizes 6 through 48 are kept, while 5, 49 and 999999 revert to 10. An unknown or blank family
// reverts to Tahoma. Generic names such as Sans Serif and monospace are kept, as is any family the
// font database reports.
TEST(Settings, UnusableFontsFallBackToTheDefault) {
  // QFontDatabase needs a running Qt application before families() can be asked.
  vltest::application();
  // The first family the system reports serves as a name that is known to exist. The assert stops
  // the test when the system offers no fonts at all.
  const QString existing = QFontDatabase::families().value(0);
  ASSERT_FALSE(existing.isEmpty());
  struct Case {
    QString file;
    QString name;
    int size;
  } cases[] = {
      {"[Font]\nSize=999999\n", "Tahoma", 10},
      {"[Font]\nSize=5\n", "Tahoma", 10},
      {"[Font]\nSize=6\n", "Tahoma", 6},
      {"[Font]\nSize=48\n", "Tahoma", 48},
      {"[Font]\nSize=49\n", "Tahoma", 10},
      {"[Font]\nName=Fonte Que Nao Existe 123\nSize=12\n", "Tahoma", 12},
      {"[Font]\nName=  \n", "Tahoma", 10},
      {"[Font]\nName=Sans Serif\nSize=11\n", "Sans Serif", 11},  // a generic family stays
      {"[Font]\nName=monospace\n", "monospace", 10},
      {"[Font]\nName=" + existing + "\nSize=14\n", existing, 14},
  };
  for (const Case &c : cases) {
    // The text goes through UTF-8 because the reported family name may hold non-ASCII letters.
    const Settings s = readAll(parsed(c.file.toUtf8().constData()));
    EXPECT_EQ(s.fontName, c.name) << c.file.toStdString();
    EXPECT_EQ(s.fontSize, c.size) << c.file.toStdString();
  }
}

// readGuid needs braces, ignores surrounding spaces and accepts either case of hex digits;
// anything else reads as a null QUuid.
TEST(Settings, Guids) {
  struct Case {
    const char *text;
    const char *expected;
  } cases[] = {
      {"", nullptr},
      {"garbage", nullptr},
      {"{not-a-guid}", nullptr},
      {"6a2b5f3c-1d4e-4f70-9a8b-0c1d2e3f4a5b", nullptr},  // braces required
      {"{6a2b5f3c-1d4e-4f70-9a8b-0c1d2e3f4a5b}", "{6a2b5f3c-1d4e-4f70-9a8b-0c1d2e3f4a5b}"},
      {" {6A2B5F3C-1D4E-4F70-9A8B-0C1D2E3F4A5B} ", "{6a2b5f3c-1d4e-4f70-9a8b-0c1d2e3f4a5b}"},
  };
  for (const Case &c : cases) {
    IniFile ini;
    ini.writeString("Config", "MSSpeechEngine", c.text);
    const QUuid id = readGuid(ini, "Config", "MSSpeechEngine");
    // A null expected pointer means the read must give a null QUuid rather than some parsed value.
    if (c.expected)
      EXPECT_EQ(id, QUuid::fromString(QString(c.expected))) << c.text;
    else
      EXPECT_TRUE(id.isNull()) << c.text;
  }
}

TEST(Settings, RecentSearches) {
  Settings s;
  // Key 9 is beyond the keys read and is ignored, and the blank key 1 is skipped. Duplicates are
  // matched with case, so "PARE" stays as its own entry. Trace: placa, then pare, PARE and faixa
  // each pushed to the front, then key 0 moves the existing pare to the front.
  readPersistent(parsed("[Search]\n0=pare\n1=\n2=faixa\n3=PARE\n4=pare\n6=placa\n9=ignored\n"), s);
  // 6 down to 0 go to the front; "pare" at 4 moves to the front again when 0 is read.
  EXPECT_EQ(s.recentSearches, QStringList({"pare", "faixa", "PARE", "placa"}));

  QStringList list = {"a", "b"};
  // Re-adding an existing entry moves it to the front instead of duplicating it. Whitespace-only
  // text is not added at all.
  addRecentSearch(list, "b");
  addRecentSearch(list, "  ");
  EXPECT_EQ(list, QStringList({"b", "a"}));

  // Only the first seven of nine entries are written, as keys 0 to 6, and the old key 8 is gone
  // afterwards. So the writer replaces the whole Search section rather than merging into it.
  s.recentSearches = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  IniFile ini = parsed("[Search]\n8=old\n");
  writePersistent(ini, s);
  EXPECT_EQ(ini.keys("Search"), QStringList({"0", "1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(ini.readString("Search", "6"), "7");
}

// Disabled sounds are listed under Sounds.Disable and custom files under Sounds.Files. Paths are
// trimmed and blank ones are left out. The STALE keys disappear, so each write replaces both
// sections. On reading, names match in any case, so open_topic picks up the OPEN_TOPIC entry.
TEST(Settings, SoundCustomisations) {
  IniFile ini = parsed("[Sounds.Disable]\nSTALE=1\n[Sounds.Files]\nSTALE=/x.wav\n");
  const QList<SoundSetting> sounds = {{"OPEN_TOPIC", false, ""},
                                      {"CLOSE", true, "  /home/u/close.wav "},
                                      {"ERROR", false, "/e.wav"},
                                      {"OK", true, " "}};
  writeSoundSettings(ini, sounds);
  EXPECT_EQ(ini.keys("Sounds.Disable"), QStringList({"OPEN_TOPIC", "ERROR"}));
  EXPECT_EQ(ini.keys("Sounds.Files"), QStringList({"CLOSE", "ERROR"}));

  QList<SoundSetting> back = {{"open_topic"}, {"CLOSE"}, {"ERROR"}, {"OK"}, {"STALE"}};
  readSoundSettings(ini, back);
  struct Expect {
    bool enabled;
    const char *file;
  } expected[] = {{false, ""}, {true, "/home/u/close.wav"}, {false, "/e.wav"}, {true, ""}, {true, ""}};
  for (int i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].enabled, expected[i].enabled) << i;
    EXPECT_EQ(back[i].file, QString(expected[i].file)) << i;
  }
}

// With these limits, too-small values are raised to 30, 20 and 20, and 5000 is cut to 590, 390 and
// 290, ten below the third, fourth and fifth LayoutGeometry values. TreesActive 7 is cut to 1,
// while -1 and non-numeric text give the defaults.
TEST(Settings, MainLayoutDefaultsAndClamps) {
  const LayoutGeometry g{900, 2, 600, 400, 300};
  struct Case {
    const char *file;
    MainLayout expected;
  } cases[] = {
      {"", {300, false, 0, 300, 80, 150}},
      {"[MainPos]\nTableWidth=5\nTableMemoHeight=1\nHotHeight=2\n", {300, false, 0, 30, 20, 20}},
      {"[MainPos]\nTableWidth=5000\nTableMemoHeight=5000\nHotHeight=5000\n", {300, false, 0, 590, 390, 290}},
      {"[MainPos]\nTreesWidth=250\nTreesVisible=1\nTreesActive=1\n", {250, true, 1, 300, 80, 150}},
      {"[MainPos]\nTreesActive=7\n", {300, false, 1, 300, 80, 150}},
      {"[MainPos]\nTreesActive=-1\nTableWidth=x\n", {300, false, 0, 300, 80, 150}},
  };
  for (const Case &c : cases) {
    const MainLayout l = readMainLayout(parsed(c.file), g);
    EXPECT_EQ(l, c.expected) << c.file << " -> " << l.treesWidth << " " << l.treesHidden << " " << l.treesActive << " "
                             << l.tableWidth << " " << l.tableMemoHeight << " " << l.hotHeight;
  }
  // A page smaller than the minimum: its own limit, never negative.
  const MainLayout tiny = readMainLayout(parsed("[MainPos]\nTableWidth=100\n"), LayoutGeometry{90, 1, 25, 15, 5});
  // Tiny limits give 25-10=15 for the table width and 15-10=5 for the memo height. 5-10 is
  // negative, so the hot height is raised to 0 instead.
  EXPECT_EQ(tiny.tableWidth, 15);
  EXPECT_EQ(tiny.tableMemoHeight, 5);
  EXPECT_EQ(tiny.hotHeight, 0);
  EXPECT_EQ(tiny.treesActive, 0);

  IniFile ini;
  // All values lie inside g's limits, so they read back unchanged. The keys come out in this fixed
  // order.
  writeMainLayout(ini, MainLayout{250, true, 1, 200, 70, 120});
  EXPECT_EQ(readMainLayout(ini, g), (MainLayout{250, true, 1, 200, 70, 120}));
  EXPECT_EQ(ini.keys("MainPos"),
            QStringList({"TreesWidth", "TreesVisible", "TreesActive", "TableWidth", "TableMemoHeight", "HotHeight"}));
}
