#pragma once
// The tab painter base. A painter is a stateless strategy over one tab control's layout: the
// layout asks it for sizes, offsets and the placement of the tab area and buttons, the control
// asks it to paint. Every style overrides its virtual operations; what is pure here, each style
// must answer. Offsets are given for a tab row on top and turned for the actual position by the
// caller; a "pair" is a point whose X comes first along the text and whose Y second.
//
// A painter class answers a few questions without an instance (its style, whether it suits a
// look-and-feel); TkxPCPainterClass carries a class with those answers, which the painter
// factory keeps.

#include <array>
#include <vector>

#include "foundation/kxGraphicsCanvas.h"
#include "pagecontrol/kxPCViewInfo.h"

class TkxCustomLookAndFeelPainter;
class TkxPCImageList;

// A painter class with its class-level answers.
class TkxPCPainterClass {
public:
  TkxPCPainterClass() = default;
  TkxPCPainterClass(std::nullptr_t) {}
  // The class T with T's own answers (or the nearest ancestor's).
  template <class T> static TkxPCPainterClass Of();

  TClass Class() const { return FClass; }
  explicit operator bool() const { return FClass != nullptr; }
  friend bool operator==(const TkxPCPainterClass& A, const TkxPCPainterClass& B) {
    return A.FClass == B.FClass;
  }

  TkxPCStandardStyle GetStandardStyle() const { return FMethods->GetStandardStyle(); }
  TkxPCStyleID GetStyleID() const { return FMethods->GetStyleID(); }
  String GetStyleName() const { return FMethods->GetStyleName(); }
  bool HasLookAndFeel(TkxLookAndFeel* ALookAndFeel) const { return FMethods->HasLookAndFeel(ALookAndFeel); }
  bool IsDefault(TkxLookAndFeel* ALookAndFeel) const { return FMethods->IsDefault(ALookAndFeel); }
  bool IsStandardStyle() const { return FMethods->IsStandardStyle(); }
  TkxPCCustomPainter* Create(TkxCustomTabControlViewInfo* AViewInfo) const;

private:
  struct TMethods {
    TkxPCStandardStyle (*GetStandardStyle)();
    TkxPCStyleID (*GetStyleID)();
    String (*GetStyleName)();
    bool (*HasLookAndFeel)(TkxLookAndFeel*);
    bool (*IsDefault)(TkxLookAndFeel*);
    bool (*IsStandardStyle)();
  };
  TClass FClass = nullptr;
  const TMethods* FMethods = nullptr;
};

class TkxPCCustomPainter : public TObject {
  KX_CLASS(TkxPCCustomPainter, TObject)
  using TCreateArgs = std::tuple<TkxCustomTabControlViewInfo*>;
  explicit TkxPCCustomPainter(TkxCustomTabControlViewInfo* AViewInfo) : FViewInfo(AViewInfo) {}

  // --- the style's identity, asked of the class -----------------------------------------------------
  static TkxPCStandardStyle GetStandardStyle() { return tsTabs; }
  static TkxPCStyleID GetStyleID() { return -1; }
  static String GetStyleName() { return {}; }
  static bool HasLookAndFeel(TkxLookAndFeel*) { return false; }
  static bool IsDefault(TkxLookAndFeel*) { return false; }
  static bool IsStandardStyle() { return false; }

  TkxCustomTabControlViewInfo* GetViewInfo() const { return FViewInfo; }

