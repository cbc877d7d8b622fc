// Both windows on a private X server under a window manager (openbox), driven through the server's
// own pointer and keyboard as an operator drives them: the manager's keys, its moves and its
// minimizing reach the program the way they do on a desktop.

#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>

#include "app/tests/StreamWindowsTest.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/display/headless.h"
#include "platform/display/x11.h"
#include "platform/win/display.h"
#include "skins/qxSkinsFormController.h"
#include "testing/ChildProcess.h"
#include "testing/WindowManager.h"
#include "testing/XKeyboard.h"
#include "testing/XPointer.h"
#include "testing/XvfbServer.h"

namespace {

using namespace kx::test;

class ManagedWindowsTest : public StreamWindowsTest {
protected:
  void SetUp() override {
    StreamWindowsTest::SetUp();
    FServer = std::make_unique<kx::testing::XvfbServer>("1280x1024x24");
    ASSERT_FALSE(FServer->Name().empty()) << "Xvfb did not start (scripts/setup installs it)";
    FManager = std::make_unique<kx::testing::WindowManager>(FServer->Name());
    ASSERT_TRUE(FManager->Running()) << "openbox did not start (scripts/setup installs it)";
    ::setenv("DISPLAY", FServer->Name().c_str(), 1);
    ::setenv("KX_DISPLAY", "x11", 1);
    auto display = kx::display::CreateX11Display(FServer->Name());
    ASSERT_TRUE(display);
    kx::win::SetDisplay(std::move(display));
    FPointer = std::make_unique<kx::testing::XPointer>(FServer->Name());
    FKeyboard = std::make_unique<kx::testing::XKeyboard>(FServer->Name());
    ASSERT_TRUE(FPointer->Valid() && FKeyboard->Valid()) << "the X server has no test extension";
  }
  void TearDown() override {
    StreamWindowsTest::TearDown();
    kx::display::UseHeadlessDisplay();
    ::setenv("KX_DISPLAY", "headless", 1);
    FKeyboard.reset();
    FPointer.reset();
    FManager.reset();
    FServer.reset();
  }

  // Everything sent to the server handled, and what came of it.
  void Settle() {
    FPointer->Sync();
    FKeyboard->Sync();
    for (int round = 0; round < 3; ++round) {
      kx::display::X11Sync();
      Pump();
    }
  }
  // The manager answers in its own time.
  bool Eventually(const std::function<bool()>& ACondition,
                  std::chrono::milliseconds ATimeout = std::chrono::seconds(5)) {
    return kx::testing::WaitUntil(ACondition, ATimeout, [this] { Settle(); });
  }
  // Waits a while for things that should not happen.
  void Linger(std::chrono::milliseconds ATime) {
    kx::testing::WaitUntil([] { return false; }, ATime, [this] { Settle(); });
  }
  void ClickAt(TPoint P) {
    FPointer->Move(P.X, P.Y);
    Settle();
    FPointer->Press();
    Settle();
    FPointer->Release();
    Settle();
  }
  void ClickOn(TControl* AControl) { ClickAt(Centre(AControl)); }
  bool Viewable(TCustomForm* AForm) {
    int bounds[4];
    return kx::testing::XWindowBounds(FServer->Name(), kx::display::X11WindowOf(AForm->GetHandle()), bounds);
  }
  // Active here, and with the server's keyboard, so that keys pressed now reach it.
  bool Active(TCustomForm* AForm) {
    return AForm->HandleAllocated() && GetActiveWindow() == AForm->GetHandle() &&
           FKeyboard->FocusWindow() == kx::display::X11WindowOf(AForm->GetHandle());
  }
  static TqxSkinCustomFormController* FrameOf(TCustomForm* AForm) {
    return dynamic_cast<TqxSkinCustomFormController*>(
        qxSkinnedControlsControllers()->GetControllerByControl(AForm));
  }
  static TRect WindowRect(TCustomForm* AForm) {
    RECT r;
    GetWindowRect(AForm->GetHandle(), &r);
    return TRect(r);
  }
  // The window's rectangle as the server shows it.
  TRect ServerRect(TCustomForm* AForm) {
    int b[4]{};
    kx::testing::XWindowBounds(FServer->Name(), kx::display::X11WindowOf(AForm->GetHandle()), b);
    return TRect(b[0], b[1], b[2], b[3]);
  }
  // On the screen, the middle of a caption button of the form.
  static TPoint ButtonAt(TCustomForm* AForm, TqxSkinFormIcon AIcon) {
    TqxSkinFormIconInfo* button = FrameOf(AForm)->GetIconsInfo()->Find(AIcon);
    if (!button) return TPoint(-1, -1);
    const TPoint centre = button->FHitBounds.CenterPoint();
    return TPoint(WindowRect(AForm).Left + centre.X, WindowRect(AForm).Top + centre.Y);
  }
  // On the screen, a point of the caption left of the buttons.
  static TPoint CaptionAt(TCustomForm* AForm) {
    TqxSkinFormNonClientAreaInfo* info = FrameOf(AForm)->GetViewInfo();
    TRect r = WindowRect(AForm);
    return TPoint(r.Left + info->FCaptionTextBounds.Left + 60,
                  r.Top + info->FBorderBounds[bTop].CenterPoint().Y);
  }
  void StartShown() {
    write_file("stream.ipt", "\xEF\xBB\xBF"
                             "news|udp://239.0.0.1:1234|rtmp://127.0.0.1/live/|k1|From file|Offline|C\r\n");
    StartProgram();
    ASSERT_TRUE(Eventually([this] { return Viewable(frm_main) && Active(frm_main); }));
  }

