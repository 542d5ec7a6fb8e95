// One panel of the picture: its grid, density view, marks, outlines, frame, ticks and labels.
#include "injplot/picture/svg_panel.h"

#include <cmath>

#include "injplot/measures/number_text.h"
#include "injplot/picture/colour_scale.h"
#include "injplot/picture/picture_layout.h"

namespace injplot {
namespace {

// Writes one planned panel as nested SVG groups. draw_panel builds one CellMapping from the
// panel's window, its place and the plan's scale and hands it to the helpers, so grid, cells,
// marks, outlines and ticks line up. SVG paints in document order, so the order of the calls is
// the stacking order. The helpers append to the shared SvgWriter, which does not track open
// elements: an open needs its close on every path out of a function. draw_cells stands outside the
// unnamed namespace since the header declares it, and takes levels and colours as functions.
void draw_grid(SvgWriter& svg, const PanelPlan& panel, const PanelPlace& place, const CellMapping& to) {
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

}  // namespace

// level_of must give 0 to levels - 1 for an occupied cell, as its result is used as an index
// without a check. It is not asked about empty cells, but is asked twice about a cell that ends
// one run and starts the next, so it must give the same answer each time.
void draw_cells(SvgWriter& svg, const DensityGrid& grid, const std::function<int(std::size_t)>& level_of, int levels,
                const std::function<std::string(int)>& colour_of, const CellMapping& to) {
  const CellLayout& cells = grid.cells;
  std::vector<std::string> paths(static_cast<std::size_t>(levels));
  // Absolute coordinates only, so that neighbouring runs and rows share their edges exactly and
  // no seam shows between them.
  const auto add_run = [&](std::string& path, std::size_t row, std::size_t first, std::size_t end) {
    // Each edge is worked out from the grid's origin instead of from the edge before it. A run
    // that ends at column 3 and one that starts there both compute origin + 3 * side, and so get
    // the same text.
    const std::string left = px(to.x(cells.origin_across + static_cast<double>(first) * cells.side));
    const std::string right = px(to.x(cells.origin_across + static_cast<double>(end) * cells.side));
    // Rows count upwards in the data while y grows downwards on the canvas, so the far side of the
    // row, row + 1, is the upper edge in pixels.
    const std::string upper = px(to.y(cells.origin_up + static_cast<double>(row + 1) * cells.side));
    const std::string lower = px(to.y(cells.origin_up + static_cast<double>(row) * cells.side));
    // Piece by piece: GCC 12 warns wrongly (-Wrestrict) about "M" + std::string.
    path.append("M").append(left).append(" ").append(upper).append("H").append(right);
    // Goes down the right side and back along the bottom; z closes the left side. Every run starts
    // with its own M, so many separate rectangles can share one path.
    path.append("V").append(lower).append("H").append(left).append("z");
  };
  for (std::size_t row = 0; row < cells.rows; ++row) {
    const std::size_t base = row * cells.columns;
    // The loop header has no step: the body moves on by one over an empty cell, or to the end of
    // the run it has drawn, which is at least one further.
    for (std::size_t column = 0; column < cells.columns;) {
      if (!grid.occupied(base + column)) {
        ++column;
        continue;
      }
      const int level = level_of(base + column);
      // The end is exclusive. Occupied cells of levels 2, 2, 3 in columns 4 to 6 give the runs 4
      // to 6 and 6 to 7. A run never crosses into the next row.
      std::size_t end = column + 1;
      while (end < cells.columns && grid.occupied(base + end) && level_of(base + end) == level) ++end;
      add_run(paths[static_cast<std::size_t>(level)], row, column, end);
      column = end;
    }
  }
  // Asks the renderer for sharp edges instead of smoothed ones, which could let the background
  // shine through where two cells meet.
  svg.open("g", {{"shape-rendering", "crispEdges"}});
  for (int level = 0; level < levels; ++level) {
    const std::string& path = paths[static_cast<std::size_t>(level)];
    // A level without cells writes no element, so the data-level values in the document can have
    // gaps.
    if (!path.empty())
      svg.element("path", {{"data-level", std::to_string(level)}, {"fill", colour_of(level)}, {"d", path}});
  }
  svg.close("g");
}

namespace {

// The cells in the colours of their deviation from the nominal flux.
void draw_density(SvgWriter& svg, const FileSummary& file, const DensityGrid& grid, double range,
                  const CellMapping& to) {
  svg.open("g", {{"class", "density"}, {"data-file", file.name}, {"data-nominal", shortest_text(grid.nominal)}});
  // The count of levels, 2 * half + 1, is odd, so one level lies in the middle: a half of 3 would
  // give levels 0 to 6 with 3 between the two sides. Level and colour must be worked out with the
  // same half.
  const int half = layout::deviation_half_levels;
  draw_cells(
      svg, grid, [&](std::size_t i) { return deviation_level(grid.deviation(i), range, half); }, 2 * half + 1,
      [&](int level) { return deviation_colour(level, half); }, to);
  svg.close("g");
}

// Collects marks and rings in two strings during one walk over the positions, so that all rings
// are written after all marks and no mark covers a ring. The strings go out through raw,
// unescaped, which holds only because they consist of fixed markup and formatted numbers. Colours
// stand once on the group instead of on every circle.
void draw_marks(SvgWriter& svg, const FileSummary& file, const FilePlan& drawing, const CellMapping& to,
                const PlaneView& plane) {
  std::string marks;
  std::string rings;
  const std::string r = px(drawing.mark_radius);
  const std::string ring = px(drawing.mark_radius + layout::repeated_ring);
  const auto circle = [&](std::string& text, const Point& p, const std::string& radius) {
    text.append("<circle cx=\"").append(px(to.x(p[plane.horizontal]))).append("\" cy=\"");
    text.append(px(to.y(p[plane.vertical]))).append("\" r=\"").append(radius).append("\"/>\n");
  };
  for_each_position(file, [&](const Position& position) {
    circle(marks, position.point, r);
    // A position that occurs three times gets one mark and one ring, not three of each.
    if (position.count > 1) circle(rings, position.point, ring);
  });
  svg.open("g", {{"class", "marks"}, {"data-file", file.name}, {"fill", drawing.colour}, {"fill-opacity", "0.85"}});
  svg.raw(marks);
  svg.close("g");
  // The plan's count decides here, not the rings string. The marks group is already closed, so
  // returning leaves the document balanced.
  if (drawing.repeated_marks == 0) return;
  svg.open("g", {{"class", "repeated-marks"},
                 {"data-file", file.name},
                 {"fill", "none"},
                 {"stroke", layout::repeated_colour},
                 {"stroke-width", shortest_text(layout::stroke_width)}});
  svg.raw(rings);
  svg.close("g");
}

// Dashed, over a white halo that keeps it visible on any colour of a density view.
void draw_outline(SvgWriter& svg, const FileSummary& file, const char* colour, const CellMapping& to) {
  // The outline is read without a test; draw_panel calls this only for files that have one.
  const Circle& circle = *file.outline;
  const double radius = circle.radius * to.scale;
  // A radius below one pixel is not drawn: 0.002 at a scale of 400 gives 0.8. Written as a
  // negation so that a NaN radius, for which every comparison is false, is left out too.
  if (!(radius >= 1.0)) return;
  // The centre is already in the picture's across and up coordinates, so it is read by 0 and 1,
  // while a mark's point is indexed through the plane.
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

// Ticks and their labels come from the same lists as the lines of draw_grid, so each grid line
// meets a tick. Ticks start at the frame and point outwards.
void draw_axes(SvgWriter& svg, const PanelPlan& panel, const PanelPlace& place, const CellMapping& to,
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
    // SVG places text by its baseline, so the shift is needed to bring the number level with its
    // tick.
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
  // This counts bytes, which is enough to tell a single ASCII letter from a longer name: "z" has
  // 1, "z (m)" has 5.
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
    // The text is turned about its own anchor point, so x and y still name its middle. After the
    // turn the baseline runs vertically, which is why baseline_shift is added to x here and to y
    // in the other branch.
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

void draw_panel(SvgWriter& svg, const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t p,
                const PanelPlace& place, const PictureWords& words) {
  const PanelPlan& panel = plan.panels[p];
  // Keeps references to the window and the place, so both must outlive it. With a left of 50, a
  // low end of 2 and a scale of 100, x(3) is 50 + (1.5 - 1) * 100 * 2 = 150.
  const CellMapping to{panel.window, place, plan.scale};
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
  // Density views and marks take separate loops so that the cells of a later file cannot cover the
  // marks of an earlier one. The index f serves both files and plan.files, which must be in the
  // same order.
  for (std::size_t f : panel.files) {
    if (plan.files[f].drawing == FilePlan::Drawing::density)
      draw_density(svg, files[f], *plan.files[f].density, plan.deviation_range, to);
  }
  for (std::size_t f : panel.files) {
    if (plan.files[f].drawing == FilePlan::Drawing::marks) draw_marks(svg, files[f], plan.files[f], to, plan.plane);
  }
  // The smallest circle of a thin shape (a slot) is far wider than the points' extents: it is
  // cut at the frame rather than drawn over the labels and notes.
  const std::string frame_id = "panel-" + std::to_string(p) + "-frame";
  // Ids hold for the whole document, so the panel's number is part of it; with one shared id,
  // panel 1 could be cut at the frame of panel 0.
  svg.open("clipPath", {{"id", frame_id}});
  svg.element("rect",
              {{"x", px(place.left)}, {"y", px(place.top)}, {"width", px(place.width)}, {"height", px(place.height)}});
  svg.close("clipPath");
  svg.open("g", {{"class", "outlines"}, {"clip-path", "url(#" + frame_id + ")"}});
  for (std::size_t f : panel.files) {
    if (files[f].outline && plan.files[f].drawing != FilePlan::Drawing::nothing)
      draw_outline(svg, files[f], plan.files[f].colour, to);
  }
  svg.close("g");
  // Comes after the outlines' group is closed, since ticks and labels lie outside the frame and
  // would be clipped away inside it.
  draw_axes(svg, panel, place, to, words);
  svg.close("g");
}

}  // namespace injplot
