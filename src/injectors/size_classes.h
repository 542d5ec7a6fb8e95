// The particle diameters of an injector and the mass fraction each carries.
#pragma once

#include <vector>

#include "design/design.h"

namespace injectors {

// One diameter per class, in increasing order for a spectrum, with mass fractions summing to 1.
struct SizeClasses {
  std::vector<double> diameters;
  std::vector<double> fractions;
};

// The classes of the sizes:
// - one diameter: one class of fraction 1;
// - rosin-rammler and log-normal: K diameters d_k = min + k (max - min) / (K - 1); class k
//   carries the mass between the midpoints to its neighbours (min and max at the ends): for
//   Rosin-Rammler Y(a) - Y(b), Y(d) = exp(-(d / mean)^spread) the mass fraction above d; for
//   log-normal F(b) - F(a), F(d) = Phi(ln(d / median) / sigma) the mass fraction below d;
//   divided by their sum, the mass between min and max;
// - a table: its diameters, and its fractions divided by their sum.
// Fractions all zero, where a spectrum holds no mass between min and max that double
// precision can tell, mean the classes cannot be used (see has_mass).
SizeClasses size_classes(const design::Sizes& sizes);

bool has_mass(const SizeClasses& classes);

}  // namespace injectors
