// Edits and combos on a docked toolbar, driven by injected keys and mouse: the editor window that
// shows while they have the focus, what reaches the item and when, the browsing of a combo's
// entries and the list it drops down.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarDropDownListBox.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarStandardPainter.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "BarTestClasses.h"
#include "controls/kxStyles.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "testing/ReferenceImage.h"

namespace {

// Each test starts from the same state: a form with a plain edit, Sink, that has the focus, and a
// docked toolbar holding an edit and then a combo. Tests inject input, pump the messages and
// compare three places: the item's stored value, the control's state and the real window focus.
// Because Sink has the focus first, "the focus was given back" can be checked as GetFocus() being
// Sink's handle. The order of the two links matters as well: Tab goes from the edit to the combo.
class BarEditControlTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 600, 400);
    Sink = NewObject<TEdit>(Form);
    Sink->SetBounds(20, 200, 200, 24);
    Sink->SetParent(Form);
    Form->Show();
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetStyle(bmsStandard);
    Manager->GetBuiltInDockControl(dsTop)->SetHeight(40);
    Bar = Manager->GetBars()->Add();
    Bar->SetCaption(u"Find");
    Bar->SetShowMark(false);
    Edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
    Edit->SetText(u"first");
    Bar->GetItemLinks()->Add(Edit);
    Combo = static_cast<TqxBarCombo*>(Manager->AddItem(TqxBarCombo::StaticClass()));
    for (const char16_t* entry : {u"Apple", u"Banana", u"Cherry"}) Combo->GetItems()->Add(entry);
    // Browsing starts at Apple, entry 0. One Down therefore gives 1, and an ItemIndex that is
    // still 0 shows that nothing was committed.
    Combo->SetItemIndex(0);
    Bar->GetItemLinks()->Add(Combo);
    Bar->SetDockingStyle(dsTop);
    Bar->SetVisible(true);
    Pump();
    // The bar is shown and its messages are handled before Sink takes the focus, so Sink is the
    // window the toolbar's items have to give it back to.
    Sink->SetFocus();
    Pump();
  }
  void TearDown() override {
    // The active bar control is kept outside the fixture. It is cleared before the base class
    // tears down, so a test that stopped halfway with the toolbar active leaves no pointer to it
    // behind.
    qxBarSetActiveBarControl(nullptr);
    BarsTest::TearDown();
  }

  TqxBarControl* Toolbar() const { return static_cast<TqxBarControl*>(Bar->GetControl()); }
  // Looks the control up anew on each call. The bar can remake its controls while a handler runs,
  // so a pointer kept across such a step would dangle. A link without a control gives null here.
  TqxBarEditControl* EditControl() const {
    return dynamic_cast<TqxBarEditControl*>(Edit->GetLink(0)->GetControl());
  }
  TqxBarComboControl* ComboControl() const {
    return dynamic_cast<TqxBarComboControl*>(Combo->GetLink(0)->GetControl());
  }
  // The screen point at the middle of part APart of the control.
  POINT PartPoint(TqxBarItemControl* AControl, int APart) const {
    // A function that returns a value cannot use the ASSERT macros, so a missing part is recorded
    // as a failure and the caller goes on with the point (0, 0). A negative part becomes a huge
    // unsigned number and ends here too.
    if (static_cast<std::size_t>(APart) >= AControl->GetParts().size()) {
      ADD_FAILURE() << "the control has no part " << APart;
      return POINT{};
    }
    const TRect part = AControl->GetParts()[static_cast<std::size_t>(APart)];
    // Parts are in the toolbar's client coordinates, so the toolbar converts them and not the item
    // control. The middle is rounded down: edges 10 and 31 give 20.
    const TPoint p = Toolbar()->ClientToScreen(TPoint((part.Left + part.Right) / 2, (part.Top + part.Bottom) / 2));
    return POINT{p.X, p.Y};
  }
  static POINT CenterOf(TWinControl* AControl) {
    const TPoint p = AControl->ClientToScreen(TPoint(AControl->GetWidth() / 2, AControl->GetHeight() / 2));
    return POINT{p.X, p.Y};
  }
  // A click as a hand makes it: each step is handled before the next one comes.
  void Click(POINT APoint) {
    // The button events carry no point of their own, so the mouse has to be in place, and the move
    // handled, before the button goes down.
    kx::win::InjectMouseMove(APoint);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }
  // Presses the keys in order and releases them in reverse.
  void Keys(const std::vector<UINT>& AKeys) {
    // For {VK_SHIFT, VK_TAB} the order is Shift down, Tab down, Tab up, Shift up, so the modifier
    // is held for the whole of the second key. Pumping after each step lets the key be handled
    // while the modifier is still down.
    for (UINT key : AKeys) {
      kx::win::InjectKey(key, true);
      Pump();
    }
    for (auto it = AKeys.rbegin(); it != AKeys.rend(); ++it) {
      kx::win::InjectKey(*it, false);
      Pump();
    }
  }
  // Pumps once after the whole text, where Keys pumps after each key event.
  void Type(const String& AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  // Focuses the edit by a click on its edit box.
  void FocusEdit() { Click(PartPoint(EditControl(), 0)); }
  // Part 0 is the text field, so this gives the combo the focus with its list still closed. The
  // tests that want the list from the mouse press part 3, the arrow.
  void FocusCombo() { Click(PartPoint(ComboControl(), 0)); }
  // A null window counts as not shown, so the result of ListWindow() can be passed straight in
  // even when the list has no window yet.
  static bool Shown(HWND AWnd) { return AWnd != nullptr && IsWindowVisible(AWnd); }
  // The screen point a little inside entry AIndex of the open list.
  POINT ListItemPoint(int AIndex) const {
    const TRect entry = Combo->GetListBox()->ItemRect(AIndex);
    // ItemRect is in the list's own client coordinates, so the conversion below goes through the
    // list's window. That window must exist, which means the list has to be open before this is
    // called.
    POINT p{entry.Left + 5, entry.Top + 2};
    ::ClientToScreen(ListWindow(), &p);
    return p;
  }
  HWND ListWindow() const {
    // Asks HandleAllocated first, so a list that has no window is reported as null instead of
    // being asked for a handle.
    TqxBarDropDownListBox* list = Combo->GetListBox();
    return list->HandleAllocated() ? list->GetHandle() : nullptr;
  }

  TEdit* Sink = nullptr;
  TqxBarManager* Manager = nullptr;
  TqxBar* Bar = nullptr;
  // The test that frees these items case after case sets the pointer to null and makes a new item
  // for the next case, so within that test null means "has to be built again".
  TqxBarEdit* Edit = nullptr;
  TqxBarCombo* Combo = nullptr;
};

// --- the edit ---------------------------------------------------------------------------------------

