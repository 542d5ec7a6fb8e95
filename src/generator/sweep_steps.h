// The steps of the point sweep that every sweep shares: the plane mapping, the coordinate step
// and the test for a position strictly inside the disc.
//
// Every operation is carried out in double precision; a value is rounded to single precision
// exactly where a single-precision quantity is stored. The casts below mark those places.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "generator/injection_parameters.h"
#include "generator/point_table.h"
#include "textio/reports/error_number.h"
#include "textio/run/run_end.h"

namespace generator::detail {

// The factor that halves a length: the disc radius is D x 0.5, the half extent (n - 1) x t x 0.5.
inline constexpr double halving_factor = 0.5;

enum class Plane { xy, xz, yz, none };

inline Plane plane_of(const PlaneCode& code) {
  if (std::memcmp(code.text, "xy", 2) == 0) return Plane::xy;
  if (std::memcmp(code.text, "xz", 2) == 0) return Plane::xz;
  if (std::memcmp(code.text, "yz", 2) == 0) return Plane::yz;
  return Plane::none;
}

// A sweep coordinate placed about the centre's coordinate on the same axis, as the injection
// file holds it.
inline float placed_coordinate(float coordinate, double centre) {
  return static_cast<float>(static_cast<double>(coordinate) + centre);
}

// Where the sweep's coordinates go in the table: which axes they fill, the centre they are
// placed about, and the plane position that fills the third axis.
struct Placement {
  Plane plane = Plane::none;
  double centre_1 = 0;  // C1, widened: every sum is formed in double precision
  double centre_2 = 0;
  float plane_position = 0;
};

inline Placement placement_of(const InjectionParameters& parameters) {
  return {plane_of(parameters.plane), parameters.centre_1, parameters.centre_2, parameters.plane_position};
}

// The accepted position (Q, M) = (q, m) as the two files hold it: placed about the centre, and
// about the in-plane origin.
struct PlacedPoint {
  float placed_x, placed_y, placed_z;
  float origin_x, origin_y, origin_z;
};

inline PlacedPoint place(const Placement& placement, float q, float m) {
  const float along_1 = placed_coordinate(q, placement.centre_1);
  const float along_2 = placed_coordinate(m, placement.centre_2);
  const float p = placement.plane_position;
  switch (placement.plane) {
    case Plane::xy: return {along_1, along_2, p, q, m, p};
    case Plane::xz: return {along_1, p, along_2, q, p, m};
    case Plane::yz: return {p, along_1, along_2, p, q, m};
    case Plane::none: break;
  }
  return {};
}

// Stores the accepted position (Q, M) = (q, m) as the next entry of the table.
inline void store_point(PointTable& table, const Placement& placement, float q, float m) {
  if (table.count >= table.capacity) textio::end_with_report(textio::ErrorNumber::out_of_memory);
  const std::int64_t j = table.count++;
  const PlacedPoint point = place(placement, q, m);
  table.placed_x[j] = point.placed_x, table.placed_y[j] = point.placed_y, table.placed_z[j] = point.placed_z;
  table.origin_x[j] = point.origin_x, table.origin_y[j] = point.origin_y, table.origin_z[j] = point.origin_z;
}

inline float next_coordinate(float coordinate, double step) {
  return static_cast<float>(static_cast<double>(coordinate) + step);
}

inline float square_in_single(float m) { return static_cast<float>(static_cast<double>(m) * static_cast<double>(m)); }

// Strictly inside: a position on the rim, or a NaN distance, is rejected.
inline bool inside(double radius, float q, float row_square) {
  const double distance = std::sqrt(static_cast<double>(q) * static_cast<double>(q) + static_cast<double>(row_square));
  return radius > distance;
}

}  // namespace generator::detail
