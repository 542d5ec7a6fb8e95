// Reading OpenFOAM's look-up tables (kinematic and reacting) as files of records.
#include "injplot/reading/openfoam_table_reader.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "injplot/reading/block_summary.h"
#include "injplot/reading/number_syntax.h"

namespace injplot {
namespace {

// Reads an OpenFOAM look-up table in two stages that share one line cursor. The constructor works
// through the FoamFile dictionary, an optional row count and the opening parenthesis, then peeks
// at the first row to tell the kinematic form from the reacting one, and puts that row back.
// next_block then hands on what the cursor still holds before the file's further blocks, and the
// block readers turn the rows in them into records through TableLineReader, the same class that
// judged the first row. finish comes last, because the closing parenthesis and the row count can
// be checked only once the totals are known.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The line without a // comment (no number holds a slash) and its blanks at either end.
std::string_view without_comment(std::string_view line) {
  const std::size_t comment = line.find("//");
  return trimmed(comment == std::string_view::npos ? line : line.substr(0, comment));
}

// Keeps messages short: a token of 41 characters or more is shown as its first 40 followed by
// dots.
std::string quoted(std::string_view text) {
  constexpr std::size_t shown = 40;
  std::string quote(1, '\'');
  quote.append(text.substr(0, shown));
  quote.append(text.size() <= shown ? "'" : "...'");
  return quote;
}

constexpr const char* kinematic_form = "(x y z) (u v w) d rho mDot";
constexpr const char* reacting_form = "(x y z) (u v w) d rho mDot T cp (Ygas Yliquid Ysolid) (Yg...) (Yl...) (Ys...)";

// The groups of a row, each a list's length or -1 for a number standing alone.
constexpr std::array<int, 5> kinematic_groups{3, 3, -1, -1, -1};
// The fixed part of a reacting row: two vectors, five single numbers (d, rho, mDot, T, cp) and the
// list of three phase fractions.
constexpr std::array<int, 8> reacting_start{3, 3, -1, -1, -1, -1, -1, 3};
constexpr std::size_t reacting_groups = 11;  // the last three lists, of any length
// How many leading numbers of a row become record values, kinematic first. Kinematic is 3 + 3 + 3
// = 9, reacting is 3 + 3 + 5 + 3 = 14. These must agree with the number of names the header reader
// puts into the layout.
constexpr std::size_t kept_values[] = {9, 14};

const char* const kinematic_names[] = {"x", "y", "z", "u", "v", "w", "d", "rho", "mDot"};
const char* const reacting_names[] = {"T", "cp", "Ygas", "Yliquid", "Ysolid"};

// Compares the shape of a row, not its values. The row (0 0 0) (1 2 3) 1e-5 1000 0.1 gives the
// groups 3, 3, -1, -1, -1 and so is kinematic.
bool has_form(const std::vector<int>& groups, FileFormat kind) {
  if (kind == FileFormat::openfoam_kinematic) {
    // The four-iterator form of std::equal also compares the lengths, so a row with a group too
    // many or too few does not match.
    return std::equal(groups.begin(), groups.end(), kinematic_groups.begin(), kinematic_groups.end());
  }
  // The size is checked first because the comparison below reads eight groups without looking for
  // the end.
  if (groups.size() != reacting_groups) return false;
  if (!std::equal(reacting_start.begin(), reacting_start.end(), groups.begin())) return false;
  // An empty list counts as 0 and passes; a number standing alone is -1 and does not.
  return std::all_of(groups.begin() + reacting_start.size(), groups.end(), [](int n) { return n >= 0; });
}

// Cuts a row into its groups and numbers; the empty string or the message.
std::string cut_row(std::string_view row, std::vector<int>& groups, std::vector<double>& numbers) {
  groups.clear();
  numbers.clear();
  bool in_list = false;
  for (std::size_t at = 0; at < row.size();) {
    const char c = row[at];
    if (is_blank(c)) {
      ++at;
    } else if (c == '(') {
      if (in_list) return "a list inside a list: a row's lists hold numbers only";
      in_list = true;
      // A list starts at length 0 and grows with each number read before its closing parenthesis.
      groups.push_back(0);
      ++at;
    } else if (c == ')') {
      if (!in_list) return "a ')' that closes no list";
      in_list = false;
      ++at;
    } else {
      // A token also ends at a parenthesis, so lists may touch each other or a number: (1 2 3)(4 5
      // 6) needs no blank between. It holds at least one character here, so the loop always moves
      // on.
      std::size_t end = at;
      while (end < row.size() && !is_blank(row[end]) && row[end] != '(' && row[end] != ')') ++end;
      const std::string_view token = row.substr(at, end - at);
      double value = 0.0;
      // The fast path takes plain decimals and leaves value untouched when it declines; the full
      // parser then decides, and also accepts spellings such as 1.0D-5 or NaN.
      const NumberStatus status = parse_plain_number(token, value) ? NumberStatus::ok : parse_number(token, value);
      if (status == NumberStatus::not_a_number) return quoted(token) + " is not a number";
      if (status == NumberStatus::out_of_range) return quoted(token) + " is out of range";
      numbers.push_back(value);
      if (in_list) {
        ++groups.back();
      } else {
        groups.push_back(-1);
      }
      at = end;
    }
  }
  if (in_list) return "a torn row: a '(' is not closed on its line (each row stands on one line)";
  return "";
}

// Summarises one block at a time. The groups, numbers and values are buffers reused from row to
// row, so one object must not serve two blocks at once.
class TableBlocks : public BlockReader {
 public:
  explicit TableBlocks(const FieldLayout& layout, FileFormat kind) : layout_(layout), lines_(kind) {}
  void summarise(const TextBlock& block, BlockSummary& summary, bool fields) override {
    clear_block_summary(summary, layout_.names.size());
    try {
      if (block.too_long) {
        summary.lines = 1;
        summary.error_line = 1;
        summary.error = "a line longer than 1048576 bytes";
        return;
      }
      const std::string_view text(block.bytes.data(), block.bytes.size());
      // Line numbers in the summary count from 1 within this block, not within the file. A last
      // line without a line feed is still read.
      for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++summary.lines;
        const TableLine outcome = lines_.read(line, values_, summary.error);
        if (outcome == TableLine::blank) continue;
        // The first closing parenthesis only records its line. Reading goes on, so that blank
        // lines and comments may follow while a further row or parenthesis is reported.
        if (outcome == TableLine::end && summary.end_line == 0) {
          summary.end_line = summary.lines;
          continue;
        }
        if (outcome == TableLine::end) summary.error = "a second ')' after the end of the table's list";
        if (outcome == TableLine::row && summary.end_line != 0)
          summary.error = "a row after the end of the table's list";
        // Also reached for a damaged row, whose message read() has already put into summary.error.
        // Nothing after the first faulty line of the block is counted.
        if (!summary.error.empty()) {
          summary.error_line = summary.lines;
          return;
        }
        count_record(summary, layout_, values_, fields);
      }
    } catch (...) {
      // The exception is kept in the summary instead of leaving this function, so whoever takes
      // the summary has to look at failure.
      summary.failure = std::current_exception();
    }
  }

