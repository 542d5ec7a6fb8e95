// How much room a picture's words take, and the words for names, counts and the plane.
#include "injplot/picture/picture_text.h"

#include <algorithm>

#include "injplot/measures/number_text.h"
#include "injplot/picture/picture_layout.h"

namespace injplot {

// Counts the bytes that do not continue a UTF-8 character, so a character of several bytes counts
// once: four characters at size 12 give 4 * 12 * 0.62 = 29.76 pixels.
double text_width(std::string_view text, double size) {
  std::size_t characters = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return static_cast<double>(characters) * size * layout::character_width;
}

// Keeps the end of a name. `most` counts bytes, not characters, and the ellipsis (three bytes)
// comes on top of it.
std::string shortened(const std::string& name, std::size_t most) {
  if (name.size() <= most) return name;
  // The cut may fall inside a UTF-8 character; moving on past its continuation bytes keeps the
  // text valid, at the cost of a few bytes less.
  std::size_t start = name.size() - most;
  while (start < name.size() && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) ++start;
  return "\xE2\x80\xA6" + name.substr(start);
}

// Fills each line greedily, breaking only at spaces: a word wider than `width` is not cut but
// stands on a line that is too long.
std::vector<std::string> wrapped(const std::string& text, double width, double size) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string joined = line.empty() ? word : std::string(line).append(" ").append(word);
    if (!line.empty() && text_width(joined, size) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    // Steps over the space; after the last word this lies past the end and stops the loop.
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string points_text(std::size_t count) { return count_text(count) + (count == 1 ? " point" : " points"); }

// Needs at least one file, since the first is read unchecked. Two differing counts stand in file
// order, three or more as a range: 500, 300 and 400 run from 300 to 500.
std::string points_of_each(const std::vector<const FileSummary*>& files) {
  if (files.size() == 1) return files[0]->points == 0 ? "no points" : points_text(files[0]->points);
  std::size_t least = files[0]->points;
  std::size_t most = least;
  for (const FileSummary* file : files) {
    least = std::min(least, file->points);
    most = std::max(most, file->points);
  }
  if (least == most) return points_text(least) + " each";
  if (files.size() == 2) return count_text(files[0]->points) + " and " + points_text(files[1]->points);
  return count_text(least) + " to " + points_text(most);
}

// Needs at least one file, as files[0] is read in every case.
std::string file_names_text(const std::vector<FileSummary>& files) {
  if (files.size() == 1) return shortened(files[0].name, 60);
  if (files.size() == 2) return shortened(files[0].name, 40) + " and " + shortened(files[1].name, 40);
  return shortened(files[0].name, 40) + " and " + std::to_string(files.size() - 1) + " more files";
}

std::string plane_in_words(const std::vector<FileSummary>& files, const PlaneView& plane) {
  const std::string across(1, axis_name(plane.horizontal));
  const std::string up(1, axis_name(plane.vertical));
  const std::string normal(1, axis_name(plane.normal));
  Range positions;
  bool any = false;
  for (const FileSummary& file : files) {
    if (file.positions == 0) continue;
    positions.add(file.extents[plane.normal]);
    any = true;
  }
  if (!any) return "no points";
  // The plane's own flag is not enough: one file with points that spreads along the normal makes
  // the picture a projection.
  bool in_plane = plane.in_plane;
  for (const FileSummary& file : files) {
    if (file.positions > 0 && !file.extents[plane.normal].constant()) in_plane = false;
  }
  if (!in_plane) return "projected onto " + across + "-" + up;
  // Each file is flat here, so a spread in `positions` can only come from files at different
  // heights along the normal.
  if (positions.constant()) return across + up + " plane at " + normal + " = " + shortest_text(positions.min);
  return across + up + " planes at " + normal + " = " + shortest_text(positions.min) + " to " +
         shortest_text(positions.max);
}

}  // namespace injplot
