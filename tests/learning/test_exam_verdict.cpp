#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include "learning/exam_end_message.h"
#include "learning/exam_verdict.h"

using namespace vl;

namespace {

TEST(ExamVerdict, PassShareIsTwentyOfThirty) {
  struct Case {
    int right, total;
    bool passes;
    const char *share;
  };
  const Case cases[] = {{20, 30, true, "67%"},   {19, 30, false, "63%"},  {30, 30, true, "100%"},
                        {39, 150, false, "26%"}, {100, 150, true, "67%"}, {99, 150, false, "66%"},
                        {1, 81, false, "1%"},    {0, 0, false, "0%"},     {2, 3, true, "67%"},
                        {1, 200, false, "1%"}};
  for (const Case &c : cases) {
    EXPECT_EQ(ExamPasses(c.right, c.total), c.passes) << c.right << "/" << c.total;
    EXPECT_EQ(SharePercent(c.right, c.total), c.share) << c.right << "/" << c.total;
  }
}

TEST(ExamVerdict, EndMessagesForPassingFailingAndStoppedAttempts) {
  EnterOutcome first;
  first.kind = EnterOutcome::Entered;
  first.place = 0;
  EnterOutcome missing;
  missing.kind = EnterOutcome::MissingHits;
  missing.missingHits = 1;
  EnterOutcome slower;
  slower.kind = EnterOutcome::Slower;
  slower.timeDifference = 6300;
  EnterOutcome notKept;
  struct Case {
    ExamTally tally;
    EnterOutcome outcome;
    const char *text;
    const char *sound;
    int picture;
  };
  const Case cases[] = {
      {{25, 5, 30},
       first,
       "Parabéns, Ana!|Você acertou 25 de 30 questões (83%).|Com esse aproveitamento você passaria: o exame teórico "
       "pede "
       "20 acertos em 30 questões (dois terços).||Você entrou no Placar no 1º lugar!",
       "HALL_FIRST",
       1},
      // 39 of 150 enters the scoreboard but is no reason to congratulate.
      {{39, 111, 150},
       first,
       "Ana,|você acertou 39 de 150 questões (26%).|Com esse aproveitamento você não passaria: o exame teórico pede "
       "20 acertos em 30 questões (dois terços).||Você entrou no Placar no 1º lugar.",
       "HALL_FIRST",
       3},
      {{4, 1, 150},
       missing,
       "Ana,|prova interrompida: você respondeu 5 de 150 questões e acertou 4 (3% do total).|Com esse aproveitamento "
       "você "
       "não passaria: o exame teórico pede 20 acertos em 30 questões (dois terços).|As questões sem resposta contam "
       "como "
       "erradas.||Faltou uma resposta correta para alcançar o último do Placar.|Siga tentando!",
       "HALL_ALMOST",
       3},
      {{21, 9, 30},
       slower,
       "Parabéns, Ana!|Você acertou 21 de 30 questões (70%).|Com esse aproveitamento você passaria: o exame teórico "
       "pede "
       "20 acertos em 30 questões (dois terços).||Faltaram 6,3 segundos para alcançar o último do Placar.|Siga "
       "tentando!",
       "HALL_ALMOST",
       3},
      {{1, 0, 81},
       notKept,
       "Ana,|prova interrompida: você respondeu 1 de 81 questões e acertou 1 (1% do total).|Com esse aproveitamento "
       "você "
       "não passaria: o exame teórico pede 20 acertos em 30 questões (dois terços).|As questões sem resposta contam "
       "como "
       "erradas.||O resultado não foi guardado no Placar, porque o arquivo do Placar não pôde ser aberto.",
       "",
       3},
  };
  for (const Case &c : cases) {
    const ExamEndMessage m = DescribeExamEnd("Ana", c.tally, c.outcome);
    EXPECT_EQ(m.text, QString::fromUtf8(c.text));
    EXPECT_EQ(m.sound, c.sound);
    EXPECT_EQ(m.picture, c.picture);
    EXPECT_FALSE(m.text.contains("  ")) << "no double blanks";
  }
}

}  // namespace
