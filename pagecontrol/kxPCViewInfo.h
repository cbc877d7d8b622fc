#pragma once
// The layout of a tab control. The control's view info computes, from the properties, the shown
// tabs and the painter, where every tab lies, how many rows there are and which goes next to the
// page, which tabs a scrolling row shows, where the navigator and header buttons are and what is
// left for the page; it also keeps the interaction state painting depends on. One view info per
// shown tab holds that tab's rectangles, buttons and rows; the buttons on tabs and in the header
// are element view infos of their own. The layout writes their geometry fields and the painters
// and the controller read them, so the fields are open to all of them.
//
// "Along" a row is X for top and bottom tabs and Y for left and right ones; "across" the other
// axis.

#include <tuple>
#include <vector>

#include "controls/qxCustomHintHelper.h"
#include "foundation/kxClassesLists.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxCoreClasses.h"
#include "pagecontrol/kxPC.h"

class TkxCanvas;
class TkxCustomTabControlHitTest;
class TkxCustomTabControlViewInfo;
class TkxPCCustomButtonViewInfo;
class TkxPCCustomHeaderButtonViewInfo;
class TkxPCCustomPainter;
class TkxPCCustomTabButtonViewInfo;
class TkxPCHeaderButtonViewInfo;
class TkxPCPainterClass;
class TkxTabsViewInfo;
class TkxTabViewInfo;

// What a painter decides of the tab area for the layout.
struct TkxPCTabsPosition {
  TRect ExtendedTabsRect;
  int ExtendedTopOrLeftTabsRectBottomOrRightBorderOffset = 0;
  int ExtendedBottomOrRightTabsRectTopOrLeftBorderOffset = 0;
  int MinDistanceBetweenTopOrLeftAndBottomOrRightExtendedTabsRects = 0;
  // Below 1: no tab fits.
  int NormalRowWidth = 0;
  TRect NormalTabsRect;
};

// Visible indexes, both ends included.
struct TkxPCIndexInterval {
  int Left;
  int Right;
};
using TkxPCLineIndexBoundsArray = std::vector<TkxPCIndexInterval>;

// Handed to the after-paint notification of a tab, in control coordinates.
struct TkxPCOutTabImageAndTextData {
  TRect TabImageRect;
  TRect TabTextRect;
  int TabVisibleIndex;
};

// After a tab is painted: the canvas, the tab and where its image and caption are.
using TkxTabAfterPaintEvent = TMethodEvent<TObject*, TkxCanvas*, TkxTab*, const TkxPCOutTabImageAndTextData&>;

// --- element view infos ----------------------------------------------------------------------------

// Whatever the user can point at on a tab control. Its hint stays while the controller's hit test
// finds it under the mouse.
class TkxPCCustomElementViewInfo : public TkxIUnknownObject, public IkxHintableObject {
  KX_CLASS(TkxPCCustomElementViewInfo, TkxIUnknownObject)
  virtual TRect AbsoluteBounds() { return FBounds; }
  virtual TkxCustomTabControlViewInfo* ControlViewInfo() = 0;
  virtual String Hint() { return {}; }
  // Fills the hit test when its point lies on the element.
  virtual bool DetectHit(TkxCustomTabControlHitTest* AHitTest);
  // The bit the element sets in the controller's hit test.
  virtual int HitTestFlag() = 0;
  virtual bool PtInElement(const TPoint& P) { return FBounds.Contains(P); }
  virtual void AssignHitTest(TkxCustomTabControlHitTest* AHitTest);
  bool HasHintPoint(const TPoint& P) override;
  bool IsHintAtMousePos() override { return false; }
  bool UseHintHidePause() override { return true; }

  // Control coordinates; a tab button with native painting is in its tab's local frame.
  TRect FBounds;
};

class TkxPCCustomButtonViewInfo : public TkxPCCustomElementViewInfo {
  KX_CLASS(TkxPCCustomButtonViewInfo, TkxPCCustomElementViewInfo)
  // Tells the control view info first, so that no field keeps the button.
  void BeforeDestruction() override;
  // The properties' hint for the button.
  String Hint() override;

  virtual bool IsClickable() { return GetState() != nbsDisabled; }
  virtual void PerformAction() {}
  virtual void InvalidateButton();
  virtual int GetImageIndex() { return -1; }
  virtual TkxPCNavigatorButtonState GetState() { return FState; }
  // Repaints the button when the state changes.
  virtual void SetState(TkxPCNavigatorButtonState AValue);
  virtual int GetWidth() = 0;
  virtual bool HasImage() { return GetImageIndex() != -1; }
  // A disabled button does nothing.
  void ExecuteClick() {
    if (IsClickable()) PerformAction();
  }

