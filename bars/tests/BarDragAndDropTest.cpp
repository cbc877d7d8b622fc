// Dragging links in customizing mode with the mouse: moves along and between bars, copies with
// Ctrl, removal off the bars, the group marks, which bars take drops, cancelling, and the
// insertion mark.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BarTestClasses.h"
#include "BarTestDesigner.h"

#include "BarTestSupport.h"
#include "bars/qxBar.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDragAndDrop.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "foundation/kxClassesBases.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// A control of 40 x 20 pixels.
class TDragTestControl : public TTestBarItemControl {
  KX_CLASS(TDragTestControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;
  int GetWidth() override { return 40; }
  int GetHeight() override { return 20; }
};

class TDragTestItem : public TTestBarItem {
  KX_CLASS(TDragTestItem, TTestBarItem)
  using TTestBarItem::TTestBarItem;
  TqxBarItemControlClass GetControlClass(bool) override { return TDragTestControl::StaticClass(); }
};

// The drag's steps run one at a time, each after the drag loop handled the input the step before
// injected: a step checks what that input did and injects the next one. A private message posted
// after every input read in the loop runs the next step.
constexpr UINT kLinkDragTick = WM_APP + 0x118;
std::vector<std::function<void()>> link_drag_steps;
HWND link_drag_capture = nullptr;

LRESULT run_link_drag_step(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  if (ACode == HC_ACTION && AWParam == PM_REMOVE && link_drag_capture != nullptr) {
    const bool input = (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) ||
                       (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST);
    if (input) {
      PostMessageW(link_drag_capture, kLinkDragTick, 0, 0);
    } else if (msg->message == kLinkDragTick && GetCapture() == link_drag_capture &&
               !link_drag_steps.empty()) {
      const std::function<void()> step = link_drag_steps.front();
      link_drag_steps.erase(link_drag_steps.begin());
      step();
    }
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

class BarDragAndDropTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 800, 500);
    Manager = NewObject<TqxBarManager>(Form);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    kx::win::InjectKey(VK_CONTROL, false);
    if (Manager->GetIsCustomizing()) Manager->Customizing(false);
    Manager->SetDesignHelper(nullptr);
    BarsTest::TearDown();
  }
  void SetDesigning(bool AValue) {
    Manager->SetDesigning(AValue, false);
    Manager->SetDesignHelper(AValue ? &Designer : nullptr);
  }
  // A floating toolbar at (ALeft, ATop) of links named by ASpec ("A |B C": B begins a group).
  TqxBar* NewBar(const std::string& ASpec, int ALeft, int ATop) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(u"Bar");
    bar->SetShowMark(false);
    size_t pos = 0;
    while (pos < ASpec.size()) {
      const size_t end = std::min(ASpec.find(' ', pos), ASpec.size());
      std::string name = ASpec.substr(pos, end - pos);
      pos = end + 1;
      const bool group = name[0] == '|';
      if (group) name.erase(0, 1);
      TqxBarItem* item = Manager->AddItem(TDragTestItem::StaticClass());
      item->SetCaption(String(name.begin(), name.end()));
      bar->GetItemLinks()->Add(item)->SetBeginGroup(group);
    }
    bar->SetFloatLeft(ALeft);
    bar->SetFloatTop(ATop);
    bar->SetFloatClientWidth(300);
    bar->SetVisible(true);
    Pump();
    bar->GetControl()->CalcViewInfo();
    return bar;
  }
  // The links of ABar as NewBar takes them, with the group marks the bar shows.
  static std::string Spec(TqxBar* ABar) { return Spec(ABar->GetItemLinks()); }
  static std::string Spec(TqxBarItemLinks* links) {
    std::string result;
    for (int i = 0; i < links->GetCount(); ++i) {
      TqxBarItemLink* link = links->LinkAt(i);
      if (!result.empty()) result += ' ';
      if (link->GetBeginGroup()) result += '|';
      const String caption = link->GetItem()->GetCaption();
      result += std::string(caption.begin(), caption.end());
    }
    return result;
  }
  static TqxBarItemLink* Link(TqxBar* ABar, int AIndex) { return ABar->GetItemLinks()->LinkAt(AIndex); }
  // The screen point ADX, ADY from the top-left of the link's item rectangle.
  static POINT At(TqxBarItemLink* ALink, int ADX, int ADY = 10) {
    const TRect& r = ALink->GetItemRect();
    const TPoint p = ALink->GetBarControl()->ClientToScreen(TPoint(r.Left + ADX, r.Top + ADY));
    return POINT{p.X, p.Y};
  }
  POINT OffTheBars() const { return POINT{150, 200}; }
  // Drags ALink from AStart (nil link: Item as a new link) through ASteps; the last step ends the
  // drag.
  void Drag(TqxBarItemLink* ALink, POINT AStart, std::vector<std::function<void()>> ASteps,
            TqxBarItem* AItem = nullptr) {
    kx::win::InjectMouseMove(AStart);
    Pump();
    link_drag_capture = Manager->PopupOwnerWindow();
    link_drag_steps = std::move(ASteps);
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_link_drag_step, nullptr, GetCurrentThreadId());
    // The press reaches the capture window as the drag begins; the first step follows it.
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    DragError.clear();
    try {
      Manager->PerformItemDrag(ALink != nullptr ? ALink->GetItem() : AItem, ALink);
    } catch (const std::exception& e) {
      DragError = e.what();
    }
    UnhookWindowsHookEx(hook);
    link_drag_capture = nullptr;
    EXPECT_TRUE(link_drag_steps.empty()) << "the drag ended early";
    link_drag_steps.clear();
    Pump();
  }
  // The drag as the mouse gives it: pressed at APress, moved to AStart past the drag distance,
  // which starts the drag, then ASteps; the last step ends the drag.
  void MouseDrag(POINT APress, POINT AStart, std::vector<std::function<void()>> ASteps) {
    kx::win::InjectMouseMove(APress);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    auto* pressed = dynamic_cast<TCustomqxBarControl*>(FindControl(WindowFromPoint(APress)));
    EXPECT_TRUE(pressed != nullptr && pressed->IsItemDragArmed()) << "the press arms the drag";
    link_drag_capture = Manager->PopupOwnerWindow();
    link_drag_steps = std::move(ASteps);
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_link_drag_step, nullptr, GetCurrentThreadId());
    kx::win::InjectMouseMove(AStart);
    Pump();
    UnhookWindowsHookEx(hook);
    link_drag_capture = nullptr;
    EXPECT_TRUE(link_drag_steps.empty()) << "the drag ended early";
    link_drag_steps.clear();
    Pump();
  }
  // Moves to each point in turn, then releases the button.
  void DragAndDrop(TqxBarItemLink* ALink, POINT AStart, std::vector<POINT> APoints) {
    std::vector<std::function<void()>> steps;
    for (POINT p : APoints) steps.push_back([p] { kx::win::InjectMouseMove(p); });
    steps.push_back([] { kx::win::InjectMouseButton(VK_LBUTTON, false); });
    Drag(ALink, AStart, std::move(steps));
  }
  TqxBarDragInfo* Info() const { return Manager->GetDragInfo(); }

  TqxBarManager* Manager = nullptr;
  TTestDesigner Designer;
  // What the last drag raised.
  std::string DragError;
};

