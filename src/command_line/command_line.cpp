// The command line: the dialogue, a scripted run, a design run, --design-of, --help, --version,
// or a wrong command line.
#include "command_line/command_line.h"

#include <charconv>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command_line_parser.h"
#include "platform/platform.h"
#include "textio/format/point_record_shape.h"
#include "version_notice.h"

#ifndef INJGEN_MANUAL_POINTER
// Has to be a string literal, because usage_text() joins it to the literals around it at compile
// time; a build may define its own beforehand.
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

// The options, in the order --help shows them.
enum Option : std::size_t {
  // These values are indexes: given(), values[] and every_value[] take them, and options[] has its
  // rows in the same order. Put a new option at the same place in both, with version kept last,
  // since the row count is checked against it.
  output,
  origin,
  set,
  print_openfoam_entry,
  design_of,
  digits,
  check,
  strict,
  quiet,
  help,
  version
};
// --digits' text names the range of digits: it is kept to the range here.
static_assert(textio::fewest_significant_digits == 5 && textio::most_significant_digits == 9);
// A row holds the short letter (0 for none), the long name, the name of the value (empty for a
// plain switch) and the help text.
constexpr cli::OptionSpec options[] = {
    {'o', "output", "NAME",
     "write the injection file (a design's Fluent file) to NAME ('-': standard output); the origin file beside it"},
    {0, "origin", "NAME", "write the origin file to NAME ('-': standard output)"},
    {0, "set", "KEY=VALUE", "a design's key over what its file says (repeatable)"},
    {0, "print-openfoam-entry", "", "print a design's OpenFOAM injection-model entry"},
    {0, "design-of", "PARAMETER_FILE", "print the design of a parameter file, alone on the command line"},
    {0, "digits", "S",
     "S significant digits, 5 (the dialogue's) to 9, in every number of both files; auto: fewest that give no "
     "warning"},
    {0, "check", "",
     "read, compute and check the outputs' folders and names, print the summary and the warnings, create nothing; "
     "exit with 1 after a warning"},
    {0, "strict", "", "write nothing, and exit with 1, when a warning is due"},
    {'q', "quiet", "", "print no summary"},
    {0, "help", "", "show this help and exit"},
    {0, "version", "", "show the version and exit"},
};
// Catches a missing or surplus row, but not two rows swapped: those would compile and read one
// option's value as another's.
static_assert(std::size(options) == version + 1, "one row for each option");

// One screen of lines of fewer than 80 columns, so that a terminal of the usual size shows it
// whole and unbroken.
std::string usage_text() {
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
         "\n" +
         cli::options_help(options) +
         "\n"
         "Exit status: 0 after a complete run, 1 for a value or name refused, 2 for a\n"
         "wrong command line; any other failure is one line on standard error and the\n"
         "status of its number (29 for a file not found, 38 for a refused write ...).\n"
         "The manual tells the rest: " INJGEN_MANUAL_POINTER "\n";
}

constexpr std::string_view version_text = "injgen " INJGEN_PROJECT_VERSION_TEXT "\n" INJGEN_VERSION_NOTICE;

// "a, b and c" of the quoted `names`.
std::string listed(const std::vector<std::string>& names) {
  // The last name is joined with " and ", the ones between with commas: a, b, c gives 'a', 'b' and
  // 'c'. A single name comes out quoted and alone.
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
  // Letting nothing but digits through refuses "+7", "7.0" and " 7"; the test of the first
  // character refuses "07" and "0".
  if (text.empty() || text.front() == '0' || text.find_first_not_of("0123456789") != std::string::npos) return false;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too long for an int, such as 99999999999, comes back from from_chars as an error, so
  // it is refused like 4 or 10.
  if (error != std::errc{} || end != text.data() + text.size() || !textio::valid_significant_digits(value)) {
    return false;
  }
  // Set on success alone, so that after a refusal the caller's value still stands.
  significant_digits = value;
  return true;
}

