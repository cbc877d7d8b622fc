/*
 * Connects hint style controllers to the application's hint events and draws hints in windows that
 * can animate. A style controller builds its style and window after construction and then
 * registers with the one shared hint controller, whose first registration hooks OnShowHint and
 * whose last removal gives it back. When a hint is due, the hook records the hinted control, finds
 * the controller responsible for it, and lets the style, that controller's events and the earlier
 * application handler adjust the hint in turn. The hinted control stays recorded while the hint
 * shows, because the painter and the active controller are looked up from it. Unit start-up has to
 * run before controllers are created, or they do not register.
 */
#include "controls/qxCustomHint.h"

#include <algorithm>

#include "controls/kxControlsRoutines.h"
#include "controls/kxControlsSystemInfo.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxCore.h"
#include "platform/win/modules.h"

namespace {

// Null before the unit's start-up and after its shut-down, so code that uses it tests it first;
// HintController() hands it out untested.
TkxHintController* hint_controller = nullptr;
TkxRegisteredClasses* hint_style_classes = nullptr;

// The window-animation flags of each style; AW_SLIDE is added to all.
constexpr DWORD kAnimationFlags[] = {AW_HOR_POSITIVE, AW_HOR_NEGATIVE, AW_VER_POSITIVE, AW_VER_NEGATIVE,
                                     AW_CENTER,       AW_HIDE,         AW_ACTIVATE,     AW_BLEND,
                                     AW_ACTIVATE,     AW_ACTIVATE};

bool window_animation_available() {
  return GetProcAddress(GetModuleHandleW(u"user32.dll"), "AnimateWindow") != nullptr;
}

// A failed query counts as a setting that is off.
bool system_flag(UINT AParameter) {
  BOOL value = FALSE;
  return SystemParametersInfoW(AParameter, 0, &value, 0) && value;
}

// Null for a null control as well as for one without a manager, so callers need no test of their
// own.
TCustomForm* manager_form(TControl* AControl) {
  auto* managed = dynamic_cast<IqxManagedObject*>(AControl);
  IqxManager* manager = managed ? managed->GetManager() : nullptr;
  return manager ? manager->GetMainForm() : nullptr;
}

TkxCustomHintStyleController* controller_of(TComponent* AOwner) {
  return static_cast<TkxCustomHintStyleController*>(
      FindComponentOfClass(AOwner, TkxCustomHintStyleController::StaticClass()));
}

// Width of the widest line of a hint's text on the window's canvas.
int widest_line(THintWindow* AWindow, const String& AText) {
  // Splits at each CR and LF, so a CR LF pair yields an empty piece of width 0 that cannot affect
  // the maximum. For "ab\r\ncd" the pieces start at 0, 3 and 4; the next start, 7, is past the
  // length of 6 and ends the loop. An empty text is measured once as an empty line.
  int widest = 0;
  std::size_t start = 0;
  while (start <= AText.size()) {
    std::size_t end = AText.find_first_of(u"\r\n", start);
    if (end == String::npos) end = AText.size();
    widest = std::max(widest, AWindow->GetCanvas()->TextWidth(AText.substr(start, end - start)));
    start = end + 1;
  }
  return widest;
}

} // namespace

// --- TkxBaseHintWindow ------------------------------------------------------------------------

KX_CLASS_INFO(TkxBaseHintWindow) {
  C.Message(WM_ERASEBKGND, &TkxBaseHintWindow::WMEraseBkgnd);
  C.Message(CM_TEXTCHANGED, &TkxBaseHintWindow::CMTextChanged);
}

TkxBaseHintWindow::TkxBaseHintWindow(TComponent* AOwner) : THintWindow(AOwner) {
  // The wrapper is built on the window's own canvas and belongs to this object; the destructor
  // frees it.
  FkxCanvas = NewObject<TkxCanvas>(GetCanvas());
}

TkxBaseHintWindow::~TkxBaseHintWindow() { FreeAndNil(FkxCanvas); }

// Runs when the window handle is made, so a border style or standard-hint setting changed later
// only shows in the next handle. A standard hint keeps the framework's parameters untouched.
void TkxBaseHintWindow::CreateParams(TCreateParams& AParams) {
  inherited::CreateParams(AParams);
  if (FStandardHint) return;
  if (FBorderStyle == bsNone) AParams.Style &= ~DWORD(WS_BORDER);
  AParams.ExStyle |= WS_EX_TOPMOST;
}

