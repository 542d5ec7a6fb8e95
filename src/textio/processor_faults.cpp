// Processor faults, reported as numbered Program Exceptions with the call chain of the fault.
#include "textio/processor_faults.h"

#include "textio/fatal_report.h"

namespace textio {

// Turns a processor fault into a numbered report: the kind picks the error number, and the
// faulting instruction goes along as the start of the call chain. Kinds without a number of their
// own share 172, whose text shows the exception code.
int fault_error_number(platform::FaultKind kind) {
  switch (kind) {
    case platform::FaultKind::access_violation: return 157;
    case platform::FaultKind::breakpoint: return 159;
    case platform::FaultKind::integer_divide_by_zero: return 164;
    case platform::FaultKind::integer_overflow: return 165;
    case platform::FaultKind::in_page_error: return 167;
    case platform::FaultKind::illegal_instruction: return 168;
    case platform::FaultKind::stack_overflow: return 170;
    case platform::FaultKind::other: return 172;
  }
  return 172;
}

void on_processor_fault(const platform::ProcessorFault& fault) {
  // Just the low 16 bits are reported: 0xC0000096 becomes 0x96, which is 150.
  const long long low_bits = fault.code & 0xFFFFu;
  // The value is passed twice because the text of 172 shows it in hexadecimal and then in decimal.
  report_fault(fault_error_number(fault.kind), {ReportArgument(low_bits), ReportArgument(low_bits)}, fault.instruction);
}

}  // namespace textio
