/*
 * Runs a table of byte sequences through line_buffer and compares the lines that come back. Each
 * case gets a fresh buffer and passes its strings in separate write() calls, so the places where
 * the text is split are part of what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/consolehost/ConsoleLines.h"

namespace {

using kx::consolehost::line_buffer;

// The limits default to the same values as line_buffer's constructor, so a case names them only
// when it tests trimming or wrapping.
struct LinesCase {
  const char* what;
  std::vector<const char*> writes;
  std::vector<String> lines;
  std::size_t max_lines = 100;
  std::size_t max_line_bytes = 1024;
};

// In the last case the line holds 4 bytes, "abc\xc3", when \xa9 arrives. As a continuation byte it
// is still appended, making 5, and the wrap comes at x.
const LinesCase kCases[] = {
    {"plain lines", {"one\ntwo\n"}, {u"one", u"two"}},
    {"a line still being written", {"one\ntw", "o"}, {u"one", u"two"}},
    {"progress rewrites its line",
     {"Input #0\n", "frame=1 \r", "frame=2 \r", "frame=3 \r"},
     {u"Input #0", u"frame=3 "}},
    {"CR LF ends a line once", {"a\r\nb\r\n"}, {u"a", u"b"}},
    {"split across writes", {"fra", "me=1\rfr", "ame=2\n"}, {u"frame=2"}},
    {"empty lines are kept", {"a\n\nb\n"}, {u"a", u"", u"b"}},
    {"UTF-8 split across writes", {"\xc3\xa9t\xc3", "\xa9\n"}, {u"\u00e9t\u00e9"}},
    {"oldest lines go first", {"1\n2\n3\n4\n5\n"}, {u"3", u"4", u"5"}, 3},
    {"the line being written counts", {"1\n2\n3\n4"}, {u"2", u"3", u"4"}, 3},
    {"a long line wraps", {"abcdefghij\n"}, {u"abcd", u"efgh", u"ij"}, 100, 4},
    {"never inside a character", {"abc\xc3\xa9xy\n"}, {u"abc\u00e9", u"xy"}, 100, 4},
};

TEST(ConsoleLines, KeepsTheLastLinesAsAConsoleShowsThem) {
  for (const auto& c : kCases) {
    line_buffer buffer(c.max_lines, c.max_line_bytes);
    for (const char* write : c.writes) buffer.write(write);
    EXPECT_EQ(buffer.lines(), c.lines) << c.what;
  }
}

} // namespace
