#pragma once
// What the user typed into the search box, as clauses that must all match: single words, phrases
// (in quotes, or words joined by punctuation such as "R-1") and prefixes (a trailing "*").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl::fulltext {

struct QueryTerm {
  std::string folded;
  bool prefix = false;
  std::uint32_t offset = 0;  // words after the clause's first term (stop words count)
};

struct QueryClause {
  std::vector<QueryTerm> terms;  // one term, or a phrase
};

struct Query {
  std::vector<QueryClause> clauses;
  // Several single words typed without quotes, as the phrase they form (stop words keep their
  // places): documents where they stand together rank higher. Empty otherwise.
  QueryClause together;
  bool empty() const { return clauses.empty(); }
};

// `text` in code page 1252. Stop words are left out (inside a phrase they keep their place).
Query parseQuery(std::string_view text);

// The folded words a plain (not prefix) term stands for: the word itself and its regular
// singular and plural, so "placa" also finds "placas" and "pedestres" finds "pedestre".
std::vector<std::string> wordForms(std::string_view folded);

// Whether a folded word of a text matches a query term.
bool termMatches(const QueryTerm &term, std::string_view folded);

}  // namespace vl::fulltext
