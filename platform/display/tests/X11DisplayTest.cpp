// The X11 display against a private Xvfb: what the program shows is on the server, what the
// server's input says reaches the window procedures. The test looks through a connection of its
// own, as a user or a window manager would; X11Sync settles both sides without waiting on time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/display/tests/X11TestSupport.h"
#include "platform/display/x11.h"
#include "platform/gdi/png.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/process.h"
#include "platform/win/winuser.h"
#include "testing/ChildProcess.h"
#include "testing/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace {

struct Logged {
  HWND Hwnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};
std::vector<Logged> g_log;

LRESULT logging_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  g_log.push_back({AWnd, AMsg, AWParam, ALParam});
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

// Left half red, right half blue, a green square near the top-left corner.
LRESULT pattern_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(AWnd, &ps);
    RECT client;
    GetClientRect(AWnd, &client);
    auto fill = [&](RECT r, COLORREF c) {
      HBRUSH brush = CreateSolidBrush(c);
      FillRect(dc, &r, brush);
      DeleteObject(brush);
    };
    int middle = client.right / 2;
    fill(RECT{0, 0, middle, client.bottom}, RGB(255, 0, 0));
    fill(RECT{middle, 0, client.right, client.bottom}, RGB(0, 0, 255));
    fill(RECT{5, 5, 15, 15}, RGB(0, 255, 0));
    EndPaint(AWnd, &ps);
    return 0;
  }
  return logging_proc(AWnd, AMsg, AWParam, ALParam);
}

// No sizing frame: its right band is a sizing border only by its own hit test. The user goes on with
// the gesture as its loop begins.
std::function<void()> g_entered_size_move;
LRESULT right_band_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_ENTERSIZEMOVE && g_entered_size_move) g_entered_size_move();
  if (AMsg == WM_NCHITTEST) {
    RECT r;
    GetWindowRect(AWnd, &r);
    return GET_X_LPARAM(ALParam) >= r.right - 4 ? HTRIGHT : HTCLIENT;
  }
  return logging_proc(AWnd, AMsg, AWParam, ALParam);
}

void register_classes() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = logging_proc;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = u"KxX11TestWindow";
  RegisterClassExW(&cls);
  cls.lpfnWndProc = pattern_proc;
  cls.lpszClassName = u"KxX11Pattern";
  RegisterClassExW(&cls);
  cls.lpfnWndProc = right_band_proc;
  cls.lpszClassName = u"KxX11RightBand";
  RegisterClassExW(&cls);
}

std::string property_text(Display* AX, Window AWindow, Atom AProperty) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(AX, AWindow, AProperty, 0, 1024, False, AnyPropertyType, &type, &format, &items,
                         &after, &data) == Success &&
      data)
    text.assign(reinterpret_cast<char*>(data), items * static_cast<unsigned long>(format / 8));
  if (data) XFree(data);
  return text;
}

std::vector<long> property_longs(Display* AX, Window AWindow, Atom AProperty) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(AX, AWindow, AProperty, 0, 1024, False, AnyPropertyType, &type, &format, &items,
                         &after, &data) == Success &&
      data && format == 32)
    values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
  if (data) XFree(data);
  return values;
}

class X11Test : public ::testing::Test {
protected:
  void SetUp() override {
    FServer = std::make_unique<kx::test::XvfbServer>();
    if (FServer->Name().empty()) GTEST_SKIP() << "Xvfb is not installed";
    const std::string& name = FServer->Name();
    setenv("DISPLAY", name.c_str(), 1);
    setenv("KX_DISPLAY", "x11", 1);
    kx::win::UseRealClock();
    auto display = kx::display::CreateX11Display(name);
    ASSERT_TRUE(display);
    kx::win::SetDisplay(std::move(display));
    FX = XOpenDisplay(name.c_str());
    ASSERT_TRUE(FX);
    register_classes();
    g_log.clear();
  }

  void TearDown() override {
    for (HWND hwnd : FWindows)
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    if (FX) XCloseDisplay(FX);
    kx::win::SetDisplay(nullptr);
    FServer.reset();
  }

