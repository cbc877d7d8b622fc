// The painter base's in-place message box, breadcrumb editor, drop-down list box, alert window,
// galleries and bevels.

#include "controls/kxLookAndFeelPainters.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/winuser.h"

namespace {

// Focused has no counterpart here and falls to normal along with the remaining states.
TkxButtonState button_state(TqxBreadcrumbEditButtonState AState) {
  switch (AState) {
  case qxbcbsHot:
    return kxbsHot;
  case qxbcbsPressed:
    return kxbsPressed;
  case qxbcbsDisabled:
    return kxbsDisabled;
  default:
    return kxbsNormal;
  }
}

// AOffsets is not a rectangle but four side widths: {0, 0, 20, 16} inset by {3, 3, 3, 3} gives {3,
// 3, 17, 13}.
TRect inset(const TRect& R, const TRect& AOffsets) {
  return {R.Left + AOffsets.Left, R.Top + AOffsets.Top, R.Right - AOffsets.Right, R.Bottom - AOffsets.Bottom};
}

} // namespace

// --- message box ---------------------------------------------------------------------------------

void TkxCustomLookAndFeelPainter::DrawMessageBox(TkxCanvas* ACanvas, const TRect& ABounds,
                                                 const String& AMessage, TFont* AFont, TColor AColor) {
  ACanvas->FrameRect(ABounds, DefaultGridLineColor(), 1, kxBordersAll, true);
  TRect inner = ABounds;
  // The fill stays one pixel inside, so it does not cover the frame just drawn.
  inner.Inflate(-1, -1);
  // clNone asks for the painter's own group colour.
  ACanvas->FillRect(inner, AColor == clNone ? DefaultGroupColor() : AColor);
  if (AFont) ACanvas->SetFont(AFont);
  // A clear brush lets the text go over the fill without a box of its own behind it. The brush is
  // set to solid again afterwards because the canvas serves later drawing.
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->DrawTexT(AMessage, inner, kxAlignHCenter | kxAlignVCenter | kxSingleLine);
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

// --- breadcrumb edit -----------------------------------------------------------------------------

TColor TkxCustomLookAndFeelPainter::BreadcrumbEditBackgroundColor(TqxBreadcrumbEditState) {
  return clBtnFace;
}
// Widths of the four sides, matching the frame that DrawBreadcrumbEditBorders draws.
TRect TkxCustomLookAndFeelPainter::BreadcrumbEditBordersSize() { return {1, 1, 1, 1}; }
// Room is kept for the separator although DrawBreadcrumbEditButtonAreaSeparator paints nothing, so
// the two pixels show the background.
int TkxCustomLookAndFeelPainter::BreadcrumbEditButtonAreaSeparatorSize() { return 2; }
TRect TkxCustomLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool, bool) {
  return kxScaleRectToCurrentDPI({3, 3, 3, 3});
}
int TkxCustomLookAndFeelPainter::BreadcrumbEditDropDownButtonWidth() {
  // The system's width for the arrow of a horizontal scroll bar, so the button follows the user's
  // setting.
  return GetSystemMetrics(SM_CXHSCROLL);
}
bool TkxCustomLookAndFeelPainter::BreadcrumbEditIsFadingSupports() { return false; }
int TkxCustomLookAndFeelPainter::BreadcrumbEditNodeDelimiterSize() { return kxScaleToCurrentDPI(16); }

TColor TkxCustomLookAndFeelPainter::BreadcrumbEditNodeTextColor(TqxBreadcrumbEditButtonState AState) {
  // Only disabled changes the colour; hot and pressed nodes keep the normal one. The drop-down
  // button's glyph, in contrast, follows each state that button_state tells apart.
  return ButtonSymbolColor(AState == qxbcbsDisabled ? kxbsDisabled : kxbsNormal);
}

