// The table viewer in the main window on a module file read by the engine.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QTextTable>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "shell/command_names.h"
#include "common/message_box.h"
#include "controls/link_label.h"
#include "controls/orvanto_db_grid.h"
#include "controls/vl_db_text.h"
#include "controls/vl_image.h"
#include "data/orvanto_table.h"
#include "shell/event_sound.h"
#include "shell/form_main.h"
#include "shell/module_factory.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "support/qt_application.h"
#include "table_module.h"
#include "viewers/table/table_topic_rules.h"
#include "viewers/table/table_viewer.h"
#include "viewers/table/table_viewer_install.h"
#include "viewers/text/text_viewer.h"
#include "viewers/text/text_viewer_find.h"
#include "viewers/text/text_viewer_install.h"
#include "viewers/text/copy_print.h"

using namespace vl;

namespace {

class TableViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::application();
    previousPlayer = setEventSoundPlayer([this](const QString &name) { sounds << name; });
    window = std::make_unique<TformMain>(vltest::tableWindowOptions(dir.path()));
    text = installTextPage(*window);
    viewer = installTablePage(*window);
    window->resize(1000, 700);
    window->show();
    window->runInitialisation();
    ASSERT_TRUE(boxes.requests().isEmpty());
  }
  void TearDown() override {
    window.reset();
    setEventSoundPlayer(previousPlayer);
  }

  QModelIndex node(const char *id) const {
    const TopicTree &tree = window->contents();
    for (QModelIndex n = tree.firstNode(); n.isValid(); n = tree.nextNode(n))
      if (tree.nodeData(n) && tree.nodeData(n)->TopicId == QLatin1String(id)) return n;
    return {};
  }
  void open(const char *id) {
    window->selectNode(node(id), true);
    QCoreApplication::processEvents();
  }
  template <class T>
  T *child(const char *name) const {
    return window->findChild<T *>(QLatin1String(name));
  }
  QString code() const { return QString::fromStdString(viewer->table()->fieldByName("CODIGO").asString()); }
  QStringList menuItems(const char *name) const {
    QStringList items;
    for (QAction *a : child<QMenu>(name)->actions()) items << a->text() + QLatin1Char('=') + a->data().toString();
    return items;
  }
  int linkSounds() const { return static_cast<int>(sounds.count(QStringLiteral("LINK"))); }

  QTemporaryDir dir;
  ScopedMessageRecorder boxes;
  QStringList sounds;
  EventSoundPlayer previousPlayer;
  std::unique_ptr<TformMain> window;
  TextPage text;
  TableViewer *viewer = nullptr;
};

}  // namespace

TEST_F(TableViewerTest, ShowsTheGridOrdersAndTheCurrentRecord) {
  open("PLAC0001");
  ASSERT_NE(viewer->table(), nullptr);
  EXPECT_EQ(window->viewerKind(), KindTable);
  // "Falta" matches no index: left out of both menus, the others keep their index numbers
  EXPECT_EQ(menuItems("popMenuTableOrder"), (QStringList{QStringLiteral("Nome=1"), QStringLiteral("Código=2")}));
  EXPECT_EQ(menuItems("mnip_ShowOrder"), menuItems("popMenuTableOrder"));
  EXPECT_TRUE(child<QMenu>("popMenuTableOrder")->actions().at(0)->isChecked());
  EXPECT_EQ(viewer->grid()->columnFields(), QStringList{QStringLiteral("NOME")});
  EXPECT_EQ(viewer->grid()->statusTip(), QStringLiteral("\"Catálogo\" em ordem de Nome"));
  EXPECT_TRUE(child<QWidget>("panelTableEdit")->isVisible());
  // first record in name order: Dê a preferência
  EXPECT_EQ(child<TVLDBText>("VLDBText_1")->caption(), QStringLiteral("Dê a preferência"));
  EXPECT_EQ(child<TVLDBText>("VLDBText_2")->caption(), QStringLiteral("R-2"));
  EXPECT_EQ(child<TVLDBText>("VLDBText_3")->caption(), QStringLiteral("Regulamentação"));
  EXPECT_EQ(child<QPlainTextEdit>("DBRichEdit_1")->toPlainText(), QStringLiteral("Descrição de Dê a preferência"));
  EXPECT_EQ(child<QStackedWidget>("pgCtrlTableImages")->currentIndex(), 1);
  EXPECT_FALSE(child<TVLImage>("vlImageTable")->Picture().empty());
  EXPECT_TRUE(child<QWidget>("panelTablePlay")->isVisible());
  EXPECT_TRUE(child<TBV_LinkLabel>("linkTablePlay")->isEnabled());
  // commands of a table topic
  EXPECT_TRUE(window->action(vl::cmd::kSearch)->isEnabled());
  EXPECT_TRUE(window->action(vl::cmd::kPrint)->isEnabled());  // the record or the whole table
  EXPECT_TRUE(window->action(vl::cmd::kShowSet)->isEnabled());
  EXPECT_TRUE(window->action(vl::cmd::kCopyAll)->isEnabled());
  EXPECT_FALSE(window->action(vl::cmd::kCopySel)->isEnabled());
}

