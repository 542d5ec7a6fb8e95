// Reading CSV tables with a header of column names, as injgen writes them, as files of records.
#include "injplot/reading/csv_table_reader.h"

#include <algorithm>
#include <array>

#include "injplot/reading/block_summary.h"
#include "injplot/reading/field_layout.h"
#include "injplot/reading/number_syntax.h"

namespace injplot {
namespace {

// Reads a CSV table in two stages. CsvTableReader takes the header line, has csv_columns turn it
// into a CsvColumns, and then hands out the body in blocks, extended where a quoted field runs
// past their end. A CsvBlocks made by block_reader turns such a block into a BlockSummary: it
// finds where each record ends, cuts it with split_record, stores the numbers in values_ and
// passes them to count_record, while injector names go to the list of labels. CsvField only views
// the text that was cut, so it must not outlive that text.
struct CsvField {
  std::string_view text;  // without its quotes; a doubled quote stays doubled
  bool quoted = false;
};

// Changes only A to Z, whatever the locale; other bytes, such as those of UTF-8 letters, stay as
// they are.
std::string lower_case(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// Keeps messages short: a text of 41 bytes is shown as its first 40 followed by three dots.
std::string quoted(std::string_view text) {
  constexpr std::size_t shown = 40;
  std::string quote(1, '\'');
  quote.append(text.substr(0, shown));
  quote.append(text.size() <= shown ? "'" : "...'");
  return quote;
}

// Cuts one record (its line end left off) into its fields; the empty string or the message.
std::string split_record(std::string_view record, std::vector<CsvField>& fields) {
  fields.clear();
  for (std::size_t at = 0;;) {
    CsvField field;
    if (at < record.size() && record[at] == '"') {
      field.quoted = true;
      const std::size_t start = ++at;
      for (;;) {
        const std::size_t quote = record.find('"', at);
        if (quote == std::string_view::npos) return "a quoted field is not closed";
        // Two quotes in a row stand for one inside the field, so the search goes on after the
        // pair. In "a""b" the quotes at 2 and 3 are passed over and the one at 5 closes the field,
        // whose text is a""b.
        if (quote + 1 < record.size() && record[quote + 1] == '"') {
          at = quote + 2;
          continue;
        }
        field.text = record.substr(start, quote - start);
        at = quote + 1;
        break;
      }
      if (at < record.size() && record[at] != ',') return "text after a quoted field's closing '\"'";
    } else {
      std::size_t end = record.find(',', at);
      if (end == std::string_view::npos) end = record.size();
      field.text = record.substr(at, end - at);
      if (field.text.find('"') != std::string_view::npos) {
        return "a '\"' inside field " + std::to_string(fields.size() + 1) + ", which is not quoted";
      }
      at = end;
    }
    fields.push_back(field);
    // The end is tested before the comma is stepped over, so a comma at the very end still opens
    // one more, empty field: 1,2, gives three fields. An empty record gives one.
    if (at >= record.size()) return "";
    ++at;  // the comma
  }
}

// Relies on split_record having let only doubled quotes through: after each quote it copies, it
// skips the next character, so a""b becomes a"b.
std::string unquoted(const CsvField& field) {
  std::string text(field.text);
  if (!field.quoted) return text;
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    plain += text[i];
    if (text[i] == '"') ++i;
  }
  return plain;
}

constexpr std::size_t longest_label = 256;

std::size_t quotes_in(const Bytes& bytes, std::size_t from = 0) {
  return static_cast<std::size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), '"'));
}

