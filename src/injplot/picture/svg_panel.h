// One panel of the picture: its grid, density view, marks, outlines, frame, ticks and labels.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "injplot/measures/file_summary.h"
#include "injplot/picture/picture_plan.h"
#include "injplot/picture/picture_words.h"
#include "injplot/picture/svg_writer.h"

namespace injplot {

// Where a panel's frame lies on the canvas.
struct PanelPlace {
  double left = 0.0;
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
  double axis_name_x = 0.0;  // of the up axis's name
};

// From data coordinates to the canvas, in halves so that coordinates near the largest double
// stay finite.
struct CellMapping {
  const Window& window;
  const PanelPlace& place;
  double scale;
  double x(double across) const { return place.left + (across / 2.0 - window.across_low / 2.0) * scale * 2.0; }
  double y(double up) const { return place.top + (window.up_high / 2.0 - up / 2.0) * scale * 2.0; }
};

// The cells of `grid` that hold points, as runs of one level along each row, one path for each
// of `levels` levels in the colour `colour_of` gives it.
void draw_cells(SvgWriter& svg, const DensityGrid& grid, const std::function<int(std::size_t)>& level_of, int levels,
                const std::function<std::string(int)>& colour_of, const CellMapping& to);

// Draws panel `p` of `plan` at `place`: its grid, density view, marks, outlines, frame, ticks,
// labels, axis names and heading.
void draw_panel(SvgWriter& svg, const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t p,
                const PanelPlace& place, const PictureWords& words);

}  // namespace injplot
