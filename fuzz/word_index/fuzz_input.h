#pragma once
// How a fuzz input is read: byte 0 chooses the decoder.
//   0: the rest is a document list;
//   1: the rest is postings over the fixed document list below;
//   2: two bytes (little-endian) give the length of a document list, postings over it follow.
#include <cstdint>

#include "reference/fulltext/index_format.h"

namespace vlfuzz {

inline vl::fulltext::DocumentTable fixedDocuments() {
  vl::fulltext::DocumentTable t;
  t.tables = {"toc", "Placas"};
  for (std::uint32_t d = 0; d < 64; ++d)
    t.documents.push_back({d % 3 ? vl::fulltext::DocumentKind::Topic : vl::fulltext::DocumentKind::Record,
                           d % 2,
                           d + 1,
                           {1 + d % 4, (d * 37) % 500}});
  t.documents[5].fieldLengths = {0, 0};  // an empty document
  return t;
}

}  // namespace vlfuzz