  // Both connections settled, and every message that came of it handled.
  void Settle() {
    for (int round = 0; round < 2; ++round) {
      XSync(FX, False);
      kx::display::X11Sync();
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }

  HWND Make(const char16_t* AClass, const char16_t* ATitle, DWORD AStyle, RECT ABounds, DWORD AExStyle = 0,
            HWND AParent = nullptr) {
    HWND hwnd = CreateWindowExW(AExStyle, AClass, ATitle, AStyle, ABounds.left, ABounds.top,
                                ABounds.right - ABounds.left, ABounds.bottom - ABounds.top, AParent, nullptr,
                                nullptr, nullptr);
    if (!(AStyle & WS_CHILD)) FWindows.push_back(hwnd);
    return hwnd;
  }

  // A captioned window with a child that paints the pattern, shown and settled.
  HWND Captioned(HWND* AChild = nullptr) {
    HWND top = Make(u"KxX11TestWindow", u"Pattern", WS_OVERLAPPEDWINDOW, RECT{100, 100, 420, 340});
    HWND child = Make(u"KxX11Pattern", u"", WS_CHILD | WS_VISIBLE, RECT{20, 30, 140, 110}, 0, top);
    if (AChild) *AChild = child;
    ShowWindow(top, SW_SHOWNORMAL);
    UpdateWindow(top);
    Settle();
    return top;
  }

  Window XOf(HWND AWnd) { return static_cast<Window>(kx::display::X11WindowOf(AWnd)); }

  // Another application's window, given the keyboard.
  Window FocusElsewhere() {
    Window other = XCreateSimpleWindow(FX, DefaultRootWindow(FX), 600, 600, 50, 50, 0, 0, 0);
    XMapWindow(FX, other);
    XSync(FX, False);
    XSetInputFocus(FX, other, RevertToParent, CurrentTime);
    Settle();
    return other;
  }
  Atom Intern(const char* AName) { return XInternAtom(FX, AName, False); }

  // Says on the screen, as a window manager does, that one runs and offers ASupported: its check
  // window, named on the root, names itself. Destroying the window returned leaves the word of a
  // manager that has ended.
  Window AnnounceWindowManager(std::initializer_list<const char*> ASupported) {
    const Window root = DefaultRootWindow(FX), check = XCreateSimpleWindow(FX, root, 0, 0, 1, 1, 0, 0, 0);
    for (Window w : {root, check})
      XChangeProperty(FX, w, Intern("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&check), 1);
    std::vector<Atom> supported;
    for (const char* name : ASupported) supported.push_back(Intern(name));
    XChangeProperty(FX, root, Intern("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported.data()), static_cast<int>(supported.size()));
    XSync(FX, False);
    return check;
  }

  std::vector<Logged> Messages(HWND AWnd, UINT AMsg) {
    std::vector<Logged> found;
    for (auto& m : g_log)
      if (m.Hwnd == AWnd && m.Msg == AMsg) found.push_back(m);
    return found;
  }

  std::unique_ptr<kx::test::XvfbServer> FServer;
  Display* FX = nullptr;
  std::vector<HWND> FWindows;
};

TEST_F(X11Test, ShowsTheChildsPatternInTheCaptionedWindow) {
  HWND child;
  HWND top = Captioned(&child);
  Window xid = XOf(top);
  ASSERT_NE(xid, 0u);
  XWindowAttributes attributes;
  XGetWindowAttributes(FX, xid, &attributes);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(attributes.x, 100);
  EXPECT_EQ(attributes.width, 320);

  XImage* image = XGetImage(FX, xid, 0, 0, 320, 240, AllPlanes, ZPixmap);
  ASSERT_TRUE(image);
  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  int cx = origin.x - 100, cy = origin.y - 100;
  EXPECT_EQ(XGetPixel(image, cx + 10, cy + 40) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(XGetPixel(image, cx + 100, cy + 40) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(XGetPixel(image, cx + 7, cy + 7) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(XGetPixel(image, cx + 16, cy + 7) & 0xFFFFFF, 0xFF0000u);

  kx::gdi::Surface shot(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      shot.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y));
  XDestroyImage(image);
  if (const char* out = std::getenv("KX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    EXPECT_TRUE(kx::gdi::SaveSurfacePNG(shot, std::string(out) + "/x11-pattern-window.png"));
  }
}

// What a thread paints reaches the server by itself before the thread goes idle: when its queue
// runs dry (a loop that only peeks) or when it sleeps, without a sync from anyone.
TEST_F(X11Test, PaintsReachTheServerBeforeTheThreadGoesIdle) {
  HWND child;
  HWND top = Captioned(&child);
  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  struct Case {
    const char* Name;
    COLORREF Colour;
    unsigned long Pixel;
    std::function<void()> GoIdle;
  };
  const Case cases[] = {
      {"the queue runs dry", RGB(255, 255, 0), 0xFFFF00,
       [] {
         MSG msg;
         while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
       }},
      {"the thread sleeps", RGB(0, 255, 255), 0x00FFFF, [] { Sleep(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HDC dc = GetDC(child);
    RECT r{0, 0, 40, 40};
    HBRUSH brush = CreateSolidBrush(c.Colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(child, dc);
    c.GoIdle();
    // The server orders the requests of one connection only: a sync on ours does not wait for
    // what the program's connection has sent and the server not yet read. Each round trip of ours
    // lets the server read the other connections too, so the pixel is asked again until the paint
    // shows; a paint that was never sent never shows.
    const int x = origin.x - 100 + 20, y = origin.y - 100 + 20;
    unsigned long pixel = 0;
    for (int attempt = 0; attempt < 2000 && pixel != c.Pixel; ++attempt) {
      XImage* image = XGetImage(FX, XOf(top), x, y, 1, 1, AllPlanes, ZPixmap);
      ASSERT_TRUE(image);
      pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
    }
    EXPECT_EQ(pixel, c.Pixel);
  }
}

// The same pixels without shared memory, and on a server of another pixel format.
TEST_F(X11Test, PresentsWithoutSharedMemoryAndInOtherPixelFormats) {
  struct Case {
    const char* Screen;
    bool Shm;
    unsigned long Red, Blue;
  };
  for (Case c : {Case{"1280x1024x24", false, 0xFF0000, 0x0000FF}, Case{"1280x1024x16", true, 0xF800, 0x001F},
                 Case{"1280x1024x16", false, 0xF800, 0x001F}}) {
    SCOPED_TRACE(std::string(c.Screen) + (c.Shm ? " shared memory" : " plain"));
    kx::test::XvfbServer server(c.Screen);
    ASSERT_FALSE(server.Name().empty());
    if (!c.Shm) setenv("KX_X11_NO_SHM", "1", 1);
    kx::win::SetDisplay(kx::display::CreateX11Display(server.Name()));
    unsetenv("KX_X11_NO_SHM");
    Display* x = XOpenDisplay(server.Name().c_str());
    ASSERT_TRUE(x);
    HWND child;
    HWND top = Captioned(&child);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    XImage* image = XGetImage(x, XOf(top), 0, 0, 320, 240, AllPlanes, ZPixmap);
    ASSERT_TRUE(image);
    EXPECT_EQ(XGetPixel(image, origin.x - 100 + 10, origin.y - 100 + 40), c.Red);
    EXPECT_EQ(XGetPixel(image, origin.x - 100 + 100, origin.y - 100 + 40), c.Blue);
    XDestroyImage(image);
    DestroyWindow(top);
    XCloseDisplay(x);
    kx::win::SetDisplay(nullptr);
  }
}

// Destroying shown windows asks the server nothing: no round trip per window while a program
// closes many of them, their shared-memory images detached in the request stream. Another client
// holds the server meanwhile, so a request that waited for its answer would wait for it to let go.
TEST_F(X11Test, DestroyingShownWindowsWaitsForNoReply) {
  std::vector<HWND> windows;
  for (int i = 0; i < 6; ++i) {
    windows.push_back(Make(u"KxX11Pattern", u"", WS_POPUP, RECT{40 * i, 40 * i, 40 * i + 120, 40 * i + 90}));
    ShowWindow(windows.back(), SW_SHOWNOACTIVATE);
    UpdateWindow(windows.back());
  }
  Settle();
  XGrabServer(FX);
  XSync(FX, False);
  std::mutex lock;
  std::condition_variable over;
  bool destroyed = false;
  std::atomic<bool> let_go{false};
  std::thread holder([&] {
    std::unique_lock<std::mutex> hold(lock);
    over.wait_for(hold, std::chrono::seconds(3), [&] { return destroyed; });
    let_go = true;
    XUngrabServer(FX);
    XSync(FX, False);
  });
  for (HWND hwnd : windows) EXPECT_TRUE(DestroyWindow(hwnd));
  bool waited = let_go;
  {
    std::lock_guard<std::mutex> hold(lock);
    destroyed = true;
  }
  over.notify_one();
  holder.join();
  EXPECT_FALSE(waited);
  Settle();
  for (HWND hwnd : windows) EXPECT_EQ(kx::display::X11WindowOf(hwnd), 0u);
}

TEST_F(X11Test, PointerAndWheelReachTheWindowUnderThePointer) {
  HWND child;
  HWND top = Captioned(&child);
  POINT at{30, 25};
  ClientToScreen(child, &at);
  XTestFakeMotionEvent(FX, -1, at.x, at.y, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  XTestFakeButtonEvent(FX, 4, True, CurrentTime);
  XTestFakeButtonEvent(FX, 4, False, CurrentTime);
  XTestFakeButtonEvent(FX, 7, True, CurrentTime);
  XTestFakeButtonEvent(FX, 7, False, CurrentTime);
  Settle();

  auto downs = Messages(child, WM_LBUTTONDOWN), ups = Messages(child, WM_LBUTTONUP);
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs[0].LParam, MAKELPARAM(30, 25));
  EXPECT_EQ(ups[0].LParam, MAKELPARAM(30, 25));
  EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor, at);

  std::vector<short> vertical, horizontal;
  for (auto& m : g_log) {
    if (m.Msg == WM_MOUSEWHEEL) vertical.push_back(static_cast<short>(HIWORD(m.WParam)));
    if (m.Msg == WM_MOUSEHWHEEL) horizontal.push_back(static_cast<short>(HIWORD(m.WParam)));
  }
  // Unhandled wheel messages travel up to the parent: the first one is the wheel step.
  ASSERT_FALSE(vertical.empty());
  EXPECT_EQ(vertical.front(), WHEEL_DELTA);
  ASSERT_FALSE(horizontal.empty());
  EXPECT_EQ(horizontal.front(), WHEEL_DELTA);
  (void)top;
}

TEST_F(X11Test, CaptureTakesClicksOutsideOurWindows) {
  HWND top = Captioned();
  SetCapture(top);
  Settle();
  XTestFakeMotionEvent(FX, -1, 900, 800, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  Settle();
  auto downs = Messages(top, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  POINT client{0, 0};
  ClientToScreen(top, &client);
  EXPECT_EQ(downs[0].LParam, MAKELPARAM(900 - client.x, 800 - client.y));

  ReleaseCapture();
  Settle();
  g_log.clear();
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  Settle();
  EXPECT_TRUE(Messages(top, WM_LBUTTONDOWN).empty()) << "the desktop has its pointer back";
}

// The pointer leaving the program's windows, for the bare desktop or for another program's window
// over them, reaches the thread as one message without a window.
TEST_F(X11Test, LeavingOurWindowsGivesTheThreadAMessage) {
  HWND top = Captioned();
  auto told = [&] {
    XSync(FX, False);
    kx::display::X11Sync();
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_NULL && !msg.hwnd) ++count;
      DispatchMessageW(&msg);
    }
    return count;
  };
  XTestFakeMotionEvent(FX, -1, 200, 200, CurrentTime);
  EXPECT_EQ(told(), 0);
  XTestFakeMotionEvent(FX, -1, 900, 800, CurrentTime);
  EXPECT_EQ(told(), 1) << "the bare desktop";
  XTestFakeMotionEvent(FX, -1, 910, 800, CurrentTime);
  EXPECT_EQ(told(), 0);

  Window other = XCreateSimpleWindow(FX, DefaultRootWindow(FX), 250, 250, 50, 50, 0, 0, 0);
  XMapRaised(FX, other);
  XTestFakeMotionEvent(FX, -1, 200, 200, CurrentTime);
  EXPECT_EQ(told(), 0);
  XTestFakeMotionEvent(FX, -1, 270, 270, CurrentTime);
  EXPECT_EQ(told(), 1) << "another program's window over ours";
  XDestroyWindow(FX, other);
  (void)top;
}

TEST_F(X11Test, TypedTextArrivesAsCharactersOfTheInputMethod) {
  HWND top = Captioned();
  Window xid = XOf(top);
  Window focus;
  int revert;
  XGetInputFocus(FX, &focus, &revert);
  EXPECT_EQ(focus, xid) << "an activated window takes the keyboard";

  // A key code no key uses, made to type "é".
  int min_code, max_code, per_code;
  XDisplayKeycodes(FX, &min_code, &max_code);
  KeySym* map = XGetKeyboardMapping(FX, static_cast<KeyCode>(min_code), max_code - min_code + 1, &per_code);
  int spare = 0;
  for (int code = max_code; code >= min_code && !spare; --code) {
    bool empty = true;
    for (int i = 0; i < per_code; ++i) empty = empty && map[(code - min_code) * per_code + i] == NoSymbol;
    if (empty) spare = code;
  }
  XFree(map);
  ASSERT_NE(spare, 0);
  KeySym eacute[] = {XK_eacute, XK_Eacute};
  XChangeKeyboardMapping(FX, spare, 2, eacute, 1);
  Settle();

  KeyCode a = XKeysymToKeycode(FX, XK_a);
  for (KeyCode code : {a, static_cast<KeyCode>(spare)}) {
    XTestFakeKeyEvent(FX, code, True, CurrentTime);
    XTestFakeKeyEvent(FX, code, False, CurrentTime);
  }
  Settle();

  std::vector<WPARAM> chars;
  for (auto& m : Messages(top, WM_CHAR)) chars.push_back(m.WParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{u'a', 0xE9}));
  auto downs = Messages(top, WM_KEYDOWN);
  ASSERT_FALSE(downs.empty());
  EXPECT_EQ(downs.front().WParam, static_cast<WPARAM>('A'));
  EXPECT_EQ((downs.front().LParam >> 16) & 0xFF, 0x1E) << "the scan code of A";
}

TEST_F(X11Test, TheKeypadFollowsNumLock) {
  HWND top = Captioned();
  KeyCode keypad = XKeysymToKeycode(FX, XK_KP_Home), num_lock = XKeysymToKeycode(FX, XK_Num_Lock);
  ASSERT_NE(keypad, 0);
  ASSERT_NE(num_lock, 0);
  auto press = [&](KeyCode AKey) {
    XTestFakeKeyEvent(FX, AKey, True, CurrentTime);
    XTestFakeKeyEvent(FX, AKey, False, CurrentTime);
  };
  press(keypad);
  press(num_lock);
  press(keypad);
  press(num_lock);
  Settle();
  std::vector<WPARAM> keys, chars;
  for (auto& m : Messages(top, WM_KEYDOWN))
    if (m.WParam != VK_NUMLOCK) keys.push_back(m.WParam);
  for (auto& m : Messages(top, WM_CHAR)) chars.push_back(m.WParam);
  EXPECT_EQ(keys, (std::vector<WPARAM>{VK_HOME, VK_NUMPAD0 + 7}));
  EXPECT_EQ(chars, (std::vector<WPARAM>{u'7'}));
}

TEST_F(X11Test, TheWindowManagersCloseRequestBecomesWmClose) {
  HWND top = Captioned();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = XOf(top);
  event.xclient.message_type = Intern("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(FX, XOf(top), False, NoEventMask, &event);
  Settle();
  EXPECT_EQ(Messages(top, WM_CLOSE).size(), 1u);
  EXPECT_FALSE(IsWindow(top));
}

// Another client destroying the window closes it, as a close request would; a window that
// refuses to close is shown again on a new X window.
TEST_F(X11Test, AWindowDestroyedByAnotherClientIsClosed) {
  HWND top = Captioned();
  XDestroyWindow(FX, XOf(top));
  Settle();
  EXPECT_EQ(Messages(top, WM_CLOSE).size(), 1u);
  EXPECT_FALSE(IsWindow(top));

  HWND stays = Captioned();
  SetWindowLongPtrW(stays, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(+[](HWND AWnd, UINT AMsg, WPARAM AW, LPARAM AL) {
                      LRESULT result = logging_proc(AWnd, AMsg == WM_CLOSE ? WM_NULL : AMsg, AW, AL);
                      if (AMsg == WM_CLOSE) g_log.push_back({AWnd, AMsg, AW, AL});
                      return result;
                    }));
  Window lost = XOf(stays);
  XDestroyWindow(FX, lost);
  Settle();
  EXPECT_EQ(Messages(stays, WM_CLOSE).size(), 1u);
  ASSERT_TRUE(IsWindow(stays));
  Window again = XOf(stays);
  ASSERT_NE(again, 0u);
  EXPECT_NE(again, lost);
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(FX, again, &attributes));
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(attributes.x, 100);
}

TEST_F(X11Test, HintsSayWhatKindOfWindowItIs) {
  HWND owner =
      Make(u"KxX11TestWindow", u"Fen\u00EAtre principale", WS_OVERLAPPEDWINDOW, RECT{10, 10, 310, 210});
  HWND dialog = Make(u"KxX11TestWindow", u"Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     RECT{50, 50, 250, 150}, WS_EX_DLGMODALFRAME, owner);
  HWND menu = Make(u"KxX11TestWindow", u"", WS_POPUP, RECT{60, 60, 160, 160},
                   WS_EX_TOOLWINDOW | WS_EX_TOPMOST, owner);
  for (HWND h : {owner, dialog}) ShowWindow(h, SW_SHOWNORMAL);
  ShowWindow(menu, SW_SHOWNA);
  Settle();

  Window x_owner = XOf(owner), x_dialog = XOf(dialog), x_menu = XOf(menu);
  EXPECT_EQ(property_text(FX, x_owner, Intern("_NET_WM_NAME")), "Fen\xC3\xAAtre principale");
  auto motif = property_longs(FX, x_owner, Intern("_MOTIF_WM_HINTS"));
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[0] & 2, 2) << "decorations given";
  EXPECT_EQ(motif[2], 0) << "and none wanted";
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(FX, x_owner, &hint));
  EXPECT_STREQ(hint.res_class, "KxX11TestWindow");
  XFree(hint.res_name);
  XFree(hint.res_class);

  auto type_of = [&](Window w) {
    auto values = property_longs(FX, w, Intern("_NET_WM_WINDOW_TYPE"));
    return values.empty() ? Atom(0) : static_cast<Atom>(values[0]);
  };
  EXPECT_EQ(type_of(x_owner), Intern("_NET_WM_WINDOW_TYPE_NORMAL"));
  EXPECT_EQ(type_of(x_dialog), Intern("_NET_WM_WINDOW_TYPE_DIALOG"));
  EXPECT_EQ(type_of(x_menu), Intern("_NET_WM_WINDOW_TYPE_POPUP_MENU"));
  Window transient = 0;
  XGetTransientForHint(FX, x_dialog, &transient);
  EXPECT_EQ(transient, x_owner);
  auto states = property_longs(FX, x_dialog, Intern("_NET_WM_STATE"));
  EXPECT_NE(std::find(states.begin(), states.end(), static_cast<long>(Intern("_NET_WM_STATE_SKIP_TASKBAR"))),
            states.end())
      << "owned windows have no task bar entry of their own";
  EXPECT_TRUE(property_longs(FX, x_owner, Intern("_NET_WM_STATE")).empty());
  HWND hidden = Make(u"KxX11TestWindow", u"Application", WS_POPUP, RECT{0, 0, 0, 0});
  HWND form = Make(u"KxX11TestWindow", u"Form", WS_OVERLAPPEDWINDOW, RECT{20, 20, 220, 120}, 0, hidden);
  ShowWindow(form, SW_SHOWNORMAL);
  Settle();
  EXPECT_TRUE(property_longs(FX, XOf(form), Intern("_NET_WM_STATE")).empty())
      << "a form owned by the hidden application window stands on the task bar";
  XWindowAttributes attributes;
  XGetWindowAttributes(FX, x_menu, &attributes);
  EXPECT_TRUE(attributes.override_redirect) << "menus are left to us";
  XGetWindowAttributes(FX, x_dialog, &attributes);
  EXPECT_FALSE(attributes.override_redirect);

  SetWindowTextW(owner, u"Renamed");
  Settle();
  EXPECT_EQ(property_text(FX, x_owner, Intern("_NET_WM_NAME")), "Renamed");
}

TEST_F(X11Test, GeometryFollowsTheServerBothWays) {
  HWND top = Captioned();
  Window xid = XOf(top);
  // A window manager moving and sizing the window.
  XMoveResizeWindow(FX, xid, 200, 150, 400, 300);
  Settle();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (RECT{200, 150, 600, 450}));

  SetWindowPos(top, nullptr, 50, 60, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
  XWindowAttributes attributes;
  XGetWindowAttributes(FX, xid, &attributes);
  EXPECT_EQ(attributes.x, 50);
  EXPECT_EQ(attributes.y, 60);
  EXPECT_EQ(attributes.width, 300);
  EXPECT_EQ(attributes.height, 200);
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (RECT{50, 60, 350, 260})) << "our own request does not come back as a move";
}

// The test's connection is the window manager here, one that frames a window shown again after a
// move while hidden: it moves the window as asked, makes the frame in the screen's corner, puts the
// window in it and only then places the frame and reports where the window stands. The program
// reads the server's report of the move only once the window is in the frame in the corner: the
// window stands where the manager says, and a click there reaches the child shown there.
TEST_F(X11Test, AWindowFramedByAManagerStandsWhereTheManagerSays) {
  HWND child;
  HWND top = Captioned(&child);
  Window xid = XOf(top), root = DefaultRootWindow(FX);
  POINT at{30, 25};
  ClientToScreen(child, &at);
  at.x += 200;
  at.y += 100;
  ShowWindow(top, SW_HIDE);
  Settle();
  XSelectInput(FX, root, SubstructureRedirectMask);
  XSync(FX, False);
  SetWindowPos(top, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(top, SW_SHOWNA);

  XEvent event;
  auto next = [&](int AType) {
    return kx::testing::WaitUntil(
        [&] { return XSync(FX, False), XCheckTypedWindowEvent(FX, root, AType, &event); }, std::chrono::seconds(5));
  };
  ASSERT_TRUE(next(ConfigureRequest));
  const XConfigureRequestEvent& asked = event.xconfigurerequest;
  EXPECT_EQ(asked.window, xid);
  XMoveResizeWindow(FX, xid, asked.x, asked.y, static_cast<unsigned>(asked.width),
                    static_cast<unsigned>(asked.height));
  ASSERT_TRUE(next(MapRequest));
  Window frame = XCreateSimpleWindow(FX, root, 0, 0, 320, 240, 0, 0, 0);
  XReparentWindow(FX, xid, frame, 0, 0);
  XMapWindow(FX, xid);
  XMapWindow(FX, frame);
  Settle();

  XMoveWindow(FX, frame, 300, 200);
  XEvent report{};
  report.xconfigure.type = ConfigureNotify;
  report.xconfigure.event = xid;
  report.xconfigure.window = xid;
  report.xconfigure.x = 300;
  report.xconfigure.y = 200;
  report.xconfigure.width = 320;
  report.xconfigure.height = 240;
  XSendEvent(FX, xid, False, StructureNotifyMask, &report);
  XSelectInput(FX, root, 0);
  Settle();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (RECT{300, 200, 620, 440}));

  XTestFakeMotionEvent(FX, -1, at.x, at.y, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  Settle();
  auto downs = Messages(child, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].LParam, MAKELPARAM(30, 25));
}

TEST_F(X11Test, UnmappedByTheWindowManagerMeansMinimized) {
  HWND top = Captioned();
  Window xid = XOf(top);
  XUnmapWindow(FX, xid);
  Settle();
  EXPECT_TRUE(IsIconic(top));
  XMapWindow(FX, xid);
  Settle();
  EXPECT_FALSE(IsIconic(top));
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (RECT{100, 100, 420, 340}));

  ShowWindow(top, SW_MINIMIZE);
  Settle();
  XWindowAttributes attributes;
  XGetWindowAttributes(FX, xid, &attributes);
  EXPECT_EQ(attributes.map_state, IsUnmapped);
  ShowWindow(top, SW_RESTORE);
  Settle();
  XGetWindowAttributes(FX, xid, &attributes);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(attributes.x, 100);
}

// Without a window manager nothing else would keep a minimized window: it stays on the screen as its
// caption strip at the bottom left, the next one beside it. A click on the strip's restore button, or
// a double click on its caption, brings the window back where it was. A manager that has ended,
// whose word is still on the root window, keeps nothing either.
TEST_F(X11Test, WithoutAWindowManagerAMinimizedWindowIsACaptionStrip) {
  XDestroyWindow(FX, AnnounceWindowManager({"_NET_WM_MOVERESIZE"}));
  HWND top = Captioned();
  HWND second = Make(u"KxX11TestWindow", u"Second", WS_OVERLAPPEDWINDOW, RECT{500, 100, 800, 300});
  ShowWindow(second, SW_SHOWNORMAL);
  Settle();
  EXPECT_EQ(GetSystemMetrics(SM_ARRANGE) & ARW_HIDE, 0);
  const LONG cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  const auto on_server = [&](HWND AWnd) {
    XWindowAttributes a{};
    XGetWindowAttributes(FX, XOf(AWnd), &a);
    return a.map_state == IsViewable ? RECT{a.x, a.y, a.x + a.width, a.y + a.height} : RECT{};
  };
  const auto window_rect = [](HWND AWnd) {
    RECT r{};
    GetWindowRect(AWnd, &r);
    return r;
  };
  // The first point of the strip's middle row that hits AHit.
  const auto strip_point = [&](HWND AWnd, LRESULT AHit) {
    const RECT r = window_rect(AWnd);
    const int y = (r.top + r.bottom) / 2;
    for (int x = r.left; x < r.right; ++x)
      if (SendMessageW(AWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == AHit) return POINT{x + 1, y};
    return POINT{-1, -1};
  };
  const auto click = [&](POINT P, int ACount) {
    XTestFakeMotionEvent(FX, -1, P.x, P.y, CurrentTime);
    Settle();
    for (int i = 0; i < ACount; ++i) {
      XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
      XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
    }
    Settle();
  };

  ShowWindow(top, SW_MINIMIZE);
  ShowWindow(second, SW_MINIMIZE);
  Settle();
  ASSERT_TRUE(IsIconic(top) && IsIconic(second));
  EXPECT_EQ(window_rect(top), (RECT{0, 1024 - cy, cx, 1024}));
  EXPECT_EQ(window_rect(second), (RECT{GetSystemMetrics(SM_CXMINSPACING), 1024 - cy,
                                       GetSystemMetrics(SM_CXMINSPACING) + cx, 1024}));
  EXPECT_EQ(on_server(top), window_rect(top));
  EXPECT_EQ(on_server(second), window_rect(second));
  // The server shows the strip the window system drew.
  auto drawn = kx::win::CaptureWindow(top);
  XImage* image = XGetImage(FX, XOf(top), 0, 0, static_cast<unsigned>(cx), static_cast<unsigned>(cy), AllPlanes,
                            ZPixmap);
  ASSERT_TRUE(drawn && image);
  int differing = 0;
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != (drawn->Row(y)[x] & 0xFFFFFF)) ++differing;
  XDestroyImage(image);
  EXPECT_EQ(differing, 0);

  const POINT restore = strip_point(top, HTMINBUTTON);
  ASSERT_NE(restore.x, -1) << "the strip has a restore button";
  click(restore, 1);
  EXPECT_FALSE(IsIconic(top));
  EXPECT_EQ(window_rect(top), (RECT{100, 100, 420, 340}));
  EXPECT_EQ(on_server(top), window_rect(top));

  click(strip_point(second, HTCAPTION), 2);
  EXPECT_FALSE(IsIconic(second));
  EXPECT_EQ(window_rect(second), (RECT{500, 100, 800, 300}));
  EXPECT_EQ(on_server(second), window_rect(second));
}

TEST_F(X11Test, KeyboardFocusElsewhereDeactivatesTheApplication) {
  HWND top = Captioned();
  ASSERT_EQ(GetActiveWindow(), top);
  Window other = FocusElsewhere();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  auto app = Messages(top, WM_ACTIVATEAPP);
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app.back().WParam, static_cast<WPARAM>(FALSE));

  XSetInputFocus(FX, XOf(top), RevertToParent, CurrentTime);
  Settle();
  EXPECT_EQ(GetActiveWindow(), top);
  XDestroyWindow(FX, other);
}

// Without a window manager, the keyboard comes back when the other application's window that
// took it goes: to the window that was active, as the platform activates the next window.
TEST_F(X11Test, FocusComesBackWhenTheForeignWindowThatTookItGoes) {
  HWND top = Captioned();
  ASSERT_EQ(GetActiveWindow(), top);
  Window other = FocusElsewhere();
  ASSERT_EQ(GetActiveWindow(), nullptr);

  XDestroyWindow(FX, other);
  Settle();
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(FX, &focus, &revert);
  EXPECT_EQ(focus, XOf(top));
}

// The same with a shown console, which takes the keyboard when it opens on this desktop.
TEST_F(X11Test, FocusComesBackWhenAShownConsoleEnds) {
  HWND top = Captioned();
  ASSERT_EQ(GetActiveWindow(), top);
  STARTUPINFOW info{};
  info.cb = sizeof info;
  info.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESIZE | STARTF_USEPOSITION;
  info.wShowWindow = SW_SHOWNORMAL;
  String title = UTF8ToString("vashtrel-focus-" + std::to_string(::getpid()));
  info.lpTitle = title.data();
  info.dwX = 500;
  info.dwY = 500;
  info.dwXSize = 300;
  info.dwYSize = 100;
  String line = u"sleep 30";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                             nullptr, &info, &process));
  auto focused = [&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(FX, &focus, &revert);
    return focus;
  };
  // A real process: waited for, bounded.
  auto wait_for = [&](const std::function<bool()>& ACondition) {
    return kx::testing::WaitUntil(ACondition, std::chrono::seconds(10), [&] { Settle(); });
  };
  EXPECT_TRUE(wait_for([&] { return focused() != XOf(top) && focused() > PointerRoot; }))
      << "the console took it";
  EXPECT_TRUE(wait_for([&] { return GetActiveWindow() == nullptr; }));

  TerminateProcess(process.hProcess, 0);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 5000), WAIT_OBJECT_0);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_TRUE(wait_for([&] { return GetActiveWindow() == top && focused() == XOf(top); }));
}

// The top-level window of that title, consoles included.
HWND top_level_titled(const String& ATitle) {
  struct search {
    const String& Title;
    HWND Found = nullptr;
  } wanted{ATitle};
  EnumWindows(
      [](HWND AWnd, LPARAM AParam) -> BOOL {
        auto* s = reinterpret_cast<search*>(AParam);
        WCHAR text[255];
        int length = GetWindowTextW(AWnd, text, 255);
        if (String(text, static_cast<std::size_t>(length)) == s->Title) s->Found = AWnd;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&wanted));
  return wanted.Found;
}

// A console is a window of the X server it was started on: a program connected to that server
// anew (restarted, the display written otherwise) finds it; a program on another server of the
// same user neither sees it nor closes it.
TEST_F(X11Test, AConsoleIsAWindowOfTheXServerItWasStartedOnOnly) {
  kx::test::XvfbServer other;
  ASSERT_FALSE(other.Name().empty());
  STARTUPINFOW info{};
  info.cb = sizeof info;
  info.dwFlags = STARTF_USESHOWWINDOW;
  info.wShowWindow = SW_HIDE;
  String title = UTF8ToString("vashtrel-desktop-" + std::to_string(::getpid()));
  info.lpTitle = title.data();
  String line = u"sleep 30";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                             nullptr, &info, &process));
  HWND console = nullptr;
  // A real process: waited for, bounded.
  EXPECT_TRUE(kx::testing::WaitUntil([&] { return (console = top_level_titled(title)) != nullptr; },
                                     std::chrono::seconds(10)));

