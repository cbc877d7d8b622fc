#pragma once
// The popup a toolbar's mark opens: a small toolbar beside the mark with working copies of the
// links the toolbar cannot show, and, where the toolbar allows quick customizing, an "Add or
// Remove Buttons" entry whose sub-menu shows or hides each link of the toolbar, an entry that
// resets the toolbar and the customize entry. The general popup toolbar opened from another bar
// is the base of the mark's popup.

#include <memory>

#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "platform/framework/Lists.h"

class TqxBar;
class TqxBarManager;

class TqxBarPopupControl : public TqxBarControl {
  KX_CLASS(TqxBarPopupControl, TqxBarControl)
  explicit TqxBarPopupControl(TComponent* AOwner);
  ~TqxBarPopupControl() override;

  // The popup shows the links of an internal bar of its own; GetMasterBar is the bar it was
  // opened for.
  virtual void InitPopup(TCustomqxBarControl* AParentBar, TqxBar* AMasterBar);
  virtual bool IsSizable() { return false; }
  virtual void GetPopupSize(TSize& ASize) { ASize = TSize(); }
  virtual void CalcPopupPosition(const TSize& ASize, const TRect& AOwnerRect, TPoint& APosition,
                                 TXDirection ADirection);
  virtual void CorrectPopupPosition(TPoint& APosition, const TSize& ASize, const TRect& AWorkArea,
                                    const TRect& AOwnerRect);
  // While it is open other toolbars leave the mouse alone.
  virtual bool LocksOtherBarsHotTrack() { return true; }
  // The mark of the parent toolbar in screen coordinates; empty without one.
  virtual void GetOwnerMarkScreenRect(TRect& ARect);
  bool IsPopupLike() override { return false; }
  // Closes the popup: the parent toolbar's mark lets go of it, which frees it.
  virtual void CloseUp();
  // Before the popup goes, its entries and its internal bar tell the manager that they go
  // (OnItemLinkDelete, OnBarDelete): false when a handler freed the popup (with the manager or the
  // form).
  bool AnnounceRemoval();
  // A link of the master toolbar goes: the entries that stand for it go first.
  void MasterLinkDestroying(TqxBarItemLink* ALink);
  virtual void Popup(const TRect& AOwnerRect) { PopupEx(AOwnerRect, xdRight); }
  void PopupEx(const TRect& AOwnerRect, TXDirection APopupDirection);

  TqxBar* GetInternalBar() const { return FInternalBar; }
  TqxBar* GetMasterBar() const { return FMasterBar; }
  // Owns the items made for the popup.
  TComponentList* GetInternalItems() const { return FInternalItems.get(); }
  const TNotifyEvent& GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(const TNotifyEvent& AValue) { FOnCloseUp = AValue; }

  bool CanMove() override { return false; }
  // The bar it was opened for; its own internal bar until then.
  TqxBar* GetBar() override { return FMasterBar != nullptr ? FMasterBar : TqxBarControl::GetBar(); }
  void Hide() override { CloseUp(); }
  bool HasCloseButton() override { return false; }
  bool IsInternal() override { return IsPopupLike(); }
  void BeforeCaptionButtonClick() override;

protected:
  void AfterWindowHandleCreated() override {}
  void WndProc(TMessage& AMessage) override;
  void DoHideAll(TqxBarCloseUpReason AReason) override;
  void HidingTimerElapsed() override;

  TqxBar* FInternalBar = nullptr;
  // The internal bar went first (its manager's bars are freed before the components it owns):
  // the popup lets go of it and of its links.
  void InternalBarDestroyed(TObject* ASender);
  TqxBar* FMasterBar = nullptr;
  std::unique_ptr<TComponentList> FInternalItems;
  TNotifyEvent FOnCloseUp;
};

class TqxBarQuickControl : public TqxBarPopupControl {
  KX_CLASS(TqxBarQuickControl, TqxBarPopupControl)
  using TqxBarPopupControl::TqxBarPopupControl;

