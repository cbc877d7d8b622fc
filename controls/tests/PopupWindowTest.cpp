/*
 * Checks a pop-up window that opens against an owner rectangle: where it is placed, how its border
 * wraps its children, how its frame is painted, and how opening and closing it affect activation.
 * The fixture gives a test one form and one pop-up, with the form as owner parent. Placement is
 * computed without showing the window, while the painting and activation tests call Popup, pump
 * the messages and then ask the system or a capture of the window for the result.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "platform/framework/ExtCtrls.h"

namespace {

class PopupWindowTest : public LibraryControlTest {
protected:
  void SetUp() override {
    LibraryControlTest::SetUp();
    Form = NewForm(600, 400);
    Popup = NewObject<TkxPopupWindow>(Application);
    Popup->SetOwnerParent(Form);
  }
  // The owner rectangle given on the screen.
  void OwnAt(const TRect& AScreen) {
    // The pop-up takes its owner rectangle in client coordinates of the owner parent, so the
    // screen corners are converted here; GetOwnerScreenBounds must give the original back.
    Popup->SetOwnerBounds(
        {Form->ScreenToClient(AScreen.TopLeft()), Form->ScreenToClient(AScreen.BottomRight())});
  }
  // A colour as the surfaces hold it.
  static std::uint32_t Rgb(TColor AColor) {
    const auto c = static_cast<std::uint32_t>(ColorToRGB(AColor));
    // ColorToRGB gives red in the low byte and the surfaces hold it in the third, so red and blue
    // change places: 0x0000FF for clRed becomes 0xFF0000.
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  }
  static bool CaptionActive(HWND AWnd) {
    WINDOWINFO info{};
    // GetWindowInfo needs the structure's size filled in first; a failed call counts as an
    // inactive caption.
    info.cbSize = sizeof(info);
    return GetWindowInfo(AWnd, &info) && info.dwWindowStatus == WS_ACTIVECAPTION;
  }
  TForm* Form = nullptr;
  TkxPopupWindow* Popup = nullptr;
};

// One row of the placement table. In the centred row the owner is 201 wide and the pop-up 150, so
// the left edge is 100 + 51 / 2 = 125, rounded down.
struct PlacementCase {
  const char* What;
  TkxPopupDirection Direction;
  TkxPopupAlignHorz AlignHorz;
  TkxPopupAlignVert AlignVert;
  TRect Owner; // on the screen of 1920 by 1080
  int Width, Height;
  // Where a side flips, the pop-up touches the owner's other edge: an owner top of 1000 less a
  // height of 200 gives 800. Where it is shifted in, it ends at the screen's edge: 1920 - 300 =
  // 1620.
  TPoint Expected;
};

// clang-format off
const PlacementCase kPlacements[] = {
    {"below, left edges aligned", pdVertical, pahLeft, pavBottom, {100, 100, 300, 120}, 150, 80, {100, 120}},
    {"below, right edges aligned", pdVertical, pahRight, pavBottom, {100, 100, 300, 120}, 150, 80, {150, 120}},
    {"above", pdVertical, pahLeft, pavTop, {100, 500, 300, 520}, 150, 80, {100, 420}},
    {"centred under the owner", pdVertical, pahCenter, pavBottom, {100, 100, 301, 120}, 150, 80, {125, 120}},
    {"no room below and more above: flips above", pdVertical, pahLeft, pavBottom, {100, 1000, 300, 1020}, 150,
     200, {100, 800}},
    {"no room above and more below: flips below", pdVertical, pahLeft, pavTop, {100, 30, 300, 50}, 150, 80,
     {100, 50}},
    {"taller than the room below, which is the larger: stays below past the work area", pdVertical, pahLeft,
     pavBottom, {100, 500, 300, 520}, 150, 700, {100, 520}},
    {"wider than the room right of the owner: shifted left", pdVertical, pahLeft, pavBottom,
     {1800, 100, 1900, 120}, 300, 80, {1620, 120}},
    {"wider than the work area: its left edge stays in", pdVertical, pahLeft, pavBottom, {1800, 100, 1900, 120},
     2000, 80, {0, 120}},
    {"right of the owner, tops aligned", pdHorizontal, pahRight, pavTop, {100, 100, 300, 120}, 150, 80, {300, 100}},
    {"left of the owner, bottoms aligned", pdHorizontal, pahLeft, pavBottom, {400, 300, 500, 320}, 150, 80,
     {250, 240}},
    {"no room right and more left: flips left", pdHorizontal, pahRight, pavTop, {1700, 100, 1850, 120}, 150, 80,
     {1550, 100}},
    {"beside the owner, shifted up into the work area", pdHorizontal, pahRight, pavTop, {100, 1050, 300, 1070},
     150, 80, {300, 1000}},
};
// clang-format on

TEST_F(PopupWindowTest, PlacesItselfBesideTheOwnerFlippingToTheRoomierSideAndShiftingIn) {
  for (const PlacementCase& c : kPlacements) {
    Popup->SetDirection(c.Direction);
    Popup->SetAlignHorz(c.AlignHorz);
    Popup->SetAlignVert(c.AlignVert);
    Popup->SetBounds(0, 0, c.Width, c.Height);
    OwnAt(c.Owner);
    EXPECT_EQ(Popup->GetOwnerScreenBounds(), c.Owner) << c.What;
    TPoint p;
    Popup->ComputePopupPosition(p);
    EXPECT_EQ(p, c.Expected) << c.What;
    EXPECT_EQ(Popup->GetAlignVert(), c.AlignVert) << "the flips are the computation's own: " << c.What;
  }
}

TEST_F(PopupWindowTest, TheBorderSurroundsTheChildren) {
  Popup->SetBorderStyle(pbs3D);
  Popup->SetBorderSpace(2);
  // Laid out relative to the client origin, as before every pop-up.
  auto* child = NewObject<TPanel>(Popup);
  child->SetParent(Popup);
  child->SetBounds(0, 0, 100, 20);
  // Two pixels of 3D frame and two of border space on each side.
  for (int side = 0; side < 4; ++side) EXPECT_EQ(Popup->GetBorderExtent(side), 4);
  Popup->AdjustSizeToChildren();
  EXPECT_EQ(child->GetBoundsRect(), TRect(4, 4, 104, 24));
  // The child's size plus both borders: 100 + 4 + 4 wide, and 20 + 4 + 4 high.
  EXPECT_EQ(Popup->GetWidth(), 108);
  EXPECT_EQ(Popup->GetHeight(), 28);
  EXPECT_EQ(Popup->GetClientBounds(), TRect(4, 4, 104, 24));
  // A new border takes the children back out of the old one; the next adjustment puts them in.
  Popup->SetBorderStyle(pbsUltraFlat);
  EXPECT_EQ(child->GetBoundsRect(), TRect(0, 0, 100, 20));
  Popup->AdjustSizeToChildren();
  EXPECT_EQ(child->GetBoundsRect(), TRect(3, 3, 103, 23));
  EXPECT_EQ(Popup->GetWidth(), 106);
  // Not adjustable: neither moved nor sized.
  Popup->SetBorderSpace(0);
  Popup->SetAdjustable(false);
  Popup->AdjustSizeToChildren();
  // The child is back at the origin and the width is still the 106 of the last adjustment that
  // took effect.
  EXPECT_EQ(child->GetBoundsRect(), TRect(0, 0, 100, 20));
  EXPECT_EQ(Popup->GetWidth(), 106);
  EXPECT_EQ(Popup->FrameThickness(), 1);
}

TEST_F(PopupWindowTest, TheFrameIsDrawnInItsStyle) {
  Popup->SetBounds(300, 300, 40, 30);
  OwnAt({300, 280, 340, 300});
  struct FrameCase {
    TkxPopupBorderStyle Style;
    TColor Corner, Inner; // at (0, 0) and (1, 1)
  };
  const FrameCase cases[] = {{pbsNone, clBtnFace, clBtnFace},
                             {pbsUltraFlat, clRed, clBtnFace},
                             {pbsFlat, clBtnHighlight, clBtnFace},
                             {pbs3D, cl3DLight, clBtnHighlight}};
  // Only the pbsUltraFlat row expects this colour; the other styles must ignore it.
  Popup->SetFrameColor(clRed);
  for (const FrameCase& c : cases) {
    Popup->SetBorderStyle(c.Style);
    Popup->Popup();
    // The capture shows what has been painted, so a repaint is asked for and pumped through first.
    Popup->Invalidate();
    Pump();
    auto picture = kx::win::CaptureWindow(Popup->GetHandle());
    EXPECT_EQ(picture->Pixel(0, 0) & 0xFFFFFF, Rgb(c.Corner)) << c.Style;
    EXPECT_EQ(picture->Pixel(1, 1) & 0xFFFFFF, Rgb(c.Inner)) << c.Style;
    Popup->CloseUp();
  }
}

TEST_F(PopupWindowTest, ShownTopmostAndActiveWhileTheOwnersFormKeepsItsActiveCaption) {
  auto* child = NewObject<TPanel>(Popup);
  child->SetParent(Popup);
  child->SetBounds(0, 0, 120, 60);
  // Without an owner parent there is nothing to open against.
  Popup->SetOwnerParent(nullptr);
  Popup->Popup();
  EXPECT_FALSE(Popup->GetVisible());

  Popup->SetOwnerParent(Form);
  Popup->SetOwnerBounds({10, 10, 110, 30});
  // The sizes differ beforehand, so that 11 on the pop-up afterwards shows it took the form's size
  // on opening.
  Popup->GetFont()->SetSize(8);
  Form->GetFont()->SetSize(11);
  Popup->Popup();
  Pump();
  ASSERT_TRUE(Popup->GetVisible());
  EXPECT_EQ(Popup->GetFont()->GetSize(), 11);
  EXPECT_EQ(Popup->GetBoundsRect().TopLeft(), Form->ClientToScreen({10, 30}));
  // The pop-up takes the activation, yet the form must go on showing its caption as active, so
  // both are checked.
  EXPECT_EQ(GetActiveWindow(), Popup->GetHandle());
  EXPECT_EQ(Popup->GetPrevActiveWindow(), Form->GetHandle());
  EXPECT_TRUE(CaptionActive(Form->GetHandle()));
  const DWORD style = static_cast<DWORD>(GetWindowLongW(Popup->GetHandle(), GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(Popup->GetHandle(), GWL_EXSTYLE));
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION), DWORD(WS_POPUP));
  EXPECT_NE(exStyle & WS_EX_TOPMOST, 0u);
  // Styles that an X display shows as a window of our own, which no window manager decorates or
  // moves (the display's tables are tested with them).
  EXPECT_EQ(style & (WS_CHILD | WS_CAPTION | WS_BORDER | WS_THICKFRAME), 0u);

  // Activating another window closes it.
  Form->SetFocus();
  Pump();
  EXPECT_FALSE(Popup->GetVisible());
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
}

// Counts the visibility notifications, so that the test sees one for opening and one for closing,
// and no extra ones.
class TCountingPopup : public TkxPopupWindow {
  KX_CLASS(TCountingPopup, TkxPopupWindow)
  using TkxPopupWindow::TkxPopupWindow;
  int VisibleChanges = 0;

protected:
  void NotifyPopupVisibleChanged() override { ++VisibleChanges; }
};
KX_CLASS_INFO(TCountingPopup) {}

TEST_F(PopupWindowTest, SwitchingToAnotherApplicationClosesItAndTheCaptionTurnsInactive) {
  auto* popup = NewObject<TCountingPopup>(Application);
  popup->SetOwnerParent(Form);
  popup->SetBounds(0, 0, 100, 50);
  popup->SetOwnerBounds({10, 10, 110, 30});
  popup->Popup();
  Pump();
  ASSERT_TRUE(popup->GetVisible());
  ASSERT_TRUE(CaptionActive(Form->GetHandle()));
  EXPECT_EQ(popup->VisibleChanges, 1);
  // Reports that no window of this program is active any more, as when the user goes to another
  // application.
  kx::win::DisplayActivated(nullptr);
  Pump();
  EXPECT_FALSE(popup->GetVisible());
  EXPECT_EQ(popup->VisibleChanges, 2);
  EXPECT_FALSE(CaptionActive(Form->GetHandle()));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_FALSE(Form->GetActive()) << "the owner's form was never activated on the way out";
}

} // namespace
