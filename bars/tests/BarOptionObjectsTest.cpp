// A bar's caption buttons: their states under the mouse, their hits, and the copies merging makes;
// and image lists that serve several image options at once.

#include <gtest/gtest.h>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBars.h"
#include "platform/framework/ImgList.h"

namespace {

class BarOptionObjectsTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
  }
  TqxBar* NewBar(const String& ACaption, std::initializer_list<const char16_t*> AHints = {}) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(ACaption);
    for (const char16_t* hint : AHints) bar->GetCaptionButtons()->Add()->SetHint(hint);
    return bar;
  }
  static std::vector<String> Hints(TqxBar* ABar) {
    std::vector<String> hints;
    for (int i = 0; i < ABar->GetCaptionButtons()->GetCount(); ++i)
      hints.push_back(ABar->GetCaptionButtons()->ButtonAt(i)->GetHint());
    return hints;
  }
  TqxBarManager* Manager = nullptr;
};

TEST_F(BarOptionObjectsTest, TheMouseMakesEnabledButtonsHotOrPressedButNeverADisabledOne) {
  TqxBarCaptionButtons* buttons = NewBar(u"Tools", {u"Pin", u"Close"})->GetCaptionButtons();
  TqxBarCaptionButton* pin = buttons->ButtonAt(0);
  TqxBarCaptionButton* close = buttons->ButtonAt(1);
  pin->SetRect(TRect(0, 0, 10, 10));
  close->SetRect(TRect(12, 0, 22, 10));
  EXPECT_EQ(buttons->GetRect(), TRect(0, 0, 22, 10));
  EXPECT_EQ(pin->GetState(), 0);

  struct Step {
    TPoint Mouse;
    bool Pressed;
    int PinState;
    int CloseState;
  };
  const Step steps[] = {
      {{5, 5}, false, 2, 0}, {{5, 5}, true, 4, 0}, {{15, 5}, false, 0, 2}, {{50, 50}, false, 0, 0}};
  for (const Step& step : steps) {
    buttons->UpdateButtonStates(step.Mouse, step.Pressed);
    EXPECT_EQ(pin->GetState(), step.PinState) << step.Mouse.X << "," << step.Pressed;
    EXPECT_EQ(close->GetState(), step.CloseState) << step.Mouse.X << "," << step.Pressed;
  }
  buttons->UpdateButtonStates({5, 5}, false);
  EXPECT_EQ(pin->GetHintText(), u"Pin") << "the hint shows while the button is hot";
  EXPECT_EQ(close->GetHintText(), u"");

  close->SetEnabled(false);
  EXPECT_EQ(close->GetState(), 1);
  buttons->UpdateButtonStates({15, 5}, true);
  EXPECT_EQ(close->GetState(), 1) << "a disabled button ignores the mouse";
  EXPECT_EQ(buttons->ButtonIndexAt({15, 5}), -1);
  EXPECT_EQ(buttons->ButtonIndexAt({5, 5}), 0);
  close->SetEnabled(true);
  EXPECT_EQ(close->GetState(), 0) << "normal until the mouse says otherwise";

  int clicks = 0;
  pin->SetOnClick(TNotifyEvent([&](TObject* ASender) {
    EXPECT_EQ(ASender, pin);
    ++clicks;
  }));
  pin->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(BarOptionObjectsTest, UnmergingOneBarFreesOnlyTheCopiesOfItsButtons) {
  TqxBar* host = NewBar(u"Host", {u"Own"});
  TqxBar* b = NewBar(u"B", {u"B1", u"B2"});
  TqxBar* c = NewBar(u"C", {u"C1"});
  b->GetCaptionButtons()->ButtonAt(1)->SetEnabled(false);
  host->Merge(b);
  host->Merge(c);
  EXPECT_EQ(Hints(host), (std::vector<String>{u"Own", u"B1", u"B2", u"C1"}));
  EXPECT_FALSE(host->GetCaptionButtons()->ButtonAt(2)->GetEnabled()) << "a copy is a copy";
  host->Unmerge(b);
  EXPECT_EQ(Hints(host), (std::vector<String>{u"Own", u"C1"}));
  EXPECT_EQ(Hints(b), (std::vector<String>{u"B1", u"B2"})) << "B keeps its own";
  host->Unmerge(nullptr);
  EXPECT_EQ(Hints(host), std::vector<String>{u"Own"});
}

TEST_F(BarOptionObjectsTest, AListLetGoByOneImageOptionIsStillForgottenWhenFreed) {
  TqxBarImageOptions* options = Manager->GetImageOptions();
  auto* shared = NewObject<TImageList>(Form);
  options->SetImages(shared);
  options->SetHotImages(shared);
  options->SetHotImages(nullptr);
  shared->Free();
  EXPECT_EQ(options->GetImages(), nullptr) << "no dangling list";
}

} // namespace
