// The painters of the customization dialog's commands list, row by row, and the small button that
// drops the dialog's menus down.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BarFakeTheme.h"
#include "BarTestSupport.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarCustomizationPainters.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "foundation/qxOffice11.h"
#include "platform/framework/Graphics.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// Draws rows of the customization dialog's commands list into small bitmaps, then probes single
// pixels or compares two whole pictures to pin down the painters' colours and cell edges. SetUp
// puts a manager on the test's form, NewItem adds captioned items to it, and the tests hand those
// items to a painter, either the shared one looked up by its class or a local object. Two tests
// use no painter and exercise the check button with its menu and its placement instead. The
// derived fixture runs the same setup over a fake theme that records what is drawn, so its tests
// can check parts, states and rectangles besides pixels.
class BarCustomizationPaintersTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
  }
  // The item is made by the manager from T's own class reference, which is what makes the
  // static_cast to T valid. Without a template argument the item is a plain button.
  template <class T = TqxBarButton> T* NewItem(const String& ACaption) {
    auto* item = static_cast<T*>(Manager->AddItem(T::StaticClass()));
    item->SetCaption(ACaption);
    return item;
  }
  TqxBarManager* Manager = nullptr;
};

// The glyph strip is a square as wide as the row is high, here 22, and the text starts 5 pixels
// after it, at 27. Whatever the arrow needs is taken from the right end of the text.
TEST_F(BarCustomizationPaintersTest, ADropDownButtonRowLeavesThirteenPixelsForItsArrow) {
  TqxBarButton* plain = NewItem(u"Plain");
  TqxBarButton* drop = NewItem(u"Drop");
  drop->SetButtonStyle(bsDropDown);
  TqxBarSubItem* sub = NewItem<TqxBarSubItem>(u"Sub");
  const TRect row(0, 0, 200, 22);
  struct Case {
    TqxBarItem* Item;
    int ArrowWidth;
  };
  // For the drop-down button the text ends at 200 - 13 = 187 and the arrow fills 187 to 200. For
  // the other two the text runs on to 200 and the arrow rectangle is empty, standing at the right
  // edge with zero width.
  for (const Case& c : {Case{plain, 0}, Case{drop, 13}, Case{sub, 0}}) {
    TRect arrow, text, strip;
    TqxBarCustomizationFormPainter().CalcItemRowRects(c.Item, row, arrow, text, strip);
    EXPECT_EQ(strip, TRect(0, 0, 22, 22)) << UTF8Encode(c.Item->GetCaption());
    EXPECT_EQ(text, TRect(27, 0, 200 - c.ArrowWidth, 22)) << UTF8Encode(c.Item->GetCaption());
    EXPECT_EQ(arrow, TRect(200 - c.ArrowWidth, 0, 200, 22)) << UTF8Encode(c.Item->GetCaption());
  }
  // Needing an arrow and having room set aside for it are separate answers: the sub-item says true
  // here although its arrow rectangle above has no width. Code that lays out a row has to go by
  // CalcItemRowRects, not by this test alone.
  EXPECT_FALSE(TqxBarCustomizationFormPainter::ItemNeedsArrow(plain));
  EXPECT_TRUE(TqxBarCustomizationFormPainter::ItemNeedsArrow(drop));
  EXPECT_TRUE(TqxBarCustomizationFormPainter::ItemNeedsArrow(sub));
}

