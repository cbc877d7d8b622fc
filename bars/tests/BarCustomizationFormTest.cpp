// The customization dialog's base: opening and closing with customizing mode, the frame, the rest
// of the application made inactive, and the toolbars, categories and commands lists with their
// operations.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BarTestDesigner.h"
#include "BarTestSupport.h"
#include "bars/qxBar.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationDialog.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarCustomizingPopup.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarNameDialog.h"
#include "bars/qxBarRunTimeSelectionController.h"
#include "bars/qxBars.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/input.h"
#include "platform/win/sound.h"
#include "platform/win/winuser.h"

namespace {

class TEventCounter : public TObject {
public:
  void Fire(TObject*) { ++Count; }
  int Count = 0;
};

std::vector<std::u16string> Rows(TCustomListBox* AList) {
  std::vector<std::u16string> rows;
  for (int i = 0; i < AList->GetCount(); ++i) rows.push_back(AList->GetItems()->Get(i));
  return rows;
}

std::vector<int> SelectedRows(TCustomListBox* AList) {
  std::vector<int> rows;
  for (int i = 0; i < AList->GetCount(); ++i)
    if (AList->GetSelected(i)) rows.push_back(i);
  return rows;
}

void Select(TCustomListBox* AList, std::initializer_list<int> ARows) {
  for (int i = 0; i < AList->GetCount(); ++i) AList->SetSelected(i, false);
  for (int row : ARows) AList->SetSelected(row, true);
  if (ARows.size() > 0) AList->SetItemIndex(*ARows.begin());
  AList->Perform(WM_LISTUPDATEACTIONS, 0, 0);
}

// The steps of a drag: each one runs once the drag's loop has taken the input before it.
constexpr UINT kListDragTick = WM_APP + 41;
std::vector<std::function<void()>> list_drag_steps;
HWND list_drag_capture = nullptr;
bool list_drag_started = false;

LRESULT run_list_drag_step(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  if (ACode == HC_ACTION && AWParam == PM_REMOVE && list_drag_capture != nullptr && GetCapture() == list_drag_capture) {
    // Moves merge in the queue: the drag's first message of any kind starts the steps.
    if ((msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) || !list_drag_started) {
      list_drag_started = true;
      PostMessageW(list_drag_capture, kListDragTick, 0, 0);
    } else if (msg->message == kListDragTick && !list_drag_steps.empty()) {
      const std::function<void()> step = list_drag_steps.front();
      list_drag_steps.erase(list_drag_steps.begin());
      step();
    }
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

class BarCustomizationFormTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    detail::message_box_log().clear();
    detail::message_box_answers().clear();
    Form->SetBounds(100, 100, 600, 400);
    Manager = NewObject<TqxBarManager>(Form);
    Form->Show();
    Pump();
    qxBarCustomizationFormClass = TqxBarCustomizationForm::StaticClass();
  }
  void TearDown() override {
    if (Manager != nullptr && qxBarIsCustomizationFormActive()) Manager->Customizing(false);
    qxBarCustomizationFormClass = nullptr;
    if (Manager != nullptr) Manager->SetDesignHelper(nullptr);
    detail::message_box_answers().clear();
    BarsTest::TearDown();
  }
  void Design() {
    Manager->SetDesigning(true, false);
    Manager->SetDesignHelper(&Designer);
  }
  TqxBarCustomizationForm* Open() {
    Manager->Customizing(true);
    Pump();
    return static_cast<TqxBarCustomizationForm*>(qxBarActiveCustomizationForm());
  }
  // A toolbar docked at the top (floating with AFloating) holding one button of the manager's
  // own, which no category lists.
  static TqxBar* NewBar(TqxBarManager* AManager, const String& ACaption, bool AFloating = false) {
    TqxBar* bar = AManager->GetBars()->Add();
    bar->SetCaption(ACaption);
    TqxBarItem* button = AManager->AddButton();
    button->SetCategory(-1);
    button->SetCaption(ACaption + u" button");
    bar->GetItemLinks()->Add(button);
    if (AFloating) {
      bar->SetFloatLeft(700);
      bar->SetFloatTop(600);
    } else {
      bar->SetDockingStyle(dsTop);
    }
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  TqxBar* NewBar(const String& ACaption, bool AFloating = false) { return NewBar(Manager, ACaption, AFloating); }
  // Buttons of the first category captioned A, B, C...
  std::vector<TqxBarItem*> NewCommands(int ACount) {
    std::vector<TqxBarItem*> items;
    for (int i = 0; i < ACount; ++i) {
      TqxBarItem* item = Manager->AddButton();
      item->SetCaption(String(1, static_cast<char16_t>(u'A' + i)));
      items.push_back(item);
    }
    return items;
  }
  std::u16string ItemOrder() const {
    std::u16string order;
    for (int i = 0; i < Manager->GetItemCount(); ++i)
      if (Manager->GetItem(i)->GetCategory() >= 0) order += Manager->GetItem(i)->GetCaption();
    return order;
  }
  static bool Enabled(TWinControl* AControl) { return IsWindowEnabled(AControl->GetHandle()) != FALSE; }

  TqxBarManager* Manager = nullptr;
  TTestDesigner Designer;
};

} // namespace

// --- opening and closing ----------------------------------------------------------------------------------

// A second request while the dialog is open keeps that dialog; its system menu's Close frees it and
// leaves customizing once.
TEST_F(BarCustomizationFormTest, OpensOnceAndItsSystemMenuLeavesCustomizingOnce) {
  TEventCounter shows, hides;
  Manager->SetOnShowCustomizingForm(TNotifyEvent(&shows, &TEventCounter::Fire));
  Manager->SetOnHideCustomizingForm(TNotifyEvent(&hides, &TEventCounter::Fire));
  TqxBarCustomizationForm* form = Open();
  ASSERT_NE(form, nullptr);
  qxBarShowCustomizationForm(Manager, true);
  Manager->Customizing(true);
  Pump();
  EXPECT_EQ(qxBarActiveCustomizationForm(), form);
  int dialogs = 0;
  for (int i = 0; i < Screen->GetFormCount(); ++i) dialogs += Screen->GetForm(i)->ClassType() == form->ClassType();
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(shows.Count, 1);
  EXPECT_TRUE(IsWindowEnabled(form->GetHandle()));

  SendMessageW(form->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_FALSE(qxBarIsCustomizationFormActive());
  EXPECT_FALSE(Manager->GetIsCustomizing());
  EXPECT_EQ(hides.Count, 1);
  EXPECT_EQ(Manager->GetDesignHelper(), nullptr) << "the run-time selection goes with the dialog";
  for (int i = 0; i < Screen->GetFormCount(); ++i)
    EXPECT_NE(Screen->GetForm(i)->ClassType(), TqxBarCustomizationForm::StaticClass());
}

// The dialog hides and shows again with the customized manager's form.
TEST_F(BarCustomizationFormTest, TheDialogFollowsItsFormsVisibility) {
  TqxBarCustomizationForm* form = Open();
  ASSERT_TRUE(IsWindowVisible(form->GetHandle()));
  Form->Hide();
  Pump();
  EXPECT_FALSE(IsWindowVisible(form->GetHandle()));
  Form->Show();
  Pump();
  EXPECT_TRUE(IsWindowVisible(form->GetHandle()));
  EXPECT_EQ(qxBarActiveCustomizationForm(), form);
}

// A manager freed while its dialog is open takes the dialog with it.
TEST_F(BarCustomizationFormTest, AManagerFreedWithItsDialogOpenClosesIt) {
  NewBar(u"Tools");
  NewCommands(2);
  ASSERT_NE(Open(), nullptr);
  Form->Free();
  Form = nullptr;
  Pump();
  EXPECT_FALSE(qxBarIsCustomizationFormActive());
  for (int i = 0; i < Screen->GetFormCount(); ++i)
    EXPECT_NE(Screen->GetForm(i)->ClassType(), TqxBarCustomizationForm::StaticClass());
  Manager = nullptr;
}

// The side borders and the corners size only the height, and the height stays at least the first.
TEST_F(BarCustomizationFormTest, OnlyTheHeightCanChangeAndNotBelowTheFirst) {
  TqxBarCustomizationForm* form = Open();
  RECT r{};
  GetWindowRect(form->GetHandle(), &r);
  const int midY = (r.top + r.bottom) / 2, midX = (r.left + r.right) / 2;
  struct Case {
    const char* Where;
    int X, Y;
    LRESULT Expected;
  } const cases[] = {
      {"left border", r.left + 1, midY, HTCLIENT},         {"right border", r.right - 2, midY, HTCLIENT},
      {"top-left corner", r.left + 1, r.top + 1, HTTOP},   {"top-right corner", r.right - 2, r.top + 1, HTTOP},
      {"bottom-left corner", r.left + 1, r.bottom - 2, HTBOTTOM},
      {"bottom-right corner", r.right - 2, r.bottom - 2, HTBOTTOM},
      {"bottom border", midX, r.bottom - 2, HTBOTTOM},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessageW(form->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(c.X, c.Y)), c.Expected) << c.Where;
  const int first = form->GetHeight();
  form->SetHeight(first - 60);
  EXPECT_EQ(form->GetHeight(), first);
  form->SetHeight(first + 60);
  EXPECT_EQ(form->GetHeight(), first + 60);
}

// While the dialog shows, every form and the floating bars of the other managers are disabled; the
// customized manager's floating bars stay usable, and its form's bars take the mouse all the same.
// Closing enables exactly what it disabled.
TEST_F(BarCustomizationFormTest, DisablesOtherFormsAndFloatingBarsAndEnablesExactlyThose) {
  TqxBar* own = NewBar(u"Own", true);
  auto* other_form = NewObject<TForm>(Application);
  other_form->SetBounds(300, 500, 300, 200);
  TqxBarManager* other = NewObject<TqxBarManager>(other_form);
  other_form->Show();
  TqxBar* foreign = NewBar(other, u"Foreign", true);
  auto* disabled_form = NewObject<TForm>(Application);
  NewObject<TqxBarManager>(disabled_form);
  disabled_form->Show();
  Pump();
  EnableWindow(disabled_form->GetHandle(), FALSE);
  ASSERT_TRUE(own->GetControl() && foreign->GetControl());

  TqxBarCustomizationForm* form = Open();
  EXPECT_TRUE(Enabled(form));
  EXPECT_FALSE(Enabled(Form));
  EXPECT_FALSE(Enabled(other_form));
  EXPECT_FALSE(Enabled(foreign->GetControl()));
  EXPECT_TRUE(Enabled(own->GetControl())) << "the customized bars stay customizable";

  Manager->Customizing(false);
  Pump();
  EXPECT_TRUE(Enabled(Form));
  EXPECT_TRUE(Enabled(other_form));
  EXPECT_TRUE(Enabled(foreign->GetControl()));
  EXPECT_TRUE(Enabled(own->GetControl()));
  EXPECT_FALSE(Enabled(disabled_form)) << "a window disabled before stays so";
}

// The dialog taking the focus leaves the customized form active for its bars: floating bars that
// hide with an inactive form stay.
TEST_F(BarCustomizationFormTest, TheFormStaysActiveForItsBarsWhileTheDialogHasTheFocus) {
  Manager->SetHideFloatingBarsWhenInactive(true);
  TqxBar* floating = NewBar(u"Floating", true);
  ASSERT_TRUE(Manager->GetMainFormActive());
  TqxBarCustomizationForm* form = Open();
  ASSERT_EQ(GetActiveWindow(), form->GetHandle());
  EXPECT_TRUE(Manager->GetMainFormActive());
  EXPECT_TRUE(IsWindowVisible(floating->GetControl()->GetHandle()));
  EXPECT_EQ(GetFocus() == form->GetHandle() || IsChild(form->GetHandle(), GetFocus()), true);
}

// The windows hidden, in order.
std::vector<HWND> hidden_windows;
LRESULT note_hidden_windows(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(ALParam);
  if (ACode == HC_ACTION && message->message == WM_WINDOWPOSCHANGED &&
      (reinterpret_cast<const WINDOWPOS*>(message->lParam)->flags & SWP_HIDEWINDOW) != 0)
    hidden_windows.push_back(message->hwnd);
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

// The dialog taking the activation from the form is a tool window of the form: the floating bars
// do not leave for the while (at design time, where the form does not count as taken over). Another
// form taking it sends them away.
TEST_F(BarCustomizationFormTest, TheDialogTakingTheActivationLeavesTheFloatingBarsInPlace) {
  Manager->SetHideFloatingBarsWhenInactive(true);
  TqxBar* floating = NewBar(u"Floating", true);
  const HWND bar = floating->GetControl()->GetHandle();
  Design();
  hidden_windows.clear();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, note_hidden_windows, nullptr, GetCurrentThreadId());
  TqxBarCustomizationForm* form = Open();
  UnhookWindowsHookEx(hook);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(GetActiveWindow(), form->GetHandle());
  EXPECT_EQ(std::count(hidden_windows.begin(), hidden_windows.end(), bar), 0);
  EXPECT_TRUE(IsWindowVisible(bar));
  auto* other = NewObject<TForm>(Application);
  other->SetBounds(700, 100, 200, 100);
  other->Show();
  Pump();
  EXPECT_FALSE(IsWindowVisible(bar));
}

// --- the lists ------------------------------------------------------------------------------------------

// The selected commands move one place as a block; at the ends they stay where they are.
TEST_F(BarCustomizationFormTest, MovesSelectedCommandsAsABlock) {
  struct Case {
    const char* Name;
    std::initializer_list<int> Rows;
    int Direction;
    std::u16string Order;
  } const cases[] = {
      {"first up", {0}, -1, u"ABCDE"},          {"block with the last down", {3, 4}, 1, u"ABCDE"},
      {"two apart up", {1, 3}, -1, u"BDACE"},   {"two apart down", {1, 3}, 1, u"ACEBD"},
      {"middle block down", {1, 2}, 1, u"ADBCE"},
  };
  Design();
  NewCommands(5);
  TqxBarCustomizationForm* form = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(Rows(form->lbItems), (std::vector<std::u16string>{u"A", u"B", u"C", u"D", u"E"}));
    Select(form->lbItems, c.Rows);
    (c.Direction < 0 ? form->aMoveUpItem : form->aMoveDownItem)->Execute();
    Pump();
    EXPECT_EQ(ItemOrder(), c.Order);
    std::vector<std::u16string> rows;
    for (char16_t ch : c.Order) rows.push_back(std::u16string(1, ch));
    EXPECT_EQ(Rows(form->lbItems), rows) << "the list follows the manager";
    // Back to A..E for the next case.
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < Manager->GetItemCount(); ++j)
        if (Manager->GetItem(j)->GetCaption() == String(1, static_cast<char16_t>(u'A' + i))) Manager->MoveItem(j, i);
    Pump();
  }
  Select(form->lbItems, {0});
  EXPECT_FALSE(form->aMoveUpItem->GetEnabled());
  EXPECT_TRUE(form->aMoveDownItem->GetEnabled());
  Select(form->lbItems, {3, 4});
  EXPECT_FALSE(form->aMoveDownItem->GetEnabled());
  EXPECT_TRUE(form->aMoveUpItem->GetEnabled());
}

