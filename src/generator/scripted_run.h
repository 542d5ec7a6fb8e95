// A run from the command line: the parameter file named whole, no prompt, no pause; each file
// written whole or not at all, and every failure one plain line.
#pragma once

#include <optional>
#include <string>

#include "textio/format/point_record_shape.h"

namespace generator {

struct ScriptedRun {
  std::string parameter_file;              // used whole, whatever its length and characters; "-" standard input
  std::optional<std::string> output_name;  // instead of the parameter file's; the origin file beside it
  std::optional<std::string> origin_name;  // the origin file's own name
  int significant_digits = textio::fewest_significant_digits;  // 5 to 9, in every number field
  bool fewest_sound_digits = false;  // --digits auto: instead, the fewest digits that give no precision warning
  bool check_only = false;           // read, compute and check, but create nothing
  bool strict = false;               // a warning refuses the run before it writes
  bool quiet = false;                // no summary line
};

// Reads the parameter file (read-only, locking nobody out), refuses values no run can use,
// decides and checks the outputs before anything is opened (their folders, that no two are one
// file, that none is the parameter file), then writes both files, each beside its final name,
// and renames them over their final names once both are complete (the origin file first);
// standard output, devices and FIFOs are written in place. Then the summary line (on standard
// error when the records went to standard output; none when quiet) and the warnings, and the
// run ends with status 0. With check_only nothing is created: the summary says what would be
// written, and a warning makes the status 1; with strict a warning refuses the run before
// anything is written. Every failure ends the run with one plain line and its status
// (outputs/plain_failures.h), leaving every earlier file of an output's name as it was.
[[noreturn]] void run_scripted(const ScriptedRun& run);

}  // namespace generator
