/*
 * Runs controls on a headless display with a manual clock and checks middle-button scrolling,
 * mouse tracking, drag detection and capture. Press, MoveTo and Button inject input and pump the
 * queue at once, while Advance moves the clock and then pumps. Some calls stay in a loop of their
 * own until input ends them; for those, Schedule or input queued beforehand supplies the events,
 * and results are noted inside the scheduled calls. Small helper objects count the callbacks they
 * get and belong to the fixture until TearDown.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "platform/display/headless.h"
#include "platform/win/display.h"
#include "testing/ReferenceImage.h"

namespace {

// A caller that counts how often it heard that the cursor left; with APointTest it also decides
// itself where it is.
class TTrackingCaller : public TObject, public IkxMouseTrackingCaller2 {
  KX_CLASS(TTrackingCaller, TObject)
  void MouseLeave() override { ++Left; }
  // Without a predicate every point counts as inside, whatever bounds the tracking was started
  // with.
  bool IsPointInCaller(const TPoint& P) override { return Inside ? Inside(P) : true; }
  int Left = 0;
  std::function<bool(const TPoint&)> Inside;
};
KX_CLASS_INFO(TTrackingCaller) {}

// Has no point test of its own, so the bounds passed to StartMouseTracking decide when the cursor
// has left.
class TPlainCaller : public TObject, public IkxMouseTrackingCaller {
  KX_CLASS(TPlainCaller, TObject)
  void MouseLeave() override { ++Left; }
  int Left = 0;
};
KX_CLASS_INFO(TPlainCaller) {}

class TCaptureObject : public TObject, public IkxMouseCaptureObject {
  KX_CLASS(TCaptureObject, TObject)
  void DoCancelMode() override { ++Cancelled; }
  int Cancelled = 0;
};
KX_CLASS_INFO(TCaptureObject) {}

class ControlMouseTest : public LibraryControlTest {
protected:
  // T needs a SetContent, so it is TContentControl or a class derived from it. The last Pump
  // handles what the new content size queued before a test looks at the scroll bars.
  template <class T = TContentControl>
  T* NewControl(int AWidth, int AHeight, int AContentWidth = 0, int AContentHeight = 0) {
    TForm* form = NewForm(600, 500);
    auto* control = Add<T>(form, 10, 10, AWidth, AHeight);
    control->SetContent(AContentWidth, AContentHeight);
    Pump();
    return control;
  }
  void TearDown() override {
    // The helpers are freed while the forms and units still exist, since the base TearDown ends
    // both.
    for (TObject* object : Objects) object->Free();
    LibraryControlTest::TearDown();
  }
  template <class T> T* New() {
    // The vector holds the object as a TObject for freeing; the cast back is valid because the
    // element just added is a T.
    Objects.push_back(NewObject<T>());
    return static_cast<T*>(Objects.back());
  }
  std::vector<TObject*> Objects;
};

// The dead zone is the 30-pixel square around the anchor, 485 up to but not including 515. Outside
// it the larger offset picks the direction and the speed is (offset - 15) div 5 + 1. For {440,
// 510} the offsets are 60 and 10, so it goes left at 45 div 5 + 1 = 10.
TEST_F(ControlMouseTest, MiddleButtonScrollingGoesTowardsTheCursorFasterFurtherOut) {
  using detail::scroll_anchor_motion_at;
  const TPoint anchor(500, 500);
  struct Case {
    TPoint P;
    // Which axes may scroll. The offset along a disabled axis is ignored: with only V set, 400
    // pixels to the right give no motion.
    bool H, V;
    TkxDirection Direction;
    int Speed;
  };
  const Case cases[] = {
      {{500, 600}, true, true, dirDown, 12}, // (100 - 15) div 5 + 1 = 18, at most 12
      {{500, 520}, true, true, dirDown, 2},
      {{500, 515}, true, true, dirDown, 1}, // the bottom edge is outside the dead zone
      {{500, 485}, true, true, dirNone, 0}, // the top edge is inside
      {{530, 530}, true, true, dirDown, 4}, // equal offsets go vertically
      {{470, 470}, true, true, dirUp, 4},
      {{540, 510}, true, true, dirRight, 6},
      {{440, 510}, true, true, dirLeft, 10},
      {{900, 510}, false, true, dirNone, 0}, // the dead zone spans the screen's width
      {{900, 520}, false, true, dirDown, 2},
      {{510, 900}, true, false, dirNone, 0},
      {{480, 900}, true, false, dirLeft, 2},
  };
  for (const Case& c : cases) {
    const auto motion = scroll_anchor_motion_at(anchor, 30, c.H, c.V, c.P);
    EXPECT_EQ(motion.Direction, c.Direction) << c.P.X << "," << c.P.Y;
    EXPECT_EQ(motion.Speed, c.Speed) << c.P.X << "," << c.P.Y;
  }
}

// Press returns only after the scheduled left press has ended the scrolling, so the state during
// scrolling is captured by the second scheduled call and compared afterwards.
TEST_F(ControlMouseTest, TheMiddleButtonScrollsOnTheTimerUntilAnotherButtonEndsIt) {
  TContentControl* control = NewControl(200, 100, 150, 1000); // a vertical bar only
  ASSERT_FALSE(control->GetHScrollBar()->GetVisible());
  std::vector<TMouseButton> presses;
  control->SetOnMouseDown(TMouseEvent(
      [&](TObject*, TMouseButton AButton, TShiftState, int, int) { presses.push_back(AButton); }));
  const POINT anchor = At(control, 50, 50);
  bool scrolling = false;
  HCURSOR cursor = nullptr;
  std::unique_ptr<kx::gdi::Surface> desktop;
  Schedule(10, [&] { kx::win::InjectMouseMove({anchor.x, anchor.y + 100}); });
  // 510 ms lies between the ticks at 500 and 520 ms, so the number of ticks does not depend on
  // whether input or timer comes first. Flag, cursor and screen must be read before the press
  // below ends the scrolling.
  Schedule(510, [&] {
    scrolling = control->GetIsScrollingContent();
    cursor = GetCursor();
    desktop = kx::display::CaptureDesktop();
    kx::win::InjectMouseButton(VK_LBUTTON, true);
  });
  Press(anchor, VK_MBUTTON);
  EXPECT_TRUE(scrolling);
  EXPECT_FALSE(control->GetIsScrollingContent());
  EXPECT_EQ(cursor, Screen->GetCursors(crkxDownScroll));
  // Speed 12 moves a line on each of the 25 ticks from 20 to 500 ms.
  EXPECT_EQ(control->Scrolls.size(), 25u);
  EXPECT_EQ(control->Scrolls.front(), (ScrollCall{sbVertical, scLineDown, 0}));
  // 25 lines of 10 pixels each. The furthest offset is at least 1000 - 100 = 900, so the clamp in
  // Scroll does not affect the result.
  EXPECT_EQ(control->Offset.Y, 250);
  EXPECT_EQ(presses, std::vector<TMouseButton>{mbMiddle}) << "the ending press stays in the loop";
  EXPECT_EQ(GetCapture(), nullptr);

  // The anchor showed the vertical bitmap in its round window, centred on the press.
  ASSERT_TRUE(desktop);
  kx::gdi::Surface crop(30, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) crop.Row(y)[x] = desktop->Pixel(anchor.x - 15 + x, anchor.y - 15 + y);
  kx::testing::ExpectMatchesReference(crop, "scroll-anchor-vertical");
  Button(VK_LBUTTON, false);
  Button(VK_MBUTTON, false);
}

TEST_F(ControlMouseTest, AMiddleClickWithoutMovingKeepsScrollingUntilTheNextPress) {
  TContentControl* control = NewControl(200, 100, 500, 1000);
  bool stillScrolling = false;
  // The release arrives while Press is still scrolling. If it ended the scrolling, the flag read
  // at 200 ms would be false.
  Schedule(10, [] { kx::win::InjectMouseButton(VK_MBUTTON, false); });
  Schedule(200, [&] {
    stillScrolling = control->GetIsScrollingContent();
    kx::win::InjectMouseButton(VK_RBUTTON, true);
  });
  Press(At(control, 50, 50), VK_MBUTTON);
  EXPECT_TRUE(stillScrolling);
  EXPECT_FALSE(control->GetIsScrollingContent());
  EXPECT_TRUE(control->Scrolls.empty()) << "the cursor stayed in the dead zone";
  Button(VK_RBUTTON, false);
}

TEST_F(ControlMouseTest, TrackingTellsTheCallerOnceTheCursorLeaves) {
  TContentControl* control = NewControl(200, 100);
  int controlLeft = 0;
  control->SetOnMouseLeave(TNotifyEvent([&](TObject*) { ++controlLeft; }));
  auto* caller = New<TPlainCaller>();
  MoveTo(At(control, 20, 20));
  StartMouseTracking(control, {10, 10, 50, 50}, caller);
  StartMouseTracking(control, {0, 0, 200, 100}, caller);
  ASSERT_TRUE(IsMouseTrackingActive(caller));
  const POINT origin = At(control, 10, 10);
  // The timer keeps its area in screen coordinates: {10, 10, 50, 50} becomes 40 by 40 pixels from
  // the control's point (10, 10).
  EXPECT_EQ(FindMouseTrackingTimer(caller)->Bounds, TRect(origin.x, origin.y, origin.x + 40, origin.y + 40))
      << "tracking twice keeps the first";
  Advance(10);
  EXPECT_EQ(caller->Left, 0);
  MoveTo(At(control, 60, 20)); // out of the area, still on the control
  // One millisecond short of the 10 ms tick, so the caller must not have heard yet; the next
  // Advance(1) completes it.
  Advance(9);
  EXPECT_EQ(caller->Left, 0);
  Advance(1);
  EXPECT_EQ(caller->Left, 1);
  EXPECT_EQ(controlLeft, 0) << "the control only hears of it when the cursor left it";
  EXPECT_FALSE(IsMouseTrackingActive(caller));
  StopMouseTracking(caller);

  // A caller with its own point test, and a control that becomes disabled under the cursor.
  // The control is disabled by a message handler, as anything in a program is.
  auto* own = New<TTrackingCaller>();
  // The cursor is at (60, 20), far outside this one-pixel area, so only the caller's own answer
  // keeps the tracking alive.
  StartMouseTracking(control, {0, 0, 1, 1}, own);
  Advance(10);
  EXPECT_EQ(own->Left, 0) << "the caller's own test says inside";
  // The cursor does not move from here on. Disabling the control is enough for the next tick to
  // report the leave, and this time the control's own OnMouseLeave fires as well.
  Schedule(10, [&] { control->SetEnabled(false); });
  Advance(10);
  Advance(9);
  EXPECT_EQ(own->Left, 0);
  Advance(1);
  EXPECT_EQ(own->Left, 1);
  EXPECT_EQ(controlLeft, 1);
  EXPECT_FALSE(IsMouseTrackingActive(own));
}

TEST_F(ControlMouseTest, TrackingRestsWhileTheCursorRestsAndWakesOnTheNextMessage) {
  TContentControl* control = NewControl(200, 100);
  MoveTo(At(control, 20, 20));
  auto* first = New<TPlainCaller>();
  auto* second = New<TPlainCaller>();
  StartMouseTracking(control, {0, 0, 100, 100}, first);
  // Staggers the two timers: the first ticks at 10 ms and the second at 15 ms, when the first is
  // already at rest.
  Advance(5);
  StartMouseTracking(control, {0, 0, 100, 100}, second);
  // Each one's tick must not wake the other, or the two would take turns for ever.
  Advance(10);
  Advance(10);
  for (auto* caller : {first, second}) {
    TMouseTrackingTimer* timer = FindMouseTrackingTimer(caller);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->GetResting());
    EXPECT_FALSE(timer->GetTimerOn());
  }
  const int running = kxRunningTimerCount();
  Advance(1000);
  EXPECT_EQ(kxRunningTimerCount(), running);

  // Any other message wakes them for one look, which here finds the cursor gone.
  MoveTo(At(control, 150, 20));
  EXPECT_TRUE(FindMouseTrackingTimer(first)->GetTimerOn());
  // x = 150 is beyond the right edge of both areas, which end at 100, so one tick ends both
  // trackings.
  Advance(10);
  EXPECT_EQ(first->Left, 1);
  EXPECT_EQ(second->Left, 1);
  EXPECT_FALSE(IsMouseTrackingActive(first));
  EXPECT_FALSE(IsMouseTrackingActive(second));
}

// No window of the program gets the move to the desktop, yet the resting timer has to wake and
// report the leave within 10 ms.
TEST_F(ControlMouseTest, ARestingTrackerHearsOfACursorThatLeftForTheBareDesktop) {
  TContentControl* control = NewControl(200, 100);
  MoveTo(At(control, 20, 20));
  auto* caller = New<TPlainCaller>();
  StartMouseTracking(control, {0, 0, 200, 100}, caller);
  Advance(10);
  ASSERT_TRUE(FindMouseTrackingTimer(caller)->GetResting());
  const int running = kxRunningTimerCount();
  Advance(1000);
  EXPECT_EQ(kxRunningTimerCount(), running) << "no wake-ups while the cursor rests";
  EXPECT_EQ(caller->Left, 0);

  MoveTo({1900, 1060}); // over none of the program's windows
  Advance(10);
  EXPECT_EQ(caller->Left, 1);
  EXPECT_FALSE(IsMouseTrackingActive(caller));
  MoveTo({1910, 1060});
  EXPECT_EQ(Pump(), 0) << "the desktop's moves bring nothing more";
}

TEST_F(ControlMouseTest, DragDetectionEndsOnReleaseOnLeavingTheSquareOrOnEscape) {
  TContentControl* control = NewControl(200, 100);
  // Key messages go to the focused window, which the escape case depends on.
  control->SetFocus();
  Pump();
  const POINT press = At(control, 50, 50);
  MoveTo(press);
  struct Case {
    const char* Name;
    std::function<void()> Input;
    // 0 when the button is released inside the square, 1 when the cursor leaves it, 2 when the
    // detection is cancelled.
    int Result;
  };
  const Case cases[] = {
      {"release",
       [&] {
         kx::win::InjectMouseMove({press.x + 4, press.y - 4});
         kx::win::InjectMouseButton(VK_LBUTTON, false);
       },
       0},
      {"leave",
       [&] {
         // Five pixels is the first distance outside; the release case moves 4 both ways and still
         // counts as inside.
         kx::win::InjectMouseMove({press.x + 5, press.y});
       },
       1},
      {"escape",
       [] {
         kx::win::InjectKey(VK_ESCAPE, true);
         kx::win::InjectKey(VK_ESCAPE, false);
       },
       2},
      {"capture lost", [] { Schedule(50, [] { ReleaseCapture(); }); }, 2},
  };
  for (const Case& c : cases) {
    // The input is only queued, not pumped, so the loop itself receives it. The capture is
    // released 50 ms later, once the loop has taken it.
    c.Input();
    EXPECT_EQ(RunDragDetectLoop(control->GetHandle(), TPoint(press)), c.Result) << c.Name;
    EXPECT_EQ(GetCapture(), nullptr) << c.Name;
    // Puts the cursor back in the middle of the square for the next case.
    MoveTo(press);
    Pump();
  }
}

TEST_F(ControlMouseTest, LosingTheCaptureWhileADragIsStartingCancelsIt) {
  auto* control = NewControl<TDragControl>(200, 100);
  auto* first = New<TCaptureObject>();
  auto* second = New<TCaptureObject>();
  Press(At(control, 50, 50));
  ASSERT_EQ(control->GetDragAndDropState(), ddsStarting);
  control->SetMouseCaptureObject(first);
  control->SetMouseCaptureObject(second);
  EXPECT_EQ(first->Cancelled, 1) << "the previous holder hears that it lost the capture";
  EXPECT_TRUE(control->MouseCapture());
  // Empties the log so that the count below covers only what giving up the capture sends.
  control->Messages.clear();
  control->SetMouseCaptureObject(nullptr);
  EXPECT_EQ(second->Cancelled, 1);
  EXPECT_EQ(std::count(control->Messages.begin(), control->Messages.end(), UINT(WM_CANCELMODE)), 1);
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);
  EXPECT_FALSE(control->MouseCapture());
  Button(VK_LBUTTON, false);
}

TEST_F(ControlMouseTest, AnAutomaticDragStartsOnceThePressLeavesTheDragSquare) {
  TContentControl* control = NewControl(200, 100);
  control->SetDragMode(dmAutomatic);
  const POINT press = At(control, 50, 50);
  // Both moves arrive while Press is still handling the button. 3 pixels stay within the square's
  // limit of 4 and start nothing; 8 pixels leave it and start the drag.
  Schedule(10, [&] { kx::win::InjectMouseMove({press.x, press.y + 3}); });
  Schedule(20, [&] { kx::win::InjectMouseMove({press.x, press.y + 8}); });
  Press(press);
  EXPECT_TRUE(control->Dragging());
  Button(VK_LBUTTON, false);
  EXPECT_FALSE(control->Dragging());
}

} // namespace
