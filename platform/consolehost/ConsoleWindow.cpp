/*
 * Draws the tail of a program's output in a top-level window and turns that window's close into a
 * call of the stored callback. opened() creates the font and window, output_changed() copies the
 * lines and marks the window dirty, and painting follows when messages are dispatched, normally
 * inside wait(). The caller therefore has to keep calling wait() for the window to repaint and
 * react. A null FWindow means there is no window: output_changed() then does nothing and wait()
 * falls back to the plain poll.
 */
#include "platform/consolehost/ConsoleWindow.h"

#include <poll.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/kernelobject.h"
#include "platform/win/winuser.h"

namespace kx::consolehost {

namespace {

constexpr const char16_t* kClassName = u"kxConsoleWindow";
constexpr COLORREF kBackground = RGB(0, 0, 0);
constexpr COLORREF kText = RGB(192, 192, 192);
constexpr int kTabSize = 8;
// Sizes beyond this are no window anyone asked for; the window system clamps further to the screen.
constexpr DWORD kMaxExtent = 0x7FFF;

// A descriptor as something a message wait can wait for.
class descriptor_object : public kx::win::KernelObject {
public:
  // The descriptor is borrowed: this class does not close it, so the caller's pipe survives the
  // handle made for a single wait.
  explicit descriptor_object(int AFd) : FFd(AFd) {}
  bool IsSignalled() override {
    pollfd item{FFd, POLLIN, 0};
    // poll reports POLLHUP and POLLERR unasked, so a pipe whose writers are gone counts as
    // signalled and the caller gets to read its end.
    return ::poll(&item, 1, 0) > 0;
  }
  int WaitFd() override { return FFd; }

private:
  int FFd;
};

String expand_tabs(const String& ALine) {
  if (ALine.find(u'\t') == String::npos) return ALine;
  String result;
  for (char16_t c : ALine) {
    // Fills up to the next multiple of kTabSize: after "ab" a tab adds 8 - 2 % 8 = 6 spaces, and
    // at column 8 it adds a full 8.
    if (c == u'\t')
      result.append(kTabSize - result.size() % kTabSize, u' ');
    else
      result += c;
  }
  return result;
}

// One line cut into the rows that fit AWidth pixels, as a console wraps it.
void wrap_line(HDC ADC, const String& ALine, int AWidth, std::vector<String>& ARows) {
  if (ALine.empty()) {
    ARows.emplace_back();
    return;
  }
  std::size_t start = 0;
  while (start < ALine.size()) {
    int count = static_cast<int>(std::min<std::size_t>(ALine.size() - start, INT_MAX));
    int fit = 0;
    SIZE extent{};
    if (!GetTextExtentExPointW(ADC, ALine.data() + start, count, AWidth, &fit, nullptr, &extent)) fit = count;
    // At least one unit is taken even when the width holds no glyph at all; otherwise start would
    // not advance and the loop would not end.
    std::size_t take = static_cast<std::size_t>(std::clamp(fit, 1, count));
    // Never half a surrogate pair in a row.
    char16_t last = ALine[start + take - 1];
    // A row ending in a high surrogate hands it to the next row. If that surrogate is the row's
    // only unit, its partner is taken too, so the loop still advances.
    if (start + take < ALine.size() && last >= 0xD800 && last < 0xDC00) take = take > 1 ? take - 1 : take + 1;
    ARows.push_back(ALine.substr(start, take));
    start += take;
  }
}

// The newest ACount rows the lines fill, oldest first. Only as many lines as fill them are laid out.
std::vector<String> last_rows(HDC ADC, const std::vector<String>& ALines, int AWidth, std::size_t ACount) {
  std::vector<String> rows;
  // Both loops walk backwards and stop at ACount, so a long line can contribute just its last
  // rows; the reverse at the end restores reading order.
  for (auto line = ALines.rbegin(); line != ALines.rend() && rows.size() < ACount; ++line) {
    std::vector<String> wrapped;
    wrap_line(ADC, expand_tabs(*line), AWidth, wrapped);
    for (auto row = wrapped.rbegin(); row != wrapped.rend() && rows.size() < ACount; ++row)
      rows.push_back(std::move(*row));
  }
  std::reverse(rows.begin(), rows.end());
  return rows;
}

} // namespace

// The window holds a raw pointer to this object, so it has to be destroyed before the members go.
window_view::~window_view() { closed(); }

void window_view::opened(const kx::consoles::host_arguments& AArguments,
                         std::function<void()> ARequestClose) {
  FRequestClose = std::move(ARequestClose);
  if (AArguments.ShowWindow == SW_HIDE || FWindow) return;
  // The class is registered once per process and the outcome is remembered: a failed registration
  // is not retried, and later views stay without a window too.
  static const bool registered = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = window_proc;
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    cls.lpszClassName = kClassName;
    return RegisterClassExW(&cls) != 0;
  }();
  if (!registered) return;

  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
  if (AArguments.UsePosition) {
    x = AArguments.X;
    y = AArguments.Y;
  }
  if (AArguments.UseSize && AArguments.Width > 0 && AArguments.Height > 0) {
    width = static_cast<int>(std::min(AArguments.Width, kMaxExtent));
    height = static_cast<int>(std::min(AArguments.Height, kMaxExtent));
  }
  // A negative height asks for the character height instead of the cell height, so the real row
  // height has to be measured below.
  FFont = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, u"Lucida Console");
  if (HDC dc = GetDC(nullptr)) {
    HGDIOBJ old = SelectObject(dc, FFont);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) FRowHeight = metrics.tmHeight + metrics.tmExternalLeading;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  // paint() divides by the row height, so it must be positive even when the metrics could not be
  // read.
  if (FRowHeight <= 0) FRowHeight = 14;
  // The view travels as the creation parameter; window_proc picks it up in WM_NCCREATE.
  FWindow = CreateWindowExW(0, kClassName, AArguments.Title.c_str(), WS_OVERLAPPEDWINDOW, x, y, width, height,
                            nullptr, nullptr, nullptr, this);
  if (!FWindow) return;
  ShowWindow(FWindow, AArguments.ShowWindow);
  UpdateWindow(FWindow);
}

