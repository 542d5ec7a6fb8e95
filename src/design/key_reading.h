// Reading the keys of one table of a design, each as its row of the key table says: its type,
// unit, bounds, when it may be given, when it is needed and its default.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "design/design.h"
#include "design/design_keys.h"
#include "design/design_messages.h"

namespace design::detail {

// The values that keys' conditions look at (DesignKey::used_when, required_when), by
// selector: "shape", "velocity.profile", "sizes.distribution", "output.openfoam",
// "output.openfoam_kind". A selector whose own value was a mistake is unknown: the conditions
// on it are not checked, so that one mistake gives one message.
class Selectors {
 public:
  void set(std::string_view selector, std::string value) { values_[std::string(selector)] = std::move(value); }
  void set_absent(std::string_view selector) { values_[std::string(selector)] = std::nullopt; }
  // True or false when the selector's value is known, nothing when it is not.
  std::optional<bool> holds(const Condition& condition) const;
  // What a message says of the condition: "shape is \"disc\"", "openfoam is given".
  static std::string describe(const Condition& condition);
  // What the selector holds: "\"annulus\"", or "not given".
  std::string current(std::string_view selector) const;

 private:
  std::map<std::string, std::optional<std::string>, std::less<>> values_;
};

// One table's keys. Every accessor takes the row of its key, checks the value or reads the
// default, records what is wrong in the messages, and gives the value when it is sound.
class KeyReader {
 public:
  // `where` names the table in messages: "injector 'core'", "[output]", "the sizes of
  // injector 'core'". `table` may be null for a table that the design does not have.
  KeyReader(const toml::table* table, Section section, std::string where, const toml::source_region& place,
            DesignMessages& messages, const Selectors& selectors);

  std::optional<std::string> text(std::string_view name);
  std::optional<std::string> choice(std::string_view name);
  std::optional<std::int64_t> integer(std::string_view name);
  std::optional<double> quantity(std::string_view name);
  std::optional<Vector> vector(std::string_view name);
  std::optional<std::vector<double>> list(std::string_view name);
  // The digits key: a number of digits, or 0 for "auto"; none when it is a mistake.
  std::optional<std::int32_t> digits(std::string_view name);
  // A key whose value a caller reads itself (velocity, sizes, composition): the node when the
  // key is given and may be, after the missing and unused checks; the row's unit and bounds
  // serve the caller.
  const toml::node* node(std::string_view name);
  // Whether a key is given at all.
  bool given(std::string_view name) const;
  const toml::source_region& place() const { return place_; }
  const std::string& where() const { return where_; }
  // Names the table anew in the messages that follow, once its name is known.
  void rename(std::string where) { where_ = std::move(where); }
  DesignMessages& messages() { return messages_; }

  // A quantity that is a node of its own (an element of a list, a diameter given as sizes):
  // the value in SI within the row's bounds, or a message.
  std::optional<double> quantity_of(const toml::node& node, const DesignKey& key, std::string_view what);
  // A list of three quantities of the row's unit, such as a velocity vector.
  std::optional<Vector> vector_of(const toml::node& value, const DesignKey& key);

  // Every key of the table that no accessor asked for: unknown, with the nearest known key.
  void finish();

 private:
  // The value of `name` if given and allowed there, or its default; nothing when the key is
  // absent without a default, or a message was recorded.
  const toml::node* value_of(const DesignKey& key);
  std::optional<double> bounded(const DesignKey& key, double value, const toml::node& node, std::string_view subject,
                                std::string_view written);
  void wrong_type(const DesignKey& key, const toml::node& node, std::string_view expected);
  std::string key_text(const DesignKey& key) const;

  const toml::table* table_;
  Section section_;
  std::string where_;
  toml::source_region place_;
  DesignMessages& messages_;
  const Selectors& selectors_;
  std::set<std::string, std::less<>> asked_;
  std::list<toml::table> defaults_;  // read from the rows' default texts, kept while in use
};

// "a string", "an integer", "a list" ...: what a value of the design is, for messages.
std::string_view type_name(const toml::node& node);

// A value as a message quotes it: a string in double quotes, a number as written.
std::string value_text(const toml::node& node);

}  // namespace design::detail
