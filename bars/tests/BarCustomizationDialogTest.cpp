// The "Customize" dialog: its pages at run and design time, the options that write the manager,
// the "All commands" and groups pages, and a whole customizing session driven by injected input.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "BarFakeTheme.h"
#include "BarTestDesigner.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationDialog.h"
#include "bars/qxBarCustomizationPainters.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarDragAndDrop.h"
#include "bars/qxBarGroup.h"
#include "bars/qxBarGroupItemsDialog.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarNameDialog.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "platform/framework/IniFiles.h"
#include "platform/framework/MsgBox.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

// Drives the bar manager's customize dialog as a user would, with injected mouse and keyboard
// input, and compares its lists, selections and pictures with the state of the manager. The
// fixture builds the same form for every test: two categories, four buttons and two docked bars;
// tests then open the dialog at run time or, after switching the manager over, at design time.
// Where a drag or a menu runs its own message loop, a test first fills the shared window and step
// queue and then installs a message hook. The hook answers input messages with a posted tick, and
// a tick runs the next step, so each step's injected input brings on the one after it.
constexpr UINT kCustomizeTick = WM_APP + 0x51;
// Target of the posted ticks and also the hook's switch: while it is null the hook just passes
// messages on. Set it before the hook is installed and null it once the loop has ended.
HWND customize_window = nullptr;
// Steps still to run, taken from the front. Whatever remains after a loop has ended tells the test
// that the loop stopped before the script was finished.
std::vector<std::function<void()>> customize_steps;

// Runs the next step each time a modal loop (drag detection, the link drag) takes a message: the
// steps must be injected while those loops run, not before them.
LRESULT run_customize_step(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  // PM_REMOVE marks messages really taken from the queue. A loop that first peeks and then removes
  // passes the hook twice for one message, and counting both would run the steps too early.
  if (ACode == HC_ACTION && AWParam == PM_REMOVE && customize_window != nullptr) {
    const bool input = (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) ||
                       (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST);
    if (input) {
      // The hook runs before the loop has handled this input message. Posting a tick instead of
      // running the step here lets the loop act on the input first, so the step finds its result,
      // such as a new drag state or an opened menu.
      PostMessageW(customize_window, kCustomizeTick, 0, 0);
    } else if (msg->message == kCustomizeTick && !customize_steps.empty()) {
      // The step is copied out and removed before it runs, because a step may put itself back at
      // the front of the queue to wait for a later tick. Calling it in place would change the
      // vector while its own element is executing.
      const std::function<void()> step = customize_steps.front();
      customize_steps.erase(customize_steps.begin());
      step();
    }
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

class BarCustomizationDialogTest : public BarsTest {
protected:
  // Presses the left button and runs the steps while the drag's loops take their messages.
  void RunCustomizeDrag() {
    // Callers move the mouse to the start point, pump, and fill customize_window and
    // customize_steps beforehand. The hook covers just this thread and is in place before the
    // press, whose input message produces the first tick; the drag's loops then run nested inside
    // Pump.
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_customize_step, nullptr, GetCurrentThreadId());
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    UnhookWindowsHookEx(hook);
    customize_window = nullptr;
    // A drag that was refused or cancelled leaves steps behind. They are reported here and then
    // dropped, so that they cannot run in a later drag of the same test.
    EXPECT_TRUE(customize_steps.empty()) << "the drag ended early";
    customize_steps.clear();
    Pump();
  }
  void SetUp() override {
    BarsTest::SetUp();
    // The message box log and the prepared answers outlive a single test, so both start empty; one
    // test counts the boxes that were logged.
    detail::message_box_log().clear();
    detail::message_box_answers().clear();
    // The form and manager names matter: the saved layout uses them as the prefix of its sections,
    // for example Form1.BarManager1.Bar0, and the session test reads those sections back.
    Form->SetName(u"Form1");
    Form->SetBounds(100, 100, 700, 420);
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetName(u"BarManager1");
    // Clearing first makes the indices certain: "File" is category 0 and "Edit" is category 1,
    // which are the numbers NewButton is given below.
    Manager->GetCategories()->Clear();
    Manager->GetCategories()->Add(u"File");
    Manager->GetCategories()->Add(u"Edit");
    // The order of creation is the order of the rows the tests expect: Open, Save, Print in "File"
    // and Cut in "Edit". Print is put on no bar, so it starts without links and can serve as the
    // command that is dragged, linked or deleted.
    Open = NewButton(u"Open", 0);
    Save = NewButton(u"Save", 0);
    Print = NewButton(u"Print", 0);
    Cut = NewButton(u"Cut", 1);
    Dock = NewObject<TqxDockControl>(Form);
    Dock->SetParent(Form);
    Dock->SetAlign(alTop);
    Dock->SetBarManager(Manager);
    // "Standard" comes first and is therefore row 0 of the dialog's bar list and Bar0 in the saved
    // layout; "Edit" is row 1 and Bar1.
    Standard = NewBar(u"Standard", {Open, Save});
    Edit = NewBar(u"Edit", {Cut});
    // Tests turn item rectangles into screen points for injected clicks, so the form has to be on
    // screen with its pending messages handled before a test body starts.
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // Several run-time tests finish with the dialog still open, so customizing is ended here,
    // before the base class takes the form down. Design-time tests have to end it themselves,
    // because this line leaves a designing manager alone.
    if (Manager != nullptr && Manager->GetIsCustomizing() && !Manager->GetDesigning()) Manager->Customizing(false);
    // The manager was given the address of the fixture's Designer member; it is taken back before
    // the base teardown.
    if (Manager != nullptr) Manager->SetDesignHelper(nullptr);
    detail::message_box_answers().clear();
    BarsTest::TearDown();
  }
  // The caption also becomes the component name, so it has to be a valid identifier and unique on
  // the form. ACategory is an index into the manager's category list, which must already be
  // filled.
  TqxBarButton* NewButton(const String& ACaption, int ACategory) {
    auto* button = NewObject<TqxBarButton>(Form);
    button->SetName(ACaption);
    button->SetCaption(ACaption);
    button->SetCategory(ACategory);
    button->SetBarManager(Manager);
    return button;
  }
  // Needs Manager and Dock to exist. Links are added in the order of AItems, so LinkAt(0) shows
  // the first item given.
  TqxBar* NewBar(const String& ACaption, std::initializer_list<TqxBarItem*> AItems) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(ACaption);
    for (TqxBarItem* item : AItems) bar->GetItemLinks()->Add(item);
    bar->SetDockControl(Dock);
    bar->SetVisible(true);
    return bar;
  }
  void Design() {
    // The fixture has no way back to run time, so tests that cover both modes put their run-time
    // cases first and call this once, before the last pass.
    Manager->SetDesigning(true, false);
    Manager->SetDesignHelper(&Designer);
  }
  // The open dialog hears of the designer's selection changes, as through a design package that
  // listens to the host's designer.
  void ListenToTheDesigner() {
    // The active dialog is looked up on each notification instead of being captured, so the
    // handler can be installed before the dialog opens and does nothing when none is open.
    Designer.OnSelectionChanged = [] {
      if (TqxBarCustomCustomizationForm* dialog = qxBarActiveCustomizationForm())
        dialog->DesignSelectionChanged(nullptr);
    };
  }
  // Enters customizing mode and answers the dialog it opened.
  TqxBarCustomizationForm* Customize() {
    // The result is null when no dialog opened or when it is of another class, which is why
    // callers assert it first. The pointer is good until customizing ends; each later call has to
    // fetch the new dialog.
    Manager->Customizing(true);
    Pump();
    return dynamic_cast<TqxBarCustomizationForm*>(qxBarActiveCustomizationForm());
  }
  // Walks the tabs, not the sheets, so a page whose tab is hidden does not appear. That is how the
  // key tips page can exist in the dialog and still be absent from the expected captions.
  static std::vector<String> Tabs(TPageControl* APages) {
    std::vector<String> tabs;
    for (int i = 0; i < APages->GetTabCount(); ++i) tabs.push_back(APages->GetTabPage(i)->GetCaption());
    return tabs;
  }
  static std::vector<String> Rows(TListBox* AList) {
    std::vector<String> rows;
    for (int i = 0; i < AList->GetCount(); ++i) rows.push_back(AList->GetItems()->Get(i));
    return rows;
  }
  static std::vector<int> SelectedRows(TListBox* AList) {
    std::vector<int> rows;
    for (int i = 0; i < AList->GetCount(); ++i)
      if (AList->GetSelected(i)) rows.push_back(i);
    return rows;
  }
  // Injected mouse input is given in screen coordinates, while item and row rectangles are in the
  // client area of their control.
  static POINT ScreenPoint(TControl* AControl, TPoint AClient) {
    TPoint p = AControl->ClientToScreen(AClient);
    return POINT{p.X, p.Y};
  }
  // Pumps until the click has been handled. If the click opens a modal dialog, its loop runs
  // inside this call, so whatever is to answer that dialog must be arranged beforehand.
  static void Click(POINT APoint) {
    kx::win::InjectClick(APoint);
    Pump();
  }
  // Queues the key without pumping, so a caller can hold Ctrl around it, or use it from a step or
  // idle handler while another loop is taking the messages.
  static void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  static void Type(const String& AText) {
    kx::win::InjectText(AText);
  }
  // Drops the combo's list down with a click on its field and clicks the entry.
  static void ChooseEntry(TComboBox* ACombo, int AEntry) {
    Click(ScreenPoint(ACombo, TPoint(10, ACombo->GetHeight() / 2)));
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure states its own size. An ASSERT that fails in this
    // helper ends the helper, not the test that called it.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(ACombo->GetHandle(), &info));
    ASSERT_TRUE(IsWindowVisible(info.hwndList)) << "the list dropped down";
    RECT r{};
    // The list is a window of its own, apart from the combo, and answers in its own client
    // coordinates. The point is taken halfway down the entry, so a row from 26 to 39 is clicked at
    // 32, and then mapped to the screen.
    SendMessageW(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(AEntry), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 10, (r.top + r.bottom) / 2};
    ClientToScreen(info.hwndList, &p);
    Click(p);
  }
  void ClickTab(TqxBarCustomizationForm* ADialog, TTabSheet* ASheet) {
    // The tab index counts the visible tabs, as TabRect does, so it differs from the sheet's
    // position among all pages once one is hidden. The sheet's tab must therefore be showing.
    TRect r = ADialog->PageControl->TabRect(ASheet->GetTabIndex());
    Click(ScreenPoint(ADialog->PageControl, TPoint(r.Left + 6, r.Top + 5)));
  }

  TqxBarManager* Manager = nullptr;
  TTestDesigner Designer;
  TqxDockControl* Dock = nullptr;
  // The form owns these buttons. A test that deletes one sets its pointer to null afterwards, so
  // that no later code reaches the freed object through the fixture.
  TqxBarButton *Open = nullptr, *Save = nullptr, *Print = nullptr, *Cut = nullptr;
  TqxBar *Standard = nullptr, *Edit = nullptr;
};

