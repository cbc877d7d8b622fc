#include <functional>
#include <utility>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBars.h"
#include "controls/kxControlsBase.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/WndMethods.h"
#include "platform/win/input.h"

namespace {

constexpr UINT kMarker = WM_APP + 2;

void post_menu_key(UINT AKey) {
  kx::win::InjectKey(AKey, true);
  kx::win::InjectKey(AKey, false);
}

// The real menu with one entry; a driver window notes the messages it gets.
class BarPopupMenuTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 400, 300);
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetMenuAnimations(maNone);
    Menu = NewMenu(u"Entry");
    Driver = AllocateHWnd(TWndMethod(this, &BarPopupMenuTest::DriverProc));
    Form->Show();
    Pump();
  }
  void TearDown() override {
    DeallocateHWnd(Driver);
    BarsTest::TearDown();
  }
  TqxBarPopupMenu* NewMenu(const char16_t* AEntry) {
    auto* menu = NewObject<TqxBarPopupMenu>(Form);
    auto* entry = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
    entry->SetCaption(AEntry);
    menu->GetItemLinks()->Add(entry);
    return menu;
  }
  void DriverProc(TMessage& AMessage) {
    if (AMessage.Msg == WM_COMMAND || AMessage.Msg == kMarker) Received.push_back(AMessage.Msg);
    AMessage.Result = DefWindowProcW(Driver, AMessage.Msg, AMessage.WParam, AMessage.LParam);
  }
  TqxBarManager* Manager = nullptr;
  TqxBarPopupMenu* Menu = nullptr;
  HWND Driver = nullptr;
  std::vector<UINT> Received;
};

// The loop drops commands while the menu is open and ends when it closes: what comes after the
// close is left for the caller's loop.
TEST_F(BarPopupMenuTest, TheOwnLoopRunsUntilTheMenuClosesAndHandsTheNextMessageBack) {
  std::vector<String> log;
  Menu->SetOnPopup([&](TObject*) { log.push_back(u"popup"); });
  Menu->SetOnCloseUp([&](TObject*) {
    log.push_back(u"closeup");
    PostMessageW(Driver, kMarker, 0, 0);
  });
  Menu->SetOnCloseUpEx([&](TObject*, TqxBarCloseUpReason AReason) {
    log.push_back(AReason == bcrEscape ? u"closeup escape" : u"closeup other");
  });
  PostMessageW(Driver, WM_COMMAND, 1, 0);
  post_menu_key(VK_ESCAPE);
  Menu->Popup(30, 40);
  EXPECT_EQ(log, (std::vector<String>{u"popup", u"closeup", u"closeup escape"}));
  EXPECT_TRUE(Received.empty()) << "the command was dropped; the message after the close is still to come";
  EXPECT_FALSE(Menu->GetPopupMenuVisible());
  EXPECT_EQ(Menu->GetSubMenuControl(), nullptr);
  Pump();
  EXPECT_EQ(Received, std::vector<UINT>{kMarker});
}

TEST_F(BarPopupMenuTest, AQuitInTheLoopIsPostedAgainWithItsExitCode) {
  PostQuitMessage(7);
  Menu->Popup(30, 40);
  ASSERT_TRUE(Menu->GetPopupMenuVisible()) << "the menu stays open";
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  post_menu_key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Menu->GetPopupMenuVisible());
}

