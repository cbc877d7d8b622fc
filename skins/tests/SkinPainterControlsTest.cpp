// The library's controls on a headless display, painted from the test skin when their
// look-and-feel names it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "controls/kxScrollBar.h"
#include "editors/kxButtons.h"
#include "editors/kxCheckBox.h"
#include "editors/kxComboBox.h"
#include "editors/kxEditorsUnits.h"
#include "editors/kxGroupBox.h"
#include "editors/kxSpinEdit.h"
#include "editors/kxTextEdit.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/settings.h"
#include "skins/qxSkinsLookAndFeelPainter.h"
#include "skins/tests/SkinPainterTestSkin.h"
#include "testing/ReferenceImage.h"

using namespace skin_painter_test;

namespace skin_painter_controls_tests {

// Puts real controls on a headless display with a manual clock and checks how they look and
// measure with the test skin on, off and switched at run time. The fixture starts the units,
// registers the skin and a painter under its name, and clears up in reverse; a control then finds
// that painter through the skin name set in its own look-and-feel or in the root one. Results show
// after the message queue is drained, so tests pump before they measure or capture. The last test
// gathers window captures in one sheet and compares that with a stored picture.
TqxUnitTable controls_units() {
  TqxUnitTable table;
  const auto add = [&](const TqxUnitTable& AUnits) {
    // The lists may name the same unit, so a pointer already in the table is skipped and keeps its
    // first place; the order of the calls below is thus the order of the table.
    for (const TqxUnit* unit : AUnits)
      if (std::find(table.begin(), table.end(), unit) == table.end()) table.push_back(unit);
  };
  add(skins_test::units());
  add({&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
  add(kxControlsUnits());
  add(kxEditorsUnits());
  return table;
}

// A control with a content larger than its client area, so that it shows both its own bars.
class TScrollingControl : public TkxControl {
  KX_CLASS(TScrollingControl, TkxControl)
  explicit TScrollingControl(TComponent* AOwner) : TkxControl(AOwner) {}

protected:
  void InitScrollBarsParameters() override {
    // The range of 1000 is far more than the 200 by 150 control used below can show, so neither
    // bar has a reason to hide.
    const TRect client = GetClientBounds();
    SetScrollBarInfo(sbHorizontal, 0, 999, 10, client.Width(), 0, true, true);
    SetScrollBarInfo(sbVertical, 0, 999, 10, client.Height(), 0, true, true);
  }
};
KX_CLASS_INFO(TScrollingControl) {}

class SkinnedControlsTest : public ::testing::Test {
protected:
  // The clock and display are replaced before any unit starts or window exists. The skin has to be
  // registered before the painter that is created under its name.
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    Units = std::make_unique<TqxUnitsScope>(controls_units());
    register_test_skin();
    ASSERT_TRUE(PaintersManager()->Register(
        NewPainter<TqxSkinLookAndFeelPainter>(String(kTestSkin), GetModuleHandleW(nullptr))));
    // Parks the pointer near the bottom right corner of the 1920 by 1080 display, clear of the
    // forms at (100, 100), so that no control starts out hot.
    kx::win::InjectMouseMove({1900, 1060});
    Pump();
  }
  // Freeing a form shortens the screen's list, hence the loop that takes the last one until none
  // is left. Forms go and their messages are drained while the units are still running, since
  // controls use the painters and look-and-feels those units provide.
  void TearDown() override {
    while (Screen->GetFormCount() > 0) Screen->GetForm(Screen->GetFormCount() - 1)->Free();
    Pump();
    Units.reset();
    kx::win::ResetSystemParameters();
    kx::win::UseRealClock();
  }
  // Handles messages until the queue is empty, including those that handling others has posted.
  // Painting and resizing that wait in the queue are done when it returns.
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  static TForm* NewForm(int AClientWidth = 300, int AClientHeight = 200) {
    auto* form = NewObject<TForm>(Application);
    // Moves the form and keeps its size; the client size is set afterwards, so borders and title
    // come on top of the size asked for.
    form->SetBounds(100, 100, form->GetWidth(), form->GetHeight());
    form->SetClientWidth(AClientWidth);
    form->SetClientHeight(AClientHeight);
    form->Show();
    Pump();
    return form;
  }
  // The parent is also the owner, so a control that a test doesn't free goes with its form in
  // TearDown.
  template <class T> static T* Add(TWinControl* AParent, int X, int Y, int W, int H) {
    T* control = NewObject<T>(AParent);
    control->SetBounds(X, Y, W, H);
    control->SetParent(AParent);
    Pump();
    return control;
  }
  // Held by pointer so that TearDown can end the units at a chosen moment, after the forms,
  // instead of when the fixture is destroyed.
  std::unique_ptr<TqxUnitsScope> Units;
};

// The window's own 3-D flag, beside the Ctl3D the bar reports.
bool window_ctl3d(TkxScrollBar* ABar) { return ABar->TWinControl::GetCtl3D(); }

TEST_F(SkinnedControlsTest, AScrollBarKeepsItsCtl3DWhileASkinSwitchesItsWindowFlagOff) {
  TForm* form = NewForm();
  auto* bar = Add<TkxScrollBar>(form, 10, 10, 121, 17);
  ASSERT_TRUE(bar->GetCtl3D());
  bar->GetLookAndFeel()->SetSkinName(kTestSkin);
  EXPECT_FALSE(window_ctl3d(bar)) << "a skin draws no 3-D border";
  EXPECT_TRUE(bar->GetCtl3D()) << "the value set stays";
  // An empty name takes the skin off, and the window flag comes back from the value the bar has
  // kept.
  bar->GetLookAndFeel()->SetSkinName(u"");
  EXPECT_TRUE(window_ctl3d(bar));
  // Switched off while skinned, Ctl3D stays off once the skin goes.
  bar->GetLookAndFeel()->SetSkinName(kTestSkin);
  bar->SetCtl3D(false);
  // Setting the value to true again must not reach the window flag while the skin is on.
  bar->SetCtl3D(true);
  EXPECT_FALSE(window_ctl3d(bar));
  bar->SetCtl3D(false);
  // The flag follows the value as it is now, false, and not the true it had when the skin was put
  // on.
  bar->GetLookAndFeel()->SetSkinName(u"");
  EXPECT_FALSE(window_ctl3d(bar));
  EXPECT_FALSE(bar->GetCtl3D());
}

TEST_F(SkinnedControlsTest, AControlsOwnScrollBarsFollowTheRootSkinAndItsOtherValues) {
  TForm* form = NewForm();
  auto* control = Add<TScrollingControl>(form, 10, 10, 200, 150);
  TkxControlScrollBar* bars[] = {control->GetHScrollBar(), control->GetVScrollBar()};
  for (TkxControlScrollBar* bar : bars) {
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->GetVisible());
  }
  GetRootLookAndFeel()->SetSkinName(kTestSkin);
  // A second change, made with the skin already on, notifies the bars again; it must not bring
  // their window flag back.
  GetRootLookAndFeel()->SetKind(lfFlat);
  Pump();
  for (TkxControlScrollBar* bar : bars) {
    EXPECT_EQ(bar->GetLookAndFeel()->GetSkinPainter(), PaintersManager()->GetPainter(String(kTestSkin)));
    EXPECT_FALSE(window_ctl3d(bar));
    EXPECT_TRUE(bar->GetCtl3D());
  }
  // The bars were never given a skin themselves, so clearing the root has to be enough to take
  // their painter away.
  GetRootLookAndFeel()->Reset();
  Pump();
  for (TkxControlScrollBar* bar : bars) {
    EXPECT_EQ(bar->GetLookAndFeel()->GetSkinPainter(), nullptr);
    EXPECT_TRUE(window_ctl3d(bar));
  }
}

// Turns a colour into the byte order of captured pixels, red highest: TColor 0x3060C0 has red 0xC0
// in its low byte and becomes 0xC06030.
DWORD rgb(TColor AColor) {
  const COLORREF c = ColorToRGB(AColor);
  return DWORD(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
}

// The caption element's tail lies outside the client area, over the window's top rows.
TEST_F(SkinnedControlsTest, AGroupBoxCaptionReachesOutsideTheClientAreaByTheSkinsTail) {
  TForm* form = NewForm();
  auto* box = NewObject<TkxGroupBox>(form);
  box->SetBounds(10, 10, 160, 100);
  box->SetParent(form);
  box->SetCaption(u"Audio");
  Pump();
  EXPECT_EQ(box->GetSkinCaptionOffsets(), TRect()) << "no skin, no tail";
  box->GetStyle()->GetLookAndFeel()->SetSkinName(kTestSkin);
  Pump();
  auto* painter = static_cast<TqxSkinLookAndFeelPainter*>(PaintersManager()->GetPainter(String(kTestSkin)));
  ASSERT_TRUE(box->UsesNonClientCaption());
  const int tail = 2; // every caption element's "TailSize" in the test skin
  EXPECT_EQ(box->GetSkinCaptionOffsets(), TRect(tail, tail, tail, tail));
  RECT client, window;
  GetClientRect(box->GetHandle(), &client);
  GetWindowRect(box->GetHandle(), &window);
  // Just one edge gives up rows: of the window's 100 rows the client keeps 98.
  EXPECT_EQ(window.bottom - window.top - (client.bottom - client.top), tail);
  EXPECT_EQ(box->ClientToScreen({0, 0}).Y, window.top + tail);
  TkxGroupBoxViewInfo* info = box->GetViewInfo();
  const TRect caption = info->CaptionRect;
  // The view info counts in client coordinates, where the window's top edge is at -2.
  EXPECT_EQ(caption.Top, -tail) << "from the window's top edge";
  EXPECT_EQ(info->BorderRect.Top, caption.Bottom);
  // The strip shows the caption element: its border colour on the top row, its fill below.
  TqxSkinElement* element = painter->SkinInfo()->GroupBoxCaptionElements[kxgpTop];
  auto shot = kx::win::CaptureWindow(box->GetHandle());
  // Allows a difference of one level in each colour channel and ignores the top byte.
  const auto near = [](DWORD APixel, TColor AColor) {
    const DWORD c = rgb(AColor);
    for (int shift : {0, 8, 16})
      if (std::abs(int((APixel >> shift) & 0xFF) - int((c >> shift) & 0xFF)) > 1) return false;
    return true;
  };
  // Both edge columns of the 160 wide box, one just inside the left border and one in the middle.
  for (int x : {0, 2, 80, 159}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(near(shot->Pixel(x, 0), element->GetBorders()->GetTop()->GetColor()));
    // Row 1 is in the strip and row 3 in the client area, which starts at row 2. Equal pixels mean
    // that the two separately painted parts join without a seam.
    EXPECT_EQ(shot->Pixel(x, 1) & 0xFFFFFF, shot->Pixel(x, tail + 1) & 0xFFFFFF)
        << "the client area goes on below the strip";
  }
  EXPECT_TRUE(near(shot->Pixel(0, 1), element->GetBorders()->GetLeft()->GetColor()));
  EXPECT_TRUE(near(shot->Pixel(2, 1), element->GetColor()));
  // A child lies below the caption in the client area.
  box->SetAlignment(alBottomCenter);
  Pump();
  GetClientRect(box->GetHandle(), &client);
  // With the caption at the bottom the strip moves there too: the client is rows 0 to 97, and the
  // caption runs on to 100, past the client's end.
  EXPECT_EQ(client.bottom, 100 - tail);
  EXPECT_EQ(box->GetViewInfo()->CaptionRect.Bottom, 100) << "to the window's bottom edge";
  box->GetStyle()->GetLookAndFeel()->SetSkinName(u"");
  Pump();
  GetClientRect(box->GetHandle(), &client);
  EXPECT_EQ(client.bottom, 100) << "without the skin the whole window is client again";
}

// A group box whose frame lets its parent show through: the image a child of the box shows under
// itself is the same part of the box's whole image, whether the child lies on the box's opaque
// client alone or also on its frame or caption.
TEST_F(SkinnedControlsTest, AGroupBoxsImageUnderAChildIsThatPartOfItsWholeImage) {
  // This is the painter the box gets by its skin name, so colours changed in its elements show in
  // the box.
  auto* painter = static_cast<TqxSkinLookAndFeelPainter*>(PaintersManager()->GetPainter(String(kTestSkin)));
  // The frame and the caption clear inside their one-pixel borders.
  painter->SkinInfo()->GroupBoxElements[kxgpTop]->SetColor(clNone);
  painter->SkinInfo()->GroupBoxCaptionElements[kxgpTop]->SetColor(clNone);
  ASSERT_TRUE(painter->IsGroupBoxTransparent(true, kxgpTop));
  TForm* form = NewForm();
  form->SetColor(TColor(0x3060C0));
  auto* box = Add<TkxGroupBox>(form, 10, 10, 160, 100);
  box->SetCaption(u"Group");
  box->GetStyle()->GetLookAndFeel()->SetSkinName(kTestSkin);
  auto* child = Add<TPanel>(box, 0, 0, 10, 10);
  const TRect client = box->GetClientRect();
  // The box's image under the child placed at R, on a canvas of a colour nobody paints.
  const auto image = [&](const TRect& R) {
    // The child is really moved, because its place in the box decides which part of the background
    // is painted for it.
    child->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(R.Width(), R.Height());
    TkxCanvas canvas(bitmap.GetCanvas());
    // A pixel left unpainted stays fuchsia and so differs from the whole image where that one was
    // painted.
    canvas.FillRect({0, 0, R.Width(), R.Height()}, clFuchsia);
    kxPaintParentBackground(child, &canvas, {0, 0, R.Width(), R.Height()}, false);
    std::vector<DWORD> pixels;
    qxReadBitmapPixels(&bitmap, pixels, true);
    return pixels;
  };
  // With the child over the entire client, this one image serves as the reference for the cases
  // below.
  const std::vector<DWORD> whole = image(client);
  const TRect content = box->GetViewInfo()->BorderRect;
  const int midX = client.Width() / 2, midY = client.Height() / 2;
  const struct {
    const char* Where;
    TRect R;
  } cases[] = {
      {"on the client alone", {midX - 20, midY - 10, midX + 20, midY + 10}},
      {"on the left side of the frame", {client.Left, midY - 10, content.Left + 12, midY + 10}},
      {"on the caption", {midX - 20, client.Top, midX + 20, content.Top + 6}},
      {"on the bottom right corner", {client.Right - 16, client.Bottom - 12, client.Right, client.Bottom}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    const std::vector<DWORD> part = image(c.R);
    int differing = 0;
    // Both images are rows of pixels without padding, top row first. In a client 160 wide, the
    // first pixel of a part at (60, 39) is compared with whole[39 * 160 + 60], which is index
    // 6300.
    for (int y = 0; y < c.R.Height(); ++y)
      for (int x = 0; x < c.R.Width(); ++x)
        if (part[std::size_t(y * c.R.Width() + x)] !=
            whole[std::size_t((c.R.Top - client.Top + y) * client.Width() + c.R.Left - client.Left + x)])
          ++differing;
    EXPECT_EQ(differing, 0);
  }
  // The frame's clear part shows the form.
  const COLORREF formColour = ColorToRGB(form->GetColor());
  // Without this the comparison could also pass with a frame that hides the form. Red and blue are
  // swapped because pixels and COLORREF order them differently.
  EXPECT_NE(std::count_if(whole.begin(), whole.end(),
                          [&](DWORD APixel) { return (qxSwapRedBlue(APixel) & 0xFFFFFF) == formColour; }),
            0);
}

// --- the controls in each state, painted from the test skin ---------------------------------------

class SkinnedControlPictures : public SkinnedControlsTest {
protected:
  static constexpr int kCellWidth = 132, kCellHeight = 64;
  // Captures AControl in each state into its row of the sheet: normal, hot (the pointer at
  // AHotPoint), focused (when it takes the focus), disabled.
  void Row(TWinControl* AControl, TPoint AHotPoint) {
    // Each call takes the next row, so the order of the calls in the test is part of the reference
    // picture.
    const int row = Rows++;
    auto capture = [&](int AColumn) {
      Pump();
      auto shot = kx::win::CaptureWindow(AControl->GetHandle());
      // Crops a larger window to its cell. Cells are 2 pixels apart: row 1, column 2 starts at x =
      // 2 + 2 * 134 = 270 and y = 2 + 66 = 68.
      for (int y = 0; y < std::min(shot->Height(), kCellHeight); ++y)
        for (int x = 0; x < std::min(shot->Width(), kCellWidth); ++x)
          Sheet.Row(2 + row * (kCellHeight + 2) + y)[2 + AColumn * (kCellWidth + 2) + x] = shot->Pixel(x, y);
    };
    capture(0);
    const TPoint hot = AControl->ClientToScreen(AHotPoint);
    kx::win::InjectMouseMove({hot.X, hot.Y});
    capture(1);
    // The pointer leaves first, so that the focused picture isn't hot as well. A control that
    // can't take the focus is captured in its normal state again.
    kx::win::InjectMouseMove({1900, 1060});
    if (AControl->CanFocus()) AControl->SetFocus();
    capture(2);
    // Moves the focus away before disabling, so that the last picture shows the disabled state
    // without focus.
    Other->SetFocus();
    AControl->SetEnabled(false);
    capture(3);
    AControl->SetEnabled(true);
    Pump();
  }
  template <class T> T* Editor(TForm* AForm, int AHeight) {
    T* edit = Add<T>(AForm, 10, 10, 120, AHeight);
    edit->GetStyle()->GetLookAndFeel()->SetSkinName(kTestSkin);
    return edit;
  }
  // Room for four states and exactly seven rows, 538 by 464 pixels; another control needs a larger
  // sheet, as the copy checks no bounds of the sheet.
  kx::gdi::Surface Sheet{2 + 4 * (kCellWidth + 2), 2 + 7 * (kCellHeight + 2)};
  int Rows = 0;
  // Takes the focus over from the control being captured; it has to be set before the first call
  // of Row.
  TEdit* Other = nullptr;
};

TEST_F(SkinnedControlPictures, EachControlInEachStateMatchesItsReference) {
  // Opaque white for the gaps and for the parts of cells a control doesn't cover.
  for (int y = 0; y < Sheet.Height(); ++y) std::fill_n(Sheet.Row(y), Sheet.Width(), 0xFFFFFFFFu);
  TForm* form = NewForm(400, 300);
  // Lies clear of the place at (10, 10) where the controls are captured one after another; each is
  // freed before the next takes that place.
  Other = Add<TEdit>(form, 200, 250, 60, 22);
  auto* text = Editor<TkxTextEdit>(form, 21);
  text->SetText(u"Text");
  Row(text, {60, 10});
  text->Free();
  auto* combo = Editor<TkxComboBox>(form, 21);
  combo->SetText(u"Combo");
  // The hot point is at the right end of the 120 wide editor, over its button.
  Row(combo, {112, 10});
  combo->Free();
  auto* spin = Editor<TkxSpinEdit>(form, 21);
  // Again the right end, but in the upper half, so that one of the two spin buttons is hot.
  Row(spin, {112, 5});
  spin->Free();
  auto* check = Editor<TkxCheckBox>(form, 21);
  check->SetCaption(u"Check");
  check->SetChecked(true);
  Row(check, {8, 10});
  check->Free();
  auto* group = Editor<TkxGroupBox>(form, 60);
  group->SetCaption(u"Group");
  Row(group, {60, 30});
  group->Free();
  auto* button = Add<TkxButton>(form, 10, 10, 120, 25);
  button->GetLookAndFeel()->SetSkinName(kTestSkin);
  button->SetCaption(u"Button");
  Row(button, {60, 12});
  button->Free();
  auto* bar = Add<TkxScrollBar>(form, 10, 10, 120, 17);
  bar->GetLookAndFeel()->SetSkinName(kTestSkin);
  bar->SetScrollParams(0, 99, 30, 20);
  // Points at the arrow button on the right end of the bar, not at the thumb.
  Row(bar, {112, 8});
  bar->Free();
  kx::testing::ExpectMatchesReference(Sheet, "skin_painter_library_controls", kx::testing::kAntiAliasedText);
}

} // namespace skin_painter_controls_tests
