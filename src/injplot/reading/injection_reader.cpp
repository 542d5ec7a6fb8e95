// Opening an injection file, reading its header, and handing out its body in blocks of lines.
#include "injplot/reading/injection_reader.h"

#include <algorithm>

#include "injplot/reading/block_summary.h"
#include "injplot/reading/line_syntax.h"
#include "injplot/reading/number_syntax.h"
#include "injplot/reading/record_parser.h"

namespace injplot {

namespace {

// Opens an injection file, settles its field layout from the first line that is not blank, and
// hands out the rest in blocks. The constructors run read_header, which leaves the body's first
// lines in pending_; next_block gives those out first and then reads on from file_. Blocks are
// summed up by an InjectionBlocks, which pairs the layout with a RecordParser of its own and
// refers to the reader's layout_, so the reader must outlive it.
class InjectionBlocks : public BlockReader {
 public:
  explicit InjectionBlocks(const FieldLayout& layout) : layout_(layout), parser_(layout) {}
  void summarise(const TextBlock& block, BlockSummary& summary, bool fields) override {
    summarise_block(block, layout_, parser_, summary, fields);
  }

 private:
  const FieldLayout& layout_;
  RecordParser parser_;
};

}  // namespace

std::string InputError::located_message() const {
  if (line_ == 0) return file_ + ": " + what();
  return file_ + ":" + std::to_string(line_) + ": " + what();
}

std::unique_ptr<BlockReader> InjectionReader::block_reader() const {
  return std::make_unique<InjectionBlocks>(layout_);
}

std::string too_long_message(std::string_view start) {
  LineTokens tokens;
  cut_line(start, tokens);
  // Recognises cut_line's message by its first six letters, so a change of that wording has to be
  // made here too.
  if (tokens.error.compare(0, 6, "binary") == 0) return tokens.error;
  return "line longer than " + std::to_string(longest_line) + " bytes";
}

InjectionReader::InjectionReader(const std::string& name, std::size_t block_size)
    : InjectionReader(open_text(name, block_size, longest_line)) {}

InjectionReader::InjectionReader(OpenedText file) : file_(std::move(file)) { read_header(); }

void InjectionReader::fail(std::size_t line, const std::string& message) const {
  throw InputError(file_.name, line, message);
}

void InjectionReader::read_header() {
  // Step 1: the first line that is not blank is the header, or the first record of a file
  // without one.
  LineTokens tokens;
  std::size_t line_number = file_.blank_lines;
  std::size_t line_start = 0;
  std::string_view line;
  for (bool found = false; !found;) {
    if (!file_.next(pending_)) fail(0, "empty file: no header and no records");
    if (pending_.too_long) {
      fail(line_number + 1, too_long_message(std::string_view(pending_.bytes.data(), pending_.bytes.size())));
    }
    const std::string_view text(pending_.bytes.data(), pending_.bytes.size());
    for (std::size_t start = 0; start < text.size() && !found;) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      line = text.substr(start, end - start);
      ++line_number;
      line_start = start;
      // line_start moves along with the mark, so that a body starting at this line, in a file
      // without header, does not begin with it.
      if (line_number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") {
        line.remove_prefix(3);
        line_start += 3;
      }
      cut_line(line, tokens);
      found = !tokens.blank;
      start = end + 1;
    }
    pending_given_ = false;
  }
  if (!tokens.error.empty()) fail(line_number, tokens.error);
  if (tokens.unclosed) fail(line_number, "missing ')' at the end of the header");

  // Step 2: a header of names, or a record that stands in for one.
  bool all_numbers = !tokens.tokens.empty();
  for (std::string_view token : tokens.tokens) {
    double ignored = 0.0;
    if (parse_number(token, ignored) != NumberStatus::ok) all_numbers = false;
  }
  // The first byte after the header's line feed. With a byte-order mark and "x y z", line_start is
  // 3 and the length 5, so the body starts at 9.
  std::size_t body_start = line_start + line.size() + 1;
  if (all_numbers) {
    if (tokens.tokens.size() < 3) fail(line_number, "a record needs at least the three coordinates x, y and z");
    layout_ = standard_layout(tokens.tokens.size());
    body_start = line_start;
    --line_number;
  } else {
    if (tokens.tokens.empty()) fail(line_number, "the header names no fields");
    const std::string message = layout_from_header(tokens.tokens, layout_);
    if (!message.empty()) fail(line_number, message);
  }
  header_lines_ = line_number;
  // A header that ends the file without a line feed puts body_start one past the end, which the
  // erase below could not take.
  body_start = std::min(body_start, pending_.bytes.size());
  // Comes last because `line` and the tokens are views into these bytes.
  pending_.bytes.erase(pending_.bytes.begin(), pending_.bytes.begin() + static_cast<std::ptrdiff_t>(body_start));
}

bool InjectionReader::next_block(TextBlock& block) {
  if (!pending_given_ && &block != &pending_) {
    pending_given_ = true;
    if (!pending_.bytes.empty()) {
      // Swapping hands over the bytes without copying them, along with flags such as
      // unterminated_end. When the header used up all of pending_, the call goes on to file_
      // instead of returning an empty block.
      std::swap(block, pending_);
      return true;
    }
  }
  return file_.next(block);
}

}  // namespace injplot
