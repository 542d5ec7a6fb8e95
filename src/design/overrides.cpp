// --set KEY=VALUE: a key of a design given on the command line, over what the file says.
#include "design/overrides.h"

#include <optional>
#include <string_view>
#include <vector>

#include "design/design_keys.h"
#include "design/did_you_mean.h"
#include "design/injector_reading.h"

namespace design::detail {
namespace {

// Keeps empty parts, so "a..b" gives "a", "" and "b", and an empty text gives one empty part. The
// result thus has at least one element, and apply() can read path[0] without a check. The parts
// are views into `text`.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::vector<std::string_view> key_names(Section section) {
  std::vector<std::string_view> names;
  for (const DesignKey& key : design_keys()) {
    if (key.section == section) names.push_back(key.name);
  }
  return names;
}

// VALUE as a TOML basic string.
std::string basic_string(std::string_view value) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string text = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      text += "\\u00";
      text += hex[byte >> 4];
      text += hex[byte & 15];
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// Carries out one override on the parsed document, before its keys are read. apply() finds the
// table that the path leads to, put() writes the value, and the first problem ends the work with
// one message. The key's type decides how the value is read; bounds and conditions are not checked
// here.
class OverrideApplier {
 public:
  OverrideApplier(toml::table& document, std::string_view text, DesignMessages& messages)
      : document_(document), text_(text), messages_(messages) {}

  // Accepts output.KEY, openfoam.KEY, injector.NAME.KEY, injector.NAME.KEY.KEY for the inner
  // tables, and injector.NAME.composition.PHASE.SPECIES. The text is split at the first '=', so
  // the value may hold further ones.
  void apply() {
    const std::size_t equals = text_.find('=');
    if (equals == std::string_view::npos) return fail("expected KEY=VALUE, such as injector.core.points=1000");
    value_ = text_.substr(equals + 1);
    const std::vector<std::string_view> path = split(text_.substr(0, equals), '.');
    for (const std::string_view part : path) {
      if (part.empty()) return fail("the key '" + std::string(text_.substr(0, equals)) + "' has an empty part");
    }
    if (path[0] == "output" || path[0] == "openfoam") {
      const Section section = path[0] == "output" ? Section::output : Section::openfoam;
      if (path.size() != 2) return fail("expected " + std::string(path[0]) + ".KEY");
      toml::table* table = table_at(document_, path[0]);
      if (table == nullptr) return fail("'" + std::string(path[0]) + "' in the design is not a table");
      const DesignKey* key = known_key(section, path[1], "[" + std::string(path[0]) + "]");
      if (key != nullptr) put(*table, *key, path[1]);
      return;
    }
    if (path[0] != "injector") {
      constexpr std::string_view starts[] = {"output", "openfoam", "injector"};
      return fail("unknown table '" + std::string(path[0]) + "'" + suggestion(path[0], starts) +
                  ": a key starts with output., openfoam. or injector.NAME.");
    }
    if (path.size() < 3) return fail("expected injector.NAME.KEY, such as injector.core.points");
    toml::table* injector = injector_named(path[1]);
    if (injector == nullptr) return;
    const std::string where = "injector '" + std::string(path[1]) + "'";
    const DesignKey* key = known_key(Section::injector, path[2], where);
    if (key == nullptr) return;
    if (path.size() == 3) {
      // The two keys are alternatives, so setting one takes away the other that the file may hold.
      // Without this the design would end up with both.
      if (key->name == "points") injector->erase("spacing");
      if (key->name == "spacing") injector->erase("points");
      return put(*injector, *key, path[2]);
    }
    // Composition is also what any other type gets here; the check that follows turns those away
    // before `inner` is used.
    const Section inner = key->type == ValueType::velocity ? Section::velocity
                          : key->type == ValueType::sizes  ? Section::sizes
                                                           : Section::composition;
    if (key->type != ValueType::velocity && key->type != ValueType::sizes && key->type != ValueType::composition) {
      return fail("'" + std::string(path[2]) + "' in " + where + " holds no keys of its own");
    }
    // An absent table is made, but a velocity written as a list of three speeds is no table: a
    // single key cannot be set inside it, and the message asks for the whole value.
    toml::table* table = table_at(*injector, path[2]);
    if (table == nullptr) {
      return fail("'" + std::string(path[2]) + "' in " + where + " is not a table: set injector." +
                  std::string(path[1]) + "." + std::string(path[2]) + " whole");
    }
    const std::string inner_where = "the " + std::string(path[2]) + " of " + where;
    const DesignKey* inner_key = known_key(inner, path[3], inner_where);
    if (inner_key == nullptr) return;
    if (path.size() == 4) return put(*table, *inner_key, path[3]);
    // composition.PHASE.SPECIES: a species' mass fraction.
    if (path.size() != 5 || inner_key->type != ValueType::species) {
      return fail("'" + std::string(path[3]) + "' in " + inner_where + " holds no keys of its own");
    }
    // path[3] is the phase's own key and path[4] the species in it. The species' name is not
    // looked up in the key table; put() gets the phase's row, whose type has the value read as
    // TOML first.
    toml::table* phase = table_at(*table, path[3]);
    if (phase == nullptr) return fail("'" + std::string(path[3]) + "' in " + inner_where + " is not a table");
    put(*phase, *inner_key, path[4]);
  }