// Drops along a bar, to another bar, off every bar, with Ctrl, on a group's separator and into an
// empty bar, at design time.
TEST_F(BarDragAndDropTest, DropsMoveCopyAndDeleteLinks) {
  struct Case {
    const char* Name;
    std::string First, Second; // the bars before
    int Dragged;               // a link of the first bar
    int TargetBar;             // 0 first, 1 second, -1 off the bars
    int TargetLink;            // -1: the bar's client area
    int DX;                    // into the target link
    bool Ctrl;
    std::string ExpectedFirst, ExpectedSecond;
  };
  const Case cases[] = {
      {"after the next link", "A B |C", "D E", 0, 0, 1, 30, false, "B A |C", "D E"},
      {"before a link of another bar", "A B |C", "D E", 0, 1, 0, 10, false, "B |C", "A D E"},
      {"copied with Ctrl", "A B |C", "D E", 0, 1, 1, 30, true, "A B |C", "D E A"},
      {"off the bars: the next link takes the mark", "A |B C", "D", 1, -1, 0, 0, false, "A |C", "D"},
      {"on the separator before a group: the new link takes the mark", "A B |C", "D", 0, 0, 2, -1, false,
       "B |A C", "D"},
      {"into an empty bar", "A B", "", 1, 1, -1, 0, false, "A", "B"},
  };
  SetDesigning(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBar* first = NewBar(c.First, 300, 300);
    TqxBar* second = NewBar(c.Second, 300, 400);
    TqxBarItemLink* dragged = Link(first, c.Dragged);
    POINT target = OffTheBars();
    if (c.TargetBar >= 0) {
      TqxBar* bar = c.TargetBar == 0 ? first : second;
      if (c.TargetLink >= 0) {
        target = At(Link(bar, c.TargetLink), c.DX);
      } else {
        const TRect client = bar->GetControl()->GetClientRect();
        const TPoint p = bar->GetControl()->ClientToScreen(client.CenterPoint());
        target = POINT{p.X, p.Y};
      }
    }
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { kx::win::InjectMouseMove(target); });
    if (c.Ctrl) steps.push_back([] { kx::win::InjectKey(VK_CONTROL, true); });
    steps.push_back([] { kx::win::InjectMouseButton(VK_LBUTTON, false); });
    Drag(dragged, At(dragged, 20), steps);
    if (c.Ctrl) kx::win::InjectKey(VK_CONTROL, false);
    EXPECT_EQ(Spec(first), c.ExpectedFirst);
    EXPECT_EQ(Spec(second), c.ExpectedSecond);
    EXPECT_EQ(Info()->GetDraggingState(), dsNoDrag);
    EXPECT_EQ(GetCapture(), nullptr);
    if (c.TargetBar >= 0) {
      // The new link is what the designer selected.
      ASSERT_FALSE(Designer.Selection.empty());
      TqxBar* bar = c.TargetBar == 0 ? first : second;
      EXPECT_TRUE(bar->GetItemLinks()->HasItem(static_cast<TqxBarItem*>(Designer.Selection.back())));
    }
    first->Free();
    second->Free();
    Designer.Selection.clear();
  }
}

// A release where the link would stay leaves it in place; more than 3 pixels along the bar from
// where the drag began makes it begin a group (forward) or end one (backward).
TEST_F(BarDragAndDropTest, ADropInPlaceTogglesTheGroupMark) {
  struct Case {
    const char* Name;
    std::string Bar;
    int StartDX;        // into B
    int EndLink, EndDX; // the link released on
    std::string Expected;
  };
  const Case cases[] = {
      {"3 pixels", "A B C", 20, 1, 23, "A B C"},
      {"4 pixels forward", "A B C", 20, 1, 24, "A |B C"},
      {"forward onto the next link's leading half", "A B C", 20, 2, 5, "A |B C"},
      {"backward", "A |B C", 20, 1, 10, "A B C"},
      {"forward on a link with a mark", "A |B C", 10, 1, 30, "A |B C"},
  };
  SetDesigning(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBar* bar = NewBar(c.Bar, 300, 300);
    TqxBarItemLink* b = Link(bar, 1);
    const POINT end = At(Link(bar, c.EndLink), c.EndDX);
    Drag(b, At(b, c.StartDX),
         {[&] { kx::win::InjectMouseMove(end); },
          [&] {
            EXPECT_EQ(Info()->GetDraggingState(), dsBeginGroup);
            EXPECT_FALSE(Info()->GetDragLineVisible());
            EXPECT_EQ(Screen->GetCursor(), crqxBarDrag);
            kx::win::InjectMouseButton(VK_LBUTTON, false);
          }});
    EXPECT_EQ(Spec(bar), c.Expected);
    EXPECT_EQ(Link(bar, 1), b) << "the same link";
    bar->Free();
  }
}

