// The command line: the dialogue, a scripted run, a design run, --design-of, --help, --version,
// or a wrong command line.
#include "command_line/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "textio/format/point_record_shape.h"
#include "version_notice.h"

#ifndef INJGEN_MANUAL_POINTER
#define INJGEN_MANUAL_POINTER "man injgen"
#endif

namespace command_line {
namespace {

// What --digits takes beside a number: the fewest digits whose files give no precision warning.
constexpr std::string_view automatic_digits = "auto";

// What --digits takes, "5 to 9 or auto".
std::string digit_choices() {
  return std::to_string(textio::fewest_significant_digits) + " to " + std::to_string(textio::most_significant_digits) +
         " or " + std::string(automatic_digits);
}

// One screen of lines of fewer than 80 columns, so that a terminal of the usual size shows it
// whole and unbroken.
std::string usage_text() {
  const std::string fewest = std::to_string(textio::fewest_significant_digits);
  const std::string most = std::to_string(textio::most_significant_digits);
  return "Usage: injgen\n"
         "  or:  injgen [OPTION]... PARAMETER_FILE\n"
         "  or:  injgen [OPTION]... DESIGN.toml\n"
         "  or:  injgen --design-of PARAMETER_FILE\n"
         "Prepare particle-injection input for the CFD solver Fluent: read a parameter\n"
         "file, lay a square grid over a disc and write the grid points strictly inside\n"
         "it as two injection files, about the disc's centre and about the origin.\n"
         "\n"
         "With no arguments injgen asks for the parameter file's name on standard input,\n"
         "reports the grid, writes the files and ends at a pause prompt. Given the\n"
         "PARAMETER_FILE ('-' for standard input), it runs without prompt or pause,\n"
         "writes each file whole or not at all and prints one summary line. A DESIGN\n"
         "(a TOML file) names its injectors and writes Fluent, OpenFOAM and CSV files;\n"
         "--design-of prints the design of a parameter file.\n"
         "\n"
         "  -o, --output NAME  write the injection file (a design's Fluent file) to NAME\n"
         "                     ('-': standard output); the origin file beside it\n"
         "      --origin NAME  write the origin file to NAME ('-': standard output)\n"
         "      --set KEY=VALUE\n"
         "                     a design's key over what its file says (repeatable)\n"
         "      --print-openfoam-entry\n"
         "                     print a design's OpenFOAM injection-model entry\n"
         "      --digits S     S significant digits, " +
         fewest + " (the dialogue's) to " + most +
         ", in every\n"
         "                     number of both files; " +
         std::string(automatic_digits) +
         ": fewest that give no warning\n"
         "      --check        read, compute and check the outputs' folders and names,\n"
         "                     print the summary and the warnings, create nothing; exit\n"
         "                     with 1 after a warning\n"
         "      --strict       write nothing, and exit with 1, when a warning is due\n"
         "  -q, --quiet        print no summary\n"
         "      --help         show this help and exit\n"
         "      --version      show the version and exit\n"
         "\n"
         "Exit status: 0 after a complete run, 1 for a value or name refused, 2 for a\n"
         "wrong command line; any other failure is one line on standard error and the\n"
         "status of its number (29 for a file not found, 38 for a refused write ...).\n"
         "The manual tells the rest: " INJGEN_MANUAL_POINTER "\n";
}

constexpr std::string_view version_text = "injgen " INJGEN_PROJECT_VERSION_TEXT "\n" INJGEN_VERSION_NOTICE;

// "a, b and c" of the quoted `names`.
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) text += i + 1 == names.size() ? " and " : ", ";
    text += "'" + names[i] + "'";
  }
  return text;
}

// The digits of --digits: a number written plainly, without a sign or a leading zero, in the
// range; false for anything else.
bool read_significant_digits(const std::string& text, int& significant_digits) {
  if (text.empty() || text.front() == '0' || text.find_first_not_of("0123456789") != std::string::npos) return false;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !textio::valid_significant_digits(value)) {
    return false;
  }
  significant_digits = value;
  return true;
}

// A design's file: its name ends in ".toml", in any case.
bool is_design_name(const std::string& name) {
  constexpr std::string_view ending = ".toml";
  if (name.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c = name[name.size() - ending.size() + i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != ending[i]) return false;
  }
  return true;
}

CommandLine wrong(std::string mistake) {
  CommandLine command_line;
  command_line.request = CommandLineRequest::wrong;
  command_line.mistake = std::move(mistake);
  return command_line;
}

// CLI11 names the option in its message: "--output: 1 required NAME missing" for a missing
// value, "quiet was given a disallowed flag override" for a flag given one.
CommandLine wrong_for(const CLI::ParseError& error) {
  const std::string_view message = error.what();
  if (const std::size_t colon = message.find(':');
      colon != std::string_view::npos && message.find(" missing") != std::string_view::npos) {
    return wrong("option '" + std::string(message.substr(0, colon)) + "' needs a value");
  }
  if (const std::size_t blank = message.find(' ');
      blank != std::string_view::npos && message.find("disallowed flag override") != std::string_view::npos) {
    return wrong("option '--" + std::string(message.substr(0, blank)) + "' takes no value");
  }
  return wrong(std::string(message));
}

}  // namespace

