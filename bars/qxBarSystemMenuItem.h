#pragma once
// The item that stands for a maximized MDI child's system menu at the front of the main menu bar.
// Its control shows the child's small icon; its sub-menu is made from the child's system menu each
// time it opens, so it always shows the entries, states and checks the child has at that moment.

#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"

class TSystemMenuSubItem : public TCustomqxBarSubItem {
  KX_CLASS(TSystemMenuSubItem, TCustomqxBarSubItem)
  explicit TSystemMenuSubItem(TComponent* AOwner) : TCustomqxBarSubItem(AOwner) {}

  HWND GetMDIChildHandle() const { return FMDIChildHandle; }
  void SetMDIChildHandle(HWND AValue) { FMDIChildHandle = AValue; }
  // The child's small icon (its big one when it has none) copied to 16 x 16; the caller destroys
  // the copy. Nil when the child has no icon.
  HICON GetIconHandle() const;
  // The sub-menu is made again from the child's system menu, then opens as any sub-menu.
  void DirectClick() override;
  // The entries of the child's system menu as buttons and sub-items of this item.
  void RebuildSubMenu();

private:
  void FillLinks(TqxBarItemLinks* ALinks, HMENU AMenu);
  HWND FMDIChildHandle = nullptr;
};

class TSystemMenuSubItemControl : public TqxBarSubItemControl {
  KX_CLASS(TSystemMenuSubItemControl, TqxBarSubItemControl)
  using TqxBarSubItemControl::TqxBarSubItemControl;

  bool AllowsActivation() override;
  bool IsCustomizable() override { return false; }
  bool CanSelect() override;
  bool ChildrenHaveShadows() override { return false; }
  bool WantsDblClick() override { return true; }
  // Its double click is its own (below), not the sub-items' expansion of the open menu.
  bool HandlesDblClick() override { return false; }
  // Closes the menus and runs the child's default system command (as a double click on a
  // window's icon closes it).
  void DblClick() override;
  TSystemMenuSubItem* SystemMenuItem() const;
  // The system's small-icon size.
  int GetWidth() override;
  int GetHeight() override;

protected:
  void DrawContent(const TRect& ARect, TqxBarPaintType APaintType) override;
};