  // --- sizes and offsets ------------------------------------------------------------------------
  virtual bool CanRotate() { return true; }
  virtual int CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) = 0;
  virtual bool AllowsParentBackground();
  // The final Top and Bottom that centre a tab's buttons, image and caption across.
  virtual void CorrectTabContentVerticalOffsets(int ATabVisibleIndex, TRect& AOffsets);
  virtual void CorrectTabNormalWidth(int&) {}
  virtual TRect GetTabButtonBackgroundOutsets();
  virtual TRect GetTabFullRectOffsets(int) { return {}; }

  // --- painting ---------------------------------------------------------------------------------
  virtual void PaintBackground(TkxCanvas* ACanvas);
  virtual void PaintTabButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState) = 0;
  virtual void PaintTabCloseButton(TkxCanvas* ACanvas, const TRect& ARect,
                                   TkxPCNavigatorButtonState AState) = 0;
  virtual void PaintFocusRect(TkxCanvas*, int) {}
  virtual void PaintNativeTabSheetBackground(HDC, TkxTabSheet*) {}
  virtual void PaintTabImage(TkxCanvas* ACanvas, const TRect& ARect, int ATabVisibleIndex,
                             TColor ABackgroundColor, bool AEnabled, int AImageIndex);
  // Image, caption and buttons of one tab.
  virtual void PaintTabContent(TkxCanvas* ACanvas, int ATabVisibleIndex);
  // Embossed when disabled: first one pixel off along the rotation, then in place.
  virtual void PaintTabCaption(TkxCanvas* ACanvas, const TRect& ARect, int ATabVisibleIndex,
                               TColor ABackgroundColor, bool AEnabled, const String& AText);
  virtual void FillWithBackgroundColor(TkxCanvas* ACanvas, const TRect& ARect);
  virtual void PaintPageClientBackground(TkxCanvas* ACanvas);
  virtual void PaintPageBackground(TkxCanvas* ACanvas) { PaintPageClientBackground(ACanvas); }

  // --- header buttons ---------------------------------------------------------------------------
  virtual int GetHeaderButtonHeight() = 0;
  virtual int GetHeaderButtonsGap(TkxPCNavigatorButton, TkxPCNavigatorButton) { return 0; }
  virtual int GetButtonsAreaExtraWidth() { return 0; }
  virtual int GetButtonsAreaHorzIndent() { return 0; }
  virtual int GetButtonsAreaVertIndent() { return 0; }
  virtual int GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) = 0;

  // --- colours, tab buttons and the page --------------------------------------------------------
  virtual TColor GetPageColor();
  virtual int CalculateTabButtonsHeight(int ATabVisibleIndex);
  virtual int CalculateTabButtonWidth(int ATabVisibleIndex);
  virtual TSize GetTabButtonSize() { return {16, 14}; }
  virtual TRect GetTabButtonsOffsets(int ATabVisibleIndex);
  virtual TRect GetPageClientBounds() { return CalculatePageClientRect(); }
  virtual TColor GetBackgroundColor();
  virtual TRect GetHeaderButtonContentOffsets() { return {2, 2, 2, 2}; }
  // For a top tab row: the tab area's thickness, and the frame when it shows.
  virtual TRect GetPageClientOffsets();
  virtual TColor GetDefaultPageColor();
  // The control less the tab area; empty when the rows leave no page.
  virtual TRect GetFrameRect();
  virtual TRect GetTabsAreaOffsets();
  virtual TRect GetTabImageOffsets(int ATabVisibleIndex) = 0;
  virtual TPoint GetTabImageOnlyOffsets(int ATabVisibleIndex) = 0;
  virtual TRect GetTabTextOffsets(int ATabVisibleIndex) = 0;
  virtual TkxCustomLookAndFeelPainter* BaseLookAndFeelPainter();
  virtual TRect GetFrameBorderWidths();
  virtual int GetFrameBorderWidth() { return 0; }
  virtual TRect GetTabButtonContentOffsets() { return {2, 2, 2, 2}; }
  virtual int CalculateTabButtonsAreaWidth(int ATabVisibleIndex);
  virtual int GetTabButtonsDistance() { return 3; }
  // The control's after-paint notification for the tab.
  virtual void DoAfterPaintTab(TkxCanvas* ACanvas, int ATabVisibleIndex);
  virtual bool UsesPageColorForTabs() { return false; }
  virtual TPoint GetGoDialogPosition(const TSize& ASize) = 0;
  virtual int GetImageTextDistance(int ATabVisibleIndex) = 0;
  // -1 asks for any tab.
  virtual int GetMinTabNormalWidth(int ATabVisibleIndex) = 0;
  virtual TPoint GetExtraSize() = 0;
  virtual TRect GetFrameContentOffsets();
  virtual TColor GetTabBodyColor(int ATabVisibleIndex) = 0;
  virtual TColor GetTabAssignedColor(int ATabVisibleIndex);
  // A new region; the caller frees it.
  virtual TkxRegion* GetTabClipRegion(TkxCanvas* ACanvas, int ATabVisibleIndex);
  virtual TkxRegionOperation GetTabClipRegionOperation(int) { return roIntersect; }
  virtual TPoint GetTabContentOffsets(int ATabVisibleIndex) = 0;
  virtual void GetTabThemePartAndState(int ATabVisibleIndex, int& APart, int& AState);
  virtual TRect GetContainerTabsOffsets() { return {}; }
  // Between tabs (X) and between rows (Y), not turned.
  virtual TPoint GetTabSpacing() { return {}; }
  virtual void CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) = 0;
  virtual TColor GetTabTextColor(int ATabVisibleIndex);
  virtual TPoint GetCompactTabContentOffsets(int ATabVisibleIndex) = 0;
  virtual void PrepareLayout() {}
  virtual void PaintTabText(TkxCanvas* ACanvas, const String& AText, int ATabVisibleIndex,
                            const TRect& ARect);
  virtual TRect CalculateTabsAreaOffsets();
  // Tab area, page client area and frame; each stage takes what it painted out of the clip.
  virtual void PaintContent(TkxCanvas* ACanvas);
  virtual void PaintDragImage(TkxCanvas* ACanvas, int ATabVisibleIndex) = 0;
  virtual void InvalidateTab(int ATabVisibleIndex);
  virtual bool IsHotTrackAllowed() { return CanPaintNatively(); }
  virtual bool CanPaintNatively() { return false; }
  virtual bool IsPointInTab(int, int, int) { return true; }
  virtual bool PaintsTabsFirst() { return true; }
  virtual bool HasThickTabBorder(int ATabVisibleIndex) = 0;
  virtual bool IsTabClipDeferred(int) { return false; }
  // Some part of the control outside the page client area shows on the canvas.
  virtual bool IsTabsAreaPaintNeeded(TkxCanvas* ACanvas);
  virtual bool UseDisabledTextShadow() { return true; }
  virtual bool RequiresDoubleBuffer() { return false; }
  virtual bool NeedsRedrawOnResize() { return CanPaintNatively(); }
  virtual bool IsFrameVisible();
  virtual void PaintNavigatorButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButton AButton,
                                    TkxPCNavigatorButtonState AState) = 0;
  virtual void PaintHeaderButtons(TkxCanvas* ACanvas) = 0;
  virtual void PaintFrame(TkxCanvas*) {}
  virtual void PaintTabsArea(TkxCanvas* ACanvas);
  virtual void PaintTab(TkxCanvas*, int) {}
  virtual void PaintTabs(TkxCanvas* ACanvas) = 0;
  virtual void PaintTabBitmapOverlay(TBitmap*, const TPoint&, int) {}
  virtual void FillTabBody(TkxCanvas* ACanvas, const TRect& ARect, int ATabVisibleIndex, TColor AColor);
  virtual void InvalidateNavigatorButtons() {}
  virtual void RepaintTab(int, TkxPCTabChange) {}
  virtual bool UsesLookAndFeelButtons() { return false; }
  // The whole control: its content, then the background of what is left.
  virtual void Paint(TkxCanvas* ACanvas);
  virtual void PaintPageClientArea(TkxCanvas* ACanvas);
  virtual int CalculateTabNormalHeight() = 0;
  virtual bool IsMainTabBoundWithClient() { return true; }
  virtual bool IsMultiSelectionAccepted() { return false; }
  virtual bool IsTabPressable() { return false; }

  // --- for the drag object ----------------------------------------------------------------------
  void PaintTabDragImage(TkxCanvas* ACanvas, int ATabVisibleIndex);
  // The two points where the drag arrows go, each inflated to a 2 by 2 rectangle.
  void GetDragDestinationArrowRects(int ADraggedIndex, int AHitIndex, std::array<TRect, 2>& ARects,
                                    int ADestinationIndex);
  bool GetIsDragImagePainted() const { return FIsDragImagePainted; }

  // Whether the page area shows: the row strips leave some of the control across them.
  bool IsPageClientVisible();
  // Both as the page frame sees them: the page client rectangle, and its offsets turned.
  TRect CalculatePageClientRect();

