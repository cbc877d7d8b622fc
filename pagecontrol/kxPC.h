#pragma once
// The tab control and the page control built on it. A tab control keeps its settings and its
// tab list in a properties object that reports every change by weight, lays its tabs out in a
// view info and has a tab painter of its style draw them; the page control pairs each tab with a
// tab sheet (the page at index i owns the tab at index i), shows exactly one sheet, the active
// page, in its page area and hides the others.

#include <cstdint>
#include <vector>

#include "controls/kxControlsBase.h"
#include "controls/kxControlsMouse.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/qxCoreClasses.h"
#include "pagecontrol/kxPCTabs.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Controls.h"

class TkxCanvas;
class TkxCustomTabControl;
class TkxCustomTabControlController;
class TkxDragImage;
class TkxCustomTabControlProperties;
class TkxPCButton;
class TkxPCCustomButtons;
class TkxPCCustomButtonViewInfo;
class TkxPageControl;
class TkxPageControlProperties;
class TkxPCImageList;
class TkxTabSheet;
class TkxTabViewInfo;
class TkxCustomTabControlViewInfo;
class TkxPCCustomPainter;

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
KX_ENUM(TkxPCButtonPosition, pcbpTabs, pcbpHeader, pcbpTabsAndHeader);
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
using TkxPCCanCloseEventEx = TMethodEvent<TObject*, int, bool&>;
using TkxPCCloseEvent = TMethodEvent<TObject*, int>;
using TkxGetTabHintEvent = TMethodEvent<TObject*, int, String&, bool&>;
using TkxPCNewTabButtonClickEvent = TMethodEvent<TObject*, bool&>;
using TkxPCNewTabCreateEvent = TMethodEvent<TObject*, int>;
using TkxPCTabClickEvent = TMethodEvent<TObject*, int, TShiftState>;
using TkxPCButtonCanShowEvent = TMethodEvent<TkxPCButton*, int, bool&>;
using TkxPCPaintDragImageEvent = TMethodEvent<TObject*, TBitmap*, bool&>;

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

// A button the application adds to the header next to the tabs, to the tabs, or to both.
class TkxPCButton : public TCollectionItem {
  KX_CLASS(TkxPCButton, TCollectionItem)
  // The collection hears of the button once it is whole.
  explicit TkxPCButton(TCollection* ACollection);
  void Assign(TPersistent* ASource) override;

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  TImageIndex GetHeaderImageIndex() const { return FHeaderImageIndex; }
  void SetHeaderImageIndex(TImageIndex AValue);
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue);
  TkxPCButtonPosition GetPosition() const { return FPosition; }
  void SetPosition(TkxPCButtonPosition AValue);
  TImageIndex GetTabImageIndex() const { return FTabImageIndex; }
  void SetTabImageIndex(TImageIndex AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  const TkxPCButtonCanShowEvent& GetOnCanShow() const { return FOnCanShow; }
  void SetOnCanShow(const TkxPCButtonCanShowEvent& AValue) { FOnCanShow = AValue; }
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& AValue) { FOnClick = AValue; }

  // Whether the tab of the list index shows the button: True unless OnCanShow says no.
  bool CanShow(int ATabIndex);
  void Click() { InvokeEvent(FOnClick, this); }

private:
  template <class T> void Set(T& AField, const T& AValue, bool AAllItems);

  bool FEnabled = true;
  TImageIndex FHeaderImageIndex = -1;
  String FHint;
  TkxPCButtonPosition FPosition = pcbpHeader;
  TImageIndex FTabImageIndex = -1;
  bool FVisible = true;
  TkxPCButtonCanShowEvent FOnCanShow;
  TNotifyEvent FOnClick;
};

// Every change of a button relayouts the control.
class TkxPCButtons : public TOwnedCollection {
  KX_CLASS(TkxPCButtons, TOwnedCollection)
  explicit TkxPCButtons(TkxPCCustomButtons* AOwner);
  TkxPCButton* Add() { return static_cast<TkxPCButton*>(TCollection::Add()); }
  TkxPCButton* GetItem(int AIndex) const { return static_cast<TkxPCButton*>(TCollection::GetItem(AIndex)); }

protected:
  void Update(TCollectionItem* AItem) override;
};

// The buttons the application adds, their images, and which tabs show the tab buttons.
class TkxPCCustomButtons : public TkxOwnedPersistent {
  KX_CLASS(TkxPCCustomButtons, TkxOwnedPersistent)
  // The owner must be a tab control's properties.
  explicit TkxPCCustomButtons(TPersistent* AOwner);
  ~TkxPCCustomButtons() override;

  TkxPCButtons* GetButtons() const { return FButtons; }
  void SetButtons(TkxPCButtons* AValue) { FButtons->Assign(AValue); }
  int GetCount() const { return FButtons->GetCount(); }
  TCustomImageList* GetHeaderImages() const;
  void SetHeaderImages(TCustomImageList* AValue);
  TCustomImageList* GetTabImages() const;
  void SetTabImages(TCustomImageList* AValue);
  TkxPCButtonMode GetMode() const { return FMode; }
  void SetMode(TkxPCButtonMode AValue);
  TkxPCImageList* GetHeaderImageList() const { return FHeaderImages; }
  TkxPCImageList* GetTabImageList() const { return FTabImages; }
  TkxCustomTabControlProperties* GetProperties() const { return FProperties; }

protected:
  friend class TkxPCButtons;
  void CopyFrom(TPersistent* ASource) override;
  void Changed();

private:
  TkxPCButtons* FButtons = nullptr;
  TkxPCImageList* FHeaderImages = nullptr;
  TkxPCImageList* FTabImages = nullptr;
  TkxPCButtonMode FMode = cbmNone;
  TkxCustomTabControlProperties* FProperties;
};

