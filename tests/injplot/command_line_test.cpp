// The command line: usage errors, --help and --version, refused writes, the picture's name and place.
#include "injplot/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "injplot/injplot.h"
#include "test_files.h"
#include "xml_document.h"

namespace injplot_test {
namespace {

TEST(CommandLine, UsageErrorsEndWithStatusTwo) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{}, "no injection file given"},
      {{"-o", "x.svg"}, "no injection file given"},
      {{"inj.dat", "-o"}, "-o needs the name of the picture"},
      {{"inj.dat", "-o", ""}, "-o needs the name of the picture"},
      {{"inj.dat", "-o", "a.svg", "-o", "b.svg"}, "-o given twice"},
      {{"inj.dat", "-x"}, "unknown option -x"},
      {{"-", "inj.dat"}, "unknown option -"},
      {{"inj.dat", ""}, "an empty file name"},
      {{"inj.dat", "--units"}, "--units needs SI"},
      {{"inj.dat", "--units", "si"}, "unknown units 'si': the only units known are SI"},
      {{"inj.dat", "--units", "SI", "--units", "SI"}, "--units given twice"},
      {{"--check", "inj.dat", "-o", "p.svg"}, "--check draws no picture: -o does not go with it"},
      {{"--check"}, "no injection file given"},
  };
  for (const auto& c : cases) {
    const RunResult result = run(c.arguments);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.err, "injplot: " + c.message +
                              "\nUsage: injplot [--check] FILE... [-o OUT.svg] [--units SI]; try 'injplot --help'.\n");
    EXPECT_EQ(result.out, "");
  }
}

TEST(CommandLine, HelpAndVersion) {
  const RunResult help = run({"inj.dat", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, injplot::usage_text());
  EXPECT_EQ(help.out.rfind("Usage: injplot FILE... [-o OUT.svg] [--units SI]\n", 0), 0u);
  const RunResult version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("injplot ", 0), 0u);
  EXPECT_NE(version.out.find("\nCopyright (C) 2026 the injgen developers.\nLicense MIT:"), std::string::npos)
      << version.out;
  EXPECT_EQ(version.err, "");
  // After "--" they are file names.
  const RunResult file = run({"--", "--help"});
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.err, "injplot: --help: no such file\ninjplot: no picture written\n");
}

// A stream that takes nothing, as a full disk or a closed pipe under standard output.
class RefusingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(CommandLine, AWriteRefusedUnderStandardOutputIsSaid) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  const struct {
    std::vector<std::string> arguments;
    std::string message;
    bool picture;
  } cases[] = {
      {{"--help"}, "injplot: cannot write the help to standard output: write error\n", false},
      {{"--version"}, "injplot: cannot write the version to standard output: write error\n", false},
      {{"--check", dir.file("inj.dat")}, "injplot: cannot write the summary to standard output: write error\n", false},
      // The picture is complete; the summary is what is lost.
      {{dir.file("inj.dat")}, "injplot: cannot write the summary to standard output: write error\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    EXPECT_EQ(injplot::run_injplot(c.arguments, out, err), 1);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(dir.exists("inj.svg"), c.picture);
  }
}

TEST(CommandLine, ThePictureIsNamedAfterTheFirstFile) {
  const struct {
    std::vector<std::string> arguments;
    std::string output;
  } cases[] = {
      {{"inj.dat"}, "inj.svg"},
      {{"runs/inj.dat", "other.dat"}, "runs/inj.svg"},
      {{"inj"}, "inj.svg"},
      {{"run.1/inj.origin.dat"}, "run.1/inj.origin.svg"},
      {{"-o", "p.svg", "inj.dat"}, "p.svg"},
      {{"--", "-inj.dat"}, "-inj.svg"},
  };
  for (const auto& c : cases) {
    const injplot::CommandLine command = injplot::parse_command_line(c.arguments);
    EXPECT_EQ(command.action, injplot::CommandLine::Action::draw);
    EXPECT_EQ(command.output, c.output);
  }
}

TEST(CommandLine, ThePictureNeverReplacesAnInput) {
  TempDir dir;
  dir.write("inj.svg", fixture("inj.dat"));  // an injection file that happens to end in .svg
  const RunResult result = run({dir.file("inj.svg")});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "injplot: the picture " + dir.file("inj.svg") + " would replace the input file " +
                            dir.file("inj.svg") + "; name another with -o\n");
  EXPECT_EQ(dir.read("inj.svg"), fixture("inj.dat"));
}

TEST(CommandLine, APictureThatCannotBeWrittenLeavesNothingBehind) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  std::filesystem::create_directory(dir.file("taken.svg"));
  const struct {
    std::string output;
    std::string message;
  } cases[] = {
      {dir.file("no/such/dir/p.svg"), "cannot create a file in " + dir.file("no/such/dir")},
      {dir.file("taken.svg"), dir.file("taken.svg") + " exists and is not a regular file"},
  };
  for (const auto& c : cases) {
    const RunResult result = run({dir.file("inj.dat"), "-o", c.output});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "injplot: " + c.message + "\n");
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"inj.dat", "taken.svg"}));
  }
}

TEST(CommandLine, AnExistingPictureIsReplacedWhole) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  dir.write("inj.svg", std::string(1 << 20, 'x'));  // longer than the new picture
  const RunResult result = run({dir.file("inj.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NO_THROW(parse_xml(dir.read("inj.svg")));
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"inj.dat", "inj.svg"}));
}

}  // namespace
}  // namespace injplot_test
