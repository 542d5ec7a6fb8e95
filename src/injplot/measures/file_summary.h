// Everything injplot learns from one injection file, in one pass over it where its order allows.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "injplot/measures/enclosing_circle.h"
#include "injplot/measures/grid_gaps.h"
#include "injplot/measures/position_runs.h"
#include "injplot/measures/positions.h"
#include "injplot/reading/field_layout.h"
#include "injplot/reading/geometry.h"
#include "injplot/reading/record_file.h"

namespace injplot {

struct FieldSummary {
  std::string name;
  Range range;                 // of the finite values; constant() when every point has the same
  std::size_t non_finite = 0;  // values that are NaN or infinite
};

// How a file is read: the threads that read blocks beside the calling thread (0: it reads them
// itself), the size of a block, how many distinct positions are held in memory at most (more
// are read again from the file when they are wanted), and how many points are read before the
// order of the file's rows is judged (a file of no more is measured in memory). The summary is
// the same for every choice.
struct ReadingOptions {
  std::size_t threads = 0;
  std::size_t block_size = 1 << 18;
  std::size_t held_positions = 10000;
  std::size_t first_points = 1 << 16;
  // Runs of positions kept of a file measured as read (40 bytes each), so that it need not be
  // read again: a grid's row is one run.
  std::size_t kept_runs = std::size_t{1} << 19;
};

// How the file's positions were measured.
enum class Measuring {
  as_read,    // in the order the file has them, as they were read, each once
  in_memory,  // held and sorted in memory: a small file, one in no usable order, or one read
              // from something that cannot be read twice
};

struct FileSummary {
  std::string name;  // as given on the command line
  FileFormat format = FileFormat::fluent;
  bool has_header = true;
  // The distinct labels of the records (a CSV table's injectors), at most most_labels, and
  // whether there were more.
  std::vector<std::string> labels;
  bool more_labels = false;
  std::size_t points = 0;                     // every record
  std::size_t non_finite_points = 0;          // records with a coordinate that is not finite: not drawn
  Extents extents;                            // of x, y and z of the points with finite coordinates
  PlaneView plane;                            // meaningful when positions > 0
  std::array<FieldSummary, 3> coordinates;    // x, y and z, for their non-finite values
  std::vector<FieldSummary> particle_fields;  // every field but x, y and z, in record order
  std::optional<std::string> mass_flow_field;
  double total_mass_flow = 0.0;  // the sum of the finite values, when a mass flow field exists

  std::size_t positions = 0;                   // distinct positions of the points with finite coordinates
  std::size_t repeated = 0;                    // points at a position an earlier point holds already
  std::size_t repeated_records = 0;            // of those, points with that earlier point's diameter too
  std::size_t shared_positions = 0;            // positions that hold more than one point
  std::size_t points_on_shared = 0;            // the points that stand on those
  double mass_on_shared = 0.0;                 // the mass flow of those points
  double position_mass = 0.0;                  // the mass flow of every point with finite coordinates
  std::optional<double> smallest_spacing;      // between two distinct positions
  std::optional<Circle> outline;               // in the plane: the smallest circle holding every point
  std::vector<PlanePoint> hull;                // in the plane: the corners of the points' convex hull
  std::array<AxisGaps, 2> gaps;                // along the plane's across and up axes
  std::array<std::vector<double>, 2> columns;  // the distinct across and up coordinates, sorted

  Measuring measuring = Measuring::as_read;
  AxisOrder order;             // in which positions are given (for_each_position)
  std::vector<Position> held;  // every position in `order`, when at most held_positions
  bool all_held = false;       // (or when measured in memory)
  KeptRuns runs;               // or else every position in runs, when they fit the columns
  ReadingOptions reading;      // how the file is read again

  std::size_t non_finite_values() const;
};

// Threads that help on this machine: one fewer than its processors, at most 2.
std::size_t helping_threads();

// Reads the file named `name` to its end and sums it up. A file whose points come in rows (as
// injgen writes them, or in any order of rows along one axis) is measured as it is read, in
// memory that does not grow with its points; any other is read again and its distinct positions
// held in memory (about 40 bytes each and 32 a distinct position and diameter, twice that for a
// while). Throws InputError for a file that
// cannot be read, std::bad_alloc when memory runs out.
FileSummary summarise_file(const std::string& name, const ReadingOptions& options);

// Calls `take` with every distinct position of `file`, in file.order: from memory (held, or kept
// in runs), or by reading the file again. Throws InputError when the file cannot be read again or no longer holds what
// it held, std::bad_alloc.
void for_each_position(const FileSummary& file, const std::function<void(const Position&)>& take);

}  // namespace injplot
