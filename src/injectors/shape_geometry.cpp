// An injector's shape in its plane, about its centre.
#include "injectors/shape_geometry.h"

namespace injectors {

// Copies just the sizes its shape uses and leaves the rest at 0, so a disc's inner_radius() is 0.
ShapeGeometry shape_geometry(const design::Injector& injector) {
  ShapeGeometry shape;
  shape.shape = injector.shape;
  switch (injector.shape) {
    // The rounding carries into radius(), area() and inside(): a diameter of 0.1 widens back to
    // about 0.1000000015.
    case design::Shape::disc: shape.diameter = static_cast<float>(injector.diameter); break;
    case design::Shape::annulus:
      shape.diameter = static_cast<float>(injector.outer_diameter);
      shape.inner_diameter = static_cast<float>(injector.inner_diameter);
      break;
    case design::Shape::rectangle:
      shape.width = static_cast<float>(injector.width);
      shape.height = static_cast<float>(injector.height);
      break;
  }
  return shape;
}

}  // namespace injectors
