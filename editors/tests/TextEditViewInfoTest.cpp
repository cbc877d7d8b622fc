// The text editor's picture: its text, highlight, inner frame and focus mark, the end ellipsis and
// the hint of a cut text, and the automatic height.

#include <memory>
#include <vector>

#include "editors/kxTextEditViewInfo.h"
#include "editors/tests/TestSupport.h"
#include "foundation/kxGraphics.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/framework/Forms.h"
#include "testing/ReferenceImage.h"

// Answers the editing style a test asks for.
class TViewTestProperties : public TkxTextEditProperties {
  KX_CLASS(TViewTestProperties, TkxTextEditProperties)
  using TkxTextEditProperties::TkxTextEditProperties;
  // Style is read on each call, so a test may set it after construction, but before Calculate for
  // it to affect that picture.
  TkxEditEditingStyle EditingStyle() override { return Style; }
  TkxEditEditingStyle Style = esEdit;
};
KX_CLASS_INFO(TViewTestProperties) {}

namespace {

using kx::graphics_test::CanvasBitmap;

// The objects held here come from NewObject, so they are released through TObject::Free and not by
// delete. unique_ptr does not call the deleter for a null pointer, so the members that are still
// empty need no check.
struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};

// A text editor's picture without an editor: the text is drawn by the view info.
class TextPicture {
public:
  // The window colour is set explicitly because the tests compare pixels with kWindow to tell
  // background from drawing.
  TextPicture() {
    kx::graphics_test::UseTestFont(Style->GetFont());
    Style->SetColor(clWindow);
  }
  // Each call replaces both the view data and the view info. A pointer returned earlier dangles
  // afterwards, and a text or selection set on the old view info has to be set again.
  TkxCustomTextEditViewInfo* Calculate(TkxCanvas* ACanvas, const TRect& ABounds, bool AIsInplace,
                                       bool AFocused = false, TkxEditPaintOptions AOptions = {}) {
    ViewData.reset(static_cast<TkxCustomTextEditViewData*>(Properties->CreateViewData(Style.get(), AIsInplace)));
    // Focus and paint options go in before CalculateEx, which fills the view info from the view
    // data. The mouse position {-1, -1} lies outside the bounds the tests use, so nothing is under
    // the mouse.
    ViewData->Focused = AFocused;
    ViewData->PaintOptions = AOptions;
    ViewInfo.reset(static_cast<TkxCustomTextEditViewInfo*>(Properties->GetViewInfoClass().Create()));
    ViewData->CalculateEx(ACanvas, ABounds, {-1, -1}, kxmbNone, {}, ViewInfo.get(), false);
    return ViewInfo.get();
  }
  // Needs a preceding Calculate, since it writes the text through the current ViewData into the
  // current ViewInfo.
  void SetText(const String& AText) { ViewData->DisplayValueToDrawValue(AText, ViewInfo.get()); }

  // Members are destroyed in reverse order, so the view info and view data go before the style and
  // the properties they were made from. Keep this order when adding a member.
  std::unique_ptr<TViewTestProperties, FreeObject> Properties{
      NewObject<TViewTestProperties>(static_cast<TPersistent*>(nullptr))};
  std::unique_ptr<TkxEditStyle, FreeObject> Style{NewObject<TkxEditStyle>(
      static_cast<TPersistent*>(nullptr), false, static_cast<TkxContainerStyle*>(nullptr), csNormal)};
  std::unique_ptr<TkxCustomTextEditViewData, FreeObject> ViewData;
  std::unique_ptr<TkxCustomTextEditViewInfo, FreeObject> ViewInfo;
};

class TextEditViewInfoTest : public EditorsOnScreenTest {};

// Right and Bottom are exclusive. With AEqual false it counts the pixels that differ from AColor,
// which is how the tests find anything drawn over a plain background.
int count_pixels(CanvasBitmap& ABitmap, const TRect& R, COLORREF AColor, bool AEqual) {
  int count = 0;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if ((ABitmap.At(x, y) == AColor) == AEqual) ++count;
  return count;
}

