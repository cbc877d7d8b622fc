#include "platform/win/tests/ControlTestSupport.h"

#include "platform/win/commctrl_listview.h"
#include "platform/win/sound.h"
#include "testing/HeapInUse.h"

namespace {

class EditTest : public ControlTest {};

} // namespace

TEST_F(EditTest, TypingSelectingWithKeysCopyingPastingAndUndoing) {
  HWND edit = Control(u"EDIT", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 22);
  Click(edit, 5, 5);
  EXPECT_EQ(GetFocus(), edit);
  Type(u"hello brave world");
  EXPECT_EQ(Text(edit), u"hello brave world");
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{17, 17}));
  // Ctrl+Shift+Left takes the last word; Shift+Left one character more.
  Key(VK_LEFT, true, true);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{12, 17}));
  Key(VK_LEFT, true);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{11, 17}));
  Key('C', false, true);
  Key(VK_HOME);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{0, 0}));
  Key('V', false, true);
  EXPECT_EQ(Text(edit), u" worldhello brave world");
  // Typing after the paste is a new undo step; Ctrl+Z takes back only the typing, twice restores it.
  Type(u"ab");
  EXPECT_EQ(Text(edit), u" worldabhello brave world");
  Key('Z', false, true);
  EXPECT_EQ(Text(edit), u" worldhello brave world");
  Key('Z', false, true);
  EXPECT_EQ(Text(edit), u" worldabhello brave world");
  // Cut with Shift+Delete, paste with Shift+Insert, copy with Ctrl+Insert.
  Key(VK_HOME);
  Key(VK_RIGHT, true, true);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{0, 1}));
  Key(VK_DELETE, true);
  EXPECT_EQ(Text(edit), u"worldabhello brave world");
  Key(VK_END);
  Key(VK_INSERT, true);
  EXPECT_EQ(Text(edit), u"worldabhello brave world ");
  Key(VK_BACK);
  Key(VK_HOME, true, false);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{0, 24}));
  // Every change told the parent: EN_UPDATE before EN_CHANGE.
  auto codes = Commands(edit);
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), EN_SETFOCUS);
  EXPECT_EQ(codes[1], EN_UPDATE);
  EXPECT_EQ(codes[2], EN_CHANGE);
}

TEST_F(EditTest, ClipboardMessagesReadOnlyAndUndoThroughMessages) {
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 200, 22, u"one two");
  SendMessageW(edit, EM_SETSEL, 0, 3);
  SendMessageW(edit, WM_CUT, 0, 0);
  EXPECT_EQ(Text(edit), u" two");
  EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
  SendMessageW(edit, EM_SETSEL, 4, 4);
  SendMessageW(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit), u" twoone");
  SendMessageW(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(edit), u" two");
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(edit), u"");
  EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
  SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
  // WM_SETTEXT is no edit of the user: the modify flag clears, EN_CHANGE still comes.
  Log().clear();
  SetWindowTextW(edit, u"fixed");
  EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
  EXPECT_EQ(Commands(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  // Read-only: keys and WM_CLEAR change nothing, copying still works; EM_REPLACESEL still writes.
  SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  Type(u"x");
  Key(VK_DELETE);
  SendMessageW(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(edit), u"fixed");
  SendMessageW(edit, WM_COPY, 0, 0);
  SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
  SendMessageW(edit, EM_SETSEL, 5, 5);
  SendMessageW(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit), u"fixedfixed");
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"!"));
  EXPECT_EQ(Text(edit), u"fixedfixed!");
  EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0)); // replaced as not undoable
}

