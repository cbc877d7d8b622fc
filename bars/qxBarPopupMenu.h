#pragma once
// A context menu made of item links, shown at a screen point in a menu window. By default Popup
// runs its own message loop until the menu closes. A control of the manager's form opens it on
// its context-menu request through a pop-up menu link, and a control whose PopupMenu it is hands
// it key shortcuts and context-menu requests.

#include <memory>
#include <optional>

#include "bars/qxBarComponent.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarLinksOwner.h"
#include "controls/kxControlsRoutines.h"
#include "platform/framework/Graphics.h"

class TkxObjectLink;
class TqxBarItemControl;

using TqxBarCloseUpEvent = TMethodEvent<TObject*, TqxBarCloseUpReason>;
using TqxBarItemLinksClass = TClassOf<TqxBarItemLinks>;

// What a pop-up hands its menu window before showing it.
struct TqxBarPopupWindowParams {
  std::optional<TRect> OwnerBounds;
  TWinControl* OwnerControl = nullptr;
  int OwnerWidth = 0;
  int OwnerHeight = 0;
  int MinWidth = 0;
  HWND ParentWnd = nullptr;
  TqxBarCloseUpEvent OnCloseUp;
  TNotifyEvent OnPopup;
  bool ShowAnimation = true;
};

// The menu window side of a pop-up: it takes the values, then shows itself, telling OnPopup once
// it is up and OnCloseUp when it closes.
class IqxBarPopupWindow {
  KX_INTERFACE(IqxBarPopupWindow, "{0B7C2A64-5E1D-4C37-9F0A-3D41B6E2C815}")
  virtual void SetPopupParams(const TqxBarPopupWindowParams& AParams) = 0;
  // Places the window against the screen and the owner bounds and shows it.
  virtual void Show() = 0;

protected:
  virtual ~IqxBarPopupWindow() = default;
};

// A component that owns a list of item links shown in a menu window of its own class.
class TqxBarCustomPopupComponent : public TqxBarComponent, public IqxBarLinksOwner {
  KX_CLASS(TqxBarCustomPopupComponent, TqxBarComponent)
  using TCreateArgs = std::tuple<TComponent*>;
  // Raises "There are no TqxBarManagers available" when no manager exists. The manager is the one
  // of AOwner, else the first one made.
  explicit TqxBarCustomPopupComponent(TComponent* AOwner);
  ~TqxBarCustomPopupComponent() override;

  TqxBarItemLinks* GetItemLinks() const { return FItemLinks.get(); }
  void SetItemLinks(TqxBarItemLinks* AValue) { FItemLinks->Assign(AValue); }

  // IqxBarLinksOwner: the item's placement test for menus, then no sub-item whose links lead
  // back here.
  bool CanContainItem(TqxBarItem* AItem, String& AErrorText) override;
  // A new menu window owned by the manager; nil while no menu window class is known.
  TCustomqxBarControl* CreateBarControl() override;
  TComponent* GetInstance() override { return this; }
  TqxBarItemLinks* OwnerItemLinks() override { return FItemLinks.get(); }

  virtual TCustomqxBarControlClass GetSubMenuControlClass() { return nullptr; }

protected:
  virtual TqxBarItemLinksClass GetItemLinksClass();
  void Loaded() override;

  std::unique_ptr<TqxBarItemLinks> FItemLinks;
};

