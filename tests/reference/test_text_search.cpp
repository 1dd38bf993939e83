// The "&Pesquisar" page on the built core module: the page beside the trees, a search that lists
// topics, signs and terms best first, the opening of each kind with its hits highlighted, F3 over
// the hits, the kept searches and the background scan of a module searched without its index.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QProgressBar>

#include "shell/command_names.h"
#include "common/cp1252_qt.h"
#include "data/orvanto_table.h"
#include "reference/dictionary_install.h"
#include "reference/dictionary_window.h"
#include "reference/fulltext/qt/index_scan.h"
#include "reference/search_install.h"
#include "reference/search_page.h"
#include "userdata/text_search_history.h"
#include "viewers/hot/core_window.h"
#include "viewers/table/table_viewer.h"
#include "viewers/table/table_viewer_install.h"

using namespace vl;
using fulltext::DocumentKind;

namespace {

class TextSearchTest : public vltest::CoreWindowTest {
 protected:
  void SetUp() override {
    CoreWindowTest::SetUp();
    if (IsSkipped()) return;
    table = installTablePage(*window);
    dictionary = installDictionary(*window);
    search = installTextSearch(*window);
  }
  // Types the text into the search box and presses Enter, as a user does, and waits for the
  // results (a search not yet possible only waits for the index).
  void type(const QString &text) {
    QSignalSpy finished(search, &TextSearchCommands::searchFinished);
    QComboBox *box = search->page()->searchBox();
    box->lineEdit()->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    if (search->ready() && finished.isEmpty()) {
      ASSERT_TRUE(finished.wait(10000)) << text.toStdString();
    }
  }
  int firstOfKind(DocumentKind kind) const {
    for (size_t i = 0; i < search->results().size(); ++i)
      if (search->results()[i].document.kind == kind) return int(i);
    return -1;
  }
  static int countWords(const QString &text, const QStringList &words) {
    int n = 0;
    for (const QString &w : words)
      n += int(
          text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(w), QRegularExpression::CaseInsensitiveOption)));
    return n;
  }
  static QList<QTextEdit::ExtraSelection> selectionsOf(QWidget *view) {
    if (auto *e = qobject_cast<QTextEdit *>(view)) return e->extraSelections();
    if (auto *p = qobject_cast<QPlainTextEdit *>(view)) return p->extraSelections();
    return {};
  }

  TableViewer *table = nullptr;
  DictionaryCommands *dictionary = nullptr;
  TextSearchCommands *search = nullptr;
};

}  // namespace

TEST_F(TextSearchTest, PageBesideContentsAndFavorites) {
  auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("pgCtrlNodes"));
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("&Conteúdo"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("&Favoritos"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("&Pesquisar"));
  EXPECT_EQ(tabs->widget(2)->objectName(), QStringLiteral("tabSheetSearch"));
  EXPECT_NE(window->findChild<QWidget *>(QStringLiteral("linkLabelSearch")), nullptr);
  EXPECT_NE(tabs->widget(2)->findChild<QComboBox *>(QStringLiteral("comboSearch")), nullptr);
  EXPECT_NE(tabs->widget(2)->findChild<QListWidget *>(QStringLiteral("listSearchResults")), nullptr);
}

TEST_F(TextSearchTest, FaixaDePedestresListsTopicsSignsAndTermsBestFirst) {
  search->prepare();
  ASSERT_TRUE(search->ready());
  EXPECT_EQ(search->scan(), nullptr);  // the core module has its index
  type(QStringLiteral("faixa de pedestres"));
  const auto &results = search->results();
  ASSERT_GE(results.size(), 3u);
  EXPECT_GE(firstOfKind(DocumentKind::Topic), 0);
  EXPECT_GE(firstOfKind(DocumentKind::Record), 0);
  EXPECT_GE(firstOfKind(DocumentKind::Term), 0);
  for (size_t i = 1; i < results.size(); ++i) EXPECT_GE(results[i - 1].hit.score, results[i].hit.score);
  QListWidget *list = search->page()->resultList();
  ASSERT_EQ(list->count(), int(results.size()));
  for (int i = 0; i < list->count(); ++i) {
    const QString html = list->item(i)->data(TSearchPage::HtmlRole).toString();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>"))) << html.toStdString();
    EXPECT_FALSE(list->item(i)->text().isEmpty());
  }
  // every result holds both words, in the singular or the plural
  for (const auto &r : results) {
    QString all;
    for (const auto &f : r.fields) all += fromCp1252(QByteArray::fromStdString(f)) + u' ';
    EXPECT_GT(countWords(all, {QStringLiteral("faixa"), QStringLiteral("faixas")}), 0) << all.toStdString();
    EXPECT_GT(countWords(all, {QStringLiteral("pedestre"), QStringLiteral("pedestres")}), 0) << all.toStdString();
  }
  EXPECT_TRUE(search->page()->statusLabel()->text().contains(QStringLiteral("resultados")));
}

