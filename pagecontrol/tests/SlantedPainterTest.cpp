#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "platform/framework/tests/ControlTestSupport.h"
#include "platform/win/display.h"
#include "testing/ReferenceImage.h"

namespace {

using pc_test::rgb;

class SlantedPainterTest : public pc_test::PageControlUnitsTest {
protected:
  static TkxPageControl* NewSlanted(TWinControl* AParent, int X, int Y, int W, int H,
                                    TkxTabPosition APosition, TkxTabSlantKind AKind,
                                    TkxTabSlantPositions ASides, std::initializer_list<String> ACaptions) {
    auto* control = Add<TkxPageControl>(AParent, X, Y, W, H);
    control->GetLookAndFeel()->SetKind(lfStandard);
    control->GetLookAndFeel()->SetNativeStyle(false);
    control->SetStyle(9);
    control->GetTabSlants()->SetKind(AKind);
    control->GetTabSlants()->SetPositions(ASides);
    control->SetTabPosition(APosition);
    pc_test::AddSheets(control, ACaptions);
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
    case tpBottom:
      return {R.Left + X, R.Bottom - 1 - Y};
    case tpLeft:
      return {R.Left + Y, R.Bottom - 1 - X};
    case tpRight:
      return {R.Right - 1 - Y, R.Bottom - 1 - X};
    default:
      return {R.Left + X, R.Top + Y};
    }
  }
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
    {skCutCorner,
     {},
     {{0, 2}, {2, 0}, {1, 1}, {-3, 0}, {-1, 2}, {0, -1}, {-1, -1}},
     {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {-2, 0}, {-1, 1}}},
    {skSlant, {}, {{0, 2}, {2, 0}, {-3, 0}, {-1, 2}}, {{0, 0}, {1, 0}, {-1, 0}, {-1, 1}}},
    // Cut corners of 6 pixels; a single cut side leaves the other one square.
    {skCutCorner,
     {spLeft, spRight},
     {{0, 6}, {6, 0}, {3, 3}, {-7, 0}, {-1, 6}, {-4, 3}},
     {{0, 5}, {5, 0}, {2, 2}, {-6, 0}, {-1, 5}, {-3, 2}}},
    {skCutCorner, {spLeft}, {{0, 6}, {6, 0}, {-1, 0}, {-1, 1}}, {{0, 5}, {5, 0}}},
    {skCutCorner, {spRight}, {{0, 0}, {-7, 0}, {-1, 6}}, {{-6, 0}, {-1, 5}}},
    // Slants across the whole height.
    {skSlant,
     {spLeft, spRight},
     {{0, -1}, {-1, -1}, {1, -2}, {-2, -2}},
     {{0, -2}, {-1, -2}, {0, 0}, {-1, 0}}},
};

// Each shape at each position: the clip region holds the outline's pixels and what they enclose,
// exactly where the corners are cut.
TEST_F(SlantedPainterTest, OutlineRegionsCutTheCornersTheSlantsAskAtEveryPosition) {
  TForm* form = NewForm(300, 300);
  for (const ShapeCase& c : kShapeCases) {
    for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
      TkxPageControl* control =
          NewSlanted(form, 0, 0, 280, 280, position, c.Kind, c.Sides, {u"One", u"Two", u"Three"});
      form->Show();
      Pump();
      const TRect r = Tab(control, 1)->GetFullRect();
      const bool horizontal = position == tpTop || position == tpBottom;
      const int w = horizontal ? r.Width() : r.Height(), h = horizontal ? r.Height() : r.Width();
      TkxRegion* region = Painter(control)->CreateTabOutlineRegion(nullptr, 1, false);
      auto at = [&](LocalPoint P) {
        return Turn(r, position, P.X < 0 ? w + P.X : P.X, P.Y < 0 ? h + P.Y : P.Y);
      };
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
      TkxPageControl* control =
          NewSlanted(form, 0, 0, 280, 280, position, c.Kind, c.Sides, {u"One", u"Two", u"Three"});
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
          const bool inClip = PtInRegion(clip->GetHandle(), x, y),
                     inInside = PtInRegion(inside->GetHandle(), x, y);
          if (outline ? !inClip || inInside : inClip != inInside) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << "kind " << c.Kind << " position " << position;
      clip->Free();
      inside->Free();
      control->Free();
    }
  }
}

