// The documentation of a design's keys and units, made from the key table and the unit table.
#include <string>
#include <vector>

#include "design/design_keys.h"
#include "design/units.h"

namespace design {
namespace {

// The velocity, sizes and composition tables belong to an injector, so their paths start with
// "injector." although each is a section of its own.
std::string key_path(const DesignKey& key) {
  switch (key.section) {
    case Section::output: return "output." + std::string(key.name);
    case Section::openfoam: return "openfoam." + std::string(key.name);
    case Section::injector: return "injector." + std::string(key.name);
    case Section::velocity: return "injector.velocity." + std::string(key.name);
    case Section::sizes: return "injector.sizes." + std::string(key.name);
    case Section::composition: return "injector.composition." + std::string(key.name);
  }
  return std::string(key.name);
}

// Lists '|'-separated words for a table cell: "a|b|c" becomes `a`, `b` or `c`. `choices` is cut
// before the separator is chosen, so an empty rest marks the last word and gives it " or ". No bar
// is left in the result, which matters in Markdown, where a bar ends the cell.
std::string words(std::string_view choices) {
  std::string text;
  while (!choices.empty()) {
    const std::size_t bar = choices.find('|');
    const std::string_view word = choices.substr(0, bar);
    choices = bar == std::string_view::npos ? std::string_view{} : choices.substr(bar + 1);
    if (!text.empty()) text += choices.empty() ? " or " : ", ";
    text += "`" + std::string(word) + "`";
  }
  return text;
}

// Drops the article of the kind's name by cutting after the first space, so "a" and "an" are
// handled alike. A name without a space stays whole, because npos + 1 wraps to 0.
std::string kind_word(UnitKind unit) { return std::string(kind_name(unit).substr(kind_name(unit).find(' ') + 1)); }

std::string with_bounds(const std::string& text, const DesignKey& key) {
  const std::string bounds = bounds_text(key.bounds, key.unit);
  return bounds.empty() ? text : text + ", " + bounds;
}

// Follows ValueType, with the bounds added after a comma where the case passes them on. The final
// return is reached only by a value outside the enumerators.
std::string value_column(const DesignKey& key) {
  switch (key.type) {
    case ValueType::text: return "string";
    case ValueType::choice: return words(key.choices);
    case ValueType::integer: return with_bounds("integer", key);
    case ValueType::digits: return with_bounds("integer", key) + ", or `auto`";
    case ValueType::quantity: return with_bounds(key.unit == UnitKind::none ? "number" : kind_word(key.unit), key);
    case ValueType::vector:
      return "3 " + (key.unit == UnitKind::none ? std::string("numbers") : kind_word(key.unit) + "s");
    case ValueType::quantities: return with_bounds("list of " + kind_word(key.unit) + "s", key);
    case ValueType::numbers: return with_bounds("list of numbers", key);
    case ValueType::velocity: return "3 speeds, or a table";
    case ValueType::sizes: return with_bounds(kind_word(key.unit), key) + ", or a table";
    case ValueType::composition: return "table";
    case ValueType::species: return "table of species and fractions";
    case ValueType::phases: return "table of phases and fractions";
  }
  return "";
}

// Shortens the selector to the key as the reader of the table knows it: "output.openfoam_kind"
// becomes "openfoam_kind", "velocity.profile" becomes "profile", and "shape" stays as it is.
std::string condition_text(const Condition& condition) {
  std::string_view selector = condition.selector;
  if (selector.substr(0, 7) == "output.") selector.remove_prefix(7);
  const std::size_t dot = selector.find('.');
  // Tests the original selector, not the shortened one, so that a name already freed of "output."
  // is not cut a second time at a later dot.
  if (dot != std::string_view::npos && condition.selector.substr(0, 7) != "output.") selector.remove_prefix(dot + 1);
  if (condition.values.empty()) return "`" + std::string(selector) + "` is given";
  return "`" + std::string(selector) + "` is " + words(condition.values);
}

// For an optional key a default value goes before a default note, and "optional" is left for a key
// with neither. The used_when condition is added after any of the cases, so a cell can read
// "required; only when ...".
std::string needed_column(const DesignKey& key) {
  std::string text;
  switch (key.need) {
    case Need::required:
      text = key.required_when.selector.empty() ? "required" : "required when " + condition_text(key.required_when);
      break;
    case Need::points_or_spacing: text = "one of `points` and `spacing`"; break;
    case Need::output_file: text = "at least one of `fluent`, `openfoam` and `csv`"; break;
    case Need::optional:
      if (!key.default_value.empty()) {
        text = "default `" + std::string(key.default_value) + "`";
      } else if (!key.default_note.empty()) {
        text = "default: " + std::string(key.default_note);
      } else {
        text = "optional";
      }
      break;
  }
  if (!key.used_when.selector.empty()) text += "; only when " + condition_text(key.used_when);
  return text;
}

}  // namespace

std::string key_reference_markdown() {
  std::string text = "<!-- design keys: made from src/design/design_keys.cpp; a unit test checks it -->\n";
  text += "| Key | Value | Needed | Meaning |\n|---|---|---|---|\n";
  // Rows follow the order of the key table, so moving a row there moves it in the documentation
  // too. The texts go in as they are: a '|' in a meaning or a default would split its cell.
  for (const DesignKey& key : design_keys()) {
    text += "| `" + key_path(key) + "` | " + value_column(key) + " | " + needed_column(key) + " | " +
            std::string(key.meaning) + " |\n";
  }
  text += "\n| Quantity | Units (the first is SI, which a number without a unit is in) |\n|---|---|\n";
  // The kinds already written. Each kind gets one row, placed where its first unit stands in the
  // unit table, even if the units of a kind are not next to each other.
  std::vector<UnitKind> kinds;
  for (const Unit& unit : units()) {
    bool seen = false;
    for (const UnitKind kind : kinds) seen = seen || kind == unit.kind;
    if (seen) continue;
    kinds.push_back(unit.kind);
    std::string list;
    // Keeps the order of the unit table. The heading promises that the first unit is SI, so the SI
    // unit of a kind must be its first listed one there. Units not marked as listed are left out
    // of the documentation.
    for (const Unit& same : units()) {
      if (same.kind != unit.kind || !same.listed) continue;
      if (!list.empty()) list += ", ";
      list += "`" + std::string(same.name) + "`";
    }
    text += "| " + kind_word(unit.kind) + " | " + list + " |\n";
  }
  return text + "<!-- end of design keys -->\n";
}

}  // namespace design
