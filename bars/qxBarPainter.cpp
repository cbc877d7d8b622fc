/*
 * Lays out and draws bar items with plain system colours. Part calculation splits an item's
 * rectangle into caption, arrow, spin and colour buttons, working from right edges that the caller
 * has already set. A glyph passes from DrawGlyph through GetImageParams, which finds the image and
 * its rectangle, to DrawGlyphAndBkgnd, which paints background, image and frame. Captions end in
 * DrawItemText, which asks the item control for text and shadow colours. The one-line methods
 * supply defaults that the longer ones consult. Measurements come from the item control, its
 * parent bar and the bar manager, and results mostly return through reference parameters.
 */
#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterSupport.h"

#include <cmath>

#include "bars/qxBarControl.h"
#include "bars/qxBarHintWindow.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarPainterFading.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarToolbarControl.h"
#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxOffice11.h"
#include "platform/framework/StringList.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarPainter) {}
KX_CLASS_INFO(TqxBarStaticLikeControlDrawParams) {}
KX_CLASS_INFO(TqxBarSeparatorControlDrawParams) {}
KX_CLASS_INFO(TqxBarColorComboControlDrawParams) {}
KX_CLASS_INFO(TqxBarSpinEditDrawParams) {}
KX_CLASS_INFO(TqxBarProgressControlDrawParams) {}
KX_CLASS_INFO(TqxBarInPlaceSubItemControlDrawParams) {}

using namespace qxbar_paint;

namespace {

// Null when the control is null or has no parent bar. Callers must cope with that:
// DrawGlyphAndBkgnd then assumes a 16-pixel glyph and default transparency, and GetImageParams
// does not stretch.
TqxBarManager* manager_of(TqxBarItemControl* AControl) {
  return AControl != nullptr && AControl->GetParent() != nullptr ? AControl->GetParent()->GetBarManager()
                                                                 : nullptr;
}

// The item arrow routines know two kinds, down (1) and right (0), so adUp and adLeft come out as a
// right arrow too.
int arrow_kind(TkxArrowDirection ADirection) { return ADirection == adDown ? 1 : 0; }

} // namespace

// --- protected operations -------------------------------------------------------------------------

void TqxBarPainter::BarFillClientArea(TCustomqxBarControl* ABarControl) {
  ABarControl->DrawNonClient(ABarControl->GetCanvas()->GetHandle(), ABarControl->GetClientRect(), true,
                             clNone, ABarControl->GetToolbarBrush());
}

// The caption lies inside the window border and keeps the full width between the side borders.
// With R = (0, 0, 200, 100), borders of 3 and a caption size of 15 it is (3, 3, 197, 18). The
// height is not limited to R.
void TqxBarPainter::BarFloatingCaptionRect(TCustomqxBarControl*, const TRect& R, TRect& ACaptionR) {
  ACaptionR = R;
  ACaptionR.Inflate(-BorderSizeX(), -BorderSizeY());
  ACaptionR.Bottom = ACaptionR.Top + BarCaptionSize();
}

void TqxBarPainter::PaintGlyphlessCheck(TqxBarItemControl* ABarItemControl, HDC DC, bool ADowned,
                                        TqxBarPaintType APaintType, const TRect& R) {
  if (APaintType != ptMenu || !ADowned) return;
  // The sign takes 9 × 7 pixels, doubled from font size 16 up so that it keeps pace with the text.
  // In a 20 × 20 rectangle at scale 1 it starts at x = (20 − 9) / 2 = 5 and y = (20 − 7) / 2 = 6.
  const int scale = ABarItemControl->GetParent()->GetFont()->GetSize() < 16 ? 1 : 2;
  PaintCheckSign(ABarItemControl, DC, scale, (R.Left + R.Right - 9 * scale) / 2,
                 (R.Top + R.Bottom - 7 * scale) / 2);
}

void TqxBarPainter::PaintSmallArrow(HDC DC, const TRect& R, TColor AColor, bool AFlat, bool ASelected,
                                    bool AEnabled, TkxArrowDirection ADirection) {
  qxBarDrawArrowInRect(DC, R, arrow_kind(ADirection), AEnabled, ASelected, AFlat, AColor);
}

// AEnabled comes before ASelected here, while PaintSmallArrow takes them the other way round. Both
// are bool, so the compiler accepts swapped arguments without a word.
void TqxBarPainter::PaintSizedArrow(HDC DC, const TRect& R, TColor AColor, bool AFlat, bool AEnabled,
                                    bool ASelected, int ASize, TkxArrowDirection ADirection) {
  qxBarDrawSizedItemArrow(DC, R, arrow_kind(ADirection), ASize, AEnabled, ASelected, AFlat, AColor);
}

