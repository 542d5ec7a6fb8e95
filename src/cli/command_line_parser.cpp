// Command lines read the GNU way through CLI11: options from a table, GNU's messages, one help layout.
#include "cli/command_line_parser.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace cli {
namespace {

// The widest line the help writes: one column short of an 80-column terminal, so that no line
// wraps there, however the terminal treats its last column.
constexpr std::size_t help_width = 79;
constexpr std::string_view option_indent = "  ";
constexpr std::size_t column_gap = 2;
// Where the names of an option take more than this, its text starts on the next line, so that
// one long option does not push every other text to the right.
constexpr std::size_t widest_names = 24;

// CLI11's App, with what it left over in view: each argument it took for no option, with how
// it classed it (an operand, "--", an option it does not know), in the command line's order.
class Reader : public CLI::App {
 public:
  using App::missing_t;
  const missing_t& left_over() const { return missing_; }
};

struct Registered {
  CLI::Option* option;
  std::string value;
};

// The option of `options` that an argument spelled `name` (without its dashes) names: a long
// name, or a short one when `is_short`; options.size() for none.
std::size_t option_named(std::span<const OptionSpec> options, std::string_view name, bool is_short) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (is_short ? name.size() == 1 && name[0] == options[i].short_name : name == options[i].long_name) return i;
  }
  return options.size();
}

// The mistake of an option left without its value. CLI11 throws ArgumentMismatch for it, and
// for nothing else here (a flag given a value never reaches it: gnu_arguments); `culprit` is
// the argument it was reading then. A value is missing only at the end of the command line (a
// value option takes the next argument whatever it is), and in a cluster of short options
// only the last one can be left without it.
std::string missing_value_mistake(std::string_view culprit) {
  if (culprit.substr(0, 2) == "--")
    return "option '" + std::string(culprit.substr(0, culprit.find('='))) + "' requires an argument";
  const char letter = culprit.empty() ? '?' : culprit.back();
  return std::string("option requires an argument -- '") + letter + "'";
}

// The mistake of an argument CLI11 took for an option it does not know: GNU names a long option
// whole ("--bogus=1") and a short one by its letter (the first of a cluster it cannot read).
std::string unknown_option_mistake(const std::string& argument) {
  if (argument.substr(0, 2) == "--") return "unrecognized option '" + argument + "'";
  return std::string("invalid option -- '") + (argument.size() > 1 ? argument[1] : '-') + "'";
}

