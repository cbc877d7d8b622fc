// The edit view info's painting: the edit background in its several kinds, and each button with
// its border, background and content in the button's style.

#include <algorithm>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "editors/kxEdit.h"
#include "editors/kxEditPaintUtils.h"
#include "editors/kxEditUtils.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxCore.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/wingdi_text.h"

namespace {

// Pressed and selected (hot) count as one group wherever a style only asks whether the button is
// active: the simple style then turns flat, the ultra-flat look gets its hot frame, and hot-flat
// text takes the pen colour.
bool is_pressed_or_selected(const TkxEditButtonViewInfo* AButton) {
  return AButton->Data.State == ebsPressed || AButton->Data.State == ebsSelected;
}

// The brush of a transparent button is the editor's background.
TColor button_brush(const TkxEditButtonViewInfo* AButton, TColor AColor) {
  // Data.BackgroundColor is refreshed by DrawButton before a button is drawn, so a border method
  // reached by another path would blend with whatever colour was stored last.
  return AButton->Data.Transparent ? AButton->Data.BackgroundColor : AColor;
}

// Runs ADraw with the canvas's clip narrowed to R, and puts the clip back even when it throws.
// AAlive tells whether the canvas outlived ADraw.
template <class F, class A> void with_clip(TkxCanvas* ACanvas, const TRect& R, F ADraw, A AAlive) {
  // The save stands outside the try block: if it throws there is nothing to put back. Narrowing
  // the clip stands inside, so a failure there still restores it.
  ACanvas->SaveClipRegion();
  try {
    ACanvas->IntersectClipRect(R);
    ADraw();
  } catch (...) {
    if (AAlive()) ACanvas->RestoreClipRegion();
    throw;
  }
  if (AAlive()) ACanvas->RestoreClipRegion();
}
// For drawing that runs none of the owner's handlers, so the canvas is known to outlive it.
template <class F> void with_clip(TkxCanvas* ACanvas, const TRect& R, F ADraw) {
  with_clip(ACanvas, R, ADraw, [] { return true; });
}

// Three square dots of ASize, two pixels apart.
void draw_ellipsis_dots(TkxCanvas* ACanvas, int X, int Y, int ASize, TColor AColor) {
  // With ASize 2 the dots start at X, X + 4 and X + 8 and the row ends at X + 10, which is the 3 *
  // side + 4 that DrawButtonContent uses to centre it.
  for (int i = 0; i < 3; ++i)
    kxFillRectWithColor(ACanvas, Bounds(X + i * (ASize + 2), Y, ASize, ASize), AColor);
}

// Glyph and text buttons share the general editor button; DrawButtonContent then draws their glyph
// or caption over the skin's face.
TkxEditBtnKind skin_button_kind(TkxEditButtonKind AKind) {
  switch (AKind) {
  case bkEllipsis:
    return kxbkEllipsisBtn;
  case bkDown:
    return kxbkComboBtn;
  default:
    return kxbkEditorBtn;
  }
}

// The state is used directly as the index, so the table must keep the order of the enumeration:
// disabled, normal, pressed, selected. A state added in the middle would shift the looks after it.
TkxButtonState skin_button_state(TkxEditButtonState AState) {
  static const TkxButtonState states[] = {kxbsDisabled, kxbsNormal, kxbsPressed, kxbsHot};
  return states[AState];
}

} // namespace

void TkxCustomEditViewInfo::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  // Without a painter nothing is drawn. The width is asked for the same style that is drawn, so
  // the two can't disagree.
  if (!Painter) return;
  const TkxContainerBorderStyle style = QueryBorderStyle();
  Painter->DrawContainerBorder(ACanvas, R, style, Painter->GetContainerBorderWidth(style), BorderColor,
                               Edges);
}

void TkxCustomEditViewInfo::PaintBackground(TkxCanvas* ACanvas) {
  kxDrawEditFrameAndBackground(ACanvas, this, true, bpsSolid);
}

// --- the edit background ----------------------------------------------------------------------

// The owner's background handler may free the editor in place, and this view info with it: no
// background is painted then, and the caller looks before it goes on.
TkxCustomEditViewInfo::TBackgroundKind TkxCustomEditViewInfo::GetBackgroundKind() {
  // In place the owner is asked first, as its answer overrides the transparency settings. The
  // answer is kept in a local because no member may be read until the watch has confirmed that the
  // editor is still there.
  if (IsInplace) {
    const detail::painted_edit_watch edit(FEdit);
    // A handler that answers it draws the background itself, unless it freed the editor too.
    const bool custom = IsCustomBackground();
    if (!edit.alive()) return TBackgroundKind::None;
    if (custom) return TBackgroundKind::Custom;
    return Transparent || (FEdit && FEdit->GetTransparent()) ? TBackgroundKind::None : TBackgroundKind::Solid;
  }
  // The order matters standing alone: the view info's own Transparent wins over the editor's
  // transparent content, and NativeStyle is looked at only when neither applies.
  if (Transparent) return TBackgroundKind::ParentImage;
  if (FEdit && FEdit->HasTransparentContent()) return TBackgroundKind::ThemedParent;
  return NativeStyle ? TBackgroundKind::Solid : TBackgroundKind::Normal;
}

