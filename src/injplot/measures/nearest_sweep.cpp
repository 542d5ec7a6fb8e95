// The smallest distance between two positions that come one after another in an order, found as
// they come.
#include "injplot/measures/nearest_sweep.h"

#include <cmath>
#include <limits>

namespace injplot {
namespace {

// Comparisons any set may take before the average per position counts.
constexpr std::size_t fixed_allowance = std::size_t{1} << 22;

}  // namespace

NearestSweep::NearestSweep(const AxisOrder& order, std::size_t comparisons_per_position)
    : order_(order), allowance_(comparisons_per_position), best_(std::numeric_limits<double>::infinity()) {}

void NearestSweep::start_row(double primary) {
  // Rows as far behind as the smallest distance found can hold no closer pair for this row or
  // any later one: the primary coordinate only grows.
  while (!rows_.empty()) {
    const double gap = primary - rows_.front().primary;
    if (!(gap * gap >= best_)) break;
    rows_.pop_front();
  }
  for (Row& row : rows_) row.cursor = 0;
  rows_.push_back(Row{primary, {}, 0});
}

void NearestSweep::add(const Point& p) {
  if (gave_up_) return;
  const double a = p[order_.primary()];
  const double b = p[order_.secondary()];
  const double c = p[order_.last()];
  if (rows_.empty() || rows_.back().primary != a) start_row(a);
  ++positions_;
  std::size_t compared = 0;

  // Step 1: in this row, the positions just before, while their secondary coordinate is within
  // reach (it only grows along the row).
  Row& current = rows_.back();
  for (std::size_t k = current.points.size(); k-- > 0;) {
    const double db = b - current.points[k][0];
    if (db * db >= best_) break;
    const double dc = c - current.points[k][1];
    best_ = std::min(best_, db * db + dc * dc);
    ++compared;
  }

  // Step 2: the rows behind, nearest first, while their primary coordinate is within reach; in
  // each, the positions whose secondary coordinate is.
  for (std::size_t r = rows_.size() - 1; r-- > 0;) {
    Row& row = rows_[r];
    const double da = a - row.primary;
    if (da * da >= best_) break;
    while (row.cursor < row.points.size()) {
      const double db = b - row.points[row.cursor][0];
      if (!(db > 0.0 && db * db >= best_)) break;
      ++row.cursor;
    }
    for (std::size_t j = row.cursor; j < row.points.size(); ++j) {
      const double db = row.points[j][0] - b;
      if (db > 0.0 && db * db >= best_) break;
      const double dc = c - row.points[j][1];
      best_ = std::min(best_, da * da + db * db + dc * dc);
      ++compared;
    }
  }
  current.points.push_back({b, c});
  comparisons_ += compared;
  if (comparisons_ > fixed_allowance + allowance_ * positions_) {
    gave_up_ = true;
    rows_.clear();
  }
}

std::optional<double> NearestSweep::smallest() const {
  // Beyond the largest double a distance is infinite: points near it in both directions.
  if (gave_up_ || positions_ < 2) return std::nullopt;
  return std::sqrt(best_);
}

}  // namespace injplot
