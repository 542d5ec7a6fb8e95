// The distinct positions of a file's points, each with how many points stand there and their mass flow.
#include "injplot/measures/distinct_positions.h"

#include <cstring>
#include <new>

namespace injplot {
namespace {

std::uint64_t bits_of(double value) {
  if (value == 0.0) value = 0.0;  // -0 is +0
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A 64-bit mix (the finaliser of splitmix64) of the three coordinates' bits.
std::uint64_t hash_of(const Point& p) {
  std::uint64_t h = bits_of(p[0]) * 0x9E3779B97F4A7C15ull;
  h ^= bits_of(p[1]) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= bits_of(p[2]) + 0x85EBCA77C2B2AE63ull + (h << 6) + (h >> 2);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

}  // namespace

DistinctPositions::DistinctPositions() : index_(1024, empty) {}

// Tries the position of the previous point first, then probes the index from the point's hash
// until it meets the same position or a free slot, where a new position is put.
void DistinctPositions::add(const Point& p, double mass) {
  ++points_;
  if (size_ > 0) {
    Position& last = at(last_);
    if (last.point == p) {
      last.mass += mass;
      // A full count stays at its maximum instead of wrapping to 0; the mass is still added.
      if (last.count != empty) ++last.count;
      return;
    }
  }
  // The mask replaces a modulo because the size is a power of two: it starts at 1024 and doubles.
  const std::size_t mask = index_.size() - 1;
  for (std::size_t slot = hash_of(p) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t i = index_[slot];
    if (i == empty) {
      if (size_ >= empty) throw std::bad_alloc();  // more positions than the index can name
      // Blocks hold 32768 positions: when size_ reaches 32768 the shift gives 1, equal to the one
      // block held, and a second is made.
      if ((size_ >> block_bits) == blocks_.size()) blocks_.push_back(std::make_unique<Position[]>(block_mask + 1));
      Position& added = at(size_);
      added.point = p;
      for (double& coordinate : added.point) {
        if (coordinate == 0.0) coordinate = 0.0;
      }
      added.mass = mass;
      added.count = 1;
      index_[slot] = static_cast<std::uint32_t>(size_);
      last_ = size_++;
      // At most half the slots stay taken, so a probe always finds a free one: the 513th position
      // doubles 1024 slots to 2048.
      if (2 * size_ > index_.size()) grow_index();
      return;
    }
    Position& held = at(i);
    if (held.point == p) {
      held.mass += mass;
      if (held.count != empty) ++held.count;
      last_ = i;
      return;
    }
  }
}

void DistinctPositions::grow_index() {
  std::vector<std::uint32_t> grown(2 * index_.size(), empty);
  const std::size_t mask = grown.size() - 1;
  for (std::size_t i = 0; i < size_; ++i) {
    // The positions are already distinct, so a free slot is enough and no points are compared.
    std::size_t slot = hash_of(at(i).point) & mask;
    while (grown[slot] != empty) slot = (slot + 1) & mask;
    grown[slot] = static_cast<std::uint32_t>(i);
  }
  index_.swap(grown);
}

void DistinctPositions::finish() {
  index_.clear();
  index_.shrink_to_fit();
}

}  // namespace injplot
