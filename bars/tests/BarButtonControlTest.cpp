#include <gtest/gtest.h>

#include "BarTestBars.h"
#include "BarTestSupport.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterFading.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubMenuControl.h"
#include "foundation/qxFading.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"

namespace {

// A bar that counts how often it lays itself out again, as a drop-down menu or as a toolbar.
class TCountingBar : public TTestLayoutBar {
public:
  TCountingBar(TComponent* AOwner, TqxBarKind AKind) : TTestLayoutBar(AOwner, false), FKind(AKind) {}
  TqxBarKind Kind() override { return FKind; }
  TqxBarPaintType GetPaintType() override { return FKind == bkSubMenu ? ptMenu : ptHorz; }
  void RepaintBar() override {
    ++Relayouts;
    TTestLayoutBar::RepaintBar();
  }
  int Relayouts = 0;

private:
  TqxBarKind FKind;
};

class BarButtonControlTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Pump();
  }
  TCountingBar* NewBar(TqxBarKind AKind) {
    auto* owner = NewObject<TTestLinksOwner>(Form, Manager, AKind != bkSubMenu);
    auto* bar = NewObject<TCountingBar>(Manager, AKind);
    owner->Links->SetBarControl(bar);
    bar->SetItemLinks(owner->Links.get());
    bar->SetBounds(0, 0, 300, 40);
    bar->SetParent(Form);
    bar->SetVisible(true);
    bar->HandleNeeded();
    return bar;
  }
  template <class TItem> TItem* AddButton(TCustomqxBarControl* ABar, TqxBarButtonStyle AStyle = bsDefault) {
    auto* item = static_cast<TItem*>(Manager->AddItem(TItem::StaticClass()));
    item->SetCaption(u"Button");
    item->SetButtonStyle(AStyle);
    ABar->GetItemLinks()->Add(item);
    ABar->UpdateBar(false);
    return item;
  }
  static TqxBarButtonControl* ControlOf(TqxBarItem* AItem) {
    return static_cast<TqxBarButtonControl*>(AItem->GetLink(0)->GetControl());
  }
  // A drop-down button with a menu to open.
  TqxBarButton* AddDropDownButton(TCustomqxBarControl* ABar) {
    TqxBarButton* button = AddButton<TqxBarButton>(ABar, bsDropDown);
    button->SetDropDownMenu(NewObject<TqxBarPopupMenu>(Form));
    ABar->UpdateBar(true);
    return button;
  }

  TqxBarManager* Manager = nullptr;
};

TEST_F(BarButtonControlTest, ALargeButtonLaysItsGlyphOverOrBesideItsCaption) {
  TCountingBar* bar = NewBar(bkBarControl);
  auto* item = AddButton<TqxBarLargeButton>(bar);
  auto* control = ControlOf(item);
  ASSERT_TRUE(control->InheritsFrom(TqxBarLargeButtonControl::StaticClass()));
  const int text_height = control->TextHeight();
  const int text_width = control->TextWidth(u"Button");
  EXPECT_EQ(control->CalcHeight(), 20 + text_height + 7) << "glTop: the 20-pixel image over the text";
  EXPECT_EQ(control->CalcWidth(), std::max(20, text_width + 6) + 10);
  item->SetGlyphLayout(glLeft);
  EXPECT_EQ(control->CalcHeight(), std::max(20, text_height) + 6);
  EXPECT_EQ(control->CalcWidth(), 20 + text_width + 6 + 10);
  bar->Free();
}

