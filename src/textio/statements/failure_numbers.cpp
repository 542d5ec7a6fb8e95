// The error number that reports each failure a channel operation returns.
#include "textio/statements/failure_numbers.h"

namespace textio {

// Turns the failure of a channel operation into the number its report carries, with one overload
// for each failure type. The switches have no default: a failure without a number of its own
// breaks out to the general number below. That holds for none too, so callers test for success
// first.
ErrorNumber error_number_of(ReadFailure failure) {
  switch (failure) {
    case ReadFailure::end_of_file: return ErrorNumber::end_of_file;
    case ReadFailure::syntax: return ErrorNumber::syntax_error;
    case ReadFailure::conversion: return ErrorNumber::conversion_error;
    case ReadFailure::record_too_long: return ErrorNumber::record_too_long;
    case ReadFailure::refused:
    case ReadFailure::none: break;
  }
  return ErrorNumber::read_error;
}

ErrorNumber error_number_of(WriteFailure failure) {
  switch (failure) {
    case WriteFailure::read_only: return ErrorNumber::write_to_read_only;
    case WriteFailure::no_memory: return ErrorNumber::out_of_memory;
    case WriteFailure::refused:
    case WriteFailure::none: break;
  }
  return ErrorNumber::write_error;
}

ErrorNumber error_number_of(platform::OpenFailure failure) {
  switch (failure) {
    case platform::OpenFailure::not_found: return ErrorNumber::file_not_found;
    case platform::OpenFailure::access_denied: return ErrorNumber::permission_denied;
    case platform::OpenFailure::no_such_device: return ErrorNumber::no_such_device;
    case platform::OpenFailure::bad_name: return ErrorNumber::bad_file_name;
    // Running out of handles and a sharing conflict both become open_failure here;
    // shows_system_line is what tells their reports apart.
    case platform::OpenFailure::too_many_open:
    case platform::OpenFailure::sharing_conflict:
    case platform::OpenFailure::already_exists:  // no channel asks for a new file
    case platform::OpenFailure::other:
    case platform::OpenFailure::none: break;
  }
  return ErrorNumber::open_failure;
}

// When this is false, connect_channel passes 0 as the native error. So sharing_conflict keeps its
// system code, while too_many_open, with the same number, does not.
bool shows_system_line(platform::OpenFailure failure) {
  return failure == platform::OpenFailure::sharing_conflict || failure == platform::OpenFailure::other;
}

}  // namespace textio
