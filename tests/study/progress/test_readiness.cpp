// Readiness against sampling: learners whose recall of every question is known sit simulados
// drawn at random; the exact figure must match the share of 100,000 passed simulados.
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "study/progress/readiness.h"

namespace {

using namespace vl::study;

// The national rule's mix: subject bank sizes of the core module, the rule's quotas.
struct SubjectShape {
  const char *table;
  int bank;
  int quota;
};
const SubjectShape kShapes[] = {{"Legislação", 150, 8},        {"Sinalização", 81, 4},   {"Direção Defensiva", 45, 10},
                                {"Primeiros Socorros", 30, 3}, {"Meio Ambiente", 30, 3}, {"Mecânica Básica", 30, 2}};

// A learner: a mean recall per subject, each question spread around it.
std::vector<SubjectRecall> learner(const std::vector<double> &means, double spread, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<SubjectRecall> subjects;
  for (std::size_t s = 0; s < std::size(kShapes); ++s) {
    SubjectRecall subject{kShapes[s].table, {}, kShapes[s].quota};
    std::uniform_real_distribution<double> around(-spread, spread);
    for (int q = 0; q < kShapes[s].bank; ++q) subject.recall.push_back(std::clamp(means[s] + around(random), 0.0, 1.0));
    subjects.push_back(std::move(subject));
  }
  return subjects;
}

double monteCarlo(const std::vector<SubjectRecall> &subjects, int passMark, int runs, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::vector<int>> order(subjects.size());
  for (std::size_t s = 0; s < subjects.size(); ++s) {
    order[s].resize(subjects[s].recall.size());
    std::iota(order[s].begin(), order[s].end(), 0);
  }
  int passed = 0;
  for (int run = 0; run < runs; ++run) {
    int right = 0;
    for (std::size_t s = 0; s < subjects.size(); ++s) {
      std::vector<int> &o = order[s];
      for (int k = 0; k < subjects[s].quota; ++k) {  // a partial shuffle draws the quota
        std::uniform_int_distribution<std::size_t> pick(std::size_t(k), o.size() - 1);
        std::swap(o[std::size_t(k)], o[pick(random)]);
        right += unit(random) < subjects[s].recall[std::size_t(o[std::size_t(k)])] ? 1 : 0;
      }
    }
    passed += right >= passMark ? 1 : 0;
  }
  return double(passed) / runs;
}

struct Learner {
  const char *name;
  std::vector<double> means;
  double spread;
  int passMark;
};

class Calibration : public ::testing::TestWithParam<Learner> {};

TEST_P(Calibration, ShownFigureWithinThreePointsOfMonteCarlo) {
  const Learner &l = GetParam();
  const auto subjects = learner(l.means, l.spread, 7);
  int bank = 0;
  for (const auto &s : subjects) bank += int(s.recall.size());
  const Readiness r = readiness(subjects, l.passMark, bank);  // every question seen: no cap
  ASSERT_TRUE(r.problem.empty());
  EXPECT_FALSE(r.capped);
  const double sampled = monteCarlo(subjects, l.passMark, 100000, 11);
  EXPECT_NEAR(r.shown, sampled, 0.03) << l.name;
  // Much tighter in fact: the sampling error of 100,000 runs is below half a point.
  EXPECT_NEAR(r.shown, sampled, 0.006) << l.name;
}

INSTANTIATE_TEST_SUITE_P(Learners, Calibration,
                         ::testing::Values(Learner{"fraco", {0.45, 0.5, 0.4, 0.55, 0.6, 0.5}, 0.2, 20},
                                           Learner{"no limite", {0.7, 0.65, 0.6, 0.75, 0.7, 0.6}, 0.25, 20},
                                           Learner{"desigual", {0.95, 0.9, 0.3, 0.9, 0.95, 0.2}, 0.05, 20},
                                           Learner{"forte", {0.85, 0.9, 0.8, 0.85, 0.9, 0.8}, 0.15, 20},
                                           Learner{"regra anterior", {0.75, 0.7, 0.7, 0.7, 0.75, 0.7}, 0.3, 21}),
                         [](const auto &info) { return std::to_string(info.index); });

TEST(Readiness, EqualRecallGivesTheBinomial) {
  const std::vector<double> recall(40, 0.3);
  const auto d = rightAnswersDistribution(recall, 5);
  ASSERT_EQ(d.size(), 6u);
  const double binomial[] = {0.16807, 0.36015, 0.3087, 0.1323, 0.02835, 0.00243};
  for (std::size_t k = 0; k < d.size(); ++k) EXPECT_NEAR(d[k], binomial[k], 1e-12) << k;
}

TEST(Readiness, DrawWithoutRepetitionIsHypergeometric) {
  // Questions known for sure or not at all: the right answers follow the hypergeometric law.
  std::vector<double> recall(10, 0.0);
  std::fill(recall.begin(), recall.begin() + 4, 1.0);
  const auto d = rightAnswersDistribution(recall, 3);
  ASSERT_EQ(d.size(), 4u);
  // C(4,k) C(6,3-k) / C(10,3)
  EXPECT_NEAR(d[0], 20.0 / 120, 1e-12);
  EXPECT_NEAR(d[1], 60.0 / 120, 1e-12);
  EXPECT_NEAR(d[2], 36.0 / 120, 1e-12);
  EXPECT_NEAR(d[3], 4.0 / 120, 1e-12);
  EXPECT_NEAR(rightAnswersDistribution(recall, 10)[4], 1.0, 1e-12);  // the whole bank
}

TEST(Readiness, PassMarkEdges) {
  const std::vector<SubjectRecall> sure{{"A", std::vector<double>(20, 1.0), 10},
                                        {"B", std::vector<double>(20, 0.0), 10}};
  EXPECT_NEAR(passProbability(sure, 10), 1.0, 1e-12);
  EXPECT_NEAR(passProbability(sure, 11), 0.0, 1e-12);
  EXPECT_NEAR(passProbability(sure, 0), 1.0, 1e-12);
}

TEST(Readiness, BankSmallerThanQuotaIsAProblemNotAFigure) {
  const Readiness r = readiness({{"Questões de Mecânica Básica", std::vector<double>(2, 1.0), 3}}, 1, 2);
  EXPECT_EQ(r.shown, 0.0);
  EXPECT_NE(r.problem.find("Questões de Mecânica Básica"), std::string::npos);
  EXPECT_EQ(readinessExplanation(r), r.problem);
}

struct CoverageCase {
  int seen;
  double recall;
  double shown;
  bool capped;
};

class CoverageCap : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(CoverageCap, NeverEightyPercentBelowSixtyPercentSeen) {
  const CoverageCase c = GetParam();
  const Readiness r = readiness({{"T", std::vector<double>(100, c.recall), 30}}, 20, c.seen);
  EXPECT_NEAR(r.shown, c.shown, 1e-3);
  EXPECT_EQ(r.capped, c.capped);
  EXPECT_LE(r.shown, r.probability);
  const std::string why = readinessExplanation(r);
  EXPECT_EQ(why.find("abaixo de 80 %") != std::string::npos, c.seen < 60) << why;
  if (c.seen < 60) {
    EXPECT_NE(why.find("Faltam " + std::to_string(60 - c.seen)), std::string::npos) << why;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CoverageCap,
                         ::testing::Values(CoverageCase{0, 1.0, kReadinessCap, true},
                                           CoverageCase{59, 1.0, kReadinessCap, true},
                                           CoverageCase{60, 1.0, 1.0, false},
                                           CoverageCase{59, 0.5, 0.0494, false},  // already low: untouched
                                           CoverageCase{100, 1.0, 1.0, false}));

}  // namespace
