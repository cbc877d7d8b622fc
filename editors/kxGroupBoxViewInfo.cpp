// The group box's painting: background, caption, frame and buttons, natively, in a skin or in
// the classic look.

#include "controls/kxLookAndFeelPaintersManager.h"
#include "editors/kxEditUtils.h"
#include "editors/kxGroupBox.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/wingdi_text.h"

namespace {

// Runs ADraw between SaveDC and RestoreDC, even when it throws, while AAlive tells the canvas lives.
template <class F, class A> void with_saved_dc(TkxCanvas* ACanvas, F ADraw, A AAlive) {
  ACanvas->SaveDC();
  try {
    ADraw();
  } catch (...) {
    if (AAlive()) ACanvas->RestoreDC();
    throw;
  }
  if (AAlive()) ACanvas->RestoreDC();
}
template <class F> void with_saved_dc(TkxCanvas* ACanvas, F ADraw) {
  with_saved_dc(ACanvas, ADraw, [] { return true; });
}

// Whether all that ACanvas lets through lies inside R, in plain pixel coordinates.
bool clip_within(TkxCanvas* ACanvas, const TRect& R) {
  // An empty R holds no pixels, so the answer is no even when nothing at all would be let through.
  if (R.IsEmpty()) return false;
  HDC dc = ACanvas->GetHandle();
  // GetClipBox answers in logical coordinates, which match pixels only without scaling or a world
  // transform. In doubt the answer is false, and the caller then paints more than it may need to.
  if (GetMapMode(dc) != MM_TEXT || GetGraphicsMode(dc) == GM_ADVANCED) return false;
  RECT box{};
  if (GetClipBox(dc, &box) == ERROR) return false;
  // The clip box encloses the whole clip region, so if the box fits, every visible pixel does. A
  // clip box of 20,20,60,40 lies within 5,20,195,95.
  return box.left >= R.Left && box.top >= R.Top && box.right <= R.Right && box.bottom <= R.Bottom;
}

} // namespace

KX_CLASS_INFO(TkxGroupBoxButtonViewInfo) {}

TRect TkxGroupBoxButtonViewInfo::GlyphBounds(const TRect& AContentRect, const TSize& ASize) const {
  // A glyph of 16 by 16 in content 100..140 across and 10..30 down lies at 100..116 for a left
  // button and at 124..140 for a right one, from 12 to 28 in both cases.
  const int left = Data.LeftAlignment ? AContentRect.Left : AContentRect.Right - ASize.cx;
  return ::Bounds(left, AContentRect.Top + (AContentRect.Height() - ASize.cy) / 2, ASize.cx, ASize.cy);
}
KX_CLASS_INFO(TkxGroupBoxViewInfo) {}

TkxEditButtonViewInfoClass TkxGroupBoxViewInfo::GetButtonViewInfoClass() {
  return TkxGroupBoxButtonViewInfo::StaticClass();
}

TkxCustomGroupBox* TkxGroupBoxViewInfo::GetGroupBox() const { return dynamic_cast<TkxCustomGroupBox*>(FEdit); }

void TkxGroupBoxViewInfo::Assign(TObject* ASource) {
  inherited::Assign(ASource);
  // A source of another class passes on only what the inherited Assign takes.
  if (auto* source = dynamic_cast<TkxGroupBoxViewInfo*>(ASource)) {
    Alignment = source->Alignment;
    CaptionRect = source->CaptionRect;
    TextRect = source->TextRect;
  }
}

void TkxGroupBoxViewInfo::Offset(int DX, int DY) {
  inherited::Offset(DX, DY);
  CaptionRect.Offset(DX, DY);
}

