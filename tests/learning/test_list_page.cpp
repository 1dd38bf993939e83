/*
 * Tests the list page that installLearning adds to the main window. For a game topic the page
 * lists the hall of fame read from the game file, speaks the champion's name, composes a copy and
 * opens the instructions window; an exam topic turns these off. The fixture saves a two-result
 * ranking for section 1, writes the core file and builds a fake module with a text, a game and an
 * exam topic. It then installs the page and starts the window. Tests pick a topic by creation
 * number through show() and read commands through the window's actions and rules.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>

#include "shell/command_names.h"
#include "common/message_box.h"
#include "controls/hot_button.h"
#include "learning/instructions_window.h"
#include "learning/learning_install.h"
#include "learning/list_page.h"
#include "learning/ranking.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/speech_calls.h"
#include "shell/topic_tree.h"
#include "support/fake_module.h"
#include "support/main_window.h"
#include "support/qt_application.h"
#include "support/qt_printers.h"

using namespace vl;
using namespace vltest;

namespace {

// The finish time is fixed so the date column has a known text to compare.
ScoreRecord resultOf(const QString &name, int hits) {
  ScoreRecord r;
  r.name = name;
  r.hits = hits;
  r.total = 30;
  r.elapsed = 65400;
  r.finish = toDayCount(QDateTime(QDate(2026, 12, 13), QTime(5, 11)));
  return r;
}

// A main window with a text topic, the memory game topic and an exam topic, the list page installed.
class ListPageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { application(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    {
      // The ranking goes into section 1, the section the game topic's instructions window reports
      // below, and is saved and closed before the window starts so the page reads it from the
      // file.
      TVLRanking hall(dir.filePath(QStringLiteral("VL.gme")), true, 1);
      ASSERT_TRUE(hall.opened());
      hall.insert(0, resultOf(QStringLiteral("Ana"), 20));
      hall.insert(1, resultOf(QStringLiteral("Bruno"), 12));
      ASSERT_TRUE(hall.save());
    }
    QFile core(dir.filePath(QStringLiteral("vl-core.cdb")));
    ASSERT_TRUE(core.open(QIODevice::WriteOnly));
    core.write("module");
    core.close();
    Record game =
        topic(1, QStringLiteral("Jogo da Memória"), QStringLiteral("A"), QString(), QStringLiteral("JOGO0001"));
    // The game topic's FILE field holds the RTF that the instructions window later shows as plain
    // text.
    game[QStringLiteral("FILE")] = QStringLiteral("{\\rtf1\\ansi Vire uma placa e um nome.}");
    window = std::make_unique<TformMain>(vltest::windowOptions(
        dir.filePath(QStringLiteral("VL")),
        fakeFactory(moduleWith(
            {topic(1, QStringLiteral("Início"), QString(), QStringLiteral("rtf"), QStringLiteral("INIC0001")), game,
             topic(1, QStringLiteral("Prova"), QStringLiteral("x"), QString(), QStringLiteral("PROV0001"),
                   QStringLiteral("Placas"))}))));
    // The page is installed before startWindow, and the window must be Ready before any topic is
    // selected.
    learning = installLearning(*window);
    vltest::startWindow(*window);
    ASSERT_EQ(window->state(), TformMain::StateReady);
  }
  void show(int creation) { window->selectNode(window->contents().nodeAt(creation), true); }
  // Reads a command's state from its action, as opposed to window->rules() used elsewhere.
  bool enabled(const char *name) const { return window->action(QLatin1String(name))->isEnabled(); }

  QTemporaryDir dir;
  ScopedMessageRecorder boxes;
  std::unique_ptr<TformMain> window;
  LearningPage learning;
};

TEST_F(ListPageTest, GameTopicListsTheHallOfFameAndReadsItsChampion) {
  show(1);
  // Two saved results give two rows in insert order; column 1 holds the name and column 5 the
  // finish time.
  ASSERT_EQ(learning.list->list()->topLevelItemCount(), 2);
  EXPECT_EQ(learning.list->list()->topLevelItem(0)->text(1), QStringLiteral("Ana"));
  EXPECT_EQ(learning.list->list()->topLevelItem(0)->text(5), QStringLiteral("13/12/2026 05:11")) << "Brazilian form";
  EXPECT_TRUE(window->rules().enabled(vl::cmd::kCopyAll));
  EXPECT_TRUE(window->rules().enabled(vl::cmd::kSpeech));

  QStringList spoken;
  // The speech backend is replaced by one that records text, and is restored after the last emit
  // and before the comparison.
  const SpeechBackend saved =
      setSpeechBackend({[&spoken](const QString &text, bool) { spoken << text; }, {}, [] { return true; }});
  emit window->readAloud(KindText);  // not a kind of the list page
  EXPECT_TRUE(spoken.isEmpty());
  // Only the game kind makes the page speak, naming the topic and its first-ranked player.
  emit window->readAloud(KindGame);
  setSpeechBackend(saved);
  EXPECT_EQ(spoken, QStringList{QStringLiteral("O campeão de 'Jogo da Memória', é, Ana!")});

  QTextDocument copy;
  learning.list->composeCopy(copy);
  const QStringList lines = copy.toPlainText().split(u'\n');
  // The copy has six lines: topic name, heading, then a table whose header row starts with a tab
  // and whose first result row gives rank, name, hits and total.
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("Jogo da Memória"));
  EXPECT_EQ(lines[1], QStringLiteral("Hall da Fama"));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\tJogador\t")));
  EXPECT_TRUE(lines[4].startsWith(QStringLiteral("1\tAna\t20\t30\t")));
}

TEST_F(ListPageTest, InstructionsOfTheGameTopicOpenFromTheButtonAndTheCommand) {
  show(1);
  QAction *instructions = window->action(vl::cmd::kInstructions);
  ASSERT_TRUE(instructions->isEnabled());
  EXPECT_EQ(instructions->shortcut(), QKeySequence(QStringLiteral("Alt+I")));
  auto *button = window->findChild<TBV_hotButton *>(QStringLiteral("bvhBtnListInstructions"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  // The button and the kInstructions action open the same window: after it is hidden, triggering
  // the action shows the same object again.
  button->click();
  TfrmInstructions *shown = learning.list->instructions();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_EQ(shown->textView()->toPlainText().trimmed(), QStringLiteral("Vire uma placa e um nome."));
  EXPECT_EQ(shown->textView()->document()->metaInformation(QTextDocument::DocumentTitle),
            QStringLiteral("Vialume: Jogo da Memória"));
  // The window gets section 1 and the game file path, so its note lives beside this game's
  // results.
  EXPECT_EQ(shown->section(), 1);
  EXPECT_EQ(shown->note().file(), dir.filePath(QStringLiteral("VL.gme")));
  shown->hide();
  instructions->trigger();
  EXPECT_TRUE(shown->isVisible());
  // The point size of the first text fragment is read before and after textSizeChanged(0); it must
  // grow, so the open window takes up the new size.
  const qreal before = shown->textView()->document()->firstBlock().begin().fragment().charFormat().fontPointSize();
  emit window->textSizeChanged(0);  // the largest size
  const qreal after = shown->textView()->document()->firstBlock().begin().fragment().charFormat().fontPointSize();
  EXPECT_GT(after, before) << "the instructions follow the text size";

  // The exam topic has no instructions, so the command is disabled and the button hidden; with no
  // results, copy and speech are off as well.
  show(2);  // an exam topic: no instructions
  EXPECT_FALSE(instructions->isEnabled());
  EXPECT_FALSE(button->isVisible());
  EXPECT_FALSE(window->rules().enabled(vl::cmd::kCopyAll)) << "an empty scoreboard";
  EXPECT_FALSE(window->rules().enabled(vl::cmd::kSpeech));
}

TEST_F(ListPageTest, StartButtonPictureIsLineArtThatKeepsItsShapeInTheMonochromeStyle) {
  // Both the game and the exam topic show the start button, so its glyph is checked on each.
  for (int creation : {1, 2}) {
    show(creation);
    auto *start = window->findChild<TBV_hotButton *>(QStringLiteral("bvhBtnListStart"));
    ASSERT_NE(start, nullptr);
    const QImage glyph = start->glyph().toImage();
    ASSERT_FALSE(glyph.isNull());
    // Counts pixels with any opacity; fewer than a third may be opaque, so a 24 by 24 glyph may
    // have at most 191 of its 576 pixels drawn.
    int opaque = 0;
    for (int y = 0; y < glyph.height(); ++y)
      for (int x = 0; x < glyph.width(); ++x) opaque += qAlpha(glyph.pixel(x, y)) > 0;
    // A filled picture turns into a dark block in the monochrome style.
    EXPECT_LT(opaque, glyph.width() * glyph.height() / 3) << creation;
    EXPECT_EQ(qAlpha(glyph.pixel(9, 9)), 0) << "the card is drawn as an outline, open inside";
  }
}

}  // namespace
