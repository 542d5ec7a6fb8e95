// One panel of the picture: its grid, density view, marks, outlines, frame, ticks and labels.
#include "injplot/picture/svg_panel.h"

#include <cmath>

#include "injplot/measures/number_text.h"
#include "injplot/picture/colour_scale.h"
#include "injplot/picture/picture_layout.h"

namespace injplot {
namespace {

// From data coordinates to the canvas, in halves so that coordinates near the largest double
// stay finite.
struct Mapping {
  const Window& window;
  const PanelPlace& place;
  double scale;
  double x(double across) const { return place.left + (across / 2.0 - window.across_low / 2.0) * scale * 2.0; }
  double y(double up) const { return place.top + (window.up_high / 2.0 - up / 2.0) * scale * 2.0; }
};

void draw_grid(SvgWriter& svg, const PanelPlan& panel, const PanelPlace& place, const Mapping& to) {
  svg.open("g", {{"class", "grid"}, {"stroke", layout::grid_colour}, {"stroke-width", "1"}});
  for (const Tick& tick : panel.across_ticks) {
    svg.element("line", {{"x1", px(to.x(tick.value))},
                         {"y1", px(place.top)},
                         {"x2", px(to.x(tick.value))},
                         {"y2", px(place.top + place.height)}});
  }
  for (const Tick& tick : panel.up_ticks) {
    svg.element("line", {{"x1", px(place.left)},
                         {"y1", px(to.y(tick.value))},
                         {"x2", px(place.left + place.width)},
                         {"y2", px(to.y(tick.value))}});
  }
  svg.close("g");
}

// The cells as runs of equal colour along each row, one path for each colour, and the runs of
// cells with a repeated position in one hatched path over them.
void draw_density(SvgWriter& svg, const FileSummary& file, const DensityGrid& grid, double top, const Mapping& to) {
  const CellLayout& cells = grid.cells;
  std::vector<std::string> paths(layout::colour_levels);
  std::string hatched;
  // Absolute coordinates only, so that neighbouring runs and rows share their edges exactly and
  // no seam shows between them.
  const auto add_run = [&](std::string& path, std::size_t row, std::size_t first, std::size_t end) {
    const std::string left = px(to.x(cells.origin_across + static_cast<double>(first) * cells.side));
    const std::string right = px(to.x(cells.origin_across + static_cast<double>(end) * cells.side));
    const std::string upper = px(to.y(cells.origin_up + static_cast<double>(row + 1) * cells.side));
    const std::string lower = px(to.y(cells.origin_up + static_cast<double>(row) * cells.side));
    // Piece by piece: GCC 12 warns wrongly (-Wrestrict) about "M" + std::string.
    path.append("M").append(left).append(" ").append(upper).append("H").append(right);
    path.append("V").append(lower).append("H").append(left).append("z");
  };
  for (std::size_t row = 0; row < cells.rows; ++row) {
    const std::size_t base = row * cells.columns;
    for (std::size_t column = 0; column < cells.columns;) {
      if (grid.points[base + column] == 0) {
        ++column;
        continue;
      }
      const int level = colour_level(grid.density(base + column), top, layout::colour_levels);
      std::size_t end = column + 1;
      while (end < cells.columns && grid.points[base + end] > 0 &&
             colour_level(grid.density(base + end), top, layout::colour_levels) == level) {
        ++end;
      }
      add_run(paths[static_cast<std::size_t>(level)], row, column, end);
      column = end;
    }
    for (std::size_t column = 0; column < cells.columns;) {
      if (grid.repeated[base + column] == 0) {
        ++column;
        continue;
      }
      std::size_t end = column + 1;
      while (end < cells.columns && grid.repeated[base + end] != 0) ++end;
      add_run(hatched, row, column, end);
      column = end;
    }
  }
  svg.open("g", {{"class", "density"}, {"data-file", file.name}, {"shape-rendering", "crispEdges"}});
  for (int level = 0; level < layout::colour_levels; ++level) {
    const std::string& path = paths[static_cast<std::size_t>(level)];
    if (!path.empty())
      svg.element(
          "path",
          {{"data-level", std::to_string(level)}, {"fill", level_colour(level, layout::colour_levels)}, {"d", path}});
  }
  if (!hatched.empty())
    svg.element("path", {{"class", "repeated-cells"}, {"fill", "url(#repeated-hatch)"}, {"d", hatched}});
  svg.close("g");
}

void draw_marks(SvgWriter& svg, const FileSummary& file, const FilePlan& drawing, const char* colour, const Mapping& to,
                const PlaneView& plane) {
  svg.open("g", {{"class", "marks"}, {"data-file", file.name}, {"fill", colour}, {"fill-opacity", "0.85"}});
  std::string& text = svg.text();
  const auto circle = [&](const Point& p, const std::string& r) {
    text.append("<circle cx=\"").append(px(to.x(p[plane.horizontal]))).append("\" cy=\"");
    text.append(px(to.y(p[plane.vertical]))).append("\" r=\"").append(r).append("\"/>\n");
  };
  const std::string r = px(drawing.mark_radius);
  for (std::size_t i = 0; i < file.positions.size(); ++i) circle(file.positions[i].point, r);
  svg.close("g");
  if (drawing.repeated_marks == 0) return;
  svg.open("g", {{"class", "repeated-marks"},
                 {"data-file", file.name},
                 {"fill", "none"},
                 {"stroke", layout::repeated_colour},
                 {"stroke-width", shortest_text(layout::stroke_width)}});
  const std::string ring = px(drawing.mark_radius + layout::repeated_ring);
  for (std::size_t i = 0; i < file.positions.size(); ++i) {
    if (file.positions[i].count > 1) circle(file.positions[i].point, ring);
  }
  svg.close("g");
}

// Dashed, over a white halo that keeps it visible on any colour of a density view.
void draw_outline(SvgWriter& svg, const FileSummary& file, const char* colour, const Mapping& to) {
  const Circle& circle = *file.outline;
  const double radius = circle.radius * to.scale;
  if (!(radius >= 1.0)) return;
  const std::string cx = px(to.x(circle.centre[0]));
  const std::string cy = px(to.y(circle.centre[1]));
  svg.element("circle", {{"class", "outline-halo"},
                         {"cx", cx},
                         {"cy", cy},
                         {"r", px(radius)},
                         {"fill", "none"},
                         {"stroke", "#ffffff"},
                         {"stroke-width", "3"},
                         {"stroke-opacity", "0.8"}});
  svg.element("circle", {{"class", "outline"},
                         {"data-file", file.name},
                         {"cx", cx},
                         {"cy", cy},
                         {"r", px(radius)},
                         {"fill", "none"},
                         {"stroke", colour},
                         {"stroke-width", shortest_text(layout::stroke_width)},
                         {"stroke-dasharray", layout::outline_dashes}});
}

void draw_axes(SvgWriter& svg, const PanelPlan& panel, const PanelPlace& place, const Mapping& to,
               const PictureWords& words) {
  const double bottom = place.top + place.height;
  svg.element("rect", {{"class", "frame"},
                       {"x", px(place.left)},
                       {"y", px(place.top)},
                       {"width", px(place.width)},
                       {"height", px(place.height)},
                       {"fill", "none"},
                       {"stroke", layout::frame_colour}});
  svg.open("g", {{"class", "ticks"}, {"stroke", layout::frame_colour}});
  for (const Tick& tick : panel.across_ticks) {
    svg.element("line", {{"x1", px(to.x(tick.value))},
                         {"y1", px(bottom)},
                         {"x2", px(to.x(tick.value))},
                         {"y2", px(bottom + layout::tick_length)}});
  }
  for (const Tick& tick : panel.up_ticks) {
    svg.element("line", {{"x1", px(place.left - layout::tick_length)},
                         {"y1", px(to.y(tick.value))},
                         {"x2", px(place.left)},
                         {"y2", px(to.y(tick.value))}});
  }
  svg.close("g");
  svg.open("g", {{"class", "tick-labels across"}, {"text-anchor", "middle"}, {"fill", layout::label_colour}});
  for (const Tick& tick : panel.across_ticks) {
    svg.element("text", {{"x", px(to.x(tick.value))}, {"y", px(bottom + layout::tick_label_below)}}, tick.label);
  }
  svg.close("g");
  svg.open("g", {{"class", "tick-labels up"}, {"text-anchor", "end"}, {"fill", layout::label_colour}});
  for (const Tick& tick : panel.up_ticks) {
    svg.element("text",
                {{"x", px(place.left - layout::label_gap)}, {"y", px(to.y(tick.value) + layout::baseline_shift)}},
                tick.label);
  }
  svg.close("g");
  const std::string name_size = shortest_text(layout::axis_name_size);
  svg.element("text",
              {{"class", "axis-name"},
               {"x", px(place.left + place.width / 2.0)},
               {"y", px(bottom + layout::axis_name_below)},
               {"text-anchor", "middle"},
               {"font-style", "italic"},
               {"font-size", name_size}},
              words.across_name);
  // A letter stands upright; a name with its unit runs up the axis.
  const double middle = place.top + place.height / 2.0;
  if (words.up_name.size() == 1) {
    svg.element("text",
                {{"class", "axis-name"},
                 {"x", px(place.axis_name_x)},
                 {"y", px(middle + layout::baseline_shift)},
                 {"text-anchor", "middle"},
                 {"font-style", "italic"},
                 {"font-size", name_size}},
                words.up_name);
  } else {
    svg.element(
        "text",
        {{"class", "axis-name"},
         {"x", px(place.axis_name_x + layout::baseline_shift)},
         {"y", px(middle)},
         {"text-anchor", "middle"},
         {"font-style", "italic"},
         {"font-size", name_size},
         {"transform", "rotate(-90 " + px(place.axis_name_x + layout::baseline_shift) + " " + px(middle) + ")"}},
        words.up_name);
  }
}

}  // namespace

const char* file_colour(std::size_t f) { return layout::palette[f % layout::palette_size]; }

void draw_panel(SvgWriter& svg, const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t p,
                const PanelPlace& place, const PictureWords& words) {
  const PanelPlan& panel = plan.panels[p];
  const Mapping to{panel.window, place, plan.scale};
  svg.open("g", {{"class", "panel"}, {"data-panel", std::to_string(p)}});
  if (!words.panel_headings.empty()) {
    svg.element("text",
                {{"class", "panel-heading"},
                 {"x", px(place.left)},
                 {"y", px(place.top - layout::panel_heading_gap)},
                 {"font-weight", "bold"},
                 {"fill", layout::text_colour}},
                words.panel_headings[p]);
  }
  // Behind everything the grid, then density views, then marks, then outlines; the frame and
  // labels on top.
  draw_grid(svg, panel, place, to);
  for (std::size_t f : panel.files) {
    if (plan.files[f].drawing == FilePlan::Drawing::density)
      draw_density(svg, files[f], *plan.files[f].density, plan.density_top, to);
  }
  for (std::size_t f : panel.files) {
    if (plan.files[f].drawing == FilePlan::Drawing::marks)
      draw_marks(svg, files[f], plan.files[f], file_colour(f), to, plan.plane);
  }
  for (std::size_t f : panel.files) {
    if (files[f].outline && plan.files[f].drawing != FilePlan::Drawing::nothing)
      draw_outline(svg, files[f], file_colour(f), to);
  }
  draw_axes(svg, panel, place, to, words);
  svg.close("g");
}

}  // namespace injplot
