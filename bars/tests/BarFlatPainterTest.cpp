// The flat painter: its measures, its manager colours, the striped grip, the seam between a
// dropped-down button and its open menu, shadows, the caption text's end, selected quick entries and
// combo entries, and the GDI protocol of its own operations.

#include <gtest/gtest.h>

#include <memory>

#include "BarPainterScene.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarOptions.h"
#include "platform/gdi/syscolors.h"
#include "testing/GdiBalance.h"

namespace {

class TOpenFlatPainter : public TqxBarFlatPainter {
  KX_CLASS(TOpenFlatPainter, TqxBarFlatPainter)
  using TqxBarFlatPainter::TqxBarFlatPainter;
  using TqxBarFlatPainter::FloatingCaptionTextOrigin;
  using TqxBarFlatPainter::PaintGlyphFrame;
  using TqxBarFlatPainter::PaintSelectionFrame;
};
KX_CLASS_INFO(TOpenFlatPainter) {}

std::unique_ptr<TBitmap> FlatBitmap(int AWidth, int AHeight) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(AWidth, AHeight);
  bitmap->GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap->GetCanvas()->FillRect({0, 0, AWidth, AHeight});
  return bitmap;
}

// What a brush paints, read back from a pixel.
COLORREF BrushColor(HBRUSH ABrush) {
  auto bitmap = FlatBitmap(1, 1);
  HDC dc = bitmap->GetCanvas()->GetHandle();
  RECT r{0, 0, 1, 1};
  FillRect(dc, &r, ABrush);
  return GetPixel(dc, 0, 0);
}

class BarFlatPainterTest : public BarPainterScene {
protected:
  TOpenFlatPainter Painter{nullptr};
};

TEST_F(BarFlatPainterTest, MeasuresOfTheFlatLook) {
  struct Case {
    int MarkSize, ArrowSize;
  } const cases[] = {{14, 4}, {13, 4}, {17, 6}, {12, 4}, {10, 3}, {18, 7 - 1}};
  for (const Case& c : cases)
    EXPECT_EQ(Painter.SubMenuControlMarkArrowSize(c.MarkSize), c.ArrowSize) << "mark " << c.MarkSize;
  TSheetBar* bar = NewSheetBar({{u"One"}}, false, &Painter);
  EXPECT_EQ(Painter.FingersSize(bar), 6);
  EXPECT_EQ(Painter.BarBeginGroupSideSize(), 2);
  EXPECT_EQ(Painter.SubMenuControlNormalItemHeight(), 20);
  EXPECT_EQ(Painter.GetBorderSize(), 1);
}

// The flat toolbar colour lifts each channel of the face by 16 % of its distance to white; the
// nearest screen colour of a true-colour display leaves it as it is. The painter's toolbar brushes
// are the manager's flat ones.
TEST_F(BarFlatPainterTest, TheToolbarColourOfAGreyFaceAndTheBrushesThePainterTakes) {
  const INT element = COLOR_BTNFACE;
  const COLORREF saved = GetSysColor(COLOR_BTNFACE), grey = RGB(192, 192, 192);
  SetSysColors(1, &element, &grey);
  auto* manager = NewObject<TqxBarManager>(NewObject<TForm>(Application));
  EXPECT_EQ(BrushColor(manager->GetFlatToolbarsBrush()), RGB(202, 202, 202));
  SetSysColors(1, &element, &saved);

  TSheetBar* bar = NewSheetBar({{u"One"}}, false, &Painter);
  EXPECT_EQ(Painter.BarToolbarBrush(bar), Manager->GetFlatToolbarsBrush());
  EXPECT_EQ(Painter.BarToolbarSelBrush(bar), Manager->GetFlatToolbarsSelBrush());
  EXPECT_EQ(Painter.BarToolbarDownedBrush(bar), Manager->GetFlatToolbarsDownedBrush());
  EXPECT_EQ(Painter.BarToolbarDownedSelBrush(bar), Manager->GetFlatToolbarsDownedSelBrush());
  EXPECT_EQ(Painter.BarToolbarBrushEx(bar), Manager->GetFlatToolbarsBrush());
  bar->MainMenu = true;
  EXPECT_EQ(Painter.BarToolbarBrushEx(bar), GetSysColorBrush(COLOR_BTNFACE)) << "the main menu lies on the face";
}

