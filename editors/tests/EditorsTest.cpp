/*
 * Runs the edit controls on a real form and drives them the way an operator does, with injected
 * mouse clicks and keys, then reads back their text, values and screen pixels. The fixture starts
 * the library's units and creates one form per test, and the tests put their controls on it.
 * Injected input and repaints take effect only once the message queue has been pumped, so each
 * check on them comes after a Pump.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxButtons.h"
#include "editors/kxCheckBox.h"
#include "editors/kxComboBox.h"
#include "editors/kxEditorsUnits.h"
#include "editors/kxSpinEdit.h"
#include "editors/kxTextEdit.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/IntText.h"
#include "platform/win/display.h"
#include "platform/win/input.h"

namespace {

// Every unit of the library started: a combo box paints its button with the painters.
TqxUnitTable all_units() {
  // The begin and end iterators come from two separate calls, so kxControlsUnits and
  // kxEditorsUnits must return the same container each time, not a fresh copy.
  TqxUnitTable units = qxFoundationUnits();
  units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
  units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
  units.insert(units.end(), kxEditorsUnits().begin(), kxEditorsUnits().end());
  return units;
}

class EditorsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The units start before the form exists, and TearDown goes the other way round, so no control
    // outlives the units it was built on.
    FUnits = std::make_unique<TqxUnitsScope>(all_units());
    Form = NewObject<TForm>(Application);
  }
  void TearDown() override {
    Form->Free();
    FUnits.reset();
  }
  static void Pump() {
    // Handles what is already queued and stops as soon as ProcessMessage reports nothing more; it
    // does not wait for later messages.
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  // Clicks the middle of the control's inner control, as the operator would to type there.
  template <class E> static void ClickInto(E* AEditor) {
    TWinControl* inner = AEditor->GetInnerControl();
    // Input is injected in screen coordinates, so the centre is converted first: an inner control
    // of 100 by 20 gives the client point (50, 10).
    TPoint centre = inner->ClientToScreen(TPoint{inner->GetWidth() / 2, inner->GetHeight() / 2});
    kx::win::InjectClick(POINT{centre.X, centre.Y});
    Pump();
  }
  static void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
  template <class T> T* Add() {
    // The form is both owner and parent, so the tests need not free what they add.
    T* control = NewObject<T>(Form);
    control->SetParent(Form);
    return control;
  }
  TForm* Form = nullptr;
  std::unique_ptr<TqxUnitsScope> FUnits;
};

TEST_F(EditorsTest, AHiddenButtonIsClickedFromCode) {
  auto* button = Add<TkxButton>();
  button->SetVisible(false);
  int clicks = 0;
  button->SetOnClick([&](TObject* ASender) {
    EXPECT_EQ(ASender, button);
    ++clicks;
  });
  button->Click();
  EXPECT_EQ(clicks, 1);
}

// Each editor's text is on the screen: the text's dark pixels come with it and go without it.
TEST_F(EditorsTest, EditorsPaintTheirTexts) {
  Form->SetBounds(0, 0, 400, 200);
  auto* edit = Add<TkxTextEdit>();
  edit->SetBounds(10, 10, 200, 24);
  auto* box = Add<TkxCheckBox>();
  box->SetBounds(10, 50, 200, 21);
  box->SetChecked(true);
  auto* button = Add<TkxButton>();
  button->SetBounds(10, 90, 120, 25);
  Form->Show();
  const auto dark_pixels = [&](TControl* AControl) {
    // The repaint is pumped through before the capture; otherwise the shot could still show the
    // previous text.
    AControl->Repaint();
    Pump();
    auto shot = kx::win::CaptureWindow(Form->GetHandle(), true);
    int count = 0;
    const TRect r = AControl->GetBoundsRect();
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const std::uint32_t p = shot->Pixel(x, y);
        // A pixel is dark only if red, green and blue are all below 0x80: 0x7F7F7F counts, pure
        // red 0xFF0000 does not. The top byte is ignored.
        count += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
      }
    return count;
  };
  struct Case {
    TControl* Control;
    std::function<void(const String&)> SetText;
    const char16_t* Text;
  };
  const Case cases[] = {
      {edit, [&](const String& AText) { edit->SetText(AText); }, u"rtmp://server/"},
      {box, [&](const String& AText) { box->SetCaption(AText); }, u"Hide console"},
      {button, [&](const String& AText) { button->SetCaption(AText); }, u"Start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUTF8(c.Text));
    c.SetText(u"");
    // Frame, check mark and button face are dark in both counts, so only the difference of at
    // least 20 pixels speaks for the text.
    const int bare = dark_pixels(c.Control);
    c.SetText(c.Text);
    EXPECT_GE(dark_pixels(c.Control), bare + 20);
  }
}

// What the operator types reaches Text and OnChange; what code writes is shown where one types.
TEST_F(EditorsTest, TheOperatorTypesIntoTheEditors) {
  Form->SetBounds(0, 0, 400, 300);
  auto* edit = Add<TkxTextEdit>();
  edit->SetBounds(10, 10, 200, 24);
  auto* combo = Add<TkxComboBox>();
  combo->SetBounds(10, 50, 200, 24);
  for (const char16_t* item : {u"From live source (iptv, .ts ...etc)", u"From file"})
    combo->GetProperties()->GetItems()->Add(item);
  combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  auto* free_combo = Add<TkxComboBox>();
  free_combo->SetBounds(10, 90, 200, 24);
  free_combo->GetProperties()->GetItems()->Add(u"44100");
  auto* spin = Add<TkxSpinEdit>();
  spin->SetBounds(10, 130, 100, 24);
  spin->SetValue(80);
  Form->Show();
  Pump();
  int changes = 0;
  // Attached after the form is shown and pumped, so the counter sees only the typing: 14
  // characters, 14 changes.
  edit->GetProperties()->SetOnChange([&](TObject*) { ++changes; });

  ClickInto(edit);
  kx::win::InjectText(u"rtmp://h/live/");
  Pump();
  EXPECT_EQ(edit->GetText(), u"rtmp://h/live/");
  EXPECT_EQ(changes, 14);
  Press(VK_BACK);
  EXPECT_EQ(edit->GetText(), u"rtmp://h/live");
  edit->SetText(u"set by code");
  EXPECT_EQ(edit->GetInnerControl()->GetText(), u"set by code");

  // A fixed list is chosen from, not typed into.
  ClickInto(combo);
  Press(VK_ESCAPE);
  // The first Down lands on item 0 and the second on item 1, whose text the combo then shows.
  Press(VK_DOWN);
  EXPECT_EQ(combo->GetItemIndex(), 0);
  Press(VK_DOWN);
  EXPECT_EQ(combo->GetText(), u"From file");
  combo->SetItemIndex(0);
  EXPECT_EQ(combo->GetText(), u"From live source (iptv, .ts ...etc)");

  ClickInto(free_combo);
  // The list holds only 44100, so the typed text stays but matches no item and the index is -1.
  kx::win::InjectText(u"48000");
  Pump();
  EXPECT_EQ(free_combo->GetText(), u"48000");
  EXPECT_EQ(free_combo->GetItemIndex(), -1);

  ClickInto(spin);
  Press(VK_UP);
  EXPECT_EQ(spin->GetValue().AsInt64(), 81);
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(spin->GetValue().AsInt64(), 79);
  EXPECT_EQ(spin->GetText(), u"79");
  // End puts the caret behind "79", so two backspaces empty the field before the new number is
  // typed.
  Press(VK_END);
  Press(VK_BACK);
  Press(VK_BACK);
  kx::win::InjectText(u"-12x");
  Pump();
  EXPECT_EQ(spin->GetText(), u"-12") << "a letter that is no number is refused";
  EXPECT_EQ(spin->GetValue().AsInt64(), -12);
}

} // namespace
