/*
 * Checks small free functions of the bars code against fixed expected values; where many inputs
 * share a rule, a local table drives one loop, so a new case is a new row. The tests for sounds,
 * mouse messages and the start-up procedure touch state shared by the whole program: the recorded
 * sound calls, the message queue, the menu sound switch and InitProc. They restore or empty it at
 * the end, because later tests would otherwise see the leftovers.
 */
#include <gtest/gtest.h>

#include "bars/qxBar.h"
#include "bars/qxBarRoutines.h"
#include "platform/framework/Forms.h"
#include "platform/win/mmsystem.h"
#include "platform/win/sound.h"
#include "platform/win/winuser.h"

namespace {

// Positions count from 1 and point at the character behind the marker; 0 means there is none. In
// "Save &As" the marker is character 6, so the answer is 7, or 6 once the marker is gone. In
// "&&&x" the first two characters are an escaped "&", which leaves x at 4 before and 2 after.
TEST(BarRoutines, AcceleratorPositionWithAndWithoutTheMarkers) {
  struct Case {
    const char16_t* Text;
    int Pos;
    int PosRemoved;
    const char16_t* Removed;
  };
  const Case cases[] = {
      {u"Save &As", 7, 6, u"Save As"},
      {u"A&&B", 0, 0, u"A&B"},
      {u"Copy&", 0, 0, u"Copy&"},           // a closing "&" marks nothing and stays
      {u"&File &Open", 8, 6, u"File Open"}, // the last marker counts
      {u"&&&x", 4, 2, u"&x"},
      {u"", 0, 0, u""},
  };
  for (const Case& c : cases) {
    String text = c.Text;
    // The first call must leave the string alone, since the second one starts from the same
    // variable and strips the markers in place.
    EXPECT_EQ(qxBarAcceleratorCharPos(text, false), c.Pos) << StringToUTF8(c.Text);
    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(qxBarAcceleratorCharPos(text, true), c.PosRemoved) << StringToUTF8(c.Text);
    EXPECT_EQ(text, c.Removed);
  }
}

TEST(BarRoutines, ShortCutsOfKeyMessagesAndTheirHintSuffix) {
  EXPECT_EQ(qxBarShortCutOfKeyMessage(0, 0x20000000), 0);
  EXPECT_EQ(qxBarShortCutOfKeyMessage('S', 0x001F0001), 'S');
  EXPECT_EQ(qxBarShortCutOfKeyMessage('S', 0x201F0001), scAlt + 'S') << "bit 29 is Alt";
  EXPECT_EQ(qxBarShortCutHintSuffix(scCtrl + 'S'), u" (Ctrl+S)");
  EXPECT_EQ(qxBarShortCutHintSuffix(0), u"");
}

TEST(BarRoutines, HighestViewLevelAndItemVisibility) {
  // 255 stands for no level at all; ivlDefault does not count as one, alone or beside others.
  EXPECT_EQ(qxBarHighestViewLevel({}), 255);
  EXPECT_EQ(qxBarHighestViewLevel({ivlDefault}), 255);
  EXPECT_EQ(qxBarHighestViewLevel({ivlLargeIconWithText}), ivlLargeIconWithText);
  EXPECT_EQ(qxBarHighestViewLevel({ivlLargeIconWithText, ivlSmallIcon, ivlDefault}), ivlSmallIcon);
  EXPECT_EQ(qxBarHighestViewLevel({ivlControlOnly, ivlLargeControlOnly}), ivlControlOnly);
  EXPECT_EQ(qxBarBooleanToItemVisible(true), ivAlways);
  EXPECT_EQ(qxBarBooleanToItemVisible(false), ivNever);
}

TEST(BarRoutines, MouseDownMessages) {
  for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN,
                   WM_MBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK, WM_NCRBUTTONDOWN,
                   WM_NCRBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONDBLCLK})
    EXPECT_TRUE(qxBarIsMouseDownMessage(msg)) << msg;
  for (UINT msg : {WM_LBUTTONUP, WM_MOUSEMOVE, WM_NCRBUTTONUP, WM_XBUTTONDOWN, WM_KEYDOWN})
    EXPECT_FALSE(qxBarIsMouseDownMessage(msg)) << msg;
}