// Deleting the last command selects the one before it, in the list and in the run-time selection.
TEST_F(BarCustomizationFormTest, DeletingTheLastRowSelectsTheOneBefore) {
  std::vector<TqxBarItem*> items = NewCommands(3);
  items[1]->SetDescription(u"about B");
  TqxBarCustomizationForm* form = Open();
  auto* selection = dynamic_cast<TqxBarRunTimeSelectionController*>(Manager->GetDesignHelper());
  ASSERT_NE(selection, nullptr);
  form->lbItems->SetItemIndex(2);
  form->SyncSelectionToDesigner(form->lbItems);
  form->aDeleteItem->Execute();
  Pump();
  EXPECT_EQ(Rows(form->lbItems), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(form->lbItems->GetItemIndex(), 1);
  EXPECT_TRUE(selection->IsComponentSelected(items[1]));
  EXPECT_EQ(Manager->GetItemCount(), 2);
  EXPECT_EQ(form->DescriptionLabel->GetCaption(), u"about B") << "the focused command describes itself";
}

// With every row deleted nothing is left to select: the manager itself becomes the selection.
TEST_F(BarCustomizationFormTest, DeletingEveryRowSelectsTheManager) {
  Design();
  NewCommands(3);
  TqxBarCustomizationForm* form = Open();
  Select(form->lbItems, {0, 1, 2});
  ASSERT_TRUE(form->aDeleteItem->GetEnabled());
  Designer.Calls.clear();
  form->aDeleteItem->Execute();
  Pump();
  EXPECT_EQ(form->lbItems->GetCount(), 0);
  EXPECT_EQ(Manager->GetItemCount(), 0);
  ASSERT_FALSE(Designer.Calls.empty());
  EXPECT_EQ(Designer.Calls.back().first, Manager);
  EXPECT_EQ(Designer.Calls.back().second, soExclusive);
}

// A predefined toolbar keeps its name at run time; at design time it may be renamed.
TEST_F(BarCustomizationFormTest, RenamingAPredefinedToolbarOnlyAtDesignTime) {
  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing ? "design time" : "run time");
    if (designing) Design();
    TqxBar* bar = NewBar(u"Standard");
    bar->SetIsPredefined(true);
    TqxBar* custom = NewBar(u"Custom");
    TqxBarCustomizationForm* form = Open();
    Select(form->lbBarsList, {0});
    EXPECT_EQ(form->GetSelectedBar(), bar);
    EXPECT_EQ(form->aRenameToolBar->GetEnabled(), designing);
    Select(form->lbBarsList, {1});
    EXPECT_TRUE(form->aRenameToolBar->GetEnabled());
    Manager->Customizing(false);
    Pump();
    bar->Free();
    custom->Free();
  }
}

