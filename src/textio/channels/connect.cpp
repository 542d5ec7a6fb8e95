// Connecting a file channel to a file or device by name.
#include "textio/channels/connect.h"

#include <array>
#include <cctype>

#include "platform/platform.h"
#include "textio/channels/channel.h"

namespace textio {
namespace detail {
namespace {

// Turns a caller's name into a connection of a channel. The name is trimmed and looked up among
// the reserved names, which lead to a standard stream or a device; a name without such a meaning
// is resolved to a full path and opened as a file. Success ends in attach_standard_stream or
// attach_channel, while a refusal returns a status and leaves only the file name set. The channel
// must be unconnected on entry, since attaching replaces its handle without closing it.
struct ReservedEntry {
  std::string_view name;
  // With true, NUL.txt still means the device; with false, LPT1.txt is an ordinary file.
  bool allows_part_after_point;
  DeviceKind kind;
  // Becomes the channel's file name and, for a device, is what device_path looks up, so an alias
  // opens the port it stands for.
  std::string_view channel_name;
};

// Each name appears once, so the lookup can stop at its first match and the order of entries has
// no effect.
constexpr std::array reserved_names{
    ReservedEntry{"CON", true, DeviceKind::standard_output, "CON"},
    ReservedEntry{"CONOUT$", false, DeviceKind::standard_output, "CONOUT$"},
    ReservedEntry{"USER", false, DeviceKind::standard_output, "USER"},
    ReservedEntry{"CONIN$", false, DeviceKind::standard_input, "CONIN$"},
    ReservedEntry{"ERR", false, DeviceKind::standard_error, "ERR"},
    ReservedEntry{"NUL", true, DeviceKind::device, "NUL"},
    ReservedEntry{"PRN", true, DeviceKind::device, "PRN"},
    ReservedEntry{"COM1", true, DeviceKind::device, "COM1"},
    ReservedEntry{"COM2", true, DeviceKind::device, "COM2"},
    ReservedEntry{"COM3", true, DeviceKind::device, "COM3"},
    ReservedEntry{"COM4", true, DeviceKind::device, "COM4"},
    ReservedEntry{"AUX", true, DeviceKind::device, "COM1"},
    ReservedEntry{"LINE", false, DeviceKind::device, "COM1"},
    ReservedEntry{"LPT1", false, DeviceKind::device, "LPT1"},
    ReservedEntry{"LPT2", false, DeviceKind::device, "LPT2"},
    ReservedEntry{"LPT3", false, DeviceKind::device, "LPT3"},
    ReservedEntry{"LPT4", false, DeviceKind::device, "LPT4"},
};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative values, which a plain char may hold for bytes above 127;
    // hence the casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

ReservedName reserved_device_name(std::string_view trimmed_name) {
  // Only the last point splits the name: "con.txt" is compared as "con" and matches, "nul.tar.gz"
  // as "nul.tar" and does not. A directory in front is not removed, so it prevents a match too.
  std::size_t point = trimmed_name.rfind('.');
  bool has_point = point != std::string_view::npos;
  std::string_view compared = has_point ? trimmed_name.substr(0, point) : trimmed_name;
  for (const ReservedEntry& entry : reserved_names) {
    if (!equal_ignoring_case(compared, entry.name)) continue;
    if (has_point && !entry.allows_part_after_point) return {};
    return ReservedName{entry.kind, std::string(entry.channel_name)};
  }
  return {};
}

}  // namespace detail

std::string trim_name(const char* name, std::size_t name_length) {
  std::size_t begin = 0;
  // For two blanks, "run.dat", a blank and two zero bytes, length 12, begin stops at 2 and end at
  // 9, leaving 7 characters. A name of blanks alone gives an empty string.
  std::size_t end = name_length;
  while (begin < end && name[begin] == ' ') ++begin;
  while (end > begin && (name[end - 1] == ' ' || name[end - 1] == '\0')) --end;
  return std::string(name + begin, end - begin);
}

namespace {

constexpr std::size_t longest_full_path = 256;

platform::Disposition disposition_for(std::string_view status) {
  while (!status.empty() && status.back() == ' ') status.remove_suffix(1);
  std::string lower;
  for (char c : status) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "OLD  " opens an existing file only; every other status, even an empty one, allows creation.
  return lower == "old" ? platform::Disposition::open_existing : platform::Disposition::open_or_create;
}

ConnectStatus status_of(const platform::OpenResult& opened) {
  return ConnectStatus{opened.failure, opened.native_error};
}

constexpr ConnectStatus no_such_device{platform::OpenFailure::no_such_device, 0};

// The parameter file is read; every other file channel is written.
platform::FileUse use_of(const Channel& channel) {
  return channel.number == ChannelNumber::parameter_file ? platform::FileUse::read : platform::FileUse::written;
}

}  // namespace

ConnectStatus open_channel(Channel& channel, const char* name, std::size_t name_length, std::string_view status) {
  std::string trimmed = trim_name(name, name_length);

  // Looked up before full_path, because a directory put in front would hide a reserved name.
  detail::ReservedName reserved = detail::reserved_device_name(trimmed);
  switch (reserved.kind) {
    case detail::DeviceKind::standard_output:
      attach_standard_stream(channel, reserved.name, platform::StandardStream::output);
      return {};
    case detail::DeviceKind::standard_input:
      attach_standard_stream(channel, reserved.name, platform::StandardStream::input);
      return {};
    case detail::DeviceKind::standard_error:
      attach_standard_stream(channel, reserved.name, platform::StandardStream::error);
      return {};
    case detail::DeviceKind::device: {
      // A device without an equivalent on this platform (the serial and printer names on
      // POSIX) leaves the name an ordinary file name.
      std::string device = platform::device_path(reserved.name);
      if (device.empty()) break;
      // A device is never created: a missing one is no such device.
      channel.file_name = reserved.name;
      platform::OpenResult opened = platform::open_file(device, platform::Disposition::open_existing, use_of(channel));
      if (opened.failure == platform::OpenFailure::not_found) return no_such_device;
      if (opened.failure != platform::OpenFailure::none) return status_of(opened);
      attach_channel(channel, reserved.name, opened);
      return {};
    }
    case detail::DeviceKind::none: break;
  }

  // Refused without asking the platform, hence native error 0; clearing the name keeps a report
  // from showing an earlier one.
  if (trimmed.empty()) {
    channel.file_name.clear();
    return ConnectStatus{platform::OpenFailure::not_found, 0};
  }
  platform::Disposition disposition = disposition_for(status);
  std::string file_name = platform::full_path(trimmed);
  // A path of 256 characters is still used; one of 257, or one that could not be resolved, falls
  // back to the name as given.
  if (file_name.empty() || file_name.size() > longest_full_path) file_name = trimmed;
  channel.file_name = file_name;
  // An output that is the file standard output or standard error already is (`>> log.txt`) is
  // written through that stream: reopened, it would be written from its start and cut.
  if (disposition == platform::Disposition::open_or_create) {
    const platform::FileIdentity identity = platform::file_status(file_name).identity;
    // Output is tried first, so it is the stream used when both lead to the same file.
    for (const auto stream : {platform::StandardStream::output, platform::StandardStream::error}) {
      if (identity.same_as(platform::handle_identity(platform::standard_handle(stream)))) {
        attach_standard_stream(channel, file_name, stream);
        return {};
      }
    }
  }
  platform::OpenResult opened = platform::open_file(file_name, disposition, use_of(channel));
  // Returning before attach_channel leaves the channel unconnected, with its file name already set
  // for the report.
  if (opened.failure != platform::OpenFailure::none) return status_of(opened);
  attach_channel(channel, file_name, opened);
  return {};
}

}  // namespace textio
