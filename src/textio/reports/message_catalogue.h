// The numbered conditions the program can meet, and their message texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/reports/error_number.h"

namespace textio {

// A condition: the severity class in bits 31-30, the error number in bits 15-0. Severe
// conditions end the run with their code as the exit status.
using ConditionCode = std::uint32_t;

enum class Severity : std::uint32_t { error = 2, severe = 3 };

// Signal-safe.
constexpr ConditionCode condition_code(Severity severity, int number) {
  return static_cast<std::uint32_t>(severity) * 1073741824u + static_cast<std::uint32_t>(number);
}

// Signal-safe.
constexpr Severity severity_of(ConditionCode code) { return static_cast<Severity>(code >> 30); }
// Signal-safe.
constexpr int number_of(ConditionCode code) { return static_cast<int>(code & 0xFFFFu); }

// The code of `number`: every number is severe but that of a console event, an error.
// Signal-safe.
constexpr ConditionCode condition_code(ErrorNumber number) {
  return condition_code(number == ErrorNumber::console_event ? Severity::error : Severity::severe, as_int(number));
}

// The tag that opens a report line of this severity: "kavrel: severe" or "kavrel: error".
// Signal-safe.
std::string_view severity_tag(Severity severity);

// The catalogue text of `code`, ending with a carriage return and a line feed, with printf
// placeholders (%d channel number, %s file name, %lx/%ld fault code); empty for a code that
// is no ErrorNumber's condition code. Every ErrorNumber has a text: one without it does not
// compile. Signal-safe.
std::string_view message_text(ConditionCode code);

}  // namespace textio