// A change of one bar re-texts its row and leaves the selection of a multi-select list alone.
TEST_F(BarCustomizationFormTest, ARefreshForOneObjectKeepsTheSelection) {
  Design();
  NewBar(u"One");
  NewBar(u"Two");
  TqxBar* third = NewBar(u"Three");
  TqxBarCustomizationForm* form = Open();
  ASSERT_TRUE(form->lbBarsList->GetMultiSelect());
  Select(form->lbBarsList, {0, 2});
  third->SetCaption(u"Renamed");
  EXPECT_EQ(Rows(form->lbBarsList), (std::vector<std::u16string>{u"One", u"Two", u"Renamed"}));
  EXPECT_EQ(SelectedRows(form->lbBarsList), (std::vector<int>{0, 2}));
  form->RefreshList(form->lbBarsList, third, ccnChanged);
  EXPECT_EQ(SelectedRows(form->lbBarsList), (std::vector<int>{0, 2}));
}

// Each delete asks first, with OK and Cancel and a warning; Cancel changes nothing.
TEST_F(BarCustomizationFormTest, DeletesAskFirstAndCancelChangesNothing) {
  Design();
  NewBar(u"Tools");
  NewBar(u"Format");
  NewCommands(2);
  Manager->GetCategories()->Add(u"Extra");
  TqxBarCustomizationForm* form = Open();
  const String default_category = Manager->GetCategories()->Get(0);
  struct Case {
    const char* Name;
    std::function<void()> Prepare;
    TAction* Action;
    std::u16string Text;
    std::function<int()> Count;
    int Before, After;
  } const cases[] = {
      {"one toolbar", [&] { Select(form->lbBarsList, {1}); }, form->aDeleteToolBar,
       u"Are you sure you want to delete the 'Format' toolbar?",
       [&] { return Manager->GetBars()->GetCount(); }, 2, 1},
      {"commands", [&] { form->lbCategories->SetItemIndex(0); }, form->aClearItemList,
       u"Are you sure you want to delete all commands in the '" + default_category + u"' category?",
       [&] { return static_cast<int>(ItemOrder().size()); }, 2, 0},
      {"category", [&] { form->lbCategories->SetItemIndex(1); }, nullptr,
       u"Are you sure you want to delete the 'Extra' category?",
       [&] { return Manager->GetCategories()->GetCount(); }, 2, 1},
      {"toolbars",
       [&] {
         if (Manager->GetBars()->GetCount() < 2) NewBar(u"More");
         Select(form->lbBarsList, {0, 1});
       },
       form->aDeleteToolBar, u"Are you sure you want to delete selected toolbars?",
       [&] { return Manager->GetBars()->GetCount(); }, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int answer : {IDCANCEL, IDOK}) {
      c.Prepare();
      detail::message_box_log().clear();
      detail::message_box_answers() = {answer};
      if (c.Action != nullptr)
        c.Action->Execute();
      else
        form->CategoriesDeleteClick(nullptr);
      Pump();
      ASSERT_EQ(detail::message_box_log().size(), 1u);
      EXPECT_EQ(detail::message_box_log()[0].Text, c.Text);
      EXPECT_EQ(detail::message_box_log()[0].Type, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
      EXPECT_EQ(c.Count(), answer == IDOK ? c.After : c.Before);
    }
  }
}

// A click in a row's check box, or Space, shows or hides its bar; a bar that may not be closed beeps
// instead.
TEST_F(BarCustomizationFormTest, CheckBoxTogglesABarOrBeepsForOneThatCannotClose) {
  TqxBar* tools = NewBar(u"Tools");
  TqxBar* fixed = NewBar(u"Fixed");
  fixed->SetAllowClose(false);
  TqxBarCustomizationForm* form = Open();
  auto click_box = [&](int ARow) {
    const TRect r = form->lbBarsList->ItemRect(ARow);
    const TPoint p = form->lbBarsList->ClientToScreen(TPoint(r.Left + 3, r.Top + r.Height() / 2));
    kx::win::InjectClick(POINT{p.X, p.Y});
    Pump();
  };
  const unsigned beeps = kx::win::MessageBeepCount();
  click_box(0);
  EXPECT_FALSE(tools->GetVisible());
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps);
  click_box(1);
  EXPECT_TRUE(fixed->GetVisible());
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1);
  const TRect caption = form->lbBarsList->ItemRect(0);
  const TPoint p = form->lbBarsList->ClientToScreen(TPoint(caption.Left + 40, caption.Top + 3));
  kx::win::InjectClick(POINT{p.X, p.Y});
  Pump();
  EXPECT_FALSE(tools->GetVisible()) << "a single click on the caption only selects";
  form->lbBarsList->SetFocus();
  form->lbBarsList->SetItemIndex(0);
  kx::win::InjectKey(VK_SPACE, true);
  kx::win::InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_TRUE(tools->GetVisible()) << "Space toggles the focused row's bar";
}

