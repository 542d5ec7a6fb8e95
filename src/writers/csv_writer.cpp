// Writes the CSV file of a run's streams.
#include "writers/csv_writer.h"

#include <cstring>

#include "writers/number_text.h"

namespace writers {
namespace {

constexpr int position_slot_bits = 13;
constexpr int field_slot_bits = 10;

char* append(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

}  // namespace

std::string csv_field(std::string_view name) {
  if (name.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(name);
  std::string field = "\"";
  for (const char c : name) {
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
  for (const pipeline::InjectorInfo& injector : injectors) names_.push_back(csv_field(injector.name) + ",");
  std::string header(csv_header);
  header += '\n';
  sink_.write(header);
}

void CsvWriter::write(const pipeline::StreamBlock& block) {
  const std::string& name = names_[block.injector];
  const std::size_t room = name.size() + 9 * (longest_number_text + 1);
  for (std::size_t i = 0; i < block.count; ++i) {
    char* const row = sink_.room(room);
    char* at = append(row, name);
    at = append(at, x_.text(block.x[i]));
    *at++ = ',';
    at = append(at, y_.text(block.y[i]));
    *at++ = ',';
    at = append(at, z_.text(block.z[i]));
    *at++ = ',';
    at = append(at, u_.text(block.u[i]));
    *at++ = ',';
    at = append(at, v_.text(block.v[i]));
    *at++ = ',';
    at = append(at, w_.text(block.w[i]));
    *at++ = ',';
    at = append(at, diameter_.text(block.diameter[i]));
    *at++ = ',';
    at = append(at, temperature_.text(block.temperature[i]));
    *at++ = ',';
    at = append(at, mass_flow_.text(block.mass_flow[i]));
    *at++ = '\n';
    sink_.commit(static_cast<std::size_t>(at - row));
  }
}

}  // namespace writers
