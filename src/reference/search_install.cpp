#include "shell/command_names.h"
#include "reference/search_install.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QStyle>

#include "common/cp1252_qt.h"
#include "common/module_message.h"
#include "controls/link_label.h"
#include "data/orvanto_table.h"
#include "reference/dictionary_install.h"
#include "reference/dictionary_window.h"
#include "reference/fulltext/qt/hit_cursors.h"
#include "reference/fulltext/qt/index_scan.h"
#include "reference/fulltext/qt/search_worker.h"
#include "reference/fulltext/qt/visible_text.h"
#include "reference/search_page.h"
#include "shell/form_main.h"
#include "shell/node_data.h"
#include "shell/topic_tree.h"
#include "userdata/text_search_history.h"
#include "viewers/table/table_viewer.h"
#include "viewers/text/text_viewer.h"

namespace vl {

using namespace fulltext;

namespace {

QString fromBytes(const std::string &cp1252) {
  return fromCp1252(QByteArrayView(cp1252.data(), qsizetype(cp1252.size())));
}

QString snippetHtml(const std::vector<SnippetPart> &parts) {
  QString html;
  for (const SnippetPart &p : parts) {
    const QString text = fromBytes(p.text).toHtmlEscaped();
    html += p.hit ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text;
  }
  return html;
}

QTextDocument *documentOf(QWidget *view) {
  if (auto *edit = qobject_cast<QTextEdit *>(view)) return edit->document();
  if (auto *plain = qobject_cast<QPlainTextEdit *>(view)) return plain->document();
  return nullptr;
}

void setSelections(QWidget *view, const QList<QTextEdit::ExtraSelection> &selections) {
  if (auto *edit = qobject_cast<QTextEdit *>(view))
    edit->setExtraSelections(selections);
  else if (auto *plain = qobject_cast<QPlainTextEdit *>(view))
    plain->setExtraSelections(selections);
}

void showCursor(QWidget *view, const QTextCursor &cursor) {
  if (auto *edit = qobject_cast<QTextEdit *>(view)) {
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
  } else if (auto *plain = qobject_cast<QPlainTextEdit *>(view)) {
    plain->setTextCursor(cursor);
    plain->ensureCursorVisible();
  }
}

int caretOf(QWidget *view) {
  if (auto *edit = qobject_cast<QTextEdit *>(view)) return edit->textCursor().selectionEnd();
  if (auto *plain = qobject_cast<QPlainTextEdit *>(view)) return plain->textCursor().selectionEnd();
  return 0;
}

// The page's line when the module cannot be searched: search needs it, and what to do.
QString unavailableText(const std::exception &error) {
  const ModuleProblem problem = moduleProblem(error);
  return QStringLiteral("A pesquisa não está disponível porque precisa do módulo de conteúdo. %1 %2\nDetalhes: %3")
      .arg(problem.lead, problem.advice, problem.details);
}

}  // namespace

TextSearchCommands::TextSearchCommands(TformMain &window) : QObject(&window), m_window(window) {
  auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("pgCtrlNodes"));
  m_page = new TSearchPage;
  const int tab = tabs->addTab(m_page, QStringLiteral("&Pesquisar"));
  // the page link of the flat look and its Alt shortcut, like the other pages'
  if (auto *links = window.findChild<QWidget *>(QStringLiteral("panelPageBtns"))) {
    auto *link = new TBV_LinkLabel(tabs->tabText(tab), links);
    link->setObjectName(QStringLiteral("linkLabelSearch"));
    connect(link, &TBV_LinkLabel::clicked, this, [tabs, tab] { tabs->setCurrentIndex(tab); });
    if (auto *layout = qobject_cast<QHBoxLayout *>(links->layout())) layout->insertWidget(layout->count() - 1, link);
    auto *shortcut = new QAction(&window);
    shortcut->setObjectName(cmd::kShowSearchPage);
    shortcut->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    connect(shortcut, &QAction::triggered, this, [tabs, tab, links] {
      if (links->isVisible()) tabs->setCurrentIndex(tab);
    });
    window.addAction(shortcut);
  }
  // the page may have been the active one at the last exit
  if (window.mainLayout().treesActive == tab) tabs->setCurrentIndex(tab);
  connect(tabs, &QTabWidget::currentChanged, this, [this, tab](int index) {
    if (index == tab) m_page->searchBox()->setFocus();
  });

