// The control base: its creation and destruction, canvas, look-and-feel, pop-up menu, keys,
// bounds, border, background and font listeners.

#include "controls/kxControlsBase.h"

#include <algorithm>

#include "controls/kxControls.h"
#include "controls/kxControlsDragAndDrop.h"
#include "controls/kxControlsScrollBars.h"
#include "foundation/kxGraphics.h"
#include "platform/framework/Menus.h"

KX_CLASS_INFO(TkxControl) {
  // The property reads through GetPopupMenuComponent because GetPopupMenu answers null for a menu
  // component that is not a TPopupMenu.
  C.Property(u"PopupMenu", &TkxControl::GetPopupMenuComponent, &TkxControl::SetPopupMenu);

  C.Message(WM_PAINT, &TkxControl::WMPaint);
  C.Message(WM_ERASEBKGND, &TkxControl::WMEraseBkgnd);
  C.Message(WM_CANCELMODE, &TkxControl::WMCancelMode);
  C.Message(WM_SETCURSOR, &TkxControl::WMSetCursor);
  C.Message(WM_NCCALCSIZE, &TkxControl::WMNCCalcSize);
  C.Message(WM_GETDLGCODE, &TkxControl::WMGetDlgCode);
  C.Message(CM_VISIBLECHANGED, &TkxControl::CMVisibleChanged);
  C.Message(CM_COLORCHANGED, &TkxControl::CMColorChanged);
  C.Message(CM_FONTCHANGED, &TkxControl::CMFontChanged);
  C.Message(CM_CURSORCHANGED, &TkxControl::CMCursorChanged);
  C.Message(CM_TEXTCHANGED, &TkxControl::CMTextChanged);
  C.Message(CM_MOUSEENTER, &TkxControl::CMMouseEnter);
  C.Message(CM_MOUSELEAVE, &TkxControl::CMMouseLeave);
  C.Message(CM_DESIGNHITTEST, &TkxControl::CMDesignHitTest);
  C.Message(CM_INVALIDATE, &TkxControl::CMInvalidate);
  C.Message(kxUpdateScrollBarsSizesMessage, &TkxControl::UpdateScrollBarsSizes);
  C.Message(CN_KEYDOWN, &TkxControl::CNKeyDown);
  C.Message(CN_SYSKEYDOWN, &TkxControl::CNSysKeyDown);
}

// --- creation and destruction --------------------------------------------------------------------

TkxControl::TkxControl(TComponent* AOwner) : TCustomControl(AOwner) {
  // Wraps the framework's canvas, which stays the base class's own; the destructor here frees the
  // wrapper before the base class goes.
  FCanvas = NewObject<TkxCanvas>(TCustomControl::GetCanvas());
  FDefaultCursor = GetCursor();
  FLookAndFeel = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(this));
  FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TkxControl::HandleLookAndFeelChanged));
  // The bars come now, so that a descendant's constructor may already lay them out; a class
  // that has none lets them go once it stands (AfterConstruction).
  CreateScrollBars();
}

// What depends on a descendant's answers waits until the whole object stands.
void TkxControl::AfterConstruction() {
  inherited::AfterConstruction();
  if (HasDragImages()) FControlStyle.Include(csDisplayDragImage);
  if (!HasScrollBars()) DestroyScrollBars();
  SetTabStop(MayFocus());
  qxResourceStringsRepositoryInstance()->AddListener(this);
}

// The control takes its scroll bars away itself, before the framework frees the children of a
// control being destroyed, so that its fields never point at freed bars.
void TkxControl::BeforeDestruction() {
  // The repository may already be gone when a control is destroyed late, hence the test. This
  // removal pairs with the AddListener of AfterConstruction.
  if (TqxResourceStringsRepository* repository = qxResourceStringsRepositoryInstance())
    repository->RemoveListener(this);
  if (Dragging()) EndDrag(false);
  DestroyScrollBars();
  inherited::BeforeDestruction();
}

TkxControl::~TkxControl() {
  FFontListenerList.clear();
  FreeAndNil(FDragAndDropObject);
  FreeAndNil(FDragImages);
  FreeAndNil(FActiveCanvas);
  FreeAndNil(FCanvas);
  FreeAndNil(FLookAndFeel);
  kxNilObjectLinks(this);
}

void TkxControl::CreateWnd() {
  // Making the window sizes the control: a handler of its resizing may free it or its form.
  detail::component_watch self(this);
  // The flag is up only while the framework makes the window. It must come down on an exception
  // too, but only if the control still exists, since it is a field of the control.
  FCreatingWindow = true;
  try {
    inherited::CreateWnd();
  } catch (...) {
    if (self.alive()) FCreatingWindow = false;
    throw;
  }
  if (!self.alive()) return;
  FCreatingWindow = false;
  // The question is asked again for each new window, so a descendant whose answer has changed
  // since construction gains or loses its bars here.
  if (HasScrollBars()) {
    CreateScrollBars();
    AttachScrollBars();
  } else {
    DestroyScrollBars();
  }
}

