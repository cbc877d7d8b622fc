#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BarTestBars.h"
#include "BarTestDesigner.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBars.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// A main menu docked at the top of the form, whose first title "File" holds "Open" and the
// sub-item "Recent" (with "One").
class BarSubItemControlTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetUseF10ForMenu(true);
    Form->SetBounds(0, 0, 600, 400);
    Form->Show();
    MainMenu = Manager->GetBars()->Add();
    MainMenu->SetCaption(u"Menu");
    MainMenu->SetIsMainMenu(true);
    File = AddSubItem(MainMenu->GetItemLinks(), u"File");
    Open = AddButton(File->GetItemLinks(), u"Open");
    Recent = AddSubItem(File->GetItemLinks(), u"Recent");
    AddButton(Recent->GetItemLinks(), u"One");
    MainMenu->SetDockingStyle(dsTop);
    MainMenu->SetVisible(true);
    Pump();
    Bar = MainMenu->GetControl();
  }
  void TearDown() override {
    Keys({VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
    BarsTest::TearDown();
  }
  TqxBarSubItem* AddSubItem(TqxBarItemLinks* ALinks, const char16_t* ACaption) {
    auto* item = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
    item->SetCaption(ACaption);
    ALinks->Add(item);
    return item;
  }
  TqxBarButton* AddButton(TqxBarItemLinks* ALinks, const char16_t* ACaption) {
    auto* item = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
    item->SetCaption(ACaption);
    ALinks->Add(item);
    return item;
  }
  static TqxBarSubItemControl* ControlOf(TqxBarItem* AItem) {
    return static_cast<TqxBarSubItemControl*>(AItem->GetLink(0)->GetControl());
  }
  static TqxBarSubMenuControl* MenuOf(TCustomqxBarSubItem* AItem) {
    return static_cast<TqxBarSubMenuControl*>(AItem->GetItemLinks()->GetBarControl());
  }
  static TPoint WindowOrigin(TWinControl* AControl) {
    RECT r{};
    GetWindowRect(AControl->GetHandle(), &r);
    return TPoint(r.left, r.top);
  }
  // Opens "File" with a click on its title.
  TqxBarSubMenuControl* OpenFile() {
    ClickAt(File->GetLink(0));
    return MenuOf(File);
  }

  TqxBarManager* Manager = nullptr;
  TqxBar* MainMenu = nullptr;
  TCustomqxBarControl* Bar = nullptr;
  TqxBarSubItem* File = nullptr;
  TqxBarButton* Open = nullptr;
  TqxBarSubItem* Recent = nullptr;
};

// The main menu's title drops its menu below itself; an entry of a menu opens its menu to the
// right, one menu border higher so that the first entries level.
TEST_F(BarSubItemControlTest, AMenuDropsBelowATitleAndOpensBesideAMenuEntry) {
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  TqxBarSubItemControl* title = ControlOf(File);
  EXPECT_TRUE(title->IsDroppedDown());
  EXPECT_EQ(menu->ParentItemControl(), title);
  EXPECT_EQ(Bar->GetChildBar(), menu);
  const TRect title_rect = File->GetLink(0)->GetItemRect();
  EXPECT_EQ(WindowOrigin(menu), Bar->ClientToScreen(TPoint(title_rect.Left, title_rect.Bottom)));

  TqxBarSubItemControl* entry = ControlOf(Recent);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->GetParent(), menu);
  ClickAt(Recent->GetLink(0));
  TqxBarSubMenuControl* child = MenuOf(Recent);
  ASSERT_NE(child, nullptr);
  const TRect r = entry->GetItemBounds();
  ASSERT_GT(menu->GetBorderSize(), 0);
  EXPECT_EQ(WindowOrigin(child), menu->ClientToScreen(TPoint(r.Right, r.Top - menu->GetBorderSize())));
  EXPECT_TRUE(entry->IsDroppedDown());
  EXPECT_TRUE(title->IsDroppedDown()) << "the parent menu stays open";
}

