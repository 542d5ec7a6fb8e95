// The command line: the dialogue, a scripted run, a design run, --design-of, --help, --version,
// or a wrong command line.
#pragma once

#include <string>

#include "generator/design_run.h"
#include "generator/scripted_run.h"

namespace command_line {

enum class CommandLineRequest { dialogue, scripted_run, design_run, design_of, help, version, wrong };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::dialogue;
  generator::ScriptedRun run;   // scripted_run: what to run
  generator::DesignRun design;  // design_run: what to run
  std::string design_of;        // design_of: the parameter file
  std::string mistake;          // wrong: what is wrong with it, for "injgen: " and a line end
};

// What the command line asks for. No argument at all is the dialogue. Otherwise it is read the
// GNU way (cli/command_line_parser.h), options in any order and before or after the input file:
// -o NAME, --output NAME, --origin NAME, --set KEY=VALUE, --print-openfoam-entry, --design-of
// PARAMETER_FILE, --digits S, --check, --strict, -q, --quiet, --help and --version; a repeated
// option counts once, its last value taken, but for --set, whose every value counts in its
// order. A mistake of form is told first, then digits other than 5 to 9 and auto; then --help,
// then --version, wins over everything else. Exactly one input file is a run: a design when its
// name ends in ".toml" (in any case), a parameter file otherwise. A design run takes -o as --set
// output.fluent=NAME and --digits S as --set output.digits=S, after every --set; --origin is for
// a parameter file alone, --set and --print-openfoam-entry for a design. --design-of takes no
// other option and no input file. None, two, or an option for the other kind of input are wrong.
CommandLine read_command_line(int argc, const char* const* argv);

// Answers a command line that runs nothing, and returns the exit status: the usage or
// "injgen VERSION" on standard output and 0, or 1 after a message on standard error when
// standard output refuses the text; for a wrong command line, "injgen: ", the mistake and
// "Try 'injgen --help' for more information." on standard error, and 2.
int answer_command_line(const CommandLine& command_line);

}  // namespace command_line