// A result of 1 tells Windows that the background is already erased, which avoids the flicker of a
// fill before painting. Painting must then cover the whole window unless FNeedEraseBackground is
// set.
void TkxBaseHintWindow::WMEraseBkgnd(TMessage& AMessage) {
  if (FNeedEraseBackground || FStandardHint)
    DispatchInherited(StaticClass(), AMessage);
  else
    AMessage.Result = 1;
}

// ActivateHint sets the caption before it has placed the window; letting the inherited handler
// react at that point would act on the old position, so the message is dropped while FActivating
// is set.
void TkxBaseHintWindow::CMTextChanged(TMessage& AMessage) {
  if (!FActivating) DispatchInherited(StaticClass(), AMessage);
}

void TkxBaseHintWindow::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const TRect work = WorkAreaAtPoint({ALeft, ATop});
  // The right and bottom limits are applied first and the left and top ones last, so a window
  // larger than the work area keeps its top-left corner visible. With a work area from 0 to 1920,
  // a width of 300 and a left of 1800, the minimum gives 1620 and the maximum leaves it there.
  ALeft = std::max(std::min(ALeft, work.Right - AWidth), work.Left);
  ATop = std::max(std::min(ATop, work.Bottom - AHeight), work.Top);
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TkxBaseHintWindow::SetHintAreaBounds(const TRect& ABounds, bool AUseMousePos) {
  FHintAreaBounds = ABounds;
  FUseMousePos = AUseMousePos;
}

void TkxBaseHintWindow::KeepInsideWorkArea(TRect& R) { FitRectToWorkArea(R, QueryCursorPos()); }

void TkxBaseHintWindow::RemoveWindowRegion() {
  if (HandleAllocated()) SetWindowRgn(GetHandle(), nullptr, TRUE);
}

// Resolves kxhaAuto to a concrete style and never returns it, since the result indexes
// kAnimationFlags. The system's tooltip animation setting overrides even an explicitly chosen
// style; the fade setting matters only for kxhaAuto. A slide downward, for example, is entry 2,
// AW_VER_POSITIVE.
TkxHintAnimationStyle TkxBaseHintWindow::EffectiveAnimationStyle() {
  if (FAnimationStyle == kxhaNone || !system_flag(SPI_GETTOOLTIPANIMATION)) return kxhaNone;
  if (FAnimationStyle == kxhaAuto) return system_flag(SPI_GETTOOLTIPFADE) ? kxhaFadeIn : kxhaSlideDownward;
  return FAnimationStyle;
}

// Caption, position, region and display follow in that order, because the window must have its
// final place and shape before it becomes visible. A standard hint leaves all of this to the
// framework, including the timing and area fields.
void TkxBaseHintWindow::ActivateHint(const TRect& ARect, const String& AHint) {
  if (FStandardHint) {
    inherited::ActivateHint(ARect, AHint);
    return;
  }
  FActivating = true;
  // Clears the flag on each way out, an exception included; otherwise later text changes would
  // stay suppressed.
  struct end_activation {
    bool& Flag;
    ~end_activation() { Flag = false; }
  } guard{FActivating};
  SetCaption(AHint);
  TRect r = ARect;
  KeepInsideWorkArea(r);
  SetBoundsRect(r);
  SetWindowPos(GetHandle(), HWND_TOPMOST, r.Left, r.Top, GetWidth(), GetHeight(),
               SWP_NOOWNERZORDER | SWP_NOACTIVATE);

  const TkxHintAnimationStyle style = EffectiveAnimationStyle();
  // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
  // gives 32 ms. A gap of exactly 250 ms or a text of exactly 100 characters shows without
  // animation, so moving quickly across controls does not replay the effect.
  FHasAnimation = GetTickCount() - FLastActive > 250 && AHint.size() < 100 && window_animation_available() &&
                  style != kxhaNone;
  if (FHasAnimation) {
    // AnimateWindow makes the window visible itself, so the region has to be set, or an old one
    // removed, before the call.
    if (qxPlatformWinXPOrLater) {
      if (IsCustomShaped())
        ApplyWindowRegion();
      else
        RemoveWindowRegion();
    }
    AnimateWindow(GetHandle(), static_cast<DWORD>(FAnimationDelay), kAnimationFlags[style] | AW_SLIDE);
  } else if (IsCustomShaped() && qxPlatformWinXPOrLater)
    ApplyWindowRegion();
  ShowHintWindow();
  // The area holds for one activation only; a caller sets it again before the next hint.
  FHintAreaBounds = TRect();
  FLastActive = GetTickCount();
}