// A command dragged from the commands list and dropped on a toolbar gets a link there.
int dialog_activations = 0;
HWND dialog_activated_by = nullptr;
WNDPROC dialog_proc = nullptr;
LRESULT counting_dialog_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_ACTIVATE && LOWORD(AWParam) != WA_INACTIVE) {
    ++dialog_activations;
    dialog_activated_by = reinterpret_cast<HWND>(ALParam);
  }
  return CallWindowProcW(dialog_proc, AWnd, AMsg, AWParam, ALParam);
}

// The customized form, disabled by the dialog, hands an activation on to the dialog.
TEST_F(BarCustomizationFormTest, TheDisabledFormsActivationGoesOnToTheDialog) {
  TqxBarCustomizationForm* form = Open();
  ASSERT_NE(form, nullptr);
  ASSERT_FALSE(Enabled(Form));
  dialog_activations = 0;
  dialog_activated_by = nullptr;
  dialog_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(form->GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&counting_dialog_proc)));
  SendMessageW(Form->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(dialog_activations, 1);
  EXPECT_EQ(dialog_activated_by, Form->GetHandle());
  SetWindowLongPtrW(form->GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialog_proc));
}

// The dialog's own manager does not take the dialog for a form of the application: the dialog's
// activation leaves it alone.
TEST_F(BarCustomizationFormTest, TheDialogsOwnManagerIgnoresTheDialogsActivation) {
  TqxBarCustomizationForm* form = Open();
  ASSERT_NE(form, nullptr);
  TqxBarManager* own = form->BarManager1;
  ASSERT_NE(own, nullptr);
  const bool active = own->GetMainFormActive();
  SendMessageW(form->GetHandle(), WM_ACTIVATE, active ? WA_INACTIVE : WA_ACTIVE, 0);
  EXPECT_EQ(own->GetMainFormActive(), active);
}

