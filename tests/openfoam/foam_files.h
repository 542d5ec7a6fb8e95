// Reading what an OpenFOAM run leaves: its log, and the lists of a cloud's parcels in a time
// directory.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace openfoam_test {

// The whole of a file, or "" when it cannot be read.
std::string file_text(const std::string& path);

// The values of a field of a cloud's parcels: "N(v v ...)", "N{v}" (all alike) or N values on
// lines of their own between "(" and ")", after the FoamFile header.
std::vector<double> read_parcel_values(const std::string& path);

// The positions of a cloud's parcels as the solver writes them in the old form
// (writeLagrangianPositions): "(x y z) cell" per parcel.
std::vector<std::array<double, 3>> read_parcel_positions(const std::string& path);

// Every number that follows `label` on a line of `log`, in order: "Added 12 new parcels" for
// "Added ", "mass introduced = 0.001" for "mass introduced".
std::vector<double> numbers_after(const std::string& log, const std::string& label);

}  // namespace openfoam_test
