// Files the built injgen writes, read by injplot: the repeated positions are those injgen warns of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <regex>

#include "injplot/measures/file_summary.h"
#include "parameters.h"
#include "test_files.h"

namespace injplot_test {
namespace {

using test_support::RecordOverride;

// The repeats injgen's warning tells for `file`, 0 without one: the first count after the file's
// name on a warning line ("injgen: warning: inj.dat: 214323 of 999972 points repeat ...").
std::size_t warned_repeats(const std::string& warnings, const std::string& file) {
  const std::regex warning("injgen: warning: " + file + ": ([0-9,]+) ");
  std::smatch match;
  if (!std::regex_search(warnings, match, warning)) return 0;
  std::string digits = match[1];
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  return std::stoul(digits);
}

// The lines of `text` after its header in an order of their own.
std::string shuffled(const std::string& text) {
  const std::size_t body = text.find('\n') + 1;
  std::vector<std::string> lines;
  for (std::size_t start = body; start < text.size();) {
    const std::size_t end = text.find('\n', start) + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  std::mt19937_64 random(5);
  std::shuffle(lines.begin(), lines.end(), random);
  std::string out = text.substr(0, body);
  for (const std::string& line : lines) out += line;
  return out;
}

TEST(InjgenFiles, RepeatedPositionsAreThoseInjgenWarnsOf) {
  // Small discs whose spacing lies below the step of the digits written (6.3e-6 about 0.5 with 5
  // digits, whose step there is 1e-5), beside others above it; the origin files' coordinates,
  // about 0, are written far finer.
  const struct {
    const char* what;
    std::initializer_list<RecordOverride> records;
    const char* digits;
    bool expect_repeats;
  } cases[] = {
      {"xy, 5 digits", {{0, "20000"}, {3, "0.001"}}, "5", true},
      {"xy, 7 digits", {{0, "20000"}, {3, "0.001"}}, "7", false},
      {"yz, 5 digits", {{0, "20000"}, {1, "yz"}, {2, "0.25"}, {3, "0.001"}}, "5", true},
      {"xz, 6 digits", {{0, "20000"}, {1, "xz"}, {3, "0.0001"}}, "6", true},
      {"xy, 5 digits, a spacing just below the step", {{0, "9000"}, {3, "0.001"}}, "5", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("p.txt", test_support::typical_parameter_file(c.records));
    const std::string command =
        "cd '" + dir.path() + "' && '" INJGEN_PATH "' -q --digits " + c.digits + " -o inj.dat p.txt 2> warnings.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string warnings = dir.read("warnings.txt");
    dir.write("shuffled.dat", shuffled(dir.read("inj.dat")));
    const struct {
      const char* file;
      const char* warned_as;
    } files[] = {{"inj.dat", "inj.dat"}, {"inj_origin.dat", "inj_origin.dat"}, {"shuffled.dat", "inj.dat"}};
    for (const auto& f : files) {
      SCOPED_TRACE(f.file);
      const std::size_t expected = warned_repeats(warnings, f.warned_as);
      if (std::string(f.file) == "inj.dat") {
        EXPECT_EQ(expected > 0, c.expect_repeats) << warnings;
      }
      for (std::size_t threads : {0, 3}) {
        // Its order judged from the first thousand points, as a large file's would be.
        const injplot::FileSummary summary = injplot::summarise_file(dir.file(f.file), {threads, 1 << 16, 100, 1000});
        EXPECT_EQ(summary.repeated, expected);
        EXPECT_EQ(summary.repeated_records, expected);  // one diameter: every repeat counts
        // injgen writes in rows, whatever the digits: measured as read, unless shuffled.
        EXPECT_EQ(summary.measuring == injplot::Measuring::as_read, std::string(f.file) != "shuffled.dat");
      }
    }
  }
}

}  // namespace
}  // namespace injplot_test