void TkxGroupBoxViewInfo::Paint(TkxCanvas* ACanvas) {
  TkxCustomGroupBox* box = GetGroupBox();
  // Without a group box there are no handlers to ask and no caption text, so the inherited
  // painting does the whole job.
  if (!box) {
    inherited::Paint(ACanvas);
    return;
  }
  if (IsInplace) {
    // The plain fill is needed only when DrawBackground reports that it drew nothing. An in-place
    // box shows neither caption nor frame.
    if (!DrawBackground(ACanvas)) ACanvas->FillRect(Bounds, GetBackgroundColor());
    return;
  }
  // The watch must exist before the handler runs. The handler is asked first and the box checked
  // after it, so that neither this view info nor the box is used once they may be gone.
  const detail::painted_edit_watch edit(box);
  if (box->NotifyCustomDraw() || !edit.alive()) return;
  inherited::Paint(ACanvas);
}

TRect TkxGroupBoxViewInfo::FrameBounds() {
  TkxCustomGroupBox* box = GetGroupBox();
  if (box && box->IsPanel()) {
    // The panel's frame lies inside the bounds, short of the three pixels the shadow takes at the
    // right and bottom.
    TRect r = Bounds;
    if (Shadow) {
      r.Right -= 3;
      r.Bottom -= 3;
    }
    return r;
  }
  const int width = kxStandardContainerBorderWidth(TkxContainerViewInfo::BorderStyle);
  // BorderRect is the area inside the border, so the frame is found by going outwards, on the
  // edges in use only. A BorderRect of 2,9,198,98 with width 2 and all four edges gives
  // 0,7,200,100.
  TRect r = BorderRect;
  if (Edges.Contains(bLeft)) r.Left -= width;
  if (Edges.Contains(bTop)) r.Top -= width;
  if (Edges.Contains(bRight)) r.Right += width;
  if (Edges.Contains(bBottom)) r.Bottom += width;
  return r;
}

// The custom drawing handlers may free the box: painting then stops.
void TkxGroupBoxViewInfo::PaintBackground(TkxCanvas* ACanvas) {
  TkxCustomGroupBox* box = GetGroupBox();
  const detail::painted_edit_watch edit(box);
  if (NativeStyle)
    DrawNativeBackground(ACanvas);
  else if (UseSkins)
    DrawSkinBackground(ACanvas);
  else
    DrawClassicBackground(ACanvas);
  if (!edit.alive()) return;
  // The saved state ends the exclusion of the caption made inside, so the buttons below are drawn
  // without it.
  with_saved_dc(
      ACanvas,
      [&] {
        DrawCaption(ACanvas);
        if (!edit.alive()) return;
        // The caption is drawn first and then cut out of the clipping, because the classic and
        // native frame line runs through its middle and would strike out the text. A panel needs
        // no gap, as its caption lies inside the frame.
        if (!box->IsPanel() && !CaptionRect.IsEmpty()) ACanvas->ExcludeClipRect(CaptionRect);
        DrawFrame(ACanvas, FrameBounds());
      },
      [&] { return edit.alive(); });
  if (edit.alive() && !ButtonsInfo.empty()) DrawButtons(ACanvas);
}

// The parent shows through only where the themed group box part lets it.
void TkxGroupBoxViewInfo::DrawNativeBackground(TkxCanvas* ACanvas) {
  TkxCustomGroupBox* box = GetGroupBox();
  if (box->IsPanel()) {
    Painter->DrawPanelBackground(ACanvas, box, FrameBounds());
    return;
  }
  HTHEME theme = qxThemeHandleFor(totButton);
  // Without a theme handle this is false, and the box is filled with its own colour.
  const bool seeThrough = theme && qxThemeIsPartiallyTransparent(theme, 4, Enabled ? 1 : 2);
  if (seeThrough && box->GetControlStyle().Contains(csParentBackground))
    kxPaintParentBackground(box, ACanvas, Bounds, false);
  else
    ACanvas->FillRect(Bounds, GetBackgroundColor());
}

