// TCustomForm: creation order, showing and hiding, closing, the modal loop, activation and the
// focus inside the form.

#include <algorithm>
#include <list>

#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"

// Builds a form's window and drives its life from construction to release. The constructor only
// records requests; AfterConstruction completes loading, runs OnCreate and then replays a
// remembered show. A change of visibility arrives at CMShowingChanged, which runs the events,
// places the form and shows or hides the window. ShowModal runs its own message loop around that
// same path and ends when a result survives CloseModal. Focus is kept at two levels,
// FActiveControl as the control to focus when the form is active and FFocusedControl as the last
// one told of it. Handlers may free the form at many points, so a component_watch is tested before
// members are touched again.
KX_CLASS_INFO(TCustomForm) {
  C.Property(u"ActiveControl", &TCustomForm::GetActiveControl, &TCustomForm::SetActiveControl);
  // A Default has to equal what a newly built form holds: the writer leaves out a property that
  // still has its default, so on reading the form keeps whatever its constructor set.
  C.Property(u"AlphaBlend", &TCustomForm::GetAlphaBlend, &TCustomForm::SetAlphaBlend).Default(false);
  C.Property(u"AlphaBlendValue", &TCustomForm::GetAlphaBlendValue, &TCustomForm::SetAlphaBlendValue)
      .Default(255);
  C.Property(u"BorderIcons", &TCustomForm::GetBorderIcons, &TCustomForm::SetBorderIcons);
  C.Property(u"BorderStyle", &TCustomForm::GetBorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
  C.Property(u"ClientHeight", &TCustomForm::GetClientHeight, &TCustomForm::SetClientHeight);
  C.Property(u"ClientWidth", &TCustomForm::GetClientWidth, &TCustomForm::SetClientWidth);
  C.Property(u"FormStyle", &TCustomForm::GetFormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
  C.Property(u"KeyPreview", &TCustomForm::GetKeyPreview, &TCustomForm::SetKeyPreview).Default(false);
  C.Property(u"Menu", &TCustomForm::GetMenu, &TCustomForm::SetMenu);
  C.Property(u"PixelsPerInch", &TCustomForm::GetPixelsPerInch, &TCustomForm::SetPixelsPerInch);
  C.Property(u"Position", &TCustomForm::GetPosition, &TCustomForm::SetPosition).Default(poDesigned);
  C.Property(u"Scaled", &TCustomForm::GetScaled, &TCustomForm::SetScaled).Default(true);
  C.Property(u"TransparentColor", &TCustomForm::GetTransparentColor, &TCustomForm::SetTransparentColor)
      .Default(false);
  C.Property(u"TransparentColorValue", &TCustomForm::GetTransparentColorValue,
             &TCustomForm::SetTransparentColorValue);
  C.Property(u"WindowState", &TCustomForm::GetWindowState, &TCustomForm::SetWindowState).Default(wsNormal);
  C.Property(u"OnActivate", &TCustomForm::GetOnActivate, &TCustomForm::SetOnActivate);
  C.Property(u"OnClose", &TCustomForm::GetOnClose, &TCustomForm::SetOnClose);
  C.Property(u"OnCloseQuery", &TCustomForm::GetOnCloseQuery, &TCustomForm::SetOnCloseQuery);
  C.Property(u"OnCreate", &TCustomForm::GetOnCreate, &TCustomForm::SetOnCreate);
  C.Property(u"OnDeactivate", &TCustomForm::GetOnDeactivate, &TCustomForm::SetOnDeactivate);
  C.Property(u"OnDestroy", &TCustomForm::GetOnDestroy, &TCustomForm::SetOnDestroy);
  C.Property(u"OnHide", &TCustomForm::GetOnHide, &TCustomForm::SetOnHide);
  C.Property(u"OnPaint", &TCustomForm::GetOnPaint, &TCustomForm::SetOnPaint);
  C.Property(u"OnShow", &TCustomForm::GetOnShow, &TCustomForm::SetOnShow);

  C.Message(WM_CLOSE, &TCustomForm::WMClose);
  C.Message(WM_COMMAND, &TCustomForm::WMCommand);
  C.Message(WM_INITMENUPOPUP, &TCustomForm::WMInitMenuPopup);
  C.Message(WM_ACTIVATE, &TCustomForm::WMActivate);
  C.Message(WM_SYSCOMMAND, &TCustomForm::WMSysCommand);
  C.Message(WM_DESTROY, &TCustomForm::WMDestroy);
  C.Message(WM_SIZE, &TCustomForm::WMSize);
  C.Message(WM_SYSCOLORCHANGE, &TCustomForm::WMSysColorChange);
  C.Message(WM_MDIACTIVATE, &TCustomForm::WMMDIActivate);
  C.Message(CM_ACTIVATE, &TCustomForm::CMActivate);
  C.Message(CM_DEACTIVATE, &TCustomForm::CMDeactivate);
  C.Message(CM_DIALOGKEY, &TCustomForm::CMDialogKey);
  C.Message(CM_SHOWINGCHANGED, &TCustomForm::CMShowingChanged);
  C.Message(CM_RELEASE, &TCustomForm::CMRelease);
  C.Message(CM_TEXTCHANGED, &TCustomForm::CMTextChanged);
  C.Message(CM_VISIBLECHANGED, &TCustomForm::CMVisibleChanged);
}

KX_CLASS_INFO(TForm) {}

namespace detail {
// One slot shared by all callers and built on first use. Whoever creates a form fills it just
// before, and the next TCustomForm constructor to run takes the content.
pending_form_reference& form_reference() {
  static pending_form_reference pending;
  return pending;
}
} // namespace detail

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  // Until the construction is complete the form is loading: alignment waits and showing is
  // only remembered.
  IncludeState(csLoading);
  FFormState.Include(fsCreating);
  auto& pending = detail::form_reference();
  // Taken over and emptied at once, so that a second form created while this one is still being
  // built does not pick up the same reference.
  if (pending.Reference) {
    FCreateReference = pending.Reference;
    FCreateAssign = pending.Assign;
    pending = {};
  }
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  FCanvas = NewObject<TControlCanvas>();
  static_cast<TControlCanvas*>(FCanvas)->SetControl(this);
  if (Screen) {
    FPixelsPerInch = Screen->GetPixelsPerInch();
    Screen->AddForm(this);
  }
}

TCustomForm::~TCustomForm() {
  // A form whose construction failed never ran BeforeDestruction: the screen must not keep it.
  if (Screen) Screen->RemoveForm(this);
  FreeAndNil(FCanvas);
}

// The order matters: the caller's reference is assigned first, so Loaded overrides and OnCreate
// can already reach the form through it; loading is completed next; showing comes last, when
// OnCreate has prepared the form.
void TCustomForm::AfterConstruction() {
  TWinControl::AfterConstruction();
  if (FCreateReference && FCreateAssign) FCreateAssign(this, FCreateReference);
  // Loaded for every component the form owns, then for the form: alignment happens once, with
  // everything in place.
  std::vector<TComponent*> components;
  // The list is copied before the first call, so a component added by a Loaded override neither
  // shifts the walk nor is visited by it.
  for (int i = 0; i < GetComponentCount(); ++i) components.push_back(GetComponent(i));
  for (TComponent* component : components) component->Loaded();
  Loaded();
  // Cleared before OnCreate, so this flag no longer turns a SetVisible call made in the handler
  // into a mere note.
  FFormState.Exclude(fsCreating);
  DoCreate();
  // A show asked for during construction was only noted as fsVisible. The note is removed first,
  // then the request is made again, now with effect.
  if (FFormState.Contains(fsVisible)) {
    FFormState.Exclude(fsVisible);
    SetVisible(true);
  }
}

// Destroying comes first, so that the code run from here on finds csDestroying set;
// SetFocusedControl, for one, then refuses to send focus events. The form leaves the screen's list
// before OnDestroy runs, so a handler walking that list does not meet it.
void TCustomForm::BeforeDestruction() {
  Destroying();
  if (Screen) Screen->RemoveForm(this);
  DoDestroy();
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
  TWinControl::BeforeDestruction();
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  Realign();
}

// When the form itself is the root, the components it owns that have no parent are reported too.
// The inherited walk goes by parent and would miss them, and they would be lost from the stream.
void TCustomForm::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  TWinControl::GetChildren(AProc, ARoot);
  if (ARoot != this) return;
  for (int i = 0; i < GetComponentCount(); ++i)
    if (TComponent* component = GetComponent(i); !component->HasParent()) AProc(component);
}