 private:
  // Returns void so that callers can write `return fail(...)` and leave in the same statement.
  void fail(const std::string& text) { messages_.add_to_override(text_, text); }

  const DesignKey* known_key(Section section, std::string_view name, const std::string& where) {
    const DesignKey* key = find_key(section, name);
    if (key == nullptr) {
      fail("unknown key '" + std::string(name) + "' in " + where + suggestion(name, key_names(section)));
    }
    return key;
  }

  // Compares with the given name or, for an injector without one, with the name of its position:
  // an unnamed second entry answers to "injector2". Entries that are not tables are skipped but
  // still count in the position. The first match wins if names repeat.
  toml::table* injector_named(std::string_view name) {
    toml::array* injectors = document_.get_as<toml::array>("injector");
    std::vector<std::string> names;
    if (injectors != nullptr) {
      for (std::size_t i = 0; i < injectors->size(); ++i) {
        toml::table* table = injectors->get_as<toml::table>(i);
        if (table == nullptr) continue;
        const toml::value<std::string>* given = table->get_as<std::string>("name");
        names.push_back(given != nullptr ? given->get() : default_injector_name(i + 1));
        if (names.back() == name) return table;
      }
    }
    // Views into `names`, so they are made only after the loop, when the vector no longer grows
    // and moves its strings.
    const std::vector<std::string_view> candidates(names.begin(), names.end());
    fail("the design has no injector named '" + std::string(name) + "'" + suggestion(name, candidates));
    return nullptr;
  }

  // The table under `name` in `parent`, made (empty) when there is none; null when something
  // else stands there.
  toml::table* table_at(toml::table& parent, std::string_view name) {
    if (toml::node* node = parent.get(name)) return node->as_table();
    // Parsed from text instead of built directly, so that the new table carries the override as
    // its source for later messages.
    toml::parse_result empty = toml::parse("value = {}", override_place(text_));
    if (!empty) return nullptr;
    put_node(parent, name, empty.table());
    // Looked up again because put_node() moved the table into a new node of `parent`; the parsed
    // one is only what is left of it.
    return parent.get_as<toml::table>(name);
  }

  // Puts VALUE under `name`, read as the key's type wants it; no VALUE takes the key away.
  void put(toml::table& table, const DesignKey& key, std::string_view name) {
    if (value_.empty()) {
      table.erase(name);
      return;
    }
    const bool quoted = !value_.empty() && (value_.front() == '"' || value_.front() == '\'');
    const bool words = key.type == ValueType::text || key.type == ValueType::choice;
    std::optional<toml::parse_result> parsed;
    // A bare word for a text or choice key skips the TOML parse, so 5 becomes the string "5"
    // there. For other keys 1000 parses as an integer, while 10 mm is no TOML value and falls
    // through to be stored as the string "10 mm", which the quantity keys accept.
    if (!words || quoted) {
      parsed.emplace(toml::parse("value = " + std::string(value_), override_place(text_)));
      if (!*parsed) parsed.reset();
    }
    if (!parsed) {
      parsed.emplace(toml::parse("value = " + basic_string(value_), override_place(text_)));
      if (!*parsed) return fail("the value cannot be read");
    }
    put_node(table, name, parsed->table());
  }

  static void put_node(toml::table& table, std::string_view name, toml::table& parsed) {
    toml::node* value = parsed.get("value");
    // insert_or_assign() needs the concrete type of the value, which visit() supplies. The value
    // is moved out, so `parsed` must not be read afterwards.
    value->visit([&](auto& concrete) { table.insert_or_assign(name, std::move(concrete)); });
  }

  toml::table& document_;
  std::string_view text_;
  std::string_view value_;
  DesignMessages& messages_;
};

}  // namespace

// Applied in the order given, so a later override of the same key replaces an earlier one. One
// that fails leaves its message and the rest still run.
void apply_overrides(toml::table& document, std::span<const std::string> overrides, DesignMessages& messages) {
  for (const std::string& text : overrides) OverrideApplier(document, text, messages).apply();
}

}  // namespace design::detail
