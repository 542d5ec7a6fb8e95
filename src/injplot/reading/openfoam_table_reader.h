// Reading OpenFOAM's look-up tables (kinematic and reacting) as files of records.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "injplot/reading/opened_text.h"
#include "injplot/reading/record_file.h"

namespace injplot {

// What one line of a table's body is.
enum class TableLine { blank, row, end, damaged };

// Reads the lines of a table's body of one kind; each thread that reads has one.
class TableLineReader {
 public:
  explicit TableLineReader(FileFormat kind) : kind_(kind) {}
  // Reads `line` (without its line feed): blank (or a // comment), a row, whose values it puts in
  // `values` (x y z u v w d rho mDot, and for the reacting kind T cp Ygas Yliquid Ysolid; the
  // species' fractions are read but not kept), the list's end (")" or ");"), or damaged, with the
  // message in `error`.
  TableLine read(std::string_view line, std::vector<double>& values, std::string& error);

 private:
  FileFormat kind_;
  // Kept from row to row, so that a row allocates nothing.
  std::vector<int> groups_;  // each group's list length, or -1 for a number standing alone
  std::vector<double> numbers_;
};

// An OpenFOAM look-up table as injgen writes it, or any of the same form: a FoamFile dictionary
// (version, format ascii, class and object), comments, an optional count of the rows, then "("
// on a line of its own, one row per line, and ")" or ");". The kind, kinematic or reacting, is
// told by the first row's form; every row must have it. The body is read in blocks.
class OpenFoamTableReader : public RecordFile {
 public:
  explicit OpenFoamTableReader(OpenedText file);

  const std::string& name() const override { return file_.name; }
  const FieldLayout& layout() const override { return layout_; }
  FileFormat format() const override { return kind_; }
  std::size_t header_lines() const override { return header_lines_; }
  bool next_block(TextBlock& block) override;
  std::unique_ptr<BlockReader> block_reader() const override;
  void finish(std::size_t records, std::size_t lines, std::size_t closed_at) const override;

 private:
  void read_header();

  OpenedText file_;
  LineCursor cursor_{file_};
  bool rest_given_ = false;
  FileFormat kind_ = FileFormat::openfoam_kinematic;
  FieldLayout layout_;
  std::size_t header_lines_ = 0;
  std::optional<std::size_t> count_;  // the rows the list's count says it holds
  std::size_t count_line_ = 0;
};

}  // namespace injplot
