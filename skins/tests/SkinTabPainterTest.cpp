// The skinned tab painter: its place among the tab styles, its geometry from a test skin whose
// indents are 1 to 8 and whose tab header has margins of 6 at both ends, its pictures, and that
// without a skin painter it is the Tabs style.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/kxPageControlUnits.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "skins/kxPCSkinPainter.h"
#include "skins/qxSkinsLookAndFeelPainter.h"
#include "skins/tests/SkinPainterTestSkin.h"
#include "skins/tests/SkinTabPainterTestSupport.h"

namespace skin_tab_painter_test {

using pc_test::rgb;

// --- the test skin -----------------------------------------------------------------------------------

constexpr const char16_t* kSkin = u"PCSkinTest";

// The header: the same top band in every state, a body colour per state; margins of one pixel at
// the other sides keep a cell's stretched body from taking in its neighbour's colour.
const TColor kHeaderBand = TColor(0x402010);
const TColor kHeaderStates[4] = {TColor(0xE0C0A0), TColor(0x60E0F0), TColor(0xC0F0C0), TColor(0xA0A0A0)};
// The tab captions per state of the tab: normal, selected, hot, disabled.
const TColor kTextNormal = TColor(0x800000), kTextSelected = TColor(0x000080), kTextHot = TColor(0x008000),
             kTextDisabled = TColor(0x707070);
constexpr int kButtonCell = 15;

// Navigator button image I in state S: a hue per image, lighter per state.
TColor button_color(int I, int S) {
  const int hi = 120 + 40 * S;
  const TColor hues[4] = {TColor(RGB(hi, 0, 0)), TColor(RGB(0, hi, 0)), TColor(RGB(0, 0, hi)),
                          TColor(RGB(hi, hi, 0))};
  return hues[I];
}

TqxSkinElement* page_element(TqxSkin* ASkin, const char16_t* AName) {
  return skin_painter_test::element_of(ASkin, u"PageControl", AName);
}

void set_color_property(TqxSkinPersistent* AHolder, const char16_t* AName, TColor AColor) {
  if (auto* color = dynamic_cast<TqxSkinColor*>(AHolder->GetPropertyByName(AName)))
    color->SetValue(AColor);
  else
    AHolder->AddPropertyColor(AName, AColor);
}

void set_integer_property(TqxSkinPersistent* AHolder, const char16_t* AName, int AValue) {
  if (auto* value = dynamic_cast<TqxSkinIntegerProperty*>(AHolder->GetPropertyByName(AName)))
    value->SetValue(AValue);
  else
    AHolder->AddPropertyInteger(AName, AValue);
}

// An element that shows only its texture, cut into cells.
void make_textured(TqxSkinElement* AElement, TqxSkinElementStates AStates, int AImageCount) {
  AElement->SetColor(clNone);
  AElement->GetBorders()->ResetToDefaults();
  TqxSkinImage* image = AElement->GetImage();
  image->SetStates(AStates);
  image->SetImageCount(AImageCount);
  image->SetImageLayout(ilHorizontal);
  image->SetStretch(smStretch);
}

// The painter test skin with page-control elements that show their state and image: indents 1 to
// 8, a header of margins 6, 3, 6, 2 with a body colour per state, navigator buttons of a colour
// per image and state, a pane of margins 1, 2, 3, 4.
TqxSkin* new_pc_test_skin() {
  TqxSkin* skin = skin_painter_test::new_test_skin();
  skin->SetName(kSkin);
  TqxSkinControlGroup* group = skin_painter_test::group_of(skin, u"PageControl");
  const char16_t* const indents[] = {u"RowIndentFar",
                                     u"RowIndentNear",
                                     u"SelectedHeaderDownGrow",
                                     u"SelectedHeaderHGrow",
                                     u"SelectedHeaderUpGrow",
                                     u"HeaderDownGrow",
                                     u"HeaderDownGrowBottomRight",
                                     u"SelectedHeaderDownGrowBottomRight"};
  for (int i = 0; i < 8; ++i) set_integer_property(group, indents[i], i + 1);

  TqxSkinElement* header = page_element(skin, u"TabHeader");
  make_textured(header, {esNormal, esHot, esPressed, esDisabled}, 1);
  header->GetImage()->GetMargins()->SetRect({1, 2, 1, 1});
  skins_draw_test::paint_texture(header->GetImage(), 4 * 10, 10, [](int x, int y) {
    return skins_draw_test::opaque(y < 2 ? kHeaderBand : kHeaderStates[x / 10]);
  });
  skin_painter_test::set_offsets(header, 6, 3, 6, 2);
  set_color_property(header, u"TextColor", kTextNormal);
  set_color_property(header, u"TextColorSelected", kTextSelected);
  set_color_property(header, u"TextColorHot", kTextHot);
  set_color_property(header, u"TextColorDisabled", kTextDisabled);

  for (const char16_t* name : {u"TabButtonHorz", u"TabButtonVert"}) {
    TqxSkinElement* button = page_element(skin, name);
    make_textured(button, {esNormal, esHot, esPressed, esDisabled}, 4);
    skins_draw_test::paint_texture(button->GetImage(), 16 * kButtonCell, kButtonCell, [](int x, int) {
      const int cell = x / kButtonCell;
      return skins_draw_test::opaque(button_color(cell / 4, cell % 4));
    });
  }
  skin_painter_test::set_offsets(page_element(skin, u"TabPane"), 1, 2, 3, 4);
  skin_painter_test::element_of(skin, u"Common", u"GroupPanel")->SetColor(TColor(0xC08040));
  skin_painter_test::element_of(skin, u"Form", u"FormContent")->SetColor(TColor(0x40C080));
  return skin;
}

void register_pc_test_skin() {
  static const bool registered = [] {
    skin_painter_test::register_skin_resource(u"PCSKINTEST", new_pc_test_skin());
    return true;
  }();
  (void)registered;
}

// --- the fixture -------------------------------------------------------------------------------------

class SkinTabPainterTest : public skin_tab_painter_test_support::SkinTabControlTest {
protected:
  void SetUp() override {
    SkinTabControlTest::SetUp();
    StartUnits();
    register_pc_test_skin();
    ASSERT_TRUE(PaintersManager()->Register(
        NewPainter<TqxSkinLookAndFeelPainter>(String(u"PCSKINTEST"), GetModuleHandleW(nullptr))));
  }

