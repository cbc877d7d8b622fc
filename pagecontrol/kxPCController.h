#pragma once
// What lies under the mouse of a tab control, and the controller that turns its mouse, wheel and
// keys into tab selection, focus and tracking moves, button clicks and navigator scrolling.

#include "controls/qxCustomHintHelper.h"
#include "pagecontrol/kxPC.h"
#include "pagecontrol/kxPCDragAndDrop.h"

class TkxCustomTabControlController;
class TkxPCCustomElementViewInfo;
class TkxPCCustomTabButtonViewInfo;
class TkxPCCustomGoDialog;
class TkxTabViewInfo;
class TkxTimer;

class TkxCustomTabControlHitTest : public TObject {
  KX_CLASS(TkxCustomTabControlHitTest, TObject)
  explicit TkxCustomTabControlHitTest(TkxCustomTabControlController* AController) : FController(AController) {}

  void Clear();
  // Stores the shift and the point and asks the layout what lies there.
  void Update(TShiftState AShift, const TPoint& P);
  void Recalculate();
  void SetHitFlag(int AIndex, bool AValue);

  bool HitAtNavigatorButton() const { return GetBit(1); }
  bool HitAtTab() const { return GetBit(2); }
  bool HitAtTabCloseButton() const { return GetBit(3); }
  bool HitAtTabButton() const { return GetBit(3) || GetBit(4); }
  bool HitAtHeaderButton() const { return GetBit(1) || GetBit(5); }
  TObject* GetHitObject() const { return FHitObject; }
  TPoint GetHitPoint() const { return FHitPoint; }
  TkxTabViewInfo* GetHitTab() const { return FHitTab; }
  TShiftState GetShift() const { return FShift; }

  TkxCustomTabControlController* FController;
  TObject* FHitObject = nullptr;
  uint64_t FFlags = 0;
  TPoint FHitPoint;
  TkxTabViewInfo* FHitTab = nullptr;
  TShiftState FShift;

private:
  bool GetBit(int AIndex) const { return (FFlags >> AIndex) & 1u; }
};

// Shows element hints at the cursor, below it.
class TkxCustomTabControlHintHelper : public TkxCustomHintHelper {
  KX_CLASS(TkxCustomTabControlHintHelper, TkxCustomHintHelper)
  explicit TkxCustomTabControlHintHelper(TkxCustomTabControlController* AController) : FController(AController) {}

protected:
  void ExpandTextRectToWindow(TRect& R) override;
  TWinControl* HostControl() override;

  TkxCustomTabControlController* FController;
};

class TkxCustomTabControlController : public TkxIUnknownObject {
  KX_CLASS(TkxCustomTabControlController, TkxIUnknownObject)
  explicit TkxCustomTabControlController(TObject* AOwner);
  ~TkxCustomTabControlController() override;

  virtual void UpdateHint();
  virtual bool MouseWheelDown(TShiftState AShift, const TPoint& P);
  virtual bool MouseWheelUp(TShiftState AShift, const TPoint& P);
  virtual void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y);
  virtual void MouseLeave();
  virtual void MouseMove(TShiftState AShift, int X, int Y);
  virtual void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y);
  virtual void FocusChanged();
  virtual bool DialogChar(WORD AKey);
  virtual bool KeyDown(WORD& AKey, TShiftState AShift);
  virtual void DoTabClick(int ATabVisibleIndex, TShiftState AShift);
  // The common road of clicks, keys and the go-to menu.
  virtual void TabClick(int ATabVisibleIndex, TShiftState AShift);
  virtual void TabDown(int ATabVisibleIndex, TShiftState AShift);
  virtual void TabUp(int ATabVisibleIndex, TShiftState AShift);
  virtual void HandleTabButtonPress(TkxPCCustomTabButtonViewInfo* AButtonViewInfo);
  virtual TkxTabControlDragAndDropObjectClass DragObjectClass();
  // With AllowTabDragDrop, a press on a tab but not on its buttons starts a drag of that tab.
  virtual bool StartDragAndDrop(const TPoint& P);
  virtual void PopupGoDialog();
  virtual TPoint ClientToScreen(const TPoint& P);
  // (-1, -1) while the control has no window.
  virtual TPoint CursorPosition();
  virtual TPoint ScreenToClient(const TPoint& P);
  virtual void HandleGoDialogClick(int ATabVisibleIndex);
  virtual HWND OwnerWindowHandle();

  // Forgets an element whose hint shows.
  void NotifyElementDestroying(TObject* AElement);
  // Clicks an arrow as often as the delta says, and no more once it is disabled.
  void ScrollTabs(int ADelta);
  void NavigatorButtonClick(TkxPCNavigatorButton AButton);
  // Opens the go-to menu under its button and waits for it to close.
  void ShowGoDialog();
  TkxCustomTabControlHitTest* GetHitTest() const { return FHitTest; }
  bool IsGoDialogShowing() const { return FIsGoDialogShowing; }
  TkxPCCustomGoDialog* GetGoDialog() const { return FGoDialog; }
  TkxTimer* GetTimer() const { return FTimer; }
  TkxCustomTabControlHintHelper* GetHintHelper() const { return FHintHelper; }
  IkxTabControl* GetIControl() const { return FIControl; }

  TkxCustomTabControlViewInfo* GetViewInfo() const;

protected:
  bool IsTabsVisible() const;
  void ClickTab(int ATabVisibleIndex, TShiftState AShift, bool ASelect);
  void GoDialogClosed(int ATabVisibleIndex);
  void StartNavigatorTimer();
  void StopNavigatorTimer();
  void NavigatorTimerHandler(TObject* ASender);

  TkxCustomTabControlHintHelper* FHintHelper;
  TObject* FHintObject = nullptr;
  TkxCustomTabControlHitTest* FHitTest;
  IkxTabControl* FIControl;
  TObject* FOwner;
  TkxTimer* FTimer = nullptr;
  int FMouseDownTabVisibleIndex = -1;
  TkxPCCustomGoDialog* FGoDialog = nullptr;
  bool FIsGoDialogShowing = false;
  bool FGoDialogJustClosed = false;
};