TEST_F(BarEditControlTest, APressShowsTheEditWindowWithTheTextAndEnterCommitsAndGivesTheFocusBack) {
  TqxBarEditControl* control = EditControl();
  ASSERT_NE(control, nullptr);
  // The editor window exists before the first focus, but hidden. The same handle is compared after
  // the click, so focusing must show this window and not put another in its place.
  HWND wnd = control->Handle();
  ASSERT_NE(wnd, nullptr);
  EXPECT_FALSE(Shown(wnd));
  int cur_changes = 0;
  Edit->SetOnCurChange([&cur_changes](TObject*) { ++cur_changes; });

  FocusEdit();
  EXPECT_TRUE(control->GetFocused());
  EXPECT_TRUE(Shown(wnd));
  EXPECT_EQ(GetFocus(), wnd);
  EXPECT_EQ(control->GetText(), u"first");
  EXPECT_EQ(cur_changes, 0) << "loading the text is no change of the user's";
  // The press selects the whole text: typing replaces it.
  Type(u"second");
  EXPECT_EQ(control->GetText(), u"second");
  // Only "more than none" is asked: how many notifications six typed characters raise is left
  // open.
  EXPECT_GT(cur_changes, 0);
  // Two texts live side by side while the edit has the focus. GetCurText follows the window, and
  // GetText is the stored value, which changes only when the text is committed.
  EXPECT_EQ(Edit->GetCurText(), u"second");
  EXPECT_EQ(Edit->GetText(), u"first") << "typing stays in the window";

  Keys({VK_RETURN});
  EXPECT_EQ(Edit->GetText(), u"second");
  EXPECT_FALSE(control->GetFocused());
  EXPECT_FALSE(Shown(wnd));
  EXPECT_EQ(GetFocus(), Sink->GetHandle());
  // The reason can still be read after the toolbar has closed, which is what lets a handler or a
  // test tell Enter from the other ways out.
  EXPECT_EQ(Toolbar()->GetCloseUpReason(), bcrEnter);
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  EXPECT_EQ(Edit->GetText().find(u'\r'), String::npos) << "Enter's character never reaches the window";
}

// How the focus leaves the edit decides whether the typed text reaches the item.
TEST_F(BarEditControlTest, LeavingTheEditStoresTheTextByEnterOrWithAlwaysSaveTextUnlessByEsc) {
  enum class Leave { Enter, Escape, ClickElsewhere };
  // Text is what the item must hold afterwards: "typed" where leaving stores it, "first" where the
  // typed text is dropped. Esc appears with the flag on and off because it must win over
  // AlwaysSaveText.
  const struct {
    Leave How;
    bool AlwaysSaveText;
    const char16_t* Text;
  } cases[] = {
      {Leave::Enter, false, u"typed"},          {Leave::Escape, false, u"first"},
      {Leave::Escape, true, u"first"},          {Leave::ClickElsewhere, false, u"first"},
      {Leave::ClickElsewhere, true, u"typed"},
  };
  for (const auto& c : cases) {
    // The trace packs both values into one number: Escape with AlwaysSaveText gives 1 * 10 + 1 =
    // 11, ClickElsewhere without it gives 20.
    SCOPED_TRACE(static_cast<int>(c.How) * 10 + c.AlwaysSaveText);
    // A case that stored its text leaves "typed" in the item. Without this reset the next case
    // that expects "first" would fail for the wrong reason.
    Edit->SetText(u"first");
    Manager->SetAlwaysSaveText(c.AlwaysSaveText);
    FocusEdit();
    ASSERT_TRUE(EditControl()->GetFocused());
    Type(u"typed");
    switch (c.How) {
    case Leave::Enter:
      Keys({VK_RETURN});
      break;
    case Leave::Escape:
      Keys({VK_ESCAPE});
      break;
    case Leave::ClickElsewhere:
      Click(CenterOf(Sink));
      break;
    }
    EXPECT_EQ(Edit->GetText(), c.Text);
    EXPECT_FALSE(EditControl()->GetFocused());
    EXPECT_FALSE(Shown(EditControl()->Handle()));
    Keys({VK_ESCAPE});
  }
}

TEST_F(BarEditControlTest, AThousandCharacterTextSurvivesFocusTypingEnterAndFocusLossWhole) {
  const String long_text(1000, u'x');
  Edit->SetText(long_text);
  Manager->SetAlwaysSaveText(true);
  FocusEdit();
  EXPECT_EQ(EditControl()->GetText(), long_text);
  // The click that focuses the edit selects the whole text. End drops that selection and puts the
  // caret last; without it the Z would replace all thousand characters.
  Keys({VK_END});
  Type(u"Z");
  Keys({VK_RETURN});
  EXPECT_EQ(Edit->GetText(), long_text + u"Z");
  // This round types nothing. With AlwaysSaveText on, leaving stores what was loaded into the
  // window, so a text cut short on loading would show up in the item here.
  FocusEdit();
  Click(CenterOf(Sink));
  EXPECT_EQ(Edit->GetText(), long_text + u"Z");
  // MaxLength still limits typing.
  Edit->SetText(u"");
  Edit->SetMaxLength(3);
  // The bar is brought up to date before the edit takes the focus, so the new limit is in force
  // when typing begins. Of "abcdef" only "abc" may then get in.
  Toolbar()->UpdateBar(true);
  Pump();
  FocusEdit();
  Type(u"abcdef");
  Keys({VK_RETURN});
  EXPECT_EQ(Edit->GetText(), u"abc");
}

TEST_F(BarEditControlTest, F10ClosesTheToolbarAndReachesTheMenuKeysShiftF10IsSwallowed) {
  Manager->SetUseF10ForMenu(true);
  TqxBarNavigationController* navigation = qxBarNavigationControllerInstance();
  // The navigation controller is reached through a global function and not made by the fixture, so
  // a mode left over from elsewhere is cleared before the test reads it.
  navigation->ClearNavigationMode();
  FocusEdit();
  // Shift+F10 does close the edit, but it must stop there: no navigation mode, and the item's text
  // as it was.
  Keys({VK_SHIFT, VK_F10});
  EXPECT_FALSE(EditControl()->GetFocused());
  EXPECT_FALSE(navigation->GetNavigationMode());
  EXPECT_EQ(Edit->GetText(), u"first");

  // F10 reaches the menu keys, which select the main menu.
  TqxBar* menu = Manager->GetBars()->Add();
  menu->SetCaption(u"Menu");
  // SetUp makes no main menu, so one with a single button is built here for F10 to select.
  menu->GetItemLinks()->Add(Manager->AddItem(TqxBarButton::StaticClass()));
  menu->SetIsMainMenu(true);
  menu->SetDockingStyle(dsTop);
  menu->SetVisible(true);
  Pump();
  FocusEdit();
  Keys({VK_F10});
  EXPECT_FALSE(EditControl()->GetFocused());
  EXPECT_TRUE(navigation->GetNavigationMode()) << "the menu keys took F10";
  // The menu is left before navigation mode is cleared, so the tear-down does not begin with the
  // keyboard still in it. The bar may have no control, hence the test for null.
  if (TCustomqxBarControl* control = menu->GetControl()) control->BarLostFocus();
  navigation->ClearNavigationMode();
}

// While the edit has the keyboard its keys are its own, shortcuts of the form's commands too.
TEST_F(BarEditControlTest, AShortcutTypedInTheEditReachesTheEditNotTheCommand) {
  int deletes = 0;
  auto* remove = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
  // Delete is chosen because the edit has a use for it as well, so one key press shows which of
  // the two got it.
  remove->SetShortCut(ShortCut(VK_DELETE, {}));
  remove->SetOnClick([&deletes](TObject*) { ++deletes; });
  Bar->GetItemLinks()->Add(remove);
  Pump();
  FocusEdit();
  // Home drops the selection made by the focusing click, so Delete removes a single character:
  // "first" becomes "irst". With everything still selected, the text would end up empty.
  Keys({VK_HOME});
  Keys({VK_DELETE});
  Keys({VK_RETURN});
  EXPECT_EQ(deletes, 0);
  EXPECT_EQ(Edit->GetText(), u"irst");
  Keys({VK_DELETE});
  EXPECT_EQ(deletes, 1) << "outside the edit the shortcut runs the command";
}

