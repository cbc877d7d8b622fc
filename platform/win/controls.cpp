// What the standard controls share: registration as system classes, notifications, the parent's
// colours, fonts and paint scopes.

#include <map>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

// Holds the table of built-in window classes and the small helpers their procedures share. A
// control reports events through notify_parent and asks for its colours through control_brush;
// both pick the recipient with control_parent, and default_control_brush steps in when no brush
// comes back. PaintScope lets one paint routine serve a DC passed in wParam as well as a
// BeginPaint/EndPaint pair of its own. checker_brush keeps its brushes in a cache shared by all
// threads under its own lock.
const std::vector<ControlClass>& control_classes() {
  static const std::vector<ControlClass> list = {
      {u"EDIT", edit_proc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM, -1},
      {u"LISTBOX", listbox_proc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, -1},
      {u"ComboLBox", combolbox_proc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW, -1},
      {u"BUTTON", button_proc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, -1},
      {u"STATIC", static_proc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, -1},
      {u"SCROLLBAR", scrollbar_proc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, -1},
      {u"COMBOBOX", combobox_proc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, -1},
      {u"SysHeader32", header_proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, -1},
      {u"MDICLIENT", mdiclient_proc, 0, IDC_ARROW, COLOR_APPWORKSPACE},
  };
  return list;
}

// GA_PARENT gives the real parent and never an owner. Without WS_CHILD the owner is taken instead,
// which is null for an unowned window, so callers test the result.
HWND control_parent(HWND AWnd) {
  DWORD style = window_style(AWnd);
  if (style & WS_CHILD) return GetAncestor(AWnd, GA_PARENT);
  return GetWindow(AWnd, GW_OWNER);
}

UINT control_id(HWND AWnd) { return static_cast<UINT>(GetWindowLongPtrW(AWnd, GWLP_ID)); }

void notify_parent(HWND AWnd, WORD ACode) {
  HWND parent = control_parent(AWnd);
  if (!parent) return;
  // The id goes in the low word and the code in the high one: id 5 with code 2 travels as
  // 0x00020005. The send is synchronous, so the parent may have destroyed the control by the time
  // it returns.
  SendMessageW(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(control_id(AWnd)), ACode),
               reinterpret_cast<LPARAM>(AWnd));
}

HBRUSH default_control_brush(HDC ADC, UINT AMessage) {
  switch (AMessage) {
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORLISTBOX:
    SetTextColor(ADC, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(ADC, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  case WM_CTLCOLORSCROLLBAR:
    SetTextColor(ADC, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(ADC, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_SCROLLBAR);
  default:
    SetTextColor(ADC, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(ADC, GetSysColor(COLOR_3DFACE));
    return GetSysColorBrush(COLOR_3DFACE);
  }
}

HBRUSH control_brush(HWND AWnd, HDC ADC, UINT AMessage) {
  if (HWND parent = control_parent(AWnd)) {
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, AMessage, reinterpret_cast<WPARAM>(ADC), reinterpret_cast<LPARAM>(AWnd)));
    if (brush) return brush;
  }
  return default_control_brush(ADC, AMessage);
}

HFONT select_control_font(HDC ADC, HFONT AFont) {
  if (!AFont) return nullptr;
  // The old font goes back to the caller, who can select it again when done; null above means the
  // DC was left as it was.
  return static_cast<HFONT>(SelectObject(ADC, AFont));
}

DWORD window_style(HWND AWnd) { return static_cast<DWORD>(GetWindowLongPtrW(AWnd, GWL_STYLE)); }
bool has_style(HWND AWnd, DWORD ABits) { return (window_style(AWnd) & ABits) != 0; }
bool key_down(int AVirtKey) { return (GetKeyState(AVirtKey) & 0x8000) != 0; }

String window_text(HWND AWnd) {
  int length = GetWindowTextLengthW(AWnd);
  // The extra unit is room for the terminating null: a text of 5 units asks for 6 and the resize
  // keeps 5. It also trims a text that got shorter between the two calls.
  String text(static_cast<std::size_t>(length) + 1, u'\0');
  int got = GetWindowTextW(AWnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

PaintScope::PaintScope(HWND AWnd, WPARAM AWParam) : FWnd(AWnd), FDC(reinterpret_cast<HDC>(AWParam)) {
  if (!FDC) {
    FDC = BeginPaint(AWnd, &FPaint);
    FBegun = true;
  }
}

PaintScope::~PaintScope() {
  if (FBegun) EndPaint(FWnd, &FPaint);
}

HBRUSH checker_brush(COLORREF AFore, COLORREF ABack) {
  static std::mutex lock;
  static auto* cache = new std::map<std::pair<COLORREF, COLORREF>, HBRUSH>;
  std::lock_guard<std::mutex> guard(lock);
  // A miss creates a null entry, so when the bitmap fails below the entry stays null and the next
  // call tries again.
  auto& brush = (*cache)[{AFore, ABack}];
  if (brush) return brush;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 8;
  info.bmiHeader.biHeight = -8;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return GetSysColorBrush(COLOR_SCROLLBAR);
  auto pixel = [](COLORREF C) {
    // COLORREF has red in its low byte, the 32-bit bitmap has it in bits 16 to 23: pure red
    // 0x000000FF becomes 0xFFFF0000.
    return 0xFF000000u | (static_cast<DWORD>(GetRValue(C)) << 16) | (static_cast<DWORD>(GetGValue(C)) << 8) |
           GetBValue(C);
  };
  auto* p = static_cast<DWORD*>(bits);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) p[y * 8 + x] = ((x + y) & 1) ? pixel(ABack) : pixel(AFore);
  brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  return brush;
}

} // namespace kx::win::detail
