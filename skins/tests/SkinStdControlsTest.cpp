#include "editors/kxGroupBox.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/display/headless.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Frames.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "skins/qxSkinsStdControls.h"
#include "skins/tests/SkinEngineTestSupport.h"
#include "testing/ReferenceImage.h"

using kx::graphics_test::CanvasBitmap;

namespace skin_std_controls_tests {

class SkinStdControlsTest : public skin_engine_test::SkinEngineTest {
protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(640, 480);
    kx::win::InjectMouseMove(POINT{630, 470});
    SkinEngineTest::SetUp();
    Skin = NewController();
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(20, 20, 320, 200);
    Form->SetColor(TColor(0x507090));
  }
  void TearDown() override {
    Form->Free();
    Skin->Free();
    Pump();
    SkinEngineTest::TearDown();
    kx::win::UseRealClock();
  }
  template <class T> T* Add(TWinControl* AParent, int X, int Y, int W, int H) {
    auto* control = NewObject<T>(Form);
    control->SetParent(AParent);
    control->SetBounds(X, Y, W, H);
    return control;
  }
  void Show() {
    Form->Show();
    Pump();
  }
  static std::unique_ptr<kx::gdi::Surface> Shot(TWinControl* AControl) {
    return kx::win::CaptureWindow(AControl->GetHandle(), true);
  }
  // Pixels of the shot that differ from the bitmap inside R. A gradient blended on the window's
  // surface may round a channel one level apart from the same gradient on a bitmap.
  static int Differences(const kx::gdi::Surface& AShot, CanvasBitmap& AExpected, const TRect& R) {
    std::vector<DWORD> pixels;
    AExpected.Pixels(pixels);
    auto apart = [](DWORD A, DWORD B) {
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)) > 1) return true;
      return false;
    };
    int count = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (apart(AShot.Pixel(x, y), pixels[std::size_t(y * AExpected.Width() + x)])) ++count;
    return count;
  }
  // Pixels of exactly the colour inside R.
  static int Ink(const kx::gdi::Surface& AShot, std::uint32_t AColor, const TRect& R) {
    int count = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if ((AShot.Pixel(x, y) & 0xFFFFFF) == AColor) ++count;
    return count;
  }
  // Pixels where two shots of one size differ.
  static int Apart(const kx::gdi::Surface& A, const kx::gdi::Surface& B) {
    int count = 0;
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x)
        if ((A.Pixel(x, y) & 0xFFFFFF) != (B.Pixel(x, y) & 0xFFFFFF)) ++count;
    return count;
  }
  static std::uint32_t Rgb(TColor AColor) {
    const COLORREF c = static_cast<COLORREF>(ColorToRGB(AColor));
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  TqxSkinController* Skin = nullptr;
  TForm* Form = nullptr;
};

