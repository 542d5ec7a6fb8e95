// Points, coordinate ranges and the plane in which a set of points is drawn.
#include "injplot/reading/geometry.h"

namespace injplot {

PlaneView plane_of(const Extents& extents) {
  PlaneView view;
  int normal = -1;
  for (int axis = 2; axis >= 0 && normal < 0; --axis) {
    if (extents[axis].constant()) normal = axis;
  }
  if (normal < 0) {
    view.in_plane = false;
    normal = 2;
    for (int axis = 1; axis >= 0; --axis) {
      if (extents[axis].extent() < extents[normal].extent()) normal = axis;
    }
  }
  view.normal = normal;
  view.horizontal = normal == 0 ? 1 : 0;
  view.vertical = normal == 2 ? 1 : 2;
  return view;
}

}  // namespace injplot
