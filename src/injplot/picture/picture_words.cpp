// The title, notes and legend of a picture: what it shows, what it leaves out, how to read it.
#include "injplot/picture/picture_words.h"

#include <algorithm>

#include "injplot/measures/number_text.h"
#include "injplot/measures/summary_text.h"
#include "injplot/picture/picture_text.h"

namespace injplot {
namespace {

bool starts_with(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

std::string density_text(const FileSummary& file, const FilePlan& drawing, const std::string& unit, bool several) {
  const DensityGrid& grid = *drawing.density;
  std::string text = (several ? shortened(file.name, 40) + ": " : std::string("Density view: ")) +
                     points_text(file.points) + " drawn as squares of side " + significant_text(grid.cells.side, 3);
  if (grid.cells.grid_columns > 0) {
    const std::string wide = std::to_string(grid.cells.grid_columns);
    text += grid.cells.uneven_grid ? " (" + wide +
                                         " median gaps of the points' uneven grid, edges between columns: where "
                                         "columns stand closer, squares hold more of them and show as stripes)"
                                   : " (" + wide + (grid.cells.grid_columns == 1 ? " column" : " columns") +
                                         " of the points' grid, edges between columns)";
  }
  text += ", each coloured by the " + std::string(file.mass_flow_field ? "mass flow" : "number of points") +
          " per unit area of its points; its " + std::to_string(grid.occupied()) +
          " squares that hold points range from " + significant_text(grid.lowest(), 3) + " to " +
          with_unit(significant_text(grid.highest(), 3), unit) + ".";
  return text;
}

}  // namespace

PictureWords words_for(const std::vector<FileSummary>& files, const PicturePlan& plan, Units units) {
  PictureWords words;
  const PlaneView& plane = plan.plane;
  const std::string length = unit_of("x", units);
  words.across_name = std::string(1, axis_name(plane.horizontal)) + (length.empty() ? "" : " (" + length + ")");
  words.up_name = std::string(1, axis_name(plane.vertical)) + (length.empty() ? "" : " (" + length + ")");
  const bool several = files.size() > 1;

  // Step 1: the title and the panels' headings.
  std::size_t total_points = 0;
  std::size_t drawn_points = 0;
  for (const FileSummary& file : files) {
    total_points += file.points;
    drawn_points += file.positions.points();
  }
  const std::string plane_words = plane_in_words(files, plane);
  words.title =
      file_names_text(files) + " \xE2\x80\x94 " + (total_points == 0 ? "no points" : points_text(total_points));
  if (drawn_points > 0) words.title += (starts_with(plane_words, "projected") ? ", " : " in the ") + plane_words;
  if (plan.panels.size() > 1) {
    for (const PanelPlan& panel : plan.panels) {
      std::size_t points = 0;
      for (std::size_t f : panel.files) points += files[f].points;
      std::string heading = panel.files.size() == 1 ? shortened(files[panel.files[0]].name, 40)
                                                    : shortened(files[panel.files[0]].name, 30) + " and " +
                                                          std::to_string(panel.files.size() - 1) + " more";
      words.panel_headings.push_back(heading + " \xE2\x80\x94 " + points_text(points));
    }
  }

  // Step 2: the notes, from how the picture is drawn to what it leaves out.
  std::string scale_note = "Drawn true to scale: a unit of " + std::string(1, axis_name(plane.horizontal)) +
                           " is as long as a unit of " + std::string(1, axis_name(plane.vertical)) + ".";
  if (plan.panels.size() > 1) {
    scale_note += plan.apart
                      ? " The files lie apart: each region has a panel of its own, all at one scale."
                      : " Density views are not drawn over each other: each has a panel of its own, all at one scale.";
  }
  words.notes.push_back(scale_note);
  if (drawn_points > 0 && starts_with(plane_words, "projected")) {
    Range depth;
    for (const FileSummary& file : files) {
      if (file.positions.size() > 0) depth.add(file.extents[plane.normal]);
    }
    words.notes.push_back(std::string("The points do not lie in one coordinate plane (") + axis_name(plane.normal) +
                          " from " + shortest_text(depth.min) + " to " + shortest_text(depth.max) +
                          "): they are drawn projected onto " + axis_name(plane.horizontal) + "-" +
                          axis_name(plane.vertical) + ", the two axes of largest spread.");
  }
  std::size_t ringed = 0;
  std::size_t ringed_points = 0;
  std::size_t hatched = 0;
  std::size_t hatched_points = 0;
  bool any_marks = false;
  bool any_density = false;
  for (std::size_t f = 0; f < files.size(); ++f) {
    const FilePlan& drawing = plan.files[f];
    if (drawing.drawing == FilePlan::Drawing::marks) {
      any_marks = true;
      ringed += drawing.repeated_marks;
      ringed_points += files[f].repeated;
    } else if (drawing.drawing == FilePlan::Drawing::density) {
      any_density = true;
      words.notes.push_back(
          density_text(files[f], drawing, density_unit(files[f].mass_flow_field.has_value(), units), several));
      if (drawing.density->repeated_cells() > 0) {
        hatched += drawing.density->repeated_cells();
        hatched_points += files[f].repeated;
      }
    }
  }
  words.repeated_points = ringed_points + hatched_points;
  if (any_marks) {
    words.notes.push_back(ringed == 0 ? "One mark for each point."
                                      : "One mark for each position. Ringed: " + std::to_string(ringed) +
                                            (ringed == 1 ? " mark stands" : " marks stand") +
                                            " where several points stand; " + std::to_string(ringed_points) +
                                            (ringed_points == 1 ? " point repeats" : " points repeat") +
                                            " an earlier position.");
  }
  if (hatched > 0) {
    words.notes.push_back("Hatched: " + std::to_string(hatched) + (hatched == 1 ? " square holds" : " squares hold") +
                          " a position where several points stand; " + std::to_string(hatched_points) +
                          (hatched_points == 1 ? " point repeats" : " points repeat") + " an earlier position.");
  }
  std::vector<std::string> outlined;
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (files[f].outline && plan.files[f].drawing != FilePlan::Drawing::nothing)
      outlined.push_back(shortened(files[f].name, 40));
  }
  if (outlined.size() == 1) {
    const FileSummary& file =
        *std::find_if(files.begin(), files.end(), [](const FileSummary& s) { return s.outline.has_value(); });
    // "x = 0.5" stays on one line: no-break spaces around its sign.
    std::string circle = circle_text(file, units);
    for (std::size_t at = circle.find(" = "); at != std::string::npos; at = circle.find(" = ", at)) {
      circle.replace(at, 3, "\xC2\xA0=\xC2\xA0");
    }
    words.notes.push_back("Dashed: the smallest circle that holds every point: " + circle + ".");
  } else if (outlined.size() > 1) {
    words.notes.push_back(
        "Dashed: the smallest circle that holds every point of each file (diameters and centres in the summary).");
  }
  for (const FileSummary& file : files) {
    if (file.non_finite_points > 0) {
      words.notes.push_back(shortened(file.name, 40) + ": " + points_text(file.non_finite_points) +
                            (file.non_finite_points == 1 ? " has" : " have") + " a coordinate that is not finite and " +
                            (file.non_finite_points == 1 ? "is" : "are") + " not drawn.");
    }
    if (several && file.points == 0) words.notes.push_back(shortened(file.name, 40) + " holds no points.");
  }

