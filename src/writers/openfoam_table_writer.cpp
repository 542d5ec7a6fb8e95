// Writes an OpenFOAM look-up table: the header, then each stream as its planned rows.
#include "writers/openfoam_table_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "writers/number_text.h"

namespace writers {
namespace {

constexpr int position_slot_bits = 13;  // the distinct coordinates of a grid line of 10^7 points
constexpr int field_slot_bits = 10;

// The most bytes a row's numbers, their brackets and append_text's overrun take, beside an
// injector's own texts.
constexpr std::size_t row_room = 10 * longest_number_text + 32;

// The text is written into the local buffer while the constructor's arguments are evaluated, so
// the string is built from finished characters.
std::string e_notation(double value, int digits) {
  char text[longest_number_text];
  return std::string(text, write_e_notation(text, value, digits));
}

// The texts one after another (operator+ over many strings trips a false -Wrestrict of g++ 12).
std::string joined(std::initializer_list<std::string_view> texts) {
  std::string text;
  for (const std::string_view part : texts) text.append(part);
  return text;
}

// The values stand in the order of the species list, the order in which species_names puts the
// names in the header, so a reader can match value to name by position. An empty list gives "()",
// which keeps the brackets of the row in place.
std::string fraction_list(const pipeline::SpeciesFractions& species, int digits) {
  std::string list = "(";
  for (std::size_t i = 0; i < species.size(); ++i) {
    if (i > 0) list += ' ';
    list += e_notation(species[i].second, digits);
  }
  return list + ")";
}

std::string species_names(const pipeline::SpeciesFractions& species) {
  std::string names;
  for (const auto& [name, fraction] : species) names += (names.empty() ? "" : " ") + name;
  return names.empty() ? "none" : names;
}

// Whether the fields of stream i are all finite: a float is not when its magnitude's bit pattern
// is at least that of infinity.
bool finite_fields(const pipeline::StreamBlock& block, std::size_t i) {
  std::uint32_t largest = 0;
  for (const float value : {block.x[i], block.y[i], block.z[i], block.u[i], block.v[i], block.w[i], block.diameter[i],
                            block.temperature[i], block.mass_flow[i]}) {
    // The mask clears the sign bit, so minus infinity counts like plus infinity, and a NaN's
    // pattern lies above both. Taking the maximum of integers keeps a NaN from being lost as it
    // could be in float comparisons, and leaves one test for nine fields.
    largest = std::max(largest, std::bit_cast<std::uint32_t>(value) & 0x7fffffffu);
  }
  return largest < 0x7f800000u;
}

}  // namespace

// The allotment gets one entry per class of the plan, before the injectors are known; begin
// compares that number with theirs. Neither the allotment's carried totals nor the tally is reset
// by begin, so a writer makes one table.
OpenFoamTableWriter::OpenFoamTableWriter(pipeline::ByteSink& sink, const OpenFoamPlan& plan)
    : sink_(sink),
      plan_(plan),
      allotment_(plan.mass_per_row, plan.class_rows.size()),
      x_(NumberStyle::e_notation, plan.digits, position_slot_bits),
      y_(NumberStyle::e_notation, plan.digits, position_slot_bits),
      z_(NumberStyle::e_notation, plan.digits, position_slot_bits),
      u_(NumberStyle::e_notation, plan.digits, field_slot_bits),
      v_(NumberStyle::e_notation, plan.digits, field_slot_bits),
      w_(NumberStyle::e_notation, plan.digits, field_slot_bits),
      diameter_(NumberStyle::e_notation, plan.digits, field_slot_bits),
      mass_flow_(NumberStyle::e_notation, plan.digits, field_slot_bits),
      temperature_(NumberStyle::e_notation, plan.digits, field_slot_bits) {}

// Prepares all that is constant for an injector, so that write only formats the numbers that
// change from stream to stream, then puts the header into the buffer. It must run before write,
// which needs the texts, the stream counters and the row buffer made here.
void OpenFoamTableWriter::begin(std::span<const pipeline::InjectorInfo> injectors) {
  layout_.assign(injectors);
  injector_streams_.assign(injectors.size(), 0);
  class_rows_.assign(layout_.classes(), 0);
  if (layout_.classes() != plan_.class_rows.size()) note_mismatch("the injectors are not those of the plan");
  injector_texts_.clear();
  injector_names_.clear();
  std::size_t longest_tail = 0;
  for (const pipeline::InjectorInfo& injector : injectors) {
    InjectorTexts texts;
    const int digits = plan_.digits;
    // The blanks on both sides belong to the text, so write puts it between the diameter and the
    // mass flow without separators of its own.
    texts.density.assign(joined({" ", e_notation(injector.density.value_or(0), digits), " "}));
    if (plan_.kind == OpenFoamKind::reacting) {
      const pipeline::Composition composition = injector.composition.value_or(pipeline::Composition{});
      texts.tail = joined({" ", e_notation(injector.specific_heat.value_or(0), digits), " (",
                           e_notation(composition.gas, digits), " ", e_notation(composition.liquid, digits), " ",
                           e_notation(composition.solid, digits), ") ", fraction_list(composition.gas_species, digits),
                           " ", fraction_list(composition.liquid_species, digits), " ",
                           fraction_list(composition.solid_species, digits)});
    }
    // For the kinematic kind the tail is this line end alone, and write puts its own there; the
    // tail then counts only towards the longest row.
    texts.tail += '\n';
    longest_tail = std::max(longest_tail, texts.density.size + texts.tail.size());
    injector_texts_.push_back(std::move(texts));
    injector_names_.push_back(injector.name);
  }
  // One bound for the rows of all injectors: write asks for this much room before it knows a row's
  // length. The buffer can only be made now, because its capacity depends on the bound.
  longest_row_ = row_room + longest_tail;
  rows_ = std::make_unique<RowBuffer>(sink_, longest_row_);

  std::string header =
      "FoamFile\n{\n    version     2.0;\n    format      ascii;\n    class       dictionary;\n    object      " +
      plan_.input_file + ";\n}\n";
  if (plan_.kind == OpenFoamKind::kinematic) {
    header +=
        "// (x y z) (u v w) d rho mDot: position (m), velocity (m/s), diameter (m), density (kg/m^3), "
        "mass flow (kg/s)\n";
  } else {
    header +=
        "// (x y z) (u v w) d rho mDot T cp (Ygas Yliquid Ysolid) (Yg...) (Yl...) (Ys...): position (m), "
        "velocity (m/s), diameter (m), density (kg/m^3), mass flow (kg/s), temperature (K), cp (J/(kg K)), "
        "mass fractions of the phases and of their species\n";
    for (const pipeline::InjectorInfo& injector : injectors) {
      const pipeline::Composition composition = injector.composition.value_or(pipeline::Composition{});
      header += "// species of injector '" + injector.name + "': gas " + species_names(composition.gas_species) +
                "; liquid " + species_names(composition.liquid_species) + "; solid " +
                species_names(composition.solid_species) + "\n";
    }
  }
  header += "(\n";
  std::memcpy(rows_->room(header.size()), header.data(), header.size());
  rows_->commit(header.size());
}

// Only the first reason is kept, as later ones often follow from it. Writing goes on, so the
// caller has to look at the tally's mismatch after finish.
void OpenFoamTableWriter::note_mismatch(std::string why) {
  if (tally_.mismatch.empty()) tally_.mismatch = "OpenFOAM table: " + std::move(why);
}

void OpenFoamTableWriter::write(const pipeline::StreamBlock& block) {
  if (block.injector >= injector_texts_.size()) {
    note_mismatch("a stream names an injector that the run does not have");
    return;
  }
  const InjectorTexts& texts = injector_texts_[block.injector];
  // A reference, so the count goes on from one block of an injector to its next, and the class
  // walk starts where the last block ended: with 3 classes, stream 7 starts at offset 7 % 3 = 1.
  std::int64_t& stream = injector_streams_[block.injector];
  ClassLayout::Walk size_class_of(layout_, block.injector, stream);
  for (std::size_t i = 0; i < block.count; ++i, ++stream, ++size_class_of) {
    const std::size_t size_class = *size_class_of;
    const float mass_flow = block.mass_flow[i];
    // A refused stream gets no rows and is not counted, but the loop still advances the stream
    // number and the class, so the streams after it keep their own class.
    if (!finite_fields(block, i) || mass_flow < 0) {
      note_mismatch("injector '" + injector_names_[block.injector] + "', stream " + std::to_string(stream + 1) +
                    " holds a value that the plan's census did not");
      continue;
    }
    // Must be called once for each accepted stream in the census's order, since the result depends
    // on the class's total so far. With 1 kg/s per row, three streams of 0.4 bring the total to
    // 0.4, 0.8 and 1.2, which round to 0, 1 and 1, so they get 0, 1 and 0 rows.
    const std::int64_t rows = allotment_.rows(size_class, mass_flow);
    class_rows_[size_class] += rows;
    ++tally_.streams;
    if (rows == 0) {
      ++tally_.streams_without_row;
      continue;
    }
    // No rows so far means this is the first stream that has any; without that case the initial 0
    // would stay the minimum. The test needs the total from before this stream's rows are added.
    tally_.fewest_rows = tally_.rows == 0 ? rows : std::min(tally_.fewest_rows, rows);
    tally_.most_rows = std::max(tally_.most_rows, rows);
    tally_.rows += rows;

    char* const row = rows_->room(longest_row_);
    char* at = row;
    *at++ = '(';
    at = append_text(at, x_.text(block.x[i]));
    *at++ = ' ';
    at = append_text(at, y_.text(block.y[i]));
    *at++ = ' ';
    at = append_text(at, z_.text(block.z[i]));
    at = append_chars(at, ") (");
    at = append_text(at, u_.text(block.u[i]));
    *at++ = ' ';
    at = append_text(at, v_.text(block.v[i]));
    *at++ = ' ';
    at = append_text(at, w_.text(block.w[i]));
    at = append_chars(at, ") ");
    at = append_text(at, diameter_.text(block.diameter[i]));
    at = append_text(at, texts.density.view());
    // Divided in double and rounded once to float: a stream of 6 kg/s with 3 rows shows 2 in each.
    // A single row keeps the stream's value as it is.
    const float row_mass_flow =
        rows == 1 ? mass_flow : static_cast<float>(static_cast<double>(mass_flow) / static_cast<double>(rows));
    at = append_text(at, mass_flow_.text(row_mass_flow));
    if (plan_.kind == OpenFoamKind::reacting) {
      *at++ = ' ';
      at = append_text(at, temperature_.text(block.temperature[i]));
      // A plain copy, because append_text may read 16 bytes from its source and a std::string does
      // not promise that many.
      at = std::copy(texts.tail.begin(), texts.tail.end(), at);
    } else {
      *at++ = '\n';
    }
    const auto length = static_cast<std::size_t>(at - row);
    rows_->commit(length);
    // The first row is already committed, so rows - 1 copies remain, and none for a stream of one
    // row. Repeating the bytes saves formatting the same numbers again.
    rows_->repeat_last(length, rows - 1);
  }
}

std::string openfoam_table_summary(const OpenFoamPlan& plan, const OpenFoamTableTally& tally) {
  const auto count = [](std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::string text = count(tally.streams, "stream", "streams") + " as " + count(tally.rows, "row", "rows");
  if (tally.rows > 0) {
    // One number when all streams with rows have equally many, as in "(2 a stream)", otherwise a
    // range such as "(1 to 2 a stream)".
    text += " (" + std::to_string(tally.fewest_rows) +
            (tally.most_rows == tally.fewest_rows ? "" : " to " + std::to_string(tally.most_rows)) + " a stream)";
  }
  text += ", each size class's share of the mass within " + percent(plan.largest_share_error) +
          " of the design's (tolerance " + percent(plan.tolerance) + ")";
  if (tally.streams_without_row > 0) {
    text += tally.streams_without_row == 1
                ? "; 1 light stream has no row (its mass goes to the next stream of its class)"
                : "; " + std::to_string(tally.streams_without_row) +
                      " light streams have no row (their mass goes to the next streams of their class)";
  }
  return text;
}

// The buffered rows must reach the sink before the closing bracket, which bypasses the buffer. The
// number of streams is compared first, since a missing stream explains differing class rows better
// than the rows themselves do.
void OpenFoamTableWriter::finish() {
  if (rows_) rows_->flush();
  sink_.write(");\n");
  if (tally_.streams != plan_.streams) {
    note_mismatch(std::to_string(tally_.streams) + " streams were written, " + std::to_string(plan_.streams) +
                  " planned");
  } else if (class_rows_ != plan_.class_rows) {
    note_mismatch("the rows of a size class differ from the plan's");
  }
}

}  // namespace writers
