// The thirteen values of a parameter file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace generator {

inline constexpr std::size_t plane_code_length = 2;
inline constexpr std::size_t file_name_length = 45;

// Two characters compared byte for byte with "xy", "xz" and "yz".
struct PlaneCode {
  char text[plane_code_length] = {};
};

// In parameter-file order. Every field starts as zero: a null value in the file leaves it so.
struct InjectionParameters {
  std::int32_t desired_points = 0;
  PlaneCode plane;
  float plane_position = 0;
  float disc_diameter = 0;
  float centre_1 = 0;
  float centre_2 = 0;
  float u = 0;
  float v = 0;
  float w = 0;
  float diameter = 0;
  float temperature = 0;
  float mass_flow = 0;
  char output_name[file_name_length] = {};
};

}  // namespace generator
