// Scripted runs (injgen [OPTION]... PARAMETER_FILE): the files, the summary line, the warnings,
// the options, and every wrong command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "decimal_digits.h"
#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

using test_support::diameter_record;
using test_support::output_name_record;
using test_support::plane_record;
using test_support::points_record;

// The line end of the lines a scripted run adds: the system's own.
const std::string line_end = windows_target ? "\r\n" : "\n";
const std::string header = "( x y z u v w diameter temperature mass-flow )\r\n";

RunResult run_with(const TempDir& dir, const std::vector<std::string>& arguments, const std::string& input = "") {
  RunOptions options = piped(input);
  options.arguments = arguments;
  return run_injgen(dir, options);
}

// The plain count of a file's points whose three coordinate fields equal an earlier point's.
long long repeated_positions(const std::string& file, int significant_digits) {
  const std::size_t coordinates = 3 * static_cast<std::size_t>(significant_digits + 8);
  std::unordered_set<std::string> seen;
  long long repeats = 0;
  for (std::size_t start = file.find("\r\n") + 2; start < file.size();) {
    const std::size_t end = file.find("\r\n", start);
    if (!seen.insert(file.substr(start + 4, coordinates)).second) ++repeats;
    start = end + 2;
  }
  return repeats;
}

void make_directory(const TempDir& dir, const std::string& name) {
  std::filesystem::create_directories(std::filesystem::path(dir.path()) / name);
}

std::string warning(const std::string& text) { return "injgen: warning: " + text + line_end; }

// The cure as the dialogue words it, which takes no option: "6 would tell them apart" for
// "--digits 6 tells them apart"; "no number of digits ..." stays.
std::string dialogue_cure(std::string cure) {
  if (cure.rfind("--digits ", 0) != 0) return cure;
  cure.erase(0, 9);
  for (const auto& [scripted, said] : {std::pair{"tells", "would tell"}, std::pair{"writes", "would write"}}) {
    if (const std::size_t at = cure.find(scripted); at != std::string::npos && at < cure.find(',')) {
      cure.replace(at, std::string(scripted).size(), said);
    }
  }
  return cure;
}

// Warnings as the dialogue gives them: each line's cure in the dialogue's words.
std::string in_dialogue_words(const std::string& err) {
  std::string words;
  for (std::size_t start = 0; start < err.size();) {
    const std::size_t end = err.find('\n', start);
    std::string line = err.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    constexpr std::string_view held = " significant digits; ";
    if (const std::size_t at = line.find(held); at != std::string::npos) {
      const std::size_t cure = at + held.size();
      const std::size_t close = line.rfind(')');
      line = line.substr(0, cure) + dialogue_cure(line.substr(cure, close - cure)) + line.substr(close);
    }
    words += line;
    start = end == std::string::npos ? err.size() : end + 1;
  }
  return words;
}

// For each parameter file that both complete, the dialogue and a scripted run leave the same
// files, the same warnings (the dialogue's name no option) and the same status; the scripted run
// writes its summary line instead of the dialogue's records. (What a scripted run refuses, the
// dialogue runs as it always has: scripted_failures_test.cpp.)
TEST(ScriptedRun, FilesAsTheDialogueLeavesThem) {
  const std::vector<std::vector<std::string>> parameter_files = {
      typical_records(), typical_records({{plane_record, "xz"}, {4, "-3.0"}, {5, "7.5"}}),
      typical_records({{plane_record, "yz"}, {points_record, "1000"}, {diameter_record, "0.1"}}),
      typical_records({{points_record, "100000"}}),  // positions that repeat: a warning
  };
  for (const std::vector<std::string>& records : parameter_files) {
    SCOPED_TRACE(records[points_record] + " " + records[plane_record] + " " + records[output_name_record]);
    TempDir dialogue_dir, scripted_dir;
    dialogue_dir.write("params.txt", parameter_file(records));
    scripted_dir.write("params.txt", parameter_file(records));
    const RunResult dialogue = run_with(dialogue_dir, {}, "params.txt\n\n");
    const RunResult scripted = run_with(scripted_dir, {"params.txt"});
    ASSERT_EQ(dialogue.exit_status, 0);
    EXPECT_EQ(scripted.exit_status, 0);
    EXPECT_EQ(visible_listing(scripted_dir), visible_listing(dialogue_dir));
    for (const char* file : {"inj.dat", "inj_origin.dat"}) {
      EXPECT_TRUE(scripted_dir.read(file) == dialogue_dir.read(file)) << file << " differs from the dialogue's";
    }
    EXPECT_EQ(in_dialogue_words(scripted.err), dialogue.err);
    EXPECT_EQ(scripted.out.find(line_end), scripted.out.size() - line_end.size()) << "one line: " << scripted.out;
  }
}

