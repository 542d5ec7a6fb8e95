// The name of the origin file, derived from the name of the injection file.
#pragma once

#include <array>

#include "generator/injection_parameters.h"

namespace generator {

using FileName = std::array<char, file_name_length>;

// Everything before the first point of `output_name` (nothing when there is none), then
// "_origin.dat", cut and blank-padded to 45 characters. The first point is taken wherever it
// stands, even inside a directory name.
FileName companion_file_name(const char (&output_name)[file_name_length]);

}  // namespace generator