// Without its loop the menu returns open, its window took the opener's values, and the menu's
// own values are back to their defaults for the next Popup.
TEST_F(BarPopupMenuTest, PopupExWithoutItsLoopReturnsOpenAndPutsTheDefaultsBack) {
  auto* owner = NewObject<TPanel>(Form);
  owner->SetParent(Form);
  owner->SetBounds(10, 10, 80, 20);
  const TRect bounds(owner->ClientToScreen(TPoint(0, 0)), owner->ClientToScreen(TPoint(80, 20)));
  Menu->SetMinWidth(250);
  Menu->PopupEx(bounds.Left, bounds.Bottom, 80, 20, false, &bounds, false, owner);
  auto* window = dynamic_cast<TqxBarSubMenuControl*>(Menu->GetSubMenuControl());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Menu->GetPopupMenuVisible());
  EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
  EXPECT_EQ(window->GetBoundsRect().TopLeft(), TPoint(bounds.Left, bounds.Bottom));
  EXPECT_GE(window->GetWidth(), 250);
  EXPECT_EQ(window->GetOwnerBounds(), bounds);
  EXPECT_EQ(window->GetOwnerControl(), owner);
  EXPECT_FALSE(window->GetShowAnimation());
  EXPECT_TRUE(Menu->GetUseOwnMessageLoop());
  EXPECT_EQ(Menu->GetOwnerControl(), nullptr);
  EXPECT_EQ(Menu->GetOwnerWidth(), 0);
  EXPECT_EQ(Menu->GetOwnerHeight(), 0);
  EXPECT_EQ(Menu->GetOwnerBounds(), nullptr);
  EXPECT_TRUE(Menu->GetShowAnimation());

  // While it is open, another Popup makes no second window.
  Menu->Popup(50, 60);
  EXPECT_EQ(Menu->GetSubMenuControl(), window);
  EXPECT_EQ(window->GetBoundsRect().TopLeft(), TPoint(bounds.Left, bounds.Bottom));
  post_menu_key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Menu->GetSubMenuControl(), nullptr);
}

// A user's OnPopup that fails: the menu closes and Popup passes the error on, with no loop left.
TEST_F(BarPopupMenuTest, AMenuThatFailsToShowClosesAndPassesTheErrorOn) {
  std::vector<String> log;
  Menu->SetOnPopup([](TObject*) { throw EqxException(u"no room"); });
  Menu->SetOnCloseUpEx([&](TObject*, TqxBarCloseUpReason AReason) {
    log.push_back(AReason == bcrCancel ? u"closeup cancel" : u"closeup other");
  });
  EXPECT_THROW(Menu->Popup(1, 2), EqxException);
  EXPECT_EQ(log, std::vector<String>{u"closeup cancel"});
  EXPECT_FALSE(Menu->GetPopupMenuVisible());
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  Pump();
  EXPECT_EQ(Menu->GetSubMenuControl(), nullptr);
  // The next Popup opens the menu again.
  Menu->SetOnPopup(TNotifyEvent());
  post_menu_key(VK_ESCAPE);
  Menu->Popup(1, 2);
  EXPECT_EQ(log, (std::vector<String>{u"closeup cancel", u"closeup other"}));
}

// An open menu closes when another opens, unless that one has an owner control.
TEST_F(BarPopupMenuTest, AnOpenBarMenuClosesUnlessTheMenuHasAnOwnerControl) {
  TqxBarPopupMenu* other = NewMenu(u"Other");
  for (bool withOwner : {true, false}) {
    SCOPED_TRACE(withOwner ? "with an owner control" : "without");
    other->PopupEx(300, 200, 0, 0, true, nullptr, false);
    ASSERT_TRUE(other->GetPopupMenuVisible());
    ASSERT_EQ(qxBarGetActiveBarControl(), other->GetSubMenuControl());
    Menu->PopupEx(30, 40, 0, 0, true, nullptr, false, withOwner ? Form : nullptr);
    EXPECT_TRUE(Menu->GetPopupMenuVisible());
    EXPECT_EQ(other->GetPopupMenuVisible(), withOwner);
    for (TqxBarPopupMenu* menu : {Menu, other})
      if (TCustomqxBarControl* window = menu->GetSubMenuControl()) window->HideAll(bcrCancel);
    Pump();
  }
}

