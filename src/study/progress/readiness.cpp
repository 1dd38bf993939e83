#include "study/progress/readiness.h"

#include <algorithm>
#include <cmath>

namespace vl::study {

// A uniform draw of `quota` questions out of n is the same as walking the bank once and taking
// each question with the chance (still to take) / (still to walk). The state is the number taken
// and, among them, the number right; every entry stays a probability, so nothing overflows.
std::vector<double> rightAnswersDistribution(const std::vector<double> &recall, int quota) {
  const std::size_t n = recall.size();
  if (quota < 0 || std::size_t(quota) > n) return {};
  const std::size_t q = std::size_t(quota);
  // state[taken][right], flattened
  std::vector<double> state((q + 1) * (q + 1), 0.0), next(state.size());
  state[0] = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = std::clamp(recall[i], 0.0, 1.0);
    const std::size_t left = n - i;
    std::fill(next.begin(), next.end(), 0.0);
    const std::size_t lowest = q > left ? q - left : 0;  // fewer taken cannot reach the quota
    for (std::size_t taken = lowest; taken <= std::min(q, i); ++taken) {
      const double take = double(q - taken) / double(left);
      for (std::size_t right = 0; right <= taken; ++right) {
        const double p = state[taken * (q + 1) + right];
        if (p == 0.0) continue;
        next[taken * (q + 1) + right] += p * (1.0 - take);
        if (taken < q) {
          next[(taken + 1) * (q + 1) + right + 1] += p * take * r;
          next[(taken + 1) * (q + 1) + right] += p * take * (1.0 - r);
        }
      }
    }
    state.swap(next);
  }
  return {state.begin() + std::ptrdiff_t(q * (q + 1)), state.end()};
}

std::vector<double> addCounts(const std::vector<double> &a, const std::vector<double> &b) {
  if (a.empty() || b.empty()) return {};
  std::vector<double> sum(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) sum[i + j] += a[i] * b[j];
  return sum;
}

double passProbability(const std::vector<SubjectRecall> &subjects, int passMark) {
  std::vector<double> total{1.0};
  for (const SubjectRecall &s : subjects) {
    total = addCounts(total, rightAnswersDistribution(s.recall, s.quota));
    if (total.empty()) return 0.0;
  }
  double pass = 0.0;
  for (std::size_t k = std::size_t(std::max(passMark, 0)); k < total.size(); ++k) pass += total[k];
  return std::clamp(pass, 0.0, 1.0);
}

Readiness readiness(const std::vector<SubjectRecall> &subjects, int passMark, int seen) {
  Readiness r;
  r.seen = seen;
  for (const SubjectRecall &s : subjects) {
    r.bank += int(s.recall.size());
    if (std::size_t(std::max(s.quota, 0)) > s.recall.size() && r.problem.empty())
      r.problem = "O módulo tem " + std::to_string(s.recall.size()) + " questões em \"" + s.table +
                  "\", menos que as " + std::to_string(s.quota) + " que o simulado pede.";
  }
  r.seen = std::clamp(seen, 0, r.bank);
  if (!r.problem.empty()) return r;
  r.probability = passProbability(subjects, passMark);
  r.shown = r.probability;
  if (r.coverage() < kCoverageForHighReadiness && r.shown > kReadinessCap) {
    r.shown = kReadinessCap;
    r.capped = true;
  }
  return r;
}

std::string readinessExplanation(const Readiness &r) {
  if (!r.problem.empty()) return r.problem;
  const std::string percent = std::to_string(int(std::lround(kCoverageForHighReadiness * 100))) + " %";
  std::string text = "Chance de passar hoje num simulado desta regra, pelo que você lembra de cada questão.";
  if (r.coverage() < kCoverageForHighReadiness) {
    const int needed = int(std::ceil(kCoverageForHighReadiness * r.bank - 1e-9)) - r.seen;
    text += " Você viu " + std::to_string(r.seen) + " de " + std::to_string(r.bank) +
            " questões do banco: enquanto não tiver visto " + percent +
            ", a estimativa fica abaixo de 80 %, porque o resto é só suposição. Faltam " + std::to_string(needed) +
            (needed == 1 ? " questão." : " questões.");
  }
  return text;
}

}  // namespace vl::study
