// One panel of the picture: its grid, density view, marks, outlines, frame, ticks and labels.
#pragma once

#include <cstddef>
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

// The colour of the file `f`'s marks and outline.
const char* file_colour(std::size_t f);

// Draws panel `p` of `plan` at `place`: its grid, density view, marks, outlines, frame, ticks,
// labels, axis names and heading.
void draw_panel(SvgWriter& svg, const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t p,
                const PanelPlace& place, const PictureWords& words);

}  // namespace injplot
