// The drop-down editor and its pop-up window, through a test editor with a content of a fixed
// size: opening and closing keys, close reasons, sizing, placement against the editor, the
// shadow, the panel band with its close button and grip, and resizing by the grip or the borders.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "editors/kxDropDownEdit.h"
#include "editors/kxTextEditLookupData.h"
#include "editors/tests/TestSupport.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/display/headless.h"
#include "platform/framework/Colors.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

// Its content has a fixed size; the rectangle it was given is kept.
class TTestDropDownEdit : public TkxCustomDropDownEdit {
  KX_CLASS(TTestDropDownEdit, TkxCustomDropDownEdit)
  using TkxCustomDropDownEdit::TkxCustomDropDownEdit;
  TSize ContentSize{150, 60};
  bool HasPopupContent() override { return true; }
  void PopupContentSize(TSize& ASize) override { ASize = ContentSize; }
  // Stores the rectangle the pop-up assigns to its content, so tests can compare it with the view
  // info's client rectangle.
  void PositionPopupContent(const TRect& R) override { ContentRect = R; }
  TRect ContentRect;
};

KX_CLASS_INFO(TTestDropDownEdit) {}

// Its list shows whole rows of 20 pixels and is never wider than 400.
class TRowsLookupData : public TkxCustomTextEditLookupData {
  KX_CLASS(TRowsLookupData, TkxCustomTextEditLookupData)
  using TkxCustomTextEditLookupData::TkxCustomTextEditLookupData;
  // Answers how the list may be resized. A width above 400 is refused outright; otherwise the
  // height is cut to whole rows: 75 / 20 * 20 = 60, and 15 would give 0 and is raised to 20.
  bool CanResizeVisualArea(TSize& NewSize, int AMaxHeight, int AMaxWidth) override {
    // The arguments come as height, then width, while TSize takes the width first. They are noted
    // before the refusal, so a refused call updates them as well.
    Limits = {AMaxWidth, AMaxHeight};
    if (NewSize.cx > 400) return false;
    NewSize.cy = std::max(20, NewSize.cy / 20 * 20);
    return true;
  }
  // Static, because the editor creates its lookup data itself; it holds the limits of the latest
  // call on any instance.
  static inline TSize Limits;
};

KX_CLASS_INFO(TRowsLookupData) {}

class TRowsProperties : public TkxCustomDropDownEditProperties {
  KX_CLASS(TRowsProperties, TkxCustomDropDownEditProperties)
  using TkxCustomDropDownEditProperties::TkxCustomDropDownEditProperties;
  // Links the chain: the editor below names this properties class, which names the lookup data
  // that decides on resizing.
  TClass GetLookupDataClass() const override { return TRowsLookupData::StaticClass(); }
};

KX_CLASS_INFO(TRowsProperties) {}

class TRowsDropDownEdit : public TTestDropDownEdit {
  KX_CLASS(TRowsDropDownEdit, TTestDropDownEdit)
  using TTestDropDownEdit::TTestDropDownEdit;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override { return TRowsProperties::StaticClass(); }
};

KX_CLASS_INFO(TRowsDropDownEdit) {}