  TkxPCNavigatorButtonState FState = nbsNormal;
};

// A button on a tab.
class TkxPCCustomTabButtonViewInfo : public TkxPCCustomButtonViewInfo {
  KX_CLASS(TkxPCCustomTabButtonViewInfo, TkxPCCustomButtonViewInfo)
  explicit TkxPCCustomTabButtonViewInfo(TkxTabViewInfo* ATabViewInfo) : FTabViewInfo(ATabViewInfo) {}
  TkxCustomTabControlViewInfo* ControlViewInfo() override;
  TRect AbsoluteBounds() override;
  // Disabled whenever its tab cannot be reached.
  TkxPCNavigatorButtonState GetState() override;
  // Where it shows, whichever frame its bounds are kept in.
  bool PtInElement(const TPoint& P) override { return AbsoluteBounds().Contains(P); }

  TkxTabViewInfo* FTabViewInfo;
};

// One of the application's buttons on a tab.
class TkxPCTabButtonViewInfo : public TkxPCCustomTabButtonViewInfo {
  KX_CLASS(TkxPCTabButtonViewInfo, TkxPCCustomTabButtonViewInfo)
  TkxPCTabButtonViewInfo(TkxTabViewInfo* ATabViewInfo, TkxPCButton* AButton)
      : TkxPCCustomTabButtonViewInfo(ATabViewInfo), FButton(AButton) {}
  int HitTestFlag() override { return 4; }
  TkxPCNavigatorButtonState GetState() override;
  int GetImageIndex() override { return FButton->GetTabImageIndex(); }
  // Its images with their margins, or the painter's tab button width without images.
  int GetWidth() override;
  void PerformAction() override { FButton->Click(); }

  TkxPCButton* FButton;
};

class TkxPCTabCloseButtonViewInfo : public TkxPCCustomTabButtonViewInfo {
  KX_CLASS(TkxPCTabCloseButtonViewInfo, TkxPCCustomTabButtonViewInfo)
  using TkxPCCustomTabButtonViewInfo::TkxPCCustomTabButtonViewInfo;
  int HitTestFlag() override { return 3; }
  // The painter's tab button width, grown in proportion when image buttons make the tab buttons
  // taller than the painter's size.
  int GetWidth() override;
  // Closes its tab, as the properties let it.
  void PerformAction() override;
};

// A button in the header next to the tabs.
class TkxPCCustomHeaderButtonViewInfo : public TkxPCCustomButtonViewInfo {
  KX_CLASS(TkxPCCustomHeaderButtonViewInfo, TkxPCCustomButtonViewInfo)
  explicit TkxPCCustomHeaderButtonViewInfo(TkxCustomTabControlViewInfo* ATabControlViewInfo)
      : FTabControlViewInfo(ATabControlViewInfo) {}
  TkxCustomTabControlViewInfo* ControlViewInfo() override { return FTabControlViewInfo; }
  int HitTestFlag() override { return 5; }
  virtual bool CanHotTrack();
  bool IsNavigatorButton() { return HitTestFlag() == 1; }
  virtual bool IsNavigatorButton(TkxPCNavigatorButtons) { return false; }

  TkxCustomTabControlViewInfo* FTabControlViewInfo;
};

// One of the application's buttons in the header.
class TkxPCHeaderButtonViewInfo : public TkxPCCustomHeaderButtonViewInfo {
  KX_CLASS(TkxPCHeaderButtonViewInfo, TkxPCCustomHeaderButtonViewInfo)
  TkxPCHeaderButtonViewInfo(TkxCustomTabControlViewInfo* ATabControlViewInfo, TkxPCButton* AButton)
      : TkxPCCustomHeaderButtonViewInfo(ATabControlViewInfo), FButton(AButton) {}
  TkxPCNavigatorButtonState GetState() override;
  int GetImageIndex() override { return FButton->GetHeaderImageIndex(); }
  // Its images with their margins, or the painter's close button width without images.
  int GetWidth() override;
  void PerformAction() override { FButton->Click(); }

  TkxPCButton* FButton;
};

