#pragma once
// A command of a bar manager. Items are never shown by themselves: links place them on bars and
// menus. An item belongs to one of its manager's categories, by index (-1: an internal item).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "bars/qxBarComponent.h"
#include "bars/qxBarControlTypes.h"
#include "bars/qxBarItemActionLink.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemStyles.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Menus.h"

class TqxBar;
class TqxBarCustomizationFormPainter;
class TqxBarItemLink;
class TqxBarItemLinks;
class TqxScreenTip;

// Asked for the screen tip of ASender's hint.
using TqxOnGetScreenTip = TMethodEvent<TObject* /*Sender*/, TqxScreenTip*& /*AScreenTip*/>;
// Paints the band of a menu in ARect of ACanvas.
using TqxBarPaintSubMenuBarEvent = TMethodEvent<TObject*, TCanvas*, const TRect&>;

class TqxBarItem : public TqxBarComponent {
  KX_CLASS(TqxBarItem, TqxBarComponent)
  using TCreateArgs = std::tuple<TComponent*>;
  // The item's manager is the one AOwner belongs to, else the first one made; the item joins its
  // item list.
  explicit TqxBarItem(TComponent* AOwner);
  ~TqxBarItem() override;
  // The item leaves its form's components (when freed outright) and its manager's items, then
  // OnDestroy fires and the links go.
  void BeforeDestruction() override;
  // Values of another item, or (for AssignTo) of an action.
  void Assign(TPersistent* ASource) override;
  void AssignTo(TPersistent* ADest) override;
  // A rename tells the item's listeners.
  void SetName(const String& ANewName) override;

  // While the manager customizes at run time, an item of a category reads as enabled.
  bool GetEnabled() const override;
  // Outside loading, the item's controls show the new state.
  void SetEnabled(bool AValue) override;
  int GetCategory() const { return FCategory; }
  // Outside loading, an item with a manager moves behind the last item of the new category.
  void SetCategory(int AValue);
  // Categories renumber their items without any of the consequences of SetCategory.
  void SetCategoryDirectly(int AValue) { FCategory = AValue; }
  bool GetActuallyVisible() const;
  // Outside design time and loading, the item's links show or hide with it.
  void SetVisible(TqxBarItemVisible AValue) override;
  virtual bool CanBeVisible() const { return true; }
  // Whether the item leaves itself out of its category's lists outside design time.
  virtual bool HiddenInCategoryLists() const { return false; }

