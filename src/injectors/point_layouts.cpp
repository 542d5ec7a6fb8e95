// The packings: a square grid (the parameter file's rule on discs and annuli), hexagonal rows,
// and Vogel's sunflower spiral.
#include <algorithm>
#include <cmath>
#include <vector>

#include "injectors/point_layout.h"
#include "injectors/square_sweep.h"

namespace injectors {
namespace {

constexpr double pi = 3.141592653589793;
constexpr double half_root_three = 0.8660254037844386;  // sqrt(3) / 2: a hexagonal row's pitch per spacing

// A square grid on a disc or an annulus: the rows and runs of the parameter file's sweep.
class SweptLayout final : public PointLayout {
 public:
  SweptLayout(const SquareGrid& grid, const ShapeGeometry& shape) : swept_(sweep_square_grid(grid, shape)) {
    count_ = swept_.count;
    spacing_ = grid.spacing;
  }
  void restart() override { run_ = 0, within_ = 0; }
  std::size_t next(double* q, double* m, std::size_t capacity) override {
    std::size_t given = 0;
    while (given < capacity && run_ < swept_.runs.size()) {
      const SweptRun& run = swept_.runs[run_];
      const auto take = std::min<std::size_t>(capacity - given, static_cast<std::size_t>(run.count) - within_);
      const float* columns = swept_.columns.data() + run.first + within_;
      for (std::size_t i = 0; i < take; ++i) q[given + i] = columns[i], m[given + i] = run.row;
      given += take, within_ += take;
      if (within_ == static_cast<std::size_t>(run.count)) ++run_, within_ = 0;
    }
    return given;
  }

 private:
  SweptPositions swept_;
  std::size_t run_ = 0, within_ = 0;
};

// A square grid on a rectangle: the rectangle cut into as many equal cells along each side
// as the spacing fits, rounded (at least one), a point in the middle of each; so each point
// stands for exactly its share of the area, and the cells are as near the spacing as whole
// cells allow.
class RectangleGridLayout final : public PointLayout {
 public:
  RectangleGridLayout(double spacing, const ShapeGeometry& shape) : width_(shape.width), height_(shape.height) {
    spacing_ = spacing;
    columns_ = std::max<std::int64_t>(1, std::llround(width_ / spacing));
    rows_ = std::max<std::int64_t>(1, std::llround(height_ / spacing));
    count_ = columns_ * rows_;
  }
  void restart() override { index_ = 0; }
  std::size_t next(double* q, double* m, std::size_t capacity) override {
    std::size_t given = 0;
    for (; given < capacity && index_ < count_; ++given, ++index_) {
      q[given] = middle(index_ % columns_, columns_, width_);
      m[given] = middle(index_ / columns_, rows_, height_);
    }
    return given;
  }

 private:
  // The middle of cell `index` of `cells` across `side`, about the centre.
  static double middle(std::int64_t index, std::int64_t cells, double side) {
    return (static_cast<double>(index) + 0.5) / static_cast<double>(cells) * side - 0.5 * side;
  }
  double width_, height_;
  std::int64_t columns_ = 0, rows_ = 0, index_ = 0;
};

// Points of a row at q = (j + offset) x spacing, j from first to last.
struct HexagonalRun {
  double m = 0, offset = 0;
  std::int64_t first = 0, last = 0;
};

// The run of j >= 0 (q >= 0) in a row whose points inside the shape are those with |q|
// between two bounds: found from the bounds' estimates, then settled with the shape's own test.
bool positive_run(const ShapeGeometry& shape, double m, double offset, double spacing, double near_extent,
                  double far_extent, std::int64_t& first, std::int64_t& last) {
  const auto q = [&](std::int64_t j) { return (static_cast<double>(j) + offset) * spacing; };
  const auto inside = [&](std::int64_t j) { return j >= 0 && shape.inside(q(j), m); };
  first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(near_extent / spacing - offset)));
  while (first > 0 && inside(first - 1)) --first;
  while (!inside(first) && q(first) < far_extent) ++first;
  last = static_cast<std::int64_t>(std::floor(far_extent / spacing - offset));
  while (inside(last + 1)) ++last;
  while (last >= first && !inside(last)) --last;
  return last >= first;
}

class HexagonalLayout final : public PointLayout {
 public:
  HexagonalLayout(double spacing, const ShapeGeometry& shape) {
    spacing_ = spacing;
    const double pitch = spacing * half_root_three;
    const bool round = shape.shape != design::Shape::rectangle;
    const double extent = round ? shape.radius() : shape.half_height();
    auto rows = static_cast<std::int64_t>(extent / pitch);
    while (rows > 0 && !(static_cast<double>(rows) * pitch < extent)) --rows;
    for (std::int64_t k = -rows; k <= rows; ++k) {
      const double m = static_cast<double>(k) * pitch;
      const double offset = k % 2 == 0 ? 0.0 : 0.5;
      const double far = round ? std::sqrt(std::max(0.0, extent * extent - m * m)) : shape.half_width();
      const double inner = shape.inner_radius();
      const double near = shape.shape == design::Shape::annulus ? std::sqrt(std::max(0.0, inner * inner - m * m)) : 0;
      std::int64_t first = 0, last = 0;
      if (!positive_run(shape, m, offset, spacing, near, far, first, last)) continue;
      // The negative side mirrors the positive: q(-1 - j) = -q(j) with a half offset, q(-j) = -q(j)
      // without, where j = 0 stands on the axis and belongs to the positive side.
      const std::int64_t mirror = offset == 0 ? 0 : -1;
      const std::int64_t negative_first = mirror - last;
      const std::int64_t negative_last = std::min<std::int64_t>(-1, mirror - first);
      if (negative_last >= negative_first) runs_.push_back({m, offset, negative_first, negative_last});
      runs_.push_back({m, offset, first, last});
    }
    for (const HexagonalRun& run : runs_) count_ += run.last - run.first + 1;
    restart();
  }
  void restart() override { run_ = 0, j_ = runs_.empty() ? 0 : runs_.front().first; }
  std::size_t next(double* q, double* m, std::size_t capacity) override {
    std::size_t given = 0;
    while (given < capacity && run_ < runs_.size()) {
      const HexagonalRun& run = runs_[run_];
      for (; given < capacity && j_ <= run.last; ++given, ++j_) {
        q[given] = (static_cast<double>(j_) + run.offset) * spacing_;
        m[given] = run.m;
      }
      if (j_ > run.last && ++run_ < runs_.size()) j_ = runs_[run_].first;
    }
    return given;
  }

