// The colours of a density view: a diverging scale about the nominal flux, blue below it and red
// above it (ColorBrewer's RdBu), which stays readable for readers with a colour vision
// deficiency; and the greys of the share of repeated points.
#include "injplot/picture/colour_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace injplot {
namespace {

// RdBu from its darkest blue to its darkest red, the light middle grey enough to stand out on
// the white page.
constexpr unsigned char stops[][3] = {{0x21, 0x66, 0xac}, {0x43, 0x93, 0xc3}, {0x92, 0xc5, 0xde},
                                      {0xd1, 0xe5, 0xf0}, {0xe3, 0xe3, 0xe3}, {0xfd, 0xdb, 0xc7},
                                      {0xf4, 0xa5, 0x82}, {0xd6, 0x60, 0x4d}, {0xb2, 0x18, 0x2b}};
constexpr int stop_count = sizeof stops / sizeof stops[0];

std::string hex(int r, int g, int b) {
  char text[8];
  // Seven characters and the zero: the channels are 0 to 255, so the text always fits.
  (void)std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
  return text;
}

}  // namespace

int deviation_level(double share, double range, int half_levels) {
  if (!(range > 0.0) || std::isnan(share)) return half_levels;
  const double steps = std::round(share / range * half_levels);
  return half_levels + static_cast<int>(std::clamp(steps, -double(half_levels), double(half_levels)));
}

std::string deviation_colour(int level, int half_levels) {
  // From 0 (the darkest blue) to 1 (the darkest red), the middle level on the middle stop.
  const double t = std::clamp(static_cast<double>(level) / (2.0 * half_levels), 0.0, 1.0);
  const double position = t * (stop_count - 1);
  const int low = std::min(stop_count - 2, static_cast<int>(position));
  const double share = position - low;
  int channel[3];
  for (int c = 0; c < 3; ++c) {
    channel[c] = static_cast<int>(std::lround(stops[low][c] + share * (stops[low + 1][c] - stops[low][c])));
  }
  return hex(channel[0], channel[1], channel[2]);
}

int share_level(double share, int levels) {
  if (!(share > 0.0)) return 0;
  return std::min(levels - 1, 1 + static_cast<int>(share * (levels - 1)));
}

std::string share_colour(int level, int levels) {
  const int grey = static_cast<int>(std::lround(255.0 * (1.0 - static_cast<double>(level) / (levels - 1))));
  return hex(grey, grey, grey);
}

}  // namespace injplot