TEST_F(SkinStdControlsTest, PanelsShowTheSkinsPanelTheirColourOrTheirParentsImage) {
  auto* face = Add<TPanel>(Form, 10, 10, 140, 40);
  face->SetCaption(u"Face");
  face->SetAlignment(taLeftJustify);
  auto* plain = Add<TPanel>(Form, 10, 60, 140, 40);
  plain->SetBevelOuter(bvNone);
  plain->SetCaption(u"");
  auto* coloured = Add<TPanel>(Form, 160, 10, 140, 40);
  coloured->SetColor(TColor(0x20C040));
  coloured->SetCaption(u"Coloured");
  coloured->SetAlignment(taRightJustify);
  auto* see_through = Add<TPanel>(Form, 160, 60, 140, 40);
  see_through->SetParentBackground(true);
  see_through->SetCaption(u"Through");
  auto* label = Add<TLabel>(plain, 10, 10, 60, 16);
  label->SetCaption(u"Label");
  label->GetFont()->SetColor(TColor(0x0000FF));
  label->SetTransparent(true);
  face->SetParentBackground(false);
  plain->SetParentBackground(false);
  coloured->SetParentBackground(false);
  Show();
  ASSERT_TRUE(ControllerOf(face)->GetIsHooked());
  TqxSkinLookAndFeelPainter* painter = TestPainter();

  // Without bevels: exactly the skin's panel element, the label on top.
  auto plain_shot = Shot(plain);
  const TRect panel_rect(0, 0, 140, 40);
  CanvasBitmap content(140, 40);
  painter->DrawPanelContent(content.Canvas, panel_rect, false);
  const TRect label_area(10, 10, 70, 26);
  int label_ink = 0;
  for (int y = label_area.Top; y < label_area.Bottom; ++y)
    for (int x = label_area.Left; x < label_area.Right; ++x)
      if ((plain_shot->Pixel(x, y) & 0xFFFFFF) == Rgb(TColor(0x0000FF))) ++label_ink;
  EXPECT_GT(label_ink, 10) << "the label is painted over the panel";
  EXPECT_EQ(Differences(*plain_shot, content, TRect(0, 0, 140, 40)),
            Differences(*plain_shot, content, label_area));

  // With a bevel: the skin's borders over the element; the caption left.
  auto face_shot = Shot(face);
  CanvasBitmap bordered(140, 40);
  painter->DrawPanelContent(bordered.Canvas, panel_rect, false);
  painter->DrawPanelBorders(bordered.Canvas, panel_rect);
  EXPECT_EQ(Differences(*face_shot, bordered, TRect(0, 0, 140, 8)), 0);
  EXPECT_GT(Differences(*face_shot, bordered, TRect(0, 0, 50, 40)), 0) << "caption on the left";
  EXPECT_EQ(Differences(*face_shot, bordered, TRect(70, 0, 140, 40)), 0);

  auto coloured_shot = Shot(coloured);
  EXPECT_EQ(coloured_shot->Pixel(70, 4) & 0xFFFFFF, Rgb(TColor(0x20C040)));
  // The caption keeps to its side; a centred one sits across the middle.
  auto inked = [](const kx::gdi::Surface& AShot, int AFrom, int ATo, std::uint32_t ABackground) {
    for (int x = AFrom; x < ATo; ++x)
      for (int y = 12; y < 28; ++y)
        if ((AShot.Pixel(x, y) & 0xFFFFFF) != ABackground) return true;
    return false;
  };
  const std::uint32_t green = Rgb(TColor(0x20C040));
  EXPECT_TRUE(inked(*coloured_shot, 90, 136, green));
  EXPECT_FALSE(inked(*coloured_shot, 4, 60, green));
  auto through_shot = Shot(see_through);
  // The skinned form's background is the skin's form content.
  const std::uint32_t parent = Rgb(painter->SkinInfo()->FormContent->GetColor());
  EXPECT_EQ(through_shot->Pixel(70, 4) & 0xFFFFFF, parent);
  EXPECT_TRUE(inked(*through_shot, 50, 90, parent));
  EXPECT_FALSE(inked(*through_shot, 4, 30, parent));
  EXPECT_FALSE(inked(*through_shot, 110, 136, parent));

  // Printing the client area gives the picture the screen shows.
  CanvasBitmap printed(140, 40);
  SendMessageW(face->GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.Canvas->GetHandle()),
               PRF_CLIENT);
  EXPECT_EQ(Differences(*face_shot, printed, TRect(0, 0, 140, 40)), 0);

  kx::testing::ExpectMatchesReference(*Shot(Form), "skin_panels", kx::testing::kAntiAliasedText);
}

// A frame takes its parent's background by default; one that does not shows the skin's content.
// The parent is red with a blue band on its right, so that a frame drawn where it no longer is
// shows its edge between them out of place.
TEST_F(SkinStdControlsTest, AFrameShowsItsParentWhereItIsSeeThrough) {
  auto* parent = Add<TPanel>(Form, 10, 10, 200, 120);
  parent->SetParentBackground(false);
  parent->SetBevelOuter(bvNone);
  parent->SetCaption(u"");
  parent->SetColor(clRed);
  auto* band = Add<TLabel>(parent, 70, 0, 130, 120);
  band->SetAutoSize(false);
  band->SetBounds(70, 0, 130, 120);
  band->SetCaption(u"");
  band->SetTransparent(false);
  band->SetColor(clBlue);
  auto* frame = Add<TFrame>(parent, 20, 20, 100, 60);
  auto* opaque = Add<TFrame>(parent, 150, 20, 40, 60);
  opaque->SetParentBackground(false);
  Show();
  ASSERT_TRUE(ControllerOf(frame) && ControllerOf(frame)->InheritsFrom(TqxSkinFrameController::StaticClass()));
  ASSERT_TRUE(ControllerOf(frame)->GetIsHooked());
  // Red up to the band's edge, 50 pixels into the frame at its first place, blue beyond.
  auto shows_parent = [&](int AEdge, int W, int H) {
    auto shot = Shot(frame);
    EXPECT_EQ(Ink(*shot, Rgb(clRed), TRect(0, 0, AEdge, H)), AEdge * H);
    EXPECT_EQ(Ink(*shot, Rgb(clBlue), TRect(AEdge, 0, W, H)), (W - AEdge) * H);
  };
  shows_parent(50, 100, 60);
  const std::uint32_t content = Rgb(TestPainter()->SkinInfo()->FormContent->GetColor());
  EXPECT_EQ(Shot(opaque)->Pixel(20, 30) & 0xFFFFFF, content);
  // After a move the frame is drawn again once the move is done.
  MSG msg;
  frame->SetBounds(24, 20, 100, 60);
  EXPECT_TRUE(PeekMessageW(&msg, frame->GetHandle(), QXSM_REDRAWFRAME, QXSM_REDRAWFRAME, PM_NOREMOVE));
  Pump();
  shows_parent(46, 100, 60);
  frame->SetBounds(24, 20, 110, 70);
  EXPECT_TRUE(PeekMessageW(&msg, frame->GetHandle(), QXSM_REDRAWFRAME, QXSM_REDRAWFRAME, PM_NOREMOVE));
  Pump();
  shows_parent(46, 110, 70);
  opaque->SetBounds(150, 24, 40, 60);
  EXPECT_FALSE(PeekMessageW(&msg, opaque->GetHandle(), QXSM_REDRAWFRAME, QXSM_REDRAWFRAME, PM_NOREMOVE));
}

