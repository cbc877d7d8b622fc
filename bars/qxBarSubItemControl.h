#pragma once
// The item controls of sub-items and of container items. A sub-item's control is the entry that
// opens the item's own links as a menu: a menu title on the main menu's toolbar, below which its
// menu drops; an entry with an arrow in a menu, beside which its menu opens. A container item is
// expanded in place in menus; its control shows it on toolbars, and in menus while customizing.

#include <memory>

#include "bars/qxBarButtonControl.h"
#include "bars/qxBarSubMenuControl.h"

class TCustomqxBarSubItem;
class TCustomqxBarContainerItem;

class TqxBarSubItemControl : public TqxBarButtonLikeControl {
  KX_CLASS(TqxBarSubItemControl, TqxBarButtonLikeControl)
  using TqxBarButtonLikeControl::TqxBarButtonLikeControl;
  // Its menu stops counting as its own before the button-like control hides it.
  ~TqxBarSubItemControl() override;

  TCustomqxBarSubItem* SubItem() const;
  // The window of the item's links while one exists.
  TCustomqxBarControl* SubMenuControl() override;
  TCustomqxBarControl* OpenedSubMenu() override { return SubMenuControl(); }
  // Active, with its menu existing and opened from this control.
  bool IsDroppedDown() override;
  TClass GetAccessibilityHelperClass() override;
  bool HasDropDown() override { return true; }
  bool AcceptsClick() override { return false; }
  bool ClosesMenuOnClick() override { return false; }
  bool HandlesDblClick() override { return true; }
  bool WantsDblClick() override;
  // The expand keys, and Enter.
  bool HandlesKey(WORD AKey) override;
  // An internal sub-item (one the library builds) also needs to be enabled at design time.
  bool AllowsActivation() override;
  void Activate(bool AImmediately, bool AByMouse) override;
  void Deactivate(bool AImmediately) override;
  // Opens the menu at once, closes an open one only under the standard style or while
  // customizing; from the keyboard the menu's first entry is selected.
  void Press(bool AByMouse, WORD AKey) override;
  void DoDropDown(bool AByMouse) override;
  void FillDrawParams(bool AFull) override;
  bool DrawsAsMenuItem() override;
  TqxBarItemViewLevels GetPossibleViewLevels() override;
  TqxBarItemControlViewStructure GetDefaultViewStructure() override;
  int GetCaptionAreaWidth() override;
  int GetTextOffset() override;
  bool GetIsFlatText() override;
  bool GetIsTextSelected() override;
  void CloseUp(bool AHadSubMenu) override;
  void DropDown(bool AByMouse) override;

  virtual void CreateSubMenu();
  virtual void PrepareSubMenu();
  // Where the menu opens (screen coordinates) and the extent of the entry it may have to jump
  // over when it does not fit on that side.
  virtual void CalcSubMenuPosition(TPoint& APoint, int& AOwnerWidth, int& AOwnerHeight);
  virtual bool UsesSubMenu() { return true; }

protected:
  TqxBarSubMenuControl* SubMenu() { return dynamic_cast<TqxBarSubMenuControl*>(SubMenuControl()); }
  void ShowSubMenu();

private:
  // The opening after the item's OnPopup: its click, then the menu shown.
  void OpenSubMenu();

  // The menu this control last prepared, which names it as its entry while it lives: a control
  // destroyed while its item's links go (the item no longer leads to the menu) still lets go of it.
  TkxObjectLink* FPreparedMenu = nullptr;
};

class TqxBarContainerItemControl : public TqxBarSubItemControl {
  KX_CLASS(TqxBarContainerItemControl, TqxBarSubItemControl)
  using TqxBarSubItemControl::TqxBarSubItemControl;

  TCustomqxBarContainerItem* ContainerItem() const;
  // A menu of the container's entries, made anew on each opening.
  void CreateSubMenu() override;
  // In parentheses where the container stands only for its entries.
  String GetCaption() override;
  void DrawContent(const TRect& ARect, TqxBarPaintType APaintType) override;
  bool IsSelected() const override;
  bool HandlesDblClick() override;
};

// The menu of a container item's entries. It shows links of its own, filled by the container for
// the link it was opened from: the entries are copies of links, which must not land among the
// container's own (stored) links. It never enters customizing. The container takes the entries
// back when the menu closes; the next opening makes a new menu.
class TContainerItemSubMenuControl : public TqxBarSubMenuControl {
  KX_CLASS(TContainerItemSubMenuControl, TqxBarSubMenuControl)
  explicit TContainerItemSubMenuControl(TComponent* AOwner);
  // Lets the container's links forget it and marks the container's entries for clearing.
  ~TContainerItemSubMenuControl() override;

  bool IsCustomizing() override { return false; }
  TCustomqxBarContainerItem* GetContainerItem() const { return FContainerItem; }
  TqxBarItemLink* GetContainerLink() const { return FContainerLinkData->FItemLink; }
  TqxBarContainerLinkData* GetContainerLinkData() const { return FContainerLinkData.get(); }
  // Shows AItem's entries for ALink.
  void Fill(TCustomqxBarContainerItem* AItem, TqxBarItemLink* ALink);

protected:
  // The container takes its entries back before the menu reports its closing.
  void DoCloseUp() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  void ReleaseEntries();

  TCustomqxBarContainerItem* FContainerItem = nullptr;
  // The container's own links, which name this menu as their bar: weak, as the container may be
  // on its way out when this menu goes.
  TkxObjectLink* FContainerLinks = nullptr;
  std::unique_ptr<TqxBarContainerLinkData> FContainerLinkData;
  std::unique_ptr<TqxBarItemLinks> FEntryLinks;
  bool FEntriesExpanded = false;
};
