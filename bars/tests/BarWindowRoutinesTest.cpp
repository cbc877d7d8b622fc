/*
 * Checks the routines that lead from a control, component, window, link or item to its form,
 * manager, pop-up host or top bar, along with small helpers for timers, focus, mouse buttons and
 * queued messages. Many tests build a small tree below the fixture's Form and then question the
 * routines about it. Ownership, given to NewObject, and parentage, given to SetParent, are set
 * apart because some routines follow one and some the other. Window handles are created at chosen
 * points, since several answers change once they exist. Many routines also get a null argument and
 * must answer null or false.
 */
#include <gtest/gtest.h>

#include "bars/qxBarItemLink.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarWindowRoutines.h"
#include "editors/kxContainerPopupWindows.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/MsgBox.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

#include "BarTestClasses.h"
#include "BarTestSupport.h"

namespace {

using BarWindowRoutinesTest = BarsTest;

// By parent the tree is Form, panel, inner, label_panel. The form kinds differ only in where the
// climb stops: from label_panel the nearest form is inner, while the top-level kind goes on
// through panel to Form.
TEST_F(BarWindowRoutinesTest, FormsOfControlsAndComponents) {
  // A form placed on a panel of another form: the nearest form is the inner one, the top-level
  // form the outer one.
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* inner = NewObject<TForm>(Form);
  inner->SetParent(panel);
  auto* label_panel = NewObject<TPanel>(inner);
  label_panel->SetParent(inner);
  // A plain component has no parent, so it can be placed only through its owner. Its windowed
  // owner is label_panel, and the form is then looked up from there, which gives inner.
  auto* plain = NewObject<TComponent>(label_panel);

  EXPECT_EQ(qxBarFormOfControl(label_panel, qxBarNearestForm), inner);
  EXPECT_EQ(qxBarFormOfControl(label_panel, qxBarTopLevelForm), Form);
  EXPECT_EQ(qxBarFormOfControl(label_panel, qxBarMDIChildForm), Form) << "no MDI child: the top-level form";
  EXPECT_EQ(qxBarFormOfControl(panel, qxBarNearestForm), Form);
  EXPECT_EQ(qxBarFormOfControl(nullptr, qxBarNearestForm), nullptr);
  EXPECT_EQ(qxBarWindowedOwner(plain), label_panel);
  EXPECT_EQ(qxBarWindowedOwner(label_panel), label_panel);
  EXPECT_EQ(qxBarWindowedOwner(nullptr), nullptr);
  EXPECT_EQ(qxBarFormOfComponent(plain), inner);
}

// A control on a panel of an MDI child: kind 1 finds the child, kind 0 the frame.
TEST_F(BarWindowRoutinesTest, FormsOfAControlInAnMDIChild) {
  Form->SetFormStyle(fsMDIForm);
  auto* child = NewObject<TForm>(Form);
  child->SetFormStyle(fsMDIChild);
  child->SetParent(Form);
  auto* panel = NewObject<TPanel>(child);
  panel->SetParent(child);
  // The nearest form and the MDI child are the same object here, so both kinds stop at child and
  // only the top-level kind climbs on to Form.
  EXPECT_EQ(qxBarFormOfControl(panel, qxBarMDIChildForm), child);
  EXPECT_EQ(qxBarFormOfControl(panel, qxBarTopLevelForm), Form);
  EXPECT_EQ(qxBarFormOfControl(panel, qxBarNearestForm), child);
}

// The order of steps matters: the drop that leaves the window alive comes before the focus checks,
// which still need child, and the drop that destroys it comes last.
TEST_F(BarWindowRoutinesTest, TimersWindowsAndFocus) {
  Form->HandleNeeded();
  HWND wnd = Form->GetHandle();
  EXPECT_FALSE(qxBarIsAnotherProcessWindow(wnd));
  // A null handle counts as a window of another process, so a caller can't tell a lost handle from
  // a foreign window by this answer.
  EXPECT_TRUE(qxBarIsAnotherProcessWindow(nullptr));

  UINT_PTR id = SetTimer(wnd, 5, 100, nullptr);
  ASSERT_EQ(id, 5u);
  // The id is passed by reference and a successful stop writes 0 to it. The 5 becomes 0, so the
  // second call has no timer to stop and answers false. The 9 was never set on this window, so
  // that stop fails and the variable stays 9.
  EXPECT_TRUE(qxBarStopTimer(wnd, id));
  EXPECT_EQ(id, 0u);
  EXPECT_FALSE(qxBarStopTimer(wnd, id)) << "nothing left to stop";
  UINT_PTR unknown = 9;
  EXPECT_FALSE(qxBarStopTimer(wnd, unknown));
  EXPECT_EQ(unknown, 9u) << "a timer that did not stop keeps its id";

  // A bare system window with no framework control of its own. The control search starts at the
  // window itself and climbs to Form, while the parent search starts one step above and returns a
  // window handle, not a control.
  HWND child = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, wnd, nullptr, nullptr, nullptr);
  EXPECT_EQ(qxBarFindFrameworkControl(child), Form) << "the window's own has none";
  EXPECT_EQ(qxBarFirstFrameworkParent(child), wnd);
  EXPECT_EQ(qxBarFirstFrameworkParent(wnd), nullptr) << "a top-level window has no parent to climb to";
  // The routine clears the variable it is given, so a copy is passed. The untouched child still
  // holds the handle, with which IsWindow can show that false leaves the window alive.
  HWND kept = child;
  qxBarDropWindowHandle(kept, false);
  EXPECT_EQ(kept, nullptr);
  EXPECT_TRUE(IsWindow(child));

