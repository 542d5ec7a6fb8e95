// Reading one [[injector]] table of a design: its shape and plane, points, mass flow,
// velocity, sizes and what the OpenFOAM formats need.
#include "design/injector_reading.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace design::detail {
namespace {

constexpr double fraction_tolerance = 1e-6;  // how far from 1 a sum of mass fractions may be
// The limit itself is allowed: 1000 diameters pass and 1001 are refused.
constexpr std::size_t most_classes = 1000;

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The result of find_key is used without a null test, so the name must be one that the key table
// has in that section.
const DesignKey& row(Section section, std::string_view name) { return *find_key(section, name); }

// The vector scaled by its largest component, so that what follows neither overflows nor
// vanishes; a zero vector stays zero.
Vector scaled(const Vector& v) {
  // Squaring 1e200 would overflow and squaring 1e-200 would give 0. Divided by the largest
  // component, both {1e200, 0, 0} and {1e-200, 0, 0} become {1, 0, 0}.
  const double largest = std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
  if (!(largest > 0)) return {0, 0, 0};
  return {v[0] / largest, v[1] / largest, v[2] / largest};
}

// The squares can overflow or vanish, so callers pass vectors that went through scaled, or the
// cross product of two such vectors.
double length_of(const Vector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The length of the result is the product of both lengths and the sine of the angle between them,
// which is what the test for parallel vectors rests on.
Vector cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Fills the velocity from its table form. The nested reader shares the injector's messages and
// selectors, and its name is built from the injector's, as in "the velocity of injector 'core'".
void read_velocity(const toml::table& table, KeyReader& injector_keys, Selectors& selectors, Velocity& velocity) {
  KeyReader reader(&table, Section::velocity, "the velocity of " + injector_keys.where(), table.source(),
                   injector_keys.messages(), selectors);
  // The profile is read first, so that its selector is set before the keys whose use may depend on
  // it.
  if (const auto profile = reader.choice("profile")) {
    selectors.set("velocity.profile", *profile);
    // Uniform is the fallback for whatever word is left, so a further choice in the key table
    // needs its own branch here.
    velocity.profile = *profile == "laminar" ? Profile::laminar
                       : *profile == "power" ? Profile::power
                                             : Profile::uniform;
  }
  // A key that yields no value leaves the field as Velocity set it up; cone_inner instead becomes
  // empty, so its absence can be seen.
  if (const auto speed = reader.quantity("speed")) velocity.speed = *speed;
  if (const auto exponent = reader.quantity("exponent")) velocity.exponent = *exponent;
  if (const auto cone = reader.quantity("cone")) velocity.cone = *cone;
  velocity.cone_inner = reader.quantity("cone_inner");
  if (const auto swirl = reader.quantity("swirl")) velocity.swirl = *swirl;
  reader.finish();
}

void read_sizes(const toml::table& table, KeyReader& injector_keys, Selectors& selectors, Sizes& sizes) {
  KeyReader reader(&table, Section::sizes, "the sizes of " + injector_keys.where(), table.source(),
                   injector_keys.messages(), selectors);
  DesignMessages& messages = injector_keys.messages();
  // As with the velocity profile, the distribution sets its selector before the keys that belong
  // to one distribution or another are read.
  if (const auto distribution = reader.choice("distribution")) {
    selectors.set("sizes.distribution", *distribution);
    sizes.distribution = *distribution == "rosin-rammler" ? Distribution::rosin_rammler
                         : *distribution == "log-normal"  ? Distribution::log_normal
                                                          : Distribution::table;
  }
  const auto min = reader.quantity("min");
  const auto max = reader.quantity("max");
  // Equal bounds are refused too: a min and max of the same diameter leave no range. The message
  // quotes both values from the table, so this counts on min and max coming from there and not
  // from a default.
  if (min && max && !(*min < *max)) {
    messages.add(table.get("min")->source(), "'min' in " + reader.where() +
                                                 " must be below its 'max': " + value_text(*table.get("min")) +
                                                 " is not below " + value_text(*table.get("max")));
  }
  // From here on 0 stands for a size that was not given or was mistaken; a mistake has its
  // message, which keeps the design from being returned.
  sizes.min = min.value_or(0), sizes.max = max.value_or(0);
  if (const auto classes = reader.integer("classes")) sizes.classes = static_cast<std::int32_t>(*classes);
  sizes.mean = reader.quantity("mean").value_or(0);
  sizes.spread = reader.quantity("spread").value_or(0);
  sizes.median = reader.quantity("median").value_or(0);
  sizes.sigma = reader.quantity("sigma").value_or(0);
  const auto diameters = reader.list("diameters");
  const auto fractions = reader.list("fractions");
  // The list checks are a chain, so one fault does not bring several messages: 1200 diameters with
  // 3 fractions are told only that there are too many classes. The sum is tested once the counts
  // agree, or when there are fractions without readable diameters.
  if (diameters && diameters->size() > most_classes) {
    messages.add(table.get("diameters")->source(), "'diameters' in " + reader.where() + " hold " +
                                                       std::to_string(diameters->size()) + " classes: at most " +
                                                       std::to_string(most_classes));
  } else if (diameters && fractions && diameters->size() != fractions->size()) {
    messages.add(table.get("fractions")->source(),
                 "'fractions' in " + reader.where() + " must be one for each of the " +
                     std::to_string(diameters->size()) + " diameters, not " + std::to_string(fractions->size()));
  } else if (fractions) {
    double sum = 0;
    for (const double fraction : *fractions) sum += fraction;
    // Three fractions of 0.3333333 sum to 0.9999999 and pass; three of 0.333 sum to 0.999 and are
    // refused. Written as a negation, the test also refuses a sum that is not a number.
    if (!(std::fabs(sum - 1) <= fraction_tolerance)) {
      messages.add(table.get("fractions")->source(),
                   "'fractions' in " + reader.where() + " must sum to 1, not " + quantity_text(sum, UnitKind::none));
    }
  }
  if (diameters) sizes.diameters = *diameters;
  if (fractions) sizes.fractions = *fractions;
  reader.finish();
}

// The mass fractions of a table of names, in the order the design gives them, checked to be
// numbers summing to 1.
std::optional<pipeline::SpeciesFractions> read_fractions(const toml::node& node, const DesignKey& key,
                                                         KeyReader& reader, std::string_view what) {
  DesignMessages& messages = reader.messages();
  const auto* table = node.as_table();
  if (table == nullptr || table->empty()) {
    messages.add(node.source(), std::string(what) + " must be a table of names and mass fractions, not " +
                                    (table != nullptr ? std::string("an empty table") : std::string(type_name(node))));
    return std::nullopt;
  }
  // Line and column stand first because the tuples are compared member by member, so a plain sort
  // puts the entries in the order of their places. The name decides where two places are equal.
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::string, double>> entries;
  bool sound = true;
  double sum = 0;
  for (const auto& [name, value] : *table) {
    // The loop goes on after a mistaken fraction, so each one gets its message. Such a fraction
    // counts as 0 in the sum, which is harmless because the sum is not tested unless all were
    // read.
    const std::optional<double> fraction =
        reader.quantity_of(value, key, std::string(what) + " for " + quoted(name.str()));
    sound = sound && fraction.has_value();
    sum += fraction.value_or(0);
    entries.emplace_back(name.source().begin.line, name.source().begin.column, std::string(name.str()),
                         fraction.value_or(0));
  }
  if (!sound) return std::nullopt;
  if (!(std::fabs(sum - 1) <= fraction_tolerance)) {
    messages.add(node.source(), std::string(what) + " must sum to 1, not " + quantity_text(sum, UnitKind::none));
    return std::nullopt;
  }
  // A table keeps its keys sorted; the order of the file is that of their places.
  std::sort(entries.begin(), entries.end());
  pipeline::SpeciesFractions fractions;
  // The bindings are references, so the names are moved out of entries, which is not used
  // afterwards.
  for (auto& [line, column, name, fraction] : entries) fractions.emplace_back(std::move(name), fraction);
  return fractions;
}

std::optional<pipeline::Composition> read_composition(const toml::table& table, KeyReader& injector_keys,
                                                      const Selectors& selectors) {
  KeyReader reader(&table, Section::composition, "the composition of " + injector_keys.where(), table.source(),
                   injector_keys.messages(), selectors);
  DesignMessages& messages = injector_keys.messages();
  pipeline::Composition composition;
  // This array and the next two run in parallel: index 0 is gas, 1 liquid and 2 solid in each. A
  // change of order in one must be made in the others.
  constexpr std::string_view phase_names[] = {"gas", "liquid", "solid"};
  pipeline::SpeciesFractions* species[] = {&composition.gas_species, &composition.liquid_species,
                                           &composition.solid_species};
  double* phase_fractions[] = {&composition.gas, &composition.liquid, &composition.solid};
  bool sound = true;
  // Counts the phases that are given, readable or not, so a phase with a mistake in it is not also
  // reported as no phase at all.
  std::size_t phases_given = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const toml::node* node = reader.node(phase_names[i]);
    if (node == nullptr) continue;
    ++phases_given;
    const auto fractions = read_fractions(*node, row(Section::composition, phase_names[i]), reader,
                                          "'" + std::string(phase_names[i]) + "' in " + reader.where());
    if (fractions) *species[i] = *fractions;
    sound = sound && fractions.has_value();
  }
  const toml::node* phases = reader.node("phases");
  // The last key has been asked for by now; what follows works on the nodes already found.
  reader.finish();
  if (phases_given == 0) {
    messages.add(table.source(), reader.where() + " names no phase: give gas, liquid or solid");
    return std::nullopt;
  }
  // A single phase needs no shares: with liquid alone, the liquid gets 1 and gas and solid 0. With
  // two or more the split cannot be known, so it must be given.
  if (phases == nullptr) {
    if (phases_given > 1) {
      messages.add(table.source(),
                   "missing key 'phases' in " + reader.where() + " (needed when more than one phase is given)");
      return std::nullopt;
    }
    // A mistaken phase has no species here and would get 0, but sound is false then and no
    // composition is returned.
    for (std::size_t i = 0; i < 3; ++i) *phase_fractions[i] = species[i]->empty() ? 0 : 1;
    if (!sound) return std::nullopt;
    return composition;
  }
  // The shares go through the same reading as the species, so they too must be numbers that sum to
  // 1.
  const auto fractions =
      read_fractions(*phases, row(Section::composition, "phases"), reader, "'phases' in " + reader.where());
  if (!fractions) return std::nullopt;
  for (const auto& [name, fraction] : *fractions) {
    // The position of the name in phase_names picks the matching entry of phase_fractions. Names
    // beyond the three are refused here, one message each.
    const auto* found = std::find(std::begin(phase_names), std::end(phase_names), name);
    if (found == std::end(phase_names)) {
      messages.add(phases->source(), "'phases' in " + reader.where() + " names " + quoted(name) +
                                         ", which is none of gas, liquid and solid");
      sound = false;
      continue;
    }
    const std::size_t i = static_cast<std::size_t>(found - std::begin(phase_names));
    // A share of 0 is allowed for a phase without species, as in gas 0 and liquid 1. The table is
    // asked and not the species read from it, so a phase that is there but mistaken is not also
    // called missing.
    if (fraction > 0 && table.get(name) == nullptr) {
      std::string text = "'phases' in " + reader.where() + " gives the ";
      text += name;
      text += " phase a share but the composition names no ";
      text += name;
      text += " species";
      messages.add(phases->source(), text);
      sound = false;
    }
    *phase_fractions[i] = fraction;
  }
  if (!sound) return std::nullopt;
  return composition;
}

}  // namespace

