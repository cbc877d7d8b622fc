// The text editor's lookup items: the lookup data's current item, stepping and search, the edit
// list box, and typing that completes the text from the items.

#include <string>
#include <vector>

#include "editors/kxTextEdit.h"
#include "editors/kxTextEditLookupData.h"
#include "editors/tests/TestSupport.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntText.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

// Answers the editing style a test asks for.
class TLookupTestProperties : public TkxTextEditProperties {
  KX_CLASS(TLookupTestProperties, TkxTextEditProperties)
  using TkxTextEditProperties::TkxTextEditProperties;
  TkxEditEditingStyle EditingStyle() override { return Style; }
  // A plain field, so setting it tells the editor nothing; SetStyle follows it with Changed().
  TkxEditEditingStyle Style = esEdit;
};
KX_CLASS_INFO(TLookupTestProperties) {}

// A descendant that steps through its items by key and wheel, as the combo box does.
class TLookupTestEdit : public TkxTextEdit {
  KX_CLASS(TLookupTestEdit, TkxTextEdit)
  using TkxTextEdit::TkxTextEdit;
  // Makes the editor create its properties as TLookupTestProperties, which is what makes the cast
  // in TestProperties valid.
  TkxCustomEditPropertiesClass GetPropertiesClass() const override {
    return TLookupTestProperties::StaticClass();
  }
  TLookupTestProperties* TestProperties() const { return static_cast<TLookupTestProperties*>(GetProperties()); }
  // Off by default; a test that wants keys and wheel to step through the items turns it on.
  bool Scrolls = false;

protected:
  bool CanScrollLookupItems(bool) override { return Scrolls; }
};
KX_CLASS_INFO(TLookupTestEdit) {}

// Records the item deletions and scroll requests the list box sends itself.
class TRecordingEditListBox : public TkxCustomEditListBox {
  KX_CLASS(TRecordingEditListBox, TkxCustomEditListBox)
  using TkxCustomEditListBox::TkxCustomEditListBox;
  using TkxCustomEditListBox::DoMouseWheel;
  std::vector<std::pair<UINT, WPARAM>> Sent;

protected:
  void WndProc(TMessage& AMessage) override {
    // Noted before the inherited handling, so messages sent from within it come later in the list.
    if (AMessage.Msg == LB_DELETESTRING || AMessage.Msg == WM_VSCROLL) Sent.emplace_back(AMessage.Msg, AMessage.WParam);
    TkxCustomEditListBox::WndProc(AMessage);
  }
};
KX_CLASS_INFO(TRecordingEditListBox) {}

namespace {

class TextEditLookupTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    // The units and the display have to stand before the first form is created.
    EditorsOnScreenTest::SetUp();
    // The form has no owner; the base TearDown finds it through Screen and frees it, and Edit goes
    // with it.
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 500, 300);
    Edit = NewObject<TLookupTestEdit>(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 24);
    SetItems({u"Apple", u"Apricot", u"Banana"});
    // Counts from here on, so tests can compare Clicks with exact totals.
    Edit->SetOnClick([this](TObject*) { ++Clicks; });
    Form->Show();
    Pump();
  }
  void SetItems(std::initializer_list<const char16_t*> AItems) {
    TStrings* items = Edit->GetProperties()->GetLookupItems();
    items->Clear();
    for (const char16_t* item : AItems) items->Add(item);
  }
  // Changed() makes the editor take up the new style; without it the field would change unnoticed.
  void SetStyle(TkxEditEditingStyle AStyle) {
    Edit->TestProperties()->Style = AStyle;
    Edit->GetProperties()->Changed();
  }
  IkxTextEditLookupData* Lookup() const { return Edit->GetILookupData(); }
  int CurrentKey() const { return Lookup()->GetCurrentKey().AsInteger(); }
  void Focus() {
    Edit->SetFocus();
    Pump();
    ASSERT_TRUE(Edit->Focused());
  }
  void Type(const String& AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    Pump();
  }
  // Text and selection in one string: "apple/pple" means that "a" was typed and the rest was
  // completed and selected.
  std::string Shown() { return utf8(Edit->GetText()) + "/" + utf8(Edit->GetSelText()); }

  TForm* Form = nullptr;
  TLookupTestEdit* Edit = nullptr;
  int Clicks = 0;
};

// --- the lookup data -----------------------------------------------------------------------------

