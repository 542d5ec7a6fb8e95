// Telling a file's format by its first line, and opening it in the reader of that format.
#include <memory>
#include <string>
#include <string_view>

#include "injplot/reading/csv_table_reader.h"
#include "injplot/reading/injection_reader.h"
#include "injplot/reading/opened_text.h"
#include "injplot/reading/openfoam_table_reader.h"
#include "injplot/reading/record_file.h"

namespace injplot {
namespace {

FileFormat format_of(std::string_view first_line) {
  if (first_line.substr(0, 8) == "FoamFile" || first_line.substr(0, 2) == "/*" || first_line.substr(0, 2) == "//") {
    return FileFormat::openfoam_kinematic;
  }
  // A table's list without the FoamFile header before it, so that its reader says what is missing.
  if (first_line == "(" || first_line.find_first_not_of("0123456789") == std::string_view::npos) {
    return FileFormat::openfoam_kinematic;
  }
  if (first_line.front() != '(' && first_line.find(',') != std::string_view::npos) return FileFormat::csv;
  return FileFormat::fluent;
}

}  // namespace

const char* format_name(FileFormat format) {
  switch (format) {
    case FileFormat::fluent: return "Fluent injection file";
    case FileFormat::openfoam_kinematic: return "OpenFOAM kinematic table";
    case FileFormat::openfoam_reacting: return "OpenFOAM reacting table";
    case FileFormat::csv: return "CSV table";
  }
  return "";
}

std::unique_ptr<RecordFile> open_record_file(const std::string& name, std::size_t block_size) {
  OpenedText file = open_text(name, block_size, longest_line);
  const std::string_view first_line =
      first_filled_line(std::string_view(file.first.bytes.data(), file.first.bytes.size()));
  const FileFormat format = first_line.empty() || file.first.too_long ? FileFormat::fluent : format_of(first_line);
  if (is_openfoam(format)) return std::make_unique<OpenFoamTableReader>(std::move(file));
  if (format == FileFormat::csv) return std::make_unique<CsvTableReader>(std::move(file));
  return std::make_unique<InjectionReader>(std::move(file));
}

}  // namespace injplot
