// Writing one formatted record to a channel.
#include "textio/formatted_writer.h"

#include "textio/channel.h"

namespace textio {

void write_formatted(Channel& channel, const RecordFormat& format, std::span<const float> values) {
  write_record(channel, format_record(format, values));
}

}  // namespace textio