TEST_F(BarPopupMenuTest, PropertiesKeepTheirRules) {
  Menu->SetBarSize(-5);
  EXPECT_EQ(Menu->GetBarSize(), 0);
  EXPECT_TRUE(Menu->GetEnabled());
  EXPECT_FALSE(Menu->GetUseRecentItems());
  EXPECT_FALSE(Menu->GetItemLinks()->GetUseRecentItems());
  Menu->SetUseRecentItems(true);
  EXPECT_TRUE(Menu->GetItemLinks()->GetUseRecentItems());

  // The font starts as the manager's; changing it makes it the menu's own until switched off.
  EXPECT_EQ(Menu->GetFont()->GetName(), Manager->GetFont()->GetName());
  EXPECT_FALSE(Menu->GetUseOwnFont());
  Menu->GetFont()->SetSize(20);
  EXPECT_TRUE(Menu->GetUseOwnFont());
  EXPECT_EQ(Menu->GetEditFont()->GetSize(), 20);
  Menu->SetUseOwnFont(false);
  EXPECT_EQ(Menu->GetFont()->GetSize(), Manager->GetFont()->GetSize());
  EXPECT_FALSE(Menu->GetUseOwnFont());
}

// A menu moved to another manager keeps its links, which now belong to that manager, and leaves
// the old manager's menus for the new one's.
TEST_F(BarPopupMenuTest, AMenuMovedToAnotherManagerKeepsItsLinks) {
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* other = NewObject<TqxBarManager>(panel);
  auto* open = NewObject<TqxBarButton>(Form);
  auto* close = NewObject<TqxBarButton>(Form);
  Menu->GetItemLinks()->Clear();
  Menu->GetItemLinks()->Add(open);
  Menu->GetItemLinks()->Add(close)->SetBeginGroup(true);
  Menu->SetUseRecentItems(true);
  TqxBarItemLinks* links = Menu->GetItemLinks();
  Menu->SetBarManager(other);
  EXPECT_EQ(Menu->GetBarManager(), other);
  EXPECT_EQ(Menu->GetItemLinks(), links);
  EXPECT_EQ(links->GetBarManager(), other);
  ASSERT_EQ(links->GetCount(), 2);
  EXPECT_EQ(links->LinkAt(0)->GetItem(), open);
  EXPECT_EQ(links->LinkAt(1)->GetItem(), close);
  EXPECT_TRUE(links->LinkAt(1)->GetBeginGroup());
  EXPECT_TRUE(Menu->GetUseRecentItems());
  EXPECT_EQ(Manager->GetPopupMenus()->IndexOf(Menu), -1);
  EXPECT_GE(other->GetPopupMenus()->IndexOf(Menu), 0);
  // Nil and the same manager change nothing.
  Menu->SetBarManager(nullptr);
  Menu->SetBarManager(other);
  EXPECT_EQ(Menu->GetBarManager(), other);
  EXPECT_EQ(links->GetCount(), 2);
}

TEST(BarPopupMenuWithoutManager, CannotBeMade) {
  TqxUnitsScope units(qxBarUnits());
  try {
    NewObject<TqxBarPopupMenu>(nullptr);
    FAIL();
  } catch (const EqxException& e) {
    EXPECT_EQ(e.Message(), u"There are no TqxBarManagers available");
  }
}

TEST_F(BarPopupMenuTest, ItemsThatLeadBackToTheMenuAreRefused) {
  auto* button = NewObject<TqxBarButton>(Form);
  Menu->GetItemLinks()->Add(button);
  button->SetButtonStyle(bsDropDown);
  try {
    button->SetDropDownMenu(Menu);
    FAIL();
  } catch (const EqxException& e) {
    EXPECT_EQ(e.Message(), u"You cannot create recursive menus");
  }
  EXPECT_EQ(button->GetDropDownMenu(), nullptr);
  TqxBarPopupMenu* other = NewMenu(u"Other");
  button->SetDropDownMenu(other);
  EXPECT_EQ(button->GetDropDownMenu(), other);
  other->Free();
  EXPECT_EQ(button->GetDropDownMenu(), nullptr);
}

// --- links of menus to controls ------------------------------------------------------------------

