// A handler of the manager's events, or the program's own timer, that frees the form, the manager or
// a bar while the user customizes the bars (by dragging, and by the dialog's commands) or while a
// container's menu closes: the library goes on only with what still stands.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

#include "BarSweepSupport.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarCustomizationDialog.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarNameDialog.h"
#include "bars/qxBars.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/MsgBox.h"
#include "testing/ScheduledInput.h"
#include "testing/SweepScripts.h"

namespace {

using bar_sweep_support::DragItem;
using bar_sweep_support::ManagerOf;
using bar_sweep_support::ScreenOf;

// Plays real mouse and key input against a form with bars in customizing mode while an event
// handler or a timer frees the form, the manager or a bar in the middle of the work. SetUp opens
// the form and sets a watch on it and on its manager, Customize opens the dialog, and a test then
// arms its handler before it sends the drag or command. Once the input has run, the raw pointers
// may be stale, so the watches are asked first. ExpectGoneCleanly holds the checks shared by the
// cases in which the form goes.
class BarCustomizingFreesTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    // The base fixture's form is swapped for one that already has a manager and the bars Tools and
    // Other, which the tests look up by caption.
    Form->Free();
    Form = bar_sweep_support::StoredForm();
    Form->SetBounds(100, 100, 520, 360);
    Form->Show();
    Pump();
    FormWatch = std::make_unique<detail::component_watch>(Form);
    Manager = ManagerOf(Form);
    Manager->SetMenuAnimations(maNone);
    ManagerWatch = std::make_unique<detail::component_watch>(Manager);
    // The log outlives a single test, and ExpectGoneCleanly reads all of it, so boxes from earlier
    // tests are cleared away.
    detail::message_box_log().clear();
  }
  void TearDown() override {
    // Input still waiting on the schedule would otherwise arrive in a later test.
    kx::testing::CancelScheduled();
    // Most cases have freed the manager by now, so the watch is asked before the pointer is used.
    // A manager that still stands is taken out of customizing mode.
    if (ManagerWatch->alive() && Manager->GetIsCustomizing()) Manager->Customizing(false);
    FormWatch.reset();
    ManagerWatch.reset();
    BarsTest::TearDown();
  }

  // Gives null when no dialog is active or the active one is of another class, as dynamic_cast
  // does for both. Callers assert on the result before they use it.
  TqxBarCustomizationForm* Customize() {
    Manager->Customizing(true);
    Pump();
    return dynamic_cast<TqxBarCustomizationForm*>(qxBarActiveCustomizationForm());
  }
  TqxBar* Bar(const String& ACaption) const { return Manager->BarByCaption(ACaption); }
  POINT LinkPoint(const String& ABar, int AIndex) const { return ScreenOf(Bar(ABar)->GetItemLinks()->LinkAt(AIndex)); }
  POINT OffTheBars() const { return kx::testing::sweep::ScreenPoint(Form, 200, 240); }
  // The first row of the dialog's Commands list, shown by its tab.
  POINT FirstCommand(TqxBarCustomizationForm* ADialog) {
    // The tab is clicked first so that the Commands page is showing by the time the row's
    // rectangle is turned into a screen point. The returned point is where a drag of that command
    // starts.
    const TRect tab = ADialog->PageControl->TabRect(ADialog->tsItems->GetTabIndex());
    kx::testing::sweep::Click(kx::testing::sweep::ScreenPoint(ADialog->PageControl, tab.Left + 6, tab.Top + 5));
    const TRect row = ADialog->lbItems->ItemRect(0);
    return kx::testing::sweep::ScreenPoint(ADialog->lbItems, row.Left + 30, row.Top + 10);
  }
  void FreeForm() {
    // A handler can be called again after the first free, and this check turns the second call
    // into nothing instead of a use of the stale pointer.
    if (FormWatch->alive()) Form->Free();
  }
  void FreeManager() {
    if (ManagerWatch->alive()) Manager->Free();
  }
  // A timer of the program that does AAction at its first tick, AMilliseconds from now.
  void ProgramTimer(unsigned AMilliseconds, std::function<void()> AAction) {
    // The form owns the timer, so it goes along with the form when the action frees that.
    auto* timer = NewObject<TTimer>(Form);
    timer->SetInterval(AMilliseconds);
    timer->SetOnTimer([timer, action = std::move(AAction)](TObject*) {
      // Switched off before the action runs, because afterwards the timer may no longer exist.
      // Where only the manager is freed the timer lives on, and being disabled it does not fire a
      // second time.
      timer->SetEnabled(false);
      action();
    });
  }
  // What a freed form leaves: no dialog, no capture, no error, and another window takes input.
  void ExpectGoneCleanly() {
    EXPECT_FALSE(FormWatch->alive());
    EXPECT_FALSE(ManagerWatch->alive());
    EXPECT_FALSE(qxBarIsCustomizationFormActive());
    EXPECT_EQ(GetCapture(), nullptr);
    // The only boxes are the confirmations the user answered.
    for (const detail::message_box_record& box : detail::message_box_log())
      EXPECT_NE(box.Text.find(u"Are you sure"), String::npos) << StringToUTF8(box.Text);
    // The name dialog is a form of its own, so it could outlast the form it was opened for. The
    // screen's list of forms shows whether one is left behind.
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      EXPECT_EQ(dynamic_cast<TqxBarNameEd*>(Screen->GetForm(i)), nullptr) << "the name dialog stays";
  }

  TqxBarManager* Manager = nullptr;
  std::unique_ptr<detail::component_watch> FormWatch, ManagerWatch;
};