// A row drawn by each painter, selected or not, with or without a glyph: the colour of the caption
// cell and of the glyph strip (away from the glyph itself).
TEST_F(BarCustomizationPaintersTest, RowsTakeThePaintersColoursAndTheStripKeepsItsOwnUnderAGlyph) {
  // Taken before the table below reads the Office 2003 colours, and given back by the matching
  // drop once the last row is drawn.
  qxAddOffice11ColorsRef();
  TqxBarButton* bare = NewItem(u"Bare");
  TqxBarButton* pictured = NewItem(u"Pictured");
  // In a strip of 22 by 22 an 8 by 8 glyph sits 7 pixels in from each side, covering 7 to 14. The
  // strip probe at x 2 therefore sees the strip's own colour and not the red.
  TBitmap glyph(8, 8);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  pictured->SetGlyph(&glyph);
  struct Case {
    TqxBarCustomizationFormPainterClass Painter;
    // Normal and Selected are the colours of the caption cell, Strip that of the glyph strip. A
    // Strip of clNone means that no exact colour is expected, only one that differs from the
    // selection's.
    TColor Normal, Selected, Strip;
  };
  const Case cases[] = {
      {TqxBarCustomizationFormStandardPainter::StaticClass(), clBtnFace, clHighlight, clBtnFace},
      {TqxBarCustomizationFormFlatPainter::StaticClass(), clWindow, qxMixSystemLightColor(-2, 30, 72), clBtnFace},
      {TqxBarCustomizationFormOffice11Painter::StaticClass(), qxOffice11MenuColor, qxOffice11SelectedColor,
       clNone},
      {TqxBarCustomizationFormXPPainter::StaticClass(), clBtnFace, clHighlight, clBtnFace},
  };
  for (const Case& c : cases) {
    TqxBarCustomizationFormPainter* painter = qxBarCustomizationFormPainter(c.Painter);
    ASSERT_NE(painter, nullptr);
    // Asking twice for the same class must give the same object, so a painter is shared by its
    // callers and must not carry state from one row to the next.
    EXPECT_EQ(painter, qxBarCustomizationFormPainter(c.Painter)) << "one object per class";
    for (const bool selected : {false, true}) {
      for (TqxBarButton* item : {bare, pictured}) {
        // A fresh picture for each combination, so that a cell the painter failed to fill can't
        // pass on the pixels of the row before.
        TBitmap picture(200, 22);
        painter->DrawButtonOrSubItem(picture.GetCanvas(), TRect(0, 0, 200, 22), item, item->GetCaption(), selected);
        const std::string name =
            UTF8Encode(c.Painter->ClassName() + u" " + item->GetCaption() + (selected ? u" selected" : u""));
        // The caption cell, past the caption's text.
        EXPECT_EQ(ColorToRGB(picture.GetCanvas()->GetPixel(180, 11)), ColorToRGB(selected ? c.Selected : c.Normal))
            << name;
        // The strip's corner beside the glyph: the selection colour only without a glyph.
        const TColor strip = picture.GetCanvas()->GetPixel(2, 11);
        // Selection spreads over the strip only when there is no glyph to show. With the flat
        // painter, a selected row without glyph has the mixed light colour at both x 2 and x 180,
        // while one with a glyph has it at 180 and keeps clBtnFace at 2.
        if (selected && item == bare)
          EXPECT_EQ(ColorToRGB(strip), ColorToRGB(c.Selected)) << name;
        else if (c.Strip != clNone)
          EXPECT_EQ(ColorToRGB(strip), ColorToRGB(c.Strip)) << name;
        else
          EXPECT_NE(ColorToRGB(strip), ColorToRGB(c.Selected)) << name;
      }
    }
  }
  qxDropOffice11ColorsRef();
}