TEST(ScriptedRun, SummaryLine) {
  const struct {
    std::vector<std::string> records;
    std::vector<std::string> options;
    std::string expected;
  } rows[] = {
      {typical_records(),
       {},
       "inj.dat and inj_origin.dat: 97 points, an 11 x 11 grid 8.8623E-04 apart, total mass flow 9.7000E-06"},
      {typical_records(), {"-q"}, ""},
      {typical_records(), {"--quiet", "--digits", "9"}, ""},
      {typical_records(),
       {"-o", "a.b.c"},
       "a.b.c and a.b_origin.dat: 97 points, an 11 x 11 grid 8.8623E-04 apart, "
       "total mass flow 9.7000E-06"},
      {typical_records({{points_record, "1"}, {diameter_record, "1"}}),
       {},
       "inj.dat and inj_origin.dat: 1 point, a 1 x 1 grid 8.8623E-01 apart, total mass flow 1.0000E-07"},
      {typical_records({{points_record, "8"}, {diameter_record, "1"}}),
       {},
       "inj.dat and inj_origin.dat: 9 points, a 3 x 3 grid 3.1333E-01 apart, total mass flow 9.0000E-07"},
      {typical_records({{points_record, "1000"}, {diameter_record, "0.1"}}),
       {},
       "inj.dat and inj_origin.dat: 997 points, a 35 x 35 grid 2.8025E-03 apart, total mass flow 9.9700E-05"},
      // "an" as the row count is spoken: an eight, an eighteen, an eighty; a thousand and nine. What
      // --check says it would write.
      {typical_records({{points_record, "52"}, {diameter_record, "1"}}),
       {"--check"},
       "would write inj.dat and inj_origin.dat: 52 points, an 8 x 8 grid 1.2290E-01 apart, total mass flow 5.2000E-06"},
      {typical_records({{points_record, "255"}, {diameter_record, "1"}}),
       {"--check"},
       "would write inj.dat and inj_origin.dat: 256 points, an 18 x 18 grid 5.5498E-02 apart, total mass flow "
       "2.5600E-05"},
      {typical_records({{points_record, "5027"}, {diameter_record, "1"}}),
       {"--check"},
       "would write inj.dat and inj_origin.dat: 5024 points, an 80 x 80 grid 1.2499E-02 apart, total mass flow "
       "5.0240E-04"},
      {typical_records({{points_record, "800000"}, {diameter_record, "1"}}),
       {"--check"},
       "would write inj.dat and inj_origin.dat: 800043 points, a 1009 x 1009 grid 9.9083E-04 apart, total mass flow "
       "8.0004E-02"},
      // The names as connected, without their blanks: the 45 characters of the parameter file.
      {typical_records({{output_name_record, "'  out.dat  '"}}),
       {},
       "out.dat and out_origin.dat: 97 points, an 11 x 11 grid 8.8623E-04 apart, total mass flow 9.7000E-06"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.expected);
    TempDir dir;
    dir.write("params.txt", parameter_file(row.records));
    std::vector<std::string> arguments = row.options;
    arguments.push_back("params.txt");
    const RunResult run = run_with(dir, arguments);
    EXPECT_EQ(run.out, row.expected.empty() ? "" : row.expected + line_end);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
  }
}

// The parameter file's name is used whole, not cut to the prompt's ten characters, also in a
// folder of its own.
TEST(ScriptedRun, ALongParameterFileNameInASubfolder) {
  const std::string name = "a_parameter_file_whose_name_has_sixty_characters_in_all_.txt";
  ASSERT_EQ(name.size(), 60u);
  TempDir dir, reference;
  make_directory(dir, "parameters_of_the_runs");
  dir.write("parameters_of_the_runs/" + name, typical_parameter_file());
  reference.write("params.txt", typical_parameter_file());
  ASSERT_EQ(run_with(reference, {"params.txt"}).exit_status, 0);
  const RunResult run = run_with(dir, {"parameters_of_the_runs/" + name});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(dir.read("inj.dat") == reference.read("inj.dat"));
  EXPECT_TRUE(dir.read("inj_origin.dat") == reference.read("inj_origin.dat"));
}

