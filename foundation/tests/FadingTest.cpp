#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/qxFading.h"
#include "platform/gdi/tests/GdiFixture.h"
#include "platform/win/clock.h"
#include "platform/win/winuser.h"

namespace {

// A 32-bit picture of one colour (0xAARRGGBB).
TBitmap* picture(DWORD APixel, int AWidth = 2, int AHeight = 1) {
  auto* bitmap = new TBitmap();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(AWidth, AHeight);
  qxWriteBitmapPixels(bitmap, TRGBColors(std::size_t(AWidth) * AHeight, APixel), true);
  return bitmap;
}

// Fades between black and a colour, and remembers the frames it was told to show.
class FadingObject : public TqxFadingObjectHelper, public IqxFadingOptionsProvider {
public:
  explicit FadingObject(DWORD AHot = 0xFF4080C0) : Hot(AHot) {}
  bool IsFadingAllowed() override { return Allowed; }
  void RepaintFadingImage() override {
    TqxFadingElement* element = nullptr;
    qxFaderInstance()->Find(this, element);
    Frames.push_back(element && element->GetWorkImage() ? element->GetWorkImage()->GetBitmapBits()[0] : 0);
  }
  void ProvideFadingImages(TBitmap*& AImage1, TBitmap*& AImage2) override {
    AImage1 = picture(0xFF000000);
    AImage2 = picture(Hot);
  }
  TqxFadingOptions* GetFadingOptions() override { return Options.get(); }

