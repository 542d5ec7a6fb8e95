// Entry point of injplot, the picture and summary of injection files.
#include <iostream>
#include <string>
#include <vector>

#include "injplot/injplot.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return injplot::run_injplot(arguments, std::cout, std::cerr);
}
