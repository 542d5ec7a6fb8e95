// A file of records, whatever its format: its fields, and its body in blocks that are read apart.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "injplot/reading/block_summary.h"
#include "injplot/reading/field_layout.h"
#include "injplot/reading/text_blocks.h"

namespace injplot {

// A file that cannot be read as a file of records. `line` is 0 when the fault is the file's as a
// whole (missing, a directory, empty). what() is the message without file and line.
class InputError : public std::runtime_error {
 public:
  InputError(std::string file, std::size_t line, const std::string& message)
      : std::runtime_error(message), file_(std::move(file)), line_(line) {}
  const std::string& file() const { return file_; }
  std::size_t line() const { return line_; }
  // "inj.dat:57: expected 9 numbers, found 4", or "inj.dat: is a directory".
  std::string located_message() const;

 private:
  std::string file_;
  std::size_t line_;
};

// The formats read: the solver's injection file (Fluent's records), OpenFOAM's look-up tables
// (kinematic and reacting) and CSV with a header.
enum class FileFormat { fluent, openfoam_kinematic, openfoam_reacting, csv };

// "Fluent injection file", "OpenFOAM kinematic table", "OpenFOAM reacting table", "CSV table".
const char* format_name(FileFormat format);
inline bool is_openfoam(FileFormat format) {
  return format == FileFormat::openfoam_kinematic || format == FileFormat::openfoam_reacting;
}

// Reads the records of a format's blocks, one block at a time; each thread that reads has one.
class BlockReader {
 public:
  virtual ~BlockReader() = default;
  // Sums up `block` into `summary` (see summarise_block); never throws.
  virtual void summarise(const TextBlock& block, BlockSummary& summary, bool fields) = 0;
};

// One file: its header read, its body handed out in blocks of whole lines, which block readers
// of its format read apart and in any order. Every format has one of these, and the measures see
// only this.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  virtual const std::string& name() const = 0;
  virtual const FieldLayout& layout() const = 0;
  virtual FileFormat format() const = 0;
  // The lines before the body.
  virtual std::size_t header_lines() const = 0;
  // Fills `block` with the next lines of the body; false at its end. Throws InputError.
  virtual bool next_block(TextBlock& block) = 0;
  virtual std::unique_ptr<BlockReader> block_reader() const = 0;
  // After the last block: whether what the blocks held makes a whole file of the format, given
  // the records, the lines of the whole file, and the line (counted in the file) on which a list
  // of records was closed, 0 when none was. Throws InputError when it does not.
  virtual void finish(std::size_t /*records*/, std::size_t /*lines*/, std::size_t /*closed_at*/) const {}
};

// Opens the file named `name`, tells its format by its first line that is not blank (a record or
// header in parentheses, a FoamFile dictionary or a comment before it, a line of comma-separated
// names), reads its header, and gives it in the reader of its format. Throws InputError.
std::unique_ptr<RecordFile> open_record_file(const std::string& name, std::size_t block_size);

}  // namespace injplot