TEST_F(BarEditControlTest, DraggingTheRightBorderWhileCustomizingStopsAtTheMinimumWidth) {
  TqxBarEditControl* control = EditControl();
  const TRect bounds = control->GetItemBounds();
  // Two pixels inside the right edge is where the border can be grabbed. The middle of the
  // control, tried further down, must refuse.
  const TPoint right(bounds.Right - 2, bounds.Top + bounds.Height() / 2);
  EXPECT_FALSE(control->CanStartSizing(right)) << "only while customizing";
  Manager->SetDesigning(true, false);
  ASSERT_TRUE(control->CanStartSizing(right));
  EXPECT_FALSE(control->CanStartSizing(TPoint(bounds.Left + bounds.Width() / 2, right.Y)));
  control->StartSizing(right);
  // The width runs from the left edge to the mouse. The press was 2 pixels inside the border, so
  // the mouse travels 32 pixels here while the width grows by 30.
  control->ContinueSizing(TPoint(bounds.Right + 30, right.Y));
  EXPECT_EQ(control->GetSizingEditWidth(), bounds.Width() + 30);
  // Left of the control the same reckoning would give a width of -50, so the minimum has to take
  // over.
  control->ContinueSizing(TPoint(bounds.Left - 50, right.Y));
  EXPECT_EQ(control->GetSizingEditWidth(), control->MinimumWidth());
  // The link is fetched before the sizing ends, and from then on only the link is used: the
  // control may not outlast a change of the bar's layout.
  TqxBarItemLink* link = Edit->GetLink(0);
  control->EndSizing(true);
  Pump();
  // The link's width is the edit box's: the width less what stands left of the box.
  EXPECT_TRUE(link->GetUserDefine().Contains(udWidth));
  EXPECT_EQ(link->GetWidth(), 20);
  Manager->SetDesigning(false, false);
}

TEST_F(BarEditControlTest, SetFocusFocusesTheFirstEditOnAToolbarAndInAnOpenMenu) {
  Edit->SetFocus();
  Pump();
  ASSERT_TRUE(EditControl()->GetFocused());
  EXPECT_EQ(GetFocus(), EditControl()->Handle());
  Keys({VK_ESCAPE});
  Keys({VK_ESCAPE});

  // An edit whose first link lies in an open menu is focused there.
  auto* find = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager);
  owner->Links->Add(find);
  auto* menu = NewObject<TqxBarSubMenuControl>(Manager);
  menu->SetItemLinks(owner->Links.get());
  // No bar stands between these two, so the test ties them in both directions itself: the menu
  // knows its links, and the links know the control that shows them.
  owner->Links->SetBarControl(menu);
  menu->SetLeft(200);
  menu->SetTop(200);
  menu->Show();
  Pump();
  find->SetFocus();
  Pump();
  auto* control = dynamic_cast<TqxBarWinControl*>(find->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->GetFocused());
  EXPECT_EQ(menu->GetSelectedControl(), control);
  EXPECT_EQ(GetFocus(), control->Handle());
  EXPECT_EQ(find->GetFocusedItemLink(), find->GetLink(0));
  menu->Hide();
  Pump();
}

TEST_F(BarEditControlTest, TabStoresTheTextAndFocusesTheNextWindowItemShiftTabThePreviousOne) {
  FocusEdit();
  Type(u"tabbed");
  Keys({VK_TAB});
  EXPECT_EQ(Edit->GetText(), u"tabbed");
  EXPECT_FALSE(EditControl()->GetFocused());
  // An ASSERT, because the Shift+Tab below says nothing unless the combo really has the focus.
  ASSERT_TRUE(ComboControl()->GetFocused());
  EXPECT_EQ(GetFocus(), ComboControl()->Handle());
  Keys({VK_SHIFT, VK_TAB});
  EXPECT_FALSE(ComboControl()->GetFocused());
  EXPECT_TRUE(EditControl()->GetFocused());
  EXPECT_EQ(EditControl()->GetText(), u"tabbed");
}

// Tab hands the focus from one window item straight to the next, never through the window that
// had it before: Esc in the second gives it back to that window.
TEST_F(BarEditControlTest, AfterTabbingBetweenWindowItemsEscGivesTheFocusBackToWhereItWas) {
  FocusEdit();
  ASSERT_TRUE(EditControl()->GetFocused());
  int entered = 0;
  // Sink's window procedure is wrapped to count WM_SETFOCUS. Each message still goes on to the old
  // procedure, so Sink behaves as before. Looking only at the final focus would miss a short visit
  // to Sink between the two items.
  const TWndMethod sink_proc = Sink->GetWindowProc();
  Sink->SetWindowProc(TWndMethod([&](TMessage& AMessage) {
    if (AMessage.Msg == WM_SETFOCUS) ++entered;
    sink_proc(AMessage);
  }));
  Keys({VK_TAB});
  ASSERT_TRUE(ComboControl()->GetFocused());
  EXPECT_EQ(entered, 0) << "the focus went straight to the combo";
  // The count back at zero shows that the hand-over released the locks it held while the focus
  // moved.
  EXPECT_EQ(Manager->GetChangingFocusedItemControlLockCount(), 0);
  EXPECT_EQ(Manager->GetPrevFocusedControl(), Sink->GetHandle()) << "the window before the first item";
  Keys({VK_ESCAPE});
  EXPECT_FALSE(ComboControl()->GetFocused());
  EXPECT_EQ(GetFocus(), Sink->GetHandle());
  EXPECT_EQ(entered, 1);
  // The wrapper refers to local variables of this test, so it has to come off before they go out
  // of scope and while Sink still lives.
  Sink->SetWindowProc(sink_proc);
}

// --- the combo ---------------------------------------------------------------------------------------

TEST_F(BarEditControlTest, UpAndDownBrowseAClosedComboAndAreSwallowedAtEitherEnd) {
  FocusCombo();
  TqxBarComboControl* control = ComboControl();
  ASSERT_TRUE(control->GetFocused());
  HWND wnd = control->Handle();
  // Each step starts where the one before ended: 0, 0, 1, 2, 2, 1. The first Up and the third Down
  // run into an end of the list and must leave both the index and the text alone.
  const struct {
    UINT Key;
    int Local;
    const char16_t* Text;
  } steps[] = {{VK_UP, 0, u"Apple"},   {VK_DOWN, 1, u"Banana"}, {VK_DOWN, 2, u"Cherry"},
               {VK_DOWN, 2, u"Cherry"}, {VK_UP, 1, u"Banana"}};
  for (const auto& step : steps) {
    Keys({step.Key});
    EXPECT_EQ(control->GetLocalItemIndex(), step.Local);
    EXPECT_EQ(control->GetText(), step.Text);
    // Swallowed: the window's selection is the whole text, never a moved caret.
    DWORD start = 0, end = 0;
    // For "Banana" the selection must run from 0 to 6. A key that got through to the window would
    // have moved the caret and left an empty selection.
    SendMessageW(wnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, String(step.Text).size());
  }
  // The browsed entry is kept apart from the chosen one: CurItemIndex stands at 1 after the last
  // step, while ItemIndex is still the 0 from SetUp.
  EXPECT_EQ(Combo->GetItemIndex(), 0) << "browsing commits nothing";
  EXPECT_EQ(Combo->GetCurItemIndex(), 1);
}

TEST_F(BarEditControlTest, EnterCommitsTheBrowsedEntryOnlyWhileTheTextIsStillItsText) {
  FocusCombo();
  Keys({VK_DOWN});
  Keys({VK_RETURN});
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  EXPECT_EQ(Combo->GetText(), u"Banana");

  FocusCombo();
  // Browsing now starts at the committed Banana, so Down shows Cherry, entry 2. Typing then
  // replaces the selected "Cherry", and the browsed index no longer belongs to the text, so Enter
  // has to go by the text.
  Keys({VK_DOWN});
  Type(u"Banana");
  Keys({VK_RETURN});
  EXPECT_EQ(Combo->GetItemIndex(), 1) << "the browsed Cherry is not committed";
  EXPECT_EQ(Combo->GetText(), u"Banana");
}

