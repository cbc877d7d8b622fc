#pragma once
// Forms, the application object, the screen object and hint windows.
//
// A form is built in code: its constructor creates and sets up its controls; when the
// construction is complete the framework runs Loaded for every component it owns, then the
// form's create event (an exception there is shown by the application and creation goes on).

#include <memory>
#include <vector>

#include "platform/framework/Controls.h"
#include "platform/framework/StringList.h"

class TApplication;
class TMainMenu;
class TScreen;
class TMonitor;
class THintWindow;

KX_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp);
using TBorderIcons = TSet<TBorderIcon>;
KX_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
        poDesktopCenter, poMainFormCenter, poOwnerFormCenter);
KX_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop);
KX_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized);
KX_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize);
KX_ENUM(TPopupMode, pmNone, pmAuto, pmExplicit);
KX_ENUM(TFormStateItem, fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated);
using TFormState = TSet<TFormStateItem>;
KX_ENUM(TDefaultMonitor, dmDesktop, dmPrimary, dmMainForm, dmActiveForm);

using TCloseEvent = TMethodEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TMethodEvent<TObject*, bool&>;
using TShortCutEvent = TMethodEvent<TWMKey&, bool&>;

// --- forms ---------------------------------------------------------------------------------------------

class TCustomForm : public TWinControl {
  KX_CLASS(TCustomForm, TWinControl)
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  void Show();
  void Hide();
  virtual int ShowModal();
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages now queued have been handled.
  void Release();
  void SetVisible(bool AValue) override;
  // A form changes between a window of its own and a child window: its handle is made again.
  void SetParent(TWinControl* AParent) override;
  bool GetActive() const { return FActive; }
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult AValue) { FModalResult = AValue; }
  TFormState GetFormState() const { return FFormState; }

  // Focus.
  TWinControl* GetActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* AControl);
  void FocusControl(TWinControl* AControl);
  void DefocusControl(TWinControl* AControl, bool ARemoving);
  // The focus arrived at AControl: exits and enters between the old and the new focus. Answers
  // False when a handler moved the focus on meanwhile.
  virtual bool SetFocusedControl(TWinControl* AControl);
  void SetFocus() override;
  bool CanFocus() override { return FVisible && FEnabled; }
  // The form designer while the form is designed; the form does not own it.
  IDesignerNotify* GetDesigner() override { return FDesigner; }
  void SetDesigner(IDesignerNotify* AValue) { FDesigner = AValue; }
  bool GetKeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool AValue) { FKeyPreview = AValue; }
  virtual bool IsShortCut(TWMKey& AMessage);
  // While the form shows: its own InitiateAction, then that of every visible action client in it.
  virtual void UpdateActions();
  bool DoKeyDown(TWMKey& AMessage) override;
  bool DoKeyUp(TWMKey& AMessage) override;
  bool DoKeyPress(TWMKey& AMessage) override;

  // Frame and placement.
  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle AValue);
  TBorderIcons GetBorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons AValue);
  TPosition GetPosition() const { return FPosition; }
  void SetPosition(TPosition AValue) { FPosition = AValue; }
  TFormStyle GetFormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle AValue);
  TWindowState GetWindowState() const;
  void SetWindowState(TWindowState AValue);
  TDefaultMonitor GetDefaultMonitor() const { return FDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor AValue) { FDefaultMonitor = AValue; }
  TPopupMode GetPopupMode() const { return FPopupMode; }
  void SetPopupMode(TPopupMode AValue);
  TCustomForm* GetPopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm* AValue);
  bool GetAlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool AValue);
  BYTE GetAlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(BYTE AValue);
  bool GetTransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool AValue);
  TColor GetTransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor AValue);
  bool GetScaled() const { return FScaled; }
  void SetScaled(bool AValue) { FScaled = AValue; }
  int GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int AValue);
  TMonitor* GetMonitor();
  TCanvas* GetCanvas() const { return FCanvas; }
  // The menu bar; its commands and shortcuts come to the form.
  TMainMenu* GetMenu() const { return FMenu; }
  void SetMenu(TMainMenu* AValue);
  HMENU GetWindowMenu() const { return nullptr; }
  // Multiple documents: an fsMDIForm holds its fsMDIChild forms in its client window.
  HWND GetClientHandle() const { return FClientHandle; }
  TCustomForm* GetActiveMDIChild() const;
  void DefaultHandler(TMessage& AMessage) override;
  // A WM_MOUSEWHEEL that reached one of the form's controls, offered to the form first: a
  // non-zero Result keeps it from the control. The base leaves it to the control.
  virtual void MouseWheelHandler(TMessage& AMessage) { AMessage.Result = 0; }

  // Events.
  const TNotifyEvent& GetOnCreate() const { return FOnCreate; }
  void SetOnCreate(const TNotifyEvent& AValue) { FOnCreate = AValue; }
  const TNotifyEvent& GetOnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(const TNotifyEvent& AValue) { FOnDestroy = AValue; }
  const TNotifyEvent& GetOnShow() const { return FOnShow; }
  void SetOnShow(const TNotifyEvent& AValue) { FOnShow = AValue; }
  const TNotifyEvent& GetOnHide() const { return FOnHide; }
  void SetOnHide(const TNotifyEvent& AValue) { FOnHide = AValue; }
  const TNotifyEvent& GetOnActivate() const { return FOnActivate; }
  void SetOnActivate(const TNotifyEvent& AValue) { FOnActivate = AValue; }
  const TNotifyEvent& GetOnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(const TNotifyEvent& AValue) { FOnDeactivate = AValue; }
  const TCloseEvent& GetOnClose() const { return FOnClose; }
  void SetOnClose(const TCloseEvent& AValue) { FOnClose = AValue; }
  const TCloseQueryEvent& GetOnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(const TCloseQueryEvent& AValue) { FOnCloseQuery = AValue; }
  const TNotifyEvent& GetOnPaint() const { return FOnPaint; }
  void SetOnPaint(const TNotifyEvent& AValue) { FOnPaint = AValue; }
  const TShortCutEvent& GetOnShortCut() const { return FOnShortCut; }
  void SetOnShortCut(const TShortCutEvent& AValue) { FOnShortCut = AValue; }

  void Loaded() override;
  // After the controls, the components of the form that have no parent of their own.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;