TEST_F(BarCustomizationDialogTest, RunTimeShowsThreePagesAndDesignTimeFiveButNeverTheKeyTips) {
  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing ? "design time" : "run time");
    if (designing) Design();
    TqxBarCustomizationForm* dialog = Customize();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCaption(), u"Customize");
    EXPECT_EQ(dialog->GetClientWidth(), 366);
    std::vector<String> expected{u" Toolbars ", u" Commands ", u" Options "};
    // Design time adds its two pages after the three common ones, so the run-time page numbers
    // hold in both modes; SelectPage(2) below means the options page either way.
    if (designing) expected.insert(expected.end(), {u" All commands ", u"Groups"});
    EXPECT_EQ(Tabs(dialog->PageControl), expected);
    EXPECT_EQ(dialog->TabSheet1->GetCaption(), u"Key Tips");
    EXPECT_FALSE(dialog->TabSheet1->GetTabVisible());
    EXPECT_EQ(dialog->PageControl->GetActivePage(), dialog->tsToolbars);
    // The dialog opens on the toolbars page, so each of the two switches below has a visible
    // change to make: one goes by name to the commands, the other by number to the options.
    dialog->SwitchToItemsPage();
    EXPECT_EQ(dialog->PageControl->GetActivePage(), dialog->tsItems);
    dialog->SelectPage(2);
    EXPECT_EQ(dialog->PageControl->GetActivePage(), dialog->tsOptions);
    // The lists show the manager: the bars, the categories, the first category's commands.
    EXPECT_EQ(Rows(dialog->lbBarsList), (std::vector<String>{u"Standard", u"Edit"}));
    EXPECT_EQ(Rows(dialog->lbCategories), (std::vector<String>{u"File", u"Edit"}));
    // Open, Save and Print belong to "File", the category shown at first; Cut is in "Edit" and
    // must not be counted.
    EXPECT_EQ(dialog->lbItems->GetCount(), 3);
    // The close button sits at the bottom panel's right, as wide as its caption needs.
    EXPECT_EQ(dialog->BClose->GetLeft() + dialog->BClose->GetWidth(), 366 - 6);
    Click(ScreenPoint(dialog->BClose, TPoint(20, 10)));
    EXPECT_FALSE(qxBarIsCustomizationFormActive());
    // At run time the Close button ends customizing as well, which the session test checks. At
    // design time the mode is ended explicitly.
    if (designing) Manager->Customizing(false);
  }
}

// The help button shows the manager's help glyph, also when the glyph itself is drawn on.
TEST_F(BarCustomizationDialogTest, TheHelpButtonFollowsTheManagersGlyph) {
  Manager->SetShowHelpButton(true);
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->BHelp->GetVisible());
  EXPECT_EQ(dialog->BHelp->GetGlyph()->GetWidth(), 0);
  Manager->GetHelpButtonGlyph()->SetSize(16, 12);
  // The dialog was already open when the manager's glyph got its size, so the button has to follow
  // a change made to the glyph object itself, not just copy it on opening.
  EXPECT_EQ(dialog->BHelp->GetGlyph()->GetWidth(), 16);
  EXPECT_EQ(dialog->BHelp->GetGlyph()->GetHeight(), 12);
}

TEST_F(BarCustomizationDialogTest, TheOptionsPageFollowsThePaintStyle) {
  // One row per paint style with the panel it should bring: bmsStandard shows the standard options
  // panel, the other styles the enhanced one. The design-time row comes last because the manager
  // stays in design mode after it.
  const struct {
    TqxBarManagerStyle Style;
    bool Designing;
    bool Standard;
  } cases[] = {{bmsStandard, false, true}, {bmsEnhanced, false, false}, {bmsFlat, false, false},
               {bmsXP, false, false},      {bmsOffice11, false, false}, {bmsOffice11, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    Manager->SetStyle(c.Style);
    if (c.Designing) Design();
    TqxBarCustomizationForm* dialog = Customize();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->StandardOptionsPanel->GetVisible(), c.Standard);
    EXPECT_EQ(dialog->EnhancedOptionsPanel->GetVisible(), !c.Standard);
    if (c.Standard) {
      EXPECT_EQ(dialog->CBLargeIcons->GetCaption(), u"&Large icons");
      EXPECT_EQ(dialog->CBHint2->GetCaption(), u"Show s&hortcut keys in ToolTips");
    } else {
      EXPECT_EQ(dialog->BResetUsageData->GetCaption(), u"&Reset my usage data");
      // Usage data can be reset at run time but not while designing; the two bmsOffice11 rows
      // differ in just this.
      EXPECT_EQ(dialog->BResetUsageData->GetEnabled(), !c.Designing);
      EXPECT_EQ(dialog->CBMenusShowRecentItemsFirst->GetCaption(), u"Me&nus show recently used commands first");
      // The section lines start after their captions.
      EXPECT_EQ(dialog->Bevel3->GetLeft(), dialog->Label3->GetLeft() + dialog->Label3->GetWidth());
      // The right end stays at 8 + 330 = 338 whatever the caption's length: a longer caption
      // pushes the line's left end along and the width shrinks by the same amount.
      EXPECT_EQ(dialog->Bevel3->GetLeft() + dialog->Bevel3->GetWidth(), 8 + 330);
    }
    // Both animation combos list every animation, whichever panel shows, and an entry chosen
    // there is the manager's.
    ClickTab(dialog, dialog->tsOptions);
    for (TComboBox* combo : {dialog->ComboBoxMenuAnimations, dialog->ComboBoxMenuAnimationsEx}) {
      // A combo on the hidden panel cannot be clicked, so each case exercises the one whose panel
      // is visible.
      if (!combo->GetParent()->GetVisible()) continue;
      EXPECT_EQ(combo->GetItems()->GetText(), u"(None)\r\nRandom\r\nUnfold\r\nSlide\r\nFade\r\n");
      TLabel* label = combo == dialog->ComboBoxMenuAnimations ? dialog->LabelMenuAnimations : dialog->Label1;
      EXPECT_GE(combo->GetLeft(), label->GetLeft() + label->GetWidth() + 10);
      // Entries count from 0: (None), Random, Unfold, Slide, Fade. So 4 is Fade and 2 is Unfold.
      // Choosing two different entries shows that the manager follows the combo and did not merely
      // start with the expected value.
      ChooseEntry(combo, 4);
      EXPECT_EQ(Manager->GetMenuAnimations(), maFade);
      ChooseEntry(combo, 2);
      EXPECT_EQ(Manager->GetMenuAnimations(), maUnfold);
    }
    Manager->Customizing(false);
    Pump();
  }
}

