#pragma once
// What the standard controls share: their state kept per window, notifications to the parent, the
// colours the parent chooses (WM_CTLCOLOR*), the font a control draws with, and the scroll-bar
// model that serves both the scroll-bar control and the window scroll bars.

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/winuser.h"

namespace kx::win::detail {

// Each control's own state, created with its window and gone after WM_NCDESTROY. Framework classes
// that subclass a control reach the same state through the same window. A message being handled
// holds the state, so a parent that destroys the control from a notification frees it only once
// every handler has returned.
template <typename T> class ControlStore {
public:
  // The live state, or null once the window is gone.
  T* Get(HWND AWnd) {
    std::lock_guard<std::mutex> guard(FLock);
    auto it = FItems.find(AWnd);
    return it == FItems.end() ? nullptr : it->second.get();
  }
  // The state for one message (made on first use).
  std::shared_ptr<T> Hold(HWND AWnd) {
    std::lock_guard<std::mutex> guard(FLock);
    auto& slot = FItems[AWnd];
    if (!slot) slot = std::make_shared<T>();
    return slot;
  }
  // The state leaves the store first, so a message sent while it is torn down finds none.
  std::shared_ptr<T> Release(HWND AWnd) {
    std::lock_guard<std::mutex> guard(FLock);
    auto it = FItems.find(AWnd);
    if (it == FItems.end()) return nullptr;
    std::shared_ptr<T> item = std::move(it->second);
    FItems.erase(it);
    return item;
  }

private:
  std::mutex FLock;
  std::unordered_map<HWND, std::shared_ptr<T>> FItems;
};

struct ControlClass {
  const char16_t* Name;
  WNDPROC Proc;
  UINT Style;
  LPCWSTR Cursor; // a system cursor id
  int Background; // a system colour index, -1 for none
};
// The standard control classes the system registers itself.
const std::vector<ControlClass>& control_classes();

LRESULT edit_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT listbox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT combolbox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT static_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT scrollbar_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT combobox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT header_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT mdiclient_proc(HWND, UINT, WPARAM, LPARAM);

// An edit inside a combo box offers it the keys that move the combo box's selection.
bool combo_edit_key(HWND AEdit, WPARAM AKey);

// --- what every control does ------------------------------------------------------------------------
HWND control_parent(HWND AWnd); // the parent to notify (the owner of a pop-up list)
UINT control_id(HWND AWnd);
void notify_parent(HWND AWnd, WORD ACode); // WM_COMMAND with the id and the code
// Asks the parent for the brush (and the DC's colours) with AMessage; the default when it gives none.
HBRUSH control_brush(HWND AWnd, HDC ADC, UINT AMessage);
// What DefWindowProc answers to WM_CTLCOLOR*: the system colours of each kind of control.
HBRUSH default_control_brush(HDC ADC, UINT AMessage);
HFONT select_control_font(HDC ADC, HFONT AFont); // null selects nothing; answers the old font
bool has_style(HWND AWnd, DWORD ABits);
DWORD window_style(HWND AWnd);
bool key_down(int AVirtKey);
String window_text(HWND AWnd);
// The paint DC of WM_PAINT or WM_PRINTCLIENT; EndPaint when it was begun here.
class PaintScope {
public:
  PaintScope(HWND AWnd, WPARAM AWParam);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC DC() const { return FDC; }

private:
  HWND FWnd;
  HDC FDC;
  bool FBegun = false;
  PAINTSTRUCT FPaint{};
};
// The dotted 50% pattern of scroll-bar tracks in two colours (cached).
HBRUSH checker_brush(COLORREF AFore, COLORREF ABack);

// --- the scroll-bar model ----------------------------------------------------------------------------
struct ScrollBarState {
  int Min = 0;
  int Max = 100;
  UINT Page = 0;
  int Pos = 0;
  int TrackPos = 0;
  UINT Disabled = ESB_ENABLE_BOTH; // ESB_DISABLE_LTUP and/or ESB_DISABLE_RTDN
  bool Tracking = false;
  int Pressed = 0; // the part held down (scroll_part), 0 for none
  // Applies SetScrollInfo's fields; answers the position afterwards.
  int Apply(const SCROLLINFO& AInfo);
  void Fill(SCROLLINFO& AInfo) const;
  int Range() const { return Max - Min; }
  int MaxPos() const; // the highest position the page allows
  bool Scrollable() const {
    return Max > Min && static_cast<long long>(Page) <= static_cast<long long>(Max) - Min;
  }
};

// Parts of a bar, numbered as SCROLLBARINFO's states.
enum ScrollPart { spNone = 0, spLineUp = 1, spPageUp = 2, spThumb = 3, spPageDown = 4, spLineDown = 5 };

struct ScrollGeometry {
  RECT Bar{};
  bool Vertical = true;
  int Arrow = 0;      // length of each arrow button
  int ThumbStart = 0; // from the bar's leading edge; equal to ThumbEnd without a thumb
  int ThumbEnd = 0;
  RECT Part(ScrollPart APart) const;
};
ScrollGeometry scroll_geometry(const RECT& ABar, bool AVertical, const ScrollBarState& AState, bool AEnabled);
ScrollPart scroll_part_at(const ScrollGeometry& AGeometry, POINT APoint);
// ATrack: the brush of the page areas (null: the classic dotted pattern).
void draw_scroll_bar(HDC ADC, const ScrollGeometry& AGeometry, const ScrollBarState& AState, bool AEnabled,
                     HBRUSH ATrack = nullptr);
// The position for the thumb's leading edge dragged to AOffset (pixels from the bar's leading edge).
int scroll_pos_from_thumb(const ScrollGeometry& AGeometry, const ScrollBarState& AState, int AOffset);

// Where a drag runs: how to read the bar, how to show it, and whom to tell.
struct ScrollTrackTarget {
  HWND Capture; // the window that holds the mouse meanwhile
  HWND Notify;  // receives WM_HSCROLL / WM_VSCROLL
  HWND Control; // lParam of the notifications (null for window scroll bars)
  bool Vertical;
  std::function<ScrollBarState*()> State; // the live state (null when the bar went away)
  std::function<RECT()> BarOnScreen;      // the bar in screen coordinates
  std::function<void()> Redraw;           // repaints the bar now
};
// The modal loop of a press on a bar: arrows and page areas repeat, the thumb follows the mouse.
void track_scroll_bar(const ScrollTrackTarget& ATarget, POINT AScreenPoint);

// --- window scroll bars (WS_HSCROLL / WS_VSCROLL), for the non-client model --------------------------
void draw_window_scroll_bar(HDC ADC, HWND AWnd, const RECT& ABar, bool AVertical);
void track_window_scroll_bar(HWND AWnd, LRESULT AHitTest, POINT AScreenPoint);

} // namespace kx::win::detail
