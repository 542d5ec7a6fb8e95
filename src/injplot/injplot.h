// injplot as a whole: from a command line to a picture or a check, a summary and an exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "injplot/measures/file_summary.h"

namespace injplot {

// The exit statuses of injplot.
enum ExitStatus : int {
  exit_ok = 0,       // the picture is written, every file checked is sound (or --help, --version)
  exit_failure = 1,  // an input file is missing, unreadable or damaged, a write is refused, or a
                     // file checked is not sound
  exit_usage = 2,    // the command line is wrong
};

// Runs injplot with `arguments` (without the program name): reads every file, then writes the
// picture and prints the summary on `out`, or with --check prints the summary and a verdict for
// each file; prints one message per damaged file, and one for a refused write, on `err`, and
// leaves no picture then. `reading` says how files are read. Returns the exit status.
int run_injplot(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                const ReadingOptions& reading = ReadingOptions{helping_threads()});

}  // namespace injplot
