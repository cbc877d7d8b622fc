#include <gtest/gtest.h>

#include "BarTestBars.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterFading.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBars.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxFading.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"

namespace {

class BarButtonControlTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Pump();
  }
  template <class TItem> TItem* NewItem() {
    auto* item = static_cast<TItem*>(Manager->AddItem(TItem::StaticClass()));
    item->SetCaption(u"Button");
    return item;
  }
  TqxBarSubItem* NewSubItem() {
    TqxBarSubItem* item = Manager->AddSubItem();
    item->SetCaption(u"File");
    return item;
  }
  // The menu of the sub-item's first link, opened by a posted click.
  static TCustomqxBarControl* OpenMenu(TqxBarSubItem* AItem) {
    ClickAt(CenterOf(AItem->GetLink(0)));
    return AItem->GetItemLinks()->GetBarControl();
  }
  static TqxBarButtonControl* ControlOf(TqxBarItem* AItem) {
    return static_cast<TqxBarButtonControl*>(AItem->GetLink(0)->GetControl());
  }

  TqxBarButton* NewButton(const char16_t* ACaption, TqxBarButtonStyle AStyle = bsDefault,
                          bool AWithMenu = false) {
    auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
    button->SetCaption(ACaption);
    button->SetButtonStyle(AStyle);
    if (AWithMenu) {
      auto* menu = NewObject<TqxBarPopupMenu>(Form);
      menu->GetItemLinks()->Add(NewButton(u"Entry"));
      button->SetDropDownMenu(menu);
    }
    return button;
  }
  // A shown toolbar of the manager in the top dock, holding the items.
  TqxBar* NewToolbar(std::initializer_list<TqxBarItem*> AItems) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    for (TqxBarItem* item : AItems) bar->GetItemLinks()->Add(item);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  // On the screen, the middle of the part of the item's first link.
  static TPoint PartCenter(TqxBarItem* AItem, std::size_t APart) {
    TqxBarButtonControl* control = ControlOf(AItem);
    EXPECT_LT(APart, control->GetParts().size());
    const TRect r = control->GetParts()[APart];
    return control->GetParent()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  static void ClickAt(TPoint APoint) {
    MoveTo(APoint);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }

  TqxBarManager* Manager = nullptr;
};

TEST_F(BarButtonControlTest, ALargeButtonLaysItsGlyphOverOrBesideItsCaption) {
  auto* item = NewItem<TqxBarLargeButton>();
  NewToolbar({item});
  auto* control = ControlOf(item);
  ASSERT_TRUE(control->InheritsFrom(TqxBarLargeButtonControl::StaticClass()));
  const int text_height = control->TextHeight();
  const int text_width = control->TextWidth(u"Button");
  EXPECT_EQ(control->CalcHeight(), 20 + text_height + 7) << "glTop: the 20-pixel image over the text";
  EXPECT_EQ(control->CalcWidth(), std::max(20, text_width + 6) + 10);
  item->SetGlyphLayout(glLeft);
  Pump();
  control = ControlOf(item);
  EXPECT_EQ(control->CalcHeight(), std::max(20, text_height) + 6);
  EXPECT_EQ(control->CalcWidth(), 20 + text_width + 6 + 10);
  EXPECT_EQ(item->GetLink(0)->GetItemRect().Width(), control->CalcWidth()) << "the toolbar lays it out so";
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
  TqxBarSubItem* file = NewSubItem();
  TqxBar* bar = NewToolbar({file});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "paint style " << c.Style);
    for (const bool inMenu : {false, true}) {
      TqxBarButton* item = NewButton(u"Button");
      item->SetGlyph(&glyph);
      item->SetPaintStyle(c.Style);
      (inMenu ? file->GetItemLinks() : bar->GetItemLinks())->Add(item);
      Pump();
      if (inMenu) {
        // Past the double-click time since the last click on the title.
        kx::win::AdvanceClock(1000);
        ASSERT_NE(OpenMenu(file), nullptr);
      }
      EXPECT_EQ(ControlOf(item)->GetViewStructure(), inMenu ? c.Menu : c.Toolbar)
          << (inMenu ? "in the menu" : "on the toolbar");
      Keys({VK_ESCAPE, VK_ESCAPE});
      item->Free();
      Pump();
    }
  }
}

