#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "gauge/OrbSmoothCircularProgress.h"
#include "gauge/tests/GaugePictures.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/clock.h"
#include "platform/win/settings.h"
#include "platform/win/winuser.h"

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
  // Lays the gauge out and paints it once into a bitmap.
  void PaintOnce() {
    Gauge->HandleNeeded();
    TBitmap bitmap(Gauge->GetWidth(), Gauge->GetHeight());
    Gauge->PaintTo(bitmap.GetCanvas()->GetHandle(), 0, 0);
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

TEST_F(CircularProgressTest, TheTimerRunsOnlyWhileTheValueMoves) {
  EXPECT_FALSE(Gauge->AnimationTimerEnabled()) << "a new gauge rests";
  Gauge->SetPosition(40);
  EXPECT_TRUE(Gauge->AnimationTimerEnabled());
  EXPECT_GT(TicksUntilAtRest(), 0);
  EXPECT_FALSE(Gauge->AnimationTimerEnabled());
  Gauge->SetBounds(0, 0, 150, 150);
  Gauge->SetStep(5);
  EXPECT_FALSE(Gauge->AnimationTimerEnabled()) << "a new layout moves nothing";

  Changes.clear();
  Gauge->SetPosition(40);
  EXPECT_TRUE(Gauge->AnimationTimerEnabled()) << "the same target still reports once";
  Tick();
  EXPECT_EQ(Changes, std::vector<float>{40});
  EXPECT_FALSE(Gauge->AnimationTimerEnabled());

  Gauge->SetMaximum(30);
  EXPECT_TRUE(Gauge->AnimationTimerEnabled()) << "a lower maximum moves the value";
}

TEST_F(CircularProgressTest, ALowerMaximumAnimatesTheValueDown) {
  Gauge->SetPosition(80);
  TicksUntilAtRest();
  Changes.clear();
  Gauge->SetMaximum(50);
  EXPECT_EQ(Gauge->GetPosition(), 80) << "shown until the timer moves it";
  EXPECT_EQ(Gauge->GetNextPosition(), 50);
  EXPECT_GT(TicksUntilAtRest(), 1);
  EXPECT_EQ(Gauge->GetPosition(), 50);
  ASSERT_FALSE(Changes.empty());
  EXPECT_LT(Changes.front(), 80);
  EXPECT_EQ(Changes.back(), 50);

  // Without animation the new maximum is shown at once, and nothing is reported.
  Gauge->SetAnimationFactor(0);
  Changes.clear();
  Gauge->SetMaximum(20);
  EXPECT_EQ(Gauge->GetPosition(), 20);
  EXPECT_TRUE(Changes.empty());
  Gauge->SetMinimum(-10);
  Gauge->SetPosition(-5);
  Changes.clear();
  Gauge->SetMinimum(0);
  EXPECT_EQ(Gauge->GetPosition(), 0);
  EXPECT_TRUE(Changes.empty());
}

TEST_F(CircularProgressTest, NextAndPreviousCountFromTheTarget) {
  Gauge->SetPosition(10);
  Gauge->Next();
  Gauge->Next();
  EXPECT_EQ(Gauge->GetNextPosition(), 30);
  Gauge->Previous(25);
  EXPECT_EQ(Gauge->GetNextPosition(), 5);
  Gauge->Previous();
  EXPECT_EQ(Gauge->GetNextPosition(), 0) << "clamped";
}

// 166 x 149 with the parts' initial sizes: a centred square dial, the ring 85 and the disc 60
// percent of it, each rounded to half its side (74.5 rounds to the even 74).
TEST_F(CircularProgressTest, TheLayoutCentresASquareDialAndRoundsItsParts) {
  Gauge->SetBounds(0, 0, 166, 149);
  const TGPRectF outer = Gauge->GetOuterRect(), ring = Gauge->GetProgressRect(), disc = Gauge->GetInnerRect();
  EXPECT_FLOAT_EQ(outer.X, 8.5f);
  EXPECT_FLOAT_EQ(outer.Y, 0);
  EXPECT_FLOAT_EQ(outer.Width, 149);
  EXPECT_FLOAT_EQ(outer.Height, 149);
  EXPECT_FLOAT_EQ(ring.Width, 126.65f);
  EXPECT_FLOAT_EQ(ring.X + ring.Width / 2, 83);
  EXPECT_FLOAT_EQ(disc.Width, 89.4f);
  EXPECT_FLOAT_EQ(disc.Y + disc.Height / 2, 74.5f);
  EXPECT_EQ(Gauge->GetOuterCircle()->GetFill()->GetRounding(), 74);
  EXPECT_EQ(Gauge->GetInnerCircle()->GetFill()->GetRounding(), 45);
  EXPECT_EQ(Gauge->GetProgressCircle()->GetFill()->GetRounding(), 63);
  EXPECT_EQ(Gauge->GetProgressCircle()->GetBackGroundFill()->GetRounding(), 63);

  Gauge->SetAspectRatio(false);
  EXPECT_FLOAT_EQ(Gauge->GetOuterRect().Width, 166);
  EXPECT_FLOAT_EQ(Gauge->GetOuterRect().X, 0);
}

// 12 o'clock is the minimum and the values grow clockwise.
TEST_F(CircularProgressTest, APointAroundTheCentreGivesItsValue) {
  Gauge->SetBounds(0, 0, 200, 200);
  Gauge->SetMinimum(20);
  Gauge->SetMaximum(380);
  struct Case {
    int x, y;
    float value;
  };
  for (Case c : {Case{100, 10, 20}, Case{190, 100, 110}, Case{100, 190, 200}, Case{10, 100, 290}})
    EXPECT_FLOAT_EQ(Gauge->XYToValue(c.x, c.y), c.value) << c.x << "," << c.y;
  EXPECT_GT(Gauge->XYToValue(99, 10), 379) << "just left of 12 o'clock is almost the maximum";
  Gauge->SetStep(0);
  EXPECT_EQ(Gauge->XYToValue(190, 100), 0) << "no step, no value";
}

TEST_F(CircularProgressTest, AClickAndADragSetThePosition) {
  Form->SetBounds(0, 0, 300, 300);
  Gauge->SetBounds(0, 0, 200, 200);
  Form->Show();
  Gauge->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
  Gauge->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(190, 100));
  EXPECT_FLOAT_EQ(Gauge->GetNextPosition(), 25);
  Gauge->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 190));
  EXPECT_FLOAT_EQ(Gauge->GetPosition(), 50)
      << "a move during the animation shows the pointer's value at once";
  Gauge->Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 100));
  TicksUntilAtRest();
  EXPECT_FLOAT_EQ(Gauge->GetPosition(), 75);
  EXPECT_EQ(Changes.back(), Gauge->GetPosition());

  Gauge->SetInteraction(false);
  Gauge->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 100));
  Gauge->Perform(WM_LBUTTONUP, 0, MAKELPARAM(190, 100));
  EXPECT_FLOAT_EQ(Gauge->GetNextPosition(), 75);
}

