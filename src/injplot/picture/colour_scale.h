// The colours of a density view: a sequential scale that stays readable in grey and for readers
// with a colour vision deficiency (viridis).
#pragma once

#include <string>

namespace injplot {

// The colour at `t` from 0 (dark blue-violet) to 1 (yellow), as "#rrggbb"; t is clamped.
std::string colour_at(double t);

// The level, from 0 to levels - 1, of `value` on a scale from 0 to `top` (> 0).
int colour_level(double value, double top, int levels);

// The colour of a level: that at the middle of its share of the scale.
std::string level_colour(int level, int levels);

}  // namespace injplot
