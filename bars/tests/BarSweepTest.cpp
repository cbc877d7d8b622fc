// The sweep of the bars' callback sites: a form with a manager as a program builds it, used as its
// users use it, with a handler at every event that frees, hides or waits (testing/EventSweep.h).
// Each script is its own test, so that they run side by side.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BarSweepSupport.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarLabel.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBars.h"
#include "platform/framework/ExtCtrls.h"
#include "testing/EventSweep.h"
#include "testing/ScheduledInput.h"
#include "testing/SweepScripts.h"

namespace {

class BarSweepTest : public BarsTest {};

namespace bar_sweep {

using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepScript;
using kx::testing::sweep::Click;
using kx::testing::sweep::Key;
using kx::testing::sweep::Keys;
using bar_sweep_support::CaptionOf;
using bar_sweep_support::DragBar;
using bar_sweep_support::ManagerOf;
using bar_sweep_support::ScreenCentre;
using bar_sweep_support::ScreenOf;
using kx::testing::sweep::MoveTo;
using kx::testing::sweep::ScreenPoint;
using kx::testing::sweep::SizeForm;
using kx::testing::sweep::Step;
using TNamed = std::vector<std::pair<std::string, TObject*>>;


// What a handler may free besides the raiser and its holders: the manager, and for an item its
// first link and the bar that link stands on.
TNamed BarOwners(TForm* AForm, TObject* ARaiser) {
  TNamed named;
  TqxBarManager* manager = ManagerOf(AForm);
  if (manager != nullptr && ARaiser != manager) named.emplace_back("the manager", manager);
  if (auto* item = dynamic_cast<TqxBarItem*>(ARaiser); item != nullptr && item->GetLinkCount() > 0) {
    TqxBarItemLink* link = item->GetLink(0);
    named.emplace_back("the link", link);
    if (auto* bar = dynamic_cast<TqxBar*>(link->GetOwnerLinks()->GetOwnerComponent()))
      named.emplace_back("the bar", bar);
  }
  return named;
}

// The program's side of a scene: what its own timer does at its next tick.
struct TProgram {
  TForm* Form = nullptr;
  std::unique_ptr<detail::component_watch> FormWatch;
  std::function<void()> OnTick;
  bool FormAlive() const { return FormWatch != nullptr && FormWatch->alive(); }
  // The form's manager; nil once a handler freed the form (or the manager).
  TqxBarManager* Manager() const { return FormAlive() ? ManagerOf(Form) : nullptr; }
  void Start(TForm* AForm) {
    Form = AForm;
    FormWatch = std::make_unique<detail::component_watch>(AForm);
    OnTick = nullptr;
  }
};
TProgram Program;

TTimer* NewProgramTimer(TForm* AForm) {
  auto* timer = NewObject<TTimer>(AForm);
  timer->SetInterval(300);
  timer->SetOnTimer([](TObject*) {
    if (!Program.OnTick) return;
    auto tick = std::move(Program.OnTick);
    Program.OnTick = nullptr;
    tick();
  });
  return timer;
}

// A timer whose ticks the sweep hooks; it starts with the first menu held open.
TTimer* NewTicker(TForm* AForm) {
  auto* ticker = NewObject<TTimer>(AForm);
  ticker->SetName(u"Ticker");
  ticker->SetInterval(400);
  ticker->SetEnabled(false);
  return ticker;
}

void StartTicker(TForm* AForm) {
  if (!Program.FormAlive()) return;
  if (auto* ticker = dynamic_cast<TTimer*>(AForm->FindComponent(u"Ticker"))) ticker->SetEnabled(true);
}

// An item of the manager's form, as a program's designer puts it there, linked into ALinks.
template <class T> T* AddItemOf(TqxBarManager* AManager, TqxBarItemLinks* ALinks, const String& ACaption) {
  TComponent* form = AManager->GetOwner();
  auto* item = NewObject<T>(form);
  // Named after its caption, as the scenes tell it.
  String name;
  for (char16_t c : ACaption)
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) name += c;
  if (!name.empty() && form->FindComponent(name) == nullptr) item->SetName(name);
  item->SetCaption(ACaption);
  ALinks->Add(item);
  return item;
}

TqxBarSubItem* AddTitle(TqxBarManager* AManager, TqxBarItemLinks* ALinks, const String& ACaption) {
  return AddItemOf<TqxBarSubItem>(AManager, ALinks, ACaption);
}

TqxBarButton* AddEntry(TqxBarManager* AManager, TqxBarItemLinks* ALinks, const String& ACaption) {
  return AddItemOf<TqxBarButton>(AManager, ALinks, ACaption);
}

// --- the main menu ----------------------------------------------------------------------------

struct TMainMenu {
  TqxBar* Bar;
  TqxBarSubItem *File, *Recent, *Edit, *View, *Help;
  TqxBarPopupMenu* Popup;
};
TMainMenu MainMenu;

TComponent* BuildMainMenu(TForm* AForm) {
  Program.Start(AForm);
  auto* manager = NewObject<TqxBarManager>(AForm);
  manager->SetStyle(bmsStandard);
  manager->SetMenuAnimations(maNone);
  // A close button at the main menu's right end, which the program answers.
  manager->SetShowCloseButton(true);
  TMainMenu& m = MainMenu;
  m.Bar = manager->GetBars()->Add();
  m.Bar->SetCaption(u"Menu");
  m.Bar->SetIsMainMenu(true);
  TqxBarItemLinks* titles = m.Bar->GetItemLinks();
  m.File = AddTitle(manager, titles, u"&File");
  // A band down the menu's side that the program paints.
  m.File->SetBarSize(16);
  AddEntry(manager, m.File->GetItemLinks(), u"&New");
  m.Recent = AddTitle(manager, m.File->GetItemLinks(), u"&Recent");
  AddEntry(manager, m.Recent->GetItemLinks(), u"&One");
  AddEntry(manager, m.Recent->GetItemLinks(), u"&Two");
  AddEntry(manager, m.File->GetItemLinks(), u"E&xit");
  m.Edit = AddTitle(manager, titles, u"&Edit");
  AddEntry(manager, m.Edit->GetItemLinks(), u"&Undo");
  auto* windows = AddItemOf<TqxBarListItem>(manager, m.Edit->GetItemLinks(), u"Windows");
  windows->GetItems()->Add(u"Alpha");
  windows->GetItems()->Add(u"Beta");
  // Edit's menu tears off as a toolbar of its own.
  m.Edit->SetDetachable(true);
  // A program that renames its menu's title and shows or hides a neighbour as the menu opens.
  m.View = AddTitle(manager, titles, u"&View");
  AddEntry(manager, m.View->GetItemLinks(), u"&Status");
  m.Help = AddTitle(manager, titles, u"&Help");
  AddEntry(manager, m.Help->GetItemLinks(), u"&About");
  // F1 in File's menu asks for File's help: the program's help system answers it.
  m.File->SetHelpContext(7);
  Application->SetOnHelp(THelpEvent([](WORD, LONG_PTR, bool& ACallHelp) {
    if (TqxBarManager* own = Program.Manager()) kx::testing::SweepProgramHandler(own, "OnHelp", ACallHelp);
    return true;
  }));
  m.View->SetOnPopup([](TObject* ASender) {
    auto* view = static_cast<TqxBarSubItem*>(ASender);
    view->SetCaption(view->GetCaption() == u"&View" ? String(u"&View*") : String(u"&View"));
    if (view->GetLinkCount() == 0) return;
    TqxBarItemLinks* titles = view->GetLink(0)->GetOwnerLinks();
    for (int i = 0; i < titles->GetCount(); ++i)
      if (TqxBarItem* help = titles->LinkAt(i)->GetItem(); help->GetCaption() == u"&Help")
        help->SetVisible(help->GetVisible() == ivAlways ? ivNever : ivAlways);
  });
  m.Bar->SetDockingStyle(dsTop);
  m.Bar->SetVisible(true);
  // A toolbar the program shows later, and a pop-up menu it shows by itself.
  TqxBar* spare = manager->GetBars()->Add();
  spare->SetCaption(u"Spare");
  AddEntry(manager, spare->GetItemLinks(), u"Spare");
  spare->SetDockingStyle(dsTop);
  spare->SetRow(1);
  TqxBar* editing = manager->GetBars()->Add();
  editing->SetCaption(u"Editing");
  AddEntry(manager, editing->GetItemLinks(), u"Undo");
  editing->SetDockingStyle(dsNone);
  m.Edit->SetDetachingBar(editing->GetIndex());
  m.Popup = NewObject<TqxBarPopupMenu>(AForm);
  m.Popup->SetBarManager(manager);
  AddEntry(manager, m.Popup->GetItemLinks(), u"Cut");
  NewProgramTimer(AForm);
  NewTicker(AForm);
  return manager;
}

// Where the user aims: each title, and the entries of the open menus.
struct TMenuPoints {
  POINT File, Edit, View, Away;
  POINT New, Recent, One, Exit, Alpha;
};

TMenuPoints MeasureMainMenu(TForm* AForm) {
  TMainMenu& m = MainMenu;
  TMenuPoints p{};
  p.File = ScreenOf(m.File->GetLink(0));
  p.Edit = ScreenOf(m.Edit->GetLink(0));
  p.View = ScreenOf(m.View->GetLink(0));
  p.Away = ScreenPoint(AForm, 200, 200);
  const auto entry = [](TqxBarSubItem* ATitle, int AIndex) {
    TCustomqxBarControl* menu = ATitle->GetItemLinks()->GetBarControl();
    return ScreenOf(menu->GetItemLinks()->VisibleItemAt(AIndex));
  };
  Click(p.File);
  p.New = entry(m.File, 0);
  p.Recent = entry(m.File, 1);
  p.Exit = entry(m.File, 2);
  MoveTo(p.Recent);
  SweepWait(1000);
  if (m.Recent->GetItemLinks()->GetBarControl() != nullptr) p.One = entry(m.Recent, 0);
  Keys({VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
  Click(p.Edit);
  p.Alpha = entry(m.Edit, 1);
  Keys({VK_ESCAPE, VK_ESCAPE});
  MoveTo(p.Away);
  return p;
}

TSweepScript MainMenuScript(TComponent* AManager) {
  auto* form = static_cast<TForm*>(AManager->GetOwner());
  const TMenuPoints p = MeasureMainMenu(form);
  const POINT away = p.Away;
  TSweepScript s;
  s.push_back(SizeForm("the form sized larger by its border", form, 60, 40));
  s.push_back(SizeForm("the form sized smaller by its border", form, -60, -40));
  s.push_back(Step("the mouse passes over the titles", [=] {
    for (POINT at : {p.File, p.Edit, p.View, away}) MoveTo(at);
    SweepWait(500);
  }));
  s.push_back(Step("File opened by a click, held open while the timers tick", [=] {
    Click(p.File);
    StartTicker(Program.Form);
    SweepWait(1200);
  }));
  s.push_back(Step("the mouse rests on Recent", [=] {
    MoveTo(p.Recent);
    SweepWait(1000);
  }));
  s.push_back(Step("the mouse goes over to Edit's title", [=] {
    MoveTo(p.Edit);
    SweepWait(300);
  }));
  s.push_back(Step("a click on Edit's title closes its menu", [=] { Click(p.Edit); }));
  s.push_back(Step("File closed by a click outside", [=] {
    Click(p.File);
    Click(away);
  }));
  s.push_back(Step("File closed by Esc", [=] {
    Click(p.File);
    Keys({VK_ESCAPE});
    Keys({VK_ESCAPE});
  }));
  s.push_back(Step("New chosen by a click", [=] {
    Click(p.File);
    Click(p.New);
  }));
  s.push_back(Step("Exit chosen by a click", [=] {
    Click(p.File);
    Click(p.Exit);
  }));
  s.push_back(Step("One chosen by a click in the nested menu", [=] {
    Click(p.File);
    MoveTo(p.Recent);
    SweepWait(1000);
    Click(p.One);
  }));
  s.push_back(Step("New chosen by Enter", [=] {
    Click(p.File);
    Keys({VK_DOWN, VK_RETURN});
  }));
  s.push_back(Step("Alt, F, N", [] { Keys({VK_MENU, 'F', 'N'}); }));
  s.push_back(Step("Alt, F, R, O", [] { Keys({VK_MENU, 'F', 'R', 'O'}); }));
  s.push_back(Step("Alt+F, then Esc twice", [] {
    kx::win::InjectKey(VK_MENU, true);
    kx::win::InjectKey('F', true);
    kx::win::InjectKey('F', false);
    kx::win::InjectKey(VK_MENU, false);
    Keys({VK_ESCAPE, VK_ESCAPE});
  }));
  s.push_back(Step("F10, Down, Right, Right, Left, Esc, Esc", [] {
    Keys({VK_F10, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_ESCAPE, VK_ESCAPE});
  }));
  s.push_back(Step("the list's entry chosen by a click", [=] {
    Click(p.Edit);
    Click(p.Alpha);
  }));
  s.push_back(Step("View opened, renaming itself, and closed by a click on its title", [=] {
    Click(p.View);
    SweepWait(300);
    Click(p.View);
  }));
  s.push_back(Step("Exit chosen by Alt, F, X", [] { Keys({VK_MENU, 'F', 'X'}); }));
  s.push_back(Step("F1 on New in File's menu", [=] {
    Click(p.File);
    Keys({VK_DOWN, VK_F1});
  }));
  // The program's timer acts while the user holds a menu open.
  const auto whileOpen = [&](std::string AName, std::function<void()> ATick) {
    s.push_back(Step("File held open while the program's timer " + AName, [=] {
      Click(p.File);
      Program.OnTick = ATick;
      SweepWait(700);
      Keys({VK_ESCAPE, VK_ESCAPE});
    }));
  };
  whileOpen("starts customizing", [] {
    if (TqxBarManager* manager = Program.Manager()) manager->Customizing(true);
  });
  s.push_back(Step("customizing ends", [] {
    if (TqxBarManager* manager = Program.Manager()) manager->Customizing(false);
    SweepPump();
  }));
  whileOpen("shows a pop-up menu", [] {
    // The menu went with the manager or the form a handler freed.
    if (Program.Manager() == nullptr) return;
    detail::component_watch popup(MainMenu.Popup);
    // The program's menu closes by itself a little later.
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR AId, DWORD) {
      KillTimer(nullptr, AId);
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
    });
    if (popup.alive()) MainMenu.Popup->Popup(300, 300);
  });
  whileOpen("shows another toolbar", [] {
    if (TqxBarManager* manager = Program.Manager())
      if (TqxBar* spare = manager->BarByCaption(u"Spare")) spare->SetVisible(true);
  });
  s.push_back(Step("Edit's menu torn off by its caption", [=] {
    Click(p.Edit);
    auto* edit = Program.FormAlive() ? dynamic_cast<TqxBarSubItem*>(Program.Form->FindComponent(u"Edit")) : nullptr;
    auto* menu = edit != nullptr ? dynamic_cast<TqxBarSubMenuControl*>(edit->GetItemLinks()->GetBarControl()) : nullptr;
    if (menu == nullptr || !menu->HasDetachCaption()) {
      Keys({VK_ESCAPE, VK_ESCAPE});
      return;
    }
    RECT window{};
    GetWindowRect(menu->GetHandle(), &window);
    const TPoint centre = menu->GetDetachCaptionRect().CenterPoint();
    const POINT caption{window.left + centre.X, window.top + centre.Y};
    MoveTo(caption);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    // The tearing loop reads the cursor where the press left it, then waits for the moves.
    kx::testing::Schedule(50, [caption] {
      for (int step = 1; step <= 3; ++step) kx::win::InjectMouseMove({caption.x + 40 * step, caption.y + 50 * step});
      kx::win::InjectMouseButton(VK_LBUTTON, false);
    });
    SweepPump();
    SweepWait(300);
  }));
  s.push_back(Step("the main menu's close button clicked", [] {
    TqxBarManager* manager = Program.Manager();
    TqxBar* bar = manager != nullptr ? manager->BarByCaption(u"Menu") : nullptr;
    auto* control = bar != nullptr ? dynamic_cast<TqxBarControl*>(bar->GetControl()) : nullptr;
    if (control != nullptr && control->ShowsMDIButtons())
      Click(ScreenCentre(control, control->GetMDIButtonRect(mdibClose)));
  }));
  s.push_back(Step("time passes", [] { SweepWait(2000); }));
  return s;
}


// --- toolbar items ----------------------------------------------------------------------------

TqxBar* AddBar(TqxBarManager* AManager, const String& ACaption, int ARow) {
  TqxBar* bar = AManager->GetBars()->Add();
  bar->SetCaption(ACaption);
  bar->SetDockingStyle(dsTop);
  bar->SetRow(ARow);
  return bar;
}

struct TToolbars {
  TqxBar *Tools, *Find, *Float;
  TqxBarButton *Big, *Split, *Bold, *Go;
  TqxBarSubItem* Drop;
  TqxBarEdit* Edit;
  TqxBarCombo* Combo;
  TqxBarContainerItem* Container;
};
TToolbars Toolbars;

TComponent* BuildToolbars(TForm* AForm) {
  Program.Start(AForm);
  auto* manager = NewObject<TqxBarManager>(AForm);
  manager->SetStyle(bmsStandard);
  TToolbars& t = Toolbars;
  t.Tools = AddBar(manager, u"Tools", 0);
  TqxBarItemLinks* tools = t.Tools->GetItemLinks();
  t.Big = AddItemOf<TqxBarLargeButton>(manager, tools, u"Big");
  t.Split = AddEntry(manager, tools, u"Split");
  t.Split->SetButtonStyle(bsDropDown);
  auto* menu = NewObject<TqxBarPopupMenu>(AForm);
  menu->SetBarManager(manager);
  // A band down the menu's side that the program paints.
  menu->SetBarSize(16);
  AddEntry(manager, menu->GetItemLinks(), u"&Paste");
  t.Split->SetDropDownMenu(menu);
  t.Drop = AddTitle(manager, tools, u"Drop");
  AddEntry(manager, t.Drop->GetItemLinks(), u"&First");
  AddItemOf<TqxBarSeparator>(manager, t.Drop->GetItemLinks(), u"");
  AddEntry(manager, t.Drop->GetItemLinks(), u"&Second");
  t.Bold = AddEntry(manager, tools, u"Bold");
  t.Tools->SetVisible(true);

  t.Find = AddBar(manager, u"Find", 1);
  TqxBarItemLinks* find = t.Find->GetItemLinks();
  t.Edit = AddItemOf<TqxBarEdit>(manager, find, u"Text");
  t.Edit->SetWidth(70);
  t.Combo = AddItemOf<TqxBarCombo>(manager, find, u"Pick");
  t.Combo->SetWidth(70);
  for (const char16_t* entry : {u"Apple", u"Banana", u"Cherry"}) t.Combo->GetItems()->Add(entry);
  AddItemOf<TqxBarLabel>(manager, find, u"Label");
  t.Container = AddItemOf<TqxBarContainerItem>(manager, find, u"More");
  // Its menu has a band down the side that the program paints.
  t.Container->SetBarSize(16);
  // Two entries: the menu gives them back one after the other as it closes.
  AddEntry(manager, t.Container->GetItemLinks(), u"&Inner");
  AddEntry(manager, t.Container->GetItemLinks(), u"&Outer");
  t.Find->SetVisible(true);

  t.Float = manager->GetBars()->Add();
  t.Float->SetCaption(u"Float");
  t.Go = AddEntry(manager, t.Float->GetItemLinks(), u"Go");
  t.Float->SetDockingStyle(dsNone);
  // The form was active before the manager came: its floating bars show at once.
  manager->SetHideFloatingBarsWhenInactive(false);
  t.Float->SetFloatLeft(140);
  t.Float->SetFloatTop(300);
  t.Float->SetVisible(true);
  NewTicker(AForm);
  return manager;
}

// Clicks the item of that name where it stands now; an item a handler freed or hid is not there
// to click (the spot it left may be another item's, or the dock's).
void ClickItem(const String& AName, int ATimes = 1) {
  if (!Program.FormAlive()) return;
  auto* item = dynamic_cast<TqxBarItem*>(Program.Form->FindComponent(AName));
  if (item == nullptr || item->GetLinkCount() == 0 || item->GetLink(0)->GetControl() == nullptr) return;
  const POINT at = ScreenOf(item->GetLink(0));
  for (int i = 0; i < ATimes; ++i) Click(at);
}

// A point AFromRight pixels inside the right edge of the link's item.
POINT RightOf(TqxBarItemLink* ALink, int AFromRight) {
  const TRect r = ALink->GetItemRect();
  const TPoint p = ALink->GetControl()->GetParent()->ClientToScreen(TPoint(r.Right - AFromRight, r.CenterPoint().Y));
  return POINT{p.X, p.Y};
}

TSweepScript ToolbarScript(TComponent* AManager) {
  auto* form = static_cast<TForm*>(AManager->GetOwner());
  TToolbars& t = Toolbars;
  const POINT big = ScreenOf(t.Big->GetLink(0)), split = ScreenOf(t.Split->GetLink(0)),
              splitArrow = RightOf(t.Split->GetLink(0), 4), drop = ScreenOf(t.Drop->GetLink(0)),
              bold = ScreenOf(t.Bold->GetLink(0)), edit = ScreenOf(t.Edit->GetLink(0)),
              comboArrow = RightOf(t.Combo->GetLink(0), 5), container = ScreenOf(t.Container->GetLink(0)),
              go = ScreenOf(t.Go->GetLink(0)), away = ScreenPoint(form, 200, 200);
  auto* tools = static_cast<TqxBarControl*>(t.Tools->GetControl());
  const POINT mark = ScreenCentre(tools, tools->GetMarkRect());
  const POINT dockSpot = ScreenPoint(form, 300, 10), floatSpot = ScreenPoint(form, 60, 230);
  TSweepScript s;
  s.push_back(SizeForm("the form sized larger by its border", form, 60, 40));
  s.push_back(SizeForm("the form sized smaller by its border", form, -60, -40));
  s.push_back(Step("the mouse rests on each item", [=] {
    for (POINT at : {big, split, drop, bold, edit, container, go}) {
      MoveTo(at);
      SweepWait(700);
    }
    MoveTo(away);
  }));
  s.push_back(Step("the buttons clicked", [] {
    for (const char16_t* name : {u"Big", u"Bold", u"Go"}) ClickItem(name);
  }));
  s.push_back(Step("a button double clicked", [] { ClickItem(u"Bold", 2); }));
  s.push_back(Step("the split button's button clicked", [=] { Click(split); }));
  s.push_back(Step("the split button's menu, held open while the timers tick, and its entry by Enter", [=] {
    Click(splitArrow);
    StartTicker(Program.Form);
    SweepWait(1000);
    Keys({VK_DOWN, VK_RETURN});
  }));
  s.push_back(Step("the split button's menu closed by its arrow", [=] {
    Click(splitArrow);
    Click(splitArrow);
  }));
  s.push_back(Step("the split button's menu closed by Esc", [=] {
    Click(splitArrow);
    Keys({VK_ESCAPE});
  }));
  s.push_back(Step("the drop-down button's entry by Enter", [=] {
    Click(drop);
    Keys({VK_DOWN, VK_RETURN});
  }));
  s.push_back(Step("the drop-down button's menu closed by its title and by a click outside", [=] {
    Click(drop);
    Click(drop);
    Click(drop);
    Click(away);
  }));
  s.push_back(Step("the container's menu opened and closed by Esc", [=] {
    Click(container);
    SweepWait(300);
    Keys({VK_ESCAPE, VK_ESCAPE});
  }));
  s.push_back(Step("the edit entered, typed in, and left by Enter", [=] {
    Click(edit);
    kx::win::InjectText(u"ab");
    SweepPump();
    Keys({VK_BACK, VK_RETURN});
  }));
  s.push_back(Step("the edit entered, and left by Esc", [=] {
    Click(edit);
    kx::win::InjectText(u"c");
    Keys({VK_ESCAPE});
  }));
  s.push_back(Step("the edit left by Tab", [=] {
    Click(edit);
    Keys({VK_TAB});
    Click(away);
  }));
  s.push_back(Step("the combo dropped down and closed by its arrow", [=] {
    Click(comboArrow);
    SweepWait(300);
    Click(comboArrow);
  }));
  s.push_back(Step("the combo's entry chosen by Down and Enter", [=] {
    Click(comboArrow);
    Keys({VK_DOWN, VK_RETURN});
  }));
  s.push_back(Step("the combo's keys: typing, F4, Alt+Down, Esc, Tab", [=] {
    Click(comboArrow);
    Click(comboArrow);
    kx::win::InjectText(u"B");
    SweepPump();
    Keys({VK_F4, VK_ESCAPE});
    Key(VK_DOWN, {VK_MENU});
    Keys({VK_ESCAPE, VK_TAB});
    Click(away);
  }));
  s.push_back(Step("the mark's popup closed by Esc", [=] {
    Click(mark);
    Keys({VK_ESCAPE, VK_ESCAPE});
  }));
  s.push_back(Step("the mark's quick-access menu: an entry unticked and ticked again", [=] {
    Click(mark);
    Keys({VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
  }));
  s.push_back(Step("the mark's quick-access menu: Customize", [=] {
    Click(mark);
    Keys({VK_DOWN, 'C'});
    SweepWait(300);
    Keys({VK_ESCAPE});
    if (TqxBarManager* manager = Program.Manager()) manager->Customizing(false);
    SweepPump();
  }));
  s.push_back(Step("a right click on a toolbar, then Esc", [=] {
    kx::win::InjectClick(bold, VK_RBUTTON);
    SweepPump();
    Keys({VK_ESCAPE, VK_ESCAPE});
  }));
  s.push_back(Step("a right click on a toolbar, its first entry chosen", [=] {
    kx::win::InjectClick(bold, VK_RBUTTON);
    SweepPump();
    Keys({VK_DOWN, VK_RETURN});
  }));
  const auto floatBar = [] {
    TqxBarManager* manager = Program.Manager();
    return manager != nullptr ? manager->BarByCaption(u"Float") : nullptr;
  };
  s.push_back(Step("the floating toolbar dragged by its caption", [=] {
    DragBar(floatBar(), {{10, 5}, {20, 10}}, floatSpot);
  }));
  s.push_back(Step("the floating toolbar dragged onto the dock", [=] {
    DragBar(floatBar(), {{5, -20}}, dockSpot, 300);
  }));
  s.push_back(Step("the docked toolbar dragged off the dock by its grip", [=] {
    DragBar(floatBar(), {{5, 10}, {10, 60}}, floatSpot);
  }));
  s.push_back(Step("the floating toolbar's caption double clicked, twice", [=] {
    for (int i = 0; i < 2; ++i) {
      if (TqxBar* bar = floatBar(); bar != nullptr && bar->GetControl() != nullptr) {
        const POINT at = CaptionOf(bar);
        Click(at);
        Click(at);
      }
      SweepWait(300);
    }
  }));
  s.push_back(Step("the floating toolbar closed by its close button", [=] {
    if (TqxBar* bar = floatBar(); bar != nullptr && bar->GetControl() != nullptr) {
      auto* control = static_cast<TqxBarControl*>(bar->GetControl());
      const TRect close = control->GetCloseButtonRect();
      if (!close.IsEmpty()) Click(ScreenCentre(control, close));
    }
  }));
  s.push_back(Step("time passes", [] { SweepWait(2000); }));
  return s;
}

// A fixture of the form the builder makes, its handlers free the manager, the item, its link and
// its bar too.
kx::testing::TSweepFixture Fixture(std::string AName, std::function<TComponent*(TForm*)> ABuild,
                                   std::function<TSweepScript(TComponent*)> AScript) {
  kx::testing::TSweepFixture fixture{.Folder = "bars", .Name = std::move(AName), .Build = std::move(ABuild),
                                     .Script = std::move(AScript)};
  fixture.Owners = [](TObject* ARaiser) { return BarOwners(Program.Form, ARaiser); };
  // The entry buttons a list item makes for its strings stand outside the manager's items.
  fixture.Internal = [](TComponent* AComponent) {
    auto* item = dynamic_cast<TqxBarItem*>(AComponent);
    TqxBarManager* manager = item != nullptr ? item->GetBarManager() : nullptr;
    return manager != nullptr && manager->IndexOfItem(item) < 0;
  };
  return fixture;
}

} // namespace bar_sweep

class BarMainMenuSweepParts : public BarSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 4 parts, each its own test.
TEST_P(BarMainMenuSweepParts, MainMenu) {
  kx::testing::TSweepFixture fixture =
      bar_sweep::Fixture("main menu", bar_sweep::BuildMainMenu, bar_sweep::MainMenuScript);
  fixture.Shard = GetParam();
  fixture.Shards = 4;
  kx::testing::RunSweep(fixture);
  Application->SetOnHelp(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Part, BarMainMenuSweepParts, ::testing::Range(0, 4));

class BarToolbarSweepParts : public BarSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 5 parts, each its own test.
TEST_P(BarToolbarSweepParts, ToolbarItems) {
  kx::testing::TSweepFixture fixture =
      bar_sweep::Fixture("toolbar items", bar_sweep::BuildToolbars, bar_sweep::ToolbarScript);
  fixture.Shard = GetParam();
  fixture.Shards = 5;
  kx::testing::RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, BarToolbarSweepParts, ::testing::Range(0, 5));

// A program updating its menu as it opens (its title renamed, a neighbour hidden or shown) makes
// the bar's controls anew: the menu still opens, and closes by Esc. A plain test on the sweep's
// main menu, kept out of the sweep tests' names.
class BarMainMenuTest : public BarSweepTest {};

TEST_F(BarMainMenuTest, AMenuWhoseOnPopupChangesItsBarStillOpens) {
  using namespace bar_sweep;
  Form->SetBounds(100, 100, 416, 339);
  Form->Show();
  SweepPump();
  BuildMainMenu(Form);
  SweepPump();
  const TMenuPoints p = MeasureMainMenu(Form);
  for (int open = 0; open < 2; ++open) {
    Click(p.View);
    EXPECT_NE(MainMenu.View->GetItemLinks()->GetBarControl(), nullptr);
    EXPECT_EQ(MainMenu.View->GetCaption(), open == 0 ? u"&View*" : u"&View");
    EXPECT_EQ(MainMenu.Help->GetVisible(), open == 0 ? ivNever : ivAlways);
    Keys({VK_ESCAPE, VK_ESCAPE});
    EXPECT_EQ(MainMenu.View->GetItemLinks()->GetBarControl(), nullptr);
  }
}

} // namespace
