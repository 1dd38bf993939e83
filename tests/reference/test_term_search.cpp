// Normalising a looked-up term and the steps of its incremental search.
#include <gtest/gtest.h>

#include <QStringList>

#include "reference/term_search.h"

using namespace vl;

TEST(TermSearch, NormalizeTerm) {
  const QString sixty = QStringLiteral("faixa de pedestres e linha de retenção antes do cruzamento sem");
  struct Case {
    QString in;
    QString out;
  } cases[] = {
      {"acostamento", "acostamento"},
      {"  faixa\r\nde\rpedestres\n ", "faixa de pedestres"},
      {"via     de  trânsito", "via de trânsito"},
      {sixty.left(60), "faixa de pedestres e linha de"},  // cut to 38, then back to the last space
      {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},  // stops at 20
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(NormalizeTerm(c.in, 38), c.out) << c.in.toStdString();
}

TEST(TermSearch, LookUpGrowsTheTermOneCharacterAtATime) {
  EXPECT_EQ(lookUpSteps("via"), (QStringList{"", "v", "vi", "via"}));
}

TEST(TermSearch, TermListMatchesWithoutCaseOrAccents) {
  const TermList terms(QStringList{"Acostamento", "Calçada", "Parada", "Passagem de nível", "Trailer", "Trânsito",
                                   "Transposição de faixas", "Via de trânsito rápido"});
  EXPECT_EQ(foldForMatch(QStringLiteral("Trânsito RÁPIDO çÇ")), QStringLiteral("transito rapido cc"));
  EXPECT_EQ(editDistance("partes", "parada"), 3);
  EXPECT_EQ(editDistance("", "via"), 3);
  EXPECT_EQ(terms.firstStartingWith("transi"), 5);
  EXPECT_EQ(terms.firstStartingWith("TRA"), 4);
  EXPECT_EQ(terms.firstStartingWith("xyz"), -1);
  EXPECT_EQ(terms.firstStartingWith(" "), -1);

  struct Case {
    const char *word;
    int reached;
    bool found;
  } cases[] = {
      {"calcadas", 1, true},  // the term is a leading part of the word
      {"passagem", 3, true},  // the word is a leading part of the term
      {"partes", 2, false},   // stopped on "Parada" by its first letters only
      {"transito", -1, false}, {"", 0, false},
  };
  for (const Case &c : cases) EXPECT_EQ(terms.found(c.word, c.reached), c.found) << c.word;

  EXPECT_EQ(terms.similar("calcadas", 5), QList<int>{1});
  EXPECT_EQ(terms.similar("transitu", 5), (QList<int>{5, 7}));  // the whole term, then a word of a term
  EXPECT_TRUE(terms.similar("partes", 5).isEmpty());
  EXPECT_EQ(terms.neighbours("partes", 3), (QList<int>{2, 3, 4}));
  EXPECT_EQ(terms.neighbours("aaa", 3), (QList<int>{0, 1, 2}));
  EXPECT_EQ(terms.neighbours("zzz", 3), (QList<int>{5, 6, 7}));
}
