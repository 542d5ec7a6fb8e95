// The SVG picture: marks where the points are, panels and overlays, the plane, the notes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "injplot/picture/colour_scale.h"

#include "picture_reading.h"
#include "test_files.h"
#include "xml_document.h"

namespace injplot_test {
namespace {

TEST(Picture, TypicalRunHasOneMarkPerPointWithinTheFilesExtents) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  const RunResult result = run({dir.file("inj.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // The default picture: the file's name with .svg, beside it, and nothing else left there.
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"inj.dat", "inj.svg"}));

  const auto svg = parse_xml(dir.read("inj.svg"));
  EXPECT_EQ(svg->name, "svg");
  EXPECT_EQ(svg->attribute("xmlns"), "http://www.w3.org/2000/svg");
  ASSERT_EQ(svg->of_class("panel").size(), 1u);
  ASSERT_EQ(svg->of_class("marks").size(), 1u);
  EXPECT_EQ(svg->of_class("marks")[0]->children.size(), 97u);
  EXPECT_TRUE(svg->of_class("repeated-marks").empty());
  EXPECT_TRUE(svg->of_class("density").empty());
  // One file, nothing repeated: the legend holds only the velocity, with a remark that it lies in
  // the plane.
  EXPECT_EQ(legend_of(*svg), "velocity (1, 0, 0)|along +x, in the plane of the points|");
  EXPECT_EQ(svg->of_class("key-velocity").size(), 1u);

  // The points span 0.49557 to 0.50443 on x and y; marks sit to within 0.01 pixel.
  const PanelReading panel(*svg->of_class("panel")[0]);
  const Extent extent = panel.extent_of(*svg->of_class("marks")[0]);
  const double pixel = 1.0 / panel.pixels_per_unit_across();
  EXPECT_NEAR(extent.across_min, 0.49557, pixel);
  EXPECT_NEAR(extent.across_max, 0.50443, pixel);
  EXPECT_NEAR(extent.up_min, 0.49557, pixel);
  EXPECT_NEAR(extent.up_max, 0.50443, pixel);
  EXPECT_NEAR(panel.pixels_per_unit_across(), panel.pixels_per_unit_up(), 0.01);