// On a vertical bar the group mark follows moves along it, up and down; moves across change nothing.
TEST_F(BarDragAndDropTest, OnAVerticalBarMovesDownStartAGroup) {
  struct Case {
    const char* Name;
    int DX, DY;
    std::string Expected;
  };
  const Case cases[] = {
      {"across", 10, 0, "A B C"},
      {"down", 0, 4, "A |B C"},
  };
  SetDesigning(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBar* bar = NewBar("A B C", 300, 300);
    bar->SetDockingStyle(dsLeft);
    Pump();
    bar->GetControl()->CalcViewInfo();
    ASSERT_TRUE(bar->GetControl()->GetIsRealVertical());
    TqxBarItemLink* b = Link(bar, 1);
    ASSERT_GT(b->GetItemRect().Top, Link(bar, 0)->GetItemRect().Top);
    const POINT start = At(b, 5, 5);
    DragAndDrop(b, start, {POINT{start.x + c.DX, start.y + c.DY}});
    EXPECT_EQ(Spec(bar), c.Expected);
    bar->Free();
  }
}

// Ctrl pressed or released during the drag switches between the copy and move cursors at once;
// off the bars the cursor says no drop. Esc and a lost capture end the drag without a drop, and the
// cursor is the one from before the drag.
TEST_F(BarDragAndDropTest, CursorsAndCancelling) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A B C", 300, 300);
  const TCursor before = Screen->GetCursor();
  TqxBarItemLink* a = Link(bar, 0);
  for (const char* ending : {"escape", "capture lost"}) {
    SCOPED_TRACE(ending);
    const std::string how = ending;
    Drag(a, At(a, 20),
         {[&] { kx::win::InjectMouseMove(At(Link(bar, 2), 30)); },
          [&] {
            EXPECT_EQ(Info()->GetDraggingState(), dsDrag);
            EXPECT_EQ(Screen->GetCursor(), crqxBarDrag);
            EXPECT_TRUE(qxBarDesignControllerInstance()->GetDesignStates().Contains(dsKeyAlreadyProcessed))
                << "the keyboard hook leaves the keys to the drag";
            kx::win::InjectKey(VK_CONTROL, true);
          },
          [&] {
            EXPECT_EQ(Info()->GetDraggingState(), dsCopy);
            EXPECT_EQ(Screen->GetCursor(), crqxBarDragCopy);
            kx::win::InjectKey(VK_CONTROL, false);
          },
          [&] {
            EXPECT_EQ(Screen->GetCursor(), crqxBarDrag);
            kx::win::InjectMouseMove(OffTheBars());
          },
          [&] {
            EXPECT_EQ(Info()->GetDraggingState(), dsNoDrop);
            EXPECT_EQ(Screen->GetCursor(), crqxBarDragNoDrop);
            kx::win::InjectMouseMove(At(Link(bar, 2), 30));
          },
          [&] {
            EXPECT_EQ(Info()->GetDraggingState(), dsDrag);
            if (how == "escape") {
              kx::win::InjectKey(VK_ESCAPE, true);
            } else {
              ReleaseCapture();
            }
          }});
    if (how == "escape") kx::win::InjectKey(VK_ESCAPE, false);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
    EXPECT_EQ(Spec(bar), "A B C");
    EXPECT_EQ(Link(bar, 0), a);
    EXPECT_EQ(Screen->GetCursor(), before);
    EXPECT_FALSE(Info()->GetDragLineVisible());
    EXPECT_FALSE(qxBarDesignControllerInstance()->GetDesignStates().Contains(dsKeyAlreadyProcessed));
  }
}

// Ctrl pressed switches to copying and Ctrl released to moving wherever a drop is possible, also
// over the dragged link itself, where the release would otherwise only move its group mark.
TEST_F(BarDragAndDropTest, CtrlSwitchesBetweenCopyAndMoveOverTheDraggedLinkToo) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A B C", 300, 300);
  TqxBarItemLink* b = Link(bar, 1);
  Drag(b, At(b, 20),
       {[&] { kx::win::InjectMouseMove(At(b, 22)); },
        [&] {
          EXPECT_EQ(Info()->GetDraggingState(), dsBeginGroup);
          kx::win::InjectKey(VK_CONTROL, true);
        },
        [&] {
          EXPECT_EQ(Info()->GetDraggingState(), dsCopy);
          EXPECT_EQ(Screen->GetCursor(), crqxBarDragCopy);
          kx::win::InjectKey(VK_CONTROL, false);
        },
        [&] {
          EXPECT_EQ(Info()->GetDraggingState(), dsDrag);
          EXPECT_EQ(Screen->GetCursor(), crqxBarDrag);
          kx::win::InjectKey(VK_ESCAPE, true);
        }});
  kx::win::InjectKey(VK_ESCAPE, false);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Spec(bar), "A B C");
}