TEST_F(BarEditControlTest, F4AndAltArrowsToggleTheListAndArrowsThenMoveInIt) {
  FocusCombo();
  TqxBarComboControl* control = ComboControl();
  // Each combination is sent twice, first to open the list and then to close it. That is why
  // Alt+Up also has to open a closed list and Alt+Down has to close an open one.
  const std::vector<std::vector<UINT>> toggles = {{VK_F4}, {VK_MENU, VK_DOWN}, {VK_MENU, VK_UP}};
  for (const auto& keys : toggles) {
    Keys(keys);
    EXPECT_TRUE(control->GetDroppedDown());
    EXPECT_TRUE(Shown(ListWindow()));
    EXPECT_EQ(GetFocus(), control->Handle()) << "the list never takes the focus from the edit";
    Keys(keys);
    EXPECT_FALSE(control->GetDroppedDown());
    EXPECT_FALSE(Shown(ListWindow()));
  }
  EXPECT_TRUE(control->GetFocused()) << "Alt pressed with an arrow does not open the main menu";

  Keys({VK_F4});
  Keys({VK_DOWN});
  // Three things move together in an open list: the list's own selection, the control's browsed
  // index and the text in the field.
  EXPECT_EQ(Combo->GetListBox()->GetItemIndex(), 1);
  EXPECT_EQ(control->GetLocalItemIndex(), 1);
  EXPECT_EQ(control->GetText(), u"Banana");
  Keys({VK_RETURN});
  EXPECT_FALSE(Shown(ListWindow()));
  EXPECT_EQ(Combo->GetItemIndex(), 1);
}

TEST_F(BarEditControlTest, WhileTypingTheOpenListSelectsTheEqualEntryOrShowsTheNearestAtTheTop) {
  for (const char16_t* entry : {u"Date", u"Elderberry", u"Fig", u"Grape", u"Kiwi", u"Lemon", u"Mango"})
    Combo->GetItems()->Add(entry);
  // The combo now has ten entries, with Kiwi at index 7. With three visible at a time the last
  // possible top entry is 10 - 3 = 7, so Kiwi can just be brought to the top.
  Combo->SetDropDownCount(3);
  FocusCombo();
  Keys({VK_F4});
  TqxBarDropDownListBox* list = Combo->GetListBox();
  // Focusing selected "Apple", so the field now reads "ki". No entry equals that, so nothing is
  // selected, yet Kiwi is scrolled to the top.
  Type(u"ki");
  EXPECT_EQ(list->GetItemIndex(), -1);
  EXPECT_EQ(list->GetTopIndex(), 7);
  // The field now reads "kiWI", which equals Kiwi when case is ignored, and the entry becomes the
  // selected one.
  Type(u"WI");
  EXPECT_EQ(list->GetItemIndex(), 7) << "letter case aside";
  EXPECT_EQ(Combo->GetItemIndex(), 0) << "typing commits nothing";
}

// --- the drop-down list ------------------------------------------------------------------------------

// The entries take the combo's ItemHeight, which OnMeasureItem may change per entry; the list is as
// high as its entries.
TEST_F(BarEditControlTest, TheListsEntriesTakeTheItemHeightAndWhatOnMeasureItemMakesOfIt) {
  Combo->SetItemHeight(21);
  std::vector<int> asked;
  // AHeight arrives holding the combo's ItemHeight, so an entry the handler leaves alone stays at
  // 21 and only entry 1 grows to 40.
  Combo->SetOnMeasureItem([&](TqxBarItem*, int AIndex, int& AHeight) {
    asked.push_back(AIndex);
    if (AIndex == 1) AHeight = 40;
  });
  FocusCombo();
  Keys({VK_F4});
  TqxBarDropDownListBox* list = Combo->GetListBox();
  ASSERT_TRUE(Shown(ListWindow()));
  const int count = Combo->GetItems()->GetCount();
  ASSERT_GE(count, 2);
  // The list's height must be the sum over the visible entries. With Apple, Banana and Cherry all
  // visible that is 21 + 40 + 21 = 82. Entries beyond DropDownCount are measured but add nothing.
  int total = 0;
  for (int i = 0; i < count; ++i) {
    const int height = static_cast<int>(SendMessageW(list->GetHandle(), LB_GETITEMHEIGHT, i, 0));
    EXPECT_EQ(height, i == 1 ? 40 : 21) << "entry " << i;
    if (i < Combo->GetDropDownCount()) total += height;
  }
  EXPECT_EQ(asked.size(), static_cast<std::size_t>(count));
  RECT client{};
  GetClientRect(list->GetHandle(), &client);
  // The client area is compared and not the window's size, so the list's border does not count.
  EXPECT_EQ(client.bottom, total);
  Keys({VK_ESCAPE});
}

TEST_F(BarEditControlTest, PressingOnTheArrowDraggingIntoTheListAndReleasingChoosesInOneGesture) {
  TqxBarComboControl* control = ComboControl();
  // The steps are made by hand because Click would let the button go while still on the arrow, and
  // this gesture has to hold it down all the way into the list.
  kx::win::InjectMouseMove(PartPoint(control, 3));
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  ASSERT_TRUE(control->GetDroppedDown());
  HWND list = ListWindow();
  ASSERT_TRUE(Shown(list));
  // The button went down on the toolbar, so the list can follow the drag only by capturing the
  // mouse. WaitForCapture stays true until the mouse has come into the list.
  EXPECT_EQ(GetCapture(), list);
  EXPECT_TRUE(Combo->GetListBox()->GetWaitForCapture());
  kx::win::InjectMouseMove(ListItemPoint(2));
  Pump();
  EXPECT_FALSE(Combo->GetListBox()->GetWaitForCapture());
  EXPECT_EQ(Combo->GetListBox()->GetItemIndex(), 2) << "the list follows the mouse";
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Combo->GetItemIndex(), 2);
  EXPECT_FALSE(Shown(list));
  EXPECT_FALSE(ComboControl()->GetFocused());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BarEditControlTest, AReleaseBeforeTheListKeepsItOpenAndAClickThenClosesTheChainBeforeTheChoice) {
  TqxBarComboControl* control = ComboControl();
  // Here the button comes up while still on the arrow, outside the list. That release must not
  // choose an entry or close the list, but the capture has to end.
  Click(PartPoint(control, 3));
  HWND list = ListWindow();
  ASSERT_TRUE(Shown(list));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(Combo->GetListBox()->GetWaitForCapture());

  // Both start at the opposite of what is expected, so a handler that never runs fails the checks
  // too. They are filled in while OnChange runs, because afterwards the order of closing and
  // choosing can no longer be seen.
  TqxBarCloseUpReason reason = bcrUnknown;
  bool still_focused = true;
  Combo->SetOnChange([&](TObject*) {
    reason = Toolbar()->GetCloseUpReason();
    still_focused = ComboControl()->GetFocused();
  });
  Click(ListItemPoint(1));
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  EXPECT_EQ(reason, bcrEnter);
  EXPECT_FALSE(still_focused) << "the chain closed before the choice was made known";
  EXPECT_FALSE(Shown(list));
}

