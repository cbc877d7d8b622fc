// The sweep of the bars' customizing, docking, actions, pop-up menus, merging and layouts: a form
// with a manager as a program builds it (read from its stream where the bars are to be reset),
// used as its users use it, with a handler at every event that frees, hides or waits
// (testing/EventSweep.h). Each script is its own test, so that they run side by side.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BarSweepSupport.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCustomizationDialog.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/Streams.h"
#include "testing/EventSweep.h"
#include "testing/ScratchFolder.h"
#include "testing/SweepScripts.h"

namespace {

class BarCustomizingSweepTest : public BarsTest {
protected:
  void TearDown() override {
    detail::message_boxes_shown().reset();
    BarsTest::TearDown();
  }
};

namespace customizing_sweep {

using kx::testing::SweepPump;
using kx::testing::SweepWait;
using kx::testing::TSweepFixture;
using kx::testing::TSweepScript;
using kx::testing::TSweepStep;
using kx::testing::sweep::Click;
using kx::testing::sweep::Key;
using kx::testing::sweep::Keys;
using bar_sweep_support::CaptionOf;
using bar_sweep_support::DragBar;
using bar_sweep_support::ManagerOf;
using bar_sweep_support::ScreenOf;
using bar_sweep_support::ScreenCentre;
using bar_sweep_support::StoredForm;
using kx::testing::sweep::MoveTo;
using kx::testing::sweep::ScreenPoint;
using kx::testing::sweep::SizeForm;
using kx::testing::sweep::Step;
using TNamed = std::vector<std::pair<std::string, TObject*>>;

// The program's side of a scene: its form, and what its own timer does at its next tick.
struct TProgram {
  TForm* Form = nullptr;
  std::unique_ptr<detail::component_watch> FormWatch;
  std::function<void()> OnTick;
  TqxBarManager* Manager() const { return FormWatch != nullptr && FormWatch->alive() ? ManagerOf(Form) : nullptr; }
  TqxBar* Bar(const String& ACaption) const {
    TqxBarManager* manager = Manager();
    return manager != nullptr ? manager->BarByCaption(ACaption) : nullptr;
  }
  int LinkCount(const String& ABar) const {
    TqxBar* bar = Bar(ABar);
    return bar != nullptr ? bar->GetItemLinks()->GetCount() : -1;
  }
  // The ticker runs from now until the step ends.
  void Tick(bool AOn) const {
    if (FormWatch == nullptr || !FormWatch->alive()) return;
    if (auto* ticker = dynamic_cast<TTimer*>(Form->FindComponent(u"Ticker"))) ticker->SetEnabled(AOn);
  }
  void Start(TForm* AForm) {
    Form = AForm;
    FormWatch = std::make_unique<detail::component_watch>(AForm);
    OnTick = nullptr;
    bar_sweep_support::RecordProcess() = getpid();
    // A timer whose ticks the sweep hooks; it runs only while the user drags or names a bar.
    auto* ticker = NewObject<TTimer>(AForm);
    ticker->SetName(u"Ticker");
    ticker->SetInterval(120);
    ticker->SetEnabled(false);
    auto* timer = NewObject<TTimer>(AForm);
    timer->SetInterval(300);
    timer->SetOnTimer([this](TObject*) {
      if (!OnTick) return;
      auto tick = std::move(OnTick);
      OnTick = nullptr;
      tick();
    });
  }
};
TProgram Program;

// The user answers the next box (or other modal loop that waits) with AKey once it waits, AAfter ms
// from now. The answer is the user's: it comes whatever the program's handlers freed meanwhile.
void AnswerWith(UINT AKey, UINT AAfter = 100) {
  static UINT key = 0;
  key = AKey;
  SetTimer(nullptr, 0, AAfter, [](HWND, UINT, UINT_PTR AId, DWORD) {
    KillTimer(nullptr, AId);
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
  });
}

// What a handler may free besides the raiser and its holders: the manager, the bar the script
// works on, and for an item its first link and the bar that link stands on.
TNamed BarOwners(TObject* ARaiser, const String& ABar) {
  TNamed named;
  TqxBarManager* manager = Program.Manager();
  if (manager == nullptr) return named;
  if (ARaiser != manager) named.emplace_back("the manager", manager);
  if (TqxBar* bar = manager->BarByCaption(ABar); bar != nullptr && bar != ARaiser)
    named.emplace_back("the bar " + StringToUTF8(ABar), bar);
  if (auto* item = dynamic_cast<TqxBarItem*>(ARaiser); item != nullptr && item->GetLinkCount() > 0) {
    TqxBarItemLink* link = item->GetLink(0);
    named.emplace_back("the link", link);
    if (auto* bar = dynamic_cast<TqxBar*>(link->GetOwnerLinks()->GetOwnerComponent()))
      named.emplace_back("the bar", bar);
  }
  return named;
}

TSweepFixture Fixture(std::string AName, std::function<TComponent*(TForm*)> ABuild,
                      std::function<TSweepScript(TComponent*)> AScript, String ABar) {
  TSweepFixture fixture{.Folder = "bars", .Name = std::move(AName), .Build = std::move(ABuild),
                        .Script = std::move(AScript)};
  fixture.Owners = [ABar](TObject* ARaiser) { return BarOwners(ARaiser, ABar); };
  return fixture;
}

// --- a form read from its stream: its bars can be reset -------------------------------------------

TComponent* BuildStored(TForm* AForm) {
  Program.Start(AForm);
  TqxBarManager* manager = ManagerOf(AForm);
  manager->SetMenuAnimations(maNone);
  // The program answers the dialog's Help button.
  manager->SetShowHelpButton(true);
  SweepPump();
  return manager;
}

// The stored form, whose program also follows the toolbars that come and go (the manager's bars do
// not publish their OnChange: the program sets it in code, and the customization dialog calls it
// on). The handler hands its call over to the sweep.
TComponent* BuildCustomizing(TForm* AForm) {
  auto* manager = static_cast<TqxBarManager*>(BuildStored(AForm));
  manager->GetBars()->SetOnChange(TkxComponentCollectionChangeEvent(
      [manager](TObject*, TkxComponentCollectionItem*, TkxComponentCollectionNotification AAction) {
        if (AAction != ccnChanged) kx::testing::SweepProgramHandler(manager, "Bars.OnChange");
      }));
  return manager;
}

// Where the user aims, taken as the step runs: an earlier step may have moved or freed the bar.
// Nothing is aimed at (and the step does nothing) when the bar or its link is gone.
std::optional<POINT> MarkOf(const String& ABar) {
  TqxBar* bar = Program.Bar(ABar);
  auto* control = bar != nullptr ? dynamic_cast<TqxBarControl*>(bar->GetControl()) : nullptr;
  if (control == nullptr || !control->HandleAllocated()) return std::nullopt;
  const TRect r = control->GetMarkScreenRect();
  return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

std::optional<POINT> LinkOf(const String& ABar, int AIndex) {
  TqxBar* bar = Program.Bar(ABar);
  if (bar == nullptr || bar->GetItemLinks()->GetCount() <= AIndex) return std::nullopt;
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(AIndex);
  if (link->GetControl() == nullptr) return std::nullopt;
  return ScreenCentre(link->GetControl()->GetParent(), link->GetItemRect());
}

void ClickMark() {
  if (auto mark = MarkOf(u"Tools")) Click(*mark);
}

// The mark's popup opened by a click, then AKeys: Down opens its quick-access menu.
TSweepStep QuickAccess(std::string AName, std::initializer_list<UINT> AKeys) {
  std::vector<UINT> keys(AKeys);
  return Step(std::move(AName), [keys] {
    if (!MarkOf(u"Tools")) return;
    ClickMark();
    for (UINT key : keys) {
      kx::win::InjectKey(key, true);
      kx::win::InjectKey(key, false);
    }
    SweepPump();
  });
}

// Where the program of the reset sweep saves its layout: each copy of the program its own file (a
// copy's save would otherwise be what the program reads back later), in the test's scratch folder.
std::filesystem::path LayoutFile;

void KeepLayoutApart() {
  std::filesystem::path own = LayoutFile.parent_path() / ("layout-" + std::to_string(getpid()) + ".ini");
  std::error_code ignored;
  std::filesystem::copy_file(LayoutFile, own, std::filesystem::copy_options::overwrite_existing, ignored);
  LayoutFile = own;
}

TSweepScript ResetScript(TComponent* AManager) {
  auto* form = static_cast<TForm*>(AManager->GetOwner());
  const POINT away = ScreenPoint(form, 200, 200);
  // Reset Toolbar from the quick-access menu, by its letter.
  const auto reset = [] {
    ClickMark();
    Keys({VK_DOWN, 'R'});
    SweepWait(300);
  };
  TSweepScript s;
  s.push_back(SizeForm("the form sized larger by its border", form, 60, 40));
  s.push_back(SizeForm("the form sized smaller by its border", form, -60, -40));
  s.push_back(Step("the mouse rests on the mark", [=] {
    if (auto mark = MarkOf(u"Tools")) MoveTo(*mark);
    SweepWait(1000);
    MoveTo(away);
  }));
  s.push_back(Step("the mark's popup closed by Esc", [] {
    ClickMark();
    Keys({VK_ESCAPE, VK_ESCAPE});
  }));
  s.push_back(Step("the mark's popup closed by a click on the mark", [] {
    ClickMark();
    ClickMark();
  }));
  s.push_back(QuickAccess("the quick-access menu: an entry unticked and ticked again",
                          {VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE}));
  s.push_back(Step("the program saves the layout", [=] {
    if (TqxBarManager* manager = Program.Manager()) manager->SaveToIniFile(UTF8ToString(LayoutFile.string()));
  }));
  s.push_back(QuickAccess("the quick-access menu: an entry unticked",
                          {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE}));
  s.push_back(Step("the program reads the layout back", [=] {
    if (TqxBarManager* manager = Program.Manager())
      manager->LoadFromIniFile(UTF8ToString(LayoutFile.string()));
    SweepPump();
  }));
  s.push_back(Step("Reset Toolbar, the box answered Cancel", [=] {
    AnswerWith(VK_ESCAPE);
    reset();
  }));
  s.push_back(QuickAccess("the quick-access menu: an entry unticked once more",
                          {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE}));
  s.push_back(Step("Reset Toolbar, the box answered OK", [=] {
    AnswerWith(VK_RETURN);
    reset();
  }));
  s.push_back(Step("Reset Toolbar while the program's timer frees the toolbar", [=] {
    Program.OnTick = [] {
      if (TqxBar* tools = Program.Bar(u"Tools")) tools->Free();
    };
    // The user answers the box after the program's next tick (its timer ticks every 300 ms), also
    // when a handler freed the form with that timer while the box waits.
    AnswerWith(VK_RETURN, 400);
    reset();
  }));
  s.push_back(Step("time passes", [] { SweepWait(2000); }));
  return s;
}

// --- customizing -------------------------------------------------------------------------------------

// A right click on the first link of "Tools", then AKeys.
void RightClickTools(std::initializer_list<UINT> AKeys) {
  auto at = LinkOf(u"Tools", 0);
  if (!at) return;
  kx::win::InjectClick(*at, VK_RBUTTON);
  SweepPump();
  Keys(AKeys);
}

// Esc in the customization dialog, which has the keyboard; customizing ends with it.
void EscInDialog() {
  SweepWait(300);
  if (qxBarActiveCustomizationForm() != nullptr) Keys({VK_ESCAPE});
  if (TqxBarManager* manager = Program.Manager()) manager->Customizing(false);
  SweepPump();
}

// Customize chosen from the toolbars popup, its entry below the toolbars (the user may add some):
// the customization dialog opens.
void OpenCustomizing() {
  TqxBarManager* manager = Program.Manager();
  auto at = LinkOf(u"Tools", 0);
  if (manager == nullptr || !at) return;
  const int bars = manager->GetBars()->GetCount();
  kx::win::InjectClick(*at, VK_RBUTTON);
  SweepPump();
  for (int i = 0; i <= bars; ++i) {
    kx::win::InjectKey(VK_DOWN, true);
    kx::win::InjectKey(VK_DOWN, false);
  }
  Keys({VK_RETURN});
  SweepWait(300);
}

TqxBarCustomizationForm* OpenDialog() {
  return dynamic_cast<TqxBarCustomizationForm*>(qxBarActiveCustomizationForm());
}

// The middle of a control of the open dialog; nothing is aimed at when the dialog is not open.
template <class T> std::optional<POINT> DialogPoint(T* TqxBarCustomizationForm::*AControl) {
  TqxBarCustomizationForm* dialog = OpenDialog();
  TControl* control = dialog != nullptr ? dialog->*AControl : nullptr;
  if (control == nullptr || !control->GetVisible()) return std::nullopt;
  return ScreenPoint(control, control->GetWidth() / 2, control->GetHeight() / 2);
}

// A click on the dialog's toolbars list, on the row of ABar (beside its box).
void PickBar(const String& ABar) {
  TqxBarCustomizationForm* dialog = OpenDialog();
  TqxBar* bar = Program.Bar(ABar);
  if (dialog == nullptr || bar == nullptr) return;
  const int row = dialog->lbBarsList->GetItems()->IndexOfObject(bar);
  if (row < 0) return;
  const TRect r = dialog->lbBarsList->ItemRect(row);
  Click(ScreenPoint(dialog->lbBarsList, r.Left + 60, (r.Top + r.Bottom) / 2));
}

// The dialog's Commands page, by a click on its tab: the point of its first command.
std::optional<POINT> FirstCommand() {
  TqxBarCustomizationForm* dialog = OpenDialog();
  if (dialog == nullptr) return std::nullopt;
  const TRect tab = dialog->PageControl->TabRect(dialog->tsItems->GetTabIndex());
  Click(ScreenPoint(dialog->PageControl, tab.Left + 6, tab.Top + 5));
  if ((dialog = OpenDialog()) == nullptr || dialog->lbItems->GetCount() == 0) return std::nullopt;
  const TRect row = dialog->lbItems->ItemRect(0);
  return ScreenPoint(dialog->lbItems, row.Left + 30, row.Top + 10);
}

// A command of the Toolbars page: by a click on its button, or by its key with Alt. The name dialog
// it opens (ANamed) is answered by Enter, while the program's ticker ticks when asked; a box answers
// by its default button.
void BarCommand(TButton* TqxBarCustomizationForm::*AButton, UINT AKey, bool AByKey, bool ANamed,
                bool ATicking = false) {
  TqxBarCustomizationForm* dialog = OpenDialog();
  if (dialog == nullptr) return;
  TButton* button = dialog->*AButton;
  const POINT at = ScreenPoint(button, button->GetWidth() / 2, button->GetHeight() / 2);
  if (ANamed)
    kx::testing::Schedule(250, [] {
      kx::win::InjectKey(VK_RETURN, true);
      kx::win::InjectKey(VK_RETURN, false);
    });
  Program.Tick(ATicking);
  if (AByKey)
    Key(AKey, {VK_MENU});
  else
    Click(at);
  SweepWait(300);
  kx::testing::CancelScheduled();
  Program.Tick(false);
}

// The captions of a toolbar's links, one after another.
String Captions(const String& ABar) {
  String captions;
  if (TqxBar* bar = Program.Bar(ABar))
    for (int i = 0; i < bar->GetItemLinks()->GetCount(); ++i)
      captions += (i > 0 ? u" " : u"") + bar->GetItemLinks()->LinkAt(i)->GetCaption();
  return captions;
}

// A step in the customization dialog, opened from the toolbars popup and closed by Esc.
TSweepStep InDialog(std::string AName, std::function<void()> ARun) {
  return Step(std::move(AName), [run = std::move(ARun)] {
    OpenCustomizing();
    bar_sweep_support::ExpectInRecord([&] { return OpenDialog() != nullptr; }, "the dialog opens");
    run();
    EscInDialog();
  });
}

// The user's own toolbars the script makes with New, by their captions.
const String kFirstOwn = u"Custom 1", kSecondOwn = u"Custom 2";

// Each step that customizes ends it, so that no step leaves the dialog open for the next.
TSweepScript CustomizingScript(TComponent* AManager) {
  auto* form = static_cast<TForm*>(AManager->GetOwner());
  const POINT off = ScreenPoint(form, 150, 240);
  using bar_sweep_support::ExpectInRecord;
  using TDialog = TqxBarCustomizationForm;
  // A link dragged while the program's ticker ticks: its first tick comes while the drag's loop waits.
  const auto drag = [](std::optional<POINT> AFrom, std::optional<POINT> ATo) {
    if (!AFrom || !ATo) return;
    Program.Tick(true);
    bar_sweep_support::DragItem(*AFrom, {{ATo->x - 1, ATo->y}, *ATo});
    Program.Tick(false);
  };
  TSweepScript s;
  s.push_back(Step("a right click on a toolbar, then Esc", [] { RightClickTools({VK_ESCAPE, VK_ESCAPE}); }));
  s.push_back(Step("the toolbars popup: Other unticked", [] { RightClickTools({VK_DOWN, VK_DOWN, VK_RETURN}); }));
  s.push_back(Step("the toolbars popup: Other ticked again", [] { RightClickTools({VK_DOWN, VK_DOWN, VK_RETURN}); }));
  s.push_back(Step("Customize chosen from the toolbars popup, then Esc in the dialog", [] {
    OpenCustomizing();
    ExpectInRecord([&] { return OpenDialog() != nullptr; }, "the dialog opens");
    EscInDialog();
    ExpectInRecord([&] { return OpenDialog() == nullptr; }, "Esc closes the dialog");
  }));
  s.push_back(InDialog("while customizing, a right click on a link, then Esc", [] { RightClickTools({VK_ESCAPE}); }));
  s.push_back(InDialog("while customizing, a link dragged along its toolbar", [=] {
    drag(LinkOf(u"Tools", 0), LinkOf(u"Tools", 2));
    ExpectInRecord([&] { return Captions(u"Tools") == u"Two Three One"; }, "One moves to the end of Tools");
  }));
  s.push_back(InDialog("while customizing, a link dragged onto another toolbar", [=] {
    drag(LinkOf(u"Tools", 0), LinkOf(u"Other", 0));
    ExpectInRecord([&] { return Program.LinkCount(u"Tools") == 2 && Program.LinkCount(u"Other") == 3; },
                   "the link moves from Tools to Other");
  }));
  s.push_back(InDialog("while customizing, a link dragged off the bars", [=] {
    drag(LinkOf(u"Tools", 0), off);
    ExpectInRecord([&] { return Program.LinkCount(u"Tools") == 1; }, "the link leaves Tools");
  }));
  s.push_back(InDialog("while customizing, a command dragged from the Commands list onto a toolbar", [=] {
    drag(FirstCommand(), LinkOf(u"Tools", 0));
    ExpectInRecord([&] { return Program.LinkCount(u"Tools") == 2; }, "the command lands on Tools");
  }));
  s.push_back(InDialog("New by its button", [] {
    BarCommand(&TDialog::BBarNew, 'N', false, true);
    ExpectInRecord([&] { return Program.Bar(kFirstOwn) != nullptr; }, "a new toolbar");
  }));
  s.push_back(InDialog("New by Alt+N while the program's ticker ticks", [] {
    BarCommand(&TDialog::BBarNew, 'N', true, true, true);
    ExpectInRecord([&] { return Program.Bar(kSecondOwn) != nullptr; }, "another new toolbar");
  }));
  s.push_back(InDialog("Rename by its button", [] {
    PickBar(kFirstOwn);
    BarCommand(&TDialog::BBarRename, 'E', false, true);
    ExpectInRecord([&] { return Program.Bar(kFirstOwn) != nullptr; }, "the toolbar keeps its name");
  }));
  s.push_back(InDialog("Rename by Alt+E while the program's ticker ticks", [] {
    PickBar(kSecondOwn);
    BarCommand(&TDialog::BBarRename, 'E', true, true, true);
    ExpectInRecord([&] { return Program.Bar(kSecondOwn) != nullptr; }, "the other toolbar keeps its name");
  }));
  s.push_back(InDialog("Delete by its button, the box answered OK", [] {
    PickBar(kFirstOwn);
    BarCommand(&TDialog::BBarDelete, 'D', false, false);
    ExpectInRecord([&] { return Program.Bar(kFirstOwn) == nullptr; }, "the toolbar is deleted");
  }));
  s.push_back(InDialog("Delete by Alt+D, the box answered OK", [] {
    PickBar(kSecondOwn);
    BarCommand(&TDialog::BBarDelete, 'D', true, false);
    ExpectInRecord([&] { return Program.Bar(kSecondOwn) == nullptr; }, "the other toolbar is deleted");
  }));
  s.push_back(InDialog("Reset by its button, the box answered OK", [] {
    PickBar(u"Tools");
    BarCommand(&TDialog::BBarReset, 'R', false, false);
    ExpectInRecord([&] { return Captions(u"Tools") == u"One Two Three"; }, "Tools is as the program made it");
  }));
  s.push_back(InDialog("Reset by Alt+R, the box answered OK", [] {
    PickBar(u"Other");
    BarCommand(&TDialog::BBarReset, 'R', true, false);
    ExpectInRecord([&] { return Captions(u"Other") == u"Four Five"; }, "Other is as the program made it");
  }));
  s.push_back(Step("the dialog's Close button", [] {
    OpenCustomizing();
    if (auto at = DialogPoint(&TDialog::BClose)) Click(*at);
    SweepPump();
    ExpectInRecord([&] { return OpenDialog() == nullptr; }, "Close closes the dialog");
    EscInDialog();
  }));
  s.push_back(InDialog("the dialog's Help button clicked", [] {
    if (auto at = DialogPoint(&TDialog::BHelp)) Click(*at);
  }));
  s.push_back(Step("Customize chosen from the quick-access menu, then Esc in the dialog", [] {
    if (!MarkOf(u"Tools")) return;
    ClickMark();
    Keys({VK_DOWN, 'C'});
    EscInDialog();
  }));
  s.push_back(Step("time passes", [] { SweepWait(2000); }));
  return s;
}

// --- docking -------------------------------------------------------------------------------------------

TComponent* BuildDocking(TForm* AForm) {
  Program.Start(AForm);
  auto* manager = NewObject<TqxBarManager>(AForm);
  // A style whose floating bars show the mark in their caption.
  manager->SetStyle(bmsFlat);
  manager->SetMenuAnimations(maNone);
  TqxBar* tools = manager->GetBars()->Add();
  tools->SetCaption(u"Tools");
  tools->SetDockingStyle(dsTop);
  tools->GetItemLinks()->Add(manager->AddButton())->GetItem()->SetCaption(u"One");
  tools->SetVisible(true);
  TqxBar* bar = manager->GetBars()->Add();
  bar->SetCaption(u"Float");
  bar->GetItemLinks()->Add(manager->AddButton())->GetItem()->SetCaption(u"Go");
  bar->GetItemLinks()->Add(manager->AddButton())->GetItem()->SetCaption(u"Stop");
  // A button of the program's own in the caption of the floating bar.
  bar->GetCaptionButtons()->Add()->SetHint(u"Pin");
  bar->SetDockingStyle(dsNone);
  // The form was active before the manager came: its floating bars show at once.
  manager->SetHideFloatingBarsWhenInactive(false);
  bar->SetFloatLeft(160);
  bar->SetFloatTop(280);
  bar->SetVisible(true);
  return manager;
}

// The bar "Float" dragged by its caption (or grip) through the points.
void DragFloat(std::initializer_list<POINT> AOffsets, POINT ATo, unsigned ARest = 0) {
  DragBar(Program.Bar(u"Float"), AOffsets, ATo, ARest);
}

void DoubleClickFloat() {
  TqxBar* bar = Program.Bar(u"Float");
  if (bar == nullptr || bar->GetControl() == nullptr) return;
  const POINT at = CaptionOf(bar);
  Click(at);
  Click(at);
  SweepWait(300);
}

// The floating bar "Float" sized by its right (or bottom) border: pressed there, the moves and the
// release come on the clock, for the loop that sizes it.
void SizeFloat(bool ARight) {
  TqxBar* bar = Program.Bar(u"Float");
  auto* control = bar != nullptr ? dynamic_cast<TqxBarControl*>(bar->GetControl()) : nullptr;
  if (control == nullptr || control->GetDockingStyle() != dsNone || !control->HandleAllocated()) return;
  RECT window{};
  GetWindowRect(control->GetHandle(), &window);
  const POINT edge = ARight ? POINT{window.right - 2, (window.top + window.bottom) / 2}
                            : POINT{(window.left + window.right) / 2, window.bottom - 2};
  const POINT to = ARight ? POINT{edge.x + 40, edge.y} : POINT{edge.x, edge.y + 40};
  MoveTo(edge);
  kx::testing::Schedule(50, [edge, to] {
    kx::win::InjectMouseMove({(edge.x + to.x) / 2, (edge.y + to.y) / 2});
    kx::win::InjectMouseMove(to);
    if (GetAsyncKeyState(VK_LBUTTON) < 0) kx::win::InjectMouseButton(VK_LBUTTON, false);
  });
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  SweepPump();
  SweepWait(300);
}

// The floating bar "Float" and its window; nil when the bar is gone, docked or has no window.
TqxBarControl* FloatingControl() {
  TqxBar* bar = Program.Bar(u"Float");
  auto* control = bar != nullptr ? dynamic_cast<TqxBarControl*>(bar->GetControl()) : nullptr;
  return control != nullptr && control->GetDockingStyle() == dsNone && control->HandleAllocated() ? control
                                                                                                  : nullptr;
}

// The middle of the floating bar's caption button (its rectangle is in window coordinates).
std::optional<POINT> CaptionButtonOf(TqxBarControl* AControl) {
  TqxBar* bar = Program.Bar(u"Float");
  if (AControl == nullptr || bar->GetCaptionButtons()->GetCount() == 0) return std::nullopt;
  const TRect r = bar->GetCaptionButtons()->ButtonAt(0)->GetRect();
  if (r.IsEmpty()) return std::nullopt;
  RECT window{};
  GetWindowRect(AControl->GetHandle(), &window);
  return POINT{window.left + (r.Left + r.Right) / 2, window.top + (r.Top + r.Bottom) / 2};
}

TSweepScript DockingScript(TComponent* AManager) {
  auto* form = static_cast<TForm*>(AManager->GetOwner());
  const POINT dockSpot = ScreenPoint(form, 300, 8);
  const POINT floatSpot = ScreenPoint(form, 200, 200);
  TSweepScript s;
  s.push_back(Step("the floating toolbar dragged by its caption", [=] {
    DragFloat({{10, 5}, {20, 10}}, floatSpot);
  }));
  s.push_back(Step("the floating toolbar dragged onto the dock", [=] { DragFloat({{5, -20}}, dockSpot, 300); }));
  s.push_back(Step("the docked toolbar dragged off the dock by its grip", [=] {
    DragFloat({{5, 10}, {10, 60}}, floatSpot);
  }));
  s.push_back(Step("the floating toolbar's caption double clicked", [] { DoubleClickFloat(); }));
  s.push_back(Step("the docked toolbar's grip double clicked", [] { DoubleClickFloat(); }));
  s.push_back(Step("the floating toolbar sized by its right border", [] { SizeFloat(true); }));
  s.push_back(Step("the floating toolbar sized by its bottom border", [] { SizeFloat(false); }));
  s.push_back(Step("the floating toolbar's caption button pressed and let go off it, then clicked", [] {
    auto at = CaptionButtonOf(FloatingControl());
    bar_sweep_support::ExpectInRecord([&] { return at.has_value(); }, "the caption button is shown");
    if (!at) return;
    MoveTo(*at);
    kx::testing::Schedule(50, [to = *at] {
      kx::win::InjectMouseMove({to.x, to.y + 60});
      kx::win::InjectMouseButton(VK_LBUTTON, false);
    });
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    SweepPump();
    SweepWait(100);
    // The handlers of the first press may have moved or freed the bar.
    if (auto again = CaptionButtonOf(FloatingControl())) Click(*again);
  }));
  s.push_back(
      Step("the floating toolbar's mark: its quick-access menu, an entry unticked and ticked again", [] {
        TqxBarControl* control = FloatingControl();
        bar_sweep_support::ExpectInRecord([&] { return control != nullptr && control->HasMark(); },
                                          "the floating toolbar shows its mark");
        if (control == nullptr || !control->HasMark()) return;
        const TRect r = control->GetMarkScreenRect();
        Click(POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        Keys({VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
      }));
  s.push_back(Step("the floating toolbar closed by its close button", [] {
    TqxBar* bar = Program.Bar(u"Float");
    auto* control = bar != nullptr ? dynamic_cast<TqxBarControl*>(bar->GetControl()) : nullptr;
    if (control == nullptr || control->GetDockingStyle() != dsNone) return;
    const TRect close = control->GetCloseButtonRect();
    if (!close.IsEmpty()) Click(ScreenCentre(control, close));
    bar_sweep_support::ExpectInRecord([&] { return !bar->GetVisible(); }, "the toolbar is closed");
  }));
  s.push_back(Step("time passes", [] { SweepWait(2000); }));
  return s;
}

// --- actions ------------------------------------------------------------------------------------------

struct TActions {
  TAction* List[3];
};
TActions Actions;

TComponent* BuildActions(TForm* AForm) {
  Program.Start(AForm);
  auto* list = NewObject<TActionList>(AForm);
  auto* manager = NewObject<TqxBarManager>(AForm);
  manager->SetStyle(bmsStandard);
  manager->SetMenuAnimations(maNone);
  TqxBar* menu = manager->AddToolBar(true);
  auto* file = static_cast<TqxBarSubItem*>(manager->AddItem(TqxBarSubItem::StaticClass()));
  file->SetCaption(u"&File");
  menu->GetItemLinks()->Add(file);
  TqxBar* tools = manager->GetBars()->Add();
  tools->SetCaption(u"Tools");
  tools->SetDockingStyle(dsTop);
  tools->SetRow(1);
  const char16_t* captions[] = {u"&New", u"&Open", u"&Save"};
  for (int i = 0; i < 3; ++i) {
    auto* action = NewObject<TAction>(AForm);
    action->SetName(String(u"Action") + (captions[i] + 1));
    action->SetActionList(list);
    action->SetCaption(captions[i]);
    action->SetShortCut(ShortCut(static_cast<WORD>("NOS"[i]), TShiftState{ssCtrl}));
    action->SetOnExecute(TNotifyEvent([](TObject*) {}));
    Actions.List[i] = action;
    TqxBarItem* entry = manager->AddButton();
    entry->SetAction(action);
    file->GetItemLinks()->Add(entry);
    TqxBarItem* button = manager->AddButton();
    button->SetAction(action);
    tools->GetItemLinks()->Add(button);
  }
  // A shortcut no item shows: the form's action list takes its key.
  auto* print = NewObject<TAction>(AForm);
  print->SetName(u"ActionPrint");
  print->SetActionList(list);
  print->SetCaption(u"&Print");
  print->SetShortCut(ShortCut('P', TShiftState{ssCtrl}));
  tools->SetVisible(true);
  return manager;
}

TSweepScript ActionsScript(TComponent* AManager) {
  TqxBarManager* manager = static_cast<TqxBarManager*>(AManager);
  auto* form = static_cast<TForm*>(AManager->GetOwner());
  const POINT file = ScreenOf(manager->GetMainMenuBar()->GetItemLinks()->LinkAt(0));
  const POINT open = ScreenOf(manager->BarByCaption(u"Tools")->GetItemLinks()->LinkAt(1));
  const POINT away = ScreenPoint(form, 200, 200);
  TSweepScript s;
  s.push_back(Step("File opened by a click, held open, closed by Esc", [=] {
    Click(file);
    SweepWait(600);
    Keys({VK_ESCAPE, VK_ESCAPE});
  }));
  s.push_back(Step("Ctrl pressed", [=] {
    Click(away);
    Key(VK_CONTROL);
  }));
  s.push_back(Step("Ctrl+P", [] { Key('P', {VK_CONTROL}); }));
  s.push_back(Step("Ctrl+O", [] { Key('O', {VK_CONTROL}); }));
  s.push_back(Step("a toolbar button clicked", [=] { Click(open); }));
  s.push_back(Step("Alt, F, S", [] { Keys({VK_MENU, 'F', 'S'}); }));
  s.push_back(Step("time passes", [] { SweepWait(2000); }));
  return s;
}

// Another action of the same bar: the one after the raiser's.
TNamed ActionOwners(TObject* ARaiser) {
  TNamed named = BarOwners(ARaiser, u"Tools");
  for (int i = 0; i < 3; ++i)
    if (ARaiser == Actions.List[i]) named.emplace_back("another action of the bar", Actions.List[(i + 1) % 3]);
  return named;
}

// --- a pop-up menu and its link to a control -------------------------------------------------------------

struct TPopup {
  TqxBarPopupMenu* Menu;
  TPanel* Panel;
  // A field inside the linked control: while it has the keyboard, the menu's shortcuts are its own.
  TEdit* Field;
  // Whether a handler freed the menu by now.
  std::unique_ptr<detail::component_watch> MenuWatch;
};
TPopup Popup;

TComponent* BuildPopupMenu(TForm* AForm) {
  Program.Start(AForm);
  auto* manager = NewObject<TqxBarManager>(AForm);
  manager->SetStyle(bmsStandard);
  manager->SetMenuAnimations(maNone);
  Popup.Panel = NewObject<TPanel>(AForm);
  Popup.Panel->SetName(u"Linked");
  Popup.Panel->SetBounds(20, 20, 200, 150);
  Popup.Panel->SetParent(AForm);
  Popup.Menu = NewObject<TqxBarPopupMenu>(AForm);
  Popup.MenuWatch = std::make_unique<detail::component_watch>(Popup.Menu);
  Popup.Menu->SetBarManager(manager);
  // The field is the panel's own part (owned by it), so that the sweep does not hook its events.
  Popup.Field = NewObject<TEdit>(Popup.Panel);
  Popup.Field->SetBounds(100, 100, 80, 24);
  Popup.Field->SetParent(Popup.Panel);
  TqxBarItem* cut = manager->AddButton();
  cut->SetCaption(u"&Cut");
  Popup.Menu->GetItemLinks()->Add(cut);
  // Copy is the form's, as a designer puts it there (its handlers are the program's), and runs by its
  // shortcut while the linked control, or a control in it, has the keyboard.
  auto* copy = NewObject<TqxBarButton>(AForm);
  copy->SetName(u"Copy");
  copy->SetCaption(u"&Copy");
  copy->SetShortCut(ShortCut('K', TShiftState{ssCtrl}));
  Popup.Menu->GetItemLinks()->Add(copy);
  auto* more = static_cast<TqxBarSubItem*>(manager->AddItem(TqxBarSubItem::StaticClass()));
  more->SetCaption(u"&More");
  Popup.Menu->GetItemLinks()->Add(more);
  more->GetItemLinks()->Add(manager->AddButton())->GetItem()->SetCaption(u"&Inner");
  TqxBarPopupMenuLink* link = manager->GetPopupMenuLinks()->Add();
  link->SetControl(Popup.Panel);
  link->SetPopupMenu(Popup.Menu);
  // The manager frees its pop-up menus as it goes: it stands for the menu.
  return manager;
}

TSweepScript PopupMenuScript(TComponent*) {
  const POINT at = ScreenPoint(Popup.Panel, 40, 40);
  const POINT outside = ScreenPoint(Popup.Panel, 300, 200);
  const POINT field = ScreenPoint(Popup.Field, 20, 12);
  TSweepScript s;
  s.push_back(Step("a right click on the linked control, then Esc", [=] {
    kx::win::InjectClick(at, VK_RBUTTON);
    kx::win::InjectKey(VK_ESCAPE, true);
    kx::win::InjectKey(VK_ESCAPE, false);
    SweepPump();
  }));
  s.push_back(Step("a right click, the first entry chosen by Enter", [=] {
    kx::win::InjectClick(at, VK_RBUTTON);
    for (UINT key : {VK_DOWN, VK_RETURN}) {
      kx::win::InjectKey(key, true);
      kx::win::InjectKey(key, false);
    }
    SweepPump();
  }));
  s.push_back(Step("a right click, the nested entry chosen by its letters", [=] {
    kx::win::InjectClick(at, VK_RBUTTON);
    for (UINT key : {'M', 'I'}) {
      kx::win::InjectKey(key, true);
      kx::win::InjectKey(key, false);
    }
    SweepPump();
  }));
  s.push_back(Step("a right click, then a click outside", [=] {
    kx::win::InjectClick(at, VK_RBUTTON);
    kx::win::InjectClick(outside);
    SweepPump();
  }));
  s.push_back(Step("the field in the linked control clicked, then Ctrl+K runs Copy by its shortcut", [=] {
    Click(field);
    Key('K', {VK_CONTROL});
  }));
  // The menu's own loop reads the keys queued with the click.
  s.push_back(Step("a right click, then Ctrl+K while the menu is open, then Esc", [=] {
    kx::win::InjectClick(at, VK_RBUTTON);
    kx::testing::sweep::Queue({'K'}, VK_CONTROL);
    kx::testing::sweep::Queue({VK_ESCAPE, VK_ESCAPE});
    SweepPump();
  }));
  s.push_back(Step("the program pops the menu up; the user holds it open, then Esc", [] {
    AnswerWith(VK_ESCAPE);
    if (Popup.MenuWatch->alive()) Popup.Menu->Popup(300, 300);
    SweepPump();
  }));
  s.push_back(Step("time passes", [] { SweepWait(2000); }));
  return s;
}

} // namespace customizing_sweep

class BarCustomizingDialogSweepParts : public BarCustomizingSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 3 parts, each its own test.
TEST_P(BarCustomizingDialogSweepParts, Customizing) {
  using namespace customizing_sweep;
  TSweepFixture fixture = Fixture("customizing", BuildCustomizing, CustomizingScript, u"Tools");
  fixture.MakeForm = StoredForm;
  fixture.Boxes = {u"Are you sure you want to delete the", u"Are you sure you want to reset the changes"};
  fixture.Shard = GetParam();
  fixture.Shards = 3;
  kx::testing::RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, BarCustomizingDialogSweepParts, ::testing::Range(0, 3));

TEST_F(BarCustomizingSweepTest, Docking) {
  using namespace customizing_sweep;
  kx::testing::RunSweep(Fixture("docking", BuildDocking, DockingScript, u"Float"));
}

class BarCustomizingSweepParts : public BarCustomizingSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 4 parts, each its own test.
TEST_P(BarCustomizingSweepParts, Actions) {
  using namespace customizing_sweep;
  TSweepFixture fixture = Fixture("actions", BuildActions, ActionsScript, u"Tools");
  fixture.Owners = ActionOwners;
  fixture.Shard = GetParam();
  fixture.Shards = 4;
  kx::testing::RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, BarCustomizingSweepParts, ::testing::Range(0, 4));

class BarToolbarResetSweepParts : public BarCustomizingSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 2 parts, each its own test.
TEST_P(BarToolbarResetSweepParts, ToolbarReset) {
  using namespace customizing_sweep;
  // The confirmation box waits for the user, and the program's timers tick meanwhile.
  detail::message_boxes_shown() = true;
  kx::testing::ScratchFolder folder("bar-sweep");
  LayoutFile = folder / "layout.ini";
  TSweepFixture fixture = Fixture("toolbar reset", BuildStored, ResetScript, u"Tools");
  fixture.MakeForm = StoredForm;
  fixture.Copied = [](TForm*) { KeepLayoutApart(); };
  fixture.Boxes = {u"reset the changes made to the 'Tools' toolbar"};
  fixture.Shard = GetParam();
  fixture.Shards = 2;
  kx::testing::RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, BarToolbarResetSweepParts, ::testing::Range(0, 2));

class BarPopupMenuSweepParts : public BarCustomizingSweepTest, public ::testing::WithParamInterface<int> {};

// Played in 2 parts, each its own test.
TEST_P(BarPopupMenuSweepParts, PopupMenu) {
  using namespace customizing_sweep;
  TSweepFixture fixture = Fixture("popup menu", BuildPopupMenu, PopupMenuScript, u"");
  fixture.Shard = GetParam();
  fixture.Shards = 2;
  kx::testing::RunSweep(fixture);
}

INSTANTIATE_TEST_SUITE_P(Part, BarPopupMenuSweepParts, ::testing::Range(0, 2));

} // namespace