  kx::win::SetDisplay(kx::display::CreateX11Display(other.Name()));
  EXPECT_EQ(top_level_titled(title), nullptr);
  EXPECT_FALSE(IsWindow(console));
  DWORD_PTR result = 0;
  EXPECT_FALSE(SendMessageTimeoutW(console, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 1000, &result));
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "left running";

  kx::win::SetDisplay(kx::display::CreateX11Display("unix" + FServer->Name() + ".0"));
  EXPECT_EQ(top_level_titled(title), console);
  EXPECT_TRUE(SendMessageTimeoutW(console, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &result));
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 5000), WAIT_OBJECT_0);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

TEST_F(X11Test, WindowRegionShapesTheXWindow) {
  HWND top = Captioned();
  HRGN region = CreateRectRgn(0, 0, 100, 50);
  HRGN second = CreateRectRgn(0, 50, 200, 120);
  CombineRgn(region, region, second, RGN_OR);
  DeleteObject(second);
  SetWindowRgn(top, region, TRUE);
  Settle();
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(FX, XOf(top), ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(rects[0].width, 100);
  EXPECT_EQ(rects[0].height, 50);
  EXPECT_EQ(rects[1].y, 50);
  EXPECT_EQ(rects[1].width, 200);
  XFree(rects);

  SetWindowRgn(top, nullptr, TRUE);
  Settle();
  rects = XShapeGetRectangles(FX, XOf(top), ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rects[0].width, 320);
  XFree(rects);
}

TEST_F(X11Test, LayeredWindowsAreCutWithoutACompositorAndBlendedWithOne) {
  HWND layered = Make(u"KxX11Pattern", u"", WS_POPUP, RECT{300, 300, 400, 400}, WS_EX_LAYERED);
  SetLayeredWindowAttributes(layered, RGB(0, 0, 255), 128, LWA_COLORKEY | LWA_ALPHA);
  ShowWindow(layered, SW_SHOWNA);
  UpdateWindow(layered);
  Settle();
  XWindowAttributes attributes;
  XGetWindowAttributes(FX, XOf(layered), &attributes);
  EXPECT_EQ(attributes.depth, 24) << "no compositor would show the alpha";
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(FX, XOf(layered), ShapeBounding, &count, &ordering);
  ASSERT_GT(count, 0);
  int right = 0;
  for (int i = 0; i < count; ++i) right = std::max(right, rects[i].x + rects[i].width);
  XFree(rects);
  EXPECT_EQ(right, 50) << "the blue half, the key colour, is cut away";

  // Per-pixel alpha: fully transparent pixels are cut, the rest shows.
  HWND shadow = Make(u"KxX11TestWindow", u"", WS_POPUP, RECT{500, 300, 540, 320}, WS_EX_LAYERED);
  ShowWindow(shadow, SW_SHOWNA);
  UpdateWindow(shadow);
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 40, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < 40 * 20; ++i) pixels[i] = (i % 40) < 30 ? 0x40000000u : 0u; // dark, a quarter opaque
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, dib);
  POINT from{0, 0};
  SIZE size{40, 20};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(shadow, nullptr, nullptr, &size, source, &from, 0, &blend, ULW_ALPHA));
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(dib);
  Settle();
  rects = XShapeGetRectangles(FX, XOf(shadow), ShapeBounding, &count, &ordering);
  ASSERT_GT(count, 0);
  right = 0;
  for (int i = 0; i < count; ++i) right = std::max(right, rects[i].x + rects[i].width);
  XFree(rects);
  EXPECT_EQ(right, 30);

  // A compositor arrives: the window is made again on an ARGB visual.
  Window manager = XCreateSimpleWindow(FX, DefaultRootWindow(FX), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(FX, Intern("_NET_WM_CM_S0"), manager, CurrentTime);
  XSync(FX, False);
  SetLayeredWindowAttributes(layered, RGB(0, 0, 255), 128, LWA_COLORKEY | LWA_ALPHA);
  Settle();
  XGetWindowAttributes(FX, XOf(layered), &attributes);
  ASSERT_EQ(attributes.depth, 32);
  XImage* image = XGetImage(FX, XOf(layered), 0, 0, 100, 100, AllPlanes, ZPixmap);
  ASSERT_TRUE(image);
  EXPECT_EQ(XGetPixel(image, 80, 50), 0u) << "the key colour is transparent";
  EXPECT_EQ(XGetPixel(image, 20, 50), 0x80800000u) << "red at half alpha, premultiplied";
  XDestroyImage(image);
}