// The keyboard opens the menu with its first entry selected, ready for the arrows; the mouse
// opens it with nothing selected.
TEST_F(BarSubItemControlTest, TheKeyboardSelectsTheFirstEntryAndTheMouseNothing) {
  struct Case {
    const char* Name;
    WORD Key; // 0: a click
  };
  for (const Case c : {Case{"Enter", VK_RETURN}, Case{"Down", VK_DOWN}, Case{"click", 0}}) {
    SCOPED_TRACE(c.Name);
    if (c.Key != 0) {
      Keys({VK_F10});
      ASSERT_EQ(Bar->GetSelectedControl(), ControlOf(File));
      Keys({c.Key});
    } else {
      ClickAt(File->GetLink(0));
    }
    TqxBarSubMenuControl* menu = MenuOf(File);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Bar->GetIsDowned()) << "the bar is in menu mode";
    EXPECT_EQ(menu->GetSelectedLink(), c.Key != 0 ? Open->GetLink(0) : nullptr);
    Keys({VK_ESCAPE});
    EXPECT_EQ(MenuOf(File), nullptr) << "closing frees the menu";
    Keys({VK_ESCAPE});
    MoveTo(Form->ClientToScreen(TPoint(300, 300)));
  }
}

// Only an enabled internal sub-item opens, designing or not; other sub-items open disabled while
// the form is designed.
TEST_F(BarSubItemControlTest, ADisabledInternalSubItemNeverOpens) {
  struct Case {
    bool Internal;
    bool Designing;
    bool Opens;
  };
  File->SetEnabled(false);
  for (const Case c : {Case{false, true, true}, Case{true, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "internal " << c.Internal << ", designing " << c.Designing);
    File->SetIsInternal(c.Internal);
    Manager->SetDesigning(c.Designing, false);
    Pump();
    EXPECT_EQ(ControlOf(File)->AllowsActivation(), c.Opens);
    ClickAt(File->GetLink(0));
    EXPECT_EQ(MenuOf(File) != nullptr, c.Opens);
    Keys({VK_ESCAPE, VK_ESCAPE});
    Manager->SetDesigning(false, false);
  }
}

// A designer's click on a sub-item that may not open leaves it closed, so once it may open the next
// click on it opens its menu rather than closing a menu that never showed.
TEST_F(BarSubItemControlTest, ADesignTimeClickThatCannotOpenLeavesTheNextClickOpening) {
  auto* quick = static_cast<TCustomqxBarSubItem*>(Manager->AddItem(TqxBarQuickAccessItem::StaticClass()));
  quick->SetCaption(u"Quick");
  AddButton(quick->GetItemLinks(), u"Entry");
  MainMenu->GetItemLinks()->Add(quick);
  quick->SetEnabled(false);
  TTestDesigner designer;
  Manager->SetDesigning(true, false);
  Manager->SetDesignHelper(&designer);
  Pump();
  ClickAt(quick->GetLink(0));
  EXPECT_EQ(MenuOf(quick), nullptr) << "a disabled internal sub-item stays closed";
  EXPECT_FALSE(ControlOf(quick)->IsActive());
  quick->SetEnabled(true);
  Pump();
  ClickAt(quick->GetLink(0));
  EXPECT_NE(MenuOf(quick), nullptr) << "the first click once enabled opens it";
  Keys({VK_ESCAPE, VK_ESCAPE});
  Manager->SetDesignHelper(nullptr);
  Manager->SetDesigning(false, false);
}

// A press on the open title closes its menu under the standard style; the other styles keep it.
TEST_F(BarSubItemControlTest, ASecondPressClosesTheMenuUnderTheStandardStyleOnly) {
  for (const TqxBarManagerStyle style : {bmsStandard, bmsEnhanced}) {
    SCOPED_TRACE(static_cast<int>(style));
    Manager->SetStyle(style);
    Pump();
    Bar = MainMenu->GetControl();
    ASSERT_NE(OpenFile(), nullptr);
    int closeUps = 0;
    File->SetOnCloseUp([&](TObject*) { ++closeUps; });
    ClickAt(File->GetLink(0));
    EXPECT_EQ(MenuOf(File) == nullptr, style == bmsStandard);
    EXPECT_EQ(closeUps, style == bmsStandard ? 1 : 0);
    File->SetOnCloseUp(nullptr);
    Keys({VK_ESCAPE, VK_ESCAPE});
  }
}

// Opening fires the item's OnPopup and its click; the menu holds the item's links.
TEST_F(BarSubItemControlTest, OpeningTellsTheItem) {
  std::vector<String> events;
  File->SetOnPopup([&](TObject*) { events.push_back(u"popup"); });
  File->SetOnClick([&](TObject*) { events.push_back(u"click"); });
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(events, (std::vector<String>{u"popup", u"click"}));
  EXPECT_EQ(menu->GetItemLinks(), File->GetItemLinks());
}

// A handler of the title's opening that shows a modal dialog takes the focus from the main menu,
// which ends its menu mode: the menu does not open afterwards, standing alone where no key or
// click of the bar would close it. The keys open it again once the dialog is gone.
TEST_F(BarSubItemControlTest, AModalDialogShownAsTheKeysOpenATitleLeavesNoMenuOpen) {
  static TForm* dialog = nullptr;
  const TNotifyEvent showDialog([](TObject*) {
    if (dialog != nullptr) return;
    dialog = NewObject<TForm>(Application);
    dialog->SetBounds(650, 100, 200, 120);
    // The user closes it a moment later.
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR AId, DWORD) {
      KillTimer(nullptr, AId);
      if (dialog != nullptr) dialog->SetModalResult(mrOk);
    });
    dialog->ShowModal();
    dialog->Free();
    dialog = nullptr;
  });
  File->SetCaption(u"&File");
  Pump();
  for (bool onPopup : {true, false}) {
    SCOPED_TRACE(onPopup ? "OnPopup" : "OnClick");
    if (onPopup)
      File->SetOnPopup(showDialog);
    else
      File->SetOnClick(showDialog);
    Keys({VK_MENU, 'F'});
    TqxBarSubMenuControl* menu = MenuOf(File);
    EXPECT_TRUE(menu == nullptr || !menu->HandleAllocated() || !IsWindowVisible(menu->GetHandle()))
        << "a menu was left open";
    EXPECT_FALSE(ControlOf(File)->IsDroppedDown());
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr) << "the menu mode ended";

    File->SetOnPopup(nullptr);
    File->SetOnClick(nullptr);
    Keys({VK_MENU, 'F'});
    menu = MenuOf(File);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
    EXPECT_EQ(menu->GetSelectedLink(), Open->GetLink(0));
    Keys({VK_ESCAPE, VK_ESCAPE});
    EXPECT_EQ(MenuOf(File), nullptr);
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  }
}