// Puts a 200 by 24 editor on a visible form and gives it the focus, so injected keys go to it. The
// close reasons and the number of OnPopup calls are collected for the tests to compare.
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
  // Holds the modifier down around the whole key stroke, as a user would, and then handles the
  // queued input before the test looks at the result.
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
  // The editor's full rectangle on the screen, including the 3 pixels of its own shadow when the
  // style has one.
  TRect EditScreenBounds() const {
    const TPoint p = Edit->ClientToScreen({0, 0});
    return {p.X, p.Y, p.X + Edit->GetWidth(), p.Y + Edit->GetHeight()};
  }
  // Leaves the button down, so a test can look at the state in mid-drag; Release or a button-up
  // must follow. The Pump between press and move lets the drag start at AFrom.
  void Drag(const POINT& AFrom, const POINT& ATo) {
    kx::win::InjectMouseMove(AFrom);
    kx::win::InjectMouseButton(0x01, true);
    Pump();
    kx::win::InjectMouseMove(ATo);
    Pump();
  }
  // The pop-up's rectangle in screen coordinates.
  TRect OnScreen(const TRect& R) const {
    // The view info's rectangles count from the pop-up's own corner, so they need this shift
    // before they can serve as mouse positions.
    TRect r = R;
    r.Offset(PopupScreenBounds().Left, PopupScreenBounds().Top);
    return r;
  }
  static POINT Center(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
  void Release() {
    kx::win::InjectMouseButton(0x01, false);
    Pump();
  }
  // The editor near the bottom of the work area, its pop-up sizeable with the panel band.
  void OpenAboveWithBand() {
    // The screen is 1080 high, so the form's top is at 1000 with only 80 pixels under it; the
    // pop-up can't fit below the editor and opens above.
    Form->SetBounds(100, 1080 - 80, 500, 80);
    Properties()->SetPopupSizeable(true);
    Properties()->SetPopupSysPanelStyle(true);
    Pump();
    Edit->SetDroppedDown(true);
    Pump();
    ASSERT_TRUE(Edit->GetDroppedDown());
  }
  // The desktop's area, three times as large, against its reference picture.
  static void ExpectAreaMatches(const TRect& AArea, const std::string& AName) {
    auto desktop = kx::display::CaptureDesktop();
    ASSERT_TRUE(desktop);
    // Describes the wanted part of the captured desktop: the first pixel is at row Top, column
    // Left, and the stride in bytes is divided by 4 to count 32-bit pixels.
    kx::gdi::Surface area(AArea.Width(), AArea.Height(), desktop->Row(AArea.Top) + AArea.Left, desktop->Stride() / 4);
    kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(area, 3), AName);
  }
  // A COLORREF has red in its lowest byte, a captured pixel has blue there. Red, 0x0000FF, becomes
  // 0xFF0000 and can be compared with the desktop.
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
  // Alt+Up and F4 both close with crClose, the reason that takes a highlighted row, and not as a
  // cancel.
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
  // The first character opens the pop-up and must not be lost to it; the second arrives while it
  // is open.
  kx::win::InjectText(u"Ba");
  Pump();
  ASSERT_TRUE(Edit->GetDroppedDown());
  EXPECT_EQ(Edit->GetText().substr(0, 2), u"Ba");
  Press(VK_ESCAPE);
  EXPECT_FALSE(Edit->GetDroppedDown());
  // Without this setting typed text leaves the pop-up closed.
  Properties()->SetImmediateDropDownWhenKeyPressed(false);
  kx::win::InjectText(u"n");
  Pump();
  EXPECT_FALSE(Edit->GetDroppedDown());
}

TEST_F(DropDownEditPopupTest, ASecondDropDownWhileTheShowMessageWaitsQueuesNone) {
  // The two calls run without a Pump, so the second meets a show message that has not been handled
  // yet.
  Edit->SetDroppedDown(true);
  Edit->SetDroppedDown(true);
  MSG msg;
  const HWND popup = Popup()->GetHandle();
  // Takes the queued message out, to prove that there was one and, with the next line, that no
  // second one waits behind it.
  ASSERT_TRUE(PeekMessageW(&msg, popup, kxRepeatPopupMessage, kxRepeatPopupMessage, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&msg, popup, kxRepeatPopupMessage, kxRepeatPopupMessage, PM_NOREMOVE));
  // Puts back the message that was removed for the check, since it is what shows the pop-up.
  PostMessageW(popup, kxRepeatPopupMessage, 0, 0);
  Pump();
  EXPECT_TRUE(Edit->GetDroppedDown());
  EXPECT_EQ(PopupCount, 1);
}

TEST_F(DropDownEditPopupTest, TheWidthSettingAndItsLimits) {
  // Otherwise the width would follow the content, 150 here, and not the setting.
  Properties()->SetPopupAutoSize(false);
  // A width of 0 or less means the editor's own width, 200. A width below the minimum is raised:
  // 100 with a minimum of 180 gives 180.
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
    // Closed after each case, so the next opening measures with the new settings.
    Edit->SetDroppedDown(false);
  }
  // A shadowed editor: the pop-up opens below the editor itself, as wide as the editor with it.
  Properties()->SetPopupMinWidth(0);
  Properties()->SetPopupWidth(0);
  Edit->GetStyle()->SetShadow(true);
  Pump();
  Edit->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(Edit->GetDroppedDown());
  EXPECT_EQ(Popup()->GetWidth(), 200);
  // The last 3 rows of the editor are its shadow, so the pop-up starts 3 pixels above the editor's
  // lower edge and covers them.
  EXPECT_EQ(Popup()->GetTop(), Edit->ClientToScreen({0, Edit->GetHeight() - 3}).Y);
  Edit->SetDroppedDown(false);
  Properties()->SetPopupMinHeight(80);
  Properties()->SetPopupHeight(30);
  // The limit applies when the property is set: 30 against a minimum of 80 reads back as 80.
  EXPECT_EQ(Properties()->GetPopupHeight(), 80);
}

TEST_F(DropDownEditPopupTest, ThePanelBandFollowsTheProperties) {
  for (bool band : {true, false}) {
    Properties()->SetPopupSysPanelStyle(band);
    Edit->SetDroppedDown(true);
    Pump();
    ASSERT_TRUE(Edit->GetDroppedDown());
    EXPECT_EQ(Popup()->GetSysPanelStyle(), band);
    // Without the band its rectangle must be empty, so nothing is painted there.
    EXPECT_EQ(Popup()->GetViewInfo()->SysPanelBounds.IsEmpty(), !band);
    Edit->SetDroppedDown(false);
  }
}

