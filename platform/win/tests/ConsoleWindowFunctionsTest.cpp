// Encoder consoles through the window functions, as the program launches, finds and stops them:
// CreateProcessW with a titled console, EnumWindows + GetWindowTextW for the "title=handle" list,
// the handle read back with StrToInt, then SendMessageTimeoutW(WM_CLOSE) and, for a console that
// stays, IsWindow + GetWindowThreadProcessId + OpenProcess + TerminateProcess.

#include <gtest/gtest.h>

#include "platform/rtl/IntText.h"
#include "platform/win/tests/ProcessTestSupport.h"
#include "platform/win/winuser.h"

namespace {

using namespace kx::test;

const String kTitle = u"vashtrel-cam 1";

// The console list of the program's watch: "title=handle" for every top-level window whose title
// holds the prefix.
std::vector<String> console_list() {
  std::vector<String> list;
  BOOL ok = EnumWindows(
      [](HWND AWnd, LPARAM AList) {
        WCHAR title[255];
        int length = GetWindowTextW(AWnd, title, 255);
        String text(title, static_cast<std::size_t>(std::max(length, 0)));
        if (text.find(u"vashtrel-") != String::npos)
          reinterpret_cast<std::vector<String>*>(AList)->push_back(
              text + u"=" + UTF8ToString(std::to_string(HandleToNumber(AWnd))));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&list));
  EXPECT_TRUE(ok);
  return list;
}

// The entries of one console: its exact title, and owned by the process started here (other test
// runs on this machine may have a console of the same title).
std::vector<HWND> consoles_of(DWORD AProcessId) {
  std::vector<HWND> found;
  for (const String& entry : console_list()) {
    std::size_t equals = entry.find(u'=');
    if (entry.substr(0, equals) != kTitle) continue;
    HWND window = HandleFromNumber<HWND>(static_cast<std::uintptr_t>(StrToInt(entry.substr(equals + 1))));
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == AProcessId) found.push_back(window);
  }
  return found;
}

launched launch_console(const String& ACommandLine, WORD AShow, const fs::path& AFolder) {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  info.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESIZE | STARTF_USEPOSITION;
  String title = kTitle;
  info.lpTitle = title.data();
  info.wShowWindow = AShow;
  info.dwXSize = 300;
  info.dwYSize = 100;
  info.dwX = static_cast<DWORD>((GetSystemMetrics(SM_CXSCREEN) - 300) / 2);
  info.dwY = static_cast<DWORD>((GetSystemMetrics(SM_CYSCREEN) - 100) / 2);
  String line = ACommandLine;
  String folder = UTF8ToString(AFolder.string());
  launched result;
  result.Ok = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                             folder.c_str(), &info, &result.Info);
  result.Error = GetLastError();
  return result;
}

// Found, and listed once.
HWND find_console(const launched& ARun) {
  std::vector<HWND> found;
  wait_until([&] { return !(found = consoles_of(ARun.Info.dwProcessId)).empty(); });
  EXPECT_EQ(found.size(), 1u) << "one console, one entry";
  return found.empty() ? nullptr : found.front();
}

double duration_by_ffprobe(const fs::path& AFile) {
  fs::path report = AFile.parent_path() / "duration.txt";
  launched probe = launch(u"ffprobe.exe -v error -show_entries format=duration -of csv=p=0 -o " +
                              quoted(report) + u" " + quoted(AFile),
                          DETACHED_PROCESS);
  if (!probe.Ok) return -1;
  process_guard guard(probe.Info);
  DWORD code = 1;
  // A real program: waited for, bounded, with room for a machine busy with other tests.
  if (WaitForSingleObject(probe.Info.hProcess, 60000) != WAIT_OBJECT_0) return -1;
  GetExitCodeProcess(probe.Info.hProcess, &code);
  std::string text = read_text(report);
  return code == 0 && !text.empty() && text[0] != 'N' ? std::stod(text) : -1;
}

TEST(ConsoleWindowFunctions, EncoderFoundByTitleAndClosedGracefully) {
  for (WORD show : {WORD(SW_HIDE), WORD(SW_SHOWNORMAL)}) {
    scratch_folder scratch;
    fs::path output = scratch / "output.mp4";
    // Every packet reaches the file at once, so a growing file tells that frames were encoded.
    launched run =
        launch_console(u"ffmpeg.exe -hide_banner -re -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi "
                       u"-i sine=frequency=440:sample_rate=44100 -c:v libx264 -preset ultrafast -c:a aac "
                       u"-flush_packets 1 -f mp4 " +
                           quoted(output),
                       show, scratch.path());
    ASSERT_TRUE(run.Ok) << run.Error;
    process_guard guard(run.Info);
    HWND console = find_console(run);
    ASSERT_TRUE(console) << "show " << show;
    EXPECT_EQ(IsWindowVisible(console) != FALSE, show != SW_HIDE);
    EXPECT_LT(HandleToNumber(console), 0x80000000u);
    ASSERT_TRUE(wait_until([&] { return fs::exists(output) && fs::file_size(output) > 8192; }, 10000));

    DWORD_PTR result = 1;
    EXPECT_NE(SendMessageTimeoutW(console, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result), 0);
    EXPECT_FALSE(IsWindow(console));
    EXPECT_TRUE(consoles_of(run.Info.dwProcessId).empty());
    EXPECT_EQ(WaitForSingleObject(run.Info.hProcess, 3000), WAIT_OBJECT_0);
    EXPECT_GT(duration_by_ffprobe(output), 0.1) << "the encoder finished its file";
  }
}

TEST(ConsoleWindowFunctions, EncoderDeafToCloseIsTerminated) {
  scratch_folder scratch;
  fs::path out = scratch / "out";
  launched run = launch_console(stub_line("ignore", out), SW_SHOWNORMAL, scratch.path());
  ASSERT_TRUE(run.Ok) << run.Error;
  process_guard guard(run.Info);
  HWND console = find_console(run);
  ASSERT_TRUE(console);
  ASSERT_TRUE(wait_until([&] { return read_text(out) == "started\n"; }));
  pid_t program = stub_pid(out);

  // The program waits 5000 ms; a shorter wait shows the same.
  DWORD_PTR result = 1;
  EXPECT_EQ(SendMessageTimeoutW(console, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 500, &result), 0);
  ASSERT_TRUE(IsWindow(console)) << "the console stays";
  DWORD owner = 0;
  GetWindowThreadProcessId(console, &owner);
  ASSERT_NE(owner, 0u);
  HANDLE process = OpenProcess(0x0401, FALSE, owner);
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(TerminateProcess(process, 0));
  EXPECT_TRUE(CloseHandle(process));
  EXPECT_TRUE(wait_until([&] { return !IsWindow(console); }));
  EXPECT_TRUE(wait_until([&] { return !process_alive(program); })) << "the encoder went with its console";
  EXPECT_EQ(read_text(out), "started\n") << "no trailer: it was ended, not closed";
}

} // namespace
