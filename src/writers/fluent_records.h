// What makes Fluent's records: the definitions of BasicFluentWriter, for a translation unit that
// instantiates it for a sink type of its own (fluent_writer.cpp does for pipeline::ByteSink).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pipeline/stream_block.h"
#include "textio/format/number_fields.h"
#include "textio/format/point_record_renderer.h"
#include "textio/format/point_record_shape.h"
#include "textio/format/record_end.h"
#include "textio/format/record_format.h"
#include "writers/fluent_writer.h"

namespace writers {

template <class Sink>
class BasicFluentWriter<Sink>::Records {
 public:
  virtual ~Records() = default;
  virtual void write(const pipeline::StreamBlock& block) = 0;
};

namespace detail {

using ParticleValues = std::array<float, textio::PointRecordShape::particle_fields>;

inline ParticleValues particle_values_of(const pipeline::StreamBlock& block, std::size_t i) {
  return {block.u[i], block.v[i], block.w[i], block.diameter[i], block.temperature[i], block.mass_flow[i]};
}

// Equal as the records write them: bit for bit, so that -0 and each NaN keep their own text.
inline bool same_bits(const ParticleValues& a, const ParticleValues& b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(b[k])) return false;
  }
  return true;
}

// True when every value of `column` has the bits of `value`. In runs of eight, which the compiler
// makes a few vector instructions: the test runs once a block for each particle field.
inline bool all_of_bits(const float* column, std::size_t count, float value) {
  constexpr std::size_t run = 8;
  const auto wanted = std::bit_cast<std::uint32_t>(value);
  std::uint32_t differ = 0;
  std::size_t i = 0;
  for (; i + run <= count; i += run) {
    for (std::size_t k = 0; k < run; ++k) differ |= std::bit_cast<std::uint32_t>(column[i + k]) ^ wanted;
  }
  for (; i < count; ++i) differ |= std::bit_cast<std::uint32_t>(column[i]) ^ wanted;
  return differ == 0;
}

// The texts of the particle fields' recent values, a few slots per field: a point's size classes
// cycle through their diameters and mass flows, and a design's injectors through their
// velocities and temperatures. A slot holds the text of its bit pattern or nothing; a value
// whose slot holds another is rendered anew in its place.
template <int SignificantDigits>
class ParticleTexts {
 public:
  static constexpr textio::PointRecordShape shape{SignificantDigits};
  static constexpr std::size_t width = static_cast<std::size_t>(shape.field_width());

  const char* text(std::size_t field, float value, std::uint32_t bits) {
    Slot& slot = slots_[field][(bits ^ (bits >> 13) ^ (bits >> 23)) % slots_per_field];
    if (!slot.held || slot.bits != bits) {
      textio::render_exponent_field_into(slot.text.data(), value, shape);
      slot.bits = bits;
      slot.held = true;
    }
    return slot.text.data();
  }

 private:
  static constexpr std::size_t slots_per_field = 64;
  struct Slot {
    std::uint32_t bits = 0;
    bool held = false;
    std::array<char, width> text{};
  };
  std::array<std::array<Slot, slots_per_field>, textio::PointRecordShape::particle_fields> slots_{};
};

// One file's side: its sink, the position it writes, and its renderer with the particle fields
// that the renderer holds.
template <int SignificantDigits, class Sink>
struct FileRecords {
  using Renderer = textio::PointRecordRenderer<SignificantDigits>;

  FileRecords(const BasicFluentFile<Sink>& file, std::int64_t expected_streams, double spacing)
      : sink(*file.sink),
        placed(file.position == FluentPosition::placed),
        renderer(particle, expected_streams, spacing) {}

  const float* x(const pipeline::StreamBlock& block) const { return placed ? block.x : block.origin_x; }
  const float* y(const pipeline::StreamBlock& block) const { return placed ? block.y : block.origin_y; }
  const float* z(const pipeline::StreamBlock& block) const { return placed ? block.z : block.origin_z; }

  // Every stream of the block has the particle fields the renderer holds.
  bool shares_particle_fields(const pipeline::StreamBlock& block) const {
    return all_of_bits(block.u, block.count, particle[0]) && all_of_bits(block.v, block.count, particle[1]) &&
           all_of_bits(block.w, block.count, particle[2]) && all_of_bits(block.diameter, block.count, particle[3]) &&
           all_of_bits(block.temperature, block.count, particle[4]) &&
           all_of_bits(block.mass_flow, block.count, particle[5]);
  }

  // The renderer made ready for stream i, whose particle fields may differ from the one before:
  // each field that changed takes its text from the texts of its recent values.
  void take_particle_fields(const pipeline::StreamBlock& block, std::size_t i) {
    const ParticleValues values = particle_values_of(block, i);
    for (std::size_t k = 0; k < values.size(); ++k) {
      const auto bits = std::bit_cast<std::uint32_t>(values[k]);
      if (bits == std::bit_cast<std::uint32_t>(particle[k])) continue;
      particle[k] = values[k];
      renderer.set_particle_text(k, particle_texts.text(k, values[k], bits));
    }
  }