// The highlight text colour belongs on a highlight background. A flat item keeps the button text
// colour even when selected.
TColor TqxBarPainter::TextColorByState(TqxBarItemControl*, bool ASelected, bool AFlat) {
  return sys_color(ASelected && !AFlat ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
}

// Equal text and shadow colours mean "no shadow": DrawItemText compares the two and makes its
// second pass only when they differ. An enabled item therefore gets a single pass.
void TqxBarPainter::GetItemTextColors(TqxBarItemControl* ABarItemControl, bool AEnabled, bool ASelected,
                                      bool AFlat, TColor& ATextColor, TColor& AShadowColor) {
  if (AEnabled) {
    ATextColor = ItemTextColor(ABarItemControl, ASelected, AFlat);
    AShadowColor = ATextColor;
  } else {
    DisabledTextAndShadow(ABarItemControl, ASelected, AFlat, ATextColor, AShadowColor);
  }
}

// A disabled text that is neither selected nor flat looks engraved: DrawItemText puts the
// highlight colour one pixel right and down, then the button shadow colour over it. Selected or
// flat text is plain grey, with both colours equal.
void TqxBarPainter::DisabledTextAndShadow(TqxBarItemControl*, bool ASelected, bool AFlat, TColor& ATextColor,
                                          TColor& AShadowColor) {
  if (ASelected || AFlat) {
    ATextColor = sys_color(COLOR_GRAYTEXT);
    AShadowColor = ATextColor;
  } else {
    ATextColor = sys_color(COLOR_BTNSHADOW);
    AShadowColor = sys_color(COLOR_BTNHIGHLIGHT);
  }
}

TColor TqxBarPainter::ItemTextColor(TqxBarItemControl* ABarItemControl, bool ASelected, bool AFlat) {
  return TextColorByState(ABarItemControl, ASelected, AFlat);
}

// clDefault leaves the choice to the arrow routine, which picks by enabled and selected state.
// Otherwise the arrow takes the item's text colour, asked for as non-flat text; the shadow colour
// is fetched because the call returns both, and is dropped.
TColor TqxBarPainter::ArrowColor(TqxBarItemControlDrawParams* ADrawParams) {
  if (!UsesItemTextColorForArrow(ADrawParams)) return clDefault;
  TColor text, shadow;
  ADrawParams->GetBarItemControl()->GetTextColorsWithStyle(ADrawParams->Enabled, ADrawParams->DrawSelected,
                                                           false, text, shadow);
  return text;
}

// Without a bar or a manager there are no image options to ask, and disabled images are not faded.
bool TqxBarPainter::UseFadedDisabledImages(TCustomqxBarControl* ABarControl) {
  TqxBarManager* manager = ABarControl != nullptr ? ABarControl->GetBarManager() : nullptr;
  return manager != nullptr && manager->GetImageOptions()->GetMakeDisabledImagesFaded();
}

// A painter fades by implementing the fading interface; the item controls ask this one question.
bool TqxBarPainter::SupportsFadingPainter() {
  return dynamic_cast<IqxBarPainterFadingSupport*>(this) != nullptr;
}

// Button-like parameters say for themselves whether the text counts as selected, which may differ
// from the item's DrawSelected, and whether it is flat. Other parameter types fall back to
// DrawSelected and non-flat text. On a vertical bar the text is drawn rotated.
void TqxBarPainter::DrawButtonCaptionText(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                          UINT AFormat, UINT AAlignment) {
  auto* params = dynamic_cast<TqxBarButtonLikeControlDrawParams*>(ADrawParams);
  const bool selected = params != nullptr ? params->IsTextSelected : ADrawParams->DrawSelected;
  const bool flat = params != nullptr && params->IsFlatText;
  DrawItemText(ADrawParams->GetBarItemControl(), ADrawParams->Canvas->GetHandle(), ADrawParams->Caption, R,
               AFormat, AAlignment, ADrawParams->Enabled, selected, ADrawParams->PaintType == ptVert, true,
               flat);
}

// DT_CALCRECT draws nothing: it keeps R's left and top and moves the right and bottom to fit one
// line. The font selected in the canvas decides the size, so it must be set before the call. A
// single & counts as an accelerator prefix and adds no width.
void TqxBarPainter::CalcCaptionTextRect(TqxBarItemControlDrawParams* ADrawParams, TRect& R) {
  RECT r = R;
  DrawTextW(ADrawParams->Canvas->GetHandle(), ADrawParams->Caption.c_str(), -1, &r,
            DT_SINGLELINE | DT_CALCRECT);
  R = TRect(r);
}

// Items of another view size report layout 0. GetLargeImageBounds shows what the values mean: on a
// horizontal bar 0 puts the image left, 1 right, 2 at the top and 3 at the bottom.
int TqxBarPainter::LargeGlyphLayout(TqxBarItemControlDrawParams* ADrawParams) {
  if (ADrawParams->GetViewSize() != cvsLarge) return 0;
  return ADrawParams->GetBarItemControl()->GetGlyphLayout();
}

void TqxBarPainter::FillArrowArea(TkxCanvas* ACanvas, const TRect& R, TColor AColor) {
  ACanvas->FillRect(R, AColor);
}

TkxCustomLookAndFeelPainter* TqxBarPainter::LookAndFeelPainter() {
  return PaintersManager()->GetPainter(lfsStandard);
}

// Centres one line in R and clips it there; AShift moves it right and down by the same amount. An
// & is drawn as a character, because ExtTextOutW knows no prefixes. The DC's colours, and the
// background mode where it was changed, are put back at the end.
void TqxBarPainter::PaintButtonText(HDC DC, const TRect& R, bool AOpaque, const String& AText, int AShift) {
  SIZE size{};
  GetTextExtentPoint32W(DC, AText.c_str(), static_cast<int>(AText.size()), &size);
  const COLORREF old_text = SetTextColor(DC, GetSysColor(COLOR_BTNTEXT));
  const COLORREF old_back = SetBkColor(DC, GetSysColor(COLOR_BTNFACE));
  const int old_mode = AOpaque ? 0 : SetBkMode(DC, TRANSPARENT);
  const RECT r = R;
  // With ETO_OPAQUE the whole of R, not just the cells of the text, is filled with the background
  // colour set above. In a rectangle 100 wide, a text of 40 starts at 30, or at 31 with a shift of
  // 1.
  ExtTextOutW(DC, (R.Left + R.Right - size.cx) / 2 + AShift, (R.Top + R.Bottom - size.cy) / 2 + AShift,
              AOpaque ? ETO_OPAQUE | ETO_CLIPPED : ETO_CLIPPED, &r, AText.c_str(),
              static_cast<UINT>(AText.size()), nullptr);
  if (!AOpaque) SetBkMode(DC, old_mode);
  SetBkColor(DC, old_back);
  SetTextColor(DC, old_text);
}

void TqxBarPainter::PaintVerticalSizeGrip(HDC DC, const TRect& R) {
  const int height = R.Height();
  // The width follows from the height at 18 to 7, so a height of 7 gives 18 and one of 14 gives
  // 36. The grip is centred on R and may reach past its sides when R is narrower.
  const int width = height * 18 / 7;
  const int left = (R.Left + R.Right - width) / 2;
  qxBarDrawTransparentSizeGrip(DC, TRect(left, R.Top, left + width, R.Bottom));
}

// --- construction and part calculation ------------------------------------------------------------

void TqxBarPainter::CalculateExtraMenuButtonParts(TqxBarItemControlDrawParams*,
                                                  TqxBarItemControlParts& AParts) {
  if (AParts.size() < 2) return;
  // Part 1, the pin button, is measured back from its own right edge, which the caller must have
  // set. Part 0 ends where part 1 begins, so the two neither overlap nor leave a gap.
  AParts[0].Right = AParts[1].Right - ExtraMenuPinButtonSize();
  AParts[1].Left = AParts[0].Right;
}

void TqxBarPainter::CalculateButtonParts(TqxBarItemControlDrawParams* ADrawParams,
                                         TqxBarItemControlParts& AParts) {
  auto* params = dynamic_cast<TqxBarButtonLikeControlDrawParams*>(ADrawParams);
  // A button without a drop-down arrow keeps its parts as they came in.
  if (params == nullptr || !params->IsDropDown || AParts.size() < 2) return;
  // The arrow is cut from the right end. With part 1 ending at 100 and an arrow 11 wide, part 0
  // ends at 89 and part 1 covers 89 to 100.
  AParts[0].Right = AParts[1].Right - params->ArrowSize.cx;
  AParts[1].Left = AParts[0].Right;
}

namespace {

// The last step for both kinds of combo. Part 3 is the drop-down button, and its right edge must
// be final before the call, since the button's left edge and then the end of the content (part 0)
// are counted back from it.
void common_combo_step(TqxBarPainter* APainter, TqxBarItemControlDrawParams* ADrawParams,
                       TqxBarItemControlParts& AParts) {
  AParts[3].Left = AParts[3].Right - ADrawParams->GetBarItemControl()->GetParent()->FComboBoxArrowWidth;
  AParts[0].Right = AParts[3].Left - APainter->ComboControlArrowOffset();
}

} // namespace

void TqxBarPainter::CalculateComboParts(TqxBarItemControlDrawParams* ADrawParams,
                                        TqxBarItemControlParts& AParts, const TRect& ABounds) {
  if (AParts.size() < 4) return;
  const TRect offsets = ComboControlButtonOffsets(ADrawParams->PaintType);
  // The button first takes the whole item less its offsets; the shared step then moves the left
  // edge so that just the arrow's width remains.
  AParts[3] = TRect(ABounds.Left + offsets.Left, ABounds.Top + offsets.Top, ABounds.Right - offsets.Right,
                    ABounds.Bottom - offsets.Bottom);
  common_combo_step(this, ADrawParams, AParts);
}

void TqxBarPainter::CalculateColorComboParts(TqxBarItemControlDrawParams* ADrawParams,
                                             TqxBarItemControlParts& AParts, const TRect& ABounds) {
  if (AParts.size() < 5) return;
  // The custom colour button (part 4) sits to the right of the drop-down button and has to be
  // placed first, because part 3 ends at its left edge. Unlike CalculateComboParts, this leaves
  // the top and bottom of part 3 as the caller set them.
  AParts[4] = CalcCustomColorButtonRect(ADrawParams, ABounds);
  AParts[3].Right = AParts[4].Left;
  // The draw parameters carry the parts being calculated: the painter asks them.
  if (auto* params = dynamic_cast<TqxBarColorComboControlDrawParams*>(ADrawParams))
    params->Parts[4] = AParts[4];
  const bool visible = IsCustomColorButtonVisible(ADrawParams);
  // The gap before the custom button counts while that button is visible; the right border offset
  // is taken off when the frame is not complete or the button is hidden. Say part 4 starts at 100,
  // the gap is 2, the offset 1 and the arrow 11 wide: a visible button in a complete frame gives
  // part 3 as 87 to 98, and without the complete frame 86 to 97.
  if (visible) AParts[3].Right -= GetCustomColorButtonIndents(ADrawParams->PaintType).Left;
  if (!ColorComboHasCompleteFrame() || !visible)
    AParts[3].Right -= ComboControlButtonOffsets(ADrawParams->PaintType).Right;
  common_combo_step(this, ADrawParams, AParts);
}

// Parts 1 and 2 are taken over unchanged, while part 0 shrinks by the edit border to the area
// inside it. Source and result may have more parts than three; the others are left alone.
void TqxBarPainter::CalculateEditParts(TqxBarItemControlDrawParams* ADrawParams,
                                       TqxBarItemControlParts& AParts,
                                       const TqxBarItemControlParts& ASourceParts) {
  if (AParts.size() < 3 || ASourceParts.size() < 3) return;
  AParts[1] = ASourceParts[1];
  AParts[2] = ASourceParts[2];
  AParts[0] = EditControlGetContentRect(ADrawParams->PaintType, ASourceParts[0]);
}

void TqxBarPainter::CalculateSpinEditParts(TqxBarItemControlDrawParams* ADrawParams,
                                           TqxBarItemControlParts& AParts, const TRect& ABounds) {
  if (AParts.size() < 5) return;
  AParts[3] = GetSpinEditButtonBounds(ADrawParams, ABounds, sbUp);
  AParts[4] = GetSpinEditButtonBounds(ADrawParams, ABounds, sbDown);
  // The edit area stops short of the up button by the edit's right border plus the buttons' left
  // indent. With the button at 80, a border of 2 and an indent of 1, it ends at 77. The button
  // rectangles must therefore be known first.
  AParts[0].Right = AParts[3].Left - EditControlBorderOffsets(ADrawParams->PaintType).Right -
                    GetSpinEditButtonIndents(ADrawParams->PaintType).Left;
}

int TqxBarPainter::GetIconAreaSize(TCustomqxBarControl* ABarControl) {
  TqxBarItemLinks* links = ABarControl->GetItemLinks();
  // Large items take 40 scaled by the bar's ratio, so a ratio of 1.5 gives 60. Normal items, and a
  // bar without item links, use the bar's text size. Either value then goes through the painter's
  // height correction.
  const int size = links != nullptr && links->GetItemSize() == misLarge
                       ? static_cast<int>(std::lround(ABarControl->FRatio * 40))
                       : ABarControl->FTextSize;
  return CorrectButtonControlDefaultHeight(size);
}

// A font height given as a character height is negative, hence the minus sign: −11 gives 5.
int TqxBarPainter::GetControlCaptionOffset(TqxBarItemControl* ABarItemControl) {
  return -ABarItemControl->GetParent()->GetFont()->GetHeight() / 2;
}

// Measures the font currently selected in the canvas, so select the bar's font first. A text
// height of 13 gives 19.
int TqxBarPainter::GetDefaultTextSize(TkxCanvas* ACanvas) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(ACanvas->GetHandle(), &metrics);
  return metrics.tmHeight + 6;
}