// A 22-pixel-high horizontal toolbar: frame, rounded corner, then 12 grip rows from the shadow
// colour on, alternating with the toolbar colour.
TEST_F(BarFlatPainterTest, TheGripOfAHorizontalToolbarIsStriped) {
  Form->SetBounds(0, 0, 640, 400);
  Manager->GetBuiltInDockControl(dsTop)->SetHeight(40);
  TqxBar* bar = NewSheetToolbarBar(Manager, u"Tools", {u"Play", u"Stop"});
  bar->SetDockingStyle(dsTop);
  TSheetToolbar* toolbar = ShowSheetToolbar(Manager, bar, &Painter);
  auto bitmap = FlatBitmap(60, 22);
  HDC dc = bitmap->GetCanvas()->GetHandle();
  HBRUSH toolbar_brush = Manager->GetFlatToolbarsBrush();
  TRect r(0, 0, 60, 22);
  Painter.BarDrawDockedBarBorder(toolbar, dc, toolbar_brush, r);
  EXPECT_EQ(r, TRect(2, 2, 58, 20));
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = BrushColor(toolbar_brush);
  EXPECT_EQ(GetPixel(dc, 0, 0), face);
  EXPECT_EQ(GetPixel(dc, 1, 1), face) << "rounded corner";
  EXPECT_EQ(GetPixel(dc, 3, 4), RGB(255, 255, 255)) << "three rows free above the grip";
  for (int row = 0; row < 12; ++row)
    for (int x = 3; x < 6; ++x)
      EXPECT_EQ(GetPixel(dc, x, 5 + row), row % 2 == 0 ? shadow : light) << "row " << row << " x " << x;
  EXPECT_EQ(GetPixel(dc, 3, 17), RGB(255, 255, 255)) << "three rows free below the grip";
  EXPECT_EQ(GetPixel(dc, 6, 10), RGB(255, 255, 255)) << "the grip is three pixels wide";
}

// A dropped-down button and the menu under it: both frames leave out the pixels where they meet,
// which take the owner brush, so that the two outlines read as one.
TEST_F(BarFlatPainterTest, ADroppedDownButtonAndItsMenuShowOneFrame) {
  Form->SetBounds(0, 0, 400, 300);
  Form->Show();
  TSheetBar* toolbar = NewSheetBar({{u"Open"}}, false, &Painter);
  TSheetBar* menu = NewSheetBar({{u"New"}, {u"Save"}}, true, &Painter);
  menu->SetBounds(0, 20, 100, 40);
  Pump();
  POINT origin{0, 0};
  ClientToScreen(toolbar->GetHandle(), &origin);
  menu->SetOwnerBounds(TRect(origin.x, origin.y, origin.x + 40, origin.y + 20));
  toolbar->SetChildBar(menu);
  const COLORREF owner = BrushColor(Manager->GetFlatToolbarsBrush());
  const COLORREF border = BrushColor(Manager->GetFlatToolbarsBorderBrush());

  auto menu_bitmap = FlatBitmap(100, 40);
  HDC menu_dc = menu_bitmap->GetCanvas()->GetHandle();
  Painter.SubMenuControlDrawBorder(menu, menu_dc, TRect(0, 0, 100, 40));
  auto button_bitmap = FlatBitmap(40, 20);
  HDC button_dc = button_bitmap->GetCanvas()->GetHandle();
  Painter.PaintGlyphFrame(ControlAt(toolbar, 0), button_dc, false, true, false, false, true, false, ptHorz,
                          TRect(0, 0, 40, 20), true, Manager->GetFlatToolbarsBrush());

  for (int x : {0, 39}) {
    EXPECT_EQ(GetPixel(menu_dc, x, 0), border) << "menu corner at " << x;
    EXPECT_EQ(GetPixel(button_dc, x, 19), border) << "button corner at " << x;
  }
  for (int x = 1; x < 39; ++x) {
    EXPECT_EQ(GetPixel(menu_dc, x, 0), owner) << "menu seam at " << x;
    EXPECT_EQ(GetPixel(button_dc, x, 19), owner) << "button seam at " << x;
  }
  EXPECT_EQ(GetPixel(menu_dc, 60, 0), border) << "the menu's top beyond the button";
  EXPECT_EQ(GetPixel(button_dc, 20, 0), border) << "the button's top";
  EXPECT_EQ(GetPixel(menu_dc, 0, 20), border) << "the menu's left side";
  // The menu is no child bar of the toolbar's own making: the toolbar lets go of it before both go.
  toolbar->SetChildBar(nullptr);
}

