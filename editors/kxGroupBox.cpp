#include "editors/kxGroupBox.h"

#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TkxCustomGroupBox) {
  C.Message(CM_TEXTCHANGED, &TkxCustomGroupBox::CMTextChanged);
  C.Message(CM_FONTCHANGED, &TkxCustomGroupBox::CMFontChanged);
  C.Message(CM_ENABLEDCHANGED, &TkxCustomGroupBox::CMEnabledChanged);
  C.Message(CM_DIALOGCHAR, &TkxCustomGroupBox::CMDialogChar);
}
KX_CLASS_INFO(TkxGroupBox) {
  C.Property(u"Align", &TkxGroupBox::GetAlign, &TkxGroupBox::SetAlign).Default(alNone);
  C.Property(u"Alignment", &TkxGroupBox::GetAlignment, &TkxGroupBox::SetAlignment).Default(alTopLeft);
  C.Property(u"Caption", &TkxGroupBox::GetCaption, &TkxGroupBox::SetCaption);
  C.Property(u"CaptionBkColor", &TkxGroupBox::GetCaptionBkColor, &TkxGroupBox::SetCaptionBkColor);
  C.Property(u"Color", &TkxGroupBox::GetColor, &TkxGroupBox::SetColor).Stored(false);
  C.Property(u"Enabled", &TkxGroupBox::GetEnabled, &TkxGroupBox::SetEnabled).Default(true);
  C.Property(u"Font", &TkxGroupBox::GetFont, &TkxGroupBox::SetFont).Stored(false);
  C.Property(u"ParentColor", &TkxGroupBox::GetParentColor, &TkxGroupBox::SetParentColor).Default(true);
  C.Property(u"ParentFont", &TkxGroupBox::GetParentFont, &TkxGroupBox::SetParentFont).Default(true);
  C.Property(u"RedrawOnResize", &TkxGroupBox::GetRedrawOnResize, &TkxGroupBox::SetRedrawOnResize)
      .Default(true);
  C.Property(u"TabStop", &TkxGroupBox::GetTabStop, &TkxGroupBox::SetTabStop).Default(false);
  C.Property(u"Visible", &TkxGroupBox::GetVisible, &TkxGroupBox::SetVisible).Default(true);
}

namespace {

enum class caption_side { top, bottom, left, right, center };

caption_side side_of(TkxCaptionAlignment AAlignment) {
  if (AAlignment <= alTopRight) return caption_side::top;
  if (AAlignment <= alBottomRight) return caption_side::bottom;
  if (AAlignment <= alLeftBottom) return caption_side::left;
  if (AAlignment <= alRightBottom) return caption_side::right;
  return caption_side::center;
}

// The classic frame is the standard container border: two pixels on every side.
constexpr int kFrameWidth = 2;
// How far a caption keeps from the frame's corners.
constexpr int kCaptionIndent = 8;

LONG& extent_of(TRect& AExtent, caption_side ASide) {
  switch (ASide) {
  case caption_side::bottom:
    return AExtent.Bottom;
  case caption_side::left:
    return AExtent.Left;
  case caption_side::right:
    return AExtent.Right;
  default:
    return AExtent.Top;
  }
}

// Measures without the control's window, which may not exist while children are aligned.
TSize measure(TFont* AFont, const String& AText) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, AFont->GetHandle());
  RECT r{0, 0, 1, 1};
  DrawTextW(dc, AText.c_str(), static_cast<int>(AText.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return TSize{r.right - r.left, r.bottom - r.top};
}

} // namespace

TkxCustomGroupBox::TkxCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,     csSetCaption,
                   csDoubleClicks,    csReplicatable, csParentBackground};
  SetBounds(GetLeft(), GetTop(), 185, 105);
  FTabStop = false;
}

void TkxCustomGroupBox::SetAlignment(TkxCaptionAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  UpdateLayout();
}

void TkxCustomGroupBox::UpdateLayout() {
  Realign();
  Invalidate();
}

int TkxCustomGroupBox::FontTextHeight() { return measure(GetFont(), u"Wg").cy; }

TSize TkxCustomGroupBox::CaptionSize() {
  String caption = GetText();
  return caption.empty() ? TSize() : measure(GetFont(), caption);
}

TRect TkxCustomGroupBox::GetCaptionRect() {
  TSize size = CaptionSize();
  if (size.cx == 0) return TRect();
  const int W = GetWidth(), H = GetHeight(), w = size.cx, h = size.cy;
  int x = kCaptionIndent;
  switch (FAlignment) {
  case alTopCenter:
  case alBottomCenter:
  case alCenterCenter:
    x = (W - w) / 2;
    break;
  case alTopRight:
  case alBottomRight:
    x = W - kCaptionIndent - w;
    break;
  default:
    break;
  }
  // Captions on the left and right sides read upwards and downwards: h wide, w tall.
  switch (FAlignment) {
  case alBottomLeft:
  case alBottomCenter:
  case alBottomRight:
    return TRect(x, H - h, x + w, H);
  case alCenterCenter:
    return TRect(x, (H - h) / 2, x + w, (H - h) / 2 + h);
  case alLeftTop:
    return TRect(0, kCaptionIndent, h, kCaptionIndent + 1 + w);
  case alLeftCenter:
    return TRect(0, H - (H - w) / 2 - (w + 1), h, H - (H - w) / 2);
  case alLeftBottom:
    return TRect(0, H - kCaptionIndent - (w + 1), h, H - kCaptionIndent);
  case alRightTop:
    return TRect(W - h, kCaptionIndent, W, kCaptionIndent + w);
  case alRightCenter:
    return TRect(W - h, (H - w) / 2, W, (H - w) / 2 + w);
  case alRightBottom:
    return TRect(W - h, H - kCaptionIndent - w, W, H - kCaptionIndent);
  default:
    return TRect(x, 0, x + w, h);
  }
}

