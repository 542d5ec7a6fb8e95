// injplot as a whole: from a command line to a picture or a check, a summary and an exit status.
#include "injplot/injplot.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include "cli/command_line_parser.h"
#include "injplot/command_line.h"
#include "injplot/file_check.h"
#include "injplot/measures/number_text.h"
#include "injplot/measures/summary_text.h"
#include "injplot/picture/picture_text.h"
#include "injplot/picture/svg_picture.h"
#include "injplot/reading/record_file.h"
#include "injplot/replacing_file.h"
#include "version_notice.h"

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

// Writes `text` to `out` and flushes it. False, with the reason in `reason`, when the stream
// refuses it (a full disk, a closed pipe).
bool write_all(std::ostream& out, const std::string& text, std::string& reason) {
  errno = 0;
  out << text << std::flush;
  if (out) return true;
  reason = errno != 0 ? std::strerror(errno) : "write error";
  return false;
}

int refused(std::ostream& err, const std::string& what, const std::string& reason) {
  err << "injplot: cannot write " << what << " to standard output: " << reason << "\n";
  return exit_failure;
}

// The summary of one file, or its message on `err` and none.
std::optional<FileSummary> read_file(const std::string& name, const ReadingOptions& reading, std::ostream& err,
                                     std::string& failure) {
  try {
    return summarise_file(name, reading);
  } catch (const InputError& error) {
    failure = error.located_message();
  } catch (const std::bad_alloc&) {
    failure = name + ": not enough memory for its points";
  }
  err << "injplot: " << failure << "\n";
  return std::nullopt;
}

// --check: each file read, summed up and judged in turn, so that only one is held at a time.
int check_files(const CommandLine& command, const ReadingOptions& reading, std::ostream& out, std::ostream& err) {
  MassCheck mass{command.mass_flow, std::nullopt, command.openfoam_entry, command.tolerance, command.units};
  if (!command.openfoam_entry.empty()) {
    std::string failure;
    mass.entry = read_openfoam_entry(command.openfoam_entry, failure);
    if (!mass.entry) {
      err << "injplot: " << failure << "\n";
      return exit_failure;
    }
  }
  bool sound = true;
  bool table_seen = false;
  bool unread = false;  // a file of no known format, which may have been a table
  for (const std::string& name : command.files) {
    std::string failure;
    std::string text;
    if (const std::optional<FileSummary> file = read_file(name, reading, err, failure)) {
      const std::vector<std::string> faults = faults_of(*file, mass);
      sound = sound && faults.empty();
      table_seen = table_seen || is_openfoam(file->format);
      text = summary_text(*file, command.units) + mass_check_text(*file, mass) + verdict_line(name, faults);
    } else {
      sound = false;
      unread = true;
      text = verdict_line(name, {"unreadable (" + failure + ")"});
    }
    std::string reason;
    if (!write_all(out, text, reason)) return refused(err, "the summary", reason);
  }
  if (mass.entry && !table_seen && !unread) {
    // An entry checked against nothing would pass unseen.
    err << "injplot: " << command.openfoam_entry << ": no file checked is an OpenFOAM table, which the entry is for\n";
    return exit_failure;
  }
  return sound ? exit_ok : exit_failure;
}

std::string picture_line(const std::string& output, const Picture& picture, const std::vector<FileSummary>& files) {
  std::string line = "picture " + output + ": ";
  if (picture.panels > 1) line += count_text(picture.panels) + " panels, ";
  if (picture.marks > 0 || picture.cells == 0)
    line += count_text(picture.marks) + (picture.marks == 1 ? " mark, " : " marks, ");
  if (picture.cells > 0)
    line += count_text(picture.cells) + (picture.cells == 1 ? " density square, " : " density squares, ");
  return line + plane_in_words(files, picture.plane) + "\n";
}

int draw_files(const CommandLine& command, const ReadingOptions& reading, std::ostream& out, std::ostream& err) {
  std::string input;
  if (replaces_an_input(command.output, command.files, input)) {
    err << "injplot: the picture " << command.output << " would replace the input file " << input
        << "; name another with -o\n";
    return exit_usage;
  }
  // Every file is read, so that each damaged one is named at once; the picture needs them all.
  std::vector<FileSummary> files;
  bool damaged = false;
  for (const std::string& name : command.files) {
    std::string failure;
    std::optional<FileSummary> file = read_file(name, reading, err, failure);
    if (file) {
      files.push_back(std::move(*file));
    } else {
      damaged = true;
    }
  }
  if (damaged) {
    err << "injplot: no picture written\n";
    return exit_failure;
  }
  Picture picture;
  try {
    picture = draw_picture(files, command.units);
  } catch (const std::bad_alloc&) {
    err << "injplot: not enough memory for the picture; no picture written\n";
    return exit_failure;
  } catch (const InputError& error) {
    // A file read again for its density view or marks no longer holds what it held.
    err << "injplot: " << error.located_message() << "; no picture written\n";
    return exit_failure;
  }
  const std::string failure = replace_file(command.output, picture.svg);
  std::string text;
  for (const FileSummary& file : files) text += summary_text(file, command.units);
  if (failure.empty()) text += picture_line(command.output, picture, files);
  std::string reason;
  const bool written = write_all(out, text, reason);
  if (!failure.empty()) {
    err << "injplot: " << failure << "\n";
    return exit_failure;
  }
  for (const FileSummary& file : files) {
    if (file.points == 0) err << "injplot: " << file.name << " holds no points\n";
  }
  if (!written) return refused(err, "the summary", reason);
  return exit_ok;
}

}  // namespace

int run_injplot(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                const ReadingOptions& reading) {
  const CommandLine command = parse_command_line(arguments);
  std::string reason;
  switch (command.action) {
    case CommandLine::Action::help:
      return write_all(out, usage_text(), reason) ? exit_ok : refused(err, "the help", reason);
    case CommandLine::Action::version:
      return write_all(out, "injplot " INJGEN_PROJECT_VERSION_TEXT "\n" INJGEN_VERSION_NOTICE, reason)
                 ? exit_ok
                 : refused(err, "the version", reason);
    case CommandLine::Action::usage_error: err << cli::mistake_text("injplot", command.error); return exit_usage;
    case CommandLine::Action::check: return check_files(command, reading, out, err);
    case CommandLine::Action::draw: break;
  }
  return draw_files(command, reading, out, err);
}

}  // namespace injplot
