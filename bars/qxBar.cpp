/*
 * Brings the bar unit's shared services up and takes them down in a fixed order. The start
 * registers classes, looks up optional user32 procedures, makes the manager list and the
 * navigation controller, fills the item-class registry and chains a start-up procedure. The end
 * raises the finalizing flag first and then frees the services, with the manager list near the
 * last. An observer, when set, hears the name of a stage before its work begins.
 */
#include "bars/qxBar.h"

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarCustomizationDialog.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarGroup.h"
#include "bars/qxBarHintWindow.h"
#include "bars/qxBarItemList.h"
#include "bars/qxBarLabel.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarStaticControl.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSystemMenuItem.h"
#include "controls/kxResourceCursors.h"
#include "platform/framework/Forms.h"
#include "platform/win/winbase.h"

TqxUpdateLayeredWindow qxUpdateLayeredWindow = nullptr;
TqxAnimateWindow qxAnimateWindow = nullptr;
TqxSetLayeredWindowAttributes qxSetLayeredWindowAttributes = nullptr;
TqxBarUnitStepObserver qxBarUnitStepObserver = nullptr;

namespace {

// This unit's place in the chain of start-up procedures: taken at the unit's start, given back at
// its end, and used by the procedure to call those before it.
TInitProcLink startup_link;
bool finalizing = false;

void step(const char16_t* AName) {
  if (qxBarUnitStepObserver) qxBarUnitStepObserver(AName);
}

// The procedures chained before run first; then whatever sound still plays stops.
void qxBarStartupProc() {
  startup_link.CallPrevious();
  qxBarPlayMenuSound(qxBarMenuSoundStop);
}

// The cast goes through a plain function pointer type on its way to T. A name the module does not
// export leaves AProc nil, so callers test the pointer before use.
template <class T> void look_up(HMODULE AModule, const char* AName, T& AProc) {
  AProc = reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(AModule, AName)));
}

void look_up_user32() {
  // Cleared first, so that a missing module leaves nil and not what an earlier start found.
  qxUpdateLayeredWindow = nullptr;
  qxAnimateWindow = nullptr;
  qxSetLayeredWindowAttributes = nullptr;
  // Module handles here are small numbers: only nil means the module is missing.
  HMODULE user32 = GetModuleHandleW(u"user32.dll");
  if (user32 == nullptr) return;
  look_up(user32, "UpdateLayeredWindow", qxUpdateLayeredWindow);
  look_up(user32, "AnimateWindow", qxAnimateWindow);
  look_up(user32, "SetLayeredWindowAttributes", qxSetLayeredWindowAttributes);
}

// Pairs item classes with the control classes that show them. Items may share a control class:
// list and container items use the same one, and the quick access item uses the sub-item's.
void register_item_classes() {
  qxBarRegisterItemClass(TqxBarButton::StaticClass(), TqxBarButtonControl::StaticClass(), true);
  qxBarRegisterItemClass(TqxBarLargeButton::StaticClass(), TqxBarLargeButtonControl::StaticClass(), true);
  qxBarRegisterItemClass(TqxBarEdit::StaticClass(), TqxBarEditControl::StaticClass(), true);
  qxBarRegisterItemClass(TCustomqxBarCombo::StaticClass(), TCustomqxBarComboControl::StaticClass(), true);
  qxBarRegisterItemClass(TqxBarCombo::StaticClass(), TqxBarComboControl::StaticClass(), true);
  qxBarRegisterItemClass(TqxBarSubItem::StaticClass(), TqxBarSubItemControl::StaticClass(), true);
  qxBarRegisterItemClass(TqxBarListItem::StaticClass(), TqxBarContainerItemControl::StaticClass(), true);
  qxBarRegisterItemClass(TqxBarContainerItem::StaticClass(), TqxBarContainerItemControl::StaticClass(), true);
  qxBarRegisterItemClass(TqxBarLabel::StaticClass(), TqxBarCustomStaticControl::StaticClass(), false);
  qxBarRegisterItemClass(TqxBarSeparator::StaticClass(), TqxBarSeparatorControl::StaticClass(), true);
  qxBarRegisterItemClass(TqxBarQuickCustExtButton::StaticClass(), TqxBarQuickCustExtButtonControl::StaticClass(),
                         false);
  qxBarRegisterItemClass(TqxBarQuickCustItem::StaticClass(), TqxBarQuickCustItemControl::StaticClass(), false);
  qxBarRegisterItemClass(TqxBarQuickAccessItem::StaticClass(), TqxBarSubItemControl::StaticClass(), false);
  qxBarRegisterItemClass(TSystemMenuSubItem::StaticClass(), TSystemMenuSubItemControl::StaticClass(), false);
}

const TkxResourceCursor kCursors[] = {
    {crqxBarDrag, u"QXBARDRAGCURSOR"},
    {crqxBarDragCopy, u"QXBARDRAGCOPYCURSOR"},
    {crqxBarDragNoDrop, u"QXBARDRAGNODROPCURSOR"},
    {crqxBarEditSizing, u"QXBAREDITSIZINGCURSOR"},
};

void initialize_bar_unit() {
  // Lowered before the services are made, because a flag left from an earlier end would keep them
  // from being made again.
  finalizing = false;
  step(u"streaming classes");
  RegisterClasses({TqxBar::StaticClass(), TqxBarGroup::StaticClass(), TqxBarScreenTip::StaticClass()});
  step(u"user32 procedures");
  look_up_user32();
  step(u"manager list");
  // Called for its effect: asking for the list makes it.
  qxBarManagerList();
  qxBarReadScreenColorDepth();
  qxBarRebuildCheckerBrush();
  step(u"navigation controller");
  qxBarLiveBarControls();
  qxBarNavigationControllerInstance();
  step(u"item classes");
  register_item_classes();
  step(u"cursors");
  kxLoadResourceCursors(kCursors);
  qxBarCustomizationFormClass = TqxBarCustomizationForm::StaticClass();
  step(u"start-up procedure");
  startup_link.Chain(&qxBarStartupProc);
}

void finalize_bar_unit() {
  // Raised before anything is freed, so that a request made during the teardown does not bring a
  // singleton back.
  finalizing = true;
  startup_link.Unchain();
  qxBarCustomizationFormClass = nullptr;
  step(u"navigation controller");
  // The controller goes before the bar controls, so it is no longer there to refer to them when
  // they are freed.
  qxBarSetNavigationController(nullptr);
  step(u"live bar controls");
  qxBarFreeLiveBarControls();
  step(u"item classes");
  qxBarFreeItemClassRegistry();
  step(u"design controller");
  qxBarFreeDesignController();
  step(u"flat painter and checker brush");
  qxBarFreePaintResources();
  step(u"manager list");
  qxBarFreeManagerList();
  // Has to name the same classes as the registration at the start.
  UnRegisterClasses({TqxBar::StaticClass(), TqxBarGroup::StaticClass(), TqxBarScreenTip::StaticClass()});
}

} // namespace

bool qxBarUnitFinalizing() { return finalizing; }

const TqxUnit qxBarUnit = {u"qxBar", &initialize_bar_unit, &finalize_bar_unit};
