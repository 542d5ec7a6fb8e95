// Fuzz target: any arguments give one answer, never a crash: the dialogue, a scripted run with
// a parameter file and digits from 5 to 9, a design run with its design, the design of a
// parameter file, help, version, or a mistake told in one line.
//
// Input: the arguments after the program's name, each ended by a zero byte (the last one by
// the end of the input).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "fuzz_check.h"
#include "textio/format/point_record_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fuzz;
  std::vector<std::string> arguments{"injgen"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (size != 0) arguments.push_back(current);
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());

  const command_line::CommandLine asked = command_line::read_command_line(static_cast<int>(argv.size()), argv.data());
  switch (asked.request) {
    case command_line::CommandLineRequest::dialogue:
      require(arguments.size() == 1, "the dialogue for a command line with arguments");
      break;
    case command_line::CommandLineRequest::scripted_run:
      require(textio::valid_significant_digits(asked.run.significant_digits), "digits out of range");
      require(arguments.size() >= 2, "a scripted run without arguments");
      break;
    case command_line::CommandLineRequest::design_run:
      require(!asked.design.design_file.empty(), "a design run without its design");
      break;
    case command_line::CommandLineRequest::design_of:
      require(arguments.size() >= 2, "--design-of without its parameter file");
      break;
    case command_line::CommandLineRequest::wrong:
      if (asked.mistake.empty()) fail("a wrong command line without its mistake");
      break;
    case command_line::CommandLineRequest::help:
    case command_line::CommandLineRequest::version: break;
  }
  return 0;
}
