#pragma once
// A tab control as its parts see it, without a window: properties, a view info whose layout the
// test writes by hand or lets calculate, a painter, a canvas on a bitmap and a log of what it is
// asked to lay out and redraw; a painter with fixed sizes that draws each stage in its own colour;
// one that lays out with tab widths, spacing and a header strip the test chooses; and that one as a
// style of its own for real controls.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/qxUnits.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCImageList.h"
#include "pagecontrol/tests/PageControlTestSupport.h"

namespace pc_test {

class TTestTabControl : public TComponent, public IkxTabControl {
  KX_CLASS(TTestTabControl, TComponent)
  TTestTabControl();
  ~TTestTabControl() override;

  // The view info of the tabs there are now, and a painter of class T over it.
  template <class T> T* Layout() {
    TObject::Free(FPainter);
    TObject::Free(FViewInfo);
    FPainter = nullptr;
    FViewInfo = NewObject<TkxCustomTabControlViewInfo>(this);
    auto* painter = NewObject<T>(FViewInfo);
    FPainter = painter;
    return painter;
  }
  // Places the shown tabs in one row along the strip, each AWidth long, from the strip's start.
  void PlaceTabsInRow(int AWidth, int ASpacing = 0);
  TkxTabViewInfo* Tab(int AVisibleIndex) const {
    return FViewInfo->GetTabsViewInfo()->GetViewInfo(AVisibleIndex);
  }

  bool IsDesigning() override { return GetComponentState().Contains(csDesigning); }
  bool IsDestroying() override { return GetComponentState().Contains(csDestroying); }
  bool IsLoading() override { return GetComponentState().Contains(csLoading); }
  TkxPCCustomPainter* GetPainter() override { return FPainter; }
  TkxCustomTabControlProperties* GetProperties() override { return FProperties; }
  TkxCustomTabControlViewInfo* GetViewInfo() override { return FViewInfo; }
  bool CanDrawParentBackground() override { return true; }
  TRect BoundsInParent() override { return Bounds; }
  TkxCanvas* DrawingCanvas() override { return Canvas; }
  TWinControl* GetControl() override { return nullptr; }
  TColor GetColor() override { return Color; }
  TFont* ControlFont() override { return FFont; }
  TkxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel; }
  void InvalidateRect(const TRect& R, bool) override { Invalidated.push_back(R); }
  void SetModified() override { ++Modified; }
  bool IsEnabled() override { return Enabled; }
  bool IsFocused() override { return false; }
  bool IsParentBackground() override { return true; }
  bool VetoesNativePainting() override { return VetoNative; }
  // Calculates the layout when the test asks for it.
  void RequestLayout() override;
  // As the control answers its properties' changes by weight.
  void PropertiesChanged(TObject* ASender, TkxCustomTabControlPropertiesChangedType AType);

  TkxCustomTabControlProperties* FProperties;
  TkxCustomTabControlViewInfo* FViewInfo = nullptr;
  TkxPCCustomPainter* FPainter = nullptr;
  TkxLookAndFeel* FLookAndFeel;
  TFont* FFont;
  std::unique_ptr<kx::graphics_test::CanvasBitmap> Bitmap;
  TkxCanvas* Canvas = nullptr;
  TRect Bounds{0, 0, 200, 120};
  TColor Color = clSilver;
  bool Enabled = true;
  std::vector<TRect> Invalidated;
  int Layouts = 0;
  int Modified = 0;
  bool AutoLayout = false;
  bool VetoNative = false;
};

// Fixed sizes; the tabs' strip red where tabs are, the frame blue, the page white, buttons drawn
// as arrows that point to the top of their own upright frame.
class TTestPainter : public TkxPCCustomPainter {
  KX_CLASS(TTestPainter, TkxPCCustomPainter)
  using TkxPCCustomPainter::DrawRotatedPolyline;
  using TkxPCCustomPainter::PaintTabButtons;
  using TkxPCCustomPainter::TkxPCCustomPainter;

