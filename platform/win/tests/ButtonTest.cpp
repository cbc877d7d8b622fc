#include <cstring>

#include "platform/win/tests/ControlTestSupport.h"

namespace {

class ButtonTest : public ControlTest {};

} // namespace

TEST_F(ButtonTest, PushButtonClickedByMouseAndSpace) {
  HWND button = Control(u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 24, u"Start");
  Click(button, 10, 10);
  EXPECT_EQ(Commands(button), (std::vector<WORD>{BN_CLICKED}));
  EXPECT_EQ(GetFocus(), button);
  // Pressed while held; a release outside is no click.
  kx::win::InjectMouseMove(OnScreen(button, 10, 10));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  kx::win::InjectMouseMove(OnScreen(button, 200, 200));
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_FALSE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(Commands(button).size(), 1u);
  kx::win::InjectKey(VK_SPACE, true);
  Pump();
  EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
  kx::win::InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(Commands(button).size(), 2u);
  SendMessageW(button, BM_CLICK, 0, 0);
  EXPECT_EQ(Commands(button).size(), 3u);
  EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // A disabled button gets no input.
  EnableWindow(button, FALSE);
  Click(button, 10, 10);
  EXPECT_EQ(Commands(button).size(), 3u);
}

// A press by the mouse or by Space reaches the button as BM_SETSTATE, sent to itself, so that a
// subclass sees its pushed look come and go; the click follows the release.
namespace {
WNDPROC button_proc_before = nullptr;
std::vector<std::pair<WPARAM, bool>>* set_states = nullptr; // the request and the pushed state after
LRESULT state_logging_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  LRESULT result = CallWindowProcW(button_proc_before, AWnd, AMsg, AWParam, ALParam);
  if (AMsg == BM_SETSTATE && set_states)
    set_states->push_back({AWParam, (SendMessageW(AWnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0});
  return result;
}
} // namespace

TEST_F(ButtonTest, PressingByMouseOrSpaceSetsTheButtonsStateThroughItsOwnProcedure) {
  HWND button = Control(u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 24, u"Start");
  std::vector<std::pair<WPARAM, bool>> states;
  set_states = &states;
  button_proc_before = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&state_logging_proc)));
  using States = std::vector<std::pair<WPARAM, bool>>;
  // Held, dragged off and back, released inside: pushed, up, pushed, up, then the click.
  kx::win::InjectMouseMove(OnScreen(button, 10, 10));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  EXPECT_EQ(states, (States{{TRUE, true}}));
  kx::win::InjectMouseMove(OnScreen(button, 200, 200));
  Pump();
  kx::win::InjectMouseMove(OnScreen(button, 20, 10));
  Pump();
  EXPECT_EQ(states, (States{{TRUE, true}, {FALSE, false}, {TRUE, true}}));
  EXPECT_TRUE(Commands(button).empty());
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(states, (States{{TRUE, true}, {FALSE, false}, {TRUE, true}, {FALSE, false}}));
  EXPECT_EQ(Commands(button), (std::vector<WORD>{BN_CLICKED}));
  // Space down and up.
  states.clear();
  kx::win::InjectKey(VK_SPACE, true);
  Pump();
  EXPECT_EQ(states, (States{{TRUE, true}}));
  kx::win::InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(states, (States{{TRUE, true}, {FALSE, false}}));
  EXPECT_EQ(Commands(button).size(), 2u);
  // A press the capture's going ends, and Space held while the focus goes, come up the same way.
  states.clear();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  ReleaseCapture();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  kx::win::InjectKey(VK_SPACE, true);
  Pump();
  SetFocus(Parent);
  kx::win::InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(states, (States{{TRUE, true}, {FALSE, false}, {TRUE, true}, {FALSE, false}}));
  EXPECT_EQ(Commands(button).size(), 2u);
  set_states = nullptr;
}

