// The container: creation, the inner control, focus, the refresh of the view info and its
// calculation from the styles.

#include "editors/kxContainer.h"
#include "editors/kxContainerPopupWindows.h"

#include <cstring>

#include "controls/kxControlsRoutines.h"
#include "foundation/qxCore.h"
#include "foundation/qxUxTheme.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Keeps a control that wraps one inner child window in step with its styles, focus and cursor.
// ShortRefreshContainer leads through RefreshContainer and RefreshViewInfo to CalculateViewInfo,
// which fills the view info; from that the inner control is placed, coloured and repainted. The
// view info's ContainerState picks the active style, so it has to be stored before borders, edges
// or colours are worked out. Lock counters keep a refresh from starting inside another, and a
// refused refresh leaves the view info marked stale for the next Paint. Where handlers may free
// the container, object_watch is asked before a member is touched again.
TkxStyleController* default_style_controller = nullptr;

// Compares the raw bytes of the two LOGFONTW records, the tail of the face name included. A
// difference that cannot be seen therefore counts as another font, which costs AdjustInnerControl
// no more than one extra Assign.
bool same_font(TFont* A, TFont* B) {
  const LOGFONTW a = A->GetLogFont(), b = B->GetLogFont();
  return A->GetColor() == B->GetColor() && std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TkxStyleController* kxGetDefaultStyleController() { return default_style_controller; }

// Stores the bare pointer and frees neither the old nor the new controller, so the pointer must
// not outlive the object it names.
void kxSetDefaultStyleController(TkxStyleController* AValue) { default_style_controller = AValue; }

TFont* kxGetContainerVisibleFont(TkxContainer* AContainer) {
  TFont* font = AContainer->GetActiveStyle()->GetVisibleFont();
  TColor color, textColor;
  AContainer->GetSkinColors(color, textColor);
  // The colour goes into the very object GetVisibleFont returned; no copy is made here. clDefault
  // means that the skin has no say, and the font keeps its own colour.
  if (textColor != clDefault) font->SetColor(textColor);
  return font;
}

// --- creation and destruction --------------------------------------------------------------------

KX_CLASS_INFO(TkxContainer) {
  C.Message(WM_KILLFOCUS, &TkxContainer::HandleWmKillFocus);
  C.Message(WM_SETFOCUS, &TkxContainer::HandleWmSetFocus);
  C.Message(WM_NCPAINT, &TkxContainer::HandleWmNcPaint);
  C.Message(WM_SETCURSOR, &TkxContainer::HandleWmSetCursor);
  C.Message(WM_WINDOWPOSCHANGED, &TkxContainer::HandleWmWindowPosChanged);
  C.Message(WM_WINDOWPOSCHANGING, &TkxContainer::HandleWmWindowPosChanging);
  C.Message(CM_CTL3DCHANGED, &TkxContainer::HandleRefreshMessage);
  C.Message(CM_SYSCOLORCHANGE, &TkxContainer::HandleRefreshMessage);
  C.Message(kxContainerRefreshMessage, &TkxContainer::HandleRefreshMessage);
  C.Message(CM_ENABLEDCHANGED, &TkxContainer::HandleCmEnabledChanged);
  C.Message(CM_FONTCHANGED, &TkxContainer::HandleCmFontChanged);
  C.Message(CM_COLORCHANGED, &TkxContainer::HandleCmColorChanged);
  C.Message(CM_PARENTCOLORCHANGED, &TkxContainer::HandleCmParentColorChanged);
  C.Message(CM_PARENTFONTCHANGED, &TkxContainer::HandleCmParentFontChanged);
  C.Message(CM_CURSORCHANGED, &TkxContainer::HandleCmCursorChanged);
  C.Message(kxContainerUpdateScrollBarsMessage, &TkxContainer::HandleUpdateScrollBarsMessage);
}

TkxContainer::TkxContainer(TComponent* AOwner) : TkxControl(AOwner) {}

void TkxContainer::AfterConstruction() {
  // While this is set, StyleChanged returns at once and CanRefreshContainer answers false, so the
  // setters below cannot start a refresh on a half-built container.
  FIsCreating = true;
  // The styles and the view info come first: the control base's start already asks for them.
  FStyles = GetStylesClass().Create(static_cast<TPersistent*>(this), GetStyleClass());
  FStyles->SetOnChanged(TNotifyEvent(this, &TkxContainer::StyleChanged));
  // Fills the cache of GetActiveStyle by hand: GetStyleForState would need the view info, which is
  // made on the next line and starts in the same normal state.
  FActiveStyleData = {{csNormal}, GetStyle()};
  FViewInfo = GetViewInfoClass().Create();
  inherited::AfterConstruction();
  // The qualified call matters: the container's own GetLookAndFeel already returns the style's
  // object, which would then be made its own master. Here the control base's object follows the
  // style's.
  TkxControl::GetLookAndFeel()->SetMasterLookAndFeel(GetStyle()->GetLookAndFeel());
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csSetCaption);
  SetTabStop(true);
  // The parent's colour is followed only if the class wants it, the container is not in place and
  // the style assigns no colour. If one of these fails, the control starts with clWindow.
  SetParentColor(DefaultParentColor() && !IsInplace() && !GetStyle()->IsValueAssigned(kxcsvColor));
  if (!GetParentColor()) SetColor(clWindow);
  ClearSavedChildControlRegions();
  FIsCreating = false;
}