// Step is the number of intervals: eleven marks over 0 .. 100 by 10, five over a range of 10 by
// 4 (2.5 apart, counted on the range scaled by ten).
TEST_F(CircularProgressTest, StepMarksAreLabelledInTheStepFormat) {
  Gauge->SetBounds(0, 0, 200, 200);
  std::vector<float> values;
  std::vector<String> labels;
  Gauge->SetOnGetStepValue([&](TObject*, float AValue, String& AText) {
    values.push_back(AValue);
    labels.push_back(AText);
  });
  PaintOnce();
  ASSERT_EQ(values.size(), 11u);
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values.back(), 100);

  values.clear();
  labels.clear();
  Gauge->SetMaximum(10);
  Gauge->SetStep(4);
  Gauge->GetProgressCircle()->SetStepFormat(u"0.#");
  PaintOnce();
  EXPECT_EQ(values, (std::vector<float>{0, 2.5f, 5, 7.5f, 10}));
  EXPECT_EQ(labels, (std::vector<String>{u"0", u"2.5", u"5", u"7.5", u"10"}));
}

// An empty range or a step that is no count of intervals has no marks and no arc to show; the
// gauge still paints.
TEST_F(CircularProgressTest, ADegenerateRangeOrStepPaintsNoMarks) {
  Gauge->SetBounds(0, 0, 100, 100);
  int marks = 0;
  Gauge->SetOnGetStepValue([&](TObject*, float, String&) { ++marks; });
  Gauge->SetAnimationFactor(0);
  Gauge->SetPosition(50);
  struct Case {
    float minimum, maximum, step;
    int least, most;
  };
  // A million intervals are more marks than a dial can show: their number is bounded.
  for (Case c : {Case{0, 0, 10, 0, 0}, Case{0, 100, -10, 0, 0}, Case{50, 50, 3, 0, 0},
                 Case{0, 100, 1e-30f, 1, 1}, Case{0, 100, 1e6f, 1000, 10000}}) {
    Gauge->SetMinimum(c.minimum);
    Gauge->SetMaximum(c.maximum);
    Gauge->SetStep(c.step);
    marks = 0;
    PaintOnce();
    EXPECT_GE(marks, c.least) << c.minimum << ".." << c.maximum << " step " << c.step;
    EXPECT_LE(marks, c.most) << c.minimum << ".." << c.maximum << " step " << c.step;
  }
}