// Places the image for large items. It starts centred in both directions, and with a text beside
// it one coordinate is then replaced according to the glyph layout. A 32 × 32 image in a 100 × 50
// rectangle at the origin starts at (34, 9); layout 0 on a horizontal bar moves it to (4, 9).
void TqxBarPainter::GetLargeImageBounds(TqxBarItemControl* AItemControl, const TSize& AImageSize, TRect& R,
                                        TqxBarItemControlViewStructure AViewStructure,
                                        TqxBarPaintType APaintType, const TRect& ADrawRect) {
  const int left = (ADrawRect.Left + ADrawRect.Right - AImageSize.cx) / 2;
  const int top = (ADrawRect.Top + ADrawRect.Bottom - AImageSize.cy) / 2;
  R = TRect(left, top, left + AImageSize.cx, top + AImageSize.cy);
  // With no text to make room for, the image stays in the centre.
  if (!AViewStructure.Contains(cpText)) return;
  const int layout = AItemControl->GetGlyphLayout();
  auto move_to = [&R, &AImageSize](int X, int Y) { R = TRect(X, Y, X + AImageSize.cx, Y + AImageSize.cy); };
  // A vertical bar shows the horizontal arrangement turned a quarter clockwise: left becomes top,
  // right becomes bottom, top becomes right and bottom becomes left. The margin is 4 along the bar
  // and 2 across it. A layout value outside 0 to 3 leaves the image centred.
  if (APaintType == ptVert) {
    switch (layout) {
    case 0:
      move_to(R.Left, ADrawRect.Top + 4);
      break;
    case 1:
      move_to(R.Left, ADrawRect.Bottom - AImageSize.cy - 4);
      break;
    case 2:
      move_to(ADrawRect.Right - AImageSize.cx - 2, R.Top);
      break;
    case 3:
      move_to(ADrawRect.Left + 2, R.Top);
      break;
    }
  } else {
    switch (layout) {
    case 0:
      move_to(ADrawRect.Left + 4, R.Top);
      break;
    case 1:
      move_to(ADrawRect.Right - AImageSize.cx - 4, R.Top);
      break;
    case 2:
      move_to(R.Left, ADrawRect.Top + 2);
      break;
    case 3:
      move_to(R.Left, ADrawRect.Bottom - AImageSize.cy - 2);
      break;
    }
  }
}

