// Documents inside a skinned frame: their frames are skinned too, activation passes between them
// and follows the frame's, and a maximized document keeps the system's frame measures.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "skins/tests/SkinEngineTestSupport.h"
#include "skins/tests/SkinFormTestSupport.h"

namespace skin_form_mdi_tests {

using namespace skin_engine_test;

class TSkinnedMdiFrame : public TForm {
  KX_CLASS(TSkinnedMdiFrame, TForm)
  explicit TSkinnedMdiFrame(TComponent* AOwner) : TForm(AOwner) {
    SetFormStyle(fsMDIForm);
    SetBounds(50, 50, 640, 480);
  }
};
KX_CLASS_INFO(TSkinnedMdiFrame) {}

class TSkinnedMdiDocument : public TForm {
  KX_CLASS(TSkinnedMdiDocument, TForm)
  explicit TSkinnedMdiDocument(TComponent* AOwner) : TForm(AOwner) {
    SetFormStyle(fsMDIChild);
    SetBounds(10, 10, 260, 180);
  }
};
KX_CLASS_INFO(TSkinnedMdiDocument) {}

class SkinFormMdiTest : public SkinEngineTest {
protected:
  void SetUp() override {
    SetUpFrameSkin();
    Skin = NewController(skin_form_test::kFrameSkin);
    Application->CreateForm(Frame);
    Frame->Show();
    Pump();
  }
  void TearDown() override {
    Frame->Free();
    Skin->Free();
    Pump();
    SkinEngineTest::TearDown();
    kx::win::UseRealClock();
  }