// Slanted neighbours overlap by half the cut per side; a point there belongs to the tab painted on
// top: the earlier one, unless the later one is the main tab.
TEST_F(SlantedPainterTest, OverlapsBelongToTheUpperTabAndTheMainTabIsAlwaysOnTop) {
  TForm* form = NewForm(400, 200);
  TkxPageControl* control =
      NewSlanted(form, 0, 0, 380, 150, tpTop, skSlant, {spLeft, spRight}, {u"One", u"Two", u"Three"});
  form->Show();
  Pump();
  TkxPCSlantedPainter* painter = Painter(control);
  const int cut = painter->GetCutValue();
  EXPECT_EQ(cut, painter->CalculateTabNormalHeight() - 1);
  EXPECT_EQ(painter->GetTabSpacing().X, -(cut / 2) * 2);
  // A point in the middle of the overlap of tabs A and A + 1, one row above the page side.
  auto overlap = [&](int A) {
    const TRect left = Tab(control, A)->GetFullRect(), right = Tab(control, A + 1)->GetFullRect();
    EXPECT_EQ(left.Right - right.Left, (cut / 2) * 2);
    return TPoint{(right.Left + left.Right) / 2, left.Bottom - 2};
  };
  struct HitCase {
    int Main;
    int Between;
    int Expected;
  };
  for (HitCase c :
       {HitCase{1, 0, 1}, HitCase{1, 1, 1}, HitCase{0, 0, 0}, HitCase{0, 1, 1}, HitCase{2, 1, 2}}) {
    control->SetActivePageIndex(c.Main);
    Pump();
    const TPoint p = overlap(c.Between);
    for (int i : {c.Between, c.Between + 1}) {
      TkxRegion* region = painter->GetTabClipRegion(nullptr, i);
      EXPECT_TRUE(PtInRegion(region->GetHandle(), p.X, p.Y)) << "both tabs hold the point";
      region->Free();
    }
    EXPECT_EQ(control->GetViewInfo()->VisibleIndexOfTabAt(p.X, p.Y), c.Expected)
        << "main " << c.Main << " between " << c.Between;
  }
}

// Rotated tabs keep their bevels and no cut sides, so they neither slant nor overlap.
TEST_F(SlantedPainterTest, RotatedTabsAreNeverSlanted) {
  TForm* form = NewForm(300, 300);
  TkxPageControl* control =
      NewSlanted(form, 0, 0, 280, 280, tpLeft, skSlant, {spLeft, spRight}, {u"One", u"Two", u"Three"});
  control->SetRotate(true);
  form->Show();
  Pump();
  TkxPCSlantedPainter* painter = Painter(control);
  EXPECT_TRUE(painter->GetCutSides().Empty());
  EXPECT_EQ(painter->GetTabSpacing(), TPoint(-3, 1));
  const TRect r = Tab(control, 1)->GetFullRect();
  TkxRegion* region = painter->CreateTabOutlineRegion(nullptr, 1, false);
  const int w = r.Height(), h = r.Width();
  for (LocalPoint p : {LocalPoint{0, 2}, LocalPoint{2, 0}, LocalPoint{w - 3, 0}, LocalPoint{w - 1, 2},
                       LocalPoint{0, h - 1}}) {
    const TPoint q = Turn(r, tpLeft, p.X, p.Y);
    EXPECT_TRUE(PtInRegion(region->GetHandle(), q.X, q.Y)) << p.X << "," << p.Y;
  }
  for (LocalPoint p : {LocalPoint{0, 0}, LocalPoint{1, 0}, LocalPoint{w - 1, 0}, LocalPoint{w - 1, 1}}) {
    const TPoint q = Turn(r, tpLeft, p.X, p.Y);
    EXPECT_FALSE(PtInRegion(region->GetHandle(), q.X, q.Y)) << p.X << "," << p.Y;
  }
  region->Free();
}

