// The two output files of a run: the names they are connected under, and connecting them.
#include "generator/output_files.h"

#include "generator/companion_file_name.h"
#include "textio/channels/channel.h"
#include "textio/channels/connect.h"
#include "textio/statements/connect_statement.h"

namespace generator {

// Takes the parameter file's output name, derives the origin file's name from it, and connects
// both names to their channels, injection first.
OutputFileNames output_file_names(const InjectionParameters& parameters) {
  const FileName origin = companion_file_name(parameters.output_name);
  // Both strings are built with explicit lengths, so any padding in the fixed 45-character field
  // is kept here and trimmed only by shown_name.
  return {std::string(parameters.output_name, file_name_length), std::string(origin.data(), origin.size())};
}

std::string shown_name(const std::string& name) { return textio::trim_name(name.data(), name.size()); }

void connect_output_files(const OutputFileNames& names) {
  textio::connect_channel(textio::channel(textio::ChannelNumber::injection_file), names.injection.data(),
                          names.injection.size(), "unknown");
  textio::connect_channel(textio::channel(textio::ChannelNumber::origin_file), names.origin.data(), names.origin.size(),
                          "unknown");
}

}  // namespace generator