TEST_F(BarEditControlTest, TheFirstArrowInAListWithoutSelectionStartsAtTheTopVisibleEntry) {
  // Adds twelve entries, D to O, which makes fifteen. With four visible the top can go as far as
  // 11, so the 6 set below is within reach.
  for (char16_t c = u'D'; c < u'P'; ++c) Combo->GetItems()->Add(String(u"Entry ") + c);
  Combo->SetDropDownCount(4);
  Combo->SetItemIndex(-1);
  FocusCombo();
  Keys({VK_F4});
  TqxBarDropDownListBox* list = Combo->GetListBox();
  ASSERT_EQ(list->GetItemIndex(), -1);
  list->SetTopIndex(6);
  // With nothing selected, counting on from -1 would give entry 0, far above what is visible. The
  // checks accept the top entry or the one right after it.
  Keys({VK_DOWN});
  EXPECT_GE(list->GetItemIndex(), 6);
  EXPECT_LE(list->GetItemIndex(), 7);
}

// A combo's button, not selected, stands in a frame of the edit's own colour: its item style's
// colour when the style sets one.
TEST_F(BarEditControlTest, ACombosButtonIsFramedInTheEditsColour) {
  auto* style = NewObject<TkxStyle>(Form);
  style->SetColor(clYellow);
  // The mouse rests away from the toolbar: a hot combo draws its selection frame instead.
  const TPoint away = Sink->ClientToScreen(TPoint(5, 5));
  kx::win::InjectMouseMove(POINT{away.X, away.Y});
  Pump();
  for (TqxBarManagerStyle manager_style : {bmsStandard, bmsFlat}) {
    Manager->SetStyle(manager_style);
    for (TColor colour : {clWindow, clYellow}) {
      SCOPED_TRACE(::testing::Message() << "style " << manager_style << ", colour " << colour);
      // Null takes the style away again, so the clWindow rounds test the edit's own colour and the
      // clYellow rounds that of the style.
      Combo->SetStyle(colour == clYellow ? style : nullptr);
      Pump();
      // RDW_UPDATENOW paints before the call returns, so GetPixel below reads this round's colours
      // and not those of the round before.
      RedrawWindow(Toolbar()->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      Pump();
      // Part 3 is the button. The column at Right - 1 is the last one inside the part, and the
      // column at Left - 1 is the one just outside it, so the two pixels lie on both sides of the
      // button's frame.
      const TRect button = ComboControl()->GetParts()[3];
      HDC dc = GetDC(Toolbar()->GetHandle());
      EXPECT_EQ(GetPixel(dc, button.Right - 1, (button.Top + button.Bottom) / 2), ColorToRGB(colour));
      EXPECT_EQ(GetPixel(dc, button.Left - 1, (button.Top + button.Bottom) / 2), ColorToRGB(colour));
      ReleaseDC(Toolbar()->GetHandle(), dc);
    }
  }
}

// The text field of the link that has the focus shows what is being typed, not the item's stored
// text.
TEST_F(BarEditControlTest, TheFocusedLinksTextFieldShowsTheTypedText) {
  // With an empty stored text, any ink in the drawn field can come only from what was typed.
  Edit->SetText(u"");
  FocusEdit();
  Type(u"WWW");
  ASSERT_EQ(Edit->GetText(), u"");
  ASSERT_EQ(Edit->GetCurText(), u"WWW");
  kx::graphics_test::CanvasBitmap b(80, 20, clWhite);
  HDC dc = b.Canvas->GetHandle();
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SetTextColor(dc, RGB(0, 0, 0));
  // The painter draws straight into a white bitmap, so the editor window lying over the field on
  // the toolbar has no part in the result.
  Toolbar()->Painter()->EditDrawInterior(EditControl(), dc, TRect(0, 0, 80, 20));
  SelectObject(dc, old_brush);
  // Counts the pixels that are not white, leaving the top byte out of the comparison. More than
  // ten are asked for, so a stray dot does not pass as text.
  int inked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x)
      if ((b.At(x, y) & 0xFFFFFF) != 0xFFFFFF) ++inked;
  EXPECT_GT(inked, 10);
}

// Inside its border, the box of an edit and of a combo on a toolbar is as high as the edit font's
// text, in every painter: no line of the text is cut.
TEST_F(BarEditControlTest, TheEditAndComboBoxesHoldTheEditFontsWholeHeight) {
  // The edit font is measured on the screen's device context. The old font is selected back before
  // the context is released, because the font belongs to the toolbar.
  HDC screen = GetDC(nullptr);
  HGDIOBJ old_font = SelectObject(screen, Toolbar()->GetEditFont()->GetHandle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, old_font);
  ReleaseDC(nullptr, screen);
  for (TqxBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11}) {
    SCOPED_TRACE(::testing::Message() << "style " << style);
    Manager->SetStyle(style);
    Pump();
    // The controls are fetched anew for each style, since a change of style may have remade them.
    for (TqxBarItemControl* control : {static_cast<TqxBarItemControl*>(EditControl()),
                                       static_cast<TqxBarItemControl*>(ComboControl())}) {
      const TRect text = control->GetParts()[0];
      EXPECT_GE(text.Bottom - text.Top, metrics.tmHeight);
      // A box must not get its height by reaching past the bottom of the toolbar.
      EXPECT_LE(control->GetItemBounds().Bottom, Toolbar()->GetClientRect().Bottom);
    }
  }
}

// --- the picture -------------------------------------------------------------------------------------

TEST_F(BarEditControlTest, AFocusedEditAndAnOpenComboOnAToolbarInTheStandardPainter) {
  FocusEdit();
  Type(u"query");
  auto focused = kx::win::CaptureWindow(Toolbar()->GetHandle());
  ASSERT_NE(focused, nullptr);
  kx::testing::ExpectMatchesReference(*focused, "bars_edit_focused_toolbar_standard", kx::testing::kAntiAliasedText);
  // Enter commits "query", so the second picture of the toolbar shows that text in the edit beside
  // the open combo.
  Keys({VK_RETURN});
  FocusCombo();
  Keys({VK_F4});
  Keys({VK_DOWN});
  auto toolbar = kx::win::CaptureWindow(Toolbar()->GetHandle());
  // The list has a window of its own, so it is captured and compared apart from the toolbar. Down
  // has moved it to Banana by now.
  auto list = kx::win::CaptureWindow(ListWindow());
  ASSERT_NE(toolbar, nullptr);
  ASSERT_NE(list, nullptr);
  kx::testing::ExpectMatchesReference(*toolbar, "bars_combo_open_toolbar_standard", kx::testing::kAntiAliasedText);
  kx::testing::ExpectMatchesReference(*list, "bars_combo_open_list_standard", kx::testing::kAntiAliasedText);
}

} // namespace

namespace {

// A window procedure is a plain function and cannot capture a test's locals, so the count and the
// replaced procedure are kept at namespace level.
int edit_wheels = 0;
WNDPROC edit_proc = nullptr;
// Counts wheel messages and passes each message on to the replaced procedure, so the editor goes
// on working. edit_proc must be set for as long as this one is installed.
LRESULT counting_edit_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_MOUSEWHEEL) ++edit_wheels;
  return CallWindowProcW(edit_proc, AWnd, AMsg, AWParam, ALParam);
}

// The menus ignore the wheel, but an edit of the bar that has the focus gets it.
TEST_F(BarEditControlTest, TheWheelReachesTheFocusedEdit) {
  FocusEdit();
  ASSERT_EQ(qxBarGetActiveBarControl(), Toolbar());
  HWND edit = GetFocus();
  ASSERT_NE(edit, Sink->GetHandle());
  edit_wheels = 0;
  // SetWindowLongPtrW returns the procedure it replaces, which the counting one needs for passing
  // messages on and the end of the test for putting it back.
  edit_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&counting_edit_proc)));
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  EXPECT_EQ(edit_wheels, 1);
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit_proc));
}

} // namespace

