/*
 * Lays out and paints the contents of a hint window, either as a screen tip of stacked bands or as
 * a plain hint in the same look. The window's CalcHintRect builds a view info for the hint and has
 * it calculated; Paint later draws from the rectangles that calculation stored, so calculating
 * must come first. For a screen tip, a helper makes one band view info for each visible band,
 * settles a common width and places the bands from top to bottom. Helpers and bands share one
 * painter, which the view info owns and which falls back to plain defaults when it wraps no
 * look-and-feel painter.
 */
#include "controls/qxScreenTipViewInfo.h"

#include <algorithm>

#include "controls/kxControlsRoutines.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/rtl/RtlMath.h"

// --- TqxScreenTipPainter --------------------------------------------------------------------------

KX_CLASS_INFO(TqxScreenTipPainter) {}

// clDefault tells the callers that there is no colour to apply, so the font's own colour stays.
TColor TqxScreenTipPainter::GetDescriptionTextColor() {
  return FPainter ? FPainter->ScreenTipGetDescriptionTextColor() : clDefault;
}

int TqxScreenTipPainter::GetFooterLineSize() { return FPainter ? FPainter->ScreenTipGetFooterLineSize() : 0; }

TColor TqxScreenTipPainter::GetTitleTextColor() {
  return FPainter ? FPainter->ScreenTipGetTitleTextColor() : clDefault;
}

void TqxScreenTipPainter::DrawBackground(TkxCanvas* ACanvas, const TRect& R) {
  if (FPainter)
    FPainter->ScreenTipDrawBackground(ACanvas, R);
  else
    ACanvas->FillRect(R, clInfoBk);
}

void TqxScreenTipPainter::DrawFooterLine(TkxCanvas* ACanvas, const TRect& R) {
  if (FPainter) FPainter->ScreenTipDrawFooterLine(ACanvas, R);
}

// --- TqxScreenTipBandViewInfo -----------------------------------------------------------------

KX_CLASS_INFO(TqxScreenTipBandViewInfo) {}

TqxScreenTipBandViewInfo::TqxScreenTipBandViewInfo(TqxCustomScreenTipBand* ABand, const String& AHintText,
                                                   const String& AShortCut)
    : FBand(ABand), FHintText(AHintText), FShortCut(AShortCut) {}

// Only a header takes the hint text and the shortcut. With no hint text, a header "Open" and the
// shortcut " (Ctrl+O)" give "Open (Ctrl+O)"; a non-empty hint text replaces "Open".
String TqxScreenTipBandViewInfo::GetText() const {
  if (FBand->GetBandType() != stbHeader) return FBand->GetText();
  return (FHintText.empty() ? FBand->GetText() : FHintText) + FShortCut;
}

// Serves as the margin at both sides of the band and as the gap between glyph and text.
int TqxScreenTipBandViewInfo::HorizontalIndent() const {
  return kxScaleToCurrentDPI(FBand->GetBandType() == stbDescription ? 14 : 6);
}

// The footer line is drawn inside the top indent, so the footer's indent grows by the line's size.
// Calculate applies the indent above and below, which keeps the contents centred.
int TqxScreenTipBandViewInfo::VerticalIndent(TqxScreenTipPainter* APainter) const {
  return kxScaleToCurrentDPI(FBand->GetBandType() == stbFooter ? 6 + APainter->GetFooterLineSize() : 6);
}

// The width reserved for the glyph, which may differ from the width it is drawn at. A fixed area
// in a description is 108 - 14 = 94 pixels at 96 dots per inch, and 16 in a header or footer;
// otherwise the glyph's own width counts.
int TqxScreenTipBandViewInfo::GlyphAreaWidth() const {
  if (!FBand->GetGlyphFixedWidth()) return FBand->GetGlyph()->GetWidth();
  if (FBand->GetBandType() == stbDescription) return kxScaleToCurrentDPI(108) - HorizontalIndent();
  return kxScaleToCurrentDPI(16);
}