  std::unique_ptr<kx::testing::XvfbServer> FServer;
  std::unique_ptr<kx::testing::WindowManager> FManager;
  std::unique_ptr<kx::testing::XPointer> FPointer;
  std::unique_ptr<kx::testing::XKeyboard> FKeyboard;
};

// Alt+F4 closes the settings window through the manager, and the Alt release goes to whichever
// window has the keyboard by then: another program's. Back in the program, nothing takes Alt for
// held: a typed letter is a letter.
TEST_F(ManagedWindowsTest, AltReleasedElsewhereAfterAltF4IsNotHeldBackInTheProgram) {
  StartShown();
  WhenShown([this] {
    ASSERT_TRUE(Eventually([this] { return Viewable(Form1) && Active(Form1); }));
    FKeyboard->Key(XK_Alt_L, true);
    FKeyboard->Chord({XK_F4});
    Settle();
  });
  frm_main->kxButton4->Click();
  EXPECT_FALSE(Form1->GetVisible());
  FKeyboard->FocusForeignWindow(900, 700, 200, 200);
  Settle();
  FKeyboard->Key(XK_Alt_L, false);
  Settle();
  ClickOn(frm_main->Memo1);
  ASSERT_TRUE(Eventually([this] { return Active(frm_main); }));
  EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);

  String typed;
  WhenShown([&] {
    // A machine busy with other tests may take its time over each step.
    const auto busy = std::chrono::seconds(20);
    ASSERT_TRUE(Eventually(
        [this] { return Viewable(Form1) && Active(Form1) && ServerRect(Form1) == WindowRect(Form1); }, busy));
    TWinControl* editor = Form1->streamname->GetInnerControl();
    ClickOn(editor);
    ASSERT_TRUE(Eventually([&] { return GetFocus() == editor->GetHandle(); }, busy)) << "the field has the focus";
    FKeyboard->Chord({XK_a});
    Eventually([&] { return !Form1->streamname->GetText().empty(); }, busy);
    typed = Form1->streamname->GetText();
    Form1->Close();
  });
  frm_main->kxButton4->Click();
  EXPECT_EQ(typed, u"a");
}