// Double buffering is set anew at each show, following the current shape. A shaped window that was
// animated is repainted at once, frame included, while the others wait for the normal paint
// message.
void TkxBaseHintWindow::ShowHintWindow() {
  SetDoubleBuffered(IsCustomShaped());
  ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
  if (IsCustomShaped() && FHasAnimation)
    RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  else
    Invalidate();
}

KX_CLASS_INFO(TkxCustomHintWindow) {}

// Only switches double buffering off; going back to false leaves it to ShowHintWindow, which sets
// it at the next show.
void TkxCustomHintWindow::SetStandardHint(bool AValue) {
  inherited::SetStandardHint(AValue);
  if (AValue) SetDoubleBuffered(false);
}

// --- TkxCustomHintStyleController -----------------------------------------------------------

KX_CLASS_INFO(TkxCustomHintStyle) {}

// Accepts any style silently, so a descendant can call this and then copy its own settings; a
// source that is not a style goes to the inherited handling.
void TkxCustomHintStyle::Assign(TPersistent* ASource) {
  if (!dynamic_cast<TkxCustomHintStyle*>(ASource)) inherited::Assign(ASource);
}

// The defaults given here repeat the field initialisers in the class, such as 50, 500 and 2500 for
// the pauses. Change both together, or the declared default no longer describes a new controller.
KX_CLASS_INFO(TkxCustomHintStyleController) {
  C.Property(u"Global", &TkxCustomHintStyleController::GetGlobal, &TkxCustomHintStyleController::SetGlobal)
      .Default(true);
  C.Property(u"HintShortPause", &TkxCustomHintStyleController::GetHintShortPause,
             &TkxCustomHintStyleController::SetHintShortPause)
      .Default(50);
  C.Property(u"HintPause", &TkxCustomHintStyleController::GetHintPause,
             &TkxCustomHintStyleController::SetHintPause)
      .Default(500);
  C.Property(u"HintHidePause", &TkxCustomHintStyleController::GetHintHidePause,
             &TkxCustomHintStyleController::SetHintHidePause)
      .Default(2500);
  C.Property(u"HintStyleClassName", &TkxCustomHintStyleController::GetHintStyleClassName,
             &TkxCustomHintStyleController::SetHintStyleClassName);
  C.Property(u"HintStyle", &TkxCustomHintStyleController::GetHintStyle,
             &TkxCustomHintStyleController::SetHintStyle);
  C.Property(u"UseHintControlLookAndFeel", &TkxCustomHintStyleController::GetUseHintControlLookAndFeel,
             &TkxCustomHintStyleController::SetUseHintControlLookAndFeel)
      .Default(false);
  C.Property(u"OnHintStyleChanged", &TkxCustomHintStyleController::GetOnHintStyleChanged,
             &TkxCustomHintStyleController::SetOnHintStyleChanged);
  C.Property(u"OnShowHint", &TkxCustomHintStyleController::GetOnShowHint,
             &TkxCustomHintStyleController::SetOnShowHint);
  C.Property(u"OnShowHintEx", &TkxCustomHintStyleController::GetOnShowHintEx,
             &TkxCustomHintStyleController::SetOnShowHintEx);
}

TkxCustomHintStyleController::TkxCustomHintStyleController(TComponent* AOwner) : TComponent(AOwner) {
  FLookAndFeel = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(this));
}

// The style and window go before the look-and-feel, since GetLookAndFeelPainter dereferences it
// without a test and must not be reached once it is freed.
TkxCustomHintStyleController::~TkxCustomHintStyleController() {
  kxNilObjectLinks(this);
  DestroyHintStyle();
  FreeAndNil(FLookAndFeel);
}

// Done here and not in the constructor, so that the virtual GetHintStyleClass reaches the most
// derived override. The style comes before the registration because Register asks for its window
// class.
void TkxCustomHintStyleController::AfterConstruction() {
  inherited::AfterConstruction();
  CreateHintStyle();
  if (hint_controller) hint_controller->Register(this);
}

