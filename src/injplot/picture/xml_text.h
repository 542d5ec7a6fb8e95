// Putting arbitrary text, such as a file name, into an SVG document safely.
#pragma once

#include <string>
#include <string_view>

namespace injplot {

// `text` as XML character data or attribute value: &, <, >, " and ' escaped; bytes that are
// not valid UTF-8, and control characters, which XML 1.0 cannot carry, become U+FFFD.
std::string xml_escaped(std::string_view text);

}  // namespace injplot
