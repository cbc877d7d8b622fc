// The group box control: its settings, the panel style, the caption font, the caption's
// accelerator and, in a skin, the caption strip in the non-client area.

#include "editors/kxGroupBox.h"

#include <memory>

#include "controls/kxControlsRoutines.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxThemeManager.h"
#include "platform/framework/Forms.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/winuser.h"

// The default caption indent of 2 is also the least value SetCaptionIndent lets through.
KX_CLASS_INFO(TkxPanelStyle) {
  using S = TkxPanelStyle;
  C.Property(u"Active", &S::GetActive, &S::SetActive).Default(false);
  C.Property(u"BorderWidth", &S::GetBorderWidth, &S::SetBorderWidth).Default(0);
  C.Property(u"CaptionIndent", &S::GetCaptionIndent, &S::SetCaptionIndent).Default(2);
  C.Property(u"OfficeBackgroundKind", &S::GetOfficeBackgroundKind, &S::SetOfficeBackgroundKind)
      .Default(pobkOffice11Color);
  C.Property(u"WordWrap", &S::GetWordWrap, &S::SetWordWrap).Default(false);
}
KX_CLASS_INFO(TkxCustomGroupBoxProperties) {}
KX_CLASS_INFO(TkxCustomGroupBox) {
  C.Message(CM_DIALOGCHAR, &TkxCustomGroupBox::HandleCmDialogChar);
  C.Message(CM_TEXTCHANGED, &TkxCustomGroupBox::HandleCmTextChanged);
  C.Message(WM_NCCALCSIZE, &TkxCustomGroupBox::HandleNcCalcSize);
  C.Message(WM_NCPAINT, &TkxCustomGroupBox::HandleNcPaint);
  C.Message(WM_PRINT, &TkxCustomGroupBox::HandlePrint);
  C.Message(KXM_QUERYCLIENTFILL, &TkxCustomGroupBox::HandleQueryClientFill);
  // Posted by UpdateNonClientArea to finish a frame change once the current code has returned to
  // the message loop.
  C.Message(kxGroupBoxFrameMessage, &TkxCustomGroupBox::HandleFrameMessage);
}
KX_CLASS_INFO(TkxGroupBox) {
  using G = TkxGroupBox;
  C.Property(u"Align", &G::GetAlign, &G::SetAlign).Default(alNone);
  C.Property(u"Alignment", &G::GetAlignment, &G::SetAlignment).Default(alTopLeft);
  C.Property(u"Caption", &TControl::GetText, &TControl::SetText);
  C.Property(u"CaptionBkColor", &G::GetCaptionBkColor, &G::SetCaptionBkColor);
  C.Property(u"Color", &G::GetColor, &G::SetColor).Stored(false);
  C.Property(u"Enabled", &G::GetEnabled, &G::SetEnabled).Default(true);
  C.Property(u"Font", &G::GetFont, &G::SetFont).Stored(false);
  // The normal style's, as the container answers it.
  C.Property(u"LookAndFeel", &G::GetLookAndFeel,
             [](G* ABox, TkxLookAndFeel* AValue) { ABox->GetLookAndFeel()->Assign(AValue); });
  C.Property(u"PanelStyle", &G::GetPanelStyle, &G::SetPanelStyle);
  C.Property(u"ParentBackground", &TWinControl::GetParentBackground, &TWinControl::SetParentBackground)
      .Default(true);
  C.Property(u"ParentColor", &G::GetParentColor, &G::SetParentColor).Default(true);
  C.Property(u"ParentFont", &G::GetParentFont, &G::SetParentFont).Default(true);
  C.Property(u"RedrawOnResize", &G::GetRedrawOnResize, &G::SetRedrawOnResize).Default(true);
  C.Property(u"Style", &G::GetStyle, &TkxContainer::SetStyle);
  C.Property(u"StyleDisabled", &G::GetStyleDisabled, &TkxContainer::SetStyleDisabled);
  C.Property(u"StyleFocused", &G::GetStyleFocused, &TkxContainer::SetStyleFocused);
  C.Property(u"StyleHot", &G::GetStyleHot, &TkxContainer::SetStyleHot);
  C.Property(u"TabStop", &G::GetTabStop, &G::SetTabStop).Default(false);
  C.Property(u"Transparent", &G::GetTransparent, &G::SetTransparent).Default(false);
  C.Property(u"Visible", &G::GetVisible, &G::SetVisible).Default(true);
  C.Property(u"OnCustomDraw", &G::GetOnCustomDraw, &G::SetOnCustomDraw);
  C.Property(u"OnCustomDrawCaption", &G::GetOnCustomDrawCaption, &G::SetOnCustomDrawCaption);
  C.Property(u"OnCustomDrawContentBackground", &G::GetOnCustomDrawContentBackground,
             &G::SetOnCustomDrawContentBackground);
  C.Property(u"OnMeasureCaptionHeight", &G::GetOnMeasureCaptionHeight, &G::SetOnMeasureCaptionHeight);
}