protected:
  friend class TApplication;
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void CreateWindowHandle(const TCreateParams& AParams) override;
  void DestroyWindowHandle() override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void PaintWindow(HDC ADC) override;
  virtual void Paint();
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& AAction);
  virtual void Activate();
  virtual void Deactivate();
  void CloseModal();
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void MoveToPosition();
  void SetWindowFocus();
  void VisibleChanging() override;

  void WMClose(TMessage& AMessage);
  void WMCommand(TWMCommand& AMessage);
  void WMInitMenuPopup(TMessage& AMessage);
  void WMActivate(TWMActivate& AMessage);
  void WMSysCommand(TWMSysCommand& AMessage);
  void WMDestroy(TMessage& AMessage);
  void WMSize(TWMSize& AMessage);
  void WMSysColorChange(TMessage& AMessage);
  void WMMDIActivate(TMessage& AMessage);
  void CMActivate(TMessage& AMessage);
  void CMDeactivate(TMessage& AMessage);
  void CMDialogKey(TCMDialogKey& AMessage);
  void CMShowingChanged(TMessage& AMessage);
  void CMRelease(TMessage& AMessage);
  void CMTextChanged(TMessage& AMessage);
  void CMVisibleChanged(TMessage& AMessage);

  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TCanvas* FCanvas = nullptr;
  TMainMenu* FMenu = nullptr;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = {biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDesigned;
  IDesignerNotify* FDesigner = nullptr;
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  TDefaultMonitor FDefaultMonitor = dmActiveForm;
  TPopupMode FPopupMode = pmNone;
  TCustomForm* FPopupParent = nullptr;
  TFormState FFormState;
  TModalResult FModalResult = mrNone;
  bool FActive = false;
  bool FKeyPreview = false;
  bool FScaled = true;
  bool FAlphaBlend = false;
  BYTE FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = clBlack;
  int FPixelsPerInch = 96;

  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnHide;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnDeactivate;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
  TNotifyEvent FOnPaint;
  TShortCutEvent FOnShortCut;

private:
  void UpdateLayered();
  void MDIChildParams(TCreateParams& AParams);
  HWND FClientHandle = nullptr;
  // The reference CreateForm fills in; taken by the form constructed first, so forms that its
  // constructor makes leave it alone.
  void* FCreateReference = nullptr;
  void (*FCreateAssign)(TCustomForm*, void*) = nullptr;
};
using TCustomFormClass = TClassOf<TCustomForm>;