void TkxContainer::BeforeDestruction() {
  // The tracking caller is a member that points back at this container, so tracking has to end
  // before the object goes, or a late MouseLeave would reach a dead container.
  StopMouseTracking(&FTrackingCaller);
  inherited::BeforeDestruction();
}

TkxContainer::~TkxContainer() {
  FreeAndNil(FViewInfo);
  // The handler is detached first, so that freeing the styles cannot call StyleChanged on a
  // container whose view info is already gone. FStyles is null when AfterConstruction did not get
  // as far as making it.
  if (FStyles) FStyles->SetOnChanged({});
  FreeAndNil(FStyles);
}

void TkxContainer::Loaded() {
  inherited::Loaded();
  // Moving the inner control must not refresh the container yet; StyleChanged below does that
  // once, with the loaded styles. It ignored their changes while the container was loading.
  ++FRefreshLockCount;
  try {
    AdjustInnerControlBounds();
  } catch (...) {
    --FRefreshLockCount;
    throw;
  }
  --FRefreshLockCount;
  StyleChanged(GetStyle());
}

TkxContainerStyleClass TkxContainer::GetStyleClass() const { return TkxContainerStyle::StaticClass(); }

TkxContainerStylesClass TkxContainer::GetStylesClass() const { return TkxContainerStyles::StaticClass(); }

TkxContainerViewInfoClass TkxContainer::GetViewInfoClass() const { return TkxContainerViewInfo::StaticClass(); }

// --- styles --------------------------------------------------------------------------------------

bool TkxContainer::IsStylePropertyPublished(const String& APropertyName, bool AExtendedStyle) {
  // An extended style must pass the normal style's test first; both kinds then go through the
  // container's own list of unpublished values.
  if (AExtendedStyle && !GetStyle()->IsExtendedStylePropertyPublished(APropertyName)) return false;
  TkxContainerStyleValue value;
  // A property name that stands for no style value cannot be in the unpublished list and counts as
  // published.
  return !GetStyle()->GetStyleValue(APropertyName, value) || !GetNotPublishedStyleValues().Contains(value);
}

void TkxContainer::RestoreStyles() { FStyles->RestoreDefaults(); }

void TkxContainer::StyleChanged(TObject*) {
  if (FIsCreating || IsLoading() || IsDestroying()) return;
  // The children take the colour and the font, and a handler of their resizing may free the
  // container.
  detail::object_watch self(this);
  ShortRefreshContainer(false);
  if (!self.alive()) return;
  TkxContainerStyle* style = GetStyle();
  // Marks the colour and font set below as coming from the style and not from a user of the
  // control.
  FInternalSetting = true;
  try {
    // A container that follows its parent's colour keeps doing so until the style assigns a colour
    // of its own.
    if (!GetParentColor() || style->IsValueAssigned(kxcsvColor)) SetColor(style->GetContainerColor());
    if (!self.alive()) return;
    // Taking the style's font is no choice of a font of its own: ParentFont stays unless the
    // style assigns the font.
    bool parentFont = GetParentFont();
    GetFont()->Assign(style->GetFont());
    if (!self.alive()) return;
    FParentFont = parentFont && !style->IsValueAssigned(kxcsvFont);
  } catch (...) {
    // After the container has been freed, resetting the flag would write into released memory; the
    // exception is passed on either way.
    if (self.alive()) FInternalSetting = false;
    throw;
  }
  FInternalSetting = false;
}

