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
