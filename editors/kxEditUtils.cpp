/*
 * Draws and measures the pieces an editor is made of, with free functions that keep no state
 * between calls. The arrows, the brush polyline and the bands around a rectangle all come down to
 * filled rectangles with exclusive right and bottom bounds, while the border edges go through the
 * polyline with the pen. Button width and vertical margins share one theme measurement and fall
 * back to fixed numbers when no theme opens. The painter of a whole editor follows a strict order:
 * error glyph, background and border under a clip that normally leaves out the buttons, then the
 * buttons with that clip undone.
 */
#include "editors/kxEditUtils.h"

#include <algorithm>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "editors/kxContainerRoutines.h"
#include "editors/kxEdit.h"
#include "editors/kxEditPaintUtils.h"
#include "editors/kxEditViewData.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/framework/ImgList.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

namespace {

void fill(TkxCanvas* ACanvas, const TRect& R, HBRUSH ABrush) {
  FillRect(ACanvas->GetHandle(), R.AsRECT(), ABrush);
}

// The sum of the margins around a theme's button content (part 1, state 1) on a 100 x 100 square,
// left and right or top and bottom.
int theme_content_margins(TkxCanvas* ACanvas, HTHEME ATheme, bool AHorizontal) {
  // The theme shrinks a 100 x 100 square to its content, and what was cut off is the margin:
  // content from 3 to 97 gives 3 + (100 - 97) = 6. Starting with content equal to r yields 0 if
  // the call writes nothing.
  const RECT r{0, 0, 100, 100};
  RECT content = r;
  qxThemeGetContentRect(ATheme, ACanvas->GetHandle(), 1, 1, &r, &content);
  return AHorizontal ? content.left + (r.right - content.right) : content.top + (r.bottom - content.bottom);
}

} // namespace

void kxPaintArrowsCentered(TkxCanvas* ACanvas, int AArrowSize, const TRect& AContentRect, TColor AColor,
                           bool AOffsetContent, bool AIsDoubleArrow, TkxArrowDirection ADirection) {
  if (AArrowSize < 1 || AContentRect.IsEmpty()) return;
  const int n = AIsDoubleArrow ? 2 : 1;
  const bool vertical = ADirection == adUp || ADirection == adDown;
  // Size 4 gives a single up arrow 7 wide and 4 high, a double one 7 x 8. The odd width leaves one
  // middle pixel for the apex.
  const TSize block =
      vertical ? TSize{2 * AArrowSize - 1, n * AArrowSize} : TSize{n * AArrowSize, 2 * AArrowSize - 1};
  TPoint p{AContentRect.Left + (AContentRect.Width() - block.cx) / 2,
           AContentRect.Top + (AContentRect.Height() - block.cy) / 2};
  if (AOffsetContent) p = {p.X + 1, p.Y + 1};
  HBRUSH brush = kxGetSolidBrush(ACanvas, AColor);
  for (int arrow = 0; arrow < n; ++arrow) {
    for (int i = 0; i < AArrowSize; ++i) {
      // Row (or column) i of the arrow, counted from its apex for up and left.
      const int reach = ADirection == adUp || ADirection == adLeft ? i : AArrowSize - 1 - i;
      // With size 4, row 0 of an up arrow has reach 0 and covers 3 to 4, a single pixel, and row 3
      // covers 0 to 7. Down and right count the reach backwards, so their widest line comes first.
      const int from = AArrowSize - 1 - reach, to = AArrowSize + reach;
      if (vertical)
        fill(ACanvas, {p.X + from, p.Y + i, p.X + to, p.Y + i + 1}, brush);
      else
        fill(ACanvas, {p.X + i, p.Y + from, p.X + i + 1, p.Y + to}, brush);
    }
    if (vertical)
      p.Y += AArrowSize;
    else
      p.X += AArrowSize;
  }
}

void kxFitArrowSize(const TSize& ASize, TkxArrowDirection ADirection, TSize& AResult) {
  const int m = std::min(ASize.cx, ASize.cy);
  // A button squeezed to nothing has no room for even one pixel.
  if (m < 1) {
    AResult = {0, 0};
    return;
  }
  int width = (m - 1) / 2;
  // An odd width keeps the apex one pixel wide: a shorter side of 15 gives 7 x 4, while 17 gives
  // 8, raised to 9, and so 9 x 5. A side of 1 still gives 1 x 1.
  if (width % 2 == 0) ++width;
  AResult = {width, width / 2 + 1};
  if (ADirection == adLeft || ADirection == adRight) std::swap(AResult.cx, AResult.cy);
}

