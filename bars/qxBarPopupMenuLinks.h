#pragma once
// The manager's bindings of pop-up menus to controls of its form: a control's context-menu
// request opens the bound bar menu.

#include "platform/framework/Collection.h"
#include "platform/framework/Controls.h"

class TqxBarManager;
class TqxBarPopupMenu;
class TqxBarPopupMenuLink;

using TqxBarPopupMenuLinkActionEvent =
    TMethodEvent<TqxBarPopupMenuLink*, int& /*X*/, int& /*Y*/, bool /*ClickedByMouse*/, bool& /*AllowPopup*/>;

class TqxBarPopupMenuLink : public TCollectionItem {
  KX_CLASS(TqxBarPopupMenuLink, TCollectionItem)
  explicit TqxBarPopupMenuLink(TCollection* ACollection) : TCollectionItem(ACollection) {}
  ~TqxBarPopupMenuLink() override;

  // The controls and menus are taken by name from the manager's form.
  void Assign(TPersistent* ASource) override;
  TqxBarManager* GetBarManager() const;
  TControl* GetControl() const { return FControl; }
  // A control that does not lie on the manager's form is taken as none.
  void SetControl(TControl* AValue);
  TqxBarPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TqxBarPopupMenu* AValue);
  bool GetProcessChildren() const { return FProcessChildren; }
  void SetProcessChildren(bool AValue) { FProcessChildren = AValue; }
  const TqxBarPopupMenuLinkActionEvent& GetOnAction() const { return FOnAction; }
  void SetOnAction(const TqxBarPopupMenuLinkActionEvent& AValue) { FOnAction = AValue; }

private:
  bool LiesOnOwner(TControl* AControl) const;

  TControl* FControl = nullptr;
  TqxBarPopupMenu* FPopupMenu = nullptr;
  bool FProcessChildren = true;
  TqxBarPopupMenuLinkActionEvent FOnAction;
};

class TqxBarPopupMenuLinks : public TCollection {
  KX_CLASS(TqxBarPopupMenuLinks, TCollection)
  explicit TqxBarPopupMenuLinks(TqxBarManager* ABarManager);

  TqxBarPopupMenuLink* Add() { return static_cast<TqxBarPopupMenuLink*>(TCollection::Add()); }
  TqxBarPopupMenuLink* GetItem(int AIndex) const {
    return static_cast<TqxBarPopupMenuLink*>(TCollection::GetItem(AIndex));
  }
  TqxBarManager* GetBarManager() const { return FBarManager; }
  TPersistent* GetOwner() override;

private:
  TqxBarManager* FBarManager;
};
