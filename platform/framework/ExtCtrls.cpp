/*
 * Implements a timer component and the panel, bevel, shape, image and splitter controls. The
 * blocks at the top register message handlers and published properties. The setters of the visual
 * controls store a value and then ask for as much work as it needs: a repaint, a new alignment of
 * the children or a new window; Paint later draws from the stored fields. The splitter keeps state
 * between mouse events: MouseDown finds the neighbour and its limits, MouseMove follows the mouse,
 * and MouseUp applies the size and ends the drag. A null FControl means that no drag is going on.
 */
#include "platform/framework/ExtCtrls.h"

#include <algorithm>

#include "platform/framework/Forms.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TCustomPanel) {
  C.Message(CM_TEXTCHANGED, &TCustomPanel::CMTextChanged);
  C.Message(CM_BORDERCHANGED, &TCustomPanel::CMBorderChanged);
  C.Message(WM_WINDOWPOSCHANGED, &TCustomPanel::WMWindowPosChanged);
}
KX_CLASS_INFO(TPanel) {
  C.Property(u"Align", &TPanel::GetAlign, &TPanel::SetAlign).Default(alNone);
  C.Property(u"Alignment", &TPanel::GetAlignment, &TPanel::SetAlignment).Default(taCenter);
  C.Property(u"BevelInner", &TPanel::GetBevelInner, &TPanel::SetBevelInner).Default(bvNone);
  C.Property(u"BevelOuter", &TPanel::GetBevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
  C.Property(u"BevelWidth", &TPanel::GetBevelWidth, &TPanel::SetBevelWidth).Default(1);
  C.Property(u"BorderStyle", &TPanel::GetBorderStyle, &TPanel::SetBorderStyle).Default(bsNone);
  C.Property(u"Caption", &TPanel::GetCaption, &TPanel::SetCaption);
  C.Property(u"Color", &TPanel::GetColor, &TPanel::SetColor);
  C.Property(u"Font", &TPanel::GetFont, &TPanel::SetFont);
  C.Property(u"FullRepaint", &TPanel::GetFullRepaint, &TPanel::SetFullRepaint).Default(true);
  C.Property(u"Locked", &TPanel::GetLocked, &TPanel::SetLocked).Default(false);
  C.Property(u"ParentColor", &TPanel::GetParentColor, &TPanel::SetParentColor).Default(false);
  C.Property(u"ParentFont", &TPanel::GetParentFont, &TPanel::SetParentFont).Default(true);
  C.Property(u"ShowCaption", &TPanel::GetShowCaption, &TPanel::SetShowCaption).Default(true);
  C.Property(u"VerticalAlignment", &TPanel::GetVerticalAlignment, &TPanel::SetVerticalAlignment)
      .Default(taVerticalCenter);
  C.Property(u"Visible", &TPanel::GetVisible, &TPanel::SetVisible).Default(true);
}
KX_CLASS_INFO(TBevel) {
  C.Property(u"Shape", &TBevel::GetShape, &TBevel::SetShape).Default(bsBox);
  C.Property(u"Style", &TBevel::GetStyle, &TBevel::SetStyle).Default(bsLowered);
}
KX_CLASS_INFO(TShape) {
  C.Property(u"Brush", &TShape::GetBrush, &TShape::SetBrush);
  C.Property(u"Pen", &TShape::GetPen, &TShape::SetPen);
  C.Property(u"Shape", &TShape::GetShape, &TShape::SetShape).Default(stRectangle);
}
KX_CLASS_INFO(TImage) {
  C.Property(u"Center", &TImage::GetCenter, &TImage::SetCenter).Default(false);
  C.Property(u"IncrementalDisplay", &TImage::GetIncrementalDisplay, &TImage::SetIncrementalDisplay).Default(false);
  C.Property(u"Picture", &TImage::GetPicture, &TImage::SetPicture);
  C.Property(u"Proportional", &TImage::GetProportional, &TImage::SetProportional).Default(false);
  C.Property(u"Stretch", &TImage::GetStretch, &TImage::SetStretch).Default(false);
  C.Property(u"Transparent", &TImage::GetTransparent, &TImage::SetTransparent).Default(false);
}
KX_CLASS_INFO(TSplitter) {
  C.Property(u"AutoSnap", &TSplitter::GetAutoSnap, &TSplitter::SetAutoSnap).Default(true);
  C.Property(u"Beveled", &TSplitter::GetBeveled, &TSplitter::SetBeveled).Default(false);
  C.Property(u"MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize).Default(30);
  C.Property(u"ResizeStyle", &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern);
  C.Property(u"OnCanResize", &TSplitter::GetOnCanResize, &TSplitter::SetOnCanResize);
  C.Property(u"OnMoved", &TSplitter::GetOnMoved, &TSplitter::SetOnMoved);
  C.Property(u"OnPaint", &TSplitter::GetOnPaint, &TSplitter::SetOnPaint);
}

KX_CLASS_INFO(TTimer) {
  C.Property(u"Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled).Default(true);
  C.Property(u"Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(1000);
  C.Property(u"OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  // Timer messages need a window to arrive at, and a component has none, so this one is made for
  // it with WndProc as its procedure.
  FWindowHandle = AllocateHWnd(TWndMethod(this, &TTimer::WndProc));
}

TTimer::~TTimer() {
  // With FEnabled off, UpdateTimer kills the platform timer and does not set it again. This has to
  // come before the window it is bound to goes away.
  FEnabled = false;
  UpdateTimer();
  DeallocateHWnd(FWindowHandle);
}

// The platform timer runs only while there is something to call.
void TTimer::UpdateTimer() {
  if (!FWindowHandle) return;
  // The old timer is killed first on each call, so a change starts the count afresh: if Interval
  // goes from 1000 to 500 after 900 ms, the next tick comes 500 ms after the change.
  KillTimer(FWindowHandle, 1);
  if (FInterval != 0 && FEnabled && FOnTimer)
    if (SetTimer(FWindowHandle, 1, FInterval, nullptr) == 0)
      throw EOutOfResources(u"Not enough timers available");
}

void TTimer::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  FEnabled = AValue;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned AValue) {
  if (FInterval == AValue) return;
  FInterval = AValue;
  UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& AValue) {
  // There is no test for an equal value here, so assigning the same handler again also restarts
  // the count.
  FOnTimer = AValue;
  UpdateTimer();
}

void TTimer::Timer() { InvokeEvent(FOnTimer, this); }

void TTimer::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_TIMER) {
    // An exception from the handler is caught here, as it must not unwind through the system code
    // that dispatched the message.
    try {
      Timer();
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
    return;
  }
  AMessage.Result = DefWindowProcW(FWindowHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

// --- 3-D frames ----------------------------------------------------------------------------------------

void Frame3D(TCanvas* ACanvas, TRect& ARect, TColor ATopColor, TColor ABottomColor, int AWidth) {
  ACanvas->GetPen()->SetWidth(1);
  // Right and bottom come in as exclusive edges, while the lines are drawn on the pixels
  // themselves, so both step back by one and are restored at the end. ARect returns as the area
  // inside the frame: 0, 0, 100, 40 with a width of 2 becomes 2, 2, 98, 38.
  --ARect.Bottom;
  --ARect.Right;
  while (AWidth-- > 0) {
    TPoint topLeft(ARect.Left, ARect.Top);
    TPoint topRight(ARect.Right, ARect.Top);
    TPoint bottomRight(ARect.Right, ARect.Bottom);
    TPoint bottomLeft(ARect.Left, ARect.Bottom);
    ACanvas->GetPen()->SetColor(ATopColor);
    ACanvas->Polyline({bottomLeft, topLeft, topRight});
    ACanvas->GetPen()->SetColor(ABottomColor);
    // Polyline leaves out its last point, so the end moves one pixel further left to get the
    // corner painted.
    --bottomLeft.X;
    ACanvas->Polyline({topRight, bottomRight, bottomLeft});
    ARect.Inflate(-1, -1);
  }
  ++ARect.Bottom;
  ++ARect.Right;
}

namespace {

// Every cut other than bvLowered gets the raised colours, so callers test for bvNone first.
void bevel_colors(TBevelCut ABevel, TColor& ATop, TColor& ABottom) {
  ATop = ABevel == bvLowered ? clBtnShadow : clBtnHighlight;
  ABottom = ABevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

} // namespace

// --- panels ---------------------------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomPanelBase(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,      csSetCaption, csOpaque,
                   csDoubleClicks,    csReplicatable, csParentBackground, csGestures};
  SetBounds(0, 0, 185, 41);
  // The field is written directly, not through the setter, so the brush has to be given the colour
  // by hand.
  FColor = clBtnFace;
  FParentColor = false;
  FBrush->SetColor(FColor);
  FText.clear();
}

void TCustomPanel::CreateParams(TCreateParams& AParams) {
  TCustomPanelBase::CreateParams(AParams);
  // The border is part of the window's style, which is why SetBorderStyle has to recreate the
  // window.
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      AParams.ExStyle |= WS_EX_CLIENTEDGE;
    else
      AParams.Style |= WS_BORDER;
  }
  // Without these two class styles the system does not invalidate the whole panel on each change
  // of size; WMWindowPosChanged decides that instead.
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& ARect) {
  TCustomPanelBase::AdjustClientRect(ARect);
  // Aligned children have to stay clear of the bevels: with both shown and a width of 2, the area
  // shrinks by 4 pixels on each side. The bevel setters call Realign because their values change
  // this sum.
  int bevel = 0;
  if (FBevelOuter != bvNone) bevel += FBevelWidth;
  if (FBevelInner != bvNone) bevel += FBevelWidth;
  ARect.Inflate(-bevel, -bevel);
}

void TCustomPanel::Paint() {
  // Both tables are indexed by the enum's value, so their order must match the declarations of
  // TAlignment and TVerticalAlignment.
  static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  static const UINT verticals[] = {DT_TOP, DT_BOTTOM, DT_VCENTER};
  TCanvas* canvas = GetCanvas();
  TRect rect = GetClientRect();
  TColor top, bottom;
  // The frames go from the outside in: each Frame3D call shrinks rect, and what is left at the end
  // is filled and takes the caption. A border width of 0 leaves rect as it was.
  if (FBevelOuter != bvNone) {
    bevel_colors(FBevelOuter, top, bottom);
    Frame3D(canvas, rect, top, bottom, FBevelWidth);
  }
  Frame3D(canvas, rect, FColor, FColor, FBorderWidth);
  if (FBevelInner != bvNone) {
    bevel_colors(FBevelInner, top, bottom);
    Frame3D(canvas, rect, top, bottom, FBevelWidth);
  }
  canvas->GetBrush()->SetColor(FColor);
  canvas->FillRect(rect);
  String caption = GetText();
  if (FShowCaption && !caption.empty()) {
    // A clear brush keeps the text from painting a background of its own over the fill.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->SetFont(FFont);
    RECT r = rect;
    DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &r,
              DT_EXPANDTABS | DT_SINGLELINE | verticals[FVerticalAlignment] | alignments[FAlignment]);
  }
}

void TCustomPanel::SetAlignment(TAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment AValue) {
  if (FVerticalAlignment == AValue) return;
  FVerticalAlignment = AValue;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut AValue) {
  if (FBevelInner == AValue) return;
  FBevelInner = AValue;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut AValue) {
  if (FBevelOuter == AValue) return;
  FBevelOuter = AValue;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(int AValue) {
  if (FBevelWidth == AValue) return;
  FBevelWidth = AValue;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  RecreateWnd();
}

void TCustomPanel::SetShowCaption(bool AValue) {
  if (FShowCaption == AValue) return;
  FShowCaption = AValue;
  Invalidate();
}

void TCustomPanel::CMTextChanged(TMessage&) { Invalidate(); }

void TCustomPanel::CMBorderChanged(TMessage&) {
  Realign();
  Invalidate();
}

// The bevels sit on the edges: a panel that changes size paints all of itself again.
void TCustomPanel::WMWindowPosChanged(TWMWindowPosChanged& AMessage) {
  // The place of the caption depends on the panel's size, so a panel with text is repainted even
  // when FullRepaint is off.
  if (FFullRepaint || !GetText().empty()) Invalidate();
  TWinControl::WMWindowPosChanged(AMessage);
}

// --- the bevel -----------------------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape AValue) {
  if (FShape == AValue) return;
  FShape = AValue;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* canvas = GetCanvas();
  // The light is taken to come from the top left: a lowered bevel has its shadow on the top and
  // left, a raised one its highlight.
  TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  // The lambda captures first and second by reference, and the bsFrame case relies on this to
  // change the colours between two calls.
  auto rect = [&](int ALeft, int ATop, int ARight, int ABottom) {
    canvas->GetPen()->SetColor(first);
    canvas->Polyline({TPoint(ALeft, ABottom), TPoint(ALeft, ATop), TPoint(ARight, ATop)});
    canvas->GetPen()->SetColor(second);
    canvas->Polyline({TPoint(ARight, ATop), TPoint(ARight, ABottom), TPoint(ALeft, ABottom)});
  };
  auto line = [&](TColor AColor, int X1, int Y1, int X2, int Y2) {
    canvas->GetPen()->SetColor(AColor);
    canvas->MoveTo(X1, Y1);
    canvas->LineTo(X2, Y2);
  };
  canvas->GetPen()->SetWidth(1);
  int w = GetWidth(), h = GetHeight();
  switch (FShape) {
  case bsBox:
    rect(0, 0, w - 1, h - 1);
    break;
  case bsFrame: {
    // An inner box in the second colour under an outer one in the first: the etched frame.
    TColor outer = first, inner = second;
    // Setting both colours alike gives a box of a single colour. In a bevel of 50 by 50 the inner
    // box runs from 1 to 49 and the outer from 0 to 48; the outer is drawn last and wins where
    // they cross.
    first = second = inner;
    rect(1, 1, w - 1, h - 1);
    first = second = outer;
    rect(0, 0, w - 2, h - 2);
    break;
  }
  case bsTopLine:
    // LineTo stops short of its end point, so ending at w still paints the last pixel, w - 1.
    line(first, 0, 0, w, 0);
    line(second, 0, 1, w, 1);
    break;
  case bsBottomLine:
    line(first, 0, h - 2, w, h - 2);
    line(second, 0, h - 1, w, h - 1);
    break;
  case bsLeftLine:
    line(first, 0, 0, 0, h);
    line(second, 1, 0, 1, h);
    break;
  case bsRightLine:
    line(first, w - 2, 0, w - 2, h);
    line(second, w - 1, 0, w - 1, h);
    break;
  // A spacer takes up room in the layout and draws nothing.
  case bsSpacer:
    break;
  }
}

// --- the shape ---------------------------------------------------------------------------------------------

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 65, 65);
  FPen = NewObject<TPen>();
  // Pen and brush belong to the shape, and a change made directly to either one, not through a
  // setter, still repaints it.
  FPen->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
  FBrush = NewObject<TBrush>();
  FBrush->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
}

