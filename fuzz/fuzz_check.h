// Stopping a fuzz run with a message when a property of the code under test fails.
#pragma once

#include <cstdio>
#include <cstdlib>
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