// -o names the injection file whole; the origin file goes beside it, named after the last
// component without its last extension.
TEST(ScriptedRun, OutputNameAndTheOriginFileBesideIt) {
  struct Row {
    std::string folder;  // made before the run
    std::string output;
    std::string origin;
  };
  std::vector<Row> rows = {
      {"", "inj", "inj_origin.dat"},
      {"", "inj.dat", "inj_origin.dat"},
      {"runs.2", "runs.2/inj.dat", "runs.2/inj_origin.dat"},
      {"out", "out/x.y.z", "out/x.y_origin.dat"},
      // Only the last extension goes, so that a sweep keeps an origin file per run.
      {"", "disc_D0.01.dat", "disc_D0.01_origin.dat"},
      {"", "run.v2.dat", "run.v2_origin.dat"},
      {"", ".inj", ".inj_origin.dat"},
      {"a_folder_with_a_rather_long_name_for_the_runs_of_today",
       "a_folder_with_a_rather_long_name_for_the_runs_of_today/injection_points_of_the_long_sweep.dat",
       "a_folder_with_a_rather_long_name_for_the_runs_of_today/injection_points_of_the_long_sweep_origin.dat"},
  };
  if (windows_target) {
    rows.push_back({"runs.3", "runs.3\\inj.dat", "runs.3\\inj_origin.dat"});
  } else {
    // A back slash is an ordinary character of a POSIX file name; Windows drops a point that
    // ends a name.
    rows.push_back({"", "runs.3\\inj.dat", "runs.3\\inj_origin.dat"});
    rows.push_back({"", "inj.", "inj_origin.dat"});
  }
  TempDir reference;
  reference.write("params.txt", typical_parameter_file());
  ASSERT_EQ(run_with(reference, {"params.txt"}).exit_status, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output);
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    if (!row.folder.empty()) make_directory(dir, row.folder);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-o", row.output, "params.txt"}, {"params.txt", "--output=" + row.output}}) {
      const RunResult run = run_with(dir, arguments);
      ASSERT_EQ(run.exit_status, 0) << run.err;
      EXPECT_EQ(run.out.substr(0, run.out.find(':')), row.output + " and " + row.origin);
      // Read here, on this machine, a Windows name's back slashes are its folders' slashes.
      const auto here = [](std::string name) {
        if (windows_target) std::replace(name.begin(), name.end(), '\\', '/');
        return name;
      };
      EXPECT_TRUE(dir.read(here(row.output)) == reference.read("inj.dat"));
      EXPECT_TRUE(dir.read(here(row.origin)) == reference.read("inj_origin.dat"));
      if (row.output != "inj.dat") {
        EXPECT_FALSE(dir.exists("inj.dat"));
      }
    }
  }
}

