// The two command lines that do not run the dialogue: injgen --help and injgen --version.
#include "generator/command_line.h"

#include <string_view>

#include "platform/platform.h"

#ifndef INJGEN_VERSION
#define INJGEN_VERSION "development"
#endif

namespace generator {

namespace {

// Lines of fewer than 80 columns, so that a terminal of the usual width shows them unbroken.
constexpr std::string_view usage_text =
    "Usage: injgen\n"
    "       injgen --help | --version\n"
    "Prepare particle-injection input for the CFD solver Fluent: read a parameter\n"
    "file, lay a square grid over a disc and write the grid points strictly inside\n"
    "it as two injection files, one about the disc's centre and one about the\n"
    "in-plane origin.\n"
    "\n"
    "injgen asks for the name of the parameter file on standard input, reports the\n"
    "grid, writes the files and ends at a pause prompt, where Enter ends the run.\n"
    "It takes no other arguments: any other command line runs this dialogue.\n"
    "From a script:\n"
    "\n"
    "  printf 'params.txt\\n\\n' | injgen\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The parameter file, the two files and the exit statuses: man injgen\n";

}  // namespace

CommandLineRequest read_command_line(int argc, const char* const* argv) {
  if (argc != 2) return CommandLineRequest::dialogue;
  const std::string_view argument = argv[1];
  if (argument == "--help") return CommandLineRequest::help;
  if (argument == "--version") return CommandLineRequest::version;
  return CommandLineRequest::dialogue;
}

int answer_command_line_request(CommandLineRequest request) {
  const std::string text =
      request == CommandLineRequest::version ? std::string("injgen " INJGEN_VERSION "\n") : std::string(usage_text);
  const platform::IoResult written =
      platform::write_all(platform::standard_handle(platform::StandardStream::output), text.data(), text.size());
  if (!written.failed()) return 0;
  // As any tool's: a refused write is never passed over with a status of success.
  std::string message = "injgen: cannot write to standard output";
  std::string reason = platform::describe_error(written.native_error);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  message += reason.empty() ? std::string("\n") : ": " + reason + "\n";
  platform::write_all(platform::standard_handle(platform::StandardStream::error), message.data(), message.size());
  return 1;
}

}  // namespace generator
