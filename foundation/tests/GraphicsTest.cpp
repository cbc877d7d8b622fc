/*
 * Checks the shared drawing routines against fixed tables of cases, small in-memory bitmaps and a
 * live form. Flag, colour and size routines are compared with worked values, while text routines
 * are compared with what the device context itself measures. System colours and the current cursor
 * are state outside the tests, so the tests that change them save the old values first and put
 * them back. The later tests follow notifications from image lists to a component, then paint a
 * parent's background under a child and count how often the parent paints.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/winuser.h"

namespace kx::graphics_test {
namespace {

using RoutinesTest = GraphicsTest;

TEST_F(RoutinesTest, TextFlagsTranslateToDrawTextFlags) {
  struct Case {
    int Flags;
    UINT Expected;
  };
  // DT_NOPREFIX is present unless kxShowPrefix is given. Left and top add nothing, as DT_LEFT and
  // DT_TOP are zero. A word break brings DT_EDITCONTROL with it, which also lets an overlong word
  // be broken, unless kxKeepWords is set.
  const Case cases[] = {
      {0, DT_NOPREFIX},
      {kxAlignLeft | kxAlignTop, DT_NOPREFIX},
      {kxAlignRight | kxAlignBottom, DT_NOPREFIX | DT_RIGHT | DT_BOTTOM},
      {kxAlignHCenter | kxAlignVCenter | kxSingleLine, DT_NOPREFIX | DT_CENTER | DT_VCENTER | DT_SINGLELINE},
      {kxNoClip | kxExpandTabs | kxEndEllipsis, DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS | DT_END_ELLIPSIS},
      {kxShowPrefix, 0},
      {kxCalcOnly | kxPathEllipsis, DT_NOPREFIX | DT_CALCRECT | DT_PATH_ELLIPSIS},
      {kxWordBreak, DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL},
      {kxWordBreak | kxKeepWords, DT_NOPREFIX | DT_WORDBREAK},
      {kxWordBreak | kxKeepWords | kxNoFullWidthBreak, DT_NOPREFIX | DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK},
      {kxKeepWords | kxNoFullWidthBreak, DT_NOPREFIX}, // only with word breaks
      {kxWordBreak | kxNoFullWidthBreak, DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL},
  };
  for (const Case& c : cases) EXPECT_EQ(kxTextFlagsToDT(WORD(c.Flags)), c.Expected) << std::hex << c.Flags;
}

TEST_F(RoutinesTest, ColoursConvertToHueSaturationValueAndBack) {
  struct Case {
    TColor Color;
    double H, S, V;
  };
  // For (128, 64, 0) the largest channel is red and the smallest is 0, so the hue is 60 * 64 / 128
  // = 30, the saturation 1 and the value 128 / 255. Greys have no hue, and 0 is expected for them.
  const Case cases[] = {{clRed, 0, 1, 1},
                        {clLime, 120, 1, 1},
                        {clBlue, 240, 1, 1},
                        {clFuchsia, 300, 1, 1},
                        {clWhite, 0, 0, 1},
                        {clBlack, 0, 0, 0},
                        {TColor(RGB(128, 64, 0)), 30, 1, 128 / 255.0},
                        {TColor(RGB(64, 0, 128)), 270, 1, 128 / 255.0}};
  for (const Case& c : cases) {
    double h, s, v;
    kxColorToHSV(c.Color, h, s, v);
    EXPECT_NEAR(h, c.H, 1e-9) << std::hex << c.Color;
    EXPECT_NEAR(s, c.S, 1e-9) << std::hex << c.Color;
    EXPECT_NEAR(v, c.V, 1e-9) << std::hex << c.Color;
    // Converts back from the computed doubles and not from the table, so the round trip has to
    // restore the exact channel values.
    EXPECT_EQ(kxHSVToColor(h, s, v), ColorToRGB(c.Color)) << std::hex << c.Color;
  }
  // System colours are resolved first; a hue of a whole turn is red again.
  double h, s, v;
  kxColorToHSV(clBtnFace, h, s, v);
  EXPECT_EQ(kxHSVToColor(h, s, v), TColor(RGB(212, 208, 200)));
  EXPECT_EQ(kxHSVToColor(360, 1, 1), TColor(RGB(255, 0, 0)));
}

TEST_F(RoutinesTest, LightnessMovesValueAndSaturationButLeavesGreyGrey) {
  struct Case {
    TColor Color;
    int Percent;
    COLORREF Expected;
  };
  // Darkening scales the value: red at -50 gives 127.5, rounded to 128. Red at +50 already has
  // full value, so its saturation is halved instead, which lifts green and blue to 128.
  const Case cases[] = {
      {TColor(RGB(100, 100, 100)), 60, RGB(193, 193, 193)}, // value only: 100 + 0.6 x 155
      {TColor(RGB(100, 100, 100)), -50, RGB(50, 50, 50)},
      {clRed, -50, RGB(128, 0, 0)},
      {clRed, 50, RGB(255, 128, 128)},
      {TColor(RGB(128, 64, 0)), 0, RGB(128, 64, 0)},
      {clWhite, -100, RGB(0, 0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(COLORREF(kxChangeColorLightness(c.Color, c.Percent)), c.Expected)
        << std::hex << c.Color << " " << std::dec << c.Percent;
}

TEST_F(RoutinesTest, SystemLightColoursMixTheFaceHighlightAndWindow) {
  // The classic palette: face (212, 208, 200), highlight (10, 36, 106), window white.
  EXPECT_EQ(COLORREF(kxPressedLightColor()), RGB(136, 147, 177));
  EXPECT_EQ(COLORREF(kxHotLightColor()), RGB(183, 191, 212));
  struct Case {
    COLORREF Face, Highlight, Expected;
  };
  // The shares apply to face, highlight and window in that order. In the last case that is 0.14 *
  // 255 + 0.44 * 0 + 0.40 * 255 = 137.7, rounded to 138. The first two do not follow the formula:
  // with a white or black face, the highlight is returned unchanged.
  const Case cases[] = {
      {RGB(255, 255, 255), RGB(10, 36, 106), RGB(10, 36, 106)}, // white face: the highlight itself
      {RGB(0, 0, 0), RGB(10, 36, 106), RGB(10, 36, 106)},
      {RGB(255, 255, 255), RGB(0, 0, 0), RGB(138, 138, 138)}, // unless that is black: 36% + 40% of white
  };
  const INT indexes[] = {COLOR_BTNFACE, COLOR_HIGHLIGHT};
  // Read before the loop changes anything, because SetSysColors affects more than this test.
  const COLORREF saved[] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT)};
  for (const Case& c : cases) {
    const COLORREF colours[] = {c.Face, c.Highlight};
    SetSysColors(2, indexes, colours);
    EXPECT_EQ(COLORREF(kxMixSystemLightColor(14, 44, 40)), c.Expected)
        << std::hex << c.Face << " " << c.Highlight;
  }
  // The checks inside the loop are non-fatal, so a failing case still gets here and the palette is
  // restored.
  SetSysColors(2, indexes, saved);
  // Shares past the channel's range are clamped.
  EXPECT_EQ(COLORREF(kxMixSystemLightColor(100, 100, 100)), RGB(255, 255, 255));
  // Red would come to -(212 + 10) = -222, which is held at 0. In the check above it would be 212 +
  // 10 + 255 = 477, held at 255.
  EXPECT_EQ(COLORREF(kxMixSystemLightColor(-100, -100, 0)), RGB(0, 0, 0));
  EXPECT_FALSE(kxColorIsConcrete(clNone));
  EXPECT_FALSE(kxColorIsConcrete(clDefault));
  EXPECT_TRUE(kxColorIsConcrete(clBtnFace));
}

TEST_F(RoutinesTest, DrawingTextInADCPutsItsColourAndModeBack) {
  CanvasBitmap b(100, 30);
  HDC dc = b.Canvas->GetHandle();
  // An unusual text colour and the opaque mode are set first, so a routine that reset them to
  // defaults instead of restoring them would be noticed.
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkMode(dc, OPAQUE);
  TRect r{0, 0, 100, 30};
  EXPECT_GT(kxDrawTextInDC(dc, u"Colour", r, DT_SINGLELINE, -1, clRed), 0);
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(b.InkBesides(0xFFFFFF).IsEmpty(), false);
  int red = 0;
  // 0x0000FF is red in Windows colour order. The exact number of pixels depends on the font, so
  // only a small minimum is asked for.
  b.InkOf(0x0000FF, &red);
  EXPECT_GT(red, 5);
  // Only the first characters, measured and drawn.
  TSize whole, part;
  kxMeasureTextInDC(dc, u"Colour", whole);
  kxMeasureTextInDC(dc, u"Colour", part, 3);
  EXPECT_LT(part.cx, whole.cx);
  EXPECT_GT(part.cy, 0);
  TRect calc{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and widens the rectangle to fit. As its left edge is 0, Right is the
  // width of the first three characters and must equal the measured one.
  kxDrawTextInDC(dc, u"Colour", calc, DT_CALCRECT | DT_SINGLELINE, 3);
  EXPECT_EQ(calc.Right, part.cx);
}

TEST_F(RoutinesTest, TextBoundsFindTheNarrowestRectangleWithinTheRows) {
  CanvasBitmap b(10, 10);
  HDC dc = b.Canvas->GetHandle();
  const String text = u"alpha beta gamma delta epsilon";
  const int h = kxTextMetricHeight(dc);
  TSize line;
  kxSingleRowTextSize(dc, text, line);
  EXPECT_EQ(kxTextBoundsInDC(dc, text, 1, false), TRect(0, 0, line.cx, h)); // one row never wraps
  EXPECT_EQ(line.cx, b.Canvas->TextWidth(text));
  // An independent reference: DrawTextW lays the text out at a given width and reports the height.
  // The initial bottom of 1 has no effect, as DT_CALCRECT overwrites it.
  auto wrapped_height = [&](int AWidth) {
    TRect r{0, 0, AWidth, 1};
    DrawTextW(dc, text.c_str(), -1, r.AsRECT(), DT_CALCRECT | DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK);
    return r.Bottom;
  };
  // Two checks together prove the width is minimal: the result fits in the rows, and one pixel
  // less makes the text too tall. With the last argument true, the bottom is the full height of
  // the rows instead of the height the text uses.
  for (int rows : {2, 3}) {
    TRect r = kxTextBoundsInDC(dc, text, rows, false);
    EXPECT_LE(r.Bottom, rows * h) << rows;
    EXPECT_GT(wrapped_height(r.Right - 1), rows * h) << rows << ": one pixel narrower needs another row";
    EXPECT_EQ(kxTextBoundsInDC(dc, text, rows, true).Bottom, rows * h) << rows;
  }
  // No row limit but 32000 pixels: as narrow as the widest word.
  TRect any = kxTextBoundsInDC(dc, text, 0, false);
  int widest = 0;
  for (const char16_t* word : {u"alpha", u"beta", u"gamma", u"delta", u"epsilon"})
    widest = std::max(widest, b.Canvas->TextWidth(word));
  // At the width of the longest word no two of the five words share a row, hence the height of
  // five rows below.
  EXPECT_EQ(any.Right, widest);
  EXPECT_EQ(any.Bottom, 5 * h);
  EXPECT_EQ(kxTextBoundsInDC(dc, text, 0, true).Bottom, 32000);
}

TEST_F(RoutinesTest, TextSplitsIntoLinesThatFitAndKeepsItsLineBreaks) {
  CanvasBitmap b(10, 10);
  // The widest of the lines that must fit sets the limit, so the cases do not depend on the
  // metrics of a particular font.
  int width = 0;
  for (const char16_t* line : {u"one two", u"two three", u"ends here"})
    width = std::max(width, b.Canvas->TextWidth(line));
  const TRect r{0, 0, width + 1, 20};
  struct Case {
    const char16_t* Text;
    std::vector<String> Lines;
  };
  // Breaking happens only at spaces and line breaks, so a long word stays whole even when it is
  // too wide. The doubled break in the third case yields no empty entry, whereas a break at the
  // very end does. Empty text gives no lines at all.
  const Case cases[] = {
      {u"one two three", {u"one two", u"three"}},
      {u"one\ntwo", {u"one", u"two"}}, // kept although both would fit
      {u"one\r\n\r\ntwo three four", {u"one", u"two three", u"four"}},
      {u"enormouslylongword one", {u"enormouslylongword", u"one"}},
      {u"ends here\n", {u"ends here", u""}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    TStringList lines;
    kxSplitTextToWidth(c.Text, b.Canvas, r, &lines);
    std::vector<String> got;
    for (int i = 0; i < lines.GetCount(); ++i) got.push_back(lines.Get(i));
    EXPECT_EQ(got, c.Lines) << StringToUTF8(c.Text);
  }
}

TEST_F(RoutinesTest, RightToLeftHighlightingDependsOnCharsetAndText) {
  struct Case {
    BYTE Charset;
    const char16_t* Text;
    bool FromRight;
  };
  // Both inputs count. The same character gives true under 136 and false under 0, so the charset
  // decides there. Under 178 the text matters too: empty text gives true, Latin letters give
  // false.
  const Case cases[] = {{134, u"\u4E2D\u6587", true},
                        {136, u"\u4E2D", true},
                        {178, u"\u0627\u0628", true},
                        {178, u"", true},
                        {178, u"abc", false},
                        {0, u"\u4E2D", false},
                        {DEFAULT_CHARSET, u"\u4E2D", false}}; // the system's charset is Western
  for (const Case& c : cases)
    EXPECT_EQ(kxHighlightFromRight(c.Charset, c.Text), c.FromRight)
        << int(c.Charset) << " " << StringToUTF8(c.Text);
}

TEST_F(RoutinesTest, CursorSizeComesFromTheMaskBelowTheHotSpot) {
  // A 32 x 32 monochrome cursor: the AND mask over the XOR mask, opaque in its top ten rows.
  std::vector<BYTE> bits(4 * 64, 0xFF);
  // One row is 32 / 8 = 4 bytes. A 0 bit in the AND mask makes the pixel opaque; the 1 bits left
  // in rows 10 to 31, together with a zero XOR mask, make it transparent.
  for (int row = 0; row < 10; ++row)
    for (int i = 0; i < 4; ++i) bits[row * 4 + i] = 0x00;
  for (int row = 32; row < 64; ++row)
    for (int i = 0; i < 4; ++i) bits[row * 4 + i] = 0x00;
  HBITMAP mask = CreateBitmap(32, 64, 1, 1, bits.data());
  // FALSE asks for a cursor and not an icon, with the hot spot at (0, 2). Without a colour bitmap,
  // the mask has to be twice as high as the cursor.
  ICONINFO info{FALSE, 0, 2, mask, nullptr};
  HCURSOR cursor = CreateIconIndirect(&info);
  ASSERT_NE(cursor, nullptr);
  HCURSOR old = SetCursor(cursor);
  TPoint size;
  kxCurrentCursorSize(size);
  // The width is simply the system's cursor width; only the height is derived from the mask.
  EXPECT_EQ(size.X, GetSystemMetrics(SM_CXCURSOR));
  // Rows above the last opaque one, less the hot spot.
  EXPECT_EQ(size.Y, 9 - 2);
  // The previous cursor goes back first, because a cursor must not be destroyed while it is in
  // use. The mask is deleted separately, since CreateIconIndirect made its own copy.
  SetCursor(old);
  DestroyCursor(cursor);
  DeleteObject(mask);
}

TEST_F(RoutinesTest, GraphicsAndImagesGiveTheirSize) {
  TBitmap glyph;
  glyph.SetSize(7, 5);
  TBitmap empty;
  TCustomImageList images(16, 12);
  TBitmap image;
  image.SetSize(16, 12);
  images.Add(&image, nullptr);
  struct Case {
    TGraphic* Graphic;
    int Index;
    TSize Size;
  };
  // A graphic with content wins over the list. An empty or null one falls back to the list's image
  // size, but only if the index is valid: the list has one image, so 1 and -1 both give (0, 0).
  const Case cases[] = {{&glyph, 0, {7, 5}},
                        {&empty, 0, {16, 12}},
                        {nullptr, 0, {16, 12}},
                        {nullptr, 1, {0, 0}},
                        {&empty, -1, {0, 0}}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a routine that forgot to write its result would fail.
    TSize size{-1, -1};
    kxGraphicOrImageSize(c.Graphic, &images, c.Index, size);
    EXPECT_EQ(size, c.Size) << c.Index;
  }
  EXPECT_TRUE(kxGlyphPresent(&glyph));
  EXPECT_FALSE(kxGlyphPresent(&empty));
  EXPECT_FALSE(kxImageIndexValid(nullptr, 0));
}

// Refers to an image list without owning it, and counts the changes its link reports.
class ImageListUser : public TComponent {
public:
  using TComponent::TComponent;
  TCustomImageList* Images = nullptr;
  int Changes = 0;
  TChangeLink Link;
  void Changed(TObject*) { ++Changes; }

protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    // Removal is announced for other components too, so the pointer is cleared only when the one
    // being freed is the list in use. Otherwise it would be left dangling.
    if (AOperation == opRemove && AComponent == Images) Images = nullptr;
  }
};

TEST_F(RoutinesTest, AssigningAnImageListMovesTheLinkAndTheFreeNotification) {
  auto* user = NewObject<ImageListUser>(nullptr);
  user->Link.OnChange = TNotifyEvent(user, &ImageListUser::Changed);
  auto* first = NewObject<TCustomImageList>(nullptr);
  auto* second = NewObject<TCustomImageList>(nullptr);
  // Assigning a different list stores it in Images, connects the link and reports one change. The
  // count goes 1, stays 1 for the same list, then 2 for the second list and 3 once that list gains
  // an image.
  kxAssignImageList(first, user->Images, &user->Link, user);
  EXPECT_EQ(user->Images, first);
  EXPECT_EQ(user->Changes, 1);
  kxAssignImageList(first, user->Images, &user->Link, user); // the same list: nothing
  EXPECT_EQ(user->Changes, 1);
  kxAssignImageList(second, user->Images, &user->Link, user);
  EXPECT_EQ(user->Changes, 2);
  TBitmap image;
  image.SetSize(16, 16);
  first->Add(&image, nullptr); // no longer linked
  EXPECT_EQ(user->Changes, 2);
  second->Add(&image, nullptr);
  EXPECT_EQ(user->Changes, 3);
  // Freeing the list that was replaced must not disturb the current one.
  first->Free();
  EXPECT_EQ(user->Images, second);
  second->Free();
  EXPECT_EQ(user->Images, nullptr); // told of its freeing
  user->Free();
}

// --- a parent's image under a control -----------------------------------------------------------

// Paints its client blue with a red square at (5, 5, 15, 15); may ask for its own image under
// its child while doing so.
class PaintedParent : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Paints = 0;
  // Null for ordinary painting. When set, Paint asks for the background under that child while it
  // is still running.
  TWinControl* AskAgainFor = nullptr;

protected:
  void Paint() override {
    ++Paints;
    TkxCanvas canvas(GetCanvas());
    canvas.FillRect(GetClientRect(), clBlue);
    canvas.FillRect({5, 5, 15, 15}, clRed);
    // The child's parent is this very control, so the request leads straight back into Paint.
    // Without a guard in the routine, the recursion would not end.
    if (AskAgainFor) kxPaintParentBackground(AskAgainFor, &canvas, {0, 0, 10, 10}, false);
  }
};

class PaintedChild : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Child and sibling are both lime by default, so a child wrongly painted into its own background
  // would show up as extra lime.
  TColor Colour = clLime;

protected:
  void Paint() override { TkxCanvas(GetCanvas()).FillRect(GetClientRect(), Colour); }
};

class ParentBackgroundTest : public GraphicsTest {
protected:
  // Each control is owned directly or indirectly by the form, so freeing the form in TearDown
  // releases them all. The sibling covers (30, 20) to (60, 50) in the parent; less the child's
  // origin (2, 2), that is (28, 18) to (58, 48), of which the child's 40 x 30 area shows a part.
  void SetUp() override {
    Form = NewObject<TForm>(Application);
    Form->SetBounds(100, 100, 300, 200);
    Parent = NewObject<PaintedParent>(Form);
    Parent->SetBounds(10, 10, 120, 80);
    Parent->SetParent(Form);
    Child = NewObject<PaintedChild>(Parent);
    Child->SetBounds(2, 2, 40, 30); // parent coordinates (2, 2) to (42, 32)
    Child->SetParent(Parent);
    Sibling = NewObject<PaintedChild>(Parent);
    Sibling->SetBounds(30, 20, 30, 30); // overlaps the child's lower right
    Sibling->SetParent(Parent);
    Form->Show();
  }
  void TearDown() override { Form->Free(); }
  TForm* Form = nullptr;
  PaintedParent* Parent = nullptr;
  PaintedChild* Child = nullptr;
  PaintedChild* Sibling = nullptr;
};

TEST_F(ParentBackgroundTest, TheParentShowsThroughWithOrWithoutItsOtherChildren) {
  // Keys are in Windows colour order, so 0xFF0000 is the parent's blue and 0x0000FF its red.
  const std::map<COLORREF, char> legend = {
      {0xFF0000, 'b'}, {0x0000FF, 'r'}, {0x00FF00, 'g'}, {0xFFFFFF, '.'}};
  for (bool children : {false, true}) {
    CanvasBitmap b(40, 30);
    Parent->Paints = 0;
    kxPaintParentBackground(Child, b.Canvas, {0, 0, 40, 30}, children);
    EXPECT_EQ(Parent->Paints, 1);
    // The parent's red square (5, 5)-(15, 15) is at (3, 3)-(13, 13) of the child.
    EXPECT_EQ(b.InkOf(0x0000FF), TRect(3, 3, 13, 13)) << children;
    // Child pixel (1, 1) is parent pixel (3, 3), outside the red square, so the blue client colour
    // must show.
    EXPECT_EQ(b.At(1, 1), 0xFF0000u);
    // The sibling covers the child from (28, 18) on.
    EXPECT_EQ(b.InkOf(0x00FF00), children ? TRect(28, 18, 40, 30) : TRect()) << children;
    EXPECT_EQ(b.Art(legend).find('?'), std::string::npos);
  }
  // Painted elsewhere on the canvas: the rectangle's image lands on the origin asked for.
  CanvasBitmap b(30, 30);
  // The rectangle starts at (1, 1) and lands on (20, 20), a shift of 19. The red square at (3, 3)
  // is cut off at (11, 11) by the rectangle, which gives (22, 22) to (30, 30).
  kxPaintParentBackgroundAt(Child, b.Canvas, {1, 1, 11, 11}, {20, 20}, false);
  EXPECT_EQ(b.InkOf(0x0000FF), TRect(22, 22, 30, 30));
  EXPECT_EQ(b.At(0, 0), 0xFFFFFFu);
  // Without visual styles the themed routine paints the parent the same way.
  CanvasBitmap themed(40, 30);
  kxPaintParentBackgroundThemed(Child, themed.Canvas, {0, 0, 40, 30});
  EXPECT_EQ(themed.InkOf(0x0000FF), TRect(3, 3, 13, 13));
  // Without a parent nothing happens.
  PaintedChild orphan(nullptr);
  kxPaintParentBackground(&orphan, b.Canvas, {0, 0, 10, 10}, true);
}

TEST_F(ParentBackgroundTest, AParentBeingPaintedIsNotPaintedAgain) {
  // From now on Paint asks for the background again while running. The count of 1 below shows that
  // this nested request did not paint the parent a second time, and the outer picture still comes
  // out complete.
  Parent->AskAgainFor = Child;
  CanvasBitmap b(40, 30);
  kxPaintParentBackground(Child, b.Canvas, {0, 0, 40, 30}, false);
  EXPECT_EQ(Parent->Paints, 1);
  EXPECT_EQ(b.InkOf(0x0000FF), TRect(3, 3, 13, 13));
  // The guard is gone afterwards: the next request paints again.
  Parent->AskAgainFor = nullptr;
  kxPaintParentBackground(Child, b.Canvas, {0, 0, 40, 30}, false);
  EXPECT_EQ(Parent->Paints, 2);
}

} // namespace
} // namespace kx::graphics_test
