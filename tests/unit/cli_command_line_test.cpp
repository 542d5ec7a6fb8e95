// The GNU command-line convention over CLI11, with a table of options of injgen's shape: the
// forms of each option, GNU's words for each mistake, and the help's layout.
#include "cli/command_line_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cli {
namespace {

// Runs parse_command_line over one shared table of options and compares what comes back: operands,
// values and counts, or the words of the first mistake. The enumerators are indexes into the
// table, and so into the values, counts and every_value of a parse; their order must stay that of
// the table's rows. The last test lays out the same table as help, so a text changed in the table
// changes the lines expected there.
enum : std::size_t { output, origin, digits, check, strict, quiet, help, version };
// A row holds the short letter (0 for none), the long name, the name of the value (empty for an
// option that takes none) and the help text. Some texts are long enough to wrap, which HelpLayout
// relies on.
constexpr OptionSpec injgen_options[] = {
    {'o', "output", "NAME",
     "write the injection file to NAME ('-': standard output), not to the parameter file's; the origin file beside "
     "it"},
    {0, "origin", "NAME", "write the origin file to NAME ('-': standard output)"},
    {0, "digits", "S",
     "S significant digits (5 to 9) in every number of both files; 5 as the dialogue writes them, 9 reads back "
     "exactly"},
    {0, "check", "",
     "read, compute and check the outputs' folders and names, print the summary and the warnings, create nothing; "
     "exit with 1 after a warning"},
    {0, "strict", "", "write nothing, and exit with 1, when a warning is due"},
    {'q', "quiet", "", "print no summary line"},
    {0, "help", "", "show this help and exit"},
    {0, "version", "", "show the version and exit"},
};

// The brackets keep the borders of the arguments visible in a failure's trace: -o followed by an
// empty argument shows as [-o][].
std::string shown(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += "[" + argument + "]";
  return text;
}

// The rows are command lines without a mistake, told by what they leave: the operands in order,
// the last value of two options, and how often two flags were used. Options may stand before,
// between or after the operands. A "--" that is not an option's value ends the options and is
// itself no operand, but a second one after it is.
TEST(CliCommandLine, FormsOfOptionsAndOperands) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> operands;
    std::string output;  // "-" when not given
    std::string digits;  // "-" when not given
    std::size_t checks, quiets;
  } rows[] = {
      {{"p.txt"}, {"p.txt"}, "-", "-", 0, 0},
      {{"-o", "a.dat", "p.txt"}, {"p.txt"}, "a.dat", "-", 0, 0},
      {{"p.txt", "--output", "a.dat"}, {"p.txt"}, "a.dat", "-", 0, 0},
      {{"--output=a.dat", "p.txt"}, {"p.txt"}, "a.dat", "-", 0, 0},
      {{"--output=a=b", "p.txt"}, {"p.txt"}, "a=b", "-", 0, 0},
      {{"-oa.dat", "p.txt"}, {"p.txt"}, "a.dat", "-", 0, 0},
      {{"-o", "a.dat", "-o", "b.dat", "p.txt"}, {"p.txt"}, "b.dat", "-", 0, 0},  // the last one counts
      {{"-o", "", "p.txt"}, {"p.txt"}, "", "-", 0, 0},                           // given, if empty
      {{"-o", "-x", "p.txt"}, {"p.txt"}, "-x", "-", 0, 0},                       // a value, not an option
      {{"-o", "--check", "p.txt"}, {"p.txt"}, "--check", "-", 0, 0},
      {{"-o", "--", "p.txt"}, {"p.txt"}, "--", "-", 0, 0},
      {{"-o", "--check=1", "p.txt"}, {"p.txt"}, "--check=1", "-", 0, 0},
      {{"-o-", "p.txt"}, {"p.txt"}, "-", "-", 0, 0},       // -o's value: the rest of the cluster
      {{"--output=", "p.txt"}, {"p.txt"}, "", "-", 0, 0},  // an empty value: the next argument is not it
      {{"p.txt", "--digits=", "--check"}, {"p.txt"}, "-", "", 1, 0},
      {{"--digits=7", "--digits", "6", "p.txt"}, {"p.txt"}, "-", "6", 0, 0},
      {{"--check", "-q", "p.txt", "--check"}, {"p.txt"}, "-", "-", 2, 1},
      {{"-qo", "a.dat", "p.txt", "--quiet"}, {"p.txt"}, "a.dat", "-", 0, 2},
      {{"--", "-p.txt", "--check", "--"}, {"-p.txt", "--check", "--"}, "-", "-", 0, 0},  // after "--" operands
      {{"--", "--check=1", "--output="}, {"--check=1", "--output="}, "-", "-", 0, 0},
      {{"-"}, {"-"}, "-", "-", 0, 0},                     // standard input
      {{"-o", "-", "p.txt"}, {"p.txt"}, "-", "-", 0, 0},  // standard output
      {{"a", "-q", "b", "c"}, {"a", "b", "c"}, "-", "-", 0, 1},
      {{"[a,b]", "-o", "[c,d]"}, {"[a,b]"}, "[c,d]", "-", 0, 0},  // brackets are no list
      {{"my params, 2.txt"}, {"my params, 2.txt"}, "-", "-", 0, 0},
      {{}, {}, "-", "-", 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(shown(row.arguments));
    const ParseOutcome outcome = parse_command_line(injgen_options, row.arguments);
    // ASSERT leaves the whole test at once, so after an unexpected mistake neither the options of
    // this row nor the later rows are looked at.
    ASSERT_EQ(outcome.mistake, "");
    const ParsedOptions& given = outcome.options;
    EXPECT_EQ(given.operands, row.operands);
    // The question whether the option was given comes first, because an empty value counts as
    // given: -o with an empty argument shows as an empty text, p.txt alone as "-".
    EXPECT_EQ(given.given(output) ? given.values[output] : "-", row.output);
    EXPECT_EQ(given.given(digits) ? given.values[digits] : "-", row.digits);
    // Uses are counted over both spellings: -qo a.dat p.txt --quiet makes two of quiet, one from
    // the cluster and one from the long form.
    EXPECT_EQ(given.counts[check], row.checks);
    EXPECT_EQ(given.counts[quiet], row.quiets);
    // No row asks for these two, so either of them being set means that an argument was taken for
    // the wrong option.
    EXPECT_FALSE(given.given(help) || given.given(version));
  }
}

