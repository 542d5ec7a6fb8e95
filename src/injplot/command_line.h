// The command line of injplot: the files, the picture's name, --check, --units, --help and --version.
#pragma once

#include <string>
#include <vector>

#include "injplot/reading/units.h"

namespace injplot {

struct CommandLine {
  enum class Action { draw, check, help, version, usage_error } action = Action::draw;
  std::vector<std::string> files;
  std::string output;  // the picture's name; the first file's with .svg when not given
  Units units = Units::none;
  std::string error;  // for usage_error: the mistake, without "injplot: "
};

// Reads `arguments` (without the program name) the GNU way (cli/command_line_parser.h):
// FILE... with -o OUT.svg (--output), --check, --units SI, --help and --version in any order; a
// repeated option takes its last value; "--" ends the options. A mistake in the command line's
// form is told first; then --help, then --version wins; then what the options say is checked:
// a file at least, no empty name, SI as the units, no -o with --check.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The text of --help, ending with a line feed; no line is wider than 79 columns.
std::string usage_text();

}  // namespace injplot
