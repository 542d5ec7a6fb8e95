// Runs the built injgen in a fresh temporary directory and captures everything it leaves.
#include "injgen_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

// Starts the program under test with chosen standard streams, gathers what it leaves in a
// RunResult, and supplies helpers that build expected text and list leftovers. A batch run opens
// the streams, starts the program, feeds its input, drains a piped output, waits for the end and
// only then reads the capture files. InteractiveRun keeps both pipes open between calls and
// gathers output in one growing buffer, which its read methods extend and finish returns whole.
// Capture files are dot files in the run's directory, so the listing helpers can filter them out.
RunOptions piped(std::string input) {
  RunOptions options;
  options.input = std::move(input);
  return options;
}

RunOptions redirected(std::string input) {
  RunOptions options = piped(std::move(input));
  options.input_kind = InputKind::file;
  return options;
}

namespace {

// With SIGPIPE ignored, writing to a program that has already ended returns an error instead of
// killing the test process. The rest of the input is then dropped quietly, since a run may end
// before reading everything.
void write_fully(int fd, const std::string& bytes) {
  (void)::signal(SIGPIPE, SIG_IGN);  // a valid signal and disposition: it cannot fail
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

void detail::prepare_program_child(const TempDir& dir, const RunOptions& options, int in, int out, int err) {
  ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
  // Comes after the dup2 calls, which need the original descriptors. A pipe end leaked into the
  // program could keep a reader from seeing the end of its stream.
  for (int fd = 3; fd < 1024; ++fd) ::close(fd);
  // Must follow dup2, which would open these descriptors again.
  for (int fd : options.closed_streams) ::close(fd);
  const std::string work =
      options.working_subdirectory.empty() ? dir.path() : dir.path() + "/" + options.working_subdirectory;
  // _exit skips the exit handlers and stdio flushing that the forked copy of the test runner would
  // otherwise repeat.
  if (::chdir(work.c_str()) != 0) ::_exit(126);
  // The child's own copies, kept for the rest of its life as putenv needs them.
  for (const std::string& assignment : options.environment_additions) (void)::putenv(::strdup(assignment.c_str()));
  // Ignored signals stay ignored across exec, and write_fully leaves SIGPIPE ignored in the test
  // process. Without this reset the program would inherit that.
  for (int signal :
       {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPWR}) {
    (void)::signal(signal, SIG_DFL);
  }
  // The signal mask also survives exec, so it is emptied explicitly.
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

namespace {

// What cmd.exe ends with when it cannot find the program it is to run ("is not recognized as
// an internal or external command"): under wine, and under load, now and then for a program
// it found a moment before (twice in about 6,000 runs of the combination sweep). The program
// never started then, and nothing of the run happened.
constexpr long long program_not_found = 9009;

}  // namespace

static RunResult run_injgen_once(const TempDir& dir, const RunOptions& options);

RunResult run_injgen(const TempDir& dir, const RunOptions& options) {
  RunResult result = run_injgen_once(dir, options);
  // At most three runs in total, and only for a Windows target. Empty output is required as well
  // as the status, because a program that has printed something did start.
  for (int attempt = 1; windows_target && attempt < 3 && result.exit_status == program_not_found && result.out.empty();
       ++attempt) {
    result = run_injgen_once(dir, options);
  }
  return result;
}

static RunResult run_injgen_once(const TempDir& dir, const RunOptions& options) {
  const std::string out_path = dir.path() + "/.stdout";
  const std::string err_path = dir.path() + "/.stderr";
  const std::string in_path = dir.path() + "/.stdin";
  int input_pipe[2] = {-1, -1};
  int in = -1;
  // A given path wins over both `input_kind` and `input`.
  if (!options.input_path.empty()) {
    in = ::open(options.input_path.c_str(), O_RDONLY);
  } else if (options.input_kind == InputKind::pipe) {
    if (::pipe(input_pipe) != 0) throw std::runtime_error("pipe failed");
    in = input_pipe[0];
  } else {
    dir.write(".stdin", options.input);
    in = ::open(in_path.c_str(), O_RDONLY);
  }
  int out = -1;
  int out_reader = -1;
  // When several output options are set, the closed reader wins over the drained pipe, and either
  // wins over appending.
  if (options.output_without_reader || options.output_through_pipe) {
    int output_pipe[2] = {-1, -1};
    if (::pipe2(output_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    out = output_pipe[1];
    if (options.output_without_reader) {
      ::close(output_pipe[0]);
    } else {
      out_reader = output_pipe[0];
    }
  } else if (!options.output_appended_to.empty()) {
    out = ::open(dir.file(options.output_appended_to).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  } else {
    // Truncation lets a repeated attempt in the same directory start from an empty capture.
    out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // This process closes its copies straight after the start. While it still held the output pipe's
  // write end, the read loop below would never reach the end.
  detail::ProgramProcess process = detail::start_program(dir, options, in, out, err);
  ::close(in), ::close(out), ::close(err);
  // Written only once the program is running, since input larger than the pipe's capacity blocks
  // until someone reads. Closing the write end gives the program its end of input.
  if (input_pipe[1] >= 0) {
    write_fully(input_pipe[1], options.input);
    ::close(input_pipe[1]);
  }
  std::string piped_out;
  if (out_reader >= 0) {
    char buffer[4096];
    // Zero bytes mean every writer has closed. An interrupted read is retried; another error ends
    // the loop with what was gathered so far.
    for (ssize_t got; (got = ::read(out_reader, buffer, sizeof buffer)) != 0;) {
      if (got > 0) piped_out.append(buffer, static_cast<std::size_t>(got));
      if (got < 0 && errno != EINTR) break;
    }
    ::close(out_reader);
  }
  RunResult result;
  // Waiting comes after the drain, as a program blocked on a full pipe would not end, and before
  // the capture files are read, so that they are complete.
  detail::wait_for_end(dir, process, result);
  result.err = dir.read(".stderr");
  // `out_reader` is already closed here and serves only as a flag that the output came through a
  // pipe.
  result.out = out_reader >= 0 ? piped_out : options.output_appended_to.empty() ? dir.read(".stdout") : "";
  return result;
}

// "a\r\nb" gives "a" and "b<no record end>"; "a\r\n" gives just "a", and an empty file no records.
// A bare "\n" does not split a record.
std::vector<std::string> records_of(const std::string& file) {
  std::vector<std::string> records;
  for (std::size_t start = 0; start < file.size();) {
    const std::size_t end = file.find("\r\n", start);
    if (end == std::string::npos) {
      records.push_back(file.substr(start) + "<no record end>");
      break;
    }
    records.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  return records;
}

std::string with_dir(const std::string& text, const TempDir& dir) {
  const std::string marker = "{dir}";
  std::string result;
  std::size_t at = 0;
  // For a directory /tmp/x, "open {dir}/a now" yields "open ", then shown_path("/tmp/x/a"), then "
  // now". The path is converted as a whole so that its separators change along with the
  // directory's, and the search resumes at the delimiter, which is kept.
  for (std::size_t found = text.find(marker); found != std::string::npos; found = text.find(marker, at)) {
    result.append(text, at, found - at);
    const std::size_t end = text.find_first_of(" \r\n", found);
    const std::string rest =
        text.substr(found + marker.size(), end == std::string::npos ? end : end - found - marker.size());
    result += shown_path(dir.path() + rest);
    at = end == std::string::npos ? text.size() : end;
  }
  result.append(text, at);
  return result;
}

InteractiveRun::InteractiveRun(const TempDir& dir, const RunOptions& options) : dir_(dir) {
  static int runs = 0;
  // The counter gives each interactive run of this process its own error file, so two in one
  // directory don't overwrite each other.
  err_name_ = ".stderr-interactive-" + std::to_string(++runs);
  int input_pipe[2] = {-1, -1};
  int output_pipe[2] = {-1, -1};
  if (::pipe2(input_pipe, O_CLOEXEC) != 0 || ::pipe2(output_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  int err = ::open(dir.file(err_name_).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  process_ = detail::start_program(dir, options, input_pipe[0], output_pipe[1], err);
  ::close(input_pipe[0]), ::close(output_pipe[1]), ::close(err);
  to_child_ = input_pipe[1];
  from_child_ = output_pipe[0];
  send(options.input);
}

InteractiveRun::~InteractiveRun() {
  if (to_child_ >= 0) ::close(to_child_);
  if (from_child_ >= 0) ::close(from_child_);
  detail::kill_run(process_);
}

bool InteractiveRun::read_until(const std::string& text, std::size_t after) {
  // The size test comes first and keeps the subtraction from wrapping. With `after` 10 and a text
  // of 5 bytes, at least 15 bytes must have arrived. Text followed by further output does not
  // match, so wait for something the program pauses after.
  const auto ends_with_text = [&] {
    return out_.size() >= after + text.size() && out_.compare(out_.size() - text.size(), text.size(), text) == 0;
  };
  // Checked before any read, so text already at the end of the buffer succeeds at once. To await a
  // repeat of the same prompt, pass the earlier size of out() as `after`.
  for (int waited_ms = 0; !ends_with_text();) {
    struct pollfd ready {
      from_child_, POLLIN, 0
    };
    int got = ::poll(&ready, 1, 100);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) {
      // Only idle polls of 100 ms count towards the limit, 600 of them in total; arriving output
      // neither adds to the count nor resets it.
      if ((waited_ms += 100) >= 60000) return false;
      continue;
    }
    char buffer[4096];
    ssize_t bytes = ::read(from_child_, buffer, sizeof buffer);
    if (bytes <= 0) return false;
    out_.append(buffer, static_cast<std::size_t>(bytes));
  }
  return true;
}

bool InteractiveRun::read_to_end() {
  for (int waited_ms = 0; waited_ms < 60000;) {
    struct pollfd ready {
      from_child_, POLLIN, 0
    };
    int got = ::poll(&ready, 1, 100);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) {
      waited_ms += 100;
      continue;
    }
    char buffer[4096];
    ssize_t bytes = ::read(from_child_, buffer, sizeof buffer);
    // Zero is the real end of the output, a negative result a read error.
    if (bytes <= 0) return bytes == 0;
    out_.append(buffer, static_cast<std::size_t>(bytes));
  }
  return false;
}

void InteractiveRun::send(const std::string& bytes) { write_fully(to_child_, bytes); }

void InteractiveRun::signal(int signal_number) { detail::signal_program(process_, signal_number); }

// Sending SIGSTOP does not mean the program has stopped yet, hence the separate wait.
bool InteractiveRun::stop() {
  if (!detail::signal_program(process_, SIGSTOP)) return false;
  return detail::wait_until_stopped(process_);
}

void InteractiveRun::resume() { detail::signal_program(process_, SIGCONT); }

RunResult InteractiveRun::finish() {
  ::close(to_child_);
  // Keeps the destructor from closing a descriptor number that may have been reused since.
  to_child_ = -1;
  // Text the program does not write makes this read on until the output ends or the time limit
  // passes. The zero byte is built separately because a literal starting with one would convert to
  // an empty string, which matches at once.
  read_until(std::string(1, '\0') + "never written");
  RunResult result;
  detail::wait_for_end(dir_, process_, result);
  result.err = dir_.read(err_name_);
  result.out = out_;
  return result;
}

// Binary mode keeps record ends as stored. A file that cannot be opened gives an empty string.
std::string source_file(const std::string& relative_path) {
  std::ifstream in(std::string(INJGEN_SOURCE_DIR) + "/" + relative_path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string dialogue_head() {
  return " This program will create a file containing injection points\r\n"
         " for Fluent.  The user specifies the number of points desired\r\n"
         " as well as the desired plane (x-y, x-z, or y-z).  The program\r\n"
         " will write the output file to the user-specified name.\r\n"
         " \r\n"
         " What is the input file name?\r\n";
}

// `between` is inserted as it stands, so it must bring its own record ends.
std::string typical_reports(const std::string& between) {
  return "number of points in a column or row =   11\r\n"
         "  8.862269056440426E-004\r\n"
         "Actual number of injection points =     97\r\n" +
         between + " Thank you!\r\n";
}

std::vector<std::string> visible_listing(const TempDir& dir) {
  std::vector<std::string> names;
  for (const std::string& name : dir.listing()) {
    if (name.front() != '.') names.push_back(name);
  }
  return names;
}

std::vector<std::string> listing_with_dot_files(const TempDir& dir) {
  std::vector<std::string> names;
  for (const std::string& name : dir.listing()) {
    // The prefix ".std" also covers the numbered error files of interactive runs; ".status" does
    // not start with it and needs its own test.
    if (name.rfind(".std", 0) != 0 && name.rfind(".status", 0) != 0) names.push_back(name);
  }
  return names;
}

}  // namespace e2e
