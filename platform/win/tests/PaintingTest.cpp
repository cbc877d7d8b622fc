#include <cstdlib>
#include <filesystem>

#include "platform/gdi/png.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/display.h"
#include "platform/win/tests/WinTestSupport.h"

using PaintingTest = WinTest;

namespace {

std::vector<std::pair<HWND, RECT>> g_painted;
std::vector<BOOL> g_erase_flags;

// Paints each window's client area in a colour of its own and records what it was asked to paint.
bool paint_handler(HWND AWnd, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
  if (AMsg != WM_PAINT) return false;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(AWnd, &ps);
  g_painted.emplace_back(AWnd, ps.rcPaint);
  g_erase_flags.push_back(ps.fErase);
  RECT client;
  GetClientRect(AWnd, &client);
  COLORREF colour = static_cast<COLORREF>(GetWindowLongPtrW(AWnd, 0));
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  EndPaint(AWnd, &ps);
  AResult = 0;
  return true;
}

HWND coloured(HWND AWnd, COLORREF AColour) {
  SetWindowLongPtrW(AWnd, 0, static_cast<LONG_PTR>(AColour));
  return AWnd;
}

std::uint32_t pixel_at(int X, int Y) { return kx::display::CaptureDesktop()->Pixel(X, Y) & 0xFFFFFF; }

std::uint32_t rgb_of(COLORREF AColour) {
  return (GetRValue(AColour) << 16) | (GetGValue(AColour) << 8) | GetBValue(AColour);
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

} // namespace

TEST_F(PaintingTest, WmPaintComesOnlyForInvalidAreas) {
  g_painted.clear();
  Handler() = paint_handler;
  HWND hwnd = coloured(Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 80), RGB(255, 0, 0));
  Pump();
  ASSERT_EQ(g_painted.size(), 1u);
  EXPECT_EQ(g_painted[0].second, (RECT{0, 0, 100, 80}));
  EXPECT_EQ(Pump(), 0); // nothing left to paint
  RECT part{10, 20, 30, 40};
  InvalidateRect(hwnd, &part, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  EXPECT_EQ(update, part);
  Pump();
  ASSERT_EQ(g_painted.size(), 2u);
  EXPECT_EQ(g_painted[1].second, part);
  // Validation takes invalid areas away before WM_PAINT comes.
  InvalidateRect(hwnd, &part, FALSE);
  ValidateRect(hwnd, &part);
  EXPECT_EQ(Pump(), 0);
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
  // A hidden window is never painted.
  ShowWindow(hwnd, SW_HIDE);
  InvalidateRect(hwnd, nullptr, TRUE);
  EXPECT_EQ(Pump(), 0);
}

TEST_F(PaintingTest, EraseComesFromBeginPaintWithTheClassBrush) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = DefWindowProcW;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  cls.lpszClassName = u"ErasedWindow";
  RegisterClassExW(&cls);
  HWND hwnd = CreateWindowExW(0, u"ErasedWindow", u"", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
  Pump();
  EXPECT_EQ(pixel_at(20, 20), rgb_of(GetSysColor(COLOR_WINDOW)));
  DestroyWindow(hwnd);
  // Without the erase flag, WM_ERASEBKGND is not sent.
  g_erase_flags.clear();
  Handler() = paint_handler;
  HWND logged = coloured(Create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50), RGB(0, 0, 255));
  Pump();
  Log().clear();
  InvalidateRect(logged, nullptr, FALSE);
  Pump();
  EXPECT_EQ(Messages(logged, {WM_ERASEBKGND}), std::vector<UINT>{});
  InvalidateRect(logged, nullptr, TRUE);
  Pump();
  EXPECT_EQ(Messages(logged, {WM_ERASEBKGND}), std::vector<UINT>{WM_ERASEBKGND});
  EXPECT_TRUE(g_erase_flags.back()); // the log window's default erase had no brush
}

