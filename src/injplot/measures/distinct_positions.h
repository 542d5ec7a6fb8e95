// The distinct positions of a file's points, each with how many points stand there and their mass flow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "injplot/reading/geometry.h"

namespace injplot {

struct Position {
  Point point;
  double mass = 0.0;        // the mass flow of every point at this position
  std::uint32_t count = 0;  // points at this position (at most 2^32 - 1 are told apart)
};

// Positions in the order of their first point. Memory is 40 bytes per distinct position in
// blocks that never move, and 8 to 16 for a hash index, however many points repeat them; -0
// and +0 are one coordinate.
class DistinctPositions {
 public:
  DistinctPositions();

  // Adds a point of `mass` at `p` (finite coordinates). Throws std::bad_alloc.
  void add(const Point& p, double mass);

  std::size_t size() const { return size_; }
  const Position& operator[](std::size_t i) const { return blocks_[i >> block_bits][i & block_mask]; }
  // The points added, repeated ones included.
  std::size_t points() const { return points_; }
  // Frees the index; add() may no longer be called, but everything else works as before.
  void finish();

 private:
  static constexpr int block_bits = 15;
  static constexpr std::size_t block_mask = (std::size_t{1} << block_bits) - 1;
  static constexpr std::uint32_t empty = 0xFFFFFFFF;

  Position& at(std::size_t i) { return blocks_[i >> block_bits][i & block_mask]; }
  void grow_index();

  std::vector<std::unique_ptr<Position[]>> blocks_;
  std::size_t size_ = 0;
  std::size_t points_ = 0;
  std::vector<std::uint32_t> index_;  // open addressing, linear probing; `empty` marks a free slot
  std::size_t last_ = 0;              // the position added to last: a run of points at one place skips the index
};

}  // namespace injplot
