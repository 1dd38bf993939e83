// The dictionary window on the core module: opening, look-ups from the search box and from a
// topic's double click, keys, hiding and the copy.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include "shell/command_names.h"
#include "controls/orvanto_db_grid.h"
#include "controls/vl_db_text.h"
#include "data/orvanto_table.h"
#include "reference/dictionary_install.h"
#include "reference/dictionary_window.h"
#include "support/contrast.h"
#include "viewers/hot/core_window.h"

using namespace vl;

namespace {

class DictionaryTest : public vltest::CoreWindowTest {
 protected:
  void SetUp() override {
    CoreWindowTest::SetUp();
    if (IsSkipped()) return;
    commands = installDictionary(*window);
    window->action(vl::cmd::kDic)->trigger();
    dic = dictionaryWindow(commands);
    ASSERT_NE(dic, nullptr) << (boxes.requests().isEmpty() ? std::string("no message")
                                                           : boxes.requests().last().text.toStdString())
                            << " enabled=" << window->action(vl::cmd::kDic)->isEnabled();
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
  EXPECT_EQ(window->action(vl::cmd::kDic)->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
  EXPECT_EQ(window->action(vl::cmd::kDic)->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(DictionaryTest, EveryTextReadsInEveryLook) {
  search(QStringLiteral("faixa"));
  for (const vltest::LookCase &look : vltest::lookCases()) {
    vltest::ScopedLook scoped(look);
    dic->applySettings(scoped.settings);
    EXPECT_EQ(vltest::lowContrastPairs(*dic), QStringList()) << look.name;
  }
}

TEST_F(DictionaryTest, LookUpStopsOnTheLongestLeadingPart) {
  struct Case {
    const char *term;
    const char *entry;
  } cases[] = {
      {"acostamento", "Acostamento"},
      {"ACOSTAMENTO", "Acostamento"},
      {"autoridade de trânsito", "Autoridade de trânsito"},
      {"Acostamento largo da rodovia", "Acostamento"},  // the first word alone is a term
      {"calçadas", "Calçada"},                          // a word longer than the term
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

TEST_F(DictionaryTest, AWordThatIsNoTermIsSaidSoWithTheNearestEntries) {
  struct Case {
    const char *word;
    const char *entry;    // where the list ends
    bool notice;          // "'x' não está no dicionário" shown
    const char *offered;  // one of the nearest entries offered, when shown
  } cases[] = {
      {"transito", "Trânsito", false, ""},         // accents do not matter
      {"TRANSITO RAPIDO", "Trânsito", false, ""},  // the leading word is a term
      {"rotatoria", "Rotatória", false, ""},
      {"bicicleto", "Bicicleta", true, "Bicicleta"},    // the closest spelling is shown
      {"partes", "Parada", true, "Passagem de nível"},  // nothing close: the entries around it
      {"antes", "ACC", true, "Aquaplanagem"},
  };
  for (const Case &c : cases) {
    dic->LookUpTerm(QString::fromUtf8(c.word));
    const QString what = QString::fromUtf8(c.word);
    EXPECT_EQ(dic->currentTerm(), QString::fromUtf8(c.entry)) << c.word;
    EXPECT_EQ(dic->notFound()->isVisible(), c.notice) << c.word;
    if (!c.notice) continue;
    const QString notice = dic->notFound()->text();
    EXPECT_TRUE(notice.contains(QStringLiteral("'%1' não está no dicionário").arg(what))) << c.word;
    EXPECT_TRUE(notice.contains(QStringLiteral(">%1</a>").arg(QString::fromUtf8(c.offered)))) << notice.toStdString();
  }
  // An offered entry is a link that moves to it, as a click in the list would.
  const QString notice = dic->notFound()->text();
  const qsizetype at = notice.indexOf(QStringLiteral("href=\"")) + 6;
  emit dic->notFound()->linkActivated(notice.mid(at, notice.indexOf(u'"', at) - at));
  EXPECT_EQ(dic->search()->text(), dic->currentTerm());
  EXPECT_FALSE(dic->notFound()->isVisible());

  search(QStringLiteral("transito"));  // typing matches without regard to accents too
  EXPECT_EQ(dic->currentTerm(), QStringLiteral("Trânsito"));
  EXPECT_EQ(dic->grid()->highlightLength(), 8);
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
  window->action(vl::cmd::kDic)->trigger();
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
  window->action(vl::cmd::kDefinition)->trigger();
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