// An edit row: the caption cell (as wide as the caption plus the painter's margin; the Office 2003
// one with the menu gutter's strip first), the value box behind the border, and a combo's
// drop-down button at the right end.
TEST_F(BarCustomizationPaintersTest, AnEditRowShowsItsCaptionCellThenItsValueBox) {
  qxAddOffice11ColorsRef();
  auto* edit = NewItem<TqxBarEdit>(u"&Find");
  struct Case {
    TqxBarCustomizationFormPainterClass Painter;
    // CaptionMargin is what the caption cell adds to the width of its text, and Border is the
    // frame around the value box. The Office 2003 margin is written 22 + 11: the strip's width
    // first, then the same 11 as the flat painter.
    int CaptionMargin, Border;
    TColor Button, SelectedButton;
    // Where the caption cell's background is sampled: x 1 when the cell starts at the row's left
    // edge, x 23 when the 22 pixels of the gutter strip come first.
    int CellProbe;
  };
  const Case cases[] = {
      {TqxBarCustomizationFormStandardPainter::StaticClass(), 7, 2, clBtnFace, clBtnFace, 1},
      {TqxBarCustomizationFormFlatPainter::StaticClass(), 11, 1, clWindow, qxMixSystemLightColor(-2, 30, 72), 1},
      {TqxBarCustomizationFormOffice11Painter::StaticClass(), 22 + 11, 1, qxOffice11ControlFaceColor,
       qxMixSystemLightColor(-2, 30, 72), 23},
  };
  for (const Case& c : cases) {
    TqxBarCustomizationFormPainter* painter = qxBarCustomizationFormPainter(c.Painter);
    for (const bool selected : {false, true}) {
      const std::string name = UTF8Encode(c.Painter->ClassName()) + (selected ? " selected" : "");
      TBitmap picture(200, 22);
      TCanvas* canvas = picture.GetCanvas();
      SIZE text{};
      // Measured without the ampersand, since the accelerator marker takes no room in the drawn
      // caption. The picture's own canvas is used so that the width comes from the font the
      // painter draws with.
      GetTextExtentPoint32W(canvas->GetHandle(), u"Find", 4, &text);
      painter->DrawEdit(canvas, TRect(0, 0, 200, 22), edit, selected, true);
      // The first column of the value box inside its border. If the text were 20 pixels wide, this
      // would be 20 + 7 + 2 = 29 for the standard painter and 20 + 33 + 1 = 54 for the Office 2003
      // one.
      const int box = text.cx + c.CaptionMargin + c.Border;
      EXPECT_EQ(ColorToRGB(canvas->GetPixel(c.CellProbe, 11)), ColorToRGB(painter->BrushColors(selected, edit)))
          << name;
      // Only the Office 2003 case has a probe beyond 1, so only there is a strip looked for, and
      // only in the unselected row.
      if (c.CellProbe > 1 && !selected) {
        EXPECT_NE(ColorToRGB(canvas->GetPixel(2, 11)), ColorToRGB(painter->BrushColors(false, edit)))
            << name << ": the gutter strip";
      }
      // These two neighbouring pixels fix the box's left edge exactly: the column before it is
      // still border or caption cell, and the column itself is already window-coloured.
      EXPECT_NE(ColorToRGB(canvas->GetPixel(box - 1, 11)), ColorToRGB(clWindow)) << name;
      EXPECT_EQ(ColorToRGB(canvas->GetPixel(box, 11)), ColorToRGB(clWindow)) << name;
      // The right end is fixed from both sides. With a border of 2, x 185 still belongs to the
      // value box and x 195 lies in the drop-down button, which is sampled at y 4, near its top,
      // rather than on the middle line.
      EXPECT_EQ(ColorToRGB(canvas->GetPixel(200 - c.Border - 13, 11)), ColorToRGB(clWindow)) << name;
      EXPECT_EQ(ColorToRGB(canvas->GetPixel(200 - c.Border - 3, 4)), ColorToRGB(selected ? c.SelectedButton : c.Button))
          << name;
    }
  }
  qxDropOffice11ColorsRef();
}

