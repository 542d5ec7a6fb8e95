// The two command lines that do not run the dialogue: injgen --help and injgen --version.
#pragma once

#include <string>

namespace generator {

enum class CommandLineRequest { dialogue, help, version };

// What the command line asks for: help or version for exactly one argument spelt exactly
// "--help" or "--version", the dialogue for every other command line, none included. The
// arguments are not otherwise looked at, so that a script passing anything sees the run it
// always had.
CommandLineRequest read_command_line(int argc, const char* const* argv);

// Writes the usage or "injgen VERSION" on standard output and returns the exit status: 0, or
// 1 after a message on standard error when standard output refuses the text.
int answer_command_line_request(CommandLineRequest request);

}  // namespace generator
