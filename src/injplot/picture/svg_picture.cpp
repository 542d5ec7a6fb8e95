// The picture of one or more injection files: their points true to scale, as an SVG document.
#include "injplot/picture/svg_picture.h"

#include <algorithm>

#include "injplot/measures/number_text.h"
#include "injplot/picture/picture_layout.h"
#include "injplot/picture/picture_plan.h"
#include "injplot/picture/picture_text.h"
#include "injplot/picture/svg_legend.h"
#include "injplot/picture/svg_panel.h"

namespace injplot {
namespace {

// Builds the picture in fixed steps: plan, words, canvas, drawing. canvas_for settles sizes and
// positions beforehand, because the svg element states its width and height ahead of its content.
// draw_picture then sends everything through one SvgWriter and goes down the right column in the
// order canvas_for measured it: colour bar, repeat panels, legend. The two passes agree only
// through the shared Room functions and conditions, so a change to one pass needs the same change
// in the other.
struct Canvas {
  double width = 0.0;
  double height = 0.0;
  std::vector<PanelPlace> panels;
  double column_left = 0.0;  // of the colour bar and the legend
  bool column = false;
  double notes_top = 0.0;
  std::vector<std::string> note_lines;
};

// Gives 0 when there are no ticks, which leaves the panel just the fixed room on its left.
double widest_label(const std::vector<Tick>& ticks) {
  double widest = 0.0;
  for (const Tick& tick : ticks) widest = std::max(widest, text_width(tick.label, layout::font_size));
  return widest;
}

// Step 3: the canvas around the panels: room for each panel's up labels on its left, the title
// above, the across labels, the axis name and the notes below, and on the right a column of the
// colour bar, the small panels of repeated points and the legend.
Canvas canvas_for(const std::vector<FileSummary>& files, const PicturePlan& plan, const PictureWords& words,
                  bool colour_bar) {
  Canvas canvas;
  double cursor = 0.0;
  double tallest = 0.0;
  for (const PanelPlan& panel : plan.panels) {
    PanelPlace place;
    // The cursor is the left edge of all the room a panel takes, with axis name and labels;
    // place.left is the frame alone.
    place.axis_name_x = cursor + layout::axis_name_left;
    place.left = cursor + layout::axis_name_room + widest_label(panel.up_ticks) + layout::up_label_room;
    place.top = layout::plot_top;
    // Scales the half extent before doubling it, since the full extent of a window near the
    // largest double could overflow. A half of 1.5 at a scale of 100 gives 300 pixels.
    place.width = panel.window.across_half() * plan.scale * 2.0;
    place.height = panel.window.up_half() * plan.scale * 2.0;
    tallest = std::max(tallest, place.height);
    cursor = place.left + place.width + layout::panel_gap;
    canvas.panels.push_back(place);
  }
  // Relies on the plan having at least one panel, as back() on an empty vector is undefined.
  const PanelPlace& last = canvas.panels.back();
  Room column;
  // Parts stand one below the other: 40 by 100 and 60 by 50 together take 60 by 150.
  const auto stack = [&column](const Room& room) {
    column.width = std::max(column.width, room.width);
    column.height += room.height;
  };
  if (colour_bar) stack(colour_bar_room(words));
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (has_repeat_panel(files, plan, f)) stack(repeat_panel_room(files, plan, f));
  }
  stack(legend_room(words));
  canvas.column = column.height > 0.0;
  canvas.column_left = last.left + last.width + layout::legend_gap;
  const double content = canvas.column ? canvas.column_left + column.width + layout::column_right
                                       : last.left + last.width + layout::right_margin;
  // A long title may widen the canvas, but only up to widest_canvas, while the content always gets
  // its full width. With a limit of 800, a title needing 900 over content of 500 gives 800;
  // content of 1000 gives 1000.
  canvas.width = std::max(
      content, std::min(layout::widest_canvas, text_width(words.title, layout::title_size) + layout::title_room));
  // Notes are wrapped only now because their line length depends on the final width; the height
  // below in turn depends on the number of lines.
  for (const std::string& note : words.notes) {
    for (std::string& line : wrapped(note, canvas.width - 2.0 * layout::outer_margin, layout::font_size)) {
      canvas.note_lines.push_back(std::move(line));
    }
  }
  // The notes start below whichever reaches further down, the tallest panel or the right column.
  canvas.notes_top = std::max(layout::plot_top + tallest + layout::below_plot,
                              layout::plot_top + column.height + layout::outer_margin);
  canvas.height = canvas.notes_top + layout::line_height * static_cast<double>(canvas.note_lines.size()) + 10.0;
  return canvas;
}

// Leaves the svg element open; draw_picture closes it after the notes.
void draw_document_start(SvgWriter& svg, const Canvas& canvas, const PictureWords& words) {
  svg.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"width", px(canvas.width)},
                   {"height", px(canvas.height)},
                   {"viewBox", "0 0 " + px(canvas.width) + " " + px(canvas.height)},
                   {"font-family", "DejaVu Sans, Helvetica, Arial, sans-serif"},
                   {"font-size", shortest_text(layout::font_size)}});
  // This title names the document for viewers and is not painted; the text element below is the
  // visible heading.
  svg.element("title", {}, words.title);
  // Painted first, so it lies behind everything else.
  svg.element("rect", {{"width", px(canvas.width)}, {"height", px(canvas.height)}, {"fill", "#ffffff"}});
  svg.element("text",
              {{"class", "title"},
               {"x", shortest_text(layout::outer_margin)},
               {"y", shortest_text(layout::title_baseline)},
               {"font-size", shortest_text(layout::title_size)},
               {"font-weight", "bold"},
               {"fill", layout::text_colour}},
              words.title);
}

