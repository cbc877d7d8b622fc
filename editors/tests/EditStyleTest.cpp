/*
 * Checks where an editor's style values come from: the normal style, the focused and hot styles,
 * an attached style controller or the default one. The fixture installs its own default controller
 * and creates one editor. A table of rules then runs each check on a new editor, so that a value
 * assigned by one rule cannot show up in the next. The last test covers copying a style and
 * initialising it from view parameters, each of which must report a single change.
 */
#include <functional>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxEdit.h"
#include "editors/tests/TestSupport.h"

namespace {

class EditStyleTest : public EditorsTest {
public:
  EditStyleTest() {
    Default = NewObject<TkxEditStyleController>(nullptr);
    kxSetDefaultStyleController(Default);
    Edit = NewObject<TkxCustomEdit>(nullptr);
  }
  // The order matters: the editor goes first, then the default is withdrawn, and only then is the
  // controller freed, so that nothing still refers to it.
  ~EditStyleTest() override {
    Edit->Free();
    kxSetDefaultStyleController(nullptr);
    Default->Free();
  }
  TkxCustomEditStyle* Normal() const { return Edit->GetStyle(); }
  TkxCustomEditStyle* Focused() const { return static_cast<TkxCustomEditStyle*>(Edit->GetStyleFocused()); }