TShape::~TShape() {
  FreeAndNil(FPen);
  FreeAndNil(FBrush);
}

void TShape::StyleChanged(TObject*) { Invalidate(); }

void TShape::SetShape(TShapeType AValue) {
  if (FShape == AValue) return;
  FShape = AValue;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->SetPen(FPen);
  canvas->SetBrush(FBrush);
  int penWidth = FPen->GetWidth();
  // A pen is centred on the outline, so the figure moves in by half the pen and shrinks to keep
  // the whole stroke inside. With a width of 65 and a pen of 3, x is 1 and w is 63: the outline
  // runs along pixels 1 and 63 and the stroke covers 0 to 64.
  int x = penWidth / 2, y = x;
  int w = GetWidth() - penWidth + 1, h = GetHeight() - penWidth + 1;
  // A pen of width 0 still draws one pixel wide. The formula above would give 66 for a width of
  // 65, and this brings it back to 65, the same as for a pen of 1.
  if (penWidth == 0) {
    --w;
    --h;
  }
  int s = std::min(w, h);
  // The equal-sided figures take the shorter side and are centred along the longer one: in 100 by
  // 60 with a pen of 1, s is 60 and x becomes 20.
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (FShape) {
  case stRectangle:
  case stSquare:
    canvas->Rectangle(x, y, x + w, y + h);
    break;
  case stRoundRect:
  case stRoundSquare:
    canvas->RoundRect(x, y, x + w, y + h, s / 4, s / 4);
    break;
  case stEllipse:
  case stCircle:
    canvas->Ellipse(x, y, x + w, y + h);
    break;
  }
}