void TkxGroupBoxViewInfo::DrawSkinBackground(TkxCanvas* ACanvas) {
  TkxCustomGroupBox* box = GetGroupBox();
  const detail::painted_edit_watch edit(box);
  // A handler that returns true has drawn the whole background, frame included, so nothing of the
  // skin follows. The caption is still drawn by PaintBackground.
  if (box->NotifyCustomDrawContentBackground(ACanvas, Bounds, Painter) || !edit.alive()) return;
  if (box->IsPanel()) {
    Painter->DrawPanelContent(ACanvas, FrameBounds(), BorderStyle != ebsNone);
    return;
  }
  // Without a border the background covers the full bounds, with no part set aside for the
  // caption.
  if (BorderStyle == ebsNone) {
    Painter->DrawGroupBoxBackground(ACanvas, Bounds, Bounds);
    return;
  }
  const bool hasCaption = !CaptionRect.IsEmpty();
  TkxGroupBoxCaptionPosition side;
  const TRect content = SkinContentRect(side);
  // Where only the opaque client shows, as under a child painting its background, the parent's
  // image would be painted over whole; elsewhere it is painted only around that client.
  const TRect opaque = Painter->GroupBoxOpaqueContentRect(content, side, Edges);
  // The cheap clip test stands first: when all that can be painted lies on opaque content, the
  // parent's painting would be hidden at once and is skipped.
  if (!clip_within(ACanvas, opaque) && Painter->IsGroupBoxTransparent(hasCaption, side)) {
    ACanvas->SaveClipRegion();
    try {
      if (!opaque.IsEmpty()) ACanvas->ExcludeClipRect(opaque);
      // The parent's painting runs its OnPaint, which may free the box.
      kxPaintParentBackground(box, ACanvas, Bounds, false);
    } catch (...) {
      if (edit.alive()) ACanvas->RestoreClipRegion();
      throw;
    }
    // RestoreClipRegion belongs to the canvas of a living box. While the box lives it has to run
    // before the content is drawn, or the excluded opaque part would stay unpainted.
    if (!edit.alive()) return;
    ACanvas->RestoreClipRegion();
  }
  Painter->DrawGroupBoxContent(ACanvas, content, side, Edges);
}

TRect TkxGroupBoxViewInfo::SkinContentRect(TkxGroupBoxCaptionPosition& ASide) {
  // Without a caption the side is reported as the centre, which leaves the content whole. Callers
  // pass ASide on to the painter, so it always fits the returned rectangle.
  ASide = CaptionRect.IsEmpty() ? kxgpCenter : GetGroupBox()->GetCaptionPosition();
  TRect content = BorderRect;
  switch (ASide) {
  case kxgpTop:
    // The larger value wins, so the caption is not taken off twice when the layout has already
    // moved BorderRect below it: border top 0 with caption bottom 20 gives 20, and 16 with 16
    // stays 16.
    content.Top = std::max(content.Top, CaptionRect.Bottom);
    break;
  case kxgpBottom:
    content.Bottom = std::min(content.Bottom, CaptionRect.Top);
    break;
  case kxgpLeft:
    content.Left = std::max(content.Left, CaptionRect.Right);
    break;
  case kxgpRight:
    content.Right = std::min(content.Right, CaptionRect.Left);
    break;
  default:
    break;
  }
  return content;
}

// Follows Paint: the skin's background under a frame, with the caption and the buttons elsewhere.
DWORD TkxGroupBoxViewInfo::ClientFill(const TRect& ABox) {
  TkxCustomGroupBox* box = GetGroupBox();
  // Each of these conditions means painting that takes another path than the skin's framed
  // background, or that puts something over it. A new path in Paint or PaintBackground needs its
  // condition here as well.
  if (!box || IsInplace || GetOnPaint() || NativeStyle || !UseSkins || !Painter || box->IsPanel() ||
      BorderStyle == ebsNone || !ButtonsInfo.empty())
    return 0;
  // Part of ABox outside the bounds would not be painted by this box, so a partial overlap is
  // refused too.
  if (ABox.IsEmpty() || ABox.Left < Bounds.Left || ABox.Top < Bounds.Top || ABox.Right > Bounds.Right ||
      ABox.Bottom > Bounds.Bottom)
    return 0;
  TRect common;
  // The text is tested as well as the rectangle, since a skinned box keeps a strip without text,
  // and DrawCaption then paints nothing in it.
  if (!box->GetText().empty() && IntersectRect(common, CaptionRect, ABox)) return 0;
  TkxGroupBoxCaptionPosition side;
  const TRect content = SkinContentRect(side);
  // Content and side are obtained just as in DrawSkinBackground, so the colour answers for what is
  // really drawn.
  return Painter->GroupBoxContentFill(content, side, Edges, ABox);
}