TkxContainerStyle* TkxContainer::GetActiveStyle() {
  // The cached style is chosen anew only when ContainerState differs from the state it was chosen
  // for. CalculateViewInfo therefore stores the new state before it asks for the style.
  if (FActiveStyleData.ContainerState != FViewInfo->ContainerState || !FActiveStyleData.ActiveStyle)
    FActiveStyleData = {FViewInfo->ContainerState, GetStyleForState()};
  return FActiveStyleData.ActiveStyle;
}

TkxContainerStyle* TkxContainer::GetStyleForState() {
  const TkxContainerState state = FViewInfo->ContainerState;
  // The order of the tests is the ranking: disabled beats focused, and focused beats hot. A state
  // of {csActive, csHotTrack} gives the focused style. The hot style also needs the normal style
  // to allow hot tracking.
  if (state.Contains(csDisabled)) return GetStyleDisabled();
  if (state.Contains(csActive)) return GetStyleFocused();
  if (state.Contains(csHotTrack) && GetStyle()->GetHotTrack()) return GetStyleHot();
  return GetStyle();
}

void TkxContainer::ChangeScale(int AM, int AD) {
  const bool saved = FInternalSetting;
  // Set only when the control has a font of its own. The old value is put back afterwards, not
  // false, so that a call made from inside another internal change does not end that change's
  // mark.
  FInternalSetting = !GetParentFont();
  try {
    inherited::ChangeScale(AM, AD);
  } catch (...) {
    FInternalSetting = saved;
    throw;
  }
  FInternalSetting = saved;
  if (AM != AD && GetStyle()->GetAssignedValues().Contains(kxcsvFont) && !IsLoading()) {
    TFont* font = GetStyle()->GetFont();
    // MulDiv rounds to the nearest whole number: a size of 10 scaled by 120/96 is 12.5 and becomes
    // 13. A style without an assigned font is left alone.
    font->SetSize(MulDiv(font->GetSize(), AM, AD));
  }
}

// --- the inner control ---------------------------------------------------------------------------

void TkxContainer::SetInnerControl(TWinControl* AValue) {
  if (FInnerControl == AValue) return;
  // The old control is let go, not freed. The free notification is what lets
  // HandleComponentNotification clear the pointer when the inner control is destroyed elsewhere.
  if (FInnerControl) FInnerControl->RemoveFreeNotification(this);
  FInnerControl = AValue;
  if (FInnerControl) FInnerControl->FreeNotification(this);
}

void TkxContainer::HandleComponentNotification(TComponent* AComponent, TOperation AOperation) {
  inherited::HandleComponentNotification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FInnerControl) {
    FInnerControl = nullptr;
    // The saved region described the control that has just gone; kept, it could be taken for the
    // region of the next one.
    ClearSavedChildControlRegions();
  }
}

TWinControl* TkxContainer::GetActiveControl() { return FInnerControl ? FInnerControl : this; }

bool TkxContainer::InnerControlDefaultHandler(TMessage& AMessage) {
  return HasInnerControlHandle() && !IsDestroying() && DoInnerControlDefaultHandler(AMessage);
}

bool TkxContainer::InnerControlMenuHandler(TMessage& AMessage) {
  // Only the reflected key-down messages can open the menu by shortcut; others are left unhandled
  // with their Result untouched.
  if (AMessage.Msg != CN_KEYDOWN && AMessage.Msg != CN_SYSKEYDOWN) return false;
  if (!FindPopupMenuShortCut(AsRecord<TWMKey>(AMessage))) return false;
  AMessage.Result = 1;
  return true;
}

