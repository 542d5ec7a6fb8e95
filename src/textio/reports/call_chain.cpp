// The call-chain table that follows a severe report: one row per active call frame.
#include "textio/reports/call_chain.h"

namespace textio {
namespace {

constexpr std::string_view unknown = "Unknown";
constexpr std::size_t module_width = 17;
constexpr std::size_t address_digits = 8;
constexpr std::size_t routine_width = 17;
constexpr std::size_t line_width = 10;
constexpr std::string_view gap = "  ";

}  // namespace

void append_call_chain_row(ReportText& text, const platform::CodeModule& module) {
  text.append_left(module.name != nullptr ? std::string_view(module.name) : unknown, module_width);
  text.append(gap);
  // Eight digits whatever the width of an address here: a module's offsets fit in 32 bits.
  text.append_hex(static_cast<unsigned long long>(module.offset) & 0xFFFFFFFFull, address_digits, true);
  text.append(gap);
  text.append_left(unknown, routine_width);
  text.append(gap);
  text.append_right(unknown, line_width);
  text.append(gap);
  text.append(unknown);
  text.append("\n");
}

void append_call_chain_table(ReportText& text, const platform::CallChain& chain) {
  if (chain.count == 0 && !chain.walk_faulted) return;
  text.append(call_chain_title);
  text.append("\n");
  for (std::size_t i = 0; i < chain.count; ++i) {
    const std::size_t before = text.size();
    append_call_chain_row(text, platform::locate_code(chain.addresses[i]));
    if (text.overflowed()) {
      text.cut_back(before);
      return;
    }
  }
  if (chain.walk_faulted) text.append("\nStack trace terminated abnormally.\n");
}

}  // namespace textio