// The form's designer hears of a drop once, however many links it changed.
TEST_F(BarDragAndDropTest, TheDesignerHearsOfADropOnce) {
  SetDesigning(true);
  struct CountingDesigner : IDesignerNotify {
    void Modified() override { ++Count; }
    int Count = 0;
  } designer;
  Form->SetDesigning(true, false);
  Form->SetDesigner(&designer);
  TqxBar* first = NewBar("A |B C", 300, 300);
  TqxBar* second = NewBar("D", 300, 400);
  designer.Count = 0;
  TqxBarItemLink* a = Link(first, 0);
  DragAndDrop(a, At(a, 20), {At(Link(second, 0), 30)});
  EXPECT_EQ(Spec(first), "B C") << "the first link passes no group mark on";
  EXPECT_EQ(Spec(second), "D A");
  EXPECT_EQ(designer.Count, 1);
  Form->SetDesigner(nullptr);
  Form->SetDesigning(false, false);
}

// A link dragged through an open menu over another toolbar only marks the link it passes there: the
// menu stays open, and the link can go back into it.
TEST_F(BarDragAndDropTest, AMenuStaysOpenWhileTheDragPassesOverAnotherBar) {
  Manager->Customizing(true);
  Pump();
  TqxBar* bar = NewBar("A", 300, 300);
  TqxBar* other = NewBar("D E", 700, 300);
  auto* sub = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  sub->SetCaption(u"S");
  sub->SetAllowCustomizing(true);
  for (const char16_t* caption : {u"X", u"Y"}) {
    TqxBarItem* item = Manager->AddItem(TDragTestItem::StaticClass());
    item->SetCaption(caption);
    sub->GetItemLinks()->Add(item);
  }
  bar->GetItemLinks()->Add(sub);
  Pump();
  bar->GetControl()->CalcViewInfo();
  TqxBarItemLink* a = Link(bar, 0);
  TCustomqxBarControl* menu = nullptr;
  Drag(a, At(a, 20),
       {[&] { kx::win::InjectMouseMove(At(Link(bar, 1), 10)); },
        [&] {
          menu = sub->GetItemLinks()->GetBarControl();
          ASSERT_NE(menu, nullptr) << "the menu opened";
          kx::win::InjectMouseMove(At(sub->GetItemLinks()->LinkAt(0), 10, 2));
        },
        [&] { kx::win::InjectMouseMove(At(Link(other, 1), 10)); },
        [&] {
          EXPECT_EQ(Info()->GetDragOverItemLink(), Link(other, 1));
          EXPECT_EQ(Manager->GetSelectedItem(), Link(other, 1)->GetControl());
          EXPECT_EQ(other->GetControl()->GetSelectedLink(), Link(other, 1)) << "the passed link is marked";
          ASSERT_EQ(sub->GetItemLinks()->GetBarControl(), menu) << "the menu stays open";
          EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
          kx::win::InjectMouseMove(At(sub->GetItemLinks()->LinkAt(1), 10, 18));
        },
        [&] { kx::win::InjectMouseButton(VK_LBUTTON, false); }});
  EXPECT_EQ(Spec(bar), "S");
  EXPECT_EQ(Spec(sub->GetItemLinks()), "X Y A");
  EXPECT_EQ(Spec(other), "D E");
  if (TCustomqxBarControl* open = sub->GetItemLinks()->GetBarControl()) open->HideAll(bcrCancel);
  Pump();
}

// A dragged link or item freed during the drag ends it; nothing is dropped.
TEST_F(BarDragAndDropTest, ADraggedObjectFreedMeanwhileEndsTheDrag) {
  SetDesigning(true);
  for (bool itemGoes : {false, true}) {
    SCOPED_TRACE(itemGoes ? "the item" : "the link");
    TqxBar* first = NewBar("A B C", 300, 300);
    TqxBar* second = NewBar("D", 300, 400);
    TqxBarItemLink* a = Link(first, 0);
    Drag(a, At(a, 20),
         {[&] { kx::win::InjectMouseMove(At(Link(second, 0), 30)); },
          [&] {
            EXPECT_EQ(Info()->GetDraggingState(), dsDrag);
            if (itemGoes)
              a->GetItem()->Free();
            else
              a->Free();
            kx::win::InjectMouseButton(VK_LBUTTON, false);
          }});
    EXPECT_EQ(Spec(first), "B C");
    EXPECT_EQ(Spec(second), "D");
    EXPECT_EQ(Info()->GetDraggingItemLink(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
    first->Free();
    second->Free();
  }
}

// A quit request met during the drag ends it without a drop and is handed on with its exit code.
TEST_F(BarDragAndDropTest, AQuitRequestEndsTheDrag) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A B C", 300, 300);
  TqxBarItemLink* a = Link(bar, 0);
  kx::win::InjectMouseMove(At(a, 20));
  Pump();
  link_drag_capture = Manager->PopupOwnerWindow();
  link_drag_steps = {[&] { kx::win::InjectMouseMove(At(Link(bar, 2), 30)); }, [] { PostQuitMessage(7); }};
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_link_drag_step, nullptr, GetCurrentThreadId());
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Manager->PerformItemDrag(a->GetItem(), a);
  UnhookWindowsHookEx(hook);
  link_drag_capture = nullptr;
  EXPECT_TRUE(link_drag_steps.empty());
  bool quit = false;
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if ((quit = msg.message == WM_QUIT)) break;
  ASSERT_TRUE(quit);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(Spec(bar), "A B C");
  EXPECT_EQ(GetCapture(), nullptr);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
}