// With an Application, an exception from the handler is reported there and the form stays in
// existence; without one it goes on to the code creating the form.
void TCustomForm::DoCreate() {
  if (!FOnCreate) return;
  try {
    FOnCreate(this);
  } catch (...) {
    if (!Application) throw;
    Application->HandleException(this);
  }
}

void TCustomForm::DoDestroy() {
  if (!FOnDestroy) return;
  try {
    FOnDestroy(this);
  } catch (...) {
    if (!Application) throw;
    Application->HandleException(this);
  }
}

void TCustomForm::DoShow() { InvokeEvent(FOnShow, this); }
void TCustomForm::DoHide() { InvokeEvent(FOnHide, this); }
void TCustomForm::Activate() { InvokeEvent(FOnActivate, this); }
void TCustomForm::Deactivate() { InvokeEvent(FOnDeactivate, this); }

// --- the window -------------------------------------------------------------------------------------

// Out of its parent (a docked form that floats) a visible form shows as a window of its own. Its
// window going takes the activation and the focus away, whose handlers may free the form or the
// new parent.
void TCustomForm::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  const bool leaves = FParent && !AParent;
  if (HandleAllocated()) {
    detail::component_watch self(this), parent(AParent);
    // CreateParams chooses between a child window and a pop-up by FParent, so the old window has
    // to go before the parent changes and a new one is made for the new place.
    DestroyHandle();
    if (!self.alive() || (AParent && !parent.alive())) return;
  }
  TWinControl::SetParent(AParent);
  // Needed only when the form has become a window of its own. During destruction it is skipped,
  // since a dying form must not be shown again.
  if (leaves && !GetComponentState().Contains(csDestroying)) UpdateControlState();
}

