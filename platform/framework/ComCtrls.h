/*
 * Models a list view as plain objects that work with or without a window. The view points to one
 * column collection and one item list; both point back to it, and an item reaches the view through
 * its list. The view's private window methods are the bridge from the objects to the control, and
 * WindowReady tells whether that bridge can be used. In the other direction the control's
 * notifications come in through CNNotify, and the protected virtual methods are where a descendant
 * can step in beside the events.
 */
#pragma once
// The list view over the window system's "SysListView32": columns (TListColumn), items with a
// caption and sub-items (TListItem), selection and focus, sorting, the custom-draw events through
// which a handler sets the canvas's colours and font for an item or one sub-item, and the pop-up
// menu on a right click.
//
// The items and columns live in these objects; the window shows them and is filled again when it
// is made anew.

#include <functional>
#include <vector>

#include "platform/framework/Collection.h"
#include "platform/framework/StdCtrls.h"

// Declared ahead because the event types below take pointers to these classes before the classes
// are defined.
class TCustomListView;
class TListColumn;
class TListItem;
class TListItems;

// Of these four views only vsReport lays sub-items out in columns under headers. A new view starts
// as vsIcon, so columns added to it stay unseen until the style is changed.
KX_ENUM(TViewStyle, vsIcon, vsSmallIcon, vsList, vsReport);
KX_ENUM(TItemChange, ctText, ctImage, ctState);
// Used as a set because states combine: an item can be focused and selected at once. GetNextItem
// takes such a set.
KX_ENUM(TItemStateItem, isNone, isCut, isDropHilited, isFocused, isSelected, isActivating);
using TItemStates = TSet<TItemStateItem>;
KX_ENUM(TSearchDirection, sdLeft, sdRight, sdAbove, sdBelow, sdAll);
KX_ENUM(TSortType, stNone, stData, stText, stBoth);
KX_ENUM(TCustomDrawStage, cdPrePaint, cdPostPaint, cdPreErase, cdPostErase);
KX_ENUM(TCustomDrawStateItem, cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot,
        cdsMarked, cdsIndeterminate);
using TCustomDrawState = TSet<TCustomDrawStateItem>;
KX_ENUM(TDisplayCode, drBounds, drIcon, drLabel, drSelectBounds);

using TLVChangeEvent = TMethodEvent<TObject*, TListItem*, TItemChange>;
using TLVChangingEvent = TMethodEvent<TObject*, TListItem*, TItemChange, bool&>;
using TLVColumnClickEvent = TMethodEvent<TObject*, TListColumn*>;
using TLVDeletedEvent = TMethodEvent<TObject*, TListItem*>;
using TLVSelectItemEvent = TMethodEvent<TObject*, TListItem*, bool>;
using TLVCompareEvent = TMethodEvent<TObject*, TListItem*, TListItem*, int, int&>;
using TLVCustomDrawEvent = TMethodEvent<TCustomListView*, const TRect&, bool&>;
using TLVCustomDrawItemEvent = TMethodEvent<TCustomListView*, TListItem*, TCustomDrawState, bool&>;
using TLVCustomDrawSubItemEvent = TMethodEvent<TCustomListView*, TListItem*, int, TCustomDrawState, bool&>;
using TLVCompare = std::function<int(TListItem*, TListItem*, LPARAM)>;

// --- columns -----------------------------------------------------------------------------------------

class TListColumn : public TCollectionItem {
  // A column holds its own caption, alignment and width, so it can be set up before the view has a
  // window.
  KX_CLASS(TListColumn, TCollectionItem)
  explicit TListColumn(TCollection* ACollection);

  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  // The window's width while there is one (the user may have dragged it).
  int GetWidth() const;
  void SetWidth(int AValue);
  int GetMinWidth() const { return FMinWidth; }
  // Only stores the limit: neither the current width nor the window is touched here. The same goes
  // for the maximum below.
  void SetMinWidth(int AValue) { FMinWidth = AValue; }
  int GetMaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int AValue) { FMaxWidth = AValue; }
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue) { FImageIndex = AValue; }
  std::intptr_t GetTag() const { return FTag; }
  void SetTag(std::intptr_t AValue) { FTag = AValue; }
  // Falls back to the inherited name so that a column without a caption still has something to be
  // shown by.
  String GetDisplayName() override { return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption; }
  void Assign(TPersistent* ASource) override;

