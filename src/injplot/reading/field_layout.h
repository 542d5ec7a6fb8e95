// Which field of an injection record holds what: found by name in the file's header.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace injplot {

struct FieldLayout {
  std::vector<std::string> names;           // in record order, as the header spells them
  std::array<std::size_t, 3> coordinate{};  // the fields of x, y and z
  std::optional<std::size_t> mass_flow;     // the mass flow per point, when a field names it
  std::optional<std::size_t> diameter;      // the particles' diameter, when a field names it
  bool from_header = true;                  // false: the file has no header (see standard_layout)
};

// The layout a header names. x, y and z are found whatever their letter case and place; the
// mass flow is the field named mass-flow, mass_flow, massflow or flow-rate (any case). Returns
// an error text (empty on success) when x, y or z is missing or a name stands twice.
std::string layout_from_header(const std::vector<std::string_view>& names, FieldLayout& layout);

// True when `lower` (a field name in lower case) names the mass flow per point.
bool names_mass_flow(const std::string& lower);

// True when `lower` (a field name in lower case) names the particles' diameter: d or diameter.
bool names_diameter(const std::string& lower);

// The layout of a file without a header: the solver's own order, x y z u v w diameter
// temperature mass-flow, for the first `count` fields; fields beyond the ninth are "field 10"...
// `count` must be at least 3.
FieldLayout standard_layout(std::size_t count);

}  // namespace injplot
