#pragma once
// The tab control and the page control built on it. A tab control keeps its settings and its
// tab list in a properties object that reports every change by weight; the page control pairs
// each tab with a tab sheet (the page at index i owns the tab at index i), shows exactly one
// sheet, the active page, in its page area and hides the others.
//
// This is the classic look only: one row of raised tabs along the top, the selected one joined
// to the raised frame of the page area.

#include <vector>

#include "controls/kxLookAndFeels.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Controls.h"

class TkxCustomTabControl;
class TkxCustomTabControlProperties;
class TkxPageControl;
class TkxPageControlProperties;
class TkxTabSheet;
class TkxTabs;

KX_ENUM(TkxCustomTabControlPropertiesChangedType, pctHard, pctMedium, pctLight);
KX_ENUM(TkxTabSlantKind, skCutCorner, skSlant);
KX_ENUM(TkxTabSlantPosition, spLeft, spRight);
using TkxTabSlantPositions = TSet<TkxTabSlantPosition>;
// 0 follows the look-and-feel.
using TkxPCStyleID = int;

using TkxTabChangingEvent = TMethodEvent<TObject*, bool&>;
using TkxPageChangingEvent = TMethodEvent<TObject*, TkxTabSheet*, bool&>;
using TkxCustomTabControlPropertiesChangedEvent =
    TMethodEvent<TObject*, TkxCustomTabControlPropertiesChangedType>;

// --- the tab list ----------------------------------------------------------------------------------------

class TkxTab : public TPersistent {
  KX_CLASS(TkxTab, TPersistent)
  explicit TkxTab(TkxTabs* ATabs) : FTabs(ATabs) {}

  bool GetAllowCloseButton() const { return FAllowCloseButton; }
  void SetAllowCloseButton(bool AValue);
  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool GetHighlighted() const { return FHighlighted; }
  void SetHighlighted(bool AValue);
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  bool GetSelected() const { return FSelected; }
  void SetSelected(bool AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  TObject* GetData() const { return FObject; }
  // Its position in the list; VisibleIndex counts only the tabs shown, -1 while it is hidden.
  int GetIndex() const;
  int GetVisibleIndex() const;
  TPersistent* GetOwner() override;

private:
  friend class TkxTabs;
  friend class TkxCustomTabControlProperties;
  friend class TkxPageControlProperties;
  void Changed();

  TkxTabs* FTabs;
  bool FAllowCloseButton = true;
  String FCaption;
  bool FEnabled = true;
  bool FHighlighted = false;
  int FImageIndex = -1;
  TObject* FObject = nullptr;
  bool FSelected = false;
  bool FVisible = true;
};

// The tabs in tab order; owns them. Every change is a layout change of the owning properties.
class TkxTabs : public TPersistent {
  KX_CLASS(TkxTabs, TPersistent)
  explicit TkxTabs(TkxCustomTabControlProperties* AProperties) : FProperties(AProperties) {}
  ~TkxTabs() override;

  int GetCount() const { return static_cast<int>(FTabItems.size()); }
  // Raises EListError for an index outside the list.
  TkxTab* GetTab(int AIndex) const;
  int Add(const String& ACaption, TObject* AObject = nullptr);
  void Insert(int AIndex, const String& ACaption, TObject* AObject = nullptr);
  void Delete(int AIndex);
  void Move(int ACurIndex, int ANewIndex);
  void Clear();
  int IndexOf(const TkxTab* ATab) const;
  int GetVisibleTabsCount() const;
  // The tab shown at a visible index, or null.
  TkxTab* GetVisibleTab(int AVisibleIndex) const;
  TkxCustomTabControlProperties* GetProperties() const { return FProperties; }
  TPersistent* GetOwner() override;

private:
  friend class TkxTab;
  void Changed();
  void CheckIndex(int AIndex, int ACount) const;

  TkxCustomTabControlProperties* FProperties;
  std::vector<TkxTab*> FTabItems;
};

// Which tab corners the slanted styles cut. Kept for the styles that draw them.
class TkxTabSlants : public TPersistent {
  KX_CLASS(TkxTabSlants, TPersistent)
  explicit TkxTabSlants(TPersistent* AOwner) : FOwner(AOwner) {}

  TkxTabSlantKind GetKind() const { return FKind; }
  void SetKind(TkxTabSlantKind AValue);
  TkxTabSlantPositions GetPositions() const { return FPositions; }
  void SetPositions(TkxTabSlantPositions AValue);
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  TPersistent* GetOwner() override { return FOwner; }
  void Assign(TPersistent* ASource) override;

private:
  void Changed() { InvokeEvent(FOnChange, this); }