// Relies on the order of TkxCaptionAlignment: top values first, then bottom, left and right, with
// the centre after alRightBottom. Each test assumes the earlier ones failed, so reordering the
// enumeration or the tests changes the result without a compile error.
TkxGroupBoxCaptionPosition kxCaptionPositionOf(TkxCaptionAlignment AAlignment) {
  if (AAlignment <= alTopRight) return kxgpTop;
  if (AAlignment <= alBottomRight) return kxgpBottom;
  if (AAlignment <= alLeftBottom) return kxgpLeft;
  if (AAlignment <= alRightBottom) return kxgpRight;
  return kxgpCenter;
}

// --- TkxPanelStyle -------------------------------------------------------------------------------

void TkxPanelStyle::Assign(TPersistent* ASource) {
  // The cast fails for null and for other classes, which are left to the inherited method.
  auto* source = dynamic_cast<TkxPanelStyle*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // The fields are written past their setters, so nothing is laid out here. SetPanelStyle does
  // that once afterwards; another caller has to see to it itself.
  FActive = source->FActive;
  FCaptionIndent = source->FCaptionIndent;
  FWordWrap = source->FWordWrap;
  FOfficeBackgroundKind = source->FOfficeBackgroundKind;
}

TPersistent* TkxPanelStyle::GetOwner() { return FEdit; }

// While the panel style is off a setter only stores its value. SetActive lays the box out when the
// style is switched on, and the stored values count from then.
void TkxPanelStyle::ChangedWhileActive() {
  if (FActive) FEdit->UpdateLayout();
}

void TkxPanelStyle::SetActive(bool AValue) {
  if (FActive == AValue) return;
  FActive = AValue;
  FEdit->UpdateLayout();
}

void TkxPanelStyle::SetBorderWidth(int AValue) {
  if (FBorderWidth == AValue) return;
  FBorderWidth = AValue;
  ChangedWhileActive();
}

void TkxPanelStyle::SetCaptionIndent(int AValue) {
  // Clamped before the comparison: with an indent of 2, setting 0 becomes 2, equals the old value
  // and causes no layout.
  AValue = std::max(AValue, 2);
  if (FCaptionIndent == AValue) return;
  FCaptionIndent = AValue;
  ChangedWhileActive();
}

void TkxPanelStyle::SetOfficeBackgroundKind(TkxPanelOffice11BackgroundKind AValue) {
  if (FOfficeBackgroundKind == AValue) return;
  FOfficeBackgroundKind = AValue;
  // The background kind matters to the layout only under the Office 11 look; under another look
  // the value is just kept.
  if (FEdit->GetStyle()->GetLookAndFeel()->GetKind() == lfOffice11) ChangedWhileActive();
}

void TkxPanelStyle::SetWordWrap(bool AValue) {
  if (FWordWrap == AValue) return;
  FWordWrap = AValue;
  ChangedWhileActive();
}

// --- TkxCustomGroupBoxProperties -------------------------------------------------------------

TkxCustomEditClass TkxCustomGroupBoxProperties::GetContainerClass() const {
  return TkxCustomGroupBox::StaticClass();
}

TkxCustomEditViewInfoClass TkxCustomGroupBoxProperties::GetViewInfoClass() const {
  return TkxGroupBoxViewInfo::StaticClass();
}

