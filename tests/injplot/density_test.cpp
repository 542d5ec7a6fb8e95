// The density view and repeated positions: cell values by hand, uniform and striped patterns, styles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "injplot/measures/density_grid.h"
#include "injplot/measures/file_summary.h"
#include "picture_reading.h"
#include "test_files.h"
#include "xml_document.h"

namespace injplot_test {
namespace {

using injplot::CellLayout;
using injplot::DensityGrid;
using injplot::FileSummary;

// A file of `records` ("x y mass-flow" each) in the plane z = 0.
std::string small_file(const std::vector<std::array<double, 3>>& records) {
  std::string text = "( x y z mass-flow )\n";
  char line[120];
  for (const auto& r : records) {
    (void)std::snprintf(line, sizeof line, "( ( %.17g %.17g 0 %.17g ) )\n", r[0], r[1], r[2]);  // fits in 120
    text += line;
  }
  return text;
}

// Squares of a grid of spacing 1 (columns x = 0..5, rows y = 0..3): at 1 pixel per unit a square
// must be 4 pixels wide, so it is 4 columns wide, its edges half a spacing before the first
// column. Cells and their masses worked out by hand.
TEST(Density, CellValuesOfASmallFile) {
  std::vector<std::array<double, 3>> records;
  for (int y = 0; y <= 3; ++y) {
    for (int x = 0; x <= 5; ++x) records.push_back({double(x), double(y), x < 4 ? 2.0 : 1.0});
  }
  records.push_back({1.0, 1.0, 3.0});  // a repeated position, in the first square
  TempDir dir;
  dir.write("f.dat", small_file(records));
  const FileSummary file = injplot::summarise_file(dir.file("f.dat"), {});
  const CellLayout cells = injplot::cells_for(file, 4.0, 16.0);
  EXPECT_EQ(cells.grid_columns, 4u);
  EXPECT_EQ(cells.side, 4.0);
  EXPECT_EQ(cells.origin_across, -0.5);
  EXPECT_EQ(cells.origin_up, -0.5);
  ASSERT_EQ(cells.columns, 2u);  // x from -0.5 to 3.5, and 3.5 to 7.5
  ASSERT_EQ(cells.rows, 1u);     // y from -0.5 to 3.5
  const DensityGrid grid = injplot::density_of(file, cells);
  // Left square: 4 columns by 4 rows of mass 2, and the repeated point's 3: 35 over 16.
  // Right square: 2 columns by 4 rows of mass 1: 8 over 16.
  EXPECT_DOUBLE_EQ(grid.mass[0], 35.0);
  EXPECT_DOUBLE_EQ(grid.mass[1], 8.0);
  EXPECT_DOUBLE_EQ(grid.density(0), 35.0 / 16.0);
  EXPECT_DOUBLE_EQ(grid.density(1), 0.5);
  EXPECT_EQ(grid.points[0], 16u);  // distinct positions
  EXPECT_EQ(grid.points[1], 8u);
  EXPECT_EQ(grid.repeated[0], 1);
  EXPECT_EQ(grid.repeated[1], 0);
  EXPECT_DOUBLE_EQ(grid.highest(), 35.0 / 16.0);
  EXPECT_DOUBLE_EQ(grid.lowest(), 0.5);

  // Scattered points, no grid: squares hold 16 points on average over the points' box, from its
  // lower left corner: five points in a 2 by 2 box, a side of sqrt(16 * 4 / 5), one square.
  TempDir scattered;
  scattered.write("s.dat", small_file({{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}, {0.5, 1.5, 1}}));
  const FileSummary loose = injplot::summarise_file(scattered.file("s.dat"), {});
  const CellLayout free_cells = injplot::cells_for(loose, 0.04, 16.0);
  EXPECT_EQ(free_cells.grid_columns, 0u);
  EXPECT_DOUBLE_EQ(free_cells.side, std::sqrt(16.0 * 4.0 / 5.0));
  EXPECT_EQ(free_cells.origin_across, 0.0);
  EXPECT_EQ(free_cells.columns, 1u);
  EXPECT_EQ(free_cells.rows, 1u);
  EXPECT_DOUBLE_EQ(injplot::density_of(loose, free_cells).density(0), 5.0 / 12.8);
}

struct DensityPicture {
  std::unique_ptr<XmlElement> svg;
  std::string out;
};

DensityPicture draw(const std::string& text) {
  TempDir dir;
  dir.write("f.dat", text);
  const RunResult result = run({dir.file("f.dat"), "-o", dir.file("f.svg")});
  EXPECT_EQ(result.status, 0) << result.err;
  return {parse_xml(dir.read("f.svg")), result.out};
}

// The colour levels a density view uses, and how many squares of each.
std::map<int, std::size_t> levels_of(const XmlElement& svg) {
  std::map<int, std::size_t> levels;
  for (const auto& path : svg.of_class("density").at(0)->children) {
    if (path->attribute("data-level").empty()) continue;
    levels[std::stoi(path->attribute("data-level"))] += runs_of(path->attribute("d")).size();
  }
  return levels;
}

// A grid of 150 by 150 points with spacing `gap(i)` between columns i and i + 1 (and rows alike).
template <class Gap>
std::string square_grid(Gap gap) {
  std::vector<std::array<double, 3>> records;
  double y = 0.0;
  for (int j = 0; j < 150; ++j) {
    double x = 0.0;
    for (int i = 0; i < 150; ++i) {
      records.push_back({0.5 + x, 0.5 + y, 1e-7});
      x += gap(i);
    }
    y += gap(j);
  }
  return small_file(records);
}

// Beyond the mark limit a file is drawn as a density view. An even grid looks even: every square
// holds as many points, one colour. A grid whose columns stand 2e-5 and 3e-5 apart, as 5
// digits write a spacing of 2.8e-5, shows stripes.
TEST(Density, AnEvenGridLooksEvenAndAnUnevenOneStriped) {
  const DensityPicture even = draw(square_grid([](int) { return 2.8e-5; }));
  ASSERT_EQ(even.svg->of_class("density").size(), 1u);
  EXPECT_TRUE(even.svg->of_class("marks").empty());
  const auto even_levels = levels_of(*even.svg);
  ASSERT_EQ(even_levels.size(), 1u) << notes_of(*even.svg);
  EXPECT_EQ(even_levels.begin()->first, 63);  // the top of the colour bar
  EXPECT_NE(notes_of(*even.svg).find("columns of the points' grid, edges between columns"), std::string::npos)
      << notes_of(*even.svg);
  EXPECT_NE(even.out.find("density squares"), std::string::npos) << even.out;

  const DensityPicture uneven = draw(square_grid([](int i) { return i % 5 == 4 ? 2e-5 : 3e-5; }));
  const auto uneven_levels = levels_of(*uneven.svg);
  EXPECT_GE(uneven_levels.size(), 2u);
  EXPECT_NE(notes_of(*uneven.svg).find("uneven grid"), std::string::npos) << notes_of(*uneven.svg);

  // The colour bar runs from 0 to the highest square's value and says what it measures.
  const XmlElement* bar = even.svg->of_class("colour-bar").at(0);
  EXPECT_GT(std::stod(bar->attribute("data-top")), 0.0);
  EXPECT_EQ(bar->descendants("text").at(0)->text, "mass flow per unit area");
  EXPECT_EQ(bar->descendants("text").at(1)->text, "in the file's units per square unit");
}

// A position that several points share is drawn in a style of its own, counted in the notes and
// the legend: a ring around its mark, or hatching over its square.
TEST(Density, RepeatedPositionsAreDrawnInAStyleOfTheirOwn) {
  const struct {
    const char* what;
    int rows;           // of a square grid of spacing 1
    const char* layer;  // what holds the repeated positions
    const char* key;    // the legend's swatch
    const char* note;
  } cases[] = {
      {"marks", 10, "repeated-marks", "key-ring", "Ringed: 3 marks stand where several points stand; 4 points repeat"},
      {"a density view", 120, "repeated-cells", "key-hatch", "points repeat an earlier position."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::array<double, 3>> records;
    for (int j = 0; j < c.rows; ++j) {
      for (int i = 0; i < c.rows; ++i) records.push_back({double(i), double(j), 1.0});
    }
    records.push_back({2, 3, 1});
    records.push_back({2, 3, 1});
    records.push_back({7, 7, 1});
    records.push_back({0, 9, 1});
    const DensityPicture picture = draw(small_file(records));
    const auto layers = picture.svg->of_class(c.layer);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_NE(notes_of(*picture.svg).find(c.note), std::string::npos) << notes_of(*picture.svg);
    EXPECT_EQ(picture.svg->of_class(c.key).size(), 1u);
    EXPECT_NE(legend_of(*picture.svg).find("4 points repeat an earlier one"), std::string::npos)
        << legend_of(*picture.svg);
    EXPECT_NE(picture.out.find("  repeated positions  4 points stand where an earlier point stands already\n"),
              std::string::npos);
    if (std::string(c.layer) == "repeated-marks") {
      // One ring for each of the three positions, around its mark.
      ASSERT_EQ(layers[0]->children.size(), 3u);
      const PanelReading panel(*picture.svg->of_class("panel").at(0));
      std::set<std::pair<long, long>> ringed;
      for (const auto& ring : layers[0]->children) {
        ringed.insert({std::lround(panel.across_at(std::stod(ring->attribute("cx")))),
                       std::lround(panel.up_at(std::stod(ring->attribute("cy"))))});
      }
      EXPECT_EQ(ringed, (std::set<std::pair<long, long>>{{2, 3}, {7, 7}, {0, 9}}));
    } else {
      // The hatched squares are those that hold the three positions.
      const auto hatched = runs_of(layers[0]->attribute("d"));
      EXPECT_EQ(hatched.size(), 3u);
      EXPECT_NE(notes_of(*picture.svg).find("Hatched: 3 squares hold a position"), std::string::npos)
          << notes_of(*picture.svg);
    }
  }
}

}  // namespace
}  // namespace injplot_test
