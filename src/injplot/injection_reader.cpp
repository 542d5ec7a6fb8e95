// Streaming an injection file record by record, with messages that name the file and line.
#include "injplot/injection_reader.h"

#include <cstring>
#include <filesystem>

#include "injplot/number_syntax.h"

namespace injplot {
namespace {

constexpr std::size_t block_size = 1 << 20;
// A line longer than this is no record of an injection file; it is refused rather than held.
constexpr std::size_t longest_line = 1 << 20;

// Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "'" + std::string(...).
std::string quoted_token(std::string_view token) {
  constexpr std::size_t shown = 40;
  std::string quoted(1, '\'');
  quoted.append(token.substr(0, shown));
  quoted.append(token.size() <= shown ? "'" : "...'");
  return quoted;
}

}  // namespace

std::string InputError::located_message() const {
  if (line_ == 0) return file_ + ": " + what();
  return file_ + ":" + std::to_string(line_) + ": " + what();
}

InjectionReader::InjectionReader(const std::string& name) : name_(name), buffer_(block_size + longest_line) {
  // Step 1: tell a missing file and a directory from a file that cannot be opened, so that each
  // gets a message of its own (an ifstream opens a directory and fails only when reading it).
  std::error_code error;
  const std::filesystem::path path(name);
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) throw InputError(name_, 0, "no such file");
  if (status.type() == std::filesystem::file_type::directory) {
    throw InputError(name_, 0, "is a directory, not an injection file");
  }
  in_.open(path, std::ios::binary);
  if (!in_) throw InputError(name_, 0, "cannot be opened for reading");

  // Step 2: the first line that is not blank is the header, or the first record of a file
  // without one.
  std::string_view line;
  for (;;) {
    if (!next_line(line)) throw InputError(name_, 0, "empty file: no header and no records");
    if (line_number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    cut_line(line, tokens_);
    if (!tokens_.blank) break;
  }
  if (!tokens_.error.empty()) fail(tokens_.error);
  if (tokens_.unclosed) fail("missing ')' at the end of the header");

  bool all_numbers = !tokens_.tokens.empty();
  for (std::string_view token : tokens_.tokens) {
    double ignored = 0.0;
    if (parse_number(token, ignored) != NumberStatus::ok) all_numbers = false;
  }
  if (all_numbers) {
    if (tokens_.tokens.size() < 3) fail("a record needs at least the three coordinates x, y and z");
    layout_ = standard_layout(tokens_.tokens.size());
    record_pending_ = true;
  } else {
    if (tokens_.tokens.empty()) fail("the header names no fields");
    const std::string message = layout_from_header(tokens_.tokens, layout_);
    if (!message.empty()) fail(message);
  }

  if (status.type() == std::filesystem::file_type::regular) {
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error) file_size_ = size;
  }
}

void InjectionReader::fail(const std::string& message) const { throw InputError(name_, line_number_, message); }

void InjectionReader::fill_buffer() {
  // Keep the unread part, then read a block behind it.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t room = std::min(block_size, buffer_.size() - end_);
  in_.read(buffer_.data() + end_, static_cast<std::streamsize>(room));
  end_ += static_cast<std::size_t>(in_.gcount());
  if (in_.bad()) throw InputError(name_, line_number_ + 1, "read error");
  if (in_.eof()) at_end_ = true;
}

bool InjectionReader::next_line(std::string_view& line) {
  std::size_t searched = begin_;  // the bytes before this hold no line feed
  for (;;) {
    const void* found = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
    if (found != nullptr) {
      const std::size_t line_end = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
      line = std::string_view(buffer_.data() + begin_, line_end - begin_);
      line_length_ = line.size();
      begin_ = line_end + 1;
      ++line_number_;
      return true;
    }
    if (at_end_) {
      if (begin_ == end_) return false;
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      line_length_ = line.size();
      begin_ = end_;
      ++line_number_;
      line_unterminated_ = true;
      return true;
    }
    if (end_ - begin_ >= longest_line) {
      ++line_number_;
      cut_line(std::string_view(buffer_.data() + begin_, end_ - begin_), tokens_);
      if (!tokens_.error.empty() && tokens_.error.compare(0, 6, "binary") == 0) fail(tokens_.error);
      fail("line longer than " + std::to_string(longest_line) + " bytes");
    }
    searched = end_ - begin_;
    fill_buffer();
  }
}

bool InjectionReader::next_record(std::vector<double>& values) {
  values.resize(layout_.names.size());
  if (record_pending_) {
    record_pending_ = false;
    read_values(values);
    return true;
  }
  std::string_view line;
  do {
    if (!next_line(line)) return false;
    cut_line(line, tokens_);
  } while (tokens_.blank);
  read_values(values);
  return true;
}

void InjectionReader::read_values(std::vector<double>& values) {
  if (!tokens_.error.empty()) fail(tokens_.error);
  if (estimated_records_ == 0 && file_size_ > 0) {
    estimated_records_ = static_cast<std::size_t>(file_size_ / (line_length_ + 1));
  }
  const std::size_t expected = layout_.names.size();
  const std::size_t found = tokens_.tokens.size();
  if (tokens_.unclosed) {
    if (line_unterminated_) {
      fail("the file ends inside this record (" + std::to_string(found) + " of " + std::to_string(expected) +
           " numbers, no closing ')')");
    }
    fail("missing ')' at the end of the record");
  }
  if (found != expected) {
    fail("expected " + std::to_string(expected) + " numbers, found " + std::to_string(found));
  }
  for (std::size_t i = 0; i < found; ++i) {
    const NumberStatus status = parse_number(tokens_.tokens[i], values[i]);
    if (status == NumberStatus::not_a_number) {
      fail("field " + std::to_string(i + 1) + " (" + layout_.names[i] + "): " + quoted_token(tokens_.tokens[i]) +
           " is not a number");
    }
    if (status == NumberStatus::out_of_range) {
      fail("field " + std::to_string(i + 1) + " (" + layout_.names[i] + "): " + quoted_token(tokens_.tokens[i]) +
           " is out of range");
    }
  }
}

}  // namespace injplot
