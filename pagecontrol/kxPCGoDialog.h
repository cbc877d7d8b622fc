#pragma once
// The go-to dialog: the pop-up menu of a tab control's go-to button, one item per tab that can be
// chosen (scrolled-out tabs too), the selected tab's item checked. The menu is made by an internal
// pop-up menu object of a replaceable class, so another menu kind can stand in for the
// framework's.

#include "pagecontrol/kxPC.h"
#include "platform/framework/Persistent.h"

class TCustomImageList;
class TkxCustomTabControlViewInfo;

using TkxPCGoDialogClickEvent = TMethodEvent<int>;

class TkxPCCustomGoDialog : public TObject {
  KX_CLASS(TkxPCCustomGoDialog, TObject)
  using TCreateArgs = std::tuple<IkxTabControl*>;
  explicit TkxPCCustomGoDialog(IkxTabControl* ATabControl) : FTabControl(ATabControl) {}

  IkxTabControl* GetTabControl() const { return FTabControl; }
  TkxCustomTabControlViewInfo* GetViewInfo() const { return FTabControl->GetViewInfo(); }
  // Shows the menu at a screen point; answers whether one was shown.
  virtual bool Popup(int X, int Y) = 0;
  const TkxPCGoDialogClickEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TkxPCGoDialogClickEvent& AValue) { FOnClick = AValue; }

private:
  IkxTabControl* FTabControl;
  TkxPCGoDialogClickEvent FOnClick;
};

class TkxPCCustomInternalPopupMenu : public TPersistent {
  KX_CLASS(TkxPCCustomInternalPopupMenu, TPersistent)
  using TCreateArgs = std::tuple<TObject*>;
  // AOwner is the go-to dialog; the menu component belongs to its control's pop-up owner.
  explicit TkxPCCustomInternalPopupMenu(TObject* AOwner);

  virtual void AddMenuItem(const String& ACaption, int ATag, int AImageIndex, bool AChecked) = 0;
  virtual void CreatePopupMenu();
  virtual void FreePopupMenu();
  virtual TComponentClass GetPopupMenuClass() = 0;
  virtual TComponent* PopupMenuObject() { return FPopupMenu; }
  virtual void RecreatePopupMenu();
  // The dialog's click with the sender's Tag: the tab's visible index.
  virtual void ItemClick(TObject* ASender);
  // Through the control base's pop-up routine; answers whether a menu was shown.
  virtual bool Popup(int X, int Y);
  virtual void AssignImages(TCustomImageList* AImages) = 0;

protected:
  TObject* FOwner;
  TComponent* FPopupOwner;
  TComponent* FPopupMenu = nullptr;
};
using TkxPCCustomInternalPopupMenuClass = TClassOf<TkxPCCustomInternalPopupMenu>;

// The framework's pop-up menu: the selected tab's item checked and bold.
class TkxPCInternalPopupMenu : public TkxPCCustomInternalPopupMenu {
  KX_CLASS(TkxPCInternalPopupMenu, TkxPCCustomInternalPopupMenu)
  explicit TkxPCInternalPopupMenu(TObject* AOwner) : TkxPCCustomInternalPopupMenu(AOwner) {}
  ~TkxPCInternalPopupMenu() override;

  void AddMenuItem(const String& ACaption, int ATag, int AImageIndex, bool AChecked) override;
  TComponentClass GetPopupMenuClass() override;
  void AssignImages(TCustomImageList* AImages) override;
};

// The class of the internal menus made from now on; a bar manager puts its own here.
extern TkxPCCustomInternalPopupMenuClass kxPCInternalPopupMenuClass;

class TkxPCGoDialog : public TkxPCCustomGoDialog {
  KX_CLASS(TkxPCGoDialog, TkxPCCustomGoDialog)
  explicit TkxPCGoDialog(IkxTabControl* ATabControl) : TkxPCCustomGoDialog(ATabControl) {}
  ~TkxPCGoDialog() override;

  bool Popup(int X, int Y) override;

private:
  TkxPCCustomInternalPopupMenu* FInternalPopup = nullptr;
};