namespace {

// --- handlers that change the toolbar -------------------------------------------------------------

// Tab out of an edit whose OnExit changes the toolbar: the bar makes its item controls anew while
// the focus moves on, and the focus lands on the control that now shows the combo.
TEST_F(BarEditControlTest, TabOutOfAnEditWhoseOnExitRemakesTheToolbarFocusesTheCombosNewControl) {
  enum class OnExit { HidesTheSplitButton, FreesItsItem };
  // The round that frees the edit comes last: after it the fixture's Edit points to nothing alive,
  // and the rest of the test uses only the combo.
  for (OnExit on_exit : {OnExit::HidesTheSplitButton, OnExit::FreesItsItem}) {
    SCOPED_TRACE(on_exit == OnExit::HidesTheSplitButton ? "hides the split button" : "frees its item");
    auto* split = static_cast<TqxBarButton*>(Manager->AddButton());
    split->SetCaption(u"Split");
    split->SetButtonStyle(bsDropDown);
    TqxBarItemLinks* links = Bar->GetItemLinks();
    links->Add(split);
    // The new link is the last one, and it is moved to the front. When the button or the edit then
    // goes, the combo's position among the bar's controls changes, so a remembered position would
    // lead to the wrong control.
    links->Move(links->GetCount() - 1, 0);
    Pump();
    TqxBarEdit* edit = Edit;
    int exits = 0;
    edit->SetOnExit([&, edit](TObject*) {
      ++exits;
      if (on_exit == OnExit::HidesTheSplitButton)
        split->SetVisible(ivNever);
      else
        edit->Free();
    });
    FocusEdit();
    ASSERT_TRUE(EditControl()->GetFocused());
    // An object link's Ref turns null when its object is destroyed. Comparing pointers would not
    // be enough, because a new control may be given the old one's address.
    TkxObjectLink* old_combo = kxNewObjectLink(ComboControl());
    Keys({VK_TAB});
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(old_combo->Ref, nullptr) << "the bar made its controls anew";
    kxFreeObjectLink(old_combo);
    TqxBarComboControl* combo = ComboControl();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->GetFocused());
    EXPECT_EQ(GetFocus(), combo->Handle());
    EXPECT_EQ(Toolbar()->GetSelectedControl(), combo);
    Keys({VK_ESCAPE});
    EXPECT_EQ(GetFocus(), Sink->GetHandle());
    // The handler refers to this round's locals, so it must not stay on an edit that lives on. In
    // the other round the edit is gone, and its handler with it.
    if (on_exit == OnExit::HidesTheSplitButton) edit->SetOnExit(TNotifyEvent());
    split->Free();
    Pump();
  }
}

// Tab out of an edit whose OnExit frees the whole bar manager, or the form that holds it: the
// keyboard stops there, and the focus stays with a window that lives.
TEST_F(BarEditControlTest, TabOutOfAnEditWhoseOnExitFreesTheManagerOrItsFormStopsThere) {
  enum class OnExit { FreesTheManager, FreesTheForm };
  for (OnExit on_exit : {OnExit::FreesTheManager, OnExit::FreesTheForm}) {
    SCOPED_TRACE(on_exit == OnExit::FreesTheManager ? "frees the manager" : "frees the form");
    // Each round builds its own form, manager and toolbar, because the handler destroys them and
    // the fixture's own are still needed for the tear-down.
    TForm* form = NewObject<TForm>(Application);
    form->SetBounds(100, 100, 600, 400);
    auto* sink = NewObject<TEdit>(form);
    sink->SetBounds(20, 200, 200, 24);
    sink->SetParent(form);
    form->Show();
    auto* manager = NewObject<TqxBarManager>(form);
    manager->SetStyle(bmsStandard);
    TqxBar* bar = manager->GetBars()->Add();
    bar->SetShowMark(false);
    auto* edit = static_cast<TqxBarEdit*>(manager->AddItem(TqxBarEdit::StaticClass()));
    bar->GetItemLinks()->Add(edit);
    auto* combo = static_cast<TqxBarCombo*>(manager->AddItem(TqxBarCombo::StaticClass()));
    bar->GetItemLinks()->Add(combo);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    sink->SetFocus();
    Pump();
    // Looks for the form's address among the screen's forms and never dereferences it, so it can
    // be asked after the form has been freed.
    auto form_lives = [form]() {
      for (int i = 0; i < Screen->GetFormCount(); ++i)
        if (Screen->GetForm(i) == form) return true;
      return false;
    };
    int exits = 0;
    edit->SetOnExit([&, manager, form](TObject*) {
      ++exits;
      if (on_exit == OnExit::FreesTheManager)
        manager->Free();
      else
        form->Free();
    });
    auto* toolbar = static_cast<TqxBarControl*>(bar->GetControl());
    const TRect part = edit->GetLink(0)->GetControl()->GetParts()[0];
    // PartPoint works on the fixture's toolbar, so the middle of the edit box is worked out here
    // for this round's own toolbar.
    const TPoint p =
        toolbar->ClientToScreen(TPoint((part.Left + part.Right) / 2, (part.Top + part.Bottom) / 2));
    Click(POINT{p.X, p.Y});
    ASSERT_TRUE(static_cast<TqxBarWinControl*>(edit->GetLink(0)->GetControl())->GetFocused());
    Keys({VK_TAB});
    EXPECT_EQ(exits, 1);
    if (on_exit == OnExit::FreesTheManager) {
      ASSERT_TRUE(form_lives());
      // Where the focus goes is left open. It may be nowhere, but it must not be on a window that
      // has been destroyed.
      EXPECT_TRUE(GetFocus() == nullptr || IsWindow(GetFocus()));
      form->Free();
    } else {
      EXPECT_FALSE(form_lives());
    }
    Pump();
  }
}

// F4 in a combo whose OnDropDown frees the combo, or makes the toolbar remake its controls: the
// list opens for no control that is gone, and the toolbar goes on working.
TEST_F(BarEditControlTest, ACombosOnDropDownThatFreesItOrRemakesTheToolbarOpensNoList) {
  enum class OnDropDown { FreesTheCombo, HidesTheEdit };
  // The round that hides the edit leaves both items alive and can be undone. The one that frees
  // the combo cannot, so it comes last.
  for (OnDropDown on_drop_down : {OnDropDown::HidesTheEdit, OnDropDown::FreesTheCombo}) {
    SCOPED_TRACE(on_drop_down == OnDropDown::FreesTheCombo ? "frees the combo" : "hides the edit");
    TqxBarCombo* combo = Combo;
    int drop_downs = 0;
    combo->SetOnDropDown([&, combo](TObject*) {
      ++drop_downs;
      if (on_drop_down == OnDropDown::HidesTheEdit)
        Edit->SetVisible(ivNever);
      else
        combo->Free();
    });
    FocusCombo();
    ASSERT_TRUE(ComboControl()->GetFocused());
    // Both handlers make the focused control go while the key is still being handled, and the link
    // shows afterwards that it really went.
    TkxObjectLink* old_control = kxNewObjectLink(ComboControl());
    Keys({VK_F4});
    EXPECT_EQ(drop_downs, 1);
    EXPECT_EQ(old_control->Ref, nullptr) << "the control went";
    kxFreeObjectLink(old_control);
    if (on_drop_down == OnDropDown::HidesTheEdit) {
      EXPECT_FALSE(Shown(ListWindow())) << "no list for a control that is gone";
      EXPECT_FALSE(ComboControl()->GetDroppedDown());
      combo->SetOnDropDown(TNotifyEvent());
      // The edit is shown again because the click at the end of this round needs it, and so does
      // the next round.
      Edit->SetVisible(ivAlways);
      Pump();
    } else {
      // The freed combo's pointer is only looked up here, never followed. One link is left on the
      // bar, the edit's.
      EXPECT_EQ(Manager->IndexOfItem(combo), -1);
      EXPECT_EQ(Bar->GetItemLinks()->GetCount(), 1);
    }
    // The toolbar still takes a click into its edit.
    FocusEdit();
    EXPECT_TRUE(EditControl()->GetFocused());
    Keys({VK_ESCAPE});
    EXPECT_EQ(GetFocus(), Sink->GetHandle());
  }
}

