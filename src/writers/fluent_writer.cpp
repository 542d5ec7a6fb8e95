// Fluent's file injection: the header record, then one point record per stream.
#include "writers/fluent_writer.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "textio/format/point_record_renderer.h"
#include "textio/format/point_record_shape.h"
#include "textio/format/record_end.h"
#include "textio/format/record_format.h"

namespace writers {

class FluentWriter::Records {
 public:
  virtual ~Records() = default;
  virtual void write(pipeline::ByteSink& sink, const pipeline::StreamBlock& block) = 0;
};

namespace {

using ParticleValues = std::array<float, textio::PointRecordShape::particle_fields>;

ParticleValues particle_values_of(const pipeline::StreamBlock& block, std::size_t i) {
  return {block.u[i], block.v[i], block.w[i], block.diameter[i], block.temperature[i], block.mass_flow[i]};
}

// Equal as the records write them: bit for bit, so that -0 and each NaN keep their own text.
bool same_bits(const ParticleValues& a, const ParticleValues& b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(b[k])) return false;
  }
  return true;
}

// True when every value of `column` has the bits of `value`.
bool all_of_bits(const float* column, std::size_t count, float value) {
  const auto wanted = std::bit_cast<std::uint32_t>(value);
  bool same = true;
  for (std::size_t i = 0; i < count; ++i) same &= std::bit_cast<std::uint32_t>(column[i]) == wanted;
  return same;
}

template <int SignificantDigits>
class RecordsOfShape final : public FluentWriter::Records {
 public:
  using Renderer = textio::PointRecordRenderer<SignificantDigits>;

  RecordsOfShape(FluentPosition position, std::int64_t expected_streams, double spacing)
      : position_(position), renderer_(particle_, expected_streams, spacing) {}

  void write(pipeline::ByteSink& sink, const pipeline::StreamBlock& block) override {
    const float* x = position_ == FluentPosition::placed ? block.x : block.origin_x;
    const float* y = position_ == FluentPosition::placed ? block.y : block.origin_y;
    const float* z = position_ == FluentPosition::placed ? block.z : block.origin_z;
    // One request for the block's records: the sink's bookkeeping once per block, not per record.
    char* out = sink.room(block.count * Renderer::record_size);
    if (shares_particle_fields(block)) {
      // A parameter file's streams, and a design's of one size class: the renderer's own speed.
      for (std::size_t i = 0; i < block.count; ++i, out += Renderer::record_size)
        renderer_.render(out, x[i], y[i], z[i]);
    } else {
      for (std::size_t i = 0; i < block.count; ++i, out += Renderer::record_size) {
        if (const ParticleValues values = particle_values_of(block, i); !same_bits(values, particle_)) {
          particle_ = values;
          renderer_.set_particle_values(particle_);
        }
        renderer_.render(out, x[i], y[i], z[i]);
      }
    }
    sink.commit(block.count * Renderer::record_size);
  }

 private:
  // Every stream of the block has the particle fields the renderer holds.
  bool shares_particle_fields(const pipeline::StreamBlock& block) const {
    return all_of_bits(block.u, block.count, particle_[0]) && all_of_bits(block.v, block.count, particle_[1]) &&
           all_of_bits(block.w, block.count, particle_[2]) && all_of_bits(block.diameter, block.count, particle_[3]) &&
           all_of_bits(block.temperature, block.count, particle_[4]) &&
           all_of_bits(block.mass_flow, block.count, particle_[5]);
  }

  FluentPosition position_;
  ParticleValues particle_{};
  Renderer renderer_;
};

}  // namespace

FluentWriter::FluentWriter(pipeline::ByteSink& sink, FluentPosition position, int significant_digits,
                           std::int64_t expected_streams, double spacing)
    : sink_(sink) {
  textio::with_significant_digits(significant_digits, [&]<int SignificantDigits>() {
    records_ = std::make_unique<RecordsOfShape<SignificantDigits>>(position, expected_streams, spacing);
  });
}

FluentWriter::~FluentWriter() = default;

void FluentWriter::begin(std::span<const pipeline::InjectorInfo>) {
  std::string header = textio::format_record(textio::header_format(), {});
  header.append(textio::record_end);
  sink_.write(header);
}

void FluentWriter::write(const pipeline::StreamBlock& block) {
  if (block.count != 0) records_->write(sink_, block);
}

void FluentWriter::finish() {}

}  // namespace writers
