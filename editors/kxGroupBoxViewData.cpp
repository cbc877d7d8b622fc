// The group box's layout: the frame runs through the middle of the caption's line, the children
// keep clear of the caption, and the caption lies in one of thirteen places (classic), aligned in
// a panel, or in a strip of its own in a skin.

#include "editors/kxGroupBox.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/wingdi_text.h"

namespace {

bool is_vertical_side(TkxGroupBoxCaptionPosition APosition) {
  return APosition == kxgpLeft || APosition == kxgpRight;
}

// Hands back a reference into AExtent, so callers can both read and assign the one margin on the
// caption's side. Any position other than bottom, left or right falls to Top; the two callers
// return early for alCenterCenter, whose caption has no side to reserve.
LONG& side_extent(TRect& AExtent, TkxGroupBoxCaptionPosition APosition) {
  switch (APosition) {
  case kxgpBottom:
    return AExtent.Bottom;
  case kxgpLeft:
    return AExtent.Left;
  case kxgpRight:
    return AExtent.Right;
  default:
    return AExtent.Top;
  }
}

// DT_CALCRECT draws nothing and only resizes r. With DT_SINGLELINE the right edge moves to the end
// of the text, so a starting width of 1 is enough; with DT_WORDBREAK AWidth is where the lines
// break and the height grows. The result depends on the font selected in ACanvas, which must
// therefore be set first.
TSize measure_caption(TkxCanvas* ACanvas, const String& AText, UINT AFlags, int AWidth) {
  RECT r{0, 0, AWidth, 1};
  DrawTextW(ACanvas->GetHandle(), AText.c_str(), static_cast<int>(AText.size()), &r, AFlags | DT_CALCRECT);
  return {r.right - r.left, r.bottom - r.top};
}

// ASize placed inside ABounds as the DrawText alignment flags say.
TRect align_in(const TRect& ABounds, const TSize& ASize, UINT AFlags) {
  // DT_LEFT and DT_TOP are zero and cannot be tested for, so left and top are the starting values.
  // An ASize larger than ABounds sticks out: 120 centred in 0..100 gives -10..110, which is why
  // text places are passed through intersected afterwards.
  int x = ABounds.Left, y = ABounds.Top;
  if (AFlags & DT_CENTER)
    x = ABounds.Left + (ABounds.Width() - ASize.cx) / 2;
  else if (AFlags & DT_RIGHT)
    x = ABounds.Right - ASize.cx;
  if (AFlags & DT_VCENTER)
    y = ABounds.Top + (ABounds.Height() - ASize.cy) / 2;
  else if (AFlags & DT_BOTTOM)
    y = ABounds.Bottom - ASize.cy;
  return {x, y, x + ASize.cx, y + ASize.cy};
}

TRect intersected(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  // Rectangles that do not meet would come out with negative extents; they collapse to zero size
  // instead. Spans 0..10 and 20..30 give left 20 and right 10, and the right edge is then set to
  // 20.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

} // namespace

KX_CLASS_INFO(TkxGroupBoxViewData) {}

// Null when the edit is missing or of another class. The three caption methods use the result
// unchecked, because CalculateButtonsViewInfo has already returned in that case.
TkxCustomGroupBox* TkxGroupBoxViewData::GroupBox() const { return dynamic_cast<TkxCustomGroupBox*>(FEdit); }

bool TkxGroupBoxViewData::IsPanel() const { return GroupBox() && GroupBox()->IsPanel(); }

bool TkxGroupBoxViewData::IsSkinned() { return FStyle->GetLookAndFeel()->GetSkinPainter() != nullptr; }

UINT TkxGroupBoxViewData::PanelTextFlags(TkxCaptionAlignment AAlignment, bool AWordWrap) {
  // The alignment is read twice, here for the horizontal flag and below for the vertical one, so
  // alLeftBottom ends as DT_LEFT with DT_BOTTOM.
  UINT result = DT_LEFT;
  switch (AAlignment) {
  case alTopCenter:
  case alBottomCenter:
  case alCenterCenter:
    result = DT_CENTER;
    break;
  case alTopRight:
  case alBottomRight:
  case alRightTop:
  case alRightCenter:
  case alRightBottom:
    result = DT_RIGHT;
    break;
  default:
    break;
  }
  switch (AAlignment) {
  case alBottomLeft:
  case alBottomCenter:
  case alBottomRight:
  case alLeftBottom:
  case alRightBottom:
    result |= DT_BOTTOM;
    break;
  case alLeftCenter:
  case alRightCenter:
  case alCenterCenter:
    result |= DT_VCENTER;
    break;
  default:
    result |= DT_TOP;
    break;
  }
  // DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE. A wrapped caption
  // gets its vertical place from align_in, through TextRect, and not from these flags.
  return result | (AWordWrap ? DT_WORDBREAK : DT_SINGLELINE);
}

// Only a container that would have one, a panel or a caption at the top or the left, and neither
// native nor skinned.
bool TkxGroupBoxViewData::HasShadow() {
  if (!inherited::HasShadow() || NativeStyle || IsSkinned()) return false;
  TkxCustomGroupBox* box = GroupBox();
  if (!box) return true;
  const TkxGroupBoxCaptionPosition side = box->GetCaptionPosition();
  return box->IsPanel() || side == kxgpTop || side == kxgpLeft;
}

// With its caption outside the client area the view covers the client area only, in its coordinates:
// the caption's strip lies outside the bounds.
void TkxGroupBoxViewData::Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                    TkxMouseButton Button, TShiftState Shift,
                                    TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  TRect bounds = ABounds;
  TkxCustomGroupBox* box = GroupBox();
  // GetClientRect needs an existing window, so HandleAllocated is tested before the caption
  // question. Before the window exists the bounds stay as they were passed.
  if (!FIsInplace && box && box->HandleAllocated() && box->UsesNonClientCaption()) {
    RECT client;
    GetClientRect(box->GetHandle(), &client);
    // The origin of ABounds is kept and only the size is replaced. A window of 200 by 100 with a
    // caption strip of 20 at the top has a client of 200 by 80, so 0,0,200,100 becomes 0,0,200,80.
    bounds.Right = bounds.Left + (client.right - client.left);
    bounds.Bottom = bounds.Top + (client.bottom - client.top);
  }
  inherited::Calculate(ACanvas, bounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
}

void TkxGroupBoxViewData::GetBorderExtent(TRect& R) {
  inherited::GetBorderExtent(R);
  TkxCustomGroupBox* box = GroupBox();
  // Panels and centred captions keep the inherited extents, since their frame does not run through
  // the caption.
  if (FIsInplace || !box || box->IsPanel() || box->GetAlignment() == alCenterCenter) return;
  const TkxGroupBoxCaptionPosition side = box->GetCaptionPosition();
  // The inherited margin on this side is replaced, not added to. Half a text line puts the frame
  // through the middle of the caption: a text height of 16 gives 9 at the top or bottom and 8 at
  // the left or right.
  side_extent(R, side) = kxFontTextHeight(box->GetCaptionFont()) / 2 + (is_vertical_side(side) ? 0 : 1);
}

void TkxGroupBoxViewData::GetClientExtent(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& R) {
  inherited::GetClientExtent(ACanvas, AViewInfo, R);
  TkxCustomGroupBox* box = GroupBox();
  if (FIsInplace || !box) return;
  const TkxGroupBoxCaptionPosition side = box->GetCaptionPosition();
  const bool skinned = IsSkinned();
  if (skinned) {
    TkxCustomLookAndFeelPainter* painter = FStyle->GetLookAndFeel()->GetPainter();
    const TRect margins =
        box->IsPanel() ? painter->PanelBorderSize() : painter->GroupBoxBorderSize(false, side);
    R = {R.Left + margins.Left, R.Top + margins.Top, R.Right + margins.Right, R.Bottom + margins.Bottom};
  }
  // For these two the caption takes no room from the children; in a skin the painter's margins
  // added above still count.
  if (box->IsPanel() || box->GetAlignment() == alCenterCenter) return;
  // CaptionRect must already hold this pass's caption, as set by CalculateButtonsViewInfo. An
  // empty caption in the classic look leaves it empty and the size at 0.
  const TRect caption = static_cast<TkxGroupBoxViewInfo*>(AViewInfo)->CaptionRect;
  int size = is_vertical_side(side) ? caption.Width() : caption.Height();
  // The part of the caption outside the client area takes no room in it.
  if (box->UsesNonClientCaption()) {
    // The skin layout makes the caption's rectangle longer by this offset, so it is taken off
    // again: a rectangle 20 high with a top offset of 4 counts as 16.
    TRect offsets = box->GetSkinCaptionOffsets();
    size -= side_extent(offsets, side);
  }
  side_extent(R, side) = size + R.Top + (skinned ? 0 : 3);
}

void TkxGroupBoxViewData::CalculateButtonsViewInfo(TkxCanvas* ACanvas, const TRect& AEditBounds,
                                                   const TPoint& P, TkxMouseButton Button, TShiftState Shift,
                                                   TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  inherited::CalculateButtonsViewInfo(ACanvas, AEditBounds, P, Button, Shift, AViewInfo, AIsMouseEvent);
  auto* viewInfo = static_cast<TkxGroupBoxViewInfo*>(AViewInfo);
  // Both rectangles are cleared before any early return, so that an in-place edit or an empty
  // caption does not keep those of an earlier pass. Painting takes an empty CaptionRect for no
  // caption.
  viewInfo->CaptionRect = {};
  viewInfo->TextRect = {};
  TkxCustomGroupBox* box = GroupBox();
  if (FIsInplace || !box) return;
  // The font has to be renewed and selected before the caption is measured; otherwise the
  // rectangles would fit the previous font.
  box->UpdateCaptionFont();
  ACanvas->SetFont(box->GetCaptionFont());
  // The panel question comes first, so a skinned panel is laid out as a panel and gets no caption
  // strip.
  if (box->IsPanel())
    CalculatePanelCaption(ACanvas, viewInfo);
  else if (IsSkinned())
    CalculateSkinCaption(ACanvas, viewInfo);
  else
    CalculateClassicCaption(ACanvas, viewInfo);
}

void TkxGroupBoxViewData::CalculateClassicCaption(TkxCanvas* ACanvas, TkxGroupBoxViewInfo* AViewInfo) {
  TkxCustomGroupBox* box = GroupBox();
  const String caption = box->GetText();
  if (caption.empty()) return;
  const TSize size = measure_caption(ACanvas, caption, DT_SINGLELINE, 1);
  // A shadow covers three pixels at the right and bottom, which centred and right-aligned captions
  // keep clear of. The cases for bottom and right captions partly leave s out, as HasShadow
  // refuses a shadow to boxes with such captions.
  const int s = AViewInfo->Shadow ? 3 : 0;
  const int W = AViewInfo->Bounds.Width(), H = AViewInfo->Bounds.Height(), w = size.cx, h = size.cy;
  TRect r;
  // The places are worked out as if the box began at 0,0 and are moved to Bounds afterwards. With
  // W 200, w 40 and no shadow, left is 8..48, centre 80..120 and right 152..192; with a shadow the
  // last is 149..189.
  switch (box->GetAlignment()) {
  case alTopLeft:
    r = {8, 0, 8 + w, h};
    break;
  case alTopCenter:
    r = {(W - s - w) / 2, 0, (W - s - w) / 2 + w, h};
    break;
  case alTopRight:
    r = {W - s - 8 - w, 0, W - s - 8, h};
    break;
  case alBottomLeft:
    r = {8, H - h, 8 + w, H};
    break;
  case alBottomCenter:
    r = {(W - s - w) / 2, H - h, (W - s - w) / 2 + w, H};
    break;
  case alBottomRight:
    r = {W - s - 8 - w, H - h, W - s - 8, H};
    break;
  case alCenterCenter:
    r = {(W - s - w) / 2, (H - s - h) / 2, (W - s - w) / 2 + w, (H - s - h) / 2 + h};
    break;
  // Turned captions are h wide; on the left they read upwards and take one pixel more.
  case alLeftTop:
    r = {0, 8, h, 9 + w};
    break;
  case alLeftCenter: {
    // Worked out from the bottom up, as the text starts there: H 100 and w 40 without a shadow
    // give bottom 70 and top 29, which is 41 pixels for the 40 of the text.
    const int bottom = H - s - (H - s - w) / 2;
    r = {0, bottom - w - 1, h, bottom};
    break;
  }
  case alLeftBottom:
    r = {0, H - s - 8 - w - 1, h, H - s - 8};
    break;
  case alRightTop:
    r = {W - h, 8, W, 8 + w};
    break;
  case alRightCenter:
    r = {W - h, (H - w) / 2, W, (H - w) / 2 + w};
    break;
  case alRightBottom:
    r = {W - h, H - 8 - w, W, H - 8};
    break;
  }
  r.Offset(AViewInfo->Bounds.Left, AViewInfo->Bounds.Top);
  AViewInfo->CaptionRect = r;
  AViewInfo->TextRect = r;
}

void TkxGroupBoxViewData::CalculatePanelCaption(TkxCanvas* ACanvas, TkxGroupBoxViewInfo* AViewInfo) {
  TkxCustomGroupBox* box = GroupBox();
  const TkxCaptionAlignment alignment = box->GetAlignment();
  TkxPanelStyle* panel = box->GetPanelStyle();
  // The qualified name picks the container's border style, of the type the width functions take;
  // plain BorderStyle is the edit's own, with the ebs values.
  const TkxContainerBorderStyle borderStyle = AViewInfo->TkxContainerViewInfo::BorderStyle;
  const int border = AViewInfo->Painter ? AViewInfo->Painter->GetContainerBorderWidth(borderStyle)
                                        : kxStandardContainerBorderWidth(borderStyle);
  const UINT flags = PanelTextFlags(alignment, panel->GetWordWrap());
  // The indent follows the caption on its side; on an axis where the caption is centred it is 2.
  const int horizontal = flags & DT_CENTER ? 2 : panel->GetCaptionIndent();
  const int vertical = flags & DT_VCENTER ? 2 : panel->GetCaptionIndent();
  // Each side starts with the border, and the indent is added only where the caption is held.
  // Border 1 and indent 5 with alTopLeft give 6 at the left and top and 1 at the right and bottom.
  TRect insets{border, border, border, border};
  switch (alignment) {
  case alTopLeft:
  case alBottomLeft:
  case alLeftTop:
  case alLeftCenter:
  case alLeftBottom:
    insets.Left += horizontal;
    break;
  case alTopRight:
  case alBottomRight:
  case alRightTop:
  case alRightCenter:
  case alRightBottom:
    insets.Right += horizontal;
    break;
  default:
    break;
  }
  // Top has no bit of its own, so it is recognised by the absence of both other vertical flags.
  if (flags & DT_BOTTOM)
    insets.Bottom += vertical;
  else if (!(flags & DT_VCENTER))
    insets.Top += vertical;
  TRect content = AViewInfo->Bounds;
  if (AViewInfo->Shadow) {
    content.Right -= 3;
    content.Bottom -= 3;
  }
  content = {content.Left + insets.Left, content.Top + insets.Top, content.Right - insets.Right,
             content.Bottom - insets.Bottom};
  const String caption = box->GetText();
  if (caption.empty()) return;
  // A panel narrower than its insets has a negative content width, and the measuring needs at
  // least one pixel.
  const TSize size = measure_caption(ACanvas, caption, flags, std::max(content.Width(), 1));
  // A caption larger than the content is cut to it, so the text never lies over the border.
  const TRect r = intersected(align_in(content, size, flags), content);
  AViewInfo->CaptionRect = r;
  AViewInfo->TextRect = r;
}

void TkxGroupBoxViewData::CalculateSkinCaption(TkxCanvas* ACanvas, TkxGroupBoxViewInfo* AViewInfo) {
  TkxCustomGroupBox* box = GroupBox();
  const TkxCaptionAlignment alignment = box->GetAlignment();
  const TkxGroupBoxCaptionPosition side = box->GetCaptionPosition();
  TkxCustomLookAndFeelPainter* painter = FStyle->GetLookAndFeel()->GetPainter();
  // The inherited half-line inset is dropped here, because a skinned caption stands in a strip of
  // its own and not on the frame.
  AViewInfo->BorderRect = AViewInfo->Bounds;
  TRect caption = AViewInfo->BorderRect;
  const String text = box->GetText();
  TSize size = text.empty() ? TSize{} : measure_caption(ACanvas, text, DT_SINGLELINE, 1);
  // The strip is at least one text row high even without text, so a box with an empty caption can
  // still have a non-empty CaptionRect at the top or bottom.
  size.cy = std::max<int>(size.cy, ACanvas->TextHeight(u"Wg"));
  // A turned caption is as wide as a row is high.
  const TSize turned{size.cy, size.cx};
  // A caption outside the client area starts at the window's edge, its tail beyond the client's.
  TRect offsets = box->UsesNonClientCaption() ? box->GetSkinCaptionOffsets() : TRect{};
  switch (side) {
  case kxgpTop:
    // The strip starts outside the client and ends one row inside it: client top 0, row 16 and
    // offset 4 give -4..16.
    caption.Top -= offsets.Top;
    caption.Bottom = caption.Top + size.cy + offsets.Top;
    break;
  case kxgpBottom:
    caption.Bottom += offsets.Bottom;
    caption.Top = caption.Bottom - size.cy - offsets.Bottom;
    break;
  case kxgpLeft:
    caption.Left -= offsets.Left;
    caption.Right = caption.Left + turned.cx + offsets.Left;
    break;
  case kxgpRight:
    caption.Right += offsets.Right;
    caption.Left = caption.Right - turned.cx - offsets.Right;
    break;
  default:
    caption = align_in(caption, size, DT_CENTER | DT_VCENTER);
    break;
  }
  // Only with the caption outside the client does the border begin at the strip's inner edge.
  // Otherwise BorderRect stays whole and SkinContentRect leaves the caption out when painting.
  if (box->UsesNonClientCaption()) switch (side) {
    case kxgpTop:
      AViewInfo->BorderRect.Top = caption.Bottom;
      break;
    case kxgpBottom:
      AViewInfo->BorderRect.Bottom = caption.Top;
      break;
    case kxgpLeft:
      AViewInfo->BorderRect.Left = caption.Right;
      break;
    case kxgpRight:
      AViewInfo->BorderRect.Right = caption.Left;
      break;
    default:
      break;
    }
  const TRect margins = painter->GroupBoxBorderSize(true, side);
  const TRect inner{caption.Left + margins.Left, caption.Top + margins.Top, caption.Right - margins.Right,
                    caption.Bottom - margins.Bottom};
  UINT flags = PanelTextFlags(alignment, false);
  if (is_vertical_side(side)) {
    // Along a side the caption's place runs top to bottom: its alignment picks the vertical one.
    flags = alignment == alLeftTop || alignment == alRightTop         ? DT_TOP | DT_CENTER
            : alignment == alLeftBottom || alignment == alRightBottom ? DT_BOTTOM | DT_CENTER
                                                                      : DT_VCENTER | DT_CENTER;
    // The measured width and height are swapped, since the text runs along the side.
    AViewInfo->TextRect = intersected(align_in(inner, turned, flags), inner);
  } else {
    // align_in tests DT_VCENTER before DT_BOTTOM, so adding it centres the text in the strip for
    // bottom captions too, whose flags carry DT_BOTTOM.
    AViewInfo->TextRect = intersected(align_in(inner, size, flags | DT_VCENTER), inner);
  }
  // The handler is given the strip's thickness, which is its width for a side caption. Only the
  // inner edge follows the answer: a top strip at 0..16 answered with 30 becomes 0..30.
  if (const auto& measure = box->GetOnMeasureCaptionHeight()) {
    int height = is_vertical_side(side) ? caption.Width() : caption.Height();
    // The handler may free the box, and its view with it: the calculation stops.
    const detail::component_watch alive(box);
    measure(box, painter, height);
    if (!alive.alive()) return;
    switch (side) {
    case kxgpTop:
      caption.Bottom = caption.Top + height;
      break;
    case kxgpBottom:
      caption.Top = caption.Bottom - height;
      break;
    case kxgpLeft:
      caption.Right = caption.Left + height;
      break;
    case kxgpRight:
      caption.Left = caption.Right - height;
      break;
    default:
      break;
    }
  }
  AViewInfo->CaptionRect = caption;
}