TEST_F(TextEditLookupTest, GoStepsFromTheHighlightAndClampsOrWraps) {
  struct Case {
    // An index of -1, as start or result, means that no item is current.
    int count, from;
    TkxEditLookupDataGoDirection direction;
    bool circular;
    int expected;
  };
  // A page down from -1 lands on 7, eight further, and with 5 items stops at 4. Circular steps
  // wrap only from the very end: from 8 of 10 a page down stops at 9, and only from 9 does it go
  // to 0.
  const Case cases[] = {
      {3, 2, egdNext, false, 2},     {3, 2, egdNext, true, 0},      {3, -1, egdPrev, false, -1},
      {3, 0, egdPrev, true, 2},      {10, -1, egdPageDown, false, 7}, {5, -1, egdPageDown, false, 4},
      {10, 9, egdPageDown, true, 0}, {10, 8, egdPageDown, true, 9}, {10, 5, egdPageUp, false, 0},
      {10, 0, egdPageUp, true, 9},   {10, -1, egdPageUp, false, -1}, {10, 3, egdEnd, false, 9},
      {10, 3, egdBegin, false, 0},
  };
  for (const Case& c : cases) {
    TStrings* items = Edit->GetProperties()->GetLookupItems();
    items->Clear();
    for (int i = 0; i < c.count; ++i) items->Add(u"item" + IntToStr(i));
    Edit->SetItemIndex(c.from);
    // If the start index were not reached, the result of Go would prove nothing, so the test stops
    // here.
    ASSERT_EQ(Edit->GetItemIndex(), c.from);
    Lookup()->Go(c.direction, c.circular);
    EXPECT_EQ(Edit->GetItemIndex(), c.expected)
        << c.count << " items from " << c.from << " going " << int(c.direction) << (c.circular ? " circular" : "");
    EXPECT_EQ(Edit->GetText(), c.expected < 0 ? String() : u"item" + IntToStr(c.expected));
  }
}

// With the last argument true, Locate looks only behind the current item; with false, it starts
// from the beginning. The text goes in as the typed prefix and may come back in the item's
// letters, while the tail receives the rest of the item: "A" finds "ab" and leaves "b".
TEST_F(TextEditLookupTest, LocateSearchesForwardWithoutWrappingAndResetsByStyle) {
  SetItems({u"ab", u"ac"});
  Edit->SetItemIndex(1);
  String text = u"a", tail;
  EXPECT_FALSE(Lookup()->Locate(text, tail, true)) << "nothing after ac";
  text = u"A";
  ASSERT_TRUE(Lookup()->Locate(text, tail, false));
  EXPECT_EQ(CurrentKey(), 0);
  EXPECT_EQ(text, u"A") << "esEdit keeps the typed letters";
  EXPECT_EQ(tail, u"b");

  struct Case {
    TkxEditEditingStyle style;
    int keyAfterFailure;
  };
  // A failed search clears the current item only in esEdit, where free text may stand; the two
  // list styles stay on item 1.
  for (const Case& c : {Case{esFixedList, 1}, Case{esEdit, -1}, Case{esEditList, 1}}) {
    SetStyle(c.style);
    Edit->SetItemIndex(1);
    // Locate may rewrite its text argument, so it is set anew before each call.
    text = u"z";
    EXPECT_FALSE(Lookup()->Locate(text, tail, false));
    EXPECT_EQ(CurrentKey(), c.keyAfterFailure) << int(c.style);
  }
  SetStyle(esFixedList);
  text = u"A";
  ASSERT_TRUE(Lookup()->Locate(text, tail, false));
  EXPECT_EQ(text, u"a") << "outside esEdit the item's own letters";
}

