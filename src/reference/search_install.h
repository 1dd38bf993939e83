#pragma once
// Installs the full-text search into the main window: the "&Pesquisar" page of the left pane, the
// search over the core module's word index (or the background scan of a module without one), the
// opening of a result with its hits highlighted, F3 over those hits, and the last searches.
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTextCursor>

#include <memory>
#include <vector>

#include "reference/fulltext/search_session.h"

class QTextEdit;
class QPlainTextEdit;
class QWidget;

namespace vl {

class DictionaryCommands;
class TableViewer;
class TextViewer;
class TformMain;
class TSearchPage;

namespace fulltext {
class IndexScan;
class SearchWorker;
struct SearchOutcome;
}  // namespace fulltext
struct SearchResultView;

class TextSearchCommands : public QObject {
  Q_OBJECT
 public:
  explicit TextSearchCommands(TformMain &window);
  ~TextSearchCommands() override;

  TSearchPage *page() const { return m_page; }
  // Opens the module's index (or starts the scan); the window does it after its start-up.
  // Without `useStoredIndex` the module is scanned as one without the index table.
  void prepare(bool useStoredIndex = true);
  bool ready() const { return m_session && m_session->ready(); }
  fulltext::IndexScan *scan() const { return m_scan.get(); }

  // Clears the results at once and searches in the background; searchFinished() tells the end.
  // A newer search cancels an older one still running.
  void search(const QString &text);
  const std::vector<fulltext::SearchResult> &results() const { return m_results; }
  void openResult(int row);

  // The highlighted hits of the opened result, in the view that shows them.
  const QList<QTextCursor> &hits() const { return m_hits; }
  QWidget *hitView() const { return m_hitView; }
  // F3: selects the hit after the caret (from the first again after the last); false when no
  // hits are shown.
  bool nextHit();
  QStringList history() const { return m_history; }

 signals:
  void searchFinished(int results);
  void resultShown();

 private:
  void indexReady(int documents);
  void indexFailed(const QString &message);
  void showOutcome(fulltext::SearchOutcome &outcome);
  QList<SearchResultView> resultViews() const;
  QModelIndex topicNode(std::uint32_t record) const;
  QModelIndex tableNode(const QString &table) const;
  QString parentsText(const QModelIndex &node, bool includeNode) const;
  void highlight(QTextDocument *document, QWidget *view);
  void clearHits();
  void topicDisplayed(const QModelIndex &node);

  TformMain &m_window;
  TSearchPage *m_page = nullptr;
  std::unique_ptr<fulltext::SearchSession> m_session;
  std::unique_ptr<fulltext::IndexScan> m_scan;
  // Declared after the session: it stops before the session goes.
  std::unique_ptr<fulltext::SearchWorker> m_worker;
  std::vector<fulltext::SearchResult> m_results;
  fulltext::Query m_query;
  QString m_searchText;
  QString m_pendingSearch;
  QStringList m_history;
  // The result being opened: its node, and the query whose hits it highlights.
  QPersistentModelIndex m_openingNode;
  int m_openingRow = -1;
  QList<QTextCursor> m_hits;
  QPointer<QWidget> m_hitView;
};

// Finds the table viewer and the dictionary among the window's parts when a result opens.
TextSearchCommands *installTextSearch(TformMain &window);

}  // namespace vl
