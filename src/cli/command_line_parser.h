// Command lines read the GNU way through CLI11: options from a table, GNU's messages, one help layout.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One option of a program. Every option has a long name; a short one is optional.
struct OptionSpec {
  char short_name = 0;          // 'o' for -o; 0 for none
  std::string_view long_name;   // "output" for --output
  std::string_view value_name;  // "NAME" for an option that takes a value; empty for a flag
  std::string_view help;        // its text in --help, one paragraph (wrapped there)
};

// What a well-formed command line gave: for each option of the table, in the table's order, how
// often it was given, its last value and every value it was given; the operands in their order.
struct ParsedOptions {
  std::vector<std::size_t> counts;
  std::vector<std::string> values;  // the last one; empty for a flag, or for an option not given
  // All of them, in the command line's order, for an option whose every use counts (--set
  // KEY=VALUE ...); empty for a flag.
  std::vector<std::vector<std::string>> every_value;
  std::vector<std::string> operands;
  bool given(std::size_t option) const { return counts[option] != 0; }
};

struct ParseOutcome {
  ParsedOptions options;
  // Empty for a well-formed command line; otherwise the mistake in GNU's words, without the
  // program's name: "unrecognized option '--bogus'", "invalid option -- 'x'", "option
  // '--output' requires an argument", "option requires an argument -- 'o'", "option '--check'
  // doesn't allow an argument". The first mistake in the command line's order is the one told.
  std::string mistake;
};

// Reads `arguments` (without the program's name) as `options` describe them, in GNU's way:
// options and operands in any order; "--" ends the options; a value follows its option as the
// next argument whatever it is (-o --check names "--check"), or joined to it (--output=NAME,
// -oNAME; --output= is the empty value); a flag takes no value, not even an empty one
// (--check=); short flags cluster (-qo NAME); a repeated option counts again and its last
// value is taken (every_value keeps them all); "-" alone is an operand. Never throws for a
// command line; std::bad_alloc passes.
ParseOutcome parse_command_line(std::span<const OptionSpec> options, const std::vector<std::string>& arguments);

// The two lines of a wrong command line: "PROGRAM: MISTAKE" and "Try 'PROGRAM --help' for more
// information.", each ended by `line_end`.
std::string mistake_text(std::string_view program, std::string_view mistake, std::string_view line_end = "\n");

// The options' part of --help, one option after the other in the table's order:
// "  -o, --output NAME  text" (a long name alone is indented past "-o, "), the texts aligned in
// one column and wrapped at blanks so that every line has fewer than 80 columns.
std::string options_help(std::span<const OptionSpec> options);

// `text` wrapped at blanks into lines of fewer than 80 columns, each ended by a line feed: the
// help's paragraphs.
std::string wrapped_paragraph(std::string_view text);

}  // namespace cli