// Translates the form's properties into window styles, so a property read here takes effect on a
// new window only, unless its setter changes the live one as well. For example, bsSizeable with
// the system menu, minimize and maximize icons gives a pop-up with a caption, a thick frame, a
// system menu and both boxes.
void TCustomForm::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  // A form docked into a control is a plain child window of it.
  if (FParent) {
    AParams.Style |= WS_CLIPCHILDREN;
    return;
  }
  // WS_CHILD cannot be combined with WS_POPUP. WS_GROUP and WS_TABSTOP share their bits with
  // WS_MINIMIZEBOX and WS_MAXIMIZEBOX, so leaving them in would give the form boxes its
  // BorderIcons did not ask for.
  AParams.Style &= ~DWORD(WS_CHILD | WS_GROUP | WS_TABSTOP);
  AParams.ExStyle &= ~DWORD(WS_EX_CONTROLPARENT);
  AParams.Style |= WS_POPUP | WS_CLIPCHILDREN;
  // Forms are owned by the application's window unless a pop-up parent says otherwise.
  AParams.WndParent = nullptr;
  // The first condition that holds decides: the explicit pop-up parent, the active form for
  // pmAuto, the main form when it is on the task bar, and last the application's window. The tests
  // against this keep a form from owning itself. pmExplicit without a parent falls through to the
  // main form test.
  TCustomForm* owner = nullptr;
  if (FPopupMode == pmExplicit && FPopupParent && FPopupParent != this)
    owner = FPopupParent;
  else if (FPopupMode == pmAuto && Screen && Screen->GetActiveForm() != this)
    owner = Screen->GetActiveForm();
  else if (Application && Application->GetMainFormOnTaskBar() && Application->FMainForm != this)
    owner = Application->FMainForm;
  if (owner)
    AParams.WndParent = owner->GetHandle();
  else if (Application)
    AParams.WndParent = Application->GetHandle();
  switch (FBorderStyle) {
  case bsNone:
    break;
  case bsSingle:
  case bsToolWindow:
    AParams.Style |= WS_CAPTION | WS_BORDER;
    break;
  case bsSizeable:
  case bsSizeToolWin:
    AParams.Style |= WS_CAPTION | WS_THICKFRAME;
    break;
  case bsDialog:
    AParams.Style |= WS_POPUP | WS_CAPTION;
    AParams.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) AParams.ExStyle |= WS_EX_TOOLWINDOW;
  // The minimize, maximize and help icons count only together with biSystemMenu, and dialogs and
  // tool windows get neither a minimize nor a maximize box whatever BorderIcons holds.
  if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu)) {
    AParams.Style |= WS_SYSMENU;
    if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
      if (FBorderIcons.Contains(biMinimize)) AParams.Style |= WS_MINIMIZEBOX;
      if (FBorderIcons.Contains(biMaximize)) AParams.Style |= WS_MAXIMIZEBOX;
    }
    if (FBorderIcons.Contains(biHelp)) AParams.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (FFormStyle == fsStayOnTop) AParams.ExStyle |= WS_EX_TOPMOST;
  // A window created layered stays unseen until its layer attributes are set, which CreateWnd does
  // through UpdateLayered as soon as the window exists.
  if (FAlphaBlend || FTransparentColor) AParams.ExStyle |= WS_EX_LAYERED;
  AParams.WindowClass.style = CS_DBLCLKS;
  if (FFormStyle == fsMDIChild) MDIChildParams(AParams);
}

// Applies what needs a window handle: a menu or a transparency set earlier was only stored.
// Messages sent during creation run handlers, hence the test before the members are used.
void TCustomForm::CreateWnd() {
  detail::component_watch self(this);
  TWinControl::CreateWnd();
  if (!self.alive()) return;
  if (FMenu) FMenu->SetWindowHandle(FHandle);
  UpdateLayered();
}

// The free notification lets Notification clear FMenu when the menu is destroyed first. The old
// menu gives up the window before the new one takes it; without a window yet, CreateWnd does the
// attaching.
void TCustomForm::SetMenu(TMainMenu* AValue) {
  if (FMenu == AValue) return;
  if (FMenu) {
    FMenu->RemoveFreeNotification(this);
    if (FHandle) FMenu->SetWindowHandle(nullptr);
  }
  FMenu = AValue;
  if (FMenu) {
    FMenu->FreeNotification(this);
    if (FHandle) FMenu->SetWindowHandle(FHandle);
  }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation AOperation) {
  TWinControl::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FMenu) FMenu = nullptr;
}

// Commands of the menu bar come without a control.
void TCustomForm::WMCommand(TWMCommand& AMessage) {
  // A null control handle with notification code 0 marks a choice from a menu; accelerators come
  // with code 1 and controls with their handle. A command the menu does not know goes on to the
  // inherited handling.
  if (FMenu && !AMessage.Ctl && AMessage.NotifyCode == 0 && FMenu->DispatchCommand(AMessage.ItemID)) return;
  TWinControl::WMCommand(AMessage);
}

void TCustomForm::WMInitMenuPopup(TMessage& AMessage) {
  // The menu is told before the default handling. The system sends this message before the pop-up
  // is drawn, so items changed now appear in their new state.
  if (FMenu) FMenu->DispatchPopup(reinterpret_cast<HMENU>(AMessage.WParam));
  DefaultHandler(AMessage);
}

