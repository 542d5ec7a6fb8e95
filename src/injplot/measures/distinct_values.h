// The distinct values one coordinate takes over a file's positions: the columns of a grid.
#pragma once

#include <cstddef>
#include <vector>

namespace injplot {

// Gathers values in any order and keeps each once, sorted; -0 and +0 are one value. Memory is 8
// bytes a distinct value and as much again at most for values not yet merged. Values that
// repeat the one before, or come in the order of the values held (a row of a grid after the
// first), cost a comparison each.
class DistinctValues {
 public:
  // Throws std::bad_alloc.
  void add(double value);
  // Merges what is pending: call before values(). Throws std::bad_alloc.
  void finish();
  // Sorted, each once.
  const std::vector<double>& values() const { return sorted_; }

 private:
  void merge();

  std::vector<double> sorted_;
  std::vector<double> pending_;
  double last_ = 0.0;
  bool any_ = false;
  std::size_t hint_ = 0;  // where the value after the last one found would stand in sorted_
};

}  // namespace injplot