// Such a band has its text on a single line, centred over the whole band height, instead of
// starting at the top indent.
bool TqxScreenTipBandViewInfo::FullHeightText() const {
  return FBand->GetBandType() != stbDescription && !FBand->GetGlyphFixedWidth();
}

// Measuring and painting must agree on wrapping, or the text would not fit the height calculated
// for it; both therefore take their flags from here. DT_NOPREFIX keeps an ampersand in the text
// visible.
UINT TqxScreenTipBandViewInfo::TextFlags(bool AMeasure) const {
  UINT flags = DT_NOPREFIX;
  if (FBand->GetBandType() == stbDescription)
    flags |= DT_WORDBREAK | DT_EDITCONTROL;
  else if (FullHeightText())
    flags |= DT_SINGLELINE | (AMeasure ? 0 : DT_VCENTER);
  return AMeasure ? flags | DT_CALCRECT : flags;
}

namespace {

TSize measure(TCanvas* ACanvas, TFont* AFont, const String& AText, int AWidth, UINT AFlags) {
  ACanvas->GetFont()->Assign(AFont);
  // DrawTextW works on the bare device context, so the canvas must have its handle and the new
  // font selected before the call.
  ACanvas->RequiredState({csHandleValid, csFontValid});
  // A negative width, left when glyph and indents exceed the band, is raised to zero. DT_CALCRECT
  // then writes the needed size into the rectangle without drawing.
  RECT r{0, 0, std::max(AWidth, 0), 0};
  DrawTextW(ACanvas->GetHandle(), AText.c_str(), static_cast<int>(AText.size()), &r, AFlags);
  return {r.right - r.left, r.bottom - r.top};
}

} // namespace

// The width the band needs to show its text on one line, matching the layout in Calculate. At 96
// dots per inch, a header with a fixed glyph and text 100 pixels wide needs 16 + 6 + 100 + 2 * 6 =
// 134.
int TqxScreenTipBandViewInfo::NaturalWidth(TCanvas* ACanvas) {
  int width = 0;
  if (FBand->HasGlyph()) width += GlyphAreaWidth() + HorizontalIndent();
  const String text = GetText();
  if (!text.empty())
    width += measure(ACanvas, FBand->GetFont(), text, 0, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX).cx +
             2 * HorizontalIndent();
  return width;
}