// A container stands for its entries in menus: its own entry, shown there while customizing,
// reads as its caption in parentheses; a toolbar shows it plainly and opens its entries.
TEST_F(BarSubItemControlTest, AContainerInAMenuReadsInParentheses) {
  auto* list = static_cast<TqxBarListItem*>(Manager->AddItem(TqxBarListItem::StaticClass()));
  list->SetCaption(u"Windows");
  list->GetItems()->Add(u"First");
  list->GetItems()->Add(u"Second");
  Bar->GetItemLinks()->Add(list);
  File->GetItemLinks()->Add(list);
  Pump();
  auto* onBar = static_cast<TqxBarContainerItemControl*>(list->GetLink(0)->GetControl());
  ASSERT_NE(onBar, nullptr);
  EXPECT_EQ(onBar->GetCaption(), u"Windows");

  ClickAt(list->GetLink(0));
  auto* entries = dynamic_cast<TContainerItemSubMenuControl*>(list->GetItemLinks()->GetBarControl());
  ASSERT_NE(entries, nullptr);
  EXPECT_FALSE(entries->IsCustomizing());
  ASSERT_EQ(entries->GetItemLinks()->GetCount(), 2);
  EXPECT_EQ(entries->GetItemLinks()->LinkAt(1)->GetItem()->GetCaption(), u"&2 Second");
  EXPECT_EQ(list->GetItemLinks()->GetCount(), 0) << "the entries are the menu's own links";
  Keys({VK_ESCAPE});
  EXPECT_EQ(list->GetItemLinks()->GetBarControl(), nullptr);
  Keys({VK_ESCAPE});

  Manager->SetDesigning(true, false);
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  auto* inMenu = static_cast<TqxBarContainerItemControl*>(list->GetLink(1)->GetControl());
  ASSERT_NE(inMenu, nullptr);
  ASSERT_EQ(inMenu->GetParent(), menu);
  EXPECT_EQ(inMenu->GetCaption(), u"(Windows)");
  Keys({VK_ESCAPE, VK_ESCAPE});
  Manager->SetDesigning(false, false);
}