// The clipboard keys reach a subclass as the clipboard messages, which it may take for itself.
TEST_F(EditTest, ClipboardKeysSendTheClipboardMessagesThroughTheWindowProcedure) {
  WNDCLASSW base{};
  ASSERT_TRUE(GetClassInfoW(nullptr, u"EDIT", &base));
  WNDCLASSW mine = base;
  mine.lpszClassName = u"TClipboardEdit";
  static WNDPROC inherited = base.lpfnWndProc;
  static std::vector<UINT> seen;
  static bool swallowPaste = false;
  seen.clear();
  mine.lpfnWndProc = [](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) -> LRESULT {
    if (AMsg == WM_CUT || AMsg == WM_COPY || AMsg == WM_PASTE || AMsg == WM_UNDO) {
      seen.push_back(AMsg);
      if (AMsg == WM_PASTE && swallowPaste) return 0;
    }
    return CallWindowProcW(inherited, AWnd, AMsg, AWParam, ALParam);
  };
  ASSERT_TRUE(RegisterClassW(&mine));
  HWND edit = Control(u"TClipboardEdit", ES_AUTOHSCROLL, 10, 10, 200, 22, u"one two");
  SetFocus(edit);
  struct KeyCase {
    const char* name;
    UINT key;
    bool shift, ctrl;
    UINT message;
  };
  const KeyCase cases[] = {
      {"Ctrl+Z", 'Z', false, true, WM_UNDO},
      {"Ctrl+C", 'C', false, true, WM_COPY},
      {"Ctrl+Insert", VK_INSERT, false, true, WM_COPY},
      {"Ctrl+V", 'V', false, true, WM_PASTE},
      {"Shift+Insert", VK_INSERT, true, false, WM_PASTE},
      {"Ctrl+X", 'X', false, true, WM_CUT},
      {"Shift+Delete", VK_DELETE, true, false, WM_CUT},
  };
  for (const KeyCase& c : cases) {
    SetWindowTextW(edit, u"one two");
    SendMessageW(edit, EM_SETSEL, 0, 3);
    seen.clear();
    Key(c.key, c.shift, c.ctrl);
    EXPECT_EQ(seen, std::vector<UINT>{c.message}) << c.name;
  }
  seen.clear();
  kx::win::InjectKey(VK_MENU, true);
  Key(VK_BACK);
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(seen, std::vector<UINT>{WM_UNDO}) << "Alt+Backspace";
  // The edit's own undo runs behind the message: the cut taken back, then put back again.
  EXPECT_EQ(Text(edit), u"one two");
  Key('Z', false, true);
  // The edit's own handling runs behind the message: the cut text pasted back at the end.
  EXPECT_EQ(Text(edit), u" two");
  Key(VK_END);
  Key('V', false, true);
  EXPECT_EQ(Text(edit), u" twoone");
  // A subclass that keeps the paste keeps the text as it is.
  swallowPaste = true;
  Key('V', false, true);
  Key(VK_INSERT, true);
  EXPECT_EQ(Text(edit), u" twoone");
  swallowPaste = false;
  // A read-only edit sends neither cut, paste nor undo; a password edit neither copy nor cut.
  SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  seen.clear();
  for (UINT key : {UINT('X'), UINT('V'), UINT('C'), UINT('Z')}) Key(key, false, true);
  Key(VK_INSERT, true);
  EXPECT_EQ(seen, std::vector<UINT>{WM_COPY});
  SendMessageW(edit, EM_SETREADONLY, FALSE, 0);
  SendMessageW(edit, EM_SETPASSWORDCHAR, u'*', 0);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  seen.clear();
  for (UINT key : {UINT('X'), UINT('C')}) Key(key, false, true);
  Key(VK_INSERT, false, true);
  EXPECT_EQ(seen, std::vector<UINT>{});
  DestroyWindow(edit);
  UnregisterClassW(u"TClipboardEdit", nullptr);
}