// At the default view level a button with a glyph shows what its paint style asks for: a
// caption-only style leaves the glyph out, on a toolbar and in a menu.
TEST_F(BarButtonControlTest, AButtonWithAGlyphShowsItOnlyWhereItsPaintStyleAsks) {
  TBitmap glyph(16, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  struct Case {
    TqxBarPaintStyle Style;
    TqxBarItemControlViewStructure Toolbar, Menu;
  };
  const Case cases[] = {
      {psStandard, {cpIcon}, {cpIcon, cpText}},
      {psCaption, {cpText}, {cpText}},
      {psCaptionInMenu, {cpIcon}, {cpText}},
      {psCaptionGlyph, {cpIcon, cpText}, {cpIcon, cpText}},
  };
  TCountingBar* toolbar = NewBar(bkBarControl);
  TCountingBar* menu = NewBar(bkSubMenu);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "paint style " << c.Style);
    for (TCountingBar* bar : {toolbar, menu}) {
      auto* item = AddButton<TqxBarButton>(bar);
      item->SetGlyph(&glyph);
      item->SetPaintStyle(c.Style);
      bar->UpdateBar(true);
      EXPECT_EQ(ControlOf(item)->GetViewStructure(), bar == toolbar ? c.Toolbar : c.Menu)
          << (bar == toolbar ? "on the toolbar" : "in the menu");
      item->Free();
    }
  }
  toolbar->Free();
  menu->Free();
}

TEST_F(BarButtonControlTest, ALargeButtonOfFixedSizeRepaintsOnlyItselfWhenItsImageChanges) {
  TCountingBar* bar = NewBar(bkBarControl);
  auto* item = AddButton<TqxBarLargeButton>(bar);
  bar->Relayouts = 0;
  ControlOf(item)->LargeImageChanged();
  EXPECT_EQ(bar->Relayouts, 1) << "its size may change";
  item->SetWidth(60);
  item->SetHeight(50);
  bar->Relayouts = 0;
  ControlOf(item)->LargeImageChanged();
  EXPECT_EQ(bar->Relayouts, 0);
  bar->Free();
}

// At the large size a hot button shows its hot glyph before its large one, a button at rest the
// other way round; either stands in for the other.
TEST_F(BarButtonControlTest, ALargeButtonShowsItsHotGlyphWhileHot) {
  TCountingBar* bar = NewBar(bkBarControl);
  auto* item = AddButton<TqxBarLargeButton>(bar);
  TBitmap empty, large, hot;
  large.SetSize(32, 32);
  hot.SetSize(24, 24);
  enum Shown { None, Large, Hot };
  struct Case {
    bool HasLarge;
    bool HasHot;
    bool AskHot;
    Shown Expected;
  };
  for (const Case c : {Case{true, true, true, Hot}, Case{true, true, false, Large}, Case{false, true, false, Hot},
                       Case{true, false, true, Large}, Case{false, false, true, None}}) {
    SCOPED_TRACE(testing::Message() << c.HasLarge << c.HasHot << c.AskHot);
    item->SetLargeGlyph(c.HasLarge ? &large : &empty);
    item->SetHotGlyph(c.HasHot ? &hot : &empty);
    int index = 0;
    TCustomImageList* images = nullptr;
    TBitmap* glyph = nullptr;
    const bool found = ControlOf(item)->GetImageInfo(cvsLarge, c.AskHot, index, images, glyph);
    EXPECT_EQ(found, c.Expected != None);
    EXPECT_EQ(glyph, c.Expected == Large ? item->GetLargeGlyph() : c.Expected == Hot ? item->GetHotGlyph() : nullptr);
  }
  bar->Free();
}

