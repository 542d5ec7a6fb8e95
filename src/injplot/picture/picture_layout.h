// The sizes and colours of injplot's picture, named once: every length is in pixels.
#pragma once

#include <cstddef>

namespace injplot::layout {

// The plot's longer side for one panel; the shorter follows the data at the same scale but never
// shrinks below a readable size. Several panels share the canvas's width.
inline constexpr double longest_side = 640.0;
inline constexpr double shortest_side = 240.0;
inline constexpr double widest_canvas = 1600.0;
// The margin around a panel's points, as a share of their larger half extent.
inline constexpr double data_margin = 0.12;

inline constexpr double tick_spacing = 90.0;  // the least distance between two ticks
inline constexpr double tick_length = 6.0;
inline constexpr double tick_label_gap = 16.0;  // the least room between two tick labels
inline constexpr double font_size = 12.0;
inline constexpr double small_font_size = 11.0;
inline constexpr double title_size = 17.0;
inline constexpr double axis_name_size = 14.0;
// Width of one character, as a share of the font size, for a sans-serif face: an estimate that
// errs on the wide side, so that no label is cut.
inline constexpr double character_width = 0.62;
inline constexpr double line_height = 18.0;  // of the notes

inline constexpr double outer_margin = 20.0;  // canvas edge to title, notes and legend
inline constexpr double title_baseline = 30.0;
inline constexpr double plot_top = 64.0;           // the panels' frames start here
inline constexpr double panel_heading_gap = 10.0;  // heading baseline above a panel's frame
inline constexpr double panel_gap = 36.0;          // between one panel's frame and the next one's labels
inline constexpr double axis_name_room = 32.0;     // left of the up labels, for the up axis's name
inline constexpr double label_gap = 9.0;           // between a tick and its label
inline constexpr double below_plot = 58.0;         // frame bottom to the first note line
inline constexpr double right_margin = 28.0;       // without a legend
inline constexpr double title_room = 40.0;         // around the title, where it sets the width

// Where labels stand beside what they label.
inline constexpr double tick_label_below = 20.0;  // frame bottom to an across label's baseline
inline constexpr double axis_name_below = 40.0;   // frame bottom to the across axis name's baseline
inline constexpr double baseline_shift = 4.0;     // a label's baseline below the line it labels
inline constexpr double axis_name_left = 14.0;    // the panel's room to the up axis name's middle
inline constexpr double up_label_room = 10.0;     // beyond the widest up label
inline constexpr double stroke_width = 1.5;       // of rings, outlines and their keys
// What the canvas keeps beside the panels when it shares its width among several: an estimate
// of the legend's column, and of each panel's labels and gap.
inline constexpr double legend_room = 300.0;
inline constexpr double panel_room = 120.0;

// Marks: a third of the distance to the nearest neighbour, within these radii. Positions closer
// than three times the smallest radius would merge; such files are drawn as a density view.
inline constexpr double smallest_mark = 1.0;
inline constexpr double largest_mark = 6.0;
inline constexpr double repeated_ring = 2.5;  // how far a repeated position's ring stands out
// Most marks a picture draws, shared among its files, but at least this many for each.
inline constexpr std::size_t mark_limit = 10000;
inline constexpr std::size_t least_marks_per_file = 500;

// Density cells: at least this wide, and holding this many points on average where the points
// form no grid, so that the colour tells the density and not the chance of a point.
inline constexpr double smallest_cell = 4.0;
inline constexpr double points_per_cell = 16.0;
// The colour scale: this many levels each side of the nominal flux, spanning at least this
// share of it either way (more when the squares stray further), so that noise in the last
// digits stays in the middle level and a stripe of 5 % shows five levels off it.
inline constexpr int deviation_half_levels = 10;
inline constexpr double least_deviation_range = 0.10;
// The small panel of repeated points: the greys of their share, and its width.
inline constexpr int share_levels = 11;
inline constexpr double repeat_panel_width = 180.0;

// The legend and the colour bar, in a column right of the panels.
inline constexpr double legend_gap = 24.0;     // the last frame to the column
inline constexpr double legend_swatch = 26.0;  // the room of a swatch, left of its text
inline constexpr double legend_text = 22.0;    // the column's left edge to a legend text
inline constexpr double legend_row = 40.0;
inline constexpr double legend_baseline = 12.0;  // a row's top to its name's baseline
inline constexpr double legend_detail = 16.0;    // a name's baseline to its detail's
inline constexpr double column_gap = 24.0;       // the colour bar to the legend below it
inline constexpr double column_right = 16.0;     // the column to the canvas's right edge
inline constexpr double colour_bar_width = 16.0;
inline constexpr double colour_bar_height = 200.0;
inline constexpr double colour_bar_title = 36.0;  // two lines above the bar

// Colours that stay apart for readers with a colour vision deficiency (Okabe and Ito).
inline constexpr const char* palette[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#000000"};
// Beside a density view the files' marks take colours that its scale of blues and reds does
// not hold, and none of them is the black of the density view's own outline.
inline constexpr const char* density_palette[] = {"#009E73", "#CC79A7", "#E69F00", "#56006B"};
inline constexpr const char* density_outline = "#000000";
inline constexpr const char* repeated_colour = "#000000";
inline constexpr const char* grid_colour = "#e4e4e4";
inline constexpr const char* frame_colour = "#444444";
inline constexpr const char* text_colour = "#111111";
inline constexpr const char* label_colour = "#222222";
inline constexpr const char* detail_colour = "#555555";
inline constexpr const char* note_colour = "#333333";
inline constexpr const char* outline_dashes = "6 4";

}  // namespace injplot::layout