TEST_F(TableViewerTest, RecordKindsSoundAndPictures) {
  open("PLAC0001");
  auto *images = child<QStackedWidget>("pgCtrlTableImages");
  auto *play = child<TBV_LinkLabel>("linkTablePlay");
  QByteArray played;
  viewer->playWave = [&](const QByteArray &wave) { played = wave; };
  ASSERT_TRUE(viewer->table()->locate("CODIGO", Value("R-3"), loCaseInsensitive));
  EXPECT_FALSE(play->isEnabled());  // no sound
  ASSERT_TRUE(viewer->table()->locate("CODIGO", Value("R-5a"), loCaseInsensitive));
  EXPECT_TRUE(child<TVLImage>("vlImageTable")->Picture().empty());  // swf: no picture
  ASSERT_TRUE(viewer->table()->locate("CODIGO", Value("R-19"), loCaseInsensitive));
  EXPECT_EQ(images->currentIndex(), 1);  // "WMF" in capitals is a metafile too
  EXPECT_FALSE(child<TVLImage>("vlImageTable")->Picture().empty());
  viewer->playSound();
  EXPECT_EQ(played, QByteArray("RIFF....WAVE"));
  // another record after a played sound stops the sounds (an empty event name)
  sounds.clear();
  viewer->table()->first();
  EXPECT_TRUE(sounds.contains(QString()));
}

TEST_F(TableViewerTest, ChangingTheOrderKeepsTheRecord) {
  open("PLAC0001");
  ASSERT_TRUE(viewer->table()->locate("CODIGO", Value("R-6a"), loCaseInsensitive));
  child<QMenu>("popMenuTableOrder")->actions().at(1)->trigger();
  EXPECT_EQ(code(), QStringLiteral("R-6a"));
  EXPECT_EQ(viewer->table()->activeIndexNumber(), 2);
  EXPECT_EQ(viewer->grid()->columnFields(), QStringList{QStringLiteral("CODIGO")});
  EXPECT_TRUE(child<QMenu>("mnip_ShowOrder")->actions().at(1)->isChecked());
  EXPECT_EQ(viewer->grid()->statusTip(), QStringLiteral("\"Catálogo\" em ordem de Código"));
  EXPECT_EQ(viewer->grid()->currentIndex().row(), 7);  // R-1 R-19 R-2 R-3 R-4a R-4b R-5a R-6a
}

