/*
 * Checks how the painters factory chooses a page control's painter class: by style id, by name, by
 * standard style or by what a look-and-feel asks for. The first fixture registers ten small test
 * classes whose answers are fixed in a macro table, so that each expected choice follows from that
 * table and the registration order. The second runs the built-in classes through a real page
 * control and compares the painter it holds with the factory's answer. Both rely on unit scopes:
 * the factory is global state that must be gone once its unit has ended or its last class is
 * unregistered.
 */
#include <memory>
#include <optional>

#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/qxExceptions.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "pagecontrol/tests/PageControlTestSupport.h"
#include "pagecontrol/tests/TestTabControl.h"

namespace pc_test {
namespace {

// A look-and-feel painter of a style, registered under a name.
class TStylePainter : public TkxCustomLookAndFeelPainter {
  KX_CLASS(TStylePainter, TkxCustomLookAndFeelPainter)
  TStylePainter(const String& AName, TkxLookAndFeelStyle AStyle) : FName(AName), FStyle(AStyle) {}
  String LookAndFeelName() override { return FName; }
  TkxLookAndFeelStyle LookAndFeelStyle() override { return FStyle; }

private:
  String FName;
  TkxLookAndFeelStyle FStyle;
};
KX_CLASS_INFO(TStylePainter) {}

// Asks for the painter that would draw tabs and reports its style. With no such painter the answer
// is lfsFlat, so TFlatStyle is then the class that claims the look-and-feel.
TkxLookAndFeelStyle tab_painter_style(TkxLookAndFeel* ALookAndFeel) {
  TkxCustomLookAndFeelPainter* painter = ALookAndFeel->GetAvailablePainter(totTab);
  return painter ? painter->LookAndFeelStyle() : lfsFlat;
}
bool has_skin(TkxLookAndFeel* ALookAndFeel) { return ALookAndFeel->GetSkinPainter() != nullptr; }

// The styles as the tab painters will answer.
#define KX_STYLE_CLASS(Name, Id, StyleName, Standard, HasLookAndFeelIf, IsDefaultIf)                         \
  class Name : public TTestPainter {                                                                         \
    KX_CLASS(Name, TTestPainter)                                                                             \
    using TTestPainter::TTestPainter;                                                                        \
    static TkxPCStandardStyle GetStandardStyle() { return Standard; }                                        \
    static TkxPCStyleID GetStyleID() { return Id; }                                                          \
    static String GetStyleName() { return StyleName; }                                                       \
    static bool IsStandardStyle() { return true; }                                                           \
    static bool HasLookAndFeel([[maybe_unused]] TkxLookAndFeel* L) { return HasLookAndFeelIf; }              \
    static bool IsDefault([[maybe_unused]] TkxLookAndFeel* L) { return IsDefaultIf; }                        \
  };                                                                                                         \
  KX_CLASS_INFO(Name) {}

// The last two arguments are pasted into the bodies of HasLookAndFeel and IsDefault, which is why
// they can use L, the parameter of those methods. Id 4 is left out on purpose of the lookup test,
// which needs an id that finds nothing. Only Tabs, Flat and Skin can claim to be the default, and
// only while the look-and-feel is native.
KX_STYLE_CLASS(TTabsStyle, 1, u"Tabs", tsTabs,
               tab_painter_style(L) == lfsStandard || tab_painter_style(L) == lfsNative, L->GetNativeStyle())
KX_STYLE_CLASS(TButtonsStyle, 2, u"Buttons", tsButtons, false, false)
KX_STYLE_CLASS(TFlatButtonsStyle, 3, u"FlatButtons", tsFlatButtons, false, false)
KX_STYLE_CLASS(TExtraFlatStyle, 5, u"ExtraFlat", tsTabs, false, false)
KX_STYLE_CLASS(TUltraFlatStyle, 6, u"UltraFlat", tsTabs, tab_painter_style(L) == lfsUltraFlat, false)
KX_STYLE_CLASS(TFlatStyle, 7, u"Flat", tsTabs, tab_painter_style(L) == lfsFlat, L->GetNativeStyle())
KX_STYLE_CLASS(TOffice11Style, 8, u"Office11", tsTabs, !has_skin(L) && tab_painter_style(L) == lfsOffice11,
               false)
KX_STYLE_CLASS(TSlantedStyle, 9, u"Slanted", tsTabs, false, false)
KX_STYLE_CLASS(TOneNoteStyle, 10, u"OneNote", tsTabs, false, false)
KX_STYLE_CLASS(TSkinStyle, 11, u"Skin", tsTabs, has_skin(L), L->GetNativeStyle())

const TkxPCPainterClass kStyles[] = {
    TkxPCPainterClass::Of<TTabsStyle>(),        TkxPCPainterClass::Of<TButtonsStyle>(),
    TkxPCPainterClass::Of<TFlatButtonsStyle>(), TkxPCPainterClass::Of<TExtraFlatStyle>(),
    TkxPCPainterClass::Of<TUltraFlatStyle>(),   TkxPCPainterClass::Of<TFlatStyle>(),
    TkxPCPainterClass::Of<TOffice11Style>(),    TkxPCPainterClass::Of<TSlantedStyle>(),
    TkxPCPainterClass::Of<TOneNoteStyle>(),     TkxPCPainterClass::Of<TSkinStyle>()};

class PaintersFactoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The units must run before the registrations below, which go through PaintersManager and the
    // factory.
    Units.emplace(TqxUnitTable{&kxLookAndFeelPaintersUnit, &kxLookAndFeelsUnit, &kxPCPaintersFactoryUnit});
    for (auto [name, style] : {std::pair{u"Flat", lfsFlat}, std::pair{u"Standard", lfsStandard},
                               std::pair{u"UltraFlat", lfsUltraFlat}, std::pair{u"Office11", lfsOffice11},
                               std::pair{u"TestSkin", lfsSkin}})
      PaintersManager()->Register(NewPainter<TStylePainter>(name, style));
    // Registration follows the order of kStyles, and the tests depend on it: Tabs comes first and
    // Skin last.
    for (const TkxPCPainterClass& c : kStyles) kxPCRegisterPainterClass(c);
    // Created without an owner, so TearDown has to free it.
    LookAndFeel = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  }
  void TearDown() override {
    // Freed while the look-and-feel unit is still running; the scope ends only afterwards.
    LookAndFeel->Free();
    Units.reset();
    EXPECT_EQ(PaintersFactory(), nullptr) << "the factory goes with its unit";
  }
  // Optional, so that the scope can begin in SetUp and be ended inside TearDown, before the check
  // that the factory is gone.
  std::optional<TqxUnitsScope> Units;
  TkxLookAndFeel* LookAndFeel = nullptr;
};

