// Counts the mass flow of each size class and finds the first value a table cannot take.
#include "writers/stream_census.h"

#include <cmath>

namespace writers {

// Running sums of the class counts: injectors with 3, 0 and 2 classes give 0, 3, 4, 6. A count
// below 1 is taken as 1, so that class_index never divides by zero.
void ClassLayout::assign(std::span<const pipeline::InjectorInfo> injectors) {
  first_class_.assign(1, 0);
  for (const pipeline::InjectorInfo& injector : injectors) {
    first_class_.push_back(first_class_.back() + static_cast<std::size_t>(injector.classes > 0 ? injector.classes : 1));
  }
}

void StreamCensus::begin(std::span<const pipeline::InjectorInfo> injectors) {
  layout_.assign(injectors);
  injector_streams_.assign(injectors.size(), 0);
  classes_.assign(layout_.classes(), ClassCensus{});
  streams_ = 0;
  not_finite_ = diameter_not_positive_ = mass_flow_negative_ = temperature_not_positive_ = std::nullopt;
}

void StreamCensus::write(const pipeline::StreamBlock& block) {
  const std::uint32_t injector = block.injector;
  std::int64_t& stream = injector_streams_[injector];
  ClassLayout::Walk size_class_of(layout_, injector, stream);
  for (std::size_t i = 0; i < block.count; ++i, ++stream, ++size_class_of) {
    // Keeps the first fault of each kind; later ones leave it untouched.
    const auto fault = [&](std::optional<StreamFault>& first, const char* field, float value) {
      if (!first) first = StreamFault{injector, stream, field, value};
    };
    const struct {
      const char* name;
      float value;
    } fields[] = {{"x", block.x[i]},
                  {"y", block.y[i]},
                  {"z", block.z[i]},
                  {"u", block.u[i]},
                  {"v", block.v[i]},
                  {"w", block.w[i]},
                  {"diameter", block.diameter[i]},
                  {"temperature", block.temperature[i]},
                  {"mass flow", block.mass_flow[i]}};
    for (const auto& field : fields) {
      if (!std::isfinite(field.value)) fault(not_finite_, field.name, field.value);
    }
    // Written as a negation so that a NaN is caught too; it is then recorded both here and as not
    // finite.
    if (!(block.diameter[i] > 0)) fault(diameter_not_positive_, "diameter", block.diameter[i]);
    if (block.mass_flow[i] < 0) fault(mass_flow_negative_, "mass flow", block.mass_flow[i]);
    if (!(block.temperature[i] > 0)) fault(temperature_not_positive_, "temperature", block.temperature[i]);

    ClassCensus& size_class = classes_[*size_class_of];
    const double mass_flow = block.mass_flow[i];
    // The same additions in double and in the same order as in RowAllotment::rows, so that both
    // reach the same total and class_rows rounds it to the same number of rows.
    size_class.mass_flow += mass_flow;
    ++size_class.streams;
    // Zero stands for no value yet, so the first positive mass flow is taken whatever its size,
    // and streams without mass never count as the smallest.
    if (mass_flow > 0 &&
        (size_class.smallest_positive_mass_flow == 0 || mass_flow < size_class.smallest_positive_mass_flow)) {
      size_class.smallest_positive_mass_flow = mass_flow;
    }
    if (block.diameter[i] > size_class.largest_diameter) size_class.largest_diameter = block.diameter[i];
  }
  streams_ += static_cast<std::int64_t>(block.count);
}

}  // namespace writers