// Unregisters while the style still exists, as the hint controller asks each listed controller for
// its window class. The listeners are walked backwards and the index is tested again before use,
// in case a call has shortened the list.
void TkxCustomHintStyleController::BeforeDestruction() {
  inherited::BeforeDestruction();
  for (std::size_t i = FListeners.size(); i-- > 0;)
    if (i < FListeners.size()) FListeners[i]->ControllerDestroying(this);
  if (hint_controller) hint_controller->Unregister(this);
}

// The style is made first because the window class is normally asked of it; without a style class
// there is usually neither. The window has no owner, so DestroyHintStyle must free it. The style's
// change event is tied to HintStyleChanged, which passes style edits on to the listeners.
void TkxCustomHintStyleController::CreateHintStyle() {
  if (TkxCustomHintStyleClass styleClass = GetHintStyleClass()) {
    FHintStyle = styleClass.Create(static_cast<TPersistent*>(this));
    FHintStyle->SetOnChanged(TNotifyEvent(this, &TkxCustomHintStyleController::HintStyleChanged));
  }
  if (TkxCustomHintWindowClass windowClass = GetHintWindowClass()) {
    THintWindow* window = nullptr;
    kxRecreateHintWindow(window, windowClass, Application ? Application->GetHintColor() : clInfoBk);
    FHintWindow = static_cast<TkxCustomHintWindow*>(window);
  }
}

void TkxCustomHintStyleController::DestroyHintStyle() {
  FreeAndNil(FHintWindow);
  FreeAndNil(FHintStyle);
}

TkxCustomHintWindowClass TkxCustomHintStyleController::GetHintWindowClass() {
  return FHintStyle ? FHintStyle->GetHintWindowClass() : TkxCustomHintWindowClass();
}

void TkxCustomHintStyleController::BeginUpdate() { ++FUpdateCount; }

// Only the outermost call reports: two BeginUpdate calls need two EndUpdate calls before Changed
// runs, and it then runs even if nothing was altered. A surplus call is ignored and the count
// never drops below zero.
void TkxCustomHintStyleController::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TkxCustomHintStyleController::Changed() {
  if (FUpdateCount != 0) return;
  ApplyPauses();
  // Loops over a copy, so a listener may add or remove entries while it is told. One removed
  // midway is still called, so listeners must stay alive until the round ends.
  for (TkxCustomHintStyle* listener : std::vector<TkxCustomHintStyle*>(FListeners)) TellListener(listener);
}

void TkxCustomHintStyleController::TellListener(TkxCustomHintStyle* AListener) {
  AListener->ControllerChanged(this);
}

void TkxCustomHintStyleController::AddListener(TkxCustomHintStyle* AListener) {
  if (AListener && std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end())
    FListeners.push_back(AListener);
}

void TkxCustomHintStyleController::RemoveListener(TkxCustomHintStyle* AListener) {
  // Keeps the list unchanged while BeforeDestruction walks it, even if a style answers
  // ControllerDestroying by trying to leave.
  if (GetComponentState().Contains(csDestroying)) return;
  std::erase(FListeners, AListener);
}

// The pauses belong to the whole application, so with several controllers the last one to apply
// its values wins. Nothing is written at design time or inside an update; EndUpdate comes back
// here through Changed.
void TkxCustomHintStyleController::ApplyPauses() {
  if (IsDesigning() || FUpdateCount != 0 || !Application) return;
  Application->SetHintShortPause(FHintShortPause);
  Application->SetHintPause(FHintPause);
  Application->SetHintHidePause(FHintHidePause);
}

void TkxCustomHintStyleController::Loaded() {
  inherited::Loaded();
  ApplyPauses();
}

void TkxCustomHintStyleController::SetHintShortPause(int AValue) {
  if (FHintShortPause == AValue) return;
  FHintShortPause = AValue;
  Changed();
}

void TkxCustomHintStyleController::SetHintPause(int AValue) {
  if (FHintPause == AValue) return;
  FHintPause = AValue;
  Changed();
}

void TkxCustomHintStyleController::SetHintHidePause(int AValue) {
  if (FHintHidePause == AValue) return;
  FHintHidePause = AValue;
  Changed();
}

// Copies settings into the existing style and never takes over the passed object, which stays with
// its owner. Without a style of its own the controller ignores the call.
void TkxCustomHintStyleController::SetHintStyle(TkxCustomHintStyle* AValue) {
  if (FHintStyle && AValue) FHintStyle->Assign(AValue);
}

