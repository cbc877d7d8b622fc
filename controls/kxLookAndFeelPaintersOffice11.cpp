/*
 * Paints headers, buttons, borders, scheduler parts, drop-down lists and similar elements in the
 * colours of the shared qxOffice11 scheme. The colours are read anew at each call, and nothing is
 * kept between calls except the corner pixels that the expand buttons write into the scheme's
 * shared bitmaps. A few virtual header colours feed the header drawing as well as tabs, sorting
 * marks and breadcrumb edits, so one change there reaches several elements. Some elements go to
 * the registered native painter first; without one, an inherited implementation is called by its
 * class name.
 */
#include "controls/kxLookAndFeelPaintersOffice11.h"

#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"

namespace {

// Shrinks the caller's rectangle in place, so {0, 0, 10, 10} becomes {1, 1, 9, 9}. The framed
// backgrounds call it after each one-pixel frame to step inside the line just drawn.
void deflate(TRect& R) { R.Inflate(-1, -1); }

// The painter is looked up on every call rather than remembered, so a later change in what the
// manager holds is noticed. The result is null without a manager or when GetPainter returns null,
// and each caller has to bring its own fallback.
TkxCustomLookAndFeelPainter* native_painter() {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  return manager ? manager->GetPainter(lfsNative) : nullptr;
}

// Fills a line one pixel wide. ABottom is exclusive: ATop 2 and ABottom 17 colour rows 2 to 16.
void column(TkxCanvas* ACanvas, int X, int ATop, int ABottom, TColor AColor) {
  ACanvas->FillRect({X, ATop, X + 1, ABottom}, AColor);
}

} // namespace

KX_CLASS_INFO(TkxOffice11LookAndFeelPainter) {}

String TkxOffice11LookAndFeelPainter::LookAndFeelName() { return u"Office11"; }
TkxLookAndFeelStyle TkxOffice11LookAndFeelPainter::LookAndFeelStyle() { return lfsOffice11; }
bool TkxOffice11LookAndFeelPainter::NeedRedrawOnResize() { return true; }

// --- colours ---------------------------------------------------------------------------------------

TColor TkxOffice11LookAndFeelPainter::DefaultDateNavigatorHeaderColor() { return qxOffice11FaceColor; }
TColor TkxOffice11LookAndFeelPainter::DefaultDateNavigatorSelectionColor() {
  return qxOffice11DateSelectionColor;
}
TColor TkxOffice11LookAndFeelPainter::DefaultDateNavigatorSelectionTextColor() { return clWindowText; }
TColor TkxOffice11LookAndFeelPainter::DefaultFilterBoxColor() { return qxOffice11FloatingBorderColor1; }
TColor TkxOffice11LookAndFeelPainter::DefaultFilterBoxTextColor() { return qxOffice11CaptionTextColor; }
TColor TkxOffice11LookAndFeelPainter::DefaultFooterColor() { return qxOffice11FaceColor; }
TColor TkxOffice11LookAndFeelPainter::DefaultFooterTextColor() { return DefaultHeaderTextColor(); }
TColor TkxOffice11LookAndFeelPainter::DefaultGroupColor() { return qxOffice11GroupColor; }
TColor TkxOffice11LookAndFeelPainter::DefaultGroupByBoxColor() { return qxOffice11GroupByBoxColor; }
TColor TkxOffice11LookAndFeelPainter::DefaultGroupByBoxTextColor() { return qxOffice11BackgroundColor1; }
TColor TkxOffice11LookAndFeelPainter::DefaultHeaderBackgroundColor() { return DefaultGroupByBoxColor(); }
TColor TkxOffice11LookAndFeelPainter::DefaultHeaderColor() { return HeaderFaceColor(); }
TColor TkxOffice11LookAndFeelPainter::DefaultSchedulerBorderColor() { return qxOffice11SchedulerBorderColor; }
TColor TkxOffice11LookAndFeelPainter::DefaultSchedulerControlColor() {
  return qxOffice11SchedulerControlColor;
}
TColor TkxOffice11LookAndFeelPainter::DefaultTabColor() { return qxOffice11FaceLightColor; }
TColor TkxOffice11LookAndFeelPainter::DefaultTabsBackgroundColor() { return DefaultTabColor(); }
TColor TkxOffice11LookAndFeelPainter::DefaultTimeGridMinorScaleColor() { return qxOffice11FaceColor; }
TColor TkxOffice11LookAndFeelPainter::DefaultTimeGridSelectionBarColor() {
  return DefaultSchedulerControlColor();
}
TColor TkxOffice11LookAndFeelPainter::HighlightedTextColor() { return clHighlightText; }
TColor TkxOffice11LookAndFeelPainter::BorderHighlightColor() { return qxOffice11SelectedBorderColor; }

