// A fatal report composed in fixed storage, as it is written to the error stream in text mode.
//
// Every function here is signal-safe: the handlers compose their reports with it. It never
// allocates; what does not fit its storage is dropped.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace textio {

// One value for a placeholder of a catalogue text: a number (%d, %i, %ld, %lx) or a text (%s).
struct ReportArgument {
  ReportArgument(int value) : number(value) {}  // an exact match for 0, which also converts to a pointer
  ReportArgument(long long value) : number(value) {}
  ReportArgument(std::string_view value) : is_text(true), text(value) {}
  ReportArgument(const char* value) : is_text(true), text(value) {}

  bool is_text = false;
  long long number = 0;
  std::string_view text;
};

using ReportArguments = std::initializer_list<ReportArgument>;

class ReportText {
 public:
  ReportText(char* storage, std::size_t capacity) : storage_(storage), capacity_(capacity) {}

  // Appends `text` with every line feed written as a carriage return and a line feed. What
  // does not fit is dropped, and the text counts as overflowed from then on. Signal-safe.
  void append(std::string_view text);
  // The decimal digits of `value`, "-" first when negative. Signal-safe.
  void append_decimal(long long value);
  // The hexadecimal digits of `value`, with leading zeros up to `least_digits`. Signal-safe.
  void append_hex(unsigned long long value, std::size_t least_digits, bool upper_case);
  // `text` left-justified in `width` characters: padded with blanks, or cut. Signal-safe.
  void append_left(std::string_view text, std::size_t width);
  // `text` right-justified in `width` characters: blanks before it, or cut. Signal-safe.
  void append_right(std::string_view text, std::size_t width);
  // `format` with its placeholders filled from `arguments` in order (%d, %i, %ld decimal, %lx
  // hexadecimal, %s text); a placeholder without an argument stays as it is. Signal-safe.
  void append_filled(std::string_view format, ReportArguments arguments);

  // Drops everything after the first `size` bytes, overflow included. Signal-safe.
  void cut_back(std::size_t size);

  std::size_t size() const { return size_; }
  bool overflowed() const { return overflowed_; }
  std::string_view text() const { return std::string_view(storage_, size_); }

 private:
  void put(char c);

  char* storage_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool overflowed_ = false;
};

}  // namespace textio
