// The canvas's text: output at a point, clipped to a rectangle, and measuring.

#include "platform/framework/Graphics.h"
#include "platform/gdi/wingdi_text.h"

TSize TCanvas::TextExtent(const String& AText) {
  RequiredState({csHandleValid, csFontValid});
  SIZE size{};
  GetTextExtentPoint32W(FHandle, AText.c_str(), int(AText.size()), &size);
  return size;
}

void TCanvas::TextOut(int X, int Y, const String& AText) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ExtTextOutW(FHandle, X, Y, UINT(FTextFlags), nullptr, AText.c_str(), UINT(AText.size()), nullptr);
  // The pen position is moved to the end of the text by hand, so that further output can carry on
  // from there.
  MoveTo(X + TextWidth(AText), Y);
  Changed();
}

void TCanvas::TextRect(const TRect& ARect, int X, int Y, const String& AText) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  UINT options = ETO_CLIPPED | UINT(FTextFlags);
  // Unless the brush is bsClear, the whole rectangle is filled with the background colour set by
  // CreateBrush, not only the part behind the letters.
  if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
  ExtTextOutW(FHandle, X, Y, options, ARect.AsRECT(), AText.c_str(), UINT(AText.size()), nullptr);
  Changed();
}