void TkxControl::DestroyWnd() {
  // A press that began in the old window must not become a click when the button is released over
  // a new one.
  FControlState.Exclude(csClicked);
  inherited::DestroyWnd();
}

void TkxControl::SetupWindowParams(TCreateParams& AParams) {
  inherited::CreateParams(AParams);
  // Added after the framework has filled in the style. It keeps the control's painting off its
  // child windows, which would otherwise be drawn over.
  AParams.Style |= WS_CLIPCHILDREN;
}

void TkxControl::HandleComponentNotification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
}

void TkxControl::HandleLookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) {
  // A change that arrives while the application or the control is being destroyed is dropped, so a
  // descendant's ApplyLookAndFeelChange does not touch a control that is half gone.
  if ((Application && Application->GetComponentState().Contains(csDestroying)) || IsDestroying()) return;
  ApplyLookAndFeelChange(ASender, AChangedValues);
}

// --- canvas and look-and-feel ----------------------------------------------------------------------

TkxCanvas* TkxControl::GetActiveCanvas() {
  if (HandleAllocated()) {
    // The screen canvas is freed on the first call after the window exists, so callers must not
    // keep a canvas got earlier from here.
    FreeAndNil(FActiveCanvas);
    return FCanvas;
  }
  if (!FActiveCanvas) FActiveCanvas = NewObject<TkxScreenCanvas>();
  return FActiveCanvas;
}

TkxLookAndFeel* TkxControl::GetLookAndFeel() { return FLookAndFeel; }

TkxCustomLookAndFeelPainter* TkxControl::CurrentPainter() { return FLookAndFeel->GetPainter(); }

void TkxControl::SetBorderStyle(TkxControlBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  // The border's width enters GetClientBounds, so the bars have to be laid out again as well as
  // the control repainted.
  RequestScrollBarsUpdate();
  Invalidate();
}

// --- properties ----------------------------------------------------------------------------------

TComponent* TkxControl::GetPopupMenu() const { return dynamic_cast<TPopupMenu*>(FPopupMenu); }

void TkxControl::SetPopupMenu(TComponent* AValue) {
  // An unsuitable component is turned into null, so assigning one clears the current menu instead
  // of leaving it.
  if (!dynamic_cast<TPopupMenu*>(AValue) && !dynamic_cast<IkxComponentPopupMenu*>(AValue)) AValue = nullptr;
  TCustomControl::SetPopupMenu(AValue);
}

void TkxControl::SetKeys(TkxKeys AValue) {
  if (FKeys != AValue) FKeys = AValue;
}

void TkxControl::SetScrollBars(TScrollStyle AValue) {
  if (FScrollBars == AValue) return;
  FScrollBars = AValue;
  RequestScrollBarsUpdate();
}

bool TkxControl::IsDesigning() { return GetComponentState().Contains(csDesigning); }

bool TkxControl::IsFocused() { return Focused(); }

// --- bounds and border -----------------------------------------------------------------------------

TRect TkxControl::GetBounds() {
  // A non-empty FBounds wins over the window. Before there is a window, the control's width and
  // height stand in for its client area.
  if (!FBounds.IsEmpty()) return FBounds;
  if (HandleAllocated()) return GetClientRect();
  return {0, 0, GetWidth(), GetHeight()};
}

// Bounds of 200 by 100 with a border of 2 give (2, 2, 198, 98); with both bars shown, each 17
// thick, they end as (2, 2, 181, 81). Nothing is clamped, so in a control smaller than its bars
// Right may fall below Left.
TRect TkxControl::GetClientBounds() {
  TRect result = GetBounds();
  const int border = GetBorderSize();
  result.Inflate(-border, -border);
  if (HorzScrollBarShown()) result.Bottom -= FHScrollBar->GetHeight();
  if (VertScrollBarShown()) result.Right -= FVScrollBar->GetWidth();
  return result;
}

int TkxControl::GetBorderSize() {
  if (FBorderStyle == kxcbsNone) return 0;
  TkxCustomLookAndFeelPainter* painter = CurrentPainter();
  // Without a painter the border takes no room, which agrees with DrawControl, where nobody draws
  // it.
  return painter ? painter->BorderSize() : 0;
}

