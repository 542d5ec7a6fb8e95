// A checked design's injectors as one source of streams, injector after injector, made
// block by block as the writers take them: no table of every stream is ever held.
#include "injectors/design_streams.h"

#include <algorithm>
#include <cmath>

#include "design/design_keys.h"
#include "injectors/injector_streams.h"

namespace injectors {
namespace detail {

InjectorStreams::InjectorStreams(const design::Injector& injector, const ShapeGeometry& geometry,
                                 std::unique_ptr<PointLayout> points)
    : shape(geometry),
      frame(plane_frame(injector.normal, injector.width_along)),
      layout(std::move(points)),
      velocity(injector.velocity, geometry, frame),
      classes(size_classes(injector.sizes)),
      temperature(static_cast<float>(injector.temperature)),
      total_mass_flow(injector.mass_flow) {
  for (std::size_t i = 0; i < 3; ++i) centre[i] = static_cast<float>(injector.centre[i]);
  for (const double diameter : classes.diameters) diameters.push_back(static_cast<float>(diameter));
}

void InjectorStreams::place(double q, double m, float position[3]) const {
  if (frame.axes) {
    const AxisFrame& axes = *frame.axes;
    position[axes.first_axis] = static_cast<float>(axes.first_sign * q + static_cast<double>(centre[axes.first_axis]));
    position[axes.second_axis] =
        static_cast<float>(axes.second_sign * m + static_cast<double>(centre[axes.second_axis]));
    position[axes.normal_axis] = centre[axes.normal_axis];
    return;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    position[i] = static_cast<float>(static_cast<double>(centre[i]) + q * frame.first[i] + m * frame.second[i]);
  }
}

// Room for the in-plane coordinates of one block's points.
struct PointBuffer {
  double q[pipeline::stream_block_capacity];
  double m[pipeline::stream_block_capacity];
};

}  // namespace detail

namespace {

using detail::InjectorStreams;
using detail::PointBuffer;

constexpr double most_points = 2147483647.0;

// The sum of the points' weights, in the order and with the arithmetic the streams use.
void sum_weights(InjectorStreams& streams, bool by_speed) {
  PointLayout& layout = *streams.layout;
  streams.weighted = by_speed && !streams.velocity.uniform();
  if (streams.weighted) {
    auto buffer = std::make_unique<PointBuffer>();
    double sum = 0;
    double velocity[3];
    double normal_speed = 0;
    layout.restart();
    while (const std::size_t got = layout.next(buffer->q, buffer->m, pipeline::stream_block_capacity)) {
      for (std::size_t i = 0; i < got; ++i) {
        streams.velocity.at(buffer->q[i], buffer->m[i], velocity, normal_speed);
        sum += normal_speed;
      }
    }
    layout.restart();
    streams.weight_sum = sum;
    // No speed along the normal anywhere: the area alone shares the mass out.
    if (!(sum > 0) || !std::isfinite(sum)) streams.weighted = false;
  }
  if (!streams.weighted) streams.weight_sum = static_cast<double>(layout.count());
}

std::string shape_word(design::Shape shape) {
  switch (shape) {
    case design::Shape::disc: return "disc";
    case design::Shape::annulus: return "annulus";
    case design::Shape::rectangle: return "rectangle";
  }
  return "shape";
}

}  // namespace

DesignStreams::DesignStreams(std::vector<std::unique_ptr<InjectorStreams>> streams,
                             std::vector<pipeline::InjectorInfo> infos, std::vector<InjectorSummary> summaries)
    : streams_(std::move(streams)),
      infos_(std::move(infos)),
      summaries_(std::move(summaries)),
      buffer_(std::make_unique<PointBuffer>()) {}

DesignStreams::~DesignStreams() = default;

DesignPlan plan_design(const design::Design& design) {
  DesignPlan plan;
  std::vector<std::unique_ptr<InjectorStreams>> streams;
  std::vector<pipeline::InjectorInfo> infos;
  std::vector<InjectorSummary> summaries;
  for (const design::Injector& injector : design.injectors) {
    const std::string where = injector.place + ": injector '" + injector.name + "'";
    const ShapeGeometry shape = shape_geometry(injector);
    if (injector.spacing) {
      const double about = points_for_spacing(injector.packing, static_cast<float>(*injector.spacing), shape);
      if (!(about <= most_points)) {
        plan.messages.push_back(where + ": a spacing of " +
                                design::quantity_text(*injector.spacing, design::UnitKind::length) + " gives about " +
                                std::to_string(static_cast<long long>(std::min(about, 9e18))) +
                                " points, more than 2147483647");
        continue;
      }
    }
    auto injector_streams = std::make_unique<InjectorStreams>(injector, shape, make_point_layout(injector, shape));
    if (injector_streams->layout->count() == 0) {
      plan.messages.push_back(where + " has no points: its packing leaves none strictly inside the " +
                              shape_word(injector.shape) + "; give more points or a smaller spacing");
      continue;
    }
    if (!has_mass(injector_streams->classes)) {
      plan.messages.push_back(where + ": its sizes hold no mass between min and max");
      continue;
    }
    sum_weights(*injector_streams, injector.mass_flux == design::MassFlux::speed);

    pipeline::InjectorInfo info;
    info.name = injector.name;
    info.classes = static_cast<std::int32_t>(injector_streams->diameters.size());
    info.total_mass_flow = injector.mass_flow;
    info.density = injector.density;
    info.specific_heat = injector.specific_heat;
    info.composition = injector.composition;
    InjectorSummary summary;
    summary.name = injector.name;
    summary.points = injector_streams->layout->count();
    summary.classes = info.classes;
    summary.streams = summary.points * summary.classes;
    summary.spacing = injector_streams->layout->spacing();
    summary.packing = injector.packing;
    summary.axis_plane = injector_streams->frame.axes.has_value();
    infos.push_back(std::move(info));
    summaries.push_back(std::move(summary));
    streams.push_back(std::move(injector_streams));
  }
  if (!plan.messages.empty()) return plan;
  plan.streams = std::make_unique<DesignStreams>(std::move(streams), std::move(infos), std::move(summaries));
  return plan;
}

void DesignStreams::restart() {
  current_ = 0;
  for (auto& streams : streams_) {
    streams->layout->restart();
    streams->streamed = 0, streams->streamed_error = 0;
  }
}

double DesignStreams::streamed_mass_flow(std::size_t injector) const {
  return streams_[injector]->streamed + streams_[injector]->streamed_error;
}

bool DesignStreams::next(pipeline::StreamBlock& block) {
  block.count = 0;
  PointBuffer& buffer = *buffer_;
  while (current_ < streams_.size()) {
    InjectorStreams& s = *streams_[current_];
    const std::size_t classes = s.diameters.size();
    const std::size_t got = s.layout->next(buffer.q, buffer.m, pipeline::stream_block_capacity / classes);
    if (got == 0) {
      ++current_;
      continue;
    }
    block.injector = static_cast<std::uint32_t>(current_);
    std::size_t j = 0;
    double velocity[3];
    double normal_speed = 0;
    float position[3];
    const double share = s.total_mass_flow / s.weight_sum;
    for (std::size_t i = 0; i < got; ++i) {
      s.place(buffer.q[i], buffer.m[i], position);
      s.velocity.at(buffer.q[i], buffer.m[i], velocity, normal_speed);
      const double point_mass = s.weighted ? s.total_mass_flow * normal_speed / s.weight_sum : share;
      const float u = static_cast<float>(velocity[0]), v = static_cast<float>(velocity[1]),
                  w = static_cast<float>(velocity[2]);
      for (std::size_t k = 0; k < classes; ++k, ++j) {
        block.x[j] = block.origin_x[j] = position[0];
        block.y[j] = block.origin_y[j] = position[1];
        block.z[j] = block.origin_z[j] = position[2];
        block.u[j] = u, block.v[j] = v, block.w[j] = w;
        block.diameter[j] = s.diameters[k];
        block.temperature[j] = s.temperature;
        const float mass = static_cast<float>(point_mass * s.classes.fractions[k]);
        block.mass_flow[j] = mass;
        // Neumaier's compensated sum: the error of each addition is kept apart.
        const double added = s.streamed + mass;
        s.streamed_error +=
            std::fabs(s.streamed) >= std::fabs(mass) ? (s.streamed - added) + mass : (mass - added) + s.streamed;
        s.streamed = added;
      }
    }
    block.count = j;
    return true;
  }
  return false;
}

}  // namespace injectors
