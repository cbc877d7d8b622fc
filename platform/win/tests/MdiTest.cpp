// Multiple-document windows: the client creates, activates, maximizes, cycles and destroys its
// children; the frame's and the children's default procedures keep it informed.

#include "WinTestSupport.h"

namespace {

class MdiTest : public WinTest {
public:
  static inline HWND Client = nullptr;
  static LRESULT FrameProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    Log().push_back({AWnd, AMsg, AWParam, ALParam});
    return DefFrameProcW(AWnd, Client, AMsg, AWParam, ALParam);
  }
  static LRESULT ChildProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    Log().push_back({AWnd, AMsg, AWParam, ALParam});
    if (AMsg == WM_CREATE) CreateParam() = reinterpret_cast<CREATESTRUCTW*>(ALParam)->lpCreateParams;
    return DefMDIChildProcW(AWnd, AMsg, AWParam, ALParam);
  }
  static void*& CreateParam() {
    static void* param = nullptr;
    return param;
  }

protected:
  void SetUp() override {
    WinTest::SetUp();
    static bool registered = [] {
      WNDCLASSW frame{};
      frame.lpfnWndProc = FrameProc;
      frame.lpszClassName = u"MdiTestFrame";
      WNDCLASSW child{};
      child.lpfnWndProc = ChildProc;
      child.lpszClassName = u"MdiTestChild";
      return RegisterClassW(&frame) != 0 && RegisterClassW(&child) != 0;
    }();
    ASSERT_TRUE(registered);
    Client = nullptr;
    Frame = CreateWindowExW(0, u"MdiTestFrame", u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                            400, nullptr, nullptr, nullptr, nullptr);
    CLIENTCREATESTRUCT ccs{nullptr, 0xFF00};
    Client = CreateWindowExW(WS_EX_CLIENTEDGE, u"mdiclient", nullptr,
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0, 0, 500,
                             300, Frame, nullptr, nullptr, &ccs);
    ASSERT_TRUE(Client);
    SetActiveWindow(Frame);
  }

  HWND NewChild(const char16_t* ATitle, DWORD AStyle = WS_VISIBLE, int X = CW_USEDEFAULT,
                int W = CW_USEDEFAULT) {
    MDICREATESTRUCTW mcs{u"MdiTestChild", ATitle, nullptr, X, X, W, W, AStyle, 42};
    auto child =
        reinterpret_cast<HWND>(SendMessageW(Client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    EXPECT_EQ(CreateParam(), &mcs);
    return child;
  }
  HWND Active(BOOL* AMaximized = nullptr) {
    return reinterpret_cast<HWND>(
        SendMessageW(Client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(AMaximized)));
  }
  static RECT ClientRectOf(HWND AWnd) {
    RECT r{};
    GetClientRect(AWnd, &r);
    return r;
  }

  HWND Frame = nullptr;
};

TEST_F(MdiTest, CreatedChildrenAreChildWindowsOfTheClientAndTheNewestIsActive) {
  EXPECT_EQ(GetWindowLongW(Client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
  HWND a = NewChild(u"a");
  ASSERT_TRUE(a);
  EXPECT_EQ(GetParent(a), Client);
  DWORD style = static_cast<DWORD>(GetWindowLongW(a, GWL_STYLE));
  EXPECT_EQ(style & (WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MAXIMIZEBOX | WS_VISIBLE),
            WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MAXIMIZEBOX | WS_VISIBLE);
  EXPECT_TRUE(GetWindowLongW(a, GWL_EXSTYLE) & WS_EX_MDICHILD);
  EXPECT_EQ(GetWindowLongPtrW(a, GWLP_ID), 0xFF00);
  EXPECT_EQ(GetFocus(), a);

  Log().clear();
  HWND b = NewChild(u"b");
  EXPECT_EQ(GetWindowLongPtrW(b, GWLP_ID), 0xFF01);
  BOOL maximized = TRUE;
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_FALSE(maximized);
  EXPECT_EQ(GetWindow(Client, GW_CHILD), b);
  // The old child is told first, both with (deactivated, activated).
  const Logged* off = Last(a, WM_MDIACTIVATE);
  const Logged* on = Last(b, WM_MDIACTIVATE);
  ASSERT_TRUE(off && on);
  EXPECT_LT(off, on);
  EXPECT_EQ(off->WParam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(off->LParam, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(on->WParam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(on->LParam, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(Last(a, WM_NCACTIVATE)->WParam, FALSE);
  EXPECT_EQ(Last(b, WM_NCACTIVATE)->WParam, TRUE);
  EXPECT_EQ(GetFocus(), b);

  // A hidden child is made but not activated.
  HWND hidden = NewChild(u"hidden", 0);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_EQ(Active(), b);
}

TEST_F(MdiTest, ActivationComesFromTheClientFromChildActivationAndFromAClick) {
  HWND a = NewChild(u"a", WS_VISIBLE, 0, 200);
  HWND b = NewChild(u"b", WS_VISIBLE, 250, 200);
  ASSERT_EQ(Active(), b);
  SendMessageW(Client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetWindow(Client, GW_CHILD), a);

  // Placing a child without SWP_NOACTIVATE activates it through WM_CHILDACTIVATE.
  Log().clear();
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(Messages(b, {WM_CHILDACTIVATE}).size(), 1u);
  EXPECT_EQ(Active(), b);
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(Active(), b);

  // A click into the child behind brings it forward and activates it.
  RECT r{};
  GetWindowRect(a, &r);
  kx::win::InjectClick(POINT{r.left + 40, r.top + 60});
  Pump();
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetWindow(Client, GW_CHILD), a);
}

TEST_F(MdiTest, AMaximizedChildFillsTheClientAndHandsItsStateOn) {
  HWND a = NewChild(u"a");
  HWND b = NewChild(u"b");
  SendMessageW(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  BOOL maximized = FALSE;
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_TRUE(maximized);
  EXPECT_EQ(ClientRectOf(b).right, ClientRectOf(Client).right);
  EXPECT_EQ(ClientRectOf(b).bottom, ClientRectOf(Client).bottom);
  POINT inChild{0, 0}, inClient{0, 0};
  ClientToScreen(b, &inChild);
  ClientToScreen(Client, &inClient);
  EXPECT_EQ(inChild.x, inClient.x);
  EXPECT_EQ(inChild.y, inClient.y);

  // Another child activated takes the maximized state over; the old one is restored.
  SendMessageW(Client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  // Maximizing a child behind the active one makes it the active one.
  SendMessageW(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_TRUE(maximized);
  EXPECT_FALSE(IsZoomed(a));
  // A new child arrives maximized.
  HWND c = NewChild(u"c");
  EXPECT_EQ(Active(), c);
  EXPECT_TRUE(IsZoomed(c));
  EXPECT_FALSE(IsZoomed(b));
  // The client resized: the maximized child follows.
  MoveWindow(Client, 0, 0, 400, 250, TRUE);
  EXPECT_EQ(ClientRectOf(c).right, ClientRectOf(Client).right);
  EXPECT_EQ(ClientRectOf(c).bottom, ClientRectOf(Client).bottom);

  SendMessageW(Client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_FALSE(IsZoomed(c));
  Active(&maximized);
  EXPECT_FALSE(maximized);
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesTheNextOne) {
  HWND a = NewChild(u"a");
  HWND b = NewChild(u"b");
  HWND c = NewChild(u"c");
  SendMessageW(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(c), 0);
  SendMessageW(Client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_FALSE(IsWindow(c));
  HWND next = Active();
  EXPECT_TRUE(next == a || next == b);
  EXPECT_TRUE(IsZoomed(next));

  // Destroyed directly or closed: the child's own procedure tells the client.
  DestroyWindow(next);
  HWND last = next == a ? b : a;
  EXPECT_EQ(Active(), last);
  SendMessageW(last, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(last));
  BOOL maximized = TRUE;
  EXPECT_EQ(Active(&maximized), nullptr);
  EXPECT_FALSE(maximized);
  // A handle that is no child of the client is left alone.
  SendMessageW(Client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(Frame), 0);
  EXPECT_TRUE(IsWindow(Frame));
}

TEST_F(MdiTest, NextWalksThroughTheChildren) {
  HWND a = NewChild(u"a");
  HWND b = NewChild(u"b");
  HWND c = NewChild(u"c");
  std::vector<HWND> seen;
  for (int i = 0; i < 3; ++i) {
    SendMessageW(Client, WM_MDINEXT, 0, 0);
    seen.push_back(Active());
  }
  EXPECT_EQ(seen, (std::vector<HWND>{b, a, c}));
  SendMessageW(Client, WM_MDINEXT, 0, 1);
  EXPECT_NE(Active(), c);
}

TEST_F(MdiTest, TheFrameProcedureServesTheClient) {
  HWND a = NewChild(u"a");
  HWND b = NewChild(u"b");
  // The frame's activation shows in the active child's caption.
  Log().clear();
  SendMessageW(Frame, WM_NCACTIVATE, FALSE, 0);
  ASSERT_TRUE(Last(b, WM_NCACTIVATE));
  EXPECT_EQ(Last(b, WM_NCACTIVATE)->WParam, FALSE);
  EXPECT_FALSE(Last(a, WM_NCACTIVATE));
  // A window-menu command names a child by its identifier.
  SendMessageW(Frame, WM_COMMAND, 0xFF00, 0);
  EXPECT_EQ(Active(), a);
  // The client fills the frame's client area.
  SendMessageW(Frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(333, 222));
  RECT r{};
  GetWindowRect(Client, &r);
  EXPECT_EQ(r.right - r.left, 333);
  EXPECT_EQ(r.bottom - r.top, 222);
  // The focus given to the frame goes on to the active child.
  SetFocus(Frame);
  EXPECT_EQ(GetFocus(), a);
}

} // namespace