TEST_F(ButtonTest, CheckBoxesAndRadioButtonsChangeTheirCheck) {
  struct Case {
    DWORD Style;
    std::vector<LRESULT> Checks; // after each click
  };
  const Case cases[] = {{BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED}},
                        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
                        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},
                        {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED}}};
  for (const Case& c : cases) {
    HWND box = Control(u"BUTTON", c.Style | WS_GROUP, 10, 10, 150, 20, u"Hide console");
    for (LRESULT expected : c.Checks) {
      Click(box, 5, 10);
      EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), expected) << c.Style;
    }
    EXPECT_EQ(Commands(box).size(), c.Checks.size());
    DestroyWindow(box);
  }
  // Radio buttons of one group exclude each other; Space checks the focused one.
  HWND first = Control(u"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 10, 40, 100, 20, u"One", 1);
  HWND second = Control(u"BUTTON", BS_AUTORADIOBUTTON, 10, 60, 100, 20, u"Two", 2);
  HWND other = Control(u"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 10, 80, 100, 20, u"Other", 3);
  SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);
  Click(first, 5, 10);
  EXPECT_EQ(IsDlgButtonChecked(Parent, 1), BST_CHECKED);
  SetFocus(second);
  Key(VK_SPACE);
  EXPECT_EQ(IsDlgButtonChecked(Parent, 1), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(Parent, 2), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(Parent, 3), BST_CHECKED);
  CheckRadioButton(Parent, 1, 2, 1);
  EXPECT_EQ(IsDlgButtonChecked(Parent, 2), BST_UNCHECKED);
}

TEST_F(ButtonTest, OwnerDrawnButtonsAreDrawnByTheParent) {
  static UINT state = 0xFFFF;
  Handler() = [](HWND, UINT AMsg, WPARAM, LPARAM ALParam, LRESULT& AResult) {
    if (AMsg != WM_DRAWITEM) return false;
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(ALParam);
    EXPECT_EQ(di->CtlType, ODT_BUTTON);
    state = di->itemState;
    AResult = TRUE;
    return true;
  };
  HWND button = Control(u"BUTTON", BS_OWNERDRAW, 10, 10, 80, 24, u"Owner");
  UpdateWindow(button);
  EXPECT_EQ(state & ODS_SELECTED, 0u);
  SendMessageW(button, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(state & ODS_SELECTED);
}

TEST_F(ButtonTest, ButtonsAndStaticsLookClassic) {
  HWND def = Control(u"BUTTON", BS_DEFPUSHBUTTON, 10, 10, 90, 26, u"Add stream", 1);
  Control(u"BUTTON", BS_PUSHBUTTON, 110, 10, 90, 26, u"Delete", 2);
  HWND off = Control(u"BUTTON", BS_PUSHBUTTON, 210, 10, 90, 26, u"Disabled", 3);
  EnableWindow(off, FALSE);
  HWND check = Control(u"BUTTON", BS_AUTOCHECKBOX, 10, 50, 140, 20, u"Hide console", 4);
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  HWND tri = Control(u"BUTTON", BS_AUTO3STATE, 160, 50, 140, 20, u"Three states", 5);
  SendMessageW(tri, BM_SETCHECK, BST_INDETERMINATE, 0);
  HWND radio = Control(u"BUTTON", BS_AUTORADIOBUTTON, 10, 75, 140, 20, u"Radio on", 6);
  SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
  Control(u"BUTTON", BS_AUTORADIOBUTTON, 160, 75, 140, 20, u"Radio off", 7);
  Control(u"BUTTON", BS_GROUPBOX, 10, 100, 290, 70, u"Stream list", 8);
  Control(u"STATIC", SS_LEFT, 20, 120, 120, 16, u"Left label", 9);
  Control(u"STATIC", SS_CENTER, 150, 120, 140, 16, u"Centred", 10);
  Control(u"STATIC", SS_ETCHEDHORZ, 20, 145, 270, 2, u"", 11);
  Control(u"STATIC", SS_RIGHT | SS_SUNKEN, 20, 150, 270, 16, u"Right, sunken", 12);
  HWND bar = Control(u"SCROLLBAR", SBS_HORZ, 10, 180, 290, 17, u"", 13);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 20, 40, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  Control(u"SCROLLBAR", SBS_VERT, 320, 10, 17, 180, u"", 14);
  SetFocus(def);
  ExpectLooksLike(Parent, "button_static_scrollbar_controls");
}

TEST_F(ButtonTest, StaticNotifiesOnlyWithNotifyStyle) {
  HWND plain = Control(u"STATIC", SS_LEFT, 10, 10, 100, 20, u"plain", 1);
  HWND notify = Control(u"STATIC", SS_LEFT | SS_NOTIFY, 10, 40, 100, 20, u"notify", 2);
  EXPECT_EQ(SendMessageW(plain, WM_NCHITTEST, 0, MAKELPARAM(115, 115)), HTTRANSPARENT);
  Click(notify, 5, 5);
  EXPECT_EQ(Commands(notify), (std::vector<WORD>{STN_CLICKED}));
  HBITMAP bitmap = CreateBitmap(12, 8, 1, 32, nullptr);
  HWND image = Control(u"STATIC", SS_BITMAP, 10, 70, 50, 50, u"", 3);
  EXPECT_EQ(SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
  EXPECT_EQ(SendMessageW(image, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
  RECT r{};
  GetClientRect(image, &r);
  EXPECT_EQ(r, (RECT{0, 0, 12, 8})); // the control takes the picture's size
  DestroyWindow(image);
  DeleteObject(bitmap);
}

TEST_F(ButtonTest, ScrollBarControlTellsItsParent) {
  HWND bar = Control(u"SCROLLBAR", SBS_HORZ, 10, 10, 200, 17, u"", 5);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 10, 0, 0};
  SetScrollInfo(bar, SB_CTL, &info, FALSE);
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 500, FALSE), 0);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 91); // the page keeps the thumb inside
  SetScrollPos(bar, SB_CTL, 0, FALSE);
  Click(bar, 195, 8); // the right arrow
  const Logged* scroll = Last(Parent, WM_HSCROLL);
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(scroll->LParam), bar);
  EXPECT_EQ(LOWORD(scroll->WParam), SB_ENDSCROLL);
  std::vector<WORD> codes;
  for (auto& l : Log())
    if (l.Msg == WM_HSCROLL) codes.push_back(LOWORD(l.WParam));
  EXPECT_EQ(codes, (std::vector<WORD>{SB_LINERIGHT, SB_ENDSCROLL}));
  // Dragging the thumb tracks, then gives the final position.
  Log().clear();
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &sbi));
  int thumb = sbi.rcScrollBar.left + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
  kx::win::InjectMouseMove(POINT{thumb, sbi.rcScrollBar.top + 8});
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  kx::win::InjectMouseMove(POINT{thumb + 80, sbi.rcScrollBar.top + 8});
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  codes.clear();
  int position = -1;
  for (auto& l : Log())
    if (l.Msg == WM_HSCROLL) {
      codes.push_back(LOWORD(l.WParam));
      if (LOWORD(l.WParam) == SB_THUMBPOSITION) position = HIWORD(l.WParam);
    }
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), SB_THUMBTRACK);
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_GT(position, 30);
}