// The control as its properties, layout and painters see it.
class IkxTabControl {
  KX_INTERFACE(IkxTabControl, "{AE06DCCE-E260-4533-818E-35580FF03908}")
  virtual bool IsDesigning() = 0;
  virtual bool IsDestroying() = 0;
  virtual bool IsLoading() = 0;
  virtual TkxPCCustomPainter* GetPainter() = 0;
  virtual TkxCustomTabControlProperties* GetProperties() = 0;
  virtual TkxCustomTabControlViewInfo* GetViewInfo() = 0;
  virtual bool CanDrawParentBackground() = 0;
  virtual TRect BoundsInParent() = 0;
  virtual TkxCanvas* DrawingCanvas() = 0;
  virtual TWinControl* GetControl() = 0;
  virtual TColor GetColor() = 0;
  virtual TFont* ControlFont() = 0;
  virtual TkxLookAndFeel* GetLookAndFeel() = 0;
  virtual void InvalidateRect(const TRect& R, bool AEraseBackground) = 0;
  virtual void SetModified() = 0;
  virtual bool IsEnabled() = 0;
  virtual bool IsFocused() = 0;
  virtual bool IsParentBackground() = 0;
  virtual void RequestLayout() = 0;
  // The control's input handler; none where nothing takes input.
  virtual TkxCustomTabControlController* GetController() { return nullptr; }
  // Whether a tab is being dragged.
  virtual bool IsDragging() { return false; }
  // Whether the painter is painting: the tab view infos it walks must stay.
  virtual bool IsPainting() { return false; }
  // Has the painter paint one tab as a drag image; its owner drawing may change the style or free
  // the control.
  virtual void PaintTabDragImage(TkxCanvas* ACanvas, int ATabVisibleIndex);
  // The control's own refusal of the platform theme for its tabs, whatever its look-and-feel says.
  virtual bool VetoesNativePainting() { return false; }

protected:
  virtual ~IkxTabControl() = default;
};

