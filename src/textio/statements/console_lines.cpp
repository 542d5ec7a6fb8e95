// Lines beside the dialogue's records: on console output, and on the error stream.
#include "textio/statements/console_lines.h"

#include <new>
#include <string>

#include "platform/platform.h"
#include "textio/channels/channel.h"
#include "textio/channels/channel_output.h"
#include "textio/statements/write_statements.h"

namespace textio {

void write_console_line(std::string_view text) {
  end_if_failed(put_line(console_output(), text, platform::native_line_end()));
}

void write_error_line(std::string_view text) {
  // One write, so that the line stays whole beside another program's output to the same
  // stream; without the memory for it, the line is left out as a refused one would be.
  std::string line;
  try {
    line.reserve(text.size() + platform::native_line_end().size());
  } catch (const std::bad_alloc&) {
    return;
  }
  line.append(text).append(platform::native_line_end());
  platform::write_all(platform::standard_handle(platform::StandardStream::error), line.data(), line.size());
}

}  // namespace textio