TEST_F(ButtonTest, WindowScrollBarsShowHideAndReportTheirInfo) {
  HWND hwnd = Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 100, 100, Parent);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 100 - GetSystemMetrics(SM_CXVSCROLL));
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 9, 20, 0, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 100); // nothing to scroll: the bar went away
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &sbi));
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &sbi));
  EXPECT_EQ(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  info = SCROLLINFO{sizeof info, SIF_ALL, 0, 99, 10, 45, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &sbi));
  EXPECT_EQ(sbi.rgstate[0], 0u);
  EXPECT_EQ(sbi.rcScrollBar.bottom - sbi.rcScrollBar.top, 100);
  EXPECT_EQ(sbi.dxyLineButton, 17);
  EXPECT_GT(sbi.xyThumbTop, 17);
  // Bound by name at run time, as the library does, it answers the same.
  auto by_name = reinterpret_cast<BOOL (*)(HWND, LONG, PSCROLLBARINFO)>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(u"user32.dll"), "GetScrollBarInfo")));
  ASSERT_NE(by_name, nullptr);
  SCROLLBARINFO named{};
  named.cbSize = sizeof named;
  ASSERT_TRUE(by_name(hwnd, OBJID_VSCROLL, &named));
  EXPECT_EQ(std::memcmp(&named, &sbi, sizeof sbi), 0);
  named.cbSize = 0;
  EXPECT_FALSE(by_name(hwnd, OBJID_VSCROLL, &named));
  // The page areas and arrows send their codes to the window itself.
  Log().clear();
  kx::win::InjectClick(POINT{sbi.rcScrollBar.left + 8, sbi.rcScrollBar.bottom - 5});
  kx::win::InjectClick(POINT{sbi.rcScrollBar.left + 8, sbi.rcScrollBar.top + sbi.xyThumbTop - 3});
  Pump();
  std::vector<WORD> codes;
  for (auto& l : Log())
    if (l.Hwnd == hwnd && l.Msg == WM_VSCROLL) codes.push_back(LOWORD(l.WParam));
  EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL}));
  EXPECT_TRUE(ShowScrollBar(hwnd, SB_VERT, FALSE));
  EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL);
}