// The index counts from 1, so the first injector without a name is "injector1".
std::string default_injector_name(std::size_t index) { return "injector" + std::to_string(index); }

Injector read_injector(const toml::table& table, std::size_t index, const Selectors& globals,
                       DesignMessages& messages) {
  // A copy for each injector: the shape, profile and distribution set below must not reach the
  // next injector, while the output selectors set before are seen by all.
  Selectors selectors = globals;
  Injector injector;
  injector.name = default_injector_name(index);
  injector.place = messages.place_of(table.source());
  KeyReader reader(&table, Section::injector, "injector " + std::to_string(index), table.source(), messages, selectors);
  // The name is read before the other keys, so that their messages can say "injector 'core'"
  // instead of "injector 1".
  if (const auto name = reader.text("name")) {
    injector.name = *name;
    reader.rename("injector '" + *name + "'");
  }
  // Taken after the renaming, so the messages below carry the name the design gives.
  const std::string& where = reader.where();

  // The shape comes before the dimensions, since its selector decides which of them may or must be
  // given.
  if (const auto shape = reader.choice("shape")) {
    selectors.set("shape", *shape);
    injector.shape = *shape == "annulus" ? Shape::annulus : *shape == "rectangle" ? Shape::rectangle : Shape::disc;
  }
  if (const auto centre = reader.vector("centre")) injector.centre = *centre;
  if (const auto normal = reader.vector("normal")) {
    injector.normal = *normal;
    // The scaled vector is tested, so a tiny normal such as {0, 0, 1e-200} still counts as a
    // direction. The normal is stored as given, not brought to length 1.
    if (!(length_of(scaled(*normal)) > 0)) {
      messages.add(table.get("normal")->source(),
                   "'normal' in " + where + " is zero: give the direction the shape faces");
    }
  }
  injector.width_along = reader.vector("width_along");
  if (injector.width_along) {
    // Uses injector.normal, which holds the value the Injector started with if no normal could be
    // read. This check must therefore follow the reading of the normal.
    const Vector along = scaled(*injector.width_along), normal = scaled(injector.normal);
    const double normal_length = length_of(normal);
    const toml::source_region& place = table.get("width_along")->source();
    // The sine of the angle to the normal must exceed 1e-9. Along {1, 0, 0} with normal {0, 0, 1}
    // the cross product is {0, -1, 0}, of length 1, and passes; along {0, 0, 2} it is zero and is
    // refused, as is the opposite direction. A zero normal skips this test, having its own
    // message.
    if (!(length_of(along) > 0)) {
      messages.add(place, "'width_along' in " + where + " is zero: give the direction of the width");
    } else if (normal_length > 0 && !(length_of(cross(along, normal)) > 1e-9 * length_of(along) * normal_length)) {
      messages.add(place, "'width_along' in " + where + " is parallel to the normal: give a direction in the plane");
    }
  }

  injector.diameter = reader.quantity("diameter").value_or(0);
  const auto inner = reader.quantity("inner_diameter");
  const auto outer = reader.quantity("outer_diameter");
  // Equal diameters are refused as well, since the ring between them would have no area. The test
  // waits until both could be read.
  if (inner && outer && !(*inner < *outer)) {
    messages.add(table.get("inner_diameter")->source(),
                 "'inner_diameter' in " + where +
                     " must be below its 'outer_diameter': " + value_text(*table.get("inner_diameter")) +
                     " is not below " + value_text(*table.get("outer_diameter")));
  }
  // Dimensions that the shape does not use, or that were not given, are 0 from here on.
  injector.inner_diameter = inner.value_or(0), injector.outer_diameter = outer.value_or(0);
  injector.width = reader.quantity("width").value_or(0);
  injector.height = reader.quantity("height").value_or(0);

  injector.points = reader.integer("points");
  injector.spacing = reader.quantity("spacing");
  // The test is on what was given, not on what was read: a mistyped 'points' with no 'spacing'
  // gets the message for its value but not also the one that neither is there.
  if (reader.given("points") && reader.given("spacing")) {
    messages.add(table.get("spacing")->source(), "'points' and 'spacing' in " + where + " are both given: give one");
  } else if (!reader.given("points") && !reader.given("spacing")) {
    messages.add(table.source(), where + " has neither 'points' nor 'spacing': give one");
  }
  if (const auto packing = reader.choice("packing")) {
    injector.packing = *packing == "hexagonal"   ? Packing::hexagonal
                       : *packing == "sunflower" ? Packing::sunflower
                                                 : Packing::square;
    // The shape is asked through its selector, because injector.shape keeps its starting value
    // when the word was mistaken. This needs the shape to have been read before.
    if (injector.packing == Packing::sunflower && selectors.holds({"shape", "rectangle"}) == true) {
      messages.add(table.get("packing")->source(),
                   "'packing' in " + where + " is \"sunflower\", which fills a disc or an annulus, not a rectangle");
    }
  }

  injector.mass_flow = reader.quantity("mass_flow").value_or(0);
  if (const auto flux = reader.choice("mass_flux"))
    injector.mass_flux = *flux == "uniform" ? MassFlux::uniform : MassFlux::speed;
  injector.temperature = reader.quantity("temperature").value_or(0);

  // The form of the value chooses the path: a list is one vector of speeds, a table goes to
  // read_velocity with its profile. A single number is refused, as it gives no direction.
  if (const toml::node* velocity = reader.node("velocity")) {
    if (velocity->is_array()) {
      injector.velocity.vector = reader.vector_of(*velocity, row(Section::injector, "velocity"));
    } else if (const auto* velocity_table = velocity->as_table()) {
      read_velocity(*velocity_table, reader, selectors, injector.velocity);
    } else {
      messages.add(velocity->source(), "'velocity' in " + where + " must be a list of 3 speeds or a table, not " +
                                           std::string(type_name(*velocity)));
    }
  }
  if (const toml::node* sizes = reader.node("sizes")) {
    if (const auto* sizes_table = sizes->as_table()) {
      // The injector's own selectors are handed on, so the distribution set in there stays known
      // for the keys read after it, such as density.
      read_sizes(*sizes_table, reader, selectors, injector.sizes);
    } else if (sizes->is_string() || sizes->is_number()) {
      // A lone value means one diameter for the whole injector. It is checked against the row of
      // 'sizes' in the injector section, not against a row of the sizes section.
      const auto diameter = reader.quantity_of(*sizes, row(Section::injector, "sizes"), "'sizes' in " + where);
      injector.sizes.diameter = diameter.value_or(0);
    } else {
      messages.add(sizes->source(),
                   "'sizes' in " + where + " must be a diameter or a table, not " + std::string(type_name(*sizes)));
    }
  }
  // Density and cp stay optional, unlike the temperature, which becomes 0 when it has no value;
  // the difference between not given and given is kept for them.
  injector.density = reader.quantity("density");
  injector.specific_heat = reader.quantity("cp");
  if (const toml::node* composition = reader.node("composition")) {
    if (const auto* composition_table = composition->as_table()) {
      // Empty both for a composition that is absent and for one that is mistaken; only the second
      // leaves a message.
      injector.composition = read_composition(*composition_table, reader, selectors);
    } else {
      messages.add(composition->source(),
                   "'composition' in " + where + " must be a table, not " + std::string(type_name(*composition)));
    }
  }
  // This must stay behind the last key that is read from the injector's table, so a new key
  // belongs above it.
  reader.finish();
  return injector;
}

}  // namespace design::detail