class TForm : public TCustomForm {
  KX_CLASS(TForm, TCustomForm)
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};
using TFormClass = TClassOf<TForm>;

// The window a control other than a form floats in: a sizeable tool window that is a dock site
// for the one control, takes its caption, and goes once the control leaves it.
class TCustomDockForm : public TCustomForm {
  KX_CLASS(TCustomDockForm, TCustomForm)
  explicit TCustomDockForm(TComponent* AOwner);

protected:
  void DoAddDockClient(TControl* AClient, const TRect& ARect) override;
  void DoRemoveDockClient(TControl* AClient) override;
};

// --- hints ------------------------------------------------------------------------------------------------

struct THintInfo {
  TControl* HintControl = nullptr;
  THintWindow* HintWindowClassInstance = nullptr;
  TClass HintWindowClass = nullptr;
  TPoint HintPos{};
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect{};
  TPoint CursorPos{};
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};
using TShowHintEvent = TMethodEvent<String&, bool&, THintInfo&>;

class THintWindow : public TCustomControl {
  KX_CLASS(THintWindow, TCustomControl)
  explicit THintWindow(TComponent* AOwner);

  virtual void ActivateHint(const TRect& ARect, const String& AHint);
  virtual void ActivateHintData(const TRect& ARect, const String& AHint, void* AData);
  virtual TRect CalcHintRect(int AMaxWidth, const String& AHint, void* AData);
  virtual bool IsHintMsg(MSG& AMsg);
  void ReleaseHandle();

protected:
  void CreateParams(TCreateParams& AParams) override;
  void Paint() override;
  void WMNCHitTest(TWMNCHitTest& AMessage);
  void CMTextChanged(TMessage& AMessage);
};
using THintWindowClass = TClassOf<THintWindow>;

// --- the application -----------------------------------------------------------------------------------

using TExceptionEvent = TMethodEvent<TObject*, Exception*>;
using TIdleEvent = TMethodEvent<TObject*, bool&>;
using TMessageEvent = TMethodEvent<MSG&, bool&>;
using TWindowHook = TDelegate<bool(TMessage&)>;
// A help request (a HELP_ command and its data); clearing ACallHelp keeps the request from the
// help system. The answer is whether help was shown.
using THelpEvent = TDelegate<bool(WORD /*ACommand*/, LONG_PTR /*AData*/, bool& /*ACallHelp*/)>;
using TProcedure = void (*)();

// The start-up procedure Initialize runs; a unit chains its own by keeping the previous one and
// calling it first.
extern TProcedure InitProc;

// A unit's link in that chain. Chain makes AProc the start-up procedure and keeps the one it
// replaced, which AProc runs first through CallPrevious, so the units chained earlier start first.
// Unchain, at the unit's finalization, puts the replaced procedure back: a program started again in
// the same process then finds each procedure in the chain once.
class TInitProcLink {
public:
  void Chain(TProcedure AProc);
  void CallPrevious() const;
  void Unchain();

private:
  TProcedure FProc = nullptr;
  TProcedure FPrevious = nullptr;
};

class TApplication : public TComponent {
  KX_CLASS(TApplication, TComponent)
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  // Creates a form of class T owned by the application; the reference is set before the form's
  // create event runs. The first form created becomes the main form.
  template <class T> void CreateForm(T*& AReference);
  void CreateForm(TCustomFormClass AClass, TCustomForm** AReference);
  void Run();
  void Terminate();
  bool GetTerminated() const { return FTerminated; }
  void ProcessMessages();
  void HandleMessage();
  bool ProcessMessage(MSG& AMsg);
  void Idle(const MSG& AMsg);
  // Every visible, enabled form updates its actions.
  void DoActionIdle();

  void HandleException(TObject* ASender);
  void ShowException(Exception* AException);
  int MessageBox(const String& AText, const String& ACaption, UINT AFlags = 0);

