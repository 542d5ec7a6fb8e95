// Where an axis gets its ticks, and how their coordinates are written.
#pragma once

#include <string>
#include <vector>

namespace injplot {

struct Tick {
  double value;
  std::string label;
};

// The smallest step of the form 1, 2 or 5 times a power of ten that is at least `least`;
// 1 when `least` is not a positive finite number.
double nice_step(double least);

// The multiples of `step` from `low` to `high`, labelled alike: with as many decimals as the
// step needs ("0.496", "0.498", "0.500"), or in exponent form with as many digits as tell two
// neighbours apart when the values are very small or very large ("1.2e-07").
std::vector<Tick> ticks_between(double low, double high, double step);

}  // namespace injplot
