#include "study/memory/fsrs.h"

#include <algorithm>
#include <cmath>

namespace vl::study::fsrs {

namespace {

constexpr double kMinStability = 0.001;
constexpr double kMinDifficulty = 1.0;
constexpr double kMaxDifficulty = 10.0;
constexpr int kMaxInterval = 36500;

double decay(const Parameters &p) { return -p.w[20]; }

// Chosen so that recall is exactly 90 % when the elapsed time equals the stability.
double factorOf(const Parameters &p) { return std::pow(0.9, 1.0 / decay(p)) - 1.0; }

// The defaults' factor is worked out once: the notebook replays thousands of answers at a time.
double factor(const Parameters &p) {
  static const double defaultFactor = factorOf(defaultParameters());
  return &p == &defaultParameters() ? defaultFactor : factorOf(p);
}

double intervalPerStability(double desiredRetention, const Parameters &p) {
  return (std::pow(desiredRetention, 1.0 / decay(p)) - 1.0) / factor(p);
}

double grade(Rating rating) { return double(int(rating)); }

double clampDifficulty(double d) { return std::clamp(d, kMinDifficulty, kMaxDifficulty); }

double initialDifficulty(Rating rating, const Parameters &p) {
  return p.w[4] - std::exp(p.w[5] * (grade(rating) - 1.0)) + 1.0;
}

double nextDifficulty(double d, Rating rating, const Parameters &p) {
  const double delta = -p.w[6] * (grade(rating) - 3.0);
  const double damped = d + (10.0 - d) * delta / 9.0;  // smaller steps near the top
  // Mean reversion towards the difficulty of a first Easy, unclamped.
  return clampDifficulty(p.w[7] * initialDifficulty(Rating::Easy, p) + (1.0 - p.w[7]) * damped);
}

double sameDayStability(double s, Rating rating, const Parameters &p) {
  double increase = std::exp(p.w[17] * (grade(rating) - 3.0 + p.w[18])) * std::pow(s, -p.w[19]);
  if (rating >= Rating::Good) increase = std::max(increase, 1.0);
  return std::max(s * increase, kMinStability);
}

double forgetStability(MemoryState m, double r, const Parameters &p) {
  const double longTerm = p.w[11] * std::pow(m.difficulty, -p.w[12]) * (std::pow(m.stability + 1.0, p.w[13]) - 1.0) *
                          std::exp((1.0 - r) * p.w[14]);
  const double shortTerm = m.stability / std::exp(p.w[17] * p.w[18]);
  return std::min(longTerm, shortTerm);
}

double recallStability(MemoryState m, double r, Rating rating, const Parameters &p) {
  const double hardPenalty = rating == Rating::Hard ? p.w[15] : 1.0;
  const double easyBonus = rating == Rating::Easy ? p.w[16] : 1.0;
  return m.stability * (1.0 + std::exp(p.w[8]) * (11.0 - m.difficulty) * std::pow(m.stability, -p.w[9]) *
                                  (std::exp((1.0 - r) * p.w[10]) - 1.0) * hardPenalty * easyBonus);
}

}  // namespace

const Parameters &defaultParameters() {
  static const Parameters p{{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
                             1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542}};
  return p;
}

double retrievability(double stabilityDays, double elapsedDays, const Parameters &p) {
  const double s = std::max(stabilityDays, kMinStability);
  return std::pow(1.0 + factor(p) * std::max(elapsedDays, 0.0) / s, decay(p));
}

MemoryState initial(Rating rating, const Parameters &p) {
  return {std::max(p.w[std::size_t(int(rating) - 1)], kMinStability), clampDifficulty(initialDifficulty(rating, p))};
}

MemoryState next(MemoryState state, double elapsedDays, Rating rating, const Parameters &p) {
  MemoryState out;
  if (elapsedDays < 1.0) {
    out.stability = sameDayStability(state.stability, rating, p);
  } else {
    const double r = retrievability(state.stability, elapsedDays, p);
    const double s = rating == Rating::Again ? forgetStability(state, r, p) : recallStability(state, r, rating, p);
    out.stability = std::max(s, kMinStability);
  }
  out.difficulty = nextDifficulty(state.difficulty, rating, p);
  return out;
}

double intervalDays(double stability, double desiredRetention, const Parameters &p) {
  static const double defaultRatio = intervalPerStability(0.9, defaultParameters());
  const bool defaults = &p == &defaultParameters() && desiredRetention == 0.9;
  return stability * (defaults ? defaultRatio : intervalPerStability(desiredRetention, p));
}

int scheduledDays(double stability, double desiredRetention, const Parameters &p) {
  const double days = std::round(intervalDays(stability, desiredRetention, p));
  return int(std::clamp(days, 1.0, double(kMaxInterval)));
}

}  // namespace vl::study::fsrs