  // As a member it is set up before the constructor body and torn down after the destructor body,
  // so the look-and-feel units are running for the whole life of the controller and the editor.
  TqxUnitsScope FLookAndFeel{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  TkxEditStyleController* Default;
  TkxCustomEdit* Edit;
};

TEST_F(EditStyleTest, TheEditStyleRules) {
  struct Case {
    const char* Name;
    std::function<void(EditStyleTest&)> Check;
  };
  const Case cases[] = {
      {"Gradient written on the focused style is the normal style's; ButtonStyle is the focused style's own",
       [](EditStyleTest& T) {
         // Gradient has one value for the whole editor: writing it on the focused style assigns it
         // on the normal style, and the hot style reads it from there. ButtonStyle is kept per
         // state, so the normal style stays at its default.
         T.Focused()->SetGradient(true);
         EXPECT_TRUE(T.Normal()->GetGradient());
         EXPECT_TRUE(T.Normal()->GetAssignedValues().Contains(kxesvGradient));
         EXPECT_TRUE(static_cast<TkxCustomEditStyle*>(T.Edit->GetStyleHot())->GetGradient());
         T.Focused()->SetButtonStyle(btsFlat);
         EXPECT_EQ(T.Focused()->GetButtonStyle(), btsFlat);
         EXPECT_EQ(T.Normal()->GetButtonStyle(), btsDefault);
       }},
      {"nothing assigned: btsDefault and dirDown, and the state styles answer the normal style's",
       [](EditStyleTest& T) {
         EXPECT_EQ(T.Normal()->GetButtonStyle(), btsDefault);
         EXPECT_EQ(T.Normal()->GetGradientDirection(), dirDown);
         EXPECT_EQ(T.Normal()->GetPopupBorderStyle(), epbsDefault);
         EXPECT_TRUE(T.Normal()->EffectivePopupCloseButton());
         T.Normal()->SetButtonStyle(btsUltraFlat);
         T.Normal()->SetGradientDirection(dirLeft);
         // The focused style answers with the normal style's value without becoming assigned
         // itself; the value is looked up, not copied.
         EXPECT_EQ(T.Focused()->GetButtonStyle(), btsUltraFlat);
         EXPECT_EQ(T.Focused()->GetGradientDirection(), dirLeft);
         EXPECT_FALSE(T.Focused()->IsValueAssigned(kxesvButtonStyle));
       }},
      {"the controller's focused style reaches the editor's focused style only",
       [](EditStyleTest& T) {
         auto* controller = NewObject<TkxEditStyleController>(nullptr);
         // A value from the controller counts as assigned in the editor's matching state, but does
         // not leak into the normal style. Freeing the controller takes the value away again.
         controller->GetStyleFocused()->SetButtonStyle(btsOffice11);
         T.Normal()->SetStyleController(controller);
         EXPECT_EQ(T.Normal()->GetStyleController(), controller);
         EXPECT_EQ(T.Focused()->GetButtonStyle(), btsOffice11);
         EXPECT_TRUE(T.Focused()->IsValueAssigned(kxesvButtonStyle));
         EXPECT_EQ(T.Normal()->GetButtonStyle(), btsDefault);
         EXPECT_FALSE(T.Normal()->IsValueAssigned(kxesvButtonStyle));
         controller->Free();
         EXPECT_EQ(T.Focused()->GetButtonStyle(), btsDefault);
       }},
      {"value names beyond the container's",
       [](EditStyleTest& T) {
         String name;
         // Valid indexes run from 0 to 15. Index 3 is a container value and 12 an editor value,
         // while 16 fails and also empties the name left by the call before. The lookup by name
         // ignores case.
         EXPECT_EQ(T.Normal()->GetStyleValueCount(), 16);
         EXPECT_TRUE(T.Normal()->GetStyleValueName(12, name));
         EXPECT_EQ(name, u"PopupBorderStyle");
         EXPECT_TRUE(T.Normal()->GetStyleValueName(3, name));
         EXPECT_EQ(name, u"Edges");
         EXPECT_FALSE(T.Normal()->GetStyleValueName(16, name));
         EXPECT_EQ(name, u"");
         TkxContainerStyleValue value = 0;
         EXPECT_TRUE(T.Normal()->GetStyleValue(u"gradientdirection", value));
         EXPECT_EQ(value, kxesvGradientDirection);
       }},
      {"extended styles publish the button style but not the other editor values",
       [](EditStyleTest& T) {
         EXPECT_TRUE(T.Normal()->IsExtendedStylePropertyPublished(u"ButtonStyle"));
         TkxContainerStyleValues hidden;
         for (TkxContainerStyleValue v = 0; v < 16; ++v) {
           String name;
           T.Normal()->GetStyleValueName(v, name);
           if (!T.Normal()->IsExtendedStylePropertyPublished(name)) hidden.Include(v);
         }
         // Bit v stands for value v. 0xFA78 has bits 3 to 6, 9 and 11 to 15 set, so ten values are
         // hidden, among them 3 (Edges) and 12 (PopupBorderStyle), and six are published.
         EXPECT_EQ(hidden.Bits(), 0xFA78u);
       }},
      {"a stand-alone editor falls back to the default controller, one in place never does",
       [](EditStyleTest& T) {
         // The default controller is in effect but is not reported as the style's own, so the two
         // getters differ on purpose.
         EXPECT_EQ(T.Normal()->GetActiveStyleController(), T.Default);
         EXPECT_EQ(T.Normal()->GetStyleController(), nullptr) << "the default reads as nil";
         // The second argument makes the editor an in-place one. Even setting its controller to
         // nil explicitly must not bring the default in.
         auto* inplace = NewObject<TkxCustomEdit>(nullptr, true);
         auto* style = inplace->GetStyle();
         EXPECT_EQ(style->GetActiveStyleController(), nullptr);
         style->SetStyleController(nullptr);
         EXPECT_EQ(style->GetActiveStyleController(), nullptr);
         inplace->Free();
       }},
      {"the border style is published under its edit name",
       [](EditStyleTest& T) {
         T.Normal()->SetBorderStyle(ebsSingle);
         // Both getters show the same setting through different enumerations: ebsSingle under the
         // edit's name, cbsSingle when the style is seen as a container style.
         EXPECT_EQ(GetEnumProp(T.Normal(), u"BorderStyle"), u"ebsSingle");
         EXPECT_EQ(static_cast<TkxContainerStyle*>(T.Normal())->GetBorderStyle(), cbsSingle);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The member is replaced, not just a local, because the checks reach the editor through the
    // fixture and the destructor frees whichever editor came last.
    Edit->Free();
    Edit = NewObject<TkxCustomEdit>(nullptr);
    c.Check(*this);
  }
}

TEST_F(EditStyleTest, AssignCopiesTheEditorValuesAndReportsOnce) {
  auto* other = NewObject<TkxCustomEdit>(nullptr);
  other->GetStyle()->SetButtonTransparency(ebtHideInactive);
  other->GetStyle()->SetPopupBorderStyle(epbsFlat);
  other->GetStyle()->SetColor(clYellow);
  int changes = 0;
  Normal()->SetOnChanged([&](TObject*) { ++changes; });
  // Three values differ, yet the handler must be called once, after they have been gathered into
  // one change.
  Normal()->Assign(other->GetStyle());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Normal()->GetButtonTransparency(), ebtHideInactive);
  EXPECT_EQ(Normal()->GetPopupBorderStyle(), epbsFlat);
  EXPECT_EQ(Normal()->GetColor(), clYellow);
  other->Free();

  TFont* font = NewObject<TFont>();
  font->SetHeight(-17);
  TkxViewParams params;
  params.Color = clRed;
  params.Font = font;
  params.TextColor = clBlue;
  // Counted from zero again, so that Init is measured apart from the Assign above. Colour, text
  // colour and font must likewise arrive as one change.
  changes = 0;
  Normal()->Init(params);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Normal()->GetColor(), clRed);
  EXPECT_EQ(Normal()->GetTextColor(), clBlue);
  EXPECT_EQ(Normal()->GetFont()->GetHeight(), -17);
  font->Free();
}

} // namespace
