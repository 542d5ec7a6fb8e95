// The call-chain table that follows a severe report: one row per active call frame.
#pragma once

#include <string_view>

#include "platform/platform.h"
#include "textio/reports/report_text.h"

namespace textio {

// The titles, each left-justified in its column: 79 characters.
inline constexpr std::string_view call_chain_title =
    "Image              PC        Routine            Line        Source             ";

// One row: the module's file name in 17 characters ("Unknown" when no module holds the
// address), the address inside it as 8 upper-case hexadecimal digits, and "Unknown" for the
// routine, the line and the source, which the program does not carry. Signal-safe.
void append_call_chain_row(ReportText& text, const platform::CodeModule& module);

// The title line and a row per frame of `chain`; after a walk that faulted, an empty line and
// "Stack trace terminated abnormally.". Nothing when the chain is empty and its walk did not
// fault (the platform offers no walk). A row that no longer fits is left out whole.
// Signal-safe.
void append_call_chain_table(ReportText& text, const platform::CallChain& chain);

}  // namespace textio
