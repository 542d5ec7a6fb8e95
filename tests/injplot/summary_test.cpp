// The summary on standard output: every number a person checks before a long simulation.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "test_files.h"

namespace injplot_test {
namespace {

// Two input files in one run give one summary block each, in the order of the arguments, and then
// a single picture line that covers both.
TEST(Summary, TypicalRunBothFiles) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  dir.write("inj_origin.dat", fixture("inj_origin.dat"));
  const RunResult result = run({dir.file("inj.dat"), dir.file("inj_origin.dat"), "-o", dir.file("both.svg")});
  // Stops the test here when the run fails, with the program's error output shown, since a
  // comparison of the long text below would say nothing more.
  ASSERT_EQ(result.status, 0) << result.err;
  // The whole output is compared, so an extra line, a changed label width or another rounding
  // fails the test. The figures can be followed by hand: the extent is 0.50443 - 0.49557 =
  // 0.00886, the total is 97 x 1e-07 = 9.7e-06, and the picture's 194 marks are 97 from each file.
  // Gaps of 0.00088 and 0.00089 differ by one step of the last decimal and are not called uneven.
  EXPECT_EQ(result.out, dir.file("inj.dat") +
                            "\n"
                            "  points              97\n"
                            "  plane               xy at z = 0\n"
                            "  x                   0.49557 to 0.50443 (extent 0.00886)\n"
                            "  y                   0.49557 to 0.50443 (extent 0.00886)\n"
                            "  z                   0 for every point\n"
                            "  smallest spacing    0.00088 (between nearest neighbours)\n"
                            "  smallest circle     diameter 0.00954103, centred at x = 0.5, y = 0.5\n"
                            "  gaps along x        0.00088 to 0.00089, median 0.00089 (11 columns)\n"
                            "  gaps along y        0.00088 to 0.00089, median 0.00089 (11 rows)\n"
                            "  u                   1 for every point\n"
                            "  v                   0 for every point\n"
                            "  w                   0 for every point\n"
                            "  diameter            1e-05 for every point\n"
                            "  temperature         300 for every point\n"
                            "  mass-flow           1e-07 for every point\n"
                            "  total mass flow     9.7e-06 (sum of mass-flow)\n" +
                            dir.file("inj_origin.dat") +
                            "\n"
                            "  points              97\n"
                            "  plane               xy at z = 0\n"
                            "  x                   -0.0044311 to 0.0044311 (extent 0.0088622)\n"
                            "  y                   -0.0044311 to 0.0044311 (extent 0.0088622)\n"
                            "  z                   0 for every point\n"
                            "  smallest spacing    0.0008862 (between nearest neighbours)\n"
                            "  smallest circle     diameter 0.00954493, centred at x = 0, y = 0\n"
                            "  gaps along x        0.0008862 to 0.00088627, median 0.0008862 (11 columns)\n"
                            "  gaps along y        0.0008862 to 0.00088627, median 0.0008862 (11 rows)\n"
                            "  u                   1 for every point\n"
                            "  v                   0 for every point\n"
                            "  w                   0 for every point\n"
                            "  diameter            1e-05 for every point\n"
                            "  temperature         300 for every point\n"
                            "  mass-flow           1e-07 for every point\n"
                            "  total mass flow     9.7e-06 (sum of mass-flow)\n"
                            "picture " +
                            dir.file("both.svg") + ": 2 panels, 194 marks, xy plane at z = 0\n");
}

// Small enough to work out by hand, this input reaches wording that the two fixtures leave out: a
// second constant coordinate, a repeated position, uneven gaps and a range for a particle field.
TEST(Summary, RangesRepeatedPositionsAndLines) {
  TempDir dir;
  // Three points on a line along x at y = 2, one of them twice; the temperature varies.
  dir.write("line.dat",
            "( x y z temperature massflow )\n"
            "( ( 0 2 5 300 1 ) )\n( ( 0.5 2 5 310 2 ) )\n( ( 1.5 2 5 290 3 ) )\n( ( 0.5 2 5 300 4 ) )\n");
  // Without -o the picture is named after the input, so line.dat gives line.svg beside it.
  const RunResult result = run({dir.file("line.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  // Four records stand on three positions, x = 0, 0.5 and 1.5, hence 4 points but 3 marks. The two
  // records at x = 0.5 carry 2 + 4 = 6 of the total 10, the 60 % on the shared position. The gaps
  // are 0.5 and 1; of these two the median reported is the lower, 0.5, not their mean 0.75. With y
  // constant there is no line for gaps along y. The field massflow, spelt without a hyphen, is
  // still summed, and the total quotes it as the header spells it.
  EXPECT_EQ(result.out,
            dir.file("line.dat") +
                "\n"
                "  points              4\n"
                "  plane               xy at z = 5 (also y = 2 for every point)\n"
                "  x                   0 to 1.5 (extent 1.5)\n"
                "  y                   2 for every point\n"
                "  z                   5 for every point\n"
                "  smallest spacing    0.5 (between nearest neighbours)\n"
                "  repeated positions  1 point stands where an earlier point stands already (2 points and 60 % of the "
                "mass flow on 1 shared position)\n"
                "  smallest circle     diameter 1.5, centred at x = 0.75, y = 2\n"
                "  gaps along x        0.5 to 1, median 0.5 (3 columns), uneven\n"
                "  temperature         290 to 310\n"
                "  massflow            1 to 4\n"
                "  total mass flow     10 (sum of massflow)\n"
                "picture " +
                dir.file("line.svg") + ": 3 marks, xy plane at z = 5\n");
}

// With --units SI every figure carries its unit; the numbers stay as they were.
TEST(Summary, InSIUnits) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  // With --check the output ends in a verdict on the file where other runs name their picture. The
  // option --units is also accepted after the file name.
  const RunResult result = run({"--check", dir.file("inj.dat"), "--units", "SI"});
  ASSERT_EQ(result.status, 0) << result.err;
  // A range carries its unit once, after the upper end, while the extent has its own. Counts of
  // points, columns and rows stay bare.
  EXPECT_EQ(result.out, dir.file("inj.dat") +
                            "\n"
                            "  points              97\n"
                            "  plane               xy at z = 0 m\n"
                            "  x                   0.49557 to 0.50443 m (extent 0.00886 m)\n"
                            "  y                   0.49557 to 0.50443 m (extent 0.00886 m)\n"
                            "  z                   0 m for every point\n"
                            "  smallest spacing    0.00088 m (between nearest neighbours)\n"
                            "  smallest circle     diameter 0.00954103 m, centred at x = 0.5 m, y = 0.5 m\n"
                            "  gaps along x        0.00088 to 0.00089 m, median 0.00089 m (11 columns)\n"
                            "  gaps along y        0.00088 to 0.00089 m, median 0.00089 m (11 rows)\n"
                            "  u                   1 m/s for every point\n"
                            "  v                   0 m/s for every point\n"
                            "  w                   0 m/s for every point\n"
                            "  diameter            1e-05 m for every point\n"
                            "  temperature         300 K for every point\n"
                            "  mass-flow           1e-07 kg/s for every point\n"
                            "  total mass flow     9.7e-06 kg/s (sum of mass-flow)\n"
                            "check " +
                            dir.file("inj.dat") + ": sound\n");
}

// Values that are not finite are counted by field; points without a finite position are not drawn.
TEST(Summary, NonFiniteValues) {
  TempDir dir;
  // Three of the four records hold one value each that is not finite: NaN and inf as temperatures,
  // -Infinity as an x. Only the last of these costs a record its position.
  dir.write("f.dat",
            "( x y z temperature )\n( ( 0 0 0 300 ) )\n( ( 1 0 0 NaN ) )\n( ( -Infinity 0 0 300 ) )\n"
            "( ( 2 0 0 inf ) )\n");
  const RunResult result = run({dir.file("f.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  // The count covers all records read, including the one that cannot be drawn.
  EXPECT_NE(result.out.find("  points              4\n"), std::string::npos) << result.out;
  // The infinite x is left out of the range, but the records with a bad temperature still give
  // their x, or the upper end would be 0 and not 2.
  EXPECT_NE(result.out.find("  x                   0 to 2 (extent 2)\n"), std::string::npos) << result.out;
  // Values and points are counted apart: three bad values in two fields, yet one point without a
  // place in the picture.
  EXPECT_NE(result.out.find("  non-finite values   3 (x 1, temperature 2); 1 point is not drawn\n"), std::string::npos)
      << result.out;
  // Taken over the finite temperatures alone, the range shrinks to one value and is worded as a
  // constant.
  EXPECT_NE(result.out.find("  temperature         300 for every point\n"), std::string::npos) << result.out;
  // Four points less the one at -Infinity; a point whose temperature is not finite keeps its mark.
  EXPECT_NE(result.out.find(": 3 marks,"), std::string::npos) << result.out;
}

// The smallest circle's centre no finer than a tenth of the spacing: a disc of diameter
// 0.00999996 about (0.50000002, 0.5), its points 0.001 apart, is centred at 0.5, not at the
// 0.50000002 that the diameter's six digits would give.
TEST(Summary, TheCircleIsCentredToATenthOfTheSpacing) {
  std::vector<std::array<double, 3>> points;
  for (int i = -4; i <= 4; ++i) {
    for (int j = -4; j <= 4; ++j) {
      // Keeps the grid points within 4 steps of the centre, so none lies further out than 0.004
      // and the rim points added below decide the circle.
      if (i * i + j * j <= 16) points.push_back({0.50000002 + i * 0.001, 0.5 + j * 0.001, 0.0});
    }
  }
  // Two opposite pairs at radius 0.00499998 fix both the diameter, 0.00999996, and the centre.
  // Each stands 0.00099998 from the nearest grid point, so the smallest spacing stays close to
  // 0.001 and a tenth of it is about 0.0001, far coarser than the offset of 0.00000002.
  for (const auto& rim : std::vector<std::array<double, 3>>{{0.50000002 - 0.00499998, 0.5, 0},
                                                            {0.50000002 + 0.00499998, 0.5, 0},
                                                            {0.50000002, 0.5 - 0.00499998, 0},
                                                            {0.50000002, 0.5 + 0.00499998, 0}}) {
    points.push_back(rim);
  }
  TempDir dir;
  dir.write("disc.dat", injection_file(points));
  const RunResult result = run({"--check", dir.file("disc.dat")});
  // The diameter keeps its six digits; the coarser rounding applies to the centre alone.
  EXPECT_NE(result.out.find("  smallest circle     diameter 0.00999996, centred at x = 0.5, y = 0.5\n"),
            std::string::npos)
      << result.out;
}

TEST(Summary, WithoutHeaderOrMassFlow) {
  TempDir dir;
  // A single record of three numbers and no header: the fields are taken by their place in the
  // standard order, and there is no second position to measure a spacing to.
  dir.write("bare.dat", "((1 2 3))\n");
  dir.write("named.dat", "(x y z)\n(1 2 3)\n");
  const RunResult bare = run({dir.file("bare.dat")});
  ASSERT_EQ(bare.status, 0) << bare.err;
  // The note lists the full standard order of nine names, although this record fills just the
  // first three.
  EXPECT_NE(bare.out.find("  header              none: fields taken as x y z u v w diameter temperature mass-flow\n"),
            std::string::npos)
      << bare.out;
  // With one position there is no nearest neighbour, so the line gives the reason in words instead
  // of a number such as 0.
  EXPECT_NE(bare.out.find("  smallest spacing    none: every point at one position\n"), std::string::npos);
  const RunResult named = run({dir.file("named.dat")});
  // A file without a mass flow field has an unknown total, which must not read as a total of 0.
  EXPECT_NE(named.out.find("  total mass flow     unknown: no field named mass-flow\n"), std::string::npos)
      << named.out;
}

}  // namespace
}  // namespace injplot_test
