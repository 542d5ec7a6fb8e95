// Choosing the points a picture draws: all of them, or one per cell when there are too many.
#include "injplot/mark_selection.h"

#include <algorithm>
#include <cmath>

namespace injplot {

MarkSelection select_marks(const std::vector<Point>& points, const Extents& extents, const PlaneView& view,
                           std::size_t limit) {
  MarkSelection selection;
  if (points.size() <= limit) {
    selection.marks = points;
    return selection;
  }
  selection.decimated = true;

  // Cells along the longer in-plane side; (across + 1) * (up + 1) of them stay within the limit.
  const double across_extent = extents[view.horizontal].extent();
  const double up_extent = extents[view.vertical].extent();
  const double longer = std::max(across_extent, up_extent);
  const auto per_side = std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<double>(limit))) - 1);
  if (!(longer > 0.0) || !std::isfinite(longer)) {
    // Every point at one position of the plane: one mark says it all.
    selection.marks.push_back(points.front());
    return selection;
  }
  selection.cell = longer / static_cast<double>(per_side);
  const auto cells_of = [&](double extent) {
    return std::min(per_side, static_cast<std::size_t>(extent / selection.cell)) + 1;
  };
  const std::size_t across = cells_of(across_extent);
  const std::size_t up = cells_of(up_extent);
  std::vector<bool> taken(across * up, false);
  for (const Point& p : points) {
    const auto column = std::min(across - 1, static_cast<std::size_t>(std::max(
                                                  0.0, (p[view.horizontal] - extents[view.horizontal].min) / selection.cell)));
    const auto row = std::min(up - 1, static_cast<std::size_t>(std::max(
                                          0.0, (p[view.vertical] - extents[view.vertical].min) / selection.cell)));
    const std::size_t cell = row * across + column;
    if (!taken[cell]) {
      taken[cell] = true;
      selection.marks.push_back(p);
    }
  }
  return selection;
}

}  // namespace injplot