TEST_F(X11Test, MonitorsAndCursorComeFromTheServer) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  MONITORINFO info{sizeof info, {}, {}, 0};
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{5, 5}, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.rcMonitor, (RECT{0, 0, 1280, 1024}));

  SetCursorPos(321, 123);
  Settle();
  Window root, child;
  int rx, ry, wx, wy;
  unsigned mask;
  XQueryPointer(FX, DefaultRootWindow(FX), &root, &child, &rx, &ry, &wx, &wy, &mask);
  EXPECT_EQ(rx, 321);
  EXPECT_EQ(ry, 123);
}

TEST_F(X11Test, CursorImagesBecomeXCursors) {
  HWND top = Captioned();
  // 16 x 16: the left half opaque red, the right half transparent; hot spot at (3, 4).
  std::vector<std::uint8_t> mask(2 * 16);
  for (int y = 0; y < 16; ++y) mask[static_cast<std::size_t>(y) * 2 + 1] = 0xFF;
  std::vector<std::uint32_t> colour(16 * 16, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) colour[static_cast<std::size_t>(y) * 16 + x] = 0x00FF0000;
  ICONINFO info{FALSE, 3, 4, CreateBitmap(16, 16, 1, 1, mask.data()),
                CreateBitmap(16, 16, 1, 32, colour.data())};
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  ASSERT_TRUE(cursor);

  POINT inside{200, 200};
  XTestFakeMotionEvent(FX, -1, inside.x, inside.y, CurrentTime);
  Settle();
  SetCursor(cursor);
  Settle();
  XFixesCursorImage* image = XFixesGetCursorImage(FX);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->height, 16);
  EXPECT_EQ(image->xhot, 3);
  EXPECT_EQ(image->yhot, 4);
  EXPECT_EQ(image->pixels[5 * 16 + 2] & 0xFFFFFFFF, 0xFFFF0000u);
  EXPECT_EQ(image->pixels[5 * 16 + 12] & 0xFFFFFFFF, 0u);
  XFree(image);

  // A standard cursor, drawn by the window system, keeps its size and hot spot.
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ICONINFO arrow_info{};
  ASSERT_TRUE(GetIconInfo(arrow, &arrow_info));
  DeleteObject(arrow_info.hbmMask);
  if (arrow_info.hbmColor) DeleteObject(arrow_info.hbmColor);
  SetCursor(arrow);
  Settle();
  image = XFixesGetCursorImage(FX);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, GetSystemMetrics(SM_CXCURSOR));
  EXPECT_EQ(image->xhot, arrow_info.xHotspot);
  EXPECT_EQ(image->yhot, arrow_info.yHotspot);
  int opaque = 0;
  for (int i = 0; i < image->width * image->height; ++i)
    opaque += ((image->pixels[i] & 0xFFFFFFFF) >> 24) == 0xFF;
  EXPECT_GT(opaque, 20);
  XFree(image);
  SetCursor(nullptr);
  DestroyCursor(cursor);
  (void)top;
}