// The customized form is disabled, yet a click on one of its toolbars selects the link under it
// and a right click opens the customizing popup there.
TEST_F(BarCustomizationFormTest, TheDisabledFormsToolbarsTakeTheMouseWhileCustomizing) {
  TqxBar* bar = NewBar(u"Tools");
  TqxBarCustomizationForm* form = Open();
  ASSERT_NE(form, nullptr);
  ASSERT_FALSE(Enabled(Form));
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(0);
  const TPoint p = bar->GetControl()->ClientToScreen(link->GetItemRect().CenterPoint());
  kx::win::InjectClick(POINT{p.X, p.Y});
  Pump();
  EXPECT_EQ(Manager->GetSelectedItem(), link->GetControl());
  EXPECT_EQ(bar->GetControl()->GetSelectedLink(), link);
  kx::win::InjectMouseButton(VK_RBUTTON, true);
  kx::win::InjectMouseButton(VK_RBUTTON, false);
  Pump();
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  ASSERT_NE(controller->GetCustomizationPopup(), nullptr);
  EXPECT_EQ(controller->GetCustomizingItemLink(), link);
  controller->GetCustomizationPopup()->HideAll(bcrCancel);
  Pump();
}

// The mouse messages a toolbar of the disabled form hears of, in the order they reach it: the
// hit test, and the mouse message each cursor request is made for (the disabled form's messages
// come in their non-client forms).
std::vector<UINT> toolbar_messages;
WNDPROC toolbar_proc = nullptr;
LRESULT recording_toolbar_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCHITTEST) toolbar_messages.push_back(WM_NCHITTEST);
  if (AMsg == WM_SETCURSOR) toolbar_messages.push_back(HIWORD(ALParam));
  return CallWindowProcW(toolbar_proc, AWnd, AMsg, AWParam, ALParam);
}