  TPersistent* FOwner;
  TkxTabSlantKind FKind = skSlant;
  TkxTabSlantPositions FPositions = {spLeft};
  TNotifyEvent FOnChange;
};

// --- the tab control's properties ------------------------------------------------------------------------

class TkxCustomTabControlProperties : public TkxOwnedPersistent {
  KX_CLASS(TkxCustomTabControlProperties, TkxOwnedPersistent)
  explicit TkxCustomTabControlProperties(TPersistent* AOwner);
  ~TkxCustomTabControlProperties() override;
  void Assign(TPersistent* ASource) override;

  // Changes between BeginUpdate and EndUpdate are reported once, as a hard change, at the end;
  // CancelUpdate ends an update without reporting.
  void BeginUpdate() { ++FUpdateLockCount; }
  void EndUpdate();
  void CancelUpdate();
  bool UpdatesLocked() const;
  void Changed(TkxCustomTabControlPropertiesChangedType AType = pctHard);

  bool GetAllowDisabledTabAccess() const { return FAllowDisabledTabAccess; }
  void SetAllowDisabledTabAccess(bool AValue);
  bool GetHideTabs() const { return FHideTabs; }
  void SetHideTabs(bool AValue);
  TkxPCStyleID GetStyle() const { return FStyle; }
  void SetStyle(TkxPCStyleID AValue);
  int GetTabIndex() const { return FTabIndex; }
  void SetTabIndex(int AValue);
  TkxTabSlants* GetTabSlants() const { return FTabSlants; }
  void SetTabSlants(TkxTabSlants* AValue) { FTabSlants->Assign(AValue); }
  TkxTabs* GetTabs() const { return FTabs; }

  // The owning control, or null when the owner is none.
  TkxCustomTabControl* GetControl() const;
  bool IsLoading() const;
  bool IsDestroying() const;

  const TkxCustomTabControlPropertiesChangedEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(const TkxCustomTabControlPropertiesChangedEvent& AValue) { FOnChanged = AValue; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TkxTabChangingEvent& GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(const TkxTabChangingEvent& AValue) { FOnChanging = AValue; }
  const TNotifyEvent& GetOnStyleChanged() const { return FOnStyleChanged; }
  void SetOnStyleChanged(const TNotifyEvent& AValue) { FOnStyleChanged = AValue; }

protected:
  friend class TkxCustomTabControl;
  virtual void ReportChange(TkxCustomTabControlPropertiesChangedType AType);
  // A tab list index that no visible tab answers selects nothing when this holds.
  virtual bool SelectsVisibleTabsOnly() const { return false; }
  virtual bool AskCanChange(int ANewTabIndex);
  virtual void NotifyTabChange();
  void SetModified();
  void TabSlantsChanged(TObject* ASender);

  int FTabIndex = -1;
  int FUpdateLockCount = 0;

private:
  bool FAllowDisabledTabAccess = false;
  bool FHideTabs = false;
  TkxPCStyleID FStyle = 0;
  TkxTabs* FTabs = nullptr;
  TkxTabSlants* FTabSlants = nullptr;
  TkxCustomTabControlPropertiesChangedEvent FOnChanged;
  TNotifyEvent FOnChange;
  TkxTabChangingEvent FOnChanging;
  TNotifyEvent FOnStyleChanged;
};
using TkxCustomTabControlPropertiesClass = TClassOf<TkxCustomTabControlProperties>;

// --- the tab control --------------------------------------------------------------------------------------

class TkxCustomTabControl : public TCustomControl {
  KX_CLASS(TkxCustomTabControl, TCustomControl)
  explicit TkxCustomTabControl(TComponent* AOwner);
  ~TkxCustomTabControl() override;

  TkxCustomTabControlProperties* GetProperties() const { return FProperties; }
  void SetProperties(TkxCustomTabControlProperties* AValue) { FProperties->Assign(AValue); }
  bool GetFocusable() const { return FFocusable; }
  void SetFocusable(bool AValue);
  bool CanFocus() override;
  // Its own values, the rest from the root look-and-feel; the classic look does not change with
  // them yet.
  TkxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(TkxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }
  int GetTabIndex() const { return FProperties->GetTabIndex(); }
  void SetTabIndex(int AValue) { FProperties->SetTabIndex(AValue); }
  TkxTabs* GetTabs() const { return FProperties->GetTabs(); }
  TkxPCStyleID GetStyle() const { return FProperties->GetStyle(); }
  void SetStyle(TkxPCStyleID AValue) { FProperties->SetStyle(AValue); }
  bool GetHideTabs() const { return FProperties->GetHideTabs(); }
  void SetHideTabs(bool AValue) { FProperties->SetHideTabs(AValue); }
  TkxTabSlants* GetTabSlants() const { return FProperties->GetTabSlants(); }
  void SetTabSlants(TkxTabSlants* AValue) { FProperties->SetTabSlants(AValue); }

