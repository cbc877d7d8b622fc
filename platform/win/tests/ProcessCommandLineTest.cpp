#include <gtest/gtest.h>

#include <vector>

#include "platform/win/process.h"

namespace {

struct SplitCase {
  const char16_t* line;
  std::vector<String> args;
};

// Backslashes in the C++ literals are doubled: u"a\\\\b" is the command line a\\b.
const SplitCase kSplitCases[] = {
    {u"prog a b", {u"prog", u"a", u"b"}},
    {u"prog  \t a\tb  ", {u"prog", u"a", u"b"}},
    {u"", {u""}},
    {u"prog", {u"prog"}},
    {u"prog \"a b\" c", {u"prog", u"a b", u"c"}},
    {u"prog a\"b c\"d", {u"prog", u"ab cd"}},
    {u"prog \"\"", {u"prog", u""}},
    {u"prog \"\" x", {u"prog", u"", u"x"}},
    {u"prog \"unterminated arg", {u"prog", u"unterminated arg"}},
    // backslashes are plain unless a quote follows them
    {u"prog a\\b a\\\\b", {u"prog", u"a\\b", u"a\\\\b"}},
    // 2n backslashes and a quote: n backslashes, the quote delimits
    {u"prog a\\\\\"b c\"", {u"prog", u"a\\b c"}},
    // 2n+1 backslashes and a quote: n backslashes and a literal quote
    {u"prog a\\\"b", {u"prog", u"a\"b"}},
    {u"prog a\\\\\\\"b", {u"prog", u"a\\\"b"}},
    {u"prog \"a\\\\\" b", {u"prog", u"a\\", u"b"}},
    // a doubled quote inside quotes is a literal quote and quoting goes on
    {u"prog \"a\"\"b c\"", {u"prog", u"a\"b c"}},
    {u"prog \"\"\"\"", {u"prog", u"\""}},
    // the program name: quotes group, backslashes stay as they are
    {u"\"C:\\Program Files\\x.exe\" -v", {u"C:\\Program Files\\x.exe", u"-v"}},
    {u"\"C:\\dir\\\" a", {u"C:\\dir\\", u"a"}},
    {u"pr\"o g\"x y", {u"pro gx", u"y"}},
    {u"a\\\"b c", {u"a\\b c"}},
    // what the program builds for a live stream keeps its pieces whole
    {u"ffmpeg.exe -re -i src -af \"volume=1.50\" -f flv \"rtmp://x/live/key\"",
     {u"ffmpeg.exe", u"-re", u"-i", u"src", u"-af", u"volume=1.50", u"-f", u"flv", u"rtmp://x/live/key"}},
    {u"ffmpeg.exe -vf \"drawtext=text='It''s':x=(w-tw)/2\" out",
     {u"ffmpeg.exe", u"-vf", u"drawtext=text='It''s':x=(w-tw)/2", u"out"}},
    // a key that tries to close the quote is only text
    {u"ffmpeg.exe \"rtmp://x/live/\"; touch pwned\"",
     {u"ffmpeg.exe", u"rtmp://x/live/;", u"touch", u"pwned"}},
};

TEST(ProcessCommandLine, SplitsAsTheCRunTimeDoes) {
  for (const auto& c : kSplitCases) {
    String line = c.line;
    EXPECT_EQ(kx::detail::split_command_line(line), c.args) << StringToUTF8(line);
  }
}

} // namespace