void TkxControl::DrawControl() {
  // The border is drawn before the clipping below, which would cut it off.
  if (FBorderStyle == kxcbsDefault)
    if (TkxCustomLookAndFeelPainter* painter = CurrentPainter()) painter->DrawBorder(FCanvas, GetBounds());
  TRect inner = GetBounds();
  const int border = GetBorderSize();
  inner.Inflate(-border, -border);
  FCanvas->IntersectClipRect(inner);
  // This narrows the clip further, from inside the border to inside the bars. It is virtual, so a
  // descendant may replace it and still be kept off the border.
  ClipToClientBounds();
  UpdateScrollBarsState();
}

void TkxControl::ClipToClientBounds() { FCanvas->IntersectClipRect(GetClientBounds()); }

// --- background ----------------------------------------------------------------------------------

void TkxControl::EraseBackground(HDC ADC) {
  TkxPaintCanvas* canvas = kxSharedPaintCanvas();
  if (!canvas) return;
  canvas->BeginPaint(ADC);
  try {
    FillBackground(canvas, GetClientRect());
  } catch (...) {
    // The canvas is shared, so it must be released from this DC before the exception goes on; the
    // next control to paint would otherwise find it still in use.
    canvas->EndPaint();
    throw;
  }
  canvas->EndPaint();
}

void TkxControl::FillBackground(TkxCanvas* ACanvas, const TRect& R) {
  // The parent shows through only with themes on, a parent present and csParentBackground set; in
  // any other case the control's own brush fills the rectangle.
  if (kxVisualThemesEnabled() && GetParent() && FControlStyle.Contains(csParentBackground)) {
    kxPaintParentBackgroundThemed(this, ACanvas, R);
  } else {
    ACanvas->GetCanvas()->GetBrush()->Assign(GetBrush());
    ACanvas->GetCanvas()->FillRect(R);
  }
}

void TkxControl::SetParentBackground(bool AValue) {
  if (GetParentBackground() == AValue) return;
  inherited::SetParentBackground(AValue);
  // Told after the value is stored, so an override already reads the new setting.
  ParentBackgroundChanged();
}

// --- focus and clicks -------------------------------------------------------------------------------

bool TkxControl::FocusOnClickAllowed() {
  return !IsDesigning() && FFocusOnClick && MayFocus() && CanFocus();
}

bool TkxControl::FocusOnClickAllowedAt(int, int) { return FocusOnClickAllowed(); }

bool TkxControl::CanFocusEx() {
  if (!CanFocus()) return false;
  // A control that could take the focus still fails if its form cannot take it, is disabled or is
  // hidden. A control outside a form is judged alone.
  TCustomForm* form = GetParentForm(this);
  return !form || (form->CanFocus() && form->GetEnabled() && form->GetVisible());
}

bool TkxControl::AcceptMousePosForClick(int X, int Y) {
  // With manual dragging a release anywhere counts as a click. With automatic dragging it must
  // stay near the press, since a longer move means a drag.
  return GetDragMode() == dmManual || IsMouseInPressedArea(X, Y);
}

bool TkxControl::IsMouseInPressedArea(int X, int Y) {
  const int threshold = Mouse->GetDragThreshold();
  // The comparison is strict and made per axis. With a threshold of 5 and a press at (100, 100),
  // (104, 96) is inside and (105, 100) is outside.
  return std::abs(X - FMouseDownPos.X) < threshold && std::abs(Y - FMouseDownPos.Y) < threshold;
}

bool TkxControl::IsInternalControl(TControl* AControl) {
  // The null test matters: a bar or grip the control lacks is null as well and would match a null
  // AControl.
  return AControl && (AControl == FHScrollBar || AControl == FVScrollBar || AControl == FSizeGrip);
}

bool TkxControl::ShowPopupMenuAt(TComponent* AMenu, int X, int Y) { return kxShowPopupMenuAt(this, AMenu, X, Y); }

void TkxControl::NotifyDesignerModified() { kxSetDesignerModified(this); }

// --- notifications -------------------------------------------------------------------------------

void TkxControl::AddChildComponent(TComponent* AComponent) {
  if (auto* child = dynamic_cast<TkxControlChildComponent*>(AComponent)) child->SetControl(this);
}

void TkxControl::RemoveChildComponent(TComponent* AComponent) {
  if (auto* child = dynamic_cast<TkxControlChildComponent*>(AComponent)) child->SetControl(nullptr);
}

bool TkxControl::GetDesignHitTest(int, int, TShiftState) {
  // At design time a true answer sends the mouse to the control instead of the designer, so an
  // operation already begun can finish.
  return FDragAndDropState != ddsNone || FMouseButtonPressed;
}

void TkxControl::NotifyMouseEnter(TControl*) { InvokeEvent(FOnMouseEnter, this); }

