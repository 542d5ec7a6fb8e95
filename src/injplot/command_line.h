// The command line of injplot: the files, the picture's name, --check, --units, --help and --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "injplot/reading/units.h"

namespace injplot {

// The rounding of five significant digits, the fewest a table is written with, over its rows
// added up (each row within 5e-5 of its value, and so their sum), with room to spare.
inline constexpr double default_mass_tolerance = 1e-4;

struct CommandLine {
  enum class Action { draw, check, help, version, usage_error } action = Action::draw;
  std::vector<std::string> files;
  std::string output;  // the picture's name; the first file's with .svg when not given
  Units units = Units::none;
  // --check: the design's total mass flow (kg/s) that each file's must equal, the injection-model
  // entry whose massTotal / duration an OpenFOAM table's solver injects, and how far, as a
  // fraction, a figure may stand from the design's.
  std::optional<double> mass_flow;
  std::string openfoam_entry;
  double tolerance = default_mass_tolerance;
  std::string error;  // for usage_error: the mistake, without "injplot: "
};

// Reads `arguments` (without the program name) the GNU way (cli/command_line_parser.h):
// FILE... with -o OUT.svg (--output), --check (with --mass-flow KG_PER_S, --openfoam-entry FILE
// and --tolerance FRACTION), --units SI, --help and --version in any order; a
// repeated option takes its last value; "--" ends the options. A mistake in the command line's
// form is told first; then --help, then --version wins; then what the options say is checked:
// a file at least, no empty name, SI as the units, no -o with --check, --mass-flow a positive
// number, --tolerance a fraction from 0 below 1, --openfoam-entry with --mass-flow, and these
// only with --check.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The text of --help, ending with a line feed; no line is wider than 79 columns.
std::string usage_text();

}  // namespace injplot
