#include <gtest/gtest.h>

#include "BarTestBars.h"
#include "BarTestSupport.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPopupMenu.h"
#include "platform/win/clock.h"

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

// The arrow part of a split button opens its menu and never clicks; the body clicks, and a
// checked button is down before its click runs.
TEST_F(BarButtonControlTest, OnlyTheBodyOfASplitButtonClicks) {
  TCountingBar* bar = NewBar(bkBarControl);
  TqxBarButton* button = AddButton<TqxBarButton>(bar, bsCheckedDropDown);
  TqxBarButtonControl* control = ControlOf(button);
  control->UpdateParts();
  ASSERT_EQ(control->GetParts().size(), 2u);
  int clicks = 0;
  bool down_in_click = false;
  button->SetOnClick([&](TObject*) {
    ++clicks;
    down_in_click = button->GetDown();
  });
  control->SetHotPartIndex(1);
  control->PerformClick(true);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->GetDown());
  control = ControlOf(button);
  control->SetHotPartIndex(0);
  control->PerformClick(true);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(down_in_click);
  bar->Free();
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

} // namespace
