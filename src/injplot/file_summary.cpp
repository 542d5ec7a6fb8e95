// Everything injplot learns from one injection file in one pass over it.
#include "injplot/file_summary.h"

#include <cmath>

#include "injplot/injection_reader.h"

namespace injplot {
namespace {

// Neumaier's compensated sum: a million mass flows of 1e-7 add up to 0.1 to the last digit.
class CompensatedSum {
 public:
  // Recovers what rounding drops from `t`, subtracting from the larger operand: with sum_ 1 and
  // value 1e-17, t is 1 and (1 - 1) + 1e-17 goes to the compensation. Compiler options that let
  // floating-point sums be reordered would cancel this to 0.
  void add(double value) {
    const double t = sum_ + value;
    compensation_ += std::fabs(sum_) >= std::fabs(value) ? (sum_ - t) + value : (value - t) + sum_;
    sum_ = t;
  }
  double value() const { return sum_ + compensation_; }

 private:
  double sum_ = 0.0;
  double compensation_ = 0.0;
};

}  // namespace

FileSummary summarise_file(const std::string& name, std::size_t mark_limit) {
  InjectionReader reader(name);
  const FieldLayout& layout = reader.layout();

  FileSummary summary;
  summary.name = name;
  summary.has_header = layout.from_header;
  std::vector<std::size_t> particle_indices;
  // Entry k of `particle_indices` is the record column of `particle_fields[k]`; the loop below
  // relies on the two growing together.
  for (std::size_t i = 0; i < layout.names.size(); ++i) {
    if (i == layout.coordinate[0] || i == layout.coordinate[1] || i == layout.coordinate[2]) continue;
    particle_indices.push_back(i);
    summary.particle_fields.push_back({layout.names[i], Range{}});
  }
  if (layout.mass_flow) summary.mass_flow_field = layout.names[*layout.mass_flow];

  std::vector<Point> points;
  std::vector<double> values;
  CompensatedSum mass_flow;
  bool reserved = false;
  while (reader.next_record(values)) {
    // The reader's estimate is 0 until it has read a record, so reserving has to wait for the
    // first one.
    if (!reserved) {
      points.reserve(reader.estimated_records() + 16);
      reserved = true;
    }
    const Point p{values[layout.coordinate[0]], values[layout.coordinate[1]], values[layout.coordinate[2]]};
    points.push_back(p);
    for (int axis = 0; axis < 3; ++axis) summary.extents[axis].add(p[axis]);
    for (std::size_t k = 0; k < particle_indices.size(); ++k) {
      summary.particle_fields[k].range.add(values[particle_indices[k]]);
    }
    if (layout.mass_flow) mass_flow.add(values[*layout.mass_flow]);
  }
  summary.points = points.size();
  summary.total_mass_flow = mass_flow.value();
  // Without points the extents are empty, so plane, marks and spacing keep their defaults.
  if (points.empty()) return summary;

  // The plane needs the finished extents, and the marks need both, hence this order after the
  // loop.
  summary.plane = plane_of(summary.extents);
  summary.marks = select_marks(points, summary.extents, summary.plane, mark_limit);
  summary.spacing = measure_spacing(points);
  return summary;
}

}  // namespace injplot