void draw_notes(SvgWriter& svg, const Canvas& canvas) {
  svg.open("g", {{"class", "notes"}, {"fill", layout::note_colour}});
  for (std::size_t i = 0; i < canvas.note_lines.size(); ++i) {
    svg.element("text",
                {{"x", shortest_text(layout::outer_margin)},
                 {"y", px(canvas.notes_top + layout::line_height * static_cast<double>(i))}},
                canvas.note_lines[i]);
  }
  svg.close("g");
}

}  // namespace

Picture draw_picture(const std::vector<FileSummary>& files, Units units) {
  // Step 1: what goes where, and at which scale; step 2: the words.
  const PicturePlan plan = plan_picture(files);
  const PictureWords words = words_for(files, plan, units);
  bool colour_bar = false;
  Picture picture;
  picture.plane = plan.plane;
  picture.panels = plan.panels.size();
  for (const FilePlan& drawing : plan.files) {
    picture.marks += drawing.marks;
    // One file with a density view is enough for the colour bar, which all of them share through
    // the plan's single deviation_range.
    if (drawing.density) {
      colour_bar = true;
      picture.cells += drawing.density->occupied();
    }
  }
  const Canvas canvas = canvas_for(files, plan, words, colour_bar);

  // Step 4: the document, panel by panel, then the column beside them and the notes below.
  SvgWriter svg;
  draw_document_start(svg, canvas, words);
  for (std::size_t p = 0; p < plan.panels.size(); ++p) draw_panel(svg, files, plan, p, canvas.panels[p], words);
  // Moves down by the same heights that canvas_for added up, so the parts neither overlap nor
  // outgrow the canvas height.
  double column_top = layout::plot_top;
  if (colour_bar) {
    draw_colour_bar(svg, plan, words, canvas.column_left, column_top);
    column_top += colour_bar_room(words).height;
  }
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (!has_repeat_panel(files, plan, f)) continue;
    draw_repeat_panel(svg, files, plan, f, canvas.column_left, column_top);
    column_top += repeat_panel_room(files, plan, f).height;
  }
  if (!words.legend.empty()) draw_legend(svg, plan, words, canvas.column_left, column_top);
  draw_notes(svg, canvas);
  svg.close("svg");
  // Moves the text out instead of copying the whole document, so nothing may be written to svg
  // after this.
  picture.svg = std::move(svg.text());
  return picture;
}

}  // namespace injplot
