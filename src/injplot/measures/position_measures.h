// What a file's distinct positions tell, measured as they come one after another in an order.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "injplot/measures/distinct_values.h"
#include "injplot/measures/nearest_sweep.h"
#include "injplot/measures/position_runs.h"
#include "injplot/measures/positions.h"
#include "injplot/measures/row_hull.h"

namespace injplot {

struct PositionFigures {
  std::size_t positions = 0;         // distinct
  std::size_t points = 0;            // on them, repeated ones included
  std::size_t shared_positions = 0;  // that hold more than one point
  std::size_t points_on_shared = 0;  // the points on those
  std::size_t same_diameter = 0;     // points with the position and diameter of an earlier one
  double mass = 0.0;                 // on every position
  double mass_on_shared = 0.0;       // on the positions that hold more than one point
  std::optional<double> smallest_spacing;
  bool spacing_gave_up = false;                  // the positions were too close in too many places
  std::array<std::vector<double>, 3> columns;    // the distinct values of x, y and z, sorted
  std::array<bool, 3> hull_known{};              // of the projection along each axis
  std::array<std::vector<PlanePoint>, 3> hulls;  // its corners, counter-clockwise in across and up
  std::vector<Position> held;                    // every position, when there are at most `hold`
  bool all_held = true;
  KeptRuns runs;  // every position in runs, when runs_kept
  bool runs_kept = false;
};

// Takes the positions in `order`, each once, and measures them as they come: counts and mass,
// the smallest spacing, the columns along each axis, and the convex hull of their projection
// along the order's secondary or last axis (along its primary axis the hull is not known). The
// first `hold` positions are kept, and up to `runs` runs of them (PositionRuns); memory is
// otherwise that of the sweep, the columns and the hulls.
class PositionMeasures {
 public:
  PositionMeasures(const AxisOrder& order, std::size_t hold, std::size_t runs = 0);

  // Adds the next position. Throws std::bad_alloc.
  void add(const Position& position);
  // The figures; call once, after the last position.
  PositionFigures finish();

 private:
  void end_row();

  AxisOrder order_;
  std::size_t hold_;
  PositionFigures figures_;
  NearestSweep sweep_;
  PositionRuns runs_;
  std::array<DistinctValues, 3> columns_;
  RowHull along_last_;       // the projection along the last axis: primary and secondary
  RowHull along_secondary_;  // along the secondary axis: primary and last
  // The row being read: its primary coordinate and the ends of the other two.
  bool in_row_ = false;
  double row_ = 0.0;
  Range row_secondary_;
  Range row_last_;
};

}  // namespace injplot
