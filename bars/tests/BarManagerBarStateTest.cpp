// What the manager keeps for its bar windows: update blocks, the customizing selection, the
// toolbar that has the keyboard, the one bar tracked by the mouse, re-sent mouse moves, the
// floating bars disabled under a modal dialog, and the forms and windows it answers.

#include <gtest/gtest.h>

#include "BarTestClasses.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "controls/kxControlsMouse.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// Checks the state that a manager shares among its bar windows, using real windows on a shown
// form. NewBar builds a bar with buttons, shows it and pumps the messages, after which the static
// helpers give its window, the control of a button or a point on the screen. Tests then call the
// manager or the bar's control directly, or inject mouse moves and pump again, and check what the
// manager reports. Several of them also free a bar or a control, because the manager must not go
// on pointing at it.
class BarManagerBarStateTest : public BarsTest {
protected:
  // The form has a fixed place and size and is shown, so that bars get windows and the points used
  // for the mouse lie on the screen.
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 800, 500);
    Manager = NewObject<TqxBarManager>(Form);
    Form->Show();
  }
  // A shown toolbar of AButtons buttons docked at the top, in a row of its own.
  TqxBar* NewBar(const String& ACaption, int AButtons, TqxBarDockingStyle AStyle = dsTop) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(ACaption);
    bar->SetShowMark(false);
    for (int i = 0; i < AButtons; ++i) {
      TqxBarItem* item = Manager->AddButton();
      item->SetCaption(ACaption + u" " + String(1, static_cast<char16_t>(u'A' + i)));
      bar->GetItemLinks()->Add(item);
    }
    bar->SetDockingStyle(AStyle);
    // The new bar is already counted, so the first bar asks for row 1 and the second for row 2.
    // Different rows keep docked bars from sharing one.
    bar->SetRow(Manager->GetBars()->GetCount());
    bar->SetVisible(true);
    // Messages waiting from showing the bar are handled here, so callers can use its control and
    // item rectangles at once.
    Pump();
    return bar;
  }
  static TqxBarControl* ControlOf(TqxBar* ABar) { return static_cast<TqxBarControl*>(ABar->GetControl()); }
  // The index counts visible links only, and the bar must be shown, since its items have no
  // controls before that.
  static TqxBarItemControl* ItemControl(TqxBar* ABar, int AIndex) {
    return ABar->GetItemLinks()->VisibleItemAt(AIndex)->GetControl();
  }
  // The item's rectangle is relative to the bar's window, so its centre is converted to screen
  // coordinates, which the injected mouse moves need.
  static POINT ScreenCentre(TqxBar* ABar, int AIndex) {
    const TRect r = ABar->GetItemLinks()->VisibleItemAt(AIndex)->GetItemRect();
    const TPoint p = ControlOf(ABar)->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    return POINT{p.X, p.Y};
  }

  TqxBarManager* Manager = nullptr;
};

TEST_F(BarManagerBarStateTest, ALinkAddedInsideAnUpdateBlockGetsItsControlWhenTheBlockCloses) {
  TqxBar* bar = NewBar(u"Tools", 1);
  // Set by hand so that opening the block has something to forget. Only changes made inside the
  // block should count when it closes.
  bar->SetChanged(true);
  Manager->BeginUpdate();
  EXPECT_FALSE(bar->GetChanged()) << "what changed before the block is forgotten";
  Manager->BeginUpdate();
  TqxBarItemLink* link = bar->GetItemLinks()->Add(Manager->AddButton());
  EXPECT_EQ(link->GetControl(), nullptr) << "a locked bar builds nothing";
  EXPECT_TRUE(bar->GetChanged());
  Manager->EndUpdate();
  EXPECT_EQ(link->GetControl(), nullptr) << "an inner block closing changes nothing";
  Manager->EndUpdate();
  EXPECT_NE(link->GetControl(), nullptr);
  EXPECT_FALSE(bar->GetChanged());

  // Closed without looking at the bars, the block forgets their changes.
  Manager->SetLockUpdate(true);
  bar->GetItemLinks()->Add(Manager->AddButton());
  EXPECT_TRUE(bar->GetChanged());
  Manager->SetLockUpdate(false);
  EXPECT_FALSE(bar->GetChanged());
}