  Form->Show();
  // Showing a form can move the focus by itself, so the pending messages are handled before the
  // test sets the focus.
  Pump();
  SetFocus(wnd);
  EXPECT_TRUE(qxBarIsParentFocused(wnd));
  EXPECT_TRUE(qxBarIsParentFocused(child)) << "its parent has the focus";
  // The focus is looked for at the window itself and upwards. With the focus on wnd both windows
  // answer true; once it moves down to child, wnd answers false.
  SetFocus(child);
  EXPECT_FALSE(qxBarIsParentFocused(wnd)) << "the focus below it does not count";

  // Keeps the value of the handle, because the next call clears child and IsWindow still needs
  // something to ask about.
  HWND handle = child;
  qxBarDropWindowHandle(child, true);
  EXPECT_EQ(child, nullptr);
  EXPECT_FALSE(IsWindow(handle));
}

// The owners run from plain through inner and panel to Form, which owns the manager. The form
// named other has no manager, so stray, owned by it, must find none.
TEST_F(BarWindowRoutinesTest, ManagersOfWindowsComponentsAndOwnerWindows) {
  auto* manager = NewObject<TqxBarManager>(Form);
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* inner = NewObject<TPanel>(panel);
  inner->SetParent(panel);
  auto* plain = NewObject<TComponent>(inner);
  auto* other = NewObject<TForm>(Application);
  auto* stray = NewObject<TComponent>(other);

  // The manager already exists on Form, but the climb goes through windows, and inner, the
  // windowed owner of plain, has no handle to start from.
  EXPECT_EQ(qxBarManagerOfComponent(plain), nullptr) << "the owner's window does not exist yet";
  Form->HandleNeeded();
  other->HandleNeeded();
  EXPECT_EQ(qxBarManagerOfWindow(Form->GetHandle()), manager);
  EXPECT_EQ(qxBarManagerOfWindow(inner->GetHandle()), nullptr) << "by the window's own control only";
  EXPECT_EQ(qxBarManagerOfWindow(nullptr), nullptr);
  EXPECT_EQ(qxBarManagerOfComponent(plain), manager) << "found up the chain of child windows";
  EXPECT_EQ(qxBarManagerOfComponent(manager), manager);
  EXPECT_EQ(qxBarManagerOfComponent(stray), nullptr);
  EXPECT_EQ(qxBarManagerOfComponent(nullptr), nullptr);

  // The answer is true when the manager's owner is the control of that window or lies below it.
  // The first manager belongs to Form, so the window of inner, further down, does not qualify.
  EXPECT_TRUE(qxBarIsManagerOwnerWindow(manager, Form->GetHandle()));
  EXPECT_FALSE(qxBarIsManagerOwnerWindow(manager, inner->GetHandle())) << "the owner lies above it";
  EXPECT_FALSE(qxBarIsManagerOwnerWindow(manager, other->GetHandle()));
  EXPECT_FALSE(qxBarIsManagerOwnerWindow(nullptr, Form->GetHandle()));
  // This manager belongs to inner, which lies below both panel and Form, so both windows qualify.
  // It also changes the result for plain: the climb now meets panel_manager at inner and stops
  // before it reaches Form.
  auto* panel_manager = NewObject<TqxBarManager>(inner);
  EXPECT_TRUE(qxBarIsManagerOwnerWindow(panel_manager, panel->GetHandle())) << "its owner lies below";
  EXPECT_TRUE(qxBarIsManagerOwnerWindow(panel_manager, Form->GetHandle()));
  EXPECT_EQ(qxBarManagerOfComponent(plain), panel_manager) << "the nearest manager";
}