// The first point of the spacing example (N = 4, D = 1, centre (10, 20), plane position 5) at
// every number of digits, from the exact values of its single-precision numbers: origin
// coordinate -0.22155673801898956298828125, placed 9.77844333648681640625 and
// 19.7784423828125, diameter 9.99999974737875163555145263671875e-5, mass flow
// 9.99999997475242707878351211547851562e-7. From 8 digits on, the shortest decimals that read
// back as them, padded: 0.22155674, 9.778443, 19.778442, 1e-4 and 1e-6.
TEST(ScriptedRun, DigitsAgainstExactValues) {
  const struct {
    int digits;
    std::string placed, origin, tail;
  } rows[] = {
      {5, "   9.7784E+00   1.9778E+01", "  -2.2156E-01  -2.2156E-01",
       "   5.0000E+00   1.0000E+00   0.0000E+00   0.0000E+00   1.0000E-04   3.0000E+02   1.0000E-06 ) )"},
      {6, "   9.77844E+00   1.97784E+01", "  -2.21557E-01  -2.21557E-01",
       "   5.00000E+00   1.00000E+00   0.00000E+00   0.00000E+00   1.00000E-04   3.00000E+02   1.00000E-06 ) )"},
      {7, "   9.778443E+00   1.977844E+01", "  -2.215567E-01  -2.215567E-01",
       "   5.000000E+00   1.000000E+00   0.000000E+00   0.000000E+00   1.000000E-04   3.000000E+02   1.000000E-06 ) )"},
      {8, "   9.7784430E+00   1.9778442E+01", "  -2.2155674E-01  -2.2155674E-01",
       "   5.0000000E+00   1.0000000E+00   0.0000000E+00   0.0000000E+00   1.0000000E-04   3.0000000E+02"
       "   1.0000000E-06 ) )"},
      {9, "   9.77844300E+00   1.97784420E+01", "  -2.21556740E-01  -2.21556740E-01",
       "   5.00000000E+00   1.00000000E+00   0.00000000E+00   0.00000000E+00   1.00000000E-04   3.00000000E+02"
       "   1.00000000E-06 ) )"},
  };
  const std::string records =
      parameter_file({"4", "xy", "5", "1", "10", "20", "1", "0", "0", "0.0001", "300", "0.000001", "ex.dat"});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.digits);
    TempDir dir;
    dir.write("ex.txt", records);
    const RunResult run = run_with(dir, {"--digits", std::to_string(row.digits), "ex.txt"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::vector<std::string> injection = records_of(dir.read("ex.dat"));
    const std::vector<std::string> origin = records_of(dir.read("ex_origin.dat"));
    ASSERT_EQ(injection.size(), 5u);
    ASSERT_EQ(origin.size(), 5u);
    EXPECT_EQ(injection[0] + "\r\n", header);
    EXPECT_EQ(injection[1], "( (" + row.placed + row.tail);
    EXPECT_EQ(origin[1], "( (" + row.origin + row.tail);
    // Every record of the shape: "( ( ", nine fields of S + 7 and a blank each, ") )".
    for (std::size_t j = 1; j < injection.size(); ++j) {
      EXPECT_EQ(injection[j].size(), 4 + 9 * static_cast<std::size_t>(row.digits + 8) + 3);
    }
  }
}

// With nine digits each field is the shortest decimal of the value it was written from: every
// field of a larger disc reads back as a single, and no decimal of fewer digits than the field
// shows reads back as that single.
TEST(ScriptedRun, NineDigitsReadBack) {
  TempDir dir;
  dir.write("params.txt", typical_parameter_file({{points_record, "20000"}, {4, "-12.345"}, {5, "1e-3"}}));
  ASSERT_EQ(run_with(dir, {"--digits", "9", "params.txt"}).exit_status, 0);
  const std::vector<std::string> records = records_of(dir.read("inj.dat"));
  ASSERT_GT(records.size(), 19000u);
  for (std::size_t j = 1; j < records.size(); ++j) {
    for (std::size_t field = 0; field < 9; ++field) {
      const std::string text = records[j].substr(4 + field * 17, 16);
      const std::optional<float> value = test_support::read_back(text.substr(text.find_first_not_of(' ')));
      ASSERT_TRUE(value.has_value()) << text;
      if (*value == 0.0f) continue;
      const int shown = test_support::digits_shown(text);
      ASSERT_TRUE(shown == 1 || !test_support::some_decimal_of_digits_reads_back(*value, shown - 1))
          << text << " in record " << j << " has more digits than needed";
    }
  }
}

// --check reads and computes, checks the outputs' side, says what it would write, and touches no
// file: an existing pair keeps its bytes, a missing one is not created. A warning, or an output
// that could not be written, makes its status 1.
TEST(ScriptedRun, CheckTouchesNoOutputFile) {
  const std::string summary =
      "would write inj.dat and inj_origin.dat: 97 points, an 11 x 11 grid 8.8623E-04 apart, total mass flow 9.7000E-06";
  {
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    dir.write("inj.dat", "an earlier injection file\r\n");
    dir.write("inj_origin.dat", "an earlier origin file\r\n");
    const RunResult run = run_with(dir, {"--check", "params.txt"});
    EXPECT_EQ(run.out, summary + line_end);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.read("inj.dat"), "an earlier injection file\r\n");
    EXPECT_EQ(dir.read("inj_origin.dat"), "an earlier origin file\r\n");
  }
  const struct {
    std::vector<std::string> arguments;
    std::string err_begins;
  } rows[] = {
      {{"--check", "params.txt"}, "injgen: warning: "},  // positions that repeat
      {{"--check", "-o", "no_such_folder/x.dat", "params.txt"},
       "injgen: no_such_folder/x.dat: the folder no_such_folder does not exist" + line_end},
      {{"--check", "-o", "x.dat", "--origin", "x.dat", "params.txt"},
       "injgen: x.dat: the injection file and the origin file would be one file" + line_end},
      {{"--check", "-o", "params.txt", "params.txt"},
       "injgen: params.txt: the injection file would be the parameter file params.txt" + line_end},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.err_begins);
    TempDir dir;
    dir.write("params.txt", typical_parameter_file({{points_record, "10000"}, {4, "5.0"}, {5, "5.0"}}));
    const RunResult run = run_with(dir, row.arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(visible_listing(dir), std::vector<std::string>{"params.txt"});
    EXPECT_EQ(run.err.rfind(row.err_begins, 0), 0u) << run.err;
  }
}

