#pragma once
// The FSRS memory model (Free Spaced Repetition Scheduler), version 6, with its published default
// parameters (21 weights, trained on the open review-log benchmark). A learner's memory of one
// item is its stability (days until recall falls to 90 %) and difficulty (1..10).
//
// The program rates a right answer Good and a wrong one Again; Hard and Easy exist for the model's
// completeness and are never given by the program. Elapsed time is counted in whole days.
#include <array>

namespace vl::study::fsrs {

struct MemoryState {
  double stability = 0;   // days
  double difficulty = 0;  // 1..10
};

enum class Rating { Again = 1, Hard, Good, Easy };

struct Parameters {
  std::array<double, 21> w;
};

// FSRS-6 defaults.
const Parameters &defaultParameters();

// The probability of recall `elapsedDays` after the last review of an item of that stability.
double retrievability(double stabilityDays, double elapsedDays, const Parameters &p = defaultParameters());

// The memory after the first answer of an item.
MemoryState initial(Rating rating, const Parameters &p = defaultParameters());

// The memory after a later answer, `elapsedDays` after the previous one. Under one day the
// model's own same-day step applies (the notebook never asks for it: it does not count a second
// answer on the same day).
MemoryState next(MemoryState state, double elapsedDays, Rating rating, const Parameters &p = defaultParameters());

// The time until recall falls to `desiredRetention`, in days (not rounded).
double intervalDays(double stability, double desiredRetention = 0.9, const Parameters &p = defaultParameters());

// The interval as scheduled: whole days, at least 1, at most 36,500.
int scheduledDays(double stability, double desiredRetention = 0.9, const Parameters &p = defaultParameters());

}  // namespace vl::study::fsrs