TEST_F(BarCustomizationDialogTest, EveryOptionBoxWritesTheManager) {
  struct Case {
    // A pointer to member names the box without needing a dialog. The tables can be built before
    // the first dialog opens and be applied again to the second one, which is a different object.
    TCheckBox* TqxBarCustomizationForm::*Box;
    // Reads the manager's property at the moment of the call, so one entry serves before and after
    // each click.
    std::function<bool()> Value;
  };
  const Case standard[] = {
      {&TqxBarCustomizationForm::CBLargeIcons, [&] { return Manager->GetLargeIcons(); }},
      {&TqxBarCustomizationForm::CBHint1, [&] { return Manager->GetShowHint(); }},
      {&TqxBarCustomizationForm::CBHint2, [&] { return Manager->GetShowShortCutInHint(); }},
  };
  const Case enhanced[] = {
      {&TqxBarCustomizationForm::CBMenusShowRecentItemsFirst,
       [&] { return Manager->GetMenusShowRecentItemsFirst(); }},
      {&TqxBarCustomizationForm::CBShowFullMenusAfterDelay,
       [&] { return Manager->GetShowFullMenusAfterDelay(); }},
      {&TqxBarCustomizationForm::CBLargeIconsEx, [&] { return Manager->GetLargeIcons(); }},
      {&TqxBarCustomizationForm::CBHint1Ex, [&] { return Manager->GetShowHint(); }},
      {&TqxBarCustomizationForm::CBHint2Ex, [&] { return Manager->GetShowShortCutInHint(); }},
  };
  auto clickBox = [](TCheckBox* ABox) { Click(ScreenPoint(ABox, TPoint(6, 8))); };
  TqxBarCustomizationForm* dialog = nullptr;
  for (TqxBarManagerStyle style : {bmsStandard, bmsFlat}) {
    // The options panel depends on the style, so the dialog of the previous pass is closed before
    // the style changes and a new one is opened for it.
    if (dialog != nullptr) {
      Manager->Customizing(false);
      Pump();
    }
    Manager->SetStyle(style);
    dialog = Customize();
    ASSERT_NE(dialog, nullptr);
    ClickTab(dialog, dialog->tsOptions);
    // The options that depend on another are clickable once the one they follow is on.
    for (TCheckBox* box : {dialog->CBMenusShowRecentItemsFirst, dialog->CBHint1Ex})
      if (box->GetParent()->GetVisible() && !box->GetChecked()) clickBox(box);
    for (const Case& c :
         style == bmsStandard ? std::span<const Case>(standard) : std::span<const Case>(enhanced)) {
      TCheckBox* box = dialog->*c.Box;
      SCOPED_TRACE(UTF8Encode(box->GetCaption().empty() ? box->GetName() : box->GetCaption()));
      ASSERT_TRUE(box->GetParent()->GetVisible());
      ASSERT_TRUE(box->GetEnabled());
      // Both values are worked out once, before the first click. For an option that is on, the
      // list is {false, true}: the first click must clear it, the second set it again. Every
      // option is thus left as it was found, and boxes that depend on it are still enabled when
      // their turn comes.
      for (bool checked : {!c.Value(), c.Value()}) {
        clickBox(box);
        EXPECT_EQ(box->GetChecked(), checked);
        EXPECT_EQ(c.Value(), checked);
      }
    }
  }
  // The full-menus option and the shortcut option follow the box they depend on.
  clickBox(dialog->CBMenusShowRecentItemsFirst);
  // The dialog is still the one opened in the bmsFlat pass, and the box was on after the loop, so
  // this single click has switched it off.
  EXPECT_FALSE(Manager->GetMenusShowRecentItemsFirst());
  EXPECT_FALSE(dialog->CBShowFullMenusAfterDelay->GetEnabled());
  EXPECT_TRUE(dialog->CBHint1Ex->GetChecked());
  EXPECT_TRUE(dialog->CBHint2Ex->GetEnabled());
  Click(ScreenPoint(dialog->CBHint1Ex, TPoint(6, 8)));
  EXPECT_FALSE(Manager->GetShowHint());
  EXPECT_FALSE(dialog->CBHint2Ex->GetEnabled());
  EXPECT_TRUE(dialog->CBHint2->GetEnabled()) << "the standard panel's shortcut option stays enabled";
  // The manager's own changes come back to the boxes.
  Manager->SetShowHint(true);
  Manager->SetMenuAnimations(maSlide);
  // Copies the manager's values into the boxes and combos, the reverse of what the clicks did. The
  // new animation, Slide, is entry 3 of the combo, and the shortcut box is enabled again because
  // hints are back on.
  dialog->UpdateOptions();
  EXPECT_TRUE(dialog->CBHint1Ex->GetChecked());
  EXPECT_TRUE(dialog->CBHint2Ex->GetEnabled());
  EXPECT_EQ(dialog->ComboBoxMenuAnimationsEx->GetItemIndex(), 3);
}

TEST_F(BarCustomizationDialogTest, AllCommandsCountsLinksAfterTheDeferredRefresh) {
  Design();
  Open->SetShortCut(ShortCut(u'O', TShiftState{ssCtrl}));
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  TListBox* list = dialog->LAllCommands;
  // This page lists the commands of all categories together, so Cut stands beside those of "File".
  EXPECT_EQ(Rows(list), (std::vector<String>{u"Open", u"Save", u"Print", u"Cut"}));
  // Finds the row by the item object it carries, not by its text. The result -1 means the item has
  // no row, which is different from a listed item with 0 links.
  auto linksOf = [&](TqxBarItem* AItem) {
    for (int i = 0; i < list->GetCount(); ++i)
      if (list->GetItems()->GetObject(i) == AItem) return AItem->GetLinkCount();
    return -1;
  };
  EXPECT_EQ(linksOf(Print), 0);
  // The column holds the widest count text; a new link redraws it after the deferred refresh.
  const int width = dialog->GetAllCommandsLinksCountWidth();
  EXPECT_GT(width, 0);
  Edit->GetItemLinks()->Add(Print);
  Edit->GetItemLinks()->Add(Print);
  MSG queued;
  // The request must be waiting in the dialog's queue, which shows that adding a link does not
  // rebuild the list on the spot. PM_NOREMOVE leaves it there for Pump to deliver.
  EXPECT_TRUE(PeekMessageW(&queued, dialog->GetHandle(), WM_LISTDEFERREDREFRESH, WM_LISTDEFERREDREFRESH, PM_NOREMOVE));
  Pump();
  // Two links were added but no request is left over once the messages have been handled, so the
  // refresh answers for both additions.
  EXPECT_FALSE(PeekMessageW(&queued, dialog->GetHandle(), WM_LISTDEFERREDREFRESH, WM_LISTDEFERREDREFRESH, PM_NOREMOVE));
  EXPECT_EQ(linksOf(Print), 2);
  dialog->PageControl->SetActivePage(dialog->tsCommands);
  Pump();
  auto shot = kx::win::CaptureWindow(list->GetHandle(), true);
  ASSERT_TRUE(shot);
  kx::testing::ExpectMatchesReference(*shot, "bar_customization_all_commands_links", kx::testing::kAntiAliasedText);
  // Only items that publish a shortcut, unless the box is unchecked; no category, no row.
  Print->SetCategory(-1);
  // Print now has category -1. It loses its row although it still has two links and still belongs
  // to the manager.
  dialog->CBShowCommandsWithShortCut->SetChecked(false);
  EXPECT_EQ(Rows(list), (std::vector<String>{u"Open", u"Save", u"Cut"}));
  Manager->Customizing(false);
}

// The program asked to end while a list waited for its refresh: the refresh takes only its own
// requests, and the quit, with its exit code, is left for the program's loop.
TEST_F(BarCustomizationDialogTest, AQuitMetByTheDeferredRefreshIsLeftForTheProgram) {
  Design();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  Edit->GetItemLinks()->Add(Print);
  // PeekMessage can return WM_QUIT even when its filter names another message, so code that drains
  // queued refresh requests may pick up the quit by accident. The test has both waiting at once to
  // bring that about.
  PostQuitMessage(7);
  MSG msg{};
  ASSERT_TRUE(
      PeekMessageW(&msg, dialog->GetHandle(), WM_LISTDEFERREDREFRESH, WM_LISTDEFERREDREFRESH, PM_REMOVE));
  // The refresh is dispatched by hand and not through Pump, so that nothing but its handler has
  // touched the queue when the next line looks for the quit.
  DispatchMessageW(&msg);
  // Taking the quit out here proves that it survived and also keeps it from ending the loops that
  // run afterwards. The exit code 7 must come through unchanged.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  const int row = dialog->LAllCommands->GetItems()->IndexOfObject(Print);
  ASSERT_GE(row, 0);
  EXPECT_EQ(Print->GetLinkCount(), 1);
  Manager->Customizing(false);
}

