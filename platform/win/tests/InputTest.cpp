/*
 * Tests of keyboard and mouse input from injection to the message a window logs. Injected events
 * wait until the queue is read, so most tests clear the log, inject, call Pump() and then compare
 * the logged messages, their parameters and the key, capture or activation state. Some install a
 * Handler() to answer a message in place of the default handling. Time is moved on with
 * AdvanceClock rather than by waiting, which keeps the double click and hover tests exact.
 */
#include "platform/win/tests/WinTestSupport.h"

using InputTest = WinTest;
using kx::win::InjectKey;
using kx::win::InjectMouseButton;
using kx::win::InjectMouseMove;

namespace {
// Narrows LParam to the 32 bits that key data uses, so that bit tests and comparisons are
// unsigned.
DWORD key_data(const Logged* AMsg) { return static_cast<DWORD>(AMsg->LParam); }
} // namespace

// Follows Shift+A with one auto-repeat and then an arrow key, checking the order of the messages,
// their key codes and their key data. A second press without a release between is what makes the
// repeat.
TEST_F(InputTest, KeysCarryTheirKeyDataAndBecomeCharacters) {
  Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  Log().clear();
  InjectKey(VK_SHIFT, true);
  InjectKey('A', true);
  InjectKey('A', true); // auto-repeat
  InjectKey('A', false);
  InjectKey(VK_SHIFT, false);
  InjectKey(VK_LEFT, true);
  InjectKey(VK_LEFT, false);
  Pump();
  auto keys = Events({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
  std::vector<UINT> kinds;
  for (auto& k : keys) kinds.push_back(k.second);
  // The character comes straight after the press it belongs to, the repeat gives another one, and
  // Shift and the arrow give none.
  EXPECT_EQ(kinds, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYUP,
                                      WM_KEYUP, WM_KEYDOWN, WM_KEYUP}));
  std::vector<DWORD> data;
  std::vector<WPARAM> params;
  for (auto& l : Log())
    if (l.Msg == WM_KEYDOWN || l.Msg == WM_KEYUP || l.Msg == WM_CHAR) {
      // Collected from the same three messages as the kinds above, so an index means the same
      // message in each vector; 2 and 4 are the characters.
      data.push_back(static_cast<DWORD>(l.LParam));
      params.push_back(l.WParam);
    }
  EXPECT_EQ(params, (std::vector<WPARAM>{VK_SHIFT, 'A', u'A', 'A', u'A', 'A', VK_SHIFT, VK_LEFT, VK_LEFT}));
  // Key data has the repeat count in the low word, the scan code in bits 16 to 23, the extended
  // flag in bit 24, the previous state in bit 30 and the transition in bit 31. So 0x401E0001 is
  // scan code 0x1E with bit 30 set, and 0xC01E0001 has bits 30 and 31.
  EXPECT_EQ(data[0], 0x002A0001u); // shift: scan code 0x2A
  EXPECT_EQ(data[1], 0x001E0001u); // first press
  EXPECT_EQ(data[3], 0x401E0001u); // repeat: previous state set
  EXPECT_EQ(data[5], 0xC01E0001u); // release
  EXPECT_EQ(data[7], 0x014B0001u); // an extended key
  EXPECT_EQ(data[8], 0xC14B0001u);
}

TEST_F(InputTest, AltCombinationsAndF10AreSystemKeys) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  Log().clear();
  // Alt goes down first and up last, so X is pressed and released with Alt held; F10 then follows
  // on its own and still counts as a system key.
  InjectKey(VK_MENU, true);
  InjectKey('X', true);
  InjectKey('X', false);
  InjectKey(VK_MENU, false);
  InjectKey(VK_F10, true);
  InjectKey(VK_F10, false);
  Pump();
  EXPECT_EQ(Messages(hwnd, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_CHAR}),
            (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP,
                               WM_SYSKEYDOWN, WM_SYSKEYUP}));
  const Logged* syschar = Last(hwnd, WM_SYSCHAR);
  // Lower case, as neither Shift nor Caps Lock takes part.
  EXPECT_EQ(syschar->WParam, u'x');
  EXPECT_TRUE(key_data(syschar) & (1u << 29)); // Alt held
  // The last WM_SYSKEYUP is that of F10, pressed after Alt was released, so the bit for Alt is
  // clear.
  EXPECT_FALSE(key_data(Last(hwnd, WM_SYSKEYUP)) & (1u << 29));
}

