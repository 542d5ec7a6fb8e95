// What a command line asks for: the forms of each option, and the mistakes.
#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace command_line {
namespace {

// Turns lists of arguments into an argc and argv as main receives them, with the program's name in
// front, and checks what read_command_line makes of them. The first test looks at the settings of
// scripted runs, the second only at which request is recognized. The helper owns its copy of the
// arguments, so the pointers in argv stay valid for the whole call.
CommandLine read(std::vector<std::string> arguments) {
  // This must come before the pointers are collected: inserting moves the strings, and pointers
  // taken earlier would no longer be valid.
  arguments.insert(arguments.begin(), "injgen");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return read_command_line(static_cast<int>(argv.size()), argv.data());
}

// The rows spell out the defaults too: five digits, no output name, neither check nor quiet. Of
// repeated --digits the last decides, also between a number and auto: 8 and then auto gives auto,
// auto and then 8 gives 8.
TEST(CommandLineParsing, ScriptedRunsInEveryForm) {
  const struct {
    std::vector<std::string> arguments;
    std::string parameter_file;
    std::string output_name;  // "-" for none
    int digits;               // 0: auto
    bool check_only, quiet;
  } rows[] = {
      {{"p.txt"}, "p.txt", "-", 5, false, false},
      {{"-o", "a.dat", "p.txt"}, "p.txt", "a.dat", 5, false, false},
      {{"p.txt", "--output", "a.dat"}, "p.txt", "a.dat", 5, false, false},
      {{"--output=a.dat", "p.txt"}, "p.txt", "a.dat", 5, false, false},
      {{"-oa.dat", "p.txt"}, "p.txt", "a.dat", 5, false, false},
      {{"-o", "a.dat", "-o", "b.dat", "p.txt"}, "p.txt", "b.dat", 5, false, false},  // the last one counts
      {{"-o", "", "p.txt"}, "p.txt", "", 5, false, false},                           // given, if empty
      {{"-o", "-x", "p.txt"}, "p.txt", "-x", 5, false, false},                       // a value, not an option
      {{"--digits", "9", "p.txt"}, "p.txt", "-", 9, false, false},
      {{"--digits=7", "--digits", "6", "p.txt"}, "p.txt", "-", 6, false, false},
      {{"--digits", "auto", "p.txt"}, "p.txt", "-", 0, false, false},
      {{"--digits=auto", "--digits", "8", "p.txt"}, "p.txt", "-", 8, false, false},
      {{"--digits", "8", "p.txt", "--digits=auto"}, "p.txt", "-", 0, false, false},
      {{"--check", "-q", "p.txt"}, "p.txt", "-", 5, true, true},
      {{"-qo", "a.dat", "p.txt", "--quiet"}, "p.txt", "a.dat", 5, false, true},
      {{"--", "-p.txt"}, "-p.txt", "-", 5, false, false},  // after "--" a name, whatever it starts with
      {{"-"}, "-", "-", 5, false, false},
      {{"my params, 2.txt"}, "my params, 2.txt", "-", 5, false, false},  // whole: blanks and commas
  };
  for (const auto& row : rows) {
    std::string shown;
    for (const std::string& argument : row.arguments) shown += "[" + argument + "]";
    SCOPED_TRACE(shown);
    const CommandLine command_line = read(row.arguments);
    // The mistake's text is added to the failure, since the request alone would not tell why a
    // line was refused.
    ASSERT_EQ(command_line.request, CommandLineRequest::scripted_run) << command_line.mistake;
    EXPECT_EQ(command_line.run.parameter_file, row.parameter_file);
    EXPECT_EQ(command_line.run.output_name.value_or("-"), row.output_name);
    EXPECT_EQ(command_line.run.fewest_sound_digits, row.digits == 0);
    // With auto there is no fixed number to expect, so the digits are compared only for rows that
    // name one.
    if (row.digits != 0) {
      EXPECT_EQ(command_line.run.significant_digits, row.digits);
    }
    EXPECT_EQ(command_line.run.check_only, row.check_only);
    EXPECT_EQ(command_line.run.quiet, row.quiet);
  }
}

TEST(CommandLineParsing, DialogueHelpVersionAndMistakes) {
  // An empty command line is checked apart from the table, because the trace below takes the first
  // argument of a row, and here there is none.
  EXPECT_EQ(read({}).request, CommandLineRequest::dialogue);
  // Help wins over version even when it comes second. Digits without a parameter file are wrong,
  // and auto must be spelled exactly: neither AUTO nor auto5 passes.
  const struct {
    std::vector<std::string> arguments;
    CommandLineRequest request;
  } rows[] = {
      {{"--help"}, CommandLineRequest::help},
      {{"p.txt", "--help"}, CommandLineRequest::help},
      {{"--version", "--help"}, CommandLineRequest::help},
      {{"--version"}, CommandLineRequest::version},
      {{"-q", "--version"}, CommandLineRequest::version},
      {{"-h"}, CommandLineRequest::wrong},
      {{"--HELP"}, CommandLineRequest::wrong},
      {{"--help=1"}, CommandLineRequest::wrong},
      {{""}, CommandLineRequest::scripted_run},  // an empty name: connecting it ends the run with 29
      {{"--digits", "5"}, CommandLineRequest::wrong},
      {{"--digits", "AUTO", "p.txt"}, CommandLineRequest::wrong},
      {{"--digits", "auto5", "p.txt"}, CommandLineRequest::wrong},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arguments.front());
    EXPECT_EQ(read(row.arguments).request, row.request);
  }
}

}  // namespace
}  // namespace command_line