TEST_F(BarFlatPainterTest, FloatingBarsAndMenusCastShadows) {
  Form->SetBounds(0, 0, 640, 400);
  TqxBar* floating = NewSheetToolbarBar(Manager, u"Float", {u"Play"});
  floating->SetFloatLeft(300);
  floating->SetFloatTop(200);
  floating->SetDockingStyle(dsNone);
  TqxBar* docked = NewSheetToolbarBar(Manager, u"Docked", {u"Play"});
  docked->SetDockingStyle(dsTop);
  EXPECT_TRUE(Painter.BarHasShadow(ShowSheetToolbar(Manager, floating, &Painter)));
  TSheetToolbar* docked_toolbar = ShowSheetToolbar(Manager, docked, &Painter);
  EXPECT_FALSE(Painter.BarHasShadow(docked_toolbar));
  EXPECT_TRUE(Painter.BarChildrenHaveShadows(docked_toolbar)) << "menus opened from any bar";
}

// The caption text starts two pixels in and is cut where the caption buttons begin; buttons not
// placed yet take no room.
TEST_F(BarFlatPainterTest, TheFloatingCaptionTextEndsAtTheCaptionButtons) {
  TqxBar* bar = NewSheetToolbarBar(Manager, u"Float", {u"Play"});
  TqxBarCaptionButton* button = bar->GetCaptionButtons()->Add();
  TSheetToolbar* toolbar = ShowSheetToolbar(Manager, bar, &Painter);
  button->SetRect(TRect()); // as before the window places its caption buttons
  int x = 10;
  TRect text(10, 2, 120, 16);
  Painter.FloatingCaptionTextOrigin(toolbar, x, text);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(text.Right, 120) << "no button placed";
  button->SetRect(TRect(90, 3, 104, 15));
  x = 10;
  Painter.FloatingCaptionTextOrigin(toolbar, x, text);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(text, TRect(10, 2, 90, 16));
}

