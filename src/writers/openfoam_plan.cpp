// Plans an OpenFOAM look-up table: the rows of each size class and the injection-model entry.
#include "writers/openfoam_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "writers/number_text.h"

namespace writers {
namespace {

// A time that should be a whole number of steps may miss one by this many steps, so that
// 0.03 / 0.01 = 2.9999999999999996 still counts as 3.
constexpr double whole_steps_slack = 1e-6;
// A parcel holds at least one particle with this much to spare: OpenFOAM drops a parcel of
// fewer than one, and its count comes from a few roundings of its own.
constexpr double particle_margin = 1e-6;
// The tolerance is sought with at most this many finer mass steps.
constexpr int finest_subdivision = 1000;

std::string shortest(double value) {
  char text[longest_number_text];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string shortest(float value) {
  char text[longest_number_text];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string five_digits(double value) {
  char text[longest_number_text];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 5);
  return std::string(text, result.ptr);
}

}  // namespace

std::string percent(double fraction) {
  char text[longest_number_text];
  const auto result = std::to_chars(text, text + sizeof text, 100 * fraction, std::chars_format::fixed, 2);
  return std::string(text, result.ptr) + " %";
}

namespace {

// `value` rounded up to three significant digits, for a bound a user is told to meet.
std::string three_digits_up(double value) {
  const double scale = std::pow(10.0, std::floor(std::log10(value)) - 2);
  char text[longest_number_text];
  const auto result =
      std::to_chars(text, text + sizeof text, std::ceil(value / scale) * scale, std::chars_format::general, 3);
  return std::string(text, result.ptr);
}

std::string quoted_name(const pipeline::InjectorInfo& injector) { return "'" + injector.name + "'"; }

std::string stream_place(std::span<const pipeline::InjectorInfo> injectors, const StreamFault& fault) {
  return "injector " + quoted_name(injectors[fault.injector]) + ", stream " + std::to_string(fault.stream + 1);
}

std::optional<std::string> settings_refusal(const OpenFoamSettings& settings) {
  if (!valid_table_digits(settings.digits)) {
    return "OpenFOAM table: digits " + std::to_string(settings.digits) + " is none of 5 to 9 and auto";
  }
  if (!(std::isfinite(settings.time_step) && settings.time_step > 0)) {
    return "OpenFOAM table: the time step " + shortest(settings.time_step) + " s is not a positive number";
  }
  if (!(std::isfinite(settings.duration) && settings.duration > 0)) {
    return "OpenFOAM table: the duration " + shortest(settings.duration) + " s is not a positive number";
  }
  if (!(std::isfinite(settings.start) && settings.start >= 0)) {
    return "OpenFOAM table: the start " + shortest(settings.start) + " s is not a number of 0 or more";
  }
  // One parcel per row per step needs whole steps: a step cut by the start of injection gives
  // fewer parcels than rows, and the last step injects whole however little of it is left.
  const auto whole = [&](double time) {
    const double steps = time / settings.time_step;
    return std::fabs(steps - std::round(steps)) <= whole_steps_slack;
  };
  for (const auto& [name, time] : {std::pair{"duration", settings.duration}, std::pair{"start", settings.start}}) {
    if (!whole(time)) {
      return std::string("OpenFOAM table: the ") + name + " " + shortest(time) +
             " s is not a whole number of time steps of " + shortest(settings.time_step) + " s";
    }
  }
  if (!(settings.tolerance > 0 && settings.tolerance < 1)) {
    return "OpenFOAM table: the tolerance " + shortest(settings.tolerance) + " is not between 0 and 1";
  }
  if (settings.row_allowance < 1) {
    return "OpenFOAM table: the row allowance " + std::to_string(settings.row_allowance) + " is below 1";
  }
  if (!(settings.rows_per_stream_limit >= 1)) {
    return "OpenFOAM table: the limit of " + shortest(settings.rows_per_stream_limit) + " rows a stream is below 1";
  }
  const auto plain_word = [](const std::string& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
             c == '-';
    });
  };
  if (!plain_word(settings.model_name)) {
    return "OpenFOAM table: the model name '" + settings.model_name + "' is not a word of letters, digits, _ . -";
  }
  if (!plain_word(settings.input_file)) {
    return "OpenFOAM table: the input file '" + settings.input_file + "' is not a name of letters, digits, _ . -";
  }
  return std::nullopt;
}

std::optional<std::string> positive_property(const pipeline::InjectorInfo& injector, const std::optional<double>& value,
                                             const char* what, const char* needed_by) {
  if (!value) return "injector " + quoted_name(injector) + " has no " + what + ", which " + needed_by + " needs";
  if (!(std::isfinite(*value) && *value > 0)) {
    return "injector " + quoted_name(injector) + ": the " + what + " " + shortest(*value) + " is not a positive number";
  }
  return std::nullopt;
}

std::optional<std::string> composition_refusal(const pipeline::InjectorInfo& injector) {
  if (!injector.composition) {
    return "injector " + quoted_name(injector) + " has no composition, which the reacting OpenFOAM table needs";
  }
  const pipeline::Composition& composition = *injector.composition;
  const auto fraction = [](double value) { return std::isfinite(value) && value >= 0 && value <= 1; };
  const struct {
    const char* name;
    double fraction;
    const pipeline::SpeciesFractions& species;
  } phases[] = {{"gas", composition.gas, composition.gas_species},
                {"liquid", composition.liquid, composition.liquid_species},
                {"solid", composition.solid, composition.solid_species}};
  for (const auto& phase : phases) {
    if (!fraction(phase.fraction)) {
      return "injector " + quoted_name(injector) + ": the " + phase.name + " fraction " + shortest(phase.fraction) +
             " is not between 0 and 1";
    }
    if (phase.fraction > 0 && phase.species.empty()) {
      return "injector " + quoted_name(injector) + ": the " + phase.name + " phase has a fraction but no species";
    }
    for (const auto& [species, species_fraction] : phase.species) {
      if (!fraction(species_fraction)) {
        return "injector " + quoted_name(injector) + ": the " + phase.name + " fraction of " + species + ", " +
               shortest(species_fraction) + ", is not between 0 and 1";
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> injector_refusal(const pipeline::InjectorInfo& injector, OpenFoamKind kind) {
  const char* needed_by = kind == OpenFoamKind::kinematic ? "the OpenFOAM table" : "the reacting OpenFOAM table";
  if (auto refusal = positive_property(injector, injector.density, "density", needed_by)) return refusal;
  if (kind == OpenFoamKind::kinematic) return std::nullopt;
  if (auto refusal = positive_property(injector, injector.specific_heat, "cp", needed_by)) return refusal;
  return composition_refusal(injector);
}

std::optional<std::string> stream_refusal(std::span<const pipeline::InjectorInfo> injectors, const StreamCensus& census,
                                          OpenFoamKind kind) {
  const auto refusal = [&](const StreamFault& fault, const char* why) {
    return stream_place(injectors, fault) + ": the " + fault.field + " " + shortest(fault.value) + " " + why;
  };
  if (const auto& fault = census.not_finite()) return refusal(*fault, "is not a finite number");
  // A diameter of 0 stops the solver with a floating-point exception; a negative one, a negative
  // temperature and a negative mass flow inject nothing or nonsense without a word.
  if (const auto& fault = census.diameter_not_positive()) return refusal(*fault, "is not positive");
  if (const auto& fault = census.mass_flow_negative()) return refusal(*fault, "is negative");
  if (kind == OpenFoamKind::reacting) {
    if (const auto& fault = census.temperature_not_positive()) return refusal(*fault, "is not positive");
  }
  return std::nullopt;
}

struct Division {
  double mass_per_row = 0;
  std::int64_t rows = 0;
  std::vector<std::int64_t> class_rows;
  double largest_share_error = 0;
};

Division divide(const std::vector<ClassCensus>& classes, double stream_mass_flow, double mass_per_row) {
  Division division{mass_per_row, 0, {}, 0};
  const double rows_per_mass = 1 / mass_per_row;  // as RowAllotment forms it
  for (const ClassCensus& size_class : classes) {
    division.class_rows.push_back(RowAllotment::class_rows(size_class.mass_flow, rows_per_mass));
    division.rows += division.class_rows.back();
  }
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].mass_flow <= 0) continue;
    if (division.rows == 0) {
      division.largest_share_error = 1;  // a class with mass and no row has none of its share
      break;
    }
    const double share_of_rows = static_cast<double>(division.class_rows[i]) / static_cast<double>(division.rows);
    const double error = std::fabs(share_of_rows / (classes[i].mass_flow / stream_mass_flow) - 1);
    division.largest_share_error = std::max(division.largest_share_error, error);
  }
  return division;
}

}  // namespace

const char* openfoam_model_type(OpenFoamKind kind) {
  return kind == OpenFoamKind::kinematic ? "kinematicLookupTableInjection" : "reactingMultiphaseLookupTableInjection";
}

OpenFoamPlanOutcome plan_openfoam_table(std::span<const pipeline::InjectorInfo> injectors, const StreamCensus& census,
                                        const OpenFoamSettings& settings) {
  const auto refused = [](std::string why) { return OpenFoamPlanOutcome{std::nullopt, std::move(why)}; };
  if (auto refusal = settings_refusal(settings)) return refused(*refusal);
  for (const pipeline::InjectorInfo& injector : injectors) {
    if (auto refusal = injector_refusal(injector, settings.kind)) return refused(*refusal);
  }
  if (auto refusal = stream_refusal(injectors, census, settings.kind)) return refused(*refusal);

  // Step 1: the mass to inject, and the streams' own shares of it.
  OpenFoamPlan plan;
  plan.kind = settings.kind;
  plan.digits = settings.digits;
  plan.streams = census.streams();
  plan.tolerance = settings.tolerance;
  for (const pipeline::InjectorInfo& injector : injectors) plan.mass_flow += injector.total_mass_flow;
  const std::vector<ClassCensus>& classes = census.classes();
  double smallest_stream = 0;
  std::int64_t streams_with_mass = 0;
  for (const ClassCensus& size_class : classes) {
    plan.stream_mass_flow += size_class.mass_flow;
    const double smallest = size_class.smallest_positive_mass_flow;
    if (smallest > 0 && (smallest_stream == 0 || smallest < smallest_stream)) smallest_stream = smallest;
  }
  if (census.streams() == 0) return refused("OpenFOAM table: there are no streams to write");
  if (!(std::isfinite(plan.mass_flow) && plan.mass_flow > 0)) {
    return refused("OpenFOAM table: the total mass flow " + shortest(plan.mass_flow) + " kg/s is not positive");
  }
  if (!(std::isfinite(plan.stream_mass_flow) && plan.stream_mass_flow > 0)) {
    return refused("OpenFOAM table: the streams carry no mass flow");
  }

  // Step 2: the most rows a table can have. Each row is a parcel a step holding mass_flow x
  // time_step / rows, and a parcel lighter than one of its particles is dropped by the solver.
  plan.time_step = settings.time_step;
  plan.steps = std::llround(settings.duration / settings.time_step);
  double heaviest_particle = 0;
  std::size_t heaviest_class = 0;
  for (std::uint32_t injector = 0; injector < injectors.size(); ++injector) {
    if (census.injector_streams(injector) == 0) continue;
    const std::size_t first = census.layout().first_class(injector);
    for (std::size_t i = first; i < first + census.layout().classes_of(injector); ++i) {
      const double d = classes[i].largest_diameter;
      const double particle = *injectors[injector].density * std::numbers::pi * d * d * d / 6;
      if (classes[i].streams > 0 && particle > heaviest_particle) heaviest_particle = particle, heaviest_class = i;
    }
  }
  const double step_mass = plan.mass_flow * settings.time_step;
  const double particle_rows = std::floor(step_mass / (heaviest_particle * (1 + particle_margin)));
  for (const ClassCensus& size_class : classes) streams_with_mass += size_class.mass_flow > 0 ? size_class.streams : 0;
  const double row_limit =
      std::max(static_cast<double>(settings.row_allowance),
               std::floor(settings.rows_per_stream_limit * static_cast<double>(streams_with_mass)));
  const auto row_cap = static_cast<std::int64_t>(std::min(row_limit, particle_rows));
  if (row_cap < streams_with_mass) {
    const float d = classes[heaviest_class].largest_diameter;
    return refused("OpenFOAM table: a parcel of " + shortest(step_mass / static_cast<double>(streams_with_mass)) +
                   " kg (the mass of a time step over " + std::to_string(streams_with_mass) +
                   " streams) cannot hold one particle of diameter " + shortest(d) + " m (" +
                   shortest(heaviest_particle) + " kg), and OpenFOAM drops it: make the time step at least " +
                   three_digits_up(static_cast<double>(streams_with_mass) * heaviest_particle * (1 + particle_margin) /
                                   plan.mass_flow) +
                   " s or write fewer streams");
  }

  // Step 3: the mass a row stands for. The smallest stream's mass flow gives each stream at
  // least one row; finer steps of it are tried until every class's share is within the
  // tolerance, as long as the rows stay under the cap. Where even the smallest stream's step
  // gives too many rows, the step grows until they fit, and the lightest streams' mass goes to
  // the next streams of their class.
  Division best;
  if (divide(classes, plan.stream_mass_flow, smallest_stream).rows <= row_cap) {
    for (int subdivision = 1; subdivision <= finest_subdivision; ++subdivision) {
      Division division = divide(classes, plan.stream_mass_flow, smallest_stream / subdivision);
      if (division.rows > row_cap) break;
      if (subdivision == 1 || division.largest_share_error < best.largest_share_error) best = std::move(division);
      if (best.largest_share_error <= settings.tolerance) break;
    }
  } else {
    double mass_per_row = plan.stream_mass_flow / static_cast<double>(row_cap);
    do {
      best = divide(classes, plan.stream_mass_flow, mass_per_row);
      mass_per_row *= 1.001;
    } while (best.rows > row_cap);
  }
  plan.mass_per_row = best.mass_per_row;
  plan.rows = best.rows;
  plan.class_rows = std::move(best.class_rows);
  plan.largest_share_error = best.largest_share_error;

  // Step 4: the entry. parcelsPerSecond gives rows + 1/2 parcels a step, whose floor is the
  // rows, whatever the rounding of the solver's step; duration ends half a step before the
  // last step's end, so that exactly `steps` steps inject (a step injects when its start is
  // before the end); massTotal makes each of them inject mass_flow x time_step.
  const auto rows = static_cast<double>(plan.rows);
  plan.start = settings.start;
  plan.entry_duration = (static_cast<double>(plan.steps) - 0.5) * settings.time_step;
  plan.mass_total = plan.mass_flow * plan.entry_duration;
  plan.parcels_per_second = (rows + 0.5) / (rows * settings.time_step);
  plan.parcel_mass = step_mass / rows;
  plan.input_file = settings.input_file;
  plan.model_name = settings.model_name;
  return {std::move(plan), {}};
}

std::string openfoam_entry_text(const OpenFoamPlan& plan) {
  std::string text;
  text += "// " + std::to_string(plan.rows) + " rows for " + std::to_string(plan.streams) +
          " streams, the size classes' shares of the mass within " + percent(plan.largest_share_error) +
          " of the design's;\n";
  text += "// each row is a parcel of " + five_digits(plan.parcel_mass) + " kg in every time step of " +
          shortest(plan.time_step) + " s, and " + std::to_string(plan.steps) + " steps inject from " +
          shortest(plan.start) + " s.\n";
  text += "// duration ends half a step before the last step does, so that no rounding of the time adds or\n";
  text += "// drops a step; massTotal is the mass flow, " + shortest(plan.mass_flow) + " kg/s, times that duration.\n";
  text += "injectionModels\n{\n    " + plan.model_name + "\n    {\n";
  const auto entry = [&](const char* key, const std::string& value) {
    text += "        ";
    text += key;
    text.append(std::max<std::size_t>(17 - std::char_traits<char>::length(key), 1), ' ');
    text += value + ";\n";
  };
  entry("type", openfoam_model_type(plan.kind));
  entry("inputFile", "\"" + plan.input_file + "\"");
  entry("parcelBasisType", "mass");
  entry("massTotal", shortest(plan.mass_total));
  entry("SOI", shortest(plan.start));
  entry("duration", shortest(plan.entry_duration));
  entry("parcelsPerSecond", shortest(plan.parcels_per_second));
  entry("randomise", "false");
  text += "    }\n}\n";
  return text;
}

}  // namespace writers