  // A page control with one page per caption, in the test skin unless told otherwise.
  static TkxPageControl* NewControl(TWinControl* AParent, int X, int Y, int W, int H,
                                    TkxTabPosition APosition, std::initializer_list<String> ACaptions,
                                    const char16_t* ASkin = kSkin) {
    return NewSkinnedControl(AParent, X, Y, W, H, APosition, ACaptions, ASkin);
  }
  // The mouse moved to, or pressed at, a point of the control.
  static void MouseTo(TkxPageControl* AControl, const TPoint& P) {
    POINT screen{P.X, P.Y};
    ClientToScreen(AControl->GetHandle(), &screen);
    kx::win::InjectMouseMove(screen);
    Pump();
  }
  static void MouseButton(bool ADown) {
    kx::win::InjectMouseButton(VK_LBUTTON, ADown);
    Pump();
  }
};

// --- identity ----------------------------------------------------------------------------------------

TEST_F(SkinTabPainterTest, IsRegisteredAfterTheBuiltInStylesAndFollowsTheSkin) {
  TkxPCPaintersFactory* factory = PaintersFactory();
  ASSERT_EQ(factory->GetPainterClassCount(), 10);
  EXPECT_EQ(factory->GetPainterClasses(9).Class(), TkxPCSkinPainter::StaticClass());
  EXPECT_EQ(factory->GetPainterClass(u"skin").GetStyleID(), 11);
  EXPECT_TRUE(factory->GetPainterClass(11).IsStandardStyle());
  EXPECT_EQ(factory->GetPainterClass(11).GetStandardStyle(), tsTabs);

  TForm* form = NewForm(300, 200);
  TkxPageControl* control = NewControl(form, 0, 0, 200, 150, tpTop, {u"One", u"Two"}, u"");
  EXPECT_EQ(Painter(control), nullptr) << "style 0 without a skin";
  EXPECT_EQ(factory->GetStyleID(control->GetLookAndFeel()), 1);
  control->GetLookAndFeel()->SetSkinName(kSkin);
  ASSERT_NE(Painter(control), nullptr) << "style 0 in a skin";
  EXPECT_TRUE(Painter(control)->CanPaintNatively());
  control->GetLookAndFeel()->SetSkinName(u"");
  EXPECT_EQ(Painter(control), nullptr);
  form->Free();
}

// Without a skin painter the style draws what the Tabs style draws, at every position, with a
// selected, a hot, a disabled and a plain tab and the navigator buttons.
TEST_F(SkinTabPainterTest, WithoutASkinPainterItIsTheTabsStyle) {
  for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
    std::unique_ptr<kx::gdi::Surface> shots[2];
    for (int i = 0; i < 2; ++i) {
      TForm* form = NewForm(200, 160);
      TkxPageControl* control =
          NewControl(form, 0, 0, 190, 150, position, {u"Selected", u"Hot", u"Off", u"Plain", u"Last"}, u"");
      control->SetStyle(i == 0 ? 1 : 11);
      control->SetHotTrack(true);
      control->SetOptions({pcoCloseButton, pcoGoDialog});
      control->GetPages(2)->SetEnabled(false);
      control->SetActivePageIndex(0);
      form->Show();
      Pump();
      control->GetViewInfo()->SetHotTrackTabVisibleIndex(1);
      pc_test::ShowNavigatorButtonStates(control);
      Pump();
      if (i == 1) {
        ASSERT_NE(Painter(control), nullptr);
        EXPECT_FALSE(Painter(control)->CanPaintNatively());
      }
      shots[i] = Shot(control);
      form->Free();
    }
    int differing = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 190; ++x) differing += At(shots[0], x, y) != At(shots[1], x, y);
    EXPECT_EQ(differing, 0) << "position " << int(position);
  }
}

