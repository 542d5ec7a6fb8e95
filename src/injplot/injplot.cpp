// injplot as a whole: from a command line to a picture, a summary and an exit status.
#include "injplot/injplot.h"

#include <filesystem>
#include <new>

#include "injplot/command_line.h"
#include "injplot/file_summary.h"
#include "injplot/injection_reader.h"
#include "injplot/replacing_file.h"
#include "injplot/summary_text.h"
#include "injplot/svg_picture.h"

#ifndef INJPLOT_VERSION
#define INJPLOT_VERSION "development"
#endif

namespace injplot {
namespace {

// True when writing `output` would replace one of the input files.
bool replaces_an_input(const std::string& output, const std::vector<std::string>& files, std::string& input) {
  std::error_code error;
  for (const std::string& file : files) {
    if (std::filesystem::equivalent(output, file, error) && !error) {
      input = file;
      return true;
    }
  }
  return false;
}

}  // namespace

int run_injplot(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const CommandLine command = parse_command_line(arguments);
  switch (command.action) {
    case CommandLine::Action::help:
      out << usage_text() << std::flush;
      return out ? exit_ok : exit_failure;
    case CommandLine::Action::version:
      out << "injplot " INJPLOT_VERSION "\n" << std::flush;
      return out ? exit_ok : exit_failure;
    case CommandLine::Action::usage_error:
      err << "injplot: " << command.error << "\nUsage: injplot FILE... [-o OUT.svg]; try 'injplot --help'.\n";
      return exit_usage;
    case CommandLine::Action::draw:
      break;
  }
  std::string input;
  if (replaces_an_input(command.output, command.files, input)) {
    err << "injplot: the picture " << command.output << " would replace the input file " << input
        << "; name another with -o\n";
    return exit_usage;
  }

  // Every file is read, so that each damaged one is named at once; the picture needs them all.
  const std::size_t mark_limit = std::max<std::size_t>(500, picture_mark_limit / command.files.size());
  std::vector<FileSummary> files;
  bool damaged = false;
  for (const std::string& name : command.files) {
    try {
      files.push_back(summarise_file(name, mark_limit));
    } catch (const InputError& error) {
      err << "injplot: " << error.located_message() << "\n";
      damaged = true;
    } catch (const std::bad_alloc&) {
      err << "injplot: " << name << ": not enough memory for its points\n";
      damaged = true;
    }
  }
  if (damaged) {
    err << "injplot: no picture written\n";
    return exit_failure;
  }

  const Picture picture = draw_picture(files);
  const std::string failure = replace_file(command.output, picture.svg);
  for (const FileSummary& file : files) out << summary_text(file);
  if (failure.empty()) {
    out << "picture " << command.output << ": " << picture.marks << (picture.marks == 1 ? " mark, " : " marks, ")
        << plane_in_words(files, picture.plane) << "\n";
  }
  out << std::flush;
  if (!failure.empty()) {
    err << "injplot: " << failure << "\n";
    return exit_failure;
  }
  if (!out) {
    err << "injplot: cannot write the summary to standard output\n";
    return exit_failure;
  }
  return exit_ok;
}

}  // namespace injplot
