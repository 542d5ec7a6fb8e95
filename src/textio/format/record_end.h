// The two bytes that end every record written to a file or the console.
#pragma once

#include <string_view>

namespace textio {

inline constexpr std::string_view record_end = "\r\n";

}  // namespace textio
