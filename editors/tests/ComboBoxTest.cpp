// The combo box: typing in the three list styles, stepping by key, OnClick, text and current item,
// the list in the pop-up (rows, width, whole-row resizing, hot tracking, choosing by a click) and
// the owner-drawn face of a fixed list.

#include <functional>
#include <string>
#include <vector>

#include "controls/kxControlsRoutines.h"
#include "editors/kxComboBox.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/IntText.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// Gives each test a shown form with a combo box and a plain text edit. The edit holds the focus at
// the start, so a test decides for itself when the combo is entered, and leaving the combo is a
// matter of focusing Other. Input helpers end with Pump, so their effect can be read at once.
class ComboBoxTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 500, 300);
    Combo = NewObject<TkxComboBox>(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 200, 24);
    Other = NewObject<TkxTextEdit>(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 200, 200, 24);
    Combo->SetOnClick([this](TObject*) { ++Clicks; });
    Form->Show();
    Pump();
    Other->SetFocus();
    Pump();
  }
  // The update bracket makes the whole exchange one change for the combo, which matters for the
  // test with over ten thousand items.
  void SetItems(std::vector<String> AItems) {
    TStrings* items = Combo->GetProperties()->GetItems();
    items->BeginUpdate();
    items->Clear();
    for (const String& item : AItems) items->Add(item);
    items->EndUpdate();
  }
  // The text names the index, so a wrong item shows in the text as well: a count of 3 gives item0,
  // item1 and item2.
  void SetNumberedItems(int ACount) {
    std::vector<String> items;
    for (int i = 0; i < ACount; ++i) items.push_back(u"item" + IntToStr(i));
    SetItems(items);
  }
  void Focus() {
    Combo->SetFocus();
    Pump();
  }
  // The modifier goes down first and comes up last, so the key arrives while it is held; zero
  // means no modifier. All events are queued before the one Pump.
  void Press(UINT AKey, UINT AModifier = 0) {
    if (AModifier) kx::win::InjectKey(AModifier, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (AModifier) kx::win::InjectKey(AModifier, false);
    Pump();
  }
  void ClickOn(TControl* AControl) {
    kx::win::InjectClick(At(AControl, 20, 12));
    Pump();
  }
  void Type(const String& AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  // Joins the text and its selected part, so a completion can be checked in one string:
  // "Apple/pple" means that "a" was typed and the rest was filled in and selected.
  std::string Shown() { return utf8(Combo->GetText()) + "/" + utf8(Combo->GetSelText()); }
  // Gives null when the lookup data is of another kind. The list comes into being with the first
  // drop-down, so RowHeight, which uses the result unchecked, belongs after DropDown.
  TkxCustomEditListBox* List() const {
    auto* lookup = dynamic_cast<TkxCustomTextEditLookupData*>(Combo->GetILookupData());
    return lookup ? lookup->GetList() : nullptr;
  }
  int RowHeight() const { return List()->GetItemHeight(0); }
  void DropDown() {
    Combo->SetDroppedDown(true);
    Pump();
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // line.
    ASSERT_TRUE(Combo->GetDroppedDown());
  }

  TForm* Form = nullptr;
  TkxComboBox* Combo = nullptr;
  TkxTextEdit* Other = nullptr;
  int Clicks = 0;
};

TEST_F(ComboBoxTest, TypingSearchesOrCompletesByListStyle) {
  struct Step {
    const char16_t* typed; // u"\b" for Backspace
    const char* shown;
    int index;
  };
  struct Case {
    TkxEditDropDownListStyle style;
    std::vector<String> items;
    std::vector<Step> steps;
  };
  // In the fixed list "apr" finds Apricot, "x" matches nothing and is dropped, and Backspace
  // shortens the search to "ap", whose first match is Apple again. A second "b" would search for
  // "bb", so Banana stays. The edit list completes "4" to 44100, the first of two matches, and
  // keeps an unmatched "9" as free text with index -1, where both fixed styles refuse such a key.
  const Case cases[] = {
      {lsFixedList,
       {u"Apple", u"Apricot", u"Banana"},
       {{u"a", "Apple/pple", 0},
        {u"p", "Apple/ple", 0},
        {u"r", "Apricot/icot", 1},
        {u"x", "Apricot/icot", 1},
        {u"\b", "Apple/ple", 0}}},
      {lsFixedList,
       {u"Apple", u"Apricot", u"Banana"},
       {{u"b", "Banana/anana", 2}, {u"b", "Banana/anana", 2}}},
      {lsEditFixedList,
       {u"Apple", u"Apricot", u"Banana"},
       {{u"b", "Banana/anana", 2}, {u"q", "Banana/anana", 2}}},
      {lsEditList, {u"22050", u"44100", u"48000"}, {{u"4", "44100/4100", 1}}},
      {lsEditList, {u"22050", u"44100", u"48000"}, {{u"9", "9/", -1}}},
  };
  for (const Case& c : cases) {
    Combo->GetProperties()->SetDropDownListStyle(c.style);
    // Opening on a key press is switched off, so the steps test the text alone.
    Combo->GetProperties()->SetImmediateDropDownWhenKeyPressed(false);
    SetItems(c.items);
    Combo->SetItemIndex(-1);
    Focus();
    for (const Step& step : c.steps) {
      if (step.typed[0] == u'\b')
        Press(VK_BACK);
      else
        Type(step.typed);
      EXPECT_EQ(Shown(), step.shown) << int(c.style) << " after " << utf8(step.typed);
      EXPECT_EQ(Combo->GetItemIndex(), step.index) << int(c.style) << " after " << utf8(step.typed);
    }
    // Leaving the combo ends this case's typing before the next one changes style and items.
    Other->SetFocus();
    Pump();
  }
}

TEST_F(ComboBoxTest, KeysStepThroughTheItemsWithoutWrapping) {
  SetNumberedItems(20);
  Combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  Focus();
  struct Step {
    int from;
    UINT key;
    UINT modifier;
    int expected;
  };
  // A page is eight items: from -1 it leads to 7, and from 15 it would lead to 23 but stops at the
  // last item, 19. Without a current item, Down picks the first one while Up and Page Up leave -1.
  // With Ctrl the page keys go to the ends, as Home and End do without it.
  const Step steps[] = {
      {-1, VK_NEXT, 0, 7},  {15, VK_NEXT, 0, 19}, {3, VK_PRIOR, 0, 0},          {-1, VK_PRIOR, 0, -1},
      {19, VK_DOWN, 0, 19}, {-1, VK_DOWN, 0, 0},  {-1, VK_UP, 0, -1},           {0, VK_UP, 0, 0},
      {5, VK_HOME, 0, 0},   {5, VK_END, 0, 19},   {5, VK_NEXT, VK_CONTROL, 19}, {5, VK_PRIOR, VK_CONTROL, 0},
  };
  for (const Step& s : steps) {
    Combo->SetItemIndex(s.from);
    Press(s.key, s.modifier);
    EXPECT_EQ(Combo->GetItemIndex(), s.expected) << "from " << s.from << " key " << s.key;
    // The text has to follow the index, down to an empty text for -1.
    EXPECT_EQ(Combo->GetText(), s.expected < 0 ? String() : u"item" + IntToStr(s.expected));
  }

  // Open, only the highlight moves; Enter takes it.
  Combo->SetItemIndex(4);
  DropDown();
  Press(VK_DOWN);
  Press(VK_DOWN);
  // GetSelectedItem is the row highlighted in the list and GetItemIndex the value: two steps down
  // from 4 highlight 6 while the value is still 4.
  EXPECT_EQ(Combo->GetSelectedItem(), 6);
  EXPECT_EQ(Combo->GetItemIndex(), 4);
  Press(VK_RETURN);
  EXPECT_FALSE(Combo->GetDroppedDown());
  EXPECT_EQ(Combo->GetItemIndex(), 6);
  EXPECT_EQ(Combo->GetText(), u"item6");
}

// A cell's value written while the in-place editor waits finds its item when the editor starts.
TEST_F(ComboBoxTest, AnInPlaceActivationFindsTheItemOfItsText) {
  auto* inplace = static_cast<TkxComboBox*>(kxCreateInplaceEdit(TkxComboBox::StaticClass(), Form));
  inplace->SetParent(Form);
  inplace->SetBounds(10, 60, 200, 22);
  for (const char16_t* item : {u"22050", u"44100", u"48000"}) inplace->GetProperties()->GetItems()->Add(item);
  Pump();
  inplace->SetText(u"44100");
  // The editor has not looked the text up yet, so text and index disagree until Activate finds
  // 44100 at index 1.
  EXPECT_EQ(inplace->GetItemIndex(), -1) << "text by code on a free-text list waiting unfocused";
  TkxCustomEditData* data = nullptr;
  inplace->Activate(data, true);
  Pump();
  EXPECT_EQ(inplace->GetItemIndex(), 1);
  inplace->Deactivate();
  // The pointer passed to Activate is released by the test itself, once the editor has been
  // deactivated.
  TObject::Free(data);
}

TEST_F(ComboBoxTest, TheWheelStepsAndARevertableDoubleClickWrapsToTheFirstItem) {
  SetItems({u"Left", u"Right"});
  Combo->SetItemIndex(0);
  Focus();
  const POINT inside = At(Combo, 20, 12);
  kx::win::InjectMouseMove(inside);
  // -120 is one wheel notch towards the user and moves one item down. Pointer and focus are both
  // on the combo by now.
  kx::win::InjectMouseWheel(-120);
  Pump();
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  kx::win::InjectMouseWheel(-120);
  Pump();
  EXPECT_EQ(Combo->GetItemIndex(), 1) << "no wrap-around";
  // Two clicks on the same point with no Pump in between act as a double click. It does nothing
  // until Revertable is set; then it goes from the last item, 1, round to 0, which the wheel
  // refuses to do.
  kx::win::InjectClick(inside);
  kx::win::InjectClick(inside);
  Pump();
  EXPECT_EQ(Combo->GetItemIndex(), 1) << "not Revertable";
  Combo->GetProperties()->SetRevertable(true);
  // Earlier steps have already raised the counter, so the check compares with its value just
  // before the double click.
  const int clicks = Clicks;
  kx::win::InjectClick(inside);
  kx::win::InjectClick(inside);
  Pump();
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  EXPECT_EQ(Combo->GetText(), u"Left");
  EXPECT_EQ(Clicks, clicks) << "the double click changes the item without OnClick";
}

TEST_F(ComboBoxTest, OnClickFiresForANewItemButNotForAClick) {
  SetItems({u"22050", u"44100", u"48000"});
  EXPECT_EQ(Combo->GetSelectedItem(), -1) << "no list before the first drop-down";
  // Choosing an item by code counts as a click if the index changes; writing 2 again does not.
  Combo->SetItemIndex(2);
  EXPECT_EQ(Combo->GetText(), u"48000");
  EXPECT_EQ(Clicks, 1);
  Combo->SetItemIndex(2);
  EXPECT_EQ(Clicks, 1);
  kx::win::InjectClick(At(Combo, 20, 12));
  Pump();
  kx::win::InjectClick(At(Combo, 20, 12));
  Pump();
  EXPECT_EQ(Clicks, 1) << "a click on the editor is no OnClick";
  // The key moves from item 2 to item 1, a new item, so it counts where the two mouse clicks did
  // not.
  Press(VK_UP);
  EXPECT_EQ(Clicks, 2);
}

// Text written by code: an unfocused free list keeps its item, a fixed list follows the text,
// and a properties change brings every style in line.
TEST_F(ComboBoxTest, TextWrittenByCodeAndTheCurrentItem) {
  SetItems({u"Left", u"Right"});
  Combo->SetItemIndex(1);
  // The combo is unfocused here, as the fixture left it, so the index stays on Right although the
  // text now says Left. Changed then looks the text up and moves the index to 0.
  Combo->SetText(u"Left");
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  Combo->GetProperties()->Changed();
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  Combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  Combo->SetText(u"Right");
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  // A fixed list refuses a text that is none of its items and goes back to the one it had, so
  // index and text cannot part.
  Combo->SetText(u"Up");
  EXPECT_EQ(Combo->GetText(), u"Right") << "a fixed list holds only its items' texts";
  EXPECT_EQ(Combo->GetItemIndex(), 1);
}

TEST_F(ComboBoxTest, TheListShowsDropDownRowsRowsAsWideAsTheWidestItem) {
  TSize bars;
  kxSystemScrollBarSize(bars);
  // A font of its own: the list takes it from its first drop-down on.
  Form->GetFont()->SetSize(16);
  // Three items give three rows and no scroll bar; nine exceed the limit of eight rows, so the
  // ninth needs the bar.
  struct Case {
    int count;
    int rows;
    bool bar;
  };
  for (const Case& c : {Case{3, 3, false}, Case{9, 8, true}}) {
    SetNumberedItems(c.count);
    // The wide item is added at the end and the first one deleted, so the count stays as the case
    // gives it. With nine items the widest one lies below the eight visible rows, which shows that
    // the width is taken from all items and not just from those in view.
    Combo->GetProperties()->GetItems()->Add(
        u"the widest item of all, by far, which is wider than the editor");
    Combo->GetProperties()->GetItems()->Delete(0);
    DropDown();
    TkxCustomEditListBox* list = List();
    EXPECT_EQ(list->ItemRect(0).Height(), RowHeight()) << "the rows are drawn as high as they are measured";
    const int widest = list->GetItemWidth(c.count - 1);
    const TSize preferred = Combo->GetILookupData()->GetVisualAreaPreferredSize(0, 0);
    // The bar's width is added on top of the item, so that it does not cover the widest text.
    EXPECT_EQ(preferred.cx, widest + 4 + (c.bar ? bars.cx : 0)) << c.count;
    EXPECT_EQ(preferred.cy, c.rows * RowHeight()) << c.count;
    EXPECT_EQ(list->GetClientHeight(), c.rows * RowHeight()) << c.count;
    EXPECT_GE(list->GetWidth(), widest + 4) << "the pop-up widens to its widest item";
    // The bar object may be absent when it is not needed, so it is tested before its visibility is
    // read.
    EXPECT_EQ(list->VScrollBar() && list->VScrollBar()->GetVisible(), c.bar) << c.count;
    Combo->SetDroppedDown(false);
    Pump();
  }
  SetNumberedItems(2);
  DropDown();
  // Two short items would fit a much narrower window, but the pop-up keeps the combo's 200 pixels.
  EXPECT_EQ(Combo->GetPopupWindow()->GetWidth(), Combo->GetWidth()) << "never narrower than the editor";
}

TEST_F(ComboBoxTest, RowHeightsComeFromTheFontItemHeightOrTheMeasureHandler) {
  SetNumberedItems(4);
  DropDown();
  EXPECT_EQ(List()->GetStyle(), lbOwnerDrawFixed);
  // The row height given by the font is measured and then used as the base, so the test holds for
  // fonts of any size.
  const int fontRow = List()->ItemRect(0).Height();
  Combo->SetDroppedDown(false);
  Combo->GetProperties()->SetItemHeight(fontRow + 5);
  DropDown();
  EXPECT_EQ(List()->ItemRect(1).Height(), fontRow + 5);
  Combo->SetDroppedDown(false);
  // Zero hands the height back to the font, so the fixed height cannot hide the effect of the
  // handler set next.
  Combo->GetProperties()->SetItemHeight(0);
  Combo->GetProperties()->SetOnMeasureItem(
      [](TkxCustomComboBox*, int AIndex, TkxCanvas*, int& AHeight) { AHeight = 20 + AIndex * 2; });
  DropDown();
  EXPECT_EQ(List()->GetStyle(), lbOwnerDrawVariable);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(List()->ItemRect(i).Height(), 20 + i * 2) << i;
  // Each row has a height of its own, so the list must add them up: 20 + 22 + 24 + 26 = 92. Four
  // times one row would give another result.
  EXPECT_EQ(List()->GetClientHeight(), 20 + 22 + 24 + 26);
}

// A drag from the button that reaches the open list's scroll bar is over the list already: the list
// takes the mouse and highlights the row at the pointer's height, and a release there chooses nothing.
TEST_F(ComboBoxTest, ADragFromTheButtonOntoTheListsScrollBarHandsTheMouseToTheList) {
  SetNumberedItems(30);
  Combo->SetItemIndex(0);
  Focus();
  // Six pixels from the right edge is on the drop-down button. The mouse button goes down here and
  // stays down until the release at the end.
  kx::win::InjectMouseMove(At(Combo, Combo->GetWidth() - 6, 12));
  kx::win::InjectMouseButton(0x01, true);
  Pump();
  ASSERT_TRUE(Combo->GetDroppedDown());
  TkxCustomEditListBox* list = List();
  ASSERT_LT(list->GetClientWidth(), list->GetWidth()) << "a scroll bar shows";
  const int row = RowHeight();
  // The client width leaves out the scroll bar, so three pixels past it is on the bar. The height
  // is the middle of row 3.
  const TPoint bar = list->ClientToScreen({list->GetClientWidth() + 3, row * 3 + row / 2});
  kx::win::InjectMouseMove(bar);
  Pump();
  // The second position differs by a pixel because a pointer that has not moved changes no
  // highlight.
  kx::win::InjectMouseMove({bar.X, bar.Y + 1});
  Pump();
  // The button's press gave the mouse to the combo; the capture must now be the list's, or the
  // list would not get the release.
  EXPECT_EQ(GetCapture(), list->GetHandle());
  EXPECT_EQ(Combo->GetSelectedItem(), 3);
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  EXPECT_TRUE(Combo->GetDroppedDown());
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  EXPECT_EQ(Combo->GetText(), u"item0");
}

TEST_F(ComboBoxTest, ResizingGivesWholeRowsOnly) {
  SetNumberedItems(12);
  DropDown();
  IkxTextEditLookupData* lookup = Combo->GetILookupData();
  const int row = RowHeight();
  const int width = List()->GetWidth();
  // The height of eight rows, which is what twelve items open with, serves as the size from which
  // growing and shrinking are told apart.
  const int height = List()->GetHeight(8, 0);
  struct Case {
    int asked;
    int expected;
  };
  // With rows of 13 pixels the list is 104 high. Asking for 110 gives 104 and 117 stays. Asking
  // for 98 gives 104, and 90 gives 91, which is seven rows. A request for 1300 ends at the twelve
  // rows there are, 156.
  const Case cases[] = {
      {height + row / 2, height},                              // growing rounds down
      {height + row, height + row},                            // an exact fit stays
      {height - row / 2, height},                              // shrinking rounds up
      {height - row - 1, height - row}, {row * 100, row * 12}, // never taller than all the rows
  };
  for (const Case& c : cases) {
    // The size goes in as the wish and comes back as what is granted, so each case starts with a
    // new one.
    TSize size{width, c.asked};
    EXPECT_TRUE(lookup->CanResizeVisualArea(size, 0, 0));
    EXPECT_EQ(size.cy, c.expected) << c.asked;
  }
  TSize unlimited{width, row * 5 + 3};
  // The second argument is the room available. Five rows and a bit are asked for, but there is
  // space for four.
  lookup->CanResizeVisualArea(unlimited, row * 4, 0);
  EXPECT_EQ(unlimited.cy, row * 4) << "the room limits the rows";

  Combo->SetDroppedDown(false);
  Pump();
  SetItems({});
  TSize empty{width, 50};
  lookup->CanResizeVisualArea(empty, 0, 0);
  EXPECT_EQ(empty.cy, 0) << "no items, no rows";
}

TEST_F(ComboBoxTest, ASizeableListResizedByTheOperatorKeepsWholeRows) {
  SetNumberedItems(12);
  Combo->GetProperties()->SetDropDownSizeable(true);
  DropDown();
  TkxCustomEditPopupWindow* popup = Combo->GetPopupWindow();
  ASSERT_TRUE(popup->GetSysPanelStyle()) << "a sizeable list has the band with the grip";
  const int row = RowHeight();
  // The band adds to the window's height, so the expectations are differences from the opening
  // height and not multiples of a row.
  const int before = popup->GetHeight();
  // Setting the bounds stands in for dragging the grip. With rows of 13 the window is asked to
  // grow by 19 and grows by 13; asked next for 6 less than the opening height, it returns to that
  // height.
  popup->SetBounds(popup->GetLeft(), popup->GetTop(), popup->GetWidth(), before + row + row / 2);
  Pump();
  EXPECT_EQ(popup->GetHeight(), before + row) << "growing rounds down";
  popup->SetBounds(popup->GetLeft(), popup->GetTop(), popup->GetWidth(), before - row / 2);
  Pump();
  EXPECT_EQ(popup->GetHeight(), before) << "shrinking rounds up";
}

TEST_F(ComboBoxTest, TheListTracksThePointerButAStillPointerKeepsAKeyStep) {
  SetNumberedItems(6);
  Combo->GetProperties()->SetDropDownAutoWidth(false);
  // The room is made larger than six rows need, so there is an empty area below the last row to
  // click on.
  Combo->GetProperties()->SetPopupHeight(300);
  Focus();
  DropDown();
  TkxCustomEditListBox* list = List();
  const int row = RowHeight();
  kx::win::InjectMouseMove(At(list, 20, row * 2 + row / 2));
  Pump();
  kx::win::InjectMouseMove(At(list, 21, row * 2 + row / 2));
  Pump();
  EXPECT_EQ(Combo->GetSelectedItem(), 2);
  Press(VK_DOWN);
  // The pointer is sent to the place where it already is. The key has moved the highlight from 2
  // to 3, and such a move must not pull it back.
  kx::win::InjectMouseMove(At(list, 21, row * 2 + row / 2));
  Pump();
  EXPECT_EQ(Combo->GetSelectedItem(), 3) << "the pointer did not move";

  // Released below the last row the list stays open; on a row it chooses that row.
  ASSERT_GT(list->GetClientHeight(), row * 7);
  // Six rows end at six times the row height, so this point is one row's height below them.
  kx::win::InjectClick(At(list, 20, row * 7));
  Pump();
  EXPECT_TRUE(Combo->GetDroppedDown());
  std::vector<TkxEditCloseUpReason> reasons;
  Combo->GetProperties()->SetOnClosePopup(
      [&](TControl*, TkxEditCloseUpReason AReason) { reasons.push_back(AReason); });
  kx::win::InjectClick(At(list, 20, row + row / 2));
  Pump();
  EXPECT_FALSE(Combo->GetDroppedDown());
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  // A click on a row closes the list with the same reason as Enter.
  EXPECT_EQ(reasons, std::vector<TkxEditCloseUpReason>{crEnter});
}

// Pressed on the button and dragged into the open list, the release over a row chooses it.
TEST_F(ComboBoxTest, ADragFromTheButtonIntoTheListChoosesTheRowItEndsOn) {
  SetNumberedItems(5);
  // This keeps the button drawn as pressed for as long as the list is open, which is checked below
  // before the release.
  Combo->GetProperties()->SetKeepArrowButtonPressedWhenDroppedDown(true);
  Focus();
  kx::win::InjectMouseMove(At(Combo, Combo->GetWidth() - 6, 12));
  kx::win::InjectMouseButton(0x01, true);
  Pump();
  ASSERT_TRUE(Combo->GetDroppedDown());
  TkxCustomEditListBox* list = List();
  const int row = RowHeight();
  // The mouse button is still down from the press on the drop-down button, so these moves are a
  // drag. Two positions make sure that the list sees real movement.
  kx::win::InjectMouseMove(At(list, 20, row * 3 + row / 2));
  Pump();
  kx::win::InjectMouseMove(At(list, 22, row * 3 + row / 2));
  Pump();
  EXPECT_EQ(Combo->GetSelectedItem(), 3);
  EXPECT_EQ(Combo->GetViewInfo()->ButtonsInfo[0]->Data.State, ebsPressed)
      << "kept down while the list is open";
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  EXPECT_FALSE(Combo->GetDroppedDown());
  EXPECT_EQ(Combo->GetItemIndex(), 3);
}

// A focused, closed fixed list shows its text as a selected item; open, it does not.
TEST_F(ComboBoxTest, AFocusedFixedListDrawsItsTextAsASelectedItem) {
  SetItems({u"Left", u"Right"});
  Combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  Combo->SetItemIndex(1);
  // The flag is read anew on each call, so it reflects the view as it is after the last change of
  // focus or list.
  auto bar = [&] { return static_cast<TkxCustomTextEditViewInfo*>(Combo->GetViewInfo())->DrawSelectionBar; };
  EXPECT_FALSE(bar());
  Focus();
  EXPECT_TRUE(bar());
  DropDown();
  EXPECT_FALSE(bar());
  Press(VK_ESCAPE);
  EXPECT_TRUE(bar());
}

TEST_F(ComboBoxTest, AFixedListOpensByAClickOnItsText) {
  SetItems({u"Left", u"Right"});
  Combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  // The combo is not focused yet: a single click both enters it and opens the list. In the edit
  // list style the same click opens nothing, since there the text can be edited.
  kx::win::InjectClick(At(Combo, 20, 12));
  Pump();
  EXPECT_TRUE(Combo->GetDroppedDown());
  Press(VK_ESCAPE);
  Combo->GetProperties()->SetDropDownListStyle(lsEditList);
  kx::win::InjectClick(At(Combo, 20, 12));
  Pump();
  EXPECT_FALSE(Combo->GetDroppedDown());
  SetItems({});
  Press(VK_F4);
  EXPECT_FALSE(Combo->GetDroppedDown()) << "no items, nothing to open";
}

TEST_F(ComboBoxTest, AnOwnerDrawnFixedListDrawsItsCurrentItemOnItsFace) {
  SetItems({u"Left", u"Right"});
  Combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  // Keeps index and state of every call. The list stays closed in this test, so the calls come
  // from the painting of the combo itself.
  std::vector<std::pair<int, TOwnerDrawState>> drawn;
  Combo->GetProperties()->SetOnDrawItem([&](TkxCustomComboBox*, TkxCanvas*, int AIndex, const TRect&,
                                            TOwnerDrawState AState) { drawn.emplace_back(AIndex, AState); });
  auto paint = [&] {
    drawn.clear();
    Combo->Invalidate();
    // Update paints at once instead of waiting for the queue, and the record is cleared before it,
    // so what is left belongs to this painting.
    Combo->Update();
    Pump();
  };
  paint();
  EXPECT_TRUE(drawn.empty()) << "no current item: the text is drawn the ordinary way";
  Combo->SetItemIndex(1);
  paint();
  ASSERT_FALSE(drawn.empty());
  // The last call is checked because one pass may draw the face more than once. odComboBoxEdit
  // tells the handler that it draws the face and not a row of the list; with the focus, selected
  // and focused are added.
  EXPECT_EQ(drawn.back(), std::make_pair(1, TOwnerDrawState{odComboBoxEdit}));
  Focus();
  paint();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), std::make_pair(1, TOwnerDrawState{odSelected, odFocused, odComboBoxEdit}));
}

