// The OpenFOAM look-up table of a run's streams (kinematic or reacting), each stream written as
// the rows its plan gives it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pipeline/byte_sink.h"
#include "pipeline/injector_info.h"
#include "pipeline/stream_block.h"
#include "pipeline/stream_writer.h"
#include "writers/column_texts.h"
#include "writers/openfoam_plan.h"
#include "writers/row_buffer.h"
#include "writers/stream_census.h"

namespace writers {

// What a table holds once it is written, for the run's summary.
struct OpenFoamTableTally {
  std::int64_t streams = 0;
  std::int64_t rows = 0;
  std::int64_t streams_without_row = 0;  // light streams whose mass went to the next of their class
  std::int64_t fewest_rows = 0;          // of a stream that has rows
  std::int64_t most_rows = 0;
  // Empty, or why the table is not the planned one (the streams differ from those of the plan's
  // census: another count, another mass, a value the plan would have refused). A run must not
  // keep a table with a mismatch.
  std::string mismatch;
};

// The table's part of a run's summary: "4 streams as 5 rows (1 to 2 a stream), each size class's
// share of the mass within 0.00 % of the design's (tolerance 1.00 %)", and how many light
// streams have no row of their own.
std::string openfoam_table_summary(const OpenFoamPlan& plan, const OpenFoamTableTally& tally);

// A FoamFile header, a comment naming the fields, then "(" and one row per line, ");" at the
// end. Each row is "(x y z) (u v w) d rho mDot" and, for the reacting kind,
// " T cp (Ygas Yliquid Ysolid) (Yg...) (Yl...) (Ys...)"; a stream of r rows has mDot / r in each,
// so that the rows add up to the streams. Line ends are LF. Numbers as write_e_notation writes
// them with the plan's digits.
class OpenFoamTableWriter final : public pipeline::StreamWriter {
 public:
  // `plan` comes from plan_openfoam_table over a census of the same streams and injectors; it
  // must outlive the writer.
  OpenFoamTableWriter(pipeline::ByteSink& sink, const OpenFoamPlan& plan);

  void begin(std::span<const pipeline::InjectorInfo> injectors) override;
  void write(const pipeline::StreamBlock& block) override;
  void finish() override;

  const OpenFoamTableTally& tally() const { return tally_; }

 private:
  // The texts of an injector that are the same in each of its rows.
  struct InjectorTexts {
    ShortText density;  // " rho "
    std::string tail;   // reacting: " cp (Ygas Yliquid Ysolid) (Yg...) (Yl...) (Ys...)"; then "\n"
  };

  void note_mismatch(std::string why);

  pipeline::ByteSink& sink_;
  const OpenFoamPlan& plan_;
  ClassLayout layout_;
  RowAllotment allotment_;
  std::vector<InjectorTexts> injector_texts_;
  std::vector<std::string> injector_names_;
  std::vector<std::int64_t> injector_streams_;
  std::vector<std::int64_t> class_rows_;
  std::size_t longest_row_ = 0;
  std::unique_ptr<RowBuffer> rows_;
  // One set of texts per column: positions repeat along grid lines and over a point's classes.
  ColumnTexts x_, y_, z_, u_, v_, w_, diameter_, mass_flow_, temperature_;
  OpenFoamTableTally tally_;
};

}  // namespace writers
