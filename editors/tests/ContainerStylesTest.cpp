/*
 * Checks how a container's styles arrive at their values: what an unassigned value falls back to,
 * what a state style borrows from the normal one, what style controllers fill in, and what
 * survives assigning, freeing and streaming. Values are set on one style and read back through
 * another, while the container subclass records each style change that reaches it. GoogleTest
 * builds a new fixture, and with it a new container, for each test. Its TearDown frees the
 * controllers first and its destructor the container afterwards, so a linked style outlives its
 * controller there.
 */
#include <functional>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxContainer.h"
#include "editors/tests/TestSupport.h"
#include "foundation/kxGraphics.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Streams.h"

namespace {

// Counts the style changes that reach it; the parent-colour default is the test's to choose.
class TTestContainer : public TkxContainer {
  KX_CLASS(TTestContainer, TkxContainer)
  using TkxContainer::TkxContainer;
  bool DefaultParentColor() override { return ParentColorDefault; }
  TkxContainerStyleValues GetNotPublishedStyleValues() const override { return NotPublished; }
  void StyleChanged(TObject* AStyle) override {
    Changes.push_back(AStyle);
    inherited::StyleChanged(AStyle);
  }
  // Static, so a test can choose the answer before it creates the container that will ask. The
  // fixture's destructor sets it back to false, or the choice would leak into the next test.
  inline static bool ParentColorDefault = false;
  TkxContainerStyleValues NotPublished;
  // The senders in order of arrival, kept only to be counted and compared. Tests clear the list
  // just before the step they measure, since earlier set-up reports too.
  std::vector<TObject*> Changes;
};
// Registers the two styles that the streaming test writes to a stream and reads back.
KX_CLASS_INFO(TTestContainer) {
  C.Property(u"Style", &TTestContainer::GetStyle, &TTestContainer::SetStyle);
  C.Property(u"StyleFocused", &TTestContainer::GetStyleFocused, &TTestContainer::SetStyleFocused);
}

// Brings RescaleToDPI within reach of the scaling test, which calls it directly with a multiplier
// and a divisor.
class TTestController : public TkxStyleController {
  KX_CLASS(TTestController, TkxStyleController)
  using TkxStyleController::RescaleToDPI;
  using TkxStyleController::TkxStyleController;
};
KX_CLASS_INFO(TTestController) {}

// Streams its components that have no parent too, before its controls: a reference is found
// when it is read.
class TTestForm : public TForm {
  KX_CLASS(TTestForm, TForm)
  using TForm::TForm;
};
KX_CLASS_INFO(TTestForm) {}

class ContainerStylesTest : public EditorsTest {
public:
  ContainerStylesTest() {
    // Reading a component from a stream creates it by its class name, which works only for
    // registered classes. TTestForm can stay out of the list because the streaming test hands the
    // reader a form that already exists.
    RegisterClasses({TTestContainer::StaticClass(), TkxStyleController::StaticClass()});
    Container = NewObject<TTestContainer>(nullptr);
  }
  ~ContainerStylesTest() override {
    Container->Free();
    TTestContainer::ParentColorDefault = false;
    UnRegisterClasses({TTestContainer::StaticClass(), TkxStyleController::StaticClass()});
  }
  // The fixture owns what this returns. A test that frees such a controller itself must first take
  // it out of Owned, or TearDown frees it a second time.
  TkxStyleController* NewController() { return Owned.emplace_back(NewObject<TkxStyleController>(nullptr)); }
  void TearDown() override {
    for (TkxStyleController* controller : Owned) controller->Free();
  }
  TkxContainerStyle* Normal() const { return Container->GetStyle(); }