// --- the image ------------------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  FPicture = NewObject<TPicture>();
  FPicture->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { FreeAndNil(FPicture); }

TCanvas* TImage::GetCanvas() {
  // Asking for the canvas of an empty image gives it a bitmap of the control's present size, so
  // that code can draw on it at once.
  if (!FPicture->GetGraphic()) {
    TBitmap* bitmap = NewObject<TBitmap>();
    try {
      bitmap->SetWidth(GetWidth());
      bitmap->SetHeight(GetHeight());
      FPicture->SetGraphic(bitmap);
    } catch (...) {
      bitmap->Free();
      throw;
    }
    // The local bitmap is freed on both paths, so the canvas has to come from the picture's own
    // graphic, fetched again below.
    bitmap->Free();
  }
  auto* bitmap = dynamic_cast<TBitmap*>(FPicture->GetGraphic());
  if (!bitmap) throw EInvalidOperation(u"Can only modify an image if it contains a bitmap");
  return bitmap->GetCanvas();
}

TRect TImage::DestRect() {
  int w = FPicture->GetWidth(), h = FPicture->GetHeight();
  int cw = GetClientWidth(), ch = GetClientHeight();
  // Proportional without Stretch can shrink a picture that is too large but does not enlarge a
  // small one.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      double aspect = static_cast<double>(w) / h;
      // The longer side is fitted first, and the other one if the result is still too large. A
      // picture of 300 by 200 in 100 by 40 has an aspect of 1.5: a width of 100 gives a height of
      // 66, which is over 40, so it ends as 60 by 40.
      if (w > h) {
        w = cw;
        h = static_cast<int>(cw / aspect);
        if (h > ch) {
          h = ch;
          w = static_cast<int>(ch * aspect);
        }
      } else {
        h = ch;
        w = static_cast<int>(ch * aspect);
        if (w > cw) {
          w = cw;
          h = static_cast<int>(cw / aspect);
        }
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect result(0, 0, w, h);
  if (FCenter) result.Offset((cw - w) / 2, (ch - h) / 2);
  return result;
}

void TImage::Paint() {
  // The inherited canvas is the one on the screen. The image's own GetCanvas answers that of the
  // bitmap, and would create one for an empty picture.
  TCanvas* canvas = TGraphicControl::GetCanvas();
  if (GetComponentState().Contains(csDesigning)) {
    canvas->GetPen()->SetStyle(psDash);
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->Rectangle(0, 0, GetWidth(), GetHeight());
  }
  TGraphic* graphic = FPicture->GetGraphic();
  if (!graphic || graphic->GetEmpty()) return;
  // While this is set, PictureChanged does not invalidate. A graphic that reports a change while
  // being drawn would otherwise cause one repaint after another, so the flag must also be reset
  // when drawing throws.
  FDrawing = true;
  try {
    canvas->StretchDraw(DestRect(), graphic);
  } catch (...) {
    FDrawing = false;
    throw;
  }
  FDrawing = false;
}

void TImage::PictureChanged(TObject*) {
  // Serves both as the picture's change event and as the common refresh of the setters below. An
  // empty picture leaves the bounds alone, so the control does not collapse to nothing.
  if (FAutoSize && FPicture->GetWidth() > 0 && FPicture->GetHeight() > 0)
    SetBounds(FLeft, FTop, FPicture->GetWidth(), FPicture->GetHeight());
  TGraphic* graphic = FPicture->GetGraphic();
  // Setting the flag can make the graphic report a change and lead back here; comparing first ends
  // that round. Icons are left out, as they carry their own mask.
  if (graphic && !dynamic_cast<TIcon*>(graphic) && graphic->GetTransparent() != FTransparent)
    graphic->SetTransparent(FTransparent);
  // The image covers itself only when it fills its bounds with an opaque picture.
  TRect dest = DestRect();
  bool opaque = !FTransparent && FPicture->GetGraphic() && dest.Left <= 0 && dest.Top <= 0 &&
                dest.Right >= GetWidth() && dest.Bottom >= GetHeight();
  if (opaque)
    FControlStyle.Include(csOpaque);
  else
    FControlStyle.Exclude(csOpaque);
  if (!FDrawing) Invalidate();
}

bool TImage::CanAutoSize(int& ANewWidth, int& ANewHeight) {
  // With no picture the proposed size is accepted unchanged.
  if (FPicture->GetWidth() <= 0 || FPicture->GetHeight() <= 0) return true;
  ANewWidth = FPicture->GetWidth();
  ANewHeight = FPicture->GetHeight();
  return true;
}

void TImage::SetCenter(bool AValue) {
  if (FCenter == AValue) return;
  FCenter = AValue;
  PictureChanged(this);
}

void TImage::SetStretch(bool AValue) {
  if (FStretch == AValue) return;
  FStretch = AValue;
  PictureChanged(this);
}

void TImage::SetProportional(bool AValue) {
  if (FProportional == AValue) return;
  FProportional = AValue;
  PictureChanged(this);
}

void TImage::SetTransparent(bool AValue) {
  if (FTransparent == AValue) return;
  FTransparent = AValue;
  PictureChanged(this);
}

// --- the splitter ----------------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  FAlign = alLeft;
  SetBounds(0, 0, 3, 100);
  FCursor = crHSplit;
}