TEST_F(DropDownEditPopupTest, ARaisingInitShowsNothingAndTheNextDropDownInitsAgain) {
  int inits = 0;
  std::function<void(TObject*)> init = [&](TObject*) {
    // Only the first call raises, so the second opening can succeed.
    if (++inits == 1) throw std::runtime_error("no items");
  };
  Properties()->SetOnInitPopup(TNotifyEvent(init));
  // The exception leaves through the setter, so initializing happens at once and not when the show
  // message is handled.
  EXPECT_THROW(Edit->SetDroppedDown(true), std::runtime_error);
  Pump();
  EXPECT_FALSE(Edit->GetDroppedDown());
  // HandleAllocated is asked first, because GetHandle would create the window just to find out
  // that it isn't visible.
  EXPECT_FALSE(Popup()->HandleAllocated() && IsWindowVisible(Popup()->GetHandle()));
  Edit->SetDroppedDown(true);
  Pump();
  EXPECT_TRUE(Edit->GetDroppedDown());
  // The failed attempt must not count as done, or the second opening would skip OnInitPopup and
  // show unprepared content.
  EXPECT_EQ(inits, 2);
}

TEST_F(DropDownEditPopupTest, NearTheBottomThePopupOpensAboveWithItsShadowOffTheEditor) {
  Edit->GetStyle()->SetShadow(true);
  Form->SetBounds(100, 1080 - 80, 500, 80);
  Pump();
  const TRect edit = EditScreenBounds();
  Properties()->SetPopupAutoSize(false);
  // The pop-up is 300 wide over an editor of 200, so part of its bottom shadow lies in front of
  // the editor and part reaches beyond it.
  Properties()->SetPopupWidth(300);
  Properties()->SetPopupHeight(120);
  Edit->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(Edit->GetDroppedDown());
  const TRect popup = PopupScreenBounds();
  EXPECT_EQ(Popup()->GetSizeGripCorner(), coTopRight);
  // The last 3 rows of the window are its shadow. They overlap the editor, so the visible frame
  // ends exactly where the editor starts.
  EXPECT_EQ(popup.Bottom - 3, edit.Top) << "the window without its shadow touches the editor";
  EXPECT_EQ(popup.Left, edit.Left);

  auto desktop = kx::display::CaptureDesktop();
  ASSERT_TRUE(desktop);
  const std::uint32_t shadow = Rgb(ColorToRGB(clBtnShadow));
  // The mask drops the top byte, which is not part of the colour.
  const auto at = [&](int X, int Y) { return desktop->Pixel(X, Y) & 0xFFFFFF; };
  // The right strip is drawn; the bottom strip in front of the editor is cut out.
  EXPECT_EQ(at(popup.Right - 2, popup.Top + 10), shadow);
  EXPECT_NE(at(edit.Left + 20, popup.Bottom - 2), shadow);
  EXPECT_NE(at(edit.Right - 5, popup.Bottom - 2), shadow);
  // With equal left edges the editor ends at 200 and the pop-up at 300, so this point, at 220, has
  // no editor under it and the strip must be drawn.
  EXPECT_EQ(at(edit.Right + 20, popup.Bottom - 2), shadow) << "beyond the editor the shadow stays";
}

TEST_F(DropDownEditPopupTest, BelowTheEditorTheShadowLiesRightAndBottom) {
  Edit->GetStyle()->SetShadow(true);
  Edit->SetDroppedDown(true);
  Pump();
  const TRect popup = PopupScreenBounds(), edit = EditScreenBounds();
  EXPECT_EQ(Popup()->GetSizeGripCorner(), coBottomRight);
  EXPECT_EQ(popup.Top, edit.Bottom - 3) << "the pop-up covers the editor's own shadow";
  // Without band or grip, GetMinSize counts for what the window adds around its content, and the
  // automatic width is the content's 150 plus that.
  EXPECT_EQ(popup.Width(), 150 + Popup()->GetMinSize().cx);
  EXPECT_EQ(Edit->ContentRect.Width(), 150);
  EXPECT_EQ(Edit->ContentRect.Height(), 60);
  auto desktop = kx::display::CaptureDesktop();
  const std::uint32_t shadow = Rgb(ColorToRGB(clBtnShadow));
  const auto at = [&](int X, int Y) { return desktop->Pixel(X, Y) & 0xFFFFFF; };
  EXPECT_EQ(at(popup.Right - 1, popup.Top + 20), shadow);
  EXPECT_EQ(at(popup.Left + 20, popup.Bottom - 1), shadow);
  // The shadow is offset like a real one: the bottom strip leaves out the first columns, so the
  // pixel at Left + 1 shows what lies behind.
  EXPECT_NE(at(popup.Left + 1, popup.Bottom - 1), shadow) << "the strips start 3 pixels in";
}