// The bitmap is compared by real RGB values, so the system colours are resolved once here.
const COLORREF kWindow = ColorToRGB(clWindow);
const COLORREF kHighlight = ColorToRGB(clHighlight);

TEST_F(TextEditViewInfoTest, AnEmptyTextAndAHighlightBeyondTheTextDrawNothing) {
  TextPicture picture;
  CanvasBitmap b(100, 21, clWindow);
  TkxCustomTextEditViewInfo* info = picture.Calculate(b.Canvas, {0, 0, 100, 21}, false);
  ASSERT_FALSE(info->HasInnerEdit);
  // The selection covers three characters of a text that has none, so a highlight drawn without
  // regard to the text length would show up in the count below.
  info->SelStart = 0;
  info->SelLength = 3;
  info->SelBackgroundColor = clHighlight;
  info->SelTextColor = clHighlightText;
  info->Paint(b.Canvas);
  EXPECT_EQ(count_pixels(b, info->TextRect, kWindow, false), 0) << "an empty text draws nothing";

  struct Case {
    int selStart;
    bool highlighted;
  };
  // The text "abc" has characters 0 to 2. Start 0 with length 2 highlights "ab", start 3 is just
  // behind the last letter, and start 7 is well beyond it.
  for (const Case& c : {Case{0, true}, Case{3, false}, Case{7, false}}) {
    CanvasBitmap text(100, 21, clWindow);
    picture.Calculate(text.Canvas, {0, 0, 100, 21}, false);
    picture.SetText(u"abc");
    // Calculate has just freed the view info of the previous round, so the pointer is fetched
    // again before use.
    info = picture.ViewInfo.get();
    info->SelStart = c.selStart;
    info->SelLength = 2;
    info->SelBackgroundColor = clHighlight;
    info->SelTextColor = clHighlightText;
    info->Paint(text.Canvas);
    EXPECT_GT(count_pixels(text, info->TextRect, kWindow, false), 0) << "the text is drawn";
    EXPECT_EQ(count_pixels(text, info->TextRect, kHighlight, true) > 0, c.highlighted) << c.selStart;
  }
}

// The selection bar fills what the frame leaves: a stand-alone fixed list keeps a one-pixel ring
// of its background and dots a focus rectangle on the bar's edge while focused; in place the bar
// reaches the client edge and no focus mark is drawn.
TEST_F(TextEditViewInfoTest, AStandAloneFixedListFramesItsTextAndMarksTheFocus) {
  struct Case {
    bool inplace, focused;
    bool ring, focusMark;
  };
  for (const Case& c : {Case{false, false, true, false}, Case{false, true, true, true}, Case{true, true, false, false}}) {
    TextPicture picture;
    picture.Properties->Style = esFixedList;
    // Red is neither the background nor the bar colour, so a ring pixel equal to kWindow must have
    // been painted by the view info.
    CanvasBitmap b(100, 21, clRed);
    TkxCustomTextEditViewInfo* info = picture.Calculate(b.Canvas, {0, 0, 100, 21}, c.inplace, c.focused);
    info->DrawSelectionBar = true;
    info->Paint(b.Canvas);
    kx::testing::SaveTestPicture(*kx::graphics_test::Enlarged(*b.Picture(), 4),
                                 std::string("text_edit_bar_") + (c.inplace ? "inplace" : "standalone") +
                                     (c.focused ? "_focused" : ""));
    const TRect& client = info->ClientRect;
    const int middle = (client.Top + client.Bottom) / 2;
    EXPECT_EQ(b.At(client.Left, middle) == kWindow, c.ring) << c.inplace << c.focused;
    // Three pixels in is past both the ring in column 0 and the focus mark in column 1, so the bar
    // colour is expected in all three cases.
    EXPECT_EQ(b.At(client.Left + 3, middle), kHighlight);
    // A strip one pixel high in the second client row. Stand-alone, that is the top row of the
    // bar, where focus dots break the highlight; in place, the bar already started one row higher
    // and the strip is solid.
    const TRect barTop{client.Left + 1, client.Top + 1, client.Right - 1, client.Top + 2};
    EXPECT_EQ(count_pixels(b, barTop, kHighlight, false) > 0, c.focusMark) << c.inplace << c.focused;
  }
}

