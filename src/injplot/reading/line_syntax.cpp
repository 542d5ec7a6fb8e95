// Cutting one line of an injection file into the tokens of its parenthesised group.
#include "injplot/reading/line_syntax.h"

#include <cstdio>

namespace injplot {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && !is_blank(c)) || byte == 0x7F;
}

std::string binary_message(char c, std::size_t column) {
  char text[96];
  // At most 82 characters: two hexadecimal digits and a column of at most 20 digits.
  (void)std::snprintf(text, sizeof text, "binary data, not an injection file (byte 0x%02X in column %zu)",
                      static_cast<unsigned>(static_cast<unsigned char>(c)), column);
  return text;
}

}  // namespace

void cut_line(std::string_view line, LineTokens& result) {
  result.tokens.clear();
  result.blank = false;
  result.unclosed = false;
  result.error.clear();

  // Binary data is told first, so that a stray NUL is never reported as a syntax error.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (is_control(line[i])) {
      result.error = binary_message(line[i], i + 1);
      return;
    }
  }

  std::size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i == line.size()) {
    result.blank = true;
    return;
  }
  if (line[i] != '(') {
    result.error = "expected '(' at the start of the line";
    return;
  }

  int depth = 0;
  int group_depth = 0;  // depth of the group whose tokens are taken, 0 until one is found
  bool group_closed = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) {
        result.error = "unmatched ')' in column " + std::to_string(i + 1);
        return;
      }
      if (depth == group_depth) group_closed = true;
      --depth;
    } else if (!is_blank(c)) {
      const std::size_t start = i;
      while (i + 1 < line.size() && !is_blank(line[i + 1]) && line[i + 1] != '(' && line[i + 1] != ')') ++i;
      if (depth == 0) {
        result.error = "text after the closing ')' in column " + std::to_string(start + 1);
        return;
      }
      if (group_depth == 0) group_depth = depth;
      if (depth == group_depth && !group_closed) result.tokens.push_back(line.substr(start, i + 1 - start));
    }
    if (depth == 0 && c == ')') {
      // The outer group is closed: only blanks may follow.
      for (std::size_t j = i + 1; j < line.size(); ++j) {
        if (!is_blank(line[j])) {
          result.error = (line[j] == ')' ? "unmatched ')' in column " : "text after the closing ')' in column ") +
                         std::to_string(j + 1);
          return;
        }
      }
      return;
    }
  }
  result.unclosed = true;
}

}  // namespace injplot
