// The distinct values one coordinate takes over a file's positions: the columns of a grid.
#include "injplot/measures/distinct_values.h"

#include <algorithm>

namespace injplot {
namespace {

// Pending values are merged once there are this many, or as many as are held.
constexpr std::size_t least_batch = 4096;

}  // namespace

void DistinctValues::add(double value) {
  if (any_ && value == last_) return;
  any_ = true;
  last_ = value;
  // Step 1: the value where the last one found leaves off, or anywhere among those held.
  if (hint_ < sorted_.size() && sorted_[hint_] == value) {
    ++hint_;
    return;
  }
  const auto found = std::lower_bound(sorted_.begin(), sorted_.end(), value);
  if (found != sorted_.end() && *found == value) {
    hint_ = static_cast<std::size_t>(found - sorted_.begin()) + 1;
    return;
  }
  // Step 2: a value not held yet waits to be merged with others.
  pending_.push_back(value + 0.0);  // -0 becomes +0
  if (pending_.size() >= std::max(least_batch, sorted_.size())) merge();
}

void DistinctValues::merge() {
  if (pending_.empty()) return;
  std::sort(pending_.begin(), pending_.end());
  pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
  const std::size_t held = sorted_.size();
  sorted_.insert(sorted_.end(), pending_.begin(), pending_.end());
  std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<std::ptrdiff_t>(held), sorted_.end());
  sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
  pending_.clear();
  hint_ = 0;
}

void DistinctValues::finish() {
  merge();
  pending_.shrink_to_fit();
}

}  // namespace injplot