  HWND GetHandle();
  // Whether the application window exists; GetHandle makes it on first use.
  bool HandleAllocated() const { return FHandle != nullptr; }
  TCustomForm* GetMainForm() const { return FMainForm; }
  HWND GetMainFormHandle();
  String GetTitle() const;
  void SetTitle(const String& AValue);
  bool GetActive() const { return FActive; }
  int GetModalLevel() const { return FModalLevel; }
  void ModalStarted();
  void ModalFinished();
  void HookMainWindow(const TWindowHook& AHook);
  void UnhookMainWindow(const TWindowHook& AHook);
  bool GetUpdateFormatSettings() const { return FUpdateFormatSettings; }
  void SetUpdateFormatSettings(bool AValue) { FUpdateFormatSettings = AValue; }
  bool GetShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool AValue) { FShowMainForm = AValue; }
  bool GetMainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool AValue) { FMainFormOnTaskBar = AValue; }
  void BringToFront();
  void Minimize() {}
  void Restore() {}
  // Help goes to OnHelp first; the platform has no help viewer, so nothing shows without a
  // handler that answers True.
  bool HelpCommand(WORD ACommand, LONG_PTR AData);
  bool HelpContext(int AContext) { return HelpCommand(HELP_CONTEXT, AContext); }
  const THelpEvent& GetOnHelp() const { return FOnHelp; }
  void SetOnHelp(const THelpEvent& AValue) { FOnHelp = AValue; }

  // Hints.
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool AValue);
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue);
  TColor GetHintColor() const { return FHintColor; }
  void SetHintColor(TColor AValue) { FHintColor = AValue; }
  int GetHintPause() const { return FHintPause; }
  void SetHintPause(int AValue) { FHintPause = AValue; }
  int GetHintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int AValue) { FHintShortPause = AValue; }
  int GetHintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int AValue) { FHintHidePause = AValue; }
  bool GetHintShortCuts() const { return FHintShortCuts; }
  void SetHintShortCuts(bool AValue) { FHintShortCuts = AValue; }
  void ActivateHint(TPoint ACursorPos);
  void CancelHint();
  void HideHint();
  void HintMouseMessage(TControl* AControl, TMessage& AMessage);
  THintWindow* GetHintWindow() const { return FHintWindow; }
  TControl* GetHintControl() const { return FHintControl; }
  // The control the mouse is over, as the application last saw it.
  TControl* GetMouseControl() const { return FMouseControl; }
  void DoMouseIdle();

  // OnActionExecute / OnActionUpdate, offered every action a list did not handle.
  bool ExecuteAction(TBasicAction* AAction) override;
  bool UpdateAction(TBasicAction* AAction) override;
  const TActionEvent& GetOnActionExecute() const { return FOnActionExecute; }
  void SetOnActionExecute(const TActionEvent& AValue) { FOnActionExecute = AValue; }
  const TActionEvent& GetOnActionUpdate() const { return FOnActionUpdate; }
  void SetOnActionUpdate(const TActionEvent& AValue) { FOnActionUpdate = AValue; }
  const TExceptionEvent& GetOnException() const { return FOnException; }
  void SetOnException(const TExceptionEvent& AValue) { FOnException = AValue; }
  const TIdleEvent& GetOnIdle() const { return FOnIdle; }
  void SetOnIdle(const TIdleEvent& AValue) { FOnIdle = AValue; }
  const TMessageEvent& GetOnMessage() const { return FOnMessage; }
  void SetOnMessage(const TMessageEvent& AValue) { FOnMessage = AValue; }
  const TNotifyEvent& GetOnHint() const { return FOnHint; }
  void SetOnHint(const TNotifyEvent& AValue) { FOnHint = AValue; }
  const TShowHintEvent& GetOnShowHint() const { return FOnShowHint; }
  void SetOnShowHint(const TShowHintEvent& AValue) { FOnShowHint = AValue; }
  const TNotifyEvent& GetOnActivate() const { return FOnActivate; }
  void SetOnActivate(const TNotifyEvent& AValue) { FOnActivate = AValue; }
  const TNotifyEvent& GetOnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(const TNotifyEvent& AValue) { FOnDeactivate = AValue; }

  // A control being freed stops being the mouse or hint control.
  void ControlDestroyed(TControl* AControl);
  // The form class used for hint windows.
  static THintWindowClass HintWindowClass;