// The application key and Shift+F10 ask the focused window for its context menu at no mouse
// position (the parent hears of it when the child leaves it unhandled); Shift+F10 opens no menu bar.
TEST_F(InputTest, TheContextMenuKeysAskTheFocusedWindowForItsMenu) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
  SetFocus(child);
  Pump();
  struct Case {
    const char* Keys;
    std::vector<UINT> Down;
    bool Menu;
  };
  for (const Case& c : {Case{"Apps", {VK_APPS}, true}, Case{"Shift+F10", {VK_SHIFT, VK_F10}, true},
                        Case{"F10", {VK_F10}, false}}) {
    SCOPED_TRACE(c.Keys);
    Log().clear();
    for (UINT key : c.Down) InjectKey(key, true);
    // Released in reverse order, so in Shift+F10 the F10 comes up while Shift is still down, as it
    // does under a hand.
    for (auto it = c.Down.rbegin(); it != c.Down.rend(); ++it) InjectKey(*it, false);
    Pump();
    // Nothing handles the message, so the focused child gets it first and the default handling
    // passes it to the parent: one for each when a menu is asked for.
    EXPECT_EQ(Messages(child, {WM_CONTEXTMENU}).size(), c.Menu ? 1u : 0u);
    EXPECT_EQ(Messages(top, {WM_CONTEXTMENU}).size(), c.Menu ? 1u : 0u);
    // Null in the round for F10 alone, where no context menu is asked for.
    if (const Logged* menu = Last(child, WM_CONTEXTMENU)) {
      EXPECT_EQ(menu->WParam, reinterpret_cast<WPARAM>(child));
      // Both coordinates are -1, the mark of a request from the keyboard.
      EXPECT_EQ(GET_X_LPARAM(menu->LParam), -1);
      EXPECT_EQ(GET_Y_LPARAM(menu->LParam), -1);
    }
    EXPECT_EQ(Messages(top, {WM_SYSCOMMAND}).size(), c.Menu ? 0u : 1u) << "the menu bar opens for F10 alone";
  }
}

// F1 asks the focused window for help, with the window, its identifier and the pointer's place; the
// parent hears of it when the child leaves it unhandled. Ctrl+F1 is the program's own key.
TEST_F(InputTest, F1AsksTheFocusedWindowForHelp) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
  // The identifier is given as a number of its own so that it can be recognised in iCtrlId below.
  SetWindowLongPtrW(child, GWLP_ID, 7);
  SetFocus(child);
  InjectMouseMove({30, 40});
  Pump();
  std::vector<HELPINFO> asked;
  // Copies the structure, which lives only as long as the message, and records it at the parent
  // alone. Returning false leaves the message to the default handling, which is what carries it up
  // from the child.
  Handler() = [&asked, top](HWND AWnd, UINT AMsg, WPARAM, LPARAM ALParam, LRESULT&) {
    if (AWnd == top && AMsg == WM_HELP) asked.push_back(*reinterpret_cast<const HELPINFO*>(ALParam));
    return false;
  };
  for (const bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "Ctrl+F1" : "F1");
    asked.clear();
    if (ctrl) InjectKey(VK_CONTROL, true);
    InjectKey(VK_F1, true);
    InjectKey(VK_F1, false);
    if (ctrl) InjectKey(VK_CONTROL, false);
    Pump();
    ASSERT_EQ(asked.size(), ctrl ? 0u : 1u);
    if (ctrl) continue;
    EXPECT_EQ(asked[0].iContextType, HELPINFO_WINDOW);
    // The parent is told of the window help was asked for, not of itself.
    EXPECT_EQ(asked[0].hItemHandle, child);
    EXPECT_EQ(asked[0].iCtrlId, 7);
    EXPECT_EQ(asked[0].MousePos.x, 30);
    EXPECT_EQ(asked[0].MousePos.y, 40);
  }
  // The handler refers to the local list, so it is taken away before the list goes out of scope.
  Handler() = nullptr;
}

