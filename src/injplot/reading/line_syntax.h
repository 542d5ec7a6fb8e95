// Cutting one line of an injection file into the tokens of its parenthesised group.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace injplot {

// What a line of an injection file looks like to the reader. Every header and record is one
// parenthesised group on one line: `( x y z ... )`, `( ( 1.0 2.0 ... ) )`, or the solver's own
// `(( 1.0 2.0 ... ) name )`. The tokens are those of the first group that holds any; what
// follows that group inside the outer parentheses (an injection name) is passed over.
struct LineTokens {
  std::vector<std::string_view> tokens;  // point into the line
  bool blank = false;                    // nothing but blanks: no header, no record
  bool unclosed = false;                 // the line ends with a group still open; tokens hold
                                         // what was found up to there
  std::string error;                     // any other fault; empty when the line is well formed
};

// Cuts `line` (without its line end). Blanks are spaces, tabs, carriage returns, form feeds and
// vertical tabs; any other byte below 0x20, and 0x7F, marks the file as binary data.
// `tokens` keeps its capacity from one call to the next.
void cut_line(std::string_view line, LineTokens& result);

}  // namespace injplot
