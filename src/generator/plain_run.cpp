// What the runs from the command line share: their outputs, their plain lines, their ends.
#include "generator/plain_run.h"

#include <memory>

#include "generator/run_notices.h"
#include "outputs/plain_failures.h"
#include "outputs/run_state.h"
#include "textio/channels/connect.h"

namespace generator {

using outputs::Failure;
using outputs::OutputTarget;

// Gives the command-line runs their shared steps: turning output names into targets, making sure
// those are distinct, reading an input file whole, writing lines and ending the run. Problems with
// targets all pass through this function, which swaps the problem's own failure kind for `refused`
// when checking, so that a check ends with one status whatever it found. Failed reads and writes
// go to the outputs functions directly and keep their own kind.
void fail_with(const outputs::TargetProblem& problem, bool checking) {
  outputs::fail(checking ? Failure::refused : problem.failure, problem.subject, problem.reason);
}

OutputTarget target_of(const std::string& role, const std::string& name, bool checking) {
  // The name "-" skips the device table and is left to target_for_name, as is every name on
  // systems without device names of their own.
  if (platform::device_names_are_the_systems() && name != "-") {
    const textio::detail::ReservedName reserved = textio::detail::reserved_device_name(name);
    switch (reserved.kind) {
      case textio::detail::DeviceKind::standard_output:
        return outputs::target_for_stream(role, platform::StandardStream::output, name);
      case textio::detail::DeviceKind::standard_error:
        return outputs::target_for_stream(role, platform::StandardStream::error, name);
      case textio::detail::DeviceKind::standard_input:
        // fail_with does not return, so control cannot fall into the device case below.
        fail_with({true, Failure::refused, name, "is standard input, which cannot take the " + role}, checking);
      case textio::detail::DeviceKind::device: {
        const std::string device = platform::device_path(reserved.name);
        if (device.empty()) fail_with({true, Failure::no_such_device, name, "no such device"}, checking);
        return outputs::target_for_device(role, device, name);
      }
      // An ordinary name leaves the switch and is handled as a file below.
      case textio::detail::DeviceKind::none: break;
    }
  }
  outputs::TargetProblem problem;
  OutputTarget target = outputs::target_for_name(role, name, problem);
  // The target is handed on only once no problem is found; until then it must not be used.
  if (problem.found) fail_with(problem, checking);
  return target;
}

void check_distinct_targets(const std::vector<const OutputTarget*>& targets, const platform::FileIdentity& input,
                            const std::string& input_name, bool checking, const std::string& input_role) {
  if (const outputs::TargetProblem problem = outputs::check_distinct(targets, input, input_name, input_role);
      problem.found) {
    fail_with(problem, checking);
  }
}

void write_line(platform::StandardStream stream, const std::string& text) {
  // Text and line end are joined first, so that the line goes out in a single write_all call.
  const std::string line = text + std::string(platform::native_line_end());
  const platform::IoResult put = platform::write_all(platform::standard_handle(stream), line.data(), line.size());
  if (put.failed()) {
    outputs::fail_with_error(Failure::write_error,
                             stream == platform::StandardStream::output ? "standard output" : "standard error",
                             put.native_error);
  }
}

void end_check(const std::vector<std::string>& lines, const std::vector<std::string>& warnings, bool quiet) {
  if (!quiet) {
    for (const std::string& line : lines) write_line(platform::StandardStream::output, line);
  }
  // Quiet silences only the lines above; warnings are written regardless and still decide the exit
  // status.
  write_warnings(warnings);
  (void)outputs::claim_end();
  platform::exit_process(warnings.empty() ? 0 : outputs::status_of(Failure::refused));
}

void refuse_for_warnings(const std::vector<std::string>& warnings) {
  write_warnings(warnings);
  outputs::fail(Failure::refused, "",
                "--strict: " + std::to_string(warnings.size()) + (warnings.size() == 1 ? " warning" : " warnings") +
                    " given, so nothing was written");
}

InputFile read_input_file(const std::string& name, std::size_t largest) {
  const platform::OpenResult opened = platform::open_for_reading(name);
  if (opened.failure != platform::OpenFailure::none) {
    outputs::fail_with_error(outputs::failure_of(opened.failure), name, opened.native_error);
  }
  InputFile file;
  file.identity = platform::handle_identity(opened.handle);
  constexpr std::size_t piece = std::size_t{1} << 16;
  for (;;) {
    const std::size_t had = file.text.size();
    // Checked before each further piece, so the text held never exceeds the limit by more than one
    // piece of 64 KiB. The message shifts by 20 bits to show whole MiB, so a limit of 1048576
    // reads as 1.
    if (had > largest) {
      outputs::fail(Failure::refused, name, "is larger than " + std::to_string(largest >> 20) + " MiB");
    }
    // Grows by a full piece to give the read room, then shrinks to what arrived: with 65536 bytes
    // held and 100 read, the size goes to 131072 and back to 65636.
    file.text.resize(had + piece);
    const platform::IoResult got = platform::read_some(opened.handle, file.text.data() + had, piece);
    file.text.resize(had + got.bytes);
    if (got.failed()) outputs::fail_with_error(Failure::read_error, name, got.native_error);
    // A read of zero bytes ends the loop as well, so it cannot go round forever without progress.
    if (got.end_of_file || got.bytes == 0) break;
  }
  (void)platform::close_handle(opened.handle);
  return file;
}

}  // namespace generator
