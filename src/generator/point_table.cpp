// The accepted grid positions, as six parallel single-precision columns.
#include "generator/point_table.h"

#include "platform/platform.h"
#include "textio/reports/error_number.h"
#include "textio/run/run_end.h"

namespace generator {
namespace {

constexpr std::int64_t largest_column_bytes = 4294967295;
// Columns from this size on, N >= 524288, get large pages. With about N points stored, the
// most that rounding up to large pages adds (under 2 MiB a column) stays within what the
// 8 of 32 bytes a point not stored in the table leave.
constexpr std::int64_t large_column_bytes = std::int64_t{4} << 20;

PointColumn allocate_column(std::int64_t capacity) {
  if (capacity <= 0) return nullptr;
  const std::int64_t column_bytes = capacity * static_cast<std::int64_t>(sizeof(float));
  if (column_bytes > largest_column_bytes) {
    textio::end_with_report(textio::ErrorNumber::array_size_overflow);
  }
  // Left uninitialised: only the entries the sweep stores are ever touched.
  auto* column = static_cast<float*>(platform::allocate_large(static_cast<std::size_t>(column_bytes)));
  if (column == nullptr) textio::end_with_report(textio::ErrorNumber::out_of_memory);
  // The sweep touches a large table page by page: large pages make that far fewer faults.
  if (column_bytes >= large_column_bytes) platform::advise_large_pages(column, static_cast<std::size_t>(column_bytes));
  return PointColumn(column);
}

}  // namespace

PointTable allocate_point_table(std::int32_t desired_points) {
  PointTable table;
  table.capacity = desired_points > 0 ? 2 * static_cast<std::int64_t>(desired_points) : 0;
  table.placed_x = allocate_column(table.capacity);
  table.placed_y = allocate_column(table.capacity);
  table.placed_z = allocate_column(table.capacity);
  table.origin_x = allocate_column(table.capacity);
  table.origin_y = allocate_column(table.capacity);
  table.origin_z = allocate_column(table.capacity);
  return table;
}

}  // namespace generator