// A list item without strings, or a container without links, whose OnGetData comes after it was
// put in a menu shows in that menu: OnGetData is asked as the menu opens, and what it gives are
// the menu's entries.
TEST_F(BarSubItemControlTest, AContainerGivenOnGetDataLateIsAskedAsTheMenuOpens) {
  auto* list = static_cast<TqxBarListItem*>(Manager->AddItem(TqxBarListItem::StaticClass()));
  auto* container = static_cast<TqxBarContainerItem*>(Manager->AddItem(TqxBarContainerItem::StaticClass()));
  TqxBarItem* third = Manager->AddItem(TqxBarButton::StaticClass());
  third->SetCaption(u"Third");
  struct Case {
    const char* Name;
    TCustomqxBarContainerItem* Item;
    std::function<void()> Fill;
    std::vector<String> Entries;
  };
  const Case cases[] = {
      {"list item",
       list,
       [&] {
         list->GetItems()->Clear();
         list->GetItems()->Add(u"First");
         list->GetItems()->Add(u"Second");
       },
       {u"&1 First", u"&2 Second"}},
      {"container item",
       container,
       [&] {
         if (container->GetItemLinks()->GetCount() == 0) container->GetItemLinks()->Add(third);
       },
       {u"Third"}},
  };
  TqxBarItemLinks* links = File->GetItemLinks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TqxBarItemLink* link = links->Add(c.Item);
    int asked = 0;
    c.Item->SetOnGetData([&](TObject*) {
      ++asked;
      c.Fill();
    });
    ASSERT_NE(OpenFile(), nullptr);
    EXPECT_EQ(asked, 1);
    std::vector<String> shown;
    for (int i = 0; i < links->GetVisibleItemCount(); ++i)
      shown.push_back(links->VisibleItemAt(i)->GetItem()->GetCaption());
    std::vector<String> expected{u"Open", u"Recent"};
    expected.insert(expected.end(), c.Entries.begin(), c.Entries.end());
    EXPECT_EQ(shown, expected);
    Keys({VK_ESCAPE, VK_ESCAPE});
    link->Free();
  }
}

// A sub-item's detaching bar is one of the manager's bars (the main menu is the first), by index;
// it goes with the bar.
TEST_F(BarSubItemControlTest, ADetachingBarIsOneOfTheManagersBars) {
  TqxBar* first = Manager->GetBars()->Add();
  TqxBar* second = Manager->GetBars()->Add();
  for (const int index : {-5, 3, 7}) {
    File->SetDetachingBar(index);
    EXPECT_EQ(File->GetDetachingBar(), nullptr) << index;
    EXPECT_EQ(File->GetDetachingBarIndex(), -1) << index;
  }
  File->SetDetachingBar(2);
  EXPECT_EQ(File->GetDetachingBar(), second);
  first->Free();
  EXPECT_EQ(File->GetDetachingBarIndex(), 1) << "the index follows the bar";
  second->Free();
  EXPECT_EQ(File->GetDetachingBar(), nullptr);
}

// The steps of a tear-off drag: each runs when the drag takes its next mouse or key message (a
// move to where the mouse already was does not count), and so sees what the message before it
// did; it injects the message after it.
std::vector<std::function<void()>> drag_steps;
HWND drag_capture = nullptr;
POINT drag_last_move{-1, -1};

