#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/win/tests/ProcessTestSupport.h"

namespace {

using namespace kx::test;

// The real encoder, named as the program names it, encoding a test source in real time and
// reporting its progress to a file beside the output.
fs::path progress_file(const fs::path& AOutput) { return AOutput.parent_path() / "progress.txt"; }

String encoder_line(const fs::path& AOutput) {
  return u"ffmpeg.exe -hide_banner -progress " + quoted(progress_file(AOutput)) +
         u" -re -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
         u"sine=frequency=440:sample_rate=44100 -c:v libx264 -preset ultrafast -c:a aac -f mp4 " +
         quoted(AOutput);
}

// How much output the encoder reports it has written, in microseconds (-1 before its first report).
long long written_microseconds(const fs::path& AOutput) {
  std::string text = read_text(progress_file(AOutput));
  std::size_t at = text.rfind("out_time_us=");
  if (at == std::string::npos) return -1;
  return std::atoll(text.c_str() + at + std::strlen("out_time_us="));
}

bool readable_by_ffprobe(const fs::path& AFile) {
  launched probe =
      launch(u"ffprobe.exe -v error -show_entries format=duration -i " + quoted(AFile), DETACHED_PROCESS);
  if (!probe.Ok) return false;
  process_guard guard(probe.Info);
  DWORD code = 1;
  // A real program: waited for, bounded, with room for a machine busy with other tests.
  if (WaitForSingleObject(probe.Info.hProcess, 60000) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(probe.Info.hProcess, &code);
  return code == 0;
}

struct encoding {
  launched Run;
  std::optional<kx::consoles::console_window> Window;
  bool Encoding = false; // a fifth of a second of output written
};

encoding start_encoding(const String& ATitle, const fs::path& AOutput) {
  encoding result;
  result.Run = launch(encoder_line(AOutput), 0, &ATitle, 0, AOutput.parent_path());
  if (!result.Run.Ok) return result;
  if (!wait_until([&] { return (result.Window = find_console(ATitle)).has_value(); })) return result;
  // The output has been started and has a body to finish.
  result.Encoding = wait_until([&] { return written_microseconds(AOutput) >= 200000; }, 10000);
  return result;
}

TEST(ConsoleEncoder, CloseLetsTheEncoderFinishItsFile) {
  scratch_folder scratch;
  String title = unique_title("ffmpeg");
  encoding run = start_encoding(title, scratch / "output.mp4");
  ASSERT_TRUE(run.Run.Ok) << run.Run.Error;
  process_guard guard(run.Run.Info);
  ASSERT_TRUE(run.Window) << "listed within a second";
  ASSERT_TRUE(run.Encoding) << "no output reported";

  EXPECT_EQ(kx::consoles::close_window(run.Window->Handle, 5000, true), ERROR_SUCCESS);
  EXPECT_FALSE(find_console(title));
  EXPECT_TRUE(readable_by_ffprobe(scratch / "output.mp4"));
}

// The other side of the same check: an encoder ended outright leaves no readable file.
TEST(ConsoleEncoder, TerminatedEncoderLeavesAnUnfinishedFile) {
  scratch_folder scratch;
  String title = unique_title("ffmpeg-kill");
  encoding run = start_encoding(title, scratch / "output.mp4");
  ASSERT_TRUE(run.Run.Ok) << run.Run.Error;
  process_guard guard(run.Run.Info);
  ASSERT_TRUE(run.Window);
  ASSERT_TRUE(run.Encoding) << "no output reported";

  HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, run.Window->ProcessId);
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(TerminateProcess(process, 0));
  CloseHandle(process);
  ASSERT_EQ(WaitForSingleObject(run.Run.Info.hProcess, 3000), WAIT_OBJECT_0);
  EXPECT_FALSE(readable_by_ffprobe(scratch / "output.mp4"));
}

} // namespace