// Each item draws its commands-list row through the painter: a button as a menu row with its
// caption less the accelerator marker, an edit as a caption and a value box, a combo with the
// drop-down button too.
TEST_F(BarCustomizationPaintersTest, ItemsDrawTheirListRowsThroughThePainter) {
  TqxBarButton* button = NewItem(u"&Open");
  auto* edit = NewItem<TqxBarEdit>(u"&Find");
  auto* combo = NewItem<TqxBarCombo>(u"&Size");
  TqxBarCustomizationFormPainter* painter =
      qxBarCustomizationFormPainter(TqxBarCustomizationFormStandardPainter::StaticClass());
  using Draw = std::function<void(TCanvas*)>;
  const TRect row(0, 0, 200, 22);
  struct Case {
    TqxBarItem* Item;
    Draw Expected;
  };
  // Each entry is the direct painter call that the item's own method has to match. The caption is
  // passed as Open because the item strips the marker itself, and the last argument of DrawEdit is
  // what separates the combo, with its button, from the plain edit.
  const Case cases[] = {
      {button, [&](TCanvas* C) { painter->DrawButtonOrSubItem(C, row, button, u"Open", true); }},
      {edit, [&](TCanvas* C) { painter->DrawEdit(C, row, edit, true, false); }},
      {combo, [&](TCanvas* C) { painter->DrawEdit(C, row, combo, true, true); }},
  };
  for (const Case& c : cases) {
    TBitmap ours(200, 22), theirs(200, 22);
    c.Item->DrawCustomizationRow(ours.GetCanvas(), row, true, painter);
    c.Expected(theirs.GetCanvas());
    // Counted over all 200 by 22 pixels and checked once, so a wrong row gives one failure with
    // the number of differing pixels instead of thousands of messages.
    int differing = 0;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 200; ++x)
        differing += ColorToRGB(ours.GetCanvas()->GetPixel(x, y)) != ColorToRGB(theirs.GetCanvas()->GetPixel(x, y));
    EXPECT_EQ(differing, 0) << UTF8Encode(c.Item->GetCaption());
  }
  // The value box of every item is an empty window-coloured box.
  TBitmap value(20, 10);
  combo->DrawCustomizationValue(value.GetCanvas(), TRect(0, 0, 20, 10));
  EXPECT_EQ(ColorToRGB(value.GetCanvas()->GetPixel(10, 5)), ColorToRGB(clWindow));
}

TEST_F(BarCustomizationPaintersTest, ADisabledItemsGlyphHasTheDisabledLook) {
  TqxBarButton* item = NewItem(u"Pictured");
  TBitmap glyph(8, 8);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  // The bottom-left pixel is painted in another colour because it decides which colour of the
  // glyph is transparent. The rest of the glyph stays red.
  glyph.GetCanvas()->GetBrush()->SetColor(clFuchsia);
  glyph.GetCanvas()->FillRect(TRect(0, 7, 1, 8));
  item->SetGlyph(&glyph);
  for (const bool enabled : {true, false}) {
    item->SetEnabled(enabled);
    TBitmap picture(200, 22);
    TqxBarCustomizationFormStandardPainter().DrawButtonOrSubItem(picture.GetCanvas(), TRect(0, 0, 200, 22), item,
                                                                 u"Pictured", false);
    // The comparison itself is the expected flag: pixel 11, 11 is in the middle of the glyph and
    // must be pure red when the item is enabled and anything but red when it is disabled.
    EXPECT_EQ(ColorToRGB(picture.GetCanvas()->GetPixel(11, 11)) == ColorToRGB(clRed), enabled) << enabled;
    // The glyph's bottom-left pixel lands at 7, 7 + 7 = 14. The strip's colour has to show through
    // there in both states, so the disabled look must not fill the transparent part.
    EXPECT_EQ(ColorToRGB(picture.GetCanvas()->GetPixel(7, 14)), ColorToRGB(clBtnFace)) << "the transparent corner";
  }
}