class CsvBlocks : public BlockReader {
 public:
  explicit CsvBlocks(const CsvColumns& columns) : columns_(columns), values_(columns.layout.names.size()) {}
  void summarise(const TextBlock& block, BlockSummary& summary, bool fields) override {
    clear_block_summary(summary, columns_.layout.names.size());
    try {
      if (block.too_long) {
        summary.lines = 1;
        summary.error_line = 1;
        summary.error = "a record longer than 1048576 bytes (a quoted field left open?)";
        return;
      }
      const std::string_view text(block.bytes.data(), block.bytes.size());
      for (std::size_t start = 0; start < text.size();) {
        // A record ends at the first line feed outside quotes.
        std::size_t end = start;
        // Only whether the count is odd matters: after an odd number of quotes a line feed belongs
        // to a quoted field. A record whose first line holds one quote and whose second line holds
        // another is taken as a whole at two, and adds 2 to `lines`.
        std::size_t quotes = 0;
        const std::size_t first_line = summary.lines + 1;
        for (;;) {
          std::size_t line_end = text.find('\n', end);
          if (line_end == std::string_view::npos) line_end = text.size();
          quotes += static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(end),
                                                        text.begin() + static_cast<std::ptrdiff_t>(line_end), '"'));
          ++summary.lines;
          end = line_end;
          if (quotes % 2 == 0 || end == text.size()) break;
          ++end;
        }
        std::string_view record = text.substr(start, end - start);
        start = end + 1;
        if (quotes % 2 == 1) {
          // A quote left open, or one inside a field that is not quoted: the first line tells.
          summary.error_line = first_line;
          // Cutting the first line alone shows which of the two mistakes it was. The choice rests
          // on the words "not quoted" in split_record's message, so the two texts must change
          // together.
          summary.error = split_record(record.substr(0, record.find('\n')), cut_);
          if (summary.error.find("not quoted") == std::string::npos)
            summary.error = "the file ends inside a quoted field";
          return;
        }
        // Only the carriage return before the record's own line end goes; those inside a quoted
        // field stay part of its text.
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        if (record.find_first_not_of(" \t") == std::string_view::npos) continue;
        summary.error = read_record(record, summary);
        if (!summary.error.empty()) {
          summary.error_line = first_line;
          return;
        }
        count_record(summary, columns_.layout, values_, fields);
      }
    } catch (...) {
      summary.failure = std::current_exception();
    }
  }

 private:
  std::string read_record(std::string_view record, BlockSummary& summary) {
    std::string error = split_record(record, cut_);
    if (!error.empty()) return error;
    // With the counts equal, columns_.field[k] is in range, and a record read to its end has
    // overwritten every entry of values_, so no number of the record before is left in it.
    if (cut_.size() != columns_.field.size()) {
      return "expected " + std::to_string(columns_.field.size()) + " fields as the header names, found " +
             std::to_string(cut_.size());
    }
    for (std::size_t k = 0; k < cut_.size(); ++k) {
      const std::size_t field = columns_.field[k];
      if (field == CsvColumns::label) {
        note_label(cut_[k], summary);
        continue;
      }
      const std::string& name = columns_.layout.names[field];
      std::string_view text = cut_[k].text;
      while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
      while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
      if (text.empty()) return "field " + std::to_string(k + 1) + " (" + name + ") is empty";
      // parse_number runs only on text that parse_plain_number refuses, and its status then picks
      // the message.
      const NumberStatus status =
          parse_plain_number(text, values_[field]) ? NumberStatus::ok : parse_number(text, values_[field]);
      if (status == NumberStatus::not_a_number) {
        return "field " + std::to_string(k + 1) + " (" + name + "): " + quoted(text) + " is not a number";
      }
      if (status == NumberStatus::out_of_range) {
        return "field " + std::to_string(k + 1) + " (" + name + "): " + quoted(text) + " is out of range";
      }
    }
    return "";
  }

  // Labels come in runs (an injector's streams one after another): only a new one is looked up.
  void note_label(const CsvField& field, BlockSummary& summary) {
    if (have_last_ && field.quoted == last_quoted_ && field.text == last_) return;
    last_.assign(field.text);
    last_quoted_ = field.quoted;
    have_last_ = true;
    std::string label = unquoted(field);
    // Names are told apart by their first bytes, so that a file of long names holds little.
    if (label.size() > longest_label) label.resize(longest_label);
    if (std::find(summary.labels.begin(), summary.labels.end(), label) != summary.labels.end()) return;
    // Tested after the search, so a label already listed does not set more_labels when the list is
    // full; it takes a new one after the 1000th.
    if (summary.labels.size() == most_labels) {
      summary.more_labels = true;
      return;
    }
    summary.labels.push_back(std::move(label));
  }

  const CsvColumns& columns_;
  std::vector<double> values_;
  std::vector<CsvField> cut_;
  std::string last_;
  bool last_quoted_ = false;
  bool have_last_ = false;
};

}  // namespace