// A design's file: its name ends in ".toml", in any case.
bool is_design_name(const std::string& name) {
  constexpr std::string_view ending = ".toml";
  // Without this test the subtraction in the loop would wrap around for a name shorter than the
  // ending.
  if (name.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c = name[name.size() - ending.size() + i];
    // Folds the ASCII capitals by hand, so the locale has no say: "Nozzle.TOML" is a design.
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

}  // namespace

CommandLine read_command_line(int argc, const char* const* argv) {
  // A default CommandLine is the dialogue. Leaving here also keeps argv + 1 within the array when
  // argc is 0.
  if (argc <= 1) return {};
  const cli::ParseOutcome parsed = cli::parse_command_line(options, std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.mistake.empty()) return wrong(parsed.mistake);
  const cli::ParsedOptions& given = parsed.options;

  int significant_digits = textio::fewest_significant_digits;
  // True for the word auto, not for a number. The number then keeps its starting value of 5, and a
  // scripted run learns of the choice through fewest_sound_digits.
  const bool digits_chosen = given.given(digits) && given.values[digits] == automatic_digits;
  // Stands before --help and --version on purpose: "--digits 12 --help" is a wrong command line,
  // not a call for help.
  if (given.given(digits) && !digits_chosen && !read_significant_digits(given.values[digits], significant_digits)) {
    return wrong("invalid number of significant digits '" + given.values[digits] + "': --digits takes " +
                 digit_choices());
  }
  // The empty braces stand for run, design, design_of and mistake, in the order CommandLine
  // declares them; a new member there needs a look here.
  if (given.given(help)) return CommandLine{CommandLineRequest::help, {}, {}, {}, {}};
  if (given.given(version)) return CommandLine{CommandLineRequest::version, {}, {}, {}, {}};
  const std::vector<std::string>& inputs = given.operands;
  if (given.given(design_of)) {
    // The parameter file is the option's own value, not an operand, so any operand at all is one
    // file too many.
    bool alone = inputs.empty();
    for (std::size_t option = 0; option < std::size(options); ++option)
      alone = alone && (option == design_of || !given.given(option));
    if (!alone) return wrong("option '--design-of' takes no other option and no other file");
    CommandLine command_line;
    command_line.request = CommandLineRequest::design_of;
    command_line.design_of = given.values[design_of];
    return command_line;
  }
  if (inputs.empty()) return wrong("no parameter file given");
  if (inputs.size() > 1) return wrong("more than one parameter file: " + listed(inputs));

  CommandLine command_line;
  // From here the one operand decides the kind of run. A lone "-" has no .toml ending, so standard
  // input is read as a parameter file.
  if (is_design_name(inputs.front())) {
    if (given.given(origin)) {
      return wrong("option '--origin' is for a parameter file: a design names its files in its [output] table");
    }
    command_line.request = CommandLineRequest::design_run;
    generator::DesignRun& run = command_line.design;
    run.design_file = inputs.front();
    run.overrides = given.every_value[set];
    // Appended after the --set values wherever -o stood: "-o b --set output.fluent=a" gives
    // output.fluent=a, then output.fluent=b.
    if (given.given(output)) run.overrides.push_back("output.fluent=" + given.values[output]);
    // Hands on the text as typed, "auto" included; the number read above serves a scripted run.
    if (given.given(digits)) run.overrides.push_back("output.digits=" + given.values[digits]);
    run.check_only = given.given(check);
    run.strict = given.given(strict);
    run.quiet = given.given(quiet);
    run.print_openfoam_entry = given.given(print_openfoam_entry);
    return command_line;
  }
  // Refused rather than ignored, so that nobody takes a key for set when a parameter file has no
  // place for it. With both given, --set is the one named.
  for (const Option design_only : {set, print_openfoam_entry}) {
    if (given.given(design_only)) {
      return wrong("option '--" + std::string(options[design_only].long_name) +
                   "' is for a design (a file whose name ends in .toml)");
    }
  }
  command_line.request = CommandLineRequest::scripted_run;
  command_line.run.parameter_file = inputs.front();
  // Without the option the name keeps the default that ScriptedRun gives it; the same holds for
  // the origin file.
  if (given.given(output)) command_line.run.output_name = given.values[output];
  if (given.given(origin)) command_line.run.origin_name = given.values[origin];
  command_line.run.significant_digits = significant_digits;
  command_line.run.fewest_sound_digits = digits_chosen;
  command_line.run.check_only = given.given(check);
  command_line.run.strict = given.given(strict);
  command_line.run.quiet = given.given(quiet);
  return command_line;
}

// Meant for help, version and wrong. Any other request would fall through to the usage text, so
// the caller has to start the dialogue and the runs itself.
int answer_command_line(const CommandLine& command_line) {
  const platform::Handle error_stream = platform::standard_handle(platform::StandardStream::error);
  const std::string_view line_end = platform::native_line_end();
  if (command_line.request == CommandLineRequest::wrong) {
    const std::string message = cli::mistake_text("injgen", command_line.mistake, line_end);
    // The result is not looked at: when standard error refuses the text, there is no other place
    // to report it.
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
  // A system's error text may end in a line end of its own; it is stripped so that the message
  // stays on one line.
  std::string reason = platform::describe_error(written.native_error);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  // With no description the message ends after "standard output", without a dangling colon.
  if (!reason.empty()) message += ": " + reason;
  message.append(line_end);
  platform::write_all(error_stream, message.data(), message.size());
  return 1;
}

}  // namespace command_line