// Under the manager a caption drag follows from the first step: the pointer moves 30 pixels once
// and rests, and the window stands 30 pixels on, in both windows.
TEST_F(ManagedWindowsTest, ACaptionDragFollowsTheFirstStepOfThePointer) {
  StartShown();
  const auto drag = [this](TCustomForm* AForm) {
    const TRect before = ServerRect(AForm);
    const TPoint p = CaptionAt(AForm);
    FPointer->Move(p.X, p.Y);
    Settle();
    // Pressed and moved at once: the press is handled once the pointer has gone on.
    FPointer->Press();
    FPointer->Move(p.X + 30, p.Y + 20);
    Settle();
    TRect moved = before;
    moved.Offset(30, 20);
    EXPECT_TRUE(Eventually([&] { return ServerRect(AForm) == moved; }, std::chrono::seconds(1)))
        << StringToUTF8(AForm->GetName()) << " is at " << ServerRect(AForm).Left << ","
        << ServerRect(AForm).Top << ", from " << before.Left << "," << before.Top;
    FPointer->Release();
    Settle();
    EXPECT_TRUE(Eventually([&] { return WindowRect(AForm) == moved; })) << "the window system knows";
  };
  drag(frm_main);
  WhenShown([&] {
    ASSERT_TRUE(Eventually([this] { return Viewable(Form1) && Active(Form1); }));
    drag(Form1);
    Form1->Close();
  });
  frm_main->kxButton4->Click();
}

// A corner drag under the manager follows from the first step as a caption drag does: the pointer
// moves once and rests, and the window is that much larger.
TEST_F(ManagedWindowsTest, ACornerDragSizesTheWindowFromTheFirstStepOfThePointer) {
  StartShown();
  const TRect before = ServerRect(frm_main);
  FPointer->Move(before.Right - 2, before.Bottom - 2);
  Settle();
  FPointer->Press();
  FPointer->Move(before.Right + 28, before.Bottom + 18);
  Settle();
  const TRect sized(before.Left, before.Top, before.Right + 30, before.Bottom + 20);
  EXPECT_TRUE(Eventually([&] { return ServerRect(frm_main) == sized; }, std::chrono::seconds(1)))
      << "the window is " << ServerRect(frm_main).Width() << "x" << ServerRect(frm_main).Height() << ", from "
      << before.Width() << "x" << before.Height();
  FPointer->Release();
  EXPECT_TRUE(Eventually([&] { return WindowRect(frm_main) == sized && !FManager->PointerHeld(); }));
}

// The list window is maximized, restored, minimized, activated again through the manager, sized by
// an operator quicker than the program (the button is up before the press is handled) and maximized
// by a double click on its caption; "Add stream" then shows the settings window at once, round after
// round. The manager is never left holding the pointer for a gesture that is over.
TEST_F(ManagedWindowsTest, TheSettingsWindowShowsAfterTheListWindowChangedItsState) {
  StartShown();
  const HWND main = frm_main->GetHandle();
  // A machine busy with other tests may take its time over each step.
  const auto busy = std::chrono::seconds(20);
  // Our rectangle and the server's agree, and the manager holds no gesture: the pointer finds on the
  // screen what the program shows, and the next click reaches it.
  const auto placed = [&](std::function<bool()> AState) {
    return Eventually(
        [&] { return AState() && ServerRect(frm_main) == WindowRect(frm_main) && !FManager->PointerHeld(); },
        busy);
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(placed([&] { return !IsZoomed(main) && Active(frm_main); }));
    ClickAt(ButtonAt(frm_main, sfiMaximize));
    ASSERT_TRUE(placed([&] { return IsZoomed(main); }));
    ClickAt(ButtonAt(frm_main, sfiRestore));
    ASSERT_TRUE(placed([&] { return !IsZoomed(main); }));
    ClickAt(ButtonAt(frm_main, sfiMinimize));
    ASSERT_TRUE(Eventually([&] { return IsIconic(main) && !Viewable(frm_main); }, busy));
    FManager->Activate(kx::display::X11WindowOf(main));
    ASSERT_TRUE(placed([&] { return !IsIconic(main) && Viewable(frm_main) && Active(frm_main); }));

    const TRect r = WindowRect(frm_main);
    FPointer->Move(r.Right - 2, r.Bottom - 2);
    Settle();
    FPointer->Press();
    FPointer->Move(r.Right + 28 - 2 * round, r.Bottom + 18);
    FPointer->Release();
    const TRect sized(r.Left, r.Top, r.Right + 30 - 2 * round, r.Bottom + 20);
    EXPECT_TRUE(placed([&] { return WindowRect(frm_main) == sized; }))
        << "the window is " << WindowRect(frm_main).Width() << "x" << WindowRect(frm_main).Height()
        << ", the manager " << (FManager->PointerHeld() ? "holds" : "has let go of") << " the pointer";

    ASSERT_TRUE(placed([&] { return Active(frm_main); }));
    FPointer->Move(CaptionAt(frm_main).X, CaptionAt(frm_main).Y);
    Settle();
    for (int click = 0; click < 2; ++click) {
      FPointer->Press();
      FPointer->Release();
    }
    ASSERT_TRUE(placed([&] { return IsZoomed(main); }));

    bool opened = false, shown = false;
    WhenShown([&] {
      opened = true;
      shown = Eventually([this] { return Viewable(Form1); }, std::chrono::seconds(3));
      Form1->Close();
    });
    ClickOn(frm_main->kxButton4);
    ASSERT_TRUE(Eventually([&] { return opened; }, busy));
    EXPECT_TRUE(shown);
    ASSERT_TRUE(Eventually([this] { return !Viewable(Form1); }, busy));
    ClickAt(ButtonAt(frm_main, sfiRestore));
  }
}

