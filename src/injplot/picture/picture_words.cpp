// The title, notes and legend of a picture: what it shows, what it leaves out, how to read it.
#include "injplot/picture/picture_words.h"

#include <algorithm>
#include <cmath>

#include "injplot/measures/number_text.h"
#include "injplot/measures/summary_text.h"
#include "injplot/measures/velocity.h"
#include "injplot/picture/picture_text.h"

namespace injplot {
namespace {

// Between a number and its unit, and about "=", a no-break space: a note is never wrapped there.
constexpr const char* keep_together = "\xC2\xA0";

// Searching backwards from position 0 can match only at the very start, so the rest of a long text
// is not scanned. An empty `start` matches any text.
bool starts_with(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// The sign is put on here, from the unrounded value, but whether there is one depends on the
// digits: a deviation that percent_text writes as "0" gets neither sign, so a note never says "+0"
// or "-0".
std::string signed_percent(double share) {
  const double percent = 100.0 * share;
  const std::string digits = percent_text(percent);
  return (digits == "0" ? "" : percent < 0.0 ? "-" : "+") + digits + keep_together + "%";
}

// "inj.dat: " before a note that is one file's among several.
std::string whose(const FileSummary& file, bool several) { return several ? shortened(file.name, 40) + ": " : ""; }

// Needs `drawing.density` to hold a grid: it is dereferenced unchecked, and words_for calls this
// only for files whose drawing is a density view.
std::string density_note(const FileSummary& file, const FilePlan& drawing, bool several, Units units) {
  const DensityGrid& grid = *drawing.density;
  const CellLayout& cells = grid.cells;
  std::string text = whose(file, several) + "Density view: " + points_text(file.points) + " in squares of side " +
                     with_unit(significant_text(cells.side, 3), unit_of("x", units), keep_together);
  // A positive `grid_columns` means that the squares were fitted to a grid of the points, and the
  // note says how many columns wide they are. At 0 the bracket is left out, and the coverage below
  // is told by the convex hull instead.
  if (cells.grid_columns > 0) {
    const std::string wide = count_text(cells.grid_columns);
    text += cells.uneven_grid ? " (" + wide +
                                    " median gaps of the points' uneven grid, edges between columns: where columns "
                                    "stand closer, squares hold more of them and show as stripes)"
                              : " (" + wide + (cells.grid_columns == 1 ? " column" : " columns") +
                                    " of the points' grid, edges between columns)";
  }
  // Whether the file has a mass flow field decides both this wording and the unit of the nominal
  // flux below. The two must go by the same test, or the note would give a mass flow in the unit
  // of a count.
  const std::string what = file.mass_flow_field ? "mass flow" : "number of points";
  text += ". Each square is coloured by how far its " + what + " per unit area, over the part of it that its points " +
          (cells.grid_columns > 0 ? "cover (each point its grid tile)" : "cover (inside their convex hull)") +
          ", stands from the nominal flux, the file's whole " + what + " over all the area its points cover: " +
          with_unit(significant_text(grid.nominal, 4), density_unit(file.mass_flow_field.has_value(), units),
                    keep_together) +
          ". ";
  // The range starts from the first square that holds points, not from 0: deviations of 0.1 and
  // 0.3 must read as 10 to 30 %, where a start at 0 would give 0 to 30 %. With no such square both
  // ends stay 0.
  double lowest = 0.0;
  double highest = 0.0;
  bool any = false;
  for (std::size_t i = 0; i < grid.mass.size(); ++i) {
    // Squares without points are left out of the range, in step with the count of occupied squares
    // that the sentence gives.
    if (!grid.occupied(i)) continue;
    const double deviation = grid.deviation(i);
    lowest = any ? std::min(lowest, deviation) : deviation;
    highest = any ? std::max(highest, deviation) : deviation;
    any = true;
  }
  text += "Its " + count_text(grid.occupied()) + " squares that hold points range from " + signed_percent(lowest) +
          " to " + signed_percent(highest) + ".";
  return text;
}

std::string repeats_note(const FileSummary& file, bool several, bool panel) {
  // The share is of the points with finite coordinates, as the others have no position to repeat:
  // with 100 points, 3 of them not finite, it is taken of 97. At least one finite point is needed,
  // which the caller's test for repeats sees to.
  const double share = static_cast<double>(file.repeated) / static_cast<double>(file.points - file.non_finite_points);
  // Three counts that are easily confused: three points at one position are 2 repeats, 1 shared
  // position and 3 points standing on it.
  std::string text = whose(file, several) + count_text(file.repeated) + " of " +
                     count_text(file.points - file.non_finite_points) + " points (" + percent_text(100.0 * share) +
                     keep_together +
                     "%) repeat the position of an earlier point: " + count_text(file.shared_positions) +
                     (file.shared_positions == 1 ? " position holds" : " positions hold") + " several points, and " +
                     count_text(file.points_on_shared) + " points";
  // The mass share is told only where there is a mass flow to divide by. A file whose positions
  // carry none in total would otherwise divide by zero.
  if (file.mass_flow_field && file.position_mass > 0.0) {
    text += " with " + percent_text(100.0 * file.mass_on_shared / file.position_mass) + keep_together +
            "% of the mass flow";
  }
  text += " stand on them.";
  if (panel) text += " The small panel shows the share of each square's points that repeat an earlier position.";
  return text;
}

// The velocity of each file drawn, in words: a note, and a key in the legend. Files that share
// one velocity share its note and key.
void add_velocities(const std::vector<FileSummary>& files, const PicturePlan& plan, Units units, PictureWords& words) {
  // One distinct velocity and the files that have it. `key` is made from the first of these files
  // and completed only after all files are read.
  struct Said {
    std::string vector;
    std::string direction;
    LegendEntry key;
    std::vector<std::string> files;
  };
  std::vector<Said> said;
  // Counts every file drawn, also those without a constant velocity, so that the second loop can
  // tell whether a velocity holds for all of them.
  std::size_t drawn = 0;
  const PlaneView& plane = plan.plane;
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (plan.files[f].drawing == FilePlan::Drawing::nothing) continue;
    ++drawn;
    const FileSummary& file = files[f];
    const std::optional<Velocity> velocity = constant_velocity(file, plane);
    // No constant velocity has two cases: one that varies gets a note, anything else passes in
    // silence. Neither gets a key in the legend.
    if (!velocity) {
      if (velocity_varies(file)) {
        words.notes.push_back(whose(file, files.size() > 1) +
                              "The velocity (u, v, w) differs from point to point: no direction is drawn.");
      }
      continue;
    }
    std::string vector = "(";
    for (int axis = 0; axis < 3; ++axis) vector += (axis > 0 ? ", " : "") + shortest_text(velocity->components[axis]);
    vector += ")";
    vector = with_unit(vector, unit_of("u", units), keep_together);
    // Velocities are compared as written, unit included, so two files share a note exactly when
    // their notes would show the same vector.
    const auto same = std::find_if(said.begin(), said.end(), [&](const Said& one) { return one.vector == vector; });
    if (same != said.end()) {
      same->files.push_back(shortened(file.name, 30));
      continue;
    }
    const std::string direction = velocity_direction(*velocity, plane);
    // The key takes only the part of the direction before its first colon; the note below gives it
    // whole. Without a colon, find returns npos and substr keeps the entire text.
    LegendEntry key{LegendEntry::Key::velocity, f, "velocity " + vector, direction.substr(0, direction.find(':'))};
    const double length = std::hypot(velocity->across, velocity->up, velocity->normal);
    // A velocity of zero has no direction: the key keeps its zeros, and velocity_swatch then draws
    // neither arrow nor circle.
    if (length > 0.0) {
      // Divided by the length in space, not in the plane, so that the arrow shortens as the
      // velocity turns out of the page. In an xy plane (3, 0, 4) has length 5: `right` is 0.6,
      // `upward` 0 and `out_of_page` 1.
      key.right = velocity->across / length;
      key.upward = velocity->up / length;
      // Out of the page is the way across x up points: +z for xy and +x for yz, -y for xz.
      const double out = plane.normal == 1 ? -velocity->normal : velocity->normal;
      key.out_of_page = out > 0.0 ? 1 : out < 0.0 ? -1 : 0;
    }
    said.push_back({vector, direction, key, {shortened(file.name, 30)}});
  }
  // A second pass, because whether a velocity needs its files' names is known only once all files
  // are sorted into `said`.
  for (Said& one : said) {
    // Named only when the files differ in their velocities.
    const bool named = said.size() > 1 || one.files.size() < drawn;
    std::string names;
    for (std::size_t k = 0; k < one.files.size(); ++k) {
      // Joins the names as "a", "a and b" or "a, b and c": the last of several gets " and ", those
      // between a comma.
      names += (k == 0 ? "" : k + 1 == one.files.size() ? " and " : ", ") + one.files[k];
    }
    // The sentence begins with a capital only when no names go before it: "Velocity (u, v, w) =
    // ..." or "a.dat: velocity (u, v, w) = ...".
    words.notes.push_back((named ? names + ": v" : "V") + "elocity (u, v, w) = " + one.vector +
                          (drawn > 1 && !named ? " for every point of every file: " : " for every point: ") +
                          one.direction + ".");
    if (named) one.key.detail = names + ": " + one.key.detail;
    words.legend.push_back(one.key);
  }
}

}  // namespace

// `files` and `plan.files` run in parallel: one index is used for both throughout. Notes and
// legend entries appear in the order in which they are pushed, so moving a step here moves it in
// the picture.
PictureWords words_for(const std::vector<FileSummary>& files, const PicturePlan& plan, Units units) {
  PictureWords words;
  const PlaneView& plane = plan.plane;
  const std::string length = unit_of("x", units);
  // axis_name gives a single character, so a string is built from it first. Without units the
  // brackets go too: "x" and not "x ()".
  words.across_name = std::string(1, axis_name(plane.horizontal)) + (length.empty() ? "" : " (" + length + ")");
  words.up_name = std::string(1, axis_name(plane.vertical)) + (length.empty() ? "" : " (" + length + ")");
  const bool several = files.size() > 1;

  // Step 1: the title and the panels' headings: each file's points, never added up.
  std::vector<const FileSummary*> all;
  // Serves only as a test for whether anything has a position to draw; the sum itself is never
  // shown.
  std::size_t drawn_points = 0;
  for (const FileSummary& file : files) {
    all.push_back(&file);
    drawn_points += file.positions;
  }
  const std::string plane_words = plane_in_words(files, plane);
  words.title = file_names_text(files) + " \xE2\x80\x94 " + points_of_each(all);
  // The plane is named only if there is something to draw, since plane_in_words would otherwise
  // say "no points" after "in the". The title ends in " in the xy plane at z = 0" or in ",
  // projected onto x-y".
  if (drawn_points > 0) words.title += (starts_with(plane_words, "projected") ? ", " : " in the ") + plane_words;
  if (plan.panels.size() > 1) {
    for (const PanelPlan& panel : plan.panels) {
      std::vector<const FileSummary*> members;
      for (std::size_t f : panel.files) members.push_back(&files[f]);
      // A panel must hold at least one file, as its first one gives the name. Three files read as
      // "a.dat and 2 more".
      std::string heading = panel.files.size() == 1 ? shortened(files[panel.files[0]].name, 40)
                                                    : shortened(files[panel.files[0]].name, 30) + " and " +
                                                          std::to_string(panel.files.size() - 1) + " more";
      words.panel_headings.push_back(heading + " \xE2\x80\x94 " + points_of_each(members));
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
    // The depth range spans all files together. Files without a position are skipped, as they have
    // no extent to add.
    Range depth;
    for (const FileSummary& file : files) {
      if (file.positions > 0) depth.add(file.extents[plane.normal]);
    }
    words.notes.push_back(std::string("The points do not lie in one coordinate plane (") + axis_name(plane.normal) +
                          " from " + shortest_text(depth.min) + " to " + shortest_text(depth.max) +
                          "): they are drawn projected onto " + axis_name(plane.horizontal) + "-" +
                          axis_name(plane.vertical) + ", the two axes of largest spread.");
  }
  // Marks and points are counted apart: three points at one position are one ringed mark, but two
  // points that repeat an earlier one.
  std::size_t ringed = 0;
  std::size_t ringed_points = 0;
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
      // Each density view gets its own notes here, in file order. The files drawn as marks are
      // only counted in this loop and share one note after it.
      words.notes.push_back(density_note(files[f], drawing, several, units));
      if (files[f].repeated > 0) words.notes.push_back(repeats_note(files[f], several, true));
    }
  }
  if (any_marks) {
    words.notes.push_back(ringed == 0 ? "One mark for each point."
                                      : "One mark for each position. Ringed: " + count_text(ringed) +
                                            (ringed == 1 ? " mark stands" : " marks stand") +
                                            " where several points stand; " + count_text(ringed_points) +
                                            (ringed_points == 1 ? " point repeats" : " points repeat") +
                                            " an earlier position.");
  }
  // Only files that are drawn count, so that no note or key speaks of a dashed circle for a file
  // left out of the picture.
  std::vector<std::size_t> outlined;
  for (std::size_t f = 0; f < files.size(); ++f) {
    if (files[f].outline && plan.files[f].drawing != FilePlan::Drawing::nothing) outlined.push_back(f);
  }
  if (outlined.size() == 1) {
    // "x = 0.5" stays on one line: no-break spaces around its sign, and before a unit.
    std::string circle = circle_text(files[outlined[0]], units, keep_together);
    // The search can go on from the same place: the text put in has no-break spaces around its
    // sign, so " = " with plain blanks is not found there again and the loop ends.
    for (std::size_t at = circle.find(" = "); at != std::string::npos; at = circle.find(" = ", at)) {
      circle.replace(at, 3, std::string(keep_together) + "=" + keep_together);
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
    if (!file.labels.empty()) {
      // When the list of labels was cut short, its size is only a lower bound, hence "over". The
      // plural is then used even for a single label.
      const std::string count = (file.more_labels ? "over " : "") + count_text(file.labels.size());
      words.notes.push_back(shortened(file.name, 40) + ": a CSV table of " + count +
                            (file.labels.size() == 1 && !file.more_labels ? " injector" : " injectors") +
                            " (its injector column), their points drawn alike.");
    }
  }

  // Step 3: the legend: the files' colours when there are several, and a key to every style.
  if (several) {
    // Every file is listed, also one without points, so that the legend accounts for all the files
    // named in the title.
    for (std::size_t f = 0; f < files.size(); ++f) {
      const FileSummary& file = files[f];
      std::string detail = file.points == 0 ? "no points" : points_text(file.points);
      // The file's own plane is given only when the view is of a coordinate plane and all its
      // points share one value there. In a projection the depth note tells it instead.
      if (file.positions > 0 && plane.in_plane && file.extents[plane.normal].constant()) {
        detail += std::string(", ") + axis_name(plane.normal) + " = " + shortest_text(file.extents[plane.normal].min);
      }
      if (plan.files[f].drawing == FilePlan::Drawing::density) detail += ", density";
      if (file.repeated > 0) detail += ", " + count_text(file.repeated) + " repeated";
      words.legend.push_back({LegendEntry::Key::file, f, shortened(file.name, 40), detail});
    }
  }
  if (ringed > 0) {
    // The file index 0 is only a filler here and in the outline's entry: draw_legend reads it for
    // file entries alone.
    words.legend.push_back(
        {LegendEntry::Key::ring, 0, "repeated position",
         count_text(ringed_points) + (ringed_points == 1 ? " point repeats" : " points repeat") + " an earlier one"});
  }
  // The outline does not open a legend by itself: for one file without ringed marks the "Dashed"
  // note is enough. This must be tested before add_velocities, whose entries would otherwise make
  // the legend non-empty.
  if (!words.legend.empty() && !outlined.empty()) {
    words.legend.push_back({LegendEntry::Key::outline, 0, "smallest circle", "holding every point"});
  }
  add_velocities(files, plan, units, words);
  if (any_density) {
    // One bar serves all density views, so its title must fit both kinds: "mass flow (or points)"
    // when some files have a mass flow and others are only counted.
    bool mass = false;
    bool count = false;
    for (std::size_t f = 0; f < files.size(); ++f) {
      if (plan.files[f].drawing != FilePlan::Drawing::density) continue;
      (files[f].mass_flow_field ? mass : count) = true;
    }
    words.colour_bar_title[0] =
        std::string(mass ? (count ? "mass flow (or points)" : "mass flow") : "points") + " per unit area";
    words.colour_bar_title[1] = "off the nominal flux, in %";
    // One nominal for the bar: that of the first density view; the others' are in their notes.
    for (std::size_t f = 0; f < files.size(); ++f) {
      if (!plan.files[f].density) continue;
      words.nominal = "nominal " + significant_text(plan.files[f].density->nominal, 4);
      // The file is named beside the nominal only if there is more than one density view, as only
      // then could the value be taken for another's.
      if (std::count_if(plan.files.begin(), plan.files.end(), [](const FilePlan& p) { return p.density.has_value(); }) >
          1) {
        words.nominal += " (" + shortened(files[f].name, 20) + ")";
      }
      words.nominal_unit = density_unit(files[f].mass_flow_field.has_value(), units);
      // Stops at the first density view: later ones would overwrite its nominal.
      break;
    }
  }
  return words;
}

}  // namespace injplot
