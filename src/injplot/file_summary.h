// Everything injplot learns from one injection file in one pass over it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "injplot/field_layout.h"
#include "injplot/geometry.h"
#include "injplot/mark_selection.h"
#include "injplot/nearest_spacing.h"

namespace injplot {

struct FieldSummary {
  std::string name;
  Range range;  // constant() when every point has the same value
};

struct FileSummary {
  std::string name;  // as given on the command line
  bool has_header = true;
  std::size_t points = 0;
  Extents extents;                            // of x, y and z
  PlaneView plane;                            // meaningful when points > 0
  std::vector<FieldSummary> particle_fields;  // every field but x, y and z, in record order
  std::optional<std::string> mass_flow_field;
  double total_mass_flow = 0.0;  // the sum over every point, when a mass flow field exists
  Spacing spacing;
  MarkSelection marks;
};

// Reads the file named `name` to its end and sums it up, keeping at most `mark_limit` points
// to draw. Memory is that of the points' coordinates (24 bytes a point) for the spacing, plus
// the marks; the file's text is never held. Throws InputError for a file that cannot be read.
FileSummary summarise_file(const std::string& name, std::size_t mark_limit);

}  // namespace injplot
