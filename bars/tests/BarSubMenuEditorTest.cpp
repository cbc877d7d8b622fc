// The sub-menu editor: one window per process showing the menu of the links it edits.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarSubMenuEditor.h"
#include "bars/qxBars.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

// Posted by the hook below to the capture window, so that a drag step runs from a message of its
// own. A blocking drag loop can be scripted this way from the thread that is running it.
constexpr UINT kEditorDragTick = WM_APP + 0x231;
std::vector<std::function<void()>> editor_drag_steps;
// While this is null the hook passes messages on and does nothing else, so it is set before the
// drag starts and reset after it.
HWND editor_drag_capture = nullptr;

// Runs the next step each time the drag loop has taken an input message.
LRESULT run_editor_drag_step(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  // A WH_GETMESSAGE hook is also called for messages that are merely peeked at. Without the
  // PM_REMOVE test one mouse message could post several ticks.
  if (ACode == HC_ACTION && AWParam == PM_REMOVE && editor_drag_capture != nullptr) {
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
      // The hook runs before the loop receives the message, so a step run here would come too
      // early. Posting the tick lets the loop deal with the mouse message first.
      PostMessageW(editor_drag_capture, kEditorDragTick, 0, 0);
    } else if (msg->message == kEditorDragTick && GetCapture() == editor_drag_capture && !editor_drag_steps.empty()) {
      // The step is copied and taken off the list before it runs: erasing would leave a reference
      // dangling, and a step that causes another message to be taken would enter this hook again
      // and must not find itself still at the front.
      const std::function<void()> step = editor_drag_steps.front();
      editor_drag_steps.erase(editor_drag_steps.begin());
      step();
    }
  }
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

// Holds a form with a manager and two separate link lists, one in a popup menu and one in a sub
// item, so that a test can point the editor at either list or switch between them.
class BarSubMenuEditorTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetName(u"Form1");
    Form->SetBounds(100, 100, 400, 300);
    Form->Show();
    Manager = NewObject<TqxBarManager>(Form);
    Menu = NewObject<TqxBarPopupMenu>(Form);
    Menu->GetItemLinks()->Add(NewItem(u"Open"));
    Menu->GetItemLinks()->Add(NewItem(u"Save As..."));
    SubItem = NewObject<TqxBarSubItem>(Form);
    SubItem->SetCaption(u"Recent");
    SubItem->GetItemLinks()->Add(NewItem(u"First file"));
  }
  // The item belongs to no link list until the caller adds it; the drag test relies on that to get
  // an item that is new to the links.
  TqxBarButton* NewItem(const String& ACaption) {
    auto* item = NewObject<TqxBarButton>(Form);
    item->SetCaption(ACaption);
    return item;
  }
  static RECT BoundsOf(TWinControl* AControl) {
    RECT r{};
    GetWindowRect(AControl->GetHandle(), &r);
    return r;
  }
  // The menu lies directly below the editor, as wide as the editor.
  static void ExpectMenuBelow(TqxBarSubMenuEditor* AEditor, TqxBarItemLinks* ALinks) {
    TCustomqxBarControl* menu = ALinks->GetBarControl();
    // A failed ASSERT leaves just this helper, not the test that called it, so the test carries on
    // with its later checks.
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
    const RECT editor = BoundsOf(AEditor), below = BoundsOf(menu);
    EXPECT_EQ(below.left, editor.left);
    // The bottom of a window rectangle is exclusive, so equal values mean that the two windows
    // touch without a gap or an overlap.
    EXPECT_EQ(below.top, editor.bottom);
    EXPECT_EQ(editor.right - editor.left, below.right - below.left);
    EXPECT_EQ(AEditor->GetSubMenuWidth(), below.right - below.left);
  }

  TqxBarManager* Manager = nullptr;
  TqxBarPopupMenu* Menu = nullptr;
  TqxBarSubItem* SubItem = nullptr;
};