class TkxPCNavigatorButtonViewInfo : public TkxPCCustomHeaderButtonViewInfo {
  KX_CLASS(TkxPCNavigatorButtonViewInfo, TkxPCCustomHeaderButtonViewInfo)
  TkxPCNavigatorButtonViewInfo(TkxCustomTabControlViewInfo* ATabControlViewInfo,
                               TkxPCNavigatorButton AButtonType)
      : TkxPCCustomHeaderButtonViewInfo(ATabControlViewInfo), FButtonType(AButtonType) {}
  int HitTestFlag() override { return 1; }
  using TkxPCCustomHeaderButtonViewInfo::IsNavigatorButton;
  bool IsNavigatorButton(TkxPCNavigatorButtons AButtons) override { return AButtons.Contains(FButtonType); }
  // The arrows hot-track at design time too.
  bool CanHotTrack() override;
  // The painter's width for the type, grown in proportion when header image buttons make the
  // header taller than the painter's height.
  int GetWidth() override;
  // The go-to button opens its menu, the close button closes the selected tab; the arrows scroll
  // on the press, not here.
  void PerformAction() override;

  TkxPCNavigatorButton FButtonType;
};

// The buttons on one tab, in the order they are placed; owns them.
class TkxPCButtonViewInfos : public TObject {
  KX_CLASS(TkxPCButtonViewInfos, TObject)
  explicit TkxPCButtonViewInfos(TkxTabViewInfo* ATabViewInfo);
  ~TkxPCButtonViewInfos() override;
  void Add(TkxPCCustomTabButtonViewInfo* AButtonViewInfo) { FItems->Add(AButtonViewInfo); }
  void Clear() { FItems->Clear(); }
  int GetCount() const { return FItems->GetCount(); }
  TkxPCCustomTabButtonViewInfo* GetItem(int AIndex) const {
    return static_cast<TkxPCCustomTabButtonViewInfo*>(FItems->GetItem(AIndex));
  }
  // The first close button, or null.
  TkxPCTabCloseButtonViewInfo* GetCloseButtonInfo() const;
  // The first button, in order, that takes the hit.
  bool GetHitTest(TkxCustomTabControlHitTest* AHitTest);

  TkxObjectList* FItems;
  TkxTabViewInfo* FTabViewInfo;
};

// --- tab view infos --------------------------------------------------------------------------------

class TkxTabViewInfo : public TkxPCCustomElementViewInfo {
  KX_CLASS(TkxTabViewInfo, TkxPCCustomElementViewInfo)
  using TCreateArgs = std::tuple<TkxTab*, TkxTabsViewInfo*>;
  // Listens for the end of its tab.
  TkxTabViewInfo(TkxTab* ATab, TkxTabsViewInfo* ATabsViewInfo);
  ~TkxTabViewInfo() override;
  void BeforeDestruction() override;

  virtual bool IsClickable() { return true; }
  virtual bool IsFocusable() { return true; }
  virtual bool CanMultiSelect();
  virtual bool IsActivatable() { return true; }
  // As a click without shift keys.
  virtual void ActivateByKey();
  // Multi-selection toggles the tab's mark (and drops the selected tab's); else the tab becomes
  // the selected one.
  virtual void SelectTab(bool AMultiSelect);
  virtual void TakeFocus();
  // A tab raises the properties' tab click.
  virtual void NotifyClick(TShiftState AShift);
  virtual bool IsPressable();
  virtual bool HasButton(TkxPCButton* AButton);
  virtual bool HasCloseButton();
  virtual bool IsVisibleForGoDialog();
  virtual int GetDefinedWidth();
  virtual void CorrectTabNormalWidth(int& AWidth);
  TkxCustomTabControlViewInfo* ControlViewInfo() override;
  String Hint() override;
  int HitTestFlag() override { return 2; }
  bool PtInElement(const TPoint& P) override;
  // The tab, and the first of its buttons under the point; a designer's press is on the tab alone.
  void AssignHitTest(TkxCustomTabControlHitTest* AHitTest) override;

