// Every key a design may hold, in one table: the reader, its suggestions and the documentation
// all come from it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "design/units.h"

namespace design {

// Where a key stands: the [output] and [openfoam] tables, each [[injector]] table, and the
// tables that an injector's velocity, sizes and composition may be.
enum class Section { output, openfoam, injector, velocity, sizes, composition };

enum class ValueType {
  text,         // a string
  choice,       // one of the words the row lists
  integer,      // an integer, or a number without a fraction such as 1e5
  digits,       // an integer, or the string "auto"
  quantity,     // a number (SI) or a string with a number and a unit
  vector,       // three quantities
  quantities,   // a list of quantities
  numbers,      // a list of plain numbers
  velocity,     // a vector of speeds, or a table of the velocity section
  sizes,        // one diameter (a quantity), or a table of the sizes section
  composition,  // a table of the composition section
  species,      // a table of species names and their mass fractions
  phases,       // a table of the phases gas, liquid and solid and their mass fractions
};

// A condition on the design that a key's use or need depends on: `selector` names a key of
// the same injector (shape, velocity.profile, sizes.distribution) or of [output]
// (output.openfoam, output.openfoam_kind); it holds when that key has one of `values`
// ("disc|annulus"), or, with no values, when that key is given. No selector: always.
struct Condition {
  std::string_view selector;
  std::string_view values;
};

enum class Need {
  optional,           // a default applies, or nothing is needed
  required,           // required whenever `required_when` holds (and the key may be used)
  points_or_spacing,  // exactly one of points and spacing
  output_file,        // at least one of the output files
};

// The bounds of a numeric value, in SI.
struct Bounds {
  std::optional<double> low, high;
  bool low_open = false, high_open = false;  // open: the bound itself is refused
};

struct DesignKey {
  Section section;
  std::string_view name;
  ValueType type;
  UnitKind unit = UnitKind::none;
  std::string_view choices;  // for ValueType::choice: "disc|annulus|rectangle"
  Condition used_when;       // the key may be given only when this holds
  Need need = Need::optional;
  Condition required_when;  // with Need::required
  Bounds bounds;            // for numbers, each element of a vector or list included
  // The default as TOML would write it ("square", 10, "0 deg"), which the reader reads as if
  // the design held it; or, where the default depends on other keys, what it is in words.
  std::string_view default_value;
  std::string_view default_note;
  std::string_view meaning;
};

std::span<const DesignKey> design_keys();

// The row of `name` in `section`; none for a key the section does not have.
const DesignKey* find_key(Section section, std::string_view name);

// "[output]", "[[injector]]", "velocity", ...: how the documentation and messages name a section.
std::string_view section_title(Section section);

// The words a choice allows, in the order the row gives them.
std::string choice_list(const DesignKey& key);
bool is_choice(const DesignKey& key, std::string_view word);

// How bounds read: "above 0", "from 5 to 9", "above -90 deg and below 90 deg".
std::string bounds_text(const Bounds& bounds, UnitKind unit);

// A number in a unit of its kind for people: 0.5 m, 15 deg, 300 K.
std::string quantity_text(double si_value, UnitKind unit);

// The documentation: the key reference and the unit list as Markdown tables, which README.md
// holds between the marker lines <!-- design keys --> and <!-- end of design keys -->.
std::string key_reference_markdown();

}  // namespace design