TEST_F(BarSubMenuEditorTest, OpeningCustomizesAndShowsTheMenuBelowTheEditorWhichItFollows) {
  qxBarShowSubMenuEditor(Menu->GetItemLinks());
  Pump();
  TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(Manager->GetIsCustomizing());
  EXPECT_TRUE(editor->GetVisible());
  EXPECT_EQ(editor->GetCaption(), u"StravoBars SubMenu Editor");
  // With no client area the editor is all frame, so the menu starts right where the frame ends.
  EXPECT_EQ(editor->GetClientHeight(), 0);
  EXPECT_EQ(editor->GetItemLinks(), Menu->GetItemLinks());
  ExpectMenuBelow(editor, Menu->GetItemLinks());

  // Moving the editor takes the menu along; its height and width stay.
  const RECT before = BoundsOf(editor);
  editor->SetBounds(300, 250, editor->GetWidth(), editor->GetHeight());
  Pump();
  EXPECT_EQ(BoundsOf(editor).left, 300);
  ExpectMenuBelow(editor, Menu->GetItemLinks());
  MINMAXINFO info{};
  // The window is asked for its own sizing limits. Minimum and maximum being equal in both
  // directions is what keeps the user from resizing it.
  SendMessageW(editor->GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.y, before.bottom - before.top);
  EXPECT_EQ(info.ptMaxTrackSize.y, before.bottom - before.top);
  EXPECT_EQ(info.ptMinTrackSize.x, editor->GetSubMenuWidth());
  EXPECT_EQ(info.ptMaxTrackSize.x, editor->GetSubMenuWidth());

  // Leaving customizing closes the editor and its menu.
  Manager->Customizing(false);
  Pump();
  EXPECT_EQ(qxBarActiveSubMenuEditor(), nullptr);
  EXPECT_EQ(Menu->GetSubMenuControl(), nullptr);
}

// The windows shown, in order.
std::vector<HWND> shown_windows;
LRESULT note_shown_windows(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(ALParam);
  // WM_SHOWWINDOW is sent both for showing and for hiding; a nonzero wParam means showing. As a
  // sent message it bypasses a WH_GETMESSAGE hook, hence the WH_CALLWNDPROC one.
  if (ACode == HC_ACTION && message->message == WM_SHOWWINDOW && message->wParam)
    shown_windows.push_back(message->hwnd);
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

// The editor hides with the customized form, its menu too, and comes back with the form after the
// dialog, without taking the activation.
TEST_F(BarSubMenuEditorTest, TheEditorHidesAndShowsWithTheCustomizedForm) {
  TqxBar* floating = Manager->GetBars()->Add();
  floating->GetItemLinks()->Add(NewItem(u"Play"));
  // The form spans 100 to 500 across and 100 to 400 down, so a bar at 600, 500 starts clear of it.
  floating->SetFloatLeft(600);
  floating->SetFloatTop(500);
  floating->SetVisible(true);
  qxBarShowSubMenuEditor(Menu->GetItemLinks());
  Pump();
  TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor();
  ASSERT_NE(editor, nullptr);
  TForm* dialog = qxBarActiveCustomizationForm();
  ASSERT_NE(dialog, nullptr);
  const HWND bar = floating->GetControl()->GetHandle();
  ASSERT_TRUE(IsWindowVisible(bar));
  // The raw handle is kept because the menu's control may be gone once the form hides.
  // IsWindowVisible returns false for a destroyed window as well, so the later check holds either
  // way.
  const HWND menu = Menu->GetItemLinks()->GetBarControl()->GetHandle();
  Form->Hide();
  Pump();
  EXPECT_FALSE(IsWindowVisible(editor->GetHandle()));
  EXPECT_FALSE(IsWindowVisible(menu)) << "the menu goes with its editor";
  EXPECT_FALSE(IsWindowVisible(dialog->GetHandle()));
  EXPECT_FALSE(IsWindowVisible(bar));
  shown_windows.clear();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, note_shown_windows, nullptr, GetCurrentThreadId());
  // SW_SHOWNA shows the form without activating it, so the check on the active window below is
  // about what the editor does by itself.
  ShowWindow(Form->GetHandle(), SW_SHOWNA);
  Pump();
  // The hook comes off before the checks, since a failing ASSERT would return from the test and
  // leave it installed.
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(IsWindowVisible(editor->GetHandle()));
  EXPECT_NE(GetActiveWindow(), editor->GetHandle());
  // Keeps the first showing of the three windows of interest. Form, dialog, editor, dialog, bar
  // would give dialog, editor, bar; the order of the last two is left open.
  std::vector<HWND> order;
  for (HWND wnd : shown_windows)
    if ((wnd == dialog->GetHandle() || wnd == editor->GetHandle() || wnd == bar) &&
        std::find(order.begin(), order.end(), wnd) == order.end())
      order.push_back(wnd);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order.front(), dialog->GetHandle()) << "the dialog first";
  EXPECT_TRUE(std::find(order.begin(), order.end(), editor->GetHandle()) != order.end());
  EXPECT_TRUE(std::find(order.begin(), order.end(), bar) != order.end());
}

