// Stopping a fuzz run with a message when a property of the code under test fails.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

// Bytes as a C string literal would show them, so that blanks, zero bytes and line ends in a
// failing input are visible in the message.
inline std::string shown(std::string_view bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte < 0x7f) {
      text += c;
    } else {
      char escaped[8];
      (void)std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);  // four characters and the end: fits
      text += escaped;
    }
  }
  return text + "\"";
}

// Two readings of one value agree: the same bits, or both not a number.
inline bool same_value(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// Aborts, so that libFuzzer keeps the input as a crash and shows the message.
[[noreturn]] inline void fail(const std::string& what) {
  // A message that cannot be written changes nothing: the abort keeps the input either way.
  (void)std::fprintf(stderr, "fuzz property violated: %s\n", what.c_str());
  std::abort();
}

// The cheap form for the hot paths: the message is built only when the property fails.
inline void require(bool holds, const char* what) {
  if (!holds) fail(what);
}

}  // namespace fuzz
