// What the writers know of each injector of a run beside its streams.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pipeline {

// A phase's species and their mass fractions, in the order the design gives them.
using SpeciesFractions = std::vector<std::pair<std::string, double>>;

struct Composition {
  double gas = 0, liquid = 0, solid = 0;  // the phases' mass fractions
  SpeciesFractions gas_species, liquid_species, solid_species;
};

struct InjectorInfo {
  std::string name;
  std::int32_t classes = 1;             // streams per point
  double total_mass_flow = 0;           // kg/s, as the design asks for it
  std::optional<double> density;        // kg/m^3, for the formats that carry it
  std::optional<double> specific_heat;  // J/(kg K)
  std::optional<Composition> composition;
};

}  // namespace pipeline
