// The container's view info: its rectangles, and the background, border and shadow painted from
// them.

#include "editors/kxContainer.h"
#include "foundation/kxDWMApi.h"
#include "foundation/qxUxTheme.h"

KX_CLASS_INFO(TkxContainerViewInfo) {}

// Copies just ClientRect. BorderRect and Bounds keep their values, and a source of another class,
// or nil, changes nothing.
void TkxContainerViewInfo::Assign(TObject* ASource) {
  if (auto* source = dynamic_cast<TkxContainerViewInfo*>(ASource)) ClientRect = source->ClientRect;
}

TkxRegion* TkxContainerViewInfo::GetUpdateRegion(TObject*) { return NewObject<TkxRegion>(); }

// The three rectangles move by the same amount, so their positions relative to each other hold.
void TkxContainerViewInfo::Offset(int DX, int DY) {
  BorderRect.Offset(DX, DY);
  Bounds.Offset(DX, DY);
  ClientRect.Offset(DX, DY);
}

void TkxContainerViewInfo::Paint(TkxCanvas* ACanvas) { PaintBackground(ACanvas); }

void TkxContainerViewInfo::UpdateStyle(TkxContainerStyle* AStyle) {
  TkxLookAndFeel* lookAndFeel = AStyle->GetLookAndFeel();
  Painter = lookAndFeel->GetPainter();
  UseSkins = lookAndFeel->GetSkinPainter() != nullptr;
}

void TkxContainerViewInfo::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  if (Painter) Painter->DrawContainerBorder(ACanvas, R, BorderStyle, BorderWidth, BorderColor, Edges);
}

void TkxContainerViewInfo::PaintBackground(TkxCanvas* ACanvas) {
  if (!NativeStyle) {
    TRect outer = BorderRect;
    // Left and top grow by the border in either case, but the shadow gets the right and bottom
    // borders only where Edges has them. With BorderRect 10 to 100 across, BorderWidth 2 and no
    // bRight, the shadow is painted for 8 to 100 and the border for 8 to 102.
    outer.Left -= BorderWidth;
    outer.Top -= BorderWidth;
    if (Edges.Contains(bRight)) outer.Right += BorderWidth;
    if (Edges.Contains(bBottom)) outer.Bottom += BorderWidth;
    if (Shadow) kxPaintContainerShadow(ACanvas, outer);
    if (!Edges.Contains(bRight)) outer.Right += BorderWidth;
    if (!Edges.Contains(bBottom)) outer.Bottom += BorderWidth;
    DrawBorder(ACanvas, outer);
    // Filled after the border, so the background covers whatever the painter drew inside
    // BorderRect.
    ACanvas->FillRect(BorderRect, FBackgroundColor);
    return;
  }
  if (BorderStyle == cbsNone) {
    ACanvas->FillRect(Bounds, FBackgroundColor);
    return;
  }
  // Stays equal to Bounds when there is no theme, so the fill below then covers the whole view.
  TRect content = Bounds;
  if (HTHEME theme = qxThemeHandleFor(ThemedObjectType))
    qxThemeGetContentRect(theme, ACanvas->GetHandle(), 1, NativeState, Bounds.AsRECT(), content.AsRECT());
  ACanvas->FillRect(content, FBackgroundColor);
  // The border colour of the frame the system draws around lists, or around combo boxes without
  // composition.
  const bool composition = DwmCompositionActive();
  COLORREF border;
  HTHEME frameTheme = qxThemeHandleFor(composition ? totListBox : totComboBox);
  if (frameTheme && qxThemeGetColor(frameTheme, composition ? 3 : 1, 1, TMT_BORDERCOLOR, &border) == S_OK)
    kxFillRectAround(ACanvas, Bounds, content, static_cast<TColor>(border));
}
