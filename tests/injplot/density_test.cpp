// The density view: covered areas and the nominal flux by hand, uniform and striped patterns, and
// repeated positions shown beside the colours rather than over them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "injplot/measures/density_grid.h"
#include "injplot/measures/file_summary.h"
#include "injplot/measures/number_text.h"
#include "injplot/picture/colour_scale.h"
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

// A grid of spacing 1 (columns x = 0..5, rows y = 0..3) whose top right corner (x = 4, 5 and y =
// 2, 3) is cut away, as a disc's rim cuts a square; masses 1, and a second point at (1, 1). At
// 1 pixel per unit a square is at least 4 wide: 4 columns, its edges half a spacing before the
// first column. Worked out by hand:
// - the left square (x -0.5 to 3.5, y -0.5 to 3.5) holds 16 positions, each covering its tile of
//   1 x 1, and 17 points: 17 over 16;
// - the right square (x 3.5 to 7.5) holds x = 4, 5 of rows 0 and 1 only: 4 tiles, mass 4: 1, not
//   the 4 over 16 of its whole area, which would make the rim look thin;
// - the nominal flux: all mass over all area covered, 21 over 20.
TEST(Density, CoveredAreaAndNominalFluxOfAGridWithACutRim) {
  std::vector<std::array<double, 3>> records;
  for (int y = 0; y <= 3; ++y) {
    for (int x = 0; x <= 5; ++x) {
      if (x >= 4 && y >= 2) continue;
      records.push_back({double(x), double(y), 1.0});
    }
  }
  records.push_back({1.0, 1.0, 1.0});
  TempDir dir;
  dir.write("f.dat", small_file(records));
  const FileSummary file = injplot::summarise_file(dir.file("f.dat"), {});
  const CellLayout cells = injplot::cells_for(file, 4.0, 16.0);
  EXPECT_EQ(cells.grid_columns, 4u);
  EXPECT_EQ(cells.side, 4.0);
  EXPECT_EQ(cells.origin_across, -0.5);
  EXPECT_EQ(cells.origin_up, -0.5);
  ASSERT_EQ(cells.columns, 2u);
  ASSERT_EQ(cells.rows, 1u);
  const DensityGrid grid = injplot::density_of(file, cells);
  const struct {
    double mass, area;
    std::uint32_t positions, points, repeated;
  } expected[] = {{17, 16, 16, 17, 1}, {4, 4, 4, 4, 0}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(grid.mass[i], expected[i].mass);
    EXPECT_DOUBLE_EQ(grid.area[i], expected[i].area);
    EXPECT_EQ(grid.positions[i], expected[i].positions);
    EXPECT_EQ(grid.points[i], expected[i].points);
    EXPECT_EQ(grid.repeated[i], expected[i].repeated);
  }
  EXPECT_DOUBLE_EQ(grid.nominal, 21.0 / 20.0);
  EXPECT_DOUBLE_EQ(grid.deviation(0), (17.0 / 16.0) / (21.0 / 20.0) - 1.0);
  EXPECT_DOUBLE_EQ(grid.deviation(1), 1.0 / (21.0 / 20.0) - 1.0);

  // Scattered points, no grid: squares hold 16 points on average over the points' box, from its
  // lower left corner (five points in a 2 by 2 box: a side of sqrt(16 * 4 / 5), one square); the
  // points cover the part of it inside their hull, the square [0, 2] x [0, 2]: 5 over 4.
  TempDir scattered;
  scattered.write("s.dat", small_file({{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}, {0.5, 1.5, 1}}));
  const FileSummary loose = injplot::summarise_file(scattered.file("s.dat"), {});
  const CellLayout free_cells = injplot::cells_for(loose, 0.04, 16.0);
  EXPECT_EQ(free_cells.grid_columns, 0u);
  EXPECT_DOUBLE_EQ(free_cells.side, std::sqrt(16.0 * 4.0 / 5.0));
  EXPECT_EQ(free_cells.origin_across, 0.0);
  ASSERT_EQ(free_cells.columns * free_cells.rows, 1u);
  const DensityGrid loose_grid = injplot::density_of(loose, free_cells);
  EXPECT_DOUBLE_EQ(loose_grid.area[0], 4.0);
  EXPECT_DOUBLE_EQ(loose_grid.nominal, 5.0 / 4.0);
}

