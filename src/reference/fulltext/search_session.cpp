#include "reference/fulltext/search_session.h"

#include "data/field.h"
#include "data/orvanto_table.h"
#include "engine/cp1252.h"

namespace vl::fulltext {

SearchSession::SearchSession(const std::string &modulePath, RichTextReader richText, bool useStoredIndex) {
  database_.setFileName(modulePath);
  database_.setConnected(true);
  documents_ = std::make_unique<ModuleDocuments>(database_, std::move(richText));
  stored_ = useStoredIndex && TableWordIndex::present(database_);
  if (stored_) index_ = std::make_unique<TableWordIndex>(database_);
}

SearchSession::~SearchSession() = default;

std::string SearchSession::recordText(const std::string &table, std::uint32_t record, const std::string &columnUtf8) {
  TOrvantoTable cursor;
  cursor.setOrvantoDatabase(&database_);
  cursor.setTableName(cp1252ToUtf8(table));
  cursor.open();
  cursor.setRecNo(record);
  const Field &field = cursor.fieldByName(columnUtf8);
  return field.isNull() ? std::string() : field.asBytes();
}

std::vector<SearchResult> SearchSession::search(const Query &query, std::size_t maxResults) {
  std::vector<SearchResult> results;
  if (!index_) return results;
  RankingOptions options;
  options.limit = maxResults;
  const DocumentTable &table = index_->documents();
  for (SearchHit &hit : runSearch(*index_, query, options)) {
    SearchResult r;
    r.document = table.documents.at(hit.document);
    r.table = table.tables.at(r.document.table);
    r.fields = documents_->read(table, r.document).fields;
    r.snippet = makeSnippet(r.fields, r.document, hit.positions);
    r.hit = std::move(hit);
    results.push_back(std::move(r));
  }
  return results;
}

}  // namespace vl::fulltext
