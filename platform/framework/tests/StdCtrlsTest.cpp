/*
 * Tests the standard controls by driving real windows: properties are set from code, keys, text
 * and clicks are injected, and the results are read both from the control objects and from the
 * window messages and styles beneath them. The fixture's helpers inject input and then pump, so
 * its effects can be checked on the next line. Several tests change a property that may give the
 * control a new window, and check that text, items and selection live on. Colours are checked on
 * captured pixels, and the last test compares a whole form with a reference image.
 */
#include "ControlTestSupport.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "testing/ReferenceImage.h"

namespace {

class StdCtrlsTest : public ControlTest {
protected:
  // The modifiers enclose the key press and are released in reverse order, so none stays held for
  // the next key.
  static void Key(UINT AKey, bool AShift = false, bool ACtrl = false) {
    if (ACtrl) kx::win::InjectKey(VK_CONTROL, true);
    if (AShift) kx::win::InjectKey(VK_SHIFT, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (AShift) kx::win::InjectKey(VK_SHIFT, false);
    if (ACtrl) kx::win::InjectKey(VK_CONTROL, false);
    Pump();
  }
  static void Type(const char16_t* AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  // X and Y are relative to the control's client area, while the injected click needs screen
  // coordinates.
  static void ClickAt(TControl* AControl, int X, int Y, UINT AButton = VK_LBUTTON) {
    kx::win::InjectClick(POINT(AControl->ClientToScreen(TPoint(X, Y))), AButton);
    Pump();
  }
  // Presses the key once the modal loop about to start has nothing else to do.
  static void PressWhenIdle(UINT AKey) {
    // The key is captured by value because the handler runs after this function has returned. It
    // takes itself off first, so each call presses the key once.
    Application->SetOnIdle([AKey](TObject*, bool&) {
      Application->SetOnIdle(nullptr);
      kx::win::InjectKey(AKey, true);
      kx::win::InjectKey(AKey, false);
    });
  }
  // Reads the strings one by one into a plain vector, so a test can compare the whole list at
  // once.
  static std::vector<String> Lines(TStrings* AStrings) {
    std::vector<String> lines;
    for (int i = 0; i < AStrings->GetCount(); ++i) lines.push_back(AStrings->Get(i));
    return lines;
  }
};

// --- memo ------------------------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, MemoLinesAddAndEditTheTextAndLineFromCharFindsTheLine) {
  TForm* form = NewForm(300, 200);
  auto* memo = Add<TMemo>(form, 10, 10, 200, 100);
  // Without this the line of 200 characters added below would be broken up and counted several
  // times.
  memo->SetWordWrap(false);
  int changes = 0;
  memo->SetOnChange([&](TObject*) { ++changes; });
  TStrings* lines = memo->GetLines();
  lines->Add(u"Log====>");
  lines->Add(u"second line");
  lines->Add(u"third");
  EXPECT_EQ(lines->GetCount(), 3);
  // Each added line ends with a line break, and the empty rest after the last break is not counted
  // as a line.
  EXPECT_EQ(memo->GetText(), u"Log====>\r\nsecond line\r\nthird\r\n");
  EXPECT_GT(changes, 0);
  // Character 12 lies on the second line; a line longer than the memo stays one line.
  HWND h = memo->GetHandle();
  // The first line has 8 characters and a two-character break, so the second starts at 10. That
  // one has 11 and a break, so the third starts at 23.
  EXPECT_EQ(SendMessageW(h, EM_LINEFROMCHAR, 12, 0), 1);
  EXPECT_EQ(SendMessageW(h, EM_LINEFROMCHAR, 0, 0), 0);
  EXPECT_EQ(SendMessageW(h, EM_LINEFROMCHAR, 23, 0), 2);
  lines->Add(String(200, u'x'));
  EXPECT_EQ(lines->GetCount(), 4);
  lines->Insert(1, u"inserted");
  lines->Delete(0);
  lines->Put(2, u"THIRD");
  EXPECT_EQ(Lines(lines), (std::vector<String>{u"inserted", u"second line", u"THIRD", String(200, u'x')}));
  EXPECT_EQ(lines->IndexOf(u"second line"), 1);
  // A lone line feed and a lone carriage return both count as line breaks and come back as the
  // pair.
  lines->SetText(u"a\nb\rc");
  EXPECT_EQ(memo->GetText(), u"a\r\nb\r\nc");
  EXPECT_EQ(lines->GetCount(), 3);
  // The text does not end in a break here, so adding has to supply one, or the result would be
  // "cd".
  lines->Add(u"d");
  EXPECT_EQ(Lines(lines), (std::vector<String>{u"a", u"b", u"c", u"d"}));
  lines->Clear();
  EXPECT_EQ(lines->GetCount(), 0);
}

TEST_F(StdCtrlsTest, MemoLinesWithoutAWindowMoveIntoTheWindowLater) {
  // It has no owner, so the test frees it itself at the end.
  auto* memo = NewObject<TMemo>(nullptr);
  memo->GetLines()->Add(u"one");
  memo->GetLines()->Add(u"two");
  EXPECT_FALSE(memo->HandleAllocated());
  EXPECT_EQ(memo->GetLines()->GetCount(), 2);
  TForm* form = NewForm();
  memo->SetParent(form);
  form->Show();
  Pump();
  ASSERT_TRUE(memo->HandleAllocated());
  // Added once the window exists, so the lines kept before and the one added now have to end up in
  // the same text.
  memo->GetLines()->Add(u"three");
  EXPECT_EQ(Lines(memo->GetLines()), (std::vector<String>{u"one", u"two", u"three"}));
  memo->Free();
}

TEST_F(StdCtrlsTest, WordWrapWrapsLongLinesInTheMemo) {
  TForm* form = NewForm(300, 200);
  auto* memo = Add<TMemo>(form, 10, 10, 120, 100);
  memo->GetLines()->Add(u"a long line of words that cannot fit in the memo's width");
  EXPECT_GT(memo->GetLines()->GetCount(), 1) << "wrapped lines count as lines, as the window shows them";
  memo->SetWordWrap(false);
  // The breaks made by wrapping are not part of the text, so the count falls back to 1.
  EXPECT_EQ(memo->GetLines()->GetCount(), 1) << "the text survives the new window";
}

// --- edit ------------------------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, EditTypingSelectingClipboardAndUndo) {
  TForm* form = NewForm(300, 200);
  auto* edit = Add<TEdit>(form, 10, 10, 150, 20);
  auto* other = Add<TEdit>(form, 10, 40, 150, 20);
  int changes = 0;
  edit->SetOnChange([&](TObject* ASender) {
    // The sender has to be the edit itself, checked on every change.
    EXPECT_EQ(ASender, edit);
    ++changes;
  });
  form->Show();
  edit->SetFocus();
  Pump();
  Type(u"rtmp://server/");
  EXPECT_EQ(edit->GetText(), u"rtmp://server/");
  EXPECT_EQ(changes, 14);
  EXPECT_TRUE(edit->GetModified());
  // Shift+Home selects back to the start; Ctrl+C copies, Ctrl+V in the other edit pastes.
  Key(VK_LEFT);
  // The caret was moved from 14 to 13, so selecting back to the start leaves out the last slash.
  Key(VK_HOME, true);
  EXPECT_EQ(edit->GetSelStart(), 0);
  EXPECT_EQ(edit->GetSelLength(), 13);
  EXPECT_EQ(edit->GetSelText(), u"rtmp://server");
  // The copy goes through the clipboard, so the other edit can paste it after the focus has moved.
  Key(u'C', false, true);
  other->SetFocus();
  Pump();
  Key(u'V', false, true);
  EXPECT_EQ(other->GetText(), u"rtmp://server");
  // Typing over a selection, then undoing it.
  edit->SetFocus();
  Pump();
  edit->SetSelStart(7);
  edit->SetSelLength(6);
  Type(u"host");
  EXPECT_EQ(edit->GetText(), u"rtmp://host/");
  EXPECT_TRUE(edit->GetCanUndo());
  // One undo takes back all four typed letters and restores the word they replaced.
  Key(u'Z', false, true);
  EXPECT_EQ(edit->GetText(), u"rtmp://server/");
  edit->SetSelText(u"X");
  edit->Undo();
  EXPECT_EQ(edit->GetText(), u"rtmp://server/");
  // Limits, read-only and the selection written in code.
  edit->SetText(String());
  // The limit holds for typing: of the six letters sent, the last two are dropped.
  edit->SetMaxLength(4);
  Type(u"abcdef");
  EXPECT_EQ(edit->GetText(), u"abcd");
  edit->SetReadOnly(true);
  Type(u"x");
  EXPECT_EQ(edit->GetText(), u"abcd");
  edit->SelectAll();
  EXPECT_EQ(edit->GetSelLength(), 4);
}

TEST_F(StdCtrlsTest, EditStylesSurviveANewWindow) {
  TForm* form = NewForm(300, 200);
  auto* edit = Add<TEdit>(form, 10, 10, 150, 20);
  edit->SetText(u"secret");
  edit->SetPasswordChar(u'*');
  // The handle is fetched anew for each check, because a change of style may have given the edit
  // another window.
  EXPECT_EQ(SendMessageW(edit->GetHandle(), EM_GETPASSWORDCHAR, 0, 0), u'*');
  edit->SetCharCase(ecUpperCase);
  EXPECT_TRUE(GetWindowLongW(edit->GetHandle(), GWL_STYLE) & ES_UPPERCASE);
  // The upper-case style is set by now, yet the text that was already there keeps its small
  // letters.
  EXPECT_EQ(edit->GetText(), u"secret") << "the text lives on in the new window";
  edit->SetAlignment(taRightJustify);
  EXPECT_TRUE(GetWindowLongW(edit->GetHandle(), GWL_STYLE) & ES_RIGHT);
  edit->SetPasswordChar(0);
  EXPECT_FALSE(GetWindowLongW(edit->GetHandle(), GWL_STYLE) & ES_PASSWORD);
  // An automatic height follows the font.
  int height = edit->GetHeight();
  edit->GetFont()->SetSize(20);
  EXPECT_GT(edit->GetHeight(), height);
  // Entering by Tab selects everything; the text colour comes from the font.
  auto* before = Add<TEdit>(form, 10, 60, 150, 20);
  // First in the tab order, so Tab leads from it to the edit under test.
  before->SetTabOrder(0);
  form->Show();
  before->SetFocus();
  Pump();
  Key(VK_TAB);
  ASSERT_TRUE(edit->Focused());
  // All six characters of "secret" are selected on entry.
  EXPECT_EQ(edit->GetSelLength(), 6);
}

// There is no input method: an edit keeps the mode and the layout name it asks for, streamed by
// name with imDontCare as the default, and taking the focus with them changes nothing.
TEST_F(StdCtrlsTest, AnEditKeepsItsInputMethodSettings) {
  TForm* form = NewForm(300, 200);
  auto* edit = Add<TEdit>(form, 10, 10, 150, 20);
  EXPECT_EQ(edit->GetImeMode(), imDontCare);
  EXPECT_EQ(GetPropInfo(edit, u"ImeMode")->Default, imDontCare);
  EXPECT_EQ(GetEnumName(TypeInfo<TImeMode>(), imDisable), u"imDisable");
  EXPECT_EQ(GetEnumValue(TypeInfo<TImeMode>(), u"imHanguel"), 11);
  // Set by name through the property table, then read back with the plain getter, so both have to
  // reach the same value.
  SetEnumProp(edit, u"ImeMode", u"imSKata");
  EXPECT_EQ(edit->GetImeMode(), imSKata);
  edit->SetImeName(u"Japanese");
  EXPECT_EQ(GetStrProp(edit, u"ImeName"), u"Japanese");
  form->Show();
  edit->SetFocus();
  Type(u"ab");
  EXPECT_EQ(edit->GetText(), u"ab");
  EXPECT_EQ(edit->GetImeMode(), imSKata);
}

TEST_F(StdCtrlsTest, EditColoursComeFromTheControl) {
  TForm* form = NewForm(200, 100);
  auto* edit = Add<TEdit>(form, 10, 10, 150, 24);
  edit->SetColor(clYellow);
  edit->GetFont()->SetColor(clRed);
  edit->SetText(u"WWWW");
  auto* focused = Add<TEdit>(form, 10, 50, 150, 24);
  // The focus goes to the second edit, so neither a caret nor a selection can disturb the colours
  // of the one captured.
  form->SetActiveControl(nullptr);
  focused->SetTabOrder(0);
  form->Show();
  Pump();
  auto shot = kx::win::CaptureWindow(edit->GetHandle(), true);
  ASSERT_TRUE(shot);
  // One pure red pixel in the left 40 columns is enough, as the exact shape of the letters depends
  // on the font.
  bool red = false;
  for (int y = 0; y < shot->Height(); ++y)
    for (int x = 0; x < 40; ++x) red = red || (shot->Pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  // Three pixels in from the right edge lies beyond the text, so the background shows. The mask
  // drops the top byte, which is not part of the colour.
  EXPECT_EQ(shot->Pixel(shot->Width() - 3, 3) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_TRUE(red);
}

// --- lists ------------------------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, ListBoxItemsSelectionAndKeyboardSearch) {
  TForm* form = NewForm(300, 200);
  auto* list = Add<TListBox>(form, 10, 10, 150, 120);
  for (const char16_t* item : {u"libmp3lame", u"AC3", u"aac", u"flac", u"flv", u"mp4"})
    list->GetItems()->Add(item);
  int clicks = 0;
  list->SetOnClick([&](TObject*) { ++clicks; });
  form->Show();
  list->SetFocus();
  Pump();
  EXPECT_EQ(list->GetItemIndex(), -1);
  // Letters typed together find the item that starts with them.
  Type(u"fl");
  // "f" already stops at "flac" (3) and "l" keeps it there. The "v" typed next extends the search
  // to "flv" and moves on to 4.
  EXPECT_EQ(list->GetItemIndex(), 3);
  Type(u"v");
  EXPECT_EQ(list->GetItemIndex(), 4);
  EXPECT_GE(clicks, 3);
  // Moves the test clock on instead of waiting. Without the pause the letter would extend the
  // search to "flva".
  kx::win::AdvanceClock(1000);
  Type(u"a");
  // The search ignores case, so "a" finds "AC3" at 1 before "aac" at 2.
  EXPECT_EQ(list->GetItemIndex(), 1) << "after a pause a new search starts";
  Key(VK_DOWN);
  EXPECT_EQ(list->GetItemIndex(), 2);
  // A click on an item selects it; the index is kept through a new window.
  TRect r = list->ItemRect(5);
  // The point is taken from the item's own rectangle, so the click hits item 5 whatever the height
  // of a line is.
  ClickAt(list, r.Left + 5, r.Top + 2);
  EXPECT_EQ(list->GetItemIndex(), 5);
  EXPECT_EQ(list->ItemAtPos(TPoint(r.Left + 5, r.Top + 2), true), 5);
  list->SetSorted(true);
  // Sorting reorders the items already in the list, so "aac" moves from 2 to 0.
  EXPECT_EQ(list->GetItems()->Get(0), u"aac");
  list->SetMultiSelect(true);
  // Switching to multiple selection must not lose any of the six items.
  EXPECT_EQ(list->GetItems()->GetCount(), 6);
  list->SetSelected(1, true);
  list->SetSelected(2, true);
  EXPECT_EQ(list->GetSelCount(), 2);
  list->DeleteSelected();
  // Two of the six were selected, so four stay.
  EXPECT_EQ(list->GetItems()->GetCount(), 4);
}

TEST_F(StdCtrlsTest, OwnerDrawnListBoxItemsAreDrawnByTheEvent) {
  TForm* form = NewForm(300, 200);
  auto* list = Add<TListBox>(form, 10, 10, 150, 120);
  // With a fixed height of 20 the second item starts at 20, so the pixel at y 5 belongs to the
  // first item and the one at y 25 to the second.
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  list->GetItems()->Add(u"red");
  list->GetItems()->Add(u"blue");
  std::vector<int> drawn;
  list->SetOnDrawItem([&](TWinControl* AControl, int AIndex, TRect ARect, TOwnerDrawState) {
    EXPECT_EQ(AControl, list);
    drawn.push_back(AIndex);
    list->GetCanvas()->GetBrush()->SetColor(AIndex == 0 ? clRed : clBlue);
    list->GetCanvas()->FillRect(ARect);
  });
  form->Show();
  Pump();
  // Only asks whether item 1 was drawn at all, since an item may be painted more than once.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
  EXPECT_EQ(list->ItemRect(1).Top, 20);
  auto shot = kx::win::CaptureWindow(list->GetHandle(), true);
  EXPECT_EQ(shot->Pixel(30, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shot->Pixel(30, 25) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(StdCtrlsTest, ComboBoxChoosesItemsAndTellsOfIt) {
  TForm* form = NewForm(300, 200);
  auto* combo = Add<TComboBox>(form, 10, 10, 200, 21);
  combo->SetStyle(csDropDownList);
  combo->GetItems()->Add(u"From live source (iptv, .ts ...etc)");
  combo->GetItems()->Add(u"From file");
  std::vector<String> events;
  // Records the text as the handler sees it, so the event has to come after the text has changed.
  combo->SetOnSelect([&](TObject*) { events.push_back(u"select " + combo->GetText()); });
  form->Show();
  combo->SetFocus();
  Pump();
  Key(VK_DOWN);
  // Nothing was chosen at first, so the first Down goes from -1 to 0.
  EXPECT_EQ(combo->GetItemIndex(), 0);
  Key(VK_DOWN);
  EXPECT_EQ(combo->GetText(), u"From file");
  EXPECT_EQ(events, (std::vector<String>{u"select From live source (iptv, .ts ...etc)", u"select From file"}));
  combo->SetItemIndex(0);
  EXPECT_EQ(combo->GetText(), u"From live source (iptv, .ts ...etc)");
  // A drop-down with an edit takes any text.
  auto* free = Add<TComboBox>(form, 10, 50, 200, 21);
  free->GetItems()->Add(u"libmp3lame");
  free->SetText(u"AC3");
  EXPECT_EQ(free->GetText(), u"AC3");
  // Choosing an item replaces the free text, which was not in the list.
  free->SetItemIndex(0);
  EXPECT_EQ(free->GetText(), u"libmp3lame");
}

// A click on the field drops a list of DropDownCount entries, or of all when there are fewer.
TEST_F(StdCtrlsTest, AComboBoxDropsDownItsDropDownCount) {
  TForm* form = NewForm(300, 200);
  auto* combo = Add<TComboBox>(form, 10, 10, 200, 21);
  combo->SetStyle(csDropDownList);
  for (int i = 0; i < 12; ++i) combo->GetItems()->Add(u"entry");
  form->Show();
  Pump();
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo->GetHandle(), &info));
  // Asks the list itself for the height of an entry, so the check does not depend on the font.
  const int h = static_cast<int>(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
  for (int count : {8, 3, 20}) {
    // The first round leaves the property alone and so tests that its default is 8.
    if (count != 8) combo->SetDropDownCount(count);
    ClickAt(combo, 10, 10);
    ASSERT_TRUE(combo->GetDroppedDown()) << count;
    RECT r{};
    GetWindowRect(info.hwndList, &r);
    // The 2 covers a one-pixel border above and below. A count of 3 gives 3 * h + 2, and 20 is cut
    // to the 12 entries there are.
    EXPECT_EQ(r.bottom - r.top, std::min(count, 12) * h + 2) << count;
    // The second click closes the list, so the next round starts with it closed.
    ClickAt(combo, 10, 10);
    EXPECT_FALSE(combo->GetDroppedDown()) << count;
  }
}

// --- buttons ---------------------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, ButtonsClickAndDefaultAndCancelEndAModalForm) {
  TForm* dialog = NewForm(300, 120);
  auto* ok = Add<TButton>(dialog, 20, 80, 75, 25);
  ok->SetCaption(u"OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = Add<TButton>(dialog, 110, 80, 75, 25);
  cancel->SetCaption(u"Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  auto* edit = Add<TEdit>(dialog, 20, 20, 150, 20);
  int clicks = 0;
  ok->SetOnClick([&](TObject*) { ++clicks; });
  // Enter in the edit presses the default button; Esc the cancel one.
  edit->SetTabOrder(0);
  // Has to be set up before ShowModal, which returns only after the form has been closed.
  PressWhenIdle(VK_RETURN);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  // Enter in the edit ran the button's click handler as well as ending the form.
  EXPECT_EQ(clicks, 1);
  PressWhenIdle(VK_ESCAPE);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  // A click, and the focused button takes Enter from the default one.
  dialog->SetModalResult(mrNone);
  // Without a modal result a click only runs the handler, which is what the rest of the test
  // counts.
  ok->SetModalResult(mrNone);
  dialog->Show();
  Pump();
  ClickAt(ok, 10, 10);
  EXPECT_EQ(clicks, 2);
  int cancelClicks = 0;
  cancel->SetModalResult(mrNone);
  cancel->SetOnClick([&](TObject*) { ++cancelClicks; });
  cancel->SetFocus();
  Pump();
  // While another button has the focus, the default button loses its default frame and looks like
  // a plain one.
  EXPECT_EQ(GetWindowLongW(ok->GetHandle(), GWL_STYLE) & BS_TYPEMASK, LONG(BS_PUSHBUTTON));
  Key(VK_RETURN);
  EXPECT_EQ(cancelClicks, 1);
  // Enter went to the focused button alone, so the default one was not clicked a third time.
  EXPECT_EQ(clicks, 2);
}

TEST_F(StdCtrlsTest, CheckBoxesToggleAndRadioButtonsExcludeEachOther) {
  TForm* form = NewForm(300, 200);
  auto* box = Add<TCheckBox>(form, 10, 10, 150, 17);
  box->SetCaption(u"&Hide console");
  int clicks = 0;
  box->SetOnClick([&](TObject*) { ++clicks; });
  form->Show();
  Pump();
  ClickAt(box, 5, 8);
  EXPECT_TRUE(box->GetChecked());
  // Asks the window too, so the object's state and what is shown have to agree.
  EXPECT_EQ(SendMessageW(box->GetHandle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  // The click has also given the box the focus, so the space bar reaches it.
  Key(VK_SPACE);
  EXPECT_FALSE(box->GetChecked());
  box->SetAllowGrayed(true);
  Key(VK_SPACE);
  // With the grey state allowed, an unchecked box turns grey before it becomes checked.
  EXPECT_EQ(box->GetState(), cbGrayed);
  // One click from the mouse and two from the space bar.
  EXPECT_EQ(clicks, 3);
  box->SetChecked(false);
  // Alt is held around the letter, since Key itself handles only Shift and Ctrl.
  kx::win::InjectKey(VK_MENU, true);
  Key(u'H');
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  EXPECT_NE(box->GetState(), cbUnchecked) << "the accelerator toggles the box";
  auto* group = Add<TGroupBox>(form, 10, 40, 200, 100);
  group->SetCaption(u"Float :");
  // Both radio buttons have the group box as their parent, which is what makes them exclude each
  // other.
  auto* left = Add<TRadioButton>(group, 10, 20, 100, 17);
  left->SetCaption(u"Left");
  auto* right = Add<TRadioButton>(group, 10, 45, 100, 17);
  right->SetCaption(u"Right");
  right->SetChecked(true);
  Pump();
  ClickAt(left, 5, 8);
  EXPECT_TRUE(left->GetChecked());
  EXPECT_FALSE(right->GetChecked());
  EXPECT_EQ(SendMessageW(right->GetHandle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // The group box keeps its children clear of its frame and caption.
  auto* inside = Add<TPanel>(group, 0, 0, 10, 10);
  // Aligned to fill the group box, so its position shows where the area left for children begins.
  inside->SetAlign(alClient);
  EXPECT_GT(inside->GetTop(), 8);
  EXPECT_GE(inside->GetLeft(), 2);
}

TEST_F(StdCtrlsTest, ScrollBarsKeepThePositionInRangeAndReportScrolling) {
  TForm* form = NewForm(300, 200);
  auto* bar = Add<TScrollBar>(form, 10, 10, 200, 17);
  bar->SetParams(50, 0, 100);
  bar->SetLargeChange(10);
  std::vector<std::pair<TScrollCode, int>> scrolls;
  int changes = 0;
  // The position comes by reference, so a handler could change it. This one only records it.
  bar->SetOnScroll([&](TObject*, TScrollCode ACode, int& APos) { scrolls.emplace_back(ACode, APos); });
  bar->SetOnChange([&](TObject*) { ++changes; });
  // A scroll bar reports to its parent window, so the message goes to the form with the bar's
  // handle, and the form has to pass it on.
  SendMessageW(form->GetHandle(), WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar->GetHandle()));
  SendMessageW(form->GetHandle(), WM_HSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(bar->GetHandle()));
  // One line down takes 50 to 51, and one page up takes off the large change of 10, leaving 41.
  EXPECT_EQ(bar->GetPosition(), 41);
  EXPECT_EQ(scrolls, (std::vector<std::pair<TScrollCode, int>>{{scLineDown, 51}, {scPageUp, 41}}));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(GetScrollPos(bar->GetHandle(), SB_CTL), 41);
  bar->SetPosition(500);
  EXPECT_EQ(bar->GetPosition(), 100);
  bar->SetPageSize(20);
  // The highest position is 100 - 20 + 1 = 81, so setting the page size also pulls back the
  // current 100.
  EXPECT_EQ(bar->GetPosition(), 81) << "the page's last position is the highest";
  // A minimum above the maximum is refused with an exception and not swapped or clamped.
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
  // A click on the bar's arrow comes back as a scroll.
  form->Show();
  Pump();
  ClickAt(bar, 5, 8);
  // The point lies on the left arrow, which moves one step down from 81.
  EXPECT_EQ(bar->GetPosition(), 80);
}

TEST_F(StdCtrlsTest, StaticTextSizesItself) {
  TForm* form = NewForm(300, 200);
  auto* text = Add<TStaticText>(form, 10, 10, 10, 10);
  text->SetCaption(u"Buffer size :");
  // It was added 10 wide, so any greater width comes from the caption.
  EXPECT_GT(text->GetWidth(), 40);
  int width = text->GetWidth();
  text->SetBorderStyle(sbsSunken);
  // The sunken edge takes room of its own, and the control grows by it.
  EXPECT_GT(text->GetWidth(), width);
}

// --- looks ------------------------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, StandardControlsLookRight) {
  TForm* form = NewForm(360, 240);
  // Font name and size are fixed here, so the image does not depend on the form's default font.
  form->GetFont()->SetName(u"Tahoma");
  form->GetFont()->SetSize(8);
  auto* edit = Add<TEdit>(form, 10, 10, 150, 21);
  edit->SetText(u"rtmp://server/live");
  auto* password = Add<TEdit>(form, 10, 38, 150, 21);
  password->SetPasswordChar(u'*');
  password->SetText(u"key");
  auto* memo = Add<TMemo>(form, 10, 66, 150, 60);
  memo->SetScrollBars(ssVertical);
  memo->GetLines()->Add(u"Log====>");
  memo->GetLines()->Add(u"12/12/2026 05:00:00===> Start stream : alpha");
  auto* list = Add<TListBox>(form, 10, 132, 150, 60);
  for (const char16_t* item : {u"22050", u"44100", u"48000"}) list->GetItems()->Add(item);
  list->SetItemIndex(1);
  auto* combo = Add<TComboBox>(form, 10, 200, 150, 21);
  combo->GetItems()->Add(u"libmp3lame");
  combo->SetItemIndex(0);
  auto* button = Add<TButton>(form, 180, 10, 75, 25);
  button->SetCaption(u"&Start");
  button->SetDefault(true);
  auto* check = Add<TCheckBox>(form, 180, 45, 150, 17);
  check->SetCaption(u"Hide console");
  check->SetChecked(true);
  auto* group = Add<TGroupBox>(form, 180, 70, 160, 70);
  group->SetCaption(u"Position");
  auto* left = Add<TRadioButton>(group, 10, 20, 100, 17);
  left->SetCaption(u"Left");
  auto* right = Add<TRadioButton>(group, 10, 42, 100, 17);
  right->SetCaption(u"Right");
  right->SetChecked(true);
  auto* text = Add<TStaticText>(form, 180, 150, 10, 10);
  text->SetCaption(u"Static text");
  text->SetBorderStyle(sbsSunken);
  auto* bar = Add<TScrollBar>(form, 180, 180, 160, 17);
  bar->SetParams(30, 0, 100);
  auto* label = Add<TLabel>(form, 180, 205, 10, 10);
  label->SetCaption(u"Label");
  form->Show();
  Pump();
  // Captured only after the form has been shown and pumped, so that every control has been
  // painted. The texts are all fixed, which keeps the image the same from run to run.
  kx::testing::ExpectMatchesReference(*kx::win::CaptureWindow(form->GetHandle(), true), "framework_stdctrls",
                                     kx::testing::kAntiAliasedText);
}

} // namespace
