// Accelerators (the "&" letters of captions) on the manager's own bars, shown on a shown form:
// Alt with a letter, or Alt and then a letter, reaches the main menu, else the shown toolbars.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBars.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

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
    Form->SetBounds(100, 100, 500, 300);
    Target = new TKeySink(Form);
    Target->SetBounds(10, 150, 200, 100);
    Target->SetParent(Form);
    Form->Show();
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetMenuAnimations(maNone);
    // A pointer left over a bar by an earlier test would make its item hot, as if selected.
    kx::win::InjectMouseMove(POINT{0, 0});
    Pump();
  }
  void TearDown() override {
    qxBarNavigationControllerInstance()->StopKeyboardHandling();
    qxBarNavigationControllerInstance()->ClearNavigationMode();
    qxBarSetActiveBarControl(nullptr);
    BarsTest::TearDown();
  }
  // A bar of AManager docked at the top in a row of its own, holding one button per caption
  // (a sub-item for a caption that starts with ">"), shown.
  TqxBar* ShownBar(TqxBarManager* AManager, std::initializer_list<const char16_t*> ACaptions,
                   bool AMainMenu = false) {
    TqxBar* bar = AManager->GetBars()->Add();
    bar->SetIsMainMenu(AMainMenu);
    bar->SetShowMark(false);
    bar->SetDockingStyle(dsTop);
    bar->SetRow(AManager->GetBars()->GetCount() - 1);
    for (const char16_t* caption : ACaptions) {
      const bool sub = caption[0] == u'>';
      TqxBarItem* item = sub ? static_cast<TqxBarItem*>(AManager->AddSubItem()) : AManager->AddButton();
      item->SetCaption(sub ? caption + 1 : caption);
      if (!sub) item->SetOnClick([this, item](TObject*) { Clicks.push_back(item->GetCaption()); });
      bar->GetItemLinks()->Add(item);
    }
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  // The caption of the link found for Alt+AKey; "-" when none.
  static String Found(TqxBarManager* AManager, WORD AKey, TShiftState AShift = {}) {
    TqxBarItemLink* link = AManager->FindAcceleratorLink(AKey, AShift);
    return link != nullptr ? link->GetCaption() : String(u"-");
  }
  // Presses the keys in order and releases them in reverse, each step handled before the next.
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
  // Leaves whatever the keys opened or selected, as Escape would, and gives the target the focus.
  void Leave(TqxBar* ABar) {
    qxBarNavigationControllerInstance()->StopKeyboardHandling();
    qxBarNavigationControllerInstance()->ClearNavigationMode();
    if (TCustomqxBarControl* active = qxBarGetActiveBarControl()) active->HideAll(bcrCancel);
    if (TCustomqxBarControl* bar = ABar->GetControl()) bar->BarLostFocus();
    Pump();
    Target->SetFocus();
    Pump();
  }
  static TqxBarItemControl* ControlAt(TqxBar* ABar, int AIndex) {
    return ABar->GetItemLinks()->LinkAt(AIndex)->GetControl();
  }

  TKeySink* Target = nullptr;
  TqxBarManager* Manager = nullptr;
  std::vector<String> Clicks;
};

