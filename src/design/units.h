// Quantities in a design: a number is SI; a string is a number and a unit from a short list.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace design {

// What a quantity measures; each key of a design that takes a quantity names one.
enum class UnitKind { none, length, speed, mass_flow, temperature, angle, time, density, specific_heat };

// A unit a string may name: its value in SI is number x multiplier / divisor + offset. A
// divisor rather than a factor below 1, so that "10 mm" is the double nearest to 0.01.
struct Unit {
  std::string_view name;
  UnitKind kind;
  double multiplier;
  double divisor;
  double offset;
  bool listed = true;  // shown in lists for people; the Greek mu of µm is not, as it looks the same
};

// Every unit a design may name, the SI unit of each kind first.
std::span<const Unit> units();

// "a length", "a speed", ...: what a quantity of the kind is, for messages and documentation.
std::string_view kind_name(UnitKind kind);

// The units of a kind as a list for people: "m, mm, um or µm".
std::string unit_list(UnitKind kind);

// The SI unit of a kind ("m"); empty for UnitKind::none.
std::string_view si_unit(UnitKind kind);

// A quantity written as a string: "10 mm", "-2.5e-3 kg/s", "15deg". Either the value in SI,
// or what is wrong, as a phrase that a message completes with the key's place and name
// (such as "has no unit" or "names the unknown unit 'mmm'").
struct QuantityText {
  std::optional<double> value;
  std::string problem;
};
QuantityText read_quantity_text(std::string_view text, UnitKind kind);

// The kind a unit name belongs to, if it is one of the list.
std::optional<UnitKind> kind_of_unit(std::string_view name);

}  // namespace design
