/*
 * Implements a push button that paints its own frame, glyph, caption and focus mark instead of
 * leaving them to the system. CreateParams makes the window owner-drawn, so painting arrives as
 * CN_DRAWITEM and goes through CNDrawItem to DrawItem. GlyphRect works out where the glyph sits,
 * and DrawItem places the caption relative to that rectangle. Property setters and change messages
 * only update state and call Invalidate, so the new look appears at the next draw message.
 */
#include "platform/framework/Buttons.h"

#include "platform/framework/Graphics.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TBitBtn) {
  C.Property(u"Glyph", &TBitBtn::GetGlyph, &TBitBtn::SetGlyph);
  C.Property(u"Layout", &TBitBtn::GetLayout, &TBitBtn::SetLayout).Default(blGlyphLeft);
  C.Property(u"Spacing", &TBitBtn::GetSpacing, &TBitBtn::SetSpacing).Default(4);
  C.Property(u"Style", &TBitBtn::GetStyle, &TBitBtn::SetStyle).Default(bsAutoDetect);
  C.Message(CN_DRAWITEM, &TBitBtn::CNDrawItem);
  C.Message(CN_MEASUREITEM, &TBitBtn::CNMeasureItem);
  C.Message(CM_FONTCHANGED, &TBitBtn::CMFontChanged);
  C.Message(CM_ENABLEDCHANGED, &TBitBtn::CMEnabledChanged);
  C.Message(CM_TEXTCHANGED, &TBitBtn::CMTextChanged);
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
  // The button owns both the glyph and the canvas for its whole life and frees them in the
  // destructor. The OnChange hook lets a change to the bitmap itself repaint the button.
  FGlyph = new TBitmap;
  FGlyph->SetTransparent(true);
  FGlyph->OnChange = TNotifyEvent(this, &TBitBtn::GlyphChanged);
  FCanvas = new TCanvas;
}

TBitBtn::~TBitBtn() {
  delete FCanvas;
  delete FGlyph;
}

void TBitBtn::SetGlyph(TBitmap* AValue) {
  // The contents go into the existing bitmap object, so FGlyph keeps its OnChange hook.
  // Transparency is set again afterwards, in case the assignment replaced it.
  FGlyph->Assign(AValue);
  FGlyph->SetTransparent(true);
}

void TBitBtn::GlyphChanged(TObject*) { Invalidate(); }

void TBitBtn::SetStyle(TButtonStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout AValue) {
  if (FLayout == AValue) return;
  FLayout = AValue;
  Invalidate();
}

void TBitBtn::SetSpacing(int AValue) {
  if (FSpacing == AValue) return;
  FSpacing = AValue;
  Invalidate();
}

void TBitBtn::CreateParams(TCreateParams& AParams) {
  TButton::CreateParams(AParams);
  // Button types are values within a mask, not independent flags, so the old type must be cleared
  // before BS_OWNERDRAW is merged in.
  AParams.Style = (AParams.Style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TBitBtn::SetButtonStyle(bool ADefault) {
  // The window stays owner-drawn; the default frame is drawn here.
  if (ADefault == FIsFocused) return;
  // DrawItem reads this flag to add the default frame, which is why a change needs a repaint.
  FIsFocused = ADefault;
  Invalidate();
}

void TBitBtn::CNMeasureItem(TMessage& AMessage) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(AMessage.LParam);
  item->itemWidth = static_cast<UINT>(FWidth);
  item->itemHeight = static_cast<UINT>(FHeight);
  AMessage.Result = 1;
}

void TBitBtn::CNDrawItem(TMessage& AMessage) {
  DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(AMessage.LParam));
  AMessage.Result = 1;
}