TEST_F(PaintersFactoryTest, FindsAClassByIdNameOrStandardStyle) {
  TkxPCPaintersFactory* factory = PaintersFactory();
  ASSERT_NE(factory, nullptr);
  // SetUp has already registered this class, so the count must stay at ten.
  kxPCRegisterPainterClass(kStyles[3]);
  EXPECT_EQ(factory->GetPainterClassCount(), 10) << "a class registered twice is listed once";
  // The cast to TkxPCStyleID picks the lookup by id among the overloads.
  EXPECT_EQ(factory->GetPainterClass(TkxPCStyleID(7)), kStyles[5]);
  EXPECT_FALSE(factory->GetPainterClass(TkxPCStyleID(4)));
  // Registered as "UltraFlat": the lookup by name ignores case.
  EXPECT_EQ(factory->GetPainterClass(u"ultraflat"), kStyles[4]);
  EXPECT_FALSE(factory->GetPainterClass(u"Default"));
  // Eight of the classes answer tsTabs. The first registered wins here, whereas the look-and-feel
  // search starts at the other end.
  EXPECT_EQ(factory->GetPainterClass(tsTabs), kStyles[0]) << "the first standard tabs style";
  EXPECT_EQ(factory->GetPainterClass(tsFlatButtons), kStyles[2]);
}

TEST_F(PaintersFactoryTest, TheLookAndFeelSearchRunsFromTheLastClass) {
  TkxPCPaintersFactory* factory = PaintersFactory();
  struct Case {
    TkxLookAndFeelKind Kind;
    bool Skin;
    TkxPCStyleID Style;
  };
  // For plain lfOffice11, Skin, OneNote and Slanted decline in turn and Office11 claims it, giving
  // 8. With TestSkin set, Skin is asked first and gives 11, whatever the kind.
  const Case cases[] = {{lfFlat, false, 7},     {lfStandard, false, 1}, {lfUltraFlat, false, 6},
                        {lfOffice11, false, 8}, {lfOffice11, true, 11}, {lfFlat, true, 11}};
  for (const Case& c : cases) {
    LookAndFeel->SetKind(c.Kind);
    LookAndFeel->SetSkinName(c.Skin ? u"TestSkin" : u"");
    EXPECT_EQ(factory->GetStyleID(LookAndFeel), c.Style) << c.Kind << " " << c.Skin;
  }
  // A look-and-feel no class suits: the default, the last class that claims it, else the first.
  kxPCUnregisterPainterClass(kStyles[5]);
  LookAndFeel->SetKind(lfFlat);
  LookAndFeel->SetSkinName(u"");
  // Flat was the one class to claim lfsFlat, so the search now ends with -1. Nine classes remain,
  // which keeps the factory pointer valid.
  EXPECT_EQ(factory->GetStyleID(LookAndFeel), -1);
  // Without native style no class claims to be the default, and the first, Tabs, is taken.
  EXPECT_EQ(factory->GetDefaultStyleID(LookAndFeel), 1);
  LookAndFeel->SetNativeStyle(true);
  // Tabs and Skin both claim a native look-and-feel; the last of them, Skin, wins.
  EXPECT_EQ(factory->GetDefaultStyleID(LookAndFeel), 11);
}

