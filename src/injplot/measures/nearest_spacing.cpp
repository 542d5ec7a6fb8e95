// The smallest distance between two points of a set, in O(n log n) time for every set.
//
// Points are put into cubic cells of side c. Any two points closer than c lie in the same or in
// neighbouring cells, so looking only there finds the closest pair, provided it is closer than
// c; a found distance below c proves that. The cell side starts from a pair known to exist
// (so the answer is at most c) and from the mean spacing; it is halved while a cell holds
// more than `crowded` points, which bounds the work, and doubled when the search proves
// nothing. A cube of side c whose points are all more than c / 2.05 apart holds at most
// (2.05 + 1)^3 * 6 / pi, about 54 of them, so a crowded cell shows a pair within c / 2.05 and
// the halved cells still find it.
#include "injplot/measures/nearest_spacing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace injplot {
namespace {

// The points of a sorted vector.
struct VectorPoints {
  const std::vector<Point>& points;
  std::size_t size() const { return points.size(); }
  const Point& operator[](std::size_t i) const { return points[i]; }
};

constexpr std::size_t crowded = 64;
// Cell coordinates are computed in floating point; this margin keeps a pair at distance c
// within neighbouring cells despite the rounding of the division.
constexpr double margin = 1.0001;
// Cells per axis stay far below 2^53, where the division's rounding would reach a whole cell.
constexpr double most_cells_per_axis = 4294967296.0;

double squared_distance(const Point& a, const Point& b) {
  const double dx = a[0] - b[0];
  const double dy = a[1] - b[1];
  const double dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// Cells of one side, packed into one 64-bit key whose numeric order is the cells' order
// axis by axis, so that a neighbour of each cell is found by a cursor that only moves forward.
template <class Points>
class CellGrid {
 public:
  // False when the cells would not fit into a key.
  bool set_up(const Points& points, const Extents& extents, double side) {
    side_ = side;
    int bits_used = 0;
    for (int axis = 0; axis < 3; ++axis) {
      origin_[axis] = extents[axis].min;
      const double cells = std::floor(extents[axis].extent() / side) + 1.0;
      if (!(cells <= most_cells_per_axis)) return false;
      count_[axis] = static_cast<std::int64_t>(cells);
      int bits = 0;
      while ((std::int64_t{1} << bits) < count_[axis]) ++bits;
      bits_[axis] = bits;
      bits_used += bits;
    }
    if (bits_used > 62) return false;
    shift_[2] = 0;
    shift_[1] = bits_[2];
    shift_[0] = bits_[2] + bits_[1];
    keys_.clear();
    keys_.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) keys_.push_back({key_of(points[i]), i});
    std::sort(keys_.begin(), keys_.end(), [](const KeyedPoint& a, const KeyedPoint& b) { return a.key < b.key; });
    return true;
  }

  std::size_t largest_cell() const {
    std::size_t largest = 0;
    for (std::size_t start = 0; start < keys_.size();) {
      std::size_t end = start;
      while (end < keys_.size() && keys_[end].key == keys_[start].key) ++end;
      largest = std::max(largest, end - start);
      start = end;
    }
    return largest;
  }

  // The smallest squared distance, below `best`, between points of the same or of
  // neighbouring cells.
  double closest_in_neighbouring_cells(const Points& points, double best) const {
    // The neighbours ahead of a cell in key order; the others see it as one of theirs.
    std::vector<std::array<int, 3>> offsets;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -1; dz <= 1; ++dz) {
          const std::array<int, 3> offset{dx, dy, dz};
          bool ahead = false;
          bool possible = true;
          for (int axis = 0; axis < 3; ++axis) {
            if (offset[axis] != 0 && count_[axis] == 1) possible = false;
          }
          for (int axis = 0; axis < 3; ++axis) {
            if (offset[axis] != 0) {
              ahead = offset[axis] > 0;
              break;
            }
          }
          if (ahead && possible) offsets.push_back(offset);
        }
      }
    }
    std::vector<std::size_t> cursors(offsets.size(), 0);

    for (std::size_t start = 0; start < keys_.size();) {
      const std::uint64_t key = keys_[start].key;
      std::size_t end = start;
      while (end < keys_.size() && keys_[end].key == key) ++end;
      for (std::size_t i = start; i < end; ++i) {
        for (std::size_t j = i + 1; j < end; ++j) {
          best = std::min(best, squared_distance(points[keys_[i].index], points[keys_[j].index]));
        }
      }
      for (std::size_t k = 0; k < offsets.size(); ++k) {
        std::uint64_t neighbour = 0;
        if (!neighbour_key(key, offsets[k], neighbour)) continue;
        std::size_t& cursor = cursors[k];
        while (cursor < keys_.size() && keys_[cursor].key < neighbour) ++cursor;
        for (std::size_t j = cursor; j < keys_.size() && keys_[j].key == neighbour; ++j) {
          for (std::size_t i = start; i < end; ++i) {
            best = std::min(best, squared_distance(points[keys_[i].index], points[keys_[j].index]));
          }
        }
      }
      start = end;
    }
    return best;
  }

 private:
  struct KeyedPoint {
    std::uint64_t key;
    std::size_t index;
  };

  std::uint64_t key_of(const Point& p) const {
    std::uint64_t key = 0;
    for (int axis = 0; axis < 3; ++axis) {
      auto cell = static_cast<std::int64_t>(std::floor((p[axis] - origin_[axis]) / side_));
      cell = std::clamp<std::int64_t>(cell, 0, count_[axis] - 1);
      key |= static_cast<std::uint64_t>(cell) << shift_[axis];
    }
    return key;
  }

  bool neighbour_key(std::uint64_t key, const std::array<int, 3>& offset, std::uint64_t& neighbour) const {
    neighbour = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const std::uint64_t mask = (std::uint64_t{1} << bits_[axis]) - 1;
      const auto cell = static_cast<std::int64_t>((key >> shift_[axis]) & mask) + offset[axis];
      if (cell < 0 || cell >= count_[axis]) return false;
      neighbour |= static_cast<std::uint64_t>(cell) << shift_[axis];
    }
    return true;
  }

  double side_ = 0.0;
  std::array<double, 3> origin_{};
  std::array<std::int64_t, 3> count_{};
  std::array<int, 3> bits_{};
  std::array<int, 3> shift_{};
  std::vector<KeyedPoint> keys_;
};