// At run time only toolbars that allow customizing take drops (elsewhere the link is dropped off
// the bars); at design time every bar does.
TEST_F(BarDragAndDropTest, WhichBarsTakeDrops) {
  struct Case {
    const char* Name;
    bool Designing, AllowCustomizing;
    std::string ExpectedFirst, ExpectedSecond;
  };
  const Case cases[] = {
      {"run time, customizable", false, true, "B", "A D"},
      {"run time, not customizable", false, false, "B", "D"},
      {"design time, not customizable", true, false, "B", "A D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetDesigning(c.Designing);
    TqxBar* first = NewBar("A B", 300, 300);
    TqxBar* second = NewBar("D", 300, 400);
    second->SetAllowCustomizing(c.AllowCustomizing);
    TqxBarItemLink* a = Link(first, 0);
    DragAndDrop(a, At(a, 20), {At(Link(second, 0), 10)});
    EXPECT_EQ(Spec(first), c.ExpectedFirst);
    EXPECT_EQ(Spec(second), c.ExpectedSecond);
    first->Free();
    second->Free();
  }
  SetDesigning(false);
}

// Over a sub-item its menu opens; at run time the menu takes the drop only when the sub-item
// allows customizing (else the link is dropped off the bars), at design time always.
TEST_F(BarDragAndDropTest, AMenuOpensUnderTheDrag) {
  struct Case {
    const char* Name;
    bool Designing, AllowCustomizing;
    std::string ExpectedBar, ExpectedMenu;
  };
  const Case cases[] = {
      {"run time, customizable", false, true, "S", "A X Y"},
      {"run time, not customizable", false, false, "S", "X Y"},
      {"design time, not customizable", true, false, "S", "A X Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetDesigning(c.Designing);
    TqxBar* bar = NewBar("A", 300, 300);
    auto* sub = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
    sub->SetCaption(u"S");
    sub->SetAllowCustomizing(c.AllowCustomizing);
    for (const char16_t* caption : {u"X", u"Y"}) {
      TqxBarItem* item = Manager->AddItem(TDragTestItem::StaticClass());
      item->SetCaption(caption);
      sub->GetItemLinks()->Add(item);
    }
    bar->GetItemLinks()->Add(sub);
    Pump();
    bar->GetControl()->CalcViewInfo();
    // Customizing at run time drops menus down as design time does; without that mode the toolbar's
    // menu mode stands in for it.
    if (!c.Designing) bar->GetControl()->SetIsDowned(true);
    TqxBarItemLink* a = Link(bar, 0);
    Drag(a, At(a, 20),
         {[&] { kx::win::InjectMouseMove(At(Link(bar, 1), 10)); },
          [&] {
            TCustomqxBarControl* menu = sub->GetItemLinks()->GetBarControl();
            ASSERT_NE(menu, nullptr) << "the menu opened";
            ASSERT_TRUE(IsWindowVisible(menu->GetHandle()));
            kx::win::InjectMouseMove(At(sub->GetItemLinks()->LinkAt(0), 10, 2));
          },
          [&] {
            EXPECT_EQ(Info()->GetDraggingState(), c.AllowCustomizing || c.Designing ? dsDrag : dsNoDrop);
            kx::win::InjectMouseButton(VK_LBUTTON, false);
          }});
    EXPECT_EQ(Spec(bar), c.ExpectedBar);
    EXPECT_EQ(Spec(sub->GetItemLinks()), c.ExpectedMenu);
    if (TCustomqxBarControl* menu = sub->GetItemLinks()->GetBarControl()) menu->HideAll(bcrCancel);
    bar->GetControl()->SetIsDowned(false);
    Pump();
    bar->Free();
    sub->Free();
  }
  SetDesigning(false);
}

// A sub-item dragged over itself does not open its menu: the menu could not take it.
TEST_F(BarDragAndDropTest, ASubItemDraggedOverItselfKeepsItsMenuClosed) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A", 300, 300);
  auto* sub = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  sub->SetCaption(u"S");
  TqxBarItem* x = Manager->AddItem(TDragTestItem::StaticClass());
  x->SetCaption(u"X");
  sub->GetItemLinks()->Add(x);
  bar->GetItemLinks()->Add(sub);
  Pump();
  bar->GetControl()->CalcViewInfo();
  TqxBarItemLink* s = Link(bar, 1);
  Drag(s, At(s, 10),
       {[&] { kx::win::InjectMouseMove(At(s, 12)); },
        [&] {
          EXPECT_EQ(sub->GetItemLinks()->GetBarControl(), nullptr) << "the menu stayed closed";
          kx::win::InjectMouseMove(At(Link(bar, 0), 10));
        },
        [&] { kx::win::InjectMouseButton(VK_LBUTTON, false); }});
  EXPECT_TRUE(DragError.empty()) << DragError;
  EXPECT_EQ(Spec(bar), "S A") << "dropped before A";
  EXPECT_EQ(Spec(sub->GetItemLinks()), "X");
}

// An item only menus may hold, dragged out of a menu onto a toolbar: the toolbar refuses it, the
// refusal is raised, the link stays in the menu and the drag ends.
class TMenuOnlyDragItem : public TDragTestItem {
  KX_CLASS(TMenuOnlyDragItem, TDragTestItem)
  using TDragTestItem::TDragTestItem;
  bool CanBePlacedOn(bool AInMenu, TqxBar* ABar, String& AErrorText) override {
    if (AInMenu) return TDragTestItem::CanBePlacedOn(AInMenu, ABar, AErrorText);
    AErrorText = u"menus only";
    return false;
  }
};

TEST_F(BarDragAndDropTest, ARefusedDropRaisesAndKeepsTheLink) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A", 300, 300);
  auto* sub = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  sub->SetCaption(u"S");
  TqxBarItem* x = Manager->AddItem(TMenuOnlyDragItem::StaticClass());
  x->SetCaption(u"X");
  sub->GetItemLinks()->Add(x);
  bar->GetItemLinks()->Add(sub);
  Pump();
  bar->GetControl()->CalcViewInfo();
  // A press on the sub-item opens its menu at design time.
  kx::win::InjectClick(At(Link(bar, 1), 10));
  Pump();
  TCustomqxBarControl* menu = sub->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr) << "the menu opened";
  TqxBarItemLink* entry = sub->GetItemLinks()->LinkAt(0);
  Drag(entry, At(entry, 10, 2),
       {[&] { kx::win::InjectMouseMove(At(entry, 14, 2)); },
        [&] { kx::win::InjectMouseMove(At(Link(bar, 0), 10)); },
        [&] {
          EXPECT_EQ(Info()->GetDraggingState(), dsDrag);
          kx::win::InjectMouseButton(VK_LBUTTON, false);
        }});
  EXPECT_NE(DragError.find("menus only"), std::string::npos) << DragError;
  EXPECT_EQ(Spec(bar), "A S");
  EXPECT_EQ(Spec(sub->GetItemLinks()), "X");
  EXPECT_EQ(sub->GetItemLinks()->LinkAt(0), entry);
  EXPECT_EQ(Info()->GetDraggingState(), dsNoDrag);
  EXPECT_EQ(GetCapture(), nullptr);
  if (TCustomqxBarControl* open = sub->GetItemLinks()->GetBarControl()) open->HideAll(bcrCancel);
  Pump();
}

