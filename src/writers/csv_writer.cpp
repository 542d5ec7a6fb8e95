// Writes the CSV file of a run's streams.
#include "writers/csv_writer.h"

#include <algorithm>
#include <cstring>

#include "writers/number_text.h"

namespace writers {
namespace {

// Turns blocks of streams into CSV rows. begin must come first: it prepares the injector names,
// sizes the row buffer and writes the header; write then adds one row per stream, and finish
// flushes the buffer. Each column keeps its own table of rendered texts, so a repeated value is
// usually copied instead of formatted again.
constexpr int position_slot_bits = 13;
constexpr int field_slot_bits = 10;

}  // namespace

std::string csv_field(std::string_view name) {
  if (name.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(name);
  std::string field = "\"";
  for (const char c : name) {
    // An inner quote is doubled: a"b becomes "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

CsvWriter::CsvWriter(pipeline::ByteSink& sink, const CsvSettings& settings)
    : sink_(sink),
      x_(NumberStyle::csv, settings.digits, position_slot_bits),
      y_(NumberStyle::csv, settings.digits, position_slot_bits),
      z_(NumberStyle::csv, settings.digits, position_slot_bits),
      u_(NumberStyle::csv, settings.digits, field_slot_bits),
      v_(NumberStyle::csv, settings.digits, field_slot_bits),
      w_(NumberStyle::csv, settings.digits, field_slot_bits),
      diameter_(NumberStyle::csv, settings.digits, field_slot_bits),
      temperature_(NumberStyle::csv, settings.digits, field_slot_bits),
      mass_flow_(NumberStyle::csv, settings.digits, field_slot_bits) {}

void CsvWriter::begin(std::span<const pipeline::InjectorInfo> injectors) {
  names_.clear();
  std::size_t longest_name = 0;
  for (const pipeline::InjectorInfo& injector : injectors) {
    names_.emplace_back(csv_field(injector.name) + ",");
    longest_name = std::max(longest_name, names_.back().view().size());
  }
  // The numbers, their commas and append_text's overrun.
  longest_row_ = longest_name + 10 * (longest_number_text + 1) + 16;
  rows_ = std::make_unique<RowBuffer>(sink_, longest_row_);
  std::string header(csv_header);
  header += '\n';
  std::memcpy(rows_->room(header.size()), header.data(), header.size());
  rows_->commit(header.size());
}

void CsvWriter::finish() {
  // Without a begin there is no buffer, and nothing to flush.
  if (rows_) rows_->flush();
}

void CsvWriter::write(const pipeline::StreamBlock& block) {
  // The block's injector is an index into the list given to begin, used unchecked.
  const std::string_view name = names_[block.injector].view();
  for (std::size_t i = 0; i < block.count; ++i) {
    // Room is taken for the longest possible row, since the length is known only once the row is
    // made; the commit below passes on just the bytes used.
    char* const row = rows_->room(longest_row_);
    char* at = append_text(row, name);
    at = append_text(at, x_.text(block.x[i]));
    *at++ = ',';
    at = append_text(at, y_.text(block.y[i]));
    *at++ = ',';
    at = append_text(at, z_.text(block.z[i]));
    *at++ = ',';
    at = append_text(at, u_.text(block.u[i]));
    *at++ = ',';
    at = append_text(at, v_.text(block.v[i]));
    *at++ = ',';
    at = append_text(at, w_.text(block.w[i]));
    *at++ = ',';
    at = append_text(at, diameter_.text(block.diameter[i]));
    *at++ = ',';
    at = append_text(at, temperature_.text(block.temperature[i]));
    *at++ = ',';
    at = append_text(at, mass_flow_.text(block.mass_flow[i]));
    *at++ = '\n';
    rows_->commit(static_cast<std::size_t>(at - row));
  }
}

}  // namespace writers
