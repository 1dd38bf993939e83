#include "reference/fulltext/text_hits.h"

#include <algorithm>

#include "reference/fulltext/word_tokens.h"

namespace vl::fulltext {

namespace {

std::vector<WordToken> tokens(std::string_view text) {
  std::vector<WordToken> out;
  forEachWord(text, [&](const WordToken &t) { out.push_back(t); });
  return out;
}

constexpr std::string_view kEllipsis = "\x85";  // … in cp1252

// Line and paragraph breaks (a '|' starts a paragraph of a dictionary definition) become spaces.
bool isBreak(char c) { return c == '\r' || c == '\n' || c == '\t' || c == '|'; }

// How many words at the start of `text` repeat the caption's words (0 when they do not).
std::size_t leadingCaption(const std::vector<WordToken> &text, const std::vector<WordToken> &caption) {
  if (caption.empty() || caption.size() >= text.size()) return 0;
  for (std::size_t i = 0; i < caption.size(); ++i)
    if (text[i].folded != caption[i].folded) return 0;
  return caption.size();
}

}  // namespace

std::vector<TextRange> findHits(std::string_view text, const Query &query) {
  const std::vector<WordToken> words = tokens(text);
  std::vector<TextRange> out;
  for (const QueryClause &clause : query.clauses) {
    const std::uint32_t span = clause.terms.back().offset;
    for (std::size_t i = 0; i + span < words.size(); ++i) {
      bool match = true;
      for (const QueryTerm &term : clause.terms)
        if (!termMatches(term, words[i + term.offset].folded)) {
          match = false;
          break;
        }
      if (match) out.push_back({words[i].begin, words[i + span].end});
    }
  }
  std::sort(out.begin(), out.end(), [](const TextRange &a, const TextRange &b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
  });
  // Overlaps (a word of a phrase also matched alone) become one range.
  std::vector<TextRange> merged;
  for (const TextRange &r : out) {
    if (!merged.empty() && r.begin < merged.back().end)
      merged.back().end = std::max(merged.back().end, r.end);
    else
      merged.push_back(r);
  }
  return merged;
}

std::vector<SnippetPart> makeSnippet(const std::vector<std::string> &fields, const IndexedDocument &document,
                                     const std::vector<std::uint32_t> &positions, std::size_t words) {
  std::vector<SnippetPart> parts;
  if (fields.empty()) return parts;
  // The field and its first hit: a hit after the caption, else the text after the caption.
  std::size_t field = 0;
  std::uint32_t fieldStart = 0;
  bool found = false;
  for (const std::uint32_t p : positions) {
    const unsigned f = document.fieldOf(p);
    if (f == 0 || f >= fields.size()) continue;
    field = f;
    found = true;
    break;
  }
  if (!found && fields.size() > 1 && !fields[1].empty()) field = 1;
  for (std::size_t f = 0; f < field && f < document.fieldLengths.size(); ++f) fieldStart += document.fieldLengths[f];
  const std::uint32_t fieldEnd = fieldStart + (field < document.fieldLengths.size() ? document.fieldLengths[field] : 0);
  std::vector<std::uint32_t> local;
  for (const std::uint32_t p : positions)
    if (p >= fieldStart && p < fieldEnd) local.push_back(p - fieldStart);

  const std::string &text = fields[field];
  const std::vector<WordToken> all = tokens(text);
  if (all.empty()) return parts;
  // A text that opens with the caption (a topic's heading) is shown from after it.
  const std::size_t title = field > 0 ? leadingCaption(all, tokens(fields[0])) : 0;
  const auto after = std::lower_bound(local.begin(), local.end(), static_cast<std::uint32_t>(title));
  const std::size_t first = std::min<std::size_t>(after == local.end() ? title : *after, all.size() - 1);
  std::size_t begin = first > words / 4 ? first - words / 4 : 0;
  if (begin < title) begin = std::min(title, first);
  const std::size_t end = std::min(all.size(), begin + words);
  std::size_t cursor = all[begin].begin;
  if (begin > title) parts.push_back({std::string(kEllipsis) + " ", false});
  for (std::size_t i = begin; i < end; ++i) {
    const bool hit = std::binary_search(local.begin(), local.end(), static_cast<std::uint32_t>(i));
    std::string between(text.substr(cursor, all[i].begin - cursor));
    std::replace_if(between.begin(), between.end(), isBreak, ' ');
    if (!between.empty()) {
      if (!parts.empty() && !parts.back().hit)
        parts.back().text += between;
      else
        parts.push_back({between, false});
    }
    const std::string word(text.substr(all[i].begin, all[i].end - all[i].begin));
    if (!parts.empty() && parts.back().hit == hit)
      parts.back().text += word;
    else
      parts.push_back({word, hit});
    cursor = all[i].end;
  }
  if (end < all.size())
    parts.push_back({" " + std::string(kEllipsis), false});
  else if (cursor < text.size()) {
    std::string tail(text.substr(cursor));
    std::replace_if(tail.begin(), tail.end(), isBreak, ' ');
    parts.push_back({tail, false});
  }
  return parts;
}

}  // namespace vl::fulltext