class BarPopupMenuLinkTest : public BarPopupMenuTest {
protected:
  void SetUp() override {
    BarPopupMenuTest::SetUp();
    Panel = NewObject<TPanel>(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(10, 10, 200, 150);
    Child = NewObject<TPanel>(Form);
    Child->SetParent(Panel);
    Child->SetBounds(100, 80, 50, 40);
    // The linked menu notes where it opens and is closed by Esc, so that its loop ends.
    Linked = NewMenu(u"Linked");
    Linked->SetOnPopup([this](TObject*) {
      Shown.push_back(Linked->GetSubMenuControl()->GetBoundsRect().TopLeft());
      post_menu_key(VK_ESCAPE);
    });
    Form->Show();
  }
  TqxBarPopupMenuLink* Link(TControl* AControl) {
    TqxBarPopupMenuLink* link = Manager->GetPopupMenuLinks()->Add();
    link->SetControl(AControl);
    link->SetPopupMenu(Linked);
    return link;
  }
  LRESULT ContextMenu(TWinControl* AControl, TPoint AScreen) {
    return SendMessageW(AControl->GetHandle(), WM_CONTEXTMENU,
                        reinterpret_cast<WPARAM>(AControl->GetHandle()), MAKELPARAM(AScreen.X, AScreen.Y));
  }
  TPanel* Panel = nullptr;
  TPanel* Child = nullptr;
  TqxBarPopupMenu* Linked = nullptr;
  std::vector<TPoint> Shown;
};

TEST_F(BarPopupMenuLinkTest, AContextRequestOverAChildOpensTheMenuOnlyWithProcessChildren) {
  TqxBarPopupMenuLink* link = Link(Panel);
  const TPoint overChild = Panel->ClientToScreen({110, 90});
  const TPoint overPanel = Panel->ClientToScreen({20, 30});
  link->SetProcessChildren(false);
  ContextMenu(Panel, overChild);
  EXPECT_TRUE(Shown.empty());
  ContextMenu(Panel, overPanel);
  EXPECT_EQ(Shown, std::vector<TPoint>{overPanel});
  link->SetProcessChildren(true);
  ContextMenu(Panel, overChild);
  EXPECT_EQ(Shown, (std::vector<TPoint>{overPanel, overChild}));

  // From the keyboard the handler hears (-1, -1), not by mouse, and may refuse.
  std::vector<TPoint> asked;
  std::vector<bool> byMouse;
  link->SetOnAction([&](TqxBarPopupMenuLink*, int& X, int& Y, bool AClickedByMouse, bool& AAllowPopup) {
    asked.push_back({X, Y});
    byMouse.push_back(AClickedByMouse);
    AAllowPopup = false;
  });
  SendMessageW(Panel->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Panel->GetHandle()),
               MAKELPARAM(0xFFFF, 0xFFFF));
  EXPECT_EQ(asked, std::vector<TPoint>{TPoint(-1, -1)});
  EXPECT_EQ(byMouse, std::vector<bool>{false});
  EXPECT_EQ(Shown.size(), 2u);
  // The control's own handler is back after each request.
  EXPECT_FALSE(Panel->GetOnContextPopup());
}

TEST_F(BarPopupMenuLinkTest, TwoLinksOfOneControlGoInEitherOrderAndLeaveItsWindowProcedureWorking) {
  const TWndMethod own = Panel->GetWindowProc();
  for (bool firstGoesFirst : {true, false}) {
    TqxBarPopupMenuLink* first = Link(Panel);
    TqxBarPopupMenuLink* second = Link(Panel);
    (firstGoesFirst ? first : second)->Free();
    Shown.clear();
    ContextMenu(Panel, Panel->ClientToScreen({5, 5}));
    EXPECT_EQ(Shown.size(), 1u) << "the link left still takes the requests";
    (firstGoesFirst ? second : first)->Free();
    EXPECT_EQ(Panel->GetWindowProc(), own);
    Panel->SetCaption(u"still answers");
    EXPECT_EQ(ReadWindowText(Panel->GetHandle()), u"still answers");
    Shown.clear();
    ContextMenu(Panel, Panel->ClientToScreen({5, 5}));
    EXPECT_TRUE(Shown.empty());
  }
}

