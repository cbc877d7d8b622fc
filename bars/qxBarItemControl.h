#pragma once
// The on-screen control of one item link in a bar window. It belongs to the link and lives while
// its bar window shows the link.

#include "foundation/qxCoreClasses.h"
#include "platform/rtl/windef.h"

class TCustomqxBarControl;
class TqxBarItemLink;
class TqxBarItem;

class TqxBarItemControl : public TkxIUnknownObject {
  KX_CLASS(TqxBarItemControl, TkxIUnknownObject)
  using TCreateArgs = std::tuple<TCustomqxBarControl*, TqxBarItemLink*>;
  TqxBarItemControl(TCustomqxBarControl* AParent, TqxBarItemLink* AItemLink)
      : FParent(AParent), FItemLink(AItemLink) {}

  TCustomqxBarControl* GetParent() const { return FParent; }
  TqxBarItemLink* GetItemLink() const { return FItemLink; }
  TqxBarItem* GetItem() const;

  virtual bool CanSelect() { return true; }
  // Whether a click on the control closes the menus it lies in (window and sub-item controls keep
  // them open).
  virtual bool ClosesMenusOnClick() { return true; }
  // The link's user overrides or visibility changed, or the bar layout moved the control.
  virtual void CaptionChanged() {}
  virtual void GlyphChanged() {}
  virtual void PaintStyleChanged() {}
  virtual void WidthChanged() {}
  virtual void VisibleChanged() {}
  virtual void BoundsChanged() {}
  virtual void Repaint() {}

private:
  TCustomqxBarControl* FParent;
  TqxBarItemLink* FItemLink;
};
using TqxBarItemControlClass = TClassOf<TqxBarItemControl>;