// The chain is Form, panel, inner, image, with other as a sibling of panel. A control counts as
// contained in itself, but a parent is not contained in its child.
TEST_F(BarWindowRoutinesTest, ContainmentPopupHostsAndLoadingAncestors) {
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* inner = NewObject<TPanel>(Form);
  inner->SetParent(panel);
  auto* image = NewObject<TImage>(Form);
  image->SetParent(inner);
  auto* other = NewObject<TPanel>(Form);
  other->SetParent(Form);
  // By the chain of parents while there are no windows, by windows once there are.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_TRUE(qxBarContainsControl(panel, image)) << pass;
    EXPECT_TRUE(qxBarContainsControl(panel, panel)) << pass;
    EXPECT_FALSE(qxBarContainsControl(other, image)) << pass;
    EXPECT_FALSE(qxBarContainsControl(inner, panel)) << pass;
    EXPECT_FALSE(qxBarContainsControl(nullptr, image)) << pass;
    // Creating the handle at the end of the first pass makes the passes differ: pass 0 asks
    // without windows, and pass 1 repeats the same five questions with them.
    Form->HandleNeeded();
  }

  // The popup is owned by panel but not parented to it. The host is searched for by windows, so
  // hosted finds it only after getting a handle, and the search starts above the given control.
  auto* popup = NewObject<TkxCustomPopupWindow>(panel);
  auto* hosted = NewObject<TPanel>(popup);
  hosted->SetParent(popup);
  EXPECT_EQ(qxBarHostPopupWindow(hosted), nullptr) << "no window yet";
  hosted->HandleNeeded();
  EXPECT_EQ(qxBarHostPopupWindow(hosted), popup);
  EXPECT_EQ(qxBarHostPopupWindow(popup), nullptr) << "not the control itself";
  EXPECT_EQ(qxBarHostPopupWindow(inner), nullptr) << "a form is no pop-up window";
  EXPECT_EQ(qxBarHostPopupWindow(nullptr), nullptr);
  // hosted is owned by popup and goes with it, so neither pointer may be used after this line.
  popup->Free();

  // Of the states tried, only loading and ancestor together, without reading, give true. Adding
  // csReading turns the answer to false, and so does removing csAncestor while csLoading stays
  // set.
  auto* component = NewObject<TComponent>(Form);
  EXPECT_FALSE(qxBarIsAncestorLoading(component));
  component->IncludeState(csLoading);
  component->IncludeState(csAncestor);
  EXPECT_TRUE(qxBarIsAncestorLoading(component)) << "an inherited form being loaded";
  component->IncludeState(csReading);
  EXPECT_FALSE(qxBarIsAncestorLoading(component));
  component->ExcludeState(csReading);
  component->ExcludeState(csAncestor);
  EXPECT_FALSE(qxBarIsAncestorLoading(component));
  EXPECT_FALSE(qxBarIsAncestorLoading(nullptr));
}

// A control that counts the cancel-mode notifications its form passes on.
class TCancelModeCounter : public TCustomControl {
  KX_CLASS(TCancelModeCounter, TCustomControl)
  using TCustomControl::TCustomControl;
  int Count = 0;
  // The message is counted first and then passed on, so the inherited handling still runs.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == CM_CANCELMODE) ++Count;
    TCustomControl::WndProc(AMessage);
  }
};
KX_CLASS_INFO(TCancelModeCounter) {}

