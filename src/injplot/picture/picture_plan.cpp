// What a picture shows and where: its plane, its panels with their windows and ticks at one
// scale, and for each file marks or a density view.
#include "injplot/picture/picture_plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "injplot/picture/picture_layout.h"
#include "injplot/picture/picture_text.h"

namespace injplot {
namespace {

struct Box {
  Range across;
  Range up;
};

Box box_of(const FileSummary& file, const PlaneView& plane) {
  return {file.extents[plane.horizontal], file.extents[plane.vertical]};
}

bool overlap(const Range& a, const Range& b) { return !(a.max < b.min) && !(b.max < a.min); }

// The half extents, with the margin, that a panel's points need; their middle.
struct Extent {
  double across_middle = 0.0, up_middle = 0.0, across_half = 1.0, up_half = 1.0;
};

// Halves of sums and differences throughout, so that coordinates near the largest double
// (1e308 and -1e308 in one file) still give a finite window.
Extent extent_of(const Box& box) {
  Extent extent;
  if (box.across.empty() || box.up.empty()) return extent;
  const double across_spread = box.across.max / 2.0 - box.across.min / 2.0;
  const double up_spread = box.up.max / 2.0 - box.up.min / 2.0;
  double half_span = std::max(across_spread, up_spread);
  const bool single_position = !(half_span > 0.0);
  if (single_position) {
    // A single position: a window a tenth of its size around it, or of one unit at the origin.
    half_span = std::max(std::fabs(box.across.min), std::fabs(box.up.min)) * 0.05;
    if (!(half_span > 0.0)) half_span = 0.5;
  }
  // Below a millionth of a millionth of the coordinates' size a spread is rounding noise, and
  // below 1e-290 the scale would overflow: such points are drawn as at one position.
  const double size =
      std::max({std::fabs(box.across.min), std::fabs(box.across.max), std::fabs(box.up.min), std::fabs(box.up.max)});
  half_span = std::max({half_span, size * 0.5e-12, 1e-290});
  // A margin around the points, the same on both axes, so that no mark touches the frame. An
  // axis on which the points do not spread (a line of points) gets no more than the margin;
  // the widening in window_at makes it readable.
  const double margin = half_span * layout::data_margin;
  extent.across_middle = box.across.min / 2.0 + box.across.max / 2.0;
  extent.up_middle = box.up.min / 2.0 + box.up.max / 2.0;
  extent.across_half = (single_position ? half_span : across_spread) + margin;
  extent.up_half = (single_position ? half_span : up_spread) + margin;
  return extent;
}

// The scale at which `extent` fills `side` pixels on its longer side.
double scale_for(const Extent& extent, double side) {
  return (side / 2.0) / std::max(extent.across_half, extent.up_half);
}

// The window of `extent` at `scale`: its shorter side widened to a readable size.
Window window_at(const Extent& extent, double scale) {
  const double least_half = (layout::shortest_side / 2.0) / scale;
  const double across = std::max(extent.across_half, least_half);
  const double up = std::max(extent.up_half, least_half);
  return {extent.across_middle - across, extent.across_middle + across, extent.up_middle - up, extent.up_middle + up};
}

Box union_of(const std::vector<FileSummary>& files, const std::vector<std::size_t>& members, const PlaneView& plane) {
  Box box;
  for (std::size_t f : members) {
    const Box one = box_of(files[f], plane);
    box.across.add(one.across);
    box.up.add(one.up);
  }
  return box;
}

// Files whose boxes overlap, directly or through others, form one region; in order of their
// first file.
std::vector<std::vector<std::size_t>> regions_of(const std::vector<FileSummary>& files,
                                                 const std::vector<std::size_t>& drawn, const PlaneView& plane) {
  std::vector<std::size_t> group(files.size());
  std::iota(group.begin(), group.end(), std::size_t{0});
  const auto root = [&](std::size_t f) {
    while (group[f] != f) f = group[f];
    return f;
  };
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      const Box a = box_of(files[drawn[i]], plane);
      const Box b = box_of(files[drawn[j]], plane);
      if (overlap(a.across, b.across) && overlap(a.up, b.up)) group[root(drawn[j])] = root(drawn[i]);
    }
  }
  std::vector<std::vector<std::size_t>> regions;
  std::vector<std::size_t> region_of_root(files.size(), files.size());
  for (std::size_t f : drawn) {
    const std::size_t r = root(f);
    if (region_of_root[r] == files.size()) {
      region_of_root[r] = regions.size();
      regions.emplace_back();
    }
    regions[region_of_root[r]].push_back(f);
  }
  return regions;
}

