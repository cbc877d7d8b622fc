// The canvas's text: output at a point, clipped to a rectangle, and measuring.

#include "platform/framework/Graphics.h"

#if __has_include("platform/gdi/wingdi_text.h")
#include "platform/gdi/wingdi_text.h"
#define KX_CANVAS_TEXT 1
#endif

TSize TCanvas::TextExtent(const String& AText) {
  TSize result;
  RequiredState({csHandleValid, csFontValid});
#ifdef KX_CANVAS_TEXT
  SIZE size{};
  GetTextExtentPoint32W(FHandle, AText.c_str(), int(AText.size()), &size);
  result = size;
#else
  (void)AText;
#endif
  return result;
}

void TCanvas::TextOut(int X, int Y, const String& AText) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
#ifdef KX_CANVAS_TEXT
  ExtTextOutW(FHandle, X, Y, UINT(FTextFlags), nullptr, AText.c_str(), UINT(AText.size()), nullptr);
#endif
  MoveTo(X + TextWidth(AText), Y);
  Changed();
}

void TCanvas::TextRect(const TRect& ARect, int X, int Y, const String& AText) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
#ifdef KX_CANVAS_TEXT
  UINT options = ETO_CLIPPED | UINT(FTextFlags);
  if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
  ExtTextOutW(FHandle, X, Y, options, ARect.AsRECT(), AText.c_str(), UINT(AText.size()), nullptr);
#else
  (void)ARect, (void)X, (void)Y, (void)AText;
#endif
  Changed();
}