namespace detail {
// Tells whether a tab control outlived a call that may free it: a user's handler may free the
// control, and its properties, view info and controller with it, or its whole form. Parts that
// belong to no control are never freed so.
class tab_control_watch {
public:
  explicit tab_control_watch(IkxTabControl* AControl)
      : FWatched(AControl && AControl->GetControl()), FWatch(AControl ? AControl->GetControl() : nullptr) {}
  bool alive() const { return !FWatched || FWatch.alive(); }

private:
  bool FWatched;
  component_watch FWatch;
};
} // namespace detail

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

  // --- settings -------------------------------------------------------------------------------------
  // Only turning it on is reported: the focused tab then is the selected one anyway.
  bool GetActivateFocusedTab() const { return FActivateFocusedTab; }
  void SetActivateFocusedTab(bool AValue);
  bool GetAllowDisabledTabAccess() const { return FAllowDisabledTabAccess; }
  void SetAllowDisabledTabAccess(bool AValue);
  bool GetAllowTabDragDrop() const { return FAllowTabDragDrop; }
  void SetAllowTabDragDrop(bool AValue) { FAllowTabDragDrop = AValue; }
  TkxPCButtonMode GetCloseButtonMode() const { return FCloseButtonMode; }
  void SetCloseButtonMode(TkxPCButtonMode AValue);
  bool GetCloseTabWithMiddleClick() const { return FCloseTabWithMiddleClick; }
  void SetCloseTabWithMiddleClick(bool AValue) { FCloseTabWithMiddleClick = AValue; }
  TkxPCCustomButtons* GetCustomButtons() const { return FCustomButtons; }
  void SetCustomButtons(TkxPCCustomButtons* AValue) { FCustomButtons->Assign(AValue); }
  TBitmap* GetDragImage() const { return FDragImage; }
  void SetDragImage(TBitmap* AValue) { FDragImage->Assign(AValue); }
  bool GetHideTabs() const { return FHideTabs; }
  void SetHideTabs(bool AValue);
  TCustomImageList* GetImages() const;
  void SetImages(TCustomImageList* AValue);
  TCustomImageList* GetHotImages() const;
  void SetHotImages(TCustomImageList* AValue);
  // The wrapper of both lists that draws tab images turned with the text.
  TkxPCImageList* GetImageList() const { return FImages; }
  bool GetHotTrack() const { return FHotTrack; }
  void SetHotTrack(bool AValue);
  // Negative values are ignored.
  int GetImageBorder() const { return FImageBorder; }
  void SetImageBorder(int AValue);
  bool GetIsTabsContainer() const { return FIsTabsContainer; }
  void SetIsTabsContainer(bool AValue);
  bool GetMultiLine() const { return FMultiLine; }
  void SetMultiLine(bool AValue);
  // Nothing in the library turns multi-selection on.
  bool GetMultiSelect() const { return FMultiSelect; }
  TkxPCNavigatorPosition GetNavigatorPosition() const { return FNavigatorPosition; }
  void SetNavigatorPosition(TkxPCNavigatorPosition AValue);
  // Whether the new-tab button shows; it is the button's own visibility.
  TkxPCNewButtonMode GetNewButtonMode() const;
  void SetNewButtonMode(TkxPCNewButtonMode AValue);
  TkxPCOptions GetOptions() const { return FOptions; }
  void SetOptions(TkxPCOptions AValue);
  bool GetOwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool AValue);
  // Reported only while the tabs run in several rows.
  bool GetRaggedRight() const { return FRaggedRight; }
  void SetRaggedRight(bool AValue);
  bool GetRotate() const { return FRotate; }
  void SetRotate(bool AValue);
  // A negative value is stored as 0.
  int GetRotatedTabsMaxWidth() const { return FRotatedTabsMaxWidth; }
  void SetRotatedTabsMaxWidth(int AValue);
  bool GetScrollOpposite() const { return FScrollOpposite; }
  void SetScrollOpposite(bool AValue);
  bool GetShowButtonHints() const { return FShowButtonHints; }
  void SetShowButtonHints(bool AValue) { FShowButtonHints = AValue; }
  bool GetShowFrame() const { return FShowFrame; }
  void SetShowFrame(bool AValue);
  bool GetShowTabHints() const { return FShowTabHints; }
  void SetShowTabHints(bool AValue) { FShowTabHints = AValue; }
  // An id no registered painter class has is stored as 0; the change is told either way.
  TkxPCStyleID GetStyle() const { return FStyle; }
  void SetStyle(TkxPCStyleID AValue);
  TAlignment GetTabCaptionAlignment() const { return FTabCaptionAlignment; }
  void SetTabCaptionAlignment(TAlignment AValue);
  // 16-bit halves; 0 sizes automatically.
  int GetTabHeight() const { return FTabSize.y; }
  void SetTabHeight(int AValue);
  int GetTabWidth() const { return FTabSize.x; }
  void SetTabWidth(int AValue);
  int GetTabIndex() const { return FTabIndex; }
  void SetTabIndex(int AValue);
  TkxTabPosition GetTabPosition() const { return FTabPosition; }
  void SetTabPosition(TkxTabPosition AValue);
  bool GetTabsScroll() const { return FTabsScroll; }
  void SetTabsScroll(bool AValue);
  TkxTabSlants* GetTabSlants() const { return FTabSlants; }
  void SetTabSlants(TkxTabSlants* AValue) { FTabSlants->Assign(AValue); }
  TkxTabs* GetTabs() const { return FTabs; }
  TkxPCNewButton* GetNewButton() const { return FTabs->GetNewButton(); }

  // The navigator buttons the layout shows when all tabs fit in the row, or when they do not.
  TkxPCNavigatorButtons WantedNavigatorButtons(bool AAllTabsFit) const;

  // The control as its parts see it; null when the owner does not offer it.
  IkxTabControl* QueryTabControl() const;
  bool IsDesigning() const;
  bool IsLoading() const;
  bool IsDestroying() const;

  // --- tabs closed, added and clicked ----------------------------------------------------------------
  virtual bool IsTabCloseAllowed(TkxTab* ATab) { return ATab->GetAllowCloseButton(); }
  virtual void CloseActiveTab() { CloseTab(FTabIndex); }
  // Closes the tab when OnCanClose lets it.
  virtual void CloseTab(int AIndex);
  virtual void TabCloseButtonClick(int AIndex) { CloseTab(AIndex); }
  // Unless OnNewTabButtonClick handles it: a new tab, selected, then OnNewTabCreate.
  void NewTabButtonClick();
  virtual void DoTabClick(int ATabVisibleIndex, TShiftState AShift);
  // Moves a tab in the list.
  virtual void RelocateTab(int ACurIndex, int ANewIndex);

  // --- hints, images and owner drawing ----------------------------------------------------------------
  // Empty unless ShowTabHints: the caption when it is cut short on screen, as OnGetTabHint leaves it.
  virtual String GetTabHint(TkxTabViewInfo* ATabViewInfo);
  // Empty unless ShowButtonHints.
  virtual String GetButtonHint(TkxPCCustomButtonViewInfo* AButtonViewInfo);
  // The tab's stored image index as OnGetImageIndex leaves it, when the images or else the hot
  // images hold it; otherwise -1, also when the handler freed the control.
  virtual int GetImageIndex(TkxTab* ATab);
  // True when the application drew the tab itself: owner drawing is on and its handler cleared
  // DefaultDraw.
  virtual bool DoDrawTab(int ATabVisibleIndex);
  virtual void DoDrawTabEx(int ATabVisibleIndex, TFont* AFont);
  virtual void DoPrepareTabCanvasFont(TkxTab* ATab, TkxCanvas* ACanvas);
  // The image of a dragged tab that OnPaintDragImage paints, or else DragImage; the window takes
  // its size and its transparent colour. False when neither has one, or when the handler freed the
  // control (and the window with it).
  virtual bool DoPaintDragImage(TkxDragImage* ADragImage);
  // Both image wrappers report here: a hard change.
  virtual void ImageListChanged(TObject* ASender);

  // --- events, wired by the control -------------------------------------------------------------------
  const TkxCustomTabControlPropertiesChangedEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(const TkxCustomTabControlPropertiesChangedEvent& AValue) { FOnChanged = AValue; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TkxTabChangingEvent& GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(const TkxTabChangingEvent& AValue) { FOnChanging = AValue; }
  const TNotifyEvent& GetOnStyleChanged() const { return FOnStyleChanged; }
  void SetOnStyleChanged(const TNotifyEvent& AValue) { FOnStyleChanged = AValue; }
  const TkxPCCanCloseEventEx& GetOnCanClose() const { return FOnCanClose; }
  void SetOnCanClose(const TkxPCCanCloseEventEx& AValue) { FOnCanClose = AValue; }
  const TkxPCCloseEvent& GetOnClose() const { return FOnClose; }
  void SetOnClose(const TkxPCCloseEvent& AValue) { FOnClose = AValue; }
  const TkxPCPropertiesDrawTabEvent& GetOnDrawTab() const { return FOnDrawTab; }
  void SetOnDrawTab(const TkxPCPropertiesDrawTabEvent& AValue) { FOnDrawTab = AValue; }
  const TkxPCPropertiesDrawTabExEvent& GetOnDrawTabEx() const { return FOnDrawTabEx; }
  void SetOnDrawTabEx(const TkxPCPropertiesDrawTabExEvent& AValue) { FOnDrawTabEx = AValue; }
  const TkxGetTabImageEvent& GetOnGetImageIndex() const { return FOnGetImageIndex; }
  void SetOnGetImageIndex(const TkxGetTabImageEvent& AValue) { FOnGetImageIndex = AValue; }
  const TkxGetTabHintEvent& GetOnGetTabHint() const { return FOnGetTabHint; }
  void SetOnGetTabHint(const TkxGetTabHintEvent& AValue) { FOnGetTabHint = AValue; }
  const TkxPCNewTabButtonClickEvent& GetOnNewTabButtonClick() const { return FOnNewTabButtonClick; }
  void SetOnNewTabButtonClick(const TkxPCNewTabButtonClickEvent& AValue) { FOnNewTabButtonClick = AValue; }
  const TkxPCNewTabCreateEvent& GetOnNewTabCreate() const { return FOnNewTabCreate; }
  void SetOnNewTabCreate(const TkxPCNewTabCreateEvent& AValue) { FOnNewTabCreate = AValue; }
  const TkxPCPrepareTabCanvasFontEvent& GetOnPrepareTabCanvasFont() const { return FOnPrepareTabCanvasFont; }
  void SetOnPrepareTabCanvasFont(const TkxPCPrepareTabCanvasFontEvent& AValue) {
    FOnPrepareTabCanvasFont = AValue;
  }
  const TkxPCTabClickEvent& GetOnTabClick() const { return FOnTabClick; }
  void SetOnTabClick(const TkxPCTabClickEvent& AValue) { FOnTabClick = AValue; }
  const TkxPCPaintDragImageEvent& GetOnPaintDragImage() const { return FOnPaintDragImage; }
  void SetOnPaintDragImage(const TkxPCPaintDragImageEvent& AValue) { FOnPaintDragImage = AValue; }

protected:
  friend class TkxCustomTabControl;
  friend class TkxCustomTabControlViewInfo;
  friend class TkxTabs;
  friend class TkxTabsViewInfo;
  virtual void ReportChange(TkxCustomTabControlPropertiesChangedType AType);
  virtual int CreateNewTab();
  virtual bool AskCanClose(int AIndex);
  virtual void PerformTabClose(int AIndex) { InvokeEvent(FOnClose, this, AIndex); }
  virtual void DoCloseTab(int AIndex);
  virtual void DoGetTabHint(TkxTab* ATab, String& AHint, bool& ACanShow);
  virtual bool DoNewTabButtonClick();
  virtual void DoNewTabCreate(int AIndex) { InvokeEvent(FOnNewTabCreate, this, AIndex); }
  // The caption, worth showing only when the tab shows it cut short.
  virtual void GetDefaultTabHint(TkxTab* ATab, bool& ACanShow, String& AHint);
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

  bool FActivateFocusedTab = true;
  bool FAllowDisabledTabAccess = false;
  bool FAllowTabDragDrop = false;
  TkxPCButtonMode FCloseButtonMode = cbmNone;
  bool FCloseTabWithMiddleClick = false;
  TkxPCCustomButtons* FCustomButtons = nullptr;
  TBitmap* FDragImage = nullptr;
  bool FHideTabs = false;
  bool FHotTrack = false;
  int FImageBorder = 0;
  TkxPCImageList* FImages = nullptr;
  bool FIsTabsContainer = false;
  bool FMultiLine = false;
  bool FMultiSelect = false;
  TkxPCNavigatorPosition FNavigatorPosition = npRightTop;
  TkxPCOptions FOptions = kxPCDefaultOptions;
  bool FOwnerDraw = false;
  bool FRaggedRight = false;
  bool FRotate = false;
  int FRotatedTabsMaxWidth = 0;
  bool FScrollOpposite = false;
  bool FShowButtonHints = false;
  bool FShowFrame = false;
  bool FShowTabHints = false;
  TkxPCStyleID FStyle = 0;
  TAlignment FTabCaptionAlignment = taCenter;
  struct {
    std::int16_t x = 0, y = 0;
  } FTabSize;
  TkxTabPosition FTabPosition = tpTop;
  bool FTabsScroll = true;
  TkxTabs* FTabs = nullptr;
  TkxTabSlants* FTabSlants = nullptr;
  TkxCustomTabControlPropertiesChangedEvent FOnChanged;
  TNotifyEvent FOnChange;
  TkxTabChangingEvent FOnChanging;
  TNotifyEvent FOnStyleChanged;
  TkxPCCanCloseEventEx FOnCanClose;
  TkxPCCloseEvent FOnClose;
  TkxPCPropertiesDrawTabEvent FOnDrawTab;
  TkxPCPropertiesDrawTabExEvent FOnDrawTabEx;
  TkxGetTabImageEvent FOnGetImageIndex;
  TkxGetTabHintEvent FOnGetTabHint;
  TkxPCNewTabButtonClickEvent FOnNewTabButtonClick;
  TkxPCNewTabCreateEvent FOnNewTabCreate;
  TkxPCPrepareTabCanvasFontEvent FOnPrepareTabCanvasFont;
  TkxPCTabClickEvent FOnTabClick;
  TkxPCPaintDragImageEvent FOnPaintDragImage;
};
using TkxCustomTabControlPropertiesClass = TClassOf<TkxCustomTabControlProperties>;

