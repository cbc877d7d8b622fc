/*
 * Drives a combo box on a shown form with injected mouse and key input, and checks that its text,
 * its item index and its inner control's index agree after code writes the text. The fixture
 * builds a fresh form for each test and drains the message queue after input, so handlers have run
 * before anything is checked.
 */
#include <gtest/gtest.h>

#include "editors/kxDropDownEdit.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/input.h"

namespace {

class DropDownEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    Form = NewObject<TForm>(Application);
    Form->SetBounds(0, 0, 300, 120);
    Combo = NewObject<TkxComboBox>(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 200, 24);
    for (const char16_t* item : {u"1440x900", u"1280x720", u"520x326", u"320x240"})
      Combo->GetProperties()->GetItems()->Add(item);
    Form->Show();
    Pump();
  }
  void TearDown() override { Form->Free(); }
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
  void FocusInner() {
    TWinControl* inner = Combo->GetInnerControl();
    TPoint centre = inner->ClientToScreen(TPoint{inner->GetWidth() / 2, inner->GetHeight() / 2});
    kx::win::InjectClick(POINT{centre.X, centre.Y});
    Pump();
  }
  // The cast is unchecked: it holds only while the inner control is a TComboBox.
  int InnerIndex() const { return static_cast<TComboBox*>(Combo->GetInnerControl())->GetItemIndex(); }

  TForm* Form = nullptr;
  TkxComboBox* Combo = nullptr;
};

// Text written in code that names an item selects it where the operator chooses, so the arrow
// keys step on from that item; a text naming none selects none and is shown as written.
TEST_F(DropDownEditTest, TextWrittenInCodeSelectsTheItemItNames) {
  struct Case {
    const char16_t* text;
    int index;
    UINT key;
    const char16_t* stepped; // the text after the key
  };
  // The third case differs from item 2 only in case: index 2 is expected, the text keeps its
  // capital X, and Up then gives item 1, 1280x720.
  const Case cases[] = {
      {u"520x326", 2, VK_DOWN, u"320x240"},
      {u"1280x720", 1, VK_UP, u"1440x900"},
      {u"520X326", 2, VK_UP, u"1280x720"},
      {u"800x600", -1, 0, nullptr},
  };
  FocusInner();
  for (const auto& c : cases) {
    // No case expects index 3, so a stale selection cannot pass. Set before the handler is
    // attached, it is not counted.
    Combo->SetItemIndex(3);
    int changes = 0;
    Combo->SetOnChange([&](TObject*) { ++changes; });
    Combo->SetText(c.text);
    EXPECT_EQ(changes, 1) << StringToUTF8(c.text) << ": only the written text is heard of";
    EXPECT_EQ(Combo->GetText(), c.text);
    EXPECT_EQ(Combo->GetInnerControl()->GetText(), c.text);
    EXPECT_EQ(Combo->GetItemIndex(), c.index) << StringToUTF8(c.text);
    EXPECT_EQ(InnerIndex(), c.index) << StringToUTF8(c.text);
    // The handler holds a reference to this iteration's counter, so it must go before the counter
    // does.
    Combo->SetOnChange(TNotifyEvent());
    if (!c.key) continue;
    Press(c.key);
    EXPECT_EQ(Combo->GetText(), c.stepped) << StringToUTF8(c.text);
  }
}

} // namespace
