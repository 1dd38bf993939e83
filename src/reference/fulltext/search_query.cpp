#include "reference/fulltext/search_query.h"

#include <algorithm>

#include "reference/fulltext/word_tokens.h"

namespace vl::fulltext {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0'; }

// One chunk: a quoted phrase, or text between spaces. `star` when a "*" ends it.
void addChunk(Query &query, std::string_view chunk, bool star) {
  QueryClause clause;
  std::uint32_t position = 0;
  std::uint32_t first = 0;
  std::vector<WordToken> words;
  forEachWord(chunk, [&](const WordToken &token) { words.push_back(token); });
  for (std::size_t i = 0; i < words.size(); ++i) {
    const WordToken &token = words[i];
    const bool last = i + 1 == words.size();
    // The star applies to the last word when nothing but the star follows it.
    const bool prefix = last && star;
    if (prefix || !isStopWord(token.folded)) {
      if (clause.terms.empty()) first = position;
      clause.terms.push_back({token.folded, prefix, position - first});
    }
    ++position;
  }
  if (!clause.terms.empty()) query.clauses.push_back(std::move(clause));
}

}  // namespace

Query parseQuery(std::string_view text) {
  Query query;
  // The bare words in typed order, for the "together" clause.
  bool allBare = true;
  std::uint32_t position = 0;
  std::uint32_t first = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (isSpace(text[i])) {
      ++i;
      continue;
    }
    std::size_t end;
    std::string_view chunk;
    if (text[i] == '"') {
      end = text.find('"', i + 1);
      if (end == std::string_view::npos) end = text.size();
      chunk = text.substr(i + 1, end - i - 1);
      if (end < text.size()) ++end;  // past the closing quote
      allBare = false;
    } else {
      end = i;
      while (end < text.size() && !isSpace(text[end]) && text[end] != '"') ++end;
      chunk = text.substr(i, end - i);
    }
    std::size_t last = chunk.size();
    while (last > 0 && isSpace(chunk[last - 1])) --last;
    const bool star = last > 0 && chunk[last - 1] == '*';
    std::uint32_t words = 0;
    forEachWord(chunk, [&](const WordToken &) { ++words; });
    const std::size_t before = query.clauses.size();
    addChunk(query, chunk, star);
    if (query.clauses.size() > before) {
      const QueryClause &added = query.clauses.back();
      if (words != 1 || added.terms.front().prefix) allBare = false;
      if (query.together.terms.empty()) first = position;
      query.together.terms.push_back({added.terms.front().folded, false, position - first});
    }
    position += words;
    i = end;
  }
  if (!allBare || query.together.terms.size() < 2) query.together.terms.clear();
  return query;
}

std::vector<std::string> wordForms(std::string_view folded) {
  std::vector<std::string> forms{std::string(folded)};
  const auto add = [&](std::string form) {
    if (form.size() > kMaxWordLength) form.resize(kMaxWordLength);  // as the index stores it
    if (form.size() >= 3 && std::find(forms.begin(), forms.end(), form) == forms.end())
      forms.push_back(std::move(form));
  };
  // Short words (and numbers, codes) keep their one form: "R" must not find "RS".
  if (folded.size() < 3 || (folded.back() >= '0' && folded.back() <= '9')) return forms;
  add(std::string(folded) + 'S');
  add(std::string(folded) + "ES");
  if (folded.ends_with('S')) add(std::string(folded.substr(0, folded.size() - 1)));
  if (folded.ends_with("ES")) add(std::string(folded.substr(0, folded.size() - 2)));
  return forms;
}

bool termMatches(const QueryTerm &term, std::string_view folded) {
  if (term.prefix) return folded.starts_with(term.folded);
  for (const std::string &form : wordForms(term.folded))
    if (folded == form) return true;
  return false;
}

}  // namespace vl::fulltext
