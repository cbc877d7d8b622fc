/*
 * Measures and paints the plain text hint, and ties the lifetime of a view info's helper to its
 * own. Calculate must run before Paint on the same canvas: it leaves behind the bounds that Paint
 * frames and the text colour, which Paint does not set again.
 */
#include "controls/qxCustomHintViewInfo.h"

#include "controls/kxControls.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

KX_CLASS_INFO(TqxCustomHintViewInfoHelper) {}
KX_CLASS_INFO(TqxCustomHintViewInfo) {}
KX_CLASS_INFO(TqxHintViewInfoHelper) {}

// The factory is virtual, and a virtual call from a C++ constructor would not reach the derived
// class, so the helper is made only here. Until then FHelper is null and the forwarding methods
// cannot be used.
void TqxCustomHintViewInfo::AfterConstruction() {
  inherited::AfterConstruction();
  FHelper = CreateHelper();
}

void TqxCustomHintViewInfo::BeforeDestruction() {
  DestroyHelper();
  inherited::BeforeDestruction();
}

TqxHintViewInfoHelper::TqxHintViewInfoHelper(const String& AHint, const String& AShortCut,
                                             const TPoint& ACursorPos)
    : FText(AHint.empty() ? String() : AHint + AShortCut), FPos(ACursorPos) {}

void TqxHintViewInfoHelper::Calculate(TCanvas* ACanvas) {
  SelectSystemHintFont(ACanvas);
  SetHintTextColor(ACanvas);
  if (FText.empty()) {
    FBoundsRect = TRect();
    return;
  }
  // The work area's width is the wrapping limit; DT_CALCRECT draws nothing and changes r to the
  // size needed.
  RECT r{0, 0, WorkAreaAtPoint(FPos).Width(), 0};
  ACanvas->RequiredState({csHandleValid, csFontValid});
  DrawTextW(ACanvas->GetHandle(), FText.c_str(), static_cast<int>(FText.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  TSize size{r.right - r.left, r.bottom - r.top};
  AdjustTextSize(size);
  FBoundsRect = TRect(0, 0, size.cx, size.cy);
}

void TqxHintViewInfoHelper::Paint(TCanvas* ACanvas) {
  SelectSystemHintFont(ACanvas);
  RECT bounds = *FBoundsRect.AsRECT();
  DrawEdge(ACanvas->GetHandle(), &bounds, BDR_RAISEDOUTER, BF_RECT);
  DrawHintText(ACanvas);
}

void TqxHintViewInfoHelper::AdjustTextSize(TSize& ASize) {
  ASize.cx += 6;
  ASize.cy += 6;
}

void TqxHintViewInfoHelper::GetTextRect(TRect& R) {
  // A text of 100 by 13 gives bounds of 106 by 19, and a text rectangle of (3, 3)-(105, 18), which
  // is 2 larger each way than the text.
  R = TRect(FBoundsRect.Left + 3, FBoundsRect.Top + 3, FBoundsRect.Right - 1, FBoundsRect.Bottom - 1);
}

void TqxHintViewInfoHelper::DrawHintText(TCanvas* ACanvas) {
  TRect r;
  GetTextRect(r);
  ACanvas->GetBrush()->SetStyle(bsClear);
  RECT text = *r.AsRECT();
  // DrawTextW bypasses the canvas object, so the font and brush must be selected into the device
  // context first.
  ACanvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
  HDC dc = ACanvas->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, FText.c_str(), static_cast<int>(FText.size()), &text, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
}

void TqxHintViewInfoHelper::SelectSystemHintFont(TCanvas* ACanvas) {
  NONCLIENTMETRICSW metrics{};
  TqxSystemInfo* info = SystemInfoInstance();
  if (info && info->GetParameter(SPI_GETNONCLIENTMETRICS, &metrics))
    ACanvas->GetFont()->SetHandle(CreateFontIndirectW(&metrics.lfStatusFont));
  else
    ACanvas->GetFont()->SetSize(8);
}

void TqxHintViewInfoHelper::SetHintTextColor(TCanvas* ACanvas) {
  if (Screen) ACanvas->GetFont()->SetColor(Screen->GetHintFont()->GetColor());
}
