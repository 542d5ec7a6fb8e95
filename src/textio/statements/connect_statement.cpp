// Connecting a file channel by name, or the end of the run.
#include "textio/statements/connect_statement.h"

#include "textio/channels/connect.h"
#include "textio/run/run_end.h"
#include "textio/statements/failure_numbers.h"

namespace textio {

void connect_channel(Channel& channel, const char* name, std::size_t name_length, std::string_view status) {
  const ConnectStatus connected = open_channel(channel, name, name_length, status);
  if (connected.ok()) return;
  const int native_error = shows_system_line(connected.failure) ? connected.native_error : 0;
  end_with_channel_failure(error_number_of(connected.failure), channel, native_error);
}

}  // namespace textio