// While a customizing popup is open, a toolbar of the disabled form under the mouse is hit-tested
// and sets the cursor for every mouse message, also for one the open popup keeps from it.
TEST_F(BarCustomizationFormTest, AToolbarUnderTheMouseSetsTheCursorBeforeTheOpenMenusHaveTheirSay) {
  TqxBar* tools = NewBar(u"Tools");
  TqxBar* edit = NewBar(u"Edit");
  ASSERT_NE(Open(), nullptr);
  const TPoint p =
      tools->GetControl()->ClientToScreen(tools->GetItemLinks()->LinkAt(0)->GetItemRect().CenterPoint());
  kx::win::InjectMouseMove(POINT{p.X, p.Y});
  kx::win::InjectMouseButton(VK_RBUTTON, true);
  kx::win::InjectMouseButton(VK_RBUTTON, false);
  Pump();
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  ASSERT_NE(controller->GetCustomizationPopup(), nullptr);
  const HWND wnd = edit->GetControl()->GetHandle();
  const TPoint q =
      edit->GetControl()->ClientToScreen(edit->GetItemLinks()->LinkAt(0)->GetItemRect().CenterPoint());
  toolbar_messages.clear();
  toolbar_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recording_toolbar_proc)));
  kx::win::InjectMouseMove(POINT{q.X, q.Y});
  Pump();
  EXPECT_EQ(toolbar_messages, (std::vector<UINT>{WM_NCHITTEST, WM_NCMOUSEMOVE}));
  // The release of a button the open popup never saw pressed is not the toolbar's to take.
  toolbar_messages.clear();
  kx::win::InjectMouseButton(VK_MBUTTON, false);
  Pump();
  EXPECT_EQ(toolbar_messages, (std::vector<UINT>{WM_NCHITTEST, WM_NCMBUTTONUP}));
  EXPECT_NE(controller->GetCustomizationPopup(), nullptr) << "the popup stays open";
  SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(toolbar_proc));
  controller->GetCustomizationPopup()->HideAll(bcrCancel);
  Pump();
}

