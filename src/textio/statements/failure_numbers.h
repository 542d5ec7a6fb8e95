// The error number that reports each failure a channel operation returns.
#pragma once

#include "platform/platform.h"
#include "textio/channels/write_status.h"
#include "textio/input/read_status.h"
#include "textio/reports/error_number.h"

namespace textio {

// 24 end of file, 59 syntax, 64 conversion, 39 a refused read, 22 a record too long.
ErrorNumber error_number_of(ReadFailure failure);

// 47 a read-only channel, 38 a refused write, 41 no memory for the record.
ErrorNumber error_number_of(WriteFailure failure);

// 29 not found, 9 access denied, 42 no such device, 43 a bad name, 30 anything else.
ErrorNumber error_number_of(platform::OpenFailure failure);

// Only an open failure without a number of its own carries the platform's description.
bool shows_system_line(platform::OpenFailure failure);

}  // namespace textio