LRESULT run_drag_step(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  const bool input = (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) ||
                     (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST);
  if (ACode == HC_ACTION && drag_capture != nullptr && GetCapture() == drag_capture && input) {
    const bool repeated =
        msg->message == WM_MOUSEMOVE && msg->pt.x == drag_last_move.x && msg->pt.y == drag_last_move.y;
    if (msg->message == WM_MOUSEMOVE) drag_last_move = msg->pt;
    if (!repeated && !drag_steps.empty()) {
      const std::function<void()> step = drag_steps.front();
      drag_steps.erase(drag_steps.begin());
      step();
    }
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

// "File" tears off into a floating bar: dragging its menu's caption more than 15 pixels away
// closes the menu and floats the bar under the cursor, and the bar follows the mouse; coming back
// near the caption hides the bar and opens the menu again, and so does Escape; a release away
// leaves the bar floating with every menu closed; a quit request ends the drag and is handed on.
TEST_F(BarSubItemControlTest, AMenuTearsOffIntoItsBar) {
  Manager->GetBuiltInDockControl(dsTop)->SetHeight(40);
  TqxBar* torn = Manager->GetBars()->Add();
  torn->SetCaption(u"File");
  torn->SetShowMark(false);
  torn->GetItemLinks()->Add(Open);
  File->SetDetachable(true);
  File->SetDetachingBar(1);
  int detaching = 0;
  File->SetOnDetaching([&](TObject*) { ++detaching; });
  const int captionHeight = Manager->GetPainter()->BarCaptionAreaSize();

  enum class End { Back, Escape, Release, Quit };
  struct Case {
    const char* Name;
    End Ending;
    bool Docked; // the bar starts docked and shown
  };
  const Case cases[] = {{"back near the caption", End::Back, false},
                        {"escape", End::Escape, false},
                        {"release away", End::Release, true},
                        {"quit", End::Quit, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    torn->SetVisible(false);
    torn->SetDockingStyle(c.Docked ? dsTop : dsNone);
    torn->SetVisible(c.Docked);
    Pump();
    TqxBarSubMenuControl* menu = OpenFile();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->HasDetachCaption());
    ASSERT_TRUE(menu->CanDetach());
    const TPoint origin = WindowOrigin(menu);
    TRect caption = menu->GetDetachCaptionRect();
    caption.Offset(origin.X, origin.Y);
    const POINT on{caption.Left + 10, (caption.Top + caption.Bottom) / 2};
    kx::win::InjectMouseMove(on);
    Pump();
    ASSERT_TRUE(menu->GetDetachCaptionSelected());

    // 14 pixels below the caption is still near it, 16 is away.
    const POINT near{on.x, caption.Bottom + 14};
    const POINT away{on.x + 40, caption.Bottom + 16};
    const POINT further{on.x + 200, caption.Bottom + 120};
    const POINT last{on.x + 220, caption.Bottom + 140};
    bool quit = false;
    MSG quitMsg{};
    drag_capture = Bar->GetHandle();
    drag_last_move = on;
    drag_steps = {
        [&] { kx::win::InjectMouseMove(away); },
        // "near" did nothing.
        [&] {
          EXPECT_NE(MenuOf(File), nullptr);
          EXPECT_EQ(torn->GetVisible(), c.Docked);
          kx::win::InjectMouseMove(further);
        },
        // "away" closed the menu and floated the bar.
        [&] {
          EXPECT_EQ(MenuOf(File), nullptr);
          EXPECT_TRUE(torn->GetVisible());
          EXPECT_EQ(torn->GetDockingStyle(), dsNone);
          EXPECT_EQ(torn->GetFloatLeft(), away.x - 100);
          EXPECT_EQ(torn->GetFloatTop(), away.y - captionHeight / 2);
          kx::win::InjectMouseMove(last);
        },
        // After "further" the bar's centre and caption are under the cursor.
        [&] {
          ASSERT_NE(torn->GetControl(), nullptr);
          RECT r{};
          GetWindowRect(torn->GetControl()->GetHandle(), &r);
          EXPECT_EQ(r.left, further.x - (r.right - r.left) / 2);
          EXPECT_EQ(r.top, further.y - captionHeight / 2);
          switch (c.Ending) {
          case End::Back: kx::win::InjectMouseMove(near); break;
          case End::Escape: kx::win::InjectKey(VK_ESCAPE, true); break;
          case End::Release: kx::win::InjectMouseButton(VK_LBUTTON, false); break;
          case End::Quit: PostQuitMessage(7); break;
          }
        },
    };
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_drag_step, nullptr, GetCurrentThreadId());
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    kx::win::InjectMouseMove(near);
    if (c.Ending == End::Quit) {
      // A loop of our own that stops at the quit request the drag handed on.
      while (PeekMessageW(&quitMsg, nullptr, 0, 0, PM_REMOVE)) {
        if ((quit = quitMsg.message == WM_QUIT)) break;
        TranslateMessage(&quitMsg);
        DispatchMessageW(&quitMsg);
      }
    } else {
      Pump();
    }
    UnhookWindowsHookEx(hook);
    drag_capture = nullptr;
    EXPECT_TRUE(drag_steps.empty());
    drag_steps.clear();
    EXPECT_NE(GetCapture(), Bar->GetHandle());
    switch (c.Ending) {
    case End::Back:
    case End::Escape:
      EXPECT_FALSE(torn->GetVisible());
      EXPECT_NE(MenuOf(File), nullptr) << "the menu opens again";
      break;
    case End::Release:
      EXPECT_TRUE(torn->GetVisible());
      EXPECT_EQ(torn->GetDockingStyle(), dsNone);
      EXPECT_EQ(MenuOf(File), nullptr);
      break;
    case End::Quit:
      ASSERT_TRUE(quit);
      EXPECT_EQ(quitMsg.wParam, 7u);
      EXPECT_FALSE(torn->GetVisible()) << "a drag cut short hides the bar again";
      break;
    }
    if (c.Ending != End::Release) kx::win::InjectMouseButton(VK_LBUTTON, false);
    if (c.Ending == End::Escape) kx::win::InjectKey(VK_ESCAPE, false);
    Pump();
    Keys({VK_ESCAPE, VK_ESCAPE});
    ASSERT_FALSE(Bar->GetIsDowned());
  }
  EXPECT_EQ(detaching, 4);
}

// Without a bar to tear off into, or with the bar the sub-item lies on, the caption only tells
// the item and drags nothing.
TEST_F(BarSubItemControlTest, AMenuWithoutItsOwnBarDoesNotTearOff) {
  File->SetDetachable(true);
  int detaching = 0;
  File->SetOnDetaching([&](TObject*) { ++detaching; });
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->CanDetach());
  const TPoint origin = WindowOrigin(menu);
  TRect caption = menu->GetDetachCaptionRect();
  caption.Offset(origin.X, origin.Y);
  MoveTo(TPoint(caption.Left + 10, (caption.Top + caption.Bottom) / 2));
  ASSERT_TRUE(menu->GetDetachCaptionSelected());
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  MoveTo(TPoint(caption.Left + 50, caption.Bottom + 40));
  EXPECT_EQ(detaching, 1);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(MenuOf(File), menu);
  EXPECT_FALSE(MainMenu->GetVisible() && MainMenu->GetDockingStyle() == dsNone) << "nothing floats";
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
}

