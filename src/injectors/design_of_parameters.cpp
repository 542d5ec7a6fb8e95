// The design that says what a parameter file says: the same points and the same injection file.
#include "injectors/design_of_parameters.h"

#include <charconv>
#include <cmath>

#include "injectors/point_layout.h"
#include "injectors/shape_geometry.h"

namespace injectors {
namespace {

// A value as TOML writes a float, with the fewest digits that read back as the same value:
// the point or exponent that makes it a float kept (so that -0.0 stays negative).
template <typename Number>
std::string float_text(Number value) {
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string vector_text(float a, float b, float c) {
  return "[" + float_text(a) + ", " + float_text(b) + ", " + float_text(c) + "]";
}

// A TOML basic string.
std::string string_text(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      quoted += "\\u00";
      quoted += hex[byte >> 4];
      quoted += hex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

DesignText design_text_of(const ParameterFileValues& values, std::string_view parameter_file) {
  DesignText design;
  const auto refuse = [&](const std::string& reason) {
    design.messages.push_back(std::string(parameter_file) + ": " + reason);
  };
  const float c1 = values.centre_1, c2 = values.centre_2, p = values.plane_position;
  std::string centre, normal;
  if (values.plane == "xy") {
    centre = vector_text(c1, c2, p), normal = "[0, 0, 1]";
  } else if (values.plane == "xz") {
    centre = vector_text(c1, p, c2), normal = "[0, 1, 0]";
  } else if (values.plane == "yz") {
    centre = vector_text(p, c1, c2), normal = "[1, 0, 0]";
  } else {
    refuse("the plane code '" + values.plane + "' is none of xy, xz and yz: a design needs a plane");
  }
  const float finite_values[] = {p,
                                 values.disc_diameter,
                                 c1,
                                 c2,
                                 values.u,
                                 values.v,
                                 values.w,
                                 values.diameter,
                                 values.temperature,
                                 values.mass_flow};
  for (const float value : finite_values) {
    if (!std::isfinite(value)) {
      refuse("a value is not a finite number: a design cannot say it");
      break;
    }
  }
  if (values.desired_points < 1) refuse("the number of points is below 1");
  if (!(values.disc_diameter > 0)) refuse("the disc's diameter is not above 0");
  if (!(values.diameter > 0)) refuse("the particles' diameter is not above 0");
  if (!(values.temperature > 0)) refuse("the temperature is not above 0");
  if (!(values.mass_flow >= 0)) refuse("the mass flow is negative");
  const std::string_view output = trimmed(values.output_name);
  if (output.empty()) refuse("the output name is empty");
  if (!design.messages.empty()) return design;

  // The points the grid holds, by the rule the design's injector follows.
  design::Injector injector;
  injector.shape = design::Shape::disc;
  injector.diameter = values.disc_diameter;
  injector.points = values.desired_points;
  const ShapeGeometry shape = shape_geometry(injector);
  const std::int64_t points = make_point_layout(injector, shape)->count();
  if (points == 0) {
    refuse("its grid holds no point: a design needs one or more");
    return design;
  }
  // The total, divided by the count again as the streams divide it, gives each point the
  // file's own mass flow: the product is exact in double precision up to 2^29 points, and
  // within far less than a single-precision step beyond.
  const double total = static_cast<double>(values.mass_flow) * static_cast<double>(points);

  std::string& text = design.text;
  text += "# The design of the parameter file " + std::string(parameter_file) + ": the same " + std::to_string(points) +
          " points in the same injection file. Values in SI.\n";
  text += "[output]\n";
  text += "fluent = " + string_text(output) + "\n";
  text += "digits = 5\n\n";
  text += "[[injector]]\n";
  text += "name = \"disc\"\n";
  text += "shape = \"disc\"\n";
  text += "centre = " + centre + "\n";
  text += "normal = " + normal + "\n";
  text += "diameter = " + float_text(values.disc_diameter) + "\n";
  text += "points = " + std::to_string(values.desired_points) + "\n";
  text += "packing = \"square\"\n";
  text += "mass_flow = " + float_text(total) + "  # " + std::to_string(points) + " points of " +
          float_text(values.mass_flow) + " kg/s\n";
  text += "mass_flux = \"uniform\"\n";
  text += "temperature = " + float_text(values.temperature) + "\n";
  text += "velocity = " + vector_text(values.u, values.v, values.w) + "\n";
  text += "sizes = " + float_text(values.diameter) + "\n";
  return design;
}

}  // namespace injectors
