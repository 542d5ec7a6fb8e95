// Fatal reports on the standard error stream: composed in a fixed buffer, written in one request.
//
// A report is composed in a static buffer of 16384 bytes and written in text mode (every line
// feed as a carriage return and a line feed). When that buffer cannot be had (another report
// holds it, or the platform grants no memory for it) the report line goes out without its
// table; when not even the line fits, the bare number. A report that cannot be written is
// lost. Nothing here ends the run: the run end (run/run_end.h) does that after the report.
#pragma once

#include <cstdint>
#include <string_view>

#include "textio/reports/error_number.h"
#include "textio/reports/message_catalogue.h"
#include "textio/reports/report_text.h"

namespace textio {

// Writes the report of `code`: "<tag> (<number>): <catalogue text>", its placeholders filled
// from `arguments` in order. A severe report is followed by the call-chain table, walked from
// the caller or, when `faulting_instruction` is not 0, from the frame that executed it.
// Signal-safe.
void write_report(ConditionCode code, ReportArguments arguments = {}, std::uintptr_t faulting_instruction = 0);

// Writes the severe report of a failure on a channel ("..., unit U, file F"), preceded by the
// system line "kavrel: <the platform's description>" when the failing request left
// `native_error`. Not signal-safe: the platform's description of the code is allocated.
void write_channel_report(ErrorNumber number, int channel_number, std::string_view file_name, int native_error);

// The report of the square root of a negative number: an empty line, "run-time error M6201:
// MATH", "- sqrt: DOMAIN error" and the call-chain table. Signal-safe.
void write_math_report();

namespace detail {

// The system line before a report: "kavrel: " and the platform's description with its own
// line end, or, when there is none, "FormatMessage failed for sysmem message number <code>"
// without a line end. Signal-safe.
void append_system_line(ReportText& text, int native_error, std::string_view description);

// "<tag> (<number>): <filled text>", the text keeping its own line end. Signal-safe.
void append_report_line(ReportText& text, ConditionCode code, ReportArguments arguments);

}  // namespace detail
}  // namespace textio