TEST_F(SkinStdControlsTest, AButtonShowsTheSkinsFaceInEachState) {
  auto* button = Add<TButton>(Form, 20, 20, 90, 30);
  button->SetCaption(u"");
  auto* other = Add<TButton>(Form, 20, 70, 90, 30);
  other->SetCaption(u"Other");
  auto* edit = Add<TEdit>(Form, 20, 120, 90, 24);
  Show();
  edit->SetFocus();
  auto* controller = static_cast<TqxSkinButtonController*>(ControllerOf(button));
  ASSERT_TRUE(controller->GetIsHooked());
  TqxSkinLookAndFeelPainter* painter = TestPainter();
  auto looks = [&](TkxButtonState AState, bool AFocused = false) {
    Pump();
    auto shot = Shot(button);
    CanvasBitmap expected(90, 30);
    painter->DrawButton(expected.Canvas, TRect(0, 0, 90, 30), String(), AState);
    if (AFocused) {
      TRect r(4, 4, 86, 26);
      expected.Canvas->GetBrush()->SetStyle(bsSolid);
      expected.Canvas->DrawFocusRect(r);
    }
    return Differences(*shot, expected, TRect(0, 0, 90, 30));
  };
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsNormal);
  EXPECT_EQ(looks(kxbsNormal), 0);
  kx::win::InjectMouseMove(POINT(button->ClientToScreen(TPoint(40, 15))));
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsHot);
  EXPECT_EQ(looks(kxbsHot), 0);
  // Held by the mouse, and by Space: the pressed face shows while held (the press focuses it).
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsPressed);
  EXPECT_EQ(looks(kxbsPressed, true), 0);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsHot);
  EXPECT_EQ(looks(kxbsHot, true), 0);
  kx::win::InjectKey(VK_SPACE, true);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsPressed);
  EXPECT_EQ(looks(kxbsPressed, true), 0);
  kx::win::InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsHot);
  edit->SetFocus();
  kx::win::InjectMouseMove(POINT{630, 470});
  Pump();
  kx::win::AdvanceClock(100);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsNormal) << "the cursor's leaving is noticed";
  button->SetDefault(true);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsDefault);
  EXPECT_EQ(looks(kxbsDefault), 0);
  button->SetDefault(false);
  button->SetFocus();
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsDefault) << "the focused button looks default";
  EXPECT_EQ(looks(kxbsDefault, true), 0);
  edit->SetFocus();
  button->SetEnabled(false);
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsDisabled);
  EXPECT_EQ(looks(kxbsDisabled), 0);
  kx::win::InjectMouseMove(POINT(button->ClientToScreen(TPoint(40, 15))));
  Pump();
  EXPECT_EQ(controller->GetButtonViewInfo()->GetState(), kxbsDisabled) << "no hot tracking while disabled";
  button->SetCaption(u"Disabled");
  Pump();
  kx::testing::ExpectMatchesReference(*Shot(Form), "skin_buttons", kx::testing::kAntiAliasedText);
}

