// Writing the injection file and the origin file.
#include "generator/injection_files.h"

#include <array>

#include "generator/disc_grid.h"
#include "textio/channels/channel.h"
#include "textio/channels/interleaved_files.h"
#include "textio/statements/write_statements.h"

namespace generator {

void write_injection_files(const InjectionParameters& parameters, const PointTable& table, std::int64_t count) {
  textio::Channel& injection = textio::channel(textio::ChannelNumber::injection_file);
  textio::Channel& origin = textio::channel(textio::ChannelNumber::origin_file);
  // Record by record the two files are written in turn: after a refusal on either they are
  // left as such writing would have left them, however far their gathered writes had got.
  textio::write_in_turn(injection, origin);
  textio::write_formatted(injection, textio::header_format(), {});
  textio::write_formatted(origin, textio::header_format(), {});
  if (count <= 0) return;

  // The point records are those of write_formatted with the point-record format, made by a
  // writer that renders each distinct value once: a run may write hundreds of millions.
  const std::array<float, 6> particle{parameters.u,        parameters.v,           parameters.w,
                                      parameters.diameter, parameters.temperature, parameters.mass_flow};
  // Points were stored, so N is positive and the grid is the one the driver derived.
  const double step = compute_disc_grid(parameters.desired_points, parameters.disc_diameter).step;
  textio::PointRecordWriter injection_records(particle, count, step);
  textio::PointRecordWriter origin_records(particle, count, step);
  for (std::int64_t j = 0; j < count; ++j) {
    injection_records.write(injection, table.placed_x[j], table.placed_y[j], table.placed_z[j]);
    origin_records.write(origin, table.origin_x[j], table.origin_y[j], table.origin_z[j]);
  }
  // The files' writes may still be under way: a refused one is reported here, before the run
  // goes on to its farewell.
  textio::complete_writes(injection);
  textio::complete_writes(origin);
}

}  // namespace generator
