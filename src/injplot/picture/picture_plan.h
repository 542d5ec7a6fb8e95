// What a picture shows and where: its plane, its panels with their windows and ticks at one
// scale, and for each file marks or a density view.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "injplot/measures/density_grid.h"
#include "injplot/measures/file_summary.h"
#include "injplot/picture/axis_ticks.h"
#include "injplot/reading/geometry.h"

namespace injplot {

// The part of the data plane that a panel shows.
struct Window {
  double across_low = -1.0, across_high = 1.0, up_low = -1.0, up_high = 1.0;
  // Halves of differences, so that coordinates near the largest double give finite sizes.
  double across_half() const { return across_high / 2.0 - across_low / 2.0; }
  double up_half() const { return up_high / 2.0 - up_low / 2.0; }
};

struct PanelPlan {
  std::vector<std::size_t> files;  // indices of the files it shows, in command-line order
  Window window;
  std::vector<Tick> across_ticks;
  std::vector<Tick> up_ticks;
};

struct FilePlan {
  enum class Drawing { nothing, marks, density } drawing = Drawing::nothing;
  std::size_t panel = 0;
  double mark_radius = 0.0;        // for marks
  std::size_t marks = 0;           // drawn, one for each distinct position
  std::size_t repeated_marks = 0;  // marks at a position of several points
  std::optional<DensityGrid> density;
  const char* colour = nullptr;  // of the marks and the outline
};

struct PicturePlan {
  PlaneView plane;
  double scale = 1.0;  // pixels per unit, the same on both axes and in every panel
  std::vector<PanelPlan> panels;
  std::vector<FilePlan> files;  // one for each file, in order
  bool apart = false;           // the files lie apart at one scale: one panel each region
  // The share of the nominal flux the colour scale spans either way, shared by every density
  // view; 0 without one.
  double deviation_range = 0.0;
};

// The plane all files are drawn in: their common plane when every file lies in a coordinate
// plane with the same normal (at the same or at different positions), otherwise a projection
// onto the two axes of largest spread over all files. Files without points take no part.
PlaneView picture_plane(const std::vector<FileSummary>& files);

// Plans the picture of `files`. Files over a common region share a panel, and are drawn over
// each other; when the files lie apart so that, at one scale for all, a file's marks would
// stand less than three smallest marks apart, each region gets a panel of its own, beside the
// others and at one scale. A file whose marks would merge at that scale, or that has more
// positions than its share of the mark limit, is drawn as a density view, and a panel shows at
// most one density view. Files get colours that no density view's scale holds. Throws InputError
// (a file read again has changed), std::bad_alloc.
PicturePlan plan_picture(const std::vector<FileSummary>& files);

}  // namespace injplot
