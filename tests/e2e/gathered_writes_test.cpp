// Refused writes of gathered records, which reach the file behind the main thread's back: where
// the report comes and where the file ends.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

constexpr std::size_t header_size = 48;
constexpr std::size_t point_record_size = 126;

// The injection records go to the null device, which has no size limit; the origin file
// holds about 126 bytes for each of the `points`.
std::string parameters(const std::string& points) {
  return typical_parameter_file({{test_support::points_record, points}, {test_support::output_name_record, "NUL"}});
}

TEST(GatheredWrites, RefusalEndsTheRunBeforeTheFarewellOnWholeRecords) {
  INJGEN_POSIX_ONLY("a file size limit");
  struct Case {
    const char* name;
    const char* points;
    long file_size_limit;
  };
  const Case cases[] = {
      // Less than one gathered part: its only write is the one that ends the records.
      {"the last write refused", "5000", 512 << 10},
      // The first part ends on the page at the limit, inside a record; the next write gets
      // nothing on file, and the cut goes back to the record end in the part before.
      {"a write refused at a part boundary", "20000", 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir complete;
    complete.write("p.txt", parameters(c.points));
    const RunResult whole = run_injgen(complete, piped("p.txt\n\n"));
    ASSERT_EQ(whole.exit_status, 0);
    ASSERT_GT(complete.read("_origin.dat").size(), static_cast<std::size_t>(c.file_size_limit));

    TempDir dir;
    dir.write("p.txt", parameters(c.points));
    RunOptions options = piped("p.txt\n\n");
    options.file_size_limit = c.file_size_limit;
    const RunResult run = run_injgen(dir, options);
    EXPECT_TRUE(is_severe_report(
        run.err, system_line(EFBIG) + "kavrel: severe (38): error during write, unit 13, file " +
                     shown_path(dir.file("_origin.dat")) + "\r\r\n"));
    EXPECT_EQ(run.exit_status, severe_status(38));
    // Everything the complete run showed before its farewell, and nothing after.
    EXPECT_EQ(run.out, whole.out.substr(0, whole.out.find(" Thank you!")));

    const std::string origin = dir.read("_origin.dat");
    ASSERT_GT(origin.size(), header_size);
    EXPECT_EQ((origin.size() - header_size) % point_record_size, 0u) << origin.size();
    EXPECT_EQ(complete.read("_origin.dat").compare(0, origin.size(), origin), 0);
  }
}

}  // namespace
}  // namespace e2e
