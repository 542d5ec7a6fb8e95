// Positions held in memory, for files whose points come in no order that can be measured as read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "injplot/measures/positions.h"

namespace injplot {

// Holds the positions of points that come in any order, each position once: now and then the
// points added since the last time are sorted and merged into the positions held, so that memory
// stays within twice 40 bytes a distinct position, and twice 32 a distinct position and diameter
// (to tell repeats from a design's size classes), however often positions repeat. Masses of one
// position are added in the order the points came.
class PositionStore {
 public:
  // Throws std::bad_alloc.
  void add(const PointMass& point);
  // The distinct positions in `order`; the store is left empty. Throws std::bad_alloc.
  std::vector<Position> take(const AxisOrder& order);

 private:
  struct Kept {
    Point point;
    std::uint64_t diameter;  // diameter_key
  };
  void merge();
  void merge_kept();

  std::vector<Position> held_;
  std::size_t merged_ = 0;  // held_ up to here is sorted, each position once
  std::vector<Kept> kept_;  // each position and diameter, in the same way
  std::size_t kept_merged_ = 0;
};

}  // namespace injplot