String TkxCustomHintStyleController::GetHintStyleClassName() const {
  return FHintStyle ? FHintStyle->ClassName() : String();
}

// An unknown name or the class already selected changes nothing, so the present style and its
// settings survive. Otherwise the old pair is freed before the new class is stored and built, and
// pointers obtained earlier from GetHintStyle or GetHintWindow become invalid.
void TkxCustomHintStyleController::SetHintStyleClassName(const String& AValue) {
  TClass found = HintStyleClasses()->FindByClassName(AValue);
  if (!found || found == TClass(FHintStyleClass)) return;
  DestroyHintStyle();
  FHintStyleClass = found;
  CreateHintStyle();
  HintStyleChanged(FHintStyle);
}

void TkxCustomHintStyleController::HintStyleChanged(TObject*) {
  // The event handler may free this controller, so Changed, which touches its fields, runs only if
  // it is still alive.
  detail::object_watch self(this);
  if (FOnHintStyleChanged) FOnHintStyleChanged(this, FHintStyle);
  if (self.alive()) Changed();
}

void TkxCustomHintStyleController::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxCustomHintStyleController*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // Each setter below may call Changed; the update count folds these calls into one, released by
  // the guard when the function ends or throws.
  BeginUpdate();
  struct end_update {
    TkxCustomHintStyleController* Controller;
    ~end_update() { Controller->EndUpdate(); }
  } guard{this};
  FOnHintStyleChanged = source->FOnHintStyleChanged;
  FOnShowHint = source->FOnShowHint;
  FOnShowHintEx = source->FOnShowHintEx;
  SetHintShortPause(source->FHintShortPause);
  SetHintPause(source->FHintPause);
  SetHintHidePause(source->FHintHidePause);
  // The class has to match before the settings are copied, because SetHintStyle assigns into
  // whatever style exists at that moment.
  SetHintStyleClassName(source->GetHintStyleClassName());
  SetHintStyle(source->FHintStyle);
  SetLookAndFeel(source->FLookAndFeel);
}

void TkxCustomHintStyleController::ShowHint(int X, int Y, const String& ACaption, const String& AHint,
                                            int AMaxWidth) {
  // Recorded before the window is shown, so that painter and controller lookups made during
  // display start from this control. It stays recorded until HideHint or the next hint replaces
  // it.
  if (hint_controller) hint_controller->SetHintedControl(FindControl(WindowFromPoint(POINT{X, Y})));
  if (FHintWindow) FHintWindow->ShowHint(X, Y, ACaption, AHint, AMaxWidth);
}

void TkxCustomHintStyleController::HideHint() {
  kxResetHintedControl();
  // HandleAllocated is tested first because GetHandle would otherwise create a window merely to
  // hide it.
  if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->GetHandle()))
    ShowWindow(FHintWindow->GetHandle(), SW_HIDE);
}

void TkxCustomHintStyleController::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  // Removal notices can arrive before the style is made or after it is freed, hence the test.
  if (AOperation == opRemove && FHintStyle) FHintStyle->ComponentRemoved(AComponent);
}

// --- TkxHintController ------------------------------------------------------------------------

KX_CLASS_INFO(TkxHintController) {}

TkxHintController::TkxHintController(TComponent* AOwner) : TComponent(AOwner) {}

TkxHintController::~TkxHintController() {
  // The application gets its own handling back even when controllers outlive the unit.
  if (!FControllerList.empty() && Application) {
    Application->SetOnShowHint(FSavedApplicationOnShowHint);
    TApplication::HintWindowClass = FSavedHintWindowClass;
  }
}

// The most recently registered controller with a window class decides; if none has one, the class
// saved at the first registration applies.
THintWindowClass TkxHintController::ImpliedHintWindowClass() {
  for (auto it = FControllerList.rbegin(); it != FControllerList.rend(); ++it)
    if (TkxCustomHintWindowClass windowClass = (*it)->GetHintWindowClass())
      return THintWindowClass(windowClass);
  return FSavedHintWindowClass;
}