// An option whose every use counts keeps each value as it was given, in order, whatever its
// form, however it looks (a list, a pair, nothing).
TEST(CliCommandLine, EveryValueInOrder) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> outputs;
  } rows[] = {
      {{"p.txt"}, {}},
      {{"-o", "a", "p.txt", "--output=b", "-oc", "--output", "d"}, {"a", "b", "c", "d"}},
      {{"-o", "x=1", "-o", "x=2", "-o", "x=1"}, {"x=1", "x=2", "x=1"}},  // repeats kept
      {{"-o", "[a,b]", "-o", "a b,c", "-o", ""}, {"[a,b]", "a b,c", ""}},
      {{"-qo", "a", "--", "-o", "b"}, {"a"}},  // after "--" operands
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(shown(row.arguments));
    const ParseOutcome outcome = parse_command_line(injgen_options, row.arguments);
    ASSERT_EQ(outcome.mistake, "");
    EXPECT_EQ(outcome.options.every_value[output], row.outputs);
    // The single value is the last of the collected ones, and empty when there are none: after a,
    // b, c, d it is "d".
    EXPECT_EQ(outcome.options.values[output], row.outputs.empty() ? "" : row.outputs.back());
    // A flag has no value to keep, so its list stays empty even in the -qo row, where the flag is
    // used.
    EXPECT_TRUE(outcome.options.every_value[quiet].empty());
    EXPECT_TRUE(outcome.options.every_value[origin].empty());
  }
}

