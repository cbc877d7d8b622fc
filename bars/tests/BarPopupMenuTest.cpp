#include <functional>
#include <utility>
#include <vector>

#include "BarTestClasses.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBars.h"
#include "controls/kxControlsBase.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/WndMethods.h"
#include "platform/win/input.h"

namespace {

constexpr UINT kCloseMenu = WM_APP + 1;
constexpr UINT kMarker = WM_APP + 2;

// A menu window that tells the menu it is up as soon as it shows; it closes when the driver
// window gets kCloseMenu.
class TTestMenuWindow : public TTestBarControl, public IqxBarPopupWindow {
  KX_CLASS(TTestMenuWindow, TTestBarControl)
  using TTestBarControl::TTestBarControl;
  void SetPopupParams(const TqxBarPopupWindowParams& AParams) override { Params = AParams; }
  void Show() override {
    if (FailShow) throw EqxException(u"no room");
    Params.OnPopup(this);
  }
  TqxBarPopupWindowParams Params;
  static inline bool FailShow = false;
};
KX_CLASS_INFO(TTestMenuWindow) {}

class TTestPopupMenu : public TqxBarPopupMenu {
  KX_CLASS(TTestPopupMenu, TqxBarPopupMenu)
  explicit TTestPopupMenu(TComponent* AOwner) : TqxBarPopupMenu(AOwner) {}
  TCustomqxBarControlClass GetSubMenuControlClass() override { return TTestMenuWindow::StaticClass(); }
  TTestMenuWindow* Window() const { return static_cast<TTestMenuWindow*>(GetSubMenuControl()); }
};
KX_CLASS_INFO(TTestPopupMenu) {}

// Records where it was asked to pop up instead of showing a window.
class TRecordingPopupMenu : public TqxBarPopupMenu {
  KX_CLASS(TRecordingPopupMenu, TqxBarPopupMenu)
  explicit TRecordingPopupMenu(TComponent* AOwner) : TqxBarPopupMenu(AOwner) {}
  void Popup(int X, int Y) override { Shown.push_back({X, Y}); }
  std::vector<TPoint> Shown;
};
KX_CLASS_INFO(TRecordingPopupMenu) {}

class BarPopupMenuTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 400, 300);
    Manager = NewObject<TqxBarManager>(Form);
    Menu = NewObject<TTestPopupMenu>(Form);
    Driver = AllocateHWnd(TWndMethod(this, &BarPopupMenuTest::DriverProc));
  }
  void TearDown() override {
    DeallocateHWnd(Driver);
    BarsTest::TearDown();
  }
  void DriverProc(TMessage& AMessage) {
    Received.push_back(AMessage.Msg);
    if (AMessage.Msg == kCloseMenu)
      if (TTestMenuWindow* window = Menu->Window()) {
        window->Params.OnCloseUp(window, bcrEscape);
        window->Free();
      }
  }
  TqxBarManager* Manager = nullptr;
  TTestPopupMenu* Menu = nullptr;
  HWND Driver = nullptr;
  std::vector<UINT> Received;
};

TEST_F(BarPopupMenuTest, TheOwnLoopRunsUntilTheMenuClosesAndHandsTheNextMessageBack) {
  std::vector<String> log;
  Menu->SetOnPopup([&](TObject*) { log.push_back(u"popup"); });
  Menu->SetOnCloseUp([&](TObject*) { log.push_back(u"closeup"); });
  Menu->SetOnCloseUpEx([&](TObject*, TqxBarCloseUpReason AReason) {
    log.push_back(AReason == bcrEscape ? u"closeup escape" : u"closeup other");
  });
  PostMessageW(Driver, WM_COMMAND, 1, 0);
  PostMessageW(Driver, kCloseMenu, 0, 0);
  PostMessageW(Driver, kMarker, 0, 0);
  Menu->Popup(30, 40);
  EXPECT_EQ(log, (std::vector<String>{u"popup", u"closeup", u"closeup escape"}));
  // The command was dropped while the menu was open; the message after the close is still to come.
  EXPECT_EQ(Received, std::vector<UINT>{kCloseMenu});
  EXPECT_FALSE(Menu->GetPopupMenuVisible());
  EXPECT_EQ(Menu->GetSubMenuControl(), nullptr);
  Pump();
  EXPECT_EQ(Received, (std::vector<UINT>{kCloseMenu, kMarker}));
}

