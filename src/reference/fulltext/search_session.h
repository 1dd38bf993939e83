#pragma once
// A search over one module: its own connection to the module file, the word index (the stored
// table, or one the background scan built) and the results with their texts and snippets.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/orvanto_db.h"
#include "reference/fulltext/module_documents.h"
#include "reference/fulltext/search_ranking.h"
#include "reference/fulltext/text_hits.h"

namespace vl::fulltext {

struct SearchResult {
  SearchHit hit;
  IndexedDocument document;
  std::string table;                // cp1252
  std::vector<std::string> fields;  // cp1252; fields[0] is the caption
  std::vector<SnippetPart> snippet;
};

class SearchSession {
 public:
  // Opens the module file; throws the engine's errors, IndexFormatError for a damaged index.
  // Without `useStoredIndex` the stored table is ignored (a damaged one) and a scan must supply
  // the index.
  SearchSession(const std::string &modulePath, RichTextReader richText, bool useStoredIndex = true);
  ~SearchSession();

  // The module has the word index table (otherwise a scan must supply an index).
  bool hasStoredIndex() const { return stored_; }
  bool ready() const { return index_ != nullptr; }
  void setIndex(std::unique_ptr<WordIndex> index) { index_ = std::move(index); }
  WordIndex *index() const { return index_.get(); }

  // The text (cp1252) of a column of a record given by its physical number.
  std::string recordText(const std::string &table, std::uint32_t record, const std::string &columnUtf8);

  // The best `maxResults` documents, best first; empty while not ready.
  std::vector<SearchResult> search(const Query &query, std::size_t maxResults = 100);

 private:
  TOrvantoDB database_;
  std::unique_ptr<ModuleDocuments> documents_;
  std::unique_ptr<WordIndex> index_;
  bool stored_ = false;
};

}  // namespace vl::fulltext
