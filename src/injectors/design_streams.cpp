// A checked design's injectors as one source of streams, injector after injector, made
// block by block as the writers take them: no table of every stream is ever held.
#include "injectors/design_streams.h"

#include <algorithm>
#include <cmath>

#include "design/design_keys.h"
#include "injectors/injector_streams.h"

namespace injectors {
namespace detail {

// The members are built in the order the struct declares them, which matters here: the velocity
// field takes the frame, so the frame has to stand before it. The injector becomes the owner of
// the point layout, and the layout carries the reading position that sum_weights and
// DesignStreams::next both advance.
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
  // The length of this list is the class count that next and plan_design work with, so it has to
  // stay parallel to the fractions in classes.
  for (const double diameter : classes.diameters) diameters.push_back(static_cast<float>(diameter));
}

// Turns in-plane coordinates into positions by one of two routes. When both in-plane axes run
// along coordinate axes, each of those components is one signed coordinate plus the centre;
// otherwise each component mixes q and m through the frame's vectors.
void InjectorStreams::place(const double* q, const double* m, std::size_t points, float* x, float* y, float* z) const {
  float* const axis[3] = {x, y, z};
  if (frame.axes) {
    const AxisFrame& axes = *frame.axes;
    float* const first = axis[axes.first_axis];
    float* const second = axis[axes.second_axis];
    const double first_centre = centre[axes.first_axis], second_centre = centre[axes.second_axis];
    // The sign is 1 or -1, so the product is exact. With a centre of 0.5, a sign of -1 and q =
    // 0.125, the component is 0.375.
    for (std::size_t i = 0; i < points; ++i) first[i] = static_cast<float>(axes.first_sign * q[i] + first_centre);
    for (std::size_t i = 0; i < points; ++i) second[i] = static_cast<float>(axes.second_sign * m[i] + second_centre);
    // The component across the plane is the centre's own float, copied without arithmetic, so
    // every point of the injector has the identical value there.
    std::fill(axis[axes.normal_axis], axis[axes.normal_axis] + points, centre[axes.normal_axis]);
    return;
  }
  for (std::size_t d = 0; d < 3; ++d) {
    const double c = centre[d], along_first = frame.first[d], along_second = frame.second[d];
    float* const out = axis[d];
    for (std::size_t i = 0; i < points; ++i) out[i] = static_cast<float>(c + q[i] * along_first + m[i] * along_second);
  }
}

// Room for one block's points: their in-plane coordinates, positions, velocities and masses.
struct PointBuffer {
  // Each array holds a full block because sum_weights asks for that many points at once, and so
  // does next for an injector with one size class.
  double q[pipeline::stream_block_capacity];
  double m[pipeline::stream_block_capacity];
  float x[pipeline::stream_block_capacity], y[pipeline::stream_block_capacity], z[pipeline::stream_block_capacity];
  float u[pipeline::stream_block_capacity], v[pipeline::stream_block_capacity], w[pipeline::stream_block_capacity];
  double point_mass[pipeline::stream_block_capacity];
};

}  // namespace detail

