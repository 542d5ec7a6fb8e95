// Fuzz target: preparing a name for connection: trimming, the reserved device names, the
// device files and the full path, for any bytes (zero bytes and very long names included).
//
// Input: the name's bytes, as a blank- or zero-padded name field of that length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/platform.h"
#include "textio/channels/connect.h"

namespace fuzz {
namespace {

using textio::detail::DeviceKind;
using textio::detail::ReservedName;

std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

void check_trimmed(std::string_view field, const std::string& trimmed) {
  // The field is blanks, the name, then blanks and zero bytes.
  const std::size_t begin = field.find_first_not_of(' ');
  const bool well_cut =
      begin == std::string_view::npos
          ? trimmed.empty()
          : field.substr(begin, trimmed.size()) == trimmed &&
                field.substr(begin + trimmed.size()).find_first_not_of(std::string_view(" \0", 2)) ==
                    std::string_view::npos &&
                (trimmed.empty() || (trimmed.front() != ' ' && trimmed.back() != ' ' && trimmed.back() != '\0'));
  if (!well_cut) fail("trim_name of " + shown(field) + " is " + shown(trimmed));
  if (textio::trim_name(trimmed.data(), trimmed.size()) != trimmed) {
    fail("trim_name is not idempotent on " + shown(trimmed));
  }
}

// The reserved names by the table: compared without regard to case, a name with a point by
// its part before the last point, which only some names allow.
ReservedName expected_reserved(std::string_view name) {
  struct Entry {
    const char* name;
    bool part_after_point;
    DeviceKind kind;
    const char* channel_name;
  };
  static const Entry table[] = {
      {"CON", true, DeviceKind::standard_output, "CON"},
      {"CONOUT$", false, DeviceKind::standard_output, "CONOUT$"},
      {"USER", false, DeviceKind::standard_output, "USER"},
      {"CONIN$", false, DeviceKind::standard_input, "CONIN$"},
      {"ERR", false, DeviceKind::standard_error, "ERR"},
      {"NUL", true, DeviceKind::device, "NUL"},
      {"PRN", true, DeviceKind::device, "PRN"},
      {"COM1", true, DeviceKind::device, "COM1"},
      {"COM2", true, DeviceKind::device, "COM2"},
      {"COM3", true, DeviceKind::device, "COM3"},
      {"COM4", true, DeviceKind::device, "COM4"},
      {"AUX", true, DeviceKind::device, "COM1"},
      {"LINE", false, DeviceKind::device, "COM1"},
      {"LPT1", false, DeviceKind::device, "LPT1"},
      {"LPT2", false, DeviceKind::device, "LPT2"},
      {"LPT3", false, DeviceKind::device, "LPT3"},
      {"LPT4", false, DeviceKind::device, "LPT4"},
  };
  const std::size_t point = name.rfind('.');
  const std::string compared = ascii_upper(point == std::string_view::npos ? name : name.substr(0, point));
  for (const Entry& entry : table) {
    if (compared != entry.name) continue;
    if (point != std::string_view::npos && !entry.part_after_point) return {};
    return ReservedName{entry.kind, entry.channel_name};
  }
  return {};
}

// The file a device name opens here: the null device alone, the serial and printer names being
// ordinary file names.
std::string expected_device_path(const std::string& device) { return device == "NUL" ? "/dev/null" : ""; }

void check_reserved(const std::string& trimmed) {
  const ReservedName reserved = textio::detail::reserved_device_name(trimmed);
  const ReservedName expected = expected_reserved(trimmed);
  if (reserved.kind != expected.kind || reserved.name != expected.name) {
    fail("reserved_device_name of " + shown(trimmed) + " is " + shown(reserved.name) + ", not " + shown(expected.name));
  }
  for (const std::string& variant : {ascii_upper(trimmed), ascii_lower(trimmed)}) {
    const ReservedName other = textio::detail::reserved_device_name(variant);
    if (other.kind != reserved.kind || other.name != reserved.name) {
      fail("reserved_device_name depends on case: " + shown(trimmed) + " against " + shown(variant));
    }
  }
  if (reserved.kind == DeviceKind::device &&
      platform::device_path(reserved.name) != expected_device_path(reserved.name)) {
    fail("device_path of " + reserved.name + " is " + shown(platform::device_path(reserved.name)));
  }
}

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The name made absolute against the current directory, "." and ".." folded by the text alone,
// "/" between components only, and a trailing "/" kept.
std::string expected_full_path(const std::string& directory, std::string_view name) {
  const std::string joined = name.starts_with('/') ? std::string(name) : directory + "/" + std::string(name);
  std::vector<std::string_view> kept;
  for (const std::string_view part : components(joined)) {
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (!part.empty() && part != ".") {
      kept.push_back(part);
    }
  }
  std::string path;
  for (const std::string_view part : kept) path += "/" + std::string(part);
  if (path.empty() || joined.ends_with('/')) path += '/';
  return path;
}

void check_full_path(const std::string& name) {
  static const std::string directory = std::filesystem::current_path().string();
  const std::string full = platform::full_path(name);
  if (full != expected_full_path(directory, name)) {
    fail("full_path of " + shown(name) + " is " + shown(full) + ", not " + shown(expected_full_path(directory, name)));
  }
  // What every full path is: absolute, with no empty, "." or ".." component, and a fixed point.
  require(full.starts_with('/'), "a full path does not start at the root");
  const std::vector<std::string_view> parts = components(std::string_view(full).substr(1));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    if ((parts[i].empty() && !last) || parts[i] == "." || parts[i] == "..") {
      fail("full path " + shown(full) + " has an empty, \".\" or \"..\" component");
    }
  }
  if (platform::full_path(full) != full) fail("full_path is not idempotent on " + shown(full));
  // A relative name that never climbs stays below the current directory.
  const std::vector<std::string_view> name_parts = components(name);
  const bool climbs = std::find(name_parts.begin(), name_parts.end(), "..") != name_parts.end();
  if (!name.starts_with('/') && !climbs && !full.starts_with(directory == "/" ? "/" : directory + "/") &&
      full != directory) {
    fail("full path " + shown(full) + " of relative " + shown(name) + " is not below " + shown(directory));
  }
}

}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fuzz;
  const std::string_view field(reinterpret_cast<const char*>(data), size);
  const std::string trimmed = textio::trim_name(field.data(), field.size());
  check_trimmed(field, trimmed);
  check_reserved(trimmed);
  if (!trimmed.empty()) check_full_path(trimmed);
  // Whatever the bytes, untrimmed ones too, the full path is formed without a fault.
  check_full_path(std::string(field));
  return 0;
}
