/*
 * Gives the parts of a tab control something to work on without a window, and lays out and paints
 * tabs in sizes and colours a test can reckon with. TTestTabControl answers its properties'
 * changes by weight, and PlaceTabsInRow writes a finished one-row layout straight into the view
 * info. TLayoutPainter takes part in a calculated layout instead: it supplies tab widths and
 * splits the control between the rows and the header buttons. The fixtures add the setup around
 * this, a registered style for real controls and started units for the windowless one.
 */
#include "pagecontrol/tests/TestTabControl.h"

#include "foundation/kxGraphics.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "platform/framework/TypInfo.h"

namespace pc_test {

KX_CLASS_INFO(TTestTabControl) {}
KX_CLASS_INFO(TTestPainter) {}
KX_CLASS_INFO(TTestTabButtonViewInfo) {}
KX_CLASS_INFO(TLayoutPainter) {}
KX_CLASS_INFO(TFixedRowsPainter) {}

// There is no owner, so whoever makes the control frees it. The view info and the painter stay
// null until Layout is called.
TTestTabControl::TTestTabControl()
    : TComponent(nullptr), FProperties(NewObject<TkxCustomTabControlProperties>(this)),
      FLookAndFeel(NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(this))), FFont(NewObject<TFont>()) {
  kx::graphics_test::UseTestFont(FFont);
  FProperties->SetOnChanged(
      TkxCustomTabControlPropertiesChangedEvent(this, &TTestTabControl::PropertiesChanged));
  Bitmap = std::make_unique<kx::graphics_test::CanvasBitmap>(8, 8);
  Canvas = Bitmap->Canvas;
}

void TTestTabControl::PropertiesChanged(TObject*, TkxCustomTabControlPropertiesChangedType AType) {
  // A hard change asks for a whole layout; a medium one just works out the visible rows again and
  // is not counted; any other kind is ignored.
  if (AType == pctHard)
    RequestLayout();
  else if (AType == pctMedium && AutoLayout && FViewInfo)
    FViewInfo->CalculateVisibleRows();
}

void TTestTabControl::RequestLayout() {
  // Counted before the checks, so a test that writes its layout by hand still sees the request.
  ++Layouts;
  if (AutoLayout && FViewInfo && FPainter) FViewInfo->Calculate();
}

TTestTabControl::~TTestTabControl() {
  // The painter was made over the view info, so it goes first.
  TObject::Free(FPainter);
  TObject::Free(FViewInfo);
  TObject::Free(FProperties);
  TObject::Free(FLookAndFeel);
  TObject::Free(FFont);
}

// Layout must have been called before, since the view info and the painter are used unchecked, and
// the bounds are taken to start at 0, 0. With bounds of 200 by 120 and a height of 20, bottom tabs
// get the strip 0, 100, 200, 120 and right ones 180, 0, 200, 120.
void TTestTabControl::PlaceTabsInRow(int AWidth, int ASpacing) {
  TkxCustomTabControlViewInfo* v = FViewInfo;
  TkxTabsViewInfo* tabs = v->GetTabsViewInfo();
  const TkxTabPosition position = FProperties->GetTabPosition();
  const bool vertical = position == tpLeft || position == tpRight;
  const bool farSide = position == tpBottom || position == tpRight;
  const int height = FPainter->CalculateTabNormalHeight();
  const TRect bounds = v->GetControlBounds();
  TRect strip = bounds;
  switch (position) {
  case tpTop:
    strip.Bottom = height;
    break;
  case tpBottom:
    strip.Top = bounds.Bottom - height;
    break;
  case tpLeft:
    strip.Right = height;
    break;
  case tpRight:
    strip.Left = bounds.Right - height;
    break;
  }
  tabs->FTabNormalHeight = height;
  v->FRowCount = 1;
  v->FTopOrLeftPartRowCount = farSide ? 0 : 1;
  (farSide ? v->FExtendedBottomOrRightTabsRect : v->FExtendedTopOrLeftTabsRect) = strip;
  v->FTabsPosition.NormalTabsRect = strip;
  v->FTabsPosition.ExtendedTabsRect = strip;
  v->FTabsPosition.NormalRowWidth = vertical ? strip.Height() : strip.Width();
  // Without tabs both indexes become -1. Otherwise the whole range counts as visible, even tabs
  // that run past the strip's end.
  v->FFirstTabVisibleIndex = tabs->ViewInfoCount() > 0 ? 0 : -1;
  v->FLastTabVisibleIndex = tabs->ViewInfoCount() - 1;
  for (int i = 0; i < tabs->ViewInfoCount(); ++i) {
    TkxTabViewInfo* tab = tabs->GetViewInfo(i);
    // Tabs of 40 with a spacing of 2 start at 0, 42 and 84.
    const int along = i * (AWidth + ASpacing);
    tab->FNormalWidth = AWidth;
    tab->FVisibleRow = 0;
    tab->FNormalPosition = vertical ? TPoint{strip.Left, along} : TPoint{along, strip.Top};
  }
}