TEST_F(BarCustomizationDialogTest, ANewGroupIsNamedByTheDesignerAndSelected) {
  Design();
  ListenToTheDesigner();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  // The action creates the group, the designer names and selects it, and the designer's
  // notification makes the dialog select its row. Without ListenToTheDesigner the last link of
  // this chain would be missing.
  dialog->aAddGroup->Execute();
  Pump();
  ASSERT_EQ(Manager->GetGroupCount(), 1);
  TqxBarGroup* group = Manager->GetGroup(0);
  EXPECT_EQ(group->GetName(), u"qxBarGroup7");
  EXPECT_EQ(Designer.Selection, (std::vector<TPersistent*>{group}));
  EXPECT_EQ(Rows(dialog->lbGroups), (std::vector<String>{u"qxBarGroup7"}));
  EXPECT_EQ(dialog->lbGroups->GetItemIndex(), 0);
  EXPECT_TRUE(dialog->aAddGroupItem->GetEnabled());
  // Its entries come and go through the group item actions.
  group->Add(Open);
  group->Add(Cut);
  // The group was filled directly and not through the dialog's actions, so the entries list is
  // asked to rebuild before it is read.
  dialog->RefreshList(dialog->lbGroupItems, nullptr, ccnAdded);
  EXPECT_EQ(Rows(dialog->lbGroupItems), (std::vector<String>{u"Open", u"Cut"}));
  dialog->lbGroupItems->SetSelected(1, true);
  // Selecting a row from code is not a click, so the click handler is called directly to let the
  // dialog take note of the selection before the action runs.
  dialog->lbGroupItemsClick(nullptr);
  dialog->aMoveUpGroupItem->Execute();
  // The group was Open, Cut with row 1 selected. Moving up gives Cut, Open with the selection on
  // row 0, so the delete below removes Cut and leaves Open.
  EXPECT_EQ(group->GetItem(0), Cut);
  EXPECT_TRUE(dialog->lbGroupItems->GetSelected(0)) << "the moved entry stays selected";
  dialog->aDeleteGroupItem->Execute();
  EXPECT_EQ(Rows(dialog->lbGroupItems), (std::vector<String>{u"Open"}));
  Manager->Customizing(false);
}

TEST_F(BarCustomizationDialogTest, TheHiddenKeyTipsPageStartsAtTheOwnerFormsRootHelper) {
  // The bar is made the main menu before the dialog opens, so that the tree is expected to start
  // at this bar's control. Its children are the controls of the two links, Open and Save, each
  // shown by its class name.
  Standard->SetIsMainMenu(true);
  Pump();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  TTreeNodes* nodes = dialog->tvKeyTips->GetItems();
  ASSERT_GT(nodes->GetCount(), 0);
  TTreeNode* root = nodes->GetFirstNode();
  EXPECT_EQ(root->GetText(), Standard->GetControl()->ClassName());
  EXPECT_EQ(root->GetParent(), nullptr);
  ASSERT_EQ(root->GetCount(), 2) << "one node for each of the menu's links";
  EXPECT_EQ(root->GetItem(0)->GetText(), Standard->GetItemLinks()->LinkAt(0)->GetControl()->ClassName());
  Manager->Customizing(false);
}

TEST_F(BarCustomizationDialogTest, EveryPageLooksRightAtRunAndDesignTime) {
  Manager->SetStyle(bmsFlat);
  // Gives the pictured lists a command with a shortcut; the group added below at design time
  // likewise puts a row on the groups page.
  Print->SetShortCut(ShortCut(u'P', TShiftState{ssCtrl}));
  for (bool designing : {false, true}) {
    if (designing) {
      Design();
      ListenToTheDesigner();
    }
    TqxBarCustomizationForm* dialog = Customize();
    ASSERT_NE(dialog, nullptr);
    if (designing) {
      dialog->aAddGroup->Execute();
      Pump();
    }
    TPageControl* pages = dialog->PageControl;
    for (int i = 0; i < pages->GetTabCount(); ++i) {
      TTabSheet* sheet = pages->GetTabPage(i);
      pages->SetActivePage(sheet);
      // The commands page gets a chosen row and a description text, so its picture covers the
      // selected state and the description area too.
      if (sheet == dialog->tsItems) {
        dialog->lbItems->SetItemIndex(1);
        dialog->SetDescription(u"Saves the stream list.");
      }
      Pump();
      // Mode and tab index make the name, so run time yields bar_customization_run_0 to run_2 and
      // design time bar_customization_design_0 to design_4. A page added in the middle shifts the
      // names of those after it.
      std::string name = std::string("bar_customization_") + (designing ? "design_" : "run_") + std::to_string(i);
      SCOPED_TRACE(name);
      auto shot = kx::win::CaptureWindow(dialog->GetHandle());
      ASSERT_TRUE(shot);
      kx::testing::ExpectMatchesReference(*shot, name, kx::testing::kAntiAliasedText);
    }
    Manager->Customizing(false);
    Pump();
  }
}

// A toolbar clicked while customizing is the last selected one and shows its selection; another
// toolbar picked in the dialog's list takes the selection, and the first no longer shows it.
TEST_F(BarCustomizationDialogTest, AToolbarPickedInTheListEndsTheLastSelectionOfTheClickedOne) {
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  auto* standard = static_cast<TCustomqxBarControl*>(Standard->GetControl());
  ASSERT_NE(standard, nullptr);
  const TRect save_rect = Standard->GetItemLinks()->LinkAt(1)->GetItemRect();
  // Two pixels to the right of the last button lies the bar's own surface, not an item, so the
  // click selects the toolbar. The assertion below makes sure this point is still inside the bar.
  const TPoint beside(save_rect.Right + 2, (save_rect.Top + save_rect.Bottom) / 2);
  ASSERT_LT(beside.X, standard->GetClientWidth()) << "room after the last button";
  Click(ScreenPoint(standard, beside));
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  ASSERT_EQ(controller->GetLastSelectedItem(), static_cast<IqxBarSelectableItem*>(Standard));
  ASSERT_TRUE(controller->NeedDefaultSelection(Standard));

  TListBox* bars = dialog->lbBarsList;
  const TRect edit_row = bars->ItemRect(1);
  // 60 pixels in is past the row's check box, so the click selects "Edit" without hiding it. The
  // session test clicks 4 pixels in to hit the box.
  Click(ScreenPoint(bars, TPoint(edit_row.Left + 60, edit_row.Top + 4)));
  EXPECT_TRUE(Edit->GetVisible()) << "a click beside the box does not toggle";
  // Picking a bar in the list clears the controller's last selected item instead of replacing it
  // with "Edit", and that is what stops "Standard" from asking for its selection frame.
  EXPECT_EQ(controller->GetLastSelectedItem(), nullptr);
  EXPECT_FALSE(controller->NeedDefaultSelection(Standard));
}