// Sets the band's rectangles relative to the hint's top left corner. AWidth must be the final
// width, because a description wraps to it and gets its height from that.
void TqxScreenTipBandViewInfo::Calculate(TCanvas* ACanvas, TqxScreenTipPainter* APainter, int ATop,
                                         int AWidth) {
  const int indent = HorizontalIndent();
  const int vIndent = VerticalIndent(APainter);
  const bool hasGlyph = FBand->HasGlyph();
  const int glyphArea = GlyphAreaWidth();

  FGlyphSize = TSize{0, 0};
  if (hasGlyph) {
    TBitmap* glyph = FBand->GetGlyph();
    FGlyphSize = TSize{glyph->GetWidth(), glyph->GetHeight()};
    // A glyph wider than its area is shrunk in proportion, so 32 by 32 becomes 16 by 16 in an area
    // of 16. A smaller glyph is not enlarged.
    if (glyphArea < FGlyphSize.cx) {
      FGlyphSize.cy = glyph->GetWidth() ? MulDiv(glyph->GetHeight(), glyphArea, glyph->GetWidth()) : 0;
      FGlyphSize.cx = glyphArea;
    }
  }
  const String text = GetText();
  FTextSize = TSize{0, 0};
  if (!text.empty())
    FTextSize = measure(ACanvas, FBand->GetFont(), text,
                        AWidth - 2 * indent - (hasGlyph ? glyphArea + indent : 0), TextFlags(true));

  // A band with neither text nor glyph takes no height. Otherwise the taller of the two counts:
  // text 13 high beside a glyph 16 high, with indents of 6, gives 16 + 12 = 28.
  const int height = text.empty() && !hasGlyph ? 0 : std::max(FTextSize.cy, FGlyphSize.cy) + 2 * vIndent;
  FBounds = TRect(0, ATop, AWidth, ATop + height);

  if (FullHeightText())
    FTextBounds = TRect(0, FBounds.Top, 0, FBounds.Bottom);
  else
    FTextBounds = TRect(0, ATop + vIndent, 0, ATop + vIndent + FTextSize.cy);
  FTextBounds.Left = indent;
  // With the glyph first, the text box runs to the right margin: in a header 210 wide with a fixed
  // glyph it spans 6 + 16 + 6 = 28 to 204. With the text first, the box is just as wide as the
  // measured text.
  if (FBand->GetTextAlign() == stbtaRight) {
    if (hasGlyph) FTextBounds.Left += glyphArea + indent;
    FTextBounds.Right = AWidth - indent;
  } else
    FTextBounds.Right = FTextBounds.Left + FTextSize.cx;

  FGlyphBounds = TRect();
  if (hasGlyph) {
    // A description can be many lines high, so its glyph starts level with the first line; in the
    // other bands it is centred in the height.
    const int top = FBand->GetBandType() == stbDescription
                        ? ATop + vIndent
                        : (FBounds.Top + FBounds.Bottom - FGlyphSize.cy) / 2;
    const int areaLeft = FBand->GetTextAlign() == stbtaRight ? indent : AWidth - indent - glyphArea;
    // A glyph narrower than its area is centred in it: 12 pixels in an area of 16 start 2 pixels
    // in.
    const int left = areaLeft + (glyphArea - FGlyphSize.cx) / 2;
    FGlyphBounds = TRect(left, top, left + FGlyphSize.cx, top + FGlyphSize.cy);
  }
}

void TqxScreenTipBandViewInfo::Paint(TkxCanvas* ACanvas, TqxScreenTipPainter* APainter) {
  const String text = GetText();
  if (!text.empty()) {
    ACanvas->GetFont()->Assign(FBand->GetFont());
    // A colour chosen for the font wins; only the default colour gives way to the painter's. The
    // change is made to the canvas font, so the band's font keeps its colour.
    if (FBand->IsDefaultTextColor()) {
      const TColor color = FBand->GetBandType() == stbDescription ? APainter->GetDescriptionTextColor()
                                                                  : APainter->GetTitleTextColor();
      if (color != clDefault) ACanvas->GetFont()->SetColor(color);
    }
    ACanvas->GetBrush()->SetStyle(bsClear);
    // DrawTextW gets a copy of the rectangle, so the calculated bounds stay as they are for the
    // next paint.
    RECT r = *FTextBounds.AsRECT();
    HDC dc = ACanvas->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, TextFlags(false));
    ACanvas->GetBrush()->SetStyle(bsSolid);
  }
  if (FBand->HasGlyph())
    kxDrawGlyphOrImage(ACanvas->GetHandle(), FGlyphBounds, FGlyphBounds, FBand->GetGlyph(), nullptr, -1,
                       idmNormal);
  if (FBand->GetBandType() == stbFooter) {
    const TRect line(FBounds.Left + 5, FBounds.Top, FBounds.Right - 5,
                     FBounds.Top + APainter->GetFooterLineSize());
    APainter->DrawFooterLine(ACanvas, line);
  }
}

// --- TqxScreenTipViewInfoHelper ---------------------------------------------------------------

KX_CLASS_INFO(TqxScreenTipViewInfoHelper) {}

// The hint text is kept only if the tip uses it as header. Otherwise it is stored empty, so that
// neither the visibility test nor the header's text takes it into account.
TqxScreenTipViewInfoHelper::TqxScreenTipViewInfoHelper(TqxScreenTipPainter* APainter,
                                                       TqxScreenTip* AScreenTip, const String& AHint,
                                                       const String& AShortCut)
    : FPainter(APainter), FScreenTip(AScreenTip),
      FHintText(AScreenTip->GetUseHintAsHeader() ? AHint : String()), FShortCut(AShortCut) {}