void window_view::output_changed(const line_buffer& ALines) {
  if (!FWindow) return;
  FLines = ALines.lines();
  // No erase is requested because paint() fills the whole client area. Several changes before the
  // next dispatch merge into one repaint.
  InvalidateRect(FWindow, nullptr, FALSE);
}

void window_view::closed() {
  if (FWindow) {
    HWND window = FWindow;
    // Cleared before the destroy call, so a nested closed() finds no window left to destroy. The
    // font goes after the window that draws with it.
    FWindow = nullptr;
    DestroyWindow(window);
  }
  if (FFont) {
    DeleteObject(FFont);
    FFont = nullptr;
  }
  FRequestClose = nullptr;
}

void window_view::wait(const std::vector<int>& AFds) {
  if (!FWindow) {
    console_view::wait(AFds);
    return;
  }
  std::vector<HANDLE> handles;
  // Handles are made afresh for each wait and closed right after it, since the set of descriptors
  // can change between calls.
  for (int fd : AFds) handles.push_back(kx::win::AddKernelObject(std::make_shared<descriptor_object>(fd)));
  // MWMO_INPUTAVAILABLE also returns for input that is already queued. A message alone ends the
  // wait, so the caller may find no descriptor readable.
  MsgWaitForMultipleObjectsEx(static_cast<DWORD>(handles.size()), handles.data(), INFINITE, QS_ALLINPUT,
                              MWMO_INPUTAVAILABLE);
  for (HANDLE handle : handles) CloseHandle(handle);
  MSG msg;
  // The queue is drained whatever ended the wait, so steady output cannot hold back a close or a
  // repaint.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void window_view::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FWindow, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(FWindow, &client);
  HBRUSH background = CreateSolidBrush(kBackground);
  FillRect(dc, &client, background);
  DeleteObject(background);
  int height = client.bottom - client.top;
  if (height > 0 && client.right > client.left && !FLines.empty()) {
    HGDIOBJ old = SelectObject(dc, FFont);
    SetTextColor(dc, kText);
    SetBkMode(dc, TRANSPARENT);
    // A partly visible row at the top still shows what it can.
    std::size_t count = static_cast<std::size_t>((height + FRowHeight - 1) / FRowHeight);
    std::vector<String> rows = last_rows(dc, FLines, client.right - client.left, count);
    // Rows are anchored to the bottom edge. With a height of 75 and rows of 14, count is (75 + 13)
    // / 14 = 6, so six rows start at 75 - 84 = -9 and the top one is clipped.
    int y = client.bottom - static_cast<int>(rows.size()) * FRowHeight;
    for (const String& row : rows) {
      TextOutW(dc, client.left, y, row.c_str(), static_cast<int>(row.size()));
      y += FRowHeight;
    }
    // The font must be out of the device context before closed() deletes it.
    SelectObject(dc, old);
  }
  EndPaint(FWindow, &ps);
}

LRESULT window_view::window_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // Messages that arrive before this one find no view and go to DefWindowProcW. FWindow is set
  // here because creation sends further messages before CreateWindowExW returns.
  if (AMsg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    SetWindowLongPtrW(AWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    reinterpret_cast<window_view*>(create->lpCreateParams)->FWindow = AWnd;
  }
  auto* view = reinterpret_cast<window_view*>(GetWindowLongPtrW(AWnd, GWLP_USERDATA));
  if (view) {
    switch (AMsg) {
    case WM_ERASEBKGND:
      return 1; // the paint covers the whole client area
    case WM_PAINT:
      view->paint();
      return 0;
    case WM_CLOSE:
      // As the console's close request: the program is asked to end, and the window goes with it.
      if (view->FRequestClose) view->FRequestClose();
      // Returning without DefWindowProcW matters: its default for WM_CLOSE destroys the window.
      return 0;
    case WM_NCDESTROY:
      // This is the window's last message; dropping the pointer keeps the handle from leading back
      // to the view.
      SetWindowLongPtrW(AWnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
    }
  }
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

} // namespace kx::consolehost