  const std::string title = title_of(*svg);
  EXPECT_NE(title.find("inj.dat"), std::string::npos) << title;
  EXPECT_NE(title.find("97 points in the xy plane at z = 0"), std::string::npos) << title;
  EXPECT_EQ(svg->descendants("title").at(0)->text, title);
  EXPECT_NE(notes_of(*svg).find("One mark for each point."), std::string::npos);
}

// The injection file about the disc centre and the origin file about (0, 0) lie 0.5 apart, far
// more than their own size: a panel each, at one scale, rather than two dots in one plot.
TEST(Picture, TheTypicalPairStandsSideBySideAtOneScale) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  dir.write("inj_origin.dat", fixture("inj_origin.dat"));
  const RunResult result = run({dir.file("inj.dat"), dir.file("inj_origin.dat"), "-o", dir.file("both.svg")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("picture " + dir.file("both.svg") + ": 2 panels, 194 marks, xy plane at z = 0\n"),
            std::string::npos)
      << result.out;
  const auto svg = parse_xml(dir.read("both.svg"));
  const auto panels = svg->of_class("panel");
  ASSERT_EQ(panels.size(), 2u);
  const auto placed_marks = panels[0]->of_class("marks");
  const auto origin_marks = panels[1]->of_class("marks");
  ASSERT_EQ(placed_marks.size(), 1u);
  ASSERT_EQ(origin_marks.size(), 1u);
  EXPECT_EQ(placed_marks[0]->attribute("data-file"), dir.file("inj.dat"));
  EXPECT_EQ(origin_marks[0]->attribute("data-file"), dir.file("inj_origin.dat"));
  EXPECT_EQ(placed_marks[0]->children.size(), 97u);
  EXPECT_EQ(origin_marks[0]->children.size(), 97u);
  EXPECT_NE(placed_marks[0]->attribute("fill"), origin_marks[0]->attribute("fill"));

  // Each panel has its own axes; both have the same scale, at which the marks stand apart (to
  // the hundredth of a pixel the coordinates are written to).
  const PanelReading placed(*panels[0]);
  const PanelReading origin(*panels[1]);
  const double scale = placed.pixels_per_unit_across();
  EXPECT_NEAR(origin.pixels_per_unit_across(), scale, scale * 1e-4);
  EXPECT_NEAR(origin.pixels_per_unit_up(), scale, scale * 1e-4);
  EXPECT_NEAR(placed.pixels_per_unit_up(), scale, scale * 1e-4);
  EXPECT_GT(placed.pixels_per_unit_across() * 0.00088, 20.0);
  const double pixel = 1.0 / placed.pixels_per_unit_across();
  const Extent a = placed.extent_of(*placed_marks[0]);
  const Extent b = origin.extent_of(*origin_marks[0]);
  EXPECT_NEAR(a.across_min, 0.49557, pixel);
  EXPECT_NEAR(a.up_max, 0.50443, pixel);
  EXPECT_NEAR(b.across_min, -0.0044311, pixel);
  EXPECT_NEAR(b.up_max, 0.0044311, pixel);
  // The second panel stands right of the first.
  EXPECT_GT(std::stod(panels[1]->of_class("frame").at(0)->attribute("x")),
            std::stod(panels[0]->of_class("frame").at(0)->attribute("x")) +
                std::stod(panels[0]->of_class("frame").at(0)->attribute("width")));

  // The legend names both files in their colours.
  const XmlElement* legend = svg->of_class("legend").at(0);
  const auto swatches = legend->descendants("circle");
  ASSERT_EQ(swatches.size(), 2u);
  EXPECT_EQ(swatches[0]->attribute("fill"), placed_marks[0]->attribute("fill"));
  EXPECT_EQ(swatches[1]->attribute("fill"), origin_marks[0]->attribute("fill"));
  std::string legend_text;
  for (const XmlElement* text : legend->descendants("text")) legend_text += text->text + "|";
  EXPECT_NE(legend_text.find("inj.dat|97 points, z = 0|"), std::string::npos) << legend_text;
  EXPECT_NE(legend_text.find("inj_origin.dat|97 points, z = 0|"), std::string::npos) << legend_text;
  // Each file's points, never their sum.
  EXPECT_NE(title_of(*svg).find(" \xE2\x80\x94 97 points each in the xy plane at z = 0"), std::string::npos)
      << title_of(*svg);
  EXPECT_NE(notes_of(*svg).find("The files lie apart"), std::string::npos) << notes_of(*svg);
}

std::vector<std::array<double, 3>> disc_in_plane(const char* plane, double position, int rows, double shift = 0.0) {
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < rows; ++j) {
      const double a = 2.0 * i / (rows - 1) - 1.0;
      const double b = 2.0 * j / (rows - 1) - 1.0;
      if (a * a + b * b >= 1.0) continue;
      if (std::string(plane) == "yz") points.push_back({position, a + shift, b});
      if (std::string(plane) == "xz") points.push_back({a + shift, position, b});
      if (std::string(plane) == "xy") points.push_back({a + shift, b, position});
    }
  }
  return points;
}