TkxCustomEditViewDataClass TkxCustomGroupBoxProperties::GetViewDataClass() const {
  return TkxGroupBoxViewData::StaticClass();
}

// --- TkxCustomGroupBox: life -------------------------------------------------------------------

TkxCustomGroupBox::TkxCustomGroupBox(TComponent* AOwner) : TkxCustomEdit(AOwner) {
  FRedrawOnResize = true;
  FControlStyle.Include(csParentBackground);
}

// FreeAndNil leaves the fields null, which UpdateCaptionFont and UpdateLayout test before they use
// them.
TkxCustomGroupBox::~TkxCustomGroupBox() {
  FreeAndNil(FCaptionFont);
  FreeAndNil(FPanelStyle);
}

void TkxCustomGroupBox::InitializeEdit() {
  inherited::InitializeEdit();
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  SetBounds(GetLeft(), GetTop(), 185, 105);
  FCaptionFont = NewObject<TFont>();
  FCaptionFont->Assign(GetStyle()->GetVisibleFont());
  SetTabStop(false);
  // Made last. The calls above may already reach layout code, and UpdateLayout, StyleChanged,
  // AdjustClientRect and the non-client handlers take a null FPanelStyle to mean that the box is
  // not ready.
  FPanelStyle = CreatePanelStyle();
}

// The box owns the result: InitializeEdit stores it and the destructor frees it.
TkxPanelStyle* TkxCustomGroupBox::CreatePanelStyle() { return NewObject<TkxPanelStyle>(this); }

TkxCustomEditPropertiesClass TkxCustomGroupBox::GetPropertiesClass() const {
  return TkxCustomGroupBoxProperties::StaticClass();
}

TkxContainerStyleValues TkxCustomGroupBox::GetNotPublishedStyleValues() const {
  TkxContainerStyleValues result = inherited::GetNotPublishedStyleValues();
  result.Include(kxcsvHotTrack);
  return result;
}

// Only the disabled state switches styles; a focused or hot box keeps the normal one.
TkxContainerStyle* TkxCustomGroupBox::GetStyleForState() {
  return FViewInfo->ContainerState.Contains(csDisabled) ? GetStyleDisabled() : GetStyle();
}

// --- settings ------------------------------------------------------------------------------------

void TkxCustomGroupBox::SetAlignment(TkxCaptionAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  UpdateLayout();
}

// Copies the settings, so AValue stays the caller's and FPanelStyle remains the same object.
void TkxCustomGroupBox::SetPanelStyle(TkxPanelStyle* AValue) {
  FPanelStyle->Assign(AValue);
  UpdateLayout();
}

// Takes the container's visible font and then settles its colour. A text colour assigned in the
// style wins; otherwise the painter's colour for a panel or a group box is used, unless that is
// clDefault, which leaves the font's colour alone.
void TkxCustomGroupBox::UpdateCaptionFont() {
  if (!FCaptionFont) return;
  TkxContainerStyle* style = GetActiveStyle();
  FCaptionFont->Assign(kxGetContainerVisibleFont(this));
  if (style->IsValueAssigned(kxcsvTextColor)) return;
  // Without visual styles the parent's theme never draws the group box: the view's painter speaks.
  TkxCustomLookAndFeelPainter* painter = GetViewInfo()->Painter;
  if (!painter) painter = style->GetLookAndFeel()->GetPainter();
  const TColor color =
      IsPanel() ? painter->PanelTextColor() : painter->GroupBoxTextColor(GetEnabled(), GetCaptionPosition());
  if (color != clDefault) FCaptionFont->SetColor(color);
}

// The font is renewed before the refresh, so that the refresh works with the new one. The frame
// comes last, since its handlers may free the box.
void TkxCustomGroupBox::UpdateLayout() {
  if (!FPanelStyle || IsDestroying()) return;
  UpdateCaptionFont();
  ShortRefreshContainer(false);
  UpdateNonClientArea();
}