  int CalculateTabNormalWidth(TkxTabViewInfo*) override { return 40; }
  void PaintTabButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState) override;
  void PaintTabCloseButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState) override;
  int GetHeaderButtonHeight() override { return 17; }
  int GetNavigatorButtonWidth(TkxPCNavigatorButton) override { return 15; }
  TRect GetTabImageOffsets(int) override { return {0, 3, 0, 3}; }
  TPoint GetTabImageOnlyOffsets(int) override { return {2, 2}; }
  TRect GetTabTextOffsets(int) override { return {0, 2, 0, 2}; }
  TPoint GetGoDialogPosition(const TSize&) override { return {}; }
  int GetImageTextDistance(int) override { return 3; }
  int GetMinTabNormalWidth(int) override { return 10; }
  TPoint GetExtraSize() override { return {4, 4}; }
  TColor GetTabBodyColor(int) override { return clYellow; }
  TPoint GetTabContentOffsets(int) override { return {4, 4}; }
  void CalculateTabsPosition(TkxPCTabsPosition&) override {}
  TPoint GetCompactTabContentOffsets(int) override { return {2, 2}; }
  void PaintDragImage(TkxCanvas*, int) override { DragImagePainted = GetIsDragImagePainted(); }
  bool HasThickTabBorder(int) override { return false; }
  void PaintNavigatorButton(TkxCanvas*, const TRect&, TkxPCNavigatorButton,
                            TkxPCNavigatorButtonState) override {}
  void PaintHeaderButtons(TkxCanvas*) override {}
  // Every tab of the visible range in red, each taken out of the clip.
  void PaintTabs(TkxCanvas* ACanvas) override;
  void PaintFrame(TkxCanvas* ACanvas) override { ACanvas->FillRect(GetFrameRect(), clBlue); }
  TColor GetDefaultPageColor() override { return clWhite; }
  int GetFrameBorderWidth() override { return FrameBorderWidth; }
  int CalculateTabNormalHeight() override { return 20; }
  bool UseDisabledTextShadow() override { return Shadow; }
  void PaintTabText(TkxCanvas* ACanvas, const String& AText, int ATabVisibleIndex,
                    const TRect& ARect) override {
    if (OnText) OnText(ACanvas, ARect);
    TkxPCCustomPainter::PaintTabText(ACanvas, AText, ATabVisibleIndex, ARect);
  }

  int FrameBorderWidth = 0;
  bool Shadow = true;
  bool DragImagePainted = false;
  std::function<void(TkxCanvas*, const TRect&)> OnText;
};

// Tabs as long as the test makes them (40 unless told), the header buttons in a strip at the rows'
// end the navigator position names, the rows in what is left of the control.
class TLayoutPainter : public TTestPainter {
  KX_CLASS(TLayoutPainter, TTestPainter)
  using TTestPainter::TTestPainter;

  int CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) override;
  TPoint GetTabSpacing() override { return Spacing; }
  int GetMinTabNormalWidth(int) override { return MinWidth; }
  bool IsMainTabBoundWithClient() override { return BoundWithClient; }
  void CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) override;
  bool CanPaintNatively() override { return Native; }

  std::vector<int> Widths;
  TPoint Spacing{0, 0};
  int MinWidth = 10;
  bool BoundWithClient = true;
  bool Native = false;
};

// Tabs laid out in rows of the control's whole size, with the test painter's fixed heights and
// header buttons 15 long, under a style id of their own.
class TFixedRowsPainter : public TLayoutPainter {
  KX_CLASS(TFixedRowsPainter, TLayoutPainter)
  using TLayoutPainter::TLayoutPainter;
  static TkxPCStyleID GetStyleID() { return 98; }
  static String GetStyleName() { return u"FixedRows"; }
  static bool HasLookAndFeel(TkxLookAndFeel*) { return false; }
  static bool IsDefault(TkxLookAndFeel*) { return false; }
};

// Real controls, with TFixedRowsPainter registered as a style while the test runs.
class FixedRowsTest : public PageControlUnitsTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The control in the fixed rows style, and its painter.
  static TFixedRowsPainter* UseFixedRows(TkxCustomTabControl* AControl);
};

// A button of the application's on a tab.
class TTestTabButtonViewInfo : public TkxPCCustomTabButtonViewInfo {
  KX_CLASS(TTestTabButtonViewInfo, TkxPCCustomTabButtonViewInfo)
  using TkxPCCustomTabButtonViewInfo::TkxPCCustomTabButtonViewInfo;
  int HitTestFlag() override { return 4; }
  int GetWidth() override { return 16; }
};

// The tab unit's dependencies started for a test: a test of real controls before it finalized
// them, and the text measuring canvas is not made again without them.
class TabControlTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<TqxUnitsScope> FFoundation;
  TTestTabControl* Control = nullptr;
};

} // namespace pc_test