bool TkxCustomEditViewInfo::IsBackgroundTransparent() {
  // Custom counts as transparent too, and so does the None returned when the handler freed the
  // editor. The call can therefore run the owner's handler, and the caller must check that the
  // editor is alive before using this object again.
  const TBackgroundKind kind = GetBackgroundKind();
  return kind != TBackgroundKind::Normal && kind != TBackgroundKind::Solid;
}

// The parent's background is painted by the parent itself, whose OnPaint may free the editor with
// the form: painting then stops.
void TkxCustomEditViewInfo::DrawEditBackground(TkxCanvas* ACanvas, const TRect& ARect,
                                               const TRect& AContentRect, bool ADrawContent) {
  const detail::painted_edit_watch edit(FEdit);
  // Saving the DC covers both clip changes below, the excluded content and the narrowing for a
  // custom background, so one RestoreDC undoes them together.
  ACanvas->SaveDC();
  try {
    // When the caller draws the content itself, its rectangle is cut out first, so the background
    // is painted only around it.
    if (!ADrawContent) ACanvas->ExcludeClipRect(AContentRect);
    switch (GetBackgroundKind()) {
    case TBackgroundKind::Custom:
      // DrawBackground receives only the canvas and no rectangle, so the clip is what keeps a
      // custom background inside ARect.
      ACanvas->IntersectClipRect(ARect);
      DrawBackground(ACanvas);
      break;
    case TBackgroundKind::Normal:
      // This kind takes its rectangles from the view info and not from ARect, unlike the solid and
      // parent kinds.
      kxDrawEditFrameAndBackground(ACanvas, this, true, bpsSolid);
      break;
    case TBackgroundKind::Solid:
      kxFillRectWithColor(ACanvas, ARect, GetBackgroundColor());
      break;
    case TBackgroundKind::ParentImage:
      if (FEdit) kxPaintParentBackground(FEdit, ACanvas, ARect, true);
      break;
    case TBackgroundKind::ThemedParent:
      if (FEdit) kxPaintParentBackgroundThemed(FEdit, ACanvas, ARect);
      break;
    case TBackgroundKind::None:
      break;
    }
  } catch (...) {
    // If the editor is gone its canvas may be gone as well, so the saved DC is left alone and the
    // exception simply travels on.
    if (edit.alive()) ACanvas->RestoreDC();
    throw;
  }
  if (edit.alive()) ACanvas->RestoreDC();
}

