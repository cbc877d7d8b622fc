/*
 * Checks the helper functions the controls share: key and character classes, window and control
 * queries, invalidation, painting through a memory DC or a buffered-paint library, system menus
 * and pop-up menus. The ControlsRoutines fixture makes plain windows of one class whose procedure
 * stores erase and print messages in a list shared by the process, so the list is emptied before
 * each of its tests and after each checked pair. Windows made through the fixture are destroyed by
 * it, while tests with controls or menus free what they create. Expected values are worked out
 * from fixed positions, mostly those of a parent plus those of its child.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "controls/kxControlsRoutines.h"
#include "foundation/qxUxTheme.h"
#include "platform/framework/CtlMessages.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/display.h"
#include "platform/win/modules.h"

namespace {

// Every message a test window gets, with its parameters.
std::vector<TMessage>& received() {
  // Shared by all windows of the class, because a window procedure is a plain function and has no
  // test object to write to.
  static std::vector<TMessage> list;
  return list;
}

// Stores just WM_ERASEBKGND and WM_PRINTCLIENT and answers 1, which for the erase means that the
// background is done. Other messages get the default handling, so the windows otherwise behave as
// ordinary ones.
LRESULT recording_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_ERASEBKGND || AMsg == WM_PRINTCLIENT) {
    TMessage message{};
    message.Msg = AMsg;
    message.WParam = AWParam;
    message.LParam = ALParam;
    received().push_back(message);
    return 1;
  }
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

class ControlsRoutines : public ::testing::Test {
protected:
  void SetUp() override {
    received().clear();
    // Registering the same class name twice fails, so it is done once per process and the outcome
    // is kept. If it failed, the assertion below stops every test of the fixture.
    static bool registered = [] {
      WNDCLASSW cls{};
      cls.lpfnWndProc = &recording_proc;
      cls.lpszClassName = u"ControlsRoutinesWindow";
      return RegisterClassW(&cls) != 0;
    }();
    ASSERT_TRUE(registered);
  }
  void TearDown() override {
    // Newest first, so a child goes before its parent. Destroying the parent first would destroy
    // the child with it and leave a dead handle in the list.
    for (auto it = Windows.rbegin(); it != Windows.rend(); ++it) DestroyWindow(*it);
  }
  HWND Window(DWORD AStyle, const TRect& R, HWND AParent = nullptr) {
    // The call wants sizes, not edges: {300, 200, 500, 400} becomes a window of 200 by 200 at
    // (300, 200). For a child the position counts from the parent's client area.
    HWND wnd = CreateWindowExW(0, u"ControlsRoutinesWindow", u"", AStyle, R.Left, R.Top, R.Width(),
                               R.Height(), AParent, nullptr, nullptr, nullptr);
    Windows.push_back(wnd);
    return wnd;
  }
  std::vector<HWND> Windows;
};

TEST(ControlsRoutinesKeys, CharacterClassesOfTypedText) {
  // FormatSettings is global, so it is saved whole and put back below. With a comma as separator
  // the cases show that the point is refused, so the separator really comes from the settings.
  TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = u',';
  struct Case {
    Char C;
    // In these cases kind 0 takes digits and a sign but no separator, kind 1 adds the decimal
    // separator, and kind 2 adds the exponent letter in either case. Kind 3 takes a plus sign but
    // no exponent.
    int Kind;
    bool Number;
  };
  for (const Case& c : {Case{u'7', 0, true}, Case{u'-', 0, true}, Case{u'+', 3, true}, Case{u',', 0, false},
                        Case{u',', 1, true}, Case{u',', 2, true}, Case{u'.', 1, false}, Case{u'e', 1, false},
                        Case{u'e', 2, true}, Case{u'E', 2, true}, Case{u'e', 3, false}, Case{u'x', 2, false}})
    EXPECT_EQ(kxIsNumberChar(c.C, c.Kind), c.Number) << char(c.C) << " kind " << c.Kind;
  FormatSettings = saved;

  // 300 and -1 lie outside the virtual-key range of 0 to 255 and have to answer false like the
  // character keys.
  for (int key : {int(VK_SPACE), int('A'), int(VK_OEM_1), 300, -1})
    EXPECT_FALSE(kxIsNonCharacterKey(key)) << key;
  for (int key : std::initializer_list<int>{VK_CANCEL, VK_BACK, VK_TAB, VK_RETURN, VK_SHIFT, VK_CAPITAL,
                                            VK_ESCAPE, VK_PRIOR, VK_HELP, VK_LWIN, VK_F1, VK_SCROLL,
                                            VK_LSHIFT, VK_RMENU, 229, 246, 254})
    EXPECT_TRUE(kxIsNonCharacterKey(key)) << key;
  // The upper edge: 254 above still counts as a non-character key, 255 no longer does.
  EXPECT_FALSE(kxIsNonCharacterKey(255));

  EXPECT_TRUE(kxIsNonControlChar(u'a'));
  EXPECT_FALSE(kxIsNonControlChar(u'\t'));
  EXPECT_EQ(kxAdjustKeyCode(VK_F5), VK_F5);
}

TEST(ControlsRoutinesKeys, AKeyGivesItsCharacterUnderTheKeyboardState) {
  // An all-zero state means that no key is held and no lock key is on, so the first results do not
  // depend on the real keyboard.
  BYTE saved[256], state[256] = {};
  ASSERT_TRUE(GetKeyboardState(saved));
  ASSERT_TRUE(SetKeyboardState(state));
  EXPECT_EQ(CharFromVirtualKey('A'), u'a');
  EXPECT_EQ(CharFromVirtualKey(VK_F5), 0);
  // The high bit of a key's byte marks it as held down.
  state[VK_SHIFT] = 0x80;
  SetKeyboardState(state);
  EXPECT_EQ(CharFromVirtualKey('A'), u'A');
  EXPECT_EQ(CharFromVirtualKey('1'), u'!');
  // The state belongs to the thread, so a Shift left down here would change what later tests read.
  SetKeyboardState(saved);
}

TEST(ControlsRoutinesKeys, ShiftStatesAsMouseKeys) {
  // There are MK_ flags for the buttons, Shift and Ctrl but none for Alt or a double click, so
  // those two drop out of the result.
  EXPECT_EQ(ShiftStateToMouseKeys({ssLeft, ssShift, ssAlt, ssDouble}), MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(ShiftStateToMouseKeys({ssRight, ssCtrl, ssMiddle}), MK_RBUTTON | MK_CONTROL | MK_MBUTTON);
  EXPECT_TRUE(NoShiftKeys({}));
  EXPECT_FALSE(NoShiftKeys({ssDouble}));
  EXPECT_TRUE(IsLeftButtonOnly({ssLeft}, false));
  EXPECT_FALSE(IsLeftButtonOnly({ssLeft, ssDouble}, false));
  // The second argument says whether a double click is tolerated. Ctrl or another button is
  // refused either way.
  EXPECT_TRUE(IsLeftButtonOnly({ssLeft, ssDouble}, true));
  EXPECT_FALSE(IsLeftButtonOnly({ssLeft, ssCtrl}, true));
  EXPECT_FALSE(IsLeftButtonOnly({ssRight}, true));
  // The limit is inclusive and holds for each axis: 14 and 6 are both 4 away from 10, while 15 is
  // 5 away.
  EXPECT_TRUE(IsWithinDragThreshold({10, 10}, 14, 6));
  EXPECT_FALSE(IsWithinDragThreshold({10, 10}, 15, 10));
}

TEST(ControlsRoutinesComponents, NamePathsStopAtTheFirstNamelessOwner) {
  auto* root = NewObject<TComponent>(nullptr);
  auto* a = NewObject<TComponent>(root);
  auto* b = NewObject<TComponent>(a);
  a->SetName(u"A");
  b->SetName(u"B");
  // The root has no name, so the path starts below it, at A.
  EXPECT_EQ(kxComponentNamePath(b), u"A.B");
  EXPECT_EQ(kxComponentNamePath(root), u"");
  EXPECT_EQ(kxComponentNamePath(nullptr), u"");
  auto* nameless = NewObject<TComponent>(a);
  // The component's own missing name empties the path, although its owner is named.
  EXPECT_EQ(kxComponentNamePath(nameless), u"");
  // The search covers the components that a owns and not a itself, which is a TComponent too; b is
  // the first of them.
  EXPECT_EQ(FindComponentOfClass(a, TComponent::StaticClass()), b);
  EXPECT_EQ(FindComponentOfClass(b, TComponent::StaticClass()), nullptr);
  // Frees the whole tree, as each other component is owned by root directly or through a.
  root->Free();
}

TEST_F(ControlsRoutines, WorkAreaFitsRectanglesRightAndBottomFirst) {
  TRect area = WorkAreaAtPoint({10, 10});
  ASSERT_FALSE(area.IsEmpty());
  // Sticks out by 50 on the right and 20 at the bottom. Fitting moves it by just these amounts and
  // keeps its size of 100 by 40.
  TRect r(area.Right - 50, area.Bottom - 20, area.Right + 50, area.Bottom + 20);
  FitRectToWorkArea(r, {10, 10});
  EXPECT_EQ(r, TRect(area.Right - 100, area.Bottom - 40, area.Right, area.Bottom));
  // Too large: the left and top edges win.
  TRect wide(area.Left + 30, area.Top - 5, area.Right + 200, area.Top + 10);
  FitRectToWorkArea(wide, {10, 10});
  EXPECT_EQ(wide.Left, area.Left);
  EXPECT_EQ(wide.Top, area.Top);
  // From Left + 30 to Right + 200 is the area's width plus 170. The width is unchanged, so the
  // rectangle was moved and not cut.
  EXPECT_EQ(wide.Width(), area.Width() + 170);
}

TEST_F(ControlsRoutines, WindowQueriesNeverFail) {
  HWND gone = Window(WS_POPUP, {0, 0, 10, 10});
  DestroyWindow(gone);
  // The only window in the list is already gone, so TearDown must not destroy it again.
  Windows.clear();
  EXPECT_EQ(QueryClientRect(gone), TRect());
  EXPECT_EQ(QueryWindowRect(gone), TRect());
  EXPECT_EQ(ReadWindowText(gone), u"");
  EXPECT_EQ(QueryControlWindowRect(nullptr), TRect());
  EXPECT_FALSE(IsControlShowing(nullptr));

  // A pop-up without a border, so its client area starts at its window corner. The child's origin
  // is therefore (300 + 10, 200 + 20) = (310, 220) on the screen, which the translations below
  // build on.
  HWND top = Window(WS_POPUP | WS_VISIBLE, {300, 200, 500, 400});
  HWND child = Window(WS_CHILD | WS_VISIBLE, {10, 20, 110, 120}, top);
  SetWindowTextW(top, u"Top");
  EXPECT_EQ(ReadWindowText(top), u"Top");
  EXPECT_EQ(kxQueryWindowBounds(top), TRect(0, 0, 200, 200));
  TPoint p;
  kxTranslatePointBetweenWindows(child, top, {1, 2}, p);
  EXPECT_EQ(p, TPoint(11, 22));
  TRect r;
  kxTranslateRectBetweenWindows(child, nullptr, {0, 0, 5, 5}, r, true);
  EXPECT_EQ(r, TRect(310, 220, 315, 225));
  // The other way round the child's origin is subtracted: 0 - 10 and 0 - 20 give the top left
  // corner, 5 - 10 and 5 - 20 the bottom right.
  kxTranslateRectBetweenWindows(top, child, {0, 0, 5, 5}, r, false);
  EXPECT_EQ(r, TRect(-10, -20, -5, -15));
  EXPECT_TRUE(IsSameOrChildWindow(top, child));
  EXPECT_TRUE(IsSameOrChildWindow(top, top));
  EXPECT_FALSE(IsSameOrChildWindow(nullptr, child));
  EXPECT_TRUE(IsOwnedBy(top, child));
  EXPECT_FALSE(IsOwnedBy(child, top));

  EXPECT_TRUE(IsWindowEnabledWithParents(child));
  // The child itself stays enabled; the answer turns false because a disabled parent counts too.
  EnableWindow(top, FALSE);
  EXPECT_FALSE(IsWindowEnabledWithParents(child));
  EnableWindow(top, TRUE);
  EXPECT_TRUE(HasChildStyle(child));
  kxModifyWindowStyle(child, WS_TABSTOP | WS_BORDER, kxwsmAdd);
  kxModifyWindowStyle(child, WS_BORDER, kxwsmRemove);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  // Set replaces the whole style, so the WS_TABSTOP that survived the add and remove above is gone
  // afterwards.
  kxModifyWindowStyle(child, WS_CHILD | WS_VISIBLE, kxwsmSet);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), DWORD(WS_CHILD | WS_VISIBLE));
}

TEST_F(ControlsRoutines, TheDeepestVisibleChildUnderAPointIsFound) {
  HWND top = Window(WS_POPUP | WS_VISIBLE, {600, 400, 800, 600});
  HWND child = Window(WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, top);
  HWND grandchild = Window(WS_CHILD | WS_VISIBLE, {20, 20, 60, 60}, child);
  Window(WS_CHILD, {0, 0, 100, 100}, grandchild); // hidden: passed over
  // Raises the window above any other, which could otherwise cover the points asked for.
  SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // On the screen the child covers 610 to 710 by 410 to 510 and the grandchild 630 to 670 by 430
  // to 470. (635, 435) is in both, (615, 415) only in the child, and (790, 590) in neither.
  EXPECT_EQ(DeepestWindowAtPoint({635, 435}), grandchild);
  EXPECT_EQ(DeepestWindowAtPoint({615, 415}), child);
  EXPECT_EQ(DeepestWindowAtPoint({790, 590}), top);
}

TEST_F(ControlsRoutines, LayeringComesAndGoesWithTheAlpha) {
  HWND wnd = Window(WS_POPUP, {0, 0, 10, 10});
  kxApplyWindowAlpha(wnd, 128);
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  ASSERT_TRUE(GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(flags, LWA_ALPHA);
  // Full opacity needs no layering, so the extended style is taken away again and not just set to
  // 255.
  kxApplyWindowAlpha(wnd, 255);
  EXPECT_FALSE(GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

// Answers for itself through the interface whether it is transparent, which decides if
// invalidating its parent reaches it.
class GlassControl : public TCustomControl, public IkxTransparentControl {
  KX_CLASS(GlassControl, TCustomControl)
  using TCustomControl::TCustomControl;
  bool IsTransparent() override { return Transparent; }
  bool Transparent = true;
};
KX_CLASS_INFO(GlassControl) {}

// FALSE only asks for the update area and does not make the window erase its background, so
// checking leaves the state as it was.
bool has_update(TWinControl* AControl) {
  RECT r{};
  return GetUpdateRect(AControl->GetHandle(), &r, FALSE) && !TRect(r).IsEmpty();
}

TEST_F(ControlsRoutines, ControlsHandlesWindowsAndTransparentChildren) {
  auto* form = NewObject<TForm>(nullptr);
  auto* panel = NewObject<TCustomControl>(form);
  auto* glass = NewObject<GlassControl>(form);
  auto* clear = NewObject<GlassControl>(form);
  auto* opaque = NewObject<TCustomControl>(form);
  auto* orphan = NewObject<TCustomControl>(nullptr);
  for (TControl* control :
       {static_cast<TControl*>(glass), static_cast<TControl*>(clear), static_cast<TControl*>(opaque)}) {
    control->SetParent(panel);
    control->SetBounds(0, 0, 20, 20);
  }
  panel->SetParent(form);
  clear->Transparent = false;
  opaque->SetControlStyle(opaque->GetControlStyle() + TControlStyle{csOpaque});
  EXPECT_FALSE(kxControlCanHaveHandle(orphan));
  EXPECT_FALSE(kxControlCanHaveHandle(nullptr));
  Application->GetHandle();
  EXPECT_TRUE(kxControlCanHaveHandle(glass));
  // A bare parent window handle is enough; the control still has no parent control.
  orphan->SetParentWindow(form->GetHandle());
  EXPECT_TRUE(kxControlCanHaveHandle(orphan));

  form->SetBounds(0, 0, 200, 200);
  panel->SetBounds(0, 0, 100, 100);
  form->Show();
  form->Update();
  // This window belongs to no control, so the lookup has to climb to its parent window to find
  // glass. It is not in the fixture's list and is destroyed by hand below.
  HWND raw = CreateWindowExW(0, u"ControlsRoutinesWindow", u"", WS_CHILD, 0, 0, 5, 5, glass->GetHandle(),
                             nullptr, nullptr, nullptr);
  EXPECT_EQ(FindControlFromWindow(raw), glass);
  EXPECT_EQ(FindControlFromWindow(nullptr), nullptr);
  EXPECT_TRUE(IsControlShowing(panel));
  DestroyWindow(raw);

  ValidateRect(form->GetHandle(), nullptr);
  // The second argument leaves the panel's own area alone. Of the children only glass is
  // invalidated, because clear answers false to IsTransparent and opaque carries csOpaque.
  kxInvalidateControlArea(panel, false, true);
  EXPECT_TRUE(has_update(glass));
  EXPECT_FALSE(has_update(clear));
  EXPECT_FALSE(has_update(opaque));
  EXPECT_FALSE(has_update(panel));
  form->Free();
  // Has no owner, so freeing the form does not free it.
  orphan->Free();
}

// Handles CM_INVALIDATE as the library's controls do, invalidating its transparent children too.
class InvalidatingPanel : public TCustomControl {
  KX_CLASS(InvalidatingPanel, TCustomControl)
  using TCustomControl::TCustomControl;
  int Notifications = 0;
  void WndProc(TMessage& AMessage) override {
    // A WParam other than 0 makes the second argument false: the panel then leaves its own area
    // alone and passes the invalidation on to its transparent children only. The base class is not
    // called for this message.
    if (AMessage.Msg == CM_INVALIDATE) {
      ++Notifications;
      kxInvalidateControlArea(this, AMessage.WParam == 0, true);
      return;
    }
    TCustomControl::WndProc(AMessage);
  }
};
KX_CLASS_INFO(InvalidatingPanel) {}

// A child tells its parent of its invalidation; the parent invalidating it again must not tell the
// parent once more.
TEST_F(ControlsRoutines, AChildInvalidatedByItsParentDoesNotTellItAgain) {
  auto* form = NewObject<TForm>(nullptr);
  auto* panel = NewObject<InvalidatingPanel>(form);
  auto* child = NewObject<TCustomControl>(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 100);
  child->SetParent(panel);
  child->SetBounds(0, 0, 20, 20);
  form->SetBounds(0, 0, 200, 200);
  form->Show();
  form->Update();
  // Building and showing the form may already have counted some. From here a count above 1 would
  // mean that the parent's invalidation of the child came back to it.
  panel->Notifications = 0;
  child->Invalidate();
  EXPECT_EQ(panel->Notifications, 1);
  EXPECT_TRUE(has_update(child));
  form->Free();
}

// Paints every update through a memory bitmap: the erase fills the client area in EraseColor, the
// paint puts a red square at (10, 10, 20, 20), both in client coordinates.
class MemoryPaintedControl : public TCustomControl {
  KX_CLASS(MemoryPaintedControl, TCustomControl)
  using TCustomControl::TCustomControl;
  void WndProc(TMessage& AMessage) override {
    // Only a WM_PAINT without a DC starts the buffered route. One that already carries a DC goes
    // on to the base class, or handling it would begin the same route again instead of painting.
    if (AMessage.Msg == WM_PAINT && AMessage.WParam == 0) {
      PaintThroughMemoryDC(this);
      return;
    }
    if (AMessage.Msg == WM_ERASEBKGND) {
      HBRUSH brush = CreateSolidBrush(ColorToRGB(EraseColor));
      RECT client = QueryClientRect(GetHandle());
      FillRect(reinterpret_cast<HDC>(AMessage.WParam), &client, brush);
      DeleteObject(brush);
      // Tells the sender that the background is done.
      AMessage.Result = 1;
      return;
    }
    TCustomControl::WndProc(AMessage);
  }
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(clRed);
    // A fixed client position, so a buffer with a wrong origin would show up as a shifted square.
    GetCanvas()->FillRect(TRect(10, 10, 20, 20));
  }
  TColor EraseColor = clLime;
};
KX_CLASS_INFO(MemoryPaintedControl) {}

TEST_F(ControlsRoutines, PaintingThroughAMemoryDCKeepsClientCoordinates) {
  auto* form = NewObject<TForm>(nullptr);
  auto* control = NewObject<MemoryPaintedControl>(form);
  control->SetParent(form);
  control->SetBounds(0, 0, 40, 30);
  form->SetBounds(0, 0, 100, 100);
  form->Show();
  form->Update();
  // The first paint was lime with the red square. The new colour makes whatever is erased from now
  // on stand out from it.
  control->EraseColor = clBlue;
  RECT update{5, 5, 15, 25};
  InvalidateRect(control->GetHandle(), &update, FALSE);
  // Sends the WM_PAINT at once, so the capture below already shows the second paint.
  UpdateWindow(control->GetHandle());
  auto shot = kx::win::CaptureWindow(control->GetHandle(), true);
  ASSERT_TRUE(shot);
  // Only the update rectangle is new: blue, but red where it overlaps the square.
  std::string rows;
  // Samples one pixel inside each 5-pixel cell, 8 columns by 6 rows. The update covers columns 1
  // and 2 of rows 1 to 4; the red in column 3 is left from the first paint.
  for (int y = 0; y < 30; y += 5) {
    for (int x = 0; x < 40; x += 5) {
      std::uint32_t pixel = shot->Pixel(x + 2, y + 2) & 0xFFFFFF;
      rows += pixel == 0xFF0000 ? 'R' : pixel == 0x00FF00 ? 'g' : pixel == 0x0000FF ? 'b' : '?';
    }
    rows += '\n';
  }
  EXPECT_EQ(rows, "gggggggg\n"
                  "gbbggggg\n"
                  "gbRRgggg\n"
                  "gbRRgggg\n"
                  "gbbggggg\n"
                  "gggggggg\n");
  form->Free();
}

// --- system menus -----------------------------------------------------------------------------------

bool grayed(HMENU AMenu, UINT ACommand) {
  // Both flags must be set; one alone does not count. A command that is not in the menu also reads
  // as grayed, because GetMenuState then returns -1, which has all bits set.
  return (GetMenuState(AMenu, ACommand, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) ==
         (MF_GRAYED | MF_DISABLED);
}

TEST_F(ControlsRoutines, SystemMenuTemplatesCarryThePopupGlyphs) {
  for (int index : {0, 1, 2}) {
    HMENU menu = kxLoadSystemMenuTemplate(index);
    ASSERT_TRUE(menu) << index;
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    GetMenuInfo(GetSubMenu(menu, 0), &info);
    EXPECT_EQ(info.dwStyle, MNS_CHECKORBMP);
    auto bitmap = [&](UINT ACommand) {
      MENUITEMINFOW item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_BITMAP;
      // Looking up by command also searches submenus, so the bar can be asked for items of its
      // pop-up.
      return GetMenuItemInfoW(menu, ACommand, FALSE, &item) ? item.hbmpItem : nullptr;
    };
    EXPECT_EQ(bitmap(SC_CLOSE), HBMMENU_POPUP_CLOSE);
    if (index < 2) {
      EXPECT_EQ(bitmap(SC_MINIMIZE), HBMMENU_POPUP_MINIMIZE);
      EXPECT_EQ(bitmap(SC_MAXIMIZE), HBMMENU_POPUP_MAXIMIZE);
      EXPECT_EQ(bitmap(SC_RESTORE), HBMMENU_POPUP_RESTORE);
    }
    DestroyMenu(menu);
  }
  // Index 2 is the last template; one past it gives no menu.
  EXPECT_EQ(kxLoadSystemMenuTemplate(3), nullptr);
}

TEST_F(ControlsRoutines, SystemMenuStatesFollowTheWindow) {
  TRect area = WorkAreaAtPoint({0, 0});
  HWND parent = Window(WS_POPUP, {0, 0, 400, 300});
  // The styles decide what is offered. In the table a maximized window without the two boxes gets
  // neither Minimize nor Restore, and a window without a sizing frame gets no Size.
  const DWORD boxes = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  struct Case {
    const char* Name;
    DWORD Style;
    // A maximized window can be moved only if it does not fill its area, which is the work area
    // for a top-level window and the parent for a child. {0, 0, 400, 300} fills the parent made
    // above, so Move is off.
    TRect Bounds;
    bool Child;
    // Size, Move, Minimize, Maximize, Restore enabled; the default item.
    bool Size, Move, Minimize, Maximize, Restore;
    UINT Default;
  };
  const Case cases[] = {
      {"normal", boxes, {10, 10, 200, 200}, false, true, true, true, true, false, SC_CLOSE},
      {"minimized",
       boxes | WS_MINIMIZE,
       {10, 10, 200, 200},
       false,
       false,
       true,
       false,
       true,
       true,
       SC_RESTORE},
      {"maximized over the work area", boxes | WS_MAXIMIZE, area, false, false, false, true, false, true,
       SC_CLOSE},
      {"maximized, smaller",
       boxes | WS_MAXIMIZE,
       {0, 0, 100, 100},
       false,
       false,
       true,
       true,
       false,
       true,
       SC_CLOSE},
      {"maximized child",
       boxes | WS_MAXIMIZE,
       {0, 0, 400, 300},
       true,
       false,
       false,
       true,
       false,
       true,
       SC_CLOSE},
      {"maximized without the boxes",
       WS_THICKFRAME | WS_MAXIMIZE,
       {0, 0, 100, 100},
       false,
       false,
       true,
       false,
       false,
       false,
       SC_CLOSE},
      {"fixed frame", WS_MINIMIZEBOX, {10, 10, 200, 200}, false, false, true, true, false, false, SC_CLOSE},
  };
  for (const Case& c : cases) {
    HWND wnd = Window((c.Child ? WS_CHILD : WS_POPUP) | c.Style, c.Bounds, c.Child ? parent : nullptr);
    // A new menu for each case, because kxAdjustSystemMenu changes the one it is given.
    HMENU bar = kxLoadSystemMenuTemplate(0);
    HMENU menu = GetSubMenu(bar, 0);
    kxAdjustSystemMenu(menu, wnd, false, true, {biSystemMenu});
    EXPECT_EQ(!grayed(menu, SC_SIZE), c.Size) << c.Name;
    EXPECT_EQ(!grayed(menu, SC_MOVE), c.Move) << c.Name;
    EXPECT_EQ(!grayed(menu, SC_MINIMIZE), c.Minimize) << c.Name;
    EXPECT_EQ(!grayed(menu, SC_MAXIMIZE), c.Maximize) << c.Name;
    EXPECT_EQ(!grayed(menu, SC_RESTORE), c.Restore) << c.Name;
    EXPECT_FALSE(grayed(menu, SC_CLOSE)) << c.Name;
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), c.Default) << c.Name;
    DestroyMenu(bar);
  }
}

TEST_F(ControlsRoutines, DialogSystemMenusKeepMoveAndClose) {
  HWND wnd = Window(WS_POPUP | WS_THICKFRAME, {10, 10, 200, 200});
  HMENU bar = kxLoadSystemMenuTemplate(0);
  HMENU menu = GetSubMenu(bar, 0);
  // Without the system-menu icon nothing is touched.
  kxAdjustSystemMenu(menu, wnd, true, false, {biMinimize});
  EXPECT_EQ(GetMenuItemCount(menu), 7);
  kxAdjustSystemMenu(menu, wnd, true, false, {biSystemMenu});
  // For a dialog the other five of the seven items are removed, not just grayed.
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(menu, 0), SC_MOVE);
  EXPECT_EQ(GetMenuItemID(menu, 1), SC_CLOSE);
  DestroyMenu(bar);
}

TEST_F(ControlsRoutines, MenuItemsAreCopiedWithTextsAndBitmaps) {
  HMENU bar = kxLoadSystemMenuTemplate(0);
  HMENU source = GetSubMenu(bar, 0);
  // Grays one item so that the copy can be seen to take over states as well as texts.
  EnableMenuItem(source, SC_MOVE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
  HMENU dest = CreatePopupMenu();
  // An item that must be gone after copying; the equal counts below show that the target was
  // emptied first.
  AppendMenuW(dest, MF_STRING, 77, u"old");
  kxCopyMenuItems(source, dest);
  ASSERT_EQ(GetMenuItemCount(dest), GetMenuItemCount(source));
  for (int i = 0; i < GetMenuItemCount(source); ++i) {
    Char a[64] = {}, b[64] = {};
    GetMenuStringW(source, static_cast<UINT>(i), a, 64, MF_BYPOSITION);
    GetMenuStringW(dest, static_cast<UINT>(i), b, 64, MF_BYPOSITION);
    EXPECT_EQ(String(a), String(b)) << i;
    EXPECT_EQ(GetMenuItemID(dest, i), GetMenuItemID(source, i)) << i;
  }
  EXPECT_TRUE(grayed(dest, SC_MOVE));
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_BITMAP;
  GetMenuItemInfoW(dest, SC_CLOSE, FALSE, &item);
  EXPECT_EQ(item.hbmpItem, HBMMENU_POPUP_CLOSE);
  // The same menu, or no menu, is left alone.
  kxCopyMenuItems(dest, dest);
  kxCopyMenuItems(nullptr, dest);
  // Emptying the target before comparing or checking the source would leave it without items here.
  EXPECT_EQ(GetMenuItemCount(dest), GetMenuItemCount(source));
  DestroyMenu(dest);
  DestroyMenu(bar);
}

// --- pop-up menus -----------------------------------------------------------------------------------

class RecordingPopupMenu : public TPopupMenu {
  KX_CLASS(RecordingPopupMenu, TPopupMenu)
  using TPopupMenu::TPopupMenu;
  // Only notes the point. A real menu would hold the test in its own loop until it was closed.
  void Popup(int X, int Y) override { Shown.push_back({X, Y}); }
  std::vector<TPoint> Shown;
};
KX_CLASS_INFO(RecordingPopupMenu) {}

// The second kind of pop-up menu: not a TPopupMenu, but a component that is recognised by its
// interface.
class LibraryPopupMenu : public TComponent, public IkxComponentPopupMenu {
  KX_CLASS(LibraryPopupMenu, TComponent)
  using TComponent::TComponent;
  bool IsShortCutKey(TWMKey& AMessage) override { return AMessage.CharCode == VK_F2; }
  void Popup(int X, int Y) override { Shown.push_back({X, Y}); }
  std::vector<TPoint> Shown;
};
KX_CLASS_INFO(LibraryPopupMenu) {}

TEST(ControlsRoutinesMenus, PopupMenuHeightCountsTheTallestColumn) {
  TCanvas canvas;
  HDC DC = GetDC(nullptr);
  canvas.SetHandle(DC);
  canvas.GetFont()->Assign(Screen->GetMenuFont());
  // One row is the height of the menu font plus 4; the menu as a whole adds another 4 in the sums
  // below.
  int item = canvas.TextHeight(u"Qg") + 4;
  // The canvas lets go of the DC before it is released.
  canvas.SetHandle(nullptr);
  ReleaseDC(nullptr, DC);

  auto* menu = NewObject<TPopupMenu>(nullptr);
  auto add = [&](const String& ACaption) {
    auto* result = NewObject<TMenuItem>(menu);
    result->SetCaption(ACaption);
    menu->GetItems()->Add(result);
    return result;
  };
  add(u"One");
  add(u"Two");
  EXPECT_EQ(kxPopupMenuHeight(menu), 2 * item + 4);
  add(u"Hidden")->SetVisible(false);
  EXPECT_EQ(kxPopupMenuHeight(menu), 2 * item + 4);
  // A break starts a second column; the taller one counts.
  TMenuItem* third = add(u"Three");
  third->SetBreak(mbBreak);
  // The columns now hold two items and one, so the first still decides. After two more the second
  // column has three and takes over.
  EXPECT_EQ(kxPopupMenuHeight(menu), 2 * item + 4);
  add(u"Four");
  add(u"Five");
  EXPECT_EQ(kxPopupMenuHeight(menu), 3 * item + 4);
  // A glyph taller than the text makes its item taller.
  third->GetBitmap()->SetSize(16, 30);
  // The 30-pixel glyph gives its row 30 + 2 = 32 pixels in place of the text height; the other two
  // rows of that column stay as they were.
  EXPECT_EQ(kxPopupMenuHeight(menu), 2 * item + 32 + 4);
  EXPECT_EQ(kxPopupMenuHeight(nullptr), 0);
  menu->Free();
}

TEST(ControlsRoutinesMenus, PopupMenusOfBothKindsAreShownAndAskedForShortcuts) {
  auto* control = NewObject<TWinControl>(nullptr);
  auto* framework = NewObject<RecordingPopupMenu>(nullptr);
  auto* library = NewObject<LibraryPopupMenu>(nullptr);
  EXPECT_FALSE(kxShowPopupMenuAt(control, nullptr, 1, 2));
  // A control is a component but no menu of either kind, so nothing is shown.
  EXPECT_FALSE(kxShowPopupMenuAt(control, control, 1, 2));
  EXPECT_TRUE(kxShowPopupMenuAt(control, library, 3, 4));
  EXPECT_EQ(library->Shown, std::vector<TPoint>{TPoint(3, 4)});
  EXPECT_TRUE(kxShowPopupMenuAt(control, framework, 5, 6));
  EXPECT_EQ(framework->Shown, std::vector<TPoint>{TPoint(5, 6)});
  // The menu is told which control it was opened for.
  EXPECT_EQ(framework->GetPopupComponent(), control);
  framework->SetAutoPopup(false);
  // With AutoPopup off the menu is not shown and the answer is false, so the caller can tell that
  // nothing was opened.
  EXPECT_FALSE(kxShowPopupMenuAt(control, framework, 7, 8));
  EXPECT_EQ(framework->Shown.size(), 1u);

  int clicks = 0;
  auto* item = NewObject<TMenuItem>(framework);
  item->SetShortCut(ShortCut(VK_F5, {}));
  item->SetOnClick([&](TObject*) { ++clicks; });
  framework->GetItems()->Add(item);
  TWMKey key{};
  key.Msg = WM_KEYDOWN;
  key.CharCode = VK_F5;
  // For a TPopupMenu a match also runs the item's click, whereas the library's menu decides
  // through its own IsShortCutKey.
  EXPECT_TRUE(kxCheckPopupMenuShortCut(framework, key));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(kxCheckPopupMenuShortCut(library, key));
  key.CharCode = VK_F2;
  EXPECT_TRUE(kxCheckPopupMenuShortCut(library, key));
  EXPECT_FALSE(kxCheckPopupMenuShortCut(nullptr, key));
  library->Free();
  framework->Free();
  control->Free();
}

// --- buffered painting ------------------------------------------------------------------------------

// A stand-in buffered-paint library: the buffer is a memory DC the test can tell from the target.
struct FakeBuffer {
  // Static because the exports are plain functions without an object. The values stay from one
  // call to the next, so the checks below build on each other.
  static inline HDC Target = nullptr, Buffer = nullptr;
  static inline std::vector<BYTE> Alphas;
  static inline bool Fail = false, Ended = false;
  static HPAINTBUFFER Begin(HDC ATarget, const RECT*, BP_BUFFERFORMAT AFormat, BP_PAINTPARAMS*, HDC* ADC) {
    // Takes only the one format, so a request for another would show as painting straight into the
    // target.
    if (Fail || AFormat != BPBF_TOPDOWNDIB) return nullptr;
    Target = ATarget;
    Buffer = *ADC = CreateCompatibleDC(ATarget);
    // Any handle other than null means success; the fakes never look at its value.
    return HandleFromNumber<HPAINTBUFFER>(1);
  }
  static HRESULT SetAlpha(HPAINTBUFFER, const RECT*, BYTE AAlpha) {
    Alphas.push_back(AAlpha);
    return S_OK;
  }
  static HRESULT End(HPAINTBUFFER, BOOL) {
    Ended = true;
    // Buffer keeps the old value after this, but the test only compares it and does not draw with
    // it.
    DeleteDC(Buffer);
    return S_OK;
  }
};

TEST_F(ControlsRoutines, BufferedPaintingHandsOneDCThroughEraseAndPrint) {
  HWND wnd = Window(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
  HDC target = GetDC(wnd);
  // Expects the erase followed by the print, both with the same DC, and empties the list for the
  // next call.
  auto check_pair = [&](HDC AExpected) {
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[0].Msg, WM_ERASEBKGND);
    EXPECT_TRUE(kxIsBufferedEraseMessage(received()[0]));
    EXPECT_EQ(received()[0].WParam, reinterpret_cast<WPARAM>(AExpected));
    EXPECT_EQ(received()[1].Msg, WM_PRINTCLIENT);
    EXPECT_EQ(received()[1].WParam, reinterpret_cast<WPARAM>(AExpected));
    EXPECT_EQ(received()[1].LParam, LPARAM(PRF_CLIENT));
    received().clear();
  };
  // Without the library the window paints straight into the target.
  PaintBuffered(wnd, target, {0, 0, 40, 30}, false);
  check_pair(target);
  // The rectangle has no width, so no message at all may be sent.
  PaintBuffered(wnd, target, {5, 5, 5, 30}, false);
  EXPECT_TRUE(received().empty());

  // The exports are registered before the theme unit starts in the scope below, and are removed
  // only after it has ended.
  kx::win::RegisterModuleExport(u"UxTheme.dll", "BeginBufferedPaint", &FakeBuffer::Begin);
  kx::win::RegisterModuleExport(u"UxTheme.dll", "EndBufferedPaint", &FakeBuffer::End);
  kx::win::RegisterModuleExport(u"UxTheme.dll", "BufferedPaintSetAlpha", &FakeBuffer::SetAlpha);
  {
    TqxUnitsScope units({&qxUxThemeUnit});
    PaintBuffered(wnd, target, {0, 0, 40, 30}, false);
    EXPECT_EQ(FakeBuffer::Target, target);
    check_pair(FakeBuffer::Buffer);
    EXPECT_TRUE(FakeBuffer::Ended);
    // With false as the last argument the whole buffer is made opaque once. The second call passes
    // true and leaves the count at 1.
    EXPECT_EQ(FakeBuffer::Alphas, std::vector<BYTE>{255});
    PaintBuffered(wnd, target, {0, 0, 40, 30}, true);
    check_pair(FakeBuffer::Buffer);
    EXPECT_EQ(FakeBuffer::Alphas.size(), 1u);
    // When the buffer cannot be created, the painting falls back to the target itself.
    FakeBuffer::Fail = true;
    PaintBuffered(wnd, target, {0, 0, 40, 30}, false);
    check_pair(target);
  }
  kx::win::UnregisterModule(u"UxTheme.dll");
  ReleaseDC(wnd, target);

  // An ordinary erase with a DC in WParam and LParam left at 0 must not be taken for a buffered
  // one.
  TMessage plain{};
  plain.Msg = WM_ERASEBKGND;
  plain.WParam = 5;
  EXPECT_FALSE(kxIsBufferedEraseMessage(plain));
}

} // namespace
