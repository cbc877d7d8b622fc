#pragma once
// The tab list of a tab control: a string list whose strings are the captions and whose objects
// are the tabs with the rest of their state, plus the new-tab button, which is laid out like a
// tab but is not in the list. Every change of a tab or of the list goes to the list's listeners
// with the tab concerned and the kind of change; the layout is the listener that rebuilds its
// tab view infos or repaints one tab.

#include <vector>

#include "foundation/kxClassesLists.h"
#include "platform/framework/Colors.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/StringList.h"
#include "platform/framework/Types.h"

class TkxCustomTabControlProperties;
class TkxCustomTabControlViewInfo;
class TkxTabs;
class TkxTabViewInfo;
class TkxTabsViewInfo;

// Why a tab must be laid out or repainted; the layout uses the same kinds for its own repaints.
enum TkxPCTabChange {
  tcColor = 1,
  tcEnabled,
  tcFocus,
  tcHighlighted,
  tcHotTrack,
  tcMainTab,
  tcLayout,
  tcPressed,
  tcSelected,
  tcTracking,
  tcVisible
};

// The argument record of the list's change notifications (Tab is null for the whole list).
struct TkxTabChangedEventArgs {
  class TkxTab* Tab;
  TkxPCTabChange Change;
};

class TkxTab : public TPersistent {
  KX_CLASS(TkxTab, TPersistent)
  using TCreateArgs = std::tuple<TkxTabs*>;
  explicit TkxTab(TkxTabs* ATabs);
  ~TkxTab() override;
  // Tells the destroy listeners, then leaves the list.
  void BeforeDestruction() override;
  // Copies to another tab; any other destination is refused as the framework refuses it.
  void AssignTo(TPersistent* ADest) override;

  bool GetAllowCloseButton() const { return FAllowCloseButton; }
  void SetAllowCloseButton(bool AValue);
  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool GetHighlighted() const { return FHighlighted; }
  void SetHighlighted(bool AValue);
  // Reads the image index the properties resolve for the tab; writes the stored one (a negative
  // value is stored as -1).
  TImageIndex GetImageIndex() const;
  void SetImageIndex(TImageIndex AValue);
  TImageIndex GetStoredImageIndex() const { return FImageIndex; }
  bool GetSelected() const { return FSelected; }
  void SetSelected(bool AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  TObject* GetData() const { return FObject; }
  TkxTabs* GetTabs() const { return FTabs; }
  TkxEventHandlerCollection* GetDestroyHandlers() const { return FDestroyHandlers; }

  // Its place in the list; -2 for the new-tab button.
  int GetIndex() const { return DoGetIndex(); }
  // What the layout shows of the tab: -1, empty rectangles and False while it is not shown.
  int GetVisibleIndex() const;
  TRect GetFullRect() const;
  TRect GetVisibleRect() const;
  bool GetHotTrack() const;
  bool GetIsMainTab() const;
  bool GetPressed() const;
  bool GetTracking() const;
  bool GetRealVisible() const { return !GetVisibleRect().IsEmpty(); }
  // Asked only of shown tabs.
  int GetVisibleRow() const;
  // The layout's view info of the tab, or null while it is not shown.
  TkxTabViewInfo* GetViewInfo() const;
  TPersistent* GetOwner() override;

  virtual TClassOf<TkxTabViewInfo> GetViewInfoClass() const;
  virtual bool IsNewTabButton() const { return false; }

protected:
  friend class TkxTabs;
  friend class TkxCustomTabControlProperties;
  friend class TkxPageControlProperties;
  virtual void RemoveFromTabs();
  virtual int DoGetIndex() const;
  void Changed(TkxPCTabChange AChange);

  TkxTabs* FTabs;
  TkxEventHandlerCollection* FDestroyHandlers;
  bool FAllowCloseButton = true;
  String FCaption;
  TColor FColor = clDefault;
  bool FEnabled = true;
  TImageIndex FImageIndex = -1;
  TObject* FObject = nullptr;
  bool FSelected = false;
  bool FHighlighted = false;
  bool FVisible = true;
};

// The pseudo-tab after the last one that asks for a new tab; shown by the properties' new-button
// mode.
class TkxPCNewButton : public TkxTab {
  KX_CLASS(TkxPCNewButton, TkxTab)
  explicit TkxPCNewButton(TkxTabs* ATabs);
  int GetWidth() const { return FWidth; }
  void SetWidth(int AValue);
  TClassOf<TkxTabViewInfo> GetViewInfoClass() const override;
  bool IsNewTabButton() const override { return true; }

protected:
  void RemoveFromTabs() override {}
  int DoGetIndex() const override { return -2; }

private:
  int FWidth = 0;
};

class TkxTabs : public TStrings {
  KX_CLASS(TkxTabs, TStrings)
  explicit TkxTabs(TkxCustomTabControlProperties* AProperties);
  ~TkxTabs() override;

  // The string-list side: a string is a tab's caption, an object its associated object.
  String Get(int AIndex) const override;
  int GetCount() const override { return static_cast<int>(FTabItems.size()); }
  TObject* GetObject(int AIndex) const override;
  void Put(int AIndex, const String& AValue) override;
  // No change is reported.
  void PutObject(int AIndex, TObject* AObject) override;
  void Insert(int AIndex, const String& AValue) override;
  void Delete(int AIndex) override;
  void Move(int ACurIndex, int ANewIndex) override;
  void Clear() override;

  // Raises EListError for an index outside the list.
  TkxTab* GetTabs(int AIndex) const;
  int IndexOfTab(const TkxTab* ATab) const;
  // What the layout shows: its tab view infos (the new-tab button among them when shown), or
  // none without a layout.
  int GetVisibleTabsCount() const;
  TkxTab* GetTabsByVisibleIndex(int AVisibleIndex) const;
  TkxPCNewButton* GetNewButton() const { return FNewButton; }
  TkxCustomTabControlProperties* GetProperties() const { return FProperties; }
  TkxEventHandlerCollection* GetChangedHandlers() const { return FChangedHandlers; }
  TkxEventHandlerCollection* GetDestroyHandlers() const { return FDestroyHandlers; }
  TPersistent* GetOwner() override;

  // Tells the listeners, unless the control is loading or going away.
  void Changed(TkxTab* ATab, TkxPCTabChange AChange);
  // Takes a tab out of the list without freeing it.
  void RemoveTab(TkxTab* ATab);

  virtual TClassOf<TkxTabsViewInfo> GetTabsViewInfoClass() const;

protected:
  void SetUpdateState(bool AUpdating) override;
  virtual TClassOf<TkxPCNewButton> GetNewButtonClass() const { return TkxPCNewButton::StaticClass(); }
  virtual void CreateNewButton();
  virtual void DestroyNewButton();

private:
  void CheckIndex(int AIndex, int ACount) const;

  TkxEventHandlerCollection* FChangedHandlers;
  TkxEventHandlerCollection* FDestroyHandlers;
  bool FIsTabsCleaning = false;
  TkxPCNewButton* FNewButton = nullptr;
  TkxCustomTabControlProperties* FProperties;
  std::vector<TkxTab*> FTabItems;
};