void TkxContainer::AdjustInnerControl() {
  if (!FInnerControl) return;
  // Takes the colour from the view info, so CalculateViewInfo has to have run before this.
  FInnerControl->SetColor(FViewInfo->GetBackgroundColor());
  // Assigning a font repaints the control even when nothing changed.
  TFont* font = kxGetContainerVisibleFont(this);
  if (!same_font(FInnerControl->GetFont(), font)) FInnerControl->GetFont()->Assign(font);
}

void TkxContainer::AdjustInnerControlBounds() {
  // Equal bounds are left alone, which spares the child a needless move and the messages that come
  // with it.
  if (FInnerControl && FInnerControl->GetBoundsRect() != FViewInfo->ClientRect)
    FInnerControl->SetBoundsRect(FViewInfo->ClientRect);
}

// Has no null test of its own: callers check for the inner control first, as SetFocus does with
// HasInnerControlHandle.
void TkxContainer::FocusInnerControl() { FInnerControl->SetFocus(); }

// Locks nest: two calls with true need two with false. A surplus unlock is ignored, so the count
// cannot fall below zero and swallow a later lock.
void TkxContainer::LockAlignControls(bool ALock) {
  if (ALock)
    ++FLockAlignControlsCount;
  else if (FLockAlignControlsCount > 0)
    --FLockAlignControlsCount;
}

// Unlocking starts no refresh. One that was asked for under the lock has left
// FIsViewInfoCalculated false, and the next Paint makes up for it.
void TkxContainer::LockRefresh(bool ALock) {
  if (ALock)
    ++FRefreshLockCount;
  else if (FRefreshLockCount > 0)
    --FRefreshLockCount;
}

void TkxContainer::LockPopupMenu(bool ALock) {
  if (ALock)
    ++FPopupMenuLockCount;
  else if (FPopupMenuLockCount > 0)
    --FPopupMenuLockCount;
}

void TkxContainer::SetDragMode(TDragMode AValue) {
  inherited::SetDragMode(AValue);
  if (FInnerControl) FInnerControl->SetDragMode(AValue);
}

void TkxContainer::SetDragKind(TDragKind AValue) {
  inherited::SetDragKind(AValue);
  if (FInnerControl) FInnerControl->SetDragKind(AValue);
}

TDragImageList* TkxContainer::GetDragImages() {
  return FInnerControl ? FInnerControl->GetDragImages() : inherited::GetDragImages();
}

// --- focus ---------------------------------------------------------------------------------------

bool TkxContainer::Focused() {
  if (IsDesigning() || FControlState.Contains(csDestroyingHandle)) return false;
  // HandleAllocated is asked first because GetHandle would create the window merely to answer a
  // question about focus.
  return (HandleAllocated() && GetFocus() == GetHandle()) || (FInnerControl && FInnerControl->Focused());
}

void TkxContainer::SetFocus() {
  if (IsDesigning() || Focused()) return;
  detail::object_watch self(this);
  inherited::SetFocus();
  if (!self.alive()) return;
  // The focus is passed on only if it really landed on the container's window; a handler may have
  // moved it elsewhere in the meantime.
  if (HandleAllocated() && GetFocus() == GetHandle() && HasInnerControlHandle()) {
    FocusInnerControl();
    // The form has to know as well: GetTabOrderList puts the inner control in the container's
    // place only while it is the form's active control.
    if (TCustomForm* form = GetParentForm(this)) form->FocusControl(FInnerControl);
  }
}

void TkxContainer::GetTabOrderList(std::vector<TWinControl*>& AList) {
  if (UsesStandardAlignment()) {
    inherited::GetTabOrderList(AList);
    return;
  }
  TCustomForm* form = GetParentForm(this);
  if (!form || !FInnerControl || form->GetActiveControl() != FInnerControl || !CanFocus()) return;
  AList.push_back(FInnerControl);
  // If the caller has already listed the container, leaving it in would give one editor two tab
  // stops.
  std::erase(AList, static_cast<TWinControl*>(this));
}

bool TkxContainer::FocusOnClickAllowed() {
  // With the focus already in the inner control, or a press on it under way, a click must not pull
  // the focus out to the container's own window.
  return inherited::FocusOnClickAllowed() && !(FInnerControl && FInnerControl->Focused()) && !FInnerControlMouseDown;
}