TEST_F(BarWindowRoutinesTest, TheActiveFormAndTheForeground) {
  Form->Show();
  Pump();
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* counter = NewObject<TCancelModeCounter>(Form);
  counter->SetParent(Form);
  SetActiveWindow(Form->GetHandle());
  EXPECT_EQ(qxBarActiveForm(), Form);
  EXPECT_TRUE(qxBarApplicationIsForeground());
  {
    // The managers' hooks hear of a switch to another process's window before the application
    // hears that it is no longer active.
    auto* manager = NewObject<TqxBarManager>(Form);
    // The handle is a made-up number. With WA_INACTIVE the last parameter of WM_ACTIVATE names the
    // window being activated, so Form seems to lose the activation to a window outside this
    // process.
    HWND elsewhere = HandleFromNumber<HWND>(0x7FFFFF00);
    SendMessageW(Form->GetHandle(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(elsewhere));
    EXPECT_FALSE(qxBarApplicationIsForeground()) << "a switch is under way";
    // The application's own activation message ends the pending switch, and the foreground answer
    // becomes true again.
    SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_TRUE(qxBarApplicationIsForeground());
    // The manager goes before the activation changes below, so that it takes no part in them.
    manager->Free();
  }
  EnableWindow(Form->GetHandle(), FALSE);
  EXPECT_EQ(qxBarActiveForm(), nullptr) << "a disabled window is no active form";
  // Form has to be enabled again, because the steps below activate it and expect it to be the
  // active form.
  EnableWindow(Form->GetHandle(), TRUE);

  // Showing a second form takes the activation away from Form; otherwise the check after the
  // routine could succeed without the routine doing anything.
  auto* other = NewObject<TForm>(Application);
  other->Show();
  Pump();
  qxBarActivateTopLevelWindow(panel->GetHandle());
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle()) << "the panel's top-level window";
  EXPECT_EQ(qxBarWorkAreaAt(TPoint(10, 10)), WorkAreaAtPoint(TPoint(10, 10)));
  // This relies on the activation just above: the notification goes to the active form, which must
  // be Form for its child counter to hear it once.
  qxBarCancelActiveFormMode();
  EXPECT_EQ(counter->Count, 1) << "the active form's controls leave their modes";

  // Removes the character messages and nothing else.
  HWND wnd = panel->GetHandle();
  PostMessageW(wnd, WM_CHAR, 'a', 0);
  // Placed between the two characters, this message shows that the discard goes on past other
  // messages: if it stopped here, the second WM_CHAR would still be found.
  PostMessageW(wnd, WM_USER, 0, 0);
  PostMessageW(wnd, WM_CHAR, 'b', 0);
  qxBarDiscardCharMessages(wnd);
  MSG msg;
  // Equal lower and upper limits ask for one message only, and PM_NOREMOVE leaves the queue as it
  // is. The remaining WM_USER is consumed by Pump at the end.
  EXPECT_FALSE(PeekMessageW(&msg, wnd, WM_CHAR, WM_CHAR, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessageW(&msg, wnd, WM_USER, WM_USER, PM_NOREMOVE));
  Pump();
}

// The buttons are held one at a time, so each query is shown to read its own button. Every press
// is paired with a release, or the held button would distort the checks that follow.
TEST_F(BarWindowRoutinesTest, MouseButtons) {
  EXPECT_FALSE(qxBarPrimaryButtonDown());
  EXPECT_FALSE(qxBarSecondaryButtonDown());
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  EXPECT_TRUE(qxBarPrimaryButtonDown());
  EXPECT_FALSE(qxBarSecondaryButtonDown());
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  kx::win::InjectMouseButton(VK_RBUTTON, true);
  EXPECT_FALSE(qxBarPrimaryButtonDown());
  EXPECT_TRUE(qxBarSecondaryButtonDown());
  kx::win::InjectMouseButton(VK_RBUTTON, false);
  Pump();
}

// A weak link reads nil once its object's links are cleared; releasing it clears the variable.
TEST_F(BarWindowRoutinesTest, WeakLinksAndNotifyingBitmaps) {
  // Created without an owner, so the test has to free it itself.
  auto* object = NewObject<TComponent>(nullptr);
  TkxObjectLink* link = kxNewObjectLink(object);
  EXPECT_EQ(qxBarObjectOfLink(link), object);
  // The links are cleared while the object still exists. The link outlives the object, reads null
  // from then on and has to be released separately.
  kxNilObjectLinks(object);
  object->Free();
  EXPECT_EQ(qxBarObjectOfLink(link), nullptr);
  qxBarReleaseObjectLink(link);
  EXPECT_EQ(link, nullptr);
  // link is already null here, so a repeated release must do nothing.
  qxBarReleaseObjectLink(link);
  EXPECT_EQ(qxBarObjectOfLink(nullptr), nullptr);

  struct Counter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
  } counter;
  // The caller owns the new bitmap. It is declared after counter and so destroyed before it, which
  // keeps its change event from reaching a counter that is gone.
  std::unique_ptr<TBitmap> bitmap(qxBarNewNotifyingBitmap(TNotifyEvent(&counter, &Counter::Changed)));
  EXPECT_TRUE(bitmap->GetEmpty());
  bitmap->SetSize(4, 4);
  // Only some notification is required, not an exact number, as one resize may report several
  // changes.
  EXPECT_GT(counter.Count, 0);
}

