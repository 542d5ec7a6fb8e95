// Writing the injection file and the origin file.
#include "generator/injection_files.h"

#include <array>

#include "textio/channel.h"
#include "textio/formatted_writer.h"

namespace generator {

void write_injection_files(const InjectionParameters& parameters, const PointTable& table, std::int64_t count) {
  textio::Channel& injection = textio::channel(textio::injection_channel);
  textio::Channel& origin = textio::channel(textio::origin_channel);
  textio::write_formatted(injection, textio::header_format(), {});
  textio::write_formatted(origin, textio::header_format(), {});

  std::array<float, 9> values{0, 0, 0, parameters.u, parameters.v, parameters.w,
                              parameters.diameter, parameters.temperature, parameters.mass_flow};
  for (std::int64_t j = 0; j < count; ++j) {
    values[0] = table.placed_x[j], values[1] = table.placed_y[j], values[2] = table.placed_z[j];
    textio::write_formatted(injection, textio::point_record_format(), values);
    values[0] = table.origin_x[j], values[1] = table.origin_y[j], values[2] = table.origin_z[j];
    textio::write_formatted(origin, textio::point_record_format(), values);
  }
}

}  // namespace generator
