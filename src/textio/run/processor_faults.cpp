// Processor faults, reported as numbered Program Exceptions with the call chain of the fault.
#include "textio/run/processor_faults.h"

#include "textio/run/run_end.h"

namespace textio {

ErrorNumber fault_error_number(platform::FaultKind kind) {
  switch (kind) {
    case platform::FaultKind::access_violation: return ErrorNumber::access_violation;
    case platform::FaultKind::breakpoint: return ErrorNumber::breakpoint;
    case platform::FaultKind::integer_divide_by_zero: return ErrorNumber::integer_divide_by_zero;
    case platform::FaultKind::integer_overflow: return ErrorNumber::integer_overflow;
    case platform::FaultKind::in_page_error: return ErrorNumber::in_page_error;
    case platform::FaultKind::illegal_instruction: return ErrorNumber::illegal_instruction;
    case platform::FaultKind::stack_overflow: return ErrorNumber::stack_overflow;
    case platform::FaultKind::other: return ErrorNumber::other_exception;
  }
  // Reached only by a value outside the cases above, which is reported like FaultKind::other.
  return ErrorNumber::other_exception;
}

void on_processor_fault(const platform::ProcessorFault& fault) {
  // Only the low 16 bits are shown, so a code of 0x20005 appears as 0x5 (5).
  const long long low_bits = fault.code & 0xFFFFu;
  // Both arguments are passed for each kind of fault, but only the other_exception text has
  // placeholders for them. Control does not come back from this call: end_after_fault ends the
  // process or waits for the thread that does.
  end_after_fault(fault_error_number(fault.kind), {ReportArgument(low_bits), ReportArgument(low_bits)},
                  fault.instruction);
}

}  // namespace textio
