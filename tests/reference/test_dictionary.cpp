// The dictionary window on the core module: opening, look-ups from the search box and from a
// topic's double click, keys, hiding and the copy.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include "controls/orvanto_db_grid.h"
#include "controls/vl_db_text.h"
#include "data/orvanto_table.h"
#include "reference/dictionary_install.h"
#include "reference/dictionary_window.h"
#include "viewers/hot/core_window.h"

using namespace vl;

namespace {

class DictionaryTest : public vltest::CoreWindowTest {
 protected:
  void SetUp() override {
    CoreWindowTest::SetUp();
    if (IsSkipped()) return;
    commands = installDictionary(*window, *page.text);
    window->action(QStringLiteral("actionDic"))->trigger();
    dic = dictionaryWindow(commands);
    ASSERT_NE(dic, nullptr) << (boxes.requests().isEmpty() ? std::string("no message") : boxes.requests().last().text.toStdString())
                            << " enabled=" << window->action(QStringLiteral("actionDic"))->isEnabled();
  }
  void search(const QString &text) { dic->search()->setText(text); }

  DictionaryCommands *commands = nullptr;
  TfrmDic *dic = nullptr;
};

}  // namespace

TEST_F(DictionaryTest, OpensAsItsOwnTopLevelWindow) {
  EXPECT_EQ(dic->windowTitle(), QStringLiteral("Dicionário de Trânsito"));
  EXPECT_TRUE(dic->isVisible());
  EXPECT_EQ(dic->parentWidget(), nullptr);
  EXPECT_TRUE(dic->isWindow());
  EXPECT_EQ(dic->search()->maxLength(), 38);
  EXPECT_EQ(dic->search()->statusTip(), QStringLiteral("Digite o texto a ser procurado."));
  EXPECT_EQ(window->action(QStringLiteral("actionDic"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
  EXPECT_EQ(window->action(QStringLiteral("actionDic"))->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(DictionaryTest, LookUpStopsOnTheLongestLeadingPart) {
  struct Case {
    const char *term;
    const char *entry;
  } cases[] = {
      {"acostamento", "Acostamento"},
      {"ACOSTAMENTO", "Acostamento"},
      {"autoridade de trânsito", "Autoridade de trânsito"},
      {"Acostamento largo da rodovia", "Acostamento"},   // the first word alone is a term
      {"calçadas", "Calçada"},                           // a word longer than the term
      {"Ciclofaixa\r\nsegregada", "Ciclofaixa"},
  };
  for (const Case &c : cases) {
    sounds.clear();
    dic->LookUpTerm(QString::fromUtf8(c.term));
    EXPECT_EQ(dic->currentTerm(), QString::fromUtf8(c.entry)) << c.term;
    EXPECT_EQ(sounds, QStringList{"DEFINITION"});
  }
  EXPECT_EQ(dic->search()->text(), QStringLiteral("Ciclofaixa segregada"));  // the whole term stays in the box
  dic->LookUpTerm(QStringLiteral("acostamento"));
  EXPECT_EQ(dic->grid()->highlightLength(), 11);
  EXPECT_TRUE(dic->definition()->toPlainText().startsWith(QStringLiteral("Parte da via")));
  EXPECT_TRUE(dic->source()->caption().startsWith(QStringLiteral("Código de Trânsito Brasileiro")));
  EXPECT_EQ(dic->title()->caption(), QStringLiteral("Acostamento"));

  dic->LookUpTerm(QStringLiteral("xyzzy"));  // nothing matches: the list stays where it was
  EXPECT_EQ(dic->currentTerm(), QStringLiteral("Acostamento"));
  EXPECT_EQ(dic->search()->text(), QStringLiteral("xyzzy"));
}

TEST_F(DictionaryTest, KeysOfTheSearchBoxAndTheGrid) {
  search(QStringLiteral("Acost"));
  ASSERT_EQ(dic->currentTerm(), QStringLiteral("Acostamento"));
  dic->search()->setFocus();
  QTest::keyClick(dic->search(), Qt::Key_Down);
  EXPECT_NE(dic->currentTerm(), QStringLiteral("Acostamento"));
  EXPECT_EQ(dic->search()->text(), QStringLiteral("Acost"));  // the box is unchanged
  QTest::keyClick(dic->search(), Qt::Key_Up);
  EXPECT_EQ(dic->currentTerm(), QStringLiteral("Acostamento"));
  QTest::keyClick(dic->search(), Qt::Key_Return);  // as a cell click: the entry's term, selected
  EXPECT_EQ(dic->search()->text(), QStringLiteral("Acostamento"));
  EXPECT_EQ(dic->search()->selectedText(), QStringLiteral("Acostamento"));
  EXPECT_EQ(dic->grid()->highlightLength(), 0);

  dic->grid()->setFocus();
  QTest::keyClick(dic->grid(), Qt::Key_C);  // a character goes to the search box
  EXPECT_EQ(dic->search()->text(), QStringLiteral("c"));
  EXPECT_EQ(dic->search()->cursorPosition(), 1);
  EXPECT_TRUE(dic->currentTerm().startsWith(u'C'));

  const QString shown = dic->currentTerm();
  QTest::keyClick(dic->search(), Qt::Key_Escape);
  EXPECT_FALSE(dic->isVisible());
  window->action(QStringLiteral("actionDic"))->trigger();
  EXPECT_TRUE(dic->isVisible());
  EXPECT_EQ(dictionaryWindow(commands), dic);  // created once
  EXPECT_EQ(dic->currentTerm(), shown);
}

TEST_F(DictionaryTest, DoubleClickInATopicShowsTheDefinition) {
  dic->hide();
  window->selectNode(nodeWithId(QStringLiteral("CIRC0001")), true);
  QTextBrowser *info = window->textView();
  const int at = info->toPlainText().indexOf(QStringLiteral("acostamento"));
  ASSERT_GE(at, 0);
  QTextCursor cursor(info->document());
  cursor.setPosition(at);
  cursor.setPosition(at + 11, QTextCursor::KeepAnchor);
  info->setTextCursor(cursor);
  page.text->DoubleClicked(info);
  EXPECT_TRUE(dic->isVisible());
  EXPECT_EQ(dic->currentTerm(), QStringLiteral("Acostamento"));
  EXPECT_TRUE(page.text->PendingTerm.isEmpty());
  EXPECT_TRUE(dic->source()->caption().contains(QStringLiteral("Lei nº 9.503")));

  // the same path through the viewer menu's command
  cursor.setPosition(info->toPlainText().indexOf(QStringLiteral("pista")));
  cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
  info->setTextCursor(cursor);
  window->action(QStringLiteral("actionDefinition"))->trigger();
  EXPECT_TRUE(dic->currentTerm().startsWith(QStringLiteral("Pista"))) << dic->currentTerm().toStdString();
  if (!qEnvironmentVariable("VL_SHOT_DIR").isEmpty())
    dic->grab().save(qEnvironmentVariable("VL_SHOT_DIR") + QStringLiteral("/dictionary.png"));
}

TEST_F(DictionaryTest, CopyAllPutsTermDefinitionAndSource) {
  dic->LookUpTerm(QStringLiteral("acostamento"));
  dic->actionCopyAllExecute();
  const QString text = QApplication::clipboard()->mimeData()->text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Acostamento\nParte da via"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Código de Trânsito Brasileiro")));
  EXPECT_TRUE(text.contains(QStringLiteral("Vialume")));
}