TEST_F(EditTest, LimitsNumbersCaseAndPasswords) {
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL | ES_NUMBER, 10, 10, 200, 22);
  SendMessageW(edit, EM_LIMITTEXT, 4, 0);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 4);
  SetFocus(edit);
  Log().clear();
  const unsigned beeps = kx::win::MessageBeepCount();
  Type(u"12a345");
  EXPECT_EQ(Text(edit), u"1234");
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps + 1) << "the letter, refused with a beep";
  auto codes = Commands(edit);
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
  // A replacement longer than the room is cut to the limit.
  SendMessageW(edit, EM_SETSEL, 0, 2);
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"9999"));
  EXPECT_EQ(Text(edit), u"9934");
  HWND upper = Control(u"EDIT", ES_AUTOHSCROLL | ES_UPPERCASE, 10, 40, 200, 22);
  SetFocus(upper);
  Type(u"Mixed");
  EXPECT_EQ(Text(upper), u"MIXED");
  // A password edit shows its character and keeps the text from the clipboard.
  HWND secret = Control(u"EDIT", ES_AUTOHSCROLL | ES_PASSWORD, 10, 70, 200, 22, u"secret");
  EXPECT_EQ(SendMessageW(secret, EM_GETPASSWORDCHAR, 0, 0), u'*');
  SendMessageW(secret, EM_SETPASSWORDCHAR, u'#', 0);
  EXPECT_EQ(SendMessageW(secret, EM_GETPASSWORDCHAR, 0, 0), u'#');
  SetWindowTextW(upper, u"keep");
  SendMessageW(upper, EM_SETSEL, 0, -1);
  SendMessageW(upper, WM_COPY, 0, 0);
  SendMessageW(secret, EM_SETSEL, 0, -1);
  SendMessageW(secret, WM_COPY, 0, 0);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, EM_LIMITTEXT, 0, 0);
  SendMessageW(upper, EM_SETSEL, 0, -1);
  SendMessageW(upper, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(upper), u"KEEP"); // pasted in upper case; the password edit copied nothing
  SendMessageW(secret, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_FALSE(GetWindowLongPtrW(secret, GWL_STYLE) & ES_PASSWORD);
}

TEST_F(EditTest, MouseSelectsByClickShiftClickDoubleClickAndDrag) {
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 300, 22, u"alpha beta gamma");
  auto x_of = [&](int AIndex) { return GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, AIndex, 0)); };
  // Positions and hit testing agree.
  for (int i = 0; i <= 16; ++i)
    EXPECT_EQ(LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(x_of(i), 5))), i) << i;
  EXPECT_LT(x_of(0), x_of(1));
  EXPECT_EQ(SendMessageW(edit, EM_POSFROMCHAR, 17, 0), -1);
  Click(edit, x_of(6), 5);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{6, 6}));
  kx::win::InjectKey(VK_SHIFT, true);
  Click(edit, x_of(10), 5);
  kx::win::InjectKey(VK_SHIFT, false);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{6, 10}));
  // A double click takes the word and the blank after it.
  POINT p = OnScreen(edit, x_of(7), 5);
  kx::win::InjectClick(p);
  kx::win::InjectClick(p);
  Pump();
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{6, 11}));
  // Dragging selects from the press to the pointer.
  kx::win::AdvanceClock(2000);
  kx::win::InjectMouseMove(OnScreen(edit, x_of(1), 5));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(OnScreen(edit, x_of(4), 5));
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{1, 4}));
}

TEST_F(EditTest, ContextMenuSelectsAllAndDeletes) {
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 300, 22, u"menu text");
  SetFocus(edit);
  // Right click opens the menu; "A" picks Select All.
  POINT p = OnScreen(edit, 20, 5);
  kx::win::InjectMouseMove(p);
  kx::win::InjectMouseButton(VK_RBUTTON, true);
  kx::win::InjectMouseButton(VK_RBUTTON, false);
  kx::win::InjectKey('A', true);
  kx::win::InjectKey('A', false);
  Pump();
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{0, 9}));
  kx::win::InjectMouseButton(VK_RBUTTON, true);
  kx::win::InjectMouseButton(VK_RBUTTON, false);
  kx::win::InjectKey('D', true);
  kx::win::InjectKey('D', false);
  Pump();
  EXPECT_EQ(Text(edit), u"");
}

