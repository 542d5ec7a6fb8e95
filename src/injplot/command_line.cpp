// The command line of injplot: the files to draw, the picture's name, --help and --version.
#include "injplot/command_line.h"

#include <filesystem>

namespace injplot {

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine command;
  bool output_given = false;
  bool options_ended = false;
  const auto refuse = [&](std::string error) {
    command.action = CommandLine::Action::usage_error;
    command.error = std::move(error);
    return command;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended || argument.empty() || argument[0] != '-') {
      command.files.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help") {
      command.action = CommandLine::Action::help;
      return command;
    } else if (argument == "--version") {
      command.action = CommandLine::Action::version;
      return command;
    } else if (argument == "-o") {
      if (output_given) return refuse("-o given twice");
      if (i + 1 == arguments.size()) return refuse("-o needs the name of the picture");
      command.output = arguments[++i];
      if (command.output.empty()) return refuse("-o needs the name of the picture");
      output_given = true;
    } else {
      return refuse("unknown option " + argument);
    }
  }
  if (command.files.empty()) return refuse("no injection file given");
  for (const std::string& file : command.files) {
    if (file.empty()) return refuse("an empty file name");
  }
  if (!output_given) command.output = std::filesystem::path(command.files.front()).replace_extension(".svg").string();
  return command;
}

std::string usage_text() {
  return "Usage: injplot FILE... [-o OUT.svg]\n"
         "Draw the points of one or more injection files (the solver's injection-file format, as\n"
         "injgen writes it) as one SVG picture, true to scale, and print a summary of each file.\n"
         "\n"
         "  -o OUT.svg  write the picture to OUT.svg; without it, the first FILE's name with\n"
         "              its extension replaced by .svg\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n"
         "  --          end of options: every later argument is a FILE\n"
         "\n"
         "Several files are drawn over each other in distinct colours, with a legend.\n"
         "\n"
         "Exit status: 0 the picture is written; 1 an input file is missing, unreadable or\n"
         "damaged, or the picture cannot be written (no picture is then left behind);\n"
         "2 the command line is wrong.\n";
}

}  // namespace injplot