// Two runs over the same disc, or one beside the other within the disc's size: one plot, the
// files drawn over each other, each in its colour.
TEST(Picture, FilesOverACommonRegionAreDrawnOverEachOther) {
  const struct {
    const char* what;
    double shift;
  } cases[] = {
      {"the same disc", 0.0},
      {"overlapping discs", 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("a.dat", injection_file(disc_in_plane("xy", 0.0, 9)));
    dir.write("b.dat", injection_file(disc_in_plane("xy", 0.0, 12, c.shift)));
    const RunResult result = run({dir.file("a.dat"), dir.file("b.dat"), "-o", dir.file("ab.svg")});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto svg = parse_xml(dir.read("ab.svg"));
    const auto panels = svg->of_class("panel");
    ASSERT_EQ(panels.size(), 1u);
    const auto marks = panels[0]->of_class("marks");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NE(marks[0]->attribute("fill"), marks[1]->attribute("fill"));
    const PanelReading panel(*panels[0]);
    const double pixel = 1.0 / panel.pixels_per_unit_across();
    EXPECT_NEAR(panel.extent_of(*marks[1]).across_max, 1.0 - 2.0 / 11.0 + c.shift, pixel);
    EXPECT_EQ(svg->of_class("legend").size(), 1u);
    EXPECT_EQ(result.out.find("panels"), std::string::npos) << result.out;
  }
}

// A run drawn as a density view and a small run over it as marks: the marks and their swatch in
// one colour, which the colour scale does not hold; the density view's swatch is its scale's.
TEST(Picture, AnOverlaysLegendShowsEachFileAsItIsDrawn) {
  TempDir dir;
  dir.write("large.dat", injection_file(disc_in_plane("xy", 0.0, 130)));
  dir.write("small.dat", injection_file(disc_in_plane("xy", 0.0, 9)));
  const RunResult result = run({dir.file("large.dat"), dir.file("small.dat"), "-o", dir.file("both.svg")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto svg = parse_xml(dir.read("both.svg"));
  ASSERT_EQ(svg->of_class("panel").size(), 1u);
  ASSERT_EQ(svg->of_class("density").size(), 1u);
  const auto marks = svg->of_class("marks");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]->attribute("data-file"), dir.file("small.dat"));
  const XmlElement* legend = svg->of_class("legend").at(0);
  const auto file_keys = legend->of_class("key-file");
  ASSERT_EQ(file_keys.size(), 1u);
  EXPECT_EQ(file_keys[0]->attribute("fill"), marks[0]->attribute("fill"));
  EXPECT_EQ(legend->of_class("key-density").size(), 3u);  // the scale's three colours
  std::set<std::string> scale;
  for (int level = 0; level <= 20; ++level) scale.insert(injplot::deviation_colour(level, 10));
  EXPECT_EQ(scale.count(marks[0]->attribute("fill")), 0u) << marks[0]->attribute("fill");
  for (const XmlElement* outline : svg->of_class("outline")) {
    EXPECT_EQ(scale.count(outline->attribute("stroke")), 0u) << outline->attribute("stroke");
  }
  // Counted apart (disc_in_plane keeps 13,040 of 130 x 130 and 45 of 9 x 9), never added up.
  EXPECT_NE(title_of(*svg).find(" \xE2\x80\x94 13,040 and 45 points in the xy plane"), std::string::npos)
      << title_of(*svg);
}

TEST(Picture, ThePlaneIsTheAxisOnWhichAllPointsAgree) {
  const struct {
    const char* plane;
    const char* across;
    const char* up;
    const char* words;
  } cases[] = {
      {"yz", "y", "z", "in the yz plane at x = 2.5"},
      {"xz", "x", "z", "in the xz plane at y = 2.5"},
      {"xy", "x", "y", "in the xy plane at z = 2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plane);
    TempDir dir;
    dir.write("f.dat", injection_file(disc_in_plane(c.plane, 2.5, 9)));
    const RunResult result = run({dir.file("f.dat")});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto svg = parse_xml(dir.read("f.svg"));
    const auto names = svg->of_class("axis-name");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0]->text, c.across);
    EXPECT_EQ(names[1]->text, c.up);
    EXPECT_NE(title_of(*svg).find(c.words), std::string::npos) << title_of(*svg);
    EXPECT_EQ(notes_of(*svg).find("projected"), std::string::npos);
  }
}

