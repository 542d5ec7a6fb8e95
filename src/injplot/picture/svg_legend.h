// The column beside the panels: the density views' colour bar, their small panels of repeated
// points, and the legend of files and styles.
#pragma once

#include <cstddef>
#include <vector>

#include "injplot/measures/file_summary.h"
#include "injplot/picture/picture_plan.h"
#include "injplot/picture/picture_words.h"
#include "injplot/picture/svg_writer.h"

namespace injplot {

// The room the column's parts take: width and height in pixels.
struct Room {
  double width = 0.0;
  double height = 0.0;
};
Room colour_bar_room(const PictureWords& words);
Room repeat_panel_room(const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t f);
Room legend_room(const PictureWords& words);

// The files whose density view has repeated points get a small panel each.
bool has_repeat_panel(const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t f);

// Draws the colour bar of the deviation from the nominal flux, -range at the bottom to +range at
// the top, both ends labelled and the nominal marked at its middle, its top left corner at
// (left, top).
void draw_colour_bar(SvgWriter& svg, const PicturePlan& plan, const PictureWords& words, double left, double top);

// Draws file f's small panel at (left, top): the squares of its density view in greys by the
// share of their points that repeat an earlier position, white for none, black for all.
void draw_repeat_panel(SvgWriter& svg, const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t f,
                       double left, double top);

// Draws the legend from (left, top): each swatch as its file or style is drawn.
void draw_legend(SvgWriter& svg, const PicturePlan& plan, const PictureWords& words, double left, double top);

}  // namespace injplot
