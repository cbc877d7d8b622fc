// The drop-down editor and its pop-up window, through a test editor with a content of a fixed
// size: opening and closing keys, close reasons, sizing, placement against the
// editor, the shadow and resizing by the borders.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "editors/kxDropDownEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/display/headless.h"
#include "platform/framework/Colors.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// Its content has a fixed size; the rectangle it was given is kept.
class TTestDropDownEdit : public TkxCustomDropDownEdit {
  KX_CLASS(TTestDropDownEdit, TkxCustomDropDownEdit)
  using TkxCustomDropDownEdit::TkxCustomDropDownEdit;
  TSize ContentSize{150, 60};
  bool HasPopupContent() override { return true; }
  void PopupContentSize(TSize& ASize) override { ASize = ContentSize; }
  void PositionPopupContent(const TRect& R) override { ContentRect = R; }
  TRect ContentRect;
};

KX_CLASS_INFO(TTestDropDownEdit) {}

class DropDownEditPopupTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 500, 300);
    Edit = NewObject<TTestDropDownEdit>(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 24);
    Other = NewObject<TEdit>(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 100, 100, 22);
    for (const char16_t* item : {u"Apple", u"Banana", u"Cherry"}) Properties()->GetLookupItems()->Add(item);
    Properties()->SetOnClosePopup(TkxEditClosePopupEvent(this, &DropDownEditPopupTest::Closed));
    Properties()->SetOnPopup(TNotifyEvent(this, &DropDownEditPopupTest::Popped));
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
  }
  TkxCustomDropDownEditProperties* Properties() const { return Edit->GetProperties(); }
  TkxCustomEditPopupWindow* Popup() const { return Edit->GetPopupWindow(); }
  void Press(UINT AKey, UINT AModifier = 0) {
    if (AModifier) kx::win::InjectKey(AModifier, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (AModifier) kx::win::InjectKey(AModifier, false);
    Pump();
  }
  void Closed(TControl*, TkxEditCloseUpReason AReason) { Reasons.push_back(AReason); }
  void Popped(TObject*) { ++PopupCount; }
  TRect PopupScreenBounds() const { return Popup()->GetBoundsRect(); }
  TRect EditScreenBounds() const {
    const TPoint p = Edit->ClientToScreen({0, 0});
    return {p.X, p.Y, p.X + Edit->GetWidth(), p.Y + Edit->GetHeight()};
  }
  void Drag(const POINT& AFrom, const POINT& ATo) {
    kx::win::InjectMouseMove(AFrom);
    kx::win::InjectMouseButton(0x01, true);
    Pump();
    kx::win::InjectMouseMove(ATo);
    Pump();
  }
  static std::uint32_t Rgb(COLORREF AColor) {
    return (GetRValue(AColor) << 16) | (GetGValue(AColor) << 8) | GetBValue(AColor);
  }

  TForm* Form = nullptr;
  TTestDropDownEdit* Edit = nullptr;
  TEdit* Other = nullptr;
  std::vector<TkxEditCloseUpReason> Reasons;
  int PopupCount = 0;
};

TEST_F(DropDownEditPopupTest, AltArrowsAndF4OpenAndCloseThePopup) {
  Press(VK_DOWN, VK_MENU);
  ASSERT_TRUE(Edit->GetDroppedDown());
  EXPECT_TRUE(IsWindowVisible(Popup()->GetHandle()));
  EXPECT_EQ(PopupCount, 1);
  Press(VK_UP, VK_MENU);
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_FALSE(IsWindowVisible(Popup()->GetHandle()));
  Press(VK_F4);
  EXPECT_TRUE(Edit->GetDroppedDown());
  Press(VK_F4);
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_EQ(Reasons, (std::vector<TkxEditCloseUpReason>{crClose, crClose}));
  EXPECT_EQ(Edit->GetText(), u"") << "closing without a highlighted row takes nothing";
}

TEST_F(DropDownEditPopupTest, EscapeCancelsAndEnterClosesWithEnter) {
  Edit->SetText(u"Apple");
  Press(VK_DOWN, VK_MENU);
  Press(VK_ESCAPE);
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_EQ(Edit->GetText(), u"Apple");
  Press(VK_DOWN, VK_MENU);
  Press(VK_RETURN);
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_EQ(Reasons, (std::vector<TkxEditCloseUpReason>{crCancel, crEnter}));
}