// A click into the edit whose OnEnter frees the edit, or hides it (the toolbar remakes its controls),
// ends the press there: the control that went is left alone, and the toolbar still takes a click
// into its combo.
TEST_F(BarEditControlTest, AClickIntoAnEditWhoseOnEnterFreesOrHidesItStopsThere) {
  // Hiding comes first because it can be undone; after the round that frees the edit there is none
  // left to click.
  for (bool frees : {false, true}) {
    SCOPED_TRACE(frees ? "frees the edit" : "hides the edit");
    TqxBarEdit* edit = Edit;
    int enters = 0;
    edit->SetOnEnter([&, edit](TObject*) {
      ++enters;
      if (frees)
        edit->Free();
      else
        edit->SetVisible(ivNever);
    });
    TkxObjectLink* old_control = kxNewObjectLink(EditControl());
    FocusEdit();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(old_control->Ref, nullptr) << "the control went";
    kxFreeObjectLink(old_control);
    // The press began on a control that is gone by now, so no window may be left holding the
    // mouse.
    EXPECT_EQ(GetCapture(), nullptr);
    if (frees) {
      EXPECT_EQ(Manager->IndexOfItem(edit), -1);
    } else {
      // A hidden item keeps its link, but the link has no control to show it.
      EXPECT_EQ(edit->GetLink(0)->GetControl(), nullptr);
      edit->SetOnEnter(TNotifyEvent());
    }
    FocusCombo();
    EXPECT_TRUE(ComboControl()->GetFocused());
    Keys({VK_ESCAPE});
    EXPECT_EQ(GetFocus(), Sink->GetHandle());
    if (!frees) {
      edit->SetVisible(ivAlways);
      Pump();
    }
  }
}

// A focused combo or edit whose handler frees it ends the key, wheel turn or click that raised the
// handler there: a list opened by Alt+Down or closed by Alt+Up, a character typed, an entry browsed
// by an arrow or the wheel, a text committed by Enter, by Tab or by a click elsewhere.
TEST_F(BarEditControlTest, AFocusedComboFreedByItsHandlerEndsTheKeyThatRaisedIt) {
  // How is the input that is sent, and Event is the handler that frees the item in answer to it.
  // They are separate because one event can be raised in several ways: Change comes from Enter,
  // Tab and a click elsewhere.
  enum class Act { AltDown, AltUp, Typing, Down, Wheel, Enter, Tab, ClickElsewhere };
  enum class Raises { DropDown, CloseUp, CurChange, Change };
  struct Case {
    const char* Name;
    bool OnCombo;
    Raises Event;
    Act How;
  };
  const Case cases[] = {
      {"combo: Alt+Down opens the list", true, Raises::DropDown, Act::AltDown},
      {"combo: Alt+Up closes the list", true, Raises::CloseUp, Act::AltUp},
      {"combo: a character typed", true, Raises::CurChange, Act::Typing},
      {"combo: Down browses", true, Raises::CurChange, Act::Down},
      {"combo: the wheel browses", true, Raises::CurChange, Act::Wheel},
      {"combo: Enter commits", true, Raises::Change, Act::Enter},
      {"combo: Tab commits", true, Raises::Change, Act::Tab},
      {"combo: a click elsewhere commits", true, Raises::Change, Act::ClickElsewhere},
      {"edit: Enter commits", false, Raises::Change, Act::Enter},
      {"edit: Tab commits", false, Raises::Change, Act::Tab},
      {"edit: a click elsewhere commits", false, Raises::Change, Act::ClickElsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The case before may have freed the combo. It is rebuilt as in SetUp, at the end of the bar
    // and with entry 0 chosen, so each case starts from the same toolbar.
    if (Combo == nullptr) {
      Combo = static_cast<TqxBarCombo*>(Manager->AddItem(TqxBarCombo::StaticClass()));
      for (const char16_t* entry : {u"Apple", u"Banana", u"Cherry"}) Combo->GetItems()->Add(entry);
      Combo->SetItemIndex(0);
      Bar->GetItemLinks()->Add(Combo);
      Pump();
    }
    if (Edit == nullptr) {
      Edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
      Edit->SetText(u"first");
      // The edit goes back to the front, before the combo, so the bar has the same order as after
      // SetUp.
      Bar->GetItemLinks()->Insert(0)->SetItem(Edit);
      Pump();
    }
    TqxBarWindowItem* item = c.OnCombo ? static_cast<TqxBarWindowItem*>(Combo) : Edit;
    int calls = 0;
    const TNotifyEvent frees([&, item](TObject*) {
      ++calls;
      item->Free();
    });
    if (c.OnCombo)
      FocusCombo();
    else
      FocusEdit();
    ASSERT_TRUE(c.OnCombo ? ComboControl()->GetFocused() : EditControl()->GetFocused());
    // The list has to be open before Alt+Up can close it. It is opened before the handler is
    // attached, so only the key under test can raise the event.
    if (c.How == Act::AltUp) {
      Keys({VK_MENU, VK_DOWN});
      ASSERT_TRUE(Shown(ListWindow()));
    }
    // Leaving raises Change only if there is something new to store, so a character is typed
    // first.
    if (c.Event == Raises::Change) Type(u"x");
    // The handler goes on last, after the focusing and the preparations, so that the count of 1
    // below belongs to the input under test.
    switch (c.Event) {
    case Raises::DropDown:
      Combo->SetOnDropDown(frees);
      break;
    case Raises::CloseUp:
      Combo->SetOnCloseUp(frees);
      break;
    case Raises::CurChange:
      Combo->SetOnCurChange(frees);
      break;
    case Raises::Change:
      item->SetOnChange(frees);
      break;
    }
    switch (c.How) {
    case Act::AltDown:
      Keys({VK_MENU, VK_DOWN});
      break;
    case Act::AltUp:
      Keys({VK_MENU, VK_UP});
      break;
    case Act::Typing:
      Type(u"x");
      break;
    case Act::Down:
      Keys({VK_DOWN});
      break;
    case Act::Wheel:
      kx::win::InjectMouseWheel(-WHEEL_DELTA);
      Pump();
      break;
    case Act::Enter:
      Keys({VK_RETURN});
      break;
    case Act::Tab:
      Keys({VK_TAB});
      break;
    case Act::ClickElsewhere:
      // Leaving by a click keeps the text only where the manager says so.
      Manager->SetAlwaysSaveText(true);
      Click(CenterOf(Sink));
      // Switched off again, so the cases that follow run without it.
      Manager->SetAlwaysSaveText(false);
      break;
    }
    EXPECT_EQ(calls, 1);
    // An ASSERT, because setting the pointer to null below is right only once the item is really
    // gone.
    ASSERT_EQ(Manager->IndexOfItem(item), -1);
    if (c.OnCombo)
      Combo = nullptr;
    else
      Edit = nullptr;
    EXPECT_EQ(Bar->GetItemLinks()->GetCount(), 1);
    // The toolbar goes on: its other item takes a click and gives the focus back on Esc.
    if (c.OnCombo) {
      FocusEdit();
      EXPECT_TRUE(EditControl()->GetFocused());
    } else {
      FocusCombo();
      EXPECT_TRUE(ComboControl()->GetFocused());
    }
    Keys({VK_ESCAPE});
    EXPECT_EQ(GetFocus(), Sink->GetHandle());
  }
}

// A click on an entry of the open list whose OnCloseUp frees the combo, or makes the toolbar remake
// its controls: the list stops there, or goes on with what is left.
TEST_F(BarEditControlTest, AListClickWhoseCloseUpFreesTheComboOrRemakesTheToolbarStopsThere) {
  enum class OnCloseUp { FreesTheCombo, HidesTheEdit };
  for (OnCloseUp on_close_up : {OnCloseUp::HidesTheEdit, OnCloseUp::FreesTheCombo}) {
    SCOPED_TRACE(on_close_up == OnCloseUp::FreesTheCombo ? "frees the combo" : "hides the edit");
    TqxBarCombo* combo = Combo;
    // The first round leaves entry 2 chosen. Going back to 0 makes the click on entry 2 a change
    // again.
    combo->SetItemIndex(0);
    int close_ups = 0;
    combo->SetOnCloseUp([&, combo](TObject*) {
      // Acts on the first call only. Hiding the edit remakes the controls, which may raise the
      // event again, and the handler must not act twice.
      if (++close_ups > 1) return;
      if (on_close_up == OnCloseUp::HidesTheEdit)
        Edit->SetVisible(ivNever);
      else
        combo->Free();
    });
    Click(PartPoint(ComboControl(), 3));
    ASSERT_TRUE(Shown(ListWindow()));
    Click(ListItemPoint(2));
    EXPECT_GE(close_ups, 1);
    if (on_close_up == OnCloseUp::HidesTheEdit) {
      // The combo's item outlives its control here, so the choice has to reach it although the
      // control that opened the list is gone.
      EXPECT_EQ(combo->GetItemIndex(), 2) << "the choice is made known";
      EXPECT_FALSE(Shown(ListWindow()));
      combo->SetOnCloseUp(TNotifyEvent());
      Edit->SetVisible(ivAlways);
      Pump();
    } else {
      EXPECT_EQ(Manager->IndexOfItem(combo), -1);
      EXPECT_EQ(Bar->GetItemLinks()->GetCount(), 1);
    }
    FocusEdit();
    EXPECT_TRUE(EditControl()->GetFocused());
    Keys({VK_ESCAPE});
    EXPECT_EQ(GetFocus(), Sink->GetHandle());
  }
}

// An owner-drawn combo shows its chosen entry in its field through OnDrawItem, told that it draws
// the field; without an editor window the field follows the entry being browsed.
TEST_F(BarEditControlTest, AnOwnerDrawnCombosFieldShowsItsEntryThroughOnDrawItem) {
  struct Call {
    int Index;
    TOwnerDrawState State;
    bool Interior;
  };
  std::vector<Call> calls;
  Combo->SetOnDrawItem([&](TqxBarItem*, TCanvas* ACanvas, int AIndex, TRect ARect, TOwnerDrawState AState) {
    // InteriorIsDrawing is recorded while the handler runs, because it is true only during the
    // drawing of the field; afterwards the test finds it false.
    calls.push_back({AIndex, AState, Combo->GetInteriorIsDrawing()});
    // Entry 1 is painted lime and any other entry fuchsia, so one pixel of the field tells which
    // entry was drawn there.
    ACanvas->GetBrush()->SetColor(AIndex == 1 ? clLime : clFuchsia);
    ACanvas->FillRect(ARect);
  });
  // Empties the record, repaints the toolbar at once and returns the colour in the middle of the
  // combo's field, so calls then holds only what this repaint caused.
  auto field_colour = [&] {
    calls.clear();
    RedrawWindow(Toolbar()->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    const TRect field = ComboControl()->GetParts()[0];
    HDC dc = GetDC(Toolbar()->GetHandle());
    const COLORREF colour = GetPixel(dc, (field.Left + field.Right) / 2, (field.Top + field.Bottom) / 2);
    ReleaseDC(Toolbar()->GetHandle(), dc);
    return colour;
  };
  EXPECT_EQ(field_colour(), ColorToRGB(clFuchsia));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().Index, 0) << "ItemIndex";
  // odComboBoxEdit is how an owner-drawing handler tells the field from a row of the list.
  EXPECT_TRUE(calls.back().State.Contains(odComboBoxEdit));
  EXPECT_TRUE(calls.back().Interior);
  EXPECT_FALSE(Combo->GetInteriorIsDrawing());

  Combo->SetShowEditor(false);
  FocusCombo();
  ASSERT_TRUE(ComboControl()->GetFocused());
  Keys({VK_DOWN});
  EXPECT_EQ(Combo->GetItemIndex(), 0) << "browsing commits nothing";
  // ItemIndex is still 0, which would give fuchsia. Lime shows that the field follows the browsed
  // entry 1.
  EXPECT_EQ(field_colour(), ColorToRGB(clLime));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().Index, 1) << "the entry browsed in the focused link's control";
  Keys({VK_ESCAPE});
}

