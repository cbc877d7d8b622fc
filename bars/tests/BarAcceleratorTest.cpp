#include <gtest/gtest.h>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarManager.h"
#include "bars/qxBars.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

#include "BarTestBars.h"
#include "BarTestSupport.h"

namespace {

// A focusable control that records the key-downs it gets.
class TKeySink : public TCustomControl {
public:
  explicit TKeySink(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  std::vector<WPARAM> KeyDowns;

protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_KEYDOWN || AMessage.Msg == WM_SYSKEYDOWN) KeyDowns.push_back(AMessage.WParam);
    TCustomControl::WndProc(AMessage);
  }
};

class BarAcceleratorTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    TPressControl::Presses = 0;
  }
  void TearDown() override {
    qxBarSetActiveBarControl(nullptr);
    BarsTest::TearDown();
  }
  // A shown bar of AManager with the captions, its window laid out on the form at ATop.
  TqxBar* ShownBar(TqxBarManager* AManager, std::initializer_list<const char16_t*> ACaptions, int ATop,
                   bool AMainMenu = false) {
    TqxBar* bar = AManager->GetBars()->Add();
    bar->SetIsMainMenu(AMainMenu);
    bar->SetVisible(true);
    auto* window = NewObject<TTestLayoutBar>(AManager, false);
    TqxBarItemLinks* links = bar->GetItemLinks();
    // The test window takes the links from the toolbar window the shown bar made, which stays
    // and shows nothing.
    if (TCustomqxBarControl* made = links->GetBarControl()) made->SetItemLinks(nullptr);
    links->SetBarControl(window);
    window->SetItemLinks(links);
    for (const char16_t* caption : ACaptions) {
      auto* item = static_cast<TPressItem*>(AManager->AddItem(TPressItem::StaticClass()));
      item->SetCaption(caption);
      links->Add(item);
    }
    window->SetBounds(0, ATop, 300, 20);
    window->SetParent(static_cast<TWinControl*>(AManager->GetOwner()));
    window->SetVisible(true);
    window->HandleNeeded();
    window->UpdateBar(false);
    return bar;
  }
  TKeySink* ShowWithTarget() {
    Form->SetBounds(100, 100, 400, 300);
    auto* target = new TKeySink(Form);
    target->SetBounds(10, 100, 200, 150);
    target->SetParent(Form);
    Form->Show();
    target->SetFocus();
    Pump();
    return target;
  }
  // The caption of the link found for Alt+AKey; empty when none.
  static String Found(TqxBarManager* AManager, WORD AKey, TShiftState AShift = {}) {
    TqxBarItemLink* link = AManager->FindAcceleratorLink(AKey, AShift);
    return link != nullptr ? link->GetCaption() : String(u"-");
  }
  static void Press(std::initializer_list<UINT> AKeys) {
    for (UINT key : AKeys) {
      kx::win::InjectKey(key, true);
      Pump();
    }
    for (auto it = std::rbegin(AKeys); it != std::rend(AKeys); ++it) {
      kx::win::InjectKey(*it, false);
      Pump();
    }
  }

  TqxBarManager* Manager = nullptr;
};

TEST_F(BarAcceleratorTest, TheShownMainMenuAloneAnswersElseTheShownToolbarsInTheirOrder) {
  ShowWithTarget();
  TqxBar* menu = ShownBar(Manager, {u"&File", u"&Edit"}, 0, true);
  TqxBar* tools = ShownBar(Manager, {u"&Tools", u"&Save"}, 30);
  TqxBar* more = ShownBar(Manager, {u"&Tidy", u"&Zoom"}, 60);
  struct Case {
    WORD Key;
    TShiftState Shift;
    const char16_t* Found;
  };
  const Case with_menu[] = {
      {'F', {}, u"&File"}, {'E', {ssAlt}, u"&Edit"}, {'T', {}, u"-"}, {'F', {ssCtrl}, u"-"}, {'Q', {}, u"-"}};
  for (const Case& c : with_menu) EXPECT_EQ(Found(Manager, c.Key, c.Shift), c.Found) << c.Key;

  menu->GetItemLinks()->DestroyBarControl();
  const Case without_menu[] = {
      {'F', {}, u"-"}, {'T', {}, u"&Tools"}, {'Z', {}, u"&Zoom"}, {'S', {}, u"&Save"}};
  for (const Case& c : without_menu) EXPECT_EQ(Found(Manager, c.Key, c.Shift), c.Found) << c.Key;

  tools->SetVisible(false);
  EXPECT_EQ(Found(Manager, 'T'), u"&Tidy") << "a hidden toolbar is passed over";
  EXPECT_EQ(Found(Manager, 'S'), u"-");
  more->GetControl()->SetVisible(false);
  EXPECT_EQ(Found(Manager, 'Z'), u"-") << "a toolbar whose window is hidden";
}

