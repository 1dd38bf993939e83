/*
 * Tests for the main window's text page, run through TextWindowTest: show() selects a topic,
 * click() sends a link's href to LinkClicked, and the results are read from the reInfo browser,
 * the enabled state of named actions, the navigation history, and the sounds, beeps and message
 * boxes the fixture records. They cover topic display, each kind of link, the back history and its
 * menu, the parents line and previous/next, section markers, the find dialog and its history,
 * dictionary look-up and saved searches. AddressTest swaps in a module of outside addresses to
 * check which of them reach the desktop handler.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include "shell/command_names.h"
#include "common/ini_file.h"
#include "viewers/text/navigation.h"
#include "shell/node_data.h"
#include "viewers/text/text_viewer_find_dialog.h"
#include "support/qt_printers.h"
#include "text_viewer_fixtures.h"
#include "text_window_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace vl;
using namespace vltest;

namespace {

// Records the addresses the default handler would open.
struct UrlRecorder {
  // The handler captures this recorder, so each test keeps it alive as a local for the whole test
  // body.
  explicit UrlRecorder(TextViewer &viewer) {
    viewer.openAddress = [this](const QUrl &url) { opened << url; };
  }
  QList<QUrl> opened;
};

}  // namespace

// Six markup links come from Legislation's text: ver regras, acima, portal, placa, comando, plus
// the bare topic link; the "~«6limites»" marker is an anchor, not a link. Markup links turn
// typed-address detection off, and with no selection and no earlier search, the selection,
// search-next and definition commands start disabled.
TEST_F(TextWindowTest, ShowsTheTopicTextWithItsLinksAndCommands) {
  show(Legislation);
  EXPECT_EQ(window->viewerKind(), KindText);
  EXPECT_TRUE(text().startsWith(QStringLiteral("Veja Velocidade e ver regras.\nacima e portal e placa e comando.\n")));
  EXPECT_TRUE(text().endsWith(QStringLiteral("\nLimites aqui no fim.")));
  EXPECT_FALSE(text().contains(QStringLiteral("~«")));
  EXPECT_EQ(page.text->links().size(), 6u);
  EXPECT_FALSE(page.text->addressDetection());
  EXPECT_EQ(info->document()->metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Legislação de trânsito"));
  for (const char *name : {vl::cmd::kPrint, vl::cmd::kSearch, vl::cmd::kCopyAll, vl::cmd::kTextSize, vl::cmd::kLocate})
    EXPECT_TRUE(enabled(name)) << name;
  for (const char *name : {vl::cmd::kCopySel, vl::cmd::kSearchNext, vl::cmd::kShowSet, vl::cmd::kDefinition})
    EXPECT_FALSE(enabled(name)) << name;
  EXPECT_EQ(info->textCursor().position(), 0);

  // An empty topic has nothing to print, search or copy, so those commands go off again.
  show(Empty);
  EXPECT_TRUE(text().isEmpty());
  for (const char *name : {vl::cmd::kPrint, vl::cmd::kSearch, vl::cmd::kCopyAll, vl::cmd::kCopySel})
    EXPECT_FALSE(enabled(name)) << name;
}

// The 12..16 selection and the scroll a third of the way down belong to the view that is left. The
// history entry must carry both for Back to restore them exactly.
TEST_F(TextWindowTest, TopicLinkOpensTheTargetSelectsTheAnchorWordAndBackRestoresTheView) {
  show(Legislation);
  QTextCursor caret(info->document());
  caret.setPosition(12);
  caret.setPosition(16, QTextCursor::KeepAnchor);
  info->setTextCursor(caret);
  info->verticalScrollBar()->setValue(info->verticalScrollBar()->maximum() / 3);
  const int scroll = info->verticalScrollBar()->value();
  ASSERT_GT(scroll, 0);
  sounds.clear();
  // This link names CONT0001 with the anchor "velocidade". The anchor is matched inside
  // "velocidade máxima" and that word is selected, with only the LINK sound and the pending anchor
  // used up.
  click(QStringLiteral("ver regras"));
  EXPECT_EQ(window->currentNode(), node(Speed));
  EXPECT_EQ(info->textCursor().selectedText(), QStringLiteral("velocidade"));
  EXPECT_EQ(info->textCursor().selectionStart(), text().indexOf(QStringLiteral("velocidade máxima")));
  EXPECT_GT(info->verticalScrollBar()->value(), 0);  // its line scrolled to the top
  EXPECT_TRUE(sounds.contains(QStringLiteral("LINK")));
  EXPECT_FALSE(sounds.contains(QStringLiteral("OPEN_TOPIC")));
  EXPECT_TRUE(page.text->pendingAnchor().isEmpty());
  ASSERT_EQ(page.navigation->history().count(), 1);
  EXPECT_EQ(page.navigation->history().at(0).caption, QStringLiteral("Legislação"));
  EXPECT_TRUE(enabled(vl::cmd::kBack));

  // Back pops the entry without recording the topic it leaves, so the history empties and Back is
  // disabled.
  window->action(vl::cmd::kBack)->trigger();
  EXPECT_EQ(window->currentNode(), node(Legislation));
  EXPECT_EQ(info->textCursor().selectionStart(), 12);
  EXPECT_EQ(info->textCursor().selectionEnd(), 16);
  EXPECT_EQ(info->verticalScrollBar()->value(), scroll);
  EXPECT_TRUE(page.navigation->history().empty());  // nothing recorded for the topic left by Back
  EXPECT_FALSE(enabled(vl::cmd::kBack));

  sounds.clear();
  click(QStringLiteral("Velocidade"));  // no anchor: caret at the start
  EXPECT_EQ(window->currentNode(), node(Speed));
  EXPECT_EQ(info->textCursor().position(), 0);
}

// An anchor-only link stays in the topic and moves the caret to the marker that sits just before
// "Limites aqui", with nothing selected. Its history entry is captioned "topic: display text" and
// keeps the link's index.
TEST_F(TextWindowTest, AnchorLinkJumpsInsideTheTopicAndRecordsItsCaption) {
  show(Legislation);
  const int acima = linkOf(QStringLiteral("acima"));
  click(QStringLiteral("acima"));
  EXPECT_EQ(info->textCursor().position(), text().indexOf(QStringLiteral("Limites aqui")));
  EXPECT_FALSE(info->textCursor().hasSelection());
  ASSERT_EQ(page.navigation->history().count(), 1);
  EXPECT_EQ(page.navigation->history().at(0).caption, QStringLiteral("Legislação: acima"));
  EXPECT_EQ(page.navigation->history().at(0).linkIndex, acima);

  // going back while the topic is shown returns the caret to the link followed
  page.navigation->GoBack(0);
  EXPECT_EQ(window->currentNode(), node(Legislation));
  EXPECT_EQ(info->textCursor().position(), text().indexOf(QStringLiteral("acima")));
  EXPECT_TRUE(page.navigation->history().empty());

  // the jump's entry stands for the topic: leaving it adds no plain entry
  click(QStringLiteral("acima"));
  show(Addresses);
  ASSERT_EQ(page.navigation->history().count(), 1);
  EXPECT_EQ(page.navigation->history().at(0).caption, QStringLiteral("Legislação: acima"));
}

// An outside link goes to openAddress with the LINK sound. The tests then switch to offline, where
// the same link only beeps. Legend and command links also beep until a handler exists for them.
TEST_F(TextWindowTest, ExternalLegendCommandAndOutOfRangeLinks) {
  UrlRecorder recorder(*page.text);
  show(Legislation);
  sounds.clear();
  click(QStringLiteral("portal"));
  ASSERT_EQ(recorder.opened.size(), 1);
  EXPECT_EQ(recorder.opened.front(), QUrl(QStringLiteral("https://www.gov.br/")));
  EXPECT_EQ(sounds, QStringList{QStringLiteral("LINK")});

  // While offline, the address is not opened and no sound plays. One beep sounds, and the status
  // panel shows the address followed by the offline notice.
  window->action(vl::cmd::kWorkOffline)->setChecked(true);
  sounds.clear();
  click(QStringLiteral("portal"));
  EXPECT_EQ(recorder.opened.size(), 1);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(sounds.isEmpty());
  EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("panelStatusMsg"))->text(),
            QStringLiteral("https://www.gov.br/ - ") + window->offlineNotice());

  click(QStringLiteral("placa"));  // no hot image viewer to show the legend entry
  EXPECT_EQ(beeps, 2);
  QStringList legends;
  // A legend handler that returns true counts as shown, so the second click on "placa" adds no
  // beep.
  page.text->showLegendEntry = [&](const QString &code) {
    legends << code;
    return true;
  };
  click(QStringLiteral("placa"));
  EXPECT_EQ(legends, QStringList{QStringLiteral("R-1")});
  EXPECT_EQ(beeps, 2);

  click(QStringLiteral("comando"));  // the command table is empty
  EXPECT_EQ(beeps, 3);
  int runs = 0;
  // Once "NADA" is registered, the command link runs it once and no longer beeps.
  page.text->registerLinkCommand(QStringLiteral("NADA"), [&] { ++runs; });
  click(QStringLiteral("comando"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(beeps, 3);

  // Index 99 is past the six links, and "vl:x" carries no index. Both are ignored: the node stays
  // the same and the beep count stays at 3.
  const QModelIndex before = window->currentNode();
  page.text->LinkClicked(linkHref(99));
  page.text->LinkClicked(QStringLiteral("vl:x"));
  EXPECT_EQ(window->currentNode(), before);
  EXPECT_EQ(beeps, 3);
}

TEST_F(TextWindowTest, TypedAddressesAreLinksOnlyInTextsWithoutMarkupLinks) {
  UrlRecorder recorder(*page.text);
  show(Addresses);
  EXPECT_TRUE(page.text->addressDetection());
  EXPECT_EQ(linkSpans(*info->document()), (std::vector<Span>{{"www.gov.br/transito", "www.gov.br/transito"}}));
  page.text->LinkClicked(QStringLiteral("www.gov.br/transito"));
  ASSERT_EQ(recorder.opened.size(), 1);
  EXPECT_EQ(recorder.opened.front().host(), QStringLiteral("www.gov.br"));
  show(Legislation);
  EXPECT_FALSE(page.text->addressDetection());
}

// The "~^1" line in Speed's text becomes a list of its three children's captions, and each caption
// is a link to that child.
TEST_F(TextWindowTest, ChildListLinksOpenTheChildren) {
  show(Speed);
  EXPECT_TRUE(text().startsWith(QStringLiteral("Tipos de via:\nVia urbana\nRodovia\nEstrada\n")));
  ASSERT_EQ(page.text->links().size(), 3u);
  click(QStringLiteral("Rodovia"));
  EXPECT_EQ(window->currentNode(), node(Highway));
  EXPECT_EQ(text(), QStringLiteral("Na rodovia."));
}

// The start-up selection already showed Legislation, so only the moves to Speed and to Urban are
// recorded, with the newest entry at index 0.
TEST_F(TextWindowTest, HistoryRecordsTheTopicsLeftAndTheMenuShowsTheNewest) {
  show(Legislation);  // A (the start-up selection already showed it)
  show(Speed);        // B
  show(Urban);        // C
  BackHistory &history = page.navigation->history();
  ASSERT_EQ(history.count(), 2);
  EXPECT_EQ(QModelIndex(history.at(0).node), node(Speed));
  window->action(vl::cmd::kBack)->trigger();
  EXPECT_EQ(window->currentNode(), node(Speed));
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(QModelIndex(history.at(0).node), node(Legislation));

  // Each of these 250 alternating shows leaves a topic, so the count would otherwise reach 251; it
  // stops at 199.
  for (int i = 0; i < 250; ++i) show(i % 2 ? Addresses : Articles);
  EXPECT_EQ(history.count(), 199);
  auto *menu = window->findChild<QMenu *>(QStringLiteral("popMenuBack"));
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  // The menu lists only the 17 newest entries. The last loop pass (i = 249, odd) shows Endereços,
  // so Artigos was left last and becomes the first item and the default action.
  ASSERT_EQ(menu->actions().size(), 17);
  EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Artigos"));  // the topic left last
  EXPECT_EQ(menu->actions().at(0)->statusTip(), QStringLiteral("Voltar a: Artigos"));
  EXPECT_EQ(menu->defaultAction(), menu->actions().at(0));

  // the third item: the three newest entries go and its topic is shown
  const QModelIndex third = history.at(2).node;
  menu->actions().at(2)->trigger();
  EXPECT_EQ(window->currentNode(), third);
  EXPECT_EQ(history.count(), 196);
}

// For Highway, the parents line lists its ancestors joined by "»", and Next's status tip names the
// following sibling, Estrada.
TEST_F(TextWindowTest, ParentsLineAndPreviousNext) {
  show(Highway);
  auto *parents = window->findChild<QTextBrowser *>(QStringLiteral("reParents"));
  ASSERT_NE(parents, nullptr);
  EXPECT_EQ(parents->toPlainText(), QStringLiteral("Legislação » Velocidade"));
  EXPECT_EQ(window->action(vl::cmd::kNavNext)->statusTip(), QStringLiteral("Tópico Seguinte: Estrada"));
  sounds.clear();
  // This opens Legislation with only the LINK sound. As a top-level topic, Legislation has an
  // empty parents line, and Highway is recorded as the topic left.
  page.navigation->ParentsLineClicked(QStringLiteral("vl:1"));
  EXPECT_EQ(window->currentNode(), node(Legislation));
  EXPECT_EQ(sounds, QStringList{QStringLiteral("LINK")});  // no OPEN_TOPIC
  EXPECT_TRUE(parents->toPlainText().isEmpty());
  EXPECT_EQ(QModelIndex(page.navigation->history().at(0).node), node(Highway));

  // next in tree order enters a collapsed branch
  auto *tree = window->findChild<QTreeView *>(QStringLiteral("treeViewMain"));
  // With every branch collapsed, Next still follows tree order: from Legislation it goes to its
  // child Speed, then on to Urban.
  tree->collapseAll();
  window->action(vl::cmd::kNavNext)->trigger();
  EXPECT_EQ(window->currentNode(), node(Speed));
  window->action(vl::cmd::kNavNext)->trigger();
  EXPECT_EQ(window->currentNode(), node(Urban));
  show(Last);
  EXPECT_FALSE(enabled(vl::cmd::kNavNext));
}

// The section text "Art" makes the lines starting with it into markers. "Introdução" comes first,
// so at the start only Next is enabled; at Art. 3 only Prior remains.
TEST_F(TextWindowTest, SectionCommandsMoveBetweenMarkers) {
  show(Articles);
  EXPECT_TRUE(enabled(vl::cmd::kSectNext));
  EXPECT_FALSE(enabled(vl::cmd::kSectPrior));
  window->action(vl::cmd::kSectNext)->trigger();
  EXPECT_EQ(info->textCursor().position(), text().indexOf(QStringLiteral("Art. 1")));
  // the heading reached is marked and in view
  EXPECT_TRUE(info->textCursor().selectedText().startsWith(QStringLiteral("Art. 1")));
  EXPECT_FALSE(info->textCursor().selectedText().contains(QChar::ParagraphSeparator));
  EXPECT_TRUE(info->viewport()->rect().contains(info->cursorRect()));
  window->action(vl::cmd::kSectNext)->trigger();
  window->action(vl::cmd::kSectNext)->trigger();
  EXPECT_EQ(info->textCursor().position(), text().indexOf(QStringLiteral("Art. 3")));
  EXPECT_FALSE(enabled(vl::cmd::kSectNext));
  EXPECT_TRUE(enabled(vl::cmd::kSectPrior));
  window->action(vl::cmd::kSectPrior)->trigger();
  EXPECT_EQ(info->textCursor().position(), text().indexOf(QStringLiteral("Art. 2")));
  show(Legislation);  // no marker
  EXPECT_FALSE(enabled(vl::cmd::kSectNext));
  EXPECT_FALSE(enabled(vl::cmd::kSectPrior));
}

// Selecting 0..4 ("Veja") enables copy and definition, and the find dialog opens with that text
// filled in.
TEST_F(TextWindowTest, FindDialogFindNextAndTheSearchHistory) {
  show(Legislation);
  QTextCursor selection(info->document());
  selection.setPosition(0);
  selection.setPosition(4, QTextCursor::KeepAnchor);
  info->setTextCursor(selection);
  EXPECT_TRUE(enabled(vl::cmd::kCopySel));
  EXPECT_TRUE(enabled(vl::cmd::kDefinition));
  window->action(vl::cmd::kSearch)->trigger();
  TfindDialog *dialog = page.text->findDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Localizar"));
  EXPECT_EQ(dialog->request().text, QStringLiteral("Veja"));
  dialog->findChild<QLineEdit *>(QStringLiteral("editFindText"))->setText(QStringLiteral("preenchimento número 7 "));
  dialog->findChild<QCheckBox *>(QStringLiteral("checkMatchCase"))->setChecked(true);
  dialog->findChild<QPushButton *>(QStringLiteral("buttonFindNext"))->click();
  EXPECT_EQ(info->textCursor().selectionStart(), text().indexOf(QStringLiteral("preenchimento número 7 ")));
  EXPECT_TRUE(boxes.requests().isEmpty());
  dialog->findChild<QLineEdit *>(QStringLiteral("editFindText"))->setText(QStringLiteral("PREENCHIMENTO"));
  dialog->findChild<QPushButton *>(QStringLiteral("buttonFindNext"))->click();
  ASSERT_EQ(boxes.requests().size(), 1);
  EXPECT_EQ(boxes.requests().front().text, QStringLiteral("Não encontrei o texto \"PREENCHIMENTO\"."));
  dialog->findChild<QLineEdit *>(QStringLiteral("editFindText"))->setText(QStringLiteral("Linha"));
  // Closing the dialog keeps only the text left in its edit. The two texts searched before it are
  // not added to the history.
  dialog->reject();
  EXPECT_TRUE(enabled(vl::cmd::kSearchNext));
  EXPECT_EQ(page.text->searchHistory().items(), QStringList{QStringLiteral("Linha")});

  // With match case still on, search-next finds the capitalised "Linha" of the filler and starts
  // past the current selection end.
  const int before = info->textCursor().selectionEnd();
  window->action(vl::cmd::kSearchNext)->trigger();
  EXPECT_EQ(info->textCursor().selectedText(), QStringLiteral("Linha"));
  EXPECT_GT(info->textCursor().selectionStart(), before);
  EXPECT_TRUE(enabled(vl::cmd::kSearchNext));

  // choosing a history item opens the dialog with its text
  page.text->searchHistory().add(QStringLiteral("regras"));
  auto *menu = window->findChild<QMenu *>(QStringLiteral("popMenuSearch"));
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 2);
  menu->actions().at(1)->trigger();
  EXPECT_EQ(page.text->searchHistory().items().front(), QStringLiteral("Linha"));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->request().text, QStringLiteral("Linha"));
  dialog->reject();
}

TEST_F(TextWindowTest, DoubleClickStoresThePendingTermForTheDictionary) {
  show(Legislation);
  QStringList looked;
  // The hook records PendingTerm and then clears it, so each look-up shows up as exactly one entry
  // in looked.
  page.text->lookUpPendingTerm = [&] {
    looked << page.text->PendingTerm;
    page.text->PendingTerm.clear();
  };
  QTextCursor word(info->document());
  // The caret lands just after "Veja Velocidade e ", and selecting the word there gives "ver".
  word.setPosition(QStringLiteral("Veja Velocidade e ").size());
  word.select(QTextCursor::WordUnderCursor);
  info->setTextCursor(word);
  window->action(vl::cmd::kDefinition)->trigger();
  EXPECT_EQ(looked, QStringList{QStringLiteral("ver")});
  // a blank selection sets nothing
  QTextCursor blank(info->document());
  // Positions 4..5 select the space between "Veja" and "Velocidade". A double-click there stores
  // no term, so the hook is not called again.
  blank.setPosition(4);
  blank.setPosition(5, QTextCursor::KeepAnchor);
  info->setTextCursor(blank);
  page.text->DoubleClicked(info);
  EXPECT_EQ(looked.size(), 1);
}

// Nine searches are added, newest first. Closing the window writes VL.ini next to the "VL" base
// path, with 7 keys under Search: key "0" is busca 8 and key "6" is busca 8 − 6 = busca 2.
TEST_F(TextWindowTest, SearchHistoryIsKeptInTheSettingsFile) {
  for (int i = 0; i < 9; ++i) page.text->searchHistory().add(QStringLiteral("busca %1").arg(i));
  EXPECT_EQ(window->recentSearches().front(), QStringLiteral("busca 8"));
  window->close();
  IniFile ini(dir.filePath(QStringLiteral("VL.ini")));
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.keys(QStringLiteral("Search")).size(), 7);
  EXPECT_EQ(ini.readString(QStringLiteral("Search"), QStringLiteral("0")), QStringLiteral("busca 8"));
  EXPECT_EQ(ini.readString(QStringLiteral("Search"), QStringLiteral("6")), QStringLiteral("busca 2"));
}

namespace {

struct AddressCase {
  const char *address;
  const char *opened;  // what the desktop handler gets; empty: refused
};

// Links of kind 0 to addresses a module from elsewhere might hold, then a topic without markup
// links, whose typed (or RTF) links reach the same path.
const AddressCase kAddressCases[] = {
    {"file:///etc/passwd", ""},
    {"/usr/bin/xterm", ""},
    {"javascript:alert(1)", ""},
    {"smb://servidor/publico/x.desktop", ""},
    {"vialume-extra:abrir", ""},
    {"mailto:contato@exemplo.org?attach=/etc/passwd", ""},
    {"http:/etc/passwd", ""},
    {"https://www.gov.br/", "https://www.gov.br/"},
    {"http://exemplo.org/placas", "http://exemplo.org/placas"},
    {"mailto:contato@exemplo.org?subject=Oi", "mailto:contato@exemplo.org?subject=Oi"},
};

// SetUp builds the window from module(), so this override replaces textModule. Each case becomes
// the link "~«0address~linkN»", with N counting from 0 in array order, which makes linkN's display
// text match the case of the same position.
class AddressTest : public vltest::TextWindowTest {
 protected:
  std::shared_ptr<vltest::FakeModuleData> module() const override {
    QString links;
    int n = 0;
    for (const AddressCase &c : kAddressCases)
      links += QStringLiteral("~«0%1~link%2» ").arg(QLatin1String(c.address)).arg(n++);
    return vltest::moduleWith(
        {vltest::textTopic(1, QStringLiteral("Links"), QStringLiteral("LINK0001"), links),
         vltest::textTopic(1, QStringLiteral("Sem links"), QStringLiteral("LINK0002"), QStringLiteral("Nada aqui."))});
  }
};

}  // namespace

// Each address is tried twice: as a markup link clicked by its display name in "Links", and passed
// straight to LinkClicked in "Sem links", where detection is on.
TEST_F(AddressTest, OnlyWebAndMailAddressesReachTheDesktopHandler) {
  UrlRecorder recorder(*page.text);
  for (const bool typed : {false, true}) {
    show(typed ? 1 : 0);
    EXPECT_EQ(page.text->addressDetection(), typed);
    int n = 0;
    for (const AddressCase &c : kAddressCases) {
      SCOPED_TRACE(std::string(c.address) + (typed ? " typed" : " markup"));
      recorder.opened.clear();
      // The box count is taken before each case, so a refusal is checked against exactly one new
      // warning box.
      const auto boxesBefore = boxes.requests().size();
      if (typed)
        page.text->LinkClicked(QLatin1String(c.address));
      else
        click(QStringLiteral("link%1").arg(n++));
      // Only the three cases with an opened value pass through unchanged. The rest, including
      // mailto with attach and http with no host, are refused with a warning that quotes the
      // address in single quotes.
      if (*c.opened) {
        ASSERT_EQ(recorder.opened.size(), 1);
        EXPECT_EQ(recorder.opened.front(), QUrl(QLatin1String(c.opened)));
        EXPECT_EQ(boxes.requests().size(), boxesBefore);
      } else {
        EXPECT_TRUE(recorder.opened.isEmpty());
        ASSERT_EQ(boxes.requests().size(), boxesBefore + 1);
        const MessageRequest &box = boxes.requests().back();
        EXPECT_EQ(box.kind, MessageKind::Warning);
        EXPECT_TRUE(box.text.contains(u'\'' + QLatin1String(c.address) + u'\'')) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("só abre páginas da web"))) << box.text.toStdString();
      }
    }
  }
}
