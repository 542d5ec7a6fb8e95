// How a run's streams become an OpenFOAM look-up table whose injected mass is the design's:
// the rows each size class gets, and the cloud's injection-model entry that goes with them.
//
// OpenFOAM's look-up injection does not honour a row's mDot. With parcelBasisType mass each
// time step injects massTotal x dt / duration, split equally over floor(rows x dt x
// parcelsPerSecond) parcels that are given to the rows in turn. So every row gets one parcel a
// step and the same mass, and a stream's share of the mass is its share of the rows: a stream
// is written as as many rows as its mass flow asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pipeline/injector_info.h"
#include "writers/format_settings.h"
#include "writers/stream_census.h"

namespace writers {

struct OpenFoamPlan {
  OpenFoamKind kind = OpenFoamKind::kinematic;
  int digits = shortest_digits;
  double mass_flow = 0;         // kg/s: the design's, every injector's total added up
  double stream_mass_flow = 0;  // kg/s: the streams' values added up
  double mass_per_row = 0;      // kg/s of stream mass flow that one row stands for
  std::int64_t streams = 0;
  std::int64_t rows = 0;
  std::vector<std::int64_t> class_rows;  // per size class, as StreamCensus::classes() lists them
  double largest_share_error = 0;        // the largest |share of rows / share of mass - 1| of a class
  double tolerance = 0;
  // The solver's side: steps of time_step from start, and the entry's values.
  std::int64_t steps = 0;
  double time_step = 0;
  double start = 0;           // SOI
  double entry_duration = 0;  // duration: half a step short of steps x time_step
  double mass_total = 0;      // massTotal: mass_flow x entry_duration
  double parcels_per_second = 0;
  double parcel_mass = 0;  // kg: the mass of each parcel
  std::string input_file;
  std::string model_name;
};

// The plan, or why there is none: a value a table cannot take (not finite, a diameter, density,
// temperature or cp that is not positive, a negative mass flow), an injector without the
// density, cp or composition its kind needs, settings that cannot give one parcel per row per
// step (a start or duration that is not a whole number of steps), no mass to inject, or parcels
// too light to hold one particle (OpenFOAM drops those). Each refusal is one line naming the
// injector, the stream or the setting.
struct OpenFoamPlanOutcome {
  std::optional<OpenFoamPlan> plan;
  std::string refusal;
};

OpenFoamPlanOutcome plan_openfoam_table(std::span<const pipeline::InjectorInfo> injectors, const StreamCensus& census,
                                        const OpenFoamSettings& settings);

// The injection-model entry to paste into the cloud's properties (subModels), as a dictionary
// "injectionModels { <model_name> { ... } }" with a comment on how its numbers were found.
std::string openfoam_entry_text(const OpenFoamPlan& plan);

// A fraction as a percentage with two decimals: "0.96 %".
std::string percent(double fraction);

// The name of the injection model a table of `kind` is read by.
const char* openfoam_model_type(OpenFoamKind kind);

}  // namespace writers