TEST_F(TableViewerTest, IncrementalSearchFromTheGrid) {
  open("PLAC0001");
  auto *search = child<QLineEdit>("editTableSearch");
  viewer->grid()->setFocus();
  QTest::keyClick(viewer->grid(), Qt::Key_P);
  EXPECT_EQ(search->text(), QStringLiteral("p"));
  EXPECT_EQ(search->cursorPosition(), 1);
  EXPECT_EQ(code(), QStringLiteral("R-1"));  // Parada obrigatória
  EXPECT_EQ(viewer->grid()->highlightLength(), 1);
  QTest::keyClicks(search, QStringLiteral("roibido v"));
  EXPECT_EQ(code(), QStringLiteral("R-4b"));  // Proibido virar à direita
  EXPECT_EQ(viewer->grid()->highlightLength(), 10);
  // failing keystrokes: the cursor stays, "LINK" once
  QTest::keyClicks(search, QStringLiteral("xyz"));
  EXPECT_EQ(code(), QStringLiteral("R-4b"));
  EXPECT_EQ(linkSounds(), 1);
  EXPECT_FALSE(viewer->searchFound());
  // back to a match, then failing again: one more sound
  search->setText(QStringLiteral("ve"));
  EXPECT_EQ(code(), QStringLiteral("R-19"));
  search->setText(QStringLiteral("vq"));
  EXPECT_EQ(linkSounds(), 2);
  // a cell click clears the box without moving the cursor
  viewer->orvGridTableCellClick();
  EXPECT_TRUE(search->text().isEmpty());
  EXPECT_EQ(code(), QStringLiteral("R-19"));
  EXPECT_EQ(viewer->grid()->highlightLength(), 0);
  // space stays with the grid
  viewer->grid()->setFocus();
  QTest::keyClick(viewer->grid(), Qt::Key_Space);
  EXPECT_TRUE(search->text().isEmpty());
}

TEST_F(TableViewerTest, FindOverTheGridColumn) {
  open("PLAC0001");
  struct Case {
    const char *what;
    FindRequest request;
    bool found;
    const char *code;
  } cases[] = {
      {"inside a value", {QStringLiteral("VIRAR"), false, false, true}, true, "R-4b"},
      {"whole word at the end", {QStringLiteral("direita"), true, false, true}, true, "R-4b"},
      {"whole word at the start", {QStringLiteral("sentido"), true, false, true}, true, "R-3"},
      {"inside a longer word", {QStringLiteral("ibido"), true, false, true}, false, "R-2"},
      {"case", {QStringLiteral("parada"), false, true, true}, false, "R-2"},
      {"upward from the first", {QStringLiteral("Parada"), false, false, false}, false, "R-2"},
  };
  for (const Case &c : cases) {
    viewer->table()->first();
    sounds.clear();
    const auto before = boxes.requests().size();
    EXPECT_EQ(viewer->FindInTable(c.request), c.found) << c.what;
    EXPECT_EQ(code(), QLatin1String(c.code)) << c.what;
    if (!c.found) {
      EXPECT_TRUE(sounds.contains(QStringLiteral("NOT_FOUND"))) << c.what;
      ASSERT_EQ(boxes.requests().size(), before + 1) << c.what;
      EXPECT_EQ(boxes.requests().last().text, QStringLiteral("Não encontrei o texto \"%1\".").arg(c.request.text))
          << c.what;
    }
  }
  EXPECT_FALSE(viewer->FindInTable({QStringLiteral("  "), false, false, true}));
}

TEST_F(TableViewerTest, JumpToARecordFromALink) {
  text.text->setPendingAnchor(QStringLiteral("r-4A"));
  open("PLAC0001");
  EXPECT_EQ(code(), QStringLiteral("R-4a"));
  open("INTR0001");
  const auto before = boxes.requests().size();
  text.text->setPendingAnchor(QStringLiteral("X-99"));
  open("PLAC0001");
  EXPECT_EQ(boxes.requests().size(), before);  // no message
  EXPECT_NE(viewer->table(), nullptr);
}

TEST_F(TableViewerTest, ReturningShowsTheSameView) {
  open("PLAC0001");
  child<QMenu>("popMenuTableOrder")->actions().at(1)->trigger();  // code order
  viewer->grid()->SetActiveRow(5);
  const QString shown = code();
  const int first = viewer->grid()->FirstVisibleRecordNumber();
  const int row = viewer->grid()->ActiveRow();
  TNodeData *topic = window->contents().nodeData(node("PLAC0001"));
  viewer->keepView(*topic);
  EXPECT_TRUE(topic->ViewSaved);
  EXPECT_EQ(topic->ViewState[2], 1);
  open("INTR0001");
  open("PLAC0001");
  EXPECT_EQ(viewer->table()->activeIndexNumber(), 2);
  EXPECT_TRUE(child<QMenu>("popMenuTableOrder")->actions().at(1)->isChecked());
  EXPECT_EQ(viewer->grid()->FirstVisibleRecordNumber(), first);
  EXPECT_EQ(viewer->grid()->ActiveRow(), row);
  EXPECT_EQ(code(), shown);
}

