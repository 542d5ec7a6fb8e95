// Writing the injection file and the origin file.
#include "generator/injection_files.h"

#include <array>

#include "generator/disc_grid.h"
#include "textio/channels/channel.h"
#include "textio/channels/interleaved_files.h"
#include "textio/statements/write_statements.h"

namespace generator {

namespace {

template <int SignificantDigits>
void write_point_records(textio::Channel& injection, textio::Channel& origin, const InjectionParameters& parameters,
                         const PointTable& table, std::int64_t count) {
  const std::array<float, textio::PointRecordShape::particle_fields> particle{
      parameters.u, parameters.v, parameters.w, parameters.diameter, parameters.temperature, parameters.mass_flow};
  // Points were stored, so N is positive and the grid is the one the driver derived.
  const double step = compute_disc_grid(parameters.desired_points, parameters.disc_diameter).step;
  textio::PointRecordWriter<SignificantDigits> injection_records(particle, count, step);
  textio::PointRecordWriter<SignificantDigits> origin_records(particle, count, step);
  for (std::int64_t j = 0; j < count; ++j) {
    injection_records.write(injection, table.placed_x[j], table.placed_y[j], table.placed_z[j]);
    origin_records.write(origin, table.origin_x[j], table.origin_y[j], table.origin_z[j]);
  }
}

}  // namespace

void write_injection_files(const InjectionParameters& parameters, const PointTable& table, std::int64_t count,
                           textio::PointRecordShape shape) {
  textio::Channel& injection = textio::channel(textio::ChannelNumber::injection_file);
  textio::Channel& origin = textio::channel(textio::ChannelNumber::origin_file);
  // Written in turn, record by record: whatever ends their writing leaves them as such writing
  // would have (textio::FilePair).
  textio::pair_files(injection, origin);
  textio::write_formatted(injection, textio::header_format(), {});
  textio::write_formatted(origin, textio::header_format(), {});
  if (count <= 0) return;

  // The point records are those of write_formatted with the point-record format of `shape`,
  // made by a writer that renders each distinct value once: a run may write hundreds of
  // millions.
  textio::with_significant_digits(shape.significant_digits, [&]<int SignificantDigits>() {
    write_point_records<SignificantDigits>(injection, origin, parameters, table, count);
  });
  // The files' writes may still be under way: a refused one is reported here, before the run
  // goes on.
  textio::end_if_failed(textio::complete_writes(injection));
  textio::end_if_failed(textio::complete_writes(origin));
}

}  // namespace generator
