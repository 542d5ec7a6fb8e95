// The summary injplot prints: what each file holds, in numbers a person checks by eye.
#pragma once

#include <string>

#include "injplot/file_summary.h"

namespace injplot {

// One block per file: the point count, the plane and its position, the extents, the
// smallest spacing between neighbours (and repeated positions), each particle field as its
// one value or its range, and the total mass flow. Ends with a line feed.
std::string summary_text(const FileSummary& file);

}  // namespace injplot