// The part of a square inside a convex polygon, by hand.
TEST(Density, AreaInsideAConvexPolygon) {
  const std::vector<injplot::PlanePoint> diamond{{1, 0}, {2, 1}, {1, 2}, {0, 1}};  // area 2
  const struct {
    double left, right, bottom, top, area;
  } cases[] = {
      {0, 2, 0, 2, 2.0},          // the square holds the whole diamond
      {0, 1, 0, 1, 0.5},          // a quarter of it
      {0.5, 1.5, 0.5, 1.5, 1.0},  // inside it whole
      {2, 3, 0, 1, 0.0},          // beside it
      {1, 3, 1, 3, 0.5},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(injplot::area_inside(diamond, c.left, c.right, c.bottom, c.top), c.area, 1e-12);
  }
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
  for (const XmlElement* path : svg.of_class("density").at(0)->descendants("path")) {
    if (path->attribute("data-level").empty()) continue;
    levels[std::stoi(path->attribute("data-level"))] += runs_of(path->attribute("d")).size();
  }
  return levels;
}

constexpr int nominal_level = 10;  // the middle of 21 levels

// A disc of `rows` rows of spacing `gap` about (0.5, 0.5); `mass(x)` gives each point's.
template <class Mass>
std::string disc(int rows, double gap, Mass mass) {
  std::vector<std::array<double, 3>> records;
  const double radius = rows * gap / 2.0;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < rows; ++i) {
      const double x = (i - (rows - 1) / 2.0) * gap;
      const double y = (j - (rows - 1) / 2.0) * gap;
      if (x * x + y * y < radius * radius) records.push_back({0.5 + x, 0.5 + y, mass(x)});
    }
  }
  return small_file(records);
}

// A uniform disc looks uniform to its rim: every square, cut or not, in the nominal level. A
// stripe of four columns with 5 % more mass flow (which raises the nominal by a sixth of a per
// cent) shows five levels above it where a square holds only its columns; the colour bar is
// labelled at both ends and marks the nominal flux at its middle.
TEST(Density, AUniformDiscLooksUniformAndAFivePerCentStripeShows) {
  const DensityPicture uniform = draw(disc(150, 2.8e-5, [](double) { return 1e-7; }));
  ASSERT_EQ(uniform.svg->of_class("density").size(), 1u);
  EXPECT_TRUE(uniform.svg->of_class("marks").empty());
  const auto uniform_levels = levels_of(*uniform.svg);
  ASSERT_EQ(uniform_levels.size(), 1u) << notes_of(*uniform.svg);
  EXPECT_EQ(uniform_levels.begin()->first, nominal_level);
  EXPECT_NE(notes_of(*uniform.svg).find("columns of the points' grid, edges between columns"), std::string::npos)
      << notes_of(*uniform.svg);
  EXPECT_NE(uniform.out.find("density squares"), std::string::npos) << uniform.out;

  const XmlElement* bar = uniform.svg->of_class("colour-bar").at(0);
  EXPECT_EQ(bar->attribute("data-range"), "0.1");
  std::vector<std::string> labels;
  for (const XmlElement* text : bar->descendants("text")) labels.push_back(text->text);
  ASSERT_GE(labels.size(), 7u);
  EXPECT_EQ(labels[0], "mass flow per unit area");
  EXPECT_EQ(labels[2], "\xE2\x89\xA5 +10\xC2\xA0%");                                              // the top end
  EXPECT_NE(std::find(labels.begin(), labels.end(), "\xE2\x89\xA4 -10\xC2\xA0%"), labels.end());  // the bottom
  const XmlElement* nominal = bar->of_class("nominal").at(0);
  EXPECT_EQ(nominal->text.rfind("nominal ", 0), 0u);
  // The nominal flux is the file's: 1e-7 a point over (2.8e-5)^2 each.
  EXPECT_NEAR(std::stod(nominal->text.substr(8)), 1e-7 / (2.8e-5 * 2.8e-5), 0.5);

  const DensityPicture striped =
      draw(disc(150, 2.8e-5, [](double x) { return x > 0.0 && x < 1.1e-4 ? 1.05e-7 : 1e-7; }));
  const auto striped_levels = levels_of(*striped.svg);
  EXPECT_GT(striped_levels.count(nominal_level + 5), 0u) << notes_of(*striped.svg);
  for (const auto& [level, squares] : striped_levels) {
    EXPECT_GE(level, nominal_level);
    EXPECT_LE(level, nominal_level + 5);
  }
  EXPECT_GT(striped_levels.at(nominal_level), striped_levels.at(nominal_level + 5));
}