namespace {

using detail::InjectorStreams;
using detail::PointBuffer;

constexpr double most_points = 2147483647.0;

// The sum of the points' weights, in the order and with the arithmetic the streams use, and
// what the streams of an injector whose points weigh the same share.
void sum_weights(InjectorStreams& streams, bool by_speed) {
  PointLayout& layout = *streams.layout;
  // With a uniform velocity every point has the same normal speed, so the weights would cancel out
  // and the pass over the points is spared.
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
    // The pass has used up the layout. Without this rewind the first call of next would get no
    // points and move on to the following injector.
    layout.restart();
    streams.weight_sum = sum;
    // No speed along the normal anywhere: the area alone shares the mass out.
    if (!(sum > 0) || !std::isfinite(sum)) streams.weighted = false;
  }
  if (!streams.weighted) {
    streams.weight_sum = static_cast<double>(layout.count());
    // For example, a total of 0.6 over 200 points is a share of 0.003, and fractions of 0.25 and
    // 0.75 then give class masses of 0.00075 and 0.00225.
    const double share = streams.total_mass_flow / streams.weight_sum;
    for (const double fraction : streams.classes.fractions) {
      streams.class_masses.push_back(static_cast<float>(share * fraction));
    }
  }
  if (streams.velocity.uniform()) {
    double velocity[3], normal_speed = 0;
    streams.velocity.at(0, 0, velocity, normal_speed);
    for (std::size_t i = 0; i < 3; ++i) streams.uniform_velocity[i] = static_cast<float>(velocity[i]);
  }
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

// The three vectors run parallel: the index written to block.injector also finds the injector's
// info and summary.
DesignStreams::DesignStreams(std::vector<std::unique_ptr<InjectorStreams>> streams,
                             std::vector<pipeline::InjectorInfo> infos, std::vector<InjectorSummary> summaries)
    : streams_(std::move(streams)),
      infos_(std::move(infos)),
      summaries_(std::move(summaries)),
      buffer_(std::make_unique<PointBuffer>()) {}

// Defined here because the header only declares InjectorStreams and PointBuffer, and a unique_ptr
// needs the complete type to delete what it holds.
DesignStreams::~DesignStreams() = default;

// Goes through all the injectors even after one is refused, so that one run reports a message for
// each that fails. A design without injectors gives a source whose next returns false at once.
DesignPlan plan_design(const design::Design& design) {
  DesignPlan plan;
  std::vector<std::unique_ptr<InjectorStreams>> streams;
  std::vector<pipeline::InjectorInfo> infos;
  std::vector<InjectorSummary> summaries;
  for (const design::Injector& injector : design.injectors) {
    const std::string where = injector.place + ": injector '" + injector.name + "'";
    const ShapeGeometry shape = shape_geometry(injector);
    // Tested on the estimate, before make_point_layout runs, because a layout can store runs whose
    // number grows with the points.
    if (const double about = estimated_points(injector, shape); !(about <= most_points)) {
      // Without a spacing the point count is dereferenced, so the design must carry one of the
      // two.
      const std::string what =
          injector.spacing ? "a spacing of " + design::quantity_text(*injector.spacing, design::UnitKind::length)
                           : std::to_string(*injector.points) + " points";
      std::string message = where;
      message += ": " + what;
      message += " on its " + shape_word(injector.shape);
      // The cap keeps a huge or infinite estimate within the range of long long, whose largest
      // value is about 9.22e18.
      message += " gives about " + std::to_string(static_cast<long long>(std::min(about, 9e18)));
      message += " points, more than 2147483647";
      plan.messages.push_back(message);
      continue;
    }
    auto injector_streams = std::make_unique<InjectorStreams>(injector, shape, make_point_layout(injector, shape));
    // The exact count is known once the layout is built. An empty layout must stop here, or the
    // equal share in sum_weights would divide by zero.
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
    // The three lists grow together and only for an accepted injector, which keeps their indices
    // aligned.
    infos.push_back(std::move(info));
    summaries.push_back(std::move(summary));
    streams.push_back(std::move(injector_streams));
  }
  if (!plan.messages.empty()) return plan;
  plan.streams = std::make_unique<DesignStreams>(std::move(streams), std::move(infos), std::move(summaries));
  return plan;
}

// Every layout is rewound, and the running sums are cleared so that a second pass does not add to
// the first. The weights and class masses from planning remain valid.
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

// Each successful call gives a non-empty block from a single injector. An exhausted layout moves
// current_ on, and once past the last injector every call returns false until restart.
bool DesignStreams::next(pipeline::StreamBlock& block) {
  block.count = 0;
  PointBuffer& b = *buffer_;
  while (current_ < streams_.size()) {
    InjectorStreams& s = *streams_[current_];
    const std::size_t classes = s.diameters.size();
    // Dividing by the class count keeps a point's streams together in one block: room for 1000
    // streams and 7 classes would take 142 points, 994 streams. The class count must not exceed
    // the capacity, or the request would be for no points and the injector would be passed over.
    const std::size_t points = s.layout->next(b.q, b.m, pipeline::stream_block_capacity / classes);
    if (points == 0) {
      ++current_;
      continue;
    }
    block.injector = static_cast<std::uint32_t>(current_);
    const std::size_t count = points * classes;
    // Step 1: each point's position and velocity, and its mass where the points' weights
    // differ; into the block itself when a point has one stream.
    const bool one_class = classes == 1;
    float* x = one_class ? block.x : b.x;
    float* y = one_class ? block.y : b.y;
    float* z = one_class ? block.z : b.z;
    float* u = one_class ? block.u : b.u;
    float* v = one_class ? block.v : b.v;
    float* w = one_class ? block.w : b.w;
    s.place(b.q, b.m, points, x, y, z);
    if (s.velocity.uniform()) {
      std::fill(u, u + points, s.uniform_velocity[0]);
      std::fill(v, v + points, s.uniform_velocity[1]);
      std::fill(w, w + points, s.uniform_velocity[2]);
    } else {
      double velocity[3];
      double normal_speed = 0;
      for (std::size_t i = 0; i < points; ++i) {
        s.velocity.at(b.q[i], b.m[i], velocity, normal_speed);
        u[i] = static_cast<float>(velocity[0]), v[i] = static_cast<float>(velocity[1]);
        w[i] = static_cast<float>(velocity[2]);
        // Kept in double precision until the class fraction is applied, so each stream mass is
        // rounded to single precision once. Step 3 reads it only for a weighted injector.
        b.point_mass[i] = s.total_mass_flow * normal_speed / s.weight_sum;
      }
    }
    // Step 2: the streams of each point, its classes one after another.
    if (!one_class) {
      // Stream j is i x classes + k: with three classes, point 2 and class 1 fill stream 7.
      for (std::size_t i = 0, j = 0; i < points; ++i) {
        for (std::size_t k = 0; k < classes; ++k, ++j) {
          block.x[j] = x[i], block.y[j] = y[i], block.z[j] = z[i];
          block.u[j] = u[i], block.v[j] = v[i], block.w[j] = w[i];
          block.diameter[j] = s.diameters[k];
        }
      }
    } else {
      std::fill(block.diameter, block.diameter + count, s.diameters[0]);
    }
    std::fill(block.temperature, block.temperature + count, s.temperature);
    // Step 3: the masses, and their sum. Where every point weighs the same, each class's
    // stream mass is the same at every point.
    double sum = 0;
    if (s.weighted) {
      for (std::size_t i = 0, j = 0; i < points; ++i) {
        for (std::size_t k = 0; k < classes; ++k, ++j) {
          block.mass_flow[j] = static_cast<float>(b.point_mass[i] * s.classes.fractions[k]);
          // Adds the float just stored, not the double it came from, so the sum describes the
          // masses actually given.
          sum += block.mass_flow[j];
        }
      }
    } else {
      for (std::size_t k = 0; k < classes; ++k) {
        const float mass = s.class_masses[k];
        // Steps through one class's streams: with three classes, k = 1 fills streams 1, 4, 7 and
        // so on.
        for (std::size_t j = k; j < count; j += classes) block.mass_flow[j] = mass;
        sum += static_cast<double>(mass) * static_cast<double>(points);
      }
    }
    // Neumaier's compensated sum over the blocks: the error of each addition kept apart.
    const double added = s.streamed + sum;
    // The smaller operand is the one that loses digits, so the comparison picks which to recover.
    // With 1e16 streamed and a sum of 1, the addition gives 1e16 and the lost 1 goes to
    // streamed_error. This has to happen before streamed is overwritten.
    s.streamed_error +=
        std::fabs(s.streamed) >= std::fabs(sum) ? (s.streamed - added) + sum : (sum - added) + s.streamed;
    s.streamed = added;
    // A design's streams stand about no other origin than their own.
    std::copy(block.x, block.x + count, block.origin_x);
    std::copy(block.y, block.y + count, block.origin_y);
    std::copy(block.z, block.z + count, block.origin_z);
    block.count = count;
    return true;
  }
  return false;
}

}  // namespace injectors
