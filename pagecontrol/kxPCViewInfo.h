#pragma once
// The layout objects of a tab control as its painters read them: the control's view info with its
// row strips, tab area and interaction state; the view info of every shown tab; the view infos of
// the buttons on tabs and in the header. The layout writes their geometry fields and the painters
// and the controller read them, so the fields are open to all of them.

#include <tuple>
#include <vector>

#include "foundation/kxClassesLists.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxCoreClasses.h"
#include "pagecontrol/kxPC.h"

class TkxCanvas;
class TkxCustomTabControlViewInfo;
class TkxPCCustomButtonViewInfo;
class TkxPCCustomHeaderButtonViewInfo;
class TkxPCCustomPainter;
class TkxPCCustomTabButtonViewInfo;
class TkxPCPainterClass;
class TkxTabsViewInfo;
class TkxTabViewInfo;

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

protected:
  virtual ~IkxTabControl() = default;
};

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

// --- element view infos ----------------------------------------------------------------------------

// Whatever the user can point at on a tab control.
class TkxPCCustomElementViewInfo : public TkxIUnknownObject {
  KX_CLASS(TkxPCCustomElementViewInfo, TkxIUnknownObject)
  virtual TRect AbsoluteBounds() { return FBounds; }
  virtual TkxCustomTabControlViewInfo* ControlViewInfo() = 0;
  virtual String Hint() { return {}; }
  // The bit the element sets in the controller's hit test.
  virtual int HitTestFlag() = 0;
  virtual bool PtInElement(const TPoint& P) { return FBounds.Contains(P); }

  // Control coordinates; a tab button with native painting is in its tab's local frame.
  TRect FBounds;
};

class TkxPCCustomButtonViewInfo : public TkxPCCustomElementViewInfo {
  KX_CLASS(TkxPCCustomButtonViewInfo, TkxPCCustomElementViewInfo)
  // Tells the control view info first, so that no field keeps the button.
  void BeforeDestruction() override;

  virtual bool IsClickable() { return GetState() != nbsDisabled; }
  virtual void PerformAction() {}
  virtual void InvalidateButton();
  virtual int GetImageIndex() { return -1; }
  virtual TkxPCNavigatorButtonState GetState() { return FState; }
  // Repaints the button when the state changes.
  virtual void SetState(TkxPCNavigatorButtonState AValue);
  virtual int GetWidth() = 0;
  virtual bool HasImage() { return GetImageIndex() != -1; }
  void ExecuteClick() {
    if (IsClickable()) PerformAction();
  }

  TkxPCNavigatorButtonState FState = nbsNormal;
};

class TkxPCCustomTabButtonViewInfo : public TkxPCCustomButtonViewInfo {
  KX_CLASS(TkxPCCustomTabButtonViewInfo, TkxPCCustomButtonViewInfo)
  explicit TkxPCCustomTabButtonViewInfo(TkxTabViewInfo* ATabViewInfo) : FTabViewInfo(ATabViewInfo) {}
  TkxCustomTabControlViewInfo* ControlViewInfo() override;
  TRect AbsoluteBounds() override;
  // Disabled whenever its tab cannot be reached.
  TkxPCNavigatorButtonState GetState() override;

  TkxTabViewInfo* FTabViewInfo;
};

class TkxPCTabCloseButtonViewInfo : public TkxPCCustomTabButtonViewInfo {
  KX_CLASS(TkxPCTabCloseButtonViewInfo, TkxPCCustomTabButtonViewInfo)
  using TkxPCCustomTabButtonViewInfo::TkxPCCustomTabButtonViewInfo;
  int HitTestFlag() override { return 3; }
  // The painter's tab button width, grown in proportion when image buttons make the tab buttons
  // taller than the painter's size.
  int GetWidth() override;
};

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
  virtual bool CanMultiSelect();
  virtual bool IsActivatable() { return true; }
  virtual bool IsPressable();
  virtual bool IsVisibleForGoDialog();
  virtual void CorrectTabNormalWidth(int& AWidth);
  TkxCustomTabControlViewInfo* ControlViewInfo() override;
  int HitTestFlag() override { return 2; }
  bool PtInElement(const TPoint& P) override;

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
  // A rectangle of the tab's local frame (native painting) in control coordinates.
  TRect GetControlRect(const TRect& ARect) const;

  // --- its state as the layout holds it -----------------------------------------------------------
  bool IsMainTab() const;
  bool IsHotTrack() const;
  bool IsPressed() const;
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
  TRect FTextRect;

private:
  void TabDestroying(TObject* ASender, const void* AArgs);
};

// The new-tab button, laid out like a tab.
class TkxPCNewButtonViewInfo : public TkxTabViewInfo {
  KX_CLASS(TkxPCNewButtonViewInfo, TkxTabViewInfo)
  using TkxTabViewInfo::TkxTabViewInfo;
  bool IsClickable() override { return ActuallyEnabled(); }
  bool CanMultiSelect() override { return false; }
  bool IsActivatable() override { return false; }
  bool IsVisibleForGoDialog() override { return false; }
  void CorrectTabNormalWidth(int&) override {}
};

