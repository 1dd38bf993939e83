// Words of cp1252 text: what separates them, the folding of the index key and the stop words.
#include <gtest/gtest.h>

#include "reference/fulltext/word_tokens.h"
#include "fixture.h"

using namespace vl::fulltext;
using vltest::cp;

TEST(WordTokens, FoldingIsTheIndexKeyFolding) {
  struct Case {
    const char *word;
    const char *folded;
  } cases[] = {
      {"Pedestre", "PEDESTRE"},
      {"acostamento", "ACOSTAMENTO"},
      {"ACOSTAMENTO", "ACOSTAMENTO"},
      {"Ação", "ACAO"},
      {"CONTRAMÃO", "CONTRAMAO"},
      {"veículos", "VEICULOS"},
      {"über", "UBER"},
      {"pôr", "POR"},
      {"açúcar", "ACUCAR"},
      {"cœur", "CŒUR"},  // œ has no accent-free partner, only its capital
      {"šofér", "ŠOFER"},
      {"1º", "1º"},  // ordinal indicators are letters here and have no case
      {"3ª", "3ª"},
  };
  for (const Case &c : cases) EXPECT_EQ(foldWord(cp(c.word)), cp(c.folded)) << c.word;
  const std::string longWord(40, 'a');
  EXPECT_EQ(foldWord(longWord), std::string(kMaxWordLength, 'A'));
}

TEST(WordTokens, WordsAndWhatSeparatesThem) {
  std::vector<std::string> words;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  const std::string text = cp("Placa R-1: \"Pare!\"  — o condutor,d'água 1,50 m×2 ‘aspas’");
  forEachWord(text, [&](const WordToken &t) {
    words.push_back(t.folded);
    ranges.emplace_back(t.begin, t.end);
  });
  const std::vector<std::string> expected = {"PLACA",    "R", "1",  "PARE", "O", "CONDUTOR", "D",
                                             cp("AGUA"), "1", "50", "M",    "2", "ASPAS"};
  EXPECT_EQ(words, expected);
  EXPECT_EQ(text.substr(ranges[5].first, ranges[5].second - ranges[5].first), "condutor");
  // nothing but separators
  int count = 0;
  forEachWord(cp(" ,.;—–«»\t\r\n×÷ "), [&](const WordToken &) { ++count; });
  EXPECT_EQ(count, 0);
}

TEST(WordTokens, StopWordsAreCommonPortugueseWords) {
  for (const char *w : {"de", "da", "dos", "e", "ou", "não", "é", "à", "às", "para", "pelo", "um", "que", "também"})
    EXPECT_TRUE(isStopWord(foldWord(cp(w)))) << w;
  for (const char *w : {"faixa", "pedestres", "placa", "via", "pare", "multa", "r", "1"})
    EXPECT_FALSE(isStopWord(foldWord(cp(w)))) << w;
}