// Closing the list by a key is the operator's act; a value written by code afterwards is not, so a
// read-only combo box still takes it.
TEST_F(ComboBoxTest, AValueWrittenByCodeAfterAKeyClosedTheListIsTaken) {
  SetItems({u"Left", u"Right"});
  // Read-only stops the operator from changing the value, but the list still opens, so closing it
  // by key can be tested.
  Combo->GetProperties()->SetReadOnly(true);
  Focus();
  for (const UINT key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key);
    kx::win::InjectClick(At(Combo, Combo->GetWidth() - 6, 12));
    Pump();
    ASSERT_TRUE(Combo->GetDroppedDown());
    Press(key);
    ASSERT_FALSE(Combo->GetDroppedDown());
    // Both ways of writing are tried after each key. They write different texts, so a refused
    // write would leave the earlier text and show.
    Combo->SetEditValue(Variant(u"Right"));
    EXPECT_EQ(Combo->GetText(), u"Right");
    Combo->SetText(u"Left");
    EXPECT_EQ(Combo->GetText(), u"Left");
  }
}

// The list takes no focus: opened by code it brings the focus into the combo's text, and opened by
// the operator on the focused combo it moves nothing.
TEST_F(ComboBoxTest, AListOpenedByCodeBringsTheFocusIntoTheText) {
  SetItems({u"Left", u"Right"});
  std::vector<std::string> events;
  Other->SetOnExit([&](TObject*) { events.push_back("other exit"); });
  Combo->SetOnEnter([&](TObject*) { events.push_back("combo enter"); });
  Combo->SetOnExit([&](TObject*) { events.push_back("combo exit"); });
  DropDown();
  // The focus goes to the control inside the combo that holds the text, not to the combo's own
  // window.
  EXPECT_EQ(GetFocus(), Combo->GetInnerControl()->GetHandle());
  // The order counts as well: the other edit is left before the combo is entered, and the combo
  // reports no exit when its list opens.
  EXPECT_EQ(events, (std::vector<std::string>{"other exit", "combo enter"}));
  Press(VK_ESCAPE);
  ASSERT_FALSE(Combo->GetDroppedDown());

  const std::function<void()> opens[] = {
      [&] { kx::win::InjectClick(At(Combo, Combo->GetWidth() - 6, 12)); },
      [&] { Press(VK_F4); },
  };
  for (const auto& open : opens) {
    events.clear();
    open();
    Pump();
    ASSERT_TRUE(Combo->GetDroppedDown());
    EXPECT_EQ(GetFocus(), Combo->GetInnerControl()->GetHandle());
    // The message is built only when the check fails, so front is never called on an empty list.
    EXPECT_TRUE(events.empty()) << events.front();
    Press(VK_ESCAPE);
  }

  // Opened by code on a form the operator is not using, it takes nothing from the one he is.
  Other->SetFocus();
  // The second form starts at 650, to the right of the first, which ends at 600. Showing it and
  // focusing its field makes it the active one.
  TForm* active = NewObject<TForm>(nullptr);
  active->SetBounds(650, 100, 200, 100);
  auto* field = NewObject<TkxTextEdit>(active);
  field->SetParent(active);
  active->Show();
  field->SetFocus();
  Pump();
  ASSERT_EQ(GetActiveWindow(), active->GetHandle());
  // Moving the focus between the forms has raised events of its own; they are dropped so that the
  // check sees those of the drop-down.
  events.clear();
  DropDown();
  EXPECT_EQ(GetActiveWindow(), active->GetHandle());
  EXPECT_EQ(GetFocus(), field->GetInnerControl()->GetHandle());
  EXPECT_TRUE(events.empty()) << events.front();
  Combo->SetDroppedDown(false);
  active->Free();
}