TEST_F(BarPopupMenuLinkTest, ShortcutsReachTheMenusOfTheControlAndOfItsParentsThatProcessChildren) {
  int clicks = 0;
  auto* button = NewObject<TqxBarButton>(Form);
  button->SetShortCut(ShortCut(VK_F6, {}));
  button->SetOnClick([&](TObject*) { ++clicks; });
  Linked->GetItemLinks()->Add(button);
  TqxBarPopupMenuLink* link = Link(Panel);
  EXPECT_TRUE(Manager->GetPopupMenuLinks()->IsShortCut(Panel, ShortCut(VK_F6, {})));
  EXPECT_TRUE(Manager->GetPopupMenuLinks()->IsShortCut(Child, ShortCut(VK_F6, {})));
  link->SetProcessChildren(false);
  EXPECT_FALSE(Manager->GetPopupMenuLinks()->IsShortCut(Child, ShortCut(VK_F6, {})));
  EXPECT_FALSE(Manager->GetPopupMenuLinks()->IsShortCut(Panel, ShortCut(VK_F7, {})));
  EXPECT_EQ(clicks, 2);
}

// A manager on a panel hands what its own links do not take to the manager of the form around it.
TEST_F(BarPopupMenuLinkTest, AManagerOnAPanelPassesWhatItsLinksDoNotTakeToTheFormsManager) {
  auto* inner = NewObject<TqxBarManager>(Panel);
  EXPECT_EQ(inner->GetParentBarManager(), Manager);
  EXPECT_EQ(Manager->GetParentBarManager(), nullptr);
  int clicks = 0;
  auto* button = NewObject<TqxBarButton>(Form);
  button->SetShortCut(ShortCut(VK_F6, {}));
  button->SetOnClick([&](TObject*) { ++clicks; });
  Linked->GetItemLinks()->Add(button);
  Link(Child);
  EXPECT_TRUE(inner->GetPopupMenuLinks()->IsShortCut(Child, ShortCut(VK_F6, {})));
  EXPECT_EQ(clicks, 1);
  const TPoint at = Child->ClientToScreen({5, 5});
  EXPECT_TRUE(inner->GetPopupMenuLinks()->DoAction(Child, Child->GetHandle(), at));
  EXPECT_EQ(Shown, std::vector<TPoint>{at});
  EXPECT_FALSE(inner->GetPopupMenuLinks()->DoAction(Panel, Panel->GetHandle(), at)) << "nobody links the panel";
  inner->Free();
}

// A shortcut first lets the items take their actions' state: an item its action's update enables
// is clicked.
TEST_F(BarPopupMenuLinkTest, AShortcutFirstUpdatesTheItemsFromTheirActions) {
  auto* action = NewObject<TAction>(Form);
  action->SetEnabled(false);
  int executed = 0;
  action->SetOnExecute([&](TObject*) { ++executed; });
  action->SetOnUpdate([action](TObject*) { action->SetEnabled(true); });
  auto* button = NewObject<TqxBarButton>(Form);
  button->SetAction(action);
  button->SetShortCut(ShortCut(VK_F8, {}));
  ASSERT_FALSE(button->GetEnabled());
  Linked->GetItemLinks()->Add(button);
  EXPECT_TRUE(Linked->GetItemLinks()->DispatchShortCut(ShortCut(VK_F8, {})));
  EXPECT_EQ(executed, 1);
}

// A library control whose PopupMenu is a bar menu hands it shortcuts and context requests.
class TPlainLibraryControl : public TkxControl {
  KX_CLASS(TPlainLibraryControl, TkxControl)
  using TkxControl::TkxControl;
};
KX_CLASS_INFO(TPlainLibraryControl) {}