// The arrow part of a split button opens its menu and never clicks; the body clicks, and a
// checked button is down before its click runs.
TEST_F(BarButtonControlTest, OnlyTheBodyOfASplitButtonClicks) {
  Manager->GetBuiltInDockControl(dsTop)->SetHeight(40);
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetShowMark(false);
  auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
  button->SetCaption(u"Split");
  button->SetButtonStyle(bsCheckedDropDown);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->GetItemLinks()->Add(Manager->AddItem(TqxBarButton::StaticClass()));
  button->SetDropDownMenu(menu);
  bar->GetItemLinks()->Add(button);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  int clicks = 0;
  bool down_in_click = false;
  button->SetOnClick([&](TObject*) {
    ++clicks;
    down_in_click = button->GetDown();
  });
  auto click_part = [&](std::size_t APart) {
    TqxBarButtonControl* control = ControlOf(button);
    ASSERT_EQ(control->GetParts().size(), 2u);
    const TRect r = control->GetParts()[APart];
    const TPoint p =
        bar->GetControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  };
  click_part(1);
  EXPECT_EQ(clicks, 0) << "the arrow opens the menu only";
  EXPECT_FALSE(button->GetDown());
  TCustomqxBarControl* open = menu->GetItemLinks()->GetBarControl();
  ASSERT_TRUE(open != nullptr && IsWindowVisible(open->GetHandle())) << "the arrow opened the menu";
  kx::win::InjectKey(VK_ESCAPE, true);
  kx::win::InjectKey(VK_ESCAPE, false);
  Pump();
  click_part(0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(down_in_click) << "a checked body goes down before its click";
  EXPECT_TRUE(button->GetDown());
}

// A mouse click counts on the button's own part only: not on a drop-down's arrow, nor with the
// mouse off the button. A click from the keyboard always counts.
TEST_F(BarButtonControlTest, AMouseClickCountsOnlyOnTheButtonsOwnPart) {
  struct Case {
    TqxBarButtonStyle Style;
    int HotPart;
    bool ByMouse;
    int Clicks;
  } cases[] = {{bsDefault, 0, true, 1},      {bsDefault, -1, true, 0},  {bsDefault, 100, true, 0},
               {bsDefault, -1, false, 1},    {bsDropDown, 0, true, 1},  {bsDropDown, 1, true, 0},
               {bsDropDown, -1, true, 0},    {bsDropDown, 1, false, 1}, {bsChecked, -1, true, 0}};
  for (const Case& c : cases) {
    TCountingBar* bar = NewBar(bkBarControl);
    TqxBarButton* button = AddButton<TqxBarButton>(bar, c.Style);
    int clicks = 0;
    button->SetOnClick([&](TObject*) { ++clicks; });
    TqxBarButtonControl* control = ControlOf(button);
    control->SetHotPartIndex(c.HotPart);
    control->PerformClick(c.ByMouse);
    EXPECT_EQ(clicks, c.Clicks) << "style " << c.Style << ", hot part " << c.HotPart
                                << (c.ByMouse ? ", mouse" : ", keyboard");
    EXPECT_EQ(button->GetDown(), c.Style == bsChecked && c.Clicks == 1) << "style " << c.Style;
    bar->Free();
  }
}

TEST_F(BarButtonControlTest, AToolbarOpensADropDownOnlyInMenuModeAndThenAtOnce) {
  TCountingBar* bar = NewBar(bkBarControl);
  TqxBarButton* button = AddDropDownButton(bar);
  TqxBarButtonControl* control = ControlOf(button);
  control->Activate(false, true);
  EXPECT_FALSE(control->GetDroppedDown());
  EXPECT_EQ(TqxBarButtonLikeControl::PendingOpen(), nullptr) << "nothing waits to open";
  bar->SetIsDowned(true);
  control->Activate(false, true);
  EXPECT_TRUE(control->GetDroppedDown());
  bar->Free();
}

// A button drops its menu down from its first link on a shown bar: the menu knows the control that
// opened it, is owned by it only while it opens, and, opened from the keyboard, selects its first
// link.
TEST_F(BarButtonControlTest, AButtonDropsItsMenuDownFromItsFirstLinkOnAShownBar) {
  TCountingBar* hidden = NewBar(bkBarControl);
  TqxBarButton* button = AddDropDownButton(hidden);
  hidden->SetVisible(false);
  TCountingBar* bar = NewBar(bkBarControl);
  bar->GetItemLinks()->Add(button);
  bar->UpdateBar(true);
  TqxBarPopupMenu* dropDown = button->GetDropDownMenu();
  TqxBarItem* first = Manager->AddItem(TqxBarButton::StaticClass());
  dropDown->GetItemLinks()->Add(first);
  dropDown->GetItemLinks()->Add(Manager->AddItem(TqxBarButton::StaticClass()));
  auto* control = static_cast<TqxBarButtonControl*>(button->GetLink(1)->GetControl());

  button->DropDown(false);
  Pump();
  auto* menu = dynamic_cast<TqxBarSubMenuControl*>(dropDown->GetSubMenuControl());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->ParentItemControl(), control);
  EXPECT_EQ(menu->GetParentBar(), bar);
  EXPECT_TRUE(control->GetDroppedDown());
  EXPECT_EQ(bar->GetSelectedControl(), control);
  EXPECT_EQ(menu->GetSelectedLink(), first->GetLink(0));
  EXPECT_EQ(dropDown->GetOwnerItemControl(), nullptr);
  if (auto* closed = static_cast<TqxBarButtonControl*>(button->GetLink(0)->GetControl())) {
    EXPECT_FALSE(closed->GetDroppedDown()) << "the link on the hidden bar stays closed";
  }
  control->Deactivate(true);
  Pump();
  bar->Free();
  hidden->Free();
}

