// Where an axis gets its ticks, and how their coordinates are written.
#include "injplot/picture/axis_ticks.h"

#include <charconv>
#include <cmath>

#include "injplot/measures/number_text.h"

namespace injplot {

double nice_step(double least) {
  if (!(least > 0.0) || !std::isfinite(least)) return 1.0;  // no ticks come of it, but no endless loop
  double power = std::pow(10.0, std::floor(std::log10(least)));
  for (;;) {
    for (double factor : {1.0, 2.0, 5.0}) {
      // A relative tolerance keeps an exact 0.2 from becoming 0.5 through the rounding of pow.
      if (factor * power >= least * (1.0 - 1e-12)) return factor * power;
    }
    power *= 10.0;
  }
}

std::vector<Tick> ticks_between(double low, double high, double step) {
  std::vector<Tick> ticks;
  const double first = std::ceil(low / step - 1e-9);
  const double last = std::floor(high / step + 1e-9);
  if (!(last >= first) || last - first > 1000) return ticks;

  const int step_exponent = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  double largest = 0.0;
  for (double k = first; k <= last; k += 1.0) largest = std::max(largest, std::fabs(k * step));
  const bool fixed = step_exponent >= -4 && step_exponent <= 5 && largest < 1e6;
  int digits = 1;
  if (!fixed && largest > 0.0) {
    digits = static_cast<int>(std::floor(std::log10(largest) + 1e-9)) - step_exponent + 1;
    if (digits < 1) digits = 1;
  }
  for (double k = first; k <= last; k += 1.0) {
    const double value = k == 0.0 ? 0.0 : k * step;
    std::string label;
    if (fixed) {
      label = fixed_text(value, step_exponent < 0 ? -step_exponent : 0);
    } else if (value == 0.0) {
      label = "0";
    } else {
      char buffer[64];
      const auto result =
          std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
      label.assign(buffer, result.ptr);
    }
    ticks.push_back({value, label});
  }
  return ticks;
}

}  // namespace injplot