// How the operator closes the list decides whether the row highlighted in it is taken, and with
// ImmediatePost whether it is posted before the list is gone.
TEST_F(ComboBoxTest, TheWayTheListIsClosedDecidesWhatIsTakenAndPosted) {
  SetItems({u"Apple", u"Banana", u"Cherry"});
  TkxComboBoxProperties* properties = Combo->GetProperties();
  std::vector<std::string> log;
  // The three handlers write to one log, so the order of posting and closing can be compared as
  // well as whether each took place.
  properties->SetOnClosePopup(
      [&](TControl*, TkxEditCloseUpReason AReason) { log.push_back("close " + std::to_string(AReason)); });
  properties->SetOnCloseUp(TNotifyEvent([&](TObject*) { log.push_back("closeup"); }));
  properties->SetOnValidate([&](TObject*, Variant&, String&, bool&) { log.push_back("post"); });
  // "taken" says whether the highlighted row becomes the value and "reason" what the handler is
  // told. The two are separate: Alt+Up takes the row with crClose, while Esc gives crCancel and
  // takes nothing.
  struct Case {
    const char* name;
    bool postOnTab;
    std::function<void()> close;
    TkxEditCloseUpReason reason;
    bool taken;
    bool leaves; // the focus leaves the combo
  };
  // Tab appears twice because PostPopupValueOnTab decides its meaning. With it the row is taken
  // with crTab; without it Tab just leaves the combo, which closes the list like a click
  // elsewhere.
  const Case cases[] = {
      {"Enter", false, [&] { Press(VK_RETURN); }, crEnter, true, false},
      {"Alt+Up", false, [&] { Press(VK_UP, VK_MENU); }, crClose, true, false},
      {"Tab posting", true, [&] { Press(VK_TAB); }, crTab, true, true},
      {"Esc", false, [&] { Press(VK_ESCAPE); }, crCancel, false, false},
      {"Tab", false, [&] { Press(VK_TAB); }, crUnknown, false, true},
      {"a click elsewhere", false, [&] { ClickOn(Other); }, crUnknown, false, true},
  };
  for (bool immediate : {false, true}) {
    properties->SetImmediatePost(immediate);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (immediate ? " posting at once" : ""));
      properties->SetPostPopupValueOnTab(c.postOnTab);
      // Back to Apple before each run. This may count as a click, and focusing may log something,
      // so both records are cleared afterwards.
      Combo->SetItemIndex(0);
      Focus();
      Clicks = 0;
      log.clear();
      // The list opens with the highlight on Apple, and two steps down bring it to Cherry, index
      // 2.
      Press(VK_F4);
      ASSERT_TRUE(Combo->GetDroppedDown());
      Press(VK_DOWN);
      Press(VK_DOWN);
      EXPECT_EQ(Combo->GetText(), u"Apple") << "the highlight alone changes nothing";
      c.close();
      EXPECT_FALSE(Combo->GetDroppedDown());
      EXPECT_EQ(Combo->GetText(), c.taken ? u"Cherry" : u"Apple");
      EXPECT_EQ(Combo->GetItemIndex(), c.taken ? 2 : 0);
      EXPECT_EQ(Clicks, c.taken ? 1 : 0);
      // Enter with ImmediatePost logs post, close, closeup. Tab posting without it logs close,
      // closeup, post, as the focus leaves. Enter without it logs no post here, since the focus
      // stays.
      std::vector<std::string> expected{"close " + std::to_string(c.reason), "closeup"};
      // Without ImmediatePost a taken value is posted only as the focus leaves.
      if (c.taken && immediate) expected.insert(expected.begin(), "post");
      if (c.taken && !immediate && c.leaves) expected.push_back("post");
      EXPECT_EQ(log, expected);
      EXPECT_EQ(GetFocus() == Combo->GetInnerControl()->GetHandle(), !c.leaves);
    }
  }
}

