// The picture of one or more injection files: their points true to scale, as an SVG document.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "injplot/measures/file_summary.h"
#include "injplot/reading/geometry.h"
#include "injplot/reading/units.h"

namespace injplot {

struct Picture {
  std::string svg;
  PlaneView plane;
  std::size_t panels = 1;
  std::size_t marks = 0;  // one for each distinct position of the files drawn as marks
  std::size_t cells = 0;  // the squares of the density views that hold points
};

// Draws the files in their picture plane (see plan_picture): panels with a frame, ticks,
// coordinates and a grid; marks in one colour per file, a repeated position ringed; density
// views coloured by the deviation from their nominal flux, with a colour bar, and a small panel
// of the share of repeated points beside them; the smallest circle holding each file's points
// dashed; a title (names, each file's point count, plane), a legend of files, styles and the
// velocity, and notes under the plot that say how to read the picture and what it leaves out.
// Axis names carry the length unit of `units`. Throws InputError (a file read again has
// changed), std::bad_alloc.
Picture draw_picture(const std::vector<FileSummary>& files, Units units);

}  // namespace injplot
