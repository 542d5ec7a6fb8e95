// The colours of a density view: a sequential scale that stays readable in grey and for readers
// with a colour vision deficiency (viridis).
#include "injplot/picture/colour_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace injplot {
namespace {

// Viridis at ten evenly spaced points; between them the colour is interpolated.
constexpr unsigned char stops[][3] = {{0x44, 0x01, 0x54}, {0x48, 0x28, 0x78}, {0x3e, 0x49, 0x89}, {0x31, 0x68, 0x8e},
                                      {0x26, 0x82, 0x8e}, {0x1f, 0x9e, 0x89}, {0x35, 0xb7, 0x79}, {0x6e, 0xce, 0x58},
                                      {0xb5, 0xde, 0x2b}, {0xfd, 0xe7, 0x25}};
constexpr int stop_count = sizeof stops / sizeof stops[0];

}  // namespace

std::string colour_at(double t) {
  if (!(t > 0.0)) t = 0.0;
  if (t > 1.0) t = 1.0;
  const double position = t * (stop_count - 1);
  const int low = std::min(stop_count - 2, static_cast<int>(position));
  const double share = position - low;
  char text[8];
  int channel[3];
  for (int c = 0; c < 3; ++c) {
    channel[c] = static_cast<int>(std::lround(stops[low][c] + share * (stops[low + 1][c] - stops[low][c])));
  }
  // Seven characters and the zero: the channels are 0 to 255, so the text always fits.
  (void)std::snprintf(text, sizeof text, "#%02x%02x%02x", channel[0], channel[1], channel[2]);
  return text;
}

int colour_level(double value, double top, int levels) {
  if (!(value > 0.0) || !(top > 0.0)) return 0;
  const double share = value / top;
  if (!(share < 1.0)) return levels - 1;
  return std::min(levels - 1, static_cast<int>(share * levels));
}

std::string level_colour(int level, int levels) { return colour_at((level + 0.5) / levels); }

}  // namespace injplot