TSplitter::~TSplitter() = default;

void TSplitter::Notification(TComponent* AComponent, TOperation AOperation) {
  TGraphicControl::Notification(AComponent, AOperation);
  // The neighbour can be destroyed in the middle of a drag. MouseDown asks for this notice, and
  // clearing the pointer makes the later mouse events do nothing.
  if (AOperation == opRemove && AComponent == FControl) FControl = nullptr;
}

void TSplitter::SetBeveled(bool AValue) {
  if (FBeveled == AValue) return;
  FBeveled = AValue;
  Invalidate();
}

void TSplitter::SetMinSize(int AValue) { FMinSize = std::max(1, AValue); }

void TSplitter::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect rect = GetClientRect();
  canvas->GetBrush()->SetColor(FColor);
  canvas->FillRect(rect);
  if (FBeveled) {
    bool vertical = FAlign == alLeft || FAlign == alRight;
    TRect bevel = vertical ? TRect(rect.Left + 1, rect.Top, rect.Right - 1, rect.Bottom)
                           : TRect(rect.Left, rect.Top + 1, rect.Right, rect.Bottom - 1);
    Frame3D(canvas, bevel, clBtnHighlight, clBtnShadow, 1);
  }
  InvokeEvent(FOnPaint, this);
}

// The aligned control that touches the splitter on its near side.
TControl* TSplitter::FindControl() {
  if (!FParent) return nullptr;
  // The probe is a point just outside the splitter: for alLeft at 100 it is x = 99, for alRight at
  // 197 with a width of 3 it is x = 200.
  TPoint p(FLeft, FTop);
  switch (FAlign) {
  case alLeft:
    --p.X;
    break;
  case alRight:
    p.X += FWidth;
    break;
  case alTop:
    --p.Y;
    break;
  case alBottom:
    p.Y += FHeight;
    break;
  default:
    return nullptr;
  }
  bool nearSide = FAlign == alLeft || FAlign == alTop;
  for (int i = 0; i < FParent->GetControlCount(); ++i) {
    TControl* control = FParent->GetControl(i);
    if (control == this || !control->GetVisible() || !control->GetEnabled()) continue;
    TRect r = control->GetBoundsRect();
    // A neighbour snapped shut has no area and could not contain the point, so it is widened by
    // one pixel towards the probe. Without this a closed control could not be dragged open again.
    if (r.Width() == 0) (nearSide ? r.Left : r.Right) += nearSide ? -1 : 1;
    if (r.Height() == 0) (nearSide ? r.Top : r.Bottom) += nearSide ? -1 : 1;
    if (r.Contains(p)) return control;
  }
  return nullptr;
}