// --- invalidation --------------------------------------------------------------------------------

void TkxContainer::Invalidate() {
  inherited::Invalidate();
  if (FInnerControl) FInnerControl->Invalidate();
}

void TkxContainer::Update() {
  inherited::Update();
  if (FInnerControl) FInnerControl->Update();
}

void TkxContainer::TranslationChanged() {
  inherited::TranslationChanged();
  ShortRefreshContainer(false);
}

// --- refresh -------------------------------------------------------------------------------------

bool TkxContainer::CanRefreshContainer() {
  return FRefreshLockCount == 0 && !FIsCreating && !IsDestroying() &&
         !FControlState.Contains(csDestroyingHandle) && HandleAllocated();
}

void TkxContainer::ShortRefreshContainer(bool AIsMouseEvent) {
  // Stands for a cursor that is elsewhere: the point lies outside the control's rectangle, which
  // starts at 0, 0, so the container does not turn hot.
  TPoint p(-1, -1);
  if (HandleAllocated()) {
    // Asking for the window under the cursor, not just comparing coordinates, keeps the container
    // from turning hot while another window covers it. The inner control counts as the container
    // through IsChild.
    const HWND under = WindowFromPoint(QueryCursorPos());
    if (under && (under == GetHandle() || IsChild(GetHandle(), under))) p = CursorPosInControl(this);
  }
  RefreshContainer(p, kxmbNone, KeyboardStateToShiftState(), AIsMouseEvent);
}

bool TkxContainer::RefreshContainer(const TPoint& P, TkxMouseButton AButton, TShiftState AShift,
                                    bool AIsMouseEvent) {
  // Assumes that a refresh is due until one starts. A call refused under a lock leaves this true;
  // a call nested in the calculation sets it again after it was cleared below, so the outer call
  // sees that its result is out of date.
  FHasChanges = true;
  bool result = false;
  if (CanRefreshContainer()) {
    // The calculation may raise a handler that frees the container.
    detail::object_watch self(this);
    ++FRefreshLockCount;
    FHasChanges = false;
    try {
      result = RefreshViewInfo(P, AButton, AShift, AIsMouseEvent);
    } catch (...) {
      // The count lives in the container, so it is lowered only if the container survived the
      // exception.
      if (self.alive()) --FRefreshLockCount;
      throw;
    }
    if (!self.alive()) return false;
    --FRefreshLockCount;
  }
  // The conditions are tested again because the refresh may have cost the container its window.
  // The separate count stops a nested mouse refresh from processing events again, while still
  // letting it recalculate the view info.
  if (AIsMouseEvent && CanRefreshContainer() && FProcessEventsLockCount == 0) {
    // A button clicked here runs handlers that may free the container.
    detail::object_watch self(this);
    ++FProcessEventsLockCount;
    try {
      ProcessViewInfoChanges();
    } catch (...) {
      if (self.alive()) --FProcessEventsLockCount;
      throw;
    }
    if (!self.alive()) return false;
    --FProcessEventsLockCount;
  }
  // A refresh asked for meanwhile (a region set anew moves the window) leaves the next Paint to
  // calculate again.
  FIsViewInfoCalculated = result && !FHasChanges;
  return result;
}

bool TkxContainer::RefreshViewInfo(const TPoint& P, TkxMouseButton, TShiftState AShift, bool) {
  // The second argument is not this method's mouse flag, which goes unused, but whether the
  // container may turn hot. The active style asked here is still the one for the state before this
  // calculation.
  CalculateViewInfo(P, NoShiftKeys(AShift) && GetActiveStyle()->GetHotTrack());
  ++FRefreshLockCount;
  try {
    AdjustInnerControlBounds();
  } catch (...) {
    --FRefreshLockCount;
    throw;
  }
  --FRefreshLockCount;
  AdjustInnerControl();
  UpdateWindowRegion();
  // An inner control covers the inside, so only the frame around BorderRect needs painting;
  // without one the whole client area does.
  if (FInnerControl)
    kxInvalidateRectExcept(GetHandle(), GetClientRect(), FViewInfo->BorderRect, false);
  else
    InvalidateRect(GetClientRect(), false);
  // Only a hot container needs tracking, to learn that the mouse has left and the hot look must
  // end.
  if (FViewInfo->ContainerState.Contains(csHotTrack)) BeginMouseTracking();
  return true;
}