TRect TkxCustomLookAndFeelPainter::BreadcrumbEditNodeTextOffsets() {
  return kxScaleRectToCurrentDPI({4, 4, 4, 4});
}
// An empty size goes with the empty DrawBreadcrumbEditProgressChunkOverlay: chunks have no overlay
// here.
TSize TkxCustomLookAndFeelPainter::BreadcrumbEditProgressChunkOverlaySize() { return {0, 0}; }
TRect TkxCustomLookAndFeelPainter::BreadcrumbEditProgressChunkPadding() { return {1, 1, 1, 1}; }

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect,
                                                            TkxBorders ABorders, TqxBreadcrumbEditState) {
  // Shadow before highlight gives a sunken edge. DrawBevelShape swaps the same pair to get a
  // raised one.
  ACanvas->DrawComplexFrame(ARect, clBtnShadow, clBtnHighlight, ABorders);
}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TkxCanvas*, const TRect&,
                                                                        TqxBreadcrumbEditState) {}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                           TqxBreadcrumbEditButtonState AState, bool, bool) {
  // Buttons are flat at rest: normal and disabled ones draw nothing and leave the background as it
  // is. A focused one does get a face, but the normal one, because button_state has no focused
  // result.
  if (AState == qxbcbsFocused || AState == qxbcbsHot || AState == qxbcbsPressed)
    DrawButton(ACanvas, ARect, String(), button_state(AState));
}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                                   TqxBreadcrumbEditButtonState AState,
                                                                   bool AIsInEditor) {
  // Inside an editor the button has a face in every state. Elsewhere it takes the flat route and
  // shows one only when focused, hot or pressed.
  if (AIsInEditor)
    DrawButton(ACanvas, ARect, String(), button_state(AState));
  else
    DrawBreadcrumbEditButton(ACanvas, ARect, AState, true, true);
}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditDropDownButtonGlyph(TkxCanvas* ACanvas,
                                                                        const TRect& ARect,
                                                                        TqxBreadcrumbEditButtonState AState,
                                                                        bool) {
  TRect glyph = ARect;
  glyph.Inflate(-2, -2);
  DrawDropDownGlyph(ACanvas, glyph, ButtonSymbolColor(button_state(AState)));
}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditNode(TkxCanvas* ACanvas, const TRect& R,
                                                         TqxBreadcrumbEditButtonState AState,
                                                         bool AHasDelimiter) {
  // A node and its delimiter are two separate calls of the same flat button, each with its own
  // state, so one can be lit without the other.
  DrawBreadcrumbEditButton(ACanvas, R, AState, false, AHasDelimiter);
}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiter(TkxCanvas* ACanvas, const TRect& R,
                                                                  TqxBreadcrumbEditButtonState AState) {
  DrawBreadcrumbEditButton(ACanvas, R, AState, false, false);
}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditNodeDelimiterGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                                       TqxBreadcrumbEditButtonState AState) {
  // Takes the node text's colour, so arrow and text turn grey together when disabled and otherwise
  // stay alike.
  DrawArrow(ACanvas, R, adDown, BreadcrumbEditNodeTextColor(AState));
}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditNodeMoreButtonGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                                        TqxBreadcrumbEditButtonState AState) {
  DrawBreadcrumbEditNodeDelimiterGlyph(ACanvas, R, AState);
}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditProgressChunk(TkxCanvas* ACanvas, const TRect& R) {
  // Colour literals here are in TColor order, blue, green, red: 0xAAA8A4 is red 164, green 168,
  // blue 170.
  ACanvas->FillRect(R, 0xAAA8A4);
}

void TkxCustomLookAndFeelPainter::DrawBreadcrumbEditProgressChunkOverlay(TkxCanvas*, const TRect&) {}

// --- drop-down list box --------------------------------------------------------------------------

void TkxCustomLookAndFeelPainter::DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect,
                                                                bool AHasBorders) {
  // Two nested one-pixel frames make the raised edge, and r shrinks after each. A box of 100 x 60
  // with borders leaves 96 x 56 for the fill; without borders the fill takes it all.
  TRect r = ARect;
  if (AHasBorders) {
    ACanvas->DrawComplexFrame(r, cl3DLight, cl3DDkShadow);
    r.Inflate(-1, -1);
    ACanvas->DrawComplexFrame(r, clBtnHighlight, clBtnShadow);
    r.Inflate(-1, -1);
  }
  ACanvas->FillRect(r, clMenu);
}

// Nothing is painted, so the gutter looks like the rest of the list background.
void TkxCustomLookAndFeelPainter::DrawDropDownListBoxGutterBackground(TkxCanvas*, const TRect&) {}