  // The block's records at once: one request for them, the sink's bookkeeping once a block.
  // `shared`: every stream of the block has the particle fields the renderer holds.
  void write_block(const pipeline::StreamBlock& block, bool shared) {
    const float *xs = x(block), *ys = y(block), *zs = z(block);
    char* out = sink.room(block.count * Renderer::record_size);
    if (shared) {
      // A parameter file's streams, and a design's of one size class: the renderer's own speed.
      for (std::size_t i = 0; i < block.count; ++i, out += Renderer::record_size)
        renderer.render(out, xs[i], ys[i], zs[i]);
    } else {
      for (std::size_t i = 0; i < block.count; ++i, out += Renderer::record_size) {
        take_particle_fields(block, i);
        renderer.render(out, xs[i], ys[i], zs[i]);
      }
    }
    sink.commit(block.count * Renderer::record_size);
  }

  // Stream i's record alone, with the particle fields the renderer holds.
  void write_record(float x_i, float y_i, float z_i) {
    renderer.render(sink.room(Renderer::record_size), x_i, y_i, z_i);
    sink.commit(Renderer::record_size);
  }

  Sink& sink;
  bool placed;
  ParticleValues particle{};
  Renderer renderer;
  ParticleTexts<SignificantDigits> particle_texts;
};

template <int SignificantDigits, class Sink>
class RecordsOfShape final : public BasicFluentWriter<Sink>::Records {
 public:
  RecordsOfShape(std::span<const BasicFluentFile<Sink>> files, std::int64_t expected_streams, double spacing) {
    for (const BasicFluentFile<Sink>& file : files) {
      files_.push_back(std::make_unique<FileRecords<SignificantDigits, Sink>>(file, expected_streams, spacing));
      in_turn_ = in_turn_ || file.sink->takes_one_record_per_commit();
    }
  }

  void write(const pipeline::StreamBlock& block) override {
    // Every file sees the same streams, so all renderers hold the same particle fields whenever
    // a block begins: one test tells for all.
    const bool shared = files_.front()->shares_particle_fields(block);
    if (!in_turn_) {
      for (auto& file : files_) file->write_block(block, shared);
      return;
    }
    if (files_.size() == 2 && shared) {
      // The dialogue's two files: the loop of its records, with nothing else in it.
      FileRecords<SignificantDigits, Sink>& first = *files_[0];
      FileRecords<SignificantDigits, Sink>& second = *files_[1];
      const float *x1 = first.x(block), *y1 = first.y(block), *z1 = first.z(block);
      const float *x2 = second.x(block), *y2 = second.y(block), *z2 = second.z(block);
      for (std::size_t i = 0; i < block.count; ++i) {
        first.write_record(x1[i], y1[i], z1[i]);
        second.write_record(x2[i], y2[i], z2[i]);
      }
      return;
    }
    for (std::size_t i = 0; i < block.count; ++i) {
      for (auto& file : files_) {
        if (!shared) file->take_particle_fields(block, i);
        file->write_record(file->x(block)[i], file->y(block)[i], file->z(block)[i]);
      }
    }
  }

 private:
  std::vector<std::unique_ptr<FileRecords<SignificantDigits, Sink>>> files_;
  bool in_turn_ = false;
};

}  // namespace detail

template <class Sink>
BasicFluentWriter<Sink>::BasicFluentWriter(std::span<const File> files, int significant_digits,
                                           std::int64_t expected_streams, double spacing)
    : files_(files.begin(), files.end()),
      significant_digits_(significant_digits),
      expected_streams_(expected_streams),
      spacing_(spacing) {}

template <class Sink>
BasicFluentWriter<Sink>::BasicFluentWriter(Sink& sink, FluentPosition position, int significant_digits,
                                           std::int64_t expected_streams, double spacing)
    : BasicFluentWriter(std::span<const File>({File{&sink, position}}), significant_digits, expected_streams, spacing) {
}

template <class Sink>
BasicFluentWriter<Sink>::~BasicFluentWriter() = default;

template <class Sink>
void BasicFluentWriter<Sink>::begin(std::span<const pipeline::InjectorInfo>) {
  std::string header = textio::format_record(textio::header_format(), {});
  header.append(textio::record_end);
  for (const File& file : files_) file.sink->write(header);
  textio::with_significant_digits(significant_digits_, [&]<int SignificantDigits>() {
    records_ = std::make_unique<detail::RecordsOfShape<SignificantDigits, Sink>>(files_, expected_streams_, spacing_);
  });
}

template <class Sink>
void BasicFluentWriter<Sink>::write(const pipeline::StreamBlock& block) {
  if (block.count != 0) records_->write(block);
}

template <class Sink>
void BasicFluentWriter<Sink>::finish() {}

}  // namespace writers