// --- glyphs ---------------------------------------------------------------------------------------

void TqxBarPainter::GetImageParams(TqxBarItemControl* AItemControl, const TRect& ADrawRect,
                                   TRect& AImageBounds, int& AImageIndex, TCustomImageList*& AImages,
                                   TBitmap*& AGlyph, bool& AGlyphEmpty, bool ADrawDowned, bool ADowned,
                                   bool ASelected, bool ACenter, TqxBarItemControlViewSize AViewSize,
                                   TqxBarItemControlViewStructure AViewStructure,
                                   TqxBarPaintType APaintType) {
  TSize size;
  AItemControl->GetImageSize(AViewSize, size);
  // The outputs are cleared first so that a failed lookup leaves no image behind. AGlyphEmpty is
  // merely raised, not cleared: a caller that passes true keeps true even when an image is found.
  AImageIndex = -1;
  AImages = nullptr;
  AGlyph = nullptr;
  // A selected control (the mouse over it, or pressed) shows its hot image where it has one.
  if (!AItemControl->GetImageInfo(AViewSize, ASelected, AImageIndex, AImages, AGlyph)) AGlyphEmpty = true;
  // Menus use the small layout even for items in the large view size.
  if (AViewSize == cvsLarge && APaintType != ptMenu)
    GetLargeImageBounds(AItemControl, size, AImageBounds, AViewStructure, APaintType, ADrawRect);
  else {
    TqxBarManager* manager = manager_of(AItemControl);
    const bool stretch = manager != nullptr && manager->GetImageOptions()->GetStretchGlyphs();
    GetSmallImageBounds(AItemControl, size, AImageBounds, ADrawDowned, ADowned, stretch, AGlyphEmpty, ACenter,
                        AViewStructure, APaintType, ADrawRect);
  }
}

// Needs a control that has a parent bar and draw parameters. The size is settled first (stretched
// in a menu, enlarged for large icons elsewhere), then the glyph is centred, and the shifts for a
// pressed look come last so that they move the finished rectangle.
void TqxBarPainter::GetSmallImageBounds(TqxBarItemControl* AItemControl, const TSize& AImageSize, TRect& R,
                                        bool ADrawDowned, bool ADowned, bool AStretchGlyph, bool,
                                        bool ACenter, TqxBarItemControlViewStructure,
                                        TqxBarPaintType APaintType, const TRect& ADrawRect) {
  TRect area = ADrawRect;
  const TSize button = AItemControl->GetDrawParams()->DefaultButtonSize;
  // Unless centring is asked for, the glyph is centred in a cell of one default button at the
  // start of the item, which leaves the remainder for the text. On a vertical bar the cell is cut
  // from the top.
  if (!ACenter && APaintType == ptHorz) area.Right = area.Left + button.cx;
  if (!ACenter && APaintType == ptVert) area.Bottom = area.Top + button.cy;
  TSize size = AImageSize;
  TCustomqxBarControl* bar = AItemControl->GetParent();
  TqxBarManager* manager = bar->GetBarManager();
  if (APaintType == ptMenu) {
    if (AStretchGlyph) {
      size.cx = static_cast<int>(std::lround(size.cx * bar->FRatio));
      size.cy = static_cast<int>(std::lround(size.cy * bar->FRatio));
      // Both sides grew: shrink them by one when both leftovers are odd, so that the glyph centres.
      if (size.cx > AImageSize.cx && size.cy > AImageSize.cy && (area.Width() - size.cx) % 2 != 0 &&
          (area.Height() - size.cy) % 2 != 0) {
        // For example, a 16 × 16 glyph at ratio 1.5 becomes 24 × 24. In an area of 29 × 29 that
        // leaves 5, which cannot be halved; at 23 × 23 the rest is 6, or 3 on each side.
        --size.cx;
        --size.cy;
      }
    }
  } else if (manager != nullptr && manager->GetLargeIcons() && SupportsLargeIcons()) {
    TqxBarImageOptions* options = manager->GetImageOptions();
    TBitmap* large_glyph = AItemControl->GetLargeGlyph();
    // A large glyph of its own is drawn at its own size.
    const bool own_large =
        options->GetUseLargeImagesForLargeIcons() && large_glyph != nullptr && !large_glyph->GetEmpty();
    // The choice runs from the item's own large glyph, through the size of the large image list,
    // to doubling the small size (16 becomes 32).
    if (own_large)
      size = AImageSize;
    else if (options->UsesLargeImagesForLargeIcons())
      size = TSize(options->GetLargeImages()->GetWidth(), options->GetLargeImages()->GetHeight());
    else
      size = TSize(size.cx * 2, size.cy * 2);
  }
  const int left = area.Left + (area.Width() - size.cx) / 2;
  const int top = area.Top + (area.Height() - size.cy) / 2;
  R = TRect(left, top, left + size.cx, top + size.cy);
  // Both shifts can apply to one glyph and then add up. The second method is told whether the item
  // is down, so it can take the first shift into account.
  if (ADowned) R.Offset(GlyphDownShift(AItemControl), GlyphDownShift(AItemControl));
  if (ADrawDowned) {
    const int shift = GlyphDrawDownedShift(AItemControl, ADowned);
    R.Offset(shift, shift);
  }
}