void TkxHintController::Register(TkxCustomHintStyleController* AController) {
  if (!AController || AController->IsDesigning()) return;
  // Only the first controller installs the handler and saves the previous state. Saving again for
  // a second one would record this object's own handler as the application's, and ShowHintHandler
  // would then call itself.
  if (FControllerList.empty()) {
    if (Application) {
      FSavedApplicationOnShowHint = Application->GetOnShowHint();
      Application->SetOnShowHint(TShowHintEvent(this, &TkxHintController::ShowHintHandler));
    }
    FSavedHintWindowClass = TApplication::HintWindowClass;
  }
  if (TkxCustomHintWindowClass windowClass = AController->GetHintWindowClass())
    TApplication::HintWindowClass = THintWindowClass(windowClass);
  FControllerList.push_back(AController);
}

void TkxHintController::Unregister(TkxCustomHintStyleController* AController) {
  if (!AController || AController->IsDesigning()) return;
  // Taken before the removal, to be compared with the class in force. If A and then B registered,
  // B's class is in force: removing A leaves it, and removing B as well brings back the saved one.
  // A class that other code has set meanwhile differs from this value and is left alone.
  const THintWindowClass implied = ImpliedHintWindowClass();
  auto at = std::find(FControllerList.begin(), FControllerList.end(), AController);
  if (at == FControllerList.end()) return;
  FControllerList.erase(at);
  if (TApplication::HintWindowClass == implied) TApplication::HintWindowClass = ImpliedHintWindowClass();
  if (FControllerList.empty() && Application) {
    Application->SetOnShowHint(FSavedApplicationOnShowHint);
    FSavedApplicationOnShowHint.Clear();
  }
}

// The search starts at the parent, not at the hinted control itself. A controller found on a
// parent or on the manager's form is used even if it is not global; the Global flag counts only in
// the final search, where the latest registration wins.
TkxCustomHintStyleController* TkxHintController::GetActiveController() {
  TControl* hinted = GetHintedControl();
  if (hinted)
    for (TWinControl* parent = hinted->GetParent(); parent; parent = parent->GetParent())
      if (TkxCustomHintStyleController* controller = controller_of(parent)) return controller;
  if (TCustomForm* form = manager_form(hinted))
    if (TkxCustomHintStyleController* controller = controller_of(form)) return controller;
  for (auto it = FControllerList.rbegin(); it != FControllerList.rend(); ++it)
    if ((*it)->GetGlobal()) return *it;
  return nullptr;
}

// The fallback is worked out anew on each call and not stored, so its answer can change as the
// mouse moves. The result may be null.
TControl* TkxHintController::GetHintedControl() {
  if (FHintedControl) return FHintedControl;
  HWND window = GetCapture();
  if (!window) window = WindowFromPoint(POINT(QueryCursorPos()));
  return FindControl(window);
}

// The free notification makes the control report its own destruction, so Notification can clear
// the pointer before it dangles. It is withdrawn from the old control before the new one is taken.
void TkxHintController::SetHintedControl(TControl* AValue) {
  if (FHintedControl == AValue) return;
  if (FHintedControl) FHintedControl->RemoveFreeNotification(this);
  FHintedControl = AValue;
  if (FHintedControl) FHintedControl->FreeNotification(this);
}

void TkxHintController::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FHintedControl) FHintedControl = nullptr;
}

// The control is recorded first because GetActiveController reads it. The window class is set
// before PrepareHint, and the style runs before the controller's events, so each later step can
// override the earlier ones. The application's saved handler comes last and runs even when no
// controller is active.
void TkxHintController::ShowHintHandler(String& AHintStr, bool& ACanShow, THintInfo& AHintInfo) {
  SetHintedControl(AHintInfo.HintControl);
  if (TkxCustomHintStyleController* controller = GetActiveController()) {
    if (TkxCustomHintWindowClass windowClass = controller->GetHintWindowClass())
      AHintInfo.HintWindowClass = windowClass;
    if (controller->FHintStyle) controller->FHintStyle->PrepareHint(AHintStr, ACanShow, AHintInfo);
    // A handler may free the controller, or the form with it and the hinted control: no hint then.
    detail::object_watch alive(controller);
    if (controller->FOnShowHint) controller->FOnShowHint(controller, AHintStr, ACanShow, AHintInfo);
    String caption;
    if (alive.alive() && controller->FOnShowHintEx)
      controller->FOnShowHintEx(controller, caption, AHintStr, ACanShow, AHintInfo);
    // Returning here also skips the saved application handler.
    if (!alive.alive()) {
      ACanShow = false;
      SetHintedControl(nullptr);
      return;
    }
    // Set even when empty, so the caption of an earlier hint does not linger.
    if (controller->FHintWindow) controller->FHintWindow->SetHintCaption(caption);
  }
  if (FSavedApplicationOnShowHint) FSavedApplicationOnShowHint(AHintStr, ACanShow, AHintInfo);
  // With no hint to show, the record is dropped and lookups go back to the capture or the cursor.
  if (!ACanShow || AHintStr.empty()) SetHintedControl(nullptr);
}

