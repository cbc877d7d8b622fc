#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxContainerInnerListBox.h"
#include "editors/kxEditorsUnits.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "editors/tests/TestSupport.h"
#include "platform/win/settings.h"

namespace {

// Keeps where its mouse presses arrived.
class TPressedContainer : public TkxContainer {
  KX_CLASS(TPressedContainer, TkxContainer)
  using TkxContainer::TkxContainer;
  std::vector<TPoint> Presses;
  int Clicks = 0;
  void Click() override {
    ++Clicks;
    inherited::Click();
  }

protected:
  void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override {
    Presses.emplace_back(X, Y);
    inherited::HandleMouseDown(AButton, AShift, X, Y);
  }
};

// The standard painter with a size-grip colour of its own.
class TGripPainter : public TkxCustomLookAndFeelPainter {
  KX_CLASS(TGripPainter, TkxCustomLookAndFeelPainter)
  String LookAndFeelName() override { return u"Standard"; }
  TkxLookAndFeelStyle LookAndFeelStyle() override { return lfsStandard; }
  TColor DefaultSizeGripAreaColor() override { return TColor(0x00FF00); }
};

} // namespace

KX_CLASS_INFO(TPressedContainer) {}
KX_CLASS_INFO(TGripPainter) {}

namespace {

// A list box of twelve fruits in a container on a form, headless display, manual clock.
class InnerListBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    TqxUnitTable units = qxFoundationUnits();
    units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
    units.insert(units.end(), kxEditorsUnits().begin(), kxEditorsUnits().end());
    Units = std::make_unique<TqxUnitsScope>(units);
    kx::win::InjectMouseMove({1900, 1060});
    Form = NewObject<TForm>(Application);
    Form->SetBounds(100, 100, 400, 300);
    Form->Show();
    Container = NewObject<TPressedContainer>(Form);
    Container->SetBounds(20, 20, 150, 100);
    Container->SetParent(Form);
    List = NewObject<TkxCustomInnerListBox>(Container);
    List->SetParent(Container);
    List->SetContainer(Container);
    Container->SetInnerControl(List);
    Container->ShortRefreshContainer(false);
    for (const char16_t* item : {u"apple", u"banana", u"berry", u"cherry", u"date", u"fig", u"grape", u"kiwi",
                                 u"lemon", u"mango", u"\U0001D49C-star", u"plum"})
      List->GetItems()->Add(item);
    Pump();
    List->SetFocus();
    Pump();
  }
  void TearDown() override {
    while (Screen->GetFormCount() > 0) Screen->GetForm(Screen->GetFormCount() - 1)->Free();
    Pump();
    Units.reset();
    kx::win::ResetSystemParameters();
    kx::win::UseRealClock();
  }
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  // A point of the list box's own window.
  POINT At(int X, int Y) {
    POINT p{X, Y};
    ClientToScreen(List->GetHandle(), &p);
    return p;
  }
  void Type(const String& AText) {
    for (char16_t c : AText) PostMessageW(List->GetHandle(), WM_CHAR, c, 1);
    Pump();
  }

  std::unique_ptr<TqxUnitsScope> Units;
  TForm* Form = nullptr;
  TPressedContainer* Container = nullptr;
  TkxCustomInnerListBox* List = nullptr;
};

TEST_F(InnerListBoxTest, TypedLettersSearchTogetherUntilAPauseLongerThanTheDelay) {
  struct Case {
    const char16_t* First;
    unsigned Pause;
    const char16_t* Second;
    int Selected;
  };
  const Case cases[] = {
      {u"b", 100, u"e", 2},  // "be"
      {u"b", 600, u"c", 3},  // "c" alone
      {u"b", 100, u"c", 1},  // "bc" finds nothing: the selection stays
      {u"\U0001D49C", 100, u"-", 10},
  };
  for (const Case& c : cases) {
    kx::win::AdvanceClock(1000);
    List->SetItemIndex(-1);
    Type(c.First);
    kx::win::AdvanceClock(c.Pause);
    Type(c.Second);
    EXPECT_EQ(List->GetItemIndex(), c.Selected) << utf8(c.First) << " " << c.Pause << " " << utf8(c.Second);
  }
}

TEST_F(InnerListBoxTest, BackspaceOnOneCharacterEmptiesTheFilterAndSelectsTheFirstItem) {
  for (const char16_t* letter : {u"c", u"\U0001D49C"}) {
    kx::win::AdvanceClock(1000);
    Type(letter);
    EXPECT_GT(List->GetItemIndex(), 0);
    Type(u"\b");
    EXPECT_EQ(List->GetAutoCompleteFilter(), u"");
    EXPECT_EQ(List->GetItemIndex(), 0);
  }
}

TEST_F(InnerListBoxTest, TheOwnVerticalBarFollowsTheNativeOne) {
  ASSERT_TRUE(kxCanUseOwnScrollBars());
  TkxScrollBar* bar = List->VScrollBar();
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->GetVisible());
  EXPECT_EQ(bar->GetParent(), Container);
  // A click sets the bar to the top index however it was moved meanwhile.
  List->SetTopIndex(4);
  bar->SetPosition(0);
  kx::win::InjectClick(At(5, 5));
  Pump();
  EXPECT_EQ(bar->GetPosition(), List->GetTopIndex());
  EXPECT_EQ(List->GetTopIndex(), 4);
  // With too few items the native bar goes, and the own one with it.
  List->GetItems()->Clear();
  List->GetItems()->Add(u"one");
  Pump();
  EXPECT_FALSE(bar->GetVisible());
}

TEST_F(InnerListBoxTest, TheSquareBetweenTheOwnBarsIsPaintedOnlyWhenBothShow) {
  PaintersManager()->Unregister(u"Standard");
  PaintersManager()->Register(NewPainter<TGripPainter>());
  Container->GetLookAndFeel()->SetKind(lfStandard);
  const COLORREF grip = 0x00FF00;
  for (auto [scrollWidth, painted] : {std::tuple{500, true}, std::tuple{0, false}}) {
    List->SetScrollWidth(scrollWidth);
    Pump();
    ASSERT_TRUE(List->VScrollBar()->GetVisible());
    EXPECT_EQ(List->HScrollBar()->GetVisible(), painted);
    const TRect r = List->CalcSizeGripBounds();
    EXPECT_EQ(!r.IsEmpty(), painted) << scrollWidth;
    if (!painted) continue;
    EXPECT_EQ(r.BottomRight(), TPoint(List->GetWidth(), List->GetHeight()));
    SendMessageW(List->GetHandle(), WM_NCPAINT, 1, 0);
    HDC dc = GetWindowDC(List->GetHandle());
    EXPECT_EQ(GetPixel(dc, r.Left + 1, r.Top + 1), grip);
    ReleaseDC(List->GetHandle(), dc);
  }
}

TEST_F(InnerListBoxTest, AClickReachesTheContainerInItsCoordinates) {
  const int clicks = Container->Clicks;
  SendMessageW(List->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(List->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Pump();
  ASSERT_EQ(Container->Presses.size(), 1u);
  EXPECT_EQ(Container->Presses[0], TPoint(5 + List->GetLeft(), 5 + List->GetTop()));
  EXPECT_NE(List->GetLeft(), 0);
  EXPECT_GT(Container->Clicks, clicks);
  EXPECT_EQ(List->GetItemIndex(), 0);
}

} // namespace