// Pasting an item's text opens the list at that item, once the text is new and the list opens on
// typing.
TEST_F(ComboBoxTest, APasteByKeyOpensTheListAtThePastedItem) {
  SetItems({u"Apple", u"Banana", u"Cherry"});
  Focus();
  SetClipboardText(u"Cherry");
  // Letter keys have the code of their capital, so 'V' with Ctrl held is the paste key.
  Press('V', VK_CONTROL);
  EXPECT_EQ(Combo->GetText(), u"Cherry");
  ASSERT_TRUE(Combo->GetDroppedDown());
  EXPECT_EQ(List()->GetItemIndex(), 2);
  EXPECT_TRUE(Combo->GetFindSelection());
  // The pasted text matches an item that was not current, so the paste counts as one click like
  // any other new item.
  EXPECT_EQ(Clicks, 1);
  Press(VK_ESCAPE);
  ASSERT_FALSE(Combo->GetDroppedDown());

  // Selecting everything first makes the paste replace the text. Otherwise Cherry would be added
  // to Cherry and the text would be new.
  Press('A', VK_CONTROL);
  Press('V', VK_CONTROL);
  EXPECT_FALSE(Combo->GetDroppedDown()) << "the same text pasted changes nothing";

  Combo->GetProperties()->SetImmediateDropDownWhenKeyPressed(false);
  SetClipboardText(u"Apple");
  Press('A', VK_CONTROL);
  Press('V', VK_CONTROL);
  // With opening on typing switched off the paste still changes the text, so the setting affects
  // the list alone.
  EXPECT_EQ(Combo->GetText(), u"Apple");
  EXPECT_FALSE(Combo->GetDroppedDown());
}

