// Preparing names for connection: trimming, the reserved device names, the full path and the
// status of a connection.
#include "textio/channels/connect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "target_platform.h"
#include "temp_dir.h"
#include "textio/channels/channel.h"
#include "textio/channels/channel_output.h"

namespace textio::detail {
namespace {

// Follows a file name on its way to a connection: blanks are trimmed, reserved device names are
// picked out, the full path is formed, and a channel is opened with a status. The first steps are
// tested as plain functions over tables. The last tests open real channels on files of a temporary
// directory and have to close them again, since channels are reached by number and not owned by
// the test.
TEST(TrimName, DropsLeadingBlanksAndTrailingBlanksAndZeroBytes) {
  // The strings with zero bytes are built with an explicit length, 9 for "p.txt" and the four
  // characters after it, as a plain literal would end at the first zero. Blanks inside a name
  // stay: "my file" is kept whole.
  const struct {
    std::string padded, trimmed;
  } cases[] = {
      {"params.txt", "params.txt"}, {"   p.txt   ", "p.txt"},    {std::string("p.txt\0\0 \0", 9), "p.txt"},
      {"          ", ""},           {std::string(10, '\0'), ""}, {"my file   ", "my file"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_name(c.padded.data(), c.padded.size()), c.trimmed) << c.padded;
}

// Letter case does not matter. Some names are still reserved with an extension (con.dat, nul.txt,
// com3.dat), others only when they stand alone (ERR, LINE, LPT2, CONOUT$). AUX and LINE are both
// reported as COM1, so the resulting name can differ from the one asked for.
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

// The expected path is an owned string because most rows build it at run time from the current
// directory.
struct FullPathCase {
  const char* name;
  std::string full;
};

TEST(FullPath, JoinsTheCurrentDirectoryAndFoldsPointsLexically) {
  if (test_support::on_windows) GTEST_SKIP() << "POSIX only: the Windows rules are the next test's";
  const std::string here = std::filesystem::current_path().string();
  // Directly below the root the parent is "/", which already ends in a separator; the row for
  // "../p.txt" then uses an empty text, so that it expects "/p.txt" and not "//p.txt".
  const std::string parent = std::filesystem::current_path().parent_path().string();
  const FullPathCase cases[] = {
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

TEST(FullPath, TheSystemsOwnRulesOnWindows) {
  if (!test_support::on_windows) GTEST_SKIP() << "Windows only: drives and both separators";
  const std::string here = std::filesystem::current_path().string();
  const std::string parent = std::filesystem::current_path().parent_path().string();
  // The first two characters are the drive, such as "C:", which presumes that the tests run in a
  // directory on a lettered drive. With it, "\x\..\..\y" is expected as "C:\y": a step up from the
  // root stays at the root.
  const std::string drive = here.substr(0, 2);
  const FullPathCase cases[] = {
      {"p.txt", here + "\\p.txt"},
      // Both separators, and the full path has the system's own.
      {"./p.txt", here + "\\p.txt"},
      {"a//b/./c", here + "\\a\\b\\c"},
      {"missing\\..\\p.txt", here + "\\p.txt"},
      {"..\\p.txt", parent + "\\p.txt"},
      {".\\_origin.dat", here + "\\_origin.dat"},
      // Rooted on the current drive; a drive of its own is kept.
      {"\\x\\..\\..\\y", drive + "\\y"},
      {"C:\\runs\\..\\inj.dat", "C:\\inj.dat"},
      {"C:/runs/inj.dat", "C:\\runs\\inj.dat"},
      {"sub/", here + "\\sub\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::full_path(c.name), c.full) << c.name;
}

// The disposition of a status: "old" needs the file, "unknown" creates it empty.
class ConnectingByStatus : public ::testing::Test {
 protected:
  // GoogleTest calls this before it destroys the fixture, so the channels are closed before the
  // directory is removed; Windows would not delete a file still open. It also cleans up when an
  // ASSERT leaves a test with a channel connected.
  void TearDown() override { close_all_channels(); }

  // GoogleTest builds a new fixture for each test, so each starts with an empty directory.
  test_support::TempDir directory;
};

TEST_F(ConnectingByStatus, OldRequiresTheFileWithoutRegardToCaseOrTrailingBlanks) {
  for (const char* status : {"old", "OLD", "Old  "}) {
    SCOPED_TRACE(status);
    const std::string name = directory.file("absent.txt");
    Channel& parameters = channel(ChannelNumber::parameter_file);
    // The status is matched whatever its case and trailing blanks; were "Old  " not recognized as
    // "old", the failure might not be not_found.
    EXPECT_EQ(open_channel(parameters, name.data(), name.size(), status).failure, platform::OpenFailure::not_found);
    EXPECT_FALSE(parameters.connected());
    EXPECT_EQ(parameters.file_name, name);  // for the report
    // A refused connection must leave no file behind, which would also let the next status in the
    // loop find one.
    EXPECT_FALSE(directory.exists("absent.txt"));
  }
}

TEST_F(ConnectingByStatus, UnknownCreatesTheFileEmpty) {
  int made = 0;
  for (const char* status : {"unknown", "UNKNOWN", "Unknown   "}) {
    SCOPED_TRACE(status);
    // A new name per round (new1.dat, new2.dat, new3.dat) makes sure that the status meets a file
    // that does not exist yet.
    const std::string name = directory.file("new" + std::to_string(++made) + ".dat");
    Channel& injection = channel(ChannelNumber::injection_file);
    ASSERT_TRUE(open_channel(injection, name.data(), name.size(), status).ok());
    EXPECT_TRUE(injection.connected() && injection.disk_file());
    EXPECT_EQ(std::filesystem::file_size(name), 0u);
    // Detaching frees the channel for the next round, which connects the same one again; 0 is the
    // result expected of a close without error.
    EXPECT_EQ(detach_channel(injection), 0);
  }
}

}  // namespace
}  // namespace textio::detail
