// The drop-down pop-up's view info: its extents and its painting.

#include <algorithm>

#include "editors/kxContainerRoutines.h"
#include "editors/kxDropDownEdit.h"

namespace {

// Width in pixels of the strip at the right and bottom. GetBorderExtent adds it and Paint takes it
// off again, so both must use the same value.
constexpr int kPopupShadowSize = 3;

// The system panel lies on the side that holds the size grip. The extents and the panel's dividing
// line both ask here, so they cannot disagree.
bool popup_band_at_top(TqxCorner ACorner) { return ACorner == coTopLeft || ACorner == coTopRight; }

} // namespace

KX_CLASS_INFO(TkxCustomEditPopupWindowViewInfo) {}

// The handler may free the editor, and its pop-up with this view info: the caller looks before it
// goes on.
int TkxCustomEditPopupWindowViewInfo::GetBorderWidth() {
  if (FOnCustomDrawBorder) {
    detail::object_watch self(this);
    bool handled = false;
    int width = 0;
    // Only the width is asked for here, so the handler gets no canvas and an empty rectangle;
    // DrawBorder passes the real ones.
    FOnCustomDrawBorder(this, nullptr, TRect(), handled, width);
    if (handled || !self.alive()) return width;
  }
  return Painter ? Painter->GetEditPopupWindowBorderWidth(BorderStyle) : 0;
}

int TkxCustomEditPopupWindowViewInfo::GetClientEdgeWidth() {
  return ClientEdge && Painter ? Painter->GetEditPopupWindowClientEdgeWidth(BorderStyle) : 0;
}

int TkxCustomEditPopupWindowViewInfo::GetSysPanelHeight() {
  return std::max(MinSysPanelHeight, Painter ? Painter->PopupPanelSize() : 0);
}

// The order is left, top, right, bottom. With a border of 1, a client edge of 2, a shadow and a 20
// pixel panel at the bottom, the result is 3, 3, 6, 26. The call also stores SysPanelHeight.
TRect TkxCustomEditPopupWindowViewInfo::GetBorderExtent() {
  detail::object_watch self(this);
  const int border = GetBorderWidth();
  if (!self.alive()) return {};
  const int width = border + GetClientEdgeWidth();
  TRect r(width, width, width, width);
  if (Shadow) {
    r.Right += kPopupShadowSize;
    r.Bottom += kPopupShadowSize;
  }
  SysPanelHeight = SysPanelStyle ? GetSysPanelHeight() : 0;
  if (popup_band_at_top(SizeGripCorner))
    r.Top += SysPanelHeight;
  else
    r.Bottom += SysPanelHeight;
  return r;
}

TRect TkxCustomEditPopupWindowViewInfo::GetSysPanelBorders() const {
  // Only a native, single-bordered or skinned pop-up gets the line, one pixel wide on the panel's
  // side that faces the content.
  if (!NativeStyle && BorderStyle != epbsSingle && !UseSkins) return {};
  return popup_band_at_top(SizeGripCorner) ? TRect(0, 0, 0, 1) : TRect(0, 1, 0, 0);
}

// A border handler may free the editor, and its pop-up with this view info: weak links tell.
TkxCustomEditPopupWindowViewInfo::~TkxCustomEditPopupWindowViewInfo() { kxNilObjectLinks(this); }

void TkxCustomEditPopupWindowViewInfo::DrawBorder(TkxCanvas* ACanvas, TRect& R) {
  if (FOnCustomDrawBorder) {
    detail::object_watch self(this);
    bool handled = false;
    int width = 0;
    FOnCustomDrawBorder(this, ACanvas, R, handled, width);
    if (!self.alive()) return;
    if (handled) {
      R.Inflate(-width, -width);
      return;
    }
  }
  if (Painter) Painter->DrawEditPopupWindowBorder(ACanvas, R, BorderStyle, ClientEdge);
}

void TkxCustomEditPopupWindowViewInfo::Paint(TkxCanvas* ACanvas) {
  TRect r = Bounds;
  if (Shadow) {
    r.Right -= kPopupShadowSize;
    r.Bottom -= kPopupShadowSize;
    kxPaintContainerShadow(ACanvas, r);
  }
  detail::object_watch self(this);
  DrawBorder(ACanvas, r);
  // The border handler may have freed this object, so no member is read before this test.
  if (!self.alive() || !Painter) return;
  if (ClientEdge) {
    const int width = GetClientEdgeWidth();
    TRect edge = ClientRect;
    // ClientRect is grown back to the outer line of the edge; a second line, one pixel further in,
    // follows unless the style is flat and not native.
    edge.Inflate(width, width);
    ACanvas->DrawEdge(edge, true, true);
    if (NativeStyle || BorderStyle != epbsFlat) {
      edge.Inflate(-1, -1);
      ACanvas->DrawEdge(edge, true, false);
    }
  }
  if (SysPanelStyle)
    Painter->DrawPopupPanelBand(ACanvas, SysPanelBounds, SizeGripRect, CloseButtonRect, SizeGripCorner,
                                CloseButtonState, GetSysPanelBorders(), Painter->GetContainerBorderColor(false),
                                Sizeable, ShowCloseButton);
  Painter->DrawWindowContent(ACanvas, ClientRect);
}
