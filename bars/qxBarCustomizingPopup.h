#pragma once
// The menus the design controller opens for itself: a menu window with its own links (internal
// sub-menu), the customizing popup of a link, and the list of toolbars to show or hide.

#include <memory>

#include "bars/qxBarLinksOwner.h"
#include "bars/qxBarSubMenuControl.h"

// A menu window that owns its links; it never customizes, and the design environment's menus
// opened from it are internal too.
class TqxBarInternalSubMenuControl : public TqxBarSubMenuControl, public IqxBarLinksOwner {
  KX_CLASS(TqxBarInternalSubMenuControl, TqxBarSubMenuControl)
  explicit TqxBarInternalSubMenuControl(TComponent* AOwner);
  ~TqxBarInternalSubMenuControl() override;
  bool IsCustomizing() override { return false; }
  bool IsInternal() override { return true; }

  bool CanContainItem(TqxBarItem*, String&) override { return true; }
  TCustomqxBarControl* CreateBarControl() override { return this; }
  TComponent* GetInstance() override { return this; }
  TqxBarItemLinks* OwnerItemLinks() override { return FOwnItemLinks; }
  // The menu's own links go with it.
  bool AnnounceRemoval() override;

private:
  TqxBarItemLinks* FOwnItemLinks = nullptr;
};

// Opens at once, without an animation.
class TqxBarCustomizingPopup : public TqxBarInternalSubMenuControl {
  KX_CLASS(TqxBarCustomizingPopup, TqxBarInternalSubMenuControl)
  explicit TqxBarCustomizingPopup(TComponent* AOwner);
  // The manager's OnShowCustomizingPopup, with the popup's links.
  void DoShowCustomizingPopup();
};

class TqxBarToolbarsPopup : public TqxBarInternalSubMenuControl {
  KX_CLASS(TqxBarToolbarsPopup, TqxBarInternalSubMenuControl)
  using TqxBarInternalSubMenuControl::TqxBarInternalSubMenuControl;
};
