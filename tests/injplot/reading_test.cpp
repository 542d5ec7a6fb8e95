// Reading injection files: the forms the format allows, and a message for each damaged file.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "injplot/measures/file_summary.h"
#include "injplot/reading/record_file.h"
#include "test_files.h"

namespace injplot_test {
namespace {

using injplot::FileSummary;

TEST(Reading, FormsOfTheFormat) {
  const struct {
    const char* what;
    std::string text;
    std::size_t points;
    double first_y;
  } cases[] = {
      {"injgen's own records, CR LF",
       "( x y z u v w diameter temperature mass-flow )\r\n"
       "( (   4.9823E-01   4.9557E-01   0.0000E+00   1.0000E+00   0.0000E+00   "
       "0.0000E+00   1.0000E-05   3.0000E+02   1.0000E-07 ) )\r\n",
       1, 0.49557},
      {"line feeds only, no line end at the end, blank lines, tabs",
       "\n( x y z u v w diameter temperature mass-flow )\n\n((1 2 3 4 5 6 7 8 9))\n \t\n(\t(1 2.5 3 4 5 6 7 8 9) )", 2,
       2.0},
      {"the solver's own records with an injection name",
       "( x y z u v w diameter temperature mass-flow )\n"
       "(( 1.0 2.0 3.0 0 0 0 1e-5 300 1e-7 ) injection-0 )\n",
       1, 2.0},
      {"fields in another order, names in capitals, other particle fields",
       "(Temperature Z Y X Mass-Flow)\n(300 0 7.5 1 1d-7)\n(300 0 8.5 2 1d-7)\n", 2, 7.5},
      {"no header: the solver's standard order",
       "((0.1 0.2 0.3 1 0 0 1e-5 300 1e-7))\n((0.2 0.3 0.3 1 0 0 1e-5 300 1e-7))\n", 2, 0.2},
      {"a byte-order mark, an exponent without its letter and the letter D",
       "\xEF\xBB\xBF( x y z )\n( ( 1.0-300 2.5D+00 3 ) )\n", 1, 2.5},
      {"a header and no records", "( x y z u v w diameter temperature mass-flow )\r\n", 0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("f.dat", c.text);
    const FileSummary summary = injplot::summarise_file(dir.file("f.dat"), {});
    EXPECT_EQ(summary.points, c.points);
    if (c.points > 0) {
      const std::vector<injplot::Position> positions = positions_of(summary);
      ASSERT_GT(positions.size(), 0u);
      EXPECT_EQ(positions[0].point[1], c.first_y);  // the lowest row
    }
  }
}

TEST(Reading, FieldsAreFoundByName) {
  TempDir dir;
  dir.write("f.dat", "(Temperature Z Y X Mass-Flow)\n(300 0 7.5 1 1d-7)\n(310 0 8.5 2 3d-7)\n");
  const FileSummary summary = injplot::summarise_file(dir.file("f.dat"), {});
  EXPECT_EQ(summary.extents[0].min, 1.0);
  EXPECT_EQ(summary.extents[0].max, 2.0);
  EXPECT_EQ(summary.extents[1].max, 8.5);
  ASSERT_EQ(summary.particle_fields.size(), 2u);
  EXPECT_EQ(summary.particle_fields[0].name, "Temperature");
  EXPECT_EQ(summary.particle_fields[0].range.min, 300.0);
  EXPECT_EQ(summary.particle_fields[0].range.max, 310.0);
  ASSERT_TRUE(summary.mass_flow_field.has_value());
  EXPECT_EQ(*summary.mass_flow_field, "Mass-Flow");
  EXPECT_DOUBLE_EQ(summary.total_mass_flow, 4e-7);
}

// injgen writes its fields 12 wide with 5 digits, or S + 7 wide with S digits (S up to 9): each
// width reads to the value its digits say, with nothing lost.
TEST(Reading, FieldsOfEveryWidthReadExactly) {
  const struct {
    const char* what;
    std::string record;
    double x, y, mass;
  } cases[] = {
      {"5 digits, 12 wide",
       "( (   4.9823E-01   4.9557E-01   0.0000E+00   1.0000E+00   0.0000E+00   0.0000E+00   1.0000E-05   "
       "3.0000E+02   1.0000E-07 ) )",
       0.49823, 0.49557, 1e-7},
      {"9 digits, 16 wide",
       "( (   4.98226583E-01   4.95568633E-01   0.00000000E+00   1.00000000E+00   0.00000000E+00   "
       "0.00000000E+00   9.99999975E-06   3.00000000E+02   1.00000001E-07 ) )",
       0.498226583, 0.495568633, 1.00000001e-7},
      {"9 digits, negative",
       "( (  -4.43113162E-03  -1.16415322E-10   0.00000000E+00   1.00000000E+00   0.00000000E+00   "
       "0.00000000E+00   9.99999975E-06   3.00000000E+02   1.00000001E-07 ) )",
       -4.43113162e-3, -1.16415322e-10, 1.00000001e-7},
      {"7 digits, 14 wide",
       "( (   4.982266E-01   4.955686E-01   0.000000E+00   1.000000E+00   0.000000E+00   0.000000E+00   "
       "1.000000E-05   3.000000E+02   1.000000E-07 ) )",
       0.4982266, 0.4955686, 1e-7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("f.dat", "( x y z u v w diameter temperature mass-flow )\r\n" + c.record + "\r\n" + c.record + "\r\n");
    const FileSummary summary = injplot::summarise_file(dir.file("f.dat"), {});
    ASSERT_EQ(summary.points, 2u);
    const std::vector<injplot::Position> positions = positions_of(summary);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(summary.repeated, 1u);
    EXPECT_EQ(positions[0].point[0], c.x);
    EXPECT_EQ(positions[0].point[1], c.y);
    EXPECT_EQ(positions[0].count, 2u);
    EXPECT_EQ(summary.particle_fields.back().range.min, c.mass);
    EXPECT_EQ(summary.total_mass_flow, 2.0 * c.mass);
  }
}

// Every figure of a summary, to the last bit, and every distinct position in order.
std::string every_figure(const FileSummary& s) {
  std::string text;
  const auto add = [&text](double value) {
    char buffer[64];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr).append(" ");
  };
  text += std::to_string(s.points) + " " + std::to_string(s.non_finite_points) + " " + std::to_string(s.repeated) +
          " " + std::to_string(s.repeated_records) + " ";
  for (const auto& range : s.extents) {
    add(range.min);
    add(range.max);
  }
  for (const auto& field : s.particle_fields) {
    add(field.range.min);
    add(field.range.max);
    text += std::to_string(field.non_finite) + " ";
  }
  add(s.total_mass_flow);
  add(s.smallest_spacing.value_or(-1.0));
  if (s.outline) {
    add(s.outline->centre[0]);
    add(s.outline->centre[1]);
    add(s.outline->radius);
  }
  for (const auto& gaps : s.gaps) {
    text += std::to_string(gaps.columns) + " ";
    add(gaps.smallest);
    add(gaps.largest);
    add(gaps.median);
  }
  for (const injplot::Position& position : positions_of(s)) {
    for (double c : position.point) add(c);
    add(position.mass);
    text += std::to_string(position.count) + "\n";
  }
  return text;
}

// Two files of 4000 points with repeated positions, varied mass flows, a value that is not
// finite, blank lines, both line ends and no line feed at the end: a spiral, in no order, and a
// disc in rows whose five decimals merge rows and columns, as a file of injgen's. The summary is
// the same to the last bit whatever the threads and the block size, down to blocks shorter than
// a line, and whether the file is measured as it is read or held in memory.
TEST(Reading, TheSummaryIsTheSameForEveryThreadCountAndBlockSize) {
  const auto file_of = [](const std::function<std::array<double, 2>(int)>& position) {
    std::string text = "( x y z u v w diameter temperature mass-flow )\n";
    char record[200];
    for (int i = 0; i < 4000; ++i) {
      const auto [x, y] = position(i);
      (void)std::snprintf(record, sizeof record, "( ( %.5f %.5f 0.0 1.0 0.0 0.0 1.0E-05 %s %.4E ) )%s\n", x, y,
                          i == 1234 ? "NaN" : "300.0", 1e-7 * (1 + i % 7), i % 2 ? "\r" : "");
      text += record;
      if (i % 500 == 0) text += "\n   \n";
    }
    text.pop_back();
    return text;
  };
  const struct {
    const char* what;
    std::string text;
  } files[] = {
      {"a spiral", file_of([](int i) {
         const double radius = 0.005 * std::sqrt((i % 997) / 997.0);
         return std::array<double, 2>{0.5 + radius * std::cos(0.01 * i), 0.5 + radius * std::sin(0.01 * i)};
       })},
      // Rows 0.8 steps of the last decimal apart: now and then two print alike.
      {"a disc in rows", file_of([](int i) {
         const int column = i % 80;
         const int row = i / 80;
         return std::array<double, 2>{0.5 + column * 8e-6, 0.5 + row * 8e-6};
       })},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    TempDir dir;
    dir.write("f.dat", file.text);
    const std::string expected = every_figure(injplot::summarise_file(dir.file("f.dat"), {0, 1 << 18}));
    for (std::size_t threads : {0, 1, 2, 4}) {
      for (std::size_t block : {64, 1000, 1 << 18}) {
        for (std::size_t first : {100, 1 << 16}) {
          SCOPED_TRACE(std::to_string(threads) + " threads, blocks of " + std::to_string(block) + ", judged after " +
                       std::to_string(first));
          // The positions given again from runs (the disc in rows) or by reading the file again.
          const std::size_t runs = block == 1000 ? 0 : std::size_t{1} << 19;
          const FileSummary summary = injplot::summarise_file(dir.file("f.dat"), {threads, block, 100, first, runs});
          EXPECT_EQ(summary.points, 4000u);
          EXPECT_EQ(summary.particle_fields[4].non_finite, 1u);  // the NaN temperature
          EXPECT_GT(summary.repeated, 0u);
          EXPECT_EQ(summary.measuring == injplot::Measuring::as_read,
                    std::string(file.what) == "a disc in rows" && first == 100);
          EXPECT_EQ(!summary.runs.empty(), summary.measuring == injplot::Measuring::as_read && runs > 0);
          EXPECT_EQ(every_figure(summary), expected);
        }
      }
    }
  }
}

// A file measured as it is read is read again for its density view or marks: one that has
// changed in between is refused, with no picture of it. One that cannot be read twice (a pipe)
// is held in memory at once.
TEST(Reading, AFileReadAgainMustStillHoldWhatItHeld) {
  std::string text = "( x y z mass-flow )\n";
  for (int row = 0; row < 40; ++row) {
    for (int column = 0; column < 40; ++column) {
      text += "( ( " + std::to_string(column) + " " + std::to_string(row) + " 0 1 ) )\n";
    }
  }
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> change;
  } cases[] = {
      {"a record more", [](const std::string& t) { return t + "( ( 5 40 0 1 ) )\n"; }},
      {"its last record gone", [](const std::string& t) { return t.substr(0, t.rfind('(', t.size() - 8) - 2); }},
      {"a row before another", [](const std::string& t) { return t + "( ( 5 2 0 1 ) )\n"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("f.dat", text);
    // Held neither whole nor in runs: read again.
    const FileSummary summary = injplot::summarise_file(dir.file("f.dat"), {0, 1 << 18, 100, 100, 0});
    ASSERT_EQ(summary.measuring, injplot::Measuring::as_read);
    ASSERT_FALSE(summary.all_held);
    ASSERT_TRUE(summary.runs.empty());
    EXPECT_EQ(positions_of(summary).size(), 1600u);
    dir.write("f.dat", c.change(text));
    try {
      positions_of(summary);
      ADD_FAILURE() << "no error";
    } catch (const injplot::InputError& error) {
      EXPECT_EQ(error.located_message(), dir.file("f.dat") + ": changed while it was read");
    }
  }
  TempDir dir;
  ASSERT_EQ(std::system(("mkfifo '" + dir.file("pipe") + "'").c_str()), 0);
  std::thread writer([&] { std::ofstream(dir.file("pipe"), std::ios::binary) << text; });
  const FileSummary piped = injplot::summarise_file(dir.file("pipe"), {0, 1 << 18, 100, 100});
  writer.join();
  EXPECT_EQ(piped.measuring, injplot::Measuring::in_memory);
  EXPECT_EQ(piped.positions, 1600u);
  EXPECT_EQ(positions_of(piped).size(), 1600u);
}

// A damaged line deep in the file is named with its number however the file is cut into blocks.
TEST(Reading, ADamagedLineIsNamedAlikeForEveryThreadCountAndBlockSize) {
  std::string text = "( x y z )\n\n";
  for (int i = 0; i < 3000; ++i) text += i == 2500 ? "( ( 1 2 ) )\n" : "( ( " + std::to_string(i) + " 2 3 ) )\n";
  TempDir dir;
  dir.write("f.dat", text);
  for (std::size_t threads : {0, 2, 4}) {
    for (std::size_t block : {64, 4096, 1 << 18}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, blocks of " + std::to_string(block));
      try {
        injplot::summarise_file(dir.file("f.dat"), {threads, block});
        ADD_FAILURE() << "no error";
      } catch (const injplot::InputError& error) {
        EXPECT_EQ(error.located_message(), dir.file("f.dat") + ":2503: expected 3 numbers, found 2");
      }
    }
  }
}

// Each damaged file gets one message naming it and its line, status 1, and no picture: not
// the SVG, and no temporary file either.
TEST(Reading, DamagedFilesAreNamedWithTheirLine) {
  const std::string header = "( x y z u v w diameter temperature mass-flow )\r\n";
  const std::string record =
      "( (   4.9823E-01   4.9557E-01   0.0000E+00   1.0000E+00   0.0000E+00   0.0000E+00   1.0000E-05   3.0000E+02  "
      " 1.0000E-07 ) )\r\n";
  // The start of an executable: the first byte is already no text.
  const std::string binary = std::string(
                                 "\x7F"
                                 "ELF\x02\x01\x01") +
                             std::string(40, '\0') + "\x03\n\x01\x02";
  const struct {
    const char* what;
    std::string text;     // written to inj.dat; a directory of that name when "<directory>"
    std::string message;  // after the file's name
  } cases[] = {
      {"truncated record", header + record + record + "( (   4.9823E-01   4.95",
       ":4: the file ends inside this record (2 of 9 numbers, no closing ')')"},
      {"missing closing parenthesis", header + record + "( (  1 2 3 4 5 6 7 8 9 )\r\n" + record,
       ":3: missing ')' at the end of the record"},
      {"missing opening parenthesis", header + "   1 2 3 4 5 6 7 8 9 ) )\r\n",
       ":2: expected '(' at the start of the line"},
      {"header without its parenthesis", "x y z u v w diameter temperature mass-flow )\r\n" + record,
       ":1: expected '(' at the start of the line"},
      {"unmatched closing parenthesis", header + record + "( ( 1 2 3 4 5 6 7 8 9 ) ) )\r\n",
       ":3: unmatched ')' in column 27"},
      {"wrong field count", header + std::string(record) + record + "( ( 1 2 3 4 ) )\r\n",
       ":4: expected 9 numbers, found 4"},
      {"too many fields", header + "( ( 1 2 3 4 5 6 7 8 9 10 ) )\r\n", ":2: expected 9 numbers, found 10"},
      {"a word for a number", header + "( ( 1 2 3 4 5 6 7 8 abc ) )\r\n",
       ":2: field 9 (mass-flow): 'abc' is not a number"},
      {"a number out of range", header + "( ( 1 2 1e999 4 5 6 7 8 9 ) )\r\n",
       ":2: field 3 (z): '1e999' is out of range"},
      {"a header without z", "( x y u v w )\r\n( ( 1 2 3 4 5 ) )\r\n",
       ":1: the header names no field z (a header needs x, y and z)"},
      {"a header naming x twice", "( x y z X )\r\n", ":1: the header names the field X twice"},
      {"text after the record", header + record + "( ( 1 2 3 4 5 6 7 8 9 ) ) name\r\n",
       ":3: text after the closing ')' in column 27"},
      {"empty file", "", ": empty file: no header and no records"},
      {"only blank lines", "\r\n  \r\n\t\n", ": empty file: no header and no records"},
      {"a directory", "<directory>", ": is a directory, not an injection file"},
      {"a binary file", binary, ":1: binary data, not an injection file (byte 0x7F in column 1)"},
      {"binary data after good records", header + record + "( ( 1 2 3" + '\0' + " 4 5 6 7 8 9 ) )\r\n",
       ":3: binary data, not an injection file (byte 0x00 in column 10)"},
      {"a line too long to be a record", std::string(3 << 20, '('), ":1: line longer than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.text == "<directory>") {
      std::filesystem::create_directory(dir.file("inj.dat"));
    } else {
      dir.write("inj.dat", c.text);
    }
    const RunResult result = run({dir.file("inj.dat")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "injplot: " + dir.file("inj.dat") + c.message + "\ninjplot: no picture written\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"inj.dat"});
  }
}

TEST(Reading, AMissingFileAmongGoodOnesLeavesNoPicture) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  dir.write("inj.svg", "the picture of an earlier run");
  const RunResult result = run({dir.file("inj.dat"), dir.file("gone.dat"), "-o", dir.file("inj.svg")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "injplot: " + dir.file("gone.dat") + ": no such file\ninjplot: no picture written\n");
  // An earlier picture stays as it was.
  EXPECT_EQ(dir.read("inj.svg"), "the picture of an earlier run");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"inj.dat", "inj.svg"}));
}

TEST(Reading, EveryDamagedFileIsNamed) {
  TempDir dir;
  dir.write("a.dat", "");
  dir.write("b.dat", fixture("inj.dat"));
  dir.write("c.dat", "( x y z )\n( ( 1 2 ) )\n");
  const RunResult result = run({dir.file("a.dat"), dir.file("b.dat"), dir.file("c.dat")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "injplot: " + dir.file("a.dat") + ": empty file: no header and no records\n" + "injplot: " +
                            dir.file("c.dat") + ":2: expected 3 numbers, found 2\n" + "injplot: no picture written\n");
}

}  // namespace
}  // namespace injplot_test
