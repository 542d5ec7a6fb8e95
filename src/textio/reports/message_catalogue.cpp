// The numbered conditions the program can meet, and their message texts.
#include "textio/reports/message_catalogue.h"

namespace textio {
namespace {

// Every enumerator of ErrorNumber has its text here: a new number without one does not
// compile, whatever warnings a build asks for.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr std::string_view catalogue_text(ErrorNumber number) {
  using enum ErrorNumber;
  // A default label here would silence -Wswitch: an enumerator left out would then compile and get
  // the empty text below.
  switch (number) {
    // Arguments for the channel texts have to come as unit, then file name. append_filled goes by
    // position and does not check the kind, so swapped ones would print 0 for the unit and nothing
    // for the file.
    case permission_denied: return "permission to access file denied, unit %d, file %s\r\n";
    case record_too_long: return "input record too long, unit %d, file %s\r\n";
    case end_of_file: return "end-of-file during read, unit %d, file %s\r\n";
    case close_error: return "CLOSE error, unit %d, file %s\r\n";
    case file_not_found: return "file not found, unit %d, file %s\r\n";
    case open_failure: return "open failure, unit %d, file %s\r\n";
    case write_error: return "error during write, unit %d, file %s\r\n";
    case read_error: return "error during read, unit %d, file %s\r\n";
    case out_of_memory: return "insufficient virtual memory\r\n";
    case no_such_device: return "no such device, unit %d, file %s\r\n";
    case bad_file_name: return "file name specification error, unit %d, file %s\r\n";
    case write_to_read_only: return "write to READONLY file, unit %d, file %s\r\n";
    case syntax_error: return "list-directed I/O syntax error, unit %d, file %s\r\n";
    case conversion_error: return "input conversion error, unit %d, file %s\r\n";
    case access_violation: return "Program Exception - access violation\r\n";
    case datatype_misalignment: return "Program Exception - datatype misalignment\r\n";
    case breakpoint: return "Program Exception - breakpoint\r\n";
    case single_step: return "Program Exception - single step\r\n";
    case array_bounds_exceeded: return "Program Exception - array bounds exceeded\r\n";
    case floating_stack_check: return "Program Exception - floating stack check\r\n";
    case integer_divide_by_zero: return "Program Exception - integer divide by zero\r\n";
    case integer_overflow: return "Program Exception - integer overflow\r\n";
    case privileged_instruction: return "Program Exception - privileged instruction\r\n";
    case in_page_error: return "Program Exception - in page error\r\n";
    case illegal_instruction: return "Program Exception - illegal instruction\r\n";
    case noncontinuable_exception: return "Program Exception - noncontinuable exception\r\n";
    case stack_overflow: return "Program Exception - stack overflow\r\n";
    case invalid_disposition: return "Program Exception - invalid disposition\r\n";
    // Each placeholder uses up one argument, so on_processor_fault passes the same value twice:
    // 148 reads "0x94 (148)".
    case other_exception: return "Program Exception - exception code = 0x%lx (%ld)\r\n";
    case array_size_overflow: return "Cannot allocate array - overflow on array size calculation.\r\n";
    // The placeholder takes the event name from end_of, as in "program aborting due to control-C
    // event".
    case console_event: return "program aborting due to %s event\r\n";
  }
  return {};  // a number that is no enumerator
}
#pragma GCC diagnostic pop

}  // namespace

std::string_view severity_tag(Severity severity) {
  // Anything but severe gets the error tag, also the values 0 and 1 that severity_of yields for a
  // code below 2147483648.
  return severity == Severity::severe ? "kavrel: severe" : "kavrel: error";
}

std::string_view message_text(ConditionCode code) {
  // The cast accepts whatever the low 16 bits hold. Number 200 under the error class is
  // 2147483848; the same number as 3221225672 picks the same enumerator here and is turned away by
  // the comparison below.
  const auto number = static_cast<ErrorNumber>(number_of(code));
  // Each number has one class: the code must be the one condition_code gives it.
  if (condition_code(number) != code) return {};
  // An unknown number can still get this far, since condition_code makes every number but
  // console_event severe. The switch then matches nothing and the result is empty as well.
  return catalogue_text(number);
}

}  // namespace textio