bool TSplitter::CanResize(int& ANewSize) {
  bool accept = true;
  // The handler may change the size as well as refuse it.
  if (FOnCanResize) FOnCanResize(this, ANewSize, accept);
  return accept;
}

bool TSplitter::DoCanResize(int& ANewSize) {
  bool result = CanResize(ANewSize);
  // The size has already been held at the minimum by CalcSplitSize, so reaching the limit is
  // enough to snap: with MinSize 30, a drag to 20 comes in as 30 and leaves as 0, which closes the
  // neighbour.
  if (result && ANewSize <= FMinSize && FAutoSnap) ANewSize = 0;
  return result;
}

void TSplitter::CalcSplitSize(int X, int Y, int& ANewSize, int& ASplit) {
  bool horizontal = FAlign == alLeft || FAlign == alRight;
  ASplit = horizontal ? X - FDownPos.X : Y - FDownPos.Y;
  int size = 0;
  switch (FAlign) {
  case alLeft:
    size = FControl->GetWidth() + ASplit;
    break;
  case alRight:
    size = FControl->GetWidth() - ASplit;
    break;
  case alTop:
    size = FControl->GetHeight() + ASplit;
    break;
  case alBottom:
    size = FControl->GetHeight() - ASplit;
    break;
  default:
    break;
  }
  ANewSize = size < FMinSize ? FMinSize : size > FMaxSize ? FMaxSize : size;
  // When the size is limited, the offset is corrected by the same amount so that the line stops at
  // the limit. For alLeft, a width of 100 and a split of -90 give 10, raised to 30, and the split
  // becomes -70. For alRight the signs are reversed: 90 becomes 70.
  if (size != ANewSize) ASplit += (FAlign == alRight || FAlign == alBottom) ? size - ANewSize : ANewSize - size;
}

