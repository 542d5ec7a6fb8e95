// Processor faults, reported as numbered Program Exceptions with the call chain of the fault.
#pragma once

#include "platform/platform.h"
#include "textio/reports/error_number.h"

namespace textio {

// The error number of a fault: the ErrorNumber of the same name for each kind that has one
// (access_violation, in_page_error, stack_overflow, illegal_instruction,
// integer_divide_by_zero, integer_overflow, breakpoint, and the kinds only Windows tells
// apart), other_exception for any other kind. Signal-safe.
ErrorNumber fault_error_number(platform::FaultKind kind);

// The severe report of `fault` on whichever thread it came, its call-chain table starting at
// the faulting instruction (other_exception shows the low 16 bits of the fault code as
// "0x%lx (%ld)");
// then every committed record is written to its file and the process ends with the report's
// code (end_after_fault). Does not return. Signal-safe.
void on_processor_fault(const platform::ProcessorFault& fault);

}  // namespace textio