// --- geometry ----------------------------------------------------------------------------------------

struct FullRectCase {
  TkxTabPosition Position;
  TRect Main;
  TRect Other;
};

// Indents: far row 1, near row 2, selected down 3, selected along 4, selected up 5, down 6, down
// at the bottom or right 7, selected down at the bottom or right 8.
const FullRectCase kFullRectCases[] = {
    {tpTop, {-4, -5, 4, 3}, {0, 0, 0, 7}},
    {tpBottom, {-4, -8, 4, 5}, {0, -8, 0, 0}},
    {tpLeft, {-5, -4, 3, 4}, {0, 0, 7, 0}},
    {tpRight, {-8, -4, 5, 4}, {-8, 0, 0, 0}},
};

TEST_F(SkinTabPainterTest, SizesAndOffsetsComeFromTheSkin) {
  TForm* form = NewForm(400, 300);
  for (const FullRectCase& c : kFullRectCases) {
    TkxPageControl* control = NewControl(form, 0, 0, 300, 200, c.Position, {u"One", u"Two"});
    control->SetTabWidth(80);
    form->Show();
    Pump();
    TkxPCSkinPainter* painter = Painter(control);
    ASSERT_NE(painter, nullptr);
    const int position = int(c.Position);
    EXPECT_EQ(painter->GetTabFullRectOffsets(0), c.Main) << position;
    EXPECT_EQ(painter->GetTabFullRectOffsets(1), c.Other) << position;
    EXPECT_EQ(Tab(control, 1)->FNormalWidth, 92) << "80 and the header's margins, " << position;
    control->Free();
  }
  TkxPageControl* control = NewControl(form, 0, 0, 300, 200, tpTop, {u"One", u"Two"});
  form->Show();
  Pump();
  TkxPCSkinPainter* painter = Painter(control);
  EXPECT_EQ(painter->CalculateTabNormalHeight(), painter->TkxPCTabsPainter::CalculateTabNormalHeight() + 3);
  EXPECT_EQ(painter->GetTabContentOffsets(0), TPoint(6, 6));
  EXPECT_EQ(painter->GetTabContentOffsetsSum(0), 12);
  EXPECT_EQ(painter->GetTabCaptionWidth(0), painter->TkxPCTabsPainter::GetTabCaptionWidth(0) + 2);
  EXPECT_EQ(painter->GetFrameContentOffsets(), TRect(2, 3, 4, 5));
  EXPECT_EQ(painter->CalculateTabFocusRect({10, 20, 110, 50}), TRect(15, 22, 105, 46));
  EXPECT_EQ(painter->GetTabSpacing(), TPoint(0, 5));
  control->SetRotate(true);
  control->SetTabPosition(tpLeft);
  EXPECT_EQ(Painter(control)->GetTabSpacing(), TPoint(5, 0));
  EXPECT_EQ(painter->GetNavigatorButtonWidth(nbTopLeft), kButtonCell);
  EXPECT_EQ(painter->GetBackgroundColor(), Info(control).ContentColor->GetValue());
  form->Free();
}

struct TabsPositionCase {
  TkxTabPosition Position;
  TkxPCNavigatorPosition Navigator;
  bool Buttons; // so many tabs that the navigator shows, with a close button
  bool MultiLine;
  TRect Extended;
  TRect Normal;
  int RowWidth;
};

// A control of 300 by 200. The header strip is three buttons of 15 and a pixel, 46 long; the rows
// keep the near indent 2 and the far indent 1, and the normal rows 4 more at both ends for the
// selected tab and 5 across for it to grow away from the page.
const TabsPositionCase kTabsPositionCases[] = {
    {tpTop, npRightTop, false, false, {2, 0, 299, 200}, {6, 5, 295, 200}, 289},
    {tpBottom, npRightTop, false, false, {2, 0, 299, 200}, {6, 0, 295, 195}, 289},
    {tpLeft, npRightTop, false, false, {0, 2, 300, 199}, {5, 6, 300, 195}, 189},
    {tpRight, npRightTop, false, false, {0, 2, 300, 199}, {0, 6, 295, 195}, 189},
    {tpTop, npRightTop, true, false, {2, 0, 254, 200}, {6, 5, 250, 200}, 244},
    {tpTop, npRightBottom, true, false, {2, 0, 254, 200}, {6, 5, 250, 200}, 244},
    {tpTop, npLeftTop, true, false, {46, 0, 299, 200}, {50, 5, 295, 200}, 245},
    {tpBottom, npLeftBottom, true, false, {46, 0, 299, 200}, {50, 0, 295, 195}, 245},
    {tpLeft, npLeftBottom, true, false, {0, 2, 300, 154}, {5, 6, 300, 150}, 144},
    {tpLeft, npRightTop, true, false, {0, 46, 300, 199}, {5, 50, 300, 195}, 145},
    {tpRight, npRightBottom, true, false, {0, 2, 300, 154}, {0, 6, 295, 150}, 144},
    {tpTop, npRightTop, true, true, {2, 0, 299, 200}, {6, 5, 295, 200}, 289},
};