 private:
  // A reference to the table reader's own layout: the reader has to outlive this object.
  const FieldLayout& layout_;
  TableLineReader lines_;
  std::vector<double> values_;
};

}  // namespace

// Judges one line on its own, with no memory of earlier lines. values is set only for a row; error
// is written for a row (as empty) or a damaged line, and left alone for a blank line or the end of
// the list.
TableLine TableLineReader::read(std::string_view line, std::vector<double>& values, std::string& error) {
  const FileFormat kind = kind_;
  const std::string_view row = without_comment(line);
  if (row.empty()) return TableLine::blank;
  // Tested before cutting, since cut_row would report this parenthesis as closing no list.
  if (row == ")" || row == ");") return TableLine::end;
  error = cut_row(row, groups_, numbers_);
  if (!error.empty()) return TableLine::damaged;
  if (!has_form(groups_, kind)) {
    // The start of this message, "not a row", is what read_header looks for to tell a wrong shape
    // from a bad number or a torn row.
    error = kind == FileFormat::openfoam_kinematic
                ? std::string("not a row of a kinematic table: expected ") + kinematic_form
                : std::string("not a row of a reacting table: expected ") + reacting_form;
    return TableLine::damaged;
  }
  // has_form has already proved that at least this many numbers are present, so the range below
  // stays inside the vector. The three composition lists that end a reacting row are checked but
  // dropped.
  const std::size_t kept = kept_values[kind == FileFormat::openfoam_kinematic ? 0 : 1];
  values.assign(numbers_.begin(), numbers_.begin() + static_cast<std::ptrdiff_t>(kept));
  return TableLine::row;
}