  connect(m_page, &TSearchPage::searchRequested, this, &TextSearchCommands::search);
  connect(m_page, &TSearchPage::resultActivated, this, &TextSearchCommands::openResult);
  connect(&window, &TformMain::initialisationFinished, this, [this] { prepare(); });
  connect(&window, &TformMain::topicDisplayed, this, &TextSearchCommands::topicDisplayed);
  connect(&window, &TformMain::closed, this, [this] { saveTextSearches(m_window.settingsPath(), m_history); });

  m_history = loadTextSearches(window.settingsPath());
  m_page->setHistory(m_history);

  // F3 walks the hits of an opened result; otherwise it is the viewer's own find next.
  window.interceptCommand(cmd::kSearchNext, [this] { return nextHit(); });
  // A new find of the viewer replaces the hits.
  window.interceptCommand(cmd::kSearch, [this] {
    clearHits();
    return false;
  });
}

TextSearchCommands::~TextSearchCommands() = default;

void TextSearchCommands::prepare(bool useStoredIndex) {
  if (m_session || m_scan) return;
  const QString path = m_window.coreModulePath();
  try {
    m_session = std::make_unique<SearchSession>(path.toStdString(), richTextVisible, useStoredIndex);
  } catch (const IndexFormatError &) {
    // A damaged index: the module is searched as if it had none.
    try {
      m_session = std::make_unique<SearchSession>(path.toStdString(), richTextVisible, false);
    } catch (const std::exception &e) {
      m_page->setStatus(unavailableText(e));
      return;
    }
  } catch (const std::exception &e) {
    m_page->setStatus(unavailableText(e));
    return;
  }
  if (m_session->ready()) return;
  m_page->setStatus(QStringLiteral("Preparando o índice de pesquisa..."));
  m_scan = std::make_unique<IndexScan>(path);
  connect(m_scan.get(), &IndexScan::finished, this, &TextSearchCommands::indexReady);
  connect(m_scan.get(), &IndexScan::failed, this, &TextSearchCommands::indexFailed);
  m_scan->start();
}

void TextSearchCommands::indexReady(int documents) {
  if (m_session) m_session->setIndex(m_scan->takeIndex());
  m_page->setStatus(QStringLiteral("Índice de pesquisa pronto: %1 documentos.").arg(documents));
  if (!m_pendingSearch.isEmpty()) search(std::exchange(m_pendingSearch, QString()));
}

void TextSearchCommands::indexFailed(const QString &message) {
  m_page->setStatus(QStringLiteral("O índice de pesquisa não pôde ser preparado: %1").arg(message));
}