// A new large image lays the toolbar out again (its controls made anew), as the button's size may
// change; a button of fixed size only repaints itself.
TEST_F(BarButtonControlTest, ALargeButtonOfFixedSizeRepaintsOnlyItselfWhenItsImageChanges) {
  auto* item = NewItem<TqxBarLargeButton>();
  TqxBarButton* before = NewButton(u"Before");
  NewToolbar({before, item});
  TBitmap first(32, 32), second(32, 32);
  // Whether the change laid the bar out again.
  auto relaidOut = [&](TBitmap* AGlyph) {
    TkxObjectLink* neighbour = kxNewObjectLink(ControlOf(before));
    item->SetLargeGlyph(AGlyph);
    Pump();
    const bool remade = neighbour->Ref == nullptr;
    kxFreeObjectLink(neighbour);
    return remade;
  };
  EXPECT_TRUE(relaidOut(&first)) << "its size may change";
  item->SetWidth(60);
  item->SetHeight(50);
  Pump();
  EXPECT_FALSE(relaidOut(&second));
}

// At the large size a hot button shows its hot glyph before its large one, a button at rest the
// other way round; either stands in for the other.
TEST_F(BarButtonControlTest, ALargeButtonShowsItsHotGlyphWhileHot) {
  auto* item = NewItem<TqxBarLargeButton>();
  NewToolbar({item});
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
// mouse released off the button. A click from the keyboard always counts.
TEST_F(BarButtonControlTest, AMouseClickCountsOnlyOnTheButtonsOwnPart) {
  enum How { Body, Arrow, ReleasedOff, Keyboard };
  struct Case {
    TqxBarButtonStyle Style;
    How Way;
    int Clicks;
  } cases[] = {{bsDefault, Body, 1},      {bsDefault, ReleasedOff, 0}, {bsDefault, Keyboard, 1},
               {bsDropDown, Body, 1},     {bsDropDown, Arrow, 0},      {bsDropDown, ReleasedOff, 0},
               {bsDropDown, Keyboard, 1}, {bsChecked, ReleasedOff, 0}, {bsChecked, Body, 1}};
  Manager->SetUseF10ForMenu(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.Style << ", way " << c.Way);
    TqxBarButton* button = NewButton(u"Button", c.Style);
    TqxBar* bar = NewToolbar({button});
    // F10 reaches the main menu only.
    bar->SetIsMainMenu(true);
    Pump();
    int clicks = 0;
    button->SetOnClick([&](TObject*) { ++clicks; });
    if (c.Way == Keyboard) {
      Keys({VK_F10});
      ASSERT_EQ(bar->GetControl()->GetSelectedControl(), ControlOf(button));
      Keys({VK_RETURN});
    } else if (c.Way == ReleasedOff) {
      MoveTo(PartCenter(button, 0));
      kx::win::InjectMouseButton(VK_LBUTTON, true);
      Pump();
      MoveTo(Form->ClientToScreen(TPoint(200, 200)));
      kx::win::InjectMouseButton(VK_LBUTTON, false);
      Pump();
    } else {
      ClickAt(PartCenter(button, c.Way == Arrow ? 1 : 0));
    }
    EXPECT_EQ(clicks, c.Clicks);
    EXPECT_EQ(button->GetDown(), c.Style == bsChecked && c.Clicks == 1);
    Keys({VK_ESCAPE});
    Keys({VK_ESCAPE});
    bar->Free();
    button->Free();
    Pump();
  }
}

