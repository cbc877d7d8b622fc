#include <gtest/gtest.h>

#include <memory>

#include "platform/framework/TypInfo.h"
#include "skins/qxSkinsForm.h"

namespace {

class SkinControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    TqxUnitTable units = {&kxLookAndFeelsUnit};
    units.insert(units.end(), qxSkinsUnits().begin(), qxSkinsUnits().end());
    Units = std::make_unique<TqxUnitsScope>(units);
  }
  std::unique_ptr<TqxUnitsScope> Units;
};

TEST_F(SkinControllerTest, TheSkinNameReachesEveryLookAndFeelThroughTheRoot) {
  auto* control = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  auto* own = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  own->SetSkinName(u"Black");
  TkxLookAndFeelValues heard;
  control->SetOnChanged([&](TkxLookAndFeel*, TkxLookAndFeelValues AValues) { heard += AValues; });
  auto* controller = NewObject<TqxSkinController>(nullptr);
  controller->SetSkinName(u"MirkalonStyle");
  EXPECT_EQ(GetRootLookAndFeel()->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(controller->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(control->GetSkinName(), u"MirkalonStyle");
  EXPECT_TRUE(heard.Contains(lfvSkinName));
  EXPECT_EQ(own->GetSkinName(), u"Black") << "a look-and-feel that names its own skin keeps it";
  EXPECT_EQ(controller->GetKind(), lfUltraFlat);
  EXPECT_FALSE(controller->GetNativeStyle());
  controller->Free();
  EXPECT_EQ(control->GetSkinName(), u"") << "the last controller leaving resets the root";
  own->Free();
  control->Free();
}

TEST_F(SkinControllerTest, TheImageSetIsOneChoiceThatTheRootsResetPutsBack) {
  EXPECT_EQ(qxSkinImageSet, imsDefault);
  auto* first = NewObject<TqxSkinController>(nullptr);
  auto* second = NewObject<TqxSkinController>(nullptr);
  auto* control = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
  int reports = 0;
  control->SetOnChanged([&](TkxLookAndFeel*, TkxLookAndFeelValues) { ++reports; });
  first->SetUseImageSet(imsAlternate);
  EXPECT_EQ(second->GetUseImageSet(), imsAlternate);
  EXPECT_EQ(GetPropInfo(first, u"UseImageSet")->PropType->NameList.size(), 3u);
  EXPECT_EQ(reports, 1) << "the look-and-feels repaint with the other images";
  // With skins switched off the choice waits for the next refresh.
  kxSkinsEnabled = false;
  first->SetUseImageSet(imsOriginal);
  EXPECT_EQ(reports, 1);
  GetRootLookAndFeel()->Reset();
  EXPECT_EQ(qxSkinImageSet, imsDefault);
  EXPECT_TRUE(kxSkinsEnabled);
  control->Free();
  second->Free();
  first->Free();
}

} // namespace
