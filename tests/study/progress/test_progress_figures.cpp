// The figures of the progress page and today's plan, from answers whose times are known.
#include <gtest/gtest.h>

#include <chrono>

#include "study/memory/local_day.h"
#include "study/progress/progress_figures.h"
#include "study/progress/study_plan.h"

namespace {

using namespace vl::study;

constexpr std::int64_t kDayMs = 86400000;

// Noon of a local day, as milliseconds.
std::int64_t noonOf(std::int64_t day) { return localDayStartMs(day) + kDayMs / 2; }

const std::int64_t kToday = *parseIsoDay("2026-12-16");  // a Wednesday
const std::int64_t kNow = noonOf(kToday);

QuestionPool bank() {
  return {{"Questões de Legislação", {"L1", "L2", "L3", "L4"}}, {"Questões de Sinalização", {"S1", "S2"}}};
}

ItemAnswer answer(const char *table, const char *id, std::int64_t daysAgo, bool right) {
  return {{table, id}, false, noonOf(kToday - daysAgo), right};
}

TEST(ProgressFigures, SubjectsWeeksAndLateAnswers) {
  const std::vector<ItemAnswer> answers{
      answer("Questões de Legislação", "L1", 40, false),  // seen, but older than 30 days
      answer("Questões de Legislação", "L1", 2, true),
      answer("Questões de Legislação", "L2", 1, false),
      answer("Questões de Sinalização", "S1", 0, true),
      {{"Placas de regulamentação", "R-1"}, true, noonOf(kToday), false},  // a sign item: no subject
      {{"Questões de Sinalização", "S2"}, false, kNow + kDayMs, true},     // after now: a clock set back
  };
  const ProgressFigures f = computeProgress(answers, {}, bank(), nullptr, kNow);
  EXPECT_EQ(f.answers, 5);
  ASSERT_EQ(f.subjects.size(), 2u);
  const SubjectProgress &law = f.subjects[0];
  EXPECT_EQ(law.table, "Questões de Legislação");
  EXPECT_EQ(law.bank, 4);
  EXPECT_EQ(law.seen, 2);
  EXPECT_EQ(law.recentAnswers, 2);
  EXPECT_EQ(law.recentRight, 1);
  EXPECT_DOUBLE_EQ(f.subjects[1].seenShare(), 0.5);
  EXPECT_DOUBLE_EQ(f.subjects[1].recentRightShare(), 1.0);
  // Weeks start on Monday: 14/12 holds today's and the last two days' answers (L2 was Tuesday,
  // L1 Monday), the sign's too; the answer of 40 days ago lies in an earlier week.
  ASSERT_EQ(f.weeks.size(), std::size_t(kWeeksShown));
  EXPECT_EQ(f.weeks.back().firstDay, *parseIsoDay("2026-12-14"));
  EXPECT_EQ(f.weeks.back().answers, 4);
  EXPECT_EQ(f.weeks.back().right, 2);
  int total = 0;
  for (const WeekProgress &w : f.weeks) total += w.answers;
  EXPECT_EQ(total, 5);
  // Every item answered wrong is in the notebook (L1 is not stable yet after one right answer),
  // due within the next days; those answered only right are not.
  int due = 0;
  for (int n : f.dueByDay) due += n;
  EXPECT_EQ(due, 3);
}

TEST(ProgressFigures, NoAnswersGiveGuessesAndEmptyFigures) {
  const SimuladoRule rule{"R", 3, 2, 60, false, {{"Questões de Legislação", 2}, {"Questões de Sinalização", 1}}};
  const ProgressFigures f = computeProgress({}, {}, bank(), &rule, kNow);
  EXPECT_EQ(f.answers, 0);
  for (const SubjectProgress &s : f.subjects) EXPECT_DOUBLE_EQ(s.meanRecall, kGuessChance);
  // Three guesses, two needed: 3 p^2 (1-p) + p^3 with p = 1/4.
  EXPECT_NEAR(f.readiness.probability, 3 * 0.0625 * 0.75 + 0.015625, 1e-12);
  EXPECT_EQ(f.readiness.seen, 0);
  EXPECT_EQ(f.readiness.bank, 6);
}

TEST(ProgressFigures, MissingTableIsAProblem) {
  const SimuladoRule rule{"R", 2, 1, 60, false, {{"Questões de Mecânica Básica", 2}}};
  const ProgressFigures f = computeProgress({}, {}, bank(), &rule, kNow);
  EXPECT_FALSE(f.readiness.problem.empty());
  EXPECT_EQ(f.readiness.shown, 0.0);
}

TEST(ProgressFigures, SimuladosOldestFirstInterruptedLeftOut) {
  std::vector<AttemptSummary> newestFirst(3);
  newestFirst[0] = {3, AttemptMode::Simulado, "Nacional", noonOf(kToday), noonOf(kToday), 30, 22, true};
  newestFirst[1] = {2, AttemptMode::Simulado, "Nacional", noonOf(kToday - 1), std::nullopt, 30, 5, std::nullopt};
  newestFirst[2] = {1, AttemptMode::Simulado, "Nacional", noonOf(kToday - 3), noonOf(kToday - 3), 30, 15, false};
  newestFirst[0].passMark = newestFirst[2].passMark = 20;
  const ProgressFigures f = computeProgress({}, newestFirst, bank(), nullptr, kNow);
  ASSERT_EQ(f.simulados.size(), 2u);
  EXPECT_EQ(f.simulados[0].right, 15);
  EXPECT_FALSE(f.simulados[0].passed);
  EXPECT_EQ(f.simulados[1].right, 22);
  EXPECT_EQ(f.simulados[1].passMark, 20);
}

TEST(ProgressFigures, SeenQuestionsCountByTheirRecall) {
  // Right once today: the retrievability is near 1, but one right answer shows only 2 in 3; a
  // question never seen keeps the guess pulled from the first answers.
  std::vector<ItemAnswer> answers;
  for (const char *id : {"L1", "L2", "L3"}) answers.push_back(answer("Questões de Legislação", id, 0, true));
  const ProgressFigures f = computeProgress(answers, {}, bank(), nullptr, kNow);
  const SubjectProgress &law = f.subjects[0];
  EXPECT_NEAR(law.unseenRecall, unseenChance(3, 3), 1e-12);
  EXPECT_NEAR(law.unseenRecall, (3 + 2.5) / 13, 1e-12);
  EXPECT_NEAR(law.meanRecall, (3 * rightChance(2.0 / 3) + law.unseenRecall) / 4, 1e-12);
  // Answered wrong a moment ago: the answer was just shown, yet it counts as 1 in 3.
  const auto memories = replayAnswers({answer("Questões de Legislação", "L1", 0, false)}, kNow);
  ASSERT_EQ(memories.size(), 1u);
  EXPECT_GT(recallNow(memories[0], kNow), 0.9);
  EXPECT_NEAR(seenRecall(memories[0], kNow), 1.0 / 3, 1e-12);
}

TEST(StudyPlan, SimuladoIntervalBySizeOfDaysLeft) {
  const std::pair<int, int> cases[] = {{0, 1}, {3, 1}, {15, 1}, {16, 2}, {40, 5}, {56, 7}, {365, 7}};
  for (const auto &[days, every] : cases) EXPECT_EQ(simuladoInterval(days), every) << days;
}

TEST(StudyPlan, WeakestSubjectsUnreadTopicsAndSimulado) {
  ProgressFigures f = computeProgress({answer("Questões de Legislação", "L1", 0, true)}, {}, bank(), nullptr, kNow);
  f.simulados.push_back({noonOf(kToday - 2), 20, 30, 20, true, "Nacional"});
  f.dueByDay[0] = 3;
  PlanInput in;
  in.figures = &f;
  in.daysLeft = 20;  // a simulado every 2 days: the last was 2 days ago
  in.subjectTopics["Questões de Sinalização"] = {"SIN1", "SIN2", "SIN3", "SIN4", "SIN5", "SIN6", "SIN7", "SIN8"};
  in.isRead = [](const std::string &t) { return t == "SIN2"; };
  in.nowMs = kNow;
  const StudyPlan plan = planToday(in);
  EXPECT_EQ(plan.dueReviews, 3);
  EXPECT_EQ(plan.weakestSubject, "Questões de Sinalização");  // never answered: the guess
  EXPECT_EQ(plan.unreadTopics, (std::vector<std::string>{"SIN1", "SIN3", "SIN4", "SIN5", "SIN6"}));
  EXPECT_EQ(plan.unreadTopicsLeft, 2);
  EXPECT_EQ(plan.newQuestions, 1);  // 5 unseen over 20 days, rounded up
  EXPECT_EQ(plan.simuladoEvery, 2);
  EXPECT_TRUE(plan.simuladoToday);
  in.daysLeft = 40;  // every 5 days: not yet
  EXPECT_FALSE(planToday(in).simuladoToday);
  in.daysLeft = 0;  // the exam is today: everything left, no simulado
  EXPECT_EQ(planToday(in).newQuestions, 5);
  EXPECT_FALSE(planToday(in).simuladoToday);
}

TEST(StudyPlan, ExamDateText) {
  EXPECT_EQ(parseIsoDay("1970-01-02"), 1);
  EXPECT_EQ(isoDayText(*parseIsoDay("2028-02-29")), "2028-02-29");
  for (const char *bad : {"", "2027-02-29", "2026-13-01", "2026-1-01", "2026-01-01x", "abcd-ef-gh", "2026/01/01"})
    EXPECT_FALSE(parseIsoDay(bad).has_value()) << bad;
}

}  // namespace
