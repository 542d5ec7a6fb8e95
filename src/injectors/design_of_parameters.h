// The design that says what a parameter file says: the same points and the same injection file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace injectors {

// A parameter file's thirteen values, as its reader holds them.
struct ParameterFileValues {
  std::int32_t desired_points = 0;
  std::string plane;  // the plane code's two characters
  float plane_position = 0, disc_diameter = 0, centre_1 = 0, centre_2 = 0;
  float u = 0, v = 0, w = 0, diameter = 0, temperature = 0, mass_flow = 0;
  std::string output_name;  // blanks about it are not part of the name
};

struct DesignText {
  std::string text;                   // the design, when the parameter file has one
  std::vector<std::string> messages;  // otherwise what a design cannot say, each after "PARAMETER_FILE: "
};

// The design of a parameter file, named `parameter_file` in its comment and messages: one disc
// injector with a square grid in the file's plane, the velocity, diameter and temperature of
// every point, the mass flow of every point times the points the grid holds, a Fluent output
// of five digits named as the file names it, every number written so that it reads back as
// the same single-precision value. Running it gives the parameter file's injection file byte
// for byte. A plane code other than xy, xz and yz, a grid without points, or a value that a
// design refuses (a negative mass flow, a temperature of 0, an empty output name) is a message.
DesignText design_text_of(const ParameterFileValues& values, std::string_view parameter_file);

}  // namespace injectors
