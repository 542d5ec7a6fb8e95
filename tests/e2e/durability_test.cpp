// What a run stopped by control-C or a termination request in the middle of writing its files
// leaves: each file an exact prefix of its full content, ending on a record boundary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "injgen_runner.h"
#include "report_checks.h"

namespace e2e {
namespace {

// Enough points that the disk files are handed many gathered writes; small enough to keep the
// suite quick (2 x 38 MB).
std::string parameters() { return typical_parameter_file({{test_support::points_record, "300000"}}); }

constexpr long header_size = 48;  // "( x y z ... )" and the record end
constexpr long point_record_size = 126;

long file_size(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

// True when the file at `path` holds the first bytes of the file at `full`, and no others.
bool is_prefix_of(const std::string& path, const std::string& full) {
  std::ifstream part_in(path, std::ios::binary), full_in(full, std::ios::binary);
  std::string part_chunk(1 << 20, '\0'), full_chunk(1 << 20, '\0');
  while (part_in) {
    part_in.read(part_chunk.data(), static_cast<std::streamsize>(part_chunk.size()));
    const auto got = static_cast<std::size_t>(part_in.gcount());
    full_in.read(full_chunk.data(), static_cast<std::streamsize>(got));
    if (static_cast<std::size_t>(full_in.gcount()) != got || part_chunk.compare(0, got, full_chunk, 0, got) != 0) {
      return false;
    }
  }
  return true;
}

// The point records of a file of `size` bytes that holds the header and whole point records,
// or -1 when it ends anywhere else.
long point_records(long size) {
  if (size < header_size || (size - header_size) % point_record_size != 0) return -1;
  return (size - header_size) / point_record_size;
}

class Durability : public ::testing::Test {
 protected:
  // One complete run gives the full content of both files.
  static void SetUpTestSuite() {
    complete_ = std::make_unique<TempDir>();
    complete_->write("p.txt", parameters());
    const RunResult run = run_injgen(*complete_, piped("p.txt\n\n"));
    ASSERT_EQ(run.exit_status, 0) << run.err;
  }
  static void TearDownTestSuite() { complete_.reset(); }

  static std::string full(const char* name) { return complete_->file(name); }

  // Starts runs until one is caught with its origin file begun but not complete: it is
  // stopped there (SIGSTOP), sent `signal_number` and let go on, so that the signal arrives at
  // whatever point of the record loop the stop found. Returns false when no run was caught
  // in the middle; a run that finished first proves nothing and is tried again.
  bool stop_in_the_middle(int signal_number, TempDir& dir, RunResult& ended) {
    const long full_size = file_size(full("inj_origin.dat"));
    for (int attempt = 0; attempt < 5; ++attempt) {
      dir.write("p.txt", parameters());
      // Absent before the first attempt, which is what removing them is for.
      (void)std::remove(dir.file("inj.dat").c_str());
      (void)std::remove(dir.file("inj_origin.dat").c_str());
      // Standard input stays open: a run that gets to the pause waits there.
      InteractiveRun run(dir, piped("p.txt\n"));
      // A guard against a hanging suite, not a timing: the first gathered hand-over comes
      // within moments.
      for (int waited_ms = 0; waited_ms < 60000 && file_size(dir.file("inj_origin.dat")) <= header_size; ++waited_ms) {
        ::usleep(1000);
      }
      if (!run.stop()) return false;
      const bool in_the_middle = file_size(dir.file("inj_origin.dat")) < full_size;
      run.signal(signal_number);
      run.resume();
      EXPECT_TRUE(run.read_to_end());
      ended = run.finish();
      if (in_the_middle) return true;
    }
    return false;
  }

  // Both files are exact prefixes of their full content, end on a record boundary, and the
  // injection file is at most the one record ahead that the interleaved writing allows.
  static void expect_prefixes(const TempDir& dir) {
    const long injection = point_records(file_size(dir.file("inj.dat")));
    const long origin = point_records(file_size(dir.file("inj_origin.dat")));
    EXPECT_GE(injection, 0) << "the injection file ends inside a record";
    EXPECT_GE(origin, 0) << "the origin file ends inside a record";
    EXPECT_TRUE(is_prefix_of(dir.file("inj.dat"), full("inj.dat")));
    EXPECT_TRUE(is_prefix_of(dir.file("inj_origin.dat"), full("inj_origin.dat")));
    EXPECT_GE(injection - origin, 0);
    EXPECT_LE(injection - origin, 1);
    EXPECT_LT(origin, point_records(file_size(full("inj_origin.dat"))));
  }

 private:
  static std::unique_ptr<TempDir> complete_;
};

std::unique_ptr<TempDir> Durability::complete_;

TEST_F(Durability, ControlCInTheMiddleLeavesExactPrefixes) {
  TempDir dir;
  RunResult ended;
  ASSERT_TRUE(stop_in_the_middle(SIGINT, dir, ended));
  EXPECT_EQ(ended.err, event_report_line("control-C"));
  EXPECT_EQ(ended.exit_status, interrupted_status());
  expect_prefixes(dir);
}

TEST_F(Durability, TerminationRequestInTheMiddleLeavesExactPrefixes) {
  INJGEN_POSIX_ONLY("SIGTERM");
  TempDir dir;
  RunResult ended;
  ASSERT_TRUE(stop_in_the_middle(SIGTERM, dir, ended));
  EXPECT_EQ(ended.err, "");
  EXPECT_EQ(ended.signal, SIGTERM);
  expect_prefixes(dir);
}

}  // namespace
}  // namespace e2e