TEST(BarRoutines, ItemArrowSizes) {
  struct Case {
    int Width, Height, Kind, Size;
  };
  // Kind 1 takes f = width - 8, the others f = height - 6, and the other side must not matter. In
  // the last row f = 12 - 6 = 6 gives (6 - 1) div 2 = 2, raised to 3; the width of 99 would have
  // given 46.
  const Case cases[] = {
      {20, 0, 1, 5},  // f = 12, even: (12 - 1) div 2
      {21, 0, 1, 7},  // f = 13, odd: one more
      {30, 0, 1, 10}, // f = 22
      {10, 0, 1, 3},  // at least 3
      {0, 0, 1, 3},   // a negative f too
      {0, 16, 0, 4},  // right arrow: f = height - 6 = 10
      {0, 17, 0, 6},  // f = 11
      {99, 12, 2, 3}, // any kind but 1 is a right arrow
  };
  for (const Case& c : cases)
    EXPECT_EQ(qxBarItemArrowSize(TRect(0, 0, c.Width, c.Height), c.Kind), c.Size)
        << c.Width << "x" << c.Height << " kind " << c.Kind;
}

TEST(BarRoutines, NearestInDirection) {
  // A 3 x 2 grid of 10 x 10 cells, 10 apart; the middle of the top row is selected.
  //   0 [1] 2
  //   3  4  5
  const std::vector<TRect> grid = {TRect(0, 0, 10, 10),  TRect(20, 0, 30, 10),  TRect(40, 0, 50, 10),
                                   TRect(0, 20, 10, 30), TRect(20, 20, 30, 30), TRect(40, 20, 50, 30)};
  const TRect middle(20, 0, 30, 10);
  const TRect left(0, 0, 10, 10);
  const TRect right(40, 0, 50, 10);
  struct Case {
    TRect Selected;
    TkxAccessibilityNavigationDirection Direction;
    bool Wrap;
    int Expected;
  };
  // The result is an index into the grid, or -1 when nothing is found. Wrapping takes a search to
  // the left from cell 0 round to cell 2 in the same row, but the upward search from cell 0 still
  // fails, and so do previous and next.
  const Case cases[] = {
      {middle, andLeft, false, 0}, {middle, andRight, false, 2}, {middle, andDown, false, 4},
      {middle, andUp, false, -1},  {left, andLeft, false, -1},   {left, andLeft, true, 2}, // the far right
      {right, andRight, true, 0},  {left, andUp, true, -1},      {middle, andPrev, true, -1},
      {middle, andNext, true, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qxBarFindNearestRectInDirection(c.Selected, grid, c.Direction, c.Wrap), c.Expected)
        << "from " << c.Selected.Left << " direction " << c.Direction << " wrap " << c.Wrap;
  // Equal distances: the one least off the axis wins; a full tie keeps the first found.
  const std::vector<TRect> below = {TRect(60, 20, 70, 30), TRect(22, 20, 28, 30), TRect(22, 20, 28, 30)};
  EXPECT_EQ(qxBarFindNearestRectInDirection(middle, below, andDown, false), 1);
  // The nearer one wins over the one straight ahead.
  const std::vector<TRect> staggered = {TRect(20, 40, 30, 50), TRect(60, 12, 70, 22)};
  // The rectangle straight below starts at 40, a gap of 30; the other starts at 12, a gap of 2,
  // and wins although it lies 30 to the right.
  EXPECT_EQ(qxBarFindNearestRectInDirection(middle, staggered, andDown, false), 1);
}

TEST(BarRoutines, MenuSoundsAskForTheSystemAliasesWithoutADefaultSound) {
  kx::win::ClearPlaySoundCalls();
  const unsigned beeps = kx::win::MessageBeepCount();
  qxBarPlayMenuSound(qxBarMenuSoundPopup);
  qxBarPlayMenuSound(qxBarMenuSoundCommand);
  qxBarPlayMenuSound(qxBarMenuSoundStop);
  qxBarMenuSoundsEnabled = false;
  qxBarPlayMenuSound(qxBarMenuSoundPopup); // silent
  qxBarPlayMenuSound(qxBarMenuSoundStop);  // stopping still works
  qxBarMenuSoundsEnabled = true;

  const DWORD flags = SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT;
  const auto& calls = kx::win::PlaySoundCalls();
  // Five requests leave four calls, as the popup asked for while sounds are off never reaches
  // PlaySound. The two stops are calls without a name, which is how PlaySound is told to end the
  // current sound.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].Name, u"MenuPopup");
  EXPECT_EQ(calls[0].Flags, flags);
  EXPECT_EQ(calls[1].Name, u"MenuCommand");
  EXPECT_EQ(calls[1].Flags, flags);
  EXPECT_FALSE(calls[2].HasName);
  EXPECT_FALSE(calls[3].HasName);
  EXPECT_EQ(kx::win::MessageBeepCount(), beeps) << "no alias falls back to the bell";
  kx::win::ClearPlaySoundCalls();
}

int mouse_moves = 0;
LRESULT count_mouse_moves(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_MOUSEMOVE) ++mouse_moves;
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

TEST(BarRoutines, DispatchingMouseMessagesKeepsAQuitAndItsExitCode) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = count_mouse_moves;
  wc.lpszClassName = u"BarRoutinesMouseCounter";
  RegisterClassW(&wc);
  HWND wnd = CreateWindowExW(0, u"BarRoutinesMouseCounter", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  mouse_moves = 0;
  PostMessageW(wnd, WM_MOUSEMOVE, 0, 0);
  PostMessageW(wnd, WM_MOUSEMOVE, 0, 0);
  // In Win32 a peek limited to mouse messages also hands out a pending WM_QUIT. The function
  // therefore has to leave the quit and its code 7 for the outer message loop.
  PostQuitMessage(7);
  PostMessageW(wnd, WM_KEYDOWN, VK_SPACE, 0);
  qxBarDispatchMouseMessages();
  EXPECT_EQ(mouse_moves, 2);

  MSG msg{};
  // The key is taken by its own filter first, which leaves the quit for the unfiltered peek.
  // Removing both also keeps a stray quit from ending the message loop of a later test.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "other messages stay";
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u) << "the program's exit code survives";
  DestroyWindow(wnd);
  UnregisterClassW(u"BarRoutinesMouseCounter", nullptr);
}

