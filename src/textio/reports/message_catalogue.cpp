// The numbered conditions the program can meet, and their message texts.
#include "textio/reports/message_catalogue.h"

#include <array>
#include <utility>

namespace textio {
namespace {

struct CatalogueEntry {
  ConditionCode code;
  std::string_view text;
};

using enum ErrorNumber;

constexpr std::array catalogue{
    CatalogueEntry{condition_code(permission_denied), "permission to access file denied, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(record_too_long), "input record too long, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(end_of_file), "end-of-file during read, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(close_error), "CLOSE error, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(file_not_found), "file not found, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(open_failure), "open failure, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(write_error), "error during write, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(read_error), "error during read, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(out_of_memory), "insufficient virtual memory\r\n"},
    CatalogueEntry{condition_code(no_such_device), "no such device, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(bad_file_name), "file name specification error, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(write_to_read_only), "write to READONLY file, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(syntax_error), "list-directed I/O syntax error, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(conversion_error), "input conversion error, unit %d, file %s\r\n"},
    CatalogueEntry{condition_code(access_violation), "Program Exception - access violation\r\n"},
    CatalogueEntry{condition_code(datatype_misalignment), "Program Exception - datatype misalignment\r\n"},
    CatalogueEntry{condition_code(breakpoint), "Program Exception - breakpoint\r\n"},
    CatalogueEntry{condition_code(single_step), "Program Exception - single step\r\n"},
    CatalogueEntry{condition_code(array_bounds_exceeded), "Program Exception - array bounds exceeded\r\n"},
    CatalogueEntry{condition_code(floating_stack_check), "Program Exception - floating stack check\r\n"},
    CatalogueEntry{condition_code(integer_divide_by_zero), "Program Exception - integer divide by zero\r\n"},
    CatalogueEntry{condition_code(integer_overflow), "Program Exception - integer overflow\r\n"},
    CatalogueEntry{condition_code(privileged_instruction), "Program Exception - privileged instruction\r\n"},
    CatalogueEntry{condition_code(in_page_error), "Program Exception - in page error\r\n"},
    CatalogueEntry{condition_code(illegal_instruction), "Program Exception - illegal instruction\r\n"},
    CatalogueEntry{condition_code(noncontinuable_exception), "Program Exception - noncontinuable exception\r\n"},
    CatalogueEntry{condition_code(stack_overflow), "Program Exception - stack overflow\r\n"},
    CatalogueEntry{condition_code(invalid_disposition), "Program Exception - invalid disposition\r\n"},
    CatalogueEntry{condition_code(other_exception), "Program Exception - exception code = 0x%lx (%ld)\r\n"},
    CatalogueEntry{condition_code(array_size_overflow), "Cannot allocate array - overflow on array size calculation.\r\n"},
    CatalogueEntry{condition_code(console_event), "program aborting due to %s event\r\n"},
};

}  // namespace

std::string_view severity_tag(Severity severity) {
  return severity == Severity::severe ? "kavrel: severe" : "kavrel: error";
}

std::string_view message_text(ConditionCode code) {
  for (const CatalogueEntry& entry : catalogue) {
    if (entry.code == code) return entry.text;
  }
  return {};
}

}  // namespace textio
