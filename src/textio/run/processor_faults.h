// Processor faults, reported as numbered Program Exceptions with the call chain of the fault.
#pragma once

#include "platform/platform.h"
#include "textio/reports/error_number.h"

namespace textio {

// The error number of a fault: 157 access violation, 167 in-page error, 170 stack overflow,
// 168 illegal instruction, 164 integer divide by zero, 165 integer overflow, 159 breakpoint,
// 172 any other kind. Signal-safe.
ErrorNumber fault_error_number(platform::FaultKind kind);

// The severe report of `fault` on whichever thread it came, its call-chain table starting at
// the faulting instruction (172 shows the low 16 bits of the fault code as "0x%lx (%ld)");
// then every committed record is written to its file and the process ends with the report's
// code (end_after_fault). Does not return. Signal-safe.
void on_processor_fault(const platform::ProcessorFault& fault);

}  // namespace textio