// --- the tab control ------------------------------------------------------------------------------------

using TkxPCCanCloseEvent = TMethodEvent<TObject*, bool&>;
using TkxDrawTabEvent = TMethodEvent<TkxCustomTabControl*, TkxTab*, bool&>;
using TkxDrawTabExEvent = TMethodEvent<TkxCustomTabControl*, TkxTab*, TFont*>;
using TkxCustomTabControlViewInfoClass = TClassOf<TkxCustomTabControlViewInfo>;

// A strip of tabs with navigator and custom buttons and a page area, laid out by its view info
// and drawn by the tab painter of its style. Its parts make its properties, view info and
// painter through class getters a descendant may answer differently; they stand once the whole
// control does (AfterConstruction).
class TkxCustomTabControl : public TkxControl, public IkxTabControl, public IkxMouseTrackingCaller {
  KX_CLASS(TkxCustomTabControl, TkxControl)
  explicit TkxCustomTabControl(TComponent* AOwner);
  ~TkxCustomTabControl() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TkxCustomTabControlProperties* GetProperties() override { return FProperties; }
  void SetProperties(TkxCustomTabControlProperties* AValue) { FProperties->Assign(AValue); }
  TkxCustomTabControlViewInfo* GetViewInfo() override { return FViewInfo; }
  TkxPCCustomPainter* GetPainter() override { return FPainter; }
  bool GetFocusable() const { return FFocusable; }
  void SetFocusable(bool AValue) { FFocusable = AValue; }
  // The framework's answer, and only while Focusable.
  bool CanFocus() override;
  void GetTabOrderList(std::vector<TWinControl*>& AList) override;

