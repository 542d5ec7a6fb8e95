// What a design run tells of its files: a line per injector and one per file.
#include "generator/design_summary.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>

#include "textio/format/number_fields.h"
#include "textio/format/point_record_shape.h"
#include "writers/number_text.h"

namespace generator {
namespace {

// As the parameter file's summary: "%.4E"; the sums that set the design beside its files,
// "%.7E", with enough digits to show how far they are apart.
constexpr int summary_digits_after_point = 4;
constexpr int sum_digits_after_point = 7;

// Only a count of exactly 1 takes the bare noun: 0 gives "0 streams", 1 gives "1 stream".
std::string counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// For nouns whose plural is more than an added "s", such as class and classes.
std::string counted(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string kg_per_s(double value, int digits_after_point) {
  return textio::render_e_format(value, digits_after_point) + " kg/s";
}

}  // namespace

// Gives the value a reader of the file would get: renders the flow as the file does, parses that
// text back as a double, and keeps the result in a small direct-mapped cache.
double WrittenMassFlow::written(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  // Folds the upper bits into the low eight that pick one of 256 slots, as round values differ
  // only high up: 1.0f (0x3F800000) lands in slot 254 and 2.0f (0x40000000) in slot 0, where the
  // low bits alone would put both in 0.
  Slot& slot = slots_[(bits ^ (bits >> 11) ^ (bits >> 22)) % slots_.size()];
  // An empty slot has bits 0, the pattern of 0.0f, so `held` must be tested too. A colliding value
  // replaces the slot's entry, which costs another rendering but never changes a result.
  if (slot.held && slot.bits == bits) return slot.value;
  std::array<char, writers::longest_number_text> text{};
  const char* first = text.data();
  const char* last = first;
  if (text_ == MassText::fluent) {
    const textio::PointRecordShape shape{digits_};
    textio::render_exponent_field_into(text.data(), value, shape);
    last = first + shape.field_width();
    while (first < last && *first == ' ') ++first;
  } else {
    last = first + writers::write_csv_number(text.data(), value, digits_);
  }
  // from_chars takes no leading blanks, hence the skipping above, and leaves `read` alone when it
  // fails, so the unrounded value then stands in.
  double read = value;
  std::from_chars(first, last, read);
  slot = Slot{bits, true, read};
  return read;
}

void WrittenMassFlow::write(const pipeline::StreamBlock& block) {
  double block_sum = 0;
  for (std::size_t i = 0; i < block.count; ++i) block_sum += written(block.mass_flow[i]);
  const double added = sum_ + block_sum;
  // Recovers what the addition rounded off, starting from the larger operand: with sum_ 1e16 and a
  // block of 1, `added` stays 1e16 and error_ gains 1. It needs the old sum_, so sum_ is replaced
  // only afterwards.
  error_ += std::fabs(sum_) >= std::fabs(block_sum) ? (sum_ - added) + block_sum : (block_sum - added) + sum_;
  sum_ = added;
}

std::vector<std::string> injector_lines(const std::string& file, const injectors::DesignStreams& streams) {
  std::vector<std::string> lines;
  const auto summaries = streams.summaries();
  const auto infos = streams.injectors();
  // One index serves both lists, so they must hold the injectors in the same order.
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    const injectors::InjectorSummary& s = summaries[i];
    lines.push_back(file + ": " + s.name + ": " + counted(s.points, "point") + " x " +
                    counted(s.classes, "class", "classes") + " = " + counted(s.streams, "stream") +
                    ", total mass flow " + kg_per_s(infos[i].total_mass_flow, summary_digits_after_point));
  }
  return lines;
}

std::string written_file_line(const std::string& file, std::int64_t streams, double designed, double written) {
  return file + ": " + counted(streams, "stream") + ", total mass flow " + kg_per_s(designed, sum_digits_after_point) +
         " as designed, " + kg_per_s(written, sum_digits_after_point) + " as written";
}

std::string openfoam_file_line(const std::string& file, const writers::OpenFoamPlan& plan,
                               const writers::OpenFoamTableTally& tally) {
  std::string line = file + ": " + writers::openfoam_table_summary(plan, tally);
  // The entry's rate is worked out from the plan's mass and duration, 6.0E-05 kg over 0.03 s
  // giving 2.0E-03 kg/s, so that it can be compared with the design's own flow beside it.
  line += "; its entry injects " + kg_per_s(plan.mass_total / plan.entry_duration, sum_digits_after_point) +
          " (the design's " + kg_per_s(plan.mass_flow, sum_digits_after_point) + ") in " + counted(plan.steps, "step") +
          " of " + textio::render_e_format(plan.time_step, summary_digits_after_point) + " s from " +
          textio::render_e_format(plan.start, summary_digits_after_point) + " s";
  return line;
}

std::string entry_file_line(const std::string& file, const std::string& table) {
  return file + ": the injection-model entry of " + table;
}

}  // namespace generator