// The bar windows the manager shows keep their Visible property false (they are shown with
// ShowWindow): whether a bar takes accelerators is its window's.
TEST_F(BarAcceleratorTest, TheShownMainMenuAloneAnswersElseTheShownToolbarsInTheirOrder) {
  TqxBar* menu = ShownBar(Manager, {u"&File", u"&Edit"}, true);
  TqxBar* tools = ShownBar(Manager, {u"&Tools", u"&Save"});
  TqxBar* more = ShownBar(Manager, {u"&Tidy", u"&Zoom"});
  ASSERT_TRUE(IsWindowVisible(menu->GetControl()->GetHandle()));
  struct Case {
    WORD Key;
    TShiftState Shift;
    const char16_t* Found;
  };
  const Case with_menu[] = {
      {'F', {}, u"&File"}, {'E', {ssAlt}, u"&Edit"}, {'T', {}, u"-"}, {'F', {ssCtrl}, u"-"}, {'Q', {}, u"-"}};
  for (const Case& c : with_menu) EXPECT_EQ(Found(Manager, c.Key, c.Shift), c.Found) << c.Key;

  menu->SetVisible(false);
  const Case without_menu[] = {
      {'F', {}, u"-"}, {'T', {}, u"&Tools"}, {'Z', {}, u"&Zoom"}, {'S', {}, u"&Save"}};
  for (const Case& c : without_menu) EXPECT_EQ(Found(Manager, c.Key, c.Shift), c.Found) << c.Key;

  tools->SetVisible(false);
  EXPECT_EQ(Found(Manager, 'T'), u"&Tidy") << "a hidden toolbar is passed over";
  EXPECT_EQ(Found(Manager, 'S'), u"-");
  ShowWindow(more->GetControl()->GetHandle(), SW_HIDE);
  EXPECT_EQ(Found(Manager, 'Z'), u"-") << "a toolbar whose window is hidden";
}

TEST_F(BarAcceleratorTest, TheManagersAroundTheOwnerAndBesideItAreAskedNext) {
  auto* panel = NewObject<TPanel>(Form);
  panel->SetBounds(250, 100, 240, 100);
  panel->SetParent(Form);
  auto* inner = NewObject<TqxBarManager>(panel);
  auto* other_form = NewObject<TForm>(Application);
  other_form->SetBounds(700, 100, 300, 200);
  auto* elsewhere = NewObject<TqxBarManager>(other_form);
  other_form->Show();
  ShownBar(Manager, {u"&File"}, true);
  ShownBar(inner, {u"&Panel"});
  ShownBar(elsewhere, {u"&Away"});
  EXPECT_EQ(Found(inner, 'P'), u"&Panel");
  EXPECT_EQ(Found(inner, 'F'), u"&File") << "the manager of the form around the panel";
  EXPECT_EQ(Found(Manager, 'P'), u"&Panel") << "the other manager of the same form";
  EXPECT_EQ(Found(Manager, 'A'), u"-") << "a manager of another form is not asked";
}

TEST_F(BarAcceleratorTest, AltWithALetterClicksAUniqueLinkAndOnlySelectsAnAmbiguousOne) {
  TqxBar* menu = ShownBar(Manager, {u"&Run", u"&Open", u"&Options", u">&Window", u"&Gone"}, true);
  menu->GetItemLinks()->LinkAt(4)->GetItem()->SetEnabled(false);
  TCustomqxBarControl* bar = menu->GetControl();
  Target->SetFocus();
  Pump();
  struct Case {
    WORD Key;
    const char16_t* Clicked; // the button clicked; empty when none
    int Selected;            // the link whose control the bar selects; -1 none
    bool Passed;             // the key reaches the focused control
  };
  const Case cases[] = {
      {'R', u"&Run", -1, false}, // unique: clicked
      {'O', u"", 1, false},      // two links share it: the first is selected
      {'W', u"", 3, false},      // a sub-item keeps the menus open: selected
      {'G', u"", -1, true},      // disabled item
      {'X', u"", -1, true},      // no link
  };
  for (const Case& c : cases) {
    Clicks.clear();
    Target->KeyDowns.clear();
    Press({VK_MENU, c.Key});
    EXPECT_EQ(Clicks, *c.Clicked ? std::vector<String>{c.Clicked} : std::vector<String>{}) << c.Key;
    EXPECT_EQ(bar->GetSelectedControl(), c.Selected < 0 ? nullptr : ControlAt(menu, c.Selected)) << c.Key;
    EXPECT_EQ(std::count(Target->KeyDowns.begin(), Target->KeyDowns.end(), c.Key), c.Passed ? 1 : 0) << c.Key;
    Leave(menu);
  }
  Press({'R'});
  EXPECT_TRUE(Clicks.empty()) << "a letter without Alt is no accelerator";
  EXPECT_EQ(Target->KeyDowns.back(), WPARAM('R'));
}

