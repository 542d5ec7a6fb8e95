// A run from the command line: the parameter file named whole, no prompt, no pause.
#pragma once

#include <optional>
#include <string>

#include "textio/format/point_record_shape.h"

namespace generator {

struct ScriptedRun {
  std::string parameter_file;              // used whole, whatever its length and characters
  std::optional<std::string> output_name;  // instead of the parameter file's; the origin file beside it
  int significant_digits = textio::fewest_significant_digits;  // 5 to 9, in every number field
  bool fewest_sound_digits = false;  // --digits auto: instead, the fewest digits that give no precision warning
  bool check_only = false;           // read and compute, but connect no output file
  bool quiet = false;                // no summary line
};

// Reads the parameter file, derives the grid and the points and writes the two files (none with
// check_only), as the dialogue does but without a console record of its own; then writes the
// summary line on console output (none when quiet) and the warnings, and returns. Every failure
// ends the run inside with the numbered report the dialogue would give.
void run_scripted(const ScriptedRun& run);

}  // namespace generator
