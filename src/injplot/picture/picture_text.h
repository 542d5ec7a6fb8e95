// How much room a picture's words take, and the words for names, counts and the plane.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "injplot/measures/file_summary.h"
#include "injplot/reading/geometry.h"

namespace injplot {

// The width of `text` in pixels at font `size`: an estimate for a sans-serif face that errs on
// the wide side. Characters are counted, not bytes, so that a name in UTF-8 is not taken for
// wider than it is.
double text_width(std::string_view text, double size);

// The last `most` characters of a long name, after an ellipsis: the file's own name matters
// more than its directories.
std::string shortened(const std::string& name, std::size_t most);

// `text` cut into lines of at most `width` pixels at font `size`, at blanks.
std::vector<std::string> wrapped(const std::string& text, double width, double size);

// "1 point", "97 points", "999,972 points".
std::string points_text(std::size_t count);

// The points of each of `files` (at least one), never added up: "97 points", "97 points each",
// "97 and 1,000 points", "97 to 1,000 points".
std::string points_of_each(const std::vector<const FileSummary*>& files);

// "inj.dat", "inj.dat and inj_origin.dat", "a.dat and 2 more files".
std::string file_names_text(const std::vector<FileSummary>& files);

// "xy plane at z = 0", "xy planes at z = 0 to 1", "projected onto x-y", "no points": the plane
// in words.
std::string plane_in_words(const std::vector<FileSummary>& files, const PlaneView& plane);

}  // namespace injplot