TEST_F(X11Test, MonitorAndWorkAreaChangesReachTheWindows) {
  HWND top = Captioned();
  Window root = DefaultRootWindow(FX);
  // A panel along the bottom, as a desktop announces it.
  long area[4] = {0, 0, 1280, 990};
  XChangeProperty(FX, root, Intern("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(area), 4);
  Settle();
  MONITORINFO info{sizeof info, {}, {}, 0};
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(top, MONITOR_DEFAULTTOPRIMARY), &info));
  EXPECT_EQ(info.rcWork, (RECT{0, 0, 1280, 990}));
  auto settings = Messages(top, WM_SETTINGCHANGE);
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_TRUE(Messages(top, WM_DISPLAYCHANGE).empty());

  // The screen split in two monitors.
  int event_base, error_base;
  ASSERT_TRUE(XRRQueryExtension(FX, &event_base, &error_base));
  XRRMonitorInfo left{}, right{};
  left.name = Intern("KX-LEFT");
  left.primary = True;
  left.width = 640;
  left.height = 1024;
  right = left;
  right.name = Intern("KX-RIGHT");
  right.primary = False;
  right.x = 640;
  // The left one takes the server's only output, so the output's own monitor gives way.
  XRRScreenResources* resources = XRRGetScreenResources(FX, root);
  ASSERT_TRUE(resources && resources->noutput > 0);
  RROutput output = resources->outputs[0];
  left.noutput = 1;
  left.outputs = &output;
  XRRSetMonitor(FX, root, &left);
  XRRSetMonitor(FX, root, &right);
  XRRFreeScreenResources(resources);
  Settle();
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{1000, 500}, MONITOR_DEFAULTTONULL), &info));
  EXPECT_EQ(info.rcMonitor, (RECT{640, 0, 1280, 1024}));
  EXPECT_EQ(info.rcWork, (RECT{640, 0, 1280, 990}));
  EXPECT_EQ(info.dwFlags, 0u);
  EXPECT_FALSE(Messages(top, WM_DISPLAYCHANGE).empty());
}