// One toolbar may move its selection among its own items freely. As soon as another toolbar takes
// the selection, the first must let go, because the manager knows a single selected item.
TEST_F(BarManagerBarStateTest, ANewCustomizingSelectionOnAnotherToolbarClearsTheOldOne) {
  TqxBar* first = NewBar(u"First", 2);
  TqxBar* second = NewBar(u"Second", 1);
  Manager->SetDesigning(true, false);
  ControlOf(first)->SetKeySelectedControl(ItemControl(first, 0));
  EXPECT_EQ(Manager->GetSelectedItem(), ItemControl(first, 0));
  ControlOf(first)->SetKeySelectedControl(ItemControl(first, 1));
  EXPECT_EQ(ControlOf(first)->GetSelectedControl(), ItemControl(first, 1)) << "the same toolbar keeps its own";

  ControlOf(second)->SetKeySelectedControl(ItemControl(second, 0));
  EXPECT_EQ(Manager->GetSelectedItem(), ItemControl(second, 0));
  EXPECT_EQ(ControlOf(first)->GetSelectedLink(), nullptr);

  // The selected control going leaves the manager pointing at nothing.
  second->GetItemLinks()->VisibleItemAt(0)->DestroyControl();
  EXPECT_EQ(Manager->GetSelectedItem(), nullptr);
  // Customizing is switched off again so that the teardown works on ordinary bars.
  Manager->SetDesigning(false, false);
}

// The manager remembers which toolbar had the keyboard before the current one. Here First takes
// it, then Second, and when Second lets go it returns to First.
TEST_F(BarManagerBarStateTest, TheKeyboardGoesBackToTheToolbarThatHadIt) {
  TqxBar* first = NewBar(u"First", 1);
  TqxBar* second = NewBar(u"Second", 1);
  ControlOf(first)->BarGetFocus(nullptr);
  EXPECT_EQ(Manager->GetFocusedBarControl(), ControlOf(first));
  ControlOf(second)->BarGetFocus(nullptr);
  EXPECT_EQ(Manager->GetFocusedBarControl(), ControlOf(second));
  ControlOf(second)->BarLostFocus();
  EXPECT_EQ(Manager->GetFocusedBarControl(), ControlOf(first));

  // A toolbar that went is never given the keyboard back.
  ControlOf(second)->BarGetFocus(nullptr);
  first->Free();
  ControlOf(second)->BarLostFocus();
  EXPECT_EQ(Manager->GetFocusedBarControl(), nullptr);
}

TEST_F(BarManagerBarStateTest, OneBarAtATimeIsTrackedByTheMouse) {
  TqxBar* first = NewBar(u"First", 1);
  TqxBar* second = NewBar(u"Second", 1);
  kx::win::InjectMouseMove(ScreenCentre(first, 0));
  Pump();
  ASSERT_TRUE(Manager->IsMouseTrackingBarControl(ControlOf(first)));
  EXPECT_EQ(ControlOf(first)->GetViewState(), bvsHot);

  // The cursor is still over the first bar, so the change comes from this call and not from a
  // mouse move.
  Manager->BeginBarMouseTracking(ControlOf(second));
  EXPECT_TRUE(Manager->IsMouseTrackingBarControl(ControlOf(second)));
  EXPECT_FALSE(Manager->IsMouseTrackingBarControl(ControlOf(first)));
  EXPECT_EQ(ControlOf(first)->GetViewState(), bvsNormal) << "the previous bar was left";
  // The cast chooses the interface under which the control registered its tracking, since the
  // tracking is looked up by that pointer.
  EXPECT_FALSE(IsMouseTrackingActive(static_cast<IkxMouseTrackingCaller2*>(ControlOf(first))));

  // The address is saved first because the bar can no longer be asked for its control once it is
  // freed.
  TqxBarControl* control = ControlOf(second);
  second->Free();
  EXPECT_FALSE(Manager->IsMouseTrackingBarControl(control));
}

TEST_F(BarManagerBarStateTest, AMouseMoveIsResentOnlyToTheBarUnderTheCursor) {
  TqxBar* first = NewBar(u"First", 2);
  TqxBar* second = NewBar(u"Second", 1);
  kx::win::InjectMouseMove(ScreenCentre(first, 1));
  Pump();
  EXPECT_EQ(ControlOf(first)->GetSelectedControl(), ItemControl(first, 1));

  // Hot tracking ended without the mouse moving: the re-sent move brings it back.
  ControlOf(first)->SetMouseSelectedControl(nullptr);
  // The cursor is not over the bar named here, so no move is sent. The call without a bar, further
  // down, goes to whichever bar is under the cursor.
  Manager->ResendMouseMove(ControlOf(second));
  Pump();
  EXPECT_EQ(ControlOf(first)->GetSelectedControl(), nullptr) << "another bar was named";
  Manager->ResendMouseMove();
  Pump();
  EXPECT_EQ(ControlOf(first)->GetSelectedControl(), ItemControl(first, 1));
}