TEST_F(SkinTabPainterTest, TheTabAreaLeavesTheIndentsAndTheHeaderStrip) {
  TForm* form = NewForm(400, 300);
  for (const TabsPositionCase& c : kTabsPositionCases) {
    TkxPageControl* control = NewControl(form, 0, 0, 300, 200, c.Position, {u"One", u"Two"});
    if (c.Buttons) {
      pc_test::AddNumberedSheets(control, 30, control);
      control->SetOptions({pcoCloseButton});
    }
    control->SetNavigatorPosition(c.Navigator);
    control->SetMultiLine(c.MultiLine);
    form->Show();
    Pump();
    TkxPCSkinPainter* painter = Painter(control);
    ASSERT_NE(painter, nullptr);
    if (!c.MultiLine) {
      EXPECT_EQ(painter->GetHeaderButtonsAreaWidth(), c.Buttons ? 45 : 0);
    }
    TkxPCTabsPosition p;
    painter->CalculateTabsPosition(p);
    const std::string name = "position " + std::to_string(int(c.Position)) + ", navigator " +
                             std::to_string(int(c.Navigator)) + (c.Buttons ? ", buttons" : "") +
                             (c.MultiLine ? ", multi-line" : "");
    EXPECT_EQ(p.ExtendedTabsRect, c.Extended) << name;
    EXPECT_EQ(p.NormalTabsRect, c.Normal) << name;
    EXPECT_EQ(p.NormalRowWidth, c.RowWidth) << name;
    const bool topOrLeft = c.Position == tpTop || c.Position == tpLeft;
    EXPECT_EQ(p.ExtendedTopOrLeftTabsRectBottomOrRightBorderOffset, topOrLeft ? 1 : 0) << name;
    EXPECT_EQ(p.ExtendedBottomOrRightTabsRectTopOrLeftBorderOffset, topOrLeft ? 0 : -1) << name;
    control->Free();
  }
  form->Free();
}

// A tabs container keeps its margins around the rows, and its pane's sides along the rows lie
// outside the control, so that the pane runs on to the control's ends.
TEST_F(SkinTabPainterTest, ATabsContainerKeepsItsMarginsAndOpensThePaneAlongTheRows) {
  TForm* form = NewForm(400, 300);
  TkxPageControl* control = NewControl(form, 0, 0, 300, 200, tpTop, {u"One", u"Two"});
  control->GetProperties()->SetIsTabsContainer(true);
  form->Show();
  Pump();
  TkxPCTabsPosition p;
  Painter(control)->CalculateTabsPosition(p);
  EXPECT_EQ(p.ExtendedTabsRect, TRect(4, 2, 297, 200));
  EXPECT_EQ(p.NormalTabsRect, TRect(8, 7, 293, 200));
  EXPECT_EQ(p.NormalRowWidth, 285);
  auto shot = Shot(control);
  const TRect frame = Painter(control)->GetFrameRect();
  TqxSkinElement* pane = Info(control).PageControlPane;
  const TPoint mid = frame.CenterPoint();
  EXPECT_EQ(At(shot, frame.Left, mid.Y), rgb(pane->GetColor())) << "no side along the rows";
  EXPECT_EQ(At(shot, frame.Right - 1, mid.Y), rgb(pane->GetColor())) << "no side along the rows";
  EXPECT_EQ(At(shot, mid.X, frame.Bottom - 1), rgb(pane->GetBorders()->GetBottom()->GetColor()));
  form->Free();
}

// A skin without a tab header keeps the Tabs style's tab sizes and still draws its pane and buttons.
TEST_F(SkinTabPainterTest, WithoutAHeaderTheTabsKeepTheStandardSizes) {
  TForm* form = NewForm(400, 300);
  TkxPageControl* control = NewControl(form, 0, 0, 300, 200, tpTop, {u"One", u"Two"});
  form->Show();
  Pump();
  Info(control).PageControlHeader = nullptr;
  control->GetViewInfo()->Calculate();
  TkxPCSkinPainter* painter = Painter(control);
  EXPECT_EQ(painter->CalculateTabNormalHeight(), painter->TkxPCTabsPainter::CalculateTabNormalHeight());
  EXPECT_EQ(painter->GetTabContentOffsets(0), painter->TkxPCTabsPainter::GetTabContentOffsets(0));
  EXPECT_EQ(painter->GetTabContentOffsetsSum(0), painter->TkxPCTabsPainter::GetTabContentOffsetsSum(0));
  control->Invalidate();
  Pump();
  auto shot = Shot(control);
  const TRect frame = painter->GetFrameRect();
  TqxSkinElement* pane = Info(control).PageControlPane;
  EXPECT_EQ(At(shot, frame.Left + 150, frame.Bottom - 1), rgb(pane->GetBorders()->GetBottom()->GetColor()));
  EXPECT_EQ(At(shot, frame.Left + 150, frame.Bottom - 3), rgb(pane->GetColor()));
  form->Free();
}