// --- the drag of links and commands -------------------------------------------------------------------

enum class TDrag { OffTheBars, OntoOther, Command };
// The first two free the form from inside the manager's own event, while the library is still on
// the stack. The last two free from a timer between the moves of the drag.
enum class TFrees { FormAtLinkDelete, FormAtLinkAdd, FormAtTick, ManagerAtTick };

struct TDragCase {
  const char* Name;
  TDrag Drag;
  TFrees Frees;
};

const TDragCase kDragCases[] = {
    {"a link dragged off the bars, OnItemLinkDelete frees the form", TDrag::OffTheBars, TFrees::FormAtLinkDelete},
    {"a link dragged onto another toolbar, OnItemLinkAdd frees the form", TDrag::OntoOther, TFrees::FormAtLinkAdd},
    {"a link dragged onto another toolbar, OnItemLinkDelete frees the form", TDrag::OntoOther,
     TFrees::FormAtLinkDelete},
    {"a command dragged onto a toolbar, OnItemLinkAdd frees the form", TDrag::Command, TFrees::FormAtLinkAdd},
    {"a link dragged, the program's timer frees the form", TDrag::OntoOther, TFrees::FormAtTick},
    {"a link dragged, the program's timer frees the manager", TDrag::OntoOther, TFrees::ManagerAtTick},
    {"a command dragged, the program's timer frees the form", TDrag::Command, TFrees::FormAtTick},
    {"a command dragged, the program's timer frees the manager", TDrag::Command, TFrees::ManagerAtTick},
};

// googletest finds this by argument-dependent lookup and prints the sentence for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const TDragCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class BarCustomizingDragFreesTest : public BarCustomizingFreesTest, public ::testing::WithParamInterface<TDragCase> {};

TEST_P(BarCustomizingDragFreesTest, TheDragEndsWithWhatStillStands) {
  const TDragCase& c = GetParam();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  const POINT from = c.Drag == TDrag::Command ? FirstCommand(dialog) : LinkPoint(u"Tools", 0);
  // A command is dropped on the second link of Tools. A link taken from the first place of Tools
  // goes either to the other bar, which both adds and deletes a link, or to bare form, which only
  // deletes it.
  const POINT to = c.Drag == TDrag::OffTheBars ? OffTheBars()
                   : c.Drag == TDrag::OntoOther ? LinkPoint(u"Other", 0)
                                                : LinkPoint(u"Tools", 1);
  const TqxBarItemLinkEvent freeForm([this](TqxBarManager*, TqxBarItemLink*) { FreeForm(); });
  // Shows that the timer fired during the drag. Without it, a tick that came too early or too late
  // would let the case pass with nothing tested.
  bool tickedInTheDrag = false;
  switch (c.Frees) {
  case TFrees::FormAtLinkDelete:
    Manager->SetOnItemLinkDelete(freeForm);
    break;
  case TFrees::FormAtLinkAdd:
    Manager->SetOnItemLinkAdd(freeForm);
    break;
  case TFrees::FormAtTick:
  case TFrees::ManagerAtTick:
    // The drag starts within 100 ms from now, and the moves that end it come 100 ms later.
    ProgramTimer(120, [&, c] {
      // Read before anything is freed, since the manager is gone after either branch.
      tickedInTheDrag = Manager->GetIsDragging();
      if (c.Frees == TFrees::FormAtTick)
        FreeForm();
      else
        FreeManager();
    });
    break;
  }
  // Two moves, one pixel short of the target and then onto it. After this call only the watches
  // and global state may be consulted.
  DragItem(from, {{to.x - 1, to.y}, to});
  Pump();
  if (c.Frees == TFrees::FormAtTick || c.Frees == TFrees::ManagerAtTick) {
    EXPECT_TRUE(tickedInTheDrag);
  }
  // With only the manager gone the form must still stand, so the shared check, which wants the
  // form dead, does not apply and the test returns first.
  if (c.Frees == TFrees::ManagerAtTick) {
    EXPECT_TRUE(FormWatch->alive());
    EXPECT_FALSE(ManagerWatch->alive());
    EXPECT_FALSE(qxBarIsCustomizationFormActive());
    EXPECT_EQ(GetCapture(), nullptr);
    return;
  }
  ExpectGoneCleanly();
}

