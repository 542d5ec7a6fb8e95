// Preparing names for connection: trimming, the reserved device names, the full path and the
// status of a connection.
#include "textio/connect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/platform.h"
#include "textio/channel.h"

namespace textio::detail {
namespace {

TEST(TrimName, DropsLeadingBlanksAndTrailingBlanksAndZeroBytes) {
  const struct {
    std::string padded, trimmed;
  } cases[] = {
      {"params.txt", "params.txt"},
      {"   p.txt   ", "p.txt"},
      {std::string("p.txt\0\0 \0", 9), "p.txt"},
      {"          ", ""},
      {std::string(10, '\0'), ""},
      {"my file   ", "my file"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_name(c.padded.data(), c.padded.size()), c.trimmed) << c.padded;
}

TEST(ReservedDeviceName, TableWithAndWithoutAPartAfterThePoint) {
  const struct {
    const char* name;
    DeviceKind kind;
    const char* channel_name;
  } cases[] = {
      {"CON", DeviceKind::standard_output, "CON"},
      {"con.dat", DeviceKind::standard_output, "CON"},
      {"CONOUT$", DeviceKind::standard_output, "CONOUT$"},
      {"conout$.txt", DeviceKind::none, ""},
      {"user", DeviceKind::standard_output, "USER"},
      {"CONIN$", DeviceKind::standard_input, "CONIN$"},
      {"Err", DeviceKind::standard_error, "ERR"},
      {"err.log", DeviceKind::none, ""},
      {"NUL", DeviceKind::device, "NUL"},
      {"nul.txt", DeviceKind::device, "NUL"},
      {"PRN", DeviceKind::device, "PRN"},
      {"AUX", DeviceKind::device, "COM1"},
      {"aux.x", DeviceKind::device, "COM1"},
      {"LINE", DeviceKind::device, "COM1"},
      {"line.x", DeviceKind::none, ""},
      {"com3.dat", DeviceKind::device, "COM3"},
      {"LPT2", DeviceKind::device, "LPT2"},
      {"lpt2.txt", DeviceKind::none, ""},
      // Compared by the part before the last point.
      {"nul.a.b", DeviceKind::none, ""},
      {"COM5", DeviceKind::none, ""},
      {"console", DeviceKind::none, ""},
      {"inj.dat", DeviceKind::none, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReservedName reserved = reserved_device_name(c.name);
    EXPECT_EQ(reserved.kind, c.kind);
    EXPECT_EQ(reserved.name, c.channel_name);
  }
}

TEST(FullPath, JoinsTheCurrentDirectoryAndFoldsPointsLexically) {
  const std::string here = std::filesystem::current_path().string();
  const std::string parent = std::filesystem::current_path().parent_path().string();
  const struct {
    const char* name;
    std::string full;
  } cases[] = {
      {"p.txt", here + "/p.txt"},
      {"./p.txt", here + "/p.txt"},
      {"a//b/./c", here + "/a/b/c"},
      // Folded by the text alone: "missing" need not exist, and a link there is not followed.
      {"missing/../p.txt", here + "/p.txt"},
      {"../p.txt", (parent == "/" ? "" : parent) + "/p.txt"},
      {"/x/../../y", "/y"},
      {"/", "/"},
      {"/..", "/"},
      // A trailing separator still names a directory.
      {"sub/", here + "/sub/"},
      // The backslash is an ordinary character of a name here.
      {".\\_origin.dat", here + "/.\\_origin.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::full_path(c.name), c.full) << c.name;
}

// Connecting ends the process on failure, so each case runs in a child of its own.
class ConnectStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = std::filesystem::temp_directory_path() / ("injgen-connect-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }
  std::string file(const char* name) const { return (directory / name).string(); }

  std::filesystem::path directory;
};

TEST_F(ConnectStatus, OldRequiresTheFileWithoutRegardToCaseOrTrailingBlanks) {
  for (const char* status : {"old", "OLD", "Old  "}) {
    SCOPED_TRACE(status);
    const std::string name = file("absent.txt");
    EXPECT_EXIT(connect_channel(channel(parameter_channel), name.data(), name.size(), status),
                ::testing::ExitedWithCode(29), "file not found, unit 10, file " + name);
  }
}

TEST_F(ConnectStatus, UnknownCreatesTheFileEmpty) {
  int made = 0;
  for (const char* status : {"unknown", "UNKNOWN", "Unknown   "}) {
    SCOPED_TRACE(status);
    const std::string name = file(("new" + std::to_string(++made) + ".dat").c_str());
    EXPECT_EXIT(
        {
          connect_channel(channel(injection_channel), name.data(), name.size(), status);
          const bool connected = channel(injection_channel).connected && channel(injection_channel).disk_file;
          std::exit(connected && std::filesystem::file_size(name) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace textio::detail
