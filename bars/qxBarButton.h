#pragma once
// Buttons: items pressed like a button. A checked button stays down until clicked again or, in a
// group (GroupIndex), until another button of the group goes down; a drop-down button also opens
// a menu.

#include "bars/qxBarItem.h"
#include "bars/qxBarLinksOwner.h"

class TqxBarPopupMenu;
class TqxBarItemControl;

KX_ENUM(TqxBarButtonStyle, bsDefault, bsChecked, bsDropDown, bsCheckedDropDown);
KX_ENUM(TqxBarGlyphLayout, glLeft, glRight, glTop, glBottom);
KX_ENUM(TqxBarButtonState, bstChecked, bstDropDown);
using TqxBarButtonStates = TSet<TqxBarButtonState>;

// The base of buttons and sub-items: an item with a glyph layout.
class TqxBarButtonLikeItem : public TqxBarItem {
  KX_CLASS(TqxBarButtonLikeItem, TqxBarItem)
  using TqxBarItem::TqxBarItem;

protected:
  // The first link shown by a button-like control on a visible bar drops down from there; the
  // bar takes the focus with that control selected first.
  void DropDownFromFirstLink(bool AByMouse);

  TqxBarGlyphLayout FGlyphLayout = glLeft;
};

class TqxBarButton : public TqxBarButtonLikeItem, public IqxBarLinksOwner {
  KX_CLASS(TqxBarButton, TqxBarButtonLikeItem)
  explicit TqxBarButton(TComponent* AOwner);

  // A checked button goes down or up first.
  void Click() override;
  String GetDefaultCaption() const override;
  // "Button_" and the item's name after APrefix.
  String GetStoreSectionSuffix(const String& APrefix) override { return APrefix + u"Button_" + GetName(); }

  TqxBarButtonStyle GetButtonStyle() const;
  // Releases the button.
  void SetButtonStyle(TqxBarButtonStyle AValue);
  bool GetDown() const { return FDown; }
  // Only a checked button goes down. In a group, going down releases the group's other down
  // button, and the last down button stays down unless AllowAllUp.
  void SetDown(bool AValue);
  int GetGroupIndex() const { return FGroupIndex; }
  // Kept only for checked styles; releases the button.
  void SetGroupIndex(int AValue);
  bool GetAllowAllUp() const { return FAllowAllUp; }
  // Shared by every button of the group.
  void SetAllowAllUp(bool AValue);
  bool GetCloseSubMenuOnClick() const { return FCloseSubMenuOnClick; }
  void SetCloseSubMenuOnClick(bool AValue) { FCloseSubMenuOnClick = AValue; }
  bool GetDropDownEnabled() const { return FDropDownEnabled; }
  // The controls show their drop-down part in the new state.
  void SetDropDownEnabled(bool AValue);
  bool GetLowered() const { return FLowered; }
  void SetLowered(bool AValue) { FLowered = AValue; }
  TqxBarPopupMenu* GetDropDownMenu() const { return FDropDownMenu; }
  // A menu whose links lead back to this button raises "You cannot create recursive menus".
  void SetDropDownMenu(TqxBarPopupMenu* AValue);
  // Opens the drop-down menu at the screen point (X, Y) for AControl, which shows this button,
  // and returns while the menu stays open.
  void DropDownFromControl(TqxBarItemControl* AControl, int X, int Y, bool AByMouse);
  void DropDown(bool AByMouse) { DropDownFromFirstLink(AByMouse); }

