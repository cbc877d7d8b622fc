#pragma once
// Items that open a menu of their own links instead of being clicked.

#include <memory>

#include "bars/qxBarButton.h"
#include "bars/qxBarLinksOwner.h"

class TqxBar;
class TqxBarItemOptions;

// Whether the menu of AMenu may hold AItem: what the item allows in menus, and no item whose own
// links lead back to AMenu ("You cannot create recursive menus").
bool qxBarMenuCanContainItem(IqxBarLinksOwner* AMenu, TqxBarItem* AItem, String& AErrorText);

class TCustomqxBarSubItem : public TqxBarButtonLikeItem, public IqxBarLinksOwner, public IqxBarSubMenuOwner {
  KX_CLASS(TCustomqxBarSubItem, TqxBarButtonLikeItem)
  explicit TCustomqxBarSubItem(TComponent* AOwner);
  ~TCustomqxBarSubItem() override;
  bool AcceptsClick() override { return false; }

  TqxBarItemLinks* GetItemLinks() const { return FItemLinks.get(); }
  void SetItemLinks(TqxBarItemLinks* AValue);
  // The item options of the links.
  TqxBarItemOptions* GetItemOptions() const;
  void SetItemOptions(TqxBarItemOptions* AValue);
  // Paints the band of the item's menu.
  const TqxBarPaintSubMenuBarEvent& GetOnPaintBar() const { return FOnPaintBar; }
  void SetOnPaintBar(const TqxBarPaintSubMenuBarEvent& AValue) { FOnPaintBar = AValue; }
  // The band of the item's menu.
  int GetBarSize() const override { return FBarSize; }
  void DoPaintBar(TCanvas* ACanvas, const TRect& ARect) override {
    if (FOnPaintBar) FOnPaintBar(this, ACanvas, ARect);
  }
  // Negative sizes become 0.
  void SetBarSize(int AValue) { FBarSize = AValue < 0 ? 0 : AValue; }
  bool GetDetachable() const { return FDetachable; }
  void SetDetachable(bool AValue) { FDetachable = AValue; }
  // The bar the item's menu turns into when it is torn off; nil when none.
  TqxBar* GetDetachingBar() const { return FDetachingBar; }
  // The index of that bar among the manager's bars, -1 for none.
  int GetDetachingBarIndex() const;
  // An index outside the manager's bars means none. While loading, the index waits for the bars.
  void SetDetachingBar(int AValue);
protected:
  // The sub-menu's links follow the item to its manager.
  void BarManagerChanged() override;

public:
  // The detaching bar going resets it to none.
  void BarNotification(TOperation AOperation, TqxBar* ABar) override;
  // "SubItem_" and the item's name after APrefix.
  String GetStoreSectionSuffix(const String& APrefix) override { return APrefix + u"SubItem_" + GetName(); }
  // Fired as the user starts to tear the menu off.
  const TNotifyEvent& GetOnDetaching() const { return FOnDetaching; }
  void SetOnDetaching(const TNotifyEvent& AValue) { FOnDetaching = AValue; }
  void DoDetaching() {
    if (FOnDetaching) FOnDetaching(this);
  }
  bool GetIsInternal() const { return FIsInternal; }
  // The links learn it too.
  void SetIsInternal(bool AValue);
  // Fired as the item's menu opens, and after it closed.
  const TNotifyEvent& GetOnPopup() const { return FOnPopup; }
  void SetOnPopup(const TNotifyEvent& AValue) { FOnPopup = AValue; }
  const TNotifyEvent& GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(const TNotifyEvent& AValue) { FOnCloseUp = AValue; }
  void DoPopup() {
    if (FOnPopup) FOnPopup(this);
  }
  void DoCloseUp() {
    if (FOnCloseUp) FOnCloseUp(this);
  }

  // At design time its links may join button groups too.
  TqxBarCustomizationActions GetAllowedCustomizationActions() override;
  // Opens the item's menu from its first link shown on a visible bar.
  void DropDown(bool AByMouse) { DropDownFromFirstLink(AByMouse); }

  TqxBarItemLinks* OwnedItemLinks() override { return FItemLinks.get(); }
  // IqxBarLinksOwner: what a menu may hold, and no item whose own links lead back here.
  bool CanContainItem(TqxBarItem* AItem, String& AErrorText) override;
  // A menu window owned by the manager.
  TCustomqxBarControl* CreateBarControl() override;
  TComponent* GetInstance() override { return this; }
  TqxBarItemLinks* OwnerItemLinks() override { return FItemLinks.get(); }

protected:
  void Loaded() override;

  std::unique_ptr<TqxBarItemLinks> FItemLinks;

private:
  int FBarSize = 0;
  bool FDetachable = false;
  TqxBar* FDetachingBar = nullptr;
  int FLoadedDetachingBar = -1;
  bool FIsInternal = false;
  TNotifyEvent FOnCloseUp;
  TNotifyEvent FOnDetaching;
  TNotifyEvent FOnPopup;
  TqxBarPaintSubMenuBarEvent FOnPaintBar;
};

class TqxBarSubItem : public TCustomqxBarSubItem {
  KX_CLASS(TqxBarSubItem, TCustomqxBarSubItem)
  explicit TqxBarSubItem(TComponent* AOwner) : TCustomqxBarSubItem(AOwner) {}
  String GetDefaultCaption() const override;
  // Sub-menus merge with sub-menus.
  bool CanMergeWith(TqxBarItem* AItem) override;
  bool GetAllowCustomizing() const { return FAllowCustomizing; }
  void SetAllowCustomizing(bool AValue) { FAllowCustomizing = AValue; }

private:
  bool FAllowCustomizing = true;
};
