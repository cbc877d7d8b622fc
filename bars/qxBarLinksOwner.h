#pragma once
// What owns a list of item links: a toolbar, a pop-up menu, a sub-item or an internal sub-menu.

#include "platform/framework/Component.h"
#include "platform/framework/Interfaces.h"
#include "platform/framework/Types.h"

class TCanvas;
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

// What a menu window shows about the owner of its links (a pop-up menu, a sub-item): the width of
// its side bar, which it asks the owner to paint.
class IqxBarSubMenuOwner {
  KX_INTERFACE(IqxBarSubMenuOwner, "{77364C59-4387-4583-A688-B55E26D4A96E}")
  virtual int GetBarSize() const = 0;
  virtual void DoPaintBar(TCanvas* ACanvas, const TRect& ARect) = 0;

protected:
  virtual ~IqxBarSubMenuOwner() = default;
};
