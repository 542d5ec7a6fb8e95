// The error number that reports each failure a channel operation returns.
#pragma once

#include "platform/platform.h"
#include "textio/channels/write_status.h"
#include "textio/input/read_status.h"
#include "textio/reports/error_number.h"

namespace textio {

// end_of_file, syntax_error, conversion_error, read_error for a refused read, record_too_long.
ErrorNumber error_number_of(ReadFailure failure);

// write_to_read_only for a read-only channel, write_error for a refused write, out_of_memory
// when there is no memory for the record.
ErrorNumber error_number_of(WriteFailure failure);

// file_not_found, permission_denied for access denied, no_such_device, bad_file_name, and
// open_failure for anything else.
ErrorNumber error_number_of(platform::OpenFailure failure);

// Only an open failure without a number of its own carries the platform's description.
bool shows_system_line(platform::OpenFailure failure);

}  // namespace textio