TEST_F(InputTest, KeyStateFollowsTheMessagesAndAsyncStateTheInjection) {
  Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  InjectKey(VK_CONTROL, true);
  // The asynchronous state changes at injection, while GetKeyState changes as the thread reads the
  // key message; between the two, the answers differ.
  EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000); // not read yet
  Pump();
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  // The plain Ctrl key counts as the left one, so the state of both codes is set.
  EXPECT_TRUE(GetKeyState(VK_LCONTROL) & 0x8000);
  BYTE state[256];
  GetKeyboardState(state);
  EXPECT_EQ(state[VK_CONTROL] & 0x80, 0x80);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
  InjectKey(VK_CAPITAL, true);
  InjectKey(VK_CAPITAL, false);
  Pump();
  // Bit 0 is the toggle, which outlasts the release; bit 7 is the one that says the key is down.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1); // toggled
}

// Keys released while another application had the keyboard: the display says which keys are held
// as one of our windows gains it, and the others are up again, quietly.
TEST_F(InputTest, KeysTheDesktopDoesNotHoldAreReleasedWithoutAMessage) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  InjectKey(VK_MENU, true);
  InjectKey(VK_RSHIFT, true);
  InjectKey(VK_RETURN, true);
  InjectMouseButton(VK_LBUTTON, true);
  Pump();
  ASSERT_TRUE(GetKeyState(VK_MENU) & 0x8000);
  // Read rather than assumed to be off, so the check holds whichever way Caps Lock stands.
  const BYTE capital = static_cast<BYTE>(GetKeyState(VK_CAPITAL) & 1);
  Log().clear();
  std::array<bool, 256> held{};
  // Right Shift alone is reported as held. VK_SHIFT is left out on purpose of the checks below:
  // the general code has to stay down because one of its sides is.
  held[VK_RSHIFT] = true;
  kx::win::ReleaseKeysNotHeld(held);
  Pump();
  EXPECT_TRUE(Messages(hwnd, {WM_KEYUP, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR}).empty());
  // Alt must come up under both its general and its left code, and in both key states.
  for (int vk : {VK_MENU, VK_LMENU, VK_RETURN}) {
    EXPECT_FALSE(GetKeyState(vk) & 0x8000) << vk;
    EXPECT_FALSE(GetAsyncKeyState(vk) & 0x8000) << vk;
  }
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000) << "a held key stays";
  EXPECT_TRUE(GetKeyState(VK_RSHIFT) & 0x8000);
  // The left button is not among the held keys either, yet it stays down, since the list speaks
  // for the keyboard alone.
  EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000) << "the buttons are the pointer's";
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, capital) << "toggles stay";
  InjectMouseButton(VK_LBUTTON, false);
  InjectKey(VK_RSHIFT, false);
  Pump();
}

// One key with its modifiers and the character it should give; control characters are written as
// plain numbers.
struct CharCase {
  UINT Vk;
  bool Shift, Ctrl, Caps;
  int Expected; // 0: no character
};
// Caps Lock swaps the case of letters, so together with Shift it gives lower case again, but it
// leaves the digit row alone. Ctrl with a letter gives the letter's place in the alphabet, from 1
// for A to 26 for Z.
const CharCase kCharCases[] = {
    {'A', false, false, false, u'a'},      {'A', true, false, false, u'A'},
    {'A', false, false, true, u'A'},       {'A', true, false, true, u'a'},
    {'A', false, true, false, 1},          {'Z', false, true, false, 26},
    {'1', true, false, false, u'!'},       {'1', true, false, true, u'!'},
    {VK_OEM_1, false, false, false, u';'}, {VK_OEM_7, true, false, false, u'"'},
    {VK_RETURN, false, false, false, 13},  {VK_BACK, false, true, false, 0x7F},
    {VK_SPACE, false, false, false, u' '}, {VK_F1, false, false, false, 0},
    {VK_LEFT, false, false, false, 0},
};

