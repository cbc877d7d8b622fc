#include <gtest/gtest.h>

#include <cmath>

#include "gauge/OrbSmoothCircularProgress.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"

namespace {

class CircularProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    Form = NewObject<TForm>(Application);
    Gauge = NewObject<TOrbSmoothCircularProgress>(Form);
    Gauge->SetParent(Form);
    Gauge->SetOnPositionChanged([this](TObject*, float AValue) { Changes.push_back(AValue); });
  }
  void TearDown() override {
    Form->Free();
    kx::win::UseRealClock();
  }
  // One 10 ms tick of the gauge's timer.
  static void Tick() {
    kx::win::AdvanceClock(10);
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  // Ticks until a tick changes nothing; answers how many changed something.
  int TicksUntilAtRest() {
    for (int ticks = 0; ticks < 1000; ++ticks) {
      std::size_t events = Changes.size();
      Tick();
      if (Changes.size() == events) return ticks;
    }
    return -1;
  }

  TForm* Form = nullptr;
  TOrbSmoothCircularProgress* Gauge = nullptr;
  std::vector<float> Changes;
};

TEST_F(CircularProgressTest, PositionIsClampedIntoTheRange) {
  Gauge->SetAnimationFactor(0);
  Gauge->SetMaximum(320);
  struct Case {
    float set, shown;
  };
  for (auto c : {Case{1000, 320}, Case{-5, 0}, Case{112, 112}, Case{320, 320}}) {
    Gauge->SetPosition(c.set);
    EXPECT_EQ(Gauge->GetPosition(), c.shown) << c.set;
    EXPECT_EQ(Gauge->GetNextPosition(), c.shown) << c.set;
  }
  EXPECT_EQ(Changes, (std::vector<float>{320, 0, 112, 320})) << "one event each, at once";
  Gauge->SetMinimum(400); // above the maximum: the target is the maximum
  Gauge->SetPosition(10);
  EXPECT_EQ(Gauge->GetNextPosition(), 320);
}

TEST_F(CircularProgressTest, WhileLoadingThePositionIsShownAtOnce) {
  Gauge->IncludeState(csLoading);
  Gauge->SetPosition(50);
  EXPECT_EQ(Gauge->GetPosition(), 50);
  EXPECT_EQ(Changes, std::vector<float>{50});
}

TEST_F(CircularProgressTest, APositionIsApproachedOnTheTimerInShrinkingSteps) {
  Gauge->SetPosition(100);
  EXPECT_EQ(Gauge->GetPosition(), 0) << "no change before the first tick";
  EXPECT_TRUE(Changes.empty());
  int ticks = TicksUntilAtRest();
  EXPECT_EQ(Gauge->GetPosition(), 100);
  ASSERT_GE(ticks, 10);
  EXPECT_EQ(Changes.size(), static_cast<std::size_t>(ticks)) << "one event per tick";
  EXPECT_FLOAT_EQ(Changes[0], 20) << "a fifth of the way with the factor 5";
  EXPECT_FLOAT_EQ(Changes[1], 36);
  for (std::size_t i = 1; i < Changes.size(); ++i) EXPECT_GE(Changes[i], Changes[i - 1]);
  EXPECT_EQ(Changes.back(), 100) << "the last event carries the target exactly";
}

// Far from zero single-precision values lie further apart than the animation's margin; the knob
// still comes to rest exactly on its target.
TEST_F(CircularProgressTest, LargeTargetsAreReachedExactly) {
  Gauge->SetMaximum(2500);
  for (float target : {320.0f, 1000.0f, 2500.0f, 0.0f}) {
    Gauge->SetPosition(target);
    EXPECT_GT(TicksUntilAtRest(), 0) << target;
    EXPECT_EQ(Gauge->GetPosition(), target);
    EXPECT_EQ(Changes.back(), target);
  }
}

TEST_F(CircularProgressTest, ANewTargetDuringAnAnimationIsShownAtOnce) {
  Gauge->SetPosition(100);
  Tick();
  Tick();
  ASSERT_TRUE(Gauge->AnimationInProgress());
  Changes.clear();
  Gauge->SetPosition(30);
  EXPECT_EQ(Gauge->GetPosition(), 30);
  EXPECT_TRUE(Changes.empty()) << "its event comes with the next tick";
  Tick();
  EXPECT_EQ(Changes, std::vector<float>{30});
}

TEST_F(CircularProgressTest, DigitsAreFormattedAndMayBeReplaced) {
  Gauge->SetAnimationFactor(0);
  Gauge->GetDigits()->SetFormat(u"0\"kbit/s\"");
  Gauge->SetMaximum(2500);
  Gauge->SetPosition(512.7f);
  EXPECT_EQ(Gauge->GetPositionString(), u"513kbit/s");

  std::vector<float> asked;
  Gauge->SetOnGetPositionValue([&](TObject*, float AValue, String& AText) {
    asked.push_back(AValue);
    AText = u"knob";
  });
  EXPECT_EQ(Gauge->GetPositionString(), u"knob");
  Gauge->SetPosition(1200);
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), 1200) << "each change lays the digits out again";

  asked.clear();
  Form->SetBounds(0, 0, 300, 300);
  Form->Show();
  Gauge->Repaint();
  EXPECT_FALSE(asked.empty()) << "painting formats the digits";
}

} // namespace
