// A bar's caption buttons: their states under the mouse, their hits, and the copies merging makes;
// and image lists that serve several image options at once.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBars.h"
#include "platform/framework/ImgList.h"

namespace {

// Runs while a loop takes the left button's release off the queue: what the held button showed.
std::function<void()> on_release;

// Windows calls this for the messages the thread takes with GetMessage or PeekMessage. A peek that
// leaves the message queued comes with PM_NOREMOVE and is passed over, so one release runs
// on_release once.
LRESULT note_release(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const auto* msg = reinterpret_cast<const MSG*>(ALParam);
  if (ACode == HC_ACTION && AWParam == PM_REMOVE && msg->message == WM_LBUTTONUP && on_release) on_release();
  return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
}

class BarOptionObjectsTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
  }
  // Gives the bar one caption button per hint, in the order passed; the hint then identifies a
  // button and its copies in the checks.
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

// On a floating bar's caption: the mouse makes an enabled button hot or pressed, a release over
// it clicks it, and a disabled button ignores the mouse.
TEST_F(BarOptionObjectsTest, TheMouseMakesEnabledButtonsHotOrPressedButNeverADisabledOne) {
  Form->SetBounds(100, 100, 800, 500);
  Form->Show();
  TqxBar* bar = NewBar(u"Tools", {u"Pin", u"Close"});
  bar->SetShowMark(false);
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetFloatClientWidth(150);
  bar->SetVisible(true);
  Pump();
  const HWND wnd = bar->GetControl()->GetHandle();
  TqxBarCaptionButtons* buttons = bar->GetCaptionButtons();
  TqxBarCaptionButton* pin = buttons->ButtonAt(0);
  TqxBarCaptionButton* close = buttons->ButtonAt(1);
  std::vector<TObject*> clicked;
  for (TqxBarCaptionButton* button : {pin, close})
    button->SetOnClick(TNotifyEvent([&](TObject* ASender) { clicked.push_back(ASender); }));
  ASSERT_FALSE(pin->GetRect().IsEmpty());
  EXPECT_EQ(buttons->GetRect(),
            TRect(pin->GetRect().Left, pin->GetRect().Top, close->GetRect().Right, close->GetRect().Bottom));
  EXPECT_EQ(pin->GetState(), 0);
  RECT window{};
  GetWindowRect(wnd, &window);
  // Button rectangles count from the window's own corner, so the window's screen position is
  // added. With the window at 300, a button from 120 to 134 is met at 300 + 127 = 427.
  auto over = [&](TqxBarCaptionButton* AButton) {
    const TRect& r = AButton->GetRect();
    return POINT{window.left + (r.Left + r.Right) / 2, window.top + (r.Top + r.Bottom) / 2};
  };
  const POINT away{window.right + 50, window.bottom + 50};

  struct Step {
    POINT Mouse;
    bool Pressed;
    int PinState;
    int CloseState;
  };
  // State 0 is normal, 1 disabled, 2 hot and 4 pressed. The steps build on each other: the third
  // also shows that the first button goes back to normal once the mouse is over the second.
  const Step steps[] = {
      {over(pin), false, 2, 0}, {over(pin), true, 4, 0}, {over(close), false, 0, 2}, {away, false, 0, 0}};
  // A press runs the caption buttons' own loop until the release: the states are taken as the
  // loop reads the release.
  std::pair<int, int> held(-1, -1);
  on_release = [&] { held = {pin->GetState(), close->GetState()}; };
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, note_release, nullptr, GetCurrentThreadId());
  for (const Step& step : steps) {
    kx::win::InjectMouseMove(step.Mouse);
    if (step.Pressed) {
      // The release has to be queued before Pump runs. The press starts a loop that ends with the
      // release, so pumping between the two would not come back.
      kx::win::InjectMouseButton(VK_LBUTTON, true);
      kx::win::InjectMouseMove(step.Mouse);
      kx::win::InjectMouseButton(VK_LBUTTON, false);
    }
    Pump();
    // Once Pump returns the button is up again, so a pressed step is judged by what the hook noted
    // and the others by the present states.
    const std::pair<int, int> states = step.Pressed ? held : std::pair(pin->GetState(), close->GetState());
    EXPECT_EQ(states, std::pair(step.PinState, step.CloseState)) << step.Mouse.x << "," << step.Pressed;
  }
  EXPECT_EQ(clicked, std::vector<TObject*>{pin}) << "the release over the pressed button clicks it";
  kx::win::InjectMouseMove(over(pin));
  Pump();
  EXPECT_EQ(pin->GetHintText(), u"Pin") << "the hint shows while the button is hot";
  EXPECT_EQ(close->GetHintText(), u"");

  close->SetEnabled(false);
  EXPECT_EQ(close->GetState(), 1);
  // Reset so that the 1 expected below can come only from this press; the earlier one left 0 here.
  held = {-1, -1};
  kx::win::InjectMouseMove(over(close));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(held.second, 1) << "a disabled button ignores the mouse";
  EXPECT_EQ(close->GetState(), 1);
  EXPECT_EQ(clicked, std::vector<TObject*>{pin}) << "nor is it clicked";
  const TRect& c = close->GetRect();
  const TRect& p = pin->GetRect();
  // Both points lie within their button's rectangle, yet a disabled button is not found by
  // position: -1 stands for no button.
  EXPECT_EQ(buttons->ButtonIndexAt(TPoint((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2)), -1);
  EXPECT_EQ(buttons->ButtonIndexAt(TPoint((p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2)), 0);
  kx::win::InjectMouseMove(away);
  Pump();
  close->SetEnabled(true);
  EXPECT_EQ(close->GetState(), 0) << "normal until the mouse says otherwise";
  kx::win::InjectClick(over(close));
  Pump();
  EXPECT_EQ(clicked, (std::vector<TObject*>{pin, close}));
  // The function holds references to this test's locals, so it is unhooked and emptied before they
  // go.
  UnhookWindowsHookEx(hook);
  on_release = nullptr;
}

// Merging appends copies of the other bar's buttons after those the host has, in order of merging,
// so B2's copy is at index 2 and carries its disabled state. Unmerging a bar takes out its copies
// alone; a null bar takes out those still left, here C's.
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

// One list fills two options, and clearing one must not end the watch the other still needs:
// freeing the list has to reset GetImages to null, or it would return a pointer to a freed object.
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