// Joins the two halves of glyph drawing: finding the image and its place, then painting. The
// rectangle goes back to the caller in AImageBounds, but AGlyphEmpty is a copy, so a missing image
// found here stays unknown to the caller.
void TqxBarPainter::DrawGlyph(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit, bool AGrayScale,
                              bool AForceUseBkBrush, bool ACenter, bool ADroppedDown, bool ADrawDowned,
                              bool ADowned, bool ASelected, bool AGlyphEmpty,
                              TqxBarItemControlViewSize AViewSize,
                              TqxBarItemControlViewStructure AViewStructure, TqxBarPaintType APaintType,
                              TRect& AImageBounds, const TRect& AFullBounds, const TRect& ADrawRect) {
  int index = -1;
  TCustomImageList* images = nullptr;
  TBitmap* glyph = nullptr;
  GetImageParams(ABarItemControl, ADrawRect, AImageBounds, index, images, glyph, AGlyphEmpty, ADrawDowned,
                 ADowned, ASelected, ACenter, AViewSize, AViewStructure, APaintType);
  // The view info gets the rectangle before any painting, and so holds it even when there turns
  // out to be no image.
  ABarItemControl->GetViewInfo()->SetImageBounds(AImageBounds);
  DrawGlyphAndBkgnd(ABarItemControl, DC, AIsSplit, AGrayScale, AForceUseBkBrush, ADroppedDown, ADrawDowned,
                    ADowned, ASelected, AGlyphEmpty, index, images, glyph, APaintType, AImageBounds,
                    AFullBounds.IsEmpty() ? ADrawRect : AFullBounds);
}

// The short form draws just the icon. Without cpText in the structure a large image is centred,
// while a small one, with centring off, sits in the button cell at the start of ADrawRect. The
// empty full bounds make ADrawRect serve as the background area as well.
void TqxBarPainter::DrawGlyph(TqxBarItemControl* ABarItemControl, HDC DC, bool ADrawDowned, bool ADowned,
                              bool ASelected, TqxBarPaintType APaintType, const TRect& ADrawRect) {
  TRect bounds;
  DrawGlyph(ABarItemControl, DC, false, false, false, false, false, ADrawDowned, ADowned, ASelected, false,
            ABarItemControl->GetDrawParams()->GetViewSize(), {cpIcon}, APaintType, bounds, TRect(),
            ADrawRect);
}

void TqxBarPainter::DrawGlyphAndBkgnd(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit,
                                      bool AGrayScale, bool AForceUseBkBrush, bool ADroppedDown,
                                      bool ADrawDowned, bool ADowned, bool ASelected, bool AGlyphEmpty,
                                      int AImageIndex, TCustomImageList* AImages, TBitmap* AGlyph,
                                      TqxBarPaintType APaintType, const TRect& AGlyphRect, const TRect& R) {
  // One brush serves the background, the solid fill under the image and the frame, so that they
  // match.
  HBRUSH brush = GlyphBkgndBrush(ABarItemControl, APaintType, AGrayScale, AForceUseBkBrush, ADroppedDown,
                                 ADrawDowned, ADowned, ASelected, AGlyphEmpty);
  TqxBarManager* manager = manager_of(ABarItemControl);
  TSize glyph = AGlyphRect.Size();
  // An item without an image still needs a size for the room test below. It borrows the manager's
  // glyph size, or 16 without a manager.
  if (AGlyphEmpty) {
    const int side = manager != nullptr ? manager->GetImageOptions()->GetGlyphSize() : 16;
    glyph = TSize(side, side);
  }
  // A frame one pixel wide needs a free pixel on each side of the glyph: a 16 × 16 glyph needs at
  // least 18 × 18. Without that room the background and the image use the whole of R.
  const bool room = R.Width() >= glyph.cx + 2 && R.Height() >= glyph.cy + 2;
  // A native frame brings its own background and must be painted before the image, which it would
  // otherwise cover. Other frames come last, on top of the finished glyph.
  if (IsNativeBackground())
    PaintGlyphFrame(ABarItemControl, DC, AIsSplit, ADroppedDown, ADrawDowned, ADowned, ASelected, AGlyphEmpty,
                    APaintType, R, room, brush);
  TRect inner = R;
  if (room) inner.Inflate(-1, -1);
  // An opaque image gets its solid fill further down, just before it is drawn; the background is
  // painted here for a transparent image or an empty glyph.
  if (!IsNativeBackground() && (AGlyphEmpty || IsGlyphImageTransparent(ABarItemControl)))
    DrawBackground(
        ABarItemControl, DC,
        IsGlyphImageBackgroundOpaque(ABarItemControl, ADowned, ASelected, ADrawDowned, AGlyphEmpty), brush,
        inner);
  if (AGlyphEmpty) {
    PaintGlyphlessCheck(ABarItemControl, DC, ADowned, APaintType, inner);
  } else {
    TqxBarGlyphStates state;
    if (ABarItemControl->IsImageEnabled(APaintType)) state.Include(gsEnabled);
    if (UseFadedDisabledImages(ABarItemControl->GetParent())) state.Include(gsFadedDisabledImages);
    if (AGrayScale) state.Include(gsGrayScale);
    // A flat look keeps its glyphs pale until the item is hot or down.
    if (IsFlatGlyphImage()) state.Include(gsDingy);
    if (ASelected) state.Include(gsSelected);
    // A glyph merely drawn as down counts as down too. This matters to the draw mode: a glyph that
    // is down gets neither the dingy nor the shadowed look.
    if (ADowned || ADrawDowned) state.Include(gsDown);
    if (IsGlyphImageHasShadow()) state.Include(gsShadowedSelection);
    ClipKeeper clip(DC);
    // Keeps a glyph larger than its cell, or one shifted by a pressed look, from painting over the
    // frame or the neighbouring text.
    IntersectClipRect(DC, inner.Left, inner.Top, inner.Right, inner.Bottom);
    if (!IsGlyphImageTransparent(ABarItemControl)) FillRect(DC, inner.AsRECT(), brush);
    TqxBarGlyphTransparency transparency;
    if (manager != nullptr) {
      const TqxBarImageOptions* options = manager->GetImageOptions();
      transparency.TransparentColor = options->GetImageListBkColor();
      transparency.UseGlyphTransparentColor = options->GetUseLeftBottomPixelAsTransparent();
      transparency.Smooth = options->GetSmoothGlyphs();
    }
    qxBarDrawItemGlyph(DC, AGlyphRect, inner, AGlyph, AImages, AImageIndex, state, ABarItemControl, transparency);
  }
  if (!IsNativeBackground())
    PaintGlyphFrame(ABarItemControl, DC, AIsSplit, ADroppedDown, ADrawDowned, ADowned, ASelected, AGlyphEmpty,
                    APaintType, R, room, brush);
}

// The base painter ignores the states and uses the item's background brush throughout.
HBRUSH TqxBarPainter::GlyphBkgndBrush(TqxBarItemControl* ABarItemControl, TqxBarPaintType, bool, bool, bool,
                                      bool, bool, bool, bool) {
  return ABarItemControl->GetBkBrush();
}