TEST_F(BarCustomizationPaintersTest, AClickOnTheCheckButtonWhileItsMenuIsOpenClosesItAndLeavesTheButtonUp) {
  Form->SetBounds(100, 100, 400, 300);
  // The form has to be on screen at a known place, because the clicks below are injected at screen
  // coordinates and find the button through its window.
  Form->Show();
  auto* button = NewObject<TCheckableButton>(Form);
  button->SetParent(Form);
  button->SetBounds(20, 20, 60, 22);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->GetItemLinks()->Add(NewItem(u"First"));
  button->SetDropDownMenu(menu);
  Pump();
  const TPoint centre = button->ClientToScreen(TPoint(30, 11));
  kx::win::InjectClick(POINT{centre.X, centre.Y});
  Pump();
  ASSERT_TRUE(button->GetDown());
  ASSERT_NE(menu->GetSubMenuControl(), nullptr);
  // The centre lies 11 pixels below the button's top and the button is 22 high, so 11 more is its
  // bottom edge, where the menu has to start.
  EXPECT_EQ(menu->GetSubMenuControl()->GetTop(), centre.Y + 11) << "below the button";

  // Pressed and released one after the other, as a hand does.
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  // Messages are handled between press and release, so the menu can close on the press alone. The
  // release that follows must then not be taken for a new click that opens it again.
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_FALSE(button->GetDown());
  // Closing may either drop the menu's control or just hide its window, and both count as closed.
  // The null check has to come first because the handle is read from that control.
  EXPECT_TRUE(menu->GetSubMenuControl() == nullptr || !IsWindowVisible(menu->GetSubMenuControl()->GetHandle()));
  // The next click opens it again.
  kx::win::InjectClick(POINT{centre.X, centre.Y});
  Pump();
  EXPECT_TRUE(button->GetDown());
}

TEST_F(BarCustomizationPaintersTest, TheCheckButtonFollowsTheControlBeforeIt) {
  auto* edit = NewObject<TCheckableButton>(Form);
  edit->SetBounds(10, 5, 100, 20);
  auto* button = NewObject<TCheckableButton>(Form);
  button->SetBounds(200, 5, 60, 22);
  button->AdjustWithControl(edit);
  // The left edge moves to 5 pixels after the first control's right edge, 10 + 100 + 5 = 115,
  // while the right edge stays at 200 + 60 = 260. The button is thus stretched from 60 to 145
  // pixels, and its top and height are kept.
  EXPECT_EQ(button->GetBoundsRect(), TRect(115, 5, 260, 27));
}

// Without visual styles the visual-style painter draws every part as the base painter does, but
// for its wider combo button.
TEST_F(BarCustomizationPaintersTest, WithoutVisualStylesTheVisualStylePainterDrawsAsTheBase) {
  TqxBarButton* drop = NewItem(u"Drop");
  drop->SetButtonStyle(bsDropDown);
  TBitmap glyph(8, 8);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  drop->SetGlyph(&glyph);
  auto* combo = NewItem<TqxBarCombo>(u"Size");
  TqxBarCustomizationFormPainter base;
  TqxBarCustomizationFormXPPainter xp;
  EXPECT_EQ(xp.GetComboBoxButtonWidth(), 13);
  for (const bool selected : {false, true}) {
    // Each picture takes both rows. The edit row is drawn second and covers only the left 120
    // pixels, so the right part of the button row, with the arrow area from 187 on, is still there
    // to be compared.
    TBitmap ours(200, 22), theirs(200, 22);
    xp.DrawButtonOrSubItem(ours.GetCanvas(), TRect(0, 0, 200, 22), drop, u"Drop", selected);
    base.DrawButtonOrSubItem(theirs.GetCanvas(), TRect(0, 0, 200, 22), drop, u"Drop", selected);
    // The edit row up to the combo button, whose width differs.
    xp.DrawEdit(ours.GetCanvas(), TRect(0, 0, 120, 22), combo, selected, false);
    // Drawn without the drop-down button, whose width is the one thing in which the two painters
    // may differ.
    base.DrawEdit(theirs.GetCanvas(), TRect(0, 0, 120, 22), combo, selected, false);
    // A fatal assertion ends the test at the first differing pixel, which its message names by
    // column and row.
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 200; ++x)
        ASSERT_EQ(ColorToRGB(ours.GetCanvas()->GetPixel(x, y)), ColorToRGB(theirs.GetCanvas()->GetPixel(x, y)))
            << x << ", " << y << (selected ? " selected" : "");
  }
}