// Outside menu mode the mouse over a drop-down button of a toolbar opens nothing, not even later;
// once a menu of the bar is open it opens at once, and the other menu closes.
TEST_F(BarButtonControlTest, AToolbarOpensADropDownOnlyInMenuModeAndThenAtOnce) {
  TqxBarSubItem* file = Manager->AddSubItem();
  file->SetCaption(u"File");
  file->GetItemLinks()->Add(NewButton(u"Open"));
  TqxBarButton* button = NewButton(u"Drop", bsDropDown, true);
  NewToolbar({file, button});
  TqxBarButtonControl* control = ControlOf(button);
  MoveTo(PartCenter(button, 0));
  EXPECT_EQ(TqxBarButtonLikeControl::PendingOpen(), nullptr) << "nothing waits to open";
  kx::win::AdvanceClock(1000);
  Pump();
  EXPECT_FALSE(control->GetDroppedDown());

  ClickAt(CenterOf(file->GetLink(0)));
  ASSERT_NE(file->GetItemLinks()->GetBarControl(), nullptr) << "the click opened the menu";
  MoveTo(PartCenter(button, 0));
  EXPECT_TRUE(control->GetDroppedDown());
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
  Keys({VK_ESCAPE});
}

// A button drops its menu down from its first link on a shown bar: the menu knows the control that
// opened it, is owned by it only while it opens, and, opened from the keyboard, selects its first
// link.
TEST_F(BarButtonControlTest, AButtonDropsItsMenuDownFromItsFirstLinkOnAShownBar) {
  TqxBarButton* button = NewButton(u"Drop", bsDropDown, true);
  TqxBar* hidden = NewToolbar({button});
  hidden->SetVisible(false);
  TqxBar* shown = NewToolbar({button});
  TqxBarPopupMenu* dropDown = button->GetDropDownMenu();
  TqxBarItem* first = dropDown->GetItemLinks()->LinkAt(0)->GetItem();
  dropDown->GetItemLinks()->Add(NewButton(u"Second"));
  ASSERT_EQ(button->GetLinkCount(), 2);
  auto* control = static_cast<TqxBarButtonControl*>(button->GetLink(1)->GetControl());
  ASSERT_NE(control, nullptr);

  button->DropDown(false);
  Pump();
  auto* menu = dynamic_cast<TqxBarSubMenuControl*>(dropDown->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_EQ(menu->ParentItemControl(), control);
  EXPECT_EQ(menu->GetParentBar(), shown->GetControl());
  EXPECT_TRUE(control->GetDroppedDown());
  EXPECT_EQ(shown->GetControl()->GetSelectedControl(), control);
  EXPECT_EQ(menu->GetSelectedLink(), first->GetLink(0));
  EXPECT_EQ(dropDown->GetOwnerItemControl(), nullptr);
  if (auto* closed = static_cast<TqxBarButtonControl*>(button->GetLink(0)->GetControl())) {
    EXPECT_FALSE(closed->GetDroppedDown()) << "the link on the hidden bar stays closed";
  }
  Keys({VK_ESCAPE});
  EXPECT_FALSE(control->GetDroppedDown());
}

// In a menu the mouse resting on a drop-down entry opens it after 400 ms; moving on to another
// entry before that opens only the other one.
TEST_F(BarButtonControlTest, AMenuEntryOpensAfterThePauseAndOnlyTheLastOneHovered) {
  TqxBarSubItem* file = Manager->AddSubItem();
  file->SetCaption(u"File");
  TqxBarButton* first = NewButton(u"First", bsDropDown, true);
  TqxBarButton* second = NewButton(u"Second", bsDropDown, true);
  file->GetItemLinks()->Add(first);
  file->GetItemLinks()->Add(second);
  NewToolbar({file});
  ClickAt(CenterOf(file->GetLink(0)));
  ASSERT_NE(file->GetItemLinks()->GetBarControl(), nullptr);
  MoveTo(CenterOf(first->GetLink(0)));
  kx::win::AdvanceClock(300);
  Pump();
  MoveTo(CenterOf(second->GetLink(0)));
  EXPECT_EQ(TqxBarButtonLikeControl::PendingOpen(), ControlOf(second));
  kx::win::AdvanceClock(300);
  Pump();
  EXPECT_FALSE(ControlOf(second)->GetDroppedDown()) << "not yet";
  kx::win::AdvanceClock(100);
  Pump();
  EXPECT_FALSE(ControlOf(first)->GetDroppedDown());
  EXPECT_TRUE(ControlOf(second)->GetDroppedDown());
  EXPECT_EQ(TqxBarButtonLikeControl::PendingOpen(), nullptr);
  Keys({VK_ESCAPE});
  Keys({VK_ESCAPE});
  Keys({VK_ESCAPE});
}

// Leaving an open entry closes it after the pause unless the mouse comes back in time.
TEST_F(BarButtonControlTest, AnOpenMenuEntryClosesAfterThePauseUnlessTheMouseComesBack) {
  for (const bool comesBack : {false, true}) {
    SCOPED_TRACE(comesBack ? "comes back" : "stays away");
    TqxBarSubItem* file = Manager->AddSubItem();
    file->SetCaption(u"File");
    TqxBarButton* button = NewButton(u"Drop", bsDropDown, true);
    TqxBarButton* other = NewButton(u"Other");
    file->GetItemLinks()->Add(button);
    file->GetItemLinks()->Add(other);
    TqxBar* bar = NewToolbar({file});
    ClickAt(CenterOf(file->GetLink(0)));
    ASSERT_NE(file->GetItemLinks()->GetBarControl(), nullptr);
    MoveTo(CenterOf(button->GetLink(0)));
    kx::win::AdvanceClock(400);
    Pump();
    TqxBarButtonControl* control = ControlOf(button);
    ASSERT_TRUE(control->IsDroppedDown());
    MoveTo(CenterOf(other->GetLink(0)));
    EXPECT_EQ(TqxBarButtonLikeControl::PendingClose(), control);
    kx::win::AdvanceClock(300);
    Pump();
    if (comesBack) MoveTo(CenterOf(button->GetLink(0)));
    kx::win::AdvanceClock(200);
    Pump();
    EXPECT_EQ(control->IsDroppedDown(), comesBack);
    EXPECT_EQ(TqxBarButtonLikeControl::PendingClose(), nullptr);
    Keys({VK_ESCAPE});
    Keys({VK_ESCAPE});
    Keys({VK_ESCAPE});
    bar->Free();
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

// A bar of a program's own that fades its items through a fader of its own (no bar of the
// library has one).
class TOwnFaderBar : public TTestLayoutBar {
public:
  explicit TOwnFaderBar(TComponent* AOwner) : TTestLayoutBar(AOwner, false) { Fader.SetState(fasEnabled); }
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
  bar->GetItemLinks()->Add(NewButton(u"First"));
  TqxBarButton* button = NewButton(u"Second");
  bar->GetItemLinks()->Add(button);
  bar->UpdateBar(false);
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
  TqxBarButton* button = NewButton(u"Button");
  TCustomqxBarControl* bar = NewToolbar({button})->GetControl();
  auto* painter = NewObject<TFadingPainter>(nullptr);
  bar->SetPainter(painter);
  TqxBarButtonControl* control = ControlOf(button);
  for (const auto& [state, selected] : {std::pair{1, false}, {2, true}, {3, true}, {5, false}, {7, true}}) {
    painter->State = state;
    EXPECT_EQ(control->IsFadingSelected(), selected) << state;
  }
  bar->SetPainter(nullptr);
  painter->Free();
}

// The fader's pictures show the item rectangle from its corner: not hot, then hot; a menu entry
// makes none.
TEST_F(BarButtonControlTest, FadingPicturesAreDrawnThroughThePainter) {
  TqxBarSubItem* file = NewSubItem();
  file->GetItemLinks()->Add(NewButton(u"First"));
  TqxBarButton* onToolbar = NewButton(u"Second");
  TqxBarButton* inMenu = NewButton(u"Second");
  file->GetItemLinks()->Add(inMenu);
  TCustomqxBarControl* toolbar = NewToolbar({file, onToolbar})->GetControl();
  TCustomqxBarControl* menu = OpenMenu(file);
  ASSERT_NE(menu, nullptr);
  for (const TqxBarKind kind : {bkBarControl, bkSubMenu}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TCustomqxBarControl* bar = kind == bkSubMenu ? menu : toolbar;
    auto* painter = NewObject<TFadingPainter>(nullptr);
    bar->SetPainter(painter);
    TqxBarButton* button = kind == bkSubMenu ? inMenu : onToolbar;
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
    bar->SetPainter(nullptr);
    painter->Free();
  }
}

} // namespace
