// What one block of an injection file's lines holds, read apart from every other block.
#include "injplot/reading/block_summary.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "injplot/reading/injection_reader.h"

namespace injplot {

// Turns the lines of one block into a BlockSummary: positions, extents, field ranges, counts of
// values that are not finite and the first error met. clear_block_summary has to run before
// anything is counted, since it sizes the per-field vectors that the counting indexes.
// summarise_block then splits the text at line feeds, hands each line to the RecordParser and adds
// up the records itself, while count_record serves a caller that has parsed its record already.
// Both keep a point with a coordinate that is not finite in positions but leave it out of the
// extents.
void clear_block_summary(BlockSummary& summary, std::size_t fields) {
  summary.lines = 0;
  summary.records = 0;
  summary.error_line = 0;
  summary.error.clear();
  summary.positions.clear();
  summary.extents = Extents{};
  summary.field_ranges.assign(fields, Range{});
  summary.non_finite.assign(fields, 0);
  summary.non_finite_points = 0;
  summary.end_line = 0;
  summary.first_record_line = 0;
  summary.labels.clear();
  summary.more_labels = false;
  summary.failure = nullptr;
}

// Needs one value per field of the layout and a summary cleared for that many fields. The caller
// raises `lines` before the call, because the first record takes its line number from there.
void count_record(BlockSummary& summary, const FieldLayout& layout, const std::vector<double>& values, bool fields) {
  if (summary.records++ == 0) summary.first_record_line = summary.lines;
  if (fields) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (std::isfinite(values[i])) {
        summary.field_ranges[i].add(values[i]);
      } else {
        ++summary.non_finite[i];
      }
    }
  }
  const Point p{values[layout.coordinate[0]], values[layout.coordinate[1]], values[layout.coordinate[2]]};
  summary.positions.push_back(
      {p, layout.mass_flow ? values[*layout.mass_flow] : 1.0, layout.diameter ? values[*layout.diameter] : 0.0});
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
    ++summary.non_finite_points;
    return;
  }
  for (int axis = 0; axis < 3; ++axis) summary.extents[axis].add(p[axis]);
}

void summarise_block(const TextBlock& block, const FieldLayout& layout, RecordParser& parser, BlockSummary& summary,
                     bool with_fields) {
  const std::size_t fields = layout.names.size();
  clear_block_summary(summary, fields);
  try {
    if (block.too_long) {
      summary.lines = 1;
      summary.error_line = 1;
      summary.error = too_long_message(std::string_view(block.bytes.data(), block.bytes.size()));
      return;
    }
    const std::string_view text(block.bytes.data(), block.bytes.size());
    const std::vector<double>& values = parser.values();
    // A field the parser says did not change keeps its value, and so the block's range of it;
    // of those, only a value that is not finite counts again.
    std::vector<char> not_finite(fields, 0);
    std::size_t not_finite_fields = 0;
    // The ranges start empty in each block, so its first record counts every field, even those the
    // parser reports as unchanged.
    bool first = true;
    const auto count = [&](std::size_t i) {
      const bool finite = std::isfinite(values[i]);
      if (finite) {
        summary.field_ranges[i].add(values[i]);
      } else {
        ++summary.non_finite[i];
      }
      // The difference is 1, 0 or -1, and -1 turned into std::size_t wraps round so that adding it
      // takes exactly one off. A field going from NaN to 2.5 gives 0 - 1, and a count of 3 falls
      // to 2. The flag is set only afterwards, as this line needs the old one.
      not_finite_fields += (finite ? 0 : 1) - (not_finite[i] != 0 ? 1 : 0);
      not_finite[i] = finite ? 0 : 1;
    };
    const auto count_fields = [&] {
      if (first || parser.all_changed()) {
        for (std::size_t i = 0; i < fields; ++i) count(i);
        first = false;
        return;
      }
      const std::vector<std::size_t>& changed = parser.changed();
      if (not_finite_fields > 0) {
        for (std::size_t i = 0; i < fields; ++i) {
          // Changed fields are passed over here because the loop below counts them; counting them
          // in both places would count a new NaN twice.
          if (not_finite[i] != 0 && std::find(changed.begin(), changed.end(), i) == changed.end()) {
            ++summary.non_finite[i];
          }
        }
      }
      for (std::size_t i : changed) count(i);
    };
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      const bool last = end == std::string_view::npos;
      // A last line without a line feed ends at text.size(); `start` then becomes size + 1, which
      // ends the loop.
      if (last) end = text.size();
      ++summary.lines;
      const RecordParser::Outcome outcome =
          parser.parse(text.substr(start, end - start), last && block.unterminated_end, summary.error);
      start = end + 1;
      if (outcome == RecordParser::Outcome::blank) continue;
      if (outcome == RecordParser::Outcome::damaged) {
        summary.error_line = summary.lines;
        return;
      }
      ++summary.records;
      if (with_fields) count_fields();
      const Point p{values[layout.coordinate[0]], values[layout.coordinate[1]], values[layout.coordinate[2]]};
      summary.positions.push_back(
          {p, layout.mass_flow ? values[*layout.mass_flow] : 1.0, layout.diameter ? values[*layout.diameter] : 0.0});
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
        ++summary.non_finite_points;
        continue;
      }
      for (int axis = 0; axis < 3; ++axis) summary.extents[axis].add(p[axis]);
    }
  } catch (...) {
    summary.failure = std::current_exception();
  }
}

}  // namespace injplot
