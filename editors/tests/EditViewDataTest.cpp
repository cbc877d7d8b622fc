#include <functional>
#include <memory>
#include <string>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxEdit.h"
#include "editors/kxEditUtils.h"
#include "editors/tests/TestSupport.h"
#include "foundation/qxOffice11.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/rtl/RtlMath.h"

namespace {

using kx::graphics_test::CanvasBitmap;

struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
template <class T> using Owned = std::unique_ptr<T, FreeObject>;

// One letter per visible button: Disabled, Normal, Pressed, Selected.
std::string states_of(TkxCustomEditViewInfo* AViewInfo) {
  std::string result;
  for (TkxEditButtonViewInfo* button : AViewInfo->ButtonsInfo) result += "DNPS"[button->Data.State];
  return result;
}

// Properties, a style of their own and a view info: the view data works without an editor, as
// grids and size queries use it.
class EditViewDataTest : public EditorsTest {
public:
  TqxUnitsScope FLookAndFeel{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  Owned<TkxCustomEditProperties> Properties{
      NewObject<TkxCustomEditProperties>(static_cast<TPersistent*>(nullptr))};
  Owned<TkxEditStyle> Style{NewObject<TkxEditStyle>(static_cast<TPersistent*>(nullptr), false,
                                                    static_cast<TkxContainerStyle*>(nullptr), csNormal)};
  Owned<TkxCustomEditViewInfo> ViewInfo{NewObject<TkxCustomEditViewInfo>()};
  Owned<TkxCustomEditViewData> ViewData;
  CanvasBitmap Canvas{8, 8};

  TkxCustomEditViewData* Make(bool AIsInplace) {
    ViewData.reset(Properties->CreateViewData(Style.get(), AIsInplace));
    return ViewData.get();
  }
  TkxEditButton* AddButton(int AWidth, bool ALeft = false, TkxEditButtonKind AKind = bkEllipsis) {
    TkxEditButton* button = Properties->GetButtons()->Add();
    button->SetWidth(AWidth);
    button->SetLeftAlignment(ALeft);
    button->SetKind(AKind);
    return button;
  }
  void Calculate(const TRect& R, const TPoint& P = {-1, -1}, TkxMouseButton AButton = kxmbNone,
                 TShiftState AShift = {}, bool AIsMouseEvent = false) {
    ViewData->Calculate(Canvas.Canvas, R, P, AButton, AShift, ViewInfo.get(), AIsMouseEvent);
  }
  TkxEditButtonViewInfo* Button(int AVisibleIndex) const { return ViewInfo->ButtonsInfo[AVisibleIndex]; }
  // A plain stand-alone frame: one-pixel single border, no transparent border.
  void SingleBorder() {
    Style->SetTransparentBorder(false);
    Style->SetBorderStyle(ebsSingle);
  }
};

TEST_F(EditViewDataTest, LaysOutBordersAndButtons) {
  struct Case {
    const char* Name;
    std::function<void(EditViewDataTest&)> Check;
  };
  const Case cases[] = {
      {"no visible button: no button view infos",
       [](EditViewDataTest& T) {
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
         T.Make(true)->Calculate(T.Canvas.Canvas, {0, 0, 100, 20}, {50, 10}, kxmbNone, {}, T.ViewInfo.get(), true);
         EXPECT_TRUE(T.ViewInfo->ButtonsInfo.empty()) << "hot is not enough";
         T.ViewData->Focused = true;
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->ButtonsInfo.size(), 1u);
       }},
      {"two right buttons of 17 in 30 pixels: the first laid out keeps 17, the second shows 13",
       [](EditViewDataTest& T) {
         T.AddButton(17);
         T.AddButton(17);
         T.Make(true);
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
         EXPECT_TRUE(T.Button(1)->Data.Leftmost && T.Button(1)->Data.Rightmost);
         EXPECT_EQ(T.ViewInfo->ClientRect, TRect(31, 0, 83, 20));
       }},
      {"buttons only, one stretchable of three: all the free width goes to it",
       [](EditViewDataTest& T) {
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
         T.Make(false);
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->BorderStyle, ebsSingle);
         EXPECT_EQ(T.ViewInfo->TkxContainerViewInfo::BorderStyle, cbsSingle);
         EXPECT_EQ(T.ViewInfo->BorderExtent, TRect(1, 1, 1, 1));
         EXPECT_EQ(T.ViewInfo->BorderRect, TRect(1, 1, 99, 19));
         EXPECT_EQ(T.Button(0)->Bounds, TRect(82, 1, 99, 19)) << "inside the border";
         EXPECT_EQ(T.ViewInfo->BorderColor, clBtnShadow);
         T.ViewData->Focused = true;
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->BorderColor, clHighlight);
         T.Style->SetBorderStyle(ebsOffice11);
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->BorderColor, qxOffice11SelectedBorderColor);
         EXPECT_EQ(T.Button(0)->Data.Style, btsOffice11) << "the default button style by border style";
       }},
      {"other border styles: the style's colour and the standard width on the style's edges",
       [](EditViewDataTest& T) {
         T.SingleBorder();
         T.Style->SetBorderStyle(ebs3D);
         T.Style->SetBorderColor(clRed);
         T.Style->SetEdges({bLeft, bBottom});
         T.Make(false);
         T.Calculate({0, 0, 100, 20});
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
         EXPECT_EQ(T.ViewInfo->BorderExtent, TRect(1, 1, 4, 4));
         EXPECT_EQ(T.ViewInfo->ShadowRect, TRect(1, 1, 96, 16));
         EXPECT_EQ(T.ViewInfo->ClientRect, TRect(1, 1, 96, 16));
         T.Make(true);
         T.Calculate({0, 0, 100, 20});
         EXPECT_FALSE(T.ViewInfo->Shadow);
         EXPECT_EQ(T.ViewInfo->BorderExtent, TRect());
       }},
      {"content offsets (1, 1, 1, 3) stand-alone, (1, 1, 1, 1) in place",
       [](EditViewDataTest& T) {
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
         T.Make(true)->ContentOffset = {2, 1, 3, 1};
         T.Calculate({0, 0, 100, 20});
         EXPECT_EQ(T.ViewInfo->BorderRect, TRect(2, 1, 97, 19));
         EXPECT_TRUE(T.ViewInfo->HasContentOffsets);
         EXPECT_EQ(T.Button(0)->Bounds, TRect(80, 1, 97, 19));
         EXPECT_EQ(T.ViewInfo->ClientRect, TRect(2, 1, 80, 19));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Properties->GetButtons()->Clear();
    Properties->ChangeButtonsViewStyle(bvsNormal);
    Style->RestoreDefaults();
    ViewInfo.reset(NewObject<TkxCustomEditViewInfo>());
    c.Check(*this);
  }
}

TEST_F(EditViewDataTest, ButtonStatesFollowTheMouse) {
  struct Step {
    TPoint P;
    TkxMouseButton Button;
    TShiftState Shift;
    const char* States;
    int Pressed, Selected;
    bool ReallyPressed;
  };
  struct Sequence {
    const char* Name;
    int CaptureButton; // -1: no editor
    bool SecondDisabled;
    std::vector<Step> Steps;
  };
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
    AddButton(20)->SetEnabled(!s.SecondDisabled);
    Owned<TkxCustomEdit> edit;
    if (s.CaptureButton >= 0) {
      edit.reset(NewObject<TkxCustomEdit>(nullptr, true));
      edit->GetProperties()->Assign(Properties.get());
      edit->SetBounds(0, 0, 100, 20);
      edit->SetCaptureButtonVisibleIndex(s.CaptureButton);
      ViewData.reset(edit->GetProperties()->CreateViewData(edit->GetStyle(), true));
      ViewData->SetEdit(edit.get());
    } else {
      Make(true);
    }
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

} // namespace