// --- pictures ----------------------------------------------------------------------------------------

struct PictureSkin {
  const char16_t* Resource;
  const char16_t* Name;
  const char* Picture;
};

// One row per skin: its QXSKINS resource, its name and its picture beside this file.
const PictureSkin kPictureSkins[] = {
    {u"PCSKINTEST", kSkin, "skin_tab_painter_test_skin"},
    {u"MIRKALONSTYLE", u"MirkalonStyle", "skin_tab_painter_mirkalon_style"},
    {u"BLACK", u"Black", "skin_tab_painter_black"},
};

// Each position in each state: the selected tab, a hot one, a disabled one, a highlighted one and a
// plain one; the same with rotated text and in several rows; strips with their navigator and close
// buttons in their states; hidden tabs with and without a frame.
TEST_F(SkinTabPainterTest, TheSkinSheets) {
  for (const PictureSkin& skin : kPictureSkins) {
    PaintersManager()->Register(
        NewPainter<TqxSkinLookAndFeelPainter>(String(skin.Resource), GetModuleHandleW(nullptr)));
    TForm* form = NewForm(4 * 190 + 10, 3 * 150 + 160);
    form->SetColor(clWhite);
    const TkxTabPosition positions[] = {tpTop, tpBottom, tpLeft, tpRight};
    std::vector<TkxPageControl*> grid;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        TkxPageControl* control = grid.emplace_back() =
            NewControl(form, 5 + column * 190, 5 + row * 150, 180, 140, positions[column],
                       {u"Selected", u"Hot", u"Off", u"Lit", u"Plain"}, skin.Name);
        control->SetHotTrack(true);
        control->GetPages(2)->SetEnabled(false);
        control->GetPages(3)->SetHighlighted(true);
        if (row == 1) control->SetRotate(true);
        if (row == 2) {
          control->SetMultiLine(true);
          control->GetPages(4)->SetCaption(u"A plain tab with a long caption");
        }
        control->SetActivePageIndex(0);
      }
    }
    const int y = 3 * 150 + 10;
    TkxPageControl* strips[] = {
        NewControl(form, 5, y, 250, 60, tpTop, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"},
                   skin.Name),
        NewControl(form, 265, y, 90, 140, tpLeft, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"},
                   skin.Name),
    };
    for (TkxPageControl* strip : strips) {
      strip->SetOptions({pcoCloseButton, pcoGoDialog});
      strip->GetProperties()->GetCustomButtons()->GetButtons()->Add();
    }
    TkxPageControl* framed = NewControl(form, 365, y, 90, 60, tpTop, {u"One"}, skin.Name);
    framed->SetHideTabs(true);
    framed->SetShowFrame(true);
    TkxPageControl* bare = NewControl(form, 465, y, 90, 60, tpTop, {u"One"}, skin.Name);
    bare->SetHideTabs(true);
    bare->SetShowFrame(false);
    form->Show();
    Pump();
    for (TkxPageControl* control : grid) control->GetViewInfo()->SetHotTrackTabVisibleIndex(1);
    for (TkxPageControl* strip : strips) pc_test::ShowNavigatorButtonStates(strip);
    Pump();
    pc_test::ExpectFormMatches(form, skin.Picture);
    form->Free();
  }
}

// --- drawing -----------------------------------------------------------------------------------------

// Whether the rectangle of the picture holds the colour exactly.
bool holds(const std::unique_ptr<kx::gdi::Surface>& AShot, const TRect& R, TColor AColor) {
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if ((AShot->Pixel(x, y) & 0xFFFFFF) == rgb(AColor)) return true;
  return false;
}

struct TabStateCase {
  int Tab;
  TqxSkinElementState State;
  TColor Text;
};