TEST_F(SkinStdControlsTest, TheDefaultLookFollowsTheFocusAmongButtons) {
  auto* first = Add<TButton>(Form, 20, 20, 90, 30);
  first->SetDefault(true);
  auto* second = Add<TButton>(Form, 20, 60, 90, 30);
  auto* edit = Add<TEdit>(Form, 20, 100, 90, 24);
  Show();
  auto state = [&](TButton* AButton) {
    return static_cast<TqxSkinButtonController*>(ControllerOf(AButton))->GetButtonViewInfo()->GetState();
  };
  edit->SetFocus();
  Pump();
  EXPECT_EQ(state(first), kxbsDefault);
  EXPECT_EQ(state(second), kxbsNormal);
  second->SetFocus();
  Pump();
  EXPECT_EQ(state(first), kxbsNormal);
  EXPECT_EQ(state(second), kxbsDefault);
  edit->SetFocus();
  Pump();
  EXPECT_EQ(state(first), kxbsDefault) << "back to the default button";
  EXPECT_EQ(state(second), kxbsNormal);
}

TEST_F(SkinStdControlsTest, APanelCaptionTakesTheSkinsTextColourUnlessItsFontHasOneOfItsOwn) {
  auto* skin_text = Add<TPanel>(Form, 10, 10, 140, 40);
  skin_text->SetCaption(u"Skin text");
  auto* own_text = Add<TPanel>(Form, 10, 60, 140, 40);
  own_text->SetCaption(u"Own text");
  own_text->GetFont()->SetColor(TColor(0x0000FF));
  Show();
  const std::uint32_t skin_colour = Rgb(TestPainter()->PanelTextColor());
  const std::uint32_t own_colour = Rgb(TColor(0x0000FF));
  ASSERT_NE(skin_colour, own_colour);
  const TRect caption(20, 8, 120, 32);
  auto skin_shot = Shot(skin_text);
  auto own_shot = Shot(own_text);
  EXPECT_GT(Ink(*skin_shot, skin_colour, caption), 10);
  EXPECT_EQ(Ink(*skin_shot, Rgb(clWindowText), caption), 0);
  EXPECT_GT(Ink(*own_shot, own_colour, caption), 10);
  EXPECT_EQ(Ink(*own_shot, skin_colour, caption), 0);
}

// A child on a panel that shows the group box under it: the image under the child is the same part
// of the box's whole image where the child lies inside the panel's borders, and of the panel's
// whole image where it lies across them or on a part of the panel that shows the box's frame or
// caption.
TEST_F(SkinStdControlsTest, AChildsBackgroundThroughAPanelIsThatPartOfTheParentsImage) {
  auto* box = Add<TkxGroupBox>(Form, 0, 0, 300, 160);
  box->SetCaption(u"Group");
  auto* panel = Add<TPanel>(box, 0, 0, 100, 80);
  panel->SetParentBackground(true);
  panel->SetCaption(u"");
  auto* child = Add<TPanel>(panel, 0, 0, 10, 10);
  Show();
  // The image of AParent under AChild placed at R, on a canvas of a colour nobody paints.
  const auto image = [&](TWinControl* AChild, const TRect& R) {
    AChild->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    CanvasBitmap bitmap(R.Width(), R.Height(), clFuchsia);
    kxPaintParentBackground(AChild, bitmap.Canvas, {0, 0, R.Width(), R.Height()}, false);
    std::vector<DWORD> pixels;
    bitmap.Pixels(pixels);
    return pixels;
  };
  // The box printed whole: a child over all its client reaches its frame.
  const TRect client = box->GetClientRect();
  auto* probe = Add<TPanel>(box, 0, 0, 10, 10);
  const std::vector<DWORD> box_image = image(probe, client);
  probe->Free();
  const TRect border = box->GetViewInfo()->BorderRect;
  const TRect inside(20, 20, 60, 50);
  const struct {
    const char* Where;
    TRect Panel, Child;
    bool Filled;
  } cases[] = {
      {"inside the panel on the box's client", {60, 50, 160, 130}, inside, true},
      {"inside the panel at the box's bottom right", {client.Right - 110, client.Bottom - 90, client.Right - 10,
                                                       client.Bottom - 10}, inside, true},
      {"across the panel's border", {60, 50, 160, 130}, {-5, 20, 40, 50}, false},
      {"inside the panel on the box's frame", {client.Left, 50, client.Left + 100, 130}, {2, 20, 40, 50}, false},
      {"inside the panel on the caption", {60, client.Top, 160, client.Top + 80}, {20, 2, 60, border.Top + 4}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    panel->SetBounds(c.Panel.Left, c.Panel.Top, c.Panel.Width(), c.Panel.Height());
    Pump();
    // Whether the panel and the box answer for the child's place instead of being printed.
    TkxClientFillQuery through{c.Child}, fill{c.Child};
    fill.Rect.Offset(c.Panel.Left, c.Panel.Top);
    const bool answered = SendMessageW(panel->GetHandle(), KXM_QUERYCLIENTFILL, 0, LPARAM(&through)) == kxcfParent &&
                          SendMessageW(box->GetHandle(), KXM_QUERYCLIENTFILL, 0, LPARAM(&fill)) == kxcfColor;
    EXPECT_EQ(answered, c.Filled);
    // The panel printed whole where the child is not inside its borders.
    const TRect whole(0, 0, c.Panel.Width(), c.Panel.Height());
    const std::vector<DWORD> panel_image = c.Filled ? std::vector<DWORD>() : image(child, whole);
    TRect r;
    IntersectRect(r, c.Child, whole);
    const std::vector<DWORD> part = image(child, c.Child);
    int differing = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const DWORD expected =
            c.Filled ? box_image[std::size_t((c.Panel.Top + y - client.Top) * client.Width() + c.Panel.Left + x -
                                             client.Left)]
                     : panel_image[std::size_t(y * whole.Width() + x)];
        if (part[std::size_t((y - c.Child.Top) * c.Child.Width() + x - c.Child.Left)] != expected) ++differing;
      }
    EXPECT_EQ(differing, 0);
  }
}