// The unit's start-up procedure runs the ones chained before it, then stops any sound; the unit's
// end takes it out of the chain again.
TEST(BarRoutines, TheStartUpProcedureStopsAnySoundAfterTheOnesChainedBefore) {
  // Static, so that the lambda below can count without a capture and still convert to a function
  // pointer.
  static int earlier_runs = 0;
  TProcedure saved = InitProc;
  InitProc = [] { ++earlier_runs; };
  TProcedure earlier = InitProc;
  {
    TqxUnitsScope units({&qxBarUnit});
    ASSERT_NE(InitProc, earlier);
    // Cleared after the unit has started, so that the single call expected below is the one
    // InitProc makes.
    kx::win::ClearPlaySoundCalls();
    InitProc();
    EXPECT_EQ(earlier_runs, 1);
    ASSERT_EQ(kx::win::PlaySoundCalls().size(), 1u);
    EXPECT_FALSE(kx::win::PlaySoundCalls()[0].HasName);
  }
  EXPECT_EQ(InitProc, earlier);
  InitProc = saved;
}

TEST(BarRoutines, LayoutDelimitersAndEnumerationNames) {
  EXPECT_EQ(StoringKindDelimiter(skIni), u".");
  EXPECT_EQ(StoringKindDelimiter(skReg), u"\\");
  EXPECT_EQ(qxBarEnumNames(TypeInfo<TqxBarItemVisible>()),
            (std::vector<String>{u"ivNever", u"ivInCustomizing", u"ivAlways"}));
  EXPECT_EQ(qxBarSetElementNames(TypeInfo<TqxBarItemViewLevels>()).size(), 6u);
  EXPECT_EQ(qxBarSetElementNames(TypeInfo<TqxBarItemViewLevels>()).back(), u"ivlDefault");
  EXPECT_TRUE(qxBarEnumNames(nullptr).empty());
}

// The helper learns that its object went, and the reference is dropped; nothing happens without one.
TEST(BarRoutines, DetachingAnAccessibilityHelper) {
  auto* owner = NewObject<TObject>();
  auto* helper = NewObject<TkxAccessibilityHelper>(owner);
  // A second reference keeps the helper alive after the call has dropped the other one, so that it
  // can still be asked about its owner.
  TInterfaceRef<IkxAccessibilityHelper> kept(helper);
  TInterfaceRef<IkxAccessibilityHelper> reference(helper);
  qxBarDetachAccessibilityHelper(reference);
  EXPECT_FALSE(reference);
  EXPECT_FALSE(helper->IsOwnerObjectLive());
  qxBarDetachAccessibilityHelper(reference);
  kept.Reset();
  owner->Free();
}

} // namespace