TEST_F(TextEditLookupTest, ItemIndexAndItemObjectClickOnlyOnAChangeAndIgnoreStrangers) {
  TObject marker;
  // Only item 1 carries an object, so a search for nullptr has to end at item 0.
  Edit->GetProperties()->GetLookupItems()->PutObject(1, &marker);
  Edit->SetItemIndex(1);
  EXPECT_EQ(Edit->GetText(), u"Apricot");
  EXPECT_EQ(Edit->GetItemObject(), &marker);
  EXPECT_EQ(Clicks, 1);
  Edit->SetItemIndex(1);
  EXPECT_EQ(Clicks, 1) << "the same index fires no Click";
  // Valid indexes are 0 to 2, and -1 clears; these lie just outside on both sides and far beyond.
  for (int outside : {-2, 3, 100}) {
    Edit->SetItemIndex(outside);
    EXPECT_EQ(Edit->GetItemIndex(), 1) << outside;
  }
  EXPECT_EQ(Clicks, 1);
  Edit->SetItemObject(nullptr);
  EXPECT_EQ(Edit->GetItemIndex(), 0) << "the first item without an object";
  EXPECT_EQ(Edit->GetItemObject(), nullptr);
  Edit->SetItemIndex(-1);
  EXPECT_EQ(Edit->GetText(), u"");
  // One click for index 1, one for the move to 0 through the object, one for clearing; the
  // repeated and the outside indexes added none.
  EXPECT_EQ(Clicks, 3);

  SetStyle(esFixedList);
  Edit->SetItemIndex(2);
  EXPECT_EQ(SendMessageW(Edit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Cherry")), 0);
  EXPECT_EQ(Edit->GetText(), u"Banana") << "a text that is no item is ignored";
  // The match ignores case, and the text stays as it was sent, not as the item spells it.
  EXPECT_EQ(SendMessageW(Edit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"apple")), 1);
  EXPECT_EQ(Edit->GetText(), u"apple");
}

TEST_F(TextEditLookupTest, ARaisingHandlerLeavesEveryLockUndone) {
  int raises = 1;
  Edit->GetProperties()->SetOnEditValueChanged([&](TObject*) {
    // Throws on the first call only; later calls just count further down.
    if (raises-- > 0) throw Exception(u"raised");
  });
  EXPECT_THROW(Edit->SetItemIndex(2), Exception);
  EXPECT_FALSE(Edit->AreChangeEventsLocked());
  Edit->SetItemIndex(0);
  EXPECT_EQ(Edit->GetText(), u"Apple");
  // The one click is from index 0; the call that raised never got as far as its own.
  EXPECT_EQ(Clicks, 1) << "clicks are unlocked again";

  // A raise while typing: the next character completes as usual.
  Edit->GetProperties()->SetOnEditValueChanged(nullptr);
  Edit->SetItemIndex(-1);
  Focus();
  raises = 1;
  Edit->GetProperties()->SetOnChange([&](TObject*) {
    if (raises-- > 0) throw Exception(u"raised");
  });
  // The exception may reach this point or be dealt with on the way; either will do, since the next
  // check shows that the handler ran.
  try {
    SendMessageW(Edit->GetInnerControl()->GetHandle(), WM_CHAR, u'b', 0);
  } catch (const Exception&) {
  }
  // Starting from 1, exactly 0 means that the handler was called once, no more and no less.
  EXPECT_EQ(raises, 0);
  Edit->SetText(String());
  Type(u"a");
  EXPECT_EQ(Shown(), "apple/pple");
  EXPECT_FALSE(Edit->AreChangeEventsLocked());
}

// --- the edit list box ---------------------------------------------------------------------------

TEST_F(TextEditLookupTest, TheListDeletesFromTheEndAndScrollsAPageForThePageSetting) {
  auto* list = NewObject<TRecordingEditListBox>(Form);
  list->SetParent(Form);
  list->SetBounds(250, 10, 150, 60);
  list->SetItemCount(5);
  Pump();
  // Drops what was recorded while the list was being built.
  list->Sent.clear();
  list->SetItemCount(2);
  // Going from 5 items to 2 removes 4, 3 and 2 in that order, so no remaining index shifts between
  // deletions.
  const std::vector<std::pair<UINT, WPARAM>> deleted{{LB_DELETESTRING, 4}, {LB_DELETESTRING, 3}, {LB_DELETESTRING, 2}};
  EXPECT_EQ(list->Sent, deleted);
  EXPECT_EQ(list->GetItems()->GetCount(), 2);

  list->SetItemCount(40);
  // Stays 3 if the setting can't be read; the value is written back at the end, as the loop
  // changes a system-wide setting.
  UINT saved = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
  struct Case {
    UINT lines;
    int delta;
    std::vector<std::pair<UINT, WPARAM>> sent;
  };
  // One notch is 120. With the page setting it sends a single page message, up or down by its
  // sign; with 2 lines it sends two line messages.
  const Case cases[] = {
      {WHEEL_PAGESCROLL, -120, {{WM_VSCROLL, SB_PAGEDOWN}}},
      {WHEEL_PAGESCROLL, 120, {{WM_VSCROLL, SB_PAGEUP}}},
      {2, -120, {{WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_LINEDOWN}}},
  };
  for (const Case& c : cases) {
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, c.lines, nullptr, 0);
    list->Sent.clear();
    list->DoMouseWheel({}, c.delta, {0, 0});
    EXPECT_EQ(list->Sent, c.sent) << c.lines << " " << c.delta;
  }
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
}