TRect TBitBtn::GlyphRect(TCanvas* ACanvas) {
  ACanvas->SetFont(FFont);
  String caption = GetCaption();
  RECT text{0, 0, 0, 0};
  if (!caption.empty())
    DrawTextW(ACanvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &text, DT_CALCRECT | DT_SINGLELINE);
  int gw = FGlyph->GetEmpty() ? 0 : FGlyph->GetWidth(), gh = FGlyph->GetEmpty() ? 0 : FGlyph->GetHeight();
  int tw = text.right - text.left, th = text.bottom - text.top;
  // The gap counts only when both glyph and caption have width, so either one alone is centred
  // exactly.
  int spacing = gw > 0 && tw > 0 ? FSpacing : 0;
  bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  int total = horizontal ? gw + spacing + tw : gh + spacing + th;
  // Glyph, gap and caption are centred as one block. With FWidth 100, a 16-pixel glyph, spacing 4
  // and a 40-pixel caption, total is 60 and start is 20; blGlyphLeft puts the glyph at 20,
  // blGlyphRight at 20 + 40 + 4 = 64.
  int start = ((horizontal ? FWidth : FHeight) - total) / 2;
  int x = (FWidth - gw) / 2, y = (FHeight - gh) / 2;
  switch (FLayout) {
  case blGlyphLeft: x = start; break;
  case blGlyphRight: x = start + tw + spacing; break;
  case blGlyphTop: y = start; break;
  case blGlyphBottom: y = start + th + spacing; break;
  }
  return TRect(x, y, x + gw, y + gh);
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& AItem) {
  // The canvas must be bound to this DC before GlyphRect runs, because GlyphRect sets the font and
  // measures the caption through it.
  FCanvas->SetHandle(AItem.hDC);
  bool pressed = (AItem.itemState & ODS_SELECTED) != 0;
  bool is_default = FIsFocused || ((AItem.itemState & ODS_FOCUS) != 0);
  RECT r{0, 0, FWidth, FHeight};
  if (is_default) {
    FrameRect(AItem.hDC, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Shrinking r keeps the button face inside the default frame; the focus rectangle below is
    // inset from the same r.
    InflateRect(&r, -1, -1);
  }
  if (pressed && is_default) {
    FrameRect(AItem.hDC, &r, GetSysColorBrush(COLOR_3DSHADOW));
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    FillRect(AItem.hDC, &inner, GetSysColorBrush(COLOR_3DFACE));
  } else {
    RECT face = r;
    DrawFrameControl(AItem.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  }
  // Glyph and caption both move one pixel right and down while pressed, so they keep their
  // distance.
  int shift = pressed ? 1 : 0;
  TRect glyph = GlyphRect(FCanvas);
  if (!FGlyph->GetEmpty()) FCanvas->Draw(glyph.Left + shift, glyph.Top + shift, FGlyph);
  String caption = GetCaption();
  if (!caption.empty()) {
    RECT text{0, 0, 0, 0};
    DrawTextW(AItem.hDC, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CALCRECT | DT_SINGLELINE);
    int tw = text.right - text.left, th = text.bottom - text.top;
    int gw = glyph.Width(), gh = glyph.Height();
    // This must match the gap used in GlyphRect, or the caption drifts from its glyph. In the
    // 100-pixel example, blGlyphLeft gives 20 + 16 + 4 = 40 and blGlyphRight gives 64 - 4 - 40 =
    // 20.
    int spacing = gw > 0 ? FSpacing : 0;
    int x = (FWidth - tw) / 2, y = (FHeight - th) / 2;
    switch (FLayout) {
    case blGlyphLeft: x = glyph.Left + gw + spacing; break;
    case blGlyphRight: x = glyph.Left - spacing - tw; break;
    case blGlyphTop: y = glyph.Top + gh + spacing; break;
    case blGlyphBottom: y = glyph.Top - spacing - th; break;
    }
    RECT place{x + shift, y + shift, x + shift + tw, y + shift + th};
    SetBkMode(AItem.hDC, TRANSPARENT);
    if (!GetEnabled()) {
      // Disabled text looks engraved: a highlight copy goes down first, one pixel lower right, and
      // the shadow-coloured text is drawn over it. The transparent background mode keeps the
      // second pass from erasing the first.
      RECT embossed = place;
      OffsetRect(&embossed, 1, 1);
      ::SetTextColor(AItem.hDC, GetSysColor(COLOR_3DHILIGHT));
      DrawTextW(AItem.hDC, caption.c_str(), static_cast<int>(caption.size()), &embossed, DT_SINGLELINE);
      ::SetTextColor(AItem.hDC, GetSysColor(COLOR_3DSHADOW));
    } else {
      ::SetTextColor(AItem.hDC, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(AItem.hDC, caption.c_str(), static_cast<int>(caption.size()), &place, DT_SINGLELINE);
  }
  if ((AItem.itemState & ODS_FOCUS) != 0) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(AItem.hDC, &focus);
  }
  // The DC belongs to the draw message, while FCanvas outlives it, so the handle is detached here.
  FCanvas->SetHandle(nullptr);
}

void TBitBtn::CMFontChanged(TMessage& AMessage) {
  TButton::CMFontChanged(AMessage);
  Invalidate();
}

void TBitBtn::CMEnabledChanged(TMessage& AMessage) {
  TButton::CMEnabledChanged(AMessage);
  Invalidate();
}

void TBitBtn::CMTextChanged(TMessage& AMessage) {
  TButton::CMTextChanged(AMessage);
  Invalidate();
}
