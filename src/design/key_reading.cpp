// Reading the keys of one table of a design, each as its row of the key table says: its type,
// unit, bounds, when it may be given, when it is needed and its default.
#include "design/key_reading.h"

#include <charconv>
#include <cmath>

#include "design/did_you_mean.h"

namespace design::detail {
namespace {

// Cuts the first word off a '|'-separated list and moves `rest` past it, so a caller loops until
// `rest` is empty: "a|b" gives "a" and leaves "b", then gives "b" and leaves nothing. Words are
// views into the caller's text. A bar at the very end adds no empty word, because the loop has
// ended by then.
std::string_view rest_after_bar(std::string_view& rest) {
  const std::size_t bar = rest.find('|');
  const std::string_view word = rest.substr(0, bar);
  rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
  return word;
}

// std::to_chars without a precision writes the shortest text that reads back as the same double,
// so 0.1 stays "0.1" in a message. It adds no terminating zero, hence the string is built up to
// result.ptr; 32 characters hold the longest such text.
std::string number_text(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A number of the design as a double: an integer or a float.
std::optional<double> number_of(const toml::node& node) {
  if (const auto* integer = node.as_integer()) return static_cast<double>(integer->get());
  if (const auto* floating = node.as_floating_point()) return floating->get();
  return std::nullopt;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

constexpr double largest_single = 3.4028234663852886e38;  // FLT_MAX

// What a quantity of the unit may be written as, for messages.
std::string unit_phrase(UnitKind unit) { return std::string(kind_name(unit)) + " (" + unit_list(unit) + ")"; }

}  // namespace

// The phrases carry their article because messages put them straight after "not": "must be a
// string, not a list".
std::string_view type_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::array: return "a list";
    case toml::node_type::table: return "a table";
    case toml::node_type::date:
    case toml::node_type::time:
    case toml::node_type::date_time: return "a date or time";
    case toml::node_type::none: break;
  }
  return "nothing";
}

// Lists, tables, booleans and dates are not spelled out; they fall through to the phrase of
// type_name().
std::string value_text(const toml::node& node) {
  if (const auto* text = node.as_string()) return quoted(text->get());
  if (const auto* integer = node.as_integer()) return std::to_string(integer->get());
  if (const auto* floating = node.as_floating_point()) return number_text(floating->get());
  return std::string(type_name(node));
}

// Three-valued on purpose: value_of() compares the result with both true and false, and an unknown
// selector then matches neither. An empty selector is no condition at all and holds.
std::optional<bool> Selectors::holds(const Condition& condition) const {
  if (condition.selector.empty()) return true;
  const auto found = values_.find(condition.selector);
  if (found == values_.end()) return std::nullopt;
  // A condition without values asks only whether the selector was given, so a selector recorded by
  // set_absent() gives false here, and false as well for any list of values below.
  if (condition.values.empty()) return found->second.has_value();
  if (!found->second) return false;
  std::string_view rest = condition.values;
  while (!rest.empty()) {
    if (rest_after_bar(rest) == *found->second) return true;
  }
  return false;
}

// Only the part after the last dot is shown, as the user writes it: "velocity.profile" becomes
// "profile". Values "a|b|c" become "a", "b" or "c", each in quotes.
std::string Selectors::describe(const Condition& condition) {
  std::string_view selector = condition.selector;
  const std::size_t dot = selector.rfind('.');
  if (dot != std::string_view::npos) selector.remove_prefix(dot + 1);
  if (condition.values.empty()) return std::string(selector) + " is given";
  std::string text = std::string(selector) + " is ";
  std::string_view rest = condition.values;
  bool first = true;
  while (!rest.empty()) {
    const std::string_view word = rest_after_bar(rest);
    // `rest` has already been moved past `word`, so an empty `rest` means that this is the last
    // word and takes " or " instead of a comma.
    if (!first) text += rest.empty() ? " or " : ", ";
    text += quoted(word);
    first = false;
  }
  return text;
}

// An unknown selector reads the same as an absent one. value_of() calls this only after holds()
// gave false, when the selector is known.
std::string Selectors::current(std::string_view selector) const {
  const auto found = values_.find(selector);
  if (found == values_.end() || !found->second) return "not given";
  return quoted(*found->second);
}

// The reader keeps references to the messages and the selectors, so both must outlive it, and a
// selector set later counts for the keys read after that. The place is copied.
KeyReader::KeyReader(const toml::table* table, Section section, std::string where, const toml::source_region& place,
                     DesignMessages& messages, const Selectors& selectors)
    : table_(table),
      section_(section),
      where_(std::move(where)),
      place_(place),
      messages_(messages),
      selectors_(selectors) {}

std::string KeyReader::key_text(const DesignKey& key) const { return "'" + std::string(key.name) + "' in " + where_; }

// Does not mark the key as asked for: a key that is only tested here is still reported by
// finish().
bool KeyReader::given(std::string_view name) const { return table_ != nullptr && table_->get(name) != nullptr; }

void KeyReader::wrong_type(const DesignKey& key, const toml::node& node, std::string_view expected) {
  messages_.add(node.source(),
                key_text(key) + " must be " + std::string(expected) + ", not " + std::string(type_name(node)));
}

// The common gate of the accessors. A given key is returned only if its condition holds or is
// unknown; an absent one gives its missing-key message or its default. Null means that the caller
// has nothing to check and nothing to report.
const toml::node* KeyReader::value_of(const DesignKey& key) {
  // Recorded before any check, so that a key given where it does not apply gets that one message
  // and is not called unknown by finish() as well.
  asked_.insert(std::string(key.name));
  const toml::node* node = table_ != nullptr ? table_->get(key.name) : nullptr;
  const std::optional<bool> usable = selectors_.holds(key.used_when);
  if (node != nullptr) {
    // Only a condition known to be false counts as a mistake. When the selector is unknown the
    // node goes on to its own checks.
    if (usable == false) {
      const std::string_view selector = key.used_when.selector;
      messages_.add(node->source(), key_text(key) + " applies only when " + Selectors::describe(key.used_when) + " (" +
                                        std::string(selector.substr(selector.rfind('.') + 1)) + " is " +
                                        selectors_.current(selector) + ")");
      return nullptr;
    }
    return node;
  }
  // Past this point the key is absent. With a false or unknown condition it is neither missing nor
  // given a default.
  if (usable != true) return nullptr;
  // A required key whose required_when is false or unknown gives no message here and goes on to
  // the default, if its row has one.
  if (key.need == Need::required && selectors_.holds(key.required_when) == true) {
    std::string text = "missing key '" + std::string(key.name) + "' in " + where_;
    // One reason is enough for the message: used_when goes first, and required_when is named only
    // when the key has no used_when.
    if (!key.used_when.selector.empty()) {
      text += " (needed when " + Selectors::describe(key.used_when) + ")";
    } else if (!key.required_when.selector.empty()) {
      text += " (needed when " + Selectors::describe(key.required_when) + ")";
    }
    messages_.add(place_, text);
    return nullptr;
  }
  if (key.default_value.empty()) return nullptr;
  // The default is written as a TOML value, so a default string needs its own quotes in the row.
  // Parsing it gives a node that passes through the same type and bounds checks as a value from
  // the design.
  toml::parse_result parsed = toml::parse("value = " + std::string(key.default_value));
  if (!parsed) return nullptr;
  // The returned pointer points into this table, so the table must live as long as the reader. A
  // std::list keeps its elements in place as it grows; a vector could move them and leave earlier
  // pointers dangling.
  defaults_.push_back(std::move(parsed).table());
  return defaults_.back().get("value");
}

// Like the other accessors that take a name, this dereferences the result of find_key() unchecked:
// `name` must be a row of the reader's section.
std::optional<std::string> KeyReader::text(std::string_view name) {
  const DesignKey& key = *find_key(section_, name);
  const toml::node* node = value_of(key);
  if (node == nullptr) return std::nullopt;
  const auto* text = node->as_string();
  if (text == nullptr) {
    wrong_type(key, *node, "a string");
    return std::nullopt;
  }
  if (text->get().empty()) {
    messages_.add(node->source(), key_text(key) + " is empty");
    return std::nullopt;
  }
  return text->get();
}

std::optional<std::string> KeyReader::choice(std::string_view name) {
  const DesignKey& key = *find_key(section_, name);
  const toml::node* node = value_of(key);
  if (node == nullptr) return std::nullopt;
  const auto* text = node->as_string();
  // A value of the wrong type and an unlisted word share one message, but only a string can be
  // compared with the choices for a suggestion.
  if (text == nullptr || !is_choice(key, text->get())) {
    std::vector<std::string_view> words;
    std::string_view rest = key.choices;
    while (!rest.empty()) words.push_back(rest_after_bar(rest));
    std::string message = key_text(key) + " must be " + choice_list(key) + ", not " +
                          (text != nullptr ? quoted(text->get()) : std::string(type_name(*node)));
    if (text != nullptr) message += suggestion(text->get(), words);
    messages_.add(node->source(), message);
    return std::nullopt;
  }
  return text->get();
}

std::optional<std::int64_t> KeyReader::integer(std::string_view name) {
  const DesignKey& key = *find_key(section_, name);
  const toml::node* node = value_of(key);
  if (node == nullptr) return std::nullopt;
  // The tests below are negated so that NaN fails them too: 1e5 passes as 100000, 2.5 does not.
  // The limit 9.0e15 lies under 2^53 (about 9.007e15), up to which a double holds whole numbers
  // exactly, so the cast back loses nothing.
  const std::optional<double> number = number_of(*node);
  // A number without a fraction counts as an integer, so that points = 1e5 reads as it says.
  if (!number || !(std::trunc(*number) == *number) || !(std::fabs(*number) < 9.0e15)) {
    wrong_type(key, *node, "an integer");
    return std::nullopt;
  }
  if (!bounded(key, *number, *node, key_text(key), value_text(*node))) return std::nullopt;
  return static_cast<std::int64_t>(*number);
}

std::optional<std::int32_t> KeyReader::digits(std::string_view name) {
  const DesignKey& key = *find_key(section_, name);
  const toml::node* node = value_of(key);
  if (node == nullptr) return std::nullopt;
  // "auto" returns its 0 before bounded() is reached, since 0 lies outside the 5 to 9 digits that
  // the message below allows.
  if (const auto* text = node->as_string(); text != nullptr && text->get() == "auto") {
    return 0;
  }
  const std::optional<double> number = number_of(*node);
  // NaN fails this test, while an infinity equals its own trunc() and is turned away by the range
  // check in bounded() before the cast.
  if (!number || !(std::trunc(*number) == *number)) {
    wrong_type(key, *node, "an integer from 5 to 9 or \"auto\"");
    return std::nullopt;
  }
  if (!bounded(key, *number, *node, key_text(key), value_text(*node))) return std::nullopt;
  return static_cast<std::int32_t>(*number);
}

// `value` is in SI while `written` is what the user wrote, so a message quotes the design's own
// text and not the converted number. The single precision check comes first and applies to keys
// without bounds too.
std::optional<double> KeyReader::bounded(const DesignKey& key, double value, const toml::node& node,
                                         std::string_view subject, std::string_view written) {
  // Every value is written in single precision in the end; one beyond its range would be
  // written as an infinity.
  if (!(std::fabs(value) <= largest_single)) {
    messages_.add(node.source(),
                  std::string(subject) + " is " + std::string(written) + ", beyond single precision's range (3.4e+38)");
    return std::nullopt;
  }
  const Bounds& bounds = key.bounds;
  // A missing bound passes. An open bound excludes its own value: with a low of 0, the value 0
  // fails if low_open is set and passes otherwise.
  const bool low_ok = !bounds.low || (bounds.low_open ? value > *bounds.low : value >= *bounds.low);
  const bool high_ok = !bounds.high || (bounds.high_open ? value < *bounds.high : value <= *bounds.high);
  if (low_ok && high_ok) return value;
  std::string message =
      std::string(subject) + " must be " + bounds_text(bounds, key.unit) + ", not " + std::string(written);
  // Degrees written as a bare number are a likely cause, such as 90 for a right angle, so the hint
  // is added only when the value was not a string with its own unit.
  if (key.unit == UnitKind::angle && node.as_string() == nullptr) message += " (a number is in rad)";
  messages_.add(node.source(), message);
  return std::nullopt;
}

// A bare number is taken as SI already; a string is converted by read_quantity_text(). Both then
// go through bounded(), so "10 mm" and 0.01 meet the same limits.
std::optional<double> KeyReader::quantity_of(const toml::node& node, const DesignKey& key, std::string_view what) {
  if (const std::optional<double> number = number_of(node)) {
    // Caught here because TOML allows inf and nan as floats, and the message about single
    // precision would not fit them.
    if (!std::isfinite(*number)) {
      messages_.add(node.source(), std::string(what) + " must be a finite number, not " + value_text(node));
      return std::nullopt;
    }
    return bounded(key, *number, node, what, value_text(node));
  }
  const auto* text = node.as_string();
  if (text == nullptr || key.unit == UnitKind::none) {
    const std::string expected =
        key.unit == UnitKind::none
            ? std::string("a number")
            : "a number (in " + std::string(si_unit(key.unit)) + ") or a string such as \"" +
                  (key.unit == UnitKind::length ? "10 mm" : "1 " + std::string(si_unit(key.unit))) + "\"";
    messages_.add(node.source(), std::string(what) + " must be " + expected + ", not " + std::string(type_name(node)));
    return std::nullopt;
  }
  const QuantityText read = read_quantity_text(text->get(), key.unit);
  if (!read.value) {
    std::string message =
        std::string(what) + " is " + unit_phrase(key.unit) + ": " + quoted(text->get()) + " " + read.problem;
    // Compares with the exact wording of QuantityText::problem; if that wording changes, the hint
    // disappears without any error.
    if (read.problem == "has no unit")
      message += " (a number without quotes is in " + std::string(si_unit(key.unit)) + ")";
    messages_.add(node.source(), message);
    return std::nullopt;
  }
  return bounded(key, *read.value, node, what, quoted(text->get()));
}

std::optional<double> KeyReader::quantity(std::string_view name) {
  const DesignKey& key = *find_key(section_, name);
  const toml::node* node = value_of(key);
  if (node == nullptr) return std::nullopt;
  return quantity_of(*node, key, key_text(key));
}

std::optional<Vector> KeyReader::vector(std::string_view name) {
  const DesignKey& key = *find_key(section_, name);
  const toml::node* node = value_of(key);
  if (node == nullptr) return std::nullopt;
  return vector_of(*node, key);
}

std::optional<Vector> KeyReader::vector_of(const toml::node& value, const DesignKey& key) {
  const toml::node* node = &value;
  const std::string elements =
      key.unit == UnitKind::none ? "numbers" : std::string(kind_name(key.unit)).substr(2) + "s";
  const auto* array = node->as_array();
  if (array == nullptr || array->size() != 3) {
    std::string message = key_text(key) + " must be a list of 3 " + elements + ", not ";
    message += array != nullptr ? "a list of " + std::to_string(array->size()) : std::string(type_name(*node));
    messages_.add(node->source(), message);
    return std::nullopt;
  }
  Vector vector{};
  bool sound = true;
  // Goes on after a bad element, so that each mistake in the vector gets its own message in one
  // run.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> element = quantity_of(*array->get(i), key, key_text(key));
    if (element) vector[i] = *element;
    sound = sound && element.has_value();
  }
  if (!sound) return std::nullopt;
  return vector;
}

