#pragma once
// What the learner's report states from the record: accuracy per subject over every exam answer
// (simulados, subject exams and reviews; games are play, not exams) and every finished simulado.
// The readiness, the notebook's size and the unread topics come from elsewhere and are added by
// the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/learner_record.h"

namespace vl::study {

struct SubjectAccuracy {
  std::string table;  // the question table ("Questões de Legislação")
  int answered = 0;
  int right = 0;
};

struct LearnerReport {
  std::string learnerName;
  std::int64_t madeMs = 0;
  std::vector<SubjectAccuracy> subjects;  // by table name
  std::vector<AttemptSummary> simulados;  // finished ones, oldest first
  std::optional<double> readiness;        // 0..1 under readinessRule
  std::string readinessRule;
  std::optional<int> notebookSize;
  std::vector<std::string> unreadTopics;  // titles, in contents order
};

std::vector<SubjectAccuracy> subjectAccuracy(LearnerRecord &record);

// The report's parts that the record holds.
LearnerReport collectReport(LearnerRecord &record, const std::string &learnerName, std::int64_t nowMs);

}  // namespace vl::study