// Tab 0 is disabled, 1 selected, 2 hot, 3 highlighted, 4 plain. A disabled caption is drawn once,
// in its own colour: neither the highlight nor the shadow of an embossed caption shows.
TEST_F(SkinTabPainterTest, TabsDrawTheirStateAndCaptionColour) {
  const TabStateCase cases[] = {
      {0, esDisabled, kTextDisabled}, {1, esPressed, kTextSelected}, {2, esHot, kTextHot},
      {3, esHot, kTextNormal},        {4, esNormal, kTextNormal},
  };
  TForm* form = NewForm(500, 200);
  TkxPageControl* control =
      NewControl(form, 0, 0, 480, 150, tpTop, {u"Off", u"Main", u"Hot", u"Lit", u"Plain"});
  control->GetFont()->SetHeight(-16);
  control->GetFont()->SetStyle({fsBold});
  control->SetHotTrack(true);
  control->GetPages(0)->SetEnabled(false);
  control->GetPages(3)->SetHighlighted(true);
  control->SetActivePageIndex(1);
  form->Show();
  Pump();
  MouseTo(control, Tab(control, 2)->GetNormalRect().CenterPoint());
  // A caption is drawn once: an embossed one would be drawn twice, a pixel apart.
  EXPECT_FALSE(Painter(control)->UseDisabledTextShadow());
  auto shot = Shot(control);
  const TRect page = control->GetViewInfo()->PageClientRect();
  for (const TabStateCase& c : cases) {
    const TRect normal = Tab(control, c.Tab)->GetNormalRect(), full = Tab(control, c.Tab)->GetFullRect();
    EXPECT_EQ(Painter(control)->GetTabSkinState(Tab(control, c.Tab)), c.State) << c.Tab;
    // Below the caption, where the tab grows towards the page and the sheet does not cover it.
    const int x = (normal.Left + normal.Right) / 2;
    EXPECT_EQ(At(shot, x, full.Top + 1), rgb(kHeaderBand)) << c.Tab;
    EXPECT_EQ(At(shot, x, std::min(full.Bottom, page.Top) - 1), rgb(kHeaderStates[c.State])) << c.Tab;
    EXPECT_TRUE(holds(shot, normal, c.Text)) << c.Tab;
    for (TColor other : {kTextNormal, kTextSelected, kTextHot, kTextDisabled, clBtnHighlight, clBtnShadow})
      if (other != c.Text) {
        EXPECT_FALSE(holds(shot, normal, other)) << c.Tab;
      }
  }
  form->Free();
}

