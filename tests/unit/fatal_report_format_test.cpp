// How fatal reports are composed: condition codes, the report line, the system line and the
// call-chain table, byte for byte as they reach the error stream.
#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <set>
#include <string>

#include "platform/platform.h"
#include "target_platform.h"
#include "textio/reports/call_chain.h"
#include "textio/reports/fatal_report.h"
#include "textio/reports/message_catalogue.h"
#include "textio/reports/report_text.h"
#include "textio/run/run_handlers.h"

namespace textio {
namespace {

// Composes into a buffer of `capacity` bytes with `compose`, as the report writer does.
template <class Compose>
std::string composed(Compose compose, std::size_t capacity = 16384) {
  std::string storage(capacity, '\0');
  ReportText text(storage.data(), storage.size());
  compose(text);
  // The text is copied into a string of its own while the storage it was composed in is still
  // alive.
  return std::string(text.text());
}

TEST(ConditionCodes, ClassTimesTwoToTheThirtyPlusNumber) {
  // The class sits above bit 30: severe is 3, so 3 * 1073741824 + 29 = 3221225501, and error is 2,
  // so 2147483648 + 200 = 2147483848.
  EXPECT_EQ(condition_code(Severity::severe, 29), 3221225501u);  // C000001D
  EXPECT_EQ(condition_code(Severity::error, 200), 2147483848u);  // 800000C8
  // The way back: 3221225651 - 3221225472 leaves 179, and the upper bits give class 3.
  EXPECT_EQ(severity_of(3221225651u), Severity::severe);
  EXPECT_EQ(number_of(3221225651u), 179);
}

TEST(MessageCatalogue, HoldsTheConditionsOfThisSystemEachEndingWithCrLf) {
  std::set<int> severe;
  // Every 16-bit number is asked for, so a condition added to the catalogue or dropped from it
  // fails the comparison with the expected set. An unknown number gives an empty text.
  for (int number = 0; number < 65536; ++number) {
    const std::string_view text = message_text(condition_code(Severity::severe, number));
    if (text.empty()) continue;
    severe.insert(number);
    EXPECT_TRUE(text.ends_with("\r\n")) << number;
  }
  const std::set<int> expected{9,   22,  24,  28,  29,  30,  38,  39,  41,  42,  43,  47,  59,  64,  157,
                               158, 159, 160, 161, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 179};
  EXPECT_EQ(severe, expected);
  EXPECT_EQ(message_text(condition_code(Severity::error, 200)), "program aborting due to %s event\r\n");
  // A number belongs to one code only.
  EXPECT_EQ(message_text(condition_code(Severity::error, 29)), "");
  EXPECT_EQ(message_text(condition_code(Severity::severe, 200)), "");
}

TEST(ReportText, TextModeWritesEveryLineFeedAsCrLf) {
  // The line feed is expanded without a look at the byte before it, so a text that already ends
  // with CR LF comes out as CR CR LF. The expected report lines below end that way for the same
  // reason.
  EXPECT_EQ(composed([](ReportText& t) { t.append("a\nb\r\n"); }), "a\r\nb\r\r\n");
  EXPECT_EQ(composed([](ReportText& t) { t.append("\n\n"); }), "\r\n\r\n");
}

TEST(ReportText, WhatDoesNotFitIsDroppedAndMarked) {
  // Four bytes: "abc" takes three and leaves one, so the two-byte line end is split by the limit.
  std::string storage(4, '\0');
  ReportText text(storage.data(), storage.size());
  text.append("abc");
  EXPECT_FALSE(text.overflowed());
  text.append("\n");  // the CR fits, the LF does not
  EXPECT_TRUE(text.overflowed());
  EXPECT_EQ(text.text(), "abc\r");
  // Cutting back to a length that fits also clears the mark, so a piece that was only partly
  // written can be taken out and composing can go on.
  text.cut_back(3);
  EXPECT_FALSE(text.overflowed());
  EXPECT_EQ(text.text(), "abc");
}

TEST(ReportText, PlaceholdersFilledInOrder) {
  struct Case {
    const char* format;
    // An initializer list only refers to its elements. They live as long as the table because each
    // row is brace-initialised in place; a row copied elsewhere would not take them along.
    std::initializer_list<ReportArgument> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {"file not found, unit %d, file %s\r\n",
       {10, "/runs/par.txt"},
       "file not found, unit 10, file /runs/par.txt\r\r\n"},
      {"unit %d, file %s", {-4, "CONIN$"}, "unit -4, file CONIN$"},
      {"exception code = 0x%lx (%ld)", {0xBEEF, 0xBEEF}, "exception code = 0xbeef (48879)"},
      {"exception code = 0x%lx (%ld)", {0, 0}, "exception code = 0x0 (0)"},
      {"number %i", {2147483647}, "number 2147483647"},
      {"%d", {LLONG_MIN}, "-9223372036854775808"},
      {"program aborting due to %s event", {"control-C"}, "program aborting due to control-C event"},
      // An empty file name (an all-blank output name) leaves nothing after "file ".
      {"unit %d, file %s", {12, ""}, "unit 12, file "},
      // A placeholder without an argument, and a percent sign that is no placeholder, stay.
      {"unit %d, file %s", {13}, "unit 13, file %s"},
      {"100% of %q", {1}, "100% of %q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // Each placeholder takes the next argument, so a value shown in two notations is passed twice:
    // 0xBEEF gives beef for %lx and 48879 for %ld.
    EXPECT_EQ(composed([&](ReportText& t) { t.append_filled(c.format, c.arguments); }), c.expected);
  }
}

TEST(ReportLine, TagNumberAndFilledText) {
  struct Case {
    ConditionCode code;
    std::initializer_list<ReportArgument> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {condition_code(Severity::severe, 29),
       {10, "D:\\runs\\par.txt"},
       "kavrel: severe (29): file not found, unit 10, file D:\\runs\\par.txt\r\r\n"},
      {condition_code(Severity::severe, 179),
       {},
       "kavrel: severe (179): Cannot allocate array - overflow on array size calculation.\r\r\n"},
      {condition_code(Severity::severe, 172),
       {0x1F, 0x1F},
       "kavrel: severe (172): Program Exception - exception code = 0x1f (31)\r\r\n"},
      {condition_code(Severity::error, 200),
       {"window-CLOSE"},
       "kavrel: error (200): program aborting due to window-CLOSE event\r\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The class name and the number in brackets both come from the code, which also selects the
    // catalogue text that the arguments fill. Code 172 takes 0x1F twice and shows it as 0x1f and
    // 31.
    EXPECT_EQ(composed([&](ReportText& t) { detail::append_report_line(t, c.code, c.arguments); }), c.expected);
  }
}

TEST(SystemLine, DescriptionWithItsLineEndOrTheFallbackWithout) {
  EXPECT_EQ(composed([](ReportText& t) { detail::append_system_line(t, 32, "Broken pipe\r\n"); }),
            "kavrel: Broken pipe\r\r\n");
  // No line end: the report line follows on the same line.
  EXPECT_EQ(composed([](ReportText& t) {
              // An empty description selects the fallback, which names the error number instead.
              detail::append_system_line(t, 4711, "");
              detail::append_report_line(t, condition_code(Severity::severe, 30), {12, "/x"});
            }),
            "kavrel: FormatMessage failed for sysmem message number 4711kavrel: severe (30): open failure, unit 12, "
            "file /x\r\r\n");
}

TEST(CallChainTable, TitlesStartTheColumns) {
  // Offsets from find count from 0, so the routine title at 29 stands at position 30. With its CR
  // LF the title line takes 81 bytes, which the tests below rely on.
  ASSERT_EQ(call_chain_title.size(), 79u);
  EXPECT_EQ(call_chain_title.find("PC"), 19u);
  EXPECT_EQ(call_chain_title.find("Routine"), 29u);
  EXPECT_EQ(call_chain_title.find("Line"), 48u);
  EXPECT_EQ(call_chain_title.find("Source"), 60u);
}

TEST(CallChainTable, RowsUnderTheirTitles) {
  struct Case {
    const char* name;
    platform::CodeModule module;
    std::string expected;
  };
  const Case cases[] = {
      {"short name", {"injgen", 0x711D}, "injgen             0000711D  Unknown               Unknown  Unknown\r\n"},
      {"exactly 17",
       {"injgen_test_hooks", 0},
       "injgen_test_hooks  00000000  Unknown               Unknown  Unknown\r\n"},
      {"cut to 17",
       {"libstdc++.so.6.0.30", 0xABCDEF},
       "libstdc++.so.6.0.  00ABCDEF  Unknown               Unknown  Unknown\r\n"},
      // An address wider than 32 bits shows its low 32 (a 32-bit build holds no more).
      {"no module",
       {nullptr, static_cast<std::uintptr_t>(std::uint64_t{0x7F0012345678})},
       "Unknown            12345678  Unknown               Unknown  Unknown\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string row = composed([&](ReportText& t) { append_call_chain_row(t, c.module); });
    // The name is padded or cut to 17 characters: libstdc++.so.6.0.30 has 19 and loses its last
    // two. The address is zero-filled to eight capital hex digits, so every row has the same
    // length, 69 bytes with its line end.
    EXPECT_EQ(row, c.expected);
    EXPECT_EQ(row.substr(29, 7), "Unknown");  // routine at position 30
    EXPECT_EQ(row.substr(51, 7), "Unknown");  // line right-justified in positions 49 to 58
    EXPECT_EQ(row.substr(60, 7), "Unknown");  // source at position 61
  }
}

// Builds a chain with made-up, consecutive addresses, so that table tests do not depend on a real
// walk. The count is not checked against the room in the address array, so callers must keep it
// within that.
platform::CallChain chain_of(std::size_t count, bool faulted = false) {
  platform::CallChain chain;
  for (std::size_t i = 0; i < count; ++i) chain.addresses[i] = 0x1000 + i;
  chain.count = count;
  chain.walk_faulted = faulted;
  return chain;
}

// Counts line ends and takes one off for the title. The table must therefore hold at least the
// title, as an empty one would wrap below zero, and it must have no closing note, whose lines
// would count as rows.
std::size_t rows_in(const std::string& table) {
  std::size_t rows = 0;
  for (std::size_t at = table.find("\r\n"); at != std::string::npos; at = table.find("\r\n", at + 2)) ++rows;
  return rows - 1;  // the title line
}

TEST(CallChainTable, TitleLineThenOneRowPerFrame) {
  const std::string table = composed([](ReportText& t) { append_call_chain_table(t, chain_of(20)); });
  EXPECT_EQ(table.substr(0, 81), std::string(call_chain_title) + "\r\n");
  EXPECT_EQ(rows_in(table), 20u);
}

TEST(CallChainTable, NoWalkNoTable) {
  // No frames and no fault give nothing at all, not even the title.
  EXPECT_EQ(composed([](ReportText& t) { append_call_chain_table(t, chain_of(0)); }), "");
}

TEST(CallChainTable, FaultingWalkEndsTheTableAbnormally) {
  const std::string table = composed([](ReportText& t) { append_call_chain_table(t, chain_of(2, true)); });
  EXPECT_TRUE(table.ends_with("Unknown\r\n\r\nStack trace terminated abnormally.\r\n")) << table;
  // A walk that faults before its first frame still gets the title and the note, so the reader
  // learns that a walk was tried.
  EXPECT_EQ(composed([](ReportText& t) { append_call_chain_table(t, chain_of(0, true)); }),
            std::string(call_chain_title) + "\r\n\r\nStack trace terminated abnormally.\r\n");
}

TEST(CallChainTable, RowThatDoesNotFitIsLeftOutWhole) {
  // The title line (81 bytes) and two rows of 69 bytes, with room to spare for part of a third.
  const std::string table = composed([](ReportText& t) { append_call_chain_table(t, chain_of(5)); }, 81 + 2 * 69 + 30);
  // The limit is 81 + 138 + 30 = 249 bytes. Two rows end at byte 219 and a third would need 288,
  // so the last 30 bytes stay unused.
  EXPECT_EQ(rows_in(table), 2u);
  EXPECT_TRUE(table.ends_with("Unknown\r\n"));
}

// A real walk from here: the first row is the caller of the walk, in this test program. The
// walk is prepared with the handlers; before that it finds nothing.
TEST(CallChainTable, WalkStartsInTheCallingModule) {
  install_run_handlers();
  platform::CallChain chain;
  platform::walk_call_chain(chain);
  // The count is asserted before the first address is read, and the name below before a string is
  // made from it, which must not happen with a null pointer.
  ASSERT_GE(chain.count, 2u);
  EXPECT_FALSE(chain.walk_faulted);
  const platform::CodeModule innermost = platform::locate_code(chain.addresses[0]);
  ASSERT_NE(innermost.name, nullptr);
  EXPECT_EQ(std::string(innermost.name), test_support::module_file_name("injgen_unit_tests"));
  // The default 16384 bytes hold the title and up to 236 rows; a longer chain would lose rows and
  // fail the size check at the end.
  const std::string table = composed([&](ReportText& t) { append_call_chain_table(t, chain); });
  const std::regex row("[^\r\n]{17}  [0-9A-F]{8}  Unknown {15}Unknown  Unknown\r\n");
  // Rows start right after the title and its CR LF, at byte 81, and the fixed length lets the loop
  // step 69 bytes at a time instead of searching for line ends.
  std::size_t at = call_chain_title.size() + 2;
  for (std::size_t i = 0; i < chain.count; ++i, at += 69) {
    EXPECT_TRUE(std::regex_match(table.substr(at, 69), row)) << table.substr(at, 69);
  }
  // Nothing may follow the last row: the table is exactly 81 + 69 * count bytes long. A faulted
  // walk would add its note here, which is why the fault flag is checked first.
  EXPECT_EQ(at, table.size());
}

}  // namespace
}  // namespace textio