// A client of the desktop that owns CLIPBOARD with a text and answers requests for it, on a thread
// of its own while the program blocks in its paste.
class ForeignOwner {
public:
  ForeignOwner(const std::string& ADisplay, const std::string& AText) : FText(AText) {
    FX = XOpenDisplay(ADisplay.c_str());
    FWindow = XCreateSimpleWindow(FX, DefaultRootWindow(FX), 0, 0, 1, 1, 0, 0, 0);
    FClipboard = XInternAtom(FX, "CLIPBOARD", False);
    FUtf8 = XInternAtom(FX, "UTF8_STRING", False);
    XSetSelectionOwner(FX, FClipboard, FWindow, CurrentTime);
    XSync(FX, False);
    FThread = std::thread([this] { Serve(); });
  }
  ~ForeignOwner() {
    FStop = true;
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = FWindow;
    wake.xclient.format = 32;
    Display* other = XOpenDisplay(DisplayString(FX));
    XSendEvent(other, FWindow, False, NoEventMask, &wake);
    XSync(other, False);
    XCloseDisplay(other);
    FThread.join();
    XCloseDisplay(FX);
  }

private:
  void Serve() {
    while (!FStop) {
      XEvent event;
      XNextEvent(FX, &event);
      if (event.type != SelectionRequest) continue;
      XSelectionRequestEvent& r = event.xselectionrequest;
      XEvent reply{};
      reply.xselection =
          XSelectionEvent{SelectionNotify, 0, True, FX, r.requestor, r.selection, r.target, None, r.time};
      if (r.target == FUtf8) {
        XChangeProperty(FX, r.requestor, r.property, FUtf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(FText.data()), static_cast<int>(FText.size()));
        reply.xselection.property = r.property;
      }
      XSendEvent(FX, r.requestor, False, NoEventMask, &reply);
      XFlush(FX);
    }
  }