// The selected tab is painted first and its neighbours along the row do not draw over it; the rows
// are painted from the page outwards, so a row's tabs cover the outer row's where they grow into it.
TEST_F(SkinTabPainterTest, TheSelectedTabAndTheRowsNearThePageStayOnTop) {
  TForm* form = NewForm(300, 300);
  TkxPageControl* control =
      NewControl(form, 0, 0, 140, 250, tpTop, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven"});
  control->SetMultiLine(true);
  control->SetActivePageIndex(1);
  form->Show();
  Pump();
  TkxCustomTabControlViewInfo* info = control->GetViewInfo();
  ASSERT_GE(info->FRowCount, 3);
  auto shot = Shot(control);
  TkxTabViewInfo* main = Tab(control, 1);
  const TRect full = main->GetFullRect();
  const TRect normal = main->GetNormalRect();
  EXPECT_EQ(At(shot, full.Left + 2, normal.Top + 1), rgb(kHeaderStates[esPressed]));
  EXPECT_EQ(At(shot, full.Right - 3, normal.Top + 1), rgb(kHeaderStates[esPressed]));
  // A tab of the row next to the page side of row 0, and the row-0 tab over it.
  int checked = 0;
  for (int i = 0; i < control->GetTabCount(); ++i) {
    TkxTabViewInfo* inner = Tab(control, i);
    if (inner->IsMainTab() || inner->FVisibleRow != 1) continue;
    const TRect r = inner->GetNormalRect();
    const int x = r.Left + 3;
    for (int j = 0; j < control->GetTabCount(); ++j) {
      TkxTabViewInfo* outer = Tab(control, j);
      const TRect o = outer->GetFullRect();
      if (outer->FVisibleRow != 0 || outer->IsMainTab() || x < o.Left || x >= o.Right) continue;
      ASSERT_GT(o.Bottom, r.Top + 1) << "the outer tab grows into the inner row";
      EXPECT_EQ(At(shot, x, r.Top), rgb(kHeaderBand)) << "tab " << i;
      EXPECT_EQ(At(shot, x, r.Top + 1), rgb(kHeaderBand)) << "tab " << i;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  form->Free();
}

// Horizontal rows draw the arrows with images 1 and 2, vertical ones with 2 and 1; the go button
// takes image 3 and the close button 0; each in its button's state.
TEST_F(SkinTabPainterTest, NavigatorButtonsDrawTheirImagesInTheirStates) {
  struct ButtonCase {
    TkxPCNavigatorButton Button;
    int Image;
  };
  const auto state_of = [](TkxPCNavigatorButtonState AState) {
    return AState == nbsHotTrack   ? esHot
           : AState == nbsPressed  ? esPressed
           : AState == nbsDisabled ? esDisabled
                                   : esNormal;
  };
  TForm* form = NewForm(400, 300);
  for (TkxTabPosition position : {tpTop, tpLeft}) {
    const bool vertical = position == tpLeft;
    TkxPageControl* control = NewControl(form, 0, 0, vertical ? 90 : 250, vertical ? 160 : 60, position,
                                         {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"});
    control->SetOptions({pcoCloseButton, pcoGoDialog});
    control->GetProperties()->GetCustomButtons()->GetButtons()->Add();
    form->Show();
    Pump();
    TkxCustomTabControlViewInfo* info = control->GetViewInfo();
    const ButtonCase cases[] = {
        {nbTopLeft, vertical ? 2 : 1},
        {nbBottomRight, vertical ? 1 : 2},
        {nbGoDialog, 3},
        {nbClose, 0},
    };
    // Every state shows: one arrow disabled at the row's end, the go button hot under the mouse,
    // then close held down.
    std::unique_ptr<kx::gdi::Surface> shot;
    const auto check = [&](TkxPCNavigatorButton AExpected, TkxPCNavigatorButtonState AState) {
      EXPECT_EQ(info->GetNavigatorButtonInfo(AExpected)->GetState(), AState) << int(position);
      EXPECT_NE(info->GetNavigatorButtonInfo(nbTopLeft)->GetState(),
                info->GetNavigatorButtonInfo(nbBottomRight)->GetState());
      shot = Shot(control);
      for (const ButtonCase& c : cases) {
        TkxPCNavigatorButtonViewInfo* button = info->GetNavigatorButtonInfo(c.Button);
        ASSERT_NE(button, nullptr);
        const TPoint p = button->FBounds.CenterPoint();
        EXPECT_EQ(At(shot, p.X, p.Y), rgb(button_color(c.Image, state_of(button->GetState()))))
            << "position " << int(position) << ", button " << int(c.Button);
      }
    };
    MouseTo(control, info->GetNavigatorButtonInfo(nbGoDialog)->FBounds.CenterPoint());
    check(nbGoDialog, nbsHotTrack);
    MouseTo(control, info->GetNavigatorButtonInfo(nbClose)->FBounds.CenterPoint());
    MouseButton(true);
    check(nbClose, nbsPressed);
    // Let go off the button: nothing closes.
    MouseTo(control, TPoint(-30, -30));
    MouseButton(false);
    ASSERT_EQ(control->GetPageCount(), 6);
    // The application's button is the skin's tab button.
    for (int i = 0; i < info->GetNavigatorButtonCount(); ++i)
      if (auto* button = dynamic_cast<TkxPCHeaderButtonViewInfo*>(info->GetNavigatorButtonInfos(i))) {
        const TPoint p = button->FBounds.CenterPoint();
        EXPECT_EQ(At(shot, p.X, p.Y), rgb(Info(control).PageControlButton->GetColor())) << int(position);
      }
    // The up arrow comes first.
    if (vertical) {
      EXPECT_LT(info->GetNavigatorButtonInfo(nbTopLeft)->FBounds.Top,
                info->GetNavigatorButtonInfo(nbBottomRight)->FBounds.Top);
    }
    control->Free();
  }
  form->Free();
}

TEST_F(SkinTabPainterTest, HiddenTabsShowTheGroupFrameOrTheFormContent) {
  TForm* form = NewForm(400, 300);
  for (bool showFrame : {true, false}) {
    TkxPageControl* control = NewControl(form, 0, 0, 100, 80, tpTop, {u"One"});
    control->SetHideTabs(true);
    control->SetShowFrame(showFrame);
    form->Show();
    Pump();
    TqxSkinElement* expected = showFrame ? Info(control).GroupBoxElements[4] : Info(control).FormContent;
    EXPECT_EQ(Painter(control)->GetFrameElement(), expected);
    auto shot = Shot(control);
    EXPECT_EQ(At(shot, 50, 40), rgb(expected->GetColor())) << showFrame;
    EXPECT_EQ(At(shot, 0, 0), rgb(expected->GetBorders()->GetLeft()->GetColor())) << showFrame;
    control->Free();
  }
  form->Free();
}

// Through a header of clear body, the pane shows where the control shows it: the pane's lines run on
// unbroken through the selected tab at every position.
TEST_F(SkinTabPainterTest, AClearHeaderShowsThePaneBehindIt) {
  TForm* form = NewForm(400, 300);
  for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
    TkxPageControl* control = NewControl(form, 0, 0, 300, 200, position, {u"One", u"Two"});
    form->Show();
    Pump();
    skins_draw_test::paint_texture(
        Info(control).PageControlHeader->GetImage(), 40, 10,
        [](int x, int y) -> DWORD { return y < 2 ? skins_draw_test::opaque(kHeaderStates[x / 10]) : 0; });
    ASSERT_TRUE(Painter(control)->IsHeaderAlphaUsed());
    control->Invalidate();
    Pump();
    auto shot = Shot(control);
    const TRect full = Tab(control, 0)->GetFullRect();
    const TRect frame = Painter(control)->GetFrameRect();
    const TPoint mid = full.CenterPoint();
    for (int d = 0; d < 3; ++d) {
      TPoint in, out;
      switch (position) {
      case tpTop:
        in = {mid.X, frame.Top + d}, out = {280, frame.Top + d};
        break;
      case tpBottom:
        in = {mid.X, frame.Bottom - 1 - d}, out = {280, frame.Bottom - 1 - d};
        break;
      case tpLeft:
        in = {frame.Left + d, mid.Y}, out = {frame.Left + d, 180};
        break;
      default:
        in = {frame.Right - 1 - d, mid.Y}, out = {frame.Right - 1 - d, 180};
      }
      ASSERT_TRUE(full.Contains(in)) << int(position);
      EXPECT_EQ(At(shot, in.X, in.Y), At(shot, out.X, out.Y)) << "position " << int(position) << ", " << d;
    }
    control->Free();
  }
  form->Free();
}

// A pane of one image is drawn from its cache, which does not see a change of the element; one with
// a gradient is drawn anew. The sheet draws its part of the pane directly.
TEST_F(SkinTabPainterTest, ThePaneIsDrawnFromItsCacheUnlessItHasAGradient) {
  TForm* form = NewForm(400, 300);
  TkxPageControl* control = NewControl(form, 0, 0, 300, 200, tpTop, {u"One", u"Two"});
  form->Show();
  Pump();
  TqxSkinElement* pane = Info(control).PageControlPane;
  const TColor before = pane->GetColor();
  const TRect frame = Painter(control)->GetFrameRect();
  const TPoint margin{150, frame.Bottom - 3}, sheet{150, 100};
  auto repaint = [&] {
    control->Invalidate();
    control->GetPages(0)->Invalidate();
    Pump();
    return Shot(control);
  };
  auto shot = repaint();
  EXPECT_EQ(At(shot, margin.X, margin.Y), rgb(before));
  pane->SetColor(clLime);
  shot = repaint();
  EXPECT_EQ(At(shot, margin.X, margin.Y), rgb(before)) << "from the cache";
  EXPECT_EQ(At(shot, sheet.X, sheet.Y), rgb(clLime)) << "the sheet draws directly";
  // The page's own background, where a sheet does not paint natively, is the pane too.
  kx::graphics_test::CanvasBitmap page(300, 200, clWhite);
  Painter(control)->PaintPageBackground(page.Canvas);
  EXPECT_EQ(page.At(sheet.X, sheet.Y), static_cast<COLORREF>(ColorToRGB(clLime)));
  pane->GetImage()->SetGradientBeginColor(clRed);
  pane->GetImage()->SetGradientEndColor(clRed);
  shot = repaint();
  EXPECT_EQ(At(shot, margin.X, margin.Y), rgb(clRed)) << "drawn directly";
  form->Free();
}

// Clear panes and buttons show the parent's picture, not the control's colour.
TEST_F(SkinTabPainterTest, ClearPanesAndButtonsShowTheParent) {
  TForm* form = NewForm(400, 300);
  form->SetColor(clYellow);
  TkxPageControl* control =
      NewControl(form, 0, 0, 250, 150, tpTop, {u"One", u"Two", u"Three", u"Four", u"Five", u"Six"});
  control->SetColor(clTeal);
  control->SetOptions({pcoCloseButton});
  TqxSkinElement* pane = Info(control).PageControlPane;
  pane->SetColor(clNone);
  pane->GetBorders()->ResetToDefaults();
  skins_draw_test::paint_texture(Info(control).PageControlButtonHorz->GetImage(), 16 * kButtonCell,
                                 kButtonCell, [](int, int) -> DWORD { return 0; });
  form->Show();
  Pump();
  auto shot = Shot(control);
  const TRect frame = Painter(control)->GetFrameRect();
  EXPECT_EQ(At(shot, 125, frame.Bottom - 3), rgb(clYellow)) << "the pane";
  const TPoint p = control->GetViewInfo()->GetNavigatorButtonInfo(nbClose)->FBounds.CenterPoint();
  EXPECT_EQ(At(shot, p.X, p.Y), rgb(clYellow)) << "a button";
  form->Free();
}

// Controls too small for a tab, and tabs squeezed to nothing, paint within the control and leave
// the canvas as they found it.
TEST_F(SkinTabPainterTest, TinyControlsPaintInsideThemselves) {
  const TSize sizes[] = {{1, 1}, {6, 6}, {12, 40}, {40, 12}, {14, 200}, {200, 14}};
  TForm* form = NewForm(400, 300);
  for (TkxTabPosition position : {tpTop, tpBottom, tpLeft, tpRight})
    for (const TSize& size : sizes)
      for (bool multiLine : {false, true}) {
        TkxPageControl* control =
            NewControl(form, 0, 0, size.cx, size.cy, position, {u"One", u"Two", u"Three"});
        control->SetMultiLine(multiLine);
        control->SetOptions({pcoCloseButton, pcoGoDialog});
        form->Show();
        Pump();
        ASSERT_NE(Painter(control), nullptr);
        EXPECT_EQ(pc_test::PaintsInsideAndLeavesNothing(control), "")
            << "position " << int(position) << ", " << size.cx << " by " << size.cy
            << (multiLine ? ", multi-line" : "");
        control->Free();
      }
  form->Free();
}

} // namespace skin_tab_painter_test