TEST_F(TableViewerTest, TopicWithoutOrders) {
  open("PLAC0002");
  EXPECT_FALSE(child<QWidget>("panelTableEdit")->isVisible());
  EXPECT_TRUE(child<QMenu>("popMenuTableOrder")->actions().isEmpty());
  EXPECT_FALSE(child<QWidget>("bvhBtnTableOrder")->isEnabled());
  EXPECT_EQ(viewer->grid()->columnFields(), QStringList{QStringLiteral("NOME")});
  EXPECT_EQ(viewer->grid()->statusTip(), QStringLiteral("Lista simples"));
  EXPECT_TRUE(viewer->grid()->toolTip().isEmpty());
  EXPECT_FALSE(child<QWidget>("VLDBText_2")->isVisible());
  EXPECT_FALSE(child<QWidget>("panelTableMemo")->isVisible());
  EXPECT_FALSE(window->action(vl::cmd::kShowSet)->isEnabled());
}

TEST_F(TableViewerTest, AutomaticReadingWaitsForARestingRecord) {
  window->settings().autoSpeech = true;
  window->settings().soundsEnabled = true;
  open("PLAC0001");
  QTimer *timer = window->speechStartTimer();
  EXPECT_TRUE(timer->isActive());  // the table has SPEECH recordings
  EXPECT_EQ(timer->interval(), 800);
  viewer->table()->next();
  EXPECT_TRUE(timer->isActive());
  EXPECT_GT(timer->remainingTime(), 700);  // restarted by the change
  window->settings().autoSpeech = false;
  viewer->table()->next();
  EXPECT_FALSE(timer->isActive());
}

TEST_F(TableViewerTest, CopyOfTheRecord) {
  open("PLAC0001");
  QTextDocument buffer;
  child<QPlainTextEdit>("DBRichEdit_1")->setFocus();
  QCoreApplication::processEvents();
  viewer->composeCopy(buffer);
  const QString copied = buffer.toPlainText();
  EXPECT_TRUE(copied.startsWith(
      QStringLiteral("Catálogo\nDê a preferência\nR-2\nRegulamentação\nDescrição de Dê a preferência")))
      << copied.toStdString();
  EXPECT_TRUE(copied.contains(QChar::ObjectReplacementCharacter));  // the picture
}

TEST_F(TableViewerTest, CopyFromTheListCarriesTheRecordAndItsPicture) {
  open("PLAC0001");
  child<TOrvantoDBgrid>("orvGridTable")->setFocus();
  QCoreApplication::processEvents();
  QAction *copyAll = window->action(vl::cmd::kCopyAll);
  ASSERT_TRUE(copyAll->isEnabled());  // the list's current record is what is copied
  EXPECT_FALSE(window->action(vl::cmd::kCopySel)->isEnabled());
  QApplication::clipboard()->clear();
  copyAll->trigger();
  const QMimeData *clip = QApplication::clipboard()->mimeData();
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->text().startsWith(QStringLiteral("Catálogo\nDê a preferência\nR-2\n")))
      << clip->text().toStdString();
  EXPECT_FALSE(clip->text().contains(QChar::ObjectReplacementCharacter));
  const QString html = clip->html();
  EXPECT_FALSE(html.contains(QStringLiteral("vl-copy-picture")));
  const qsizetype at = html.indexOf(QStringLiteral("src=\"data:image/png;base64,"));
  ASSERT_GE(at, 0);
  const qsizetype from = at + 27;
  const QByteArray png = QByteArray::fromBase64(html.mid(from, html.indexOf(u'"', from) - from).toLatin1());
  EXPECT_EQ(QImage::fromData(png, "PNG").width(), 60);  // the picture itself travels with the text
}

