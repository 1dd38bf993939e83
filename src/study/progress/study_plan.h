#pragma once
// Today's plan towards the exam day the learner entered: the notebook's due reviews, the topics
// of the weakest subject not read yet, new questions enough to see the whole bank in time, and a
// simulado every few days, more often as the day comes near.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "study/progress/progress_figures.h"

namespace vl::study {

// The learner's preference holding the exam date, "yyyy-mm-dd".
inline constexpr char kExamDatePreference[] = "progresso.data_prova";
inline constexpr int kTopicsInPlan = 5;

struct StudyPlan {
  int daysLeft = 0;  // 0: the exam is today
  int dueReviews = 0;
  std::string weakestSubject;             // empty when no subject is known
  std::vector<std::string> unreadTopics;  // topic IDs, at most kTopicsInPlan
  int unreadTopicsLeft = 0;               // unread topics of that subject beyond those
  int newQuestions = 0;                   // questions never answered, to take today
  int simuladoEvery = 0;                  // days between simulados
  bool simuladoToday = false;
};

struct PlanInput {
  const ProgressFigures *figures = nullptr;
  int daysLeft = 0;
  // The topics that explain each subject's questions, in module order; whether one is read.
  std::map<std::string, std::vector<std::string>> subjectTopics;
  std::function<bool(const std::string &topicId)> isRead;
  std::int64_t nowMs = 0;
};

// Days between simulados for the days left: about eight before the exam, at least one a week,
// at most one a day.
int simuladoInterval(int daysLeft);

// The plan for today; `daysLeft` must not be negative (a day past is the page's message).
StudyPlan planToday(const PlanInput &in);

// "yyyy-mm-dd" to a day count since 1970-01-01 (civil calendar); none for anything else.
std::optional<std::int64_t> parseIsoDay(const std::string &text);
std::string isoDayText(std::int64_t day);

}  // namespace vl::study