  bool Allowed = true;
  DWORD Hot;
  std::unique_ptr<TqxFadingOptions> Options;
  // The first pixel of each frame; 0 when the object paints itself normally again.
  std::vector<DWORD> Frames;
};

class Fading : public ::testing::Test {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    Units.emplace(qxFoundationUnits());
    qxFaderInstance()->SetState(fasEnabled);
  }
  void TearDown() override {
    Units.reset();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    kx::win::UseRealClock();
  }
  // Runs the test clock in 1 ms steps, dispatching what falls due.
  void Run(int AMilliseconds) {
    for (int i = 0; i < AMilliseconds; ++i) {
      kx::win::AdvanceClock(1);
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
  }
  TqxFader* Fader() { return qxFaderInstance(); }

  std::optional<TqxUnitsScope> Units;
};

// 4 frames of 15 ms: one a tick; the blend runs byte by byte from the first picture to the second.
TEST_F(Fading, AFadeInShowsItsFramesAndEnds) {
  FadingObject object;
  Fader()->FadeIn(&object);
  EXPECT_TRUE(Fader()->Contains(&object));
  EXPECT_TRUE(Fader()->GetTimerEnabled());
  Run(50);
  // Stage k of 4 weighs MulDiv(k, 255, 4) / 255 of the second picture, channel by channel.
  EXPECT_EQ(object.Frames,
            (std::vector<DWORD>{0xFF000000, 0xFF102030, 0xFF204060, 0xFF306090, 0xFF4080C0, 0}));
  EXPECT_FALSE(Fader()->Contains(&object));
  EXPECT_FALSE(Fader()->GetTimerEnabled()); // nothing moves: no timer
}

TEST_F(Fading, FrameDelaysAreCountedInWholeTicks) {
  struct Case {
    int Delay, Ticks;
  };
  for (const Case& c : {Case{300, 30}, Case{5, 1}, Case{15, 1}, Case{20, 2}, Case{29, 2}, Case{0, 1}}) {
    FadingObject object;
    Fader()->FadeEx(&object, picture(0xFF000000), picture(0xFFFFFFFF), 2, c.Delay);
    Run(c.Ticks * 10 - 1);
    EXPECT_EQ(object.Frames.size(), 1u) << c.Delay;
    Run(1);
    EXPECT_EQ(object.Frames.size(), 2u) << c.Delay;
    Fader()->Remove(&object, true);
  }
}

TEST_F(Fading, UnusablePicturesOrSettingsStartNothing) {
  FadingObject object;
  object.Options = std::make_unique<TqxFadingOptions>();
  object.Options->SetFadeInFrameCount(0);
  Fader()->FadeIn(&object);
  EXPECT_FALSE(Fader()->Contains(&object));
  Fader()->FadeEx(&object, picture(0xFF000000, 2, 1), picture(0xFF000000, 1, 2), 4, 15); // sizes differ
  Fader()->FadeEx(&object, picture(0xFF000000), nullptr, 4, 15);
  Fader()->FadeEx(&object, picture(0xFF000000, 0, 0), picture(0xFF000000, 0, 0), 4, 15);
  object.Allowed = false;
  Fader()->FadeEx(&object, picture(0xFF000000), picture(0xFFFFFFFF), 4, 15);
  object.Allowed = true;
  Fader()->SetState(fasDisabled);
  Fader()->FadeOut(&object);
  EXPECT_FALSE(Fader()->Contains(&object));
  EXPECT_TRUE(object.Frames.empty());
  EXPECT_FALSE(Fader()->GetTimerEnabled());
}

// Leaving half-way: the fade-out starts from the picture on screen and runs the share of its 12
// frames that is left, without a jump.
TEST_F(Fading, AReversedFadeContinuesFromTheSameBlend) {
  FadingObject object(0xFFFFFFFF);
  Fader()->FadeIn(&object);
  Run(20); // stage 2 of 4
  ASSERT_EQ(object.Frames.back(), 0xFF808080u);
  std::size_t shown = object.Frames.size();
  Fader()->FadeOut(&object);
  EXPECT_EQ(object.Frames.back(), 0xFF808080u); // the same picture
  Run(6 * 20 - 1);
  EXPECT_TRUE(Fader()->Contains(&object));
  Run(1 + 20);
  EXPECT_FALSE(Fader()->Contains(&object));
  // Six frames of 20 ms from grey down to black, each a step of about a twelfth; then normal.
  std::vector<DWORD> out(object.Frames.begin() + static_cast<long>(shown), object.Frames.end());
  ASSERT_EQ(out.size(), 1u + 6 + 1);
  for (std::size_t i = 1; i + 1 < out.size(); ++i) {
    int step = int(out[i - 1] & 0xFF) - int(out[i] & 0xFF);
    EXPECT_TRUE(step >= 20 && step <= 22) << i << " " << step;
  }
  EXPECT_EQ(out[out.size() - 2], 0xFF000000u);
  EXPECT_EQ(out.back(), 0u);
}

TEST_F(Fading, TheOldestFadesGiveWayToTheLimit) {
  std::vector<std::unique_ptr<FadingObject>> objects;
  for (int i = 0; i < 11; ++i) {
    objects.push_back(std::make_unique<FadingObject>());
    Fader()->FadeIn(objects.back().get());
  }
  EXPECT_EQ(Fader()->GetCount(), 10);
  EXPECT_FALSE(Fader()->Contains(objects[0].get()));
  EXPECT_EQ(objects[0]->Frames.back(), 0u); // told to paint itself normally
  EXPECT_TRUE(Fader()->Contains(objects[1].get()));

  // A limit of 0 ends every fade and stops the timer; later fades end at once.
  Fader()->SetMaxAnimationCount(0);
  EXPECT_EQ(Fader()->GetCount(), 0);
  EXPECT_FALSE(Fader()->GetTimerEnabled());
  EXPECT_EQ(objects[10]->Frames.back(), 0u);
  FadingObject late;
  Fader()->FadeIn(&late);
  EXPECT_FALSE(Fader()->Contains(&late));
  EXPECT_TRUE(late.Frames.empty()); // it never showed a frame
  Fader()->SetMaxAnimationCount(99);
  EXPECT_EQ(Fader()->GetMaxAnimationCount(), 20);
}

TEST_F(Fading, RemovingAFadeRepaintsUnlessTheObjectGoes) {
  FadingObject kept, destroyed;
  Fader()->FadeIn(&kept);
  Fader()->FadeIn(&destroyed);
  std::size_t frames = destroyed.Frames.size();
  Fader()->Remove(&destroyed, true);
  EXPECT_EQ(destroyed.Frames.size(), frames);
  Fader()->Remove(&kept, false);
  EXPECT_EQ(kept.Frames.back(), 0u);
  EXPECT_TRUE(kept.IsEmpty());
  EXPECT_FALSE(Fader()->GetTimerEnabled());
  {
    FadingObject gone;
    Fader()->FadeIn(&gone);
  }
  EXPECT_EQ(Fader()->GetCount(), 0); // an object that goes takes its fade along
}

TEST_F(Fading, TheCurrentFrameIsDrawnIntoTheRectangle) {
  FadingObject object(0xFFFFFFFF);
  kx::gdi::test::Canvas canvas(4, 2, 0x00FF0000);
  EXPECT_FALSE(object.DrawImage(canvas.DC(), {0, 0, 4, 2}));
  Fader()->FadeIn(&object);
  Run(20);
  EXPECT_FALSE(object.IsEmpty());
  EXPECT_TRUE(object.DrawImage(canvas.DC(), {1, 0, 3, 1}));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(canvas.At(x, y) & 0xFFFFFF, y == 0 && x >= 1 && x < 3 ? 0x808080u : 0xFF0000u)
          << x << "," << y;
}

TEST_F(Fading, TheSystemsMenuAnimationDecidesByDefault) {
  Fader()->SetState(fasDefault);
  EXPECT_TRUE(Fader()->Active());
  EXPECT_TRUE(Fader()->IsReady());
  SystemParametersInfoW(SPI_SETMENUANIMATION, 0, reinterpret_cast<void*>(FALSE), 0);
  EXPECT_FALSE(Fader()->Active());
  SystemParametersInfoW(SPI_SETMENUANIMATION, 0, reinterpret_cast<void*>(TRUE), 0);

  TqxFadingOptions options, copy;
  options.SetFadeOutFrameCount(40);
  options.SetFadeOutFrameDelay(5);
  copy.Assign(&options);
  EXPECT_EQ(copy.GetFadeOutFrameCount(), 32);
  EXPECT_EQ(copy.GetFadeOutFrameDelay(), 10);
  EXPECT_EQ(copy.GetFadeInFrameCount(), 4);
}

// The bar controls end a fade from their repaint when they no longer want it; the last repaint of
// a fade may do so as well, or free the object.
TEST_F(Fading, ARepaintMayEndItsOwnFadeOrFreeItsObject) {
  struct Ending : FadingObject {
    void RepaintFadingImage() override {
      FadingObject::RepaintFadingImage();
      if (Frames.back() == 0) qxFaderInstance()->Remove(this, false);
    }
  };
  Ending ending;
  Fader()->FadeIn(&ending);
  Run(50);
  EXPECT_FALSE(Fader()->Contains(&ending));
  EXPECT_EQ(ending.Frames.back(), 0u);

  struct Freeing : FadingObject {
    void RepaintFadingImage() override {
      FadingObject::RepaintFadingImage();
      if (Frames.back() == 0) delete this;
    }
  };
  auto* freeing = new Freeing;
  Fader()->FadeIn(freeing);
  Run(50);
  EXPECT_FALSE(Fader()->GetTimerEnabled());
}

// A repaint may end another fade, or start one that pushes the oldest out past the limit: the
// elements behind it move down the list, and still each advances once a tick.
TEST_F(Fading, ARepaintThatEndsAnotherFadeAdvancesEveryOtherOnce) {
  struct Meddling : FadingObject {
    std::function<void()> OnFrame;
    void RepaintFadingImage() override {
      FadingObject::RepaintFadingImage();
      if (OnFrame && Frames.size() == 2) OnFrame();
    }
  };
  const std::vector<DWORD> fadeIn{0xFF000000, 0xFF102030, 0xFF204060, 0xFF306090, 0xFF4080C0, 0};
  for (bool byLimit : {false, true}) {
    SCOPED_TRACE(byLimit ? "pushed out by a new fade" : "ended");
    FadingObject oldest, started;
    Meddling last;
    Fader()->FadeIn(&oldest);
    Fader()->FadeIn(&last);
    if (byLimit) {
      Fader()->SetMaxAnimationCount(2);
      last.OnFrame = [&] { Fader()->FadeIn(&started); };
    } else
      last.OnFrame = [&] { Fader()->Remove(&oldest, false); };
    Run(10);
    EXPECT_EQ(last.Frames, (std::vector<DWORD>(fadeIn.begin(), fadeIn.begin() + 2))) << "one frame a tick";
    EXPECT_FALSE(Fader()->Contains(&oldest));
    EXPECT_EQ(oldest.Frames.back(), 0u);
    Run(40);
    EXPECT_EQ(last.Frames, fadeIn);
    if (byLimit) {
      EXPECT_EQ(started.Frames.size(), fadeIn.size() - 1) << "the new fade waited for the next tick";
      Run(10);
      EXPECT_EQ(started.Frames, fadeIn);
    }
    EXPECT_EQ(Fader()->GetCount(), 0);
    Fader()->SetMaxAnimationCount(10);
  }
}

} // namespace
