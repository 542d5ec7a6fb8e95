// The two files of the typical run as tests/fixtures keeps them, byte for byte.
#pragma once

#include <string>

namespace test_support {

// The injection file and the origin file that injgen writes for the typical run
// (typical_records(), the records of examples/params.txt), on every platform.
struct TypicalFiles {
  std::string injection, origin;
};

// Read once from tests/fixtures/inj.dat and inj_origin.dat; a missing fixture throws, naming
// its path.
const TypicalFiles& typical_files();

}  // namespace test_support
