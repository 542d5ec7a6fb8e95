// The picture of one or more injection files: their points true to scale, as an SVG document.
#include "injplot/svg_picture.h"

#include <algorithm>
#include <cmath>

#include "injplot/axis_ticks.h"
#include "injplot/number_text.h"
#include "injplot/xml_text.h"

namespace injplot {
namespace {

// Sizes in pixels. The plot's longer side is fixed; the shorter follows the data at the same
// scale but never shrinks below a readable height or width.
constexpr double longest_side = 640.0;
constexpr double shortest_side = 240.0;
constexpr double tick_spacing = 90.0;  // the least distance between two ticks
constexpr double font_size = 12.0;
constexpr double title_size = 17.0;
// Width of one character, as a share of the font size, for a sans-serif face: an estimate
// that errs on the wide side, so that no label is cut.
constexpr double character_width = 0.62;
constexpr double widest_canvas = 1600.0;
constexpr double smallest_mark = 1.0;  // radius
constexpr double largest_mark = 6.0;
// Colours that stay apart for readers with a colour vision deficiency (Okabe and Ito).
constexpr const char* palette[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#000000"};

double text_width(std::string_view text, double size) {
  // Count characters, not bytes, so that a name in UTF-8 is not taken for wider than it is.
  std::size_t characters = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return static_cast<double>(characters) * size * character_width;
}

// The last `most` characters of a long name, after an ellipsis: the file's own name matters
// more than its directories.
std::string shortened(const std::string& name, std::size_t most) {
  if (name.size() <= most) return name;
  std::size_t start = name.size() - most;
  while (start < name.size() && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) ++start;
  return "\xE2\x80\xA6" + name.substr(start);
}

// Cuts `text` into lines of at most `width` pixels, at blanks.
std::vector<std::string> wrapped(const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string joined = line.empty() ? word : line + " " + word;
    if (!line.empty() && text_width(joined, font_size) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string points_text(std::size_t count) { return std::to_string(count) + (count == 1 ? " point" : " points"); }

std::string file_names_text(const std::vector<FileSummary>& files) {
  if (files.size() == 1) return shortened(files[0].name, 60);
  if (files.size() == 2) return shortened(files[0].name, 40) + " and " + shortened(files[1].name, 40);
  return shortened(files[0].name, 40) + " and " + std::to_string(files.size() - 1) + " more files";
}

// The part of the data plane that is drawn, and its scale in pixels per unit.
struct Window {
  double across_low = 0.0, across_high = 0.0, up_low = 0.0, up_high = 0.0;
  double scale = 1.0;
  double width() const { return (across_high / 2.0 - across_low / 2.0) * scale * 2.0; }
  double height() const { return (up_high / 2.0 - up_low / 2.0) * scale * 2.0; }
};

// Halves of sums and differences throughout, so that coordinates near the largest double
// (1e308 and -1e308 in one file) still give a finite window.
Window window_for(const Range& across, const Range& up) {
  Window window;
  if (across.empty() || up.empty()) {
    window = {-1.0, 1.0, -1.0, 1.0, longest_side / 2.0};
    return window;
  }
  const double across_spread = across.max / 2.0 - across.min / 2.0;  // half the extent
  const double up_spread = up.max / 2.0 - up.min / 2.0;
  double half_span = std::max(across_spread, up_spread);
  const bool single_position = !(half_span > 0.0);
  if (single_position) {
    // A single position: a window a tenth of its size around it, or of one unit at the origin.
    half_span = std::max(std::fabs(across.min), std::fabs(up.min)) * 0.05;
    if (!(half_span > 0.0)) half_span = 0.5;
  }
  // Below a millionth of a millionth of the coordinates' size a spread is rounding noise, and
  // below 1e-290 the scale would overflow: such points are drawn as at one position.
  const double size = std::max({std::fabs(across.min), std::fabs(across.max), std::fabs(up.min), std::fabs(up.max)});
  half_span = std::max({half_span, size * 0.5e-12, 1e-290});
  // A margin around the points, the same on both axes, so that no mark touches the frame.
  // An axis on which the points do not spread (a line of points) gets no more than the
  // margin; the widening below makes it readable.
  const double margin = half_span * 0.12;
  const double across_middle = across.min / 2.0 + across.max / 2.0;
  const double up_middle = up.min / 2.0 + up.max / 2.0;
  const double across_half = (single_position ? half_span : across_spread) + margin;
  const double up_half = (single_position ? half_span : up_spread) + margin;
  window.scale = (longest_side / 2.0) / std::max(across_half, up_half);
  // Widen the shorter side to a readable size; the scale stays the same on both axes.
  const double least_half = (shortest_side / 2.0) / window.scale;
  window.across_low = across_middle - std::max(across_half, least_half);
  window.across_high = across_middle + std::max(across_half, least_half);
  window.up_low = up_middle - std::max(up_half, least_half);
  window.up_high = up_middle + std::max(up_half, least_half);
  return window;
}

class SvgWriter {
 public:
  void raw(std::string_view text) { svg_ += text; }
  // An element with attributes given as name, value pairs; the values are escaped.
  void element(std::string_view name, std::initializer_list<std::pair<std::string_view, std::string>> attributes,
               std::string_view content = {}, bool open = false) {
    svg_ += '<';
    svg_ += name;
    for (const auto& [attribute, value] : attributes) {
      svg_ += ' ';
      svg_ += attribute;
      svg_ += "=\"";
      svg_ += xml_escaped(value);
      svg_ += '"';
    }
    if (open) {
      svg_ += ">";
    } else if (content.empty()) {
      svg_ += "/>";
    } else {
      svg_ += '>';
      svg_ += xml_escaped(content);
      svg_ += "</";
      svg_ += name;
      svg_ += '>';
    }
    svg_ += '\n';
  }
  void close(std::string_view name) {
    svg_ += "</";
    svg_ += name;
    svg_ += ">\n";
  }
  std::string& text() { return svg_; }

 private:
  std::string svg_;
};

std::string px(double value) { return fixed_text(value, 2); }

}  // namespace

PlaneView picture_plane(const std::vector<FileSummary>& files) {
  Extents all;
  bool common = true;
  const FileSummary* first = nullptr;
  for (const FileSummary& file : files) {
    if (file.points == 0) continue;
    for (int axis = 0; axis < 3; ++axis) all[axis].add(file.extents[axis]);
    if (!file.plane.in_plane) common = false;
    if (first != nullptr && file.plane.normal != first->plane.normal) common = false;
    if (first == nullptr) first = &file;
  }
  if (first == nullptr) return PlaneView{};
  if (common) return first->plane;
  return plane_of(all);
}

std::string plane_in_words(const std::vector<FileSummary>& files, const PlaneView& plane) {
  const std::string across(1, axis_name(plane.horizontal));
  const std::string up(1, axis_name(plane.vertical));
  const std::string normal(1, axis_name(plane.normal));
  Range positions;
  bool any = false;
  for (const FileSummary& file : files) {
    if (file.points == 0) continue;
    positions.add(file.extents[plane.normal]);
    any = true;
  }
  if (!any) return "no points";
  bool in_plane = plane.in_plane;
  for (const FileSummary& file : files) {
    if (file.points > 0 && !file.extents[plane.normal].constant()) in_plane = false;
  }
  if (!in_plane) return "projected onto " + across + "-" + up;
  if (positions.constant()) return across + up + " plane at " + normal + " = " + shortest_text(positions.min);
  return across + up + " planes at " + normal + " = " + shortest_text(positions.min) + " to " +
         shortest_text(positions.max);
}

Picture draw_picture(const std::vector<FileSummary>& files) {
  Picture picture;
  picture.plane = picture_plane(files);
  const PlaneView& plane = picture.plane;

  // Step 1: the window over every file's points, its scale and its ticks. Ticks are as close
  // as their labels allow, never closer than tick_spacing.
  Range across;
  Range up;
  Range depth;
  std::size_t total_points = 0;
  for (const FileSummary& file : files) {
    if (file.points == 0) continue;
    across.add(file.extents[plane.horizontal]);
    up.add(file.extents[plane.vertical]);
    depth.add(file.extents[plane.normal]);
    total_points += file.points;
  }
  const Window window = window_for(across, up);
  double step = nice_step(tick_spacing / window.scale);
  std::vector<Tick> across_ticks;
  for (int attempt = 0; attempt < 8; ++attempt) {
    across_ticks = ticks_between(window.across_low, window.across_high, step);
    double widest = 0.0;
    for (const Tick& tick : across_ticks) widest = std::max(widest, text_width(tick.label, font_size));
    if (widest + 16.0 <= step * window.scale) break;
    step = nice_step(step * 1.0001);
  }
  const std::vector<Tick> up_ticks = ticks_between(window.up_low, window.up_high, step);

  // Step 2: the size of each file's marks: a third of the distance to the nearest neighbour,
  // so that marks stay apart, within sizes that can be seen and that do not swamp a sparse
  // pattern. Marks that would have to be smaller merge, and a note says so.
  std::vector<double> radii;
  std::vector<std::string> merged;
  for (const FileSummary& file : files) {
    const double spacing = file.marks.decimated ? file.marks.cell : file.spacing.smallest.value_or(0.0);
    const double radius = spacing > 0.0 ? spacing * window.scale / 3.0 : largest_mark;
    if (radius < smallest_mark && file.marks.marks.size() > 1) merged.push_back(shortened(file.name, 40));
    radii.push_back(std::clamp(radius, smallest_mark, largest_mark));
  }

  // Step 3: the words around the plot.
  const std::string plane_words = plane_in_words(files, plane);
  std::string title = file_names_text(files) + " \xE2\x80\x94 " + points_text(total_points);
  if (total_points > 0) title += (plane_words.rfind("projected", 0) == 0 ? ", " : " in the ") + plane_words;
  std::vector<std::string> notes;
  notes.push_back("Drawn true to scale: a unit of " + std::string(1, axis_name(plane.horizontal)) +
                  " is as long as a unit of " + std::string(1, axis_name(plane.vertical)) + ".");
  if (plane_words.rfind("projected", 0) == 0) {
    notes.push_back(std::string("The points do not lie in one coordinate plane (") + axis_name(plane.normal) +
                    " from " + shortest_text(depth.min) + " to " + shortest_text(depth.max) +
                    "): they are drawn projected onto " + axis_name(plane.horizontal) + "-" +
                    axis_name(plane.vertical) + ", the two axes of largest spread.");
  }
  bool any_decimated = false;
  for (const FileSummary& file : files) {
    if (!file.marks.decimated) continue;
    any_decimated = true;
    notes.push_back("Decimated: " + shortened(file.name, 40) + " has " + points_text(file.points) + ", drawn as " +
                    std::to_string(file.marks.marks.size()) + " marks, one for each square of side " +
                    significant_text(file.marks.cell, 3) + " that holds any; the summary counts every point.");
  }
  if (!any_decimated && total_points > 0) notes.push_back("One mark for each point.");
  if (!merged.empty()) {
    std::string names = merged[0];
    for (std::size_t i = 1; i < merged.size(); ++i) names += (i + 1 == merged.size() ? " and " : ", ") + merged[i];
    notes.push_back("At this scale the marks of " + names + " stand less than " +
                    shortest_text(3.0 * smallest_mark) + " pixels apart and merge; draw " +
                    (merged.size() == 1 ? "it" : "each") + " alone to see the pattern.");
  }

  // Step 4: the canvas around the plot: room for the y labels on the left, the title above,
  // the x labels, the axis name and the notes below, and the legend on the right.
  double widest_up_label = 0.0;
  for (const Tick& tick : up_ticks) widest_up_label = std::max(widest_up_label, text_width(tick.label, font_size));
  const double left = 24.0 + 8.0 + widest_up_label + 10.0;
  const double top = 64.0;
  const bool legend = files.size() > 1;
  double legend_width = 0.0;
  std::vector<std::string> legend_details;
  for (const FileSummary& file : files) {
    std::string detail = points_text(file.points);
    if (file.points > 0 && plane.in_plane && file.extents[plane.normal].constant()) {
      detail += std::string(", ") + axis_name(plane.normal) + " = " + shortest_text(file.extents[plane.normal].min);
    }
    if (file.marks.decimated) detail += ", " + std::to_string(file.marks.marks.size()) + " marks";
    legend_details.push_back(detail);
    legend_width = std::max({legend_width, text_width(shortened(file.name, 40), font_size),
                             text_width(detail, font_size * 0.92)});
  }
  const double right = legend ? 24.0 + 26.0 + legend_width + 16.0 : 28.0;
  double width = left + window.width() + right;
  width = std::min(widest_canvas, std::max(width, text_width(title, title_size) + 40.0));
  std::vector<std::string> note_lines;
  for (const std::string& note : notes) {
    for (std::string& line : wrapped(note, width - 40.0)) note_lines.push_back(std::move(line));
  }
  const double plot_bottom = top + window.height();
  const double notes_top = plot_bottom + 58.0;
  const double height = notes_top + 18.0 * static_cast<double>(note_lines.size()) + 10.0;
  const auto x_of = [&](double value) { return left + (value / 2.0 - window.across_low / 2.0) * window.scale * 2.0; };
  const auto y_of = [&](double value) { return top + (window.up_high / 2.0 - value / 2.0) * window.scale * 2.0; };

  // Step 5: the document. Marks come after the grid and before the frame and labels, so that
  // the grid stays behind them and the frame stays on top.
  SvgWriter svg;
  svg.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.element("svg",
              {{"xmlns", "http://www.w3.org/2000/svg"},
               {"width", px(width)},
               {"height", px(height)},
               {"viewBox", "0 0 " + px(width) + " " + px(height)},
               {"font-family", "DejaVu Sans, Helvetica, Arial, sans-serif"},
               {"font-size", shortest_text(font_size)}},
              {}, true);
  svg.element("title", {}, title);
  svg.element("rect", {{"width", px(width)}, {"height", px(height)}, {"fill", "#ffffff"}});
  svg.element("text", {{"class", "title"}, {"x", "20"}, {"y", "30"}, {"font-size", shortest_text(title_size)},
                       {"font-weight", "bold"}, {"fill", "#111111"}},
              title);

  svg.element("g", {{"class", "grid"}, {"stroke", "#e4e4e4"}, {"stroke-width", "1"}}, {}, true);
  for (const Tick& tick : across_ticks) {
    svg.element("line", {{"x1", px(x_of(tick.value))}, {"y1", px(top)}, {"x2", px(x_of(tick.value))}, {"y2", px(plot_bottom)}});
  }
  for (const Tick& tick : up_ticks) {
    svg.element("line", {{"x1", px(left)}, {"y1", px(y_of(tick.value))}, {"x2", px(left + window.width())}, {"y2", px(y_of(tick.value))}});
  }
  svg.close("g");

  for (std::size_t f = 0; f < files.size(); ++f) {
    const FileSummary& file = files[f];
    const char* colour = palette[f % std::size(palette)];
    svg.element("g", {{"class", "marks"}, {"data-file", file.name}, {"fill", colour}, {"fill-opacity", "0.85"}}, {}, true);
    std::string& text = svg.text();
    const std::string r = px(radii[f]);
    for (const Point& p : file.marks.marks) {
      text += "<circle cx=\"";
      text += px(x_of(p[plane.horizontal]));
      text += "\" cy=\"";
      text += px(y_of(p[plane.vertical]));
      text += "\" r=\"";
      text += r;
      text += "\"/>\n";
    }
    picture.marks += file.marks.marks.size();
    svg.close("g");
  }

  svg.element("rect", {{"class", "frame"}, {"x", px(left)}, {"y", px(top)}, {"width", px(window.width())},
                       {"height", px(window.height())}, {"fill", "none"}, {"stroke", "#444444"}});
  svg.element("g", {{"class", "ticks"}, {"stroke", "#444444"}}, {}, true);
  for (const Tick& tick : across_ticks) {
    svg.element("line", {{"x1", px(x_of(tick.value))}, {"y1", px(plot_bottom)}, {"x2", px(x_of(tick.value))}, {"y2", px(plot_bottom + 6.0)}});
  }
  for (const Tick& tick : up_ticks) {
    svg.element("line", {{"x1", px(left - 6.0)}, {"y1", px(y_of(tick.value))}, {"x2", px(left)}, {"y2", px(y_of(tick.value))}});
  }
  svg.close("g");
  svg.element("g", {{"class", "tick-labels across"}, {"text-anchor", "middle"}, {"fill", "#222222"}}, {}, true);
  for (const Tick& tick : across_ticks) {
    svg.element("text", {{"x", px(x_of(tick.value))}, {"y", px(plot_bottom + 20.0)}}, tick.label);
  }
  svg.close("g");
  svg.element("g", {{"class", "tick-labels up"}, {"text-anchor", "end"}, {"fill", "#222222"}}, {}, true);
  for (const Tick& tick : up_ticks) {
    svg.element("text", {{"x", px(left - 9.0)}, {"y", px(y_of(tick.value) + 4.0)}}, tick.label);
  }
  svg.close("g");
  svg.element("text", {{"class", "axis-name"}, {"x", px(left + window.width() / 2.0)}, {"y", px(plot_bottom + 40.0)},
                       {"text-anchor", "middle"}, {"font-style", "italic"}, {"font-size", "14"}},
              std::string(1, axis_name(plane.horizontal)));
  svg.element("text", {{"class", "axis-name"}, {"x", "14"}, {"y", px(top + window.height() / 2.0 + 5.0)},
                       {"text-anchor", "middle"}, {"font-style", "italic"}, {"font-size", "14"}},
              std::string(1, axis_name(plane.vertical)));

  if (legend) {
    const double legend_left = left + window.width() + 24.0;
    svg.element("g", {{"class", "legend"}}, {}, true);
    for (std::size_t f = 0; f < files.size(); ++f) {
      const double y = top + 12.0 + 40.0 * static_cast<double>(f);
      svg.element("circle", {{"cx", px(legend_left + 7.0)}, {"cy", px(y - 4.0)}, {"r", "6"},
                             {"fill", palette[f % std::size(palette)]}});
      svg.element("text", {{"x", px(legend_left + 22.0)}, {"y", px(y)}, {"fill", "#111111"}}, shortened(files[f].name, 40));
      svg.element("text", {{"x", px(legend_left + 22.0)}, {"y", px(y + 16.0)}, {"fill", "#555555"},
                           {"font-size", shortest_text(font_size * 0.92)}},
                  legend_details[f]);
    }
    svg.close("g");
  }

  svg.element("g", {{"class", "notes"}, {"fill", "#333333"}}, {}, true);
  for (std::size_t i = 0; i < note_lines.size(); ++i) {
    svg.element("text", {{"x", "20"}, {"y", px(notes_top + 18.0 * static_cast<double>(i))}}, note_lines[i]);
  }
  svg.close("g");
  svg.close("svg");
  picture.svg = std::move(svg.text());
  return picture;
}

}  // namespace injplot