class TqxBarCustomPopupMenu : public TqxBarCustomPopupComponent,
                              public IqxBarSubMenuOwner,
                              public IkxComponentPopupMenu {
  KX_CLASS(TqxBarCustomPopupMenu, TqxBarCustomPopupComponent)
  explicit TqxBarCustomPopupMenu(TComponent* AOwner);
  ~TqxBarCustomPopupMenu() override;

  // A menu is never disabled.
  bool GetEnabled() const override { return true; }
  // Its menu window is the bars' sub-menu window.
  TCustomqxBarControlClass GetSubMenuControlClass() override;
  // Moves the menu and its links to another manager; nil is ignored.
  void SetBarManager(TqxBarManager* AValue) override;

  // Shows the menu at the screen point; with UseOwnMessageLoop returns once it has closed.
  // Nothing happens while it is open.
  void Popup(int X, int Y) override;
  void PopupFromCursorPos();
  // Popup with the values of one call; the defaults come back afterwards.
  void PopupEx(int X, int Y, int AOwnerWidth, int AOwnerHeight, bool AShowAnimation,
               const TRect* AOwnerBounds, bool AUseOwnMessageLoop, TWinControl* AOwnerControl = nullptr);
  // IkxComponentPopupMenu: the key with the current shift state runs an item of the menu.
  bool IsShortCutKey(TWMKey& AMessage) override;

  // IqxBarSubMenuOwner
  int GetBarSize() const override { return FBarSize; }
  void DoPaintBar(TCanvas* ACanvas, const TRect& ARect) override;
  // Negative sizes become 0.
  void SetBarSize(int AValue) { FBarSize = AValue < 0 ? 0 : AValue; }

  TBitmap* GetBackgroundBitmap() const { return FBackgroundBitmap.get(); }
  void SetBackgroundBitmap(TBitmap* AValue) { FBackgroundBitmap->Assign(AValue); }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  TFont* GetEditFont() const { return FEditFont.get(); }
  bool GetUseOwnFont() const { return FUseOwnFont; }
  // Off, the manager's font comes back.
  void SetUseOwnFont(bool AValue);
  // The manager's font changed: a menu without its own font takes it.
  void TakeManagerFont();
  bool GetUseRecentItems() const { return FItemLinks->GetUseRecentItems(); }
  void SetUseRecentItems(bool AValue) { FItemLinks->SetUseRecentItems(AValue); }
  TqxBarItemOptions* GetItemOptions() const { return FItemLinks->GetItemOptions(); }
  void SetItemOptions(TqxBarItemOptions* AValue) { FItemLinks->SetItemOptions(AValue); }
  // The menu window while the menu is shown.
  TCustomqxBarControl* GetSubMenuControl() const { return FItemLinks->GetBarControl(); }
  bool GetPopupMenuVisible() const { return FPopupMenuVisible; }

  TqxBarItemControl* GetOwnerItemControl() const { return FOwnerItemControl; }
  void SetOwnerItemControl(TqxBarItemControl* AValue) { FOwnerItemControl = AValue; }
  TWinControl* GetOwnerControl() const { return FOwnerControl; }
  int GetOwnerWidth() const { return FOwnerWidth; }
  int GetOwnerHeight() const { return FOwnerHeight; }
  const TRect* GetOwnerBounds() const { return FOwnerBounds ? &*FOwnerBounds : nullptr; }
  bool GetShowAnimation() const { return FShowAnimation; }
  bool GetUseOwnMessageLoop() const { return FUseOwnMessageLoop; }
  int GetMinWidth() const { return FMinWidth; }
  void SetMinWidth(int AValue) { FMinWidth = AValue; }

  const TNotifyEvent& GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(const TNotifyEvent& AValue) { FOnCloseUp = AValue; }
  const TqxBarCloseUpEvent& GetOnCloseUpEx() const { return FOnCloseUpEx; }
  void SetOnCloseUpEx(const TqxBarCloseUpEvent& AValue) { FOnCloseUpEx = AValue; }
  const TqxBarPaintSubMenuBarEvent& GetOnPaintBar() const { return FOnPaintBar; }
  void SetOnPaintBar(const TqxBarPaintSubMenuBarEvent& AValue) { FOnPaintBar = AValue; }
  const TNotifyEvent& GetOnPopup() const { return FOnPopup; }
  void SetOnPopup(const TNotifyEvent& AValue) { FOnPopup = AValue; }

  // A menu that runs its items' shortcuts wherever the focus is says so; the base leaves them
  // to the controls it is attached to.
  virtual bool HandlesShortCut(TShortCut) { return false; }

  // The menu window's notifications.
  void MenuShown(TObject* ASender);
  void MenuClosed(TObject* ASender, TqxBarCloseUpReason AReason);

protected:
  virtual void DoCloseUp();
  virtual void DoPopup();

private:
  // Closes the open menus of the active bar unless the focus is theirs.
  void CloseActiveBarMenus();
  // Runs until the menu closes or goes; ASelf is a weak link to the menu.
  void RunMessageLoop(TkxObjectLink* ASelf);
  bool IsFontStored() const { return FUseOwnFont; }
  void FontChanged(TObject* ASender);

  std::unique_ptr<TBitmap> FBackgroundBitmap;
  int FBarSize = 0;
  std::unique_ptr<TFont> FEditFont;
  std::unique_ptr<TFont> FFont;
  bool FInternalFontChange = false;
  std::optional<TRect> FOwnerBounds;
  TqxBarItemControl* FOwnerItemControl = nullptr;
  TWinControl* FOwnerControl = nullptr;
  int FOwnerWidth = 0;
  int FOwnerHeight = 0;
  bool FPopupMenuVisible = false;
  bool FShowAnimation = true;
  bool FUseOwnFont = false;
  TNotifyEvent FOnCloseUp;
  TqxBarCloseUpEvent FOnCloseUpEx;
  TqxBarPaintSubMenuBarEvent FOnPaintBar;
  TNotifyEvent FOnPopup;
  bool FUseOwnMessageLoop = true;
  int FMinWidth = 0;
};

class TqxBarPopupMenu : public TqxBarCustomPopupMenu {
  KX_CLASS(TqxBarPopupMenu, TqxBarCustomPopupMenu)
  using TqxBarCustomPopupMenu::TqxBarCustomPopupMenu;
};
