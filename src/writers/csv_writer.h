// The CSV file of a run's streams: a header with units, then one row per stream, for ParaView,
// pandas, STAR-CCM+ and spreadsheets.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/byte_sink.h"
#include "pipeline/injector_info.h"
#include "pipeline/stream_block.h"
#include "pipeline/stream_writer.h"
#include "writers/column_texts.h"
#include "writers/format_settings.h"
#include "writers/row_buffer.h"

namespace writers {

// The header line, without its line end.
inline constexpr std::string_view csv_header =
    "injector,x (m),y (m),z (m),u (m/s),v (m/s),w (m/s),d (m),T (K),mdot (kg/s)";

// The injector's name as an RFC 4180 field: as it is, or in double quotes with each quote
// doubled when it holds a comma, a quote, a CR or an LF.
std::string csv_field(std::string_view name);

// UTF-8 without a byte-order mark, LF line ends (RFC 4180 but for the line end), one row per
// stream: the injector's name, then x, y, z, u, v, w, d, T and mdot as write_csv_number writes
// them with the settings' digits.
class CsvWriter final : public pipeline::StreamWriter {
 public:
  CsvWriter(pipeline::ByteSink& sink, const CsvSettings& settings);

  void begin(std::span<const pipeline::InjectorInfo> injectors) override;
  void write(const pipeline::StreamBlock& block) override;
  void finish() override;

 private:
  pipeline::ByteSink& sink_;
  std::vector<PaddedText> names_;  // each injector's first field and its comma
  std::size_t longest_row_ = 0;
  std::unique_ptr<RowBuffer> rows_;
  ColumnTexts x_, y_, z_, u_, v_, w_, diameter_, temperature_, mass_flow_;
};

}  // namespace writers