  TqxBarKind Kind() override { return bkBarQuickControl; }
  bool IsPopupLike() override { return true; }
  bool IsQuickCustomizingBar() override { return true; }
  bool LocksOtherBarsHotTrack() override { return false; }
  bool ShowsCaption() override { return false; }
  HBRUSH GetToolbarBrush() override;
  void InitPopup(TCustomqxBarControl* AParentBar, TqxBar* AMasterBar) override;
  void GetPopupSize(TSize& ASize) override;
  void CalcPopupPosition(const TSize& ASize, const TRect& AOwnerRect, TPoint& APosition,
                         TXDirection ADirection) override;
  void CorrectPopupPosition(TPoint& APosition, const TSize& ASize, const TRect& AWorkArea,
                            const TRect& AOwnerRect) override;
  // Docked master toolbars open it to the left of the mark's right edge; a floating one where
  // the painter says.
  void Popup(const TRect& AOwnerRect) override;
  // The master toolbar's window.
  TqxBarControl* GetMasterControl();

protected:
  void WndProc(TMessage& AMessage) override;
  void Paint() override { PaintContent(); }

private:
  // Beside a toolbar docked left or right rather than below it.
  bool IsBesideVerticalMaster();
};

// --- the entries ------------------------------------------------------------------------------------

// "Add or Remove Buttons": its sub-menu is filled as it opens.
class TqxBarQuickAccessItem : public TqxBarSubItem {
  KX_CLASS(TqxBarQuickAccessItem, TqxBarSubItem)
  explicit TqxBarQuickAccessItem(TComponent* AOwner);
  TCustomqxBarControl* CreateBarControl() override;
};

class TqxBarQuickAccessSubControl : public TqxBarSubMenuControl {
  KX_CLASS(TqxBarQuickAccessSubControl, TqxBarSubMenuControl)
  using TqxBarSubMenuControl::TqxBarSubMenuControl;
  bool IsQuickCustomizingBar() override { return true; }
};

// One item serves every check entry of a fill; each of its links carries in its Data the toolbar
// link it stands for.
class TqxBarQuickCustItem : public TqxBarButton {
  KX_CLASS(TqxBarQuickCustItem, TqxBarButton)
  using TqxBarButton::TqxBarButton;

protected:
  // The clicked entry's toolbar link is shown or hidden.
  void DoClick() override;
};

// The reset and customize entries.
class TqxBarQuickCustExtButton : public TqxBarButton {
  KX_CLASS(TqxBarQuickCustExtButton, TqxBarButton)
  using TqxBarButton::TqxBarButton;
};

// An entry with a check square of the row's height before its content.
class TqxCustomQuickCustItemControl : public TqxBarButtonControl {
  KX_CLASS(TqxCustomQuickCustItemControl, TqxBarButtonControl)
  using TqxBarButtonControl::TqxBarButtonControl;
  void DrawContent(const TRect& ARect, TqxBarPaintType APaintType) override;
  int GetWidth() override;

protected:
  // Draws into the check square.
  virtual void DrawCheck(HDC, const TRect&, bool) {}
};

class TqxBarQuickCustItemControl : public TqxCustomQuickCustItemControl {
  KX_CLASS(TqxBarQuickCustItemControl, TqxCustomQuickCustItemControl)
  using TqxCustomQuickCustItemControl::TqxCustomQuickCustItemControl;
  // The toolbar link the entry stands for: its link's Data.
  TqxBarItemLink* GetRepresentedLink();
  String GetCaption() override;
  TBitmap* GetGlyph() override;
  int GetImageIndex() override;
  TBitmap* GetLargeGlyph() override;
  int GetLargeImageIndex() override;
  String GetHint() override;
  TShortCut GetShortCutValue() override;
  // The images of the represented link's item.
  TqxBarManager* GetImagesManager() override;
  // Showing or hiding a link keeps the menu open.
  bool ClosesMenuOnClick() override { return false; }
  void PerformClick(bool AByMouse) override;

protected:
  void DrawCheck(HDC ADC, const TRect& ARect, bool ASelected) override;
};

class TqxBarQuickCustExtButtonControl : public TqxCustomQuickCustItemControl {
  KX_CLASS(TqxBarQuickCustExtButtonControl, TqxCustomQuickCustItemControl)
  using TqxCustomQuickCustItemControl::TqxCustomQuickCustItemControl;
  int GetTextAreaOffset() override;
};