TEST_F(EditTest, MultiLineLinesWithoutWrapAndScrolling) {
  HWND memo = Control(u"EDIT", ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL, 10, 10, 200, 60);
  SetWindowTextW(memo, u"Log====>\r\nsecond line that is long enough not to fit in the width\r\nthird");
  EXPECT_EQ(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), 3);
  struct Case {
    int Char, Line;
  };
  for (Case c : {Case{0, 0}, Case{8, 0}, Case{10, 1}, Case{40, 1}, Case{66, 1}, Case{68, 2}, Case{73, 2},
                 Case{500, 2}})
    EXPECT_EQ(SendMessageW(memo, EM_LINEFROMCHAR, c.Char, 0), c.Line) << c.Char;
  EXPECT_EQ(SendMessageW(memo, EM_LINEINDEX, 1, 0), 10);
  EXPECT_EQ(SendMessageW(memo, EM_LINEINDEX, 3, 0), -1);
  EXPECT_EQ(SendMessageW(memo, EM_LINELENGTH, 12, 0), 55);
  WCHAR buffer[16] = {};
  buffer[0] = 15;
  EXPECT_EQ(SendMessageW(memo, EM_GETLINE, 2, reinterpret_cast<LPARAM>(buffer)), 5);
  EXPECT_EQ(String(buffer, 5), u"third");
  // Enter types a line break; lines added at the end scroll the memo down.
  SetFocus(memo);
  Key(VK_END, false, true);
  for (int i = 0; i < 6; ++i) {
    Key(VK_RETURN);
    Type(u"x");
  }
  EXPECT_EQ(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), 9);
  int first = static_cast<int>(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(first, 0);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(memo, SB_VERT, &info));
  EXPECT_EQ(info.nMax, 8);
  EXPECT_EQ(info.nPos, first);
  SendMessageW(memo, EM_LINESCROLL, 0, -100);
  EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessageW(memo, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  SendMessageW(memo, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), first);
  // Up keeps the column, Shift+Down extends.
  SendMessageW(memo, EM_SETSEL, 2, 2);
  Key(VK_DOWN);
  EXPECT_EQ(Sel(memo), (std::pair<int, int>{12, 12}));
  Key(VK_DOWN, true);
  EXPECT_EQ(Sel(memo), (std::pair<int, int>{12, 70}));
}

TEST_F(EditTest, WordWrapBreaksAtBlanks) {
  HWND memo = Control(u"EDIT", ES_MULTILINE | WS_VSCROLL, 10, 10, 120, 80);
  SetWindowTextW(memo, u"aaaa bbbb cccc dddd eeee ffff gggg");
  int lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(lines, 1);
  // Each wrapped line starts a word.
  for (int i = 1; i < lines; ++i) {
    auto start = static_cast<int>(SendMessageW(memo, EM_LINEINDEX, i, 0));
    EXPECT_EQ(start % 5, 0) << i;
  }
}

TEST_F(EditTest, MarginsAndRects) {
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 200, 22, u"abc");
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 1));
  EXPECT_EQ(SendMessageW(edit, EM_GETMARGINS, 0, 0), MAKELONG(0, 1));
  EXPECT_EQ(GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)), 0);
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(5, 0));
  EXPECT_EQ(GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)), 5);
  RECT r{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right, 199);
  // Right alignment puts the text's end at the rectangle's right.
  HWND right = Control(u"EDIT", ES_RIGHT | ES_AUTOHSCROLL, 10, 40, 200, 22, u"abc");
  EXPECT_GT(GET_X_LPARAM(SendMessageW(right, EM_POSFROMCHAR, 0, 0)), 150);
}