TEST_F(BarCustomizationDialogTest, ACustomizingSessionByMouseAndKeysEndsUpInTheSavedLayout) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kx_bar_customize_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const String ini_name = UTF8ToString((folder / "layout.ini").string());

  // Customize opens from the toolbars menu a right click on a bar shows; its last entry.
  auto* standard = static_cast<TCustomqxBarControl*>(Standard->GetControl());
  ASSERT_NE(standard, nullptr);
  const TRect open_rect = Standard->GetItemLinks()->LinkAt(0)->GetItemRect();
  kx::win::InjectClick(ScreenPoint(standard, TPoint(open_rect.Left + 4, open_rect.Top + 4)), VK_RBUTTON);
  Pump();
  TCustomqxBarControl* menu = qxBarGetActiveBarControl();
  ASSERT_NE(menu, nullptr);
  TqxBarItemLinks* entries = menu->GetItemLinks();
  TqxBarItemLink* customize = entries->LinkAt(entries->GetCount() - 1);
  ASSERT_EQ(customize->GetCaption(), u"&Customize...");
  const TRect entry = customize->GetItemRect();
  Click(ScreenPoint(menu, TPoint((entry.Left + entry.Right) / 2, (entry.Top + entry.Bottom) / 2)));
  auto* dialog = dynamic_cast<TqxBarCustomizationForm*>(qxBarActiveCustomizationForm());
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Manager->GetIsCustomizing());

  // The Commands page: "Print" of the first category is dragged onto the Standard bar, after "Save".
  ClickTab(dialog, dialog->tsItems);
  ASSERT_EQ(dialog->PageControl->GetActivePage(), dialog->tsItems);
  ASSERT_EQ(dialog->lbItems->GetItems()->GetObject(2), Print);
  const TRect row = dialog->lbItems->ItemRect(2);
  const POINT start = ScreenPoint(dialog->lbItems, TPoint(row.Left + 30, row.Top + 10));
  TqxBarItemLink* save = Standard->GetItemLinks()->LinkAt(1);
  // Two pixels inside the right edge of "Save" is on its far side, so the drop must insert after
  // it and Print becomes link 2.
  const POINT target = ScreenPoint(standard, TPoint(save->GetItemRect().Right - 2, save->GetItemRect().Top + 8));
  kx::win::InjectMouseMove(start);
  Pump();
  customize_window = dialog->GetHandle();
  // The first move goes 20 pixels both ways, far enough to count as a drag and not a click. The
  // next two approach the target from one pixel beside it, so the bar sees a move that ends
  // exactly there before the button is released.
  customize_steps = {[start] { kx::win::InjectMouseMove(POINT{start.x + 20, start.y + 20}); },
                [target] { kx::win::InjectMouseMove(POINT{target.x - 1, target.y}); },
                [target] { kx::win::InjectMouseMove(target); },
                [] { kx::win::InjectMouseButton(VK_LBUTTON, false); }};
  RunCustomizeDrag();
  ASSERT_EQ(Standard->GetItemLinks()->GetCount(), 3);
  EXPECT_EQ(Standard->GetItemLinks()->LinkAt(2)->GetItem(), Print);

  // The Toolbars page: "Standard" is renamed through the name dialog, "Edit" hidden by its box.
  ClickTab(dialog, dialog->tsToolbars);
  TListBox* bars = dialog->lbBarsList;
  const TRect standard_row = bars->ItemRect(0);
  Click(ScreenPoint(bars, TPoint(standard_row.Left + 60, standard_row.Top + 4)));
  ASSERT_TRUE(Standard->GetVisible()) << "a click beside the box does not toggle";
  ASSERT_TRUE(dialog->aRenameToolBar->GetEnabled());
  // The rename dialog is modal, and the click that opens it does not return until it closes. The
  // idle handler runs in that dialog's loop, waits until the form is visible and then types the
  // new name and Return.
  Application->SetOnIdle([](TObject*, bool&) {
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      if (auto* named = dynamic_cast<TqxBarNameEd*>(Screen->GetForm(i)); named != nullptr && named->GetVisible()) {
        // Idle comes up repeatedly while the dialog is open. Removing the handler before typing
        // makes sure the text is entered once.
        Application->SetOnIdle(nullptr);
        named->EName->SelectAll();
        Type(u"Main");
        Press(VK_RETURN);
        return;
      }
  });
  Click(ScreenPoint(dialog->BBarRename, TPoint(20, 10)));
  // If the name dialog did not appear, the handler is still installed; it is removed here so it
  // cannot act on a later form.
  Application->SetOnIdle(nullptr);
  EXPECT_EQ(Standard->GetCaption(), u"Main");
  EXPECT_EQ(bars->GetItems()->Get(0), u"Main");
  const TRect edit_row = bars->ItemRect(1);
  // Four pixels from the left edge is on the row's check box, so this click switches the bar's
  // visibility.
  Click(ScreenPoint(bars, TPoint(edit_row.Left + 4, edit_row.Top + edit_row.Height() / 2)));
  EXPECT_FALSE(Edit->GetVisible());

  // Close ends customizing; the layout keeps every change.
  Click(ScreenPoint(dialog->BClose, TPoint(20, 10)));
  EXPECT_FALSE(qxBarIsCustomizationFormActive());
  EXPECT_FALSE(Manager->GetIsCustomizing());
  Manager->SaveToIniFile(ini_name);
  TMemIniFile ini(ini_name);
  // The defaults passed to the reads differ from the expected values: an empty caption, a count of
  // 0, Visible as true. A missing key therefore fails the test and cannot pass for a saved value.
  EXPECT_EQ(ini.ReadString(u"Form1.BarManager1.Bar0", u"Caption", String()), u"Main");
  EXPECT_EQ(ini.ReadInteger(u"Form1.BarManager1.Bar0", u"ItemLinkCount", 0), 3);
  EXPECT_EQ(ini.ReadString(u"Form1.BarManager1.Bar0.ItemLink2", u"ItemName", String()), u"Print");
  EXPECT_EQ(ini.ReadString(u"Form1.BarManager1.Bar1", u"Caption", String()), u"Edit");
  EXPECT_FALSE(ini.ReadBool(u"Form1.BarManager1.Bar1", u"Visible", true));
  std::filesystem::remove_all(folder);
}

// At design time a command dragged from the commands list onto another row of the categories list
// moves to that category. Over the list's empty part, or away from the list, the command's own
// category row shows again.
TEST_F(BarCustomizationDialogTest, ACommandDroppedOnACategoryRowMovesThere) {
  Design();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  ClickTab(dialog, dialog->tsItems);
  TListBox* categories = dialog->lbCategories;
  ASSERT_EQ(Rows(categories), (std::vector<String>{u"File", u"Edit"}));
  ASSERT_EQ(categories->GetItemIndex(), 0);
  ASSERT_EQ(dialog->lbItems->GetItems()->GetObject(2), Print);
  const TRect row = dialog->lbItems->ItemRect(2);
  const POINT start = ScreenPoint(dialog->lbItems, TPoint(row.Left + 30, row.Top + 10));
  const TRect edit_row = categories->ItemRect(1);
  const POINT on_edit = ScreenPoint(categories, TPoint(edit_row.Left + 20, (edit_row.Top + edit_row.Bottom) / 2));
  const TRect list_client = categories->GetClientRect();
  // The drag needs a point that is inside the list but on no row. If the rows ever fill the list,
  // below_rows would fall on a category and the test would check something else.
  ASSERT_GT(list_client.Bottom - 4, edit_row.Bottom) << "the list has room below its rows";
  const POINT below_rows = ScreenPoint(categories, TPoint(20, list_client.Bottom - 4));
  const TRect open_rect = Standard->GetItemLinks()->LinkAt(0)->GetItemRect();
  const POINT on_bar = ScreenPoint(Standard->GetControl(), TPoint((open_rect.Left + open_rect.Right) / 2,
                                                                  (open_rect.Top + open_rect.Bottom) / 2));
  TqxBarDragInfo* info = Manager->GetDragInfo();
  std::vector<std::pair<TqxBarDraggingState, int>> seen;
  // Each step calls this before it makes its own move, so an entry holds what the previous move
  // led to: the drag state and the row the categories list shows.
  auto note = [&] { seen.emplace_back(info->GetDraggingState(), categories->GetItemIndex()); };
  kx::win::InjectMouseMove(start);
  Pump();
  customize_window = dialog->GetHandle();
  // The route is onto "Edit", below the rows, onto "Edit" again, onto the bar, and back onto
  // "Edit", where the button is released. The first move starts the drag and is not recorded, nor
  // is the last one, whose effect shows in the command's category.
  customize_steps = {[start] { kx::win::InjectMouseMove(POINT{start.x + 20, start.y + 20}); },
                     [on_edit] { kx::win::InjectMouseMove(on_edit); },
                     [&, below_rows] { note(); kx::win::InjectMouseMove(below_rows); },
                     [&, on_edit] { note(); kx::win::InjectMouseMove(on_edit); },
                     [&, on_bar] { note(); kx::win::InjectMouseMove(on_bar); },
                     [&, on_edit] { note(); kx::win::InjectMouseMove(on_edit); },
                     [] { kx::win::InjectMouseButton(VK_LBUTTON, false); }};
  RunCustomizeDrag();
  // Over "Edit" its row 1 is shown; below the rows and over the bar the list falls back to row 0,
  // the command's own category "File". The bar would take a copy, hence dsCopy, but leaving it
  // again must undo that choice.
  const std::vector<std::pair<TqxBarDraggingState, int>> expected{
      {dsCategory, 1}, {dsNoDrop, 0}, {dsCategory, 1}, {dsCopy, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Print->GetCategory(), 1);
  EXPECT_EQ(Open->GetCategory(), 0);
  // The dialog shows the command's new category with it.
  EXPECT_EQ(categories->GetItemIndex(), 1);
  std::vector<TObject*> commands;
  for (int i = 0; i < dialog->lbItems->GetCount(); ++i) commands.push_back(dialog->lbItems->GetItems()->GetObject(i));
  // The list has switched to "Edit", and the moved command stands after the one that was already
  // there.
  EXPECT_EQ(commands, (std::vector<TObject*>{Cut, Print}));
  EXPECT_EQ(Standard->GetItemLinks()->GetCount(), 2) << "no bar took the command";
  EXPECT_EQ(Edit->GetItemLinks()->GetCount(), 1);
}

// A button that draws its own commands row: a lime fill.
class TLimeRowButton : public TqxBarButton {
  KX_CLASS(TLimeRowButton, TqxBarButton)
  using TqxBarButton::TqxBarButton;
  // Fills the whole rectangle it is handed and ignores the other arguments, so a lime pixel at any
  // spot of the row shows that the item did the drawing.
  void DrawCustomizationRow(TCanvas* ACanvas, const TRect& ARect, bool, TqxBarCustomizationFormPainter*) override {
    ACanvas->GetBrush()->SetColor(clLime);
    ACanvas->FillRect(ARect);
  }
};
KX_CLASS_INFO(TLimeRowButton) {}

// The mask drops the top byte, which holds no colour. Lime has just its green byte set, so the
// test does not depend on the order of red and blue.
bool is_lime(std::uint32_t APixel) { return (APixel & 0xFFFFFF) == 0x00FF00; }

// The pixels of a row that differ between two pictures of a list.
int differing_pixels(const kx::gdi::Surface& A, const kx::gdi::Surface& B, const TRect& ARow) {
  int count = 0;
  // The row is clipped to picture A and the same points are read from B, so B must be at least as
  // large. Rows scrolled partly out of view count with their visible part.
  for (int y = std::max(ARow.Top, 0); y < std::min(ARow.Bottom, A.Height()); ++y)
    for (int x = std::max(ARow.Left, 0); x < std::min(ARow.Right, A.Width()); ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y)) ++count;
  return count;
}

