// The origin file's name, derived from the first point of the injection file's name.
#include "generator/companion_file_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace generator {
namespace {

std::string companion_of(const std::string& output_name) {
  char padded[file_name_length];
  std::memset(padded, ' ', sizeof padded);
  // A blank-padded field of fixed length, not a string: no zero byte ends it.
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  std::memcpy(padded, output_name.data(), std::min(output_name.size(), sizeof padded));
  const FileName name = companion_file_name(padded);
  std::string text(name.data(), name.size());
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(CompanionFileName, StemBeforeTheFirstPoint) {
  const struct {
    std::string output_name, companion;
  } cases[] = {
      {"inj.dat", "inj_origin.dat"},
      {"runs.2\\inj.dat", "runs_origin.dat"},
      {".\\runs\\inj.dat", "_origin.dat"},
      {"..\\inj.dat", "_origin.dat"},
      {"noextension", "_origin.dat"},
      {"a.b.c", "a_origin.dat"},
      {"", "_origin.dat"},
      // A point at position 40 leaves a 39-character stem and room for six characters.
      {std::string(39, 'x') + ".dat", std::string(39, 'x') + "_origi"},
      {std::string(44, 'x') + ".", std::string(44, 'x') + "_"},
  };
  for (const auto& c : cases) EXPECT_EQ(companion_of(c.output_name), c.companion) << c.output_name;
}

TEST(CompanionFileName, IsBlankPaddedToFullLength) {
  char name[file_name_length];
  std::memset(name, ' ', sizeof name);
  std::memcpy(name, "inj.dat", 7);  // NOLINT(bugprone-not-null-terminated-result): a blank-padded field
  const FileName companion = companion_file_name(name);
  EXPECT_EQ(std::string(companion.data(), companion.size()), "inj_origin.dat" + std::string(31, ' '));
}

TEST(CompanionFileName, ZeroBytesAreNoPoint) {
  // An output name that was never read holds zero bytes, not blanks.
  char name[file_name_length] = {};
  const FileName companion = companion_file_name(name);
  EXPECT_EQ(std::string(companion.data(), 11), "_origin.dat");
}

// Beside a name given on the command line only its last extension goes, so that the names of a
// sweep keep an origin file each; its folder part stays as it is.
TEST(CompanionFileName, BesideANameOnTheCommandLine) {
  const struct {
    std::string output_name, origin;
  } cases[] = {
      {"inj.dat", "inj_origin.dat"},
      {"inj", "inj_origin.dat"},
      {"inj.", "inj_origin.dat"},
      {"inj.DAT", "inj_origin.dat"},
      {"disc_D0.01.dat", "disc_D0.01_origin.dat"},
      {"run.v2.dat", "run.v2_origin.dat"},
      {".inj", ".inj_origin.dat"},  // a point that begins the name begins no extension
      {"runs.2/inj.dat", "runs.2/inj_origin.dat"},
      {"runs.2/inj", "runs.2/inj_origin.dat"},
      {"runs.2/", "runs.2/_origin.dat"},
      {"", "_origin.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(origin_file_name_beside(c.output_name), c.origin) << c.output_name;
}

}  // namespace
}  // namespace generator
