/*
 * Panels, labels, shapes, images and splitters are checked here by their geometry and by the
 * pixels they paint. A test builds a form, shows it and pumps messages so that layout and painting
 * are done, then captures the window and compares single pixels with expected colours. After a
 * change it pumps and captures again, since a capture is a still picture. Mouse and keyboard input
 * is injected, and the last test compares a whole form with a stored reference image.
 */
#include "ControlTestSupport.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/StdCtrls.h"
#include "testing/ReferenceImage.h"

namespace {

class ExtCtrlsTest : public ControlTest {
protected:
  // Turns a framework colour into the 0xRRGGBB form that PixelAt returns. ColorToRGB first
  // resolves system colours such as clBtnFace; a COLORREF has red in its lowest byte, so clRed,
  // 0x0000FF, becomes 0xFF0000.
  static std::uint32_t Rgb(TColor AColor) {
    COLORREF c = static_cast<COLORREF>(ColorToRGB(AColor));
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  // The top byte is masked off so that it cannot upset a comparison with Rgb.
  static std::uint32_t PixelAt(const kx::gdi::Surface& ASurface, int X, int Y) {
    return ASurface.Pixel(X, Y) & 0xFFFFFF;
  }
  // Screen points are taken before the press: a splitter may move while it is dragged.
  static void Drag(TControl* AControl, TPoint AFrom, TPoint ATo) {
    POINT from(AControl->ClientToScreen(AFrom));
    POINT middle(AControl->ClientToScreen(TPoint((AFrom.X + ATo.X) / 2, (AFrom.Y + ATo.Y) / 2)));
    POINT to(AControl->ClientToScreen(ATo));
    kx::win::InjectMouseMove(from);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    // The capture taken on the press decides where moves outside the window go.
    Pump();
    // Going by way of the middle gives two moves per drag, which the count of live resize events
    // below relies on.
    kx::win::InjectMouseMove(middle);
    Pump();
    kx::win::InjectMouseMove(to);
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }
};

TEST_F(ExtCtrlsTest, PanelBevelsFrameItsClientAreaAndCaption) {
  TForm* form = NewForm(200, 100);
  auto* panel = Add<TPanel>(form, 10, 10, 120, 60);
  panel->SetBevelOuter(bvRaised);
  panel->SetBevelInner(bvLowered);
  panel->SetBevelWidth(2);
  panel->SetBorderWidth(1);
  auto* inner = Add<TPanel>(panel, 0, 0, 10, 10);
  inner->SetBevelOuter(bvNone);
  inner->SetAlign(alClient);
  form->Show();
  Pump();
  // Two bevels of two pixels and a border of one keep the aligned child 5 pixels in.
  EXPECT_EQ(inner->GetBoundsRect(), Rect(5, 5, 115, 55));
  // The aligned child covers the panel's inside, so it has to go before the caption can be seen.
  inner->Free();
  panel->SetCaption(u"Stream list");
  Pump();
  auto shot = kx::win::CaptureWindow(panel->GetHandle(), true);
  ASSERT_TRUE(shot);
  // From the left edge inwards: pixels 0 and 1 are the raised bevel, 2 is the border, 3 and 4 the
  // lowered bevel. The right edge mirrors this from 119 down, so 116 belongs to the lowered bevel,
  // whose far side is light.
  const struct {
    int X, Y;
    TColor Color;
  } rings[] = {
      {0, 30, clBtnHighlight}, {1, 30, clBtnHighlight}, {119, 30, clBtnShadow}, {118, 30, clBtnShadow},
      {2, 30, clBtnFace},      {3, 30, clBtnShadow},    {4, 30, clBtnShadow},   {116, 30, clBtnHighlight},
      {60, 0, clBtnHighlight}, {60, 59, clBtnShadow},   {60, 3, clBtnShadow},   {60, 56, clBtnHighlight},
  };
  for (const auto& r : rings) EXPECT_EQ(PixelAt(*shot, r.X, r.Y), Rgb(r.Color)) << r.X << "," << r.Y;
  // The caption is centred: text pixels on both sides of the middle, none near the bevels.
  auto inked = [&](int AFrom, int ATo) {
    for (int x = AFrom; x < ATo; ++x)
      for (int y = 20; y < 40; ++y)
        if (PixelAt(*shot, x, y) == Rgb(clBtnText)) return true;
    return false;
  };
  EXPECT_TRUE(inked(30, 60));
  EXPECT_TRUE(inked(60, 90));
  EXPECT_FALSE(inked(5, 20));
  panel->SetAlignment(taLeftJustify);
  Pump();
  shot = kx::win::CaptureWindow(panel->GetHandle(), true);
  // The lambda holds shot by reference, so it now searches the new capture.
  EXPECT_TRUE(inked(5, 20));
}

TEST_F(ExtCtrlsTest, LabelsSizeThemselvesAndHandTheirAcceleratorOn) {
  TForm* form = NewForm(300, 200);
  auto* label = Add<TLabel>(form, 100, 10, 10, 10);
  label->SetCaption(u"Stream name :");
  int width = label->GetWidth();
  EXPECT_GT(width, 40);
  EXPECT_GT(label->GetHeight(), 8);
  // Right-aligned, it grows to the left.
  label->SetAlignment(taRightJustify);
  label->SetCaption(u"Stream name : longer");
  // The right edge stays where the first caption put it, at 100 plus the old width.
  EXPECT_EQ(label->GetLeft() + label->GetWidth(), 100 + width);
  // Word wrap keeps the width and takes more lines.
  label->SetAutoSize(false);
  label->SetBounds(10, 40, 60, 20);
  label->SetWordWrap(true);
  label->SetAutoSize(true);
  EXPECT_EQ(label->GetWidth() <= 60, true);
  EXPECT_GT(label->GetHeight(), 20);
  // The accelerator focuses the control the label is for.
  auto* target = Add<TTestPanel>(form, 10, 120, 50, 20);
  target->SetTabStop(true);
  auto* other = Add<TTestPanel>(form, 80, 120, 50, 20);
  other->SetTabStop(true);
  label->SetCaption(u"&Server Url :");
  label->SetFocusControl(target);
  form->Show();
  // The focus starts on the other panel, so finding it on the target proves that the accelerator
  // moved it.
  other->SetFocus();
  Pump();
  kx::win::InjectKey(VK_MENU, true);
  kx::win::InjectKey(u'S', true);
  kx::win::InjectKey(u'S', false);
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(target->Focused());
  target->Free();
  // Freeing the target must clear the label's reference, or the label would point to a destroyed
  // control.
  EXPECT_EQ(label->GetFocusControl(), nullptr);
}

TEST_F(ExtCtrlsTest, ShapesFillTheirFigureWithTheBrush) {
  TForm* form = NewForm(200, 100);
  auto* circle = Add<TShape>(form, 10, 10, 80, 60);
  circle->SetShape(stCircle);
  circle->GetBrush()->SetColor(clRed);
  circle->GetPen()->SetColor(clBlue);
  form->Show();
  Pump();
  auto shot = kx::win::CaptureWindow(form->GetHandle(), true);
  ASSERT_TRUE(shot);
  // A circle of 60 centred in the 80 x 60 box.
  EXPECT_EQ(PixelAt(*shot, 50, 40), Rgb(clRed));
  // The circle's box starts at 10 + (80 - 60) / 2 = 20, so x = 20 is on the outline and x = 15 is
  // outside the circle though still inside the shape's bounds.
  EXPECT_EQ(PixelAt(*shot, 20, 40), Rgb(clBlue)) << "the pen at the left";
  EXPECT_EQ(PixelAt(*shot, 15, 40), Rgb(clBtnFace)) << "left of the circle";
  EXPECT_EQ(PixelAt(*shot, 12, 12), Rgb(clBtnFace)) << "the box's corner";
  EXPECT_EQ(PixelAt(*shot, 50, 10), Rgb(clBlue)) << "the pen at the top";
  circle->GetBrush()->SetColor(clLime);
  Pump();
  shot = kx::win::CaptureWindow(form->GetHandle(), true);
  EXPECT_EQ(PixelAt(*shot, 50, 40), Rgb(clLime)) << "a brush change repaints";
}

TEST_F(ExtCtrlsTest, ImagesPlaceTheirPicture) {
  TForm* form = NewForm(200, 150);
  auto* image = Add<TImage>(form, 0, 0, 100, 80);
  TBitmap* bitmap = NewObject<TBitmap>();
  bitmap->SetSize(40, 20);
  bitmap->GetCanvas()->GetBrush()->SetColor(clRed);
  bitmap->GetCanvas()->FillRect(Rect(0, 0, 40, 20));
  image->GetPicture()->SetBitmap(bitmap);
  // Freed before the image is drawn, so the picture must not depend on this object.
  bitmap->Free();
  struct Case {
    bool Stretch, Center, Proportional;
    TRect Dest;
  };
  // The bitmap is 40 x 20 in a 100 x 80 image. Centred, it starts at (100 - 40) / 2 = 30 and (80 -
  // 20) / 2 = 30. Stretched in proportion, it takes the smaller of 100 / 40 = 2.5 and 80 / 20 = 4,
  // giving 100 x 50, and centring that puts the top at 15. Proportional alone does not enlarge it.
  // The last row repeats the centred case to leave that state for the pixel checks.
  const Case cases[] = {
      {false, false, false, Rect(0, 0, 40, 20)},  {false, true, false, Rect(30, 30, 70, 50)},
      {true, false, false, Rect(0, 0, 100, 80)},  {true, false, true, Rect(0, 0, 100, 50)},
      {true, true, true, Rect(0, 15, 100, 65)},   {false, false, true, Rect(0, 0, 40, 20)},
      {false, true, false, Rect(30, 30, 70, 50)},
  };
  for (const auto& c : cases) {
    image->SetStretch(c.Stretch);
    image->SetCenter(c.Center);
    image->SetProportional(c.Proportional);
    EXPECT_EQ(image->DestRect(), c.Dest) << c.Stretch << c.Center << c.Proportional;
  }
  form->Show();
  Pump();
  auto shot = kx::win::CaptureWindow(form->GetHandle(), true);
  EXPECT_EQ(PixelAt(*shot, 50, 40), Rgb(clRed));
  EXPECT_EQ(PixelAt(*shot, 50, 10), Rgb(clBtnFace));
  // Drawing on the image's canvas changes its bitmap.
  image->GetCanvas()->GetBrush()->SetColor(clBlue);
  // The coordinates are the bitmap's, not the image's: this fills all 40 x 20 pixels, which show
  // centred at (30, 30).
  image->GetCanvas()->FillRect(Rect(0, 0, 40, 20));
  Pump();
  shot = kx::win::CaptureWindow(form->GetHandle(), true);
  EXPECT_EQ(PixelAt(*shot, 50, 40), Rgb(clBlue));
  image->GetPicture()->SetGraphic(nullptr);
  EXPECT_NE(image->GetCanvas(), nullptr) << "an empty image gets a bitmap of its size";
  // Asking for the canvas created the new bitmap, so the width is read after that call.
  EXPECT_EQ(image->GetPicture()->GetWidth(), 100);
}

TEST_F(ExtCtrlsTest, SplittersResizeTheirNeighbourWithinLimits) {
  TForm* form = NewForm(400, 200);
  auto* left = Add<TPanel>(form, 0, 0, 100, 100);
  left->SetAlign(alLeft);
  auto* splitter = Add<TSplitter>(form, 100, 0, 3, 100);
  splitter->SetAlign(alLeft);
  auto* rest = Add<TPanel>(form, 200, 0, 100, 100);
  rest->SetAlign(alClient);
  int moved = 0;
  splitter->SetOnMoved([&](TObject*) { ++moved; });
  form->Show();
  Pump();
  ASSERT_EQ(splitter->GetLeft(), 100);
  // A drag from x = 1 to x = 51 moves the splitter by 50, so the left panel grows from 100 to 150.
  Drag(splitter, TPoint(1, 50), TPoint(51, 50));
  EXPECT_EQ(left->GetWidth(), 150);
  EXPECT_EQ(splitter->GetLeft(), 150);
  EXPECT_EQ(moved, 1);
  // The other side keeps MinSize; the near side snaps shut below it.
  Drag(splitter, TPoint(1, 50), TPoint(400, 50));
  // The form's 400 less the splitter's 3 and the 30 that the other side keeps.
  EXPECT_EQ(left->GetWidth(), 400 - 3 - 30);
  splitter->SetResizeStyle(rsUpdate);
  Drag(splitter, TPoint(1, 50), TPoint(-350, 50));
  // The drag is 351 to the left from 367, which would leave 16. That is below the minimum of 30,
  // so the panel closes to 0.
  EXPECT_EQ(left->GetWidth(), 0);
  // One event for each of the first two drags, and two for the live one, which resizes at the
  // middle point and again at the end.
  EXPECT_EQ(moved, 4) << "a live resize tells each step";
}

TEST_F(ExtCtrlsTest, PanelsBevelsShapesAndLabelsLookRight) {
  TForm* form = NewForm(320, 150);
  // The font is fixed by name and size because the reference image contains its text.
  form->GetFont()->SetName(u"Tahoma");
  form->GetFont()->SetSize(8);
  const struct {
    TBevelCut Outer, Inner;
    TBorderStyle Border;
    const char16_t* Caption;
  } panels[] = {{bvRaised, bvNone, bsNone, u"Raised"},
                {bvLowered, bvNone, bsNone, u"Lowered"},
                {bvRaised, bvLowered, bsNone, u"Both"},
                {bvNone, bvNone, bsSingle, u"Border"}};
  int x = 5;
  for (const auto& p : panels) {
    auto* panel = Add<TPanel>(form, x, 5, 70, 35);
    panel->SetBevelOuter(p.Outer);
    panel->SetBevelInner(p.Inner);
    panel->SetBorderStyle(p.Border);
    panel->SetCaption(p.Caption);
    x += 78;
  }
  x = 5;
  for (TBevelShape shape : {bsBox, bsFrame, bsTopLine, bsLeftLine}) {
    auto* bevel = Add<TBevel>(form, x, 50, 40, 30);
    bevel->SetShape(shape);
    x += 50;
  }
  // The loop left x at 205, just after the four bevels, so this one continues the row.
  auto* raised = Add<TBevel>(form, x, 50, 40, 30);
  raised->SetStyle(bsRaised);
  x = 5;
  for (TShapeType shape : {stRectangle, stRoundRect, stEllipse, stCircle}) {
    auto* figure = Add<TShape>(form, x, 90, 50, 30);
    figure->SetShape(shape);
    figure->GetBrush()->SetColor(clYellow);
    x += 55;
  }
  auto* label = Add<TLabel>(form, 230, 90, 10, 10);
  label->SetCaption(u"&Log====>");
  auto* disabled = Add<TLabel>(form, 230, 110, 10, 10);
  disabled->SetCaption(u"Disabled");
  disabled->SetEnabled(false);
  auto* bottom = Add<TPanel>(form, 0, 0, 10, 18);
  bottom->SetAlign(alBottom);
  bottom->SetCaption(u"Bottom band");
  bottom->SetAlignment(taLeftJustify);
  form->Show();
  Pump();
  kx::testing::ExpectMatchesReference(*kx::win::CaptureWindow(form->GetHandle(), true), "framework_extctrls",
                                     kx::testing::kAntiAliasedText);
}

} // namespace