  void CloseTab(int AIndex);
  int GetOptimalSize();
  int IndexOfTabAt(int X, int Y);
  int VisibleIndexOfTabAt(int X, int Y);
  void ScrollTabs(int ADelta);
  // The style of the first painter class of the standard style; raises without one.
  void SetStandardStyle(TkxPCStandardStyle AStandardStyle);
  // "Default" follows the look-and-feel; any other name is looked up without case; raises for
  // a name no painter class has.
  void SetStyleByStyleName(const String& AStyleName);
  // Paints what the pages show behind them on a device context of a sheet.
  void PaintPageBackground(HDC ADC);

  // --- IkxTabControl --------------------------------------------------------------------------------
  bool IsDesigning() override { return TkxControl::IsDesigning(); }
  bool IsDestroying() override { return TkxControl::IsDestroying(); }
  bool IsLoading() override { return TkxControl::IsLoading(); }
  bool CanDrawParentBackground() override { return true; }
  TRect BoundsInParent() override { return GetBoundsRect(); }
  TkxCanvas* DrawingCanvas() override { return GetActiveCanvas(); }
  using TkxControl::GetControl;
  TWinControl* GetControl() override { return this; }
  TColor GetColor() override { return TkxControl::GetColor(); }
  TFont* ControlFont() override { return GetFont(); }
  TkxLookAndFeel* GetLookAndFeel() override { return TkxControl::GetLookAndFeel(); }
  void InvalidateRect(const TRect& R, bool AEraseBackground) override {
    TkxControl::InvalidateRect(R, AEraseBackground);
  }
  // Nothing while loading; else form designers hear of it.
  void SetModified() override;
  bool IsEnabled() override { return GetEnabled(); }
  bool IsFocused() override { return TkxControl::IsFocused(); }
  bool IsParentBackground() override { return FControlStyle.Contains(csParentBackground); }
  // The layout, the children's places and the picture again; not while loading, going away or
  // laying out.
  void RequestLayout() override;
  TkxCustomTabControlController* GetController() override { return FController; }
  bool IsDragging() override { return GetDragAndDropState() != ddsNone; }
  bool IsPainting() override { return FPaintingCount > 0; }
  void PaintTabDragImage(TkxCanvas* ACanvas, int ATabVisibleIndex) override;

  // --- IkxMouseTrackingCaller, and the framework's leaving ------------------------------------------
  void MouseLeave() override;

