// The name of the origin file, derived from the name of the injection file.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "generator/injection_parameters.h"

namespace generator {

using FileName = std::array<char, file_name_length>;

// Everything before the first point of `output_name` (nothing when there is none), then
// "_origin.dat", cut and blank-padded to 45 characters. The first point is taken wherever it
// stands, even inside a directory name.
FileName companion_file_name(const char (&output_name)[file_name_length]);

// The origin file's name for an injection file named on the command line, of any length: the
// name's directory part, then its last component without its last extension, then
// "_origin.dat". "runs.2/inj.dat" gives "runs.2/inj_origin.dat", "run.v2.dat" gives
// "run.v2_origin.dat", "inj" and "inj." give "inj_origin.dat", ".inj" gives ".inj_origin.dat".
std::string origin_file_name_beside(std::string_view output_name);

}  // namespace generator