void TkxContainer::Paint() {
  if (!GetCanvas()->RectVisible(FViewInfo->Bounds)) return;
  if (FControlState.Contains(csPaintCopy)) ClipToWindowRegion();
  // Catches up on a refresh that was refused under a lock or overtaken by another request, so that
  // painting does not use stale values.
  if (!FIsViewInfoCalculated) ShortRefreshContainer(false);
  FViewInfo->Paint(GetCanvas());
}

// --- the view info -------------------------------------------------------------------------------

void TkxContainer::CalculateViewInfo(const TPoint& P, bool AIsMouseEvent) {
  TkxContainerViewInfo& info = *FViewInfo;
  // Comes before the rest because the border extent, the shadow and the colours all depend on
  // whether the system theme draws the control.
  info.NativeStyle = IsNativeStyle();
  info.UpdateStyle(GetStyle());

  TkxContainerState state;
  // A disabled container is neither focused nor hot, and one in the designer is plain normal; only
  // otherwise do focus and cursor count, and both may hold at once.
  if (!GetEnabled()) {
    state = {csDisabled};
  } else if (IsDesigning()) {
    state = {csNormal};
  } else {
    state = {IsContainerFocused() ? csActive : csNormal};
    TRect visible;
    GetVisibleBounds(visible);
    if (AIsMouseEvent && visible.Contains(P)) state.Include(csHotTrack);
  }
  // Has to be stored before the next line, since GetActiveStyle picks the style by it.
  info.ContainerState = state;
  TkxContainerStyle* active = GetActiveStyle();
  // With hot tracking allowed, focus alone is enough for chsSelected, even when the cursor is
  // elsewhere.
  if (!active->GetHotTrack())
    info.HotState = chsNoHotTrack;
  else
    info.HotState = state.Contains(csActive) || state.Contains(csHotTrack) ? chsSelected : chsNormal;

  if (info.NativeStyle) {
    // The native look takes its border style from the normal style, not from the active one.
    info.BorderStyle = GetStyle()->GetBorderStyle();
    info.ThemedObjectType = GetThemedObjectType();
    info.NativePart = GetNativePart();
    info.NativeState = GetNativeState();
  } else {
    const TkxContainerBorderStyle style = active->GetBorderStyle();
    // Both flat styles are laid out as a single line; what sets them apart is the colour that
    // GetBorderColor picks from the style's own value.
    info.BorderStyle = style == cbsUltraFlat || style == cbsOffice11 ? cbsSingle : style;
  }

  kxControlSizeRect(this, info.Bounds);
  TRect extent;
  GetBorderExtent(extent);
  // For a control of 100 by 20 with a transparent border and a shadow the extent is {2, 2, 5, 5},
  // which gives {2, 2, 95, 15}. The client rectangle starts out the same, and the inner control is
  // laid over it.
  info.BorderRect = {info.Bounds.Left + extent.Left, info.Bounds.Top + extent.Top, info.Bounds.Right - extent.Right,
                     info.Bounds.Bottom - extent.Bottom};
  info.ClientRect = info.BorderRect;
  info.BorderWidth = info.Painter ? info.Painter->GetContainerBorderWidth(info.BorderStyle)
                                  : kxStandardContainerBorderWidth(info.BorderStyle);
  info.Edges = active->GetEdges();
  info.Shadow = HasShadow();
  // GetBorderColor reads the state and the painter out of the view info, so it can run only after
  // both are set.
  info.BorderColor = GetBorderColor();
  info.SetBackgroundColor(GetBackgroundColor());
}

