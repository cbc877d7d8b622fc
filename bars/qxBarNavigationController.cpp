#include "bars/qxBarNavigationController.h"

#include <memory>

#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TqxBarNavigationController) {}

namespace {

std::unique_ptr<TqxBarNavigationController>& controller() {
  static std::unique_ptr<TqxBarNavigationController> instance;
  return instance;
}

} // namespace

void TqxBarNavigationController::SelectDefaultObject(TqxBarManager* AManager) {
  if (AManager != nullptr) FNavigationMode = true;
}

TqxBarNavigationController* qxBarNavigationControllerInstance() {
  if (!controller()) controller() = std::make_unique<TqxBarNavigationController>();
  return controller().get();
}

void qxBarSetNavigationController(TqxBarNavigationController* AController) {
  controller().reset(AController);
}