TEST_F(TextEditViewInfoTest, ACutTextEndsWithAnEllipsisAndShowsItselfAsAHint) {
  const String text = u"abcdefghijklmnopqrstuvwxyz";
  TextPicture picture;
  // Both bitmaps have the same size and get the same bounds, so they can be compared pixel by
  // pixel.
  CanvasBitmap plain(60, 21, clWindow), ellipsis(60, 21, clWindow);
  TkxCustomTextEditViewInfo* info = picture.Calculate(plain.Canvas, {0, 0, 60, 21}, false);
  picture.SetText(text);
  info->Paint(plain.Canvas);
  EXPECT_FALSE(info->DrawTextFlags & kxtoEndEllipsis);

  info = picture.Calculate(ellipsis.Canvas, {0, 0, 60, 21}, false, false, {epoShowEndEllipsis});
  picture.SetText(text);
  info->Paint(ellipsis.Canvas);
  EXPECT_TRUE(info->TextOutData.ForceEndEllipsis);
  kx::testing::SaveTestPicture(*kx::graphics_test::Enlarged(*plain.Picture(), 4), "text_edit_cut");
  kx::testing::SaveTestPicture(*kx::graphics_test::Enlarged(*ellipsis.Picture(), 4), "text_edit_ellipsis");
  // The reference points into the current view info, so no further Calculate may run while it is
  // in use.
  const TRect& r = info->TextRect;
  // The first 20 pixels must be identical in both pictures, as the ellipsis may only change the
  // end of the line. The last 12 are where the dots are looked for.
  const TRect head{r.Left, r.Top, r.Left + 20, r.Bottom};
  const TRect tail{r.Right - 12, r.Top, r.Right, r.Bottom};
  int headDifferences = 0, tailDifferences = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      const bool differs = plain.At(x, y) != ellipsis.At(x, y);
      if (differs && head.Contains({x, y})) ++headDifferences;
      if (differs && tail.Contains({x, y})) ++tailDifferences;
    }
  EXPECT_EQ(headDifferences, 0);
  EXPECT_GT(tailDifferences, 0) << "the dots replace the last letters";

  TRect hintRect;
  // Starts as true so that the check for false proves that NeedShowHint sets it.
  bool multiLine = true;
  String hint;
  const TPoint inside{r.Left + 5, (r.Top + r.Bottom) / 2};
  EXPECT_TRUE(info->NeedShowHint(ellipsis.Canvas, inside, hintRect, multiLine, hint, TRect{}));
  EXPECT_EQ(hint, text);
  EXPECT_FALSE(multiLine);
  // Two letters fit into the same rectangle, so the same point now gives no hint.
  picture.SetText(u"ab");
  EXPECT_FALSE(info->NeedShowHint(ellipsis.Canvas, inside, hintRect, multiLine, hint, TRect{}));
}

TEST_F(TextEditViewInfoTest, TheAutomaticHeightDoesNotDependOnTheText) {
  auto* form = NewObject<TForm>(nullptr);
  form->SetBounds(100, 100, 400, 200);
  auto* edit = NewObject<TkxTextEdit>(form);
  EXPECT_EQ(edit->GetWidth(), 121);
  EXPECT_EQ(edit->GetHeight(), 21) << "a new editor keeps its size until it has a window";
  edit->SetParent(form);
  // The height of 40 is deliberately not the automatic one, so the editor has to correct it.
  edit->SetBounds(10, 10, 120, 40);
  form->Show();
  Pump();
  const int expected = kxFontTextHeight(edit->GetStyle()->GetVisibleFont()) + 8;
  // No text, one letter, and a text of over 400 characters that cannot fit into a width of 120.
  for (const String& text : {String(), String(u"x"), String(u"a rather long text ") + String(400, u'w')}) {
    edit->SetText(text);
    // Asking for 40 again makes each round work out the height anew; otherwise the result of the
    // round before could pass unnoticed.
    edit->SetBounds(10, 10, 120, 40);
    Pump();
    EXPECT_EQ(edit->GetHeight(), expected) << text.size();
  }
  // The form was created without an owner, so the test has to free it.
  form->Free();
}

} // namespace
