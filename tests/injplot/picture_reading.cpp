// Reading a picture back as a person would: coordinates from the tick labels, the words.
#include "picture_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace injplot_test {

// Grid lines and tick labels are paired by their order in the document: the first and last line of
// each direction take the values of the first and last label. A line is vertical when its two x
// attributes are the same text.
PanelReading::PanelReading(const XmlElement& panel) {
  const XmlElement* across_labels = panel.of_class("across").at(0);
  const XmlElement* up_labels = panel.of_class("up").at(0);
  const XmlElement* grid = panel.of_class("grid").at(0);
  std::vector<const XmlElement*> vertical, horizontal;
  for (const auto& line : grid->children) {
    (line->attribute("x1") == line->attribute("x2") ? vertical : horizontal).push_back(line.get());
  }
  EXPECT_EQ(vertical.size(), across_labels->children.size());
  EXPECT_EQ(horizontal.size(), up_labels->children.size());
  // With one line, front and back coincide and the scale would be 0/0. Returning here fails the
  // test but keeps the default scale of 1.
  if (vertical.size() < 2 || horizontal.size() < 2) {
    ADD_FAILURE() << "fewer than two grid lines";
    return;
  }
  across_pixel_ = std::stod(vertical.front()->attribute("x1"));
  across_value_ = std::stod(across_labels->children.front()->text);
  // Pixels per unit: lines at 100 and 500 labelled 0 and 2 give 200, so across_at(300) is 1.
  across_scale_ = (std::stod(vertical.back()->attribute("x1")) - across_pixel_) /
                  (std::stod(across_labels->children.back()->text) - across_value_);
  up_pixel_ = std::stod(horizontal.front()->attribute("y1"));
  up_value_ = std::stod(up_labels->children.front()->text);
  // Negative when values grow up the page, since SVG's y grows downwards; up_at needs that sign.
  up_scale_ = (std::stod(horizontal.back()->attribute("y1")) - up_pixel_) /
              (std::stod(up_labels->children.back()->text) - up_value_);
}

Extent PanelReading::extent_of(const XmlElement& marks) const {
  // Starts inside out so that the first mark sets all four bounds; without marks it stays so.
  Extent extent{1e300, -1e300, 1e300, -1e300};
  for (const auto& mark : marks.children) {
    const double x = across_at(std::stod(mark->attribute("cx")));
    const double y = up_at(std::stod(mark->attribute("cy")));
    extent = {std::min(extent.across_min, x), std::max(extent.across_max, x), std::min(extent.up_min, y),
              std::max(extent.up_max, y)};
  }
  return extent;
}

// "M 10 20 H 30 V 40 H 10 z" gives left 10, top 20, right 30, bottom 40. An empty path gives no
// runs.
std::vector<Run> runs_of(const std::string& path) {
  std::vector<Run> runs;
  std::istringstream in(path);
  char m, h1, v, h2, z;
  Run run{};
  double back = 0.0;
  while (in >> m >> run.left >> run.top >> h1 >> run.right >> v >> run.bottom >> h2 >> back >> z) {
    EXPECT_EQ(std::string({m, h1, v, h2, z}), "MHVHz");
    // The second H must lead back to the left edge, or the shape is no rectangle.
    EXPECT_EQ(back, run.left);
    runs.push_back(run);
  }
  return runs;
}

std::string title_of(const XmlElement& svg) { return svg.of_class("title").at(0)->text; }

std::string notes_of(const XmlElement& svg) {
  std::string notes;
  for (const auto& line : svg.of_class("notes").at(0)->children) notes += line->text + " ";
  return notes;
}

std::string legend_of(const XmlElement& svg) {
  std::string legend;
  const auto legends = svg.of_class("legend");
  // A missing legend reads as empty text, whereas title_of and notes_of require their element
  // through at(0).
  if (legends.empty()) return legend;
  for (const XmlElement* text : legends[0]->descendants("text")) legend += text->text + "|";
  return legend;
}

}  // namespace injplot_test