// An unknown long option is quoted as typed, value included (--foo=1), a known one by its name
// alone (--check for --check=yes). In a cluster the letter at fault is named, not the whole
// argument: -qz and -zq both give 'z'. A --help does not hide a mistake that follows it.
TEST(CliCommandLine, MistakesInGnuWords) {
  const struct {
    std::vector<std::string> arguments;
    std::string mistake;
  } rows[] = {
      {{"--foo", "p.txt"}, "unrecognized option '--foo'"},
      {{"--foo=1", "p.txt"}, "unrecognized option '--foo=1'"},
      {{"--out", "a.dat", "p.txt"}, "unrecognized option '--out'"},  // no abbreviations
      {{"p.txt", "-x"}, "invalid option -- 'x'"},
      {{"-qz", "p.txt"}, "invalid option -- 'z'"},
      {{"-zq", "p.txt"}, "invalid option -- 'z'"},
      {{"-h"}, "invalid option -- 'h'"},
      {{"--HELP"}, "unrecognized option '--HELP'"},
      {{"p.txt", "--digits"}, "option '--digits' requires an argument"},
      {{"p.txt", "--output"}, "option '--output' requires an argument"},
      {{"p.txt", "-o"}, "option requires an argument -- 'o'"},
      {{"p.txt", "-qo"}, "option requires an argument -- 'o'"},
      {{"--check=yes", "p.txt"}, "option '--check' doesn't allow an argument"},
      {{"--check=", "p.txt"}, "option '--check' doesn't allow an argument"},
      {{"p.txt", "--quiet=true"}, "option '--quiet' doesn't allow an argument"},
      {{"--check={}", "p.txt"}, "option '--check' doesn't allow an argument"},
      {{"--help=1"}, "option '--help' doesn't allow an argument"},
      // The first mistake in order is told, whichever kind it is.
      {{"--foo", "p.txt", "-o"}, "unrecognized option '--foo'"},
      {{"--check=1", "--foo"}, "option '--check' doesn't allow an argument"},
      {{"-x", "--check="}, "invalid option -- 'x'"},
      {{"-q-", "p.txt"}, "invalid option -- '-'"},
      {{"p.txt", "-q-q"}, "invalid option -- '-'"},
      {{"-o", "-q-", "-q-x"}, "invalid option -- '-'"},  // the first is -o's value
      {{"--foo", "-q-"}, "unrecognized option '--foo'"},
      {{"-q", "--check=", "--output"}, "option '--check' doesn't allow an argument"},
      {{"--help", "--foo"}, "unrecognized option '--foo'"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(shown(row.arguments));
    EXPECT_EQ(parse_command_line(injgen_options, row.arguments).mistake, row.mistake);
  }
  // The line end is the caller's choice and closes both lines; the program's name stands at the
  // start and again in the hint.
  EXPECT_EQ(mistake_text("injgen", "invalid option -- 'x'", "\r\n"),
            "injgen: invalid option -- 'x'\r\nTry 'injgen --help' for more information.\r\n");
}

// The options as injgen's --help has shown them: the texts in one column, wrapped before the
// 80th.
TEST(CliCommandLine, HelpLayout) {
  // The widest left parts, such as "  -o, --output NAME", have 19 columns, and two blanks follow,
  // so texts and their continuation lines start after 21. The line that ends in "exactly" has 21 +
  // 58 = 79 characters, which still fits.
  EXPECT_EQ(options_help(injgen_options),
            "  -o, --output NAME  write the injection file to NAME ('-': standard output),\n"
            "                     not to the parameter file's; the origin file beside it\n"
            "      --origin NAME  write the origin file to NAME ('-': standard output)\n"
            "      --digits S     S significant digits (5 to 9) in every number of both\n"
            "                     files; 5 as the dialogue writes them, 9 reads back exactly\n"
            "      --check        read, compute and check the outputs' folders and names,\n"
            "                     print the summary and the warnings, create nothing; exit\n"
            "                     with 1 after a warning\n"
            "      --strict       write nothing, and exit with 1, when a warning is due\n"
            "  -q, --quiet        print no summary line\n"
            "      --help         show this help and exit\n"
            "      --version      show the version and exit\n");
  // Names too wide for a column of their own put their text on the next line.
  constexpr OptionSpec wide[] = {{'a', "all", "", "every one"},
                                 {0, "a-very-long-option-name", "WITH_A_VALUE", "its text"}};
  // Here "  -a, --all" alone sets the column: 11 columns and two blanks make 13. The wide name
  // does not push the column to the right, yet its own text starts there too, one line down.
  EXPECT_EQ(options_help(wide),
            "  -a, --all  every one\n"
            "      --a-very-long-option-name WITH_A_VALUE\n"
            "             its text\n");
  // So do names of 25 columns or more, however few the options are.
  constexpr OptionSpec long_flag[] = {
      {'q', "quiet", "", "no summary"}, {0, "print-openfoam-entry", "", "print it"}, {0, "set", "KEY=VALUE", "a key"}};
  // "--set KEY=VALUE" with its indent takes 21 columns, so texts start after 23. The option with
  // the long name takes 28 and has no say in that width.
  EXPECT_EQ(options_help(long_flag),
            "  -q, --quiet          no summary\n"
            "      --print-openfoam-entry\n"
            "                       print it\n"
            "      --set KEY=VALUE  a key\n");
  // 30 + 1 + 48 = 79 characters just fit; " z" would make 81, so the line breaks before z. The
  // blank at the break is dropped, and the last line gets a line end as well.
  EXPECT_EQ(wrapped_paragraph(std::string(30, 'x') + " " + std::string(48, 'y') + " z"),
            std::string(30, 'x') + " " + std::string(48, 'y') + "\nz\n");
}

}  // namespace
}  // namespace cli