// Ctrl+Tab turns the inner pages from an editor on a page, whether another program sends it to the
// window (Ctrl held only in the key's own report) or the keyboard types it.
TEST_F(ManagedWindowsTest, CtrlTabSentOrTypedTurnsTheInnerPagesFromAnEditor) {
  StartShown();
  std::vector<int> pages;
  WhenShown([&] {
    // A machine busy with other tests may take its time over each step.
    const auto busy = std::chrono::seconds(20);
    ASSERT_TRUE(Eventually(
        [this] { return Viewable(Form1) && Active(Form1) && ServerRect(Form1) == WindowRect(Form1); }, busy));
    TkxPageControl* inner = Form1->kxPageControl2;
    const auto turned_to = [&](int APage) {
      Eventually([&] { return inner->GetActivePageIndex() == APage; }, busy);
      return inner->GetActivePageIndex();
    };
    ClickAt(inner->ClientToScreen(inner->GetViewInfo()->Tab(1)->GetVisibleRect().CenterPoint()));
    pages.push_back(turned_to(1));
    TWinControl* editor = Form1->logo->GetInnerControl();
    ClickOn(editor);
    ASSERT_TRUE(Eventually([&] { return GetFocus() == editor->GetHandle(); }, busy)) << "the editor has the focus";
    FKeyboard->Post(XK_Tab, kx::testing::XKeyboard::kControlMask);
    Settle();
    pages.push_back(turned_to(0));
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000) << "Ctrl was held only for the sent key";
    FKeyboard->Chord({XK_Control_L, XK_Tab});
    Settle();
    pages.push_back(turned_to(1));
    Form1->Close();
  });
  // The settings window of the gear button, whose inner pages all show.
  frm_main->kxButton5->Click();
  EXPECT_EQ(pages, (std::vector<int>{1, 0, 1}));
}