TEST_F(BarCustomizationDialogTest, ACommandsRowIsDrawnByItsItem) {
  auto* lime = NewObject<TLimeRowButton>(Form);
  lime->SetName(u"Lime");
  lime->SetCaption(u"Lime");
  lime->SetCategory(0);
  lime->SetBarManager(Manager);
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  dialog->PageControl->SetActivePage(dialog->tsItems);
  Pump();
  TListBox* list = dialog->lbItems;
  ASSERT_EQ(Rows(list).back(), u"Lime");
  auto shot = kx::win::CaptureWindow(list->GetHandle(), true);
  ASSERT_TRUE(shot);
  // The lime button was added last to category 0 and has the last row. Row 0 is the control:
  // without it, a list that was lime all over would pass too.
  const TRect own = list->ItemRect(list->GetCount() - 1), other = list->ItemRect(0);
  EXPECT_TRUE(is_lime(shot->Pixel(own.Left + 2, own.Top + 2)));
  EXPECT_TRUE(is_lime(shot->Pixel(own.Right - 20, own.Top + 11)));
  EXPECT_FALSE(is_lime(shot->Pixel(other.Right - 20, other.Top + 11)));
  Manager->Customizing(false);
}

// At design time a right click on a category opens the categories menu with its own loop; its add
// and delete entries show their glyphs.
TEST_F(BarCustomizationDialogTest, TheCategoriesMenuShowsTheAddAndDeleteGlyphs) {
  Design();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  ClickTab(dialog, dialog->tsItems);
  TListBox* list = dialog->lbCategories;
  const TRect row = list->ItemRect(0);
  kx::win::InjectMouseMove(ScreenPoint(list, TPoint(row.Left + 10, (row.Top + row.Bottom) / 2)));
  Pump();
  std::unique_ptr<kx::gdi::Surface> shot;
  std::vector<TRect> rows;
  customize_window = dialog->GetHandle();
  // Runs inside the menu's loop and captures by reference, which holds because the loop ends
  // within Pump below while these locals still exist. The picture and the row rectangles are taken
  // here since the menu is gone after Esc.
  customize_steps = {[&] {
    // The menu's loop runs: what it shows is taken, and Esc closes it.
    if (TCustomqxBarControl* menu = dialog->CategoriesPopupMenu->GetSubMenuControl()) {
      shot = kx::win::CaptureWindow(menu->GetHandle());
      TqxBarItemLinks* links = dialog->CategoriesPopupMenu->GetItemLinks();
      for (int i = 0; i < links->GetCount(); ++i) rows.push_back(links->LinkAt(i)->GetItemRect());
    }
    // Sent whether or not the menu was found; a menu that did not open shows up later as a missing
    // picture.
    Press(VK_ESCAPE);
  }};
  // The hook is installed by hand because the menu needs a press and release of the right button,
  // while RunCustomizeDrag presses the left one.
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_customize_step, nullptr, GetCurrentThreadId());
  kx::win::InjectMouseButton(VK_RBUTTON, true);
  kx::win::InjectMouseButton(VK_RBUTTON, false);
  Pump();
  UnhookWindowsHookEx(hook);
  customize_window = nullptr;
  EXPECT_TRUE(customize_steps.empty()) << "the menu's loop ran";
  EXPECT_EQ(dialog->CategoriesPopupMenu->GetSubMenuControl(), nullptr) << "Esc closed it";
  ASSERT_TRUE(shot);
  ASSERT_EQ(rows.size(), 6u);
  kx::testing::SaveTestPicture(*shot, "bar_customization_categories_menu");
  // Whether a row's glyph strip (a square of the row's height at its left) holds the colour.
  auto glyphHas = [&](const TRect& ARow, std::uint32_t AColour) {
    // The strip is as wide as the row is high: a row 22 pixels high is searched over its first 22
    // columns, which keeps the caption text out of the search. One matching pixel is enough.
    for (int y = ARow.Top; y < ARow.Bottom; ++y)
      for (int x = ARow.Left; x < ARow.Left + ARow.Height(); ++x)
        if ((shot->Pixel(x, y) & 0xFFFFFF) == AColour) return true;
    return false;
  };
  EXPECT_TRUE(glyphHas(rows[0], 0x008000)) << "Add: a green plus";
  EXPECT_TRUE(glyphHas(rows[5], 0x800000)) << "Delete: a maroon cross";
  EXPECT_FALSE(glyphHas(rows[2], 0x008000) || glyphHas(rows[2], 0x800000)) << "Rename has none";
  Manager->Customizing(false);
}

// At design time the commands list answers Ctrl+Down and Del right after a click, though nobody
// tells the dialog that the designer took the clicked command.
TEST_F(BarCustomizationDialogTest, TheCommandKeysWorkAtDesignTimeRightAfterAClick) {
  Design();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  ClickTab(dialog, dialog->tsItems);
  TListBox* list = dialog->lbItems;
  ASSERT_EQ(Rows(list), (std::vector<String>{u"Open", u"Save", u"Print"}));
  auto clickRow = [&](int ARow) {
    const TRect r = list->ItemRect(ARow);
    Click(ScreenPoint(list, TPoint(r.Left + 30, (r.Top + r.Bottom) / 2)));
  };
  clickRow(0);
  // ListenToTheDesigner is deliberately absent from this test: the designer has the new selection,
  // but the dialog gets no notification and must still answer the keys that follow.
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{Open});
  kx::win::InjectKey(VK_CONTROL, true);
  Press(VK_DOWN);
  kx::win::InjectKey(VK_CONTROL, false);
  Pump();
  // Ctrl+Down moved Open from row 0 to row 1. The selection has to go along with it, or a second
  // key press would act on another command.
  EXPECT_EQ(Rows(list), (std::vector<String>{u"Save", u"Open", u"Print"}));
  EXPECT_TRUE(list->GetSelected(1)) << "the moved command stays selected";
  const int items = Manager->GetItemCount();
  clickRow(2);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{Print});
  Press(VK_DELETE);
  Pump();
  EXPECT_EQ(Rows(list), (std::vector<String>{u"Save", u"Open"}));
  EXPECT_EQ(Manager->GetItemCount(), items - 1);
  // Del has freed the button itself, not just removed its row, as the item count shows.
  Print = nullptr;
  Manager->Customizing(false);
}

