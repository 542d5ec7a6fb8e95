// Parameters of a disc for tests of the grid and of the records made from it.
#pragma once

#include <cstdint>
#include <cstring>

#include "generator/injection_parameters.h"

namespace test_support {

// N points in a disc of diameter `d` in `plane`, centred at (c1, c2) on plane position `p`.
inline generator::InjectionParameters disc(std::int32_t n, float d, const char* plane = "xy", float c1 = 0,
                                           float c2 = 0, float p = 0) {
  generator::InjectionParameters parameters;
  parameters.desired_points = n;
  parameters.disc_diameter = d;
  std::memcpy(parameters.plane.text, plane, 2);
  parameters.centre_1 = c1;
  parameters.centre_2 = c2;
  parameters.plane_position = p;
  return parameters;
}

}  // namespace test_support
