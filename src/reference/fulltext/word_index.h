#pragma once
// The word index of a module: built from the documents' texts, stored as the table
// "Índice de Palavras" (one record per folded word with its postings, and the document list under
// the key "#"), and read back from that table or kept in memory (the background scan of a module
// without the table).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/orvanto_table.h"
#include "engine/writer/table_writer.h"
#include "reference/fulltext/index_format.h"

namespace vl {
class TOrvantoDB;
}

namespace vl::fulltext {

inline constexpr const char *kWordIndexTable = "Índice de Palavras";  // UTF-8
inline constexpr const char *kWordColumn = "PALAVRA";
inline constexpr const char *kPostingsColumn = "OCORRENCIAS";
inline constexpr const char *kWordOrder = "Palavra";
inline constexpr std::string_view kDocumentsKey = "#";

// One document to index: its fields' texts in code page 1252, the first one its caption (topic
// caption, sign name, dictionary entry).
struct DocumentText {
  DocumentKind kind = DocumentKind::Topic;
  std::string table;  // cp1252
  std::uint32_t record = 0;
  std::vector<std::string> fields;
};

struct BuiltWordIndex {
  DocumentTable documents;
  std::map<std::string, std::string> postings;  // folded word -> encoded postings
};

class WordIndexBuilder {
 public:
  void add(const DocumentText &document);
  BuiltWordIndex finish();
  std::size_t documentCount() const { return documents_.documents.size(); }

 private:
  DocumentTable documents_;
  std::map<std::string, std::uint32_t> tableNumbers_;
  std::map<std::string, std::vector<Posting>> words_;
};

// The table as the module writer stores it (names in cp1252).
OrvantoTableContents wordIndexTableContents(const BuiltWordIndex &index);

// Where a search reads the postings from.
class WordIndex {
 public:
  virtual ~WordIndex() = default;
  virtual const DocumentTable &documents() const = 0;
  // The encoded postings of a folded word; nullopt when it is not indexed.
  virtual std::optional<std::string> postings(const std::string &folded) = 0;
  // The encoded postings of the first `maxWords` words starting with the folded prefix, in key order.
  virtual std::vector<std::string> prefixPostings(const std::string &prefix, std::size_t maxWords) = 0;
  // Every indexed folded word, in key order.
  virtual std::vector<std::string> words() = 0;
};

class MemoryWordIndex final : public WordIndex {
 public:
  explicit MemoryWordIndex(BuiltWordIndex index) : index_(std::move(index)) {}
  const DocumentTable &documents() const override { return index_.documents; }
  std::optional<std::string> postings(const std::string &folded) override;
  std::vector<std::string> prefixPostings(const std::string &prefix, std::size_t maxWords) override;
  std::vector<std::string> words() override;
  const BuiltWordIndex &built() const { return index_; }

 private:
  BuiltWordIndex index_;
};

// Reads the table through the components: key search (Locate on the "Palavra" order) and the
// blob field. Throws the engine's errors, or IndexFormatError for a damaged document list.
class TableWordIndex final : public WordIndex {
 public:
  explicit TableWordIndex(TOrvantoDB &database);
  static bool present(const TOrvantoDB &database);
  const DocumentTable &documents() const override { return documents_; }
  std::optional<std::string> postings(const std::string &folded) override;
  std::vector<std::string> prefixPostings(const std::string &prefix, std::size_t maxWords) override;
  std::vector<std::string> words() override;

 private:
  TOrvantoTable table_;
  DocumentTable documents_;
};

}  // namespace vl::fulltext