private:
  // Both friends can write the fields directly, which skips whatever the setters do besides
  // storing the value.
  friend class TListColumns;
  friend class TCustomListView;
  // The column keeps no pointer to the view; its collection knows the view as GetOwnerListView.
  TCustomListView* ListView() const;
  String FCaption;
  TAlignment FAlignment = taLeftJustify;
  int FWidth = 50;
  int FMinWidth = 0;
  int FMaxWidth = 0;
  // Starts at -1 because 0 is already a valid image index.
  int FImageIndex = -1;
  std::intptr_t FTag = 0;
};

class TListColumns : public TCollection {
  KX_CLASS(TListColumns, TCollection)
  explicit TListColumns(TCustomListView* AOwner);

  // The static casts here and in GetItem are unchecked: they hold only while the collection
  // contains nothing but TListColumn objects.
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* GetItem(int AIndex) const { return static_cast<TListColumn*>(TCollection::GetItem(AIndex)); }
  TListColumn* operator[](int AIndex) const { return GetItem(AIndex); }
  TCustomListView* GetOwnerListView() const { return FOwner; }
  TPersistent* GetOwner() override;

protected:
  // The collection's change hook, overridden here because the collection itself knows nothing of a
  // window that shows it.
  void Update(TCollectionItem* AItem) override;

private:
  TCustomListView* FOwner;
};

// --- items -------------------------------------------------------------------------------------------

class TListItems : public TPersistent {
  // Unlike the columns, the items are no collection: they are raw pointers in a vector, and an
  // item's index is its place in that vector.
  KX_CLASS(TListItems, TPersistent)
  explicit TListItems(TCustomListView* AOwner);
  ~TListItems() override;

  TListItem* Add();
  TListItem* Insert(int AIndex);
  // Adds AItem (made by the caller, owned from now on) at AIndex, or at the end for -1.
  TListItem* AddItem(TListItem* AItem, int AIndex = -1);
  void Delete(int AIndex);
  void Clear();
  int GetCount() const { return static_cast<int>(FItems.size()); }
  TListItem* GetItem(int AIndex) const;
  TListItem* operator[](int AIndex) const { return GetItem(AIndex); }
  int IndexOf(const TListItem* AItem) const;
  void BeginUpdate();
  void EndUpdate();
  TCustomListView* GetOwnerListView() const { return FOwner; }
  TPersistent* GetOwner() override;
  void Assign(TPersistent* ASource) override;

private:
  friend class TListItem;
  friend class TCustomListView;
  TCustomListView* FOwner;
  std::vector<TListItem*> FItems;
  // A count and not a flag, so that BeginUpdate and EndUpdate pairs can nest: after two begins and
  // one end it stands at 1 and the update is still open.
  int FUpdateCount = 0;
};

// One row of the list. It points to its TListItems and not to the view, so GetListView has to go
// through that owner.
class TListItem : public TPersistent {
  KX_CLASS(TListItem, TPersistent)
  explicit TListItem(TListItems* AOwner);
  ~TListItem() override;

  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  // Sub-item 0 is the second column.
  TStrings* GetSubItems() const { return FSubItems; }
  void SetSubItems(TStrings* AValue);
  void* GetData() const { return FData; }
  // Stores the bare pointer. The value it replaces is not released here, so whoever sets new data
  // must deal with the old.
  void SetData(void* AValue) { FData = AValue; }
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  bool GetSelected() const;
  void SetSelected(bool AValue);
  bool GetFocused() const;
  void SetFocused(bool AValue);
  int GetIndex() const;
  TListItems* GetOwner() override { return FOwner; }
  TCustomListView* GetListView() const;
  // Frees the item, after the list view's deletion event.
  void Delete();
  void MakeVisible(bool APartialOK);
  TRect DisplayRect(TDisplayCode ACode) const;
  void Update();
  void Assign(TPersistent* ASource) override;

private:
  friend class TListItems;
  friend class TCustomListView;
  // Has the form of a change event's handler. GetSubItems hands out the string list itself, so
  // callers can edit the texts without passing through any method of the item; this is how the
  // item can learn of it.
  void SubItemsChanged(TObject* ASender);
  // AMask names the bits concerned and AState their new values, as in the window system's own item
  // state calls. With LVIS_FOCUSED as 1 and LVIS_SELECTED as 2, state 2 under mask 3 selects the
  // item and takes its focus away, while mask 2 would leave the focus alone.
  void SetState(UINT AState, UINT AMask);
  UINT GetState(UINT AMask) const;

