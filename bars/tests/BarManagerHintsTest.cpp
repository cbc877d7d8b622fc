#include <gtest/gtest.h>

#include "BarTestSupport.h"
#include "controls/qxCustomHint.h"

namespace {

// A bar window as the hints see it: it belongs to a manager.
class TBarHintWindow : public TCustomControl, public IqxManagedObject {
  KX_CLASS(TBarHintWindow, TCustomControl)
  using TCustomControl::TCustomControl;
  TqxBarManager* Manager = nullptr;
  IqxManager* GetManager() override { return Manager; }
};
KX_CLASS_INFO(TBarHintWindow) {}

class TBarHintController : public TkxCustomHintStyleController {
  KX_CLASS(TBarHintController, TkxCustomHintStyleController)
  using TkxCustomHintStyleController::TkxCustomHintStyleController;
};
KX_CLASS_INFO(TBarHintController) {}

class TBarLookAndFeelForm : public TForm, public IkxLookAndFeelContainer {
  KX_CLASS(TBarLookAndFeelForm, TForm)
  explicit TBarLookAndFeelForm(TComponent* AOwner)
      : TForm(AOwner), LookAndFeel(NewObject<TkxLookAndFeel>(this)) {}
  ~TBarLookAndFeelForm() override { LookAndFeel->Free(); }
  TkxLookAndFeel* GetLookAndFeel() override { return LookAndFeel; }
  TkxLookAndFeel* LookAndFeel;
};
KX_CLASS_INFO(TBarLookAndFeelForm) {}

using BarManagerHintsTest = BarsTest;

// The hints reach the controller and the look-and-feel of a bar window's form through its real
// manager: the manager answers the form that owns it.
TEST_F(BarManagerHintsTest, AHintedBarWindowTakesTheControllerAndLookOfItsManagersForm) {
  auto* manager = NewObject<TqxBarManager>(Form);
  auto* global = NewObject<TBarHintController>(Application);
  auto* own = NewObject<TBarHintController>(Form);
  own->SetGlobal(false);

  auto* barForm = NewObject<TForm>(Application);
  auto* window = NewObject<TBarHintWindow>(barForm);
  window->SetParent(barForm);
  HintController()->SetHintedControl(window);
  EXPECT_EQ(ActiveHintStyleController(), global) << "no manager";
  window->Manager = manager;
  EXPECT_EQ(ActiveHintStyleController(), own) << "the controller on the manager's form";

  // A bar window that is no look-and-feel container draws its hints in the look-and-feel of its
  // manager's form.
  auto* lookForm = NewObject<TBarLookAndFeelForm>(Application);
  lookForm->LookAndFeel->SetKind(lfUltraFlat);
  auto* lookManager = NewObject<TqxBarManager>(lookForm);
  own->SetGlobal(true);
  window->Manager = lookManager;
  EXPECT_EQ(qxHintPainter(), lookForm->LookAndFeel->GetPainter());
  window->Manager = nullptr;
  EXPECT_EQ(qxHintPainter(), global->GetLookAndFeelPainter()) << "the last global controller's";

  HintController()->SetHintedControl(nullptr);
  for (auto* c : {global, own}) c->Free();
}

} // namespace
