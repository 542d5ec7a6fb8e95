// The column beside the panels: the density views' colour bar and the legend of files and styles.
#include "injplot/picture/svg_legend.h"

#include "injplot/measures/number_text.h"
#include "injplot/picture/axis_ticks.h"
#include "injplot/picture/colour_scale.h"
#include "injplot/picture/picture_layout.h"
#include "injplot/picture/svg_panel.h"

namespace injplot {

double draw_colour_bar(SvgWriter& svg, const PicturePlan& plan, const PictureWords& words, double left, double top) {
  const double bar_top = top + layout::colour_bar_title;
  const double height = layout::colour_bar_height;
  const double level_height = height / layout::colour_levels;
  svg.open("g", {{"class", "colour-bar"}, {"data-top", shortest_text(plan.density_top)}});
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
  for (int level = 0; level < layout::colour_levels; ++level) {
    const double y = bar_top + height - (level + 1) * level_height;
    svg.element("rect", {{"x", px(left)},
                         {"y", px(y)},
                         {"width", px(layout::colour_bar_width)},
                         {"height", px(level_height + 0.3)},
                         {"fill", level_colour(level, layout::colour_levels)}});
  }
  svg.close("g");
  svg.element("rect", {{"x", px(left)},
                       {"y", px(bar_top)},
                       {"width", px(layout::colour_bar_width)},
                       {"height", px(height)},
                       {"fill", "none"},
                       {"stroke", layout::frame_colour}});
  const double top_value = plan.density_top > 0.0 ? plan.density_top : 1.0;
  const double step = nice_step(top_value / 4.0);
  svg.open("g", {{"class", "colour-bar-ticks"},
                 {"fill", layout::label_colour},
                 {"font-size", shortest_text(layout::small_font_size)}});
  for (double k = 0.0; k * step <= top_value * (1.0 + 1e-9) && k <= 10.0; k += 1.0) {
    const double value = k * step;
    const double y = bar_top + height * (1.0 - value / top_value);
    svg.element("line", {{"x1", px(left + layout::colour_bar_width)},
                         {"y1", px(y)},
                         {"x2", px(left + layout::colour_bar_width + layout::tick_length)},
                         {"y2", px(y)},
                         {"stroke", layout::frame_colour}});
    svg.element("text",
                {{"x", px(left + layout::colour_bar_width + layout::label_gap)}, {"y", px(y + layout::baseline_shift)}},
                significant_text(value, 3));
  }
  svg.close("g");
  svg.close("g");
  return layout::colour_bar_title + height + layout::column_gap;
}

void draw_legend(SvgWriter& svg, const PictureWords& words, double left, double top) {
  svg.open("g", {{"class", "legend"}});
  for (std::size_t i = 0; i < words.legend.size(); ++i) {
    const LegendEntry& entry = words.legend[i];
    const double y = top + layout::legend_baseline + layout::legend_row * static_cast<double>(i);
    const double cx = left + 7.0;
    const double cy = y - layout::baseline_shift;
    switch (entry.key) {
      case LegendEntry::Key::file:
        svg.element("circle", {{"cx", px(cx)}, {"cy", px(cy)}, {"r", "6"}, {"fill", file_colour(entry.file)}});
        break;
      case LegendEntry::Key::ring:
        svg.element("circle", {{"class", "key-ring"},
                               {"cx", px(cx)},
                               {"cy", px(cy)},
                               {"r", "6"},
                               {"fill", "none"},
                               {"stroke", layout::repeated_colour},
                               {"stroke-width", shortest_text(layout::stroke_width)}});
        break;
      case LegendEntry::Key::hatch:
        svg.element("rect", {{"class", "key-hatch"},
                             {"x", px(cx - 7.0)},
                             {"y", px(cy - 7.0)},
                             {"width", "14"},
                             {"height", "14"},
                             {"fill", "url(#repeated-hatch)"},
                             {"stroke", layout::frame_colour}});
        break;
      case LegendEntry::Key::outline:
        svg.element("line", {{"class", "key-outline"},
                             {"x1", px(cx - 8.0)},
                             {"y1", px(cy)},
                             {"x2", px(cx + 10.0)},
                             {"y2", px(cy)},
                             {"stroke", layout::frame_colour},
                             {"stroke-width", shortest_text(layout::stroke_width)},
                             {"stroke-dasharray", layout::outline_dashes}});
        break;
    }
    svg.element("text", {{"x", px(left + layout::legend_text)}, {"y", px(y)}, {"fill", layout::text_colour}},
                entry.name);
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
