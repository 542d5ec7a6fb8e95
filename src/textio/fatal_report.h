// Fatal reports on the standard error stream, and the end of the run that follows them.
//
// A report is composed in a fixed buffer of 16384 bytes and written with one request, in text
// mode (every line feed as a carriage return and a line feed). When that buffer cannot be had
// the report line goes out without its table; when not even the line fits, the bare number.
// A report that cannot be written is lost; the run end and the exit status stay the same.
#pragma once

#include <cstdint>

#include "textio/message_catalogue.h"
#include "textio/report_text.h"

namespace textio {

struct Channel;

// Writes the report for `code`: "<tag> (<number>): <catalogue text>", its placeholders filled
// from `arguments` in order. A severe report is followed by the call-chain table, closes every
// channel as the run end does and ends the process with `code` as exit status (a failing close
// is reported in its turn, 28, whose code then ends it); it does not return. An error report
// returns. Signal-safe for an error report.
void report_condition(ConditionCode code, ReportArguments arguments = {});

// Reports a failure on `channel` ("..., unit U, file F"), preceded by the system line
// "kavrel: <the platform's description>" when the failing request left `native_error`, then
// ends the run as report_condition does.
[[noreturn]] void report_channel_failure(int number, const Channel& channel, int native_error);

// Reports a severe condition whose text takes no argument (41, 179) and ends the run.
[[noreturn]] void report_severe(int number);

// Error 41: a memory request failed.
[[noreturn]] void report_out_of_memory();

// The square root of a negative number: an empty line, "run-time error M6201: MATH",
// "- sqrt: DOMAIN error" and the call-chain table, then the run end with exit status 3.
[[noreturn]] void report_math_domain_error();

// A severe report whose call-chain table starts at the frame of `faulting_instruction`, then
// the run end. For the processor-fault handler.
[[noreturn]] void report_fault(int number, ReportArguments arguments, std::uintptr_t faulting_instruction);

// Claims the end of the run for a report of its own; false when a severe report or a console
// event already holds it. A console event that finds it held is ignored: the report under way
// and its exit status stand. Signal-safe.
bool claim_run_end();

namespace detail {

// The system line before a report: "kavrel: " and the platform's description with its own
// line end, or, when there is none, "FormatMessage failed for sysmem message number <code>"
// without a line end. Signal-safe.
void append_system_line(ReportText& text, int native_error, std::string_view description);

// "<tag> (<number>): <filled text>", the text keeping its own line end. Signal-safe.
void append_report_line(ReportText& text, ConditionCode code, ReportArguments arguments);

}  // namespace detail
}  // namespace textio
