// The positions of a file measured as it is read, kept in runs along its rows, so that they can
// be given again without reading the file again.
#include "injplot/measures/position_runs.h"

namespace injplot {

void PositionRuns::give_up() {
  kept_ = false;
  kept_runs_ = KeptRuns{};
}

void PositionRuns::add(const Position& position) {
  if (!kept_) return;
  if (position.count > 0xFFFF) return give_up();
  // Step 1: the mass of the first position of each count; a position of that count and mass
  // needs no mass of its own. Most positions have the count of the one before.
  auto& masses = kept_runs_.masses;
  const auto mass_of = [&masses](std::uint32_t count) {
    return std::find_if(masses.begin(), masses.end(), [count](const auto& m) { return m.first == count; });
  };
  if (masses.empty() || masses[last_known_].first != position.count) {
    auto found = mass_of(position.count);
    if (found == masses.end()) found = masses.emplace(masses.end(), position.count, position.mass);
    last_known_ = static_cast<std::size_t>(found - masses.begin());
  }
  const double counted_mass = masses[last_known_].second;
  const auto as_counted = [&](std::uint32_t count, double mass) {
    const auto found = mass_of(count);
    return found != masses.end() && found->second == mass;
  };

  // Step 2: the position goes on the last run (its count and mass the run's, or both as counted),
  // or starts one.
  const Point& p = position.point;
  std::vector<PositionRun>& runs = kept_runs_.runs;
  std::vector<std::uint16_t>& counts = kept_runs_.counts;
  if (!runs.empty()) {
    PositionRun& run = runs.back();
    const bool in_row = run.primary == p[order_.primary()] && run.last == p[order_.last()] &&
                        run.last_secondary < p[order_.secondary()] && run.positions != 0xFFFFFFFF;
    const bool alike = run.count == position.count && run.mass == position.mass;
    const bool counted =
        counted_mass == position.mass && (run.count == 0 || (!alike && as_counted(run.count, run.mass)));
    if (in_row && (alike || counted)) {
      if (!alike && run.count != 0) {
        // The counts begin to differ: those of the run so far are written out.
        run.first_count = counts.size();
        counts.insert(counts.end(), run.positions, static_cast<std::uint16_t>(run.count));
        run.count = 0;
        run.mass = 0.0;
      }
      if (run.count == 0) counts.push_back(static_cast<std::uint16_t>(position.count));
      run.last_secondary = p[order_.secondary()];
      ++run.positions;
      return;
    }
  }
  if (runs.size() == most_) return give_up();
  runs.push_back({p[order_.primary()], p[order_.last()], p[order_.secondary()], p[order_.secondary()], 1,
                  position.count, position.mass, 0});
}

bool KeptRuns::fits(const std::vector<double>& columns) const {
  for (const PositionRun& run : runs) {
    const auto first = std::lower_bound(columns.begin(), columns.end(), run.first_secondary);
    if (first == columns.end() || *first != run.first_secondary) return false;
    const auto index = static_cast<std::size_t>(first - columns.begin());
    if (index + run.positions > columns.size() || columns[index + run.positions - 1] != run.last_secondary)
      return false;
  }
  return true;
}

}  // namespace injplot