void TextSearchCommands::search(const QString &text) {
  if (text.trimmed().isEmpty()) return;
  addTextSearch(m_history, text);
  m_page->setHistory(m_history);
  m_page->setSearchText(text.trimmed());
  // The previous results go at once, whatever follows.
  if (m_worker) m_worker->cancel();
  m_results.clear();
  m_page->setResults({});
  m_page->setSuggestion({});
  if (!ready()) {
    m_pendingSearch = text;
    if (m_session || m_scan)
      m_page->setStatus(QStringLiteral("Preparando o índice de pesquisa... a pesquisa será feita em seguida."));
    return;
  }
  const QByteArray bytes = toCp1252(text.trimmed(), ' ');
  m_query = parseQuery(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  m_searchText = text.trimmed();
  if (m_query.empty()) {
    m_page->setBusy(false);
    m_page->setStatus(QStringLiteral("Digite palavras que não sejam tão comuns."));
    emit searchFinished(0);
    return;
  }
  if (!m_worker)
    m_worker = std::make_unique<SearchWorker>(*m_session, [this](SearchOutcome &outcome) { showOutcome(outcome); });
  m_page->setBusy(true);
  m_page->setStatus(QStringLiteral("Pesquisando..."));
  m_worker->start(m_query, bytes.toStdString());
}

void TextSearchCommands::showOutcome(SearchOutcome &outcome) {
  m_page->setBusy(false);
  if (!outcome.error.empty()) {
    m_page->setStatus(QStringLiteral("A pesquisa falhou: %1").arg(QString::fromUtf8(outcome.error)));
    emit searchFinished(0);
    return;
  }
  m_results = std::move(outcome.results);
  m_page->setResults(resultViews());
  if (m_results.empty())
    m_page->setStatus(QStringLiteral("Nenhum resultado para \"%1\".").arg(m_searchText));
  else if (m_results.size() == 1)
    m_page->setStatus(QStringLiteral("1 resultado."));
  else
    m_page->setStatus(QStringLiteral("%1 resultados, os mais relevantes primeiro.").arg(m_results.size()));
  m_page->setSuggestion(fromBytes(outcome.suggestion));
  emit searchFinished(int(m_results.size()));
}

QList<SearchResultView> TextSearchCommands::resultViews() const {
  QIcon termIcon = m_window.action(cmd::kDic) ? m_window.action(cmd::kDic)->icon() : QIcon();
  if (termIcon.isNull()) termIcon = m_page->style()->standardIcon(QStyle::SP_FileDialogContentsView);
  QList<SearchResultView> views;
  views.reserve(qsizetype(m_results.size()));
  for (const SearchResult &r : m_results) {
    SearchResultView v;
    v.caption = fromBytes(r.fields.empty() ? std::string() : r.fields.front());
    v.snippetHtml = snippetHtml(r.snippet);
    switch (r.document.kind) {
      case DocumentKind::Topic: {
        const QModelIndex node = topicNode(r.document.record);
        v.icon = node.data(Qt::DecorationRole).value<QIcon>();
        v.parents = parentsText(node, false);
        break;
      }
      case DocumentKind::Record: {
        const QModelIndex node = tableNode(fromBytes(r.table));
        v.icon = node.data(Qt::DecorationRole).value<QIcon>();
        v.parents = parentsText(node, true);
        break;
      }
      case DocumentKind::Term:
        v.icon = termIcon;
        v.parents = QStringLiteral("Dicionário de Trânsito");
        break;
    }
    views.append(v);
  }
  return views;
}

QModelIndex TextSearchCommands::topicNode(std::uint32_t record) const {
  return m_window.contents().topicByRecord(0, int(record));
}

QModelIndex TextSearchCommands::tableNode(const QString &table) const { return m_window.contents().tableTopic(table); }

QString TextSearchCommands::parentsText(const QModelIndex &node, bool includeNode) const {
  QStringList names;
  for (QModelIndex n = includeNode ? node : node.parent(); n.isValid(); n = n.parent())
    names.prepend(n.data(Qt::DisplayRole).toString());
  return names.join(QStringLiteral(" » "));
}

void TextSearchCommands::openResult(int row) {
  if (row < 0 || row >= int(m_results.size())) return;
  const SearchResult &r = m_results[size_t(row)];
  clearHits();
  m_openingRow = row;
  switch (r.document.kind) {
    case DocumentKind::Topic: {
      const QModelIndex node = topicNode(r.document.record);
      if (!node.isValid()) return;
      m_openingNode = node;
      if (m_window.currentNode() == node && m_window.state() == TformMain::StateReady)
        topicDisplayed(node);
      else
        m_window.selectNode(node, true);
      break;
    }
    case DocumentKind::Record: {
      const QModelIndex node = tableNode(fromBytes(r.table));
      const TNodeData *topic = m_window.contents().nodeData(node);
      if (!topic) return;
      // The record goes in as the table topic's jump value, as a link to it does.
      QString jump;
      const QString jumpField = topic->JumpField.trimmed();
      if (!jumpField.isEmpty()) {
        try {
          jump = fromBytes(m_session->recordText(r.table, r.document.record, jumpField.toStdString()));
        } catch (const std::exception &) {
          jump.clear();
        }
      }
      m_openingNode = node;
      TableViewer *table = m_window.parts().find<TableViewer>();
      if (m_window.currentNode() == node && table && table->table() && !jump.isEmpty()) {
        try {
          table->table()->locate(jumpField.toStdString(), Value(jump.toStdString()), loCaseInsensitive);
        } catch (const std::exception &) {
        }
        topicDisplayed(node);
      } else {
        if (m_window.hooks().setPendingAnchor) m_window.hooks().setPendingAnchor(jump);
        m_window.selectNode(node, true);
      }
      break;
    }
    case DocumentKind::Term: {
      m_openingNode = QModelIndex();
      m_window.action(cmd::kDic)->trigger();
      TfrmDic *dic = dictionaryWindow(m_window);
      if (!dic) return;
      dic->LookUpTerm(fromBytes(r.fields.empty() ? std::string() : r.fields.front()));
      highlight(dic->definition()->document(), dic->definition());
      emit resultShown();
      break;
    }
  }
}

void TextSearchCommands::topicDisplayed(const QModelIndex &node) {
  if (!m_openingNode.isValid() || node != QModelIndex(m_openingNode)) {
    if (m_openingNode.isValid() || !m_hits.isEmpty()) clearHits();
    m_openingNode = QPersistentModelIndex();
    return;
  }
  m_openingNode = QPersistentModelIndex();
  QWidget *view = nullptr;
  if (m_window.viewerKind() == KindTable) {
    if (QWidget *page = m_window.page(QStringLiteral("tabSheetTable")))
      view = page->findChild<QPlainTextEdit *>(QStringLiteral("DBRichEdit_1"));
  } else {
    view = m_window.currentRichView();
  }
  if (QTextDocument *document = documentOf(view)) highlight(document, view);
  emit resultShown();
}

void TextSearchCommands::highlight(QTextDocument *document, QWidget *view) {
  clearHits();
  if (!document || !view) return;
  m_hits = hitCursors(*document, m_query);
  m_hitView = view;
  QList<QTextEdit::ExtraSelection> selections;
  QTextCharFormat format;
  format.setBackground(QColor(0xFF, 0xE0, 0x40));
  format.setForeground(QColor(Qt::black));
  for (const QTextCursor &c : m_hits) selections.append({c, format});
  setSelections(view, selections);
  if (!m_hits.isEmpty()) {
    QTextCursor caret = m_hits.front();
    caret.setPosition(caret.selectionStart());
    showCursor(view, caret);
    m_window.rules().setEnabled(cmd::kSearchNext, true);
    m_window.syncCommands();
  }
}

void TextSearchCommands::clearHits() {
  if (m_hitView) setSelections(m_hitView, {});
  m_hits.clear();
  m_hitView = nullptr;
}

bool TextSearchCommands::nextHit() {
  if (m_hits.isEmpty() || !m_hitView || !m_hitView->isVisible()) return false;
  const int caret = caretOf(m_hitView);
  const QTextCursor *next = &m_hits.front();
  for (const QTextCursor &c : m_hits)
    if (c.selectionStart() >= caret) {
      next = &c;
      break;
    }
  showCursor(m_hitView, *next);
  return true;
}

TextSearchCommands *installTextSearch(TformMain &window) { return new TextSearchCommands(window); }

}  // namespace vl
