// A fatal report composed in fixed storage, as it is written to the error stream in text mode.
#include "textio/reports/report_text.h"

namespace textio {
namespace {

// Digits of `value` in `base`, last digit at the end of `digits`; returns the first used place.
std::size_t digits_of(unsigned long long value, unsigned base, bool upper_case, char (&digits)[24]) {
  const char* symbols = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
  // Filled from the back, because division yields the last digit first. The 24 places suffice for
  // 64 bits: at most 20 digits in base 10 and 16 in base 16.
  std::size_t first = sizeof digits;
  // The body runs before the test so that 0 still gives one digit.
  do {
    digits[--first] = symbols[value % base];
    value /= base;
  } while (value != 0);
  return first;
}

}  // namespace

void ReportText::put(char c) {
  // All bytes pass this check, so a full storage cuts a text at its last free place and size_
  // never exceeds capacity_.
  if (size_ < capacity_) {
    storage_[size_++] = c;
  } else {
    overflowed_ = true;
  }
}

void ReportText::append(std::string_view text) {
  for (char c : text) {
    // Only the line feed is looked at: a text that already ends in "\r\n" is stored with "\r\r\n".
    if (c == '\n') put('\r');
    put(c);
  }
}

void ReportText::append_decimal(long long value) {
  // Formed as unsigned, so that the most negative value has a magnitude too.
  unsigned long long magnitude =
      value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  if (value < 0) put('-');
  char digits[24];
  std::size_t first = digits_of(magnitude, 10, false, digits);
  append(std::string_view(digits + first, sizeof digits - first));
}

void ReportText::append_hex(unsigned long long value, std::size_t least_digits, bool upper_case) {
  char digits[24];
  std::size_t first = digits_of(value, 16, upper_case, digits);
  // With 0x1f and least_digits 8, first is 22, so two digits exist and six zeros go before them. A
  // longer number is not cut.
  for (std::size_t n = sizeof digits - first; n < least_digits; ++n) put('0');
  append(std::string_view(digits + first, sizeof digits - first));
}

void ReportText::append_left(std::string_view text, std::size_t width) {
  text = text.substr(0, width);
  append(text);
  for (std::size_t n = text.size(); n < width; ++n) put(' ');
}

void ReportText::append_right(std::string_view text, std::size_t width) {
  // The cut keeps the beginning here too: "abcdef" in width 4 becomes "abcd".
  text = text.substr(0, width);
  for (std::size_t n = text.size(); n < width; ++n) put(' ');
  append(text);
}

void ReportText::append_filled(std::string_view format, ReportArguments arguments) {
  const ReportArgument* next = arguments.begin();
  std::size_t i = 0;
  while (i < format.size()) {
    std::string_view rest = format.substr(i);
    std::size_t length = 0;
    char conversion = 0;
    if (rest.starts_with("%ld") || rest.starts_with("%lx")) {
      length = 3, conversion = rest[2];
    } else if (rest.starts_with("%d") || rest.starts_with("%i") || rest.starts_with("%s")) {
      length = 2, conversion = rest[1];
    }
    // Copies a single character, so an unfilled "%ld" goes out unchanged over three rounds, and
    // arguments left over at the end are ignored.
    if (length == 0 || next == arguments.end()) {
      append(format.substr(i++, 1));
      continue;
    }
    const ReportArgument& argument = *next++;
    if (conversion == 's') {
      append(argument.is_text ? argument.text : std::string_view());
    } else if (conversion == 'x') {
      append_hex(static_cast<unsigned long long>(argument.number), 0, false);
    } else {
      append_decimal(argument.number);
    }
    i += length;
  }
}

void ReportText::cut_back(std::size_t size) {
  if (size < size_) size_ = size;
  // Going back to an earlier size() frees room again, so the flag then speaks only for what is
  // appended afterwards.
  overflowed_ = false;
}

}  // namespace textio
