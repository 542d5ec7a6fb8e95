// What a design's files make of its points' positions: repeats and uneven grids, counted exactly.
#include "generator/written_positions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>

#include "injectors/plane_frame.h"
#include "injectors/shape_geometry.h"
#include "pipeline/stream_flow.h"
#include "textio/format/number_fields.h"
#include "textio/format/point_record_shape.h"

namespace generator {
namespace {

using Field =
    std::array<char,
               static_cast<std::size_t>(textio::PointRecordShape{textio::most_significant_digits}.field_width()) + 8>;

// A text's place in the key space beside the value patterns of the texts that tell values apart.
constexpr std::uint64_t text_marker = std::uint64_t{1} << 39;
constexpr std::uint64_t not_a_number_key = 0x7fc00000;

// The sign, the digits and the exponent of a field "  -1.2345E-01": 1 + 8 + 30 bits. NaN and
// Infinity, which have no digits, get keys of their own.
std::uint64_t field_key(const char* field, std::size_t width) {
  const char* at = field;
  const char* const end = field + width;
  while (at < end && *at == ' ') ++at;
  std::uint64_t negative = 0;
  if (at < end && *at == '-') negative = 1, ++at;
  if (at < end && (*at < '0' || *at > '9')) return text_marker | (negative << 38) | static_cast<unsigned char>(*at);
  std::uint64_t digits = 0;
  for (; at < end && *at != 'E'; ++at) {
    if (*at >= '0' && *at <= '9') digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
  }
  int exponent = 0;
  bool exponent_negative = false;
  if (at < end) ++at;
  if (at < end && (*at == '-' || *at == '+')) exponent_negative = *at++ == '-';
  for (; at < end && *at >= '0' && *at <= '9'; ++at) exponent = exponent * 10 + (*at - '0');
  if (exponent_negative) exponent = -exponent;
  const auto biased = static_cast<std::uint64_t>(exponent + 128) & 0xff;
  return text_marker | (negative << 38) | (biased << 30) | (digits & ((std::uint64_t{1} << 30) - 1));
}

// The text of `value` as `text` writes it: the records' field, or the shortest text.
std::size_t text_of(const CoordinateText& text, float value, Field& field) {
  if (text.digits == 0) {
    const auto result = std::to_chars(field.data(), field.data() + field.size(), value);
    return static_cast<std::size_t>(result.ptr - field.data());
  }
  const textio::PointRecordShape shape{text.digits};
  textio::render_exponent_field_into(field.data(), value, shape);
  return static_cast<std::size_t>(shape.field_width());
}

// Keys of one coordinate, a few thousand kept by their value: a grid's coordinates recur along
// its lines, so most are looked up rather than written out again.
class KeyCache {
 public:
  explicit KeyCache(const CoordinateText& text) : text_(text) {}

  std::uint64_t key(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    Slot& slot = slots_[(bits * 0x9e3779b1u) >> (32 - slot_bits)];
    if (!slot.held || slot.bits != bits) {
      slot.key = text_.key(value);
      slot.bits = bits;
      slot.held = true;
    }
    return slot.key;
  }

 private:
  static constexpr int slot_bits = 12;
  struct Slot {
    std::uint32_t bits = 0;
    bool held = false;
    std::uint64_t key = 0;
  };
  CoordinateText text_;
  std::array<Slot, std::size_t{1} << slot_bits> slots_{};
};

// A position's three keys in 128 bits, and the hash that places it.
struct PositionKey {
  std::uint64_t low = 0, high = 0;  // high's top bit marks a slot in use
};

constexpr std::uint64_t in_use = std::uint64_t{1} << 63;

PositionKey position_key(std::uint64_t x, std::uint64_t y, std::uint64_t z) {
  return {x | (y << 40), (y >> 24) | (z << 16) | in_use};
}

std::uint64_t hash_of(const PositionKey& key) {
  // splitmix64's finaliser over both halves.
  std::uint64_t h = key.low ^ std::rotl(key.high, 29);
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
  h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}

// The positions of one part, each once. The table is cut by the hash's top bits into pieces a
// processor's cache holds, and positions wait in a short queue for their piece, which takes a
// queue's positions at once: each piece is then in the cache while it is searched, where
// positions spread over the whole table would each wait on the memory. Each piece is open
// addressing, kept at most half full, doubled (beyond the memory meant for it) only where a part
// holds far more positions than a fair share.
class PositionTable {
 public:
  explicit PositionTable(std::size_t slots) {
    const std::size_t each = std::max<std::size_t>(64, slots / pieces);
    for (Piece& piece : pieces_) piece.slots.assign(each, PositionKey{});
  }

