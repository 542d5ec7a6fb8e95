// The title, notes and legend of a picture: what it shows, what it leaves out, how to read it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "injplot/measures/file_summary.h"
#include "injplot/picture/picture_plan.h"
#include "injplot/reading/units.h"

namespace injplot {

struct LegendEntry {
  enum class Key { file, ring, outline, velocity } key = Key::file;
  std::size_t file = 0;  // for a file's entry
  std::string name;
  std::string detail;
  // For the velocity: its direction on the canvas (right and up, at most 1 long) and whether it
  // points out of the page (1), into it (-1) or lies in it (0).
  double right = 0.0;
  double upward = 0.0;
  int out_of_page = 0;
};

struct PictureWords {
  std::string title;
  std::vector<std::string> panel_headings;  // one for each panel when there are several
  std::string across_name;                  // "x", or "x (m)" with units
  std::string up_name;
  std::vector<std::string> notes;   // what the picture leaves out and how to read it
  std::vector<LegendEntry> legend;  // empty: no legend
  // The colour bar: what it measures, and the nominal flux it is taken against.
  std::array<std::string, 2> colour_bar_title;
  std::string nominal;       // "nominal 999.97", the value at the bar's middle
  std::string nominal_unit;  // "kg/(s m^2)", or empty without units
};

// The words of the picture of `files` as `plan` draws them.
PictureWords words_for(const std::vector<FileSummary>& files, const PicturePlan& plan, Units units);

}  // namespace injplot
