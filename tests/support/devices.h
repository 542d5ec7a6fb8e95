// The reserved device names as this machine has them.
#pragma once

#include <string>

namespace test_support {

// A reserved device name of the printer and serial rows (LPT1, LPT2, COM2, COM4) whose device
// this machine does not have, or empty when it has them all.
std::string absent_device();

}  // namespace test_support
