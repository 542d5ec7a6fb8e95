// The mass an OpenFOAM injection-model entry makes the solver inject: its massTotal over its duration.
#include "injplot/openfoam_entry.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "injplot/reading/number_syntax.h"

namespace injplot {
namespace {

// An entry is a few hundred bytes; a file far larger is not one.
constexpr std::size_t largest_entry = 1 << 20;

// Compares characters directly instead of calling std::isspace, so the result does not depend on
// the locale and a negative char is no problem.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The words of `text` and the ; { } between them, comments left out.
std::vector<std::string_view> words_of(std::string_view text) {
  // The words are views into `text`, not copies, so the text must outlive them.
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < text.size();) {
    if (is_blank(text[at])) {
      ++at;
    } else if (text.compare(at, 2, "//") == 0) {
      // Stops on the line feed, which the next pass skips as a blank; on a last line without one,
      // `at` becomes npos and the loop ends.
      at = text.find('\n', at);
    } else if (text.compare(at, 2, "/*") == 0) {
      at = text.find("*/", at + 2);
      // Adding 2 to npos would wrap round to 1 and scan the text again without end.
      if (at != std::string_view::npos) at += 2;
    } else if (text[at] == ';' || text[at] == '{' || text[at] == '}') {
      words.push_back(text.substr(at++, 1));
    } else {
      // The branches above have ruled out a separator or comment here, so the word has at least
      // one character and the loop moves on. "0.5;//s" gives "0.5" and ";".
      std::size_t end = at;
      while (end < text.size() && !is_blank(text[end]) && text[end] != ';' && text[end] != '{' && text[end] != '}' &&
             text.compare(end, 2, "//") != 0 && text.compare(end, 2, "/*") != 0)
        ++end;
      words.push_back(text.substr(at, end - at));
      at = end;
    }
  }
  return words;
}

}  // namespace

std::optional<OpenFoamEntry> parse_openfoam_entry(std::string_view text, std::string& error) {
  const std::vector<std::string_view> words = words_of(text);
  const std::array<std::string_view, 3> keys{"massTotal", "duration", "parcelBasisType"};
  std::array<std::vector<std::string_view>, 3> values;
  // An entry is `key value ;`.
  for (std::size_t i = 0; i + 2 < words.size(); ++i) {
    // Looks at three words at a time and ignores braces, so an entry inside a nested dictionary
    // counts as well. A key with two words before its semicolon is not collected.
    if (words[i + 2] != ";") continue;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (words[i] == keys[k]) values[k].push_back(words[i + 1]);
    }
  }
  std::array<double, 2> numbers{};
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string key(keys[k]);
    if (values[k].empty()) {
      error = "holds no " + key + " entry (an OpenFOAM injection model's, as injgen writes it)";
      return std::nullopt;
    }
    // Two entries of one key could belong to different models, so neither is picked.
    if (values[k].size() > 1) {
      error =
          "holds " + std::to_string(values[k].size()) + " " + key + " entries: give the entry of one injection model";
      return std::nullopt;
    }
    const std::string_view value = values[k].front();
    if (parse_number(value, numbers[k]) != NumberStatus::ok || !std::isfinite(numbers[k])) {
      error = key + " '" + std::string(value.substr(0, 40)) + "' is not a number";
      return std::nullopt;
    }
  }
  // Zero mass is accepted; only a value below it is refused.
  if (!(numbers[0] >= 0.0)) {
    error = "massTotal " + std::string(values[0].front()) + " is below 0";
    return std::nullopt;
  }
  // The duration is the divisor of the mass flow, so zero is refused, as is a text like 1e-400,
  // which parse_number reads as zero.
  if (!(numbers[1] > 0.0)) {
    error = "duration " + std::string(values[1].front()) + " is not above 0";
    return std::nullopt;
  }
  // The key may be missing, which passes; where it is given, each occurrence has to be mass.
  for (const std::string_view basis : values[2]) {
    if (basis != "mass") {
      error = "parcelBasisType " + std::string(basis.substr(0, 40)) +
              ": massTotal is what the solver injects only with parcelBasisType mass";
      return std::nullopt;
    }
  }
  return OpenFoamEntry{numbers[0], numbers[1]};
}

std::optional<OpenFoamEntry> read_openfoam_entry(const std::string& name, std::string& error) {
  const auto fail = [&](const std::string& message) {
    error = name + ": " + message;
    return std::nullopt;
  };
  std::error_code status_error;
  // This overload reports failure through the error code instead of throwing. Failures other than
  // a missing file are left to the opening below.
  const std::filesystem::file_status status = std::filesystem::status(name, status_error);
  if (status.type() == std::filesystem::file_type::not_found) return fail("no such file");
  // Tested before opening, since on some platforms a directory opens as a stream and fails only
  // when read.
  if (status.type() == std::filesystem::file_type::directory) return fail("is a directory, not an entry");
  std::ifstream in(name, std::ios::binary);
  if (!in) return fail("cannot be opened for reading");
  std::string text;
  // One byte over the limit shows that a file is too large without reading it whole: 1048576 bytes
  // pass, 1048577 do not.
  text.resize(largest_entry + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the stream's fail and end bits, which is the normal case
  // here, so only bad() counts as an error.
  if (in.bad()) return fail("read error");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > largest_entry) return fail("larger than 1 MiB: not an injection model's entry");
  std::string why;
  std::optional<OpenFoamEntry> entry = parse_openfoam_entry(text, why);
  // The parser knows no file name; fail() puts it in front of the reason.
  if (!entry) return fail(why);
  return entry;
}

}  // namespace injplot