void TkxCustomLookAndFeelPainter::DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect,
                                                               const TRect&) {
  ACanvas->FillRect(ARect, clMenuHighlight);
}

void TkxCustomLookAndFeelPainter::DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                                               const TRect&) {
  // Centres a pair of lines, dark above light, which reads as a groove. From 10 to 18 the sum less
  // 2 is 26, so the lines are 13 and 14 with three rows free on either side. Clearing the low bit
  // before halving rounds down for negative positions too, where plain division would round
  // towards zero.
  const int top = ((ARect.Top + ARect.Bottom - 2) & ~1) / 2;
  ACanvas->FillRect({ARect.Left, top, ARect.Right, top + 1}, clBtnShadow);
  ACanvas->FillRect({ARect.Left, top + 1, ARect.Right, top + 2}, clBtnHighlight);
}

// One pixel more than the two frames of DrawDropDownListBoxBackground, so a line of menu colour
// stays between edge and items.
int TkxCustomLookAndFeelPainter::DropDownListBoxBordersSize() { return 3; }
TRect TkxCustomLookAndFeelPainter::DropDownListBoxItemImageOffsets() {
  return kxScaleRectToCurrentDPI({5, 3, 5, 3});
}
// These go with the fills used here: the highlight text on DrawDropDownListBoxSelection, the menu
// text on the plain background.
TColor TkxCustomLookAndFeelPainter::DropDownListBoxItemTextColor(bool ASelected) {
  return ASelected ? clHighlightText : clMenuText;
}
TRect TkxCustomLookAndFeelPainter::DropDownListBoxItemTextOffsets() {
  return kxScaleRectToCurrentDPI({5, 2, 5, 2});
}
int TkxCustomLookAndFeelPainter::DropDownListBoxSeparatorSize() { return kxScaleToCurrentDPI(8); }

// --- alert window --------------------------------------------------------------------------------

TRect TkxCustomLookAndFeelPainter::AlertWindowButtonContentOffsets(TqxAlertWindowButtonKind) {
  return {3, 3, 3, 3};
}

TSize TkxCustomLookAndFeelPainter::AlertWindowButtonGlyphSize(TqxAlertWindowButtonKind AKind) {
  // With the offsets of 3 on each side, a glyph of 10 makes a button of 16 x 16. Custom buttons
  // have no glyph here, and DrawAlertWindowButton draws only their face.
  return AKind == awbkCustom ? TSize{0, 0} : TSize{10, 10};
}

TRect TkxCustomLookAndFeelPainter::AlertWindowContentOffsets() { return {4, 4, 4, 4}; }
int TkxCustomLookAndFeelPainter::AlertWindowCornerRadius() { return 0; }
// Goes through AlertWindowTextColor, so both texts change together.
TColor TkxCustomLookAndFeelPainter::AlertWindowNavigationPanelTextColor() { return AlertWindowTextColor(); }
TColor TkxCustomLookAndFeelPainter::AlertWindowTextColor() { return clBtnText; }

void TkxCustomLookAndFeelPainter::DrawAlertWindowBackground(TkxCanvas* ACanvas, const TRect& ABounds) {
  ACanvas->FillRect(ABounds, clBtnFace);
  const int radius = AlertWindowCornerRadius();
  // A radius of 0 makes this a square-cornered rectangle.
  ACanvas->RoundRect(ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Bottom, radius, radius);
}

void TkxCustomLookAndFeelPainter::DrawAlertWindowButton(TkxCanvas* ACanvas, const TRect& ABounds,
                                                        TkxButtonState AState, TqxAlertWindowButtonKind AKind,
                                                        bool ADown) {
  // ADown outranks AState, even a disabled one. Face and glyph both take the resulting state, so
  // they cannot disagree.
  const TkxButtonState state = ADown ? kxbsPressed : AState;
  DrawButton(ACanvas, ABounds, String(), state);
  const TRect glyph = inset(ABounds, AlertWindowButtonContentOffsets(AKind));
  const TColor color = ButtonSymbolColor(state);
  switch (AKind) {
  case awbkClose:
    DrawButtonCross(ACanvas, glyph, color, state);
    break;
  case awbkPin:
    // For the pin, down means pinned: it stands upright, and otherwise it lies on its side.
    DrawPin(ACanvas, glyph, color, ADown);
    break;
  case awbkDropdown:
    DrawArrow(ACanvas, glyph, adDown, color);
    break;
  case awbkPrevious:
    DrawArrow(ACanvas, glyph, adLeft, color);
    break;
  case awbkNext:
    DrawArrow(ACanvas, glyph, adRight, color);
    break;
  default:
    break;
  }
}