  std::string FText;
  Display* FX;
  Window FWindow;
  Atom FClipboard, FUtf8;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

TEST_F(X11Test, ClipboardTextCrossesToTheDesktopAndBack) {
  HWND top = Captioned();
  // Ours to the desktop.
  ASSERT_TRUE(OpenClipboard(top));
  EmptyClipboard();
  String text = u"Gr\u00FC\u00DFe\r\nzweite Zeile";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(char16_t));
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  Settle();
  Atom clipboard = Intern("CLIPBOARD"), utf8 = Intern("UTF8_STRING"), into = Intern("KX_TEST_PASTE");
  Window requestor = XCreateSimpleWindow(FX, DefaultRootWindow(FX), 0, 0, 1, 1, 0, 0, 0);
  EXPECT_EQ(XGetSelectionOwner(FX, clipboard) != None, true);
  XConvertSelection(FX, clipboard, utf8, into, requestor, CurrentTime);
  Settle();
  XEvent event;
  ASSERT_TRUE(XCheckTypedWindowEvent(FX, requestor, SelectionNotify, &event));
  ASSERT_EQ(event.xselection.property, into);
  EXPECT_EQ(property_text(FX, requestor, into), "Gr\xC3\xBC\xC3\x9F"
                                                "e\nzweite Zeile");
  XDestroyWindow(FX, requestor);

  // The desktop's to ours: another application takes the clipboard.
  {
    ForeignOwner owner(FServer->Name(), "from the desktop\nsecond line \xE2\x82\xAC");
    Settle();
    EXPECT_EQ(GetClipboardOwner(), nullptr) << "our clipboard was given up";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(top));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_TRUE(data);
    EXPECT_EQ(String(static_cast<const char16_t*>(GlobalLock(data))),
              u"from the desktop\r\nsecond line \u20AC");
    GlobalUnlock(data);
    HANDLE ansi = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(ansi);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(ansi)), "from the desktop\r\nsecond line \xE2\x82\xAC");
    GlobalUnlock(ansi);
    CloseClipboard();
  }
}

TEST_F(X11Test, CaptionDragMovesTheXWindowWithoutAWindowManager) {
  HWND top = Captioned();
  ASSERT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(150, 110)), HTCAPTION);
  XTestFakeMotionEvent(FX, -1, 150, 110, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeMotionEvent(FX, -1, 170, 125, CurrentTime);
  XTestFakeMotionEvent(FX, -1, 190, 140, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  Settle();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (RECT{140, 130, 460, 370}));
  XWindowAttributes attributes;
  XGetWindowAttributes(FX, XOf(top), &attributes);
  EXPECT_EQ(attributes.x, 140);
  EXPECT_EQ(attributes.y, 130);
}

// A corner drag that the program reads only once the button is up and the pointer has gone on
// (to the caption, for a double click): the window takes the size the release left it with, even
// with a window manager that would size it, and not the smallest one the pointer's place now asks.
TEST_F(X11Test, ASizeReadAfterItsReleaseEndsWhereTheButtonWentUp) {
  HWND top = Captioned();
  Window check = AnnounceWindowManager({"_NET_WM_MOVERESIZE"});
  ASSERT_TRUE(kx::win::CurrentDisplay().OffersSystemMoveSize(top));
  ASSERT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(418, 338)), HTBOTTOMRIGHT);

  XTestFakeMotionEvent(FX, -1, 418, 338, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeMotionEvent(FX, -1, 448, 368, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  XTestFakeMotionEvent(FX, -1, 150, 110, CurrentTime);
  Settle();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (RECT{100, 100, 450, 370}));
  EXPECT_EQ(GetCapture(), nullptr);
  XDestroyWindow(FX, check);
}