// In a menu the mouse resting on a drop-down entry opens it after 400 ms; moving on to another
// entry before that opens only the other one.
TEST_F(BarButtonControlTest, AMenuEntryOpensAfterThePauseAndOnlyTheLastOneHovered) {
  TCountingBar* menu = NewBar(bkSubMenu);
  TqxBarButton* first = AddDropDownButton(menu);
  TqxBarButton* second = AddDropDownButton(menu);
  ControlOf(first)->Activate(false, true);
  kx::win::AdvanceClock(300);
  Pump();
  ControlOf(second)->Activate(false, true);
  EXPECT_EQ(TqxBarButtonLikeControl::PendingOpen(), ControlOf(second));
  kx::win::AdvanceClock(300);
  Pump();
  EXPECT_FALSE(ControlOf(second)->GetDroppedDown()) << "not yet";
  kx::win::AdvanceClock(100);
  Pump();
  EXPECT_FALSE(ControlOf(first)->GetDroppedDown());
  EXPECT_TRUE(ControlOf(second)->GetDroppedDown());
  EXPECT_EQ(TqxBarButtonLikeControl::PendingOpen(), nullptr);
  menu->Free();
}

// Leaving an open entry closes it after the pause unless the mouse comes back in time.
TEST_F(BarButtonControlTest, AnOpenMenuEntryClosesAfterThePauseUnlessTheMouseComesBack) {
  for (const bool comesBack : {false, true}) {
    SCOPED_TRACE(comesBack ? "comes back" : "stays away");
    TCountingBar* menu = NewBar(bkSubMenu);
    TqxBarButton* button = AddDropDownButton(menu);
    TqxBarButtonControl* control = ControlOf(button);
    control->Activate(true, true);
    ASSERT_TRUE(control->IsDroppedDown());
    control->Deactivate(false);
    EXPECT_EQ(TqxBarButtonLikeControl::PendingClose(), control);
    kx::win::AdvanceClock(300);
    Pump();
    if (comesBack) control->Activate(false, true);
    kx::win::AdvanceClock(200);
    Pump();
    EXPECT_EQ(control->IsDroppedDown(), comesBack);
    EXPECT_EQ(TqxBarButtonLikeControl::PendingClose(), nullptr);
    menu->Free();
    Pump();
  }
}