// Alt released alone puts the main menu into keyboard mode; the letter typed next is taken by the
// main menu's window, which finds the link through the same search.
TEST_F(BarAcceleratorTest, AltAndThenALetterReachesTheMainMenuAndAToolbarWithItsFocus) {
  TqxBar* menu = ShownBar(Manager, {u"&Run", u">&Help"}, true);
  TqxBar* tools = ShownBar(Manager, {u"&Tidy", u"&Zoom"});
  Target->SetFocus();
  Pump();
  Press({VK_MENU});
  ASSERT_EQ(qxBarGetActiveBarControl(), menu->GetControl());
  Press({'H'});
  auto* help = dynamic_cast<TqxBarSubItem*>(menu->GetItemLinks()->LinkAt(1)->GetItem());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(menu->GetControl()->GetSelectedControl(), ControlAt(menu, 1));
  EXPECT_NE(help->GetItemLinks()->GetBarControl(), nullptr) << "the Help menu is open";
  Leave(menu);

  Press({VK_MENU});
  Press({'R'});
  EXPECT_EQ(Clicks, std::vector<String>{u"&Run"});
  EXPECT_EQ(std::count(Target->KeyDowns.begin(), Target->KeyDowns.end(), WPARAM('R')), 0)
      << "the letter went to the menu";
  Leave(menu);

  // A toolbar that has the keyboard takes its letters the same way.
  Clicks.clear();
  tools->GetControl()->BarGetFocus(nullptr);
  Press({'Z'});
  EXPECT_EQ(Clicks, std::vector<String>{u"&Zoom"});
  Leave(tools);
}

// The letter search starts after the selected link; an edit the program made unselectable while
// the keyboard had it selected is such a start, and the search ends after one round.
TEST_F(BarAcceleratorTest, ASearchFromALinkThatCannotBeSelectedEndsAfterOneRound) {
  ShownBar(Manager, {u">&File"}, true);
  TqxBar* tools = Manager->GetBars()->Add();
  tools->SetShowMark(false);
  tools->SetDockingStyle(dsTop);
  tools->SetRow(1);
  auto* edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  tools->GetItemLinks()->Add(edit);
  TqxBarItem* go = Manager->AddButton();
  go->SetCaption(u"&Go");
  go->SetOnClick([this](TObject*) { Clicks.push_back(u"&Go"); });
  tools->GetItemLinks()->Add(go);
  tools->SetVisible(true);
  Pump();
  Target->SetFocus();
  Pump();
  Press({VK_F10});
  Press({VK_CONTROL, VK_TAB});
  ASSERT_EQ(tools->GetControl()->GetSelectedControl(), ControlAt(tools, 0)) << "the edit is selected";
  edit->SetCanSelect(false);
  Press({'Q'});
  EXPECT_TRUE(Clicks.empty()) << "no link has the letter";
  Press({'G'});
  EXPECT_EQ(Clicks, std::vector<String>{u"&Go"});
}