void TkxContainer::GetBorderExtent(TRect& R) {
  TkxContainerStyle* active = GetActiveStyle();
  const bool native = FViewInfo->NativeStyle;
  // A transparent border is tested first and reserves 2 pixels on each side, whatever border or
  // edges the style has.
  if (active->GetTransparentBorder()) {
    R = {2, 2, 2, 2};
  } else if (!active->HasBorder() || (native && GetStyle()->GetBorderStyle() == cbsNone)) {
    R = {};
  } else if (native) {
    R = {2, 2, 2, 2};
  } else {
    const int width = kxStandardContainerBorderWidth(FViewInfo->BorderStyle);
    const TkxBorders edges = active->GetEdges();
    // A side without an edge takes no room, so the content reaches the control's rim there.
    R = {edges.Contains(bLeft) ? width : 0, edges.Contains(bTop) ? width : 0, edges.Contains(bRight) ? width : 0,
         edges.Contains(bBottom) ? width : 0};
  }
  // The shadow falls to the right and down, so its 3 pixels are added to those two sides only, on
  // top of any border.
  if (HasShadow()) {
    R.Right += 3;
    R.Bottom += 3;
  }
}

bool TkxContainer::HasShadow() { return GetActiveStyle()->GetShadow() && !FViewInfo->NativeStyle; }

bool TkxContainer::UsesTransparentBorder() {
  // A native border other than cbsNone overrules the style's wish for a transparent one.
  return GetActiveStyle()->GetTransparentBorder() && !(FViewInfo->NativeStyle && FViewInfo->BorderStyle != cbsNone);
}

void TkxContainer::GetVisibleBounds(TRect& R) {
  R = {0, 0, GetWidth(), GetHeight()};
  if (!IsInplace() && FViewInfo->Shadow) {
    R.Right -= 3;
    R.Bottom -= 3;
  }
  const bool transparent = GetActiveStyle()->GetTransparentBorder();
  if (GetStyle()->HasBorder()) {
    if (FViewInfo->NativeStyle) {
      if (transparent && FViewInfo->BorderStyle == cbsNone) R.Inflate(-2, -2);
    } else if (transparent) {
      const int width = kxStandardContainerBorderWidth(FViewInfo->BorderStyle);
      // With a border 1 wide this cuts 1 pixel from each side, and the next line takes the other 1
      // from sides without an edge. The whole margin of 2 is thus hidden there, while a drawn edge
      // stays visible.
      R.Inflate(width - 2, width - 2);
      kxShrinkRectByEdges(R, width, FViewInfo->Edges);
    }
  } else if (transparent) {
    R.Inflate(-2, -2);
  }
  // A control lower than its margins would end up with its bottom above its top: a height of 2,
  // cut by 2 above and below, gives 2 and 0. It becomes an empty strip at 0 instead.
  if (R.Bottom < R.Top) R = {R.Left, 0, R.Right, 0};
}

void TkxContainer::GetShadowBounds(TRect& R) {
  TRect extent;
  GetBorderExtent(extent);
  const TRect& bounds = FViewInfo->Bounds;
  R = {bounds.Left + extent.Left, bounds.Top + extent.Top, bounds.Right - extent.Right, bounds.Bottom - extent.Bottom};
  // The painter's width: an editor's view info is laid out by its view data, which leaves
  // BorderWidth alone.
  const int width = FViewInfo->Painter ? FViewInfo->Painter->GetContainerBorderWidth(FViewInfo->BorderStyle)
                                       : kxStandardContainerBorderWidth(FViewInfo->BorderStyle);
  // Grows the inner rectangle back over the border: with a width of 1, {2, 2, 98, 18} becomes {1,
  // 1, 99, 19}. Sides without an edge are then drawn in again, as no border lies there.
  R.Inflate(width, width);
  kxShrinkRectByEdges(R, width, FViewInfo->Edges);
}

// --- colours -------------------------------------------------------------------------------------

TColor TkxContainer::GetBorderColor() {
  const TkxContainerState state = FViewInfo->ContainerState;
  TkxContainerStyle* active = GetActiveStyle();
  // An enabled container in the designer shows the highlighted border even though its state is
  // plain normal.
  const bool highlighted = state.Contains(csActive) || (state.Contains(csHotTrack) && active->GetHotTrack()) ||
                           (IsDesigning() && GetEnabled());
  const TColor skin = GetSkinBorderColor(highlighted);
  // The skin is asked first; clDefault means it has no answer, and the style's own border decides.
  if (skin != clDefault) return skin;
  const TkxContainerBorderStyle style = active->GetBorderStyle();
  if (style == cbsUltraFlat || style == cbsOffice11) return kxGetHighlightBorderColor(highlighted, style == cbsOffice11);
  return active->GetBorderColor();
}

