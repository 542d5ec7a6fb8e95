// The particle diameters of an injector and the mass fraction each carries.
#include "injectors/size_classes.h"

#include <cmath>

namespace injectors {
namespace {

// Y(a) - Y(b) for a < b, Y(d) = exp(-(d / mean)^n): the mass fraction between a and b, without
// the loss of digits of a difference of two values near 1.
double rosin_rammler_mass(double a, double b, double mean, double n) {
  const double xa = std::pow(a / mean, n), xb = std::pow(b / mean, n);
  return std::exp(-xa) * -std::expm1(xa - xb);
}

// F(b) - F(a) for a < b, F(d) = Phi(ln(d / median) / sigma): from the tail on the side where
// both values lie, so that a difference of two values near 1 loses no digits.
double log_normal_mass(double a, double b, double median, double sigma) {
  constexpr double root_half = 0.7071067811865476;
  const double za = std::log(a / median) / sigma, zb = std::log(b / median) / sigma;
  if (za >= 0) return 0.5 * (std::erfc(za * root_half) - std::erfc(zb * root_half));
  return 0.5 * (std::erfc(-zb * root_half) - std::erfc(-za * root_half));
}

void normalise(std::vector<double>& fractions) {
  double sum = 0;
  for (const double fraction : fractions) sum += fraction;
  if (!(sum > 0) || !std::isfinite(sum)) {
    for (double& fraction : fractions) fraction = 0;
    return;
  }
  for (double& fraction : fractions) fraction /= sum;
}

}  // namespace

SizeClasses size_classes(const design::Sizes& sizes) {
  SizeClasses classes;
  switch (sizes.distribution) {
    case design::Distribution::single:
      classes.diameters = {sizes.diameter};
      classes.fractions = {1.0};
      return classes;
    case design::Distribution::table:
      classes.diameters = sizes.diameters;
      classes.fractions = sizes.fractions;
      normalise(classes.fractions);
      return classes;
    case design::Distribution::rosin_rammler:
    case design::Distribution::log_normal: break;
  }
  const auto count = static_cast<std::size_t>(sizes.classes);
  for (std::size_t k = 0; k < count; ++k) {
    classes.diameters.push_back(k + 1 == count ? sizes.max
                                               : sizes.min + static_cast<double>(k) * (sizes.max - sizes.min) /
                                                                 static_cast<double>(count - 1));
  }
  for (std::size_t k = 0; k < count; ++k) {
    const double low = k == 0 ? sizes.min : 0.5 * (classes.diameters[k - 1] + classes.diameters[k]);
    const double high = k + 1 == count ? sizes.max : 0.5 * (classes.diameters[k] + classes.diameters[k + 1]);
    classes.fractions.push_back(sizes.distribution == design::Distribution::rosin_rammler
                                    ? rosin_rammler_mass(low, high, sizes.mean, sizes.spread)
                                    : log_normal_mass(low, high, sizes.median, sizes.sigma));
  }
  normalise(classes.fractions);
  return classes;
}

bool has_mass(const SizeClasses& classes) {
  for (const double fraction : classes.fractions) {
    if (fraction > 0) return true;
  }
  return false;
}

}  // namespace injectors