TEST_F(BarPopupMenuLinkTest, ALibraryControlUsesABarMenuAsItsPopupMenu) {
  auto* control = NewObject<TPlainLibraryControl>(Form);
  control->SetParent(Form);
  control->SetBounds(220, 10, 100, 100);
  control->SetPopupMenu(Linked);
  int clicks = 0;
  auto* button = NewObject<TqxBarButton>(Form);
  button->SetShortCut(ShortCut('K', {}));
  button->SetOnClick([&](TObject*) { ++clicks; });
  Linked->GetItemLinks()->Add(button);
  EXPECT_EQ(control->Perform(CN_KEYDOWN, 'K'), 1);
  EXPECT_EQ(control->Perform(CN_KEYDOWN, 'L'), 0);
  EXPECT_EQ(clicks, 1);
  const TPoint at = control->ClientToScreen({30, 40});
  ContextMenu(control, at);
  EXPECT_EQ(Shown, std::vector<TPoint>{at});
}

// --- the real menu with its own loop ---------------------------------------------------------------

// The real menu window and loop: what the user does is posted before Popup is called, so that the
// menu's own loop reads it.
class BarPopupMenuLoopTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 600, 400);
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetMenuAnimations(maNone);
    Form->Show();
    Pump();
  }
  TqxBarButton* NewEntry(TqxBarPopupMenu* AMenu, const char16_t* ACaption,
                         std::function<void()> AOnClick = {}) {
    auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
    button->SetCaption(ACaption);
    button->SetOnClick([this, button, AOnClick](TObject*) {
      Clicks.push_back(button->GetCaption());
      if (AOnClick) AOnClick();
    });
    AMenu->GetItemLinks()->Add(button);
    return button;
  }
  // Where the first entry of a menu shown at a point lies, from that point: a menu is shown once
  // without its loop and freed.
  POINT FirstEntryOffset() {
    auto* probe = NewObject<TqxBarPopupMenu>(Form);
    NewEntry(probe, u"Probe");
    const POINT at{300, 200};
    probe->PopupEx(at.x, at.y, 0, 0, false, nullptr, false);
    TqxBarItemLink* link = probe->GetItemLinks()->LinkAt(0);
    const TRect r = link->GetItemRect();
    const TPoint centre =
        link->GetBarControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    probe->Free();
    Pump();
    return POINT{centre.X - at.x, centre.Y - at.y};
  }
  static void PostClick(POINT APoint, UINT AButton = VK_LBUTTON) {
    kx::win::InjectMouseMove(APoint);
    kx::win::InjectMouseButton(AButton, true);
    kx::win::InjectMouseButton(AButton, false);
  }
  // A press and a release, each handled before the next.
  static void Click(POINT APoint) {
    kx::win::InjectMouseMove(APoint);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }
  static void PostKey(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }

  TqxBarManager* Manager = nullptr;
  std::vector<String> Clicks;
};

// A context request through a link runs the menu's loop inside the control's message; the entry
// chosen there may free the control or the link: the request ends without touching either, and a
// link freed leaves the control its own context handler.
TEST_F(BarPopupMenuLoopTest, AnEntryMayFreeTheLinkedControlOrTheLink) {
  const POINT offset = FirstEntryOffset();
  for (bool freeControl : {true, false}) {
    SCOPED_TRACE(freeControl ? "the control goes" : "the link goes");
    Clicks.clear();
    auto* panel = NewObject<TPanel>(Form);
    panel->SetParent(Form);
    panel->SetBounds(10, 10, 200, 150);
    int ownRequests = 0;
    panel->SetOnContextPopup([&](TObject*, TPoint, bool&) { ++ownRequests; });
    auto* menu = NewObject<TqxBarPopupMenu>(Form);
    TqxBarPopupMenuLink* link = Manager->GetPopupMenuLinks()->Add();
    link->SetControl(panel);
    link->SetPopupMenu(menu);
    NewEntry(menu, u"Remove", [&] {
      if (freeControl)
        panel->Free();
      else
        link->Free();
    });
    Pump();
    const TPoint at = panel->ClientToScreen(TPoint(50, 40));
    PostClick(POINT{at.X, at.Y}, VK_RBUTTON);
    PostClick(POINT{at.X + offset.x, at.Y + offset.y});
    Pump();
    EXPECT_EQ(Clicks, std::vector<String>{u"Remove"});
    EXPECT_EQ(ownRequests, 1);
    EXPECT_EQ(menu->GetSubMenuControl(), nullptr);
    EXPECT_FALSE(menu->GetPopupMenuVisible());
    if (freeControl) {
      ASSERT_EQ(Manager->GetPopupMenuLinks()->GetCount(), 1);
      EXPECT_EQ(link->GetControl(), nullptr);
      link->Free();
    } else {
      EXPECT_EQ(Manager->GetPopupMenuLinks()->GetCount(), 0);
      // The panel's own handler is back, and a request reaches it alone.
      PostClick(POINT{at.X, at.Y}, VK_RBUTTON);
      Pump();
      EXPECT_EQ(ownRequests, 2);
      EXPECT_EQ(menu->GetSubMenuControl(), nullptr);
      panel->Free();
    }
    menu->Free();
  }
}