// The frame runs through the middle of the caption's line.
TRect TkxCustomGroupBox::GetBorderExtent() {
  TRect extent(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
  caption_side side = side_of(FAlignment);
  if (side == caption_side::center) return extent;
  int vertical = side == caption_side::top || side == caption_side::bottom ? 1 : 0;
  extent_of(extent, side) = FontTextHeight() / 2 + vertical;
  return extent;
}

TRect TkxCustomGroupBox::GetClientExtent() {
  TRect extent = GetBorderExtent();
  caption_side side = side_of(FAlignment);
  if (side == caption_side::center) return extent;
  TRect caption = GetCaptionRect();
  int size = side == caption_side::top || side == caption_side::bottom ? caption.Height() : caption.Width();
  extent_of(extent, side) = size + extent.Top + 3;
  return extent;
}

void TkxCustomGroupBox::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  TRect extent = GetClientExtent();
  ARect = TRect(ARect.Left + extent.Left, ARect.Top + extent.Top, ARect.Right - extent.Right,
                ARect.Bottom - extent.Bottom);
  if (ARect.Right < ARect.Left) ARect.Right = ARect.Left;
  if (ARect.Bottom < ARect.Top) ARect.Bottom = ARect.Top;
}

void TkxCustomGroupBox::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(GetClientRect());
  canvas->SetFont(GetFont());
  HDC dc = canvas->GetHandle();
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  bool clipped = GetClipRgn(dc, clip) == 1;

  TRect caption = GetCaptionRect();
  if (!caption.IsEmpty()) {
    String text = GetText();
    SetTextColor(dc, ColorToRGB(GetEnabled() ? GetFont()->GetColor() : clGrayText));
    SetBkMode(dc, TRANSPARENT);
    caption_side side = side_of(FAlignment);
    if (side == caption_side::left || side == caption_side::right) {
      LOGFONTW font{};
      GetObjectW(GetFont()->GetHandle(), sizeof font, &font);
      font.lfEscapement = font.lfOrientation = side == caption_side::left ? 900 : 2700;
      HFONT rotated = CreateFontIndirectW(&font);
      HGDIOBJ old = SelectObject(dc, rotated);
      int w = CaptionSize().cx;
      // Reading upwards the text starts at its bottom; downwards, at its top on the right edge.
      if (side == caption_side::left)
        TextOutW(dc, caption.Left, caption.Top + (caption.Height() + w) / 2, text.c_str(),
                 static_cast<int>(text.size()));
      else
        TextOutW(dc, caption.Right, caption.Top + (caption.Height() - w) / 2, text.c_str(),
                 static_cast<int>(text.size()));
      SelectObject(dc, old);
      DeleteObject(rotated);
    } else {
      RECT r = caption;
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE);
    }
    // The frame's line stops at the caption.
    ExcludeClipRect(dc, caption.Left, caption.Top, caption.Right, caption.Bottom);
  }

  TRect border = GetBorderExtent();
  RECT frame = TRect(border.Left - kFrameWidth, border.Top - kFrameWidth,
                     GetWidth() - border.Right + kFrameWidth, GetHeight() - border.Bottom + kFrameWidth);
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  SelectClipRgn(dc, clipped ? clip : nullptr);
  DeleteObject(clip);
}

void TkxCustomGroupBox::CMTextChanged(TMessage& AMessage) {
  TCustomControl::CMTextChanged(AMessage);
  UpdateLayout();
}

void TkxCustomGroupBox::CMFontChanged(TMessage& AMessage) {
  TCustomControl::CMFontChanged(AMessage);
  UpdateLayout();
}

void TkxCustomGroupBox::CMEnabledChanged(TMessage& AMessage) {
  TCustomControl::CMEnabledChanged(AMessage);
  Invalidate();
}

// The caption's accelerator focuses the first child.
void TkxCustomGroupBox::CMDialogChar(TCMDialogChar& AMessage) {
  if (IsAccel(AMessage.CharCode, GetText()) && CanFocus()) {
    FIsAccelCharHandling = true;
    try {
      SelectFirst();
    } catch (...) {
      FIsAccelCharHandling = false;
      throw;
    }
    FIsAccelCharHandling = false;
    AMessage.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(AMessage);
}
