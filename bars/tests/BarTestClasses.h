#pragma once
// Small stand-ins for the item, item control, bar window and links owner classes, made and
// registered the way the real ones are, so that links, lists and the input hooks can be driven
// before those classes exist.

#include <memory>
#include <vector>

#include "bars/qxBarControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarLinksOwner.h"

// An item whose links get controls; Selectable decides whether the controls can be selected.
class TTestBarItem : public TqxBarItem {
  KX_CLASS(TTestBarItem, TqxBarItem)
  using TqxBarItem::TqxBarItem;
  TqxBarItemControlClass GetControlClass(bool) override;
  bool Selectable = true;
  bool KeepsMenusOpen = false;
};

class TTestBarItemControl : public TqxBarItemControl {
  KX_CLASS(TTestBarItemControl, TqxBarItemControl)
  using TqxBarItemControl::TqxBarItemControl;
  bool CanSelect() override;
  bool ClosesMenuOnClick() override;
  void CaptionChanged() override { ++CaptionChanges; }
  void WidthChanged() override { ++WidthChanges; }
  int CaptionChanges = 0;
  int WidthChanges = 0;
};

// A bar window that records the keys sent to it.
class TTestBarControl : public TCustomqxBarControl {
  KX_CLASS(TTestBarControl, TCustomqxBarControl)
  using TCustomqxBarControl::TCustomqxBarControl;
  void RecentItemsChanged() override { ++RecentChanges; }
  // Escape closes the menu; a click elsewhere closes it and may take a window with it.
  void HideAll(TqxBarCloseUpReason AReason) override;
  void DrawNonClient(HDC, const TRect&, bool, TColor, HBRUSH) override {}
  TqxBarKind Kind() override { return bkBarControl; }
  int RecentChanges = 0;
  std::vector<int> HideAllReasons;
  std::vector<TPoint> MouseMoves;
  TControl* FreedOnHideAll = nullptr;
  std::vector<std::pair<UINT, WPARAM>> Keys;

protected:
  void WndProc(TMessage& AMessage) override;
  void MouseMove(TShiftState, int X, int Y) override { MouseMoves.emplace_back(X, Y); }
  TCustomqxBarControlViewInfoClass GetViewInfoClass() override {
    return TCustomqxBarControlViewInfo::StaticClass();
  }
  int GetBeginGroupSize() override { return 0; }
  void InvalidateItemControl(TqxBarItemControl*) override {}
};

// Owns a link list of the menu kind (or the toolbar kind) and refuses one item.
class TTestLinksOwner : public TComponent, public IqxBarLinksOwner {
  KX_CLASS(TTestLinksOwner, TComponent)
  TTestLinksOwner(TComponent* AOwner, TqxBarManager* AManager, bool AToolbar = false);
  ~TTestLinksOwner() override;
  bool CanContainItem(TqxBarItem* AItem, String& AErrorText) override;
  TCustomqxBarControl* CreateBarControl() override;
  TComponent* GetInstance() override { return this; }
  TqxBarItemLinks* OwnerItemLinks() override { return Links.get(); }

  std::unique_ptr<TqxBarItemLinks> Links;
  TqxBarItem* Refused = nullptr;
  TWinControl* BarParent = nullptr;
};

// An item with links of its own, as a sub-menu item has.
class TTestSubItem : public TTestBarItem, public IqxBarLinksOwner {
  KX_CLASS(TTestSubItem, TTestBarItem)
  explicit TTestSubItem(TComponent* AOwner);
  ~TTestSubItem() override;
  bool CanContainItem(TqxBarItem*, String&) override { return true; }
  TCustomqxBarControl* CreateBarControl() override { return nullptr; }
  TComponent* GetInstance() override { return this; }
  TqxBarItemLinks* OwnerItemLinks() override { return Links.get(); }
  TqxBarItemLinks* OwnedItemLinks() override { return Links.get(); }
  std::unique_ptr<TqxBarItemLinks> Links;
};
