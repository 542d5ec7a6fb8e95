// Parameter files for tests: the typical run's thirteen records, with any of them changed.
#include "parameters.h"

namespace test_support {

std::vector<std::string> typical_records(std::initializer_list<RecordOverride> overrides) {
  std::vector<std::string> records{"100", "xy",  "0.0",    "0.01",  "0.5",    "0.5",    "1.0",
                                   "0.0", "0.0", "1.0e-5", "300.0", "1.0e-7", "inj.dat"};
  for (const RecordOverride& change : overrides) records.at(change.index) = change.value;
  return records;
}

std::string parameter_file(const std::vector<std::string>& records, const std::string& line_end) {
  std::string text;
  for (const std::string& record : records) text += record + line_end;
  return text;
}

std::string typical_parameter_file(std::initializer_list<RecordOverride> overrides) {
  return parameter_file(typical_records(overrides));
}

}  // namespace test_support
