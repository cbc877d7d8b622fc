/*
 * Drives a list box that sits inside a container on a form and checks that the two act as one
 * control. The fixture builds form, container and list and links the last two both ways; the tests
 * then send messages or inject input, pump the queue and compare the list, its own scroll bars,
 * the container's records or painted pixels. Incremental search depends on time, so its tests step
 * a manual clock. The helper classes record presses and clicks, colour the size grip recognisably
 * and suppress the focus rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxContainerInnerListBox.h"
#include "editors/kxEditorsUnits.h"
#include "editors/tests/TestSupport.h"
#include "platform/display/headless.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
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
  // Pure green has its only set byte in the middle, so the value is the same in RGB and BGR order
  // and can be compared directly with a COLORREF.
  TColor DefaultSizeGripAreaColor() override { return TColor(0x00FF00); }
};

// A list box whose items never get the focus rectangle, though no OnDrawItem is assigned.
class TNoFocusRectListBox : public TkxCustomInnerListBox {
  KX_CLASS(TNoFocusRectListBox, TkxCustomInnerListBox)
  using TkxCustomInnerListBox::TkxCustomInnerListBox;

protected:
  bool DrawsFocusRect() override { return false; }
};

} // namespace

KX_CLASS_INFO(TNoFocusRectListBox) {}
KX_CLASS_INFO(TPressedContainer) {}
KX_CLASS_INFO(TGripPainter) {}

namespace {

// A list box of twelve fruits in a container on a form, headless display, manual clock.
class InnerListBoxTest : public EditorsOnScreenTest {
protected:
  // The list is parented to the container and then linked both ways with SetContainer and
  // SetInnerControl; the refresh runs once both links exist. The container is only 100 pixels
  // high, so the twelve items overflow it and the scroll bar tests start with a visible vertical
  // bar.
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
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
    // The tests rely on these indexes: banana is 1, berry 2, cherry 3. Item 10 begins with a
    // character that takes two UTF-16 units, so the search has to treat a pair as one character.
    for (const char16_t* item : {u"apple", u"banana", u"berry", u"cherry", u"date", u"fig", u"grape", u"kiwi",
                                 u"lemon", u"mango", u"\U0001D49C-star", u"plum"})
      List->GetItems()->Add(item);
    Pump();
    List->SetFocus();
    Pump();
  }
  // A point of the list box's own window.
  POINT At(int X, int Y) {
    POINT p{X, Y};
    ClientToScreen(List->GetHandle(), &p);
    return p;
  }
  // Posts one WM_CHAR per UTF-16 unit straight to the list's window, so a surrogate pair arrives
  // as two messages. The clock is not moved between them.
  void Type(const String& AText) {
    for (char16_t c : AText) PostMessageW(List->GetHandle(), WM_CHAR, c, 1);
    Pump();
  }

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
    // Moves past the search delay so that the previous case's letters are not joined to this one.
    // The selection is cleared so that the 1 expected for "bc" can only come from this case's "b".
    kx::win::AdvanceClock(1000);
    List->SetItemIndex(-1);
    Type(c.First);
    kx::win::AdvanceClock(c.Pause);
    Type(c.Second);
    EXPECT_EQ(List->GetItemIndex(), c.Selected) << utf8(c.First) << " " << c.Pause << " " << utf8(c.Second);
  }
}

TEST_F(InnerListBoxTest, BackspaceOnOneCharacterEmptiesTheFilterAndSelectsTheFirstItem) {
  // The second letter is a surrogate pair: one Backspace has to take both units, or half a
  // character would stay in the filter. The check for an index above 0 shows that the Backspace is
  // what selects the first item.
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
  // Moves only the bar, so bar and list disagree, 0 against 4. The click must settle on 4: the
  // list's position wins.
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

// The wheel and the keys scroll the list; the own bar over the native one takes the list's position.
TEST_F(InnerListBoxTest, TheOwnVerticalBarTakesThePositionTheListScrolledTo) {
  TkxScrollBar* bar = List->VScrollBar();
  ASSERT_TRUE(bar && bar->GetVisible());
  List->SetFocus();
  kx::win::InjectMouseMove(POINT(At(5, 5)));
  kx::win::InjectMouseWheel(-120);
  Pump();
  // The wheel turned one notch down. Without real scrolling the comparison below would pass as 0
  // against 0.
  ASSERT_GT(List->GetTopIndex(), 0);
  EXPECT_EQ(bar->GetPosition(), List->GetTopIndex()) << "by the wheel";
  kx::win::InjectKey(VK_END, true);
  kx::win::InjectKey(VK_END, false);
  Pump();
  EXPECT_EQ(bar->GetPosition(), List->GetTopIndex()) << "by End";
}

TEST_F(InnerListBoxTest, TheSquareBetweenTheOwnBarsIsPaintedOnlyWhenBothShow) {
  // TGripPainter carries the name "Standard" too, so the stock painter is taken out before it is
  // registered, and lfStandard then selects the green grip.
  PaintersManager()->Unregister(u"Standard");
  PaintersManager()->Register(NewPainter<TGripPainter>());
  Container->GetLookAndFeel()->SetKind(lfStandard);
  const COLORREF grip = 0x00FF00;
  // A scroll width of 500 exceeds the 150-pixel container and brings up the horizontal bar; 0
  // removes it. The vertical bar shows in both rounds, so the horizontal one alone decides whether
  // there is a square.
  for (auto [scrollWidth, painted] : {std::tuple{500, true}, std::tuple{0, false}}) {
    List->SetScrollWidth(scrollWidth);
    Pump();
    ASSERT_TRUE(List->VScrollBar()->GetVisible());
    EXPECT_EQ(List->HScrollBar()->GetVisible(), painted);
    const TRect r = List->CalcSizeGripBounds();
    EXPECT_EQ(!r.IsEmpty(), painted) << scrollWidth;
    if (!painted) continue;
    EXPECT_EQ(r.BottomRight(), TPoint(List->GetWidth(), List->GetHeight()));
    // A wParam of 1 asks for the whole frame, and sending it means the painting is done before the
    // pixel is read. The square lies outside the client area, so the pixel comes from GetWindowDC,
    // whose origin is the window's corner.
    SendMessageW(List->GetHandle(), WM_NCPAINT, 1, 0);
    HDC dc = GetWindowDC(List->GetHandle());
    EXPECT_EQ(GetPixel(dc, r.Left + 1, r.Top + 1), grip);
    ReleaseDC(List->GetHandle(), dc);
  }
}

// After the list box moves, it repaints its frame in the square between the bars.
TEST_F(InnerListBoxTest, AMoveRepaintsItsFrameBetweenTheBarsAsARegion) {
  List->SetScrollWidth(500);
  Pump();
  const TRect grip = List->CalcSizeGripBounds();
  ASSERT_FALSE(grip.IsEmpty());
  // Static because a hook procedure is a plain function pointer, so the lambda cannot capture. The
  // vector outlives the test body and is therefore cleared before use.
  static HWND watched;
  static std::vector<RECT> painted;
  watched = List->GetHandle();
  painted.clear();
  HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int ACode, WPARAM AWParam, LPARAM ALParam) -> LRESULT {
        const auto* message = reinterpret_cast<CWPSTRUCT*>(ALParam);
        if (message->hwnd == watched && message->message == WM_NCPAINT) {
          // A wParam of 1 means the whole frame and is no region handle; such paints keep the -1
          // box, which matches no square. Other regions are measured at once, while the message
          // still holds them.
          RECT box{-1, -1, -1, -1};
          if (message->wParam != 1) GetRgnBox(reinterpret_cast<HRGN>(message->wParam), &box);
          painted.push_back(box);
        }
        return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
      },
      nullptr, GetCurrentThreadId());
  List->SetBounds(List->GetLeft() + 1, List->GetTop(), List->GetWidth(), List->GetHeight());
  Pump();
  UnhookWindowsHookEx(hook);
  RECT window{};
  GetWindowRect(List->GetHandle(), &window);
  // WM_NCPAINT regions are in screen coordinates while the grip is relative to the window, so the
  // window's position after the move is added.
  const RECT square{window.left + grip.Left, window.top + grip.Top, window.left + grip.Right,
                    window.top + grip.Bottom};
  ASSERT_FALSE(painted.empty());
  EXPECT_TRUE(
      std::any_of(painted.begin(), painted.end(), [&](const RECT& R) { return TRect(R) == TRect(square); }));
}

// What is dragged over the list box is offered to its container, in the container's coordinates.
TEST_F(InnerListBoxTest, DraggingOverAndDroppingOnTheListReachTheContainer) {
  auto* source = NewObject<TPanel>(Form);
  source->SetBounds(250, 20, 60, 40);
  source->SetParent(Form);
  source->SetDragMode(dmAutomatic);
  std::vector<TPoint> over, dropped;
  Container->SetOnDragOver([&](TObject* ASender, TObject* ASource, int X, int Y, TDragState, bool& AAccept) {
    EXPECT_EQ(ASender, Container);
    EXPECT_EQ(ASource, source);
    over.emplace_back(X, Y);
    AAccept = true;
  });
  Container->SetOnDragDrop([&](TObject* ASender, TObject*, int X, int Y) {
    EXPECT_EQ(ASender, Container);
    dropped.emplace_back(X, Y);
  });
  Pump();
  const TPoint start = source->ClientToScreen({10, 10});
  kx::win::InjectMouseMove({start.X, start.Y});
  kx::win::InjectMouseButton(1, true);
  Pump();
  // A first short move with the button down gets the automatic drag going before the pointer jumps
  // to the list.
  kx::win::InjectMouseMove({start.X - 20, start.Y});
  Pump();
  kx::win::InjectMouseMove(At(8, 9));
  Pump();
  kx::win::InjectMouseButton(1, false);
  Pump();
  const TPoint expected(8 + List->GetLeft(), 9 + List->GetTop());
  ASSERT_FALSE(over.empty());
  EXPECT_EQ(over.back(), expected);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0], expected);
}

TEST_F(InnerListBoxTest, AClickReachesTheContainerInItsCoordinates) {
  const int clicks = Container->Clicks;
  SendMessageW(List->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(List->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Pump();
  ASSERT_EQ(Container->Presses.size(), 1u);
  EXPECT_EQ(Container->Presses[0], TPoint(5 + List->GetLeft(), 5 + List->GetTop()));
  // Guards the check above: with a left offset of 0, untranslated coordinates would pass as well.
  EXPECT_NE(List->GetLeft(), 0);
  EXPECT_GT(Container->Clicks, clicks);
  EXPECT_EQ(List->GetItemIndex(), 0);
}

TEST_F(InnerListBoxTest, ALeftClickDragsTheContainerUnlessShiftOrCtrlExtendAMultipleSelection) {
  // Each row is one click on Item with Keys held. With items 1 and 3 selected, Ctrl on item 3
  // drags and leaves {1, 3} instead of toggling it off, while Ctrl on item 4 extends to {1, 3, 4}
  // and does not drag.
  struct Case {
    const char* Name;
    TDragMode Mode;
    bool MultiSelect;
    WPARAM Keys;
    int Item;
    bool Drags;
    std::vector<int> Selected; // after the click; empty: not looked at
  };
  const int h = List->GetItemHeight();
  // Items 1 and 3 are selected before each multiple-selection click.
  const Case cases[] = {
      {"single, no drag mode", dmManual, false, 0, 2, false, {2}},
      {"single", dmAutomatic, false, 0, 2, true, {2}},
      {"multi, on a selected item", dmAutomatic, true, 0, 3, true, {1, 3}},
      {"multi, ctrl on a selected item", dmAutomatic, true, MK_CONTROL, 3, true, {1, 3}},
      {"multi, on another item", dmAutomatic, true, 0, 4, true, {4}},
      {"multi, ctrl on another item", dmAutomatic, true, MK_CONTROL, 4, false, {1, 3, 4}},
      {"multi, shift on a selected item", dmAutomatic, true, MK_SHIFT, 3, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Container->SetDragMode(c.Mode);
    List->SetMultiSelect(c.MultiSelect);
    if (c.MultiSelect) {
      List->ClearSelection();
      List->SetSelected(1, true);
      List->SetSelected(3, true);
    }
    Pump();
    // The y coordinate is two pixels into the item, counted from a list scrolled to the top.
    // Dragging is read right after the press, since the drag begins without any mouse movement.
    SendMessageW(List->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON | c.Keys, MAKELPARAM(5, c.Item * h + 2));
    EXPECT_EQ(Container->Dragging(), c.Drags);
    EXPECT_EQ(List->GetDragMode(), c.Mode);
    // Cancelled before the button-up, so nothing is dropped and the drag does not carry into the
    // next case.
    if (Container->Dragging()) Container->EndDrag(false);
    SendMessageW(List->GetHandle(), WM_LBUTTONUP, c.Keys, MAKELPARAM(5, c.Item * h + 2));
    Pump();
    if (c.Selected.empty()) continue;
    for (int i = 0; i < List->GetItems()->GetCount(); ++i)
      EXPECT_EQ(List->GetSelected(i), std::find(c.Selected.begin(), c.Selected.end(), i) != c.Selected.end())
          << "item " << i;
  }
}

// Owner-drawn items: the selected one in the highlight colours, the focused one framed unless the
// list box says it draws no focus rectangle.
TEST_F(InnerListBoxTest, OwnerDrawnItemsShowSelectionAndAFocusRectangleWhereTheListBoxWantsOne) {
  auto* plain = NewObject<TkxCustomInnerListBox>(Form);
  TkxCustomInnerListBox* bare = NewObject<TNoFocusRectListBox>(Form);
  int left = 200;
  for (TkxCustomInnerListBox* list : {plain, bare}) {
    list->SetBounds(left, 20, 80, 60);
    left += 90;
    list->SetStyle(lbOwnerDrawFixed);
    list->SetParent(Form);
    list->GetItems()->Add(u"one");
    list->GetItems()->Add(u"two");
    list->SetItemIndex(1);
  }
  Pump();
  // Where a focus rectangle goes: the first pixel of the focused item's top edge.
  auto corner = [](TkxCustomInnerListBox* AList) {
    const TRect r = AList->ItemRect(1);
    HDC dc = GetDC(AList->GetHandle());
    // The pixel two in from the corner is clear of a one-pixel focus frame and shows the
    // background; the corner pixel shows the frame if there is one.
    const COLORREF top = GetPixel(dc, r.Left, r.Top), inside = GetPixel(dc, r.Left + 2, r.Top + 2);
    ReleaseDC(AList->GetHandle(), dc);
    return std::pair{top, inside};
  };
  for (TkxCustomInnerListBox* list : {plain, bare}) {
    list->SetFocus();
    Pump();
    list->Repaint();
    const auto [top, inside] = corner(list);
    EXPECT_EQ(inside, ColorToRGB(clHighlight));
    if (list == plain)
      EXPECT_NE(top, ColorToRGB(clHighlight));
    else
      EXPECT_EQ(top, ColorToRGB(clHighlight));
  }
}

} // namespace