  // Step 3: the legend: the files' colours when there are several, and a key to every style.
  if (several) {
    for (std::size_t f = 0; f < files.size(); ++f) {
      const FileSummary& file = files[f];
      std::string detail = file.points == 0 ? "no points" : points_text(file.points);
      if (file.positions.size() > 0 && plane.in_plane && file.extents[plane.normal].constant()) {
        detail += std::string(", ") + axis_name(plane.normal) + " = " + shortest_text(file.extents[plane.normal].min);
      }
      if (plan.files[f].drawing == FilePlan::Drawing::density) detail += ", density";
      if (file.repeated > 0) detail += ", " + std::to_string(file.repeated) + " repeated";
      words.legend.push_back({LegendEntry::Key::file, f, shortened(file.name, 40), detail});
    }
  }
  if (ringed > 0) {
    words.legend.push_back({LegendEntry::Key::ring, 0, "repeated position",
                            std::to_string(ringed_points) + (ringed_points == 1 ? " point repeats" : " points repeat") +
                                " an earlier one"});
  }
  if (hatched > 0) {
    words.legend.push_back({LegendEntry::Key::hatch, 0, "square with a repeated position",
                            std::to_string(hatched_points) +
                                (hatched_points == 1 ? " point repeats" : " points repeat") + " an earlier one"});
  }
  if (!words.legend.empty() && !outlined.empty()) {
    words.legend.push_back({LegendEntry::Key::outline, 0, "smallest circle", "holding every point"});
  }
  if (any_density) {
    bool mass = false;
    bool count = false;
    for (std::size_t f = 0; f < files.size(); ++f) {
      if (plan.files[f].drawing != FilePlan::Drawing::density) continue;
      (files[f].mass_flow_field ? mass : count) = true;
    }
    words.colour_bar_title[0] =
        std::string(mass ? (count ? "mass flow (or points)" : "mass flow") : "points") + " per unit area";
    const std::string unit = density_unit(mass, units);
    words.colour_bar_title[1] = unit.empty() ? "in the file's units per square unit" : unit;
  }
  return words;
}

}  // namespace injplot