// True means a solid fill with the brush, false that the bar paints its own background there. A
// selected item is filled when it is down, drawn down, non-recent or without a glyph; having a
// brush of its own counts just for an unselected item.
bool TqxBarPainter::IsGlyphImageBackgroundOpaque(TqxBarItemControl* ABarItemControl, bool ADown,
                                                 bool ASelected, bool ADrawDowned, bool AGlyphEmpty) {
  if (ASelected) return ADown || ABarItemControl->GetNonRecent() || AGlyphEmpty || ADrawDowned;
  return ABarItemControl->GetNonRecent() || ABarItemControl->HasOwnBkBrush();
}

// A transparent image leaves out the solid fill, so that what lies beneath shows through. Apart
// from native backgrounds this holds for recent items on a bar with a custom background; a
// non-recent item keeps its solid fill.
bool TqxBarPainter::IsGlyphImageTransparent(TqxBarItemControl* ABarItemControl) {
  if (IsNativeBackground()) return true;
  return !ABarItemControl->GetNonRecent() && ABarItemControl->GetParent()->HasCustomBackground();
}

// Under a white high-contrast scheme a menu text is not treated as flat, so a selected one takes
// the highlight text colour from TextColorByState.
bool TqxBarPainter::IsFlatItemTextForMenu() { return IsFlatItemText() && !qxHighContrastWhiteActive(); }

// In a submenu the text area begins after the icon column, which is as wide as the bar's text
// size, plus one pixel: a text size of 22 gives 23. Other bars need no offset.
int TqxBarPainter::TextAreaOffset(TqxBarItemControl* ABarItemControl) {
  TCustomqxBarControl* bar = ABarItemControl->GetParent();
  return bar->Kind() == bkSubMenu ? bar->FTextSize + 1 : 0;
}

// --- backgrounds ----------------------------------------------------------------------------------

void TqxBarPainter::DrawBackground(TqxBarItemControl* ABarItemControl, HDC DC, bool AOpaque, HBRUSH ABrush,
                                   const TRect& R) {
  if (R.IsEmpty()) return;
  if (AOpaque) {
    FillRect(DC, R.AsRECT(), ABrush);
    return;
  }
  // The bar does the painting here, so the item's non-recent state is lent to the submenu for the
  // length of that one call. The clearing call must follow on each path that made the copy, or the
  // state would carry over to later painting.
  ABarItemControl->CopyNonRecentToSubMenu();
  ABarItemControl->GetParent()->DrawNonClient(DC, R, true, clNone, ABrush);
  ABarItemControl->ClearSubMenuNonRecent();
}

void TqxBarPainter::DrawBackgroundFrameRect(TqxBarItemControl* ABarItemControl, HDC DC, bool AOpaque,
                                            HBRUSH ABrush, const TRect& R) {
  if (AOpaque) {
    FrameRect(DC, R.AsRECT(), ABrush);
    return;
  }
  ClipKeeper clip(DC);
  // The bar can paint an area but not a frame, so the inside is cut out of the clip and the whole
  // rectangle painted. Of a 10 × 10 rectangle only the outer ring of 36 pixels is touched.
  ExcludeClipRect(DC, R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  DrawBackground(ABarItemControl, DC, false, ABrush, R);
}

void TqxBarPainter::DrawItemBackground(TqxBarItemControl* ABarItemControl, TkxCanvas* ACanvas, HBRUSH ABrush,
                                       const TRect& R) {
  ABarItemControl->GetParent()->DrawNonClient(ACanvas->GetHandle(), R, true, clNone, ABrush);
}

void TqxBarPainter::DrawDisabledShadowRect(TqxBarItemControl*, HDC DC, const TRect& R) {
  FillRect(DC, R.AsRECT(), sys_brush(COLOR_BTNSHADOW));
}

// R comes back one pixel smaller on each side, as the area inside the edge. DrawEdge works on a
// copy, so the shrinking is done by hand.
void TqxBarPainter::DrawLowered(HDC DC, TRect& R) {
  RECT r = R;
  DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT);
  R.Inflate(-1, -1);
}

// No bitmap is passed, so ASourceR has no influence: the brush fills ADestR, or AColor does when
// there is no brush.
void TqxBarPainter::DockControlFillBackground(TqxDockControl*, HDC DC, TColor AColor, HBRUSH ABrush,
                                              const TRect&, const TRect& ASourceR, const TRect& ADestR) {
  qxBarFillRectWithBackground(DC, ADestR, ASourceR, nullptr, AColor, ABrush);
}

// --- texts ----------------------------------------------------------------------------------------

namespace {

// One pass of the text: at R in the current text colour, with the accelerator underline of a
// rotated text drawn by hand.
void draw_text_pass(TkxCanvas* ACanvas, const String& AText, TRect R, UINT AFormat, int AUnderlineX,
                    int AUnderlineTop, int AUnderlineBottom, TColor AColor) {
  ACanvas->GetFont()->SetColor(AColor);
  HDC dc = ACanvas->GetHandle();
  // DrawTextW takes its colour from the DC. Setting it after GetHandle makes the colour of this
  // pass hold, whatever the canvas has selected.
  SetTextColor(dc, ColorToRGB(AColor));
  RECT r = R;
  DrawTextW(dc, AText.c_str(), static_cast<int>(AText.size()), &r, AFormat);
  // Equal ends, as in the zeros passed for unrotated text, mean no underline. The line is vertical
  // because rotated text runs downwards. LineTo leaves out its end point, so 10 to 16 colours the
  // pixels 10 to 15.
  if (AUnderlineBottom > AUnderlineTop) {
    HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(AColor));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, AUnderlineX, AUnderlineTop, nullptr);
    LineTo(dc, AUnderlineX, AUnderlineBottom);
    // A pen still selected in a DC cannot be deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

} // namespace