TqxScreenTipViewInfoHelper::~TqxScreenTipViewInfoHelper() { ClearBands(); }

// The helper owns its band view infos, but not the bands they refer to.
void TqxScreenTipViewInfoHelper::ClearBands() {
  for (TqxScreenTipBandViewInfo* band : FBandViewInfos) band->Free();
  FBandViewInfos.clear();
}

TqxScreenTipBandViewInfo* TqxScreenTipViewInfoHelper::CreateBandViewInfo(TqxCustomScreenTipBand* ABand) {
  return NewObject<TqxScreenTipBandViewInfo>(ABand, FHintText, FShortCut);
}

// Starts from an empty list, so a repeated calculation does not add the bands twice. The width
// must be final before any band is placed, hence the separate loops.
void TqxScreenTipViewInfoHelper::Calculate(TCanvas* ACanvas) {
  ClearBands();
  for (TqxScreenTipBandType type : {stbHeader, stbDescription, stbFooter}) {
    TqxCustomScreenTipBand* band = FScreenTip->GetBandForCalculation(type);
    if (band->IsVisible(FHintText)) FBandViewInfos.push_back(CreateBandViewInfo(band));
  }
  int width = FScreenTip->GetWidth();
  // Header and footer can widen the hint, while a description wraps to the width found. A tip
  // width of 210 with a footer that needs 250 gives 250 for all bands.
  for (TqxScreenTipBandViewInfo* band : FBandViewInfos)
    if (band->GetBand()->GetBandType() != stbDescription)
      width = std::max(width, band->NaturalWidth(ACanvas));
  int top = 0;
  for (TqxScreenTipBandViewInfo* band : FBandViewInfos) {
    band->Calculate(ACanvas, FPainter, top, width);
    top = band->GetBounds().Bottom;
  }
  FBoundsRect = TRect(0, 0, width, top);
}

// The background goes first, since the bands draw over it with transparent text. The shared canvas
// must leave its paint state even when drawing throws, so both paths call EndPaint.
void TqxScreenTipViewInfoHelper::Paint(TCanvas* ACanvas) {
  TkxPaintCanvas* canvas = kxSharedPaintCanvas();
  canvas->BeginPaint(ACanvas);
  try {
    canvas->SaveClipRegion();
    canvas->SetClipRegion(
        NewObject<TkxRegion>(CreateRoundRectRgn(FBoundsRect.Left, FBoundsRect.Top, FBoundsRect.Right,
                                                FBoundsRect.Bottom, 2, 2)),
        roIntersect);
    FPainter->DrawBackground(canvas, FBoundsRect);
    for (TqxScreenTipBandViewInfo* band : FBandViewInfos) band->Paint(canvas, FPainter);
    canvas->RestoreClipRegion();
  } catch (...) {
    canvas->EndPaint();
    throw;
  }
  canvas->EndPaint();
}

// --- view infos ----------------------------------------------------------------------------------

KX_CLASS_INFO(TqxScreenTipViewInfo) {}

TqxScreenTipViewInfo::TqxScreenTipViewInfo(TqxScreenTip* AScreenTip, TqxScreenTipPainter* APainter,
                                           const String& AHint, const String& AShortCut)
    : FHint(AHint), FPainter(APainter), FScreenTip(AScreenTip), FShortCut(AShortCut) {}

// Frees the painter handed to the constructor; the helper and its bands only borrow it.
TqxScreenTipViewInfo::~TqxScreenTipViewInfo() { FreeAndNil(FPainter); }

TqxCustomHintViewInfoHelper* TqxScreenTipViewInfo::CreateHelper() {
  return NewObject<TqxScreenTipViewInfoHelper>(FPainter, FScreenTip, FHint, FShortCut);
}

KX_CLASS_INFO(TqxScreenTipLikeHintViewInfoHelper) {}

