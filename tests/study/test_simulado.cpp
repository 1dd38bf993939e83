// The simulado's rules, draw and session.
#include <gtest/gtest.h>

#include <map>

#include "study/simulado_draw.h"
#include "study/simulado_session.h"

namespace vl::study {
namespace {

SimuladoRule nationalRule() {
  return {"Nacional",
          30,
          20,
          60,
          true,
          {{"Legislação", 8},
           {"Sinalização", 4},
           {"Direção Defensiva", 10},
           {"Primeiros Socorros", 3},
           {"Meio Ambiente", 3},
           {"Mecânica", 2}}};
}

QuestionPool poolOf(const std::map<std::string, int> &sizes) {
  QuestionPool pool;
  for (const auto &[table, n] : sizes)
    for (int k = 1; k <= n; ++k) pool[table].push_back(std::to_string(k));
  return pool;
}

const QuestionPool kPool = poolOf({{"Legislação", 150},
                                   {"Sinalização", 81},
                                   {"Direção Defensiva", 45},
                                   {"Primeiros Socorros", 30},
                                   {"Meio Ambiente", 30},
                                   {"Mecânica", 30}});

TEST(SimuladoDraw, TenThousandSeededDrawsMeetEveryQuotaWithoutRepeats) {
  const SimuladoRule rule = nationalRule();
  for (std::uint64_t seed = 0; seed < 10000; ++seed) {
    const auto draw = drawSimulado(rule, kPool, {}, seed);
    ASSERT_EQ(int(draw.size()), rule.questionCount) << seed;
    const std::set<QuestionKey> distinct(draw.begin(), draw.end());
    ASSERT_EQ(distinct.size(), draw.size()) << "repeat with seed " << seed;
    std::map<std::string, int> perTable;
    for (const QuestionKey &k : draw) ++perTable[k.table];
    for (const SimuladoQuota &q : rule.quotas) ASSERT_EQ(perTable[q.table], q.count) << q.table << " seed " << seed;
  }
}

TEST(SimuladoDraw, TheSameSeedGivesTheSameDrawAndSeedsDiffer) {
  EXPECT_EQ(drawSimulado(nationalRule(), kPool, {}, 42), drawSimulado(nationalRule(), kPool, {}, 42));
  EXPECT_NE(drawSimulado(nationalRule(), kPool, {}, 42), drawSimulado(nationalRule(), kPool, {}, 43));
}

TEST(SimuladoDraw, UnseenQuestionsComeFirst) {
  const SimuladoRule rule{"R", 5, 3, 10, false, {{"Mecânica", 5}}};
  const QuestionPool pool = poolOf({{"Mecânica", 8}});
  std::set<QuestionKey> seen;
  for (int k = 1; k <= 5; ++k) seen.insert({"Mecânica", std::to_string(k)});  // 3 unseen: 6, 7, 8
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    const auto draw = drawSimulado(rule, pool, seen, seed);
    int unseen = 0;
    for (const QuestionKey &k : draw) unseen += seen.count(k) ? 0 : 1;
    ASSERT_EQ(unseen, 3) << seed;  // every unseen one, then two already seen
  }
  // All seen: the draw still fills the quota.
  for (int k = 6; k <= 8; ++k) seen.insert({"Mecânica", std::to_string(k)});
  EXPECT_EQ(drawSimulado(rule, pool, seen, 1).size(), 5u);
}

TEST(SimuladoDraw, RefusesATableTooSmallOrMissing) {
  EXPECT_THROW(drawSimulado(nationalRule(), poolOf({{"Legislação", 150}}), {}, 1), DrawError);
  QuestionPool small = kPool;
  small["Mecânica"] = {"1", "1", "1"};  // one distinct question for a quota of 2
  EXPECT_THROW(drawSimulado(nationalRule(), small, {}, 1), DrawError);
}

TEST(SimuladoRule, QuotasAreParsedAndChecked) {
  std::string error;
  const auto quotas = parseQuotas("Questões de Legislação = 8; Questões de Sinalização = 4\nMecânica=18", error);
  EXPECT_TRUE(error.empty());
  ASSERT_EQ(quotas.size(), 3u);
  EXPECT_EQ(quotas[1].table, "Questões de Sinalização");
  EXPECT_EQ(quotas[2].count, 18);
  SimuladoRule rule{"R", 30, 20, 60, true, quotas};
  EXPECT_TRUE(ruleProblem(rule).empty());
  rule.quotas[2].count = 17;
  EXPECT_NE(ruleProblem(rule).find("somam 29"), std::string::npos);
  for (const char *bad : {"Legislação", "Legislação = x", "= 3", "Legislação = 0", "Legislação = 3 4"}) {
    EXPECT_TRUE(parseQuotas(bad, error).empty()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(SimuladoRule, TimeIsTheLearnersMinutesDoubledOnlyWhereAllowed) {
  SimuladoRule rule = nationalRule();
  EXPECT_EQ(rule.timeLimitMs(0, false), 60 * 60000);
  EXPECT_EQ(rule.timeLimitMs(80, false), 80 * 60000);
  EXPECT_EQ(rule.timeLimitMs(80, true), 160 * 60000);
  rule.doubleTimeAllowed = false;
  EXPECT_EQ(rule.timeLimitMs(0, true), 60 * 60000);
}

SimuladoSession sessionWithRight(int right, int passMark = 20) {
  std::vector<AttemptQuestion> questions(30);
  for (int k = 0; k < 30; ++k) {
    questions[std::size_t(k)].key = {k < 12 ? "Legislação" : "Direção Defensiva", std::to_string(k)};
    questions[std::size_t(k)].correct = k % 4;
  }
  SimuladoSession s(questions, passMark, 3600000, 3600000);
  for (int k = 0; k < 30; ++k) {
    s.moveTo(k);
    if (k < right)
      s.choose(k % 4);
    else if (k % 2 == 0)
      s.choose((k + 1) % 4);  // wrong; the odd ones stay blank
  }
  return s;
}

TEST(SimuladoSession, VerdictUnderTheNationalRule) {
  const struct {
    int right;
    bool passed;
  } cases[] = {{19, false}, {20, true}, {21, true}};
  for (const auto &c : cases) {
    SimuladoSession s = sessionWithRight(c.right);
    s.handIn();
    EXPECT_EQ(s.rightCount(), c.right);
    EXPECT_EQ(s.passed(), c.passed) << c.right;
  }
  // The previous rule asked for 21.
  EXPECT_FALSE(sessionWithRight(20, 21).passed());
}

TEST(SimuladoSession, BreakdownPerSubject) {
  SimuladoSession s = sessionWithRight(20);
  const auto lines = s.bySubject();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].table, "Legislação");
  EXPECT_EQ(lines[0].total, 12);
  EXPECT_EQ(lines[0].right, 12);
  EXPECT_EQ(lines[1].total, 18);
  EXPECT_EQ(lines[1].right, 8);
}

TEST(SimuladoSession, CountdownHandsInAtZero) {
  std::vector<AttemptQuestion> questions(3);
  SimuladoSession s(questions, 2, 1000, 1000);
  s.choose(0);
  EXPECT_FALSE(s.tick(400));
  EXPECT_FALSE(s.tick(599));
  EXPECT_FALSE(s.handedIn());
  EXPECT_EQ(s.timeLeftMs(), 1);
  EXPECT_TRUE(s.tick(250));
  EXPECT_TRUE(s.handedIn());
  EXPECT_EQ(s.timeLeftMs(), 0);
  EXPECT_EQ(s.elapsedMs(), 1000);
  EXPECT_FALSE(s.tick(250));  // handed in once
  // Handed in, nothing changes any more.
  EXPECT_FALSE(s.choose(1));
  EXPECT_FALSE(s.next());
  EXPECT_EQ(s.question(0).chosen, 0);
  EXPECT_EQ(s.question(0).durationMs, 1000);
}

TEST(SimuladoSession, FreeMovementChangedAnswersAndFlags) {
  std::vector<AttemptQuestion> questions(4);
  SimuladoSession s(questions, 3, 60000, 30000);  // resumed with half the time
  EXPECT_EQ(s.elapsedMs(), 30000);
  EXPECT_FALSE(s.prior());
  EXPECT_TRUE(s.moveTo(3));
  EXPECT_FALSE(s.next());
  EXPECT_TRUE(s.choose(2));
  EXPECT_FALSE(s.choose(2));
  EXPECT_TRUE(s.choose(1));
  EXPECT_EQ(s.question(3).chosen, 1);
  EXPECT_TRUE(s.toggleFlag());
  EXPECT_EQ(s.flaggedCount(), 1);
  EXPECT_EQ(s.nextUnanswered(), 0);
  EXPECT_EQ(s.answeredCount(), 1);
  // A resumed attempt whose time had run out is handed in at once.
  EXPECT_TRUE(SimuladoSession(questions, 3, 60000, 0).handedIn());
}

}  // namespace
}  // namespace vl::study