// A bar window of its own on the desktop, as a sub-menu's is.
class TTopLevelTestBar : public TTestBarControl {
  KX_CLASS(TTopLevelTestBar, TTestBarControl)
  using TTestBarControl::TTestBarControl;
  TqxBarKind Kind() override { return bkSubMenu; }

protected:
  // The inherited parameters are filled in first, and then WS_CHILD is exchanged for WS_POPUP. The
  // two styles exclude each other, so setting the second without clearing the first would not do.
  void CreateParams(TCreateParams& AParams) override {
    TTestBarControl::CreateParams(AParams);
    AParams.Style = (AParams.Style & ~WS_CHILD) | WS_POPUP;
  }
};
KX_CLASS_INFO(TTopLevelTestBar) {}

TEST_F(BarWindowRoutinesTest, OwnedLinksAndOpenPopUpMenus) {
  NewObject<TqxBarManager>(Form);
  Form->Show();
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  EXPECT_EQ(qxBarOwnedItemLinks(menu), menu->GetItemLinks());
  EXPECT_EQ(qxBarOwnedItemLinks(Form), nullptr);
  EXPECT_EQ(qxBarOwnedItemLinks(nullptr), nullptr);
  EXPECT_FALSE(qxBarAnyPopupMenuShowing());
  menu->PopupEx(100, 100, 0, 0, false, nullptr, false, nullptr);
  Pump();
  EXPECT_TRUE(qxBarAnyPopupMenuShowing());
  // An assertion, because the next statement uses the control and must not run when the menu has
  // none.
  ASSERT_NE(menu->GetSubMenuControl(), nullptr);
  menu->GetSubMenuControl()->HideAll(bcrCancel);
  Pump();
  EXPECT_FALSE(qxBarAnyPopupMenuShowing());
}

// A menu window among the test bars.
class TRoutinesMenuBar : public TTopLevelTestBar {
  KX_CLASS(TRoutinesMenuBar, TTopLevelTestBar)
  using TTopLevelTestBar::TTopLevelTestBar;
  TqxBarKind Kind() override { return bkSubMenu; }
};
KX_CLASS_INFO(TRoutinesMenuBar) {}

// A menu answers with the bar it was opened from, or with itself if there is none. The toolbar has
// no parent bar either, but it is no sub-menu, so it gives null.
TEST_F(BarWindowRoutinesTest, TheBarAMenuWasOpenedFromOrTheMenuItself) {
  auto* manager = NewObject<TqxBarManager>(Form);
  auto* toolbar = NewObject<TTestBarControl>(manager);
  auto* menu = NewObject<TRoutinesMenuBar>(manager);
  auto* freeMenu = NewObject<TRoutinesMenuBar>(manager);
  menu->SetParentBar(toolbar);
  EXPECT_EQ(qxBarParentBarOrSubMenu(menu), toolbar);
  EXPECT_EQ(qxBarParentBarOrSubMenu(freeMenu), freeMenu) << "a menu opened from no bar";
  EXPECT_EQ(qxBarParentBarOrSubMenu(toolbar), nullptr);
  EXPECT_EQ(qxBarParentBarOrSubMenu(nullptr), nullptr);
}