TEST_F(PaintingTest, ParentsPaintBeforeChildrenAndClipThemWhenAsked) {
  g_painted.clear();
  Handler() = paint_handler;
  HWND parent = coloured(Create(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 100), RGB(255, 0, 0));
  HWND left =
      coloured(Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 60, 60, parent), RGB(0, 255, 0));
  HWND right =
      coloured(Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 30, 60, 60, parent), RGB(0, 0, 255));
  Pump();
  std::vector<HWND> order;
  for (auto& p : g_painted) order.push_back(p.first);
  EXPECT_EQ(order, (std::vector<HWND>{parent, left, right}));
  EXPECT_EQ(pixel_at(5, 5), kRed);
  EXPECT_EQ(pixel_at(20, 20), kGreen);
  EXPECT_EQ(pixel_at(100, 80), kBlue);
  EXPECT_EQ(pixel_at(60, 40), kGreen); // left is above right and right clips its siblings
  // The clipping parent's invalidation leaves its children alone.
  g_painted.clear();
  InvalidateRect(parent, nullptr, FALSE);
  Pump();
  ASSERT_EQ(g_painted.size(), 1u);
  EXPECT_EQ(pixel_at(20, 20), kGreen);
  // RDW_ALLCHILDREN reaches them, RDW_UPDATENOW paints at once.
  g_painted.clear();
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(g_painted.size(), 3u);
  if (const char* out = std::getenv("KX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    kx::gdi::SaveSurfacePNG(*kx::display::CaptureDesktop(), std::string(out) + "/win_clipping.png");
  }
}

// A parent that does not clip its children paints over all of them, grandchildren under a child
// that clips its own included, and over a child painted while the parent waited for its paint:
// each is painted again after it, and only where the parent painted.
TEST_F(PaintingTest, AParentThatPaintsOverItsChildrenHasThemPaintedAgain) {
  Handler() = paint_handler;
  HWND parent = coloured(Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100), RGB(255, 0, 0));
  HWND panel = coloured(Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 150, 80, parent), RGB(0, 255, 0));
  HWND button = coloured(Create(WS_CHILD | WS_VISIBLE, 20, 20, 40, 30, panel), RGB(0, 0, 255));
  Pump();
  ASSERT_EQ(pixel_at(40, 40), kBlue);
  struct Case {
    const char* name;
    RECT area;
    bool button_first;
    std::vector<HWND> painted;
  };
  const RECT whole{0, 0, 200, 100}, over_button{35, 35, 45, 45}, beside{100, 40, 120, 60};
  const Case cases[] = {
      {"the whole parent", whole, false, {parent, panel, button}},
      {"a part over the button", over_button, false, {parent, panel, button}},
      {"the button painted first", whole, true, {button, parent, panel, button}},
      {"a part beside the button", beside, false, {parent, panel}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InvalidateRect(parent, &c.area, TRUE);
    if (c.button_first) {
      g_painted.clear();
      InvalidateRect(button, nullptr, TRUE);
      UpdateWindow(button);
    } else {
      g_painted.clear();
    }
    Pump();
    std::vector<HWND> order;
    for (auto& p : g_painted) order.push_back(p.first);
    EXPECT_EQ(order, c.painted);
    EXPECT_EQ(pixel_at(5, 5), kRed);
    EXPECT_EQ(pixel_at(15, 15), kGreen);
    EXPECT_EQ(pixel_at(40, 40), kBlue);
  }
}

