// The program's own figures, in one run, on a private X server as on a desktop:
//   start-up   the program started as the operator starts it, until its main window is painted
//   exit       the operator closes the main window: until the process has ended, with the writes
//              of "config.ini" that the exit makes
//   long exit  the same after an hour's use: a thousand starts and stops of real consoles, a watch
//              tick after each, and a log grown long with the streams that fail to restart; the
//              folder stays from one session to the next, as an operator's does
//   memory     resident memory with both windows open
//   idle       the CPU used in ten seconds of nothing, both windows open, the knobs at rest
//   knob       a knob turning from 0 to 2500: the time of each frame, its tick and its paint
//   watch      one tick of the five-second watch over 1,000 streams with 200 live consoles
// The last four run the windows in this process, the start-up and the exit run the program itself.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Main.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "platform/display/headless.h"
#include "platform/display/x11.h"
#include "platform/rtl/IntText.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/winuser.h"
#include "testing/ScratchFolder.h"
#include "testing/XvfbServer.h"

// Xlib last, and two of its type names renamed while it is read: the framework has its own.
#define Screen XlibScreen
#define Time XlibTime
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Screen
#undef Time

extern char** environ;

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

constexpr const char* kMainCaption = "Vashtrel streaming box (ffmpeg GUI)";
// The desktop's colour, found nowhere in the windows: what an unpainted window still shows.
constexpr unsigned long kDesktopColour = 0x123456;

// One X server for the whole run, with this process's windows on it.
class desktop {
public:
  static desktop& Get() {
    static desktop instance;
    return instance;
  }
  ~desktop() {
    if (FX) XCloseDisplay(FX);
    kx::win::SetDisplay(nullptr);
  }
  bool Ready() const { return FX != nullptr; }
  const std::string& Name() const { return FServer.Name(); }
  ::Display* X() const { return FX; }

private:
  desktop() : FServer("1280x1024x24") {
    if (FServer.Name().empty()) return;
    ::setenv("DISPLAY", FServer.Name().c_str(), 1);
    ::setenv("KX_DISPLAY", "x11", 1);
    kx::win::UseRealClock();
    auto display = kx::display::CreateX11Display(FServer.Name());
    if (!display) return;
    kx::win::SetDisplay(std::move(display));
    FX = XOpenDisplay(FServer.Name().c_str());
    if (!FX) return;
    ::Window root = DefaultRootWindow(FX);
    XSetWindowBackground(FX, root, kDesktopColour);
    XClearWindow(FX, root);
    XSync(FX, False);
  }
  kx::testing::XvfbServer FServer;
  ::Display* FX = nullptr;
};

// A working folder of the bench's own, where the windows keep their files.
class working_folder : public kx::testing::ScratchFolder {
public:
  working_folder() : ScratchFolder("kx-bench"), FBefore(fs::current_path()) {
    if (!path().empty()) fs::current_path(path());
  }
  ~working_folder() { fs::current_path(FBefore); }
  const fs::path& Path() const { return path(); }

private:
  fs::path FBefore;
};

void write_stream_list(int ARows, const char* AState) {
  std::ofstream out("stream.ipt", std::ios::binary);
  out << "\xEF\xBB\xBF";
  for (int i = 0; i < ARows; ++i)
    out << "s" << i << "|/srv/s" << i << ".ts|rtmp://127.0.0.1/live/|k" << i << "|From file|" << AState
        << "|C\r\n";
}

