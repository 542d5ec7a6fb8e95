// The smallest distance between two positions that come one after another in an order, found as
// they come.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "injplot/measures/positions.h"

namespace injplot {

// Sweeps along the order's primary axis. A row (positions of one primary coordinate) comes
// sorted along the secondary axis; the sweep keeps the rows within the smallest distance found
// so far behind the one it is in, and compares each position with those of them that can be
// closer: in its row the ones just before it, in each row behind a few about its secondary
// coordinate, found by a cursor that only moves forward. A grid's rows then hold two rows'
// points, and each position is compared with a handful. The distance is exact for any set;
// when the positions are such that the comparisons grow beyond `comparisons_per_position` for
// each position on average (plus a fixed allowance), the sweep gives up.
class NearestSweep {
 public:
  explicit NearestSweep(const AxisOrder& order, std::size_t comparisons_per_position = 64);

  // Adds the next position, distinct from and after every one before it. Throws std::bad_alloc.
  void add(const Point& p);
  // The smallest distance between two positions added; none below two of them.
  std::optional<double> smallest() const;
  // The positions were too many within reach of each other: smallest() is no answer.
  bool gave_up() const { return gave_up_; }

 private:
  struct Row {
    double primary;
    std::vector<std::array<double, 2>> points;  // secondary and last coordinates
    std::size_t cursor = 0;                     // the first point that may be within reach
  };
  void start_row(double primary);

  AxisOrder order_;
  std::size_t allowance_;
  std::size_t positions_ = 0;
  std::size_t comparisons_ = 0;
  double best_;  // the smallest squared distance so far
  bool gave_up_ = false;
  std::deque<Row> rows_;  // the current row last
};

}  // namespace injplot
