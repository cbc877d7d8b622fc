/*
 * Drives item controls on a real form with injected mouse and keyboard input, and checks their hit
 * testing, selection, view levels, drawing, hints, image caching, clicks and fading. The fixture
 * keeps a docked toolbar with three buttons, and its helpers add links or open a menu, pumping
 * messages so that the controls exist before a test uses them. Controls are short-lived: adding a
 * link or changing the bar can make them again, so the tests fetch them from their links after
 * such a step. Painters local to a test are taken off the bar before they go out of scope.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "BarTestBars.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarHintWindow.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarLabel.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterFading.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarStaticControl.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"
#include "controls/qxScreenTip.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxFading.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/Menus.h"
#include "platform/gdi/tests/GdiFixture.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/sound.h"

// A control of an item class of the program's own: the test sets its possible levels, its first
// part is the left 10 pixels of the item, and it counts how often its width is measured.
class TProbeControl : public TTestBarItemControl {
  KX_CLASS(TProbeControl, TTestBarItemControl)
  using TTestBarItemControl::TTestBarItemControl;
  // Without a value in Possible the inherited levels apply, so only tests that set it see
  // different levels.
  TqxBarItemViewLevels GetPossibleViewLevels() override {
    return Possible ? *Possible : TTestBarItemControl::GetPossibleViewLevels();
  }
  // The width carries the level in force during the call, so a test can tell from the number alone
  // which level was measured.
  int GetWidth() override {
    ++WidthCalls;
    return 30 + static_cast<int>(GetViewInfo()->GetViewLevel());
  }
  int GetHeight() override { return 20; }
  // Narrowing the first part leaves the rest of the item belonging to no part, which the hit test
  // needs in order to see the answer 100.
  void BuildParts() override {
    TTestBarItemControl::BuildParts();
    FParts[0].Right = FParts[0].Left + 10;
  }
  // Shared by all probe controls, because a bar makes its controls itself and a test could not set
  // the value on one in time. A test that sets it must reset it.
  static inline std::optional<TqxBarItemViewLevels> Possible;
  int WidthCalls = 0;
};

class TProbeItem : public TTestBarItem {
  KX_CLASS(TProbeItem, TTestBarItem)
  using TTestBarItem::TTestBarItem;
  // Answering the class directly means that the probe needs no record in the item class registry.
  TqxBarItemControlClass GetControlClass(bool) override { return TProbeControl::StaticClass(); }
  bool UsesOwnBackground() const override { return OwnBackground; }
  bool OwnBackground = false;
};

KX_CLASS_INFO(TProbeControl) {}
KX_CLASS_INFO(TProbeItem) {}

namespace {

// Fixed button and separator sizes, whatever the base painter answers.
class TSizedPainter : public TqxBarPainter {
public:
  TSizedPainter() : TqxBarPainter(nullptr) {}
  int SeparatorControlSeparatorSize() override { return 3; }
  TSize GetButtonSize(int, int) override { return TSize(23, 22); }
};

// A toolbar of the buttons "A", "B" and "C" docked at the top of the form, and the sub-item
// "Menu" that drops a menu down from it.
class BarItemControlTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Toolbar = Manager->GetBars()->Add();
    Toolbar->SetShowMark(false);
    for (const char16_t* caption : {u"A", u"B", u"C"}) {
      TqxBarItem* button = Manager->AddButton();
      button->SetCaption(caption);
      Toolbar->GetItemLinks()->Add(button);
    }
    Toolbar->SetDockingStyle(dsTop);
    Toolbar->SetVisible(true);
    Pump();
    // Taken after the pump, when the bar has its control. Turning the toolbar into the main menu
    // gives it another bar window, so tests that do so fetch this pointer again.
    Bar = Toolbar->GetControl();
  }
  // Closes a menu that a test left open and ends keyboard selection while the fixture's members,
  // Painter among them, still exist.
  void TearDown() override {
    Keys({VK_ESCAPE, VK_ESCAPE});
    BarsTest::TearDown();
  }
  // A link of a new item of AClass at the end of the bar.
  TqxBarItemLink* AddLink(TqxBarItemClass AClass, TCustomqxBarControl* ABar = nullptr) {
    TqxBarItem* item = Manager->AddItem(AClass);
    item->SetCaption(u"Item");
    TCustomqxBarControl* bar = ABar != nullptr ? ABar : Bar;
    TqxBarItemLink* link = bar->GetItemLinks()->Add(item);
    // The bar has to be updated and the messages handled before the new link can be asked for its
    // control. Control pointers taken before this call may be out of date after it.
    bar->UpdateBar(false);
    Pump();
    return link;
  }
  // Looks the control up at each call instead of keeping it, since the bar may have made its
  // controls again.
  TqxBarItemControl* ControlOf(int AIndex) { return Bar->GetItemLinks()->LinkAt(AIndex)->GetControl(); }
  // The menu of a new sub-item at the end of the toolbar, opened by a click, holding no links yet;
  // drawn by a painter that answers the sizes.
  TCustomqxBarControl* NewMenu() {
    TqxBarSubItem* sub = Manager->AddSubItem();
    sub->SetCaption(u"Menu");
    Toolbar->GetItemLinks()->Add(sub);
    Pump();
    // A sub-item has a bar control only while its menu is open, so the menu is opened first and
    // asked for afterwards.
    ClickAt(sub->GetLink(0));
    TCustomqxBarControl* menu = sub->GetItemLinks()->GetBarControl();
    EXPECT_NE(menu, nullptr) << "the click opened the menu";
    // The painter is a member of the fixture, so it outlives the menu that draws with it. Its
    // separator size of 3 is what the height tests reckon with.
    if (menu != nullptr) menu->SetPainter(&Painter);
    return menu;
  }

  TSizedPainter Painter;
  TqxBarManager* Manager = nullptr;
  TqxBar* Toolbar = nullptr;
  TCustomqxBarControl* Bar = nullptr;
};

TEST_F(BarItemControlTest, APointOnNoPartIsPart100AndOneOutsideTheItemIsMinusOne) {
  TqxBarItemLink* link = AddLink(TProbeItem::StaticClass());
  TqxBarItemControl* control = link->GetControl();
  const TRect r = link->GetItemRect();
  // Left + 20 must still lie inside the item, or the check for 100 below would test a point
  // outside it.
  ASSERT_GT(r.Width(), 20);
  // The first part covers offsets 0 to 9: offset 2 is on it, offset 20 is in the item but beyond
  // the part, and Right + 1 is off the item altogether.
  EXPECT_EQ(control->GetPartIndexAt(TPoint(r.Left + 2, r.Top + 2)), 0);
  EXPECT_EQ(control->GetPartIndexAt(TPoint(r.Left + 20, r.Top + 2)), 100);
  EXPECT_EQ(control->GetPartIndexAt(TPoint(r.Right + 1, r.Top + 2)), -1);

  const TPoint onPart = Bar->ClientToScreen(TPoint(r.Left + 2, r.Top + 2));
  MoveTo(onPart);
  EXPECT_EQ(control->GetHotPartIndex(), 0);
  MoveTo(Form->ClientToScreen(TPoint(200, 200)));
  EXPECT_EQ(control->GetHotPartIndex(), -1);
  link->GetItem()->SetEnabled(false);
  Pump();
  // Disabling the item may have remade the controls, so the pointer is fetched again. The mouse
  // was moved away before, so the next move enters the item afresh.
  control = link->GetControl();
  MoveTo(onPart);
  EXPECT_EQ(control->GetHotPartIndex(), -1) << "a disabled control is never hot";
}

TEST_F(BarItemControlTest, ADisabledControlCountsAsSelectedOnlyWhenTheKeyboardChoseIt) {
  Manager->SetUseF10ForMenu(true);
  Toolbar->SetIsMainMenu(true);
  Toolbar->GetItemLinks()->LinkAt(1)->GetItem()->SetEnabled(false);
  Pump();
  Bar = Toolbar->GetControl();
  TqxBarItemControl* control = ControlOf(1);
  // The mouse makes the disabled control the bar's selected one, yet the control itself does not
  // report being selected. The keyboard steps below reach the same control with the opposite
  // answer.
  MoveTo(CenterOf(control->GetItemLink()));
  ASSERT_EQ(Bar->GetSelectedControl(), control);
  EXPECT_FALSE(control->IsSelected());
  MoveTo(Form->ClientToScreen(TPoint(200, 200)));
  Keys({VK_F10});
  ASSERT_EQ(Bar->GetSelectedControl(), ControlOf(0));
  // F10 selected index 0, so one step to the right reaches index 1. The arrows do not skip a
  // disabled button, as they do a label.
  Keys({VK_RIGHT});
  ASSERT_EQ(Bar->GetSelectedControl(), control);
  EXPECT_TRUE(control->IsSelected());
  control->FillDrawParams(true);
  EXPECT_TRUE(control->GetDrawParams()->SelectedByKey);
}

TEST_F(BarItemControlTest, ALinkTakesThePossibleLevelsItAllowsOrAllOfThem) {
  TqxBarItemLink* link = AddLink(TProbeItem::StaticClass());
  TProbeControl::Possible = TqxBarItemViewLevels{ivlSmallIconWithText, ivlSmallIcon};
  // The result is what both sets share: small icon with text and small icon, against small icon
  // and large icon with text, leaves the small icon.
  link->SetViewLevels({ivlSmallIcon, ivlLargeIconWithText});
  EXPECT_EQ(link->GetControl()->GetAllowedViewLevels(), TqxBarItemViewLevels{ivlSmallIcon});
  // Nothing is shared now. The link's wish is dropped and all possible levels are allowed, so a
  // control is not left without a level.
  link->SetViewLevels({ivlLargeIconWithText});
  EXPECT_EQ(link->GetControl()->GetAllowedViewLevels(),
            (TqxBarItemViewLevels{ivlSmallIconWithText, ivlSmallIcon}));

  TProbeControl::Possible = TqxBarItemViewLevels{};
  // A try block instead of EXPECT_THROW, because the message is checked as well: it must name the
  // class of the control at fault.
  try {
    link->GetControl()->GetAllowedViewLevels();
    ADD_FAILURE() << "an empty possible set raises";
  } catch (const EqxException& e) {
    EXPECT_EQ(e.Message(), u"TProbeControl.GetPossibleViewLevels = []");
  }
  // The value is static and would otherwise reach the probes of later tests, where the empty set
  // raises.
  TProbeControl::Possible.reset();
}

TEST_F(BarItemControlTest, AWidthIsMeasuredOncePerLevelUntilTheCacheIsReset) {
  TqxBarItemLink* link = AddLink(TProbeItem::StaticClass());
  auto* control = static_cast<TProbeControl*>(link->GetControl());
  TqxBarItemControlViewInfo* info = control->GetViewInfo();
  ASSERT_EQ(info->GetAllowedViewLevels(), TqxBarItemViewLevels{ivlSmallIconWithText}) << "no image";
  // Laying out the bar may already have measured the control, so counting starts here.
  control->WidthCalls = 0;
  EXPECT_EQ(info->GetWidthForViewLevel(ivlSmallIconWithText), 30 + ivlSmallIconWithText);
  EXPECT_EQ(info->GetWidthForViewLevel(ivlSmallIconWithText), 30 + ivlSmallIconWithText);
  EXPECT_EQ(control->WidthCalls, 1);
  // The measured width included the small-icon-with-text level, so that level was in force during
  // GetWidth. Reading the default level now shows that it was set for the measurement only.
  EXPECT_EQ(info->GetViewLevel(), ivlDefault) << "the control's own level comes back";
  // Emptying the cache makes the next question call GetWidth again, which brings the count from 1
  // to 2.
  info->ResetCachedValues();
  info->GetWidthForViewLevel(ivlSmallIconWithText);
  EXPECT_EQ(control->WidthCalls, 2);
  try {
    info->GetWidthForViewLevel(ivlLargeIconWithText);
    ADD_FAILURE() << "a level outside the allowed ones raises";
  } catch (const EqxException& e) {
    EXPECT_EQ(e.Message(), u"Testing! The level is not allowed");
  }
}

// The edit-like and static-like draw parameters give their control as what it is.
TEST_F(BarItemControlTest, EditAndStaticDrawParamsAnswerTheirOwnControl) {
  // A new link makes the bar's controls again: each control is taken once both links stand.
  TqxBarItemLink* edit_link = AddLink(TqxBarEdit::StaticClass());
  TqxBarItemLink* label_link = AddLink(TqxBarLabel::StaticClass());
  TqxBarItemControl* edit = edit_link->GetControl();
  TqxBarItemControl* label = label_link->GetControl();
  auto* edit_params = dynamic_cast<TqxBarEditLikeControlDrawParams*>(edit->GetDrawParams());
  auto* label_params = dynamic_cast<TqxBarStaticLikeControlDrawParams*>(label->GetDrawParams());
  ASSERT_NE(edit_params, nullptr);
  ASSERT_NE(label_params, nullptr);
  EXPECT_EQ(edit_params->GetBarEditControl(), dynamic_cast<TqxBarCustomEditControl*>(edit));
  EXPECT_NE(edit_params->GetBarEditControl(), nullptr);
  EXPECT_EQ(label_params->GetBarStaticControl(), dynamic_cast<TqxBarCustomStaticControl*>(label));
  EXPECT_NE(label_params->GetBarStaticControl(), nullptr);
  // Parameters filled for a control of another kind have no such control.
  TqxBarEditLikeControlDrawParams foreign(ControlOf(0));
  // The parameters were built for the plain button "A". The accessor checks the kind of its
  // control and answers null instead of handing out a wrongly typed pointer.
  EXPECT_EQ(foreign.GetBarEditControl(), nullptr);
}

// A painter whose text field spills over the whole edit: the border drawn before it stays.
class TSpillingPainter : public TSizedPainter {
public:
  // Ignores the rectangle it is given and fills the whole item, so only clipping set up by the
  // caller can keep the border from turning red.
  void EditControlDrawTextField(TqxBarItemControlDrawParams* ADrawParams, const TRect&) override {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(ADrawParams->Canvas->GetHandle(), ADrawParams->GetBarItemControl()->GetItemBounds().AsRECT(), red);
    DeleteObject(red);
  }
};

TEST_F(BarItemControlTest, WhatIsDrawnIntoAnEditAfterItsBorderLeavesTheBorderAlone) {
  TSpillingPainter painter;
  Bar->SetPainter(&painter);
  auto* edit = static_cast<TqxBarCustomEditControl*>(AddLink(TqxBarEdit::StaticClass())->GetControl());
  Bar->Repaint();
  Pump();
  TRect frame;
  edit->GetEditRect(frame);
  ASSERT_FALSE(frame.IsEmpty());
  auto picture = kx::win::CaptureWindow(Bar->GetHandle(), true);
  ASSERT_NE(picture, nullptr);
  // Halfway down the frame, so that the row crosses the left border and keeps away from the top
  // and bottom ones.
  const int middle = (frame.Top + frame.Bottom) / 2;
  constexpr std::uint32_t red = 0xFFFF0000;
  // The alpha byte is forced on so that only the colour is compared. Offsets 0 and 1 belong to the
  // border and must not be red, while offset 2 is the first pixel of the inside.
  EXPECT_NE(picture->Pixel(frame.Left, middle) | 0xFF000000, red) << "the border's left strip";
  EXPECT_NE(picture->Pixel(frame.Left + 1, middle) | 0xFF000000, red);
  EXPECT_EQ(picture->Pixel(frame.Left + 2, middle) | 0xFF000000, red) << "inside the border";
  // The painter is a local of this test, so the bar must let go of it before the function returns.
  Bar->SetPainter(nullptr);
}

TEST_F(BarItemControlTest, AHintEndsWithTheShortcutInParentheses) {
  TqxBarItemControl* control = ControlOf(0);
  TqxBarItem* item = control->GetItem();
  // The text before the vertical bar is the short hint, and only that part is expected in the hint
  // below.
  item->SetHint(u"Save|Saves the document");
  String hint, shortcut;
  control->GetHintTexts(hint, shortcut);
  EXPECT_EQ(hint, u"Save");
  EXPECT_EQ(shortcut, u"");
  item->SetShortCut(TextToShortCut(u"Ctrl+S"));
  control->GetHintTexts(hint, shortcut);
  // The shortcut comes back apart from the hint, with its leading space and parentheses, so that a
  // caller can append it as it stands.
  EXPECT_EQ(shortcut, u" (Ctrl+S)");

  // As the screen tips' provider the control answers its item's action and shortcut.
  auto* action = NewObject<TAction>(Form);
  item->SetAction(action);
  // Set again after the action, so that the expectation does not depend on what linking an action
  // does to the item's shortcut.
  item->SetShortCut(TextToShortCut(u"Ctrl+S"));
  control = Bar->GetItemLinks()->LinkAt(0)->GetControl();
  Manager->SetHintObject(control);
  EXPECT_EQ(Manager->GetAction(), action);
  EXPECT_EQ(Manager->GetShortCut(), u" (Ctrl+S)");
  TqxBarItemLink* link = control->GetItemLink();
  // The manager still holds the control as its hint object here. Destroying the control has to
  // clear that reference, or the manager would keep a dangling pointer.
  link->DestroyControl();
  EXPECT_EQ(Manager->GetHintObject(), nullptr) << "a control going away is no hint object any more";
}

// The control offers its item's screen tip, which the item forgets when the tip is freed; the
// bars' own screen-tip class is known to the streaming system while the unit runs.
TEST_F(BarItemControlTest, AControlOffersItsItemsScreenTipUntilTheTipGoes) {
  TqxBarItemControl* control = ControlOf(0);
  TqxBarItem* item = control->GetItem();
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  TqxScreenTip* tip = repository->GetItems()->Add();
  // The provider interface is reached by a cast across the control's bases, so a null result would
  // mean that the control does not implement it.
  auto* provider = dynamic_cast<IqxScreenTipProvider*>(control);
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->GetScreenTip(), nullptr);
  item->SetScreenTip(tip);
  EXPECT_EQ(provider->GetScreenTip(), tip);
  // The item is not told by the test. It has to notice the end of the tip itself, and the provider
  // then answers null because it asks the item.
  tip->Free();
  EXPECT_EQ(item->GetScreenTip(), nullptr);
  EXPECT_EQ(provider->GetScreenTip(), nullptr);
  EXPECT_EQ(FindClass(u"TqxBarScreenTip"), TqxBarScreenTip::StaticClass());
}

TEST_F(BarItemControlTest, OnlyAnItemWithItsOwnBackgroundGetsABrushOfItsStyleColour) {
  struct Case {
    TColor Color;
    bool OwnBackground;
    bool Brush;
  };
  // A brush needs both conditions: a style colour other than the default, and an item that paints
  // its own background. The first row lacks the colour and the last one lacks the background.
  const Case cases[] = {{clDefault, true, false}, {clRed, true, true}, {clRed, false, false}};
  for (const Case& c : cases) {
    auto* style = NewObject<TkxStyle>(Form);
    style->SetColor(c.Color);
    auto* item = static_cast<TProbeItem*>(Manager->AddItem(TProbeItem::StaticClass()));
    item->OwnBackground = c.OwnBackground;
    item->SetStyle(style);
    TqxBarItemLink* link = Bar->GetItemLinks()->Add(item);
    TqxBarItemControl* control = link->GetControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->HasOwnBkBrush(), c.Brush) << c.Color << " " << c.OwnBackground;
    if (c.Brush) {
      // The brush handle itself says nothing about its colour, so GDI is asked for the description
      // behind it.
      LOGBRUSH brush{};
      GetObjectW(control->GetBkBrush(), sizeof(brush), &brush);
      EXPECT_EQ(brush.lbColor, static_cast<COLORREF>(clRed));
    } else {
      EXPECT_EQ(control->GetBkBrush(), Bar->FBkBrush) << "the bar's brush";
    }
  }
}

TEST_F(BarItemControlTest, AControlWithoutAnImageMeasuresALargeImageAt20) {
  TqxBarItemControl* control = ControlOf(0);
  TSize size;
  control->GetImageSize(cvsLarge, size);
  EXPECT_EQ(size, TSize(20, 20));
  control->GetImageSize(cvsSmall, size);
  EXPECT_EQ(size, TSize(16, 16)) << "the manager's glyph size";
  // With no image there is nothing to show as an icon alone, so small icon with text is the one
  // possible level left.
  EXPECT_EQ(control->GetPossibleViewLevels(), TqxBarItemViewLevels{ivlSmallIconWithText});
}

// The click plays its part in order: the link rises in the recent list, the control shows pressed,
// the chain closes, the item is clicked through the link, and the control shows released.
TEST_F(BarItemControlTest, AClickBumpsTheLinkClosesTheChainAndClicksWhilePressed) {
  // The last of the three buttons, so that finding it at recent index 0 after the click shows a
  // real move to the front.
  TqxBarItemLink* link = Bar->GetItemLinks()->LinkAt(2);
  TqxBarItemControl* control = link->GetControl();
  TqxBarItem* item = link->GetItem();
  const int uses = link->GetUseCount();
  bool pressed = false;
  TqxBarItemLink* click_link = nullptr;
  // The pressed state and the click link hold only while the click runs, so they are noted inside
  // the handler. After the click both are expected to be gone.
  item->SetOnClick([&](TObject*) {
    pressed = control->GetPressed();
    click_link = item->GetClickItemLink();
  });
  ClickAt(link);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(click_link, link);
  EXPECT_EQ(item->GetClickItemLink(), nullptr);
  EXPECT_FALSE(control->GetPressed());
  EXPECT_EQ(link->GetRecentIndex(), 0);
  EXPECT_EQ(link->GetUseCount(), uses + 1);

  // An entry of an open menu finds the chain closed when its click runs.
  TCustomqxBarControl* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  TqxBarItemLink* entry = AddLink(TqxBarButton::StaticClass(), menu);
  // The buttons A, B and C hold the indexes 0 to 2, so the sub-item that NewMenu appended is at 3.
  auto* sub = static_cast<TqxBarSubItem*>(Toolbar->GetItemLinks()->LinkAt(3)->GetItem());
  int closeUps = 0;
  sub->SetOnCloseUp([&](TObject*) { ++closeUps; });
  // Starting at -1 tells a handler that never ran from one that ran before the menu closed, which
  // would leave 0.
  int closeUpsInClick = -1;
  entry->GetItem()->SetOnClick([&](TObject*) {
    closeUpsInClick = closeUps;
    click_link = entry->GetItem()->GetClickItemLink();
  });
  ClickAt(entry);
  EXPECT_EQ(closeUpsInClick, 1) << "the menu closed before the click";
  EXPECT_EQ(click_link, entry);
  // The menu's bar control went away with the click, so the answer comes from the sub-item's links
  // and the old menu pointer is not used.
  EXPECT_EQ(sub->GetItemLinks()->GetBarControl(), nullptr);
}

// A button clicked on a menu asks for the menu-command sound once; on a toolbar it stays silent.
TEST_F(BarItemControlTest, AButtonClickedOnAMenuSoundsTheMenuCommand) {
  TCustomqxBarControl* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  // The menu comes first because clicking its entry closes it. In the second round its pointer is
  // only compared, not followed.
  for (TCustomqxBarControl* bar : {menu, Bar}) {
    TqxBarItemLink* link = AddLink(TqxBarButton::StaticClass(), bar);
    ASSERT_NE(link->GetControl(), nullptr);
    // Opening the menu and adding the link came earlier, so only sounds asked for by the click
    // itself are counted.
    kx::win::ClearPlaySoundCalls();
    int clicks = 0;
    link->GetItem()->SetOnClick([&](TObject*) { ++clicks; });
    ClickAt(link);
    EXPECT_EQ(clicks, 1);
    const auto& calls = kx::win::PlaySoundCalls();
    if (bar == menu) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].Name, u"MenuCommand");
    } else {
      EXPECT_TRUE(calls.empty());
    }
  }
}

// A click whose handler frees the bar, or makes the bar's controls anew, ends the road without
// touching what went.
TEST_F(BarItemControlTest, AClickThatFreesItsControlStopsCleanly) {
  for (const bool freesBar : {true, false}) {
    SCOPED_TRACE(freesBar ? "frees the bar" : "remakes the controls");
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    // A neighbour of the clicked item: hiding it from the handler makes the bar lay out its
    // controls anew, although the clicked item itself is left unchanged.
    TqxBarItem* x = Manager->AddButton();
    TqxBarItem* item = Manager->AddButton();
    bar->GetItemLinks()->Add(x);
    bar->GetItemLinks()->Add(item);
    bar->SetDockingStyle(dsTop);
    bar->SetRow(1);
    bar->SetVisible(true);
    Pump();
    int clicks = 0;
    // The pointers bar and x are captured by value, so the handler keeps its own copies of them,
    // while the counter is shared with the test.
    item->SetOnClick([&, bar, x](TObject*) {
      ++clicks;
      if (freesBar)
        bar->Free();
      else
        x->SetVisible(ivNever);
    });
    ClickAt(item->GetLink(0));
    EXPECT_EQ(clicks, 1);
    // The click link must be cleared even when the link it named was freed during the click.
    EXPECT_EQ(item->GetClickItemLink(), nullptr);
    if (freesBar) {
      EXPECT_EQ(item->GetLinkCount(), 0) << "the links went with the bar";
    } else {
      ASSERT_EQ(item->GetLinkCount(), 1) << "the item and its link stay";
      EXPECT_NE(item->GetLink(0)->GetControl(), nullptr);
      bar->Free();
    }
    Pump();
  }
}

TEST_F(BarItemControlTest, AChangedViewSizeDropsThePreparedImage) {
  TqxBarItemControl* control = ControlOf(0);
  TBitmap glyph;
  glyph.SetSize(16, 16);
  TqxCachedImageOptions* cache = control->GetCachedImageOptions();
  cache->Cache(TRect(0, 0, 16, 16), &glyph, nullptr, -1, idmNormal);
  ASSERT_TRUE(cache->IsCached(idmNormal, &glyph, nullptr));
  // Setting the size that is already in force must not empty the cache. Only the later step to the
  // large size, a real change, does.
  control->GetDrawParams()->SetViewSize(control->GetDrawParams()->GetViewSize());
  EXPECT_TRUE(cache->IsCached(idmNormal, &glyph, nullptr)) << "the same size keeps it";
  control->GetDrawParams()->SetViewSize(cvsLarge);
  EXPECT_FALSE(cache->IsCached(idmNormal, &glyph, nullptr));
}

TEST_F(BarItemControlTest, APreparedImageServesOnlyItsOwnSourceAndDrawMode) {
  auto* images = NewObject<TImageList>(Form);
  TBitmap picture;
  picture.SetSize(16, 16);
  images->Add(&picture, nullptr);
  TBitmap glyph;
  glyph.SetSize(16, 16);
  TBitmap other;
  other.SetSize(16, 16);
  TqxCachedImageOptions cache;
  EXPECT_FALSE(cache.IsCached(idmNormal, nullptr, images));
  cache.Cache(TRect(0, 0, 16, 16), nullptr, images, 0, idmNormal);
  EXPECT_TRUE(cache.IsCached(idmNormal, nullptr, images));
  // When both a glyph and an image list are given, the glyph is taken as the source, so the copy
  // made from the list does not match.
  EXPECT_FALSE(cache.IsCached(idmNormal, &glyph, images)) << "a glyph is another source";
  EXPECT_FALSE(cache.IsCached(idmDisabled, nullptr, images)) << "another draw mode";
  cache.Cache(TRect(0, 0, 16, 16), &glyph, nullptr, -1, idmNormal);
  EXPECT_TRUE(cache.IsCached(idmNormal, &glyph, nullptr));
  EXPECT_TRUE(glyph.IsDormant()) << "the glyph gave its handles back";
  EXPECT_FALSE(cache.IsCached(idmNormal, nullptr, images)) << "the image list is another source";
  // This bitmap has the same size as the cached one but is another object. The source is told by
  // identity, not by its dimensions.
  EXPECT_FALSE(cache.IsCached(idmNormal, &other, nullptr));
  EXPECT_EQ(cache.GetGlyph()->GetWidth(), 16);
}

// With the manager caching glyphs, an item glyph is prepared once for its control and drawn from
// there, looking as one drawn directly; a shadowed selection, or a manager that does not cache,
// prepares nothing.
TEST_F(BarItemControlTest, ACachedGlyphIsPreparedOnceAndLooksAsOneDrawnDirectly) {
  using kx::gdi::test::Canvas;
  TqxBarItemControl* control = ControlOf(0);
  TBitmap glyph;
  glyph.SetPixelFormat(pf32bit);
  glyph.SetSize(4, 4);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect({0, 0, 4, 4});
  // This corner has the same white as the deciding bottom-left pixel, so it must turn transparent
  // too. A cached copy that lost its transparency would differ from the direct drawing here.
  glyph.GetCanvas()->SetPixel(0, 0, clWhite);
  glyph.GetCanvas()->SetPixel(0, 3, clWhite); // the bottom-left pixel decides transparency
  const TRect at(3, 3, 7, 7);
  // The reference picture is drawn without passing a control, so no cache takes part in it. The
  // target is 4 by 4 like the glyph, so nothing is stretched.
  Canvas direct(10, 10);
  qxBarDrawItemGlyph(direct.DC(), at, at, &glyph, nullptr, -1, {gsEnabled});
  auto samePixels = [&](const Canvas& ACanvas) {
    // The mask drops the top byte, so pixels that differ in alpha alone count as equal.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        if ((ACanvas.At(x, y) & 0xFFFFFF) != (direct.At(x, y) & 0xFFFFFF)) return false;
    return true;
  };
  TqxCachedImageOptions* cache = control->GetCachedImageOptions();
  ASSERT_TRUE(Manager->GetImageOptions()->GetCacheGlyphs());
  // The first round finds the cache empty and fills it; the second draws from the prepared copy.
  // Both must match the direct drawing.
  for (int round = 0; round < 2; ++round) {
    Canvas cached(10, 10);
    qxBarDrawItemGlyph(cached.DC(), at, at, &glyph, nullptr, -1, {gsEnabled}, control);
    EXPECT_TRUE(cache->IsCached(idmNormal, &glyph, nullptr)) << round;
    EXPECT_TRUE(samePixels(cached)) << round;
  }

  // The cache is emptied first, so a filled cache afterwards could only come from the drawing
  // under test.
  control->InvalidateImageCache(false);
  Canvas shadowed(10, 10);
  qxBarDrawItemGlyph(shadowed.DC(), at, at, &glyph, nullptr, -1, {gsEnabled, gsSelected, gsShadowedSelection},
                     control);
  EXPECT_FALSE(cache->GetCached());
  Manager->GetImageOptions()->SetCacheGlyphs(false);
  Canvas plain(10, 10);
  qxBarDrawItemGlyph(plain.DC(), at, at, &glyph, nullptr, -1, {gsEnabled}, control);
  EXPECT_FALSE(cache->GetCached());
  EXPECT_TRUE(samePixels(plain));
}

// What a custom image drawing of the program was offered, and whether it drew.
std::vector<TBitmap*> offered_glyphs;
bool offer_glyph(TkxCanvas*, TCustomImageList*, int, TkxImageDrawMode, const TRect&, TBitmap* AGlyph) {
  offered_glyphs.push_back(AGlyph);
  // Answering false says that nothing was drawn, so the normal drawing goes on and the cache gets
  // filled.
  return false;
}

// A custom image drawing is offered an item's glyph while its cached copy is prepared, but not the
// copy when that is drawn on the bar; it stays set for everything else.
TEST_F(BarItemControlTest, ACustomImageDrawingIsNotOfferedTheCachedCopyOfAGlyph) {
  TBitmap glyph;
  glyph.SetPixelFormat(pf32bit);
  glyph.SetSize(16, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect({0, 0, 16, 16});
  TqxBarItemLink* link = Toolbar->GetItemLinks()->LinkAt(0);
  offered_glyphs.clear();
  kxCustomDrawImageProc = &offer_glyph;
  link->GetItem()->SetGlyph(&glyph);
  Pump();
  // Hovering and repainting draw the glyph several times, so the prepared copy is used as well as
  // made, and the procedure would see the copy if it were offered.
  MoveTo(CenterOf(link));
  Bar->Repaint();
  Pump();
  // The procedure is a global. Its value is kept for the check and the global is cleared before
  // the assertions, so a failing one cannot leave it set for other tests.
  const TkxDrawImageProc after = kxCustomDrawImageProc;
  kxCustomDrawImageProc = nullptr;
  EXPECT_EQ(after, &offer_glyph);
  TqxCachedImageOptions* cache = link->GetControl()->GetCachedImageOptions();
  ASSERT_TRUE(cache->GetCached());
  EXPECT_FALSE(offered_glyphs.empty());
  for (TBitmap* offered : offered_glyphs) EXPECT_NE(offered, cache->GetGlyph());
}

// --- labels and separators ------------------------------------------------------------------------

TEST_F(BarItemControlTest, ALabelIsNeverSelectedSteppedOntoOrClickedOutsideCustomizing) {
  Manager->SetUseF10ForMenu(true);
  // The main menu gets a bar window of its own.
  Toolbar->SetIsMainMenu(true);
  // The label goes between A and B, which moves B to index 2. One step to the right from index 0
  // must therefore land on 2.
  TqxBarItemLink* label = Toolbar->GetItemLinks()->Insert(1);
  label->SetItem(Manager->AddItem(TqxBarLabel::StaticClass()));
  Pump();
  Bar = Toolbar->GetControl();
  TqxBarItemControl* control = label->GetControl();
  ASSERT_TRUE(control->InheritsFrom(TqxBarCustomStaticControl::StaticClass()));
  EXPECT_FALSE(control->CanSelect());
  EXPECT_FALSE(control->WantsMouse());

  int clicks = 0;
  label->GetItem()->SetOnClick([&](TObject*) { ++clicks; });
  Keys({VK_F10});
  ASSERT_EQ(Bar->GetSelectedLink(), Bar->GetItemLinks()->LinkAt(0));
  Keys({VK_RIGHT});
  EXPECT_EQ(Bar->GetSelectedLink(), Bar->GetItemLinks()->LinkAt(2)) << "the arrows step over the label";
  Keys({VK_ESCAPE});
  // The click goes to the middle of the label by screen coordinates, so it arrives as real input
  // and the control has to refuse it by itself.
  const TPoint at = Bar->ClientToScreen(label->GetItemRect().CenterPoint());
  kx::win::InjectClick(POINT{at.X, at.Y});
  Pump();
  EXPECT_EQ(clicks, 0);
  EXPECT_NE(Bar->GetSelectedLink(), label);

  Manager->SetDesigning(true, false);
  EXPECT_TRUE(label->GetControl()->CanSelect()) << "customizing picks a label like any link";
  // Ends customizing again, so that the manager is torn down in its normal state.
  Manager->SetDesigning(false, false);
}

TEST_F(BarItemControlTest, ACaptionedSeparatorIsOneSeparatorHigherAtTheTopOfAMenuAndTwoFurtherDown) {
  TCustomqxBarControl* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  TqxBarItemLink* top = AddLink(TqxBarSeparator::StaticClass(), menu);
  AddLink(TqxBarButton::StaticClass(), menu);
  TqxBarItemLink* lower = AddLink(TqxBarSeparator::StaticClass(), menu);
  AddLink(TqxBarButton::StaticClass(), menu);
  menu->UpdateBar(true);
  // The visible indexes are settled first, because the height depends on them: a separator at
  // index 0 has no entry above it.
  ASSERT_EQ(top->GetVisibleIndex(), 0);
  ASSERT_EQ(lower->GetVisibleIndex(), 2);
  const int base = menu->GetItemHeight(top->GetControl());
  ASSERT_GT(base, 0);
  // With the painter's separator size of 3 and an item height of, say, 20, the top one is 23 high
  // and the lower one 26.
  EXPECT_EQ(top->GetControl()->CalcHeight(), 3 + base);
  EXPECT_EQ(lower->GetControl()->CalcHeight(), 2 * 3 + base);

  // Without its caption the separator loses the text height and measures just the bar's separator
  // size.
  lower->GetItem()->SetShowCaption(false);
  menu->UpdateBar(true);
  EXPECT_EQ(lower->GetControl()->CalcHeight(), menu->SeparatorSize()) << "a plain line";
  top->GetControl()->FillDrawParams(true);
  EXPECT_TRUE(static_cast<TqxBarSeparatorControlDrawParams*>(top->GetControl()->GetDrawParams())->IsTop);
}

TEST_F(BarItemControlTest, ASeparatorCaptionIsBoldUnlessTheStyleSetsAFont) {
  TCustomqxBarControl* menu = NewMenu();
  ASSERT_NE(menu, nullptr);
  TqxBarItemLink* link = AddLink(TqxBarSeparator::StaticClass(), menu);
  AddLink(TqxBarButton::StaticClass(), menu);
  TqxBarItemControl* control = link->GetControl();
  ASSERT_NE(control, nullptr);
  TkxCanvas* canvas = menu->GetCanvas();
  const String face = canvas->GetFont()->GetName();
  TqxBarItemControlFontState state;
  // SelectFont changes the font of the shared menu canvas and keeps what it needs in state. Each
  // call has to be paired with UnselectFont, or the bold would stay on the canvas for what is
  // drawn next.
  control->SelectFont(nullptr, nullptr, state);
  EXPECT_TRUE(canvas->GetFont()->GetStyle().Contains(fsBold));
  control->UnselectFont(state);
  EXPECT_FALSE(canvas->GetFont()->GetStyle().Contains(fsBold));

  auto* style = NewObject<TkxStyle>(Form);
  style->GetFont()->SetName(u"Courier New");
  // The style names a font, so its font is taken as it is and the separator's own bold is not
  // added.
  control->SelectFont(nullptr, style, state);
  EXPECT_FALSE(canvas->GetFont()->GetStyle().Contains(fsBold));
  EXPECT_EQ(canvas->GetFont()->GetName(), u"Courier New");
  control->UnselectFont(state);
  EXPECT_EQ(canvas->GetFont()->GetName(), face);
}

// Fades by implementing the painters' fading interface, nothing more.
class TItemFadingPainter : public TSizedPainter, public IqxBarPainterFadingSupport {
public:
  bool NeedsOpaqueFadingImages() override { return true; }
  void DrawButtonLikeControlForFading(TqxBarItemControlDrawParams*, const TRect&) override {}
  void DrawBarMarkForFading(TCustomqxBarControl*, HDC, const TRect&, int) override {}
};

// On a toolbar whose painter fades, a button turning hot by the mouse fades in; chosen by the keyboard it
// does not; a control that goes takes its fading with it.
TEST_F(BarItemControlTest, AControlTurningHotByTheMouseFadesInAndByTheKeyboardDoesNot) {
  TItemFadingPainter painter;
  Manager->SetUseF10ForMenu(true);
  Toolbar->SetIsMainMenu(true);
  Pump();
  Bar = Toolbar->GetControl();
  // Set on the control fetched after the toolbar became the main menu. The earlier one belonged to
  // the former bar window and would not draw with this painter.
  Bar->SetPainter(&painter);
  TqxBarItemLink* link = AddLink(TqxBarButton::StaticClass());
  TqxBarItemControl* control = link->GetControl();
  ASSERT_NE(control, nullptr);
  TqxFader* fader = qxFaderInstance();
  fader->SetState(fasEnabled);
  if (!fader->IsReady()) GTEST_SKIP() << "no drawing library for fading";
  const TPoint away = Form->ClientToScreen(TPoint(200, 200));
  // Fading is decided while a control is drawn, so the checks that follow no mouse move ask for a
  // repaint first.
  auto repaint = [&] {
    Bar->Invalidate();
    Pump();
  };

  repaint();
  EXPECT_FALSE(fader->Contains(control)) << "a cold control stays as it is";
  MoveTo(CenterOf(link));
  EXPECT_TRUE(fader->Contains(control)) << "turned hot by the mouse";
  // The running fade is removed, so finding the control in the fader again could only mean that a
  // new one had started.
  fader->Remove(control, true);
  repaint();
  EXPECT_FALSE(fader->Contains(control)) << "still hot: nothing changed";

  // Chosen by the keyboard, the control does not fade.
  MoveTo(away);
  fader->Remove(control, true);
  // F10 selects the first link and Left wraps round from there to the last one, which is the
  // button added above.
  Keys({VK_F10, VK_LEFT});
  ASSERT_EQ(Bar->GetSelectedControl(), control);
  repaint();
  EXPECT_FALSE(fader->Contains(control));

  // A control that goes takes its fading with it.
  Keys({VK_ESCAPE});
  fader->Remove(control, true);
  MoveTo(CenterOf(link));
  ASSERT_TRUE(fader->Contains(control));
  // The item is freed in the middle of a fade. The fader must then hold nothing, as an entry left
  // behind would refer to a control that no longer exists.
  link->GetItem()->Free();
  EXPECT_EQ(fader->GetCount(), 0);
  // The fader is shared by the whole program, so its state is put back, and the painter, a local
  // of this test, is taken off the bar.
  fader->SetState(fasDefault);
  Bar->SetPainter(nullptr);
}

} // namespace