// Draws a caption on a DC, upright or rotated, with an optional shadow. Rotation expects a font
// already turned to run downwards in the DC: nothing here creates one. The DC's state is saved
// before the canvas takes it over and restored after the canvas has let go, so colours, background
// mode and clipping do not leak to the caller.
void TqxBarPainter::DrawItemText(TqxBarItemControl* ABarItemControl, HDC DC, const String& S,
                                 const TRect& APaintRect, UINT AFormat, UINT AAlignment, bool AEnabled,
                                 bool ASelected, bool ARotated, bool AClipped, bool AFlatText) {
  // An empty rectangle stops upright text only; rotated text is still placed from the rectangle's
  // position.
  if (APaintRect.IsEmpty() && !ARotated) return;
  TkxPaintCanvas* canvas = kxSharedPaintCanvas();
  if (canvas == nullptr) return;
  ClipKeeper clip(DC);
  const int saved = SaveDC(DC);
  canvas->BeginPaint(DC);
  UINT format = AFormat;
  // DrawTextW clips just upright text. Rotated text gets DT_NOCLIP because its rectangle is moved
  // away from the paint area below, and is cut by the clip region instead.
  if (!(AClipped && !ARotated)) format |= DT_NOCLIP;
  if (AClipped && ARotated)
    IntersectClipRect(DC, APaintRect.Left, APaintRect.Top, APaintRect.Right, APaintRect.Bottom);
  String text = S;
  TRect R = APaintRect;
  int underline_x = 0, underline_top = 0, underline_bottom = 0;
  if (ARotated) {
    const int accel = qxBarAcceleratorCharPos(text, true);
    SIZE extent{};
    GetTextExtentPoint32W(DC, text.c_str(), static_cast<int>(text.size()), &extent);
    int dy = 0;
    // Along a rotated text the alignment acts on the height: 1 centres and 2 moves to the bottom,
    // matching DT_CENTER and DT_RIGHT. For a height of 100 and a text 60 long, dy is 20 or 40.
    if (AAlignment == 1) dy = (R.Height() - extent.cx) / 2;
    if (AAlignment == 2) dy = R.Height() - extent.cx;
    // The top of the letters faces right, so the drawing origin is the right side of the text
    // column. In a rectangle 22 wide with a text height of 14 it moves by 18, and the column fills
    // 4 to 18, centred.
    R.Offset((R.Width() + extent.cy) / 2, dy);
    format |= DT_SINGLELINE;
    // The position counts from 1, and 0 means no accelerator. For 3, the first two characters are
    // measured to find where the underline starts and the third gives its length. DT_NOPREFIX
    // stops DrawTextW from handling prefixes itself, since the underline is drawn by
    // draw_text_pass.
    if (accel > 0) {
      format |= DT_NOPREFIX;
      TEXTMETRICW metrics{};
      GetTextMetricsW(DC, &metrics);
      SIZE before{}, ch{};
      GetTextExtentPoint32W(DC, text.c_str(), accel - 1, &before);
      GetTextExtentPoint32W(DC, text.c_str() + accel - 1, 1, &ch);
      underline_x = (APaintRect.Left + APaintRect.Right - extent.cy) / 2 + metrics.tmDescent - 2;
      underline_top = APaintRect.Top + before.cx + dy;
      underline_bottom = underline_top + ch.cx;
    }
  } else {
    // The alignment goes straight into the DrawTextW flags, so it must be a DT_ value. DT_VCENTER
    // works with DT_SINGLELINE alone, which the caller has to pass in AFormat.
    format |= AAlignment | DT_VCENTER;
  }
  TColor text_color, shadow_color;
  ABarItemControl->GetTextColorsWithStyle(AEnabled, ASelected, AFlatText, text_color, shadow_color);
  SetBkMode(DC, TRANSPARENT);
  // Compared as RGB, so a system colour and a plain colour of the same value count as equal and no
  // needless shadow is drawn.
  if (ColorToRGB(text_color) != ColorToRGB(shadow_color)) {
    // The shadow goes first, one pixel right and down together with its underline, so that the
    // real text covers it where they overlap.
    TRect shadow = R;
    shadow.Offset(1, 1);
    draw_text_pass(canvas, text, shadow, format, underline_x + 1, underline_top + 1, underline_bottom + 1,
                   shadow_color);
  }
  draw_text_pass(canvas, text, R, format, underline_x, underline_top, underline_bottom, text_color);
  canvas->EndPaint();
  RestoreDC(DC, saved);
}

// Shows a text in rows within the given width. If splitting gives more rows than AMaxLineCount,
// the text is reduced to two: "Paste", "as", "plain" with a limit of 2 becomes "Paste" and "as
// plain".
void TqxBarPainter::DrawItemMultilineText(TqxBarItemControlDrawParams* ADrawParams, const String& AText,
                                          int AMaxLineCount, UINT AAlignment, const TRect& ATextRect) {
  TStringList lines;
  kxSplitTextToWidth(AText, ADrawParams->Canvas, ATextRect, &lines);
  std::vector<String> shown;
  for (int i = 0; i < lines.GetCount(); ++i) shown.push_back(lines.Get(i));
  if (static_cast<int>(shown.size()) > AMaxLineCount && !shown.empty()) {
    // Keep the first line; the rest of the text, trimmed, is the second.
    String rest = AText.substr(std::min(AText.size(), AText.find(shown[0]) + shown[0].size()));
    shown.resize(1);
    shown.push_back(Trim(rest));
  }
  HDC dc = ADrawParams->Canvas->GetHandle();
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // Each line has a row of its own, one text height high: a line centred in the whole rectangle
  // would push the next one out below it.
  TRect R(ATextRect.Left, ATextRect.Top, ATextRect.Right, ATextRect.Top + metrics.tmHeight);
  for (const String& line : shown) {
    // The second row may hold more than fits after the reduction above, and DT_END_ELLIPSIS then
    // ends it in dots. Each row is clipped to its own rectangle, not to ATextRect, so rows beyond
    // the bottom of ATextRect are still drawn.
    DrawItemText(ADrawParams->GetBarItemControl(), dc, line, R, DT_END_ELLIPSIS | DT_SINGLELINE, AAlignment,
                 ADrawParams->Enabled, ADrawParams->DrawSelected, false, true, IsFlatItemTextForMenu());
    R.Offset(0, metrics.tmHeight);
  }
}

// --- arrows ---------------------------------------------------------------------------------------

void TqxBarPainter::CalculateArrowPoints(const TRect& R, int AArrowSize, TkxArrowPoints& APoints,
                                         TkxArrowDirection AArrowDirection) {
  // The look-and-feel painter gives the three corners, and the switch moves the right and bottom
  // ones out by one pixel. GDI leaves the right and bottom edges out of a region, so without this
  // the arrow would lose a column and a row.
  TkxCustomLookAndFeelPainter* painter = LookAndFeelPainter();
  painter->CalculateArrowPoints(R, APoints, AArrowDirection, false, AArrowSize);
  switch (AArrowDirection) {
  case adUp:
    APoints[0].Y += 1;
    APoints[2].X += 1;
    APoints[2].Y += 1;
    break;
  case adDown:
    APoints[0].X += 1;
    APoints[1].Y += 1;
    // When height and arrow size differ in parity the arrow cannot be centred exactly, and the
    // spare pixel is settled by moving it up. A height of 10 with size 5 sums to 15, so it moves;
    // 11 with 5 does not. The right arrow does the same to the left.
    if ((R.Bottom - R.Top + AArrowSize) % 2 != 0)
      for (TPoint& p : APoints) p.Y -= 1;
    break;
  case adLeft:
    APoints[0].X += 1;
    APoints[0].Y += 1;
    APoints[2].X += 1;
    break;
  case adRight:
    APoints[2].Y += 1;
    APoints[1].X += 1;
    if ((R.Right - R.Left + AArrowSize) % 2 != 0)
      for (TPoint& p : APoints) p.X -= 1;
    break;
  }
}