void TqxScreenTipLikeHintViewInfoHelper::AdjustTextSize(TSize& ASize) {
  inherited::AdjustTextSize(ASize);
  ASize.cx += 5;
  ASize.cy += 5;
}

// Insets the text within the background. Bounds of 100 by 24 at the origin give a rectangle from
// (5, 6) to (94, 19).
void TqxScreenTipLikeHintViewInfoHelper::GetTextRect(TRect& R) {
  R = TRect(FBoundsRect.Left + 5, FBoundsRect.Top + 6, FBoundsRect.Right - 6, FBoundsRect.Bottom - 5);
}

void TqxScreenTipLikeHintViewInfoHelper::SetHintTextColor(TCanvas* ACanvas) {
  const TColor color = FPainter->GetTitleTextColor();
  if (color == clDefault)
    inherited::SetHintTextColor(ACanvas);
  else
    ACanvas->GetFont()->SetColor(color);
}

// The background is drawn through the shared canvas, and the text follows on ACanvas itself after
// EndPaint, since the background would otherwise cover it. Font and colour are set on ACanvas for
// that last step.
void TqxScreenTipLikeHintViewInfoHelper::Paint(TCanvas* ACanvas) {
  SelectSystemHintFont(ACanvas);
  SetHintTextColor(ACanvas);
  TkxPaintCanvas* canvas = kxSharedPaintCanvas();
  canvas->BeginPaint(ACanvas);
  try {
    FPainter->DrawBackground(canvas, FBoundsRect);
  } catch (...) {
    canvas->EndPaint();
    throw;
  }
  canvas->EndPaint();
  DrawHintText(ACanvas);
}

KX_CLASS_INFO(TqxScreenTipLikeHintViewInfo) {}

TqxScreenTipLikeHintViewInfo::TqxScreenTipLikeHintViewInfo(TqxScreenTipPainter* APainter, const String& AHint,
                                                           const String& AShortCut, const TPoint& ACursorPos)
    : FCursorPos(ACursorPos), FHint(AHint), FPainter(APainter), FShortCut(AShortCut) {}

TqxScreenTipLikeHintViewInfo::~TqxScreenTipLikeHintViewInfo() { FreeAndNil(FPainter); }

TqxCustomHintViewInfoHelper* TqxScreenTipLikeHintViewInfo::CreateHelper() {
  return NewObject<TqxScreenTipLikeHintViewInfoHelper>(FPainter, FHint, FShortCut, FCursorPos);
}

// --- TqxScreenTipWindow -------------------------------------------------------------------------

KX_CLASS_INFO(TqxScreenTipWindow) { C.Message(WM_SHOWWINDOW, &TqxScreenTipWindow::WMShowWindow); }

TqxScreenTipWindow::TqxScreenTipWindow(TComponent* AOwner) : TkxCustomHintWindow(AOwner) {
  SetColor(clInfoBk);
  SetAnimationStyle(kxhaNone);
  SetBorderStyle(bsSingle);
}

TqxScreenTipWindow::~TqxScreenTipWindow() { FreeAndNil(FViewInfo); }

void TqxScreenTipWindow::ApplyWindowRegion() {
  HRGN region = CreateRoundRectRgn(0, 0, GetWidth(), GetHeight(), 2, 2);
  OffsetRgn(region, FBorderWidth, FBorderWidth);
  // The system owns the region after this call, so it must not be deleted here.
  SetWindowRgn(GetHandle(), region, TRUE);
}

// Moves the window up and left by the border width, which offsets the shift ApplyWindowRegion
// gives the visible shape. With a border of 1, (100, 50)-(310, 120) becomes (99, 49)-(310, 120)
// before the inherited check.
void TqxScreenTipWindow::KeepInsideWorkArea(TRect& R) {
  R.Right += 1;
  R.Bottom += 1;
  R.Offset(-FBorderWidth, -FBorderWidth);
  inherited::KeepInsideWorkArea(R);
}