  // The item's actions plus the paint style, and at design time the button group.
  TqxBarCustomizationActions GetAllowedCustomizationActions() override;
  bool CanChangePaintStyle() override { return true; }
  // On a toolbar only while the link shows the caption.
  bool CanSelectByAccelerator(TqxBarItemLink* ALink) override;
  // The drop-down menu's links are the button's own.
  TqxBarItemLinks* OwnedItemLinks() override;
  // IqxBarLinksOwner, answered through the drop-down menu.
  bool CanContainItem(TqxBarItem* AItem, String& AErrorText) override;
  TCustomqxBarControl* CreateBarControl() override;
  TComponent* GetInstance() override { return this; }
  TqxBarItemLinks* OwnerItemLinks() override { return OwnedItemLinks(); }

protected:
  bool IsChecked() const { return FInternalStates.Contains(bstChecked); }
  // Each control whose link does not define its own paint style lays its bar out again.
  void PaintStyleChanged() override;
  // Down follows the action's Checked.
  void ActionChange(TObject* ASender, bool ACheckDefaults) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  // The other down button of the same group; nil when none.
  TqxBarButton* OtherDownButtonOfGroup() const;

  bool FAllowAllUp = false;
  bool FCloseSubMenuOnClick = true;
  bool FDown = false;
  bool FDropDownEnabled = true;
  TqxBarPopupMenu* FDropDownMenu = nullptr;
  int FGroupIndex = 0;
  TqxBarButtonStates FInternalStates;
  bool FLowered = false;
};

// A button with a large glyph. While SyncImageIndex is on, its small image follows the large one;
// setting the small image itself switches that off.
class TqxBarLargeButton : public TqxBarButton {
  KX_CLASS(TqxBarLargeButton, TqxBarButton)
  explicit TqxBarLargeButton(TComponent* AOwner);

  void SetImageIndex(int AValue) override;
  void SetLargeImageIndex(int AValue) override;
  // A large button has no paint style to choose.
  TqxBarCustomizationActions GetAllowedCustomizationActions() override {
    return TqxBarButton::GetAllowedCustomizationActions() - caChangeButtonPaintStyle;
  }
  int GetCustomizationImageIndex() const override { return GetLargeImageIndex(); }
  // On a toolbar it also needs ShowCaption.
  bool CanSelectByAccelerator(TqxBarItemLink* ALink) override;
  void SetCustomizationImageIndex(int AValue) override { SetLargeImageIndex(AValue); }
  bool GetSyncImageIndex() const { return FSyncImageIndex; }
  void SetSyncImageIndex(bool AValue);
  int GetHeight() const { return FHeight; }
  // Negative heights are ignored.
  void SetHeight(int AValue);
  int GetHotImageIndex() const { return FHotImageIndex; }
  void SetHotImageIndex(int AValue);
  // Shown at the large size while the button is hot, ahead of the hot image.
  TBitmap* GetHotGlyph() const { return FHotGlyph.get(); }
  void SetHotGlyph(TBitmap* AValue) { FHotGlyph->Assign(AValue); }
  bool GetAutoGrayScale() const { return FAutoGrayScale; }
  // The controls show the change.
  void SetAutoGrayScale(bool AValue);
  TqxBarGlyphLayout GetGlyphLayout() const { return FGlyphLayout; }
  // The layout decides the button's size: the bars lay it out again.
  void SetGlyphLayout(TqxBarGlyphLayout AValue);

protected:
  // The small image is stored only while it does not follow the large one.
  void DefineProperties(TFiler* AFiler) override;
  // Forgets which image values were read.
  void Loaded() override;
  // A new large glyph: the small image follows the large one again.
  void LargeImageChanged() override;
  // The width is the item's in every link: every bar lays out again.
  void WidthChanged() override { UpdateBars(); }

private:
  void SyncImageIndex();
  void HotGlyphChanged(TObject*) { HotImageChanged(); }
  void ReadImageIndex(TReader* AReader);
  void WriteImageIndex(TWriter* AWriter);

  bool FAutoGrayScale = true;
  int FHeight = 0;
  int FHotImageIndex = -1;
  std::unique_ptr<TBitmap> FHotGlyph = std::make_unique<TBitmap>();
  bool FInSyncImageIndex = false;
  bool FSyncImageIndex = true;
  bool FSetImageIndex = false;
  bool FSetLargeImageIndex = false;
  bool FSetSyncImageIndex = false;
};
