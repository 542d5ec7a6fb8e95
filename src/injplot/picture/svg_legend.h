// The column beside the panels: the density views' colour bar and the legend of files and styles.
#pragma once

#include "injplot/picture/picture_plan.h"
#include "injplot/picture/picture_words.h"
#include "injplot/picture/svg_writer.h"

namespace injplot {

// Draws the colour bar with its ticks from 0 to plan.density_top, its top left corner at (left,
// top); returns the height it takes.
double draw_colour_bar(SvgWriter& svg, const PicturePlan& plan, const PictureWords& words, double left, double top);

// Draws the legend from (left, top).
void draw_legend(SvgWriter& svg, const PictureWords& words, double left, double top);

}  // namespace injplot
