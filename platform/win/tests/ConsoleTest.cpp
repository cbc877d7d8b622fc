/*
 * Runs stub programs in titled consoles and checks that the consoles can be found, read, closed
 * and terminated, through kx::consoles as well as the Win32 window functions. The usual path is
 * start_console, which launches a stub under a unique title and waits for its window and its
 * "started" line; the test then acts on the window handle and reads the stub's output file again
 * to learn how it ended. A "trailer" line there means a graceful end. The binary also serves as
 * its own helper process: with two environment variables set, it launches one console and exits
 * before any test runs.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/win/display.h"
#include "platform/win/tests/ProcessTestSupport.h"
#include "platform/win/winuser.h"
#include "testing/HeadlessDesktop.h"

namespace {

using namespace kx::test;
using kx::consoles::console_window;

// Passed on as the show value of the launch; the loops also append it to output names, giving out0
// and out1.
constexpr WORD kHide = 0;
constexpr WORD kShowNormal = 1;

// Started by ConsoleFoundAndClosedByAnotherProcess, this program only launches a console and
// leaves, as the program does when it is closed while its streams run.
[[maybe_unused]] const bool kLauncherDone = [] {
  // Read during static initialisation, before main; unless both variables are set the lambda
  // returns false and the tests run normally.
  const char* title = std::getenv("KX_TEST_LAUNCH_TITLE");
  const char* out = std::getenv("KX_TEST_LAUNCH_OUT");
  if (!title || !out) return false;
  String console_title = UTF8ToString(title);
  // No process_guard here, because the console has to outlive this process. The _exit below skips
  // main and all destructors, and its code 0 tells the waiting test that the launch worked.
  launched run = launch(stub_line("run", out), 0, &console_title, kHide);
  ::_exit(run.Ok ? 0 : 1);
}();

// Window stays empty when the launch failed or no console with the title turned up in time, so
// tests assert on it before using it.
struct running_console {
  launched Run;
  std::optional<console_window> Window;
};

// Reports no failure of its own: the results of both waits are dropped, and the caller checks
// Run.Ok and Window. The caller also makes the process_guard from Run.Info. The stub works in the
// folder of its output file.
running_console start_console(const String& ATitle, WORD AShow, const fs::path& AOut,
                              const char* AMode = "run", const String& AArgs = {}) {
  running_console console;
  console.Run = launch(stub_line(AMode, AOut, AArgs), 0, &ATitle, AShow, AOut.parent_path());
  if (!console.Run.Ok) return console;
  // The assignment inside the condition keeps the last search result, so the window that ended the
  // wait is the one returned.
  wait_until([&] { return (console.Window = find_console(ATitle)).has_value(); });
  // The stub is ready for the close request once it says so.
  wait_until([&] { return read_text(AOut) == "started\n"; });
  return console;
}

TEST(Console, ListedWithItsExactTitleHiddenOrShown) {
  scratch_folder scratch;
  for (WORD show : {kHide, kShowNormal}) {
    String title = unique_title("list");
    running_console console = start_console(title, show, scratch / ("out" + std::to_string(show)));
    ASSERT_TRUE(console.Run.Ok) << console.Run.Error;
    process_guard guard(console.Run.Info);
    ASSERT_TRUE(console.Window) << "not listed within a second";
    const console_window& window = *console.Window;
    EXPECT_EQ(window.Visible, show != kHide);
    // The window belongs to the host that the launch returned, not to the stub, whose own id comes
    // from stub_pid.
    EXPECT_EQ(window.ProcessId, console.Run.Info.dwProcessId);

    // The handle printed in decimal converts back, and names the same console.
    auto number = HandleToNumber(window.Handle);
    // Below 2^31 the decimal text also fits a signed 32-bit integer, so a reader that parses it as
    // an int gets the same handle.
    EXPECT_LT(number, 0x80000000u);
    HWND back = HandleFromNumber<HWND>(std::stoul(std::to_string(number)));
    auto found = kx::consoles::find(back);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Title, title);
    EXPECT_EQ(found->Visible, show != kHide);
  }
}

TEST(Console, CloseEndsTheProgramGracefully) {
  scratch_folder scratch;
  String title = unique_title("close");
  running_console console = start_console(title, kHide, scratch / "out");
  ASSERT_TRUE(console.Window);
  process_guard guard(console.Run.Info);
  // Read while the stub runs, so that its end can be checked apart from the end of its host.
  pid_t program = stub_pid(scratch / "out");

  // The output is read right after this call without waiting, so success may be returned only once
  // the stub has written its trailer.
  EXPECT_EQ(kx::consoles::close_window(console.Window->Handle, 5000, true), ERROR_SUCCESS);
  EXPECT_EQ(read_text(scratch / "out"), "started\ntrailer\n") << "the program finished its output";
  EXPECT_FALSE(kx::consoles::find(console.Window->Handle));
  EXPECT_FALSE(find_console(title));
  EXPECT_TRUE(wait_until([&] { return !process_alive(program); }));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(console.Run.Info.hProcess, &code));
  EXPECT_EQ(code, 255u) << "the host answers its program's exit code";
  // The handle names no window by now, and this has to be told apart from a console that is merely
  // slow to close, which gives ERROR_TIMEOUT.
  EXPECT_EQ(kx::consoles::close_window(console.Window->Handle, 100, true), ERROR_INVALID_WINDOW_HANDLE);
}

// What the program does to stop a stream: close, and when the console stays, end its process.
TEST(Console, ProgramDeafToCloseIsEndedByTerminateProcess) {
  scratch_folder scratch;
  String title = unique_title("deaf");
  running_console console = start_console(title, kShowNormal, scratch / "out", "ignore");
  ASSERT_TRUE(console.Window);
  process_guard guard(console.Run.Info);
  pid_t program = stub_pid(scratch / "out");

  // The stub ignores the request, so the whole wait is expected to run out; 300 ms keeps the test
  // short.
  EXPECT_EQ(kx::consoles::close_window(console.Window->Handle, 300, true), ERROR_TIMEOUT);
  ASSERT_TRUE(kx::consoles::find(console.Window->Handle)) << "still a window";
  // The process id is taken from the window rather than from the launch, as a program that only
  // found the console would have to do.
  HANDLE process =
      OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, console.Window->ProcessId);
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(TerminateProcess(process, 0));
  EXPECT_TRUE(CloseHandle(process));
  // TerminateProcess only starts the termination, so the window and the stub may both outlast the
  // call for a moment.
  EXPECT_TRUE(wait_until([&] { return !kx::consoles::find(console.Window->Handle); }));
  EXPECT_TRUE(wait_until([&] { return !process_alive(program); })) << "the program went with its host";
}

TEST(Console, AStoppedHostIsNotWaitedFor) {
  scratch_folder scratch;
  running_console console = start_console(unique_title("hung"), kHide, scratch / "out");
  ASSERT_TRUE(console.Window);
  process_guard guard(console.Run.Info);
  // SIGSTOP freezes the host without ending it, so its window still exists but cannot answer.
  ASSERT_EQ(::kill(static_cast<pid_t>(console.Window->ProcessId), SIGSTOP), 0);
  // In the stat file the state follows the command name in parentheses, as in "123 (name) T 1", so
  // ") T " matches only once the host is really stopped.
  ASSERT_TRUE(wait_until([&] {
    std::string stat = read_text("/proc/" + std::to_string(console.Window->ProcessId) + "/stat");
    return stat.find(") T ") != std::string::npos;
  }));
  // Timed out at once: the close request is not even sent, so it cannot land when the host goes on.
  EXPECT_EQ(kx::consoles::close_window(console.Window->Handle, 5000, true), ERROR_TIMEOUT);
  // A signal sent to a stopped process stays pending. Had the close request gone out as SIGUSR1,
  // it would show in the thread's mask (SigPnd) or the process's (ShdPnd).
  std::string status = read_text("/proc/" + std::to_string(console.Window->ProcessId) + "/status");
  for (const char* field : {"\nSigPnd:", "\nShdPnd:"}) {
    std::size_t at = status.find(field);
    ASSERT_NE(at, std::string::npos) << field;
    // The masks are hexadecimal with signal n at bit n - 1: where SIGUSR1 is 10, a pending one
    // sets bit 9, 0x200.
    unsigned long long pending = std::stoull(status.substr(at + std::strlen(field)), nullptr, 16);
    EXPECT_EQ(pending & (1ull << (SIGUSR1 - 1)), 0u) << field;
  }
}

// A host killed from outside must not leave its encoder running.
TEST(Console, KilledHostTakesItsProgramAlong) {
  scratch_folder scratch;
  // SIGKILL leaves the host no chance to clean up, while SIGTERM can be handled; the program has
  // to go in both cases. It runs in ignore mode, so a mere close request would not end it.
  for (int sig : {SIGKILL, SIGTERM}) {
    fs::path out = scratch / ("out" + std::to_string(sig));
    running_console console = start_console(unique_title("kill"), kHide, out, "ignore");
    ASSERT_TRUE(console.Window);
    process_guard guard(console.Run.Info);
    pid_t program = stub_pid(out);
    // Without a live process to begin with, the wait for its end would pass at once and prove
    // nothing.
    ASSERT_TRUE(process_alive(program));
    ::kill(static_cast<pid_t>(console.Run.Info.dwProcessId), sig);
    EXPECT_TRUE(wait_until([&] { return !process_alive(program); })) << "signal " << sig;
    EXPECT_EQ(WaitForSingleObject(console.Run.Info.hProcess, 3000), WAIT_OBJECT_0);
  }
}

// Text in a key, a title or a path is never read by a shell.
TEST(Console, ShellTextInKeysAndTitlesIsData) {
  scratch_folder scratch;
  // args is the text put on the command line; recorded is what the stub has to receive, one
  // argument a line.
  struct Case {
    String args;
    std::string recorded;
  };
  // In the second case the quote closes after "live/", so the semicolon still belongs to that
  // argument, while touch and pwned become two more. The stray last quote adds nothing.
  const Case cases[] = {
      {u"-f flv \"rtmp://127.0.0.1/live/$(touch pwned)\"", "-f\nflv\nrtmp://127.0.0.1/live/$(touch pwned)\n"},
      {u"-f flv \"rtmp://127.0.0.1/live/\"; touch pwned\"",
       "-f\nflv\nrtmp://127.0.0.1/live/;\ntouch\npwned\n"},
      {u"\"`touch pwned`\" \"a;b|c&d>e\"", "`touch pwned`\na;b|c&d>e\n"},
  };
  int i = 0;
  for (const auto& c : cases) {
    // The output path carries shell text as well, so the path is tested along with the arguments
    // and the title.
    fs::path out = scratch / ("out" + std::to_string(++i) + " $(touch pwned)");
    String title = unique_title("inject") + u" $(touch pwned) \"; touch pwned` `\n$HOME";
    running_console console = start_console(title, kHide, out, "run", c.args);
    ASSERT_TRUE(console.Run.Ok) << console.Run.Error;
    process_guard guard(console.Run.Info);
    EXPECT_TRUE(console.Window) << "found by its title, taken as it is";
    EXPECT_EQ(read_text(out.string() + ".args"), c.recorded);
  }
  // A shell running any of these texts would have created pwned in its working directory: the
  // scratch folder given to the launch, or the folder of the test itself.
  EXPECT_FALSE(fs::exists(scratch / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(Console, LongTitlesAreKeptUpToThePlatformsLimit) {
  scratch_folder scratch;
  // The unique part comes first, so that it survives when the title is cut.
  String base = unique_title("long") + u" ";
  // The repeated piece is 7 UTF-16 units but 13 bytes in UTF-8, so a limit counted in bytes would
  // show up as a shortened title.
  String title = base;
  while (title.size() < 1000) title += u"\u00e9t\u00e9 \u6587\u5b57 ";
  running_console console = start_console(title, kHide, scratch / "out");
  ASSERT_TRUE(console.Window);
  process_guard guard(console.Run.Info);
  EXPECT_EQ(console.Window->Title, title);

  // Longer than the limit by exactly the length of base; the expected title is its first kMaxTitle
  // units.
  String huge = base + String(kx::consoles::kMaxTitle, u'x');
  // Launched directly, since start_console would look for the full title, which no console ever
  // gets.
  launched cut = launch(stub_line("run", scratch / "out2"), 0, &huge, kHide);
  ASSERT_TRUE(cut.Ok) << cut.Error;
  process_guard cut_guard(cut.Info);
  EXPECT_TRUE(
      wait_until([&] { return find_console(huge.substr(0, kx::consoles::kMaxTitle)).has_value(); }));
}

TEST(Console, FoundAndClosedByAnotherProcess) {
  scratch_folder scratch;
  String title = unique_title("restart");
  fs::path out = scratch / "out";
  ::setenv("KX_TEST_LAUNCH_TITLE", StringToUTF8(title).c_str(), 1);
  ::setenv("KX_TEST_LAUNCH_OUT", out.c_str(), 1);
  // Starts this same binary again, which sees the two variables and acts as the launcher. They are
  // removed right afterwards so that later child processes do not inherit them.
  launched launcher = launch(quoted(fs::read_symlink("/proc/self/exe")), DETACHED_PROCESS);
  ::unsetenv("KX_TEST_LAUNCH_TITLE");
  ::unsetenv("KX_TEST_LAUNCH_OUT");
  ASSERT_TRUE(launcher.Ok) << launcher.Error;
  process_guard launcher_guard(launcher.Info);
  ASSERT_EQ(WaitForSingleObject(launcher.Info.hProcess, 10000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(launcher.Info.hProcess, &code);
  ASSERT_EQ(code, 0u) << "the launcher could not start the console";

  // The launcher has gone; its console lives on and is found here.
  std::optional<console_window> window;
  // The launcher passes no handle or process id back; the title alone leads to the console.
  ASSERT_TRUE(wait_until([&] { return (window = find_console(title)).has_value(); }));
  ASSERT_TRUE(wait_until([&] { return read_text(out) == "started\n"; }));
  EXPECT_EQ(kx::consoles::close_window(window->Handle, 5000, true), ERROR_SUCCESS);
  EXPECT_EQ(read_text(out), "started\ntrailer\n");
  EXPECT_FALSE(find_console(title));
}

// AList carries a pointer to the caller's vector. Returning TRUE keeps the enumeration going;
// FALSE would stop it at the first window.
BOOL list_top_level(HWND AWnd, LPARAM AList) {
  reinterpret_cast<std::vector<HWND>*>(AList)->push_back(AWnd);
  return TRUE;
}

bool listed(HWND AWindow) {
  std::vector<HWND> windows;
  EnumWindows(list_top_level, reinterpret_cast<LPARAM>(&windows));
  return std::find(windows.begin(), windows.end(), AWindow) != windows.end();
}

// A console started on another desktop (another X display, another run's headless desktop) is
// no window of this one: not listed, not read, not closed. On its own desktop it is all of these.
TEST(Console, OnlyTheConsolesOfTheCallersDesktopAreItsWindows) {
  scratch_folder scratch;
  // The process id keeps test runs going on at the same time on different desktops.
  const std::string other = "other-" + std::to_string(::getpid());
  String title = unique_title("desktop");
  running_console console;
  {
    // The block limits the switch to the launch and its first search; the checks after it run on
    // the test's own desktop.
    kx::testing::OnHeadlessDesktop away(other);
    console = start_console(title, kHide, scratch / "out");
  }
  ASSERT_TRUE(console.Window);
  process_guard guard(console.Run.Info);
  EXPECT_EQ(console.Window->Desktop, "headless/" + other);
  HWND window = console.Window->Handle;

  EXPECT_FALSE(listed(window));
  EXPECT_FALSE(IsWindow(window));
  WCHAR text[255];
  EXPECT_EQ(GetWindowTextW(window, text, 255), 0);
  // Set to 0 beforehand, so that the check below would notice an id written for a foreign window.
  DWORD owner = 0;
  EXPECT_EQ(GetWindowThreadProcessId(window, &owner), 0u);
  EXPECT_EQ(owner, 0u);
  DWORD_PTR result = 0;
  EXPECT_FALSE(SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 1000, &result));
  EXPECT_EQ(read_text(scratch / "out"), "started\n") << "left running";

  // The same handle is used again from its own desktop, which shows that the refusals above came
  // from the desktop and not from a stale handle.
  kx::testing::OnHeadlessDesktop back(other);
  EXPECT_TRUE(listed(window));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_EQ(read_text(scratch / "out"), "started\ntrailer\n");
}

// A host started before consoles recorded their desktop is on the desktop its environment chose.
TEST(Console, AHostWithoutARecordedDesktopIsOnTheDesktopOfItsEnvironment) {
  // Goes three levels up from the test binary and then into bin: root/a/b/test leads to root/bin.
  const fs::path host = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "bin" /
                        std::string(kx::consoles::kHostName);
  ASSERT_TRUE(fs::exists(host)) << host;
  // Strips the prefix, so "headless/run-7" gives "run-7", the form KX_DESKTOP takes.
  const std::string mine = kx::win::HeadlessDesktop().substr(std::string("headless/").size());
  struct Case {
    std::vector<std::string> Environment;
    bool Ours;
  };
  // KX_DISPLAY=headless wins over DISPLAY. KX_DESKTOP counts only together with it, and the
  // headless display without a desktop name is not ours either.
  const Case cases[] = {
      {{"KX_DISPLAY=headless", "KX_DESKTOP=" + mine}, true},
      {{"KX_DISPLAY=headless", "DISPLAY=:0", "KX_DESKTOP=" + mine}, true},
      {{"KX_DISPLAY=headless", "KX_DESKTOP=" + mine + "-other"}, false},
      {{"DISPLAY=:0", "KX_DESKTOP=" + mine}, false},
      {{"KX_DISPLAY=headless"}, false},
  };
  for (const Case& c : cases) {
    String title = unique_title("old-host");
    // The host is started by hand, so that its environment is exactly the one of the case. The
    // sleep ends after 30 seconds even if the test never gets to kill it.
    std::vector<std::string> argv{host.string(), std::string(kx::consoles::kHostMarker),
                                  "--title",     StringToUTF8(title),
                                  "--show",      "0",
                                  "--exec",      "/bin/sleep",
                                  "--",          "sleep",
                                  "30"};
    // These arrays only point into argv and environment, so both must stay alive and unchanged
    // until posix_spawn returns.
    std::vector<char*> args, env;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<std::string> environment = c.Environment;
    for (auto& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), env.data()), 0);
    std::optional<console_window> window;
    // find_console is expected to see the host in every case, also on a foreign desktop; only
    // listed tells the desktops apart.
    EXPECT_TRUE(wait_until([&] { return (window = find_console(title)).has_value(); }));
    if (window) {
      EXPECT_EQ(listed(window->Handle), c.Ours) << c.Environment.back();
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
}

} // namespace

namespace {

// Counts the entries of /proc that start with a digit: "1234" is a process, "self" is not.
std::size_t process_count() {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator("/proc"))
    if (std::isdigit(static_cast<unsigned char>(entry.path().filename().string()[0]))) ++count;
  return count;
}

BOOL list_window(HWND AWnd, LPARAM AList) {
  reinterpret_cast<std::vector<HWND>*>(AList)->push_back(AWnd);
  return TRUE;
}

} // namespace

// Finding the consoles looks into the console hosts only, not into every process, and what the
// window functions then ask of a listed console is answered from that look while its host lives.
TEST(Console, FindingConsolesLooksIntoTheHostsOnlyAndOnce) {
  scratch_folder scratch;
  std::vector<running_console> consoles;
  std::vector<String> titles;
  for (WORD show : {kHide, kShowNormal}) {
    titles.push_back(unique_title("once"));
    consoles.push_back(start_console(titles.back(), show, scratch / ("out" + std::to_string(show))));
    ASSERT_TRUE(consoles.back().Window);
  }
  process_guard hidden_guard(consoles[0].Run.Info), shown_guard(consoles[1].Run.Info);

  // The counter below only serves through differences. Reading even one file for every process
  // would bring the difference up to this number.
  const std::size_t processes = process_count();
  std::uint64_t before = kx::consoles::proc_files_read();
  std::vector<HWND> listed;
  ASSERT_TRUE(EnumWindows(list_window, reinterpret_cast<LPARAM>(&listed)));
  EXPECT_LT(kx::consoles::proc_files_read() - before, processes) << "every process was read";

  // Taken again after the enumeration, so that the loop has to get by without a single further
  // read.
  before = kx::consoles::proc_files_read();
  for (std::size_t i = 0; i < consoles.size(); ++i) {
    HWND window = consoles[i].Window->Handle;
    EXPECT_NE(std::find(listed.begin(), listed.end(), window), listed.end());
    EXPECT_TRUE(IsWindow(window));
    // Index 1 is the console started with kShowNormal.
    EXPECT_EQ(IsWindowVisible(window) != FALSE, i == 1);
    WCHAR title[255];
    int length = GetWindowTextW(window, title, 255);
    // A negative length would turn into a huge size in the cast, so it is raised to 0 first.
    EXPECT_EQ(String(title, static_cast<std::size_t>(std::max(length, 0))), titles[i]);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    EXPECT_EQ(owner, consoles[i].Run.Info.dwProcessId);
  }
  EXPECT_EQ(kx::consoles::proc_files_read(), before);

  // A host that has gone is asked again, and is no window any more; the next enumeration keeps
  // the one that lives.
  ASSERT_TRUE(TerminateProcess(consoles[0].Run.Info.hProcess, 0));
  // The host has to be gone before the next check, or its earlier answer could still hold.
  ASSERT_EQ(WaitForSingleObject(consoles[0].Run.Info.hProcess, 3000), WAIT_OBJECT_0);
  EXPECT_FALSE(IsWindow(consoles[0].Window->Handle));
  WCHAR title[255];
  EXPECT_EQ(GetWindowTextW(consoles[0].Window->Handle, title, 255), 0);
  EXPECT_TRUE(IsWindow(consoles[1].Window->Handle));
  // list_window only appends, so the entries of the first enumeration would hide a missing or a
  // stale one.
  listed.clear();
  ASSERT_TRUE(EnumWindows(list_window, reinterpret_cast<LPARAM>(&listed)));
  EXPECT_EQ(std::find(listed.begin(), listed.end(), consoles[0].Window->Handle), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), consoles[1].Window->Handle), listed.end());
  int length = GetWindowTextW(consoles[1].Window->Handle, title, 255);
  EXPECT_EQ(String(title, static_cast<std::size_t>(std::max(length, 0))), titles[1]);
}