  void add(const PositionKey& key, std::uint64_t hash) {
    Queue& queue = queues_[hash >> (64 - piece_bits)];
    queue.waiting[queue.count++] = {key, hash};
    if (queue.count == queue_length) take(queue, pieces_[hash >> (64 - piece_bits)]);
  }

  // Every position added so far, in its piece: the positions that were there already.
  std::int64_t settle() {
    for (std::size_t i = 0; i < pieces; ++i) take(queues_[i], pieces_[i]);
    return repeats_;
  }

  void clear() {
    for (Piece& piece : pieces_) {
      std::fill(piece.slots.begin(), piece.slots.end(), PositionKey{});
      piece.held = 0;
    }
    for (Queue& queue : queues_) queue.count = 0;
    repeats_ = 0;
  }

 private:
  static constexpr int piece_bits = 8;
  static constexpr std::size_t pieces = std::size_t{1} << piece_bits;
  static constexpr std::size_t queue_length = 32;

  struct Waiting {
    PositionKey key;
    std::uint64_t hash;
  };
  struct Queue {
    std::array<Waiting, queue_length> waiting;
    std::size_t count = 0;
  };
  struct Piece {
    std::vector<PositionKey> slots;
    std::size_t held = 0;
  };

  void take(Queue& queue, Piece& piece) {
    // Every slot asked for first, so that the memory fetches them together.
    if (!piece.slots.empty() && 2 * (piece.held + queue.count) <= piece.slots.size()) {
      const std::size_t mask = piece.slots.size() - 1;
      for (std::size_t i = 0; i < queue.count; ++i) __builtin_prefetch(&piece.slots[queue.waiting[i].hash & mask]);
    }
    for (std::size_t i = 0; i < queue.count; ++i) {
      if (insert(piece, queue.waiting[i].key, queue.waiting[i].hash)) ++repeats_;
    }
    queue.count = 0;
  }

  // True when the position was there already.
  static bool insert(Piece& piece, const PositionKey& key, std::uint64_t hash) {
    if (2 * (piece.held + 1) > piece.slots.size()) grow(piece);
    const std::size_t mask = piece.slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      PositionKey& slot = piece.slots[at];
      if (slot.high == 0) {
        slot = key;
        ++piece.held;
        return false;
      }
      if (slot.low == key.low && slot.high == key.high) return true;
    }
  }

  static void grow(Piece& piece) {
    std::vector<PositionKey> old(2 * piece.slots.size(), PositionKey{});
    old.swap(piece.slots);
    piece.held = 0;
    for (const PositionKey& key : old) {
      if (key.high != 0) (void)insert(piece, key, hash_of(key));
    }
  }

  std::array<Piece, pieces> pieces_;
  std::array<Queue, pieces> queues_{};
  std::int64_t repeats_ = 0;
};

// The distinct coordinates of a square grid in an axis plane, along its two in-plane axes.
struct GridAxes {
  std::size_t injector = 0;
  int first_axis = 0, second_axis = 1;
  double column_gap = 0, row_gap = 0;  // the grid's own spacing along each axis
  std::unordered_set<std::uint32_t> columns, rows;
  bool too_many = false;  // not a grid's few values: left unchecked
  // The last row's coordinate, and the columns met lately: they are in the sets already.
  static constexpr int seen_bits = 12;
  static constexpr std::uint64_t held = std::uint64_t{1} << 32;
  std::uint32_t last_row = 0;
  std::vector<std::uint64_t> seen_columns = std::vector<std::uint64_t>(std::size_t{1} << seen_bits);
};

constexpr std::size_t most_grid_values = std::size_t{1} << 20;

// One pass over the streams: the positions of one part, and on the first pass the grids' axes.
class PositionPass final : public pipeline::StreamWriter {
 public:
  // `parts` 0: nothing is counted, the grids' axes alone are found.
  PositionPass(const CoordinateText& text, PositionTable& table, std::uint64_t parts, std::uint64_t part,
               std::vector<GridAxes>* grids, WrittenFaults& faults)
      : text_(text),
        direct_(text.tells_values_apart()),
        x_(text),
        y_(text),
        z_(text),
        table_(table),
        parts_(parts),
        part_(part),
        grids_(grids),
        faults_(faults) {}

