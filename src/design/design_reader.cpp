// Reading a design file: TOML, every key checked against the key table, --set overrides
// applied first; every mistake one message with its place.
#include "design/design_reader.h"

#include <set>

#include <toml++/toml.h>

#include "design/design_messages.h"
#include "design/did_you_mean.h"
#include "design/injector_reading.h"
#include "design/key_reading.h"
#include "design/overrides.h"

namespace design {
namespace {

using detail::DesignMessages;
using detail::KeyReader;
using detail::Selectors;

// These words feed the suggestions alone. The loop in read_design that refuses unknown keys
// compares with its own list, so a new table must be added in both places.
constexpr std::string_view top_level_keys[] = {"output", "openfoam", "injector"};

// Null means either that the table is absent or that it is of the wrong type; the second case has
// its message by then, and the caller goes on with null in both.
const toml::table* table_or_message(const toml::table& document, std::string_view name, DesignMessages& messages) {
  const toml::node* node = document.get(name);
  if (node == nullptr) return nullptr;
  if (const auto* table = node->as_table()) return table;
  messages.add(node->source(), "'" + std::string(name) + "' must be a table: write [" + std::string(name) + "]");
  return nullptr;
}

Output read_output(const toml::table* table, Selectors& selectors, DesignMessages& messages) {
  const toml::source_region nowhere{};
  // An absent table is still read, as a null table, so that the reader's checks run for it too.
  // Its place is then the empty region, which DesignMessages shows as the file's name.
  KeyReader reader(table, Section::output, "[output]", table != nullptr ? table->source() : nowhere, messages,
                   selectors);
  Output output;
  output.openfoam = reader.text("openfoam");
  // The selector has three outcomes: the name, an empty string for a name that was given but
  // mistaken, and absent. They are settled before the other output keys are read, since conditions
  // in the key table may ask for them.
  if (reader.given("openfoam") && !output.openfoam) {
    // A mistaken name still asks for the rest that OpenFOAM needs; only its kind is unknown.
    selectors.set("output.openfoam", "");
  } else if (output.openfoam) {
    selectors.set("output.openfoam", *output.openfoam);
  } else {
    selectors.set_absent("output.openfoam");
  }
  if (const std::optional<std::string> kind = reader.choice("openfoam_kind")) {
    output.openfoam_kind = *kind == "reacting" ? OpenFoamKind::reacting : OpenFoamKind::kinematic;
    selectors.set("output.openfoam_kind", *kind);
  } else if (!reader.given("openfoam_kind")) {
    // A kind that is given but mistaken is neither set nor marked absent, so the selector does not
    // claim a kind that was not read.
    selectors.set_absent("output.openfoam_kind");
  }
  output.openfoam_entry = reader.text("openfoam_entry");
  output.fluent = reader.text("fluent");
  output.csv = reader.text("csv");
  // A zero is not stored; output.digits then keeps the value that Output starts with.
  if (const auto digits = reader.digits("digits"); digits && *digits != 0) output.digits = *digits;
  // This asks what was given, not what was read, so a mistyped file name does not also bring the
  // message that no output is named.
  const bool some_output = reader.given("fluent") || reader.given("openfoam") || reader.given("csv");
  reader.finish();
  if (!some_output) messages.add_to_file("the design names no output file: give [output] fluent, openfoam or csv");
  return output;
}

std::optional<OpenFoamTiming> read_openfoam(const toml::table* table, const Selectors& selectors,
                                            DesignMessages& messages) {
  const toml::source_region nowhere{};
  KeyReader reader(table, Section::openfoam, "[openfoam]", table != nullptr ? table->source() : nowhere, messages,
                   selectors);
  OpenFoamTiming timing;
  const auto start = reader.quantity("start");
  const auto duration = reader.quantity("duration");
  const auto time_step = reader.quantity("time_step");
  reader.finish();
  // The three times stand or fall together: with one of them missing there is no timing at all.
  if (!start || !duration || !time_step) return std::nullopt;
  timing = {*start, *duration, *time_step};
  return timing;
}

// Plain ASCII ranges, so the answer does not change with the locale as that of std::isalnum may.
bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Names: each injector its own, of letters, digits, _ and -, so that a --set key and a CSV
// column can hold it as it is.
void check_names(const std::vector<const toml::table*>& tables, const std::vector<Injector>& injectors,
                 DesignMessages& messages) {
  // tables[i] must be the table that injectors[i] was read from; read_design fills both in one
  // loop.
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 0; i < injectors.size(); ++i) {
    const std::string& name = injectors[i].name;
    const toml::node* name_node = tables[i]->get("name");
    // An injector without a name key has its default name, which can still clash: if the first
    // injector is named 'injector2', the unnamed second one is refused, at the place of its table.
    const toml::source_region& place = name_node != nullptr ? name_node->source() : tables[i]->source();
    // The empty name needs its own test, since the loop over its characters would find nothing
    // wrong.
    bool sound = !name.empty();
    for (const char c : name) sound = sound && is_name_character(c);
    if (!sound) {
      messages.add(place, "the name \"" + name + "\" of injector " + std::to_string(i + 1) +
                              " must be letters, digits, _ and - only");
    } else if (!seen.insert(name).second) {
      messages.add(place, "injector " + std::to_string(i + 1) + " has the name '" + name +
                              "' of an injector before it: give each its own");
    }
  }
}

}  // namespace

