// The OpenFOAM tables and the CSV tables: the same streams read from every format give the same
// figures, and a damaged table is one message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "injplot/measures/summary_text.h"
#include "injplot/reading/record_file.h"
#include "picture_reading.h"
#include "streams.h"
#include "test_files.h"
#include "writers/csv_writer.h"
#include "writers/fluent_writer.h"
#include "writers/openfoam_plan.h"
#include "writers/openfoam_table_writer.h"
#include "writers/stream_census.h"

namespace injplot_test {
namespace {

using test_support::InjectorStreams;
using test_support::water;
using writers::OpenFoamKind;

// A design's files written by the writers, as a run writes them.
struct DesignFiles {
  std::vector<pipeline::InjectorInfo> injectors;
  std::vector<InjectorStreams> streams;

  writers::OpenFoamPlan plan(OpenFoamKind kind) const {
    writers::StreamCensus census;
    test_support::feed(census, injectors, streams);
    writers::OpenFoamSettings settings;
    settings.kind = kind;
    settings.digits = 5;
    settings.duration = 0.03;
    settings.time_step = 0.01;
    const writers::OpenFoamPlanOutcome outcome = writers::plan_openfoam_table(injectors, census, settings);
    if (!outcome.plan) throw std::runtime_error(outcome.refusal);
    return *outcome.plan;
  }
  std::string openfoam(OpenFoamKind kind) const {
    const writers::OpenFoamPlan planned = plan(kind);
    test_support::StringSink sink;
    writers::OpenFoamTableWriter writer(sink, planned);
    test_support::feed(writer, injectors, streams);
    return sink.bytes();
  }
  std::string csv() const {
    test_support::StringSink sink;
    writers::CsvWriter writer(sink, writers::CsvSettings{0});
    test_support::feed(writer, injectors, streams);
    return sink.bytes();
  }
  std::string fluent() const {
    test_support::StringSink sink;
    writers::FluentWriter writer(sink, writers::FluentPosition::placed, 7, 0, 0.25);
    test_support::feed(writer, injectors, streams);
    return sink.bytes();
  }
};

// Six equal streams on a grid of 3 columns 0.25 apart and 2 rows 0.25 apart at z = 0, four of
// one injector and two of another, whose name RFC 4180 must quote.
DesignFiles six_streams(const char* second_name = "ring, \"outer\"") {
  const auto at = [](float x, float y) { return test_support::Stream{x, y, 0, 2, 0, -1, 1e-4f, 300, 1e-3f}; };
  return {{water("core", 4e-3), water(second_name, 2e-3)},
          {{at(0.25f, 0.5f), at(0.5f, 0.5f), at(0.25f, 0.75f), at(0.5f, 0.75f)}, {at(0.75f, 0.5f), at(0.75f, 0.75f)}}};
}

const injplot::FieldSummary& field(const injplot::FileSummary& file, const std::string& name) {
  for (const injplot::FieldSummary& f : file.particle_fields) {
    if (f.name == name) return f;
  }
  throw std::runtime_error("no field " + name);
}

TEST(TableFormats, TheSameStreamsGiveTheSameFiguresInEveryFormat) {
  const DesignFiles design = six_streams();
  TempDir dir;
  dir.write("inj.dat", design.fluent());
  dir.write("kinematic", design.openfoam(OpenFoamKind::kinematic));
  dir.write("reacting", design.openfoam(OpenFoamKind::reacting));
  // A line feed in a quoted name: the CSV's record goes on over two lines.
  dir.write("streams.csv", six_streams("ring, \"outer\"\nlower").csv());
  const struct {
    const char* file;
    injplot::FileFormat format;
    const char* mass_flow_field;
  } files[] = {
      {"inj.dat", injplot::FileFormat::fluent, "mass-flow"},
      {"kinematic", injplot::FileFormat::openfoam_kinematic, "mDot"},
      {"reacting", injplot::FileFormat::openfoam_reacting, "mDot"},
      {"streams.csv", injplot::FileFormat::csv, "mdot"},
  };
  // The rectangle 0.25 to 0.75 by 0.5 to 0.75: its diagonal, sqrt(0.5^2 + 0.25^2), is the
  // smallest circle's diameter, about its centre.
  const double diagonal = std::sqrt(0.3125);
  for (const auto& f : files) {
    // Blocks of 64 bytes cut every row and the quoted name's line feed; three threads read them.
    for (const injplot::ReadingOptions reading : {injplot::ReadingOptions{}, injplot::ReadingOptions{3, 64, 100, 2}}) {
      SCOPED_TRACE(std::string(f.file) + (reading.threads == 0 ? "" : ", small blocks"));
      const injplot::FileSummary file = injplot::summarise_file(dir.file(f.file), reading);
      EXPECT_EQ(file.format, f.format);
      EXPECT_EQ(file.points, 6u);
      EXPECT_EQ(file.positions, 6u);
      EXPECT_EQ(file.repeated, 0u);
      ASSERT_TRUE(file.mass_flow_field);
      EXPECT_EQ(*file.mass_flow_field, f.mass_flow_field);
      // 1e-3 as a float is 1.0000000475e-3; every format writes it to fewer digits.
      EXPECT_NEAR(file.total_mass_flow, 6e-3, 1e-15);
      ASSERT_TRUE(file.smallest_spacing);
      EXPECT_DOUBLE_EQ(*file.smallest_spacing, 0.25);
      ASSERT_TRUE(file.outline);
      EXPECT_NEAR(2 * file.outline->radius, diagonal, 1e-12);
      EXPECT_NEAR(file.outline->centre[0], 0.5, 1e-12);
      EXPECT_NEAR(file.outline->centre[1], 0.625, 1e-12);
      EXPECT_EQ(file.columns[0], (std::vector<double>{0.25, 0.5, 0.75}));
      EXPECT_EQ(file.columns[1], (std::vector<double>{0.5, 0.75}));
      // What a format carries beside the points.
      const char* const diameter = f.format == injplot::FileFormat::fluent ? "diameter" : "d";
      EXPECT_EQ(field(file, diameter).range.min, 1e-4);
      EXPECT_TRUE(field(file, diameter).range.constant());
      if (injplot::is_openfoam(f.format)) {
        EXPECT_EQ(field(file, "rho").range.min, 1000.0);
      }
      if (f.format == injplot::FileFormat::openfoam_reacting) {
        EXPECT_EQ(field(file, "T").range.min, 300.0);
        EXPECT_EQ(field(file, "cp").range.min, 4200.0);
        EXPECT_EQ(field(file, "Yliquid").range.min, 1.0);
        EXPECT_EQ(field(file, "Ygas").range.max, 0.0);
      }
      if (f.format == injplot::FileFormat::csv) {
        EXPECT_EQ(file.labels, (std::vector<std::string>{"core", "ring, \"outer\"\nlower"}));
        EXPECT_EQ(injplot::injectors_text(file), "2 named in the injector column");
      } else {
        EXPECT_TRUE(file.labels.empty());
      }
    }
  }
  // Drawn over each other, as files over one region: six marks each, the injectors in a note.
  const RunResult drawn = run({dir.file("kinematic"), dir.file("streams.csv"), "-o", dir.file("both.svg")});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const auto svg = parse_xml(dir.read("both.svg"));
  ASSERT_EQ(svg->of_class("panel").size(), 1u);
  ASSERT_EQ(svg->of_class("marks").size(), 2u);
  EXPECT_EQ(svg->of_class("marks")[0]->children.size(), 6u);
  EXPECT_EQ(svg->of_class("marks")[1]->children.size(), 6u);
  EXPECT_NE(
      notes_of(*svg).find("streams.csv: a CSV table of 2 injectors (its injector column), their points drawn alike."),
      std::string::npos)
      << notes_of(*svg);

  // The summary names the format and, with SI, the tables' short field names' units.
  const RunResult result = run({"--check", "--units", "SI", dir.file("reacting"), dir.file("streams.csv")});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  for (const char* row :
       {"\n  format              OpenFOAM reacting table\n", "\n  rho                 1000 kg/m^3 for every point\n",
        "\n  T                   300 K for every point\n",
        "\n  total mass flow     0.006 kg/s (sum of mDot; OpenFOAM injects the entry's massTotal / duration instead)\n",
        "\n  format              CSV table\n", "\n  injectors           2 named in the injector column\n",
        "\n  d                   1e-04 m for every point\n"}) {
    EXPECT_NE(result.out.find(row), std::string::npos) << row << result.out;
  }
}

// A table in rows, as injgen writes one injector's grid, is measured as it is read in every
// format: the memory holds the rows being read, not the points.
TEST(TableFormats, TablesInRowsAreMeasuredAsRead) {
  DesignFiles grid{{water("core", 4e-3)}, {{}}};
  for (int row = 0; row < 20; ++row) {
    for (int column = 0; column < 20; ++column) {
      grid.streams[0].push_back(
          {0.25f * static_cast<float>(column), 0.5f * static_cast<float>(row), 0, 2, 0, 0, 1e-4f, 300, 1e-5f});
    }
  }
  TempDir dir;
  dir.write("inj.dat", grid.fluent());
  dir.write("table", grid.openfoam(OpenFoamKind::reacting));
  dir.write("grid.csv", grid.csv());
  for (const char* name : {"inj.dat", "table", "grid.csv"}) {
    SCOPED_TRACE(name);
    // The order judged from 64 points (three rows and more); at most 100 positions held.
    const injplot::FileSummary file = injplot::summarise_file(dir.file(name), {2, 256, 100, 64});
    EXPECT_EQ(file.measuring, injplot::Measuring::as_read);
    EXPECT_FALSE(file.all_held);
    EXPECT_EQ(file.points, 400u);
    EXPECT_EQ(file.positions, 400u);
    EXPECT_NEAR(file.total_mass_flow, 4e-3, 1e-15);
    ASSERT_TRUE(file.smallest_spacing);
    EXPECT_DOUBLE_EQ(*file.smallest_spacing, 0.25);
    EXPECT_EQ(file.gaps[0].columns, 20u);
    EXPECT_EQ(file.gaps[1].columns, 20u);
    // Given again from the runs kept, all 400 of them.
    EXPECT_EQ(positions_of(file).size(), 400u);
  }
}

// Tables written by hand or by other tools: comments, a count, CR LF line ends, a byte-order
// mark, quoted numbers, columns in another order and other names.
TEST(TableFormats, TablesOfOtherHandsAreRead) {
  const struct {
    const char* what;
    std::string text;
    injplot::FileFormat format;
    std::size_t points;
    double mass_flow;  // the rows' sum, by hand
    const char* last_field;
  } cases[] = {
      {"an OpenFOAM banner, a count, comments and CR LF",
       "/*--------------------------------*- C++ -*----------------------------------*\\\r\n"
       "  =========                 |\r\n"
       "\\*---------------------------------------------------------------------------*/\r\n"
       "FoamFile\r\n{\r\n    version 2.0;  format ascii;\r\n    class dictionary; // the class\r\n"
       "    location \"constant\";\r\n    object kinematicLookupTableInjectionProperties;\r\n}\r\n"
       "// * * * * //\r\n\r\n3\r\n(\r\n"
       "(0 0 0) (1 0 0) 1e-4 1000 2e-3   // the first\r\n\r\n"
       "( 1 0 0 ) ( 1 0 0 ) 1e-4 1000 3.0e-3\r\n"
       "(2 0 0)(1 0 0) 1e-4 1000 5e-3\r\n"
       ")\r\n// end\r\n",
       injplot::FileFormat::openfoam_kinematic, 3, 1e-2, "mDot"},
      {"a reacting table of two gas species and no list's end comment",
       std::string("FoamFile { version 2.0; format ascii; class dictionary; object reactingCloud1Properties; }\n(\n") +
           "(0 0 1) (0 0 1) 1e-4 1.2 1e-3 400 1000 (1 0 0) (0.5 0.5) () ()\n"
           "(0 1 1) (0 0 1) 1e-4 1.2 1e-3 400 1000 (1 0 0) (0.25 0.75) () ()\n);\n",
       injplot::FileFormat::openfoam_reacting, 2, 2e-3, "Ysolid"},
      {"a CSV with a byte-order mark, CR LF, quoted numbers and its own columns",
       "\xEF\xBB\xBFZ,Y,X,mass-flow,note\r\n\"0\",1,2,0.25,7\r\n0,1,3,\"0.5\",7\r\n\r\n0,2,2,0.25,7\r\n",
       injplot::FileFormat::csv, 3, 1.0, "note"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("t", c.text);
    for (std::size_t block : {std::size_t{7}, std::size_t{1} << 18}) {
      const injplot::FileSummary file = injplot::summarise_file(dir.file("t"), {0, block, 100, 2});
      EXPECT_EQ(file.format, c.format);
      EXPECT_EQ(file.points, c.points);
      EXPECT_EQ(file.repeated, 0u);
      EXPECT_NEAR(file.total_mass_flow, c.mass_flow, 1e-17);
      EXPECT_EQ(file.particle_fields.back().name, c.last_field);
      EXPECT_TRUE(file.labels.empty());
    }
  }
}

const char* const foam_header =
    "FoamFile\n{\n    version     2.0;\n    format      ascii;\n    class       dictionary;\n"
    "    object      parcelInjectionProperties;\n}\n";
const char* const row = "(0.25 0.5 0) (2 0 -1) 1e-4 1000 1e-3\n";
const char* const csv_head = "injector,x (m),y (m),z (m),u (m/s),v (m/s),w (m/s),d (m),T (K),mdot (kg/s)\n";
const char* const csv_row = "core,0.25,0.5,0,2,0,-1,1e-4,300,1e-3\n";

// Each damage a table can have is one message on its line, whatever the blocks it is read in.
TEST(TableFormats, EachDamageIsOneMessageOnItsLine) {
  const std::string foam = foam_header;
  const std::string csv = csv_head;
  const struct {
    const char* what;
    std::string text;
    std::string message;  // after "FILE:"
  } cases[] = {
      {"no FoamFile header", std::string("(\n") + row + ");\n",
       "1: no FoamFile header: an OpenFOAM table begins with its FoamFile dictionary, found '('"},
      {"a count, and no header", std::string("1\n(\n") + row + ");\n",
       "1: no FoamFile header: an OpenFOAM table begins with its FoamFile dictionary, found '1'"},
      {"an entry missing",
       "/* made by hand */\nFoamFile\n{\n version 2.0;\n format ascii;\n class dictionary;\n}\n(\n);\n",
       "7: the FoamFile header has no 'object' entry (version, format, class and object are required)"},
      {"a binary table", "FoamFile { version 2.0; format binary; class dictionary; object p; }\n(\n);\n",
       "1: format binary: only ascii tables are read"},
      {"the file ends in the header", "FoamFile\n{\n    version 2.0;\n", "3: the file ends inside the FoamFile header"},
      {"no list", foam + "// nothing follows\n", "8: the file ends before the table's list, which opens with '('"},
      {"a row where the list should open", foam + row,
       "8: expected the table's list, '(' on a line of its own, found "
       "'(0.25 0.5 0) (2 0 -1) 1e-4 1000 1e-3'"},
      {"a first row of neither kind", foam + "(\n(0.25 0.5 0) (2 0 -1) 1e-4 1000\n);\n",
       "9: not a row of a look-up table: expected (x y z) (u v w) d rho mDot, or (x y z) (u v w) d rho mDot T cp "
       "(Ygas Yliquid Ysolid) (Yg...) (Yl...) (Ys...)"},
      {"a later row of the other kind",
       foam + "(\n" + row + row + "(0 0 0) (0 0 0) 1e-4 1000 1e-3 300 4200 (0 1 0) () (1) ()\n);\n",
       "11: not a row of a kinematic table: expected (x y z) (u v w) d rho mDot"},
      {"a torn row", foam + "(\n" + row + "(0.5 0.5 0) (2 0\n-1) 1e-4 1000 1e-3\n);\n",
       "10: a torn row: a '(' is not closed on its line (each row stands on one line)"},
      {"a word for a number", foam + "(\n" + row + "(0.5 0.5 zero) (2 0 -1) 1e-4 1000 1e-3\n);\n",
       "10: 'zero' is not a number"},
      {"a count that does not match", foam + "3\n(\n" + row + row + ");\n",
       "8: the list's count says 3 rows, the table holds 2"},
      {"no closing", foam + "(\n" + row + row, "10: the file ends inside the table's list: no ')' closes it"},
      {"a row after the end", foam + "(\n" + row + ");\n// later\n" + row,
       "12: a row after the end of the table's list"},
      {"a second end", foam + "(\n" + row + ");\n\n);\n", "12: a second ')' after the end of the table's list"},
      {"a CSV header without z", "injector,x (m),y (m),T (K)\ncore,1,2,300\n",
       "1: the header names no column z (a CSV table needs x, y and z)"},
      {"blank lines before a CSV header", "\n \r\ninjector,x (m),y (m),T (K)\ncore,1,2,300\n",
       "3: the header names no column z (a CSV table needs x, y and z)"},
      {"a CSV column named twice", "x,y,z,X\n1,2,3,4\n", "1: the header names the column X twice"},
      {"a CSV row short of a field", csv + csv_row + "core,0.5,0.5,0,2,0,-1,1e-4,300\n",
       "3: expected 10 fields as the header names, found 9"},
      {"an empty CSV field", csv + "core,0.5,,0,2,0,-1,1e-4,300,1e-3\n", "2: field 3 (y) is empty"},
      {"a word in a CSV number", csv + "core,0.5,0.5,0,2,0,-1,1e-4,hot,1e-3\n",
       "2: field 9 (T): 'hot' is not a number"},
      {"a CSV quote left open", csv + csv_row + "\"core,0.5,0.5,0,2,0,-1,1e-4,300,1e-3\n" + csv_row,
       "3: the file ends inside a quoted field"},
      {"a quote inside a CSV field", csv + "co\"re,0.5,0.5,0,2,0,-1,1e-4,300,1e-3\n",
       "2: a '\"' inside field 1, which is not quoted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("t", c.text);
    const RunResult result = run({dir.file("t")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "injplot: " + dir.file("t") + ":" + c.message + "\ninjplot: no picture written\n");
    EXPECT_EQ(result.out, "");
    // Read in blocks of 16 bytes, by one thread and by three: the same line.
    for (std::size_t threads : {0, 3}) {
      try {
        (void)injplot::summarise_file(dir.file("t"), {threads, 16, 100, 2});
        ADD_FAILURE() << "read without a fault";
      } catch (const injplot::InputError& error) {
        EXPECT_EQ(error.located_message(), dir.file("t") + ":" + c.message);
      }
    }
  }
}

// --check against the design's mass flow and the entry written beside a table: the figures by
// hand, the verdict, and a status for each mistake.
TEST(TableFormats, CheckComparesTheMassFlowWithTheDesigns) {
  const DesignFiles design = six_streams();
  // One injector's streams of 1e-3 and 2e-3 kg/s: rows of 1e-3 each, the second stream's twice.
  const auto at = [](float x, float mass_flow) {
    return test_support::Stream{x, 0.5f, 0, 2, 0, 0, 1e-4f, 300, mass_flow};
  };
  const DesignFiles unequal{{water("core", 3e-3)}, {{at(0.25f, 1e-3f), at(0.5f, 2e-3f)}}};
  TempDir dir;
  dir.write("streams.csv", design.csv());
  dir.write("table", design.openfoam(OpenFoamKind::kinematic));
  // massTotal 6e-3 kg/s x 0.025 s, over duration 0.025 s.
  const std::string entry = writers::openfoam_entry_text(design.plan(OpenFoamKind::kinematic));
  ASSERT_NE(entry.find("massTotal        0.00015000000000000001;"), std::string::npos) << entry;
  dir.write("entry", entry);
  std::string heavier = entry;
  heavier.replace(heavier.find("0.00015000000000000001;"), 23, "0.00016;");  // 6.4e-3 kg/s over the duration
  dir.write("heavier", heavier);
  dir.write("unequal", unequal.openfoam(OpenFoamKind::kinematic));
  dir.write("unequal-entry", writers::openfoam_entry_text(unequal.plan(OpenFoamKind::kinematic)));
  dir.write("no-mass.dat", "( x y z )\n( ( 0 0 0 ) )\n( ( 1 0 0 ) )\n");
  dir.write("no-duration", "injectionModels { injgen { massTotal 1; } }\n");
  dir.write("two-models", entry + entry);
  dir.write("fixed", "massTotal 1; duration 1; parcelBasisType fixed;\n");
  const std::string try_help = "Try 'injplot --help' for more information.\n";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the end of standard output
    std::string err;
  } rows[] = {
      {{"--mass-flow", "6e-3", "{dir}/streams.csv"},
       0,
       "\n  design mass flow    0.006 (--mass-flow)\ncheck {dir}/streams.csv: sound\n",
       ""},
      // |0.006 - 0.0061| / 0.0061 = 1.64 %.
      {{"--mass-flow", "6.1e-3", "{dir}/streams.csv"},
       1,
       "check {dir}/streams.csv: not sound: total mass flow 0.006 stands 1.6 % from the design's 0.0061 (tolerance "
       "0.01 %)\n",
       ""},
      {{"--mass-flow", "6.1e-3", "--tolerance", "0.02", "{dir}/streams.csv"},
       0,
       "check {dir}/streams.csv: sound\n",
       ""},
      {{"--mass-flow", "6e-3", "--openfoam-entry", "{dir}/entry", "{dir}/table"},
       0,
       "\n  entry's mass flow   0.006 (massTotal 0.00015 / duration 0.025 of {dir}/entry)\ncheck {dir}/table: sound\n",
       ""},
      // 0.00016 / 0.025 = 0.0064, 6.7 % above.
      {{"--mass-flow", "6e-3", "--openfoam-entry", "{dir}/heavier", "{dir}/table"},
       1,
       "check {dir}/table: not sound: the entry injects (massTotal / duration) 0.0064 stands 6.7 % from the design's "
       "0.006 (tolerance 0.01 %)\n",
       ""},
      {{"--openfoam-entry", "{dir}/heavier", "{dir}/table"},
       2,
       "",
       "injplot: --openfoam-entry needs --mass-flow: the entry is checked against the design's\n" + try_help},
      // Rows repeated to weight the mass are the table's way, not a fault.
      {{"--mass-flow", "3e-3", "--openfoam-entry", "{dir}/unequal-entry", "{dir}/unequal"},
       0,
       "check {dir}/unequal: sound\n",
       ""},
      {{"--mass-flow", "1", "{dir}/no-mass.dat"},
       1,
       "check {dir}/no-mass.dat: not sound: no mass flow to compare with the design's: no field names it\n",
       ""},
      // Mistakes: each one line and status 1, or a wrong command line and 2.
      {{"--mass-flow", "6e-3", "--openfoam-entry", "{dir}/entry", "{dir}/streams.csv"},
       1,
       "check {dir}/streams.csv: sound\n",
       "injplot: {dir}/entry: no file checked is an OpenFOAM table, which the entry is for\n"},
      {{"--mass-flow", "6e-3", "--openfoam-entry", "{dir}/none", "{dir}/table"},
       1,
       "",
       "injplot: {dir}/none: no such file\n"},
      // A table that cannot be read is its own message, not one about the entry.
      {{"--mass-flow", "6e-3", "--openfoam-entry", "{dir}/entry", "{dir}/missing"},
       1,
       "check {dir}/missing: not sound: unreadable ({dir}/missing: no such file)\n",
       "injplot: {dir}/missing: no such file\n"},
      {{"--mass-flow", "6e-3", "--openfoam-entry", "{dir}/no-duration", "{dir}/table"},
       1,
       "",
       "injplot: {dir}/no-duration: holds no duration entry (an OpenFOAM injection model's, as injgen writes it)\n"},
      {{"--mass-flow", "6e-3", "--openfoam-entry", "{dir}/two-models", "{dir}/table"},
       1,
       "",
       "injplot: {dir}/two-models: holds 2 massTotal entries: give the entry of one injection model\n"},
      {{"--mass-flow", "6e-3", "--openfoam-entry", "{dir}/fixed", "{dir}/table"},
       1,
       "",
       "injplot: {dir}/fixed: parcelBasisType fixed: massTotal is what the solver injects only with parcelBasisType "
       "mass\n"},
      {{"--mass-flow", "0", "{dir}/table"},
       2,
       "",
       "injplot: invalid argument '0' for '--mass-flow': a mass flow in kg/s above 0 is needed\n" + try_help},
      {{"--tolerance", "1", "{dir}/table"},
       2,
       "",
       "injplot: invalid argument '1' for '--tolerance': a fraction from 0 to below 1 is needed (1e-4 is 0.01 %)\n" +
           try_help},
  };
  for (const auto& r : rows) {
    std::vector<std::string> arguments{"--check"};
    for (const std::string& argument : r.arguments) arguments.push_back(test_support::replace_dir(argument, dir));
    SCOPED_TRACE(arguments[2]);
    const RunResult result = run(arguments);
    EXPECT_EQ(result.status, r.status);
    const std::string out = test_support::replace_dir(r.out, dir);
    EXPECT_EQ(result.out.substr(result.out.size() - std::min(out.size(), result.out.size())), out) << result.out;
    EXPECT_EQ(result.err, test_support::replace_dir(r.err, dir));
  }
  // The options check a file's mass, so they go with --check only.
  const RunResult drawn = run({"--mass-flow", "1", dir.file("table")});
  EXPECT_EQ(drawn.status, 2);
  EXPECT_EQ(drawn.err, "injplot: --mass-flow goes with --check only: a picture checks nothing\n" + try_help);
}

// A design run of the built injgen: two nozzles of 1 g/s each in six size classes, whose
// OpenFOAM table repeats rows by mass and leaves light streams without a row of their own (their
// mDot then counts nowhere), written to every format. Each file's mass flow is the design's
// 2 g/s, the table's as its entry injects it.
TEST(TableFormats, EveryFormatOfADesignRunChecksAgainstTheDesignsMassFlow) {
  TempDir dir;
  std::string design;
  design += "[output]\nfluent = \"two.inj\"\nopenfoam = \"table\"\nopenfoam_entry = \"entry.txt\"\ncsv = \"two.csv\"\n";
  design += "digits = 7\n[openfoam]\nstart = 0\nduration = 0.03\ntime_step = 0.01\n";
  for (const char* nozzle : {"left", "right"}) {
    design += std::string("[[injector]]\nname = \"") + nozzle + "\"\n";
    design += std::string("centre = [") + (nozzle[0] == 'l' ? "-0.05" : "0.05") + ", 0, 0]\nnormal = [0, 0, 1]\n";
    design += "diameter = \"4 mm\"\npoints = 200\nmass_flow = \"1 g/s\"\ntemperature = \"300 K\"\ndensity = 1000\n";
    design += "velocity = { speed = \"15 m/s\", profile = \"power\", exponent = 7 }\n";
    design += "sizes = { distribution = \"log-normal\", median = \"40 um\", sigma = 0.4, min = \"10 um\", max = ";
    design += "\"120 um\", classes = 6 }\n";
  }
  dir.write("two.toml", design);
  const std::string command = "cd '" + dir.path() + "' && '" INJGEN_PATH "' -q two.toml";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* file : {"two.inj", "two.csv", "table"}) {
    SCOPED_TRACE(file);
    const bool table = std::string(file) == "table";
    std::vector<std::string> arguments{"--check", "--mass-flow", "2e-3", dir.file(file)};
    if (table) arguments.insert(arguments.begin() + 3, {"--openfoam-entry", dir.file("entry.txt")});
    const RunResult result = run(arguments);
    EXPECT_EQ(result.err, "");
    const std::string verdict = result.out.substr(result.out.rfind("check "));
    // The size classes share positions, and the nozzles stand apart: faults of their own.
    EXPECT_EQ(verdict.find("stands"), std::string::npos) << verdict;
    EXPECT_NE(result.out.find("  design mass flow    0.002 (--mass-flow)\n"), std::string::npos) << result.out;
    if (table) {
      // 2e-3 kg/s over 0.025 s.
      EXPECT_NE(result.out.find("  entry's mass flow   0.002 (massTotal 5e-05 / duration 0.025 of "), std::string::npos)
          << result.out;
      EXPECT_EQ(verdict.find("repeat"), std::string::npos) << verdict;
      // Without the entry the rows' mDot are all there is, and they fall short.
      const RunResult rows = run({"--check", "--mass-flow", "2e-3", dir.file(file)});
      EXPECT_NE(rows.out.find("(OpenFOAM injects the entry's massTotal / duration: give the entry with "
                              "--openfoam-entry)\n"),
                std::string::npos)
          << rows.out;
    }
  }
}

}  // namespace
}  // namespace injplot_test
