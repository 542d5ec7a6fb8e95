// The command line of injplot: the files, the picture's name, --check, --units, --help and --version.
#include "injplot/command_line.h"

#include <cmath>
#include <filesystem>
#include <iterator>

#include "cli/command_line_parser.h"
#include "injplot/reading/number_syntax.h"

#ifndef INJPLOT_MANUAL_POINTER
// The value must be a string literal: usage_text() joins it to the literals on either side of it.
// A build that defines the macro beforehand keeps its own text.
#define INJPLOT_MANUAL_POINTER "man injplot"
#endif

namespace injplot {
namespace {

// Each value is the index of the option's row in `options` and of its text in `given.values`, so
// both lists must keep one order. `version` has to stay last, because the row count is checked
// against it.
enum Option : std::size_t { output, check, mass_flow, openfoam_entry, tolerance, units, help, version };
// A row holds the short letter (0 for none), the long name, the argument's placeholder (empty for
// a plain switch) and the help text.
constexpr cli::OptionSpec options[] = {
    {'o', "output", "OUT.svg",
     "write the picture to OUT.svg; without it, to the first FILE's name with its extension replaced by .svg"},
    {0, "check", "", "draw nothing: print the summary and a verdict for each file"},
    {0, "mass-flow", "KG_PER_S",
     "with --check: each file's total mass flow must be the design's KG_PER_S (in kg/s), within the tolerance"},
    {0, "openfoam-entry", "FILE",
     "with --check and --mass-flow: the injection-model entry injgen wrote for the OpenFOAM tables; the mass "
     "flow the solver injects, its massTotal / duration, must be the design's"},
    {0, "tolerance", "FRACTION",
     "with --check: how far a mass flow may stand from the design's, as a fraction of it (default 1e-4, the "
     "rounding of five significant digits)"},
    {0, "units", "SI",
     "take the values as SI: lengths in m, velocities in m/s, the temperature in K and the mass flow in kg/s "
     "(without it, no unit is claimed)"},
    {0, "help", "", "show this help and exit"},
    {0, "version", "", "show the version and exit"},
};
// Catches a row added or dropped on one side only; two rows swapped still compile and would answer
// to each other's names.
static_assert(std::size(options) == version + 1, "one row for each option");

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine command;
  // Returns a copy of `command` as filled so far, so after a usage_error only `action` and `error`
  // are meant to be read.
  const auto refuse = [&](std::string error) {
    command.action = CommandLine::Action::usage_error;
    command.error = std::move(error);
    return command;
  };
  const cli::ParseOutcome parsed = cli::parse_command_line(options, arguments);
  if (!parsed.mistake.empty()) return refuse(parsed.mistake);
  const cli::ParsedOptions& given = parsed.options;
  // Answered before the files are looked at, so `injplot --help` alone is no mistake.
  if (given.given(help)) {
    command.action = CommandLine::Action::help;
    return command;
  }
  if (given.given(version)) {
    command.action = CommandLine::Action::version;
    return command;
  }
  command.files = given.operands;
  if (command.files.empty()) return refuse("no injection file given");
  for (const std::string& file : command.files) {
    if (file.empty()) return refuse("an empty file name");
  }
  if (given.given(units)) {
    // The comparison is exact: "si" is refused as well.
    if (given.values[units] != "SI") {
      return refuse("invalid argument '" + given.values[units] + "' for '--units': the only units known are SI");
    }
    command.units = Units::si;
  }
  // The finite test turns away an infinity or NaN even where parse_number accepts its spelling.
  // `value` may have been overwritten when this returns false.
  const auto number = [&](Option option, double& value) {
    return parse_number(given.values[option], value) == NumberStatus::ok && std::isfinite(value);
  };
  if (given.given(mass_flow)) {
    double value = 0.0;
    // The design's flow must not be 0, since off_by() in the check divides by it.
    if (!number(mass_flow, value) || !(value > 0.0)) {
      return refuse("invalid argument '" + given.values[mass_flow] +
                    "' for '--mass-flow': a mass flow in kg/s above 0 is needed");
    }
    command.mass_flow = value;
  }
  if (given.given(tolerance)) {
    // Parsed straight into the command, so the default stands when the option is absent. A
    // tolerance of 1 is refused because a file with no flow at all, off by exactly 1, would then
    // pass.
    if (!number(tolerance, command.tolerance) || !(command.tolerance >= 0.0 && command.tolerance < 1.0)) {
      return refuse("invalid argument '" + given.values[tolerance] +
                    "' for '--tolerance': a fraction from 0 to below 1 is needed (1e-4 is 0.01 %)");
    }
  }
  if (given.given(openfoam_entry)) {
    if (given.values[openfoam_entry].empty()) return refuse("an empty name for the entry (--openfoam-entry)");
    // Relies on --mass-flow having been stored above, so this block must stay after that one; the
    // order on the command line does not matter.
    if (!command.mass_flow)
      return refuse("--openfoam-entry needs --mass-flow: the entry is checked against the design's");
    command.openfoam_entry = given.values[openfoam_entry];
  }
  // Returns before a picture name is derived, so `output` stays empty for a check.
  if (given.given(check)) {
    if (given.given(output)) return refuse("--check draws no picture: --output does not go with it");
    command.action = CommandLine::Action::check;
    return command;
  }
  // Reached only without --check. The values were tested earlier, so `--tolerance 5` without
  // --check is told as a bad fraction first.
  for (const Option option : {mass_flow, openfoam_entry, tolerance}) {
    if (given.given(option)) {
      return refuse("--" + std::string(options[option].long_name) +
                    " goes with --check only: a picture checks nothing");
    }
  }
  if (given.given(output)) {
    if (given.values[output].empty()) return refuse("an empty name for the picture (--output)");
    command.output = given.values[output];
  } else {
    // Only the last extension is replaced and the folder is kept: runs/inj.dat gives runs/inj.svg,
    // and a name without an extension gains .svg. An input already called inj.svg yields its own
    // name, which draw_files() then refuses to overwrite.
    command.output = std::filesystem::path(command.files.front()).replace_extension(".svg").string();
  }
  return command;
}

// The usage lines and the closing manual line bypass wrapped_paragraph(), so their width is kept
// by hand; a long INJPLOT_MANUAL_POINTER would not be wrapped.
std::string usage_text() {
  return "Usage: injplot [OPTION]... FILE...\n"
         "  or:  injplot --check [--mass-flow KG_PER_S [--openfoam-entry FILE]] FILE...\n" +
         cli::wrapped_paragraph(
             "Draw the points of one or more injection files as one SVG picture, true to scale, and print a "
             "summary of each file. A file is read as what its first line shows: Fluent's injection file, an "
             "OpenFOAM look-up table (kinematic or reacting) or a CSV table, as injgen writes each.") +
         "\n" + cli::options_help(options) + "\n" +
         cli::wrapped_paragraph(
             "Files over one region are drawn over each other, with a legend; files that lie apart get a panel "
             "each, at one scale. Many points are drawn as a density view: squares coloured by how far the mass "
             "flow per unit area of their points stands from the whole file's, in per cent. After -- every "
             "argument is a FILE.") +
         "\n" +
         cli::wrapped_paragraph(
             "Exit status: 0 the picture is written, or every file checked is sound; 1 an input file is missing, "
             "unreadable or damaged, the picture or the summary cannot be written (no picture is then left "
             "behind), or a file checked has repeated positions, values that are not finite, uneven grid gaps, "
             "no points or a mass flow other than the design's; 2 the command line is wrong.") +
         "The manual tells the rest: " INJPLOT_MANUAL_POINTER "\n";
}

}  // namespace injplot