TEST_F(DropDownEditPopupTest, TypingOpensThePopupAndTheCharacterStillReachesTheEditor) {
  kx::win::InjectText(u"Ba");
  Pump();
  ASSERT_TRUE(Edit->GetDroppedDown());
  EXPECT_EQ(Edit->GetText().substr(0, 2), u"Ba");
  Press(VK_ESCAPE);
  EXPECT_FALSE(Edit->GetDroppedDown());
  Properties()->SetImmediateDropDownWhenKeyPressed(false);
  kx::win::InjectText(u"n");
  Pump();
  EXPECT_FALSE(Edit->GetDroppedDown());
}

TEST_F(DropDownEditPopupTest, ASecondDropDownWhileTheShowMessageWaitsQueuesNone) {
  Edit->SetDroppedDown(true);
  Edit->SetDroppedDown(true);
  MSG msg;
  const HWND popup = Popup()->GetHandle();
  ASSERT_TRUE(PeekMessageW(&msg, popup, kxRepeatPopupMessage, kxRepeatPopupMessage, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&msg, popup, kxRepeatPopupMessage, kxRepeatPopupMessage, PM_NOREMOVE));
  PostMessageW(popup, kxRepeatPopupMessage, 0, 0);
  Pump();
  EXPECT_TRUE(Edit->GetDroppedDown());
  EXPECT_EQ(PopupCount, 1);
}

TEST_F(DropDownEditPopupTest, TheWidthSettingAndItsLimits) {
  Properties()->SetPopupAutoSize(false);
  struct Case {
    int Width, MinWidth, Expected;
  } cases[] = {{0, 0, 200}, {260, 0, 260}, {100, 180, 180}, {-5, 0, 200}};
  for (const Case& c : cases) {
    Properties()->SetPopupMinWidth(c.MinWidth);
    Properties()->SetPopupWidth(c.Width);
    Edit->SetDroppedDown(true);
    Pump();
    ASSERT_TRUE(Edit->GetDroppedDown());
    EXPECT_EQ(Popup()->GetWidth(), c.Expected) << c.Width << " " << c.MinWidth;
    Edit->SetDroppedDown(false);
  }
  Properties()->SetPopupMinHeight(80);
  Properties()->SetPopupHeight(30);
  EXPECT_EQ(Properties()->GetPopupHeight(), 80);
}

TEST_F(DropDownEditPopupTest, ARaisingInitShowsNothingAndTheNextDropDownInitsAgain) {
  int inits = 0;
  std::function<void(TObject*)> init = [&](TObject*) {
    if (++inits == 1) throw std::runtime_error("no items");
  };
  Properties()->SetOnInitPopup(TNotifyEvent(init));
  EXPECT_THROW(Edit->SetDroppedDown(true), std::runtime_error);
  Pump();
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_FALSE(Popup()->HandleAllocated() && IsWindowVisible(Popup()->GetHandle()));
  Edit->SetDroppedDown(true);
  Pump();
  EXPECT_TRUE(Edit->GetDroppedDown());
  EXPECT_EQ(inits, 2);
}

TEST_F(DropDownEditPopupTest, NearTheBottomThePopupOpensAboveWithItsShadowOffTheEditor) {
  Form->SetBounds(100, 1080 - 80, 500, 80);
  Pump();
  const TRect edit = EditScreenBounds();
  Properties()->SetPopupAutoSize(false);
  Properties()->SetPopupWidth(300);
  Properties()->SetPopupHeight(120);
  Edit->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(Edit->GetDroppedDown());
  const TRect popup = PopupScreenBounds();
  EXPECT_EQ(Popup()->GetSizeGripCorner(), coTopRight);
  EXPECT_EQ(popup.Bottom - 3, edit.Top) << "the window without its shadow touches the editor";
  EXPECT_EQ(popup.Left, edit.Left);

  auto desktop = kx::display::CaptureDesktop();
  ASSERT_TRUE(desktop);
  const std::uint32_t shadow = Rgb(ColorToRGB(clBtnShadow));
  const auto at = [&](int X, int Y) { return desktop->Pixel(X, Y) & 0xFFFFFF; };
  // The right strip is drawn; the bottom strip in front of the editor is cut out.
  EXPECT_EQ(at(popup.Right - 2, popup.Top + 10), shadow);
  EXPECT_NE(at(edit.Left + 20, popup.Bottom - 2), shadow);
  EXPECT_NE(at(edit.Right - 5, popup.Bottom - 2), shadow);
  EXPECT_EQ(at(edit.Right + 20, popup.Bottom - 2), shadow) << "beyond the editor the shadow stays";
}

