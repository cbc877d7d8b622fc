#pragma once
// The tab control and the page control built on it. A tab control keeps its settings and its
// tab list in a properties object that reports every change by weight; the page control pairs
// each tab with a tab sheet (the page at index i owns the tab at index i), shows exactly one
// sheet, the active page, in its page area and hides the others.
//
// The control itself is still the classic look only: one row of raised tabs along the top, the
// selected one joined to the raised frame of the page area. Its properties already keep the
// settings the layout and the tab painters read.

#include <vector>

#include "controls/kxLookAndFeels.h"
#include "foundation/qxCoreClasses.h"
#include "pagecontrol/kxPCTabs.h"
#include "platform/framework/Controls.h"

class TkxCanvas;
class TkxCustomTabControl;
class TkxCustomTabControlProperties;
class TkxPageControl;
class TkxPageControlProperties;
class TkxPCImageList;
class TkxTabSheet;
class IkxTabControl;

KX_ENUM(TkxCustomTabControlPropertiesChangedType, pctHard, pctMedium, pctLight);
KX_ENUM(TkxTabSlantKind, skCutCorner, skSlant);
KX_ENUM(TkxTabSlantPosition, spLeft, spRight);
using TkxTabSlantPositions = TSet<TkxTabSlantPosition>;
KX_ENUM(TkxTabPosition, tpTop, tpBottom, tpLeft, tpRight);
KX_ENUM(TkxPCNavigatorButton, nbTopLeft, nbBottomRight, nbGoDialog, nbClose);
using TkxPCNavigatorButtons = TSet<TkxPCNavigatorButton>;
KX_ENUM(TkxPCNavigatorButtonState, nbsNormal, nbsPressed, nbsHotTrack, nbsDisabled);
KX_ENUM(TkxPCNavigatorPosition, npLeftTop, npLeftBottom, npRightTop, npRightBottom);
KX_ENUM(TkxPCButtonMode, cbmNone, cbmActiveTab, cbmEveryTab, cbmActiveAndHoverTabs);
KX_ENUM(TkxPCNewButtonMode, nbmNone, nbmTab);
KX_ENUM(TkxPCOption, pcoAlwaysShowGoDialogButton, pcoCloseButton, pcoFixedTabWidthWhenRotated, pcoGoDialog,
        pcoGradient, pcoGradientClientArea, pcoNoArrows, pcoRedrawOnResize, pcoSort, pcoTopToBottomText,
        pcoUsePageColorForTab);
using TkxPCOptions = TSet<TkxPCOption>;
constexpr TkxPCOptions kxPCDefaultOptions = {pcoAlwaysShowGoDialogButton, pcoGradient, pcoGradientClientArea,
                                             pcoRedrawOnResize};
KX_ENUM(TkxPCStandardStyle, tsTabs, tsButtons, tsFlatButtons);
// 0 follows the look-and-feel; -1 is no style.
using TkxPCStyleID = int;

using TkxTabChangingEvent = TMethodEvent<TObject*, bool&>;
using TkxPageChangingEvent = TMethodEvent<TObject*, TkxTabSheet*, bool&>;
using TkxCustomTabControlPropertiesChangedEvent =
    TMethodEvent<TObject*, TkxCustomTabControlPropertiesChangedType>;
using TkxPCPropertiesDrawTabEvent = TMethodEvent<TkxCustomTabControlProperties*, TkxTab*, bool&>;
using TkxPCPropertiesDrawTabExEvent = TMethodEvent<TkxCustomTabControlProperties*, TkxTab*, TFont*>;
using TkxGetTabImageEvent = TMethodEvent<TObject*, int, int&>;
using TkxPCPrepareTabCanvasFontEvent = TMethodEvent<TkxTab*, TkxCanvas*>;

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

// The images of the buttons the application adds to the header and to the tabs, and which tabs
// show the tab buttons.
class TkxPCCustomButtons : public TkxOwnedPersistent {
  KX_CLASS(TkxPCCustomButtons, TkxOwnedPersistent)
  // The owner must be a tab control's properties.
  explicit TkxPCCustomButtons(TPersistent* AOwner);
  ~TkxPCCustomButtons() override;