  // --- what the tab is and where it lies --------------------------------------------------------
  int GetButtonsCount() const { return FButtonInfos->GetCount(); }
  String GetCaption() const;
  TkxPCTabCloseButtonViewInfo* GetCloseButtonInfo() const { return FButtonInfos->GetCloseButtonInfo(); }
  TColor GetColor() const;
  bool GetEnabled() const;
  TImageIndex GetImageIndex() const;
  int GetIndex() const;
  int GetVisibleIndex() const;
  TkxPCCustomPainter* GetPainter() const;
  TkxCustomTabControlProperties* GetProperties() const;
  // From the layout's position and width; turned for vertical text.
  TRect GetNormalRect() const;
  // NormalRect grown by the painter's offsets for the tab.
  TRect GetFullRect() const;
  // FullRect within its row strip while the tab is in the visible range; else empty.
  TRect GetVisibleRect() const;
  // The side the tab is drawn for: its row's part of the strip.
  TkxTabPosition GetPaintingPosition() const;
  // 1 to 12 by painting position and text rotation.
  int GetPaintingPositionIndex() const;
  // How the tab's content is turned against a tab drawn on top.
  TkxRotationAngle GetRelativeTextRotationAngle() const;
  int GetNormalLength() const;
  // The caption's accelerator activates a reachable tab.
  bool HandleAccelerator(WORD AKey);
  // A rectangle of the tab's local frame (native painting) in control coordinates.
  TRect GetControlRect(const TRect& ARect) const;
  // The part of the tab that scrolls the row while a tab is dragged over it.
  TRect GetScrollZone() const;

  // --- its state as the layout holds it -----------------------------------------------------------
  bool IsMainTab() const;
  bool IsHotTrack() const;
  bool IsPressed() const;
  bool IsFocused() const;
  bool IsTracking() const;
  bool IsActive() const;
  bool IsHighlighted() const;
  bool IsSelected() const;
  bool ActuallyEnabled() const;
  bool ActuallyVisible() const;
  bool HasCaption() const { return !GetCaption().empty(); }
  bool HasImage() const { return GetImageIndex() != -1; }
  bool HasButtons() const { return GetButtonsCount() > 0; }
  bool IsButtonsPlacedFirst() const { return GetRelativeTextRotationAngle() == raMinus90; }
  bool UsesCompactButtons() const;

  // --- what the layout asks it to compute -----------------------------------------------------------
  // False when a handler asked for a layout while the tab was measured: this view info may be gone.
  bool CalculateNormalWidth();
  // Content, image, caption and button rectangles from the tab's place. A handler that asks for a
  // layout stops it: false, and this view info may be gone.
  bool CalculateParts();
  // The close button and the application's buttons this tab shows now. A button's OnCanShow that
  // asks for a layout (it changed the tabs or the buttons) stops the rebuild: false, and this view
  // info may be gone. One that freed the control ends the call silently.
  bool RebuildButtons();

  TkxPCButtonViewInfos* FButtonInfos;
  TkxTab* FTab;
  TkxTabsViewInfo* FTabsViewInfo;
  TPoint FNormalPosition;
  int FNormalWidth = 0;
  int FRow = 0;
  int FVisibleRow = 0;
  TRect FContentRect;
  TRect FImageRect;
  bool FIsTextTooLong = false;
  // Whether the tab shows an image, as OnGetImageIndex answered for this layout.
  bool FImageShown = false;
  TRect FTextRect;

private:
  void TabDestroying(TObject* ASender, const void* AArgs);
  bool ModeShowsButtons(TkxPCButtonMode AMode) const;
  TRect CenterAcross(const TRect& ARect, int ASize, TRect AOffsets) const;
  void PlaceButtons();
  void PlaceImage(const TRect& AArea);
  void PlaceImageAndCaption(const TRect& AArea);
  int FitCaption(int AWidth);
  int CaptionAlignmentOffset(int AAvailable, int AUsed);
};

// The new-tab button, laid out like a tab.
class TkxPCNewButtonViewInfo : public TkxTabViewInfo {
  KX_CLASS(TkxPCNewButtonViewInfo, TkxTabViewInfo)
  using TkxTabViewInfo::TkxTabViewInfo;
  bool IsClickable() override { return ActuallyEnabled(); }
  bool IsFocusable() override;
  bool CanMultiSelect() override { return false; }
  bool IsActivatable() override { return false; }
  // Asks for a new tab.
  void NotifyClick(TShiftState AShift) override;
  bool HasButton(TkxPCButton*) override { return false; }
  bool HasCloseButton() override { return false; }
  bool IsVisibleForGoDialog() override { return false; }
  int GetDefinedWidth() override;
  void CorrectTabNormalWidth(int&) override {}
};

