#include "study/progress/study_plan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "study/memory/local_day.h"

namespace vl::study {

namespace {

// The subject the learner would lose most points on: the lowest expected share right, the
// larger quota first among equals (the rule's subjects only, when one is chosen).
const SubjectProgress *weakestSubject(const ProgressFigures &f) {
  const SubjectProgress *weakest = nullptr;
  for (const SubjectProgress &s : f.subjects)
    if (s.bank > 0 && (!weakest || s.meanRecall < weakest->meanRecall)) weakest = &s;
  return weakest;
}

int daysSinceLastSimulado(const ProgressFigures &f, std::int64_t nowMs) {
  if (f.simulados.empty()) return -1;
  return int(localDay(nowMs) - localDay(f.simulados.back().startedMs));
}

}  // namespace

int simuladoInterval(int daysLeft) { return std::clamp(daysLeft / 8, 1, 7); }

StudyPlan planToday(const PlanInput &in) {
  StudyPlan plan;
  const ProgressFigures &f = *in.figures;
  plan.daysLeft = std::max(in.daysLeft, 0);
  plan.dueReviews = f.dueToday();
  if (const SubjectProgress *weakest = weakestSubject(f)) {
    plan.weakestSubject = weakest->table;
    if (const auto topics = in.subjectTopics.find(weakest->table); topics != in.subjectTopics.end())
      for (const std::string &topic : topics->second) {
        if (in.isRead && in.isRead(topic)) continue;
        if (int(plan.unreadTopics.size()) < kTopicsInPlan)
          plan.unreadTopics.push_back(topic);
        else
          ++plan.unreadTopicsLeft;
      }
  }
  int unseen = 0;
  for (const SubjectProgress &s : f.subjects) unseen += s.bank - s.seen;
  const int daysToStudy = std::max(plan.daysLeft, 1);  // the exam day itself only when it is today
  plan.newQuestions = (unseen + daysToStudy - 1) / daysToStudy;
  plan.simuladoEvery = simuladoInterval(plan.daysLeft);
  const int since = daysSinceLastSimulado(f, in.nowMs);
  plan.simuladoToday = plan.daysLeft > 0 && (since < 0 || since >= plan.simuladoEvery);
  return plan;
}

std::optional<std::int64_t> parseIsoDay(const std::string &text) {
  int y = 0;
  unsigned m = 0, d = 0;
  char tail = 0;
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date).time_since_epoch().count();
}

std::string isoDayText(std::int64_t day) {
  const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
  return text;
}

}  // namespace vl::study
