// Preparing names for connection: trimming and the reserved device names.
#include "textio/connect.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace textio::detail
