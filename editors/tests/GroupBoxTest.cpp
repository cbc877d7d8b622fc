#include <gtest/gtest.h>

#include <string>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "editors/kxEditUtils.h"
#include "editors/kxGroupBox.h"
#include "editors/tests/TestSupport.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/display.h"
#include "testing/ReferenceImage.h"

namespace {

class GroupBoxTest : public EditorsOnScreenTest {
protected:
  // Sets the client size after the bounds, so the room for the boxes does not depend on how thick
  // the window's border and title are.
  static TForm* NewForm(int AClientWidth, int AClientHeight) {
    auto* form = NewObject<TForm>(Application);
    form->SetBounds(100, 100, form->GetWidth(), form->GetHeight());
    form->SetClientWidth(AClientWidth);
    form->SetClientHeight(AClientHeight);
    return form;
  }
  static TkxGroupBox* NewGroupBox(TWinControl* AParent, TkxCaptionAlignment AAlignment, const String& ACaption,
                                  TRect ABounds) {
    auto* box = NewObject<TkxGroupBox>(AParent);
    box->SetBoundsRect(ABounds);
    box->SetParent(AParent);
    box->SetAlignment(AAlignment);
    box->SetCaption(ACaption);
    return box;
  }
  // The caption's size as a single row in the box's caption font.
  static TSize CaptionSize(TkxCustomGroupBox* ABox, UINT AFlags = DT_SINGLELINE, int AWidth = 1) {
    // The bitmap only lends a device context with the right font; DT_CALCRECT measures without
    // drawing. For a single line the rectangle widens to fit the text, so a width of 1 will do.
    // With DT_WORDBREAK the width is the limit to wrap at and the height grows instead.
    TBitmap bitmap;
    bitmap.SetSize(1, 1);
    bitmap.GetCanvas()->SetFont(ABox->GetCaptionFont());
    RECT r{0, 0, AWidth, 1};
    String text = ABox->GetText();
    DrawTextW(bitmap.GetCanvas()->GetHandle(), text.c_str(), static_cast<int>(text.size()), &r,
              AFlags | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
  }
  static TRect Caption(TkxCustomGroupBox* ABox) {
    // The refresh must come before the read, so that the rectangle reflects the properties just
    // set.
    ABox->RefreshForCursor();
    return ABox->GetViewInfo()->CaptionRect;
  }
};

TEST_F(GroupBoxTest, ANewBoxIsAnUnfocusableContainerOfItsOwnSize) {
  TForm* form = NewForm(300, 200);
  auto* box = NewObject<TkxGroupBox>(form);
  EXPECT_EQ(box->GetWidth(), 185);
  EXPECT_EQ(box->GetHeight(), 105);
  EXPECT_FALSE(box->GetTabStop());
  EXPECT_TRUE(box->GetControlStyle().Contains(csAcceptsControls));
  EXPECT_TRUE(box->GetRedrawOnResize());
  EXPECT_EQ(box->GetAlignment(), alTopLeft);
  TkxPanelStyle* panel = box->GetPanelStyle();
  EXPECT_FALSE(panel->GetActive());
  // An indent of 0 is not taken: the property reads 2 afterwards, while 7 below is kept.
  panel->SetCaptionIndent(0);
  EXPECT_EQ(panel->GetCaptionIndent(), 2);
  panel->SetCaptionIndent(7);
  panel->SetBorderWidth(4);
  panel->SetWordWrap(true);
  // A copy takes everything but the border width.
  auto* other = NewObject<TkxGroupBox>(form);
  other->SetPanelStyle(panel);
  EXPECT_EQ(other->GetPanelStyle()->GetCaptionIndent(), 7);
  EXPECT_TRUE(other->GetPanelStyle()->GetWordWrap());
  EXPECT_EQ(other->GetPanelStyle()->GetBorderWidth(), 0);
}

// What a form stores of a group box: its look-and-feel under its own name, and ParentBackground only
// when it is off.
TEST_F(GroupBoxTest, TheFormStoresTheLookAndFeelAndParentBackgroundOnlyWhenOff) {
  TForm* form = NewForm(300, 200);
  const auto write = [form](TkxGroupBox* ABox, TMemoryStream& AStream) {
    TWriter writer(&AStream);
    writer.SetRoot(form);
    // The signature has to precede the component, because ReadComponent expects it when the stream
    // is read back.
    writer.WriteSignature();
    writer.WriteComponent(ABox);
  };
  // A property's name is written after its length.
  const auto names = [](TMemoryStream& AStream, const std::string& AName) {
    const std::string written(static_cast<const char*>(AStream.GetMemory()),
                              static_cast<std::size_t>(AStream.GetSize()));
    // Searching with the length byte in front keeps the tail of a longer name from matching.
    // "ParentBackground" has 16 letters, so the byte before it is 16; the same letters at the end
    // of a longer dotted name would follow a different byte.
    return written.find(char(AName.size()) + AName) != std::string::npos;
  };
  TkxGroupBox* box = NewGroupBox(form, alTopLeft, u"Audio", {10, 10, 200, 100});
  EXPECT_TRUE(box->GetParentBackground());
  {
    TMemoryStream stream;
    write(box, stream);
    EXPECT_FALSE(names(stream, "ParentBackground"));
  }
  static_cast<TWinControl*>(box)->SetParentBackground(false);
  box->GetLookAndFeel()->SetKind(lfOffice11);
  TMemoryStream stream;
  write(box, stream);
  EXPECT_TRUE(names(stream, "ParentBackground"));
  EXPECT_TRUE(names(stream, "LookAndFeel.Kind"));
  // Writing leaves the position at the end, so the stream is rewound before it is read.
  stream.SetPosition(0);
  // The copy starts with another caption and with ParentBackground on, so the values checked below
  // can only have come from the stream.
  TkxGroupBox* copy = NewGroupBox(form, alTopLeft, u"", {10, 110, 200, 190});
  ASSERT_TRUE(copy->GetParentBackground());
  stream.ReadComponent(copy);
  EXPECT_FALSE(copy->GetParentBackground());
  EXPECT_EQ(copy->GetLookAndFeel()->GetKind(), lfOffice11);
  EXPECT_EQ(copy->GetText(), u"Audio");
}

struct PlacementCase {
  TkxCaptionAlignment Alignment;
  // The caption's rectangle from the box's width W and height H and the caption's w and h.
  TRect (*Expected)(int W, int H, int w, int h);
};

// Captions at the left and right sides are turned, so w runs down the box and h across it. With W
// = 201, H = 131, w = 30 and h = 13, alTopCenter gives (85, 0, 115, 13) and alRightCenter (188,
// 50, 201, 80). The left side is reckoned from the bottom and comes out one pixel longer than the
// text: alLeftCenter gives (0, 50, 13, 81).
const PlacementCase kPlacements[] = {
    {alTopLeft, [](int, int, int w, int h) { return TRect(8, 0, 8 + w, h); }},
    {alTopCenter, [](int W, int, int w, int h) { return TRect((W - w) / 2, 0, (W - w) / 2 + w, h); }},
    {alTopRight, [](int W, int, int w, int h) { return TRect(W - 8 - w, 0, W - 8, h); }},
    {alBottomLeft, [](int, int H, int w, int h) { return TRect(8, H - h, 8 + w, H); }},
    {alBottomCenter, [](int W, int H, int w, int h) { return TRect((W - w) / 2, H - h, (W - w) / 2 + w, H); }},
    {alBottomRight, [](int W, int H, int w, int h) { return TRect(W - 8 - w, H - h, W - 8, H); }},
    {alLeftTop, [](int, int, int w, int h) { return TRect(0, 8, h, 9 + w); }},
    {alLeftCenter,
     [](int, int H, int w, int h) { return TRect(0, H - (H - w) / 2 - w - 1, h, H - (H - w) / 2); }},
    {alLeftBottom, [](int, int H, int w, int h) { return TRect(0, H - 8 - w - 1, h, H - 8); }},
    {alRightTop, [](int W, int, int w, int h) { return TRect(W - h, 8, W, 8 + w); }},
    {alRightCenter, [](int W, int H, int w, int h) { return TRect(W - h, (H - w) / 2, W, (H - w) / 2 + w); }},
    {alRightBottom, [](int W, int H, int w, int h) { return TRect(W - h, H - 8 - w, W, H - 8); }},
    {alCenterCenter,
     [](int W, int H, int w, int h) { return TRect((W - w) / 2, (H - h) / 2, (W - w) / 2 + w, (H - h) / 2 + h); }},
};

TEST_F(GroupBoxTest, TheClassicCaptionLiesInEachOfItsThirteenPlaces) {
  // With odd sizes, centring an even text size leaves a remainder, so the rounding of the halves
  // is tested too.
  const int W = 201, H = 131;
  TForm* form = NewForm(300, 200);
  TkxGroupBox* box = NewGroupBox(form, alTopLeft, u"Audio", TRect(10, 10, 10 + W, 10 + H));
  const TSize size = CaptionSize(box);
  ASSERT_GT(size.cx, 0);
  for (const PlacementCase& c : kPlacements) {
    box->SetAlignment(c.Alignment);
    EXPECT_EQ(Caption(box), c.Expected(W, H, size.cx, size.cy)) << static_cast<int>(c.Alignment);
    // In the classic look the text fills the caption rectangle; a skin sets it inside margins, as
    // a later test shows.
    EXPECT_EQ(box->GetViewInfo()->TextRect, box->GetViewInfo()->CaptionRect);
  }
  box->SetCaption(u"");
  EXPECT_TRUE(Caption(box).IsEmpty());
}

TEST_F(GroupBoxTest, ChildrenLieInsideTheFrameClearOfTheCaption) {
  const int W = 200, H = 120;
  TForm* form = NewForm(300, 200);
  TkxGroupBox* box = NewGroupBox(form, alTopCenter, u"Audio", TRect(10, 10, 10 + W, 10 + H));
  auto* child = NewObject<TCustomControl>(form);
  child->SetParent(box);
  // Aligned to the client area, the child's bounds show exactly what room the box leaves for its
  // children.
  child->SetAlign(alClient);
  const int h = CaptionSize(box).cy;
  // Integer division, as in the frame's own offset. With h = 13 and a text height of 13, half is 6
  // and the child's top is 13 + 6 + 1 + 3 = 23. At the bottom the strip is only h + 5 = 18, so the
  // child ends at 102 of 120.
  const int half = kxFontTextHeight(box->GetCaptionFont()) / 2;
  // Below the caption by the frame's offset (half a row and one) and three pixels.
  EXPECT_EQ(child->GetBoundsRect(), TRect(2, h + half + 1 + 3, W - 2, H - 2));
  box->SetAlignment(alBottomCenter);
  EXPECT_EQ(child->GetBoundsRect(), TRect(2, 2, W - 2, H - (h + 2 + 3)));
  // A caption in the middle takes no strip: only the frame.
  box->SetAlignment(alCenterCenter);
  EXPECT_EQ(child->GetBoundsRect(), TRect(2, 2, W - 2, H - 2));
  // Beside a turned caption by the top extent and three pixels.
  box->SetAlignment(alLeftTop);
  EXPECT_EQ(child->GetLeft(), h + 2 + 3);
  // A panel keeps its children off its border width.
  box->GetPanelStyle()->SetBorderWidth(5);
  box->GetPanelStyle()->SetActive(true);
  // The alignment is still alLeftTop, yet the left side gets no strip: an active panel insets all
  // four sides by the same 7 pixels, giving (7, 7, 193, 113).
  EXPECT_EQ(child->GetBoundsRect(), TRect(2 + 5, 2 + 5, W - 2 - 5, H - 2 - 5));
}

TEST_F(GroupBoxTest, ACaptionChangeLaysTheChildrenOutAgain) {
  TForm* form = NewForm(300, 200);
  TkxGroupBox* box = NewGroupBox(form, alTopLeft, u"", TRect(10, 10, 210, 130));
  auto* child = NewObject<TCustomControl>(form);
  child->SetParent(box);
  child->SetAlign(alClient);
  EXPECT_TRUE(Caption(box).IsEmpty());
  // Only the growth is compared, so the frame's own offset drops out. The new caption must move
  // the child by exactly one text row, with no resize or explicit realignment in between.
  const int top = child->GetTop();
  box->SetCaption(u"Audio");
  EXPECT_EQ(child->GetTop(), top + CaptionSize(box).cy);
}

TEST_F(GroupBoxTest, APanelAlignsItsCaptionByTheTextFlags) {
  // Word wrap replaces DT_SINGLELINE with DT_WORDBREAK. DrawText honours DT_BOTTOM and DT_VCENTER
  // only for a single line, so for wrapped text the flags alone do not fix the vertical place; the
  // rectangle checked at the end does.
  EXPECT_EQ(TkxGroupBoxViewData::PanelTextFlags(alRightBottom, true), UINT(DT_RIGHT | DT_BOTTOM | DT_WORDBREAK));
  EXPECT_EQ(TkxGroupBoxViewData::PanelTextFlags(alTopCenter, false), UINT(DT_CENTER | DT_TOP | DT_SINGLELINE));
  EXPECT_EQ(TkxGroupBoxViewData::PanelTextFlags(alLeftCenter, false), UINT(DT_LEFT | DT_VCENTER | DT_SINGLELINE));
  const int W = 100, H = 90;
  TForm* form = NewForm(300, 200);
  TkxGroupBox* box = NewGroupBox(form, alRightBottom, u"Video bitrate and frames", TRect(10, 10, 10 + W, 10 + H));
  box->GetPanelStyle()->SetCaptionIndent(5);
  box->GetPanelStyle()->SetWordWrap(true);
  box->GetPanelStyle()->SetActive(true);
  // The caption sits in the bottom right corner, the indent and the default single border inside.
  const int inner = W - 1 - 5 - 1;
  const TSize size = CaptionSize(box, DT_WORDBREAK, inner);
  // Both must hold or the case proves nothing: the text has to be narrower than the limit and
  // taller than one row, that is, really wrapped.
  ASSERT_LT(size.cx, inner);
  ASSERT_GT(size.cy, CaptionSize(box).cy);
  // The right and bottom edges are fixed at 94 and 84 and the text's size is taken off them. A
  // text of 60 by 26 would lie at (34, 58, 94, 84).
  EXPECT_EQ(Caption(box), TRect(W - 1 - 5 - size.cx, H - 1 - 5 - size.cy, W - 1 - 5, H - 1 - 5));
}

TEST_F(GroupBoxTest, OnCustomDrawWithDoneLeavesTheCanvasUntouched) {
  TForm* form = NewForm(300, 200);
  TkxGroupBox* box = NewGroupBox(form, alTopLeft, u"Audio", TRect(10, 10, 110, 70));
  form->Show();
  Pump();
  struct Handler {
    bool Done = true;
    int Calls = 0;
    void CustomDraw(TObject*, bool& ADone) {
      ++Calls;
      ADone = Done;
    }
  } handler;
  // Attached after the form has been shown and pumped, so the window's own first paint is not
  // among the counted calls.
  box->SetOnCustomDraw(TkxGroupBoxCustomDrawEvent(&handler, &Handler::CustomDraw));
  auto paint = [&] {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(100, 60);
    TkxCanvas canvas(bitmap.GetCanvas());
    // Fills the bitmap, which is as large as the box, with a colour the box does not paint in.
    // Each pixel still fuchsia afterwards was left alone, so 6000 means nothing was drawn and 0
    // means everything was covered.
    canvas.FillRect(TRect(0, 0, 100, 60), clFuchsia);
    box->GetViewInfo()->Paint(&canvas);
    int untouched = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) untouched += bitmap.GetCanvas()->GetPixel(x, y) == clFuchsia;
    return untouched;
  };
  EXPECT_EQ(paint(), 100 * 60);
  handler.Done = false;
  EXPECT_EQ(paint(), 0);
  // One call for each Paint, whichever way the handler answered.
  EXPECT_EQ(handler.Calls, 2);
}

TEST_F(GroupBoxTest, ThePictureShowsTheCaptionsOverTheFrame) {
  TForm* form = NewForm(420, 100);
  TkxGroupBox* boxes[] = {
      NewGroupBox(form, alTopLeft, u"Server and source", TRect(8, 8, 140, 92)),
      NewGroupBox(form, alTopCenter, u"Audio", TRect(144, 8, 276, 92)),
      NewGroupBox(form, alBottomCenter, u"Volume", TRect(280, 8, 412, 92)),
  };
  boxes[2]->SetEnabled(false);
  form->Show();
  Pump();
  auto shot = kx::win::CaptureWindow(form->GetHandle(), true);
  ASSERT_TRUE(shot);
  // The frame's line stops at the caption and goes on after it.
  TkxGroupBox* first = boxes[0];
  TRect caption = Caption(first);
  // BorderRect begins just inside the frame, so the line itself is one pixel above it; the 8 is
  // the box's top on the form.
  int frameY = 8 + first->GetViewInfo()->BorderRect.Top - 1;
  auto rgb = [](TColor AColor) {
    // A COLORREF keeps red in the lowest byte, while the captured pixels have it in the highest of
    // the three, so the channels are swapped: 0x0000FF becomes 0xFF0000.
    COLORREF c = ColorToRGB(AColor);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  };
  // The default ultra-flat look frames in the hot border colour, disabled in the button shadow.
  const TColor frame = kxGetHotBorderColor(false);
  // The first point lies between the box's corner and the caption, which starts 8 pixels in; the
  // second lies just past the caption, and the third falls inside it, where the line must be
  // missing.
  EXPECT_EQ(shot->Pixel(8 + 4, frameY) & 0xFFFFFF, rgb(frame));
  EXPECT_EQ(shot->Pixel(8 + caption.Right + 4, frameY) & 0xFFFFFF, rgb(frame));
  EXPECT_NE(shot->Pixel(8 + caption.Left + 1, frameY) & 0xFFFFFF, rgb(frame));
  EXPECT_EQ(shot->Pixel(280 + boxes[2]->GetViewInfo()->BorderRect.Left - 1, 8 + 20) & 0xFFFFFF, rgb(clBtnShadow));
  kx::testing::ExpectMatchesReference(*shot, "editors_group_boxes", kx::testing::kAntiAliasedText);
}

// --- the skinned look, through a painter that answers as a skin -----------------------------------

class GroupBoxSkinPainter : public TkxCustomLookAndFeelPainter {
  KX_CLASS(GroupBoxSkinPainter, TkxCustomLookAndFeelPainter)
  String LookAndFeelName() override { return u"GroupBoxSkin"; }
  TkxLookAndFeelStyle LookAndFeelStyle() override { return lfsSkin; }
  TRect GroupBoxBorderSize(bool ACaption, TkxGroupBoxCaptionPosition) override {
    return ACaption ? TRect(6, 1, 6, 1) : TRect(4, 4, 4, 4);
  }
  void DrawGroupBoxCaption(TkxCanvas*, const TRect& ACaptionRect, const TRect& ATextRect,
                           TkxGroupBoxCaptionPosition) override {
    Plates.push_back({ACaptionRect, ATextRect});
  }
  // Static because the test hands the painter over to the manager and keeps no pointer to it. The
  // list outlives a single painter, so it has to be cleared before it is counted.
  static inline std::vector<std::pair<TRect, TRect>> Plates;
};
KX_CLASS_INFO(GroupBoxSkinPainter) {}

TEST_F(GroupBoxTest, ASkinGivesTheCaptionAStripAcrossTheTopWithItsPlate) {
  ASSERT_TRUE(PaintersManager()->Register(NewPainter<GroupBoxSkinPainter>()));
  const int W = 200, H = 120;
  TForm* form = NewForm(300, 200);
  TkxGroupBox* box = NewGroupBox(form, alTopLeft, u"Audio", TRect(10, 10, 10 + W, 10 + H));
  // The name must equal the painter's LookAndFeelName, and the painter has to be registered
  // already.
  box->GetStyle()->GetLookAndFeel()->SetSkinName(u"GroupBoxSkin");
  const TSize size = CaptionSize(box);
  const TRect caption = Caption(box);
  EXPECT_TRUE(box->UsesNonClientCaption());
  // Under a skin the caption takes the full width of the box, not just that of the text; only its
  // height still follows the font.
  EXPECT_EQ(caption, TRect(0, 0, W, size.cy));
  // The text keeps the skin's caption margins, at the left for a caption on the left.
  EXPECT_EQ(box->GetViewInfo()->TextRect, TRect(6, 1, 6 + size.cx, size.cy - 1));
  GroupBoxSkinPainter::Plates.clear();
  TBitmap bitmap;
  bitmap.SetSize(W, H);
  TkxCanvas canvas(bitmap.GetCanvas());
  box->GetViewInfo()->Paint(&canvas);
  ASSERT_EQ(GroupBoxSkinPainter::Plates.size(), 1u);
  EXPECT_EQ(GroupBoxSkinPainter::Plates[0].first, caption);
  box->SetCaption(u"");
  EXPECT_FALSE(box->UsesNonClientCaption());
  // The box lets go of the skin before its painter is unregistered, so it does not go on naming
  // one that is gone.
  box->GetStyle()->GetLookAndFeel()->SetSkinName(u"");
  PaintersManager()->Unregister(u"GroupBoxSkin");
}

// A glyph sits centred across its button and at the button's own side along it: at the left edge
// of a left-aligned button, at the right edge of the others.
TEST_F(GroupBoxTest, AButtonsGlyphKeepsToTheButtonsSide) {
  TForm* form = NewForm(300, 200);
  TkxGroupBox* box = NewGroupBox(form, alTopLeft, u"Audio", {10, 10, 260, 120});
  TBitmap glyph;
  glyph.SetSize(6, 6);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 6, 6));
  // Only one corner drops out, so the red pixels still span all 6 columns and 6 rows.
  glyph.GetCanvas()->SetPixel(0, 5, clBlack); // the corner that names the transparent colour
  for (bool left : {true, false}) {
    TkxEditButton* button = box->GetProperties()->GetButtons()->Add();
    button->SetKind(bkGlyph);
    button->SetGlyph(&glyph);
    // Thirty pixels for a glyph of 6 leave 24 to spare. Centred it would have 12 on each side, so
    // unequal gaps show which side it keeps to.
    button->SetWidth(30);
    button->SetLeftAlignment(left);
  }
  form->Show();
  Pump();
  auto shot = kx::win::CaptureWindow(box->GetHandle(), true);
  ASSERT_TRUE(shot);
  TkxCustomEditViewInfo* info = box->GetViewInfo();
  ASSERT_EQ(info->ButtonsInfo.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TRect b = info->ButtonsInfo[i]->Bounds;
    // Read from the button itself, so the test does not depend on the order of ButtonsInfo.
    const bool leftAligned = info->ButtonsInfo[i]->Data.LeftAlignment;
    // The limits start inverted, beyond the opposite edges, so the first red pixel sets them all.
    // If none is found, last - first + 1 is negative and the assertion below stops the test.
    int first = b.Right, last = b.Left - 1, top = b.Bottom, bottom = b.Top - 1;
    for (int y = b.Top; y < b.Bottom; ++y)
      for (int x = b.Left; x < b.Right; ++x)
        if ((shot->Pixel(x, y) & 0xFFFFFF) == 0xFF0000) {
          first = std::min(first, x), last = std::max(last, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_EQ(last - first + 1, 6) << "the glyph shows";
    // Free columns on either side of the glyph: in a button 30 wide with red from offset 2 to 7,
    // before is 2 and after is 22.
    const int before = first - b.Left, after = b.Right - 1 - last;
    // A difference of one pixel is allowed, because an odd number of spare rows cannot be split
    // evenly.
    EXPECT_LT(std::abs((top - b.Top) - (b.Bottom - 1 - bottom)), 2) << "centred across";
    if (leftAligned)
      EXPECT_LT(before, after);
    else
      EXPECT_LT(after, before);
  }
  // Frees the form while the local glyph, whose address the buttons were given, still exists.
  form->Free();
}

} // namespace