  // The tab under a client point: its list index, or its visible index; -1 when none is there.
  int IndexOfTabAt(int X, int Y);
  int VisibleIndexOfTabAt(int X, int Y);
  // Where the tab shown at a visible index lies (empty when it is not shown).
  TRect GetTabRect(int AVisibleIndex);
  // The page area inside the frame, where the children are aligned.
  TRect GetPageClientRect();
  void AdjustClientRect(TRect& ARect) override;

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TkxTabChangingEvent& GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(const TkxTabChangingEvent& AValue) { FOnChanging = AValue; }

protected:
  TkxCustomTabControl(TComponent* AOwner, TkxCustomTabControlPropertiesClass APropertiesClass);

  void CreateParams(TCreateParams& AParams) override;
  void Paint() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  // Selects the tab at a visible index as a click or key does; a hidden or disabled tab is left.
  void TabClick(int AVisibleIndex);
  // The next selectable visible index from AStart in ADirection, or -1.
  int FindNextTab(int AStart, int ADirection, bool ACircular);
  void RequestLayout();

  // While above 0 OnChange is not raised and an assigned OnChanging (or OnPageChanging) is
  // answered with a refusal without being called: a handler cannot change the tab it is asked about.
  int FChangeEventLockCount = 0;

  void WMGetDlgCode(TMessage& AMessage);
  void CMDialogKey(TCMDialogKey& AMessage);
  void CMFontChanged(TMessage& AMessage);
  void CMEnabledChanged(TMessage& AMessage);
  void WMSetFocus(TWMSetFocus& AMessage);
  void WMKillFocus(TWMKillFocus& AMessage);

private:
  void PropertiesChanged(TObject* ASender, TkxCustomTabControlPropertiesChangedType AType);
  void PropertiesChange(TObject* ASender);
  void PropertiesChanging(TObject* ASender, bool& AAllowChange);
  void PropertiesStyleChanged(TObject* ASender);
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);
  int TabRowHeight();
  void CalculateTabRects(std::vector<TRect>& ARects);
  void PaintTab(TCanvas* ACanvas, const TRect& ARect, TkxTab* ATab, bool ASelected);

  TkxCustomTabControlProperties* FProperties = nullptr;
  TkxLookAndFeel* FLookAndFeel = nullptr;
  bool FFocusable = true;
  TNotifyEvent FOnChange;
  TkxTabChangingEvent FOnChanging;
};

// --- the page control -------------------------------------------------------------------------------------

class TkxPageControlProperties : public TkxCustomTabControlProperties {
  KX_CLASS(TkxPageControlProperties, TkxCustomTabControlProperties)
  explicit TkxPageControlProperties(TPersistent* AOwner) : TkxCustomTabControlProperties(AOwner) {}
  ~TkxPageControlProperties() override;

  virtual TkxTabSheet* GetActivePage() const { return FActivePage; }
  void SetActivePage(TkxTabSheet* AValue);
  int GetPageCount() const { return static_cast<int>(FPages.size()); }
  // Raises EListError for an index outside the pages.
  virtual TkxTabSheet* GetPage(int AIndex) const;
  int IndexOfPage(const TkxTabSheet* ASheet) const;
  TkxTabSheet* FindNextPage(TkxTabSheet* ACurrentPage, bool AGoForward, bool ACircular,
                            bool ACheckTabAccessibility) const;
  TkxPageControl* GetPageControl() const;

  // The pages' side of the bookkeeping, called by the sheets.
  void AddPage(TkxTabSheet* ASheet);
  void DropPage(TkxTabSheet* ASheet);
  void MovePage(TkxTabSheet* ASheet, int ANewIndex);
  void MirrorPageOnTab(TkxTabSheet* ASheet);
  void UpdateTabs();
  void UpdateTabOrders();
  // While locked, the sheets' OnShow and OnHide wait, to run in order when the lock ends.
  void LockEvents(bool ALock);
  void AddLockedEvent(TkxTabSheet* ASender, const TNotifyEvent& AEvent);
  bool EventsLocked() const { return FLockCount > 0; }

  const TkxPageChangingEvent& GetOnPageChanging() const { return FOnPageChanging; }
  void SetOnPageChanging(const TkxPageChangingEvent& AValue) { FOnPageChanging = AValue; }

protected:
  virtual void SyncActivePage();
  virtual bool DoCanChangePage(TkxTabSheet* ANewPage);
  virtual void DoPageChange();
  virtual void DoPageChanging(TkxTabSheet* ANewPage, bool& AAllowChange);
  bool SelectsVisibleTabsOnly() const override { return true; }
  bool AskCanChange(int ANewTabIndex) override;
  void NotifyTabChange() override;

private:
  struct TEventInfo {
    TNotifyEvent Event;
    TObject* Sender;
  };
  void SwitchActivePage(TkxTabSheet* ASheet);
  // Selects the active page's tab, or none when its tab is hidden, without asking or telling.
  void SelectActivePageTab();