protected:
  TkxTabViewInfo* GetTabViewInfo(int ATabVisibleIndex) const;
  TkxPCImageList* ImagePainter() const;
  TkxPCImageList* HeaderButtonImagePainter() const;
  TkxPCImageList* TabButtonImagePainter() const;
  TkxBorders GetFrameBorders() const;
  // ARect with the offsets, given for a top row and turned for the position, taken inwards.
  TRect DeflateRectForPosition(const TRect& ARect, const TRect& AOffsets, TkxTabPosition ATabPosition) const;
  bool DoCustomDrawTab(int ATabVisibleIndex);
  void ExcludeTabClipRegion(TkxCanvas* ACanvas, int ATabVisibleIndex);
  // Upright in a turned bitmap when the text is turned.
  void PaintTabButtons(TkxCanvas* ACanvas, int ATabVisibleIndex);
  void PaintHeaderButtonImage(TkxCanvas* ACanvas, TkxPCCustomHeaderButtonViewInfo* AButtonInfo);
  TColor GetDisabledCaptionColor() const { return clBtnHighlight; }
  TColor GetDisabledCaptionShadowColor() const { return clBtnShadow; }
  TColor GetHighlightColor() const { return clHighlight; }
  TColor GetHighlightedTextColor(int ATabVisibleIndex, TColor ADefault);
  TColor GetHotTrackColor() const { return clHotLight; }
  int GetTabThemeState(int ATabVisibleIndex) const;
  int GetMaxTextHeight();
  TSize GetImageSize() const;
  TSize TurnedImageSize() const;
  int ImageAreaWidth() const;
  int ImageAreaHeight() const;
  bool IsActivePageAssigned() const;
  bool IsActivePageColored() const;
  bool HasTabImages() const;
  bool TabHasImage(int ATabVisibleIndex) const;
  void InvalidateTabRow(int ATabVisibleIndex);
  // False for an empty rectangle, or with AIntersect for one not on the canvas; otherwise the
  // clip is saved and narrowed to (or replaced by) the rectangle until RestoreClip.
  bool SetClipToRect(TkxCanvas* ACanvas, const TRect& ARect, bool AIntersect);
  void RestoreClip(TkxCanvas* ACanvas);
  // A point given for a top tab inside ARect, turned for the position.
  static TPoint RotatePoint(const TRect& ARect, TkxTabPosition ATabPosition, const TPoint& APoint);
  // Points given for a top tab, turned into ARect for the position; the last point is drawn too.
  void DrawRotatedPolyline(TkxCanvas* ACanvas, const TRect& ARect, TColor AColor, TkxTabPosition ATabPosition,
                           const std::vector<TPoint>& APoints);
  void PaintFrameArea(TkxCanvas* ACanvas);

  TkxCustomTabControlViewInfo* FViewInfo;
  bool FIsDragImagePainted = false;

private:
  void DrawTabButton(TkxCanvas* ACanvas, TkxPCCustomTabButtonViewInfo* AButton, const TRect& ARect);
};

namespace detail {
// The look-and-feel state a tab or header button is drawn in.
TkxButtonState look_and_feel_state(TkxPCNavigatorButtonState AState);
} // namespace detail

template <class T> TkxPCPainterClass TkxPCPainterClass::Of() {
  static_assert(std::is_base_of_v<TkxPCCustomPainter, T>, "a painter class");
  static constexpr TMethods methods{&T::GetStandardStyle, &T::GetStyleID, &T::GetStyleName,
                                    &T::HasLookAndFeel,   &T::IsDefault,  &T::IsStandardStyle};
  TkxPCPainterClass result;
  result.FClass = T::StaticClass();
  result.FMethods = &methods;
  return result;
}
