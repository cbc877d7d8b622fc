/*
 * Checks the headless display through ordinary window calls: windows are made and painted, the
 * desktop is captured, and single pixels are compared with the colours expected there. The fixture
 * gives each test a fresh desktop of 400 by 300 and afterwards destroys the windows listed in
 * FWindows. The points lie inside or outside the overlaps, so a pixel tells which window ended up
 * on top.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/display/headless.h"
#include "platform/gdi/png.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/winuser.h"

namespace {

class HeadlessTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(400, 300);
  }
  void TearDown() override {
    for (HWND h : FWindows) DestroyWindow(h);
    kx::win::UseRealClock();
  }
  // A top-level window filled with one colour.
  HWND Filled(int X, int Y, int W, int H, COLORREF AColour, DWORD AExStyle = 0) {
    // WS_POPUP alone gives no frame, so client and window coordinates agree and the fill below
    // covers the whole window.
    HWND hwnd =
        CreateWindowExW(AExStyle, u"STATIC", u"", WS_POPUP, X, Y, W, H, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOWNA);
    // Clears the pending update region, so a later WM_PAINT does not draw over the fill.
    ValidateRect(hwnd, nullptr);
    HDC dc = GetDC(hwnd);
    RECT r{0, 0, W, H};
    HBRUSH brush = CreateSolidBrush(AColour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
    FWindows.push_back(hwnd);
    return hwnd;
  }
  static std::uint32_t At(const kx::gdi::Surface& AImage, int X, int Y) {
    return AImage.Pixel(X, Y) & 0xFFFFFF;
  }
  std::vector<HWND> FWindows;
};

} // namespace

TEST_F(HeadlessTest, OneMonitorOfTheConfiguredSize) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 400);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 300);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  MONITORINFO info{sizeof info, {}, {}, 0};
  // (1000, 1000) is off the screen: the nearest-monitor flag still finds the only monitor, while
  // the null flag below finds none.
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{1000, 1000}, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.rcMonitor, (RECT{0, 0, 400, 300}));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_EQ(MonitorFromPoint(POINT{1000, 1000}, MONITOR_DEFAULTTONULL), nullptr);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(desktop, (RECT{0, 0, 400, 300}));
}

TEST_F(HeadlessTest, TheDesktopIsComposedInZOrder) {
  HWND bottom = Filled(10, 10, 100, 100, RGB(255, 0, 0));
  HWND top = Filled(50, 50, 100, 100, RGB(0, 0, 255));
  auto image = kx::display::CaptureDesktop();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 400);
  // The windows cover 10 to 109 and 50 to 149 both ways: (5, 5) hits neither, (20, 20) only the
  // red one, (60, 60) both.
  EXPECT_EQ(At(*image, 5, 5), 0x3A6EA5u);
  EXPECT_EQ(At(*image, 20, 20), 0xFF0000u);
  EXPECT_EQ(At(*image, 60, 60), 0x0000FFu);
  SetWindowPos(bottom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(At(*kx::display::CaptureDesktop(), 60, 60), 0xFF0000u);
  ShowWindow(bottom, SW_HIDE);
  EXPECT_EQ(At(*kx::display::CaptureDesktop(), 20, 20), 0x3A6EA5u);
  MoveWindow(top, 200, 100, 100, 100, FALSE);
  EXPECT_EQ(At(*kx::display::CaptureDesktop(), 250, 150), 0x0000FFu);
  auto window = kx::win::CaptureWindow(top);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Width(), 100);
  // Coordinates here are the window's own, so (0, 0) is its corner although it now stands at (200,
  // 100).
  EXPECT_EQ(At(*window, 0, 0), 0x0000FFu);
}

TEST_F(HeadlessTest, RegionsAndLayeredWindowsShapeAndBlend) {
  Filled(0, 0, 200, 200, RGB(255, 255, 255));
  HWND shaped = Filled(0, 0, 100, 100, RGB(0, 0, 0));
  // The system owns the region once SetWindowRgn succeeds, so the test must not delete it.
  SetWindowRgn(shaped, CreateEllipticRgn(0, 0, 100, 100), FALSE);
  HWND faded = Filled(100, 100, 50, 50, RGB(0, 0, 0), WS_EX_LAYERED);
  SetLayeredWindowAttributes(faded, 0, 128, LWA_ALPHA);
  HWND keyed = Filled(150, 0, 50, 50, RGB(255, 0, 255), WS_EX_LAYERED);
  // The alpha argument of 0 has no effect without LWA_ALPHA; only the key makes pixels vanish.
  SetLayeredWindowAttributes(keyed, RGB(255, 0, 255), 0, LWA_COLORKEY);
  auto image = kx::display::CaptureDesktop();
  EXPECT_EQ(At(*image, 50, 50), 0x000000u);
  EXPECT_EQ(At(*image, 2, 2), 0xFFFFFFu); // outside the ellipse
  // Black at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127.
  EXPECT_NEAR(static_cast<int>(At(*image, 120, 120) & 0xFF), 127, 2);
  EXPECT_EQ(At(*image, 160, 10), 0xFFFFFFu); // the key colour is transparent
  if (const char* out = std::getenv("KX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    EXPECT_TRUE(kx::display::SaveDesktopPNG(std::string(out) + "/headless_desktop.png"));
    EXPECT_TRUE(kx::display::SaveWindowPNG(shaped, std::string(out) + "/headless_shaped.png"));
  }
}

TEST_F(HeadlessTest, ARegionGivenToAChildShapesItOnceItStandsAlone) {
  HWND parent = Filled(0, 0, 200, 200, RGB(255, 255, 255));
  HWND child = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent, nullptr, nullptr,
                               nullptr);
  SetWindowRgn(child, CreateRectRgn(0, 0, 50, 100), FALSE);
  SetParent(child, nullptr);
  // Put first so that TearDown destroys it before its former parent.
  FWindows.insert(FWindows.begin(), child);
  MoveWindow(child, 100, 100, 100, 100, FALSE);
  ValidateRect(child, nullptr);
  HDC dc = GetDC(child);
  RECT r{0, 0, 100, 100};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(child, dc);
  auto image = kx::display::CaptureDesktop();
  // The region keeps window columns 0 to 49, now screen columns 100 to 149: x = 120 is column 20,
  // inside it, and x = 170 is column 70, outside.
  EXPECT_EQ(At(*image, 120, 150), 0x000000u);
  EXPECT_EQ(At(*image, 170, 150), 0xFFFFFFu) << "outside the region the window beneath shows";
}