// While the value is still on its way down to a range that has closed, there is no angle to show:
// the ring stays empty.
TEST_F(CircularProgressTest, ARangeClosedUnderTheShownValueShowsNoArc) {
  Gauge->SetBounds(0, 0, 120, 120);
  Gauge->ApplyDefaultStyle();
  Gauge->GetProgressCircle()->SetStepsVisible(false);
  Gauge->GetDigits()->SetVisible(false);
  Gauge->HandleNeeded();
  gauge_test::Canvas empty(120, 120), closed(120, 120);
  Gauge->PaintTo(empty.DC(), 0, 0);
  Gauge->SetPosition(50);
  TicksUntilAtRest();
  Gauge->SetMaximum(0);
  ASSERT_EQ(Gauge->GetPosition(), 50);
  Gauge->PaintTo(closed.DC(), 0, 0);
  for (auto [x, y] : {std::pair{102, 64}, std::pair{64, 102}, std::pair{18, 56}})
    EXPECT_LE(gauge_test::channel_distance(closed.Rgb(x, y), empty.Rgb(x, y)), 3) << x << "," << y;
}

TEST_F(CircularProgressTest, TheMarqueeMovesByTheDecimalsOfTheStepCountAndOneSegmentInTenFramesWhereTheyNeverEnd) {
  Gauge->SetStyle(pbstMarquee);
  EXPECT_TRUE(Gauge->MarqueeTimerEnabled());
  EXPECT_FALSE(Gauge->AnimationTimerEnabled());
  struct Case {
    float Maximum, Step, Increment;
  };
  const Case cases[] = {
      {100, 10, 1},
      {100, 5, 1},
      {100, 1, 1},
      {2500, 10, 1},
      // A count of steps with decimals moves by its last decimal.
      {100, 8, 0.1f},
      {10.5f, 1, 0.1f},
      {100, 16, 0.01f},
      // A count without a last decimal: a turn in thirty ticks, not in days.
      {100, 3, 100.0f / 30},
      {2500, 3, 2500.0f / 30},
      // Decimals that would take a segment more than ten thousand ticks to move its own length.
      {3001, 2, 3001.0f / 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Maximum << " / " << c.Step);
    Gauge->SetMaximum(c.Maximum);
    Gauge->SetStep(c.Step);
    const float start = Gauge->GetMarqueePos();
    Tick();
    EXPECT_FLOAT_EQ(Gauge->GetMarqueePos(), start + c.Increment);
  }
  Gauge->SetMaximum(100);
  Gauge->SetStep(10);
  for (int i = 0; i < 200 && Gauge->GetMarqueePos() != 0; ++i) Tick();
  ASSERT_FLOAT_EQ(Gauge->GetMarqueePos(), 0);
  for (int i = 0; i < 100; ++i) Tick();
  EXPECT_FLOAT_EQ(Gauge->GetMarqueePos(), 100);
  Tick();
  EXPECT_FLOAT_EQ(Gauge->GetMarqueePos(), 0) << "past the maximum it starts again";
  Tick();
  Gauge->SetStep(0);
  Tick();
  EXPECT_FLOAT_EQ(Gauge->GetMarqueePos(), 1);
  Gauge->SetStyle(pbstNormal);
  EXPECT_FALSE(Gauge->MarqueeTimerEnabled());
}