// Two kinds of link are joined here: submenu leads to menu and toolbar by parent bars, and toolbar
// to popup by window parentage. The steps cut and restore them to show which routine follows
// which.
TEST_F(BarWindowRoutinesTest, BarChainsTheirPopUpHostsAndTheActiveBar) {
  auto* manager = NewObject<TqxBarManager>(Form);
  auto* popup = NewObject<TkxCustomPopupWindow>(Form);
  auto* toolbar = NewObject<TTestBarControl>(manager);
  toolbar->SetParent(popup);
  auto* menu = NewObject<TTopLevelTestBar>(manager);
  auto* submenu = NewObject<TTopLevelTestBar>(manager);
  menu->SetParentBar(toolbar);
  submenu->SetParentBar(menu);
  submenu->HandleNeeded();
  menu->HandleNeeded();
  toolbar->HandleNeeded();

  EXPECT_EQ(qxBarTopBarControl(submenu), toolbar);
  EXPECT_EQ(qxBarTopToolbarControl(submenu), toolbar);
  EXPECT_EQ(qxBarTopBarControl(toolbar), toolbar);
  // With both links cut, the chain of submenu ends at menu. That is still the top bar, but being a
  // sub-menu it is no toolbar.
  toolbar->SetParent(nullptr);
  menu->SetParentBar(nullptr);
  EXPECT_EQ(qxBarTopBarControl(submenu), menu);
  EXPECT_EQ(qxBarTopToolbarControl(submenu), nullptr) << "a chain that hangs from no toolbar";
  EXPECT_EQ(qxBarTopBarControl(nullptr), nullptr);

  toolbar->SetParent(popup);
  menu->SetParentBar(toolbar);
  // Taking a control from its parent can cost it its window, so the handle is asked for again
  // before the search by windows.
  toolbar->HandleNeeded();
  EXPECT_EQ(qxBarHostPopupWindow(toolbar), popup);
  EXPECT_EQ(qxBarHostPopupWindow(submenu), nullptr) << "a menu window is no child window";
  EXPECT_EQ(qxBarHostPopupWindow(submenu, true), popup) << "up through the parent bars";
  menu->SetParentBar(nullptr);
  EXPECT_EQ(qxBarHostPopupWindow(submenu, true), nullptr);

  EXPECT_EQ(qxBarActiveBarManager(), nullptr);
  EXPECT_FALSE(qxBarActiveBarControlUsable());
  // The active bar is shared state read by routines that take no argument. It gives the manager
  // here and is reset at the end of the test.
  toolbar->SetIsActive(true);
  EXPECT_EQ(qxBarActiveBarManager(), manager);
  EXPECT_TRUE(qxBarActiveBarControlUsable());
  // Only the popup is disabled, not the toolbar itself, so the answer shows that the windows above
  // the active bar are checked too.
  EnableWindow(popup->GetHandle(), false);
  EXPECT_FALSE(qxBarActiveBarControlUsable()) << "a parent window is disabled";
  EnableWindow(popup->GetHandle(), true);
  toolbar->SetIsActive(false);
}

TEST_F(BarWindowRoutinesTest, LinksControlsAndItemsReadEachOther) {
  auto* manager = NewObject<TqxBarManager>(Form);
  auto* owner = NewObject<TTestLinksOwner>(Form, manager);
  owner->BarParent = Form;
  // The bar control comes before the link's control, as the item control has to report this bar as
  // its parent.
  owner->Links->CreateBarControl();
  auto* item = manager->AddItem(TTestBarItem::StaticClass());
  TqxBarItemLink* link = owner->Links->Add(item);
  link->CreateControl();
  TqxBarItemControl* control = qxBarControlOfLink(link);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(qxBarLinkOfControl(control), link);
  EXPECT_EQ(qxBarItemOfControl(control), item);
  EXPECT_EQ(qxBarItemOfLink(link), item);
  EXPECT_EQ(qxBarGetParentBarOfControl(control), owner->Links->GetBarControl());
  EXPECT_EQ(qxBarControlOfLink(nullptr), nullptr);
  EXPECT_EQ(qxBarLinkOfControl(nullptr), nullptr);
  EXPECT_EQ(qxBarItemOfControl(nullptr), nullptr);
  EXPECT_EQ(qxBarItemOfLink(nullptr), nullptr);
  EXPECT_EQ(qxBarGetParentBarOfControl(nullptr), nullptr);
  // The bar control was created by hand and is destroyed by hand; control must not be used after
  // this.
  owner->Links->DestroyBarControl();
}

} // namespace