void TkxControl::NotifyMouseLeave(TControl*) { InvokeEvent(FOnMouseLeave, this); }

void TkxControl::NotifyBoundsChanged() {
  RequestScrollBarsUpdate();
  if (RedrawOnResizeNeeded()) Invalidate();
}

void TkxControl::HandleResize() {
  // The OnResize handler runs inside the inherited call and may free the control; the watch tells
  // whether it may still be touched.
  detail::component_watch self(this);
  inherited::Resize();
  if (self.alive()) NotifyBoundsChanged();
}

void TkxControl::SystemInfoChanged(int) {
  // For a window of another thread SendNotifyMessage returns without waiting, so the sender is not
  // held up; in the window's own thread the handler, UpdateScrollBarsSizes, runs before the
  // return.
  if (HandleAllocated()) SendNotifyMessageW(GetHandle(), kxUpdateScrollBarsSizesMessage, 0, 0);
}

// --- font listeners --------------------------------------------------------------------------------

void TkxControl::AddFontListener(IkxFontListener* AListener) { FFontListenerList.push_back(AListener); }

// Removes one entry, so a listener added twice must be removed twice; an unknown one is ignored.
// The list does not own its listeners, and each must leave it before it is destroyed.
void TkxControl::RemoveFontListener(IkxFontListener* AListener) {
  auto it = std::find(FFontListenerList.begin(), FFontListenerList.end(), AListener);
  if (it != FFontListenerList.end()) FFontListenerList.erase(it);
}

void TkxControl::NotifyFontChanged() {
  if (auto* own = dynamic_cast<IkxControlFontChange*>(this)) own->ControlFontChanged(GetFont());
  // The loop walks a copy because a listener may add or remove entries while being told. One
  // removed during the round is still called, so it must outlive the round.
  for (IkxFontListener* listener : std::vector<IkxFontListener*>(FFontListenerList))
    listener->FontListenerChanged(this, GetFont());
  Invalidate();
}

// --- invalidation ----------------------------------------------------------------------------------

void TkxControl::InvalidateRect(const TRect& R, bool AEraseBackground) {
  if (HandleAllocated()) ::InvalidateRect(GetHandle(), R.AsRECT(), AEraseBackground);
}

void TkxControl::InvalidateRgn(TkxRegion* ARegion, bool AEraseBackground) {
  // An absent or empty region must invalidate nothing, whereas Windows takes a null region handle
  // to mean the whole client area.
  if (HandleAllocated() && ARegion && !ARegion->GetIsEmpty())
    ::InvalidateRgn(GetHandle(), ARegion->GetHandle(), AEraseBackground);
}

void TkxControl::InvalidateWithChildren() {
  // This only marks the areas, without erasing; painting waits for the message loop or for
  // UpdateWithChildren.
  if (HandleAllocated()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
}

void TkxControl::UpdateWithChildren() {
  // Paints at once, but only what is already invalid; alone it redraws nothing.
  if (HandleAllocated()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TkxControl::PostMouseMove() { PostMouseMove(ScreenToClient(Mouse->GetCursorPos())); }

void TkxControl::PostMouseMove(const TPoint& AMousePos) {
  // The casts keep the low 16 bits, so a cursor left of the control at X = -5 travels as 0xFFFB
  // and reads as -5 again when taken as signed. The zero argument reports no buttons or keys held.
  if (HandleAllocated() && !GetCapture())
    PostMessageW(GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(WORD(AMousePos.X), WORD(AMousePos.Y)));
}

// --- the child component ---------------------------------------------------------------------------

KX_CLASS_INFO(TkxControlChildComponent) {}

TkxControlChildComponent::TkxControlChildComponent(TComponent* AOwner) : TkxComponent(AOwner) {}

TkxControlChildComponent::TkxControlChildComponent(TkxControl* AControl, bool AAssignOwner)
    : TkxControlChildComponent(AAssignOwner && AControl ? AControl->GetOwner() : nullptr) {
  // During construction this runs the SetControl of this class, not a descendant's override, and
  // the control's AddChildComponent is not called.
  SetControl(AControl);
}

TkxControlChildComponent::~TkxControlChildComponent() {
  // The control answers by calling SetControl(nullptr), which at this point is again this class's
  // version, as the descendant's part is already destroyed.
  if (FControl) FControl->RemoveChildComponent(this);
}

void TkxControlChildComponent::SetParentComponent(TComponent* AValue) {
  inherited::SetParentComponent(AValue);
  // The control sets the link itself, through AddChildComponent and SetControl, so its overrides
  // see the new child. A null parent or one of another type leaves FControl untouched here.
  if (auto* control = dynamic_cast<TkxControl*>(AValue)) control->AddChildComponent(this);
}