void TSplitter::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  TGraphicControl::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft || !FParent) return;
  FControl = FindControl();
  FDownPos = TPoint(X, Y);
  if (!FControl) return;
  FControl->FreeNotification(this);
  bool horizontal = FAlign == alLeft || FAlign == alRight;
  // The largest size leaves FMinSize pixels of the parent free after all the visible controls
  // aligned along this axis, the splitter included. The neighbour is subtracted in the loop too
  // and added back after it. With a client width of 400, a minimum of 30, a neighbour of 100, a
  // splitter of 3 and another control of 80, the limit is 187 + 100 = 287.
  FMaxSize = (horizontal ? FParent->GetClientWidth() : FParent->GetClientHeight()) - FMinSize;
  for (int i = 0; i < FParent->GetControlCount(); ++i) {
    TControl* control = FParent->GetControl(i);
    if (!control->GetVisible()) continue;
    TAlign align = control->GetAlign();
    if (horizontal && (align == alLeft || align == alRight)) FMaxSize -= control->GetWidth();
    if (!horizontal && (align == alTop || align == alBottom)) FMaxSize -= control->GetHeight();
  }
  FMaxSize += horizontal ? FControl->GetWidth() : FControl->GetHeight();
  FOldSize = horizontal ? FControl->GetWidth() : FControl->GetHeight();
  // The offset starts at 0, but the limits already apply: a neighbour closed to 0 gets FMinSize as
  // its new size, so a plain click opens it again.
  CalcSplitSize(X, Y, FNewSize, FSplit);
  if (FResizeStyle == rsLine || FResizeStyle == rsPattern) DrawLine();
}

