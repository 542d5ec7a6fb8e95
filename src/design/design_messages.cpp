// The mistakes found in a design, each one line with its place, in the order of the file.
#include "design/design_messages.h"

#include <algorithm>
#include <tuple>

namespace design::detail {
namespace {

// One line whatever the design holds: a control character that a quoted value or the parser's
// description brings is shown as \xHH.
std::string one_line(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string line;
  for (const char c : text) {
    // As unsigned, the bytes of a UTF-8 letter (0x80 and above) stay above 0x20 and pass
    // unchanged; as a signed char they would be negative and be escaped. A line feed, 0x0A,
    // becomes the four characters \x0A.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      line += "\\x";
      line += hex[byte >> 4];
      line += hex[byte & 15];
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace

std::string override_place(std::string_view override_text) { return "--set " + std::string(override_text); }

std::string DesignMessages::place_of(const toml::source_region& region) const {
  // The path tells an override's value from the file's own: one that differs from file_name_ is
  // itself the whole place, with no line or column.
  if (region.path && *region.path != file_name_) return *region.path;
  if (region.begin.line == 0) return file_name_;
  return file_name_ + ":" + std::to_string(region.begin.line) + ":" + std::to_string(region.begin.column);
}

void DesignMessages::add(const toml::source_region& region, const std::string& text) {
  const bool from_override = region.path && *region.path != file_name_;
  const int origin = from_override ? 1 : region.begin.line == 0 ? 2 : 0;
  // The sequence is the count before this entry goes in, so entries with equal places keep the
  // order in which they were added.
  entries_.push_back({origin, from_override ? 0 : region.begin.line, from_override ? 0 : region.begin.column,
                      entries_.size(), one_line(place_of(region) + ": " + text)});
}

void DesignMessages::add_to_file(const std::string& text) {
  entries_.push_back({2, 0, 0, entries_.size(), one_line(file_name_ + ": " + text)});
}

void DesignMessages::add_to_override(std::string_view override_text, const std::string& text) {
  entries_.push_back({1, 0, 0, entries_.size(), one_line(override_place(override_text) + ": " + text)});
}

std::vector<std::string> DesignMessages::sorted() const {
  // Pointers are sorted instead of the entries, which this const method must leave as they are.
  std::vector<const Entry*> order;
  order.reserve(entries_.size());
  for (const Entry& entry : entries_) order.push_back(&entry);
  std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
    return std::tie(a->origin, a->line, a->column, a->sequence) < std::tie(b->origin, b->line, b->column, b->sequence);
  });
  std::vector<std::string> texts;
  texts.reserve(order.size());
  for (const Entry* entry : order) texts.push_back(entry->text);
  return texts;
}

}  // namespace design::detail