INSTANTIATE_TEST_SUITE_P(Road, BarCustomizingDragFreesTest, ::testing::ValuesIn(kDragCases),
                         [](const ::testing::TestParamInfo<TDragCase>& AInfo) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sentences can't serve and the index is used: the first case becomes
                           // case0.
                           return "case" + std::to_string(AInfo.index);
                         });

// --- the dialog's commands ----------------------------------------------------------------------------

enum class TCommand { New, Delete, Reset, Rename };
enum class TCommandFrees { NewBarAtBarAdd, FormAtBarAdd, FormAtBarDelete, FormAtBarReset, FormWhileNamed };

struct TCommandCase {
  const char* Name;
  TCommand Command;
  TCommandFrees Frees;
};

const TCommandCase kCommandCases[] = {
    {"New, OnBarAdd frees the new bar", TCommand::New, TCommandFrees::NewBarAtBarAdd},
    {"New, OnBarAdd frees the form", TCommand::New, TCommandFrees::FormAtBarAdd},
    {"Delete, OnBarDelete frees the form", TCommand::Delete, TCommandFrees::FormAtBarDelete},
    {"Reset, OnBarReset frees the form", TCommand::Reset, TCommandFrees::FormAtBarReset},
    {"New, the program's timer frees the form while the name dialog waits", TCommand::New,
     TCommandFrees::FormWhileNamed},
    {"Rename, the program's timer frees the form while the name dialog waits", TCommand::Rename,
     TCommandFrees::FormWhileNamed},
};

