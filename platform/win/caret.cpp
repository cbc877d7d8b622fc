// The caret: one per thread, drawn by inverting its rectangle, blinking on a system timer, hidden
// while its window paints.

#include "platform/win/gdibridge.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// Keeps the calling thread's caret on screen by inverting its rectangle, so drawing twice restores
// the pixels. The On flag records which of the two states the screen is in, and set_drawn is the
// gate that keeps flag and screen in step. HideCount governs visibility: at zero the caret shows
// and the timer calls blink, above zero it stays off. Painting code brackets its work with the
// hide and show helpers.
constexpr UINT_PTR kCaretTimerId = 0xFFFF0002;
UINT g_blink_time = 530;

void draw_caret(CaretState& ACaret) {
  HWND hwnd = ACaret.Hwnd;
  RECT r{ACaret.Pos.x, ACaret.Pos.y, ACaret.Pos.x + ACaret.Width, ACaret.Pos.y + ACaret.Height};
  HDC dc = GetDC(hwnd);
  if (dc) {
    invert_rect(dc, r);
    ReleaseDC(hwnd, dc);
  }
}

// Turns the caret's drawing on or off.
void set_drawn(bool AOn) {
  CaretState& caret = current_thread().Caret;
  // Inverting twice for the same state would erase what should show, so equal requests are
  // dropped.
  if (!caret.Hwnd || caret.On == AOn) return;
  caret.On = AOn;
  draw_caret(caret);
}

void blink() {
  CaretState& caret = current_thread().Caret;
  if (!caret.Hwnd || caret.HideCount > 0) return;
  set_drawn(!caret.On);
}

void restart_blink() {
  CaretState& caret = current_thread().Caret;
  // A blink time of 0xFFFFFFFF starts no timer, which leaves the caret steady.
  if (caret.Hwnd && caret.HideCount == 0 && g_blink_time != 0xFFFFFFFF)
    set_internal_timer(caret.Hwnd, kCaretTimerId, g_blink_time, blink);
}

} // namespace

void caret_hide_for_paint(HWND AWnd) {
  CaretState& caret = current_thread().Caret;
  // HideCount is left alone, so caret_show_after_paint can tell a caret hidden by the program from
  // one hidden for painting.
  if (caret.Hwnd == AWnd) set_drawn(false);
}

void caret_show_after_paint(HWND AWnd) {
  CaretState& caret = current_thread().Caret;
  if (caret.Hwnd == AWnd && caret.HideCount == 0) {
    set_drawn(true);
    restart_blink();
  }
}

void caret_window_gone(HWND AWnd) {
  if (current_thread().Caret.Hwnd == AWnd) DestroyCaret();
}

} // namespace kx::win::detail

using namespace kx::win::detail;

BOOL CreateCaret(HWND AWnd, HBITMAP ABitmap, int AWidth, int AHeight) {
  if (!get_window(AWnd)) return FALSE;
  DestroyCaret();
  CaretState& caret = current_thread().Caret;
  caret.Hwnd = AWnd;
  caret.Bitmap = ABitmap;
  caret.Width = AWidth > 0 ? AWidth : GetSystemMetrics(SM_CXBORDER);
  caret.Height = AHeight > 0 ? AHeight : GetSystemMetrics(SM_CYBORDER);
  caret.Pos = POINT{0, 0};
  // A new caret starts hidden and needs one ShowCaret to appear.
  caret.HideCount = 1;
  caret.On = false;
  return TRUE;
}

BOOL DestroyCaret() {
  CaretState& caret = current_thread().Caret;
  if (!caret.Hwnd) return FALSE;
  // Must precede the reset below, since erasing needs the old window, position and size.
  set_drawn(false);
  kill_internal_timer(caret.Hwnd, kCaretTimerId);
  caret = CaretState{};
  return TRUE;
}

BOOL ShowCaret(HWND AWnd) {
  CaretState& caret = current_thread().Caret;
  if (!caret.Hwnd || (AWnd && AWnd != caret.Hwnd) || caret.HideCount == 0) return FALSE;
  // Hides add up: after two HideCaret calls, the second ShowCaret brings the caret back.
  if (--caret.HideCount == 0) {
    set_drawn(true);
    restart_blink();
  }
  return TRUE;
}

BOOL HideCaret(HWND AWnd) {
  CaretState& caret = current_thread().Caret;
  if (!caret.Hwnd || (AWnd && AWnd != caret.Hwnd)) return FALSE;
  if (caret.HideCount++ == 0) {
    set_drawn(false);
    kill_internal_timer(caret.Hwnd, kCaretTimerId);
  }
  return TRUE;
}

BOOL SetCaretPos(int X, int Y) {
  CaretState& caret = current_thread().Caret;
  if (!caret.Hwnd) return FALSE;
  if (caret.Pos.x == X && caret.Pos.y == Y) return TRUE;
  bool was_on = caret.On;
  // Erased at the old position before Pos changes; otherwise the inverted pixels would stay
  // behind.
  set_drawn(false);
  caret.Pos = POINT{X, Y};
  if (was_on || caret.HideCount == 0) {
    set_drawn(caret.HideCount == 0);
    restart_blink();
  }
  return TRUE;
}

BOOL GetCaretPos(LPPOINT APoint) {
  CaretState& caret = current_thread().Caret;
  if (!APoint || !caret.Hwnd) return FALSE;
  *APoint = caret.Pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return g_blink_time; }

BOOL SetCaretBlinkTime(UINT AMilliseconds) {
  g_blink_time = AMilliseconds;
  restart_blink();
  return TRUE;
}