// A toolbar with a font of its own gives its edits its own edit font, not the manager's.
TEST_F(BarEditControlTest, AToolbarWithItsOwnFontGivesItsEditsItsOwnEditFont) {
  // The height is taken before the font changes, so the growth can be measured against it.
  const int height = Edit->GetLink(0)->GetItemRect().Height();
  Bar->GetFont()->SetSize(20);
  Pump();
  // Nothing but the font's size was set, and that alone must make the bar use its own font. The
  // checks below rest on this.
  ASSERT_TRUE(Bar->GetUseOwnFont());
  ASSERT_NE(Bar->GetEditFont()->GetHandle(), Manager->GetEditFont()->GetHandle());
  EXPECT_GT(Edit->GetLink(0)->GetItemRect().Height(), height) << "the edit box holds the bigger font";
  FocusEdit();
  ASSERT_TRUE(EditControl()->GetFocused());
  // The editor window itself is asked for its font, so this tests what was handed to the window
  // and not just what the bar reports.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(EditControl()->Handle(), WM_GETFONT, 0, 0)),
            Bar->GetEditFont()->GetHandle());
  Keys({VK_ESCAPE});
}

// While customizing, a press on an empty place of a toolbar makes the bar inactive.
TEST_F(BarEditControlTest, WhileCustomizingAPressOnAnEmptyPlaceOfAToolbarMakesItInactive) {
  // Stretching the bar over the whole row leaves empty room to the right of its items for the
  // second press.
  Bar->SetWholeRow(true);
  Manager->Customizing(true);
  Pump();
  const TPoint on_item = Toolbar()->ClientToScreen(Edit->GetLink(0)->GetItemRect().CenterPoint());
  // The bar is made active by a press on an item first; otherwise its being inactive at the end
  // would prove nothing.
  Click(POINT{on_item.X, on_item.Y});
  ASSERT_TRUE(Toolbar()->GetIsActive());
  const TRect client = Toolbar()->GetClientRect();
  // More than 20 pixels are asked for, so the point 10 pixels in from the right edge is clear of
  // the combo.
  ASSERT_GT(client.Right - Combo->GetLink(0)->GetItemRect().Right, 20) << "room right of the items";
  // The press on the bar itself starts moving it while customizing: the release comes with it.
  const TPoint empty = Toolbar()->ClientToScreen(TPoint(client.Right - 10, client.Height() / 2));
  kx::win::InjectClick(POINT{empty.X, empty.Y});
  Pump();
  EXPECT_FALSE(Toolbar()->GetIsActive());
  EXPECT_EQ(Toolbar()->GetSelectedControl(), nullptr);
  Manager->Customizing(false);
  Pump();
}

} // namespace