// A program that frees the sub-item as its menu is torn off ends the menu mode with the menu:
// pointing at a title opens nothing, and the next click on it opens its menu (under the standard
// style a press on a title whose menu is open would close that menu).
TEST_F(BarSubItemControlTest, ATearOffWhoseHandlerFreesTheSubItemLeavesNoMenuMode) {
  Manager->SetStyle(bmsStandard);
  TqxBarSubItem* edit = AddSubItem(MainMenu->GetItemLinks(), u"Edit");
  AddButton(edit->GetItemLinks(), u"Undo");
  TqxBar* torn = Manager->GetBars()->Add();
  torn->SetCaption(u"File");
  torn->GetItemLinks()->Add(Open);
  File->SetDetachable(true);
  File->SetDetachingBar(1);
  File->SetOnDetaching([this](TObject*) { File->Free(); });
  Pump();
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  const TPoint origin = WindowOrigin(menu);
  TRect caption = menu->GetDetachCaptionRect();
  caption.Offset(origin.X, origin.Y);
  const TPoint on(caption.Left + 10, (caption.Top + caption.Bottom) / 2);
  MoveTo(on);
  ASSERT_TRUE(menu->GetDetachCaptionSelected());
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  for (int step = 1; step <= 3; ++step) MoveTo(TPoint(on.X + 40 * step, on.Y + 50 * step));
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  ASSERT_EQ(MainMenu->GetItemLinks()->GetCount(), 1) << "File went with its handler";
  EXPECT_FALSE(torn->GetVisible()) << "nothing was torn off";

  MoveTo(CenterOf(edit->GetLink(0)));
  EXPECT_EQ(MenuOf(edit), nullptr) << "out of menu mode, pointing at a title opens nothing";
  ClickAt(edit->GetLink(0));
  TqxBarSubMenuControl* opened = MenuOf(edit);
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(IsWindowVisible(opened->GetHandle()));
  EXPECT_TRUE(ControlOf(edit)->IsDroppedDown());
}

