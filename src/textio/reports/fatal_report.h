// Fatal reports on the standard error stream: composed in a fixed buffer, written in one request.
//
// A report is composed in a buffer of 16384 bytes that lives with the rest of the handlers'
// state (run/handler_state.h), and written in text mode (every line feed as a carriage return
// and a line feed). When that buffer cannot be had (none was handed here, another report holds
// it, or the platform grants no memory for it) the report line goes out without its table;
// when not even the line fits, the bare number. A report that cannot be written is lost.
// Nothing here ends the run: the run end (run/run_end.h) does that after the report.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textio/reports/error_number.h"
#include "textio/reports/message_catalogue.h"
#include "textio/reports/report_text.h"

namespace textio {

// The memory a report with its call-chain table is composed in, and the flag that takes it,
// never waited for: a report that finds it taken (a fault inside a report) goes without it.
struct ReportBuffer {
  static constexpr std::size_t size = 16384;
  char bytes[size] = {};
  std::atomic_flag taken;  // clear from the start
};

// Composes every later report in `buffer`, which must live as long as the process. Not
// signal-safe: once, before any report.
void use_report_buffer(ReportBuffer& buffer);

// Writes the report of `code`: "<tag> (<number>): <catalogue text>", its placeholders filled
// from `arguments` in order. A severe report is followed by the call-chain table, walked from
// the caller or, when `faulting_instruction` is not 0, from the frame that executed it.
// Signal-safe.
void write_report(ConditionCode code, ReportArguments arguments = {}, std::uintptr_t faulting_instruction = 0);

// Writes the severe report of a failure on a channel ("..., unit U, file F"), preceded by the
// system line "kavrel: <the platform's description>" when the failing request left
// `native_error`. Signal-safe.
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