// --- the test painter ------------------------------------------------------------------------------

namespace {

// An arrow pointing to the top of ARect: a stem and a bar across the top, in white on AFace.
void draw_arrow(TkxCanvas* ACanvas, const TRect& ARect, TColor AFace) {
  ACanvas->FillRect(ARect, AFace);
  // In a frame 0, 0, 15, 17 the stem is column 7 from 2 to 15 and the bar is row 2 from 2 to 13.
  // The bar tells the top from the bottom once the frame is turned.
  const int middle = (ARect.Left + ARect.Right) / 2;
  ACanvas->FillRect({middle, ARect.Top + 2, middle + 1, ARect.Bottom - 2}, clWhite);
  ACanvas->FillRect({ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Top + 3}, clWhite);
}

} // namespace

void TTestPainter::PaintTabButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState) {
  draw_arrow(ACanvas, ARect, AState == nbsDisabled ? clGray : clNavy);
}

void TTestPainter::PaintTabCloseButton(TkxCanvas* ACanvas, const TRect& ARect,
                                       TkxPCNavigatorButtonState AState) {
  draw_arrow(ACanvas, ARect, AState == nbsDisabled ? clGray : clMaroon);
}

void TTestPainter::PaintTabs(TkxCanvas* ACanvas) {
  int first, last;
  FViewInfo->InitializeVisibleTabRange(first, last);
  for (int i = first; i <= last; ++i) {
    const TRect r = GetTabViewInfo(i)->GetVisibleRect();
    ACanvas->FillRect(r, clRed);
    // With the tab out of the clip, later painting under the same clip leaves it red.
    ExcludeTabClipRegion(ACanvas, i);
  }
}

// --- the layout painter ----------------------------------------------------------------------------

int TLayoutPainter::CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) {
  if (ATabViewInfo->GetDefinedWidth() > 0) return ATabViewInfo->GetDefinedWidth();
  // A negative index would turn into a huge number here and get the default 40 too.
  const std::size_t index = std::size_t(ATabViewInfo->GetVisibleIndex());
  return index < Widths.size() ? Widths[index] : 40;
}

