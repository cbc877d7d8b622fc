// The Office 2003 painter: docks and the toolbar outline pixel by pixel, the faces of checked
// buttons, the main menu bar, the menu's expand mark, the seam between a dropped-down sub-item and
// its menu, which bars cast shadows, the icons of edits in menus, the backgrounds of edit buttons,
// and the date navigator's buttons with and without visual styles.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BarFakeTheme.h"
#include "BarPainterScene.h"
#include "BarTestClasses.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarOffice11Painter.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarXPPainter.h"
#include "foundation/qxOffice11.h"
#include "platform/gdi/syscolors.h"
#include "platform/rtl/IntText.h"
#include "platform/win/display.h"
#include "platform/win/winuser.h"

namespace {

class TOpenOffice11Painter : public TqxBarOffice11Painter {
  KX_CLASS(TOpenOffice11Painter, TqxBarOffice11Painter)
  using TqxBarOffice11Painter::BarDrawMarkSign;
  using TqxBarOffice11Painter::PaintGlyphFrame;
  using TqxBarOffice11Painter::TqxBarOffice11Painter;
};
KX_CLASS_INFO(TOpenOffice11Painter) {}

COLORREF Rgb(TColor AColor) { return ColorToRGB(AColor); }

COLORREF CapturedAt(const kx::gdi::Surface& AShot, int X, int Y) {
  const std::uint32_t p = AShot.Pixel(X, Y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Each character of the map stands for the colour the legend gives it.
void ExpectMap(HDC DC, int ALeft, int ATop, const std::vector<std::string>& AMap,
               const std::map<char, COLORREF>& ALegend, const std::string& AWhere) {
  for (int row = 0; row < static_cast<int>(AMap.size()); ++row)
    for (int col = 0; col < static_cast<int>(AMap[row].size()); ++col)
      EXPECT_EQ(GetPixel(DC, ALeft + col, ATop + row), ALegend.at(AMap[row][col]))
          << AWhere << ": '" << AMap[row][col] << "' at (" << ALeft + col << ", " << ATop + row << ")";
}

class BarOffice11PainterTest : public BarPainterScene {
protected:
  void SetUp() override {
    BarPainterScene::SetUp();
    Form->SetBounds(0, 0, 640, 400);
    Manager->SetStyle(bmsOffice11);
    Manager->GetBuiltInDockControl(dsTop)->SetHeight(60);
    Manager->GetBuiltInDockControl(dsLeft)->SetWidth(40);
    Manager->GetBuiltInDockControl(dsRight)->SetWidth(40);
    SetActiveWindow(Form->GetHandle());
    Pump();
  }
  void TearDown() override {
    // Tests that paint in colours of their own give the set back as the system makes it.
    qxReloadOffice11Colors();
    BarPainterScene::TearDown();
  }
  TSheetToolbar* Toolbar(TqxBarDockingStyle AStyle, int ALeft = 0, int ATop = 0, bool AMark = true) {
    TqxBar* bar = NewSheetToolbarBar(Manager, u"Tools" + IntToStr(++FCount), {u"Play", u"Stop", u"Record"});
    bar->SetShowMark(AMark);
    bar->SetDockingStyle(AStyle);
    if (AStyle == dsNone) {
      bar->SetFloatLeft(ALeft);
      bar->SetFloatTop(ATop);
    } else {
      bar->SetDockedLeft(ALeft);
      bar->SetDockedTop(ATop);
    }
    return ShowSheetToolbar(Manager, bar, &Painter);
  }
  static std::unique_ptr<kx::gdi::Surface> Shot(TqxBarControl* ABar) {
    RedrawWindow(ABar->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    return kx::win::CaptureWindow(ABar->GetHandle());
  }
  // The docks and toolbars in plain colours of their own, so that every pixel of the outline
  // names the step that set it.
  void PlainColours() {
    qxOffice11DockColor1 = qxOffice11DockColor2 = TColor(RGB(200, 40, 40));
    qxOffice11ToolbarColor1 = qxOffice11ToolbarColor2 = TColor(RGB(40, 200, 40));
    qxOffice11ToolbarCornerColor = TColor(RGB(40, 40, 200));
    qxOffice11ToolbarShadowColor = TColor(RGB(200, 200, 40));
    qxOffice11BarColors1[0] = TColor(RGB(40, 200, 200));
    qxOffice11BarColors2[0] = TColor(RGB(200, 40, 200));
    qxOffice11BarColors3[0] = TColor(RGB(120, 120, 120));
    for (TqxDockControl* dock :
         {Manager->GetBuiltInDockControl(dsTop), Manager->GetBuiltInDockControl(dsLeft)})
      dock->ClearBackgroundCache();
  }
  // The window's frame as the toolbar paints it: the whole window in the face, then the outline.
  std::unique_ptr<kx::graphics_test::CanvasBitmap> Outline(TqxBarControl* AToolbar) {
    auto b = std::make_unique<kx::graphics_test::CanvasBitmap>(AToolbar->GetWidth(), AToolbar->GetHeight(),
                                                               clWhite);
    HDC dc = b->Canvas->GetHandle();
    TRect r(0, 0, AToolbar->GetWidth(), AToolbar->GetHeight());
    Painter.BarDrawDockedBackground(AToolbar, dc, r, r, AToolbar->GetToolbarBrush(), clNone);
    Painter.BarDrawDockedBarBorder(AToolbar, dc, AToolbar->GetToolbarBrush(), r);
    EXPECT_EQ(r, TRect(0, 0, AToolbar->GetWidth(), AToolbar->GetHeight()))
        << "the rectangle is left as it is";
    return b;
  }

  TOpenOffice11Painter Painter{nullptr};

private:
  int FCount = 0;
};

// A left dock is solid in the first dock colour and a right one in the second; a top dock runs from
// the first at its left to the second at its right, and every toolbar on it shows the part of the
// dock's one cached gradient that lies behind it.
TEST_F(BarOffice11PainterTest, ToolbarsLieOnTheirDocksGradient) {
  auto left = Shot(Toolbar(dsLeft));
  auto right = Shot(Toolbar(dsRight));
  for (int x = 0; x < left->Width(); ++x) EXPECT_EQ(CapturedAt(*left, x, 0), Rgb(qxOffice11DockColor1)) << x;
  for (int x = 0; x < right->Width(); ++x)
    EXPECT_EQ(CapturedAt(*right, x, 0), Rgb(qxOffice11DockColor2)) << x;

  TSheetToolbar* first = Toolbar(dsTop, 0);
  TSheetToolbar* second = Toolbar(dsTop, 400);
  auto first_shot = Shot(first);
  auto second_shot = Shot(second);
  TqxDockControl* dock = Manager->GetBuiltInDockControl(dsTop);
  TBitmap* cache = dock->GetBackgroundTempBitmap();
  ASSERT_FALSE(cache->GetEmpty());
  EXPECT_EQ(cache->GetWidth(), dock->GetClientRect().Width()) << "one bitmap for the whole dock";
  HDC cache_dc = cache->GetCanvas()->GetHandle();
  EXPECT_EQ(GetPixel(cache_dc, 0, 0), Rgb(qxOffice11DockColor1));
  for (auto [bar, shot] : {std::pair{first, first_shot.get()}, std::pair{second, second_shot.get()}}) {
    const TRect bounds = bar->GetBoundsRect();
    for (int y = 0; y < shot->Height(); ++y)
      for (int x = 0; x < 2; ++x)
        EXPECT_EQ(CapturedAt(*shot, x, y), GetPixel(cache_dc, bounds.Left + x, bounds.Top + y))
            << "the dock behind the bar at " << bounds.Left << ", pixel (" << x << ", " << y << ")";
  }
  EXPECT_NE(CapturedAt(*first_shot, 0, 5), CapturedAt(*second_shot, 0, 5)) << "the gradient runs on";
}

// The outline of a horizontal bar without mark, its four corners pixel by pixel: X the dock, F the
// face, K the corner colour, S the shadow, and their halves.
TEST_F(BarOffice11PainterTest, TheRoundedOutlineOfAHorizontalBar) {
  PlainColours();
  TSheetToolbar* toolbar = Toolbar(dsTop, 0, 0, false);
  ASSERT_EQ(toolbar->GetMarkSizeIfAny(), 0);
  auto b = Outline(toolbar);
  HDC dc = b->Canvas->GetHandle();
  const TColor X = qxOffice11DockColor1, F = qxOffice11ToolbarColor1, K = qxOffice11ToolbarCornerColor;
  const std::map<char, COLORREF> legend = {
      {'X', Rgb(X)},
      {'F', Rgb(F)},
      {'K', Rgb(K)},
      {'S', Rgb(qxOffice11ToolbarShadowColor)},
      {'f', Rgb(qxMixColors(X, F, 50))},
      {'k', Rgb(qxMixColors(X, K, 50))},
      {'x', Rgb(qxMixColors(K, X, 50))},
  };
  const int W = toolbar->GetWidth(), H = toolbar->GetHeight();
  ExpectMap(dc, 0, 0, {"XXXXX", "XXXfF", "XXfFF", "XXFFF"}, legend, "top left");
  ExpectMap(dc, 0, H - 4, {"XXFFF", "XXkKF", "XXXkF", "XXXXS"}, legend, "bottom left");
  ExpectMap(dc, W - 4, 0, {"XXXX", "FFfX", "FFFf", "FFFF"}, legend, "top right");
  ExpectMap(dc, W - 4, H - 3, {"FFFF", "FFKx", "SSxX"}, legend, "bottom right");
}

// The same for a bar on a left dock: two empty rows above it, its shadow on the right.
TEST_F(BarOffice11PainterTest, TheRoundedOutlineOfAVerticalBar) {
  PlainColours();
  TSheetToolbar* toolbar = Toolbar(dsLeft, 0, 0, false);
  auto b = Outline(toolbar);
  HDC dc = b->Canvas->GetHandle();
  const TColor X = qxOffice11DockColor1, F = qxOffice11ToolbarColor1, K = qxOffice11ToolbarCornerColor;
  const std::map<char, COLORREF> legend = {
      {'X', Rgb(X)},
      {'F', Rgb(F)},
      {'K', Rgb(K)},
      {'S', Rgb(qxOffice11ToolbarShadowColor)},
      {'f', Rgb(qxMixColors(X, F, 50))},
      {'k', Rgb(qxMixColors(X, K, 50))},
      {'x', Rgb(qxMixColors(K, X, 50))},
  };
  const int W = toolbar->GetWidth(), H = toolbar->GetHeight();
  ExpectMap(dc, 0, 0, {"XXXX", "XXXX", "XXfF", "XfFF", "XFFF"}, legend, "top left");
  ExpectMap(dc, W - 3, 0, {"XXX", "XXX", "FkX", "FKk", "FFS"}, legend, "top right");
  ExpectMap(dc, 0, H - 3, {"XFFF", "XfFF", "XXfF"}, legend, "bottom left");
  ExpectMap(dc, W - 3, H - 3, {"FFS", "FKx", "FxX"}, legend, "bottom right");
}

// With a mark, its colours take over the trailing end of the outline: A and B the mark gradient's
// ends, C the third mark colour, g the mark's gradient as the gradient routine paints it. The two
// pixels of the far corner mix the mark's second colour with the dock below (beside) the bar's
// bottom edge.
TEST_F(BarOffice11PainterTest, TheMarksShareOfTheOutline) {
  PlainColours();
  const TColor X = qxOffice11DockColor1, F = qxOffice11ToolbarColor1, K = qxOffice11ToolbarCornerColor;
  const TColor B = qxOffice11BarColors2[0], C = qxOffice11BarColors3[0], S = qxOffice11ToolbarShadowColor;
  struct Pixel {
    int X, Y;
    COLORREF Expected;
    const char* What;
  };
  for (TqxBarDockingStyle style : {dsTop, dsLeft}) {
    TSheetToolbar* toolbar = Toolbar(style);
    const int M = toolbar->GetMarkSizeIfAny();
    ASSERT_GT(M, 0);
    auto b = Outline(toolbar);
    HDC dc = b->Canvas->GetHandle();
    const int W = toolbar->GetWidth(), H = toolbar->GetHeight();
    const bool horizontal = style == dsTop;
    kx::graphics_test::CanvasBitmap gradient(W, H, clWhite);
    HDC gradient_dc = gradient.Canvas->GetHandle();
    const TRect share = horizontal ? TRect(W - M - 1, 1, W, H) : TRect(1, H - M - 1, W, H);
    qxPaintSplitGradient(gradient_dc, share, qxOffice11BarColors1[0], B, !horizontal);
    // Along the gradient: a row of a horizontal bar's mark, a column of a vertical one's.
    auto g = [&](int APos) {
      return horizontal ? GetPixel(gradient_dc, W - 1, APos) : GetPixel(gradient_dc, APos, H - 1);
    };
    ASSERT_NE(g(1), g(horizontal ? H - 1 : W - 1)) << "the two ends differ";
    const COLORREF half_c_face = Rgb(qxMixColors(C, F, 50)), half_c_dock = Rgb(qxMixColors(C, X, 50));
    const COLORREF half_b_dock = Rgb(qxMixColors(B, X, 50)), half_b_corner = Rgb(qxMixColors(B, K, 50));
    const std::vector<Pixel> pixels =
        horizontal ? std::vector<Pixel>{
                         {W - M - 3, 1, Rgb(F), "the top edge's face"},
                         {W - M - 2, 1, half_c_face, "C half way to the face"},
                         {W - M - 1, 1, Rgb(C), "C"},
                         {W - M, 1, g(1), "the gradient along the top"},
                         {W - 3, 1, g(1), "the gradient along the top"},
                         {W - 2, 1, half_c_dock, "C half way to the dock"},
                         {W - 2, 2, Rgb(C), "C"},
                         {W - 1, 2, half_c_dock, "C half way to the dock"},
                         {W - 1, 3, g(3), "the gradient down the end"},
                         {W - 2, H - 3, g(H - 3), "the gradient down the end"},
                         {W - 1, H - 2, half_b_dock, "B (the colour) half way to the dock at B (the edge)"},
                         {W - 2, H - 1, half_b_dock, "B (the colour) half way to the dock at B (the edge)"},
                         {W - 2, H - 2, g(H - 2), "the gradient along the bottom"},
                         {W - M, H - 2, g(H - 2), "the gradient along the bottom"},
                         {W - M - 1, H - 2, half_b_corner, "B half way to the corner colour"},
                         {W - M - 2, H - 2, Rgb(K), "the corner colour"},
                         {W - M - 3, H - 2, Rgb(F), "the bottom edge's face"},
                         {W - M - 1, H - 1, g(H - 1), "the gradient along the shadow"},
                         {W - M - 2, H - 1, half_b_corner, "B half way to the corner colour"},
                         {W - M - 3, H - 1, Rgb(S), "the shadow"},
                         {W - 1, H - 1, Rgb(X), "the corner shows the dock"},
                         {W - 1, 1, Rgb(X), "the corner shows the dock"},
                     }
                   : std::vector<Pixel>{
                         {1, H - M - 3, Rgb(F), "the left edge's face"},
                         {1, H - M - 2, half_c_face, "C half way to the face"},
                         {1, H - M - 1, Rgb(C), "C"},
                         {1, H - M, g(1), "the gradient down the left edge"},
                         {1, H - 3, g(1), "the gradient down the left edge"},
                         {1, H - 2, half_c_dock, "C half way to the dock"},
                         {2, H - 2, Rgb(C), "C"},
                         {2, H - 1, half_c_dock, "C half way to the dock"},
                         {3, H - 2, g(3), "the gradient along the end"},
                         {W - 3, H - 1, g(W - 3), "the gradient along the end"},
                         {W - 2, H - 1, half_b_dock, "B (the colour) half way to the dock at B (the edge)"},
                         {W - 1, H - 2, half_b_dock, "B (the colour) half way to the dock at B (the edge)"},
                         {W - 2, H - 2, g(W - 2), "the gradient down the right edge"},
                         {W - 2, H - M, g(W - 2), "the gradient down the right edge"},
                         {W - 2, H - M - 1, half_b_corner, "B half way to the corner colour"},
                         {W - 2, H - M - 2, Rgb(K), "the corner colour"},
                         {W - 2, H - M - 3, Rgb(F), "the right edge's face"},
                         {W - 1, H - M - 1, g(W - 1), "the gradient down the shadow"},
                         {W - 1, H - 3, g(W - 1), "the gradient down the shadow"},
                         {W - 1, H - M - 2, half_b_corner, "B half way to the corner colour"},
                         {W - 1, H - M - 3, Rgb(S), "the shadow"},
                         {W - 1, H - 1, Rgb(X), "the corner shows the dock"},
                         {1, H - 1, Rgb(X), "the corner shows the dock"},
                     };
    for (const Pixel& p : pixels)
      EXPECT_EQ(GetPixel(dc, p.X, p.Y), p.Expected)
          << (horizontal ? "top: " : "left: ") << p.What << " at (" << p.X << ", " << p.Y << ")";
  }
}

// Without a themed scheme both pressed gradient colours are the same: a checked button that is not
// hot stands on the solid checked colour, a hot one on the (then solid) pressed gradient. Were the
// two colours different, the checked face would be that gradient.
TEST_F(BarOffice11PainterTest, TheFacesOfACheckedButton) {
  TSheetToolbar* toolbar = Toolbar(dsTop);
  auto* button = static_cast<TqxBarButton*>(toolbar->GetItemLinks()->LinkAt(0)->GetItem());
  button->SetButtonStyle(bsChecked);
  button->SetDown(true);
  TqxBarItemControl* control = toolbar->GetItemLinks()->LinkAt(0)->GetControl();
  ASSERT_EQ(qxOffice11DownedSelColor1, qxOffice11DownedSelColor2);
  auto face = [&](bool ASelected) {
    kx::graphics_test::CanvasBitmap b(24, 22, clWhite);
    HDC dc = b.Canvas->GetHandle();
    Painter.PaintGlyphFrame(control, dc, false, false, false, true, ASelected, false, ptHorz,
                            TRect(0, 0, 24, 22), true, toolbar->GetToolbarBrush());
    EXPECT_EQ(GetPixel(dc, 0, 0), Rgb(qxOffice11HighlightFrameColor)) << "the frame of a checked button";
    return std::pair{GetPixel(dc, 5, 1), GetPixel(dc, 5, 20)};
  };
  EXPECT_EQ(face(false), std::pair(Rgb(qxOffice11DownedColor), Rgb(qxOffice11DownedColor))) << "checked";
  EXPECT_EQ(face(true), std::pair(Rgb(qxOffice11DownedSelColor), Rgb(qxOffice11DownedSelColor)))
      << "checked and hot";
  qxOffice11DownedSelColor1 = TColor(RGB(250, 220, 120));
  qxOffice11DownedSelColor2 = TColor(RGB(240, 140, 40));
  const auto [top, bottom] = face(false);
  EXPECT_NE(top, Rgb(qxOffice11DownedColor)) << "the pressed gradient";
  EXPECT_GT(GetGValue(top), GetGValue(bottom)) << "from the first colour down to the second";
}

// The main menu bar lies flat on its dock: no border across it, no rounded outline, only its two
// long strips show the dock; its mark is a plain split gradient with the arrow two pixels further
// left and one higher.
TEST_F(BarOffice11PainterTest, TheMainMenuBar) {
  PlainColours();
  TSheetToolbar* toolbar = Toolbar(dsTop);
  TSheetToolbar* other = Toolbar(dsTop, 0, 30);
  toolbar->GetBar()->SetIsMainMenu(true);
  ASSERT_TRUE(toolbar->IsMainMenuBar());
  EXPECT_EQ(Painter.BarBorderSizes(toolbar->GetBar(), dsTop), TRect(0, 2, 0, 2));
  EXPECT_EQ(Painter.BarBorderSizes(toolbar->GetBar(), dsLeft), TRect(2, 0, 2, 0));
  EXPECT_EQ(Painter.BarBorderSizes(other->GetBar(), dsTop), TRect(2, 2, 2, 2));

  const int W = toolbar->GetWidth(), H = toolbar->GetHeight();
  kx::graphics_test::CanvasBitmap b(W, H, clFuchsia);
  HDC dc = b.Canvas->GetHandle();
  TRect r(0, 0, W, H);
  Painter.BarDrawDockedBarBorder(toolbar, dc, toolbar->GetToolbarBrush(), r);
  for (int x : {0, 2, W / 2, W - 1}) {
    for (int y : {0, 1, H - 2, H - 1})
      EXPECT_EQ(GetPixel(dc, x, y), Rgb(qxOffice11DockColor1)) << x << ", " << y;
    EXPECT_EQ(GetPixel(dc, x, 2), RGB(255, 0, 255)) << "no outline at " << x;
    EXPECT_EQ(GetPixel(dc, x, H - 3), RGB(255, 0, 255)) << "no outline at " << x;
  }

  auto arrow_pixels = [&](TqxBarControl* ABar, bool ABackground) {
    kx::graphics_test::CanvasBitmap m(16, 26, clGray);
    HDC mdc = m.Canvas->GetHandle();
    const TRect at(2, 2, 14, 24);
    if (ABackground) Painter.BarDrawMarkBackground(ABar, mdc, ABar->GetToolbarBrush(), at);
    Painter.BarDrawMarkSign(ABar, mdc, at);
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 16; ++x)
        if (GetPixel(mdc, x, y) == Rgb(qxOffice11MarkArrowColor)) pixels.insert({x, y});
    if (ABackground) {
      EXPECT_EQ(GetPixel(mdc, 2, 2), Rgb(qxOffice11BarColors1[0]))
          << "the split gradient from its first colour";
      EXPECT_EQ(GetPixel(mdc, 1, 1), Rgb(clGray)) << "nothing outside the mark";
    }
    return pixels;
  };
  const auto plain = arrow_pixels(toolbar, true);
  std::set<std::pair<int, int>> moved;
  for (auto [x, y] : arrow_pixels(other, false)) moved.insert({x - 2, y - 1});
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(plain, moved);
}

// The expand mark of a menu is as high as the expand picture and one pixel above and below it.
TEST_F(BarOffice11PainterTest, TheMenuExpandMarkFitsTheExpandPicture) {
  ASSERT_NE(qxOffice11ExpandBitmap, nullptr);
  ASSERT_FALSE(qxOffice11ExpandBitmap->GetEmpty());
  TSheetBar* menu = NewSheetBar({{u"New"}}, true, &Painter);
  int mark = 0, arrow = 0;
  Painter.SubMenuControlCalcDrawingConsts(menu->GetCanvas(), 13, mark, arrow);
  EXPECT_EQ(mark, qxOffice11ExpandBitmap->GetHeight() + 2);
}

// A dropped-down sub-item on a toolbar and its open menu: the button's face is the toolbar gradient
// and the seam on its side takes the gradient colour of the half it touches; the menu's side of the
// seam is its own background, with the border colour on either side.
TEST_F(BarOffice11PainterTest, ADroppedDownSubItemAndItsMenuMeetWithoutFrame) {
  TqxBar* bar = NewSheetToolbarBar(Manager, u"Tools", {u"Play"});
  auto* sub_item = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  sub_item->SetCaption(u"File");
  bar->GetItemLinks()->Add(sub_item);
  bar->SetDockingStyle(dsTop);
  TSheetToolbar* toolbar = ShowSheetToolbar(Manager, bar, &Painter);
  TqxBarItemControl* control = bar->GetItemLinks()->LinkAt(1)->GetControl();
  ASSERT_NE(dynamic_cast<TqxBarSubItemControl*>(control), nullptr);
  const TRect button = toolbar->GetItemRect(control);
  POINT origin{button.Left, button.Top};
  ClientToScreen(toolbar->GetHandle(), &origin);
  const TRect owner(origin.x, origin.y, origin.x + button.Width(), origin.y + button.Height());
  TSheetBar* menu = NewSheetBar({{u"New"}, {u"Save"}}, true, &Painter);
  toolbar->SetChildBar(menu);
  const COLORREF border = Rgb(qxOffice11BorderColor);
  enum Side { Below, Above, Right };
  const struct {
    Side Where;
    const char* Name;
    COLORREF Seam;
  } cases[] = {{Below, "below", Rgb(qxOffice11ToolbarColor2)},
               {Above, "above", Rgb(qxOffice11ToolbarColor1)},
               {Right, "right", Rgb(qxOffice11ToolbarColor2)}};
  for (const auto& c : cases) {
    // The menu window's edge lies on the button's edge.
    POINT at{c.Where == Right ? owner.Right : owner.Left, c.Where == Below   ? owner.Bottom
                                                          : c.Where == Above ? owner.Top - 60
                                                                             : owner.Top};
    ScreenToClient(Form->GetHandle(), &at);
    menu->SetBounds(at.x, at.y, 120, 60);
    menu->SetOwnerBounds(owner);
    Pump();
    kx::graphics_test::CanvasBitmap b(button.Right + 4, button.Bottom + 4, clWhite);
    HDC dc = b.Canvas->GetHandle();
    Painter.PaintGlyphFrame(control, dc, false, true, false, false, true, false, ptHorz, button, true,
                            toolbar->GetToolbarBrush());
    // The seam's pixels on the button, the frame opposite them, and a corner of the seam.
    std::vector<POINT> seam, opposite;
    if (c.Where == Right) {
      for (int y = button.Top + 1; y < button.Bottom - 1; ++y) {
        seam.push_back({button.Right - 1, y});
        opposite.push_back({button.Left, y});
      }
    } else {
      const int seam_y = c.Where == Below ? button.Bottom - 1 : button.Top;
      for (int x = button.Left + 1; x < button.Right - 1; ++x) {
        seam.push_back({x, seam_y});
        opposite.push_back({x, c.Where == Below ? button.Top : button.Bottom - 1});
      }
    }
    for (const POINT& p : seam)
      EXPECT_EQ(GetPixel(dc, p.x, p.y), c.Seam) << c.Name << ", seam at " << p.x << ", " << p.y;
    for (const POINT& p : opposite)
      EXPECT_EQ(GetPixel(dc, p.x, p.y), border) << c.Name << ", frame at " << p.x << ", " << p.y;
    EXPECT_EQ(GetPixel(dc, button.Right - 1, c.Where == Above ? button.Top : button.Bottom - 1), border)
        << c.Name << ": the seam's corner";
    EXPECT_NE(GetPixel(dc, button.Left + 3, button.Top + 2), GetPixel(dc, button.Left + 3, button.Bottom - 3))
        << c.Name << ": the face is the toolbar gradient";

    kx::graphics_test::CanvasBitmap m(120, 60, clWhite);
    HDC mdc = m.Canvas->GetHandle();
    Painter.SubMenuControlDrawBorder(menu, mdc, TRect(0, 0, 120, 60));
    const POINT inside = c.Where == Below ? POINT{5, 0} : c.Where == Above ? POINT{5, 59} : POINT{0, 5};
    const POINT beyond = c.Where == Below   ? POINT{button.Width() + 5, 0}
                         : c.Where == Above ? POINT{button.Width() + 5, 59}
                                            : POINT{0, button.Height() + 5};
    EXPECT_EQ(GetPixel(mdc, 0, c.Where == Above ? 59 : 0), border) << c.Name;
    EXPECT_EQ(GetPixel(mdc, inside.x, inside.y), Rgb(qxOffice11MenuColor)) << c.Name << ": the menu's side";
    EXPECT_EQ(GetPixel(mdc, beyond.x, beyond.y), border) << c.Name << ": the menu's edge beyond the button";
  }
  toolbar->SetChildBar(nullptr);
}

TEST_F(BarOffice11PainterTest, MenusCastShadowsToolbarsDoNot) {
  TSheetToolbar* floating = Toolbar(dsNone, 300, 200);
  TSheetToolbar* docked = Toolbar(dsTop);
  TSheetBar* menu = NewSheetBar({{u"New"}}, true, &Painter);
  EXPECT_FALSE(Painter.BarHasShadow(floating));
  EXPECT_FALSE(Painter.BarHasShadow(docked));
  EXPECT_TRUE(Painter.BarHasShadow(menu));
  EXPECT_TRUE(Painter.BarChildrenHaveShadows(floating)) << "the menus of a floating bar";
}

// An edit with an image shows it in a menu but not on a toolbar; other painters show it in neither.
// The menu's picture holds the image's own colour only when it is drawn.
TEST_F(BarOffice11PainterTest, AnEditShowsItsImageInMenusOnly) {
  auto* edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  edit->SetCaption(u"Find:");
  edit->SetGlyph(Glyph.get());
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetShowMark(false);
  bar->GetItemLinks()->Add(edit);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager);
  owner->Links->Add(edit);
  const COLORREF blue = RGB(0x20, 0x40, 0xC0);
  auto image_pixels = [&](HWND AWnd) {
    RedrawWindow(AWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    auto shot = kx::win::CaptureWindow(AWnd);
    int count = 0;
    for (int y = 0; y < shot->Height(); ++y)
      for (int x = 0; x < shot->Width(); ++x) count += CapturedAt(*shot, x, y) == blue;
    return count;
  };
  for (TqxBarManagerStyle style : {bmsOffice11, bmsStandard}) {
    const bool office = style == bmsOffice11;
    Manager->SetStyle(style);
    auto* menu = NewObject<TqxBarSubMenuControl>(Manager);
    menu->SetItemLinks(owner->Links.get());
    owner->Links->SetBarControl(menu);
    menu->SetLeft(100);
    menu->SetTop(120);
    menu->Show();
    Pump();
    TqxBarItemControl* in_menu = owner->Links->LinkAt(0)->GetControl();
    TqxBarItemControl* on_bar = bar->GetItemLinks()->LinkAt(0)->GetControl();
    ASSERT_NE(in_menu, nullptr);
    ASSERT_NE(on_bar, nullptr);
    EXPECT_EQ(in_menu->GetViewStructure().Contains(cpIcon), office) << office;
    EXPECT_FALSE(on_bar->GetViewStructure().Contains(cpIcon)) << office;
    EXPECT_EQ(image_pixels(menu->GetHandle()) > 0, office) << office;
    EXPECT_EQ(image_pixels(static_cast<TqxBarControl*>(bar->GetControl())->GetHandle()), 0) << office;
    menu->Hide(); // and frees it
    Pump();
  }
}

// The painter draws the background of an edit's button itself in the default and pressed states: in
// a menu the control face, elsewhere the bar's background, or the brush for a non-recent control.
TEST_F(BarOffice11PainterTest, TheBackgroundOfAnEditsButton) {
  TqxBarPainter base(nullptr);
  const struct {
    TkxButtonState State;
    bool Custom;
  } states[] = {{kxbsDefault, true}, {kxbsNormal, false}, {kxbsHot, false}, {kxbsPressed, true},
                {kxbsDisabled, false}};
  for (const auto& s : states) {
    EXPECT_EQ(Painter.EditButtonIsCustomBackground(s.State), s.Custom) << int(s.State);
    EXPECT_FALSE(base.EditButtonIsCustomBackground(s.State)) << int(s.State);
  }

  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  TSheetToolbar* toolbar = Toolbar(dsTop);
  TSheetBar* menu = NewSheetBar({{u"Find:", SheetKind::Edit}}, true, &Painter);
  // The button's pixels at its top and bottom, drawn over a white bitmap.
  auto draw = [&](TqxBarItemControl* AControl, TqxBarPaintType AType, bool ANonRecent) {
    const int height = toolbar->GetHeight();
    kx::graphics_test::CanvasBitmap b(16, height, clWhite);
    TqxBarItemControlDrawParams* params = AControl->GetDrawParams();
    params->Canvas = b.Canvas;
    params->PaintType = AType;
    AControl->SetNonRecent(ANonRecent);
    Painter.EditButtonDrawBackground(params, kxbsPressed, red, TRect(0, 0, 16, height));
    AControl->SetNonRecent(false);
    HDC dc = b.Canvas->GetHandle();
    return std::pair{GetPixel(dc, 8, 3), GetPixel(dc, 8, height - 4)};
  };
  const COLORREF face = Rgb(qxOffice11MenuItemColor);
  for (bool non_recent : {false, true})
    EXPECT_EQ(draw(ControlAt(menu, 0), ptMenu, non_recent), std::pair(face, face)) << non_recent;
  TqxBarItemControl* control = toolbar->GetItemLinks()->LinkAt(0)->GetControl();
  EXPECT_EQ(draw(control, ptHorz, true), std::pair(RGB(255, 0, 0), RGB(255, 0, 0))) << "non-recent";
  const auto [top, bottom] = draw(control, ptHorz, false);
  EXPECT_NE(top, RGB(255, 0, 0));
  EXPECT_NE(top, bottom) << "the toolbar's gradient shows through";
  DeleteObject(red);
}

// Without visual styles the date navigator's buttons are the flat painter's, pressed or not.
TEST_F(BarOffice11PainterTest, DateNavigatorButtonsWithoutVisualStylesAreFlat) {
  ASSERT_FALSE(Manager->GetThemeAvailable());
  TqxBarItemControl* control = Toolbar(dsTop)->GetItemLinks()->LinkAt(0)->GetControl();
  TqxBarFlatPainter flat(nullptr);
  for (bool pressed : {false, true}) {
    kx::graphics_test::CanvasBitmap ours(60, 24, clWhite), theirs(60, 24, clWhite);
    Painter.DateNavigatorDrawButton(control, ours.Canvas->GetHandle(), pressed, u"Today", TRect(0, 0, 60, 24));
    flat.DateNavigatorDrawButton(control, theirs.Canvas->GetHandle(), pressed, u"Today", TRect(0, 0, 60, 24));
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(GetPixel(ours.Canvas->GetHandle(), x, y), GetPixel(theirs.Canvas->GetHandle(), x, y))
            << x << ", " << y << (pressed ? " pressed" : "");
  }
}

class BarThemedOffice11PainterTest : public BarOffice11PainterTest {
protected:
  void SetUp() override {
    FakeBarTheme::Install();
    BarOffice11PainterTest::SetUp();
  }
  void TearDown() override {
    BarOffice11PainterTest::TearDown();
    FakeBarTheme::Uninstall();
  }
};

// With visual styles the date navigator's buttons are the themed toolbar button, hot when released
// and pressed when pressed, as the visual-style painter draws them.
TEST_F(BarThemedOffice11PainterTest, DateNavigatorButtonsAreThemedWithVisualStyles) {
  ASSERT_TRUE(Manager->GetThemeAvailable());
  TqxBarItemControl* control = Toolbar(dsTop)->GetItemLinks()->LinkAt(0)->GetControl();
  for (bool pressed : {false, true}) {
    kx::graphics_test::CanvasBitmap ours(60, 24, clWhite), theirs(60, 24, clWhite);
    FakeBarTheme::Clear();
    Painter.DateNavigatorDrawButton(control, ours.Canvas->GetHandle(), pressed, u"Today", TRect(0, 0, 60, 24));
    EXPECT_EQ(FakeBarTheme::DrawnOf(u"ToolBar"), (std::vector<std::pair<int, int>>{{1, pressed ? 3 : 2}}));
    TqxBarXPPainter::DateNavigatorDrawNativeButton(control, theirs.Canvas->GetHandle(), pressed, u"Today",
                                                   TRect(0, 0, 60, 24));
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(GetPixel(ours.Canvas->GetHandle(), x, y), GetPixel(theirs.Canvas->GetHandle(), x, y))
            << x << ", " << y << (pressed ? " pressed" : "");
  }
}

} // namespace