TEST_F(DropDownEditPopupTest, ThePopupHasAShadowExactlyWhenTheEditorsStyleHasOne) {
  // The last false comes after a true, to show that the shadow is also taken away again from a
  // window that had it.
  for (bool styled : {false, true, false}) {
    Edit->GetStyle()->SetShadow(styled);
    Pump();
    Edit->SetDroppedDown(true);
    Pump();
    ASSERT_TRUE(Edit->GetDroppedDown());
    EXPECT_EQ(Popup()->GetShadow(), styled);
    const TRect popup = PopupScreenBounds();
    auto desktop = kx::display::CaptureDesktop();
    ASSERT_TRUE(desktop);
    const std::uint32_t shadow = Rgb(ColorToRGB(clBtnShadow));
    // The colour is tested in both directions: with the style's shadow the edge pixels have its
    // colour, without it they must not.
    EXPECT_EQ((desktop->Pixel(popup.Right - 1, popup.Top + 20) & 0xFFFFFF) == shadow, styled) << styled;
    EXPECT_EQ((desktop->Pixel(popup.Left + 20, popup.Bottom - 1) & 0xFFFFFF) == shadow, styled) << styled;
    Edit->SetDroppedDown(false);
    Pump();
  }
}

TEST_F(DropDownEditPopupTest, TheTopBorderGrowsAnAbovePopupUpwardsWithinItsLimits) {
  Form->SetBounds(100, 1080 - 80, 500, 80);
  Properties()->SetPopupSizeable(true);
  Properties()->SetPopupMinHeight(50);
  Pump();
  Edit->SetDroppedDown(true);
  Pump();
  const TRect before = PopupScreenBounds();
  // An above pop-up has its grip at the top right, so the top border is the one that moves and the
  // bottom stays on the editor.
  ASSERT_EQ(Popup()->GetSizeGripCorner(), coTopRight);

  Drag({before.Left + 40, before.Top}, {before.Left + 40, before.Top - 40});
  EXPECT_EQ(PopupScreenBounds(), before) << "nothing is applied while dragging";
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  TRect after = PopupScreenBounds();
  EXPECT_EQ(after.Top, before.Top - 40);
  EXPECT_EQ(after.Bottom, before.Bottom);
  // For a standalone editor the dragged height goes back into the properties, so the next opening
  // uses it.
  EXPECT_EQ(Properties()->GetPopupHeight(), after.Height());

  // Moving down by 400 asks for far less than the minimum, so the height stops at PopupMinHeight,
  // 50, measured from the fixed bottom.
  Drag({after.Left + 40, after.Top}, {after.Left + 40, after.Top + 400});
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  EXPECT_EQ(PopupScreenBounds().Height(), 50);
  EXPECT_EQ(PopupScreenBounds().Bottom, before.Bottom);

  // Read again, because the last drag moved the borders and the next one has to take hold of the
  // right border where it is now.
  after = PopupScreenBounds();
  Drag({after.Right - 1, after.Top + 30}, {after.Right - 1000, after.Top + 30});
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  // No minimum width is set in the properties, so the window's own least size is the limit.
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
  // Escape ends the sizing first. The button-up that follows must not apply the size the mouse had
  // reached.
  Press(VK_ESCAPE);
  kx::win::InjectMouseButton(0x01, false);
  Pump();
  EXPECT_FALSE(Popup()->IsSizing());
  EXPECT_EQ(Popup()->GetHeight(), before.Height());
  // Still 0, its value without a user's size: a cancelled drag leaves no trace in the properties.
  EXPECT_EQ(Properties()->GetPopupHeight(), 0);
}

