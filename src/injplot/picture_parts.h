// The parts a picture is made of, between planning it and writing it: its words and its canvas.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "injplot/file_summary.h"
#include "injplot/picture_plan.h"
#include "injplot/svg_writer.h"
#include "injplot/units.h"

namespace injplot {

struct LegendEntry {
  enum class Key { file, ring, hatch, outline } key = Key::file;
  std::size_t file = 0;  // for a file's entry
  std::string name;
  std::string detail;
};

struct PictureWords {
  std::string title;
  std::vector<std::string> panel_headings;  // one for each panel when there are several
  std::string across_name;                  // "x", or "x (m)" with units
  std::string up_name;
  std::vector<std::string> notes;   // what the picture leaves out and how to read it
  std::vector<LegendEntry> legend;  // empty: no legend
  std::array<std::string, 2> colour_bar_title;
  std::size_t repeated_points = 0;  // of the files drawn, for the keys
};

// The words of the picture of `files` as `plan` draws them.
PictureWords words_for(const std::vector<FileSummary>& files, const PicturePlan& plan, Units units);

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

// Draws the colour bar with its ticks from 0 to plan.density_top, its top left corner at (left,
// top); returns the height it takes.
double draw_colour_bar(SvgWriter& svg, const PicturePlan& plan, const PictureWords& words, double left, double top);

// Draws the legend from (left, top).
void draw_legend(SvgWriter& svg, const PictureWords& words, double left, double top);

}  // namespace injplot