// --- typing --------------------------------------------------------------------------------------

TEST_F(TextEditLookupTest, TypingCompletesFromTheItemsByStyle) {
  struct Step {
    const char16_t* typed; // one character, or u"\b" for Backspace
    const char* shown;
  };
  struct Case {
    TkxEditEditingStyle style;
    bool fixedListSelection;
    std::vector<Step> steps;
  };
  // The first row traced: "a" and "ap" both find Apple, "apr" moves on to Apricot, "aprx" finds
  // nothing and changes nothing, and Backspace shortens the prefix to "ap", which finds Apple
  // again. Without the fixed list selection, "b" after "a" starts a new search. esEditList refuses
  // the "x", while esEdit keeps the letters as typed and accepts "ax" as free text.
  const Case cases[] = {
      {esFixedList,
       true,
       {{u"a", "Apple/pple"}, {u"p", "Apple/ple"}, {u"r", "Apricot/icot"}, {u"x", "Apricot/icot"}, {u"\b", "Apple/ple"}}},
      {esFixedList, false, {{u"a", "Apple/pple"}, {u"b", "Banana/anana"}}},
      {esEditList, true, {{u"a", "Apple/pple"}, {u"x", "Apple/pple"}}},
      {esEdit, true, {{u"a", "apple/pple"}, {u"x", "ax/"}}},
  };
  for (const Case& c : cases) {
    Edit->GetProperties()->SetFixedListSelection(c.fixedListSelection);
    SetStyle(c.style);
    Edit->SetItemIndex(-1);
    Edit->SetText(String());
    Focus();
    for (const Step& step : c.steps) {
      if (step.typed[0] == u'\b')
        Press(VK_BACK);
      else
        Type(step.typed);
      EXPECT_EQ(Shown(), step.shown) << int(c.style) << " after " << utf8(step.typed);
    }
    // Leaves no current item behind for the style change that opens the next case.
    Edit->SetItemIndex(-1);
  }
}

// The typed prefix is empty when the caret stands at 0: nothing is taken from it, and the search
// ends as it does for an empty text.
TEST_F(TextEditLookupTest, BackspaceWithAnEmptyPrefixEndsTheSearch) {
  SetStyle(esEditList);
  Edit->SetItemIndex(0);
  Focus();
  Edit->SetSelStart(0);
  Edit->SetSelLength(0);
  Press(VK_BACK);
  EXPECT_EQ(Edit->GetText(), u"");
  EXPECT_FALSE(Edit->GetFindSelection());
  // With the old search ended, this letter starts a new one instead of adding to a prefix.
  Type(u"b");
  EXPECT_EQ(Shown(), "Banana/anana");
}

TEST_F(TextEditLookupTest, APlainTextEditorCompletesButNeitherKeysNorTheWheelStep) {
  // The base class itself, not the test descendant, so its own answer about scrolling is what
  // counts.
  auto* plain = NewObject<TkxTextEdit>(Form);
  plain->SetParent(Form);
  plain->SetBounds(10, 60, 200, 24);
  for (const char16_t* item : {u"Apple", u"Apricot", u"Banana"}) plain->GetProperties()->GetLookupItems()->Add(item);
  plain->SetItemIndex(0);
  plain->SetFocus();
  Pump();
  for (UINT key : {VK_DOWN, VK_NEXT, VK_UP, VK_PRIOR}) {
    Press(key);
    EXPECT_EQ(plain->GetItemIndex(), 0) << key;
    EXPECT_EQ(plain->GetText(), u"Apple") << key;
  }
  // Focus and pointer are both on this editor, so the wheel turn is meant for it whichever of the
  // two decides.
  const POINT inside = At(plain, 20, 10);
  kx::win::InjectMouseMove(inside);
  kx::win::InjectMouseWheel(-120);
  Pump();
  EXPECT_EQ(plain->GetItemIndex(), 0);

  plain->SetText(u"xy");
  // The caret stands between "x" and "y", so there is text behind it when the letter arrives.
  plain->SetSelStart(1);
  plain->SetSelLength(0);
  Type(u"a");
  EXPECT_EQ(plain->GetText(), u"xay") << "typing in the middle does not search";
  plain->SetText(String());
  // Two letters typed and four completed, all in the typed case; Enter below swaps them for the
  // item's own "Banana".
  Type(u"ba");
  EXPECT_EQ(plain->GetText(), u"banana");
  EXPECT_EQ(plain->GetSelText(), u"nana");
  Press(VK_RETURN);
  EXPECT_EQ(plain->GetItemIndex(), 2) << "Enter takes the found item";
  EXPECT_EQ(plain->GetText(), u"Banana");
}