// The smallest and the largest gap between neighbouring distinct values of a file's first field,
// read from its records, as "%.4E" writes them: "2.0000E-05 to 3.0000E-05".
std::string column_gaps(const std::string& file, int significant_digits) {
  std::vector<double> values;
  const std::vector<std::string> records = records_of(file);
  for (std::size_t j = 1; j < records.size(); ++j) {
    values.push_back(std::stod(records[j].substr(4, static_cast<std::size_t>(significant_digits) + 7)));
  }
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  double smallest = values[1] - values[0], largest = smallest;
  for (std::size_t i = 1; i < values.size(); ++i) {
    smallest = std::min(smallest, values[i] - values[i - 1]);
    largest = std::max(largest, values[i] - values[i - 1]);
  }
  char text[64];
  (void)std::snprintf(text, sizeof text, "%.4E to %.4E", smallest, largest);
  return text;
}

// One precision warning per file, naming the fewest digits that cure it: the repeats counted in
// the files themselves, the gaps measured in them, the cures those the unit tests' plain counts
// give. Every row of five digits in the dialogue too, which goes on to its pause.
TEST(ScriptedRun, PrecisionWarnings) {
  const struct {
    std::string points, diameter, centre_1, centre_2;
    int digits;
    std::string cure;  // as a scripted run words it; "" for no warning
    bool gaps;         // the warning is of uneven columns
  } rows[] = {
      {"100", "0.01", "0.5", "0.5", 5, "", false},
      {"10000", "0.01", "5.0", "5.0", 5, "--digits 6 tells them apart", false},
      {"10000", "0.01", "5.0", "5.0", 6, "", false},
      {"10000", "0.01", "50.0", "50.0", 5, "--digits 8 tells them apart", false},
      {"30000", "0.01", "-50.0", "-50.0", 6, "--digits 8 tells them apart", false},
      {"10000", "0.01", "500.0", "500.0", 5, "--digits 8 tells them apart, but no number of digits writes them evenly",
       false},
      {"5000", "1e-5", "1000.0", "-3.0", 7, "no number of digits tells them apart", false},
      {"100000", "0.01", "0.5", "0.5", 5, "--digits 6 writes them evenly", true},
      {"10000", "0.01", "500.0", "500.0", 9, "no number of digits writes them evenly", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.points + " points about " + row.centre_1 + ", " + std::to_string(row.digits) + " digits");
    for (const bool dialogue : {false, true}) {
      if (dialogue && row.digits != 5) continue;
      TempDir dir;
      dir.write(
          "params.txt",
          typical_parameter_file(
              {{points_record, row.points}, {diameter_record, row.diameter}, {4, row.centre_1}, {5, row.centre_2}}));
      const RunResult run = dialogue ? run_with(dir, {}, "params.txt\n\n")
                                     : run_with(dir, {"-q", "--digits", std::to_string(row.digits), "params.txt"});
      ASSERT_EQ(run.exit_status, 0);
      if (dialogue) {
        EXPECT_EQ(run.out.substr(run.out.size() - pause_prompt.size()), pause_prompt);
      }
      const std::string injection = dir.read("inj.dat");
      EXPECT_EQ(repeated_positions(dir.read("inj_origin.dat"), row.digits), 0);
      const long long repeats = repeated_positions(injection, row.digits);
      if (row.cure.empty()) {
        EXPECT_EQ(repeats, 0);
        EXPECT_EQ(run.err, "");
        continue;
      }
      std::string what;
      if (row.gaps) {
        EXPECT_EQ(repeats, 0);
        const std::string spacing = row.points == "10000" ? "8.8623E-05" : "2.8025E-05";
        what = "neighbouring columns are written " + column_gaps(injection, row.digits) + " apart for a spacing of " +
               spacing;
      } else {
        ASSERT_GT(repeats, 0);
        const long long points = static_cast<long long>(records_of(injection).size()) - 1;
        what = std::to_string(repeats) + " of " + std::to_string(points) +
               " points repeat the position of an earlier point";
      }
      EXPECT_EQ(run.err, warning("inj.dat: " + what + " (the records hold " + std::to_string(row.digits) +
                                 " significant digits; " + (dialogue ? dialogue_cure(row.cure) : row.cure) + ")"));
    }
  }
}

