/*
 * Tests the note each game keeps inside its game file, and the window that shows a game's RTF
 * instructions with that note under them. InstructionNote reads and writes the note for one
 * section of a file. TVLRanking, opened on the same file and section, must report the stored form
 * as its section title: line breaks become '|' and the text is cut at 254 characters. The window
 * tests build a TfrmInstructions over a temporary file. They then drive its memo, its save and
 * refresh commands, the copy it composes and the label it shows when the note is read-only.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "shell/command_names.h"
#include "learning/instruction_note.h"
#include "learning/instructions_window.h"
#include "learning/ranking.h"
#include "learning/ranking_image.h"
#include "support/qt_application.h"
#include "support/qt_printers.h"
#include "support/unprivileged.h"

using namespace vl;

namespace {

// A minimal RTF with one font and one paragraph; the window tests expect its plain text back as
// "Clique nas cartas.".
const QByteArray kRtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Clique nas cartas.\\par}";

// Only the name and hits vary between records; total and elapsed are fixed because the tests
// compare only count and name.
ScoreRecord resultOf(const QString &name, int hits) {
  ScoreRecord r;
  r.name = name;
  r.hits = hits;
  r.total = 30;
  r.elapsed = 60000;
  return r;
}

}  // namespace

TEST(InstructionNote, LineBreaksComeBackAndTheTextIsCutAt254) {
  // Each case gives the text as typed, the form toStored must produce, and the form a fresh note
  // reads back; the stored form is also what the ranking returns as its section title.
  struct Case {
    QString typed, stored, readBack;
  };
  const QString long300(300, u'a');
  // Both "\r\n" and a lone '\r' become '|' like '\n' but read back as '\n', so "a\r\nb\rc" returns
  // as "a\nb\nc"; a 300-character text is kept as its first 254; an empty note stays empty.
  const Case cases[] = {
      {QStringLiteral("Primeira linha\nSegunda linha"), QStringLiteral("Primeira linha|Segunda linha"),
       QStringLiteral("Primeira linha\nSegunda linha")},
      {QStringLiteral("a\r\nb\rc"), QStringLiteral("a|b|c"), QStringLiteral("a\nb\nc")},
      {long300, long300.left(254), long300.left(254)},
      {QString(), QString(), QString()},
  };
  // The file does not exist yet: on the first pass the note must still report loaded and editable,
  // so the first save creates it.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("VL.gme"));
  for (const Case &c : cases) {
    EXPECT_EQ(InstructionNote::toStored(c.typed), c.stored);
    InstructionNote note;
    note.setFile(path);
    note.setSection(3);
    ASSERT_TRUE(note.loaded());
    EXPECT_TRUE(note.editable());
    ASSERT_TRUE(note.save(c.typed));
    // A second note on the same file and section proves the text reached the file, not just the
    // first note's memory.
    InstructionNote again;
    again.setFile(path);
    again.setSection(3);
    EXPECT_EQ(again.text(), c.readBack);
    const TVLRanking ranking(path, false, 3);
    EXPECT_EQ(ranking.SectionTitle(), c.stored);
  }
  // Four saves of different lengths, up to 254 characters, leave the file at
  // RankingImage::kFileSize, so the note occupies a fixed-size slot and does not grow the file.
  EXPECT_EQ(QFile(path).size(), RankingImage::kFileSize);
}

TEST(InstructionNote, SavingTheNoteKeepsTheResultsOfTheSection) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("VL.gme"));
  {
    // The ranking is created, filled and saved in its own scope, so it is released before the note
    // rewrites the same file.
    TVLRanking ranking(path, true, 2);
    ASSERT_TRUE(ranking.opened());
    ranking.insert(0, resultOf(QStringLiteral("Ana"), 20));
    ASSERT_TRUE(ranking.save());
  }
  InstructionNote note;
  note.setFile(path);
  note.setSection(2);
  // Saving the note must change only the note of section 2; the count and first name read back
  // afterwards show the results survived.
  ASSERT_TRUE(note.save(QStringLiteral("Treinar as placas de advertência")));
  const TVLRanking ranking(path, false, 2);
  ASSERT_EQ(ranking.count(), 1);
  EXPECT_EQ(ranking.record(0).name, QStringLiteral("Ana"));
  EXPECT_EQ(ranking.SectionTitle(), QStringLiteral("Treinar as placas de advertência"));
  const TVLRanking other(path, false, 1);
  EXPECT_TRUE(other.SectionTitle().isEmpty()) << "each game keeps its own note";
}

TEST(InstructionNote, AFileThatCannotBeWrittenGivesAReadOnlyNote) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("VL.gme"));
  InstructionNote note;
  note.setFile(path);
  note.setSection(1);
  ASSERT_TRUE(note.save(QStringLiteral("Nota")));
  // The directory is opened to all while the file keeps only read bits, so inside runUnprivileged
  // the note can be read but a save is expected to fail.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), vltest::kOpenToAll));
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  const bool ran = vltest::runUnprivileged([&] {
    // read() reloads under the new permissions; the note must still show its text, report not
    // editable, and leave a nonzero errorCode after the refused save.
    note.read();
    EXPECT_TRUE(note.loaded());
    EXPECT_FALSE(note.editable());
    EXPECT_EQ(note.text(), QStringLiteral("Nota"));
    EXPECT_FALSE(note.save(QStringLiteral("Outra")));
    EXPECT_NE(note.errorCode(), 0);
  });
  // ran being true shows the closure actually executed, so its expectations were not silently
  // skipped.
  EXPECT_TRUE(ran);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("Nota")) << "the file is as it was";
}

class InstructionsWindow : public ::testing::Test {
 protected:
  // One application object serves the whole suite and must exist before any widget is built.
  static void SetUpTestSuite() { vltest::application(); }
  void SetUp() override {
    path = dir.filePath(QStringLiteral("VL.gme"));
    window.setNoteFile(path);
    window.setSection(4);
    // The topic name passed here becomes part of the document title checked below.
    window.loadInstructions(kRtf, QStringLiteral("Jogo das Placas Faladas"));
  }
  QTemporaryDir dir;
  QString path;
  TfrmInstructions window;
};

TEST_F(InstructionsWindow, ShowsTheInstructionsWithTheirPrintTitle) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Instruções"));
  EXPECT_EQ(window.textView()->toPlainText().trimmed(), QStringLiteral("Clique nas cartas."));
  EXPECT_EQ(window.textView()->document()->metaInformation(QTextDocument::DocumentTitle),
            QStringLiteral("Vialume: Jogo das Placas Faladas"));
  EXPECT_GE(window.minimumWidth(), 250);
  EXPECT_GE(window.minimumHeight(), 200);
}

TEST_F(InstructionsWindow, TheMemoHoldsAtMost254CharactersAndSaveWritesIt) {
  QPlainTextEdit *memo = window.noteMemo();
  EXPECT_FALSE(memo->isReadOnly());
  EXPECT_TRUE(window.action(vl::cmd::kSaveNote)->isEnabled());
  // The memo itself cuts 260 typed characters to 254, matching the stored limit.
  memo->setPlainText(QString(260, u'x'));
  EXPECT_EQ(memo->toPlainText().size(), 254);
  memo->setPlainText(QStringLiteral("Rever\nplacas"));
  // kSaveNote writes through to section 4 of the file, where the newline is stored as '|'.
  window.action(vl::cmd::kSaveNote)->trigger();
  EXPECT_EQ(TVLRanking(path, false, 4).SectionTitle(), QStringLiteral("Rever|placas"));
  memo->setPlainText(QStringLiteral("rascunho"));
  // kRefreshNote drops the unsaved draft and reloads the stored note, turning '|' back into a
  // newline.
  window.action(vl::cmd::kRefreshNote)->trigger();
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("Rever\nplacas")) << "F5 reads the stored note again";
}

TEST_F(InstructionsWindow, CopyHoldsTheInstructionsAndTheNoteUnderItsHeading) {
  window.noteMemo()->setPlainText(QStringLiteral("Minha nota"));
  QTextDocument copy;
  window.composeCopy(copy);
  const QStringList lines = copy.toPlainText().split(u'\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("Clique nas cartas."));
  // The heading is the second-to-last line, indented by two spaces, and the note follows as the
  // last line.
  EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("  Observação"));
  EXPECT_EQ(lines.last(), QStringLiteral("Minha nota"));
  // charFormat reports the format of the character just before the cursor, so three moves past the
  // two spaces land on the heading's first letter, which must be bold.
  QTextCursor heading(copy.findBlockByNumber(lines.size() - 2));
  heading.movePosition(QTextCursor::NextCharacter);
  heading.movePosition(QTextCursor::NextCharacter);
  heading.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
}

// A note that cannot be kept says so instead of silently refusing the typing.
TEST_F(InstructionsWindow, ANoteThatCannotBeKeptSaysWhy) {
  auto *state = window.findChild<QLabel *>(QStringLiteral("labelNoteState"));
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->isHidden()) << "an editable note needs no word";
  // A path inside a folder that does not exist cannot be written, so readNote must make the memo
  // read-only and show the label, whose text is also used as the memo's tooltip.
  window.setNoteFile(dir.filePath(QStringLiteral("sem-pasta/VL.gme")));
  window.readNote();
  EXPECT_TRUE(window.noteMemo()->isReadOnly());
  EXPECT_FALSE(state->isHidden());
  EXPECT_TRUE(state->text().startsWith(QStringLiteral("Somente leitura:"))) << state->text().toStdString();
  EXPECT_EQ(window.noteMemo()->toolTip(), state->text());
}