  TSkinnedMdiDocument* NewDocument(const String& ACaption, int ALeft = 10, int ATop = 10) {
    auto* document = NewObject<TSkinnedMdiDocument>(Application);
    document->SetCaption(ACaption);
    document->SetBounds(ALeft, ATop, 260, 180);
    document->Show();
    Pump();
    return document;
  }
  static TqxSkinCustomFormController* FormControllerOf(TWinControl* AControl) {
    return dynamic_cast<TqxSkinCustomFormController*>(ControllerOf(AControl));
  }
  static bool ShownActive(TWinControl* AControl) {
    return FormControllerOf(AControl)->GetViewInfo()->FActive;
  }
  static TRect ScreenClient(HWND AWnd) {
    RECT r;
    GetClientRect(AWnd, &r);
    MapWindowPoints(AWnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return TRect(r);
  }
  static TRect ScreenWindow(HWND AWnd) {
    RECT r;
    GetWindowRect(AWnd, &r);
    return TRect(r);
  }
  // Counts the caption updates the frame takes from its queue while it lives.
  class CaptionUpdates {
  public:
    explicit CaptionUpdates(HWND AFrame) {
      s_frame = AFrame;
      s_count = 0;
      FHook = SetWindowsHookExW(WH_GETMESSAGE, &Count, nullptr, GetCurrentThreadId());
    }
    ~CaptionUpdates() { UnhookWindowsHookEx(FHook); }
    CaptionUpdates(const CaptionUpdates&) = delete;
    CaptionUpdates& operator=(const CaptionUpdates&) = delete;
    // How many came since the last call.
    int Take() { return std::exchange(s_count, 0); }

  private:
    static LRESULT Count(int ACode, WPARAM AWParam, LPARAM ALParam) {
      auto* msg = reinterpret_cast<MSG*>(ALParam);
      if (AWParam == PM_REMOVE && msg->hwnd == s_frame && msg->message == QXSM_UPDATECAPTION) ++s_count;
      return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
    }
    static inline HWND s_frame = nullptr;
    static inline int s_count = 0;
    HHOOK FHook;
  };

  TqxSkinController* Skin = nullptr;
  TSkinnedMdiFrame* Frame = nullptr;
};

TEST_F(SkinFormMdiTest, ActivationPassesBetweenDocumentsAndFollowsTheFrame) {
  TSkinnedMdiDocument* first = NewDocument(u"First");
  TSkinnedMdiDocument* second = NewDocument(u"Second", 300, 150);
  for (TWinControl* window : {static_cast<TWinControl*>(Frame), static_cast<TWinControl*>(first),
                              static_cast<TWinControl*>(second)}) {
    ASSERT_NE(FormControllerOf(window), nullptr);
    ASSERT_TRUE(FormControllerOf(window)->UseSkin());
  }
  ASSERT_EQ(Frame->GetActiveMDIChild(), second);
  EXPECT_TRUE(ShownActive(second));
  EXPECT_FALSE(ShownActive(first));
  EXPECT_EQ(FormControllerOf(first)->GetIconsInfo()->Find(sfiClose)->FState, esActiveDisabled);

  // A click on the first document's caption brings it forward; the frame hears of it.
  CaptionUpdates updates(Frame->GetHandle());
  TqxSkinFormNonClientAreaInfo& info = *FormControllerOf(first)->GetViewInfo();
  TRect caption = info.FBorderBounds[bTop];
  kx::win::InjectClick(POINT{info.GetWindowRect().Left + caption.Left + 40,
                             info.GetWindowRect().Top + caption.CenterPoint().Y});
  Pump();
  EXPECT_GT(updates.Take(), 0);
  EXPECT_EQ(Frame->GetActiveMDIChild(), first);
  EXPECT_TRUE(ShownActive(first));
  EXPECT_FALSE(ShownActive(second));
  EXPECT_EQ(FormControllerOf(first)->GetIconsInfo()->Find(sfiClose)->FState, esNormal);
  // So does it of a document's new caption.
  first->SetCaption(u"Renamed");
  Pump();
  EXPECT_GT(updates.Take(), 0);

  // Another window taking the activation leaves the frame and its active document inactive, and
  // coming back makes both active again.
  auto* other = NewObject<TForm>(nullptr);
  other->SetBounds(900, 100, 200, 150);
  other->Show();
  Pump();
  ASSERT_EQ(GetActiveWindow(), other->GetHandle());
  EXPECT_FALSE(ShownActive(Frame));
  EXPECT_FALSE(ShownActive(first));
  EXPECT_FALSE(ShownActive(second));
  SetActiveWindow(Frame->GetHandle());
  Pump();
  EXPECT_TRUE(ShownActive(Frame));
  EXPECT_TRUE(ShownActive(first));
  EXPECT_FALSE(ShownActive(second));
  other->Free();
  second->Free();
  first->Free();
}

// With a visual style a restored document takes the skin's frame thickness; maximized it keeps the
// system's, so that its client area is the MDI client's whole area.
TEST_F(SkinFormMdiTest, AMaximizedDocumentKeepsTheSystemFrameSize) {
  std::optional<skin_form_test::ActiveTheme> theme(std::in_place);
  TSkinnedMdiDocument* document = NewDocument(u"Document");
  HWND wnd = document->GetHandle();
  TqxSkinCustomFormController* controller = FormControllerOf(document);
  ASSERT_TRUE(controller && controller->UseSkin());
  TqxSkinFormNonClientAreaInfo& info = *controller->GetViewInfo();
  ASSERT_TRUE(info.NeedCheckNonClientSize());
  auto expect_skin_widths = [&](const char* AWhen) {
    TRect widths;
    info.GetNonClientWidths(widths);
    TRect window = ScreenWindow(wnd);
    EXPECT_EQ(ScreenClient(wnd), TRect(window.Left + widths.Left, window.Top + widths.Top,
                                       window.Right - widths.Right, window.Bottom - widths.Bottom))
        << AWhen;
  };
  expect_skin_widths("restored");
  const TRect restored = ScreenWindow(wnd);

  // Maximized through its own skinned button.
  TPoint maximize = controller->GetIconsInfo()->Find(sfiMaximize)->FHitBounds.CenterPoint();
  kx::win::InjectClick(POINT{restored.Left + maximize.X, restored.Top + maximize.Y});
  Pump();
  ASSERT_TRUE(IsZoomed(wnd));
  EXPECT_FALSE(info.NeedCheckNonClientSize());
  EXPECT_EQ(ScreenClient(wnd), ScreenClient(Frame->GetClientHandle()));

  SendMessageW(Frame->GetClientHandle(), WM_MDIRESTORE, WPARAM(wnd), 0);
  Pump();
  ASSERT_FALSE(IsZoomed(wnd));
  EXPECT_EQ(ScreenWindow(wnd), restored);
  expect_skin_widths("restored again");
  theme.reset();
  document->Free();
}

} // namespace skin_form_mdi_tests
