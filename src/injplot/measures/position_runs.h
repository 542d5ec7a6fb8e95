// The positions of a file measured as it is read, kept in runs along its rows, so that they can
// be given again without reading the file again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "injplot/measures/positions.h"

namespace injplot {

// Positions of one row that follow one another along the secondary axis with one last
// coordinate: a grid's row is one run. The positions' secondary coordinates are not kept: they
// are the distinct secondary coordinates of the file from the first to the last of the run,
// which the run holds as many of as it has positions (PositionRuns::fits checks that).
struct PositionRun {
  double primary = 0.0;
  double last = 0.0;
  double first_secondary = 0.0;
  double last_secondary = 0.0;
  std::uint32_t positions = 0;
  // The points at each position and its mass; or a count of 0 when the counts differ from
  // position to position: then they stand in KeptRuns::counts from `first_count` on, and each
  // position's mass is that of its count in KeptRuns::masses.
  std::uint32_t count = 0;
  double mass = 0.0;
  std::uint64_t first_count = 0;
};

// The runs of a file's positions, with what the runs leave out: the points at each position
// where they vary, and the mass of the first position of each count (where points have one mass
// flow each, as injgen's, every position of a count has it).
struct KeptRuns {
  std::vector<PositionRun> runs;
  std::vector<std::uint16_t> counts;
  std::vector<std::pair<std::uint32_t, double>> masses;  // count and the mass of its positions

  bool empty() const { return runs.empty(); }
  // True when every run's positions are the distinct secondary coordinates `columns` (sorted)
  // from its first to its last: then given() gives the positions exactly.
  bool fits(const std::vector<double>& columns) const;
  // Gives each position of the runs in order, its secondary coordinate from `columns`.
  template <class Take>
  void given(const std::vector<double>& columns, const AxisOrder& order, Take take) const;
};

// Gathers the runs of positions that come in `order`, up to `most` runs (48 bytes each) and 2
// bytes a position where counts vary. It keeps none when there would be more runs, or when a
// position holds more than 65535 points.
class PositionRuns {
 public:
  PositionRuns(const AxisOrder& order, std::size_t most) : order_(order), most_(most) {}

  // Adds the next position. Throws std::bad_alloc.
  void add(const Position& position);
  bool kept() const { return kept_; }
  KeptRuns take() { return std::move(kept_runs_); }

 private:
  void give_up();

  AxisOrder order_;
  std::size_t most_;
  KeptRuns kept_runs_;
  std::size_t last_known_ = 0;  // in kept_runs_.masses, the count of the position before
  bool kept_ = true;
};

template <class Take>
void KeptRuns::given(const std::vector<double>& columns, const AxisOrder& order, Take take) const {
  std::size_t first = 0;
  for (const PositionRun& run : runs) {
    // Runs come in order: a row's columns from where the last run left off, or found anew.
    if (!(first < columns.size() && columns[first] == run.first_secondary)) {
      first = static_cast<std::size_t>(std::lower_bound(columns.begin(), columns.end(), run.first_secondary) -
                                       columns.begin());
    }
    Position position;
    position.point[order.primary()] = run.primary;
    position.point[order.last()] = run.last;
    const auto mass_of = [this](std::uint32_t count) {
      for (const auto& [c, mass] : masses) {
        if (c == count) return mass;
      }
      return 0.0;
    };
    position.count = run.count;
    position.mass = run.mass;
    for (std::uint32_t k = 0; k < run.positions; ++k) {
      if (run.count == 0) {
        position.count = counts[run.first_count + k];
        position.mass = mass_of(position.count);
      }
      position.point[order.secondary()] = columns[first + k];
      take(position);
    }
    first += run.positions;
  }
}

}  // namespace injplot
