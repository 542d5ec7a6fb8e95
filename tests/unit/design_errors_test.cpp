// Every mistake in a design is one message with its place and what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/design_reader.h"

namespace design {
namespace {

// A sound design, one key to a line: each case changes a line or adds some.
const std::vector<std::string> sound_lines = {
    "[output]",                 // 1
    "fluent = \"a.inj\"",       // 2
    "[[injector]]",             // 3
    "name = \"core\"",          // 4
    "centre = [0, 0, 0]",       // 5
    "normal = [0, 0, 1]",       // 6
    "diameter = \"10 mm\"",     // 7
    "points = 100",             // 8
    "mass_flow = \"2 g/s\"",    // 9
    "temperature = \"300 K\"",  // 10
    "velocity = [1, 0, 0]",     // 11
    "sizes = \"20 um\"",        // 12
};

// One change to the sound design and the whole list of messages it must give. The line numbers in
// those messages follow from the numbered lines above: a replacement of one line leaves the later
// numbers as they are, one of several lines moves them down, and a line taken out moves them up.
struct MistakeCase {
  std::string key;                     // the line of this key is replaced; none: nothing is
  std::string replacement;             // its lines; none: the line goes
  std::vector<std::string> added;      // lines after the last
  std::vector<std::string> overrides;  // --set KEY=VALUE
  // In the order the reader gives them; an empty list means that the design must be read without
  // complaint.
  std::vector<std::string> messages;
};

std::string design_text(const MistakeCase& c) {
  std::string text;
  for (const std::string& line : sound_lines) {
    // rfind from position 0 can match only at the start of the line, and the " = " after the key
    // keeps a key from matching a longer one that begins the same. Table headers hold no " = ", so
    // a case cannot replace them.
    if (!c.key.empty() && line.rfind(c.key + " = ", 0) == 0) {
      // With an empty replacement nothing is written, so the key is missing from the design. The
      // message then has no line of its own to name and points to the [[injector]] header, 3:1.
      if (!c.replacement.empty()) text += c.replacement + "\n";
      continue;
    }
    text += line + "\n";
  }
  for (const std::string& line : c.added) text += line + "\n";
  return text;
}

// The place tells what kind of mistake it is: a wrong value is named at the column of the value,
// an unknown key at the key, and a missing key at the header of its table, or by the file name
// alone when the table is not there either. A value that came from an override is named by its
// --set text, since it has no line in the file.
TEST(DesignMistakes, EachIsOneMessageWithItsPlace) {
  const MistakeCase cases[] = {
      {"", "", {}, {}, {}},  // the sound design itself
      {"diameter",
       "diamter = \"10 mm\"",
       {},
       {},
       {"a.toml:3:1: missing key 'diameter' in injector 'core' (needed when shape is \"disc\")",
        "a.toml:7:1: unknown key 'diamter' in injector 'core' (did you mean 'diameter'?)"}},
      {"points",
       "points = \"many\"",
       {},
       {},
       {"a.toml:8:10: 'points' in injector 'core' must be an integer, not a string"}},
      {"points",
       "points = 99.5",
       {},
       {},
       {"a.toml:8:10: 'points' in injector 'core' must be an integer, not a number"}},
      {"temperature", "", {}, {}, {"a.toml:3:1: missing key 'temperature' in injector 'core'"}},
      {"diameter",
       "shape = \"annulus\"\ninner_diameter = \"12 mm\"\nouter_diameter = \"10 mm\"",
       {},
       {},
       {"a.toml:8:18: 'inner_diameter' in injector 'core' must be below its 'outer_diameter': \"12 mm\" is not below "
        "\"10 mm\""}},
      {"sizes",
       "sizes = { distribution = \"rosin-rammler\", min = \"80 um\", max = \"5 um\", mean = \"30 um\", spread = 3.5 }",
       {},
       {},
       {"a.toml:12:49: 'min' in the sizes of injector 'core' must be below its 'max': \"80 um\" is not below \"5 "
        "um\""}},
      {"normal",
       "normal = [0, 0, 0]",
       {},
       {},
       {"a.toml:6:10: 'normal' in injector 'core' is zero: give the direction the shape faces"}},
      {"mass_flow",
       "mass_flow = \"-2 g/s\"",
       {},
       {},
       {"a.toml:9:13: 'mass_flow' in injector 'core' must be at least 0 kg/s, not \"-2 g/s\""}},
      {"points",
       "points = 0",
       {},
       {},
       {"a.toml:8:10: 'points' in injector 'core' must be from 1 to 2147483647, not 0"}},
      {"diameter",
       "diameter = 1e39",
       {},
       {},
       {"a.toml:7:12: 'diameter' in injector 'core' is 1e+39, beyond single precision's range (3.4e+38)"}},
      {"diameter",
       "diameter = \"10 mmm\"",
       {},
       {},
       {"a.toml:7:12: 'diameter' in injector 'core' is a length (m, mm, um or \u00b5m): \"10 mmm\" names the unknown "
        "unit "
        "'mmm'"}},
      {"diameter",
       "diameter = \"0.01\"",
       {},
       {},
       {"a.toml:7:12: 'diameter' in injector 'core' is a length (m, mm, um or \u00b5m): \"0.01\" has no unit (a number "
        "without quotes is in m)"}},
      {"temperature",
       "temperature = \"300 m/s\"",
       {},
       {},
       {"a.toml:10:15: 'temperature' in injector 'core' is a temperature (K or degC): \"300 m/s\" is a speed (m/s)"}},
      // toml++'s own description, at its line and column.
      {"points",
       "points = 100 100",
       {},
       {},
       {"a.toml:8:14: Error while parsing key-value pair: expected a comment or whitespace, saw '1'"}},
      {"name",
       "name = \"core\"\nshape = \"dsic\"",
       {},
       {},
       {"a.toml:5:9: 'shape' in injector 'core' must be \"disc\", \"annulus\" or \"rectangle\", not \"dsic\" (did you "
        "mean "
        "'disc'?)"}},
      {"",
       "",
       {"width = 1"},
       {},
       {"a.toml:13:9: 'width' in injector 'core' applies only when shape is \"rectangle\" (shape is \"disc\")"}},
      {"",
       "",
       {"spacing = \"1 mm\""},
       {},
       {"a.toml:13:11: 'points' and 'spacing' in injector 'core' are both given: give one"}},
      {"points", "", {}, {}, {"a.toml:3:1: injector 'core' has neither 'points' nor 'spacing': give one"}},
      {"velocity",
       "velocity = { speed = 20, cone = 15 }",
       {},
       {},
       {"a.toml:11:33: 'cone' in the velocity of injector 'core' must be above -90 deg and below 90 deg, not 15 (a "
        "number is "
        "in rad)"}},
      {"velocity",
       "velocity = [1, 0]",
       {},
       {},
       {"a.toml:11:12: 'velocity' in injector 'core' must be a list of 3 speeds, not a list of 2"}},
      {"name",
       "name = \"a b\"",
       {},
       {},
       {"a.toml:4:8: the name \"a b\" of injector 1 must be letters, digits, _ and - only"}},
      {"fluent", "", {}, {}, {"a.toml: the design names no output file: give [output] fluent, openfoam or csv"}},
      {"sizes",
       "sizes = { distribution = \"table\", diameters = [\"10 um\", \"20 um\"], fractions = [0.5, 0.4] }",
       {},
       {},
       {"a.toml:12:79: 'fractions' in the sizes of injector 'core' must sum to 1, not 0.9"}},
      {"", "", {"[outptu]", "x = 1"}, {}, {"a.toml:13:2: unknown table or key 'outptu' (did you mean 'output'?)"}},
      {"",
       "",
       {"[[injector]]", "name = \"core\"", "centre = [0, 0, 0]", "normal = [0, 1, 0]", "width = 1", "height = 1",
        "shape = \"rectangle\"", "packing = \"sunflower\"", "points = 4", "mass_flow = 1", "temperature = 300",
        "velocity = [0, 1, 0]", "sizes = 1e-5"},
       {},
       {"a.toml:14:8: injector 2 has the name 'core' of an injector before it: give each its own",
        "a.toml:20:11: 'packing' in injector 'core' is \"sunflower\", which fills a disc or an annulus, not a "
        "rectangle"}},
      // What the OpenFOAM formats need, asked for when they are named.
      {"",
       "",
       {},
       {"output.openfoam=case/constant/p"},
       {"a.toml:3:1: missing key 'density' in injector 'core' (needed when openfoam is given)",
        "a.toml: missing key 'duration' in [openfoam] (needed when openfoam is given)",
        "a.toml: missing key 'time_step' in [openfoam] (needed when openfoam is given)"}},
      {"",
       "",
       {},
       {"output.openfoam=p", "output.openfoam_kind=reacting", "injector.core.density=1000", "openfoam.duration=1",
        "openfoam.time_step=0.1 s"},
       {"a.toml:3:1: missing key 'cp' in injector 'core' (needed when openfoam_kind is \"reacting\")",
        "a.toml:3:1: missing key 'composition' in injector 'core' (needed when openfoam_kind is \"reacting\")"}},
      {"",
       "",
       {},
       {"output.openfoam_kind=reacting"},
       {"--set output.openfoam_kind=reacting: 'openfoam_kind' in [output] applies only when openfoam is given "
        "(openfoam "
        "is not given)"}},
      {"",
       "",
       {},
       {"injector.core.composition={ liquid = { H2O = 1 }, solid = { C = 1 } }"},
       {"--set injector.core.composition={ liquid = { H2O = 1 }, solid = { C = 1 } }: missing key 'phases' in the "
        "composition of injector 'core' (needed when more than one phase is given)"}},
      {"",
       "",
       {},
       {"injector.core.composition.liquid.H2O=0.5"},
       {"--set injector.core.composition.liquid.H2O=0.5: 'liquid' in the composition of injector 'core' must sum to 1, "
        "not 0.5"}},
      // Mistakes of the overrides themselves, and values they give.
      {"",
       "",
       {},
       {"injector.kore.points=1", "injector.core.pionts=3", "foo.bar=1", "points", "injector.core.points=many"},
       {"--set injector.kore.points=1: the design has no injector named 'kore' (did you mean 'core'?)",
        "--set injector.core.pionts=3: unknown key 'pionts' in injector 'core' (did you mean 'points'?)",
        "--set foo.bar=1: unknown table 'foo': a key starts with output., openfoam. or injector.NAME.",
        "--set points: expected KEY=VALUE, such as injector.core.points=1000",
        "--set injector.core.points=many: 'points' in injector 'core' must be an integer, not a string"}},
  };
  // The first case changes nothing and expects no message. It is the ground for the others: were
  // the sound design itself at fault, its message would turn up in their lists as well.
  for (const MistakeCase& c : cases) {
    const std::string text = design_text(c);
    // A failure prints the design it was made from, so the line and column of a message can be
    // counted in the text.
    SCOPED_TRACE(text);
    // The text is handed over directly; "a.toml" serves as the name that the places in the
    // messages start with.
    const DesignReading reading = read_design(text, "a.toml", c.overrides);
    // The whole list is compared, so a second message about the same mistake, a lost one or a
    // change of order fails the case.
    EXPECT_EQ(reading.messages, c.messages);
    // A design is given exactly when there are no messages, so a caller may take either as the
    // sign of success.
    EXPECT_EQ(reading.design.has_value(), c.messages.empty());
  }
}

TEST(DesignMistakes, ADesignWithoutInjectorsSaysSo) {
  // No table exists to point to, so the message carries the file name without a line.
  EXPECT_EQ(read_design("[output]\nfluent = \"a\"\n", "a.toml").messages,
            (std::vector<std::string>{"a.toml: the design has no injector: give one [[injector]] table or more"}));
  // Single brackets make one table in TOML, where an array of tables is wanted. The header is the
  // third line of this text, hence 3:1, and the key x inside it brings no message of its own.
  EXPECT_EQ(read_design("[output]\nfluent = \"a\"\n[injector]\nx = 1\n", "a.toml").messages,
            (std::vector<std::string>{"a.toml:3:1: 'injector' must be tables: write [[injector]] above each"}));
}

}  // namespace
}  // namespace design