// Draws the themed frame first and brushes the interior afterwards. The variable area is the
// interior: the theme is kept out of it, and the brush then fills either it or the band around it.
// In place, or without a border, the frame is skipped and area stays the whole Bounds.
void TkxCustomEditViewInfo::DrawNativeStyleEditBackground(TkxCanvas* ACanvas, bool ADrawBackground,
                                                          HBRUSH ABackgroundBrush,
                                                          TkxEditBackgroundPaintingStyle ABackgroundStyle) {
  TRect area = Bounds;
  if (!IsInplace && BorderStyle != ebsNone) {
    TRect r = Bounds;
    HTHEME theme;
    int part;
    if (!qxPlatformVistaOrLater) {
      theme = qxThemeHandleFor(totEdit);
      part = 1;
    } else if (ABackgroundStyle == bpsComboListEdit) {
      theme = qxThemeHandleFor(totButton);
      part = 1;
      // The button theme is drawn one pixel larger on each side than the editor's bounds.
      r.Inflate(1, 1);
    } else {
      theme = qxThemeHandleFor(totEdit);
      part = 6;
    }
    // For Bounds of (0, 0, 100, 21) on Vista or later, bpsSolid gives an interior of (2, 2, 98,
    // 19). bpsComboEdit gives (3, 3, 96, 18), its right side losing one pixel more.
    switch (ABackgroundStyle) {
    case bpsSolid:
      if (qxPlatformVistaOrLater) {
        area = r;
        area.Inflate(-2, -2);
      } else {
        // Without a theme handle the whole rectangle stays the interior; with one, the theme
        // reports its own content rectangle.
        area = r;
        if (theme)
          qxThemeGetContentRect(theme, ACanvas->GetHandle(), part, NativeState, r.AsRECT(), area.AsRECT());
      }
      break;
    case bpsComboEdit:
      area = r;
      area.Inflate(-3, -3);
      --area.Right;
      break;
    case bpsComboListEdit:
      // An empty interior excludes nothing, so on Vista or later the button theme paints the whole
      // combo list face, and a later fill of area has nothing to cover.
      area = qxPlatformVistaOrLater ? TRect{} : ClientRect;
      break;
    }
    if (theme) {
      ACanvas->SaveClipRegion();
      ACanvas->ExcludeClipRect(area);
      // A partly transparent theme part lets what lies beneath show through, so the parent's
      // background has to be there before the part is drawn.
      if (FEdit && qxThemeIsPartiallyTransparent(theme, part, NativeState)) {
        const detail::painted_edit_watch edit(FEdit);
        kxPaintParentBackground(FEdit, ACanvas, r, false);
        // The parent's painting may have freed the editor together with the canvas, so this leaves
        // without touching the clip or any member.
        if (!edit.alive()) return;
      }
      qxThemeDrawBackground(theme, ACanvas->GetHandle(), part, NativeState, r.AsRECT(), nullptr);
      ACanvas->RestoreClipRegion();
    }
  }
  if (Transparent) return;
  // With a border and no background wanted, only the band between the interior and BorderRect is
  // brushed, and the interior is left to the caller. A combo list edit skips even that, since its
  // theme part is the face.
  if (!IsInplace && BorderStyle != ebsNone && !ADrawBackground) {
    if (ABackgroundStyle != bpsComboListEdit)
      kxFillRectAroundWithBrush(ACanvas, area, BorderRect, ABackgroundBrush);
  } else {
    kxFillRectWithBrush(ACanvas->GetHandle(), area, ABackgroundBrush);
  }
}

// --- buttons ---------------------------------------------------------------------------------------

// A button's drawing handlers may free the editor: the buttons then stop.
void TkxCustomEditViewInfo::DrawButtons(TkxCanvas* ACanvas) {
  // The flag guards against re-entry: a drawing handler that causes the same buttons to be painted
  // again returns here instead of recursing.
  if (FState.Contains(evsPaintButtons)) return;
  const detail::painted_edit_watch edit(FEdit);
  FState.Include(evsPaintButtons);
  try {
    // The watch is tested before ButtonsInfo, as the list belongs to this view info and may vanish
    // with the editor. The size is read anew on each pass, so a list that a handler shortens isn't
    // overrun by the loop.
    for (int i = 0; edit.alive() && i < static_cast<int>(ButtonsInfo.size()); ++i) DrawButton(ACanvas, i);
  } catch (...) {
    if (edit.alive()) FState.Exclude(evsPaintButtons);
    throw;
  }
  // FState is a member of the view info, so the flag can be cleared only while the editor lives.
  if (edit.alive()) FState.Exclude(evsPaintButtons);
}

void TkxCustomEditViewInfo::DrawButton(TkxCanvas* ACanvas, int AButtonVisibleIndex) {
  TkxEditButtonViewInfo* button = ButtonsInfo[AButtonVisibleIndex];
  // Stored even for a button that isn't visible, and before any handler runs, because the border
  // methods and button_brush read it from the button.
  button->Data.BackgroundColor = GetBackgroundColor();
  if (button->VisibleBounds.IsEmpty()) return;
  const TRect& b = button->Bounds;
  // Only a button that sticks out of the border needs the extra clip. With BorderRect.Right at 98,
  // a button from 90 to 104 is clipped to its VisibleBounds, while one from 80 to 98 is drawn
  // directly.
  const bool outside = b.Left < BorderRect.Left || b.Top < BorderRect.Top || b.Right > BorderRect.Right ||
                       b.Bottom > BorderRect.Bottom;
  const detail::painted_edit_watch edit(FEdit);
  const auto draw = [&] {
    bool handled = false;
    if (FOnDrawButton) FOnDrawButton(this, ACanvas, AButtonVisibleIndex, handled);
    // The handler comes first and can replace the whole drawing. Freeing the editor also ends it,
    // whatever the handler put in handled.
    if (!handled && edit.alive()) DrawButtonCore(ACanvas, AButtonVisibleIndex);
  };
  if (outside)
    with_clip(ACanvas, button->VisibleBounds, draw, [&] { return edit.alive(); });
  else
    draw();
}