void TSplitter::MouseMove(TShiftState AShift, int X, int Y) {
  TGraphicControl::MouseMove(AShift, X, Y);
  if (!FControl || !FControlState.Contains(csLButtonDown)) return;
  int newSize = 0, split = 0;
  CalcSplitSize(X, Y, newSize, split);
  // A refused size leaves the line and the last accepted size as they are.
  if (!DoCanResize(newSize)) return;
  bool line = FResizeStyle == rsLine || FResizeStyle == rsPattern;
  // The old line must be inverted away before FSplit changes, because DrawLine works out its place
  // from FSplit; the second call then draws it at the new place.
  if (line) DrawLine();
  FNewSize = newSize;
  FSplit = split;
  if (FResizeStyle == rsUpdate) UpdateControlSize();
  if (line) DrawLine();
}

void TSplitter::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  TGraphicControl::MouseUp(AButton, AShift, X, Y);
  if (!FControl) return;
  // The line goes first, since resizing the neighbour can move the splitter, and the line could
  // then no longer be inverted at the place where it was drawn.
  if (FLineVisible) DrawLine();
  UpdateControlSize();
  StopSizing();
}

void TSplitter::StopSizing() {
  if (FLineVisible) DrawLine();
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = nullptr;
}

void TSplitter::UpdateControlSize() {
  // A drag that ends at the size it began with changes nothing and does not fire OnMoved.
  if (!FControl || FNewSize == FOldSize) return;
  switch (FAlign) {
  case alLeft:
    FControl->SetWidth(FNewSize);
    break;
  case alTop:
    FControl->SetHeight(FNewSize);
    break;
  case alRight:
    // The far edge has to stay in place, so left and width change together while alignment is held
    // back: a control at 300 with a width of 100 that grows to 120 moves to 280.
    FParent->DisableAlign();
    FControl->SetBounds(FControl->GetLeft() + FControl->GetWidth() - FNewSize, FControl->GetTop(), FNewSize,
                        FControl->GetHeight());
    FParent->EnableAlign();
    break;
  case alBottom:
    FParent->DisableAlign();
    FControl->SetBounds(FControl->GetLeft(), FControl->GetTop() + FControl->GetHeight() - FNewSize,
                        FControl->GetWidth(), FNewSize);
    FParent->EnableAlign();
    break;
  default:
    break;
  }
  Update();
  // With rsUpdate this runs during the drag, so OnMoved fires at each new size; storing the size
  // here keeps MouseUp from applying the last one a second time.
  FOldSize = FNewSize;
  InvokeEvent(FOnMoved, this);
}