 private:
  std::vector<HexagonalRun> runs_;
  std::size_t run_ = 0;
  std::int64_t j_ = 0;
};

// Vogel's spiral: point k at the radius that holds k + 1/2 of the N equal shares of the area
// inside it, turned by the golden angle from the one before.
class SunflowerLayout final : public PointLayout {
 public:
  SunflowerLayout(std::int64_t points, const ShapeGeometry& shape) {
    count_ = points;
    spacing_ = std::sqrt(shape.area() / static_cast<double>(points));
    inner_square_ = shape.inner_radius() * shape.inner_radius();
    ring_ = shape.radius() * shape.radius() - inner_square_;
  }
  void restart() override { k_ = 0; }
  std::size_t next(double* q, double* m, std::size_t capacity) override {
    std::size_t given = 0;
    for (; given < capacity && k_ < count_; ++given, ++k_) {
      // Every 64th point takes its direction from its own angle: k times the golden fraction
      // (3 - sqrt 5) / 2 of a turn, less its whole turns so that the angle stays small. The
      // points between turn the one before by the golden angle, which leaves the direction
      // within 64 roundings of its own, far below what single precision tells apart, and costs
      // a cosine and a sine a point less.
      if (k_ % 64 == 0) {
        const double turns = static_cast<double>(k_) * golden_fraction;
        const double angle = 2 * pi * (turns - std::floor(turns));
        cosine_ = std::cos(angle), sine_ = std::sin(angle);
      } else {
        const double c = cosine_ * golden_cosine_ - sine_ * golden_sine_;
        sine_ = sine_ * golden_cosine_ + cosine_ * golden_sine_;
        cosine_ = c;
      }
      const double r = std::sqrt(inner_square_ + ring_ * (static_cast<double>(k_) + 0.5) / static_cast<double>(count_));
      q[given] = r * cosine_;
      m[given] = r * sine_;
    }
    return given;
  }

 private:
  static constexpr double golden_fraction = 0.3819660112501051;
  const double golden_cosine_ = std::cos(2 * pi * golden_fraction), golden_sine_ = std::sin(2 * pi * golden_fraction);
  double inner_square_ = 0, ring_ = 0;
  double cosine_ = 1, sine_ = 0;
  std::int64_t k_ = 0;
};

double spacing_for_points(design::Packing packing, std::int64_t points, const ShapeGeometry& shape) {
  const double per_point = shape.area() / static_cast<double>(points);
  // A hexagonal point stands for sqrt(3)/2 of a spacing squared.
  return packing == design::Packing::hexagonal ? std::sqrt(per_point / half_root_three) : std::sqrt(per_point);
}

}  // namespace

double points_for_spacing(design::Packing packing, double spacing, const ShapeGeometry& shape) {
  const double per_point =
      packing == design::Packing::hexagonal ? spacing * spacing * half_root_three : spacing * spacing;
  return shape.area() / per_point;
}

double estimated_points(const design::Injector& injector, const ShapeGeometry& shape) {
  const double spacing = injector.spacing ? static_cast<double>(static_cast<float>(*injector.spacing))
                                          : spacing_for_points(injector.packing, injector.points.value_or(1), shape);
  if (shape.shape != design::Shape::rectangle) {
    if (injector.packing == design::Packing::sunflower && !injector.spacing) {
      return static_cast<double>(injector.points.value_or(1));
    }
    return points_for_spacing(injector.packing, spacing, shape);
  }
  const double pitch = injector.packing == design::Packing::hexagonal ? spacing * half_root_three : spacing;
  return (shape.width / spacing + 1) * (shape.height / pitch + 1);
}

std::unique_ptr<PointLayout> make_point_layout(const design::Injector& injector, const ShapeGeometry& shape) {
  const bool round = shape.shape != design::Shape::rectangle;
  const std::optional<double> spacing =
      injector.spacing ? std::optional<double>(static_cast<float>(*injector.spacing)) : std::nullopt;
  switch (injector.packing) {
    case design::Packing::square:
      if (round) {
        const SquareGrid grid = spacing ? square_grid_for_spacing(*spacing, shape)
                                        : square_grid_for_points(injector.points.value_or(0), shape);
        return std::make_unique<SweptLayout>(grid, shape);
      }
      return std::make_unique<RectangleGridLayout>(
          spacing.value_or(spacing_for_points(design::Packing::square, injector.points.value_or(1), shape)), shape);
    case design::Packing::hexagonal:
      return std::make_unique<HexagonalLayout>(
          spacing.value_or(spacing_for_points(design::Packing::hexagonal, injector.points.value_or(1), shape)), shape);
    case design::Packing::sunflower: {
      const std::int64_t points =
          spacing
              ? std::max<std::int64_t>(1, std::llround(points_for_spacing(design::Packing::square, *spacing, shape)))
              : injector.points.value_or(1);
      return std::make_unique<SunflowerLayout>(points, shape);
    }
  }
  return nullptr;
}

}  // namespace injectors