void TkxCustomEditViewInfo::DrawButtonCore(TkxCanvas* ACanvas, int AButtonVisibleIndex) {
  TkxEditButtonViewInfo* button = ButtonsInfo[AButtonVisibleIndex];
  // Only the part that can show goes through the bitmap: a button far wider than its room
  // would otherwise ask for a bitmap of its whole width.
  TRect visible, clip;
  GetClipBox(ACanvas->GetHandle(), clip.AsRECT());
  // For a button from 80 to 400 with a visible part from 80 to 120 and a clip box ending at 100,
  // the bitmap is 20 pixels wide. An empty intersection at either step means there is nothing to
  // paint.
  if (!IntersectRect(visible, button->Bounds, button->VisibleBounds) ||
      !IntersectRect(visible, visible, clip))
    return;
  TkxBitmap bitmap(visible);
  TkxCanvas* canvas = bitmap.GetkxCanvas();
  // The bitmap starts with the pixels already on the canvas, so whatever the button leaves
  // unpainted, such as the surroundings of a themed shape, comes back unchanged.
  BitBlt(canvas->GetHandle(), 0, 0, visible.Width(), visible.Height(), ACanvas->GetHandle(), visible.Left,
         visible.Top, SRCCOPY);
  // Moves the bitmap's origin to the visible part, so that the methods below and the owner's
  // handlers draw in the same coordinates as on the real canvas.
  canvas->SetWindowOrg(visible.TopLeft());
  // These colours hold when a border handler does the work, since DrawButtonBorder then returns
  // without setting them. The background likewise starts as the whole button, which the native and
  // skin borders leave as it is.
  TColor brushColor = clBtnFace, penColor = clBtnText;
  TRect contentRect, backgroundRect = button->Bounds;
  const detail::painted_edit_watch edit(FEdit);
  DrawButtonBorder(canvas, AButtonVisibleIndex, brushColor, penColor, contentRect, backgroundRect);
  // Leaving here drops the bitmap without copying it back, as the target canvas may have gone with
  // the editor.
  if (!edit.alive()) return;
  if (!backgroundRect.IsEmpty())
    DrawButtonBackground(canvas, AButtonVisibleIndex, brushColor, backgroundRect);
  if (!edit.alive()) return;
  // Without an editor the pressed content always moves.
  const bool offsetsContent = !FEdit || FEdit->ContentParams.Options.Contains(ecoOffsetButtonContent);
  if (!contentRect.IsEmpty())
    DrawButtonContent(canvas, AButtonVisibleIndex, button->Data.State == ebsPressed && offsetsContent, brushColor,
                      penColor, contentRect);
  // The origin goes back to zero because the copy reads the bitmap from its own corner.
  canvas->SetWindowOrg({0, 0});
  BitBlt(ACanvas->GetHandle(), visible.Left, visible.Top, visible.Width(), visible.Height(),
         canvas->GetHandle(), 0, 0, SRCCOPY);
}

// Draws the frame and hands back what the next steps need: the colours, the rectangle for the
// background and the one for the content. The working rectangle starts as the button's bounds, the
// chosen method shrinks it, and what is left becomes the content. A native state takes precedence
// over skins, and skins over the button's style.
void TkxCustomEditViewInfo::DrawButtonBorder(TkxCanvas* ACanvas, int AButtonVisibleIndex, TColor& ABrushColor,
                                             TColor& APenColor, TRect& AContentRect, TRect& ABackgroundRect) {
  if (FOnDrawButtonBorder) {
    const detail::painted_edit_watch edit(FEdit);
    bool handled = false;
    TRect background, content;
    FOnDrawButtonBorder(this, ACanvas, AButtonVisibleIndex, background, content, handled);
    if (!edit.alive()) return;
    if (handled) {
      ABackgroundRect = background;
      AContentRect = content;
      return;
    }
  }
  TkxEditButtonViewInfo* button = ButtonsInfo[AButtonVisibleIndex];
  TRect r = button->Bounds;
  if (button->Data.NativeState != 0) {
    DrawButtonBorderNative(ACanvas, button, r, ABackgroundRect, ABrushColor, APenColor);
  } else if (UseSkins) {
    CalculateSkinButtonColors(button, r, ABrushColor, APenColor);
  } else {
    TkxEditButtonStyle style = button->Data.Style;
    // Only the local copy changes, so the button falls back to its simple look once it is no
    // longer pressed or selected.
    if (style == btsSimple && is_pressed_or_selected(button)) style = btsFlat;
    switch (style) {
    case btsFlat:
      DrawButtonBorderFlat(ACanvas, button, r, ABackgroundRect, ABrushColor, APenColor);
      break;
    case btsSimple:
      DrawButtonBorderSimple(ACanvas, button, r, ABackgroundRect, ABrushColor, APenColor);
      break;
    case btsHotFlat:
      DrawButtonBorderHotFlat(ACanvas, button, r, ABackgroundRect, ABrushColor, APenColor);
      break;
    case btsUltraFlat:
    case btsOffice11:
      DrawButtonBorderUltraFlat(ACanvas, button, r, ABackgroundRect, ABrushColor, APenColor,
                                style == btsOffice11);
      break;
    default: // btsDefault draws as the standard look does
      DrawButtonBorder3D(ACanvas, button, r, ABackgroundRect, ABrushColor, APenColor);
      break;
    }
  }
  AContentRect = r;
}

