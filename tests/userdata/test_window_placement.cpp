/*
 * Checks window_placement. decidePlacement is the rule for whether a saved section's bounds apply
 * on the current screen. The file also covers the writer for placement keys and extra values, the
 * helpers that keep a rectangle on screen or centre it, and the default bounds of the main window.
 * The last test drives the widget-level wrappers on real windows to see that the same rules reach
 * an actual QWidget.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QScreen>
#include <QWidget>

#include "common/ini_file.h"
#include "support/qt_application.h"
#include "userdata/window_placement.h"

using namespace vl;

namespace {

IniFile parsed(const char *text) {
  IniFile ini;
  ini.parse(QByteArray(text));
  return ini;
}

}  // namespace

// Saved bounds are used only when the section exists and its saved desktop is no larger than the
// screen on either side. Missing keys keep the current values, a minimised state comes back as 0,
// and sizes that are not positive keep the current side. Sizes larger than the screen are cut to
// it. Section names match in any case.
TEST(WindowPlacement, ScreenSizeRule) {
  const QSize screen(1024, 768);
  const QRect current(10, 20, 300, 200);
  struct Case {
    const char *file;
    bool use;
    QRect bounds;
    int state;
  } cases[] = {
      {"", false, current, 0},
      {"[ExamPos]\nWin.State=0\nDesktop.Width=1600\nDesktop.Height=1200\nWin.Top=5\nWin.Left=6\nWin.Width=700\nWin."
       "Height=500\n",
       false, current, 0},
      {"[ExamPos]\nDesktop.Width=1024\nDesktop.Height=1200\nWin.Top=5\n", false, current, 0},  // one side larger
      {"[ExamPos]\nWin.State=0\nDesktop.Width=1024\nDesktop.Height=768\nWin.Top=5\nWin.Left=6\nWin.Width=700\nWin."
       "Height=500\n",
       true, QRect(6, 5, 700, 500), 0},
      {"[exampos]\nDesktop.Width=800\nDesktop.Height=600\nWin.Left=40\n", true, QRect(40, 20, 300, 200), 0},
      {"[ExamPos]\nWin.Top=1\n", true, QRect(10, 1, 300, 200), 0},  // no screen size saved: the current one
      {"[ExamPos]\nWin.State=1\n", true, current, 0},               // minimised comes back normal
      {"[ExamPos]\nWin.State=2\nWin.Width=640\n", true, QRect(10, 20, 640, 200), 2},
      {"[ExamPos]\n", true, current, 0},
      // damaged sizes: not positive keeps the current side, larger than the screen is cut to it
      {"[ExamPos]\nWin.Width=-5\nWin.Height=0\n", true, current, 0},
      {"[ExamPos]\nWin.Width=5000\nWin.Height=999999\n", true, QRect(10, 20, 1024, 768), 0},
  };
  // Each failure streams the case's file text, so a failing row can be identified.
  for (const Case &c : cases) {
    const PlacementDecision d = decidePlacement(parsed(c.file), "ExamPos", screen, current, 0);
    EXPECT_EQ(d.use, c.use) << c.file;
    EXPECT_EQ(d.bounds, c.bounds) << c.file;
    EXPECT_EQ(d.state, c.state) << c.file;
  }
}

TEST(WindowPlacement, WritesKeysAndExtraValues) {
  IniFile ini;
  // Keys are written in a fixed order: state, desktop size, then bounds. Extra values follow them,
  // with a bool written as 1.
  writeWindowPlacement(ini, "GamePos12", WindowPlacement{2, QSize(1280, 1024), true, QRect(6, 5, 700, 500)});
  writeExtraValues(ini, "GamePos12", {{"Level", 3}, {"Sound", true}, {"Player", QString("Ana")}});
  EXPECT_EQ(ini.toBytes(), QByteArray("[GamePos12]\r\nWin.State=2\r\nDesktop.Width=1280\r\nDesktop.Height=1024\r\n"
                                      "Win.Top=5\r\nWin.Left=6\r\nWin.Width=700\r\nWin.Height=500\r\n"
                                      "Level=3\r\nSound=1\r\nPlayer=Ana\r\n"));
  QList<ExtraValue> extras = {{"level", 1}, {"SOUND", false}, {"Player", QString("x")}, {"Missing", 9}};
  // Section and key names match in any case. Each extra keeps the type of its variant, and a key
  // that is absent ("Missing") leaves its value at 9.
  readExtraValues(ini, "gamepos12", extras);
  EXPECT_EQ(std::get<int>(extras[0].value), 3);
  EXPECT_EQ(std::get<bool>(extras[1].value), true);
  EXPECT_EQ(std::get<QString>(extras[2].value), "Ana");
  EXPECT_EQ(std::get<int>(extras[3].value), 9);

  IniFile noBounds;
  // With the bounds flag false, only the state and desktop size are written.
  writeWindowPlacement(noBounds, "S", WindowPlacement{1, QSize(800, 600), false, {}});
  EXPECT_EQ(noBounds.keys("S"), QStringList({"Win.State", "Desktop.Width", "Desktop.Height"}));
}

// Without flip, a window past an edge is pulled back flush with it: 1000-200=800 and 700-100=600.
// With flip, it moves to the other side of its own position instead: 900-200=700 and 650-100=550.
// In the last case x is clamped to 0, and 690+20 passes 700, so y flips to 690-20=670.
TEST(WindowPlacement, KeepOnScreen) {
  const QRect area(0, 0, 1000, 700);  // right and bottom edges exclusive at 1000 and 700
  struct Case {
    QRect window;
    bool flip;
    QPoint expected;
  } cases[] = {
      {QRect(100, 100, 200, 100), false, {100, 100}}, {QRect(-50, -20, 200, 100), false, {0, 0}},
      {QRect(900, 650, 200, 100), false, {800, 600}}, {QRect(800, 600, 200, 100), false, {800, 600}},  // exactly fits
      {QRect(900, 650, 200, 100), true, {700, 550}},  // flipped to the other side of the anchor
      {QRect(-5, 690, 50, 20), true, {0, 670}},
  };
  for (const Case &c : cases) EXPECT_EQ(keepOnScreen(c.window, area, c.flip).topLeft(), c.expected) << c.window.x();
  // An offset area shifts the limits: 1050-200=850 and 740-100=640.
  EXPECT_EQ(keepOnScreen(QRect(900, 650, 200, 100), QRect(50, 40, 1000, 700), false).topLeft(), QPoint(850, 640));
}

TEST(WindowPlacement, Centring) {
  // Result is the origin plus half the size difference: 100+(800-200)/2=400 and
  // 50+(600-100)/2=300. centreIn does the same inside a rectangle: 0+(1024-24)/2=500 and
  // 30+(738-38)/2=380.
  EXPECT_EQ(centreOver(QPoint(100, 50), QSize(800, 600), QSize(200, 100)), QPoint(400, 300));
  // A larger window gives a negative offset: (100-205)/2 is -52.5, and (100-105)/2 is -2.5, both
  // truncated toward zero.
  EXPECT_EQ(centreOver(QPoint(0, 0), QSize(100, 100), QSize(205, 105)), QPoint(-52, -2));  // truncated division
  EXPECT_EQ(centreIn(QRect(0, 30, 1024, 738), QSize(24, 38)), QPoint(500, 380));
}

TEST(WindowPlacement, DefaultMainWindowBounds) {
  // The margin is a sixteenth of the area and the size seven eighths, truncated. 1024/16=64 and
  // 1024*7/8=896. In the second case the top is 30+1170/16=103 and the height is 1170*7/8=1023.75,
  // which becomes 1023.
  EXPECT_EQ(defaultMainWindowBounds(QRect(0, 0, 1024, 768)), QRect(64, 48, 896, 672));
  EXPECT_EQ(defaultMainWindowBounds(QRect(0, 30, 1600, 1170)), QRect(100, 103, 1400, 1023));
}

TEST(WindowPlacement, OnRealWindows) {
  // SaveWindowPlacement records the state, the primary screen's size, the normal bounds and the
  // extras in one section.
  vltest::application();
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  QWidget window;
  window.setGeometry(30, 40, 320, 240);
  window.show();
  IniFile ini;
  SaveWindowPlacement(ini, &window, "CommentPos", {{"Extra", 5}});
  EXPECT_EQ(ini.readInteger("CommentPos", "Win.State", -1), 0);
  EXPECT_EQ(ini.readInteger("CommentPos", "Desktop.Width", -1), screen.width());
  EXPECT_EQ(ini.readInteger("CommentPos", "Win.Left", -1), 30);
  EXPECT_EQ(ini.readInteger("CommentPos", "Win.Top", -1), 40);
  EXPECT_EQ(ini.readInteger("CommentPos", "Win.Width", -1), 320);
  EXPECT_EQ(ini.readInteger("CommentPos", "Extra", -1), 5);

  // Saved maximised: opens maximised and keeps the saved normal bounds for restoring.
  ini.writeInteger("CommentPos", "Win.State", 2);
  // A saved state of 2 opens the widget maximised. showNormal then restores the saved normal
  // bounds, and the extra is read back as 5.
  QWidget other;
  other.setGeometry(0, 0, 100, 100);
  QList<ExtraValue> extras = {{"Extra", 0}};
  EXPECT_TRUE(LoadWindowPlacement(ini, &other, "CommentPos", extras));
  EXPECT_TRUE(other.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(std::get<int>(extras[0].value), 5);
  other.show();
  other.showNormal();
  EXPECT_EQ(other.geometry(), QRect(30, 40, 320, 240));

  // From a larger screen: ignored, a main window is centred instead.
  ini.writeInteger("CommentPos", "Desktop.Width", screen.width() + 1);
  // A saved desktop one pixel wider than the screen rejects the placement. With the trailing true,
  // the widget is centred in its work area instead.
  QWidget main;
  main.resize(200, 100);
  EXPECT_FALSE(LoadWindowPlacement(ini, &main, "CommentPos", extras, true));
  const QRect area = workAreaOf(&main);
  EXPECT_EQ(main.frameGeometry().topLeft(),
            area.topLeft() + QPoint((area.width() - 200) / 2, (area.height() - 100) / 2));

  QWidget off;
  // The window starts ten pixels inside the work area's bottom-right corner, mostly off it, and
  // must end up wholly inside.
  off.setGeometry(area.right() - 10, area.bottom() - 10, 100, 80);
  KeepOnScreen(&off, false);
  EXPECT_TRUE(area.contains(off.frameGeometry()));

  QWidget owner, dialog;
  owner.setGeometry(100, 100, 400, 300);
  dialog.resize(200, 100);
  // The dialog is centred over the owner's frame: (400-200)/2=100 and (300-100)/2=100.
  CentreOverWindow(&owner, &dialog);
  EXPECT_EQ(dialog.pos(), owner.frameGeometry().topLeft() + QPoint(100, 100));
}