void TkxCustomLookAndFeelPainter::DrawAlertWindowNavigationPanel(TkxCanvas* ACanvas, const TRect& ABounds) {
  ACanvas->FrameRect(ABounds, clBtnShadow);
}

// Head, collar and needle, each starting on the last line of the one before. Lying, the pin is
// the upright one turned: its thickness then follows the height and its length the width.
void TkxCustomLookAndFeelPainter::DrawPin(TkxCanvas* ACanvas, const TRect& ABounds, TColor AColor,
                                          bool APinned) {
  struct Part {
    double Width, Length;
  };
  // Widths are fractions of the pin's thickness direction, lengths of its long one. The lengths
  // add up to 1.1, and the shared lines between parts take back some of the excess. Pinned in 12 x
  // 12 from the top left at 0, the head is 7 wide and covers rows 0 to 5, the collar is 11 wide on
  // row 5, and the needle is 3 wide on rows 5 to 10.
  static constexpr Part parts[] = {{0.5, 0.5}, {0.9, 0.1}, {0.1, 0.5}};
  const int across = APinned ? ABounds.Width() : ABounds.Height();
  const int along = APinned ? ABounds.Height() : ABounds.Width();
  // Upright the parts run down from the top; lying they run left from the right edge, so the
  // needle points left.
  int position = APinned ? ABounds.Top : ABounds.Right;
  for (int i = 0; i < 3; ++i) {
    // Twice a rounded half plus one is odd, so each part has a middle line and the needle is at
    // least one pixel thick. In a width of 12 the parts start at 2, 0 and 4, and each has its
    // middle on column 5.
    const int thickness = 2 * int(Round(across * parts[i].Width / 2)) + 1;
    const int length = int(Round(along * parts[i].Length));
    TRect r;
    if (APinned) {
      const int left = ABounds.Left + (across - thickness) / 2;
      r = {left, position, left + thickness, position + length};
      // Bottom is exclusive, so one less is the last row drawn, and the next part starts on it.
      position = r.Bottom - 1;
    } else {
      const int top = ABounds.Top + (across - thickness) / 2;
      r = {position - length, top, position, top + thickness};
      // Here position is the exclusive right edge of the next part, so one past r.Left makes it
      // share that column.
      position = r.Left + 1;
    }
    // Collar and needle are solid; only the head gets the frame and half fill below.
    if (i > 0) {
      ACanvas->FillRect(r, AColor);
      continue;
    }
    // The head is an outline whose far half is filled from the middle line on, as if shaded: the
    // right half when upright, the lower half when lying. With a thickness of 7 the fill starts at
    // offset 3.
    ACanvas->FrameRect(r, AColor);
    if (APinned)
      ACanvas->FillRect({r.Left + thickness / 2, r.Top, r.Right, r.Bottom}, AColor);
    else
      ACanvas->FillRect({r.Left, r.Top + thickness / 2, r.Right, r.Bottom}, AColor);
  }
}

// --- galleries -----------------------------------------------------------------------------------

TColor TkxCustomLookAndFeelPainter::GetGalleryItemImageFrameColor() { return clBtnShadow; }
TColor TkxCustomLookAndFeelPainter::GetGalleryItemTextColor(TqxGalleryItemViewState&) { return clDefault; }

void TkxCustomLookAndFeelPainter::DrawGalleryBackground(TkxCanvas* ACanvas, const TRect& ABounds) {
  ACanvas->FillRect(ABounds, clWhite);
}

void TkxCustomLookAndFeelPainter::DrawGalleryGroupHeader(TkxCanvas* ACanvas, const TRect& ABounds,
                                                         const TRect& ATextAreaBounds, const String& AText,
                                                         TFont* AFont, TColor ATextColor) {
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, {}, kxBordersAll, kxbsNormal, taLeftJustify, vaCenter, false,
             true, AText, AFont, ATextColor, DefaultHeaderColor());
}

