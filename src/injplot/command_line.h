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
  std::string error;  // for usage_error
};

// Reads `arguments` (without the program name): FILE... [-o OUT.svg] [--units SI], or
// --check FILE... [--units SI], in any order; "--" ends the options, so that a file whose
// name starts with '-' can be named. --help and --version stand for themselves wherever they
// are (before "--").
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The text of --help, ending with a line feed.
std::string usage_text();

}  // namespace injplot