TColor TkxContainer::GetSkinBorderColor(bool AHighlighted) {
  if (!FViewInfo->UseSkins || !FViewInfo->Painter) return clDefault;
  TkxContainerStyle* active = GetActiveStyle();
  // A border colour assigned in the normal or the active style outranks the painter, but the
  // colour returned is the active style's in both cases.
  if (GetStyle()->IsValueAssigned(kxcsvBorderColor) || active->IsValueAssigned(kxcsvBorderColor))
    return active->GetBorderColor();
  return FViewInfo->Painter->GetContainerBorderColor(AHighlighted);
}

void TkxContainer::GetSkinColors(TColor& AColor, TColor& ATextColor) {
  // Both results are set before any early return, so callers can always read clDefault as no
  // colour from the skin.
  AColor = clDefault;
  ATextColor = clDefault;
  TkxCustomLookAndFeelPainter* painter = FViewInfo->Painter;
  if (!FViewInfo->UseSkins || !painter) return;
  TkxContainerStyle* active = GetActiveStyle();
  const auto assigned = [&](TkxContainerStyleValue AValue) {
    return GetStyle()->IsValueAssigned(AValue) || active->IsValueAssigned(AValue);
  };
  const TkxEditStateColorKind kind = GetSkinPaintState();
  if (!assigned(kxcsvTextColor)) ATextColor = painter->DefaultEditorTextColorEx(kind);
  // Text and background are decided apart: a container that follows its parent's colour can still
  // get the skin's text colour.
  if (!GetParentColor() && !assigned(kxcsvColor)) AColor = painter->DefaultEditorBackgroundColorEx(kind);
}

TkxEditStateColorKind TkxContainer::GetSkinPaintState() {
  if (!GetEnabled()) return esckDisabled;
  // Asks Focused directly and not the stored state. Being hot has no kind of its own here and
  // counts as inactive unless the container is focused.
  return Focused() ? esckNormal : esckInactive;
}

TColor TkxContainer::GetBackgroundColor() {
  TColor color, textColor;
  GetSkinColors(color, textColor);
  if (color != clDefault) return color;
  TkxContainerStyle* active = GetActiveStyle();
  color = active->GetColor();
  const TkxContainerViewInfo& info = *FViewInfo;
  if (info.NativeStyle && !GetEnabled() && !active->IsValueAssigned(kxcsvColor)) {
    COLORREF fill;
    // Only a disabled native container without an assigned colour gets here. A missing theme or a
    // failed query leaves the style's colour in place. COLORREF and TColor order their bytes
    // alike, so the cast is enough.
    if (HTHEME theme = qxThemeHandleFor(info.ThemedObjectType);
        theme && qxThemeGetColor(theme, info.NativePart, info.NativeState, TMT_FILLCOLOR, &fill) == S_OK)
      color = static_cast<TColor>(fill);
  }
  return color;
}

// --- native style --------------------------------------------------------------------------------

bool TkxContainer::IsNativeStyle() {
  return kxCanPaintNative(GetStyle()->GetLookAndFeel()->GetNativeStyle(), GetThemedObjectType());
}

int TkxContainer::GetNativePart() { return qxPlatformVistaOrLater ? 3 : 1; }

int TkxContainer::GetNativeState() {
  // The first match wins: a read-only container gives 6 even while it is focused, and the cursor
  // counts only when nothing else applies.
  if (!GetEnabled()) return 4;
  if (IsReadOnly()) return 6;
  if (Focused()) return 5;
  return FViewInfo->ContainerState.Contains(csHotTrack) ? 2 : 1;
}

// --- the unit ------------------------------------------------------------------------------------

const TqxUnit kxContainerUnit = {u"kxContainer",
                                 [] {
                                   GroupDescendentsWith(TkxStyleController::StaticClass(),
                                                        TControl::StaticClass());
                                   detail::bind_scroll_bar_info();
                                   detail::install_popup_hooks();
                                 },
                                 [] {
                                   // Undone in the reverse order of the start.
                                   detail::remove_popup_hooks();
                                   detail::unbind_scroll_bar_info();
                                 }};
