// Controls that paint themselves through a canvas: the control canvas, TCustomControl (windowed)
// and TGraphicControl (windowless, painted by its parent).

#include <algorithm>
#include <vector>

#include "platform/framework/Controls.h"

KX_CLASS_INFO(TControlCanvas) {}
KX_CLASS_INFO(TCustomControl) {}
KX_CLASS_INFO(TGraphicControl) { C.Message(WM_PAINT, &TGraphicControl::WMPaint); }
KX_CLASS_INFO(TCustomPanelBase) {}

// --- the control canvas ----------------------------------------------------------------------------------

namespace {
// Control canvases holding a window's DC; the cache of the platform is small, so the oldest are
// released when too many are held.
std::vector<TControlCanvas*>& canvas_list() {
  // Created on first use, so it exists whichever source file asks first. New canvases join at the
  // back, which makes the front the oldest.
  static std::vector<TControlCanvas*> list;
  return list;
}
constexpr std::size_t kMaxHeldCanvases = 16;
} // namespace

TControlCanvas::TControlCanvas() = default;

void TControlCanvas::FreeDeviceContexts() {
  // Walks a copy, because FreeHandle erases the canvas from the real list and would invalidate the
  // loop's iterator. Locked canvases are in the middle of drawing and keep their DC.
  auto list = canvas_list();
  for (TControlCanvas* canvas : list)
    if (canvas->GetLockCount() == 0) canvas->FreeHandle();
}

// Also takes this canvas off the list, which would otherwise keep a dangling pointer.
TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* AControl) {
  if (FControl == AControl) return;
  // The held DC belongs to the old control's window and may carry its origin and clipping, so it
  // can't serve the new one.
  FreeHandle();
  FControl = AControl;
}

void TControlCanvas::FreeHandle() {
  // A DC lent through SetHandle is not recorded in FDeviceContext, so it is left to its owner. One
  // fetched by CreateHandle is detached from the canvas before it goes back to the system.
  if (!FDeviceContext) return;
  std::erase(canvas_list(), this);
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (!FDeviceContext) {
    auto& list = canvas_list();
    // Each FreeHandle shortens the list, so the loop ends. If the oldest canvas is locked the
    // search stops there, and the list may grow past the limit.
    while (list.size() >= kMaxHeldCanvases) {
      TControlCanvas* oldest = list.front();
      if (oldest->GetLockCount() > 0) break;
      oldest->FreeHandle();
    }
    if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) {
      FWindowHandle = windowed->GetHandle();
      FDeviceContext = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    } else {
      TWinControl* parent = FControl->GetParent();
      if (!parent) return;
      FWindowHandle = parent->GetHandle();
      FDeviceContext = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
      // A windowless control draws in its own coordinates, clipped to its bounds.
      TRect bounds = FControl->GetBoundsRect();
      // The origin must move first, because the clip rectangle is given in the shifted
      // coordinates. For a 100 by 20 control at (30, 40), 0,0 falls on the parent's (30, 40) and
      // drawing is kept to 30..130 by 40..60.
      SetViewportOrgEx(FDeviceContext, bounds.Left, bounds.Top, nullptr);
      IntersectClipRect(FDeviceContext, 0, 0, bounds.Width(), bounds.Height());
    }
    if (!FDeviceContext) return;
    list.push_back(this);
  }
  SetHandle(FDeviceContext);
}

// --- TCustomControl ----------------------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  auto* canvas = NewObject<TControlCanvas>();
  canvas->SetControl(this);
  FCanvas = canvas;
}

TCustomControl::~TCustomControl() { FreeAndNil(FCanvas); }

// A handler raised while painting may free the control, and its canvas with it.
void TCustomControl::PaintWindow(HDC ADC) {
  detail::component_watch self(this);
  // The lock stops FreeDeviceContexts and the eviction in CreateHandle from taking the handle away
  // while Paint uses it.
  FCanvas->Lock();
  try {
    FCanvas->SetHandle(ADC);
    try {
      FControlState.Include(csCustomPaint);
      Paint();
      // Once the control is gone its canvas is too, so neither the state, the handle nor the lock
      // may be touched.
      if (!self.alive()) return;
      FControlState.Exclude(csCustomPaint);
    } catch (...) {
      if (self.alive()) {
        FControlState.Exclude(csCustomPaint);
        FCanvas->SetHandle(nullptr);
      }
      throw;
    }
    FCanvas->SetHandle(nullptr);
  } catch (...) {
    if (self.alive()) FCanvas->Unlock();
    throw;
  }
  FCanvas->Unlock();
}

// --- TGraphicControl ---------------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  auto* canvas = NewObject<TControlCanvas>();
  canvas->SetControl(this);
  FCanvas = canvas;
}

TGraphicControl::~TGraphicControl() { FreeAndNil(FCanvas); }

void TGraphicControl::WMPaint(TWMPaint& AMessage) {
  if (!AMessage.DC) return;
  FCanvas->Lock();
  try {
    FCanvas->SetHandle(AMessage.DC);
    try {
      Paint();
    } catch (...) {
      FCanvas->SetHandle(nullptr);
      throw;
    }
    // The DC belongs to the sender, so the canvas lets go of it before unlocking, here and after
    // an exception.
    FCanvas->SetHandle(nullptr);
  } catch (...) {
    FCanvas->Unlock();
    throw;
  }
  FCanvas->Unlock();
}

TCustomPanelBase::TCustomPanelBase(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,      csSetCaption, csOpaque,
                   csDoubleClicks,    csReplicatable, csParentBackground, csGestures};
  SetBounds(0, 0, 185, 41);
}