void TkxGroupBoxViewInfo::DrawClassicBackground(TkxCanvas* ACanvas) {
  TkxCustomGroupBox* box = GetGroupBox();
  if (Shadow) {
    // The shadow reaches the control's edge on the caption's side.
    TRect r = FrameBounds();
    if (!box->IsPanel()) {
      if (box->GetCaptionPosition() == kxgpTop) r.Top = Bounds.Top;
      if (box->GetCaptionPosition() == kxgpLeft) r.Left = Bounds.Left;
    }
    kxPaintContainerShadow(ACanvas, r);
  }
  // Panels in this look end here and do not reach the transparency test below; panels in other
  // classic looks go on to the plain fill.
  if (box->IsPanel() && box->GetStyle()->GetLookAndFeel()->GetKind() == lfOffice11) {
    switch (box->GetPanelStyle()->GetOfficeBackgroundKind()) {
    case pobkGradient:
      Painter->DrawPanelBackground(ACanvas, box, FrameBounds(), qxOffice11BackgroundColor1,
                                   qxOffice11BackgroundColor2);
      break;
    case pobkOffice11Color:
      Painter->DrawPanelBackground(ACanvas, box, FrameBounds(),
                                   qxMixColors(qxOffice11BackgroundColor1, qxOffice11BackgroundColor2, 50));
      break;
    case pobkStyleColor:
      Painter->DrawPanelBackground(ACanvas, box, FrameBounds(), GetBackgroundColor());
      break;
    }
    return;
  }
  // Either flag is enough to leave the background alone, while the shadow above has been painted
  // already.
  if (Transparent || box->GetTransparent()) return;
  if (box->GetControlStyle().Contains(csParentBackground))
    kxPaintParentBackground(box, ACanvas, Bounds, false);
  else
    ACanvas->FillRect(Bounds, GetBackgroundColor());
}

void TkxGroupBoxViewInfo::DrawFrame(TkxCanvas* ACanvas, const TRect& R) {
  TkxCustomGroupBox* box = GetGroupBox();
  const TkxGroupBoxCaptionPosition side = box->GetCaptionPosition();
  if (NativeStyle) {
    if (box->IsPanel()) {
      Painter->DrawBorder(ACanvas, R);
      return;
    }
    TRect r = Bounds;
    // The frame starts half a text line in, so that it meets the middle of the caption: a text
    // height of 16 moves the top from 0 to 8. This branch works from Bounds and leaves R unused.
    const int half = kxFontTextHeight(box->GetCaptionFont()) / 2;
    switch (side) {
    case kxgpTop:
      r.Top += half;
      break;
    case kxgpBottom:
      r.Bottom -= half;
      break;
    case kxgpLeft:
      r.Left += half;
      break;
    case kxgpRight:
      r.Right -= half;
      break;
    default:
      break;
    }
    Painter->DrawGroupBoxFrame(ACanvas, r, Enabled, side);
    return;
  }
  // The skin painter was given the border and its edges along with the background, so no line is
  // added here.
  if (UseSkins) return;
  const TkxContainerBorderStyle styleBorder = box->GetActiveStyle()->GetBorderStyle();
  TColor color = BorderColor;
  // The active style chooses the colour, while BorderStyle below chooses the kind of line. A
  // disabled box does not get the hot colour.
  if (styleBorder == cbsUltraFlat || styleBorder == cbsOffice11)
    color = Enabled ? kxGetHotBorderColor(styleBorder == cbsOffice11) : clBtnShadow;
  switch (BorderStyle) {
  case ebsSingle:
  case ebsUltraFlat:
  case ebsOffice11:
    ACanvas->FrameRect(R, color, 1, Edges);
    break;
  case ebsThick:
    ACanvas->FrameRect(R, color, 2, Edges);
    break;
  case ebsFlat:
    // The painter is fetched by its fixed kind and not taken from Painter, so the frame follows
    // BorderStyle whatever look is in use.
    PaintersManager()->GetPainter(lfsFlat)->DrawGroupBoxFrame(ACanvas, R, Enabled, side, Edges);
    break;
  case ebs3D:
    if (box->GetCtl3D()) {
      PaintersManager()->GetPainter(lfsStandard)->DrawGroupBoxFrame(ACanvas, R, Enabled, side, Edges);
    } else {
      // Without the 3D look the two-pixel border becomes two nested lines, the inner one in the
      // background colour. With all edges, R 0,0,100,50 has its inner line at 1,1,99,49.
      ACanvas->FrameRect(R, clWindowFrame, 1, Edges);
      TRect inner = R;
      kxShrinkRectByEdges(inner, 1, Edges);
      ACanvas->FrameRect(inner, GetBackgroundColor(), 1, Edges);
    }
    break;
  case ebsNone:
    break;
  }
}

