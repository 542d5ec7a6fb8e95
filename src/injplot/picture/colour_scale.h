// The colours of a density view: a diverging scale about the nominal flux, blue below it and red
// above it (ColorBrewer's RdBu), which stays readable for readers with a colour vision
// deficiency; and the greys of the share of repeated points.
#pragma once

#include <string>

namespace injplot {

// The level, from 0 to 2 * half_levels, of a deviation `share` (0.05 for 5 % above) on a scale
// that spans -range to +range: level half_levels holds the deviations within half a level of 0,
// so that a uniform file is one colour; a deviation beyond the range takes the end level.
int deviation_level(double share, double range, int half_levels);

// The colour of a level, as "#rrggbb": the neutral grey in the middle, darker blue below, darker
// red above.
std::string deviation_colour(int level, int half_levels);

// The grey of a share from 0 (white) to 1 (black), in `levels` steps: the level of `share`, and
// its colour.
int share_level(double share, int levels);
std::string share_colour(int level, int levels);

}  // namespace injplot