std::optional<std::vector<double>> KeyReader::list(std::string_view name) {
  const DesignKey& key = *find_key(section_, name);
  const toml::node* node = value_of(key);
  if (node == nullptr) return std::nullopt;
  const auto* array = node->as_array();
  if (array == nullptr || array->empty()) {
    messages_.add(node->source(),
                  key_text(key) + " must be a list of one value or more, not " +
                      (array != nullptr ? std::string("an empty list") : std::string(type_name(*node))));
    return std::nullopt;
  }
  std::vector<double> values;
  bool sound = true;
  for (const toml::node& element : *array) {
    const std::optional<double> value = quantity_of(element, key, key_text(key));
    // The 0 only holds the place of a bad element. The whole list is dropped below if there was
    // one, so it never reaches the caller.
    values.push_back(value.value_or(0));
    sound = sound && value.has_value();
  }
  if (!sound) return std::nullopt;
  return values;
}

// Gives the default's node when the key is absent and has one, so a caller cannot tell from the
// result whether the key was given. The type is left unchecked.
const toml::node* KeyReader::node(std::string_view name) { return value_of(*find_key(section_, name)); }

// Must come after the last accessor call: what is not in asked_ by then is reported, even a key
// that the section does have.
void KeyReader::finish() {
  if (table_ == nullptr) return;
  std::vector<std::string_view> known;
  for (const DesignKey& key : design_keys()) {
    if (key.section == section_) known.push_back(key.name);
  }
  for (const auto& [key, node] : *table_) {
    if (asked_.count(key.str()) != 0) continue;
    messages_.add(key.source(),
                  "unknown key '" + std::string(key.str()) + "' in " + where_ + suggestion(key.str(), known));
  }
}

}  // namespace design::detail