// The view infos of the shown tabs in visible-index order; owns them. It listens to the tabs:
// a change of layout or visibility rebuilds them at the next layout, any other change repaints
// the tab.
class TkxTabsViewInfo : public TObject {
  KX_CLASS(TkxTabsViewInfo, TObject)
  using TCreateArgs = std::tuple<TkxTabs*, TkxCustomTabControlViewInfo*>;
  // Builds the view infos of the tabs shown now.
  TkxTabsViewInfo(TkxTabs* ATabs, TkxCustomTabControlViewInfo* AControlViewInfo);
  ~TkxTabsViewInfo() override;

  // One per visible tab in tab order, then the new-tab button when it shows (not at design time).
  virtual void BuildViewInfos();
  virtual void ClearViewInfos();
  // The properties' TabHeight, a 16-bit value.
  virtual int GetTabDefaultHeight();
  TkxTabViewInfo* GetViewInfo(int AIndex) const;
  int ViewInfoCount() const { return FViewInfos->GetCount(); }
  int IndexOf(const TkxTabViewInfo* ATabViewInfo) const {
    return FViewInfos->IndexOf(const_cast<TkxTabViewInfo*>(ATabViewInfo));
  }
  // The view info of a tab, or null while it is not shown.
  TkxTabViewInfo* FindViewInfo(const TkxTab* ATab) const;
  // The highest visible index down to 1 that shows a real tab, else 0.
  int LastRealTabVisibleIndex() const;
  // The painter's tab height, then every tab's width; false when a handler asked for a layout.
  bool CalculateNormalSizes();
  void CalculateTabParts();
  // False when a button's OnCanShow changed the tabs or the buttons: no tab keeps a button then.
  bool RebuildTabButtons();
  // While the properties are locked only marks the rebuild.
  void RebuildViewInfosIfNeeded();
  // After the selected tab was hidden, the tab that took the main place is selected.
  void CheckTabIndex();
  // The tabs in visible order; the first that takes the hit ends the search.
  bool DetectHit(TkxCustomTabControlHitTest* AHitTest);
  // The first tab whose caption has the key as accelerator.
  bool HandleAccelerator(WORD AKey);
  void RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange);

  TkxCustomTabControlViewInfo* FControlViewInfo;
  TkxTabs* FTabs;
  TkxObjectList* FViewInfos;
  bool FNeedCheckTabIndex = false;
  bool FNeedRecreateViewInfos = false;
  int FTabNormalHeight = 0;

private:
  friend class TkxTabViewInfo;
  void TabsChanged(TObject* ASender, const void* AArgs);
  void TabsDestroying(TObject* ASender, const void* AArgs);
};

// --- the control's view info -------------------------------------------------------------------------

class TkxCustomTabControlViewInfo : public TObject {
  KX_CLASS(TkxCustomTabControlViewInfo, TObject)
  using TCreateArgs = std::tuple<TObject*>;
  // The owner must offer IkxTabControl.
  explicit TkxCustomTabControlViewInfo(TObject* AOwner);
  ~TkxCustomTabControlViewInfo() override;

  virtual bool IsActiveTabAt(int X, int Y);
  // Style when it is not 0, else the factory's style for the look-and-feel, else its default; the
  // factory's class for that style.
  virtual TkxPCPainterClass GetPainterClass();
  virtual void DoCalculate();
  virtual int CurrentTabIndex();
  virtual void SelectTabIndex(int AValue);
  // Raises OnAfterPaintTab, the control as its sender.
  virtual void NotifyAfterPaintTab(TkxCanvas* ACanvas, TkxTab* ATab,
                                   const TkxPCOutTabImageAndTextData& AData);
  virtual TColor GetActivePageColor() { return clNone; }
  virtual TColor GetTabColor(int ATabVisibleIndex);
  virtual bool IsActivePageAssigned() { return false; }
  virtual bool HasPageBorders() { return true; }
  virtual bool IsActivePageColored() { return false; }
  // The window that owns pop-up menus: the control when it is a windowed control.
  virtual TWinControl* GetPopupOwner();
  // The control's font in the painter's text colour for the tab, then what the properties' hooks
  // make of it.
  virtual void PrepareTabCanvasFont(TkxTabViewInfo* ATabViewInfo, TkxCanvas* ACanvas);