// Columns 2e-5 and 3e-5 apart, as 5 digits write a spacing of 2.8e-5, show as stripes.
TEST(Density, AnUnevenGridShowsStripes) {
  std::vector<std::array<double, 3>> records;
  double y = 0.0;
  for (int j = 0; j < 150; ++j) {
    double x = 0.0;
    for (int i = 0; i < 150; ++i) {
      records.push_back({0.5 + x, 0.5 + y, 1e-7});
      x += i % 5 == 4 ? 2e-5 : 3e-5;
    }
    y += j % 5 == 4 ? 2e-5 : 3e-5;
  }
  const DensityPicture uneven = draw(small_file(records));
  EXPECT_GE(levels_of(*uneven.svg).size(), 2u);
  EXPECT_NE(notes_of(*uneven.svg).find("uneven grid"), std::string::npos) << notes_of(*uneven.svg);
}

// A position that several points share: a ring around its mark; in a density view the colours
// stay as they are and a small panel beside them shows the share of each square's points that
// repeat an earlier position. The notes say how much of the mass sits on shared positions.
TEST(Density, RepeatedPositionsDoNotHideTheColours) {
  const struct {
    const char* what;
    int rows;           // of a square grid of spacing 1
    const char* layer;  // what holds the repeated positions
  } cases[] = {
      {"marks", 10, "repeated-marks"},
      {"a density view", 120, "repeat-panel"},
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
    const std::size_t points = std::size_t(c.rows) * std::size_t(c.rows) + 4;
    // Counts read with separators: 14,404 for the density view's 120 x 120 and four more.
    EXPECT_NE(picture.out.find(c.rows == 120 ? "  points              14,404\n" : "  points              104\n"),
              std::string::npos)
        << picture.out;
    EXPECT_NE(picture.out.find("  repeated positions  4 points stand where an earlier point stands already (7 points "
                               "and "),
              std::string::npos)
        << picture.out;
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
      EXPECT_EQ(picture.svg->of_class("key-ring").size(), 1u);
      EXPECT_NE(legend_of(*picture.svg).find("4 points repeat an earlier one"), std::string::npos)
          << legend_of(*picture.svg);
    } else {
      // The colours: every square in the nominal level but the few that hold the repeated
      // points; nothing drawn over them.
      EXPECT_TRUE(picture.svg->of_class("repeated-cells").empty());
      // The small panel: squares with repeated points in grey, the rest white.
      std::size_t grey = 0;
      for (const XmlElement* path : layers[0]->descendants("path")) {
        if (path->attribute("data-level") != "0") grey += runs_of(path->attribute("d")).size();
      }
      EXPECT_EQ(grey, 3u);
      const std::string notes = notes_of(*picture.svg);
      EXPECT_NE(notes.find("4 of " + injplot::count_text(points) + " points ("), std::string::npos) << notes;
      EXPECT_NE(notes.find("3 positions hold several points, and 7 points with"), std::string::npos) << notes;
      EXPECT_NE(notes.find("The small panel shows the share of each square's points"), std::string::npos) << notes;
    }
  }
}

}  // namespace
}  // namespace injplot_test
