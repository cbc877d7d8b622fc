/*
 * Drives real windows through the windowing calls and checks what their frames do: sizes, hit-test
 * codes, drawing, dragging, caption buttons, position messages, regions, layered pictures and
 * system settings. A typical test creates a window at fixed screen coordinates, injects mouse or
 * key input, calls Pump so that the input is acted on, and then compares rectangles, logged
 * messages or desktop pixels. Expected numbers are sums of the window's position and the classic
 * frame sizes, 4 pixels of border and 19 of caption, so moving a window in a test means
 * recomputing its numbers. Handler and Log carry state from step to step, so tests clear the log
 * before the part they measure.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/png.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/display.h"
#include "platform/win/settings.h"
#include "platform/win/tests/WinTestSupport.h"
#include "testing/ReferenceImage.h"

namespace {

class NonClientTest : public WinTest {
protected:
  // COLORREF keeps red in its lowest byte while captured pixels have it in the third, so the bytes
  // swap: RGB(1, 2, 3) is 0x030201 and becomes 0x010203.
  static std::uint32_t rgb_of(COLORREF C) { return (GetRValue(C) << 16) | (GetGValue(C) << 8) | GetBValue(C); }
  // Takes a new capture of the whole desktop at each call, in screen coordinates, so it sees what
  // overlapping windows finally show. The top byte is masked off so that results compare with
  // rgb_of.
  static std::uint32_t At(int X, int Y) { return kx::display::CaptureDesktop()->Pixel(X, Y) & 0xFFFFFF; }
  static void ExpectLooksLike(HWND AWnd, const char* AName) {
    kx::testing::ExpectMatchesReference(*kx::win::CaptureWindow(AWnd), AName, kx::testing::kAntiAliasedText);
  }
};

// X and Y are screen coordinates, not client ones. Each is packed into 16 bits, so a negative
// value such as -2 depends on the receiver reading it back as signed.
LRESULT hit(HWND AWnd, int X, int Y) { return SendMessageW(AWnd, WM_NCHITTEST, 0, MAKELPARAM(X, Y)); }

} // namespace

TEST_F(NonClientTest, CaptionedSizableLayoutAndHitTestMap) {
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  RECT client{0, 0, 0, 0};
  GetClientRect(hwnd, &client);
  // 300 - 4 - 4 = 292 wide; 200 - 4 - 19 - 4 = 173 high, with borders of 4 and a caption of 19.
  EXPECT_EQ(client, (RECT{0, 0, 292, 173}));
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // The client area starts below border and caption: 100 + 4 and 100 + 4 + 19.
  EXPECT_EQ(origin, (POINT{104, 123}));
  RECT adjusted{0, 0, 292, 173};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
  // The same sums backwards: growing the client rectangle by the frame gives 300 x 200 again, with
  // its origin at minus the client offset.
  EXPECT_EQ(adjusted, (RECT{-4, -23, 296, 177}));
  struct Case {
    int X, Y;
    LRESULT Code;
  };
  // Caption buttons 16 x 14, two pixels from the right; maximize and minimize side by side.
  const Case cases[] = {{200, 200, HTCLIENT},     {200, 110, HTCAPTION},     {106, 110, HTSYSMENU},
                        {390, 110, HTCLOSE},      {380, 110, HTCLOSE},       {377, 110, HTCAPTION},
                        {370, 110, HTMAXBUTTON},  {355, 110, HTMINBUTTON},   {101, 200, HTLEFT},
                        {398, 200, HTRIGHT},      {200, 101, HTTOP},         {200, 298, HTBOTTOM},
                        {101, 101, HTTOPLEFT},    {398, 101, HTTOPRIGHT},    {101, 298, HTBOTTOMLEFT},
                        {398, 298, HTBOTTOMRIGHT}, {101, 110, HTTOPLEFT},    {110, 298, HTBOTTOMLEFT},
                        {99, 200, HTNOWHERE},     {400, 200, HTNOWHERE}};
  // The window ends at x = 400, which is already outside. Less the border of 4 and the gap of 2,
  // close covers 378 to 393, so 377 is caption again; after another gap of 2, maximize covers 360
  // to 375 and minimize 344 to 359. Corners reach along the edges: (101, 110) is 10 pixels down
  // and still HTTOPLEFT.
  for (const Case& c : cases) EXPECT_EQ(hit(hwnd, c.X, c.Y), c.Code) << c.X << "," << c.Y;
  // A dialog frame does not size; a tool window has only its close button.
  HWND dialog = Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 500, 100, 200, 100, nullptr,
                       WS_EX_DLGMODALFRAME);
  // One pixel inside the left edge, where the sizable window answered HTLEFT.
  EXPECT_EQ(hit(dialog, 501, 150), HTBORDER);
  EXPECT_EQ(hit(dialog, 505, 110), HTCAPTION); // no icon on a modal frame
  HWND tool = Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 500, 300, 200, 100, nullptr, WS_EX_TOOLWINDOW);
  GetClientRect(tool, &client);
  // A tool window has borders of 3 and a caption of 16, so the client is 194 x 78.
  EXPECT_EQ(client, (RECT{0, 0, 194, 100 - 6 - 16}));
  EXPECT_EQ(hit(tool, 692, 310), HTCLOSE);
  // 30 pixels from the right edge, where the sizable window answered HTMAXBUTTON.
  EXPECT_EQ(hit(tool, 670, 310), HTCAPTION);
}

TEST_F(NonClientTest, TheFrameIsDrawnActiveAndInactive) {
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 240, 120);
  SetWindowTextW(hwnd, u"Stream relay");
  Pump();
  EXPECT_EQ(At(10 + 4, 10 + 10), rgb_of(GetSysColor(COLOR_ACTIVECAPTION)));
  // Close runs from x = 10 + 240 - 4 - 2 - 16 = 228, so 231 lies three pixels into its face.
  EXPECT_EQ(At(10 + 221, 10 + 13), rgb_of(GetSysColor(COLOR_BTNFACE))); // the close button's face
  EXPECT_EQ(At(10, 60), rgb_of(GetSysColor(COLOR_3DLIGHT)));
  ExpectLooksLike(hwnd, "nc_frame_active");
  // Showing a second top-level window takes activation away from the first, which must then redraw
  // its caption.
  HWND other = Create(WS_POPUP | WS_VISIBLE, 600, 600, 50, 50);
  Pump();
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(At(10 + 4, 10 + 10), rgb_of(GetSysColor(COLOR_INACTIVECAPTION)));
  ExpectLooksLike(hwnd, "nc_frame_inactive");
  // The window information tells which way the frame is drawn, whichever window is active.
  WINDOWINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetWindowInfo(hwnd, &info));
  EXPECT_EQ(info.dwWindowStatus, 0u);
  EXPECT_EQ(info.rcWindow, (RECT{10, 10, 250, 130}));
  // 10 + 4, 10 + 4 + 19, 250 - 4 and 130 - 4.
  EXPECT_EQ(info.rcClient, (RECT{14, 33, 246, 126}));
  EXPECT_EQ(info.cxWindowBorders, 4u);
  EXPECT_NE(info.dwStyle & WS_CAPTION, 0u);
  // WM_NCACTIVATE changes how the frame is drawn and nothing else, so the status flag turns on
  // while the other window stays active.
  SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
  ASSERT_TRUE(GetWindowInfo(hwnd, &info));
  EXPECT_EQ(info.dwWindowStatus, WS_ACTIVECAPTION);
  EXPECT_EQ(GetActiveWindow(), other);
  // Back to the inactive look, so that the flash below starts from a known state: its first call
  // must answer FALSE.
  SendMessageW(hwnd, WM_NCACTIVATE, FALSE, 0);
  EXPECT_FALSE(GetWindowInfo(nullptr, &info));
  // FlashWindow inverts the caption and answers what it showed before.
  EXPECT_FALSE(FlashWindow(hwnd, TRUE));
  EXPECT_EQ(At(10 + 4, 10 + 10), rgb_of(GetSysColor(COLOR_ACTIVECAPTION)));
  // FALSE ends the flash. It answers TRUE because the caption was showing as active until this
  // call.
  EXPECT_TRUE(FlashWindow(hwnd, FALSE));
}

TEST_F(NonClientTest, DraggingTheCaptionMovesAndACornerSizes) {
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  Pump();
  Log().clear();
  // No Pump between these calls: both moves and the release are queued before the drag starts.
  // From (200, 110) to (260, 170) is 60 each way, so the window goes from 100 to 160 and its far
  // corner to (460, 360).
  kx::win::InjectMouseMove(POINT{200, 110});
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(POINT{230, 150});
  kx::win::InjectMouseMove(POINT{260, 170});
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r, (RECT{160, 160, 460, 360}));
  // Moves queued together arrive as one.
  EXPECT_EQ(Messages(hwnd, {WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE}),
            (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_MOVING, WM_EXITSIZEMOVE}));
  // The bottom-right corner: WM_SIZING may change the rectangle, the minimum track size holds. The
  // drag goes on once the loop has begun.
  static std::vector<std::pair<POINT, int>> script; // a point to move to; then 1 lets go, 2 presses Esc
  // The moves are injected from WM_ENTERSIZEMOVE because the Pump that delivers the press does not
  // return until the drag is over; the script has to feed the loop from within. WM_SIZING passes a
  // pointer to the proposed rectangle, so the extra pixel is written in place. Returning false
  // leaves the default handling to run.
  Handler() = [](HWND, UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT&) {
    if (AMsg == WM_SIZING && AWParam == WMSZ_BOTTOMRIGHT) reinterpret_cast<RECT*>(ALParam)->right += 1;
    if (AMsg == WM_ENTERSIZEMOVE)
      for (auto& [point, action] : script) {
        kx::win::InjectMouseMove(point);
        if (action == 2) {
          kx::win::InjectKey(VK_ESCAPE, true);
          kx::win::InjectKey(VK_ESCAPE, false);
        }
        // The button goes up after Esc as well, or the next drag would begin with it still down.
        if (action >= 1) kx::win::InjectMouseButton(VK_LBUTTON, false);
      }
    return false;
  };
  // Sets the script before the press, since the press starts the loop that reads it, and returns
  // the window's rectangle once the drag has ended. The first Pump settles the pointer at the
  // start point before the button goes down.
  auto drag = [&](POINT AFrom, std::vector<std::pair<POINT, int>> AScript) {
    script = std::move(AScript);
    kx::win::InjectMouseMove(AFrom);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    RECT now;
    GetWindowRect(hwnd, &now);
    return now;
  };
  // The pointer moves 42 each way: 460 + 42 = 502, and the handler's pixel makes it 503; the
  // bottom is 360 + 42 = 402.
  EXPECT_EQ(drag(POINT{458, 358}, {{POINT{500, 400}, 1}}), (RECT{160, 160, 503, 402}));
  r = drag(POINT{502, 401}, {{POINT{100, 100}, 1}});
  // The width is one over the minimum because the limit is applied before WM_SIZING, and the
  // handler then adds its pixel. The height has nothing added.
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK) + 1);
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
  // Esc puts the window back where the drag began.
  EXPECT_EQ(drag(POINT{200, 170}, {{POINT{300, 300}, 0}, {POINT{320, 320}, 2}}), r);
  Handler() = nullptr;
}

// A window without a sizing frame that answers border codes from its own hit test is sized through
// them, as a framed one is; the system menu's Size still needs the frame.
TEST_F(NonClientTest, ABorderCodeFromTheWindowsOwnHitTestSizesAFramelessWindow) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
  static std::vector<WPARAM> edges;
  Handler() = [](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) {
    // Records the edge and falls through to the return below, so the sizing itself goes on by
    // default.
    if (AMsg == WM_SIZING) edges.push_back(AWParam);
    if (AMsg != WM_NCHITTEST) return false;
    RECT r;
    GetWindowRect(AWnd, &r);
    const int x = GET_X_LPARAM(ALParam), y = GET_Y_LPARAM(ALParam);
    // The top is tested first, so a point in a top corner counts as HTTOP. Both the message's
    // point and the window rectangle are in screen coordinates.
    if (y < r.top + 4)
      AResult = HTTOP;
    else if (x >= r.right - 4)
      AResult = HTRIGHT;
    else if (y >= r.bottom - 4)
      AResult = HTBOTTOM;
    else if (x < r.left + 4)
      AResult = HTLEFT;
    else
      return false;
    return true;
  };
  struct Case {
    const char* Edge;
    POINT From, To;
    RECT Expected;
    WPARAM Sizing;
  };
  const Case cases[] = {
      {"right", {298, 150}, {338, 170}, {100, 100, 340, 200}, WMSZ_RIGHT},
      {"bottom", {200, 198}, {230, 228}, {100, 100, 300, 230}, WMSZ_BOTTOM},
      {"top", {200, 101}, {180, 131}, {100, 130, 300, 200}, WMSZ_TOP},
      {"left", {101, 150}, {71, 150}, {70, 100, 300, 200}, WMSZ_LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Edge);
    // Each case changes the size, so the window goes back to its starting rectangle first; the
    // expected rectangles assume it.
    SetWindowPos(hwnd, nullptr, 100, 100, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    edges.clear();
    kx::win::InjectMouseMove(c.From);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    // One move gives one WM_SIZING, which is why the list of edges must hold exactly one entry. In
    // the "right" case the pointer goes from 298 to 338, so the edge goes from 300 to 340, and the
    // 20 pixels downwards are ignored.
    kx::win::InjectMouseMove(c.To);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, c.Expected);
    EXPECT_EQ(edges, std::vector<WPARAM>{c.Sizing});
    // The loop must give the mouse back when it ends, or later clicks would still go to this
    // window.
    EXPECT_EQ(GetCapture(), nullptr);
  }
  // From the keyboard nothing starts: the Esc that would end a loop is still waiting afterwards.
  SetFocus(hwnd);
  Log().clear();
  // Queued before the command, so a loop that did start would take this key and end instead of
  // hanging the test.
  kx::win::InjectKey(VK_ESCAPE, true);
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE, 0);
  EXPECT_TRUE(Messages(hwnd, {WM_ENTERSIZEMOVE}).empty());
  MSG msg;
  // PM_NOREMOVE only looks; the Pump that follows takes the key out of the queue.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
  Pump();
  Handler() = nullptr;
}

// The window holds the mouse from the press on: a first step that leaves the window, up through its
// top or left through its left edge, moves it all the same, and the release ends the drag wherever
// it is, so that the next press on the caption is a click that leaves the window where it is.
TEST_F(NonClientTest, ACaptionDragFollowsThePointerOffTheWindow) {
  HWND hwnd = Create(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 100, 100, 300, 200);
  Pump();
  struct Case {
    POINT From, Step; // From in window coordinates
  };
  for (const Case& c : {Case{{100, 5}, {0, -10}}, Case{{6, 12}, {-10, 0}}}) {
    RECT before;
    // Read anew for each case, because the first one leaves the window 30 pixels higher.
    GetWindowRect(hwnd, &before);
    const POINT from{before.left + c.From.x, before.top + c.From.y};
    // Both start points must be caption for the drag to mean anything. (6, 12) is caption here
    // because the window has no WS_SYSMENU and so no icon there. It lies 6 pixels from the left
    // edge, so the first step of 10 already leaves the window.
    ASSERT_EQ(hit(hwnd, from.x, from.y), HTCAPTION) << c.From.x << "," << c.From.y;
    kx::win::InjectMouseMove(from);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    // Three points counted from the press, not from each other, so the whole drag is 30 pixels
    // along one axis.
    for (int i = 1; i <= 3; ++i) kx::win::InjectMouseMove(POINT{from.x + i * c.Step.x, from.y + i * c.Step.y});
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
    RECT moved = before;
    OffsetRect(&moved, 3 * c.Step.x, 3 * c.Step.y);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, moved) << c.From.x << "," << c.From.y;
    EXPECT_EQ(GetCapture(), nullptr);
    // The middle of the caption at its new place. If the drag were still running, moving the
    // pointer here would carry the window along.
    kx::win::InjectClick(POINT{moved.left + 150, moved.top + 10});
    Pump();
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, moved) << "clicked after the drag from " << c.From.x << "," << c.From.y;
  }
}

TEST_F(NonClientTest, CaptionButtonsActOnRelease) {
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  Pump();
  Log().clear();
  // Pressed on close, released outside it: nothing.
  kx::win::InjectMouseMove(POINT{390, 110});
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  // Well inside the client area, so the release does not land on the button that was pressed.
  kx::win::InjectMouseMove(POINT{300, 200});
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_TRUE(IsWindow(hwnd));
  kx::win::InjectClick(POINT{355, 110});
  Pump();
  EXPECT_TRUE(IsIconic(hwnd));
  // Brings the window back to its old place, so that the close button is again at (390, 110).
  ShowWindow(hwnd, SW_RESTORE);
  // A disabled close item swallows the click.
  EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  kx::win::InjectClick(POINT{390, 110});
  Pump();
  EXPECT_TRUE(IsWindow(hwnd));
  // TRUE throws away the changed menu and restores the default one, which enables close again. The
  // same click must then destroy the window.
  GetSystemMenu(hwnd, TRUE);
  kx::win::InjectClick(POINT{390, 110});
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(NonClientTest, WindowPosMessagesForMovesSizesZOrderAndVisibility) {
  HWND hwnd = Create(WS_POPUP, 10, 10, 100, 100);
  HWND other = Create(WS_POPUP | WS_VISIBLE, 300, 300, 50, 50);
  // Messages returns the logged ones from this list in the order they came. No step expects
  // WM_GETMINMAXINFO; it is watched to show that it stays away.
  const std::vector<UINT> watched{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE,
                                  WM_SHOWWINDOW, WM_GETMINMAXINFO};
  struct Step {
    std::function<void()> Action;
    std::vector<UINT> Expected;
  };
  // The steps build on each other. WM_NCCALCSIZE comes when the size changes, not for a plain
  // move, and MoveWindow repeats the position 20, 30, so it gives no WM_MOVE. Hiding through
  // SWP_HIDEWINDOW sends no WM_SHOWWINDOW, unlike ShowWindow in the first step.
  const Step steps[] = {
      {[&] { ShowWindow(hwnd, SW_SHOWNA); }, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
      {[&] { SetWindowPos(hwnd, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {[&] { MoveWindow(hwnd, 20, 30, 150, 120, TRUE); },
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {[&] { SetWindowPos(hwnd, other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); },
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
      {[&] { SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW); },
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
  };
  for (const Step& s : steps) {
    Log().clear();
    s.Action();
    EXPECT_EQ(Messages(hwnd, watched), s.Expected);
  }
  // The fourth step placed hwnd directly behind the other window, and hiding it did not change the
  // order.
  EXPECT_EQ(GetWindow(other, GW_HWNDNEXT), hwnd);
  // Deferred positions arrive together.
  HDWP defer = BeginDeferWindowPos(2);
  // Each call may return a different handle, so the result replaces the old one.
  defer = DeferWindowPos(defer, hwnd, nullptr, 1, 2, 30, 40, SWP_NOZORDER | SWP_NOACTIVATE);
  defer = DeferWindowPos(defer, other, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(EndDeferWindowPos(defer));
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r, (RECT{1, 2, 31, 42}));
  GetWindowRect(other, &r);
  // SWP_NOSIZE ignores the zero size, so the window keeps its 50 x 50.
  EXPECT_EQ(r, (RECT{5, 6, 55, 56}));
  // A null window is refused, and the answer is a null handle.
  EXPECT_FALSE(DeferWindowPos(BeginDeferWindowPos(1), nullptr, nullptr, 0, 0, 0, 0, 0));
}

TEST_F(NonClientTest, MaximizeRestoreAndPlacement) {
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  ShowWindow(hwnd, SW_MAXIMIZE);
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r, (RECT{-4, -4, 1924, 1084})); // the frame lies just outside the work area
  EXPECT_EQ(Last(hwnd, WM_SIZE)->WParam, SIZE_MAXIMIZED);
  // The length has to be filled in before the call.
  WINDOWPLACEMENT placement{sizeof placement, 0, 0, {}, {}, {}};
  GetWindowPlacement(hwnd, &placement);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // The restored rectangle is kept while the window is maximized, and SC_RESTORE below returns to
  // it.
  EXPECT_EQ(placement.rcNormalPosition, (RECT{100, 100, 400, 300}));
  // x = -2 is off the screen but still within the left border, which starts at -4.
  EXPECT_EQ(hit(hwnd, -2, 500), HTBORDER); // no sizing while maximized
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r, (RECT{100, 100, 400, 300}));
}

TEST_F(NonClientTest, AWindowRegionCutsPaintingAndHitTesting) {
  HWND below = Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND shaped = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // Fills 200 x 200 in both windows, more than the shaped one covers, so what stays white in its
  // corners is the work of the region.
  Handler() = [shaped](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM, LRESULT& AResult) {
    if (AMsg != WM_ERASEBKGND) return false;
    RECT all{0, 0, 200, 200};
    FillRect(reinterpret_cast<HDC>(AWParam), &all,
             static_cast<HBRUSH>(GetStockObject(AWnd == shaped ? BLACK_BRUSH : WHITE_BRUSH)));
    AResult = 1;
    return true;
  };
  // After a successful call the system owns the region, so it is not deleted here.
  SetWindowRgn(shaped, CreateEllipticRgn(0, 0, 100, 100), TRUE);
  RedrawWindow(below, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RedrawWindow(shaped, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(At(50, 50), 0x000000u);
  // (3, 3) is 47 pixels from the centre on each axis, about 66 in a straight line and beyond the
  // radius of 50, so the window below shows through and also receives the hit.
  EXPECT_EQ(At(3, 3), 0xFFFFFFu);
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), shaped);
  EXPECT_EQ(WindowFromPoint(POINT{3, 3}), below);
  RECT box;
  EXPECT_EQ(GetWindowRgnBox(shaped, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 100, 100}));
  // GetWindowRgn copies into a region that already exists, so an empty one is made first. The copy
  // belongs to the test and is deleted below.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(shaped, copy), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(copy, 50, 50));
  DeleteObject(copy);
}

TEST_F(NonClientTest, LayeredAlphaReachesTheDesktop) {
  HWND below = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Handler() = [below](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM, LRESULT& AResult) {
    if (AMsg != WM_ERASEBKGND || AWnd != below) return false;
    RECT all{0, 0, 100, 100};
    FillRect(reinterpret_cast<HDC>(AWParam), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    AResult = 1;
    return true;
  };
  RedrawWindow(below, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HWND layered = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, WS_EX_LAYERED);
  // A premultiplied source: the left half black at alpha 128, the right half transparent.
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down, so row y starts at pixels[y * 100].
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 100, -100, 1, 32, 0, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP source = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) pixels[y * 100 + x] = x < 50 ? 0x80000000u : 0;
  HDC dc = CreateCompatibleDC(nullptr);
  // The old bitmap is kept to be selected back before the cleanup, as a bitmap still selected into
  // a DC cannot be deleted.
  HGDIOBJ old = SelectObject(dc, source);
  POINT at{0, 0}, from{0, 0};
  SIZE size{100, 100};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Looks the function up by name, as a program that binds to it at run time does; the direct call
  // comes further down.
  auto update = reinterpret_cast<decltype(&UpdateLayeredWindow)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(u"user32.dll"), "UpdateLayeredWindow")));
  ASSERT_TRUE(update);
  EXPECT_TRUE(update(layered, nullptr, &at, &size, dc, &from, 0, &blend, ULW_ALPHA));
  // Black at alpha 128 leaves 255 - 128 = 127 of the white below.
  EXPECT_NEAR(static_cast<int>(At(20, 20) & 0xFF), 127, 2);
  EXPECT_EQ(At(80, 20), 0xFFFFFFu);
  // A constant alpha on top halves it again.
  blend.SourceConstantAlpha = 128;
  // Null position and size keep what the first call set. The alphas multiply: 128 * 128 / 255 is
  // about 64, and 255 - 64 = 191.
  EXPECT_TRUE(update(layered, nullptr, nullptr, nullptr, dc, &from, 0, &blend, ULW_ALPHA));
  EXPECT_NEAR(static_cast<int>(At(20, 20) & 0xFF), 191, 3);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(source);
  // This window was created without WS_EX_LAYERED and the call brings no picture, so it must fail.
  EXPECT_FALSE(UpdateLayeredWindow(below, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, ULW_ALPHA));
  EXPECT_TRUE(GetProcAddress(GetModuleHandleW(u"user32.dll"), "AnimateWindow"));
}

// The picture goes to the window also while it is hidden, shows when the window does, and stays:
// the window is never asked to paint over it.
TEST_F(NonClientTest, ALayeredPictureGivenWhileHiddenShowsWithTheWindowAndIsNeverPaintedOver) {
  HWND layered = Create(WS_POPUP, 600, 600, 40, 20, nullptr, WS_EX_LAYERED);
  // Would fill the window white on any request to erase or paint, so a wrong request shows both in
  // the pixels and in the log.
  Handler() = [layered](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM, LRESULT& AResult) {
    if (AWnd != layered || (AMsg != WM_ERASEBKGND && AMsg != WM_PAINT)) return false;
    PAINTSTRUCT ps;
    // WM_ERASEBKGND brings its DC in the WPARAM; for WM_PAINT it comes from BeginPaint and must be
    // given back with EndPaint.
    HDC dc = AMsg == WM_PAINT ? BeginPaint(AWnd, &ps) : reinterpret_cast<HDC>(AWParam);
    RECT all{0, 0, 40, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (AMsg == WM_PAINT) EndPaint(AWnd, &ps);
    AResult = 1;
    return true;
  };
  // Black at alpha 128 on the left half, nothing on the right.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 40, -20, 1, 32, 0, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP source = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < 40 * 20; ++i) pixels[i] = i % 40 < 20 ? 0x80000000u : 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, source);
  POINT from{0, 0};
  SIZE size{40, 20};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Read before the update, so the test does not depend on the colour of the desktop.
  const std::uint32_t desktop = At(610, 610);
  EXPECT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, &size, dc, &from, 0, &blend, ULW_ALPHA));
  // The source is destroyed before the window is ever shown, so the picture must by then be held
  // elsewhere.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(source);
  EXPECT_EQ(At(610, 610), desktop) << "hidden";
  // Alpha 128 leaves 127 of 255 parts, rounded down: a desktop value of 128 becomes 63. Only the
  // lowest byte is compared.
  const std::uint32_t shaded = (desktop & 0xFF) * 127 / 255;
  // The first round shows the window, the second invalidates it; neither may disturb the picture.
  for (int round = 0; round < 2; ++round) {
    if (round == 0)
      ShowWindow(layered, SW_SHOWNA);
    else
      InvalidateRect(layered, nullptr, TRUE);
    Pump();
    UpdateWindow(layered);
    EXPECT_EQ(At(610, 610) & 0xFF, shaded) << round;
    EXPECT_EQ(At(630, 610), desktop) << round;
  }
  EXPECT_TRUE(Messages(layered, {WM_ERASEBKGND, WM_PAINT}).empty());
}

TEST_F(NonClientTest, AnimateWindowFadesInWithTheClock) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 50, 50);
  ULONGLONG start = kx::win::ClockMilliseconds();
  EXPECT_TRUE(AnimateWindow(hwnd, 150, AW_BLEND));
  // The call returns after the whole duration has passed on this clock, not at its start.
  EXPECT_GE(kx::win::ClockMilliseconds() - start, 150u);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  // The window was created without the layered style and must not be left with it after the fade.
  EXPECT_FALSE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_FALSE(AnimateWindow(hwnd, 150, AW_BLEND)); // already shown
  EXPECT_TRUE(AnimateWindow(hwnd, 100, AW_HIDE | AW_SLIDE | AW_VER_POSITIVE));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  // ERROR here means that the window has no region: the slide must not leave one behind.
  EXPECT_EQ(GetWindowRgn(hwnd, none), ERROR);
  DeleteObject(none);
}

TEST_F(NonClientTest, ChangingASystemColourTellsTheTopLevelWindows) {
  HWND top = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100);
  Log().clear();
  const INT index = COLOR_BTNFACE;
  const COLORREF old = GetSysColor(index), changed = RGB(1, 2, 3);
  SetSysColors(1, &index, &changed);
  // Puts the colour back for the tests that follow, and is itself a change, hence two messages.
  SetSysColors(1, &index, &old);
  auto received = Messages(top);
  EXPECT_EQ(std::count(received.begin(), received.end(), UINT(WM_SYSCOLORCHANGE)), 2);
}

TEST_F(NonClientTest, ScrollBarSizesFollowTheNonClientMetrics) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // Reading the full set first means that the later write changes the two scroll sizes and hands
  // the rest back as it was.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), metrics.iScrollWidth);
  metrics.iScrollWidth = 21;
  metrics.iScrollHeight = 23;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, 0, &metrics, 0));
  // The width also sets the height of a horizontal bar, while the arrow and thumb lengths below
  // follow iScrollHeight.
  for (int index : {SM_CXVSCROLL, SM_CYHSCROLL}) EXPECT_EQ(GetSystemMetrics(index), 21) << index;
  for (int index : {SM_CYVSCROLL, SM_CXHSCROLL, SM_CYVTHUMB, SM_CXHTHUMB})
    EXPECT_EQ(GetSystemMetrics(index), 23) << index;
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19) << "the frame keeps its classic sizes";
  // The metrics are system-wide, so they are reset here, and the width is seen to return to 17.
  kx::win::ResetSystemParameters();
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
}

TEST_F(NonClientTest, AWorkAreaSetByTheProgramIsTheMonitorsUntilReset) {
  HWND top = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 100, 100);
  Log().clear();
  // Asks the monitor, while SPI_GETWORKAREA below asks the system parameters; the two must agree.
  auto work_area = [] {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{5, 5}, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
  };
  auto same = [](const RECT& A, const RECT& B) {
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
  };
  RECT area{0, 40, 1900, 1000};
  // SPIF_SENDCHANGE is what brings the single WM_SETTINGCHANGE counted below.
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, SPIF_SENDCHANGE));
  EXPECT_TRUE(same(work_area(), area));
  RECT read{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &read, 0));
  EXPECT_TRUE(same(read, area));
  auto received = Messages(top);
  EXPECT_EQ(std::count(received.begin(), received.end(), UINT(WM_SETTINGCHANGE)), 1);

  // One starts left of the screen, one ends a pixel past its width of 1920, and one has no width.
  for (RECT bad : {RECT{-10, 0, 100, 100}, RECT{0, 0, 1921, 100}, RECT{50, 50, 50, 100}})
    EXPECT_FALSE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &bad, 0)) << bad.left << "," << bad.right;
  EXPECT_TRUE(same(work_area(), area)) << "a refused area changes nothing";

  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, nullptr, 0));
  EXPECT_TRUE(same(work_area(), RECT{0, 0, 1920, 1080})) << "null: the whole screen";
  // Sets an area once more so that the reset has something to undo.
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0));
  kx::win::ResetSystemParameters();
  EXPECT_TRUE(same(work_area(), RECT{0, 0, 1920, 1080}));
}