// At design time the categories and commands menus, each with its own loop, do what their entries
// say when one is chosen by mouse, also where the entry asks first.
TEST_F(BarCustomizationDialogTest, TheCategoriesAndCommandsMenusDoWhatTheirEntriesSay) {
  Design();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  ClickTab(dialog, dialog->tsItems);
  // A right click on the row of AList, then a click on the entry of AMenu at AEntry in its loop.
  auto choose = [&](TListBox* AList, int ARow, TqxBarPopupMenu* AMenu, int AEntry) {
    const TRect row = AList->ItemRect(ARow);
    kx::win::InjectMouseMove(ScreenPoint(AList, TPoint(row.Left + 30, (row.Top + row.Bottom) / 2)));
    Pump();
    // Set by the step once the menu is there, since an empty queue would not tell apart a step
    // that ran from one that was dropped.
    bool shown = false;
    customize_window = dialog->GetHandle();
    // The commands menu opens on the release: the step waits for the menu's loop.
    std::function<void()> step = [&] {
      TCustomqxBarControl* menu = AMenu->GetSubMenuControl();
      if (menu == nullptr) {
        // No menu yet: the step puts itself back and waits for the next tick. The press and the
        // release of the right button each bring one, so a menu that opens on the release is found
        // on the second try.
        customize_steps.insert(customize_steps.begin(), step);
        return;
      }
      shown = true;
      const TRect r = AMenu->GetItemLinks()->LinkAt(AEntry)->GetItemRect();
      const POINT at = ScreenPoint(menu, TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
      kx::win::InjectMouseMove(at);
      kx::win::InjectMouseButton(VK_LBUTTON, true);
      kx::win::InjectMouseButton(VK_LBUTTON, false);
    };
    customize_steps = {step};
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_customize_step, nullptr, GetCurrentThreadId());
    kx::win::InjectMouseButton(VK_RBUTTON, true);
    kx::win::InjectMouseButton(VK_RBUTTON, false);
    Pump();
    UnhookWindowsHookEx(hook);
    customize_window = nullptr;
    // A step left over here refers to locals of this call and would be left with dangling
    // references if it stayed in the queue after the return.
    customize_steps.clear();
    Pump();
    EXPECT_TRUE(shown) << "the menu's loop ran";
    EXPECT_EQ(AMenu->GetSubMenuControl(), nullptr);
  };
  // Commands: "Move Down" (entry 4) and "Delete" (entry 1).
  choose(dialog->lbItems, 0, dialog->CommandsPopupMenu, 4);
  // Move Down took Open from row 0 to row 1, and Print is still on row 2, the row the next call
  // deletes.
  EXPECT_EQ(Rows(dialog->lbItems), (std::vector<String>{u"Save", u"Open", u"Print"}));
  choose(dialog->lbItems, 2, dialog->CommandsPopupMenu, 1);
  EXPECT_EQ(Rows(dialog->lbItems), (std::vector<String>{u"Save", u"Open"}));
  EXPECT_EQ(Manager->GetItemCount(), 3);
  Print = nullptr;
  // Categories: "Delete" (entry 5) asks first; Cancel keeps the category, OK deletes it.
  for (int answer : {IDCANCEL, IDOK}) {
    // The answer is prepared before the click, because the message box is asked and answered
    // inside choose. The two logged boxes below show that the question came up both times.
    detail::message_box_answers() = {answer};
    choose(dialog->lbCategories, 1, dialog->CategoriesPopupMenu, 5);
  }
  EXPECT_EQ(detail::message_box_log().size(), 2u);
  EXPECT_EQ(Rows(dialog->lbCategories), std::vector<String>{u"File"});
  EXPECT_EQ(Manager->GetCategories()->GetCount(), 1);
  // Three items were left after Print was deleted. Deleting "Edit" takes Cut with it, which leaves
  // Open and Save.
  EXPECT_EQ(Manager->GetItemCount(), 2) << "the category's command went with it";
  Cut = nullptr;
  Manager->Customizing(false);
}

TEST_F(BarCustomizationDialogTest, DeletingAnItemDropsItsRowsBeforeTheDeferredRefresh) {
  Design();
  TqxBarGroup* group = Manager->CreateGroup();
  group->Add(Open);
  group->Add(Save);
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  dialog->lbGroups->SetItemIndex(0);
  dialog->RefreshList(dialog->lbGroupItems, nullptr, ccnAdded);
  ASSERT_EQ(Rows(dialog->lbGroupItems), (std::vector<String>{u"Open", u"Save"}));
  ASSERT_EQ(Rows(dialog->lbItems), (std::vector<String>{u"Open", u"Save", u"Print"}));
  // The row that is about to vanish is made both the selected and the current one, the hardest
  // case for code that looks at the selection after the item is gone.
  dialog->lbItems->SetSelected(1, true);
  dialog->lbItems->SetItemIndex(1);
  TObject::Free(Save);
  Save = nullptr;
  MSG queued;
  // The rebuild is still waiting in the queue, so the lists checked below were corrected at the
  // moment of the deletion. The rows carry item pointers, and one left until the refresh would
  // point to freed memory.
  ASSERT_TRUE(PeekMessageW(&queued, dialog->GetHandle(), WM_LISTDEFERREDREFRESH, WM_LISTDEFERREDREFRESH, PM_NOREMOVE));
  EXPECT_EQ(Rows(dialog->lbItems), (std::vector<String>{u"Open", u"Print"}));
  EXPECT_EQ(Rows(dialog->LAllCommands), (std::vector<String>{u"Open", u"Print", u"Cut"}));
  EXPECT_EQ(Rows(dialog->lbGroupItems), (std::vector<String>{u"Open"}));
  // What runs before the rebuild sees only live items.
  dialog->SyncListWithDesigner(dialog->lbItems);
  // Along with the call above, this reads the items behind the rows while the refresh is still
  // pending; only after that does Pump deliver it.
  dialog->UpdateCommandActions();
  Pump();
  EXPECT_EQ(Rows(dialog->lbItems), (std::vector<String>{u"Open", u"Print"}));
  Manager->Customizing(false);
}

TEST_F(BarCustomizationDialogTest, DelInAllCommandsDeletesOnlyWhatTheDesignerLetsGo) {
  Design();
  Designer.Undeletable = Save;
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  TListBox* list = dialog->LAllCommands;
  // Clears every row before selecting the given ones, so each call sets the exact selection,
  // whatever the call before it left.
  auto select = [&](std::initializer_list<TqxBarItem*> AItems) {
    for (int i = 0; i < list->GetCount(); ++i) list->SetSelected(i, false);
    for (TqxBarItem* item : AItems) list->SetSelected(list->GetItems()->IndexOfObject(item), true);
  };
  WORD key = VK_DELETE;
  select({Print, Save});
  dialog->LAllCommandsKeyDown(nullptr, key, TShiftState{});
  // It is all or nothing: with Save locked by the designer, Print stays as well although it could
  // have been deleted. Selected alone, Print goes.
  EXPECT_EQ(Rows(list), (std::vector<String>{u"Open", u"Save", u"Print", u"Cut"}));
  EXPECT_EQ(Manager->GetItemCount(), 4);
  select({Print});
  dialog->LAllCommandsKeyDown(nullptr, key, TShiftState{});
  EXPECT_EQ(Rows(list), (std::vector<String>{u"Open", u"Save", u"Cut"}));
  EXPECT_EQ(Manager->GetItemCount(), 3);
  Print = nullptr;
  Manager->Customizing(false);
}

TEST_F(BarCustomizationDialogTest, AllCommandsColumnsScrollSidewaysAsOne) {
  Design();
  // The long caption makes the rows wider than the list; without it there would be nothing to
  // scroll. The shortcut adds text to another column, so a column that stayed behind would show.
  Open->SetCaption(u"Open a stream list from a file somewhere on one of the disks");
  Open->SetShortCut(ShortCut(u'O', TShiftState{ssCtrl}));
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  dialog->PageControl->SetActivePage(dialog->tsCommands);
  Pump();
  TListBox* list = dialog->LAllCommands;
  auto before = kx::win::CaptureWindow(list->GetHandle(), true);
  ASSERT_TRUE(before);
  SendMessageW(list->GetHandle(), WM_HSCROLL, SB_PAGERIGHT, 0);
  Pump();
  // After scrolling, the rows begin left of the client area. A left edge of -50, for instance,
  // means an offset of 50 pixels.
  const int offset = -list->ItemRect(0).Left;
  ASSERT_GT(offset, 20) << "the list must scroll";
  auto after = kx::win::CaptureWindow(list->GetHandle(), true);
  ASSERT_TRUE(after);
  int wrong = 0;
  // A pixel at x after scrolling must equal the one at x + offset before. The columns newly
  // scrolled into view have no counterpart in the first picture, so the loop stops before them.
  for (int y = 0; y < after->Height(); ++y)
    for (int x = 0; x + offset < after->Width(); ++x)
      if (after->Pixel(x, y) != before->Pixel(x + offset, y)) ++wrong;
  EXPECT_EQ(wrong, 0);
  Manager->Customizing(false);
}

// The commands list over the test visual styles, for the visual-style list painter.
class BarThemedCustomizationDialogTest : public BarCustomizationDialogTest {
protected:
  void SetUp() override {
    // The styles go in before the base class creates the manager and its windows, and come out
    // after those are taken down.
    FakeBarTheme::Install();
    BarCustomizationDialogTest::SetUp();
  }
  void TearDown() override {
    BarCustomizationDialogTest::TearDown();
    FakeBarTheme::Uninstall();
  }
};

