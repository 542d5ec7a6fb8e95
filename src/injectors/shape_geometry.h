// An injector's shape in its plane, about its centre: sizes in single precision as a parameter
// file holds them, the area, and the test for a point strictly inside.
#pragma once

#include <cmath>

#include "design/design.h"

namespace injectors {

struct ShapeGeometry {
  design::Shape shape = design::Shape::disc;
  float diameter = 0;           // disc: its diameter; annulus: the outer diameter
  float inner_diameter = 0;     // annulus
  float width = 0, height = 0;  // rectangle: along the frame's first and second axis

  // The disc radius is D x 0.5, as the parameter file's grid forms it.
  double radius() const { return static_cast<double>(diameter) * 0.5; }
  double inner_radius() const { return static_cast<double>(inner_diameter) * 0.5; }
  double half_width() const { return static_cast<double>(width) * 0.5; }
  double half_height() const { return static_cast<double>(height) * 0.5; }

  double area() const {
    constexpr double quarter_pi = 0.7853981633974483;
    switch (shape) {
      case design::Shape::disc: return quarter_pi * diameter * static_cast<double>(diameter);
      case design::Shape::annulus:
        return quarter_pi *
               (static_cast<double>(diameter) * diameter - static_cast<double>(inner_diameter) * inner_diameter);
      case design::Shape::rectangle: return static_cast<double>(width) * height;
    }
    return 0;
  }

  // Strictly inside: a point on the rim is not. The distance is formed as the parameter file's
  // grid forms it.
  bool inside(double q, double m) const {
    switch (shape) {
      case design::Shape::disc: return radius() > std::sqrt(q * q + m * m);
      case design::Shape::annulus: {
        const double r = std::sqrt(q * q + m * m);
        return radius() > r && r > inner_radius();
      }
      case design::Shape::rectangle: return std::fabs(q) < half_width() && std::fabs(m) < half_height();
    }
    return false;
  }
};

// The shape of a design's injector, its sizes rounded to single precision.
ShapeGeometry shape_geometry(const design::Injector& injector);

}  // namespace injectors