TEST_F(PaintersFactoryTest, TheLastUnregistrationFreesTheFactory) {
  for (const TkxPCPainterClass& c : kStyles) kxPCUnregisterPainterClass(c);
  EXPECT_EQ(PaintersFactory(), nullptr);
  kxPCUnregisterPainterClass(kStyles[0]); // nothing to do
  // A factory without a class has no default.
  auto* empty = NewObject<TkxPCPaintersFactory>();
  // The call has to throw: ADD_FAILURE reports a normal return, and the handler compares the whole
  // message.
  try {
    empty->GetDefaultStyleID(LookAndFeel);
    ADD_FAILURE() << "no error";
  } catch (const EqxException& e) {
    EXPECT_EQ(String(e.Message()), u"TkxPCPaintersFactory.GetDefaultStyleID: There are no styles registered");
  }
  // Unlike the default, the search on an empty factory reports -1 and does not throw.
  EXPECT_EQ(empty->GetStyleID(LookAndFeel), -1);
  // This factory was made directly, apart from the global one, so the test frees it.
  empty->Free();
}

// The built-in classes: every kind of look-and-feel finds a style of its own, and a page control of
// style 0 paints in it; one that follows the root takes its default kind's, UltraFlat.
class BuiltInPaintersFactoryTest : public PageControlUnitsTest {};

TEST_F(BuiltInPaintersFactoryTest, EveryKindOfLookAndFeelHasItsStyle) {
  // The look-and-feels' painters, which the program starts before them.
  TqxUnitsScope painters({&kxLookAndFeelPaintersUnit});
  TForm* form = NewForm();
  auto* control = Add<TkxPageControl>(form, 0, 0, 200, 100);
  EXPECT_EQ(control->GetPainter()->ClassType(), TkxPCUltraFlatPainter::StaticClass());
  const std::pair<TkxLookAndFeelKind, TkxPCStyleID> cases[] = {
      {lfStandard, 1}, {lfFlat, 7}, {lfUltraFlat, 6}, {lfOffice11, 8}};
  TkxLookAndFeel* look = control->GetLookAndFeel();
  look->SetNativeStyle(false);
  for (auto [kind, style] : cases) {
    look->SetKind(kind);
    EXPECT_EQ(PaintersFactory()->GetStyleID(look), style) << kind;
    // The painter is fetched anew after each change of kind, since its class changes with the
    // style.
    EXPECT_EQ(control->GetPainter()->ClassType(), PaintersFactory()->GetPainterClass(style).Class()) << kind;
  }
  // A style of its own wins over the look-and-feel until it is 0 again.
  const TkxPCPainterClass slanted = PaintersFactory()->GetPainterClass(TkxPCStyleID(9));
  control->GetProperties()->SetStyle(9);
  // The loop left the kind at lfOffice11. Changing it under an explicit style must not show yet,
  // but once the style is back to 0 the painter has to be the UltraFlat one.
  look->SetKind(lfUltraFlat);
  EXPECT_EQ(control->GetPainter()->ClassType(), slanted.Class());
  control->GetProperties()->SetStyle(0);
  EXPECT_EQ(control->GetPainter()->ClassType(), TkxPCUltraFlatPainter::StaticClass());
  // A class makes painters of its own class over the view info it is given.
  TkxPCCustomPainter* painter = slanted.Create(control->GetViewInfo());
  EXPECT_EQ(painter->ClassType(), slanted.Class());
  EXPECT_EQ(painter->GetViewInfo(), control->GetViewInfo());
  // The test owns the painter it created; the view info remains the control's.
  painter->Free();
  for (auto [id, name] :
       {std::pair{5, u"ExtraFlat"}, std::pair{6, u"UltraFlat"}, std::pair{8, u"Office11"}}) {
    const TkxPCPainterClass found = PaintersFactory()->GetPainterClass(TkxPCStyleID(id));
    ASSERT_TRUE(found) << id;
    EXPECT_EQ(found.GetStyleName(), name);
    EXPECT_EQ(found.GetStandardStyle(), tsTabs);
    EXPECT_TRUE(found.IsStandardStyle());
  }
  // Runs before the local painters scope ends, so the form goes while that unit is still up.
  form->Free();
}

} // namespace
} // namespace pc_test