// Only the normal state gets the quiet header edge; every other state, disabled and default
// included, shares the selected border colour.
TColor TkxOffice11LookAndFeelPainter::StateBorderColor(TkxButtonState AState) {
  return AState == kxbsNormal ? HeaderDarkEdgeColor() : qxOffice11SelectedBorderColor;
}

TColor TkxOffice11LookAndFeelPainter::TabsBorderColor() { return HeaderDarkEdgeColor(); }
TColor TkxOffice11LookAndFeelPainter::HeaderFaceBottomColor() { return qxOffice11BackgroundColor2; }
TColor TkxOffice11LookAndFeelPainter::HeaderDarkEdgeColor() { return qxOffice11SeparatorColor1; }
TColor TkxOffice11LookAndFeelPainter::HeaderLightEdgeColor() { return qxOffice11SeparatorColor2; }
// An even blend of the two background colours: channel values 200 and 100 give about 150.
// HeaderFaceBottomColor is the unblended second colour, which is why a header shades towards it at
// its lower edge.
TColor TkxOffice11LookAndFeelPainter::HeaderFaceColor() {
  return qxMixColors(qxOffice11BackgroundColor1, qxOffice11BackgroundColor2, 50);
}

// --- borders and buttons ---------------------------------------------------------------------------

int TkxOffice11LookAndFeelPainter::SeparatorSize() { return 2; }

void TkxOffice11LookAndFeelPainter::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FrameRect(R, qxOffice11BorderColor);
}

// Draws two bands, the second shifted by one pixel diagonally, which works in either direction, so
// the orientation flag goes unused. For {0, 0, 2, 20} the first band is {0, 0, 1, 19} and the
// second {1, 1, 2, 20}. In a thicker rectangle the second band covers all but the first one's top
// row and left column.
void TkxOffice11LookAndFeelPainter::DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool) {
  TRect band{R.Left, R.Top, R.Right - 1, R.Bottom - 1};
  ACanvas->FillRect(band, qxOffice11SeparatorColor1);
  band.Offset(1, 1);
  ACanvas->FillRect(band, qxOffice11SeparatorColor2);
}

TColor TkxOffice11LookAndFeelPainter::ButtonColor(TkxButtonState AState) {
  switch (AState) {
  case kxbsHot:
    return qxOffice11HotColor1;
  case kxbsPressed:
    return qxOffice11PressedColor1;
  case kxbsDisabled:
    return clBtnFace;
  default:
    return qxOffice11FaceColor;
  }
}

TColor TkxOffice11LookAndFeelPainter::ButtonSymbolColor(TkxButtonState AState, TColor) {
  // This test comes first because highlighted text is used only without a themed scheme; with one,
  // a pressed symbol falls through to the ordinary text colour.
  if (AState == kxbsPressed && !qxOffice11SchemeThemed()) return clHighlightText;
  return AState == kxbsDisabled ? qxOffice11DisabledTextColor : qxOffice11TextColor;
}

