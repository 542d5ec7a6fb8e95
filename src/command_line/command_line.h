// The command line: the dialogue, a scripted run, --help, --version, or a wrong command line.
#pragma once

#include <string>

#include "generator/scripted_run.h"

namespace command_line {

enum class CommandLineRequest { dialogue, scripted_run, help, version, wrong };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::dialogue;
  generator::ScriptedRun run;  // scripted_run: what to run
  std::string mistake;         // wrong: what is wrong with it, for "injgen: " and a line end
};

// What the command line asks for. No argument at all is the dialogue. Otherwise the options,
// in any order and before or after the parameter file (after "--" only the file): -o NAME,
// --output NAME (also --output=NAME, -oNAME), --origin NAME, --digits S, --check, --strict, -q,
// --quiet, --help and --version; a repeated option counts once, its last value taken. --help, then --version, wins
// over everything else. Exactly one parameter file is a scripted run; none, two, an unknown
// option, a missing value or digits other than 5 to 9 and auto are wrong.
CommandLine read_command_line(int argc, const char* const* argv);

// Answers a command line that runs nothing, and returns the exit status: the usage or
// "injgen VERSION" on standard output and 0, or 1 after a message on standard error when
// standard output refuses the text; for a wrong command line, "injgen: ", the mistake and
// "Try 'injgen --help' for more information." on standard error, and 2.
int answer_command_line(const CommandLine& command_line);

}  // namespace command_line