TEST_F(InputTest, TheUsLayoutTranslatesKeysToCharacters) {
  for (const auto& c : kCharCases) {
    // The state is built by hand, so the result depends on no injected key: 0x80 says a key is
    // down and 0x01 that it is toggled on.
    BYTE state[256] = {};
    if (c.Shift) state[VK_SHIFT] = 0x80;
    if (c.Ctrl) state[VK_CONTROL] = 0x80;
    if (c.Caps) state[VK_CAPITAL] = 0x01;
    WCHAR out[2] = {};
    int count = ToUnicode(c.Vk, MapVirtualKeyW(c.Vk, MAPVK_VK_TO_VSC), state, out, 2, 0);
    EXPECT_EQ(count, c.Expected ? 1 : 0) << c.Vk;
    // With no character there is nothing in the buffer to compare.
    if (count) {
      EXPECT_EQ(out[0], c.Expected) << c.Vk;
    }
  }
  EXPECT_EQ(VkKeyScanW(u'a'), 'A');
  // The low byte is the key and the high byte the modifiers, 1 for Shift and 2 for Ctrl; so & is
  // Shift+7 and character 1 is Ctrl+A.
  EXPECT_EQ(VkKeyScanW(u'A'), 0x100 | 'A');
  EXPECT_EQ(VkKeyScanW(u'&'), 0x100 | '7');
  EXPECT_EQ(VkKeyScanW(u'/'), VK_OEM_2);
  EXPECT_EQ(VkKeyScanW(1), 0x200 | 'A');
  // No key of this layout gives this character, which is answered with -1.
  EXPECT_EQ(VkKeyScanW(u'\u00E9'), -1);
  EXPECT_EQ(MapVirtualKeyW('a' - 32, MAPVK_VK_TO_CHAR), u'A');
  EXPECT_EQ(MapVirtualKeyW(VK_OEM_2, MAPVK_VK_TO_CHAR), u'/');
  EXPECT_EQ(MapVirtualKeyW(VK_SHIFT, MAPVK_VK_TO_VSC), 0x2Au);
  // Scan code 0x36 is the right Shift: the plain mapping gives the general code and the extended
  // one tells the sides apart.
  EXPECT_EQ(MapVirtualKeyW(0x36, MAPVK_VSC_TO_VK), VK_SHIFT);
  EXPECT_EQ(MapVirtualKeyW(0x36, MAPVK_VSC_TO_VK_EX), VK_RSHIFT);
}