TEST_F(EditTest, LooksInTheClassicColours) {
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL | WS_BORDER, 10, 10, 160, 22, u"Selected text", 7, 0);
  SendMessageW(edit, EM_SETSEL, 0, 8);
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(2, 0));
  HWND shown = Control(u"EDIT", ES_AUTOHSCROLL | ES_NOHIDESEL, 10, 40, 160, 22, u"No hide selection");
  SendMessageW(shown, EM_SETSEL, 3, 7);
  HWND memo = Control(u"EDIT", ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, 10, 70, 200, 90,
                      u"Log====>\r\nline two\r\n\u05E9\u05DC\u05D5\u05DD", 8, WS_EX_CLIENTEDGE);
  HWND off = Control(u"EDIT", ES_AUTOHSCROLL, 220, 10, 160, 22, u"disabled", 9, WS_EX_CLIENTEDGE);
  EnableWindow(off, FALSE);
  HWND rtl =
      Control(u"EDIT", ES_AUTOHSCROLL | ES_NOHIDESEL, 220, 40, 160, 22,
              u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", 10, WS_EX_CLIENTEDGE | WS_EX_RTLREADING);
  SendMessageW(rtl, EM_SETSEL, 0, 4);
  Control(u"EDIT", ES_CENTER | ES_AUTOHSCROLL | ES_PASSWORD, 220, 70, 160, 22, u"secret", 11,
          WS_EX_CLIENTEDGE);
  (void)memo;
  ExpectLooksLike(Parent, "edit_controls");
}

TEST_F(EditTest, RightToLeftTextRunsFromTheRight) {
  // Hebrew "shalom": the first character is the rightmost one.
  HWND edit =
      Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 200, 22, u"\u05E9\u05DC\u05D5\u05DD", 7, WS_EX_RTLREADING);
  auto x_of = [&](int AIndex) { return GET_X_LPARAM(SendMessageW(edit, EM_POSFROMCHAR, AIndex, 0)); };
  EXPECT_GT(x_of(0), x_of(1));
  EXPECT_GT(x_of(3), x_of(4));
  EXPECT_GT(x_of(0), 150); // laid out against the right edge
  for (int i = 0; i <= 4; ++i)
    EXPECT_EQ(LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(x_of(i), 5))), i) << i;
  // The keys still move through the text in its order.
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, 0);
  Key(VK_RIGHT, true);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{0, 1}));
}

TEST_F(EditTest, TheCaretFollowsTheSelectionAndBlinks) {
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 200, 22, u"caret");
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 3, 3);
  POINT caret{};
  GetCaretPos(&caret);
  LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, 3, 0);
  EXPECT_EQ(caret, (POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)}));
  // The caret inverts its pixels on and off with the blink time.
  Pump();
  auto pixel = [&] { return kx::win::CaptureWindow(edit, true)->Pixel(caret.x, caret.y + 2) & 0xFFFFFF; };
  std::uint32_t first = pixel();
  kx::win::AdvanceClock(GetCaretBlinkTime());
  Pump();
  EXPECT_NE(pixel(), first);
}

TEST_F(EditTest, ScrollsSidewaysToTheCaretOrStopsAtTheWidth) {
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 60, 22);
  SetFocus(edit);
  Type(u"a text much longer than the edit");
  EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 5); // the first character shown
  Key(VK_HOME);
  EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // Without ES_AUTOHSCROLL the text stops where the edit ends.
  HWND fixed = Control(u"EDIT", 0, 10, 40, 60, 22);
  SetFocus(fixed);
  Log().clear();
  Type(u"a text much longer than the edit");
  int length = GetWindowTextLengthW(fixed);
  EXPECT_GT(length, 3);
  EXPECT_LT(length, 20);
  auto codes = Commands(fixed);
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
}

