#include "reference/fulltext/word_index.h"

#include <algorithm>

#include "data/field.h"
#include "data/orvanto_db.h"
#include "engine/cp1252.h"
#include "engine/table_format.h"
#include "reference/fulltext/word_tokens.h"

namespace vl::fulltext {

void WordIndexBuilder::add(const DocumentText &document) {
  const auto [table, added] =
      tableNumbers_.try_emplace(document.table, static_cast<std::uint32_t>(documents_.tables.size()));
  if (added) documents_.tables.push_back(document.table);
  IndexedDocument indexed;
  indexed.kind = document.kind;
  indexed.table = table->second;
  indexed.record = document.record;
  const auto number = static_cast<std::uint32_t>(documents_.documents.size());
  std::uint32_t position = 0;
  const std::size_t fieldCount = std::min<std::size_t>(std::max<std::size_t>(document.fields.size(), 1), kMaxFields);
  for (std::size_t f = 0; f < fieldCount; ++f) {
    const std::uint32_t start = position;
    if (f < document.fields.size()) {
      forEachWord(document.fields[f], [&](const WordToken &token) {
        if (position >= kMaxDocumentLength) return;
        if (!isStopWord(token.folded)) {
          std::vector<Posting> &list = words_[token.folded];
          if (list.empty() || list.back().document != number) list.push_back({number, {}});
          list.back().positions.push_back(position);
        }
        ++position;
      });
    }
    indexed.fieldLengths.push_back(position - start);
  }
  documents_.documents.push_back(std::move(indexed));
}

BuiltWordIndex WordIndexBuilder::finish() {
  BuiltWordIndex index;
  for (const auto &[word, list] : words_) index.postings.emplace(word, encodePostings(list, documents_));
  index.documents = std::move(documents_);
  documents_ = {};
  words_.clear();
  tableNumbers_.clear();
  return index;
}

OrvantoTableContents wordIndexTableContents(const BuiltWordIndex &index) {
  OrvantoTableContents contents;
  contents.name = utf8ToCp1252(kWordIndexTable);
  contents.description = utf8ToCp1252("Índice de palavras para a pesquisa no texto");
  contents.columns = {OrvantoColumnLayout::String(kWordColumn, kMaxWordLength),
                      OrvantoColumnLayout::Blob(kPostingsColumn)};
  OrvantoIndexLayout order;
  order.name = kWordOrder;
  order.segments = {{kWordColumn, 0}};
  order.flags = orv::kIndexCaseInsensitive | orv::kIndexAccentInsensitive;
  contents.indexes.push_back(order);
  contents.records.reserve(index.postings.size() + 1);
  contents.records.push_back({std::string(kDocumentsKey), encodeDocuments(index.documents)});
  for (const auto &[word, blob] : index.postings) contents.records.push_back({word, blob});
  return contents;
}

std::optional<std::string> MemoryWordIndex::postings(const std::string &folded) {
  const auto it = index_.postings.find(folded);
  if (it == index_.postings.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MemoryWordIndex::prefixPostings(const std::string &prefix, std::size_t maxWords) {
  std::vector<std::string> out;
  for (auto it = index_.postings.lower_bound(prefix);
       it != index_.postings.end() && it->first.starts_with(prefix) && out.size() < maxWords; ++it)
    out.push_back(it->second);
  return out;
}

std::vector<std::string> MemoryWordIndex::words() {
  std::vector<std::string> out;
  out.reserve(index_.postings.size());
  for (const auto &entry : index_.postings) out.push_back(entry.first);
  return out;
}

bool TableWordIndex::present(const TOrvantoDB &database) {
  const auto &names = database.tableNames();
  return std::find(names.begin(), names.end(), std::string(kWordIndexTable)) != names.end();
}

TableWordIndex::TableWordIndex(TOrvantoDB &database) {
  table_.setOrvantoDatabase(&database);
  table_.setTableName(kWordIndexTable);
  table_.open();
  table_.setIndexName(kWordOrder);
  if (!table_.locate(kWordColumn, Value(std::string(kDocumentsKey)), loCaseInsensitive))
    throw IndexFormatError("O índice de palavras está danificado: falta a lista de documentos.");
  documents_ = decodeDocuments(table_.fieldByName(kPostingsColumn).asBytes());
}

std::optional<std::string> TableWordIndex::postings(const std::string &folded) {
  if (folded.empty() || folded == kDocumentsKey) return std::nullopt;
  if (!table_.locate(kWordColumn, Value(cp1252ToUtf8(folded)), loCaseInsensitive)) return std::nullopt;
  return table_.fieldByName(kPostingsColumn).asBytes();
}

std::vector<std::string> TableWordIndex::prefixPostings(const std::string &prefix, std::size_t maxWords) {
  std::vector<std::string> out;
  if (prefix.empty()) return out;
  if (!table_.locate(kWordColumn, Value(cp1252ToUtf8(prefix)), loCaseInsensitive | loPartialKey)) return out;
  Field &word = table_.fieldByName(kWordColumn);
  Field &blob = table_.fieldByName(kPostingsColumn);
  while (!table_.eof() && out.size() < maxWords) {
    if (!word.asBytes().starts_with(prefix)) break;
    out.push_back(blob.asBytes());
    table_.next();
  }
  return out;
}

std::vector<std::string> TableWordIndex::words() {
  std::vector<std::string> out;
  out.reserve(table_.recordCount());
  Field &word = table_.fieldByName(kWordColumn);
  for (table_.first(); !table_.eof(); table_.next())
    if (std::string folded = word.asBytes(); folded != kDocumentsKey) out.push_back(std::move(folded));
  return out;
}

}  // namespace vl::fulltext