// A child that overhangs its parent's client area shows only inside it: the parent's frame and
// scroll bar keep their own pixels there, whether or not the parent clips its children.
TEST_F(PaintingTest, AChildIsClippedToItsParentsClientArea) {
  for (DWORD clip : {DWORD{0}, DWORD{WS_CLIPCHILDREN}}) {
    SCOPED_TRACE(clip ? "clipping children" : "not clipping children");
    g_painted.clear();
    // The parent paints its whole window, frame and scroll bar included, in red.
    Handler() = [](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) {
      if (AMsg != WM_NCPAINT || GetParent(AWnd)) return paint_handler(AWnd, AMsg, AWParam, ALParam, AResult);
      HDC dc = GetWindowDC(AWnd);
      RECT whole{0, 0, 120, 100};
      HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(dc, &whole, brush);
      DeleteObject(brush);
      ReleaseDC(AWnd, dc);
      AResult = 0;
      return true;
    };
    HWND parent = coloured(Create(WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL | clip, 0, 0, 120, 100),
                           RGB(0, 0, 255));
    RECT client;
    GetClientRect(parent, &client);
    ASSERT_EQ(client.right, 120 - 2 - GetSystemMetrics(SM_CXVSCROLL));
    // Ten pixels past the client area's right edge, over the scroll bar, and past its bottom border.
    HWND child =
        coloured(Create(WS_CHILD | WS_VISIBLE, 20, 20, client.right - 10, 100, parent), RGB(0, 255, 0));
    Pump();
    HDC dc = GetDC(child);
    RECT box;
    GetClipBox(dc, &box);
    ReleaseDC(child, dc);
    EXPECT_EQ(box, (RECT{0, 0, client.right - 20, client.bottom - 20})) << "the child's DC";
    int right = 1 + client.right, bottom = 1 + client.bottom; // the client area's edges on the screen
    EXPECT_EQ(pixel_at(right - 1, 50), kGreen);
    EXPECT_EQ(pixel_at(right, 50), kRed) << "the scroll bar's column under the child";
    EXPECT_EQ(pixel_at(right + 5, 50), kRed);
    EXPECT_EQ(pixel_at(50, bottom - 1), kGreen);
    EXPECT_EQ(pixel_at(50, bottom), kRed) << "the bottom border under the child";
    EXPECT_EQ(pixel_at(10, 50), kBlue);
    // Drawing on the child's DC later stays inside the client area too.
    dc = GetDC(child);
    RECT all{0, 0, 200, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, dc);
    EXPECT_EQ(pixel_at(right - 1, 50), 0u);
    EXPECT_EQ(pixel_at(right, 50), kRed);
    DestroyWindow(parent);
  }
}

TEST_F(PaintingTest, InternalPaintAndTheFrame) {
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  Log().clear();
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INTERNALPAINT);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)); // taken away once read
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  Pump();
  EXPECT_EQ(Messages(hwnd, {WM_NCPAINT, WM_PAINT}), (std::vector<UINT>{WM_PAINT, WM_NCPAINT}));
  // The standard frame: a raised edge, an active caption starting from its colour at the left.
  auto desktop = kx::display::CaptureDesktop();
  EXPECT_EQ(desktop->Pixel(4, 10) & 0xFFFFFF, rgb_of(GetSysColor(COLOR_ACTIVECAPTION)));
  EXPECT_EQ(desktop->Pixel(0, 50) & 0xFFFFFF, rgb_of(GetSysColor(COLOR_3DLIGHT)));
  if (const char* out = std::getenv("KX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    kx::gdi::SaveSurfacePNG(*kx::win::CaptureWindow(hwnd), std::string(out) + "/win_frame.png");
  }
}

TEST_F(PaintingTest, UpdateWindowAndLockWindowUpdate) {
  g_painted.clear();
  Handler() = paint_handler;
  HWND hwnd = coloured(Create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50), RGB(0, 255, 0));
  UpdateWindow(hwnd); // synchronous
  EXPECT_EQ(g_painted.size(), 1u);
  EXPECT_EQ(pixel_at(10, 10), kGreen);
  EXPECT_TRUE(LockWindowUpdate(hwnd));
  EXPECT_FALSE(LockWindowUpdate(hwnd));
  HDC dc = GetDC(hwnd);
  RECT r{0, 0, 50, 50};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hwnd, dc);
  EXPECT_EQ(pixel_at(10, 10), kGreen); // drawing is held back while locked
  g_painted.clear();
  LockWindowUpdate(nullptr);
  Pump();
  EXPECT_EQ(g_painted.size(), 1u); // unlocking repaints
}