TEST_F(EditTest, DraggingPastTheEdgeScrollsAndSelects) {
  HWND edit =
      Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 80, 22, u"drag selecting beyond the right edge of the edit");
  kx::win::InjectMouseMove(OnScreen(edit, 3, 8));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(OnScreen(edit, 150, 8));
  Pump();
  int before = Sel(edit).second;
  for (int i = 0; i < 20; ++i) {
    kx::win::AdvanceClock(100);
    Pump();
  }
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Sel(edit).first, 0);
  EXPECT_GT(Sel(edit).second, before + 10);
  EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, TheParentChoosesTheColours) {
  static HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  Handler() = [](HWND, UINT AMsg, WPARAM AWParam, LPARAM, LRESULT& AResult) {
    if (AMsg != WM_CTLCOLOREDIT) return false;
    SetTextColor(reinterpret_cast<HDC>(AWParam), RGB(0, 0, 255));
    SetBkColor(reinterpret_cast<HDC>(AWParam), RGB(255, 0, 0));
    AResult = reinterpret_cast<LRESULT>(red);
    return true;
  };
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 100, 22, u"WWW");
  HWND off = Control(u"EDIT", ES_AUTOHSCROLL | ES_READONLY, 10, 40, 100, 22, u"WWW", 8);
  Pump();
  auto picture = kx::win::CaptureWindow(edit, true);
  EXPECT_EQ(picture->Pixel(95, 18) & 0xFFFFFF, 0xFF0000u);
  bool blue = false;
  for (int y = 0; y < 20 && !blue; ++y)
    for (int x = 0; x < 40 && !blue; ++x) blue = (picture->Pixel(x, y) & 0xFFFFFF) == 0x0000FFu;
  EXPECT_TRUE(blue);
  // A read-only edit asks with WM_CTLCOLORSTATIC instead.
  EXPECT_EQ(kx::win::CaptureWindow(off, true)->Pixel(95, 18) & 0xFFFFFF,
            ((GetRValue(GetSysColor(COLOR_3DFACE)) << 16) | (GetGValue(GetSysColor(COLOR_3DFACE)) << 8) |
             GetBValue(GetSysColor(COLOR_3DFACE))));
}

TEST_F(EditTest, AParentMayDestroyTheEditFromANotification) {
  Handler() = [](HWND, UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT&) {
    if (AMsg == WM_COMMAND && HIWORD(AWParam) == EN_UPDATE) DestroyWindow(reinterpret_cast<HWND>(ALParam));
    return false;
  };
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 100, 22);
  SetFocus(edit);
  Type(u"x");
  EXPECT_FALSE(IsWindow(edit));
}

TEST_F(EditTest, AClassBuiltOnTheEditBehavesAsOne) {
  WNDCLASSW base{};
  ASSERT_TRUE(GetClassInfoW(nullptr, u"edit", &base)); // names compare without case
  EXPECT_GE(base.cbWndExtra, static_cast<int>(sizeof(void*)));
  WNDCLASSW mine = base;
  mine.lpszClassName = u"TStreamEdit";
  static WNDPROC inherited = base.lpfnWndProc;
  static int seen = 0;
  mine.lpfnWndProc = [](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) -> LRESULT {
    if (AMsg == WM_CHAR) ++seen;
    return CallWindowProcW(inherited, AWnd, AMsg, AWParam, ALParam);
  };
  ASSERT_TRUE(RegisterClassW(&mine));
  HWND edit = Control(u"TStreamEdit", ES_AUTOHSCROLL, 10, 10, 100, 22, u"sub");
  SetFocus(edit);
  Key(VK_END);
  Type(u"class");
  EXPECT_EQ(Text(edit), u"subclass");
  EXPECT_EQ(seen, 5);
  DestroyWindow(edit);
  UnregisterClassW(u"TStreamEdit", nullptr);
}

