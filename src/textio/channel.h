// Numbered text connections to files and to the console, and how records reach them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "textio/record_source.h"

namespace textio {

inline constexpr int parameter_channel = 10;
inline constexpr int injection_channel = 12;
inline constexpr int origin_channel = 13;
inline constexpr int console_input_channel = -4;
inline constexpr int console_output_channel = -1;

// Every record written to a file or the console ends with these two bytes.
inline constexpr std::string_view record_end = "\r\n";

class ChannelInput;

struct Channel {
  int number = 0;
  std::string file_name;  // the full path of a file, or the console's own name; shown in reports
  platform::Handle handle = platform::invalid_handle;
  bool connected = false;
  bool standard_stream = false;  // left open at run end
  bool read_only = false;        // the first write fails with 47
  bool disk_file = false;
  bool cut_pending = false;      // the file is cut behind its first record
  std::unique_ptr<ChannelInput> input;
};

// The channel with `number`: 10, 12, 13, -4 (console input) or -1 (console output). The
// console channels connect themselves on first use.
Channel& channel(int number);
Channel& console_input();
Channel& console_output();

// Attaches an opened handle to a file channel (see connect.h for the naming rules).
void attach_channel(Channel& channel, std::string file_name, const platform::OpenResult& opened);
// Attaches a standard stream to a file channel, which then is never closed.
void attach_standard_stream(Channel& channel, std::string file_name, platform::StandardStream stream);

// Hands `characters` followed by the record end to the channel in one write. A channel
// connected for reading only ends the run with 47; a refused write, or a refused cut behind
// the first record of a disk file, with 38.
void write_record(Channel& channel, std::string_view characters);

// The records of a channel that is read from.
RecordSource& record_source(Channel& channel);

// Closes every connected channel except the standard streams. Returns the first channel whose
// close failed, or nullptr.
Channel* close_all_channels();

}  // namespace textio