bool TkxCustomLookAndFeelPainter::DrawGalleryItemSelectionFirst() { return false; }

void TkxCustomLookAndFeelPainter::DrawGalleryItemSelection(TkxCanvas* ACanvas, const TRect& R,
                                                           const TqxGalleryItemViewState& AViewState) {
  // Strength of the tint out of 255. Pressed outranks hover, and a checked item is stronger than
  // an unchecked one in the same state. It keeps a faint 16, about 6 percent, even at rest, while
  // an unchecked item at rest gets none.
  const int alpha = AViewState.Checked ? (AViewState.Pressed ? 128
                                          : AViewState.Hover ? 96
                                                             : 16)
                                       : (AViewState.Pressed ? 64
                                          : AViewState.Hover ? 32
                                                             : 0);
  // With no tint or an empty rectangle, the bitmaps and the blend are skipped.
  if (alpha > 0 && !R.IsEmpty()) {
    TkxBitmap32 under(R), tint(R);
    // What is already on the canvas is copied out, tinted and copied back, so the item's
    // background shows through the selection.
    kxBlitRect(under.GetCanvas()->GetHandle(), ACanvas->GetHandle(), under.GetClientRect(), R.TopLeft());
    tint.GetkxCanvas()->FillRect(tint.GetClientRect(), 0x582801);
    // Set after the fill, because plain GDI filling does not supply alpha. At 128 about half of
    // the dark blue comes through.
    tint.SetAlphaChannel(BYTE(alpha));
    kxAlphaBlendBitmaps(&under, &tint, under.GetClientRect(), tint.GetClientRect());
    kxBlitRect(ACanvas->GetHandle(), under.GetCanvas()->GetHandle(), R, {0, 0});
  }
  // The frame goes on after the blend, so its colour is not tinted. The first true state decides:
  // focus gives the base colour whatever else is set, then checked, pressed and hover. At rest
  // there is no frame.
  const TColor base = 0xCEA27D;
  TColor frame = clNone;
  if (AViewState.Focused)
    frame = base;
  else if (AViewState.Checked)
    frame = kxChangeColorLightness(base, AViewState.Pressed ? -20 : AViewState.Hover ? 10 : 80);
  else if (AViewState.Pressed)
    frame = kxChangeColorLightness(base, 20);
  else if (AViewState.Hover)
    frame = 0xFBD6B8;
  if (frame != clNone) ACanvas->FrameRect(R, frame, 2);
}

void TkxCustomLookAndFeelPainter::DrawGalleryItemImageFrame(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FrameRect(R, GetGalleryItemImageFrameColor());
}

TColor TkxCustomLookAndFeelPainter::GetColorGalleryGlyphFrameColor() { return 0xE2E4E6; }

void TkxCustomLookAndFeelPainter::DrawColorGalleryItemSelection(TkxCanvas* ACanvas, const TRect& R,
                                                                const TqxGalleryItemViewState& AViewState) {
  if (!AViewState.Checked && !AViewState.Hover && !AViewState.Pressed && !AViewState.Focused) return;
  // Checked outranks pressed, and the last colour serves hover as well as focus alone. Two
  // one-pixel frames are drawn, a strong one outside and a pale yellow one inside; the middle is
  // not filled, so the colour sample stays visible.
  ACanvas->FrameRect(R, AViewState.Checked ? 0x1048EF : AViewState.Pressed ? 0x0022EF : 0x3694F2);
  TRect inner = R;
  inner.Inflate(-1, -1);
  ACanvas->FrameRect(inner, 0x94E2FF);
}

// --- bevels --------------------------------------------------------------------------------------

TSize TkxCustomLookAndFeelPainter::GetBevelMinimalShapeSize(TqxBevelShape) { return {2, 2}; }

void TkxCustomLookAndFeelPainter::GetBevelShapeColors(TColor& AColor1, TColor& AColor2) {
  // Shadow first is the lowered look, which DrawBevelShape turns round for raised bevels.
  AColor1 = clBtnShadow;
  AColor2 = clBtnHighlight;
}

