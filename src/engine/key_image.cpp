#include "engine/key_image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "engine/collation.h"
#include "engine/cp1252.h"

namespace vl {

using namespace orv;

namespace {

const std::array<unsigned char, 256> kAccentTable = [] {
  std::array<unsigned char, 256> t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  // cp1252: À..Å Ç È..Ë Ì..Ï Ò..Ö Ù..Ü and their lower-case forms.
  const unsigned char from[] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5,
                                0xC7, 0xE7, 0xC8, 0xC9, 0xCA, 0xCB, 0xE8, 0xE9, 0xEA, 0xEB, 0xCC, 0xCD,
                                0xCE, 0xCF, 0xEC, 0xED, 0xEE, 0xEF, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xF2,
                                0xF3, 0xF4, 0xF5, 0xF6, 0xD9, 0xDA, 0xDB, 0xDC, 0xF9, 0xFA, 0xFB, 0xFC};
  const char to[] = "AAAAAAaaaaaaCcEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuu";
  for (std::size_t i = 0; i < sizeof from; ++i) t[from[i]] = static_cast<unsigned char>(to[i]);
  return t;
}();

std::size_t textLength(const std::uint8_t *p, std::size_t max) {
  const void *nul = std::memchr(p, 0, max);
  return nul ? static_cast<std::size_t>(static_cast<const std::uint8_t *>(nul) - p) : max;
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int compareBytes(const std::uint8_t *a, std::size_t la, const std::uint8_t *b, std::size_t lb) {
  const int r = std::memcmp(a, b, std::min(la, lb));
  if (r != 0) return sign(r);
  return la < lb ? -1 : la > lb ? 1 : 0;
}

template <typename T>
T load(const std::uint8_t *p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
int compareValues(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;  // unordered doubles compare equal
}

// The folding of a key text byte for each combination of the accent (0x04) and case (0x02)
// flags, as foldKeyText does it.
const std::array<unsigned char, 256> &foldTable(std::uint8_t indexFlags) {
  static const auto tables = [] {
    std::array<std::array<unsigned char, 256>, 4> t{};
    for (unsigned variant = 0; variant < 4; ++variant)
      for (unsigned c = 0; c < 256; ++c) {
        std::uint8_t b = static_cast<std::uint8_t>(c);
        foldKeyText(&b, 1, static_cast<std::uint8_t>(variant << 1));
        t[variant][c] = b;
      }
    return t;
  }();
  return tables[(indexFlags >> 1) & 3];
}

// compareBytes of a (a key image's text) with b folded.
int compareFolded(const std::uint8_t *a, std::size_t la, const std::uint8_t *b, std::size_t lb,
                  const std::array<unsigned char, 256> &fold) {
  const std::size_t n = std::min(la, lb);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char y = fold[b[i]];
    if (a[i] != y) return a[i] < y ? -1 : 1;
  }
  return la < lb ? -1 : la > lb ? 1 : 0;
}

}  // namespace

unsigned char foldAccent(unsigned char c) { return kAccentTable[c]; }

void foldKeyText(std::uint8_t *slot, std::size_t size, std::uint8_t indexFlags) {
  if (indexFlags & kIndexAccentInsensitive)
    for (std::size_t i = 0; i < size && slot[i] != 0; ++i) slot[i] = kAccentTable[slot[i]];
  if (indexFlags & kIndexCaseInsensitive)
    for (std::size_t i = 0; i < size; ++i) slot[i] = cp1252Upper(slot[i]);
}

void buildKeyImage(const TOrvanto_iLow_Index &index, const TOrvanto_iLow_Fields &fields, const std::uint8_t *record,
                   std::uint8_t *key) {
  for (const auto &segment : index.segments) {
    const TOrvanto_iLow_Field &f = fields[segment.column];
    *key++ = isColumnNull(record, segment.column) ? 1 : 0;
    if (f.slotSize) std::memcpy(key, record + f.slotOffset, f.slotSize);
    const bool fold =
        (f.type == ctString && !(index.flags & kIndexLocale)) || (f.type == ctBytes && (segment.flags & kSegmentFold));
    if (fold) foldKeyText(key, f.slotSize, index.flags);
    key += f.slotSize;
  }
}

TOrvanto_Search_Plan makeSearchPlan(const TOrvanto_iLow_Index &index, const TOrvanto_iLow_Fields &fields,
                                    unsigned requestedSegments, std::uint32_t requestedPartial) {
  TOrvanto_Search_Plan plan;
  const unsigned total = static_cast<unsigned>(index.segments.size());
  plan.segments = requestedSegments != 0 && requestedSegments < total ? requestedSegments : total;
  if (requestedPartial != 0 && plan.segments > 0) {
    const TOrvanto_iLow_Field &f = fields[index.segments[plan.segments - 1].column];
    if (f.type == ctString || f.type == ctBytes) {
      plan.partial = true;
      plan.partialLength = std::min(requestedPartial, f.declaredSize);
    }
  }
  return plan;
}

// Comparison of the fixed-size column classes (text is compared by the callers).
static int compareFixedColumn(const TOrvanto_iLow_Field &f, const std::uint8_t *a, const std::uint8_t *b) {
  switch (f.columnClass) {
    case ColumnClass::Boolean: return compareValues<unsigned>(a[0], b[0]);
    case ColumnClass::Integer: return compareValues(load<std::int32_t>(a), load<std::int32_t>(b));
    case ColumnClass::Float: return compareValues(load<double>(a), load<double>(b));
    case ColumnClass::DateTime:
      if (f.type == ctDateTime) return compareValues(load<double>(a), load<double>(b));
      return compareValues(load<std::int32_t>(a), load<std::int32_t>(b));
    default: return 0;  // Blob and Invalid take no part in keys
  }
}

int compareKeyImages(const TOrvanto_iLow_Index &index, const TOrvanto_iLow_Fields &fields,
                     const TOrvanto_Search_Plan &plan, const std::uint8_t *searchKey, const std::uint8_t *recordKey,
                     bool &prefix) {
  prefix = false;
  const unsigned n = std::min<unsigned>(plan.segments, static_cast<unsigned>(index.segments.size()));
  for (unsigned s = 0; s < n; ++s) {
    const TOrvanto_Index_Segment &segment = index.segments[s];
    const TOrvanto_iLow_Field &f = fields[segment.column];
    const std::uint8_t searchNull = *searchKey++;
    const std::uint8_t recordNull = *recordKey++;
    const std::uint8_t *a = searchKey;
    const std::uint8_t *b = recordKey;
    searchKey += f.slotSize;
    recordKey += f.slotSize;
    if (searchNull == 1 || recordNull == 1) {
      if (searchNull == recordNull) continue;
      return searchNull == 1 ? -1 : 1;
    }
    int r = 0;
    switch (f.columnClass) {
      case ColumnClass::Text:
      case ColumnClass::FixedText: {
        const bool locale = index.flags & kIndexLocale;
        const std::size_t la = textLength(a, f.slotSize);
        const std::size_t lb = textLength(b, f.slotSize);
        if (s + 1 == n && plan.partial) {
          const bool partialLocale = f.type == ctString ? locale : locale && (segment.flags & kSegmentFold);
          const std::size_t p = plan.partialLength;
          const std::size_t m = std::min(p, lb);
          const std::size_t ma = std::min(m, la);
          if (partialLocale) {
            r = KeyCollator::forIndex(index.localeId, index.flags)
                    .compare({reinterpret_cast<const char *>(a), ma}, {reinterpret_cast<const char *>(b), m});
          } else {
            r = compareBytes(a, ma, b, m);
          }
          if (r == 0 && p > lb) r = 1;
          if (r == 0 && p < lb) prefix = true;
        } else if (locale) {
          r = KeyCollator::forIndex(index.localeId, index.flags)
                  .compare({reinterpret_cast<const char *>(a), la}, {reinterpret_cast<const char *>(b), lb});
        } else {
          r = compareBytes(a, la, b, lb);
        }
        break;
      }
      default: r = compareFixedColumn(f, a, b); break;
    }
    if (r != 0) return r;
  }
  return 0;
}

int compareKeyWithColumns(const TOrvanto_iLow_Index &index, const TOrvanto_iLow_Fields &fields,
                          const TOrvanto_Search_Plan &plan, const std::uint8_t *searchKey,
                          const TOrvanto_Key_Column *columns, bool &prefix) {
  prefix = false;
  const unsigned n = std::min<unsigned>(plan.segments, static_cast<unsigned>(index.segments.size()));
  for (unsigned s = 0; s < n; ++s) {
    const TOrvanto_Index_Segment &segment = index.segments[s];
    const TOrvanto_iLow_Field &f = fields[segment.column];
    const TOrvanto_Key_Column &column = columns[s];
    const std::uint8_t searchNull = *searchKey++;
    const std::uint8_t *a = searchKey;
    const std::uint8_t *b = column.bytes;
    searchKey += f.slotSize;
    if (searchNull == 1 || column.null) {
      if ((searchNull == 1) == column.null) continue;
      return searchNull == 1 ? -1 : 1;
    }
    int r = 0;
    switch (f.columnClass) {
      case ColumnClass::Text:
      case ColumnClass::FixedText: {
        const bool locale = index.flags & kIndexLocale;
        const bool fold = (f.type == ctString && !locale) || (f.type == ctBytes && (segment.flags & kSegmentFold));
        const std::size_t la = textLength(a, f.slotSize);
        // The image holds the value up to its first NUL; folding turns no byte into NUL.
        const std::size_t lb = textLength(b, column.length);
        const bool partial = s + 1 == n && plan.partial;
        const std::size_t m = partial ? std::min<std::size_t>(plan.partialLength, lb) : lb;
        const std::size_t ma = partial ? std::min(m, la) : la;
        const bool useLocale =
            partial ? (f.type == ctString ? locale : locale && (segment.flags & kSegmentFold)) : locale;
        if (useLocale) {
          std::uint8_t folded[kMaxBytesSize + 1];
          if (fold) {  // Bytes only: at most 127 characters
            const auto &t = foldTable(index.flags);
            for (std::size_t i = 0; i < m; ++i) folded[i] = t[b[i]];
            b = folded;
          }
          r = KeyCollator::forIndex(index.localeId, index.flags)
                  .compare({reinterpret_cast<const char *>(a), ma}, {reinterpret_cast<const char *>(b), m});
        } else if (fold) {
          r = compareFolded(a, ma, b, m, foldTable(index.flags));
        } else {
          r = compareBytes(a, ma, b, m);
        }
        if (partial) {
          if (r == 0 && plan.partialLength > lb) r = 1;
          if (r == 0 && plan.partialLength < lb) prefix = true;
        }
        break;
      }
      default: r = compareFixedColumn(f, a, b); break;
    }
    if (r != 0) return r;
  }
  return 0;
}

unsigned char keyFirstCharacter(const TOrvanto_iLow_Index &index, const std::uint8_t *key) {
  if (index.segments.empty() || key[0] == 1) return 0;
  unsigned char c = key[1];
  if (index.flags & kIndexAccentInsensitive) c = foldAccent(c);
  if (index.flags & kIndexCaseInsensitive) c = cp1252Upper(c);
  return c;
}

bool keyHasSingleCharacter(const TOrvanto_iLow_Index &index, const TOrvanto_iLow_Fields &fields,
                           const std::uint8_t *key) {
  if (index.segments.empty()) return true;
  const TOrvanto_iLow_Field &f = fields[index.segments[0].column];
  return f.slotSize < 2 || key[2] == 0;
}

std::uint32_t keyLengthFor(const TOrvanto_iLow_Index &index, const TOrvanto_iLow_Fields &fields) {
  std::uint32_t length = static_cast<std::uint32_t>(index.segments.size());
  for (const auto &segment : index.segments) length += fields[segment.column].slotSize;
  return length;
}

}  // namespace vl
