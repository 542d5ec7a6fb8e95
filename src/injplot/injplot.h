// injplot as a whole: from a command line to a picture, a summary and an exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace injplot {

// The exit statuses of injplot.
enum ExitStatus : int {
  exit_ok = 0,       // the picture is written (or --help, --version)
  exit_failure = 1,  // an input file is missing, unreadable or damaged, or the picture cannot be written
  exit_usage = 2,    // the command line is wrong
};

// Most marks a picture draws, shared among its files; beyond it a file's drawing is decimated.
inline constexpr std::size_t picture_mark_limit = 10000;

// Runs injplot with `arguments` (without the program name): reads every file, then writes the
// picture and prints the summary on `out`, or prints one message per damaged file on `err`
// and leaves no picture. Returns the exit status.
int run_injplot(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace injplot
