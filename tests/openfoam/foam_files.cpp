// Reads OpenFOAM's logs and the parcel lists of its time directories.
#include "foam_files.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace openfoam_test {
namespace {

// The file's text after its FoamFile header, without comments, as tokens: brackets and braces
// one each, everything else split at blanks.
std::vector<std::string> tokens_after_header(const std::string& path) {
  std::string text = file_text(path);
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      // Leaves the index on the line end, which the loop's own increment then steps over.
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i);
      if (i == std::string::npos) break;
      // The search stops at the star, so this moves to the slash and the loop's increment passes
      // it.
      ++i;
    } else {
      plain += text[i];
    }
  }
  const std::size_t header = plain.find("FoamFile");
  // Without a header the scan starts at 0. A header that never closes also gives 0, because npos +
  // 1 wraps round.
  std::size_t at = header == std::string::npos ? 0 : plain.find('}', header) + 1;
  std::vector<std::string> tokens;
  std::string token;
  for (; at < plain.size(); ++at) {
    const char c = plain[at];
    if (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '{' || c == '}' || c == ';') {
      // A blank or bracket ends the token being gathered, so "3(0.1 0.2" gives "3", "(", "0.1" and
      // then "0.2" at the end of the text.
      if (!token.empty()) tokens.push_back(token), token.clear();
      if (!std::isspace(static_cast<unsigned char>(c))) tokens.emplace_back(1, c);
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

// strtod stops at the first character that cannot continue a number and gives 0 when there is
// none, so trailing text does no harm.
double number(const std::string& token) { return std::strtod(token.c_str(), nullptr); }

}  // namespace

std::string file_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<double> read_parcel_values(const std::string& path) {
  const std::vector<std::string> tokens = tokens_after_header(path);
  std::vector<double> values;
  if (tokens.size() < 2) return values;
  const auto count = static_cast<std::size_t>(std::atoll(tokens[0].c_str()));
  // "48{300}" arrives as 48, {, 300, } and becomes 48 copies of 300. Only this form uses the
  // count; the list form below reads up to its closing bracket.
  if (tokens[1] == "{") return std::vector<double>(count, number(tokens.at(2)));
  for (std::size_t i = 2; i < tokens.size() && tokens[i] != ")"; ++i) values.push_back(number(tokens[i]));
  return values;
}

std::vector<std::array<double, 3>> read_parcel_positions(const std::string& path) {
  const std::vector<std::string> tokens = tokens_after_header(path);
  std::vector<std::array<double, 3>> positions;
  // N ( (x y z) cell ... )
  for (std::size_t i = 2; i + 4 < tokens.size(); i += 6) {
    // Each parcel takes six tokens: "(", x, y, z, ")" and the cell. The first starts at token 2,
    // after the count and the outer bracket, and the next at 8.
    if (tokens[i] != "(") break;
    positions.push_back({number(tokens[i + 1]), number(tokens[i + 2]), number(tokens[i + 3])});
  }
  return positions;
}

std::vector<double> numbers_after(const std::string& log, const std::string& label) {
  std::vector<double> numbers;
  for (std::size_t at = log.find(label); at != std::string::npos; at = log.find(label, at + 1)) {
    std::size_t first = at + label.size();
    while (first < log.size() && (log[first] == ' ' || log[first] == '=')) ++first;
    // 32 characters are cut out so that the rest of the log is not copied for each match; "12 new
    // parcels" reads as 12.
    numbers.push_back(number(log.substr(first, 32)));
  }
  return numbers;
}

}  // namespace openfoam_test