void kxDrawOrthoPolyline(TkxCanvas* ACanvas, const TPoint* APoints, int ACount, bool AUseBrush,
                         TColor AColor) {
  if (ACount < 0 || !APoints) return;
  // ACount counts segments, so the array must hold ACount + 1 points for this index to be valid.
  // With 0 segments the single point is still painted.
  const TPoint& last = APoints[ACount];
  if (!AUseBrush) {
    ACanvas->GetPen()->SetColor(AColor);
    ACanvas->Polyline(std::vector<TPoint>(APoints, APoints + ACount + 1));
    // A GDI polyline leaves out its end point, so that pixel is set separately.
    ACanvas->SetPixel(last.X, last.Y, AColor);
    return;
  }
  HBRUSH brush = kxGetSolidBrush(ACanvas, AColor);
  for (int i = 0; i < ACount; ++i) {
    const TPoint& a = APoints[i];
    const TPoint& b = APoints[i + 1];
    // min and max let a segment run in either direction, and + 1 turns inclusive points into an
    // exclusive rectangle: (2, 5) to (6, 5) fills {2, 5, 7, 6}.
    fill(ACanvas, {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1},
         brush);
  }
  fill(ACanvas, {last.X, last.Y, last.X + 1, last.Y + 1}, brush);
}