// Under a child of a see-through panel on the skinned form the form's own content shows, as the
// form paints it on its window, wherever the child lies on the client.
TEST_F(SkinStdControlsTest, AChildsBackgroundThroughAPanelOnTheFormIsTheFormsContent) {
  Show();
  const auto form_shot = Shot(Form);
  const TRect client = Form->GetClientRect();
  auto* panel = Add<TPanel>(Form, 0, 0, 10, 10);
  panel->SetParentBackground(true);
  panel->SetBevelOuter(bvNone);
  panel->SetCaption(u"");
  auto* child = Add<TPanel>(panel, 0, 0, 10, 10);
  Pump();
  const TRect cases[] = {{40, 30, 140, 90}, {client.Right - 60, client.Bottom - 40, client.Right, client.Bottom},
                         {0, 0, 50, 20}};
  for (const TRect& R : cases) {
    SCOPED_TRACE(R.Left);
    panel->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    child->SetBounds(5, 5, R.Width() - 10, R.Height() - 10);
    Pump();
    TkxClientFillQuery query{{R.Left + 5, R.Top + 5, R.Right - 5, R.Bottom - 5}};
    EXPECT_EQ(SendMessageW(Form->GetHandle(), KXM_QUERYCLIENTFILL, 0, LPARAM(&query)), kxcfColor);
    CanvasBitmap bitmap(R.Width() - 10, R.Height() - 10, clFuchsia);
    kxPaintParentBackground(child, bitmap.Canvas, {0, 0, R.Width() - 10, R.Height() - 10}, false);
    std::vector<DWORD> pixels;
    bitmap.Pixels(pixels);
    int differing = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if ((pixels[std::size_t(y * bitmap.Width() + x)] & 0xFFFFFF) !=
            (form_shot->Pixel(R.Left + 5 + x, R.Top + 5 + y) & 0xFFFFFF))
          ++differing;
    EXPECT_EQ(differing, 0);
  }
}

// A panel showing its parent's image is drawn again when that parent's colour changes.
TEST_F(SkinStdControlsTest, AColourChangeRedrawsTheChildrenShowingThePanel) {
  auto* outer = Add<TPanel>(Form, 10, 10, 200, 100);
  outer->SetParentBackground(false);
  outer->SetColor(TColor(0x20C040));
  outer->SetCaption(u"");
  auto* inner = Add<TPanel>(outer, 20, 20, 100, 50);
  inner->SetParentColor(false);
  inner->SetParentBackground(true);
  inner->SetBevelOuter(bvNone);
  inner->SetCaption(u"");
  Show();
  EXPECT_EQ(Shot(inner)->Pixel(50, 25) & 0xFFFFFF, Rgb(TColor(0x20C040)));
  outer->SetColor(TColor(0xC04020));
  Pump();
  EXPECT_EQ(Shot(inner)->Pixel(50, 25) & 0xFFFFFF, Rgb(TColor(0xC04020)));
}

