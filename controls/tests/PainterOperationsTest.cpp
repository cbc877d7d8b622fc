// The base painter's geometry and its drawing rules that a picture would not show plainly.

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "PainterTestSupport.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/display.h"
#include "platform/win/winuser.h"

namespace painters_test {
namespace {

COLORREF rgb(TColor AColor) { return ColorToRGB(AColor); }

// --- arrows, buttons, headers ------------------------------------------------------------------

struct ArrowCase {
  TRect R;
  TkxArrowDirection Direction;
  bool Proportional;
  int Size;
  TkxArrowPoints Expected;
};
const ArrowCase kArrowCases[] = {
    // The apex is [1]; a vertical arrow's apex sits left of a centre between two pixels.
    {{0, 0, 9, 9}, adDown, false, 0, {TPoint{6, 3}, TPoint{4, 5}, TPoint{2, 3}}},
    {{0, 0, 9, 9}, adUp, false, 0, {TPoint{2, 5}, TPoint{4, 3}, TPoint{6, 5}}},
    {{0, 0, 9, 9}, adLeft, false, 0, {TPoint{5, 6}, TPoint{3, 4}, TPoint{5, 2}}},
    {{0, 0, 9, 9}, adRight, false, 0, {TPoint{3, 2}, TPoint{5, 4}, TPoint{3, 6}}},
    {{0, 0, 10, 10}, adDown, false, 0, {TPoint{6, 4}, TPoint{4, 6}, TPoint{2, 4}}},
    // Proportional: a wide rectangle is squared first, so the arrow keeps the height's size.
    {{0, 0, 41, 9}, adDown, true, 0, {TPoint{22, 3}, TPoint{20, 5}, TPoint{18, 3}}},
    {{0, 0, 41, 9}, adDown, false, 0, {TPoint{30, -1}, TPoint{20, 9}, TPoint{10, -1}}},
    // A given size wins over the rectangle's.
    {{10, 10, 30, 30}, adRight, false, 2, {TPoint{19, 19}, TPoint{20, 20}, TPoint{19, 21}}},
};

TEST_F(PainterTest, ArrowPointsFollowTheRectangleAndDirection) {
  for (const ArrowCase& c : kArrowCases) {
    TkxArrowPoints points;
    Painter.CalculateArrowPoints(c.R, points, c.Direction, c.Proportional, c.Size);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(points[i], c.Expected[i])
          << "direction " << c.Direction << " width " << c.R.Width() << " point " << i;
  }
}

TEST_F(PainterTest, ButtonColoursAndGeometry) {
  EXPECT_EQ(Painter.ButtonSymbolColor(kxbsDisabled, clRed), clBtnShadow);
  EXPECT_EQ(Painter.ButtonSymbolColor(kxbsDisabled), clBtnShadow);
  EXPECT_EQ(Painter.ButtonSymbolColor(kxbsHot, clDefault), clBtnText);
  EXPECT_EQ(Painter.ButtonSymbolColor(kxbsPressed, clRed), clRed);
  EXPECT_EQ(Painter.ButtonColor(kxbsPressed), clBtnFace);
  // Too small to lose four pixels a side: the focus rectangle is the button itself.
  EXPECT_EQ(Painter.ButtonFocusRect(nullptr, {0, 0, 8, 8}), TRect(0, 0, 8, 8));
  EXPECT_EQ(Painter.ButtonFocusRect(nullptr, {0, 0, 9, 12}), TRect(4, 4, 5, 8));
  EXPECT_TRUE(Painter.IsPointOverGroupExpandButton({0, 0, 15, 15}, {14, 0}));
  EXPECT_FALSE(Painter.IsPointOverGroupExpandButton({0, 0, 15, 15}, {15, 0}));
}

// A painter with header borders, as the concrete painters have.
class BorderedPainter : public P_ {
public:
  int HeaderBorderSize() override { return 1; }
  TkxBorders HeaderBorders(TkxNeighbors ANeighbors) override {
    return ANeighbors.Contains(nLeft) ? TkxBorders{bTop, bRight, bBottom} : kxBordersAll;
  }
};

TEST_F(PainterTest, HeaderSizes) {
  EXPECT_EQ(Painter.HeaderHeight(13), 17);
  BorderedPainter bordered;
  EXPECT_EQ(bordered.HeaderHeight(13), 19);
  const TRect bounds{10, 10, 50, 30};
  EXPECT_EQ(bordered.HeaderBounds(bounds, {}, kxBordersAll), bounds);
  // A left neighbour draws the shared border: this header reaches over it.
  EXPECT_EQ(bordered.HeaderBounds(bounds, {nLeft}, kxBordersAll), TRect(9, 10, 50, 30));
  EXPECT_EQ(bordered.HeaderContentBounds(bounds, {bLeft, bBottom}), TRect(11, 10, 50, 29));

  CanvasBitmap b(10, 10);
  const int text = b.Canvas->TextWidth(u"Name");
  EXPECT_EQ(Painter.HeaderWidth(b.Canvas, kxBordersAll, u"Name", nullptr), text + 4);
  // Each border takes room beside the text.
  EXPECT_EQ(bordered.HeaderWidth(b.Canvas, kxBordersAll, u"Name", nullptr), text + 6);
  EXPECT_EQ(bordered.HeaderWidth(b.Canvas, {bRight}, u"Name", nullptr), text + 5);
}

TEST_F(PainterTest, AnUltraFlatOrOffice11ContainerBorderIsLeftToTheirPainters) {
  for (TkxContainerBorderStyle style : {cbsNone, cbsUltraFlat, cbsOffice11}) {
    CanvasBitmap b(12, 12, clWhite);
    Painter.DrawContainerBorder(b.Canvas, {0, 0, 12, 12}, style, 2, clRed, kxBordersAll);
    EXPECT_EQ(b.InkBesides(rgb(clWhite)), TRect()) << style;
  }
  CanvasBitmap b(12, 12, clWhite);
  Painter.DrawContainerBorder(b.Canvas, {0, 0, 12, 12}, cbsThick, 2, clRed, {bLeft});
  EXPECT_EQ(b.InkOf(rgb(clRed)), TRect(0, 0, 12, 12)) << "a thick frame has every side";
  EXPECT_EQ(b.At(2, 2), rgb(clWhite));
}

TEST_F(PainterTest, AButtonWithoutCaptionIsItsFillOnly) {
  CanvasBitmap b(30, 20, clWhite);
  b.Canvas->GetFont()->SetColor(clRed);
  Painter.DrawButton(b.Canvas, {2, 2, 28, 18}, String(), kxbsHot);
  int count = 0;
  EXPECT_EQ(b.InkOf(rgb(clBtnFace), &count), TRect(2, 2, 28, 18));
  EXPECT_EQ(count, 26 * 16);
  EXPECT_EQ(b.Canvas->GetBrush()->GetStyle(), bsSolid);
}

// What the concrete painters supply, recorded: the parts and states the base asks them for.
class HookPainter : public P_ {
public:
  int SeparatorSize() override { return 2; }
  int ButtonBorderSize(TkxButtonState AState) override { return AState == kxbsNormal ? 1 : 3; }
  void DrawButtonBorder(TkxCanvas*, const TRect& R, TkxButtonState AState) override {
    Log.push_back("border " + std::to_string(R.Width()) + " " + std::to_string(AState));
  }
  void DrawScrollBarPart(TkxCanvas*, bool AHorizontal, const TRect&, TkxScrollBarPart APart,
                         TkxButtonState AState) override {
    Log.push_back(std::string(AHorizontal ? "horizontal " : "vertical ") + std::to_string(APart) + " " +
                  std::to_string(AState));
  }
  std::vector<std::string> Log;
};

TEST_F(PainterTest, TheBaseAsksItsDescendantsForBordersAndScrollBarParts) {
  HookPainter painter;
  CanvasBitmap b(20, 20, clWhite);
  for (int d = adUp; d <= adRight; ++d)
    painter.DrawSliderButton(b.Canvas, {0, 0, 17, 17}, TkxArrowDirection(d), kxbsHot);
  painter.DrawScrollBarBackground(b.Canvas, {0, 0, 17, 17}, false);
  EXPECT_EQ(painter.Log, (std::vector<std::string>{"vertical 1 2", "vertical 2 2", "horizontal 1 2",
                                                   "horizontal 2 2", "vertical 4 1"}));

  // A small button loses the normal state's border whatever its state.
  painter.Log.clear();
  painter.DrawSmallButton(b.Canvas, {0, 0, 20, 20}, kxbsPressed);
  EXPECT_EQ(painter.Log, std::vector<std::string>{"border 20 3"});
  EXPECT_EQ(b.InkOf(ColorToRGB(clBtnFace)), TRect(1, 1, 19, 19));

  // A separator is a band of SeparatorSize across the middle: shadow, then highlight a pixel on.
  CanvasBitmap line(10, 10, clYellow);
  painter.DrawSeparator(line.Canvas, {0, 0, 10, 10}, false);
  EXPECT_EQ(line.InkOf(ColorToRGB(clBtnShadow)), TRect(0, 4, 9, 5));
  EXPECT_EQ(line.InkOf(ColorToRGB(clBtnHighlight)), TRect(1, 5, 10, 6));
}

// --- filter, hints, indicators ----------------------------------------------------------------------

TEST_F(PainterTest, TheSmartTagOfAnActiveFilterIsDrawnInItsBlue) {
  const struct {
    TkxFilterSmartTagState State;
    bool Active;
    COLORREF Color;
  } cases[] = {{fstsNormal, true, 0xFF2600},
               {fstsParentHot, true, 0xFF2600},
               {fstsNormal, false, 0x909090},
               {fstsHot, true, 0x848484},
               {fstsPressed, false, 0x303030}};
  for (const auto& c : cases) {
    CanvasBitmap b(10, 10, clWhite);
    Painter.DrawFilterSmartTag(b.Canvas, {0, 0, 10, 10}, c.State, c.Active);
    int count = 0;
    // The outline and the funnel, and nothing else.
    EXPECT_EQ(b.InkOf(c.Color, &count), TRect(0, 0, 10, 10)) << c.State;
    EXPECT_EQ(b.InkBesides(rgb(clWhite)), TRect(0, 0, 10, 10));
    EXPECT_EQ(b.At(4, 2), c.Color) << "the funnel's rim";
    EXPECT_EQ(b.At(1, 1), rgb(clWhite)) << "the outline leaves the inside alone";
  }
}

TEST_F(PainterTest, HintBackgroundDefaultsToTheInfoColour) {
  CanvasBitmap b(4, 4, clWhite);
  Painter.DrawHintBackground(b.Canvas, {0, 0, 2, 4});
  Painter.DrawHintBackground(b.Canvas, {2, 0, 4, 4}, clLime);
  EXPECT_EQ(b.At(0, 0), rgb(clInfoBk));
  EXPECT_EQ(b.At(3, 3), rgb(clLime));
}

TEST_F(PainterTest, PopupBorderWidthsAndWhatTheBorderTakes) {
  const struct {
    TkxEditPopupBorderStyle Style;
    int Border, ClientEdge, Taken;
  } cases[] = {{epbsDefault, 0, 0, 1}, {epbsSingle, 1, 2, 1}, {epbsFrame3D, 4, 2, 4}, {epbsFlat, 2, 1, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(Painter.GetEditPopupWindowBorderWidth(c.Style), c.Border) << c.Style;
    EXPECT_EQ(Painter.GetEditPopupWindowClientEdgeWidth(c.Style), c.ClientEdge) << c.Style;
    for (bool clientEdge : {false, true}) {
      CanvasBitmap b(20, 20, clWhite);
      TRect r{0, 0, 20, 20};
      Painter.DrawEditPopupWindowBorder(b.Canvas, r, c.Style, clientEdge);
      EXPECT_EQ(r, TRect(c.Taken, c.Taken, 20 - c.Taken, 20 - c.Taken)) << c.Style;
      // The border stays within what it takes.
      EXPECT_EQ(b.At(c.Taken, c.Taken), rgb(clWhite)) << c.Style;
    }
  }
  EXPECT_EQ(Painter.PopupBorderStyle(), pbsUltraFlat);
}

TEST_F(PainterTest, IndicatorImagesByKind) {
  TImageList* images = IndicatorImages();
  ASSERT_TRUE(images);
  const int w = images->GetWidth(), h = images->GetHeight();
  CanvasBitmap none(w + 4, h + 4, clBtnFace);
  Painter.DrawIndicatorImage(none.Canvas, {0, 0, w + 4, h + 4}, ikNone);
  EXPECT_EQ(none.InkBesides(rgb(clBtnFace)), TRect());
  // The funnel is the sixth image, centred.
  CanvasBitmap drawn(w + 4, h + 4, clBtnFace), expected(w + 4, h + 4, clBtnFace);
  Painter.DrawIndicatorImage(drawn.Canvas, {0, 0, w + 4, h + 4}, ikFilter);
  images->Draw(expected.Bitmap.GetCanvas(), 2, 2, 5);
  std::vector<DWORD> a, e;
  drawn.Pixels(a);
  expected.Pixels(e);
  EXPECT_EQ(a, e);
  EXPECT_NE(drawn.InkBesides(rgb(clBtnFace)), TRect());
  EXPECT_FALSE(Painter.IsDrawTabImplemented(false));
}

// --- scroll bars, size grip, pop-up panel -----------------------------------------------------------

TEST_F(PainterTest, PopupPanelLayout) {
  EXPECT_EQ(Painter.SizeGripSize(), (TSize{17, 17}));
  EXPECT_EQ(Painter.PopupPanelSize(), 21);
  TRect client{0, 0, 200, 100}, panel, grip, close;
  Painter.CalculatePopupPanelClientRect(client, panel, grip, close, coBottomRight, {}, {});
  EXPECT_EQ(panel, TRect(0, 79, 200, 100));
  EXPECT_EQ(client, TRect(0, 0, 200, 79));
  EXPECT_EQ(grip, TRect(181, 81, 198, 98));
  // The 14 x 15 button centred in the 21-pixel square at the left end.
  EXPECT_EQ(close, TRect(3, 82, 17, 97));

  client = {10, 10, 210, 110};
  Painter.CalculatePopupPanelClientRect(client, panel, grip, close, coTopLeft, {1, 2, 3, 4}, {0, 1, 0, 1}, 30,
                                        true, false);
  EXPECT_EQ(panel, TRect(11, 12, 207, 42));
  EXPECT_EQ(client, TRect(11, 42, 207, 106));
  EXPECT_EQ(grip, TRect());
  EXPECT_EQ(close, TRect(186, 19, 200, 34)) << "at the right end, opposite a left grip";
  Painter.CalculatePopupPanelClientRect(client, panel, grip, close, coTopLeft, {}, {}, 0, false, true);
  EXPECT_EQ(grip, TRect(13, 44, 30, 61));
  EXPECT_EQ(close, TRect());
}

// A grip of two pixels in the bottom-right corner, drawn over whatever is there.
class CornerGrip : public P_ {
protected:
  void DoDrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect) override {
    ACanvas->FillRect({ARect.Right - 2, ARect.Bottom - 1, ARect.Right, ARect.Bottom}, clNavy);
  }
};

TEST_F(PainterTest, TheSizeGripTurnsIntoItsCornerOverTheBackground) {
  // Over a background with a red spot the grip lands in the corner and the spot stays.
  const struct {
    TqxCorner Corner;
    TRect Grip;
  } cases[] = {{coBottomRight, {6, 7, 8, 8}},
               {coTopLeft, {0, 0, 2, 1}},
               {coTopRight, {6, 0, 8, 1}},
               {coBottomLeft, {0, 7, 2, 8}}};
  CornerGrip painter;
  for (const auto& c : cases) {
    CanvasBitmap b(10, 10, clWhite);
    b.Canvas->FillRect({1, 5, 2, 6}, clRed);
    painter.DrawSizeGrip(b.Canvas, {0, 0, 8, 8}, clNone, c.Corner);
    EXPECT_EQ(b.InkOf(rgb(clNavy)), c.Grip) << c.Corner;
    EXPECT_EQ(b.InkOf(rgb(clRed)), TRect(1, 5, 2, 6)) << c.Corner;
    // A colour of its own fills the grip's square instead.
    painter.DrawSizeGrip(b.Canvas, {0, 0, 8, 8}, clYellow, c.Corner);
    EXPECT_EQ(b.InkOf(rgb(clRed)), TRect()) << c.Corner;
    EXPECT_EQ(b.InkBesides(rgb(clWhite)), TRect(0, 0, 8, 8)) << c.Corner;
  }

  // The base painter's grip is the platform's, turned into the corner.
  const int s = 17;
  CanvasBitmap plain(s, s, clBtnFace);
  RECT r{0, 0, s, s};
  DrawFrameControl(plain.Canvas->GetHandle(), &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  CanvasBitmap bottomRight(s, s, clWhite), topLeft(s, s, clWhite);
  Painter.DrawSizeGrip(bottomRight.Canvas, {0, 0, s, s}, clNone, coBottomRight);
  Painter.DrawSizeGrip(topLeft.Canvas, {0, 0, s, s}, clNone, coTopLeft);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      ASSERT_EQ(bottomRight.At(x, y), plain.At(x, y)) << x << "," << y;
      ASSERT_EQ(topLeft.At(x, y), plain.At(s - 1 - x, s - 1 - y)) << x << "," << y;
    }
  EXPECT_EQ(topLeft.InkOf(rgb(clBtnShadow)).TopLeft(), TPoint(0, 0));
}

// A pop-up whose bottom 21 pixels inside its frame are non-client: the panel's place.
LRESULT popup_window_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  LRESULT result = DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  if (AMsg == WM_NCCALCSIZE)
    (AWParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(ALParam)->rgrc[0] : *reinterpret_cast<RECT*>(ALParam))
        .bottom -= 21;
  return result;
}

// The frame and panel band on a pop-up's window DC look as the band drawn on a bitmap does.
TEST_F(PainterTest, APopupPanelIsPaintedOnTheWindowFrame) {
  static const bool registered = [] {
    WNDCLASSW cls{};
    cls.lpfnWndProc = &popup_window_proc;
    cls.lpszClassName = u"PainterPopupWindow";
    return RegisterClassW(&cls) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND popup = CreateWindowExW(0, u"PainterPopupWindow", u"", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, 30, 40,
                               120, 80, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(popup);
  UpdateWindow(popup);
  const int border = GetSystemMetrics(SM_CXFRAME);
  TRect client{30 + border, 40 + border, 150 - border, 120 - border}, panel, grip, close;
  Painter.CalculatePopupPanelClientRect(client, panel, grip, close, coBottomRight, {}, {});
  Painter.DrawPopupNCPanel(popup, true, false, coBottomRight, close, grip, clNavy);
  auto shot = kx::win::CaptureWindow(popup);
  ASSERT_TRUE(shot);

  CanvasBitmap expected(120, 80, clWhite);
  expected.Canvas->FrameRect({0, 0, 120, 80}, clNavy, border);
  panel.Offset(-30, -40), grip.Offset(-30, -40), close.Offset(-30, -40);
  Painter.DrawPopupPanelBand(expected.Canvas, panel, grip, close, coBottomRight, kxbsHot, {0, 1, 0, 0},
                             clNavy, true, true);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      if (x >= border && y >= border && x < 120 - border && y < panel.Top) continue;
      ASSERT_EQ(shot->Pixel(x, y) & 0xFFFFFF, qxSwapRedBlue(expected.At(x, y))) << x << "," << y;
    }
  EXPECT_EQ(qxSwapRedBlue(expected.At(60, panel.Top)), 0x000080u) << "the line above the band";
  DestroyWindow(popup);
}

// --- check boxes and radio buttons ----------------------------------------------------------------

TEST_F(PainterTest, CheckMarksByStateAndBrush) {
  CanvasBitmap b(13, 13, clWhite);
  Painter.DrawCheckButton(b.Canvas, {0, 0, 13, 13}, kxbsDisabled, cbsChecked);
  EXPECT_EQ(b.At(2, 2), rgb(clBtnFace));
  int marks = 0;
  EXPECT_EQ(b.InkOf(rgb(clGrayText), &marks), TRect(3, 3, 10, 10));
  EXPECT_EQ(b.InkBesides(rgb(clWhite)), TRect(2, 2, 11, 11)) << "the box inside its border";

  // A grayed box shows the same mark in grey; a hot checked one in the text colour.
  CanvasBitmap grayed(13, 13, clWhite);
  Painter.DrawCheckButton(grayed.Canvas, {0, 0, 13, 13}, kxbsNormal, cbsGrayed);
  int grey = 0;
  grayed.InkOf(rgb(clGrayText), &grey);
  EXPECT_EQ(grey, marks);
  EXPECT_EQ(grayed.At(2, 2), rgb(clWindow));
  CanvasBitmap hot(13, 13, clWhite);
  Painter.DrawCheckButton(hot.Canvas, {0, 0, 13, 13}, kxbsHot, true);
  int text = 0;
  hot.InkOf(rgb(clBtnText), &text);
  EXPECT_EQ(text, marks);

  // With a clear brush only the mark is drawn.
  CanvasBitmap clear(13, 13, clYellow);
  clear.Canvas->GetBrush()->SetStyle(bsClear);
  Painter.DrawCheck(clear.Canvas, {2, 2, 11, 11}, kxbsNormal, true, clRed);
  int red = 0;
  clear.InkOf(rgb(clRed), &red);
  EXPECT_EQ(red, marks);
  EXPECT_EQ(clear.InkBesides(rgb(clYellow), nullptr), clear.InkOf(rgb(clRed)));
}

TEST_F(PainterTest, RadioImagesAreIndexedByTheirLook) {
  TkxRadioButtonImageList* images = RadioButtonImagesInstance();
  EXPECT_EQ(images->GetSize(), (TSize{12, 12}));
  EXPECT_EQ(Painter.RadioButtonSize(), images->GetSize());
  images->Prepare();
  EXPECT_EQ(images->GetImageIndex(lfStandard, kxbsHot, true, false, false), 13);
  EXPECT_EQ(images->GetImageIndex(lfFlat, kxbsNormal, false, false, false), 0);
  EXPECT_EQ(images->GetImageIndex(lfOffice11, kxbsDisabled, true, true, true), 127);
  EXPECT_EQ(images->GetImageIndex(lfUltraFlat, kxbsDefault, false, false, false),
            images->GetImageIndex(lfUltraFlat, kxbsNormal, false, false, false));

  // Every class is there; the outline splits along the anti-diagonal, the inner ring likewise.
  const auto& pattern = images->GetPattern();
  std::set<int> classes;
  for (const auto& row : pattern) classes.insert(row.begin(), row.end());
  EXPECT_EQ(classes, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(pattern[0][0], 0);
  EXPECT_EQ(pattern[0][5], 1);
  EXPECT_EQ(pattern[11][6], 2);
  EXPECT_EQ(pattern[1][5], 3);
  EXPECT_EQ(pattern[10][6], 4);
  EXPECT_EQ(pattern[5][5], 6);
}

TEST_F(PainterTest, RadioImagesTakeNewSystemColoursAndKeepTheirSize) {
  const int index = COLOR_3DDKSHADOW;
  const COLORREF saved = GetSysColor(index), changed = RGB(200, 20, 20);
  auto inner_ring = [&] {
    CanvasBitmap b(12, 12, clWhite);
    Painter.DrawRadioButton(b.Canvas, 0, 0, kxbsNormal, false, false, clDefault);
    return b.At(5, 1);
  };
  EXPECT_EQ(inner_ring(), saved);
  SetSysColors(1, &index, &changed);
  EXPECT_EQ(inner_ring(), changed);
  EXPECT_EQ(Painter.RadioButtonSize(), (TSize{12, 12}));
  SetSysColors(1, &index, &saved);
  EXPECT_EQ(inner_ring(), saved);
}

TEST_F(PainterTest, ARadioButtonOnABrushFillsItsSquare) {
  CanvasBitmap through(12, 12, clLime), filled(12, 12, clLime);
  Painter.DrawRadioButton(through.Canvas, 0, 0, kxbsNormal, true, false, clDefault);
  Painter.DrawRadioButton(filled.Canvas, 0, 0, kxbsNormal, true, false, clYellow);
  EXPECT_EQ(through.At(0, 0), rgb(clLime));
  EXPECT_EQ(filled.At(0, 0), rgb(clYellow));
  EXPECT_EQ(through.At(5, 5), rgb(clWindowText));
  EXPECT_EQ(filled.At(5, 5), rgb(clWindowText));
}

// --- scheduler, clock, progress bar -----------------------------------------------------------------

TEST_F(PainterTest, SchedulerNavigationButtonRectangles) {
  TRect bounds{0, 0, 20, 100}, text, arrow;
  Painter.CalculateSchedulerNavigationButtonRects(false, true, {}, {}, bounds, text, arrow);
  EXPECT_EQ(text, TRect());
  EXPECT_EQ(bounds, TRect(0, 33, 20, 66)) << "6 + 6 + 21 high, centred";
  EXPECT_EQ(arrow, TRect(6, 46, 13, 53));

  // Open, with captions longer than the text area: everything grows by what is missing. Inside
  // the borders (2, 6, 0, 6) the arrow is centred in the top 21 rows, at (7, 13); the text starts
  // 5 rows below them and ends two arrow heights above the bottom: 48 high, 12 short.
  bounds = {0, 0, 20, 100};
  Painter.CalculateSchedulerNavigationButtonRects(true, false, {60, 10}, {40, 10}, bounds, text, arrow);
  EXPECT_EQ(bounds, TRect(0, -12, 20, 112));
  EXPECT_EQ(arrow, TRect(7, 1, 14, 8));
  EXPECT_EQ(text, TRect(2, 20, 20, 92));
  // Captions that fit change nothing.
  bounds = {0, 0, 20, 100};
  Painter.CalculateSchedulerNavigationButtonRects(false, false, {30, 10}, {48, 10}, bounds, text, arrow);
  EXPECT_EQ(bounds, TRect(0, 0, 20, 100));
  EXPECT_EQ(text, TRect(0, 32, 18, 80));
}

TEST_F(PainterTest, ContainerBorderWidths) {
  const int widths[] = {0, 1, 2, 2, 2, 1, 1};
  for (int style = cbsNone; style <= cbsOffice11; ++style)
    EXPECT_EQ(Painter.GetContainerBorderWidth(TkxContainerBorderStyle(style)), widths[style]) << style;
}

// Where the hands of a clock lie: the pixels of the hand colour in a ring round the centre.
struct HandInk {
  int Right = 0, Up = 0, Left = 0, Down = 0;
};
// The marks, of the hands' colour, lie 63 pixels out: rings stop short of them.
HandInk hand_ink(CanvasBitmap& B, COLORREF AColor, int ACenter, int AFrom, int ATo = 58) {
  HandInk ink;
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      const int dx = x - ACenter, dy = y - ACenter;
      if (B.At(x, y) != AColor || dx * dx + dy * dy < AFrom * AFrom || dx * dx + dy * dy > ATo * ATo)
        continue;
      if (std::abs(dx) > std::abs(dy))
        ++(dx > 0 ? ink.Right : ink.Left);
      else
        ++(dy > 0 ? ink.Down : ink.Up);
    }
  return ink;
}

TEST_F(PainterTest, AClockAtThreeShowsTheHourRightAndTheMinuteUp) {
  CanvasBitmap b(130, 130, clWhite);
  Painter.DrawClock(b.Canvas, {0, 0, 130, 130}, EncodeTime(3, 0, 0, 0), clWhite);
  // Between the centre and the hour hand's tip: the minute hand up, the hour hand right.
  const HandInk hands = hand_ink(b, rgb(clTeal), 65, 20, 45);
  EXPECT_GT(hands.Up, 0);
  EXPECT_GT(hands.Right, 0);
  EXPECT_EQ(hands.Left + hands.Down, 0);
  // The second hand, red, points up at 0 seconds; the marks stay round the face.
  const HandInk second = hand_ink(b, rgb(clRed), 65, 10);
  EXPECT_GT(second.Up, 0);
  EXPECT_EQ(second.Right + second.Left + second.Down, 0);
  EXPECT_EQ(b.At(128, 65), rgb(clTeal)) << "the three o'clock mark";
  EXPECT_EQ(b.At(127, 65), rgb(clAqua));

  // Hours past twelve and minutes move the hour hand: at 21:30 it lies between nine and ten.
  CanvasBitmap c(130, 130, clWhite);
  Painter.DrawClock(c.Canvas, {0, 0, 130, 130}, EncodeTime(21, 30, 0, 0), clWhite);
  const HandInk evening = hand_ink(c, rgb(clTeal), 65, 20, 45);
  EXPECT_GT(evening.Left, 0);
  EXPECT_GT(evening.Down, 0) << "the minute hand at half past";
}

TEST_F(PainterTest, SolidProgressTextIsDrawnOnceInItsColour) {
  CanvasBitmap solid(60, 20, clWhite), dflt(60, 20, clWhite);
  Painter.DrawProgressBarText(solid.Canvas, false, true, u"50 %", {5, 2, 55, 18}, {0, 0, 60, 20},
                              {0, 0, 30, 20}, clRed);
  EXPECT_NE(solid.InkOf(rgb(clRed)), TRect());
  // Not solid: the text inverts what lies under it; over white that is black.
  Painter.DrawProgressBarText(dflt.Canvas, false, false, u"50 %", {5, 2, 55, 18}, {0, 0, 60, 20},
                              {0, 0, 30, 20}, clRed);
  EXPECT_EQ(dflt.InkOf(rgb(clRed)), TRect());
  EXPECT_EQ(dflt.InkWhere([](COLORREF C) { return C != 0xFFFFFF; }), solid.InkBesides(0xFFFFFF));
}

TEST_F(PainterTest, TheDateHeaderComesBackInsideItsEdge) {
  CanvasBitmap b(20, 10);
  TRect r{0, 0, 20, 10};
  Painter.DrawDateNavigatorDateHeader(b.Canvas, r);
  EXPECT_EQ(r, TRect(1, 1, 19, 9));
  EXPECT_EQ(b.At(0, 0), rgb(clBtnHighlight));
  EXPECT_EQ(b.At(19, 9), rgb(clBtnShadow));
  EXPECT_EQ(b.At(5, 5), rgb(clBtnFace));
}

// --- track bar, splitter, label line, print preview -------------------------------------------------

class ThumbBorders : public P_ {
public:
  void DrawTrackBarThumbBorderUpDown(TkxCanvas*, const TPointArray& ALight, const TPointArray& AShadow,
                                     const TPointArray& ADark) override {
    Light = ALight, Shadow = AShadow, Dark = ADark;
  }
  TPointArray Light, Shadow, Dark;
};

TEST_F(PainterTest, TrackBarThumbs) {
  TRect thumb{10, 10, 20, 30};
  Painter.CorrectThumbRect(nullptr, thumb, true, tbtaDown);
  EXPECT_EQ(thumb, TRect(10, 10, 21, 31));

  ThumbBorders painter;
  CanvasBitmap b(11, 21, clWhite);
  painter.DrawTrackBarThumb(b.Canvas, {0, 0, 11, 20}, kxbsNormal, true, tbtaDown, clRed);
  EXPECT_EQ(painter.Dark, (TPointArray{{5, 20}, {11, 15}, {11, 0}}));
  EXPECT_EQ(painter.Light, (TPointArray{{11, 0}, {0, 0}, {0, 15}, {5, 20}}));
  EXPECT_EQ(painter.Shadow, (TPointArray{{5, 19}, {10, 15}, {10, 0}}));
  // The body points down to its apex.
  EXPECT_EQ(b.InkOf(rgb(clRed)), TRect(1, 1, 11, 20));
  EXPECT_EQ(b.At(5, 19), rgb(clRed));
  EXPECT_EQ(b.At(1, 19), rgb(clWhite));
}

TEST_F(PainterTest, LabelLineAndPrintPreviewPage) {
  CanvasBitmap line(10, 4, clYellow);
  Painter.DrawLabelLine(line.Canvas, {0, 1, 10, 3}, clDefault, clDefault, false);
  EXPECT_EQ(line.InkOf(rgb(clBtnShadow)), TRect(0, 1, 10, 2));
  EXPECT_EQ(line.InkOf(rgb(clBtnHighlight)), TRect(0, 2, 10, 3));

  CanvasBitmap page(20, 20, clBtnShadow);
  Painter.DrawPrintPreviewPageBackground(page.Canvas, {0, 0, 20, 20}, {2, 2, 16, 16}, false, true);
  EXPECT_EQ(page.InkOf(rgb(clWindow)), TRect(2, 2, 16, 16));
  // A one-pixel frame round the content, a two-pixel shadow to the right and below.
  EXPECT_EQ(page.At(1, 1), rgb(clWindowText));
  EXPECT_EQ(page.At(0, 0), rgb(clBtnShadow));
  EXPECT_EQ(page.At(18, 10), rgb(clWindowText));
  EXPECT_EQ(page.At(10, 18), rgb(clWindowText));
  EXPECT_EQ(page.At(19, 1), rgb(clBtnShadow));
  // The clip region is the caller's again.
  page.Canvas->FillRect({0, 0, 20, 20}, clLime);
  EXPECT_EQ(page.At(10, 10), rgb(clLime));
}

// --- message box, breadcrumb, alert window, gallery, bevel -------------------------------------------

TEST_F(PainterTest, AFocusedGalleryItemGetsOnlyItsFrame) {
  CanvasBitmap b(20, 20, clWhite);
  TqxGalleryItemViewState state;
  state.Focused = true;
  Painter.DrawGalleryItemSelection(b.Canvas, {0, 0, 20, 20}, state);
  int frame = 0;
  EXPECT_EQ(b.InkOf(0xCEA27D, &frame), TRect(0, 0, 20, 20));
  EXPECT_EQ(frame, 20 * 20 - 16 * 16);
  EXPECT_EQ(b.At(10, 10), rgb(clWhite)) << "no blend";
  // A hovered, checked one is tinted blue and framed in a lighter shade.
  CanvasBitmap c(20, 20, clWhite);
  state = {};
  state.Checked = state.Hover = true;
  Painter.DrawGalleryItemSelection(c.Canvas, {0, 0, 20, 20}, state);
  EXPECT_NE(c.At(10, 10), rgb(clWhite));
  EXPECT_EQ(c.At(0, 0), rgb(kxChangeColorLightness(0xCEA27D, 10)));
}

TEST_F(PainterTest, ARaisedBevelBoxIsLightAtTheTopLeft) {
  CanvasBitmap b(10, 10, clWhite);
  Painter.DrawBevelShape(b.Canvas, {0, 0, 10, 10}, qxbsBox, qxbsRaised);
  EXPECT_EQ(b.At(0, 5), rgb(clBtnHighlight));
  EXPECT_EQ(b.At(5, 0), rgb(clBtnHighlight));
  EXPECT_EQ(b.At(9, 5), rgb(clBtnShadow));
  EXPECT_EQ(b.At(5, 9), rgb(clBtnShadow));
}

TEST_F(PainterTest, ANormalBreadcrumbButtonIsNotDrawn) {
  for (TqxBreadcrumbEditButtonState state : {qxbcbsNormal, qxbcbsDisabled}) {
    CanvasBitmap b(10, 10, clWhite);
    Painter.DrawBreadcrumbEditButton(b.Canvas, {0, 0, 10, 10}, state, true, true);
    EXPECT_EQ(b.InkBesides(rgb(clWhite)), TRect()) << state;
  }
}

TEST_F(PainterTest, APinnedAlertButtonIsPressedWithAnUprightPin) {
  CanvasBitmap b(16, 16, clWhite);
  Painter.DrawAlertWindowButton(b.Canvas, {0, 0, 16, 16}, kxbsHot, awbkPin, true);
  EXPECT_EQ(b.At(0, 0), rgb(Painter.ButtonColor(kxbsPressed)));
  // Head, collar and needle in the 10 x 10 glyph area; the head's side half is filled.
  const std::map<COLORREF, char> legend{{rgb(clBtnFace), '.'}, {rgb(clBtnText), '#'}};
  const char* upright = "................\n"
                        "................\n"
                        "................\n"
                        ".....#####......\n"
                        ".....#.###......\n"
                        ".....#.###......\n"
                        ".....#.###......\n"
                        "...#########....\n"
                        ".......#........\n"
                        ".......#........\n"
                        ".......#........\n"
                        ".......#........\n";
  EXPECT_EQ(b.Art(legend).substr(0, 17 * 12), upright);
  CanvasBitmap c(16, 16, clWhite);
  Painter.DrawAlertWindowButton(c.Canvas, {0, 0, 16, 16}, kxbsHot, awbkPin, false);
  const char* lying = "................\n"
                      "................\n"
                      "................\n"
                      "........#.......\n"
                      "........#.......\n"
                      "........#####...\n"
                      "........#...#...\n"
                      "....#########...\n"
                      "........#####...\n"
                      "........#####...\n"
                      "........#.......\n"
                      "........#.......\n";
  EXPECT_EQ(c.Art(legend).substr(0, 17 * 12), lying);
}

TEST_F(PainterTest, AMessageBoxWithoutColourTakesTheGroupColour) {
  CanvasBitmap b(40, 20, clWhite);
  Painter.DrawMessageBox(b.Canvas, {0, 0, 40, 20}, String(), nullptr, clNone);
  EXPECT_EQ(b.At(0, 0), rgb(Painter.DefaultGridLineColor()));
  EXPECT_EQ(b.At(5, 5), rgb(Painter.DefaultGroupColor()));
  // The frame stays out of the clip: later painting keeps it.
  b.Canvas->FillRect({0, 0, 40, 20}, clLime);
  EXPECT_EQ(b.At(0, 0), rgb(Painter.DefaultGridLineColor()));
}

// --- headers and footers -----------------------------------------------------------------------------

TEST_F(PainterTest, ACustomBackgroundLeavesTheCellToItButTheTextIsDrawn) {
  CanvasBitmap b(60, 20, clWhite);
  int calls = 0;
  TkxDrawBackgroundEvent custom([&](TkxCanvas*, const TRect& ABounds) {
    ++calls;
    EXPECT_EQ(ABounds, TRect(0, 0, 60, 20));
    return true;
  });
  Painter.DrawHeader(b.Canvas, {0, 0, 60, 20}, {2, 2, 58, 18}, {}, kxBordersAll, kxbsNormal, taLeftJustify,
                     vaCenter, false, false, u"Name", nullptr, clRed, clBlue, custom);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(b.InkOf(rgb(clBlue)), TRect());
  EXPECT_NE(b.InkOf(rgb(clRed)), TRect());
  // Declining, it gets the colour.
  Painter.DrawHeader(b.Canvas, {0, 0, 60, 20}, {2, 2, 58, 18}, {}, kxBordersAll, kxbsNormal, taLeftJustify,
                     vaCenter, false, false, String(), nullptr, clRed, clBlue,
                     TkxDrawBackgroundEvent([](TkxCanvas*, const TRect&) { return false; }));
  EXPECT_EQ(b.InkOf(rgb(clBlue)), TRect(0, 0, 60, 20));
}

TEST_F(PainterTest, FilledBackgroundsAndFooterPanels) {
  CanvasBitmap b(20, 20, clWhite);
  Painter.DrawFilterPanel(b.Canvas, {0, 0, 20, 20}, true, clRed, nullptr);
  EXPECT_EQ(b.InkBesides(rgb(clWhite)), TRect()) << "transparent without a bitmap: nothing";
  Painter.DrawFooterContent(b.Canvas, {5, 5, 5, 15}, {nullptr, clRed, nullptr, clNone});
  EXPECT_EQ(b.InkBesides(rgb(clWhite)), TRect()) << "an empty rectangle: nothing";

  // A footer panel is clipped to its bounds while it draws and leaves the clip as it was.
  Painter.DrawFooterPanel(b.Canvas, {2, 2, 18, 18}, {nullptr, clYellow, nullptr, clNone}, kxBordersAll);
  EXPECT_EQ(b.InkOf(rgb(clBtnShadow)), TRect(2, 2, 18, 3)) << "the separator along the top";
  EXPECT_EQ(b.InkOf(rgb(clYellow)), TRect(2, 3, 18, 18));
  b.Canvas->FillRect({0, 0, 20, 20}, clLime);
  EXPECT_EQ(b.InkOf(rgb(clLime)), TRect(0, 0, 20, 20));
}

} // namespace
} // namespace painters_test