TEST_F(DropDownEditPopupTest, APopupLargerThanTheWorkAreaFitsInIt) {
  Properties()->SetPopupAutoSize(false);
  // Far beyond the screen of 1920 by 1080 that the checks below use; the window is cut to the work
  // area, not pushed off it.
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

// When the minimum exceeds the work area the two limits contradict each other. The work area wins,
// both on opening and after a drag, and resizing has to cope with a minimum above the maximum.
TEST_F(DropDownEditPopupTest, ASizeablePopupWithAMinimumBeyondTheWorkAreaFitsAndResizes) {
  Properties()->SetPopupSizeable(true);
  Properties()->SetPopupMinWidth(100000);
  Properties()->SetPopupMinHeight(100000);
  Properties()->SetPopupSysPanelStyle(true);
  Edit->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(Edit->GetDroppedDown());
  const TRect popup = PopupScreenBounds();
  EXPECT_LE(popup.Width(), 1920);
  EXPECT_LE(popup.Height(), 1080);
  const POINT grip = Center(OnScreen(Popup()->GetViewInfo()->SizeGripSizingRect));
  Drag(grip, {grip.x - 30, grip.y - 30});
  Release();
  EXPECT_TRUE(Edit->GetDroppedDown());
  EXPECT_LE(PopupScreenBounds().Width(), 1920);
  EXPECT_LE(PopupScreenBounds().Height(), 1080);
  Press(VK_ESCAPE);
  EXPECT_FALSE(Edit->GetDroppedDown());
}

TEST_F(DropDownEditPopupTest, NearTheBottomTheBandLiesAboveWithTheGripTopRightAndTheShadowOffTheEditor) {
  Edit->GetStyle()->SetShadow(true);
  OpenAboveWithBand();
  const TRect popup = PopupScreenBounds(), edit = EditScreenBounds();
  const TkxCustomEditPopupWindowViewInfo* viewInfo = Popup()->GetViewInfo();
  ASSERT_EQ(viewInfo->SizeGripCorner, coTopRight);
  EXPECT_EQ(popup.Bottom - 3, edit.Top);
  // The band follows the grip's corner: above the editor it is at the top, away from the editor,
  // so its lower edge is where the content begins.
  EXPECT_EQ(viewInfo->SysPanelBounds.Bottom, viewInfo->ClientRect.Top) << "the band lies on top of the content";
  EXPECT_GT(viewInfo->SizeGripRect.Left, viewInfo->ClientRect.Right - 20) << "the grip lies at the right";
  EXPECT_LT(viewInfo->CloseButtonRect.Right, viewInfo->ClientRect.Left + 25) << "the close button at the left";
  EXPECT_EQ(Edit->ContentRect, viewInfo->ClientRect);

  auto desktop = kx::display::CaptureDesktop();
  ASSERT_TRUE(desktop);
  // In front of the editor the shadow strip is cut out: the editor's own top rows show.
  auto own = kx::win::CaptureWindow(Edit->GetHandle());
  ASSERT_TRUE(own);
  // Three rows, the depth of the shadow, over the width that the pop-up covers. The desktop must
  // show the same pixels there as the editor's own window.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < popup.Right - edit.Left; ++x)
      ASSERT_EQ(desktop->Pixel(edit.Left + x, edit.Top + y) & 0xFFFFFF, own->Pixel(x, y) & 0xFFFFFF) << x << "," << y;
  ExpectAreaMatches({popup.Left - 4, popup.Top - 4, std::max(popup.Right, edit.Right) + 4, edit.Bottom + 4},
                    "editors_dropdown_popup_above");
}

TEST_F(DropDownEditPopupTest, TheGripGrowsAnAbovePopupUpwardsNeverBelowItsMinSizeNorOffTheEditor) {
  Edit->GetStyle()->SetShadow(true);
  OpenAboveWithBand();
  const TRect before = PopupScreenBounds();
  const POINT grip = Center(OnScreen(Popup()->GetViewInfo()->SizeGripSizingRect));
  kx::win::InjectMouseMove(grip);
  Pump();
  // The cursor shows the diagonal in which a grip at the top right can move.
  EXPECT_EQ(Popup()->GetCursor(), crSizeNESW);

  Drag(grip, {grip.x + 40, grip.y - 50});
  // The rectangle before the drag with the 50 pixels above and 40 to the right that it will gain,
  // plus a margin of 4. Both pictures use the same area, so they differ only in what the release
  // applies.
  const TRect area{before.Left - 4, before.Top - 54, before.Right + 44, EditScreenBounds().Bottom + 4};
  ExpectAreaMatches(area, "editors_dropdown_popup_grip_dragged");
  Release();
  TRect after = PopupScreenBounds();
  EXPECT_EQ(after, TRect(before.Left, before.Top - 50, before.Right + 40, before.Bottom));
  EXPECT_EQ(Popup()->GetSizeGripCorner(), coTopRight);
  ExpectAreaMatches(area, "editors_dropdown_popup_grip_released");

  // The grip has moved with the corner, so its place is taken from the view info again.
  const POINT grown = Center(OnScreen(Popup()->GetViewInfo()->SizeGripSizingRect));
  // Asks for a size far below zero. The result is the least size, still anchored at the left and
  // bottom edges, which stay where they were.
  Drag(grown, {grown.x - 1000, grown.y + 1000});
  Release();
  after = PopupScreenBounds();
  const TSize least = Popup()->GetMinSize();
  EXPECT_GT(least.cx, Popup()->GetBorderExtent().Left + Popup()->GetBorderExtent().Right + 20)
      << "room for the close button and the grip";
  EXPECT_EQ(after, TRect(before.Left, before.Bottom - least.cy, before.Left + least.cx, before.Bottom));
  EXPECT_EQ(PopupScreenBounds().Bottom - 3, EditScreenBounds().Top) << "the bottom stays on the editor";
}

TEST_F(DropDownEditPopupTest, ShrinkingAPopupShiftedLeftKeepsItOverTheEditor) {
  // Near the right edge the wide pop-up is shifted left, so its grip lies at the left and its right
  // edge stays on the work area's edge while it shrinks.
  Form->SetBounds(1300, 100, 500, 300);
  // Puts the narrow editor at the form's right side. The form ends at 1800, so a pop-up of 500
  // starting at the editor would pass the screen's edge at 1920.
  Edit->SetBounds(Form->GetClientWidth() - 60, 10, 60, 24);
  Properties()->SetPopupSizeable(true);
  Properties()->SetPopupAutoSize(false);
  Properties()->SetPopupWidth(500);
  Properties()->SetPopupHeight(100);
  Pump();
  Edit->SetDroppedDown(true);
  Pump();
  const TRect before = PopupScreenBounds(), edit = EditScreenBounds();
  ASSERT_EQ(Popup()->GetSizeGripCorner(), coBottomLeft);
  // The pop-up must reach well past the editor's right side; otherwise shrinking it from the left
  // could not take it off the editor.
  ASSERT_GT(before.Right, edit.Right + 100);
  // Asks for a width of 500 - 490 = 10. The left edge stops earlier, where the pop-up would lose
  // contact with its editor, so the limit here is the editor and not only the least size.
  Drag({before.Left, before.Top + 30}, {before.Left + 490, before.Top + 30});
  Release();
  const TRect after = PopupScreenBounds();
  EXPECT_EQ(after.Left, Popup()->GetOwnerScreenBounds().Right - 1) << "one pixel still over the editor";
  EXPECT_EQ(after.Right, before.Right);
}

TEST_F(DropDownEditPopupTest, TheCloseButtonTracksTheMouseAndClosesWhenItsQueryAgrees) {
  // Captured by reference, so the test can change the answer of the query between two clicks.
  bool canClose = false;
  std::function<void(TObject*, bool&)> query = [&](TObject*, bool& ACanClose) { ACanClose = canClose; };
  Properties()->SetOnCloseQuery(TCloseQueryEvent(query));
  OpenAboveWithBand();
  const TkxCustomEditPopupWindowViewInfo* viewInfo = Popup()->GetViewInfo();
  ASSERT_TRUE(viewInfo->ShowCloseButton);
  const TRect button = OnScreen(viewInfo->CloseButtonRect);
  // Reads the button's pixels from the desktop, so a state that changed without being repainted
  // would be noticed.
  const auto face = [&] {
    auto desktop = kx::display::CaptureDesktop();
    std::vector<std::uint32_t> pixels;
    for (int y = button.Top; y < button.Bottom; ++y)
      for (int x = button.Left; x < button.Right; ++x) pixels.push_back(desktop->Pixel(x, y));
    return pixels;
  };
  const auto normal = face();
  EXPECT_EQ(viewInfo->CloseButtonState, kxbsNormal);

  kx::win::InjectMouseMove(Center(button));
  Pump();
  EXPECT_EQ(viewInfo->CloseButtonState, kxbsHot);
  EXPECT_EQ(Popup()->GetCursor(), crDefault);
  EXPECT_NE(face(), normal) << "a new state is drawn";
  kx::win::InjectMouseButton(0x01, true);
  Pump();
  EXPECT_EQ(viewInfo->CloseButtonState, kxbsPressed);
  // While the button is held, leaving shows the normal state and returning shows pressed again.
  // The press is still remembered, and only a release over the button asks to close.
  kx::win::InjectMouseMove({button.Right + 30, button.Bottom + 20});
  Pump();
  EXPECT_EQ(viewInfo->CloseButtonState, kxbsNormal);
  kx::win::InjectMouseMove(Center(button));
  Pump();
  EXPECT_EQ(viewInfo->CloseButtonState, kxbsPressed);
  Release();
  EXPECT_TRUE(Edit->GetDroppedDown()) << "the close query refused";
  // A refused close returns the button to hot, as the mouse is still over it.
  EXPECT_EQ(viewInfo->CloseButtonState, kxbsHot);
  kx::win::InjectMouseMove(At(Form, 450, 40));
  Pump();
  EXPECT_EQ(viewInfo->CloseButtonState, kxbsNormal) << "the mouse left the window";
  kx::win::InjectMouseMove(Center(button));
  Pump();

  canClose = true;
  kx::win::InjectMouseButton(0x01, true);
  Pump();
  Release();
  EXPECT_FALSE(Edit->GetDroppedDown());
  // A single entry: the refused click raised no close event. The close button reports crUnknown,
  // so it does not take a highlighted row.
  EXPECT_EQ(Reasons, (std::vector<TkxEditCloseUpReason>{crUnknown}));
}

TEST_F(DropDownEditPopupTest, TheExtentsAddBorderClientEdgeShadowAndBand) {
  TkxCustomEditPopupWindow* popup = Popup();
  TkxCustomEditPopupWindowViewInfo* viewInfo = popup->GetViewInfo();
  // Expected holds four side widths, not a rectangle. The shadow adds 3 at the right and bottom: a
  // single border of 1 gives {1, 1, 4, 4}. The band adds its height at one side, 21 at the bottom
  // or the requested 30 at the top. A custom border replaces the style's: 5 gives {5, 5, 8, 8}.
  struct Case {
    TkxEditPopupBorderStyle Style;
    bool ClientEdge, Shadow, Band;
    TqxCorner Corner;
    int CustomBorder; // -1: none
    TRect Expected;
  } cases[] = {
      {epbsSingle, false, true, false, coBottomRight, -1, {1, 1, 4, 4}},
      {epbsFrame3D, true, false, false, coBottomRight, -1, {6, 6, 6, 6}},
      {epbsFlat, true, true, true, coBottomLeft, -1, {3, 3, 6, 6 + 21}},
      {epbsSingle, false, false, true, coTopRight, -1, {1, 1 + 30, 1, 1}},
      {epbsFrame3D, false, true, false, coBottomRight, 5, {5, 5, 8, 8}},
  };
  for (const Case& c : cases) {
    popup->SetPopupBorderStyle(c.Style);
    popup->SetClientEdge(c.ClientEdge);
    popup->SetShadow(c.Shadow);
    popup->SetSysPanelStyle(c.Band);
    // Zero leaves the band its natural height; 30 is asked for only in the row whose band is at
    // the top.
    popup->SetMinSysPanelHeight(c.Corner == coTopRight ? 30 : 0);
    // Normally placing the pop-up decides the corner. It is set by hand because the window is
    // never dropped down here, and it determines the side on which the band is counted.
    viewInfo->SizeGripCorner = c.Corner;
    std::function<void(TkxCustomEditPopupWindowViewInfo*, TkxCanvas*, const TRect&, bool&, int&)> custom =
        [&](TkxCustomEditPopupWindowViewInfo*, TkxCanvas*, const TRect&, bool& AHandled, int& AWidth) {
          AHandled = true;
          AWidth = c.CustomBorder;
        };
    viewInfo->SetOnCustomDrawBorder(c.CustomBorder >= 0 ? TkxCustomDrawBorderEvent(custom) : TkxCustomDrawBorderEvent());
    EXPECT_EQ(popup->GetBorderExtent(), c.Expected) << c.Style << " " << c.Corner;
    popup->SetBounds(0, 0, 200, 150);
    popup->CalculateViewInfo();
    const TRect& e = c.Expected;
    // The client rectangle is the window less the four sides: for the first row, 200 by 150 leaves
    // {1, 1, 196, 146}.
    EXPECT_EQ(viewInfo->ClientRect, TRect(e.Left, e.Top, 200 - e.Right, 150 - e.Bottom)) << c.Style << " " << c.Corner;
  }
  // The handler of the last row is still set and refers to the loop's variables, which are gone
  // now; it must not be called again.
  viewInfo->SetOnCustomDrawBorder({});
}

TEST_F(DropDownEditPopupTest, ThePopupPaintsItsBorderClientEdgeShadowAndBand) {
  TkxCustomEditPopupWindow* popup = Popup();
  TkxCustomEditPopupWindowViewInfo* viewInfo = popup->GetViewInfo();
  struct Cell {
    TkxEditPopupBorderStyle Style;
    bool ClientEdge, Shadow, Band;
  } cells[] = {{epbsSingle, false, true, false}, {epbsSingle, true, true, false}, {epbsFrame3D, true, false, false},
               {epbsFlat, true, true, false},    {epbsSingle, false, true, true},  {epbsFlat, false, true, false}};
  constexpr int kWidth = 90, kHeight = 60, kGap = 6;
  // Six cells in a row with a gap around each: 6 + 6 * 96 = 582 wide and 60 + 12 = 72 high.
  kx::graphics_test::CanvasBitmap sheet(kGap + 6 * (kWidth + kGap), kHeight + 2 * kGap, clWhite);
  // The last cell's border is the handler's: three red pixels.
  std::function<void(TkxCustomEditPopupWindowViewInfo*, TkxCanvas*, const TRect&, bool&, int&)> red =
      [](TkxCustomEditPopupWindowViewInfo*, TkxCanvas* ACanvas, const TRect& R, bool& AHandled, int& AWidth) {
        AHandled = true;
        AWidth = 3;
        // The handler is also called just to learn the border's width, and then there is no canvas
        // to draw on.
        if (ACanvas) ACanvas->FrameRect(R, clRed, 3);
      };
  for (int i = 0; i < 6; ++i) {
    const Cell& c = cells[i];
    popup->SetPopupBorderStyle(c.Style);
    popup->SetClientEdge(c.ClientEdge);
    popup->SetShadow(c.Shadow);
    popup->SetSysPanelStyle(c.Band);
    popup->SetSizeable(c.Band);
    popup->SetCloseButton(c.Band);
    viewInfo->SizeGripCorner = coBottomRight;
    viewInfo->SetOnCustomDrawBorder(i == 5 ? TkxCustomDrawBorderEvent(red) : TkxCustomDrawBorderEvent());
    popup->SetBounds(0, 0, kWidth, kHeight);
    popup->CalculateViewInfo();
    // No mouse is over the window, so the hot look is set directly, after the view info has been
    // calculated.
    viewInfo->CloseButtonState = kxbsHot;
    sheet.Canvas->SaveClipRegion();
    // Paint draws from the window's own corner at 0, 0. The negative origin moves that into the
    // cell: the third one, with i = 2, starts at 6 + 2 * 96 = 198.
    sheet.Canvas->SetWindowOrg({-(kGap + i * (kWidth + kGap)), -kGap});
    viewInfo->Paint(sheet.Canvas);
    sheet.Canvas->SetWindowOrg({0, 0});
    // Painting may narrow the clip region, so it is restored before the next cell; otherwise that
    // cell could be cut off.
    sheet.Canvas->RestoreClipRegion();
  }
  viewInfo->SetOnCustomDrawBorder({});
  // The point at offset 2 in the last cell is the third and innermost pixel of the border, so the
  // full width of 3 was drawn.
  EXPECT_EQ(sheet.At(kGap + 5 * (kWidth + kGap) + 2, kGap + 2), 0x0000FFu) << "the handler draws the border";
  kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*sheet.Picture(), 2), "editors_dropdown_popup_looks");
}