void TkxOffice11LookAndFeelPainter::DrawButtonBorder(TkxCanvas* ACanvas, const TRect& R,
                                                     TkxButtonState AState) {
  switch (AState) {
  // Only the default button keeps the inherited UltraFlat border; hot and pressed buttons end up
  // in the last branch.
  case kxbsDefault:
    TkxUltraFlatLookAndFeelPainter::DrawButtonBorder(ACanvas, R, AState);
    break;
  case kxbsNormal:
    ACanvas->FrameRect(R, clBtnText);
    break;
  case kxbsDisabled:
    ACanvas->FrameRect(R, qxOffice11DisabledTextColor);
    break;
  default:
    ACanvas->FrameRect(R, qxOffice11SelectedBorderColor);
    break;
  }
}

// The corners take a quarter of the scheme's corner colour over what the canvas shows there; the
// shared bitmap keeps them until the next call.
void TkxOffice11LookAndFeelPainter::DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                     TColor) {
  TBitmap* bitmap = AExpanded ? qxOffice11ExpandMinusBitmap : qxOffice11ExpandPlusBitmap;
  // Without a usable scheme bitmap the button is left out; nothing is drawn in its place.
  if (!bitmap || bitmap->GetEmpty()) return;
  TCanvas* glyph = bitmap->GetCanvas();
  TCanvas* canvas = ACanvas->GetCanvas();
  // The canvas has to be sampled before Draw covers it. Each blend starts from the scheme colour,
  // not from the bitmap's present corner, so pixels left by the previous call do not matter. A
  // scheme channel of 200 over a canvas channel of 100 gives about 125.
  glyph->SetPixel(0, 0, qxMixColors(qxOffice11ExpandButtonColor1, canvas->GetPixel(R.Left, R.Top), 25));
  // One sample from the lower right serves the other three corners. Right and Bottom are
  // exclusive, hence the minus one; the indexes 0 and 10 are the corners of an 11 by 11 bitmap.
  const TColor corner =
      qxMixColors(qxOffice11ExpandButtonColor2, canvas->GetPixel(R.Right - 1, R.Bottom - 1), 25);
  glyph->SetPixel(10, 10, corner);
  glyph->SetPixel(0, 10, corner);
  glyph->SetPixel(10, 0, corner);
  ACanvas->Draw(R.Left, R.Top, bitmap);
}

bool TkxOffice11LookAndFeelPainter::DrawExpandButtonFirst() { return false; }

void TkxOffice11LookAndFeelPainter::DrawSmallExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                          TColor, TColor AColor) {
  DrawExpandButton(ACanvas, R, AExpanded, AColor);
}

int TkxOffice11LookAndFeelPainter::SmallExpandButtonSize() { return ExpandButtonSize(); }

// --- headers and footers ---------------------------------------------------------------------------

// The base painter's header, without the custom background and outside any group-by box.
void TkxOffice11LookAndFeelPainter::DrawHeader(TkxCanvas* ACanvas, const TRect& ABounds,
                                               const TRect& ATextAreaBounds, TkxNeighbors ANeighbors,
                                               TkxBorders ABorders, TkxButtonState AState,
                                               TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                               bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                               TFont* AFont, TColor ATextColor, TColor ABkColor,
                                               const TkxDrawBackgroundEvent&, bool AIsLast, bool) {
  // The qualified call is not dispatched virtually: it goes straight to
  // TkxCustomLookAndFeelPainter and passes over any DrawHeader in between. Of the optional
  // arguments only AIsLast is handed on.
  TkxCustomLookAndFeelPainter::DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState,
                                          AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText,
                                          AFont, ATextColor, ABkColor, nullptr, AIsLast, false);
}

