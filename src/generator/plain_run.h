// What the runs from the command line share, a parameter file's and a design's: where each
// output goes, their plain lines, and how a check or a strict run ends.
#pragma once

#include <string>
#include <vector>

#include "outputs/output_targets.h"
#include "platform/platform.h"

namespace generator {

// A problem of the outputs' side; for --check, which reports what it finds, a finding (1).
[[noreturn]] void fail_with(const outputs::TargetProblem& problem, bool checking);

// The target of an output named `name` as `role` ("injection file", "CSV file"): where the
// system's device names name devices (Windows), those of the dialogue's table as the dialogue
// connects them; every other name as a file. A problem ends the run (fail_with).
outputs::OutputTarget target_of(const std::string& role, const std::string& name, bool checking);

// Ends the run when two of `targets` are one file, or one is the input file `input` (shown as
// `input_name`, named as `input_role`).
void check_distinct_targets(const std::vector<const outputs::OutputTarget*>& targets,
                            const platform::FileIdentity& input, const std::string& input_name, bool checking,
                            const std::string& input_role = "parameter file");

// `text` and the platform's line end on `stream`; a refused write ends the run (write_error).
void write_line(platform::StandardStream stream, const std::string& text);

// The end of a --check: the lines on standard output (none when quiet), the warnings on
// standard error, and status 1 after a warning, 0 otherwise.
[[noreturn]] void end_check(const std::vector<std::string>& lines, const std::vector<std::string>& warnings,
                            bool quiet);

// A run under --strict that would give `warnings` (one at least): they are written, and the run
// is refused before anything is written (status 1).
[[noreturn]] void refuse_for_warnings(const std::vector<std::string>& warnings);

// The whole of a file read read-only, locking nobody out, named as the user gave it. A refusal
// ends the run with its plain failure; so does a file larger than `largest` bytes (refused).
struct InputFile {
  std::string text;
  platform::FileIdentity identity;
};
InputFile read_input_file(const std::string& name, std::size_t largest);

}  // namespace generator
