// A scripted run's parameter file: its thirteen records read by the dialogue's free-form rules,
// each failure named with its file, line and record; and the values no run can use, refused.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "generator/injection_parameters.h"
#include "platform/platform.h"

namespace generator {

inline constexpr std::size_t parameter_records = 13;

// What each record is, as the messages name it: "the number of points", "the plane" ...
std::string_view record_name(std::size_t index);

// Where each record's value stands: its line (from 1) and its text as written.
struct RecordPlaces {
  std::array<long, parameter_records> line{};
  std::array<std::string, parameter_records> text;
};

// Reads the thirteen records from `handle`, the parameter file shown as `shown_name`, as the
// dialogue reads them. A failure ends the run with one plain line and the status of its kind:
// "injgen: params.txt:1: '#' is not an integer (record 1, the number of points)" (59),
// "injgen: params.txt: 4 records, 13 needed (the next is the centre's first coordinate)" (24),
// and so on for the values a record cannot hold (64), a line too long (22) and a refused read
// (39).
InjectionParameters read_parameter_records(platform::Handle handle, const std::string& shown_name,
                                           RecordPlaces& places);

// A parameter file read whole: its name as the messages show it, its values, where each stood,
// and the file it is (to tell an output that is the same file).
struct ParameterFile {
  std::string shown_name;
  InjectionParameters parameters;
  RecordPlaces places;
  platform::FileIdentity identity;
};

// Reads the parameter file named `name` whole ("-": standard input), read-only and locking
// nobody out; a refusal or a record that cannot be read ends the run with its plain failure.
ParameterFile read_parameter_file(const std::string& name);

// The first value that no run can use, as "FILE:LINE: REASON", or empty when there is none: a
// number of points below 1, a disc diameter that is not positive, a negative mass flow, a value
// that is not finite, a plane code other than xy, xz and yz, and an empty output name when
// `output_name_used` (no -o names the file instead).
std::string nonsense_value(const InjectionParameters& parameters, const RecordPlaces& places,
                           const std::string& shown_name, bool output_name_used);

}  // namespace generator