DesignReading read_design(std::string_view text, std::string_view file_name, std::span<const std::string> overrides) {
  DesignMessages messages(file_name);
  DesignReading reading;
  toml::parse_result parsed = toml::parse(text, std::string(file_name));
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    toml::source_region region = error.source();
    // Without a path the region counts as the file's own, so the message gets the file's name with
    // line and column.
    region.path.reset();
    messages.add(region, std::string(error.description()));
    reading.messages = messages.sorted();
    return reading;
  }
  // The document owns every node that the code below points to, so it must outlive those pointers.
  // Overrides change it before the first key is looked up.
  toml::table document = std::move(parsed).table();
  detail::apply_overrides(document, overrides, messages);

  for (const auto& [key, node] : document) {
    if (key.str() == "output" || key.str() == "openfoam" || key.str() == "injector") continue;
    messages.add(key.source(), "unknown table or key '" + std::string(key.str()) + "'" +
                                   detail::suggestion(key.str(), top_level_keys));
  }
  Selectors selectors;
  Design design;
  design.output = read_output(table_or_message(document, "output", messages), selectors, messages);
  // This comes after read_output, which sets the selectors that the [openfoam] keys are checked
  // with.
  const std::optional<OpenFoamTiming> timing =
      read_openfoam(table_or_message(document, "openfoam", messages), selectors, messages);
  // The [openfoam] table is read either way, so its mistakes are told, but its timing is kept only
  // for a design that names an OpenFOAM output.
  if (design.output.openfoam) design.openfoam = timing;

  std::vector<const toml::table*> tables;
  const toml::node* injectors = document.get("injector");
  if (injectors == nullptr) {
    messages.add_to_file("the design has no injector: give one [[injector]] table or more");
  } else if (const auto* array = injectors->as_array(); array == nullptr || !array->is_array_of_tables()) {
    messages.add(injectors->source(), "'injector' must be tables: write [[injector]] above each");
  } else if (array->empty()) {
    messages.add(injectors->source(), "the design has no injector: give one [[injector]] table or more");
  } else {
    // Each element is known to be a table here. Its pointer goes in first, so tables.size() is the
    // injector's number counted from 1.
    for (const toml::node& element : *array) {
      const toml::table& table = *element.as_table();
      tables.push_back(&table);
      design.injectors.push_back(detail::read_injector(table, tables.size(), selectors, messages));
    }
    check_names(tables, design.injectors, messages);
  }
  // One message is enough to withhold the design. The readers can therefore put 0 or a default in
  // place of a mistaken value and go on to find further mistakes.
  if (messages.empty()) {
    reading.design = std::move(design);
  } else {
    reading.messages = messages.sorted();
  }
  return reading;
}

}  // namespace design
