#pragma once
// The manager's bindings of pop-up menus to controls of its form: a control's context-menu
// request opens the bound bar menu.

#include "platform/framework/Collection.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Menus.h"

class TkxWindowProcLinkedObject;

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

  // The menu pops up at the screen point AP (over the window AWnd); false when it was not allowed.
  bool DoAction(HWND AWnd, const TPoint& AP);
  // The menu pops up at the control's client point; (-1, -1) is a request from the keyboard.
  bool ShowPopupAt(const TPoint& APoint);
  // AShortCut runs an item of the menu, when OnAction allows it.
  bool DispatchShortCut(TShortCut AShortCut);
  // Whether the control's window is AWnd or holds it.
  bool ControlContains(HWND AWnd) const;

private:
  bool LiesOnOwner(TControl* AControl) const;
  // Hooked into the control's window procedure chain: it takes the context-menu requests.
  void WndProc(TMessage& AMessage);
  void HandleContextPopup(TObject* ASender, TPoint AMousePos, bool& AHandled);

  TkxWindowProcLinkedObject* FWndProcObject = nullptr;
  TContextPopupEvent FPrevOnContextPopup;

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

  // A context-menu request at the screen point AP over AWnd: first the links of AControl, then
  // those whose control holds AWnd and that process children, then the parent manager's links.
  bool DoAction(TControl* AControl, HWND AWnd, const TPoint& AP);
  // The same three stages offer AShortCut, the second to the links whose control holds AControl.
  bool IsShortCut(TControl* AControl, TShortCut AShortCut);

private:
  TqxBarManager* FBarManager;
};