protected:
  void WndProc(TMessage& AMessage);
  bool IsKeyMsg(MSG& AMsg);
  bool IsHintMsg(MSG& AMsg);
  void HintTimerExpired();
  void SetMainForm(TCustomForm* AForm) { FMainForm = AForm; }

private:
  friend class TCustomForm;
  friend struct detail_application_bridge;
  void CreateHandle();
  void StartHintTimer(int AValue, UINT AId);
  void StopHintTimer();
  void SetMouseControl(TControl* AControl);
  template <class T> static void set_reference(TCustomForm* AForm, void* AReference) {
    *static_cast<T**>(AReference) = static_cast<T*>(AForm);
  }

  HWND FHandle = nullptr;
  TCustomForm* FMainForm = nullptr;
  String FTitle;
  bool FTerminated = false;
  bool FActive = true;
  bool FHandleCreated = false;
  bool FShowMainForm = true;
  bool FMainFormOnTaskBar = false;
  bool FUpdateFormatSettings = true;
  int FModalLevel = 0;
  std::vector<TWindowHook> FWindowHooks;
  // Hints.
  bool FShowHint = true;
  String FHint;
  TColor FHintColor = clInfoBk;
  int FHintPause = 500;
  int FHintShortPause = 50;
  int FHintHidePause = 2500;
  bool FHintShortCuts = true;
  bool FHintActive = false;
  UINT FHintTimerId = 0;
  TControl* FHintControl = nullptr;
  THintWindow* FHintWindow = nullptr;
  TRect FHintCursorRect{};
  TControl* FMouseControl = nullptr;

  TExceptionEvent FOnException;
  TActionEvent FOnActionExecute;
  TActionEvent FOnActionUpdate;
  TIdleEvent FOnIdle;
  TMessageEvent FOnMessage;
  TNotifyEvent FOnHint;
  TShowHintEvent FOnShowHint;
  THelpEvent FOnHelp;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnDeactivate;
};

namespace detail {
// Set by CreateForm while a form is being constructed; the form fills the reference in before its
// create event.
struct pending_form_reference {
  void* Reference = nullptr;
  void (*Assign)(TCustomForm*, void*) = nullptr;
};
pending_form_reference& form_reference();
// Tests run many message loops in one process: an application that was ended starts again.
void forget_application_end();
// Whether the application was told to end, which it forgets; keep_application_end tells it again.
bool take_application_end();
void keep_application_end();
} // namespace detail

template <class T> void TApplication::CreateForm(T*& AReference) {
  static_assert(std::is_base_of_v<TCustomForm, T>, "CreateForm makes forms");
  auto& pending = detail::form_reference();
  pending.Reference = &AReference;
  pending.Assign = &set_reference<T>;
  T* form = nullptr;
  try {
    form = NewObject<T>(this);
  } catch (...) {
    pending = {};
    AReference = nullptr;
    throw;
  }
  pending = {};
  AReference = form;
  if (!FMainForm) {
    form->HandleNeeded();
    FMainForm = form;
  }
}

// --- monitors and the screen -------------------------------------------------------------------------------

class TMonitor : public TObject {
  KX_CLASS(TMonitor, TObject)
  TMonitor() = default;
  HMONITOR GetHandle() const { return FHandle; }
  int GetMonitorNum() const { return FMonitorNum; }
  TRect GetBoundsRect() const;
  TRect GetWorkareaRect() const;
  int GetLeft() const { return GetBoundsRect().Left; }
  int GetTop() const { return GetBoundsRect().Top; }
  int GetWidth() const { return GetBoundsRect().Width(); }
  int GetHeight() const { return GetBoundsRect().Height(); }
  bool GetPrimary() const;

private:
  friend class TScreen;
  HMONITOR FHandle = nullptr;
  int FMonitorNum = 0;
};

