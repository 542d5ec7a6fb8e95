// What a run asks of the OpenFOAM and CSV writers: a plain struct that the front end fills from
// its input (a design's [output] and [openfoam] keys) before any writer is made.
#pragma once

#include <string>

#include "textio/format/point_record_shape.h"

namespace writers {

// The look-up injection models whose tables the OpenFOAM writer makes.
enum class OpenFoamKind {
  kinematic,  // kinematicLookupTableInjection: (x y z) (u v w) d rho mDot
  reacting,   // reactingMultiphaseLookupTableInjection: ... T cp (Ygas Yliquid Ysolid) (Yg) (Yl) (Ys)
};

// Significant digits of every number a table or a CSV row holds: 5 to 9, or 0 for the shortest
// text that reads back as the same value (a design's digits = "auto").
inline constexpr int shortest_digits = 0;
inline constexpr int fewest_table_digits = textio::fewest_significant_digits;
inline constexpr int most_table_digits = textio::most_significant_digits;

constexpr bool valid_table_digits(int digits) {
  return digits == shortest_digits || (digits >= fewest_table_digits && digits <= most_table_digits);
}

struct OpenFoamSettings {
  OpenFoamKind kind = OpenFoamKind::kinematic;
  int digits = shortest_digits;
  // The injection as the solver will run it, in seconds: the start of injection (SOI), how long
  // it lasts, and the solver's time step. Start and duration are whole numbers of steps.
  double start = 0;
  double duration = 0;
  double time_step = 0;
  // How far each size class's share of the injected mass may stray from the design's, as a
  // fraction: the rows are repeated until every class comes within it.
  double tolerance = 0.01;
  // How many rows a table may hold: each is a parcel per time step in the solver. A table may
  // always have row_allowance rows, and a larger design up to rows_per_stream_limit rows a
  // stream on average.
  long long row_allowance = 1'000'000;
  double rows_per_stream_limit = 10;
  // The name the cloud's injection model reads the table by (constant/<input_file>): the front
  // end gives the name of the table's file, without its folder. And the name of the model's
  // entry in the injectionModels dictionary.
  std::string input_file = "parcelInjectionProperties";
  std::string model_name = "injgen";
};

struct CsvSettings {
  int digits = shortest_digits;
};

}  // namespace writers
