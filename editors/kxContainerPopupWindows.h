#pragma once
// The editors' drop-down windows. A pop-up opens against its owner control, may take the focus
// and run a local modal loop, and closes whenever the operator turns elsewhere: three thread
// hooks, installed by the container unit for the whole run, watch clicks, activation, hidden,
// moved, closed and destroyed windows against the list of pop-ups shown.

#include "controls/kxControlsPopupWindow.h"
#include "editors/kxContainer.h"

class TkxCustomPopupWindow;

// The shown pop-ups, in the order they were shown.
class TkxPopupVisibleController : public TObject {
  KX_CLASS(TkxPopupVisibleController, TObject)
  TkxPopupVisibleController() = default;
  // AItem assigned and not listed.
  void Register(TkxCustomPopupWindow* AItem);
  // AItem listed.
  void UnRegister(TkxCustomPopupWindow* AItem);
  bool IsVisible(TkxCustomPopupWindow* AItem) const;
  bool IsAnyVisible() const { return !FItems.empty(); }
  int GetCount() const { return static_cast<int>(FItems.size()); }
  // Raises EListError "List index out of bounds (%d)" for an index outside the list.
  TkxCustomPopupWindow* GetItem(int AIndex) const;

private:
  std::vector<TkxCustomPopupWindow*> FItems;
};

// Created on first use, freed when the container unit ends.
TkxPopupVisibleController* kxPopupVisibleController();

// What roots a pop-up's windows: the control it belongs to.
class IkxPopupWindowOwner {
  KX_INTERFACE(IkxPopupWindowOwner, "{2A8BBA3B-2C58-4C5C-9F5B-83E4D1B1E9C2}")
  virtual TWinControl* GetOwnerControl() = 0;

protected:
  virtual ~IkxPopupWindowOwner() = default;
};

class TkxCustomPopupWindow : public TkxPopupWindow, public IkxPopupWindowOwner {
  KX_CLASS(TkxCustomPopupWindow, TkxPopupWindow)
  explicit TkxCustomPopupWindow(TWinControl* AOwnerControl);
  ~TkxCustomPopupWindow() override;
  void AfterConstruction() override;

  // Listed as shown, whatever the window's visibility.
  bool IsVisible() const;
  // The owner control's window exists and is visible: the pop-up may show.
  bool IsOwnerControlShown() const;
  bool Focused() override;
  bool CanFocus() override { return GetVisible(); }
  bool HasCapture();
  // Closes through the message queue, then gives the owner control the focus back.
  void ClosePopup();
  void CloseUp() override;
  // Pops up with no control to focus.
  void Popup() override;
  // Nothing while shown or while the owner control's window is missing or hidden.
  virtual void Popup(TWinControl* AFocusedControl);
  void LockDeactivate(bool ALock) { FDeactivateLockCount += ALock ? 1 : -1; }
  // The pop-up's own shortcuts first, then those of the owner control's form.
  bool IsShortCut(TWMKey& AMessage) override;
  // The form's, with the activation messages locked.
  bool SetFocusedControl(TWinControl* AControl) override;
  TRect GetOwnerScreenBounds() override;
  virtual bool AcceptsSysKey(WORD AKey);
  virtual bool HandleOwnerMouseDown(HWND AWnd, UINT AMsg, const TPoint& P, TShiftState AShift);

  TWinControl* GetOwnerControl() override { return FOwnerControl; }
  bool GetCaptureFocus() const { return FCaptureFocus; }
  void SetCaptureFocus(bool AValue);
  bool GetIsTopMost() const { return FIsTopMost; }
  void SetIsTopMost(bool AValue);
  bool GetModalMode() const { return FModalMode; }
  void SetModalMode(bool AValue) { FModalMode = AValue; }
  bool GetTerminateOnDestroy() const { return FTerminateOnDestroy; }
  void SetTerminateOnDestroy(bool AValue) { FTerminateOnDestroy = AValue; }
  // Read and cleared.
  bool JustClosed() { return std::exchange(FJustClosed, false); }
  TWinControl* GetFocusedControl() const { return FFocusedControl; }
  // The writer of FocusedControl: the control the show message focuses (the form's
  // SetFocusedControl is another thing).
  void SetPopupFocusedControl(TWinControl* AValue) { FFocusedControl = AValue; }
  bool IsDeactivateLocked() const { return FDeactivateLockCount > 0; }
  TkxContainerStyle* GetStyle() const { return FStyle; }
  TkxContainerViewInfo* GetViewInfo() const { return FViewInfo; }