void kxDrawBorderEdges(TkxCanvas* ACanvas, TRect& R, TkxBorders ABorders, TColor AColor) {
  const auto line = [&](int X1, int Y1, int X2, int Y2) {
    const TPoint points[] = {{X1, Y1}, {X2, Y2}};
    kxDrawOrthoPolyline(ACanvas, points, 1, false, AColor);
  };
  // The order settles the corners: left and right take the full height, then top and bottom run
  // between them in the narrowed R. With all four edges {0, 0, 10, 5} ends as {1, 1, 9, 4}, and
  // the top line covers x from 1 to 8.
  if (ABorders.Contains(bLeft)) {
    line(R.Left, R.Top, R.Left, R.Bottom - 1);
    ++R.Left;
  }
  if (ABorders.Contains(bRight)) {
    line(R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1);
    --R.Right;
  }
  if (ABorders.Contains(bTop)) {
    line(R.Left, R.Top, R.Right - 1, R.Top);
    ++R.Top;
  }
  if (ABorders.Contains(bBottom)) {
    line(R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
    --R.Bottom;
  }
}

bool kxBitmapHasImage(TBitmap* ABitmap) {
  return ABitmap && !ABitmap->GetEmpty() && ABitmap->GetWidth() >= 1 && ABitmap->GetHeight() >= 1;
}

void kxPaintGlyph(TCanvas* ACanvas, int X, int Y, TBitmap* ABuffer, TColor ABackgroundColor, bool AEnabled,
                  TBitmap* AGlyph) {
  if (!kxBitmapHasImage(AGlyph)) return;
  const int w = AGlyph->GetWidth(), h = AGlyph->GetHeight();
  if (AEnabled) {
    TCanvas* target = ABuffer ? ABuffer->GetCanvas() : ACanvas;
    TBrush* brush = target->GetBrush();
    const TBrushStyle style = brush->GetStyle();
    // BrushCopy puts the brush in place of the transparent colour, and a clear brush keeps what is
    // already there. With a buffer ABackgroundColor is ignored, so the buffer's own content shows
    // around the glyph.
    if (ABuffer || ABackgroundColor == clNone) {
      brush->SetStyle(bsClear);
    } else {
      brush->SetColor(ABackgroundColor);
      brush->SetStyle(bsSolid);
    }
    const TPoint at = ABuffer ? TPoint{0, 0} : TPoint{X, Y};
    target->BrushCopy({at.X, at.Y, at.X + w, at.Y + h}, AGlyph, {0, 0, w, h}, AGlyph->GetTransparentColor());
    brush->SetStyle(style);
    if (ABuffer) ACanvas->Draw(X, Y, ABuffer);
    return;
  }
  // The disabled look comes from the image list, which draws its masked copy of the glyph greyed
  // when the last argument of Draw is false.
  TCustomImageList images(w, h);
  images.AddMasked(AGlyph, AGlyph->GetTransparentColor());
  if (ABuffer) {
    images.Draw(ABuffer->GetCanvas(), 0, 0, 0, false);
    ACanvas->Draw(X, Y, ABuffer);
  } else if (ABackgroundColor != clNone) {
    // Colour and glyph are put together in a temporary bitmap, so that they reach the canvas in
    // one draw.
    TBitmap background;
    background.SetSize(w, h);
    background.GetCanvas()->GetBrush()->SetColor(ABackgroundColor);
    background.GetCanvas()->FillRect({0, 0, w, h});
    images.Draw(background.GetCanvas(), 0, 0, 0, false);
    ACanvas->Draw(X, Y, &background);
  } else {
    images.Draw(ACanvas, X, Y, 0, false);
  }
}

void kxPaintGlyphOnCxCanvas(TkxCanvas* ACanvas, int X, int Y, TBitmap* ABuffer, TColor ABackgroundColor,
                            bool AEnabled, TBitmap* AGlyph) {
  kxPaintGlyph(ACanvas->GetCanvas(), X, Y, ABuffer, ABackgroundColor, AEnabled, AGlyph);
}

int kxCalculateEditButtonWidth(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo) {
  TkxEditButtonViewInfoData& data = AButtonViewInfo->Data;
  HTHEME theme = nullptr;
  if (data.NativeStyle) theme = qxThemeHandleFor(data.ComboBoxStyle ? totComboBox : totButton);
  // Written back into the button's data: a button that asked for the native look loses it here
  // when no theme opens, and then gets the fixed margin of 4.
  data.NativeStyle = theme != nullptr;
  const int margins = theme ? theme_content_margins(ACanvas, theme, true) : 4;
  if (AButtonViewInfo->Width >= 1) return std::max(AButtonViewInfo->Width, margins);
  if (data.Kind == bkGlyph && kxBitmapHasImage(AButtonViewInfo->Glyph))
    return AButtonViewInfo->Glyph->GetWidth() + margins;
  if (data.Kind == bkGlyph && kxImageIndexValid(AButtonViewInfo->Images, AButtonViewInfo->ImageIndex))
    return margins + AButtonViewInfo->Images->GetWidth();
  const int scrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  // With a scroll bar height of 17 and margins of 4, a caption 20 wide gives 27, and one 5 wide
  // gives 12, raised to 17. A glyph button with neither glyph nor valid image falls through to the
  // plain scroll bar height.
  if (data.Kind == bkText)
    return std::max(scrollBarHeight, margins + ACanvas->TextWidth(data.VisibleCaption) + 3);
  return scrollBarHeight;
}

int kxEditButtonContentVerticalMargins(TkxCanvas* ACanvas, TkxEditButtonStyle AButtonStyle,
                                       bool ANativeStyle) {
  if (ANativeStyle)
    if (HTHEME theme = qxThemeHandleFor(totButton)) return theme_content_margins(ACanvas, theme, false);
  // Indexed by the style's value, so AButtonStyle has to lie in 0 to 6 and the entries must follow
  // the order of the enum.
  static const int margins[] = {0, 4, 2, 2, 2, 2, 2};
  return margins[AButtonStyle];
}

void kxFillRectWithColor(TkxCanvas* ACanvas, const TRect& R, TColor AColor) {
  fill(ACanvas, R, kxGetSolidBrush(ACanvas, AColor));
}

void kxFillRectWithBrush(HDC ADC, const TRect& R, HBRUSH ABrush) { FillRect(ADC, R.AsRECT(), ABrush); }

void kxFillRectAroundWithBrush(TkxCanvas* ACanvas, const TRect& R, const TRect& AInnerRect, HBRUSH ABrush) {
  if (R.IsEmpty() || R == AInnerRect) return;
  // An inner rectangle reaching out of R must not widen the bands beyond it.
  TRect inner;
  // An empty or disjoint inner rectangle leaves no hole, so R is filled whole.
  if (!IntersectRect(inner, R, AInnerRect)) {
    fill(ACanvas, R, ABrush);
    return;
  }
  // The bands do not overlap: R {0, 0, 10, 10} around {2, 3, 8, 7} gives {0, 0, 2, 10}, {2, 0, 8,
  // 3}, {8, 0, 10, 10} and {2, 7, 8, 10}.
  fill(ACanvas, {R.Left, R.Top, inner.Left, R.Bottom}, ABrush);
  fill(ACanvas, {inner.Left, R.Top, inner.Right, inner.Top}, ABrush);
  fill(ACanvas, {inner.Right, R.Top, R.Right, R.Bottom}, ABrush);
  fill(ACanvas, {inner.Left, inner.Bottom, inner.Right, R.Bottom}, ABrush);
}

bool kxIsAsciiDigit(WideChar C) { return C >= u'0' && C <= u'9'; }

UINT kxConvertTextOutFlags(int AFlags) {
  static const std::pair<int, UINT> map[] = {{1, DT_VCENTER},    {2, DT_RIGHT},      {16, DT_SINGLELINE},
                                             {32, DT_WORDBREAK}, {256, DT_CALCRECT}, {512, DT_NOCLIP}};
  // Flags 21 (16 + 4 + 1) become DT_SINGLELINE | DT_VCENTER, since bit 4 has no entry in the map.
  UINT result = 0;
  for (auto [bit, flag] : map)
    if (AFlags & bit) result |= flag;
  return result;
}

TColor kxGetButtonColor(bool APressed, bool AOffice11) {
  return PaintersManager()
      ->GetPainter(AOffice11 ? lfsOffice11 : lfsUltraFlat)
      ->ButtonColor(APressed ? kxbsPressed : kxbsHot);
}

TColor kxGetHotBorderColor(bool AOffice11) { return kxGetHighlightBorderColor(true, AOffice11); }

bool kxPropertiesHaveButtons(TkxCustomEditProperties* AProperties, bool AFlag) {
  // A false AFlag ends the test before AProperties is touched.
  return AFlag && AProperties->GetButtons()->GetCount() > 0;
}

void kxDrawEditFrameAndBackground(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo,
                                  bool AFillWholeBackground, TkxEditBackgroundPaintingStyle ANativeFlag) {
  TkxCustomEditViewInfo& info = *AViewInfo;
  // The parent's OnPaint, run to paint its background, and the drawing handlers may free the
  // editor: painting then stops.
  const detail::painted_edit_watch edit(info.GetEdit());
  if (info.GetError() && info.GetErrorGlyph()) {
    const TRect& bounds = info.GetErrorBounds();
    if (!info.IsInplace && info.GetEdit()) {
      kxPaintParentBackground(info.GetEdit(), ACanvas, bounds, false);
      if (!edit.alive()) return;
    }
    TBitmap* glyph = info.GetErrorGlyph();
    ACanvas->DrawGlyph((bounds.Left + bounds.Right - glyph->GetWidth()) / 2,
                       (bounds.Top + bounds.Bottom - glyph->GetHeight()) / 2, glyph);
  }
  // The first button speaks for the whole row. Partially transparent buttons let the editor's
  // background show through, so their area is not clipped out below.
  const bool partiallyTransparent =
      !info.ButtonsInfo.empty() && info.ButtonsInfo.front()->Data.BackgroundPartiallyTransparent;
  ACanvas->SaveDC();
  try {
    if (!partiallyTransparent)
      for (TkxEditButtonViewInfo* button : info.ButtonsInfo) ACanvas->ExcludeClipRect(button->VisibleBounds);
    HBRUSH brush = kxGetSolidBrush(ACanvas, info.GetBackgroundColor());
    const auto fill = [&](const TRect& R) { kxFillRectWithBrush(ACanvas->GetHandle(), R, brush); };
    if (info.DrawBackground(ACanvas)) {
      // the owner painted it all
    } else if (info.NativeStyle) {
      info.DrawNativeStyleEditBackground(ACanvas, AFillWholeBackground, brush, ANativeFlag);
    } else {
      const auto style = static_cast<TkxContainerBorderStyle>(info.BorderStyle);
      const int width = info.Painter ? info.Painter->GetContainerBorderWidth(style) : 0;
      TRect r = info.BorderRect;
      r.Left -= width;
      r.Top -= width;
      // Right and bottom grow before the shadow only where an edge is drawn, so the shadow follows
      // the visible frame; the other sides are added afterwards for the border painter. With
      // BorderRect {2, 2, 98, 18}, width 2 and no right edge, the shadow gets {0, 0, 98, 20} and
      // the border {0, 0, 100, 20}.
      if (info.Edges.Contains(bRight)) r.Right += width;
      if (info.Edges.Contains(bBottom)) r.Bottom += width;
      if (info.Shadow) kxPaintContainerShadow(ACanvas, r);
      if (!info.Edges.Contains(bRight)) r.Right += width;
      if (!info.Edges.Contains(bBottom)) r.Bottom += width;
      if (info.BorderStyle != ebsNone && info.Painter)
        info.Painter->DrawContainerBorder(ACanvas, r, style, width, info.BorderColor, info.Edges);
      // Stays true while the area under the buttons may still need the background colour.
      bool more = true;
      if (info.IsInplace) {
        if (info.Transparent) {
          more = false;
        } else if (AFillWholeBackground) {
          fill(info.Bounds);
          more = false;
        } else if (info.HasContentOffsets) {
          // Fills just the ring between BorderRect and Bounds. Saving the region keeps this
          // exclusion from cutting into the button fills that follow.
          ACanvas->SaveClipRegion();
          ACanvas->ExcludeClipRect(info.BorderRect);
          fill(info.Bounds);
          ACanvas->RestoreClipRegion();
        }
      } else if (AFillWholeBackground) {
        if (!info.Transparent) fill(info.BorderRect);
        more = false;
      }
      if (more && !info.Transparent && partiallyTransparent)
        for (TkxEditButtonViewInfo* button : info.ButtonsInfo) fill(button->Bounds);
    }
  } catch (...) {
    if (edit.alive()) ACanvas->RestoreDC();
    throw;
  }
  if (!edit.alive()) return;
  // The clip has to be undone before the buttons are drawn, or they would fall into the area
  // excluded above.
  ACanvas->RestoreDC();
  info.DrawButtons(ACanvas);
}

bool kxViewDataHasShadow(TkxCustomEditViewData* AViewData) {
  TkxCustomEditStyle* style = AViewData->GetStyle();
  return style->GetShadow() && !AViewData->IsNativeStyle(style->GetLookAndFeel());
}
