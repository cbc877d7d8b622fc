// The graphics unit's window routines: invalidation, painting the image of a parent window (and
// its other children) under a control, and the visible size of the cursor.

#include <algorithm>
#include <vector>

#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxGDIPlusClasses.h"
#include "foundation/qxUxTheme.h"
#include "platform/win/winuser.h"

namespace {

// Parents whose image is being painted under a control; a parent's painting that asks for the
// same parent again gets nothing.
std::vector<TWinControl*>* painting_parents = nullptr;

TPoint window_top_left(HWND AWnd) {
  RECT r{};
  GetWindowRect(AWnd, &r);
  return {r.left, r.top};
}

// Where the client area starts inside the window rectangle.
TPoint client_offset(HWND AWnd) {
  POINT client{0, 0};
  ClientToScreen(AWnd, &client);
  TPoint window = window_top_left(AWnd);
  return {client.x - window.X, client.y - window.Y};
}

// A rectangle in AFrom's window coordinates as AFrom's window sees it in ATo's.
TRect translate_window_rect(HWND AFrom, HWND ATo, const TRect& R) {
  TPoint from = window_top_left(AFrom), to = window_top_left(ATo);
  TRect result = R;
  result.Offset(from.X - to.X, from.Y - to.Y);
  return result;
}

void move_origin(TkxCanvas* ACanvas, const TPoint& ADelta) {
  TPoint origin = ACanvas->GetWindowOrg();
  ACanvas->SetWindowOrg({origin.X - ADelta.X, origin.Y - ADelta.Y});
}

void paint_window_control(TWinControl* AControl, TkxCanvas* ACanvas, const TRect& R, const TPoint& AOrigin,
                          bool ANonClient, bool APaintChildren, TWinControl* AExcluded, bool AAskFill = false);

bool painting_parent(TWinControl* AControl) {
  return painting_parents &&
         std::find(painting_parents->begin(), painting_parents->end(), AControl) != painting_parents->end();
}

bool has_window_region(HWND AWnd) {
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(AWnd, shape);
  DeleteObject(shape);
  return kind == SIMPLEREGION || kind == COMPLEXREGION;
}

// The one opaque colour AControl's client print gives all of ABox (client coordinates), following
// windows that show their parent's image there up the chain, as their prints would paint it.
bool client_fill(TWinControl* AControl, TRect ABox, DWORD& AColor) {
  std::vector<TWinControl*> chain;
  for (TWinControl* window = AControl;;) {
    HWND handle = window->GetHandle();
    RECT client{};
    GetClientRect(handle, &client);
    if (ABox.Left < 0 || ABox.Top < 0 || ABox.Right > client.right || ABox.Bottom > client.bottom) return false;
    TkxClientFillQuery query{ABox, 0};
    const LRESULT answer = SendMessageW(handle, KXM_QUERYCLIENTFILL, 0, reinterpret_cast<LPARAM>(&query));
    if (answer == kxcfColor) {
      AColor = query.Color;
      return (AColor >> 24) == 0xFF;
    }
    if (answer != kxcfParent) return false;
    // The window paints its parent's image as a child would: a parent already being painted
    // leaves the pixels as they were.
    chain.push_back(window);
    TWinControl* parent = window->GetParent();
    if (!parent || painting_parent(parent) || std::find(chain.begin(), chain.end(), parent) != chain.end() ||
        parent->GetComponentState().Contains(csDestroying) || !parent->HandleAllocated() ||
        has_window_region(parent->GetHandle()))
      return false;
    POINT corner{ABox.Left, ABox.Top};
    MapWindowPoints(handle, parent->GetHandle(), &corner, 1);
    ABox = {corner.x, corner.y, corner.x + ABox.Width(), corner.y + ABox.Height()};
    window = parent;
  }
}

// Fills all the canvas lets through with AColor, as a skin's plain fill would.
void fill_clip(TkxCanvas* ACanvas, const TRect& ABox, DWORD AColor) {
  HDC dc = ACanvas->GetHandle();
  TqxGPCustomPaintCanvas* canvas = qxGPBeginPaint(dc, ABox);
  try {
    qxGPFillRectSolid(canvas->GetHandle(), ABox, AColor);
  } catch (...) {
    qxGPEndPaint(canvas);
    throw;
  }
  qxGPEndPaint(canvas);
}

// All that ACanvas lets through, in its logical coordinates; empty where it cannot tell.
TRect clip_box(TkxCanvas* ACanvas) {
  HDC dc = ACanvas->GetHandle();
  RECT box{};
  if (GetMapMode(dc) != MM_TEXT || GetGraphicsMode(dc) == GM_ADVANCED || GetClipBox(dc, &box) == ERROR) return {};
  return {box.left, box.top, box.right, box.bottom};
}

void paint_other_children(TWinControl* AParent, TkxCanvas* ACanvas, bool APaintChildren,
                          TWinControl* AExcluded) {
  HWND parent = AParent->GetHandle();
  // A child's print runs its paint handler, which may free the parent or the asker with its canvas.
  detail::component_watch alive(AParent), asker(AExcluded);
  for (int i = 0; alive.alive() && (!AExcluded || asker.alive()) && i < AParent->GetControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(AParent->GetControl(i));
    if (!child || !child->HandleAllocated() || child == AExcluded || !child->GetVisible()) continue;
    HWND handle = child->GetHandle();
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    TRect own{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    TRect mapped = translate_window_rect(handle, parent, own);
    if (ACanvas->RectVisible(mapped))
      paint_window_control(child, ACanvas, own, mapped.TopLeft(), true, APaintChildren, AExcluded);
  }
}

void print_window(HWND AWnd, TkxCanvas* ACanvas, bool ANonClient) {
  HDC dc = ACanvas->GetHandle();
  RECT window{}, client{};
  GetWindowRect(AWnd, &window);
  GetClientRect(AWnd, &client);
  int width = window.right - window.left, height = window.bottom - window.top;
  if (ANonClient && (width != client.right || height != client.bottom)) {
    TBitmap frame;
    frame.SetPixelFormat(pf32bit);
    frame.SetSize(width, height);
    SendMessageW(AWnd, WM_PRINT, reinterpret_cast<WPARAM>(frame.GetCanvas()->GetHandle()),
                 PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    SendMessageW(AWnd, WM_NCPAINT, 0, 0);
    BitBlt(dc, 0, 0, width, height, frame.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
  } else {
    SendMessageW(AWnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  }
}

// R is in the control's window coordinates; its top-left lands on AOrigin of the canvas. The print
// runs the control's paint handler, which may free it: its children went with it, and the one that
// asked for its parent's background (AExcluded) with the canvas it painted on, so nothing more is
// touched. The handler may also free the asker alone: its canvas went with it.
void paint_window_control(TWinControl* AControl, TkxCanvas* ACanvas, const TRect& R, const TPoint& AOrigin,
                          bool ANonClient, bool APaintChildren, TWinControl* AExcluded, bool AAskFill) {
  if (AControl->GetComponentState().Contains(csDestroying) || !AControl->HandleAllocated()) return;
  detail::component_watch alive(AControl);
  detail::component_watch asker(AExcluded);
  HWND handle = AControl->GetHandle();
  ACanvas->SaveDC();
  try {
    move_origin(ACanvas, {AOrigin.X - R.Left, AOrigin.Y - R.Top});
    ACanvas->SetClipRegion(NewObject<TkxRegion>(R), roIntersect);
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    int kind = GetWindowRgn(handle, shape);
    if (kind == SIMPLEREGION || kind == COMPLEXREGION)
      ACanvas->SetClipRegion(NewObject<TkxRegion>(shape), roIntersect);
    else
      DeleteObject(shape);
    if (ACanvas->RectVisible(R)) {
      TControlState state = AControl->GetControlState();
      AControl->SetControlState(state + csPaintCopy);
      ACanvas->SaveState();
      try {
        if (!ANonClient) move_origin(ACanvas, client_offset(handle));
        ACanvas->GetCanvas()->Lock();
        try {
          HDC dc = ACanvas->GetHandle();
          // A parent whose client shows one colour wherever the canvas lets through is filled with
          // it: printing it would give the same pixels.
          const TRect box = AAskFill && !ANonClient ? clip_box(ACanvas) : TRect();
          DWORD color = 0;
          if (!box.IsEmpty() && client_fill(AControl, box, color)) {
            fill_clip(ACanvas, box, color);
          } else {
            if (AControl->GetDoubleBuffered())
              SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
            print_window(handle, ACanvas, ANonClient);
          }
        } catch (...) {
          if (alive.alive()) ACanvas->GetCanvas()->Unlock();
          throw;
        }
        if (!alive.alive()) return;
        if (AExcluded && !asker.alive()) {
          AControl->SetControlState(state);
          return;
        }
        ACanvas->GetCanvas()->Unlock();
      } catch (...) {
        ACanvas->RestoreState();
        AControl->SetControlState(state);
        throw;
      }
      ACanvas->RestoreState();
      AControl->SetControlState(state);
      if (APaintChildren) paint_other_children(AControl, ACanvas, APaintChildren, AExcluded);
    }
  } catch (...) {
    ACanvas->RestoreDC();
    throw;
  }
  ACanvas->RestoreDC();
}

} // namespace

void kxInvalidateWindowRect(HWND AHandle, const TRect& R, bool AEraseBackground) {
  InvalidateRect(AHandle, R.AsRECT(), AEraseBackground);
}

void kxInvalidateWindow(HWND AHandle, bool AEraseBackground) {
  InvalidateRect(AHandle, nullptr, AEraseBackground);
}

void kxPaintParentBackgroundThemed(TWinControl* AControl, TkxCanvas* ACanvas, const TRect& R) {
  TWinControl* parent = AControl ? AControl->GetParent() : nullptr;
  if ((parent && parent->GetDoubleBuffered()) || !qxUxThemeBound())
    kxPaintParentBackground(AControl, ACanvas, R, false);
  else
    qxThemeDrawParentBackground(AControl->GetHandle(), ACanvas->GetHandle(), R.AsRECT());
}

void kxPaintParentBackground(TWinControl* AControl, TkxCanvas* ACanvas, const TRect& R, bool APaintChildren) {
  kxPaintParentBackgroundAt(AControl, ACanvas, R, R.TopLeft(), APaintChildren);
}

void kxPaintParentBackgroundAt(TWinControl* AControl, TkxCanvas* ACanvas, const TRect& R,
                               const TPoint& AOrigin, bool APaintChildren) {
  TWinControl* parent = AControl ? AControl->GetParent() : nullptr;
  if (!parent) return;
  if (painting_parent(parent)) return;
  if (!painting_parents) painting_parents = new std::vector<TWinControl*>;
  painting_parents->push_back(parent);
  struct leave_guard {
    TWinControl* Parent;
    ~leave_guard() {
      auto& list = *painting_parents;
      list.erase(std::find(list.begin(), list.end(), Parent));
      if (list.empty()) {
        delete painting_parents;
        painting_parents = nullptr;
      }
    }
  } guard{parent};
  TRect mapped = translate_window_rect(AControl->GetHandle(), parent->GetHandle(), R);
  paint_window_control(parent, ACanvas, mapped, AOrigin, false, APaintChildren, AControl, true);
}

bool kxWindowlessChildIn(TWinControl* AParent, const TRect& ABox) {
  for (int i = 0; i < AParent->GetControlCount(); ++i) {
    TControl* child = AParent->GetControl(i);
    TRect common;
    if (!dynamic_cast<TWinControl*>(child) && IntersectRect(common, child->GetBoundsRect(), ABox)) return true;
  }
  return false;
}

void kxCurrentCursorSize(TPoint& ASize) {
  ASize = {GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)};
  ICONINFO info{};
  if (!GetIconInfo(GetCursor(), &info)) return;
  BITMAP mask{};
  if (info.hbmMask && kxReadBitmapInfo(info.hbmMask, mask) && mask.bmBitsPixel == 1 && mask.bmWidth > 0) {
    const int width = mask.bmWidth, height = mask.bmHeight;
    const int rowBytes = (width + 31) / 32 * 4;
    const int half = width * rowBytes;
    struct {
      BITMAPINFOHEADER Header;
      RGBQUAD Colors[2];
    } dib{};
    dib.Header.biSize = sizeof(BITMAPINFOHEADER);
    dib.Header.biWidth = width;
    dib.Header.biHeight = height;
    dib.Header.biPlanes = 1;
    dib.Header.biBitCount = 1;
    std::vector<BYTE> bits(static_cast<std::size_t>(rowBytes) * height);
    HDC dc = CreateCompatibleDC(nullptr);
    bool read = GetDIBits(dc, info.hbmMask, 0, height, bits.data(), reinterpret_cast<BITMAPINFO*>(&dib),
                          DIB_RGB_COLORS) == height;
    DeleteDC(dc);
    if (read && static_cast<int>(bits.size()) >= half) {
      // Bytes from the first one that is not AValue to the end of the block.
      auto bytes_after = [&](int AFrom, BYTE AValue) {
        for (int i = AFrom; i < AFrom + half; ++i)
          if (bits[static_cast<std::size_t>(i)] != AValue) return AFrom + half - 1 - i;
        return 0;
      };
      // Rows run bottom-up: the last block is the AND mask's top half.
      const int andStart = static_cast<int>(bits.size()) - half;
      int count = bytes_after(andStart, 0xFF);
      if (count == 0 && height >= 2 * width) count = bytes_after(andStart - half, 0x00);
      ASize.Y = count / rowBytes - static_cast<int>(info.yHotspot);
    }
  }
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}