TEST_F(TableViewerTest, PrintsTheRecordOrTheWholeTableAsASheet) {
  open("PLAC0001");
  QAction *print = window->action(vl::cmd::kPrint);
  ASSERT_TRUE(print->isEnabled());
  QTextDocument record;
  viewer->composePrint(record, false);
  const QString recordText = record.toPlainText();
  EXPECT_TRUE(recordText.startsWith(QStringLiteral("Catálogo\n"))) << recordText.toStdString();
  EXPECT_TRUE(recordText.contains(QChar::ObjectReplacementCharacter));  // the picture
  EXPECT_LT(recordText.indexOf(QStringLiteral("R-2")), recordText.indexOf(QStringLiteral("Dê a preferência")));
  EXPECT_TRUE(recordText.contains(QStringLiteral("Descrição de Dê a preferência")));

  QTextDocument sheet;
  viewer->composePrint(sheet, true);
  QTextTable *grid = nullptr;
  for (QTextFrame *frame : sheet.rootFrame()->childFrames())
    if (auto *table = qobject_cast<QTextTable *>(frame)) grid = table;
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columns(), 4);
  EXPECT_EQ(grid->rows(), int((vltest::tableSigns().size() + 3) / 4));
  const QString sheetText = sheet.toPlainText();
  for (const vltest::TableSign &sign : vltest::tableSigns()) {
    EXPECT_TRUE(sheetText.contains(QString::fromUtf8(sign.code))) << sign.code;
    EXPECT_TRUE(sheetText.contains(QString::fromUtf8(sign.name))) << sign.name;
  }
  EXPECT_GE(sheetText.count(QChar::ObjectReplacementCharacter), 6);  // the metafile pictures

  // Through the command: the current record is offered first; the whole table on request.
  const QString pdf = dir.filePath(QStringLiteral("placas.pdf"));
  bool offeredRecord = false;
  bool chooseRecord = true;
  text.copyPrint->printDialog = [&](QPrinter &printer, bool selectionAvailable, bool &selection) {
    offeredRecord = selectionAvailable && selection;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    selection = chooseRecord;
    return true;
  };
  print->trigger();
  EXPECT_TRUE(offeredRecord);
  EXPECT_EQ(text.copyPrint->printer().docName(), QStringLiteral("Vialume: Placas Seleção"));
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  chooseRecord = false;
  print->trigger();
  EXPECT_EQ(text.copyPrint->printer().docName(), QStringLiteral("Vialume: Placas"));
}

TEST(TableTopicRules, CaptionsInsteadOfColumnNames) {
  struct Case {
    const char *field, *caption;
  } cases[] = {{"DESCRICAO", "Descrição"},     {"CODIGO", "Código"},     {" nome ", "Nome"},
               {"ORDEM", "Ordem do catálogo"}, {"QUESTION", "Question"}, {"", ""}};
  for (const Case &c : cases)
    EXPECT_EQ(fieldCaption(QString::fromUtf8(c.field)), QString::fromUtf8(c.caption)) << c.field;
  EXPECT_EQ(orderHint("Placas", "Catálogo", "ORDEM"), QStringLiteral("\"Placas\" em ordem de Catálogo"));
  EXPECT_EQ(orderHint("Placas", "<Primary>", "CODIGO"), QStringLiteral("\"Placas\" em ordem de Código"));

  // an order in natural code order shows the codes, not its hidden number key
  const auto isNumber = [](const QString &field) {
    return field.endsWith(QStringLiteral("NATURAL")) || field == "ORDEM";
  };
  EXPECT_EQ(indexDisplayField("CODIGO_NATURAL;CODIGO", isNumber), QStringLiteral("CODIGO"));
  EXPECT_EQ(indexDisplayField("ORDEM", isNumber), QStringLiteral("ORDEM"));
  EXPECT_EQ(indexDisplayField("NOME;CODIGO", isNumber), QStringLiteral("NOME"));
  EXPECT_EQ(indexDisplayField("ORDEM;CODIGO_NATURAL", isNumber), QStringLiteral("ORDEM"));
  EXPECT_EQ(indexDisplayField("", isNumber), QString());
}