// The new frame lays the box out, which may raise a handler that frees it.
void TkxCustomGroupBox::UpdateNonClientArea() {
  if (HandleAllocated() && CanUseNonClientArea()) {
    const detail::object_watch self(this);
    // Nothing is moved or resized. SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE all the same,
    // and HandleNcCalcSize then sets the caption strip aside or gives it back.
    SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (!self.alive()) return;
    PostMessageW(GetHandle(), kxGroupBoxFrameMessage, 0, 0);
  }
  // Reached without a window too, so the children follow a changed client rectangle even before
  // the handle exists.
  Realign();
}

void TkxCustomGroupBox::StyleChanged(TObject* AStyle) {
  detail::object_watch self(this);
  inherited::StyleChanged(AStyle);
  // The watch is asked first, because FPanelStyle cannot be read once the inherited call has led
  // to the box being freed.
  if (self.alive() && FPanelStyle && !IsDestroying()) {
    UpdateCaptionFont();
    if (!self.alive()) return;
    UpdateNonClientArea();
  }
}

// Settings made before the window existed could not change its frame, as UpdateNonClientArea skips
// that part without a handle. This catches up on them.
void TkxCustomGroupBox::CreateWnd() {
  inherited::CreateWnd();
  UpdateNonClientArea();
}

void TkxCustomGroupBox::Resize() {
  // OnResize may free the box.
  detail::component_watch self(this);
  inherited::Resize();
  if (!self.alive() || !HandleAllocated()) return;
  // Invalidate covers only the client area, so the caption strip needs its own request. RDW_FRAME
  // takes effect only together with RDW_INVALIDATE.
  if (UsesNonClientCaption()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  // A caption centred or at the far side moves with the size; without themes or skins nothing
  // else depends on it. Drawn by the parent's theme, a skin or a visual style, the frame and its
  // background are laid over the whole box.
  if (FRedrawOnResize && (GetViewInfo()->UseSkins || GetViewInfo()->NativeStyle || qxAreThemesAvailable()))
    Invalidate();
}

// The client area: less the frame and the caption strip, and for a panel its border width.
void TkxCustomGroupBox::AdjustClientRect(TRect& ARect) {
  inherited::AdjustClientRect(ARect);
  if (!FPanelStyle) return;
  // Works on a view info of its own, so the one the box paints with is left as it is. The mouse
  // position of -1, -1 lies outside the bounds, so no part counts as hovered.
  auto* viewInfo = static_cast<TkxGroupBoxViewInfo*>(GetViewInfoClass().Create());
  try {
    viewInfo->SetEdit(this);
    // Declared inside the try block, so the view data is gone before the view info it was
    // calculated into is freed, on either path.
    std::unique_ptr<TkxCustomEditViewData, void (*)(TObject*)> viewData(MakeViewData(), TObject::Free);
    viewData->Calculate(kxSharedScreenCanvas(), TRect{0, 0, GetWidth(), TControl::GetHeight()}, {-1, -1},
                        kxmbNone, {}, viewInfo, false);
    TRect extent;
    viewData->GetClientExtent(kxSharedScreenCanvas(), viewInfo, extent);
    // The extent holds four thicknesses, not corners. With ARect 0, 0, 185, 105 and an extent of
    // 2, 16, 2, 2 the result is 2, 16, 183, 103; a panel border of 3 would shrink that to 5, 19,
    // 180, 100.
    ARect = {ARect.Left + extent.Left, ARect.Top + extent.Top, ARect.Right - extent.Right,
             ARect.Bottom - extent.Bottom};
  } catch (...) {
    viewInfo->Free();
    throw;
  }
  viewInfo->Free();
  if (IsPanel()) ARect.Inflate(-FPanelStyle->GetBorderWidth(), -FPanelStyle->GetBorderWidth());
  // In a box smaller than its frame the edges would cross. The far edge is drawn back to the near
  // one, so the width or height is 0 and never negative.
  if (ARect.Right < ARect.Left) ARect.Right = ARect.Left;
  if (ARect.Bottom < ARect.Top) ARect.Bottom = ARect.Top;
}

// --- custom drawing ------------------------------------------------------------------------------

bool TkxCustomGroupBox::NotifyCustomDraw() {
  bool done = false;
  if (FOnCustomDraw) FOnCustomDraw(this, done);
  return done;
}

bool TkxCustomGroupBox::NotifyCustomDrawCaption(TkxCanvas* ACanvas, const TRect& ABounds,
                                                TkxCustomLookAndFeelPainter* APainter) {
  bool done = false;
  if (FOnCustomDrawCaption) FOnCustomDrawCaption(this, ACanvas, ABounds, APainter, done);
  return done;
}

bool TkxCustomGroupBox::NotifyCustomDrawContentBackground(TkxCanvas* ACanvas, const TRect& ABounds,
                                                          TkxCustomLookAndFeelPainter* APainter) {
  bool done = false;
  if (FOnCustomDrawContentBackground) FOnCustomDrawContentBackground(this, ACanvas, ABounds, APainter, done);
  return done;
}

// --- messages ------------------------------------------------------------------------------------

// The caption's accelerator focuses the first child. Moving the focus runs the exit and enter
// handlers, which may free the box.
void TkxCustomGroupBox::HandleCmDialogChar(TCMDialogChar& AMessage) {
  // When the box cannot take the focus, the key goes on to the inherited handler even if it
  // matches the accelerator.
  if (IsAccel(AMessage.CharCode, GetText()) && CanFocus()) {
    const detail::object_watch self(this);
    FIsAccelCharHandling = true;
    try {
      SelectFirst();
    } catch (...) {
      // The flag must not stay set after a failure, but it can be written only if the box still
      // exists.
      if (self.alive()) FIsAccelCharHandling = false;
      throw;
    }
    if (self.alive()) FIsAccelCharHandling = false;
    // The message belongs to the sender, so the result can be set even if the box is gone. It
    // marks the key as handled.
    AMessage.Result = 1;
    return;
  }
  inherited::HandleCmDialogChar(AMessage);
}

void TkxCustomGroupBox::HandleCmTextChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // The text decides more than the caption's size: going from empty to filled, or back, switches
  // the non-client strip on or off, so the frame has to be worked out again.
  UpdateLayout();
}