  TListItems* FOwner;
  String FCaption;
  TStringList* FSubItems;
  void* FData = nullptr;
  int FImageIndex = -1;
  UINT FState = 0; // kept while the list view has no window
  // Mutable so that a const lookup can refresh it. It can go stale: an item last seen at 4 stands
  // at 5 after an insertion at 0, so the hint has to be checked against the list before it is
  // believed.
  mutable int FIndexHint = -1; // where the item was last seen in its list
};

// --- the list view -----------------------------------------------------------------------------------

class TCustomListView : public TWinControl {
  KX_CLASS(TCustomListView, TWinControl)
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;
  // Runs before any destructor, while virtual calls still reach a descendant's overrides and the
  // items and columns still exist.
  void BeforeDestruction() override;

  TListColumns* GetColumns() const { return FColumns; }
  // Goes through Assign, so the view keeps its own collection object and pointers got from
  // GetColumns stay good. SetItems works the same way.
  void SetColumns(TListColumns* AValue) { FColumns->Assign(AValue); }
  TListColumn* GetColumn(int AIndex) const { return FColumns->GetItem(AIndex); }
  TListItems* GetItems() const { return FItems; }
  void SetItems(TListItems* AValue) { FItems->Assign(AValue); }
  TViewStyle GetViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle AValue);
  // The first selected item (null for none); setting it selects that item.
  TListItem* GetSelected();
  void SetSelected(TListItem* AValue);
  int GetItemIndex();
  void SetItemIndex(int AValue);
  TListItem* GetItemFocused();
  void SetItemFocused(TListItem* AValue);
  int GetSelCount();
  TListItem* GetTopItem();
  int GetVisibleRowCount();
  bool GetRowSelect() const { return FRowSelect; }
  void SetRowSelect(bool AValue);
  bool GetGridLines() const { return FGridLines; }
  void SetGridLines(bool AValue);
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool AValue);
  bool GetMultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool AValue);
  bool GetReadOnly() const { return FReadOnly; }
  // Only the flag changes here; no message goes to the window from this setter.
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  bool GetShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool AValue);
  bool GetColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool AValue);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  TSortType GetSortType() const { return FSortType; }
  void SetSortType(TSortType AValue);
  TCanvas* GetCanvas() const { return FCanvas; }

  // Removes the items only; the columns stay.
  void Clear() { FItems->Clear(); }
  void ClearSelection();
  void SelectAll();
  TListItem* GetItemAt(int X, int Y);
  TListItem* FindCaption(int AStartIndex, const String& AValue, bool APartial, bool AInclusive, bool AWrap);
  TListItem* GetNextItem(TListItem* AStartItem, TSearchDirection ADirection, TItemStates AStates);
  void Scroll(int DX, int DY);
  void UpdateItems(int AFirst, int ALast);
  int StringWidth(const String& AText);
  // Sorts by caption (OnCompare decides when assigned).
  bool AlphaSort();
  // AData has the type of the comparer's third parameter, so one comparer can serve several
  // orders, for example by being given the column number. A std::function may also capture what it
  // needs.
  bool CustomSort(const TLVCompare& ACompare, LPARAM AData);

  const TLVChangeEvent& GetOnChange() const { return FOnChange; }
  // An event holds one handler: setting it replaces the one before, and nothing is chained.
  void SetOnChange(const TLVChangeEvent& AValue) { FOnChange = AValue; }
  const TLVChangingEvent& GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(const TLVChangingEvent& AValue) { FOnChanging = AValue; }
  const TLVColumnClickEvent& GetOnColumnClick() const { return FOnColumnClick; }
  void SetOnColumnClick(const TLVColumnClickEvent& AValue) { FOnColumnClick = AValue; }
  const TLVDeletedEvent& GetOnDeletion() const { return FOnDeletion; }
  void SetOnDeletion(const TLVDeletedEvent& AValue) { FOnDeletion = AValue; }
  // Shares the deletion event's type because the arguments are the same, the sender and the item.
  const TLVDeletedEvent& GetOnInsert() const { return FOnInsert; }
  void SetOnInsert(const TLVDeletedEvent& AValue) { FOnInsert = AValue; }
  const TLVSelectItemEvent& GetOnSelectItem() const { return FOnSelectItem; }
  void SetOnSelectItem(const TLVSelectItemEvent& AValue) { FOnSelectItem = AValue; }
  const TLVCompareEvent& GetOnCompare() const { return FOnCompare; }
  void SetOnCompare(const TLVCompareEvent& AValue) { FOnCompare = AValue; }
  const TLVCustomDrawEvent& GetOnCustomDraw() const { return FOnCustomDraw; }
  void SetOnCustomDraw(const TLVCustomDrawEvent& AValue) { FOnCustomDraw = AValue; }
  const TLVCustomDrawItemEvent& GetOnCustomDrawItem() const { return FOnCustomDrawItem; }
  void SetOnCustomDrawItem(const TLVCustomDrawItemEvent& AValue) { FOnCustomDrawItem = AValue; }
  const TLVCustomDrawSubItemEvent& GetOnCustomDrawSubItem() const { return FOnCustomDrawSubItem; }
  void SetOnCustomDrawSubItem(const TLVCustomDrawSubItemEvent& AValue) { FOnCustomDrawSubItem = AValue; }

