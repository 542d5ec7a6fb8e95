// The two output files of a run: the names they are connected under, and connecting them.
#pragma once

#include <string>

#include "generator/injection_parameters.h"

namespace generator {

// Each name as the connection takes it: blank- or zero-padded, or whole. A connection uses it
// without its leading blanks and its trailing blanks and zero bytes (shown_name).
struct OutputFileNames {
  std::string injection;
  std::string origin;
};

// The dialogue's names: the parameter file's 45-character output name, and the origin file
// name derived from it.
OutputFileNames output_file_names(const InjectionParameters& parameters);

// A name as its connection uses it, and as the run's summary and warnings show it.
std::string shown_name(const std::string& name);

// Connects the injection file (channel 12) and then the origin file (channel 13), each created
// when missing. A refusal ends the run with its report; what connecting an existing file leaves
// in it is the connection's affair.
void connect_output_files(const OutputFileNames& names);

}  // namespace generator