// A command dragged in as a new link is added where it is dropped; dropped nowhere it changes
// nothing.
TEST_F(BarDragAndDropTest, ANewLinkFromACommand) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A B", 300, 300);
  TqxBarItem* command = Manager->AddItem(TDragTestItem::StaticClass());
  command->SetCaption(u"N");
  for (bool onBar : {false, true}) {
    const POINT target = onBar ? At(Link(bar, 1), 5) : OffTheBars();
    Drag(nullptr, OffTheBars(),
         {[&] { kx::win::InjectMouseMove(target); },
          [&] {
            EXPECT_EQ(Info()->GetDraggingState(), onBar ? dsCopy : dsNoDrop) << "a new link is a copy";
            kx::win::InjectMouseButton(VK_LBUTTON, false);
          }},
         command);
    EXPECT_EQ(Spec(bar), onBar ? "A N B" : "A B");
  }
  EXPECT_GE(Manager->IndexOfItem(command), 0) << "the command stays";
}

// The mark is an I-beam six pixels across, drawn inverted: at the leading or trailing edge of the
// rectangle, upright on a horizontal bar and turned on a vertical one; a second drawing restores
// the pixels.
TEST_F(BarDragAndDropTest, TheInsertionMark) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, 40, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  auto picture = [&] {
    std::vector<std::string> rows;
    for (int y = 0; y < 40; ++y) {
      std::string row;
      for (int x = 0; x < 40; ++x) row += GetPixel(dc, x, y) == RGB(0, 0, 0) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  };
  const std::vector<std::string> blank = picture();
  // The I-beam along a mark of ALength pixels, one string (six pixels across) per pixel along.
  auto beam = [](int ALength) {
    std::vector<std::string> result{"######", ".####."};
    result.insert(result.end(), ALength - 4, "..##..");
    result.insert(result.end(), {".####.", "######"});
    return result;
  };
  struct Case {
    bool FirstPart, Vertical;
    std::vector<std::string> Expected;
    int At; // where the mark starts across
  };
  const TRect rect(10, 10, 30, 20);
  const Case cases[] = {
      {true, false, beam(10), 10},
      {false, false, beam(10), 24},
      {true, true, beam(20), 10},
      {false, true, beam(20), 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first part " << c.FirstPart << ", vertical " << c.Vertical);
    qxBarDrawDragLine(dc, rect, c.FirstPart, c.Vertical);
    const std::vector<std::string> drawn = picture();
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        // Along the mark (i) and across it (j).
        const int i = c.Vertical ? x - rect.Left : y - rect.Top;
        const int j = c.Vertical ? y - c.At : x - c.At;
        const bool expected =
            i >= 0 && i < static_cast<int>(c.Expected.size()) && j >= 0 && j < 6 && c.Expected[i][j] == '#';
        ASSERT_EQ(drawn[y][x] == '#', expected) << x << ", " << y;
      }
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    qxBarDrawDragLine(dc, rect, c.FirstPart, c.Vertical);
    EXPECT_EQ(picture(), blank);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// During a drag the mark shows on the target bar: in front of the next link after a trailing half
// (unless that link begins a group), after the link before a group's separator for the separator's
// leading half, in front of the group's link for its trailing half; it goes before the drop.
TEST_F(BarDragAndDropTest, TheMarkFollowsTheTarget) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A B |C", 300, 300);
  TqxBarItemLink* a = Link(bar, 0);
  TqxBarItemLink* b = Link(bar, 1);
  TqxBarItemLink* c = Link(bar, 2);
  const TRect separator(b->GetItemRect().Right, b->GetItemRect().Top, c->GetItemRect().Left,
                        b->GetItemRect().Bottom);
  ASSERT_GT(separator.Width(), 2);
  const HWND wnd = bar->GetControl()->GetHandle();
  auto pixel = [wnd](int X, int Y) {
    HDC dc = GetDC(wnd);
    const COLORREF result = GetPixel(dc, X, Y);
    ReleaseDC(wnd, dc);
    return result;
  };
  Drag(a, At(a, 20),
       {[&] { kx::win::InjectMouseMove(At(b, 30)); },
        [&] {
          EXPECT_TRUE(Info()->GetDragLineVisible());
          EXPECT_EQ(Info()->GetDragLineBarControl(), bar->GetControl());
          EXPECT_EQ(Info()->GetDragLineRect(), b->GetItemRect()) << "C begins a group: the mark stays on B";
          EXPECT_FALSE(Info()->GetDragLineFirstPart());
          // The leading half of the separator before C.
          const TPoint p = bar->GetControl()->ClientToScreen(TPoint(separator.Left, separator.Top + 10));
          kx::win::InjectMouseMove(POINT{p.X, p.Y});
        },
        [&] {
          EXPECT_TRUE(Info()->GetDragOverBeginGroup());
          EXPECT_EQ(Info()->GetDragLineRect(), b->GetItemRect());
          EXPECT_FALSE(Info()->GetDragLineFirstPart());
          // The trailing half of the separator: the drop goes in front of C and takes its group.
          const TPoint p = bar->GetControl()->ClientToScreen(TPoint(separator.Right - 1, separator.Top + 10));
          kx::win::InjectMouseMove(POINT{p.X, p.Y});
        },
        [&] {
          EXPECT_TRUE(Info()->GetDragOverBeginGroup());
          EXPECT_FALSE(Info()->GetDragOverFirstPart());
          EXPECT_EQ(Info()->GetDragLineRect(), c->GetItemRect());
          EXPECT_TRUE(Info()->GetDragLineFirstPart());
          kx::win::InjectMouseMove(At(c, 5));
        },
        [&] {
          EXPECT_EQ(Info()->GetDragLineRect(), c->GetItemRect());
          EXPECT_TRUE(Info()->GetDragLineFirstPart());
          // The beam's stem is drawn inverted over what lies beside it.
          const TRect& r = c->GetItemRect();
          EXPECT_EQ(pixel(r.Left + 3, r.Top + 5), pixel(r.Left + 5, r.Top + 5) ^ 0xFFFFFF);
          kx::win::InjectMouseButton(VK_LBUTTON, false);
        }});
  EXPECT_EQ(Spec(bar), "B |A C");
  EXPECT_FALSE(Info()->GetDragLineVisible());
}

// While the user customizes at run time the dropped link becomes the selected one, so Del deletes
// it and not what was selected before the drag.
TEST_F(BarDragAndDropTest, DelDeletesTheLinkJustDroppedWhileCustomizing) {
  // Customizing without the dialog: it would disable the form and take the keys.
  qxBarCustomizationFormClass = nullptr;
  TqxBar* bar = NewBar("A B C", 300, 300);
  Manager->Customizing(true);
  ASSERT_TRUE(Manager->GetIsCustomizing());
  Pump();
  bar->GetControl()->CalcViewInfo();
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  controller->SelectItem(Link(bar, 1), soExclusive);
  TqxBarItemLink* a = Link(bar, 0);
  DragAndDrop(a, At(a, 20), {At(Link(bar, 2), 30)});
  ASSERT_EQ(Spec(bar), "B C A");
  EXPECT_EQ(controller->GetLastSelectedItem(), static_cast<IqxBarSelectableItem*>(Link(bar, 2)));
  Form->SetFocus();
  Pump();
  kx::win::InjectKey(VK_DELETE, true);
  kx::win::InjectKey(VK_DELETE, false);
  Pump();
  EXPECT_EQ(Spec(bar), "B C");
}

// At design time a press on a link and a move past the drag distance start its drag.
TEST_F(BarDragAndDropTest, APressAndAMoveOnALinkStartTheDrag) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A B C", 300, 300);
  TqxBarItemLink* a = Link(bar, 0);
  MouseDrag(At(a, 20), At(a, 32),
            {[&] {
               EXPECT_TRUE(Info()->IsDragging());
               kx::win::InjectMouseMove(At(Link(bar, 2), 30));
             },
             [&] {
               EXPECT_EQ(Info()->GetDraggingItemLink(), a);
               kx::win::InjectMouseButton(VK_LBUTTON, false);
             }});
  EXPECT_EQ(Spec(bar), "B C A");
}