TEST_F(BarSubMenuEditorTest, ASecondLinkListReusesTheEditor) {
  qxBarShowSubMenuEditor(Menu->GetItemLinks());
  Pump();
  TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor();
  ASSERT_NE(editor, nullptr);
  qxBarShowSubMenuEditor(SubItem->GetItemLinks());
  Pump();
  EXPECT_EQ(qxBarActiveSubMenuEditor(), editor);
  EXPECT_EQ(editor->GetItemLinks(), SubItem->GetItemLinks());
  EXPECT_EQ(Menu->GetSubMenuControl(), nullptr) << "the first list's menu has gone";
  ExpectMenuBelow(editor, SubItem->GetItemLinks());
  int editors = 0;
  // The active editor is a single pointer and could not reveal a second window, so the forms on
  // the screen are counted too.
  for (int i = 0; i < Screen->GetFormCount(); ++i)
    if (dynamic_cast<TqxBarSubMenuEditor*>(Screen->GetForm(i)) != nullptr) ++editors;
  EXPECT_EQ(editors, 1);

  // Shown again after it was moved off the screen, it comes back with its corner on the screen.
  editor->SetBounds(-500, -300, editor->GetWidth(), editor->GetHeight());
  // This call does two things at once: it switches the links back to the popup menu's and brings
  // the corner from -500, -300 to 0, 0.
  qxBarShowSubMenuEditor(Menu->GetItemLinks());
  Pump();
  EXPECT_EQ(BoundsOf(editor).left, 0);
  EXPECT_EQ(BoundsOf(editor).top, 0);
  ExpectMenuBelow(editor, Menu->GetItemLinks());
}

