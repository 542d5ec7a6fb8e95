// One injector of a design as the streams source makes it: its shape, frame, points,
// velocity, size classes and mass.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "design/design.h"
#include "injectors/plane_frame.h"
#include "injectors/point_layout.h"
#include "injectors/shape_geometry.h"
#include "injectors/size_classes.h"
#include "injectors/velocity_field.h"

namespace injectors::detail {

struct InjectorStreams {
  InjectorStreams(const design::Injector& injector, const ShapeGeometry& geometry, std::unique_ptr<PointLayout> points);

  // The positions of points at in-plane (q, m), each component rounded once to single precision.
  void place(const double* q, const double* m, std::size_t points, float* x, float* y, float* z) const;

  ShapeGeometry shape;
  PlaneFrame frame;
  std::unique_ptr<PointLayout> layout;
  VelocityField velocity;
  SizeClasses classes;
  std::vector<float> diameters;  // the classes' diameters as written
  // The design's centre in single precision, as a parameter file's. Kept as float: g++ 12.2 at
  // -O2 turns a loop of double = (float) double into a plain copy of the doubles.
  float centre[3] = {0, 0, 0};
  float temperature = 0;
  double total_mass_flow = 0;
  bool weighted = false;  // the points' weights are their normal speeds, not all 1
  double weight_sum = 0;  // over every point
  // Where every point weighs the same: each class's stream mass, total x fraction / points.
  std::vector<float> class_masses;
  float uniform_velocity[3] = {0, 0, 0};  // where the velocity is the same everywhere
  // The streams' single-precision mass flows given so far, summed with a compensation term.
  double streamed = 0, streamed_error = 0;
};

}  // namespace injectors::detail