double resident_mb(pid_t APid) {
  std::ifstream status("/proc/" + (APid ? std::to_string(APid) : std::string("self")) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The CPU time a process has used so far (user and system).
double process_cpu_seconds(pid_t APid) {
  std::ifstream in("/proc/" + std::to_string(APid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command's closing parenthesis; utime and stime are the 12th and 13th there.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i)
    if (i >= 12) ticks += std::stod(field);
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void pump() {
  MSG msg;
  while (Application->ProcessMessage(msg)) {
  }
}

// Every paint done and on the server.
void settle() {
  for (int round = 0; round < 3; ++round) {
    pump();
    kx::display::X11Sync();
  }
}

// The program's own start-up and exit, around the message loop that the bench runs itself.
void open_windows() {
  StartProgram();
  frm_main->Show();
  settle();
}

void close_windows() {
  EndProgram();
  settle();
}

// --- start-up ---------------------------------------------------------------------------------

fs::path program_path() {
  // bench/bench_ProgramBench and bin/vashtrel lie side by side in the build folder.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "vashtrel";
}

// The program's main window, once it is mapped.
::Window find_main_window(::Display* AX) {
  ::Window root_return, parent_return, *children = nullptr, found = 0;
  unsigned count = 0;
  if (!XQueryTree(AX, DefaultRootWindow(AX), &root_return, &parent_return, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(AX, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    // The title is a UTF-8 string, which XFetchName does not read.
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* name = nullptr;
    if (XGetWindowProperty(AX, children[i], XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format,
                           &items, &after, &name) == Success &&
        name) {
      if (std::string(reinterpret_cast<char*>(name), items) == kMainCaption) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// Painted when a line across the window's client area no longer shows the desktop beneath. Only
// the part on the screen is read: reading beyond it is an X error.
bool painted(::Display* AX, ::Window AWindow) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(AX, AWindow, &attributes)) return false;
  int left = 0, top = 0;
  ::Window child;
  XTranslateCoordinates(AX, AWindow, DefaultRootWindow(AX), 0, 0, &left, &top, &child);
  const int y = attributes.height / 3;
  const int first = std::max(0, -left);
  const int last = std::min(attributes.width, DisplayWidth(AX, DefaultScreen(AX)) - left);
  if (top + y < 0 || top + y >= DisplayHeight(AX, DefaultScreen(AX)) || last - first < 20) return false;
  XImage* line = XGetImage(AX, AWindow, first, y, static_cast<unsigned>(last - first), 1, AllPlanes, ZPixmap);
  if (!line) return false;
  int desktop_pixels = 0;
  for (int x = 0; x < last - first; ++x)
    if ((XGetPixel(line, x, 0) & 0xFFFFFF) == kDesktopColour) ++desktop_pixels;
  XDestroyImage(line);
  return desktop_pixels < (last - first) / 20;
}

// The number of top-level X windows; asks nothing of the windows themselves, so that windows
// going away meanwhile cause no X error.
unsigned top_level_count(::Display* AX) {
  ::Window root_return, parent_return, *children = nullptr;
  unsigned count = 0;
  XQueryTree(AX, DefaultRootWindow(AX), &root_return, &parent_return, &children, &count);
  if (children) XFree(children);
  return count;
}

// Why the program cannot be run on the desktop; null when it can.
const char* program_unavailable() {
  if (!desktop::Get().Ready()) return "no X server (Xvfb)";
  if (!fs::exists(program_path())) return "the program is not built";
  return nullptr;
}

// Starts the program as the operator does, and waits up to 20 s for its main window to be painted.
// Answers the process (0 when it did not start); AWindow is the painted window, or 0.
pid_t start_program(::Display* AX, ::Window& AWindow) {
  const std::string path = program_path().string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  const auto start = clock_type::now();
  pid_t pid = 0;
  AWindow = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return 0;
  ::Window window = 0;
  while (clock_type::now() - start < std::chrono::seconds(20)) {
    if (!window) window = find_main_window(AX);
    if (window && painted(AX, window)) {
      AWindow = window;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return pid;
}

void BM_StartUpToFirstPaintedMainWindow(benchmark::State& state) {
  if (const char* missing = program_unavailable()) return state.SkipWithError(missing);
  desktop& d = desktop::Get();
  working_folder folder;
  // A list to read, so no box about a missing one stands before the window.
  write_stream_list(3, "Stopped");
  double program_mb = 0, program_cpu = 0;
  const unsigned windows_before = top_level_count(d.X());
  for (auto _ : state) {
    const auto start = clock_type::now();
    ::Window window = 0;
    pid_t pid = start_program(d.X(), window);
    if (!pid) return state.SkipWithError("the program did not start");
    const auto elapsed = std::chrono::duration<double>(clock_type::now() - start).count();
    program_mb = resident_mb(pid);
    program_cpu += process_cpu_seconds(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The server drops the program's windows once it sees the connection close.
    while (top_level_count(d.X()) > windows_before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!window) return state.SkipWithError("the main window was not painted within 20 s");
    state.SetIterationTime(elapsed);
  }
  state.counters["program_rss_MB"] = program_mb;
  state.counters["program_cpu_ms"] = program_cpu * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartUpToFirstPaintedMainWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- exit -----------------------------------------------------------------------------------------

// Asks the window to close as a desktop's close button does.
void close_window(::Display* AX, ::Window AWindow) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = AWindow;
  event.xclient.message_type = XInternAtom(AX, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(AX, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(AX, AWindow, False, NoEventMask, &event);
  XFlush(AX);
}

// The times a file of the folder named so was written whole: renamed into place, or closed after
// writing.
class file_writes {
public:
  file_writes(const fs::path& AFolder, std::string AName)
      : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), FName(std::move(AName)) {
    if (FFd >= 0) ::inotify_add_watch(FFd, AFolder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~file_writes() {
    if (FFd >= 0) ::close(FFd);
  }
  file_writes(const file_writes&) = delete;
  file_writes& operator=(const file_writes&) = delete;
  int Count() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      ssize_t n = ::read(FFd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        auto* event = reinterpret_cast<inotify_event*>(buffer + at);
        if (event->len > 0 && FName == event->name) ++FCount;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return FCount;
  }

private:
  int FFd;
  std::string FName;
  int FCount = 0;
};

void BM_CloseMainWindowToExit(benchmark::State& state) {
  if (const char* missing = program_unavailable()) return state.SkipWithError(missing);
  desktop& d = desktop::Get();
  working_folder folder;
  write_stream_list(3, "Stopped");
  int writes = 0;
  for (auto _ : state) {
    ::Window window = 0;
    pid_t pid = start_program(d.X(), window);
    if (!pid) return state.SkipWithError("the program did not start");
    if (!window) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return state.SkipWithError("the main window was not painted within 20 s");
    }
    file_writes config(folder.Path(), "config.ini");
    const auto closing = clock_type::now();
    close_window(d.X(), window);
    int status = 0;
    ::waitpid(pid, &status, 0);
    state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - closing).count());
    writes = config.Count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return state.SkipWithError("the program did not end well");
  }
  state.counters["config_ini_writes"] = writes;
}
BENCHMARK(BM_CloseMainWindowToExit)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The hour is run by the program's own windows in a process of its own, this program again with
// this variable set: it ends as the program ends, through its message loop and its exit.
constexpr const char* kLongSessionVariable = "KX_BENCH_LONG_SESSION";
constexpr int kLongSessionStarts = 1000;
constexpr int kLongSessionStreams = 20;
constexpr int kLongSessionFailing = 5;

// Every start runs a sleeper in a real console, hidden, in place of an encoder.
HANDLE launch_sleeper(const String&, const String& ATitle, unsigned AWidth, bool, unsigned AHeight) {
  return LaunchEncoder(u"sleep 3600", ATitle, AWidth, true, AHeight);
}

int run_long_session() {
  const char* server = std::getenv("DISPLAY");
  if (!server) return 1;
  kx::win::SetDisplay(kx::display::CreateX11Display(server));
  try {
    StartProgram();
  } catch (...) {
    return 1;
  }
  ::detail::launch_encoder = &launch_sleeper;
  frm_main->Show();
  pump();
  // Streams that cannot start are restarted, and fail, on every tick: two log lines each time.
  frm_main->autostart->SetChecked(true);
  for (int i = 0; i < kLongSessionStarts; ++i) {
    frm_main->lv1->SetItemIndex(kLongSessionFailing + i % kLongSessionStreams);
    frm_main->kxButton1->Click();
    pump();
    frm_main->tmr1Timer(frm_main->tmr1);
    pump();
    frm_main->lv1->SetItemIndex(kLongSessionFailing + i % kLongSessionStreams);
    frm_main->S1->Click();
    pump();
  }
  std::ofstream("long-session.ready") << frm_main->Memo1->GetLines()->GetCount();
  Application->Run();
  EndProgram();
  return 0;
}

void BM_CloseAfterAnHourOfUseToExit(benchmark::State& state) {
  if (!desktop::Get().Ready()) return state.SkipWithError("no X server (Xvfb)");
  desktop& d = desktop::Get();
  working_folder folder;
  {
    std::ofstream out("stream.ipt", std::ios::binary);
    out << "\xEF\xBB\xBF";
    for (int i = 0; i < kLongSessionFailing; ++i) out << "broken" << i << "|in.ts\r\n";
    for (int i = 0; i < kLongSessionStreams; ++i)
      out << "s" << i << "|/srv/s" << i << ".ts|rtmp://127.0.0.1/live/|k" << i << "|From file|Stopped|C\r\n";
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  environment.push_back(std::string(kLongSessionVariable) + "=1");
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int log_lines = 0, writes = 0;
  double session_s = 0;
  for (auto _ : state) {
    fs::remove("long-session.ready");
    char* argv[] = {const_cast<char*>(self.c_str()), nullptr};
    const auto start = clock_type::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0)
      return state.SkipWithError("the session did not start");
    while (!fs::exists("long-session.ready") && clock_type::now() - start < std::chrono::minutes(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    session_s = std::chrono::duration<double>(clock_type::now() - start).count();
    ::Window window = find_main_window(d.X());
    if (!window) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return state.SkipWithError("the session's main window was not found");
    }
    std::ifstream("long-session.ready") >> log_lines;
    file_writes config(folder.Path(), "config.ini");
    const auto closing = clock_type::now();
    close_window(d.X(), window);
    int status = 0;
    ::waitpid(pid, &status, 0);
    state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - closing).count());
    writes = config.Count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return state.SkipWithError("the session did not end well");
  }
  state.counters["config_ini_writes"] = writes;
  state.counters["log_lines"] = log_lines;
  state.counters["session_s"] = session_s;
}
BENCHMARK(BM_CloseAfterAnHourOfUseToExit)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- memory and idle ------------------------------------------------------------------------------

void BM_BothWindowsOpenThenIdleTenSeconds(benchmark::State& state) {
  if (!desktop::Get().Ready()) return state.SkipWithError("no X server (Xvfb)");
  working_folder folder;
  write_stream_list(5, "Stopped");
  open_windows();
  // The settings window beside the list, as the gear button shows it (there modally).
  Form1->Show();
  settle();
  const double resident = resident_mb(0);

  static bool idle_over;
  for (auto _ : state) {
    idle_over = false;
    const double before = cpu_seconds();
    const auto start = clock_type::now();
    UINT_PTR timer = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) { idle_over = true; });
    long wakeups = 0;
    for (; !idle_over; ++wakeups) Application->HandleMessage();
    KillTimer(nullptr, timer);
    const double wall = std::chrono::duration<double>(clock_type::now() - start).count();
    state.counters["idle_cpu_percent"] = (cpu_seconds() - before) / wall * 100;
    // Each message handled, or each wait for one: what the idle time is spent on.
    state.counters["loop_turns_per_s"] = static_cast<double>(wakeups) / wall;
  }
  state.counters["both_windows_rss_MB"] = resident;
  Form1->Hide();
  close_windows();
}
BENCHMARK(BM_BothWindowsOpenThenIdleTenSeconds)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- a knob turning --------------------------------------------------------------------------------

// The video bit-rate knob animating from 0 to 2500 on the settings window: each frame is one tick
// of its timer (the step, the layout, the digits measured) and the paint that follows it, over
// its group box's background. The frames run on the test clock, one tick at a time.
void BM_KnobAnimatingFrom0To2500(benchmark::State& state) {
  if (!desktop::Get().Ready()) return state.SkipWithError("no X server (Xvfb)");
  working_folder folder;
  write_stream_list(5, "Stopped");
  open_windows();
  Form1->kxPageControl1->SetActivePageIndex(1);
  Form1->Show();
  settle();
  kx::win::UseManualClock();
  auto tick = [] {
    kx::win::AdvanceClock(10);
    pump();
  };
  TOrbSmoothCircularProgress* knob = Form1->circvideo;
  // The thread's own CPU time as well: on a busy machine the wall clock also counts other work.
  auto thread_cpu_ms = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
  };
  double worst_ms = 0, total_ms = 0, worst_cpu_ms = 0;
  long frames = 0;
  for (auto _ : state) {
    knob->SetAnimationFactor(0);
    knob->SetPosition(0);
    knob->SetAnimationFactor(5);
    settle();
    knob->SetPosition(2500);
    while (knob->AnimationTimerEnabled()) {
      const auto start = clock_type::now();
      const double cpu_start = thread_cpu_ms();
      tick();
      const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
      worst_cpu_ms = std::max(worst_cpu_ms, thread_cpu_ms() - cpu_start);
      worst_ms = std::max(worst_ms, ms);
      total_ms += ms;
      ++frames;
    }
    kx::display::X11Sync();
  }
  kx::win::UseRealClock();
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["frame_ms_mean"] = total_ms / static_cast<double>(frames);
  state.counters["frame_ms_worst"] = worst_ms;
  state.counters["frame_cpu_ms_worst"] = worst_cpu_ms;
  Form1->Hide();
  close_windows();
}
BENCHMARK(BM_KnobAnimatingFrom0To2500)->Iterations(5)->Unit(benchmark::kMillisecond);

// --- the watch ------------------------------------------------------------------------------------

void BM_WatchTick1000Rows200Consoles(benchmark::State& state) {
  if (!desktop::Get().Ready()) return state.SkipWithError("no X server (Xvfb)");
  working_folder folder;
  write_stream_list(1000, "ON");
  open_windows();
  // Real consoles, hidden, as the program launches them; each runs a sleeper in place of an encoder.
  std::vector<String> titles;
  for (int i = 0; i < 1000; i += 5) {
    titles.push_back(u"vashtrel-s" + IntToStr(i));
    HANDLE process = LaunchEncoder(u"sleep 600", titles.back(), 300, true, 100);
    if (process) CloseHandle(process);
  }
  CollectConsoleWindows();
  const int consoles = ConsoleWindowList->GetCount();

  // The first tick marks the 800 streams without a console "Offline"; later ticks change nothing.
  auto first_start = clock_type::now();
  frm_main->tmr1Timer(frm_main->tmr1);
  settle();
  const double first_ms = std::chrono::duration<double, std::milli>(clock_type::now() - first_start).count();
  for (auto _ : state) {
    frm_main->tmr1Timer(frm_main->tmr1);
    pump();
  }
  // The part of a tick that finds the consoles (through every process of the machine).
  const auto enumeration_start = clock_type::now();
  for (int i = 0; i < 10; ++i) CollectConsoleWindows();
  state.counters["enumeration_ms"] =
      std::chrono::duration<double, std::milli>(clock_type::now() - enumeration_start).count() / 10;
  state.counters["consoles"] = consoles;
  state.counters["first_tick_ms"] = first_ms;
  int on = 0;
  for (int i = 0; i < frm_main->lv1->GetItems()->GetCount(); ++i)
    if (StreamState(frm_main->lv1->GetItems()->GetItem(i)) == StateOn) ++on;
  state.counters["rows_on"] = on;

  CollectConsoleWindows();
  for (int i = 0; i < ConsoleWindowList->GetCount(); ++i)
    if (std::find(titles.begin(), titles.end(), EntryTitle(ConsoleWindowList->Get(i))) != titles.end())
      CloseConsoleWindow(EntryHandle(ConsoleWindowList->Get(i)));
  close_windows();
}
BENCHMARK(BM_WatchTick1000Rows200Consoles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (std::getenv(kLongSessionVariable)) return run_long_session();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
