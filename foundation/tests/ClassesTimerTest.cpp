/*
 * Runs timers on a manually advanced clock, so that tick times can be compared exactly, and then
 * checks object links and scalable components without that fixture. Run moves the clock and lets
 * Pump dispatch what fell due; handlers made by Recorder append to Ticks, with times counted from
 * Start. The units have to be started while the manual clock is in use and stopped before the real
 * one returns. The link and scaling tests work on their own small component classes, which record
 * what the base class does to them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/kxClasses.h"
#include "platform/framework/Streams.h"
#include "platform/win/clock.h"
#include "platform/win/winuser.h"

namespace {

class TimerTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    // Started only after the clock is switched, so that the unit runs on manual time from its
    // first call.
    Units = new TqxUnitsScope({&kxClassesUnit});
  }
  void TearDown() override {
    delete Units;
    MSG msg;
    // Leftover messages are taken out without being dispatched; otherwise the next test's Pump
    // would see them.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    kx::win::UseRealClock();
  }
  // Advances the clock in steps of 1 ms and dispatches what falls due.
  void Run(ULONGLONG AMilliseconds) {
    // Single steps keep the recorded times exact. After one jump of 50 ms, ticks due at 10 and 20
    // would both be recorded at 50, because the handler reads the clock when it is dispatched.
    for (ULONGLONG i = 0; i < AMilliseconds; ++i) {
      kx::win::AdvanceClock(1);
      Pump();
    }
  }
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Noted before the dispatch and whether or not a timer fires, so an empty TimerWindows means
      // that Pump met no WM_TIMER at all.
      if (msg.message == WM_TIMER) TimerWindows.push_back(msg.hwnd);
      DispatchMessageW(&msg);
    }
  }
  // "name@time" for each tick, time counted from the test's start.
  TNotifyEvent Recorder(const char* AName) {
    // The handler keeps the fixture and the bare name pointer, so both must outlive the timer; the
    // string literals passed here do. Start is read at each tick, so setting it again affects
    // later ticks too.
    return TNotifyEvent([this, AName](TObject*) {
      Ticks.push_back({AName, kx::win::ClockMilliseconds() - Start});
    });
  }

  TqxUnitsScope* Units = nullptr;
  // Read while the fixture is constructed, before SetUp switches the clock. Tests that compare
  // tick times therefore set it again first.
  ULONGLONG Start = kx::win::ClockMilliseconds();
  std::vector<std::pair<std::string, ULONGLONG>> Ticks;
  std::vector<HWND> TimerWindows;
};

using Tick = std::pair<std::string, ULONGLONG>;

TEST_F(TimerTest, TimersShareOneHiddenWindow) {
  Start = kx::win::ClockMilliseconds();
  TkxTimer* fast = kxNewTimer(10, true, Recorder("fast"));
  TkxTimer* slow = kxNewTimer(25, true, Recorder("slow"));
  EXPECT_EQ(kxRunningTimerCount(), 2);
  Run(50);
  // Both timers are due at 50 (5 x 10 and 2 x 25); the one created first is expected to tick
  // first.
  std::vector<Tick> expected{{"fast", 10}, {"fast", 20}, {"slow", 25}, {"fast", 30},
                             {"fast", 40}, {"fast", 50}, {"slow", 50}};
  EXPECT_EQ(Ticks, expected);
  ASSERT_NE(kxTimerWindow(), nullptr);
  for (HWND window : TimerWindows) EXPECT_EQ(window, kxTimerWindow()->GetHandle());
  fast->Free();
  slow->Free();
  EXPECT_EQ(kxRunningTimerCount(), 0);
}

TEST_F(TimerTest, ATimerRunsOnlyEnabledAndWithAHandler) {
  auto* timer = NewObject<TkxTimer>(nullptr);
  EXPECT_TRUE(timer->GetEnabled());
  EXPECT_EQ(timer->GetInterval(), 1000u);
  EXPECT_FALSE(timer->GetTimerOn()); // no OnTimer: never armed
  Run(1000);
  EXPECT_TRUE(TimerWindows.empty());

  Start = kx::win::ClockMilliseconds();
  timer->SetInterval(20);
  EXPECT_FALSE(timer->GetTimerOn());
  timer->SetOnTimer(Recorder("t"));
  EXPECT_TRUE(timer->GetTimerOn());
  Run(20);
  timer->SetEnabled(false);
  EXPECT_FALSE(timer->GetTimerOn());
  Run(100);
  // Of the 120 ms run since Start the timer was armed for the first 20 only, hence a single tick.
  EXPECT_EQ(Ticks, (std::vector<Tick>{{"t", 20}}));

  // Clearing the handler disarms it too.
  timer->SetEnabled(true);
  // The timer was enabled just before with its handler still set, so it is the cleared handler
  // alone that disarms it here.
  timer->SetOnTimer(nullptr);
  EXPECT_FALSE(timer->GetTimerOn());
  EXPECT_EQ(kxRunningTimerCount(), 0);
  timer->Free();
}

TEST_F(TimerTest, AChangedIntervalCountsFromTheChangeAndZeroIsIgnored) {
  Start = kx::win::ClockMilliseconds();
  TkxTimer* timer = kxNewTimer(100, true, Recorder("t"));
  Run(60);
  timer->SetInterval(0); // ignored: neither changed nor restarted
  EXPECT_EQ(timer->GetInterval(), 100u);
  // Completes the original 100 ms (60 + 40). Had the zero restarted the count, the tick would not
  // come before 160.
  Run(40);
  EXPECT_EQ(Ticks, (std::vector<Tick>{{"t", 100}}));
  Run(30);
  timer->SetInterval(50); // restarts: the next tick is 50 ms after the change
  Run(60);
  // The change fell at 60 + 40 + 30 = 130, so the tick comes at 130 + 50 = 180. The run ends at
  // 190, before the next one at 230.
  EXPECT_EQ(Ticks, (std::vector<Tick>{{"t", 100}, {"t", 180}}));
  timer->Free();
}

TEST_F(TimerTest, TimerMessagesOfNoRunningTimerAreDropped) {
  int count = 0;
  TkxTimer* timer = kxNewTimer(10, true, TNotifyEvent([&](TObject*) { ++count; }));
  HWND window = kxTimerWindow()->GetHandle();
  // SendMessageW returns only after the window procedure has run, so the count can be checked
  // without pumping.
  SendMessageW(window, WM_TIMER, 0x7FFFFFF0, 0);
  EXPECT_EQ(count, 0);
  // A tick already queued when its timer stops finds nothing to fire.
  kx::win::AdvanceClock(10);
  MSG pending;
  // The tick is held in pending instead of going through Pump, which leaves room to stop the timer
  // between queueing and dispatch.
  ASSERT_TRUE(PeekMessageW(&pending, window, WM_TIMER, WM_TIMER, PM_REMOVE));
  timer->SetEnabled(false);
  DispatchMessageW(&pending);
  EXPECT_EQ(count, 0);
  timer->SetEnabled(true);
  Run(10);
  EXPECT_EQ(count, 1);
  timer->Free();
}

TEST_F(TimerTest, NoWindowIsMadeOnceTheUnitIsFinalizing) {
  TkxTimer* survivor = kxNewTimer(10, true, TNotifyEvent([](TObject*) {}));
  HWND window = kxTimerWindow()->GetHandle();
  // Finalizes the unit while a timer is still running. Units is then cleared so that it does not
  // dangle until a new scope is stored in it.
  delete Units;
  Units = nullptr;
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(kxTimerWindow(), nullptr);
  TkxTimer* late = kxNewTimer(10, true, TNotifyEvent([](TObject*) {}));
  // Enabled, with a handler and an interval, yet not armed: there is no window to receive its
  // messages.
  EXPECT_FALSE(late->GetTimerOn());
  EXPECT_EQ(kxTimerWindow(), nullptr);
  late->Free();
  survivor->Free(); // its window and list are gone; stopping it is still safe
  // Starting the unit again makes the window available once more; TearDown deletes this scope.
  Units = new TqxUnitsScope({&kxClassesUnit});
  EXPECT_NE(kxTimerWindow(), nullptr);
}

TEST_F(TimerTest, PublishesEnabledIntervalAndOnTimer) {
  auto* timer = NewObject<TkxTimer>(nullptr);
  // Set by name, which works only for published properties; the getters then show that the values
  // reached the timer.
  SetOrdProp(timer, u"Interval", 250);
  SetOrdProp(timer, u"Enabled", 0);
  EXPECT_EQ(timer->GetInterval(), 250u);
  EXPECT_FALSE(timer->GetEnabled());
  EXPECT_NE(GetPropInfo(timer, u"OnTimer"), nullptr);
  timer->Free();
}

// --- weak links and component bases ----------------------------------------------------------

class TWatchedComponent : public TkxComponent {
  KX_CLASS(TWatchedComponent, TkxComponent)
  using TkxComponent::TkxComponent;
  // The flag has to be read while the object still exists and kept in a static, since the test
  // looks at it after Free.
  ~TWatchedComponent() override { DestroyingSeen = IsDestroying(); }
  static inline bool DestroyingSeen = false;
};
KX_CLASS_INFO(TWatchedComponent) {}

TEST(ObjectLinks, ALinkReadsNilOnceItsTargetIsDestroyed) {
  auto* target = NewObject<TWatchedComponent>(nullptr);
  auto* other = NewObject<TWatchedComponent>(nullptr);
  TkxObjectLink* first = kxNewObjectLink(target);
  TkxObjectLink* second = kxNewObjectLink(target);
  TkxObjectLink* unrelated = kxNewObjectLink(other);
  EXPECT_EQ(kxNewObjectLink(nullptr), nullptr);
  ASSERT_EQ(first->Ref, target);

  // The static keeps its value between objects, so it is reset right before the destruction that
  // is being watched.
  TWatchedComponent::DestroyingSeen = false;
  target->Free();
  EXPECT_TRUE(TWatchedComponent::DestroyingSeen);
  EXPECT_EQ(first->Ref, nullptr);
  EXPECT_EQ(second->Ref, nullptr);
  EXPECT_EQ(unrelated->Ref, other);

  kxFreeObjectLink(first); // a link whose target died is freed like any other
  kxFreeObjectLink(nullptr);
  kxFreeObjectLink(second);
  kxFreeObjectLink(unrelated);
  other->Free();
  // The controller went with the last link; a new link starts another.
  auto* again = NewObject<TWatchedComponent>(nullptr);
  TkxObjectLink* link = kxNewObjectLink(again);
  again->Free();
  EXPECT_EQ(link->Ref, nullptr);
  kxFreeObjectLink(link);
}

class TRescaled : public TkxScalableComponent {
  KX_CLASS(TRescaled, TkxScalableComponent)
  using TkxScalableComponent::TkxScalableComponent;
  std::vector<std::pair<int, int>> Calls;
  // Writes the field alone, which lets a component pose as one designed at another resolution.
  void SetDesignedAt(int AValue) { FPixelsPerInch = AValue; }

protected:
  // Only records the arguments, so a test can tell whether a rescale was asked for and with which
  // numbers.
  void RescaleToDPI(int M, int D) override { Calls.emplace_back(M, D); }
};
KX_CLASS_INFO(TRescaled) {}

TEST(ScalableComponent, StoresItsDesignResolutionAndRescalesWhenLoadedElsewhere) {
  auto* original = NewObject<TRescaled>(nullptr);
  int screen = original->GetPixelsPerInch();
  ASSERT_GT(screen, 0);
  TMemoryStream stream;
  stream.WriteComponent(original);
  // Writing leaves the position at the end of the stream; reading has to begin at the start.
  stream.SetPosition(0);
  auto* same = NewObject<TRescaled>(nullptr);
  stream.ReadComponent(same);
  EXPECT_TRUE(same->Calls.empty()); // designed at this resolution

  // A form designed at twice the resolution.
  original->SetDesignedAt(2 * screen);
  TMemoryStream doubled;
  doubled.WriteComponent(original);
  doubled.SetPosition(0);
  auto* loaded = NewObject<TRescaled>(nullptr);
  doubled.ReadComponent(loaded);
  // The screen's resolution comes first and the stored one second: on a 96 dpi screen the call is
  // (96, 192). Afterwards the component reports the screen's resolution, not the stored one.
  EXPECT_EQ(loaded->Calls, (std::vector<std::pair<int, int>>{{screen, 2 * screen}}));
  EXPECT_EQ(loaded->GetPixelsPerInch(), screen);

  // Not scalable: the stored resolution is only taken over.
  doubled.SetPosition(0);
  auto* fixed = NewObject<TRescaled>(nullptr);
  // Must be set before loading, because the rescale happens inside ReadComponent.
  fixed->SetScalable(false);
  doubled.ReadComponent(fixed);
  EXPECT_TRUE(fixed->Calls.empty());
  for (TObject* object : {static_cast<TObject*>(original), static_cast<TObject*>(same),
                          static_cast<TObject*>(loaded), static_cast<TObject*>(fixed)})
    object->Free();
}

} // namespace
