#pragma once
// The base of every bar window (toolbar, menu bar, drop-down and pop-up menu): it shows the item
// controls of one link list.

#include "platform/framework/Controls.h"

class TqxBarItemLink;
class TqxBarItemLinks;
class TqxBarItemControl;
class TqxBarManager;

class TCustomqxBarControl : public TCustomControl {
  KX_CLASS(TCustomqxBarControl, TCustomControl)
  using TCreateArgs = std::tuple<TComponent*>;
  explicit TCustomqxBarControl(TComponent* AOwner);
  ~TCustomqxBarControl() override;

  TqxBarManager* GetBarManager() const { return FBarManager; }
  void SetBarManager(TqxBarManager* AValue) { FBarManager = AValue; }
  TqxBarItemLinks* GetItemLinks() const { return FItemLinks; }
  virtual void SetItemLinks(TqxBarItemLinks* AValue) { FItemLinks = AValue; }
  TCustomqxBarControl* GetParentBar() const { return FParentBar; }
  void SetParentBar(TCustomqxBarControl* AValue) { FParentBar = AValue; }
  TqxBarItemLink* GetSelectedLink() const { return FSelectedLink; }
  void SetSelectedLink(TqxBarItemLink* AValue) { FSelectedLink = AValue; }
  TqxBarItemLink* GetPrevTrackedLink() const { return FPrevTrackedLink; }
  void SetPrevTrackedLink(TqxBarItemLink* AValue) { FPrevTrackedLink = AValue; }
  bool IsDestroying() const { return GetComponentState().Contains(csDestroying); }
  virtual bool IsVertical() { return false; }
  // Menus show a separator line where a link begins a group; some bars show none.
  virtual bool ShowsGroupSeparators() { return true; }
  // A link entered or left the shown recent items.
  virtual void RecentItemsChanged() {}
  virtual void RepaintBar();
  // Closes the menus of the chain this bar belongs to; AReason says why (1: a click elsewhere).
  virtual void HideAll(int AReason);
  // The mouse moved over one of the bar's child windows (AClientPoint in the bar's coordinates).
  void MouseMoveOverChild(const TPoint& AClientPoint) {
    MouseMove(KeyboardStateToShiftState(), AClientPoint.X, AClientPoint.Y);
  }
  // The bar is this one or lies on its chain of parent bars.
  bool IsInActiveChain(HWND AWnd);

private:
  TqxBarManager* FBarManager = nullptr;
  TqxBarItemLinks* FItemLinks = nullptr;
  TCustomqxBarControl* FParentBar = nullptr;
  TqxBarItemLink* FSelectedLink = nullptr;
  TqxBarItemLink* FPrevTrackedLink = nullptr;
};
using TCustomqxBarControlClass = TClassOf<TCustomqxBarControl>;

// The bar window that has the keyboard and the mouse while a menu or toolbar is in use; nil when
// none.
TCustomqxBarControl* qxBarGetActiveBarControl();
void qxBarSetActiveBarControl(TCustomqxBarControl* AValue);