// Columns run from their first row up to their last; the corner pixels are set over them.
void TkxOffice11LookAndFeelPainter::DrawHeaderBorder(TkxCanvas* ACanvas, const TRect& R,
                                                     TkxNeighbors ANeighbors, TkxBorders ABorders) {
  const TColor f = HeaderFaceColor(), b = HeaderFaceBottomColor(), d = HeaderDarkEdgeColor(),
               l = HeaderLightEdgeColor();
  // With R {0, 0, 100, 20}, left is 0 and right is 99. The horizontal lines come first, in rows 0
  // and 19, because the right edge may later replace the last pixel of the top line.
  const int left = R.Left, right = R.Right - 1;
  if (ABorders.Contains(bTop)) ACanvas->FillRect({R.Left, R.Top, R.Right, R.Top + 1}, f);
  if (ABorders.Contains(bBottom)) ACanvas->FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom}, d);
  if (ABorders.Contains(bLeft)) {
    // Next to a neighbour the light line is shortened: in a header 20 pixels high rows 3 to 16
    // stay light, row 2 takes the face colour and row 17 a blend of one quarter face and three
    // quarters bottom colour. The edge so fades out at both ends.
    if (ANeighbors.Contains(nLeft)) {
      column(ACanvas, left, R.Top + 2, R.Bottom - 3, l);
      ACanvas->SetPixel(left, R.Top + 2, f);
      ACanvas->SetPixel(left, R.Bottom - 3, qxMixColors(f, b, 25));
    } else {
      column(ACanvas, left, R.Top + 1, R.Bottom - 2, l);
    }
    // Both cases end in these two pixels, rows 1 and 18 of 20. They must follow the column, which
    // without a neighbour has already painted row 1 in the light colour.
    ACanvas->SetPixel(left, R.Top + 1, f);
    ACanvas->SetPixel(left, R.Bottom - 2, b);
  }
  if (ABorders.Contains(bRight)) {
    if (ANeighbors.Contains(nRight)) {
      column(ACanvas, right, R.Top + 2, R.Bottom - 3, d);
      ACanvas->SetPixel(right, R.Top + 1, f);
      ACanvas->SetPixel(right, R.Top + 2, f);
      ACanvas->SetPixel(right, R.Bottom - 3, qxMixColors(f, b, 25));
      ACanvas->SetPixel(right, R.Bottom - 2, b);
    } else {
      // At an outer right edge the dark line covers rows 1 to 17 of 20, and half blends soften its
      // ends. The upper blend lies in row 0, on the top line, and is set even when bTop is absent.
      column(ACanvas, right, R.Top + 1, R.Bottom - 2, d);
      ACanvas->SetPixel(right, R.Top, qxMixColors(f, d, 50));
      ACanvas->SetPixel(right, R.Bottom - 2, qxMixColors(b, d, 50));
    }
  }
}

void TkxOffice11LookAndFeelPainter::DrawHeaderCellContent(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxButtonState AState,
    TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
    const String& AText, TFont* AFont, TColor ATextColor, TColor,
    const TkxDrawBackgroundEvent& AOnDrawBackground, bool AIsFooter) {
  const bool hot = AState == kxbsHot;
  // A hot header has the same colour at both ends, so its gradient comes out flat; the strip
  // painted last is what sets it apart.
  const TColor first = hot ? qxOffice11BackgroundColor1 : HeaderFaceColor();
  const TColor second = hot ? qxOffice11BackgroundColor1 : HeaderFaceBottomColor();
  // A handler that returns true has painted the background itself. Only the fill is skipped then:
  // text and hot strip still follow.
  if (!AOnDrawBackground || !AOnDrawBackground(ACanvas, ABounds)) {
    if (AIsFooter) {
      ACanvas->FillRect(ABounds, first);
    } else {
      // The flat part stops at Bottom - 3 while the gradient starts at Bottom - 4, so they share
      // one row and leave no gap. In a cell 20 pixels high the fill covers rows 0 to 16 and the
      // gradient rows 16 to 19.
      ACanvas->FillRect({ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Bottom - 3}, first);
      qxPaintGradient(ACanvas->GetHandle(), {ABounds.Left, ABounds.Bottom - 4, ABounds.Right, ABounds.Bottom},
                      first, second, false);
    }
  }
  if (!AText.empty()) {
    // A clear brush keeps the text from painting a box over the background. Afterwards the style
    // is set to solid whatever it was before, and the font colour stays changed on the canvas.
    ACanvas->GetBrush()->SetStyle(bsClear);
    if (AFont) ACanvas->SetFont(AFont);
    ACanvas->GetFont()->SetColor(ATextColor);
    ACanvas->DrawTexT(AText, ATextAreaBounds,
                      HeaderTextFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis));
    ACanvas->GetBrush()->SetStyle(bsSolid);
  }
  // Painted last, so it lies over background and text. The strip is three rows high and reaches
  // one pixel beyond ABounds on the left and below: for {1, 1, 99, 19} it covers {0, 17, 99, 20}.
  if (hot)
    qxPaintGradient(ACanvas->GetHandle(),
                    {ABounds.Left - 1, ABounds.Bottom - 2, ABounds.Right, ABounds.Bottom + 1},
                    qxOffice11HotColor1, qxOffice11HotColor2, false);
}

