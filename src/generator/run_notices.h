// What a run tells beside the dialogue: the summary line of a scripted run, and the warnings
// about what the files hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/disc_grid.h"
#include "generator/injection_parameters.h"
#include "generator/output_files.h"
#include "generator/point_table.h"
#include "generator/precision_faults.h"
#include "textio/format/point_record_shape.h"

namespace generator {

// "inj.dat and inj_origin.dat: 97 points, an 11 x 11 grid 8.8623E-04 apart, total mass flow
// 9.7000E-06": the shown names, the stored points, the row count, the spacing and the count
// times the mass flow per point (in double precision), the two numbers as "%.4E" writes them.
std::string run_summary(const OutputFileNames& names, std::int64_t count, const DiscGrid& grid, float mass_flow);

// Who reads a warning: the dialogue takes no option, so its cure names the digits alone.
enum class WarningReader { dialogue, command_line };

// The precision warning of one file, for the file shown as `file_name` holding `count` points
// written with `shape`, whose faults there are `faults` (one at least) and whose cure is `more`:
// "inj.dat: 214323 of 999972 points repeat the position of an earlier point (the records hold 5
// significant digits; --digits 6 tells them apart)" when positions repeat, else "inj.dat:
// neighbouring columns are written 1.0000E-05 to 2.0000E-05 apart for a spacing of 1.2533E-05
// (the records hold 5 significant digits; --digits 6 writes them evenly)". The dialogue's cure
// reads "6 would tell them apart"; where no number of digits cures the file, the cure says so.
// `holding` says what the file holds in place of "the records hold S significant digits" (a
// table's rows, a CSV's shortest texts).
std::string precision_warning(std::string_view file_name, std::int64_t count, textio::PointRecordShape shape,
                              const PrecisionFaults& faults, const MoreDigits& more, double spacing,
                              WarningReader reader, std::string_view holding = {});

// The two characters of a plane code as read; a byte that has no picture of its own (a zero
// byte left by a null value) as \xHH.
std::string shown_plane_code(const PlaneCode& plane);

// "the plane code 'XY' is none of xy, xz and yz: no points were written".
std::string unknown_plane_warning(const PlaneCode& plane);

// The warnings about the files a sweep of `layout` makes, each without "injgen: warning: ": the
// precision warning of each file that has a fault (the injection file first; none for an origin
// file that is not written, whose name is empty), or the one for an unknown plane code, in the
// words of `reader`. None when there is no memory to work them out.
std::vector<std::string> file_warnings(const InjectionParameters& parameters, const SweepLayout& layout,
                                       const OutputFileNames& names, textio::PointRecordShape shape,
                                       WarningReader reader);

// Writes each of `warnings` on the error stream after "injgen: warning: ". It changes neither
// the files nor the run's end.
void write_warnings(const std::vector<std::string>& warnings);

// file_warnings, written: call it once both files are complete.
void warn_about_the_files(const InjectionParameters& parameters, const SweepLayout& layout,
                          const OutputFileNames& names, textio::PointRecordShape shape, WarningReader reader);

}  // namespace generator
