// The SVG picture: well formed, one mark per point where each point is, the plane, the overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "test_files.h"
#include "xml_document.h"

namespace injplot_test {
namespace {

struct Extent {
  double across_min, across_max, up_min, up_max;
};

// Reads the coordinates back off the picture as a reader would: each grid line stands at the
// value of its tick label, so two of them give the scale, and every mark's position becomes
// a coordinate. Returns the extents of the marks of group `group`.
Extent marks_extent(const XmlElement& svg, std::size_t group) {
  const XmlElement* across_labels = svg.of_class("across").at(0);
  const XmlElement* up_labels = svg.of_class("up").at(0);
  const XmlElement* grid = svg.of_class("grid").at(0);
  std::vector<const XmlElement*> vertical, horizontal;
  for (const auto& line : grid->children) {
    (line->attribute("x1") == line->attribute("x2") ? vertical : horizontal).push_back(line.get());
  }
  EXPECT_EQ(vertical.size(), across_labels->children.size());
  EXPECT_EQ(horizontal.size(), up_labels->children.size());
  EXPECT_GE(vertical.size(), 2u);
  EXPECT_GE(horizontal.size(), 2u);
  const auto mapping = [](double pixel_a, double value_a, double pixel_b, double value_b) {
    const double scale = (pixel_b - pixel_a) / (value_b - value_a);
    return [=](double pixel) { return value_a + (pixel - pixel_a) / scale; };
  };
  const auto across = mapping(std::stod(vertical.front()->attribute("x1")), std::stod(across_labels->children.front()->text),
                              std::stod(vertical.back()->attribute("x1")), std::stod(across_labels->children.back()->text));
  const auto up = mapping(std::stod(horizontal.front()->attribute("y1")), std::stod(up_labels->children.front()->text),
                          std::stod(horizontal.back()->attribute("y1")), std::stod(up_labels->children.back()->text));
  Extent extent{1e300, -1e300, 1e300, -1e300};
  for (const auto& mark : svg.of_class("marks").at(group)->children) {
    const double x = across(std::stod(mark->attribute("cx")));
    const double y = up(std::stod(mark->attribute("cy")));
    extent = {std::min(extent.across_min, x), std::max(extent.across_max, x), std::min(extent.up_min, y),
              std::max(extent.up_max, y)};
  }
  return extent;
}

// The same scale across and up: a true-to-scale picture.
double pixels_per_unit(const XmlElement& svg, const char* axis) {
  const XmlElement* labels = svg.of_class(axis).at(0);
  const auto& first = labels->children.front();
  const auto& last = labels->children.back();
  const char* coordinate = std::string(axis) == "across" ? "x" : "y";
  return std::fabs(std::stod(last->attribute(coordinate)) - std::stod(first->attribute(coordinate))) /
         std::fabs(std::stod(last->text) - std::stod(first->text));
}

std::string notes_of(const XmlElement& svg) {
  std::string notes;
  for (const auto& line : svg.of_class("notes").at(0)->children) notes += line->text + " ";
  return notes;
}

std::string title_of(const XmlElement& svg) { return svg.of_class("title").at(0)->text; }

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
  ASSERT_EQ(svg->of_class("marks").size(), 1u);
  EXPECT_EQ(svg->of_class("marks")[0]->children.size(), 97u);
  EXPECT_EQ(svg->descendants("circle").size(), 97u);  // no other circle: the marks are the points

  // The points span 0.49557 to 0.50443 on x and y; marks sit to within 0.01 pixel.
  const Extent extent = marks_extent(*svg, 0);
  const double pixel = 1.0 / pixels_per_unit(*svg, "across");
  EXPECT_NEAR(extent.across_min, 0.49557, pixel);
  EXPECT_NEAR(extent.across_max, 0.50443, pixel);
  EXPECT_NEAR(extent.up_min, 0.49557, pixel);
  EXPECT_NEAR(extent.up_max, 0.50443, pixel);
  EXPECT_NEAR(pixels_per_unit(*svg, "across"), pixels_per_unit(*svg, "up"), 0.01);

