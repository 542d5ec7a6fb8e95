// Every key a design may hold, in one table: the reader, its suggestions and the documentation
// all come from it.
#include "design/design_keys.h"

#include <charconv>
#include <cmath>

namespace design {
namespace {

// Serves the angles, which are held in radians: the limits of below_right_angle and the change to
// degrees in quantity_text().
constexpr double pi = 3.141592653589793;
// The fields are low, high, low_open and high_open; an open end leaves the limit itself out. Here
// zero is refused and there is no upper limit, as a diameter, a temperature or a time step needs.
// bounds_text() words it as "above 0" and the unit.
constexpr Bounds positive{0.0, std::nullopt, true, false};
// Zero itself is allowed: a mass flow, an inner diameter or a class's mass fraction may be 0. The
// wording becomes "at least 0" and the unit.
constexpr Bounds not_negative{0.0, std::nullopt, false, false};
// Both ends are open because the tilts are worked out through their tangent, which has no finite
// value at a right angle. Negative angles are allowed, so a cone or a swirl may turn either way.
constexpr Bounds below_right_angle{-pi / 2, pi / 2, true, true};

// A row has a condition in two places. The one before its Need tells when the key applies, as
// diameter does for a disc; the one after it tells when that need holds, as density is required
// once an OpenFOAM table is written. This value puts no condition on either.
constexpr Condition always{};
// Names a key but no word to compare with, since output.openfoam holds a file name, which can be
// anything. It limits openfoam_kind and openfoam_entry, and makes duration, time_step and density
// required.
constexpr Condition openfoam_output{"output.openfoam", ""};
// Makes cp and composition required. With openfoam_kind left at its default, "kinematic", neither
// is asked for.
constexpr Condition reacting_output{"output.openfoam_kind", "reacting"};
// The words are alternatives, parted by '|' as in a key's choices. It covers min, max and classes,
// which the two computed distributions share; a table lists its diameters itself and so has no use
// for them.
constexpr Condition spectrum{"sizes.distribution", "rosin-rammler|log-normal"};

using S = Section;
using T = ValueType;
using U = UnitKind;

// The order of the rows is the order of the documentation.
// clang-format off: a table reads best a row at a time.
constexpr DesignKey key_table[] = {
    {S::output,
     "fluent",
     T::text,
     U::none,
     "",
     always,
     Need::output_file,
     always,
     {},
     "",
     "",
     "the Fluent injection file to write"},
    {S::output,
     "openfoam",
     T::text,
     U::none,
     "",
     always,
     Need::output_file,
     always,
     {},
     "",
     "",
     "the OpenFOAM look-up table to write (the case's constant/ folder holds it)"},
    {S::output,
     "openfoam_kind",
     T::choice,
     U::none,
     "kinematic|reacting",
     openfoam_output,
     Need::optional,
     always,
     {},
     "\"kinematic\"",
     "",
     "the table's rows: kinematicLookupTableInjection, or reactingMultiphaseLookupTableInjection"},
    {S::output,
     "openfoam_entry",
     T::text,
     U::none,
     "",
     openfoam_output,
     Need::optional,
     always,
     {},
     "",
     "",
     "a file for the cloud's injection-model entry that makes the design's mass flow come out"},
    {S::output,
     "csv",
     T::text,
     U::none,
     "",
     always,
     Need::output_file,
     always,
     {},
     "",
     "",
     "a CSV table of the streams, with a header naming each column and its unit"},
    {S::output,
     "digits",
     T::digits,
     U::none,
     "",
     always,
     Need::optional,
     always,
     {5.0, 9.0, false, false},
     "\"auto\"",
     "",
     "significant digits of every number written; auto: each value reads back as the same single-precision number "
     "(Fluent: 9 digits; OpenFOAM and CSV: the fewest that do)"},

    {S::openfoam, "start", T::quantity, U::time, "", always, Need::optional, always, not_negative, "\"0 s\"", "",
     "when the injection starts (the model's SOI)"},
    {S::openfoam, "duration", T::quantity, U::time, "", always, Need::required, openfoam_output, positive, "", "",
     "how long it injects"},
    {S::openfoam, "time_step", T::quantity, U::time, "", always, Need::required, openfoam_output, positive, "", "",
     "the solver's time step: each step injects one parcel per row"},

    {S::injector,
     "name",
     T::text,
     U::none,
     "",
     always,
     Need::optional,
     always,
     {},
     "",
     "injector1, injector2, ... by its place",
     "what summaries, --set keys and the CSV call it: letters, digits, _ and -, each injector's its own"},
    {S::injector,
     "shape",
     T::choice,
     U::none,
     "disc|annulus|rectangle",
     always,
     Need::optional,
     always,
     {},
     "\"disc\"",
     "",
     "the shape the points fill"},
    {S::injector,
     "centre",
     T::vector,
     U::length,
     "",
     always,
     Need::required,
     always,
     {},
     "",
     "",
     "the shape's centre, [x, y, z]"},
    {S::injector,
     "normal",
     T::vector,
     U::none,
     "",
     always,
     Need::required,
     always,
     {},
     "",
     "",
     "the direction the shape faces and the flow leaves it, any length but zero"},
    {S::injector,
     "width_along",
     T::vector,
     U::none,
     "",
     always,
     Need::optional,
     always,
     {},
     "",
     "for a normal along an axis, the plane's first axis as a parameter file has it (x in xy and xz, y in yz); "
     "otherwise the coordinate axis least aligned with the normal (x first on a tie)",
     "the in-plane direction of the rectangle's width and of the grid's rows; its part along the normal is dropped"},
    {S::injector,
     "diameter",
     T::quantity,
     U::length,
     "",
     {"shape", "disc"},
     Need::required,
     always,
     positive,
     "",
     "",
     "the disc's diameter"},
    {S::injector,
     "inner_diameter",
     T::quantity,
     U::length,
     "",
     {"shape", "annulus"},
     Need::required,
     always,
     not_negative,
     "",
     "",
     "the annulus's inner diameter, below the outer"},
    {S::injector,
     "outer_diameter",
     T::quantity,
     U::length,
     "",
     {"shape", "annulus"},
     Need::required,
     always,
     positive,
     "",
     "",
     "the annulus's outer diameter"},
    {S::injector,
     "width",
     T::quantity,
     U::length,
     "",
     {"shape", "rectangle"},
     Need::required,
     always,
     positive,
     "",
     "",
     "the rectangle's side along width_along"},
    {S::injector,
     "height",
     T::quantity,
     U::length,
     "",
     {"shape", "rectangle"},
     Need::required,
     always,
     positive,
     "",
     "",
     "the rectangle's other side, across which a profile varies"},
    {S::injector,
     "points",
     T::integer,
     U::none,
     "",
     always,
     Need::points_or_spacing,
     always,
     {1.0, 2147483647.0, false, false},
     "",
     "",
     "about how many points (sunflower: exactly), each standing for an equal share of the area"},
    {S::injector, "spacing", T::quantity, U::length, "", always, Need::points_or_spacing, always, positive, "", "",
     "the distance between neighbouring points, instead of points"},
    {S::injector,
     "packing",
     T::choice,
     U::none,
     "square|hexagonal|sunflower",
     always,
     Need::optional,
     always,
     {},
     "\"square\"",
     "",
     "square: a parameter file's grid; hexagonal: rows offset by half a spacing; sunflower: Vogel's spiral (disc "
     "and annulus)"},
    {S::injector, "mass_flow", T::quantity, U::mass_flow, "", always, Need::required, always, not_negative, "", "",
     "the injector's total, split over its streams"},
    {S::injector,
     "mass_flux",
     T::choice,
     U::none,
     "speed|uniform",
     always,
     Need::optional,
     always,
     {},
     "\"speed\"",
     "",
     "speed: each point's share in proportion to its normal speed; uniform: by area alone"},
    {S::injector, "temperature", T::quantity, U::temperature, "", always, Need::required, always, positive, "", "",
     "the particles' temperature"},
    {S::injector,
     "velocity",
     T::velocity,
     U::speed,
     "",
     always,
     Need::required,
     always,
     {},
     "",
     "",
     "a vector [u, v, w] at every point, or the table of velocity keys below"},
    {S::injector, "sizes", T::sizes, U::length, "", always, Need::required, always, positive, "", "",
     "one particle diameter, or the table of sizes keys below: one stream per class at each point"},
    {S::injector, "density", T::quantity, U::density, "", always, Need::required, openfoam_output, positive, "", "",
     "the particles' density, which OpenFOAM's rows carry"},
    {S::injector, "cp", T::quantity, U::specific_heat, "", always, Need::required, reacting_output, positive, "", "",
     "the particles' specific heat, which the reacting rows carry"},
    {S::injector,
     "composition",
     T::composition,
     U::none,
     "",
     always,
     Need::required,
     reacting_output,
     {},
     "",
     "",
     "the particles' phases and species, which the reacting rows carry: the composition keys below"},

    {S::velocity, "speed", T::quantity, U::speed, "", always, Need::required, always, not_negative, "", "",
     "the particles' speed, its mean over the area; they leave along the normal"},
    {S::velocity,
     "profile",
     T::choice,
     U::none,
     "uniform|laminar|power",
     always,
     Need::optional,
     always,
     {},
     "\"uniform\"",
     "",
     "uniform; laminar: 2U(1 - (r/R)^2); power: (1 - r/R)^(1/n); scaled to the mean speed"},
    {S::velocity,
     "exponent",
     T::quantity,
     U::none,
     "",
     {"velocity.profile", "power"},
     Need::optional,
     always,
     positive,
     "7",
     "",
     "n of the power profile"},
    {S::velocity, "cone", T::quantity, U::angle, "", always, Need::optional, always, below_right_angle, "\"0 deg\"", "",
     "the spray's half-angle at the rim; inside, the tilt's tangent in proportion to r/R (one apex)"},
    {S::velocity,
     "cone_inner",
     T::quantity,
     U::angle,
     "",
     {"shape", "annulus"},
     Need::optional,
     always,
     below_right_angle,
     "",
     "the angle of the one apex: tan(cone) x inner_diameter / outer_diameter",
     "the tilt at the annulus's inner rim; its tangent goes over to cone's at the outer rim"},
    {S::velocity,
     "swirl",
     T::quantity,
     U::angle,
     "",
     {"shape", "disc|annulus"},
     Need::optional,
     always,
     below_right_angle,
     "\"0 deg\"",
     "",
     "the tangential tilt at the rim; inside, its tangent in proportion to r/R"},

    {S::sizes,
     "distribution",
     T::choice,
     U::none,
     "rosin-rammler|log-normal|table",
     always,
     Need::required,
     always,
     {},
     "",
     "",
     "how the diameters are spread"},
    {S::sizes, "min", T::quantity, U::length, "", spectrum, Need::required, always, positive, "", "",
     "the smallest class's diameter"},
    {S::sizes, "max", T::quantity, U::length, "", spectrum, Need::required, always, positive, "", "",
     "the largest class's diameter, above min"},
    {S::sizes,
     "classes",
     T::integer,
     U::none,
     "",
     spectrum,
     Need::optional,
     always,
     {2.0, 1000.0, false, false},
     "10",
     "",
     "how many diameters, evenly spaced from min to max"},
    {S::sizes,
     "mean",
     T::quantity,
     U::length,
     "",
     {"sizes.distribution", "rosin-rammler"},
     Need::required,
     always,
     positive,
     "",
     "",
     "the Rosin-Rammler mean: the mass fraction above d is exp(-(d/mean)^spread)"},
    {S::sizes,
     "spread",
     T::quantity,
     U::none,
     "",
     {"sizes.distribution", "rosin-rammler"},
     Need::required,
     always,
     positive,
     "",
     "",
     "the Rosin-Rammler spread n"},
    {S::sizes,
     "median",
     T::quantity,
     U::length,
     "",
     {"sizes.distribution", "log-normal"},
     Need::required,
     always,
     positive,
     "",
     "",
     "the mass median: the mass fraction below d is Phi(ln(d/median)/sigma)"},
    {S::sizes,
     "sigma",
     T::quantity,
     U::none,
     "",
     {"sizes.distribution", "log-normal"},
     Need::required,
     always,
     positive,
     "",
     "",
     "the standard deviation of ln d"},
    {S::sizes,
     "diameters",
     T::quantities,
     U::length,
     "",
     {"sizes.distribution", "table"},
     Need::required,
     always,
     positive,
     "",
     "",
     "the classes' diameters"},
    {S::sizes,
     "fractions",
     T::numbers,
     U::none,
     "",
     {"sizes.distribution", "table"},
     Need::required,
     always,
     not_negative,
     "",
     "",
     "the classes' mass fractions, one for each diameter, summing to 1"},

    {S::composition, "gas", T::species, U::none, "", always, Need::optional, always, not_negative, "", "",
     "the gas phase's species and mass fractions, summing to 1: { CH4 = 1.0 }"},
    {S::composition, "liquid", T::species, U::none, "", always, Need::optional, always, not_negative, "", "",
     "the liquid phase's species and mass fractions: { H2O = 1.0 }"},
    {S::composition, "solid", T::species, U::none, "", always, Need::optional, always, not_negative, "", "",
     "the solid phase's species and mass fractions"},
    {S::composition, "phases", T::phases, U::none, "", always, Need::optional, always, not_negative, "",
     "1 for the one phase given; needed when more are",
     "the phases' mass fractions, summing to 1: { liquid = 0.9, solid = 0.1 }"},
};
// clang-format on

std::string number_text(double value) {
  // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308, so
  // 32 are enough and the error code needs no test. A precision or a fixed format added to the
  // call would end that guarantee.
  char buffer[32];
  // Without a precision, to_chars writes the fewest digits that read back as the same double,
  // whatever the locale. It takes the shorter of plain and exponent form: 1000 stays "1000", but
  // 100000 becomes "1e+05".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string has to be built from the two pointers.
  return std::string(buffer, result.ptr);
}

}  // namespace

// A view of the constant table, valid for the whole run and in the order of its rows. Callers that
// list the keys depend on that order, so moving a row moves it for them too.
std::span<const DesignKey> design_keys() { return key_table; }

// Searches the table from the top and returns a pointer into it, which the caller must not free
// and may keep. The table is short enough for a plain scan.
const DesignKey* find_key(Section section, std::string_view name) {
  for (const DesignKey& key : key_table) {
    // The section has to match as well as the name: "speed" is found under velocity but not under
    // injector. The comparison is exact, capitals included.
    if (key.section == section && key.name == name) return &key;
  }
  // Null means that the section has no such key; callers have to test for it before they use the
  // row.
  return nullptr;
}

// Gives the tables of the file in TOML's own brackets, doubled for the injector because it may be
// repeated. The other three lie inside an injector and go by their bare key.
std::string_view section_title(Section section) {
  // Has no default label, so that a compiler with its warnings on can point out a section added to
  // the enum but not here.
  switch (section) {
    case Section::output: return "[output]";
    case Section::openfoam: return "[openfoam]";
    case Section::injector: return "[[injector]]";
    case Section::velocity: return "velocity";
    case Section::sizes: return "sizes";
    case Section::composition: return "composition";
  }
  // Reached by a value outside the enumerators alone; it gives the function a result on every
  // path.
  return "";
}

// Turns the choices into words for a message: disc|annulus|rectangle becomes "disc", "annulus" or
// "rectangle", with the quotes. A key without choices gives an empty string.
std::string choice_list(const DesignKey& key) {
  std::string list;
  std::string_view rest = key.choices;
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    // With no bar left, bar is npos and substr takes all that remains, which is the last word.
    const std::string_view word = rest.substr(0, bar);
    // Has to come before the separator is chosen: an empty rest is what tells the next line that
    // this word is the last and takes " or " instead of a comma.
    rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    if (!list.empty()) list += rest.empty() ? " or " : ", ";
    list += '"';
    list += word;
    list += '"';
  }
  return list;
}

