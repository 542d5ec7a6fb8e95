// A checked design's injectors as one source of streams, injector after injector, made
// block by block as the writers take them: no table of every stream is ever held.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "design/design.h"
#include "pipeline/injector_info.h"
#include "pipeline/stream_source.h"

namespace injectors {

// What a front end shows of an injector before anything is written.
struct InjectorSummary {
  std::string name;
  std::int64_t points = 0;
  std::int32_t classes = 0;
  std::int64_t streams = 0;  // points x classes
  double spacing = 0;        // m, between neighbouring points (sunflower: of a square grid as dense)
  design::Packing packing = design::Packing::square;
  bool axis_plane = false;  // in a coordinate plane, its in-plane axes along coordinate axes
};

namespace detail {
struct InjectorStreams;
struct PointBuffer;
}  // namespace detail

// Each point of an injector gives one stream per size class, in class order. A stream's mass
// flow is the injector's total x the class's fraction x the point's weight / the sum of the
// weights, where a point's weight is its speed along the normal (with mass_flux = "speed" and
// a velocity that is not the same everywhere) or 1: every point stands for an equal share of
// the area. Positions are placed about the centre, each component formed in double precision
// and rounded once; in a coordinate plane component by component, as a parameter file's are.
class DesignStreams final : public pipeline::StreamSource {
 public:
  DesignStreams(std::vector<std::unique_ptr<detail::InjectorStreams>> streams,
                std::vector<pipeline::InjectorInfo> infos, std::vector<InjectorSummary> summaries);
  ~DesignStreams() override;
  DesignStreams(const DesignStreams&) = delete;
  DesignStreams& operator=(const DesignStreams&) = delete;

  // Fills the block with whole points' streams of one injector.
  bool next(pipeline::StreamBlock& block) override;
  // Starts the streams over from the first injector's first point.
  void restart();

  std::span<const pipeline::InjectorInfo> injectors() const { return infos_; }
  std::span<const InjectorSummary> summaries() const { return summaries_; }
  // The sum of the single-precision mass flows of the injector's streams given since the
  // start: once next has returned false, what its streams hold beside the total asked for
  // (InjectorInfo::total_mass_flow). Each written value differs from its stream's by at most
  // half a unit of its last digit.
  double streamed_mass_flow(std::size_t injector) const;

 private:
  std::vector<std::unique_ptr<detail::InjectorStreams>> streams_;
  std::vector<pipeline::InjectorInfo> infos_;
  std::vector<InjectorSummary> summaries_;
  std::unique_ptr<detail::PointBuffer> buffer_;
  std::size_t current_ = 0;
};

struct DesignPlan {
  std::unique_ptr<DesignStreams> streams;  // when every injector can be made
  std::vector<std::string> messages;       // otherwise, with each injector's place
};

// Lays out the design's injectors: their points, velocity fields and size classes, and the
// sums of their points' weights (a pass over the points of each injector whose weights
// differ). An injector whose packing leaves no point inside its shape, whose spacing would
// give more than 2147483647 points, or whose size spectrum holds no mass between its min and
// max is a message.
DesignPlan plan_design(const design::Design& design);

}  // namespace injectors
