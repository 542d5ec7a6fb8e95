// The command lines of both programs, injgen's --help and --version, and the dialogue that no
// argument at all runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"
#include "typical_files.h"

namespace e2e {
namespace {

// A typical run set up in `dir` (parameter file and answers), started with `arguments`.
RunResult run_with_arguments(const TempDir& dir, const std::vector<std::string>& arguments) {
  dir.write("params.txt", source_file("examples/params.txt"));
  RunOptions options = piped("params.txt\n\n");
  options.arguments = arguments;
  return run_injgen(dir, options);
}

TEST(CommandLine, VersionPrintsTheProjectVersion) {
  TempDir dir;
  const RunResult run = run_with_arguments(dir, {"--version"});
  // The GNU layout: the version line, then the copyright and the licence.
  EXPECT_EQ(run.out, "injgen " INJGEN_PROJECT_VERSION
                     "\n"
                     "Copyright (C) 2026 the injgen developers.\n"
                     "License MIT: <https://opensource.org/license/mit>.\n"
                     "This is free software: you are free to change and redistribute it.\n"
                     "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_FALSE(dir.exists("inj.dat"));
}

TEST(CommandLine, HelpPrintsAUsageAndRunsNothing) {
  TempDir dir;
  const RunResult run = run_with_arguments(dir, {"--help"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 0);
  // Nothing of the dialogue: no banner, no prompt read, no file written.
  EXPECT_EQ(run.out.find("This program"), std::string::npos);
  EXPECT_FALSE(dir.exists("inj.dat"));
  EXPECT_EQ(run.out.rfind("Usage: injgen\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("--version"), std::string::npos);
  EXPECT_NE(run.out.find("--digits S"), std::string::npos);
  // The manual as the platform's package has it: no manual pages on Windows.
  EXPECT_NE(run.out.find(windows_target ? "injgen-manual.txt" : "man injgen"), std::string::npos);
  if (windows_target) {
    EXPECT_EQ(run.out.find("man injgen"), std::string::npos);
  }
  // Plain lines for a terminal: line feeds alone, each line within 80 columns.
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.back(), '\n');
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
}

// The command lines of both programs, read the same GNU way: each case as a user runs it, in a
// folder holding the program's input (injgen's params.txt, examples/params.txt; injplot's
// inj.dat, the typical run's). Standard error is compared whole, its line feeds being the
// system's line ends; standard output must hold `out` (empty: nothing); the folder must hold
// afterwards its input and the files `created`, nothing else.
TEST(CommandLine, CasesOfBothPrograms) {
  enum Program { injgen, injplot };
  const std::string injgen_help = "Try 'injgen --help' for more information.\n";
  const std::string injplot_help = "Try 'injplot --help' for more information.\n";
  const std::string digits_choices = "': --digits takes 5 to 9 or auto\n";
  // The typical run: 97 of 100 points, spaced D / 2 sqrt(pi / N) = 8.86227e-4, 1e-7 kg/s each.
  const std::string summary = ": 97 points, an 11 x 11 grid 8.8623E-04 apart, total mass flow 9.7000E-06\n";
  const std::vector<std::string> run_files = {"inj.dat", "inj_origin.dat"};
  const struct {
    Program program;
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> created;
  } rows[] = {
      // Mistakes of form, in GNU's words, the first one in the command line's order told.
      {injgen, {"--foo", "params.txt"}, 2, "", "injgen: unrecognized option '--foo'\n" + injgen_help, {}},
      {injgen, {"--out", "a.dat", "params.txt"}, 2, "", "injgen: unrecognized option '--out'\n" + injgen_help, {}},
      {injgen, {"params.txt", "-x"}, 2, "", "injgen: invalid option -- 'x'\n" + injgen_help, {}},
      {injgen, {"-qz", "params.txt"}, 2, "", "injgen: invalid option -- 'z'\n" + injgen_help, {}},
      {injgen, {"-h"}, 2, "", "injgen: invalid option -- 'h'\n" + injgen_help, {}},
      {injgen, {"-q-", "params.txt"}, 2, "", "injgen: invalid option -- '-'\n" + injgen_help, {}},
      {injgen, {"--HELP"}, 2, "", "injgen: unrecognized option '--HELP'\n" + injgen_help, {}},
      {injgen, {"params.txt", "--digits"}, 2, "", "injgen: option '--digits' requires an argument\n" + injgen_help, {}},
      {injgen, {"params.txt", "--output"}, 2, "", "injgen: option '--output' requires an argument\n" + injgen_help, {}},
      {injgen, {"params.txt", "-o"}, 2, "", "injgen: option requires an argument -- 'o'\n" + injgen_help, {}},
      {injgen, {"params.txt", "-qo"}, 2, "", "injgen: option requires an argument -- 'o'\n" + injgen_help, {}},
      {injgen,
       {"--check=yes", "params.txt"},
       2,
       "",
       "injgen: option '--check' doesn't allow an argument\n" + injgen_help,
       {}},
      {injgen,
       {"--check=", "params.txt"},
       2,
       "",
       "injgen: option '--check' doesn't allow an argument\n" + injgen_help,
       {}},
      {injgen, {"--help=1"}, 2, "", "injgen: option '--help' doesn't allow an argument\n" + injgen_help, {}},
      {injgen, {"--help", "--foo"}, 2, "", "injgen: unrecognized option '--foo'\n" + injgen_help, {}},
      {injgen, {"--foo", "--check=1"}, 2, "", "injgen: unrecognized option '--foo'\n" + injgen_help, {}},
      {injplot, {"inj.dat", "--bogus"}, 2, "", "injplot: unrecognized option '--bogus'\n" + injplot_help, {}},
      {injplot,
       {"--units=SI=1", "--bogus=1", "inj.dat"},
       2,
       "",
       "injplot: unrecognized option '--bogus=1'\n" + injplot_help,
       {}},
      {injplot, {"inj.dat", "-x"}, 2, "", "injplot: invalid option -- 'x'\n" + injplot_help, {}},
      {injplot, {"inj.dat", "-o"}, 2, "", "injplot: option requires an argument -- 'o'\n" + injplot_help, {}},
      {injplot, {"inj.dat", "--output"}, 2, "", "injplot: option '--output' requires an argument\n" + injplot_help, {}},
      {injplot, {"inj.dat", "--units"}, 2, "", "injplot: option '--units' requires an argument\n" + injplot_help, {}},
      {injplot,
       {"--check=yes", "inj.dat"},
       2,
       "",
       "injplot: option '--check' doesn't allow an argument\n" + injplot_help,
       {}},
      {injplot,
       {"--check=true", "inj.dat"},
       2,
       "",
       "injplot: option '--check' doesn't allow an argument\n" + injplot_help,
       {}},
      {injplot, {"--help", "--bogus"}, 2, "", "injplot: unrecognized option '--bogus'\n" + injplot_help, {}},
      // Mistakes of what the options say, in each program's words.
      {injgen,
       {"params.txt", "other.txt"},
       2,
       "",
       "injgen: more than one parameter file: 'params.txt' and 'other.txt'\n" + injgen_help,
       {}},
      {injgen, {"a", "b", "c"}, 2, "", "injgen: more than one parameter file: 'a', 'b' and 'c'\n" + injgen_help, {}},
      {injgen,
       {"--", "params.txt", "-q"},
       2,
       "",
       "injgen: more than one parameter file: 'params.txt' and '-q'\n" + injgen_help,
       {}},
      // A file's name is whole, whatever it holds or starts with.
      {injgen,
       {"--", "-p.txt", "-q"},
       2,
       "",
       "injgen: more than one parameter file: '-p.txt' and '-q'\n" + injgen_help,
       {}},
      {injgen,
       {"my params, 2.txt", ""},
       2,
       "",
       "injgen: more than one parameter file: 'my params, 2.txt' and ''\n" + injgen_help,
       {}},
      {injgen, {"-q"}, 2, "", "injgen: no parameter file given\n" + injgen_help, {}},
      {injgen, {"--check", "-o", "x.dat"}, 2, "", "injgen: no parameter file given\n" + injgen_help, {}},
      {injgen, {"--digits", "5"}, 2, "", "injgen: no parameter file given\n" + injgen_help, {}},
      {injgen,
       {"--digits", "4", "params.txt"},
       2,
       "",
       "injgen: invalid number of significant digits '4" + digits_choices + injgen_help,
       {}},
      {injgen,
       {"--digits", "10", "params.txt"},
       2,
       "",
       "injgen: invalid number of significant digits '10" + digits_choices + injgen_help,
       {}},
      {injgen,
       {"--digits=07", "params.txt"},
       2,
       "",
       "injgen: invalid number of significant digits '07" + digits_choices + injgen_help,
       {}},
      {injgen,
       {"--digits", "x", "params.txt"},
       2,
       "",
       "injgen: invalid number of significant digits 'x" + digits_choices + injgen_help,
       {}},
      {injgen,
       {"--digits", "Auto", "params.txt"},
       2,
       "",
       "injgen: invalid number of significant digits 'Auto" + digits_choices + injgen_help,
       {}},
      {injgen,
       {"--digits", "AUTO", "params.txt"},
       2,
       "",
       "injgen: invalid number of significant digits 'AUTO" + digits_choices + injgen_help,
       {}},
      {injgen,
       {"--digits", "auto5", "params.txt"},
       2,
       "",
       "injgen: invalid number of significant digits 'auto5" + digits_choices + injgen_help,
       {}},
      // The digits are checked before --help is answered.
      {injgen,
       {"--digits", "4", "--help"},
       2,
       "",
       "injgen: invalid number of significant digits '4" + digits_choices + injgen_help,
       {}},
      // A design's options and a parameter file's, each with its own input.
      {injgen,
       {"params.txt", "--set", "output.csv=x.csv"},
       2,
       "",
       "injgen: option '--set' is for a design (a file whose name ends in .toml)\n" + injgen_help,
       {}},
      {injgen,
       {"--print-openfoam-entry", "params.txt"},
       2,
       "",
       "injgen: option '--print-openfoam-entry' is for a design (a file whose name ends in .toml)\n" + injgen_help,
       {}},
      {injgen,
       {"disc.TOML", "--origin", "o.dat"},
       2,
       "",
       "injgen: option '--origin' is for a parameter file: a design names its files in its [output] table\n" +
           injgen_help,
       {}},
      {injgen,
       {"--design-of", "params.txt", "-q"},
       2,
       "",
       "injgen: option '--design-of' takes no other option and no other file\n" + injgen_help,
       {}},
      {injgen,
       {"--design-of", "params.txt", "other.txt"},
       2,
       "",
       "injgen: option '--design-of' takes no other option and no other file\n" + injgen_help,
       {}},
      {injgen, {"params.txt", "--set"}, 2, "", "injgen: option '--set' requires an argument\n" + injgen_help, {}},
      {injgen, {"--design-of"}, 2, "", "injgen: option '--design-of' requires an argument\n" + injgen_help, {}},
      {injgen,
       {"--print-openfoam-entry=yes", "disc.toml"},
       2,
       "",
       "injgen: option '--print-openfoam-entry' doesn't allow an argument\n" + injgen_help,
       {}},
      {injplot, {}, 2, "", "injplot: no injection file given\n" + injplot_help, {}},
      {injplot, {"-o", "x.svg"}, 2, "", "injplot: no injection file given\n" + injplot_help, {}},
      {injplot, {"--check"}, 2, "", "injplot: no injection file given\n" + injplot_help, {}},
      {injplot, {"inj.dat", ""}, 2, "", "injplot: an empty file name\n" + injplot_help, {}},
      {injplot, {"inj.dat", "-o", ""}, 2, "", "injplot: an empty name for the picture (--output)\n" + injplot_help, {}},
      // A value joined by "=" is the value, even an empty one: the next argument stays a file.
      {injplot,
       {"--output=", "inj.dat"},
       2,
       "",
       "injplot: an empty name for the picture (--output)\n" + injplot_help,
       {}},
      {injplot,
       {"inj.dat", "--units", "si"},
       2,
       "",
       "injplot: invalid argument 'si' for '--units': the only units known are SI\n" + injplot_help,
       {}},
      {injplot,
       {"--check", "inj.dat", "-o", "p.svg"},
       2,
       "",
       "injplot: --check draws no picture: --output does not go with it\n" + injplot_help,
       {}},
      // --help, then --version, wins over everything but a mistake.
      {injgen, {"params.txt", "--help"}, 0, "Usage: injgen\n", "", {}},
      {injgen, {"--help", "--version"}, 0, "Usage: injgen\n", "", {}},
      {injgen, {"--version", "--help"}, 0, "Usage: injgen\n", "", {}},
      {injgen, {"--check", "--help"}, 0, "Usage: injgen\n", "", {}},
      {injgen, {"--version", "-q", "params.txt"}, 0, "injgen " INJGEN_PROJECT_VERSION "\nCopyright (C)", "", {}},
      {injgen, {"-q", "--version"}, 0, "injgen " INJGEN_PROJECT_VERSION "\nCopyright (C)", "", {}},
      {injplot, {"inj.dat", "--help"}, 0, "Usage: injplot [OPTION]... FILE...\n", "", {}},
      {injplot, {"--version", "--help", "-o", ""}, 0, "Usage: injplot [OPTION]... FILE...\n", "", {}},
      {injplot, {"--version", "--check"}, 0, "\nCopyright (C) 2026 the injgen developers.\nLicense MIT:", "", {}},
      // Forms that run: the options in any order and form, a repeated one's last value, a value
      // whatever it looks like, "--" before a file named like an option, "-".
      {injgen, {"params.txt"}, 0, "inj.dat and inj_origin.dat" + summary, "", run_files},
      {injgen, {"-o", "a.dat", "params.txt"}, 0, "a.dat and a_origin.dat" + summary, "", {"a.dat", "a_origin.dat"}},
      {injgen,
       {"params.txt", "--output", "a.dat"},
       0,
       "a.dat and a_origin.dat" + summary,
       "",
       {"a.dat", "a_origin.dat"}},
      {injgen, {"--output=a.dat", "params.txt"}, 0, "a.dat and a_origin.dat" + summary, "", {"a.dat", "a_origin.dat"}},
      {injgen, {"-oa.dat", "params.txt"}, 0, "a.dat and a_origin.dat" + summary, "", {"a.dat", "a_origin.dat"}},
      {injgen,
       {"-o", "a.dat", "-o", "b.dat", "params.txt"},
       0,
       "b.dat and b_origin.dat" + summary,
       "",
       {"b.dat", "b_origin.dat"}},
      {injgen, {"-o", "-x", "params.txt"}, 0, "-x and -x_origin.dat" + summary, "", {"-x", "-x_origin.dat"}},
      {injgen,
       {"-o", "--check", "params.txt"},
       0,
       "--check and --check_origin.dat" + summary,
       "",
       {"--check", "--check_origin.dat"}},
      {injgen, {"-qo", "a.dat", "params.txt", "--quiet"}, 0, "", "", {"a.dat", "a_origin.dat"}},
      {injgen, {"--check", "params.txt"}, 0, "would write inj.dat and inj_origin.dat" + summary, "", {}},
      {injgen, {"--check", "-q", "params.txt", "--check"}, 0, "", "", {}},
      // The digits, told by the diameter 1e-5 in the records written to standard output.
      {injgen, {"-q", "-o", "-", "--digits", "7", "params.txt"}, 0, " 1.000000E-05 ", "", {}},
      {injgen, {"-q", "-o", "-", "--digits=7", "--digits", "6", "params.txt"}, 0, " 1.00000E-05 ", "", {}},
      {injgen, {"-q", "-o", "-", "--digits", "9", "params.txt"}, 0, " 1.00000000E-05 ", "", {}},
      {injgen, {"-q", "-o", "-", "--digits", "auto", "params.txt"}, 0, " 1.0000E-05 ", "", {}},
      {injgen, {"-q", "-o", "-", "--digits=auto", "--digits", "8", "params.txt"}, 0, " 1.0000000E-05 ", "", {}},
      {injgen, {"-q", "-o", "-", "--digits", "8", "params.txt", "--digits=auto"}, 0, " 1.0000E-05 ", "", {}},
      // An output named empty is given, and refused as a value is.
      {injgen, {"--output=", "params.txt"}, 1, "", "injgen: the injection file's name is empty\n", {}},
      {injgen, {"-o", "", "params.txt"}, 1, "", "injgen: the injection file's name is empty\n", {}},
      {injgen, {"-"}, 24, "", "injgen: standard input: 0 records, 13 needed (the next is the number of points)\n", {}},
      {injplot, {"--", "--help"}, 1, "", "injplot: --help: no such file\ninjplot: no picture written\n", {}},
      {injplot, {"-"}, 1, "", "injplot: -: no such file\ninjplot: no picture written\n", {}},
      {injplot, {"inj.dat", "-o", "a.svg", "-o", "b.svg"}, 0, "\npicture b.svg: 97 marks,", "", {"b.svg"}},
      {injplot, {"-oc.svg", "inj.dat"}, 0, "\npicture c.svg: 97 marks,", "", {"c.svg"}},
      {injplot,
       {"inj.dat", "--output=e.svg", "--units=SI"},
       0,
       "\n  x                   0.49557 to 0.50443 m",
       "",
       {"e.svg"}},
      {injplot, {"--units", "SI", "--units=SI", "--check", "inj.dat"}, 0, "\ncheck inj.dat: sound\n", "", {}},
  };
  const std::string line_end = windows_target ? "\r\n" : "\n";
  for (const auto& row : rows) {
    std::string shown = row.program == injgen ? "injgen" : "injplot";
    for (const std::string& argument : row.arguments) shown += " [" + argument + "]";
    SCOPED_TRACE(shown);
    if (!std::all_of(row.arguments.begin(), row.arguments.end(), argument_reaches_program)) continue;
    TempDir dir;
    const std::string input = row.program == injgen ? "params.txt" : "inj.dat";
    dir.write(input,
              row.program == injgen ? source_file("examples/params.txt") : test_support::typical_files().injection);
    RunOptions options = piped("");
    options.program = row.program == injgen ? shipped_program() : injplot_program();
    options.arguments = row.arguments;
    const RunResult run = run_injgen(dir, options);
    EXPECT_EQ(run.exit_status, row.status);
    std::string err;
    for (const char c : row.err) c == '\n' ? err += line_end : err += c;
    EXPECT_EQ(run.err, err);
    std::string out = run.out;
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    if (row.out.empty()) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_NE(out.find(row.out), std::string::npos) << out;
    }
    std::vector<std::string> expected = row.created;
    expected.push_back(input);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(visible_listing(dir), expected);
  }
}

// A usage that does not reach its reader is a failure, never a status of success.
TEST(CommandLine, RefusedStandardOutputFailsTheRequest) {
  for (const char* argument : {"--help", "--version"}) {
    SCOPED_TRACE(argument);
    TempDir dir;
    RunOptions options = piped("");
    options.arguments = {argument};
    options.output_without_reader = true;
    // Else SIGPIPE would end it first; Windows has none.
    if (!windows_target) options.ignored_signals = {SIGPIPE};
    const RunResult run = run_injgen(dir, options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err.rfind("injgen: cannot write to standard output", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace e2e