// A window with no sizing frame, sized by a border its own hit test answers, shapes its size as it
// goes (WM_SIZING): the window system sizes it itself even where a window manager would size windows.
TEST_F(X11Test, AWindowWithoutASizingFrameIsSizedByTheWindowSystemUnderAWindowManager) {
  HWND bar = Make(u"KxX11RightBand", u"Bar", WS_POPUP, RECT{100, 100, 200, 140});
  ShowWindow(bar, SW_SHOWNORMAL);
  Window root = DefaultRootWindow(FX);
  Window check = AnnounceWindowManager({"_NET_WM_MOVERESIZE"});
  XSelectInput(FX, root, SubstructureNotifyMask);
  Settle();
  ASSERT_TRUE(kx::win::CurrentDisplay().OffersSystemMoveSize(bar));
  g_log.clear();

  g_entered_size_move = [this] {
    XTestFakeMotionEvent(FX, -1, 248, 125, CurrentTime);
    XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
    XFlush(FX);
  };
  XTestFakeMotionEvent(FX, -1, 198, 120, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeMotionEvent(FX, -1, 228, 120, CurrentTime);
  Settle();
  g_entered_size_move = nullptr;
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  Settle();
  RECT r;
  GetWindowRect(bar, &r);
  EXPECT_EQ(r, (RECT{100, 100, 250, 140}));
  auto sizing = Messages(bar, WM_SIZING);
  ASSERT_FALSE(sizing.empty());
  EXPECT_EQ(sizing.front().WParam, static_cast<WPARAM>(WMSZ_RIGHT));
  XEvent event;
  bool handed = false;
  while (XCheckTypedEvent(FX, ClientMessage, &event))
    handed = handed || event.xclient.message_type == Intern("_NET_WM_MOVERESIZE");
  EXPECT_FALSE(handed) << "the window manager was handed the sizing";
  EXPECT_EQ(GetCapture(), nullptr);
  XDestroyWindow(FX, check);
}

TEST_F(X11Test, MovingHandsOverToAWindowManagerThatOffersIt) {
  HWND top = Captioned();
  EXPECT_FALSE(kx::win::CurrentDisplay().StartSystemMoveSize(top, HTCAPTION, POINT{150, 110}))
      << "no window manager";

  // Announce a window manager that can move windows, and listen as it would.
  Window root = DefaultRootWindow(FX);
  AnnounceWindowManager({"_NET_WM_MOVERESIZE"});
  XSelectInput(FX, root, SubstructureNotifyMask);
  XSync(FX, False);
  auto next_request = [&](XEvent& AEvent) {
    while (XCheckTypedEvent(FX, ClientMessage, &AEvent))
      if (AEvent.xclient.message_type == Intern("_NET_WM_MOVERESIZE")) return true;
    return false;
  };

  // Dragging the caption: handed over once the pointer passed the drag distance, with the window
  // already where the pointer puts it and the point where the pointer is, from which the window
  // manager moves the window on.
  XTestFakeMotionEvent(FX, -1, 150, 110, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeMotionEvent(FX, -1, 190, 140, CurrentTime);
  Settle();
  XEvent event;
  ASSERT_TRUE(next_request(event));
  EXPECT_EQ(event.xclient.window, XOf(top));
  EXPECT_EQ(event.xclient.data.l[0], 190);
  EXPECT_EQ(event.xclient.data.l[1], 140);
  EXPECT_EQ(event.xclient.data.l[2], 8) << "a move";
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 140) << "the first step is the window's already";
  EXPECT_EQ(r.top, 130);
  // This manager never takes the pointer: the release reaches us, and the move is called off.
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  Settle();
  ASSERT_TRUE(next_request(event));
  EXPECT_EQ(event.xclient.window, XOf(top));
  EXPECT_EQ(event.xclient.data.l[2], 11) << "called off";

  // The borders and corners by hit-test code, the button held (pressed outside our windows).
  XTestFakeMotionEvent(FX, -1, 5, 5, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  Settle();
  struct Case {
    UINT Hit;
    long Direction;
  };
  for (Case c :
       {Case{HTTOPLEFT, 0}, Case{HTTOP, 1}, Case{HTRIGHT, 3}, Case{HTBOTTOMRIGHT, 4}, Case{HTLEFT, 7}}) {
    ASSERT_TRUE(kx::win::CurrentDisplay().StartSystemMoveSize(top, c.Hit, POINT{150, 110}));
    Settle();
    ASSERT_TRUE(next_request(event));
    EXPECT_EQ(event.xclient.data.l[2], c.Direction) << c.Hit;
  }
  EXPECT_FALSE(kx::win::CurrentDisplay().StartSystemMoveSize(top, HTCLIENT, POINT{150, 110}));
  // The manager takes the pointer and the keyboard only after the release, which it never sees: it
  // is told.
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  XSync(FX, False);
  ASSERT_EQ(XGrabKeyboard(FX, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  Settle();
  XUngrabKeyboard(FX, CurrentTime);
  ASSERT_TRUE(next_request(event));
  EXPECT_EQ(event.xclient.data.l[2], 11) << "called off";
  // With the button up already, the manager would wait for a release that has come: it is told, and
  // the window system runs the gesture itself.
  Settle();
  EXPECT_FALSE(kx::win::CurrentDisplay().StartSystemMoveSize(top, HTBOTTOMRIGHT, POINT{150, 110}));
  Settle();
  ASSERT_TRUE(next_request(event));
  EXPECT_EQ(event.xclient.data.l[2], 4);
  ASSERT_TRUE(next_request(event));
  EXPECT_EQ(event.xclient.data.l[2], 11) << "called off";

  // A window shown while the manager runs is the manager's to move before its map is reported back.
  HWND second = Make(u"KxX11TestWindow", u"Second", WS_OVERLAPPEDWINDOW, RECT{500, 100, 700, 300});
  ShowWindow(second, SW_SHOWNORMAL);
  EXPECT_TRUE(kx::win::CurrentDisplay().OffersSystemMoveSize(second));
  Settle();
  EXPECT_TRUE(kx::win::CurrentDisplay().OffersSystemMoveSize(second));
}

// The same server with a window manager that frames, moves and minimizes our windows. It is another
// process: what it does is waited for, bounded.
class X11ManagedTest : public X11Test {
protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FManager = std::make_unique<kx::testing::WindowManager>(FServer->Name());
    ASSERT_TRUE(FManager->Running()) << "openbox did not start (scripts/setup installs it)";
  }
  void TearDown() override {
    X11Test::TearDown();
    FManager.reset();
  }

  bool Eventually(const std::function<bool()>& ACondition, const std::function<void()>& AMeanwhile = {}) {
    return kx::testing::WaitUntil(ACondition, std::chrono::seconds(5), [&] {
      if (AMeanwhile) AMeanwhile();
      Settle();
    });
  }
  bool Viewable(HWND AWnd) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(FX, XOf(AWnd), &attributes) && attributes.map_state == IsViewable;
  }
  // Where the window is on the screen, as the server has it (inside the manager's frame).
  POINT XOrigin(HWND AWnd) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(FX, XOf(AWnd), DefaultRootWindow(FX), 0, 0, &x, &y, &child);
    return POINT{x, y};
  }

  std::unique_ptr<kx::testing::WindowManager> FManager;
};

// Past the drag distance the manager takes the move over; the window follows the pointer from the
// press on, the first step included.
TEST_F(X11ManagedTest, ACaptionDragFollowsThePointerFromThePress) {
  HWND top = Captioned();
  ASSERT_TRUE(Eventually([&] { return Viewable(top); })) << "the manager maps the window at once";
  ASSERT_EQ(XOrigin(top), (POINT{100, 100}));
  XTestFakeMotionEvent(FX, -1, 150, 110, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeMotionEvent(FX, -1, 200, 110, CurrentTime); // a first step of 50 pixels
  Settle();
  // The manager moves the window as the pointer goes on, in its own time: the pointer steps a pixel
  // to and fro now and then until the window stands where the pointer says.
  int x = 210, waits = 0;
  EXPECT_TRUE(Eventually(
      [&] {
        return XOrigin(top) == POINT{100 + x - 150, 100};
      },
      [&] {
        if (waits++ % 20) return;
        x = x == 210 ? 211 : 210;
        XTestFakeMotionEvent(FX, -1, x, 110, CurrentTime);
      }))
      << "the window is at " << XOrigin(top).x << " with the pointer at " << x;
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  RECT r{};
  EXPECT_TRUE(Eventually([&] {
    GetWindowRect(top, &r);
    return r.left == 100 + x - 150 && r.top == 100;
  })) << "the window system learns where the drag ended: "
      << r.left << "," << r.top;
}

// A click on a window disabled by a modal pop-up that the manager minimized brings the pop-up back
// and activates it. Both are owned by a hidden window, as a program's forms are by its application
// window, so the manager minimizes the pop-up alone.
TEST_F(X11ManagedTest, AClickOnAWindowDisabledByAMinimizedModalPopupRestoresIt) {
  HWND application = Make(u"KxX11TestWindow", u"Application", WS_POPUP, RECT{0, 0, 0, 0});
  HWND owner =
      Make(u"KxX11TestWindow", u"Main", WS_OVERLAPPEDWINDOW, RECT{100, 100, 420, 340}, 0, application);
  HWND popup = Make(u"KxX11TestWindow", u"Settings", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                    RECT{500, 100, 800, 300}, 0, application);
  ShowWindow(owner, SW_SHOWNORMAL);
  ShowWindow(popup, SW_SHOWNORMAL);
  EnableWindow(owner, FALSE);
  Settle();
  ASSERT_TRUE(Eventually([&] { return Viewable(owner) && Viewable(popup) && GetActiveWindow() == popup; }));
  SendMessageW(popup, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(Eventually([&] { return IsIconic(popup) && !Viewable(popup); }));
  ASSERT_TRUE(Viewable(owner));

  XTestFakeMotionEvent(FX, -1, 250, 250, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, True, CurrentTime);
  XTestFakeButtonEvent(FX, Button1, False, CurrentTime);
  Window focus = 0;
  EXPECT_TRUE(Eventually([&] {
    int revert;
    XGetInputFocus(FX, &focus, &revert);
    return !IsIconic(popup) && Viewable(popup) && GetActiveWindow() == popup && focus == XOf(popup);
  })) << "iconic "
      << IsIconic(popup) << ", viewable " << Viewable(popup) << ", active " << GetActiveWindow()
      << ", the keyboard on " << focus;
  EXPECT_FALSE(IsWindowEnabled(owner));
}

} // namespace