  void begin(std::span<const pipeline::InjectorInfo> injectors) override {
    classes_.clear();
    for (const pipeline::InjectorInfo& info : injectors) classes_.push_back(static_cast<std::size_t>(info.classes));
  }

  void write(const pipeline::StreamBlock& block) override {
    const std::size_t classes = std::max<std::size_t>(1, classes_[block.injector]);
    GridAxes* grid = nullptr;
    if (grids_ != nullptr) {
      for (GridAxes& each : *grids_) {
        if (each.injector == block.injector && !each.too_many) grid = &each;
      }
    }
    for (std::size_t i = 0; i < block.count; i += classes) {
      const float position[3] = {block.x[i], block.y[i], block.z[i]};
      if (grids_ != nullptr) {
        ++faults_.points;
        for (const float c : position) faults_.negative_zero = faults_.negative_zero || (c == 0 && std::signbit(c));
        if (grid != nullptr) note_grid(*grid, position);
      }
      if (parts_ == 0) continue;  // no count: the geometry shows every point written apart
      const PositionKey key =
          direct_ ? position_key(direct_key(position[0]), direct_key(position[1]), direct_key(position[2]))
                  : position_key(x_.key(position[0]), y_.key(position[1]), z_.key(position[2]));
      const std::uint64_t hash = hash_of(key);
      // The part by the hash's low half, the piece of the table by its top bits: apart.
      if (parts_ > 1 && ((hash & 0xffffffffu) * parts_) >> 32 != part_) continue;
      table_.add(key, hash);
    }
  }

  void finish() override { faults_.repeats += table_.settle(); }

 private:
  // CoordinateText::key where a key is the value's pattern, in the loop.
  std::uint64_t direct_key(float value) const {
    if (std::isnan(value)) return not_a_number_key;
    if (value == 0 && text_.zeros_alike) return 0;
    return std::bit_cast<std::uint32_t>(value);
  }

  static void note_grid(GridAxes& grid, const float (&position)[3]) {
    // A grid's points come row by row: a row's coordinate is the one before's, and so are most of
    // its columns' from one row to the next.
    const auto column = std::bit_cast<std::uint32_t>(position[grid.first_axis]);
    const auto row = std::bit_cast<std::uint32_t>(position[grid.second_axis]);
    if (row != grid.last_row || grid.rows.empty()) grid.rows.insert(row), grid.last_row = row;
    std::uint64_t& seen = grid.seen_columns[(column * 0x9e3779b1u) >> (32 - GridAxes::seen_bits)];
    if (seen != (column | GridAxes::held)) grid.columns.insert(column), seen = column | GridAxes::held;
    if (grid.columns.size() > most_grid_values || grid.rows.size() > most_grid_values) {
      grid.too_many = true;
      grid.columns.clear(), grid.rows.clear();
    }
  }