TEST_F(DropDownEditPopupTest, BelowTheEditorTheShadowLiesRightAndBottom) {
  Edit->SetDroppedDown(true);
  Pump();
  const TRect popup = PopupScreenBounds(), edit = EditScreenBounds();
  EXPECT_EQ(Popup()->GetSizeGripCorner(), coBottomRight);
  EXPECT_EQ(popup.Top, edit.Bottom);
  EXPECT_EQ(popup.Width(), 150 + Popup()->GetMinSize().cx);
  EXPECT_EQ(Edit->ContentRect.Width(), 150);
  EXPECT_EQ(Edit->ContentRect.Height(), 60);
  auto desktop = kx::display::CaptureDesktop();
  const std::uint32_t shadow = Rgb(ColorToRGB(clBtnShadow));
  const auto at = [&](int X, int Y) { return desktop->Pixel(X, Y) & 0xFFFFFF; };
  EXPECT_EQ(at(popup.Right - 1, popup.Top + 20), shadow);
  EXPECT_EQ(at(popup.Left + 20, popup.Bottom - 1), shadow);
  EXPECT_NE(at(popup.Right - 1, popup.Top), shadow) << "the strips start 3 pixels in";
}

TEST_F(DropDownEditPopupTest, TheTopBorderGrowsAnAbovePopupUpwardsWithinItsLimits) {
  Form->SetBounds(100, 1080 - 80, 500, 80);
  Properties()->SetPopupSizeable(true);
  Properties()->SetPopupMinHeight(50);
  Pump();
  Edit->SetDroppedDown(true);
  Pump();
  const TRect before = PopupScreenBounds();
  ASSERT_EQ(Popup()->GetSizeGripCorner(), coTopRight);

  Drag({before.Left + 40, before.Top}, {before.Left + 40, before.Top - 40});
  EXPECT_EQ(PopupScreenBounds(), before) << "nothing is applied while dragging";
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  TRect after = PopupScreenBounds();
  EXPECT_EQ(after.Top, before.Top - 40);
  EXPECT_EQ(after.Bottom, before.Bottom);
  EXPECT_EQ(Properties()->GetPopupHeight(), after.Height());

  Drag({after.Left + 40, after.Top}, {after.Left + 40, after.Top + 400});
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  EXPECT_EQ(PopupScreenBounds().Height(), 50);
  EXPECT_EQ(PopupScreenBounds().Bottom, before.Bottom);

  after = PopupScreenBounds();
  Drag({after.Right - 1, after.Top + 30}, {after.Right - 1000, after.Top + 30});
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  EXPECT_EQ(PopupScreenBounds().Width(), Popup()->GetMinSize().cx);
  EXPECT_EQ(PopupScreenBounds().Left, after.Left) << "the side away from the grip stays";
}

TEST_F(DropDownEditPopupTest, EscapeDuringADragKeepsTheSize) {
  Properties()->SetPopupSizeable(true);
  Edit->SetDroppedDown(true);
  Pump();
  const TRect before = PopupScreenBounds();
  Drag({before.Left + 40, before.Bottom - 1}, {before.Left + 40, before.Bottom + 60});
  ASSERT_TRUE(Popup()->IsSizing());
  Press(VK_ESCAPE);
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  EXPECT_FALSE(Popup()->IsSizing());
  EXPECT_EQ(Popup()->GetHeight(), before.Height());
  EXPECT_EQ(Properties()->GetPopupHeight(), 0);
}

TEST_F(DropDownEditPopupTest, APopupLargerThanTheWorkAreaFitsInIt) {
  Properties()->SetPopupAutoSize(false);
  Properties()->SetPopupWidth(100000);
  Properties()->SetPopupHeight(100000);
  Edit->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(Edit->GetDroppedDown());
  const TRect popup = PopupScreenBounds();
  EXPECT_GE(popup.Left, 0);
  EXPECT_GE(popup.Top, 0);
  EXPECT_LE(popup.Right, 1920);
  EXPECT_LE(popup.Bottom, 1080);
  Press(VK_ESCAPE);
  EXPECT_FALSE(Edit->GetDroppedDown());
}

} // namespace
