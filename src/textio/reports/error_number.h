// The numbers of the conditions that end a run, as its reports show them.
#pragma once

#include <cstdint>

namespace textio {

// Every number a report can carry. The message catalogue gives each its text and class; a
// number appears nowhere else as a literal.
enum class ErrorNumber : std::uint16_t {
  permission_denied = 9,
  record_too_long = 22,
  end_of_file = 24,
  close_error = 28,
  file_not_found = 29,
  open_failure = 30,
  write_error = 38,
  read_error = 39,
  out_of_memory = 41,
  no_such_device = 42,
  bad_file_name = 43,
  write_to_read_only = 47,
  syntax_error = 59,
  conversion_error = 64,
  access_violation = 157,
  datatype_misalignment = 158,
  breakpoint = 159,
  single_step = 160,
  array_bounds_exceeded = 161,
  floating_stack_check = 163,
  integer_divide_by_zero = 164,
  integer_overflow = 165,
  privileged_instruction = 166,
  in_page_error = 167,
  illegal_instruction = 168,
  noncontinuable_exception = 169,
  stack_overflow = 170,
  invalid_disposition = 171,
  other_exception = 172,
  array_size_overflow = 179,
  console_event = 200,
};

// Signal-safe.
constexpr int as_int(ErrorNumber number) { return static_cast<int>(number); }

}  // namespace textio
