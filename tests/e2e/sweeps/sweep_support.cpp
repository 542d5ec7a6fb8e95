// What the two sweeps of injected failures share: the clean run each compares with, the earlier
// run's files each injected run starts over, and the checks of what a run left.
#include "sweep_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "report_checks.h"

namespace e2e {
namespace {

// Only the point count and the disc diameter vary between scenarios; typical_parameter_file
// supplies the rest.
std::string parameters_of(const Scenario& scenario) {
  return typical_parameter_file(
      {{test_support::points_record, scenario.points}, {test_support::diameter_record, scenario.disc_diameter}});
}

// The files of an earlier run, on a disc of another size: no byte of its point records is
// where this run's are, so a mix of the two shows.
struct EarlierFiles {
  std::string injection, origin;
};

EarlierFiles earlier_files() {
  // The program runs once, on the first call; later calls copy the files kept here, so every
  // scenario starts over the same earlier bytes.
  static const EarlierFiles files = [] {
    TempDir dir;
    dir.write("p.txt",
              typical_parameter_file({{test_support::points_record, "2000"}, {test_support::diameter_record, "0.02"}}));
    const RunResult run = run_injgen(dir, piped(windows_target ? "p.txt\r\n\r\n" : "p.txt\n\n"));
    // A failed expectation marks the test as failed but does not stop it, so the files are still
    // read and kept.
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return EarlierFiles{dir.read(injection_name), dir.read(origin_name)};
  }();
  return files;
}

// Line ends as the program under test reads them from a pipe.
std::string input_of(const Scenario& scenario) {
  std::string input = scenario.input;
  if (!windows_target) return input;
  std::string with_returns;
  // On Windows "p.txt\n\n" becomes "p.txt\r\n\r\n", the form that earlier_files writes out by
  // hand.
  for (char c : input) with_returns += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return with_returns;
}

}  // namespace

RunFile::RunFile(std::string content) : bytes(std::move(content)) {
  for (std::size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', end + 1)) {
    // Each entry is the file size just after a newline, in ascending order, which the binary
    // searches below rely on. "ab\ncd\ne" gives 3 and 6; the unfinished "e" adds no entry.
    record_ends.push_back(end + 1);
  }
}

std::size_t RunFile::records_within(std::size_t size) const {
  // Counts the ends not beyond size: with ends 3 and 6, a size of 5 holds one whole record and a
  // size of 6 holds two.
  return static_cast<std::size_t>(std::upper_bound(record_ends.begin(), record_ends.end(), size) - record_ends.begin());
}

bool RunFile::ends_a_record(std::size_t size) const {
  // An empty file counts as ending on a boundary, though record_ends has no entry for 0.
  return size == 0 || std::binary_search(record_ends.begin(), record_ends.end(), size);
}

RunOptions sweep_run(const TempDir& dir, const Scenario& scenario, const std::string& rules) {
  RunOptions options = with_test_hooks(piped(input_of(scenario)), "INJGEN_TEST_FAIL=" + rules);
  // The tally goes into the run's own directory, where reference_run reads it back before its
  // TempDir is destroyed.
  options.environment_additions.push_back("INJGEN_TEST_TALLY=" + shown_path(dir.file(".tally")));
  options.time_limit_seconds = run_time_limit_seconds;
  return options;
}

void prepare_run_directory(const TempDir& dir, const Scenario& scenario, const Reference& reference) {
  dir.write("p.txt", parameters_of(scenario));
  dir.write(injection_name, reference.earlier_injection);
  dir.write(origin_name, reference.earlier_origin);
}

Reference reference_run(const Scenario& scenario) {
  const EarlierFiles earlier = earlier_files();
  // The earlier files must be in place before prepare_run_directory, which writes them out; the
  // other members are filled from the run below.
  Reference reference{"", RunFile(""), RunFile(""), {}, earlier.injection, earlier.origin};
  TempDir dir;
  prepare_run_directory(dir, scenario, reference);
  const RunResult run = run_injgen(dir, sweep_run(dir, scenario, ""));
  EXPECT_EQ(run.exit_status, 0) << run.err;
  reference.out = run.out;
  reference.injection = RunFile(dir.read(injection_name));
  reference.origin = RunFile(dir.read(origin_name));
  reference.tally = read_call_tally(dir.file(".tally"));
  return reference;
}

std::string rule(const std::string& kind, const std::string& file, long k, const std::string& outcome, bool later_too) {
  // For example, kind "write", file "inj.dat", k 3, outcome "ENOSPC" and later_too give
  // "write/inj.dat@3+:ENOSPC".
  return kind + (file == "-" ? "" : "/" + file) + "@" + std::to_string(k) + (later_too ? "+" : "") + ":" + outcome;
}

std::string size_limit(const std::string& kind, const std::string& file, std::size_t limit, const std::string& error) {
  // Starting at call 1 with the plus sign makes the limit hold from the first call on, as in
  // "write/inj.dat@1+:ENOSPC>4096".
  return rule(kind, file, 1, error + ">" + std::to_string(limit), true);
}

std::size_t bytes_before(const Reference& reference, const std::string& kind, const std::string& file, long k) {
  const std::vector<std::size_t> sizes = reference.tally.sizes(kind, file);
  std::size_t bytes = 0;
  // k counts from 1 and the sizes from 0: k = 3 adds sizes[0] and sizes[1], k = 1 gives 0, and a k
  // past the last call gives the total.
  for (long i = 0; i + 1 < k && i < static_cast<long>(sizes.size()); ++i) bytes += sizes[static_cast<std::size_t>(i)];
  return bytes;
}

std::vector<std::string> report_lines_of(const TempDir& dir, const std::string& err) {
  std::vector<std::string> lines;
  const std::string directory = shown_path(dir.path());
  for (std::size_t start = 0; start < err.size();) {
    // Without a final newline, find returns npos and min cuts it to the end of the text, so an
    // unfinished last line is still taken.
    const std::size_t end = std::min(err.find('\n', start), err.size());
    std::string line = err.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines with any other beginning are dropped; a line shorter than six characters simply
    // compares unequal.
    if (line.compare(0, 6, "kavrel") == 0) {
      for (std::size_t at; (at = line.find(directory)) != std::string::npos;)
        line.replace(at, directory.size(), "{dir}");
      lines.push_back(line);
    }
    // Steps over the newline; after an unfinished last line this passes the end and stops the
    // loop.
    start = end + 1;
  }
  return lines;
}

std::string shown(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " | ") + line;
  return "[" + text + "]";
}

