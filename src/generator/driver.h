// The whole run: the console dialogue, the parameter file, the grid and the two files.
#pragma once

#include "generator/injection_parameters.h"

#include "textio/channels/channel.h"

namespace generator {

// Runs the dialogue and the computation from the banner to the closing pause and returns;
// every failure ends the run inside with its numbered report.
void run_injection_generator();

// Reads the thirteen records of `parameter_file`, one value each, in file order.
void read_parameters(textio::Channel& parameter_file, InjectionParameters& parameters);

}  // namespace generator