void TkxCustomLookAndFeelPainter::DrawBevelFrame(TkxCanvas* ACanvas, const TRect& R, TColor AColor1,
                                                 TColor AColor2, bool ABoxStyle) {
  // clNone as the second colour means a single-colour bevel. Only AColor2 is tested, so a missing
  // colour has to be passed there.
  if (AColor2 == clNone) {
    ACanvas->FrameRect(R, AColor1);
  } else if (ABoxStyle) {
    ACanvas->DrawComplexFrame(R, AColor1, AColor2);
  } else {
    // Two outlines one pixel apart make an etched frame. In {0, 0, 10, 10} the second colour takes
    // {1, 1, 10, 10} and the first {0, 0, 9, 9}. They cross at (8,1) and (1,8), where the first
    // colour wins because it is drawn last.
    ACanvas->FrameRect({R.Left + 1, R.Top + 1, R.Right, R.Bottom}, AColor2);
    ACanvas->FrameRect({R.Left, R.Top, R.Right - 1, R.Bottom - 1}, AColor1);
  }
}

void TkxCustomLookAndFeelPainter::DrawBevelLine(TkxCanvas* ACanvas, const TRect& R, TColor AColor1,
                                                TColor AColor2, bool AIsVertical) {
  // A single colour fills the whole bar. With two, only the long sides are drawn, so a bar two
  // pixels thick becomes one line of each colour and its ends stay open.
  if (AColor2 == clNone)
    ACanvas->FillRect(R, AColor1);
  else
    ACanvas->DrawComplexFrame(R, AColor1, AColor2,
                              AIsVertical ? TkxBorders{bLeft, bRight} : TkxBorders{bTop, bBottom});
}

void TkxCustomLookAndFeelPainter::DrawBevelShape(TkxCanvas* ACanvas, const TRect& R, TqxBevelShape AShape,
                                                 TqxBevelStyle AStyle) {
  const TSize size = GetBevelMinimalShapeSize(AShape);
  TColor c1, c2;
  GetBevelShapeColors(c1, c2);
  if (AStyle == qxbsRaised) kxSwapColors(c1, c2);
  // Must follow the swap for raised bevels: that swap can bring clNone to the front, and this
  // moves it to the second place, where the drawing methods look for it. With one colour missing,
  // raised and lowered therefore look the same.
  if (c1 == clNone) kxSwapColors(c1, c2);
  switch (AShape) {
  case qxbsBox:
    DrawBevelFrame(ACanvas, R, c1, c2, true);
    break;
  case qxbsFrame:
    DrawBevelFrame(ACanvas, R, c1, c2, false);
    break;
  case qxbsLineTop:
    // Line shapes hug one side of R and run its full length; the minimal shape size serves as
    // their thickness.
    DrawBevelLine(ACanvas, {R.Left, R.Top, R.Right, R.Top + size.cy}, c1, c2, false);
    break;
  case qxbsLineBottom:
    DrawBevelLine(ACanvas, {R.Left, R.Bottom - size.cy, R.Right, R.Bottom}, c1, c2, false);
    break;
  case qxbsLineLeft:
    DrawBevelLine(ACanvas, {R.Left, R.Top, R.Left + size.cx, R.Bottom}, c1, c2, true);
    break;
  case qxbsLineRight:
    DrawBevelLine(ACanvas, {R.Right - size.cx, R.Top, R.Right, R.Bottom}, c1, c2, true);
    break;
  case qxbsLineCenteredHorz: {
    // Centred between left and right, so the line itself is vertical. From 0 to 21 with a
    // thickness of 2, 19 is cut to 18 and halved, giving columns 9 and 10. As in the list box
    // separator, clearing the low bit keeps the rounding downwards for negative coordinates.
    const int left = ((R.Left + R.Right - size.cx) & ~1) / 2;
    DrawBevelLine(ACanvas, {left, R.Top, left + size.cx, R.Bottom}, c1, c2, true);
    break;
  }
  case qxbsLineCenteredVert: {
    // The same centring between top and bottom, for a horizontal line.
    const int top = ((R.Top + R.Bottom - size.cy) & ~1) / 2;
    DrawBevelLine(ACanvas, {R.Left, top, R.Right, top + size.cy}, c1, c2, false);
    break;
  }
  // Any other shape draws nothing.
  default:
    break;
  }
}
