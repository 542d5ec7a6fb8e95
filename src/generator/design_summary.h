// What a design run tells of its files: a line per injector and one per file, with the mass
// flow the design asks for beside the one its files hold.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "injectors/design_streams.h"
#include "pipeline/stream_writer.h"
#include "writers/openfoam_plan.h"
#include "writers/openfoam_table_writer.h"

namespace generator {

// How a file writes a mass flow: the records' fields of `digits` (Fluent), or a CSV number of
// `digits` (0: the shortest text).
enum class MassText { fluent, csv };

// Adds up the mass flows of the streams it is given as their texts stand for them: what a file
// of Fluent records or a CSV file holds, which differs from the streams' own values by the
// rounding of the digits written. Each distinct value is written out and read back once.
class WrittenMassFlow final : public pipeline::StreamWriter {
 public:
  WrittenMassFlow(MassText text, int digits) : text_(text), digits_(digits) {}

  void begin(std::span<const pipeline::InjectorInfo>) override { sum_ = 0, error_ = 0; }
  void write(const pipeline::StreamBlock& block) override;
  void finish() override {}

  double total() const { return sum_ + error_; }

 private:
  double written(float value);

  MassText text_;
  int digits_;
  double sum_ = 0, error_ = 0;  // Neumaier's compensated sum
  struct Slot {
    std::uint32_t bits = 0;
    bool held = false;
    double value = 0;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(256);
};

// "nozzle.inj: core: 997 points x 8 classes = 7976 streams, total mass flow 2.0000E-03 kg/s",
// for each injector of the design, after the file's name as shown.
std::vector<std::string> injector_lines(const std::string& file, const injectors::DesignStreams& streams);

// "nozzle.inj: 7976 streams, total mass flow 2.0000000E-03 kg/s as designed, 1.9999998E-03 kg/s
// as written": the design's total and the written values added up.
std::string written_file_line(const std::string& file, std::int64_t streams, double designed, double written);

// "case/constant/parcelInjectionProperties: 7976 streams as 12345 rows (1 to 3 a stream), each
// size class's share ...; its entry injects 2.0000000E-03 kg/s from 0 s for 3 steps of 0.01 s".
std::string openfoam_file_line(const std::string& file, const writers::OpenFoamPlan& plan,
                               const writers::OpenFoamTableTally& tally);

// "case/constant/injectionModels: the injection-model entry of case/constant/parcelInjectionProperties".
std::string entry_file_line(const std::string& file, const std::string& table);

}  // namespace generator