// While the user customizes, the link a drop leaves is the selected one, on its bar window and
// in the manager: moved along its bar, moved onto another bar, or given a group mark in place.
TEST_F(BarDragAndDropTest, TheDroppedLinkIsLeftSelectedWhileCustomizing) {
  struct Case {
    const char* Name;
    int Dragged;               // a link of the first bar
    int TargetBar, TargetLink; // 0 the first bar, 1 the second
    int DX;                    // into the target link
    std::string ExpectedFirst, ExpectedSecond;
    int Selected; // the link of the target bar left selected
  };
  const Case cases[] = {
      {"along its bar", 0, 0, 2, 30, "B C A", "D E", 2},
      {"onto another bar", 0, 1, 0, 10, "B C", "A D E", 0},
      {"in place, more than 3 pixels on", 1, 0, 1, 30, "A |B C", "D E", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBar* first = NewBar("A B C", 300, 300);
    TqxBar* second = NewBar("D E", 300, 400);
    Manager->Customizing(true);
    Pump();
    ASSERT_NE(qxBarActiveCustomizationForm(), nullptr);
    first->GetControl()->CalcViewInfo();
    second->GetControl()->CalcViewInfo();
    TqxBar* target = c.TargetBar == 0 ? first : second;
    TqxBarItemLink* dragged = Link(first, c.Dragged);
    const POINT press = At(dragged, 10);
    ASSERT_EQ(WindowFromPoint(press), first->GetControl()->GetHandle());
    const POINT to = At(Link(target, c.TargetLink), c.DX);
    MouseDrag(press, At(dragged, 16),
              {[&] { kx::win::InjectMouseMove(to); }, [] { kx::win::InjectMouseButton(VK_LBUTTON, false); }});
    EXPECT_EQ(Spec(first), c.ExpectedFirst);
    EXPECT_EQ(Spec(second), c.ExpectedSecond);
    TqxBarItemLink* selected = Link(target, c.Selected);
    EXPECT_EQ(target->GetControl()->GetSelectedLink(), selected);
    EXPECT_NE(selected->GetControl(), nullptr);
    EXPECT_EQ(Manager->GetSelectedItem(), selected->GetControl());
    Manager->Customizing(false);
    Pump();
    first->Free();
    second->Free();
  }
}

// A menu scroll timer's tick that finds the mouse gone: the menu stops scrolling and hands
// the mouse move at the cursor to the drag running meanwhile, by a message the drag's own loop
// reads, rather than moving its own selection.
HWND scrolling_menu = nullptr;

LRESULT tick_after_menu_timer(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  if (ACode == HC_ACTION && AWParam == PM_REMOVE && msg->message == WM_TIMER && msg->hwnd == scrolling_menu &&
      link_drag_capture != nullptr)
    PostMessageW(link_drag_capture, kLinkDragTick, 0, 0);
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

TEST_F(BarDragAndDropTest, AMenuThatStopsScrollingDuringADragHandsTheMouseMoveToTheDrag) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A", 300, 300);
  auto* sub = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  sub->SetCaption(u"S");
  for (int i = 0; i < 80; ++i) sub->GetItemLinks()->Add(Manager->AddItem(TDragTestItem::StaticClass()));
  bar->GetItemLinks()->Add(sub);
  Pump();
  bar->GetControl()->CalcViewInfo();
  kx::win::InjectClick(At(Link(bar, 1), 10));
  Pump();
  auto* menu = dynamic_cast<TqxBarSubMenuControl*>(sub->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->CanScrollDown());
  const TRect items = menu->GetItemsRect();
  const TPoint button = menu->ClientToScreen(TPoint((items.Left + items.Right) / 2, items.Bottom - 2));
  kx::win::InjectMouseMove(POINT{button.X, button.Y});
  Pump();
  ASSERT_TRUE(menu->IsScrolling());
  const int top = menu->GetTopIndex();
  scrolling_menu = menu->GetHandle();
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, tick_after_menu_timer, nullptr, GetCurrentThreadId());
  TqxBarItem* item = Manager->AddItem(TDragTestItem::StaticClass());
  const HWND owner = Form->GetHandle();
  Drag(nullptr, OffTheBars(),
       {[&] {
          ASSERT_TRUE(menu->IsScrolling());
          kx::win::AdvanceClock(menu->GetScrollInterval());
        },
        [&] {
          EXPECT_FALSE(menu->IsScrolling());
          EXPECT_EQ(menu->GetTopIndex(), top);
          MSG msg;
          EXPECT_TRUE(PeekMessageW(&msg, owner, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) && msg.wParam == 0)
              << "the move waits for the drag's loop";
          kx::win::InjectMouseButton(VK_LBUTTON, false);
        }},
       item);
  UnhookWindowsHookEx(hook);
  scrolling_menu = nullptr;
  if (TCustomqxBarControl* open = sub->GetItemLinks()->GetBarControl()) open->HideAll(bcrCancel);
  Pump();
}