// Showing or hiding the keyboard cues repaints the button at once; other requests leave it.
TEST_F(SkinStdControlsTest, AButtonRepaintsAtOnceWhenItsKeyboardCuesChange) {
  auto* button = Add<TButton>(Form, 20, 20, 90, 30);
  button->SetCaption(u"&Keys");
  Show();
  const auto painted = Shot(button);
  constexpr WORD kUisSet = 1, kUisClear = 2, kUisInitialize = 3, kUisfHideAccel = 2;
  for (auto [action, repaints] : {std::pair{kUisSet, true}, {kUisClear, true}, {kUisInitialize, false}}) {
    HDC dc = GetDC(button->GetHandle());
    RECT all{0, 0, 90, 30};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(button->GetHandle(), dc);
    SendMessageW(button->GetHandle(), WM_UPDATEUISTATE, MAKEWPARAM(action, kUisfHideAccel), 0);
    auto shot = Shot(button);
    EXPECT_EQ(Ink(*shot, 0, TRect(0, 0, 90, 30)) == 90 * 30, !repaints) << action;
    if (repaints) {
      EXPECT_EQ(Apart(*shot, *painted), 0) << action;
    }
    Pump();
  }
}

// The bounds of visible opaque children leave the clip region: the panel does not paint under
// what covers itself.
TEST_F(SkinStdControlsTest, OnlyVisibleOpaqueChildrenAreClippedOut) {
  auto* panel = Add<TPanel>(Form, 10, 10, 120, 40);
  auto label = [&](int X, bool ATransparent, bool AVisible) {
    auto* child = Add<TLabel>(panel, X, 10, 20, 20);
    child->SetAutoSize(false);
    child->SetBounds(X, 10, 20, 20);
    child->SetTransparent(ATransparent);
    child->SetVisible(AVisible);
  };
  label(10, false, true);
  label(40, true, true);
  label(70, false, false);
  CanvasBitmap bitmap(120, 40, clWhite);
  HDC dc = bitmap.Canvas->GetHandle();
  qxSkinExcludeOpaqueChildren(panel, dc);
  RECT all{0, 0, 120, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(bitmap.At(20, 20), 0xFFFFFFu) << "opaque";
  EXPECT_EQ(bitmap.At(9, 20), 0u);
  EXPECT_EQ(bitmap.At(30, 20), 0u);
  EXPECT_EQ(bitmap.At(50, 20), 0u) << "transparent";
  EXPECT_EQ(bitmap.At(80, 20), 0u) << "hidden";
}

// While the skins are off the button is not subclassed and misses what happens to it; coming back,
// it shows what the window is now.
TEST_F(SkinStdControlsTest, AButtonChangedWhileTheSkinsWereOffShowsItsPresentState) {
  auto* renamed = Add<TButton>(Form, 20, 20, 90, 30);
  renamed->SetCaption(u"Before");
  auto* was_default = Add<TButton>(Form, 20, 60, 90, 30);
  was_default->SetCaption(u"");
  was_default->SetDefault(true);
  auto* edit = Add<TEdit>(Form, 20, 140, 90, 24);
  Show();
  edit->SetFocus();
  Pump();
  auto view_info = [&](TButton* AButton) {
    return static_cast<TqxSkinButtonController*>(ControllerOf(AButton))->GetButtonViewInfo();
  };
  ASSERT_EQ(view_info(was_default)->GetState(), kxbsDefault);

  Skin->SetUseSkins(false);
  Pump();
  renamed->SetEnabled(false);
  renamed->SetCaption(u"After");
  was_default->SetDefault(false);
  Pump();
  Skin->SetUseSkins(true);
  Pump();
  EXPECT_EQ(view_info(renamed)->GetState(), kxbsDisabled);
  EXPECT_EQ(view_info(renamed)->GetCaption(), u"After");
  EXPECT_EQ(view_info(was_default)->GetState(), kxbsNormal);

  // The same pictures as buttons made so with the skins on.
  auto* disabled = Add<TButton>(Form, 130, 20, 90, 30);
  disabled->SetCaption(u"After");
  disabled->SetEnabled(false);
  auto* plain = Add<TButton>(Form, 130, 60, 90, 30);
  plain->SetCaption(u"");
  Pump();
  for (auto [shown, made] : {std::pair{renamed, disabled}, {was_default, plain}}) {
    EXPECT_EQ(Apart(*Shot(shown), *Shot(made)), 0) << UTF8Encode(made->GetCaption());
  }
}

} // namespace skin_std_controls_tests
