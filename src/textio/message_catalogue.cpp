// The numbered conditions the program can meet, and their message texts.
#include "textio/message_catalogue.h"

#include <array>
#include <utility>

namespace textio {
namespace {

// Pairs each condition code with its message text and looks texts up by code. A code carries both
// a severity and a number, and the lookup compares it whole, so the right number under the wrong
// severity finds nothing. The texts are templates: the report code puts the severity tag and the
// number in front and fills the placeholders from its arguments, so code 24 on unit 5 with file
// in.txt reads "kavrel: severe (24): end-of-file during read, unit 5, file in.txt".
struct CatalogueEntry {
  ConditionCode code;
  std::string_view text;
};

constexpr ConditionCode severe(int number) { return condition_code(Severity::severe, number); }

// Placeholders are filled in the order they stand, so a text that names a channel must have the
// unit before the file, as write_channel_report passes them. Each text brings its own line end.
// The array takes its size from the entries, and being constexpr it needs no set-up at run time.
constexpr std::array catalogue{
    CatalogueEntry{severe(9), "permission to access file denied, unit %d, file %s\r\n"},
    CatalogueEntry{severe(22), "input record too long, unit %d, file %s\r\n"},
    CatalogueEntry{severe(24), "end-of-file during read, unit %d, file %s\r\n"},
    CatalogueEntry{severe(28), "CLOSE error, unit %d, file %s\r\n"},
    CatalogueEntry{severe(29), "file not found, unit %d, file %s\r\n"},
    CatalogueEntry{severe(30), "open failure, unit %d, file %s\r\n"},
    CatalogueEntry{severe(38), "error during write, unit %d, file %s\r\n"},
    CatalogueEntry{severe(39), "error during read, unit %d, file %s\r\n"},
    CatalogueEntry{severe(41), "insufficient virtual memory\r\n"},
    CatalogueEntry{severe(42), "no such device, unit %d, file %s\r\n"},
    CatalogueEntry{severe(43), "file name specification error, unit %d, file %s\r\n"},
    CatalogueEntry{severe(47), "write to READONLY file, unit %d, file %s\r\n"},
    CatalogueEntry{severe(59), "list-directed I/O syntax error, unit %d, file %s\r\n"},
    CatalogueEntry{severe(64), "input conversion error, unit %d, file %s\r\n"},
    CatalogueEntry{severe(157), "Program Exception - access violation\r\n"},
    CatalogueEntry{severe(158), "Program Exception - datatype misalignment\r\n"},
    CatalogueEntry{severe(159), "Program Exception - breakpoint\r\n"},
    CatalogueEntry{severe(160), "Program Exception - single step\r\n"},
    CatalogueEntry{severe(161), "Program Exception - array bounds exceeded\r\n"},
    CatalogueEntry{severe(163), "Program Exception - floating stack check\r\n"},
    CatalogueEntry{severe(164), "Program Exception - integer divide by zero\r\n"},
    CatalogueEntry{severe(165), "Program Exception - integer overflow\r\n"},
    CatalogueEntry{severe(166), "Program Exception - privileged instruction\r\n"},
    CatalogueEntry{severe(167), "Program Exception - in page error\r\n"},
    CatalogueEntry{severe(168), "Program Exception - illegal instruction\r\n"},
    CatalogueEntry{severe(169), "Program Exception - noncontinuable exception\r\n"},
    CatalogueEntry{severe(170), "Program Exception - stack overflow\r\n"},
    CatalogueEntry{severe(171), "Program Exception - invalid disposition\r\n"},
    CatalogueEntry{severe(172), "Program Exception - exception code = 0x%lx (%ld)\r\n"},
    CatalogueEntry{severe(179), "Cannot allocate array - overflow on array size calculation.\r\n"},
    CatalogueEntry{condition_code(Severity::error, 200), "program aborting due to %s event\r\n"},
};

}  // namespace

// The tag has no colon or blank at its end, because append_report_line goes on with " (" and the
// number.
std::string_view severity_tag(Severity severity) {
  return severity == Severity::severe ? "kavrel: severe" : "kavrel: error";
}

// A code that is not in the table gives an empty view. The views refer to string literals, so they
// stay valid for the whole run and the lookup allocates nothing.
std::string_view message_text(ConditionCode code) {
  for (const CatalogueEntry& entry : catalogue) {
    if (entry.code == code) return entry.text;
  }
  return {};
}

}  // namespace textio