// --- routines ------------------------------------------------------------------------------------

void kxRecreateHintWindow(THintWindow*& AWindow, THintWindowClass AClass, TColor AColor) {
  // Also sets AWindow to null, so it does not dangle if creating the new window throws.
  FreeAndNil(AWindow);
  if (!AClass) AClass = TApplication::HintWindowClass;
  AWindow = AClass.Create(static_cast<TComponent*>(nullptr));
  AWindow->SetColor(AColor);
}

// An allocated window is hidden before its parent window changes; if the parent already matches,
// it goes straight to ActivateHint and may stay visible.
void qxActivateHintWindow(THintWindow* AWindow, const TRect& R, const String& AText) {
  HWND applicationWindow = Application ? Application->GetHandle() : nullptr;
  if (AWindow->GetParentWindow() != applicationWindow) {
    if (AWindow->HandleAllocated()) ShowWindow(AWindow->GetHandle(), SW_HIDE);
    AWindow->SetParentWindow(applicationWindow);
  }
  AWindow->ActivateHint(R, AText);
}

// On entry only the top-left of R counts, as the proposed hint position. Without an OnShowHint
// handler the function returns true and leaves R and AWindow as they were. Otherwise AWindow may
// be replaced, so the caller must not keep an older copy of the pointer.
bool qxBuildHintInfo(THintInfo& AHintInfo, THintWindow*& AWindow, TControl* AControl, int AHidePause,
                     void* AData, TRect& R, const String& AText) {
  AHintInfo = THintInfo();
  AHintInfo.HintControl = AControl;
  // Starting from the present window's class means that a handler which leaves the field alone
  // also keeps the window.
  AHintInfo.HintWindowClass = AWindow ? AWindow->ClassType() : nullptr;
  AHintInfo.HintPos = R.TopLeft();
  AHintInfo.HintMaxWidth = Screen ? Screen->GetWidth() : 0;
  AHintInfo.HintColor = Application ? Application->GetHintColor() : clInfoBk;
  AHintInfo.ReshowTimeout = 0;
  // Zero or a negative pause means the application's own, which is 2500 once a controller has
  // applied its default.
  AHintInfo.HideTimeout = AHidePause > 0 ? AHidePause : (Application ? Application->GetHintHidePause() : 0);
  AHintInfo.HintStr = AText;
  AHintInfo.HintData = AData;
  if (AControl) {
    AHintInfo.CursorPos = AControl->ScreenToClient(QueryCursorPos());
    TRect bounds = AControl->GetBoundsRect();
    auto* windowed = dynamic_cast<TWinControl*>(AControl);
    if (windowed && windowed->HandleAllocated()) {
      // The window knows where it is, also when only the window knows its parent.
      RECT w{};
      GetWindowRect(windowed->GetHandle(), &w);
      bounds = TRect(w.left, w.top, w.right, w.bottom);
    } else {
      // Without a handle the bounds are relative to the parent, so the parent's client origin is
      // added. A control at (10, 20) sized 50 by 20, in a parent whose client area starts at (200,
      // 100), covers (210, 120) to (260, 140) on screen.
      TPoint origin;
      if (TWinControl* parent = AControl->GetParent())
        origin = parent->ClientToScreen({0, 0});
      else if (windowed && windowed->GetParentWindow()) {
        POINT p{0, 0};
        ClientToScreen(windowed->GetParentWindow(), &p);
        origin = TPoint(p.x, p.y);
      }
      bounds.Offset(origin.X, origin.Y);
    }
    // Converted back to the control's client coordinates, the system CursorPos uses too. For a
    // window with a frame the corner can be negative, since its screen rectangle includes the
    // frame.
    AHintInfo.CursorRect = {AControl->ScreenToClient(bounds.TopLeft()),
                            AControl->ScreenToClient(bounds.BottomRight())};
  }
  if (!Application || !Application->GetOnShowHint()) return true;
  bool canShow = true;
  const detail::object_watch control_alive(AControl);
  Application->GetOnShowHint()(AHintInfo.HintStr, canShow, AHintInfo);
  // A text the handler took away leaves nothing to show, nor does a control it freed.
  if (!canShow || AHintInfo.HintStr.empty() || (AControl && !control_alive.alive())) return false;
  // Compared only after the handler ran, because it may have chosen another class. A null class
  // makes the framework's default window.
  if (!AWindow || AWindow->ClassType() != AHintInfo.HintWindowClass)
    kxRecreateHintWindow(AWindow, THintWindowClass(AHintInfo.HintWindowClass), AHintInfo.HintColor);
  // Set before measuring, since the reading direction is queried below.
  if (AControl) AWindow->SetBiDiMode(AControl->GetBiDiMode());
  // Uses the text, width limit and position as the handler left them; the size is calculated first
  // and then moved to HintPos.
  R = AWindow->CalcHintRect(AHintInfo.HintMaxWidth, AHintInfo.HintStr, AHintInfo.HintData);
  R.Offset(AHintInfo.HintPos.X, AHintInfo.HintPos.Y);
  // For right-to-left reading the hint extends to the left of its position: a widest line of 120
  // moves R by 125.
  if (AWindow->UseRightToLeftReading()) R.Offset(-(widest_line(AWindow, AHintInfo.HintStr) + 5), 0);
  return true;
}

