#pragma once
// What owns a list of item links: a toolbar, a pop-up menu, a sub-item or an internal sub-menu.

#include "platform/framework/Component.h"
#include "platform/framework/Interfaces.h"

class TqxBarItem;
class TqxBarItemLinks;
class TCustomqxBarControl;

class IqxBarLinksOwner {
  KX_INTERFACE(IqxBarLinksOwner, "{295D3462-DFE1-410D-A6D5-C3D81FA36873}")
  // When the owner's links may not hold AItem, AErrorText says why.
  virtual bool CanContainItem(TqxBarItem* AItem, String& AErrorText) = 0;
  // The window (toolbar or menu) that shows the owner's links.
  virtual TCustomqxBarControl* CreateBarControl() = 0;
  virtual TComponent* GetInstance() = 0;
  virtual TqxBarItemLinks* OwnerItemLinks() = 0;

protected:
  virtual ~IqxBarLinksOwner() = default;
};