std::string csv_columns(std::string_view header, CsvColumns& columns) {
  columns = CsvColumns{};
  std::vector<CsvField> fields;
  std::string error = split_record(header, fields);
  if (!error.empty()) return "the header: " + error;
  bool label_found = false;
  std::vector<std::string> lowered;
  // No index can reach this value, so it marks a coordinate not found yet, which 0 could not do.
  constexpr std::size_t missing = static_cast<std::size_t>(-1);
  std::array<std::size_t, 3> coordinate{missing, missing, missing};
  for (const CsvField& field : fields) {
    std::string name = unquoted(field);
    // "x (m)": the unit is left off.
    const std::size_t unit = name.rfind(" (");
    // Requiring unit > 0 keeps a name that would otherwise be erased whole. Since the unit goes
    // before names are compared, "x (m)" and "x (mm)" count as the same column given twice.
    if (unit != std::string::npos && unit > 0 && name.back() == ')') name.erase(unit);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
    if (name.empty()) return "the header: column " + std::to_string(lowered.size() + 1) + " has no name";
    const std::string lower = lower_case(name);
    if (std::find(lowered.begin(), lowered.end(), lower) != lowered.end()) {
      return "the header names the column " + name + " twice";
    }
    lowered.push_back(lower);
    if (lower == "injector" && !label_found) {
      label_found = true;
      columns.field.push_back(CsvColumns::label);
      continue;
    }
    // The label takes no place among the values, so a field's index can differ from its column's.
    // The header injector,x,y,z gives `field` the entries label, 0, 1, 2 and `names` just x, y and
    // z.
    const std::size_t index = columns.layout.names.size();
    columns.field.push_back(index);
    columns.layout.names.push_back(name);
    if (lower.size() == 1 && lower[0] >= 'x' && lower[0] <= 'z') coordinate[lower[0] - 'x'] = index;
    // The first column that fits is taken; a later one, say mass_flow after mdot, stays an
    // ordinary number field.
    if ((lower == "mdot" || names_mass_flow(lower)) && !columns.layout.mass_flow) columns.layout.mass_flow = index;
    if (names_diameter(lower) && !columns.layout.diameter) columns.layout.diameter = index;
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (coordinate[axis] == missing) {
      return std::string("the header names no column ") + static_cast<char>('x' + axis) +
             " (a CSV table needs x, y and z)";
    }
  }
  // Set only once all three are found. After an error text `columns` is half filled and must not
  // be used.
  columns.layout.coordinate = coordinate;
  return "";
}

// cursor_ is built from file_, which works because the class declares file_ first.
CsvTableReader::CsvTableReader(OpenedText file) : file_(std::move(file)) {
  // The header is the first line that is not blank, as the format was told by.
  std::string_view line;
  do {
    if (!cursor_.next(line)) throw InputError(file_.name, 0, "empty file: no header and no records");
    if (cursor_.lines() == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  } while (line.find_first_not_of(" \t\r\f\v") == std::string_view::npos);
  // Left in place, the carriage return would hide the ')' of a unit in the last column, or count
  // as text after a closing quote.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string error = csv_columns(line, columns_);
  if (!error.empty()) throw InputError(file_.name, cursor_.lines(), error);
  header_lines_ = cursor_.lines();
}

bool CsvTableReader::next_raw_block(TextBlock& block) {
  // What the cursor holds after the header line must come before file_'s next block, or records
  // would be lost or out of order. The flag is set first, so this is asked for once, even when
  // nothing is left.
  if (!rest_given_) {
    rest_given_ = true;
    if (cursor_.rest(block)) return true;
  }
  return file_.next(block);
}

bool CsvTableReader::next_block(TextBlock& block) {
  if (!next_raw_block(block)) return false;
  // A block that ends inside quotes (an odd count of them, as each block begins outside) is
  // joined with the next ones until the record is whole.
  std::size_t quotes = quotes_in(block.bytes);
  // Bounds what one open quote can pull into memory: the first block plus longest_line bytes.
  // Going over it marks the block too_long, which ends the joining and makes CsvBlocks report an
  // error instead of records.
  const std::size_t limit = block.bytes.size() + file_.longest_line;
  while (quotes % 2 == 1 && !block.unterminated_end && !block.too_long) {
    if (!file_.next(more_)) break;
    const std::size_t held = block.bytes.size();
    block.bytes.insert(block.bytes.end(), more_.bytes.begin(), more_.bytes.end());
    block.unterminated_end = more_.unterminated_end;
    if (more_.too_long || block.bytes.size() > limit) block.too_long = true;
    // Counts only the bytes just added. A block with 3 quotes joined with one holding 1 comes to
    // 4, and the loop ends.
    quotes += quotes_in(block.bytes, held);
  }
  return true;
}

// Each call gives a reader with its own buffers, but all of them refer to columns_, so this object
// must outlive them.
std::unique_ptr<BlockReader> CsvTableReader::block_reader() const { return std::make_unique<CsvBlocks>(columns_); }

}  // namespace injplot