FileStanding standing_of(const std::string& content, const RunFile& clean, const std::string& earlier) {
  FileStanding standing;
  standing.size = content.size();
  // An empty `earlier` means there is no earlier run to compare with, so even an empty file is not
  // taken for its file.
  standing.earlier = !earlier.empty() && content == earlier;
  // An empty file is a prefix too, and so comes out whole with 0 records.
  standing.new_prefix = content.size() <= clean.bytes.size() && clean.bytes.compare(0, content.size(), content) == 0;
  standing.whole = standing.new_prefix && clean.ends_a_record(content.size());
  // The count means something only for a prefix, so pair_problems checks new_prefix before
  // comparing counts.
  standing.records = standing.new_prefix ? clean.records_within(content.size()) : 0;
  return standing;
}

std::vector<std::string> pair_problems(const FileStanding& injection, const FileStanding& origin,
                                       const std::string& torn_allowed, bool out_of_step_allowed) {
  std::vector<std::string> problems;
  const std::pair<const FileStanding*, std::string> files[] = {{&injection, injection_name}, {&origin, origin_name}};
  for (const auto& [file, name] : files) {
    if (!file->earlier && !file->new_prefix) {
      problems.push_back(name + " is neither the earlier run's nor a prefix of this run's (" +
                         std::to_string(file->size) + " bytes)");
    } else if (file->new_prefix && !file->whole && name != torn_allowed) {
      problems.push_back(name + " ends inside a record (" + std::to_string(file->size) + " bytes)");
    }
  }
  // Empty files are left out: one beside an untouched earlier file mixes no records of the two
  // runs.
  const bool new_bytes = (injection.new_prefix && injection.size != 0) || (origin.new_prefix && origin.size != 0);
  if (new_bytes && (injection.earlier || origin.earlier))
    problems.push_back("this run's records beside the earlier run's");
  // The injection file may be level or one record ahead: 5 and 5 or 5 and 4 pass, 5 and 3 or 4 and
  // 5 do not. Adding 1 to the origin count avoids a subtraction that would wrap around at zero, as
  // the counts are unsigned.
  if (injection.new_prefix && origin.new_prefix && !out_of_step_allowed &&
      (origin.records > injection.records || origin.records + 1 < injection.records)) {
    problems.push_back("out of step: " + std::to_string(injection.records) + " and " + std::to_string(origin.records) +
                       " records");
  }
  return problems;
}

int error_code(const std::string& name) {
  // The codes come from the platform's own macros. The search goes by name, so two names may share
  // a code, as EAGAIN and EWOULDBLOCK do on Linux.
  static const std::pair<const char*, int> codes[] = {
      {"ENOSPC", ENOSPC}, {"EFBIG", EFBIG},   {"EIO", EIO},       {"EINTR", EINTR},
      {"EACCES", EACCES}, {"EMFILE", EMFILE}, {"ENOMEM", ENOMEM}, {"EWOULDBLOCK", EWOULDBLOCK},
      {"ENOLCK", ENOLCK}, {"EAGAIN", EAGAIN}, {"EPIPE", EPIPE},   {"EINVAL", EINVAL},
      {"ERANGE", ERANGE}, {"ECHILD", ECHILD}, {"EBADF", EBADF},
  };
  for (const auto& [known, code] : codes) {
    if (name == known) return code;
  }
  return 0;
}

}  // namespace e2e
