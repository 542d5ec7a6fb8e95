// The mistakes found in a design, each one line with its place, in the order of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

namespace design::detail {

class DesignMessages {
 public:
  explicit DesignMessages(std::string_view file_name) : file_name_(file_name) {}

  // A mistake at the place of `region`: "nozzle.toml:12:1: " and the text; at a value that a
  // --set override gave, "--set KEY=VALUE: " and the text; at a region with no source (a
  // table the reader made), the file's name alone.
  void add(const toml::source_region& region, const std::string& text);
  // A mistake of the design as a whole: "nozzle.toml: " and the text.
  void add_to_file(const std::string& text);
  // A mistake of an override itself: "--set KEY=VALUE: " and the text.
  void add_to_override(std::string_view override_text, const std::string& text);

  std::string place_of(const toml::source_region& region) const;
  bool empty() const { return entries_.empty(); }
  std::string_view file_name() const { return file_name_; }

  // The messages: the file's in the order of their places, then the overrides' in the order
  // they were given, then those of the design as a whole.
  std::vector<std::string> sorted() const;

 private:
  struct Entry {
    int origin;  // 0 the file, 1 an override, 2 the design as a whole
    std::uint32_t line, column;
    std::size_t sequence;
    std::string text;
  };
  std::string file_name_;
  std::vector<Entry> entries_;
};

// The text of a --set override as its messages name it: "--set injector.core.points=100".
std::string override_place(std::string_view override_text);

}  // namespace design::detail