  // A stored definition keeps the items of categories under their manager; the manager's own
  // items (category -1) are not stored.
  bool HasParent() override { return FCategory >= 0; }
  TComponent* GetParentComponent() override;
  const String& GetCaption() const { return FCaption; }
  // An untouched hint follows the caption.
  void SetCaption(const String& AValue);
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue) { FHint = AValue; }
  // Whether the hint (its part before "|") is the caption without its first "&" and first "...".
  bool HintFollowsCaption() const;
  TqxBarItemAlign GetAlign() const { return FAlign; }
  void SetAlign(TqxBarItemAlign AValue);
  const String& GetDescription() const { return FDescription; }
  void SetDescription(const String& AValue);
  const String& GetKeyTip() const { return FKeyTip; }
  void SetKeyTip(const String& AValue) { FKeyTip = AValue; }
  TqxBarItemMergeKind GetMergeKind() const { return FMergeKind; }
  void SetMergeKind(TqxBarItemMergeKind AValue) { FMergeKind = AValue; }
  int GetMergeOrder() const { return FMergeOrder; }
  // Negative orders become 0.
  void SetMergeOrder(int AValue) { FMergeOrder = AValue < 0 ? 0 : AValue; }
  int GetWidth() const { return FWidth; }
  // Negative widths are ignored; the links that do not set their own width follow.
  virtual void SetWidth(int AValue);
  THelpContext GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext AValue) { FHelpContext = AValue; }
  int GetImageIndex() const { return FImageIndex; }
  // Outside loading, the item's controls show the new image.
  virtual void SetImageIndex(int AValue);
  int GetLargeImageIndex() const { return FLargeImageIndex; }
  virtual void SetLargeImageIndex(int AValue);
  // The image index the customization dialog shows and sets (large buttons: the large one).
  virtual int GetCustomizationImageIndex() const { return FImageIndex; }
  virtual void SetCustomizationImageIndex(int AValue) { SetImageIndex(AValue); }
  // The item's row in the customization dialog's commands list, in the look of APainter: a
  // menu-like row with the caption less its accelerator marker.
  virtual void DrawCustomizationRow(TCanvas* ACanvas, const TRect& ARect, bool ASelected,
                                    TqxBarCustomizationFormPainter* APainter);
  // The value box of an edit-like row.
  virtual void DrawCustomizationValue(TCanvas* ACanvas, const TRect& ARect);

  TBasicAction* GetAction() const;
  // The screen tip the item's hint shows; forgotten when it is freed.
  TqxScreenTip* GetScreenTip() const { return FScreenTip; }
  void SetScreenTip(TqxScreenTip* AValue);
  // The item takes the action's values over.
  void SetAction(TBasicAction* AValue);
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* AValue) { FGlyph->Assign(AValue); }
  TBitmap* GetLargeGlyph() const { return FLargeGlyph.get(); }
  void SetLargeGlyph(TBitmap* AValue) { FLargeGlyph->Assign(AValue); }
  // The link the item is being clicked through; nil outside a click.
  TqxBarItemLink* GetClickItemLink() const { return FClickItemLink; }
  // The first link whose item control is active; nil when none.
  TqxBarItemLink* GetCurItemLink() const;
  void SetClickItemLink(TqxBarItemLink* AValue) { FClickItemLink = AValue; }
  // Whether the item's window controls may be selected at all; true unless the program says no.
  bool GetCanSelect() const { return FCanSelect; }
  void SetCanSelect(bool AValue) { FCanSelect = AValue; }
  bool GetShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValue);
  // Whether the control shows itself pressed while the click runs.
  bool GetUnclickAfterDoing() const { return FUnclickAfterDoing; }
  void SetUnclickAfterDoing(bool AValue) { FUnclickAfterDoing = AValue; }
  // Whether the item's controls fill their background with the item's style colour; no item
  // class of the library does.
  virtual bool UsesOwnBackground() const { return false; }
  TqxBarPaintStyle GetPaintStyle() const { return FPaintStyle; }
  void SetPaintStyle(TqxBarPaintStyle AValue);
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue);
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& AValue) { FOnClick = AValue; }
  // Fired once the item was read from a stored definition, and as it begins to go.
  const TNotifyEvent& GetOnCreate() const { return FOnCreate; }
  void SetOnCreate(const TNotifyEvent& AValue) { FOnCreate = AValue; }
  const TNotifyEvent& GetOnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(const TNotifyEvent& AValue) { FOnDestroy = AValue; }
  const TqxOnGetScreenTip& GetOnGetScreenTip() const { return FOnGetScreenTip; }
  void SetOnGetScreenTip(const TqxOnGetScreenTip& AValue) { FOnGetScreenTip = AValue; }
  // Free for the program; not owned.
  TObject* GetData() const { return FData; }
  void SetData(TObject* AValue) { FData = AValue; }
  // The item's place in its manager's item list (-1 without a manager); writing moves it.
  int GetIndex() const;
  void SetIndex(int AValue);
  // Whether some link of the item is shown where the user can see it.
  bool GetVisibleForUser() const;

  // The links that place this item, in the order they were made.
  int GetLinkCount() const { return static_cast<int>(FLinks.size()); }
  // An index outside the links raises the list index error.
  TqxBarItemLink* GetLink(int AIndex) const;
  void AddLink(TqxBarItemLink* ALink) { FLinks.push_back(ALink); }
  void RemoveLink(TqxBarItemLink* ALink);
  void DeleteAllLinks();

  // The class of the control that shows a link of this item in a bar window: the one registered
  // for exactly this item class; nil when the class is not registered.
  virtual TqxBarItemControlClass GetControlClass(bool AIsVertical);
  // Whether the item may be placed in a menu (AInMenu) or on the bar ABar; AErrorText says why not.
  virtual bool CanBePlacedOn(bool AInMenu, TqxBar* ABar, String& AErrorText);
  // Whether the paint style of the item's links may be changed while customizing.
  virtual bool CanChangePaintStyle() { return false; }
  // The caption a new item of the class gets; empty in the base.
  virtual String GetDefaultCaption() const { return String(); }
  // What customizing may do to the item's links: at run time reset, delete, caption and group
  // start; at design time delete.
  virtual TqxBarCustomizationActions GetAllowedCustomizationActions();
  // A selected item offers its links' actions; deleting it without ADestruction takes only its
  // links (the item itself when it has none).
  TqxBarCustomizationActions GetSupportedActions() override { return GetAllowedCustomizationActions(); }
  void DeleteFromSelection(IqxBarSelectableItem*& AReference, bool ADestruction) override;
  // Whether ALink can be chosen by its accelerator key.
  virtual bool CanSelectByAccelerator(TqxBarItemLink*) { return GetEnabled(); }
  // Whether ALink lies on a toolbar, where an accelerator needs a caption that shows.
  static bool IsOnToolbar(TqxBarItemLink* ALink);
  // The links the item holds itself (a sub-menu's); none in the base.
  virtual TqxBarItemLinks* OwnedItemLinks() { return nullptr; }
  // Whether the item accepts merging with AItem: a merge by caption puts AItem's links into this
  // item's links only when both accept each other.
  virtual bool CanMergeWith(TqxBarItem*) { return false; }
  bool IsMergeableWith(TqxBarItem* AItem) { return AItem != nullptr && CanMergeWith(AItem) && AItem->CanMergeWith(this); }
  virtual bool AcceptsClick() { return true; }
  // A clickable item is clicked.
  virtual void Click();
  // Runs the click of an enabled item; an exception goes to the application's handler.
  virtual void DirectClick();
  // Clicks the item when AShortCut is its own; an item with links of its own asks them.
  virtual bool IsShortCut(TShortCut AShortCut);

  // Slot 0 of the style slots; edit items have a second one for their edit area.
  TkxStyle* GetStyle() const { return FStylesData->GetStyle(0); }
  void SetStyle(TkxStyle* AValue) { FStylesData->SetStyle(0, AValue); }
  TqxBarItemStylesData* GetStylesData() const { return FStylesData.get(); }
  TqxBarItemStyleValues GetStyleValues(TkxStyle* AStyle) const { return qxBarGetStyleValues(AStyle); }
  // A structure change makes the item's controls again and lays the bars out; a drawing change
  // refreshes and repaints them.
  void StylesChanged(TqxBarItemStyleChangeKind AKind);

  // The item's controls work out their parts again (a drop-down part's state, say) and repaint.
  virtual void PartsChanged();
  // The item's controls show it again.
  virtual void RepaintControls();
  // The bars of AKinds that show a link of the item lay out and repaint; a bar in use whose
  // selected control shows the item is left alone.
  void UpdateBars(TqxBarKinds AKinds = TqxBarKinds{bkBarControl, bkBarQuickControl, bkSubMenu});
  // A stored definition names the item's manager as its parent: the item moves to that manager.
  void ReadState(TReader* AReader) override;
  void SetParentComponent(TComponent* AParent) override;
  // ABar (AOperation opRemove: going) tells the items that keep it.
  virtual void BarNotification(TOperation, TqxBar*) {}
  // The section name of the item's own links in a stored layout; empty when it stores none.
  virtual String GetStoreSectionSuffix(const String&) { return String(); }

