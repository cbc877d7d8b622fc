#pragma once
// The process-wide keyboard navigation of the bars: whether navigation mode is on, which object
// the keyboard selected (an accessibility helper) and its parent, the wait for key tips after Alt
// or F10, and the key tips being shown with the letters typed so far. The input hooks ask it which
// keys it needs and hand them to it; window items hand it Tab.

#include "bars/qxBarAccessibilityHelper.h"
#include "platform/framework/TypInfo.h"

class TCustomqxBarControl;
class TkxTimer;
class TqxBarManager;

// The key tips shown: the container whose tips they are, its tips, and the letters typed so far
// (upper case).
struct TqxBarKeyTipsShowingState {
  TInterfaceRef<IqxBarAccessibilityHelper> ActiveContainer;
  TqxBarKeyTipDataList KeyTipsData;
  String TypingString;
};

class TqxBarNavigationController : public TObject {
  KX_CLASS(TqxBarNavigationController, TObject)
  TqxBarNavigationController() = default;
  ~TqxBarNavigationController() override;

  bool GetNavigationMode() const { return FNavigationMode; }
  void ClearNavigationMode() { FNavigationMode = false; }
  // Selects the default object of the manager's main menu and turns navigation on.
  virtual void SelectDefaultObject(TqxBarManager* AManager);
  void SelectDefaultObject(IqxBarAccessibilityHelper* ARootObject);

  // --- key tips ------------------------------------------------------------------------------
  // Starts the 500 ms wait after which, with Alt still held alone, the root's key tips show.
  // Raises for a nil root and for another root while already waiting.
  void BeginKeyTipsWaiting(IqxBarAccessibilityHelper* ARootObject);
  void EndKeyTipsWaiting(bool AShowKeyTipWindows);
  bool IsKeyTipsWaiting() const { return static_cast<bool>(FKeyTipsWaitingRootObject); }
  bool IsKeyTipsKey(WORD AKey, TShiftState AShift);
  bool GetKeyTipsHandlingMode() const { return static_cast<bool>(FKeyTipsShowingState.ActiveContainer); }
  const TqxBarKeyTipsShowingState& GetKeyTipsShowingState() const { return FKeyTipsShowingState; }
  void SetKeyTipsShowingState(IqxBarAccessibilityHelper* AActiveKeyTipContainer,
                              const String& AKeyTipsTypingString);
  void StopKeyTips();

  // --- selection -----------------------------------------------------------------------------
  void ChangeSelectedObject(bool ASetFocus, IqxBarAccessibilityHelper* ANewSelectedObject,
                            IqxBarAccessibilityHelper* APrevSelectedObject);
  // Nil objects stand for the selected object and its parent.
  void HandleKey(WORD AKey, TShiftState AShift, IqxBarAccessibilityHelper* ASelectedObject = nullptr,
                 IqxBarAccessibilityHelper* ASelectedObjectParent = nullptr);
  bool IsNavigationBarControl(TCustomqxBarControl* ABarControl);
  static bool IsNavigationKey(WORD AKey);
  bool NeedsKey(WORD AKey, TShiftState AShift);
  void StopKeyboardHandling();
  // A helper whose owner goes is forgotten wherever it is kept.
  void UnassignObject(IqxBarAccessibilityHelper* AObject);
  void UnselectAssignedSelectedObject();
  // A bar that leaves the keyboard (and the menus) takes a selection kept on it or inside it along:
  // no key may be steered to a bar nobody uses any more.
  void BarControlDeactivated(IqxBarAccessibilityHelper* ABarObject);
  // The navigation bar's selected control's helper, else the object selected last.
  IqxBarAccessibilityHelper* GetSelectedObject();
  // The navigation bar's helper, else the parent of the object selected last.
  IqxBarAccessibilityHelper* GetSelectedObjectParent();
  // The active bar when it is accessible and not customizing; without an active bar, the design
  // controller's quick-customize control.
  TCustomqxBarControl* NavigationBarControl();

  // Helpers select and unselect themselves here.
  void AssignSelection(IqxBarAccessibilityHelper* AObject, IqxBarAccessibilityHelper* AParent) {
    FSelectedObject = AObject;
    FSelectedObjectParent = AParent;
  }

protected:
  bool CountsAsMenuKey(WORD AKey);
  bool TryKeyTipKey(WORD AKey, TShiftState AShift, TNotifyEvent& AHandler, bool& AFound);
  void ProcessKeyTipKey(WORD AKey, const TNotifyEvent& AHandler);
  void ShowKeyTips();
  void KeyTipsWaitingTimerHandler(TObject* ASender);
  void FreeWaitingTimer();
  // The window manager of the container shown, nil without one.
  IqxBarKeyTipWindowsManager* ActiveManager();

  bool FHandleKey = false;
  TqxBarKeyTipsShowingState FKeyTipsShowingState;
  TInterfaceRef<IqxBarAccessibilityHelper> FKeyTipsWaitingRootObject;
  TkxTimer* FKeyTipsWaitingTimer = nullptr;
  bool FNavigationMode = false;
  TInterfaceRef<IqxBarAccessibilityHelper> FSelectedObject;
  TInterfaceRef<IqxBarAccessibilityHelper> FSelectedObjectParent;
};

// The one controller; nil only while another one is being put in its place.
TqxBarNavigationController* qxBarNavigationControllerInstance();
// Puts AController in place of the current one (which is freed) and answers nothing; nil brings
// back a controller of the base class.
void qxBarSetNavigationController(TqxBarNavigationController* AController);
// The controller when one exists: nil after the bar unit's finalization (helpers dying late ask).
TqxBarNavigationController* qxBarNavigationControllerIfAny();