// A command used in a sub-menu counts as use of the entry that opened the sub-menu: that entry
// becomes the most recent of its own menu.
TEST_F(BarSubItemControlTest, UseInASubMenuClimbsToTheEntryThatOpenedIt) {
  AddButton(File->GetItemLinks(), u"Save");
  auto recent_order = [this] {
    String text;
    TqxBarItemLinks* links = File->GetItemLinks();
    for (int i = 0; i < links->GetCount(); ++i) text += links->RecentItemAt(i)->GetCaption() + u" ";
    return text;
  };
  ASSERT_EQ(recent_order(), u"Save Recent Open ");
  const int uses = Recent->GetLink(0)->GetUseCount();
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  auto click = [](TCustomqxBarControl* ABar, TqxBarItemLink* ALink) {
    const TPoint p = ABar->ClientToScreen(ALink->GetItemRect().CenterPoint());
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
    kx::win::InjectClick(POINT{p.X, p.Y});
    Pump();
  };
  const TPoint over = menu->ClientToScreen(Recent->GetLink(0)->GetItemRect().CenterPoint());
  kx::win::InjectMouseMove(POINT{over.X, over.Y});
  Pump();
  kx::win::AdvanceClock(400);
  Pump();
  TqxBarSubMenuControl* child = MenuOf(Recent);
  ASSERT_NE(child, nullptr);
  click(child, Recent->GetItemLinks()->LinkAt(0));
  EXPECT_EQ(recent_order(), u"Recent Save Open ");
  EXPECT_EQ(Recent->GetLink(0)->GetUseCount(), uses + 1);
}

// A right click on an entry other than the one the keyboard chose leaves the open menu the
// keyboard's: it stays open and the next arrow moves its selection.
TEST_F(BarSubItemControlTest, ARightClickInAnOpenMenuLeavesItTheKeyboards) {
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  const TPoint open = CenterOf(Open->GetLink(0));
  MoveTo(open);
  Keys({VK_DOWN});
  ASSERT_EQ(menu->GetSelectedLink(), Recent->GetLink(0)) << "the keyboard chose another entry";
  kx::win::InjectClick(POINT{open.X, open.Y}, VK_RBUTTON);
  Pump();
  ASSERT_EQ(MenuOf(File), menu);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_TRUE(menu->GetIsActive());
  TqxBarItemLink* before = menu->GetSelectedLink();
  Keys({VK_DOWN});
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_NE(menu->GetSelectedLink(), nullptr);
  EXPECT_NE(menu->GetSelectedLink(), before);
}

// A click soon after the menu was closed by the keyboard lands where the opening click did, so
// the platform makes it a double click on the still selected sub-item: it opens the menu again,
// on the main menu and on a toolbar, whether the bar kept the keyboard or left it.
TEST_F(BarSubItemControlTest, AQuickClickAfterEscapeOpensTheMenuAgain) {
  TqxBar* tools = Manager->GetBars()->Add();
  tools->SetCaption(u"Tools");
  TqxBarSubItem* more = AddSubItem(tools->GetItemLinks(), u"More");
  AddButton(more->GetItemLinks(), u"A");
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  for (TqxBarSubItem* item : {File, more}) {
    for (int escapes : {1, 2}) {
      SCOPED_TRACE(testing::Message() << (item == File ? "main menu" : "toolbar") << ", Esc x" << escapes);
      ClickAt(item->GetLink(0));
      ASSERT_NE(MenuOf(item), nullptr);
      for (int i = 0; i < escapes; ++i) Keys({VK_ESCAPE});
      ASSERT_EQ(MenuOf(item), nullptr);
      ASSERT_EQ(item->GetLink(0)->GetControl()->GetParent()->GetSelectedControl(), ControlOf(item));
      MoveTo(Form->ClientToScreen(TPoint(300, 300)));
      kx::win::AdvanceClock(GetDoubleClickTime() / 2);
      ClickAt(item->GetLink(0));
      EXPECT_NE(MenuOf(item), nullptr);
      EXPECT_TRUE(ControlOf(item)->IsDroppedDown());
      ClickAt(Form->ClientToScreen(TPoint(300, 300)));
      ASSERT_EQ(MenuOf(item), nullptr);
      kx::win::AdvanceClock(GetDoubleClickTime() + 1);
    }
  }
  // A double click on the sub-item whose menu the first click opened still expands that menu.
  TqxBarItemLink* seldom = AddButton(more->GetItemLinks(), u"Seldom")->GetLink(0);
  seldom->SetMostRecentlyUsed(false);
  const TPoint at = CenterOf(more->GetLink(0));
  MoveTo(at);
  kx::win::InjectClick(POINT{at.X, at.Y});
  Pump();
  ASSERT_NE(MenuOf(more), nullptr);
  ASSERT_TRUE(MenuOf(more)->HasMark()) << "a seldom used entry waits for the expansion";
  kx::win::InjectClick(POINT{at.X, at.Y});
  Pump();
  ASSERT_NE(MenuOf(more), nullptr);
  EXPECT_FALSE(MenuOf(more)->HasMark());
}

} // namespace