  // --- the layout ----------------------------------------------------------------------------------
  // Everything again; a call from inside returns at once.
  void Calculate();
  // The rows as placed on screen and their places across, from the rows the layout filled.
  void CalculateVisibleRows();
  // The control's length along the rows at which every tab fits in one row; 0 without tabs.
  int GetOptimalSize();
  // Scroll a single row so that the tab shows whole.
  void EnsureTabVisible(int ATabVisibleIndex);
  void ScrollToTab(int ATabVisibleIndex);
  // A tab's view info at AVisibleIndex left the list between two layouts (its tab was hidden or
  // freed): the indexes keep naming the tabs they named, or none, and the shown range stays inside
  // the list. A hidden main tab leaves its place to the tab now standing there, if any.
  void TabViewInfoRemoved(int AVisibleIndex, bool AKeepMainPlace);
  bool IsNavigatorButtonEnabled(TkxPCNavigatorButton AButton);
  bool HasNavigatorButton(TkxPCNavigatorButton AButton) { return GetNavigatorButtonInfo(AButton); }
  TkxPCNavigatorButtonViewInfo* GetNavigatorButtonInfo(TkxPCNavigatorButton AButton) const;
  TkxPCCustomHeaderButtonViewInfo* GetNavigatorButtonInfos(int AIndex) const;
  // The painter's gap between two header buttons; the application's count as the go button.
  int GetHeaderButtonsDistance(TkxPCCustomHeaderButtonViewInfo* AButtonInfo1,
                               TkxPCCustomHeaderButtonViewInfo* AButtonInfo2);

  // --- asked of the control and its properties ----------------------------------------------------
  IkxTabControl* GetIControl() const { return FIControl; }
  TkxCustomTabControlProperties* GetProperties() const;
  TkxPCCustomPainter* GetPainter() const;
  TkxLookAndFeel* GetLookAndFeel() const;
  bool ActuallyRotate() const;
  bool CanDrawParentBackground() const;
  bool IsDesigning() const;
  bool IsEnabled() const;
  bool IsFocused() const;
  bool ParentBackground() const;
  bool IsNativePainting() const;
  bool IsTabsContainer() const;
  bool HasTabCloseButtons() const;
  bool HasTabButtons() const;
  void InvalidateRect(const TRect& R, bool AEraseBackground);
  TRect GetBoundsRect() const;
  TRect GetClientRect() const;
  TRect GetControlBounds() const;
  TkxCanvas* GetCanvas() const;
  // clBtnFace for a control without a colour.
  TColor GetColor() const;
  TFont* GetFont() const;
  int GetWidth() const { return GetBoundsRect().Width(); }
  int GetHeight() const { return GetBoundsRect().Height(); }
  bool GetHideTabs() const;
  int GetImageBorder() const;
  bool GetMultiLine() const;
  TkxPCNavigatorPosition GetNavigatorPosition() const;
  TkxPCOptions GetOptions() const;
  bool GetRaggedRight() const;
  bool GetShowFrame() const;
  TkxTabSlants* GetTabSlants() const;
  TkxTabPosition GetTabPosition() const;
  bool GetTabsScroll() const;
  int GetTabHeight() const;
  int GetTabWidth() const;
  TSize GetTabImageSize() const;
  // RotatedTabsMaxWidth when it is 0 or less, else at least the painter's least tab width.
  int GetRotatedTabsMaxWidth() const;

  // --- the layout's answers --------------------------------------------------------------------------
  bool IsVerticalText() const;
  TkxRotationAngle GetTextRotationAngle() const;
  bool IsRightToLeftAlignment() const;
  bool IsBottomToTopAlignment() const;
  bool IsTabsVisible() const { return !GetHideTabs() && FRowCount > 0; }
  TkxTabsViewInfo* GetTabsViewInfo() const { return FTabsViewInfo; }
  int GetMainTabVisibleIndex() const { return FMainTabVisibleIndex; }
  void SetMainTabVisibleIndex(int AValue);
  int GetNavigatorButtonCount() const { return FNavigatorButtonInfos->GetCount(); }
  TkxPCNavigatorButtons GetNavigatorButtons() const { return FNavigatorButtons; }
  const TkxTabAfterPaintEvent& GetOnAfterPaintTab() const { return FOnAfterPaintTab; }
  void SetOnAfterPaintTab(const TkxTabAfterPaintEvent& AValue) { FOnAfterPaintTab = AValue; }
  int GetTabIndex() { return CurrentTabIndex(); }
  void SetTabIndex(int AValue) { SelectTabIndex(AValue); }
  // The row strip a tab belongs to.
  TRect GetTabExtendedRect(const TkxTabViewInfo* ATabViewInfo) const;
  // All tabs in multi-line rows; in a single row the scrolled range, or -1 .. -2 for none.
  void InitializeVisibleTabRange(int& AFirstIndex, int& ALastIndex) const;
  // One interval per row: the first and last visible index of the tabs of the visible range in it.
  void InitializeLineBoundsArray(TkxPCLineIndexBoundsArray& ALineIndexBounds) const;
  TRect PageClientRect() const;
  // The painter's page client offsets turned for the tab position.
  TRect PageClientRectOffset() const;
  // The client area less the page frame, on the tabs' side.
  TRect TabsAreaRect() const;

