#pragma once
// The figures of "Meu progresso", computed from the learner's answers and simulados and from the
// module's question bank: per subject the share of the bank seen and the share answered right in
// the last 30 days, the right answers per week, the simulado history, the notebook's reviews due
// in the next 14 days, and the readiness for one rule set.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "study/memory/item_memory.h"
#include "study/progress/readiness.h"
#include "study/record_types.h"
#include "study/simulado_draw.h"
#include "study/simulado_rule.h"

namespace vl::study {

class LearnerRecord;

inline constexpr int kRecentDays = 30;
inline constexpr int kWeeksShown = 12;
inline constexpr int kDueDaysShown = 14;
// The chance of a right answer by guessing among four alternatives.
inline constexpr double kGuessChance = 0.25;

struct SubjectProgress {
  std::string table;
  int bank = 0;           // questions of the subject in the module
  int seen = 0;           // of them, answered at least once
  int recentAnswers = 0;  // answers in the last 30 days
  int recentRight = 0;
  double unseenRecall = kGuessChance;  // the cautious guess for a question never answered
  double meanRecall = 0;               // the expected share right over the whole bank today
  double seenShare() const { return bank > 0 ? double(seen) / bank : 0.0; }
  double recentRightShare() const { return recentAnswers > 0 ? double(recentRight) / recentAnswers : 0.0; }
};

struct WeekProgress {
  std::int64_t firstDay = 0;  // local day number of its Monday
  int answers = 0;
  int right = 0;
};

struct SimuladoPoint {
  std::int64_t startedMs = 0;
  int right = 0;
  int questions = 0;
  int passMark = 0;
  bool passed = false;
  std::string rule;
};

struct ProgressFigures {
  int answers = 0;                            // every answer counted (questions and signs)
  std::vector<SubjectProgress> subjects;      // in the order of the bank
  std::vector<WeekProgress> weeks;            // the last 12 weeks, the current one last
  std::vector<SimuladoPoint> simulados;       // handed in with a verdict, oldest first
  std::array<int, kDueDaysShown> dueByDay{};  // reviews due today (the late ones too) and after
  int dueToday() const { return dueByDay[0]; }
  Readiness readiness;  // for the chosen rule; empty without one
  bool hasRule = false;
};

// The learner's chance to answer a question right today: its recall, and a guess when forgotten.
double rightChance(double recall);

// The recall of a question answered before: its FSRS retrievability now, but never above what its
// own answers show ((right + 1) / (answers + 2)): a question just answered wrong, whose answer was
// shown a moment ago, is not taken as known.
double seenRecall(const ItemMemory &item, std::int64_t nowMs);

// The cautious guess for questions never answered in a subject: the learner's first answers of
// the subject, pulled towards a pure guess as if ten more first answers had been guesses.
double unseenChance(int firstAnswers, int firstRight);

// `bank`: the question IDs of every subject (question table). `rule`: the rule set whose
// readiness is wanted, or null.
ProgressFigures computeProgress(const std::vector<ItemAnswer> &answers, const std::vector<AttemptSummary> &simulados,
                                const QuestionPool &bank, const SimuladoRule *rule, std::int64_t nowMs);
ProgressFigures computeProgress(LearnerRecord &record, const QuestionPool &bank, const SimuladoRule *rule,
                                std::int64_t nowMs);

}  // namespace vl::study