TEST_F(BarAcceleratorTest, TheManagersAroundTheOwnerAndBesideItAreAskedNext) {
  auto* panel = NewObject<TPanel>(Form);
  panel->SetBounds(0, 100, 400, 100);
  panel->SetParent(Form);
  auto* inner = NewObject<TqxBarManager>(panel);
  auto* other_form = NewObject<TForm>(Application);
  auto* elsewhere = NewObject<TqxBarManager>(other_form);
  ShowWithTarget();
  other_form->Show();
  ShownBar(Manager, {u"&File"}, 0, true);
  ShownBar(inner, {u"&Panel"}, 0);
  ShownBar(elsewhere, {u"&Away"}, 0);
  EXPECT_EQ(Found(inner, 'P'), u"&Panel");
  EXPECT_EQ(Found(inner, 'F'), u"&File") << "the manager of the form around the panel";
  EXPECT_EQ(Found(Manager, 'P'), u"&Panel") << "the other manager of the same form";
  EXPECT_EQ(Found(Manager, 'A'), u"-") << "a manager of another form is not asked";
}

TEST_F(BarAcceleratorTest, AltWithALetterClicksAUniqueLinkAndOnlySelectsAnAmbiguousOne) {
  TKeySink* target = ShowWithTarget();
  TqxBar* menu = ShownBar(Manager, {u"&File", u"&Open", u"&Options", u"&Window", u"&Gone"}, 0, true);
  TqxBarItemLinks* links = menu->GetItemLinks();
  auto* bar = links->GetBarControl();
  static_cast<TTestBarItem*>(links->LinkAt(3)->GetItem())->KeepsMenusOpen = true;
  links->LinkAt(4)->GetItem()->SetEnabled(false);
  struct Case {
    WORD Key;
    int Presses;  // clicks of the found control
    int Selected; // the link whose control the bar selects; -1 none
    bool Passed;  // the key reaches the focused control
  };
  const Case cases[] = {
      {'F', 1, -1, false}, // unique: clicked
      {'O', 0, 1, false},  // two links share it: the first is selected
      {'W', 0, 3, false},  // keeps the menus open: selected
      {'G', 0, -1, true},  // disabled item
      {'X', 0, -1, true},  // no link
  };
  for (const Case& c : cases) {
    TPressControl::Presses = 0;
    bar->SetKeySelectedControl(nullptr);
    target->KeyDowns.clear();
    Press({VK_MENU, c.Key});
    EXPECT_EQ(TPressControl::Presses, c.Presses) << c.Key;
    EXPECT_EQ(bar->GetSelectedControl(), c.Selected < 0 ? nullptr : links->LinkAt(c.Selected)->GetControl())
        << c.Key;
    EXPECT_EQ(std::count(target->KeyDowns.begin(), target->KeyDowns.end(), c.Key), c.Passed ? 1 : 0) << c.Key;
  }
  Press({'F'});
  EXPECT_EQ(TPressControl::Presses, 0) << "a letter without Alt is no accelerator";
  EXPECT_EQ(target->KeyDowns.back(), WPARAM('F'));
}

TEST_F(BarAcceleratorTest, AShortcutRunsOnTheMainMenuAndOnToolbarsShownInAWindow) {
  ShowWithTarget();
  TqxBar* menu = ShownBar(Manager, {}, 0, true);
  TqxBar* tools = ShownBar(Manager, {}, 30);
  std::vector<String> clicks;
  auto add_button = [&](TqxBar* ABar, const char16_t* ACaption, TShortCut AShortCut) {
    auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
    button->SetCaption(ACaption);
    button->SetShortCut(AShortCut);
    button->SetOnClick([&clicks, ACaption](TObject*) { clicks.push_back(ACaption); });
    ABar->GetItemLinks()->Add(button);
  };
  add_button(menu, u"Menu", ShortCut('M', {ssCtrl}));
  add_button(tools, u"Tool", ShortCut('T', {ssCtrl}));
  EXPECT_TRUE(Manager->HandleShortCut(ShortCut('M', {ssCtrl})));
  EXPECT_TRUE(Manager->HandleShortCut(ShortCut('T', {ssCtrl})));
  EXPECT_FALSE(Manager->HandleShortCut(ShortCut('Q', {ssCtrl})));
  menu->GetItemLinks()->DestroyBarControl();
  tools->SetVisible(false);
  EXPECT_TRUE(Manager->HandleShortCut(ShortCut('M', {ssCtrl}))) << "the main menu needs no window";
  EXPECT_FALSE(Manager->HandleShortCut(ShortCut('T', {ssCtrl}))) << "a hidden toolbar";
  EXPECT_EQ(clicks, (std::vector<String>{u"Menu", u"Tool", u"Menu"}));
}

} // namespace