// The band along the outer edge is the highlight colour on the main and the hot tab only.
TEST_F(SlantedPainterTest, OnlyTheMainAndTheHotTabShowTheHighlightBand) {
  TForm* form = NewForm(600, 600);
  const TkxTabPosition positions[] = {tpTop, tpBottom, tpLeft, tpRight};
  std::vector<TkxPageControl*> controls;
  for (int k = 0; k < 4; ++k) {
    TkxPageControl* control = NewSlanted(form, (k % 2) * 290, (k / 2) * 290, 280, 280, positions[k],
                                         skCutCorner, {spLeft, spRight}, {u"Plain", u"Main", u"Hot"});
    control->SetHotTrack(true);
    control->SetActivePageIndex(1);
    controls.push_back(control);
  }
  form->Show();
  Pump();
  for (TkxPageControl* control : controls) control->GetViewInfo()->SetHotTrackTabVisibleIndex(2);
  Pump();
  for (int k = 0; k < 4; ++k) {
    TkxPageControl* control = controls[k];
    auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
    ASSERT_TRUE(shot);
    for (int i = 0; i < 3; ++i) {
      const TRect r = Tab(control, i)->GetFullRect();
      const bool horizontal = positions[k] == tpTop || positions[k] == tpBottom;
      const int w = horizontal ? r.Width() : r.Height();
      // The band is B + 3 = 4 pixels deep: its last row and the first row below it.
      const TPoint band = Turn(r, positions[k], w / 2, 3), below = Turn(r, positions[k], w / 2, 4);
      EXPECT_EQ((shot->Pixel(band.X, band.Y) & 0xFFFFFF) == rgb(clHighlight), i != 0)
          << positions[k] << " tab " << i;
      EXPECT_NE(shot->Pixel(below.X, below.Y) & 0xFFFFFF, rgb(clHighlight)) << positions[k] << " tab " << i;
    }
  }
}

// Controls too small for a tab, and empty ones, paint at every position and kind.
// They paint inside themselves and leave nothing behind.
TEST_F(SlantedPainterTest, TinyControlsPaintWithoutFault) {
  TForm* form = NewForm(200, 200);
  std::vector<TkxPageControl*> controls;
  for (TkxTabSlantKind kind : {skSlant, skCutCorner})
    for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight})
      for (TSize size : {TSize{0, 0}, TSize{1, 1}, TSize{6, 6}, TSize{30, 12}}) {
        controls.push_back(
            NewSlanted(form, 0, 0, size.cx, size.cy, position, kind, {spLeft, spRight}, {u"One", u""}));
        controls.push_back(NewSlanted(form, 40, 40, size.cx, size.cy, position, kind, {}, {}));
      }
  form->Show();
  Pump();
  for (TkxPageControl* c : controls)
    EXPECT_EQ(pc_test::PaintsInsideAndLeavesNothing(c), "")
        << "position " << c->GetTabPosition() << ", " << c->GetWidth() << " by " << c->GetHeight();
}

// One picture per kind: the four positions with a main, a hot, a disabled and a plain tab, and a
// narrow control whose navigator buttons show their four states: the arrow towards the first tab
// disabled, the other arrow normal, the go button hot and the close button pressed.
TEST_F(SlantedPainterTest, TheSlantedSheet) {
  struct Sheet {
    const char* Name;
    TkxTabSlantKind Kind;
  };
  for (Sheet sheet :
       {Sheet{"slanted_painter_slants", skSlant}, Sheet{"slanted_painter_cut_corners", skCutCorner}}) {
    TForm* form = NewForm(4 * 240 + 10, 250 + 60);
    form->SetColor(clWhite);
    const TkxTabPosition positions[] = {tpTop, tpBottom, tpLeft, tpRight};
    std::vector<TkxPageControl*> controls;
    for (int column = 0; column < 4; ++column) {
      TkxPageControl* control = NewSlanted(form, 5 + column * 240, 5, 230, 240, positions[column], sheet.Kind,
                                           {spLeft, spRight}, {u"Selected", u"Hot", u"Off", u"Plain"});
      control->SetHotTrack(true);
      control->GetPages(2)->SetEnabled(false);
      control->SetActivePageIndex(0);
      controls.push_back(control);
    }
    TkxPageControl* strip = NewSlanted(form, 5, 250 + 10, 180, 40, tpTop, sheet.Kind, {spLeft, spRight},
                                       {u"One", u"Two", u"Three", u"Four", u"Five"});
    strip->SetActivePageIndex(1);
    strip->SetHotTrack(true);
    strip->SetOptions(strip->GetOptions() + TkxPCOptions{pcoCloseButton, pcoGoDialog});
    form->Show();
    Pump();
    for (TkxPageControl* control : controls) control->GetViewInfo()->SetHotTrackTabVisibleIndex(1);
    pc_test::ShowNavigatorButtonStates(strip);
    Pump();
    pc_test::ExpectFormMatches(form, sheet.Name);
    form->Free();
  }
}

} // namespace
