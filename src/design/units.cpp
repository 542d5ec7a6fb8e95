// Quantities in a design: a number is SI; a string is a number and a unit from a short list.
#include "design/units.h"

#include <charconv>
#include <cmath>

namespace design {
namespace {

// Turns text such as "10 mm" into a double in SI by way of one constant table, which also supplies
// the unit names and lists that messages show. read_quantity_text trims the text, measures the
// number with number_length, converts it, then looks up what remains as a unit and requires its
// kind to be the one asked for. Lookups scan the table from the top and stop at the first match,
// so the order of its rows matters.
constexpr double pi = 3.141592653589793;

// The SI unit of each kind comes first; µm is written with the micro sign and with the Greek
// small letter mu, which look alike.
constexpr Unit unit_table[] = {
    {"m", UnitKind::length, 1, 1, 0},
    {"mm", UnitKind::length, 1, 1e3, 0},
    {"um", UnitKind::length, 1, 1e6, 0},
    {"\u00b5m", UnitKind::length, 1, 1e6, 0},
    {"\u03bcm", UnitKind::length, 1, 1e6, 0, false},
    {"m/s", UnitKind::speed, 1, 1, 0},
    {"kg/s", UnitKind::mass_flow, 1, 1, 0},
    {"g/s", UnitKind::mass_flow, 1, 1e3, 0},
    {"kg/h", UnitKind::mass_flow, 1, 3600, 0},
    {"K", UnitKind::temperature, 1, 1, 0},
    {"degC", UnitKind::temperature, 1, 1, 273.15},
    {"rad", UnitKind::angle, 1, 1, 0},
    {"deg", UnitKind::angle, pi, 180, 0},
    {"s", UnitKind::time, 1, 1, 0},
    {"ms", UnitKind::time, 1, 1e3, 0},
    {"kg/m^3", UnitKind::density, 1, 1, 0},
    {"J/(kg K)", UnitKind::specific_heat, 1, 1, 0},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The length of the number at the start of `text`: [+-] digits [. digits] [e [+-] digits],
// with at least one digit before the exponent; 0 when there is none.
std::size_t number_length(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts digits on both sides of the point, so "5." and ".5" are numbers while "+", "." and "-."
  // give 0.
  std::size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is scanned with an index of its own and taken only when a digit follows the e:
    // "2e3 m" gives length 3, but "2em" gives 1 and leaves "em" to be read as the unit.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent_start = j;
    while (j < text.size() && is_digit(text[j])) ++j;
    if (j > exponent_start) i = j;
  }
  return i;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::span<const Unit> units() { return unit_table; }

std::string_view kind_name(UnitKind kind) {
  switch (kind) {
    case UnitKind::none: return "a plain number";
    case UnitKind::length: return "a length";
    case UnitKind::speed: return "a speed";
    case UnitKind::mass_flow: return "a mass flow";
    case UnitKind::temperature: return "a temperature";
    case UnitKind::angle: return "an angle";
    case UnitKind::time: return "a time";
    case UnitKind::density: return "a density";
    case UnitKind::specific_heat: return "a specific heat";
  }
  return "a quantity";
}

// Counts the listed units first, so that the second pass knows which is last and puts " or "
// before it: mass_flow gives "kg/s, g/s or kg/h". A kind without units gives an empty string.
std::string unit_list(UnitKind kind) {
  std::string list;
  std::size_t count = 0, total = 0;
  for (const Unit& unit : unit_table) total += unit.kind == kind && unit.listed ? 1 : 0;
  for (const Unit& unit : unit_table) {
    if (unit.kind != kind || !unit.listed) continue;
    ++count;
    if (count > 1) list += count == total ? " or " : ", ";
    list += unit.name;
  }
  return list;
}

// Relies on the SI unit standing first among the rows of its kind.
std::string_view si_unit(UnitKind kind) {
  for (const Unit& unit : unit_table) {
    if (unit.kind == kind) return unit.name;
  }
  return {};
}

std::optional<UnitKind> kind_of_unit(std::string_view name) {
  for (const Unit& unit : unit_table) {
    if (unit.name == name) return unit.kind;
  }
  return std::nullopt;
}

QuantityText read_quantity_text(std::string_view text, UnitKind kind) {
  const std::string_view written = trimmed(text);
  const std::size_t length = number_length(written);
  if (length == 0) return {std::nullopt, "does not start with a number"};
  std::string_view number = written.substr(0, length);
  // std::from_chars takes a leading minus but not a plus.
  if (number.front() == '+') number.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A number such as 1e999 has valid syntax but does not fit a double, and ends here.
  if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) {
    return {std::nullopt, "holds a number out of range"};
  }
  const std::string_view name = trimmed(written.substr(length));
  if (name.empty()) return {std::nullopt, "has no unit"};
  const std::optional<UnitKind> named_kind = kind_of_unit(name);
  if (!named_kind) return {std::nullopt, "names the unknown unit '" + std::string(name) + "'"};
  // No row has UnitKind::none, so a text with a known unit is always refused for that kind.
  if (*named_kind != kind) {
    return {std::nullopt, "is " + std::string(kind_name(*named_kind)) + " (" + std::string(name) + ")"};
  }
  for (const Unit& unit : unit_table) {
    // The offset comes last, after scaling: "20 degC" gives 20 * 1 / 1 + 273.15 = 293.15, and "180
    // deg" gives 180 * pi / 180.
    if (unit.name == name) return {value * unit.multiplier / unit.divisor + unit.offset, {}};
  }
  return {std::nullopt, "names the unknown unit '" + std::string(name) + "'"};
}

}  // namespace design
