// Checks on the error stream of runs that end in a fatal report.
#include "report_checks.h"

#include <cstring>
#include <map>
#include <regex>
#include <stdexcept>

#include "target_platform.h"

namespace e2e {

::testing::AssertionResult is_severe_report(const std::string& err, const std::string& lines, CallChainTable* table) {
  if (err.compare(0, lines.size(), lines) != 0) {
    return ::testing::AssertionFailure() << "the error stream does not begin with\n" << lines << "\nbut reads\n" << err;
  }
  std::string rest = err.substr(lines.size());
  if (rest.compare(0, call_chain_title_line.size(), call_chain_title_line) != 0) {
    return ::testing::AssertionFailure() << "no call-chain title line after the report:\n" << rest;
  }
  rest.erase(0, call_chain_title_line.size());
  CallChainTable found;
  const std::string abnormal_end = "\r\nStack trace terminated abnormally.\r\n";
  if (rest.size() >= abnormal_end.size() &&
      rest.compare(rest.size() - abnormal_end.size(), abnormal_end.size(), abnormal_end) == 0) {
    found.terminated_abnormally = true;
    rest.erase(rest.size() - abnormal_end.size());
  }
  // Module in 17, the offset in 8 upper-case hexadecimal digits, then the three Unknown fields.
  static const std::regex row("([^\r\n]{17})  [0-9A-F]{8}  Unknown {15}Unknown  Unknown\r\n");
  constexpr std::size_t row_size = 69;
  if (rest.size() % row_size != 0) return ::testing::AssertionFailure() << "ragged rows:\n" << rest;
  for (std::size_t at = 0; at < rest.size(); at += row_size) {
    std::smatch match;
    const std::string line = rest.substr(at, row_size);
    if (!std::regex_match(line, match, row)) return ::testing::AssertionFailure() << "malformed row: " << line;
    std::string module = match[1];
    module.erase(module.find_last_not_of(' ') + 1);
    found.modules.push_back(module);
  }
  if (found.modules.size() > 20) return ::testing::AssertionFailure() << found.modules.size() << " rows";
  if (found.modules.empty() && !found.terminated_abnormally) return ::testing::AssertionFailure() << "no row";
  if (table != nullptr) *table = found;
  return ::testing::AssertionSuccess();
}

std::string report_line(int number, const std::string& text) {
  return "kavrel: severe (" + std::to_string(number) + "): " + text + "\r\r\n";
}

std::string channel_report_line(int number, int unit, const std::string& file) {
  // The texts of the conditions that name a channel, as the message catalogue documents them.
  static const std::map<int, std::string> texts = {
      {9, "permission to access file denied"},
      {22, "input record too long"},
      {24, "end-of-file during read"},
      {28, "CLOSE error"},
      {29, "file not found"},
      {30, "open failure"},
      {38, "error during write"},
      {39, "error during read"},
      {42, "no such device"},
      {43, "file name specification error"},
      {47, "write to READONLY file"},
      {59, "list-directed I/O syntax error"},
      {64, "input conversion error"},
  };
  const auto text = texts.find(number);
  if (text == texts.end()) throw std::invalid_argument("no channel condition " + std::to_string(number));
  return report_line(number, text->second + ", unit " + std::to_string(unit) + ", file " + file);
}

std::string event_report_line(const std::string& event) {
  return "kavrel: error (200): program aborting due to " + event + " event\r\r\n";
}

std::string system_line(int code) { return system_line(std::strerror(code)); }

std::string system_line(const std::string& description) { return "kavrel: " + description + "\r\r\n"; }

std::string system_line(int posix_code, const std::string& windows_description) {
  return windows_target ? system_line(windows_description) : system_line(posix_code);
}

long long severe_status(int number) { return test_support::severe_status(number, windows_target); }

long long interrupted_status() { return windows_target ? 3221225786LL : 130; }

std::string program_module(const std::string& base_name) {
  // The Image column holds 17 characters.
  return (windows_target ? base_name + ".exe" : base_name).substr(0, 17);
}

RunOptions with_test_hooks(RunOptions options, const std::string& assignment) {
  options.program = test_hooks_program();
  options.environment_additions.push_back(assignment);
  return options;
}

}  // namespace e2e
