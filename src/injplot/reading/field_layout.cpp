// Which field of an injection record holds what: found by name in the file's header.
#include "injplot/reading/field_layout.h"

#include <algorithm>

namespace injplot {
namespace {

// Decides which field of a record is which, by name or by position. layout_from_header compares
// the names in lower case but keeps them as spelled, and uses names_mass_flow and names_diameter
// to find the optional fields. standard_layout needs no names and goes by the number of fields
// alone. Both fill a FieldLayout whose indices point into a record's values.
std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

}  // namespace

bool names_mass_flow(const std::string& lower) {
  return lower == "mass-flow" || lower == "mass_flow" || lower == "massflow" || lower == "flow-rate" ||
         lower == "flow_rate";
}

bool names_diameter(const std::string& lower) { return lower == "d" || lower == "diameter"; }

std::string layout_from_header(const std::vector<std::string_view>& names, FieldLayout& layout) {
  layout = FieldLayout{};
  constexpr std::size_t missing = static_cast<std::size_t>(-1);
  std::array<std::size_t, 3> coordinate{missing, missing, missing};
  std::vector<std::string> lowered;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string lower = lower_case(names[i]);
    if (std::find(lowered.begin(), lowered.end(), lower) != lowered.end()) {
      return "the header names the field " + std::string(names[i]) + " twice";
    }
    lowered.push_back(lower);
    // Copies the name, so the layout stays valid after the text behind the views is gone.
    layout.names.emplace_back(names[i]);
    if (lower.size() == 1 && lower[0] >= 'x' && lower[0] <= 'z') coordinate[lower[0] - 'x'] = i;
    // The first name that fits wins; with both mass-flow and flow-rate present, the later one is
    // an ordinary field.
    if (names_mass_flow(lower) && !layout.mass_flow) layout.mass_flow = i;
    if (names_diameter(lower) && !layout.diameter) layout.diameter = i;
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (coordinate[axis] == missing) {
      return std::string("the header names no field ") + static_cast<char>('x' + axis) + " (a header needs x, y and z)";
    }
  }
  layout.coordinate = coordinate;
  return "";
}

FieldLayout standard_layout(std::size_t count) {
  static const char* const standard[] = {"x", "y", "z", "u", "v", "w", "diameter", "temperature", "mass-flow"};
  FieldLayout layout;
  layout.from_header = false;
  for (std::size_t i = 0; i < count; ++i) {
    // Names count from 1, so index 9 becomes "field 10".
    layout.names.push_back(i < std::size(standard) ? standard[i] : "field " + std::to_string(i + 1));
  }
  layout.coordinate = {0, 1, 2};
  // Index 6 exists only from seven fields on, and index 8 from nine. A record of 7 numbers thus
  // has a diameter but no mass flow.
  if (count >= 7) layout.diameter = 6;
  if (count >= 9) layout.mass_flow = 8;
  return layout;
}

}  // namespace injplot
