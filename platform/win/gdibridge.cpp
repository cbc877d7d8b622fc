// The drawing layer's contract as the window system uses it.

#include "platform/win/gdibridge.h"

#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

namespace kx::win::detail {

// Hands the window system's drawing needs on to the gdi functions, mostly in one-line calls. A
// device context gets its origin and visible region in one call and its screen origin in a second,
// both at creation and on update. Two functions do more: region_assign goes through a temporary
// region, and draw_standard_frame paints from the outside in, shrinking one rectangle as each
// layer is done.
bool gdi_available() { return true; }

HDC dc_create(std::shared_ptr<gdi::Surface> ASurface, POINT AOrigin, const pixman_region32_t* AVisible,
              HWND AWnd, POINT AScreenOrigin) {
  HDC dc = gdi::CreateSurfaceDC(std::move(ASurface), AOrigin, AVisible, AWnd);
  // A failed creation leaves dc null; it goes back to the caller as it is, with no origin set.
  if (dc) gdi::SetSurfaceDCScreenOrigin(dc, AScreenOrigin);
  return dc;
}

void dc_set_visible(HDC ADC, POINT AOrigin, const pixman_region32_t* AVisible, POINT AScreenOrigin) {
  gdi::SetSurfaceDCVisible(ADC, AOrigin, AVisible);
  gdi::SetSurfaceDCScreenOrigin(ADC, AScreenOrigin);
}

bool dc_delete(HDC ADC) { return gdi::DeleteSurfaceDC(ADC); }
HWND dc_window(HDC ADC) { return gdi::SurfaceDCWindow(ADC); }
const pixman_region32_t* region_data(HRGN ARegion) { return ARegion ? gdi::RegionData(ARegion) : nullptr; }
HRGN region_create(const pixman_region32_t* AData) { return gdi::CreateRegionFromData(AData); }

// The handle ATarget stays the same and only its contents are replaced. An empty result is
// NULLREGION, not ERROR, so assigning empty data still counts as success.
bool region_assign(HRGN ATarget, const pixman_region32_t* AData) {
  HRGN source = gdi::CreateRegionFromData(AData);
  if (!source) return false;
  bool done = CombineRgn(ATarget, source, nullptr, RGN_COPY) != ERROR;
  DeleteObject(source);
  return done;
}

void region_delete(HRGN ARegion) { DeleteObject(ARegion); }

void fill_background(HDC ADC, const RECT& ARect, HBRUSH ABrush) {
  if (ADC) FillRect(ADC, &ARect, ABrush);
}

void invert_rect(HDC ADC, const RECT& ARect) {
  if (ADC) InvertRect(ADC, &ARect);
}

void set_screen_size(int AWidth, int AHeight) { gdi::SetScreenSize(AWidth, AHeight); }

void draw_standard_frame(HDC ADC, const RECT& AWindowRect, DWORD AStyle, DWORD AExStyle, bool AActive) {
  RECT r = AWindowRect;
  if (AStyle & WS_THICKFRAME) {
    DrawEdge(ADC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The raised edge has already used two pixels, hence the start at 2: with SM_CXFRAME at 4, two
    // more rings follow.
    for (int i = 2; i < GetSystemMetrics(SM_CXFRAME); ++i) {
      FrameRect(ADC, &r, GetSysColorBrush(AActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
      InflateRect(&r, -1, -1);
    }
  } else if ((AStyle & WS_DLGFRAME) || (AExStyle & WS_EX_DLGMODALFRAME)) {
    DrawEdge(ADC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameRect(ADC, &r, GetSysColorBrush(COLOR_BTNFACE));
    InflateRect(&r, -1, -1);
  } else if (AStyle & WS_BORDER) {
    FrameRect(ADC, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a plain non-zero test would also match a
  // window that has only a border.
  if ((AStyle & WS_CAPTION) == WS_CAPTION) {
    bool tool = AExStyle & WS_EX_TOOLWINDOW;
    int height = tool ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION) - 1;
    RECT caption{r.left, r.top, r.right, r.top + height - 1};
    FillRect(ADC, &caption, GetSysColorBrush(AActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT line{r.left, caption.bottom, r.right, caption.bottom + 1};
    FillRect(ADC, &line, GetSysColorBrush(COLOR_BTNFACE));
    if (AStyle & WS_SYSMENU) {
      // Caption buttons from the right: close, then maximize and minimize.
      int size = height - 5;
      // With height 19 the caption fill is 18 high and size is 14: the button is 16 wide and 14
      // high, two pixels in from the top and right.
      RECT button{caption.right - 2 - size - 2, caption.top + 2, caption.right - 2, caption.top + 2 + size};
      DrawFrameControl(ADC, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE);
      if (AStyle & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        // The button is size + 2 wide, so this step leaves a two-pixel gap beside close; the next
        // step of size + 2 puts minimize right against maximize.
        OffsetRect(&button, -(size + 4), 0);
        DrawFrameControl(ADC, &button, DFC_CAPTION,
                         ((AStyle & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                             ((AStyle & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
        OffsetRect(&button, -(size + 2), 0);
        DrawFrameControl(ADC, &button, DFC_CAPTION,
                         DFCS_CAPTIONMIN | ((AStyle & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
      }
    }
    r.top += height;
  }
  // The caption is already cut off r, so the edges enclose only what lies below it.
  if (AExStyle & WS_EX_CLIENTEDGE) DrawEdge(ADC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (AExStyle & WS_EX_STATICEDGE) DrawEdge(ADC, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  // The corner between two scroll bars.
  if ((AStyle & WS_VSCROLL) && (AStyle & WS_HSCROLL)) {
    RECT corner{r.right - GetSystemMetrics(SM_CXVSCROLL), r.bottom - GetSystemMetrics(SM_CYHSCROLL), r.right,
                r.bottom};
    FillRect(ADC, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

} // namespace kx::win::detail
