// Connecting a file channel to a file or device by name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textio {

struct Channel;

// Connects `channel` to the file named by the `name_length` characters of `name` (blank- or
// zero-padded). `status` is "old" (the file must exist) or "unknown" (created when missing),
// without regard to case or trailing blanks. Reserved device names connect to the standard
// streams or to devices; other names are resolved to a full path, which reports show.
// Returns only on success; a refusal ends the run with 29, 9, 42, 43 or 30.
void connect_channel(Channel& channel, const char* name, std::size_t name_length, std::string_view status);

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

// The name without its leading blanks and its trailing blanks and zero bytes.
std::string trim_name(const char* name, std::size_t name_length);

}  // namespace detail
}  // namespace textio