  bool IsValidTabIndex(int ATabVisibleIndex) const {
    return ATabVisibleIndex >= 0 && ATabVisibleIndex < FTabsViewInfo->ViewInfoCount();
  }
  TkxTabViewInfo* Tab(int ATabVisibleIndex) const { return FTabsViewInfo->GetViewInfo(ATabVisibleIndex); }

  // --- between two layouts --------------------------------------------------------------------------
  // The tab under a client point as a visible index, or as its index in the tabs; -1 for none.
  int VisibleIndexOfTabAt(int X, int Y);
  int IndexOfTabAt(int X, int Y);
  // An index of a tab that is enabled (with the control), or reachable anyway.
  bool IsTabAccessible(int ATabVisibleIndex) const;
  // The main tab while ActivateFocusedTab is on or no tab is focused.
  int GetFocusedTabVisibleIndex() const;
  void SetFocusedTabVisibleIndex(int AValue);
  // The tabs that change rebuild their buttons (the hot tab may show more) and repaint; false when
  // a button's OnCanShow changed the tabs meanwhile.
  bool SetHotTrackTabVisibleIndex(int AValue);
  void SetPressedTabVisibleIndex(int AValue);
  void SetTrackingTabVisibleIndex(int AValue);
  void SetHotTrackTabButton(TkxPCCustomTabButtonViewInfo* AValue);
  void SetHotTrackNavigatorButton(TkxPCCustomHeaderButtonViewInfo* AValue);
  void SetPressedTabButton(TkxPCCustomTabButtonViewInfo* AValue);
  void SetPressedNavigatorButton(TkxPCCustomHeaderButtonViewInfo* AValue);
  void CancelHotTrack();
  // The hot tab and buttons from the cursor, as the controller's hit test finds it.
  void SyncHotTrack(TShiftState AShift);
  // Header and navigator buttons in list order, then the tabs; the first that reports a hit wins.
  void DetectHit(TkxCustomTabControlHitTest* AHitTest);
  // The next tab keyboard navigation reaches, or -1.
  int FindNextTab(int AFromIndex, int ADirection, bool ACycle, bool AActivatableOnly);
  // Moves the first visible tab one step unless the arrow is disabled or not there; the caller
  // recalculates.
  bool NavigatorArrowClick(TkxPCNavigatorButton AButton);
  bool GetScrollDirectionAtPoint(const TPoint& P, int& ADirection);
  bool IsPointInTabRow(const TPoint& P);
  // Pressable tabs are only marked on the press; others are selected at once.
  void TabMouseDown(int ATabVisibleIndex, TShiftState AShift);
  void TabMouseUp(int ATabVisibleIndex);
  // Whatever the controller holds of an element that goes.
  void NotifyElementDestroying(TkxPCCustomElementViewInfo* AElement);
  void NotifyTabDestroying(TkxTabViewInfo* ATab);
  void RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange);
  // Clears whatever points at a button that goes.
  void NotifyButtonDestroying(TkxPCCustomButtonViewInfo* AButton);

  TRect FExtendedBottomOrRightTabsRect;
  TRect FExtendedTopOrLeftTabsRect;
  int FFirstTabVisibleIndex = -1;
  int FFocusedTabVisibleIndex = -1;
  IkxTabControl* FIControl;
  int FLastTabVisibleIndex = -1;
  TkxPCCustomTabButtonViewInfo* FHotTrackTabButton = nullptr;
  TkxPCCustomHeaderButtonViewInfo* FHotTrackNavigatorButton = nullptr;
  int FHotTrackTabVisibleIndex = -1;
  bool FIsLastTabFullyVisible = false;
  int FMainTabVisibleIndex = -1;
  int FMaxTabCaptionWidth = 0;
  TObject* FOwner;
  TkxPCCustomHeaderButtonViewInfo* FPressedNavigatorButton = nullptr;
  TkxPCCustomTabButtonViewInfo* FPressedTabButton = nullptr;
  int FPressedTabVisibleIndex = -1;
  int FRowCount = 0;
  int FRowHeight = 0;
  int FTabButtonHeight = 0;
  TkxPCTabsPosition FTabsPosition;
  TkxTabsViewInfo* FTabsViewInfo = nullptr;
  int FTopOrLeftPartRowCount = 0;
  int FTrackingTabVisibleIndex = -1;
  bool FUpdating = false;
  // Counts the layouts asked for and the tab view infos freed between two layouts: a handler
  // changed the tabs when it moved across the call.
  unsigned FLayoutRequests = 0;
  // A handler changed the tabs while the layout ran: the layout runs again.
  bool FRelayoutNeeded = false;
  static constexpr int kLastLayoutPass = 4;
  int FLayoutPass = 0;
  int FHeaderButtonHeight = 0;
  TkxPCNavigatorButtons FNavigatorButtons;
  // Header and navigator buttons in layout order; owned.
  TkxObjectList* FNavigatorButtonInfos;
  TkxTabAfterPaintEvent FOnAfterPaintTab;

