// The picture of one or more injection files: their points true to scale, as an SVG document.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "injplot/file_summary.h"
#include "injplot/geometry.h"

namespace injplot {

// The plane all files are drawn in: their common plane when every file lies in a coordinate
// plane with the same normal (at the same or at different positions), otherwise a projection
// onto the two axes of largest spread over all files. Files without points take no part.
PlaneView picture_plane(const std::vector<FileSummary>& files);

struct Picture {
  std::string svg;
  PlaneView plane;
  std::size_t marks = 0;
};

// Draws the files' marks in the picture plane, one colour per file, with a frame, ticks and
// coordinates, a grid, a title (names, point count, plane), a legend when there are several
// files, and notes under the plot that say what the picture leaves out: a projection, a
// decimated drawing.
Picture draw_picture(const std::vector<FileSummary>& files);

// "xy plane at z = 0", "xy planes at z = 0 to 1", "projected onto x-y": the plane in words.
std::string plane_in_words(const std::vector<FileSummary>& files, const PlaneView& plane);

}  // namespace injplot
