/*
 * Checks how the view info of an edit control paints itself, repaints what changed, answers hit
 * tests and hints, and copies its data. EditPicture fills a view info by hand from small specs,
 * while EditorCells lets properties, a style and a view data calculate one, as a real editor
 * would. The results are painted on in-memory bitmaps and judged by single pixels, by the extent
 * of one colour, against a second picture, or against stored reference images. The fixture starts
 * the library's units before each test body and stops them after it, so library objects are made
 * and freed inside a test. Handlers, a recording painter and a small theme library take the place
 * of the parts that would otherwise draw, so that each request can be observed.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "controls/kxControls.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "editors/kxEdit.h"
#include "editors/kxEditUtils.h"
#include "editors/kxEditorsUnits.h"
#include "foundation/kxGraphics.h"
#include "foundation/qxCore.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/modules.h"
#include "platform/win/settings.h"
#include "testing/ReferenceImage.h"

namespace {

using kx::graphics_test::CanvasBitmap;

// Tests fill this by position, leaving off trailing fields, so the order of the fields matters:
// {bkDown, bts3D, ebsNormal, left, 1000000} sets Left and Width and keeps the defaults of Gradient
// and Hint.
struct ButtonSpec {
  TkxEditButtonKind Kind = bkDown;
  TkxEditButtonStyle Style = bts3D;
  TkxEditButtonState State = ebsNormal;
  bool Left = false;
  int Width = 15;
  bool Gradient = false;
  const char16_t* Hint = u"";
};

// Also filled by position. An empty {} gives a stand-alone 60 by 21 editor with a 3D border in the
// standard look, which many tests use as it is.
struct EditSpec {
  TRect Bounds{0, 0, 60, 21};
  TkxLookAndFeelStyle Look = lfsStandard;
  TkxEditBorderStyle Border = ebs3D;
  bool Inplace = false;
  bool Shadow = false;
  TColor BorderColor = clBtnShadow;
};

// Takes any TObject, so the same deleter also serves the properties, the style and the view data
// in EditorCells.
struct FreeEditViewInfo {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
using ViewInfoPtr = std::unique_ptr<TkxCustomEditViewInfo, FreeEditViewInfo>;

// An editor's picture filled in as its view data lays it out: the border of the look's painter
// around the bounds (none in place), then the buttons from the last to the first, each from the
// outer edge inward and cut to the room left.
class EditPicture {
public:
  // The view info is created in the initializer list and filled in the body, when Font and Glyph
  // already exist. It is then given pointers to both members, so the picture has to stay where it
  // is while the view info is in use.
  EditPicture(const EditSpec& AEdit, const std::vector<ButtonSpec>& AButtons)
      : Info(NewObject<TkxCustomEditViewInfo>()) {
    kx::graphics_test::UseTestFont(&Font);
    TkxCustomEditViewInfo& info = *Info;
    info.Painter = PaintersManager()->GetPainter(AEdit.Look);
    info.IsInplace = AEdit.Inplace;
    info.BorderStyle = AEdit.Inplace ? ebsNone : AEdit.Border;
    // The container base class has a BorderStyle of its own, hidden by the edit's field of the
    // same name. Both are set, since the border width below is taken from the base one.
    info.TkxContainerViewInfo::BorderStyle = static_cast<TkxContainerBorderStyle>(info.BorderStyle);
    info.Edges = kxBordersAll;
    info.Bounds = AEdit.Bounds;
    info.SetEditorBounds(AEdit.Bounds);
    info.Shadow = AEdit.Shadow && !AEdit.Inplace;
    // The 3D border of the standard look is 2 pixels wide, so the default editor {0, 0, 60, 21}
    // gets the BorderRect {2, 2, 58, 19}. In place the width is 0 and BorderRect equals Bounds.
    const int w =
        AEdit.Inplace ? 0 : info.Painter->GetContainerBorderWidth(info.TkxContainerViewInfo::BorderStyle);
    // A shadow takes 3 more pixels on the right and at the bottom only: a border of 2 gives the
    // extent {2, 2, 5, 5}.
    info.BorderExtent = {w, w, w + (info.Shadow ? 3 : 0), w + (info.Shadow ? 3 : 0)};
    info.BorderRect = {AEdit.Bounds.Left + info.BorderExtent.Left, AEdit.Bounds.Top + info.BorderExtent.Top,
                       AEdit.Bounds.Right - info.BorderExtent.Right,
                       AEdit.Bounds.Bottom - info.BorderExtent.Bottom};
    info.ShadowRect = info.BorderRect;
    info.BorderColor = AEdit.BorderColor;
    info.SetBackgroundColor(clWindow);
    info.TextColor = clBtnText;
    info.Font = &Font;
    // An 8 by 8 glyph whose outer ring is the transparent colour: a navy square of 6 by 6 with a
    // red 3 by 3 corner at its upper right, so a mirrored or shifted glyph would be noticed.
    Glyph = kx::graphics_test::SolidBitmap(8, 8, clFuchsia);
    Glyph->GetCanvas()->GetBrush()->SetColor(clNavy);
    Glyph->GetCanvas()->FillRect({1, 1, 7, 7});
    Glyph->GetCanvas()->GetBrush()->SetColor(clRed);
    Glyph->GetCanvas()->FillRect({4, 1, 7, 4});
    Glyph->SetTransparentColor(clFuchsia);
    // The room still free for buttons; each button placed takes its visible width off one side.
    TRect r = info.BorderRect;
    info.SetButtonCount(static_cast<int>(AButtons.size()));
    int leftSideLeftmost = -1, leftSideRightmost = -1, rightSideLeftmost = -1, rightSideRightmost = -1;
    // The last button of a side ends up outermost. In an editor 100 wide with a left button of 15
    // and right ones of 15 and 17, the 17 goes first to 81..98, the right 15 to 66..81 and the
    // left one to 2..17, leaving 17..66 for the text.
    for (int i = static_cast<int>(AButtons.size()) - 1; i >= 0; --i) {
      const ButtonSpec& spec = AButtons[i];
      TkxEditButtonViewInfo& b = *info.ButtonsInfo[i];
      b.ButtonIndex = i;
      b.Data.Kind = spec.Kind;
      b.Data.Style = spec.Style;
      b.Data.State = spec.State;
      b.Data.LeftAlignment = spec.Left;
      b.Data.Gradient = spec.Gradient;
      b.Data.Hint = spec.Hint;
      b.Data.IsInplace = AEdit.Inplace;
      b.Data.Caption = b.Data.VisibleCaption = u"Go";
      b.Data.TextColor = clDefault;
      b.Glyph = spec.Kind == bkGlyph ? Glyph.get() : nullptr;
      b.Width = spec.Width;
      // The visible width is limited to the room left and never negative: a width of 1000000 in a
      // room of 56 gives 56, and an inverted room gives 0. Bounds below keeps the full width, so a
      // cut button differs in Bounds and VisibleBounds.
      const int v = std::max(0, std::min<int>(spec.Width, r.Width()));
      if (spec.Left) {
        b.Bounds = {r.Left, r.Top, r.Left + spec.Width, r.Bottom};
        b.VisibleBounds = {r.Left, r.Top, r.Left + v, r.Bottom};
        r.Left += v;
        // Overwritten by every left button, so it ends as the one placed last, the innermost. The
        // leftmost is set just once, by the first one placed. The right side mirrors this.
        leftSideRightmost = i;
        if (leftSideLeftmost < 0) leftSideLeftmost = i;
      } else {
        b.Bounds = {r.Right - spec.Width, r.Top, r.Right, r.Bottom};
        b.VisibleBounds = {r.Right - v, r.Top, r.Right, r.Bottom};
        r.Right -= v;
        rightSideLeftmost = i;
        if (rightSideRightmost < 0) rightSideRightmost = i;
      }
    }
    // Each side has its own pair of ends, so a button alone on its side is both Leftmost and
    // Rightmost. An index of -1 marks a side without buttons.
    for (int i : {leftSideLeftmost, rightSideLeftmost})
      if (i >= 0) info.ButtonsInfo[i]->Data.Leftmost = true;
    for (int i : {leftSideRightmost, rightSideRightmost})
      if (i >= 0) info.ButtonsInfo[i]->Data.Rightmost = true;
    // What the buttons left over is the client area, and the inner edit takes all of it.
    info.ClientRect = info.InnerEditRect = r;
  }
  // Lets a test write picture->Bounds or picture->Paint(...) for members of the view info. The
  // picture's own members are reached with a dot, as in picture.Info.
  TkxCustomEditViewInfo* operator->() const { return Info.get(); }

  ViewInfoPtr Info;
  TFont Font;
  std::unique_ptr<TBitmap> Glyph;
};

// Every unit of the library started, on a fresh headless display with a manual clock.
class EditViewInfoTest : public ::testing::Test {
protected:
  // The clock and the display are replaced before the units start, so whatever the units read at
  // startup already comes from the manual clock and the 1920 by 1080 headless screen.
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    TqxUnitTable units = qxFoundationUnits();
    // The units are listed with the foundation first, then the look-and-feel units, the controls
    // and the editors, so that each layer follows the one it builds on.
    units.insert(units.end(), {&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    units.insert(units.end(), kxControlsUnits().begin(), kxControlsUnits().end());
    units.insert(units.end(), kxEditorsUnits().begin(), kxEditorsUnits().end());
    Units.emplace(units);
  }
  void TearDown() override {
    // Forms left by a test are freed from the last to the first, so a form leaving the list does
    // not shift the ones still to be visited.
    for (int i = Screen->GetFormCount() - 1; i >= 0; --i) Screen->GetForm(i)->Free();
    Pump();
    // The units stop only after the forms are gone and their messages are handled, because both
    // still use the library. The system settings and the real clock come back last.
    Units.reset();
    kx::win::ResetSystemParameters();
    kx::win::UseRealClock();
  }
  // Handles waiting messages until ProcessMessage reports that there are none left, then returns
  // without waiting for new ones.
  static void Pump() {
    MSG msg;
    while (Application->ProcessMessage(msg)) {
    }
  }
  // Optional, so that the scope can begin in SetUp and end in TearDown at a chosen point, instead
  // of living as long as the fixture object.
  std::optional<TqxUnitsScope> Units;
};

// Returns the pixels by value, so that two pictures can be compared with one EXPECT_EQ even after
// their bitmaps are gone.
std::vector<DWORD> pixels_of(CanvasBitmap& ABitmap) {
  std::vector<DWORD> pixels;
  ABitmap.Pixels(pixels);
  return pixels;
}

// The picture of one editor on white, with a margin of 4 pixels.
std::unique_ptr<CanvasBitmap> paint(EditPicture& APicture) {
  // The larger of the two opposite edges is used, so the bitmap has a usable size for inverted
  // bounds too. The default editor gets a bitmap of 64 by 25.
  const TRect& b = APicture->Bounds;
  auto bitmap =
      std::make_unique<CanvasBitmap>(std::max<int>(b.Right, b.Left) + 4, std::max<int>(b.Bottom, b.Top) + 4);
  APicture->Paint(bitmap->Canvas);
  return bitmap;
}

// --- buttons, pixel by pixel ----------------------------------------------------------------------

TEST_F(EditViewInfoTest, APressedOrHotSimpleButtonIsDrawnAsAFlatOne) {
  for (TkxEditButtonState state : {ebsPressed, ebsSelected}) {
    EditPicture simple({}, {{bkEllipsis, btsSimple, state}});
    EditPicture flat({}, {{bkEllipsis, btsFlat, state}});
    EXPECT_EQ(pixels_of(*paint(simple)), pixels_of(*paint(flat))) << int(state);
  }
  // In the normal state the two styles must differ; this shows that the equality above comes from
  // the state and not from two styles that always look alike.
  EditPicture simple({}, {{bkEllipsis, btsSimple, ebsNormal}});
  EditPicture flat({}, {{bkEllipsis, btsFlat, ebsNormal}});
  EXPECT_NE(pixels_of(*paint(simple)), pixels_of(*paint(flat)));
}

// The handler gives the whole button to its content, so the content is as wide as the button.
class TWholeContent : public TObject {
public:
  // The rectangles are replaced only when the handler takes the border over; otherwise they stay
  // as they came in and the editor draws the border itself. A cleared Background or Content flag
  // hands back an empty rectangle for that part.
  void DrawBorder(TkxCustomEditViewInfo* ASender, TkxCanvas*, int AIndex, TRect& ABackgroundRect,
                  TRect& AContentRect, bool& AHandled) {
    if (Handles) {
      ABackgroundRect = Background ? ASender->ButtonsInfo[AIndex]->Bounds : TRect{};
      AContentRect = Content ? ASender->ButtonsInfo[AIndex]->Bounds : TRect{};
    }
    AHandled = Handles;
  }
  // Set by a test before painting and read at each call, so one handler can serve several cases in
  // turn.
  bool Handles = true, Background = true, Content = true;
};

// The handler makes the content exactly as wide as the button, so the button's width alone chooses
// the size of the dots.
TEST_F(EditViewInfoTest, EllipsisDotsGrowToTwoPixelsAboveElevenPixelsOfContent) {
  TWholeContent handler;
  // Dots counts black pixels, not dots: three dots of 1 by 1 make 3, three of 2 by 2 make 12. Ink
  // is their extent for a button whose left edge is at 2.
  struct DotCase {
    int Width, Dots;
    TRect Ink;
  };
  // Three dots 2 pixels apart centred in a 12-pixel-high button at (2, 2); side 1 at 11 pixels.
  const DotCase cases[] = {{11, 3, {2 + 2, 2 + 5, 2 + 9, 2 + 6}}, {12, 12, {2 + 1, 2 + 5, 2 + 11, 2 + 7}}};
  // At width 11 the dots span 3 * 1 + 2 * 2 = 7 pixels and start (11 - 7) / 2 = 2 inside the
  // button. At width 12 they span 3 * 2 + 2 * 2 = 10 and start 1 inside. Both start 5 below the
  // top of the 12-pixel height.
  for (const DotCase& c : cases) {
    EditPicture picture({{0, 0, 40, 16}, lfsStandard, ebs3D},
                        {{bkEllipsis, bts3D, ebsNormal, false, c.Width}});
    picture->SetOnDrawButtonBorder(TkxEditDrawButtonBorderEvent(&handler, &TWholeContent::DrawBorder));
    CanvasBitmap b(40, 16, clRed);
    // Only the buttons are drawn, not the whole editor, so no pixel of the editor's frame can be
    // counted as a dot.
    picture->DrawButtons(b.Canvas);
    int dots = 0;
    const TRect ink = b.InkOf(RGB(0, 0, 0), &dots);
    EXPECT_EQ(dots, c.Dots) << c.Width;
    const TRect bounds = picture->ButtonsInfo[0]->Bounds;
    // The button really stands at the right border, so the expected extent is moved from 2 to its
    // actual left edge: at width 11 that edge is 27 and the ink runs from 29 to 36.
    EXPECT_EQ(ink,
              (TRect{bounds.Left + c.Ink.Left - 2, c.Ink.Top, bounds.Left + c.Ink.Right - 2, c.Ink.Bottom}))
        << c.Width;
  }
}

TEST_F(EditViewInfoTest, ABorderHandlerWithoutRectanglesLeavesTheButtonUndrawn) {
  TWholeContent handler;
  // Untouched says whether the button's area is expected to keep the red of the canvas. That holds
  // only when the handler takes over and returns both rectangles empty; in the last case it
  // declines and the editor draws as usual.
  struct HandlerCase {
    bool Handles, Background, Content;
    bool Untouched;
  };
  const HandlerCase cases[] = {
      {true, false, false, true},
      {true, true, false, false},
      {true, false, true, false},
      {false, false, false, false},
  };
  for (const HandlerCase& c : cases) {
    handler.Handles = c.Handles;
    handler.Background = c.Background;
    handler.Content = c.Content;
    EditPicture picture({}, {{bkEllipsis, bts3D, ebsNormal}});
    picture->SetOnDrawButtonBorder(TkxEditDrawButtonBorderEvent(&handler, &TWholeContent::DrawBorder));
    CanvasBitmap b(64, 25, clRed);
    picture->Paint(b.Canvas);
    const TRect button = picture->ButtonsInfo[0]->Bounds;
    // Red is counted over the whole canvas. The margin holds 64 * 25 - 60 * 21 = 340 red pixels
    // and the button 15 * 17 = 255, so an undrawn button gives exactly 595, provided that the rest
    // of the editor contains no red.
    int red = 0;
    b.InkOf(RGB(255, 0, 0), &red);
    EXPECT_EQ(red == button.Width() * button.Height() + 64 * 25 - 60 * 21, c.Untouched)
        << c.Handles << c.Background << c.Content;
    // The border around the button is the editor's either way.
    EXPECT_NE(b.At(button.Right, button.Top - 1), RGB(255, 0, 0));
  }
}

TEST_F(EditViewInfoTest, AButtonWiderThanItsRoomIsCutAtTheBorder) {
  for (bool left : {false, true}) {
    // Both editors have the same bounds and border; only the second has a button, so any
    // difference outside BorderRect is something the button spilled.
    EditPicture without({{4, 4, 64, 25}}, {});
    EditPicture wide({{4, 4, 64, 25}}, {{bkDown, bts3D, ebsNormal, left, 1000000}});
    // The room inside the border is 56 by 17, from {6, 6} to {62, 23}, and the button's visible
    // part must be all of it although its Bounds are a million pixels wide.
    EXPECT_EQ(wide->ButtonsInfo[0]->VisibleBounds, wide->BorderRect);
    auto plain = paint(without);
    auto cut = paint(wide);
    // Outside the border's inside every pixel is the same; the button fills that inside.
    const TRect inside = wide->BorderRect;
    const std::vector<DWORD> cutPixels = pixels_of(*cut), plainPixels = pixels_of(*plain);
    for (int y = 0; y < cut->Height(); ++y)
      for (int x = 0; x < cut->Width(); ++x) {
        // The pixels are stored row by row from the top, so the index is y * width + x.
        const std::size_t i = std::size_t(y) * cut->Width() + x;
        if (!inside.Contains({x, y})) {
          // An ASSERT, so that the first wrong pixel ends the test instead of reporting every
          // following one.
          ASSERT_EQ(cutPixels[i], plainPixels[i]) << x << ", " << y << " " << left;
        }
      }
    EXPECT_EQ(cut->At(inside.Left + 10, inside.Top + 5), ColorToRGB(clBtnFace)) << left;
    // The button is cut, not squeezed: only the edge at its fixed side is in view. A left button
    // shows its light left edge at the start of the room, a right one its dark right edge at the
    // end.
    EXPECT_EQ(cut->At(left ? inside.Left : inside.Right - 1, inside.Top + 5),
              ColorToRGB(left ? cl3DLight : cl3DDkShadow))
        << left;
  }
}

// Broken layouts never draw outside the editor, or anything at all when it has no area.
TEST_F(EditViewInfoTest, BadLayoutsDrawNothingOutsideTheEditor) {
  // Name goes into the failure message, as the cases differ in little but their numbers.
  struct BadCase {
    const char* Name;
    TRect Bounds;
    std::vector<ButtonSpec> Buttons;
  };
  // In the case with both sides filled, the right-hand button comes last in the list and is placed
  // first, so it takes the whole room and the left one gets a visible width of 0.
  const BadCase cases[] = {
      {"a million pixels wide on the right",
       {10, 10, 70, 31},
       {{bkText, btsHotFlat, ebsSelected, false, 1000000}}},
      {"a million pixels wide on the left",
       {10, 10, 70, 31},
       {{bkEllipsis, btsUltraFlat, ebsPressed, true, 1000000}}},
      {"a million pixels on both sides",
       {10, 10, 70, 31},
       {{bkDown, btsOffice11, ebsNormal, true, 1000000, true},
        {bkGlyph, btsFlat, ebsNormal, false, 1000000}}},
      // Drawn through a bitmap of its whole width it would ask for tens of gigabytes.
      {"a billion pixels wide", {10, 10, 70, 31}, {{bkDown, bts3D, ebsPressed, false, 1000000000}}},
      {"no buttons", {10, 10, 70, 31}, {}},
      {"empty bounds", {10, 10, 10, 10}, {{bkDown}}},
      {"a line", {10, 10, 70, 10}, {{bkDown}}},
      {"inverted bounds", {70, 31, 10, 10}, {{bkDown}, {bkText, btsSimple, ebsNormal, true}}},
  };
  // Each layout runs stand-alone and in place, because the two take different ways through border
  // and background. The shadow asked for below applies to the stand-alone run alone.
  for (const BadCase& c : cases)
    for (bool inplace : {false, true}) {
      EditPicture picture({c.Bounds, lfsOffice11, ebsSingle, inplace, true}, c.Buttons);
      // The canvas reaches at least 10 pixels beyond the bounds on every side, so that drawing
      // outside the editor lands on pixels that can be seen.
      CanvasBitmap b(90, 50);
      picture->Paint(b.Canvas);
      const TRect ink = b.InkBesides(RGB(255, 255, 255));
      // True for bounds without width or height and for inverted ones, which are the last three
      // cases.
      if (c.Bounds.IsEmpty()) {
        EXPECT_EQ(ink, TRect{}) << c.Name << " " << inplace;
      } else {
        TRect all;
        // The union equals the bounds exactly when the ink lies inside them. Ink reaching to 71 in
        // bounds ending at 70 would widen the union and fail.
        EXPECT_TRUE(UnionRect(all, ink, c.Bounds) && all == c.Bounds) << c.Name << " " << inplace;
      }
    }
}

// --- pictures of whole editors, as the view data lays them out ---------------------------------

struct Look {
  // Name appears in failure messages and at the end of the reference images' names, so changing it
  // asks for a different image.
  TkxLookAndFeelKind Kind;
  TkxEditBorderStyle Border;
  const char* Name;
};
// The order is part of the frames picture, where look number n takes the columns from 4 * n on.
// Rearranging the entries would no longer match the stored image.
const Look kLooks[] = {{lfStandard, ebs3D, "standard"},
                       {lfFlat, ebsFlat, "flat"},
                       {lfUltraFlat, ebsUltraFlat, "ultraflat"},
                       {lfOffice11, ebsOffice11, "office11"}};

// Properties with one button, a style of their own and a view data without an editor, calculating
// a view info for one cell of a picture; the button takes the state the test asks for.
class EditorCells : public TObject {
public:
  // Hot-tracking is switched on because without it the mouse position given to Calculate would not
  // show in the frame. The glyph is painted like the one in EditPicture.
  EditorCells() {
    kx::graphics_test::UseTestFont(Style->GetFont());
    Style->SetColor(clWindow);
    Style->SetHotTrack(true);
    Style->SetTransparentBorder(false);
    Glyph = kx::graphics_test::SolidBitmap(8, 8, clFuchsia);
    Glyph->GetCanvas()->GetBrush()->SetColor(clNavy);
    Glyph->GetCanvas()->FillRect({1, 1, 7, 7});
    Glyph->GetCanvas()->GetBrush()->SetColor(clRed);
    Glyph->GetCanvas()->FillRect({4, 1, 7, 4});
    Glyph->SetTransparentColor(clFuchsia);
  }
  // The list is cleared first, so there is one button at index 0 however often this is called. The
  // caption is set for every kind, the glyph just for bkGlyph.
  void SetButton(TkxEditButtonKind AKind, bool ALeft) {
    Properties->GetButtons()->Clear();
    TkxEditButton* button = Properties->GetButtons()->Add();
    button->SetKind(AKind);
    button->SetLeftAlignment(ALeft);
    button->SetCaption(u"Go");
    if (AKind == bkGlyph) button->SetGlyph(Glyph.get());
  }
  // The picture of ABounds, offset to its place on the canvas; P hot-tracks the editor.
  TkxCustomEditViewInfo* Calculate(TkxCanvas* ACanvas, const TRect& ABounds, bool AIsInplace,
                                   std::optional<TkxEditButtonState> AState, const TPoint& P = {-1, -1}) {
    // Stored before the calculation, because ForceState reads it when the view info asks for its
    // button's state.
    State = AState;
    // A new view data for each call, as the in-place flag is given when it is created and the
    // style may have changed since the last cell.
    ViewData.reset(Properties->CreateViewData(Style.get(), AIsInplace));
    // This frees the view info of the previous call, so the pointer returned earlier is no longer
    // valid; paint one cell before calculating the next.
    ViewInfo.reset(NewObject<TkxCustomEditViewInfo>());
    ViewInfo->SetOnGetButtonState(TkxEditGetButtonStateEvent(this, &EditorCells::ForceState));
    ViewData->CalculateEx(ACanvas, ABounds, P, kxmbNone, {}, ViewInfo.get(), false);
    return ViewInfo.get();
  }
  // Without a forced state the value passed in is left alone, so the button keeps what the
  // calculation found for it.
  void ForceState(TkxCustomEditViewInfo*, int, TkxEditButtonState& AState) {
    if (State) AState = *State;
  }

  ViewInfoPtr ViewInfo;
  std::unique_ptr<TkxCustomEditProperties, FreeEditViewInfo> Properties{
      NewObject<TkxCustomEditProperties>(static_cast<TPersistent*>(nullptr))};
  std::unique_ptr<TkxEditStyle, FreeEditViewInfo> Style{NewObject<TkxEditStyle>(
      static_cast<TPersistent*>(nullptr), false, static_cast<TkxContainerStyle*>(nullptr), csNormal)};
  // Declared after Properties and Style, from which it is made, so it is destroyed before them.
  std::unique_ptr<TkxCustomEditViewData, FreeEditViewInfo> ViewData;
  std::unique_ptr<TBitmap> Glyph;
  std::optional<TkxEditButtonState> State;
};

// One picture per look-and-feel: a row per button style (3D, flat, simple, hot-flat, UltraFlat,
// Office11, Office11 with gradient) and kind (ellipsis, arrow, glyph, text), 28 rows; a column per
// state (normal, hot, pressed, disabled), with the button on the right then on the left, first
// stand-alone then in place, 16 columns. The mouse is over the hot and the pressed buttons, so the
// editor is hot-tracked too.
TEST_F(EditViewInfoTest, ButtonsOfEveryStyleKindAndStateLookRight) {
  // With the gaps the canvas is 16 * 59 + 3 = 947 by 28 * 24 + 3 = 675 pixels, before it is
  // enlarged twice for the comparison.
  constexpr int kWidth = 56, kHeight = 21, kGap = 3;
  const TkxEditButtonStyle styles[] = {bts3D,        btsFlat,     btsSimple,  btsHotFlat,
                                       btsUltraFlat, btsOffice11, btsOffice11};
  const TkxEditButtonState states[] = {ebsNormal, ebsSelected, ebsPressed, ebsDisabled};
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.Name);
    EditorCells cells;
    cells.Style->GetLookAndFeel()->SetKind(look.Kind);
    cells.Style->SetBorderStyle(look.Border);
    CanvasBitmap b(16 * (kWidth + kGap) + kGap, 28 * (kHeight + kGap) + kGap, clWhite);
    for (int row = 0; row < 28; ++row) {
      // Four rows share a style and row % 4 is the kind. Row 26 is style 6, the second Office11
      // entry, which is the one drawn with a gradient, and the third kind, the glyph.
      const int style = row / 4;
      cells.Style->SetButtonStyle(styles[style]);
      cells.Style->SetGradientButtons(style == 6);
      for (int column = 0; column < 16; ++column) {
        // Columns 4 to 7 and 12 to 15 have the button on the left, and columns from 8 on are in
        // place. Column 13 is therefore an in-place editor with a hot button on the left.
        const bool left = column / 4 % 2 == 1;
        // The number is cast straight to the kind, so the order of the enumeration decides the
        // order of the rows.
        cells.SetButton(TkxEditButtonKind(row % 4), left);
        const TRect cell =
            Bounds(kGap + column * (kWidth + kGap), kGap + row * (kHeight + kGap), kWidth, kHeight);
        const TkxEditButtonState state = states[column % 4];
        // The point lies 5 pixels inside the edge where the button stands, at half the height. The
        // other states use {-1, -1}, which is outside every cell.
        const TPoint mouse = state == ebsSelected || state == ebsPressed
                                 ? TPoint{left ? cell.Left + 5 : cell.Right - 5, cell.Top + kHeight / 2}
                                 : TPoint{-1, -1};
        TkxCustomEditViewInfo* info = cells.Calculate(b.Canvas, cell, column >= 8, state, mouse);
        // Stops here if the button is missing, since the next line reads index 0.
        ASSERT_EQ(info->ButtonsInfo.size(), 1u);
        EXPECT_EQ(info->ButtonsInfo[0]->Data.Style, styles[style]);
        info->PaintEx(b.Canvas);
      }
    }
    kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*b.Picture(), 2),
                                        std::string("editors_edit_buttons_") + look.Name,
                                        kx::testing::kAntiAliasedText);
  }
}

// The frame and background of whole editors with a drop-down button under the four looks: a row
// per border style (none, single, thick, flat, 3D, UltraFlat, Office11) and a last row in place; in
// each look's four columns the editor as it is, hot-tracked, with a shadow and with an error glyph.
TEST_F(EditViewInfoTest, EditFramesLookRight) {
  constexpr int kWidth = 60, kHeight = 22;
  // The error mark: a red square with a transparent rim and a white bar above a white dot, all in
  // 9 by 9 pixels.
  auto errorGlyph = kx::graphics_test::SolidBitmap(9, 9, clFuchsia);
  errorGlyph->GetCanvas()->GetBrush()->SetColor(clRed);
  errorGlyph->GetCanvas()->FillRect({1, 1, 8, 8});
  errorGlyph->GetCanvas()->GetBrush()->SetColor(clWhite);
  errorGlyph->GetCanvas()->FillRect({4, 2, 5, 6});
  errorGlyph->GetCanvas()->FillRect({4, 7, 5, 8});
  errorGlyph->SetTransparentColor(clFuchsia);
  // Cells of 60 by 22 with lines of one pixel between them: 16 * 61 + 1 = 977 by 8 * 23 + 1 = 185
  // pixels.
  CanvasBitmap b(16 * (kWidth + 1) + 1, 8 * (kHeight + 1) + 1, clWhite);
  for (int look = 0; look < 4; ++look) {
    EditorCells cells;
    cells.Style->GetLookAndFeel()->SetKind(kLooks[look].Kind);
    cells.Style->SetHotTrack(true);
    cells.SetButton(bkDown, false);
    for (int row = 0; row < 8; ++row) {
      const bool inplace = row == 7;
      // The row number is cast to the border style, which works for the seven styles in rows 0 to
      // 6. Row 7 is no border style, so the style's last one stays set there and only the in-place
      // flag changes.
      if (!inplace) cells.Style->SetBorderStyle(TkxEditBorderStyle(row));
      for (int column = 0; column < 4; ++column) {
        const TRect cell =
            Bounds(1 + (look * 4 + column) * (kWidth + 1), 1 + row * (kHeight + 1), kWidth, kHeight);
        // Set for every column, not just the third, because the style is shared by the cells and
        // would carry the shadow over into the next one.
        cells.Style->SetShadow(column == 2);
        TRect editor = cell;
        // The editor gives up 9 + 2 = 11 pixels on its left to make room for the mark.
        if (column == 3) editor.Left += errorGlyph->GetWidth() + 2;
        // No state is forced here, so the button shows what the calculation makes of the mouse
        // position.
        TkxCustomEditViewInfo* info = cells.Calculate(b.Canvas, editor, inplace, std::nullopt,
                                                      column == 1 ? editor.CenterPoint() : TPoint{-1, -1});
        if (column == 3) {
          // What the view data does for an editor that shows an error mark.
          const int offset = cell.Left - editor.Left;
          // The view info counts from the editor's own corner, so the mark's strip lies at
          // negative positions: the offset is -11 and the error bounds are {-11, 0, 0, 22}. Bounds
          // is then stretched to the same left edge, so that painting covers the whole cell.
          info->SetErrorBounds({offset, 0, offset + errorGlyph->GetWidth() + 2, kHeight});
          info->Bounds.Left = offset;
          info->SetError(true);
          info->SetErrorGlyph(errorGlyph.get());
        }
        info->PaintEx(b.Canvas);
      }
    }
  }
  kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*b.Picture(), 2), "editors_edit_frames");
}

// --- repainting ------------------------------------------------------------------------------------

bool same_region(TkxRegion* ARegion, const std::vector<TRect>& ARects) {
  // The rectangles are joined into one region, so their order and any overlap do not matter, and
  // an empty list stands for an empty region.
  TkxRegion expected;
  for (const TRect& r : ARects) expected.Combine(NewObject<TkxRegion>(r), roAdd);
  return ARegion->IsEqual(&expected);
}

TEST_F(EditViewInfoTest, OnlyWhatChangedIsRepainted) {
  const EditSpec edit{{0, 0, 80, 21}, lfsUltraFlat, ebsSingle};
  const std::vector<ButtonSpec> buttons = {
      {bkEllipsis, btsUltraFlat}, {bkDown, btsUltraFlat}, {bkGlyph, btsUltraFlat}};
  // The state to compare with. Each changed picture is built from the same two specs, so it
  // differs from this one only in what the test changes.
  EditPicture before(edit, buttons);
  // Owned by the application and not freed here; the fixture's TearDown frees the forms that are
  // left.
  auto form = NewObject<TForm>(Application);
  form->SetBounds(100, 100, 200, 120);
  form->Show();
  // Lets the messages from showing the form run out first, so they do not mix with the repainting
  // tested below.
  Pump();
  const HWND wnd = form->GetHandle();
  // Applies one change to a fresh copy and checks both ways of reporting it: what Repaint
  // invalidates in the window, and the region GetUpdateRegion returns.
  const auto invalidated = [&](const std::function<void(TkxCustomEditViewInfo&)>& AChange,
                               const std::vector<TRect>& AExpected, bool AResult) {
    EditPicture after(edit, buttons);
    // The offset separates the two coordinate systems: the window's update region must be moved by
    // (7, 9), while GetUpdateRegion answers in the view info's own coordinates.
    after->Left = 7;
    after->Top = 9;
    AChange(*after.Info);
    // Empties the window's update region, so that what is read afterwards comes from this one
    // Repaint.
    ValidateRect(wnd, nullptr);
    EXPECT_EQ(after->Repaint(form, before.Info.get()), AResult);
    TkxRegion region;
    GetUpdateRgn(wnd, region.GetHandle(), FALSE);
    std::vector<TRect> moved = AExpected;
    for (TRect& r : moved) r.Offset(7, 9);
    EXPECT_TRUE(same_region(&region, moved))
        << region.GetBoundsRect().Left << ", " << region.GetBoundsRect().Top << ", "
        << region.GetBoundsRect().Right << ", " << region.GetBoundsRect().Bottom;
    TkxRegion* update = after->GetUpdateRegion(before.Info.get());
    EXPECT_TRUE(same_region(update, AExpected));
    // The region returned by GetUpdateRegion belongs to the caller, who has to free it.
    update->Free();
  };
  const TRect b0 = before->ButtonsInfo[0]->Bounds, b1 = before->ButtonsInfo[1]->Bounds;
  SCOPED_TRACE("nothing");
  invalidated([](TkxCustomEditViewInfo&) {}, {}, false);
  SCOPED_TRACE("the hot button moves from none to the middle one");
  invalidated([](TkxCustomEditViewInfo& AInfo) { AInfo.ButtonsInfo[1]->Data.State = ebsSelected; }, {b1},
              true);
  SCOPED_TRACE("two buttons change");
  invalidated(
      [](TkxCustomEditViewInfo& AInfo) {
        AInfo.ButtonsInfo[0]->Data.State = ebsPressed;
        AInfo.ButtonsInfo[1]->Data.State = ebsDisabled;
      },
      {b0, b1}, true);
  // The border's colour: the band between Bounds and BorderRect, which the editor's own update
  // region takes whole.
  const TRect bounds = before->Bounds, border = before->BorderRect;
  // The left and right bands take the full height and the other two fit between them, so together
  // they cover the frame without overlapping.
  const std::vector<TRect> bands = {{bounds.Left, bounds.Top, border.Left, bounds.Bottom},
                                    {border.Left, bounds.Top, border.Right, border.Top},
                                    {border.Right, bounds.Top, bounds.Right, bounds.Bottom},
                                    {border.Left, border.Bottom, border.Right, bounds.Bottom}};
  // This one gets no offset, so the window's region can be compared with the bands without moving
  // them.
  EditPicture after(edit, buttons);
  after->BorderColor = clHighlight;
  ValidateRect(wnd, nullptr);
  EXPECT_TRUE(after->Repaint(form, before.Info.get()));
  TkxRegion region;
  GetUpdateRgn(wnd, region.GetHandle(), FALSE);
  EXPECT_TRUE(same_region(&region, bands));
  TkxRegion* update = after->GetUpdateRegion(before.Info.get());
  EXPECT_TRUE(same_region(update, {bounds}));
  update->Free();
  // Without a border its colour does not count; a new background colour repaints all but the
  // inner edit.
  before->BorderStyle = after->BorderStyle = ebsNone;
  ValidateRect(wnd, nullptr);
  // The two border colours still differ at this point; nothing is invalidated because neither
  // picture has a border any more.
  EXPECT_FALSE(after->Repaint(form, before.Info.get()));
  after->SetBackgroundColor(clYellow);
  ValidateRect(wnd, nullptr);
  // This overload is told where the inner edit lies and leaves that rectangle out. Here it is the
  // client area, so the band to its right contains all three buttons.
  EXPECT_TRUE(after->Repaint(form, after->ClientRect, before.Info.get()));
  GetUpdateRgn(wnd, region.GetHandle(), FALSE);
  const TRect client = after->ClientRect;
  EXPECT_TRUE(same_region(&region, {{bounds.Left, bounds.Top, client.Left, bounds.Bottom},
                                    {client.Left, bounds.Top, client.Right, client.Top},
                                    {client.Right, bounds.Top, bounds.Right, bounds.Bottom},
                                    {client.Left, client.Bottom, client.Right, bounds.Bottom}}));
}

// --- hit tests and hints ------------------------------------------------------------------------

TEST_F(EditViewInfoTest, AnOffsetPictureAnswersInItsOwnCoordinates) {
  // The buttons take 2..17 on the left, and 66..81 and 81..98 on the right, which leaves 17..66
  // for the text.
  EditPicture picture({{0, 0, 100, 21}},
                      {{bkGlyph, bts3D, ebsNormal, true, 15, false, u"Open|Opens a stream file"},
                       {bkEllipsis, bts3D, ebsNormal, false, 15, false, u"Browse"},
                       {bkDown, bts3D, ebsNormal, false, 17, false, u""}});
  // From here on two coordinate systems are in use. GetPartIndexAt and GetPartRect count from the
  // editor's own corner, while IsHotTrack with a point and NeedShowHint expect points that include
  // this offset.
  picture->Left = 200;
  picture->Top = 50;
  const TRect left = picture->ButtonsInfo[0]->Bounds, middle = picture->ButtonsInfo[1]->Bounds;
  // A button answers with its index, the inner part with -1, and everything else, the border
  // included, with -2.
  EXPECT_EQ(picture->GetPartIndexAt({left.Left, 5}), 0);
  EXPECT_EQ(picture->GetPartIndexAt({middle.Right - 1, 5}), 1);
  EXPECT_EQ(picture->GetPartIndexAt({50, 10}), -1);
  EXPECT_EQ(picture->GetPartIndexAt({1, 1}), -2); // on the border
  // The point {250, 60} would be in the text area if the offset were counted; in the editor's own
  // coordinates it is outside.
  EXPECT_EQ(picture->GetPartIndexAt({250, 60}), -2);
  TRect part;
  picture->GetPartRect(-1, part);
  EXPECT_EQ(part, (TRect{left.Right, 2, middle.Left, 19}));
  // With three buttons the last index is 2, so index 3 names no part and the rectangle must come
  // back empty.
  picture->GetPartRect(3, part);
  EXPECT_EQ(part, TRect{});
  EXPECT_TRUE(picture->IsHotTrack(TPoint{200 + left.Left, 50 + 5}));
  EXPECT_FALSE(picture->IsHotTrack(TPoint{left.Left, 5}));
  // Without a point the question is whether any part is hot now, so the answer changes only once a
  // button is put in the selected state below.
  EXPECT_FALSE(picture->IsHotTrack());
  picture->ButtonsInfo[2]->Data.State = ebsSelected;
  EXPECT_TRUE(picture->IsHotTrack());

  TPoint cursor;
  // The hint belongs below the mouse cursor, so the cursor's height is needed for the expected
  // position. A height of 0 would make that check meaningless, hence the ASSERT.
  kxCurrentCursorSize(cursor);
  ASSERT_GT(cursor.Y, 0);
  struct HintCase {
    TPoint P;
    const char16_t* Text;
    bool Shown;
  };
  // A hint text is cut at the bar: "Open|Opens a stream file" shows "Open". The last point lies on
  // the first button in the editor's own coordinates, but without the offset it must find nothing.
  const HintCase hints[] = {
      {{200 + left.Left + 3, 50 + 8}, u"Open", true},
      {{200 + middle.Left, 50 + 3}, u"Browse", true},
      {{200 + 90, 50 + 3}, u"", false}, // a button without a hint
      {{200 + 50, 50 + 3}, u"", false},
      {{left.Left + 3, 8}, u"", false},
  };
  for (const HintCase& c : hints) {
    // The three output values start with contents that no case expects, which shows that the text
    // and the multi-line flag are written even when there is no hint.
    TRect r{1, 2, 3, 4};
    bool multiLine = true;
    String text = u"old";
    EXPECT_EQ(picture->NeedShowHint(nullptr, c.P, r, multiLine, text), c.Shown) << utf8(c.Text);
    EXPECT_EQ(text, String(c.Text));
    EXPECT_FALSE(multiLine);
    // The rectangle is checked only for a hint that is shown; for the others its contents are left
    // open.
    if (c.Shown) {
      EXPECT_EQ(r.TopLeft(), (TPoint{c.P.X, c.P.Y + cursor.Y})) << utf8(c.Text);
      EXPECT_GT(r.Width(), 0);
    }
  }
}

// --- themed and skinned buttons --------------------------------------------------------------------

// A visual-styles library that fills what it is asked to draw with a colour per part, and keeps a
// content rectangle 3, 2, 5 and 4 pixels inside the left, top, right and bottom.
struct FakeViewInfoTheme {
  // One request to draw, with the theme handle already turned back into the name of its class, so
  // a test can compare names instead of numbers.
  struct Call {
    String Class;
    int Part, State;
    TRect R;
  };
  // Static, because the exported functions are plain functions without an object to keep data in.
  // The contents would outlive a test, so the fixture clears them in SetUp.
  static inline std::map<HTHEME, String> Classes;
  static inline std::vector<Call> Drawn;
  static HTHEME OpenThemeData(HWND, LPCWSTR AClassList) {
    // The number grows with the map, so each opening gets a handle of its own: 0x300, then 0x301.
    // Closing removes nothing, so no number is given out twice before the map is cleared.
    HTHEME handle = HandleFromNumber<HTHEME>(0x300 + Classes.size());
    Classes[handle] = AClassList;
    return handle;
  }
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  static BOOL IsThemeActive() { return TRUE; }
  // Reports failure, so the caller gets no name for the current theme.
  static HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
  static BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) { return FALSE; }
  // The four margins differ, so mixed-up sides would show. A button at {43, 2, 58, 19} gets the
  // content rectangle {46, 4, 53, 15}.
  static HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* ABounds, RECT* AContent) {
    *AContent = {ABounds->left + 3, ABounds->top + 2, ABounds->right - 5, ABounds->bottom - 4};
    return S_OK;
  }
  static HRESULT DrawThemeBackground(HTHEME ATheme, HDC ADC, int APart, int AState, const RECT* ARect,
                                     const RECT*) {
    Drawn.push_back({Classes[ATheme], APart, AState, TRect(*ARect)});
    // The part number becomes the shade of green, so a pixel tells which part was drawn there:
    // part 6 gives RGB(0, 106, 0).
    HBRUSH brush = CreateSolidBrush(RGB(0, 100 + APart, 0));
    FillRect(ADC, ARect, brush);
    DeleteObject(brush);
    return S_OK;
  }
};

class ThemedEditViewInfoTest : public EditViewInfoTest {
protected:
  void SetUp() override {
    using kx::win::RegisterModuleExport;
    // Cleared before the units start, since they may open their themes from then on, and clearing
    // later would take away the names of handles already given out.
    FakeViewInfoTheme::Classes.clear();
    FakeViewInfoTheme::Drawn.clear();
    RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &FakeViewInfoTheme::OpenThemeData);
    RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &FakeViewInfoTheme::CloseThemeData);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &FakeViewInfoTheme::IsThemeActive);
    RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &FakeViewInfoTheme::GetCurrentThemeName);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeBackgroundPartiallyTransparent",
                         &FakeViewInfoTheme::IsThemeBackgroundPartiallyTransparent);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundContentRect",
                         &FakeViewInfoTheme::GetThemeBackgroundContentRect);
    RegisterModuleExport(u"UxTheme.dll", "DrawThemeBackground", &FakeViewInfoTheme::DrawThemeBackground);
    // The base class starts the units, so it comes after the functions are registered and the
    // library finds them from the beginning.
    EditViewInfoTest::SetUp();
  }
  void TearDown() override {
    // The reverse order of SetUp: the units stop while the theme functions can still be called,
    // and only then is the module removed.
    EditViewInfoTest::TearDown();
    kx::win::UnregisterModule(u"UxTheme.dll");
  }
};

// A themed editor (on NT 6.1, so the newer parts) draws its frame through the edit theme and
// fills two pixels inside it; a themed button its background through the button theme, or the
// combo-box theme's right-hand part, with the content inside the theme's content rectangle.
TEST_F(ThemedEditViewInfoTest, ThemedEditorsAndButtonsDrawThroughTheirThemes) {
  ASSERT_TRUE(qxPlatformVistaOrLater);
  for (bool combo : {false, true}) {
    SCOPED_TRACE(combo ? "combo-box button" : "button");
    EditPicture picture({{0, 0, 60, 21}, lfsStandard, ebs3D}, {{combo ? bkDown : bkEllipsis}});
    // Set after the layout is done, so the buttons stay where the 3D border of 2 pixels put them.
    picture->NativeStyle = true;
    picture->NativeState = 5;
    TkxEditButtonViewInfo* button = picture->ButtonsInfo[0];
    button->Data.ComboBoxStyle = combo;
    button->Data.NativeState = 2;
    // Forgets the calls of the previous round but keeps Classes, since handles opened earlier may
    // still be in use.
    FakeViewInfoTheme::Drawn.clear();
    CanvasBitmap b(64, 25, clRed);
    picture->Paint(b.Canvas);
    // Exactly two calls, the frame first and the button over it. The references below point into
    // this list, so nothing may be drawn while they are used.
    ASSERT_EQ(FakeViewInfoTheme::Drawn.size(), 2u);
    const FakeViewInfoTheme::Call& frame = FakeViewInfoTheme::Drawn[0];
    EXPECT_EQ(frame.Class, u"Edit");
    EXPECT_EQ(frame.Part, 6);
    EXPECT_EQ(frame.State, 5);
    EXPECT_EQ(frame.R, picture->Bounds);
    const FakeViewInfoTheme::Call& background = FakeViewInfoTheme::Drawn[1];
    EXPECT_EQ(background.Class, combo ? u"ComboBox" : u"Button");
    EXPECT_EQ(background.Part, combo ? 6 : 1);
    EXPECT_EQ(background.State, 2);
    EXPECT_EQ(background.R, button->Bounds);
    // The frame shows in a two-pixel band, the editor's background inside it.
    EXPECT_EQ(b.At(1, 10), RGB(0, 106, 0));
    EXPECT_EQ(b.At(2, 2), ColorToRGB(clWindow));
    // Dots in the theme's content rectangle; none for the combo-box button.
    int dots = 0;
    // The content rectangle is 58 - 43 - 3 - 5 = 7 pixels wide, under the 12 at which dots grow,
    // so three dots make 3 black pixels. The theme fills with green only, so it adds no black.
    b.InkOf(RGB(0, 0, 0), &dots);
    EXPECT_EQ(dots, combo ? 0 : 3);
  }
}

// Answers as a skin painter does: it draws the editor buttons itself.
class TSkinLikePainter : public TkxCustomLookAndFeelPainter {
  // The style reported is that of a skin, while every request to draw an editor button is written
  // down and nothing is put on the canvas.
  KX_CLASS(TSkinLikePainter, TkxCustomLookAndFeelPainter)
  TkxLookAndFeelStyle LookAndFeelStyle() override { return lfsSkin; }
  void DrawEditorButton(TkxCanvas*, const TRect& ARect, TkxEditBtnKind AButtonKind, TkxButtonState AState,
                        TkxEditBtnPosition APosition) override {
    Calls.push_back({ARect, AButtonKind, AState, APosition});
  }
  struct Call {
    TRect R;
    TkxEditBtnKind Kind;
    TkxButtonState State;
    TkxEditBtnPosition Position;
  };
  std::vector<Call> Calls;
};

} // namespace

// Placed between two parts of the unnamed namespace, which is closed before it and opened again
// after it; the class name is still visible here.
KX_CLASS_INFO(TSkinLikePainter) {}

namespace {

TEST_F(EditViewInfoTest, ASkinDrawsTheButtonsAndGlyphAndTextGoOnTop) {
  // Laid out from the last to the first, the text button takes 2..26 and the glyph 26..41 on the
  // left, the arrow 83..98 and the ellipsis 68..83 on the right.
  EditPicture picture({{0, 0, 100, 21}, lfsStandard, ebs3D}, {{bkEllipsis, bts3D, ebsNormal},
                                                              {bkDown, bts3D, ebsSelected},
                                                              {bkGlyph, bts3D, ebsPressed, true},
                                                              {bkText, bts3D, ebsDisabled, true, 24}});
  auto* painter = NewObject<TSkinLikePainter>();
  picture->Painter = painter;
  picture->UseSkins = true;
  CanvasBitmap b(104, 25, clRed);
  picture->DrawButtons(b.Canvas);
  // The calls come in the order of the buttons' indexes, not from the outside inward as they were
  // laid out, so the loop below can compare call i with button i.
  ASSERT_EQ(painter->Calls.size(), 4u);
  // Glyph and text buttons both reach the skin as the plain editor button, because their content
  // is added by the editor afterwards.
  const TkxEditBtnKind kinds[] = {kxbkEllipsisBtn, kxbkComboBtn, kxbkEditorBtn, kxbkEditorBtn};
  const TkxButtonState states[] = {kxbsNormal, kxbsHot, kxbsPressed, kxbsDisabled};
  const TkxEditBtnPosition positions[] = {kxbpRight, kxbpRight, kxbpLeft, kxbpLeft};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(painter->Calls[i].R, picture->ButtonsInfo[i]->Bounds) << i;
    EXPECT_EQ(painter->Calls[i].Kind, kinds[i]) << i;
    EXPECT_EQ(painter->Calls[i].State, states[i]) << i;
    EXPECT_EQ(painter->Calls[i].Position, positions[i]) << i;
  }
  // No plain background and no dots or arrow of the editor's own: the skin drew those, and this one
  // draws nothing. The glyph and the embossed caption are drawn over it.
  const TRect ellipsisAndArrow{picture->ButtonsInfo[1]->Bounds.Left, 2, picture->ButtonsInfo[0]->Bounds.Right,
                               19};
  int inside = 0;
  for (int y = ellipsisAndArrow.Top; y < ellipsisAndArrow.Bottom; ++y)
    for (int x = ellipsisAndArrow.Left; x < ellipsisAndArrow.Right; ++x)
      inside += b.At(x, y) == RGB(255, 0, 0);
  EXPECT_EQ(inside, ellipsisAndArrow.Width() * ellipsisAndArrow.Height());
  // RGB(0, 0, 128) is the navy of the glyph's square, so finding it shows that the glyph was
  // drawn. The shadow colour on the next line does the same for the disabled caption.
  EXPECT_NE(b.InkOf(RGB(0, 0, 128)), TRect{});
  EXPECT_NE(b.InkOf(ColorToRGB(clBtnShadow)), TRect{});
  // The picture lives on until the end of the test, so its pointer is cleared before the painter
  // is freed.
  picture->Painter = nullptr;
  painter->Free();
}

// Fills what it is asked to with green, when it is asked to handle the background at all.
class TOwnerBackground : public TObject {
public:
  // Called without a canvas it only answers whether it would draw. With one it fills far more than
  // the editor, so any limit on the area has to come from the caller.
  void Draw(TkxCustomEditViewInfo*, TkxCanvas* ACanvas, bool& AHandled) {
    AHandled = Handles;
    if (Handles && ACanvas) ACanvas->FillRect({0, 0, 1000, 1000}, clGreen);
  }
  bool Handles = false;
};

// The edit background by kind: in place solid, the owner's or none; stand-alone the frame,
// solid when themed, or the parent's image (nothing without an editor). The content rectangle
// stays as it was when the content is not to be drawn.
TEST_F(EditViewInfoTest, TheEditBackgroundIsDrawnByItsKind) {
  // Inside is the colour expected within the editor, where red means that nothing was drawn.
  // Border tells whether the outermost pixel on the left differs from it.
  struct KindCase {
    const char* Name;
    bool Inplace, Transparent, Native, OwnerDraws;
    bool IsTransparent;
    COLORREF Inside;
    bool Border;
  };
  const COLORREF window = ColorToRGB(clWindow), red = RGB(255, 0, 0), green = RGB(0, 128, 0);
  const KindCase cases[] = {
      {"in place", true, false, false, false, false, window, false},
      {"in place, transparent", true, true, false, false, true, red, false},
      {"in place, drawn by the owner", true, false, false, true, true, green, false},
      {"stand-alone", false, false, false, false, false, window, true},
      {"stand-alone, drawn by the owner", false, false, false, true, false, window, true},
      {"stand-alone, themed", false, false, true, false, false, window, false},
      {"stand-alone, transparent", false, true, false, false, true, red, false},
  };
  TOwnerBackground owner;
  for (const KindCase& c : cases) {
    EditPicture picture({{0, 0, 60, 21}, lfsStandard, ebs3D, c.Inplace}, {});
    picture->Transparent = c.Transparent;
    picture->NativeStyle = c.Native;
    owner.Handles = c.OwnerDraws;
    picture->SetOnDrawBackground(TkxEditDrawBackgroundEvent(&owner, &TOwnerBackground::Draw));
    EXPECT_EQ(picture->IsBackgroundTransparent(), c.IsTransparent) << c.Name;
    // The handler counts only in place: a stand-alone editor keeps its own background even when
    // the owner offers to draw.
    EXPECT_EQ(picture->IsCustomBackground(), c.OwnerDraws && c.Inplace) << c.Name;
    for (bool drawContent : {true, false}) {
      CanvasBitmap b(60, 21, clRed);
      // Of the pixels tested below, (10, 10) lies outside this rectangle and (30, 10) inside it,
      // so the two show the background and the content separately.
      const TRect content{20, 5, 40, 15};
      picture->DrawEditBackground(b.Canvas, picture->Bounds, content, drawContent);
      EXPECT_EQ(b.At(10, 10), c.Inside) << c.Name;
      // Without the content this pixel stays red in every case, even where the owner fills the
      // whole canvas with green.
      EXPECT_EQ(b.At(30, 10), drawContent ? c.Inside : red) << c.Name;
      EXPECT_EQ(b.At(0, 10) != c.Inside, c.Border) << c.Name;
    }
  }
}

// --- the view info as a record --------------------------------------------------------------------

TEST_F(EditViewInfoTest, ButtonsKeepTheirDataWhileTheCountChangesAndMoveWithTheOffset) {
  EditPicture picture({}, {{bkDown, bts3D, ebsPressed}, {bkText, btsFlat, ebsSelected}});
  // Kept to show that changing the count leaves existing button objects alone: the pointer must
  // stay the same through growing to three and shrinking to one.
  TkxEditButtonViewInfo* first = picture->ButtonsInfo[0];
  picture->SetButtonCount(3);
  EXPECT_EQ(picture->ButtonsInfo[0], first);
  EXPECT_EQ(picture->ButtonsInfo[1]->Data.State, ebsSelected);
  // A button added by growing starts with its default state and takes nothing from its neighbours.
  EXPECT_EQ(picture->ButtonsInfo[2]->Data.State, ebsNormal);
  picture->SetButtonCount(1);
  ASSERT_EQ(picture->ButtonsInfo.size(), 1u);
  EXPECT_EQ(picture->ButtonsInfo[0], first);

  picture->PressedButton = 0;
  // The index 1 is past the single button left. SaveButtonStates just copies the two numbers into
  // the Last fields, which the next checks compare.
  picture->SelectedButton = 1;
  picture->SaveButtonStates();
  EXPECT_EQ(picture->LastPressedButton, 0);
  EXPECT_EQ(picture->LastSelectedButton, 1);

  const TRect bounds = first->Bounds, client = picture->ClientRect;
  picture->InnerEditRect = client;
  // The button was not cut when it was laid out, so its Bounds and VisibleBounds are equal and
  // must move to the same place.
  picture->Offset(3, -2);
  TRect moved = bounds;
  moved.Offset(3, -2);
  EXPECT_EQ(first->Bounds, moved);
  EXPECT_EQ(first->VisibleBounds, moved);
  EXPECT_EQ(picture->InnerEditRect.TopLeft(), (TPoint{client.Left + 3, client.Top - 2}));
  // ShadowRect was set equal to BorderRect when the picture was made, so the two corners still
  // agree only if both moved by the same amount.
  EXPECT_EQ(picture->ShadowRect.TopLeft(), (TPoint{picture->BorderRect.Left, picture->BorderRect.Top}));

  auto copy = ViewInfoPtr(NewObject<TkxCustomEditViewInfo>());
  // The copy is made after the move, so it must carry the moved rectangles. It gets a button of
  // its own with the pressed state the first one was given.
  copy->Assign(picture.Info.get());
  ASSERT_EQ(copy->ButtonsInfo.size(), 1u);
  EXPECT_EQ(copy->ButtonsInfo[0]->Bounds, moved);
  EXPECT_EQ(copy->ButtonsInfo[0]->Data.State, ebsPressed);
  EXPECT_EQ(copy->BorderStyle, ebs3D);
  EXPECT_EQ(copy->GetBackgroundColor(), clWindow);
  EXPECT_EQ(copy->PressedButton, 0);
  EXPECT_EQ(copy->ClientRect, picture->ClientRect);
  EXPECT_EQ(copy->Bounds, TRect{}); // not copied

  // Created without an owner, so it has to be freed by hand at the end.
  auto* properties = NewObject<TkxCustomEditProperties>(static_cast<TPersistent*>(nullptr));
  EXPECT_EQ(properties->GetViewInfoClass().Class(), TkxCustomEditViewInfo::StaticClass());
  properties->Free();
}

} // namespace