TEST_F(CircularProgressTest, PartsCopyTheirOwnKindOnly) {
  auto* other = NewObject<TOrbSmoothCircularProgress>(Form);
  other->GetInnerCircle()->SetShadow(false);
  other->GetInnerCircle()->SetShadowColor(clRed);
  other->GetInnerCircle()->SetSize(40);
  Gauge->GetInnerCircle()->Assign(other->GetInnerCircle());
  EXPECT_FALSE(Gauge->GetInnerCircle()->GetShadow());
  EXPECT_EQ(Gauge->GetInnerCircle()->GetShadowColor(), clRed);
  EXPECT_EQ(Gauge->GetInnerCircle()->GetSize(), 40);
  Gauge->GetInnerCircle()->Assign(other->GetOuterCircle());
  EXPECT_EQ(Gauge->GetInnerCircle()->GetSize(), 40);

  other->GetOuterCircle()->SetShadowColor(clRed);
  other->GetOuterCircle()->SetSize(20);
  Gauge->GetOuterCircle()->Assign(other->GetOuterCircle());
  EXPECT_EQ(Gauge->GetOuterCircle()->GetSize(), 20);
  EXPECT_EQ(Gauge->GetOuterCircle()->GetShadowColor(), clBlack) << "the outer circle's shadow colour stays";
}

// A part's change lays the gauge out again: the disc grows with its size.
TEST_F(CircularProgressTest, APartsChangeLaysTheGaugeOutAgain) {
  Gauge->SetBounds(0, 0, 100, 100);
  Gauge->GetInnerCircle()->SetSize(80);
  EXPECT_FLOAT_EQ(Gauge->GetInnerRect().Width, 80);
  EXPECT_EQ(Gauge->GetInnerCircle()->GetFill()->GetRounding(), 40);
  // The digits are measured again in the new font.
  const float tall = Gauge->GetDigitsRect().Height;
  ASSERT_GT(tall, 0);
  Gauge->GetDigits()->GetFont()->SetSize(20);
  EXPECT_LT(Gauge->GetDigitsRect().Height, tall);
  // The painted outer circle takes the new colour: nothing painted before is kept.
  Gauge->HandleNeeded();
  gauge_test::Canvas before(100, 100), after(100, 100);
  Gauge->PaintTo(before.DC(), 0, 0);
  Gauge->GetOuterCircle()->GetFill()->SetColor(clRed);
  Gauge->PaintTo(after.DC(), 0, 0);
  const int x = int((Gauge->GetOuterRect().X + Gauge->GetProgressRect().X) / 2), y = 50;
  // Red blends into the fill's gradient: the pixel turns redder, whatever its other colours.
  const auto redness = [](std::uint32_t AColor) {
    return int(AColor >> 16 & 0xFF) - int(AColor >> 8 & 0xFF);
  };
  EXPECT_GT(redness(after.Rgb(x, y)), redness(before.Rgb(x, y)) + 40)
      << std::hex << before.Rgb(x, y) << " then " << after.Rgb(x, y);
}

// Each character of the digits has a cell of its own measure: "112kbit/s" is nine cells side by
// side, centred in the dial.
TEST_F(CircularProgressTest, TheDigitsAreLaidOutCharacterByCharacter) {
  Gauge->SetBounds(0, 0, 200, 160);
  Gauge->SetMaximum(320);
  Gauge->SetAnimationFactor(0);
  Gauge->GetDigits()->SetFormat(u"0\"kbit/s\"");
  Gauge->SetPosition(112);
  const String text = Gauge->GetPositionString();
  ASSERT_EQ(text, u"112kbit/s");
  float width = 0, height = 0;
  for (char16_t c : text) {
    TGPRectF cell = Gauge->MeasureDigitCharacter(nullptr, String(1, c));
    EXPECT_GT(cell.Width, 0) << char(c);
    width += cell.Width;
    height = std::max(height, cell.Height);
  }
  const TGPRectF digits = Gauge->GetDigitsRect();
  EXPECT_FLOAT_EQ(digits.Width, width);
  EXPECT_FLOAT_EQ(digits.Height, height);
  EXPECT_NE(digits.Width, Gauge->MeasureDigitCharacter(nullptr, text).Width) << "not measured as one string";
  EXPECT_FLOAT_EQ(digits.X + digits.Width / 2, 100);
  EXPECT_FLOAT_EQ(digits.Y + digits.Height / 2, 80);

  Gauge->GetDigits()->SetVisible(false);
  EXPECT_FLOAT_EQ(Gauge->GetDigitsRect().Width, width) << "hidden digits are still measured";
}

