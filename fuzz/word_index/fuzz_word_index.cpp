// Decodes arbitrary bytes as a word index's document list and postings: every failure must be an
// IndexFormatError, and what decodes must be a valid list that encodes back to the same list.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"

using namespace vl::fulltext;

namespace {

void checkPostings(const std::vector<Posting> &postings, const DocumentTable &documents) {
  std::int64_t previous = -1;
  for (const Posting &p : postings) {
    if (static_cast<std::int64_t>(p.document) <= previous || p.document >= documents.documents.size()) std::abort();
    previous = p.document;
    if (p.positions.empty()) std::abort();
    std::int64_t last = -1;
    for (const std::uint32_t position : p.positions) {
      if (static_cast<std::int64_t>(position) <= last || position >= documents.documents[p.document].length())
        std::abort();
      last = position;
    }
  }
  // What decodes is a list the writer can store, and reads back the same.
  const std::vector<Posting> again = decodePostings(encodePostings(postings, documents), documents);
  if (again.size() != postings.size()) std::abort();
  for (std::size_t i = 0; i < again.size(); ++i)
    if (again[i].document != postings[i].document || again[i].positions != postings[i].positions) std::abort();
}

void postings(std::string_view bytes, const DocumentTable &documents) {
  try {
    checkPostings(decodePostings(bytes, documents), documents);
  } catch (const IndexFormatError &) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      try {
        const DocumentTable t = decodeDocuments(input);
        if (decodeDocuments(encodeDocuments(t)).documents.size() != t.documents.size()) std::abort();
      } catch (const IndexFormatError &) {
      }
      break;
    case 1: {
      static const DocumentTable fixed = vlfuzz::fixedDocuments();
      postings(input, fixed);
      break;
    }
    default: {
      if (input.size() < 2) return 0;
      const std::size_t length = std::size_t(std::uint8_t(input[0])) | std::size_t(std::uint8_t(input[1])) << 8;
      const std::string_view rest = input.substr(2);
      if (length > rest.size()) return 0;
      try {
        const DocumentTable t = decodeDocuments(rest.substr(0, length));
        postings(rest.substr(length), t);
      } catch (const IndexFormatError &) {
      }
    }
  }
  return 0;
}