class TScreen : public TComponent {
  KX_CLASS(TScreen, TComponent)
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  int GetWidth() const;
  int GetHeight() const;
  int GetDesktopLeft() const;
  int GetDesktopTop() const;
  int GetDesktopWidth() const;
  int GetDesktopHeight() const;
  TRect GetDesktopRect() const;
  TRect GetWorkAreaRect() const;
  int GetWorkAreaLeft() const { return GetWorkAreaRect().Left; }
  int GetWorkAreaTop() const { return GetWorkAreaRect().Top; }
  int GetWorkAreaWidth() const { return GetWorkAreaRect().Width(); }
  int GetWorkAreaHeight() const { return GetWorkAreaRect().Height(); }
  int GetPixelsPerInch() const { return FPixelsPerInch; }

  int GetMonitorCount();
  TMonitor* GetMonitor(int AIndex);
  TMonitor* GetPrimaryMonitor();
  TMonitor* MonitorFromPoint(TPoint APoint, TDefaultMonitor AFallback = dmPrimary);
  TMonitor* MonitorFromWindow(HWND AWnd, TDefaultMonitor AFallback = dmPrimary);
  TMonitor* MonitorFromRect(const TRect& ARect, TDefaultMonitor AFallback = dmPrimary);

  int GetFormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* GetForm(int AIndex) const { return FForms.at(static_cast<std::size_t>(AIndex)); }
  int GetCustomFormCount() const { return GetFormCount(); }
  TCustomForm* GetCustomForm(int AIndex) const { return GetForm(AIndex); }
  TCustomForm* GetActiveForm() const { return FActiveForm; }
  TCustomForm* GetActiveCustomForm() const { return FActiveForm; }
  TWinControl* GetActiveControl() const { return FActiveControl; }

  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor AValue);
  HCURSOR GetCursors(int AIndex) const;
  void SetCursors(int AIndex, HCURSOR AValue);
  // The drag machinery's cursor, shown while a drag is on.
  void SetDragCursor(TCursor AValue);

  TStrings* GetFonts();
  TFont* GetHintFont() { return SystemFont(FHintFont); }
  void SetHintFont(TFont* AValue) { GetHintFont()->Assign(AValue); }
  TFont* GetMenuFont() { return SystemFont(FMenuFont); }
  void SetMenuFont(TFont* AValue) { GetMenuFont()->Assign(AValue); }
  TFont* GetIconFont() { return SystemFont(FIconFont); }
  void SetIconFont(TFont* AValue) { GetIconFont()->Assign(AValue); }
  TFont* GetCaptionFont() { return SystemFont(FCaptionFont); }
  // Reads the system fonts again (after a settings change).
  void ResetFonts();

  const TNotifyEvent& GetOnActiveFormChange() const { return FOnActiveFormChange; }
  void SetOnActiveFormChange(const TNotifyEvent& AValue) { FOnActiveFormChange = AValue; }
  const TNotifyEvent& GetOnActiveControlChange() const { return FOnActiveControlChange; }
  void SetOnActiveControlChange(const TNotifyEvent& AValue) { FOnActiveControlChange = AValue; }

private:
  friend class TCustomForm;
  void AddForm(TCustomForm* AForm);
  void RemoveForm(TCustomForm* AForm);
  void SetActiveForm(TCustomForm* AForm);
  void SetActiveControl(TWinControl* AControl);
  void GetMonitors();
  void LoadDefaultCursors() const;
  // The system fonts are made on first use, when the drawing layer is surely ready.
  TFont* SystemFont(TFont*& AFont);

  std::vector<TCustomForm*> FForms;
  std::vector<TMonitor*> FMonitors;
  TCustomForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDefault;
  mutable std::vector<std::pair<int, HCURSOR>> FCursorList;
  mutable bool FCursorsLoaded = false;
  TStringList* FFonts = nullptr;
  TFont* FHintFont = nullptr;
  TFont* FMenuFont = nullptr;
  TFont* FIconFont = nullptr;
  TFont* FCaptionFont = nullptr;
  int FPixelsPerInch = 96;
  TNotifyEvent FOnActiveFormChange;
  TNotifyEvent FOnActiveControlChange;
};

extern TApplication* Application;
extern TScreen* Screen;

// The framework's finalization of the forms: what the application owns is destroyed, the form
// created last first. A program calls it once its message loop has ended.
void DoneApplication();