  // --- events ---------------------------------------------------------------------------------------
  const TkxPCCanCloseEvent& GetOnCanClose() const { return FOnCanClose; }
  void SetOnCanClose(const TkxPCCanCloseEvent& AValue) { FOnCanClose = AValue; }
  const TkxPCCanCloseEventEx& GetOnCanCloseEx() const { return FOnCanCloseEx; }
  void SetOnCanCloseEx(const TkxPCCanCloseEventEx& AValue) { FOnCanCloseEx = AValue; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TkxTabChangingEvent& GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(const TkxTabChangingEvent& AValue) { FOnChanging = AValue; }
  const TkxDrawTabEvent& GetOnDrawTab() const { return FOnDrawTab; }
  void SetOnDrawTab(const TkxDrawTabEvent& AValue) { FOnDrawTab = AValue; }
  const TkxDrawTabExEvent& GetOnDrawTabEx() const { return FOnDrawTabEx; }
  void SetOnDrawTabEx(const TkxDrawTabExEvent& AValue) { FOnDrawTabEx = AValue; }
  const TkxGetTabImageEvent& GetOnGetImageIndex() const { return FOnGetImageIndex; }
  void SetOnGetImageIndex(const TkxGetTabImageEvent& AValue) { FOnGetImageIndex = AValue; }
  const TkxGetTabHintEvent& GetOnGetTabHint() const { return FOnGetTabHint; }
  void SetOnGetTabHint(const TkxGetTabHintEvent& AValue) { FOnGetTabHint = AValue; }
  const TkxPCNewTabButtonClickEvent& GetOnNewTabButtonClick() const { return FOnNewTabButtonClick; }
  void SetOnNewTabButtonClick(const TkxPCNewTabButtonClickEvent& AValue) { FOnNewTabButtonClick = AValue; }
  const TkxPCNewTabCreateEvent& GetOnNewTabCreate() const { return FOnNewTabCreate; }
  void SetOnNewTabCreate(const TkxPCNewTabCreateEvent& AValue) { FOnNewTabCreate = AValue; }
  const TkxPCPaintDragImageEvent& GetOnPaintDragImage() const { return FOnPaintDragImage; }
  void SetOnPaintDragImage(const TkxPCPaintDragImageEvent& AValue) { FOnPaintDragImage = AValue; }

protected:
  virtual TkxCustomTabControlPropertiesClass GetPropertiesClass();
  virtual TkxCustomTabControlViewInfoClass GetViewInfoClass();
  // The painter of the style the view info names, unless the current one is of that class.
  void RecreatePainter();

  void Loaded() override;
  void SetupWindowParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void HandleResize() override;
  void HandleMouseMove(TShiftState AShift, int X, int Y) override;
  void Paint() override;
  void AdjustClientRect(TRect& ARect) override;
  void DefineProperties(TFiler* AFiler) override;
  void ChangeScale(int AM, int AD) override;
  bool HasScrollBars() override { return false; }
  bool KeepCaptureWithoutFocus() override { return true; }
  // Only a press on the selected tab takes the focus.
  bool FocusOnClickAllowedAt(int X, int Y) override;
  bool RedrawOnResizeNeeded() override;
  void ApplyLookAndFeelChange(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) override;
  void NotifyMouseEnter(TControl* AControl) override;
  void NotifyFontChanged() override;

  // The controller hears the input after the control base (kxPCTabControlInput.cpp).
  void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void HandleMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override;
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override;
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  void NotifyFocusChanged() override;
  // A tab drag, made by the controller's drag object class; none while the control is a dock site.
  bool StartDragAndDrop(const TPoint& P) override;
  TkxDragAndDropObject* CreateDragAndDropObject() override;

  // While above 0 OnChange is not raised and an assigned OnChanging is answered with a refusal
  // without being called: a handler cannot change the tab it is asked about.
  int FChangeEventLockCount = 0;

private:
  // A handler raised while painting (owner drawing, the after-paint event) may change the style or
  // a tab: the painter and the layout it paints stay until the painting has returned.
  void EndPainting();
  int FPaintingCount = 0;
  bool FPainterPending = false;
  bool FLayoutPending = false;

  void CMDialogKey(TCMDialogKey& AMessage);
  void CMDialogChar(TCMDialogChar& AMessage);
  void WMGetDlgCode(TMessage& AMessage);
  void CMDesignHitTest(TCMDesignHitTest& AMessage);
  void CMEnabledChanged(TMessage& AMessage);
  void CMParentColorChanged(TMessage& AMessage);

  void PropertiesChanged(TObject* ASender, TkxCustomTabControlPropertiesChangedType AType);
  void PropertiesStyleChanged(TObject* ASender);
  void PropertiesCanClose(TObject* ASender, int AIndex, bool& ACanClose);
  void PropertiesChange(TObject* ASender);
  void PropertiesChanging(TObject* ASender, bool& AAllowChange);
  void PropertiesDrawTab(TkxCustomTabControlProperties* AProperties, TkxTab* ATab, bool& ADefaultDraw);
  void PropertiesDrawTabEx(TkxCustomTabControlProperties* AProperties, TkxTab* ATab, TFont* AFont);
  void PropertiesGetImageIndex(TObject* ASender, int ATabIndex, int& AImageIndex);
  void PropertiesGetTabHint(TObject* ASender, int ATabIndex, String& AHint, bool& ACanShow);
  void PropertiesNewTabButtonClick(TObject* ASender, bool& AHandled);
  void PropertiesNewTabCreate(TObject* ASender, int AIndex);
  void PropertiesPaintDragImage(TObject* ASender, TBitmap* ABitmap, bool& ADone);
  // The page area the children are aligned in.
  TRect GetPageClientRect();
  void ReadClientRect(TReader* AReader, int TRect::*ASide, TScalingFlag AFlag);

  TkxCustomTabControlProperties* FProperties = nullptr;
  TkxCustomTabControlViewInfo* FViewInfo = nullptr;
  TkxPCCustomPainter* FPainter = nullptr;
  TkxCustomTabControlController* FController = nullptr;
  bool FFocusable = true;
  TRect FClientRect;
  bool FIsClientRectLoaded = false;
  TScalingFlags FScalingFlags;
  TkxPCCanCloseEvent FOnCanClose;
  TkxPCCanCloseEventEx FOnCanCloseEx;
  TNotifyEvent FOnChange;
  TkxTabChangingEvent FOnChanging;
  TkxDrawTabEvent FOnDrawTab;
  TkxDrawTabExEvent FOnDrawTabEx;
  TkxGetTabImageEvent FOnGetImageIndex;
  TkxGetTabHintEvent FOnGetTabHint;
  TkxPCNewTabButtonClickEvent FOnNewTabButtonClick;
  TkxPCNewTabCreateEvent FOnNewTabCreate;
  TkxPCPaintDragImageEvent FOnPaintDragImage;
};

// --- the page control -------------------------------------------------------------------------------------

using TkxTabSheetClass = TClassOf<TkxTabSheet>;

class TkxPageControlProperties : public TkxCustomTabControlProperties {
  KX_CLASS(TkxPageControlProperties, TkxCustomTabControlProperties)
  explicit TkxPageControlProperties(TPersistent* AOwner);
  // The pages belong to their owners: they are only let go.
  ~TkxPageControlProperties() override;
  void Assign(TPersistent* ASource) override;

