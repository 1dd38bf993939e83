#pragma once
// The stored form of the word index: the document list (the record with key "#") and the postings
// of one word (the blob of the word's record). Both decoders read foreign bytes: damage gives
// IndexFormatError, never a read outside the bytes or an unbounded loop.
//
// Document list: "VLW1", varint table count, each table name (varint length + cp1252 bytes),
// varint document count, then per document: kind byte, varint table number, varint record
// number, field count byte (1-8), varint word count of each field. A document's words are
// numbered over its fields in order, stop words included, so the field of a position follows
// from the field lengths.
//
// Postings: varint document count (df >= 1), the Rice parameter k of the document gaps (a byte,
// 0-24), then a bit stream (most significant bit first, zero-padded to a byte) with one entry per
// document in increasing order: Rice(k) gap to the previous document (minus one), Elias gamma of
// the occurrence count, and each position as Rice(j) gap to the previous one (minus one), where j
// = floor(log2(document length / count)), known to the reader from the document list.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vl::fulltext {

class IndexFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;  // Portuguese UTF-8 text
};

enum class DocumentKind : std::uint8_t { Topic = 0, Record = 1, Term = 2 };

struct IndexedDocument {
  DocumentKind kind = DocumentKind::Topic;
  std::uint32_t table = 0;   // number in DocumentTable::tables
  std::uint32_t record = 0;  // physical record number in that table (1-based)
  std::vector<std::uint32_t> fieldLengths;
  std::uint32_t length() const;
  // The field holding word `position` (the last field for positions beyond them).
  unsigned fieldOf(std::uint32_t position) const;
};

struct DocumentTable {
  std::vector<std::string> tables;  // cp1252 table names
  std::vector<IndexedDocument> documents;
  double averageLength() const;
};

inline constexpr unsigned kMaxFields = 8;
inline constexpr std::uint32_t kMaxDocumentLength = 1u << 24;

std::string encodeDocuments(const DocumentTable &documents);
DocumentTable decodeDocuments(std::string_view bytes);

struct Posting {
  std::uint32_t document = 0;
  std::vector<std::uint32_t> positions;  // increasing, below the document's length
};

// Postings as three flat arrays (no allocation per document): the documents in increasing order
// and, for document i, its positions positions[begin(i), ends[i]).
struct PostingList {
  std::vector<std::uint32_t> documents;
  std::vector<std::uint32_t> ends;
  std::vector<std::uint32_t> positions;
  std::size_t size() const { return documents.size(); }
  bool empty() const { return documents.empty(); }
  std::uint32_t begin(std::size_t i) const { return i == 0 ? 0 : ends[i - 1]; }
  std::span<const std::uint32_t> positionsAt(std::size_t i) const {
    return std::span<const std::uint32_t>(positions).subspan(begin(i), ends[i] - begin(i));
  }
  // The index of a document in the list, or npos.
  std::size_t find(std::uint32_t document) const;
  // Appends a document after the last one with its positions.
  void append(std::uint32_t document, std::span<const std::uint32_t> at);
  static constexpr std::size_t npos = ~std::size_t(0);
};

// Postings in increasing document order, each with at least one position.
std::string encodePostings(const std::vector<Posting> &postings, const DocumentTable &documents);
PostingList decodePostingList(std::string_view bytes, const DocumentTable &documents);
std::vector<Posting> decodePostings(std::string_view bytes, const DocumentTable &documents);

}  // namespace vl::fulltext
