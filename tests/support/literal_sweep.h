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

// The layout of the same K x K sweep, without a table: every column coordinate the sweep visits,
// and for each row that accepts a position its run of accepted columns. Positions are tested
// one by one; a row whose accepted columns do not form one run, which the definition of the
// sweep rules out, ends the program.
generator::SweepLayout sweep_layout_literally(const generator::InjectionParameters& parameters,
                                              const generator::DiscGrid& grid);

}  // namespace test_support