void TkxOffice11LookAndFeelPainter::DrawHeaderControlSection(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxNeighbors ANeighbors,
    TkxBorders ABorders, TkxButtonState AState, TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
    bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
    TColor ABkColor) {
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor);
  // The pressed effect is laid over the finished header; drawn earlier, it would be painted over.
  if (AState == kxbsPressed) DrawHeaderPressed(ACanvas, ABounds);
}

void TkxOffice11LookAndFeelPainter::DrawSortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                    bool AAscendingSorting) {
  DrawSortingArrowMark(ACanvas, R, HeaderDarkEdgeColor(), HeaderLightEdgeColor(), AAscendingSorting);
}

void TkxOffice11LookAndFeelPainter::DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                           bool AAscendingSorting) {
  DrawSummarySortingArrowMark(ACanvas, R, HeaderDarkEdgeColor(), HeaderLightEdgeColor(), AAscendingSorting);
}

TkxBorders TkxOffice11LookAndFeelPainter::HeaderBorders(TkxNeighbors) { return kxBordersAll; }
int TkxOffice11LookAndFeelPainter::HeaderBorderSize() { return 1; }
bool TkxOffice11LookAndFeelPainter::IsHeaderHotTrack() { return true; }
int TkxOffice11LookAndFeelPainter::GridBordersOverlapSize() { return 0; }

void TkxOffice11LookAndFeelPainter::LayoutViewDrawRecordCaption(TkxCanvas* ACanvas, const TRect& ABounds,
                                                                TkxGroupBoxCaptionPosition,
                                                                TkxButtonState AState) {
  // The border goes first over the same rectangle, and the header is drawn on top of it. Empty
  // text and a null font leave a bare caption face, so the caption's wording is not drawn here.
  LayoutViewDrawRecordBorder(ACanvas, ABounds, AState, kxBordersAll);
  DrawHeader(ACanvas, ABounds, ABounds, {}, kxBordersAll, AState, taLeftJustify, vaCenter, false, false,
             String(), nullptr, clNone, DefaultHeaderColor());
}

TColor TkxOffice11LookAndFeelPainter::FooterSeparatorColor() { return HeaderDarkEdgeColor(); }

// --- scroll bars, scheduler and navigators ---------------------------------------------------------

int TkxOffice11LookAndFeelPainter::ScrollBarMinimalThumbSize(bool AVertical) {
  if (TkxCustomLookAndFeelPainter* native = native_painter())
    return native->ScrollBarMinimalThumbSize(AVertical);
  return TkxCustomLookAndFeelPainter::ScrollBarMinimalThumbSize(AVertical);
}

void TkxOffice11LookAndFeelPainter::DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                      TkxScrollBarPart APart, TkxButtonState AState) {
  // Without a native painter the parts are drawn by the UltraFlat code, whereas the minimal thumb
  // size falls back to TkxCustomLookAndFeelPainter.
  if (TkxCustomLookAndFeelPainter* native = native_painter())
    native->DrawScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
  else
    TkxUltraFlatLookAndFeelPainter::DrawScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
}

