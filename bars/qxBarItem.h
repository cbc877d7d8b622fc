#pragma once
// A command of a bar manager. Items are never shown by themselves: links place them on bars and
// menus. An item belongs to one of its manager's categories, by index (-1: an internal item).

#include <memory>
#include <vector>

#include "bars/qxBarComponent.h"
#include "bars/qxBarItemControl.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Menus.h"

class TqxBarItemLink;
class TqxBarItemLinks;

class TqxBarItem : public TqxBarComponent {
  KX_CLASS(TqxBarItem, TqxBarComponent)
  using TCreateArgs = std::tuple<TComponent*>;
  // The item's manager is the one AOwner belongs to, else the first one made; the item joins its
  // item list.
  explicit TqxBarItem(TComponent* AOwner);
  ~TqxBarItem() override;
  // Its links go first.
  void BeforeDestruction() override;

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
  void SetCaption(const String& AValue);
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* AValue) { FGlyph->Assign(AValue); }
  TqxBarPaintStyle GetPaintStyle() const { return FPaintStyle; }
  void SetPaintStyle(TqxBarPaintStyle AValue) { FPaintStyle = AValue; }
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AValue) { FShortCut = AValue; }
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& AValue) { FOnClick = AValue; }

  // The links that place this item, in the order they were made.
  int GetLinkCount() const { return static_cast<int>(FLinks.size()); }
  TqxBarItemLink* GetLink(int AIndex) const { return FLinks[AIndex]; }
  void AddLink(TqxBarItemLink* ALink) { FLinks.push_back(ALink); }
  void RemoveLink(TqxBarItemLink* ALink);
  void DeleteAllLinks();

  // The class of the control that shows a link of this item in a bar window; none in the base.
  virtual TqxBarItemControlClass GetControlClass(bool) { return TqxBarItemControlClass(); }
  // Whether ALink can be chosen by its accelerator key.
  virtual bool CanSelectByAccelerator(TqxBarItemLink*) { return GetEnabled(); }
  // The links the item holds itself (a sub-menu's); none in the base.
  virtual TqxBarItemLinks* OwnedItemLinks() { return nullptr; }
  virtual bool AcceptsClick() { return true; }
  void Click();
  // Clicks the item when AShortCut is its own; an item with links of its own asks them.
  virtual bool IsShortCut(TShortCut AShortCut);

protected:
  virtual void DoClick();

private:
  int FCategory = -1;
  String FCaption;
  std::unique_ptr<TBitmap> FGlyph;
  TqxBarPaintStyle FPaintStyle = psStandard;
  TShortCut FShortCut = 0;
  std::vector<TqxBarItemLink*> FLinks;
  TNotifyEvent FOnClick;
};
using TqxBarItemClass = TClassOf<TqxBarItem>;