// The one test behind size, painting and printing of the strip; they must agree, or space is set
// aside and left unpainted. A centred caption has no side to sit on. As the answer depends on
// text, alignment, panel mode and skin, a change to one of these has to end in
// UpdateNonClientArea.
bool TkxCustomGroupBox::UsesNonClientCaption() {
  return !IsPanel() && CanUseNonClientArea() && GetViewInfo()->UseSkins && !GetText().empty() &&
         FAlignment != alCenterCenter;
}

// A skinned caption reaches past the client area by its element's tail, on each side.
TRect TkxCustomGroupBox::GetSkinCaptionOffsets() {
  TkxCustomLookAndFeelPainter* painter = GetLookAndFeel()->GetSkinPainter();
  if (!painter) return {};
  return {painter->GroupBoxCaptionTailSize(kxgpLeft), painter->GroupBoxCaptionTailSize(kxgpTop),
          painter->GroupBoxCaptionTailSize(kxgpRight), painter->GroupBoxCaptionTailSize(kxgpBottom)};
}

// The part of the window outside the client area that the caption takes: the offsets on its side.
TRect TkxCustomGroupBox::GetNonClientCaptionStrip() {
  const TRect offsets = GetSkinCaptionOffsets();
  const int W = GetWidth(), H = TControl::GetHeight();
  switch (GetCaptionPosition()) {
  case kxgpTop:
    return {0, 0, W, offsets.Top};
  case kxgpBottom:
    return {0, H - offsets.Bottom, W, H};
  case kxgpLeft:
    return {0, 0, offsets.Left, H};
  case kxgpRight:
    return {W - offsets.Right, 0, W, H};
  default:
    return {};
  }
}

