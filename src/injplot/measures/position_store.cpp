// Positions held in memory, for files whose points come in no order that can be measured as read.
#include "injplot/measures/position_store.h"

#include <algorithm>

namespace injplot {
namespace {

// The order positions are merged in; any order would do, this one is injgen's for the yz plane.
constexpr AxisOrder merge_order{{2, 1, 0}};

// Below this many new points merging would take longer than it saves.
constexpr std::size_t least_batch = std::size_t{1} << 16;

}  // namespace

void PositionStore::add(const PointMass& point) {
  Position position;
  position.point = point.point;
  for (double& coordinate : position.point) coordinate += 0.0;  // -0 becomes +0
  position.mass = point.mass;
  position.count = 1;
  if (held_.size() == held_.capacity() && held_.size() - merged_ >= std::max(least_batch, merged_)) merge();
  held_.push_back(position);
  if (kept_.size() == kept_.capacity() && kept_.size() - kept_merged_ >= std::max(least_batch, kept_merged_)) {
    merge_kept();
  }
  kept_.push_back({position.point, diameter_key(point.diameter)});
}

void PositionStore::merge_kept() {
  const auto by_order = [](const Kept& a, const Kept& b) {
    if (merge_order.before(a.point, b.point)) return true;
    return !merge_order.before(b.point, a.point) && a.diameter < b.diameter;
  };
  const auto middle = kept_.begin() + static_cast<std::ptrdiff_t>(kept_merged_);
  std::sort(middle, kept_.end(), by_order);
  std::inplace_merge(kept_.begin(), middle, kept_.end(), by_order);
  const auto same = [](const Kept& a, const Kept& b) { return a.point == b.point && a.diameter == b.diameter; };
  kept_.erase(std::unique(kept_.begin(), kept_.end(), same), kept_.end());
  kept_merged_ = kept_.size();
}

void PositionStore::merge() {
  const auto by_order = [](const Position& a, const Position& b) { return merge_order.before(a.point, b.point); };
  // Stable throughout, so that the points of one position stay in the order they came.
  const auto middle = held_.begin() + static_cast<std::ptrdiff_t>(merged_);
  std::stable_sort(middle, held_.end(), by_order);
  std::inplace_merge(held_.begin(), middle, held_.end(), by_order);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (kept > 0 && held_[kept - 1].point == held_[i].point) {
      Position& into = held_[kept - 1];
      into.mass += held_[i].mass;
      const std::uint64_t count = std::uint64_t{into.count} + held_[i].count;
      into.count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 0xFFFFFFFF));
    } else {
      held_[kept++] = held_[i];
    }
  }
  held_.resize(kept);
  merged_ = kept;
}

std::vector<Position> PositionStore::take(const AxisOrder& order) {
  merge();
  merge_kept();
  // Both in the merge order now: a position's diameters stand together, as it does.
  std::size_t k = 0;
  for (Position& position : held_) {
    std::uint64_t diameters = 0;
    for (; k < kept_.size() && kept_[k].point == position.point; ++k) ++diameters;
    position.same_diameter = diameters < position.count ? position.count - static_cast<std::uint32_t>(diameters) : 0;
  }
  std::vector<Kept>().swap(kept_);
  kept_merged_ = 0;
  std::vector<Position> positions;
  positions.swap(held_);
  merged_ = 0;
  std::sort(positions.begin(), positions.end(),
            [&order](const Position& a, const Position& b) { return order.before(a.point, b.point); });
  return positions;
}

}  // namespace injplot