  CoordinateText text_;
  bool direct_;  // a key is the value's pattern: no text to write out, nothing to keep
  KeyCache x_, y_, z_;
  PositionTable& table_;
  std::uint64_t parts_, part_;
  std::vector<GridAxes>* grids_;  // the first pass only
  WrittenFaults& faults_;
  std::vector<std::size_t> classes_;
};

// The gaps between neighbouring distinct written values of one axis, as a parameter file's grid
// has them, where one is off its spacing by more than the tolerance.
std::optional<UnevenGaps> uneven_axis(const std::unordered_set<std::uint32_t>& coordinates, const CoordinateText& text,
                                      double spacing, SweepAxis axis) {
  std::vector<float> values;
  values.reserve(coordinates.size());
  for (const std::uint32_t bits : coordinates) values.push_back(std::bit_cast<float>(bits));
  std::sort(values.begin(), values.end());
  std::vector<double> written;
  for (const float value : values) {
    const double w = text.written_value(value);
    if (written.empty() || w != written.back()) written.push_back(w);
  }
  return uneven_gaps(written, spacing, axis);
}

// The square grids of the design that lie in a coordinate plane, whose columns and rows can be
// written unevenly.
std::vector<GridAxes> grids_of(const injectors::DesignStreams& streams, const design::Design& design) {
  std::vector<GridAxes> grids;
  const auto summaries = streams.summaries();
  for (std::size_t i = 0; i < summaries.size() && i < design.injectors.size(); ++i) {
    const injectors::InjectorSummary& summary = summaries[i];
    if (summary.packing != design::Packing::square || !summary.axis_plane) continue;
    const design::Injector& injector = design.injectors[i];
    const injectors::PlaneFrame frame = injectors::plane_frame(injector.normal, injector.width_along);
    if (!frame.axes) continue;
    GridAxes grid;
    grid.injector = i;
    grid.first_axis = frame.axes->first_axis;
    grid.second_axis = frame.axes->second_axis;
    grid.column_gap = grid.row_gap = summary.spacing;
    if (injector.shape == design::Shape::rectangle) {
      // Equal cells across each side, as many as the spacing fits, rounded (at least one).
      const injectors::ShapeGeometry shape = injectors::shape_geometry(injector);
      const auto cells = [&](double side) {
        return static_cast<double>(std::max<long long>(1, std::llround(side / summary.spacing)));
      };
      grid.column_gap = shape.width / cells(shape.width);
      grid.row_gap = shape.height / cells(shape.height);
    }
    grids.push_back(std::move(grid));
  }
  return grids;
}

// Where no two points of a design can be written alike, its geometry shows it without a count:
// the points of an injector lie at least a spacing apart in their plane, so two of them differ by
// at least that over root 3 in some coordinate. Rounding a coordinate to single precision moves it
// by at most half a unit of its last place, and writing it by at most half the step of the
// digits written, so points that differ by more than a unit and a step are written apart. Points
// of two injectors are written apart wherever the injectors' boxes, grown by as much, meet
// nowhere. A sunflower's points, whose nearest neighbours come closer than its spacing, are
// always counted.
bool written_apart_by_geometry(const injectors::DesignStreams& streams, const design::Design& design,
                               const CoordinateText& text) {
  struct Box {
    double low[3], high[3];
  };
  std::vector<Box> boxes;
  const auto summaries = streams.summaries();
  for (std::size_t i = 0; i < summaries.size() && i < design.injectors.size(); ++i) {
    const design::Injector& injector = design.injectors[i];
    const injectors::InjectorSummary& summary = summaries[i];
    const injectors::ShapeGeometry shape = injectors::shape_geometry(injector);
    double nearest = summary.spacing;
    double reach = shape.radius();
    if (injector.shape == design::Shape::rectangle) {
      reach = 0.5 * std::hypot(static_cast<double>(shape.width), static_cast<double>(shape.height));
      if (summary.packing == design::Packing::square) {
        const auto cell = [&](double side) {
          return side / static_cast<double>(std::max<long long>(1, std::llround(side / summary.spacing)));
        };
        nearest = std::min(cell(shape.width), cell(shape.height));
      }
    }
    if (summary.packing == design::Packing::sunflower || !(nearest > 0) || summary.points < 2) {
      if (summary.points >= 2) return false;
      nearest = std::numeric_limits<double>::infinity();
    }
    // The largest coordinate of the injector's points bounds the unit of the last place and the
    // step of the digits of every coordinate it writes.
    double largest = 0;
    for (const double c : injector.centre) largest = std::max(largest, std::fabs(c) + reach);
    int binary_exponent = 0;
    (void)std::frexp(largest, &binary_exponent);
    const double unit = std::ldexp(1.0, binary_exponent - 24);
    const double step =
        text.tells_values_apart() ? 0 : std::pow(10.0, std::floor(std::log10(largest)) - text.digits + 1);
    const double apart = 1.01 * (unit + step);
    // 0.99: the sweep's single-precision coordinates stand a little off their spacing.
    if (!(0.99 * nearest / std::sqrt(3.0) > apart)) return false;
    Box box{};
    for (std::size_t k = 0; k < 3; ++k) {
      box.low[k] = injector.centre[k] - reach - apart;
      box.high[k] = injector.centre[k] + reach + apart;
    }
    for (const Box& other : boxes) {
      bool meet = true;
      for (std::size_t k = 0; k < 3; ++k) meet = meet && box.low[k] <= other.high[k] && other.low[k] <= box.high[k];
      if (meet) return false;
    }
    boxes.push_back(box);
  }
  return true;
}

// Room for this many positions a part, at half load: 32 MiB of table.
constexpr std::uint64_t positions_per_part = std::uint64_t{1} << 20;

}  // namespace

