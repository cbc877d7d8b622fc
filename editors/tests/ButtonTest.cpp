/*
 * Drives TkxButton through a live form and checks its clicks, groups, menus, colours, glyphs,
 * layout and painting. Tests build their controls on the fixture's form, and those that need real
 * input or pixels show it first, inject mouse or keyboard events and pump the message queue before
 * they check anything. Menus are mostly replaced by a recorder that notes where it would have
 * opened, so no modal menu loop stops the run. Other tests call the button's painting and glyph
 * objects directly, without showing the form. One draws every kind, look and state onto a single
 * sheet and compares it with a reference picture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "controls/kxControlsRoutines.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "editors/kxButtons.h"
#include "editors/tests/TestSupport.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"
#include "platform/win/display.h"
#include "foundation/kxGraphicsBitmaps.h"
#include <set>
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/input.h"
#include "testing/ReferenceImage.h"

namespace {

// Stands in for a pop-up menu: Popup notes the call and returns without calling the inherited
// method, so no menu window opens and the code that asked for it carries on at once. Points are in
// screen coordinates, in the order of the calls.
class RecordingMenu : public TPopupMenu {
  KX_CLASS(RecordingMenu, TPopupMenu)
  using TPopupMenu::TPopupMenu;
  void Popup(int X, int Y) override {
    Shown.push_back({X, Y});
    // Read during the call, because the button may change the alignment just for the time the menu
    // is shown and put the old one back afterwards.
    Alignments.push_back(GetAlignment());
  }
  std::vector<TPoint> Shown;
  std::vector<TPopupAlignment> Alignments;
};

// Gives each test a fresh form of 400 x 300 that stays hidden until ShowForm. Controls made by Add
// belong to the form and go with it in TearDown, so tests free them only when the freeing itself
// matters.
class ButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    Form = NewObject<TForm>(Application);
    Form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override { Form->Free(); }
  // Handles messages until the queue is empty. Injected input and pending paints have an effect
  // only once this has run, so checks come after it.
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  // The form is both owner and parent. R is in the form's client coordinates; its right and bottom
  // edges are turned into a width and a height, so (10, 10, 60, 35) makes a button of 50 x 25.
  TkxButton* Add(const TRect& R, const String& ACaption = u"Go") {
    auto* button = NewObject<TkxButton>(Form);
    button->SetParent(Form);
    button->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    button->SetCaption(ACaption);
    return button;
  }
  void ShowForm() {
    Form->Show();
    Pump();
  }
  // X and Y are relative to the control, which must be on a visible form. The click goes in at the
  // matching screen point and is pumped, so the handlers have run when this returns.
  static void ClickAt(TControl* AControl, int X, int Y) {
    TPoint p = AControl->ClientToScreen(TPoint(X, Y));
    kx::win::InjectClick(POINT{p.X, p.Y});
    Pump();
  }
  // The bitmap has no owner: the caller frees it. Tests do so right after SetGlyph and keep using
  // the button's glyph, which therefore must not depend on this object.
  static TBitmap* Strip(int AWidth, int AHeight) {
    auto* bitmap = NewObject<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(AWidth, AHeight);
    return bitmap;
  }
  // As a member of the fixture it is constructed before SetUp and destroyed after TearDown, so the
  // form and its buttons live entirely within this scope.
  TqxUnitsScope FLookAndFeel{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  TForm* Form = nullptr;
};

TEST_F(ButtonTest, AHiddenButtonIsClickedFromCodeAndANewButtonKeepsItsDefaults) {
  TkxButton* button = Add(TRect(0, 0, 75, 25));
  EXPECT_EQ(button->GetKind(), kxbkStandard);
  EXPECT_EQ(button->GetPopupAlignment(), paLeft);
  EXPECT_TRUE(button->GetShowFocusRect());
  EXPECT_EQ(button->GetMargin(), -1);
  EXPECT_EQ(button->GetSpacing(), 4);
  button->SetVisible(false);
  int clicks = 0;
  button->SetOnClick([&](TObject*) { ++clicks; });
  // Called directly on a hidden button of a form that was never shown, with no pumping, so the
  // handler has to run inside the call.
  button->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->GetDown());
}

// Both grouped buttons get the same GroupIndex and cannot take the focus. The first half checks
// the group's rules with real clicks, the second half with the setters.
TEST_F(ButtonTest, SpeedButtonGroupsAreExclusiveAndAllowAllUpReleases) {
  TkxButton* first = Add(TRect(10, 10, 60, 35), u"A");
  TkxButton* second = Add(TRect(70, 10, 120, 35), u"B");
  TkxButton* loose = Add(TRect(130, 10, 180, 35), u"C");
  loose->SetDown(true);
  EXPECT_FALSE(loose->GetDown()); // GroupIndex 0 never stays down
  for (TkxButton* b : {first, second}) {
    b->SetCanBeFocused(false);
    b->SetGroupIndex(1);
  }
  ShowForm();
  int clicks = 0;
  first->SetOnClick([&](TObject*) { ++clicks; });

  ClickAt(first, 20, 12);
  EXPECT_TRUE(first->GetDown());
  EXPECT_EQ(clicks, 1);
  // Pressing one button of the group has to release the other, without any call on the first.
  ClickAt(second, 20, 12);
  EXPECT_TRUE(second->GetDown());
  EXPECT_FALSE(first->GetDown());
  // Pressing the down button again leaves it down.
  ClickAt(second, 20, 12);
  EXPECT_TRUE(second->GetDown());
  EXPECT_NE(GetFocus(), second->GetHandle()); // a speed button does not take the focus

  second->SetAllowAllUp(true);
  EXPECT_TRUE(first->GetAllowAllUp()); // the group shares the setting
  // With AllowAllUp the same click that left the button down before now releases it, leaving the
  // group with nothing pressed.
  ClickAt(second, 20, 12);
  EXPECT_FALSE(second->GetDown());
  second->SetDown(true);
  // Exclusion holds for Down set from code too: setting the first releases the second.
  first->SetDown(true);
  EXPECT_FALSE(second->GetDown());
  // Leaving the group releases the button, since one with GroupIndex 0 cannot stay down.
  first->SetGroupIndex(0);
  EXPECT_FALSE(first->GetDown());
}

TEST_F(ButtonTest, ASplitButtonDropsItsMenuFromTheArrowPartAndClicksElsewhere) {
  TkxButton* button = Add(TRect(20, 20, 120, 45));
  auto* menu = NewObject<RecordingMenu>(Form);
  button->SetDropDownMenu(menu);
  button->SetKind(kxbkDropDownButton);
  int clicks = 0;
  button->SetOnClick([&](TObject*) { ++clicks; });
  ShowForm();

  // The button is 100 wide, so x = 90 falls in the arrow part at the right end and x = 50, used
  // further down, in the part that clicks.
  ClickAt(button, 90, 12);
  EXPECT_EQ(clicks, 0);
  ASSERT_EQ(menu->Shown.size(), 1u);
  // Under the button, at its left edge.
  EXPECT_EQ(menu->Shown[0], button->ClientToScreen(TPoint(0, 25)));
  // The state that marks an open menu must be gone once Popup has returned, or the button would go
  // on behaving as if its menu were showing.
  EXPECT_FALSE(button->GetInternalState().Contains(bisMenuVisible));

  ClickAt(button, 50, 12);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(menu->Shown.size(), 1u);

  // Alt+Down and Shift+Down from the keyboard.
  button->SetFocus();
  // The injected keys go to the focused window, so the focus change has to be settled before them.
  Pump();
  // The modifier is held around the whole press of the Down key. Each pass opens the menu once,
  // which takes the count from 1 to 3 without a click.
  for (UINT modifier : {VK_MENU, VK_SHIFT}) {
    kx::win::InjectKey(modifier, true);
    kx::win::InjectKey(VK_DOWN, true);
    kx::win::InjectKey(VK_DOWN, false);
    kx::win::InjectKey(modifier, false);
    Pump();
  }
  EXPECT_EQ(menu->Shown.size(), 3u);
  EXPECT_EQ(clicks, 1);

  // A menu button drops its menu wherever it is clicked; handling the event keeps it closed.
  button->SetKind(kxbkDropDown);
  Pump();
  // The point (10, 10) lies in the part that clicked while this was a split button; now it opens
  // the menu and the click count stays at 1.
  ClickAt(button, 10, 10);
  EXPECT_EQ(menu->Shown.size(), 4u);
  button->SetOnDropDownMenuPopup([](TObject*, TPopupMenu*&, bool& AHandled) { AHandled = true; });
  ClickAt(button, 10, 10);
  EXPECT_EQ(menu->Shown.size(), 4u);
  EXPECT_EQ(clicks, 1);
}

// The menu opens above a button at the bottom of the screen, and at either side edge it is turned
// towards the screen and kept inside the work area.
TEST_F(ButtonTest, TheDropDownMenuStaysInsideTheWorkArea) {
  // A real menu is needed here because its window is what gets measured. Showing it runs a modal
  // loop, so Click would not return until something closes the menu; the hook below does that.
  auto* menu = NewObject<TPopupMenu>(Form);
  for (const char16_t* caption : {u"First choice of the menu", u"Second", u"Third"}) {
    auto* item = NewObject<TMenuItem>(menu);
    item->SetCaption(caption);
    menu->GetItems()->Add(item);
  }
  TkxButton* button = Add(TRect(0, 0, 100, 25));
  button->SetKind(kxbkDropDown);
  button->SetDropDownMenu(menu);
  ShowForm();
  // Static so that the hook procedure can reach it: a lambda can be passed as a plain function
  // pointer only if it captures nothing.
  static RECT shown;
  HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int ACode, WPARAM AWParam, LPARAM ALParam) -> LRESULT {
        // While a menu waits for input, its owner is sent WM_ENTERIDLE with the menu's window in
        // lParam. That is the moment when the menu is in place: its rectangle is taken, then
        // Escape is injected to end the modal loop.
        auto* message = reinterpret_cast<CWPSTRUCT*>(ALParam);
        if (message->message == WM_ENTERIDLE) {
          GetWindowRect(reinterpret_cast<HWND>(message->lParam), &shown);
          kx::win::InjectKey(VK_ESCAPE, true);
          kx::win::InjectKey(VK_ESCAPE, false);
        }
        // Messages of every kind are passed on to the next hook in the chain.
        return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
      },
      nullptr, GetCurrentThreadId());
  TRect work = WorkAreaAtPoint(TPoint(0, 0));
  struct Case {
    const char* Name;
    int FormLeft, FormTop;
    TPopupAlignment Alignment;
  };
  const Case cases[] = {
      {"left edge, right aligned", work.Left - 150, 100, paRight},
      {"right edge, left aligned", work.Right - 2, 100, paLeft},
      {"bottom", 200, work.Bottom - 40, paLeft},
  };
  for (const Case& c : cases) {
    Form->SetBounds(c.FormLeft, c.FormTop, 400, 300);
    button->SetPopupAlignment(c.Alignment);
    Pump();
    // Cleared before each case, so a menu that never appeared shows up as an empty rectangle and
    // cannot pass on the figures of the case before.
    shown = RECT{};
    // The button itself may lie off the screen here.
    button->Click();
    Pump();
    TRect r(shown.left, shown.top, shown.right, shown.bottom);
    EXPECT_FALSE(r.IsEmpty()) << c.Name;
    EXPECT_GE(r.Left, work.Left) << c.Name;
    EXPECT_LE(r.Right, work.Right) << c.Name;
    EXPECT_GE(r.Top, work.Top) << c.Name;
    EXPECT_LE(r.Bottom, work.Bottom) << c.Name;
    // Picks out the bottom case, the other two having the form at 100. With no room below the
    // button, the menu's lower edge may not reach past the button's upper edge.
    if (c.FormTop > 200) {
      TRect screen_button(button->ClientToScreen(TPoint(0, 0)), button->ClientToScreen(TPoint(100, 25)));
      EXPECT_LE(r.Bottom, screen_button.Top) << c.Name; // above the button
    }
  }
  // The loop uses only EXPECT checks, which do not leave the test, so a failed case still gets
  // here and the hook is removed. The recorder used from here on opens no window and needs no
  // Escape.
  UnhookWindowsHookEx(hook);

  // The alignment the menu is shown with, and the menu's own alignment kept.
  auto* recorder = NewObject<RecordingMenu>(Form);
  recorder->SetAlignment(paCenter);
  button->SetDropDownMenu(recorder);
  button->SetPopupAlignment(paLeft);
  // Puts the button's left edge off the work area, so the paLeft asked for is turned into paRight.
  // The second placement lets the right end of the 100 wide button stick out, and paRight becomes
  // paLeft.
  Form->SetBounds(work.Left - 20, 100, 400, 300);
  button->Click();
  Pump();
  button->SetPopupAlignment(paRight);
  Form->SetBounds(work.Right - 60, 100, 400, 300);
  button->Click();
  Pump();
  EXPECT_EQ(recorder->Alignments, (std::vector<TPopupAlignment>{paRight, paLeft}));
  // The button may change the menu's alignment only while showing it; paCenter, set by the menu's
  // user, has to be back afterwards.
  EXPECT_EQ(recorder->GetAlignment(), paCenter);
}

TEST_F(ButtonTest, ColoursFallBackToNormalAndAssignedColorsIsIgnoredAtRunTime) {
  TkxButton* button = Add(TRect(0, 0, 75, 25));
  TkxButtonColors* colors = button->GetColors();
  colors->SetColor(kxbcNormal, clRed);
  colors->SetColor(kxbcHot, clBlue);
  EXPECT_EQ(colors->ResolveColor(kxbsHot), clBlue);
  // Setting clNone takes the colour out of the assigned set, and it then reads as clDefault. Hot
  // resolves to Normal's red again.
  colors->SetColor(kxbcHot, clNone);
  EXPECT_FALSE(colors->GetAssignedColors().Contains(kxbcHot));
  EXPECT_EQ(colors->GetColor(kxbcHot), clDefault);
  EXPECT_EQ(colors->ResolveColor(kxbsHot), clRed);
  // Normal falls back to Default, and what is left unassigned everywhere is the painter's.
  colors->SetColor(kxbcNormal, clDefault);
  colors->SetColor(kxbcDefault, clGreen);
  EXPECT_EQ(colors->ResolveColor(kxbsNormal), clGreen);
  // The fallback does not chain: Hot looks at Normal, finds it unassigned and gives clDefault, not
  // the green that Normal itself resolves to.
  EXPECT_EQ(colors->ResolveColor(kxbsHot), clDefault);
  colors->SetColor(kxbcPressedText, clYellow);
  EXPECT_EQ(colors->ResolveTextColor(kxbsPressed), clYellow);
  EXPECT_EQ(colors->ResolveTextColor(kxbsDisabled), clDefault);
  // Kept as it is: the set only tidies colours at design time.
  colors->SetAssignedColors({});
  EXPECT_EQ(colors->GetColor(kxbcDefault), clGreen);
  EXPECT_TRUE(colors->GetAssignedColors().Contains(kxbcDefault));
}

// Normal is set to red first, so a yellow face proves that the event's colour wins over the
// button's own.
TEST_F(ButtonTest, OnGetDrawParamsColoursTheFaceAndTheCaption) {
  TkxButton* button = Add(TRect(10, 10, 90, 40), u"Save");
  button->GetColors()->SetColor(kxbcNormal, clRed);
  std::vector<TkxButtonState> states;
  // The colour comes by reference and the font as an object, so what the handler changes is what
  // gets painted. The recorded states prove that the event fired at all.
  button->SetOnGetDrawParams([&](TObject*, TkxButtonState AState, TColor& AColor, TFont* AFont) {
    states.push_back(AState);
    AColor = clYellow;
    AFont->SetColor(clBlue);
  });
  ShowForm();
  button->Repaint();
  Pump();
  ASSERT_FALSE(states.empty());
  auto shot = kx::win::CaptureWindow(Form->GetHandle(), true);
  ASSERT_TRUE(shot);
  // Six pixels right of the button's corner and four below it: inside the border, but clear of the
  // centred caption. Captured pixels are 0xRRGGBB once the top byte is masked off, so yellow is
  // 0xFFFF00.
  EXPECT_EQ(shot->Pixel(10 + 6, 10 + 4) & 0xFFFFFF, 0xFFFF00u); // the face is yellow
  // Edge pixels of smoothed text are blends, so one pixel of pure blue anywhere within the button
  // is enough.
  bool blue = false;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 90; ++x) blue = blue || (shot->Pixel(x, y) & 0xFFFFFF) == 0x0000FFu;
  EXPECT_TRUE(blue); // and the caption blue
}

TEST_F(ButtonTest, TheContextMenuShowsAtTheClickOrAtTheButtonForTheKeyboard) {
  TkxButton* button = Add(TRect(30, 40, 130, 65));
  auto* menu = NewObject<RecordingMenu>(Form);
  button->SetPopupMenu(Form); // neither kind of pop-up menu: refused
  EXPECT_EQ(button->GetPopupMenu(), nullptr);
  button->SetPopupMenu(menu);
  ShowForm();
  // WM_CONTEXTMENU carries screen coordinates. The pair (-1, -1) is what Windows sends when the
  // keyboard asked for the menu, and the button then uses its own top left corner.
  TPoint inside = button->ClientToScreen(TPoint(10, 5));
  button->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(inside.X, inside.Y));
  button->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
  EXPECT_EQ(menu->Shown, (std::vector<TPoint>{inside, button->ClientToScreen(TPoint(0, 0))}));
  // The button must drop its reference when the menu is destroyed, or it would keep a dangling
  // pointer.
  menu->Free();
  EXPECT_EQ(button->GetPopupMenu(), nullptr);
}

// The expected size is worked out from the font. The width is the caption without its ampersand
// plus three letters R; the height is the text height times 14/8, rounded by MulDiv, so a text
// height of 13 gives 22.75 and thus 23.
TEST_F(ButtonTest, AutoSizeGivesTheCaptionRoomForThreeLetters) {
  TkxButton* button = Add(TRect(0, 0, 20, 10), u"&Save");
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.GetCanvas()->GetFont()->Assign(button->GetFont());
  TSize expected(measure.GetCanvas()->TextWidth(u"Save") + 3 * measure.GetCanvas()->TextWidth(u"R"), 0);
  TEXTMETRICW metrics{};
  // Makes sure that the canvas has a handle with its font selected; GetTextMetricsW reports on
  // whatever font the device context holds at that moment.
  measure.GetCanvas()->RequiredState({csHandleValid, csFontValid});
  GetTextMetricsW(measure.GetCanvas()->GetHandle(), &metrics);
  expected.cy = MulDiv(metrics.tmHeight, 14, 8);
  EXPECT_EQ(button->GetOptimalSize().cx, expected.cx);
  EXPECT_EQ(button->GetOptimalSize().cy, expected.cy);
  button->SetAutoSize(true);
  EXPECT_EQ(button->GetWidth(), expected.cx);
  EXPECT_EQ(button->GetHeight(), expected.cy);
  button->SetWidth(300); // the optimal size holds
  EXPECT_EQ(button->GetWidth(), expected.cx);
}

// A grouped button shows its action's Checked as Down and its image index as its own.
TEST_F(ButtonTest, AnActionChecksTheButtonAndLendsItsImageIndex) {
  TkxButton* button = Add(TRect(0, 0, 100, 30));
  button->SetGroupIndex(3);
  // Lets the group have no button down, which is the state the unchecked action leaves it in
  // further on.
  button->SetAllowAllUp(true);
  auto* images = NewObject<TkxImageList>(Form);
  images->SetSize(16, 16);
  TBitmap* image = Strip(16, 16);
  // The same picture is added twice so that the indexes 0 and 1 both exist; the action uses one
  // and then the other.
  images->Add(image, nullptr);
  images->Add(image, nullptr);
  image->Free();
  button->GetOptionsImage()->SetImages(images);
  auto* action = NewObject<TAction>(Form);
  action->SetCaption(u"Record");
  action->SetImageIndex(1);
  action->SetChecked(true);
  button->SetAction(action);
  EXPECT_EQ(button->GetCaption(), u"Record");
  EXPECT_TRUE(button->GetDown());
  EXPECT_EQ(button->GetOptionsImage()->GetImageIndex(), 1);
  EXPECT_EQ(button->GetButtonGlyph()->GetImageIndex(), 1);
  EXPECT_EQ(button->GetButtonGlyph()->GetImages(), images);
  // Changes to the action reach the button at once, with no call on the button and no pumping.
  action->SetChecked(false);
  EXPECT_FALSE(button->GetDown());
  action->SetImageIndex(0);
  EXPECT_EQ(button->GetOptionsImage()->GetImageIndex(), 0);
  // Without the action the glyph shows no image of it.
  button->SetAction(nullptr);
  EXPECT_EQ(button->GetButtonGlyph()->GetImages(), nullptr);
  EXPECT_EQ(button->GetButtonGlyph()->GetImageIndex(), -1);
}

// The form stores the image index of the image options unless the button's action gives it: then the
// action is what is stored.
TEST_F(ButtonTest, TheImageIndexIsStoredUnlessTheActionGivesIt) {
  auto* action = NewObject<TAction>(Form);
  action->SetName(u"Record");
  action->SetImageIndex(1);
  const struct {
    const char* Name;
    bool WithAction;
    int OwnIndex; // -2: the action's
    bool Stored;
  } cases[] = {
      {"no action", false, 1, true},
      {"the action's index", true, -2, false},
      {"an index of its own", true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TkxButton* button = Add(TRect(0, 0, 100, 30));
    if (c.WithAction) button->SetAction(action);
    // The -2 in the table only means that the index is left alone. The third case sets 0 while the
    // action has 1, so the button's index no longer comes from the action and has to be stored.
    if (c.OwnIndex != -2) button->GetOptionsImage()->SetImageIndex(c.OwnIndex);
    TMemoryStream stream;
    {
      // The writer has a block of its own because it buffers: its destructor flushes the rest, and
      // only then is the stream complete enough to search.
      TWriter writer(&stream);
      writer.SetRoot(Form);
      writer.WriteSignature();
      writer.WriteComponent(button);
    }
    const std::string written(static_cast<const char*>(stream.GetMemory()),
                              static_cast<std::size_t>(stream.GetSize()));
    // A property's name is written after its length.
    const std::string name = "OptionsImage.ImageIndex";
    // The name has 23 characters, so the search is for a byte of 23 followed by the name. The
    // length byte keeps a longer property name with the same ending from matching.
    EXPECT_EQ(written.find(char(name.size()) + name) != std::string::npos, c.Stored);
    if (!c.WithAction) {
      // Reading starts at the current position, which is at the end after writing. The copy must
      // come back with the index 1 of the first case.
      stream.SetPosition(0);
      TkxButton* copy = Add(TRect(0, 40, 100, 70));
      stream.ReadComponent(copy);
      EXPECT_EQ(copy->GetOptionsImage()->GetImageIndex(), c.OwnIndex);
    }
    button->Free();
  }
}

// An image list of one 16 x 16 image of AColor (0xRRGGBB), owned by AOwner.
TkxImageList* OneColourList(TComponent* AOwner, std::uint32_t AColor) {
  auto* images = NewObject<TkxImageList>(AOwner);
  images->SetSize(16, 16);
  TkxBitmap32 image(16, 16);
  // A TColor has red in the low byte, so red and blue change places and green stays: 0xFF0000
  // becomes 0x0000FF.
  image.GetCanvas()->GetBrush()->SetColor(TColor((AColor & 0xFF) << 16 | (AColor & 0xFF00) | AColor >> 16));
  image.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  image.MakeOpaque();
  // The image is a local that is gone when the function returns, so the list has to hold the
  // pixels itself.
  images->Add(&image, nullptr);
  return images;
}

// Looks for one pixel of exactly AColor (0xRRGGBB) in a capture of the control's own window.
// AControl must be a TWinControl, since the cast is unchecked. A failed capture counts as not
// found.
bool shows_colour(TControl* AControl, std::uint32_t AColor) {
  auto shot = kx::win::CaptureWindow(static_cast<TWinControl*>(AControl)->GetHandle(), true);
  if (!shot) return false;
  for (int y = 0; y < shot->Height(); ++y)
    for (int x = 0; x < shot->Width(); ++x)
      if ((shot->Pixel(x, y) & 0xFFFFFF) == AColor) return true;
  return false;
}

// Without images of its own, a button shows its action's image from the action's list; a new
// image list of the action's list reaches the button when the action is updated.
TEST_F(ButtonTest, AButtonOfAnActionShowsTheImageOfTheActionsList) {
  TkxButton* button = Add(TRect(10, 10, 110, 40), u"");
  auto* list = NewObject<TActionList>(Form);
  // The button gets no list here, only an action whose index 0 points into the action list's
  // images. The empty caption leaves the picture as the content to look for.
  list->SetImages(OneColourList(Form, 0xFF0000));
  auto* action = NewObject<TAction>(Form);
  action->SetActionList(list);
  action->SetImageIndex(0);
  button->SetAction(action);
  ShowForm();
  button->Repaint();
  Pump();
  EXPECT_EQ(button->GetButtonGlyph()->GetImages(), list->GetImages());
  EXPECT_TRUE(shows_colour(button, 0xFF0000));
  list->SetImages(OneColourList(Form, 0x0000FF));
  // The replaced list is still alive, being owned by the form, so the button could go on showing
  // red; this call makes it take up the new list.
  button->UpdateAction(action);
  button->Repaint();
  Pump();
  EXPECT_TRUE(shows_colour(button, 0x0000FF));
  EXPECT_FALSE(shows_colour(button, 0xFF0000));
  // Images of its own come first.
  button->GetOptionsImage()->SetImages(OneColourList(Form, 0x00FF00));
  button->Repaint();
  Pump();
  EXPECT_TRUE(shows_colour(button, 0x00FF00));
}

// --- the glyph ---------------------------------------------------------------------------------------

TEST_F(ButtonTest, TheGlyphsWidthGivesTheNumberOfCells) {
  TkxButton* button = Add(TRect(0, 0, 100, 30));
  struct Case {
    int Width, Height, NumGlyphs;
  };
  // The count is width divided by height when that is a whole number up to 4: 64 / 16 gives 4. But
  // 80 / 16 is 5 and 40 / 16 is not whole, so both fall back to 1, as do the empty sizes, where
  // there is nothing to divide.
  const Case cases[] = {{64, 16, 4}, {80, 16, 1}, {40, 16, 1}, {32, 16, 2}, {0, 0, 1}, {16, 0, 1}};
  for (const Case& c : cases) {
    TBitmap* glyph = Strip(c.Width, c.Height);
    button->SetGlyph(glyph);
    EXPECT_EQ(button->GetNumGlyphs(), c.NumGlyphs) << c.Width << "x" << c.Height;
    glyph->Free();
  }
  // A count set by hand is clamped to 1 to 4, so 7 becomes 4 and -1 becomes 1.
  for (auto [value, clamped] : {std::pair{0, 1}, {7, 4}, {-1, 1}, {3, 3}}) {
    button->SetNumGlyphs(value);
    EXPECT_EQ(button->GetNumGlyphs(), clamped) << value;
  }
  // Any margin below -1 would have no meaning of its own; -2 is stored as -1, which centres the
  // content.
  button->SetMargin(-2);
  EXPECT_EQ(button->GetMargin(), -1);
}

TEST_F(ButtonTest, TheLayoutPlacesGlyphAndCaptionAlongTheButton) {
  TkxButton* button = Add(TRect(0, 0, 100, 30));
  TBitmap* glyph = Strip(16, 16);
  button->SetGlyph(glyph);
  glyph->Free();
  TkxButtonGlyph* layout = button->GetButtonGlyph();
  TBitmap canvas_owner;
  canvas_owner.SetSize(10, 10);
  TCanvas* canvas = canvas_owner.GetCanvas();
  // The layout measures the caption on this canvas, so it needs the button's font for the figures
  // to agree.
  canvas->GetFont()->Assign(button->GetFont());
  const String caption = u"Start";
  TSize text = canvas->TextExtent(caption);
  TPoint glyph_pos;
  TRect text_bounds;
  const TRect client(0, 0, 100, 30);
  layout->ComputeLayout(canvas, client, TPoint(0, 0), caption, blGlyphLeft, -1, 4, glyph_pos, text_bounds, 0, false);
  // Margin -1 centres glyph, spacing and caption as one block. With a caption 30 wide the block is
  // 50, the glyph starts at 25 and the caption at 45.
  int margin = (100 - (16 + 4 + text.cx)) / 2;
  EXPECT_EQ(glyph_pos, TPoint(margin, 7));
  // Minus 1 when centring the caption: it sits half a pixel higher than it would otherwise.
  EXPECT_EQ(text_bounds.TopLeft(), TPoint(margin + 20, (30 - text.cy - 1) / 2));
  EXPECT_EQ(text_bounds.Width(), text.cx);

  layout->ComputeLayout(canvas, client, TPoint(0, 0), caption, blGlyphLeft, -1, -1, glyph_pos, text_bounds, 0, false);
  // With the spacing at -1 as well, the free room is split into three equal gaps. For a caption 30
  // wide that is (100 - 46) / 3 = 18, so the caption starts at 18 + 16 + 18 = 52.
  int third = (100 - (16 + text.cx)) / 3;
  EXPECT_EQ(glyph_pos.X, third);
  EXPECT_EQ(text_bounds.Left, third + 16 + third);

  layout->ComputeLayout(canvas, client, TPoint(2, 3), caption, blGlyphTop, 2, 4, glyph_pos, text_bounds, 0, false);
  // With the glyph on top, the margin and spacing run downwards and the offset (2, 3) is added
  // last: the glyph lands at (44, 5) and the caption's top at 25.
  EXPECT_EQ(glyph_pos, TPoint((100 - 16) / 2 + 2, 2 + 3));
  EXPECT_EQ(text_bounds.Top, 2 + 16 + 4 + 3);
  // Right to left swaps the sides.
  layout->ComputeLayout(canvas, client, TPoint(0, 0), caption, blGlyphLeft, 5, 4, glyph_pos, text_bounds, DT_RIGHT,
                        false);
  // The margin now counts from the right edge: 100 - 5 - 16 puts the glyph at 79.
  EXPECT_EQ(glyph_pos.X, 100 - 5 - 16);
  // Without a glyph the caption has its insets and is centred.
  button->SetPaintStyle(bpsCaption);
  layout->ComputeLayout(canvas, client, TPoint(0, 0), caption, blGlyphLeft, -1, 4, glyph_pos, text_bounds, 0, false);
  // The insets add 3 to the width, one of them on the left. A caption 30 wide starts at (100 - 33)
  // / 2 + 1 = 34.
  EXPECT_EQ(text_bounds.Left, (100 - (text.cx + 3)) / 2 + 1);
  button->SetPaintStyle(bpsGlyph);
  layout->ComputeLayout(canvas, client, TPoint(0, 0), caption, blGlyphLeft, -1, 4, glyph_pos, text_bounds, 0, false);
  EXPECT_TRUE(text_bounds.IsEmpty());
  EXPECT_EQ(glyph_pos.X, (100 - 16) / 2);
}

TEST_F(ButtonTest, ButtonsShareOneGlyphListPerCellSizeAndFreeIt) {
  TBitmap* glyph = Strip(32, 16);
  TkxButton* first = Add(TRect(0, 0, 100, 30));
  TkxButton* second = Add(TRect(0, 40, 100, 70));
  first->SetGlyph(glyph);
  second->SetGlyph(glyph);
  // The 32 x 16 strip makes two cells of 16 x 16. The buttons share the list but not its slots, so
  // three requests give three different slots.
  int a = first->GetButtonGlyph()->EnsureStateCell(kxbsNormal);
  int b = second->GetButtonGlyph()->EnsureStateCell(kxbsNormal);
  int disabled = second->GetButtonGlyph()->EnsureStateCell(kxbsDisabled);
  TkxGlyphList* list = first->GetButtonGlyph()->GetGlyphList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list, second->GetButtonGlyph()->GetGlyphList());
  EXPECT_EQ(std::set<int>({a, b, disabled}).size(), 3u);
  EXPECT_EQ(list->GetLiveCount(), 3);
  // With two cells the pressed state shows the first one, and a freed slot is used again.
  EXPECT_EQ(first->GetButtonGlyph()->EnsureStateCell(kxbsPressed), a);
  // Setting the glyph again gives up the button's slot, which takes the live count from 3 to 2.
  // The next request reuses that slot, so the list still has 3 slots in total.
  first->SetGlyph(glyph);
  glyph->Free();
  EXPECT_EQ(list->GetLiveCount(), 2);
  EXPECT_EQ(first->GetButtonGlyph()->EnsureStateCell(kxbsHot), a);
  EXPECT_EQ(list->GetCount(), 3);
  ASSERT_TRUE(kxButtonGlyphCache());
  EXPECT_EQ(kxButtonGlyphCache()->GetCount(), 1);
  first->Free();
  second->Free();
  // With the buttons and the form gone, nothing holds the glyph cache and it must have freed
  // itself. A new form is made because TearDown frees whatever Form points to.
  Form->Free();
  Form = NewObject<TForm>(Application);
  EXPECT_EQ(kxButtonGlyphCache(), nullptr);
}

// A glyph narrower than its cell count, an empty glyph, or an image index outside the list give no
// cell and no list, and the button still paints.
TEST_F(ButtonTest, GlyphsOfAnySizeDrawWithoutACrash) {
  TkxButton* button = Add(TRect(10, 10, 110, 40));
  ShowForm();
  auto* images = NewObject<TkxImageList>(Form);
  images->SetSize(16, 16);
  button->GetOptionsImage()->SetImages(images);
  // The list has been given a size but no images, so 0 is as much out of range as -1 and 5.
  for (int index : {-1, 0, 5}) {
    button->GetOptionsImage()->SetImageIndex(index);
    EXPECT_EQ(button->GetButtonGlyph()->EnsureStateCell(kxbsNormal), -1) << index;
  }
  const TSize sizes[] = {{3, 1}, {0, 0}, {1, 16}, {2, 2}, {640, 1}};
  for (TSize size : sizes) {
    TBitmap* glyph = Strip(size.cx, size.cy);
    button->SetGlyph(glyph);
    glyph->Free();
    // Has to follow SetGlyph, which works out a count of its own. With four cells, widths of 0 to
    // 3 leave cells 0 wide and so no slot, while 640 x 1 gives cells of 160 x 1.
    button->SetNumGlyphs(4);
    for (TkxButtonState state : {kxbsNormal, kxbsDisabled, kxbsPressed}) {
      int slot = button->GetButtonGlyph()->EnsureStateCell(state);
      TSize cell = button->GetButtonGlyph()->MeasureImage();
      EXPECT_EQ(slot == -1, cell.cx == 0 || cell.cy == 0) << size.cx << "x" << size.cy;
    }
    if (TkxGlyphList* list = button->GetButtonGlyph()->GetGlyphList()) {
      EXPECT_GT(list->GetWidth() * list->GetHeight(), 0);
    }
    // Flips on each pass, so the glyphs are painted in turn on a disabled and an enabled button.
    button->SetEnabled(!button->GetEnabled());
    button->Repaint();
  }
}

// --- pictures ------------------------------------------------------------------------------------------

// Every kind in every state, in the four classic looks; a glyph on the left and on top.
TEST_F(ButtonTest, TheContactSheetShowsEveryKindAndStateInEachLook) {
  const TkxLookAndFeelKind looks[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11};
  const TkxButtonKind kinds[] = {kxbkStandard, kxbkDropDown, kxbkDropDownButton};
  const TkxButtonState states[] = {kxbsNormal, kxbsHot, kxbsPressed, kxbsDefault, kxbsDisabled};
  const int W = 84, H = 28, gap = 4;
  const int heights[] = {H, H, H, H + 14}; // the glyph on top needs the room
  // Each look takes four rows: three of 28 and one of 42, each followed by a gap of 4, plus one
  // more gap, 146 in all. The sheet is therefore 444 x 584.
  TkxBitmap32 sheet((W + gap) * 5 + gap, ((H + gap) * 4 + 14 + gap) * 4, true);
  TkxCanvas* canvas = sheet.GetkxCanvas();
  canvas->FillRect(TRect(0, 0, sheet.GetWidth(), sheet.GetHeight()), clWindow);
  TBitmap* glyph = Strip(32, 16);
  glyph->GetCanvas()->GetBrush()->SetColor(clFuchsia);
  glyph->GetCanvas()->FillRect(TRect(0, 0, 32, 16));
  glyph->GetCanvas()->GetBrush()->SetColor(clNavy);
  // The first cell has a navy square and the second a gray one at the same place, 16 further
  // right, so the sheet shows which cell each state uses.
  glyph->GetCanvas()->FillRect(TRect(3, 3, 13, 13));
  glyph->GetCanvas()->GetBrush()->SetColor(clGray);
  glyph->GetCanvas()->FillRect(TRect(19, 3, 29, 13));
  TkxButton* button = Add(TRect(0, 0, W, H), u"Start");
  int y = gap;
  for (TkxLookAndFeelKind look : looks) {
    button->GetLookAndFeel()->SetKind(look);
    // The comma runs from left to right, so y moves on by the height of the row just drawn before
    // row is raised.
    for (int row = 0; row < 4; y += heights[row] + gap, ++row) {
      const int h = heights[row];
      // Rows 2 and 3 both show the split button, with the glyph on the left and then on top; rows
      // 0 and 1 have no glyph.
      button->SetKind(kinds[std::min(row, 2)]);
      button->SetGlyph(row >= 2 ? glyph : nullptr);
      button->SetLayout(row == 3 ? blGlyphTop : blGlyphLeft);
      button->SetHeight(h);
      for (int col = 0; col < 5; ++col) {
        TkxButtonState state = states[col];
        button->SetEnabled(state != kxbsDisabled);
        TkxBitmap cell(W, h, pf32bit);
        // The states come from the painting flags, as the native button would hand them over.
        DRAWITEMSTRUCT item{};
        item.hDC = cell.GetCanvas()->GetHandle();
        // Pressed and default come from these flags, disabled from Enabled, and hot from the mouse
        // messages around the painting.
        item.itemState = (state == kxbsPressed ? ODS_SELECTED : 0) | (state == kxbsDefault ? ODS_FOCUS : 0);
        if (state == kxbsHot) button->Perform(CM_MOUSEENTER, 0, 0);
        button->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
        // Undoes the enter message, or the following cells would be drawn hot too.
        if (state == kxbsHot) button->Perform(CM_MOUSELEAVE, 0, 0);
        int x = gap + col * (W + gap);
        BitBlt(sheet.GetCanvas()->GetHandle(), x, y, W, h, cell.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
      }
    }
    y += gap;
  }
  glyph->Free();
  TRGBColors colors;
  sheet.GetBitmapColors(colors);
  auto picture = std::make_unique<kx::gdi::Surface>(sheet.GetWidth(), sheet.GetHeight());
  for (int row = 0; row < picture->Height(); ++row)
    for (int x = 0; x < picture->Width(); ++x)
      picture->Row(row)[x] = colors[(picture->Height() - 1 - row) * picture->Width() + x] | 0xFF000000u;
  kx::testing::ExpectMatchesReference(*picture, "editors_buttons", kx::testing::kAntiAliasedText);
}

// The right button and the keyboard's context-menu keys reach the button's menu on the user's path.
TEST_F(ButtonTest, TheRightButtonAndTheContextMenuKeysShowTheMenu) {
  TkxButton* button = Add(TRect(30, 40, 130, 65));
  auto* menu = NewObject<RecordingMenu>(Form);
  button->SetPopupMenu(menu);
  ShowForm();
  button->SetFocus();
  Pump();
  const TPoint inside = button->ClientToScreen(TPoint(10, 5));
  const TPoint origin = button->ClientToScreen(TPoint(0, 0));
  // Unlike the direct messages used earlier, these cases start from real input, so Windows itself
  // has to produce the context-menu message. A mouse click expects the menu at the click, the keys
  // at the button's corner.
  struct Case {
    const char* Input;
    std::function<void()> Do;
    TPoint At;
  };
  const Case cases[] = {
      {"right click",
       [&] {
         kx::win::InjectClick(POINT{inside.X, inside.Y}, 0x02);
       },
       inside},
      {"application key",
       [] {
         kx::win::InjectKey(VK_APPS, true);
         kx::win::InjectKey(VK_APPS, false);
       },
       origin},
      {"Shift+F10",
       [] {
         // Shift stays down while F10 is pressed and released, since F10 alone is a different key
         // command.
         kx::win::InjectKey(VK_SHIFT, true);
         kx::win::InjectKey(VK_F10, true);
         kx::win::InjectKey(VK_F10, false);
         kx::win::InjectKey(VK_SHIFT, false);
       },
       origin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Input);
    // Cleared for each case, so the comparison demands exactly one showing of the menu per input.
    menu->Shown.clear();
    c.Do();
    Pump();
    EXPECT_EQ(menu->Shown, std::vector<TPoint>{c.At});
  }
}

} // namespace

KX_CLASS_INFO(RecordingMenu) {}
