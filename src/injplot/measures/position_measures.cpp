// What a file's distinct positions tell, measured as they come one after another in an order.
#include "injplot/measures/position_measures.h"

#include <algorithm>

namespace injplot {

PositionMeasures::PositionMeasures(const AxisOrder& order, std::size_t hold, std::size_t runs)
    : order_(order), hold_(hold), sweep_(order), runs_(order, runs) {}

void PositionMeasures::add(const Position& position) {
  const Point& p = position.point;
  ++figures_.positions;
  figures_.points += position.count;
  figures_.same_diameter += position.same_diameter;
  figures_.mass += position.mass;
  if (position.count > 1) {
    ++figures_.shared_positions;
    figures_.points_on_shared += position.count;
    figures_.mass_on_shared += position.mass;
  }
  if (figures_.all_held) {
    if (figures_.held.size() < hold_) {
      figures_.held.push_back(position);
    } else {
      figures_.all_held = false;
      std::vector<Position>().swap(figures_.held);
    }
  }
  sweep_.add(p);
  runs_.add(position);
  for (int axis = 0; axis < 3; ++axis) columns_[axis].add(p[axis]);
  if (in_row_ && p[order_.primary()] != row_) end_row();
  if (!in_row_) {
    in_row_ = true;
    row_ = p[order_.primary()];
    row_secondary_ = Range{};
    row_last_ = Range{};
  }
  row_secondary_.add(p[order_.secondary()]);
  row_last_.add(p[order_.last()]);
}

void PositionMeasures::end_row() {
  along_last_.add({row_, row_secondary_.min});
  along_last_.add({row_, row_secondary_.max});
  along_secondary_.add({row_, row_last_.min});
  along_secondary_.add({row_, row_last_.max});
  in_row_ = false;
}

PositionFigures PositionMeasures::finish() {
  if (in_row_) end_row();
  figures_.runs_kept = runs_.kept();
  figures_.runs = runs_.take();
  figures_.smallest_spacing = sweep_.smallest();
  figures_.spacing_gave_up = sweep_.gave_up();
  for (int axis = 0; axis < 3; ++axis) {
    columns_[axis].finish();
    figures_.columns[axis] = columns_[axis].values();
  }
  // The hulls' points are (primary, other); the picture's are (across, up), across being the
  // lower-numbered of the two axes.
  const auto store = [&](int along, int other, const RowHull& hull) {
    std::vector<PlanePoint> corners = hull.corners();
    if (order_.primary() > other) {
      // Swapped, the corners turn the other way round: reversed, counter-clockwise again.
      for (PlanePoint& corner : corners) corner = {corner[1], corner[0]};
      std::reverse(corners.begin(), corners.end());
    }
    figures_.hull_known[along] = true;
    figures_.hulls[along] = std::move(corners);
  };
  store(order_.last(), order_.secondary(), along_last_);
  store(order_.secondary(), order_.last(), along_secondary_);
  return std::move(figures_);
}

}  // namespace injplot