// Half the range fills the ring from 12 o'clock clockwise to 6 o'clock: the right half.
TEST_F(CircularProgressTest, HalfTheRangeFillsTheRightHalfOfTheRing) {
  Gauge->SetBounds(0, 0, 120, 120);
  Gauge->ApplyDefaultStyle();
  Gauge->GetProgressCircle()->SetStepsVisible(false);
  Gauge->GetDigits()->SetVisible(false);
  Gauge->SetAnimationFactor(0);
  Gauge->HandleNeeded();
  gauge_test::Canvas empty(120, 120), half(120, 120), full(120, 120);
  Gauge->PaintTo(empty.DC(), 0, 0);
  Gauge->SetPosition(50);
  Gauge->PaintTo(half.DC(), 0, 0);
  Gauge->SetPosition(100);
  Gauge->PaintTo(full.DC(), 0, 0);
  // Points on the ring (radius 42 of 120) at 3, 6, 9 and 12 o'clock, just off the marks' angles.
  struct Spot {
    int x, y;
    bool filled_at_half;
  };
  for (Spot s : {Spot{102, 64, true}, Spot{64, 102, true}, Spot{56, 102, false}, Spot{18, 56, false},
                 Spot{64, 18, true}, Spot{56, 18, false}}) {
    auto near = [&](gauge_test::Canvas& AOther) {
      return gauge_test::channel_distance(half.Rgb(s.x, s.y), AOther.Rgb(s.x, s.y)) <= 3;
    };
    EXPECT_EQ(near(full), s.filled_at_half) << s.x << "," << s.y;
    EXPECT_EQ(near(empty), !s.filled_at_half) << s.x << "," << s.y;
  }
}

// The parts that do not move are painted once and laid under and over the value's ring: the
// picture is the one painted directly, and any change but the value's paints them again.
TEST_F(CircularProgressTest, KeptLayersPaintAsADirectPaintAndFollowChanges) {
  Gauge->SetBounds(0, 0, 120, 120);
  Gauge->ApplyDefaultStyle();
  Gauge->SetAnimationFactor(0);
  Gauge->SetPosition(70);
  Gauge->HandleNeeded();
  auto paint = [this](gauge_test::Canvas& ACanvas) { Gauge->PaintTo(ACanvas.DC(), 0, 0); };
  gauge_test::Canvas kept(120, 120), direct(120, 120);
  paint(kept);
  paint(kept);
  Gauge->SetOnGetStepValue([](TObject*, float, String&) {}); // labels of a handler are never kept
  paint(direct);
  Gauge->SetOnGetStepValue(nullptr);
  int far_off = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x)
      far_off += gauge_test::channel_distance(kept.Rgb(x, y), direct.Rgb(x, y)) > 2;
  EXPECT_EQ(far_off, 0);

  const int rim_x = 60, rim_y = 4; // on the dial, outside the ring
  gauge_test::Canvas after(120, 120);
  paint(after);
  Gauge->GetOuterCircle()->GetFill()->SetColor(clRed);
  Gauge->GetOuterCircle()->GetFill()->SetColorTo(clRed);
  paint(after);
  EXPECT_EQ(after.Rgb(rim_x, rim_y), 0xFF0000u) << "a new colour is painted";
  const std::uint32_t ring_at_9 = after.Rgb(12, 60);
  Gauge->SetPosition(100);
  paint(after);
  EXPECT_NE(after.Rgb(12, 60), ring_at_9) << "the value's ring reaches 9 o'clock";
  EXPECT_EQ(after.Rgb(rim_x, rim_y), 0xFF0000u);
  // The ring kept at rest follows a change of its fill.
  const std::uint32_t full_ring_at_9 = after.Rgb(12, 60);
  paint(after);
  EXPECT_EQ(after.Rgb(12, 60), full_ring_at_9);
  Gauge->GetProgressCircle()->GetFill()->SetColor(clLime);
  Gauge->GetProgressCircle()->GetFill()->SetColorTo(clLime);
  paint(after);
  EXPECT_NE(after.Rgb(12, 60), full_ring_at_9) << "the ring in its new colour";
}