void TkxCustomEditViewInfo::DrawButtonBorder3D(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                               TRect& ARect, TRect& ABackgroundRect, TColor& ABrushColor,
                                               TColor&) {
  ABrushColor = button_brush(AButtonViewInfo, clBtnFace);
  // Both branches draw two nested frames, so the content doesn't change size on a press; the
  // movement comes from the offset in DrawButtonContent.
  if (AButtonViewInfo->Data.State == ebsPressed) {
    kxDrawFrameAndShrink(ACanvas, ARect, clBtnShadow);
    kxDrawFrameAndShrink(ACanvas, ARect, ABrushColor);
  } else {
    kxDrawComplexFrameAndShrink(ACanvas, ARect, cl3DLight, cl3DDkShadow);
    kxDrawComplexFrameAndShrink(ACanvas, ARect, clBtnHighlight, clBtnShadow);
  }
  ABackgroundRect = ARect;
}

void TkxCustomEditViewInfo::DrawButtonBorderFlat(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                                 TRect& ARect, TRect& ABackgroundRect, TColor& ABrushColor,
                                                 TColor&) {
  ABrushColor = button_brush(AButtonViewInfo, clBtnFace);
  kxDrawBorderEdges(ACanvas, ARect, {bLeft}, ABrushColor);
  // Swapping highlight and shadow turns the raised frame into a sunken one.
  if (AButtonViewInfo->Data.State == ebsPressed)
    kxDrawComplexFrameAndShrink(ACanvas, ARect, clBtnShadow, clBtnHighlight);
  else
    kxDrawComplexFrameAndShrink(ACanvas, ARect, clBtnHighlight, clBtnShadow);
  kxDrawBorderEdges(ACanvas, ARect, {bRight}, ABrushColor);
  ABackgroundRect = ARect;
}