  virtual TkxTabSheet* GetActivePage() const { return FActivePage; }
  void SetActivePage(TkxTabSheet* AValue);
  int GetPageCount() const { return static_cast<int>(FPages.size()); }
  // Raises EListError for an index outside the pages.
  virtual TkxTabSheet* GetPages(int AIndex) const;
  int IndexOfPage(const TkxTabSheet* ASheet) const;
  TkxTabSheetClass GetTabSheetClass() const { return FTabSheetClass; }
  void SetTabSheetClass(TkxTabSheetClass AValue) { FTabSheetClass = AValue; }
  TkxTabSheet* FindNextPage(TkxTabSheet* ACurrentPage, bool AGoForward, bool ACircular,
                            bool ACheckTabAccessibility) const;
  TkxPageControl* GetPageControl() const;

  // The pages' side of the bookkeeping, called by the sheets.
  // False when a handler freed the control meanwhile.
  bool AddPage(TkxTabSheet* ASheet);
  void DropPage(TkxTabSheet* ASheet);
  void MovePage(TkxTabSheet* ASheet, int ANewIndex);
  void MirrorPageOnTab(TkxTabSheet* ASheet);
  void UpdateTabs();
  void UpdateTabOrders();
  // While locked, the sheets' OnShow and OnHide wait, to run in order when the lock ends.
  void LockEvents(bool ALock);
  void AddLockedEvent(TkxTabSheet* ASender, const TNotifyEvent& AEvent);
  // A sheet going away takes its waiting events with it.
  void DropLockedEvents(TkxTabSheet* ASender);
  bool EventsLocked() const { return FLockCount > 0; }

  const TkxPageChangingEvent& GetOnPageChanging() const { return FOnPageChanging; }
  void SetOnPageChanging(const TkxPageChangingEvent& AValue) { FOnPageChanging = AValue; }

  bool IsTabCloseAllowed(TkxTab* ATab) override;
  void RelocateTab(int ACurIndex, int ANewIndex) override;
  void ImageListChanged(TObject* ASender) override;

protected:
  virtual void SyncActivePage();
  virtual bool DoCanChangePage(TkxTabSheet* ANewPage);
  virtual void DoPageChange();
  virtual void DoPageChanging(TkxTabSheet* ANewPage, bool& AAllowChange);
  // A new page, selected by its list index, which is also its image index.
  int CreateNewTab() override;
  // Frees the page; the page takes its tab with it.
  void DoCloseTab(int AIndex) override;
  void GetDefaultTabHint(TkxTab* ATab, bool& ACanShow, String& AHint) override;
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
  TkxTabSheetClass FTabSheetClass;
  TkxPageChangingEvent FOnPageChanging;
};

// A tab control whose tabs are pages: the sheet of the active page fills the page area, the
// others are hidden. It can be a dock site: every control docked into it gets a page of its own.
class TkxPageControl : public TkxCustomTabControl {
  KX_CLASS(TkxPageControl, TkxCustomTabControl)
  explicit TkxPageControl(TComponent* AOwner);
  void AfterConstruction() override;

  TkxPageControlProperties* GetProperties() override {
    return static_cast<TkxPageControlProperties*>(TkxCustomTabControl::GetProperties());
  }
  TkxPageControlProperties* GetProperties() const {
    return const_cast<TkxPageControl*>(this)->GetProperties();
  }
  void SetProperties(TkxPageControlProperties* AValue) { TkxCustomTabControl::SetProperties(AValue); }
  TkxTabSheet* GetActivePage() const { return GetProperties()->GetActivePage(); }
  void SetActivePage(TkxTabSheet* AValue) { GetProperties()->SetActivePage(AValue); }
  // -1 without an active page; an index outside the pages makes no page active.
  int GetActivePageIndex() const;
  void SetActivePageIndex(int AValue);
  int GetPageCount() const { return GetProperties()->GetPageCount(); }
  TkxTabSheet* GetPages(int AIndex) const { return GetProperties()->GetPages(AIndex); }
  // The shown tabs, the new-tab button among them when it shows.
  int GetTabCount();
  TkxTabSheet* FindNextPage(TkxTabSheet* ACurrentPage, bool AGoForward, bool ACheckTabAccessibility) const {
    return FindNextPageEx(ACurrentPage, AGoForward, true, ACheckTabAccessibility);
  }
  TkxTabSheet* FindNextPageEx(TkxTabSheet* ACurrentPage, bool AGoForward, bool ACircular,
                              bool ACheckTabAccessibility) const {
    return GetProperties()->FindNextPage(ACurrentPage, AGoForward, ACircular, ACheckTabAccessibility);
  }
  void SelectNextPage(bool AGoForward, bool ACheckTabVisible = true);
  // A form definition stores the pages as the control's children, in page order.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  void SetChildOrder(TComponent* AChild, int AOrder) override;
  void RequestLayout() override;