// The sizing line is inverted on the parent's window: drawn twice, it is gone.
void TSplitter::DrawLine() {
  // Leaving before the flag is flipped keeps FLineVisible in step when there is no window to draw
  // on.
  if (!FParent || !FParent->HandleAllocated()) return;
  FLineVisible = !FLineVisible;
  bool horizontal = FAlign == alLeft || FAlign == alRight;
  int x = horizontal ? FLeft + FSplit : FLeft;
  int y = horizontal ? FTop : FTop + FSplit;
  // The children are not clipped out, so the line also shows across the child windows it passes
  // over.
  HDC dc = GetDCEx(FParent->GetHandle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) return;
  HBRUSH brush = nullptr;
  if (FResizeStyle == rsPattern) {
    static const WORD checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, checker);
    brush = CreatePatternBrush(pattern);
    // The brush keeps its own copy of the pattern, so the bitmap can go at once.
    DeleteObject(pattern);
  } else {
    brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  }
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, x, y, FWidth, FHeight, PATINVERT);
  // The brush must be out of the device context before it is deleted. The stock brush of the other
  // styles belongs to the system and is not deleted.
  SelectObject(dc, old);
  if (FResizeStyle == rsPattern) DeleteObject(brush);
  ReleaseDC(FParent->GetHandle(), dc);
}