protected:
  // An OnClick of the item's own runs; otherwise (outside design time) the action does.
  virtual void DoClick();
  // The item's manager changed while a stored definition was read.
  virtual void BarManagerChanged() {}
  // The menus showing the item measure its shortcut again.
  virtual void ShortCutChanged() { UpdateBars(TqxBarKinds{bkSubMenu}); }
  // The item's links show or hide as it now may be shown.
  virtual void VisibleChanged();
  // The item's controls show its new state or image (a link with a glyph of its own keeps it).
  virtual void EnabledChanged();
  virtual void ImageChanged();
  virtual void HotImageChanged();
  virtual void LargeImageChanged();
  // Only buttons show a paint style.
  virtual void PaintStyleChanged() {}
  // The item's controls (of links without a width of their own) lay out for its new width.
  virtual void WidthChanged();
  bool IsLoading() const { return GetComponentState().Contains(csLoading); }
  // AProc with the control of each link, except links that define AOwnValue themselves. A control
  // may lay its bar out again, which frees and adds links of this item (an open container's menu
  // fills anew): the walk goes over a copy and passes the links that went meanwhile.
  void ForEachLinkControl(const std::function<void(TqxBarItemControl*)>& AProc,
                          std::optional<TqxBarUserDefine> AOwnValue = std::nullopt);
  // The class of the link made when the item first gets an action.
  virtual TqxBarItemActionLinkClass GetActionLinkClass() { return TqxBarItemActionLink::StaticClass(); }
  // The action's values: with ACheckDefaults (the action is loading) only where the item still
  // has its default.
  virtual void ActionChange(TObject* ASender, bool ACheckDefaults);
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;
  // A caption change carries the hint along while the hint is empty or still shows the old
  // caption (its short part, without the first "&" and the first "...").
  void SyncHintWithCaption(const String& AOldCaption, const String& ANewCaption);

  // A value that the linked action supplies is the action's to store.
  bool IsCaptionStored() const;
  bool IsEnabledStored() const;
  bool IsHelpContextStored() const;
  bool IsHintStored() const;
  bool IsImageIndexStored() const;
  bool IsShortCutStored() const;
  bool IsVisibleStored() const;
  bool IsOnClickStored() const;

