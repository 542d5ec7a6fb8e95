// The key table: the README's reference is made from it, and every default it gives reads as
// a value of its key.
#include "design/design_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_reader.h"

namespace design {
namespace {

// Cuts out the part of the README from the opening marker through the end marker and its newline,
// which is the stretch key_reference_markdown() must give. Binary mode keeps the line endings as
// they are in the file.
std::string readme_block() {
  std::ifstream file(std::string(INJGEN_SOURCE_DIR) + "/README.md", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  // Only the start of the opening marker is searched for; the rest of that line is part of the
  // returned block and so is compared too.
  const std::string begin = "<!-- design keys:", end = "<!-- end of design keys -->\n";
  const std::size_t first = readme.find(begin), last = readme.find(end);
  // A file that could not be read or has lost a marker gives an empty block, which then differs
  // from the table and is reported as such.
  if (first == std::string::npos || last == std::string::npos) return "";
  return readme.substr(first, last + end.size() - first);
}

TEST(DesignKeys, TheReadmeReferenceIsTheTables) {
  const std::string expected = key_reference_markdown();
  const std::string written = readme_block();
  // On a difference the wanted block is written to the build directory, ready to be copied into
  // the README; the test does not change the README itself.
  if (written != expected) {
    const std::string made = std::string(INJGEN_BINARY_DIR) + "/design-keys.md";
    std::ofstream(made, std::ios::binary) << expected;
    ADD_FAILURE() << "README.md's design keys differ from the key table: the table as it is, for README.md, is in "
                  << made;
  }
}

// A design in which every key may be given: a disc with a power profile, a Rosin-Rammler
// spectrum and an OpenFOAM output.
const char* const every_key_usable = R"toml([output]
fluent = "a.inj"
openfoam = "p"
[openfoam]
duration = 1
time_step = 0.1
[[injector]]
name = "core"
centre = [0, 0, 0]
normal = [0, 0, 1]
diameter = 0.01
points = 100
mass_flow = 1
temperature = 300
density = 1000
velocity = { speed = 1, profile = "power" }
sizes = { distribution = "rosin-rammler", min = 1e-6, max = 1e-5, mean = 5e-6, spread = 2 }
)toml";

// Each default is put through the reader as an override, so it meets the same checks of type, unit
// and bounds as a value a user gives.
TEST(DesignKeys, EveryDefaultReadsAsAValueOfItsKey) {
  for (const DesignKey& key : design_keys()) {
    // A key without a default has nothing to try.
    if (key.default_value.empty()) continue;
    std::string path;
    // The section decides the path that --set expects: a key of the velocity table goes under
    // injector.core.velocity., where core is the name in the design above.
    switch (key.section) {
      case Section::output: path = "output."; break;
      case Section::openfoam: path = "openfoam."; break;
      case Section::injector: path = "injector.core."; break;
      case Section::velocity: path = "injector.core.velocity."; break;
      case Section::sizes: path = "injector.core.sizes."; break;
      case Section::composition: path = "injector.core.composition."; break;
    }
    const std::vector<std::string> overrides = {path + std::string(key.name) + "=" + std::string(key.default_value)};
    EXPECT_EQ(read_design(every_key_usable, "a.toml", overrides).messages, std::vector<std::string>{}) << overrides[0];
  }
}

// The three forms a range can take in words: both ends excluded, both ends included, and a lower
// end alone. The unit is repeated at both ends, and a key without one, such as digits, has bare
// numbers.
TEST(DesignKeys, BoundsReadAsWords) {
  const DesignKey& cone = *find_key(Section::velocity, "cone");
  EXPECT_EQ(bounds_text(cone.bounds, cone.unit), "above -90 deg and below 90 deg");
  const DesignKey& digits = *find_key(Section::output, "digits");
  EXPECT_EQ(bounds_text(digits.bounds, digits.unit), "from 5 to 9");
  const DesignKey& mass_flow = *find_key(Section::injector, "mass_flow");
  EXPECT_EQ(bounds_text(mass_flow.bounds, mass_flow.unit), "at least 0 kg/s");
}

}  // namespace
}  // namespace design