// --digits auto writes the files of the fewest digits that give no precision warning, and the
// most, with the warning, where none does: the digits the unit tests' plain counts find.
TEST(ScriptedRun, DigitsAutoTakesTheFewestThatGiveNoWarning) {
  const struct {
    std::string points, centre;
    int digits;
    bool warns;  // of uneven columns in the injection file
  } rows[] = {
      {"100", "0.5", 5, false},    {"100000", "0.5", 6, false},  // uneven columns at 5
      {"10000", "5.0", 6, false},                                // repeats at 5
      {"10000", "50.0", 8, false},                               // repeats at 5 and 6, uneven columns at 7
      {"10000", "500.0", 9, true},  // single precision holds the columns 2 or 3 of its steps apart
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.points + " points about " + row.centre);
    TempDir chosen, told;
    for (const TempDir* dir : {&chosen, &told}) {
      dir->write("params.txt", typical_parameter_file({{points_record, row.points}, {4, row.centre}, {5, row.centre}}));
    }
    const RunResult run = run_with(chosen, {"-q", "--digits", "auto", "params.txt"});
    ASSERT_EQ(run.exit_status, 0);
    const std::string gaps = "neighbouring columns are written " + column_gaps(chosen.read("inj.dat"), row.digits) +
                             " apart for a spacing of 8.8623E-05 (the records hold 9 significant digits; no number "
                             "of digits writes them evenly)";
    EXPECT_EQ(run.err, row.warns ? warning("inj.dat: " + gaps) : "");
    const std::vector<std::string> records = records_of(chosen.read("inj.dat"));
    ASSERT_GT(records.size(), 1u);
    EXPECT_EQ(records[1].size(), 4 + 9 * static_cast<std::size_t>(row.digits + 8) + 3);
    ASSERT_EQ(run_with(told, {"-q", "--digits", std::to_string(row.digits), "params.txt"}).exit_status, 0);
    EXPECT_TRUE(chosen.read("inj.dat") == told.read("inj.dat"));
    EXPECT_TRUE(chosen.read("inj_origin.dat") == told.read("inj_origin.dat"));
  }
}

// The dialogue warns of a plane code that writes no point; a scripted run refuses it, and
// creates nothing.
TEST(ScriptedRun, UnknownPlaneCode) {
  const struct {
    std::string record;
    std::string shown;
  } rows[] = {
      {"XY", "XY"}, {"x-y", "x-"},       {"'x y'", "x "},
      {"zx", "zx"}, {",", "\\x00\\x00"},  // a null value leaves the two characters as they were: zero bytes
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.record);
    TempDir dialogue_dir, scripted_dir;
    dialogue_dir.write("params.txt", typical_parameter_file({{plane_record, row.record}}));
    scripted_dir.write("params.txt", typical_parameter_file({{plane_record, row.record}}));
    const RunResult dialogue = run_with(dialogue_dir, {}, "params.txt\n\n");
    EXPECT_EQ(dialogue.exit_status, 0);
    EXPECT_EQ(dialogue.err,
              warning("the plane code '" + row.shown + "' is none of xy, xz and yz: no points were written"));
    EXPECT_EQ(dialogue_dir.read("inj.dat"), header);
    EXPECT_EQ(dialogue_dir.read("inj_origin.dat"), header);
    const RunResult scripted = run_with(scripted_dir, {"-q", "params.txt"});
    EXPECT_EQ(scripted.exit_status, 1);
    EXPECT_EQ(scripted.err, "injgen: params.txt:2: the plane code '" + row.shown +
                                "' is none of xy, xz and yz (record 2)" + line_end);
    EXPECT_EQ(visible_listing(scripted_dir), std::vector<std::string>{"params.txt"});
  }
}

