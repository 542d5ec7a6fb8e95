// The name of the origin file, derived from the name of the injection file.
#include "generator/companion_file_name.h"

#include <algorithm>
#include <string_view>

namespace generator {

FileName companion_file_name(const char (&output_name)[file_name_length]) {
  constexpr std::string_view suffix = "_origin.dat";
  const std::string_view name(output_name, file_name_length);
  const std::size_t point = name.find('.');
  const std::size_t stem_length = point == std::string_view::npos ? 0 : point;

  FileName companion;
  companion.fill(' ');
  auto end = std::copy_n(name.begin(), stem_length, companion.begin());
  const std::size_t room = static_cast<std::size_t>(companion.end() - end);
  std::copy_n(suffix.begin(), std::min(room, suffix.size()), end);
  return companion;
}

}  // namespace generator
