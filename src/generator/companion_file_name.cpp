// The name of the origin file, derived from the name of the injection file.
#include "generator/companion_file_name.h"

#include <algorithm>
#include <string_view>

#include "platform/platform.h"

namespace generator {
namespace {

constexpr std::string_view origin_suffix = "_origin.dat";

}  // namespace

FileName companion_file_name(const char (&output_name)[file_name_length]) {
  const std::string_view name(output_name, file_name_length);
  const std::size_t point = name.find('.');
  const std::size_t stem_length = point == std::string_view::npos ? 0 : point;

  FileName companion;
  companion.fill(' ');
  auto end = std::copy_n(name.begin(), stem_length, companion.begin());
  const std::size_t room = static_cast<std::size_t>(companion.end() - end);
  std::copy_n(origin_suffix.begin(), std::min(room, origin_suffix.size()), end);
  return companion;
}

std::string origin_file_name_beside(std::string_view output_name) {
  const std::size_t directory = platform::directory_part_length(output_name);
  const std::string_view last_component = output_name.substr(directory);
  std::string name(output_name.substr(0, directory));
  // Only the last extension goes: a sweep's disc_D0.01.dat and disc_D0.02.dat keep their own
  // origin files. A point that begins the name (".inj") begins no extension.
  const std::size_t extension = last_component.rfind('.');
  name += extension == std::string_view::npos || extension == 0 ? last_component : last_component.substr(0, extension);
  name += origin_suffix;
  return name;
}

}  // namespace generator