TEST_F(TextSearchTest, OpeningATopicHighlightsEveryHitAndF3MovesOn) {
  search->prepare();
  type(QStringLiteral("acostamento"));
  const int row = firstOfKind(DocumentKind::Topic);
  ASSERT_GE(row, 0);
  QSignalSpy shown(search, &TextSearchCommands::resultShown);
  QListWidget *list = search->page()->resultList();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  ASSERT_EQ(shown.count(), 1);
  EXPECT_EQ(window->viewerKind(), KindText);
  QTextBrowser *info = window->textView();
  EXPECT_EQ(search->hitView(), info);
  const QStringList forms = {QStringLiteral("acostamento"), QStringLiteral("acostamentos")};
  const int expected = countWords(info->toPlainText(), forms);
  ASSERT_GT(expected, 0);
  EXPECT_EQ(info->extraSelections().size(), expected);
  EXPECT_EQ(search->hits().size(), expected);
  for (const auto &s : info->extraSelections()) EXPECT_TRUE(forms.contains(s.cursor.selectedText().toLower()));

  QAction *next = window->action(vl::cmd::kSearchNext);
  ASSERT_TRUE(next->isEnabled());
  next->trigger();
  EXPECT_EQ(info->textCursor().selectionStart(), search->hits()[0].selectionStart());
  if (expected > 1) {
    next->trigger();
    EXPECT_EQ(info->textCursor().selectionStart(), search->hits()[1].selectionStart());
  }
  for (int i = 0; i < expected; ++i) next->trigger();  // from the last hit back to the first
  EXPECT_EQ(info->textCursor().selectionStart(), search->hits()[expected > 1 ? 1 : 0].selectionStart());
  EXPECT_TRUE(forms.contains(info->textCursor().selectedText().toLower()));

  // another topic drops the highlight
  window->selectNode(nodeWithId(QStringLiteral("CIRC0001")), true);
  EXPECT_TRUE(search->hits().isEmpty());
}

