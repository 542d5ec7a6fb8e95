// Writing a file so that it is either wholly new or left as it was, never half written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace injplot {

// Writes `bytes` to a new file beside `target` (same directory, a name of its own that no
// other file has), then renames it onto `target`, which replaces an existing file in one step.
// A symbolic link is followed: the file it names is replaced, the link stays. Returns an
// error text (empty on success); on failure the new file is removed and `target` is untouched.
std::string replace_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace injplot
