// A file of records opened for reading, its first lines read, so that its format can be told.
#include "injplot/reading/opened_text.h"

#include <algorithm>
#include <filesystem>
#include <ios>

#include "injplot/reading/injection_reader.h"
#include "injplot/reading/record_file.h"

namespace injplot {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

bool OpenedText::next(TextBlock& block) {
  if (!first_taken) {
    first_taken = true;
    if (!first.bytes.empty()) {
      std::swap(block, first);
      return true;
    }
  }
  try {
    return source->next(block);
  } catch (const std::ios_base::failure&) {
    throw InputError(name, 0, "read error");
  }
}

OpenedText open_text(const std::string& name, std::size_t block_size, std::size_t longest_line) {
  // Tell a missing file and a directory from a file that cannot be opened, so that each gets a
  // message of its own (an ifstream opens a directory and fails only when reading it).
  std::error_code error;
  const std::filesystem::path path(name);
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) throw InputError(name, 0, "no such file");
  if (status.type() == std::filesystem::file_type::directory) {
    throw InputError(name, 0, "is a directory, not an injection file");
  }
  OpenedText file;
  file.name = name;
  file.longest_line = longest_line;
  file.in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file.in) throw InputError(name, 0, "cannot be opened for reading");
  file.source = std::make_unique<BlockSource>(*file.in, block_size, longest_line);
  try {
    while (file.source->next(file.first)) {
      const Bytes& bytes = file.first.bytes;
      if (file.first.too_long || !std::all_of(bytes.begin(), bytes.end(), is_blank)) {
        // A first block of a byte-order mark and blanks tells no format: the blocks after it are
        // taken into it until a line holds more, so that the format is told whatever the size
        // of the blocks.
        while (!file.first.too_long && !file.first.unterminated_end &&
               first_filled_line(std::string_view(bytes.data(), bytes.size())).empty()) {
          TextBlock more;
          if (!file.source->next(more)) break;
          file.first.bytes.insert(file.first.bytes.end(), more.bytes.begin(), more.bytes.end());
          file.first.unterminated_end = more.unterminated_end;
          file.first.too_long = more.too_long;
        }
        return file;
      }
      file.blank_lines += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    }
  } catch (const std::ios_base::failure&) {
    throw InputError(name, 0, "read error");
  }
  file.first.bytes.clear();
  return file;
}

std::string_view first_filled_line(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    if (!line.empty()) return line;
    start = end + 1;
  }
  return {};
}

bool LineCursor::next(std::string_view& line) {
  if (!started_) {
    started_ = true;
    lines_ = file_.blank_lines;
  }
  while (at_ >= held_.bytes.size()) {
    if (!file_.next(held_)) return false;
    at_ = 0;
    if (held_.too_long) {
      throw InputError(file_.name, lines_ + 1,
                       too_long_message(std::string_view(held_.bytes.data(), held_.bytes.size())));
    }
  }
  const std::string_view text(held_.bytes.data(), held_.bytes.size());
  std::size_t end = text.find('\n', at_);
  const std::size_t next_start = end == std::string_view::npos ? text.size() : end + 1;
  if (end == std::string_view::npos) end = text.size();
  line = text.substr(at_, end - at_);
  last_start_ = at_;
  at_ = next_start;
  ++lines_;
  return true;
}

bool LineCursor::rest(TextBlock& block) {
  if (at_ >= held_.bytes.size()) return false;
  block.bytes.assign(held_.bytes.begin() + static_cast<std::ptrdiff_t>(at_), held_.bytes.end());
  block.unterminated_end = held_.unterminated_end;
  block.too_long = false;
  at_ = held_.bytes.size();
  return true;
}

}  // namespace injplot