TEST_F(TextSearchTest, OpeningASignSelectsItsRecordAndATermShowsItsDefinition) {
  search->prepare();
  type(QStringLiteral("\"faixa de pedestres\""));
  const int sign = firstOfKind(DocumentKind::Record);
  ASSERT_GE(sign, 0);
  const QString name = search->page()->resultList()->item(sign)->text();
  search->openResult(sign);
  EXPECT_EQ(window->viewerKind(), KindTable);
  ASSERT_NE(table->table(), nullptr);
  EXPECT_EQ(QString::fromStdString(table->table()->fieldByName("NOME").asString()), name);
  auto *memo =
      window->page(QStringLiteral("tabSheetTable"))->findChild<QPlainTextEdit *>(QStringLiteral("DBRichEdit_1"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(selectionsOf(memo).size(), search->hits().size());

  const int term = firstOfKind(DocumentKind::Term);
  ASSERT_GE(term, 0);
  const QString entry = search->page()->resultList()->item(term)->text();
  search->openResult(term);
  TfrmDic *dic = dictionaryWindow(dictionary);
  ASSERT_NE(dic, nullptr);
  EXPECT_TRUE(dic->isVisible());
  EXPECT_EQ(dic->currentTerm(), entry);
  EXPECT_EQ(search->hitView(), dic->definition());
  EXPECT_EQ(dic->definition()->extraSelections().size(),
            dic->definition()->toPlainText().count(
                QRegularExpression(QStringLiteral("faixa de pedestres"), QRegularExpression::CaseInsensitiveOption)));
}

TEST_F(TextSearchTest, TheLastTwentySearchesAreKept) {
  search->prepare();
  for (int i = 1; i <= 22; ++i) type(QStringLiteral("placa %1").arg(i));
  type(QStringLiteral("\"faixa de pedestres\""));
  type(QStringLiteral("placa 5"));  // again: moves to the front
  QStringList history = search->history();
  ASSERT_EQ(history.size(), kMaxTextSearches);
  EXPECT_EQ(history[0], QStringLiteral("placa 5"));
  EXPECT_EQ(history[1], QStringLiteral("\"faixa de pedestres\""));
  EXPECT_EQ(history[2], QStringLiteral("placa 22"));
  EXPECT_TRUE(history.contains(QStringLiteral("placa 4")));  // "placa 5" left its place to it
  EXPECT_FALSE(history.contains(QStringLiteral("placa 3")));
  EXPECT_EQ(search->page()->searchBox()->count(), kMaxTextSearches);
  emit window->closed();
  EXPECT_EQ(loadTextSearches(window->settingsPath()), history);  // quotes included
}

TEST_F(TextSearchTest, AModuleSearchedWithoutItsIndexIsScannedInTheBackground) {
  search->prepare(false);
  ASSERT_NE(search->scan(), nullptr);
  type(QStringLiteral("acostamento"));  // asked before the scan is done, run after it
  QTRY_VERIFY_WITH_TIMEOUT(search->ready(), 60000);
  QTRY_VERIFY_WITH_TIMEOUT(!search->results().empty(), 10000);
  EXPECT_GE(firstOfKind(DocumentKind::Term), 0);
  EXPECT_GE(firstOfKind(DocumentKind::Topic), 0);
}

TEST_F(TextSearchTest, ANewSearchClearsTheListAtOnceShowsTheBusyMarkAndSuggestsTheClosestWord) {
  search->prepare();
  type(QStringLiteral("faixa de pedestres"));
  QListWidget *list = search->page()->resultList();
  ASSERT_GT(list->count(), 0);

  QSignalSpy finished(search, &TextSearchCommands::searchFinished);
  QComboBox *box = search->page()->searchBox();
  box->lineEdit()->clear();
  QTest::keyClicks(box, QStringLiteral("ultrapasagem"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(list->count(), 0);  // the old results are gone before the new ones come
  EXPECT_TRUE(search->page()->busyMark()->isVisibleTo(search->page()));
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_FALSE(search->page()->busyMark()->isVisibleTo(search->page()));
  EXPECT_EQ(list->count(), 0);
  QLabel *suggestion = search->page()->suggestionLabel();
  ASSERT_TRUE(suggestion->isVisibleTo(search->page()));
  EXPECT_EQ(QTextDocumentFragment::fromHtml(suggestion->text()).toPlainText(),
            QStringLiteral("Você quis dizer: ultrapassagem?"));

  // the suggestion is a link that searches it
  emit suggestion->linkActivated(QStringLiteral("suggestion"));
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(search->page()->searchText(), QStringLiteral("ultrapassagem"));
  EXPECT_GT(list->count(), 0);
  EXPECT_FALSE(suggestion->isVisibleTo(search->page()));
}

TEST_F(TextSearchTest, TopicsRankAboveTermsThatOnlyMentionTheWordAndSnippetsAddToTheCaption) {
  search->prepare();
  type(QStringLiteral("cinto"));
  const auto &results = search->results();
  int topic = -1, firstMention = -1;
  for (size_t i = 0; i < results.size(); ++i) {
    const QString caption = fromCp1252(QByteArray::fromStdString(results[i].fields.front()));
    if (caption == QStringLiteral("Equipamentos de segurança")) topic = int(i);
    if (results[i].document.kind == DocumentKind::Term &&
        !caption.contains(QStringLiteral("cinto"), Qt::CaseInsensitive) && firstMention < 0)
      firstMention = int(i);
  }
  ASSERT_GE(topic, 0);
  ASSERT_GE(firstMention, 0);
  EXPECT_LT(topic, firstMention);
  // every snippet adds to the caption shown above it: it does not open with it, and it is there
  for (const auto &r : results) {
    QString snippet;
    for (const auto &part : r.snippet) snippet += fromCp1252(QByteArray::fromStdString(part.text));
    const QString caption = fromCp1252(QByteArray::fromStdString(r.fields.front()));
    EXPECT_FALSE(snippet.trimmed().isEmpty()) << caption.toStdString();
    EXPECT_FALSE(snippet.trimmed().startsWith(caption, Qt::CaseInsensitive)) << snippet.toStdString();
  }
}