// The view infos of the shown tabs in visible-index order; owns them.
class TkxTabsViewInfo : public TObject {
  KX_CLASS(TkxTabsViewInfo, TObject)
  using TCreateArgs = std::tuple<TkxTabs*, TkxCustomTabControlViewInfo*>;
  // Builds the view infos of the tabs shown now.
  TkxTabsViewInfo(TkxTabs* ATabs, TkxCustomTabControlViewInfo* AControlViewInfo);
  ~TkxTabsViewInfo() override;

  // One per visible tab in tab order, then the new-tab button when it shows (not at design time).
  virtual void BuildViewInfos();
  virtual void ClearViewInfos();
  TkxTabViewInfo* GetViewInfo(int AIndex) const;
  int ViewInfoCount() const { return FViewInfos->GetCount(); }
  int IndexOf(const TkxTabViewInfo* ATabViewInfo) const {
    return FViewInfos->IndexOf(const_cast<TkxTabViewInfo*>(ATabViewInfo));
  }
  // The view info of a tab, or null while it is not shown.
  TkxTabViewInfo* FindViewInfo(const TkxTab* ATab) const;
  // The highest visible index down to 1 that shows a real tab, else 0.
  int LastRealTabVisibleIndex() const;

  TkxCustomTabControlViewInfo* FControlViewInfo;
  TkxTabs* FTabs;
  TkxObjectList* FViewInfos;
  bool FNeedCheckTabIndex = false;
  bool FNeedRecreateViewInfos = false;
  int FTabNormalHeight = 0;

private:
  friend class TkxTabViewInfo;
  void TabsDestroying(TObject* ASender, const void* AArgs);
};

// --- the control's view info -------------------------------------------------------------------------

class TkxCustomTabControlViewInfo : public TObject {
  KX_CLASS(TkxCustomTabControlViewInfo, TObject)
  using TCreateArgs = std::tuple<TObject*>;
  // The owner must offer IkxTabControl.
  explicit TkxCustomTabControlViewInfo(TObject* AOwner);
  ~TkxCustomTabControlViewInfo() override;

  // Style when it is not 0, else the factory's style for the look-and-feel, else its default; the
  // factory's class for that style.
  virtual TkxPCPainterClass GetPainterClass();
  virtual int CurrentTabIndex();
  virtual void SelectTabIndex(int AValue);
  virtual void NotifyAfterPaintTab(TkxCanvas*, TkxTab*, const TkxPCOutTabImageAndTextData&) {}
  virtual TColor GetActivePageColor() { return clNone; }
  virtual TColor GetTabColor(int ATabVisibleIndex);
  virtual bool IsActivePageAssigned() { return false; }
  virtual bool HasPageBorders() { return true; }
  virtual bool IsActivePageColored() { return false; }
  // The control's font in the painter's text colour for the tab, then what the properties' hooks
  // make of it.
  virtual void PrepareTabCanvasFont(TkxTabViewInfo* ATabViewInfo, TkxCanvas* ACanvas);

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
  TkxPCOptions GetOptions() const;
  bool GetShowFrame() const;
  TkxTabPosition GetTabPosition() const;
  TSize GetTabImageSize() const;

  // --- the layout's answers --------------------------------------------------------------------------
  bool IsVerticalText() const;
  TkxRotationAngle GetTextRotationAngle() const;
  bool IsRightToLeftAlignment() const;
  bool IsBottomToTopAlignment() const;
  bool IsTabsVisible() const { return !GetHideTabs() && FRowCount > 0; }
  TkxTabsViewInfo* GetTabsViewInfo() const { return FTabsViewInfo; }
  int GetMainTabVisibleIndex() const { return FMainTabVisibleIndex; }
  int GetNavigatorButtonCount() const { return FNavigatorButtonInfos->GetCount(); }
  // The row strip a tab belongs to.
  TRect GetTabExtendedRect(const TkxTabViewInfo* ATabViewInfo) const;
  // All tabs in multi-line rows; in a single row the scrolled range, or -1 .. -2 for none.
  void InitializeVisibleTabRange(int& AFirstIndex, int& ALastIndex) const;
  TRect PageClientRect() const;
  // The client area less the page frame, on the tabs' side.
  TRect TabsAreaRect() const;
  // An index of a tab that is enabled (with the control), or reachable anyway.
  bool IsTabAccessible(int ATabVisibleIndex) const;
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
  int FHeaderButtonHeight = 0;
  TkxPCNavigatorButtons FNavigatorButtons;
  // Header and navigator buttons in layout order; owned.
  TkxObjectList* FNavigatorButtonInfos;
};