// The focus rectangle of the visual-style painter leaves the glyph strip of a row without glyph
// alone; rows with a glyph and edit rows have it from their left edge.
TEST_F(BarCustomizationPaintersTest, TheVisualStyleFocusRectangleSkipsAnEmptyGlyphStrip) {
  TqxBarButton* bare = NewItem(u"Bare");
  TqxBarButton* pictured = NewItem(u"Pictured");
  // Left unpainted, since it is only the presence of a glyph that counts: this test calls
  // DrawFocusedRect alone and never draws the glyph.
  TBitmap glyph(8, 8);
  pictured->SetGlyph(&glyph);
  auto* edit = NewItem<TqxBarEdit>(u"Find");
  struct Case {
    TqxBarItem* Item;
    // The first column with a dot. The strip of a 22 pixel high row covers columns 0 to 21, and 23
    // is where the rectangle starts beyond it.
    int Left;
  };
  for (const Case& c : {Case{bare, 23}, Case{pictured, 0}, Case{edit, 0}}) {
    TBitmap picture(200, 22);
    picture.GetCanvas()->GetBrush()->SetColor(clWhite);
    picture.GetCanvas()->FillRect(TRect(0, 0, 200, 22));
    qxBarCustomizationFormPainter(TqxBarCustomizationFormXPPainter::StaticClass())
        ->DrawFocusedRect(picture.GetCanvas(), TRect(0, 0, 200, 22), c.Item);
    // The dots alternate: two rows see the left edge.
    int first = -1;
    for (int x = 0; x < 200 && first < 0; ++x)
      for (const int y : {11, 12})
        if (first < 0 && ColorToRGB(picture.GetCanvas()->GetPixel(x, y)) != ColorToRGB(clWhite)) first = x;
    EXPECT_EQ(first, c.Left) << UTF8Encode(c.Item->GetCaption());
  }
}

// The visual-style painter over the test theme.
class BarThemedCustomizationPaintersTest : public BarCustomizationPaintersTest {
protected:
  // The theme is installed before the form and manager are made, so they already find it in place,
  // and TearDown removes it only after they have been dealt with.
  void SetUp() override {
    FakeBarTheme::Install();
    BarCustomizationPaintersTest::SetUp();
  }
  void TearDown() override {
    BarCustomizationPaintersTest::TearDown();
    FakeBarTheme::Uninstall();
  }
  using Drawn = std::vector<std::pair<int, int>>;
  static TqxBarCustomizationFormPainter* XP() {
    return qxBarCustomizationFormPainter(TqxBarCustomizationFormXPPainter::StaticClass());
  }
};

// The drop-down part is the hot toolbar button over the row's colour; a selected button's glyph
// sits on it too, a selected sub-item's glyph on the raised edge.
TEST_F(BarThemedCustomizationPaintersTest, TheDropDownPartAndTheGlyphOfASelectedButtonAreThemed) {
  TqxBarButton* drop = NewItem(u"Drop");
  drop->SetButtonStyle(bsDropDown);
  TqxBarSubItem* sub = NewItem<TqxBarSubItem>(u"Sub");
  TBitmap glyph(8, 8);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  // The bottom-left pixel gives the transparent colour.
  glyph.GetCanvas()->GetBrush()->SetColor(clFuchsia);
  glyph.GetCanvas()->FillRect(TRect(0, 7, 1, 8));
  drop->SetGlyph(&glyph);
  sub->SetGlyph(&glyph);
  const COLORREF hot = FakeBarTheme::FillColor(u"ToolBar", 1, 2);
  struct Case {
    TqxBarItem* Item;
    bool Selected;
    // The part and state pairs expected from the ToolBar class, in the order they are drawn. A
    // selected drop-down button has the pair twice, once for the arrow area and once for the strip
    // under its glyph.
    Drawn Parts;
    bool HotStrip;
  };
  const Case cases[] = {
      {drop, false, Drawn{{1, 2}}, false},
      {drop, true, Drawn{{1, 2}, {1, 2}}, true},
      {sub, true, Drawn{}, false},
  };
  for (const Case& c : cases) {
    const std::string name = UTF8Encode(c.Item->GetCaption()) + (c.Selected ? " selected" : "");
    TBitmap picture(200, 22);
    // The record goes on growing from one drawing to the next, so it is emptied here to hold this
    // row only.
    FakeBarTheme::Clear();
    XP()->DrawButtonOrSubItem(picture.GetCanvas(), TRect(0, 0, 200, 22), c.Item, c.Item->GetCaption(), c.Selected);
    EXPECT_EQ(FakeBarTheme::DrawnOf(u"ToolBar"), c.Parts) << name;
    if (c.Item == drop) {
      // The arrow area has to be drawn before the strip, as the first entry is taken for it. Its
      // left edge is 200 - 13 = 187.
      EXPECT_EQ(FakeBarTheme::Drawn.front().Rect, TRect(187, 0, 200, 22)) << name << ": the arrow area";
      EXPECT_EQ(ColorToRGB(picture.GetCanvas()->GetPixel(196, 4)), hot) << name;
    }
    EXPECT_EQ(ColorToRGB(picture.GetCanvas()->GetPixel(2, 11)) == hot, c.HotStrip) << name;
    EXPECT_EQ(ColorToRGB(picture.GetCanvas()->GetPixel(11, 11)), ColorToRGB(clRed)) << name << ": the glyph";
    EXPECT_EQ(ColorToRGB(picture.GetCanvas()->GetPixel(150, 11)), ColorToRGB(c.Selected ? clHighlight : clBtnFace))
        << name;
  }
}

