// Reading a picture back as a person would: coordinates from the tick labels, the words.
#pragma once

#include <string>
#include <vector>

#include "xml_document.h"

namespace injplot_test {

struct Extent {
  double across_min, across_max, up_min, up_max;
};

// One panel's mapping from pixels to coordinates: each grid line stands at the value of its tick
// label, so two of them give the scale.
class PanelReading {
 public:
  explicit PanelReading(const XmlElement& panel);
  double across_at(double x) const { return across_value_ + (x - across_pixel_) / across_scale_; }
  double up_at(double y) const { return up_value_ + (y - up_pixel_) / up_scale_; }
  double pixels_per_unit_across() const { return std::abs(across_scale_); }
  double pixels_per_unit_up() const { return std::abs(up_scale_); }
  // The extent of the centres of the circles in `marks`.
  Extent extent_of(const XmlElement& marks) const;

 private:
  double across_pixel_ = 0, across_value_ = 0, across_scale_ = 1;
  double up_pixel_ = 0, up_value_ = 0, up_scale_ = 1;
};

// A rectangle of a density view's path, in pixels.
struct Run {
  double left, top, right, bottom;
};
// The rectangles of a path written as "M l t H r V b H l z" again and again.
std::vector<Run> runs_of(const std::string& path);

std::string title_of(const XmlElement& svg);
// Every line of the notes, each followed by a blank.
std::string notes_of(const XmlElement& svg);
// Every text of the legend, each followed by '|'.
std::string legend_of(const XmlElement& svg);

}  // namespace injplot_test