  const TNotifyEvent& GetOnClosed() const { return FOnClosed; }
  void SetOnClosed(const TNotifyEvent& AValue) { FOnClosed = AValue; }
  const TNotifyEvent& GetOnClosing() const { return FOnClosing; }
  void SetOnClosing(const TNotifyEvent& AValue) { FOnClosing = AValue; }
  const TNotifyEvent& GetOnShowed() const { return FOnShowed; }
  void SetOnShowed(const TNotifyEvent& AValue) { FOnShowed = AValue; }
  const TNotifyEvent& GetOnShowing() const { return FOnShowing; }
  void SetOnShowing(const TNotifyEvent& AValue) { FOnShowing = AValue; }

protected:
  virtual bool AdjustsToWorkArea() { return false; }
  virtual void NotifyClosed() { InvokeEvent(FOnClosed, this); }
  virtual void NotifyClosing() { InvokeEvent(FOnClosing, this); }
  virtual void NotifyShowed() { InvokeEvent(FOnShowed, this); }
  virtual void NotifyShowing() { InvokeEvent(FOnShowing, this); }
  virtual bool ErasesBackground() { return false; }
  virtual void ModalCloseUp() { CloseUp(); }
  virtual void HandleStyleChange(TObject*) {}
  virtual void CorrectBoundsWithDesktopWorkArea(TPoint& APosition);
  virtual TkxContainerStyleClass GetStyleClass() const;
  virtual TkxContainerViewInfoClass GetViewInfoClass() const;
  virtual void NotifyMouseEnter(TControl*) {}
  virtual void NotifyMouseLeave(TControl*) {}
  // Runs before the position is computed.
  virtual void BeforePositioning() {}

  void Deactivate() override;
  void Paint() override;
  void AdjustClientRect(TRect& ARect) override;
  void CreateParams(TCreateParams& AParams) override;
  void CreateHandle() override;
  void CreateWnd() override;

  void WMWindowPosChanging(TWMWindowPosChanging& AMessage);
  void WMEraseBkgnd(TMessage& AMessage);
  void WMActivateApp(TMessage& AMessage);
  void WMKeyDown(TWMKey& AMessage);
  void CMMouseEnter(TMessage& AMessage);
  void CMMouseLeave(TMessage& AMessage);
  void CMFocusChanged(TMessage& AMessage);
  void HandleClosePopup(TMessage& AMessage);
  void HandleRepeatPopup(TMessage& AMessage);

private:
  // Closed and shown again so that a new window parameter takes effect.
  void Reshow();

  bool FCaptureFocus = true;
  int FDeactivateLockCount = 0;
  bool FDeactivation = false;
  TWinControl* FFocusedControl = nullptr;
  bool FIsPopup = false;
  bool FIsTopMost = false;
  bool FJustClosed = false;
  bool FModalMode = true;
  bool FTerminateOnDestroy = false;
  TWinControl* FOwnerControl = nullptr;
  TNotifyEvent FOnClosed, FOnClosing, FOnShowed, FOnShowing;
  TkxContainerStyle* FStyle = nullptr;
  TkxContainerViewInfo* FViewInfo = nullptr;

  friend struct TkxPopupHooks;
};

// The messages a pop-up answers: close (and refocus the owner), and pop up again.
constexpr UINT kxClosePopupMessage = 0x807D;
constexpr UINT kxRepeatPopupMessage = 0x807E;

// The control has a handle and AWnd is it, or with ACheckChildren one related to it.
bool kxWindowBelongsToControl(TWinControl* AControl, HWND AWnd, bool ACheckChildren);
// AWnd is AParentWnd or its child, also through the owner controls of the pop-ups that root it.
bool kxIsRelatedWindow(HWND AParentWnd, HWND AWnd);
bool kxIsRelatedToControl(TWinControl* AControl, HWND AWnd);
// AWnd lies in the control's parent form, or in the window that embeds a parentless form.
bool kxIsWindowOfFormRelated(TWinControl* AControl, HWND AWnd);
bool kxIsMouseDownMessage(UINT AMsg);
// The framework's activate and deactivate messages.
void kxLockActivationMessages(bool ALock);

namespace detail {
// The container unit's start and end.
void install_popup_hooks();
void remove_popup_hooks();
} // namespace detail
