// The column beside the panels: the density views' colour bar, their small panels of repeated
// points, and the legend of files and styles.
#include "injplot/picture/svg_legend.h"

#include <algorithm>
#include <cmath>

#include "injplot/measures/number_text.h"
#include "injplot/picture/colour_scale.h"
#include "injplot/picture/picture_layout.h"
#include "injplot/picture/picture_text.h"
#include "injplot/picture/svg_panel.h"

namespace injplot {
namespace {

// repeat_panel_room adds both heights and draw_repeat_panel takes them off again, so a change here
// moves the measured room and the drawing together.
constexpr double repeat_title = 36.0;  // two lines above a small panel
constexpr double repeat_key = 30.0;    // the greys' key below it

// The bar's ticks stand at round shares: "+25 %", "+12.5 %", "0 %".
std::string percent_label(double share) {
  const double percent = 100.0 * share;
  // The sign is written apart from the digits, which are taken from the absolute value: -0.125
  // gives "-12.5 %", and 0 has no sign at all.
  return std::string(percent > 0.0   ? "+"
                     : percent < 0.0 ? "-"
                                     : "") +
         significant_text(std::fabs(percent), 3) + "\xC2\xA0%";
}

// The three colours of the scale, as the swatch of a file drawn as a density view.
void density_swatch(SvgWriter& svg, double cx, double cy) {
  const int half = layout::deviation_half_levels;
  // The lowest, middle and highest of the 2 * half + 1 levels that the colour bar has.
  const int levels[] = {0, half, 2 * half};
  for (int k = 0; k < 3; ++k) {
    // Three strips of 14 / 3 px fill a key 14 px wide. Each is 0.3 px wider than its step, so that
    // the next one overlaps it and no pale seam shows between two colours.
    svg.element("rect", {{"class", "key-density"},
                         {"x", px(cx - 7.0 + 14.0 * k / 3.0)},
                         {"y", px(cy - 7.0)},
                         {"width", px(14.0 / 3.0 + 0.3)},
                         {"height", "14"},
                         {"fill", deviation_colour(levels[k], half)}});
  }
  // Drawn after the strips, so that the frame lies over their edges and over the last strip's
  // small overhang.
  svg.element("rect", {{"x", px(cx - 7.0)},
                       {"y", px(cy - 7.0)},
                       {"width", "14"},
                       {"height", "14"},
                       {"fill", "none"},
                       {"stroke", layout::frame_colour}});
}

// An arrow from the key's middle in the velocity's direction on the page, or the sign of one
// that points out of it or into it.
void velocity_swatch(SvgWriter& svg, const LegendEntry& entry, double cx, double cy) {
  // The group's stroke and fill pass on to every shape in it; each shape switches off the one it
  // does not want.
  svg.open("g", {{"class", "key-velocity"}, {"stroke", layout::text_colour}, {"fill", layout::text_colour}});
  // The part of the unit direction that lies in the page: 1 for a velocity in the plane, 0 for one
  // square to it.
  const double in_page = std::hypot(entry.right, entry.upward);
  if (entry.out_of_page != 0) {
    svg.element("circle", {{"cx", px(cx)}, {"cy", px(cy)}, {"r", "6"}, {"fill", "none"}, {"stroke-width", "1.2"}});
    // The usual signs of an arrow seen from its ends: a dot for the tip coming out of the page, a
    // cross for the tail going in.
    if (entry.out_of_page > 0) {
      svg.element("circle", {{"cx", px(cx)}, {"cy", px(cy)}, {"r", "1.6"}, {"stroke", "none"}});
    } else {
      // Two diagonals of the circle: 4.2 px each way reaches about 5.9 px from the middle, just
      // inside the radius of 6.
      const std::string d = "M" + px(cx - 4.2) + " " + px(cy - 4.2) + "L" + px(cx + 4.2) + " " + px(cy + 4.2) + "M" +
                            px(cx - 4.2) + " " + px(cy + 4.2) + "L" + px(cx + 4.2) + " " + px(cy - 4.2);
      svg.element("path", {{"d", d}, {"fill", "none"}, {"stroke-width", "1.2"}});
    }
  }
  // Below this the direction in the page is only rounding noise, and the division by `in_page`
  // would blow it up or fail at 0. A velocity of zero thus leaves the key empty.
  if (in_page > 1e-9) {
    // Its length tells how much of the velocity lies in the page.
    const double length = 10.0 * in_page;
    const double dx = entry.right / in_page;
    // Negated because y grows downwards in SVG while `upward` grows towards the top of the page.
    const double dy = -entry.upward / in_page;
    const double tip_x = cx + dx * length;
    const double tip_y = cy + dy * length;
    // The tail reaches back 0.4 of the forward length, so the arrow passes through the key's
    // middle. With `in_page` at 0.6 it runs 6 px ahead and 2.4 px behind.
    const double base_x = cx - dx * length * 0.4;
    const double base_y = cy - dy * length * 0.4;
    svg.element(
        "line",
        {{"x1", px(base_x)}, {"y1", px(base_y)}, {"x2", px(tip_x)}, {"y2", px(tip_y)}, {"stroke-width", "1.5"}});
    // The head keeps its size of 4.5 px whatever the arrow's length, so that a short arrow still
    // shows which way it points.
    const double back_x = tip_x - dx * 4.5;
    const double back_y = tip_y - dy * 4.5;
    // (-dy, dx) is the direction turned by a right angle: the head's two back corners stand 3 px
    // to either side of the line.
    const std::string d = "M" + px(tip_x) + " " + px(tip_y) + "L" + px(back_x - dy * 3.0) + " " +
                          px(back_y + dx * 3.0) + "L" + px(back_x + dy * 3.0) + " " + px(back_y - dx * 3.0) + "z";
    // Without a stroke, since the one passed on by the group would make the head larger than its
    // path.
    svg.element("path", {{"d", d}, {"stroke", "none"}});
  }
  svg.close("g");
}

// Named when several files are drawn, as the panel shows one of them.
std::string repeat_panel_title(const std::vector<FileSummary>& files, std::size_t f) {
  // The measuring and the drawing both take the title from here, so the room is reckoned for the
  // very text that is drawn.
  return files.size() > 1 ? "repeated points: " + shortened(files[f].name, 24) : "repeated points";
}

}  // namespace

Room colour_bar_room(const PictureWords& words) {
  const double labels = layout::colour_bar_width + layout::label_gap +
                        std::max(text_width(words.nominal, layout::small_font_size),
                                 text_width(words.nominal_unit, layout::small_font_size));
  // As wide as the widest of its texts. The height includes the gap below the bar, so that
  // whatever comes next can be put straight under it.
  return {std::max({text_width(words.colour_bar_title[0], layout::font_size),
                    text_width(words.colour_bar_title[1], layout::small_font_size), labels}),
          layout::colour_bar_title + layout::colour_bar_height + layout::column_gap};
}

Room repeat_panel_room(const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t f) {
  const Window& window = plan.panels[plan.files[f].panel].window;
  const double width = layout::repeat_panel_width;
  // The height follows the shape of the main panel's window, so one unit is equally long both
  // ways: a window half as high as it is wide gives a panel half as high as its width.
  // `across_half` must not be 0.
  return {std::max(width, text_width(repeat_panel_title(files, f), layout::font_size)),
          repeat_title + width * window.up_half() / window.across_half() + repeat_key + layout::column_gap};
}

Room legend_room(const PictureWords& words) {
  Room room;
  for (const LegendEntry& entry : words.legend) {
    // Names and details are measured at their own font sizes, and the widest line of all entries
    // sets the width.
    room.width = std::max({room.width, layout::legend_swatch + text_width(entry.name, layout::font_size),
                           layout::legend_swatch + text_width(entry.detail, layout::small_font_size)});
  }
  // Each entry takes the same height, the step by which draw_legend moves from row to row. An
  // empty legend has no height.
  room.height = layout::legend_row * static_cast<double>(words.legend.size());
  return room;
}

// Both conditions matter: draw_repeat_panel dereferences the density grid unchecked, and without
// repeats the panel would have nothing to show.
bool has_repeat_panel(const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t f) {
  return plan.files[f].density && files[f].repeated > 0;
}

void draw_colour_bar(SvgWriter& svg, const PicturePlan& plan, const PictureWords& words, double left, double top) {
  const double bar_top = top + layout::colour_bar_title;
  const double height = layout::colour_bar_height;
  const int half = layout::deviation_half_levels;
  // An odd number, so that one level lies in the middle and stands for the nominal, with `half`
  // levels on either side.
  const int levels = 2 * half + 1;
  const double level_height = height / levels;
  // Must be above 0, as the place of each tick is found by dividing by it.
  const double range = plan.deviation_range;
  svg.open("g", {{"class", "colour-bar"}, {"data-range", shortest_text(range)}});
  svg.element("text", {{"x", px(left)}, {"y", px(top + layout::legend_baseline)}, {"fill", layout::text_colour}},
              words.colour_bar_title[0]);
  svg.element("text",
              {{"x", px(left)},
               {"y", px(top + layout::legend_baseline + layout::legend_detail)},
               {"fill", layout::detail_colour},
               {"font-size", shortest_text(layout::small_font_size)}},
              words.colour_bar_title[1]);
  // The levels the cells are drawn in, the lowest at the bottom.
  svg.open("g", {{"shape-rendering", "crispEdges"}});
  for (int level = 0; level < levels; ++level) {
    // Counted up from the bottom, as y grows downwards: level 0 ends at the bar's lower edge, the
    // last level begins at its upper one. The 0.3 px of extra height closes the seams between
    // levels.
    const double y = bar_top + height - (level + 1) * level_height;
    svg.element("rect", {{"x", px(left)},
                         {"y", px(y)},
                         {"width", px(layout::colour_bar_width)},
                         {"height", px(level_height + 0.3)},
                         {"fill", deviation_colour(level, half)}});
  }
  svg.close("g");
  svg.element("rect", {{"x", px(left)},
                       {"y", px(bar_top)},
                       {"width", px(layout::colour_bar_width)},
                       {"height", px(height)},
                       {"fill", "none"},
                       {"stroke", layout::frame_colour}});
  // Both ends, their halves and the nominal in the middle. The end levels hold whatever lies
  // beyond them.
  svg.open("g", {{"class", "colour-bar-ticks"},
                 {"fill", layout::label_colour},
                 {"font-size", shortest_text(layout::small_font_size)}});
  const double label_x = left + layout::colour_bar_width + layout::label_gap;
  for (const double share : {range, range / 2.0, 0.0, -range / 2.0, -range}) {
    // The end ticks point at the middle of the end levels, not at the bar's edges. With 5 levels
    // on a bar 100 px high, `range` falls at 10 px from the top, half of it at 30, 0 at 50 and
    // -range at 90.
    const double y = bar_top + height * (0.5 - share / range * (0.5 - 0.5 / levels));
    svg.element("line", {{"x1", px(left + layout::colour_bar_width)},
                         {"y1", px(y)},
                         {"x2", px(left + layout::colour_bar_width + layout::tick_length)},
                         {"y2", px(y)},
                         {"stroke", layout::frame_colour}});
    std::string label = percent_label(share);
    // Exact comparison works here because the shares in the list are `range` itself and its
    // negative. The ends read "≥ +25 %" and "≤ -25 %", as these levels also hold what lies beyond.
    if (share == range || share == -range)
      label = std::string(share > 0 ? "\xE2\x89\xA5 " : "\xE2\x89\xA4 ").append(label);
    svg.element("text", {{"x", px(label_x)}, {"y", px(y + layout::baseline_shift)}}, label);
    if (share == 0.0) {
      // The nominal stands on the line of the "0 %" label, moved right by that label's estimated
      // width and 6 px. As text_width errs on the wide side, the two do not run into each other.
      svg.element("text",
                  {{"class", "nominal"},
                   {"x", px(label_x + text_width(label, layout::small_font_size) + 6.0)},
                   {"y", px(y + layout::baseline_shift)},
                   {"font-weight", "bold"}},
                  words.nominal);
      // The unit goes on a line of its own, 14 px lower; without units that line is left out.
      if (!words.nominal_unit.empty())
        svg.element("text", {{"x", px(label_x)}, {"y", px(y + layout::baseline_shift + 14.0)}}, words.nominal_unit);
    }
  }
  // Groups are closed from the inside out: first the ticks, then the whole bar.
  svg.close("g");
  svg.close("g");
}

void draw_repeat_panel(SvgWriter& svg, const std::vector<FileSummary>& files, const PicturePlan& plan, std::size_t f,
                       double left, double top) {
  // The caller must have made sure that this file has a density view, as has_repeat_panel does.
  const DensityGrid& grid = *plan.files[f].density;
  const Window& window = plan.panels[plan.files[f].panel].window;
  const Room room = repeat_panel_room(files, plan, f);
  // The height is what remains of the measured room without title, key and gap, which is again the
  // width times the window's proportions. The panel therefore cannot drift from the room set aside
  // for it.
  const PanelPlace place{left, top + repeat_title, layout::repeat_panel_width,
                         room.height - repeat_title - repeat_key - layout::column_gap, 0.0};
  // The last value is the scale in pixels per unit of length: the panel's width over the full
  // width of the window, which is twice its half. The window is the main panel's own, so both show
  // the same region.
  const CellMapping to{window, place, layout::repeat_panel_width / (2.0 * window.across_half())};
  svg.open("g", {{"class", "repeat-panel"}, {"data-file", files[f].name}});
  svg.element("text", {{"x", px(left)}, {"y", px(top + layout::legend_baseline)}, {"fill", layout::text_colour}},
              repeat_panel_title(files, f));
  svg.element("text",
              {{"x", px(left)},
               {"y", px(top + layout::legend_baseline + layout::legend_detail)},
               {"fill", layout::detail_colour},
               {"font-size", shortest_text(layout::small_font_size)}},
              "share of each square's points");
  // A white ground goes in first, since SVG paints in document order and the squares must lie on
  // top of it.
  svg.element("rect", {{"x", px(place.left)},
                       {"y", px(place.top)},
                       {"width", px(place.width)},
                       {"height", px(place.height)},
                       {"fill", "#ffffff"}});
  const int levels = layout::share_levels;
  draw_cells(
      svg, grid,
      [&](std::size_t i) {
        // The share runs from 0 to 1: a square of 4 points, one of them a repeat, gives 0.25. The
        // division has a meaning only for squares that hold points.
        return share_level(static_cast<double>(grid.repeated[i]) / static_cast<double>(grid.points[i]), levels);
      },
      levels, [&](int level) { return share_colour(level, levels); }, to);
  // The frame comes after the squares, which would otherwise cover its inner edge.
  svg.element("rect", {{"class", "frame"},
                       {"x", px(place.left)},
                       {"y", px(place.top)},
                       {"width", px(place.width)},
                       {"height", px(place.height)},
                       {"fill", "none"},
                       {"stroke", layout::frame_colour}});
  // The greys' key: white for none, black for every point.
  const double key_top = place.top + place.height + 8.0;
  svg.open(
      "g",
      {{"class", "share-key"}, {"font-size", shortest_text(layout::small_font_size)}, {"fill", layout::label_colour}});
  // The key uses the same levels and colours as the squares above. It begins 8 px under the panel
  // and is 8 px high, which fits in the 30 px of `repeat_key`.
  for (int level = 0; level < levels; ++level) {
    svg.element("rect", {{"x", px(left + 10.0 * level)},
                         {"y", px(key_top)},
                         {"width", "10.3"},
                         {"height", "8"},
                         {"fill", share_colour(level, levels)}});
  }
  svg.element("rect", {{"x", px(left)},
                       {"y", px(key_top)},
                       {"width", px(10.0 * levels)},
                       {"height", "8"},
                       {"fill", "none"},
                       {"stroke", layout::frame_colour}});
  // The text's baseline is level with the lower edge of the greys, 6 px to the right of the last
  // one.
  svg.element("text", {{"x", px(left + 10.0 * levels + 6.0)}, {"y", px(key_top + 8.0)}}, "0 to 100\xC2\xA0%");
  svg.close("g");
  svg.close("g");
}

void draw_legend(SvgWriter& svg, const PicturePlan& plan, const PictureWords& words, double left, double top) {
  svg.open("g", {{"class", "legend"}});
  for (std::size_t i = 0; i < words.legend.size(); ++i) {
    const LegendEntry& entry = words.legend[i];
    // The baseline of the entry's name; the detail is placed from it as well, so moving `y` moves
    // the whole row.
    const double y = top + layout::legend_baseline + layout::legend_row * static_cast<double>(i);
    const double cx = left + 7.0;
    // Lifted from the baseline to about the middle of the letters, so that the swatch and the name
    // look level.
    const double cy = y - layout::baseline_shift;
    switch (entry.key) {
      case LegendEntry::Key::file:
        // A density view has no single colour of its own, so its key shows the scale's. Any other
        // file gets a dot in its plan's colour, also when none of its points is drawn.
        if (plan.files[entry.file].density) {
          density_swatch(svg, cx, cy);
        } else {
          svg.element("circle", {{"class", "key-file"},
                                 {"cx", px(cx)},
                                 {"cy", px(cy)},
                                 {"r", "6"},
                                 {"fill", plan.files[entry.file].colour}});
        }
        break;
      case LegendEntry::Key::ring:
        // Hollow and in the colour and stroke of repeated positions, so it cannot be taken for a
        // file's filled dot.
        svg.element("circle", {{"class", "key-ring"},
                               {"cx", px(cx)},
                               {"cy", px(cy)},
                               {"r", "6"},
                               {"fill", "none"},
                               {"stroke", layout::repeated_colour},
                               {"stroke-width", shortest_text(layout::stroke_width)}});
        break;
      case LegendEntry::Key::outline:
        // Runs 18 px, a little longer than the other swatches, so that the dashes can be made out.
        svg.element("line", {{"class", "key-outline"},
                             {"x1", px(cx - 8.0)},
                             {"y1", px(cy)},
                             {"x2", px(cx + 10.0)},
                             {"y2", px(cy)},
                             {"stroke", layout::frame_colour},
                             {"stroke-width", shortest_text(layout::stroke_width)},
                             {"stroke-dasharray", layout::outline_dashes}});
        break;
      case LegendEntry::Key::velocity: velocity_swatch(svg, entry, cx, cy); break;
    }
    svg.element("text", {{"x", px(left + layout::legend_text)}, {"y", px(y)}, {"fill", layout::text_colour}},
                entry.name);
    // The second line of the row, smaller and in the detail colour, beginning at the same x as the
    // name.
    svg.element("text",
                {{"x", px(left + layout::legend_text)},
                 {"y", px(y + layout::legend_detail)},
                 {"fill", layout::detail_colour},
                 {"font-size", shortest_text(layout::small_font_size)}},
                entry.detail);
  }
  svg.close("g");
}

}  // namespace injplot