// The focused row shows its focus rectangle (once: a second one would invert it away), whatever
// list painter draws the rows; the list's losing the focus takes it away.
TEST_F(BarThemedCustomizationDialogTest, TheFocusedCommandsRowShowsItsFocusRectangle) {
  struct Case {
    TqxBarManagerStyle Style;
    TqxBarCustomizationFormPainterClass Painter;
  };
  for (const Case& c : {Case{bmsStandard, TqxBarCustomizationFormStandardPainter::StaticClass()},
                        Case{bmsXP, TqxBarCustomizationFormXPPainter::StaticClass()}}) {
    Manager->SetStyle(c.Style);
    TqxBarCustomizationForm* dialog = Customize();
    ASSERT_NE(dialog, nullptr);
    // Without this check a style that fell back to the standard painter would let the test pass
    // without covering the themed one.
    ASSERT_EQ(dialog->GetPainterClass(), c.Painter);
    dialog->PageControl->SetActivePage(dialog->tsItems);
    TListBox* list = dialog->lbItems;
    list->SetItemIndex(1);
    SetFocus(list->GetHandle());
    Pump();
    auto focused = kx::win::CaptureWindow(list->GetHandle(), true);
    ASSERT_TRUE(focused);
    // The focus moves to another list while row 1 stays the current row, so what changes in that
    // row is the focus cue.
    SetFocus(dialog->lbCategories->GetHandle());
    Pump();
    auto unfocused = kx::win::CaptureWindow(list->GetHandle(), true);
    ASSERT_TRUE(unfocused);
    const int cue = differing_pixels(*focused, *unfocused, list->ItemRect(1));
    // For a row 150 pixels wide, more than 100 pixels must differ. A dotted frame along the top
    // and bottom edges gives that many; a frame drawn twice would invert itself away and leave
    // about none.
    EXPECT_GT(cue, 2 * list->ItemRect(1).Width() / 3) << static_cast<int>(c.Style);
    EXPECT_EQ(differing_pixels(*focused, *unfocused, list->ItemRect(0)), 0);
    Manager->Customizing(false);
    Pump();
  }
}

// At design time the groups page works by keys alone: Ins adds a group or, through the add-items
// dialog, entries; Ctrl+Up and Ctrl+Down move the selection; Del deletes; keys whose action has
// nothing to act on change nothing.
TEST_F(BarCustomizationDialogTest, TheGroupsPageWorksByKeys) {
  Design();
  ListenToTheDesigner();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  ClickTab(dialog, dialog->tsGroups);
  auto ctrl = [](UINT AKey) {
    kx::win::InjectKey(VK_CONTROL, true);
    Press(AKey);
    kx::win::InjectKey(VK_CONTROL, false);
    Pump();
  };
  auto press = [](UINT AKey) {
    Press(AKey);
    Pump();
  };
  TListBox* groups = dialog->lbGroups;
  // The list is still empty, so the click hits no row and merely gives it the keyboard focus that
  // the keys below depend on.
  Click(ScreenPoint(groups, TPoint(20, 40)));
  ASSERT_EQ(GetFocus(), groups->GetHandle());
  press(VK_INSERT);
  press(VK_INSERT);
  EXPECT_EQ(Rows(groups), (std::vector<String>{u"qxBarGroup7", u"qxBarGroup8"}));
  EXPECT_EQ(SelectedRows(groups), std::vector<int>{1});
  ctrl(VK_UP);
  // The first Ctrl+Up brought the group to the top; the second has nowhere to go and must leave
  // order and selection as they are.
  ctrl(VK_UP);
  EXPECT_EQ(Rows(groups), (std::vector<String>{u"qxBarGroup8", u"qxBarGroup7"}));
  EXPECT_EQ(SelectedRows(groups), std::vector<int>{0});
  press(VK_DOWN);
  // A plain Down selects without moving. Row 1 is qxBarGroup7 by now, so that is the group Del
  // removes.
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{Manager->GetGroup(1)});
  press(VK_DELETE);
  EXPECT_EQ(Rows(groups), std::vector<String>{u"qxBarGroup8"});
  ASSERT_EQ(Manager->GetGroupCount(), 1);
  TqxBarGroup* group = Manager->GetGroup(0);

  // The entries: Ins opens the add-items dialog, where two commands are chosen.
  TListBox* entries = dialog->lbGroupItems;
  // Selecting the group comes first, because the entries list shows the entries of the selected
  // group. The second click moves the focus there.
  Click(ScreenPoint(groups, TPoint(20, groups->ItemRect(0).Top + 3)));
  Click(ScreenPoint(entries, TPoint(20, 40)));
  ASSERT_EQ(GetFocus(), entries->GetHandle());
  int step = 0;
  // Ins opens a modal dialog, and press does not return before it closes. The handler therefore
  // works from that dialog's idle time: the first call that finds the form visible chooses the
  // rows, the next one confirms with Return.
  Application->SetOnIdle([&](TObject*, bool&) {
    TfrmAddGroupItems* add = nullptr;
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      if (auto* form = dynamic_cast<TfrmAddGroupItems*>(Screen->GetForm(i));
          form != nullptr && form->GetVisible())
        add = form;
    // Idle can come before the form is visible; the step counter must not advance then, or Return
    // would be sent before anything was chosen.
    if (add == nullptr) return;
    if (step++ > 0) {
      Press(VK_RETURN);
      return;
    }
    // Rows: "File", then its commands Open, Save, Print.
    for (int row : {1, 2}) {
      const TRect r = add->lbGroupItems->ItemRect(row);
      // Ctrl is held so that the second click adds its row to the selection instead of replacing
      // the first.
      kx::win::InjectKey(VK_CONTROL, true);
      kx::win::InjectClick(ScreenPoint(add->lbGroupItems, TPoint(r.Left + 20, (r.Top + r.Bottom) / 2)));
      kx::win::InjectKey(VK_CONTROL, false);
    }
  });
  press(VK_INSERT);
  Application->SetOnIdle(nullptr);
  EXPECT_EQ(Rows(entries), (std::vector<String>{u"Open", u"Save"}));
  EXPECT_EQ(SelectedRows(entries), (std::vector<int>{0, 1})) << "the added entries are selected";
  // Both added entries are selected at this point. The plain click reduces the selection to Save,
  // so that the move and the delete below act on one entry.
  Click(ScreenPoint(entries, TPoint(20, entries->ItemRect(1).Top + 3)));
  ctrl(VK_UP);
  EXPECT_EQ(group->GetItem(0), Save);
  EXPECT_EQ(SelectedRows(entries), std::vector<int>{0});
  press(VK_DELETE);
  EXPECT_EQ(Rows(entries), std::vector<String>{u"Open"});
  EXPECT_EQ(group->GetCount(), 1);
  // Nothing selected: Del and the moves have nothing to do.
  press(VK_DELETE);
  ctrl(VK_UP);
  ctrl(VK_DOWN);
  EXPECT_EQ(Rows(entries), std::vector<String>{u"Open"});
  // All four commands still exist: Del on this list takes an entry out of the group and leaves the
  // command itself in the manager.
  EXPECT_EQ(Manager->GetItemCount(), 4);
  Manager->Customizing(false);
}

// At design time the "... modify" button drops the categories menu down under itself; customizing
// ended while that menu is open frees the dialog, its button and its menus without reading them
// again.
TEST_F(BarCustomizationDialogTest, CustomizingEndedWithTheModifyMenuOpenFreesTheDialogCleanly) {
  Design();
  TqxBarCustomizationForm* dialog = Customize();
  ASSERT_NE(dialog, nullptr);
  ClickTab(dialog, dialog->tsItems);
  // The button is looked for among the dialog's components by the menu it drops down.
  TCheckableButton* button = nullptr;
  for (int i = 0; i < dialog->GetComponentCount(); ++i)
    if (auto* b = dynamic_cast<TCheckableButton*>(dialog->GetComponent(i));
        b && b->GetDropDownMenu() == dialog->CategoriesPopupMenu)
      button = b;
  ASSERT_NE(button, nullptr);
  Click(ScreenPoint(button, TPoint(button->GetWidth() / 2, button->GetHeight() / 2)));
  ASSERT_TRUE(button->GetDown());
  // The click has returned with the menu still open, so customizing can be ended from here, in the
  // middle of the menu's life, without a step in the hook.
  ASSERT_TRUE(dialog->CategoriesPopupMenu->GetPopupMenuVisible());
  Manager->Customizing(false);
  Pump();
  EXPECT_FALSE(qxBarIsCustomizationFormActive());
  // No bar control may remain active, since the open menu belonged to the dialog that has just
  // been freed. The unchanged category count shows that no menu entry was carried out on the way.
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  EXPECT_EQ(Manager->GetCategories()->GetCount(), 2);
}

} // namespace