TEST_F(BarAcceleratorTest, AShortcutRunsOnTheMainMenuAndOnToolbarsShownInAWindow) {
  TqxBar* menu = ShownBar(Manager, {u"Menu"}, true);
  TqxBar* tools = ShownBar(Manager, {u"Tool"});
  menu->GetItemLinks()->LinkAt(0)->GetItem()->SetShortCut(ShortCut('M', {ssCtrl}));
  tools->GetItemLinks()->LinkAt(0)->GetItem()->SetShortCut(ShortCut('T', {ssCtrl}));
  Target->SetFocus();
  Pump();
  Press({VK_CONTROL, 'M'});
  Press({VK_CONTROL, 'T'});
  Press({VK_CONTROL, 'Q'});
  EXPECT_EQ(std::count(Target->KeyDowns.begin(), Target->KeyDowns.end(), WPARAM('Q')), 1);
  EXPECT_EQ(std::count(Target->KeyDowns.begin(), Target->KeyDowns.end(), WPARAM('M')), 0);
  menu->SetVisible(false);
  tools->SetVisible(false);
  Press({VK_CONTROL, 'M'});
  Press({VK_CONTROL, 'T'});
  EXPECT_EQ(Clicks, (std::vector<String>{u"Menu", u"Tool", u"Menu"})) << "the main menu needs no window";
  EXPECT_EQ(std::count(Target->KeyDowns.begin(), Target->KeyDowns.end(), WPARAM('T')), 1)
      << "a hidden toolbar's shortcut is the control's key";
}

// On a toolbar an accelerator belongs to a caption that shows: a button's only with its caption
// shown, a large button's and an edit's also only with ShowCaption.
TEST_F(BarAcceleratorTest, OnAToolbarOnlyAShownCaptionAnswersItsAccelerator) {
  TqxBar* tools = ShownBar(Manager, {});
  auto glyph = [](TqxBarItem* AItem) {
    AItem->GetGlyph()->SetSize(16, 16);
    AItem->GetGlyph()->GetCanvas()->GetBrush()->SetColor(clBlue);
    AItem->GetGlyph()->GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  };
  auto add = [&](TqxBarItemClass AClass, const char16_t* ACaption) {
    TqxBarItem* item = Manager->AddItem(AClass);
    item->SetCaption(ACaption);
    item->SetOnClick([this, item](TObject*) { Clicks.push_back(item->GetCaption()); });
    tools->GetItemLinks()->Add(item);
    return item;
  };
  TqxBarItem* open = add(TqxBarButton::StaticClass(), u"&Open");
  glyph(open);
  TqxBarItem* print = add(TqxBarButton::StaticClass(), u"&Print");
  glyph(print);
  static_cast<TqxBarButton*>(print)->SetPaintStyle(psCaptionGlyph);
  add(TqxBarButton::StaticClass(), u"&Undo");
  TqxBarItem* large = add(TqxBarLargeButton::StaticClass(), u"&Large");
  large->SetShowCaption(false);
  add(TqxBarLargeButton::StaticClass(), u"&Wide");
  add(TqxBarEdit::StaticClass(), u"&Find");
  add(TqxBarEdit::StaticClass(), u"&Name")->SetShowCaption(true);
  Pump();
  const struct {
    WORD Key;
    const char16_t* Found;
  } cases[] = {
      {'O', u"-"},      // glyph only
      {'P', u"&Print"}, // caption beside the glyph
      {'U', u"&Undo"},  // no glyph: the caption shows
      {'L', u"-"},      // a large button without ShowCaption
      {'W', u"&Wide"},  // a large button with it
      {'F', u"-"},      // an edit without ShowCaption
      {'N', u"&Name"},  // an edit with it
  };
  for (const auto& c : cases) EXPECT_EQ(Found(Manager, c.Key), c.Found) << char(c.Key);

  // The glyph-only button ignores Alt+O; the key goes on to the focused control.
  Target->SetFocus();
  Pump();
  Press({VK_MENU, 'O'});
  EXPECT_TRUE(Clicks.empty());
  EXPECT_EQ(std::count(Target->KeyDowns.begin(), Target->KeyDowns.end(), WPARAM('O')), 1);
  Leave(tools);
  Press({VK_MENU, 'P'});
  EXPECT_EQ(Clicks, std::vector<String>{u"&Print"});
  Leave(tools);

  // In a menu the caption always shows.
  TqxBarSubItem* sub = Manager->AddSubItem();
  EXPECT_TRUE(open->CanSelectByAccelerator(sub->GetItemLinks()->Add(open)));
}

} // namespace
