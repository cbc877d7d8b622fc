#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/kxLookAndFeels.h"
#include "platform/framework/TypInfo.h"

namespace {

// A listener that records what it hears and may act on the notification.
class TRecorder : public TObject, public IkxLookAndFeelObserver {
  KX_CLASS(TRecorder, TObject)
  TObject* GetListenerObject() override { return this; }
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues) override {
    Heard.push_back(AChangedValues);
    if (OnChanged) OnChanged(ASender);
  }
  void LookAndFeelDestroying(TkxLookAndFeel*) override {}
  std::vector<TkxLookAndFeelValues> Heard;
  std::function<void(TkxLookAndFeel*)> OnChanged;
};
KX_CLASS_INFO(TRecorder) {}

class LookAndFeelTest : public ::testing::Test {
protected:
  void SetUp() override { Units = std::make_unique<TqxUnitsScope>(TqxUnitTable{&kxLookAndFeelsUnit}); }
  void TearDown() override {
    for (TObject* object : Objects) TObject::Free(object);
    Units.reset();
  }
  template <class T, class... A> T* Make(A... AArgs) {
    T* object = NewObject<T>(AArgs...);
    Objects.insert(Objects.begin(), object);
    return object;
  }
  // A look-and-feel whose reported changes are collected.
  TkxLookAndFeel* Watched(std::vector<TkxLookAndFeelValues>& AReports) {
    auto* result = Make<TkxLookAndFeel>(static_cast<TPersistent*>(nullptr));
    result->SetOnChanged(
        [&AReports](TkxLookAndFeel*, TkxLookAndFeelValues AValues) { AReports.push_back(AValues); });
    return result;
  }
  std::unique_ptr<TqxUnitsScope> Units;
  std::vector<TObject*> Objects;
};

using Values = std::vector<TkxLookAndFeelValues>;

TEST_F(LookAndFeelTest, UnassignedValuesComeFromTheMasterAndOnlyRealChangesAreTold) {
  TkxLookAndFeel* root = GetRootLookAndFeel();
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->IsRootLookAndFeel());
  Values reports, masterReports;
  TkxLookAndFeel* control = Watched(reports);
  EXPECT_EQ(control->GetMasterLookAndFeel(), root);
  EXPECT_EQ(control->GetKind(), lfUltraFlat);

  // The root's first report also tells of the skins switch, which it has never reported.
  root->SetKind(lfOffice11);
  EXPECT_EQ(control->GetKind(), lfOffice11);
  EXPECT_EQ(reports, (Values{{lfvKind, lfvSkinName}}));

  // Assigning what it already inherits marks the value but tells nothing.
  control->SetKind(lfOffice11);
  EXPECT_TRUE(control->GetAssignedValues().Contains(lfvKind));
  EXPECT_EQ(reports.size(), 1u);
  // An assigned value no longer follows the root.
  root->SetKind(lfFlat);
  root->SetSkinName(u"MirkalonStyle");
  EXPECT_EQ(control->GetKind(), lfOffice11);
  EXPECT_EQ(control->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(reports, (Values{{lfvKind, lfvSkinName}, {lfvSkinName}}));

  // Another master: values from it; when it goes, from the root again.
  TkxLookAndFeel* master = Watched(masterReports);
  master->SetSkinName(u"Black");
  reports.clear();
  control->SetMasterLookAndFeel(master);
  EXPECT_EQ(control->GetSkinName(), u"Black");
  EXPECT_EQ(reports, Values{{lfvSkinName}});
  Objects.erase(std::find(Objects.begin(), Objects.end(), master));
  master->Free();
  EXPECT_EQ(control->GetMasterLookAndFeel(), root);
  EXPECT_EQ(control->GetSkinName(), u"MirkalonStyle");

  // Updates gather the changes into one report.
  reports.clear();
  control->Reset();
  control->BeginUpdate();
  root->SetKind(lfStandard);
  root->SetNativeStyle(true);
  EXPECT_TRUE(reports.size() == 1u && reports[0] == TkxLookAndFeelValues{lfvKind}) << "the reset itself";
  control->EndUpdate();
  EXPECT_EQ(reports.back(), (TkxLookAndFeelValues{lfvKind, lfvNativeStyle}));
}

TEST_F(LookAndFeelTest, AListenerLeavingDuringTheWalkSkipsNobody) {
  TkxLookAndFeel* root = GetRootLookAndFeel();
  auto* leaving = Make<TRecorder>();
  auto* next = Make<TRecorder>();
  root->AddChangeListener(leaving);
  root->AddChangeListener(next);
  leaving->OnChanged = [&](TkxLookAndFeel* ASender) { ASender->RemoveChangeListener(leaving); };
  root->SetKind(lfFlat);
  EXPECT_EQ(leaving->Heard.size(), 1u);
  EXPECT_EQ(next->Heard.size(), 1u);
  root->SetKind(lfStandard);
  EXPECT_EQ(leaving->Heard.size(), 1u);
  EXPECT_EQ(next->Heard.size(), 2u);
  root->RemoveChangeListener(next);
}

TEST_F(LookAndFeelTest, ControllersWriteTheRootUntilTheLastOneGoes) {
  TkxLookAndFeel* root = GetRootLookAndFeel();
  auto* first = NewObject<TkxLookAndFeelController>(nullptr);
  auto* second = NewObject<TkxLookAndFeelController>(nullptr);
  EXPECT_EQ(RootControllerCount(), 2);
  // Only the root takes controllers.
  Values reports;
  Watched(reports)->AddChangeListener(first);
  EXPECT_EQ(RootControllerCount(), 2);

  first->SetSkinName(u"MirkalonStyle");
  second->SetKind(lfStandard);
  EXPECT_EQ(root->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(second->GetSkinName(), u"MirkalonStyle");
  EXPECT_EQ(root->GetAssignedValues(), (TkxLookAndFeelValues{lfvKind, lfvSkinName}));
  EXPECT_TRUE(IsStoredProp(first, u"SkinName"));

  first->Free();
  EXPECT_EQ(root->GetSkinName(), u"MirkalonStyle");
  kxSkinsEnabled = false;
  second->Free();
  EXPECT_EQ(RootControllerCount(), 0);
  EXPECT_TRUE(root->GetAssignedValues().Empty());
  EXPECT_EQ(root->GetSkinName(), u"");
  EXPECT_EQ(root->GetKind(), lfUltraFlat);
  EXPECT_TRUE(kxSkinsEnabled);
}

TEST_F(LookAndFeelTest, WithoutTheRootEverythingFallsBackToTheDefaults) {
  Values reports;
  TkxLookAndFeel* control = Watched(reports);
  GetRootLookAndFeel()->SetKind(lfOffice11);
  ASSERT_EQ(control->GetKind(), lfOffice11);
  auto* controller = NewObject<TkxLookAndFeelController>(nullptr);
  Units.reset();
  EXPECT_EQ(GetRootLookAndFeel(), nullptr);
  EXPECT_EQ(control->GetKind(), lfUltraFlat);
  controller->SetSkinName(u"Black");
  EXPECT_EQ(controller->GetSkinName(), u"");
  controller->Free();
}

} // namespace
