// A second, deliberately plain account of cutting records and of the three read statements,
// written from their rules, against which the reader fuzz target checks the real reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_byte_source.h"
#include "textio/input/read_status.h"

namespace fuzz {

// The records an input is cut into, and what a request beyond the last of them meets.
struct ModelInput {
  std::vector<std::string> records;
  textio::ReadStatus end;  // end_of_file (with the platform's code, if any) or refused
};

// Lines end at a line feed, one carriage return before it dropped; a last line without a line
// feed is a record unless the input ends in a refusal; a record of the single byte 0x1A ends the
// input there.
ModelInput model_records(std::string_view bytes, InputEnding ending);

// What a statement makes of the records that follow the channel's position.
struct ModelOutcome {
  enum class Kind {
    needs_more,  // the records run out before the statement ends: the reader must meet the end
    failed,      // a syntax or conversion failure
    kept,        // a null value or a slash: the item keeps its value
    stored,
  };
  Kind kind = Kind::needs_more;
  textio::ReadFailure failure = textio::ReadFailure::none;  // for failed
  std::size_t records_used = 0;                             // for failed, kept and stored

  // For stored, by item kind. An integer item read from a real form may take any of the listed
  // values: the rounding of the text to double precision may go either way for a text within
  // one unit of an integer.
  std::vector<std::int32_t> integers;
  // A value at the edge of double precision, which a rounding either way may keep or overflow:
  // the reader may store one of `integers` or fail with a conversion failure.
  bool or_conversion_failure = false;
  std::uint32_t real_bits = 0;
  std::string text;  // exactly the item's length
};

using RecordView = std::span<const std::string>;

ModelOutcome model_integer_statement(RecordView records);
ModelOutcome model_real_statement(RecordView records);
ModelOutcome model_text_statement(RecordView records, std::size_t length);

}  // namespace fuzz