// The link's OnAction, or the control's own context handler, may free the control or the link:
// the menu has nowhere to open then, and a control that is left keeps its own handler.
TEST_F(BarPopupMenuLoopTest, AContextHandlerMayFreeTheLinkedControlOrTheLink) {
  const struct {
    const char* What;
    bool ByAction;
    bool FreeControl;
  } cases[] = {
      {"OnAction frees the control", true, true},
      {"OnAction frees the link", true, false},
      {"the control's handler frees the link", false, false},
      {"the control's handler frees the control", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    auto* panel = NewObject<TPanel>(Form);
    panel->SetParent(Form);
    panel->SetBounds(10, 10, 200, 150);
    auto* menu = NewObject<TqxBarPopupMenu>(Form);
    NewEntry(menu, u"Entry");
    int popups = 0;
    menu->SetOnPopup([&](TObject*) { ++popups; });
    TqxBarPopupMenuLink* link = Manager->GetPopupMenuLinks()->Add();
    link->SetControl(panel);
    link->SetPopupMenu(menu);
    int own_requests = 0;
    bool armed = true;
    auto free_it = [&] {
      if (!std::exchange(armed, false)) return;
      if (c.FreeControl)
        panel->Free();
      else
        link->Free();
    };
    panel->SetOnContextPopup([&](TObject*, TPoint, bool&) {
      ++own_requests;
      if (!c.ByAction) free_it();
    });
    if (c.ByAction) link->SetOnAction([&](TqxBarPopupMenuLink*, int&, int&, bool, bool&) { free_it(); });
    Pump();
    const TPoint at = panel->ClientToScreen(TPoint(50, 40));
    PostClick(POINT{at.X, at.Y}, VK_RBUTTON);
    // Closes a menu that opened all the same.
    PostKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(menu->GetSubMenuControl(), nullptr);
    EXPECT_EQ(own_requests, 1);
    if (c.FreeControl) {
      ASSERT_EQ(Manager->GetPopupMenuLinks()->GetCount(), 1);
      EXPECT_EQ(link->GetControl(), nullptr);
      link->Free();
    } else {
      EXPECT_EQ(Manager->GetPopupMenuLinks()->GetCount(), 0);
      PostClick(POINT{at.X, at.Y}, VK_RBUTTON);
      Pump();
      EXPECT_EQ(own_requests, 2) << "the panel's own handler is back";
      EXPECT_EQ(popups, 0);
      panel->Free();
    }
    menu->Free();
  }
}

// A menu may be freed by its own OnCloseUp, closed by a key or by a chosen entry: its loop ends and
// Popup returns without reading it again.
TEST_F(BarPopupMenuLoopTest, AMenuFreedByItsOwnCloseUpEndsItsLoop) {
  const POINT offset = FirstEntryOffset();
  for (bool byEntry : {false, true}) {
    SCOPED_TRACE(byEntry ? "an entry chosen" : "Escape");
    Clicks.clear();
    std::vector<String> log;
    auto* menu = NewObject<TqxBarPopupMenu>(Form);
    NewEntry(menu, u"Entry");
    menu->SetOnCloseUp([&](TObject*) {
      log.push_back(u"closeup");
      menu->Free();
    });
    menu->SetOnCloseUpEx([&](TObject*, TqxBarCloseUpReason) { log.push_back(u"closeup ex"); });
    const POINT at{300, 200};
    if (byEntry)
      PostClick(POINT{at.x + offset.x, at.y + offset.y});
    else
      PostKey(VK_ESCAPE);
    menu->Popup(at.x, at.y);
    EXPECT_EQ(log, std::vector<String>{u"closeup"});
    EXPECT_EQ(Clicks, byEntry ? std::vector<String>{u"Entry"} : std::vector<String>{});
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
    Pump();
  }
}

// A click outside closes the menu as the bars' mouse hook meets it; an OnCloseUp that frees the
// window clicked (and the menu) leaves the click nowhere to go: the loop ends at once all the
// same, without waiting for whatever the program has due later.
TEST_F(BarPopupMenuLoopTest, AClickOutsideWhoseWindowTheCloseUpFreesEndsTheLoop) {
  auto* panel = NewObject<TPanel>(Form);
  panel->SetBounds(20, 20, 120, 80);
  panel->SetParent(Form);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  NewEntry(menu, u"Entry");
  int closeUps = 0;
  menu->SetOnCloseUp([&](TObject*) {
    ++closeUps;
    panel->Free();
    menu->Free();
  });
  Pump();
  const TPoint outside = panel->ClientToScreen(TPoint(60, 40));
  // The program's timer, due well after the click.
  const UINT_PTR timer = SetTimer(nullptr, 0, 5000, nullptr);
  PostClick(POINT{outside.X, outside.Y});
  menu->Popup(300, 200);
  MSG due{};
  EXPECT_FALSE(PeekMessageW(&due, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "the loop waited for the timer";
  KillTimer(nullptr, timer);
  EXPECT_EQ(closeUps, 1);
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  EXPECT_EQ(Clicks, std::vector<String>{});
  Pump();
}

// A split button's menu, shown without a loop of its own, may be freed by its OnCloseUp too: the
// button is left without a menu, and a click on its arrow opens nothing.
TEST_F(BarPopupMenuLoopTest, ASplitButtonsMenuFreedByItsOwnCloseUpLeavesTheButtonWithout) {
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetShowMark(false);
  auto* split = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
  split->SetCaption(u"Split");
  split->SetButtonStyle(bsDropDown);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  NewEntry(menu, u"Entry");
  split->SetDropDownMenu(menu);
  int closeUps = 0;
  menu->SetOnCloseUp([&](TObject*) {
    ++closeUps;
    menu->Free();
  });
  bar->GetItemLinks()->Add(split);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(0);
  const TRect r = link->GetItemRect();
  const TPoint arrow = link->GetBarControl()->ClientToScreen(TPoint(r.Right - 3, (r.Top + r.Bottom) / 2));
  Click(POINT{arrow.X, arrow.Y});
  TCustomqxBarControl* window = menu->GetSubMenuControl();
  ASSERT_NE(window, nullptr);
  const TRect entry = menu->GetItemLinks()->LinkAt(0)->GetItemRect();
  const TPoint on =
      window->ClientToScreen(TPoint((entry.Left + entry.Right) / 2, (entry.Top + entry.Bottom) / 2));
  Click(POINT{on.X, on.Y});
  EXPECT_EQ(Clicks, std::vector<String>{u"Entry"});
  EXPECT_EQ(closeUps, 1);
  EXPECT_EQ(split->GetDropDownMenu(), nullptr);
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  Click(POINT{arrow.X, arrow.Y});
  EXPECT_EQ(closeUps, 1);
  EXPECT_TRUE(Clicks.size() == 1 && split->GetDropDownMenu() == nullptr);
}

} // namespace