// Round after round the list window is maximized, restored, minimized, activated, sized and
// maximized by its caption, and "Add stream" opens the settings window, which is then used through
// its own caption buttons: maximized and restored, minimized and activated again, or minimized and
// closed as the window manager closes a window. However it was left, it opens restored where it was.
TEST_F(ManagedWindowsTest, TheSettingsWindowAlwaysOpensRestoredWhereItWas) {
  StartShown();
  const HWND main = frm_main->GetHandle();
  const auto busy = std::chrono::seconds(20);
  const auto placed = [&](std::function<bool()> AState) {
    return Eventually(
        [&] { return AState() && ServerRect(frm_main) == WindowRect(frm_main) && !FManager->PointerHeld(); },
        busy);
  };
  TRect where;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(placed([&] { return !IsZoomed(main) && Active(frm_main); }));
    ClickAt(ButtonAt(frm_main, sfiMaximize));
    ASSERT_TRUE(placed([&] { return IsZoomed(main); }));
    ClickAt(ButtonAt(frm_main, sfiRestore));
    ASSERT_TRUE(placed([&] { return !IsZoomed(main); }));
    ClickAt(ButtonAt(frm_main, sfiMinimize));
    ASSERT_TRUE(Eventually([&] { return IsIconic(main) && !Viewable(frm_main); }, busy));
    FManager->Activate(kx::display::X11WindowOf(main));
    ASSERT_TRUE(placed([&] { return !IsIconic(main) && Viewable(frm_main) && Active(frm_main); }));
    const TRect r = WindowRect(frm_main);
    FPointer->Move(r.Right - 2, r.Bottom - 2);
    Settle();
    FPointer->Press();
    FPointer->Move(r.Right + 8 - round % 2 * 16, r.Bottom + 6 - round % 2 * 12);
    FPointer->Release();
    const TRect sized(r.Left, r.Top, r.Right + 10 - round % 2 * 16, r.Bottom + 8 - round % 2 * 12);
    ASSERT_TRUE(placed([&] { return WindowRect(frm_main) == sized && Active(frm_main); }));
    FPointer->Move(CaptionAt(frm_main).X, CaptionAt(frm_main).Y);
    Settle();
    for (int click = 0; click < 2; ++click) {
      FPointer->Press();
      FPointer->Release();
    }
    ASSERT_TRUE(placed([&] { return IsZoomed(main); }));

    bool opened = false, restored = false;
    WhenShown([&] {
      opened = true;
      const HWND settings = Form1->GetHandle();
      const auto shown = [&] { return Viewable(Form1) && ServerRect(Form1) == WindowRect(Form1); };
      restored = Eventually([&] { return shown() && Active(Form1) && !IsIconic(settings); }, std::chrono::seconds(3));
      EXPECT_TRUE(restored) << "the settings window opened minimized";
      EXPECT_FALSE(IsZoomed(settings));
      if (round == 0) where = ServerRect(Form1);
      EXPECT_EQ(ServerRect(Form1), where) << "the settings window opened elsewhere";
      if (!restored) {
        PostMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
      }
      switch (round % 4) {
      case 1:
        ClickAt(ButtonAt(Form1, sfiMaximize));
        EXPECT_TRUE(Eventually([&] { return IsZoomed(settings) && shown(); }, busy));
        ClickAt(ButtonAt(Form1, sfiRestore));
        EXPECT_TRUE(Eventually([&] { return !IsZoomed(settings) && shown(); }, busy));
        break;
      case 2:
        ClickAt(ButtonAt(Form1, sfiMinimize));
        EXPECT_TRUE(Eventually([&] { return IsIconic(settings) && !Viewable(Form1); }, busy));
        FManager->Activate(kx::display::X11WindowOf(settings));
        EXPECT_TRUE(Eventually([&] { return !IsIconic(settings) && shown() && Active(Form1); }, busy));
        break;
      case 3:
        ClickAt(ButtonAt(Form1, sfiMinimize));
        EXPECT_TRUE(Eventually([&] { return IsIconic(settings) && !Viewable(Form1); }, busy));
        // Closed as the window manager closes a window, minimized as it is.
        PostMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
      default:
        break;
      }
      ClickAt(ButtonAt(Form1, sfiClose));
    });
    ClickOn(frm_main->kxButton4);
    ASSERT_TRUE(Eventually([&] { return opened; }, busy));
    ASSERT_TRUE(Eventually([this] { return !Form1->GetVisible() && !Viewable(Form1); }, busy));
    ClickAt(ButtonAt(frm_main, sfiRestore));
  }
}

} // namespace