// Does not depend on the unit's start-up, so a style class can be registered before that has run.
TkxRegisteredClasses* HintStyleClasses() {
  if (!hint_style_classes) hint_style_classes = NewObject<TkxRegisteredClasses>();
  return hint_style_classes;
}

TkxHintController* HintController() { return hint_controller; }

TkxCustomHintStyleController* ActiveHintStyleController() {
  return hint_controller ? hint_controller->GetActiveController() : nullptr;
}

TkxCustomHintStyle* ActiveHintStyle() {
  TkxCustomHintStyleController* controller = ActiveHintStyleController();
  return controller ? controller->GetHintStyle() : nullptr;
}

// Falls back to the framework's current class both without an active controller and when that
// controller has no window class.
THintWindowClass ActiveHintWindowClass() {
  TkxCustomHintStyleController* controller = ActiveHintStyleController();
  if (controller)
    if (TkxCustomHintWindowClass windowClass = controller->GetHintWindowClass())
      return THintWindowClass(windowClass);
  return TApplication::HintWindowClass;
}

TControl* kxGetHintedControl() { return hint_controller ? hint_controller->GetHintedControl() : nullptr; }

void kxResetHintedControl() {
  if (hint_controller) hint_controller->SetHintedControl(nullptr);
}

// The hinted control is asked first, then its bar manager's form. If neither offers a
// look-and-feel, the controller's painter is used after all. The result is null only where the
// chosen source has no painter or there is no root look-and-feel.
TkxCustomLookAndFeelPainter* qxHintPainter() {
  TkxCustomHintStyleController* controller = ActiveHintStyleController();
  if (controller && controller->GetUseHintControlLookAndFeel()) {
    TControl* hinted = kxGetHintedControl();
    auto* container = dynamic_cast<IkxLookAndFeelContainer*>(hinted);
    if (!container) container = dynamic_cast<IkxLookAndFeelContainer*>(manager_form(hinted));
    if (container && container->GetLookAndFeel()) return container->GetLookAndFeel()->GetPainter();
  }
  if (controller) return controller->GetLookAndFeelPainter();
  TkxLookAndFeel* root = GetRootLookAndFeel();
  return root ? root->GetPainter() : nullptr;
}

// --- the unit ------------------------------------------------------------------------------------

const TqxUnit qxCustomHintUnit = {u"qxCustomHint",
                                  [] {
                                    if (!hint_controller) hint_controller = NewObject<TkxHintController>();
                                  },
                                  [] {
                                    // Freeing the hint controller returns the application's
                                    // handler and window class if controllers are still
                                    // registered; the pointer is then null, and later lookups
                                    // through it find nothing.
                                    FreeAndNil(hint_controller);
                                    FreeAndNil(hint_style_classes);
                                  }};
