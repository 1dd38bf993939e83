#pragma once
// A random ordering of 1..n, used for question and answer order and by the games.
#include <QList>

#include <random>
#include <stdexcept>

namespace vl {

class PermutationError : public std::runtime_error {
 public:
  PermutationError();
};

// Positions up to round(0.9 n) (and not the last) draw free values at random, with at most 500 ms
// of drawing per position; the remaining positions take the free values in ascending order.
QList<int> RandomPermutation(int n, std::mt19937 &random);

}  // namespace vl
