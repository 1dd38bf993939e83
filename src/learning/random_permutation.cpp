#include "learning/random_permutation.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace vl {

PermutationError::PermutationError() : std::runtime_error("Erro na geração aleatória de placa.") {}

QList<int> RandomPermutation(int n, std::mt19937 &random) {
  QList<int> out;
  if (n <= 0) return out;
  out.reserve(n);
  std::vector<bool> used(size_t(n), false);
  const long randomPart = std::lrint(0.9 * n);  // half to even in the default rounding mode
  std::uniform_int_distribution<int> draw(0, n - 1);
  int lowestFree = 0;
  for (int i = 0; i < n; ++i) {
    int value = -1;
    if (i <= randomPart && i != n - 1) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      for (int tries = 0;; ++tries) {
        const int r = draw(random);
        if (!used[size_t(r)]) {
          value = r;
          break;
        }
        if (tries % 256 == 255 && std::chrono::steady_clock::now() > deadline) throw PermutationError();
      }
    } else {
      while (lowestFree < n && used[size_t(lowestFree)]) ++lowestFree;
      if (lowestFree >= n) throw PermutationError();
      value = lowestFree;
    }
    used[size_t(value)] = true;
    out.append(value + 1);
  }
  return out;
}

}  // namespace vl
