#pragma once
// What the bars' sweep scripts share: where a part of a control and a shown link stand on the screen,
// the manager of a form, a form read from its stream, a toolbar dragged by its caption and an item
// dragged in customizing mode.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Streams.h"
#include "testing/ScheduledInput.h"
#include "testing/SweepScripts.h"

namespace bar_sweep_support {

inline POINT ScreenCentre(TControl* AControl, const TRect& AClientRect) {
  const TPoint p = AControl->ClientToScreen(AClientRect.CenterPoint());
  return POINT{p.X, p.Y};
}

// The middle of a link's item; a link not shown fails the test and answers the screen's corner.
inline POINT ScreenOf(TqxBarItemLink* ALink) {
  if (ALink == nullptr || ALink->GetControl() == nullptr) {
    ADD_FAILURE() << (ALink != nullptr ? StringToUTF8(ALink->GetCaption()) : std::string("a link")) << " is not shown";
    return POINT{0, 0};
  }
  return ScreenCentre(ALink->GetControl()->GetParent(), ALink->GetItemRect());
}

inline TqxBarManager* ManagerOf(TComponent* AForm) {
  return AForm != nullptr ? dynamic_cast<TqxBarManager*>(qxBarManagerOfOwner(AForm)) : nullptr;
}

// A point of the bar's caption (of its grip, docked) where the bar stands now: between the program's
// caption buttons at the caption's start and the mark and close button at its end.
inline POINT CaptionOf(TqxBar* ABar) {
  auto* control = static_cast<TqxBarControl*>(ABar->GetControl());
  const TRect r = control->GetCaptionRect();
  if (!r.IsEmpty()) {
    const int left = r.Left + ABar->GetCaptionButtons()->GetRect().Width();
    int right = std::min(r.Right, left + 20);
    if (control->HasMark()) right = std::min(right, control->GetMarkRect().Left);
    if (!control->GetCloseButtonRect().IsEmpty()) right = std::min(right, control->GetCloseButtonRect().Left);
    return ScreenCentre(control, TRect(left, r.Top, std::max(right, left + 2), r.Bottom));
  }
  // The grip of a docked bar stands before its client area, in its frame.
  RECT window{};
  GetWindowRect(control->GetHandle(), &window);
  return control->GetDockingStyle() == dsLeft || control->GetDockingStyle() == dsRight
             ? POINT{(window.left + window.right) / 2, window.top + 4}
             : POINT{window.left + 4, (window.top + window.bottom) / 2};
}

// The bar dragged by its caption (or grip) through the offsets from there, then to ATo, where the
// mouse rests ARest milliseconds before the button comes up (a floating bar docks only once the mouse
// rests over the dock); a bar the handlers freed is not there to drag.
inline void DragBar(TqxBar* ABar, std::initializer_list<POINT> AOffsets, POINT ATo, unsigned ARest = 0) {
  if (ABar == nullptr || ABar->GetControl() == nullptr) return;
  const POINT from = CaptionOf(ABar);
  kx::testing::sweep::MoveTo(from);
  std::vector<POINT> path;
  for (POINT d : AOffsets) path.push_back({from.x + d.x, from.y + d.y});
  path.push_back(ATo);
  path.push_back({ATo.x + 2, ATo.y + 2});
  const auto release = [] {
    if (GetAsyncKeyState(VK_LBUTTON) < 0) kx::win::InjectMouseButton(VK_LBUTTON, false);
  };
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  // The drag's loop takes the cursor where the press left it, then waits: the moves and the release
  // come on the clock.
  kx::testing::Schedule(50, [path, ARest, release] {
    for (POINT p : path) kx::win::InjectMouseMove(p);
    if (ARest == 0)
      release();
    else
      kx::testing::Schedule(ARest, release);
  });
  kx::testing::SweepPump();
  kx::testing::SweepWait(300 + ARest);
}

// The record of a sweep runs in the test's own process, each scene in a copy of it: what a step did
// is checked in the record, where no handler acted (and freed what the check reads).
inline pid_t& RecordProcess() {
  static pid_t pid = 0;
  return pid;
}
template <class TDone> void ExpectInRecord(TDone ADone, const char* AWhat) {
  if (getpid() != RecordProcess()) return;
  EXPECT_TRUE(ADone()) << "the step did not do what it names: " << AWhat;
}

// An item dragged in customizing mode from AFrom through APath, where it is let go. The drag starts
// with the first move off the press; its loop (and the drag detection of a list before it) takes the
// cursor where that move left it, then waits: the rest of the moves and the release come on the clock.
inline void DragItem(POINT AFrom, std::vector<POINT> APath) {
  kx::testing::sweep::MoveTo(AFrom);
  kx::testing::Schedule(50, [AFrom, APath] {
    kx::win::InjectMouseMove({AFrom.x + 8, AFrom.y + 8});
    kx::testing::Schedule(100, [APath] {
      for (POINT p : APath) kx::win::InjectMouseMove(p);
      if (GetAsyncKeyState(VK_LBUTTON) < 0) kx::win::InjectMouseButton(VK_LBUTTON, false);
    });
  });
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::testing::SweepPump();
  kx::testing::SweepWait(400);
}

inline TqxBar* AddStoredBar(TqxBarManager* AManager, const String& ACaption, int ARow,
                            std::initializer_list<const char16_t*> AButtons) {
  TqxBar* bar = AManager->GetBars()->Add();
  bar->SetCaption(ACaption);
  bar->SetDockingStyle(dsTop);
  bar->SetRow(ARow);
  for (const char16_t* caption : AButtons) {
    auto* button = NewObject<TqxBarButton>(AManager->GetOwner());
    button->SetName(String(u"Button") + caption);
    button->SetCaption(caption);
    button->SetCategory(0);
    bar->GetItemLinks()->Add(button);
  }
  bar->SetVisible(true);
  return bar;
}

// The form as the program's designer left it, read from its stream (so that its toolbars can be
// reset): a manager with the toolbars "Tools" (One, Two, Three) and "Other" (Four, Five).
inline TForm* StoredForm() {
  RegisterClasses({TqxBarManager::StaticClass(), TqxBarButton::StaticClass()});
  auto* designed = NewObject<TForm>(nullptr);
  auto* manager = NewObject<TqxBarManager>(designed);
  manager->SetName(u"BarManager");
  // A style whose toolbars show the mark.
  manager->SetStyle(bmsFlat);
  manager->GetCategories()->Add(u"Commands");
  AddStoredBar(manager, u"Tools", 0, {u"One", u"Two", u"Three"});
  AddStoredBar(manager, u"Other", 1, {u"Four", u"Five"});
  TMemoryStream stream;
  stream.WriteComponent(designed);
  designed->Free();
  stream.SetPosition(0);
  auto* form = NewObject<TForm>(Application);
  stream.ReadComponent(form);
  UnRegisterClasses({TqxBarManager::StaticClass(), TqxBarButton::StaticClass()});
  return form;
}

} // namespace bar_sweep_support