// Brings the live window in line with the two transparency properties; without a window it does
// nothing and CreateWnd calls it later. With AlphaBlend on, a value of 128 and no transparent
// color, the flags are LWA_ALPHA alone, the window is about half opaque and the color passed is
// ignored.
void TCustomForm::UpdateLayered() {
  if (!FHandle) return;
  DWORD flags = 0;
  if (FAlphaBlend) flags |= LWA_ALPHA;
  if (FTransparentColor) flags |= LWA_COLORKEY;
  LONG exStyle = GetWindowLongW(FHandle, GWL_EXSTYLE);
  if (flags) {
    // The layered style has to be on the window before the attributes are set, as the call fails
    // on a window without it.
    if (!(exStyle & WS_EX_LAYERED)) SetWindowLongW(FHandle, GWL_EXSTYLE, exStyle | LONG(WS_EX_LAYERED));
    SetLayeredWindowAttributes(FHandle, static_cast<COLORREF>(ColorToRGB(FTransparentColorValue)),
                               FAlphaBlendValue, flags);
  } else if (exStyle & WS_EX_LAYERED) {
    SetWindowLongW(FHandle, GWL_EXSTYLE, exStyle & ~LONG(WS_EX_LAYERED));
    // With the layer gone the system no longer holds an image of the window, so the frame, the
    // background and all children have to paint again.
    RedrawWindow(FHandle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

void TCustomForm::SetAlphaBlend(bool AValue) {
  if (FAlphaBlend == AValue) return;
  FAlphaBlend = AValue;
  UpdateLayered();
}

void TCustomForm::SetAlphaBlendValue(BYTE AValue) {
  if (FAlphaBlendValue == AValue) return;
  FAlphaBlendValue = AValue;
  UpdateLayered();
}

void TCustomForm::SetTransparentColor(bool AValue) {
  if (FTransparentColor == AValue) return;
  FTransparentColor = AValue;
  UpdateLayered();
}

void TCustomForm::SetTransparentColorValue(TColor AValue) {
  if (FTransparentColorValue == AValue) return;
  FTransparentColorValue = AValue;
  UpdateLayered();
}

// The border exists only as styles worked out in CreateParams, so the window is made anew.
void TCustomForm::SetBorderStyle(TFormBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons AValue) {
  if (FBorderIcons == AValue) return;
  FBorderIcons = AValue;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle AValue) {
  if (FFormStyle == AValue) return;
  // Worked out before FFormStyle is overwritten, so that leaving an MDI style counts as well as
  // entering one: going from fsMDIChild to fsNormal also needs a new window.
  bool mdi =
      AValue == fsMDIChild || AValue == fsMDIForm || FFormStyle == fsMDIChild || FFormStyle == fsMDIForm;
  FFormStyle = AValue;
  if (mdi) {
    // A frame gets its client window and a child its place in one: both are new windows.
    RecreateWnd();
    // A document form shows once it is made.
    if (AValue == fsMDIChild && FFormState.Contains(fsCreating)) SetVisible(true);
    return;
  }
  // Between the other styles only the place in the stacking order differs, which can change on the
  // live window without moving, sizing or activating it.
  if (FHandle)
    SetWindowPos(FHandle, AValue == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetPopupMode(TPopupMode AValue) {
  if (FPopupMode == AValue) return;
  FPopupMode = AValue;
  RecreateWnd();
}

// Giving a parent also switches the mode to pmExplicit, written to the field directly so that the
// window is recreated once and not twice. Passing null leaves the mode as it is, and CreateParams
// then looks for another owner.
void TCustomForm::SetPopupParent(TCustomForm* AValue) {
  if (FPopupParent == AValue) return;
  if (FPopupParent) FPopupParent->RemoveFreeNotification(this);
  FPopupParent = AValue;
  if (AValue) {
    AValue->FreeNotification(this);
    FPopupMode = pmExplicit;
  }
  RecreateWnd();
}

// Going from 96 to 144 calls ChangeScale(144, 96), a factor of 1.5. While the form is loading, or
// when it is not scaled, only the number is recorded and sizes stay. Zero and negative values are
// ignored, which also keeps the divisor above zero.
void TCustomForm::SetPixelsPerInch(int AValue) {
  if (AValue <= 0 || AValue == FPixelsPerInch) return;
  if (FScaled && !GetComponentState().Contains(csLoading)) ChangeScale(AValue, FPixelsPerInch);
  FPixelsPerInch = AValue;
}

// Once there is a window its real state is the answer, since the user may have changed it; the
// field serves only before that.
TWindowState TCustomForm::GetWindowState() const {
  if (FHandle) {
    if (IsIconic(FHandle)) return wsMinimized;
    if (IsZoomed(FHandle)) return wsMaximized;
    return wsNormal;
  }
  return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState AValue) {
  FWindowState = AValue;
  if (FHandle && FShowing) {
    // Indexed by TWindowState, so the entries have to stay in the order of that enumeration:
    // normal, minimized, maximized. A form that is not showing just keeps the state, and
    // CMShowingChanged picks the matching command later.
    static const int commands[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
    ShowWindow(FHandle, commands[AValue]);
  }
}

TMonitor* TCustomForm::GetMonitor() {
  if (!Screen) return nullptr;
  return Screen->MonitorFromWindow(GetHandle(), dmPrimary);
}

// A handler raised while painting may free the form, and its canvas with it.
void TCustomForm::PaintWindow(HDC ADC) {
  detail::component_watch self(this);
  FCanvas->Lock();
  try {
    FCanvas->SetHandle(ADC);
    try {
      Paint();
      if (!self.alive()) return;
    } catch (...) {
      if (self.alive()) FCanvas->SetHandle(nullptr);
      throw;
    }
    FCanvas->SetHandle(nullptr);
  } catch (...) {
    if (self.alive()) FCanvas->Unlock();
    throw;
  }
  FCanvas->Unlock();
}

void TCustomForm::Paint() { InvokeEvent(FOnPaint, this); }

void TCustomForm::WMSize(TWMSize& AMessage) {
  detail::component_watch self(this);
  TWinControl::WMSize(AMessage);
  if (!self.alive()) return;
  // Keeps FWindowState in step with what the user does, so a form hidden while maximized is shown
  // maximized again.
  if (AMessage.SizeType == SIZE_MAXIMIZED)
    FWindowState = wsMaximized;
  else if (AMessage.SizeType == SIZE_MINIMIZED)
    FWindowState = wsMinimized;
  else if (AMessage.SizeType == SIZE_RESTORED)
    FWindowState = wsNormal;
}

// The system tells top-level windows; the controls hear of it from their form.
// A control's handler run by the change may free the form.
void TCustomForm::WMSysColorChange(TMessage& AMessage) {
  const detail::component_watch self(this);
  Perform(CM_SYSCOLORCHANGE, 0, 0);
  if (self.alive()) DefaultHandler(AMessage);
}

void TCustomForm::WMDestroy(TMessage& AMessage) {
  // The activation belongs to the window being destroyed. Were FActive left set, WMActivate would
  // take a recreated window for already active and skip the focus and CM_ACTIVATE.
  if (FActive && Screen && Screen->FActiveForm == this) Screen->SetActiveForm(nullptr);
  FActive = false;
  DefaultHandler(AMessage);
  // The MDI client window and the created flag went with this window, and a new one has to start
  // without them.
  FClientHandle = nullptr;
  FFormState.Exclude(fsCreatedMDIChild);
}

// --- showing --------------------------------------------------------------------------------------------

void TCustomForm::SetVisible(bool AValue) {
  if (FFormState.Contains(fsCreating) || GetComponentState().Contains(csLoading)) {
    if (AValue)
      FFormState.Include(fsVisible);
    else
      FFormState.Exclude(fsVisible);
    return;
  }
  TWinControl::SetVisible(AValue);
}

// A modal form hides itself once it has its result.
void TCustomForm::VisibleChanging() {
  if (FFormState.Contains(fsModal) && FVisible && FModalResult == mrNone)
    throw EInvalidOperation(u"Cannot change Visible in OnShow or OnHide");
}

// OnShow and the handlers of the window's creation may free the form.
void TCustomForm::Show() {
  detail::component_watch self(this);
  SetVisible(true);
  // SetVisible may have only noted the request, or the form may not be showing for another reason,
  // so there need not be a window to raise.
  if (self.alive() && FHandle && FShowing) {
    // Coming to the top activates the form, whose handlers may free it.
    const HWND wnd = FHandle;
    BringWindowToTop(wnd);
    if (self.alive()) SetActiveWindow(wnd);
  }
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::CMVisibleChanged(TMessage& AMessage) { TWinControl::CMVisibleChanged(AMessage); }

// Works out the starting place from Position. On a 1920 by 1080 primary monitor at 0,0 a 320 by
// 240 form with poScreenCenter goes to 800,420. Values not listed, poDesigned among them, return
// early and leave the form where it is.
void TCustomForm::MoveToPosition() {
  if (!Screen) return;
  int left = FLeft, top = FTop;
  switch (FPosition) {
  case poScreenCenter: {
    TRect work = Screen->GetWorkAreaRect();
    TMonitor* monitor = Screen->GetPrimaryMonitor();
    TRect area = monitor ? monitor->GetBoundsRect() : TRect(0, 0, Screen->GetWidth(), Screen->GetHeight());
    (void)work;
    left = area.Left + (area.Width() - FWidth) / 2;
    top = area.Top + (area.Height() - FHeight) / 2;
    break;
  }
  case poDesktopCenter: {
    TRect desktop = Screen->GetDesktopRect();
    left = desktop.Left + (desktop.Width() - FWidth) / 2;
    top = desktop.Top + (desktop.Height() - FHeight) / 2;
    break;
  }
  case poMainFormCenter:
  case poOwnerFormCenter: {
    // An owner that is not a form yields null, and the main form stands in for it. If that is
    // missing too, or is this very form, the form is centred on the screen.
    TCustomForm* center = FPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(GetOwner()) : nullptr;
    if (!center && Application) center = Application->GetMainForm();
    if (center && center != this) {
      left = center->FLeft + (center->FWidth - FWidth) / 2;
      top = center->FTop + (center->FHeight - FHeight) / 2;
    } else {
      TRect area(0, 0, Screen->GetWidth(), Screen->GetHeight());
      left = (area.Width() - FWidth) / 2;
      top = (area.Height() - FHeight) / 2;
    }
    break;
  }
  default:
    return;
  }
  // Never start with the caption off the work area's top-left.
  TRect work = Screen->GetWorkAreaRect();
  // A form 2000 wide on a monitor 1920 wide would start at -40; with a work area beginning at 0 it
  // is moved to 0, so its caption can be reached. Centring on the desktop is exempt, as the result
  // may rightly lie left of or above the work area.
  if (FPosition != poDesktopCenter) {
    left = std::max<int>(left, work.Left);
    top = std::max<int>(top, work.Top);
  }
  SetBounds(left, top, FWidth, FHeight);
}

// OnShow, OnHide and the handlers of the moves and the activation may free the form.
void TCustomForm::CMShowingChanged(TMessage&) {
  detail::component_watch self(this);
  if (FShowing) {
    try {
      DoShow();
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
    if (!self.alive()) return;
    MoveToPosition();
    if (!self.alive()) return;
    int command = SW_SHOWNORMAL;
    if (FWindowState == wsMaximized)
      command = SW_SHOWMAXIMIZED;
    else if (FWindowState == wsMinimized)
      command = SW_SHOWMINIMIZED;
    if (FFormStyle == fsStayOnTop)
      SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(FHandle, command);
    // A control made active earlier, in OnShow for instance, keeps its place; otherwise the first
    // suitable one is chosen.
    if (self.alive() && !FActiveControl) SelectFirst();
  } else {
    try {
      DoHide();
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
    if (!self.alive()) return;
    if (Screen && Screen->FActiveForm == this) {
      // The window that gets activation next is found by the window system.
    }
    ShowWindow(FHandle, SW_HIDE);
  }
}

void TCustomForm::CMTextChanged(TMessage&) {}

// --- closing ----------------------------------------------------------------------------------------------

bool TCustomForm::CloseQuery() {
  bool result = true;
  if (FOnCloseQuery) FOnCloseQuery(this, result);
  return result;
}

void TCustomForm::DoClose(TCloseAction& AAction) {
  if (FOnClose) FOnClose(this, AAction);
}

// For a modal form this only sets mrCancel; the modal loop then calls CloseModal, where
// OnCloseQuery and OnClose run. Otherwise both run here, and either can keep the form open, by a
// false result or by caNone.
void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  // The handlers may free the form.
  detail::component_watch self(this);
  if (!CloseQuery() || !self.alive()) return;
  TCloseAction action = caHide;
  // A document window is minimized by default, or stays when it cannot be.
  if (FFormStyle == fsMDIChild) action = FBorderIcons.Contains(biMinimize) ? caMinimize : caNone;
  DoClose(action);
  if (!self.alive() || action == caNone) return;
  // Closing the main form ends the application, whatever action other than caNone the handler
  // chose.
  if (Application && Application->GetMainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
  case caHide:
    Hide();
    break;
  case caMinimize:
    SetWindowState(wsMinimized);
    break;
  case caFree:
    Release();
    break;
  default:
    break;
  }
}

// OnCloseQuery and OnClose may free the form.
void TCustomForm::CloseModal() {
  detail::component_watch self(this);
  try {
    TCloseAction action = caNone;
    if (CloseQuery() && self.alive()) {
      action = caHide;
      DoClose(action);
    }
    if (!self.alive()) return;
    if (action == caNone)
      FModalResult = mrNone;
    else if (action == caFree)
      Release();
  } catch (...) {
    if (self.alive()) FModalResult = mrNone;
    if (Application) Application->HandleException(self.alive() ? this : nullptr);
  }
}

// The message is posted, so the handlers now running on the form finish before CMRelease frees it.
// Without a window there is nothing to post to, and the form is already gone when the call
// returns.
void TCustomForm::Release() {
  if (FHandle)
    PostMessageW(FHandle, CM_RELEASE, 0, 0);
  else
    Free();
}

void TCustomForm::CMRelease(TMessage&) { Free(); }

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMSysCommand(TWMSysCommand& AMessage) {
  if ((AMessage.CmdType & 0xFFF0) == SC_MINIMIZE && Application && Application->GetMainForm() == this) {
    DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
    return;
  }
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

// --- the modal loop -------------------------------------------------------------------------------------

int TCustomForm::ShowModal() {
  if (FVisible || !FEnabled || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation(u"Cannot make a visible window modal");
  // An open menu or a drag holding the mouse is called off first, since its window is about to be
  // disabled and could not finish it.
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  Application->ModalStarted();
  FFormState.Include(fsModal);
  HWND activeWindow = GetActiveWindow();
  // The window has to exist before the enumeration, which leaves it out by its handle.
  HandleNeeded();
  std::vector<HWND> disabled;
  {
    std::pair<HWND, std::vector<HWND>*> context(FHandle, &disabled);
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND AWnd, LPARAM AParam) -> BOOL {
          auto* ctx = reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(AParam);
          // Only windows visible and enabled now are listed. With one dialog opened from another,
          // the main form is already disabled, so the inner dialog does not list it and does not
          // enable it on closing; the outer one does that.
          if (AWnd != ctx->first && IsWindowVisible(AWnd) && IsWindowEnabled(AWnd))
            ctx->second->push_back(AWnd);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&context));
    for (HWND window : disabled) EnableWindow(window, FALSE);
  }
  // A handler run by the loop, or as the form shows or hides, may free the form (or its owner):
  // the loop ends there, and what the form disabled comes back. A form freed before it had its
  // result was not accepted.
  detail::component_watch self(this);
  int result = mrNone;
  // Windows are enabled before one is activated, so that the activated window can take input.
  // Handlers may have destroyed some of them meanwhile, hence the IsWindow tests.
  auto restore = [&] {
    for (HWND window : disabled)
      if (IsWindow(window)) EnableWindow(window, TRUE);
    if (activeWindow && IsWindow(activeWindow)) SetActiveWindow(activeWindow);
    if (self.alive()) FFormState.Exclude(fsModal);
    Application->ModalFinished();
  };
  try {
    Show();
    try {
      if (self.alive()) SendMessageW(FHandle, CM_ACTIVATE, 0, 0);
      // Reset after showing, so a result left from an earlier run, or one set in OnShow, does not
      // end the loop at once.
      if (self.alive()) FModalResult = mrNone;
      while (self.alive()) {
        Application->HandleMessage();
        if (!self.alive()) break;
        // When the application is ending the result becomes mrCancel without asking CloseQuery, so
        // a handler cannot hold the loop. Otherwise a button setting mrOk leads to CloseModal, and
        // the loop ends with mrOk only if that leaves it standing.
        if (Application->GetTerminated())
          FModalResult = mrCancel;
        else if (FModalResult != mrNone)
          CloseModal();
        if (!self.alive() || FModalResult != mrNone) break;
      }
      if (self.alive()) {
        result = FModalResult;
        if (FHandle) SendMessageW(FHandle, CM_DEACTIVATE, 0, 0);
      }
      // Activation has already moved to another window, so restore must not pull it back to the
      // one active before.
      if (self.alive() && GetActiveWindow() != FHandle) activeWindow = nullptr;
    } catch (...) {
      if (self.alive()) {
        // There may be no result yet, and VisibleChanging would then refuse to hide a form still
        // marked modal.
        FFormState.Exclude(fsModal);
        Hide();
      }
      throw;
    }
    // Still modal while it hides: its controls tell a closing dialog by that.
    if (self.alive()) Hide();
    if (self.alive()) FFormState.Exclude(fsModal);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result == mrNone ? mrCancel : result;
}

// --- activation ------------------------------------------------------------------------------------------

// The default handling, the new active form and the focus run handlers (a pop-up closing as
// another window takes the keyboard) that may free the form.
void TCustomForm::WMActivate(TWMActivate& AMessage) {
  detail::component_watch self(this);
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (!self.alive()) return;
  if (AMessage.Active != WA_INACTIVE) {
    // FActive makes repeated messages harmless: the events run only on a real change. It is set
    // before the calls below, since these can bring further activation messages. The focus is
    // placed before CM_ACTIVATE, so OnActivate finds it there and may move it.
    if (!FActive) {
      FActive = true;
      if (Screen) Screen->SetActiveForm(this);
      if (!self.alive()) return;
      SetWindowFocus();
      if (!self.alive()) return;
      // Through the window procedure, where the thread's hooks see (and may hold) it.
      SendMessageW(FHandle, CM_ACTIVATE, 0, 0);
    }
  } else if (FActive) {
    FActive = false;
    SendMessageW(FHandle, CM_DEACTIVATE, 0, 0);
  }
}

void TCustomForm::CMActivate(TMessage&) { Activate(); }

void TCustomForm::CMDeactivate(TMessage&) { Deactivate(); }

// Falls back to the form's own window when the active control has no window or cannot take the
// focus, so that keys still reach this form.
void TCustomForm::SetWindowFocus() {
  if (!FHandle) return;
  TWinControl* control = FActiveControl;
  if (control && control->HandleAllocated() && control->CanFocus())
    ::SetFocus(control->FHandle);
  else
    ::SetFocus(FHandle);
}

// --- focus inside the form
// ----------------------------------------------------------------------------------

void TCustomForm::SetFocus() {
  if (!FVisible || !FEnabled) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  HandleNeeded();
  SetActiveWindow(FHandle);
  SetWindowFocus();
}

// Null is accepted and means no active control. The form itself, a control of another form and one
// that cannot take the focus raise the exception and leave the old value in place.
void TCustomForm::SetActiveControl(TWinControl* AControl) {
  if (FActiveControl == AControl) return;
  if (AControl && (AControl == this || GetParentForm(AControl) != this || !AControl->CanFocus()))
    throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  FActiveControl = AControl;
  // On an inactive form the choice is only stored, and WMActivate focuses that control through
  // SetWindowFocus later.
  if (FActive && AControl) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* AControl) {
  bool wasActive = FActive;
  // Moving the focus runs the exit and enter handlers, which may free the control or the form.
  detail::component_watch self(this), control(AControl);
  // Taken before SetActiveControl, which makes the two equal; afterwards it could not be told
  // whether that call had anything to do.
  const bool wasActiveControl = FActiveControl == AControl;
  SetActiveControl(AControl);
  if (!self.alive() || (AControl && !control.alive())) return;
  if (!wasActive && AControl && FShowing) {
    // The form is not active: the control is focused when it is.
    SetFocus();
  } else if (wasActiveControl && AControl && AControl->HandleAllocated() && !AControl->Focused()) {
    // Already the active control, so SetActiveControl moved no focus. A new active control had its
    // one try there: a handler that took the focus back (a validation report) keeps it.
    ::SetFocus(AControl->GetHandle());
  }
}

void TCustomForm::DefocusControl(TWinControl* AControl, bool ARemoving) {
  // A control being removed, or one inside it, must not remain as the start of the next exit walk,
  // so its parent takes its place.
  if (ARemoving && AControl->ContainsControl(FFocusedControl)) FFocusedControl = AControl->GetParent();
  if (AControl->ContainsControl(FActiveControl)) {
    TWinControl* replacement = ARemoving ? nullptr : nullptr;
    // Cleared before the focus moves, so the handlers run by that move no longer find the
    // departing control active.
    FActiveControl = replacement;
    // The focus moving to the form runs the exit handlers, which may free the control or the form.
    detail::component_watch self(this), control(AControl);
    // IsChild is true only for windows below the control's own, so the control's window itself
    // needs the second test.
    if (FHandle && AControl->HandleAllocated() && IsChild(AControl->FHandle, GetFocus()))
      ::SetFocus(FHandle);
    else if (FHandle && GetFocus() == AControl->FHandle)
      ::SetFocus(FHandle);
    if (!self.alive() || !control.alive()) return;
  }
  if (Screen && Screen->FActiveControl && AControl->ContainsControl(Screen->FActiveControl))
    Screen->SetActiveControl(nullptr);
}

// The focus moved to AControl: exit events from the old focus up to the common parent, enter
// events from there down to the new one.
// The handlers told may free controls of either chain, the new focus or the form: the chains are
// listed before anyone is told, and each control is watched.
bool TCustomForm::SetFocusedControl(TWinControl* AControl) {
  if (GetComponentState().Contains(csDestroying)) return false;
  if (AControl != this) FActiveControl = AControl;
  if (Screen) Screen->SetActiveControl(AControl);
  if (FFocusedControl == AControl) return true;
  TWinControl* previous = FFocusedControl;
  FFocusedControl = AControl;
  detail::component_watch self(this), target(AControl), left(previous);
  Perform(CM_FOCUSCHANGED, 0, AControl);
  if (!self.alive() || (AControl && !target.alive())) return false;
  std::vector<TWinControl*> leaving, entering;
  // If the previous control was freed by CM_FOCUSCHANGED its parents can no longer be found
  // through it. No exit events are sent then, and the enter chain reaches up to the topmost
  // parent.
  TWinControl* common = left.alive() ? previous : nullptr;
  for (; common && !common->ContainsControl(AControl); common = common->GetParent())
    leaving.push_back(common);
  for (TWinControl* c = AControl; c && c != common; c = c->GetParent()) entering.push_back(c);
  // A list keeps its elements where they are as more are added, so each watch stays in place. The
  // enter watches are added in reverse, matching the order in which the controls are told.
  std::list<detail::component_watch> leavingWatches, enteringWatches;
  for (TWinControl* c : leaving) leavingWatches.emplace_back(c);
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) enteringWatches.emplace_back(*it);
  auto leavingWatch = leavingWatches.begin();
  for (TWinControl* c : leaving) {
    if ((leavingWatch++)->alive()) c->Perform(CM_EXIT);
    if (!self.alive()) return false;
  }
  auto enteringWatch = enteringWatches.begin();
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
    // An enter handler may have moved the focus, in which case a nested call has already told the
    // right controls, and the remaining events of this chain would be out of date.
    if (FFocusedControl != AControl || (AControl && !target.alive())) return false;
    if ((enteringWatch++)->alive()) (*it)->Perform(CM_ENTER);
    if (!self.alive()) return false;
  }
  return true;
}

// --- dialog keys
// ---------------------------------------------------------------------------------------------

bool TCustomForm::IsShortCut(TWMKey& AMessage) {
  bool handled = false;
  if (FOnShortCut) FOnShortCut(AMessage, handled);
  if (!handled && FMenu && FMenu->GetWindowHandle()) handled = FMenu->IsShortCut(AMessage);
  // Then the action lists the form owns, in creation order.
  if (handled) return true;
  const TShortCut shortcut = ShortCut(AMessage.CharCode, KeyDataToShiftState(AMessage.KeyData));
  for (int i = 0; i < GetComponentCount(); ++i)
    if (auto* list = dynamic_cast<TCustomActionList*>(GetComponent(i)); list && list->IsShortCut(shortcut))
      return true;
  return false;
}

namespace {

// An update handler may free or move controls, the container or the whole form: the walk ends with
// the container, and a control that went is not gone into.
void initiate_client_actions(TWinControl* AContainer) {
  if (!AContainer->GetShowing() || AContainer->GetComponentState().Contains(csDesigning)) return;
  const detail::component_watch self(AContainer);
  // The count is read anew on each pass, as a handler may have removed controls and made the old
  // one too large.
  for (int i = 0; i < AContainer->GetControlCount(); ++i) {
    TControl* control = AContainer->GetControl(i);
    const detail::component_watch watched(control);
    if (control->GetControlStyle().Contains(csActionClient) && control->GetVisible())
      control->InitiateAction();
    if (!self.alive()) return;
    // Tested before the cast below, which would read a control that its own update handler had
    // freed.
    if (!watched.alive()) continue;
    auto* container = dynamic_cast<TWinControl*>(control);
    if (container && container->GetControlCount() > 0) initiate_client_actions(container);
    if (!self.alive()) return;
  }
}

} // namespace

// Updates the form's own action first and then those of the controls inside it, level by level.
// Nothing is done while designing or while the form is not showing.
void TCustomForm::UpdateActions() {
  if (GetComponentState().Contains(csDesigning) || !GetShowing()) return;
  const detail::component_watch self(this);
  InitiateAction();
  if (self.alive()) initiate_client_actions(this);
}

bool TCustomForm::DoKeyDown(TWMKey& AMessage) { return TWinControl::DoKeyDown(AMessage); }
bool TCustomForm::DoKeyUp(TWMKey& AMessage) { return TWinControl::DoKeyUp(AMessage); }
bool TCustomForm::DoKeyPress(TWMKey& AMessage) { return TWinControl::DoKeyPress(AMessage); }

void TCustomForm::CMDialogKey(TCMDialogKey& AMessage) {
  // GetKeyState is negative while a key is down, so this branch is for keys without Alt. Tab moves
  // on, or back with Shift; Ctrl+Tab goes to the inherited handling.
  if (GetKeyState(VK_MENU) >= 0) {
    switch (AMessage.CharCode) {
    case VK_TAB:
      if (GetKeyState(VK_CONTROL) >= 0) {
        SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
        AMessage.Result = 1;
        return;
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      // Arrow keys move among the controls of the active control's parent, right and down going
      // forward. They end here even when there is no active control, and then Result is left
      // unset.
      if (FActiveControl && FActiveControl->GetParent()) {
        FActiveControl->GetParent()->SelectNext(
            FActiveControl, AMessage.CharCode == VK_RIGHT || AMessage.CharCode == VK_DOWN, false);
        AMessage.Result = 1;
      }
      return;
    default:
      break;
    }
  }
  TWinControl::CMDialogKey(AMessage);
}

// --- helpers
// --------------------------------------------------------------------------------------------------

TCustomForm* GetParentForm(TControl* AControl, bool ATopForm) {
  TControl* control = AControl;
  TCustomForm* found = nullptr;
  while (control) {
    if (auto* form = dynamic_cast<TCustomForm*>(control)) {
      found = form;
      if (!ATopForm) return found;
    }
    control = control->GetParent();
  }
  return found;
}

// For callers that cannot go on without a form: it raises where GetParentForm returns null, naming
// the control, or giving an empty name when the control is null.
TCustomForm* ValidParentForm(TControl* AControl, bool ATopForm) {
  TCustomForm* form = GetParentForm(AControl, ATopForm);
  if (!form)
    throw EInvalidOperation(u"Control '%s' has no parent form", {AControl ? AControl->GetName() : String()});
  return form;
}
