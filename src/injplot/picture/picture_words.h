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

}  // namespace injplot
