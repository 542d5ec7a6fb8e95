// The units a file's values are told in: none, as the file carries none, or SI where asked for.
#pragma once

#include <string>
#include <string_view>

namespace injplot {

enum class Units { none, si };

// The SI unit of the field `name` (any letter case): m for x, y, z and diameter (d), m/s for u,
// v and w, K for temperature (T), kg/s for a mass flow (mDot), kg/m^3 for rho, J/(kg K) for cp;
// empty for any other field and without units.
std::string unit_of(std::string_view name, Units units);

// `text` followed by `between` (a blank) and `unit`, or `text` alone when the unit is empty.
std::string with_unit(const std::string& text, const std::string& unit, const char* between = " ");

// The unit of a mass flow per unit area ("kg/(s m^2)"), or of points per unit area when the file
// has no mass flow; empty without units.
std::string density_unit(bool mass_flow, Units units);

}  // namespace injplot