  // --- the properties' settings, read and written through -----------------------------------------
  bool GetHideTabs() const { return GetProperties()->GetHideTabs(); }
  void SetHideTabs(bool AValue) { GetProperties()->SetHideTabs(AValue); }
  bool GetHotTrack() const { return GetProperties()->GetHotTrack(); }
  void SetHotTrack(bool AValue) { GetProperties()->SetHotTrack(AValue); }
  int GetImageBorder() const { return GetProperties()->GetImageBorder(); }
  void SetImageBorder(int AValue) { GetProperties()->SetImageBorder(AValue); }
  TCustomImageList* GetImages() const { return GetProperties()->GetImages(); }
  void SetImages(TCustomImageList* AValue) { GetProperties()->SetImages(AValue); }
  bool GetMultiLine() const { return GetProperties()->GetMultiLine(); }
  void SetMultiLine(bool AValue) { GetProperties()->SetMultiLine(AValue); }
  TkxPCNavigatorPosition GetNavigatorPosition() const { return GetProperties()->GetNavigatorPosition(); }
  void SetNavigatorPosition(TkxPCNavigatorPosition AValue) { GetProperties()->SetNavigatorPosition(AValue); }
  TkxPCOptions GetOptions() const { return GetProperties()->GetOptions(); }
  void SetOptions(TkxPCOptions AValue) { GetProperties()->SetOptions(AValue); }
  bool GetOwnerDraw() const { return GetProperties()->GetOwnerDraw(); }
  void SetOwnerDraw(bool AValue) { GetProperties()->SetOwnerDraw(AValue); }
  bool GetRaggedRight() const { return GetProperties()->GetRaggedRight(); }
  void SetRaggedRight(bool AValue) { GetProperties()->SetRaggedRight(AValue); }
  bool GetRotate() const { return GetProperties()->GetRotate(); }
  void SetRotate(bool AValue) { GetProperties()->SetRotate(AValue); }
  int GetMaxRotatedTabWidth() const { return GetProperties()->GetRotatedTabsMaxWidth(); }
  void SetMaxRotatedTabWidth(int AValue) { GetProperties()->SetRotatedTabsMaxWidth(AValue); }
  bool GetScrollOpposite() const { return GetProperties()->GetScrollOpposite(); }
  void SetScrollOpposite(bool AValue) { GetProperties()->SetScrollOpposite(AValue); }
  bool GetShowFrame() const { return GetProperties()->GetShowFrame(); }
  void SetShowFrame(bool AValue) { GetProperties()->SetShowFrame(AValue); }
  TkxPCStyleID GetStyle() const { return GetProperties()->GetStyle(); }
  void SetStyle(TkxPCStyleID AValue) { GetProperties()->SetStyle(AValue); }
  int GetTabHeight() const { return GetProperties()->GetTabHeight(); }
  void SetTabHeight(int AValue) { GetProperties()->SetTabHeight(AValue); }
  TkxTabPosition GetTabPosition() const { return GetProperties()->GetTabPosition(); }
  void SetTabPosition(TkxTabPosition AValue) { GetProperties()->SetTabPosition(AValue); }
  int GetTabWidth() const { return GetProperties()->GetTabWidth(); }
  void SetTabWidth(int AValue) { GetProperties()->SetTabWidth(AValue); }
  TkxTabSlants* GetTabSlants() const { return GetProperties()->GetTabSlants(); }
  void SetTabSlants(TkxTabSlants* AValue) { GetProperties()->SetTabSlants(AValue); }
  // The same event as OnNewTabCreate.
  const TkxPCNewTabCreateEvent& GetOnNew() const { return GetOnNewTabCreate(); }
  void SetOnNew(const TkxPCNewTabCreateEvent& AValue) { SetOnNewTabCreate(AValue); }

  const TkxPageChangingEvent& GetOnPageChanging() const { return FOnPageChanging; }
  void SetOnPageChanging(const TkxPageChangingEvent& AValue) { FOnPageChanging = AValue; }

  // --- docking --------------------------------------------------------------------------------------
  // A control docked in gets a page of its own; one already on a page moves to the last place.
  void DockDrop(TDragDockObject* ASource, int X, int Y) override;
  // The whole control is offered as the dock rectangle.
  void DockOver(TDragDockObject* ASource, int X, int Y, TDragState AState, bool& AAccept) override;

protected:
  friend class TkxTabSheet;
  TkxCustomTabControlPropertiesClass GetPropertiesClass() override;
  TkxCustomTabControlViewInfoClass GetViewInfoClass() override;
  void Loaded() override;
  void ShowControl(TControl* AControl) override;
  void DoAddDockClient(TControl* AClient, const TRect& ARect) override;
  void DoRemoveDockClient(TControl* AClient) override;
  bool DoUnDock(TWinControl* ANewTarget, TControl* AClient) override;
  void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void DblClick() override;

private:
  void PropertiesPageChanging(TObject* ASender, TkxTabSheet* ANewPage, bool& AAllowChange);
  // The page whose first control is a client docked into this control, or null.
  TkxTabSheet* GetPageFromDockClient(TControl* AClient) const;
  // The client docked on the page of the tab at a point, or null.
  TControl* GetDockClientFromPoint(int X, int Y);
  void CMDockNotification(TCMDockNotification& AMessage);
  void CMControlListChange(TMessage& AMessage);

  TkxTabSheet* FNewDockSheet = nullptr;
  TkxTabSheet* FUndockingPage = nullptr;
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
  // Its tab's visible index, -1 while the tab is not shown or there is no page control.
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
  friend class TkxPageControl;
  friend class TkxPageControlProperties;
  void CreateParams(TCreateParams& AParams) override;
  void DoShow();
  void DoHide();

private:
  void Mirror();
  void SetParentDirect(TWinControl* AParent) { TCustomControl::SetParent(AParent); }
  // The painter paints natively for this sheet's page control.
  bool PaintsNatively() const;
  void WMEraseBkgnd(TWMEraseBkgnd& AMessage);
  void WMNCPaint(TMessage& AMessage);
  void CMTextChanged(TMessage& AMessage);
  void CMEnabledChanged(TMessage& AMessage);
  void CMShowingChanged(TMessage& AMessage);
  void CMColorChanged(TMessage& AMessage);
  void CMParentColorChanged(TMessage& AMessage);
  void CMInvalidate(TMessage& AMessage);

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