void TkxCustomEditViewInfo::DrawButtonBorderHotFlat(TkxCanvas* ACanvas,
                                                    TkxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                                    TRect& ABackgroundRect, TColor& ABrushColor,
                                                    TColor& APenColor) {
  const TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  // Indexed by the state, in the same order as in skin_button_state: the face colour for disabled
  // and normal, then the dark colours for pressed and selected.
  static const TColor brushes[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
  ABrushColor = button_brush(AButtonViewInfo, brushes[data.State]);
  // The button next to the text has the whole frame; the others leave the side toward their
  // neighbour to it.
  if (data.LeftAlignment ? data.Rightmost : data.Leftmost) {
    kxDrawFrameAndShrink(ACanvas, ARect, clBtnShadow);
  } else {
    const TkxBorders neighbour = data.LeftAlignment ? TkxBorders{bRight} : TkxBorders{bLeft};
    kxDrawBorderEdges(ACanvas, ARect, kxBordersAll - neighbour, clBtnShadow);
    kxDrawBorderEdges(ACanvas, ARect, neighbour, ABrushColor);
  }
  // The pen has to stand out from the brush chosen above. A selected button normally has a dark
  // brush and a clWindow pen, but a transparent one is filled with the editor's background, so it
  // takes clBtnShadow instead.
  if (data.State == ebsDisabled || data.State == ebsNormal)
    APenColor = clBtnText;
  else if (data.State == ebsSelected && data.Transparent)
    APenColor = clBtnShadow;
  else
    APenColor = clWindow;
  kxDrawBorderEdges(ACanvas, ARect, {bLeft, bRight}, ABrushColor);
  ABackgroundRect = ARect;
}

void TkxCustomEditViewInfo::DrawButtonBorderSimple(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                                   TRect& ARect, TRect& ABackgroundRect, TColor& ABrushColor,
                                                   TColor&) {
  // The outer pixel is painted in the editor's background, which makes the button look detached
  // from the border. A transparent editor leaves that pixel untouched, but the rectangle shrinks
  // all the same.
  if (!Transparent) ACanvas->FrameRect(ARect, AButtonViewInfo->Data.BackgroundColor);
  ARect.Inflate(-1, -1);
  ABrushColor = button_brush(AButtonViewInfo, clBtnFace);
  kxDrawBorderEdges(ACanvas, ARect, {bLeft, bRight}, ABrushColor);
  ABackgroundRect = ARect;
}

// The order of the tests sets the priority: transparency beats every state, and a disabled button
// has the plain face colour even in the Office 11 look.
TColor TkxCustomEditViewInfo::GetUltraFlatButtonColor(const TkxEditButtonViewInfo* AButtonViewInfo,
                                                      bool AIsOffice11) const {
  const TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  if (data.Transparent) return data.BackgroundColor;
  if (data.State == ebsDisabled) return clBtnFace;
  if (data.State == ebsNormal) return AIsOffice11 ? qxOffice11FaceColor : clBtnFace;
  return kxGetButtonColor(data.State == ebsPressed, AIsOffice11);
}

// A button that isn't hot always counts as framed. A hot one draws its own full frame only where
// no outer border can serve as its edge: standing alone without a border, or in place without an
// external one.
bool TkxCustomEditViewInfo::DrawsUltraFlatButtonFramed(const TkxEditButtonViewInfo* AButtonViewInfo) const {
  return !is_pressed_or_selected(AButtonViewInfo) || (!IsInplace && BorderStyle == ebsNone) ||
         (IsInplace && !PaintOptions.Contains(epoHasExternalBorder));
}

void TkxCustomEditViewInfo::DrawButtonBorderUltraFlat(TkxCanvas* ACanvas,
                                                      TkxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                                      TRect& ABackgroundRect, TColor& ABrushColor, TColor&,
                                                      bool AIsOffice11) {
  const TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  const bool hot = is_pressed_or_selected(AButtonViewInfo);
  ABrushColor = GetUltraFlatButtonColor(AButtonViewInfo, AIsOffice11);
  const TColor frameColor = kxGetHotBorderColor(AIsOffice11);
  if (DrawsUltraFlatButtonFramed(AButtonViewInfo)) {
    // A button at rest gets a frame in the background's colour, so it keeps the size of a hot one
    // without showing an edge.
    if (hot)
      ACanvas->FrameRect(ARect, frameColor);
    else if (!Transparent)
      ACanvas->FrameRect(ARect, data.BackgroundColor);
    // For a button of (0, 0, 20, 20) the background becomes (1, 1, 19, 19) and the content (2, 1,
    // 18, 19).
    ARect.Inflate(-1, -1);
    ABackgroundRect = ARect;
    ARect.Inflate(-1, 0);
    return;
  }
  // The editor's border frames the outer sides; only the sides toward the text and the
  // neighbours get a line.
  TkxBorders lines;
  // A right-aligned button gets a right line unless it is the rightmost, and a left line unless it
  // touches BorderRect.Left, where the editor's border already draws one. Left alignment mirrors
  // this.
  if (data.LeftAlignment) {
    if (!data.Leftmost) lines.Include(bLeft);
    if (ARect.Right != BorderRect.Right) lines.Include(bRight);
  } else {
    if (!data.Rightmost) lines.Include(bRight);
    if (ARect.Left != BorderRect.Left) lines.Include(bLeft);
  }
  kxDrawBorderEdges(ACanvas, ARect, lines, frameColor);
  ABackgroundRect = ARect;
  ARect.Inflate(-1, -1);
}

void TkxCustomEditViewInfo::DrawButtonBorderNative(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                                   TRect& ARect, TRect&, TColor&, TColor&) {
  // Custom drawing is asked about only for the first button. Either early return leaves ARect at
  // the full bounds, so a custom-drawn button has its whole area as content.
  if (AButtonViewInfo == ButtonsInfo.front()) {
    // The drawing handlers asked may free the editor: the caller looks before it goes on.
    const detail::painted_edit_watch edit(FEdit);
    if (IsCustomDrawButton(0) || !edit.alive()) return;
  }
  // The empty content rectangle makes DrawButtonCore skip DrawButtonContent, so a combo box button
  // shows only what its theme part draws as background.
  if (AButtonViewInfo->Data.ComboBoxStyle) {
    ARect = {};
    return;
  }
  // The bounds are copied because ARect is also the output. Without a theme ARect keeps the full
  // bounds.
  const TRect bounds = ARect;
  if (HTHEME theme = qxThemeHandleFor(totButton))
    qxThemeGetContentRect(theme, ACanvas->GetHandle(), 1, AButtonViewInfo->Data.NativeState, bounds.AsRECT(),
                          ARect.AsRECT());
}

// Draws nothing and leaves the rectangle whole: a skin paints its button later, in
// DrawButtonContent. Here the painter's colours are only fetched, and clDefault is replaced by a
// real colour.
void TkxCustomEditViewInfo::CalculateSkinButtonColors(TkxEditButtonViewInfo* AButtonViewInfo, TRect&,
                                                      TColor& ABrushColor, TColor& APenColor) {
  GetPainterColors(ABrushColor, APenColor);
  if (ABrushColor == clDefault) {
    if (FEdit)
      ABrushColor = FEdit->GetBackgroundColor();
    else
      ABrushColor = AButtonViewInfo->Data.State == ebsDisabled ? clBtnFace : clWindow;
  }
  if (APenColor == clDefault) APenColor = clBtnText;
}

void TkxCustomEditViewInfo::DrawButtonBackground(TkxCanvas* ACanvas, int AButtonVisibleIndex,
                                                 TColor ABrushColor, const TRect& R) {
  if (FOnDrawButtonBackground) {
    const detail::painted_edit_watch edit(FEdit);
    bool handled = false;
    FOnDrawButtonBackground(this, ACanvas, R, AButtonVisibleIndex, handled);
    if (handled || !edit.alive()) return;
  }
  TkxEditButtonViewInfo* button = ButtonsInfo[AButtonVisibleIndex];
  // A skinned button without a native state gets no background here, as the skin's painter draws
  // the face together with the content.
  if (button->Data.NativeState != 0)
    DrawNativeButtonBackground(ACanvas, button, R);
  else if (!UseSkins)
    DrawPlainButtonBackground(ACanvas, button, ABrushColor, R);
}

void TkxCustomEditViewInfo::DrawNativeButtonBackground(TkxCanvas* ACanvas,
                                                       TkxEditButtonViewInfo* AButtonViewInfo,
                                                       const TRect& R) {
  const TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  int part = 1;
  // Only a combo box button standing alone on Vista or later has a separate part for each side;
  // all others use part 1. Without a theme handle nothing is drawn.
  if (data.ComboBoxStyle && !IsInplace && qxPlatformVistaOrLater) part = data.LeftAlignment ? 7 : 6;
  if (HTHEME theme = qxThemeHandleFor(data.ComboBoxStyle ? totComboBox : totButton))
    qxThemeDrawBackground(theme, ACanvas->GetHandle(), part, data.NativeState, R.AsRECT(), nullptr);
}

void TkxCustomEditViewInfo::DrawPlainButtonBackground(TkxCanvas* ACanvas,
                                                      TkxEditButtonViewInfo* AButtonViewInfo,
                                                      TColor ABrushColor, const TRect& R) {
  const TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  // The gradient needs the Office 11 style, the Gradient flag and an opaque, enabled button;
  // otherwise the colour chosen by the border method fills the rectangle.
  if (data.Style != btsOffice11 || !data.Gradient || data.Transparent || data.State == ebsDisabled) {
    kxFillRectWithColor(ACanvas, R, ABrushColor);
    return;
  }
  // The gradient runs over the full height of the border and the clip shows only R. With a border
  // from 0 to 21 and R from 1 to 20, a pressed button shows the inner part of a 21-pixel run; at
  // rest the run itself is 1 to 20.
  TRect gradient{AButtonViewInfo->Bounds.Left, BorderRect.Top, AButtonViewInfo->Bounds.Right,
                 BorderRect.Bottom};
  TColor from = qxOffice11BackgroundColor1, to = qxOffice11BackgroundColor2;
  if (data.State == ebsPressed) {
    from = qxOffice11PressedColor1;
    to = qxOffice11PressedColor2;
  } else if (data.State == ebsSelected) {
    from = qxOffice11HotColor1;
    to = qxOffice11HotColor2;
  } else {
    gradient.Inflate(0, -1);
  }
  with_clip(ACanvas, R, [&] { qxPaintGradient(ACanvas->GetHandle(), gradient, from, to, false); });
}

void TkxCustomEditViewInfo::DrawButtonContent(TkxCanvas* ACanvas, int AButtonVisibleIndex,
                                              bool ANeedOffsetContent, TColor, TColor APenColor,
                                              const TRect& AContentRect) {
  TkxEditButtonViewInfo* button = ButtonsInfo[AButtonVisibleIndex];
  const TkxEditButtonViewInfoData& data = button->Data;
  const bool disabled = data.State == ebsDisabled;
  // The text branch changes the canvas's font and brush, so the state is saved around everything
  // and restored on an exception too.
  ACanvas->SaveState();
  try {
    with_clip(ACanvas, AContentRect, [&] {
      // The skin's face goes first. It already includes the ellipsis or arrow, so those kinds stop
      // early below, while glyph and text are drawn over it.
      if (UseSkins && Painter)
        Painter->DrawEditorButton(ACanvas, AContentRect, skin_button_kind(data.Kind),
                                  skin_button_state(data.State), data.LeftAlignment ? kxbpLeft : kxbpRight);
      switch (data.Kind) {
      case bkEllipsis: {
        if (UseSkins) break;
        // A content 13 pixels wide gets dots of 2 and a row of 10, starting 1 pixel from the left;
        // at 11 or less the dots are 1 pixel and the row is 7.
        const int side = AContentRect.Width() > 11 ? 2 : 1;
        const int width = 3 * side + 4;
        int x = AContentRect.Left + (AContentRect.Width() - width) / 2;
        int y = AContentRect.Top + (AContentRect.Height() - side) / 2;
        // The pressed offset is applied only if the moved dots still fit, otherwise the clip would
        // cut the last one.
        if (ANeedOffsetContent && x + width < AContentRect.Right && y + side < AContentRect.Bottom) {
          ++x;
          ++y;
        }
        if (disabled) {
          draw_ellipsis_dots(ACanvas, x + 1, y + 1, side, clBtnHighlight);
          draw_ellipsis_dots(ACanvas, x, y, side, clBtnShadow);
        } else {
          draw_ellipsis_dots(ACanvas, x, y, side, APenColor);
        }
        break;
      }
      case bkDown: {
        if (UseSkins) break;
        TRect r = AContentRect;
        if (ANeedOffsetContent) r.Offset(1, 1);
        // A cell is often taller than wide: the arrow keeps to a square in its middle.
        if (IsInplace && r.Height() > r.Width()) {
          r.Top += (r.Height() - r.Width()) / 2;
          r.Bottom = r.Top + r.Width();
        }
        TkxCustomLookAndFeelPainter* standard = PaintersManager()->GetPainter(lfsStandard);
        // The highlight copy, one pixel lower and to the right, must come first: the
        // shadow-coloured arrow then covers most of it and looks engraved. Ellipsis and text do
        // the same.
        if (disabled) {
          TRect shade = r;
          shade.Offset(1, 1);
          standard->DrawArrow(ACanvas, shade, adDown, clBtnHighlight);
          standard->DrawArrow(ACanvas, r, adDown, clBtnShadow);
        } else {
          standard->DrawArrow(ACanvas, r, adDown, APenColor);
        }
        break;
      }
      case bkGlyph: {
        TSize size;
        kxGraphicOrImageSize(button->Glyph, button->Images, button->ImageIndex, size);
        const TRect glyph = button->GlyphBounds(AContentRect, size);
        kxDrawGlyphOrImage(ACanvas->GetHandle(), glyph, glyph, button->Glyph, button->Images,
                           button->ImageIndex, disabled ? idmDisabled : idmNormal);
        break;
      }
      case bkText: {
        TRect r = AContentRect;
        r.Inflate(-1, IsInplace ? 0 : -1);
        --r.Right;
        if (data.State == ebsPressed) r.Offset(1, 1);
        if (Font) ACanvas->GetFont()->Assign(Font);
        ACanvas->GetBrush()->SetStyle(bsClear);
        TColor color;
        // A hot-flat button has a dark brush while active, so its caption takes the pen colour
        // matched to that brush and the button's own TextColor is passed over.
        if (data.Style == btsHotFlat && is_pressed_or_selected(button))
          color = APenColor;
        else
          color = data.TextColor != clDefault ? data.TextColor : TextColor;
        // Indexed by the content alignment, so the order must follow that enumeration. DT_VCENTER
        // works only together with DT_SINGLELINE.
        static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
        const UINT flags = alignments[data.ContentAlignment] | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        const auto text = [&](TRect ARect, TColor AColor) {
          HDC dc = ACanvas->GetHandle();
          // Text mode and colour are set straight on the DC, past the canvas, so they are saved
          // and restored around each call to keep the canvas's own settings valid.
          const int saved = ::SaveDC(dc);
          SetBkMode(dc, TRANSPARENT);
          SetTextColor(dc, ColorToRGB(AColor));
          DrawTextW(dc, reinterpret_cast<LPCWSTR>(data.Caption.c_str()),
                    static_cast<int>(data.Caption.size()), ARect.AsRECT(), flags);
          ::RestoreDC(dc, saved);
        };
        if (disabled) {
          TRect shade = r;
          shade.Offset(1, 1);
          text(shade, clBtnHighlight);
          text(r, clBtnShadow);
        } else {
          text(r, color);
        }
        break;
      }
      }
    });
  } catch (...) {
    ACanvas->RestoreState();
    throw;
  }
  ACanvas->RestoreState();
}
