// Where an injector's points lie in its plane: the packings, each a stream of in-plane
// coordinates (q along the frame's first axis, m along its second, about the centre).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "design/design.h"
#include "injectors/shape_geometry.h"

namespace injectors {

class PointLayout {
 public:
  virtual ~PointLayout() = default;

  std::int64_t count() const { return count_; }
  // The distance between neighbouring points; for the sunflower, that of a square grid of the
  // same points per area.
  double spacing() const { return spacing_; }

  // Starts the points over from the first.
  virtual void restart() = 0;
  // The next points, up to `capacity` of them; 0 once every point has been given.
  virtual std::size_t next(double* q, double* m, std::size_t capacity) = 0;

 protected:
  std::int64_t count_ = 0;
  double spacing_ = 0;
};

// The points the packing lays over the shape for the injector's points or spacing. A square
// grid on a disc or an annulus keeps the parameter file's grid rule and its single-precision
// coordinates; the rest are formed in double precision. Every point lies strictly inside.
std::unique_ptr<PointLayout> make_point_layout(const design::Injector& injector, const ShapeGeometry& shape);

// About how many points the packing gives for a spacing: the area over a point's share.
double points_for_spacing(design::Packing packing, double spacing, const ShapeGeometry& shape);

// About how many points the injector's packing gives, before any is laid: to refuse one that
// would give more than an injector can hold. A rectangle narrower than its spacing still gets
// a row, so its points can be far more than its area over a point's share.
double estimated_points(const design::Injector& injector, const ShapeGeometry& shape);

}  // namespace injectors