protected:
  // Friendship lets items and columns reach the private window methods and WindowReady, which
  // other callers cannot use.
  friend class TListItems;
  friend class TListItem;
  friend class TListColumns;
  friend class TListColumn;
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual bool CanChange(TListItem* AItem, TItemChange AChange);
  virtual void Change(TListItem* AItem, TItemChange AChange);
  virtual void ColClick(TListColumn* AColumn);
  virtual void Delete(TListItem* AItem);
  virtual void InsertItem(TListItem* AItem);
  // The stage is passed to these three methods but is not among the arguments of the matching
  // events, so code that has to tell the stages apart must override the method.
  virtual bool CustomDraw(const TRect& ARect, TCustomDrawStage AStage);
  virtual bool CustomDrawItem(TListItem* AItem, TCustomDrawState AState, TCustomDrawStage AStage);
  virtual bool CustomDrawSubItem(TListItem* AItem, int ASubItem, TCustomDrawState AState, TCustomDrawStage AStage);
  // The window system sends a control's notifications to its parent window, so the view sees them
  // only once they are handed back to it.
  void CNNotify(TMessage& AMessage);

private:
  // The window's side of items and columns.
  void InsertWindowItem(TListItem* AItem, int AIndex);
  void UpdateWindowItem(TListItem* AItem);
  void UpdateWindowColumns();
  // The control takes its extended styles by message and not among the creation styles, so they
  // need setting again on each new window.
  void UpdateExStyle();
  // The result is the answer to the control's custom-draw notification. It decides what the
  // control sends next: item and sub-item stages arrive only if the stage before asked for them.
  LRESULT CustomDrawNotify(void* ADraw);
  TListItem* ItemOfWindow(int AIndex) const;
  // A handle alone is not enough: while the window is being destroyed FHandle may still be set,
  // yet the window must no longer be relied on.
  bool WindowReady() const { return FHandle && !FControlState.Contains(csDestroyingHandle); }

  TListColumns* FColumns;
  TListItems* FItems;
  TCanvas* FCanvas;
  TViewStyle FViewStyle = vsIcon;
  bool FRowSelect = false;
  bool FGridLines = false;
  // Several of these defaults are the reverse of a window style: the control hides an unfocused
  // selection, allows multiple selection and shows clickable headers unless a style says
  // otherwise. So it is FMultiSelect being false, not true, that calls for a style bit.
  bool FHideSelection = true;
  bool FMultiSelect = false;
  bool FReadOnly = false;
  bool FShowColumnHeaders = true;
  bool FColumnClick = true;
  TBorderStyle FBorderStyle = bsSingle;
  TSortType FSortType = stNone;
  bool FFilling = false; // items going into a new window: no events
  TLVChangeEvent FOnChange;
  TLVChangingEvent FOnChanging;
  TLVColumnClickEvent FOnColumnClick;
  TLVDeletedEvent FOnDeletion;
  TLVDeletedEvent FOnInsert;
  TLVSelectItemEvent FOnSelectItem;
  TLVCompareEvent FOnCompare;
  TLVCustomDrawEvent FOnCustomDraw;
  TLVCustomDrawItemEvent FOnCustomDrawItem;
  TLVCustomDrawSubItemEvent FOnCustomDrawSubItem;
};

// Adds nothing to the behaviour it inherits; it is the concrete class to create, while descendants
// with other needs can start from TCustomListView.
class TListView : public TCustomListView {
  KX_CLASS(TListView, TCustomListView)
  explicit TListView(TComponent* AOwner) : TCustomListView(AOwner) {}
};