std::uint64_t CoordinateText::key(float value) const {
  if (std::isnan(value)) return not_a_number_key;
  if (zeros_alike && value == 0) value = 0.0f;
  if (tells_values_apart()) return std::bit_cast<std::uint32_t>(value);
  Field field{};
  return field_key(field.data(), text_of(*this, value, field));
}

double CoordinateText::written_value(float value) const {
  if (!std::isfinite(value)) return value;
  Field field{};
  const std::size_t length = text_of(*this, value, field);
  const char* first = field.data();
  const char* const end = first + length;
  while (first < end && *first == ' ') ++first;
  double read = 0;
  std::from_chars(first, end, read);
  return read;
}

WrittenFaults written_faults(injectors::DesignStreams& streams, const design::Design& design, CoordinateText text,
                             std::span<pipeline::StreamWriter* const> along) {
  WrittenFaults faults;
  std::uint64_t points = 0;
  for (const injectors::InjectorSummary& summary : streams.summaries())
    points += static_cast<std::uint64_t>(summary.points);
  // Where the geometry shows every point written apart, one pass finds the grids' axes alone.
  const bool counted = !written_apart_by_geometry(streams, design, text);
  const std::uint64_t parts =
      counted ? std::max<std::uint64_t>(1, (points + positions_per_part - 1) / positions_per_part) : 1;
  const std::uint64_t per_part = counted ? (points + parts - 1) / parts : 0;
  PositionTable table(std::bit_ceil(std::max<std::uint64_t>(1024, 2 * per_part + 2)));
  std::vector<GridAxes> grids = grids_of(streams, design);
  streams.restart();
  for (std::uint64_t part = 0; part < parts; ++part) {
    if (part > 0) table.clear();
    PositionPass pass(text, table, counted ? parts : 0, part, part == 0 ? &grids : nullptr, faults);
    std::vector<pipeline::StreamWriter*> writers{&pass};
    if (part == 0) writers.insert(writers.end(), along.begin(), along.end());
    pipeline::write_streams(streams, streams.injectors(), writers);
    streams.restart();
  }
  for (const GridAxes& grid : grids) {
    if (grid.too_many) continue;
    std::optional<UnevenGaps> uneven = uneven_axis(grid.columns, text, grid.column_gap, SweepAxis::columns);
    double spacing = grid.column_gap;
    if (!uneven) uneven = uneven_axis(grid.rows, text, grid.row_gap, SweepAxis::rows), spacing = grid.row_gap;
    if (!uneven) continue;
    faults.uneven = uneven;
    faults.uneven_injector = streams.injectors()[grid.injector].name;
    faults.uneven_spacing = spacing;
    break;
  }
  return faults;
}

MoreDigits more_design_digits(injectors::DesignStreams& streams, const design::Design& design, CoordinateText text) {
  MoreDigits more;
  if (text.tells_values_apart()) return more;
  // More digits can merge two texts as well as part them, so every number of digits is tried.
  for (int digits = text.digits + 1; digits <= textio::most_significant_digits; ++digits) {
    CoordinateText more_text = text;
    more_text.digits = digits;
    const WrittenFaults faults = written_faults(streams, design, more_text);
    if (faults.repeats == 0 && !more.without_repeats) more.without_repeats = digits;
    if (!faults.any()) {
      more.without_fault = digits;
      break;
    }
  }
  return more;
}

}  // namespace generator
