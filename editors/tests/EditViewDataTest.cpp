/*
 * Checks how editor view data turns properties, a style, a rectangle and a mouse event into a view
 * info: borders, client area, button bounds and states, colours and sizes. Most tests need no
 * editor; they create the view data from Properties and Style, run a calculation and compare the
 * view info with numbers worked out by hand. The view info also carries the pressed button from
 * one calculation to the next, so tests keep or replace it on purpose. Table tests share one
 * fixture and restore its state between cases. The themed tests register replacement UxTheme
 * exports before the units start, and the skin test registers a painter of its own.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxEdit.h"
#include "editors/kxEditUtils.h"
#include "editors/tests/TestSupport.h"
#include "foundation/qxOffice11.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "foundation/qxThemeManager.h"
#include "platform/rtl/RtlMath.h"
#include "platform/win/modules.h"

namespace {

using kx::graphics_test::CanvasBitmap;

// Deleter for the smart pointers below: objects made with NewObject are released through
// TObject::Free instead of a plain delete.
struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
template <class T> using Owned = std::unique_ptr<T, FreeObject>;

// One letter per visible button: Disabled, Normal, Pressed, Selected.
std::string states_of(TkxCustomEditViewInfo* AViewInfo) {
  std::string result;
  // State indexes the literal directly, so the enumerators must be numbered 0 to 3 in the order D,
  // N, P, S. The letters follow ButtonsInfo, so position i in the result is visible index i.
  for (TkxEditButtonViewInfo* button : AViewInfo->ButtonsInfo) result += "DNPS"[button->Data.State];
  return result;
}

// Properties, a style of their own and a view info: the view data works without an editor, as
// grids and size queries use it.
class EditViewDataTest : public EditorsTest {
public:
  // Member order matters here: the units start before the objects below are created and stop after
  // those are gone, since members are destroyed in reverse.
  TqxUnitsScope FLookAndFeel{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  Owned<TkxCustomEditProperties> Properties{
      NewObject<TkxCustomEditProperties>(static_cast<TPersistent*>(nullptr))};
  Owned<TkxEditStyle> Style{NewObject<TkxEditStyle>(static_cast<TPersistent*>(nullptr), false,
                                                    static_cast<TkxContainerStyle*>(nullptr), csNormal)};
  Owned<TkxCustomEditViewInfo> ViewInfo{NewObject<TkxCustomEditViewInfo>()};
  // Empty until Make or a test fills it. Declared after Properties and Style, so it is destroyed
  // before the two objects it was created from.
  Owned<TkxCustomEditViewData> ViewData;
  // Much smaller than the rectangles passed to Calculate, which is enough because the tests read
  // computed bounds and never pixels.
  CanvasBitmap Canvas{8, 8};

  // Replaces the previous view data, so anything set on the old one, such as Focused or
  // ContentOffset, is lost and references into it become invalid. Changes to Properties or Style
  // made before the call are picked up.
  TkxCustomEditViewData* Make(bool AIsInplace) {
    ViewData.reset(Properties->CreateViewData(Style.get(), AIsInplace));
    return ViewData.get();
  }
  // A width of 0 leaves the width to the button's kind and content; the size tests expect 12 + 4
  // for a 12-pixel glyph. The button is returned so that a caller can chain one more setting.
  TkxEditButton* AddButton(int AWidth, bool ALeft = false, TkxEditButtonKind AKind = bkEllipsis) {
    TkxEditButton* button = Properties->GetButtons()->Add();
    button->SetWidth(AWidth);
    button->SetLeftAlignment(ALeft);
    button->SetKind(AKind);
    return button;
  }
  // Needs a Make first. The default point (-1, -1) lies outside rectangles that start at the
  // origin, so a call with only a rectangle gives a layout without hover or press.
  void Calculate(const TRect& R, const TPoint& P = {-1, -1}, TkxMouseButton AButton = kxmbNone,
                 TShiftState AShift = {}, bool AIsMouseEvent = false) {
    ViewData->Calculate(Canvas.Canvas, R, P, AButton, AShift, ViewInfo.get(), AIsMouseEvent);
  }
  // Takes the position in ButtonsInfo, which has no entry for a hidden button, so it can differ
  // from the index in the button collection. The index is not checked; assert the size first where
  // the count is in question.
  TkxEditButtonViewInfo* Button(int AVisibleIndex) const { return ViewInfo->ButtonsInfo[AVisibleIndex]; }
  // A plain stand-alone frame: one-pixel single border, no transparent border.
  void SingleBorder() {
    // With the transparent border left on, a stand-alone editor gives up 2 pixels on each side, as
    // the {4, 4} case of the size test shows, and the one-pixel numbers would not hold.
    Style->SetTransparentBorder(false);
    Style->SetBorderStyle(ebsSingle);
  }
};

// Each case is a callback that receives the fixture, because the lambdas capture nothing. A case
// calls Make itself, after setting up the properties it needs.
TEST_F(EditViewDataTest, LaysOutBordersAndButtons) {
  struct Case {
    const char* Name;
    std::function<void(EditViewDataTest&)> Check;
  };
  const Case cases[] = {
      {"no visible button: no button view infos",
       [](EditViewDataTest& T) {
         // In place there is no border by default, so with the button hidden the client area is
         // the whole rectangle.
         T.AddButton(17)->SetVisible(false);
         T.Make(true);
         T.Calculate({0, 0, 100, 20});
         EXPECT_TRUE(T.ViewInfo->ButtonsInfo.empty());
         EXPECT_EQ(T.ViewInfo->ClientRect, TRect(0, 0, 100, 20));
       }},
      {"ebtHideInactive: none while unfocused, the button once focused",
       [](EditViewDataTest& T) {
         T.AddButton(17);
         T.Style->SetButtonTransparency(ebtHideInactive);
         // The point (50, 10) is over the editor but not over the place of the button, 83 to 100,
         // so the editor is hot while unfocused.
         T.Make(true)->Calculate(T.Canvas.Canvas, {0, 0, 100, 20}, {50, 10}, kxmbNone, {}, T.ViewInfo.get(), true);
         EXPECT_TRUE(T.ViewInfo->ButtonsInfo.empty()) << "hot is not enough";
         // Set on the existing view data rather than after a new Make, which would drop the flag
         // again.
         T.ViewData->Focused = true;
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->ButtonsInfo.size(), 1u);
       }},
      {"two right buttons of 17 in 30 pixels: the first laid out keeps 17, the second shows 13",
       [](EditViewDataTest& T) {
         T.AddButton(17);
         T.AddButton(17);
         T.Make(true);
         // Right buttons are laid out from the last to the first, starting at the right edge:
         // button 1 takes 30 - 17 = 13 to 30, button 0 takes 13 - 17 = -4 to 13. Bounds keeps the
         // full width of 17; VisibleBounds is cut at 0, which leaves 13.
         T.Calculate({0, 0, 30, 20});
         ASSERT_EQ(T.ViewInfo->ButtonsInfo.size(), 2u);
         EXPECT_EQ(T.Button(1)->Bounds, TRect(13, 0, 30, 20));
         EXPECT_EQ(T.Button(1)->VisibleBounds, TRect(13, 0, 30, 20));
         EXPECT_EQ(T.Button(0)->Bounds, TRect(-4, 0, 13, 20));
         EXPECT_EQ(T.Button(0)->VisibleBounds, TRect(0, 0, 13, 20));
         EXPECT_EQ(T.Button(0)->ButtonIndex, 0);
         EXPECT_TRUE(T.Button(0)->Data.Leftmost);
         EXPECT_TRUE(T.Button(1)->Data.Rightmost);
       }},
      {"left and right buttons: the client lies between them",
       [](EditViewDataTest& T) {
         // Both sides are filled from the outside in, the last added first. On the left that puts
         // button 2 at 0 to 16 and button 0 at 16 to 31; the single right button takes 100 - 17 =
         // 83 to 100.
         T.AddButton(15, true);
         T.AddButton(17);
         T.AddButton(16, true);
         T.Make(true);
         T.Calculate({0, 0, 100, 20});
         // Visible index 2 is laid out first: the outermost left button.
         EXPECT_EQ(T.Button(2)->Bounds, TRect(0, 0, 16, 20));
         EXPECT_EQ(T.Button(0)->Bounds, TRect(16, 0, 31, 20));
         EXPECT_EQ(T.Button(1)->Bounds, TRect(83, 0, 100, 20));
         EXPECT_TRUE(T.Button(2)->Data.Leftmost);
         EXPECT_TRUE(T.Button(0)->Data.Rightmost);
         // Leftmost and Rightmost are meant within one side: the only button on the right is both,
         // although two buttons lie to its left.
         EXPECT_TRUE(T.Button(1)->Data.Leftmost && T.Button(1)->Data.Rightmost);
         EXPECT_EQ(T.ViewInfo->ClientRect, TRect(31, 0, 83, 20));
       }},
      {"buttons only, one stretchable of three: all the free width goes to it",
       [](EditViewDataTest& T) {
         // The widths add up to 60, leaving 40 of 100 pixels free. Button 1 gets them all, 20 + 40
         // = 60, and so spans 10 to 70.
         T.AddButton(10)->SetStretchable(false);
         T.AddButton(20);
         T.AddButton(30)->SetStretchable(false);
         T.Properties->ChangeButtonsViewStyle(bvsButtonsOnly);
         T.Make(true);
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.Button(0)->Bounds, TRect(0, 0, 10, 20));
         EXPECT_EQ(T.Button(1)->Bounds, TRect(10, 0, 70, 20));
         EXPECT_EQ(T.Button(1)->VisibleBounds, TRect(10, 0, 70, 20));
         EXPECT_EQ(T.Button(2)->Bounds, TRect(70, 0, 100, 20));
       }},
      {"buttons only, none stretchable: in proportion, the last taking the remainder",
       [](EditViewDataTest& T) {
         // Sharing starts at the right: 30 + 20 = 50, then 20 + 13 = 33, and button 0 ends with 10
         // + 7 = 17. Giving the remainder to the last one makes up for the rounded-down division,
         // so the buttons fill all 100 pixels.
         for (int width : {10, 20, 30}) T.AddButton(width)->SetStretchable(false);
         T.Properties->ChangeButtonsViewStyle(bvsButtonsOnly);
         T.Make(true);
         T.Calculate({0, 0, 100, 20});
         // 40 free pixels: 30 * 40 / 60 = 20, 20 * 40 / 60 = 13, and the 7 left over.
         EXPECT_EQ(T.Button(2)->Bounds, TRect(50, 0, 100, 20));
         EXPECT_EQ(T.Button(1)->Bounds, TRect(17, 0, 50, 20));
         EXPECT_EQ(T.Button(0)->Bounds, TRect(0, 0, 17, 20));
         EXPECT_TRUE(T.ViewData->ButtonsOnlyStyle);
       }},
      {"buttons only, left-aligned buttons grow to the right and push their right neighbours",
       [](EditViewDataTest& T) {
         // Before the stretch button 1 covers 0 to 20 and button 0 follows at 20 to 30. Growing
         // button 1 by 16 must move button 0 by the same 16, to 36 to 46, where the right button,
         // now 30 + 24 = 54 wide, begins.
         T.AddButton(10, true)->SetStretchable(false);
         T.AddButton(20, true);
         T.AddButton(30);
         T.Properties->ChangeButtonsViewStyle(bvsButtonsOnly);
         T.Make(true);
         T.Calculate({0, 0, 100, 20});
         // 40 free pixels for the two stretchable ones: 30 * 40 / 50 = 24 to the right one, 16 left.
         EXPECT_EQ(T.Button(1)->Bounds, TRect(0, 0, 36, 20));
         EXPECT_EQ(T.Button(0)->Bounds, TRect(36, 0, 46, 20));
         EXPECT_EQ(T.Button(0)->VisibleBounds, TRect(36, 0, 46, 20));
         EXPECT_EQ(T.Button(2)->Bounds, TRect(46, 0, 100, 20));
         EXPECT_FALSE(T.Button(0)->Data.LeftAlignment) << "cleared in the buttons-only view";
         EXPECT_FALSE(T.Button(0)->Data.Rightmost) << "buttons on the right follow";
       }},
      {"an in-place size query (right edge MaxInt) is never buttons-only",
       [](EditViewDataTest& T) {
         T.AddButton(10);
         T.Properties->ChangeButtonsViewStyle(bvsButtonsAutoWidth);
         T.Make(true);
         // The buttons-only flag is worked out again by each calculation, so the same view data
         // answers false for the size query and true for a real rectangle.
         T.Calculate({0, 0, MaxInt, 20});
         EXPECT_FALSE(T.ViewData->ButtonsOnlyStyle);
         T.Calculate({0, 0, 100, 20});
         EXPECT_TRUE(T.ViewData->ButtonsOnlyStyle);
       }},
      {"stand-alone UltraFlat border: single width, highlight colours",
       [](EditViewDataTest& T) {
         T.Style->SetTransparentBorder(false);
         T.Style->SetBorderStyle(ebsUltraFlat);
         T.AddButton(17);
         // UltraFlat is resolved while calculating: the view info reports ebsSingle with one pixel
         // a side, so the border rectangle ends at 99 and the button starts at 99 - 17 = 82.
         T.Make(false);
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->BorderStyle, ebsSingle);
         // The base class has a BorderStyle of its own that the derived member hides; only the
         // qualified name reaches it, and both must agree.
         EXPECT_EQ(T.ViewInfo->TkxContainerViewInfo::BorderStyle, cbsSingle);
         EXPECT_EQ(T.ViewInfo->BorderExtent, TRect(1, 1, 1, 1));
         EXPECT_EQ(T.ViewInfo->BorderRect, TRect(1, 1, 99, 19));
         EXPECT_EQ(T.Button(0)->Bounds, TRect(82, 1, 99, 19)) << "inside the border";
         EXPECT_EQ(T.ViewInfo->BorderColor, clBtnShadow);
         T.ViewData->Focused = true;
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->BorderColor, clHighlight);
         // No new Make is needed: the calculation reads the style afresh. Focused is still true
         // from above, which is why the selected colour is expected.
         T.Style->SetBorderStyle(ebsOffice11);
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->BorderColor, qxOffice11SelectedBorderColor);
         EXPECT_EQ(T.Button(0)->Data.Style, btsOffice11) << "the default button style by border style";
       }},
      {"other border styles: the style's colour and the standard width on the style's edges",
       [](EditViewDataTest& T) {
         // Called for switching the transparent border off; the border style it sets is replaced
         // on the next line.
         T.SingleBorder();
         T.Style->SetBorderStyle(ebs3D);
         T.Style->SetBorderColor(clRed);
         T.Style->SetEdges({bLeft, bBottom});
         T.Make(false);
         T.Calculate({0, 0, 100, 20});
         // A 3D border is 2 pixels wide, and sides missing from the edges take no room: left 2,
         // top 0, right 0, bottom 2.
         EXPECT_EQ(T.ViewInfo->BorderExtent, TRect(2, 0, 0, 2));
         EXPECT_EQ(T.ViewInfo->BorderColor, clRed);
         EXPECT_EQ(T.ViewInfo->Edges, TkxBorders({bLeft, bBottom}));
       }},
      {"shadow: 3 more pixels right and bottom, only stand-alone",
       [](EditViewDataTest& T) {
         T.SingleBorder();
         T.Style->SetShadow(true);
         T.Make(false);
         T.Calculate({0, 0, 100, 20});
         EXPECT_TRUE(T.ViewInfo->Shadow);
         // One border pixel plus 3 for the shadow makes 4 on the right and bottom, so the inner
         // rectangle ends at 100 - 4 = 96 and 20 - 4 = 16.
         EXPECT_EQ(T.ViewInfo->BorderExtent, TRect(1, 1, 4, 4));
         EXPECT_EQ(T.ViewInfo->ShadowRect, TRect(1, 1, 96, 16));
         EXPECT_EQ(T.ViewInfo->ClientRect, TRect(1, 1, 96, 16));
         // The style still asks for a shadow here; being in place is enough to suppress it and to
         // take the border extent back to zero.
         T.Make(true);
         T.Calculate({0, 0, 100, 20});
         EXPECT_FALSE(T.ViewInfo->Shadow);
         EXPECT_EQ(T.ViewInfo->BorderExtent, TRect());
       }},
      {"content offsets (1, 1, 1, 3) stand-alone, (1, 1, 1, 1) in place",
       [](EditViewDataTest& T) {
         // A reference into the view data, valid only until the next Make, so its checks must come
         // before the in-place one below.
         const TkxEditContentParams& standAlone = T.Make(false)->EditContentParams;
         EXPECT_EQ(standAlone.Offsets, TRect(1, 1, 1, 3));
         EXPECT_EQ(standAlone.SizeCorrection.cx, 1);
         EXPECT_EQ(standAlone.SizeCorrection.cy, 0);
         EXPECT_EQ(standAlone.Options, TkxEditContentOptions{ecoOffsetButtonContent});
         EXPECT_EQ(T.Make(true)->EditContentParams.Offsets, TRect(1, 1, 1, 1));
       }},
      {"in place the border extent is the content offset",
       [](EditViewDataTest& T) {
         T.AddButton(17);
         // The offset is set between Make and Calculate, as it belongs to the view data. The
         // border rectangle becomes 2, 1, 100 - 3 = 97, 20 - 1 = 19, and the button is measured
         // from that right edge: 97 - 17 = 80.
         T.Make(true)->ContentOffset = {2, 1, 3, 1};
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->BorderRect, TRect(2, 1, 97, 19));
         EXPECT_TRUE(T.ViewInfo->HasContentOffsets);
         EXPECT_EQ(T.Button(0)->Bounds, TRect(80, 1, 97, 19));
         EXPECT_EQ(T.ViewInfo->ClientRect, TRect(2, 1, 80, 19));
       }},
  };
  // Cases run on one fixture, so what they change has to be undone here: buttons, buttons view
  // style, edit style and view info. A new case that changes another property needs its reset
  // added. The view data is not reset, because each case makes its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Properties->GetButtons()->Clear();
    Properties->ChangeButtonsViewStyle(bvsNormal);
    Style->RestoreDefaults();
    ViewInfo.reset(NewObject<TkxCustomEditViewInfo>());
    c.Check(*this);
  }
}

// Replays mouse events against one view info per sequence. What a step expects can depend on the
// steps before it, so their order is part of the test.
TEST_F(EditViewDataTest, ButtonStatesFollowTheMouse) {
  struct Step {
    TPoint P;
    // The button that changed in this event, with Shift giving the state after it: a press is
    // kxmbLeft with ssLeft, a release is kxmbLeft with an empty Shift, and a move is kxmbNone.
    TkxMouseButton Button;
    TShiftState Shift;
    const char* States;
    // Visible indices, with -1 for none. In these steps at most one of the two is set: a pressed
    // button is not reported as selected as well.
    int Pressed, Selected;
    bool ReallyPressed;
  };
  struct Sequence {
    const char* Name;
    int CaptureButton; // -1: no editor
    bool SecondDisabled;
    std::vector<Step> Steps;
  };
  // A move with the left button held does not count as a press. Once the mouse has left button 1,
  // coming back finds no pressed button, so it stays up. With the capture on visible index 1 the
  // return to (90, 10) presses it again, while (70, 10) over button 0 stays normal because that
  // button does not hold the capture.
  const TShiftState left{ssLeft};
  // Button 1 lies at 80..100, button 0 at 60..80; (30, 10) is over the text.
  const Sequence sequences[] = {
      {"hover, press, release inside and outside",
       -1,
       false,
       {{{90, 10}, kxmbNone, {}, "NS", -1, 1, false},
        {{90, 10}, kxmbLeft, left, "NP", 1, -1, true},
        {{85, 10}, kxmbNone, left, "NP", 1, -1, true},
        {{85, 10}, kxmbLeft, {}, "NS", -1, 1, false},
        {{70, 10}, kxmbLeft, left, "PN", 0, -1, true},
        {{30, 10}, kxmbLeft, {}, "NN", -1, -1, false}}},
      {"drag out and back without the capture: the button stays up",
       -1,
       false,
       {{{90, 10}, kxmbLeft, left, "NP", 1, -1, true},
        {{30, 10}, kxmbNone, left, "NN", -1, -1, false},
        {{90, 10}, kxmbNone, left, "NN", -1, -1, false},
        {{70, 10}, kxmbNone, left, "NN", -1, -1, false}}},
      {"drag out and back while the button holds the capture: pressed again",
       1,
       false,
       {{{90, 10}, kxmbLeft, left, "NP", 1, -1, true},
        {{30, 10}, kxmbNone, left, "NN", -1, -1, false},
        {{90, 10}, kxmbNone, left, "NP", 1, -1, true},
        {{70, 10}, kxmbNone, left, "NN", -1, -1, false}}},
      {"a disabled button is never hot nor pressed",
       -1,
       true,
       {{{90, 10}, kxmbNone, {}, "ND", -1, -1, false},
        {{90, 10}, kxmbLeft, left, "ND", -1, -1, false},
        {{70, 10}, kxmbNone, {}, "SD", -1, 0, false}}},
      {"keyboard modifiers do not count; another mouse button does",
       -1,
       false,
       {{{90, 10}, kxmbNone, {ssShift, ssCtrl}, "NS", -1, 1, false},
        {{90, 10}, kxmbRight, {ssRight}, "NN", -1, -1, false},
        {{90, 10}, kxmbLeft, {ssLeft, ssDouble}, "NP", 1, -1, true}}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.Name);
    Properties->GetButtons()->Clear();
    AddButton(20);
    // Added last, this is visible index 1 and lies rightmost, under the point (90, 10) that the
    // sequences use.
    AddButton(20)->SetEnabled(!s.SecondDisabled);
    Owned<TkxCustomEdit> edit;
    if (s.CaptureButton >= 0) {
      edit.reset(NewObject<TkxCustomEdit>(nullptr, true));
      // The editor has properties of its own, so the two buttons are copied into them and the view
      // data is created from the editor's properties, not from the fixture's.
      edit->GetProperties()->Assign(Properties.get());
      edit->SetBounds(0, 0, 100, 20);
      // Stands in for a real press on the editor: the calculation learns about the capture through
      // SetEdit alone, so both calls are needed for this sequence.
      edit->SetCaptureButtonVisibleIndex(s.CaptureButton);
      ViewData.reset(edit->GetProperties()->CreateViewData(edit->GetStyle(), true));
      ViewData->SetEdit(edit.get());
    } else {
      Make(true);
    }
    // A new view info forgets the button pressed at the end of the previous sequence. It must not
    // be replaced inside the step loop, or a press could not last into the following move.
    ViewInfo.reset(NewObject<TkxCustomEditViewInfo>());
    for (size_t i = 0; i < s.Steps.size(); ++i) {
      const Step& step = s.Steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      Calculate({0, 0, 100, 20}, step.P, step.Button, step.Shift, true);
      EXPECT_EQ(states_of(ViewInfo.get()), step.States);
      EXPECT_EQ(ViewInfo->PressedButton, step.Pressed);
      EXPECT_EQ(ViewInfo->SelectedButton, step.Selected);
      EXPECT_EQ(ViewInfo->IsButtonReallyPressed, step.ReallyPressed);
    }
  }
}

// Follows one view data through a series of changes, each adding to the settings left by the ones
// before, so the checks cannot be reordered freely.
TEST_F(EditViewDataTest, PictureOffsetStateAndOptions) {
  AddButton(20);
  Make(false);
  // The picture keeps its place in the canvas and is calculated at the origin.
  ViewData->CalculateEx(Canvas.Canvas, {10, 5, 110, 25}, {100, 15}, kxmbNone, {}, ViewInfo.get(), true);
  // The mouse point moves with the picture: (100, 15) less the offset (10, 5) is (90, 10), which
  // is over the right-hand button and makes it selected.
  EXPECT_EQ(ViewInfo->Left, 10);
  EXPECT_EQ(ViewInfo->Top, 5);
  EXPECT_EQ(ViewInfo->Bounds, TRect(0, 0, 100, 20));
  EXPECT_EQ(states_of(ViewInfo.get()), "S");
  EXPECT_EQ(ViewInfo->ContainerState, (TkxContainerState{csNormal, csHotTrack}));
  EXPECT_EQ(ViewInfo->HotState, chsSelected);
  EXPECT_EQ(ViewInfo->EditProperties, Properties.get());
  EXPECT_EQ(ViewInfo->Font, Style->GetVisibleFont());

  // The hot area leaves the content offsets out; the mouse held down elsewhere is no hover.
  ViewData->ContentOffset = {4, 4, 4, 4};
  // With offsets of 4 the hot area starts at x = 4, so a point at x = 2 is inside the editor's
  // bounds and still leaves it normal.
  Calculate({0, 0, 100, 20}, {2, 10});
  EXPECT_EQ(ViewInfo->ContainerState, TkxContainerState{csNormal});
  EXPECT_EQ(ViewInfo->HotState, chsNormal);
  Calculate({0, 0, 100, 20}, {50, 10}, kxmbNone, {ssLeft});
  EXPECT_FALSE(ViewInfo->ContainerState.Contains(csHotTrack));
  // The point stays inside the hot area, so this shows that disabled replaces the hover state
  // instead of being combined with it, and that the button follows the editor.
  ViewData->Enabled = false;
  Calculate({0, 0, 100, 20}, {50, 10});
  EXPECT_EQ(ViewInfo->ContainerState, TkxContainerState{csDisabled});
  EXPECT_EQ(states_of(ViewInfo.get()), "D");
  ViewData->Enabled = true;
  // The editor must be enabled again first, or the disabled state would hide the effect of
  // designing. The point (90, 10) is over the button, which would otherwise be selected.
  ViewData->IsDesigning = true;
  Calculate({0, 0, 100, 20}, {90, 10});
  EXPECT_EQ(ViewInfo->HotState, chsNoHotTrack);
  EXPECT_EQ(states_of(ViewInfo.get()), "N") << "no hot buttons while designing";

  ViewData->EditContentParams.ExternalBorderBounds = {0, 0, 5, 5};
  ViewData->EditContentParams.Options.Include(ecoShowFocusRectWhenInplace);
  // These are the options to start from; the calculation adds the external border and focus
  // rectangle flags to the view info, next to the one given here.
  ViewData->PaintOptions = {epoAutoHeight};
  Calculate({0, 0, 100, 20});
  EXPECT_EQ(ViewInfo->PaintOptions,
            TkxEditPaintOptions({epoAutoHeight, epoHasExternalBorder, epoShowFocusRectWhenInplace}));
  EXPECT_EQ(ViewInfo->PopupBorderStyle, epbsDefault) << "without an editor the style's";

  // Starts with some text so that the check can tell an output that was cleared from one that was
  // not touched.
  String text = u"x";
  ViewData->EditValueToText(Variant(5), text);
  EXPECT_EQ(text, u"");
}

// The popup border is settled in steps: an explicit popup style wins, otherwise it comes from the
// editor's border style or, in place, from the look and feel's kind.
TEST_F(EditViewDataTest, AnEditorsPopupBorderFollowsItsBorderOrItsKind) {
  Owned<TkxCustomEdit> edit{NewObject<TkxCustomEdit>(nullptr)};
  // Creates new view data on each call, since being in place is fixed at creation, and connects
  // the editor, without which the style's own default would be reported.
  const auto popup_border = [&](bool AIsInplace) {
    ViewData.reset(edit->GetProperties()->CreateViewData(edit->GetStyle(), AIsInplace));
    ViewData->SetEdit(edit.get());
    Calculate({0, 0, 100, 20});
    return ViewInfo->PopupBorderStyle;
  };
  edit->GetStyle()->SetBorderStyle(ebsFlat);
  EXPECT_EQ(popup_border(false), epbsFlat);
  edit->GetStyle()->SetBorderStyle(ebsNone);
  EXPECT_EQ(popup_border(false), epbsFlat) << "no buttons: by the border style";
  // The border style is still ebsNone here, so in place the standard kind alone has to produce the
  // 3D frame.
  edit->GetStyle()->GetLookAndFeel()->SetKind(lfStandard);
  EXPECT_EQ(popup_border(true), epbsFrame3D);
  // Nothing else changes between the last two checks, so the explicit style is shown to override
  // what the kind gave.
  edit->GetStyle()->SetPopupBorderStyle(epbsSingle);
  EXPECT_EQ(popup_border(true), epbsSingle);
}

// Counts the view data alive; its content size fails for a Null value.
class TCountedViewData : public TkxCustomEditViewData {
  KX_CLASS(TCountedViewData, TkxCustomEditViewData)
  TCountedViewData(TkxCustomEditProperties* AProperties, TkxCustomEditStyle* AStyle, bool AIsInplace)
      : TkxCustomEditViewData(AProperties, AStyle, AIsInplace) {
    ++Live;
  }
  // Destruction is counted in the destructor, so an object freed while an exception unwinds is
  // counted like any other.
  ~TCountedViewData() override { --Live; }
  TSize GetEditContentSize(TkxCanvas*, const Variant& AEditValue,
                           const TkxEditSizeProperties& ARoom) override {
    if (AEditValue.IsNull()) throw Exception(u"no content");
    // Echoes the inputs so that the caller's result proves they arrived: the width is the room's,
    // and the height is 1 in place and 2 stand-alone.
    return {ARoom.Width, GetIsInplace() ? 1 : 2};
  }
  // Shared by all instances and not reset by a test, so it has to be back at 0 when a test ends.
  static inline int Live = 0;
};
KX_CLASS_INFO(TCountedViewData) {}

class TCountedProperties : public TkxCustomEditProperties {
  KX_CLASS(TCountedProperties, TkxCustomEditProperties)
  using TkxCustomEditProperties::TkxCustomEditProperties;
  // The hook that decides which class CreateViewData instantiates; overriding it is all a
  // properties class needs to get view data of its own kind.
  TkxCustomEditViewDataClass GetViewDataClass() const override { return TCountedViewData::StaticClass(); }
};
KX_CLASS_INFO(TCountedProperties) {}

TEST_F(EditViewDataTest, PropertiesAskAViewDataOfTheirOwnClassAndFreeItAlsoOnAnError) {
  Owned<TkxCustomEditProperties> properties{
      NewObject<TCountedProperties>(static_cast<TPersistent*>(nullptr))};
  // The third argument turns on the preview mode, which is checked below together with the class,
  // the properties and the in-place flag.
  ViewData.reset(properties->CreateViewData(Style.get(), true, true));
  EXPECT_EQ(ViewData->ClassType(), TCountedViewData::StaticClass());
  EXPECT_EQ(ViewData->GetProperties(), properties.get());
  EXPECT_TRUE(ViewData->GetIsInplace());
  EXPECT_TRUE(ViewData->PreviewMode);
  // Frees the test's own instance first, so that Live afterwards counts only view data created
  // inside GetEditContentSize.
  ViewData.reset();
  const TkxEditSizeProperties room{0, 0, 30};
  EXPECT_EQ(properties->GetEditContentSize(Canvas.Canvas, Style.get(), true, Variant(1), room), TSize(30, 1));
  EXPECT_EQ(properties->GetEditContentSize(Canvas.Canvas, Style.get(), false, Variant(1), room),
            TSize(30, 2));
  EXPECT_EQ(TCountedViewData::Live, 0);
  // The Null value makes the content size throw halfway through the call. The exception has to
  // reach the caller, and the temporary view data must be gone by then.
  EXPECT_THROW(properties->GetEditContentSize(Canvas.Canvas, Style.get(), false, Null(), room), Exception);
  EXPECT_EQ(TCountedViewData::Live, 0) << "freed also on the error";
}

// Compares whole editor sizes with sums written out part by part: border, button width, content
// offsets, text or glyph height.
TEST_F(EditViewDataTest, SizesWithoutAnEditor) {
  auto glyph = kx::graphics_test::SolidBitmap(12, 40, clRed);
  TCustomImageList images(16, 30);
  images.AddMasked(kx::graphics_test::SolidBitmap(16, 30, clGreen).get(), clFuchsia);
  // The height is measured with the font the style shows, because the expected one-line content
  // height must come from the same font as the size under test.
  Canvas.Canvas->SetFont(Style->GetVisibleFont());
  const int textHeight = kxTextMetricHeight(Canvas.Canvas->GetHandle());
  // The natural width of an ellipsis button is this system metric, so it is read at run time
  // rather than written as a number.
  const int bar = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    const char* Name;
    bool IsInplace;
    std::function<void(EditViewDataTest&)> Setup;
    TSize Size;
  };
  const Case cases[] = {
      {"stand-alone, nothing but the border", false, [](EditViewDataTest&) {}, {4, 4}},
      {"in place, nothing at all", true, [](EditViewDataTest&) {}, {0, 0}},
      {"stand-alone buttons with automatic width: the content is one text line",
       false,
       [](EditViewDataTest& T) {
         T.AddButton(17);
         // Automatic width leaves only the button between the borders, 2 + 17 + 2 = 21. The height
         // adds the content offsets, 1 above and 3 below, to the 4 border pixels and the text
         // line.
         T.Properties->ChangeButtonsViewStyle(bvsButtonsAutoWidth);
       },
       {2 + 17 + 2, 4 + (1 + 3) + textHeight}},
      {"in place, a 40-pixel glyph asks for its height and the 3D frame's",
       true,
       [&](EditViewDataTest& T) {
         // The 3D button frame adds 4 to the glyph in both directions: 12 + 4 = 16 wide and 40 + 4
         // = 44 high.
         T.AddButton(0, false, bkGlyph)->SetGlyph(glyph.get());
         T.Style->SetButtonStyle(bts3D);
       },
       {12 + 4, 40 + 4}},
      {"stand-alone the glyph also asks for the border around the buttons",
       false,
       [&](EditViewDataTest& T) {
         // Same button as in place, with 2 border pixels a side: 2 + 16 + 2 = 20 wide. The height
         // is the 44 of the framed glyph plus the 4 of the border, 48.
         T.AddButton(0, false, bkGlyph)->SetGlyph(glyph.get());
         T.Style->SetButtonStyle(bts3D);
       },
       {2 + 12 + 4 + 2, 2 + 40 + 2 + 4}},
      {"an image of the image list counts instead of the glyph",
       true,
       [&](EditViewDataTest& T) {
         // The image is 16 by 30 and the glyph 12 by 40, so the source of each number shows: the
         // height follows the image, 30 plus 2 for a flat button, and the width stays at 12 + 4.
         T.Properties->SetImages(&images);
         TkxEditButton* button = T.AddButton(0, false, bkGlyph);
         button->SetGlyph(glyph.get());
         button->SetImageIndex(0);
         T.Style->SetButtonStyle(btsFlat);
       },
       {12 + 4, 30 + 2}}, // the width still follows the glyph
      {"an invisible glyph button counts for nothing",
       true,
       [&](EditViewDataTest& T) {
         T.AddButton(0, false, bkGlyph)->SetGlyph(glyph.get());
         // Hidden only after the glyph is set, so the glyph is there and would ask for 40 pixels
         // if hidden buttons were measured.
         T.Properties->GetButtons()->GetItem(0)->SetVisible(false);
       },
       {0, 0}},
      {"an ellipsis button needs no height",
       true,
       [](EditViewDataTest& T) { T.AddButton(0); },
       {bar, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Properties->GetButtons()->Clear();
    // Detaches the list a former case may have set; otherwise its image could go on replacing the
    // glyph in the cases that follow.
    Properties->SetImages(nullptr);
    Properties->ChangeButtonsViewStyle(bvsNormal);
    Style->RestoreDefaults();
    c.Setup(*this);
    // Asked through the properties, so no Make is needed. The value and the size properties are
    // left empty, which keeps the expected sums free of content of their own.
    const TSize size = Properties->GetEditSize(Canvas.Canvas, Style.get(), c.IsInplace, Variant(), {});
    EXPECT_EQ(size.cx, c.Size.cx);
    EXPECT_EQ(size.cy, c.Size.cy);
  }
}

TEST_F(EditViewDataTest, AStandAloneEditorsConstraintsBoundTheSize) {
  Owned<TkxCustomEdit> edit{NewObject<TkxCustomEdit>(nullptr)};
  auto glyph = kx::graphics_test::SolidBitmap(12, 40, clRed);
  TkxEditButton* button = edit->GetProperties()->GetButtons()->Add();
  button->SetKind(bkGlyph);
  button->SetGlyph(glyph.get());
  edit->GetStyle()->SetButtonStyle(bts3D);
  ViewData.reset(edit->GetProperties()->CreateViewData(edit->GetStyle(), false));
  ViewData->SetEdit(edit.get());
  // Without constraints this is the stand-alone glyph size: 2 + 12 + 4 + 2 = 20 by 2 + 40 + 2 + 4
  // = 48.
  EXPECT_EQ(ViewData->GetEditSize(Canvas.Canvas, Variant(), {}), TSize(20, 48));
  // The maximum cuts the height from 48 to 30, and the minimum below lifts the width from 20 to
  // 200.
  edit->GetConstraints()->SetMaxHeight(30);
  edit->GetConstraints()->SetMinWidth(200);
  EXPECT_EQ(ViewData->GetEditSize(Canvas.Canvas, Variant(), {}), TSize(200, 30));
  edit->GetConstraints()->SetMinHeight(35); // raises the maximum too
  // Lies above the 200 already reached, so it changes nothing; only the height moves, to the 35
  // that is now both minimum and maximum.
  edit->GetConstraints()->SetMaxWidth(250);
  EXPECT_EQ(ViewData->GetEditSize(Canvas.Canvas, Variant(), {}), TSize(200, 35));

  // The constant part is what the border and the buttons take; the glyph asks for more content.
  TSize minContent;
  EXPECT_EQ(edit->GetProperties()->GetEditConstantPartSize(Canvas.Canvas, edit->GetStyle(), false, {}, minContent),
            TSize(20, 4));
  // The two parts add up to the unconstrained height, 4 + 44 = 48. The constraints set above leave
  // both parts alone.
  EXPECT_EQ(minContent, TSize(0, 44));
}

// Extreme widths and rectangles: what is checked is that buttons stay inside the editor, that
// neighbours meet and that sizes do not turn negative.
TEST_F(EditViewDataTest, BadInputLaysOutWithoutHarm) {
  // A size query of a stand-alone buttons-only editor shares nearly MaxInt pixels out: widths
  // times free width need 64 bits, and the shares keep their proportions.
  for (int width : {17, 20, 30}) AddButton(width)->SetStretchable(false);
  Properties->ChangeButtonsViewStyle(bvsButtonsOnly);
  SingleBorder();
  Make(false);
  Calculate({0, 0, MaxInt, MaxInt});
  ASSERT_EQ(ViewInfo->ButtonsInfo.size(), 3u);
  // The single border takes one pixel at either end, so the row starts at 1 and has to end at
  // MaxInt - 1 without a gap between neighbours.
  EXPECT_EQ(Button(0)->Bounds.Left, 1);
  EXPECT_EQ(Button(0)->Bounds.Right, Button(1)->Bounds.Left);
  EXPECT_EQ(Button(1)->Bounds.Right, Button(2)->Bounds.Left);
  EXPECT_EQ(Button(2)->Bounds.Right, MaxInt - 1);
  // The room to share: MaxInt less 2 border pixels and the three widths, 17 + 20 + 30 = 67.
  const int free = MaxInt - 2 - 67;
  // The product is formed in 64 bits, as 30 times nearly MaxInt does not fit an int. Only buttons
  // 2 and 1 have a share to compute; button 0 takes the rest, which the edge checks above cover.
  EXPECT_EQ(Button(2)->Bounds.Width(), 30 + static_cast<int>(30LL * free / 67));
  EXPECT_EQ(Button(1)->Bounds.Width(), 20 + static_cast<int>(20LL * free / 67));
  const TSize size = ViewData->GetEditSize(Canvas.Canvas, Variant(), {});
  Canvas.Canvas->SetFont(Style->GetVisibleFont());
  EXPECT_EQ(size.cy, 2 + (1 + 3) + kxTextMetricHeight(Canvas.Canvas->GetHandle())) << "the height as ever";
  // The exact width is left open; a sum that overflowed into a negative number would fail here.
  EXPECT_GT(size.cx, 0);

  struct Case {
    const char* Name;
    // Used for both buttons of a case, one aligned to the left and one to the right, so that they
    // compete for the same room.
    int Width;
    TRect Bounds;
  };
  const Case cases[] = {
      {"a million-pixel button", 1000000, {0, 0, 100, 20}},
      {"an empty rectangle", 17, {0, 0, 0, 0}},
      {"an inside-out rectangle", 17, {50, 50, 10, 10}},
      {"no room for the border", 17, {0, 0, 1, 1}},
  };
  for (bool isInplace : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (isInplace ? " in place" : " stand-alone"));
      Properties->GetButtons()->Clear();
      Properties->ChangeButtonsViewStyle(bvsNormal);
      AddButton(c.Width, true);
      AddButton(c.Width);
      Make(isInplace);
      // The press in one case must not count as a pressed button in the next.
      ViewInfo.reset(NewObject<TkxCustomEditViewInfo>());
      // The left button is pressed at (5, 5), so the mouse handling runs on these rectangles as
      // well as the layout.
      ViewData->CalculateEx(Canvas.Canvas, c.Bounds, {5, 5}, kxmbLeft, {ssLeft}, ViewInfo.get(), true);
      // Compared with the bounds in the view info instead of the case's rectangle, because
      // CalculateEx moves the picture to the origin and keeps the offset apart.
      const TRect editor = ViewInfo->Bounds;
      for (TkxEditButtonViewInfo* button : ViewInfo->ButtonsInfo) {
        // A button pushed out completely has an empty visible rectangle, and there is nothing to
        // compare for it.
        if (button->VisibleBounds.IsEmpty()) continue;
        TRect inside;
        // A rectangle that equals its own intersection with the editor lies wholly inside it.
        IntersectRect(inside, button->VisibleBounds, editor);
        EXPECT_EQ(inside, button->VisibleBounds) << "a button shows only inside the editor";
      }
      const TSize size = ViewData->GetEditSize(Canvas.Canvas, Variant(), {});
      EXPECT_GE(size.cx, 0);
      EXPECT_GE(size.cy, 0);
    }
}

// --- the themed look, through a stand-in visual-styles library -----------------------------------

struct FakeEditTheme {
  // Three different bytes, so a colour with red and blue exchanged would not pass for this one.
  static constexpr COLORREF kFill = RGB(0xAB, 0xCD, 0xEF);
  // The class lists requested, in order. It is static and outlives a test, so the fixture clears
  // it before anything can open a theme.
  static inline std::vector<String> Opened;
  static HTHEME OpenThemeData(HWND, LPCWSTR AClassList) {
    Opened.emplace_back(AClassList);
    // The entry is added first, so handles count up from 0x301: none is null, and no two are equal
    // until the list is cleared.
    return HandleFromNumber<HTHEME>(0x300 + Opened.size());
  }
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  static BOOL IsThemeActive() { return TRUE; }
  static HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
  static HRESULT GetThemeColor(HTHEME, int, int, int AProperty, COLORREF* AColor) {
    // Only the fill colour is answered; for other properties the caller sees a failure and must do
    // without the theme's value.
    if (AProperty != TMT_FILLCOLOR) return E_FAIL;
    *AColor = kFill;
    return S_OK;
  }
  // Content 3, 2, 5 and 4 pixels inside the left, top, right and bottom.
  static HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* ABounds, RECT* AContent) {
    *AContent = {ABounds->left + 3, ABounds->top + 2, ABounds->right - 5, ABounds->bottom - 4};
    return S_OK;
  }
  // Only the stand-alone combo-box button lets the background show through.
  static BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int APart, int) { return APart == 6; }
};

// Builds its units by hand instead of using the editors fixture, because the replacement exports
// must be registered before the units start.
class NativeEditViewDataTest : public ::testing::Test {
public:
  NativeEditViewDataTest() {
    using kx::win::RegisterModuleExport;
    FakeEditTheme::Opened.clear();
    RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &FakeEditTheme::OpenThemeData);
    RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &FakeEditTheme::CloseThemeData);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &FakeEditTheme::IsThemeActive);
    RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &FakeEditTheme::GetCurrentThemeName);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeColor", &FakeEditTheme::GetThemeColor);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundContentRect",
                         &FakeEditTheme::GetThemeBackgroundContentRect);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeBackgroundPartiallyTransparent",
                         &FakeEditTheme::IsThemeBackgroundPartiallyTransparent);
    // The units start from the lowest layer up, foundation, look and feel, then editors, and the
    // style and properties are created only when all three are running.
    Foundation.emplace(qxFoundationUnits());
    LookAndFeel.emplace(TqxUnitTable{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit});
    Editors.emplace(kxEditorsUnits());
    Properties.reset(NewObject<TkxCustomEditProperties>(static_cast<TPersistent*>(nullptr)));
    Style.reset(NewObject<TkxEditStyle>(static_cast<TPersistent*>(nullptr), false,
                                        static_cast<TkxContainerStyle*>(nullptr), csNormal));
    Style->GetLookAndFeel()->SetNativeStyle(true);
    Style->SetTransparentBorder(false);
    Style->SetBorderStyle(ebsSingle);
  }
  ~NativeEditViewDataTest() override {
    // Takes everything down in reverse: view data before the style and properties it came from,
    // objects before their units, and the replacement module last, so its functions remain
    // registered while the units stop.
    ViewData.reset();
    ViewInfo.reset();
    Style.reset();
    Properties.reset();
    Editors.reset();
    LookAndFeel.reset();
    Foundation.reset();
    kx::win::UnregisterModule(u"UxTheme.dll");
  }
  TkxEditButton* AddButton(TkxEditButtonKind AKind, bool ALeft = false) {
    TkxEditButton* button = Properties->GetButtons()->Add();
    button->SetKind(AKind);
    button->SetLeftAlignment(ALeft);
    return button;
  }
  TkxCustomEditViewInfo* Calculate(bool AIsInplace, const TPoint& P = {-1, -1}, TkxMouseButton AButton = kxmbNone,
                                   TShiftState AShift = {}) {
    // New view data on each call picks up changes to the buttons, while the view info is kept, so
    // a pressed button can carry over to the next call as it would in an editor.
    ViewData.reset(Properties->CreateViewData(Style.get(), AIsInplace));
    if (!ViewInfo) ViewInfo.reset(NewObject<TkxCustomEditViewInfo>());
    ViewData->Calculate(Canvas->Canvas, {0, 0, 100, 20}, P, AButton, AShift, ViewInfo.get(), true);
    return ViewInfo.get();
  }

  // Optional so that the constructor body can delay their start until the exports are in place and
  // the destructor can stop them in a fixed order.
  std::optional<TqxUnitsScope> Foundation, LookAndFeel, Editors;
  Owned<TkxCustomEditProperties> Properties;
  Owned<TkxEditStyle> Style;
  Owned<TkxCustomEditViewInfo> ViewInfo;
  Owned<TkxCustomEditViewData> ViewData;
  std::optional<CanvasBitmap> Canvas{std::in_place, 8, 8};
};

TEST_F(NativeEditViewDataTest, TheThemeGivesFrameButtonPartsStatesAndTheDisabledFill) {
  const int bar = GetSystemMetrics(SM_CYHSCROLL);
  // The button is as wide as the scroll bar metric, but not narrower than the theme's content
  // margins, 3 on the left and 5 on the right.
  const int comboWidth = std::max(bar, 3 + 5);
  // Turned on so that the checks below show the themed frame dropping it.
  Style->SetShadow(true);
  TkxCustomEditViewInfo* info = Calculate(false);
  // An assertion rather than an expectation: if the theme were not picked up, the numbers that
  // follow would describe another look.
  ASSERT_TRUE(ViewData->NativeStyle);
  EXPECT_TRUE(info->NativeStyle);
  EXPECT_EQ(info->NativeState, 1);
  EXPECT_EQ(info->BorderStyle, ebsSingle);
  EXPECT_EQ(info->BorderExtent, TRect(2, 2, 2, 2)) << "no shadow for a themed frame";
  EXPECT_FALSE(info->Shadow);

  // A lone drop-down button of a stand-alone editor lies over the frame, as the combo-box part.
  AddButton(bkDown);
  info = Calculate(false);
  ASSERT_EQ(info->ButtonsInfo.size(), 1u);
  TkxEditButtonViewInfo* button = info->ButtonsInfo[0];
  // It reaches the outer edge and the full height, 0 to 20, instead of staying within the 2-pixel
  // border.
  EXPECT_EQ(button->Bounds, TRect(100 - comboWidth, 0, 100, 20));
  EXPECT_TRUE(button->Data.ComboBoxStyle);
  EXPECT_EQ(button->Data.NativePart, 6);
  EXPECT_EQ(button->Data.NativeState, 1);
  EXPECT_TRUE(button->Data.BackgroundPartiallyTransparent);
  // The same mouse position gives button state 2, the press below 3 and a disabled button 4;
  // without the mouse it is 1.
  info = Calculate(false, {95, 10});
  EXPECT_EQ(info->ButtonsInfo[0]->Data.NativeState, 2);
  EXPECT_EQ(info->NativeState, 2) << "the edit box is hot too";
  info = Calculate(false, {95, 10}, kxmbLeft, {ssLeft});
  EXPECT_EQ(info->ButtonsInfo[0]->Data.NativeState, 3);
  Properties->GetButtons()->GetItem(0)->SetEnabled(false);
  EXPECT_EQ(Calculate(false)->ButtonsInfo[0]->Data.NativeState, 4);
  Properties->GetButtons()->GetItem(0)->SetEnabled(true);
  // Only the side changes, and the part goes from 6 to 7. It is set back afterwards, since the
  // later checks expect a right-hand button.
  Properties->GetButtons()->GetItem(0)->SetLeftAlignment(true);
  EXPECT_EQ(Calculate(false)->ButtonsInfo[0]->Data.NativePart, 7);
  Properties->GetButtons()->GetItem(0)->SetLeftAlignment(false);

  // In place it is an ordinary themed button, and the content grows by one pixel.
  info = Calculate(true);
  // The replacement theme calls only part 6 partly transparent, so the part number and the flag
  // change together.
  EXPECT_EQ(info->ButtonsInfo[0]->Data.NativePart, 1);
  EXPECT_FALSE(info->ButtonsInfo[0]->Data.BackgroundPartiallyTransparent);
  EXPECT_EQ(ViewData->EditContentParams.SizeCorrection.cy, 1);

  // Two buttons lie inside the theme's content margins.
  AddButton(bkEllipsis);
  info = Calculate(false);
  ASSERT_EQ(info->ButtonsInfo.size(), 2u);
  EXPECT_FALSE(info->ButtonsInfo[1]->Data.ComboBoxStyle);
  EXPECT_EQ(info->ButtonsInfo[1]->Data.NativePart, 1);
  // The button added last is laid out first, against the right content margin: 100 - 5 = 95. The
  // top is 2 and the bottom 20 - 4 = 16.
  EXPECT_EQ(info->ButtonsInfo[1]->Bounds, TRect(95 - bar, 2, 95, 16));

  // The edit box's own state, and the theme's fill for a disabled editor without a colour.
  ViewData.reset(Properties->CreateViewData(Style.get(), false));
  // Starts from new view data each time, so no setup leaks into the next. The result stays in
  // ViewInfo, which the background checks read right after a call.
  const auto native_state = [&](std::function<void(TkxCustomEditViewData*)> ASetUp) {
    ViewData.reset(Properties->CreateViewData(Style.get(), false));
    ASetUp(ViewData.get());
    ViewData->Calculate(Canvas->Canvas, {0, 0, 100, 20}, {-1, -1}, kxmbNone, {}, ViewInfo.get(), false);
    return ViewInfo->NativeState;
  };
  EXPECT_EQ(native_state([](TkxCustomEditViewData* V) { V->Focused = true; }), 5);
  Properties->SetReadOnly(true);
  EXPECT_EQ(native_state([](TkxCustomEditViewData*) {}), 6);
  // The properties are still read-only here, so state 4 shows that disabled takes precedence over
  // the read-only state 6.
  EXPECT_EQ(native_state([](TkxCustomEditViewData* V) { V->Enabled = false; }), 4);
  EXPECT_EQ(ViewInfo->GetBackgroundColor(), TColor(FakeEditTheme::kFill));
  Style->SetColor(clYellow);
  // Run for its effect on ViewInfo; the state it returns is not needed. A colour set in the style
  // now wins over the theme's fill.
  native_state([](TkxCustomEditViewData* V) { V->Enabled = false; });
  EXPECT_EQ(ViewInfo->GetBackgroundColor(), clYellow);

  // Without a border nothing is kept for one, not even for the buttons.
  Style->SetBorderStyle(ebsNone);
  info = Calculate(false);
  EXPECT_EQ(info->BorderExtent, TRect());
  // With no border the theme's margins are dropped too: the button touches the right edge and
  // spans the full height.
  EXPECT_EQ(info->ButtonsInfo[1]->Bounds, TRect(100 - bar, 0, 100, 20));
  EXPECT_NE(std::find(FakeEditTheme::Opened.begin(), FakeEditTheme::Opened.end(), u"Edit"),
            FakeEditTheme::Opened.end());
}

// --- the skinned look, through a painter that answers as a skin -----------------------------------

class SkinPainter : public TkxCustomLookAndFeelPainter {
  KX_CLASS(SkinPainter, TkxCustomLookAndFeelPainter)
  String LookAndFeelName() override { return u"ViewDataSkin"; }
  TkxLookAndFeelStyle LookAndFeelStyle() override { return lfsSkin; }
  // Both widths differ from the standard 2 and 1, so an extent of 5 or 3 can only have come from
  // the skin.
  int GetContainerBorderWidth(TkxContainerBorderStyle AStyle) override { return AStyle == cbsThick ? 5 : 3; }
  TColor EditButtonTextColor() override { return clLime; }
};
KX_CLASS_INFO(SkinPainter) {}

TEST_F(EditViewDataTest, ASkinDecidesBorderWidthsAndButtonText) {
  // Registration has to come before SetSkinName, which refers to the painter by the name it
  // reports.
  ASSERT_TRUE(PaintersManager()->Register(NewPainter<SkinPainter>()));
  Style->GetLookAndFeel()->SetSkinName(u"ViewDataSkin");
  // Without a painter the style would fall back to an unskinned look, and the remaining checks
  // would say nothing about skins.
  ASSERT_NE(Style->GetLookAndFeel()->GetSkinPainter(), nullptr);
  // The ampersand marks the accelerator key and must be gone from the visible caption, which is
  // "Go".
  AddButton(0, false, bkText)->SetCaption(u"&Go");
  auto glyph = kx::graphics_test::SolidBitmap(12, 40, clRed);
  AddButton(0, false, bkGlyph)->SetGlyph(glyph.get());
  Style->SetButtonStyle(btsFlat);
  Make(false);
  Calculate({0, 0, 100, 30});
  EXPECT_TRUE(ViewInfo->UseSkins);
  EXPECT_EQ(ViewInfo->BorderExtent, TRect(5, 5, 5, 5)) << "a transparent border as thick as the skin's";
  EXPECT_EQ(Button(0)->Data.TextColor, clLime);
  EXPECT_EQ(Button(0)->Data.VisibleCaption, u"Go");
  EXPECT_TRUE(Button(0)->Data.UseSkins);
  EXPECT_TRUE(Button(0)->Data.BackgroundPartiallyTransparent);

  Style->SetTransparentBorder(false);
  Style->SetBorderStyle(ebsSingle);
  Calculate({0, 0, 100, 30});
  EXPECT_EQ(ViewInfo->BorderExtent, TRect(3, 3, 3, 3));
  // Skinned, the glyph's height needs no room for the border around the buttons.
  TSize constant, minContent;
  ViewData->GetEditConstantPartSize(Canvas.Canvas, {}, constant, nullptr, minContent);
  // The glyph's 40 plus 2 for a flat button, less the 3 + 3 border pixels that are already counted
  // in the constant part: 36.
  EXPECT_EQ(minContent.cy, 40 + 2 - 6);
  // The skin answers 3 for any style but the thick one, so an empty extent shows that having no
  // border is decided before the skin is asked for a width.
  Style->SetBorderStyle(ebsNone);
  Calculate({0, 0, 100, 30});
  EXPECT_EQ(ViewInfo->BorderExtent, TRect());
}

} // namespace