TEST_F(BarCustomizationFormTest, ACommandDraggedOntoAToolbarMakesALink) {
  TqxBar* bar = NewBar(u"Tools");
  TqxBarItem* command = Manager->AddButton();
  command->SetCaption(u"Dragged");
  TqxBarCustomizationForm* form = Open();
  form->SwitchToItemsPage();
  Pump();
  const int row = form->lbItems->GetItems()->IndexOfObject(command);
  ASSERT_GE(row, 0);
  const TRect r = form->lbItems->ItemRect(row);
  const TPoint start = form->lbItems->ClientToScreen(TPoint(r.Left + 20, r.Top + 10));
  TqxBarItemLink* first = bar->GetItemLinks()->LinkAt(0);
  const TRect target = first->GetItemRect();
  const TPoint drop = first->GetBarControl()->ClientToScreen(TPoint(target.Right - 2, target.Top + 5));
  kx::win::InjectMouseMove(POINT{start.X, start.Y});
  Pump();
  // The press and the first move start the drag in the list; the drag itself takes the rest.
  list_drag_capture = Manager->PopupOwnerWindow();
  list_drag_started = false;
  list_drag_steps = {[&] { kx::win::InjectMouseMove(POINT{drop.X, drop.Y}); },
                [&] { kx::win::InjectMouseMove(POINT{drop.X + 1, drop.Y}); },
                [] { kx::win::InjectMouseButton(VK_LBUTTON, false); }};
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_list_drag_step, nullptr, GetCurrentThreadId());
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(POINT{start.X + 30, start.Y + 30});
  Pump();
  UnhookWindowsHookEx(hook);
  list_drag_capture = nullptr;
  EXPECT_TRUE(list_drag_steps.empty()) << "the drag ended early";
  list_drag_steps.clear();
  TqxBarItemLinks* links = bar->GetItemLinks();
  ASSERT_EQ(links->GetCount(), 2);
  EXPECT_TRUE(links->LinkAt(0)->GetItem() == command || links->LinkAt(1)->GetItem() == command);
}

// The wheel over a list scrolls it by the system's line count while the focus is elsewhere.
TEST_F(BarCustomizationFormTest, TheWheelOverAListScrollsIt) {
  NewCommands(20);
  TqxBarCustomizationForm* form = Open();
  form->SwitchToItemsPage();
  form->lbCategories->SetFocus();
  Pump();
  ASSERT_EQ(form->lbItems->GetTopIndex(), 0);
  // The focused list is a list box: the wheel goes to it as usual.
  const TPoint p = form->lbItems->ClientToScreen(TPoint(10, 10));
  kx::win::InjectMouseMove(POINT{p.X, p.Y});
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  EXPECT_EQ(form->lbItems->GetTopIndex(), 0);
  form->SetActiveControl(nullptr);
  SetFocus(form->GetHandle());
  Pump();
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  UINT lines = 0;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  EXPECT_EQ(form->lbItems->GetTopIndex(), static_cast<int>(lines));
}

// --- the categories ---------------------------------------------------------------------------------------

// The categories menu shown by a right click, whose entry is clicked once the menu's own loop runs.
TqxBarPopupMenu* category_menu = nullptr;
int category_entry = -1;
LRESULT click_category_entry(int ACode, WPARAM AWParam, LPARAM ALParam) {
  if (ACode == HC_ACTION && AWParam == PM_REMOVE && category_entry >= 0)
    if (TCustomqxBarControl* menu = category_menu->GetSubMenuControl()) {
      const TRect r = category_menu->GetItemLinks()->LinkAt(category_entry)->GetItemRect();
      const TPoint p = menu->ClientToScreen(r.CenterPoint());
      category_entry = -1;
      kx::win::InjectClick(POINT{p.X, p.Y});
    }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

// Add appends a named category, Insert puts one before the selected row, Rename renames it; a
// toolbar is renamed through the same dialog. Each dialog is answered with the name typed.
TEST_F(BarCustomizationFormTest, NamedOperationsOnCategoriesAndToolbars) {
  Design();
  TqxBar* bar = NewBar(u"Tools");
  TqxBarCustomizationForm* form = Open();
  const String first = Manager->GetCategories()->Get(0);
  std::vector<String> names;
  Application->SetOnIdle([&](TObject*, bool&) {
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      if (auto* dialog = dynamic_cast<TqxBarNameEd*>(Screen->GetForm(i)); dialog != nullptr && dialog->GetVisible()) {
        if (names.empty()) return;
        // The old name is replaced: select it all, then type.
        kx::win::InjectKey(VK_END, true);
        kx::win::InjectKey(VK_END, false);
        kx::win::InjectKey(VK_SHIFT, true);
        kx::win::InjectKey(VK_HOME, true);
        kx::win::InjectKey(VK_HOME, false);
        kx::win::InjectKey(VK_SHIFT, false);
        kx::win::InjectText(names.front());
        names.erase(names.begin());
        const TPoint p = dialog->BOK->ClientToScreen(TPoint(20, 10));
        kx::win::InjectClick(POINT{p.X, p.Y});
        return;
      }
  });
  auto click = [](TControl* AControl, TPoint AAt) {
    const TPoint p = AControl->ClientToScreen(AAt);
    kx::win::InjectClick(POINT{p.X, p.Y});
    Pump();
  };
  auto clickTab = [&](TTabSheet* ASheet) {
    const TRect r = form->PageControl->TabRect(ASheet->GetTabIndex());
    click(form->PageControl, TPoint(r.Left + 6, r.Top + 5));
  };
  // A right click on the categories' ARow, then a click on the menu's AEntry.
  auto choose = [&](int ARow, int AEntry) {
    const TRect r = form->lbCategories->ItemRect(ARow);
    const TPoint p = form->lbCategories->ClientToScreen(TPoint(r.Left + 30, (r.Top + r.Bottom) / 2));
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
    category_menu = form->CategoriesPopupMenu;
    category_entry = AEntry;
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, click_category_entry, nullptr, GetCurrentThreadId());
    kx::win::InjectMouseButton(VK_RBUTTON, true);
    kx::win::InjectMouseButton(VK_RBUTTON, false);
    Pump();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(category_entry, -1) << "the menu showed";
    category_entry = -1;
    Pump();
  };
  auto categories = [&] {
    std::vector<std::u16string> list;
    for (int i = 0; i < Manager->GetCategories()->GetCount(); ++i) list.push_back(Manager->GetCategories()->Get(i));
    return list;
  };
  clickTab(form->tsItems);
  names = {u"Second"};
  choose(0, 0);
  EXPECT_EQ(categories(), (std::vector<std::u16string>{first, u"Second"}));
  EXPECT_EQ(form->lbCategories->GetItemIndex(), 1);
  names = {u"Between"};
  choose(1, 1);
  EXPECT_EQ(categories(), (std::vector<std::u16string>{first, u"Between", u"Second"}));
  EXPECT_EQ(form->lbCategories->GetItemIndex(), 1);
  names = {u"Renamed"};
  choose(1, 2);
  EXPECT_EQ(Rows(form->lbCategories), (std::vector<std::u16string>{first, u"Renamed", u"Second"}));
  EXPECT_EQ(categories(), Rows(form->lbCategories));
  detail::message_box_answers() = {IDOK};
  choose(2, 5);
  EXPECT_EQ(categories(), (std::vector<std::u16string>{first, u"Renamed"}));
  EXPECT_EQ(form->lbCategories->GetItemIndex(), 1) << "the one before the deleted last";

  clickTab(form->tsToolbars);
  const TRect row = form->lbBarsList->ItemRect(0);
  click(form->lbBarsList, TPoint(row.Left + 30, (row.Top + row.Bottom) / 2));
  names = {u"Renamed bar"};
  click(form->BBarRename, TPoint(20, 10));
  EXPECT_TRUE(names.empty()) << "the name dialog showed";
  EXPECT_EQ(bar->GetCaption(), u"Renamed bar");
  EXPECT_EQ(Rows(form->lbBarsList), (std::vector<std::u16string>{u"Renamed bar"}));
  Application->SetOnIdle(nullptr);
}