void TkxOffice11LookAndFeelPainter::DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds,
                                                    const String& AText, TkxNeighbors,
                                                    const TkxViewParams& AViewParams,
                                                    TkxArrowDirections AArrows, int,
                                                    const TkxDrawBackgroundEvent& AOnDrawBackground) {
  TRect r = ABounds;
  // Background, handler and text all work on the reduced rectangle, {1, 1, 139, 19} out of {0, 0,
  // 140, 20}, so the fill leaves the outermost pixel line as it was. The arrows get the full
  // bounds.
  deflate(r);
  if (!AOnDrawBackground || !AOnDrawBackground(ACanvas, r)) ACanvas->FillRect(r, AViewParams);
  if (!AText.empty()) {
    if (AViewParams.Font) ACanvas->SetFont(AViewParams.Font);
    ACanvas->GetFont()->SetColor(AViewParams.TextColor);
    ACanvas->GetBrush()->SetStyle(bsClear);
    ACanvas->DrawTexT(AText, r, kxAlignHCenter | kxAlignVCenter | kxSingleLine);
    ACanvas->GetBrush()->SetStyle(bsSolid);
  }
  DrawMonthHeaderArrows(ACanvas, ABounds, AArrows, clWindowText);
}

void TkxOffice11LookAndFeelPainter::DrawSchedulerBorder(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FrameRect(R, DefaultSchedulerBorderColor());
}

void TkxOffice11LookAndFeelPainter::DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R,
                                                                 TkxButtonState AState) {
  if (TkxCustomLookAndFeelPainter* native = native_painter())
    native->DrawSchedulerNavigatorButton(ACanvas, R, AState);
  else
    TkxUltraFlatLookAndFeelPainter::DrawSchedulerNavigatorButton(ACanvas, R, AState);
}

void TkxOffice11LookAndFeelPainter::DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect,
                                                                      const TRect& AArrowRect,
                                                                      bool AIsNextButton,
                                                                      TkxButtonState AState) {
  // Disabled and default buttons share the plain face; a disabled one differs only in the arrow
  // colour that ButtonSymbolColor picks.
  const TColor face = AState == kxbsHot       ? qxOffice11HotColor1
                      : AState == kxbsPressed ? qxOffice11PressedColor1
                                              : qxOffice11FaceColor;
  ACanvas->FillRect(ARect, face);
  // One side stays open: the right one on the next button, the left one on the other.
  ACanvas->FrameRect(ARect, qxOffice11SchedulerBorderColor, 1,
                     AIsNextButton ? TkxBorders{bLeft, bTop, bBottom} : TkxBorders{bTop, bRight, bBottom});
  DrawSchedulerNavigationButtonArrow(ACanvas, AArrowRect, AIsNextButton,
                                     ButtonSymbolColor(AState, clDefault));
}

void TkxOffice11LookAndFeelPainter::DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R) {
  ACanvas->FillRect(R, DefaultDateNavigatorHeaderColor());
}

int TkxOffice11LookAndFeelPainter::NavigatorBorderSize() { return 1; }

void TkxOffice11LookAndFeelPainter::DoDrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect) {
  qxOffice11PaintSizeGrip(ACanvas->GetHandle(), ARect, clDefault, clDefault);
}

// --- group box, check box, panel, track bar, splitter and layout control ---------------------------

void TkxOffice11LookAndFeelPainter::DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                                                      TkxGroupBoxCaptionPosition ACaptionPosition,
                                                      TkxBorders ABorders) {
  // The native painter is used only when themes cover buttons. GroupBoxTextColor makes the same
  // test, and the two have to stay alike, or frame and caption colour could come from different
  // painters.
  TkxCustomLookAndFeelPainter* native = qxThemeAvailableFor(totButton) ? native_painter() : nullptr;
  if (native)
    native->DrawGroupBoxFrame(ACanvas, R, AEnabled, ACaptionPosition, ABorders);
  else
    TkxUltraFlatLookAndFeelPainter::DrawGroupBoxFrame(ACanvas, R, AEnabled, ACaptionPosition, ABorders);
}

