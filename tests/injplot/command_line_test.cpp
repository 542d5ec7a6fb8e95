// The command line: --help's layout, refused writes, the picture's name and place (its cases with
// injgen's: tests/e2e/command_line_test.cpp).
#include "injplot/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "injplot/injplot.h"
#include "test_files.h"
#include "xml_document.h"

namespace injplot_test {
namespace {

// --help fits an 80-column terminal, every line of it, and shows itself whole.
TEST(CommandLine, HelpFitsEightyColumns) {
  const std::string help = injplot::usage_text();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(help.rfind("Usage: injplot [OPTION]... FILE...\n", 0), 0u);
  EXPECT_NE(help.find("\n  -o, --output OUT.svg  write the picture to OUT.svg;"), std::string::npos) << help;
  std::size_t start = 0;
  // The step moves start past the newline just found before searching for the next one, so end -
  // start is a line's length without its newline. Text after the last newline would never be
  // measured, which is why the help must also end in one.
  for (std::size_t end = help.find('\n'); end != std::string::npos; end = help.find('\n', start = end + 1)) {
    EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
  }
  EXPECT_EQ(help.back(), '\n');
}

// A stream that takes nothing, as a full disk or a closed pipe under standard output.
class RefusingBuffer : public std::streambuf {
 protected:
  // With no put area set, a single character put into the stream lands here, and eof reports it as
  // failed. Strings go through xsputn, where a count of 0 is short of what was asked; either way
  // the ostream goes bad.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// The cases share one directory and their order matters: the last one leaves inj.svg behind, so
// the three that expect no picture must run before it.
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
    // A new buffer and stream for each case, since an ostream that has failed once stays failed.
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    EXPECT_EQ(injplot::run_injplot(c.arguments, out, err), 1);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(dir.exists("inj.svg"), c.picture);
  }
}

// Only the last extension of the file name gives way to .svg: inj.origin.dat keeps its .origin,
// the dot in run.1 is left alone, and a name without an extension gains one. After "--" a leading
// dash belongs to a file name.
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
  // No -o is needed for the clash: the name derived from inj.svg is inj.svg itself.
  const RunResult result = run({dir.file("inj.svg")});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "injplot: the picture " + dir.file("inj.svg") + " would replace the input file " +
                            dir.file("inj.svg") + "; name another with -o\n");
  EXPECT_EQ(dir.read("inj.svg"), fixture("inj.dat"));
}

TEST(CommandLine, APictureThatCannotBeWrittenLeavesNothingBehind) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  // A directory holds the output's name, so the path exists but cannot be replaced as a file.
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
    // The same listing after both cases shows that neither a partial picture nor a temporary file
    // remains.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"inj.dat", "taken.svg"}));
  }
}

TEST(CommandLine, AnExistingPictureIsReplacedWhole) {
  TempDir dir;
  dir.write("inj.dat", fixture("inj.dat"));
  dir.write("inj.svg", std::string(1 << 20, 'x'));  // longer than the new picture
  const RunResult result = run({dir.file("inj.dat")});
  ASSERT_EQ(result.status, 0) << result.err;
  // Were the new picture written over the start of the old megabyte without cutting it off, the
  // x's left after the root element would make the parse throw.
  EXPECT_NO_THROW(parse_xml(dir.read("inj.svg")));
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"inj.dat", "inj.svg"}));
}

}  // namespace
}  // namespace injplot_test