void TkxCustomGroupBox::HandleNcCalcSize(TWMNCCalcSize& AMessage) {
  // The inherited handling turns the proposed window rectangle into the client rectangle; the
  // strip is then cut from that result.
  DispatchInherited(StaticClass(), AMessage);
  if (!FPanelStyle || !UsesNonClientCaption()) return;
  // Valid for both forms of the message, since the parameter structure begins with this rectangle
  // and the short form passes just a rectangle.
  RECT& r = AMessage.CalcSize_Params->rgrc[0];
  const TRect offsets = GetSkinCaptionOffsets();
  // Each side must match GetNonClientCaptionStrip: with a top offset of 8 the client area starts 8
  // lower, and the strip fills those 8.
  switch (GetCaptionPosition()) {
  case kxgpTop:
    r.top += offsets.Top;
    break;
  case kxgpBottom:
    r.bottom -= offsets.Bottom;
    break;
  case kxgpLeft:
    r.left += offsets.Left;
    break;
  case kxgpRight:
    r.right -= offsets.Right;
    break;
  default:
    break;
  }
}

void TkxCustomGroupBox::HandleNcPaint(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  if (!FPanelStyle || !UsesNonClientCaption()) return;
  // A client DC could not reach the strip. The window DC has its origin at the window's corner, as
  // the strip's coordinates expect.
  HDC dc = GetWindowDC(GetHandle());
  PaintNonClientCaption(dc);
  ReleaseDC(GetHandle(), dc);
}

void TkxCustomGroupBox::HandlePrint(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // WM_PRINT carries the sender's DC in WParam, so it is drawn on but not released. The strip is
  // added only if the non-client area was asked for.
  if ((AMessage.LParam & PRF_NONCLIENT) && FPanelStyle && UsesNonClientCaption())
    PaintNonClientCaption(reinterpret_cast<HDC>(AMessage.WParam));
}

void TkxCustomGroupBox::HandleQueryClientFill(TMessage& AMessage) {
  // Set first, so every early return answers that the fill is unknown. A custom draw handler could
  // paint anything, and a windowless child in the rectangle may cover the background.
  AMessage.Result = kxcfUnknown;
  auto* query = reinterpret_cast<TkxClientFillQuery*>(AMessage.LParam);
  if (!query || FOnCustomDraw || FOnCustomDrawCaption || FOnCustomDrawContentBackground || !IsViewInfoCalculated())
    return;
  if (kxWindowlessChildIn(this, query->Rect)) return;
  // Zero means that the view info has no single colour to give for the rectangle.
  if (const DWORD color = GetViewInfo()->ClientFill(query->Rect)) {
    query->Color = color;
    AMessage.Result = kxcfColor;
  }
}

// The caption as the client area lays it out, seen through the strip of the window DC.
void TkxCustomGroupBox::PaintNonClientCaption(HDC ADC) {
  const TRect strip = GetNonClientCaptionStrip();
  if (strip.IsEmpty()) return;
  const TRect offsets = GetSkinCaptionOffsets();
  TCanvas canvas;
  canvas.SetHandle(ADC);
  TkxCanvas paintCanvas(&canvas);
  paintCanvas.SaveDC();
  try {
    // Clipped before the origin moves, because the strip is in window coordinates; afterwards the
    // same numbers would mean another place.
    paintCanvas.IntersectClipRect(strip);
    // The client area's origin in the window: moved only by the strip before it.
    const TkxGroupBoxCaptionPosition side = GetCaptionPosition();
    // With a top offset of 8 the origin becomes 0, -8, so client row 0 lands on window row 8 and
    // the caption's tail at row -8 on window row 0. For a bottom or right caption nothing precedes
    // the client area, and the origin stays 0, 0.
    paintCanvas.SetWindowOrg({side == kxgpLeft ? -offsets.Left : 0, side == kxgpTop ? -offsets.Top : 0});
    GetViewInfo()->DrawCaption(&paintCanvas);
  } catch (...) {
    paintCanvas.RestoreDC();
    canvas.SetHandle(nullptr);
    throw;
  }
  paintCanvas.RestoreDC();
  // The DC is only borrowed, so it is detached before the canvas goes out of scope; the failure
  // path does the same.
  canvas.SetHandle(nullptr);
}

// By now the new frame is in place, so the frame, the background and all children are redrawn for
// it, and the children are aligned to the resulting client area.
void TkxCustomGroupBox::HandleFrameMessage(TMessage&) {
  RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  Realign();
}
