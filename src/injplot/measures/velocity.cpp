// The velocity of a file's particles, from its fields u, v and w: one vector for every point, or
// none.
#include "injplot/measures/velocity.h"

#include <array>
#include <cmath>

#include "injplot/measures/number_text.h"

namespace injplot {
namespace {

constexpr double pi = 3.14159265358979323846;

// The fields u, v and w of `file`, any of them null when it has none of that name.
std::array<const FieldSummary*, 3> velocity_fields(const FileSummary& file) {
  std::array<const FieldSummary*, 3> fields{};
  for (const FieldSummary& field : file.particle_fields) {
    if (field.name.size() != 1) continue;
    const char letter = static_cast<char>(field.name[0] | 0x20);
    if (letter >= 'u' && letter <= 'w') fields[letter - 'u'] = &field;
  }
  return fields;
}

// "+x" or "-z": the sign of `value` and the axis.
std::string signed_axis(double value, int axis) { return std::string(value < 0.0 ? "-" : "+") + axis_name(axis); }

}  // namespace

std::optional<Velocity> constant_velocity(const FileSummary& file, const PlaneView& plane) {
  const auto fields = velocity_fields(file);
  Velocity velocity;
  for (int axis = 0; axis < 3; ++axis) {
    const FieldSummary* field = fields[axis];
    if (field == nullptr || field->non_finite != 0 || field->range.empty() || !field->range.constant())
      return std::nullopt;
    velocity.components[axis] = field->range.min;
  }
  velocity.across = velocity.components[plane.horizontal];
  velocity.up = velocity.components[plane.vertical];
  velocity.normal = velocity.components[plane.normal];
  return velocity;
}

bool velocity_varies(const FileSummary& file) {
  const auto fields = velocity_fields(file);
  bool varies = false;
  for (const FieldSummary* field : fields) {
    if (field == nullptr) return false;
    if (field->non_finite != 0 || !field->range.constant()) varies = true;
  }
  return varies;
}

std::string velocity_direction(const Velocity& velocity, const PlaneView& plane) {
  const double in_plane = std::hypot(velocity.across, velocity.up);
  const double normal = std::fabs(velocity.normal);
  if (in_plane == 0.0 && normal == 0.0) return "none: the particles start at rest";
  // Along one axis, the direction is its name; otherwise the angle to the plane tells it.
  std::string direction;
  const auto along = [&](double value, int axis, double rest) {
    if (value != 0.0 && rest == 0.0) direction = "along " + signed_axis(value, axis);
  };
  along(velocity.across, plane.horizontal, std::fabs(velocity.up) + normal);
  along(velocity.up, plane.vertical, std::fabs(velocity.across) + normal);
  along(velocity.normal, plane.normal, in_plane);
  if (normal == 0.0) {
    return (direction.empty() ? "in the plane of the points" : direction + ", in the plane of the points") +
           std::string(": the particles move along it, not through it");
  }
  if (in_plane == 0.0) return direction + ", through the plane of the points, square to it";
  const double degrees = std::atan2(normal, in_plane) * 180.0 / pi;
  return "through the plane of the points at " + significant_text(degrees, 2) + " degrees to it";
}

}  // namespace injplot
