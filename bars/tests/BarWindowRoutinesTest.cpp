#include <gtest/gtest.h>

#include "bars/qxBarWindowRoutines.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/win/winuser.h"

#include "BarTestSupport.h"

namespace {

using BarWindowRoutinesTest = BarsTest;

TEST_F(BarWindowRoutinesTest, FormsOfControlsAndComponents) {
  // A form placed on a panel of another form: the nearest form is the inner one, the top-level
  // form the outer one.
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* inner = NewObject<TForm>(Form);
  inner->SetParent(panel);
  auto* label_panel = NewObject<TPanel>(inner);
  label_panel->SetParent(inner);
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

TEST_F(BarWindowRoutinesTest, TimersWindowsAndFocus) {
  Form->HandleNeeded();
  HWND wnd = Form->GetHandle();
  EXPECT_FALSE(qxBarIsAnotherProcessWindow(wnd));
  EXPECT_TRUE(qxBarIsAnotherProcessWindow(nullptr));

  UINT_PTR id = SetTimer(wnd, 5, 100, nullptr);
  ASSERT_EQ(id, 5u);
  EXPECT_TRUE(qxBarStopTimer(wnd, id));
  EXPECT_EQ(id, 0u);
  EXPECT_FALSE(qxBarStopTimer(wnd, id)) << "nothing left to stop";
  UINT_PTR unknown = 9;
  EXPECT_FALSE(qxBarStopTimer(wnd, unknown));
  EXPECT_EQ(unknown, 9u) << "a timer that did not stop keeps its id";

  HWND child = CreateWindowExW(0, u"STATIC", u"", WS_CHILD, 0, 0, 10, 10, wnd, nullptr, nullptr, nullptr);
  EXPECT_EQ(qxBarFindFrameworkControl(child), Form) << "the window's own has none";
  EXPECT_EQ(qxBarFirstFrameworkParent(child), wnd);
  EXPECT_EQ(qxBarFirstFrameworkParent(wnd), nullptr) << "a top-level window has no parent to climb to";
  HWND kept = child;
  qxBarDropWindowHandle(kept, false);
  EXPECT_EQ(kept, nullptr);
  EXPECT_TRUE(IsWindow(child));

  Form->Show();
  Pump();
  SetFocus(wnd);
  EXPECT_TRUE(qxBarIsParentFocused(wnd));
  EXPECT_TRUE(qxBarIsParentFocused(child)) << "its parent has the focus";
  SetFocus(child);
  EXPECT_FALSE(qxBarIsParentFocused(wnd)) << "the focus below it does not count";

  HWND handle = child;
  qxBarDropWindowHandle(child, true);
  EXPECT_EQ(child, nullptr);
  EXPECT_FALSE(IsWindow(handle));
}

} // namespace
