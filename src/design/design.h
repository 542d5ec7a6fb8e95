// A design as the reader has checked it: every key read, converted to SI and within its bounds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pipeline/injector_info.h"

namespace design {

using Vector = std::array<double, 3>;

enum class Shape { disc, annulus, rectangle };
enum class Packing { square, hexagonal, sunflower };
enum class Profile { uniform, laminar, power };
enum class MassFlux { speed, uniform };
enum class Distribution { single, rosin_rammler, log_normal, table };
enum class OpenFoamKind { kinematic, reacting };

struct Velocity {
  std::optional<Vector> vector;  // the same velocity at every point; when absent, the rest holds
  double speed = 0;
  Profile profile = Profile::uniform;
  double exponent = 7;
  double cone = 0;                   // rad, at the rim
  std::optional<double> cone_inner;  // rad, at an annulus's inner rim; none: cone x inner / outer
  double swirl = 0;                  // rad, at the rim
};

struct Sizes {
  Distribution distribution = Distribution::single;
  double diameter = 0;  // single
  double min = 0, max = 0;
  std::int32_t classes = 0;
  double mean = 0, spread = 0;               // rosin-rammler
  double median = 0, sigma = 0;              // log-normal
  std::vector<double> diameters, fractions;  // table
};

struct Injector {
  std::string name;
  std::string place;  // "nozzle.toml:12:1": where its table starts, for later messages about it
  Shape shape = Shape::disc;
  Vector centre{};
  Vector normal{};
  std::optional<Vector> width_along;
  double diameter = 0;                            // disc
  double inner_diameter = 0, outer_diameter = 0;  // annulus
  double width = 0, height = 0;                   // rectangle
  std::optional<std::int64_t> points;             // exactly one of points and spacing
  std::optional<double> spacing;
  Packing packing = Packing::square;
  double mass_flow = 0;  // kg/s
  MassFlux mass_flux = MassFlux::speed;
  double temperature = 0;  // K
  Velocity velocity;
  Sizes sizes;
  std::optional<double> density;        // kg/m^3
  std::optional<double> specific_heat;  // J/(kg K)
  std::optional<pipeline::Composition> composition;
};

struct Output {
  std::optional<std::string> fluent, openfoam, openfoam_entry, csv;
  OpenFoamKind openfoam_kind = OpenFoamKind::kinematic;
  std::optional<std::int32_t> digits;  // none: auto
};

struct OpenFoamTiming {
  double start = 0, duration = 0, time_step = 0;  // s
};

struct Design {
  Output output;
  std::optional<OpenFoamTiming> openfoam;  // when output.openfoam is given
  std::vector<Injector> injectors;         // in the order of the file
};

}  // namespace design