  const std::string title = title_of(*svg);
  EXPECT_NE(title.find("inj.dat"), std::string::npos) << title;
  EXPECT_NE(title.find("97 points in the xy plane at z = 0"), std::string::npos) << title;
  EXPECT_EQ(svg->descendants("title").at(0)->text, title);
  EXPECT_NE(notes_of(*svg).find("One mark for each point."), std::string::npos);
}

TEST(Picture, TwoFilesOverlayInTheirOwnColoursWithALegend) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  dir.write("inj_origin.dat", fixture("inj_origin.dat"));
  const RunResult result = run({dir.file("inj.dat"), dir.file("inj_origin.dat"), "-o", dir.file("both.svg")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto svg = parse_xml(dir.read("both.svg"));
  const auto groups = svg->of_class("marks");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->attribute("data-file"), dir.file("inj.dat"));
  EXPECT_EQ(groups[1]->attribute("data-file"), dir.file("inj_origin.dat"));
  EXPECT_EQ(groups[0]->children.size(), 97u);
  EXPECT_EQ(groups[1]->children.size(), 97u);
  EXPECT_NE(groups[0]->attribute("fill"), groups[1]->attribute("fill"));

  // The origin file's points lie about (0, 0), the injection file's about (0.5, 0.5).
  const Extent placed = marks_extent(*svg, 0);
  const Extent origin = marks_extent(*svg, 1);
  const double pixel = 1.0 / pixels_per_unit(*svg, "across");
  EXPECT_NEAR(placed.across_min, 0.49557, pixel);
  EXPECT_NEAR(placed.up_max, 0.50443, pixel);
  EXPECT_NEAR(origin.across_min, -0.0044311, pixel);
  EXPECT_NEAR(origin.up_max, 0.0044311, pixel);

  // The legend names both files in their colours.
  const XmlElement* legend = svg->of_class("legend").at(0);
  const auto swatches = legend->descendants("circle");
  ASSERT_EQ(swatches.size(), 2u);
  EXPECT_EQ(swatches[0]->attribute("fill"), groups[0]->attribute("fill"));
  EXPECT_EQ(swatches[1]->attribute("fill"), groups[1]->attribute("fill"));
  std::string legend_text;
  for (const XmlElement* text : legend->descendants("text")) legend_text += text->text + "|";
  // Long names keep their end.
  EXPECT_NE(legend_text.find("inj.dat|97 points, z = 0|"), std::string::npos) << legend_text;
  EXPECT_NE(legend_text.find("inj_origin.dat|97 points, z = 0|"), std::string::npos) << legend_text;
  EXPECT_NE(title_of(*svg).find("194 points in the xy plane at z = 0"), std::string::npos);
}

std::vector<std::array<double, 3>> disc_in_plane(const char* plane, double position, int rows) {
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < rows; ++j) {
      const double a = 2.0 * i / (rows - 1) - 1.0;
      const double b = 2.0 * j / (rows - 1) - 1.0;
      if (a * a + b * b >= 1.0) continue;
      if (std::string(plane) == "yz") points.push_back({position, a, b});
      if (std::string(plane) == "xz") points.push_back({a, position, b});
      if (std::string(plane) == "xy") points.push_back({a, b, position});
    }
  }
  return points;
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

TEST(Picture, ManyPointsAreDecimatedAndTheNoteSaysSoWhileTheSummaryCountsAll) {
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < 300; ++i) {
    for (int j = 0; j < 300; ++j) points.push_back({i * 1e-3, j * 1e-3, 0.0});
  }
  TempDir dir;
  dir.write("many.dat", injection_file(points));
  const RunResult result = run({dir.file("many.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto svg = parse_xml(dir.read("many.svg"));
  const std::size_t marks = svg->of_class("marks").at(0)->children.size();
  EXPECT_LE(marks, 10000u);
  EXPECT_GE(marks, 9000u);  // a square fills nearly every cell
  EXPECT_NE(notes_of(*svg).find("Decimated: " + dir.file("many.dat") + " has 90000 points, drawn as " +
                                std::to_string(marks) + " marks"),
            std::string::npos)
      << notes_of(*svg);
  EXPECT_NE(result.out.find("  points              90000\n"), std::string::npos) << result.out;
  // The marks still reach the corners of the pattern.
  const Extent extent = marks_extent(*svg, 0);
  const double cell = 0.299 / 99.0;
  EXPECT_NEAR(extent.across_min, 0.0, 1e-6);
  EXPECT_NEAR(extent.up_min, 0.0, 1e-6);
  EXPECT_GT(extent.across_max, 0.299 - cell);
  EXPECT_GT(extent.up_max, 0.299 - cell);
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

TEST(Picture, AFileWithoutPointsStillGivesAPicture) {
  TempDir dir;
  dir.write("none.dat", "( x y z u v w diameter temperature mass-flow )\r\n");
  const RunResult result = run({dir.file("none.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto svg = parse_xml(dir.read("none.svg"));
  EXPECT_EQ(svg->descendants("circle").size(), 0u);
  EXPECT_EQ(title_of(*svg), dir.file("none.dat") + " \xE2\x80\x94 0 points");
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
    }
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
  }
}

}  // namespace
}  // namespace injplot_test
