// injgen --help and --version, and the dialogue that no argument at all runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "injgen_runner.h"
#include "report_checks.h"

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

// --help and --version answer whatever else the command line holds, as long as it holds no
// mistake; nothing runs.
TEST(CommandLine, HelpAndVersionWinOverARun) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"params.txt", "--help"},
      {"--version", "-q", "params.txt"},
      {"--help", "--version"},
      {"--check", "--help"},
  };
  for (const std::vector<std::string>& arguments : command_lines) {
    SCOPED_TRACE(arguments.front() + " ...");
    TempDir dir;
    const RunResult run = run_with_arguments(dir, arguments);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    const bool help = std::find(arguments.begin(), arguments.end(), "--help") != arguments.end();
    EXPECT_EQ(run.out.rfind(help ? "Usage: injgen\n" : "injgen ", 0), 0u) << run.out;
    EXPECT_FALSE(dir.exists("inj.dat"));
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
