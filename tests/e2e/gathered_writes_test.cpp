// Refused writes of gathered records, which reach the file behind the main thread's back: where
// the report comes and where the file ends.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "injgen_runner.h"
#include "report_checks.h"
#include "small_file_system.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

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
        run.err, system_line(EFBIG) + channel_report_line(38, 13, shown_path(dir.file("_origin.dat")))));
    EXPECT_EQ(run.exit_status, severe_status(38));
    // Everything the complete run showed before its farewell, and nothing after.
    EXPECT_EQ(run.out, whole.out.substr(0, whole.out.find(" Thank you!")));

    const std::string origin = dir.read("_origin.dat");
    ASSERT_GT(origin.size(), header_size);
    EXPECT_EQ((origin.size() - header_size) % point_record_size, 0u) << origin.size();
    EXPECT_EQ(complete.read("_origin.dat").compare(0, origin.size(), origin), 0);
  }
}

// Whole records among the first `bytes` bytes of a file: the header and the point records.
std::size_t whole_records_in(std::size_t bytes) {
  return bytes < header_size ? 0 : 1 + (bytes - header_size) / point_record_size;
}

// The bytes of the first `records` records.
std::size_t size_of_records(std::size_t records) {
  return records == 0 ? 0 : header_size + (records - 1) * point_record_size;
}

TEST(GatheredWrites, AfterARefusalTheFilesHoldWhatWritingThemInTurnWouldHaveLeft) {
  // Records go to the injection file and the origin file in turn. Whichever file refuses
  // first (in that order of turns) holds as many records as the other, or one fewer when it is
  // the origin file; the one report names it.
  struct Case {
    const char* name;
    long injection_room;  // bytes on the injection file's file system, 0 for no limit
    long origin_room;
    long file_size_limit;
  };
  const Case cases[] = {
      {"a file-size limit", 0, 0, 700000},
      // The header is refused part of the way: taken back, it leaves both files empty.
      {"a file-size limit inside the first record", 0, 0, 47},
      {"the injection file's file system full", 600 << 10, 0, 0},
      {"the origin file's file system full", 0, 600 << 10, 0},
      {"both full, the injection file's first", 600 << 10, 900 << 10, 0},
      {"both full, the origin file's first", 900 << 10, 600 << 10, 0},
  };
  TempDir complete;
  complete.write("p.txt", typical_parameter_file({{test_support::points_record, "10000"}}));
  ASSERT_EQ(run_injgen(complete, piped("p.txt\n\n")).exit_status, 0);
  const std::string injection = complete.read("inj.dat"), origin = complete.read("inj_origin.dat");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (windows_target && c.file_size_limit != 0) continue;  // a limit of POSIX's own
    TempDir dir;
    dir.write("p.txt", typical_parameter_file({{test_support::points_record, "10000"}}));
    SmallFileSystem injection_fs(dir.file("a"), c.injection_room), origin_fs(dir.file("b"), c.origin_room);
    if ((c.injection_room != 0 && !injection_fs.mounted()) || (c.origin_room != 0 && !origin_fs.mounted())) {
      GTEST_SKIP() << "a small file system to fill cannot be mounted here (needs root)";
    }
    // The two files live on their own file systems, reached through links of the names written.
    fs::create_symlink(dir.file("a/inj.dat"), dir.file("inj.dat"));
    fs::create_symlink(dir.file("b/inj_origin.dat"), dir.file("inj_origin.dat"));
    RunOptions options = piped("p.txt\n\n");
    options.file_size_limit = c.file_size_limit;
    options.output_through_pipe = true;  // the limit is for the two files alone
    const RunResult run = run_injgen(dir, options);

    // Where each file refuses, and which refusal writing them in turn meets first.
    const auto room = [&](long file_system) {
      if (c.file_size_limit != 0) return static_cast<std::size_t>(c.file_size_limit);
      if (file_system == 0) return std::string::npos;
      return static_cast<std::size_t>(file_system);
    };
    const std::size_t injection_refused_at = whole_records_in(room(c.injection_room));
    const std::size_t origin_refused_at = whole_records_in(room(c.origin_room));
    const bool injection_first = 2 * injection_refused_at < 2 * origin_refused_at + 1;
    const std::size_t injection_records = injection_first ? injection_refused_at : origin_refused_at + 1;
    const std::size_t origin_records = injection_first ? injection_refused_at : origin_refused_at;

    EXPECT_EQ(run.exit_status, severe_status(38));
    const std::string why = c.file_size_limit != 0 ? system_line(EFBIG) : system_line(ENOSPC, "Disk full.");
    const std::string report =
        why + (injection_first ? channel_report_line(38, 12, shown_path(dir.file("inj.dat")))
                               : channel_report_line(38, 13, shown_path(dir.file("inj_origin.dat"))));
    if (c.file_size_limit != 0 && static_cast<std::size_t>(c.file_size_limit) < report.size()) {
      // The error stream is a file of the run's directory, held to the same limit.
      EXPECT_EQ(run.err, report.substr(0, static_cast<std::size_t>(c.file_size_limit)));
    } else {
      EXPECT_TRUE(is_severe_report(run.err, report));
    }
    EXPECT_EQ(dir.read("inj.dat"), injection.substr(0, size_of_records(injection_records)));
    EXPECT_EQ(dir.read("inj_origin.dat"), origin.substr(0, size_of_records(origin_records)));
  }
}

}  // namespace
}  // namespace e2e
