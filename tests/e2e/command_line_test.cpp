// injgen --help and --version, and every other command line running the dialogue unchanged.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "injgen_runner.h"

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
  EXPECT_EQ(run.out, "injgen " INJGEN_PROJECT_VERSION "\n");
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
  EXPECT_NE(run.out.find("man injgen"), std::string::npos);
  // Plain lines for a terminal: line feeds alone, each line within 80 columns.
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.back(), '\n');
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
}

// Anything but exactly one argument spelt exactly --help or --version is the dialogue, as
// though nothing had been passed: the same console, the same files, the same status.
TEST(CommandLine, EveryOtherCommandLineRunsTheDialogueUnchanged) {
  TempDir plain_dir;
  const RunResult plain = run_with_arguments(plain_dir, {});
  ASSERT_EQ(plain.exit_status, 0);
  ASSERT_EQ(plain.out.rfind(dialogue_head(), 0), 0u);

  const std::vector<std::vector<std::string>> command_lines = {
      {"--HELP"}, {"-h"}, {"--help", "extra"}, {"--version=1"}, {"--version", "--help"},
      {"-V"},     {""},   {"help"},            {" --help"},     {"--help "},
  };
  for (const std::vector<std::string>& arguments : command_lines) {
    std::string shown;
    for (const std::string& argument : arguments) shown += "[" + argument + "]";
    SCOPED_TRACE(shown);
    TempDir dir;
    const RunResult run = run_with_arguments(dir, arguments);
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.err, plain.err);
    EXPECT_EQ(run.exit_status, plain.exit_status);
    // Compared whole but not printed: a difference would show thousands of bytes.
    for (const char* file : {"inj.dat", "inj_origin.dat"}) {
      EXPECT_TRUE(dir.read(file) == plain_dir.read(file)) << file << " differs from the plain run's";
    }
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
    options.ignored_signals = {SIGPIPE};
    const RunResult run = run_injgen(dir, options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err.rfind("injgen: cannot write to standard output", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace e2e