  // Being a member, this scope starts the two units before the constructor's body creates the
  // container, and ends them only after the destructor's body has freed it.
  TqxUnitsScope FLookAndFeel{{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit}};
  TTestContainer* Container = nullptr;
  std::vector<TkxStyleController*> Owned;
};

// The rules of one style, each row a case that the container-style rules decide.
TEST_F(ContainerStylesTest, TheStyleRules) {
  struct Case {
    const char* Name;
    // The checks capture nothing and reach everything through the fixture passed in, so they see
    // the container that the loop below made for their row.
    std::function<void(ContainerStylesTest&)> Check;
  };
  const Case cases[] = {
      {"border style by the look-and-feel kind, nothing assigned",
       [](ContainerStylesTest& T) {
         T.Normal()->GetLookAndFeel()->SetKind(lfStandard);
         EXPECT_EQ(T.Normal()->GetBorderStyle(), cbs3D);
         T.Normal()->GetLookAndFeel()->SetKind(lfUltraFlat);
         EXPECT_EQ(T.Normal()->GetBorderStyle(), cbsUltraFlat);
         // The two border styles above were worked out from the look-and-feel kind when asked for;
         // reading them marks nothing as assigned.
         EXPECT_TRUE(T.Normal()->GetAssignedValues().Empty());
       }},
      {"a colour set again when assigned reports nothing; unassigned it reports once",
       [](ContainerStylesTest& T) {
         T.Container->Changes.clear();
         // clWindow is already what this unassigned style answers, so the single report comes from
         // the colour becoming assigned and not from a different colour. The second call changes
         // neither the colour nor the assigned set.
         T.Normal()->SetColor(clWindow);
         EXPECT_EQ(T.Container->Changes.size(), 1u);
         EXPECT_EQ(T.Normal()->GetAssignedValues().Bits(), 0x4u);
         T.Normal()->SetColor(clWindow);
         EXPECT_EQ(T.Container->Changes.size(), 1u);
       }},
      {"Shadow written on a state style lands in the normal style",
       [](ContainerStylesTest& T) {
         T.Container->GetStyleHot()->SetShadow(true);
         EXPECT_TRUE(T.Normal()->GetShadow());
         EXPECT_TRUE(T.Normal()->GetAssignedValues().Contains(kxcsvShadow));
         // The hot style keeps nothing of the write. The focused style shows the shadow as well,
         // because it reads the same value of the normal style.
         EXPECT_TRUE(T.Container->GetStyleHot()->GetAssignedValues().Empty());
         EXPECT_TRUE(T.Container->GetStyleFocused()->GetShadow());
       }},
      {"a controller that would close a loop is ignored",
       [](ContainerStylesTest& T) {
         TkxStyleController* a = T.NewController();
         TkxStyleController* b = T.NewController();
         a->GetStyles()->GetStyle()->SetStyleController(b);
         b->GetStyles()->GetStyle()->SetStyleController(a);
         EXPECT_EQ(b->GetStyles()->GetStyle()->GetStyleController(), nullptr);
         // A controller linked to itself is the shortest loop. Refusing it leaves the link to b as
         // it was instead of clearing it.
         a->GetStyles()->GetStyle()->SetStyleController(a);
         EXPECT_EQ(a->GetStyles()->GetStyle()->GetStyleController(), b);
         EXPECT_EQ(a->GetFakeStyleController(), b);
       }},
      {"an unassigned text colour: the font's for the normal style, clBtnShadow when disabled",
       [](ContainerStylesTest& T) {
         // The font's colour reaches the focused style by way of the normal style's text colour.
         // The disabled style does not take that way and stays on clBtnShadow.
         T.Normal()->GetFont()->SetColor(clRed);
         EXPECT_EQ(T.Normal()->GetTextColor(), clRed);
         EXPECT_EQ(T.Container->GetStyleFocused()->GetTextColor(), clRed);
         EXPECT_EQ(T.Container->GetStyleDisabled()->GetTextColor(), clBtnShadow);
       }},
      {"value names",
       [](ContainerStylesTest& T) {
         // Filled beforehand to show that a failed lookup empties the name instead of leaving the
         // old text. Index 9 still has a name, 10 has none.
         String name = u"x";
         EXPECT_FALSE(T.Normal()->GetStyleValueName(10, name));
         EXPECT_EQ(name, u"");
         EXPECT_TRUE(T.Normal()->GetStyleValueName(9, name));
         EXPECT_EQ(name, u"TransparentBorder");
         TkxContainerStyleValue value = -1;
         // The lookup by name ignores case: the lower-case spelling finds kxcsvTextColor.
         // LookAndFeel is a property of the style but not one of its values, so it is not found.
         EXPECT_TRUE(T.Normal()->GetStyleValue(u"textcolor", value));
         EXPECT_EQ(value, kxcsvTextColor);
         EXPECT_FALSE(T.Normal()->GetStyleValue(u"LookAndFeel", value));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each row starts with a new container, so what one row assigned cannot decide the next.
    // Controllers made by a row stay in Owned until TearDown.
    Container->Free();
    Container = NewObject<TTestContainer>(nullptr);
    c.Check(*this);
  }
}

TEST_F(ContainerStylesTest, StateStylesDefaultToTheNormalStyleInTheirOwnWays) {
  Normal()->SetBorderStyle(cbsSingle);
  Normal()->SetColor(clYellow);
  Normal()->SetBorderColor(clRed);
  TkxContainerStyle* focused = Container->GetStyleFocused();
  TkxContainerStyle* disabled = Container->GetStyleDisabled();
  EXPECT_EQ(focused->GetBorderStyle(), cbsThick) << "raised while hot-tracking";
  EXPECT_EQ(disabled->GetBorderStyle(), cbsSingle);
  EXPECT_EQ(focused->GetBorderColor(), clRed);
  EXPECT_EQ(disabled->GetBorderColor(), clBtnShadow);
  EXPECT_EQ(focused->GetColor(), clYellow);
  EXPECT_EQ(disabled->GetColor(), clBtnFace) << "a container that does not take its parent's colour";
  // Nothing is written to the focused style here. Its thick border came from hot tracking in the
  // normal style, and with that off it falls back to the normal style's cbsSingle.
  Normal()->SetHotTrack(false);
  EXPECT_EQ(focused->GetBorderStyle(), cbsSingle);
}

TEST_F(ContainerStylesTest, AControllerFillsWhatAStyleLeavesOpenStateByState) {
  TkxStyleController* outer = NewController();
  TkxStyleController* inner = NewController();
  // Builds the chain container, inner, outer. The container's focused style has no border colour,
  // nor has inner's focused style, so the question goes on to outer's focused style and ends at
  // clLime. The normal state asks the normal styles along the same chain and finds none assigned.
  inner->GetStyles()->GetStyle()->SetStyleController(outer);
  outer->GetStyles()->GetStyleFocused()->SetBorderColor(clLime);
  outer->GetStyles()->GetStyle()->GetFont()->SetHeight(-20);
  Normal()->SetStyleController(inner);
  EXPECT_EQ(Normal()->GetStyleController(), inner);
  EXPECT_EQ(Container->GetStyleFocused()->GetBorderColor(), clLime) << "through two controllers";
  // IsValueAssigned also counts a value found along the controllers, while GetAssignedValues holds
  // only what the style itself was given. So the font below has the controllers' height and is
  // still missing from the assigned set.
  EXPECT_TRUE(Container->GetStyleFocused()->IsValueAssigned(kxcsvBorderColor));
  EXPECT_EQ(Normal()->GetBorderColor(), clWindowFrame) << "the normal state has its own";
  EXPECT_FALSE(Normal()->IsValueAssigned(kxcsvBorderColor));
  EXPECT_EQ(Normal()->GetFont()->GetHeight(), -20) << "the own font follows the controllers'";
  EXPECT_FALSE(Normal()->GetAssignedValues().Contains(kxcsvFont));
  EXPECT_EQ(Normal()->GetLookAndFeel()->GetMasterLookAndFeel(),
            inner->GetStyles()->GetStyle()->GetLookAndFeel());

  // A change in a controller reaches the containers linked to it, after its own event.
  std::vector<String> order;
  inner->SetOnStyleChanged([&](TObject*) { order.push_back(u"controller"); });
  Container->Changes.clear();
  inner->GetStyles()->GetStyleHot()->SetColor(clAqua);
  EXPECT_EQ(order.size(), 1u);
  // The changed style is the controller's hot one, but the container is told of its own normal
  // style, where the link to the controller was made, and only once.
  EXPECT_EQ(Container->Changes, std::vector<TObject*>{Normal()});

  // Writing the own font marks it assigned; the controller's stays as it was.
  Normal()->GetFont()->SetHeight(-30);
  EXPECT_TRUE(Normal()->GetAssignedValues().Contains(kxcsvFont));
  EXPECT_EQ(outer->GetStyles()->GetStyle()->GetFont()->GetHeight(), -20);
}

TEST_F(ContainerStylesTest, AFreedControllerLeavesItsStylesAndAFreedStyleLeavesItsController) {
  TkxStyleController* controller = NewController();
  controller->GetStyles()->GetStyle()->SetColor(clRed);
  Normal()->SetStyleController(controller);
  auto* second = NewObject<TTestContainer>(nullptr);
  second->GetStyle()->SetStyleController(controller);
  EXPECT_EQ(controller->GetListenerCount(), 2);
  // Freeing the container frees its style, which signs off from the controller: the count goes
  // from 2 to 1.
  second->Free();
  EXPECT_EQ(controller->GetListenerCount(), 1);

  EXPECT_EQ(Normal()->GetColor(), clRed);
  // Taken out of the list before it is freed here, so that TearDown does not free it again.
  std::erase(Owned, controller);
  controller->Free();
  // With the controller gone the link is cleared, the colour falls from its clRed back to the
  // default clWindow, and the look-and-feel hangs on the root again.
  EXPECT_EQ(Normal()->GetActiveStyleController(), nullptr);
  EXPECT_EQ(Normal()->GetColor(), clWindow);
  EXPECT_EQ(Normal()->GetLookAndFeel()->GetMasterLookAndFeel(), GetRootLookAndFeel());
}

TEST_F(ContainerStylesTest, TheContainerFollowsItsNormalStyle) {
  auto* form = NewObject<TForm>(nullptr);
  form->SetColor(clTeal);
  // Must come before the follower is created, unlike the fixture's own container, which was made
  // with false and is checked for that below.
  TTestContainer::ParentColorDefault = true;
  auto* follower = NewObject<TTestContainer>(form);
  follower->SetParent(form);
  EXPECT_TRUE(follower->GetParentColor());
  EXPECT_EQ(follower->GetStyle()->GetColor(), clTeal) << "the parent's colour";
  EXPECT_EQ(follower->GetStyle()->GetContainerColor(), clTeal);
  // The style's colour is written through to the container, and a colour of its own ends the
  // following of the parent.
  follower->GetStyle()->SetColor(clRed);
  EXPECT_EQ(follower->GetColor(), clRed);
  EXPECT_FALSE(follower->GetParentColor());
  // Restored defaults put a container that takes its parent's colour back on it.
  follower->RestoreStyles();
  EXPECT_TRUE(follower->GetParentColor());
  EXPECT_TRUE(follower->GetParentFont());
  // The form owns the follower, which goes with it.
  form->Free();

  EXPECT_FALSE(Container->GetParentColor());
  EXPECT_EQ(Container->GetColor(), clWindow);
  Normal()->GetFont()->SetName(u"DejaVu Serif");
  EXPECT_EQ(Container->GetFont()->GetName(), u"DejaVu Serif");
  EXPECT_FALSE(Container->GetParentFont());
}

TEST_F(ContainerStylesTest, AssignCopiesTheValuesAndTheirAssignedSet) {
  // No variable keeps the source container. It is reached again through the style's owner, to be
  // freed at the end.
  TkxContainerStyle* source = NewObject<TTestContainer>(nullptr)->GetStyle();
  source->SetBorderStyle(cbsFlat);
  source->SetEdges({bLeft, bTop});
  source->SetTextColor(clBlue);
  source->SetTextStyle({fsBold});
  // Assigned beforehand to show that Assign also takes away: a value the source leaves unassigned
  // becomes unassigned here.
  Normal()->SetShadow(true);
  Container->Changes.clear();
  Normal()->Assign(source);
  EXPECT_EQ(Container->Changes.size(), 1u) << "one report";
  EXPECT_EQ(Normal()->GetBorderStyle(), cbsFlat);
  // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
  EXPECT_EQ(Normal()->GetEdges(), (TkxBorders{bLeft, bTop}));
  EXPECT_EQ(Normal()->GetTextColor(), clBlue);
  EXPECT_EQ(Normal()->GetTextStyle(), TFontStyles{fsBold});
  EXPECT_FALSE(Normal()->GetShadow()) << "not assigned in the source";
  EXPECT_EQ(Normal()->GetAssignedValues(), source->GetAssignedValues());
  TFont* visible = Normal()->GetVisibleFont();
  EXPECT_EQ(visible->GetColor(), clBlue);
  EXPECT_EQ(visible->GetStyle(), TFontStyles{fsBold});
  static_cast<TTestContainer*>(source->GetOwner())->Free();

  Normal()->RestoreDefaults();
  EXPECT_TRUE(Normal()->GetAssignedValues().Empty());
}

TEST_F(ContainerStylesTest, ExtendedStylesPublishLessThanTheNormalStyle) {
  EXPECT_FALSE(Normal()->IsExtendedStylePropertyPublished(u"LookAndFeel"));
  EXPECT_FALSE(Normal()->IsExtendedStylePropertyPublished(u"StyleController"));
  // Two comparisons are at work: LookAndFeel and StyleController are held back only in their exact
  // spelling, while the value name edges below is recognised in lower case too. A name that is
  // neither counts as published.
  EXPECT_TRUE(Normal()->IsExtendedStylePropertyPublished(u"lookandfeel")) << "case-sensitive";
  EXPECT_TRUE(Normal()->IsExtendedStylePropertyPublished(u"Anything"));
  EXPECT_FALSE(Normal()->IsExtendedStylePropertyPublished(u"edges"));
  EXPECT_TRUE(Normal()->IsExtendedStylePropertyPublished(u"BorderColor"));
  Container->NotPublished = {kxcsvBorderColor};
  // The last argument tells whether an extended style is meant. The container's own set holds back
  // BorderColor even for the normal style, whereas Shadow is held back for the extended ones only.
  EXPECT_FALSE(Container->IsStylePropertyPublished(u"BorderColor", false));
  EXPECT_FALSE(Container->IsStylePropertyPublished(u"Shadow", true));
  EXPECT_TRUE(Container->IsStylePropertyPublished(u"Shadow", false));
}

TEST_F(ContainerStylesTest, AStoredStyleComesBackWithWhatWasAssigned) {
  auto* form = NewObject<TTestForm>(nullptr);
  TkxStyleController* controller = NewObject<TkxStyleController>(form);
  controller->SetName(u"Controller1");
  auto* container = NewObject<TTestContainer>(form);
  container->SetName(u"Container1");
  container->SetParent(form);
  container->GetStyle()->SetStyleController(controller);
  container->GetStyle()->SetBorderColor(clRed);
  TFont* plain = NewObject<TFont>();
  container->GetStyle()->SetFont(plain); // assigned, though every field is the default one
  plain->Free();
  container->GetStyleFocused()->SetTextColor(clBlue);
  container->NotPublished = {kxcsvBorderColor};

  TMemoryStream stream;
  stream.WriteComponent(form);
  // The length is passed explicitly because the binary stream contains zero bytes, at which a
  // plain C string would end. Property names stand in it as readable text, so a search finds them.
  std::string written(static_cast<const char*>(stream.GetMemory()),
                      static_cast<std::size_t>(stream.GetSize()));
  // A font equal to the default leaves no font property worth storing, so this flag alone carries
  // the fact that it was assigned.
  EXPECT_NE(written.find("IsFontAssigned"), std::string::npos);
  EXPECT_EQ(written.find("BorderColor"), std::string::npos) << "the container does not publish it";
  EXPECT_EQ(written.find("StyleFocused.StyleController"), std::string::npos);

  // Writing left the position at the end; reading has to start from the beginning.
  stream.SetPosition(0);
  auto* copy = NewObject<TTestForm>(nullptr);
  stream.ReadComponent(copy);
  auto* read = static_cast<TTestContainer*>(copy->FindComponent(u"Container1"));
  ASSERT_NE(read, nullptr);
  // The border colour was assigned in the original but never written, so only the font comes back
  // as assigned.
  EXPECT_EQ(read->GetStyle()->GetAssignedValues(), TkxContainerStyleValues{kxcsvFont});
  EXPECT_EQ(read->GetStyleFocused()->GetAssignedValues(), TkxContainerStyleValues{kxcsvTextColor});
  EXPECT_EQ(read->GetStyleFocused()->GetTextColor(), clBlue);
  ASSERT_NE(copy->FindComponent(u"Controller1"), nullptr);
  // The reference leads to the controller inside the copy, found by its name, and not to the
  // original one, which still exists at this point.
  EXPECT_EQ(read->GetStyle()->GetStyleController(), copy->FindComponent(u"Controller1"));
  copy->Free();
  form->Free();
}

TEST_F(ContainerStylesTest, AControllerScalesOnlyTheFontsItsStylesAssign) {
  // Created here and not by NewController, which makes the plain class; so the test frees it
  // itself.
  auto* controller = NewObject<TTestController>(nullptr);
  TFont* font = controller->GetStyles()->GetStyle()->GetFont();
  int height = font->GetHeight();
  controller->RescaleToDPI(2, 1);
  EXPECT_EQ(font->GetHeight(), height);
  // Writing the height makes the font assigned, so the next rescale by 2 to 1 takes it from -10 to
  // -20. Scaling it once for each of the four styles would end at -160.
  font->SetHeight(-10);
  controller->RescaleToDPI(2, 1);
  EXPECT_EQ(font->GetHeight(), -20) << "once, though four styles read it";
  controller->Free();
}

} // namespace