TEST_F(EditTest, LinesAfterManyEditsAreTheLinesOfTheWholeText) {
  // Edits lay out only the lines they touch; the result must equal laying out the text afresh.
  const char16_t* pieces[] = {u"\r\n",
                              u"\r",
                              u"\n",
                              u"word ",
                              u"a much longer run of several words ",
                              u"x",
                              u"\r\n\r\n",
                              u"\u05E9\u05DC\u05D5\u05DD ",
                              u""};
  for (DWORD wrap : {DWORD(0), DWORD(ES_AUTOHSCROLL)}) {
    DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | wrap;
    HWND edited = Control(u"EDIT", style, 10, 10, 120, 200, u"start\r\nof the text", 1);
    unsigned seed = 12345;
    auto next = [&](unsigned AMod) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % AMod;
    };
    for (int step = 0; step < 300; ++step) {
      int length = GetWindowTextLengthW(edited);
      int a = static_cast<int>(next(static_cast<unsigned>(length + 1)));
      int b = std::min(length, a + static_cast<int>(next(6)));
      const char16_t* piece = pieces[next(std::size(pieces))];
      // Now and then the whole text changes at once: undone, or set anew with a piece put in.
      if (step % 41 == 40) {
        SendMessageW(edited, EM_UNDO, 0, 0);
      } else if (step % 53 == 52) {
        String text = Text(edited);
        SetWindowTextW(edited, text.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), piece).c_str());
      } else {
        SendMessageW(edited, EM_SETSEL, a, b);
        SendMessageW(edited, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(piece));
      }
    }
    String text = Text(edited);
    HWND fresh = Control(u"EDIT", style, 140, 10, 120, 200, text.c_str(), 2);
    int lines = static_cast<int>(SendMessageW(fresh, EM_GETLINECOUNT, 0, 0));
    ASSERT_EQ(SendMessageW(edited, EM_GETLINECOUNT, 0, 0), lines) << wrap;
    for (int i = 0; i < lines; ++i) {
      EXPECT_EQ(SendMessageW(edited, EM_LINEINDEX, i, 0), SendMessageW(fresh, EM_LINEINDEX, i, 0))
          << wrap << " " << i;
      EXPECT_EQ(SendMessageW(edited, EM_LINELENGTH, SendMessageW(fresh, EM_LINEINDEX, i, 0), 0),
                SendMessageW(fresh, EM_LINELENGTH, SendMessageW(fresh, EM_LINEINDEX, i, 0), 0));
    }
    DestroyWindow(edited);
    DestroyWindow(fresh);
  }
}

// A log memo holds its text once, also while lines are added at its end as a log adds them (a
// text that grows may take up to twice its length, as strings do).
TEST_F(EditTest, AMemoHoldsItsTextOnce) {
  HWND memo = Control(u"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 10, 10, 900, 120);
  SendMessageW(memo, EM_LIMITTEXT, 0, 0); // as a memo of the framework asks: no limit
  const String line = u"12/17/2026 12:19:07 AM===> restart stream : a stream named at some length, as some are\r\n";
  // The line measured once beforehand: its shapes belong to the text engine, not to the memo.
  SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
  String text;
  for (int i = 0; i < 2000; ++i) text += line;
  const double text_bytes = static_cast<double>(text.size() * sizeof(char16_t));
  const std::size_t before = kx::testing::HeapInUse();
  SendMessageW(memo, EM_SETSEL, 0, -1);
  SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  EXPECT_LT(static_cast<double>(kx::testing::HeapInUse() - before), 1.5 * text_bytes);
  for (int i = 0; i < 20; ++i) {
    const int end = GetWindowTextLengthW(memo);
    SendMessageW(memo, EM_SETSEL, end, end);
    SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
  }
  EXPECT_LT(static_cast<double>(kx::testing::HeapInUse() - before), 3 * text_bytes);
  DestroyWindow(memo);
}

// Key messages a program sends its own edit act at once, as typed keys do, with the keyboard's
// shift state of the moment.
TEST_F(EditTest, SentKeyMessagesActAtOnce) {
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 200, 22, u"abcd");
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 4, 4);
  SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{3, 3}));
  SendMessageW(edit, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{0, 0}));
  SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(Text(edit), u"bcd");
  SendMessageW(edit, WM_CHAR, u'x', 0);
  EXPECT_EQ(Text(edit), u"xbcd");
  SendMessageW(edit, WM_KEYDOWN, VK_END, 0);
  SendMessageW(edit, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(Text(edit), u"xbc");
  kx::win::InjectKey(VK_SHIFT, true);
  Pump();
  SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 0);
  SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 0);
  // Nothing waits in the queue for them.
  MSG msg{};
  EXPECT_FALSE(PeekMessageW(&msg, edit, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  kx::win::InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{1, 3}));
}