// Columns of `text` on a terminal: UTF-8 continuation bytes take none.
std::size_t columns_of(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `text` cut at blanks into lines of at most `width` columns (a word longer than that stands on
// a line of its own).
std::vector<std::string> lines_of(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && columns_of(line) + 1 + columns_of(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string names_of(const OptionSpec& option) {
  std::string names(option_indent);
  names += option.short_name != 0 ? std::string{'-', option.short_name, ','} + " " : std::string(4, ' ');
  names.append("--").append(option.long_name);
  if (!option.value_name.empty()) names.append(" ").append(option.value_name);
  return names;
}

// The arguments as GNU reads them where CLI11 reads them otherwise. CLI11 takes "--NAME=" of
// an option with a value for the option followed by the next argument (getopt gives it the
// empty value, and the next argument stays what it is); it takes "--check=" and "--check=true"
// for the flag, where getopt refuses any value joined to a flag; and it takes "-q-" for -q and
// "-q-x" for -q --x, where getopt finds the option '-' in the cluster. So each "--NAME=" of a
// value option in an option's place is split into "--NAME" and an empty value, and the
// arguments end before the first of the others, whose mistake is kept.
struct GnuArguments {
  std::vector<std::string> arguments;
  std::string mistake;  // of the argument after the last of `arguments`; empty for none
};

GnuArguments gnu_arguments(std::span<const OptionSpec> options, const std::vector<std::string>& arguments) {
  GnuArguments gnu;
  bool value_next = false;  // the argument before was an option that takes the next as its value
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (value_next) {
      value_next = false;
    } else if (argument == "--") {
      gnu.arguments.insert(gnu.arguments.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
      return gnu;
    } else if (argument.rfind("--", 0) == 0) {
      const std::size_t equals = argument.find('=');
      const std::string_view name =
          std::string_view(argument).substr(2, equals == std::string::npos ? equals : equals - 2);
      const std::size_t option = option_named(options, name, false);
      const bool flag = option < options.size() && options[option].value_name.empty();
      if (option < options.size() && equals == std::string::npos) {
        value_next = !flag;
      } else if (option < options.size() && flag) {
        gnu.mistake = "option '--" + std::string(name) + "' doesn't allow an argument";
        return gnu;
      } else if (option < options.size() && equals + 1 == argument.size()) {
        gnu.arguments.push_back(argument.substr(0, equals));
        gnu.arguments.emplace_back();
        continue;
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A cluster of short flags, up to a letter that takes a value: the rest of the argument,
      // or the next argument where nothing is left.
      for (std::size_t letter = 1; letter < argument.size(); ++letter) {
        if (argument[letter] == '-') {
          gnu.mistake = "invalid option -- '-'";
          return gnu;
        }
        const std::size_t option = option_named(options, std::string_view(argument).substr(letter, 1), true);
        if (option == options.size()) break;
        if (!options[option].value_name.empty()) {
          value_next = letter + 1 == argument.size();
          break;
        }
      }
    }
    gnu.arguments.push_back(argument);
  }
  return gnu;
}

// What CLI11 reads of `arguments`, with its mistakes in GNU's words.
ParseOutcome read_through_cli11(std::span<const OptionSpec> options, const std::vector<std::string>& arguments) {
  Reader reader;
  reader.set_help_flag();  // --help is an option of the table, answered by the program
  reader.allow_extras();   // operands and unknown options are left over, to be told apart below
  std::vector<Registered> registered(options.size());
  for (std::size_t i = 0; i < options.size(); ++i) {
    const OptionSpec& option = options[i];
    std::string names;
    if (option.short_name != 0) names = {'-', option.short_name, ','};
    names.append("--").append(option.long_name);
    if (option.value_name.empty()) {
      registered[i].option = reader.add_flag(names)->disable_flag_override();
    } else {
      registered[i].option = reader.add_option(names, registered[i].value)
                                 ->type_name(std::string(option.value_name))
                                 ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
  }

  ParseOutcome outcome;
  // CLI11 reads the arguments from the back of the list and takes each off as it goes, so
  // what is left after a failure tells which argument it was reading.
  std::vector<std::string> unread(arguments.rbegin(), arguments.rend());
  std::string mismatch;
  try {
    reader.parse(unread);
  } catch (const CLI::ArgumentMismatch&) {
    const std::size_t read = arguments.size() - std::min(arguments.size(), unread.size());
    mismatch = missing_value_mistake(read == 0 ? std::string_view() : arguments[read - 1]);
  } catch (const CLI::ParseError&) {
    // Nothing else is thrown for options of strings and flags; should it be, the command line
    // is still refused, not taken for something it does not say.
    mismatch = "the command line cannot be read";
  }
  // What came before the failure is told first, as GNU tells the first mistake.
  for (const auto& [kind, argument] : reader.left_over()) {
    if (kind == CLI::detail::Classifier::SHORT || kind == CLI::detail::Classifier::LONG) {
      outcome.mistake = unknown_option_mistake(argument);
      return outcome;
    }
    if (kind != CLI::detail::Classifier::POSITIONAL_MARK) outcome.options.operands.push_back(argument);
  }
  if (!mismatch.empty()) {
    outcome.mistake = mismatch;
    return outcome;
  }
  for (std::size_t i = 0; i < options.size(); ++i) {
    const CLI::Option& option = *registered[i].option;
    const bool given = option.count() != 0;
    outcome.options.counts.push_back(option.count());
    outcome.options.values.push_back(given ? registered[i].value : std::string());
    // CLI11 keeps what it read before its policy took the last: each value as it was given.
    outcome.options.every_value.push_back(given && !options[i].value_name.empty() ? option.results()
                                                                                  : std::vector<std::string>());
  }
  return outcome;
}

}  // namespace

ParseOutcome parse_command_line(std::span<const OptionSpec> options, const std::vector<std::string>& arguments) {
  const GnuArguments gnu = gnu_arguments(options, arguments);
  // A mistake before the one found there is told first. The arguments before it end in no
  // option that waits for a value, so none is told for want of one.
  ParseOutcome outcome = read_through_cli11(options, gnu.arguments);
  if (outcome.mistake.empty() && !gnu.mistake.empty()) {
    outcome = ParseOutcome{};
    outcome.mistake = gnu.mistake;
  }
  return outcome;
}

std::string mistake_text(std::string_view program, std::string_view mistake, std::string_view line_end) {
  std::string text(program);
  text.append(": ").append(mistake).append(line_end);
  text.append("Try '").append(program).append(" --help' for more information.").append(line_end);
  return text;
}

std::string options_help(std::span<const OptionSpec> options) {
  std::size_t column = 0;
  for (const OptionSpec& option : options) {
    const std::size_t width = columns_of(names_of(option));
    if (width <= widest_names) column = std::max(column, width + column_gap);
  }
  if (column == 0) column = widest_names + column_gap;
  std::string text;
  for (const OptionSpec& option : options) {
    std::string line = names_of(option);
    if (columns_of(line) + column_gap > column) {
      text.append(line).append("\n");  // names too wide for the column: their text below them
      line.clear();
    }
    for (const std::string& part : lines_of(option.help, help_width - column)) {
      line.append(column - columns_of(line), ' ').append(part).append("\n");
      text.append(line);
      line.clear();
    }
    if (!line.empty()) text.append(line).append("\n");
  }
  return text;
}

std::string wrapped_paragraph(std::string_view text) {
  std::string wrapped;
  for (const std::string& line : lines_of(text, help_width)) wrapped.append(line).append("\n");
  return wrapped;
}

}  // namespace cli
