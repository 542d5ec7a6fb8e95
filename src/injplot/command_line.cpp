// The command line of injplot: the files, the picture's name, --check, --units, --help and --version.
#include "injplot/command_line.h"

#include <filesystem>

namespace injplot {

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine command;
  bool output_given = false;
  bool units_given = false;
  bool check = false;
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
    } else if (argument == "--check") {
      check = true;
    } else if (argument == "--units") {
      if (units_given) return refuse("--units given twice");
      if (i + 1 == arguments.size()) return refuse("--units needs SI");
      const std::string& units = arguments[++i];
      if (units != "SI") return refuse("unknown units '" + units + "': the only units known are SI");
      command.units = Units::si;
      units_given = true;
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
  if (check) {
    if (output_given) return refuse("--check draws no picture: -o does not go with it");
    command.action = CommandLine::Action::check;
    return command;
  }
  if (!output_given) command.output = std::filesystem::path(command.files.front()).replace_extension(".svg").string();
  return command;
}

std::string usage_text() {
  return "Usage: injplot FILE... [-o OUT.svg] [--units SI]\n"
         "       injplot --check FILE... [--units SI]\n"
         "Draw the points of one or more injection files (the solver's injection-file format, as\n"
         "injgen writes it) as one SVG picture, true to scale, and print a summary of each file.\n"
         "\n"
         "  -o OUT.svg  write the picture to OUT.svg; without it, the first FILE's name with\n"
         "              its extension replaced by .svg\n"
         "  --check     draw nothing: print the summary and a verdict for each file\n"
         "  --units SI  take the values as SI: lengths in m, velocities in m/s, the\n"
         "              temperature in K and the mass flow in kg/s (without it, no unit)\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n"
         "  --          end of options: every later argument is a FILE\n"
         "\n"
         "Files over one region are drawn over each other in distinct colours, with a legend;\n"
         "files that lie apart get a panel each, at one scale. Many points are drawn as a\n"
         "density view: squares coloured by the mass flow per unit area of their points.\n"
         "\n"
         "Exit status: 0 the picture is written, or every file checked is sound; 1 an input\n"
         "file is missing, unreadable or damaged, the picture or the summary cannot be written\n"
         "(no picture is then left behind), or a file checked has repeated positions, values\n"
         "that are not finite, uneven grid gaps or no points; 2 the command line is wrong.\n";
}

}  // namespace injplot