// For sets whose cells would not fit into a key (points apart by more than 2^32 spacings):
// a sweep along the axis of largest spread, correct for every set though not bounded in time.
double closest_by_sweep(std::vector<Point>& points, const Extents& extents, double best) {
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (extents[a].extent() > extents[axis].extent()) axis = a;
  }
  std::sort(points.begin(), points.end(), [axis](const Point& a, const Point& b) { return a[axis] < b[axis]; });
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const double d = points[j][axis] - points[i][axis];
      if (d * d >= best) break;
      best = std::min(best, squared_distance(points[i], points[j]));
    }
  }
  return best;
}

// The smallest distance between two of `points`, all distinct, at least two of them; `best` is
// the squared distance of a pair known to exist.
template <class Points>
double smallest_squared_distance(const Points& points, double best, const std::function<std::vector<Point>()>& copy) {
  Extents extents;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (int axis = 0; axis < 3; ++axis) extents[axis].add(points[i][axis]);
  }

  // Step 2: start from the mean spacing of points filling their box (twice it, so that a
  // regular grid is settled at once), but never above the known pair.
  double volume = 1.0;
  int dimensions = 0;
  for (const Range& range : extents) {
    if (range.extent() > 0.0) {
      volume *= range.extent();
      ++dimensions;
    }
  }
  const double known = std::sqrt(best) * margin;
  double side = 2.0 * std::pow(volume / static_cast<double>(points.size()), 1.0 / dimensions);
  if (!(side > 0.0) || !std::isfinite(side) || side > known) side = known;

  // Step 3: search, halving crowded cells and doubling cells too small to prove their answer.
  CellGrid<Points> grid;
  bool grown = false;
  for (;;) {
    if (!std::isfinite(side) || !grid.set_up(points, extents, side)) {
      std::vector<Point> copied = copy();
      return closest_by_sweep(copied, extents, best);
    }
    if (!grown && grid.largest_cell() > crowded) {
      side /= 2.0;
      continue;
    }
    best = grid.closest_in_neighbouring_cells(points, best);
    if (std::sqrt(best) * margin <= side) return best;
    side *= 2.0;
    grown = true;
  }
}

// Sorts the positions and drops each that repeats an earlier one; returns how many it dropped.
std::size_t drop_repeated(std::vector<Point>& points) {
  std::sort(points.begin(), points.end());
  const auto distinct_end = std::unique(points.begin(), points.end());
  const auto repeated = static_cast<std::size_t>(points.end() - distinct_end);
  points.erase(distinct_end, points.end());
  return repeated;
}

}  // namespace

Spacing measure_spacing(std::vector<Point>& points) {
  Spacing spacing;
  // Step 1: count and drop the repeated positions. Neighbours in the sorted order that leaves
  // are a pair known to exist: an upper bound of the answer.
  spacing.repeated = drop_repeated(points);
  if (points.size() < 2) return spacing;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < points.size(); ++i) best = std::min(best, squared_distance(points[i - 1], points[i]));
  spacing.smallest = std::sqrt(smallest_squared_distance(VectorPoints{points}, best, [&] { return points; }));
  return spacing;
}

namespace detail {

Spacing measure_spacing_by_all_pairs(std::vector<Point> points) {
  Spacing spacing;
  spacing.repeated = drop_repeated(points);
  if (points.size() < 2) return spacing;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) best = std::min(best, squared_distance(points[i], points[j]));
  }
  spacing.smallest = std::sqrt(best);
  return spacing;
}

}  // namespace detail
}  // namespace injplot