TEST_F(PaintingTest, ScrollingMovesPixelsAndInvalidatesTheUncoveredStrip) {
  g_painted.clear();
  Handler() = paint_handler;
  HWND hwnd = coloured(Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100), RGB(255, 0, 0));
  Pump();
  HDC dc = GetDC(hwnd);
  RECT band{0, 0, 100, 10};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &band, blue);
  DeleteObject(blue);
  ReleaseDC(hwnd, dc);
  RECT pending{0, 50, 10, 60};
  InvalidateRect(hwnd, &pending, FALSE);
  RECT uncovered;
  EXPECT_EQ(ScrollWindowEx(hwnd, 0, 20, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE), SIMPLEREGION);
  EXPECT_EQ(uncovered, (RECT{0, 0, 100, 20}));
  EXPECT_EQ(pixel_at(50, 25), kBlue); // the band moved down
  RECT update;
  GetUpdateRect(hwnd, &update, FALSE);
  EXPECT_EQ(update, (RECT{0, 0, 100, 80})); // the strip and the pending rectangle, moved with its content
}

TEST_F(PaintingTest, WindowRegionsShapeWhatIsShownAndHit) {
  Handler() = paint_handler;
  HWND hwnd = coloured(Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100), RGB(255, 0, 0));
  SetWindowRgn(hwnd, CreateRectRgn(0, 0, 50, 50), TRUE);
  Pump();
  EXPECT_EQ(pixel_at(25, 25), kRed);
  EXPECT_EQ(pixel_at(75, 75), 0x3A6EA5u); // the desktop shows through
  EXPECT_EQ(WindowFromPoint(POINT{75, 75}), nullptr);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(hwnd, copy), SIMPLEREGION);
  RECT box;
  GetRgnBox(copy, &box);
  EXPECT_EQ(box, (RECT{0, 0, 50, 50}));
  DeleteObject(copy);

  // A child's region narrowed: the parent is painted again where the child no longer covers it.
  HWND parent = coloured(Create(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 200, 0, 100, 100), RGB(0, 0, 255));
  HWND child = coloured(Create(WS_CHILD | WS_VISIBLE, 10, 10, 60, 60, parent), RGB(0, 255, 0));
  Pump();
  EXPECT_EQ(pixel_at(200 + 65, 15), kGreen);
  SetWindowRgn(child, CreateRectRgn(0, 0, 30, 60), TRUE);
  Pump();
  EXPECT_EQ(pixel_at(200 + 65, 15), kBlue);
  EXPECT_EQ(pixel_at(200 + 15, 15), kGreen);
}

// The screen's DC covers the desktop and keeps what is drawn on it for the next one taken.
TEST_F(PaintingTest, TheScreenDCCoversTheDesktopAndKeepsItsDrawing) {
  HDC screen = GetDC(nullptr);
  RECT box;
  EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 1920, 1080}));
  EXPECT_EQ(GetPixel(screen, 1919, 1079), RGB(0, 0, 0));
  EXPECT_EQ(SetPixel(screen, 1919, 1079, RGB(1, 2, 3)), RGB(1, 2, 3));
  ReleaseDC(nullptr, screen);
  screen = GetDC(nullptr);
  EXPECT_EQ(GetPixel(screen, 1919, 1079), RGB(1, 2, 3));
  ReleaseDC(nullptr, screen);
}

namespace {

// A display that counts the presents of the windows' surfaces.
class PresentCountingDisplay : public kx::win::Display {
public:
  std::string Name() const override { return "present-counting"; }
  std::vector<kx::win::DisplayMonitor> Monitors() override {
    RECT screen{0, 0, 1920, 1080};
    return {{screen, screen, true}};
  }
  void WindowCreated(HWND, const RECT&, std::shared_ptr<kx::gdi::Surface>) override {}
  void WindowDestroyed(HWND) override {}
  void WindowShown(HWND, bool) override {}
  void WindowMoved(HWND, const RECT&) override {}
  void WindowZOrder(const std::vector<HWND>&) override {}
  void WindowRegion(HWND, const pixman_region32_t*) override {}
  void WindowLayered(HWND, bool, COLORREF, BYTE, DWORD) override {}
  void WindowTitle(HWND, const String&) override {}
  void SurfacePresented(HWND, const pixman_region32_t&) override { ++Presents; }
  void SetCursor(HCURSOR) override {}
  void SetCursorPos(POINT) override {}
  static inline int Presents = 0;
};

} // namespace

