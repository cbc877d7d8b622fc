#pragma once
// The page control's go-to menu as a bar pop-up menu. The unit puts this class into the page
// control's internal menu class at start-up and the previous class back at its end. Every object
// of the class works on the one built-in menu of the process, so all page controls share one
// pop-up menu, and preparing one frees the previous menu and its entries.

#include "foundation/qxUnits.h"
#include "pagecontrol/kxPCGoDialog.h"

class TqxBarPopupMenu;

class TkxPCqxBarInternalPopupMenu : public TkxPCCustomInternalPopupMenu {
  KX_CLASS(TkxPCqxBarInternalPopupMenu, TkxPCCustomInternalPopupMenu)
  explicit TkxPCqxBarInternalPopupMenu(TObject* AOwner) : TkxPCCustomInternalPopupMenu(AOwner) {}
  // The shared menu stops telling this object of clicks.
  ~TkxPCqxBarInternalPopupMenu() override;

  // A checked-style button entry.
  void AddMenuItem(const String& ACaption, int ATag, int AImageIndex, bool AChecked) override;
  // The shared menu made anew, drawn in the tab control's look-and-feel, its clicks coming here.
  void CreatePopupMenu() override;
  void FreePopupMenu() override;
  TComponentClass GetPopupMenuClass() override;
  TComponent* PopupMenuObject() override;
  void AssignImages(TCustomImageList* AImages) override;

  // The shared menu; nil before the first request.
  TqxBarPopupMenu* GetBarPopup() const;
};

// Runs after qxBarBuiltInMenuUnit.
extern const TqxUnit kxPCqxBarPopupMenuUnit;