protected:
  // --- the steps of the layout ------------------------------------------------------------------
  void CalculateSingleLineLayout();
  void CalculateMultiLineLayout();
  void UpdateMainTab();
  void ValidateIndexes();
  void RebuildNavigatorButtonInfos(bool AWithHeaderButtons);
  void UpdateNavigatorButtonStates();
  void CalculateTabNormalPositions();
  void CalculateScrollingRow();
  void CalculateSqueezedRow();
  void CalculateMultiRowPositions();
  // Places the tabs one after the other from the row's start; answers whether the last ends in it.
  bool PlaceTabsInRow(int AFirst, int ALast, bool APlaceAll);
  bool PlaceTabsInRow(int AFirst, int ALast, bool APlaceAll, int ASpacing);
  // Gives every tab a pixel at least, from the widest ones.
  void KeepTabsVisible(int ACount);
  // ADelta spread over the interval's tabs in proportion to their widths; the last takes the rest.
  void DistributeRowSpace(const TkxPCIndexInterval& AInterval, int ADelta, int ATotal);
  void CalculateRowHeight();
  void CalculateTabPositionsAcross();
  // The rows of multi-line tabs: greedy, then balanced group by group.
  void DistributeTabsToRows(int ARowWidth, int ASpacing);
  void BalanceRows(int AFirst, int ALast, int ARowWidth, int ASpacing);
  // Spacing between tabs along the rows, and between rows across them, turned with rotated tabs.
  int GetSpacingAlong() const;
  int GetSpacingAcross() const;
  bool IsHorizontal() const { return GetTabPosition() == tpTop || GetTabPosition() == tpBottom; }
  bool IsReversedRow() const { return IsRightToLeftAlignment() || IsBottomToTopAlignment(); }
  int TabLength(int ATabVisibleIndex) const { return Tab(ATabVisibleIndex)->GetNormalLength(); }
};

namespace detail {
// Tells whether painting the tabs may go on after a handler: the control lives, and no page went
// with its tab's view info meanwhile (the tabs that are left then wait for the layout that follows
// the painting).
class tab_painting_watch {
public:
  explicit tab_painting_watch(TkxCustomTabControlViewInfo* AViewInfo)
      : FControl(AViewInfo->GetIControl()), FTabs(AViewInfo->GetTabsViewInfo()),
        FCount(FTabs->ViewInfoCount()) {}
  bool control_alive() const { return FControl.alive(); }
  bool alive() const { return FControl.alive() && FTabs->ViewInfoCount() == FCount; }

private:
  tab_control_watch FControl;
  TkxTabsViewInfo* FTabs;
  int FCount;
};
} // namespace detail

// --- the page control's view info ----------------------------------------------------------------------

// Tabs and the page area may take the colours of the pages.
class TkxPageControlViewInfo : public TkxCustomTabControlViewInfo {
  KX_CLASS(TkxPageControlViewInfo, TkxCustomTabControlViewInfo)
  using TkxCustomTabControlViewInfo::TkxCustomTabControlViewInfo;

  TkxTabSheet* GetActivePage() const;
  TkxPageControlProperties* GetProperties() const;
  TColor GetActivePageColor() override;
  // A tab without a colour of its own takes its page's, when the options or the painter ask for
  // it and the page does not take its parent's.
  TColor GetTabColor(int ATabVisibleIndex) override;
  bool IsActivePageAssigned() override { return GetActivePage() != nullptr; }
  bool IsActivePageColored() override;
};