// A selected quick-customization entry frames its check square and carries the selection two
// pixels beyond its content; a selected combo entry has its text two pixels lower.
TEST_F(BarFlatPainterTest, SelectedQuickEntriesAndComboEntries) {
  TSheetBar* bar = NewSheetBar({{u"Open"}}, true, &Painter);
  TqxBarItemControl* control = ControlAt(bar, 0);
  const TRect check(2, 2, 20, 20), content(20, 2, 60, 20);
  for (bool selected : {false, true}) {
    auto bitmap = FlatBitmap(70, 24);
    HDC dc = bitmap->GetCanvas()->GetHandle();
    Painter.DrawQuickCustItemFrameSelected(control, dc, selected, content, check);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(GetPixel(dc, check.Left, 10), selected ? GetSysColor(COLOR_HIGHLIGHT) : white) << selected;
    EXPECT_EQ(GetPixel(dc, check.Right - 1, 10), selected ? GetSysColor(COLOR_HIGHLIGHT) : white) << selected;
    EXPECT_EQ(GetPixel(dc, 10, 10), white) << "inside the check square";
    for (int x : {content.Right, content.Right + 1})
      EXPECT_EQ(GetPixel(dc, x, 10), selected ? BrushColor(bar->GetToolbarSelBrush()) : white) << x;
    EXPECT_EQ(GetPixel(dc, content.Right + 2, 10), white);
  }

  auto* combo = static_cast<TqxBarCustomCombo*>(Manager->AddItem(TqxBarCombo::StaticClass()));
  combo->GetItems()->Add(u"Sans");
  auto entry = [&](TqxBarPainter& P, TOwnerDrawState AState) {
    kx::graphics_test::CanvasBitmap b(60, 20);
    P.CustomComboDrawItem(combo, b.Canvas->GetCanvas(), 0, TRect(0, 0, 60, 20), AState);
    return b.Picture();
  };
  TqxBarPainter base(nullptr);
  const auto plain = entry(base, {odSelected}), flat = entry(Painter, {}), flat_selected = entry(Painter, {odSelected});
  int inked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      EXPECT_EQ(flat->Pixel(x, y), plain->Pixel(x, y)) << "unselected as the base draws it";
      EXPECT_EQ(flat_selected->Pixel(x, y), y < 2 ? plain->Pixel(x, 0) : plain->Pixel(x, y - 2));
      if ((plain->Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++inked;
    }
  EXPECT_GT(inked, 10) << "the text is there";
}

// The flat painter's own operations keep the GDI objects and the clip region as they found them.
TEST_F(BarFlatPainterTest, ItsOwnOperationsKeepTheGdiProtocol) {
  TSheetBar* toolbar = NewSheetBar({{u"Open"}}, false, &Painter);
  TSheetBar* menu = NewSheetBar({{u"New"}}, true, &Painter);
  menu->SetOwnerBounds(TRect(0, 0, 40, 20));
  auto bitmap = FlatBitmap(120, 60);
  HDC dc = bitmap->GetCanvas()->GetHandle();
  HRGN clip = CreateRectRgn(5, 5, 100, 50);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  const TRect r(2, 2, 60, 30);
  TqxBarItemControl* control = ControlAt(toolbar, 0);
  for (int round = 0; round < 2; ++round) {
    kx::testing::GdiBalance balance(dc);
    Painter.ButtonControlDrawArrowFrame(control, dc, round == 1, round == 0, ptMenu, nullptr, r);
    Painter.BarDrawBarControlOwner(menu, dc, toolbar, r);
    Painter.BarDrawBarControlOwnerBorder(toolbar, dc, menu, control, r);
    Painter.BarDrawBarControlOwnerFrame(menu, dc, r);
    Painter.BarDrawBarControlOwnerLink(menu, dc, control, TRect(3, 3, 10, 4), r);
    EXPECT_NE(Painter.MenuGlyphAreaBrush(control), nullptr);
    EXPECT_EQ(Painter.StaticBorderBrush(control, TqxBarStaticBorderStyle::sbsLowered),
              GetSysColorBrush(COLOR_BTNSHADOW));
    EXPECT_EQ(Painter.SubMenuControlGetSeparatorColor(), clBtnShadow);
    EXPECT_EQ(balance.Changes(), "") << "round " << round;
  }
  SelectClipRgn(dc, nullptr);
}

// On a black button face the selection frame takes the highlight-text colour, whatever colour the
// button text has; on other faces it is the highlight colour.
TEST_F(BarFlatPainterTest, TheSelectionFrameOnABlackFaceIsInTheHighlightTextColour) {
  const INT elements[] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT};
  COLORREF saved[4];
  for (int i = 0; i < 4; ++i) saved[i] = GetSysColor(elements[i]);
  struct Case {
    const char* Name;
    COLORREF Face, Text;
    bool HighlightText;
  } const cases[] = {{"black face, white text", RGB(0, 0, 0), RGB(255, 255, 255), true},
                     {"black face, yellow text", RGB(0, 0, 0), RGB(255, 255, 0), true},
                     {"grey face", RGB(192, 192, 192), RGB(0, 0, 0), false}};
  for (const Case& c : cases) {
    const COLORREF scheme[] = {c.Face, c.Text, RGB(0, 0, 200), RGB(0, 200, 0)};
    SetSysColors(4, elements, scheme);
    auto bitmap = FlatBitmap(20, 20);
    HDC dc = bitmap->GetCanvas()->GetHandle();
    Painter.PaintSelectionFrame(dc, TRect(2, 2, 18, 18));
    EXPECT_EQ(GetPixel(dc, 2, 10), c.HighlightText ? RGB(0, 200, 0) : RGB(0, 0, 200)) << c.Name;
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255)) << c.Name << ": a frame only";
  }
  SetSysColors(4, elements, saved);
}

// A toolbar separator's side strips and the space beside its line take the brush the separator is
// drawn with.
TEST_F(BarFlatPainterTest, ASeparatorStandsOnTheBrushItIsGiven) {
  TSheetBar* bar = NewSheetBar({{u"One"}}, false, &Painter);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  for (bool horizontal : {false, true}) {
    auto bitmap = FlatBitmap(20, 20);
    HDC dc = bitmap->GetCanvas()->GetHandle();
    Painter.BarDrawBeginGroup(bar, dc, TRect(0, 0, horizontal ? 20 : 5, horizontal ? 5 : 20), red, horizontal);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int i = 0; i < 5; ++i) {
      const COLORREF at = horizontal ? GetPixel(dc, 10, i) : GetPixel(dc, i, 10);
      EXPECT_EQ(at, i == 2 ? shadow : RGB(255, 0, 0)) << (horizontal ? "row " : "column ") << i;
    }
  }
  DeleteObject(red);
}

} // namespace