TEST_F(TextEditLookupTest, AFixedListKeepsLeftRightAndDeleteFromTheInnerEdit) {
  SetStyle(esFixedList);
  Edit->SetItemIndex(1);
  std::vector<WORD> afterKeyDown;
  // The key is passed by reference and could arrive changed, so its value is recorded, not just
  // the call.
  Edit->SetOnAfterKeyDown([&](TObject*, WORD& AKey, TShiftState) { afterKeyDown.push_back(AKey); });
  Focus();
  Type(u"a");
  ASSERT_EQ(Shown(), "Apple/pple");
  afterKeyDown.clear();
  for (UINT key : {VK_LEFT, VK_RIGHT, VK_DELETE}) Press(key);
  // The handler still gets the real key codes, though the text and the item stay as they were; the
  // keys do end the search selection.
  EXPECT_EQ(afterKeyDown, (std::vector<WORD>{VK_LEFT, VK_RIGHT, VK_DELETE}));
  EXPECT_EQ(Edit->GetText(), u"Apple");
  EXPECT_FALSE(Edit->GetFindSelection());
  EXPECT_EQ(Edit->GetItemIndex(), 0);
}

TEST_F(TextEditLookupTest, ADescendantStepsByKeyAndWheel) {
  Edit->Scrolls = true;
  SetStyle(esFixedList);
  Focus();
  struct Step {
    UINT key;
    int expected;
  };
  // Starts with no item, so the first Down gives 0. Down on the last item stays there, and a page
  // down from 0 stops at 2 in this short list.
  for (const Step& step : {Step{VK_DOWN, 0}, Step{VK_DOWN, 1}, Step{VK_END, 2}, Step{VK_DOWN, 2}, Step{VK_HOME, 0},
                           Step{VK_NEXT, 2}, Step{VK_UP, 1}}) {
    Press(step.key);
    EXPECT_EQ(Edit->GetItemIndex(), step.expected) << step.key;
  }
  EXPECT_EQ(Edit->GetText(), u"Apricot");
  // Seven keys but six clicks: the Down that stayed on the last item fired none.
  EXPECT_EQ(Clicks, 6);
  kx::win::InjectMouseMove(At(Edit, 20, 10));
  kx::win::InjectMouseWheel(120);
  Pump();
  EXPECT_EQ(Edit->GetItemIndex(), 0);
}

TEST_F(TextEditLookupTest, ManyLongAndBrokenItemsDoNotCrash) {
  TStrings* items = Edit->GetProperties()->GetLookupItems();
  items->BeginUpdate();
  items->Clear();
  // The numbered items take indexes 0 to 9999, so the long item lands at 10000 and the broken one
  // at 10001.
  for (int i = 0; i < 10000; ++i) items->Add(u"item" + IntToStr(i));
  items->Add(u"z" + String(100000, u'q'));
  // A high surrogate with no low one after it, which is not valid UTF-16.
  items->Add(String(1, char16_t(0xD800)) + u"x");
  items->EndUpdate();
  Focus();
  // Each of the eight characters starts a search of its own, and the full text matches only the
  // last numbered item.
  Type(u"item9999");
  EXPECT_EQ(Edit->GetText(), u"item9999");
  Edit->SetText(String());
  Type(u"z");
  // The "z" and the 100000 letters after it, completed without being cut short.
  EXPECT_EQ(Edit->GetText().size(), 100001u);
  Edit->SetText(String());
  // The two halves of one surrogate pair come as separate messages, so for a moment the text holds
  // half a character. Nothing is checked after the two Backspaces; the editor only has to survive
  // them.
  SendMessageW(Edit->GetInnerControl()->GetHandle(), WM_CHAR, 0xD800, 0);
  SendMessageW(Edit->GetInnerControl()->GetHandle(), WM_CHAR, 0xDC00, 0);
  Pump();
  Press(VK_BACK);
  Press(VK_BACK);
  Edit->SetItemIndex(10001);
  EXPECT_EQ(Edit->GetItemIndex(), 10001);
}

} // namespace