// With redrawing off the edit keeps the focus and its editing, draws nothing, and counts as not
// visible; switched on again it draws once it is invalidated.
TEST_F(EditTest, RedrawingSwitchedOffAndOn) {
  auto same = [](const kx::gdi::Surface& A, const kx::gdi::Surface& B) {
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x)
        if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
    return true;
  };
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 200, 22, u"before");
  SetFocus(edit);
  Pump();
  auto before = kx::win::CaptureWindow(edit);
  SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(edit));
  SetWindowTextW(edit, u"after, longer");
  Key(VK_END);
  Type(u"!");
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Text(edit), u"after, longer!");
  Pump();
  EXPECT_TRUE(same(*kx::win::CaptureWindow(edit), *before)) << "nothing drawn";
  SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(IsWindowVisible(edit));
  InvalidateRect(edit, nullptr, TRUE);
  Pump();
  EXPECT_FALSE(same(*kx::win::CaptureWindow(edit), *before));
}

namespace {

// The ink of a window's client area (what is not the background of its top-left pixel), cut to
// the box around it: one row of '#' and '.' a line.
std::vector<std::string> ink_of(HWND AWnd) {
  auto picture = kx::win::CaptureWindow(AWnd);
  if (!picture) return {"no picture"};
  const std::uint32_t paper = picture->Pixel(0, 0) & 0xFFFFFF;
  int left = picture->Width(), top = picture->Height(), right = -1, bottom = -1;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x)
      if ((picture->Pixel(x, y) & 0xFFFFFF) != paper) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  std::vector<std::string> rows;
  for (int y = top; y <= bottom; ++y) {
    std::string row;
    for (int x = left; x <= right; ++x) row += (picture->Pixel(x, y) & 0xFFFFFF) != paper ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

} // namespace

// A character beyond the basic plane is two code units and one character: typed from an input
// method, crossed by the caret, selected and deleted whole, and drawn as its glyph from a font that
// has it, the same glyph a list draws.
TEST_F(EditTest, ASurrogatePairIsOneCharacter) {
  const String smile = u"\U0001F525";
  HWND edit = Control(u"EDIT", ES_AUTOHSCROLL, 10, 10, 200, 22);
  Click(edit, 5, 5);
  Type(u"ab");
  const auto type_smile = [&] {
    kx::win::InjectKeyWithText(0xE7, true, smile);
    kx::win::InjectKey(0xE7, false);
    Pump();
  };
  Key(VK_LEFT);
  type_smile();
  EXPECT_EQ(Text(edit), u"a" + smile + u"b");
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{3, 3}));
  Key(VK_LEFT);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{1, 1}));
  Key(VK_RIGHT);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{3, 3}));
  Key(VK_BACK);
  EXPECT_EQ(Text(edit), u"ab");
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{1, 1}));
  type_smile();
  Key(VK_LEFT);
  Key(VK_DELETE);
  EXPECT_EQ(Text(edit), u"ab");
  type_smile();
  Key(VK_LEFT, true);
  EXPECT_EQ(Sel(edit), (std::pair<int, int>{1, 3}));
  Key(VK_DELETE);
  EXPECT_EQ(Text(edit), u"ab");

  // Drawn: the glyph of the character, not the font's missing glyph, and the one a list draws.
  const auto edit_ink = [&](const String& AText) {
    SetWindowTextW(edit, AText.c_str());
    SendMessageW(edit, EM_SETSEL, 0, 0);
    HideCaret(edit);
    Pump();
    return ink_of(edit);
  };
  SetFocus(Parent);
  const auto drawn = edit_ink(smile);
  EXPECT_NE(drawn, edit_ink(u"\U0010FFFD")) << "a font has the character";
  INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&init));
  HWND list = Control(WC_LISTVIEWW, LVS_REPORT | LVS_NOCOLUMNHEADER, 10, 40, 200, 40);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = 180;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<LPWSTR>(smile.c_str());
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  Pump();
  EXPECT_EQ(ink_of(list), drawn);
}