// With the list open the wheel scrolls it, over the combo as over the list, and the value stays.
TEST_F(ComboBoxTest, TheWheelScrollsAnOpenListAndLeavesTheValue) {
  SetNumberedItems(30);
  Combo->SetItemIndex(0);
  Focus();
  Press(VK_F4);
  ASSERT_TRUE(Combo->GetDroppedDown());
  // Some rows must be out of view, or the wheel would have nothing to scroll.
  ASSERT_LT(List()->GetClientHeight() / RowHeight(), 30);
  for (TControl* over : {static_cast<TControl*>(Combo), static_cast<TControl*>(List())}) {
    // Read again for each control, since the list is still scrolled from the pass before.
    const int top = List()->GetTopIndex();
    kx::win::InjectMouseMove(At(over, 20, 10));
    kx::win::InjectMouseWheel(-120);
    Pump();
    EXPECT_GT(List()->GetTopIndex(), top) << utf8(over->ClassName());
  }
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  EXPECT_EQ(Combo->GetText(), u"item0");
  EXPECT_TRUE(Combo->GetDroppedDown());
}

TEST_F(ComboBoxTest, ManyItemsAndAHugeItemNeitherCrashNorHang) {
  std::vector<String> items;
  for (int i = 0; i < 10000; ++i) items.push_back(u"item" + IntToStr(i));
  // One item of 100001 characters comes last, at index 10000, so it tests both the measuring of a
  // huge text and the reach of the last index.
  items.push_back(u"z" + String(100000, u'q'));
  SetItems(items);
  Focus();
  DropDown();
  const TRect popup = Combo->GetPopupWindow()->GetBoundsRect();
  // Such an item would ask for a far wider pop-up, so its width has to be limited; the number of
  // rows stays at eight.
  EXPECT_LE(popup.Width(), 1920);
  EXPECT_EQ(List()->GetClientHeight() / RowHeight(), 8);
  Press(VK_NEXT, VK_CONTROL);
  Press(VK_RETURN);
  EXPECT_EQ(Combo->GetItemIndex(), 10000);
  // The limit concerns the window alone: the chosen text arrives in full, one z and 100000 times
  // q.
  EXPECT_EQ(Combo->GetText().size(), 100001u);
}

} // namespace
