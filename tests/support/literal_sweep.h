// The point sweep exactly as it is defined, for comparison with the program's own.
#pragma once

#include <cstdint>

#include "generator/disc_grid.h"

namespace test_support {

// All K x K positions, one after the other, each tested and stored as the definition says.
// It takes time in proportion to K squared; generate_disc_points must give the same table in
// time linear in K.
std::int64_t generate_disc_points_literally(const generator::InjectionParameters& parameters,
                                            const generator::DiscGrid& grid, generator::PointTable& table);

}  // namespace test_support
