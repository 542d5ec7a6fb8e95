// The units a file's values are told in: none, as the file carries none, or SI where asked for.
#include "injplot/reading/units.h"

#include <algorithm>

#include "injplot/reading/field_layout.h"

namespace injplot {

std::string unit_of(std::string_view name, Units units) {
  if (units == Units::none) return "";
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  // The names of the injection files' fields, and the short ones of the OpenFOAM and CSV tables.
  if (lower == "x" || lower == "y" || lower == "z" || lower == "diameter" || lower == "d") return "m";
  if (lower == "u" || lower == "v" || lower == "w") return "m/s";
  if (lower == "temperature" || lower == "t") return "K";
  if (names_mass_flow(lower) || lower == "mdot") return "kg/s";
  if (lower == "rho") return "kg/m^3";
  if (lower == "cp") return "J/(kg K)";
  return "";
}

std::string with_unit(const std::string& text, const std::string& unit, const char* between) {
  return unit.empty() ? text : text + between + unit;
}

std::string density_unit(bool mass_flow, Units units) {
  if (units == Units::none) return "";
  return mass_flow ? "kg/(s m^2)" : "1/m^2";
}

}  // namespace injplot