TEST_F(InputTest, MouseMessagesUseClientCoordinatesAndNonClientHitCodes) {
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
  Pump();
  Log().clear();
  InjectKey(VK_SHIFT, true);
  kx::win::InjectClick(POINT{150, 160});
  InjectKey(VK_SHIFT, false);
  kx::win::InjectClick(POINT{150, 105}); // caption
  Pump();
  const Logged* down = Last(hwnd, WM_LBUTTONDOWN);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->WParam, MK_LBUTTON | MK_SHIFT);
  // The client area starts at 100 + 4 across and 100 + 4 + 19 down, so the click arrives as (46,
  // 37).
  EXPECT_EQ(down->LParam, MAKELPARAM(150 - 104, 160 - 123)); // the frame is 4 wide, the caption 19 high
  // The flags describe the state after the event, so the released button is no longer among them
  // while Shift still is.
  EXPECT_EQ(Last(hwnd, WM_LBUTTONUP)->WParam, MK_SHIFT);
  const Logged* nc = Last(hwnd, WM_NCLBUTTONDOWN);
  ASSERT_TRUE(nc);
  EXPECT_EQ(nc->WParam, static_cast<WPARAM>(HTCAPTION));
  // Non-client messages carry screen coordinates, so the injected point arrives unchanged.
  EXPECT_EQ(nc->LParam, MAKELPARAM(150, 105));
  // WM_SETCURSOR tells the window under the mouse the hit code and the mouse message.
  const Logged* cursor = Last(hwnd, WM_SETCURSOR);
  // The last one belongs to the release over the caption, and it names the client form of the
  // mouse message even there.
  EXPECT_EQ(cursor->LParam, MAKELPARAM(HTCAPTION, WM_LBUTTONUP));
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTimeAndDistance) {
  HWND with = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND without = Create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, 0, u"PlainLogWindow");
  Pump();
  // Injects two clicks AGap milliseconds apart and returns the presses AWnd logs. Moving the clock
  // on by a second at the end keeps the next pair from joining up with this one.
  auto clicks = [&](POINT AFirst, POINT ASecond, DWORD AGap, HWND AWnd) {
    kx::win::InjectClick(AFirst);
    kx::win::AdvanceClock(AGap);
    kx::win::InjectClick(ASecond);
    Log().clear();
    Pump();
    auto list = Messages(AWnd, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    kx::win::AdvanceClock(1000);
    return list;
  };
  // One pixel across and two down after 100 ms still count as a double click. The next two pairs
  // each break one condition: 501 ms is just over the 500 allowed, and three pixels across are too
  // far.
  EXPECT_EQ(clicks({10, 10}, {11, 12}, 100, with), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
  EXPECT_EQ(clicks({10, 10}, {10, 10}, 501, with), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  EXPECT_EQ(clicks({10, 10}, {13, 10}, 100, with), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  // Same place and a short gap, but the class lacks the style for double clicks, so both are plain
  // presses.
  EXPECT_EQ(clicks({210, 10}, {210, 10}, 100, without), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  // A third click is a plain press again.
  kx::win::InjectClick({20, 20});
  kx::win::InjectClick({20, 20});
  kx::win::InjectClick({20, 20});
  Log().clear();
  Pump();
  EXPECT_EQ(Messages(with, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, CaptureTakesTheMouseAnywhereAndTellsTheLoser) {
  HWND a = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  Pump();
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(GetCapture(), a);
  Log().clear();
  InjectMouseMove(POINT{250, 50}); // over b
  Pump();
  const Logged* move = Last(a, WM_MOUSEMOVE);
  ASSERT_TRUE(move);
  // The window's client area begins at the screen's origin, so here client and screen coordinates
  // agree.
  EXPECT_EQ(move->LParam, MAKELPARAM(250, 50));
  EXPECT_EQ(Messages(b, {WM_MOUSEMOVE}), std::vector<UINT>{});
  InjectMouseMove(POINT{-5, -7});
  Pump();
  // Beyond the left and top edges the coordinates are negative, so they must be read as signed
  // 16-bit values; LOWORD would turn -5 into 65531.
  EXPECT_EQ(GET_X_LPARAM(Last(a, WM_MOUSEMOVE)->LParam), -5);
  EXPECT_EQ(GET_Y_LPARAM(Last(a, WM_MOUSEMOVE)->LParam), -7);
  EXPECT_EQ(SetCapture(b), a);
  const Logged* changed = Last(a, WM_CAPTURECHANGED);
  ASSERT_TRUE(changed);
  // The loser is told who took the capture; after ReleaseCapture nobody did, and the value is 0.
  EXPECT_EQ(reinterpret_cast<HWND>(changed->LParam), b);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(Last(b, WM_CAPTURECHANGED)->LParam, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, MouseLeaveAndHoverAreReportedOnce) {
  HWND a = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  Pump();
  InjectMouseMove(POINT{50, 50});
  Pump();
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_HOVER, a, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&track));
  // TME_QUERY asks for nothing new but fills the structure with the tracking now in force.
  TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
  TrackMouseEvent(&query);
  EXPECT_EQ(query.hwndTrack, a);
  EXPECT_EQ(query.dwFlags, TME_LEAVE | TME_HOVER);
  Log().clear();
  // HOVER_DEFAULT stands for the system's hover time, 400 ms, which passes here without the mouse
  // moving.
  kx::win::AdvanceClock(400);
  Pump();
  ASSERT_TRUE(Last(a, WM_MOUSEHOVER));
  EXPECT_EQ(Last(a, WM_MOUSEHOVER)->LParam, MAKELPARAM(50, 50));
  // Leaving, even while the window holds the capture, gives one WM_MOUSELEAVE.
  SetCapture(a);
  InjectMouseMove(POINT{250, 50});
  InjectMouseMove(POINT{260, 50});
  Pump();
  // The log still holds the hover from before. Two moves outside give one leave, because the
  // request is used up by the first.
  EXPECT_EQ(Messages(a, {WM_MOUSELEAVE, WM_MOUSEHOVER}), (std::vector<UINT>{WM_MOUSEHOVER, WM_MOUSELEAVE}));
  ReleaseCapture();
  // Asking while the mouse is elsewhere answers at once.
  Log().clear();
  // The mouse is still at (260, 50), outside the tracked window, so the leave message follows
  // without another move.
  TrackMouseEvent(&track);
  Pump();
  EXPECT_EQ(Messages(a, {WM_MOUSELEAVE}), std::vector<UINT>{WM_MOUSELEAVE});
  (void)b;
}

TEST_F(InputTest, LeavingEveryWindowGivesTheThreadOneMessage) {
  Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  // Takes a single message from the queue. When there is none it returns one with the number
  // 0xFFFF, so an empty queue cannot pass for WM_NULL, which is 0.
  auto next = [] {
    MSG msg{};
    return PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) ? msg : MSG{HWND(-1), 0xFFFF, 0, 0, 0, {}};
  };
  InjectMouseMove(POINT{50, 50});
  Pump();
  InjectMouseMove(POINT{500, 500}); // the bare desktop
  const MSG told = next();
  EXPECT_EQ(told.message, static_cast<UINT>(WM_NULL));
  EXPECT_EQ(told.hwnd, nullptr);
  EXPECT_EQ(told.pt, (POINT{500, 500}));
  // The thread was told when the pointer first left, so neither a further move over the desktop
  // nor the leave notification adds a message.
  InjectMouseMove(POINT{600, 600});
  kx::win::InjectMouseLeave();
  EXPECT_EQ(Pump(), 0) << "told once, and nothing while the pointer is away";

  // A display's leave notification tells the thread even where its window lies under another.
  InjectMouseMove(POINT{50, 50});
  Pump();
  kx::win::InjectMouseLeave();
  EXPECT_EQ(next().message, static_cast<UINT>(WM_NULL));
  EXPECT_EQ(Pump(), 0);
}

TEST_F(InputTest, ClickingAnInactiveWindowAsksItHowToActivate) {
  HWND a = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  Pump();
  // The window created last is the active one, which leaves the first for the clicks to activate.
  ASSERT_EQ(GetActiveWindow(), b);
  LRESULT answer = MA_NOACTIVATE;
  // Captures the answer by reference, so the test changes what the window replies by assigning to
  // it between clicks.
  Handler() = [&](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    AResult = answer;
    return AMsg == WM_MOUSEACTIVATE;
  };
  Log().clear();
  kx::win::InjectClick(POINT{10, 10});
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(Last(a, WM_MOUSEACTIVATE)->LParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  // MA_NOACTIVATE refuses the activation but not the click, so the press still arrives.
  EXPECT_TRUE(Last(a, WM_LBUTTONDOWN));
  answer = MA_NOACTIVATEANDEAT;
  Log().clear();
  kx::win::InjectClick(POINT{10, 10});
  Pump();
  EXPECT_FALSE(Last(a, WM_LBUTTONDOWN)); // eaten
  answer = MA_ACTIVATE;
  kx::win::InjectClick(POINT{10, 10});
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  // The low word says the activation came from a click, not from a call or the keyboard.
  EXPECT_EQ(LOWORD(Last(a, WM_ACTIVATE)->WParam), WA_CLICKACTIVE);
}

TEST_F(InputTest, HitTestingFindsWindowsAndPassesThroughTransparentOnes) {
  HWND below = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND above = Create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HWND child = Create(WS_CHILD | WS_VISIBLE, 60, 60, 20, 20, below);
  HWND hidden = Create(WS_CHILD, 10, 60, 20, 20, below);
  HWND disabled = Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, 30, 60, 20, 20, below);
  Pump();
  // The later window lies above the earlier one where they overlap, so it is found first.
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), above);
  EXPECT_EQ(WindowFromPoint(POINT{70, 70}), child);
  EXPECT_EQ(WindowFromPoint(POINT{35, 65}), below); // a disabled child lets the mouse through
  // HTTRANSPARENT sends the search on to the next window below, so the same point now finds the
  // lower one.
  Handler() = [&](HWND AWnd, UINT AMsg, WPARAM, LPARAM, LRESULT& AResult) {
    AResult = HTTRANSPARENT;
    return AMsg == WM_NCHITTEST && AWnd == above;
  };
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), below);
  // This function passes no child over, hidden or disabled; the flags of the Ex form leave them
  // out, and then the parent itself is the answer.
  EXPECT_EQ(ChildWindowFromPoint(below, POINT{15, 65}), hidden);
  EXPECT_EQ(ChildWindowFromPointEx(below, POINT{15, 65}, CWP_SKIPINVISIBLE), below);
  EXPECT_EQ(ChildWindowFromPointEx(below, POINT{35, 65}, CWP_SKIPDISABLED), below);
  EXPECT_EQ(ChildWindowFromPointEx(below, POINT{35, 65}, CWP_ALL), disabled);
  // A point outside the parent gives null, not the parent.
  EXPECT_EQ(ChildWindowFromPointEx(below, POINT{500, 5}, CWP_ALL), nullptr);
}