OpenFoamTableReader::OpenFoamTableReader(OpenedText file) : file_(std::move(file)) { read_header(); }

// Leaves the cursor at the first line of the list that is neither blank nor a comment, so that the
// rows are read again as part of the body.
void OpenFoamTableReader::read_header() {
  // Throws on every call, so the code after a call relies on the condition it tested being false.
  const auto fail = [&](std::size_t line, const std::string& message) { throw InputError(file_.name, line, message); };
  // Step 1: comments, then the FoamFile dictionary, its entries one to a line or several.
  enum class Stage { before, name_read, entries, list_awaited } stage = Stage::before;
  bool in_comment = false;
  std::array<std::string, 4> entries;  // version, format, class, object
  const char* const required[] = {"version", "format", "class", "object"};
  std::string key;
  std::string value;
  bool in_value = false;
  std::string_view line;
  while (stage != Stage::list_awaited) {
    if (!cursor_.next(line)) {
      if (stage == Stage::before) fail(0, "empty file: no FoamFile header and no table");
      fail(cursor_.lines(), "the file ends inside the FoamFile header");
    }
    // The byte-order mark is still in the text here: open_text looks past it only when searching
    // for a filled line.
    if (cursor_.lines() == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    for (std::size_t at = 0; at < line.size() && stage != Stage::list_awaited;) {
      // in_comment lives outside the line loop, so a block comment may run over several lines.
      if (in_comment) {
        const std::size_t close = line.find("*/", at);
        if (close == std::string_view::npos) break;
        in_comment = false;
        at = close + 2;
        continue;
      }
      const char c = line[at];
      if (is_blank(c)) {
        ++at;
        continue;
      }
      if (line.compare(at, 2, "/*") == 0) {
        in_comment = true;
        at += 2;
        continue;
      }
      if (line.compare(at, 2, "//") == 0) break;
      std::size_t end = at + 1;
      // Braces and semicolons are tokens by themselves, so "version 2.0;" gives version, 2.0 and
      // the semicolon.
      if (c != '{' && c != '}' && c != ';') {
        while (end < line.size() && !is_blank(line[end]) && line[end] != '{' && line[end] != '}' && line[end] != ';' &&
               line.compare(end, 2, "//") != 0 && line.compare(end, 2, "/*") != 0)
          ++end;
      }
      const std::string_view token = line.substr(at, end - at);
      at = end;
      if (stage == Stage::before) {
        if (token != "FoamFile") {
          fail(cursor_.lines(),
               "no FoamFile header: an OpenFOAM table begins with its FoamFile dictionary, found " + quoted(token));
        }
        stage = Stage::name_read;
      } else if (stage == Stage::name_read) {
        if (token != "{") fail(cursor_.lines(), "expected '{' after FoamFile, found " + quoted(token));
        stage = Stage::entries;
      } else if (token == "}") {
        if (in_value) fail(cursor_.lines(), "the FoamFile entry '" + key + "' has no ';'");
        stage = Stage::list_awaited;
        // Step 2 starts with a fresh line from the cursor, so anything but a // comment after the
        // brace would be lost without this test.
        if (at < line.size() && !without_comment(line.substr(at)).empty()) {
          fail(cursor_.lines(), "text after the FoamFile header's '}' on its line");
        }
      } else if (token == "{") {
        fail(cursor_.lines(), "a dictionary inside the FoamFile header");
      } else if (token == ";") {
        if (!in_value) fail(cursor_.lines(), "a ';' without an entry in the FoamFile header");
        for (std::size_t k = 0; k < entries.size(); ++k) {
          // A single blank marks an entry that was given without a value, because an empty string
          // means below that the entry is absent. Keys other than the four are ignored, and a
          // repeated key replaces the earlier value.
          if (key == required[k]) entries[k] = value.empty() ? " " : value;
        }
        in_value = false;
      } else if (!in_value) {
        key.assign(token.substr(0, 64));
        value.clear();
        in_value = true;
      } else {
        // The words of a value are joined by one blank, whatever stood between them.
        if (!value.empty()) value += ' ';
        if (value.size() < 256) value.append(token.substr(0, 256));
      }
    }
  }
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (entries[k].empty()) {
      fail(cursor_.lines(), std::string("the FoamFile header has no '") + required[k] +
                                "' entry (version, format, class and object are required)");
    }
  }
  if (entries[1] != "ascii") fail(cursor_.lines(), "format " + entries[1] + ": only ascii tables are read");

  // Step 2: comments, an optional count of the rows, then "(" on a line of its own.
  for (bool opened = false; !opened;) {
    if (!cursor_.next(line)) fail(cursor_.lines(), "the file ends before the table's list, which opens with '('");
    std::string_view text = in_comment ? std::string_view{} : without_comment(line);
    if (in_comment) {
      const std::size_t close = line.find("*/");
      if (close == std::string_view::npos) continue;
      in_comment = false;
      text = without_comment(line.substr(close + 2));
    }
    if (text.substr(0, 2) == "/*") {
      const std::size_t close = text.find("*/");
      if (close == std::string_view::npos) {
        in_comment = true;
        continue;
      }
      text = trimmed(text.substr(close + 2));
    }
    if (text.empty()) continue;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // The count may share its line with the parenthesis: "12 (" and "12(" leave "(" for the test
    // below, while "12" alone goes on to the next line.
    if (digits > 0) {
      if (count_) fail(cursor_.lines(), "a second count of the table's rows");
      std::size_t count = 0;
      const auto [end, status] = std::from_chars(text.data(), text.data() + digits, count);
      if (status != std::errc{} || end != text.data() + digits) fail(cursor_.lines(), "the count of rows is too large");
      count_ = count;
      // Kept so that finish can point at the count when it disagrees with the rows.
      count_line_ = cursor_.lines();
      text = trimmed(text.substr(digits));
      if (text.empty()) continue;
    }
    if (text != "(") {
      fail(cursor_.lines(), "expected the table's list, '(' on a line of its own, found " + quoted(text));
    }
    opened = true;
  }
  header_lines_ = cursor_.lines();

  // Step 3: the kind, told by the first row; the lines up to it count as the header's.
  std::vector<double> values;
  std::string error;
  while (cursor_.next(line)) {
    const std::string_view row = without_comment(line);
    if (row.empty()) {
      header_lines_ = cursor_.lines();
      continue;
    }
    TableLineReader reacting(FileFormat::openfoam_reacting);
    TableLineReader kinematic(FileFormat::openfoam_kinematic);
    // A reacting row has 11 groups and a kinematic one 5, so no row fits both and the order of the
    // trials does not matter.
    if (reacting.read(line, values, error) == TableLine::row) {
      kind_ = FileFormat::openfoam_reacting;
    } else if (kinematic.read(line, values, error) == TableLine::damaged && error.rfind("not a row", 0) == 0) {
      fail(cursor_.lines(),
           std::string("not a row of a look-up table: expected ") + kinematic_form + ", or " + reacting_form);
    }
    cursor_.put_back();
    break;
  }
  // The names follow the order of the numbers in a row, the reacting ones after the shared nine.
  // Index 6 is d and index 8 is mDot in both kinds.
  layout_.names.assign(std::begin(kinematic_names), std::end(kinematic_names));
  if (kind_ == FileFormat::openfoam_reacting)
    layout_.names.insert(layout_.names.end(), std::begin(reacting_names), std::end(reacting_names));
  layout_.coordinate = {0, 1, 2};
  layout_.diameter = 6;
  layout_.mass_flow = 8;
}

bool OpenFoamTableReader::next_block(TextBlock& block) {
  if (!rest_given_) {
    rest_given_ = true;
    // The lines after the header sit in the block the cursor holds, so they must go out before the
    // file is asked for more. When nothing is left, the file's next block is returned at once.
    if (cursor_.rest(block)) return true;
  }
  return file_.next(block);
}

std::unique_ptr<BlockReader> OpenFoamTableReader::block_reader() const {
  return std::make_unique<TableBlocks>(layout_, kind_);
}

// A closed_at of 0 means that no closing parenthesis was met. This is tested first, so a file that
// was cut short is reported as such and not as a wrong count.
void OpenFoamTableReader::finish(std::size_t records, std::size_t lines, std::size_t closed_at) const {
  if (closed_at == 0) throw InputError(file_.name, lines, "the file ends inside the table's list: no ')' closes it");
  if (count_ && *count_ != records) {
    throw InputError(file_.name, count_line_,
                     "the list's count says " + std::to_string(*count_) + (*count_ == 1 ? " row" : " rows") +
                         ", the table holds " + std::to_string(records));
  }
}

}  // namespace injplot
