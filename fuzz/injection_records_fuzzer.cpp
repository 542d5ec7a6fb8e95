// Fuzz target: the body of an injection file, cut into blocks of lines and read record by record
// by injplot's reader (its line syntax, number syntax and record parser), checked against the
// plain model of the record syntax (injection_record_model.cpp).
//
// Input: one byte of set-up, then the file's body.
//   bits 0-3  the fields of a record: 3 to 12 (x, y, z and the solver's standard names)
//   bits 4-6  the block size: 16, 64, 256, 1000, 4096, 2^16, 2^18 or 7 bytes
//   bit 7     the blocks are read by one parser after another rather than by one alone
// Checked: each block's lines, records, the number of its damaged line and the positions and mass
// flows of its records; a record's values whatever line came before it (the parser keeps the
// last one); the numbers of a record as the model reads them, bit for bit; and the heap the
// reading holds, below 64 bytes a byte of the body plus four blocks and 64 KiB.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "allocation_meter.h"
#include "fuzz_check.h"
#include "injection_record_model.h"
#include "injplot/reading/block_summary.h"
#include "injplot/reading/field_layout.h"
#include "injplot/reading/record_parser.h"
#include "injplot/reading/text_blocks.h"

namespace fuzz {
namespace {

// The model's account of the lines of one block, against what summarise_block made of them.
void check_block(const injplot::BlockSummary& summary, std::string_view text, const injplot::FieldLayout& layout) {
  std::size_t lines = 0;
  std::size_t records = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lines;
    const ModelRecord model = model_record(line, layout.names.size());
    if (model.kind == ModelRecord::Kind::blank) continue;
    if (model.kind == ModelRecord::Kind::damaged) {
      if (summary.error_line != lines) {
        fail("line " + std::to_string(lines) + " " + shown(line) + " is damaged by the rules, the reader says " +
             (summary.error_line == 0 ? "nothing" : "line " + std::to_string(summary.error_line)));
      }
      require(!summary.error.empty(), "a damaged line without a message");
      require(summary.lines == lines && summary.records == records, "lines counted past a damaged one");
      return;
    }
    require(summary.error_line == 0 || summary.error_line > lines, "a good record taken for a damaged one");
    if (records >= summary.positions.size()) fail("record " + shown(line) + " is missing from the block");
    const injplot::PositionRecord& position = summary.positions[records];
    for (int axis = 0; axis < 3; ++axis) {
      if (!same_value(position.point[axis], model.values[layout.coordinate[axis]])) {
        fail("record " + shown(line) + ": coordinate " + std::to_string(axis) + " read as " +
             std::to_string(position.point[axis]) + ", by the rules " +
             std::to_string(model.values[layout.coordinate[axis]]));
      }
    }
    const double mass = layout.mass_flow ? model.values[*layout.mass_flow] : 1.0;
    if (!same_value(position.mass, mass)) fail("record " + shown(line) + ": its mass flow read otherwise");
    ++records;
  }
  require(summary.error_line == 0, "a damaged line the rules find sound");
  require(summary.lines == lines, "the block's lines miscounted");
  require(summary.records == records, "the block's records miscounted");
}

}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fuzz;
  if (size == 0) return 0;
  constexpr std::size_t block_sizes[] = {16, 64, 256, 1000, 4096, std::size_t{1} << 16, std::size_t{1} << 18, 7};
  const std::size_t fields = 3 + (data[0] & 15) % 10;
  const std::size_t block_size = block_sizes[(data[0] >> 4) & 7];
  const bool several_parsers = (data[0] & 0x80) != 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const injplot::FieldLayout layout = injplot::standard_layout(fields);

  std::istringstream in(body);
  injplot::BlockSource source(in, block_size, std::size_t{1} << 20);
  injplot::RecordParser first(layout);
  injplot::RecordParser second(layout);
  injplot::TextBlock block;
  injplot::BlockSummary summary;
  std::size_t taken = 0;
  for (int index = 0;; ++index) {
    bool more = false;
    {
      const AllocationMeter meter;
      more = source.next(block);
      if (!more) break;
      injplot::RecordParser& parser = several_parsers && index % 2 == 1 ? second : first;
      injplot::summarise_block(block, layout, parser, summary);
      const std::int64_t bound =
          64 * static_cast<std::int64_t>(block.bytes.size()) + 4 * static_cast<std::int64_t>(block_size) + 65536;
      if (meter.peak_bytes() > bound) {
        fail("the reading held " + std::to_string(meter.peak_bytes()) + " bytes for a block of " +
             std::to_string(block.bytes.size()));
      }
    }
    require(!block.too_long, "a line the source should have passed is too long");
    require(summary.failure == nullptr, "the block's reading failed");
    const std::string_view text(block.bytes.data(), block.bytes.size());
    check_block(summary, text, layout);
    taken += block.bytes.size();
    if (summary.error_line != 0) break;
    // The bytes come out whole and in order.
    require(body.compare(taken - block.bytes.size(), block.bytes.size(), text) == 0, "a block's bytes altered");
  }
  if (summary.error_line == 0) require(taken == body.size(), "bytes of the body were lost between blocks");

  // Each line alone, read by a fresh parser, gives what it gave after the lines before it.
  injplot::RecordParser seasoned(layout);
  for (std::size_t start = 0; start < body.size();) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    const std::string_view line(body.data() + start, end - start);
    start = end + 1;
    std::string alone_error;
    std::string after_error;
    injplot::RecordParser single(layout);
    const auto alone = single.parse(line, false, alone_error);
    const auto after = seasoned.parse(line, false, after_error);
    require(alone == after, "a line read otherwise after the lines before it");
    require(alone_error == after_error || alone != injplot::RecordParser::Outcome::damaged,
            "a line's message depends on the lines before it");
    if (alone == injplot::RecordParser::Outcome::record) {
      for (std::size_t i = 0; i < fields; ++i) {
        require(same_value(single.values()[i], seasoned.values()[i]), "a value depends on the lines before it");
      }
    }
  }
  return 0;
}