CommandLine read_command_line(int argc, const char* const* argv) {
  if (argc <= 1) return {};

  CLI::App app;
  app.set_help_flag();  // --help is answered below, in this program's own words
  app.allow_extras();   // unknown options are named below, one by one
  std::string output_name;
  std::string origin_name;
  std::string digits;
  std::vector<std::string> inputs;
  std::vector<std::string> overrides;
  std::string design_of;
  bool check_only = false, strict = false, quiet = false, help = false, version = false, print_entry = false;
  CLI::Option* output = app.add_option("-o,--output", output_name)->type_name("NAME");
  CLI::Option* origin = app.add_option("--origin", origin_name)->type_name("NAME");
  CLI::Option* digits_option = app.add_option("--digits", digits)->type_name("S");
  CLI::Option* design_of_option = app.add_option("--design-of", design_of)->type_name("PARAMETER_FILE");
  for (CLI::Option* option : {output, origin, digits_option, design_of_option}) {
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  CLI::Option* set = app.add_option("--set", overrides)->type_name("KEY=VALUE");
  set->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->allow_extra_args(false);
  CLI::Option* print_option = nullptr;
  for (auto [names, flag] : {std::pair{"--check", &check_only}, std::pair{"--strict", &strict},
                             std::pair{"-q,--quiet", &quiet}, std::pair{"--help", &help},
                             std::pair{"--version", &version}, std::pair{"--print-openfoam-entry", &print_entry}}) {
    CLI::Option* added = app.add_flag(names, *flag)->disable_flag_override();
    if (flag == &print_entry) print_option = added;
  }
  app.add_option("PARAMETER_FILE", inputs);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return wrong_for(error);
  }
  for (const std::string& extra : app.remaining()) {
    if (extra != "--") return wrong("unrecognized option '" + extra + "'");
  }
  int significant_digits = textio::fewest_significant_digits;
  const bool digits_given = digits_option->count() != 0;
  const bool digits_chosen = digits_given && digits == automatic_digits;
  if (digits_given && !digits_chosen && !read_significant_digits(digits, significant_digits)) {
    return wrong("invalid number of significant digits '" + digits + "': --digits takes " + digit_choices());
  }
  if (help) return CommandLine{CommandLineRequest::help, {}, {}, {}, {}};
  if (version) return CommandLine{CommandLineRequest::version, {}, {}, {}, {}};
  if (design_of_option->count() != 0) {
    const bool alone = inputs.empty() && output->count() == 0 && origin->count() == 0 && !digits_given &&
                       set->count() == 0 && !check_only && !strict && !quiet && !print_entry;
    if (!alone) return wrong("option '--design-of' takes no other option and no other file");
    CommandLine command_line;
    command_line.request = CommandLineRequest::design_of;
    command_line.design_of = design_of;
    return command_line;
  }
  if (inputs.empty()) return wrong("no parameter file given");
  if (inputs.size() > 1) return wrong("more than one parameter file: " + listed(inputs));

  CommandLine command_line;
  if (is_design_name(inputs.front())) {
    if (origin->count() != 0) {
      return wrong("option '--origin' is for a parameter file: a design names its files in its [output] table");
    }
    command_line.request = CommandLineRequest::design_run;
    generator::DesignRun& run = command_line.design;
    run.design_file = inputs.front();
    run.overrides = overrides;
    if (output->count() != 0) run.overrides.push_back("output.fluent=" + output_name);
    if (digits_given) run.overrides.push_back("output.digits=" + digits);
    run.check_only = check_only;
    run.strict = strict;
    run.quiet = quiet;
    run.print_openfoam_entry = print_entry;
    return command_line;
  }
  for (const CLI::Option* design_only : {set, print_option}) {
    if (design_only->count() != 0) {
      return wrong("option '" + design_only->get_name() + "' is for a design (a file whose name ends in .toml)");
    }
  }
  command_line.request = CommandLineRequest::scripted_run;
  command_line.run.parameter_file = inputs.front();
  if (output->count() != 0) command_line.run.output_name = output_name;
  if (origin->count() != 0) command_line.run.origin_name = origin_name;
  command_line.run.significant_digits = significant_digits;
  command_line.run.fewest_sound_digits = digits_chosen;
  command_line.run.check_only = check_only;
  command_line.run.strict = strict;
  command_line.run.quiet = quiet;
  return command_line;
}

int answer_command_line(const CommandLine& command_line) {
  const platform::Handle error_stream = platform::standard_handle(platform::StandardStream::error);
  const std::string_view line_end = platform::native_line_end();
  if (command_line.request == CommandLineRequest::wrong) {
    std::string message = "injgen: " + command_line.mistake;
    message.append(line_end).append("Try 'injgen --help' for more information.").append(line_end);
    platform::write_all(error_stream, message.data(), message.size());
    return 2;
  }
  const std::string text =
      command_line.request == CommandLineRequest::version ? std::string(version_text) : usage_text();
  const platform::IoResult written =
      platform::write_all(platform::standard_handle(platform::StandardStream::output), text.data(), text.size());
  if (!written.failed()) return 0;
  // As any tool's: a refused write is never passed over with a status of success.
  std::string message = "injgen: cannot write to standard output";
  std::string reason = platform::describe_error(written.native_error);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  if (!reason.empty()) message += ": " + reason;
  message.append(line_end);
  platform::write_all(error_stream, message.data(), message.size());
  return 1;
}

}  // namespace command_line
