#include "reference/fulltext/search_session.h"

#include "data/field.h"
#include "data/orvanto_table.h"
#include "engine/cp1252.h"
#include "reference/fulltext/word_tokens.h"

namespace vl::fulltext {

SearchSession::SearchSession(const std::string &modulePath, RichTextReader richText, bool useStoredIndex) {
  database_.setFileName(modulePath);
  database_.setConnected(true);
  documents_ = std::make_unique<ModuleDocuments>(database_, std::move(richText));
  stored_ = useStoredIndex && TableWordIndex::present(database_);
  if (stored_) index_ = std::make_unique<TableWordIndex>(database_);
  ready_ = index_ != nullptr;
}

SearchSession::~SearchSession() = default;

void SearchSession::setIndex(std::unique_ptr<WordIndex> index) {
  std::lock_guard lock(mutex_);
  index_ = std::move(index);
  suggestions_.reset();
  ready_ = index_ != nullptr;
}

std::string SearchSession::recordText(const std::string &table, std::uint32_t record, const std::string &columnUtf8) {
  std::lock_guard lock(mutex_);
  TOrvantoTable cursor;
  cursor.setOrvantoDatabase(&database_);
  cursor.setTableName(cp1252ToUtf8(table));
  cursor.open();
  cursor.setRecNo(record);
  const Field &field = cursor.fieldByName(columnUtf8);
  return field.isNull() ? std::string() : field.asBytes();
}

std::vector<SearchResult> SearchSession::search(const Query &query, std::size_t maxResults,
                                                const CancelCheck &cancelled) {
  std::lock_guard lock(mutex_);
  std::vector<SearchResult> results;
  if (!index_) return results;
  RankingOptions options;
  options.limit = maxResults;
  options.cancelled = cancelled;
  const DocumentTable &table = index_->documents();
  for (SearchHit &hit : runSearch(*index_, query, options)) {
    if (cancelled && cancelled()) throw SearchCancelled{};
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

std::string SearchSession::suggestion(std::string_view typed) {
  std::lock_guard lock(mutex_);
  if (!index_) return {};
  std::string out;
  std::size_t copied = 0;
  bool changed = false;
  forEachWord(typed, [&](const WordToken &token) {
    if (isStopWord(token.folded) || (token.end < typed.size() && typed[token.end] == '*')) return;
    for (const std::string &form : wordForms(token.folded))
      if (index_->postings(form)) return;
    const std::string word = closestWord(token.folded);
    if (word.empty()) return;
    out.append(typed.substr(copied, token.begin - copied)).append(word);
    copied = token.end;
    changed = true;
  });
  if (!changed) return {};
  return out.append(typed.substr(copied));
}

// Of the closest words, the one in most documents.
std::string SearchSession::closestWord(const std::string &folded) {
  if (!suggestions_) suggestions_ = std::make_unique<WordSuggestions>(index_->words());
  std::string best, bestPostings;
  std::size_t bestEdits = 0, bestCount = 0;
  for (const WordSuggestions::Candidate &c : suggestions_->closest(folded)) {
    if (!best.empty() && c.edits > bestEdits) break;
    std::optional<std::string> postings = index_->postings(c.word);
    if (!postings) continue;
    const std::size_t count = decodePostings(*postings, index_->documents()).size();
    if (best.empty() || count > bestCount) {
      best = c.word;
      bestPostings = std::move(*postings);
      bestEdits = c.edits;
      bestCount = count;
    }
  }
  return best.empty() ? std::string() : spelling(best, bestPostings);
}

// The word as the first document holding it writes it (accents kept), in lower case unless the
// module writes it in capitals.
std::string SearchSession::spelling(const std::string &folded, const std::string &postings) {
  const std::vector<Posting> list = decodePostings(postings, index_->documents());
  if (list.empty()) return {};
  const DocumentText text =
      documents_->read(index_->documents(), index_->documents().documents.at(list.front().document));
  std::string found;
  for (const std::string &field : text.fields) {
    forEachWord(field, [&](const WordToken &token) {
      if (found.empty() && token.folded == folded) found = field.substr(token.begin, token.end - token.begin);
    });
    if (!found.empty()) break;
  }
  if (found.empty()) return {};
  if (cp1252Upper(found) == found && found.size() > 1) return found;
  return cp1252Lower(found);
}

}  // namespace vl::fulltext
