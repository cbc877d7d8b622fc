// A form with a manager and a main menu as a program builds it (nested menus, a list item, a menu
// the program updates as it opens, a timer of its own), used as its users use it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "bars/qxBars.h"
#include "platform/framework/ExtCtrls.h"
#include "testing/EventSweep.h"
#include "testing/SweepScripts.h"

namespace {

class BarSweepTest : public BarsTest {};

namespace bar_sweep {

using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepScript;
using kx::testing::sweep::Click;
using kx::testing::sweep::Key;
using kx::testing::sweep::MoveTo;
using kx::testing::sweep::ScreenPoint;
using kx::testing::sweep::SizeForm;
using kx::testing::sweep::Step;

POINT ScreenOf(TqxBarItemLink* ALink) {
  if (ALink->GetControl() == nullptr) {
    ADD_FAILURE() << StringToUTF8(ALink->GetCaption()) << " is not shown";
    return POINT{0, 0};
  }
  const TPoint p = ALink->GetControl()->GetParent()->ClientToScreen(ALink->GetItemRect().CenterPoint());
  return POINT{p.X, p.Y};
}

void Keys(std::initializer_list<UINT> AKeys) {
  for (UINT key : AKeys) {
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
  }
  SweepPump();
}

// The program's side of a scene: what its own timer does at its next tick.
struct TProgram {
  TForm* Form = nullptr;
  std::unique_ptr<detail::component_watch> FormWatch;
  std::function<void()> OnTick;
  bool FormAlive() const { return FormWatch != nullptr && FormWatch->alive(); }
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
  TMainMenu& m = MainMenu;
  m.Bar = manager->GetBars()->Add();
  m.Bar->SetCaption(u"Menu");
  m.Bar->SetIsMainMenu(true);
  TqxBarItemLinks* titles = m.Bar->GetItemLinks();
  m.File = AddTitle(manager, titles, u"&File");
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
  // A program that renames its menu's title and shows or hides a neighbour as the menu opens.
  m.View = AddTitle(manager, titles, u"&View");
  AddEntry(manager, m.View->GetItemLinks(), u"&Status");
  m.Help = AddTitle(manager, titles, u"&Help");
  AddEntry(manager, m.Help->GetItemLinks(), u"&About");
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

} // namespace bar_sweep

// A program updating its menu as it opens (its title renamed, a neighbour hidden or shown) makes
// the bar's controls anew: the menu still opens, and closes by Esc.
TEST_F(BarSweepTest, AMenuWhoseOnPopupChangesItsBarStillOpens) {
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