// A combo row: one frame in the row's colour, the value box inside the themed edit border, and the
// themed drop-down button at the right end.
TEST_F(BarThemedCustomizationPaintersTest, AComboRowShowsTheThemedEditBorderAndDropDownButton) {
  auto* combo = NewItem<TqxBarCombo>(u"Size");
  for (const bool selected : {false, true}) {
    const std::string name = selected ? "selected" : "normal";
    TBitmap picture(200, 22);
    TCanvas* canvas = picture.GetCanvas();
    SIZE text{};
    GetTextExtentPoint32W(canvas->GetHandle(), u"Size", 4, &text);
    FakeBarTheme::Clear();
    XP()->DrawEdit(canvas, TRect(0, 0, 200, 22), combo, selected, true);
    // The caption's width, the margin of 7 and a frame of 1 pixel. A text 24 pixels wide would put
    // the box at 32.
    const int box = text.cx + 7 + 1;
    EXPECT_EQ(FakeBarTheme::DrawnOf(u"Edit"), (Drawn{{1, 1}})) << name;
    EXPECT_EQ(FakeBarTheme::DrawnOf(u"ComboBox"), (Drawn{{1, 1}})) << name;
    for (const FakeBarTheme::Drawing& d : FakeBarTheme::Drawn) {
      if (d.Class == u"Edit") {
        // The box ends where the button begins, at 200 - 1 - 13 = 186, and the button runs from
        // there to 199. The one pixel left over on each side is the row's frame.
        EXPECT_EQ(d.Rect, TRect(box, 1, 200 - 1 - 13, 21)) << name;
      } else if (d.Class == u"ComboBox") {
        EXPECT_EQ(d.Rect, TRect(200 - 1 - 13, 1, 199, 21)) << name;
      }
    }
    // The next four probes cross the box's left edge one column at a time. With the box at 32 they
    // read the row's colour at 31, the theme's frame at 32, its fill at 33 and the value's window
    // colour at 34.
    const TColor row = XP()->BrushColors(selected, combo);
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(box - 1, 11)), ColorToRGB(row)) << name << ": the row's frame";
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(box, 11)), FakeBarTheme::FrameColor(u"Edit")) << name;
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(box + 1, 11)), FakeBarTheme::FillColor(u"Edit", 1, 1))
        << name << ": the border left of the edit's content margin";
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(box + 2, 11)), ColorToRGB(clWindow)) << name << ": the value, unclipped";
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(193, 11)), FakeBarTheme::FillColor(u"ComboBox", 1, 1)) << name;
  }
}

} // namespace
