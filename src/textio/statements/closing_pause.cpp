// The pause at the end of a run, where the user may run commands before the program ends.
#include "textio/statements/closing_pause.h"

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "textio/statements/write_statements.h"

namespace textio {
namespace {

// The prompt ends with a bare line feed, unlike the records of the dialogue.
constexpr std::string_view pause_prompt = "Kelvaro Pause - Enter command<CR> or <CR> to continue.\n";
constexpr std::size_t longest_reply = 1024;

}  // namespace

void ClosingPause::run() {
  platform::Handle output = platform::standard_handle(platform::StandardStream::output);
  platform::Handle input = platform::standard_handle(platform::StandardStream::input);
  char reply[longest_reply];
  end_if_failed(complete_all_writes());
  for (;;) {
    platform::write_all(output, pause_prompt.data(), pause_prompt.size());
    platform::IoResult got = platform::read_some(input, reply, sizeof reply);
    // No reply at all would otherwise run an empty command and prompt again without end.
    if (got.failed() || got.bytes == 0) return;
    if (reply[0] == '\r' || reply[0] == '\n') return;
    platform::run_system_command(std::string(reply, got.bytes));
  }
}

}  // namespace textio