TColor TkxOffice11LookAndFeelPainter::GroupBoxTextColor(bool AEnabled,
                                                        TkxGroupBoxCaptionPosition ACaptionPosition) {
  TkxCustomLookAndFeelPainter* native = qxThemeAvailableFor(totButton) ? native_painter() : nullptr;
  return native ? native->GroupBoxTextColor(AEnabled, ACaptionPosition)
                : TkxCustomLookAndFeelPainter::GroupBoxTextColor(AEnabled, ACaptionPosition);
}

TColor TkxOffice11LookAndFeelPainter::CheckButtonColor(TkxButtonState AState) {
  if (AState == kxbsHot || AState == kxbsPressed || AState == kxbsDisabled) return ButtonColor(AState);
  return TkxUltraFlatLookAndFeelPainter::CheckButtonColor(AState);
}

TColor TkxOffice11LookAndFeelPainter::RadioButtonBodyColor(TkxButtonState AState) {
  // Only the normal state is window-coloured. A default radio button goes through ButtonColor and
  // gets qxOffice11FaceColor.
  return AState == kxbsNormal ? clWindow : ButtonColor(AState);
}

void TkxOffice11LookAndFeelPainter::DrawPanelBackground(TkxCanvas* ACanvas, TWinControl* AControl,
                                                        const TRect& ABounds, TColor AColorFrom,
                                                        TColor AColorTo) {
  // AColorFrom is tested first, so with clDefault there the parent's background is painted and
  // AColorTo has no effect, even when it names a colour.
  if (AColorFrom == clDefault)
    kxPaintParentBackground(AControl, ACanvas, ABounds, true);
  else if (AColorTo == clDefault)
    ACanvas->FillRect(ABounds, AColorFrom);
  else
    qxPaintGradient(ACanvas->GetHandle(), ABounds, AColorFrom, AColorTo, false);
}

void TkxOffice11LookAndFeelPainter::DrawTrackBarTrackBounds(TkxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FrameRect(ARect, clBtnText);
}

void TkxOffice11LookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TkxCanvas* ACanvas,
                                                                  const TPointArray& ALightPolyLine,
                                                                  const TPointArray&,
                                                                  const TPointArray& ADarkPolyLine) {
  // Both lines get the same pen colour, so the thumb looks flat, and the shadow line is left out.
  // The pen keeps clBtnText after the call.
  ACanvas->GetPen()->SetColor(clBtnText);
  ACanvas->Polyline(ALightPolyLine);
  ACanvas->Polyline(ADarkPolyLine);
}

void TkxOffice11LookAndFeelPainter::DrawTrackBarThumbBorderBoth(TkxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FrameRect(ARect, clBtnText);
}

TColor TkxOffice11LookAndFeelPainter::GetSplitterInnerColor(bool) { return qxOffice11SeparatorColor2; }
TColor TkxOffice11LookAndFeelPainter::GetSplitterOuterColor(bool AHighlighted) {
  return AHighlighted ? qxOffice11SelectedBorderColor : qxOffice11SeparatorColor1;
}

void TkxOffice11LookAndFeelPainter::DrawLayoutControlBackground(TkxCanvas* ACanvas, const TRect& R) {
  qxPaintGradient(ACanvas->GetHandle(), R, qxOffice11BackgroundColor1, qxOffice11BackgroundColor2, false);
}

// --- breadcrumb edit, drop-down list box, alert window and bevel -----------------------------------

TColor TkxOffice11LookAndFeelPainter::BreadcrumbEditBackgroundColor(TqxBreadcrumbEditState) {
  return HeaderFaceColor();
}

void TkxOffice11LookAndFeelPainter::DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect,
                                                              TkxBorders ABorders, TqxBreadcrumbEditState) {
  ACanvas->FrameRect(ARect, qxOffice11BorderColor, 1, ABorders);
}