// Relies on the corner order of CalculateArrowPoints: point 1 is the tip, and points 0 and 2 are
// the ends of the base, in an order that depends on the direction. Points in another order would
// give a rectangle with swapped sides.
TRect TqxBarPainter::GetArrowRectByPoints(const TkxArrowPoints& P, TkxArrowDirection ADirection) {
  switch (ADirection) {
  case adUp:
    return TRect(P[0].X, P[1].Y, P[2].X, P[2].Y);
  case adDown:
    return TRect(P[2].X, P[2].Y, P[0].X, P[1].Y);
  case adLeft:
    return TRect(P[1].X, P[2].Y, P[0].X, P[0].Y);
  case adRight:
    return TRect(P[0].X, P[0].Y, P[1].X, P[2].Y);
  }
  return TRect();
}

// Combines the arrow's triangle with the canvas clip; AOperation is a region mode such as
// RGN_DIFF, which keeps later painting off the arrow. P is a copy, so the corrections to the
// corners do not reach the caller. Clip regions are in device units, so the points must be too.
void TqxBarPainter::SetArrowRegion(TkxCanvas* ACanvas, TkxArrowDirection ADirection, int AOperation,
                                   TkxArrowPoints P) {
  switch (ADirection) {
  case adUp:
    P[0].X -= 1;
    P[0].Y += 1;
    P[1].Y -= 1;
    break;
  case adLeft:
    P[0].Y += 1;
    P[2].Y -= 2;
    P[1].X -= 1;
    break;
  case adRight:
    P[0].X -= 1;
    P[0].Y -= 2;
    break;
  case adDown:
    break;
  }
  POINT points[3] = {{P[0].X, P[0].Y}, {P[1].X, P[1].Y}, {P[2].X, P[2].Y}};
  HRGN region = CreatePolygonRgn(points, 3, WINDING);
  // Windows combines a copy of the region with the clip, so the region can be deleted at once.
  ExtSelectClipRgn(ACanvas->GetHandle(), region, AOperation);
  DeleteObject(region);
}

// --- toolbar metrics and brushes ------------------------------------------------------------------

int TqxBarPainter::RealButtonArrowWidth(TqxBarManager* AManager) {
  const int width = AManager->GetButtonArrowWidth() * (AManager->GetLargeIcons() ? 2 : 1);
  // The width is made odd because a down arrow is 2 × size − 1 wide, also odd, and then has equal
  // space on both sides. A width of 10 gives 11; with large icons it is doubled to 20 and gives
  // 21.
  return width % 2 == 0 ? width + 1 : width;
}

int TqxBarPainter::RealLargeButtonArrowWidth(TqxBarManager* AManager) {
  return AManager->GetLargeButtonArrowWidth();
}

HBRUSH TqxBarPainter::BarControlOwnerBrush(TqxBarManager* AManager) {
  return AManager->GetFlatToolbarsBrush();
}

HBRUSH TqxBarPainter::BarToolbarBrush(TCustomqxBarControl*) { return sys_brush(COLOR_BTNFACE); }

// The checker brush is shared and replaced when the system colours change: do not delete it, and
// fetch it anew for each painting instead of keeping the handle.
HBRUSH TqxBarPainter::BarToolbarDownedBrush(TCustomqxBarControl*) { return qxBarCheckerBrush(); }

HBRUSH TqxBarPainter::BarToolbarDownedSelBrush(TCustomqxBarControl*) { return sys_brush(COLOR_BTNFACE); }

HBRUSH TqxBarPainter::BarToolbarSelBrush(TCustomqxBarControl*) { return sys_brush(COLOR_HIGHLIGHT); }

// The result is odd for any cX, so the arrow can be centred: 8 gives 15.
int TqxBarPainter::ComboBoxArrowWidth(TCustomqxBarControl*, int cX) { return 2 * cX - 1; }

void TqxBarPainter::GetEditTextVerticalOffsets(int& ATop, int& ABottom) {
  ATop = 2;
  ABottom = 2;
}

// An edit takes the caption's left and right offsets but has its own above and below. The
// correction is the difference in total height between the two, so that edits and captions can end
// up equally high.
void TqxBarPainter::GetEditTextParams(TRect& AOffsets, int& AHeightCorrection) {
  const TRect caption = GetCaptionOffsets();
  AOffsets = caption;
  GetEditTextVerticalOffsets(AOffsets.Top, AOffsets.Bottom);
  AHeightCorrection = (caption.Top + caption.Bottom) - (AOffsets.Top + AOffsets.Bottom);
}

int TqxBarPainter::EditTextSize(TCustomqxBarControl* ABarControl, int cY) {
  TRect offsets;
  int correction = 0;
  GetEditTextParams(offsets, correction);
  // The edit box's own border stands above and below the text as well.
  const TRect border = EditControlBorderOffsets(ABarControl != nullptr ? ABarControl->GetPaintType() : ptHorz);
  // The correction cancels the edit's own vertical offsets, leaving text height plus caption
  // offsets plus border. With a text of 13, caption offsets 3 + 3, edit offsets 2 + 2 and a border
  // of 1 + 1, the sum is 13 + 4 + 2 + 2 = 21. Without a bar the border of a horizontal one is
  // used.
  return cY + offsets.Top + offsets.Bottom + correction + border.Top + border.Bottom;
}

TRect TqxBarPainter::EditControlGetContentRect(TqxBarPaintType APaintType, const TRect& AEditRect) {
  const TRect offsets = EditControlBorderOffsets(APaintType);
  return TRect(AEditRect.Left + offsets.Left, AEditRect.Top + offsets.Top, AEditRect.Right - offsets.Right,
               AEditRect.Bottom - offsets.Bottom);
}

// The bar works out the place below the cursor; without a bar APosition stays as the caller set
// it.
void TqxBarPainter::BarCalcHintPosition(TCustomqxBarControl* AControl, const TRect&, TPoint& APosition,
                                        int AHeight) {
  if (AControl != nullptr) AControl->CalcPointBelowCursor(APosition, AHeight);
}

TqxBarCustomHintViewInfo* TqxBarPainter::CreateBarHintViewInfo(TqxBarManager* AManager,
                                                               const String& AHintText,
                                                               const String& AShortCut) {
  // The hint is tied to where the cursor is now, in screen coordinates, not to where it was when
  // the hint was requested. Should the call fail, the position stays (0, 0).
  POINT cursor{};
  GetCursorPos(&cursor);
  return NewObject<TqxBarHintViewInfo>(AManager, AHintText, AShortCut, TPoint(cursor));
}
