// Everything injplot learns from one injection file in one pass over it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "injplot/measures/distinct_positions.h"
#include "injplot/measures/enclosing_circle.h"
#include "injplot/measures/grid_gaps.h"
#include "injplot/reading/field_layout.h"
#include "injplot/reading/geometry.h"

namespace injplot {

struct FieldSummary {
  std::string name;
  Range range;                 // of the finite values; constant() when every point has the same
  std::size_t non_finite = 0;  // values that are NaN or infinite
};

struct FileSummary {
  std::string name;  // as given on the command line
  bool has_header = true;
  std::size_t points = 0;                     // every record
  std::size_t non_finite_points = 0;          // records with a coordinate that is not finite: not drawn
  Extents extents;                            // of x, y and z of the points with finite coordinates
  PlaneView plane;                            // meaningful when positions is not empty
  std::array<FieldSummary, 3> coordinates;    // x, y and z, for their non-finite values
  std::vector<FieldSummary> particle_fields;  // every field but x, y and z, in record order
  std::optional<std::string> mass_flow_field;
  double total_mass_flow = 0.0;            // the sum of the finite values, when a mass flow field exists
  std::optional<double> smallest_spacing;  // between two distinct positions
  std::size_t repeated = 0;                // points at a position an earlier point holds already
  DistinctPositions positions;             // in the order of their first point
  std::optional<Circle> outline;           // in the plane: the smallest circle holding every point
  std::array<AxisGaps, 2> gaps;            // along the plane's across and up axes

  std::size_t non_finite_values() const;
};

// How a file is read: the threads that read blocks beside the calling thread (0: it reads them
// itself) and the size of a block. The summary is the same for every choice.
struct ReadingOptions {
  std::size_t threads = 0;
  std::size_t block_size = 1 << 18;
};

// Threads that help on this machine: its processors, at most 4, none on a single one.
std::size_t helping_threads();

// Reads the file named `name` to its end and sums it up. Memory grows with the distinct
// positions (about 50 bytes each), not with the points; the file's text is held a few blocks
// at a time. Throws InputError for a file that cannot be read, std::bad_alloc when memory runs
// out.
FileSummary summarise_file(const std::string& name, const ReadingOptions& options);

}  // namespace injplot