TEST_F(InputTest, DragDetectWatchesTheDragRectangle) {
  HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  // DragDetect reads the mouse messages in a loop of its own and does not return until it has an
  // answer, so the whole gesture is queued before the call.
  InjectMouseMove(POINT{50, 50});
  InjectMouseMove(POINT{52, 51});
  InjectMouseMove(POINT{55, 50}); // beyond SM_CXDRAG
  EXPECT_TRUE(DragDetect(hwnd, POINT{50, 50}));
  // The capture DragDetect takes while it watches must be given back.
  EXPECT_EQ(GetCapture(), nullptr);
  // A small move and then the release: the button comes up within the rectangle, so this was no
  // drag.
  InjectMouseMove(POINT{51, 51});
  InjectMouseButton(VK_LBUTTON, false);
  EXPECT_FALSE(DragDetect(hwnd, POINT{50, 50}));
}

TEST_F(InputTest, TheWheelGoesToTheFocusAndUpToItsParent) {
  HWND parent = Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND child = Create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
  Pump();
  SetFocus(child);
  // Away from both windows, which shows that the wheel follows the focus and not the pointer.
  InjectMouseMove(POINT{500, 500});
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Log().clear();
  Pump();
  const Logged* wheel = Last(child, WM_MOUSEWHEEL);
  ASSERT_TRUE(wheel);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->WParam), -WHEEL_DELTA);
  // Wheel messages carry screen coordinates, unlike the other client mouse messages.
  EXPECT_EQ(wheel->LParam, MAKELPARAM(500, 500));
  EXPECT_TRUE(Last(parent, WM_MOUSEWHEEL)); // the default handling passes it up
}
