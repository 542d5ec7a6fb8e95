// The summary injplot prints: what each file holds, in numbers a person checks by eye.
#pragma once

#include <string>

#include "injplot/measures/file_summary.h"
#include "injplot/reading/units.h"

namespace injplot {

// One block per file: the point count, the plane and its position, the extents, the
// smallest spacing between neighbours (and repeated positions), values that are not finite,
// the smallest circle holding every point, the gaps of a grid's columns and rows, each
// particle field as its one value or its range, and the total mass flow; each figure in its
// unit where `units` gives one. Ends with a line feed.
std::string summary_text(const FileSummary& file, Units units);

// "2 named in the injector column": the injectors of a table that names them.
std::string injectors_text(const FileSummary& file);

// "diameter 0.00954103, centred at x = 0.5, y = 0.5": the smallest circle holding the points of
// `file`, which must have one; `between` stands between a number and its unit.
std::string circle_text(const FileSummary& file, Units units, const char* between = " ");

}  // namespace injplot