// Walks the same '|' list as choice_list(), so what a message offers and what is accepted cannot
// drift apart. A key without choices accepts nothing.
bool is_choice(const DesignKey& key, std::string_view word) {
  std::string_view rest = key.choices;
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    // Compares whole words: neither "dis" nor "disc|annulus" passes for a shape, as a plain search
    // in the list would let them.
    if (rest.substr(0, bar) == word) return true;
    // Leaves before the step below, where npos + 1 would wrap to 0, remove nothing and make the
    // loop endless.
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return false;
}

// The value is in SI units, as the bounds in the table are; the text is for people to read.
std::string quantity_text(double si_value, UnitKind unit) {
  // Angles are kept in radians but shown in degrees, the unit the table's defaults use: -pi / 2
  // comes out as "-90 deg".
  if (unit == UnitKind::angle) return number_text(si_value * 180 / pi) + " deg";
  // A pure number, such as an exponent or a count, returns here so that no space trails after it.
  if (unit == UnitKind::none) return number_text(si_value);
  return number_text(si_value) + " " + std::string(si_unit(unit));
}

// Puts the limits into words that can follow "must be" or the like. With neither limit set the
// text is empty, so a caller that builds a sentence around it has to allow for that.
std::string bounds_text(const Bounds& bounds, UnitKind unit) {
  std::string text;
  // Each end is worded by its own flag, so a mixed range comes out right too: a closed low end and
  // an open high end read "at least 1 and below 2".
  if (bounds.low) text += (bounds.low_open ? "above " : "at least ") + quantity_text(*bounds.low, unit);
  // Two closed ends read better as one phrase, and the text begun above is dropped: the limits of
  // digits give "from 5 to 9", those of classes "from 2 to 1000".
  if (bounds.low && bounds.high && !bounds.low_open && !bounds.high_open) {
    return "from " + quantity_text(*bounds.low, unit) + " to " + quantity_text(*bounds.high, unit);
  }
  if (bounds.high) {
    // Text is present here when there is a low limit as well: below_right_angle reads "above -90
    // deg and below 90 deg". With a high limit alone, no "and" is wanted.
    if (!text.empty()) text += " and ";
    text += (bounds.high_open ? "below " : "at most ") + quantity_text(*bounds.high, unit);
  }
  return text;
}

}  // namespace design