  TCustomImageList* GetHeaderImages() const;
  void SetHeaderImages(TCustomImageList* AValue);
  TCustomImageList* GetTabImages() const;
  void SetTabImages(TCustomImageList* AValue);
  TkxPCButtonMode GetMode() const { return FMode; }
  void SetMode(TkxPCButtonMode AValue);
  TkxPCImageList* GetHeaderImageList() const { return FHeaderImages; }
  TkxPCImageList* GetTabImageList() const { return FTabImages; }

protected:
  void CopyFrom(TPersistent* ASource) override;

private:
  TkxPCImageList* FHeaderImages;
  TkxPCImageList* FTabImages;
  TkxPCButtonMode FMode = cbmNone;
  TkxCustomTabControlProperties* FProperties;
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
  TkxPCButtonMode GetCloseButtonMode() const { return FCloseButtonMode; }
  void SetCloseButtonMode(TkxPCButtonMode AValue);
  TkxPCCustomButtons* GetCustomButtons() const { return FCustomButtons; }
  void SetCustomButtons(TkxPCCustomButtons* AValue) { FCustomButtons->Assign(AValue); }
  TCustomImageList* GetImages() const;
  void SetImages(TCustomImageList* AValue);
  TCustomImageList* GetHotImages() const;
  void SetHotImages(TCustomImageList* AValue);
  // The wrapper of both lists that draws tab images turned with the text.
  TkxPCImageList* GetImageList() const { return FImages; }
  // Negative values are ignored.
  int GetImageBorder() const { return FImageBorder; }
  void SetImageBorder(int AValue);
  bool GetIsTabsContainer() const { return FIsTabsContainer; }
  void SetIsTabsContainer(bool AValue);
  bool GetMultiLine() const { return FMultiLine; }
  void SetMultiLine(bool AValue);
  // Nothing in the library turns multi-selection on.
  bool GetMultiSelect() const { return FMultiSelect; }
  // Whether the new-tab button shows; it is the button's own visibility.
  TkxPCNewButtonMode GetNewButtonMode() const;
  void SetNewButtonMode(TkxPCNewButtonMode AValue);
  TkxPCOptions GetOptions() const { return FOptions; }
  void SetOptions(TkxPCOptions AValue);
  bool GetOwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool AValue);
  bool GetRotate() const { return FRotate; }
  void SetRotate(bool AValue);
  bool GetShowFrame() const { return FShowFrame; }
  void SetShowFrame(bool AValue);
  TkxTabPosition GetTabPosition() const { return FTabPosition; }
  void SetTabPosition(TkxTabPosition AValue);
  TkxPCNewButton* GetNewButton() const { return FTabs->GetNewButton(); }

  // The control as its parts see it; null when the owner does not offer it.
  IkxTabControl* QueryTabControl() const;
  bool IsDesigning() const;
  bool IsLoading() const;
  bool IsDestroying() const;
  // The tab's stored image index as OnGetImageIndex leaves it, when the images or else the hot
  // images hold it; otherwise -1.
  virtual int GetImageIndex(TkxTab* ATab);
  // True when the application drew the tab itself: owner drawing is on and its handler cleared
  // DefaultDraw.
  virtual bool DoDrawTab(int ATabVisibleIndex);
  virtual void DoDrawTabEx(int ATabVisibleIndex, TFont* AFont);
  virtual void DoPrepareTabCanvasFont(TkxTab* ATab, TkxCanvas* ACanvas);
  // Both image wrappers report here: a hard change.
  void ImageListChanged(TObject* ASender);

  const TkxCustomTabControlPropertiesChangedEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(const TkxCustomTabControlPropertiesChangedEvent& AValue) { FOnChanged = AValue; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TkxTabChangingEvent& GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(const TkxTabChangingEvent& AValue) { FOnChanging = AValue; }
  const TNotifyEvent& GetOnStyleChanged() const { return FOnStyleChanged; }
  void SetOnStyleChanged(const TNotifyEvent& AValue) { FOnStyleChanged = AValue; }
  const TkxPCPropertiesDrawTabEvent& GetOnDrawTab() const { return FOnDrawTab; }
  void SetOnDrawTab(const TkxPCPropertiesDrawTabEvent& AValue) { FOnDrawTab = AValue; }
  const TkxPCPropertiesDrawTabExEvent& GetOnDrawTabEx() const { return FOnDrawTabEx; }
  void SetOnDrawTabEx(const TkxPCPropertiesDrawTabExEvent& AValue) { FOnDrawTabEx = AValue; }
  const TkxGetTabImageEvent& GetOnGetImageIndex() const { return FOnGetImageIndex; }
  void SetOnGetImageIndex(const TkxGetTabImageEvent& AValue) { FOnGetImageIndex = AValue; }
  const TkxPCPrepareTabCanvasFontEvent& GetOnPrepareTabCanvasFont() const { return FOnPrepareTabCanvasFont; }
  void SetOnPrepareTabCanvasFont(const TkxPCPrepareTabCanvasFontEvent& AValue) {
    FOnPrepareTabCanvasFont = AValue;
  }

protected:
  friend class TkxCustomTabControl;
  friend class TkxTabs;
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
  template <class T> void SetHard(T& AField, const T& AValue);

  bool FAllowDisabledTabAccess = false;
  TkxPCButtonMode FCloseButtonMode = cbmNone;
  TkxPCCustomButtons* FCustomButtons = nullptr;
  bool FHideTabs = false;
  int FImageBorder = 0;
  TkxPCImageList* FImages = nullptr;
  bool FIsTabsContainer = false;
  bool FMultiLine = false;
  bool FMultiSelect = false;
  TkxPCOptions FOptions = kxPCDefaultOptions;
  bool FOwnerDraw = false;
  bool FRotate = false;
  bool FShowFrame = false;
  TkxPCStyleID FStyle = 0;
  TkxTabPosition FTabPosition = tpTop;
  TkxTabs* FTabs = nullptr;
  TkxTabSlants* FTabSlants = nullptr;
  TkxCustomTabControlPropertiesChangedEvent FOnChanged;
  TNotifyEvent FOnChange;
  TkxTabChangingEvent FOnChanging;
  TNotifyEvent FOnStyleChanged;
  TkxPCPropertiesDrawTabEvent FOnDrawTab;
  TkxPCPropertiesDrawTabExEvent FOnDrawTabEx;
  TkxGetTabImageEvent FOnGetImageIndex;
  TkxPCPrepareTabCanvasFontEvent FOnPrepareTabCanvasFont;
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

  // The tabs this control shows, in tab order: how many, the one at a shown position (null for
  // none) and the shown position of a tab (-1 while it is hidden).
  int GetShownTabCount() const;
  TkxTab* GetShownTab(int AVisibleIndex) const;
  int GetShownTabIndex(const TkxTab* ATab) const;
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
  void TabsChanged(TObject* ASender, const void* AArgs);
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
