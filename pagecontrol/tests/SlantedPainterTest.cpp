#include <algorithm>
#include <memory>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "testing/ReferenceImage.h"

namespace {

class SlantedPainterTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    TqxUnitTable units{&kxLookAndFeelsUnit};
    for (const TqxUnitTable* table : {&qxFoundationUnits(), &kxControlsUnits(), &kxPageControlUnits()})
      units.insert(units.end(), table->begin(), table->end());
    FUnits = std::make_unique<TqxUnitsScope>(units);
  }
  void TearDown() override {
    ControlTest::TearDown();
    FUnits.reset();
  }
  static TkxPageControl* NewSlanted(TWinControl* AParent, int X, int Y, int W, int H, TkxTabPosition APosition,
                                    TkxTabSlantKind AKind, TkxTabSlantPositions ASides,
                                    std::initializer_list<const char16_t*> ACaptions) {
    auto* control = Add<TkxPageControl>(AParent, X, Y, W, H);
    control->GetLookAndFeel()->SetKind(lfStandard);
    control->GetLookAndFeel()->SetNativeStyle(false);
    control->SetStyle(9);
    control->GetTabSlants()->SetKind(AKind);
    control->GetTabSlants()->SetPositions(ASides);
    control->SetTabPosition(APosition);
    for (const char16_t* caption : ACaptions) {
      auto* sheet = NewObject<TkxTabSheet>(control);
      sheet->SetCaption(caption);
      sheet->SetPageControl(control);
    }
    return control;
  }
  static TkxPCSlantedPainter* Painter(TkxPageControl* AControl) {
    return dynamic_cast<TkxPCSlantedPainter*>(AControl->GetPainter());
  }
  static TkxTabViewInfo* Tab(TkxPageControl* AControl, int AVisibleIndex) {
    return AControl->GetViewInfo()->GetTabsViewInfo()->GetViewInfo(AVisibleIndex);
  }
  // A point given for a tab standing on top, W along and H across, turned into R for the position.
  static TPoint Turn(const TRect& R, TkxTabPosition APosition, int X, int Y) {
    switch (APosition) {
    case tpBottom: return {R.Left + X, R.Bottom - 1 - Y};
    case tpLeft: return {R.Left + Y, R.Bottom - 1 - X};
    case tpRight: return {R.Right - 1 - Y, R.Bottom - 1 - X};
    default: return {R.Left + X, R.Top + Y};
    }
  }

  std::unique_ptr<TqxUnitsScope> FUnits;
};

// A local point of the top-tab frame; negative coordinates count from the far end (-1 = W - 1 or
// H - 1).
struct LocalPoint {
  int X, Y;
};

struct ShapeCase {
  TkxTabSlantKind Kind;
  TkxTabSlantPositions Sides;
  std::vector<LocalPoint> In, Out;
};

// The corners a shape keeps and the ones it cuts; skSlant's slant spans the tab's height.
const ShapeCase kShapeCases[] = {
    // No positions: 2-pixel bevels at both ends whatever the kind.
    {skCutCorner, {}, {{0, 2}, {2, 0}, {1, 1}, {-3, 0}, {-1, 2}, {0, -1}, {-1, -1}}, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {-2, 0}, {-1, 1}}},
    {skSlant, {}, {{0, 2}, {2, 0}, {-3, 0}, {-1, 2}}, {{0, 0}, {1, 0}, {-1, 0}, {-1, 1}}},
    // Cut corners of 6 pixels; a single cut side leaves the other one square.
    {skCutCorner, {spLeft, spRight}, {{0, 6}, {6, 0}, {3, 3}, {-7, 0}, {-1, 6}, {-4, 3}}, {{0, 5}, {5, 0}, {2, 2}, {-6, 0}, {-1, 5}, {-3, 2}}},
    {skCutCorner, {spLeft}, {{0, 6}, {6, 0}, {-1, 0}, {-1, 1}}, {{0, 5}, {5, 0}}},
    {skCutCorner, {spRight}, {{0, 0}, {-7, 0}, {-1, 6}}, {{-6, 0}, {-1, 5}}},
    // Slants across the whole height.
    {skSlant, {spLeft, spRight}, {{0, -1}, {-1, -1}, {1, -2}, {-2, -2}}, {{0, -2}, {-1, -2}, {0, 0}, {-1, 0}}},
};

// Each shape at each position: the clip region holds the outline's pixels and what they enclose,
// exactly where the corners are cut.
TEST_F(SlantedPainterTest, OutlineRegionsCutTheCornersTheSlantsAskAtEveryPosition) {
  TForm* form = NewForm(300, 300);
  for (const ShapeCase& c : kShapeCases) {
    for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
      TkxPageControl* control = NewSlanted(form, 0, 0, 280, 280, position, c.Kind, c.Sides, {u"One", u"Two", u"Three"});
      form->Show();
      Pump();
      const TRect r = Tab(control, 1)->GetFullRect();
      const bool horizontal = position == tpTop || position == tpBottom;
      const int w = horizontal ? r.Width() : r.Height(), h = horizontal ? r.Height() : r.Width();
      TkxRegion* region = Painter(control)->CreateTabOutlineRegion(nullptr, 1, false);
      auto at = [&](LocalPoint P) { return Turn(r, position, P.X < 0 ? w + P.X : P.X, P.Y < 0 ? h + P.Y : P.Y); };
      for (LocalPoint p : c.In) {
        const TPoint q = at(p);
        EXPECT_TRUE(PtInRegion(region->GetHandle(), q.X, q.Y))
            << "kind " << c.Kind << " position " << position << " local " << p.X << "," << p.Y;
      }
      for (LocalPoint p : c.Out) {
        const TPoint q = at(p);
        EXPECT_FALSE(PtInRegion(region->GetHandle(), q.X, q.Y))
            << "kind " << c.Kind << " position " << position << " local " << p.X << "," << p.Y;
      }
      region->Free();
      control->Free();
    }
  }
}

// Painting the outline and the inside: every pixel the outline draws lies in the clip region, and
// every other pixel of the region lies in the painting region.
TEST_F(SlantedPainterTest, TheOutlineIsTheClipRegionLessThePaintingRegion) {
  TForm* form = NewForm(300, 300);
  for (const ShapeCase& c : kShapeCases) {
    for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
      TkxPageControl* control = NewSlanted(form, 0, 0, 280, 280, position, c.Kind, c.Sides, {u"One", u"Two", u"Three"});
      form->Show();
      Pump();
      const TRect r = Tab(control, 1)->GetFullRect();
      kx::graphics_test::CanvasBitmap bitmap(300, 300, clWhite);
      Painter(control)->PaintTabOutline(bitmap.Canvas, 1, r);
      std::vector<DWORD> pixels;
      bitmap.Pixels(pixels);
      TkxRegion* clip = Painter(control)->CreateTabOutlineRegion(nullptr, 1, false);
      TkxRegion* inside = Painter(control)->CreateTabOutlineRegion(nullptr, 1, true);
      int wrong = 0;
      for (int y = std::max(r.Top - 1, 0); y <= r.Bottom; ++y)
        for (int x = std::max(r.Left - 1, 0); x <= r.Right; ++x) {
          const bool outline = (pixels[std::size_t(y) * 300 + x] & 0xFFFFFF) != 0xFFFFFF;
          const bool inClip = PtInRegion(clip->GetHandle(), x, y), inInside = PtInRegion(inside->GetHandle(), x, y);
          if (outline ? !inClip || inInside : inClip != inInside) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << "kind " << c.Kind << " position " << position;
      clip->Free();
      inside->Free();
      control->Free();
    }
  }
}

} // namespace