TEST_F(BarPopupMenuTest, AQuitInTheLoopIsPostedAgainWithItsExitCode) {
  PostQuitMessage(7);
  Menu->Popup(30, 40);
  ASSERT_NE(Menu->Window(), nullptr) << "the menu stays open";
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  Menu->Window()->Free();
}

TEST_F(BarPopupMenuTest, PopupExWithoutItsLoopReturnsOpenAndPutsTheDefaultsBack) {
  auto* owner = NewObject<TPanel>(Form);
  owner->SetParent(Form);
  const TRect bounds(1, 2, 3, 4);
  Menu->SetMinWidth(50);
  Menu->PopupEx(30, 40, 11, 12, false, &bounds, false, owner);
  TTestMenuWindow* window = Menu->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Menu->GetPopupMenuVisible());
  EXPECT_EQ(window->GetLeft(), 30);
  EXPECT_EQ(window->GetTop(), 40);
  EXPECT_EQ(window->Params.OwnerBounds, std::optional<TRect>(bounds));
  EXPECT_EQ(window->Params.OwnerControl, owner);
  EXPECT_EQ(window->Params.OwnerWidth, 11);
  EXPECT_EQ(window->Params.OwnerHeight, 12);
  EXPECT_EQ(window->Params.MinWidth, 50);
  EXPECT_FALSE(window->Params.ShowAnimation);
  EXPECT_EQ(window->Params.ParentWnd, Form->GetHandle());
  EXPECT_TRUE(Menu->GetUseOwnMessageLoop());
  EXPECT_EQ(Menu->GetOwnerControl(), nullptr);
  EXPECT_EQ(Menu->GetOwnerWidth(), 0);
  EXPECT_EQ(Menu->GetOwnerHeight(), 0);
  EXPECT_EQ(Menu->GetOwnerBounds(), nullptr);
  EXPECT_TRUE(Menu->GetShowAnimation());

  // While it is open, another Popup makes no second window.
  Menu->Popup(50, 60);
  EXPECT_EQ(Menu->Window(), window);
  EXPECT_EQ(window->GetLeft(), 30);
  PostMessageW(Driver, kCloseMenu, 0, 0);
  Pump();
  EXPECT_EQ(Menu->Window(), nullptr);
}

TEST_F(BarPopupMenuTest, AMenuThatFailsToShowClosesAndPassesTheErrorOn) {
  TTestMenuWindow::FailShow = true;
  EXPECT_THROW(Menu->Popup(1, 2), EqxException);
  TTestMenuWindow::FailShow = false;
  ASSERT_NE(Menu->Window(), nullptr);
  EXPECT_EQ(Menu->Window()->HideAllReasons, std::vector<int>{bcrCancel});
  EXPECT_FALSE(Menu->GetPopupMenuVisible());
  Menu->Window()->Free();
}

TEST_F(BarPopupMenuTest, AnOpenBarMenuClosesUnlessTheMenuHasAnOwnerControl) {
  auto* active = NewObject<TTestMenuWindow>(Manager);
  qxBarSetActiveBarControl(active);
  Menu->PopupEx(1, 2, 0, 0, true, nullptr, false, Form);
  EXPECT_TRUE(active->HideAllReasons.empty());
  Menu->Window()->Free();
  qxBarSetActiveBarControl(active);
  Menu->PopupEx(1, 2, 0, 0, true, nullptr, false);
  EXPECT_EQ(active->HideAllReasons, std::vector<int>{bcrCancel});
  Menu->Window()->Free();
  active->Free();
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
  auto* other = NewObject<TTestPopupMenu>(Form);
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
    Recorder = NewObject<TRecordingPopupMenu>(Form);
    Form->Show();
  }
  TqxBarPopupMenuLink* Link(TControl* AControl) {
    TqxBarPopupMenuLink* link = Manager->GetPopupMenuLinks()->Add();
    link->SetControl(AControl);
    link->SetPopupMenu(Recorder);
    return link;
  }
  LRESULT ContextMenu(TWinControl* AControl, TPoint AScreen) {
    return SendMessageW(AControl->GetHandle(), WM_CONTEXTMENU,
                        reinterpret_cast<WPARAM>(AControl->GetHandle()), MAKELPARAM(AScreen.X, AScreen.Y));
  }
  TPanel* Panel = nullptr;
  TPanel* Child = nullptr;
  TRecordingPopupMenu* Recorder = nullptr;
};