void TLayoutPainter::CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) {
  TkxCustomTabControlViewInfo* v = FViewInfo;
  const TkxTabPosition position = v->GetTabPosition();
  const bool horizontal = position == tpTop || position == tpBottom;
  const TkxPCNavigatorPosition navigator = v->GetNavigatorPosition();
  // The end is the right for horizontal rows and the bottom for vertical ones, so npRightBottom is
  // at the end of both.
  const bool atEnd = horizontal ? navigator == npRightTop || navigator == npRightBottom
                                : navigator == npLeftBottom || navigator == npRightBottom;
  // Summed first, because a strip at the end starts this far before the border. In 70, two buttons
  // of 15 with no distance make 30: the rows get 0 to 40 and the buttons start at 40 and 55.
  int length = 0;
  for (int i = 0; i < v->GetNavigatorButtonCount(); ++i) {
    if (i > 0)
      length += v->GetHeaderButtonsDistance(v->GetNavigatorButtonInfos(i - 1), v->GetNavigatorButtonInfos(i));
    length += v->GetNavigatorButtonInfos(i)->GetWidth();
  }
  const TRect bounds = v->GetControlBounds();
  TRect rows = bounds;
  int start;
  if (horizontal) {
    start = atEnd ? bounds.Right - length : bounds.Left;
    (atEnd ? rows.Right : rows.Left) += atEnd ? -length : length;
  } else {
    start = atEnd ? bounds.Bottom - length : bounds.Top;
    (atEnd ? rows.Bottom : rows.Top) += atEnd ? -length : length;
  }
  ATabsPosition.ExtendedTabsRect = rows;
  ATabsPosition.NormalTabsRect = rows;
  ATabsPosition.NormalRowWidth = horizontal ? rows.Width() : rows.Height();
  ATabsPosition.ExtendedTopOrLeftTabsRectBottomOrRightBorderOffset = 0;
  ATabsPosition.ExtendedBottomOrRightTabsRectTopOrLeftBorderOffset = 0;
  ATabsPosition.MinDistanceBetweenTopOrLeftAndBottomOrRightExtendedTabsRects = GetTabSpacing().Y;
  const int thickness = v->FHeaderButtonHeight;
  for (int i = 0; i < v->GetNavigatorButtonCount(); ++i) {
    TkxPCCustomHeaderButtonViewInfo* button = v->GetNavigatorButtonInfos(i);
    if (i > 0) start += v->GetHeaderButtonsDistance(v->GetNavigatorButtonInfos(i - 1), button);
    const int width = button->GetWidth();
    // The width runs along the rows: a button 15 long and 17 thick is 15 by 17 at the top and 17
    // by 15 at the left.
    switch (position) {
    case tpTop:
      button->FBounds = Bounds(start, bounds.Top, width, thickness);
      break;
    case tpBottom:
      button->FBounds = Bounds(start, bounds.Bottom - thickness, width, thickness);
      break;
    case tpLeft:
      button->FBounds = Bounds(bounds.Left, start, thickness, width);
      break;
    case tpRight:
      button->FBounds = Bounds(bounds.Right - thickness, start, thickness, width);
      break;
    }
    start += width;
  }
}

// --- the fixture -----------------------------------------------------------------------------------

void FixedRowsTest::SetUp() {
  PageControlUnitsTest::SetUp();
  // Registered before a test sets the style by its id; TearDown undoes the two steps in reverse.
  kxPCRegisterPainterClass(TkxPCPainterClass::Of<TFixedRowsPainter>());
}

void FixedRowsTest::TearDown() {
  kxPCUnregisterPainterClass(TkxPCPainterClass::Of<TFixedRowsPainter>());
  PageControlUnitsTest::TearDown();
}

TFixedRowsPainter* FixedRowsTest::UseFixedRows(TkxCustomTabControl* AControl) {
  AControl->GetProperties()->SetStyle(TFixedRowsPainter::GetStyleID());
  auto* painter = dynamic_cast<TFixedRowsPainter*>(AControl->GetPainter());
  // ASSERT_NE cannot stand in a function that returns a value, so on a failure the test goes on
  // and the caller gets null.
  EXPECT_NE(painter, nullptr);
  return painter;
}

void TabControlTest::SetUp() {
  // The units start before the control is made and, in TearDown, stop after it is freed.
  FFoundation = std::make_unique<TqxUnitsScope>(qxFoundationUnits());
  Control = NewObject<TTestTabControl>();
}

void TabControlTest::TearDown() {
  TObject::Free(Control);
  FFoundation.reset();
}

} // namespace pc_test