// --- the digits laid again ---------------------------------------------------------------------------

// Styled as the settings window's knobs are.
void style_like_a_settings_knob(TOrbSmoothCircularProgress* AGauge) {
  AGauge->SetBounds(0, 0, 130, 130);
  AGauge->ApplyDefaultStyle();
  AGauge->SetMaximum(2500);
  AGauge->GetDigits()->SetFormat(u"0\"kbit/s\"");
  AGauge->GetDigits()->GetFont()->SetSize(13);
  AGauge->GetDigits()->GetFont()->SetColor(0xD0751C);
  AGauge->GetProgressCircle()->GetStepFont()->SetSize(5);
  AGauge->HandleNeeded();
}

int pixels_apart(const gauge_test::Canvas& A, const gauge_test::Canvas& B) {
  int apart = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) apart += A.At(x, y) != B.At(x, y);
  return apart;
}

class KeptDigitsTest : public CircularProgressTest {
protected:
  void SetUp() override {
    CircularProgressTest::SetUp();
    style_like_a_settings_knob(Gauge);
    Direct = NewObject<TOrbSmoothCircularProgress>(Form);
    Direct->SetParent(Form);
    style_like_a_settings_knob(Direct);
  }
  // The gauge's frame, and the same value painted by a gauge that keeps nothing from before.
  int FrameApartFromADirectPaint() {
    gauge_test::Canvas kept(130, 130), direct(130, 130);
    Gauge->PaintTo(kept.DC(), 0, 0);
    Direct->SetAnimationFactor(0);
    Direct->SetPosition(Gauge->GetPosition());
    Direct->BeginUpdate();
    Direct->EndUpdate(); // a change: nothing painted before is kept
    Direct->PaintTo(direct.DC(), 0, 0);
    return pixels_apart(kept, direct);
  }
  TOrbSmoothCircularProgress* Direct = nullptr;
};

// Turned twice over its range and then to values at random, the knob lays most of its digits
// down as they were drawn before; every frame is the one drawing makes, to the bit.
TEST_F(KeptDigitsTest, EveryFrameIsTheDirectlyPaintedOne) {
  for (int round = 0; round < 2; ++round) {
    for (float target : {2500.0f, 0.0f}) {
      Gauge->SetPosition(target);
      for (int frame = 0; Gauge->AnimationTimerEnabled() && frame < 200; ++frame) {
        Tick();
        ASSERT_EQ(FrameApartFromADirectPaint(), 0) << "round " << round << " at " << Gauge->GetPosition();
      }
    }
  }
  Gauge->SetAnimationFactor(0);
  std::uint32_t seed = 12345;
  for (int i = 0; i < 40; ++i) {
    seed = seed * 1103515245 + 12345;
    Gauge->SetPosition(static_cast<float>(seed >> 8 & 0xFFF) * 2500 / 4095);
    ASSERT_EQ(FrameApartFromADirectPaint(), 0) << "at " << Gauge->GetPosition();
  }
}

// Whatever decides a character's outline or colours paints the digits again, on both knobs.
TEST_F(KeptDigitsTest, AChangeOfTheirLookOrTextDrawsTheDigitsAgain) {
  struct Change {
    const char* what;
    std::function<void(TOrbSmoothCircularProgress*)> apply;
  };
  const Change changes[] = {
      {"font size", [](TOrbSmoothCircularProgress* G) { G->GetDigits()->GetFont()->SetSize(15); }},
      {"font name",
       [](TOrbSmoothCircularProgress* G) { G->GetDigits()->GetFont()->SetName(u"Century Gothic"); }},
      {"font style",
       [](TOrbSmoothCircularProgress* G) { G->GetDigits()->GetFont()->SetStyle(TFontStyles{}); }},
      {"font colour", [](TOrbSmoothCircularProgress* G) { G->GetDigits()->GetFont()->SetColor(clGreen); }},
      {"border", [](TOrbSmoothCircularProgress* G) { G->GetDigits()->SetBorderWidth(2); }},
      {"shadow", [](TOrbSmoothCircularProgress* G) { G->GetDigits()->SetShadowColor(clRed); }},
      {"text", [](TOrbSmoothCircularProgress* G) { G->GetDigits()->SetFormat(u"0\"kb/s\""); }},
  };
  for (const Change& c : changes) {
    Gauge->SetAnimationFactor(0);
    Gauge->SetPosition(1234);
    gauge_test::Canvas before(130, 130);
    Gauge->PaintTo(before.DC(), 0, 0);
    Gauge->PaintTo(before.DC(), 0, 0); // laid down as kept
    c.apply(Gauge);
    c.apply(Direct);
    gauge_test::Canvas after(130, 130);
    Gauge->PaintTo(after.DC(), 0, 0);
    EXPECT_GT(pixels_apart(before, after), 0) << c.what;
    EXPECT_EQ(FrameApartFromADirectPaint(), 0) << c.what;
  }
}