private:
  void MoveToBarManager(TqxBarManager* AManager);
  void DoActionChange(TObject* ASender);
  void GlyphChanged(TObject*) { ImageChanged(); }
  void LargeGlyphChanged(TObject*) { LargeImageChanged(); }
  // Whether the action link's test says the value is the action's.
  bool IsLinked(bool (TqxBarItemActionLink::*ATest)()) const;

  std::unique_ptr<TqxBarItemActionLink> FActionLink;
  TqxScreenTip* FScreenTip = nullptr;
  bool FCheckDefaults = false;

protected:
  // Made with the item's number of style slots.
  void CreateStylesData(int AStyleCount);

private:
  std::unique_ptr<TqxBarItemStylesData> FStylesData;
  THelpContext FHelpContext = 0;
  TqxBarItemAlign FAlign = iaLeft;
  String FDescription;
  String FKeyTip;
  TqxBarItemMergeKind FMergeKind = mkAdd;
  int FMergeOrder = 0;
  int FWidth = 0;
  int FImageIndex = -1;
  int FLargeImageIndex = -1;
  int FCategory = -1;
  String FCaption;
  String FHint;
  std::unique_ptr<TBitmap> FGlyph;
  std::unique_ptr<TBitmap> FLargeGlyph;
  TqxBarItemLink* FClickItemLink = nullptr;
  bool FShowCaption = false;
  bool FCanSelect = true;
  bool FUnclickAfterDoing = true;
  TqxBarPaintStyle FPaintStyle = psStandard;
  TShortCut FShortCut = 0;
  std::vector<TqxBarItemLink*> FLinks;
  TObject* FData = nullptr;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
  TqxOnGetScreenTip FOnGetScreenTip;
};
using TqxBarItemClass = TClassOf<TqxBarItem>;