// A screen tip set on the window takes precedence and comes without a shortcut; otherwise the
// active style looks one up for the hinted control. The caller owns the result, which in turn owns
// the painter.
TqxCustomHintViewInfo* TqxScreenTipWindow::BuildViewInfo(const String& AHint) {
  TqxScreenTip* screenTip = FScreenTip;
  String shortCut;
  if (!screenTip)
    if (auto* style = dynamic_cast<TqxScreenTipStyle*>(ActiveHintStyle()))
      style->FindScreenTip(kxGetHintedControl(), screenTip, shortCut);
  auto* painter = NewObject<TqxScreenTipPainter>(qxHintPainter());
  TqxScreenTipRepository* repository = screenTip ? screenTip->GetRepository() : nullptr;
  try {
    // The full tip needs a repository that shows descriptions. In all other cases the result is a
    // plain hint in the same look.
    if (screenTip && repository && repository->GetShowDescription()) {
      if (screenTip->GetUseHintAsHeader()) shortCut = String();
      return NewObject<TqxScreenTipViewInfo>(screenTip, painter, AHint, shortCut);
    }
    String hint = AHint;
    // The plain hint shows the tip's own header if there is one and the tip does not prefer the
    // hint. Only that header keeps the shortcut; the hint text is shown without it.
    if (screenTip && !screenTip->GetUseHintAsHeader() && !screenTip->GetHeader()->GetText().empty())
      hint = screenTip->GetHeader()->GetText();
    else
      shortCut = String();
    return NewObject<TqxScreenTipLikeHintViewInfo>(painter, hint, shortCut, TPoint(0, 0));
  } catch (...) {
    // No view info has taken over the painter at this point, so it is freed here.
    painter->Free();
    throw;
  }
}

// Decides between the standard hint and a styled one, and leaves in FViewInfo what Paint will
// draw. AMaxWidth limits only the standard hint; a view info works out its own width.
TRect TqxScreenTipWindow::CalcHintRect(int AMaxWidth, const String& AHint, void* AData) {
  FreeAndNil(FViewInfo);
  if (!ActiveHintStyle()) {
    SetStandardHint(true);
    GetCanvas()->GetFont()->Assign(Screen->GetHintFont());
    return AHint.empty() ? TRect() : inherited::CalcHintRect(AMaxWidth, AHint, AData);
  }
  SetStandardHint(false);
  FViewInfo = BuildViewInfo(AHint);
  HandleNeeded();
  FViewInfo->Calculate(GetCanvas());
  return FViewInfo->GetBoundsRect();
}

// The rectangle is calculated at the origin and then moved to X, Y. A maximum width of zero or
// less stands for the screen's width.
void TqxScreenTipWindow::ShowHint(int X, int Y, const String&, const String& AHint, int AMaxWidth) {
  TRect r = CalcHintRect(AMaxWidth > 0 ? AMaxWidth : Screen->GetWidth(), AHint, nullptr);
  r.Offset(X, Y);
  ActivateHint(r, AHint);
}

void TqxScreenTipWindow::Paint() {
  // Hiding the window frees the view info, so a missing one must also lead to the inherited
  // painting.
  if (GetStandardHint() || !FViewInfo) {
    // A plain hint is not cut to the rounded shape a screen tip gave the window before. Only a
    // window that has a region loses it: removing one repaints the window.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into an existing region, hence the empty one made for it, and returns
    // ERROR if the window has none.
    const bool shaped = GetWindowRgn(GetHandle(), region) != ERROR;
    DeleteObject(region);
    if (shaped) RemoveWindowRegion();
    inherited::Paint();
  } else
    FViewInfo->Paint(GetCanvas());
}

// WParam is zero when the window is being hidden. The view info and the hinted control are dropped
// then, so that the next lookup does not start from the old control.
void TqxScreenTipWindow::WMShowWindow(TMessage& AMessage) {
  if (!AMessage.WParam) {
    FreeAndNil(FViewInfo);
    kxResetHintedControl();
  }
  DispatchInherited(StaticClass(), AMessage);
}