void TkxGroupBoxViewInfo::DrawCaption(TkxCanvas* ACanvas) {
  TkxCustomGroupBox* box = GetGroupBox();
  // A missing box is treated like an empty caption, so everything below can rely on box.
  const String caption = box ? box->GetText() : String();
  if (caption.empty()) return;
  const detail::painted_edit_watch edit(box);
  with_saved_dc(
      ACanvas,
      [&] {
        // The clip comes before the handler and the plate, so neither can paint outside the
        // caption.
        ACanvas->IntersectClipRect(CaptionRect);
        if (box->NotifyCustomDrawCaption(ACanvas, CaptionRect, Painter) || !edit.alive()) return;
        TFont* font = box->GetCaptionFont();
        // Selected after the handler, which had the canvas in hand and may have changed its font.
        ACanvas->SetFont(font);
        const bool panel = box->IsPanel();
        const TkxGroupBoxCaptionPosition side = box->GetCaptionPosition();
        // Under a child painting its background the caption is often clipped away whole.
        const bool shows = ACanvas->RectVisible(CaptionRect);
        if (UseSkins && !panel && shows) {
          TRect plate = CaptionRect;
          // Without a border the plate is widened by the side margins, and the clip cuts them off
          // again. A caption of 0..200 with margins of 5 gives a plate of -5..205, of which 0..200
          // shows.
          if (BorderStyle == ebsNone) {
            const TRect margins = Painter->GroupBoxBorderSize(false, side);
            if (side == kxgpTop || side == kxgpBottom) {
              plate.Left -= margins.Left;
              plate.Right += margins.Right;
            } else {
              plate.Top -= margins.Top;
              plate.Bottom += margins.Bottom;
            }
          }
          Painter->DrawGroupBoxCaption(ACanvas, plate, TextRect, side);
        }
        ACanvas->GetBrush()->SetStyle(bsClear);
        if (!shows) return;
        // Only captions outside panels are turned. The layout has already swapped width and height
        // in TextRect for them; panel captions at the left or right were measured as level text.
        if (!panel && (side == kxgpLeft || side == kxgpRight)) {
          kxDrawTextRotated(ACanvas, caption, TextRect, side == kxgpLeft ? raPlus90 : raMinus90,
                            font->GetColor(), DT_SINGLELINE | DT_VCENTER);
        } else {
          TRect r = TextRect;
          // These are the flags the layout measured with; other ones would break the lines
          // differently from the size of TextRect.
          const UINT flags = panel ? TkxGroupBoxViewData::PanelTextFlags(box->GetAlignment(),
                                                                         box->GetPanelStyle()->GetWordWrap())
                                   : DT_SINGLELINE;
          kxDrawTextInDC(ACanvas->GetHandle(), caption, r, flags, -1, font->GetColor());
        }
      },
      [&] { return edit.alive(); });
}