// The least distance between two marks of `file` at `scale`, in pixels; infinite for one position.
double mark_spacing(const FileSummary& file, double scale) {
  return file.smallest_spacing ? *file.smallest_spacing * scale : std::numeric_limits<double>::infinity();
}

bool needs_density(const FileSummary& file, double scale, std::size_t mark_share) {
  return file.positions > mark_share || mark_spacing(file, scale) < 3.0 * layout::smallest_mark;
}

// The common scale of `panels`, each at most `side` pixels on its longer side.
double common_scale(const std::vector<FileSummary>& files, const std::vector<std::vector<std::size_t>>& panels,
                    const PlaneView& plane, double side) {
  double scale = std::numeric_limits<double>::infinity();
  for (const auto& members : panels)
    scale = std::min(scale, scale_for(extent_of(union_of(files, members, plane)), side));
  return std::isfinite(scale) ? scale : 1.0;
}

// The smallest of 1, 1.5, 2, 2.5, 3, 4, 5, 6 and 8 times a power of ten that is at least `share`:
// a range the colour bar's ends and halves label in round numbers.
double deviation_range_for(double share) {
  if (!(share > 0.0) || !std::isfinite(share)) return 0.0;
  double power = std::pow(10.0, std::floor(std::log10(share)));
  for (;;) {
    for (double factor : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}) {
      if (factor * power >= share * (1.0 - 1e-12)) return factor * power;
    }
    power *= 10.0;
  }
}

// Ticks as close as their labels allow, never closer than tick_spacing, the same step in every
// panel.
void place_ticks(PicturePlan& plan) {
  double step = nice_step(layout::tick_spacing / plan.scale);
  for (int attempt = 0; attempt < 8; ++attempt) {
    double widest = 0.0;
    for (PanelPlan& panel : plan.panels) {
      panel.across_ticks = ticks_between(panel.window.across_low, panel.window.across_high, step);
      for (const Tick& tick : panel.across_ticks) {
        widest = std::max(widest, text_width(tick.label, layout::font_size));
      }
    }
    if (widest + layout::tick_label_gap <= step * plan.scale) break;
    step = nice_step(step * 1.0001);
  }
  for (PanelPlan& panel : plan.panels) panel.up_ticks = ticks_between(panel.window.up_low, panel.window.up_high, step);
}

}  // namespace

PlaneView picture_plane(const std::vector<FileSummary>& files) {
  Extents all;
  bool common = true;
  const FileSummary* first = nullptr;
  for (const FileSummary& file : files) {
    if (file.positions == 0) continue;
    for (int axis = 0; axis < 3; ++axis) all[axis].add(file.extents[axis]);
    if (!file.plane.in_plane) common = false;
    if (first != nullptr && file.plane.normal != first->plane.normal) common = false;
    if (first == nullptr) first = &file;
  }
  if (first == nullptr) return PlaneView{};
  if (common) return first->plane;
  return plane_of(all);
}