// Destroying windows paints none of them: a top-level window with many children goes without a
// paint or a present, even when its children draw as they go; children destroyed one by one from
// a shown window leave it one paint to do, in the loop, and nothing presented on the way.
TEST_F(PaintingTest, DestroyingWindowsPaintsAndPresentsNothing) {
  kx::win::SetDisplay(std::make_unique<PresentCountingDisplay>());
  Handler() = [](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) {
    if (AMsg != WM_DESTROY) return paint_handler(AWnd, AMsg, AWParam, ALParam, AResult);
    HDC dc = GetDC(AWnd);
    RECT all{0, 0, 1000, 1000};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(AWnd, dc);
    return false;
  };
  for (bool one_by_one : {false, true}) {
    SCOPED_TRACE(one_by_one ? "children one by one" : "the top-level window");
    HWND top = coloured(Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300), RGB(0, 0, 255));
    std::vector<HWND> children;
    for (int i = 0; i < 40; ++i)
      children.push_back(
          coloured(Create(WS_CHILD | WS_VISIBLE, (i % 8) * 40, (i / 8) * 40, 30, 30, top), RGB(0, 255, 0)));
    Pump();
    ASSERT_GT(PresentCountingDisplay::Presents, 0);
    PresentCountingDisplay::Presents = 0;
    Log().clear();
    if (one_by_one) {
      for (HWND child : children) EXPECT_TRUE(DestroyWindow(child));
    } else {
      EXPECT_TRUE(DestroyWindow(top));
    }
    EXPECT_EQ(PresentCountingDisplay::Presents, 0);
    EXPECT_TRUE(Messages(nullptr, {WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}).empty());
    if (!one_by_one) continue;
    Pump();
    EXPECT_EQ(Messages(nullptr, {WM_PAINT}), std::vector<UINT>{WM_PAINT});
    DestroyWindow(top);
  }
}

TEST_F(PaintingTest, AWindowRedrawnWholeOnResizeKeepsTheScreensPixelsUntilItPaints) {
  // The screen-anchored picture is what a window whose class redraws it whole shows before it
  // paints; a window without those class styles takes its old picture along.
  static bool registered = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = LogProc;
    cls.lpszClassName = u"WholeRedrawLogWindow";
    return RegisterClassExW(&cls) != 0;
  }();
  ASSERT_TRUE(registered);
  struct Case {
    const char16_t* WindowClass;
    RECT NewPlace;
    bool KeepsScreen;
  };
  const Case cases[] = {
      {u"WholeRedrawLogWindow", {90, 80, 160, 160}, true},  // grown up and to the left
      {u"WholeRedrawLogWindow", {110, 100, 150, 150}, true}, // narrowed from the left
      {u"WholeRedrawLogWindow", {130, 130, 180, 180}, false}, // only moved: the bits go along
      {u"PlainLogWindow", {90, 80, 160, 160}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.KeepsScreen ? "keeps the screen's pixels" : "moves its pixels")
                                    << " to " << c.NewPlace.left << "," << c.NewPlace.top);
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, nullptr, 0, c.WindowClass);
    Pump();
    // One marked pixel at window (10, 20), screen (110, 120).
    HDC dc = GetDC(hwnd);
    SetPixel(dc, 10, 20, RGB(255, 0, 0));
    ReleaseDC(hwnd, dc);
    SetWindowPos(hwnd, nullptr, c.NewPlace.left, c.NewPlace.top, c.NewPlace.right - c.NewPlace.left,
                 c.NewPlace.bottom - c.NewPlace.top, SWP_NOZORDER | SWP_NOACTIVATE);
    auto shot = kx::win::CaptureWindow(hwnd);
    const POINT expected = c.KeepsScreen ? POINT{110 - c.NewPlace.left, 120 - c.NewPlace.top} : POINT{10, 20};
    EXPECT_EQ(shot->Pixel(expected.x, expected.y) & 0xFFFFFF, kRed);
    DestroyWindow(hwnd);
  }
}