TEST_F(BarPopupMenuLinkTest, AContextRequestOverAChildOpensTheMenuOnlyWithProcessChildren) {
  TqxBarPopupMenuLink* link = Link(Panel);
  const TPoint overChild = Panel->ClientToScreen({110, 90});
  const TPoint overPanel = Panel->ClientToScreen({20, 30});
  link->SetProcessChildren(false);
  ContextMenu(Panel, overChild);
  EXPECT_TRUE(Recorder->Shown.empty());
  ContextMenu(Panel, overPanel);
  EXPECT_EQ(Recorder->Shown, std::vector<TPoint>{overPanel});
  link->SetProcessChildren(true);
  ContextMenu(Panel, overChild);
  EXPECT_EQ(Recorder->Shown, (std::vector<TPoint>{overPanel, overChild}));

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
  EXPECT_EQ(Recorder->Shown.size(), 2u);
  // The control's own handler is back after each request.
  EXPECT_FALSE(Panel->GetOnContextPopup());
}

TEST_F(BarPopupMenuLinkTest, TwoLinksOfOneControlGoInEitherOrderAndLeaveItsWindowProcedureWorking) {
  const TWndMethod own = Panel->GetWindowProc();
  for (bool firstGoesFirst : {true, false}) {
    TqxBarPopupMenuLink* first = Link(Panel);
    TqxBarPopupMenuLink* second = Link(Panel);
    (firstGoesFirst ? first : second)->Free();
    Recorder->Shown.clear();
    ContextMenu(Panel, Panel->ClientToScreen({5, 5}));
    EXPECT_EQ(Recorder->Shown.size(), 1u) << "the link left still takes the requests";
    (firstGoesFirst ? second : first)->Free();
    EXPECT_EQ(Panel->GetWindowProc(), own);
    Panel->SetCaption(u"still answers");
    EXPECT_EQ(ReadWindowText(Panel->GetHandle()), u"still answers");
    Recorder->Shown.clear();
    ContextMenu(Panel, Panel->ClientToScreen({5, 5}));
    EXPECT_TRUE(Recorder->Shown.empty());
  }
}

TEST_F(BarPopupMenuLinkTest, ShortcutsReachTheMenusOfTheControlAndOfItsParentsThatProcessChildren) {
  int clicks = 0;
  auto* button = NewObject<TqxBarButton>(Form);
  button->SetShortCut(ShortCut(VK_F6, {}));
  button->SetOnClick([&](TObject*) { ++clicks; });
  Recorder->GetItemLinks()->Add(button);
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
  Recorder->GetItemLinks()->Add(button);
  Link(Child);
  EXPECT_TRUE(inner->GetPopupMenuLinks()->IsShortCut(Child, ShortCut(VK_F6, {})));
  EXPECT_EQ(clicks, 1);
  const TPoint at = Child->ClientToScreen({5, 5});
  EXPECT_TRUE(inner->GetPopupMenuLinks()->DoAction(Child, Child->GetHandle(), at));
  EXPECT_EQ(Recorder->Shown, std::vector<TPoint>{at});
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
  Recorder->GetItemLinks()->Add(button);
  EXPECT_TRUE(Recorder->GetItemLinks()->DispatchShortCut(ShortCut(VK_F8, {})));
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
  control->SetPopupMenu(Recorder);
  int clicks = 0;
  auto* button = NewObject<TqxBarButton>(Form);
  button->SetShortCut(ShortCut('K', {}));
  button->SetOnClick([&](TObject*) { ++clicks; });
  Recorder->GetItemLinks()->Add(button);
  EXPECT_EQ(control->Perform(CN_KEYDOWN, 'K'), 1);
  EXPECT_EQ(control->Perform(CN_KEYDOWN, 'L'), 0);
  EXPECT_EQ(clicks, 1);
  const TPoint at = control->ClientToScreen({30, 40});
  ContextMenu(control, at);
  EXPECT_EQ(Recorder->Shown, std::vector<TPoint>{at});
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
