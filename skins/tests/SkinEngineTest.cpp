#include "skins/tests/SkinEngineTestSupport.h"

#include "platform/framework/Forms.h"

using namespace skin_engine_test;

namespace {

TEST_F(SkinEngineTest, AFormMadeBeforeAnyControllerIsSkinnedWhenOneAppears) {
  auto* form = NewObject<TForm>(nullptr);
  form->HandleNeeded();
  TqxSkinWinController* controller = ControllerOf(form);
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->InheritsFrom(TqxSkinFormController::StaticClass()));
  EXPECT_EQ(controller->GetLookAndFeelPainter(), nullptr);
  EXPECT_FALSE(controller->GetIsHooked());

  TqxSkinController* skin = NewController();
  EXPECT_EQ(controller->GetLookAndFeelPainter(), TestPainter());
  EXPECT_TRUE(controller->UseSkin());
  EXPECT_TRUE(controller->GetIsHooked());
  String name;
  EXPECT_TRUE(skin->GetFormSkin(form, name));
  EXPECT_EQ(name, skin_painter_test::kTestSkin);

  skin->Free();
  EXPECT_EQ(controller->GetLookAndFeelPainter(), nullptr) << "the last controller takes the skin along";
  EXPECT_FALSE(controller->GetIsHooked());
  form->Free();
  EXPECT_EQ(Attached()->GetCount(), 0);
  EXPECT_EQ(SubclassedWindows(), 0);
}

} // namespace