void PrintTo(const TCommandCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class BarCustomizingCommandFreesTest : public BarCustomizingFreesTest,
                                       public ::testing::WithParamInterface<TCommandCase> {};

// Each command by its key on the Toolbars page, the name dialog answered by Enter and the box by OK.
TEST_P(BarCustomizingCommandFreesTest, TheCommandEndsWithWhatStillStands) {
  const TCommandCase& c = GetParam();
  // A bar of the user's own, which Delete and Rename take; Reset takes a bar of the program's.
  TqxBar* own = Manager->AddToolBar(false, false);
  ASSERT_NE(own, nullptr);
  Pump();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  TListBox* list = dialog->lbBarsList;
  // The list's rows carry their bars as objects, so the row is found by the bar itself and does
  // not depend on captions or sorting.
  const int row = list->GetItems()->IndexOfObject(c.Command == TCommand::Reset ? Bar(u"Tools") : own);
  ASSERT_GE(row, 0);
  const TRect r = list->ItemRect(row);
  kx::testing::sweep::Click(kx::testing::sweep::ScreenPoint(list, r.Left + 60, (r.Top + r.Bottom) / 2));
  // Counted after the user's own bar was added and before the command runs. A new bar freed in
  // OnBarAdd has to bring both the manager and the list back to this number.
  const int bars = Manager->GetBars()->GetCount();
  switch (c.Frees) {
  case TCommandFrees::NewBarAtBarAdd:
    // The bar is freed while the New command that made it is still running, so the command can't
    // rely on it once the event returns.
    Manager->SetOnBarAdd(TqxBarEvent([](TqxBarManager*, TqxBar* ABar) { ABar->Free(); }));
    break;
  case TCommandFrees::FormAtBarAdd:
    Manager->SetOnBarAdd(TqxBarEvent([this](TqxBarManager*, TqxBar*) { FreeForm(); }));
    break;
  case TCommandFrees::FormAtBarDelete:
    Manager->SetOnBarDelete(TqxBarEvent([this](TqxBarManager*, TqxBar*) { FreeForm(); }));
    break;
  case TCommandFrees::FormAtBarReset:
    Manager->SetOnBarReset(TqxBarResetEvent([this](TqxBarManager*, TqxBar*, bool&, bool&) { FreeForm(); }));
    break;
  case TCommandFrees::FormWhileNamed:
    // At 50 ms the name dialog is open and still unanswered, as Enter comes only at 100 ms. The
    // form is thus freed from within the dialog's wait.
    ProgramTimer(50, [this] {
      bool named = false;
      for (int i = 0; i < Screen->GetFormCount(); ++i)
        named = named || dynamic_cast<TqxBarNameEd*>(Screen->GetForm(i)) != nullptr;
      EXPECT_TRUE(named) << "the name dialog waits";
      FreeForm();
    });
    break;
  }
  // Set up before the command's key is sent, because from then on the name dialog waits for its
  // answer. Delete and Reset ask for no name and need no Enter here.
  if (c.Command == TCommand::New || c.Command == TCommand::Rename)
    kx::testing::Schedule(100, [] {
      kx::win::InjectKey(VK_RETURN, true);
      kx::win::InjectKey(VK_RETURN, false);
    });
  const UINT key = c.Command == TCommand::New      ? 'N'
                   : c.Command == TCommand::Delete ? 'D'
                   : c.Command == TCommand::Reset  ? 'R'
                                                   : 'E';
  kx::testing::sweep::Key(key, {VK_MENU});
  // Longer than both the 50 ms of the timer and the 100 ms of the Enter, so everything planned has
  // happened before the checks.
  kx::testing::SweepWait(300);
  // The one case in which the form survives: the dialog must still be open, which is also why its
  // list may be read here.
  if (c.Frees == TCommandFrees::NewBarAtBarAdd) {
    EXPECT_EQ(Manager->GetBars()->GetCount(), bars);
    EXPECT_TRUE(qxBarIsCustomizationFormActive());
    EXPECT_EQ(list->GetCount(), bars);
    return;
  }
  ExpectGoneCleanly();
}

INSTANTIATE_TEST_SUITE_P(Road, BarCustomizingCommandFreesTest, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<TCommandCase>& AInfo) {
                           return "case" + std::to_string(AInfo.index);
                         });

// --- a container's menu -------------------------------------------------------------------------------

// A container of two entries on a toolbar: as its menu closes, its entries' links go, and the
// manager's OnItemLinkDelete frees the menu's owner at the first of them.
TEST_F(BarCustomizingFreesTest, AContainersMenuClosingWhoseLinkDeleteFreesTheManagerOrTheForm) {
  for (bool form : {false, true}) {
    SCOPED_TRACE(form ? "the form" : "the manager");
    TForm* host = NewObject<TForm>(Application);
    host->SetBounds(100, 100, 400, 300);
    host->Show();
    Pump();
    auto* manager = NewObject<TqxBarManager>(host);
    manager->SetStyle(bmsStandard);
    manager->SetMenuAnimations(maNone);
    TqxBar* bar = manager->AddToolBar(false, false);
    auto* more = static_cast<TqxBarContainerItem*>(manager->AddItem(TqxBarContainerItem::StaticClass()));
    more->SetCaption(u"More");
    bar->GetItemLinks()->Add(more);
    for (const char16_t* caption : {u"&Inner", u"&Outer"}) more->GetItemLinks()->Add(manager->AddButton())->GetItem()->SetCaption(caption);
    Pump();
    // Made before the handler is set, since it asks them whether there is still something to free.
    const detail::component_watch hostWatch(host), managerWatch(manager);
    const POINT at = ScreenOf(more->GetLink(0));
    kx::testing::sweep::Click(at);
    ASSERT_NE(more->GetItemLinks()->GetBarControl(), nullptr) << "the menu is open";
    manager->SetOnItemLinkDelete(TqxBarItemLinkEvent([&, form](TqxBarManager*, TqxBarItemLink*) {
      if (form && hostWatch.alive())
        host->Free();
      else if (!form && managerWatch.alive())
        manager->Free();
    }));
    kx::testing::sweep::Keys({VK_ESCAPE, VK_ESCAPE});
    EXPECT_FALSE(managerWatch.alive());
    // The manager belongs to the host and so dies in both rounds, while the host is left standing
    // only in the round that frees the manager alone.
    EXPECT_EQ(hostWatch.alive(), !form);
    if (hostWatch.alive()) host->Free();
    Pump();
  }
}

}  // namespace
