// Window regions, layered windows and AnimateWindow.

#include <algorithm>

#include "platform/win/display.h"
#include "platform/win/gdibridge.h"
#include "platform/win/clock.h"
#include "platform/win/internal.h"

using namespace kx::win;
using namespace kx::win::detail;

// Gives windows a shape, blends them as layers and animates them in or out. The shape and layer
// settings are stored in the window record under state_lock, and for top-level windows also handed
// to the display, which applies them. A child's shape is instead handled by repainting the parent
// where the child no longer covers it. UpdateLayeredWindow supplies a finished picture, while
// SetLayeredWindowAttributes goes back to ordinary painting. AnimateWindow builds on the rest:
// each frame sets a new alpha or a new region, and the earlier settings are put back at the end.
int SetWindowRgn(HWND AWnd, HRGN ARegion, BOOL ARedraw) {
  auto window = get_window(AWnd);
  if (!window) return 0;
  const pixman_region32_t* data = ARegion ? region_data(ARegion) : nullptr;
  // A bad region handle changes nothing and stays with the caller.
  if (ARegion && !data) return 0;
  bool top;
  Region exposed; // what the new shape uncovers, in the window's coordinates
  {
    StateGuard guard(state_lock());
    const RECT whole{0, 0, rect_width(window->Rect), rect_height(window->Rect)};
    // exposed starts as what the window covered so far and then loses the new shape. A 100 x 80
    // window without a shape that gets {0,0,50,80} exposes its right half. Removing a shape
    // exposes nothing, as the window then covers its whole rectangle.
    if (window->Shape) {
      exposed = *window->Shape;
      exposed.Intersect(whole);
    } else {
      exposed.Set(whole);
    }
    // Built while the caller's region still exists, since the handle is deleted further down.
    if (data)
      window->Shape = std::make_unique<Region>(data);
    else
      window->Shape.reset();
    top = window->IsTopLevel();
    if (window->Shape)
      exposed.Subtract(*window->Shape);
    else
      exposed.Clear();
  }
  // The window owns the region from now on.
  if (ARegion) region_delete(ARegion);
  if (top) CurrentDisplay().WindowRegion(AWnd, window->Shape ? window->Shape->Data() : nullptr);
  set_window_pos(AWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                     (ARedraw ? 0 : SWP_NOREDRAW));
  if (ARedraw) {
    RedrawWindow(AWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // The parent shows again where a child's region no longer covers it.
    StateGuard guard(state_lock());
    Window* parent = window->Parent;
    // A top-level window has no parent surface to repair, and a hidden child covered nothing.
    if (!top && !window->Dead && parent && !parent->IsMessageRoot && (window->Style & WS_VISIBLE) &&
        !exposed.Empty()) {
      const RECT client = client_rect_in_window(parent);
      // Moves the region from the child's coordinates to the parent's: with Rect.left 10 and
      // client.left 4 it shifts right by 14.
      exposed.Offset(window->Rect.left + client.left, window->Rect.top + client.top);
      redraw_window(parent, &exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
  }
  return 1;
}

int GetWindowRgn(HWND AWnd, HRGN ARegion) {
  auto window = get_window(AWnd);
  if (!window || !ARegion) return 0;
  StateGuard guard(state_lock());
  if (!window->Shape) return 0;
  // Fills the caller's region, so the window keeps its own. The result is the region type, or 0
  // when there is no shape, which AnimateWindow tests as ERROR.
  if (!region_assign(ARegion, window->Shape->Data())) return 0;
  return window->Shape->Type();
}

BOOL SetLayeredWindowAttributes(HWND AWnd, COLORREF AKey, BYTE AAlpha, DWORD AFlags) {
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  {
    StateGuard guard(state_lock());
    if (!(window->ExStyle & WS_EX_LAYERED)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    window->Layered = true;
    // Ends the picture mode set by UpdateLayeredWindow, so the window paints itself again.
    window->LayeredPicture = false;
    window->LayeredKey = AKey;
    window->LayeredAlpha = AAlpha;
    window->LayeredFlags = AFlags;
  }
  if (window->IsTopLevel()) CurrentDisplay().WindowLayered(AWnd, true, AKey, AAlpha, AFlags);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND AWnd, COLORREF* AKey, BYTE* AAlpha, DWORD* AFlags) {
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  StateGuard guard(state_lock());
  if (!(window->ExStyle & WS_EX_LAYERED)) return FALSE;
  if (AKey) *AKey = window->LayeredKey;
  if (AAlpha) *AAlpha = window->LayeredAlpha;
  if (AFlags) *AFlags = window->LayeredFlags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND AWnd, HDC, POINT* ADstPoint, SIZE* ASize, HDC ASrcDC, POINT* ASrcPoint, COLORREF AKey,
                         BLENDFUNCTION* ABlend, DWORD AFlags) {
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  if (!(window->ExStyle & WS_EX_LAYERED) || !window->IsTopLevel()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT rect;
  GetWindowRect(AWnd, &rect);
  // A missing point or size becomes a flag that keeps the current value, so the zeros passed in
  // its place are ignored.
  UINT swp = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  if (!ADstPoint) swp |= SWP_NOMOVE;
  if (!ASize) swp |= SWP_NOSIZE;
  if (ADstPoint || ASize)
    SetWindowPos(AWnd, nullptr, ADstPoint ? ADstPoint->x : 0, ADstPoint ? ADstPoint->y : 0, ASize ? ASize->cx : 0,
                 ASize ? ASize->cy : 0, swp);
  // Read after the move, so w and h below are the new size.
  GetWindowRect(AWnd, &rect);
  int w = rect_width(rect), h = rect_height(rect);
  bool per_pixel = (AFlags & ULW_ALPHA) && ABlend && (ABlend->AlphaFormat & AC_SRC_ALPHA);
  // 255 means no extra fading, and is also used when the caller did not ask for alpha.
  BYTE constant = (AFlags & ULW_ALPHA) && ABlend ? ABlend->SourceConstantAlpha : 255;
  if (ASrcDC) {
    if (auto surface = TopLevelSurface(AWnd)) {
      // Straight into the window's picture: it is kept also while the window is hidden, so a
      // layered window is commonly given its picture before it is first shown.
      POINT src = ASrcPoint ? *ASrcPoint : POINT{0, 0};
      HDC dc = dc_create(surface, POINT{0, 0}, nullptr, AWnd, POINT{rect.left, rect.top});
      BitBlt(dc, 0, 0, w, h, ASrcDC, src.x, src.y, SRCCOPY);
      dc_delete(dc);
      StateGuard guard(state_lock());
      // The display blends premultiplied pixels: a constant alpha scales them all.
      for (int y = 0; y < std::min(h, surface->Height()); ++y)
        for (int x = 0; x < std::min(w, surface->Width()); ++x) {
          std::uint32_t& p = surface->Row(y)[x];
          // Without per-pixel alpha the source's top byte means nothing, so the pixel is made
          // opaque before any fading.
          if (!per_pixel) p |= 0xFF000000u;
          if (constant == 255) continue;
          auto scale = [&](int shift) { return ((p >> shift) & 0xFF) * constant / 255; };
          // Alpha and colours shrink together: with a constant of 128 a channel of 200 becomes
          // 100. All four parts are read from p before the result replaces it.
          p = (scale(24) << 24) | (scale(16) << 16) | (scale(8) << 8) | scale(0);
        }
    }
  }
  DWORD flags = (AFlags & ULW_COLORKEY) ? LWA_COLORKEY : 0;
  {
    StateGuard guard(state_lock());
    window->Layered = true;
    window->LayeredKey = AKey;
    // The constant alpha is already multiplied into the pixels; passing it on would fade the
    // window twice.
    window->LayeredAlpha = 255;
    window->LayeredFlags = flags;
    // From now on the picture is what shows: the window is not asked to paint.
    window->LayeredPicture = true;
    // Drops paint work still pending, which would otherwise draw over the supplied picture.
    window->Update.Clear();
    window->NeedErase = false;
    window->NeedNcPaint = false;
    window->InternalPaint = false;
  }
  CurrentDisplay().WindowLayered(AWnd, true, AKey, 255, flags);
  Region all(RECT{0, 0, w, h});
  present(window.get(), all);
  return TRUE;
}

namespace {

constexpr UINT kAnimationStep = 10;

// The part of a window of size W x H that a reveal shows at AFraction (0 to 1).
RECT reveal(DWORD AFlags, int W, int H, double AFraction) {
  // Rounded to the nearest pixel, so 0 gives an empty part and 1 the full size.
  int dw = static_cast<int>(W * AFraction + 0.5), dh = static_cast<int>(H * AFraction + 0.5);
  // Grows from the middle: a width of 100 at 0.25 shows 37 to 62.
  if (AFlags & AW_CENTER) return RECT{(W - dw) / 2, (H - dh) / 2, (W - dw) / 2 + dw, (H - dh) / 2 + dh};
  // An axis with no direction flag stays full; one flag on each axis reveals from a corner.
  RECT r{0, 0, W, H};
  if (AFlags & AW_HOR_POSITIVE) r.right = dw;
  // Keeps the right edge fixed: a width of 100 at 0.3 shows 70 to 100.
  if (AFlags & AW_HOR_NEGATIVE) r.left = W - dw;
  if (AFlags & AW_VER_POSITIVE) r.bottom = dh;
  if (AFlags & AW_VER_NEGATIVE) r.top = H - dh;
  return r;
}

} // namespace

BOOL AnimateWindow(HWND AWnd, DWORD ATime, DWORD AFlags) {
  if (!IsWindow(AWnd)) return FALSE;
  bool hide = (AFlags & AW_HIDE) != 0;
  bool visible = IsWindowVisible(AWnd) != 0;
  // Only a visible window can be hidden and only a hidden one shown.
  if (hide != visible) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool blend = (AFlags & AW_BLEND) != 0;
  DWORD directions = AFlags & (AW_CENTER | AW_HOR_POSITIVE | AW_HOR_NEGATIVE | AW_VER_POSITIVE | AW_VER_NEGATIVE);
  if (!blend && !directions) {
    ShowWindow(AWnd, hide ? SW_HIDE : ((AFlags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA));
    return TRUE;
  }
  RECT rect;
  GetWindowRect(AWnd, &rect);
  int w = rect_width(rect), h = rect_height(rect);
  DWORD ex = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_EXSTYLE));
  COLORREF key = 0;
  BYTE alpha = 255;
  DWORD layered_flags = 0;
  bool was_layered = (ex & WS_EX_LAYERED) && GetLayeredWindowAttributes(AWnd, &key, &alpha, &layered_flags);
  HRGN saved_region = CreateRectRgn(0, 0, 0, 0);
  bool had_region = GetWindowRgn(AWnd, saved_region) != ERROR;
  // A null saved_region later means "no shape" when it is passed back to SetWindowRgn.
  if (!had_region) {
    DeleteObject(saved_region);
    saved_region = nullptr;
  }
  // SetLayeredWindowAttributes refuses windows without this style, so every blend frame depends on
  // it.
  if (blend && !(ex & WS_EX_LAYERED)) SetWindowLongW(AWnd, GWL_EXSTYLE, static_cast<LONG>(ex | WS_EX_LAYERED));
  auto frame = [&](double AShown) {
    if (blend) {
      // Scales towards the window's own alpha if it had one: half way is 128 for a full 255 and
      // 100 for 200. A colour key in use stays active.
      SetLayeredWindowAttributes(AWnd, key, static_cast<BYTE>(AShown * (was_layered ? alpha : 255) + 0.5),
                                 LWA_ALPHA | (layered_flags & LWA_COLORKEY));
    } else {
      RECT part = reveal(directions, w, h, AShown);
      SetWindowRgn(AWnd, CreateRectRgn(part.left, part.top, part.right, part.bottom), TRUE);
    }
  };
  if (!hide) {
    // The empty frame is set before the window is shown, otherwise it would flash up complete.
    frame(0);
    ShowWindow(AWnd, (AFlags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
    UpdateWindow(AWnd);
  }
  ULONGLONG start = ClockMilliseconds();
  for (;;) {
    ULONGLONG elapsed = ClockMilliseconds() - start;
    // A duration of 0 goes straight to the final frame and avoids the division. With ATime 50, 20
    // ms in gives 0.4.
    double done = ATime ? std::min(1.0, static_cast<double>(elapsed) / ATime) : 1.0;
    frame(hide ? 1.0 - done : done);
    // Checked on every turn because a message handled below may destroy the window.
    if (done >= 1.0 || !IsWindow(AWnd)) break;
    // The animation blocks its caller as on the platform; paint and sent messages still flow.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
    if (IsManualClock())
      AdvanceClock(kAnimationStep);
    else
      Sleep(kAnimationStep);
  }
  if (!IsWindow(AWnd)) return FALSE;
  // Hidden before alpha and shape are restored, so the complete window does not reappear for a
  // moment.
  if (hide) ShowWindow(AWnd, SW_HIDE);
  if (blend) {
    if (was_layered)
      SetLayeredWindowAttributes(AWnd, key, alpha, layered_flags);
    else
      SetWindowLongW(AWnd, GWL_EXSTYLE, static_cast<LONG>(ex));
  }
  // Hands the saved region back, and with it the ownership; the regions made for the frames were
  // taken over in the same way.
  if (directions) SetWindowRgn(AWnd, saved_region, TRUE);
  if (!hide) RedrawWindow(AWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return TRUE;
}