// A painter that names button states and draws for the fader: it paints the whole rectangle and
// notes what it was asked to draw.
class TFadingPainter : public TqxBarPainter, public IqxBarPainterFadingSupport, public IqxBarPainterButtonState {
  KX_CLASS(TFadingPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
  bool NeedsOpaqueFadingImages() override { return true; }
  void DrawButtonLikeControlForFading(TqxBarItemControlDrawParams* AParams, const TRect& ARect) override {
    Drawn.push_back({AParams->DrawSelected, AParams->HotPartIndex});
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    RECT r = ARect;
    FillRect(AParams->Canvas->GetHandle(), &r, brush);
    DeleteObject(brush);
  }
  void DrawBarMarkForFading(TCustomqxBarControl*, HDC, const TRect&, int) override {}
  int GetButtonState(TqxBarItemControlDrawParams*) override { return State; }
  std::vector<std::pair<bool, int>> Drawn;
  int State = 1;
};
KX_CLASS_INFO(TFadingPainter) {}

// A toolbar that fades its items through a fader of its own.
class TOwnFaderBar : public TCountingBar {
public:
  explicit TOwnFaderBar(TComponent* AOwner) : TCountingBar(AOwner, bkBarControl) {
    Fader.SetState(fasEnabled);
  }
  bool FadingAllowed() override { return true; }
  TqxFader* GetFader() override { return &Fader; }
  TqxFader Fader;
};

// The mouse entering a button fades it in through its bar's fader, which lets go of the control
// when the control goes.
TEST_F(BarButtonControlTest, AButtonFadesThroughItsBarsFader) {
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager, true);
  auto* bar = NewObject<TOwnFaderBar>(Manager);
  owner->Links->SetBarControl(bar);
  bar->SetItemLinks(owner->Links.get());
  bar->SetBounds(0, 0, 300, 40);
  bar->SetParent(Form);
  bar->SetVisible(true);
  auto* painter = NewObject<TFadingPainter>(nullptr);
  painter->State = 2; // hot
  bar->SetPainter(painter);
  AddButton<TqxBarButton>(bar);
  TqxBarButton* button = AddButton<TqxBarButton>(bar);
  TqxBarButtonControl* control = ControlOf(button);
  Pump();
  if (!bar->Fader.IsReady()) GTEST_SKIP() << "no fading on this screen";
  const TRect r = control->GetItemBounds();
  const TPoint on = bar->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  kx::win::InjectMouseMove(POINT{on.X, on.Y});
  Pump();
  EXPECT_TRUE(bar->Fader.Contains(control));
  EXPECT_FALSE(qxFaderInstance()->Contains(control));
  button->Free();
  EXPECT_FALSE(bar->Fader.Contains(control)) << "no element outlives its control";
  bar->Free();
  painter->Free();
}

TEST_F(BarButtonControlTest, APainterThatNamesButtonStatesDecidesTheFadedSelection) {
  TCountingBar* bar = NewBar(bkBarControl);
  auto* painter = NewObject<TFadingPainter>(nullptr);
  bar->SetPainter(painter);
  TqxBarButtonControl* control = ControlOf(AddButton<TqxBarButton>(bar));
  for (const auto& [state, selected] : {std::pair{1, false}, {2, true}, {3, true}, {5, false}, {7, true}}) {
    painter->State = state;
    EXPECT_EQ(control->IsFadingSelected(), selected) << state;
  }
  bar->Free();
  painter->Free();
}

// The fader's pictures show the item rectangle from its corner: not hot, then hot; a menu entry
// makes none.
TEST_F(BarButtonControlTest, FadingPicturesAreDrawnThroughThePainter) {
  for (const TqxBarKind kind : {bkBarControl, bkSubMenu}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TCountingBar* bar = NewBar(kind);
    auto* painter = NewObject<TFadingPainter>(nullptr);
    bar->SetPainter(painter);
    AddButton<TqxBarButton>(bar);
    TqxBarButton* button = AddButton<TqxBarButton>(bar);
    TqxBarButtonControl* control = ControlOf(button);
    control->SetHotPartIndex(0);
    control->FillDrawParams(true);
    TBitmap* fadeOut = nullptr;
    TBitmap* fadeIn = nullptr;
    control->MakeFadingImages(fadeOut, fadeIn);
    if (kind == bkSubMenu) {
      EXPECT_EQ(fadeOut, nullptr);
      EXPECT_EQ(fadeIn, nullptr);
    } else {
      ASSERT_NE(fadeOut, nullptr);
      ASSERT_NE(fadeIn, nullptr);
      const TRect r = control->GetItemBounds();
      ASSERT_GT(r.Left, 0) << "the second button stands away from the corner";
      EXPECT_EQ(painter->Drawn, (std::vector<std::pair<bool, int>>{{false, -1}, {true, 0}}));
      for (TBitmap* picture : {fadeOut, fadeIn}) {
        EXPECT_EQ(picture->GetWidth(), r.Width());
        EXPECT_EQ(picture->GetHeight(), r.Height());
        HDC dc = picture->GetCanvas()->GetHandle();
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, r.Width() - 1, r.Height() - 1), RGB(255, 0, 0));
      }
      EXPECT_EQ(control->GetDrawParams()->HotPartIndex, 0) << "the control's own values come back";
    }
    delete fadeOut;
    delete fadeIn;
    bar->Free();
    painter->Free();
  }
}

} // namespace
