#pragma once
// Readiness: the chance of passing a simulado of one rule set today. Each subject gives its quota
// of questions drawn at random, without repetition, from its bank, as the exam draws them; each
// question is answered right with the learner's recall of it. The number of right answers is
// computed exactly (no sampling), subject by subject, and the subjects' counts are added up
// against the pass mark.
#include <string>
#include <vector>

namespace vl::study {

struct SubjectRecall {
  std::string table;
  std::vector<double> recall;  // one chance (0..1) per question of the subject's bank
  int quota = 0;
};

// Element k: the chance of exactly k right answers among `quota` questions drawn at random,
// without repetition, from questions answered right with the chances in `recall`. Empty when the
// bank holds fewer questions than the quota.
std::vector<double> rightAnswersDistribution(const std::vector<double> &recall, int quota);

// The distribution of a sum of independent counts.
std::vector<double> addCounts(const std::vector<double> &a, const std::vector<double> &b);

// The chance of at least `passMark` right answers over all subjects; 0 when a subject's bank is
// smaller than its quota.
double passProbability(const std::vector<SubjectRecall> &subjects, int passMark);

// Below this share of the bank seen, readiness is never shown at 80 % or more: what the learner
// has not met is only guessed.
inline constexpr double kCoverageForHighReadiness = 0.6;
inline constexpr double kReadinessCap = 0.79;

struct Readiness {
  double probability = 0;  // the model's figure
  double shown = 0;        // the figure shown: capped while the coverage is short
  bool capped = false;     // the cap lowered the figure
  int seen = 0;            // questions of the rule's bank the learner has answered
  int bank = 0;            // questions of the rule's bank
  std::string problem;     // Portuguese (UTF-8): why no figure can be given; empty when it can
  double coverage() const { return bank > 0 ? double(seen) / bank : 0.0; }
};

Readiness readiness(const std::vector<SubjectRecall> &subjects, int passMark, int seen);

// The text under the figure (Portuguese, UTF-8): what it means, and why it is capped when it is.
std::string readinessExplanation(const Readiness &r);

}  // namespace vl::study