TEST(ScriptedRun, WrongCommandLinesCreateNothing) {
  const struct {
    std::vector<std::string> arguments;
    std::string mistake;
  } rows[] = {
      {{"--foo", "params.txt"}, "unrecognized option '--foo'"},
      {{"params.txt", "-x"}, "unrecognized option '-x'"},
      {{"-qz", "params.txt"}, "unrecognized option '-z'"},
      {{"params.txt", "other.txt"}, "more than one parameter file: 'params.txt' and 'other.txt'"},
      {{"a", "b", "c"}, "more than one parameter file: 'a', 'b' and 'c'"},
      {{"-q"}, "no parameter file given"},
      {{"--check", "-o", "x.dat"}, "no parameter file given"},
      {{"--digits", "4", "params.txt"}, "invalid number of significant digits '4': --digits takes 5 to 9 or auto"},
      {{"--digits", "10", "params.txt"}, "invalid number of significant digits '10': --digits takes 5 to 9 or auto"},
      {{"--digits=07", "params.txt"}, "invalid number of significant digits '07': --digits takes 5 to 9 or auto"},
      {{"--digits", "x", "params.txt"}, "invalid number of significant digits 'x': --digits takes 5 to 9 or auto"},
      {{"--digits", "Auto", "params.txt"},
       "invalid number of significant digits 'Auto': --digits takes 5 to 9 or auto"},
      {{"params.txt", "--digits"}, "option '--digits' needs a value"},
      {{"params.txt", "-o"}, "option '--output' needs a value"},
      {{"--check=yes", "params.txt"}, "option '--check' takes no value"},
      {{"--help", "--foo"}, "unrecognized option '--foo'"},
  };
  for (const auto& row : rows) {
    std::string shown;
    for (const std::string& argument : row.arguments) shown += "[" + argument + "]";
    SCOPED_TRACE(shown);
    TempDir dir;
    dir.write("params.txt", typical_parameter_file());
    const RunResult run = run_with(dir, row.arguments, "params.txt\n\n");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "injgen: " + row.mistake + line_end + "Try 'injgen --help' for more information." + line_end);
    EXPECT_EQ(visible_listing(dir), std::vector<std::string>{"params.txt"});
  }
}

// A missing parameter file is named as it was given, in one plain line, with the status of a
// file not found.
TEST(ScriptedRun, MissingParameterFile) {
  for (const std::string name : {"missing.txt", "no_folder/missing.txt", "a_name_longer_than_ten.txt"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const RunResult run = run_with(dir, {name});
    // The system's own words for it: strerror's here, FormatMessage's on Windows.
    if (windows_target) {
      EXPECT_EQ(run.err.rfind("injgen: " + name + ": ", 0), 0u) << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    } else {
      EXPECT_EQ(run.err, "injgen: " + name + ": No such file or directory\n");
    }
    EXPECT_EQ(run.exit_status, 29);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(visible_listing(dir).empty());
  }
}

// Control-C ends a scripted run as it ends a program that does not handle it, after one plain
// line. The records go to standard output, which the test stops reading, so that the run waits
// in the middle of its records.
TEST(ScriptedRun, ControlCEndsItWithOneLine) {
  TempDir dir;
  dir.write("params.txt", typical_parameter_file({{points_record, "100000"}}));
  RunOptions options = piped("");
  options.arguments = {"-o", "-", "params.txt"};
  InteractiveRun run(dir, options);
  ASSERT_TRUE(run.read_until(") )\r\n")) << run.out();
  run.signal(SIGINT);
  EXPECT_TRUE(run.read_to_end());
  const RunResult ended = run.finish();
  if (windows_target) {
    EXPECT_EQ(ended.err, "injgen: interrupted by control-C; no file was replaced\r\n");
    EXPECT_EQ(ended.exit_status, interrupted_status());
  } else {
    EXPECT_EQ(ended.err, "injgen: interrupted by SIGINT; no file was replaced\n");
    EXPECT_EQ(ended.signal, SIGINT);
  }
  EXPECT_EQ(ended.out.find("points, an"), std::string::npos) << "no summary after an interruption";
  EXPECT_EQ(visible_listing(dir), std::vector<std::string>{"params.txt"});
}

}  // namespace
}  // namespace e2e