// At design time a category row dragged over another row moves the category there.
TEST_F(BarCustomizationFormTest, DraggingACategoryRowMovesTheCategory) {
  Design();
  Manager->GetCategories()->Add(u"Two");
  Manager->GetCategories()->Add(u"Three");
  TqxBarCustomizationForm* form = Open();
  form->SwitchToItemsPage();
  Pump();
  const String first = Manager->GetCategories()->Get(0);
  auto at = [&](int ARow) {
    const TRect r = form->lbCategories->ItemRect(ARow);
    const TPoint p = form->lbCategories->ClientToScreen(TPoint(r.Left + 10, r.Top + r.Height() / 2));
    return POINT{p.X, p.Y};
  };
  kx::win::InjectMouseMove(at(0));
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  kx::win::InjectMouseMove(at(1));
  Pump();
  kx::win::InjectMouseMove(at(2));
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Rows(form->lbCategories), (std::vector<std::u16string>{u"Two", u"Three", first}));
  EXPECT_EQ(Manager->GetCategories()->Get(2), first);
  EXPECT_EQ(form->lbCategories->GetItemIndex(), 2);
}

// --- the look -------------------------------------------------------------------------------------------

// The lists' painter and the commands list's colour follow the manager's style while the dialog is
// open.
TEST_F(BarCustomizationFormTest, ThePainterAndTheCommandsColourFollowTheStyle) {
  struct Case {
    TqxBarManagerStyle Style;
    TClass Painter;
    TColor ItemsColor;
  } const cases[] = {
      {bmsStandard, TqxBarCustomizationFormStandardPainter::StaticClass(), clBtnFace},
      {bmsFlat, TqxBarCustomizationFormFlatPainter::StaticClass(), clWindow},
      {bmsOffice11, TqxBarCustomizationFormOffice11Painter::StaticClass(), clBtnFace},
      // Without visual styles the bars draw the enhanced standard look.
      {bmsXP, TqxBarCustomizationFormStandardPainter::StaticClass(), clBtnFace},
  };
  TqxBarCustomizationForm* form = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    Manager->SetStyle(c.Style);
    EXPECT_EQ(form->GetPainterClass().Class(), c.Painter);
    EXPECT_EQ(form->lbItems->GetColor(), c.ItemsColor);
    EXPECT_EQ(form->BarManager1->GetStyle(), c.Style);
  }
}
