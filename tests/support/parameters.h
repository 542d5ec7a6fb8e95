// Parameter files for tests: the typical run's thirteen records, with any of them changed.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace test_support {

// Where a value stands among the thirteen records (counted from 0).
inline constexpr std::size_t points_record = 0;
inline constexpr std::size_t plane_record = 1;
inline constexpr std::size_t diameter_record = 3;
inline constexpr std::size_t output_name_record = 12;

struct RecordOverride {
  std::size_t index;
  std::string value;
};

// The typical run: 100 points in the xy plane at z = 0, a disc of diameter 0.01 centred at
// (0.5, 0.5), particles moving along x at 1.0, diameter 1e-5, temperature 300, mass flow
// 1e-7, written to inj.dat; with the records of `overrides` replaced.
std::vector<std::string> typical_records(std::initializer_list<RecordOverride> overrides = {});

// The records, each followed by `line_end`.
std::string parameter_file(const std::vector<std::string>& records, const std::string& line_end = "\n");

// parameter_file(typical_records(overrides)).
std::string typical_parameter_file(std::initializer_list<RecordOverride> overrides = {});

}  // namespace test_support