TEST_F(BarSubMenuEditorTest, ThePressOnTheCloseButtonHidesTheMenuAndClosingFreesTheEditor) {
  qxBarShowSubMenuEditor(Menu->GetItemLinks());
  Pump();
  TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(Menu->GetSubMenuControl(), nullptr);
  // The hit-test code travels in wParam, so the press needs no real pointer over the button.
  SendMessageW(editor->GetHandle(), WM_NCLBUTTONDOWN, HTCLOSE, 0);
  Pump();
  EXPECT_EQ(Menu->GetSubMenuControl(), nullptr);
  // A press elsewhere on the frame brings it back.
  SendMessageW(editor->GetHandle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
  Pump();
  ExpectMenuBelow(editor, Menu->GetItemLinks());
  editor->Close();
  Pump();
  EXPECT_EQ(qxBarActiveSubMenuEditor(), nullptr);
  EXPECT_EQ(Menu->GetSubMenuControl(), nullptr);
  EXPECT_TRUE(Manager->GetIsCustomizing()) << "closing the editor leaves customizing alone";
}

TEST_F(BarSubMenuEditorTest, FreeingTheOwnerOfTheLinksClosesTheEditor) {
  for (bool subItem : {false, true}) {
    // One arm is cast so that both share the type TComponent*. Each pass frees the object it used,
    // and the other pass does not touch that pointer again.
    TComponent* owner = subItem ? static_cast<TComponent*>(SubItem) : Menu;
    qxBarShowSubMenuEditor(subItem ? SubItem->GetItemLinks() : Menu->GetItemLinks());
    Pump();
    ASSERT_NE(qxBarActiveSubMenuEditor(), nullptr) << subItem;
    owner->Free();
    Pump();
    EXPECT_EQ(qxBarActiveSubMenuEditor(), nullptr) << subItem;
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      EXPECT_EQ(dynamic_cast<TqxBarSubMenuEditor*>(Screen->GetForm(i)), nullptr) << subItem;
  }
}

TEST_F(BarSubMenuEditorTest, ADragPassingOverTheEditorOpensItsMenuForAnItemTheLinksCanTake) {
  struct Case {
    bool DragTheSubItemItself; // its own links cannot take it
    bool MenuShown;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    qxBarShowSubMenuEditor(SubItem->GetItemLinks());
    Pump();
    TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor();
    ASSERT_NE(editor, nullptr);
    // The menu is taken away first, so that if it is there during the drag, the drag has opened
    // it.
    static_cast<TqxBarSubMenuControl*>(SubItem->GetItemLinks()->GetBarControl())->Hide();
    ASSERT_EQ(SubItem->GetItemLinks()->GetBarControl(), nullptr);
    const RECT frame = BoundsOf(editor);
    const POINT caption{frame.left + 30, frame.top + 8};
    // Parks the pointer away from the editor. In the second pass it would otherwise still be on
    // the caption, and moving it there would be no move at all.
    kx::win::InjectMouseMove(POINT{20, 20});
    Pump();
    bool shown = false;
    editor_drag_capture = Manager->PopupOwnerWindow();
    // The press gives the first tick, which moves the pointer over the editor; that move gives the
    // second, which looks for the menu and presses Escape to end the drag. The steps hold
    // references to locals of this pass, so they must not outlive it.
    editor_drag_steps = {[&] { kx::win::InjectMouseMove(caption); },
                         [&] {
                           shown = SubItem->GetItemLinks()->GetBarControl() != nullptr;
                           kx::win::InjectKey(VK_ESCAPE, true);
                           kx::win::InjectKey(VK_ESCAPE, false);
                         }};
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, run_editor_drag_step, nullptr, GetCurrentThreadId());
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    // Blocks until the drag ends, so the steps, the hook and the pressed button all have to be in
    // place beforehand.
    Manager->PerformItemDrag(c.DragTheSubItemItself ? static_cast<TqxBarItem*>(SubItem) : NewItem(u"New"), nullptr);
    UnhookWindowsHookEx(hook);
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    editor_drag_capture = nullptr;
    // Matters most for the case that expects no menu: had the second step not run, shown would
    // still be false and the check would pass without testing anything.
    EXPECT_TRUE(editor_drag_steps.empty()) << "the drag ended early";
    editor_drag_steps.clear();
    Pump();
    EXPECT_EQ(shown, c.MenuShown) << c.DragTheSubItemItself;
    // Closes the editor, so the next pass opens a fresh one.
    Manager->Customizing(false);
    Pump();
  }
}

TEST_F(BarSubMenuEditorTest, TheSubMenuEditor) {
  qxBarShowSubMenuEditor(Menu->GetItemLinks());
  Pump();
  TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(Menu->GetSubMenuControl(), nullptr);
  // The editor and its menu, one above the other.
  auto top = kx::win::CaptureWindow(editor->GetHandle());
  auto below = kx::win::CaptureWindow(Menu->GetSubMenuControl()->GetHandle());
  ASSERT_TRUE(top && below);
  // As wide as the wider capture and as tall as both together: 180 by 30 over 200 by 60 would give
  // 200 by 90.
  auto picture = std::make_unique<kx::gdi::Surface>(std::max(top->Width(), below->Width()), top->Height() + below->Height());
  // Fills the whole picture first, so that any strip beside the narrower capture has a fixed
  // colour to compare.
  for (int y = 0; y < picture->Height(); ++y)
    std::fill_n(picture->Row(y), picture->Width(), 0xFFFFFFFFu);
  for (int y = 0; y < top->Height(); ++y) std::copy_n(top->Row(y), top->Width(), picture->Row(y));
  for (int y = 0; y < below->Height(); ++y)
    std::copy_n(below->Row(y), below->Width(), picture->Row(top->Height() + y));
  kx::testing::ExpectMatchesReference(*picture, "bars_sub_menu_editor", kx::testing::kAntiAliasedText);
}

} // namespace