void TkxOffice11LookAndFeelPainter::DrawStateFrame(TkxCanvas* ACanvas, const TRect& R,
                                                   TqxBreadcrumbEditButtonState AState, TkxBorders ABorders) {
  if (R.IsEmpty()) return;
  // Both ends start as the header face, so a state not listed below gets a flat fill. Focused is
  // flat as well, in the hot colour, while hot and pressed shade between two colours.
  TColor first = HeaderFaceColor(), second = HeaderFaceColor();
  switch (AState) {
  case qxbcbsFocused:
    first = second = qxOffice11HotColor1;
    break;
  case qxbcbsHot:
    first = qxOffice11HotColor1;
    second = qxOffice11HotColor2;
    break;
  case qxbcbsPressed:
    first = qxOffice11DownedColor;
    second = qxOffice11HotColor1;
    break;
  default:
    break;
  }
  qxPaintSplitGradient(ACanvas->GetHandle(), R, first, second, false);
  ACanvas->FrameRect(R, qxOffice11MenuBorderColor, 1, ABorders);
}

void TkxOffice11LookAndFeelPainter::DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect,
                                                                  bool AHasBorders) {
  // With borders, a 100 by 50 box gets an outer frame at full size, an inner frame of 98 by 48 and
  // a fill of 96 by 46. Without them the fill takes the whole rectangle.
  TRect r = ARect;
  if (AHasBorders) {
    ACanvas->FrameRect(r, qxOffice11MenuBorderColor);
    deflate(r);
    ACanvas->FrameRect(r, qxOffice11MenuInnerBorderColor);
    deflate(r);
  }
  ACanvas->FillRect(r, qxOffice11MenuColor);
}

void TkxOffice11LookAndFeelPainter::DrawDropDownListBoxGutterBackground(TkxCanvas* ACanvas,
                                                                        const TRect& ARect) {
  qxPaintSplitGradient(ACanvas->GetHandle(), ARect, qxOffice11MenuGutterColor1, qxOffice11MenuGutterColor2,
                       true);
}

void TkxOffice11LookAndFeelPainter::DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect,
                                                                 const TRect&) {
  // The fill covers ARect whatever the gutter is, and the highlight frame has to follow it to stay
  // visible.
  ACanvas->FillRect(ARect, qxOffice11HotColor1);
  qxOffice11FrameHighlight(ACanvas->GetHandle(), ARect);
}

void TkxOffice11LookAndFeelPainter::DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                                                 const TRect& AGutterRect) {
  // The line sits in the middle row: Top 10 and Bottom 17 give 26 / 2 = 13. For an even height the
  // division drops the half and picks the upper of the two middle rows, so Bottom 18 also gives
  // 13.
  const int y = (ARect.Top + ARect.Bottom - 1) / 2;
  ACanvas->FillRect({AGutterRect.Right + 8, y, ARect.Right, y + 1}, qxOffice11SeparatorColor1);
}

void TkxOffice11LookAndFeelPainter::DrawAlertWindowBackground(TkxCanvas* ACanvas, const TRect& ABounds) {
  TRect r = ABounds;
  ACanvas->FrameRect(r, qxOffice11BorderColor);
  // Stepping inside the frame keeps the gradient from painting over it.
  deflate(r);
  qxPaintGradient(ACanvas->GetHandle(), r, qxOffice11FaceLightColor, qxOffice11FaceColor, false);
}

TSize TkxOffice11LookAndFeelPainter::GetBevelMinimalShapeSize(TqxBevelShape) { return {2, 2}; }

void TkxOffice11LookAndFeelPainter::GetBevelShapeColors(TColor& AColor1, TColor& AColor2) {
  // The same pair in the same order as DoDrawSeparator, so bevels and separators match.
  AColor1 = qxOffice11SeparatorColor1;
  AColor2 = qxOffice11SeparatorColor2;
}