PicturePlan plan_picture(const std::vector<FileSummary>& files) {
  PicturePlan plan;
  plan.plane = picture_plane(files);
  plan.files.resize(files.size());
  std::vector<std::size_t> drawn;
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (files[f].positions > 0) drawn.push_back(f);
  }
  const std::size_t mark_share =
      std::max(layout::least_marks_per_file, layout::mark_limit / std::max<std::size_t>(1, drawn.size()));

  // Step 1: one panel for all, unless the files lie apart and that would merge a file's marks.
  std::vector<std::vector<std::size_t>> panels{drawn};
  const std::vector<std::vector<std::size_t>> regions = regions_of(files, drawn, plan.plane);
  if (regions.size() > 1) {
    const double scale = common_scale(files, panels, plan.plane, layout::longest_side);
    for (std::size_t f : drawn) {
      if (mark_spacing(files[f], scale) < 3.0 * layout::smallest_mark) plan.apart = true;
    }
    if (plan.apart) panels = regions;
  }

  // Step 2: a panel with several density views is split into one panel for each of its files.
  const auto panel_side = [&](std::size_t count) {
    const double room = layout::widest_canvas - layout::legend_room - static_cast<double>(count) * layout::panel_room;
    return std::min(layout::longest_side, room / static_cast<double>(count));
  };
  const double first_scale = common_scale(files, panels, plan.plane, panel_side(panels.size()));
  std::vector<std::vector<std::size_t>> split;
  for (const auto& members : panels) {
    std::size_t dense = 0;
    for (std::size_t f : members) dense += needs_density(files[f], first_scale, mark_share) ? 1 : 0;
    if (dense < 2) {
      split.push_back(members);
    } else {
      for (std::size_t f : members) split.push_back({f});
    }
  }
  if (split.empty()) split.emplace_back();
  panels = split;

  // Step 3: the common scale of the panels and each panel's window at it.
  plan.scale =
      drawn.empty() ? layout::longest_side / 2.0 : common_scale(files, panels, plan.plane, panel_side(panels.size()));
  for (std::size_t p = 0; p < panels.size(); ++p) {
    PanelPlan panel;
    panel.files = panels[p];
    panel.window = window_at(extent_of(union_of(files, panel.files, plan.plane)), plan.scale);
    for (std::size_t f : panel.files) plan.files[f].panel = p;
    plan.panels.push_back(std::move(panel));
  }
  place_ticks(plan);

  // Step 4: marks or a density view for each file.
  double typical = 0.0;
  for (std::size_t f : drawn) {
    const FileSummary& file = files[f];
    FilePlan& drawing = plan.files[f];
    if (needs_density(file, plan.scale, mark_share)) {
      // A square too small for its density to be a number (points a subnormal apart) leaves
      // the file to its marks.
      DensityGrid density =
          density_of(file, cells_for(file, layout::smallest_cell / plan.scale, layout::points_per_cell));
      if (std::isfinite(density.nominal) && density.nominal > 0.0) {
        drawing.drawing = FilePlan::Drawing::density;
        typical = std::max(typical, density.typical_deviation());
        drawing.density = std::move(density);
        continue;
      }
    }
    drawing.drawing = FilePlan::Drawing::marks;
    const double spacing = mark_spacing(file, plan.scale);
    drawing.mark_radius = std::clamp(std::isfinite(spacing) ? spacing / 3.0 : layout::largest_mark,
                                     layout::smallest_mark, layout::largest_mark);
    drawing.marks = file.positions;
    drawing.repeated_marks = file.shared_positions;
  }

  // Step 5: the colour scale, wide enough for all but the strayest hundredth of the squares; and
  // the files' colours, none of which it holds when there is a density view.
  const bool density = std::any_of(plan.files.begin(), plan.files.end(),
                                   [](const FilePlan& drawing) { return drawing.density.has_value(); });
  if (density) plan.deviation_range = std::max(layout::least_deviation_range, deviation_range_for(typical));
  std::size_t next = 0;
  for (FilePlan& drawing : plan.files) {
    if (drawing.density) {
      drawing.colour = layout::density_outline;
    } else if (density) {
      drawing.colour = layout::density_palette[next++ % std::size(layout::density_palette)];
    } else {
      drawing.colour = layout::palette[next++ % std::size(layout::palette)];
    }
  }
  return plan;
}

}  // namespace injplot