TEST(Picture, PointsOffEveryCoordinatePlaneAreProjectedAndTheNoteSaysSo) {
  // A tilted disc: z rises with x, less than x and y spread, so the picture shows x and y.
  std::vector<std::array<double, 3>> points = disc_in_plane("xy", 0.0, 9);
  for (auto& p : points) p[2] = 0.25 * p[0];
  TempDir dir;
  dir.write("tilted.dat", injection_file(points));
  const RunResult result = run({dir.file("tilted.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto svg = parse_xml(dir.read("tilted.svg"));
  EXPECT_NE(title_of(*svg).find("projected onto x-y"), std::string::npos) << title_of(*svg);
  EXPECT_NE(notes_of(*svg).find("do not lie in one coordinate plane (z from -0.1875 to 0.1875)"), std::string::npos)
      << notes_of(*svg);
  EXPECT_NE(result.out.find("plane               none: the points do not lie in one coordinate plane"),
            std::string::npos)
      << result.out;
}

// The smallest circle holding every point, dashed, where the points say: a disc of radius 2
// about (3, -1), its rim points at the four compass points.
TEST(Picture, TheOutlineIsTheSmallestCircleHoldingEveryPoint) {
  std::vector<std::array<double, 3>> points = disc_in_plane("xy", 0.0, 9);
  for (auto& p : points) p = {3.0 + 1.5 * p[0], -1.0 + 1.5 * p[1], 0.0};
  for (const auto& rim : std::vector<std::array<double, 3>>{{5, -1, 0}, {1, -1, 0}, {3, 1, 0}, {3, -3, 0}}) {
    points.push_back(rim);
  }
  TempDir dir;
  dir.write("disc.dat", injection_file(points));
  const RunResult result = run({dir.file("disc.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("  smallest circle     diameter 4, centred at x = 3, y = -1\n"), std::string::npos)
      << result.out;
  const auto svg = parse_xml(dir.read("disc.svg"));
  const auto outlines = svg->of_class("outline");
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_NE(outlines[0]->attribute("stroke-dasharray"), "");
  const PanelReading panel(*svg->of_class("panel")[0]);
  EXPECT_NEAR(panel.across_at(std::stod(outlines[0]->attribute("cx"))), 3.0, 0.01);
  EXPECT_NEAR(panel.up_at(std::stod(outlines[0]->attribute("cy"))), -1.0, 0.01);
  EXPECT_NEAR(std::stod(outlines[0]->attribute("r")) / panel.pixels_per_unit_across(), 2.0, 0.01);
  EXPECT_NE(notes_of(*svg).find("Dashed: the smallest circle that holds every point: diameter 4"), std::string::npos);
}

TEST(Picture, TheOutlineOfAThinShapeIsCutAtTheFrame) {
  // Two rows of 21 points, 10 long and 0.2 apart: the smallest circle, 10 across, reaches far
  // above and below the panel, which follows the points.
  std::vector<std::array<double, 3>> points;
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i <= 20; ++i) points.push_back({0.5 * i, 0.2 * row, 0.0});
  }
  TempDir dir;
  dir.write("slot.dat", injection_file(points));
  const RunResult result = run({dir.file("slot.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto svg = parse_xml(dir.read("slot.svg"));
  const auto groups = svg->of_class("outlines");
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0]->of_class("outline").size(), 1u);
  const auto frames = svg->of_class("frame");
  ASSERT_EQ(frames.size(), 1u);
  const auto clips = svg->descendants("clipPath");
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(groups[0]->attribute("clip-path"), "url(#" + clips[0]->attribute("id") + ")");
  const auto rects = clips[0]->descendants("rect");
  ASSERT_EQ(rects.size(), 1u);
  for (const char* key : {"x", "y", "width", "height"}) EXPECT_EQ(rects[0]->attribute(key), frames[0]->attribute(key));
  // The circle itself is drawn whole, as large as it is: only its drawing is cut.
  const PanelReading panel(*svg->of_class("panel")[0]);
  const double radius = std::stod(groups[0]->of_class("outline")[0]->attribute("r")) / panel.pixels_per_unit_across();
  EXPECT_NEAR(radius, 0.5 * std::hypot(10.0, 0.2), 0.01);
}

TEST(Picture, UnitsNameTheAxes) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  const RunResult result = run({dir.file("inj.dat"), "--units", "SI"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto svg = parse_xml(dir.read("inj.svg"));
  const auto names = svg->of_class("axis-name");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0]->text, "x (m)");
  EXPECT_EQ(names[1]->text, "y (m)");
  // A unit stays on the line of its number: a no-break space before it.
  const std::string nbsp = "\xC2\xA0";
  EXPECT_NE(
      notes_of(*svg).find("x" + nbsp + "=" + nbsp + "0.5" + nbsp + "m, y" + nbsp + "=" + nbsp + "0.5" + nbsp + "m"),
      std::string::npos)
      << notes_of(*svg);
  EXPECT_NE(legend_of(*svg).find("velocity (1, 0, 0)\xC2\xA0m/s|"), std::string::npos) << legend_of(*svg);
  // Without units the file carries none, and the picture claims none.
  const RunResult plain = run({dir.file("inj.dat")});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(parse_xml(dir.read("inj.svg"))->of_class("axis-name")[0]->text, "x");
}

// The velocity in words, and its key: an arrow for the part in the page, a dot for one out of it
// and a cross for one into it (out of the page is +z for xy, -y for xz and +x for yz).
TEST(Picture, TheVelocityIsShownWithItsDirection) {
  const struct {
    const char* plane;
    const char* velocity;  // u, v, w as the file gives them
    const char* words;
    std::size_t arrows, dots, crosses;
  } cases[] = {
      {"xy", "1 0 0", "along +x, in the plane of the points: the particles move along it, not through it", 1, 0, 0},
      {"xy", "0 0 -2", "along -z, through the plane of the points, square to it", 0, 0, 1},
      {"xz", "0 3 0", "along +y, through the plane of the points, square to it", 0, 0, 1},
      {"yz", "4 0 0", "along +x, through the plane of the points, square to it", 0, 1, 0},
      {"xy", "1 0 1", "through the plane of the points at 45 degrees to it", 1, 1, 0},
      {"xy", "0 0 0", "none: the particles start at rest", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.plane) + ": " + c.velocity);
    std::string text = "( x y z u v w diameter temperature mass-flow )\n";
    for (const auto& p : disc_in_plane(c.plane, 2.5, 9)) {
      text += "( ( " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " " +
              c.velocity + " 1e-05 300 1e-07 ) )\n";
    }
    TempDir dir;
    dir.write("f.dat", text);
    const RunResult result = run({dir.file("f.dat")});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto svg = parse_xml(dir.read("f.svg"));
    EXPECT_NE(notes_of(*svg).find(std::string(": ") + c.words + "."), std::string::npos) << notes_of(*svg);
    const auto keys = svg->of_class("key-velocity");
    ASSERT_EQ(keys.size(), 1u);
    std::size_t arrows = 0, dots = 0, crosses = 0;
    for (const auto& part : keys[0]->children) {
      arrows += part->name == "line" ? 1 : 0;
      dots += part->name == "circle" && part->attribute("r") == "1.6" ? 1 : 0;
      crosses += part->name == "path" && part->attribute("fill") == "none" ? 1 : 0;
    }
    EXPECT_EQ(arrows, c.arrows);
    EXPECT_EQ(dots, c.dots);
    EXPECT_EQ(crosses, c.crosses);
  }
}

TEST(Picture, FileNamesOfAnyBytesMakeAWellFormedDocument) {
  TempDir dir;
  const std::string name = "a&b <c> 'd' \xFF.dat";
  dir.write(name, fixture("inj.dat"));
  const RunResult result = run({dir.file(name), "-o", dir.file("odd.svg")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto svg = parse_xml(dir.read("odd.svg"));
  EXPECT_NE(title_of(*svg).find("a&b <c> 'd' \xEF\xBF\xBD.dat"), std::string::npos) << title_of(*svg);
}

// A header and no records: the picture is written, says so in its title, and the run says so.
TEST(Picture, AFileWithoutPointsSaysSo) {
  TempDir dir;
  dir.write("none.dat", "( x y z u v w diameter temperature mass-flow )\r\n");
  const RunResult result = run({dir.file("none.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "injplot: " + dir.file("none.dat") + " holds no points\n");
  const auto svg = parse_xml(dir.read("none.svg"));
  EXPECT_TRUE(svg->of_class("marks").empty());
  EXPECT_EQ(title_of(*svg), dir.file("none.dat") + " \xE2\x80\x94 no points");
}

// Every coordinate of the picture is a finite number, whatever the points' sizes.
TEST(Picture, ExtremeCoordinatesGiveAFinitePicture) {
  const struct {
    const char* what;
    std::string records;
  } cases[] = {
      {"one point at the origin", "( ( 0 0 0 ) )\n"},
      {"points a subnormal apart", "( ( 0 0 0 ) )\n( ( 1e-320 0 0 ) )\n"},
      {"points near the largest double", "( ( -1e308 0 0 ) )\n( ( 1e308 1 0 ) )\n"},
      {"a spread lost in rounding", "( ( 1e6 0 0 ) )\n( ( 1.0000000000000002e6 0 0 ) )\n"},
      {"a point that is not finite beside one that is", "( ( 1 2 0 ) )\n( ( NaN 2 0 ) )\n( ( Infinity 2 0 ) )\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("f.dat", "( x y z )\n" + c.records);
    const RunResult result = run({dir.file("f.dat")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string svg = dir.read("f.svg");
    const auto document = parse_xml(svg);
    for (const XmlElement* mark : document->descendants("circle")) {
      EXPECT_TRUE(std::isfinite(std::stod(mark->attribute("cx"))));
      EXPECT_TRUE(std::isfinite(std::stod(mark->attribute("cy"))));
      EXPECT_TRUE(std::isfinite(std::stod(mark->attribute("r"))));
    }
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
  }
}

}  // namespace
}  // namespace injplot_test