// Colours may be the system's: when they change, the kept layers and digits are painted again.
TEST_F(KeptDigitsTest, ASystemColourChangePaintsWhatWasKeptAgain) {
  for (TOrbSmoothCircularProgress* g : {Gauge, Direct}) {
    g->GetInnerCircle()->GetFill()->SetColor(clBtnFace);
    g->GetInnerCircle()->GetFill()->SetColorTo(clBtnFace);
    g->GetDigits()->GetFont()->SetColor(clHighlight);
  }
  Gauge->SetAnimationFactor(0);
  Gauge->SetPosition(1234);
  gauge_test::Canvas before(130, 130);
  Gauge->PaintTo(before.DC(), 0, 0);
  const int indexes[] = {COLOR_BTNFACE, COLOR_HIGHLIGHT};
  const COLORREF old[] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT)};
  const COLORREF changed[] = {RGB(200, 30, 30), RGB(30, 160, 30)};
  SetSysColors(2, indexes, changed);
  kx::win::BroadcastSysColorChange();
  Tick();
  gauge_test::Canvas after(130, 130);
  Gauge->PaintTo(after.DC(), 0, 0);
  const int apart = FrameApartFromADirectPaint();
  SetSysColors(2, indexes, old);
  kx::win::BroadcastSysColorChange();
  EXPECT_EQ(apart, 0);
  const std::uint32_t disc = after.Rgb(65, 45);
  EXPECT_GT(int(disc >> 16), int(disc >> 8 & 0xFF) + 60) << "the disc is red";
  EXPECT_GT(pixels_apart(before, after), 0);
}

} // namespace

namespace {

// A copied gauge moves as its new style and value say: the marquee runs only in the marquee style,
// and the copied value is where the next change starts from.
TEST_F(CircularProgressTest, ACopiedGaugeRunsTheTimersOfItsNewStyleFromItsNewValue) {
  auto* marquee = NewObject<TOrbSmoothCircularProgress>(Form);
  marquee->SetStyle(pbstMarquee);
  Gauge->Assign(marquee);
  EXPECT_EQ(Gauge->GetStyle(), pbstMarquee);
  EXPECT_TRUE(Gauge->MarqueeTimerEnabled());
  const float start = Gauge->GetMarqueePos();
  Tick();
  EXPECT_FLOAT_EQ(Gauge->GetMarqueePos(), start + 1);

  auto* normal = NewObject<TOrbSmoothCircularProgress>(Form);
  normal->SetAnimationFactor(0);
  normal->SetPosition(60);
  Gauge->Assign(normal);
  EXPECT_EQ(Gauge->GetStyle(), pbstNormal);
  EXPECT_FALSE(Gauge->MarqueeTimerEnabled()) << "nothing moves";
  EXPECT_FALSE(Gauge->AnimationTimerEnabled());
  EXPECT_FLOAT_EQ(Gauge->GetPosition(), 60);
  Changes.clear();
  Gauge->SetAnimationFactor(5);
  Gauge->SetPosition(70);
  TicksUntilAtRest();
  ASSERT_FALSE(Changes.empty());
  EXPECT_GT(Changes.front(), 60) << "the animation starts from the copied value";
  EXPECT_FLOAT_EQ(Changes.back(), 70);
}

} // namespace
