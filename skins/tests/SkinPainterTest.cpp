/*
 * Tests a painter that takes its look from a skin resource: when the skin is loaded, which colours
 * and sizes it answers, and which pixels it draws. The fixture gives each test one painter bound
 * to the test skin and one without a skin. Expected results mostly come by a second route: the
 * fields of the painter's information object, the same element drawn directly, or an Office 11
 * painter. Many tests change that information object first and then ask the painter, which answers
 * from the object's present state. Drawing is checked on small bitmaps, by single pixels at
 * worked-out positions, by whole-bitmap comparison, and once against a stored reference image.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/kxGraphics.h"
#include "platform/framework/Streams.h"
#include "skins/qxSkinsLookAndFeelPainter.h"
#include "skins/tests/SkinPainterTestSkin.h"
#include "testing/ReferenceImage.h"

using namespace skin_painter_test;
using kx::graphics_test::CanvasBitmap;

namespace skin_painter_tests {

// Deleter that lets a unique_ptr own a framework object: these are released through TObject::Free,
// not with a plain delete.
struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
using PainterPtr = std::unique_ptr<TqxSkinLookAndFeelPainter, FreeObject>;

// Creates a painter for the skin resource AName in the running executable, which is the module
// GetModuleHandleW(nullptr) stands for. An empty name gives a painter without a skin. A name that
// matches no resource is not noticed here but raises when the skin is first needed.
PainterPtr new_painter(const String& AName) {
  return PainterPtr(NewObject<TqxSkinLookAndFeelPainter>(AName, GetModuleHandleW(nullptr)));
}

// A skin painter whose pressed captions move, as a descendant's may.
class ShiftingPainter : public TqxSkinLookAndFeelPainter {
  KX_CLASS(ShiftingPainter, TqxSkinLookAndFeelPainter)
  using TqxSkinLookAndFeelPainter::TqxSkinLookAndFeelPainter;
  // Two pixels both right and down: the caption test expects {3, 2, 57, 19} to become {5, 4, 59,
  // 21} when pressed.
  int ButtonTextShift() override { return 2; }
};
KX_CLASS_INFO(ShiftingPainter) {}

// A skin painter that notes where its headers' content goes, as a descendant drawing its own would.
class ContentNotingPainter : public TqxSkinLookAndFeelPainter {
  KX_CLASS(ContentNotingPainter, TqxSkinLookAndFeelPainter)
  using TqxSkinLookAndFeelPainter::TqxSkinLookAndFeelPainter;
  // One entry is appended for each content call, in drawing order, and nothing clears the list, so
  // a test that draws twice finds the second call at index 1.
  std::vector<std::pair<TRect, TRect>> Contents; // the content bounds and the text area

protected:
  void DrawHeaderContent(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                         TkxButtonState AState, TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                         bool AMultiLine, bool AShowEndEllipsis, const String& AText, TFont* AFont,
                         TColor ATextColor, TColor ABkColor,
                         const TkxDrawBackgroundEvent& AOnDrawBackground) override {
    // Notes the rectangles before passing everything on unchanged. The inherited drawing must
    // still run, since a test compares this painter's pixels with those of an ordinary one.
    Contents.push_back({ABounds, ATextAreaBounds});
    inherited::DrawHeaderContent(ACanvas, ABounds, ATextAreaBounds, AState, AAlignmentHorz, AAlignmentVert,
                                 AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor,
                                 AOnDrawBackground);
  }
};
KX_CLASS_INFO(ContentNotingPainter) {}

// Member order matters here: the two unit scopes are constructed before the painters and, as
// members are destroyed in reverse, outlive them.
class SkinPainterTest : public ::testing::Test {
protected:
  // Runs after the fixture's members are constructed, so both painters already exist when the test
  // skin is registered. That works because a painter looks for its resource on first use and not
  // in its constructor.
  void SetUp() override { register_test_skin(); }
  TqxUnitsScope Units{skins_test::units()};
  TqxUnitsScope Painters{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  PainterPtr Skinned = new_painter(kTestSkin);
  PainterPtr Bare = new_painter(u"");
  // Calling this makes the skinned painter load its skin if it has not yet done so. A test about
  // the state before loading must therefore not touch it early. The reference is to the painter's
  // own object, so what a test writes through it changes later answers and drawing.
  TqxSkinLookAndFeelPainterInfo& Info() { return *Skinned->SkinInfo(); }
};

// Compares the flat pixel lists for exact equality, without tolerance. The lists carry no width or
// height, so callers give both bitmaps the same dimensions.
bool same_pixels(CanvasBitmap& A, CanvasBitmap& B) {
  std::vector<DWORD> a, b;
  A.Pixels(a);
  B.Pixels(b);
  return a == b;
}

TEST_F(SkinPainterTest, WithoutAResourceNameThereIsNoSkin) {
  EXPECT_EQ(Bare->SkinDetails(), nullptr);
  TObject* details = nullptr;
  EXPECT_FALSE(Bare->GetPainterDetails(details));
  TObject* data = nullptr;
  // Unlike the details, the information object exists even without a skin, so this call succeeds
  // while the one for the details reports false. What is missing is the skin inside the object.
  EXPECT_TRUE(Bare->GetPainterData(data));
  EXPECT_EQ(data, Bare->SkinInfo());
  EXPECT_EQ(Bare->SkinInfo()->GetSkin(), nullptr);
  EXPECT_TRUE(Bare->SkinInfo()->InheritsFrom(TqxSkinLookAndFeelPainterInfo::StaticClass()));
  EXPECT_EQ(Bare->LookAndFeelStyle(), lfsSkin);
}

TEST_F(SkinPainterTest, ReadsItsDetailsAloneAndTheSkinOnFirstUse) {
  TqxSkinDetails* details = Skinned->SkinDetails();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->GetDisplayName(), u"Painter test");
  // A second request returns the same object, so the details are kept after the first read and not
  // read again.
  EXPECT_EQ(Skinned->SkinDetails(), details);
  TObject* data = nullptr;
  // Asking for the data brings in the whole skin. From here on the pointer in details must not be
  // followed, because the object it named has been replaced by the skin's own.
  ASSERT_TRUE(Skinned->GetPainterData(data));
  TqxSkin* skin = Skinned->SkinInfo()->GetSkin();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->GetName(), kTestSkin);
  EXPECT_EQ(Skinned->LookAndFeelName(), kTestSkin);
  // The details now come from the loaded skin, the separate ones are gone.
  EXPECT_EQ(Skinned->SkinDetails(), skin->GetDetails());
  TObject* held = nullptr;
  ASSERT_TRUE(Skinned->GetPainterDetails(held));
  EXPECT_EQ(held, skin->GetDetails());
  EXPECT_EQ(Skinned->SkinInfo(), data);
}

TEST_F(SkinPainterTest, AMissingResourceRaisesOnFirstUseNotOnCreation) {
  PainterPtr painter = new_painter(u"NOPE");
  // Runs one use of the painter and requires the not-found exception with its exact text.
  // ADD_FAILURE reports without leaving the test, so the second use is still tried when the first
  // one did not raise.
  auto expect_not_found = [](auto AUse) {
    try {
      AUse();
      ADD_FAILURE() << "no exception";
    } catch (const EResNotFound& E) {
      EXPECT_EQ(E.Message(), u"Resource NOPE not found");
    }
  };
  expect_not_found([&] { painter->SkinDetails(); });
  CanvasBitmap bitmap(10, 10);
  // Drawing is a second way to the missing resource. The earlier failure must not have left the
  // painter looking as if it were loaded or had no skin: it has to raise again.
  expect_not_found([&] { painter->DrawButton(bitmap.Canvas, {0, 0, 10, 10}, u"", kxbsNormal); });
}

TEST_F(SkinPainterTest, ColoursComeFromTheSkinAndFallBackWhereItHasNone) {
  EXPECT_EQ(Skinned->DefaultContentColor(), Info().ContentColor->GetValue());
  EXPECT_EQ(Skinned->DefaultHeaderColor(), Info().Header->GetColor());
  EXPECT_EQ(Skinned->DefaultHeaderTextColor(), Info().Header->GetTextColor());
  EXPECT_EQ(Skinned->EditButtonTextColor(), Info().EditButtonElements[0]->GetTextColor());
  EXPECT_EQ(Skinned->GetContainerBorderColor(true), Info().ContainerHighlightBorderColor->GetValue());
  EXPECT_EQ(Skinned->DefaultDateNavigatorSeparator2Color(), clNone);
  EXPECT_EQ(Skinned->DefaultPreviewTextColor(), Skinned->DefaultHyperlinkTextColor());

  // The scheduler's twelve resource colours repeat in both directions.
  EXPECT_EQ(Skinned->DefaultSchedulerContentColor(13), Info().SchedulerResourceColors[1]->GetValue());
  // The index wraps as a true modulus: 13 gives 1, -1 gives 11 and -12 gives 0. The C++ remainder
  // alone would give -1 for -1 % 12, an index before the start of the array, so negative indices
  // need their own step.
  EXPECT_EQ(Skinned->DefaultSchedulerContentColor(-1), Info().SchedulerResourceColors[11]->GetValue());
  EXPECT_EQ(Skinned->DefaultSchedulerContentColor(-12), Info().SchedulerResourceColors[0]->GetValue());

  // clDefault is no colour for the operations that want one, and is passed on by the others.
  TkxOffice11LookAndFeelPainter office11;
  // The same painter is asked again after its information object changes, so these answers must be
  // read from the object at each call and not remembered from the checks above.
  Info().ContentColor->SetValue(clDefault);
  Info().SelectionColor->SetValue(clDefault);
  EXPECT_EQ(Skinned->DefaultContentColor(), office11.DefaultContentColor());
  // The selection colour is one of those handed on as clDefault, whereas the content colour above
  // is replaced by the Office 11 one.
  EXPECT_EQ(Skinned->DefaultSelectionColor(), clDefault);
  EXPECT_EQ(Skinned->DefaultSchedulerBackgroundColor(), clDefault);

  // Without a read-only or inactive colour an editor takes its normal background.
  Info().EditorBackgroundColors[esckReadOnly]->SetValue(clNone);
  // The read-only kind is unset with clNone and the inactive kind with clDefault, so that both
  // markers are seen to count as no colour.
  Info().EditorBackgroundColors[esckInactive]->SetValue(clDefault);
  Info().EditorBackgroundColors[esckDisabled]->SetValue(clNone);
  const TColor normal = Info().EditorBackgroundColors[esckNormal]->GetValue();
  EXPECT_EQ(Skinned->DefaultEditorBackgroundColorEx(esckReadOnly), normal);
  EXPECT_EQ(Skinned->DefaultEditorBackgroundColorEx(esckInactive), normal);
  // The disabled kind does not follow the other two: when unset it takes the Office 11 disabled
  // colour and not the skin's normal background.
  EXPECT_EQ(Skinned->DefaultEditorBackgroundColorEx(esckDisabled),
            office11.DefaultEditorBackgroundColorEx(esckDisabled));
}

// Without a skin every answer is the Office 11 painter's, apart from the fixed ones.
TEST_F(SkinPainterTest, WithoutASkinTheSizesAndColoursAreOffice11s) {
  TkxOffice11LookAndFeelPainter office11;
  EXPECT_EQ(Bare->DefaultContentColor(), office11.DefaultContentColor());
  EXPECT_EQ(Bare->DefaultHeaderColor(), office11.DefaultHeaderColor());
  EXPECT_EQ(Bare->CheckButtonSize(), office11.CheckButtonSize());
  EXPECT_EQ(Bare->EditButtonSize(), office11.EditButtonSize());
  EXPECT_EQ(Bare->ButtonBorderSize(), office11.ButtonBorderSize());
  EXPECT_EQ(Bare->ScrollBarMinimalThumbSize(true), office11.ScrollBarMinimalThumbSize(true));
  EXPECT_EQ(Bare->GroupBoxBorderSize(false, kxgpTop), office11.GroupBoxBorderSize(false, kxgpTop));
  EXPECT_EQ(Bare->DefaultSchedulerContentColor(-1), office11.DefaultSchedulerContentColor(-1));
  // Fixed answers that do not depend on a skin: a thick border is 2 wide and a 3D one 1. A
  // container without a border is again left to the Office 11 painter.
  EXPECT_EQ(Bare->GetContainerBorderWidth(cbsThick), 2);
  EXPECT_EQ(Bare->GetContainerBorderWidth(cbs3D), 1);
  EXPECT_EQ(Bare->GetContainerBorderWidth(cbsNone), office11.GetContainerBorderWidth(cbsNone));
  EXPECT_EQ(Bare->DropDownListBoxBordersSize(), 2);
  EXPECT_FALSE(Bare->HeaderDrawCellsFirst());
  EXPECT_TRUE(Bare->IndicatorDrawItemsFirst());

  // The counterpart with a skin: the sizes are now the test skin's own. The drawing tests rely on
  // them, for the check and radio images and for the group box margins of 2, 3, 4 and 5.
  EXPECT_EQ(Skinned->ButtonBorderSize(), 0);
  EXPECT_EQ(Skinned->CheckButtonSize(), TSize(13, 13));
  EXPECT_EQ(Skinned->RadioButtonSize(), TSize(12, 12));
  EXPECT_EQ(Skinned->GroupBoxBorderSize(false, kxgpTop), TRect(2, 3, 4, 5));
  EXPECT_EQ(Skinned->GroupBoxCaptionTailSize(kxgpTop), 2);
}

TEST_F(SkinPainterTest, WithoutAButtonElementAButtonIsOffice11sPushButton) {
  TkxOffice11LookAndFeelPainter office11;
  for (TkxButtonState state : {kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled}) {
    CanvasBitmap skinned(60, 24), expected(60, 24);
    // The two calls differ in their last argument, true here and false for the Office 11 painter,
    // and the pixels must still be identical in each of the four states.
    Bare->DrawButton(skinned.Canvas, {2, 2, 58, 22}, u"&Start", state, true, clDefault, clDefault, false,
                     true);
    office11.DrawButton(expected.Canvas, {2, 2, 58, 22}, u"&Start", state, true, clDefault, clDefault, false,
                        false);
    EXPECT_TRUE(same_pixels(skinned, expected)) << int(state);
  }
}

// The caption's rectangle: an odd height loses its last row, one below 18 gains a row on top; a
// pressed caption moves by the text shift.
TEST_F(SkinPainterTest, AButtonsCaptionSitsInItsAdjustedTextArea) {
  PainterPtr shifting(NewObject<ShiftingPainter>(String(kTestSkin), GetModuleHandleW(nullptr)));
  struct Case {
    int Height;
    TkxButtonState State;
    // Where the caption is expected. With offsets of 3, a height of 22 leaves rows 3 to 19, 16
    // rows, fewer than 18, so the top moves up to 2. A height of 23 leaves 17 rows, which is odd:
    // the last is dropped, and the remaining 16 gain the row on top, giving the same rectangle. A
    // height of 24 leaves 18 rows and stays as it is. A height of 25 leaves 19, cut to 18.
    TRect Text;
  };
  // The button's content offsets are 3 on each side: a 22-high button has a 16-high text area.
  for (const Case& c : {Case{22, kxbsNormal, {3, 2, 57, 19}}, Case{23, kxbsHot, {3, 2, 57, 19}},
                        Case{24, kxbsNormal, {3, 3, 57, 21}}, Case{25, kxbsDisabled, {3, 3, 57, 21}},
                        Case{22, kxbsPressed, {5, 4, 59, 21}}}) {
    SCOPED_TRACE(c.Height);
    CanvasBitmap drawn(64, 30), expected(64, 30);
    shifting->DrawButton(drawn.Canvas, {0, 0, 60, c.Height}, u"Go", c.State);
    TqxSkinElement* button = shifting->SkinInfo()->ButtonElements;
    // The expected picture is put together by hand in the painter's order, element first and
    // caption over it, so a difference points to the state mapping, the colour or the text
    // rectangle.
    button->Draw(expected.Canvas->GetHandle(), {0, 0, 60, c.Height}, 0,
                 c.State == kxbsPressed    ? esPressed
                 : c.State == kxbsHot      ? esHot
                 : c.State == kxbsDisabled ? esDisabled
                                           : esNormal);
    // A disabled caption takes its colour from the skin's separate disabled-button colour, while
    // the other states use the text colour of the button element.
    expected.Canvas->GetFont()->SetColor(
        c.State == kxbsDisabled ? shifting->SkinInfo()->ButtonDisabled->GetValue() : button->GetTextColor());
    // With a clear brush the text is drawn without filling its background, which would otherwise
    // cover the element beneath.
    expected.Canvas->GetBrush()->SetStyle(bsClear);
    expected.Canvas->DrawTexT(u"Go", c.Text, kxAlignHCenter | kxAlignVCenter | kxShowPrefix | kxSingleLine,
                              c.State != kxbsDisabled);
    EXPECT_TRUE(same_pixels(drawn, expected));
  }
}

TEST_F(SkinPainterTest, ScrollBarPageAreasShowOnlyWhenHotOrPressed) {
  // The first index is the direction and matches the boolean passed to DrawScrollBarPart: 0 goes
  // with false here, 1 with true for the thumb below.
  const TColor page = Info().ScrollBar_Elements[0][sbpPageUp]->GetElement()->GetColor();
  for (TkxScrollBarPart part : {sbpPageUp, sbpPageDown}) {
    CanvasBitmap bitmap(20, 20);
    Skinned->DrawScrollBarPart(bitmap.Canvas, false, {0, 0, 20, 20}, part, kxbsNormal);
    // In the normal state nothing is painted, so the bitmap keeps its white. The same bitmap is
    // then reused for the hot state, which is why the normal check has to come first.
    EXPECT_EQ(bitmap.At(10, 10), ColorToRGB(clWhite));
    Skinned->DrawScrollBarPart(bitmap.Canvas, false, {0, 0, 20, 20}, part, kxbsHot);
    EXPECT_EQ(bitmap.At(10, 10), ColorToRGB(page));
  }
  CanvasBitmap thumb(20, 20);
  Skinned->DrawScrollBarPart(thumb.Canvas, true, {0, 0, 20, 20}, sbpThumbnail, kxbsNormal);
  // The thumb, unlike the page areas, is painted in the normal state too.
  EXPECT_EQ(thumb.At(10, 10),
            ColorToRGB(Info().ScrollBar_Elements[1][sbpThumbnail]->GetElement()->GetColor()));
}

TEST_F(SkinPainterTest, CheckAndRadioButtonsDrawTheirImages) {
  for (TkxCheckBoxState state : {cbsUnchecked, cbsChecked, cbsGrayed}) {
    CanvasBitmap bitmap(13, 13);
    Skinned->DrawCheckButton(bitmap.Canvas, {0, 0, 13, 13}, kxbsNormal, state);
    // The state's numeric value indexes the image colours, so kCheckImages has to keep the order
    // of the enumeration. The rectangle is exactly the 13 x 13 image size, which puts (6, 6) at
    // its centre.
    EXPECT_EQ(bitmap.At(6, 6), ColorToRGB(kCheckImages[std::size_t(state)])) << int(state);
  }
  for (bool checked : {false, true}) {
    CanvasBitmap bitmap(16, 16);
    // The radio image is 12 x 12, so at (2, 2) it covers columns and rows 2 to 13. Point (8, 8) is
    // well inside it, (2, 2) is its clear corner, and (1, 1) lies just outside, where the fill
    // must not reach.
    Skinned->DrawRadioButton(bitmap.Canvas, 2, 2, kxbsNormal, checked, false, clRed);
    EXPECT_EQ(bitmap.At(8, 8), ColorToRGB(kRadioImages[checked]));
    EXPECT_EQ(bitmap.At(2, 2), ColorToRGB(clRed)) << "filled first, showing at the clear corner";
    EXPECT_EQ(bitmap.At(1, 1), ColorToRGB(clWhite));
  }
  CanvasBitmap unfilled(16, 16);
  // With clDefault as the background there is no fill at all, and the clear corner lets the white
  // bitmap through.
  Skinned->DrawRadioButton(unfilled.Canvas, 2, 2, kxbsNormal, false, false, clDefault);
  EXPECT_EQ(unfilled.At(2, 2), ColorToRGB(clWhite));
}

// The test skin's editor buttons merge their borders: the button grows a pixel up, down and
// outward, so inside its rectangle only its inner border shows.
TEST_F(SkinPainterTest, EditorButtonsMergeTheirBordersAndDrawTheirGlyphs) {
  TqxSkinElement* button = Info().EditButtonElements[0];
  const COLORREF fill = ColorToRGB(button->GetColor()),
                 border = ColorToRGB(button->GetBorders()->GetLeft()->GetColor());
  // The positions below hold only for merged borders, so the test stops here if the skin says
  // otherwise.
  ASSERT_TRUE(Info().EditButtonMergeBorders);
  CanvasBitmap right(30, 30), left(30, 30);
  // The rectangle {10, 5, 27, 25} grows to {10, 4, 28, 26} for a right-side button and to {9, 4,
  // 27, 26} for a left-side one, while drawing stays clipped to the original. The right button
  // thus shows its left border at column 10 and loses the other at column 27. The left button
  // shows its right border at column 26 and loses the one at column 9.
  Skinned->DrawEditorButton(right.Canvas, {10, 5, 27, 25}, kxbkComboBtn, kxbsNormal, kxbpRight);
  Skinned->DrawEditorButton(left.Canvas, {10, 5, 27, 25}, kxbkComboBtn, kxbsNormal, kxbpLeft);
  EXPECT_EQ(right.At(10, 5), border);
  EXPECT_EQ(right.At(26, 5), fill);
  EXPECT_EQ(right.At(15, 5), fill);
  EXPECT_EQ(right.At(15, 24), fill);
  EXPECT_EQ(right.At(27, 15), ColorToRGB(clWhite)) << "clipped to its rectangle";
  EXPECT_EQ(right.At(15, 4), ColorToRGB(clWhite));
  EXPECT_EQ(left.At(10, 5), fill);
  EXPECT_EQ(left.At(26, 5), border);
  // The glyph covers the content, whose outer edge moved out to one pixel inside the button.
  TqxSkinElement* glyph = Info().EditButtonGlyphs[kxbkComboBtn];
  // On the right button the columns run border 10, fill 11, glyph 12 to 26. On the left button
  // they are mirrored: glyph 10 to 24, fill 25, border 26. In both the glyph is 15 wide and
  // reaches the outer end of the visible rectangle.
  const COLORREF glyph_edge = ColorToRGB(glyph->GetBorders()->GetLeft()->GetColor()),
                 glyph_fill = ColorToRGB(glyph->GetColor());
  EXPECT_EQ(right.At(26, 15), glyph_edge);
  EXPECT_EQ(right.At(25, 15), glyph_fill);
  EXPECT_EQ(right.At(11, 15), fill);
  EXPECT_EQ(right.At(12, 15), glyph_edge);
  EXPECT_EQ(left.At(10, 15), glyph_edge);
  EXPECT_EQ(left.At(24, 15), glyph_edge);
  EXPECT_EQ(left.At(25, 15), fill);

  // The close button has an element of its own.
  CanvasBitmap close(20, 20);
  Skinned->DrawEditorButton(close.Canvas, {0, 0, 20, 20}, kxbkCloseBtn, kxbsNormal, kxbpRight);
  // Element 1 answers for the close button, where the combo button used element 0.
  EXPECT_EQ(close.At(10, 3), ColorToRGB(Info().EditButtonElements[1]->GetColor()));

  // A spin button's glyph fills the content rectangle.
  CanvasBitmap spin(20, 20);
  Skinned->DrawEditorButton(spin.Canvas, {0, 0, 17, 20}, kxbkSpinUpBtn, kxbsNormal, kxbpRight);
  EXPECT_EQ(spin.At(8, 10), ColorToRGB(kSpinGlyph));
}

// Three dots in the button's text colour, one pixel under twelve pixels of content, else two,
// centred with the corner rounded down to even.
TEST_F(SkinPainterTest, TheEllipsisButtonDrawsThreeDots) {
  TqxSkinElement* button = Info().EditButtonElements[0];
  // Maps each colour to a character so that the whole bitmap can be compared as text. This needs
  // the fill, text and border colours of the test skin to differ, since equal ones would share a
  // single entry.
  const std::map<COLORREF, char> legend = {{ColorToRGB(button->GetColor()), '.'},
                                           {ColorToRGB(button->GetTextColor()), '#'},
                                           {ColorToRGB(button->GetBorders()->GetLeft()->GetColor()), '|'}};
  CanvasBitmap narrow(13, 8), wide(18, 8);
  // A merged right-side button: the content runs from 2 to the right edge and from row 1 to 7.
  Skinned->DrawEditorButton(narrow.Canvas, {0, 0, 13, 8}, kxbkEllipsisBtn, kxbsNormal, kxbpRight);
  Skinned->DrawEditorButton(wide.Canvas, {0, 0, 18, 8}, kxbkEllipsisBtn, kxbsNormal, kxbpRight);
  // The content is 11 wide and 6 high, so the dots are 1 pixel. With gaps of 2 the row of dots is
  // 7 wide: it starts at 2 + (11 - 7) / 2 = 4, already even. Vertically 1 + (6 - 1) / 2 gives 3,
  // which is rounded down to 2.
  EXPECT_EQ(narrow.Art(legend), "|............\n"
                                "|............\n"
                                "|...#..#..#..\n"
                                "|............\n"
                                "|............\n"
                                "|............\n"
                                "|............\n"
                                "|............\n");
  // The content is 16 wide, so the dots are 2 pixels and the row of dots is 10 wide. It would
  // start at 2 + (16 - 10) / 2 = 5, rounded down to 4, and at row 1 + (6 - 2) / 2 = 3, rounded
  // down to 2.
  EXPECT_EQ(wide.Art(legend), "|.................\n"
                              "|.................\n"
                              "|...##..##..##....\n"
                              "|...##..##..##....\n"
                              "|.................\n"
                              "|.................\n"
                              "|.................\n"
                              "|.................\n");
}

// The client first, then the frame around it; only the asked borders take room.
TEST_F(SkinPainterTest, AGroupBoxDrawsItsClientThenItsFrame) {
  TqxSkinElement* frame = Info().GroupBoxElements[kxgpTop];
  // Each element shows where it starts by its own border colour.
  const COLORREF client = ColorToRGB(Info().GroupBoxClient->GetBorders()->GetLeft()->GetColor()),
                 fill = ColorToRGB(frame->GetColor()),
                 edge = ColorToRGB(frame->GetBorders()->GetLeft()->GetColor());
  CanvasBitmap all(40, 40), some(40, 40);
  // Adding the one-pixel border to the offsets gives margins of 3, 4, 5 and 6, so the client is
  // {3, 4, 35, 34}. The checks take the last pixel on one side of each edge and the first on the
  // other, such as columns 34 and 35 on the right.
  Skinned->DrawGroupBoxContent(all.Canvas, {0, 0, 40, 40}, kxgpTop, kxBordersAll);
  Skinned->DrawGroupBoxContent(some.Canvas, {0, 0, 40, 40}, kxgpTop, {bTop});
  // Outer margins: offsets (2, 3, 4, 5) and a one-pixel border.
  EXPECT_EQ(all.At(0, 20), edge);
  EXPECT_EQ(all.At(1, 20), fill);
  EXPECT_EQ(all.At(2, 20), fill);
  EXPECT_EQ(all.At(3, 20), client);
  EXPECT_EQ(all.At(20, 3), fill);
  EXPECT_EQ(all.At(20, 4), client);
  EXPECT_EQ(all.At(34, 20), client);
  EXPECT_EQ(all.At(35, 20), fill);
  EXPECT_EQ(all.At(20, 33), client);
  EXPECT_EQ(all.At(20, 34), fill);
  EXPECT_EQ(all.At(20, 20), ColorToRGB(Info().GroupBoxClient->GetColor()));
  // With the top border alone the client runs to the left, right and bottom edges of the
  // rectangle, and only the four rows at the top still belong to the frame.
  EXPECT_EQ(some.At(0, 20), client);
  EXPECT_EQ(some.At(39, 20), client);
  EXPECT_EQ(some.At(20, 39), client);
  EXPECT_EQ(some.At(20, 3), fill);
  // The rectangle has no width, so nothing may be painted, not even the column it starts on.
  CanvasBitmap empty(10, 10);
  Skinned->DrawGroupBoxContent(empty.Canvas, {5, 5, 5, 9}, kxgpTop, kxBordersAll);
  EXPECT_EQ(empty.At(5, 6), ColorToRGB(clWhite));
}

TEST_F(SkinPainterTest, AGroupBoxCaptionPadsItsText) {
  TqxSkinElement* caption = Info().GroupBoxCaptionElements[kxgpTop];
  CanvasBitmap bitmap(40, 12);
  // A padding of 2 (the test skin's) either side of the text, within the caption.
  Skinned->DrawGroupBoxCaption(bitmap.Canvas, {0, 0, 40, 12}, {1, 0, 20, 9}, kxgpTop);
  // The text {1, 0, 20, 9} is widened by 2 to columns -1 to 22 and cut to the caption, so columns
  // 0 to 21 of rows 0 to 8 show the plain caption colour, over the element's border too. Row 10 is
  // below that area and column 22 beside it, so the element's borders appear there.
  EXPECT_EQ(bitmap.At(0, 10), ColorToRGB(caption->GetBorders()->GetLeft()->GetColor()));
  EXPECT_EQ(bitmap.At(0, 5), ColorToRGB(caption->GetColor())) << "padding clipped to the caption";
  EXPECT_EQ(bitmap.At(21, 0), ColorToRGB(caption->GetColor()));
  EXPECT_EQ(bitmap.At(22, 0), ColorToRGB(caption->GetBorders()->GetTop()->GetColor()));
}

// Adjacent headers share an edge: where a border is absent the element reaches a pixel beyond.
TEST_F(SkinPainterTest, AHeaderGrowsUnderTheBordersItLacks) {
  TqxSkinElement* header = Info().Header;
  const COLORREF fill = ColorToRGB(header->GetColor()),
                 edge = ColorToRGB(header->GetBorders()->GetLeft()->GetColor());
  CanvasBitmap bitmap(30, 20);
  // The left border is not asked for, so the element starts at column 4 instead of 5 and its left
  // edge falls outside the clipped header. Column 5 then shows fill, while column 24 and row 5
  // show the borders that were asked for.
  Skinned->DrawHeader(bitmap.Canvas, {5, 5, 25, 15}, {6, 6, 24, 14}, {nLeft}, {bTop, bRight, bBottom},
                      kxbsNormal, taLeftJustify, vaCenter, false, false, u"", nullptr, clBlack, clDefault);
  EXPECT_EQ(bitmap.At(5, 10), fill);
  EXPECT_EQ(bitmap.At(24, 10), edge);
  EXPECT_EQ(bitmap.At(10, 5), edge);
  EXPECT_EQ(bitmap.At(4, 10), ColorToRGB(clWhite));
  // A header leaves the sides where it has a neighbour to that neighbour, so one with neighbours
  // left and above keeps its right and bottom borders.
  EXPECT_EQ(Skinned->HeaderBorders({nLeft, nTop}), (TkxBorders{bRight, bBottom}));
}

// A header's and a gallery group's text go through the header content, which a descendant may
// draw its own way: a header's lies in its bounds less its borders, and is only the text.
TEST_F(SkinPainterTest, HeadersDrawTheirTextAsTheirContent) {
  std::unique_ptr<ContentNotingPainter, FreeObject> noting(
      NewObject<ContentNotingPainter>(String(kTestSkin), GetModuleHandleW(nullptr)));
  // Checked before anything is drawn, because the second half of the test depends on the skin
  // having a gallery group element.
  ASSERT_NE(noting->SkinInfo()->GalleryGroup, nullptr);
  CanvasBitmap noted(40, 20), plain(40, 20);
  for (auto [painter, bitmap] :
       {std::pair<TqxSkinLookAndFeelPainter*, CanvasBitmap*>{noting.get(), &noted}, {Skinned.get(), &plain}})
    painter->DrawHeader(bitmap->Canvas, {5, 5, 35, 15}, {7, 6, 33, 14}, {}, {bTop, bRight, bBottom},
                        kxbsNormal, taLeftJustify, vaCenter, false, false, u"Hd", nullptr, clBlack, clYellow);
  const int border = noting->HeaderBorderSize();
  ASSERT_GT(border, 0);
  ASSERT_EQ(noting->Contents.size(), 1u);
  // The left border was not asked for, so the left side stays at 5. The top moves in by the border
  // size, and so do the right and the bottom.
  EXPECT_EQ(noting->Contents[0].first, TRect(5, 5 + border, 35 - border, 15 - border));
  EXPECT_EQ(noting->Contents[0].second, TRect(7, 6, 33, 14));
  EXPECT_TRUE(same_pixels(noted, plain));
  // Counts pixels in the two colours passed for the header. Some must have the text colour, which
  // proves that the caption was drawn, and none the background colour, which would mean a fill
  // over the element.
  int text = 0, background = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      text += noted.At(x, y) == ColorToRGB(clBlack);
      background += noted.At(x, y) == ColorToRGB(clYellow);
    }
  EXPECT_GT(text, 0);
  EXPECT_EQ(background, 0) << "the element is the background";

  CanvasBitmap gallery(40, 20);
  noting->DrawGalleryGroupHeader(gallery.Canvas, {0, 0, 40, 20}, {2, 2, 38, 18}, u"Group", nullptr, clBlack);
  ASSERT_EQ(noting->Contents.size(), 2u);
  // A gallery group header gives up nothing for borders: its content bounds are the whole
  // rectangle passed in.
  EXPECT_EQ(noting->Contents[1].first, TRect(0, 0, 40, 20));
  EXPECT_EQ(noting->Contents[1].second, TRect(2, 2, 38, 18));
}

// The last header of a skin that has only the special header shows that element, with no other fill over it.
TEST_F(SkinPainterTest, TheLastHeaderShowsTheSpecialElementWhenTheSkinHasNoPlainOne) {
  // Clearing the plain header's pointer makes this a skin that has the special header alone. The
  // painter has to choose that element without going through the null one.
  Info().Header = nullptr;
  const COLORREF special = ColorToRGB(Info().HeaderSpecial->GetColor());
  CanvasBitmap bitmap(30, 20);
  Skinned->DrawHeader(bitmap.Canvas, {5, 5, 25, 15}, {6, 6, 24, 14}, {}, kxBordersAll, kxbsNormal, taLeftJustify,
                      vaCenter, false, false, u"", nullptr, clBlack, clDefault, nullptr, true);
  EXPECT_EQ(bitmap.At(15, 10), special);
}

// The footer cell's element is the whole background: its text is drawn on it, nothing over it.
TEST_F(SkinPainterTest, AFooterCellShowsItsElementUnderItsText) {
  CanvasBitmap drawn(40, 20), expected(40, 20);
  // Yellow is passed as the background and the text is empty, so any fill of the painter's own
  // would make the result differ from the element drawn alone.
  Skinned->DrawFooterCell(drawn.Canvas, {0, 0, 40, 20}, taLeftJustify, vaCenter, false, u"", nullptr, clBlack,
                          clYellow);
  Info().FooterCell->Draw(expected.Canvas->GetHandle(), {0, 0, 40, 20}, 0, esNormal);
  EXPECT_TRUE(same_pixels(drawn, expected));
  // Without the element the cell keeps the Office 11 face (its borders take the grid lines' colour).
  CanvasBitmap bare(40, 20), office(40, 20);
  Bare->DrawFooterCell(bare.Canvas, {0, 0, 40, 20}, taLeftJustify, vaCenter, false, u"", nullptr, clBlack,
                       clYellow);
  TkxOffice11LookAndFeelPainter().DrawFooterCell(office.Canvas, {0, 0, 40, 20}, taLeftJustify, vaCenter, false,
                                                  u"", nullptr, clBlack, clYellow);
  // Compared at the centre alone, because the borders may differ between the two painters.
  EXPECT_EQ(bare.At(20, 10), office.At(20, 10));
  // Guards the comparison above: two bitmaps on which nothing was drawn would agree as well.
  EXPECT_NE(bare.At(20, 10), ColorToRGB(clWhite));
}

// What the test skin's elements look like on the controls' operations, each in every state.
TEST_F(SkinPainterTest, PaintsTheTestSkinsControls) {
  // Five columns, one for each state, and seven rows of controls. The cells are 40 x 20, set 44
  // and 24 apart with a margin of 2, which makes a sheet of 224 x 172. A change to this layout
  // changes the picture and so calls for a new reference image.
  CanvasBitmap sheet(5 * 44 + 4, 7 * 24 + 4, clWhite);
  TkxCanvas* c = sheet.Canvas;
  const TkxButtonState states[] = {kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled, kxbsDefault};
  for (int i = 0; i < 5; ++i) {
    auto cell = [&](int ARow) { return Bounds(2 + i * 44, 2 + ARow * 24, 40, 20); };
    const TkxButtonState s = states[i];
    Skinned->DrawButton(c, cell(0), u"&Go", s);
    TRect r = cell(1);
    // The check state runs through 0, 1, 2, 0, 1 over the columns and the radio button alternates,
    // so not every combination of check and button state is on the sheet.
    Skinned->DrawCheckButton(c, Bounds(r.Left, r.Top, 13, 13), s, TkxCheckBoxState(i % 3));
    Skinned->DrawRadioButton(c, r.Left + 20, r.Top, s, i % 2 == 1, false, clDefault);
    r = cell(2);
    Skinned->DrawEditorButton(c, {r.Left, r.Top, r.Left + 17, r.Bottom}, kxbkComboBtn, s, kxbpLeft);
    Skinned->DrawEditorButton(c, {r.Left + 20, r.Top, r.Right, r.Bottom}, kxbkEllipsisBtn, s, kxbpRight);
    r = cell(3);
    // The background goes first and the four parts over it. In the normal column the page area
    // paints nothing, so the background remains visible there.
    Skinned->DrawScrollBarBackground(c, r, true);
    Skinned->DrawScrollBarPart(c, true, {r.Left, r.Top, r.Left + 12, r.Bottom}, sbpLineUp, s);
    Skinned->DrawScrollBarPart(c, true, {r.Left + 12, r.Top, r.Left + 20, r.Bottom}, sbpPageUp, s);
    Skinned->DrawScrollBarPart(c, true, {r.Left + 20, r.Top, r.Left + 28, r.Bottom}, sbpThumbnail, s);
    Skinned->DrawScrollBarPart(c, true, {r.Left + 28, r.Top, r.Right, r.Bottom}, sbpLineDown, s);
    r = cell(4);
    // The caption takes the top 6 rows of the cell and the content the 14 below, so the two meet
    // without overlapping.
    Skinned->DrawGroupBoxCaption(c, {r.Left, r.Top, r.Right, r.Top + 6},
                                 {r.Left + 5, r.Top + 1, r.Left + 20, r.Top + 5}, kxgpTop);
    Skinned->DrawGroupBoxContent(c, {r.Left, r.Top + 6, r.Right, r.Bottom}, kxgpTop, kxBordersAll);
    r = cell(5);
    Skinned->DrawHeader(c, r, r, {}, kxBordersAll, s, taCenter, vaCenter, false, false, u"H", nullptr,
                        clBlack, clDefault);
    r = cell(6);
    Skinned->DrawPanelContent(c, r, i % 2 == 0);
  }
  // The sheet is enlarged to twice its size before the comparison, so the stored reference has to
  // be 448 x 344.
  kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*sheet.Picture(), 2),
                                      "skin_painter_controls", kx::testing::kAntiAliasedText);
}

// A skin lacking an element draws the placeholder the information object puts in its place, never
// the Office 11 look.
TEST_F(SkinPainterTest, AMissingElementDrawsItsPlaceholder) {
  PainterPtr empty = new_painter(kEmptySkin);
  TqxSkinElement* placeholder = empty->SkinInfo()->ButtonElements;
  // Even a skin without elements must supply an object here, since the painter draws through this
  // pointer.
  ASSERT_NE(placeholder, nullptr);
  CanvasBitmap drawn(40, 24), expected(40, 24);
  empty->DrawButton(drawn.Canvas, {0, 0, 40, 24}, u"", kxbsNormal);
  placeholder->Draw(expected.Canvas->GetHandle(), {0, 0, 40, 24}, 0, esNormal);
  EXPECT_TRUE(same_pixels(drawn, expected));
  CanvasBitmap office(40, 24);
  // Without this check the test would also pass if the placeholder happened to look just like the
  // Office 11 button.
  TkxOffice11LookAndFeelPainter().DrawButton(office.Canvas, {0, 0, 40, 24}, u"", kxbsNormal);
  EXPECT_FALSE(same_pixels(drawn, office));
}

// The hands in the face's text colour: the hour hand of 03:00 points right and the minute and
// second hands up; at 10:10:30 the hour hand points to ten, the minute hand to two and the second
// hand down.
TEST_F(SkinPainterTest, TheClocksHandsShowTheTime) {
  TqxSkinElement* face = Info().ClockElements[0];
  const COLORREF hand = ColorToRGB(face->GetTextColor()), plain = ColorToRGB(face->GetColor());
  struct Case {
    double Time;
    // Points that have to lie on a hand, then points that have to show the bare face, in a bitmap
    // whose centre is (20, 20). For 03:00, (30, 20) is ten pixels to the right of the centre and
    // (20, 8) twelve above it.
    std::vector<TPoint> Hands, Face;
  };
  // Times are fractions of a day, so 03:00 is 3 / 24 = 0.125.
  const double hour = 1.0 / 24, minute = hour / 60, second = minute / 60;
  for (const Case& c : {Case{3 * hour, {{30, 20}, {20, 8}, {20, 5}}, {{8, 20}, {20, 34}, {10, 30}}},
                        Case{10 * hour + 10 * minute + 30 * second,
                             {{12, 15}, {30, 15}, {20, 32}},
                             {{20, 8}, {32, 28}, {8, 28}}}}) {
    SCOPED_TRACE(c.Time);
    CanvasBitmap bitmap(41, 41);
    Skinned->DrawClock(bitmap.Canvas, {0, 0, 41, 41}, c.Time, clWhite);
    for (const TPoint& p : c.Hands) EXPECT_EQ(bitmap.At(p.X, p.Y), hand) << p.X << "," << p.Y;
    for (const TPoint& p : c.Face) EXPECT_EQ(bitmap.At(p.X, p.Y), plain) << p.X << "," << p.Y;
  }
}

// A disabled navigator glyph is grey: each channel (2 alpha + blue + green + red) / 5.
TEST_F(SkinPainterTest, ADisabledNavigatorGlyphIsGrey) {
  const COLORREF fill = ColorToRGB(Info().NavigatorGlyphs->GetColor());
  // The fill is taken as opaque, hence alpha 255 counted twice. A pure red would give (510 + 255)
  // / 5 = 153, black 102 and white 255, so the grey never gets darker than 102.
  const BYTE grey = BYTE((2 * 255 + GetRValue(fill) + GetGValue(fill) + GetBValue(fill)) / 5);
  CanvasBitmap enabled(12, 12), disabled(12, 12);
  Skinned->DrawNavigatorButtonGlyph(enabled.Canvas, nullptr, 0, {0, 0, 12, 12}, true, false);
  Skinned->DrawNavigatorButtonGlyph(disabled.Canvas, nullptr, 0, {0, 0, 12, 12}, false, false);
  EXPECT_EQ(enabled.At(6, 6), fill);
  EXPECT_EQ(disabled.At(6, 6), RGB(grey, grey, grey));
}

// A colour property of another class is a fault of the skin, not a colour.
TEST_F(SkinPainterTest, ANodeTextColourOfAnotherClassIsAnInvalidCast) {
  TqxSkinElement* node = Info().BreadcrumbEditNodeButton;
  node->AddPropertyColor(u"TextColorSelected", clLime);
  // An integer under a colour's name. The property exists, so the painter cannot treat it as
  // absent and use its fallback.
  node->AddPropertyInteger(u"TextColorHot", 1);
  // The focused state is answered by the property for the selected text. Normal and pressed were
  // given no property and take the element's own text colour.
  EXPECT_EQ(Skinned->BreadcrumbEditNodeTextColor(qxbcbsFocused), clLime);
  EXPECT_EQ(Skinned->BreadcrumbEditNodeTextColor(qxbcbsNormal), node->GetTextColor());
  EXPECT_EQ(Skinned->BreadcrumbEditNodeTextColor(qxbcbsPressed), node->GetTextColor());
  try {
    Skinned->BreadcrumbEditNodeTextColor(qxbcbsHot);
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidCast& E) {
    EXPECT_EQ(E.Message(), u"Invalid class typecast");
  }
}

// The group's colour fills the opaque part of the element's second image, over its first.
TEST_F(SkinPainterTest, ASchedulerGroupFillsTheShapeOfItsSecondImage) {
  // clWindow and clNone both stand for a group without a colour of its own, so the second image's
  // shape is filled for red alone.
  for (TColor color : {TColor(clRed), TColor(clWindow), TColor(clNone)}) {
    CanvasBitmap bitmap(20, 10);
    Skinned->DrawSchedulerGroup(bitmap.Canvas, {0, 0, 20, 10}, color);
    const bool filled = color == clRed;
    // Column 4 lies where the second image is clear and keeps the first image's colour for every
    // group colour. Column 15 lies in its opaque part and is the one that changes.
    EXPECT_EQ(bitmap.At(4, 5), ColorToRGB(kGroupImage));
    EXPECT_EQ(bitmap.At(15, 5), ColorToRGB(filled ? clRed : kGroupImage));
  }
}

// The details come from the stream's head: a resource cut right after them still gives them,
// though the skin, whose element images follow, cannot be read from it.
TEST_F(SkinPainterTest, TheDetailsAloneReadNothingOfTheElements) {
  // Static because the registered entry points into these bytes: they must outlive the test and
  // must not be moved or resized afterwards. The check for empty keeps a repeated run from
  // registering the resource again.
  static std::vector<std::uint8_t> head;
  if (head.empty()) {
    TMemoryStream whole;
    TqxSkin* skin = new_test_skin();
    skin->SaveToStream(&whole);
    skin->Free();
    // Saving leaves the position at the end of the stream, so it is rewound before the details are
    // read from the start.
    whole.SetPosition(0);
    TqxSkinDetails* details = NewObject<TqxSkinDetails>();
    ASSERT_TRUE(details->LoadFromStream(&whole));
    details->Free();
    auto* bytes = static_cast<const std::uint8_t*>(whole.GetMemory());
    // The position after reading the details alone is their length in bytes, so the copy ends
    // exactly where they end.
    head.assign(bytes, bytes + whole.GetPosition());
    static kx::win::ResourceEntry entry{0, u"QXSKINS", 0, u"PAINTERTESTHEAD", head.data(), head.size()};
    kx::win::RegisterResources(&entry, 1);
  }
  // The name differs from the registered one in case only, which does not matter to a resource
  // lookup.
  PainterPtr painter = new_painter(u"PainterTestHead");
  ASSERT_NE(painter->SkinDetails(), nullptr);
  EXPECT_EQ(painter->SkinDetails()->GetDisplayName(), u"Painter test");
  EXPECT_ANY_THROW(painter->SkinInfo()) << "the elements are not there to be read";
}

// A turned expand button turns its element: the side drawn in its own colour moves with it.
TEST_F(SkinPainterTest, ATurnedExpandButtonTurnsItsElement) {
  TqxSkinElement* element = Info().GroupExpandButton;
  ASSERT_NE(element, nullptr);
  // Just one side is made red, so its place after drawing tells how the element was turned.
  element->GetBorders()->GetLeft()->SetColor(clRed);
  const COLORREF red = ColorToRGB(clRed);
  // Which edge of a 20 x 10 button shows the element's left side.
  const struct {
    TkxRotationAngle angle;
    // Counted from the button's own corner. The button is drawn at (2, 2), so the checks add 2 to
    // each coordinate.
    TPoint first, last; // the ends of the red edge
  } cases[] = {
      {ra0, {0, 1}, {0, 8}},
      {raPlus90, {1, 9}, {18, 9}},
      {raMinus90, {1, 0}, {18, 0}},
      {ra180, {19, 1}, {19, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.angle));
    CanvasBitmap bitmap(24, 14, clWhite);
    Skinned->DrawGroupBoxExpandButton(bitmap.Canvas, {2, 2, 22, 12}, kxbsNormal, true, c.angle);
    EXPECT_EQ(bitmap.At(2 + c.first.X, 2 + c.first.Y), red);
    EXPECT_EQ(bitmap.At(2 + c.last.X, 2 + c.last.Y), red);
    EXPECT_NE(bitmap.At(2 + 10, 2 + 5), red) << "the middle";
    EXPECT_EQ(bitmap.At(1, 7), ColorToRGB(clWhite)) << "nothing outside";
    EXPECT_EQ(bitmap.At(22, 7), ColorToRGB(clWhite));
    int reds = 0;
    for (int y = 2; y < 12; ++y)
      for (int x = 2; x < 22; ++x) reds += bitmap.At(x, y) == red;
    // An upright edge has equal X values and shows 10 - 2 = 8 red pixels, a lying one 20 - 2 = 18.
    // Counting over the whole button also shows that no other side turned red.
    EXPECT_EQ(reds, c.first.X == c.last.X ? 8 : 18) << "one whole side, less the corners of the others";
  }
}

// The button element has no image: a hot one draws its alternate attributes, a vertical
// gradient, inside its borders; a normal one its flat colour.
TEST_F(SkinPainterTest, AHotButtonDrawsItsAlternateAttributes) {
  CanvasBitmap hot(40, 40), normal(40, 40);
  Skinned->DrawButton(hot.Canvas, {0, 0, 40, 40}, u"", kxbsHot);
  Skinned->DrawButton(normal.Canvas, {0, 0, 40, 40}, u"", kxbsNormal);
  // Rows 1 and 38 are the first and last inside the one-pixel border of a button 40 high.
  const COLORREF top = hot.At(20, 1), bottom = hot.At(20, 38);
  EXPECT_NE(top, bottom);
  EXPECT_EQ(hot.At(5, 1), top) << "a row is one colour";
  const COLORREF begin = ColorToRGB(kHotButtonTop), end = ColorToRGB(kHotButtonBottom);
  // The rows inside the borders lie within a few rows' steps of the gradient's ends.
  for (int shift : {0, 8, 16}) {
    // Takes one channel at a time from the packed colour: shift 0 is red, 8 green and 16 blue.
    // Each may be off by 12, because the rows inside the border need not be the exact ends of the
    // gradient.
    const int b = (begin >> shift) & 0xFF, e = (end >> shift) & 0xFF;
    EXPECT_LE(std::abs(int((top >> shift) & 0xFF) - b), 12) << shift;
    EXPECT_LE(std::abs(int((bottom >> shift) & 0xFF) - e), 12) << shift;
  }
  EXPECT_EQ(hot.At(0, 20), ColorToRGB(Info().ButtonElements->GetBorders()->GetLeft()->GetColor()));
  // Equal first and last rows show that the normal state has no gradient.
  EXPECT_EQ(normal.At(20, 1), normal.At(20, 38));
  EXPECT_EQ(normal.At(20, 20), ColorToRGB(Info().ButtonElements->GetColor()));
}

namespace {
// Pairs a painter's answer with the skin field it must come from. Plain function pointers are
// enough because the lambdas in the table capture nothing. The name only labels a failure.
struct ColourRow {
  const char* Name;
  TColor (*Answer)(TqxSkinLookAndFeelPainter&);
  TColor (*Expected)(TqxSkinLookAndFeelPainterInfo&);
};

// Scales each channel separately and cuts off the fraction: 255 at 85 percent is 21675 / 100 =
// 216. ColorToRGB first turns a system colour into real channels, which cannot be scaled before
// that.
TColor scaled_color(TColor AColor, int APercent) {
  const COLORREF rgb = ColorToRGB(AColor);
  return TColor(
      RGB(GetRValue(rgb) * APercent / 100, GetGValue(rgb) * APercent / 100, GetBValue(rgb) * APercent / 100));
}

using P = TqxSkinLookAndFeelPainter;
using I = TqxSkinLookAndFeelPainterInfo;
// To cover another colour, add a row. Its expected value must be one the test skin really sets,
// because the test that walks this table rejects unassigned colours.
const ColourRow kColourRows[] = {
    {"time ruler", [](P& p) { return p.DefaultSchedulerTimeRulerColor(); },
     [](I& i) { return i.SchedulerTimeRuler->GetColor(); }},
    {"time ruler text", [](P& p) { return p.DefaultSchedulerTimeRulerTextColor(); },
     [](I& i) { return i.SchedulerTimeRuler->GetTextColor(); }},
    {"major scale text", [](P& p) { return p.DefaultTimeGridMajorScaleTextColor(); },
     [](I& i) { return i.SchedulerTimeGridHeader[0]->GetTextColor(); }},
    {"size grip", [](P& p) { return p.DefaultSizeGripAreaColor(); },
     [](I& i) { return i.FormContent->GetColor(); }},
    {"layout view content text", [](P& p) { return p.DefaultLayoutViewContentTextColor(); },
     [](I& i) { return i.LayoutViewRecordCaptionElements[0]->GetTextColor(); }},
    {"alert navigation text", [](P& p) { return p.AlertWindowNavigationPanelTextColor(); },
     [](I& i) { return i.AlertWindowNavigationPanel->GetTextColor(); }},
    {"alert text", [](P& p) { return p.AlertWindowTextColor(); },
     [](I& i) { return i.AlertWindow->GetTextColor(); }},
    {"pivot headers area", [](P& p) { return p.PivotGridHeadersAreaColor(); },
     [](I& i) { return i.GridGroupByBox->GetColor(); }},
    {"pivot headers area text", [](P& p) { return p.PivotGridHeadersAreaTextColor(); },
     [](I& i) { return i.GridGroupByBox->GetTextColor(); }},
    {"breadcrumb hot border", [](P& p) { return p.BreadcrumbEditBordersColor(qxbcsHot); },
     [](I& i) { return i.BreadcrumbEditBordersColors[qxbcsHot]->GetValue(); }},
    {"bevel 1",
     [](P& p) {
       // Both bevel colours come back through one call, so this row keeps the first and the next
       // row the second. Each starts as clNone, which the test would not accept if the call left
       // it unwritten.
       TColor a = clNone, b = clNone;
       p.GetBevelShapeColors(a, b);
       return a;
     },
     [](I& i) { return i.BevelShapeColor1->GetValue(); }},
    {"bevel 2",
     [](P& p) {
       TColor a = clNone, b = clNone;
       p.GetBevelShapeColors(a, b);
       return b;
     },
     [](I& i) { return i.BevelShapeColor2->GetValue(); }},
    {"year view unused, work time", [](P& p) { return p.DefaultSchedulerYearViewUnusedContentColor(true); },
     [](I& i) { return scaled_color(i.SchedulerResourceColors[0]->GetValue(), 85); }},
    {"year view unused, free time", [](P& p) { return p.DefaultSchedulerYearViewUnusedContentColor(false); },
     [](I& i) { return scaled_color(i.SchedulerResourceColors[0]->GetValue(), 80); }},
};
} // namespace

TEST_F(SkinPainterTest, ColoursAndSizesOfTheSkinsElements) {
  TkxOffice11LookAndFeelPainter office11;
  for (const ColourRow& row : kColourRows) {
    const TColor expected = row.Expected(Info());
    // Checked first because an unset field would send the painter to a fallback, and the
    // comparison would then no longer test the skin's own value.
    EXPECT_TRUE(qxSkinIsColorAssigned(expected)) << row.Name;
    EXPECT_EQ(row.Answer(*Skinned), expected) << row.Name;
  }
  EXPECT_NE(Info().GridGroupByBox->GetColor(), Info().GridGroupByBox->GetTextColor());

  // The clock is never smaller than its least size.
  TqxSkinElement* clock = Info().ClockElements[0];
  // Read before the least size is changed, so the expectations are built on the element's original
  // size.
  const TSize size = clock->GetSize();
  clock->GetMinSize()->SetSize({size.cx + 5, size.cy + 7});
  EXPECT_EQ(Skinned->ClockSize(), TSize(size.cx + 5, size.cy + 7));
  // Width and height are limited separately: a least height of 0 leaves the element's own height,
  // while the least width still applies.
  clock->GetMinSize()->SetSize({size.cx + 5, 0});
  EXPECT_EQ(Skinned->ClockSize(), TSize(size.cx + 5, size.cy));

  // Merged breadcrumb buttons share their right border, and the first its left one after a separator.
  set_offsets(Info().BreadcrumbEditButton, 3, 4, 5, 6);
  Info().BreadcrumbEditButtonsAreaSeparator->GetMinSize()->SetSize({2, 0});
  Info().BreadcrumbEditButtonMergeBorders = false;
  EXPECT_EQ(Skinned->BreadcrumbEditButtonContentOffsets(true, false), TRect(3, 4, 5, 6));
  Info().BreadcrumbEditButtonMergeBorders = true;
  // For the first button after a separator the left offset drops from 3 to 1 and the right one
  // from 5 to 1, while top and bottom stay. A button that is not the first keeps its left 3, as
  // does the first one when the separator has no width.
  EXPECT_EQ(Skinned->BreadcrumbEditButtonContentOffsets(true, false), TRect(1, 4, 1, 6));
  EXPECT_EQ(Skinned->BreadcrumbEditButtonContentOffsets(false, true), TRect(3, 4, 1, 6));
  Info().BreadcrumbEditButtonsAreaSeparator->GetMinSize()->SetSize({0, 0});
  EXPECT_EQ(Skinned->BreadcrumbEditButtonContentOffsets(true, true), TRect(3, 4, 1, 6));

  // A drop-down item's text takes the selected link's height offsets, its image the side strip's widths.
  const TRect base = office11.DropDownListBoxItemTextOffsets();
  // The offsets differ from one another and from the base ones, so a side taken from the wrong
  // source shows up. The link's widths 30 and 31, like the strip's heights 40 and 41, must not
  // appear in either result.
  set_offsets(Info().PopupMenuLinkSelected, 30, base.Top + 9, 31, base.Bottom + 8);
  set_offsets(Info().PopupMenuSideStrip, base.Left + 20, 40, base.Right + 21, 41);
  EXPECT_EQ(Skinned->DropDownListBoxItemTextOffsets(),
            TRect(base.Left, base.Top + 9, base.Right, base.Bottom + 8));
  EXPECT_EQ(Skinned->DropDownListBoxItemImageOffsets(),
            TRect(base.Left + 20, base.Top + 9, base.Right + 21, base.Bottom + 8));
}

TEST_F(SkinPainterTest, ColoursTheSkinLeavesUnsetFallBack) {
  // Each falls back to the Office 11 answer of the same painter, which may itself ask the skin.
  TkxOffice11LookAndFeelPainter& office11 = *Skinned;
  // Both clNone and clDefault are used as the unset value in this list.
  Info().SchedulerTimeRuler->SetColor(clNone);
  Info().SchedulerTimeGridHeader[0]->SetTextColor(clDefault);
  Info().FormContent->SetColor(clDefault);
  Info().LayoutViewRecordCaptionElements[0]->SetTextColor(clDefault);
  Info().AlertWindowNavigationPanel->SetTextColor(clDefault);
  Info().AlertWindow->SetTextColor(clDefault);
  Info().GridGroupByBox->SetTextColor(clNone);
  Info().BevelShapeColor1->SetValue(clDefault);
  Info().BreadcrumbEditBordersColors[qxbcsHot]->SetValue(clNone);
  // Naming the class in the call bypasses virtual dispatch, so the Office 11 version runs on the
  // skinned painter itself. An unqualified call would come back to the skin painter's override and
  // compare the answer with itself.
  EXPECT_EQ(Skinned->DefaultSchedulerTimeRulerColor(),
            office11.TkxOffice11LookAndFeelPainter::DefaultSchedulerTimeRulerColor());
  EXPECT_EQ(Skinned->DefaultTimeGridMajorScaleTextColor(),
            office11.TkxOffice11LookAndFeelPainter::DefaultTimeGridMajorScaleTextColor());
  EXPECT_EQ(Skinned->DefaultSizeGripAreaColor(),
            office11.TkxOffice11LookAndFeelPainter::DefaultSizeGripAreaColor());
  EXPECT_EQ(Skinned->DefaultLayoutViewContentTextColor(),
            office11.TkxOffice11LookAndFeelPainter::DefaultLayoutViewContentTextColor());
  EXPECT_EQ(Skinned->AlertWindowNavigationPanelTextColor(),
            office11.TkxOffice11LookAndFeelPainter::AlertWindowNavigationPanelTextColor());
  // Not every fallback is the Office 11 one: the alert window's text goes to the skin's own
  // general text colour.
  EXPECT_EQ(Skinned->AlertWindowTextColor(), Info().ContentTextColor->GetValue());
  // The headers area's text falls back to the Office 11 text colour, so that it stays readable on
  // the area even where the skin sets neither colour.
  EXPECT_EQ(Skinned->PivotGridHeadersAreaTextColor(),
            office11.TkxOffice11LookAndFeelPainter::PivotGridHeadersAreaTextColor());
  Info().GridGroupByBox->SetColor(clDefault);
  EXPECT_NE(Skinned->PivotGridHeadersAreaTextColor(), Skinned->PivotGridHeadersAreaColor());
  TColor bevel1 = clNone, bevel2 = clNone, office1 = clNone, office2 = clNone;
  // The two bevel colours fall back independently. The unset first one comes from Office 11, while
  // the second is still the skin's.
  Skinned->GetBevelShapeColors(bevel1, bevel2);
  office11.TkxOffice11LookAndFeelPainter::GetBevelShapeColors(office1, office2);
  EXPECT_EQ(bevel1, office1);
  EXPECT_EQ(bevel2, Info().BevelShapeColor2->GetValue());
  // An unset hot border first tries the skin's normal border colour. Once that is unset too, the
  // answer is clDefault.
  EXPECT_EQ(Skinned->BreadcrumbEditBordersColor(qxbcsHot),
            Info().BreadcrumbEditBordersColors[qxbcsNormal]->GetValue());
  Info().BreadcrumbEditBordersColors[qxbcsNormal]->SetValue(clNone);
  EXPECT_EQ(Skinned->BreadcrumbEditBordersColor(qxbcsHot), clDefault);
  Info().SchedulerResourceColors[0]->SetValue(clNone);
  // An unset resource colour is passed on as clNone and not scaled, since a percentage of a marker
  // value would be a meaningless colour.
  EXPECT_EQ(Skinned->DefaultSchedulerYearViewUnusedContentColor(true), clNone);
}

} // namespace skin_painter_tests