  TkxTabSheet* FActivePage = nullptr;
  bool FActivePageSetting = false;
  int FLockCount = 0;
  std::vector<TEventInfo> FLockedEvents;
  bool FPageInserting = false;
  std::vector<TkxTabSheet*> FPages;
  TkxPageChangingEvent FOnPageChanging;
};

class TkxPageControl : public TkxCustomTabControl {
  KX_CLASS(TkxPageControl, TkxCustomTabControl)
  explicit TkxPageControl(TComponent* AOwner);

  TkxPageControlProperties* GetProperties() const {
    return static_cast<TkxPageControlProperties*>(TkxCustomTabControl::GetProperties());
  }
  void SetProperties(TkxPageControlProperties* AValue) { TkxCustomTabControl::SetProperties(AValue); }
  TkxTabSheet* GetActivePage() const { return GetProperties()->GetActivePage(); }
  void SetActivePage(TkxTabSheet* AValue) { GetProperties()->SetActivePage(AValue); }
  // -1 without an active page; an index outside the pages makes no page active.
  int GetActivePageIndex() const;
  void SetActivePageIndex(int AValue);
  int GetPageCount() const { return GetProperties()->GetPageCount(); }
  TkxTabSheet* GetPage(int AIndex) const { return GetProperties()->GetPage(AIndex); }
  TkxTabSheet* FindNextPage(TkxTabSheet* ACurrentPage, bool AGoForward, bool ACheckTabAccessibility) const {
    return FindNextPageEx(ACurrentPage, AGoForward, true, ACheckTabAccessibility);
  }
  TkxTabSheet* FindNextPageEx(TkxTabSheet* ACurrentPage, bool AGoForward, bool ACircular,
                              bool ACheckTabAccessibility) const {
    return GetProperties()->FindNextPage(ACurrentPage, AGoForward, ACircular, ACheckTabAccessibility);
  }
  void SelectNextPage(bool AGoForward, bool ACheckTabVisible = true);
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  void Loaded() override;

  const TkxPageChangingEvent& GetOnPageChanging() const { return FOnPageChanging; }
  void SetOnPageChanging(const TkxPageChangingEvent& AValue) { FOnPageChanging = AValue; }

protected:
  void ShowControl(TControl* AControl) override;

private:
  void PropertiesPageChanging(TObject* ASender, TkxTabSheet* ANewPage, bool& AAllowChange);

  TkxPageChangingEvent FOnPageChanging;
};

class TkxTabSheet : public TCustomControl {
  KX_CLASS(TkxTabSheet, TCustomControl)
  explicit TkxTabSheet(TComponent* AOwner);
  void BeforeDestruction() override;

  TkxPageControl* GetPageControl() const { return FPageControl; }
  void SetPageControl(TkxPageControl* AValue);
  // Only a page control, or none, can hold a sheet: any other parent raises a silent EAbort.
  void SetParent(TWinControl* AParent) override;
  // Its position among the pages, -1 without a page control.
  int GetPageIndex() const;
  void SetPageIndex(int AValue);
  // Its tab's visible index, -1 while the tab is hidden or there is no page control.
  int GetTabIndex() const;
  bool GetTabVisible() const { return FTabVisible; }
  void SetTabVisible(bool AValue);
  bool GetAllowCloseButton() const { return FAllowCloseButton; }
  void SetAllowCloseButton(bool AValue);
  bool GetHighlighted() const { return FHighlighted; }
  void SetHighlighted(bool AValue);
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  const String& GetTabHint() const { return FTabHint; }
  void SetTabHint(const String& AValue) { FTabHint = AValue; }
  TkxTab* GetTab() const { return FTab; }

  const TNotifyEvent& GetOnShow() const { return FOnShow; }
  void SetOnShow(const TNotifyEvent& AValue) { FOnShow = AValue; }
  const TNotifyEvent& GetOnHide() const { return FOnHide; }
  void SetOnHide(const TNotifyEvent& AValue) { FOnHide = AValue; }

protected:
  friend class TkxPageControlProperties;
  void CreateParams(TCreateParams& AParams) override;
  void DoShow();
  void DoHide();
  void CMTextChanged(TMessage& AMessage);
  void CMEnabledChanged(TMessage& AMessage);
  void CMShowingChanged(TMessage& AMessage);

private:
  void Mirror();
  void SetParentDirect(TWinControl* AParent) { TCustomControl::SetParent(AParent); }

  bool FAllowCloseButton = true;
  bool FHighlighted = false;
  int FImageIndex = -1;
  TkxPageControl* FPageControl = nullptr;
  TkxTab* FTab = nullptr;
  String FTabHint;
  bool FTabVisible = true;
  TNotifyEvent FOnHide;
  TNotifyEvent FOnShow;
};