// A link dragged out of a menu over another sub-item of the toolbar: the menu it came from closes
// under the drag, which goes on and drops the link into the menu that opened.
TEST_F(BarDragAndDropTest, ALinkDraggedOutOfAMenuThatClosesUnderTheDragIsDropped) {
  SetDesigning(true);
  TqxBar* bar = NewBar("A", 300, 300);
  auto add_sub = [&](const char16_t* ACaption, std::initializer_list<const char16_t*> AEntries) {
    auto* sub = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
    sub->SetCaption(ACaption);
    for (const char16_t* caption : AEntries) {
      TqxBarItem* item = Manager->AddItem(TDragTestItem::StaticClass());
      item->SetCaption(caption);
      sub->GetItemLinks()->Add(item);
    }
    bar->GetItemLinks()->Add(sub);
    return sub;
  };
  TqxBarSubItem* first = add_sub(u"S", {u"X", u"Y"});
  TqxBarSubItem* second = add_sub(u"T", {u"Z"});
  bar->SetFloatClientWidth(300);
  Pump();
  bar->GetControl()->CalcViewInfo();
  kx::win::InjectClick(At(Link(bar, 1), 10));
  Pump();
  TCustomqxBarControl* menu = first->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr);
  TqxBarItemLink* x = first->GetItemLinks()->LinkAt(0);
  TkxObjectLink* menuAlive = kxNewObjectLink(menu);
  MouseDrag(At(x, 20), At(x, 32),
            {[&] { kx::win::InjectMouseMove(At(Link(bar, 2), 10)); },
             [&] {
               EXPECT_EQ(first->GetItemLinks()->GetBarControl(), nullptr) << "the first menu closed";
               ASSERT_NE(second->GetItemLinks()->GetBarControl(), nullptr) << "the second one opened";
               EXPECT_EQ(Info()->GetDraggingItemLink(), x);
               kx::win::InjectMouseMove(At(second->GetItemLinks()->LinkAt(0), 10, 2));
             },
             [&] { kx::win::InjectMouseButton(VK_LBUTTON, false); }});
  EXPECT_EQ(Spec(first->GetItemLinks()), "Y");
  EXPECT_EQ(Spec(second->GetItemLinks()), "X Z");
  EXPECT_EQ(Info()->GetDraggingState(), dsNoDrag);
  if (menuAlive->Ref != nullptr) {
    auto* gone = static_cast<TCustomqxBarControl*>(menuAlive->Ref);
    EXPECT_FALSE(gone->HandleAllocated() && IsWindowVisible(gone->GetHandle()));
  }
  kxFreeObjectLink(menuAlive);
  if (TCustomqxBarControl* open = second->GetItemLinks()->GetBarControl()) open->HideAll(bcrCancel);
  Pump();
}

} // namespace

KX_CLASS_INFO(TDragTestControl) {}
KX_CLASS_INFO(TDragTestItem) {}
KX_CLASS_INFO(TMenuOnlyDragItem) {}