TEST_F(DropDownEditPopupTest, ASizeableListPopupResizesAsItsLookupDataAllows) {
  auto* edit = NewObject<TRowsDropDownEdit>(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 40, 200, 24);
  edit->GetProperties()->SetPopupSizeable(true);
  edit->SetDroppedDown(true);
  Pump();
  TkxCustomEditPopupWindow* popup = edit->GetPopupWindow();
  ASSERT_TRUE(edit->GetDroppedDown());
  // CanResize takes the window's outer size by reference, while the lookup data thinks in content
  // size. These extents convert between the two.
  const TRect e = popup->GetBorderExtent();
  const int width = popup->GetWidth(), height = popup->GetHeight();

  int w = 250 + e.Left + e.Right, h = 75 + e.Top + e.Bottom;
  EXPECT_TRUE(popup->CanResize(w, h));
  EXPECT_EQ(TSize(w - e.Left - e.Right, h - e.Top - e.Bottom), TSize(250, 60)) << "whole rows";
  // The limits passed on to the lookup data are the window's own maximum size.
  EXPECT_EQ(TRowsLookupData::Limits, popup->GetMaxPopupSize());

  w = 450 + e.Left + e.Right;
  h = 100;
  EXPECT_FALSE(popup->CanResize(w, h));
  // A refusal writes the present window size back into the arguments, so a caller that applies
  // them anyway changes nothing.
  EXPECT_EQ(TSize(w, h), TSize(width, height)) << "refused: the size stays";

  // While locked, CanResize accepts the size without consulting the lookup data: 450 passes
  // despite the limit of 400, and 75 is not cut to whole rows. Each lock needs its unlock.
  popup->LockCheckSize();
  w = 450 + e.Left + e.Right;
  h = 75;
  EXPECT_TRUE(popup->CanResize(w, h));
  EXPECT_EQ(TSize(w, h), TSize(450 + e.Left + e.Right, 75)) << "locked: taken as asked";
  popup->UnlockCheckSize();
  edit->SetDroppedDown(false);
}

TEST_F(DropDownEditPopupTest, ThePopupTakesItsFormsTransparency) {
  Form->SetAlphaBlend(true);
  Form->SetAlphaBlendValue(200);
  Edit->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(Edit->GetDroppedDown());
  EXPECT_TRUE(Popup()->GetAlphaBlend());
  EXPECT_EQ(Popup()->GetAlphaBlendValue(), 200);
  EXPECT_TRUE(GetWindowLongW(Popup()->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  Edit->SetDroppedDown(false);
  // Changed while the pop-up is closed; the next opening takes the form's setting again and must
  // also remove the layered style from the existing window.
  Form->SetAlphaBlend(false);
  Edit->SetDroppedDown(true);
  Pump();
  EXPECT_FALSE(GetWindowLongW(Popup()->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

} // namespace
