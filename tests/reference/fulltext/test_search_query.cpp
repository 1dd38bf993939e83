// What the search box's text becomes: words that must all match, phrases and prefixes.
#include <gtest/gtest.h>

#include "fixture.h"
#include "reference/fulltext/search_query.h"

using namespace vl::fulltext;
using vltest::cp;

namespace {

// A clause as text: terms with their offsets, "*" for a prefix: "FAIXA@0 PEDESTRES@2".
std::string describe(const Query &q) {
  std::string out;
  for (const QueryClause &c : q.clauses) {
    if (!out.empty()) out += " | ";
    for (std::size_t i = 0; i < c.terms.size(); ++i) {
      if (i) out += ' ';
      out += c.terms[i].folded + (c.terms[i].prefix ? "*" : "") + "@" + std::to_string(c.terms[i].offset);
    }
  }
  return out;
}

}  // namespace

TEST(SearchQuery, ClausesOfTheSearchText) {
  struct Case {
    const char *text;
    const char *clauses;
  } cases[] = {
      {"faixa de pedestres", "FAIXA@0 | PEDESTRES@0"},    // every word, stop words left out
      {"\"faixa de pedestres\"", "FAIXA@0 PEDESTRES@2"},  // a phrase keeps the stop word's place
      {"Pedestre*", "PEDESTRE*@0"},
      {"\"faixa de ped*\"", "FAIXA@0 PED*@2"},
      {"R-1", "R@0 1@1"},                                                       // joined by punctuation: a phrase
      {"placa \"dê a preferência\" R-2", "PLACA@0 | PREFERENCIA@0 | R@0 2@1"},  // "dê" folds to a stop word
      {"  Acostamento  ", "ACOSTAMENTO@0"},
      {"de da do", ""},  // only stop words
      {"\"de a\"", ""},
      {"de*", "DE*@0"},                      // a prefix is never a stop word
      {"\"faixa sem fim", "FAIXA@0 FIM@2"},  // an open quote runs to the end
      {"\"\"", ""},
      {"***", ""},
      {"ÁGUA água", "AGUA@0 | AGUA@0"},
  };
  for (const Case &c : cases) EXPECT_EQ(describe(parseQuery(cp(c.text))), cp(c.clauses)) << c.text;
}

TEST(SearchQuery, TypedWordsTogether) {
  struct Case {
    const char *text;
    const char *together;
  } cases[] = {
      {"faixa de pedestres", "FAIXA@0 PEDESTRES@2"},
      {"sinal vermelho", "SINAL@0 VERMELHO@1"},
      {"faixa", ""},                   // one word
      {"faixa \"de pedestres\"", ""},  // quotes say it already
      {"faixa pedestr*", ""},
      {"R-1 placa", ""},
  };
  for (const Case &c : cases) {
    Query together;
    together.clauses.push_back(parseQuery(cp(c.text)).together);
    if (together.clauses.back().terms.empty()) together.clauses.clear();
    EXPECT_EQ(describe(together), cp(c.together)) << c.text;
  }
}

TEST(SearchQuery, TermMatching) {
  struct Case {
    const char *term;
    bool prefix;
    const char *word;
    bool matches;
  } cases[] = {
      {"PEDESTRE", true, "PEDESTRES", true},
      {"PEDESTRE", true, "PEDESTRE", true},
      {"PEDESTRES", true, "PEDESTRE", false},
      {"PEDESTRE", true, "PEDESTRIANISMO", false},
      // a plain word stands for its regular singular and plural, nothing longer
      {"PEDESTRE", false, "PEDESTRE", true},
      {"PEDESTRE", false, "PEDESTRES", true},
      {"PEDESTRES", false, "PEDESTRE", true},
      {"PEDESTRE", false, "PEDESTREX", false},
      {"PEDESTRE", false, "PEDESTRIANISMO", false},
      {"LUZ", false, "LUZES", true},
      {"LUZES", false, "LUZ", true},
      {"PLACA", false, "PLACAS", true},
      {"PLACA", false, "PLAC", false},
      // short words and codes keep their one form
      {"R", false, "RS", false},
      {"AS", false, "A", false},
      {"140", false, "140S", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(termMatches({c.term, c.prefix, 0}, c.word), c.matches)
        << c.term << (c.prefix ? "*" : "") << " ~ " << c.word;
}