TEST_F(BarManagerBarStateTest, FloatingBarsDisabledForADialogAreEnabledAgainExactly) {
  TqxBar* floating = NewBar(u"Floating", 1, dsNone);
  TqxBar* disabled = NewBar(u"Disabled", 1, dsNone);
  TqxBar* docked = NewBar(u"Docked", 1);
  ASSERT_NE(ControlOf(floating), nullptr);
  // This bar is disabled before the manager acts. The manager has to remember which windows it
  // disabled itself and enable just those again.
  EnableWindow(ControlOf(disabled)->GetHandle(), FALSE);

  Manager->DisableFloatingBars();
  EXPECT_FALSE(IsWindowEnabled(ControlOf(floating)->GetHandle()));
  // Docked bars are left alone, as they are child windows and a disabled form already keeps input
  // from them.
  EXPECT_TRUE(IsWindowEnabled(ControlOf(docked)->GetHandle()));
  Manager->EnableFloatingBars();
  EXPECT_TRUE(IsWindowEnabled(ControlOf(floating)->GetHandle()));
  EXPECT_FALSE(IsWindowEnabled(ControlOf(disabled)->GetHandle())) << "it was disabled before";
}

TEST_F(BarManagerBarStateTest, TheFormsAndWindowsTheManagerAnswers) {
  // A manager on a panel of a form answers that form.
  auto* other = NewObject<TForm>(Application);
  auto* panel = NewObject<TPanel>(other);
  panel->SetParent(other);
  // The owner is a panel and not a form, so the manager has to look further up to find the form.
  auto* panelManager = NewObject<TqxBarManager>(panel);
  EXPECT_EQ(panelManager->GetMasterForm(), other);
  EXPECT_EQ(Manager->GetMasterForm(), Form);

  EXPECT_TRUE(Manager->IsOwnerEditable());
  // Design mode alone does not forbid editing, and neither does the plain form before it. Only the
  // two flags together do, as the next step shows.
  Form->SetDesigning(true, false);
  EXPECT_TRUE(Manager->IsOwnerEditable());
  Form->SetInline(true);
  EXPECT_FALSE(Manager->IsOwnerEditable()) << "a frame inlined into a form being designed";
  Form->SetInline(false);
  Form->SetDesigning(false, false);

  const HWND app = Application->GetHandle();
  // A hidden window is no use as the owner of a popup, so the form's window has to be chosen
  // instead.
  ShowWindow(app, SW_HIDE);
  EXPECT_EQ(Manager->PopupOwnerWindow(), Form->GetHandle()) << "the application's window is hidden";
}

TEST_F(BarManagerBarStateTest, ADockedBarLetsItsDockShowThrough) {
  Manager->SetDockColor(clRed);
  TqxBar* docked = NewBar(u"Docked", 1);
  TqxBar* floating = NewBar(u"Floating", 1, dsNone);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(10, 10);
  HDC dc = bitmap.GetCanvas()->GetHandle();
  const TRect r(0, 0, 10, 10);
  for (TqxBar* bar : {docked, floating}) {
    // The bitmap is painted black before each bar. The red of the dock can then only come from the
    // painter, and a pixel still black shows that it left the floating bar's background alone.
    FillRect(dc, r.AsRECT(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Manager->GetPainter()->BarFillParentBackground(ControlOf(bar), dc, clNone, nullptr, r, r);
    // The mask drops the top byte, which is not part of the colour. A COLORREF keeps red in the
    // lowest byte, so the docked bar gives 0x0000FF.
    EXPECT_EQ(GetPixel(dc, 5, 5) & 0xFFFFFF, bar == docked ? RGB(255, 0, 0) : 0u) << StringToUTF8(bar->GetCaption());
  }

  // A bar over a picture is double-buffered from the start.
  EXPECT_FALSE(ControlOf(docked)->GetDoubleBuffered());
  // Giving the picture a size makes it count as present. It is done before the third bar is
  // created, because that bar's window looks for it when it is made.
  Manager->GetBackgrounds()->GetBar()->SetSize(8, 8);
  TqxBar* pictured = NewBar(u"Pictured", 1);
  EXPECT_TRUE(ControlOf(pictured)->GetDoubleBuffered());
}

} // namespace
