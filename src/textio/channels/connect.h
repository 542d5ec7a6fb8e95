// Connecting a file channel to a file or device by name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace textio {

struct Channel;

// The outcome of a connection: success, or the reason the platform gave for refusing it.
struct ConnectStatus {
  platform::OpenFailure failure = platform::OpenFailure::none;
  int native_error = 0;  // the operating system's code of the refusal, 0 when it left none

  bool ok() const { return failure == platform::OpenFailure::none; }
};

// Connects `channel` to the file named by the `name_length` characters of `name` (blank- or
// zero-padded). `status` is "old" (the file must exist) or "unknown" (created when missing),
// without regard to case or trailing blanks. Reserved device names connect to the standard
// streams or to devices (a device that does not exist is no such device); other names are
// resolved to a full path. Either way the channel's file name is set, also when the
// connection is refused, so that a report can show it.
ConnectStatus open_channel(Channel& channel, const char* name, std::size_t name_length, std::string_view status);

// The name a connection uses: without its leading blanks and its trailing blanks and zero bytes.
std::string trim_name(const char* name, std::size_t name_length);

namespace detail {

// What a reserved device name stands for.
enum class DeviceKind { none, standard_output, standard_input, standard_error, device };

struct ReservedName {
  DeviceKind kind = DeviceKind::none;
  std::string name;  // the channel's name: "CON", "NUL", "COM1" (also for AUX and LINE), ...
};

// The reserved device meaning of a trimmed name, compared without regard to case; a name with
// a point is compared by its part before the last point, and keeps a device meaning only for
// the devices that allow a part after the point.
ReservedName reserved_device_name(std::string_view trimmed_name);

}  // namespace detail
}  // namespace textio
